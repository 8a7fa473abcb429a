// Filler placement: a column behind the headquarters, rows behind the
// centre or rings around it.
#include <algorithm>

#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

// Gives offsets to the filler sub-groups among a formation's placement records, in one of three
// patterns: a column on the 180 degree axis, rows whose width follows the task's frontage, or two
// rings sized from the task's depth. Each routine picks its fillers by the record's role and a
// successful cast to ScenFormationSubGroup, then writes only the sub-group's offset. The column
// routine reorders the caller's records and advances the caller's cursor, while the other two
// leave the records as they are. The rings draw random numbers, so the number and order of the
// draws decide the result.
constexpr CPodFloat kPi = CPodFloat::FromRaw(12868);
constexpr CPodFloat kTwoPi = CPodFloat::FromRaw(2 * 12868);

// Yields null for a group of another type as well as for an empty one, so a caller must test the
// result or filter the records first.
ScenFormationSubGroup* SubGroupOf(const ForceGroupPlacement& record)
{
    return dynamic_cast<ScenFormationSubGroup*>(record.group.Get());
}

// kRoleInSituFiller is left out on purpose of the column and the rows: such a record is passed
// over and its offset stays as it was.
bool IsFiller(int role) { return role == kRoleLineFiller || role == kRoleSupportFiller; }

int32_t MeanCellStep()
{
    ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    return table ? table->GetMeanStepLength() : 0;
}

// A sub-group without values counts as range 0 and so sorts among the shortest ranges of its role
// in PlaceFillerRows.
int32_t BombardRangeOf(const ForceGroupPlacement& record)
{
    ScenFormationSubGroup* subGroup = SubGroupOf(record);
    const ForceGroupValues* values = subGroup ? subGroup->GetValues(false) : nullptr;
    return values ? values->maxBombardRange : 0;
}

} // namespace

void ScenForceFormation::PlaceColumnFillers(std::vector<ForceGroupPlacement>& records, int32_t& cursor)
{
    // Sorts the caller's own vector, so a pointer to a record taken before this call may refer to
    // a different record afterwards. Equal priorities keep their order.
    if (records.size() > 1)
        std::stable_sort(records.begin(), records.end(),
                         [](const ForceGroupPlacement& a, const ForceGroupPlacement& b) {
                             return a.priority > b.priority;
                         });
    const int32_t step = MeanCellStep();
    for (ForceGroupPlacement& record : records) {
        ScenFormationSubGroup* subGroup = SubGroupOf(record);
        if (!IsFiller(record.role) || !subGroup)
            continue;
        const int32_t depth = subGroup->GetDepth();
        // An offset marks a sub-group's centre, hence half the depth here and the full depth on
        // the cursor. With a step of 50, a cursor of 100 and depths 80 and 60, the fillers stand
        // at 140 and 210 and the cursor ends at 240.
        const int32_t distance = std::max(step, cursor + depth / 2);
        cursor += depth;
        subGroup->SetOffsetDistance(distance);
        subGroup->SetOffsetAngleDegrees(180);
    }
}

void ScenForceFormation::PlaceLineFillers(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    PlaceFillerRows(records, task);
}

void ScenForceFormation::PlaceFillerRows(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    // Works on copies, so the caller's records keep their order and any pointers into them stay
    // valid.
    std::vector<ForceGroupPlacement> fillers;
    for (const ForceGroupPlacement& record : records)
        if (IsFiller(record.role) && SubGroupOf(record))
            fillers.push_back(record);
    if (fillers.empty())
        return;
    std::vector<int32_t> ranges;
    std::vector<size_t> order(fillers.size());
    for (size_t i = 0; i < fillers.size(); ++i) {
        order[i] = i;
        ranges.push_back(BombardRangeOf(fillers[i]));
    }
    // Sorts indices rather than the copies because the ranges sit in a parallel vector. Within a
    // role the shortest bombard range comes first and so lands in the row nearest the centre.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (fillers[a].role != fillers[b].role)
            return fillers[a].role < fillers[b].role;
        return ranges[a] < ranges[b];
    });

    const int32_t halfWidth = GetTaskFormationFrontage(task) / 2;
    const int count = static_cast<int>(fillers.size());
    int32_t rowDistance = MeanCellStep();
    int32_t rowDepth = 0;
    // a and b are the widths already taken to the left and to the right of the centre line in the
    // current row.
    int32_t a = 1;
    int32_t b = -1;
    int remaining = count;
    bool firstInRow = true;
    for (int i = 0; i < count; ++i) {
        ScenFormationSubGroup* subGroup = SubGroupOf(fillers[order[size_t(i)]]);
        const int32_t f = subGroup->GetFrontage();
        rowDepth = std::max(rowDepth, subGroup->GetDepth());
        int32_t x = 0;
        // An odd number left puts one filler in the middle, and the rest alternate sides. Three
        // fillers of frontage 60 get x = -1, -61 and 59. Two of them skip this branch and straddle
        // the centre at 29 and -31.
        if (firstInRow && remaining % 2 == 1) {
            x = -a;
            a += f / 2;
            b += f / 2;
        } else if (i % 2 == 1) {
            a += f;
            x = -(a - f / 2);
        } else {
            b += f;
            x = b - f / 2;
        }
        subGroup->SetOffset(ZRPolarCoord<int32_t>(ZRSize<int32_t>(x, rowDistance)));
        // A row closes only when both sides have passed half the frontage, so it may overhang. The
        // next row then starts behind the deepest filler of this one.
        if (a > halfWidth && b > halfWidth) {
            firstInRow = true;
            remaining = count - (i + 1);
            rowDistance += rowDepth;
            rowDepth = 0;
            a = 1;
            b = -1;
        } else {
            firstInRow = false;
        }
    }
}

void ScenForceFormation::PlaceFillerRings(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    std::vector<ScenFormationSubGroup*> lineFillers;
    std::vector<ScenFormationSubGroup*> supportFillers;
    bool guards = false;
    for (const ForceGroupPlacement& record : records) {
        ScenFormationSubGroup* subGroup = SubGroupOf(record);
        if (record.role == kRoleLineFiller && subGroup)
            lineFillers.push_back(subGroup);
        else if (record.role == kRoleSupportFiller && subGroup)
            supportFillers.push_back(subGroup);
        else
            guards = true;
    }
    const int32_t requested = GetTaskFormationDepth(task);
    const ScenFormationSubGroup* superior = task.GetFormationSubGroup();

    const auto ring = [&](const std::vector<ScenFormationSubGroup*>& fillers, int32_t radius, bool lineFiller) {
        if (fillers.empty())
            return;
        // The early return on an empty list also keeps this division from dividing by zero.
        const CPodFloat step = kTwoPi / static_cast<int>(fillers.size());
        CPodFloat angle;
        for (size_t j = 0; j < fillers.size(); ++j) {
            int32_t distance = radius;
            if (guards || !superior) {
                // With guards present, or without a superior sub-group, the first angle is random
                // and the others follow at equal steps, so four fillers stand 90 degrees apart.
                // angle is declared outside the loop to carry over.
                angle = j == 0 ? ZRRandom::DrawScaled(kTwoPi) : angle + step;
                if (!superior)
                    distance /= 2;
            } else {
                // Otherwise each filler stands opposite the superior's own offset angle, give or
                // take a jitter scaled to a twenty-fourth of a circle, 15 degrees.
                const CPodFloat jitter = ZRRandom::DrawScaled(kTwoPi / 24);
                const bool above = ZRRandom::Draw() > CPodFloat(0.5);
                const CPodFloat base = superior->GetOffsetAngle();
                // Line and Support Fillers lean to opposite sides on the same draw.
                angle = above == lineFiller ? base - jitter - kPi : base + jitter - kPi;
            }
            fillers[j]->SetOffset(ZRPolarCoord<int32_t>(angle, distance));
        }
    };
    // A depth of 1200 gives radii of 200 and 100, halved to 100 and 50 when there is no superior
    // sub-group.
    ring(lineFillers, requested / 6, true);
    ring(supportFillers, requested / 12, false);
}
