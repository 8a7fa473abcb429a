// The screening tasks of a Secure plan: their priorities against the
// objective's, the division of the force between objective and screens, and
// how far out along the enemy's approach each screen stands.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PlanSecureScreens.h"
#include "ai/plans/PlanTimeFactors.h"
#include "ai/plans/RouteSetup.h"
#include "ai/plans/RouteWaypoints.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// The enemy's assumed speed on its approach, metres an hour by movement class.
constexpr int32_t kEnemySpeeds[6] = {3000, 2000, 10000, 3000, 10000, 10000};

// Both limits apply to the screens' priorities; the mission's own priority is held only to the
// upper one.
const CPodFloat kLowestPriority(0.25);
const CPodFloat kHighestPriority(5.0);

// Clamp changes its middle argument in place, so value is taken by copy and handed back.
CPodFloat SecureTasksClamped(CPodFloat low, CPodFloat value, CPodFloat high)
{
    Clamp(low, value, high);
    return value;
}

// Depots and static defences keep their places whatever the screens do.
bool SecureTasksIsCounted(const ScenTask& task)
{
    return task.GetPlanTaskType() != kPlanTaskDepot && task.GetPlanTaskType() != kPlanTaskStaticDefend;
}

// Entries that resolve to nothing are dropped, so callers may dereference each pointer. The
// callers walk this copy, not the plan's own list.
std::vector<ScenTask*> ListedTasks(const ScenMissionPlan& plan)
{
    std::vector<ScenTask*> tasks;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetObsoleteTasks())
        if (entry.Get())
            tasks.push_back(entry.Get());
    return tasks;
}

// Half the frontage of the objective task, or of the mission task when the plan has no objective
// task, but at least one cell radius. A frontage of 3000 gives 1500 if the cell radius is smaller.
int32_t TasksObjectiveReach(const ScenMissionPlan& plan)
{
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!objective)
        objective = plan.GetMissionTask();
    return std::max<int32_t>(GridLoc::GetCellRadius(), objective ? objective->GetFrontage() / 2 : 0);
}

// The point moved to ground of the class from which the objective can be
// reached; false when there is none.
bool SecureTasksMoveToReachable(Point& point, int32_t movementClass, const Point& objective)
{
    return FindNearestReachableLocation(point, movementClass, objective, 0, Point::Null(), 0, Point::Null(), false,
                                        nullptr, 0);
}

} // namespace

// Rates each counted task by its distance from the objective relative to the mean of them all:
// nearer than the mean raises its priority, farther lowers it. The factor multiplies the priority
// a task already has, so a second call would compound the first.
void PlanSecure::SetScreenPriorities(ScenMissionPlan* plan, CPodFloat share)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    // A share of 0.3 gives priority 3; from 0.5 upwards the cap of 5 holds.
    mission->SetPriority(Min(kHighestPriority, share * CPodFloat(10)));
    const Point objective = mission->GetLocation();
    const std::vector<ScenTask*> tasks = ListedTasks(*plan);
    int64_t sum = 0;
    int n = 0;
    for (const ScenTask* task : tasks)
        if (SecureTasksIsCounted(*task)) {
            sum += task->GetLocation().DistanceTo(objective);
            ++n;
        }
    // Leaving here avoids dividing by zero, and also leaves the depots and static defences with
    // the priority they had.
    if (n == 0)
        return;
    const int32_t mean = int32_t(sum / n);
    for (ScenTask* task : tasks) {
        if (!SecureTasksIsCounted(*task)) {
            task->SetPriority(kLowestPriority);
            continue;
        }
        const int32_t d = task->GetLocation().DistanceTo(objective);
        // With a mean of 4000 m, a task at 2000 m gets factor 2 and one at 16000 m gets 0.33
        // instead of 0.25. A task on the objective itself takes the full 3 without a division.
        const CPodFloat f =
            d < 1 ? CPodFloat(3) : SecureTasksClamped(CPodFloat(0.33), CPodFloat(mean) / CPodFloat(d), CPodFloat(3));
        task->SetPriority(SecureTasksClamped(kLowestPriority, task->GetPriority() * f, kHighestPriority));
    }
}

// Splits the core force group between the mission task and the counted tasks. Each requirement is
// given its enemy, its doctrine's criteria and a required combat power before the run; afterwards
// the core is brought into line with what the screens received.
void PlanSecure::AllocateScreens(ScenMissionPlan* plan, const SecureGroupList& groups,
                                 const IntelStrengthProfile& objectiveEnemy)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    CPodDatabase* database = unit ? unit->GetDatabase() : nullptr;
    if (!unit || !mission || !core || !database)
        return;
    std::vector<ScenTask*> screens;
    for (ScenTask* task : ListedTasks(*plan))
        if (SecureTasksIsCounted(*task))
            screens.push_back(task);

    // The allocation is a database object that lives for this call only. No path between here and
    // the Delete at the end leaves the function, and a new early return would have to delete it
    // too.
    CPtr<ScenForcesToTasksAllocation> allocation(new ScenForcesToTasksAllocation());
    database->Add(allocation.Get());
    allocation->SetSide(unit->GetSide());
    allocation->SetOwnTask(mission);
    // Emptied before the run because this group is copied into the core below once a screen has a
    // force.
    if (ScenForceGroup* own = mission->GetForceGroup())
        own->Clear();
    allocation->AddTask(mission);
    for (ScenTask* task : screens)
        allocation->AddTask(task);
    allocation->SetGroup(core);
    allocation->Setup(nullptr);

    const ForceGroupValues* values = core->GetValues();
    // Without values the power is zero, and each requirement then falls back to the minimum of 1.
    const CPodFloat power = values ? values->combatPower : CPodFloat();
    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        if (!task)
            continue;
        // A Delay task faces only the enemies of the group that names it, and an empty profile if
        // none does. Other tasks, counted ones included, are measured against the enemy at the
        // objective.
        if (task->GetType() == kTaskDelay) {
            IntelStrengthProfile profile;
            for (const SecureGroup* group : groups)
                if (group->task == task) {
                    profile = group->SumProfiles();
                    break;
                }
            requirement->SetEnemyProfile(profile);
        } else {
            requirement->SetEnemyProfile(objectiveEnemy);
        }
        // The doctrine goes first so that the flags set below have the last word over its
        // criteria, and so that the required amount is read after it has run.
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task))
            doctrine->SetAllocationCriteria(*requirement);
        if (task->GetType() == kTaskDelay) {
            requirement->SetCriterionFlag(1, 1);
            requirement->SetCriterionFlag(3, 0);
            requirement->SetCriterionFlag(20, 0);
        } else if (task->IsMissionTask()) {
            requirement->SetCriterionFlag(20, 1);
        }
        // A core power of 200 and a required amount of 0.25 ask for 50.
        requirement->SetRequiredCombatPower(Max(CPodFloat(1), power * requirement->GetRequiredAmount()));
    }
    allocation->Run(true);
    if (allocation->GetUnassignedCount() > 0)
        allocation->AssignLeftovers(mission->GetEndTime(), unit, mission);

    bool screened = false;
    // A screen that got no force changes nothing here. If none got one, the core stays as it was.
    for (ScenTask* task : screens)
        if (task->GetForce()) {
            if (ScenForceGroup* group = task->GetForceGroup())
                core->RemoveGroup(*group);
            screened = true;
        }
    if (screened)
        if (ScenForceGroup* own = mission->GetForceGroup())
            own->CopyTo(*core);
    allocation->Delete();
}

// Sets each Delay task that has a force on a point of the enemy's approach, then routes it through
// that point. Route index 0 is the enemy's end, so a lower index stands farther out. The starting
// point is pushed outwards only by the time the screen has to spare before the enemy arrives.
void PlanSecure::PositionScreens(ScenMissionPlan* plan)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!unit || !mission || !side || !table)
        return;
    const Point objective = mission->GetLocation();
    const int32_t reach = TasksObjectiveReach(*plan);
    // At least 1, because the number of steps is found by dividing by it.
    const int32_t step = std::max(1, table->GetMeanStepLength());

    for (ScenTask* task : ListedTasks(*plan)) {
        if (task->GetType() != kTaskDelay)
            continue;
        ScenForceGroup* group = task->GetForceGroup();
        const ScenRealForce* force = task->GetForce();
        const ForceGroupValues* values = task->GetForceGroupValues();
        if (!group || !force || !values)
            continue;
        // Read before anything else changes the task, since each way of finishing a task below
        // sets its location to the objective. It serves as the outer limit and as the fallback
        // point.
        const Point location = task->GetLocation();
        const int32_t movementClass = values->GetMovementClass();
        FPRouteOutput route;
        task->GetRouteOutputFrom(route, true);
        const int count = route.GetPointCount();
        if (count == 0) {
            task->SetLocation(objective);
            continue;
        }
        const auto& points = route.GetPoints();
        // Held to 0..5 to stay inside the speed table; a class with 3000 metres an hour becomes 3
        // km/h.
        const int routeClass = std::clamp<int>(route.GetMainMovementClass(), 0, 5);
        const CPodFloat enemySpeed = CPodFloat(kEnemySpeeds[routeClass]) / CPodFloat(1000);
        const CPodFloat ownSpeed = GetForceMoveSpeed(*values, CPodFloat(1), 1, 1, ZRDateTime(0), ZRDateTime(0));
        const int32_t radius = GetDefaultFormationRadius(*values);
        const ZRDuration preparation = EstimateReactionTime(*unit, *values, CPodFloat(1)) * CPodFloat(3);

        const int taskIndex = route.FindNearestPointIndex(location);
        const std::vector<Point> waypoints(points.begin(), points.end());
        const int controlIndex = FindLastControlledWaypoint(*side, waypoints, reach);
        const int forceIndex = route.FindNearestPointIndex(force->GetLocation());
        // The larger index is the one nearer the objective, so the screen starts behind both its
        // force's place on the route and the last controlled waypoint. With the force at 12 and
        // control at 9, j is 12.
        const int j = std::clamp(std::max(forceIndex, controlIndex), 0, count - 1);
        // At the enemy's end no stretch of approach is left to time, so the route is taken
        // unchanged.
        if (j == 0) {
            task->SetRoute(route);
            task->SetLocation(objective);
            continue;
        }

        Point p = points[size_t(j)];
        if (!SecureTasksMoveToReachable(p, movementClass, objective))
            p = objective;
        const ZRDuration ownTime = GetDistanceTravelTime(*values, 1, force->GetLocation().DistanceTo(p));
        FPRouteOutput approach;
        // Only the stretch from the enemy's end to point j is timed, as that is what the enemy
        // must cover before it meets the screen.
        ReevaluateRoutePart(route, approach, 0, j, route.GetMainMovementClass());
        const ZRDuration enemyTime = approach.GetTravelTime(enemySpeed);
        // A screen that cannot move gains no ground by its speed.
        if (enemyTime > ownTime + preparation && ownSpeed > CPodFloat()) {
            const ZRDuration slack = enemyTime - (ownTime + preparation);
            const CPodFloat ratio = Min(ownSpeed / enemySpeed, CPodFloat(1.5));
            // Minutes to cover the formation radius at own speed; the raw value holds 4096 for 1
            // km/h. A radius of 500 m at 5 km/h takes 6 minutes. The check for a speed above zero
            // keeps this division valid.
            const ZRDuration deployment(
                uint32_t(std::max<int64_t>(0, int64_t(60) * radius * 4096 / (int64_t(ownSpeed.GetRaw()) * 1000))));
            // The part of the slack used grows with the speed ratio: at 0.2 it is 0.4 of the
            // slack, and from 0.375 upwards the limit of 0.75 holds.
            ZRDuration gain = std::min(slack * (CPodFloat(2) * ratio), slack * CPodFloat(0.75));
            if (gain > deployment) {
                gain -= deployment;
                // The same scale backwards, in 64 bits until the shift: 30 minutes at 5 km/h give
                // 2500 m.
                const int32_t metres =
                    int32_t(int64_t(gain.GetMinutes()) * ownSpeed.GetRaw() * 1000 / 60 >> 12);
                if (metres > 0) {
                    // Rounded to the nearest whole step, but at least one: with steps of 1000 m,
                    // 2400 m gives 2 and 300 m gives 1.
                    const int n = std::max(1, (step / 2 + metres) / step);
                    // The task's own point limits the advance. With j 12, n 3 and the task at 10,
                    // the index is 10 and not 9.
                    const int index = std::max(taskIndex, j - n);
                    Point moved = points[size_t(std::clamp(index, 0, count - 1))];
                    if (SecureTasksMoveToReachable(moved, movementClass, objective))
                        p = moved;
                }
            }
        }
        Point blocking = p;
        // A point within reach of the objective would screen nothing ahead of it, so the task's
        // earlier location is used. This also catches the case where no reachable ground was found
        // and p became the objective.
        if (p == objective || !p.IsFartherThan(objective, reach)) {
            blocking = location;
            task->SetMoveRate(0);
        }
        // Rerouting keeps no state, whatever doctrine the unit type uses for Delay.
        FPRouteOutput rerouted;
        // The blocking point is passed on through this route, not through the task's location,
        // which becomes the objective.
        PlanDelay::RerouteFromPoint(*group, route, rerouted, blocking);
        task->SetRoute(rerouted);
        task->SetLocation(objective);
    }
}
