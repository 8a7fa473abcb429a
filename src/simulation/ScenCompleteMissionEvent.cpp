/*
 * Brings the news that a mission has ended to the headquarters that assigned its boss task. Create
 * fills the event and schedules it for the current time. Process finishes the task in the
 * assigner's plan, then either winds up a plan led by another unit or tries to pull following
 * tasks forward, and asks for a replan. The task's version, copied at creation, shows whether the
 * task has changed since. Task and event refer to each other, so setting the task and cancelling
 * must keep both ends in step.
 */
#include "simulation/ScenCompleteMissionEvent.h"

#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenCompleteMissionEvent, ScenEvent)

namespace {
constexpr int32_t kVersionAchieved = 140;
constexpr int32_t kVersionTaskVersion = 155;
// Older files did not store the task's version: the task's own is taken.
constexpr int32_t kVersionUnknown = -1;

// The superior's plan holds the boss task among its plan tasks or linked tasks.
bool CompleteMissionEventHoldsTask(const ScenMissionPlan& plan, const ScenTask* task)
{
    return plan.ContainsTask(task) || plan.HasTask(task);
}

// The earliest start of the running tasks that follow; the scenario's end
// when none.
ZRDateTime GetEarliestFollowOnStart(const ScenTask& task)
{
    const ScenScenario* scenario = ScenScenario::Get();
    // The scenario's end is only a fallback: the first follower found replaces it whatever its
    // start, and references that yield no task are skipped.
    ZRDateTime earliest = scenario ? scenario->GetEndTime() : ZRDateTime(0);
    bool found = false;
    for (const CPodIDPtr<ScenTask>& entry : task.GetFollowingTasks()) {
        const ScenTask* next = entry.Get();
        if (next && (!found || next->GetStartTime() < earliest)) {
            earliest = next->GetStartTime();
            found = true;
        }
    }
    return earliest;
}

} // namespace

// The tests run in order, so a mission of 200 men is never large, however strong. With 500 men
// against 1000 the ratio 0.5 passes. With 300 against 1000 the ratio 0.3 fails and combat power
// decides: 60 against 120 is exactly half and passes.
bool IsLargeMission(const ForceGroupValues& mission, const ForceGroupValues& opPlan)
{
    constexpr int32_t kNeverLarge = 200;
    constexpr int32_t kAlwaysLarge = 3000;
    if (mission.personnel <= kNeverLarge || opPlan.personnel <= 0)
        return false;
    if (mission.personnel > kAlwaysLarge)
        return true;
    if (CPodFloat::Ratio(mission.personnel, opPlan.personnel) > CPodFloat(0.4))
        return true;
    // Both powers must be above zero, which also keeps a zero out of the divisor.
    return mission.combatPower > CPodFloat(0) && opPlan.combatPower > CPodFloat(0) &&
           mission.combatPower / opPlan.combatPower >= CPodFloat(0.5);
}

ScenCompleteMissionEvent::ScenCompleteMissionEvent() = default;

ScenCompleteMissionEvent::~ScenCompleteMissionEvent() = default;

// Returns null, with nothing created, if the unit, its database or the boss task is missing.
// Without a scenario the event is still returned, but it is not scheduled.
ScenCompleteMissionEvent* ScenCompleteMissionEvent::Create(ScenRealForce* unit, ScenTask* bossTask, bool achieved)
{
    if (!unit || !unit->GetDatabase() || !bossTask)
        return nullptr;
    auto* event = static_cast<ScenCompleteMissionEvent*>(StaticClass().Create());
    unit->GetDatabase()->Add(event);
    event->SetTime(ScenarioNow());
    event->SetAssigner(bossTask->GetAssigner());
    event->SetUnit(unit);
    event->SetMissionPlan(bossTask->GetMissionPlan());
    event->SetTask(bossTask);
    event->SetAchieved(achieved);
    event->SetTaskVersion(bossTask->GetVersionCount());
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    return event;
}

void ScenCompleteMissionEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    archive.TransferObject(m_assigner);
    archive.TransferObject(m_unit);
    archive.TransferObject(m_missionPlan);
    archive.TransferObject(m_task);
    // Loading a file from before version 140 leaves the member alone, so a new event keeps 0 and
    // reads as not achieved.
    if (version >= kVersionAchieved)
        archive.TransferAsByte(m_achieved);
    if (version >= kVersionTaskVersion)
        archive.Transfer(m_taskVersion);
    else if (archive.IsLoading())
        m_taskVersion = kVersionUnknown;
}

void ScenCompleteMissionEvent::Cancel()
{
    // An event that nobody holds takes no local reference, since dropping that sole reference at
    // the end would bring the count back to zero.
    CPtr<ScenCompleteMissionEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenRealForce* unit = GetAssigner())
        unit->RemoveEvent(this);
    if (ScenRealForce* unit = GetUnit())
        unit->RemoveEvent(this);
    if (ScenTask* task = GetTask())
        task->RemoveCompleteMissionEvent(this);
    ScenEvent::Cancel();
}

void ScenCompleteMissionEvent::Process()
{
    ScenRealForce* assigner = GetAssigner();
    ScenRealForce* unit = GetUnit();
    ScenMissionPlan* plan = GetMissionPlan();
    ScenTask* task = GetTask();
    ScenOpPlan* opPlan = assigner ? assigner->GetOpPlan() : nullptr;
    ScenPlanScheduling* scheduling = assigner ? assigner->GetPlanScheduling() : nullptr;
    // The plan must still belong to the assigner's op plan and still hold the task; otherwise
    // nothing is finished or replanned.
    if (!opPlan || !scheduling || !plan || !task || !opPlan->HasMissionPlan(plan) || !CompleteMissionEventHoldsTask(*plan, task))
        return;
    // The task can be deleted while the event is being processed, so the event holds itself until
    // Process returns.
    CPtr<ScenCompleteMissionEvent> self(this);
    const ZRDateTime now = ScenarioNow();
    const bool detached = plan->IsForOtherSubject();
    const int32_t current = task->GetVersionCount();
    // An event loaded without a version takes the task's present one and so can't count as stale.
    const int32_t version = m_taskVersion == kVersionUnknown ? current : m_taskVersion;

    // The task is finished only for the unit that holds it and only at the matching version. The
    // last argument is 1 for achieved, 2 for not.
    if (unit && task->GetForce() == unit && version == current)
        scheduling->FinishTask(task, 1, 0, IsAchieved() ? 1 : 2);
    // A stale completion, or one from a unit that has changed superior.
    if (!unit || unit->GetSuperForce() != assigner || version < current) {
        // A unit that has changed superior still closes the detached plan it leads if the version
        // matches, but CompleteDetachedPlan, which reuses the freed forces, is not reached.
        if (detached && plan->GetPlanSubject() == unit && version == current)
            scheduling->EndMissionPlan(plan, 0, nullptr);
        return;
    }
    if (detached) {
        CompleteDetachedPlan();
        return;
    }
    bool replanned = false;
    const ZRDateTime nextMinute = now + ZRDuration(1);
    if (task->HasNoFollowingTasks()) {
        const ScenTask* objective = plan->GetObjectiveTask();
        // With nothing to follow, the mission is scheduled again only if its task is obsolete in
        // the plan, the objective runs on past the next minute and some force is uncommitted.
        if (plan->IsObsoleteTask(task) && objective && objective->GetEndTime() > nextMinute) {
            const ScenScenario* scenario = ScenScenario::Get();
            ScenForceGroup uncommitted;
            ZRDateTime earliest = (scenario ? scenario->GetEndTime() : now) + ZRDuration(1);
            DetermineUncommittedFG(*task, uncommitted, earliest, true);
            if (uncommitted.HasRootForce())
                scheduling->ScheduleMission(plan, 2, 1, 0, nullptr);
        }
    } else {
        const ZRDateTime earliest = GetEarliestFollowOnStart(*task);
        ScenPlanSlippage* slippage = assigner->GetPlanSlippage();
        // Time can be gained only if the first follower starts later than the next minute. At
        // 10:00, a follower due at 10:30 offers CribTask up to 29 minutes.
        if (earliest > nextMinute && slippage) {
            SlippageRecords records;
            const ZRDuration gain = slippage->CribTask(task, earliest - nextMinute, records, assigner);
            if (gain.GetMinutes() > 0) {
                slippage->EstimateTimes(records, assigner);
                replanned = true;
                // The estimates are written to the plan only if it has a boss task, yet the replan
                // below is told of the gain either way.
                if (plan->GetBossTask())
                    slippage->ApplyEstimatedTimes(plan, records);
            }
        }
    }
    // This is reached even when nothing was gained or scheduled; the first argument carries the
    // difference.
    scheduling->Replan(replanned ? 1 : 0, 0, false);
}

void ScenCompleteMissionEvent::CompleteDetachedPlan()
{
    ScenRealForce* assigner = GetAssigner();
    ScenMissionPlan* plan = GetMissionPlan();
    ScenPlanScheduling* scheduling = assigner ? assigner->GetPlanScheduling() : nullptr;
    if (!scheduling || !plan)
        return;
    // The freed forces, less those a following plan keeps committed.
    ScenForceGroup freed;
    // The group is copied before the plan ends, so what follows works on the copy and doesn't
    // depend on what the ended plan keeps.
    if (ScenForceGroup* total = plan->GetTotalForceGroup())
        total->CopyTo(freed);
    if (const ScenMissionPlan* next = plan->GetNextPlan())
        if (next->GetStatus() == ScenMissionPlan::kCurrent || next->GetStatus() == ScenMissionPlan::kFuture)
            if (const ScenForceGroup* nextTotal = next->GetTotalForceGroup())
                freed.RemoveGroup(*nextTotal);
    scheduling->EndMissionPlan(plan, 0, nullptr);
    // The plan has been ended by now in any case; having no freed forces, or an assigner in a
    // player's plan, stops only the replanning.
    if (!freed.HasRootForce() || assigner->IsInPlayerPlan())
        return;
    ScenForceGroup* opGroup = assigner->GetOpPlanForceGroup();
    const bool large = opGroup && IsLargeMission(*freed.GetValues(), *opGroup->GetValues());
    const ScenTask* current = assigner->GetCurrentTask();
    const ScenMissionPlan* currentPlan = current ? current->GetMissionPlan() : nullptr;
    // The whole plan is rebuilt for a large mission, a bunkering assigner, or one whose current
    // task has no plan with a boss task. Otherwise the freed forces just join the plan that is
    // running.
    const bool reset = large || assigner->IsBunkeringDown() || !currentPlan || !currentPlan->GetBossTask();
    if (reset) {
        scheduling->RebuildPlan(2, nullptr);
    } else if (CPodDatabase* database = assigner->GetDatabase()) {
        // This group exists only for the BuildPlan call: it is filled from the local copy and
        // deleted as soon as the call returns.
        auto* joining = new ScenForceGroup();
        database->Add(joining);
        freed.CopyTo(*joining);
        scheduling->BuildPlan(0, 2, nullptr, joining, nullptr);
        joining->Delete();
    }
    scheduling->Replan(0, 1, !reset);
}

ScenRealForce* ScenCompleteMissionEvent::GetAssigner() const { return m_assigner.Get(); }
ScenRealForce* ScenCompleteMissionEvent::GetUnit() const { return m_unit.Get(); }
ScenMissionPlan* ScenCompleteMissionEvent::GetMissionPlan() const { return m_missionPlan.Get(); }
ScenTask* ScenCompleteMissionEvent::GetTask() const { return m_task.Get(); }

void ScenCompleteMissionEvent::SetAssigner(ScenRealForce* assigner)
{
    BindUnit(m_assigner, assigner);
}

void ScenCompleteMissionEvent::SetUnit(ScenRealForce* unit)
{
    BindUnit(m_unit, unit);
}

void ScenCompleteMissionEvent::SetMissionPlan(ScenMissionPlan* plan)
{
    m_missionPlan = plan;
    SetChanged();
}

void ScenCompleteMissionEvent::SetTask(ScenTask* task)
{
    m_task = task;
    if (task)
        task->AddCompleteMissionEvent(this);
    SetChanged();
}

void ScenCompleteMissionEvent::ClearTask()
{
    // Only this end of the link is cleared; the task's own list is not touched.
    m_task.SetNull();
    SetChanged();
}

void ScenCompleteMissionEvent::SetAchieved(bool achieved)
{
    m_achieved = achieved ? 1 : 0;
    SetChanged();
}

void ScenCompleteMissionEvent::SetTaskVersion(int32_t version)
{
    m_taskVersion = version;
    SetChanged();
}
