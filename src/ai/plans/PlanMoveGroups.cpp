// The groups of a move at one waypoint: how near their units keep, where the
// bridging engineers go, and the tasks of the groups that can reach the
// waypoint and of those that cannot.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using Units = std::vector<CPodPtr<ScenRealForce>>;

// A player's chain of multi-waypoint moves is looked up no farther than a
// chain of missions may reach.
constexpr int kMaxBossChain = 99;

// The unit's foot or motorised grid of the kind.
MapMovementTable* GridOf(const ScenRealForce& unit, int kind)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabForce* type = unit.GetEstabForce();
    // A unit without an establishment type uses the foot grid. The result is null without a
    // scenario, which the connection test below treats as not connected.
    return scenario ? scenario->GetMovementTable(type && type->UsesMotorisedMovement() ? 5 : 1, kind) : nullptr;
}

bool MoveGroupsConnected(MapMovementTable* grid, const Point& a, const Point& b)
{
    // A missing grid or an unset point answers no, so callers needn't check either one first.
    return grid && !a.IsNull() && !b.IsNull() && grid->AreConnected(a, b);
}

// Where the unit will set out from: its latest active task's place in the
// plan, else where it stands.
Point StartPointOf(const ScenRealForce& unit, const ScenMissionPlan* plan)
{
    if (plan)
        if (const ScenTask* latest = plan->FindLatestTaskOfForce(&unit, nullptr))
            return latest->GetLocation();
    return unit.GetLocation();
}

CPodPtr<ScenForceGroup> MoveGroupsNewGroupOf(ScenRealForce* unit)
{
    CPodPtr<ScenForceGroup> group;
    group.New();
    group->SetRootForce(unit);
    return group;
}

// The unit is wrapped in a group of its own because groups are merged only with other groups.
void Join(ScenForceGroup& group, ScenRealForce* unit)
{
    ScenForceGroup single;
    single.SetRootForce(unit);
    group.AddGroup(single);
}

void SortByConnection(ForceGroupVector& groups, const Point& point, MapMovementTable* grid,
                      const ScenMissionPlan* plan)
{
    // The caller's list is reordered in place, and groups that compare equal keep their earlier
    // order. Callers rely on the best match being in front afterwards.
    if (groups.size() >= 2)
        StableMergeSort(groups, CompareGroupsByConnectionAndDistance{point, grid, plan});
}

// Going up from the boss task through tasks with more than one waypoint, one
// of them is a player's.
bool IsPlayerMultiWaypointChain(const ScenMissionPlan& plan)
{
    const ScenTask* task = plan.GetBossTask();
    // The climb ends at the first task with one waypoint or none, so a player's task above such a
    // task isn't found.
    for (int i = 0; task && task->GetWaypointCount() > 1 && i < kMaxBossChain; ++i) {
        if (task->GetTaskClass() == kTaskClassPlayer)
            return true;
        const ScenMissionPlan* above = task->GetMissionPlan();
        task = above ? above->GetBossTask() : nullptr;
    }
    return false;
}

} // namespace

bool IsFit(ScenForceGroup& group)
{
    const ForceGroupValues* values = group.GetValues();
    // Both counts must be above zero: three line units that aren't routing but no fuelled one make
    // the group unfit. A group without values is unfit too.
    return values && std::min(values->lineNotRoutingCount, values->lineFuelledCount) > 0;
}

int32_t GetReasonableRange(const ForceGroupValues& values, bool fullSpacing, int formationType)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t step = terrain ? terrain->GetMeanStepLength() : 0;
    // The limits follow the map's step length. At step 100 the range lies between 1,000 and 2,000,
    // or between 2,000 and 4,000 for movement class 5. Without a terrain table both limits are 0,
    // and so is the range.
    const int32_t lower = step * (values.GetMovementClass() == 5 ? 20 : 10);
    const int32_t upper = 2 * lower;
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    const bool column = formationType == kFormationRoadColumn;
    int32_t frontage = column ? 20 : 0;
    int32_t depth = 0;
    if (effects) {
        if (!column)
            frontage = effects->GetFrontage(values.personnel, fullSpacing);
        depth = effects->GetDepth(values.personnel, fullSpacing);
    }
    // A column counts its full depth, other formations half. With limits of 1,000 and 2,000, a
    // column 1,500 deep gets 1,500, while a frontage of 800 and a depth of 1,200 give 600, raised
    // to 1,000.
    int32_t range = std::max(frontage / 2, depth / (column ? 1 : 2));
    return std::clamp(range, lower, upper);
}

void AssignBridgingEngineers(const Units& engineers, Units& leftOver, ForceGroupVector& bridgeReachable,
                             ScenMissionPlan* plan)
{
    std::vector<bool> assigned(engineers.size(), false);
    auto unassigned = [&] { return std::find(assigned.begin(), assigned.end(), false) != assigned.end(); };
    if (!bridgeReachable.empty()) {
        // Groups without bridges are served first; later sweeps serve any.
        for (size_t sweep = 0; sweep < engineers.size() && unassigned(); ++sweep) {
            // An engineer joins at most one group, and the assigned marks carry over from sweep to
            // sweep so that nobody is placed twice.
            for (size_t e = 0; e < engineers.size(); ++e) {
                ScenRealForce* engineer = engineers[e].Get();
                if (assigned[e] || !engineer)
                    continue;
                MapMovementTable* grid = GridOf(*engineer, 0);
                const Point position = StartPointOf(*engineer, plan);
                // The order depends on where this engineer sets out from, so the list is sorted
                // again for each one.
                SortByConnection(bridgeReachable, position, grid, plan);
                for (const CPodPtr<ScenForceGroup>& group : bridgeReachable) {
                    // Connected groups sort ahead of the others, so the first group out of reach
                    // ends this engineer's search.
                    if (!MoveGroupsConnected(grid, GetGroupReferenceLocation(*group, plan), position))
                        break;
                    // In sweep 0 a group with bridges needs 1 and is passed over, while one
                    // without needs 0 and is taken. From sweep 1 on both qualify.
                    if (sweep >= (HasBridges(*group) ? 1u : 0u)) {
                        Join(*group, engineer);
                        assigned[e] = true;
                        break;
                    }
                }
            }
        }
    }
    // Null entries are dropped here. The others are appended, so the caller should pass an empty
    // list.
    for (size_t e = 0; e < engineers.size(); ++e)
        if (!assigned[e] && engineers[e].Get())
            leftOver.push_back(engineers[e]);
}

// Places each leftover engineer in the first of four ways that fits: with a reachable group, as a
// crossing group, with an unreachable group, or alone among the unreachable. The lists are both
// reordered and extended, and leftOver ends up empty.
void DistributeBridgingEngineers(Units& leftOver, ForceGroupVector& reachable, ForceGroupVector& bridgeReachable,
                                 ForceGroupVector& unreachable, const ZRPoint<int32_t>& waypoint,
                                 ScenMissionPlan* plan)
{
    // A separate list of plain pointers lets placed engineers be taken out while leftOver still
    // holds the units.
    std::vector<ScenRealForce*> waiting;
    for (const CPodPtr<ScenRealForce>& engineer : leftOver)
        if (engineer.Get())
            waiting.push_back(engineer.Get());
    auto place = [&](size_t i) { waiting.erase(waiting.begin() + std::ptrdiff_t(i)); };

    // Those who reach the waypoint join the nearest reachable group.
    for (size_t i = 0; i < waiting.size();) {
        ScenRealForce* engineer = waiting[i];
        MapMovementTable* grid = GridOf(*engineer, 0);
        const Point position = StartPointOf(*engineer, plan);
        // The index moves on only when an engineer is passed over. Placing one erases its entry,
        // and the next engineer slides into the same index.
        if (!MoveGroupsConnected(grid, position, waypoint)) {
            ++i;
            continue;
        }
        // The first engineer to get through founds the group if there is none, and those after him
        // join it.
        if (reachable.empty()) {
            reachable.push_back(MoveGroupsNewGroupOf(engineer));
        } else {
            SortByConnection(reachable, position, grid, plan);
            Join(*reachable.front(), engineer);
        }
        place(i);
    }
    // One who reaches it across bridged water goes as a group of its own.
    for (size_t i = 0; i < waiting.size(); ++i) {
        ScenRealForce* engineer = waiting[i];
        // This test uses grid kind 2 instead of kind 0. The loop stops after one engineer, so the
        // others stay available for the steps below.
        if (MoveGroupsConnected(GridOf(*engineer, 2), StartPointOf(*engineer, plan), waypoint)) {
            bridgeReachable.push_back(MoveGroupsNewGroupOf(engineer));
            place(i);
            break;
        }
    }
    // One may join the nearest unreachable group it can get to.
    if (!unreachable.empty()) {
        for (size_t i = 0; i < waiting.size(); ++i) {
            ScenRealForce* engineer = waiting[i];
            MapMovementTable* grid = GridOf(*engineer, 0);
            const Point position = StartPointOf(*engineer, plan);
            SortByConnection(unreachable, position, grid, plan);
            // Only the front group after sorting is tried, and the test is against its root's
            // present location.
            const ScenRealForce* root = unreachable.front()->GetRootForce();
            if (root && MoveGroupsConnected(grid, position, root->GetLocation())) {
                Join(*unreachable.front(), engineer);
                place(i);
                break;
            }
        }
    }
    // Whoever is still waiting forms a one-unit group, which is then planned like any other
    // unreachable group.
    for (ScenRealForce* engineer : waiting)
        unreachable.push_back(MoveGroupsNewGroupOf(engineer));
    leftOver.clear();
}

// Matches only a group's root: a unit that is an ordinary member of a group gives null. The
// pointer belongs to the list's entry and is usable only while that group exists.
ScenForceGroup* FindGroupOfForce(const ForceGroupVector& reachable, const ForceGroupVector& bridgeReachable,
                                 const ForceGroupVector& unreachable, const ScenRealForce* unit)
{
    for (const ForceGroupVector* groups : {&reachable, &bridgeReachable, &unreachable})
        for (const CPodPtr<ScenForceGroup>& group : *groups)
            if (group.Get() && group->HasRootForce() && group->GetRootForce() == unit)
                return group.Get();
    return nullptr;
}

ScenForceGroup* FindNearestGroup(const ForceGroupVector& groups, const ZRPoint<int32_t>& point,
                                 const ScenForceGroup* skip)
{
    // The starting value is also a limit: a group farther off than this is never returned.
    int32_t best = 99999;
    ScenForceGroup* nearest = nullptr;
    for (const CPodPtr<ScenForceGroup>& group : groups) {
        // Groups emptied by a merge have no root and are skipped, so nothing is merged into them.
        if (!group.Get() || group.Get() == skip || !group->HasRootForce())
            continue;
        const Point location = group->GetRootForce()->GetLocation();
        if (location.IsWithin(point, best)) {
            // Each hit narrows the radius, so a later group has to lie within the best distance so
            // far.
            best = location.DistanceTo(point);
            nearest = group.Get();
        }
    }
    return nearest;
}

void PlanReachableGroups(ForceGroupVector& reachable, ScenForceGroup* headquarters, ScenMissionPlan* plan,
                         const ZRPoint<int32_t>& waypoint, const FPRouteOutput& missionRoute, int waypointIndex,
                         bool formationMove)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    const ScenRealForce* subject = plan->GetPlanSubject();
    const ScenRealForce* headquartersRoot = headquarters ? headquarters->GetRootForce() : nullptr;

    // Unfit groups are merged into their nearest neighbour, and under a player's chain of
    // waypoints fit ones are too. The headquarters' group can take others in but is never merged
    // away. With A, B and the headquarters in a chain, A may join B, and B with A then joins the
    // headquarters.
    if (reachable.size() >= 2) {
        const bool playerChain = IsPlayerMultiWaypointChain(*plan);
        for (const CPodPtr<ScenForceGroup>& group : reachable) {
            ScenRealForce* root = group->GetRootForce();
            if (!root || root == headquartersRoot || (IsFit(*group) && !playerChain))
                continue;
            // The group itself is skipped, or it would be its own nearest. With no other group
            // left it stays as it is.
            if (ScenForceGroup* into = FindNearestGroup(reachable, root->GetLocation(), group.Get())) {
                into->AddGroup(*group);
                // Clearing instead of erasing keeps the list intact while it is being walked; the
                // loop below removes the empty entries.
                group->Clear();
            }
        }
    }

    std::vector<CPodPtr<ScenTask>> previous;
    std::vector<ScenTask*> defends;
    ZRDateTime latestEnd(0);
    // Emptied groups go from the list as it is walked; the index stays on the
    // group that moved up, which would otherwise be passed over.
    for (size_t i = 0; i < reachable.size();) {
        ScenForceGroup* group = reachable[i].Get();
        ScenRealForce* root = group ? group->GetRootForce() : nullptr;
        if (!root) {
            reachable.erase(reachable.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
        // A mission start already in the past gives way to the present time.
        ZRDateTime start = std::max(ScenarioNow(), mission->GetStartTime());
        if (!previous.empty())
            start = GetLatestEndTime(previous) + ZRDuration(1);
        const Point position = GetGroupReferenceLocation(*group, plan);
        int type = kTaskMove;
        // Only the group led by the plan's subject gets the main move; the others move
        // independently.
        int planType = root == subject ? kPlanTaskMove : kPlanTaskIndependentMove;
        // A group close enough to the first waypoint defends instead of moving. At later
        // waypoints, or in a formation move, this is considered only if it already stands exactly
        // on the waypoint.
        if ((waypointIndex == 0 && !formationMove) || position == waypoint) {
            const ForceGroupValues* values = group->GetValues();
            if (IsWithinReach(position, waypoint, values ? values->personnel : 0, false)) {
                type = kTaskDefend;
                planType = kPlanTaskReachableDefend;
            }
        }
        GetPrevTasks(*group, *plan, nullptr, previous);
        ScenTask* task = CreatePhaseTask(plan, type, planType, {waypoint}, previous, group);
        if (!task)
            continue;
        if (type == kTaskDefend) {
            // Defenders get their end time after the loop, when the moves they wait for have been
            // timed.
            defends.push_back(task);
            continue;
        }
        const auto& points = missionRoute.GetPoints();
        ZRDateTime end;
        // The mission's route fits only if it runs from this group's position to this waypoint.
        // Otherwise, as for an intermediate waypoint, the group gets a route estimate of its own.
        if (root == headquartersRoot && !points.empty() && points.front() == position && points.back() == waypoint) {
            task->SetRoute(missionRoute);
            end = task->GetEndTime();
        } else {
            FPRouteOutput route;
            const ZRDuration duration = EstimateGroupRoute(plan, route, mission, *group, waypoint, task, start);
            // The end is counted from the task's own start time, which need not equal the start
            // passed to the estimate.
            end = task->GetStartAtTime() + duration;
            task->SetEndTimeClamped(end);
        }
        latestEnd = std::max(latestEnd, end);
    }
    // Defenders hold until the last group has finished its move. If nobody moves, they keep the
    // end time their tasks were created with.
    if (latestEnd != ZRDateTime(0))
        for (ScenTask* defend : defends)
            defend->SetEndTimeClamped(latestEnd);
}

void PlanUnreachableGroups(const ForceGroupVector& unreachable, ScenMissionPlan* plan)
{
    for (const CPodPtr<ScenForceGroup>& group : unreachable) {
        ScenRealForce* root = group.Get() ? group->GetRootForce() : nullptr;
        // The group defends where its root stands, not at the waypoint, and its task follows no
        // earlier ones. Groups without a root get no task.
        if (root)
            CreatePhaseTask(plan, kTaskDefend, kPlanTaskUnreachableDefend, {root->GetLocation()}, {}, group.Get());
    }
}
