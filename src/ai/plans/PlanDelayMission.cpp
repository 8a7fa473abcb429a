// The first positions of a Delay mission: one held position for a small,
// close or unthreatened force, otherwise two blocking positions and a reserve
// manned by an allocation of the force.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr int32_t kEnemyProfileRadius = 3000;
// How many route points beyond the second position the reserve stands.
constexpr int kReserveOffset = 5;
// Control 0 (own unit) and 1 (friendly territory) are friendly ground.
bool IsFriendlyControl(int control) { return control == 0 || control == 1; }

void RemoveCriterion(ScenFTTAllocationRequirement& requirement, int32_t code, int32_t flag)
{
    if (const AllocationCriterion* found = requirement.FindCriterionWithFlag(code, flag))
        requirement.RemoveCriterion(*found);
}

// The route from the point through the objective's waypoints, with its own
// route settings; the objective takes whatever the search leaves.
void RouteObjectiveFrom(ScenTask& objective, const Point& from, FPRouteOutput& route)
{
    // Without a group that has a root force the search is skipped and the route stays as passed
    // in. Callers hand over an empty one, so the objective then ends up with an empty route.
    const int routeType = objective.GetRouteType();
    RouteThroughWaypoints search;
    search.searchMode = ScenTask::GetRouteSearchMode(routeType);
    search.group = objective.GetForceGroup();
    search.output = &route;
    search.start = from;
    objective.CopyWaypointsTo(search.waypoints);
    search.coverFlag = ScenTask::UsesCover(routeType) ? 1 : 0;
    search.weight = objective.GetRouteThreatWeight(routeType);
    if (search.group && search.group->HasRootForce())
        ComputeRouteThroughWaypoints(search);
    objective.SetRoute(route);
}

// The objective's first waypoint passed, and the boss task's with it when it has more.
void DropFirstWaypoint(ScenMissionPlan& plan, ScenTask& objective)
{
    objective.RemoveWaypoint(0);
    if (ScenTask* boss = plan.GetBossTask(); boss && boss->GetWaypointCount() > 1)
        boss->RemoveWaypoint(0);
}

bool IsWithinReachOfObjective(const ScenRealForce& subject, const ScenTask& objective, int32_t personnel)
{
    return IsWithinReach(subject.GetLocation(), objective.GetLocation(), personnel, false);
}

} // namespace

void PlanDelay::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t)
{
    weights.flag = 0;
    const CPodFloat r = weights.baseValue / scale;
    const CPodFloat raised = std::min(CPodFloat(1.0), r * CPodFloat(1.15));
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        weights.pairs[i].index = i;
        weights.pairs[i].weight = i == 3 ? CPodFloat() : (i == 2 || i == 5) ? raised : r;
    }
}

void PlanDelay::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    requirement.SetCriterionFlag(1, 1);
    // The check before adding keeps a repeated call from entering the same criterion twice.
    for (int32_t code : {25, 24})
        if (!requirement.HasCriterion(code, 1))
            requirement.AddCriterion(AllocationCriterion{code, 1, 0, 0, 1});
}

// Chooses between one held position and two blocks with a reserve. One position is taken when at
// most one line unit is steady, or when the objective is within reach and the way there has at
// most one waypoint or runs over friendly ground. Returns 17 when a needed part of the plan is
// missing and 24 when no line unit is unrouted or none has fuel.
int PlanDelay::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    if (!subject || !mission || !objective || !main || !main->HasRootForce())
        return 17;
    const bool working = plan->GetWorkTask() == mission;
    const ForceGroupValues* values = main->GetValues();
    if (!values || values->lineNotRoutingCount == 0 || values->lineFuelledCount == 0)
        return 24;
    const bool reach = IsWithinReachOfObjective(*subject, *objective, values->personnel);
    const int waypoints = objective->GetWaypointCount();
    bool friendly = waypoints >= 2;
    const ScenRealForce* owner = objective->GetForce();
    const ScenSide* side = owner ? owner->GetSide() : subject->GetSide();
    // Every waypoint but the last must lie on friendly ground, and an unknown side counts as not
    // friendly. With three waypoints, the first two are tested.
    for (int i = 0; friendly && i + 1 < waypoints; ++i)
        friendly = side && IsFriendlyControl(side->GetCellControl(objective->GetWaypoint(i)));
    // Read before the low-fuel groups are detached, so the choice below rests on the force as it
    // stood at the start.
    const int32_t steady = values->lineSteadyCount;
    DetachLowFuelGroups(plan);
    const int result = steady <= 1 || (reach && (waypoints <= 1 || friendly))
                           ? PlanSingleDelayPosition(plan, mode, flag, value, reach)
                           : PlanDelayPositions(plan);
    // The work task is cleared whatever the planning returned, but the early returns above leave
    // it set.
    if (working)
        plan->SetWorkTask(nullptr);
    return result;
}

// Finds one position and holds it. The sources are tried in order: the first of three or more
// waypoints, the objective itself, then the start of its existing route. If none of them places
// the force, the first of two waypoints or the subject's own location serves, and a new route to
// the objective is worked out from there.
int PlanDelay::PlanSingleDelayPosition(ScenMissionPlan* plan, int mode, int flag, int value, bool reach)
{
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenForceGroup* main = plan->GetMainForceGroup();
    Point position;
    bool placed = false;
    if (objective->GetWaypointCount() >= 3) {
        position = objective->GetWaypoint(0);
        FPRouteOutput route;
        RouteObjectiveFrom(*objective, position, route);
        placed = true;
    } else if (reach || (!objective->HasRoute() && objective->GetWaypointIndex() > 1)) {
        position = objective->GetLocation();
        placed = true;
    } else if (objective->HasRoute()) {
        FPRouteOutput route;
        objective->GetRouteOutputFrom(route, true);
        FPRouteOutput rebuilt;
        // The route's own first point is the location, so this is mainly a fresh evaluation for
        // the main group; if it fails, the fallback below takes over.
        if (route.HasPoints() && RerouteFromPoint(*main, route, rebuilt, route.GetPoints().front())) {
            position = route.GetPoints().front();
            const Point chosen = ChooseDefensivePosition(position, *main, kTaskDefend, plan, 0, true, Point::Null(),
                                                         nullptr, Point::Null(), 0, nullptr);
            if (!chosen.IsNull())
                position = chosen;
            objective->SetRoute(rebuilt);
            placed = true;
        }
    }
    if (!placed) {
        if (objective->GetWaypointCount() == 2) {
            position = objective->GetWaypoint(0);
            // Dropped before the route is worked out, so the search starts at this point and does
            // not have to pass through it again.
            DropFirstWaypoint(*plan, *objective);
            objective->ClearRoute();
        } else {
            position = subject->GetLocation();
        }
        FPRouteOutput route;
        RouteObjectiveFrom(*objective, position, route);
    }
    return HoldAtPositions(plan, mode, flag, value, {position});
}

// Sets up two blocking tasks and a reserve, then has the allocation man them. The first position
// comes from a waypoint, the objective's route or the subject's location; the second is the next
// waypoint or one bound further on. Returns 17 if a task could not be created, 11 if either block
// stays without a force, and 0 otherwise.
int PlanDelay::PlanDelayPositions(ScenMissionPlan* plan)
{
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenForceGroup* main = plan->GetMainForceGroup();
    const ForceGroupValues* values = main->GetValues();
    // Half the men go into the depth of the formation when the second position is measured.
    const int32_t half = values ? values->personnel / 2 : 0;
    Point first;
    Point second;
    if (objective->GetWaypointCount() >= 3) {
        first = objective->GetWaypoint(0);
        second = objective->GetWaypoint(1);
        FPRouteOutput route;
        RouteObjectiveFrom(*objective, first, route);
    } else if (objective->HasRoute()) {
        FPRouteOutput copy;
        objective->GetRouteOutputFrom(copy, true);
        first = copy.HasPoints() ? copy.GetPoints().front() : subject->GetLocation();
        FPRouteOutput route;
        RerouteFromPoint(*main, copy, route, first);
        objective->SetRoute(route);
        second = FindDelayPosition(plan, route, half);
    } else {
        if (objective->GetWaypointCount() == 2) {
            first = objective->GetWaypoint(0);
            DropFirstWaypoint(*plan, *objective);
        } else {
            first = subject->GetLocation();
        }
        FPRouteOutput route;
        RouteObjectiveFrom(*objective, first, route);
        second = FindDelayPosition(plan, route, half);
    }
    ScenTask* nearer = CreateBlockingTask(plan, first);
    ScenTask* farther = CreateBlockingTask(plan, second);
    FPRouteOutput route;
    // Read back from the objective, because each branch above has stored its new route there.
    objective->GetRouteOutputFrom(route, true);
    // Without a route the reserve stands with the farther block.
    Point third = second;
    if (route.HasPoints()) {
        const int found = route.FindPointIndex(second);
        const int last = route.GetPointCount() - 1;
        // A second position at index 20 puts the reserve at 25. On a route of 40 points, one at
        // index 37 would give 42 and is held to the last index, 39. A position that is not on the
        // route also gives the last point.
        const int index = found < 0 ? last : std::min(found + kReserveOffset, last);
        third = route.GetPoints()[size_t(index)];
    }
    ScenTask* reserve = CreateReserveTask(plan, third);
    if (!nearer || !farther || !reserve)
        return 17;
    // These replace the priorities given at creation. The farther block ranks just above the
    // nearer one, and the reserve stays below both even with more than two subordinate
    // headquarters.
    nearer->SetPriority(CPodFloat(2.2));
    farther->SetPriority(CPodFloat(2.3));
    reserve->SetPriority(CPodFloat(values && values->subordinateHQCount > 2 ? 1.5 : 0.5));

    Point exitPoint;
    int32_t exitRadius = 0;
    // Firebases are planned only for a subject that cannot bombard, leads more than a single
    // force, has no exit objective and whose mission asks for basing. The exit point and radius
    // merely receive the search's output.
    if (!subject->CanBombard() && !main->IsSingleForce() &&
        !subject->FindExitObjective(exitPoint, exitRadius, plan, mission) && mission->GetBasing())
        PlanFirebases(plan, main, nullptr, nullptr);

    AllocateDelayForces(plan, {nearer, farther, reserve});
    auto manned = [](const ScenTask* task) {
        const ScenForceGroup* group = task->GetForceGroup();
        return group && group->HasRootForce();
    };
    if (!manned(nearer) || !manned(farther))
        return 11;
    // Both blocks are essential but the reserve is not: left empty, it is taken off the plan and
    // then deleted, and the plan still succeeds.
    if (!manned(reserve)) {
        plan->RemovePlanTask(reserve);
        reserve->Delete();
    }
    return 0;
}

ScenTask* PlanDelay::CreateBlockingTask(ScenMissionPlan* plan, const Point& position)
{
    return CreateDelayPositionTask(plan, position, kPlanTaskBlocking, CPodFloat(2.5));
}

ScenTask* PlanDelay::CreateReserveTask(ScenMissionPlan* plan, const Point& position)
{
    return CreateDelayPositionTask(plan, position, kPlanTaskReserve, CPodFloat(1.0));
}

// Creates a defend task at the position, running from just after now to the objective's end time.
// The plan task type marks it as block or reserve, which the allocation later reads to set its
// criteria. Returns null if the plan lacks a part or the task cannot be created.
ScenTask* PlanDelay::CreateDelayPositionTask(ScenMissionPlan* plan, const Point& position, int planTaskType,
                                             CPodFloat priority)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!mission || !objective || !scheduling)
        return nullptr;
    ScenTask* task = scheduling->CreateTask(subject, kTaskDefend, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    task->SetPlanTaskType(planTaskType);
    task->SetPriority(priority);
    task->SetLocation(position);
    const ZRDateTime end = objective->GetEndTime();
    // An objective that ends at once or has already ended pulls the start back to its end, so the
    // start never lies after the end.
    const ZRDateTime start = std::min(end, ScenarioNow() + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetHHourTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->EstimateTimings(mission, 2, task);
    task->CopySettingsFrom(*mission);
    // Set after the mission's settings are copied, so it holds whatever they brought along.
    task->SetAutoExtent(true);
    return task;
}

// Shares the main group out over the given tasks. The tasks must be added and the allocation set
// up before the requirements can be adjusted, and these must be complete before the run. If a part
// is missing it returns without a sign, and the caller notices by finding the blocks unmanned.
void PlanDelay::AllocateDelayForces(ScenMissionPlan* plan, const std::vector<ScenTask*>& tasks)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    CPodDatabase* database = subject ? subject->GetDatabase() : nullptr;
    if (!mission || !main || !main->HasRootForce() || !database)
        return;
    CPtr<ScenForcesToTasksAllocation> allocation =
        ScenForcesToTasksAllocation::Create(*database, main, subject->GetSide(), mission);
    allocation->AddTasksAfresh(tasks);
    allocation->Setup(nullptr);
    const ForceGroupValues* values = main->GetValues();
    const CPodFloat power = values ? values->combatPower : CPodFloat();
    const EstabForce* rootType = main->GetRootForce()->GetEstabForce();
    const bool rootHQ = rootType && rootType->GetCombatClass() == 3;
    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        if (!task)
            continue;
        requirement->ComputeEnemyProfile(kEnemyProfileRadius);
        // The doctrine's criteria go in first, so the settings for blocks and reserve below have
        // the last word.
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task))
            doctrine->SetAllocationCriteria(*requirement);
        if (task->GetPlanTaskType() == kPlanTaskBlocking) {
            requirement->SetCriterionFlag(1, 1);
            requirement->SetCriterionFlag(3, 0);
            // The root's combat class decides how criterion 20 is used: with class 3 it is set
            // with flag 0 for blocks and flag 1 for the reserve, otherwise that same entry is
            // removed.
            if (rootHQ)
                requirement->SetCriterionFlag(20, 0);
            else
                RemoveCriterion(*requirement, 20, 0);
        } else if (task->GetPlanTaskType() == kPlanTaskReserve) {
            if (rootHQ) {
                requirement->SetCriterionFlag(20, 1);
            } else {
                RemoveCriterion(*requirement, 20, 1);
                // Takes back the entry for criterion 1, which the doctrine may have set, so that
                // it stays with the blocks.
                RemoveCriterion(*requirement, 1, 1);
            }
        }
        requirement->SetCriterionFlag(4, 0);
        // Each task asks for its share of the group's power, but at least 1. A power of 200 and an
        // amount of 0.4 require 80; an amount of 0.001 would give 0.2 and is raised to 1.
        requirement->SetRequiredCombatPower(Max(CPodFloat(1.0), power * requirement->GetRequiredAmount()));
    }
    allocation->Run(true);
    // Forces the run could not place are assigned up to the mission's end time, before the
    // allocation is deleted.
    if (allocation->GetUnassignedCount() > 0)
        allocation->AssignLeftovers(mission->GetEndTime(), subject, mission);
    allocation->Delete();
}
