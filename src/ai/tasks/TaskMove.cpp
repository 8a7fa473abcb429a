/*
 * Reassesses a task on the move: it weighs the time left against the time needed, then changes
 * formation, route, move rate or end time, or hands over to a threat assessment that may attack,
 * reroute or halt. Reassess is the driver. It leaves the schedule status in the task's analysis,
 * where ReassessUnderThreat reads it back, so AssessSchedule has to run first. In both, the first
 * measure that gives a nonzero code normally ends the pass. Procedure timers on the unit keep a
 * measure from being repeated before it is due, and random draws weighted by the commander's
 * traits decide some of the choices.
 */
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/PressureReassessment.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenSide.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

// The end is taken one step late so that the final minute still counts as usable. With the end 60
// minutes off, left is 61: a need of 61 is on time, 50 is ahead by 11 and 70 is late by 9. An end
// already past gives left 0, so a positive need is then late by its full length. The margin is
// never negative; the returned status tells which way it runs.
int TaskMove::CompareSchedule(const ZRDateTime& end, const ZRDuration& need, const ZRDateTime& now,
                              ZRDuration& left, ZRDuration& margin)
{
    left = MinutesUntil(now, end + ZRDuration(1));
    if (left == need) {
        margin = ZRDuration(0);
        return kOnTime;
    }
    if (left > need) {
        margin = left - need;
        return kAhead;
    }
    margin = need - left;
    return kLate;
}

int TaskMove::AssessSchedule(ScenTask& task, const ZRDateTime& now, ZRDuration& left, ZRDuration& margin)
{
    ScenTaskAnalysis& analysis = task.GetAnalysis();
    ZRDuration need(0);
    // Without a doctrine the need stays 0, and only the attack time added below can make the task
    // late.
    if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(task)) {
        bool flag = false;
        need = doctrine->GetTaskDuration(flag, &task, 2, 2, task.GetPlanTaskType(), task.GetForceGroupValues(),
                                         nullptr);
    }
    // Subordinates still fighting hold the move up, so what remains of their latest attack is
    // added to the need. A march of 90 minutes with 20 minutes of attack left needs 110.
    if (analysis.GetLatestAttackEnd() > now)
        need = need + (analysis.GetLatestAttackEnd() - now);
    const int status = CompareSchedule(task.GetEndTime(), need, now, left, margin);
    analysis.SetScheduleStatus(status);
    return status;
}

// The draw must not exceed determination times a factor that fatigue moves between 0.75 and 1.25.
// A unit without a commander counts as 0.5, which puts its threshold between 0.375 and 0.625.
bool TaskMove::DecideForceMarch(const ScenTask& task)
{
    const CPodFloat r = ZRRandom::Draw();
    const ForceGroupValues* values = task.GetForceGroupValues();
    const CPodFloat fatigue = values ? values->fatigue : CPodFloat();
    const CPodFloat q = CPodFloat::Interpolate(fatigue, CPodFloat(0.75), CPodFloat(1.25), 1);
    const ScenRealForce* force = task.GetForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0.5);
    return r <= determination * q;
}

namespace {

// The move's plan and the tasks around it that the reassessment reads.
struct MoveContext {
    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    PlanDoctrine* doctrine = nullptr;
    ZRDateTime now;
};

// The mission is never null, because MissionTaskOf falls back on the task itself; the code below
// relies on that and reads it unchecked. Unit, plan and doctrine can each be null and are tested
// where they are used.
MoveContext ContextOf(ScenTask& task)
{
    MoveContext c;
    c.unit = task.GetForce();
    c.plan = task.GetMissionPlan();
    c.mission = MissionTaskOf(task);
    c.doctrine = PlanDoctrine::GetForTask(task);
    c.now = Now();
    return c;
}

// Zero when no doctrine is found, which callers read as no time needed.
ZRDuration TaskDurationEstimate(const MoveContext& c, ScenTask& task, int routeType, int planTaskType)
{
    if (!c.doctrine)
        return ZRDuration(0);
    bool flag = false;
    return c.doctrine->GetTaskDuration(flag, &task, routeType, 2, planTaskType, task.GetForceGroupValues(), nullptr);
}

// The formation of a move changed on the march: laid out again and stamped.
void SetMarchFormation(ScenTask& task, const ScenRealForce& unit, int formation, int& pending,
                       const ZRDateTime& now)
{
    // Only the formation timer is stamped in here. The change stamp is merely raised in pending,
    // never lowered, and the caller has to stamp it before it returns.
    task.SetFormationType(formation);
    task.SetAutoExtent(true);
    task.SetScheduleFlag(true);
    MarkChanged(task, 6, now);
    Stamp(unit, kFormationProcedure, now);
    pending = std::max(pending, ChangeStampFor(task, 6));
    RecordActivity(unit, kActivityChangeFormation, now);
}

// The schedule put back by what the plans above can absorb of the delay;
// 2 when the task's times changed.
int PutScheduleBack(const MoveContext& c, ScenTask& task)
{
    if (!c.plan || c.plan->IsFormationMove())
        return 0;
    const ZRDuration need = TaskDurationEstimate(c, task, c.mission->GetRouteType(), kPlanTaskUnspecified);
    const ZRDateTime arrive = c.now + need;
    if (!(arrive > task.GetEndTime()))
        return 0;
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime scenarioEnd = scenario ? scenario->GetEndTime() : task.GetEndTime();
    // The delay asked for is the overrun, but no more than the room between the mission's end and
    // the scenario's. An arrival 50 minutes late with 30 minutes of room asks for 30; a mission
    // that already ends with the scenario asks for nothing.
    const ZRDuration slack =
        std::min(MinutesUntil(c.mission->GetEndTime(), scenarioEnd), MinutesUntil(task.GetEndTime(), arrive));
    if (slack.GetMinutes() == 0)
        return 0;
    ScenPlanSlippage* slippage = c.unit->GetPlanSlippage();
    if (!slippage)
        return 0;
    SlippageRecords records;
    const ZRDuration absorbed = slippage->SlipTask(&task, slack, records);
    if (absorbed.GetMinutes() == 0) {
        records.clear();
        return 0;
    }
    // The end moves by what was absorbed, which need not be the whole slack. This comes before the
    // estimates, so that they are made with the new end in place.
    task.SetEndTime(task.GetEndTime() + absorbed);
    slippage->EstimateTimes(records, c.unit);
    if (c.plan->GetBossTask()) {
        slippage->ApplyEstimatedTimes(c.plan, records);
        return kReassessTimesChanged;
    }
    return c.plan->IsSelfAssigned() ? kReassessTimesChanged : 0;
}

} // namespace

int TaskMove::Reassess(ScenTask& task) const
{
    const MoveContext c = ContextOf(task);
    if (!c.unit)
        return 0;
    ScenRealForce& unit = *c.unit;
    ScenTaskAnalysis& analysis = task.GetAnalysis();
    int pending = kMinorChangeStamp;
    bool stampAtEnd = false;
    // Captures by reference, so it stamps pending as it stands at the moment of return, including
    // raises made after this point, and stamps nothing unless a change has set stampAtEnd.
    const auto finish = [&](int code) {
        if (stampAtEnd)
            Stamp(unit, pending, c.now);
        return code;
    };

    // Already at the destination, so schedule and threat are not looked at. Only a road column
    // that passes the group test reconsiders its formation, and it resumes only if that did not
    // replace the task.
    if (unit.GetLocation() == task.GetLocation()) {
        int code = 0;
        if (analysis.GetGroupTest(0) && task.GetFormationType() == kFormationRoadColumn) {
            code = ReconsiderMoveFormation(task);
            if (code != kReassessTaskReplaced)
                code = ResumeIfHalted(task);
        }
        return code;
    }

    // A missing route is computed first because the exposure check below needs one. It counts as a
    // larger change: pending becomes 14, and the later calls to max cannot bring it back to 13.
    if (!task.HasRoute()) {
        task.ComputeRoute();
        MarkChanged(task, 5, c.now);
        Stamp(unit, kRouteProcedure, c.now);
        pending = kChangeStamp;
        stampAtEnd = true;
        RecordActivity(unit, kActivityBypassing, c.now);
    }

    const int rout = unit.GetRoutStatus();
    if (unit.IsLongRangeArtillery() && unit.GetReactionStatus() == 0 && rout != 2 && rout != 3 && task.HasRoute()) {
        FPRouteOutput route;
        task.GetRouteOutputFrom(route, false);
        if (route.HasPoints())
            if (const int code = CheckSupportRouteExposure(task, route))
                return code;
    }

    ZRDuration left, margin;
    // Needed before the branch below even though status is local, since ReassessUnderThreat takes
    // the status from the analysis.
    const int status = AssessSchedule(task, c.now, left, margin);

    const bool groupPressed = analysis.IsGroupFaltering();
    const bool unitPressed = analysis.IsUnitFaltering();
    const bool attacking = analysis.AreSubordinatesAttacking();
    const bool troubled = analysis.IsGroupUnderPressure();
    const bool unitTroubled = analysis.IsUnitUnderPressure();
    const bool moving = analysis.IsMoving();
    const CPodFloat ratio = analysis.GetForceRatio();

    // Only a unit that is moving and free of every one of these signs goes on to the march
    // adjustments. A halted one with no signs resumes at once above a ratio of 7; at exactly 7 it
    // goes through the loose thresholds, or the tight ones when late. Subordinates attacking do
    // not by themselves call for the tight thresholds.
    if (!moving || groupPressed || unitPressed || attacking || troubled || unitTroubled) {
        int code;
        if (!moving && !(groupPressed || unitPressed || attacking || troubled || unitTroubled) &&
            ratio > CPodFloat(7.0))
            code = ResumeIfHalted(task);
        else if (status != kLate && !(groupPressed || unitPressed || troubled || unitTroubled))
            code = ReassessUnderThreat(task, kLooseThresholds);
        else
            code = ReassessUnderThreat(task, kTightThresholds);
        return finish(code);
    }

    int code = 0;
    // Remedies for lateness run in order: road column, quickest route, forced march, then a later
    // end. The first that takes effect returns, so one pass applies one remedy. Formation and
    // route are touched only where the mission leaves them unspecified.
    if (status == kLate) {
        if (IsDue(unit, kFormationProcedure, c.now) && ratio >= CPodFloat(3.0) &&
            c.mission->GetFormationType() == kFormationUnspecified &&
            task.GetFormationType() != kFormationRoadColumn) {
            SetMarchFormation(task, unit, kFormationRoadColumn, pending, c.now);
            Stamp(unit, pending, c.now);
            return kReassessTaskReplaced;
        }
        if (c.mission->GetRouteType() == kRouteUnspecified && MayReroute(task, unit) && ratio >= CPodFloat(5.0))
            if (const int changed = ChangeRouteType(c.plan, task, analysis.GetPerformanceRating(), kRouteQuickest))
                return changed;
        // DecideForceMarch comes last in the condition so that a random number is drawn only when
        // the rate could really change. A failed draw stamps nothing here, so the question can
        // come up again at the next reassessment.
        if (task.GetMoveRate() == kMoveRateNormal && IsDue(unit, kMoveRateProcedure, c.now) &&
            DecideForceMarch(task)) {
            task.SetMoveRate(kMoveRateMax);
            MarkChanged(task, 3, c.now);
            Stamp(unit, kMoveRateProcedure, c.now);
            pending = std::max(pending, kMinorChangeStamp);
            Stamp(unit, pending, c.now);
            AddAction(unit, kActionForceMarching, c.now);
            return kReassessTaskReplaced;
        }
        code = PutScheduleBack(c, task);
        if (code != kReassessTaskReplaced && code != kReassessTimesChanged)
            code = ResumeIfHalted(task);
        return finish(code);
    }

    // With time in hand the unit goes back to the mission's formation, or to road column if the
    // mission names none. There is no return here, so the move rate can change in the same pass.
    if (IsDue(unit, kFormationProcedure, c.now) && ratio >= CPodFloat(3.0)) {
        const int missionFormation = c.mission->GetFormationType();
        const int target = missionFormation == kFormationUnspecified ? kFormationRoadColumn : missionFormation;
        if (task.GetFormationType() != target) {
            SetMarchFormation(task, unit, target, pending, c.now);
            stampAtEnd = true;
            code = kReassessTaskReplaced;
        }
    }
    if (IsDue(unit, kMoveRateProcedure, c.now) && status == kAhead && task.GetMoveRate() != c.mission->GetMoveRate()) {
        const int rate = task.GetMoveRate();
        // The mission's rate is set on trial, because the estimate is made from the task itself.
        // With 120 minutes left and an estimate of 150 the old rate is put back and nothing is
        // stamped; with an estimate of 100 the change stands.
        task.SetMoveRate(c.mission->GetMoveRate());
        if (left >= TaskDurationEstimate(c, task, 2, kPlanTaskUnspecified)) {
            MarkChanged(task, 3, c.now);
            Stamp(unit, kMoveRateProcedure, c.now);
            pending = std::max(pending, kMinorChangeStamp);
            stampAtEnd = true;
            AddAction(unit, kActionSlowingDown, c.now);
            code = kReassessTaskReplaced;
        } else {
            task.SetMoveRate(rate);
        }
    }
    if (code != kReassessTaskReplaced)
        code = ResumeIfHalted(task);
    return finish(code);
}

// Tests run from t1 down, so t1 should be the highest for each tier to be reachable. With
// thresholds of 4, 3 and 2, a ratio of 3.5 gives tier 2 and 1.9 gives 0, meaning no attack.
int TaskMove::GetAttackTier(CPodFloat ratio, const ThreatThresholds& thresholds)
{
    return ratio >= thresholds.t1 ? 1 : ratio >= thresholds.t2 ? 2 : ratio >= thresholds.t3 ? 3 : 0;
}

int TaskMove::ReassessUnderThreat(ScenTask& task, const ThreatThresholds& thresholds)
{
    const MoveContext c = ContextOf(task);
    if (!c.unit)
        return 0;
    ScenRealForce& unit = *c.unit;
    ScenTaskAnalysis& analysis = task.GetAnalysis();
    const ScenCommander* commander = unit.GetCommander();
    const CPodFloat aggression = commander ? commander->GetAggression() : CPodFloat(0.5);
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    const bool attacking = analysis.AreSubordinatesAttacking();
    const bool moving = analysis.IsMoving();
    const bool timeCheck = analysis.IsHHourSet();
    const int status = analysis.GetScheduleStatus();
    CPodFloat ratio = analysis.GetForceRatio();

    // Decides whether the attacking subordinates can be left to finish. The higher the distress
    // score, the less often the draw gets in here. A single attacker is left alone outright; with
    // more, the remaining attack time is weighed against the estimated length of the operation.
    if (attacking && !analysis.IsListedSubordinateAffected() && ZRRandom::Draw() >= analysis.GetDistressScore()) {
        if (analysis.GetAttackingSubordinateCount() == 1)
            return 0;
        const ZRDuration s = MinutesUntil(c.now, analysis.GetLatestAttackEnd());
        ZRDuration v(0);
        if (const ForceGroupValues* values = c.mission->GetForceGroupValues()) {
            const ZRDateTime start =
                c.now + ZRDuration(1) +
                c.mission->EstimateLeadTime(c.mission->GetStartAtTime(), timeCheck ? 3 : 2, ZRDateTime(0), c.mission);
            const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
            v = EstimateOperationDuration(*values, CPodFloat(1.0), start, nullptr, false, none, none, none,
                                          ZRDateTime(0));
        }
        const CPodFloat a = CPodFloat::Interpolate(aggression, CPodFloat(0.5), CPodFloat(1.5), 0);
        const int reverse = ZRRandom::Draw() < CPodFloat(0.5) ? 1 : 0;
        const CPodFloat j = CPodFloat::Interpolate(judgement, CPodFloat(0.5), CPodFloat(1.5), reverse);
        // The nearer the attacks are to their end, the likelier the unit is to wait. With 30
        // minutes left of an estimated 120 and both factors at 1, the chance is 0.75. Attacks
        // outlasting the estimate make it negative.
        const CPodFloat z =
            (CPodFloat(1.0) - CPodFloat::Ratio(int(s.GetMinutes()), int(v.GetMinutes()))) * a * j;
        if (ZRRandom::Draw() <= z)
            return 0;
    }

    // From here the local ratio is scaled while the analysis keeps its own value. The factors
    // multiply: a raw 2.0 on an attack mission, moving ahead of time with the H-hour set, becomes
    // 2.0 * 1.2 * 1.1 = 2.64.
    if (c.mission->GetType() == kTaskAttack || c.mission->GetType() == kTaskProbe)
        ratio = ratio * CPodFloat(1.2);

    if (timeCheck) {
        if (MayReroute(task, unit) &&
            ReconsiderRoute(c.plan, task, CPodFloat(1.0), kRouteUnspecified) == kReassessTaskReplaced)
            return kReassessTaskReplaced;
        ratio = ratio * (moving && status == kAhead    ? CPodFloat(1.1)
                         : moving && status == kOnTime ? CPodFloat(1.3)
                                                       : CPodFloat(1.5));
    }

    const bool towardsAttack = WorksTowardsAttack(unit, task);
    // A unit already working towards an attack gets tier 0 and starts no second one. Tiers 1 and 3
    // each set their own flag in the call, and tier 2 sets neither.
    if (const int tier = towardsAttack ? 0 : GetAttackTier(ratio, thresholds)) {
        int reason = 0;
        if (const int code = TryAttackFromMove(c.plan, 2, 1, 0, task, reason, FPRouteOutput(), tier == 1, tier == 3))
            return code;
    }

    if (!timeCheck && ratio >= thresholds.t4 && !attacking && c.mission->GetRouteType() == kRouteUnspecified &&
        MayReroute(task, unit))
        if (const int code = ChangeRouteType(c.plan, task, analysis.GetPerformanceRating(), kRouteUnspecified))
            return code;

    int code = 0;
    const ScenForceGroup* group = task.GetForceGroup();
    if (group && group->GetChildCount() > 0) {
        const bool guardsFaltering = analysis.GetDistressedSubGroupCount() > analysis.GetRoutOneCount();
        // A shaken or halted group tries a new formation, then, if halted, an attack with both
        // flags set whatever the tier, and stays halted only when neither gives a code. A steady
        // group on the move just resumes.
        if (!towardsAttack &&
            (analysis.IsGroupFaltering() || analysis.IsUnitFaltering() || guardsFaltering || !moving)) {
            if ((code = ReconsiderMoveFormation(task)))
                return code;
            if (c.plan && !c.plan->IsFormationMove() && !moving) {
                int reason = 0;
                if ((code = TryAttackFromMove(c.plan, 2, 1, 0, task, reason, FPRouteOutput(), true, true)))
                    return code;
            }
            code = kReassessStayHalted;
            HaltUnit(task, false, CPodFloat());
        } else {
            if (!moving)
                if ((code = RotateFatiguedGuards(task)))
                    return code;
            code = ResumeIfHalted(task);
        }
    }
    HastenSuperiorReassessment(&unit, nullptr, CPodFloat(1.0));
    return code;
}

int TaskMove::CheckSupportRouteExposure(ScenTask& task, const FPRouteOutput& route)
{
    ScenRealForce* unit = task.GetForce();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    const EstabForce* type = unit ? unit->GetEstabForce() : nullptr;
    if (!unit || !side || !type || route.GetFirstExposure() == 0)
        return 0;
    if (!side->IsEnemyContactWithin(unit->GetLocation(), 3000) || unit->IsInPlayerPlan())
        return 0;
    // The larger of 1000 and the minimum bombard range, added to the unit's radius: a radius of
    // 200 and a minimum range of 2500 give 2700.
    const int32_t r = unit->GetEffectiveRadius();
    const int32_t standoff = std::max(r + 1000, r + type->GetMinBombardRange(1));
    const ZRPoint<int32_t> current = route.GetCurrentPoint();
    if (current.IsNull() || current.DistanceTo(unit->GetLocation()) > type->GetMaxBombardRange(1) - 500)
        return 0;
    // Route points lie a mean cell step apart.
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t spacing = table ? std::max<int32_t>(1, table->GetMeanStepLength()) : 1;
    // The standoff is turned into route points, rounded up, and taken off the first exposed index.
    // At 2700 with points 400 apart that is 7 points: exposure at index 5 gives -2 and a fall
    // back, at index 9 it gives 2 and a defence on the spot. The lower bound of 1 on spacing keeps
    // the divisor from being zero.
    const int32_t i = route.GetFirstExposureIndex() - (standoff + spacing - 1) / spacing;
    const ZRDateTime now = Now();
    ScenMissionPlan* planOut = nullptr;
    int code;
    if (i < 0) {
        int reason = 0;
        code = PressureReassessment::FallBackToDefend(task, planOut, reason);
        Stamp(*unit, kContactProcedure, now);
        Stamp(*unit, kReviewStamp, now);
        RecordActivity(*unit, kActivityWithdrawing, now);
    } else {
        code = PressureReassessment::RestartAsDefend(task, planOut, unit->GetLocation(), 0, false, true);
        Stamp(*unit, kGroupProcedure, now);
        Stamp(*unit, kReviewStamp, now);
        RecordActivity(*unit, kActivityBunkeringDown, now);
    }
    return code;
}
