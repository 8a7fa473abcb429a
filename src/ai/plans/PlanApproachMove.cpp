// The journey to where a task is carried out: a Move of the core forces made
// the plan's work task, timed between now, the objective's end and, for an
// advance to a forming-up point, the H hour less the time to reorganise.
#include "ai/plans/PlanDoctrine.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

// Fails with 17 when something it needs is missing, 4 when there is no time left and 5 when the
// journey has no duration; otherwise the result is ScheduleMission's. Once the move task exists,
// each failing exit deletes it first, so a new early return must do the same.
int PlanDoctrine::PlanApproachMove(ScenMissionPlan* plan, int mode, int flag, int value, bool keepRoute)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!objective || !mission || !scheduling || !scenario)
        return 17;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime soon = now + ZRDuration(1);

    ScenTask* move = scheduling->CreateTask(unit, kTaskMove, plan, kTaskClassTempMission);
    if (!move)
        return 17;
    // The core forces are copied in before the group's values are read below, since those values
    // later give the time to reorganise.
    if (ScenForceGroup* core = plan->GetCoreForceGroup())
        core->CopyTo(*move->GetForceGroup());
    const ForceGroupValues* values = move->GetForceGroupValues(true);
    std::vector<ZRPoint<int32_t>> waypoints;
    mission->CopyWaypointsTo(waypoints);
    move->SetWaypoints(waypoints);
    if (keepRoute) {
        const FPRouteOutput& route = mission->GetRouteOutput(true);
        if (route.HasPoints())
            move->SetRoute(route);
    }
    // Comes before the aggression, priority, formation and route type set below, which the copied
    // settings could otherwise overwrite.
    move->CopySettingsFrom(*objective);
    // A withdrawal approaches like the most timid commander.
    if (objective->GetType() == kTaskWithdraw)
        move->SetAggression(AggressionBands.GetBandFraction(4));
    move->SetPriority(objective->GetPriority());
    scheduling->SetTaskFormation(plan, move);
    // Decides the timing further down: with this set, an H hour still pending limits the journey;
    // without it, the journey may be fitted to daylight.
    const bool toFup = (objective->GetType() == kTaskAttack || objective->GetType() == kTaskProbe) &&
                       mission->GetPlanTaskType() == kPlanTaskAdvanceToFUP && !objective->IsAchieved();
    if (toFup) {
        move->SetFormationType(1);
        move->SetPlanTaskType(kPlanTaskAdvanceToFUP);
    }
    move->SetRouteType(objective->GetRouteType());

    ZRDateTime end = objective->GetEndTime();
    const bool hPending = objective->IsHHourPendingWithinTask();
    const EstabForce* type = unit->GetEstabForce();
    PlanDoctrine* moveDoctrine = GetForUnitTaskType(kTaskMove, type);
    PlanDoctrine* reorgDoctrine = GetForUnitTaskType(kTaskReorg, type);
    const bool max = move->GetMoveRate() == kMoveRateMax;
    ZRDateTime start = std::min(end, soon);
    move->SetStartTimeClamped(start);

    ZRDateTime startAt = mission->GetStartAtTime();
    int durationMode = 2;
    // A mission start still ahead, say 12:00 when it is 10:00, is kept as it is. One that is due
    // is replaced: with the move starting at 10:01 and a lead time of 45 minutes, startAt becomes
    // 10:46, or the scenario's end if that is earlier.
    if (startAt == move->GetStartTime() || startAt <= soon) {
        if (max)
            durationMode = 1;
        const ZRDuration delay =
            move->EstimateLeadTime(objective->GetStartAtTime(), max ? 3 : 2, ZRDateTime(0), move);
        startAt = std::min(move->GetStartTime() + delay, scenario->GetEndTime());
    }
    // The cap above turns a start past the scenario's end into one exactly at it, so equality has
    // to fail too.
    if (startAt >= scenario->GetEndTime()) {
        move->Delete();
        return 4;
    }
    bool unused = false;
    ZRDuration moveTime = moveDoctrine ? moveDoctrine->GetTaskDuration(unused, move, move->GetRouteType(),
                                                                       durationMode, 16, nullptr, move)
                                       : ZRDuration(0);
    if (moveTime.GetMinutes() <= 0) {
        move->Delete();
        return 5;
    }
    // With the H hour at 12:00 and startAt at 10:00 the slack is 121 minutes, the H hour's own
    // minute included. A move of 60 and a reorganisation of 30 fit, so the move ends at 11:00. A
    // move of 100 does not: the rate goes to the maximum, and if reorganising then takes 20, the
    // move's end is set to 11:40.
    if (toFup && hPending) {
        auto reorganisation = [&](bool maxRate) {
            return reorgDoctrine ? reorgDoctrine->GetTaskDuration(unused, mission, 2, maxRate ? 0 : 1, 2, values,
                                                                  nullptr)
                                 : ZRDuration(0);
        };
        ZRDuration reorg = reorganisation(max);
        end = mission->GetHHourTime();
        const ZRDuration slack = end + ZRDuration(1) >= startAt ? (end + ZRDuration(1)) - startAt : ZRDuration(0);
        if (slack >= moveTime + reorg) {
            end = startAt + moveTime;
            start = std::min(end, soon);
        } else {
            if (!max) {
                move->SetMoveRate(kMoveRateMax);
                reorg = reorganisation(true);
            }
            // Strictly more, because of the added minute: a slack of 31 against 30 to reorganise
            // leaves an end equal to startAt, while a slack of 30 would put the end one minute
            // before it.
            if (!(slack > reorg)) {
                move->Delete();
                return 4;
            }
            end = mission->GetHHourTime() - reorg;
            start = std::min(end, soon);
            moveTime = (end + ZRDuration(1)) - startAt;
        }
    } else if (!toFup && move->GetMoveRate() != kMoveRateMax && moveDoctrine) {
        // A move already at the maximum rate skips this, and so does an advance to a forming-up
        // point with no H hour pending, which keeps the objective's end.
        moveDoctrine->ScheduleInDaylight(moveTime, startAt, end, CPodFloat(0.4),
                                         objective->GetRestLevel(), move->GetForceGroup());
    }
    end = std::min(objective->GetEndTime(), end);
    start = std::min(end, start);
    move->SetStartTimeClamped(start);
    move->SetEndTimeClamped(end);
    move->SetHHourTimeClamped(start);
    move->SetStartAtTimeClamped(startAt);
    return scheduling->ScheduleMission(plan, mode, flag, value, move);
}

// Builds a withdrawal from the objective's waypoints, settings and route type and hands it to
// ScheduleMission. Missing parts or a failed creation give 17. EstimateTimings comes last, once
// the group, route type and times are set.
int PlanDoctrine::PlanExitMove(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!objective || !scheduling || !scenario)
        return 17;
    ScenTask* withdraw = scheduling->CreateTask(unit, kTaskWithdraw, plan, kTaskClassTempMission);
    if (!withdraw)
        return 17;
    if (ScenForceGroup* core = plan->GetCoreForceGroup())
        core->CopyTo(*withdraw->GetForceGroup());
    std::vector<ZRPoint<int32_t>> waypoints;
    objective->CopyWaypointsTo(waypoints);
    withdraw->SetWaypoints(waypoints);
    withdraw->CopySettingsFrom(*objective);
    withdraw->SetPriority(objective->GetPriority());
    withdraw->SetRouteType(objective->GetRouteType());
    scheduling->SetTaskFormation(plan, withdraw);
    const ZRDateTime end = objective->GetEndTime();
    const ZRDateTime start = std::min(end, scenario->GetCurrentTime() + ZRDuration(1));
    withdraw->SetStartTimeClamped(start);
    withdraw->SetEndTimeClamped(end);
    withdraw->SetHHourTimeClamped(start);
    withdraw->EstimateTimings(objective, 2, withdraw);
    return scheduling->ScheduleMission(plan, mode, flag, value, withdraw);
}
