// Taking detachments back into the task's force group: those that stand on
// their holding positions and linked tasks within reach; and a unit that
// bunkered down or withdrew resuming its mission once the odds have turned.
#include <algorithm>
#include <vector>

#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/UnitActionHistory.h"

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

using namespace taskprocedures;

namespace {

// Brings detached forces back into a task's group and restarts a unit's mission when the force
// ratio favours it. AbsorbArrivedDetachments merges directly into the task's group and flags it
// for scheduling. ReassessRecovery and RecallIndependents instead have the mission scheduled again
// from a temporary work task. Those two are paced by procedure stamps set only after scheduling
// succeeds, so a failed attempt stays due.
constexpr int kRecoveryProcedure = 21;
constexpr int kRecallProcedure = 23;
constexpr int kActivityRecovering = 21;
constexpr int kActivityRecalling = 23;
constexpr int kReactionBunkeringDown = 1;

// A unit without procedure times is never due, so neither recovery nor recall takes place for it.
bool RecoveryIsOwnCycleDue(const ScenRealForce& unit, int procedure, const ZRDateTime& now)
{
    const SOPLastActionedTimes* procedures = unit.GetSOPTimes();
    return procedures && procedures->IsDue(procedure, now, true);
}

} // namespace

int TaskDoctrine::AbsorbArrivedDetachments(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenForceGroup* group = task.GetForceGroup();
    if (!unit || !plan || !group || unit->IsResting() || unit->IsReorging())
        return 0;
    ZRPoint<int32_t> point;
    bool hHourPending = false;
    // A unit with an attack objective in this plan takes nobody back for now.
    if (unit->FindAttackObjective(point, hHourPending, plan, nullptr, false, false))
        return 0;
    int result = 0;
    // Taken-back tasks are deleted: walk a copy of the list.
    const ScenMissionPlan::TaskList walk = plan->GetPlanTasks();
    for (const CPodIDPtr<ScenTask>& entry : walk) {
        CPodPtr<ScenTask> detached(entry.Get());
        if (!detached || detached.Get() == &task)
            continue;
        const int status = detached->GetStatus();
        const int type = detached->GetPlanTaskType();
        if (status == 0 || status == 3 || plan->IsObsoleteTask(detached.Get()) || type == kPlanTaskFirebase ||
            type == kPlanTaskIndependentDefend)
            continue;
        ScenRealForce* force = detached->GetForce();
        const ScenTask* current = force ? force->GetCurrentTask() : nullptr;
        const ScenForceGroup* detachedGroup = detached->GetForceGroup();
        // A detachment has arrived when its force is holding at the very location of the detached
        // task. Forces already in the group are passed over so that they are not added twice.
        if (!force || force == unit || group->Contains(force) || !current || current->GetType() != kTaskHold ||
            detached->GetLocation() != current->GetLocation() || !detachedGroup)
            continue;
        // The group is merged before the task is deleted, because it is read from that task.
        group->AddGroup(*detachedGroup);
        plan->RemovePlanTask(detached.Get());
        detached->Delete();
        task.SetScheduleFlag(true);
        MarkChanged(task, 8, Now());
        result = 4;
    }
    return result;
}

// Resumes the plan when the better of the two force ratios, adjusted for the commander and for
// luck, is good enough. Each adjustment runs from 0.8 to 1.2, so a ratio of 1.6 with both at their
// lowest is 1.6 * 0.64 = 1.024 and still passes the 1.0 test. No commander counts as determination
// 0.
int TaskDoctrine::ReassessRecovery(ScenMissionPlan* plan)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!unit || !mission || !scheduling)
        return 0;
    const ZRDateTime now = Now();
    if (!RecoveryIsOwnCycleDue(*unit, kRecoveryProcedure, now))
        return 0;
    const ScenTaskAnalysis& analysis = mission->GetAnalysis();
    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0);
    CPodFloat ratio = std::max(analysis.GetForceRatio(), analysis.GetNearbyForceRatio());
    ratio = ratio * CPodFloat::Interpolate(determination, CPodFloat(0.8), CPodFloat(1.2), 0);
    ratio = ratio * CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.8), CPodFloat(1.2), 0);
    // The ratio must beat both even odds and the value stored in the plan, so a plan with a high
    // stored value waits for better odds.
    if (!(ratio > plan->GetAnalysisValue()) || !(ratio > CPodFloat(1.0)))
        return 0;
    CPodPtr<ScenMissionPlan> keepPlan(plan);
    ScenTask* work = scheduling->MakeTemporaryWorkTask(plan, 2);
    if (!work || scheduling->ScheduleMission(plan, 2, 1, 0, work) != 0)
        return 0;
    Stamp(*unit, kRecoveryProcedure, now);
    Stamp(*unit, kReviewStamp, now);
    RecordActivity(*unit, kActivityRecovering, now);
    return 5;
}

// Works in two passes: it first collects the linked tasks that qualify, then merges their groups
// and deletes them. The return value is 0 both when nothing was recalled and when scheduling
// failed, and reason tells the two apart.
int TaskDoctrine::RecallIndependents(ScenTask& task, int& reason)
{
    reason = 0;
    ScenRealForce* unit = task.GetForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!unit || !plan || !objective || !scheduling)
        return 0;
    const ZRDateTime now = Now();
    if (!RecoveryIsOwnCycleDue(*unit, kRecallProcedure, now))
        return 0;
    const ZRPoint<int32_t> location = task.GetLocation();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // Without a core root force the reach tests run with a personnel of 0.
    const int32_t personnel = core && core->HasRootForce() ? core->GetValues()->personnel : 0;
    const bool attacking = unit->HasTaskOfType(kTaskAttack) || unit->HasTaskOfType(kTaskProbe);
    if (!IsWithinReach(unit->GetLocation(), location, personnel, attacking))
        return 0;

    const bool secure = objective->GetType() == kTaskSecure;
    // Decides whether a linked task may come back. For most objectives being near is enough. Under
    // a secure objective, an attack or probe returns only once its force has bunkered down, is
    // withdrawing or is on hold, whatever the distance.
    const auto closes = [&](const ScenTask& linked, const ScenRealForce& force) {
        const bool near = IsWithinReach(force.GetLocation(), location, personnel, false);
        if (!secure)
            return near;
        const int type = linked.GetType();
        if (type == kTaskAttack || type == kTaskProbe)
            return force.GetReactionStatus() == kReactionBunkeringDown || force.HasMissionTaskOfType(kTaskWithdraw) ||
                   force.IsOnHoldMission();
        if (type == kTaskDelay) {
            const CPodVector<ZRPoint<int32_t>>& route = linked.GetRoutePoints();
            const ZRPoint<int32_t> from = route.empty() ? linked.GetLocation() : route.front();
            // A delaying force is judged by where its route begins, or by the task's location if
            // it has no route. With an objective frontage of 1000 that point must lie within 500
            // of the task.
            return !from.IsFartherThan(location, objective->GetFrontage() / 2);
        }
        return near;
    };
    // Collecting first leaves the plan's task list unchanged while it is being walked.
    std::vector<CPodPtr<ScenTask>> recalled;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* linked = entry.Get();
        if (!linked || linked == &task)
            continue;
        const int status = linked->GetStatus();
        const int type = linked->GetPlanTaskType();
        if ((status != kTaskCurrent && status != kTaskFuture) || !plan->HasTask(linked) || type == kPlanTaskFirebase ||
            type == kPlanTaskDepot)
            continue;
        const ScenRealForce* force = linked->GetForce();
        // Forces that are resting, reorganising, refuelling or building a bridge finish that
        // first.
        if (!force || force->IsResting() || force->IsReorging() || force->IsRefueling() ||
            force->HasMissionTaskOfType(kTaskRest) || force->HasMissionTaskOfType(kTaskConstructBridge) ||
            !closes(*linked, *force))
            continue;
        recalled.emplace_back(linked);
    }
    if (recalled.empty())
        return 0;
    ScenForceGroup* group = task.GetForceGroup();
    ScenForceGroup* main = plan->GetMainForceGroup();
    ScenForceGroup* coreGroup = plan->GetCoreForceGroup();
    // The groups go into the task's, the core and the main group alike, so that all three agree on
    // who belongs to the mission. This must come before the deletions below, which take the linked
    // groups with them.
    for (const CPodPtr<ScenTask>& linked : recalled)
        if (const ScenForceGroup* linkedGroup = linked->GetForceGroup())
            for (ScenForceGroup* into : {group, coreGroup, main})
                if (into)
                    into->AddGroup(*linkedGroup);
    for (const CPodPtr<ScenTask>& linked : recalled) {
        // Each task is taken off the plan's lists before it is deleted, so that none of them still
        // refers to it.
        if (plan->IsObsoleteTask(linked.Get()))
            plan->RemoveObsoleteTask(linked.Get());
        if (plan->HasTask(linked.Get()))
            plan->RemoveLinkedTask(linked.Get());
        plan->RemovePlanTask(linked.Get());
        linked->Delete();
    }
    // The plan is held because its mission task is read again after scheduling.
    CPodPtr<ScenMissionPlan> keepPlan(plan);
    ScenTask* work = scheduling->MakeTemporaryWorkTask(plan, 2);
    reason = scheduling->ScheduleMission(plan, 2, 1, 0, work);
    if (reason != 0)
        return 0;
    const ScenTask* mission = plan->GetMissionTask();
    // The time left in the new mission is passed as the interval: at 10:00 with an end at 14:00
    // that is 240 minutes. Without a mission task the end is taken as now.
    if (SOPLastActionedTimes* procedures = unit->GetSOPTimes())
        procedures->SetActioned(kRecallProcedure, now, MinutesUntil(now, mission ? mission->GetEndTime() : now));
    Stamp(*unit, kReviewStamp, now);
    RecordActivity(*unit, kActivityRecalling, now);
    return 5;
}
