// The phase tasks of a Move plan, the one task of a formation move, and the
// fitting of the whole plan into the mission's time.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Upper bound for both frontage and depth of a Construct Bridge task. CreatePhaseTask only ever
// shrinks to it: 1500 by 600 becomes 1000 by 600.
constexpr int32_t kBridgeTaskExtent = 1000;

// A task in another status holds nothing up: LatestCountedPredecessorEnd passes over it.
bool MovePhasesIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// The latest end of the active predecessors that are not Unreachable
// Defends; false when there is none.
bool LatestCountedPredecessorEnd(const ScenTask& task, ZRDateTime& latest)
{
    bool any = false;
    for (const CPodIDPtr<ScenTask>& entry : task.GetPrecedingTasks()) {
        const ScenTask* before = entry.Get();
        if (!before || !MovePhasesIsActive(*before) || before->GetPlanTaskType() == kPlanTaskUnreachableDefend)
            continue;
        // The first counted end is taken as it is, because the caller's value may be unset; only
        // later ones are compared with it.
        latest = any ? std::max(latest, before->GetEndTime()) : before->GetEndTime();
        any = true;
    }
    return any;
}

int32_t MovePhasesPersonnelOf(ScenForceGroup& group)
{
    const ForceGroupValues* values = group.GetValues();
    return values ? values->personnel : 0;
}

// The mission, its linked and its Unreachable Defend tasks end no later than G.
void EndPlanAt(ScenMissionPlan& plan, ScenTask& mission, const ZRDateTime& end)
{
    mission.SetEndTimeClamped(end);
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        // A task that HasTask accepts is given the end without comparing, so one that ended
        // earlier is moved too. Other Unreachable Defends are only shortened, and the remaining
        // tasks keep their times.
        if (plan.HasTask(task))
            task->SetEndTimeClamped(end);
        else if (task->GetPlanTaskType() == kPlanTaskUnreachableDefend && task->GetEndTime() > end)
            task->SetEndTimeClamped(end);
    }
}

} // namespace

// Returns null before anything is created when the plan has no mission task or the unit no
// scheduling. Once the task exists, the order is group, place, links, times, settings and
// formation, as later steps read what earlier ones stored.
ScenTask* CreatePhaseTask(ScenMissionPlan* plan, int taskType, int planTaskType,
                          const std::vector<ZRPoint<int32_t>>& points,
                          const std::vector<CPodPtr<ScenTask>>& predecessors, ScenForceGroup* group)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return nullptr;
    // The unit is settled before a missing group is replaced by the main group below. A call
    // without a group therefore works for the plan subject, even if the main group has another
    // root.
    ScenRealForce* unit = group && group->HasRootForce() ? group->GetRootForce() : plan->GetPlanSubject();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    if (!scheduling)
        return nullptr;
    const bool formationMove = plan->IsFormationMove(mission);
    const int type = taskType == kTaskBlank ? mission->GetType() : taskType;
    if (!group)
        group = plan->GetMainForceGroup();

    ScenTask* task = scheduling->CreateTask(unit, type, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    // The task has a force group of its own, which is filled from the given one; the caller's
    // group stays with the caller.
    if (ScenForceGroup* own = task->GetForceGroup(); own && group)
        group->CopyTo(*own);

    // A static unit cannot go to the points, so its task lies where it stands. Bombard and Fire
    // keep the points, since they do not need the unit to move.
    if (unit->IsStatic() && type != kTaskBombard && type != kTaskFire)
        task->SetLocation(unit->GetLocation());
    else
        task->LoadWaypoints(points);

    // The start lies at least one minute ahead of now, even when the mission has already begun.
    ZRDateTime start = std::max(ScenarioNow() + ZRDuration(1), mission->GetStartTime());
    if (!predecessors.empty()) {
        for (const CPodPtr<ScenTask>& entry : predecessors) {
            ScenTask* before = entry.Get();
            if (!before || before == task)
                continue;
            // The link is kept on both tasks, and each side is tested first so that a predecessor
            // given twice is entered once.
            if (!task->IsPrecedingTask(before))
                task->AddPrecedingTask(before);
            if (!before->IsFollowingTask(task))
                before->AddFollowingTask(task);
        }
        // An Unreachable Defend waits only as long as the others: it is cut
        // to their end. With none of them it is left as it stands.
        ZRDateTime latest;
        // The links of the task are read here, not the argument. With ends at 12:00 and 12:30 and
        // an Unreachable Defend until 15:00, the task starts no earlier than 12:31 and the Defend
        // is cut to 12:30.
        if (LatestCountedPredecessorEnd(*task, latest)) {
            start = std::max(start, latest + ZRDuration(1));
            for (const CPodIDPtr<ScenTask>& entry : task->GetPrecedingTasks()) {
                ScenTask* before = entry.Get();
                if (before && before->GetPlanTaskType() == kPlanTaskUnreachableDefend &&
                    before->GetEndTime() > latest)
                    before->SetEndTimeClamped(latest);
            }
        }
    }
    // Predecessors may push the start past the mission's end. The task then still lasts a minute,
    // and its end lies beyond the mission's.
    const ZRDateTime end = std::max(mission->GetEndTime(), start + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    // The H-hour is read back from the task, because the clamping setter may have stored another
    // start than the one computed.
    task->SetHHourTimeClamped(task->GetStartTime());
    if (predecessors.empty())
        task->EstimateTimings(mission, 2, nullptr);
    else
        task->SetStartAtTime(task->GetStartTime());

    // The mission's settings go in first, so that the bridge limits, route type and plan task type
    // set further down have the last word.
    task->CopySettingsFrom(*mission);
    task->SetPriority(mission->GetPriority());
    ScenFormationSubGroup* subGroup = nullptr;
    // Only the plan subject of a formation move looks up its subgroup in the objective; for others
    // it stays null.
    if (formationMove && unit == plan->GetPlanSubject())
        if (ScenTask* objective = plan->GetObjectiveTask()) {
            subGroup = objective->FindSubGroupOfForce(unit);
            task->SetFormationSubGroup(subGroup);
        }
    task->SetFormationFrom(*mission, true, false, subGroup, nullptr);
    // The limits apply to the frontage and depth the formation has just given, so this must follow
    // SetFormationFrom.
    if (type == kTaskConstructBridge) {
        task->SetFrontage(std::min(task->GetFrontage(), kBridgeTaskExtent));
        task->SetDepth(std::min(task->GetDepth(), kBridgeTaskExtent));
        // Bridging starts at once: no preparation allowance before the work.
        task->SetRestLevel(0);
    }
    task->SetRouteType(mission->GetRouteType());
    task->SetPlanTaskType(planTaskType);
    return task;
}

ScenTask* PlanFormationMove(ScenMissionPlan* plan, const FPRouteOutput& missionRoute)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* group = plan ? plan->GetMainForceGroup() : nullptr;
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    if (!mission || !root)
        return nullptr;
    const Point destination = mission->GetLocation();
    const ZRDateTime start = std::max(ScenarioNow(), mission->GetStartTime());
    const bool subject = root == plan->GetPlanSubject();

    int type = kTaskMove;
    int planType = subject ? kPlanTaskMove : kPlanTaskIndependentMove;
    // Standing on the exact destination is not enough: the place must also be within reach for the
    // group's personnel. Otherwise the task stays a Move.
    if (root->GetLocation() == destination &&
        IsWithinReach(root->GetLocation(), destination, MovePhasesPersonnelOf(*group), false)) {
        type = kTaskDefend;
        planType = subject ? kPlanTaskReachableDefend : kPlanTaskIndependentDefend;
    }
    std::vector<Point> waypoints;
    mission->CopyWaypointsTo(waypoints);
    ScenTask* task = CreatePhaseTask(plan, type, planType, waypoints, {}, group);
    if (!task || type != kTaskMove)
        return task;

    const auto& points = missionRoute.GetPoints();
    // The mission's route serves only the plan subject, and only if it runs exactly from the
    // root's place to the destination. The end set by CreatePhaseTask then stands.
    if (subject && !points.empty() && points.front() == root->GetLocation() && points.back() == destination) {
        task->SetRoute(missionRoute);
        return task;
    }
    FPRouteOutput route;
    // The new task is passed as the one to skip. It is already in the plan, and its own
    // destination would otherwise be taken as the root's starting place. The route found here
    // gives the time only and is not stored in the task.
    const ZRDuration duration = EstimateGroupRoute(plan, route, mission, *group, destination, task, start);
    task->SetEndTimeClamped(task->GetStartAtTime() + duration);
    return task;
}

void ReleaseIsolatedUnreachableDefends(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    ScenForceGroup* main = plan->GetMainForceGroup();
    // The tasks are collected first, so that linking them does not touch the plan's list while it
    // is being walked.
    std::vector<ScenTask*> isolated;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskUnreachableDefend &&
                                          task->HasNoFollowingTasks() && task->HasNoPrecedingTasks())
            isolated.push_back(task);
    for (ScenTask* task : isolated) {
        plan->AddLinkedTask(task);
        if (main && task->GetForceGroup())
            main->RemoveGroup(*task->GetForceGroup());
    }
}

int FitPlanToMissionTime(ScenMissionPlan* plan)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!mission || !objective)
        return 0;
    const ZRDateTime latest = plan->GetLatestTaskEnd(true, true, true);
    // Without a task to fit there is nothing to pull the mission's end to.
    if (latest == ZRDateTime(0))
        return 0;
    const ZRDateTime missionEnd = mission->GetEndTime();
    const ZRDateTime objectiveEnd = objective->GetEndTime();
    ScenRealForce* unit = mission->GetForce();
    if (latest == missionEnd)
        return 0;
    // With a mission end of 12:00 and an objective end of 14:00, a latest task end of 10:00 pulls
    // the mission in and one of 13:00 moves it out. Neither needs the assigner.
    if (latest < missionEnd || !(latest > objectiveEnd)) {
        EndPlanAt(*plan, *mission, latest);
        return 0;
    }

    // From here the tasks end after both the mission and the objective, so the overrun is above
    // zero.
    const ZRDuration overrun = latest - objectiveEnd;
    ScenRealForce* assigner = objective->GetAssigner();
    // Without an assigner, or when the unit is its own, no higher plan can give way.
    if (!assigner || assigner == unit)
        return 4;
    ScenTask* boss = plan->GetBossTask();
    ScenPlanSlippage* upper = assigner->GetPlanSlippage();
    ScenPlanSlippage* own = unit ? unit->GetPlanSlippage() : nullptr;
    SlippageRecords records;
    // The slack is the part of the overrun the assigner's plan can grant, and the records carry
    // the slip on to takeSlip. A positive slack implies that upper is not null, which takeSlip
    // relies on.
    const ZRDuration slack = upper ? upper->SlipTask(boss, overrun, records) : ZRDuration(0);
    // The assigner's plan takes the slip on; the unit's plan follows it.
    auto takeSlip = [&]() {
        upper->EstimateTimes(records, unit);
        // The boss task is looked up again, since the new estimates may have left the plan without
        // one; the caller then returns 10.
        if (!plan->GetBossTask())
            return false;
        if (own)
            own->ApplyEstimatedTimes(plan, records);
        return true;
    };
    ZRDateTime end = latest;
    if (slack == overrun) {
        if (!takeSlip())
            return 10;
    } else {
        if (slack > ZRDuration(0) && !takeSlip())
            return 10;
        // If the objective ends at 14:00, the tasks at 15:00 and 20 minutes are granted, the new
        // end is 14:20 and the tasks must come forward by 40.
        end = objectiveEnd + slack;
        const ZRDuration advance = latest - end;
        const ZRDateTime now = ScenarioNow();
        // The tasks cannot come forward by more than the time between now and the new end: at
        // 14:00 only 20 minutes remain before 14:20, so 40 fail.
        if (advance > (end > now ? end - now : ZRDuration(0)))
            return 4;
        mission->SetEndTimeClamped(end);
        const int shifted = plan->ShiftPlanTasks(-int32_t(advance.GetMinutes()), false, false, false);
        // A shift that does not report 1 is still accepted when no task ends after the new end.
        if (shifted != 1 && plan->GetLatestTaskEnd(false, false, false) > end)
            return 4;
    }
    if (objective->GetEndTime() != end)
        objective->SetEndTimeClamped(end);
    if (mission->GetEndTime() != end)
        mission->SetEndTimeClamped(end);
    return 0;
}
