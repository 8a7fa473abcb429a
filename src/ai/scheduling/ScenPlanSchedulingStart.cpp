// Starting a task: statuses, the superior, facing, formation and orders down
// to the subordinates, then the first step.
#include <algorithm>
#include <vector>

#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/SchedulingSupport.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

// Tasks of these three plan types take no share of the mission's extent; RecomputeExtent leaves
// both their dimensions at 0.
constexpr int kPlanSchedulingStartPlanTaskIndependentMove = 33;
constexpr int kPlanSchedulingStartPlanTaskIndependentDefend = 17;
constexpr int kSchedulingStartPlanTaskIndependentAttack = 9;

void MakeCurrent(ScenTask* task)
{
    if (task && task->GetStatus() != kTaskCurrent)
        task->SetStatus(kTaskCurrent);
}

// The superior the unit answers to while it carries out the plan.
ScenRealForce* ChooseSuperior(ScenRealForce& unit, ScenMissionPlan* plan, const ZRDateTime& now, bool& keep)
{
    // A null result has two meanings, and this flag tells them apart: with keep false the caller
    // clears the superior, with keep true it leaves the present one in place.
    keep = false;
    ScenSide* side = unit.GetSide();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    // The side's on-map root answers to nobody, so its superior is cleared.
    if (root == &unit)
        return nullptr;
    // Whoever assigned the objective comes first, ahead of the player-plan rule, unless that is
    // the unit itself.
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr; assigner && assigner != &unit)
        return assigner;
    if (unit.IsInPlayerPlan())
        return root;
    const ScenOpPlan* opPlan = unit.GetOpPlan();
    if (opPlan) {
        // The extra minute lets an objective that starts exactly at the scenario's end count
        // despite the strict comparison: an end of 18:00 gives a limit of 18:01.
        const ZRDateTime limit = scheduling::ScenarioEnd() + ZRDuration(1);
        const ScenTask* best = nullptr;
        for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
            const ScenMissionPlan* other = entry.Get();
            const ScenTask* o = other ? other->GetObjectiveTask() : nullptr;
            if (!o || other->GetStatus() != ScenMissionPlan::kAbandoned)
                continue;
            if (!(o->GetStartTime() > now && o->GetStartTime() < limit))
                continue;
            const ScenRealForce* assigner = o->GetAssigner();
            if (!assigner || !assigner->IsOnMap() || assigner == &unit)
                continue;
            if (!best || o->GetStartTime() < best->GetStartTime())
                best = o;
        }
        if (best)
            return best->GetAssigner();
        if (const ScenMissionPlan* future = opPlan->GetNextFuturePlan(nullptr))
            if (const ScenTask* o = future->GetObjectiveTask())
                return o->GetAssigner();
    }
    keep = true;
    return nullptr;
}

// Frontage and depth of a refreshed formation: the task's share of the
// mission's, by personnel.
void RecomputeExtent(ScenTask& task, const ScenTask* mission)
{
    int frontage = 0;
    int depth = 0;
    const int planTaskType = task.GetPlanTaskType();
    // A share is taken only from a mission of the same type that has an extent itself. With a
    // mission frontage of 800, a depth of 400 and 300 of its 1200 men, the ratio is 0.25 and the
    // task gets 200 by 100. In road column the frontage is a flat 20 and only the depth is scaled.
    if (mission && (mission->GetFrontage() != 0 || mission->GetDepth() != 0) &&
        mission->GetType() == task.GetType() && !task.IsPlanTaskOfPlanList() &&
        planTaskType != kPlanSchedulingStartPlanTaskIndependentMove && planTaskType != kPlanSchedulingStartPlanTaskIndependentDefend &&
        planTaskType != kSchedulingStartPlanTaskIndependentAttack) {
        const ForceGroupValues* own = task.GetForceGroupValues(true);
        const ForceGroupValues* whole = mission->GetForceGroupValues(true);
        const int32_t men = own ? own->personnel : 0;
        const int32_t all = whole ? whole->personnel : 0;
        const CPodFloat ratio = CPodFloat::Ratio(int(men), int(all));
        frontage = task.GetFormationType() == kFormationRoadColumn
                       ? 20
                       : CPodFloatToInt(CPodFloat(mission->GetFrontage()) * ratio);
        depth = CPodFloatToInt(CPodFloat(mission->GetDepth()) * ratio);
    }
    // Written even when no share was taken, so earlier values are replaced by 0.
    task.SetFrontage(frontage);
    task.SetDepth(depth);
}

} // namespace

// Null and the owner itself are passed over quietly, so callers can hand in a child or sub-group's
// force unchecked. A known subordinate gets the task added to its existing event, whose refresh
// and delay settings stay as they were first created.
void ScenPlanScheduling::AddSubordinateOrders(ScenRealForce* subordinate, ScenTask* task, OrdersEventList& events,
                                              int refresh, int delayFlag)
{
    if (!subordinate || subordinate == m_owner)
        return;
    ScenReceiveOrdersEvent* event = FindOrdersEvent(subordinate, events);
    if (!event) {
        event = ScenReceiveOrdersEvent::CreateForSubordinate(ScenReceiveOrdersEvent::kSenderPlan, m_owner,
                                                             subordinate, refresh, delayFlag, task);
        if (!event)
            return;
        events.push_back(event);
    }
    event->AddBossTask(task);
}

void ScenPlanScheduling::FinishSupersededOwnTask(const ScenTask* task)
{
    // A task of another plan taking over leaves the unit's own stop-gap (its
    // opening Hold, say) behind; left Current it would be taken up again, out
    // of date, once the new plan ends. It may never have been started at all.
    ScenRealForce* unit = m_owner;
    // The task must not be null here; StartNextTask has checked it.
    const ScenMissionPlan* taking = task->GetMissionPlan();
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    GetCurrentMissionPlans(plans);
    for (const CPodPtr<ScenMissionPlan>& entry : plans) {
        ScenMissionPlan* plan = entry.Get();
        // Only the unit's self-assigned plans are touched, and not the one the new task belongs
        // to.
        if (!plan || plan == taking || !plan->IsSelfAssigned() || plan->GetPlanSubject() != unit)
            continue;
        // A copy, since finishing a task may alter the plan's list. The list is read anew below to
        // see what is left.
        const ScenMissionPlan::TaskList tasks = plan->GetPlanTasks();
        bool finished = false;
        for (const CPodIDPtr<ScenTask>& ref : tasks) {
            ScenTask* own = ref.Get();
            if (own && own != task && own->GetStatus() == kTaskCurrent && own->GetForce() == unit) {
                FinishTask(own, 1, 0, 0);
                finished = true;
            }
        }
        if (!finished)
            continue;
        const ScenMissionPlan::TaskList& left = plan->GetPlanTasks();
        const bool pending = std::any_of(left.begin(), left.end(), [](const CPodIDPtr<ScenTask>& ref) {
            const ScenTask* t = ref.Get();
            return t && (t->GetStatus() == kTaskCurrent || t->GetStatus() == kTaskFuture);
        });
        // A Future task keeps the plan open; the plan is ended only when this call finished
        // something in it and nothing Current or Future remains.
        if (!pending)
            EndMissionPlan(plan, 0, nullptr);
    }
}

// Makes the task current, settles superior, facing, formation and route, adds orders to the
// caller's events, and then takes the first step. A failed route returns its code midway: by then
// statuses, superior and current task have already changed, but the formation has not been laid
// out and no step is taken. Replan passes a non-zero code straight back.
int ScenPlanScheduling::StartNextTask(ScenTask* task, OrdersEventList& events, int refresh, int delayFlag)
{
    ScenRealForce* unit = m_owner;
    if (!task || !unit)
        return 0;
    // Holds the task for the whole call, while the steps below finish other tasks and change
    // plans.
    CPtr<ScenTask> keep(task);
    const ZRDateTime now = scheduling::GameNow();
    ScenScenario* scenario = ScenScenario::Get();
    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const int type = task->GetType();

    task->SetStatus(kTaskCurrent);
    if (plan) {
        // Objective, mission and plan become current together with the task, before the superior
        // is chosen from that plan.
        MakeCurrent(objective);
        MakeCurrent(mission);
        if (plan->GetStatus() != ScenMissionPlan::kCurrent)
            plan->SetStatus(ScenMissionPlan::kCurrent);
    }

    // Remembered for the route step below: a unit already within the exit radius is not given a
    // route.
    bool atExit = false;
    {
        ZRPoint<int32_t> exitPoint;
        int32_t exitRadius = 0;
        if (unit->FindExitObjective(exitPoint, exitRadius, plan, mission))
            atExit = unit->GetLocation().IsWithin(exitPoint, exitRadius);
    }

    bool keepSuperior = false;
    ScenRealForce* superior = ChooseSuperior(*unit, plan, now, keepSuperior);
    if (!keepSuperior)
        unit->SetSuperForce(superior);

    // The stamp also marks the task as changed at this game time, which is what Replan and its
    // changedOnly pass compare against.
    task->SetVersionStamp(now, refresh == 1);
    FinishSupersededOwnTask(task);
    unit->SetCurrentTask(task);
    // A route the force is no longer on is dropped, so that a move or assault computes a new one
    // below instead of keeping the old.
    if (task->HasRoute() && !task->IsForceOnRoute())
        task->ClearRoute();

    if (task->IsAutoFacing()) {
        CPodFloat facing;
        // An assault or fire task faces its target, except when the unit stands on that very point
        // and there is no direction to take. A bombardment keeps the unit's present facing.
        if ((type == kTaskAssault || type == kTaskFire) && task->GetLocation() != unit->GetLocation())
            facing = unit->GetLocation().AngleTo(task->GetLocation());
        else if (type == kTaskBombard)
            facing = unit->GetFacing();
        else
            facing = task->ChooseFacing(nullptr).facing;
        task->SetFacing(facing);
    }
    // A bombarding unit is not turned, nor is one told to stay in situ once the scenario is
    // running; at the scenario's start time an in-situ unit is still turned. This is tested before
    // an unspecified formation is settled below, so unspecified counts here as not in situ.
    if (type != kTaskBombard &&
        (task->GetFormationType() != kFormationInSitu || !(now > scenario->GetStartTime())))
        unit->SetFacing(task->GetFacing());

    // The old layout is released before doctrine picks a type, with the mission's formation as
    // reference. If there is no doctrine for this task and force, the type stays unspecified.
    if (task->GetFormationType() == kFormationUnspecified) {
        scheduling::ReleaseFormation(*task);
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForUnitTaskType(type, unit->GetEstabForce())) {
            const CPodFloat none[5] = {};
            const int reference = mission ? mission->GetFormationType() : kFormationUnspecified;
            task->SetFormationType(
                doctrine->ChooseFormation(task, &task->GetAnalysis(), reference, false, none, false, CPodFloat()));
        }
    }

    if (!task->GetFormationSubGroup() && type != kTaskHold && type != kTaskMove && type != kTaskAssault &&
        type != kTaskReorg) {
        const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        if (terrain && terrain->IsMostlyUrban(task->GetLocation(), task->GetFormationRadius()))
            task->SetAutoExtent(false);
    }

    ScenForceGroup* group = task->GetForceGroup();
    // Three cases follow: a unit without subordinates only finds its own place, a group with no
    // formation gets its orders directly, and any other group is laid out as a formation further
    // down.
    const bool alone = !group || group->GetChildren().empty();
    bool layOut = false;
    if (alone) {
        scheduling::ReleaseFormation(*task);
        ScenForceFormation* formation = objective ? objective->GetFormation() : nullptr;
        // If the objective has a formation, the unit's place is looked up there, and a lookup that
        // finds none is stored as it is. The task's own sub-group is used only when the objective
        // has no formation.
        SetFormationSubGroup(formation ? formation->FindSubGroupOfUnit(unit) : task->GetFormationSubGroup());
    } else if (task->GetFormationType() == kFormationNone) {
        scheduling::ReleaseFormation(*task);
        for (const ScenForceNode* child : group->GetChildren())
            AddSubordinateOrders(child ? child->GetObject() : nullptr, task, events, refresh, delayFlag);
    } else {
        // Only noted here; the layout waits until the route has been tried, so a route failure
        // returns before a formation is built or its orders are added.
        layOut = true;
    }

    // A route is needed only by a move or assault that has somewhere to go, and is not computed
    // for a unit whose rout status is above 1.
    if ((type == kTaskMove || type == kTaskAssault) && !task->HasRoute() && unit->GetRoutStatus() <= 1 && !atExit &&
        unit->GetLocation() != task->GetLocation()) {
        task->ComputeRoute();
        if (!task->HasRoute()) {
            // Three route statuses end the start with a code of their own; after any other status
            // the task goes on without a route.
            switch (task->GetRouteStatus()) {
            case 2:
                return 27;
            case 4:
                return 25;
            case 5:
                return 5;
            default:
                break;
            }
        }
    }

    if (layOut) {
        // A refresh of 1 turns into 0 once the formation is built or rebuilt here, so the
        // sub-groups' orders go out as ordinary ones. With an unchanged formation the 1 is passed
        // on, and other values pass through either way.
        int orders = refresh;
        ScenForceFormation* formation = task->GetFormation();
        if (!formation) {
            formation = new ScenForceFormation();
            if (CPodDatabase* database = unit->GetDatabase())
                database->Add(formation);
            // Task and formation point at each other before Build runs.
            formation->SetTask(task);
            task->SetFormation(formation);
            formation->Build(*task);
            task->RaiseChangeKind(6);
            task->SetVersionStamp(now, false);
            if (orders == 1)
                orders = 0;
        } else if (task->GetScheduleFlag()) {
            RecomputeExtent(*task, mission);
            formation->Build(*task);
            task->RaiseChangeKind(6);
            task->SetVersionStamp(now, false);
            if (orders == 1)
                orders = 0;
        }
        // Runs for a kept formation as well as a new one. Moving tasks and holding tasks are
        // adjusted differently, and types not listed keep the layout as built.
        switch (type) {
        case kTaskMove:
        case kTaskAssault:
            formation->AdjustForMovement(*task);
            break;
        case kTaskSecure:
        case kTaskSecureCrossing:
        case kTaskOnCallSupport:
        case kTaskDefend:
        case kTaskExit:
        case kTaskDenyCrossing:
            formation->AdjustForHolding(*task);
            break;
        default:
            break;
        }
        // Comes after the adjustment so that linked tasks receive the finished layout.
        ShareFormationWithLinkedTasks(task);
        for (ScenFormationSubGroup* subGroup : formation->LoadSubGroups()) {
            AddSubordinateOrders(subGroup ? subGroup->GetRootForce() : nullptr, task, events, orders, delayFlag);
        }
    }

    // Cleared only after its last use above; left set, it would force another rebuild at the next
    // start.
    task->SetScheduleFlag(false);
    // A bombarding unit keeps its formation unless it is still in road column.
    if (type != kTaskBombard || unit->GetFormationType() == kFormationRoadColumn)
        ChooseUnitFormation();
    if (type == kTaskAssault && plan)
        plan->ClearAttackApproach();

    // The factor is used up here. With cohesion 0.5 and a factor of 0.8 the unit drops to 0.4, and
    // setting the factor back to 1.0 keeps a second start of the same task from lowering it again.
    if (GetCohesionFactor(task) < CPodFloat(1.0)) {
        unit->SetCohesion(unit->GetCohesion() * GetCohesionFactor(task));
        SetCohesionFactor(task, CPodFloat(1.0));
    }

    const int result = StepTask(task, false);
    // Only a unit still on the map after the step is reassessed; the step's own code is returned
    // either way.
    if (unit->IsOnMap())
        TaskDoctrine::HastenReassessment(unit, CPodFloat(1.0));
    return result;
}

// Passes the task's formation along the chain of tasks that follow it, to those of the same type
// whose force group is the same tree. Does nothing unless the task has both a formation and a
// group.
void ScenPlanScheduling::ShareFormationWithLinkedTasks(ScenTask* task)
{
    ScenForceFormation* formation = task ? task->GetFormation() : nullptr;
    ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
    if (!formation || !group)
        return;
    ScenTask::TaskSet linked;
    task->CollectFollowingChain(linked);
    ScenRealForce* force = task->GetForce();
    for (ScenTask* other : linked) {
        ScenForceGroup* otherGroup = other ? other->GetForceGroup() : nullptr;
        if (!otherGroup || other == task || other->GetType() != task->GetType() || !otherGroup->IsSameTree(*group))
            continue;
        ScenForceFormation* own = other->GetFormation();
        if (!own) {
            // Each linked task gets a formation object of its own rather than a pointer to the
            // shared one, so releasing one task's formation leaves the others theirs.
            own = new ScenForceFormation();
            if (CPodDatabase* database = force ? force->GetDatabase() : nullptr)
                database->Add(own);
            formation->CopyTo(*own, other);
            other->SetFormation(own);
            other->SetFormationType(own->GetType());
        } else if (!own->IsEquivalent(*formation)) {
            formation->CopyTo(*own, other);
            other->SetFormationType(own->GetType());
        }
        // Without this, StartNextTask would rebuild the linked task's formation when its turn
        // comes and lose the layout copied here.
        other->SetScheduleFlag(false);
    }
}

ScenFormationSubGroup* ScenPlanScheduling::GetFormationSubGroup() const
{
    return m_formationSubGroup.Get();
}

// Null is accepted as "no place"; StartNextTask may pass it on from a lookup that found nothing.
void ScenPlanScheduling::SetFormationSubGroup(ScenFormationSubGroup* subGroup)
{
    m_formationSubGroup = subGroup;
}

// A null task or one without an entry gives 1.0, meaning no reduction, so StartNextTask can ask
// about any task.
CPodFloat ScenPlanScheduling::GetCohesionFactor(const ScenTask* task) const
{
    const auto found = task ? m_cohesionFactors.find(task->GetObjectID()) : m_cohesionFactors.end();
    return found == m_cohesionFactors.end() ? CPodFloat(1.0) : found->second;
}

void ScenPlanScheduling::SetCohesionFactor(const ScenTask* task, CPodFloat factor)
{
    if (!task)
        return;
    // A factor of 1.0 is stored by removing the entry, so the map holds only tasks with a change
    // still to apply. Keys are object IDs, not pointers.
    if (factor == CPodFloat(1.0))
        m_cohesionFactors.erase(task->GetObjectID());
    else
        m_cohesionFactors[task->GetObjectID()] = factor;
}
