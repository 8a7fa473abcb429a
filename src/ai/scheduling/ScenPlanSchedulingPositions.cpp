// Where a work task puts its unit: its place in the superior's formation, and
// any proposed point moved to one the task's group can reach and hold.
#include <algorithm>
#include <cstdint>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/Saturating.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// How far from its anchor a searched point may lie, and the first radius of
// the search for a start.
constexpr int32_t kAnchorRadius = 500;

// The offsets of the largest groups' formations reach the ends of the range:
// the place stops there.
Point PlanSchedulingPositionsOffset(const Point& from, CPodFloat angle, int32_t distance)
{
    // The sum is formed in 64 bits and cut back to the 32-bit range. A start x of 2,147,483,000
    // with an offset of 1,000 gives 2,147,484,000, so x stops at 2,147,483,647 instead of wrapping
    // round to the far side of the map.
    const Point d = ZRPolarCoord<int32_t>(angle, distance);
    return Point(SaturateToInt32(int64_t(from.GetX()) + d.GetX()), SaturateToInt32(int64_t(from.GetY()) + d.GetY()));
}

// A null group, a group without a root force and a group without values all count as 0 personnel,
// so callers pass on what they have without testing it first.
int32_t PersonnelOf(ScenForceGroup* group)
{
    const ForceGroupValues* values = group && group->HasRootForce() ? group->GetValues() : nullptr;
    return values ? values->personnel : 0;
}

// A missing grid counts as impassable and, in the next function, as unconnected. The negated tests
// in AdjustTaskLocation therefore come out true when a grid is absent.
bool PlanSchedulingPositionsPassable(MapMovementTable* grid, const Point& p) { return grid && grid->IsPassableAt(p); }
bool PlanSchedulingPositionsConnected(MapMovementTable* grid, const Point& a, const Point& b) { return grid && grid->AreConnected(a, b); }

} // namespace

// The result depends on nothing but the two ids, so a repeated call gives the same place. Ids 120
// and 75 give 9,000, whose remainder by 628 is 208; GetFormationPosition divides that by 100 and
// uses 2.08 as the angle. An id of 0 gives angle 0.
int32_t ScenPlanScheduling::GetScatterAngleNumerator(int32_t subjectId, int32_t forceId)
{
    // Formed in 64 bits: two ids above 46,340 overflow a 32-bit product.
    const int64_t product = int64_t(subjectId) * int64_t(forceId);
    return static_cast<int32_t>(product % 628);
}

// Works through the cases from the most fixed to the most general. The early returns (no task or
// objective, a hold, bombard or fire task, a unit without a sub-group) hand back a point that is
// neither clamped to the map nor passed to AdjustTaskLocation.
Point ScenPlanScheduling::GetFormationPosition(ScenMissionPlan* plan, ScenTask* task)
{
    const Point unitAt = m_owner->GetLocation();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!task || !objective)
        return unitAt;
    if (task->GetType() == kTaskHold)
        return unitAt;
    const Point objectiveAt = objective->GetLocation();
    if (task->GetType() == kTaskBombard || task->GetType() == kTaskFire)
        return objectiveAt;

    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int formationType = objective->GetFormationType();
    CPodFloat facing = objective->GetFacing();
    // Sub-group angles are relative to the formation's front, so this facing is added to them
    // below. A route, where there is one, decides it before ChooseFacing is asked.
    if (objective->IsAutoFacing())
        facing = objective->HasRoute() ? objective->GetRouteFacing() : objective->ChooseFacing(task).facing;

    const ScenRealForce* taskForce = task->GetForce();
    const Point forceAt = taskForce ? taskForce->GetLocation() : unitAt;
    Point point = Point::Null();
    bool placed = false;
    // The plan can be used without a test from here on: the objective came from it, so a null plan
    // has already returned.
    if (formationType != kFormationNone && plan->GetBossTask()) {
        ScenRoute route(nullptr);
        const bool routed = m_owner->FindMoveRoute(route, task, plan, nullptr, formationType);
        const ScenFormationSubGroup* subGroup = objective->FindSubGroupOfForce(m_owner);
        if (!subGroup)
            return unitAt;
        int32_t d = subGroup->GetOffsetDistance();
        // The step length is a divisor below, so it is held at 1 or more, also when there is no
        // terrain table.
        const int32_t s = table ? std::max(1, table->GetMeanStepLength()) : 1;
        const int role = subGroup->GetRole();
        placed = true;
        if (formationType == kFormationInSitu || formationType == kFormationUnspecified || role == 6 || role == 9) {
            point = forceAt;
        } else if (formationType != kFormationRoadColumn) {
            point = PlanSchedulingPositionsOffset(objectiveAt, subGroup->GetOffsetAngle() + facing, d);
        } else if (routed && route.GetRouteOutput().HasPoints()) {
            const auto& points = route.GetRouteOutput().GetPoints();
            // In a road column the sub-group stands k route points past the one nearest the
            // objective. With 10 points, nearest index 6, a step of 100 and an offset of 250, k is
            // 2 and the place is point 8.
            const int i0 = route.GetRouteOutput().FindNearestPointIndex(objectiveAt);
            const int n = static_cast<int>(points.size());
            // The offset of the largest groups is most of the range: counted in 64 bits.
            int64_t k = d / s;
            if (n - 1 < i0 + k) {
                // The offset runs past the end of the route, so it is scaled to the points that
                // are left. In the same route an offset of 500 has k 5, becomes 500 * 3 / 5 = 300,
                // and ends on the last point, 9. A k of 0 cannot get here with a valid index, so
                // the division holds.
                d = static_cast<int32_t>(int64_t(d) * (n - (i0 + 1)) / k);
                k = d / s;
            }
            point = points[size_t(std::min<int64_t>(n - 1, i0 + k))];
        } else if (subGroup->GetOffsetAngle() == CPodFloat(0) || role == 0 || role == 1) {
            int32_t w = 0;
            int32_t h = 0;
            GetFormationFrontageAndDepth(w, h, kFormationVee,
                                         PersonnelOf(const_cast<ScenFormationSubGroup*>(subGroup)), true);
            // Halved before it is negated: a depth at the bottom of the range has no negative.
            ZRSize<int32_t> size(w / 2, -(h / 2));
            const ScenForceFormation* formation = objective->GetFormation();
            const bool odd = formation && (formation->GetClassNumber() & 1) != 0;
            // The parity of the formation's class number decides which of roles 0 and 1 is
            // mirrored to the other side. A frontage of 400 and a depth of 200 give (200, -100),
            // or (-200, -100) when mirrored.
            if ((odd && role == 1) || (!odd && role == 0))
                size = ZRSize<int32_t>(-size.GetX(), size.GetY());
            const ZRPolarCoord<int32_t> polar(size);
            point = PlanSchedulingPositionsOffset(objectiveAt, polar.GetAngle() + facing, polar.GetDistance());
        } else if (objective->HasRoute()) {
            const auto& points = objective->GetRoutePoints();
            const int n = static_cast<int>(points.size());
            // Counts back from the end of the objective's route by half the offset. With 20
            // points, an offset of 600 and a step of 100 this is 20 - 3 - 1 = 16; the clamp holds
            // offsets longer than the route at its first point.
            point = points[size_t(std::clamp(n - (d / 2) / s - 1, 0, n - 1))];
        } else {
            point = PlanSchedulingPositionsOffset(objectiveAt, subGroup->GetOffsetAngle() + facing, d / 2);
        }
    }
    // Reached when the plan has no boss task: the block above was skipped, yet an in-situ force
    // must still stay where it is rather than be scattered.
    if (!placed && formationType == kFormationInSitu) {
        point = forceAt;
        placed = true;
    }
    if (!placed) {
        // Scattered around the objective, the same pair of units always at the same angle.
        int32_t w = 0;
        int32_t h = 0;
        GetFormationFrontageAndDepth(w, h, kFormationVee, PersonnelOf(task->GetForceGroup()), true);
        // The radius is 0.8 of the mean of frontage and depth: 400 and 200 give 240.
        const int32_t r = CPodFloatToInt(CPodFloat(0.8) * ((w + h) / 2));
        const ScenRealForce* subject = plan->GetPlanSubject();
        const ScenRealForce* objectiveForce = objective->GetForce();
        const int32_t numerator = GetScatterAngleNumerator(subject ? subject->GetObjectID() : 0,
                                                           objectiveForce ? objectiveForce->GetObjectID() : 0);
        point = PlanSchedulingPositionsOffset(objectiveAt, CPodFloat::Ratio(numerator, 100), r);
    }
    if (scenario && scenario->GetMap())
        scenario->GetMap()->ClampToExtent(point);
    // A unit already at its place is left there. Otherwise the point is changed through the
    // reference, and the returned flag is not needed here.
    if (point != unitAt)
        AdjustTaskLocation(plan, task, point);
    return point;
}

// Changes location in place. The result does not report success: the early exits return false even
// after writing a new location, and true has the narrow meaning given at the last return.
bool ScenPlanScheduling::AdjustTaskLocation(ScenMissionPlan* plan, ScenTask* task, Point& location)
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!task)
        return false;
    Point q = location;
    // For a bombard or fire objective the point is only kept on the map; whether the group can
    // reach it is not tested.
    if (objective && (objective->GetType() == kTaskBombard || objective->GetType() == kTaskFire)) {
        if (map)
            map->ClampToExtent(q);
        if (q != location)
            location = q;
        return false;
    }
    const Point u = m_owner->GetLocation();
    if (task->GetFormationType() == kFormationInSitu) {
        if (location != u)
            location = u;
        return false;
    }
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    ScenForceGroup* group = task->GetForceGroup();
    if (!table || !group || !group->HasRootForce())
        return false;
    // Without an objective p equals q, so the choice between them further down makes no difference
    // to the target.
    const Point p = objective ? objective->GetLocation() : q;
    const int c = group->GetValues()->GetMovementClass();
    // Three grids are compared throughout: g0 and g2 for the movement class of the whole group, h0
    // for the unit's own class. The unit may get through where its group cannot.
    MapMovementTable* g0 = table->GetMovementGrid(c, 0);
    MapMovementTable* g2 = table->GetMovementGrid(c, 2);
    MapMovementTable* h0 = table->GetMovementGrid(m_owner->GetMovementClass(), 0);

    // 3. The tests.
    const bool mayStay =
        IsCrossingOrOffRoutePosition(plan, objective ? objective->GetType() : task->GetType(), *group, task, q);
    const bool uCrossing = table->IsBridgeOrFerry(u);
    const bool qCrossing = table->IsBridgeOrFerry(q);
    const int reaction = m_owner->GetReactionStatus();
    // These states favour the proposed point over the objective's location, but only where the two
    // differ.
    const bool preferQ = (task->GetTaskClass() == kTaskClassTempMission &&
                          (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe)) ||
                         reaction == 1 || reaction == 2 || reaction == 3 || reaction == 5 ||
                         m_owner->IsBunkeringDownInChain(plan);
    // 4. The unit's own class reaches Q, the group's does not.
    const bool split = PlanSchedulingPositionsPassable(h0, q) && PlanSchedulingPositionsConnected(h0, u, q) && !PlanSchedulingPositionsConnected(g0, u, q) && !PlanSchedulingPositionsConnected(g2, u, q);
    // 5. The target.
    bool tookP = false;
    Point e = q;
    // The proposed point stays the target if it may stand as it is, or if it is preferred and
    // differs from p. Otherwise the objective's location replaces it, and tookP remembers this for
    // the fallback and the final goal.
    if (!(mayStay || (q != p && preferQ))) {
        e = p;
        tookP = true;
    }
    // The unit could stand on the target, but none of the three grids joins it to where the unit
    // is now.
    const bool cutOff = PlanSchedulingPositionsPassable(h0, e) && !PlanSchedulingPositionsConnected(g2, u, e) && !PlanSchedulingPositionsConnected(h0, u, e) && !PlanSchedulingPositionsConnected(g0, u, e);
    // 6. The start.
    Point start = u;
    int32_t radius = kAnchorRadius;
    if (uCrossing || !PlanSchedulingPositionsPassable(g0, u) || split) {
        // The target is put right first, because the search for a start looks for a place
        // connected to it.
        if (!PlanSchedulingPositionsPassable(g0, e) || table->IsBridgeOrFerry(e))
            SnapToPassableLocationOffCrossing(*table, e, u, c, 0, false, true);
        bool found = FindNearestConnectedLocation(*table, start, e, c, 0, true, radius, u);
        // Widens the search by 500 at a time, so after 500 come 1,000, 1,500 and at most 10,000.
        // The start goes back to the unit's location before each try, so that a failed search does
        // not shift the next one. The radius reached is used again for the goal below.
        while (!found && split && radius < 10000 && !PlanSchedulingPositionsConnected(g0, q, start) && !PlanSchedulingPositionsConnected(g2, q, start)) {
            radius += 500;
            start = u;
            found = FindNearestConnectedLocation(*table, start, e, c, 0, true, radius, u);
        }
        if (!found) {
            start = u;
            SnapToPassableLocationOffCrossing(*table, start, e, c, 0, false, true);
        }
    } else if (!PlanSchedulingPositionsPassable(g0, e) || table->IsBridgeOrFerry(e) || cutOff) {
        if (cutOff && PlanSchedulingPositionsPassable(g0, e)) {
            Point near = e;
            // The search works on a copy, so a failure leaves the target unspoilt for the snap
            // that follows.
            if (!FindNearestConnectedLocation(*table, near, u, c, 0, false, 0, Point::Null())) {
                e = tookP ? p : q;
                SnapToPassableLocationOffCrossing(*table, e, u, c, 0, false, true);
            } else {
                e = near;
            }
        } else {
            SnapToPassableLocationOffCrossing(*table, e, u, c, 0, true, true);
        }
    }
    // 7. Bridging.
    const bool bridging = group->GetValues()->CanBuildBridge();
    Point anchor = q;
    bool anchorTooFar = false;
    if (task->GetType() == kTaskConstructBridge && bridging && task->GetCrossingPoint()) {
        anchor = task->GetCrossingPoint()->GetLocation();
        // A bridge-building task is tied to its crossing: a proposed point more than 500 from it
        // is searched for anew around the crossing.
        anchorTooFar = q.IsFartherThan(anchor, kAnchorRadius);
    }
    // 8. Q itself on a crossing, impassable, or too far from the anchor.
    if (qCrossing || !PlanSchedulingPositionsPassable(g0, q) || anchorTooFar) {
        Point moved = anchor;
        if (FindNearestReachableLocation(*table, moved, c, start, 0, Point::Null(), kAnchorRadius, anchor, false,
                                         nullptr, 0))
            q = moved;
        else
            SnapToPassableLocationOffCrossing(*table, q, start, c, 0, false, true);
    }
    // 9. The goal of the final search.
    const bool onSpecialMission = m_owner->IsOnMissionOfType(kTaskConstructBridge, plan) ||
                                  m_owner->IsOnInterimMission(plan, task) ||
                                  m_owner->IsOnStaticDefendMission(plan, task);
    Point goal = Point::Null();
    // Mode 2 is chosen only for a group that can build bridges, is not on one of the special
    // missions, and finds no connection in g0. The other cases search with mode 0.
    int mode = 0;
    if (mayStay) {
        if (bridging && !PlanSchedulingPositionsConnected(g0, q, start) && !onSpecialMission)
            mode = 2;
    } else {
        goal = tookP ? p : q;
        if (table->IsBridgeOrFerry(goal))
            goal = Point::Null();
        if (!goal.IsNull() && !PlanSchedulingPositionsConnected(g0, goal, start)) {
            if (!bridging || onSpecialMission) {
                // A group that cannot bridge needs a goal it can get to. If none is found near the
                // old one, the final search runs without a goal instead of towards an unreachable
                // one.
                if (!FindNearestConnectedLocation(*table, goal, start, c, 0, true, radius, goal))
                    goal = Point::Null();
            } else {
                mode = 2;
            }
        }
    }
    // 10. The final search, with its two fallbacks.
    Point result = q;
    if (!FindNearestReachableLocation(*table, result, c, start, mode, goal, kAnchorRadius, anchor, false, nullptr,
                                      0)) {
        result = q;
        // The second try gives up the goal, the mode and the anchor radius, and starts from q
        // again. If it fails too, the snap below settles for passable ground without looking at
        // the start.
        if (!FindNearestReachableLocation(*table, result, c, start, 0, Point::Null(), 0, Point::Null(), false,
                                          nullptr, 0)) {
            result = q;
            SnapToPassableLocation(*table, result, c, 0);
        }
    }
    if (result != location)
        location = result;
    // True means that the place is joined to the start in grid 2 but not in grid 0, so the caller
    // learns that the ordinary grid alone does not lead there.
    return PlanSchedulingPositionsConnected(g2, result, start) && !PlanSchedulingPositionsConnected(g0, result, start);
}
