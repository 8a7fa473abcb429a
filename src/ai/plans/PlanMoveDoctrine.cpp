// The Move doctrine: a headquarters' Move order turned into phase tasks for
// the groups below it, waypoint by waypoint.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/plans/PlanMoveCrossings.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr int kMoveReviewProcedure = 5;
constexpr int32_t kDefaultAreaRadius = 500;
constexpr int kMoveCapabilityCriterion = 12;

// Dug-in units near the destination of a unit holding ground stay where they are.
void KeepDugInDefenders(PlanDoctrine& doctrine, ScenMissionPlan* plan, ScenForceGroup& main,
                        ScenRealForce& subject, ScenTask& mission, const Point& destination)
{
    // A mission without an area radius falls back to 500, so the search for dug-in units never
    // runs with a zero radius.
    int32_t radius = mission.GetAreaRadius();
    if (radius == 0)
        radius = kDefaultAreaRadius;
    ScenForceGroup dug;
    GetDugInDefenders(main, dug, destination, radius);
    if (!dug.HasRootForce())
        return;
    // The subject must not end up in the defend task, since it is the one moving. As an ordinary
    // member it is simply removed, but as the root its children have to be regrouped first.
    if (dug.Contains(&subject)) {
        if (dug.GetRootForce() == &subject) {
            ScenForceGroup subjectAlone;
            subjectAlone.SetRootForce(&subject);
            ScenForceGroup rest;
            // The first child's subtree becomes the new group and the later ones are added to it.
            // With children A, B and C under the subject, A is copied into rest, then B and C join
            // it.
            for (const ScenForceNode* child : dug.GetChildren())
                if (child && child->HasForce()) {
                    ScenForceGroup part;
                    dug.CopySubTreeTo(child->GetObject(), part);
                    if (rest.HasRootForce())
                        rest.AddGroup(part);
                    else
                        part.CopyTo(rest);
                }
            // The subject was the only dug-in unit, so nobody is left to hold the ground.
            if (!rest.HasRootForce())
                return;
            rest.CopyTo(dug);
        } else {
            dug.RemoveForce(&subject);
        }
    }
    doctrine.CreateIndependentDefendTask(plan, &dug, kFormationInSitu);
}

} // namespace

// Turns the mission into phase tasks and returns a result code, where 0 means the planning here is
// done. The early exits come first (no plan data, unreachable, already there, halt, attack). After
// them either the formation branch or the waypoint loop creates the tasks, which are then fitted
// to the mission's time.
int PlanMove::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    // This check comes before finish is defined because finish dereferences the plan.
    if (!subject || !mission || !objective || !main)
        return 17;
    const ZRDateTime now = ScenarioNow();
    const bool working = plan->GetWorkTask() == mission;
    // The work task is cleared only if it was the mission itself on entry; another work task is
    // left alone.
    auto finish = [&](int result) {
        if (working)
            plan->SetWorkTask(nullptr);
        return result;
    };
    const Point destination = mission->GetLocation();
    ScenForceGroup* missionGroup = mission->GetForceGroup();
    const ForceGroupValues* values = mission->GetForceGroupValues();

    // A nonzero reachability result stops planning with 5, unless the group must rebuild a bridge
    // to get there.
    if (missionGroup && missionGroup->HasRootForce() && missionGroup->GetReachability(destination) != 0 &&
        !MustRebuildBridge(*missionGroup, destination))
        return finish(5);

    const bool formationMove = plan->IsFormationMove(mission);
    Point point;
    bool hHourPending = false;
    // An attack objective found here rules out both the attack from the move and the dug-in
    // defenders further down. An exit objective rules out the firebases and the dug-in defenders.
    const bool attackAbove = subject->FindAttackObjective(point, hHourPending, plan, mission, false, false);
    int32_t exitRadius = 0;
    const bool exitAbove = subject->FindExitObjective(point, exitRadius, plan, mission);

    // With no distance to cover, the move becomes a hold task. It is in situ when a move route is
    // found for the subject, otherwise its formation stays unspecified.
    if (subject->GetLocation() == destination) {
        ScenRoute superiorRoute(nullptr);
        const int formation =
            subject->FindMoveRoute(superiorRoute, mission, plan, nullptr, mission->GetFormationType())
                ? kFormationInSitu
                : kFormationUnspecified;
        return PlanHoldTask(plan, mode, flag, value, formation, nullptr, {}, ZRDuration(0));
    }

    const SOPLastActionedTimes* procedures = subject->GetSOPTimes();
    if (procedures && procedures->IsDue(kMoveReviewProcedure, now, true) && IsMoveReviewWanted(*mission)) {
        int reason = 0;
        if (TaskDoctrine::PlanReorgHalt(*mission, reason) == 5)
            return 0;
    }

    FPRouteOutput route;
    if (!formationMove) {
        // A stored route is reused only if its first point is exactly where the subject stands.
        // Once the subject has left that point, the route is computed afresh.
        const bool startsHere = mission->HasRoute() && !mission->GetRoutePoints().empty() &&
                                mission->GetRoutePoints().front() == subject->GetLocation();
        if (startsHere)
            mission->GetRouteOutputFrom(route, true);
        else
            ComputeMoveRoute(plan, route, nullptr, nullptr);
        // Without points there is nothing to follow: route status 1 is reported as 23, any other
        // as 5.
        if (!route.HasPoints())
            return finish(route.GetStatus() == 1 ? 23 : 5);
        // A nonzero answer means the attack has replaced the move, so no move tasks are made. On a
        // zero answer with reason 16, the mission takes on the objective's route type and the move
        // goes on.
        if (values && values->canAssault && !attackAbove) {
            int reason = 0;
            if (TaskDoctrine::TryAttackFromMove(plan, mode, flag, value, *mission, reason, route, false, false) != 0)
                return finish(0);
            if (reason == 16)
                TaskDoctrine::ChangeRouteType(plan, *mission, CPodFloat(1.0), objective->GetRouteType());
        }
    }

    const bool hqBombards = subject->CanBombard();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // A missing core group counts as a single force, which also rules out firebases below.
    const bool coreSingle = !core || core->IsSingleForce();
    const bool objectiveIsReserve = objective->GetPlanTaskType() == kPlanTaskReserve;
    DetachLowFuelGroups(plan);
    if (!hqBombards && !coreSingle && values && values->canBombard && !objectiveIsReserve && !exitAbove &&
        mission->GetBasing())
        PlanFirebases(plan, main, nullptr, nullptr);

    // A formation move is planned as a whole, so it skips the split by waypoint. The route is
    // still empty here, and the mission gets one only if it holds points afterwards.
    if (formationMove) {
        PlanFormationMove(plan, route);
        if (const int result = FitPlanToMissionTime(plan))
            return finish(result);
        if (route.HasPoints())
            mission->SetRoute(route);
        return finish(0);
    }

    if ((subject->IsOnMissionOfType(kTaskDefend, plan, mission) ||
         subject->IsOnMissionOfType(kTaskSecure, plan, mission)) &&
        !attackAbove && !exitAbove)
        KeepDugInDefenders(*this, plan, *main, *subject, *mission, destination);

    std::vector<CPodPtr<ScenRealForce>> engineers;
    GetBridgingEngUnits(*main, engineers);
    const ForceGroupValues* mainValues = main->GetValues();
    // The mission's own group values take precedence; the main group's stand in when the mission
    // has none.
    const int32_t range =
        GetReasonableRange(values ? *values : *mainValues, mission->IsAutoExtent(), mission->GetFormationType());
    std::vector<Point> waypoints;
    mission->CopyWaypointsTo(waypoints);
    for (int i = 0; i < int(waypoints.size()); ++i) {
        const Point waypoint = waypoints[size_t(i)];
        // The three lists start empty for each waypoint, because reachability is judged anew from
        // one waypoint to the next.
        ForceGroupVector reachable, bridgeReachable, unreachable;
        SplitForceByReachabilityAndReasonableRange(*main, waypoint, range, engineers, reachable, bridgeReachable,
                                                   unreachable, plan);
        // Engineers go first to groups that need a crossing. Those left over are then spread over
        // all three lists, which may add new groups, so the lists are final only after this step.
        if (!engineers.empty()) {
            std::vector<CPodPtr<ScenRealForce>> leftOver;
            AssignBridgingEngineers(engineers, leftOver, bridgeReachable, plan);
            if (!leftOver.empty())
                DistributeBridgingEngineers(leftOver, reachable, bridgeReachable, unreachable, waypoint, plan);
        }
        // The lookup has to follow the engineers' distribution and precede the planning, which
        // treats the headquarters' group differently from the others.
        ScenForceGroup* headquarters = FindGroupOfForce(reachable, bridgeReachable, unreachable, subject);
        if (!reachable.empty())
            PlanReachableGroups(reachable, headquarters, plan, waypoint, route, i, formationMove);
        // A crossing that can't be planned ends the whole plan with its result, and later
        // waypoints get no tasks.
        if (!bridgeReachable.empty())
            if (const int result = PlanCrossingGroups(bridgeReachable, headquarters, plan, waypoint))
                return finish(result);
        if (!unreachable.empty())
            PlanUnreachableGroups(unreachable, plan);
    }
    ReleaseIsolatedUnreachableDefends(plan);
    // A failed fit returns before the route is stored, so the mission doesn't receive a route from
    // a plan that didn't fit.
    if (const int result = FitPlanToMissionTime(plan))
        return finish(result);
    if (route.HasPoints())
        mission->SetRoute(route);
    return finish(0);
}

void PlanMove::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    // An existing criterion is switched on in place, so the requirement doesn't gain a second one
    // of the same type.
    if (AllocationCriterion* criterion = requirement.FindCriterion(kMoveCapabilityCriterion)) {
        criterion->flag = 1;
        return;
    }
    AllocationCriterion added;
    added.type = kMoveCapabilityCriterion;
    added.flag = 1;
    requirement.AddCriterion(added);
}
