/*
 * Pushes back the end of a task that has reached its last minute. ExtendTaskEnd offers the task to
 * five extenders, each of which filters for its own kind, checks EndsInOneMinute and works out a
 * need in time. Four of them raise that need to a floor through GetExtensionRequest, while the
 * independent defend asks for the exact gap. All end in ExtendBy, the one place where the end is
 * moved, the mission re-timed and result written.
 */
#include "ai/scheduling/ScenTaskEndExtensions.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

const ZRDuration kTaskEndExtensionsNone(0);
// Move schedule status written by the move's reassessment.
constexpr int kBehindSchedule = 2;
// A Light Road Bridge: the crossing kind a bridge task works towards.
constexpr int kLightRoadBridge = 2;
constexpr int kAssaultMovementMode = 2;
constexpr int kMoveMovementMode = 1;

// How long the rest of the task's route takes: the route re-evaluated from its
// first to its last point, or rebuilt when that fails. The speed is kept for
// the assault limit.
ZRDuration GetRemainingRouteTime(ScenTask& task, bool assault, CPodFloat& speed)
{
    const ZRDateTime now = scheduling::GameNow();
    FPRouteOutput route;
    bool evaluated = false;
    if (task.HasRoute()) {
        task.GetRouteOutputFrom(route, true);
        ScenForceGroup* group = task.GetForceGroup();
        if (route.HasPoints() && group) {
            // The last 5 is the movement class, which only the override reads.
            RouteCalculation calculation;
            PrepareRouteCalculation(calculation, *group, route.GetPoints().front(), route.GetPoints().back(),
                                    assault, CPodFloat(1), CPodFloat(1), 0, 0, nullptr, nullptr, false, 5);
            evaluated = route.Evaluate(calculation);
        } else if (!route.HasPoints()) {
            route.Reset();
        }
    }
    // The fallback recomputes the route on the task itself, so the task's stored route changes
    // too, and the local copy has to be fetched again.
    if (!evaluated) {
        task.ClearRoute();
        task.ComputeRoute();
        route = FPRouteOutput();
        task.GetRouteOutputFrom(route, true);
    }
    const ForceGroupValues* values = task.GetForceGroupValues();
    // A need of zero still becomes a request: the floor turns it into 15 minutes with the short
    // floor and 30 without.
    if (!values) {
        speed = CPodFloat();
        return kTaskEndExtensionsNone;
    }
    // This first travel time only sets the window over which the speed is taken. With now 10:00, a
    // start-at time of 10:05 and 40 minutes of travel, the window is 10:05 to 10:45, cut to 10:30
    // if the scenario ends then. The time returned is worked out again from that speed.
    const ZRDuration travel = GetRouteTravelTime(*values, 1, route);
    const ZRDateTime from = std::max(now, task.GetStartAtTime());
    const ZRDateTime to = std::min(scheduling::ScenarioEnd(), from + travel);
    speed = GetForceMoveSpeed(*values, CPodFloat(1), 1, assault ? kAssaultMovementMode : kMoveMovementMode, from, to);
    return route.GetWeightedTravelTime(speed);
}

// The estimator's share of the request moves the end, the mission is
// re-timed and the unit re-plans.
bool ExtendBy(ScenRealForce* unit, ScenTask* task, const ZRDuration& request, int& result, bool reserveFormation)
{
    ScenPlanSlippage* slippage = unit->GetPlanSlippage();
    if (!slippage)
        return false;
    SlippageRecords records;
    const ZRDuration delay = slippage->SlipTask(task, request, records);
    if (delay == kTaskEndExtensionsNone)
        return false;
    // The end moves by what the estimator granted, not by what was asked: a request of 60 granted
    // as 45 takes an end of 12:00 to 12:45. The estimate that follows runs on the moved end.
    task->SetEndTime(task->GetEndTime() + delay);
    slippage->EstimateTimes(records, unit);
    ScenMissionPlan* plan = task->GetMissionPlan();
    // Without a boss task the moved end stays, and nothing more is done.
    if (!plan || !plan->GetBossTask())
        return false;
    slippage->ApplyEstimatedTimes(plan, records);
    task->RaiseChangeKind(1);
    task->SetVersionStamp(scheduling::GameNow(), true);
    // Only the assault passes true here; its Reserve is then set to the in-situ formation before
    // the re-plan.
    if (reserveFormation)
        if (ScenTask* reserve = plan->FindPlanTask(kPlanTaskReserve, false))
            reserve->SetFormationType(kFormationInSitu);
    ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
    const int code = scheduling ? scheduling->Replan(1, 0, false) : 0;
    // The only write to result, so each earlier return leaves the caller's value alone. A unit
    // without plan scheduling counts as code 0.
    result = code;
    return code == 0;
}

bool ExtendAlongRoute(ScenRealForce* unit, ScenTask* task, int& result, bool shortFloor)
{
    if (task->IsAchieved() || !EndsInOneMinute(*task))
        return false;
    ScenTaskAnalysis& analysis = task->GetAnalysis();
    // A move marked as behind schedule has its reassessment hastened, whether or not the extension
    // below then succeeds.
    if (analysis.GetScheduleStatus() == kBehindSchedule && !analysis.GetRecentFlag())
        TaskDoctrine::HastenReassessment(unit, CPodFloat(0.01));
    CPodFloat speed;
    const ZRDuration t = GetRemainingRouteTime(*task, false, speed);
    return ExtendBy(unit, task, GetExtensionRequest(t, shortFloor), result, false);
}

// Goes by the plan task type alone and splits the moves between ExtendMoveTask and
// ExtendInterimMoveTask, so that no task is taken by both.
bool IsInterimMove(const ScenTask& task)
{
    return task.GetPlanTaskType() == kPlanTaskInterimMove || task.GetPlanTaskType() == kPlanTaskInitialInterimMove;
}

} // namespace

// An exact match, not a range: with an end of 14:00 it holds only while the clock reads 13:59. A
// granted extension moves the end, so the next chance comes a minute before the new one.
bool EndsInOneMinute(const ScenTask& task)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scheduling::GameNow();
    return scenario && now == task.GetEndTime() - ZRDuration(1) && now > task.GetStartTime() &&
           now < scenario->GetEndTime();
}

// A need of 10 asks for 15 with the short floor and 30 without; 20 asks for 30, 45 for 60, and 90
// stays 90. The limits are strict, so a need of exactly 30 already asks for 60.
ZRDuration GetExtensionRequest(const ZRDuration& need, bool shortFloor)
{
    ZRDuration floor(60);
    if (shortFloor && need < ZRDuration(15))
        floor = ZRDuration(15);
    else if (need < ZRDuration(30))
        floor = ZRDuration(30);
    return std::max(floor, need);
}

bool ExtendMoveTask(ScenRealForce* unit, ScenTask* task, int& result)
{
    if (!unit || !task || task->GetType() != kTaskMove || IsInterimMove(*task))
        return false;
    return ExtendAlongRoute(unit, task, result, false);
}

// Differs from the plain move in its filter and in the short floor, which lets a need under 15
// minutes ask for just 15.
bool ExtendInterimMoveTask(ScenRealForce* unit, ScenTask* task, int& result)
{
    if (!unit || !task || !IsInterimMove(*task))
        return false;
    return ExtendAlongRoute(unit, task, result, true);
}

bool ExtendBridgeTask(ScenRealForce* unit, ScenTask* task, int& result)
{
    if (!unit || !task || task->GetType() != kTaskConstructBridge)
        return false;
    ScenMissionPlan* plan = task->GetMissionPlan();
    // A bridge task planned as such takes the crossing from its mission plan; any other bridge
    // task brings its own.
    ScenCrossingPoint* crossing = task->GetPlanTaskType() == kPlanTaskConstructBridge && plan
                                      ? plan->GetCrossingPoint()
                                      : task->GetCrossingPoint();
    if (!crossing)
        return false;
    // An achieved task goes on only while the crossing still has a bridging plan for this mission.
    if (!crossing->HasBridgingPlan(plan) && task->IsAchieved())
        return false;
    // Only a crossing of kind 0 or below is extended; once the kind is above 0 the task ends on
    // time.
    if (crossing->GetKind() > 0 || !EndsInOneMinute(*task))
        return false;
    if (crossing->GetUpgradeWork() == 0)
        TaskDoctrine::HastenReassessment(unit, CPodFloat(0.01));
    // Only the next step's work is counted: from a plain crossing that is the
    // ferry, short of the bridge.
    const ZRDuration d = crossing->GetUpgradeTimeRemaining(kLightRoadBridge);
    return ExtendBy(unit, task, GetExtensionRequest(d, true), result, false);
}

bool ExtendAssaultTask(ScenRealForce* unit, ScenTask* task, int& result)
{
    if (!unit || !task || task->GetType() != kTaskAssault)
        return false;
    ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || plan->IsFormationMove() || !EndsInOneMinute(*task))
        return false;
    const int type = mission->GetType();
    // The assault is extended only inside an attack, probe or assault mission, and not once it is
    // achieved.
    if (task->IsAchieved() || (type != kTaskAttack && type != kTaskProbe && type != kTaskAssault))
        return false;
    const ZRDuration elapsed = scheduling::GameNow() - task->GetStartTime();
    CPodFloat speed;
    const ZRDuration t = GetRemainingRouteTime(*task, true, speed);
    // The cap on the whole assault is the route time at the speed just found, scaled by a random
    // factor between 2 and 3, but at least 360 minutes. A route time of 100 gives 200 to 300, so
    // 360 holds; 200 gives 400 to 600. The factor is drawn anew on each call, so the cap can
    // differ between calls.
    ZRDuration d = task->GetRouteTravelTime(speed);
    d.Scale(CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(2), CPodFloat(3), 0));
    const ZRDuration limit = std::max(ZRDuration(360), d);
    // The recent flag lets an assault go on past the cap.
    if (elapsed >= limit && !task->GetAnalysis().GetRecentFlag())
        return false;
    // No enemy strength near the task's location and some friendly strength on it means no more
    // time is given. A unit without side intel skips this test.
    if (const ScenSideIntel* intel = unit->GetSideIntel()) {
        const GridLoc cell(task->GetLocation());
        if (intel->SumEnemyStrengthNear(cell) == 0 && intel->GetFriendlyStrengthAt(cell) != 0)
            return false;
    }
    return ExtendBy(unit, task, GetExtensionRequest(t, true), result, true);
}

// Keeps the defence going as long as the attack it belongs to. The path runs from the task's plan
// to its boss task, to that task's plan, which must be current, and to its mission, a current
// attack or probe. A defence ending at 15:00 under an attack ending at 15:20 asks for 20 minutes,
// with no floor.
bool ExtendIndependentDefendTask(ScenRealForce* unit, ScenTask* task, int& result)
{
    if (!unit || !task || task->GetPlanTaskType() != kPlanTaskIndependentDefend || !EndsInOneMinute(*task))
        return false;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    const ScenMissionPlan* bossPlan = boss ? boss->GetMissionPlan() : nullptr;
    if (!bossPlan || bossPlan->GetStatus() != ScenMissionPlan::kCurrent)
        return false;
    const ScenTask* mission = bossPlan->GetMissionTask();
    if (!mission || (mission->GetType() != kTaskAttack && mission->GetType() != kTaskProbe) ||
        mission->GetStatus() != kTaskCurrent)
        return false;
    if (mission->GetEndTime() <= task->GetEndTime())
        return false;
    return ExtendBy(unit, task, mission->GetEndTime() - task->GetEndTime(), result, false);
}

bool ExtendTaskEnd(ScenRealForce* unit, ScenTask* task, int& result)
{
    for (auto extend : {ExtendAssaultTask, ExtendBridgeTask, ExtendInterimMoveTask, ExtendMoveTask,
                        ExtendIndependentDefendTask}) {
        // result must come in as 0: a code left from an earlier call would end the loop after the
        // first extender and answer true.
        if (extend(unit, task, result) || result != 0)
            return true;
    }
    return false;
}
