// Which way a task's force faces: its heading, turned towards the most
// threatened of eight sectors around it, drawn in proportion to the threat.
#include <algorithm>
#include <array>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

const CPodFloat kTurn = ZRPi * 2;

// Carries the sector number beside its weight, because sorting by weight moves the records away
// from their index.
struct SectorWeight {
    int sector;
    int32_t weight;
};

// The whole part of a whole number times a fixed-point factor, in 64 bits so
// that large threat sums do not wrap.
int32_t TaskFacingWholeTimes(int64_t value, CPodFloat factor)
{
    // The factor has 12 fractional bits, so 100 times 0.75 is 100 * 3072 >> 12 = 75. Fractions are
    // dropped, which makes a product below one vanish.
    return int32_t((value * factor.GetRaw()) >> 12);
}

bool IsMoveLike(int type)
{
    return type == kTaskMove || type == kTaskAssault || type == kTaskWithdraw;
}

// Used as a multiplier for the search radius and as a divisor for the look-ahead along a route;
// 100 stands in when there is no scenario or terrain table.
int MeanStep()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    return terrain ? terrain->GetMeanStepLength() : 100;
}

} // namespace

CPodFloat ScenTask::GetSectorAngle(int sector)
{
    return -(CPodFloat(sector) * (kTurn / 8)) + kTurn / 16;
}

// Rotates the offset by the heading, then picks the quadrant by sign and the half of it by the
// longer axis. A rotated offset of (1, -3) is sector 1, (3, -1) sector 2 and (3, 1) sector 3.
// Equal points fall through to sector 0, so callers leave them out beforehand.
int ScenTask::GetDirectionSector(const GridLoc& from, const GridLoc& to, CPodFloat heading)
{
    ZRPoint<CPodFloat> v(CPodFloat(to.GetColumn() - from.GetColumn()), CPodFloat(to.GetRow() - from.GetRow()));
    v.Rotate(heading);
    const CPodFloat x = v.GetX();
    const CPodFloat y = v.GetY();
    const CPodFloat zero;
    if (x > zero && y > zero)
        return x > y ? 3 : 4;
    if (x > zero)
        return x > -y ? 2 : 1;
    if (y > zero)
        return -x > y ? 6 : 5;
    return -x > -y ? 7 : 0;
}

// Tries cells the enemy occupies first, then other enemy cells, both within 200 mean steps (20000
// at a step of 100). With neither found the facing is random and the distance keeps its default.
ScenTask::FacingChoice ScenTask::GetFallbackFacing(const ZRPoint<int32_t>& from) const
{
    FacingChoice choice;
    const ScenSide* side = GetSide();
    const int radius = MeanStep() * 200;
    ZRPoint<int32_t> q = side ? side->FindNearestEnemyOccupiedCell(from, radius) : ZRPoint<int32_t>::Null();
    if (q.IsNull() && side)
        q = side->FindNearestEnemyCell(from, radius);
    if (q.IsNull()) {
        choice.facing = ZRRandom::DrawScaled(kTurn);
        return choice;
    }
    choice.facing = from.AngleTo(q);
    choice.distance = from.DistanceTo(q);
    return choice;
}

ScenTask::FacingChoice ScenTask::ChooseFacing(ScenTask* linkedTask)
{
    FacingChoice choice;
    ScenRealForce* force = GetForce();
    const ZRPoint<int32_t> loc = GetLocation();
    if (!force)
        return GetFallbackFacing(loc);
    ScenMissionPlan* plan = GetMissionPlan();
    const ZRPoint<int32_t> objLoc = plan ? plan->GetSubjectObjectivePosition() : ZRPoint<int32_t>::Null();
    const ScenMissionPlan* next = plan ? plan->GetNextPlan() : nullptr;
    const ZRPoint<int32_t> nextLoc = next ? next->GetSubjectObjectivePosition() : ZRPoint<int32_t>::Null();

    // A move for which no attack objective is found faces along the next leg, from this plan's
    // objective to the next one's. The next objective must differ from both positions, as equal
    // points have no direction between them.
    if (m_type == kTaskMove) {
        ZRPoint<int32_t> attack;
        bool pending = false;
        if (!force->FindAttackObjective(attack, pending, plan, linkedTask, false, false) && next && nextLoc != loc &&
            nextLoc != objLoc) {
            choice.facing = objLoc.AngleTo(nextLoc);
            return choice;
        }
    }

    const ZRPoint<int32_t> d = force->GetLocation();
    // Bombard and on-call support measure the fallback from where the force stands, other types
    // from the task's location.
    const ZRPoint<int32_t> e = (m_type == kTaskBombard || m_type == kTaskOnCallSupport) ? d : loc;
    const std::vector<GridLoc> targets = GetTargetedSuperGrids();
    if (targets.empty())
        return GetFallbackFacing(e);

    // The heading and the origin of the sectors come from the first source that applies: the route
    // still ahead, the force itself once the task has started, or the expected starting point
    // before that.
    CPodFloat heading;
    GridLoc origin;
    FPRouteOutput ahead;
    if (HasRouteBeyond(0))
        CopyRouteOutputBeyond(ahead, 0);
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    if (ahead.HasPoints()) {
        const auto& points = ahead.GetPoints();
        // Looks about 2000 along the route, which is point 20 at a step of 100, or the last point
        // of a shorter one. Stepping back past points equal to the first avoids an angle between
        // identical points.
        int k = std::min(int(points.size()) - 1, 2000 / MeanStep());
        while (k >= 1 && points[size_t(k)] == points[0])
            --k;
        heading = k < 1 ? force->GetFacing() : points[0].AngleTo(points[size_t(k)]);
        origin = GridLoc(points[0]);
    } else if (now > m_startTime) {
        if (IsMoveLike(m_type) && force->GetLocation() != loc)
            heading = d.AngleTo(loc);
        else
            heading = force->GetFacing();
        origin = GridLoc(d);
    } else {
        const ZRPoint<int32_t> anchor =
            IsMoveLike(m_type) ? GetObjectiveAnchor(force, linkedTask) : ZRPoint<int32_t>::Null();
        if (!anchor.IsNull() && anchor != loc) {
            heading = anchor.AngleTo(loc);
            origin = GridLoc(anchor);
        } else {
            // This fallback may be a random heading. Its distance stays in the result even if a
            // threatened sector is chosen below.
            const FacingChoice fallback = GetFallbackFacing(e);
            heading = fallback.facing;
            choice.distance = fallback.distance;
            origin = GridLoc(loc);
        }
    }

    const ForceGroupValues* values = GetForceGroupValues();
    const bool armoured = values && values->GetArmourClass() == 1;
    const ScenSide* side = force->GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    std::array<SectorWeight, 8> sectors;
    for (int s = 0; s < 8; ++s)
        sectors[size_t(s)] = SectorWeight{s, 0};
    for (const GridLoc& cell : targets) {
        // A cell at the origin has no direction, so it counts towards no sector.
        if (cell == origin)
            continue;
        const int s = GetDirectionSector(origin, cell, heading);
        CPodFloat w(1.0);
        if (cell.GetCentre().IsFartherThan(origin.GetCentre(), 2000))
            w = CPodFloat(0.5);
        else if (cell.GetCentre().IsFartherThan(origin.GetCentre(), 1000))
            w = CPodFloat(0.75);
        const int32_t threat = !intel ? 0 : armoured ? intel->SumEnemyAArmNear(cell) : intel->SumEnemyAPerNear(cell);
        // A threat of 1000 at a distance of 1500 counts as 750: about 600 goes to its own sector
        // and about 75 to each neighbour. The modulo wraps the ring, so sector 0 has neighbours 7
        // and 1.
        const int32_t t = TaskFacingWholeTimes(threat, w);
        sectors[size_t(s)].weight += TaskFacingWholeTimes(t, CPodFloat(0.8));
        sectors[size_t((s + 7) % 8)].weight += TaskFacingWholeTimes(t, CPodFloat(0.1));
        sectors[size_t((s + 1) % 8)].weight += TaskFacingWholeTimes(t, CPodFloat(0.1));
    }
    // Stable, so sectors of equal weight stay in number order and the draw below meets them in a
    // fixed order.
    std::stable_sort(sectors.begin(), sectors.end(),
                     [](const SectorWeight& a, const SectorWeight& b) { return a.weight > b.weight; });
    std::vector<SectorWeight> candidates;
    // Sectors 3 to 6 are the rear half. Leaving them out keeps a move or assault within 67.5
    // degrees of its heading.
    const bool frontOnly = m_type == kTaskMove || m_type == kTaskAssault;
    for (const SectorWeight& record : sectors) {
        if (candidates.size() == 3)
            break;
        if (frontOnly && record.sector >= 3 && record.sector <= 6)
            continue;
        candidates.push_back(record);
    }
    // The list is sorted, so a zero in front means that no candidate has any weight. This also
    // covers a move whose threats all lie behind it.
    if (candidates.empty() || candidates[0].weight == 0) {
        choice.facing = heading;
        return choice;
    }
    int32_t total = 0;
    for (const SectorWeight& c : candidates)
        total += c.weight;
    // With weights 600, 75 and 75, a draw of 610 passes 600 and stops at 675, the second
    // candidate. A candidate of zero weight is not picked, since the running sum does not grow on
    // it.
    const int r = ZRRandom::DrawInt(total);
    int chosen = candidates.back().sector;
    int32_t running = 0;
    for (const SectorWeight& c : candidates) {
        running += c.weight;
        if (r <= running) {
            chosen = c.sector;
            break;
        }
    }
    // Sectors 0 and 1 both mean straight ahead, so the force keeps its exact heading instead of
    // turning 22.5 degrees off it.
    choice.facing = (chosen == 0 || chosen == 1) ? heading : heading + GetSectorAngle(chosen);
    return choice;
}
