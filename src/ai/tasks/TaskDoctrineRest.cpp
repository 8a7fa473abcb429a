// Rest: waking rested or threatened units, sending tired ones into a rest
// halt, and halting units on the move for the night.
#include <algorithm>
#include <cstdint>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PlanTimeFactors.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "ai/tasks/HaltScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "ai/tasks/WornGuards.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

namespace {

// Decides when a unit stops resting, when it halts because it is worn out, and when a march breaks
// off for the night. Each decision first asks whether its own procedure is due in the unit's
// stored action times, and stamps them once it has acted, which is what keeps the checks from
// repeating at every reassessment. A halt is weighed against enemies nearby, the mission, the
// light and the fatigue, and often settled by a random draw. Scheduling a halt can replace the
// plan's tasks, so the mission is read again afterwards. The result codes tell the caller whether
// the task changed, and 0 means no halt or change was made here.
constexpr int kNightProcedure = 0;
constexpr int kRestProcedure = 1;
constexpr int kWakeProcedure = 12;
constexpr int kActivityResting = 0;
constexpr int kActivityRestingTired = 1;
constexpr int kActivityWaking = 12;
constexpr int kReactionNone = 0;
constexpr int kRestReactionResting = 2;
constexpr int kRestHalted = 5;
// Added to the formation's radius when looking for enemies who are assaulting, so these are
// noticed further out than mere contacts.
constexpr int32_t kAssaultMargin = 1500;
constexpr int32_t kArrivalDistance = 1000;
constexpr int kRoleAdvanceGuard = 0;
constexpr int kRoleCentreGuard = 4;

// The procedure's own cycle has run out (one draw with a current task).
bool RestIsOwnCycleDue(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    // A unit without stored times is never due.
    const SOPLastActionedTimes* procedures = unit.GetSOPTimes();
    return procedures && procedures->IsDue(procedure, now, true);
}

// Sets the interval along with the time, so that a halt can hold back its own procedure for as
// long as it lasts.
void RestStampFor(const ScenRealForce& unit, int procedure, const ZRDateTime& now, const ZRDuration& interval)
{
    if (SOPLastActionedTimes* procedures = unit.GetSOPTimes())
        procedures->SetActioned(procedure, now, interval);
}

bool DoctrineRestIsAttackOrProbe(const ScenTask* task)
{
    return task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe);
}

int32_t GroupFormationRadius(const ScenTask& task)
{
    // Without group values the radius is worked out for no personnel at all.
    const ForceGroupValues* values = task.GetForceGroupValues();
    return GetFormationRadius(values ? values->personnel : 0, task.GetLocation(), task.GetFormationType(), false);
}

CPodFloat DoctrineRestClamp01(CPodFloat value) { return std::clamp(value, CPodFloat(0), CPodFloat(1)); }

int32_t DoctrineRestMinutes(const ZRDuration& duration) { return static_cast<int32_t>(duration.GetMinutes()); }

// Minutes from a to b, negative when b is earlier.
int32_t SignedMinutes(const ZRDateTime& a, const ZRDateTime& b)
{
    // The earlier time is taken from the later one in both cases, since a duration cannot be
    // relied on to hold a negative span. From 10:00 to 09:30 gives -30.
    return b >= a ? DoctrineRestMinutes(b - a) : -DoctrineRestMinutes(a - b);
}

// Where the head of the formation stands: its first advance or centre guard,
// else the unit.
ZRPoint<int32_t> GetLeadPoint(const ScenTask& task, const ScenRealForce& unit)
{
    // Guards whose subgroup has no root force are passed over, and the first usable one decides.
    if (const ScenForceFormation* formation = task.GetFormation())
        for (const ScenFormationSubGroup* subGroup : formation->LoadSubGroups())
            if (subGroup && (subGroup->GetRole() == kRoleAdvanceGuard || subGroup->GetRole() == kRoleCentreGuard))
                if (const ScenRealForce* lead = subGroup->GetRootForce())
                    return lead->GetLocation();
    return unit.GetLocation();
}

} // namespace

// Checks waking first, then a new rest halt, and leaves everything else to ReassessStragglers.
// Returns 4 when a rest task became a defence in place, 5 when a unit was woken by rescheduling,
// or the answer of the halt or straggler step.
int TaskDoctrine::ReassessRest(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    if (!unit || !plan || !side || unit->IsReorging())
        return 0;
    const ZRDateTime now = Now();
    const CPodFloat fatigue = unit->GetFatigue();
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    const WornGuards worn = CountWornGuards(task);
    const int32_t tired = analysis.GetRestingCount() + worn.tired;
    const ScenWeatherRegion* region = unit->GetWeatherRegion();
    const bool night = region && region->IsNight(now);
    const int restLevel = task.GetRestLevel();
    // The enemy near is looked for only where a test reads it: it costs a
    // search of the side's contacts.
    int32_t radius = -1;
    const auto enemyNear = [&] {
        if (radius < 0)
            radius = GroupFormationRadius(task);
        return side->IsEnemyContactWithin(unit->GetLocation(), radius) ||
               side->IsEnemyAssaultingWithinRange(unit, radius + kAssaultMargin, ZRPoint<int32_t>());
    };
    ScenTask* objective = plan->GetObjectiveTask();
    ScenTask* mission = plan->GetMissionTask();

    // An enemy nearby wakes the unit at any hour. Without one it must be day, the fatigue below
    // 0.2 and no guard worn out. The due test comes first so that the costly contact search is
    // skipped between cycles.
    if (task.GetType() == kTaskRest && RestIsOwnCycleDue(*unit, kWakeProcedure, now) &&
        (enemyNear() || (!night && fatigue < CPodFloat(0.2) && worn.tired == 0))) {
        int r = 5;
        // When the objective itself is a rest, the task is turned into a defence in place.
        // Otherwise the plan is scheduled anew and the scheduler's answer becomes the reason.
        if (objective && objective->GetType() == kTaskRest) {
            task.SetType(kTaskDefend);
            MarkChanged(task, 8, now);
            r = 4;
        } else if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling()) {
            reason = scheduling->ScheduleMission(plan, 2, 1, 0, nullptr);
        }
        unit->SetReactionStatus(kReactionNone);
        Stamp(*unit, kWakeProcedure, now);
        Stamp(*unit, r == 4 ? kMinorChangeStamp : kReviewStamp, now);
        RecordActivity(*unit, kActivityWaking, now);
        return r;
    }
    // A unit already halted is left alone, and its stragglers are not looked at either.
    if (unit->IsResting() || unit->IsReorging() || unit->IsRefueling())
        return 0;
    if (RestIsOwnCycleDue(*unit, kRestProcedure, now)) {
        const CPodFloat determination = DoctrineRestClamp01(analysis.GetObjectiveValue());
        // The more the objective is worth, the less fatigue counts. With fatigue 0.9 and a value
        // of 1 the score is 0.9 x 0.75 = 0.675; with a value of 0 it is 1.125.
        CPodFloat s = fatigue * (CPodFloat(1.25) - CPodFloat(0.5) * determination);
        // One draw serves both chances in the rest test below, so they are not independent of each
        // other.
        const CPodFloat x = ZRRandom::Draw();
        ZRPoint<int32_t> point;
        bool pending = false;
        const bool attack = unit->FindAttackObjective(point, pending, plan, mission, false, false);
        // Rest is ruled out with the enemy close, in a formation move unless the task is for
        // stragglers, with an attack objective found, or during a withdrawal.
        const bool noRest = enemyNear() || (plan->IsFormationMove(mission) && !task.GetStragglers()) || attack ||
                            unit->IsOnMissionOfType(kTaskWithdraw, plan);
        if (!noRest) {
            int32_t exitRadius = 0;
            ZRPoint<int32_t> exit;
            if (unit->FindExitObjective(exit, exitRadius, plan, nullptr)) {
                const int control = side->GetCellControl(exit);
                // An exit whose cell has any other control value halves the chance, and an enemy
                // assault within 2000 halves it again: 0.675 falls to about 0.17.
                if (control != 2 && control != 3)
                    s = s * CPodFloat(0.5);
            }
            if (side->IsEnemyAssaultingWithinRange(unit, 2000, ZRPoint<int32_t>()))
                s = s * CPodFloat(0.5);
            if (restLevel == 0 && night)
                s = s * CPodFloat(0.1);
            // The reductions to the score touch only the first way in, exhaustion above 0.8. The
            // second needs just some tired members and no stragglers, but at night with rest level
            // 0 it succeeds only for a draw below 0.1.
            const bool rest = (fatigue > CPodFloat(0.8) && x < s) ||
                              (tired != 0 && !task.GetStragglers() &&
                               (!night || restLevel != 0 || x < CPodFloat(0.1)));
            if (rest) {
                // Scheduling replaces the plan's tasks: the mission is read afresh.
                CPodPtr<ScenMissionPlan> keepPlan(plan);
                // A zero answer means no halt was planned, and the unit goes on to the straggler
                // check.
                if (const int c = PlanRestHalt(task, reason)) {
                    const ScenTask* next = plan->GetMissionTask();
                    const ZRDateTime end = next ? next->GetEndTime() : now;
                    // Holds the procedure back until the end of the new mission, so the unit is
                    // not judged for rest again while it is resting.
                    RestStampFor(*unit, kRestProcedure, now, MinutesUntil(now, end));
                    Stamp(*unit, kReviewStamp, now);
                    RecordActivity(*unit, kActivityRestingTired, now);
                    return c;
                }
            }
        }
    }
    return ReassessStragglers(task);
}

// Works through numbered gates, each of which can return 0, and returns kRestHalted only once a
// halt has been scheduled. The plan passed in takes precedence over the task's own. Times are in
// minutes, and e stands one minute past the end of the halt.
int TaskDoctrine::PlanNightHalt(ScenTask& task, ScenMissionPlan* given, int a, int b)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = given ? given : task.GetMissionPlan();
    const ScenScenario* scenario = ScenScenario::Get();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    ScenWeatherRegion* region = unit ? unit->GetWeatherRegion() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ForceGroupValues* values = task.GetForceGroupValues();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !plan || !scenario || !side || !region || !mission || !objective || !values || !scheduling)
        return 0;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime scenarioEnd = scenario->GetEndTime();

    // 1. Who may halt, and when.
    if (now >= scenarioEnd || unit->IsResting() || unit->IsReorging() || task.GetRestLevel() == 0 ||
        task.GetType() == kTaskAssault || task.GetPlanTaskType() == kPlanTaskSupport ||
        unit->IsInAssaultPhaseChain(given) || !RestIsOwnCycleDue(*unit, kNightProcedure, now))
        return 0;
    const bool night = region->IsNight(now);
    if (!night && !region->IsSunsetOrDusk(now))
        return 0;
    // 2.
    const bool formationMove =
        plan->IsFormationMove(mission) || (plan->GetPlanSubject() != objective->GetForce() && plan->HasObjectiveFormation());
    // Stragglers may halt even though the formation they belong to keeps moving.
    if (unit->GetRoutStatus() >= 2 || (formationMove && !task.GetStragglers()))
        return 0;
    // 3. The enemy near.
    const int32_t radius = GroupFormationRadius(task);
    if (side->IsEnemyContactWithin(unit->GetLocation(), radius))
        return 0;
    const int32_t assaultRadius = radius + kAssaultMargin;
    if (side->IsEnemyAssaultingWithinRange(unit, assaultRadius, ZRPoint<int32_t>()))
        return 0;
    // Units that can bombard also look out for the whole force under the boss plan, since an
    // assault on any of it within their range may need their fire.
    if (unit->CanBombard()) {
        const ScenTask* boss = plan->GetBossTask();
        const ScenMissionPlan* bossPlan = boss ? boss->GetMissionPlan() : nullptr;
        ScenForceGroup* total = bossPlan ? bossPlan->GetTotalForceGroup() : nullptr;
        const EstabForce* type = unit->GetEstabForce();
        if (total && type &&
            IsEnemyAssaultingWithinRange(*total, unit->GetLocation(), type->GetMaxBombardRange(1), assaultRadius))
            return 0;
    }
    // 4. Missions that do not stop.
    if (mission->GetType() == kTaskHold && mission->GetAssigner() == unit)
        return 0;
    // An attack or probe goes on once its assault has begun, its forming-up stage is reached or
    // its H-hour is pending.
    if (DoctrineRestIsAttackOrProbe(mission) &&
        (plan->IsAssaultUnderway() || plan->HasReachedFupReorg(true, true) || objective->IsHHourPendingWithinTask()))
        return 0;
    // 5. About to arrive.
    const ScenSideIntel* intel = side->GetIntel();
    // With no enemy strength at the destination and the head of the formation within 1000 of it,
    // finishing the march is better than halting just short.
    if (intel && intel->SumEnemyStrengthNear(GridLoc(task.GetLocation())) == 0 && !task.IsForceAtLocation() &&
        !GetLeadPoint(task, *unit).IsFartherThan(task.GetLocation(), kArrivalDistance))
        return 0;

    // 6. Times.
    ZRDuration allowance = GetPreparationTime(task.GetRestLevel());
    const ZRDateTime dawn = region->GetNextDawnTime(now);
    const ZRDateTime morning = dawn > now ? dawn : scenarioEnd;
    // Less than three hours to morning is too little to be worth it: at 03:00 with dawn at 05:30
    // there is no halt.
    if (now + ZRDuration(180) > morning)
        return 0;
    const CPodFloat need = GetForceTimeFactor(*unit, *values);
    if (need <= CPodFloat(1.0)) {
        // Low need shortens the halt by up to an hour. At 0.875 the cut is 60 x (1 - 0.5) = 30
        // minutes; at 0.75 or below it is the full 60, and at 1.0 nothing.
        const CPodFloat cut = CPodFloat(60) * (CPodFloat(1) - DoctrineRestClamp01((need - CPodFloat(0.75)) * CPodFloat(4)));
        allowance = ZRDuration(uint32_t(std::max(0, DoctrineRestMinutes(allowance) - CPodFloatToInt(cut))));
    } else {
        // High need lengthens it likewise, by 30 minutes at 1.5 and by at most 60 from 2.0 on.
        allowance += ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(60) * DoctrineRestClamp01(need - CPodFloat(1.0)))));
    }
    // Attackers and probers have to be up two hours before morning, others half an hour.
    const ZRDuration lead(DoctrineRestIsAttackOrProbe(mission) ? 120 : 30);
    const ZRDateTime start = now + ZRDuration(1);
    const ZRDateTime h = start + allowance;
    const ZRDateTime wakeBy = morning - lead;
    const ZRDateTime i = Max(h, wakeBy);
    // The latest start that still gives the full allowance before wakeBy. Starting at 22:00 with 6
    // hours allowed and wakeBy at 05:30, k is 23:30 and the wait 90 minutes. If the allowance
    // already runs past wakeBy, the wait is 0.
    const ZRDateTime k = Max(start, i - allowance);
    const int32_t wait = SignedMinutes(start, k);

    // 7. How likely a halt is now.
    CPodFloat p(1.0);
    if (night) {
        const int32_t left = SignedMinutes(now, task.GetEndTime() + ZRDuration(1));
        if (left <= 120)
            p = std::clamp(CPodFloat(120 - left) / CPodFloat(120), CPodFloat(0.1), CPodFloat(0.9));
    } else {
        const ZRDateTime nightfall = region->GetNextNightfallTime(now);
        const ZRDateTime n = nightfall >= now ? nightfall : scenarioEnd;
        // A task that is over by nightfall needs no night halt.
        if (task.GetEndTime() <= n)
            return 0;
        const ScenDailyWeather* day = region->GetDayAt(now);
        int nightfallHour = day ? day->GetNightfallHour() : 0;
        // Nightfall at hour 0 is midnight at the end of the day, so it is counted as 24 to stay
        // after the sunset hour.
        if (nightfallHour == 0)
            nightfallHour = 24;
        const int32_t dusk = (nightfallHour - (day ? day->GetSunsetHour() : nightfallHour)) * 60;
        // A day whose nightfall is not after its sunset gives no dusk to weigh.
        const CPodFloat share =
            dusk > 0 ? CPodFloat(dusk - SignedMinutes(now, n)) / CPodFloat(dusk) : CPodFloat(0);
        // The chance grows as dusk goes by: with sunset at 20, nightfall at 22 and 30 minutes
        // left, it is (120 - 30) / 120 = 0.75.
        p = std::clamp(share, CPodFloat(0.01), CPodFloat(0.9));
    }
    CPodFloat p2(1.0);
    if (wait > 0) {
        // The longer the halt could still be put off, the less likely it is now: a wait of 90
        // gives 0.625, and 240 or more rules it out.
        p2 = CPodFloat(1) - CPodFloat(std::min(wait, 240)) / CPodFloat(240);
        if (p2 == CPodFloat(0))
            return 0;
    }
    // 8.
    ScenRealForce* assigner = objective->GetAssigner();
    const bool otherAssigner = assigner && assigner != unit;
    // While the unit's superior is still awake the chance drops to a quarter.
    const CPodFloat f = otherAssigner && !assigner->IsResting() ? CPodFloat(0.25) : CPodFloat(1.0);
    // The cap of 0.99 leaves some doubt even when every factor favours a halt.
    p = std::clamp(p * need * f * GetWeatherTimeFactor() * p2, CPodFloat(0), CPodFloat(0.99));
    if (!(ZRRandom::Draw() <= p))
        return 0;

    // 9. When the halt ends.
    bool endSet = false;
    ZRDateTime e;
    if (otherAssigner && assigner->IsResting()) {
        const ScenTask* rest = assigner->GetCurrentTask();
        if (rest && rest->GetType() == kTaskRest && rest->GetEndTime() > now) {
            // Resting along with the superior, the unit gets up when he does, or at the scenario's
            // end if that is sooner.
            e = Min(scenarioEnd, rest->GetEndTime()) + ZRDuration(1);
            endSet = true;
        }
    }
    if (!endSet) {
        e = Min(scenarioEnd + ZRDuration(1), h);
        const CPodFloat groupFatigue = values->fatigue;
        // A halt running past wakeBy is cut back, except for a group more than half fatigued whose
        // rest level is below 2, which keeps its full allowance.
        if (e > wakeBy && e != scenarioEnd && (task.GetRestLevel() >= 2 || groupFatigue <= CPodFloat(0.5))) {
            ZRDuration over = e - wakeBy;
            if (groupFatigue > CPodFloat(0.5)) {
                // For a tired group only the time beyond six hours can be cut, and less of it the
                // more tired they are. With 480 minutes allowed and fatigue 0.75 the cut is 120 x
                // 0.5 = 60. A fresher group loses the whole overrun.
                over = ZRDuration(uint32_t(std::max(0, DoctrineRestMinutes(allowance) - 360)));
                over.Scale(CPodFloat(1) - DoctrineRestClamp01((groupFatigue - CPodFloat(0.5)) * CPodFloat(2)));
            }
            e = Max(wakeBy, e - over);
        }
    }
    // 10. A halt past the objective's end asks the assigner for time.
    if (e - ZRDuration(1) > objective->GetEndTime()) {
        bool moved = false;
        ScenPlanSlippage* slippage = otherAssigner ? assigner->GetPlanSlippage() : nullptr;
        ScenTask* boss = plan->GetBossTask();
        if (slippage && boss) {
            SlippageRecords records;
            const ZRDuration overrun = (e - ZRDuration(1)) - objective->GetEndTime();
            // A positive slip means time was granted. The new times are applied to this plan
            // before the objective's end is read again, or the halt would be cut to the old one.
            if (slippage->SlipTask(boss, overrun, records) > ZRDuration(0)) {
                slippage->EstimateTimes(records, unit);
                if (ScenPlanSlippage* own = unit->GetPlanSlippage())
                    own->ApplyEstimatedTimes(plan, records);
                e = Min(e, objective->GetEndTime() + ZRDuration(1));
                moved = true;
            }
        }
        // With no time granted, the halt must end with the objective.
        if (!moved)
            e = objective->GetEndTime() + ZRDuration(1);
    }
    // 11.
    if (e < now + ZRDuration(60))
        return 0;
    // 12.
    ScenTask* halt = CreateRestHaltTask(plan, Min(scenarioEnd, e - ZRDuration(1)));
    if (!halt)
        return 0;
    // Both are held through the scheduling call, because the halt is still asked for its end time
    // after DropUnheldHalt may have dropped it.
    CPodPtr<ScenTask> keepHalt(halt);
    CPodPtr<ScenMissionPlan> keepPlan(plan);
    // The answer is not looked at; a halt the plan did not take is dropped,
    // for nothing would hold it.
    scheduling->ScheduleMission(plan, std::min(a, 1), b, kRestReactionResting, halt);
    DropUnheldHalt(*plan, halt);
    // Scheduling may have replaced the mission task, so the pointer from the start is no longer
    // used.
    mission = plan->GetMissionTask();
    AbandonOverlappingMissions(unit, plan, halt->GetEndTime() + ZRDuration(1), kReasonResting);
    unit->SetReactionStatus(kRestReactionResting);
    // The night procedure rests until the new mission ends, or gets a zero interval if there is
    // none.
    RestStampFor(*unit, kNightProcedure, now, MinutesUntil(now, mission ? mission->GetEndTime() : now));
    Stamp(*unit, kReviewStamp, now);
    RecordActivity(*unit, kActivityResting, now);
    return kRestHalted;
}
