/*
 * Lets a headquarters react when a unit gives up a mission or task that serves one of its boss
 * tasks. Create fills in the event and schedules it after a delay set by the unit's commander.
 * When it falls due, Process checks that plan and task are still live and then takes one course:
 * close the task after its deadline, hand the mission on, or repair a task carried out by the
 * assigner or by the unit. The courses work through the assigner's plan scheduling, and a repair
 * that changes something ends in Replan. The event is also entered with its units and its task, so
 * Cancel has to take it out of them again.
 */
#include "ai/tasks/AbandonReason.h"
#include "simulation/ScenAbandonMissionEvent.h"

#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "map/MapMovementTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenReport.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenAbandonMissionEvent, ScenEvent)

namespace {

// Major marks a task that keeps its type and place; full marks one whose type, place or force has
// been rewritten.
constexpr int kChangeMajor = 6;
constexpr int kChangeFull = 8;
// Standard procedures the repairs stamp.
constexpr int kProcedureBunkerDown = 4;
constexpr int kProcedureBattalionReview = 13;
constexpr int kProcedureCompanyReview = 14;
constexpr int kProcedureReschedule = 15;
constexpr int kEchelonBattalion = 5;
// Hand-on reaches candidates up to three times this from their objective,
// beyond it only attacking ones.
constexpr int32_t kHandOnReach = 3000;

bool AbandonMissionEventIsRunning(const ScenTask* task)
{
    // A null task counts as not running, so callers can pass a lookup result straight in.
    return task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture);
}

bool IsMoveOrAssault(const ScenTask& task)
{
    return task.GetType() == kTaskMove || task.GetType() == kTaskAssault;
}

bool AbandonMissionEventIsAttackOrProbe(int type)
{
    return type == kTaskAttack || type == kTaskProbe;
}

void AbandonMissionStamp(ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    // A unit that keeps no procedure times is passed over silently.
    if (SOPLastActionedTimes* times = unit.GetSOPTimes())
        times->SetActioned(procedure, now, ZRDuration(0));
}

// The sub-group of the unit in the task's formation, or null.
ScenFormationSubGroup* FindSubGroupOf(const ScenTask& task, const ScenRealForce* unit)
{
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation || !unit)
        return nullptr;
    // Only a sub-group led by the unit itself matches. A unit deeper inside a sub-group gives
    // null, and RepairAssignerTask then applies no role limit to it.
    for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
        if (ScenFormationSubGroup* group = entry.Get(); group && group->GetRootForce() == unit)
            return group;
    return nullptr;
}

// The weight of a current plan in hand-on: the points still to be won by its
// side task's victory condition; false when the plan does not count.
bool GetPlanWeight(const ScenMissionPlan& plan, const ScenSide* side, int32_t& weight)
{
    // Zeroed before any return, because the second loop of HandOnMission ignores the result and
    // reads a plan that does not count as weight 0.
    weight = 0;
    const ScenTask* boss = plan.GetBossTask();
    if (!side || !boss || !boss->IsSideTask())
        return false;
    const ScenVictoryCondition* condition = side->FindVictoryConditionForTask(boss);
    if (!condition || condition->GetCompletionPoints() + condition->GetOccupationPoints() <= 0)
        return false;
    weight = condition->GetPointsRemaining();
    return true;
}

// The share of a weight in the total, as a fixed-point quotient; none of a
// zero total.
CPodFloat Share(int32_t weight, int32_t total)
{
    // The total is 0 when no current plan has points left to win, so the division has to be
    // guarded.
    return total == 0 ? CPodFloat() : CPodFloat::Ratio(weight, total);
}

// A unit that gave up the very defence a repair would make of its task would
// only be sent it again, give it up again and be repaired again, without end:
// such a task is left as it stands. A plan task type below 0 matches any.
bool IsDefenceAlready(const ScenTask& task, const ScenRealForce& unit, int planTaskType)
{
    if (task.GetType() != kTaskDefend)
        return false;
    // With a plan task type given, the location plays no part. With -1 the plan task type plays
    // none, and the task must lie exactly where the unit stands.
    if (planTaskType >= 0)
        return task.GetPlanTaskType() == planTaskType;
    return task.GetLocation() == unit.GetLocation();
}

// The task becomes a Defend task where the unit stands.
void TurnIntoDefence(ScenTask& task, const ScenRealForce& unit, const ZRDateTime& now)
{
    // Type and location are set together, so that IsDefenceAlready recognises the result if the
    // unit gives this task up as well. Times and plan task type stay as they were.
    task.SetType(kTaskDefend);
    task.SetLocation(unit.GetLocation());
    task.SetChangeKind(kChangeFull);
    task.SetVersionStamp(now, false);
}

// The unit bunkers down where the plan builder's choice puts it, for the
// plan it gave up (which may be gone).
ScenPlanScheduling::HoldingRequest BunkerDownRequest(ScenMissionPlan* plan)
{
    ScenPlanScheduling::HoldingRequest request;
    request.plan = plan;
    request.timingMode = 1;
    request.reportNow = 1;
    request.reactionStatus = ScenRealForce::kReactionBunkeringDown;
    return request;
}

} // namespace

ScenAbandonMissionEvent::ScenAbandonMissionEvent() = default;

ScenAbandonMissionEvent::~ScenAbandonMissionEvent() = default;

ZRDuration ScenAbandonMissionEvent::GetAbandonDelay(const ScenRealForce& unit)
{
    // Without a commander both ratings stay 0, which gives the longest delay: 10 x 1.5 = 15, then
    // 15 x 1.5 = 22.5, kept as 22 minutes. Ratings of 0.5 and 1 give 10 x 1.0 = 10, then 10 x 0.5
    // = 5 minutes.
    CPodFloat efficiency;
    CPodFloat aggression;
    if (const ScenCommander* commander = unit.GetCommander()) {
        efficiency = commander->GetEfficiency();
        aggression = commander->GetAggression();
    }
    const CPodFloat low(0.5);
    const CPodFloat high(1.5);
    ZRDuration delay(10);
    delay = delay * CPodFloat::Interpolate(efficiency, low, high, 1);
    delay = delay * CPodFloat::Interpolate(aggression, low, high, 1);
    return delay;
}

ScenAbandonMissionEvent* ScenAbandonMissionEvent::Create(ScenRealForce* unit, ScenTask* bossTask, int reason)
{
    // Without a unit, its database or a boss task nothing is created, so callers must expect null.
    if (!unit || !unit->GetDatabase() || !bossTask)
        return nullptr;
    auto* event = static_cast<ScenAbandonMissionEvent*>(StaticClass().Create());
    unit->GetDatabase()->Add(event);
    // Assigner and plan are read from the boss task now and may be out of date when the event
    // falls due, which is why Process checks them again.
    event->SetAssigner(bossTask->GetAssigner());
    event->SetUnit(unit);
    event->SetMissionPlan(bossTask->GetMissionPlan());
    event->SetTask(bossTask);
    event->SetReason(reason);
    // The delay comes from the commander of the unit that gave up, not from the assigner's.
    event->SetTime(ScenarioNow() + GetAbandonDelay(*unit));
    // With no scenario loaded the event is still returned, entered with its task but never
    // scheduled here.
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    return event;
}

void ScenAbandonMissionEvent::Serialise(CPodArchive& archive)
{
    // The base part comes first and the order of the fields is the stored layout. The reason takes
    // a single byte, so its codes must fit in one.
    ScenEvent::Serialise(archive);
    archive.TransferObject(m_assigner);
    archive.TransferObject(m_unit);
    archive.TransferObject(m_missionPlan);
    archive.TransferObject(m_task);
    archive.TransferAsByte(m_reason);
}

void ScenAbandonMissionEvent::Cancel()
{
    // Leaving the lists below may drop the last reference, so one is held until the end. At a
    // count of 0 none is taken, since releasing it would bring the count back to 0 and delete the
    // event inside its own method.
    CPtr<ScenAbandonMissionEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenRealForce* unit = GetAssigner())
        unit->RemoveEvent(this);
    if (ScenRealForce* unit = GetUnit())
        unit->RemoveEvent(this);
    if (ScenTask* task = GetTask())
        task->RemoveAbandonMissionEvent(this);
    ScenEvent::Cancel();
}

void ScenAbandonMissionEvent::Process()
{
    ScenRealForce* assigner = GetAssigner();
    ScenRealForce* unit = GetUnit();
    ScenMissionPlan* plan = GetMissionPlan();
    ScenTask* task = GetTask();
    ScenOpPlan* opPlan = assigner ? assigner->GetOpPlan() : nullptr;
    ScenPlanScheduling* scheduling = assigner ? assigner->GetPlanScheduling() : nullptr;
    // The delay leaves time for the plan to end or be replaced. The event then lapses without
    // effect unless the plan is current and still belongs to the assigner's operation plan.
    if (!plan || !scheduling || plan->GetStatus() != ScenMissionPlan::kCurrent || !opPlan ||
        !opPlan->HasMissionPlan(plan))
        return;
    // The task may have finished or left the plan in the meantime as well; only a current or
    // future one is worth acting on.
    if (!task || !(plan->ContainsTask(task) || plan->HasTask(task)) || !AbandonMissionEventIsRunning(task))
        return;
    // The steps below can end the plan and delete the task, which may release the event while this
    // method is still running.
    CPtr<ScenAbandonMissionEvent> self(this);
    // The objective's end time counts before the mission's. With neither task there is no
    // deadline, and the repairs are always tried.
    const ScenTask* deadline = plan->GetObjectiveTask() ? plan->GetObjectiveTask() : plan->GetMissionTask();
    if (deadline && ScenarioNow() >= deadline->GetEndTime()) {
        // At the deadline or later a repair would come too late, so the task is closed. The whole
        // plan ends with it only if the unit was the plan's subject.
        scheduling->FinishTask(task, 1, m_reason, 0);
        if (unit && unit == plan->GetPlanSubject())
            scheduling->EndMissionPlan(plan, m_reason, nullptr);
    } else if (unit && unit == plan->GetPlanSubject()) {
        // The plan's subject is tested first, so a unit that is both the subject and the task's
        // force hands the mission on instead of having its task repaired. If no case fits, nothing
        // happens.
        HandOnMission();
    } else if (assigner == task->GetForce()) {
        RepairAssignerTask();
    } else if (unit && unit == task->GetForce()) {
        RepairUnitTask();
    }
}

void ScenAbandonMissionEvent::HandOnMission()
{
    ScenRealForce* assigner = GetAssigner();
    ScenMissionPlan* plan = GetMissionPlan();
    // Assigner, plan, scheduling and operation plan are used unchecked here and in both repairs;
    // Process has tested them, so these methods must not be called without those checks.
    ScenPlanScheduling* scheduling = assigner->GetPlanScheduling();
    const ScenOpPlan* opPlan = assigner->GetOpPlan();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    ScenForceGroup* opGroup = assigner->GetOpPlanForceGroup();
    // If either group is missing or empty the mission does not count as large, and handing on is
    // tried. A large one skips the search and goes straight to fresh planning.
    const bool large = total && opGroup && total->HasRootForce() && opGroup->HasRootForce() &&
                       IsLargeMission(*total->GetValues(), *opGroup->GetValues());
    bool handedOn = false;
    if (!large) {
        const ScenSide* side = assigner->GetSide();
        std::vector<ScenMissionPlan*> current;
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            if (ScenMissionPlan* other = entry.Get(); other && other->GetStatus() == ScenMissionPlan::kCurrent)
                current.push_back(other);
        // The abandoned plan is still current, so its weight is part of the sum as well as being
        // kept in own.
        int32_t sum = 0;
        int32_t own = 0;
        for (ScenMissionPlan* other : current) {
            int32_t weight = 0;
            if (GetPlanWeight(*other, side, weight)) {
                sum += weight;
                if (other == plan)
                    own = weight;
            }
        }
        // Another plan needs at least half the abandoned plan's share. With weights 50, 40 and 10
        // where 50 is abandoned, the limit is 0.25: the plan with 0.4 stays a candidate and the
        // one with 0.1 drops out.
        const CPodFloat halfOwnShare = Share(own, sum) / 2;
        for (ScenMissionPlan* other : current) {
            if (other == plan)
                continue;
            int32_t weight = 0;
            GetPlanWeight(*other, side, weight);
            // A plan without weight can take over only from a plan that has none either.
            if (weight == 0 && own != 0)
                continue;
            if (weight != 0 && Share(weight, sum) < halfOwnShare)
                continue;
            ScenRealForce* subject = other->GetPlanSubject();
            const ScenTask* objective = other->GetObjectiveTask();
            if (!subject || !objective)
                continue;
            // The distance runs from where the candidate's subject stands now to its own
            // objective, not to the abandoned one.
            const ZRPoint<int32_t> from = subject->GetLocation();
            const ZRPoint<int32_t> to = objective->GetLocation();
            if (from.IsFartherThan(to, 3 * kHandOnReach))
                continue;
            // Between 3000 and 9000 from its objective a candidate stays in only if its subject
            // finds something to attack. Point and H-hour flag are filled in by the call and not
            // used further.
            if (from.IsFartherThan(to, kHandOnReach)) {
                ZRPoint<int32_t> point;
                bool hHourPending = false;
                if (!subject->FindAttackObjective(point, hHourPending, nullptr, nullptr, false, false))
                    continue;
            }
            // The first candidate that passes the assessment wins, in the order of the operation
            // plan; the weights only filter and do not rank.
            if (scheduling->AssessMission(other, subject, nullptr, nullptr, true)) {
                handedOn = true;
                break;
            }
        }
    }
    if (handedOn) {
        // Once the mission is handed on, only the abandoned plan ends. Otherwise it is not ended
        // here, and the assigner's plan is rebuilt before Replan runs.
        scheduling->EndMissionPlan(plan, m_reason, nullptr);
    } else {
        scheduling->RebuildPlan(2, nullptr);
        scheduling->Replan(0, 1, false);
    }
}

void ScenAbandonMissionEvent::RepairAssignerTask()
{
    ScenRealForce* assigner = GetAssigner();
    ScenRealForce* unit = GetUnit();
    ScenMissionPlan* plan = GetMissionPlan();
    ScenTask* task = GetTask();
    ScenPlanScheduling* scheduling = assigner->GetPlanScheduling();
    const ZRDateTime now = ScenarioNow();
    const bool fuel = scheduling->HasFuelToContinue(plan, nullptr);
    // A lack of fuel for the plan replaces the unit's own reason when the plan is ended below.
    const int reason = fuel ? m_reason : kReasonOutOfFuel;
    // Units in the formation's rear roles are not worth a repair.
    constexpr int kLastRepairedRole = 6;
    // This returns before the assessment and the final Replan, so losing a unit in a role above 6
    // leaves the plan untouched. A unit without a sub-group of its own goes on to the repair.
    if (const ScenFormationSubGroup* subGroup = FindSubGroupOf(*task, unit))
        if (subGroup->GetRole() > kLastRepairedRole)
            return;
    const bool offered = scheduling->AssessMission(plan, assigner, nullptr, nullptr, true);
    if (offered && fuel) {
        const int code = IsMoveOrAssault(*task) ? 7 : 8;
        ScenForceGroup* group = task->GetForceGroup();
        // A unit that ran dry on a move or assault is taken out of the task's group so that the
        // others can go on without it. It gets a separate move task to the same place.
        if (IsMoveOrAssault(*task) && m_reason == kReasonOutOfFuel && unit && group) {
            ScenForceGroup split;
            // The split stays empty if the unit has no place in the group; then nothing is removed
            // and no move task is made.
            group->CopySubTreeTo(unit, split);
            if (split.HasRootForce())
                group->RemoveGroup(split);
            ZRPoint<int32_t> target = task->GetLocation();
            const ScenScenario* scenario = ScenScenario::Get();
            MapMovementTable* grid = scenario ? scenario->GetMovementTable(unit->GetMovementClass(), 0) : nullptr;
            // If the unit's movement class cannot get from its position to the task's location,
            // the target is replaced by the nearest place it can reach. Without a movement table
            // the location is kept.
            if (grid && !grid->AreConnected(unit->GetLocation(), target))
                FindNearestReachableLocation(target, unit->GetMovementClass(), unit->GetLocation(), 0,
                                             ZRPoint<int32_t>(), 0, ZRPoint<int32_t>(), false, nullptr, 0);
            // A task that has no doctrine of its own borrows the defence doctrine, so there is
            // always one to create the move task.
            PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task);
            if (!doctrine)
                doctrine = PlanDefend::GetInstance();
            if (split.HasRootForce())
                doctrine->CreateIndependentMoveTask(plan, &split, target);
        }
        task->SetScheduleFlag(true);
        AbandonMissionStamp(*assigner, code, now);
        if (UnitActionHistory* history = assigner->GetActionHistory())
            history->RecordActivity(now, code);
        // Read after the split, so the review is chosen by the strength that remains. An emptied
        // group has no values and gets the company review.
        const ForceGroupValues* values = group && group->HasRootForce() ? group->GetValues() : nullptr;
        const bool battalion = values && GetEchelonForPersonnel(values->personnel) <= kEchelonBattalion;
        AbandonMissionStamp(*assigner, battalion ? kProcedureBattalionReview : kProcedureCompanyReview, now);
        task->RaiseChangeKind(kChangeMajor);
        task->SetVersionStamp(now, false);
    } else if (assigner->GetOpPlan()->CountCurrent() > 1) {
        // The abandoned plan is itself among those counted, so a count above 1 means another
        // mission remains to rebuild around.
        scheduling->EndMissionPlan(plan, reason, nullptr);
        scheduling->RebuildPlan(2, nullptr);
    } else {
        // The holding request uses the plan returned here, because the old pointer may no longer
        // be valid once the plan has ended.
        ScenMissionPlan* after = scheduling->EndMissionPlan(plan, reason, nullptr);
        scheduling->CreateHoldingTask(BunkerDownRequest(after));
        AbandonMissionStamp(*assigner, kProcedureBunkerDown, now);
        AbandonMissionStamp(*assigner, kProcedureCompanyReview, now);
    }
    scheduling->Replan(0, 1, false);
}

void ScenAbandonMissionEvent::RepairUnitTask()
{
    ScenRealForce* assigner = GetAssigner();
    ScenRealForce* unit = GetUnit();
    ScenMissionPlan* plan = GetMissionPlan();
    ScenTask* task = GetTask();
    ScenPlanScheduling* scheduling = assigner->GetPlanScheduling();
    const ZRDateTime now = ScenarioNow();
    const bool fuel = scheduling->HasFuelToContinue(plan, nullptr);
    const int reason = fuel ? m_reason : kReasonOutOfFuel;
    // Unlike in RepairAssignerTask, the assessment is given the task's force group.
    bool offered = scheduling->AssessMission(plan, assigner, nullptr, task->GetForceGroup(), true);
    ScenTask* mission = plan->GetMissionTask();
    const ScenTask* objective = plan->GetObjectiveTask();
    // The branches below only record what is needed; ending the plan and replanning happen once,
    // at the end. If no flag is set the plan stays as it is.
    bool replan = false;
    bool major = false;
    bool fallback = false;

    // The mission is planned again from its objective.
    const auto reschedule = [&]() {
        if (!plan->GetObsoleteTasks().empty())
            plan->ClearObsoleteTasks();
        // The total group starts again from the core group, so changes made to it since do not
        // carry over into the new schedule. If either group is missing, this step is skipped.
        if (ScenForceGroup* core = plan->GetCoreForceGroup())
            if (ScenForceGroup* totalGroup = plan->GetTotalForceGroup())
                core->CopyTo(*totalGroup);
        scheduling->ScheduleMission(plan, 2, 1, 0, nullptr);
        AbandonMissionStamp(*assigner, kProcedureReschedule, now);
        replan = true;
    };

    // A plan without a mission task reads as blank and takes the general branch at the end. In the
    // attack branch the mission is therefore never null.
    const int missionType = mission ? mission->GetType() : kTaskBlank;
    if (AbandonMissionEventIsAttackOrProbe(missionType)) {
        // The other live attacks of the mission that nobody is abandoning.
        std::vector<ScenTask*> attacks;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            ScenTask* other = entry.Get();
            // An attack whose force has an abandon event pending for it is left out, since it
            // cannot be counted on to carry the mission.
            if (other && other != task && AbandonMissionEventIsRunning(other) && AbandonMissionEventIsAttackOrProbe(other->GetType()) && other->GetForce() &&
                !other->GetForce()->HasAbandonMissionEventFor(other))
                attacks.push_back(other);
        }
        const bool noAssault = mission->IsAttackWithoutAssault();
        if (offered) {
            if (noAssault) {
                // With no assault planned, the mission lives on only while another attack is still
                // running.
                offered = !attacks.empty();
            } else {
                // The task's force is taken out of a copy, leaving the mission's own group intact.
                // What remains must include line units with fuel, and the loss of a task of plan
                // type 1, 2 or 3 rules out going on whatever remains.
                ScenForceGroup rest;
                if (ScenForceGroup* missionGroup = mission->GetForceGroup())
                    missionGroup->CopyTo(rest);
                if (ScenForceGroup* taskGroup = task->GetForceGroup())
                    rest.RemoveGroup(*taskGroup);
                const int planTaskType = task->GetPlanTaskType();
                offered = rest.HasRootForce() && rest.GetValues()->HasFuelledLineUnits() && planTaskType != 1 &&
                          planTaskType != 2 && planTaskType != 3;
            }
        }
        if (offered && fuel && IsDefenceAlready(*task, *unit, kPlanTaskIndependentDefend)) {
            // Nothing is left to repair.
        } else if (offered && fuel) {
            ScenTask* assault = plan->FindPlanTask(kPlanTaskAssault, false);
            ScenTask* reserve = plan->FindPlanTask(kPlanTaskReserve, false);
            ScenTask* finalReorg = plan->FindPlanTask(kPlanTaskFinalReorg, false);
            ScenForceGroup* taskGroup = task->GetForceGroup();
            // The mission goes on without this unit, which defends where it stands from the task's
            // start until the mission ends.
            task->SetType(kTaskDefend);
            task->SetPlanTaskType(kPlanTaskIndependentDefend);
            task->SetLocation(unit->GetLocation());
            task->SetHHourTimeClamped(task->GetStartTime());
            task->SetEndTimeClamped(mission->GetEndTime());
            plan->AddLinkedTask(task);
            if (taskGroup) {
                // The unit's force leaves the main group and the final reorganisation, so that
                // neither counts on troops now tied to a separate defence.
                if (ScenForceGroup* main = plan->GetMainForceGroup())
                    main->RemoveGroup(*taskGroup);
                ScenForceGroup* reorgGroup = finalReorg ? finalReorg->GetForceGroup() : nullptr;
                if (reorgGroup && reorgGroup->SharesForceWith(*taskGroup))
                    reorgGroup->RemoveGroup(*taskGroup);
            }
            task->UnlinkAll();
            task->SetChangeKind(kChangeFull);
            task->SetVersionStamp(now, false);
            replan = true;
            major = true;
            // The reserve goes in only if it is already current, is not the task being repaired
            // and there is an attack to join. The attack passed on can still be null, for example
            // with no assault planned and no other attack left; CommitReserve then does nothing.
            if (reserve && reserve->GetStatus() == kTaskCurrent && reserve != task && (!attacks.empty() || assault))
                CommitReserve(reserve, noAssault ? (attacks.empty() ? nullptr : attacks.front()) : assault, now);
        } else if (mission && objective && mission->GetLocation() != objective->GetLocation()) {
            // The attack cannot go on as planned, or fuel is short, but the mission lies somewhere
            // other than the objective, so a new schedule is worth trying. Where the two coincide,
            // the plan is given up.
            reschedule();
        } else {
            fallback = true;
        }
    } else if (missionType == kTaskDelay || missionType == kTaskWithdraw) {
        if (offered && fuel) {
            switch (task->GetPlanTaskType()) {
            case kPlanTaskBlocking:
            case kPlanTaskReserve:
            case kPlanTaskRearguard:
            case kPlanTaskBlockDefend:
            case kPlanTaskBlockWithdrawal:
            case kPlanTaskMainAdvance:
            case kPlanTaskMainDefend:
                // Losing a task in one of these roles has the whole mission scheduled again; in
                // any other role only the task itself changes, into a defence on the spot.
                reschedule();
                break;
            default:
                if (IsDefenceAlready(*task, *unit, -1))
                    break;
                TurnIntoDefence(*task, *unit, now);
                replan = true;
                major = true;
                break;
            }
        } else {
            fallback = true;
        }
    } else if (offered && fuel) {
        // In other missions, a move or assault given up for lack of the unit's own fuel stays as
        // it is while the plan has fuel to continue, and so does a defence already at the unit's
        // position.
        if (!(m_reason == kReasonOutOfFuel && IsMoveOrAssault(*task)) && !IsDefenceAlready(*task, *unit, -1)) {
            TurnIntoDefence(*task, *unit, now);
            replan = true;
            major = true;
        }
    } else {
        fallback = true;
    }

    if (fallback) {
        // The plan is ended before the current ones are counted. With fewer than two the assigner
        // bunkers down; otherwise its plan is rebuilt.
        ScenMissionPlan* after = scheduling->EndMissionPlan(plan, reason, nullptr);
        if (assigner->GetOpPlan()->CountCurrent() < 2) {
            scheduling->CreateHoldingTask(BunkerDownRequest(after));
            AbandonMissionStamp(*assigner, kProcedureBunkerDown, now);
            AbandonMissionStamp(*assigner, kProcedureCompanyReview, now);
        } else {
            scheduling->RebuildPlan(2, nullptr);
        }
        replan = true;
    }
    // Major is true only where a task was turned into a defence; a new schedule or an ended plan
    // replans without it.
    if (replan)
        scheduling->Replan(0, 1, major);
}

void ScenAbandonMissionEvent::CommitReserve(ScenTask* reserve, ScenTask* committed, const ZRDateTime& now)
{
    ScenRealForce* assigner = GetAssigner();
    ScenForceGroup* reserveGroup = reserve->GetForceGroup();
    // A missing, finished or otherwise inactive attack, or an empty reserve, leaves everything
    // unchanged.
    if (!committed || !AbandonMissionEventIsRunning(committed) || !reserveGroup || !reserveGroup->HasRootForce())
        return;
    const ForceGroupValues& values = *reserveGroup->GetValues();
    // Only line and line support units are handed over, so a reserve with neither has nothing to
    // give.
    if (values.lineCount == 0 && values.lineSupportCount == 0)
        return;
    ScenForceGroup rest;
    reserveGroup->CopyTo(rest);
    // The root is noted before the transfer, which may take that very unit out of the copy; the
    // report below still needs it.
    ScenRealForce* reserveRoot = rest.GetRootForce();
    if (ScenForceGroup* committedGroup = committed->GetForceGroup())
        TransferLineAndLineSptUnits(rest, *committedGroup);
    if (rest.HasRootForce() && rest.GetNodeCount() > 0) {
        // Whatever was not handed over stays on as the reserve. If nothing is left, the reserve
        // task is finished with its own reason.
        rest.CopyTo(*reserveGroup);
        reserve->SetChangeKind(kChangeFull);
        reserve->SetVersionStamp(now, false);
        // The schedule flag is set only on tasks the assigner carries out itself, here and for the
        // attack below.
        if (reserve->GetForce() == assigner)
            reserve->SetScheduleFlag(true);
    } else {
        assigner->GetPlanScheduling()->FinishTask(reserve, 1, kReasonReserveCommitted, 0);
    }
    if (assigner->IsInPlayerPlan())
        ScenReport::ReportReserveCommitted(assigner, reserveRoot);
    committed->SetVersionStamp(now, false);
    // An attack still in the future gets just the new version stamp; one under way is also marked
    // as fully changed.
    if (committed->GetStatus() == kTaskCurrent)
        committed->SetChangeKind(kChangeFull);
    if (committed->GetForce() == assigner)
        committed->SetScheduleFlag(true);
}

// These can give null. Process tests for that before it calls the repairs, and Cancel before it
// touches a unit or task.
ScenRealForce* ScenAbandonMissionEvent::GetAssigner() const { return m_assigner.Get(); }
ScenRealForce* ScenAbandonMissionEvent::GetUnit() const { return m_unit.Get(); }
ScenMissionPlan* ScenAbandonMissionEvent::GetMissionPlan() const { return m_missionPlan.Get(); }
ScenTask* ScenAbandonMissionEvent::GetTask() const { return m_task.Get(); }

void ScenAbandonMissionEvent::SetAssigner(ScenRealForce* assigner)
{
    // Cancel is the counterpart that takes the event off this unit and the one set by SetUnit.
    BindUnit(m_assigner, assigner);
}

void ScenAbandonMissionEvent::SetUnit(ScenRealForce* unit)
{
    BindUnit(m_unit, unit);
}

void ScenAbandonMissionEvent::SetMissionPlan(ScenMissionPlan* plan)
{
    // The plan is not told of the event, so Cancel has nothing to undo there.
    m_missionPlan = plan;
    SetChanged();
}

void ScenAbandonMissionEvent::SetTask(ScenTask* task)
{
    m_task = task;
    // The event is not taken off a task set earlier, so this is meant for an event that has none
    // yet, as in Create.
    if (task)
        task->AddAbandonMissionEvent(this);
    SetChanged();
}

void ScenAbandonMissionEvent::ClearTask()
{
    // The task's own list is left alone, as the task is going away; Cancel then finds no task and
    // skips that step.
    m_task.SetNull();
    SetChanged();
}

void ScenAbandonMissionEvent::SetReason(int32_t reason)
{
    m_reason = reason;
    SetChanged();
}
