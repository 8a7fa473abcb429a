// Sub-group placement: sizes from the formation effects, the placement of
// the type, facings, the extent covered and the fit to what the task asks.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// These three codes are the same numbers that PlaceSubGroups switches on, so a change to one has
// to be made in both places.
constexpr int kPlacementRoadColumn = 1;
constexpr int kSuccessiveLines = 3;
constexpr int kAllRoundDefense = 9;

// Gives null when there is no current scenario, and the callers here turn that into a zero extent.
const EstabFormationEffects* EffectsOf(int formationType)
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetFormationEffects(formationType) : nullptr;
}

// A record whose group is missing or of another class comes back as null, and the loops below skip
// it.
ScenFormationSubGroup* PlacementSubGroupOf(const ForceGroupPlacement& record)
{
    return dynamic_cast<ScenFormationSubGroup*>(record.group.Get());
}

} // namespace

// Multiplies by a fixed-point factor with 12 fractional bits. The product is formed in 64 bits
// because raw factor times metres can pass 32 bits, and the result saturates instead of wrapping.
// The shift rounds down, not towards zero: a factor of 0.5 (raw 2048) turns 5 into 2 but -5 into
// -3.
int32_t ScaleWhole64(CPodFloat k, int32_t x)
{
    const int64_t whole = (static_cast<int64_t>(k.GetRaw()) * x) >> 12;
    return static_cast<int32_t>(std::clamp<int64_t>(whole, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t GetFormationFrontageOf(int formationType, const ScenTask& task, const ScenBaseForce* unit)
{
    // A road column has a fixed frontage whatever its strength, so this answer comes before the
    // unit and the effects are looked at, and holds for a null unit too.
    if (formationType == kPlacementRoadColumn)
        return 20;
    const EstabFormationEffects* effects = EffectsOf(formationType);
    return effects && unit ? effects->GetFrontage(unit->GetPersonnel(), task.IsAutoExtent()) : 0;
}

int32_t GetFormationDepthOf(int formationType, const ScenTask& task, const ScenBaseForce* unit)
{
    const EstabFormationEffects* effects = EffectsOf(formationType);
    return effects && unit ? effects->GetDepth(unit->GetPersonnel(), task.IsAutoExtent()) : 0;
}

// Works out the centre-to-centre distance at which the two blocks just touch. Each half is
// truncated on its own, so depths of 25 and 35 give 12 + 17 = 29.
void GetGuardDistance(int32_t headquartersDepth, int32_t leadDepth, int32_t& distance, int32_t& depth)
{
    distance = headquartersDepth / 2 + leadDepth / 2;
    depth = leadDepth;
}

// Answers 0 when the task unit is missing or no headquarters, 1 when it alone is one, and 2 when
// the guard unit is one as well.
int CompareHeadquarters(const ScenBaseForce* taskUnit, const ScenBaseForce* guardUnit)
{
    if (!taskUnit || !taskUnit->GetIcon().IsHQ())
        return 0;
    return guardUnit && guardUnit->GetIcon().IsHQ() ? 2 : 1;
}

// The first record with the role wins. The pointer goes into the caller's vector, so it lasts only
// until that vector grows or is reordered.
ForceGroupPlacement* ScenForceFormation::FindPlacementRecord(std::vector<ForceGroupPlacement>& records, int role)
{
    for (ForceGroupPlacement& record : records)
        if (record.role == role)
            return &record;
    return nullptr;
}

// Gives each sub-group its unscaled extent from its own effective type and strength. Placement
// reads positions and sizes together, and FitToTask later scales what is set here.
void ScenForceFormation::SizeSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const bool openOrder = task.IsAutoExtent();
    for (ForceGroupPlacement& record : records) {
        ScenFormationSubGroup* subGroup = PlacementSubGroupOf(record);
        if (!subGroup)
            continue;
        const int type = subGroup->GetEffectiveFormationType();
        const EstabFormationEffects* effects = EffectsOf(type);
        const ForceGroupValues* values = subGroup->GetValues(false);
        const int men = values ? values->personnel : 0;
        // The fixed 20 applies to a sub-group in road column even without effects; its depth still
        // comes from the effects. With no values the strength counts as 0.
        const int32_t frontage = type == kPlacementRoadColumn ? 20 : effects ? effects->GetFrontage(men, openOrder) : 0;
        const int32_t depth = effects ? effects->GetDepth(men, openOrder) : 0;
        subGroup->SetFrontage(frontage);
        subGroup->SetDepth(depth);
    }
    if (ScenRealForce* headquarters = task.GetForce()) {
        // The headquarters takes the type of the whole formation, and at least 1 each way, while a
        // sub-group may be left at 0.
        headquarters->SetUnitFrontage(std::max(1, GetFormationFrontageOf(m_formationType, task, headquarters)));
        headquarters->SetUnitDepth(std::max(1, GetFormationDepthOf(m_formationType, task, headquarters)));
    }
}

void ScenForceFormation::PlaceSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    switch (m_formationType) {
    case 1: PlaceRoadColumn(records, task); break;
    case 2: PlaceLine(records, task); break;
    case 3: PlaceSuccessiveLines(records, task); break;
    case 4: PlaceSquare(records, task); break;
    case 5: PlaceArrowhead(records, task); break;
    case 6: PlaceEchelon(records, task, 0); break;
    case 7: PlaceEchelon(records, task, 1); break;
    case 8: PlaceVee(records, task); break;
    case 9: PlaceAllRoundDefense(records, task); break;
    default: break;
    }
    // Runs after the layout of the type so that in situ sub-groups end with their own offsets,
    // whatever the layout gave them. It runs for types outside 1 to 9 too, which have no layout.
    PlaceInSituSubGroups(records, task);
}

void ScenForceFormation::PlaceInSituSubGroups(std::vector<ForceGroupPlacement>& records, const ScenTask& task)
{
    const ZRPoint<int32_t> location = task.GetLocation();
    for (ForceGroupPlacement& record : records) {
        if (record.role != kRoleInSituGuard && record.role != kRoleInSituFiller)
            continue;
        ScenFormationSubGroup* subGroup = PlacementSubGroupOf(record);
        const ScenRealForce* root = subGroup ? subGroup->GetRootForce() : nullptr;
        // The offset is the root unit's present position relative to the task location, so the
        // sub-group stays on the ground it already holds.
        if (root)
            subGroup->SetOffset(ZRPolarCoord<int32_t>(root->GetLocation() - location));
    }
}

// The offsets must be placed first: in all-round defence each sub-group adds its offset angle to
// the task facing and so looks outwards from the centre. In other types all share the task facing.
void ScenForceFormation::SetSubGroupFacings(const ScenTask& task)
{
    for (ScenFormationSubGroup* subGroup : LoadSubGroups()) {
        CPodFloat facing = task.GetFacing();
        if (m_formationType == kAllRoundDefense)
            facing += subGroup->GetOffsetAngle();
        subGroup->SetFacing(facing);
    }
}

// Grows one box around the sub-groups and the headquarters and returns its sides. Both results are
// at least 1, so they can serve as the divisor of a ratio.
void ScenForceFormation::MeasureExtent(const std::vector<ForceGroupPlacement>& records, int32_t& frontage,
                                       int32_t& depth) const
{
    // The box starts at the origin, so left and front stay at or below 0 and right and rear at or
    // above it. A lone sub-group at x 100 with frontage 41 spans 80 to 120, yet the frontage is
    // 120, not 40.
    int32_t left = 0;
    int32_t right = 0;
    int32_t front = 0;
    int32_t rear = 0;
    const auto extend = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        left = std::min(left, x - w / 2);
        right = std::max(right, x + w / 2);
        front = std::min(front, y - h / 2);
        rear = std::max(rear, y + h / 2);
    };
    for (const ForceGroupPlacement& record : records) {
        const ScenFormationSubGroup* subGroup = PlacementSubGroupOf(record);
        if (!subGroup)
            continue;
        const ZRPolarCoord<int32_t>& offset = subGroup->GetOffset();
        extend(offset.GetX(), offset.GetY(), subGroup->GetFrontage(), subGroup->GetDepth());
    }
    if (const ScenTask* task = GetTask(); task && task->GetForce())
        extend(0, 0, task->GetForce()->GetUnitFrontage(), task->GetForce()->GetUnitDepth());
    frontage = std::max(1, std::abs(left) + right);
    depth = std::max(1, std::abs(front) + rear);
}

// Takes in the measured extent, scales every sub-group towards what the task asks, and hands back
// the fitted extent through the same two arguments.
void ScenForceFormation::FitToTask(ScenTask& task, int32_t& frontage, int32_t& depth)
{
    // A task outside any mission plan keeps the extent it asks.
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* missionTask = plan ? plan->GetMissionTask() : nullptr;
    if (missionTask) {
        const int planType = task.GetPlanTaskType();
        // The task keeps its own extent only if it shares the mission task's type or is an
        // assault, is not itself the mission plan task, and has none of the three excluded plan
        // types. Even then, a side that the mission task leaves at 0 is cleared.
        const bool keeps = (task.GetType() == missionTask->GetType() || task.GetType() == kTaskAssault) &&
                           !task.IsMissionPlanTask() && planType != 9 && planType != 17 && planType != 33;
        if (!keeps || missionTask->GetFrontage() == 0)
            task.SetFrontage(0);
        if (!keeps || missionTask->GetDepth() == 0)
            task.SetDepth(0);
    }

    // Read after the clearing above, so that the requests are worked out from the task as it now
    // stands.
    const int32_t requestedFrontage = GetTaskFormationFrontage(task);
    const int32_t requestedDepth = GetTaskFormationDepth(task);
    // A rebuild asked for the extent this formation last gave the task keeps
    // it: scaling by the truncated ratio again would lose a metre each time.
    const bool rebuilt = GetTask() == &task;
    // Only the reported total is kept by this; the sub-groups are still scaled. For 100 asked of a
    // measured 300 the ratio is raw 1365, and 300 scaled by it gives 99.
    const bool keepsFrontage = rebuilt && m_formationType != kPlacementRoadColumn && task.GetFrontage() > 0 &&
                               task.GetFrontage() == m_frontage && requestedFrontage == m_frontage;
    const bool keepsDepth =
        rebuilt && task.GetDepth() > 0 && task.GetDepth() == m_depth && requestedDepth == m_depth;
    const CPodFloat frontageScale = CPodFloat::Ratio(requestedFrontage, frontage);
    const CPodFloat depthScale = CPodFloat::Ratio(requestedDepth, depth);
    SetFrontageMod(frontageScale);
    SetDepthMod(depthScale);

    const bool alongAxis = m_formationType == kPlacementRoadColumn || m_formationType == kSuccessiveLines;
    for (ScenFormationSubGroup* subGroup : LoadSubGroups()) {
        ZRPolarCoord<int32_t> offset = subGroup->GetOffset();
        // In these two types the offset keeps its angle and only its distance is scaled, by the
        // depth factor. In the others x and y scale separately, which can turn the angle.
        if (alongAxis) {
            offset.SetDistance(ScaleWhole64(depthScale, offset.GetDistance()));
        } else {
            const int32_t x = ScaleWhole64(frontageScale, offset.GetX());
            const int32_t y = ScaleWhole64(depthScale, offset.GetY());
            offset = ZRPolarCoord<int32_t>(ZRSize<int32_t>(x, y));
        }
        subGroup->SetOffset(offset);
        subGroup->SetFrontage(ScaleWhole64(frontageScale, subGroup->GetFrontage()));
        // Squeezing the frontage below three quarters closes the order: 280 asked of 400 does so,
        // 300 of 400 does not. Nothing here opens it again.
        if (subGroup->IsOpenOrder() && frontageScale < CPodFloat(0.75))
            subGroup->SetOpenOrder(false);
        subGroup->SetDepth(ScaleWhole64(depthScale, subGroup->GetDepth()));
    }
    if (alongAxis)
        SetForwardExtent(ScaleWhole64(depthScale, m_forwardExtent));
    frontage = keepsFrontage ? requestedFrontage : std::max(1, ScaleWhole64(frontageScale, frontage));
    depth = keepsDepth ? requestedDepth : std::max(1, ScaleWhole64(depthScale, depth));
}
