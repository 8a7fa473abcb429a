// The Assault doctrine: the force takes the position directly, with one task,
// fire called onto the enemy the mission targets, timed by the travel along
// its route weighed by its exposure.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// A chain of boss tasks that comes round again is not climbed for ever.
constexpr int kMaxBossPlans = 99;

} // namespace

// Three weights are fixed; the last two come from the line formation's frontage and depth per man
// for the task's men. Without a task or its values the count is 0 men, and without line effects
// the last two are a default CPodFloat.
void PlanAssault::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    weights[0] = CPodFloat(1.0);
    weights[1] = CPodFloat(0.25);
    weights[2] = CPodFloat(0.33);
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* line = scenario ? scenario->GetFormationEffects(kFormationLine) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    const int men = values ? values->personnel : 0;
    const bool open = task ? task->IsAutoExtent() : true;
    weights[3] = line ? line->ComputeFrontagePerMan(men, open) : CPodFloat();
    weights[4] = line ? line->ComputeDepthPerMan(men, open) : CPodFloat();
}

void PlanAssault::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t)
{
    weights.flag = 0;
    // For a baseValue of 0.9 and a scale of 1.0, r is 0.9 and the weights are 0.9, 0.9, 0.765,
    // default, 1.0, default, 1.0, since 1.15 x 0.9 passes the cap. The first and third have no
    // cap: an r of 1.2 gives 1.2 and 1.02.
    const CPodFloat r = weights.baseValue / scale;
    const CPodFloat one(1.0);
    const CPodFloat values[PlanValueWeights::kPairCount] = {
        r, std::min(one, r), CPodFloat(0.85) * r, CPodFloat(), std::min(one, CPodFloat(1.15) * r), CPodFloat(),
        std::min(one, CPodFloat(1.15) * r)};
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        weights.pairs[i].index = i;
        weights.pairs[i].weight = values[i];
    }
}

void PlanAssault::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    requirement.SetCriterionFlag(13, 1);
    requirement.SetCriterionFlag(1, 1);
    requirement.SetCriterionFlag(3, 0);
    requirement.SetCriterionFlag(4, 0);
    requirement.SetCriterionFlag(25, 1);
    requirement.SetCriterionFlag(24, 1);
}

// The order matters: a force already at the mission's location holds before any group is detached
// or route sought, and fire support is called only once a route is found or not needed, so a
// mission with no valid route returns without calling fire.
int PlanAssault::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    // 1.
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!subject || !mission)
        return kReasonNotFeasible;
    // When the mission itself is the plan's work task, it is taken out of that place both when no
    // route is found and at the end.
    const bool isWork = plan->GetWorkTask() == mission;
    const ZRPoint<int32_t> here = subject->GetLocation();
    const bool formationMove = plan->IsFormationMove(mission);
    // 2. Already there: it holds where it stands.
    if (here == mission->GetLocation())
        return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, {}, ZRDuration(0));
    // 3.
    DetachLowFuelGroups(plan);
    // 4. The mission's own route when it starts where the force stands.
    FPRouteOutput route;
    if (!formationMove) {
        if (mission->HasRoute())
            mission->GetRouteOutputFrom(route, false);
        // A route whose first point is not where the force stands would start the journey in the
        // wrong place, so it is dropped and a new one computed from here.
        if (!route.HasPoints() || route.GetPoints().front() != here) {
            route.Reset();
            ComputeTaskRoute(*mission, route, here);
        }
        if (!route.HasPoints()) {
            if (isWork)
                plan->SetWorkTask(nullptr);
            return kReasonNoValidRoute;
        }
    }
    // 5. Fire onto the enemy the mission targets, nearest first.
    ScenTaskTargetAnalysis cache = mission->GetTargetAnalysis(false);
    if (!cache.GetCells().empty()) {
        std::vector<GridLoc> cells = cache.GetCells();
        StableMergeSort(cells, CompareCellsByDistance{GridLoc(here)});
        cache.SetCells(cells);
        CallFireSupportOnTargets(plan, cache);
    }
    // 6 to 8.
    ScenTask* direct = CreateDirectTask(plan, kTaskBlank, kPlanTaskUnspecified);
    if (direct) {
        const int routeType = mission->GetRouteType();
        direct->SetRouteType(routeType == kRouteUnspecified ? kRouteShortest : routeType);
        if (!formationMove)
            direct->SetRoute(route);
    }
    // 9.
    if (isWork)
        plan->SetWorkTask(nullptr);
    return kReasonNotAbandoned;
}

// Starts DurationAt at depth 0 for the climb through boss tasks. Zero stands for no duration: a
// missing part, a force already there, no route or a cyclic chain of bosses.
ZRDuration PlanAssault::GetTaskDuration(bool& flag, ScenTask* task, int routeType, int, int,
                                        const ForceGroupValues* values, ScenTask* related)
{
    flag = false;
    bool cyclic = false;
    const ZRDuration duration = DurationAt(task, routeType, values, related, 0, cyclic);
    return cyclic ? ZRDuration(0) : duration;
}

ZRDuration PlanAssault::DurationAt(ScenTask* task, int routeType, const ForceGroupValues* values, ScenTask* related,
                                   int depth, bool& cyclic)
{
    // Two tasks that are each other's boss would recurse without end; at depth 99 cyclic is set
    // and zero is passed back up.
    if (depth >= kMaxBossPlans) {
        cyclic = true;
        return ZRDuration(0);
    }
    // 1, 2.
    ScenRealForce* force = task ? task->GetForce() : nullptr;
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!force || !plan || !scenario)
        return ZRDuration(0);
    ScenTask* boss = plan->GetBossTask();
    // The related task, when given, decides the formation move and the time window, while the
    // location, route and move rate still come from task.
    ScenTask* planning = related ? related : plan->GetMissionTask();
    if (!planning || force->GetLocation() == task->GetLocation())
        return ZRDuration(0);
    // 3.
    if (!values)
        values = task->GetForceGroupValues();
    if (!values)
        return ZRDuration(0);
    // 4. Moving in its superior's formation, it takes the superior's time.
    if (plan->IsFormationMove(planning) && boss && boss->GetMissionPlan()) {
        const ZRDuration d = DurationAt(boss, kRouteAvoidance, nullptr, nullptr, depth + 1, cyclic);
        // Checked before the duration: a zero from a cycle must not lead to a route search at each
        // level on the way back, as a plain zero from the boss does here.
        if (cyclic)
            return ZRDuration(0);
        if (d.GetMinutes() > 0)
            return d;
    }
    // 5. What is left of its route, else one through its waypoints.
    FPRouteOutput route;
    if (task->HasRoute())
        task->CopyRouteOutputBeyond(route, 0);
    // A task route that yields no points counts as none, and a new one is searched for.
    if (!task->HasRoute() || !route.HasPoints()) {
        route.Reset();
        RouteThroughWaypoints search;
        search.searchMode = ScenTask::GetRouteSearchMode(routeType);
        search.group = task->GetForceGroup();
        search.output = &route;
        search.start = task->GetRouteStart();
        search.waypoints.assign(task->GetWaypoints().begin(), task->GetWaypoints().end());
        search.coverFlag = ScenTask::UsesCover(routeType) ? 1 : 0;
        search.weight = task->GetRouteThreatWeight(routeType);
        search.factor = CPodFloat(1.0);
        if (!search.group || search.waypoints.empty() || !ComputeRouteThroughWaypoints(search) ||
            !route.HasPoints())
            return ZRDuration(0);
        // Asking for a duration can thus change the task: the route found is stored on it, for a
        // later call to take up instead of searching again.
        task->SetRoute(route);
    }
    // 6 to 9.
    const int speedKind = task->GetMoveRate();
    // This travel time only bounds the window the speed is taken over. Now 10:00, a start at
    // 11:00, 90 minutes of travel and an end at 12:00 give a window of 11:00 to 12:00; the result
    // is the route's weighted time at that speed.
    const ZRDuration travel = GetRouteTravelTime(*values, speedKind, route);
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime start = std::max(now, planning->GetStartAtTime());
    const ZRDateTime end = std::min(planning->GetEndTime(), start + travel);
    const CPodFloat speed =
        GetForceMoveSpeed(*values, CPodFloat(1.0), speedKind, task->GetFormationType(), start, end);
    return route.GetWeightedTravelTime(speed);
}

ZRDuration PlanAssault::SetTaskTimes(bool& flag, ScenTask* task, int, bool skipOrdersDelay, int ordersMode,
                                     const ZRDateTime& start, int routeType, int level, int planTaskType,
                                     const ForceGroupValues* values, ScenTask* related)
{
    flag = false;
    ZRDuration duration = GetTaskDuration(flag, task, routeType, level, planTaskType, values, related);
    // A zero duration stays zero, so the orders delay cannot make a failed estimate look like a
    // real one: 60 minutes with a delay of 45 give 105, but 0 gives 0.
    if (task && duration.GetMinutes() > 0 && !skipOrdersDelay)
        duration = duration + task->EstimateLeadTime(start, ordersMode, ZRDateTime(), nullptr);
    return duration;
}
