// How a unit ends its missions and tasks, and the least of what it does next:
// holding where it stands, re-staffing its current missions, assessing whether
// a subject may keep a mission.
#include <algorithm>
#include <vector>

#include "ai/tasks/AbandonReason.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PositionChoice.h"
#include "scenario/formations/ScenForceFormation.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/intel/LocationSearch.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/ScenReport.h"

namespace {

// The boss task reports back only to a superior plan of the reporting unit.
bool ReportsToSuperior(const ScenTask* boss, const ScenRealForce* unit)
{
    return boss && boss->GetForce() == unit && boss->GetMissionPlan();
}

// The reference is tested first, so a task without an event is not written to.
void DropTaskEvent(ScenTask& task)
{
    if (!task.GetTaskEventRef().IsNull())
        task.SetTaskEvent(nullptr);
}

// The unit sits on a Hold of its own: its current objective is a Hold of a
// self-assigned plan whose mission task is a Hold too.
bool IsOnOwnHold(const ScenRealForce& unit)
{
    const ScenTask* current = unit.GetCurrentTask();
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // A missing current task, plan, objective or mission task makes this false, and the plan is
    // read only once the objective taken from it is known to exist.
    return objective && mission && objective->GetType() == kTaskHold && plan->IsSelfAssigned() &&
           mission->GetType() == objective->GetType();
}

} // namespace

// Ends a plan as completed when the reason is 0 and as abandoned otherwise. The result is null for
// a null plan and for a self-assigned one, which is deleted here; any other plan comes back with
// its tasks stripped down to the objective. A caller must go on with the returned pointer, not
// with the one it passed in.
ScenMissionPlan* ScenPlanScheduling::EndMissionPlan(ScenMissionPlan* plan, int reason, ScenRealForce*)
{
    if (!plan)
        return nullptr;
    // Holds a reference across the notification, the removal from the op plan and the deletion
    // below, all of which act on the plan while it is still being used here.
    CPtr<ScenMissionPlan> keep(plan);
    plan->TellEnd(ScenMissionPlanEnd::kEnded, reason);
    ScenTask* boss = plan->GetBossTask();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* subject = plan->GetPlanSubject();
    // Read before SetStatus overwrites it further down. A plan that was already completed or
    // abandoned is not live, so ending it again raises no second event or report.
    const int status = plan->GetStatus();
    const bool live = status == ScenMissionPlan::kCurrent || status == ScenMissionPlan::kFuture;
    if (objective)
        objective->SetPlanningPointOne(ZRPoint<int32_t>::Null());

    // A self-assigned plan leaves no trace: it gets no final status and raises no event or report,
    // and its objective is not kept.
    if (plan->IsSelfAssigned()) {
        if (ScenOpPlan* opPlan = m_owner->GetOpPlan())
            opPlan->RemoveMissionPlan(plan);
        plan->Delete();
        return nullptr;
    }
    if (reason != 0) {
        plan->SetStatus(ScenMissionPlan::kAbandoned);
        if (objective)
            objective->SetStatus(kTaskAbandoned);
        if (live) {
            // An abandoned plan is reported to the player whether it was Current or still Future;
            // the event to the superior also needs a boss task that passes ReportsToSuperior.
            if (ReportsToSuperior(boss, m_owner))
                ScenAbandonMissionEvent::Create(m_owner, boss, reason);
            if (m_owner->IsInPlayerPlan())
                ScenReport::ReportMissionAbandoned(m_owner, plan, reason);
        }
    } else {
        plan->SetStatus(ScenMissionPlan::kCompleted);
        if (objective)
            objective->SetStatus(kTaskCompleted);
        if (live) {
            // A plan without an objective counts as not achieved. The event takes this value as it
            // is, while the report below takes its opposite.
            const bool achieved = objective && objective->IsAchieved();
            if (ReportsToSuperior(boss, m_owner))
                ScenCompleteMissionEvent::Create(m_owner, boss, achieved);
            // Stricter than the abandon report: a plan that was still Future, or that has no
            // subject, completes without a word to the player.
            if (m_owner->IsInPlayerPlan() && status == ScenMissionPlan::kCurrent && subject)
                ScenReport::ReportMissionCompleted(subject, plan, !achieved);
        }
    }
    // The finished plan keeps only its objective: its own tasks go.
    std::vector<ScenTask*> tasks;
    // The pointers are copied out first because RemovePlanTask changes the list that this loop
    // walks.
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        if (entry.Get())
            tasks.push_back(entry.Get());
    for (ScenTask* task : tasks) {
        plan->RemovePlanTask(task);
        task->Delete();
    }
    // The plan lets go of its mission task before that task is deleted, so it never points at a
    // dead one. Mission and objective may be the same task, and then it must survive as the
    // objective.
    if (ScenTask* mission = plan->GetMissionTask()) {
        plan->SetMissionTask(nullptr);
        if (mission != objective)
            mission->Delete();
    }
    plan->ReleaseCrossingPoint();
    plan->ReleaseLinkedCrossings();
    return plan;
}

// Closes a single task: a non-zero reason abandons it, 0 completes it. For a completed task
// resultKind 1 forces success and 2 forces failure; any other value has the result worked out from
// the mission and the tasks that follow. The checkFlag matters only in that last case, and only at
// the mission's own location.
void ScenPlanScheduling::FinishTask(ScenTask* task, int checkFlag, int reason, int resultKind)
{
    if (!task)
        return;
    CPtr<ScenTask> keep(task);
    ScenMissionPlan* plan = task->GetMissionPlan();
    const int type = task->GetType();
    // A unit minding its own Hold has nothing to tell the player.
    const bool reports = m_owner->IsInPlayerPlan() && !IsOnOwnHold(*m_owner);
    // Comes before the early return below, so reached waypoints are dropped even when the task was
    // already finished.
    PruneReachedWaypoints(task);
    // Finishing a task twice is harmless to its record: status, times and version stamp stay as
    // the first call left them and nothing is reported again.
    if (task->GetStatus() == kTaskCompleted || task->GetStatus() == kTaskAbandoned) {
        DropTaskEvent(*task);
        scheduling::ReleaseFormation(*task);
        return;
    }
    const ZRDateTime now = ScenarioNow();
    if (reason != 0) {
        task->SetStatus(kTaskAbandoned);
        if (reports) {
            // An attack ended for this reason carries the abandoned status, yet the player is told
            // that it was completed and did not fail.
            if (reason == kReasonCompletedAttack)
                ScenReport::ReportTaskCompleted(m_owner, task, false);
            else
                ScenReport::ReportTaskAbandoned(m_owner, task, reason);
        }
    } else {
        task->SetStatus(kTaskCompleted);
        bool failed = false;
        if (resultKind == 2) {
            failed = true;
        } else if (resultKind != 1) {
            // At the mission's location the mission's own success decides, and only if checkFlag
            // is 1; with another flag the task passes. Elsewhere a task with a follower for this
            // unit is just a step on the way and cannot fail, so only the last one is tested by
            // IsAchieved.
            const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
            if (mission && mission->GetLocation() == task->GetLocation())
                failed = checkFlag == 1 && !mission->IsAchieved();
            else if (task->FindFollowingTaskOfForce(m_owner))
                failed = false;
            else
                failed = !task->IsAchieved();
        }
        if (reports)
            ScenReport::ReportTaskCompleted(m_owner, task, failed);
        // Times still ahead are pulled back to now, past ones stay. A task planned for 10:00 to
        // 14:00 and completed at 12:00 becomes 10:00 to 12:00; completed at 09:00, it starts and
        // ends at 09:00. The H-hour is taken after the start has been corrected.
        if (task->GetStartTime() > now)
            task->SetStartTime(now);
        if (task->GetEndTime() > now)
            task->SetEndTime(now);
        task->SetHHourTime(task->GetStartTime());
        if (task->GetStartAtTime() > now)
            task->SetStartAtTime(now);
    }
    task->SetVersionStamp(now, false);
    // The event and the formation are dropped only for a task of this unit; a task of another
    // force keeps both here.
    if (task->GetForce() == m_owner) {
        DropTaskEvent(*task);
        scheduling::ReleaseFormation(*task);
    }
    // The crossing is unlinked from the plan whether the bridge task was completed or abandoned.
    if (type == kTaskConstructBridge && plan)
        if (ScenCrossingPoint* crossing = task->GetCrossingPoint())
            plan->RemoveLinkedCrossing(crossing);
}

// Acts only on the last Move of a chain. The objective and the boss task have their own waypoints,
// and each loses its first one if the force is already within reach of it. One call takes at most
// one waypoint from each and never the last one left.
void ScenPlanScheduling::PruneReachedWaypoints(ScenTask* task)
{
    if (!task || task->GetType() != kTaskMove || !task->HasNoFollowingTasks())
        return;
    const ScenMissionPlan* plan = task->GetMissionPlan();
    if (!plan)
        return;
    const ScenBaseForce* force = task->GetForce();
    const ForceGroupValues* values = task->GetForceGroupValues();
    if (!force || !values)
        return;
    for (ScenTask* target : {plan->GetObjectiveTask(), plan->GetBossTask()}) {
        if (!target || target->GetWaypointCount() <= 1)
            continue;
        if (IsWithinReach(force->GetLocation(), target->GetWaypoint(0), values->personnel, false))
            target->RemoveWaypoint(0);
    }
}

// A group passed in takes precedence over the plan's total group. Where there is no group, or one
// without a root force, there is nothing to measure and the answer is yes.
bool ScenPlanScheduling::HasFuelToContinue(const ScenMissionPlan* plan, ScenForceGroup* group) const
{
    if (!group)
        group = plan ? plan->GetTotalForceGroup() : nullptr;
    if (!group || !group->HasRootForce())
        return true;
    const ForceGroupValues& values = *group->GetValues();
    // Without fuelled vehicles, or from half full upwards, the depots are not asked. A level of
    // 0.5 passes at once; 0.4 passes only if the supplying depots average at least 0.25.
    if (values.fuelledVehicleCount == 0 || values.fuelLevel >= CPodFloat(0.5))
        return true;
    // Low tanks will do while the depots behind the group can fill them.
    return GetAveFuelLevelForSupplyingDepots(*group) >= CPodFloat(0.25);
}

// Refills the list with the Current plans in op plan order. A null or empty filter lets all of
// them through. The filter must be a different vector from the output, which is cleared before the
// filter is searched.
void ScenPlanScheduling::GetCurrentMissionPlans(std::vector<CPodPtr<ScenMissionPlan>>& plans,
                                                const std::vector<CPodPtr<ScenMissionPlan>>* filter) const
{
    const bool filtered = filter && !filter->empty();
    plans.clear();
    const ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == ScenMissionPlan::kCurrent) {
            if (filtered && std::none_of(filter->begin(), filter->end(),
                                         [plan](const CPodPtr<ScenMissionPlan>& kept) { return kept.Get() == plan; }))
                continue;
            plans.push_back(CPodPtr<ScenMissionPlan>(plan));
        }
}

// Brings the unit's plans into order before building anew: plans without a boss task go first, the
// rest are reviewed, and completed ones are deleted only after that review. The Current plans are
// counted last, so the choice below rests on what survived.
void ScenPlanScheduling::RebuildPlan(int buildMode, ScenRealForce* sender)
{
    ScenOpPlan* opPlan = m_owner->GetOpPlan();
    m_owner->SetReactionStatus(0);
    DeletePlansWithoutBossTask();
    ReviewMissionPlans(false, sender);
    if (opPlan) {
        opPlan->ClearPlanLinks();
        opPlan->ClearPostponedMissionPlans();
    }
    DeleteCompletedPlans();
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    GetCurrentMissionPlans(plans);
    // BuildPlan runs only when at least one Current plan is left. Otherwise, and also when the
    // unit has no op plan, the unit is given a Hold.
    if (plans.empty())
        CreateIndependentTask(1, 1, 0, nullptr, ZRDateTime(), kTaskHold, ZRPoint<int32_t>());
    else
        BuildPlan(0, buildMode, sender, nullptr, nullptr);
}
