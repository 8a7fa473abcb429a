// A changed order carried into the mission plan that came from it, as far as
// its update level reaches, instead of planning the mission again.
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

namespace {

constexpr int kRouteTypeUnspecified = 5;

// Completed and abandoned tasks fail this test, which keeps finished work out of the updates
// below.
bool PlanSchedulingBossChangeIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

bool PlanSchedulingBossChangeIsAttackOrProbe(const ScenTask& task)
{
    return task.GetType() == kTaskAttack || task.GetType() == kTaskProbe;
}

void BossChangeStamp(ScenTask& task, const ZRDateTime& now) { task.SetVersionStamp(now, false); }

// A null group gives an empty copy, so callers can query the result without a null check. The copy
// keeps its forces when the source is overwritten later.
CPtr<ScenForceGroup> CopyOf(const ScenForceGroup* group)
{
    CPtr<ScenForceGroup> copy(new ScenForceGroup());
    if (group)
        group->CopyTo(*copy);
    return copy;
}

// The task moves to the nearest point its group can reach, anchored on the
// given point; false when it stays where it is.
bool PlanSchedulingBossChangeMoveToReachable(ScenTask& task, const ZRPoint<int32_t>& anchor)
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenForceGroup* group = task.GetForceGroup();
    // Without a scenario, a terrain table or forces in the group there is nothing to search with,
    // and the task stays put.
    if (!scenario || !scenario->GetTerrainTable() || !group || !group->HasRootForce())
        return false;
    const ForceGroupValues* values = group->GetValues(true);
    const int32_t moveClass = values ? values->GetMovementClass() : 1;
    ZRPoint<int32_t> point = task.GetLocation();
    // The search changes the point in place. A null anchor is replaced by the task's own location,
    // and finding the same point again counts as not moved.
    if (!FindNearestReachableLocation(point, moveClass, anchor.IsNull() ? point : anchor, 0,
                                      ZRPoint<int32_t>::Null(), 0, ZRPoint<int32_t>::Null(), false, nullptr, 0) ||
        point == task.GetLocation())
        return false;
    task.SetLocation(point);
    return true;
}

// The formation settings the task takes from the order: the subject's own
// sub-group of the order's formation when the plan moves in formation.
void TakeFormation(ScenTask& task, const ScenTask& boss, const ScenRealForce* subject, bool formationMove)
{
    task.SetAutoFacing(boss.IsAutoFacing());
    // A missing sub-group falls back to the order's own settings. Even with a sub-group, the
    // automatic facing and extent come from the order.
    ScenFormationSubGroup* sub = formationMove ? boss.FindSubGroupOfForce(subject) : nullptr;
    if (sub) {
        task.SetFormationSubGroup(sub);
        task.SetFormationType(sub->GetFormationType());
        task.SetFrontage(sub->GetFrontage());
        task.SetDepth(sub->GetDepth());
        task.SetAutoExtent(boss.IsAutoExtent());
        task.SetFacing(sub->GetFacing());
    } else {
        task.SetFormationType(boss.GetFormationType());
        task.SetFrontage(boss.GetFrontage());
        task.SetDepth(boss.GetDepth());
        task.SetAutoExtent(boss.IsAutoExtent());
        task.SetFacing(boss.GetFacing());
    }
}

// The sub-group takes the task's forces, less those that other units' active
// tasks of the plan have taken. A sub-group that would be left empty stays as
// it was: its formation would lose its place for the unit.
void AlignSubGroup(ScenFormationSubGroup& sub, const ScenTask& task, const ScenMissionPlan& plan)
{
    // The result is worked out in a local group and written to the sub-group at the end, so an
    // empty outcome leaves it untouched. The task must have a force group; the caller checks that.
    ScenForceGroup aligned;
    task.GetForceGroup()->CopyTo(aligned);
    const ScenRealForce* force = task.GetForce();
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* other = entry.Get();
        const ScenForceGroup* group = other ? other->GetForceGroup() : nullptr;
        // Tasks of the same force are passed over, since their units are still this unit's own.
        if (other && other != &task && PlanSchedulingBossChangeIsActive(*other) && other->GetForce() != force && group &&
            group->HasRootForce())
            aligned.RemoveGroup(*group);
    }
    if (aligned.HasRootForce() && !aligned.IsSameTree(sub))
        aligned.CopyTo(sub);
}

void RebuildRoute(ScenTask& task)
{
    task.ClearRoute();
    const ScenRealForce* force = task.GetForce();
    // The old route is gone either way. A task without a force, or whose force has a rout status
    // of 4 or more, is left with no route.
    if (force && force->GetRoutStatus() < 4)
        task.ComputeRoute();
}

} // namespace

// Returns 0 when the plan needs nothing beyond the copied order, 1 when it was adjusted in place,
// and 2 together with replace when it must be planned again. Levels add up: 2 reaches the
// mission's end time, 3 the settings of the plan's tasks, 4 the support tasks, 5 the route types,
// 6 the formation and 7 the waypoints.
int ScenPlanScheduling::ApplyBossTaskChange(ScenMissionPlan* plan, int level, bool& forcesChanged, bool& replace)
{
    forcesChanged = replace = false;
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!boss || !objective) {
        replace = true;
        return 2;
    }
    const ZRDateTime now = scheduling::GameNow();
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenTask* current = subject ? subject->GetCurrentTask() : nullptr;

    // These values must be read before the order is copied over the objective. The two old places
    // are used further down to tell where the mission task stands relative to the old order.
    const ZRPoint<int32_t> oldLocation = objective->GetLocation();
    const ZRPoint<int32_t> oldSecondLast = objective->GetWaypointCount() > 1
                                               ? objective->GetWaypoint(objective->GetWaypointCount() - 2)
                                               : ZRPoint<int32_t>::Null();
    const bool crossingChanged = objective->IsSecureCrossing() != boss->IsSecureCrossing();
    const int oldClass = objective->GetTaskClass();
    CPodPtr<ScenRealForce> oldAssigner(objective->GetAssigner());
    const int oldStatus = objective->GetStatus();

    // UpdatePlanForces overwrites the total group, so the forces from before the change are kept
    // here for comparison.
    CPtr<ScenForceGroup> oldForces = CopyOf(plan->GetTotalForceGroup());
    const bool hadForces = oldForces->HasRootForce();

    // The copy overwrites the whole order, so the plan's own task class and assigner are put back
    // and the objective is tied to this plan again.
    objective->CopyFrom(*boss);
    objective->SetTaskClass(oldClass);
    objective->SetAssigner(oldAssigner.Get());
    objective->SetMissionPlan(plan);

    if (hadForces)
        UpdatePlanForces(plan, forcesChanged, replace);
    CPtr<ScenForceGroup> joined(new ScenForceGroup());
    if (hadForces && !replace) {
        // What remains are the units that were not in the plan before: with A and B earlier and A,
        // B and C now, C has joined.
        plan->GetTotalForceGroup()->CopyTo(*joined);
        CullUnitsAssignedTo(*oldForces, *joined);
    }
    // Under a player's order, an objective that had already left the future state keeps its status
    // instead of the one just copied.
    if (boss->GetTaskClass() == kTaskClassPlayer && oldStatus != kTaskFuture)
        objective->SetStatus(oldStatus);
    // An order that newly secures a crossing gets one looked up. One that no longer does has the
    // plan struck from the crossing before the plan lets go of it.
    if (crossingChanged && !replace) {
        if (objective->IsSecureCrossing()) {
            plan->UpdateCrossingPoint();
        } else if (ScenCrossingPoint* crossing = plan->GetCrossingPoint()) {
            crossing->RemoveSecuringPlan(plan);
            plan->SetCrossingPoint(nullptr);
        }
    }
    if (replace)
        return 2;
    // A plan that is not current needs no task changes; the updated objective is enough.
    if (plan->GetStatus() != ScenMissionPlan::kCurrent)
        return 0;

    const bool haveJoined = joined->HasRootForce();
    {
        // With the joined units left out, the total must equal the old forces. If A and B become A
        // and C, C has joined and A alone remains, which differs from A and B, so a unit has left
        // and the plan is made again.
        CPtr<ScenForceGroup> compared = CopyOf(plan->GetTotalForceGroup());
        if (haveJoined)
            CullUnitsAssignedTo(*joined, *compared);
        if (!compared->HasSameForces(*oldForces)) {
            replace = true;
            return 2;
        }
    }
    ScenTask* mission = plan->GetMissionTask();
    if (!mission) {
        replace = true;
        return 2;
    }
    // Forces that joined stay with the plan only as a minor detachment.
    auto withJoined = [&](int without) {
        // With no joined forces the caller's result passes through. Otherwise the outcome is 1
        // with a rejoin task, or 2.
        if (!haveJoined)
            return without;
        if (IsMinorDetachment(plan, plan->GetTotalForceGroup(), joined.Get())) {
            CreateRejoinTask(plan, joined.Get());
            return 1;
        }
        replace = true;
        return 2;
    };
    // A mission of another type than the order, other than a move towards it, is left as it is.
    if (mission->GetType() != boss->GetType() && mission->GetType() != kTaskMove)
        return withJoined(0);

    // The case tells which tasks the later steps touch. For an attack or probe, 1 is a mission at
    // the old objective without an attack task in the plan, 2 the same with one, and 3 a mission
    // still at the old second last waypoint. Everything else is 0. The old places are compared
    // because the objective already holds the new ones.
    int locationCase = 0;
    if (PlanSchedulingBossChangeIsAttackOrProbe(*boss)) {
        if (mission->GetType() == boss->GetType() && mission->GetLocation() == oldLocation)
            locationCase = plan->FindPlanTask(kPlanTaskAttack, false) ? 2 : 1;
        else if (boss->GetWaypointCount() > 1 && mission->GetLocation() == oldSecondLast)
            locationCase = 3;
    }

    mission->SetChangeKind(level);
    // The end is pulled back to the order's but not pushed out: a mission that ends earlier keeps
    // its time.
    if (mission->GetEndTime() > boss->GetEndTime())
        mission->SetEndTimeClamped(boss->GetEndTime());
    BossChangeStamp(*mission, now);

    if (level == 2)
        return withJoined(1);

    bool currentFinished = false;
    mission->SetPriority(boss->GetPriority());
    mission->SetAutoFacing(boss->IsAutoFacing());
    mission->CopySettingsFrom(*boss);
    mission->SetStartAtTimeClamped(boss->GetStartAtTime());
    // Finishing a task can change the plan's list, so the walk uses a copy and asks the plan again
    // whether it still holds each task.
    const ScenMissionPlan::TaskList walk = plan->GetPlanTasks();
    for (const CPodIDPtr<ScenTask>& entry : walk) {
        CPodPtr<ScenTask> task(entry.Get());
        if (!task || !PlanSchedulingBossChangeIsActive(*task) || !plan->ContainsTask(task.Get()))
            continue;
        // With an order ending at 14:00, a task starting at 15:00 is finished, and one from 13:00
        // to 16:00 is cut to 14:00. A task starting exactly at the end is kept.
        if (boss->GetEndTime() < task->GetStartTime()) {
            // Losing the subject's current task does not stop the walk. It is remembered, and the
            // call ends by asking for a new plan.
            if (task.Get() == current)
                currentFinished = true;
            FinishTask(task.Get(), 1, 0, 0);
            continue;
        }
        if (task->GetEndTime() > boss->GetEndTime())
            task->SetEndTime(boss->GetEndTime());
        if (task->GetStartAtTime() != boss->GetStartAtTime())
            task->SetStartAtTime(boss->GetStartAtTime());
        task->SetPriority(boss->GetPriority());
        task->SetAutoFacing(boss->IsAutoFacing());
        task->CopySettingsFrom(*boss);
        task->SetChangeKind(3);
        BossChangeStamp(*task, now);
    }

    if (level >= 4)
        UpdateSupportTasks(plan);

    // A current task that finishing may have taken away is not touched again.
    if (currentFinished || (current && !plan->ContainsTask(current)))
        current = nullptr;
    const bool formationMove = plan->IsFormationMove(mission);
    if (level >= 5) {
        const int routeType = boss->GetRouteType();
        mission->SetRouteType(routeType);
        // The old route is dropped in every case, and rebuild decides whether a new one is
        // computed. Callers that pass HasRoute have it read before the clearing, so a task that
        // had no route does not gain one.
        auto take = [&](ScenTask& task, bool rebuild) {
            task.SetRouteType(routeType);
            task.ClearRoute();
            if (rebuild)
                RebuildRoute(task);
            task.SetChangeKind(level);
            BossChangeStamp(task, now);
        };
        switch (locationCase) {
        case 0:
            // An unspecified route type in both the order and the task means no change. From level
            // 7 the route is not computed here, because the waypoint step below would make it
            // stale at once.
            if (current && !(routeType == kRouteTypeUnspecified && current->GetRouteType() == routeType))
                take(*current, level < 7);
            break;
        case 1:
            // The advance takes the new type while it is unfinished, and only for a specified type
            // that differs from its own.
            if (ScenTask* advance = plan->FindPlanTask(kPlanTaskAdvanceToFUP, true);
                advance && advance->GetStatus() != kTaskCompleted && advance->GetStatus() != kTaskAbandoned &&
                routeType != kRouteTypeUnspecified && advance->GetRouteType() != routeType)
                take(*advance, advance->HasRoute());
            break;
        default:
            for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
                ScenTask* task = entry.Get();
                if (!task || !PlanSchedulingBossChangeIsActive(*task))
                    continue;
                // Attack and probe tasks lose their route without a new one here, while moves in
                // case 3 are routed again if they had a route.
                if (locationCase == 2 && PlanSchedulingBossChangeIsAttackOrProbe(*task))
                    take(*task, false);
                else if (locationCase == 3 && task->GetType() == kTaskMove)
                    take(*task, task->HasRoute());
            }
            break;
        }
    }

    if (level >= 6) {
        // A mission that is still a move keeps its own formation; the order's settings belong to
        // the ordered type.
        if (mission->GetType() == boss->GetType())
            TakeFormation(*mission, *boss, subject, formationMove);
        // Sets the formation of one task again and marks it for scheduling. If its forces no
        // longer match the sub-group's, the sub-group may be aligned and the task is moved to a
        // place those forces can reach. The change kind becomes 8, replacing the value from
        // earlier steps.
        auto refresh = [&](ScenTask& task, bool alignSubGroup) {
            task.SetScheduleFlag(true);
            TakeFormation(task, *boss, subject, formationMove);
            ScenFormationSubGroup* sub = task.GetFormationSubGroup();
            if (sub && task.GetForceGroup() && !task.GetForceGroup()->IsSameTree(*sub)) {
                if (alignSubGroup)
                    AlignSubGroup(*sub, task, *plan);
                PlanSchedulingBossChangeMoveToReachable(task, task.GetLocation());
            }
            task.SetChangeKind(8);
            BossChangeStamp(task, now);
        };
        // Case 1 refreshes the assault and the reorganisations around it, case 2 the active attack
        // and probe tasks, and case 0 the current task if it is of the ordered type. Case 3
        // refreshes none. Only case 0 lets the sub-group be rewritten.
        if (locationCase == 1) {
            for (int type : {kPlanTaskFUPReorg, kPlanTaskAssault, kPlanTaskFinalReorg})
                if (ScenTask* task = plan->FindPlanTask(type, true))
                    refresh(*task, false);
        } else if (locationCase == 2) {
            for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
                if (ScenTask* task = entry.Get(); task && PlanSchedulingBossChangeIsActive(*task) && PlanSchedulingBossChangeIsAttackOrProbe(*task))
                    refresh(*task, false);
        } else if (locationCase == 0 && current && current->GetType() == boss->GetType()) {
            refresh(*current, true);
        }
    }

    if (level >= 7) {
        if (boss->GetType() == kTaskDelay && objective->GetWaypointIndex() != boss->GetWaypointIndex())
            objective->SetWaypointIndex(boss->GetWaypointIndex());
        // The current task takes the order's waypoints when it heads for the mission itself
        // outside a formation move, or when the mission still stands short of the objective.
        if (current && ((locationCase == 0 && !formationMove) || locationCase == 3)) {
            std::vector<ZRPoint<int32_t>> points(boss->GetWaypoints().begin(), boss->GetWaypoints().end());
            current->SetWaypoints(points);
            // In case 3 the move stops one waypoint early, so A, B, C becomes A, B. This must come
            // before the route is built, or the route would run on to C.
            if (locationCase == 3 && current->GetWaypointCount() > 0)
                current->RemoveWaypoint(current->GetWaypointCount() - 1);
            RebuildRoute(*current);
            current->SetChangeKind(level);
            BossChangeStamp(*current, now);
        }
    }

    // The count goes up by one for the whole call, however many steps above changed the task.
    if (current)
        current->SetVersionCount(current->GetVersionCount() + 1);
    if (currentFinished) {
        replace = true;
        return 2;
    }
    return 1;
}

// Builds the plan's forces afresh and, if they differ, carries them into its groups and tasks. It
// clears replace itself but can only raise forcesChanged, so the caller must clear that first.
void ScenPlanScheduling::UpdatePlanForces(ScenMissionPlan* plan, bool& forcesChanged, bool& replace)
{
    replace = false;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    if (!subject)
        return;
    const ZRDateTime now = scheduling::GameNow();
    ScenTask* boss = plan->GetBossTask();
    const ZRPoint<int32_t> anchor = boss ? boss->GetLocation() : ZRPoint<int32_t>::Null();
    CPtr<ScenForceGroup> fresh(new ScenForceGroup());
    BuildPlanForceGroup(plan, *fresh);
    ScenForceGroup* total = plan->GetTotalForceGroup();
    // An unchanged force tree skips all task work and goes straight to the check against the
    // operation plan at the end.
    if (total && !fresh->IsSameTree(*total)) {
        ScenTask* mission = plan->GetMissionTask();
        // Each group first gets the full new set; the forces of support tasks are taken out of
        // core and main after the walk.
        for (ScenForceGroup* group : {total, plan->GetCoreForceGroup(), plan->GetMainForceGroup(),
                                      mission ? mission->GetForceGroup() : nullptr})
            if (group)
                fresh->CopyTo(*group);
        // Tasks leave the list as the walk goes, so it walks a copy.
        const ScenMissionPlan::TaskList walk = plan->GetPlanTasks();
        for (const CPodIDPtr<ScenTask>& entry : walk) {
            CPodPtr<ScenTask> task(entry.Get());
            if (!task || !plan->ContainsTask(task.Get()))
                continue;
            ScenForceGroup* group = task->GetForceGroup();
            // A task that shares no force with the new total has nobody left to carry it out. It
            // is taken off the obsolete or linked list and then off the plan before deletion, so
            // no list still refers to it.
            if (!group || !group->SharesForceWith(*total)) {
                if (plan->IsObsoleteTask(task.Get()))
                    plan->RemoveObsoleteTask(task.Get());
                else if (plan->HasTask(task.Get()))
                    plan->RemoveLinkedTask(task.Get());
                plan->RemovePlanTask(task.Get());
                task->Delete();
                continue;
            }
            if (group->IsSubsetOf(*total))
                continue;
            // Units that left the plan are dropped from the task while the rest carry on. Tasks
            // lying wholly within the total were passed over above.
            CullUnitsNotAssignedTo(*total, *group);
            if (task->GetType() == kTaskAssault) {
                const ForceGroupValues* values = group->HasRootForce() ? group->GetValues(true) : nullptr;
                // An assault left without fuelled line units cannot be kept, so the whole plan is
                // emptied: its tasks, its mission and its crossings. The caller sees replace and
                // plans again.
                if (!values || !values->HasFuelledLineUnits()) {
                    forcesChanged = replace = true;
                    plan->DeletePlanTasks();
                    if (ScenTask* gone = plan->GetMissionTask()) {
                        plan->SetMissionTask(nullptr);
                        gone->Delete();
                    }
                    plan->ReleaseCrossingPoint();
                    plan->ReleaseLinkedCrossings();
                    return;
                }
            }
            PlanSchedulingBossChangeMoveToReachable(*task, anchor);
            // The subject's own current formation task is marked for scheduling, while current
            // tasks of other units get change kind 8. Future tasks get just the new stamp.
            if (task->GetForce() == subject) {
                if (task->GetStatus() == kTaskCurrent && task->GetFormation())
                    task->SetScheduleFlag(true);
            } else if (task->GetStatus() == kTaskCurrent) {
                task->SetChangeKind(8);
            }
            BossChangeStamp(*task, now);
        }
        auto removeGroupsOf = [&](const ScenMissionPlan::TaskList& list, ScenForceGroup* from) {
            if (!from)
                return;
            for (const CPodIDPtr<ScenTask>& entry : list) {
                const ScenTask* task = entry.Get();
                if (task && PlanSchedulingBossChangeIsActive(*task) && task->GetForceGroup() && task->GetForceGroup()->HasRootForce())
                    from->RemoveGroup(*task->GetForceGroup());
            }
        };
        // The order matters here: core loses the obsolete tasks' forces, main is copied from core,
        // and then main loses the linked tasks' forces. With A, B and C in total, B on an obsolete
        // and C on a linked task, core ends as A and C and main as A. Only active tasks are
        // subtracted.
        if (!plan->GetObsoleteTasks().empty()) {
            removeGroupsOf(plan->GetObsoleteTasks(), plan->GetCoreForceGroup());
            if (plan->GetCoreForceGroup() && plan->GetMainForceGroup())
                plan->GetCoreForceGroup()->CopyTo(*plan->GetMainForceGroup());
        }
        if (!plan->GetLinkedTasks().empty())
            removeGroupsOf(plan->GetLinkedTasks(), plan->GetMainForceGroup());
        forcesChanged = true;
        if (mission) {
            const bool formationMove = plan->IsFormationMove(mission);
            // If the mission had to move within a formation, the sub-group's offset must follow or
            // it would still point to the old place. A mission at (1200, 900) under an order at
            // (1000, 1000) gives (200, -100), held in polar form.
            if (PlanSchedulingBossChangeMoveToReachable(*mission, anchor) && formationMove && boss) {
                if (ScenFormationSubGroup* sub = boss->FindSubGroupOfForce(subject)) {
                    mission->SetFormationSubGroup(sub);
                    const ZRPoint<int32_t> to = mission->GetLocation();
                    const ZRPoint<int32_t> from = boss->GetLocation();
                    sub->SetOffset(ZRPolarCoord<int32_t>(
                        ZRSize<int32_t>(to.GetX() - from.GetX(), to.GetY() - from.GetY())));
                }
            }
        }
    }
    // Even an unchanged tree counts as changed when the operation plan has no group or its group
    // does not hold all of these forces.
    if (!forcesChanged) {
        const ScenOpPlan* opPlan = subject->GetOpPlan();
        const ScenForceGroup* opGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
        if (!opGroup || !fresh->IsSubsetOf(*opGroup))
            forcesChanged = true;
    }
}

// Follows the order's basing setting. When set, the depot and artillery get tasks of their own and
// leave the fighting groups; when not set, those tasks become plain defend tasks and their forces
// return.
void ScenPlanScheduling::UpdateSupportTasks(ScenMissionPlan* plan)
{
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!boss || !mission)
        return;
    mission->SetBasing(boss->GetBasing());
    const ZRDateTime now = scheduling::GameNow();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    ScenForceGroup* main = plan->GetMainForceGroup();
    // Forces that take a support task leave both groups, so that they are not also counted for the
    // mission.
    auto leaveCoreAndMain = [&](const ScenTask& task) {
        if (const ScenForceGroup* group = task.GetForceGroup(); group && group->HasRootForce())
            for (ScenForceGroup* from : {core, main})
                if (from)
                    from->RemoveGroup(*group);
    };
    auto endWithMission = [&](ScenTask& task) {
        if (task.GetEndTime() > mission->GetEndTime())
            task.SetEndTime(mission->GetEndTime());
    };

    if (mission->GetBasing()) {
        ScenForceGroup* total = plan->GetTotalForceGroup();
        ScenRealForce* base = total ? total->ChooseBase() : nullptr;
        ScenDepot* depot = base ? base->GetDepot() : nullptr;
        ScenTask* depotTask = depot ? plan->FindDepotTask(depot) : nullptr;
        // An active depot task already serves, so nothing is done. Otherwise the base's first task
        // is turned into one, the base is split off from an active formation task, or an inactive
        // depot task is replaced.
        if (depot && !(depotTask && PlanSchedulingBossChangeIsActive(*depotTask))) {
            ScenTask* first = plan->FindFirstTaskOfForce(base);
            ScenTask* active = first ? nullptr : plan->FindActiveTaskOfForce(base);
            if (first) {
                // Only a plain defend task held by the base alone can be turned into a depot task.
                // Any other first task stays as it is, and no depot task is made.
                if (first->GetType() == kTaskDefend && first->GetPlanTaskType() == kPlanTaskUnspecified &&
                    first->GetForceGroup() && first->GetForceGroup()->GetRootForce() == base &&
                    first->GetForceGroup()->IsSingleForce()) {
                    first->SetPlanTaskType(kPlanTaskDepot);
                    // Depot tasks are kept on the obsolete list and firebase tasks on the linked
                    // list. UpdatePlanForces relies on this when it takes support forces out of
                    // core and main.
                    if (!plan->IsObsoleteTask(first)) {
                        plan->AddObsoleteTask(first);
                        leaveCoreAndMain(*first);
                    }
                    first->SetChangeKind(8);
                    BossChangeStamp(*first, now);
                    if (depot->ShouldRedeploy(plan, mission, first))
                        depot->ChooseDeployLocation(plan, mission, first);
                    // The depot's end is capped by the objective's end, whereas firebases below
                    // are capped by the mission's.
                    if (first->GetEndTime() > plan->GetObjectiveTask()->GetEndTime())
                        first->SetEndTime(plan->GetObjectiveTask()->GetEndTime());
                }
            } else if (const ScenFormationSubGroup* alone = active && active->GetFormation()
                                                                 ? active->FindSubGroupOfForce(base)
                                                                 : nullptr;
                       alone && alone->GetRootForce() == base && alone->IsSingleForce()) {
                // The base leaves the formation task's group before its own task is made, so that
                // it does not stand in both.
                if (ScenForceGroup* group = active->GetForceGroup())
                    group->RemoveForce(base);
                if (ScenTask* made = depot->CreateBaseTask(plan, mission)) {
                    leaveCoreAndMain(*made);
                    made->SetChangeKind(8);
                    BossChangeStamp(*made, now);
                }
            } else if (depotTask) {
                // The inactive task is taken off both lists and deleted before the depot makes a
                // new one; one that is not on the obsolete list is left in place.
                if (plan->IsObsoleteTask(depotTask)) {
                    plan->RemoveObsoleteTask(depotTask);
                    plan->RemovePlanTask(depotTask);
                    depotTask->Delete();
                }
                if (ScenTask* made = depot->CreateBaseTask(plan, mission)) {
                    for (ScenForceGroup* from : {core, main})
                        if (from && made->GetForceGroup())
                            CullUnitsAssignedTo(*made->GetForceGroup(), *from);
                    made->SetChangeKind(8);
                    BossChangeStamp(*made, now);
                }
            }
        }

        ScenMissionPlan::TaskVector artillery;
        plan->CollectArtilleryDefendTasks(artillery);
        for (const CPodPtr<ScenTask>& entry : artillery) {
            ScenTask& task = *entry;
            // Artillery tasks that already have a role in the plan are left alone. This also keeps
            // existing firebases from being converted twice.
            if (task.GetPlanTaskType() != kPlanTaskUnspecified)
                continue;
            // Firebase forces leave main but stay in core, matching how UpdatePlanForces splits
            // the groups.
            if (main && task.GetForce() && main->Contains(task.GetForce()) && task.GetForceGroup())
                main->RemoveGroup(*task.GetForceGroup());
            if (!plan->HasTask(&task))
                plan->AddLinkedTask(&task);
            task.SetPlanTaskType(kPlanTaskFirebase);
            task.SetType(kTaskDefend);
            task.SetChangeKind(8);
            BossChangeStamp(task, now);
            endWithMission(task);
        }

        ScenRealForce* subject = plan->GetPlanSubject();
        // Firebases are planned around the subject's first task, but not if the subject can
        // bombard by itself, stands alone in core, or holds the reserve.
        const bool coreAlone = core && core->GetRootForce() == subject && core->IsSingleForce();
        if (subject && !subject->CanBombard() && !coreAlone &&
            plan->GetObjectiveTask()->GetPlanTaskType() != kPlanTaskReserve)
            if (ScenTask* first = plan->FindFirstTaskOfForce(subject))
                PlanFirebases(plan, first->GetForceGroup(), first, nullptr);
        return;
    }

    // Without the option the support tasks rejoin the mission.
    const ScenTask* reserve = plan->FindPlanTask(kPlanTaskReserve, false);
    // In an attack or probe the support goes to the reserve, or stays put without one. In a delay
    // it goes to the reserve or else to the mission. In a bombardment a depot stays and a firebase
    // takes its unit's present place. Otherwise it joins the mission's location.
    auto placeOf = [&](const ScenTask& task, bool isDepot) {
        switch (mission->GetType()) {
        case kTaskAttack:
        case kTaskProbe:
            return reserve ? reserve->GetLocation() : task.GetLocation();
        case kTaskDelay:
            return reserve ? reserve->GetLocation() : mission->GetLocation();
        case kTaskBombard:
        case kTaskFire:
            return isDepot || !task.GetForce() ? task.GetLocation() : task.GetForce()->GetLocation();
        default:
            return mission->GetLocation();
        }
    };
    if (plan->HasDepotTask(nullptr))
        if (ScenTask* depotTask = plan->FindDepotTask(nullptr)) {
            // Undoes the depot set-up: the task leaves the obsolete list and its forces return to
            // core and main. With its role unspecified again it can later be turned back into a
            // depot task.
            plan->RemoveObsoleteTask(depotTask);
            if (const ScenForceGroup* group = depotTask->GetForceGroup(); group && group->HasRootForce())
                for (ScenForceGroup* into : {core, main})
                    if (into)
                        into->AddGroup(*group);
            depotTask->SetType(kTaskDefend);
            depotTask->SetPlanTaskType(kPlanTaskUnspecified);
            depotTask->SetChangeKind(8);
            BossChangeStamp(*depotTask, now);
            depotTask->SetLocation(placeOf(*depotTask, true));
            endWithMission(*depotTask);
        }
    if (plan->HasFirebaseTask(nullptr)) {
        ScenMissionPlan::TaskVector firebases;
        plan->CollectFirebaseTasks(firebases);
        for (const CPodPtr<ScenTask>& entry : firebases) {
            ScenTask& task = *entry;
            // Only main gets these forces back, since core did not lose them when the firebase was
            // made.
            if (main && task.GetForceGroup() && task.GetForceGroup()->HasRootForce())
                main->AddGroup(*task.GetForceGroup());
            plan->RemoveLinkedTask(&task);
            task.SetType(kTaskDefend);
            task.SetPlanTaskType(kPlanTaskUnspecified);
            task.SetChangeKind(8);
            BossChangeStamp(task, now);
            task.SetLocation(placeOf(task, false));
        }
    }
}
