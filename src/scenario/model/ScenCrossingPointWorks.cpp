// A crossing built up or blown down, and how the model follows the change a
// minute later: terrain, plans, tasks of both sides, the human players'
// orders, the units standing on or near the crossing and, for a blown
// crossing, the blast.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/tasks/AbandonReason.h"
#include "ai/intel/LocationSearch.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "display/animation/FPAnimation.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/DetermineCrossingDemolitionEffectFunction.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/BombardTarget.h"
#include "simulation/BombardWeaponEntry.h"
#include "simulation/ScenCrossingEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"

namespace {

// Orders near the crossing are the ones it changes.
constexpr int32_t kNearCrossing = 500;
// The abandon reason of a mission whose crossing was blown.
// Half the side of a square with the area of a circle of radius 1.
constexpr CPodFloat kHalfSquare = CPodFloat::FromRaw(3629);

// A completed or abandoned task fails this test; an abandoned one can still come back through
// Revive.
bool CrossingPointWorksIsActive(const ScenTask& task)
{
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// Called once a task's type, status or location has been altered, so that the change carries the
// current scenario time as its stamp.
void RecordChange(ScenTask& task)
{
    task.SetChangeKind(8);
    task.SetVersionStamp(ScenarioNow(), false);
}

// A snapshot: changing a task's type takes it off and back onto the side's lists.
std::vector<CPodPtr<ScenTask>> TasksOf(ScenSide& side)
{
    // Callers walk this copy while SetType rearranges the live list. Entries whose task cannot be
    // found are left out, so the copied pointers need no null test.
    std::vector<CPodPtr<ScenTask>> tasks;
    for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList())
        if (ScenTask* task = entry.Get())
            tasks.push_back(CPodPtr<ScenTask>(task));
    return tasks;
}

// Goes by where the task lies, not by the crossing it names. Without a scenario the answer is
// false, and callers then leave the task as it is.
bool IsNearestCrossing(const ScenTask& task, const ScenCrossingPoint* crossing)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->FindNearestCrossingPoint(task.GetLocation()) == crossing;
}

// An abandoned order about the crossing that has time left runs again.
bool Revive(ScenTask& task, const ScenCrossingPoint* crossing)
{
    // The status follows from the start time. At 10:00 a task starting at 10:01 or earlier becomes
    // current and one starting at 10:02 becomes future; a task whose end is 10:00 or earlier has
    // no time left and stays abandoned.
    const ZRDateTime now = ScenarioNow();
    if (task.GetStatus() != kTaskAbandoned || !(task.GetEndTime() > now) || task.GetCrossingPoint() != crossing)
        return false;
    task.SetStatus(task.GetStartTime() > now + ZRDuration(1) ? kTaskFuture : kTaskCurrent);
    return true;
}

// The task's own force group values come first, then the class of the force that holds the task.
// Class 1 stands in when there is neither, so callers get a usable class in each case.
int MovementClassOf(const ScenTask& task)
{
    if (const ForceGroupValues* values = task.GetForceGroupValues())
        return values->GetMovementClass();
    const ScenRealForce* force = task.GetForce();
    return force ? force->GetMovementClass() : 1;
}

// Moves the task's location onto passable ground; true when it moved.
bool SnapTaskLocation(ScenTask& task)
{
    // The snap works on a copy, so an unmoved task is never written to and its caller does not
    // stamp a change that did not happen.
    const ZRPoint<int32_t> location = task.GetLocation();
    ZRPoint<int32_t> snapped = location;
    SnapToPassableLocation(snapped, MovementClassOf(task), 0);
    if (snapped == location)
        return false;
    task.SetLocation(snapped);
    return true;
}

// The mission plan the force made for the player's order, when there is one.
ScenMissionPlan* MissionFor(ScenTask& order)
{
    // The plan is found through the order itself as its boss task, so callers ask for it while the
    // order is still in the player's list and not yet deleted.
    ScenRealForce* force = order.GetForce();
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    return opPlan ? opPlan->FindByBossTask(&order) : nullptr;
}

// A human side's player re-plans from its adjusted orders; a computer side's
// top unit takes its orders again.
template <typename AdjustPlayerTasks>
void ReplanSide(ScenSide& side, AdjustPlayerTasks adjust)
{
    // A side with no root unit on the map has nobody to re-plan for and is passed over.
    ScenRealForce* root = side.GetOnMapRootForce();
    if (!root)
        return;
    if (root->IsUnderDirectHumanControl()) {
        ScenHumanPlayer* player = root->GetHumanPlayer();
        if (ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr) {
            // The order counts: the adjusted list is what the force groups are rebuilt from, and
            // the orders go out once both are settled. A human-controlled root without a player
            // plan gets nothing; it does not fall through to the computer's branch.
            adjust(plan);
            plan->RebuildForceGroups();
            plan->SendOrders(nullptr);
        }
    } else if (ScenPlanScheduling* scheduling = root->GetPlanScheduling()) {
        scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kOwnPlan, nullptr, nullptr, 0, 0, nullptr);
    }
}

std::vector<CPodPtr<ScenSide>> SidesOfScenario()
{
    // Without a scenario the list is empty, so the loops over it simply do nothing.
    std::vector<CPodPtr<ScenSide>> sides;
    if (ScenScenario* scenario = ScenScenario::Get())
        for (const CPodIDPtr<ScenSide>& entry : scenario->GetSides())
            if (ScenSide* side = entry.Get())
                sides.push_back(CPodPtr<ScenSide>(side));
    return sides;
}

// Puts an event of the given type on the schedule one minute ahead, carrying the crossing and the
// kind it had before the change. Without a scenario or a database nothing is scheduled, and the
// matching response never runs for this change.
template <typename Event>
void ScheduleResponse(ScenCrossingPoint& crossing, int kindBefore)
{
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = crossing.GetDatabase();
    if (!scenario || !database)
        return;
    CPtr<Event> event(static_cast<Event*>(Event::StaticClass().Create()));
    database->Add(event.Get());
    event->SetCrossingPoint(&crossing);
    event->SetKindBefore(kindBefore);
    event->SetTime(scenario->GetCurrentTime() + ZRDuration(1));
    scenario->ScheduleEvent(event.Get());
}

} // namespace

// Looks for a unit to pay for the finished work, spends one of its bridges, reports the new
// crossing and schedules the response. The kind does not change here: RespondToUpgrade advances it
// a minute later.
void ScenCrossingPoint::CompleteUpgrade()
{
    const int32_t before = kind;
    ScenRealForce* builder = nullptr;
    for (const CPodIDPtr<ScenMissionPlan>& entry : bridgingPlans) {
        const ScenMissionPlan* plan = entry.Get();
        if (!plan || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        ScenRealForce* subject = plan->GetPlanSubject();
        const ScenOpPlan* holder = plan->GetOpPlan();
        // The plan must sit in the operation plan of the very unit it is about, and that unit must
        // be bridging. A plan held by another unit, or one whose unit has turned to something
        // else, supplies no builder.
        if (!subject || !holder || holder->GetForce() != subject || !subject->IsBridging())
            continue;
        builder = plan->FindUnusedBridgeUnitNearCrossing(kNearCrossing, this);
        if (builder)
            break;
    }
    // With no unit able to supply a bridge the work is lost: progress goes back to zero, the kind
    // stays, and neither report nor event follows.
    if (!builder) {
        upgradeWork = 0;
        SetChanged();
        return;
    }
    // The count stops at zero, so a builder that already shows none does not go negative.
    builder->SetBridgeCount(std::max(0, builder->GetBridgeCount() - 1));
    for (const CPodPtr<ScenSide>& side : SidesOfScenario()) {
        // Sides without a human-controlled root get no report. The builder's own side hears from
        // the builder, another human side from its root unit.
        ScenRealForce* root = side->GetOnMapRootForce();
        if (root && root->IsUnderDirectHumanControl())
            ScenReport::ReportCrossingConstructed(builder->GetSide() == side.Get() ? builder : root, this);
    }
    ScheduleResponse<ScenRespondToUpgradedCrossingEvent>(*this, before);
    SetChanged();
}

// Advances the kind first, so that the work on plans and tasks below sees the finished crossing.
// Then it closes the bridging tasks, brings the plans that waited for them forward, and has both
// the side tasks and the players' orders adjusted.
void ScenCrossingPoint::RespondToUpgrade(int kindBefore)
{
    (void)kindBefore;
    CPtr<ScenCrossingPoint> self(this);
    AdvanceKind(false);
    const ZRDateTime next = ScenarioNow() + ZRDuration(1);
    // The plans are copied out because shifting tasks below works on the plans themselves, while
    // the crossing's own list is emptied once the loop is done.
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    for (const CPodIDPtr<ScenMissionPlan>& entry : bridgingPlans)
        if (ScenMissionPlan* plan = entry.Get())
            plans.push_back(CPodPtr<ScenMissionPlan>(plan));
    for (const CPodPtr<ScenMissionPlan>& plan : plans) {
        ScenRealForce* subject = plan->GetPlanSubject();
        bool pullForward = true;
        if (ScenTask* bridge = plan->FindBridgeTask(this)) {
            // A bridging task under way is cut short at the next minute. A future one is moved
            // there whole, start and end alike, so it has no length left.
            if (bridge->GetStatus() == kTaskCurrent) {
                bridge->SetEndTimeClamped(next);
                bridge->SetVersionStamp(next, false);
            } else if (bridge->GetStatus() == kTaskFuture) {
                bridge->SetStartTime(next);
                bridge->SetStartAtTime(next);
                bridge->SetHHourTime(next);
                bridge->SetEndTime(next);
                bridge->SetVersionStamp(next, false);
            }
            // A plan without a bridging task here is also pulled forward. With one, the rest of
            // the plan moves up only if the task is not interim, belongs to the plan's own unit
            // and has tasks following it.
            pullForward = !bridge->IsInterimRole() && bridge->GetForce() == subject && !bridge->HasNoFollowingTasks();
        }
        ScenTask* objective = plan->GetObjectiveTask();
        if (pullForward && objective && objective->GetEndTime() > next) {
            // The gain must be read before the end time is changed. With an objective ending at
            // 12:40 and the next minute being 12:01, it is 39, and the plan's tasks are shifted by
            // -39 minutes.
            const int32_t gain = int32_t(objective->GetEndTime().GetMinutes() - next.GetMinutes());
            objective->SetEndTimeClamped(next);
            if (ScenTask* mission = plan->GetMissionTask())
                mission->SetEndTimeClamped(next);
            plan->ShiftPlanTasks(-gain, false, false, false);
        }
    }
    // The crossing is built, so no plan is waiting to bridge it any more. A later CompleteUpgrade
    // finds a builder only among plans entered after this.
    bridgingPlans.clear();
    for (const CPodPtr<ScenSide>& side : SidesOfScenario()) {
        AdjustSideTasksAfterUpgrade(side.Get());
        ReplanSide(*side, [this](ScenPlayerPlan* plan) { AdjustPlayerTasksAfterUpgrade(plan); });
    }
    SetChanged();
}

// Brings tasks that a missing crossing had changed back towards their scenario type. Bridging
// tasks for this crossing become something else or are completed, and abandoned secure or deny
// tasks are revived if they have time left.
void ScenCrossingPoint::AdjustSideTasksAfterUpgrade(ScenSide* side)
{
    if (!side)
        return;
    const std::vector<CPodPtr<ScenTask>> tasks = TasksOf(*side);
    // A side down to one active task has that task turned into another type instead of being
    // completed, so it is not left without one.
    if (side->CountActiveTasks() == 1) {
        if (tasks.empty())
            return;
        ScenTask& task = *tasks.front();
        const int scenarioType = task.GetScenarioType();
        if (task.GetType() == kTaskConstructBridge && task.GetCrossingPoint() == this) {
            // A task that was a bridging task from the scenario's start has no earlier type to
            // return to and becomes a defence. Any other goes back to its scenario type.
            task.SetType(scenarioType == kTaskConstructBridge ? int(kTaskDefend) : scenarioType);
            RecordChange(task);
        } else if (task.GetType() == kTaskSecure &&
                   (scenarioType == kTaskSecureCrossing || scenarioType == kTaskDenyCrossing) &&
                   IsNearestCrossing(task, this)) {
            task.SetType(scenarioType);
            RecordChange(task);
        }
        return;
    }
    for (const CPodPtr<ScenTask>& entry : tasks) {
        ScenTask& task = *entry;
        const int scenarioType = task.GetScenarioType();
        switch (task.GetType()) {
        case kTaskSecure:
            if (scenarioType == kTaskSecureCrossing || scenarioType == kTaskDenyCrossing) {
                task.SetType(scenarioType);
                RecordChange(task);
            }
            break;
        case kTaskSecureCrossing:
        case kTaskDenyCrossing:
            if (Revive(task, this))
                RecordChange(task);
            break;
        case kTaskConstructBridge:
            if (CrossingPointWorksIsActive(task) && task.GetCrossingPoint() == this) {
                // A secure order that had turned into bridging becomes a secure order again;
                // otherwise building the bridge was the whole task, and it is done.
                if (scenarioType == kTaskSecureCrossing)
                    task.SetType(kTaskSecureCrossing);
                else
                    task.SetStatus(kTaskCompleted);
                RecordChange(task);
            }
            break;
        default:
            break;
        }
    }
}

// Takes the bridging orders for this crossing out of a human player's list. An order exactly 500
// away still counts as near.
void ScenCrossingPoint::AdjustPlayerTasksAfterUpgrade(ScenPlayerPlan* plan)
{
    if (!plan)
        return;
    const ZRPoint<int32_t> location = GetLocation();
    ScenPlayerPlan::TaskList& orders = plan->GetTasks();
    for (size_t i = 0; i < orders.size();) {
        // The local pointer keeps the order in hand after RemoveTask has taken it off the list, so
        // that Delete still has an object to work on.
        CPtr<ScenTask> task(orders[i].Get());
        if (task && task->GetType() == kTaskConstructBridge &&
            !task->GetLocation().IsFartherThan(location, kNearCrossing) && task->GetCrossingPoint() == this) {
            if (ScenMissionPlan* mission = MissionFor(*task))
                ScenReport::ReportMissionCompleted(task->GetForce(), mission, false);
            plan->RemoveTask(task.Get());
            task->Delete();
            // The index stays put after a removal, because the next order has moved into this
            // slot; stepping on would skip it.
            continue;
        }
        ++i;
    }
}

// The kind drops to a plain crossing point at once, unlike in an upgrade, while terrain, plans and
// units follow a minute later in RespondToDemolition. Half-finished upgrade work and demolition
// preparation are wiped with it.
void ScenCrossingPoint::Demolish(ScenRealForce* unit)
{
    const int32_t before = kind;
    previousKind = before;
    kind = kCrossingPoint;
    demolitionPreparation = 0;
    upgradeWork = 0;
    const ZRPoint<int32_t> location = GetLocation();
    FPAnimation::GetInstance()->AddBombardment(location, 2, 10);
    for (const CPodPtr<ScenSide>& side : SidesOfScenario()) {
        // The demolishing unit speaks for its own side; any other side hears from its force
        // nearest the crossing. With a null unit that holds for both, and a side with no force
        // found gets no report.
        ScenRealForce* sender =
            unit && unit->GetSide() == side.Get() ? unit : side->FindNearestForce(location);
        if (sender)
            ScenReport::ReportCrossingBlown(sender, this);
    }
    ScheduleResponse<ScenRespondToBlownCrossingEvent>(*this, before);
    SetChanged();
}

// Runs in a fixed order: terrain, plan lists, routes, blast, then the tasks, units and plans of
// each side. The old kind comes in as an argument because Demolish has already overwritten it, and
// the blast depends on it.
void ScenCrossingPoint::RespondToDemolition(int kindBefore)
{
    CPtr<ScenCrossingPoint> self(this);
    ScenScenario* scenario = ScenScenario::Get();
    // The terrain must lose the bridge before anything below runs, since snapping and the
    // passability tests would otherwise still find the crossing open.
    if (scenario)
        scenario->ApplyCrossingsToTerrainTable();
    denyingPlans.clear();
    securingPlans.clear();

    // Orders whose ground has gone: waypoints onto passable cells, a route over
    // an impassable cell dropped.
    if (CPodDatabase* database = GetDatabase()) {
        std::vector<CPodPtr<ScenTask>> tasks;
        for (CPodClassIterator<ScenTask> it(*database); !it.AtEnd(); it.Next())
            if (ScenTask* task = it.Current(); task && task->GetForce())
                tasks.push_back(CPodPtr<ScenTask>(task));
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        for (const CPodPtr<ScenTask>& task : tasks) {
            const int movementClass = MovementClassOf(*task);
            for (int i = 0; i < task->GetWaypointCount(); ++i) {
                ZRPoint<int32_t> point = task->GetWaypoint(i);
                SnapToPassableLocation(point, movementClass, 0);
                task->SetWaypoint(point, i);
            }
            const MapMovementTable* grid = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
            // A cell size of zero stands for a missing terrain table, and the test below then
            // skips the route check, which divides by it.
            const int cell = terrain ? terrain->GetCellSize() : 0;
            if (!grid || cell <= 0)
                continue;
            // Route points are map positions and the grid counts cells: with a cell size of 100
            // the point (250, 930) falls in cell (2, 9). One impassable cell drops the whole
            // route, and the loop ends there because its points are gone.
            for (const ZRPoint<int32_t>& point : task->GetRoutePoints())
                if (!grid->IsPassable(point.GetX() / cell, point.GetY() / cell)) {
                    task->ClearRoute();
                    break;
                }
        }
    }

    BombardWeaponEntry blast;
    const CPodFloat weight = GetBlastParameters(blast, kindBefore);
    // A plain crossing or an unknown kind had nothing to blow.
    if (scenario && weight > CPodFloat()) {
        const ZRPoint<int32_t> centre = GetLocation();
        // The struck area is a square around the crossing, sized by GetStruckHalfSide so that it
        // covers as much ground as the round blast.
        const int32_t half = GetStruckHalfSide(blast);
        const ZRRect<int32_t> square(centre.GetX() - half, centre.GetY() - half, centre.GetX() + half,
                                     centre.GetY() + half);
        std::vector<BombardTarget> targets;
        scenario->FindUnitsInRectangle(square, targets);
        ApplyBombardmentEffect(targets, blast, square, weight, 1);
        // The aftermath is a second pass, begun once the effect has been applied to the whole
        // list. Both come before ApplyDemolitionEffect moves units, so the blast meets them where
        // they stood.
        for (BombardTarget& target : targets)
            if (ScenRealForce* unit = target.unit.Get())
                ApplyBombardmentAftermath(*unit, target, 1);
    }

    for (const CPodPtr<ScenSide>& side : SidesOfScenario()) {
        // Tasks are settled first and units set on passable ground next, so that the re-planning
        // last of all starts from the new tasks and positions.
        AdjustSideTasksAfterDemolition(side.Get());
        ApplyDemolitionEffect(side->GetOnMapForceGroup());
        ReplanSide(*side, [this](ScenPlayerPlan* plan) { AdjustPlayerTasksAfterDemolition(plan); });
    }
    SetChanged();
}

// The counterpart of AdjustSideTasksAfterUpgrade: tasks that need the crossing are turned into
// bridging or given up, and the remaining active ones are moved off ground that has become
// impassable.
void ScenCrossingPoint::AdjustSideTasksAfterDemolition(ScenSide* side)
{
    if (!side)
        return;
    const std::vector<CPodPtr<ScenTask>> tasks = TasksOf(*side);
    if (side->CountActiveTasks() == 1) {
        if (tasks.empty())
            return;
        ScenTask& task = *tasks.front();
        if (task.GetType() == kTaskDenyCrossing) {
            task.SetType(kTaskSecure);
            RecordChange(task);
        } else if (task.GetType() == kTaskSecureCrossing && task.GetCrossingPoint() == this) {
            // The data window flag decides whether the crossing is to be rebuilt. Without it the
            // lone task falls back to a plain secure task, which the upgrade pass can later turn
            // back.
            if (task.GetDataWindowFlag()) {
                task.SetType(kTaskConstructBridge);
                task.SetPlanTaskType(kPlanTaskConstructBridge);
                task.SetCrossingPoint(this);
                task.SetCrossingMode(2);
            } else {
                task.SetType(kTaskSecure);
            }
            RecordChange(task);
        }
        return;
    }
    for (const CPodPtr<ScenTask>& entry : tasks) {
        ScenTask& task = *entry;
        switch (task.GetType()) {
        case kTaskSecureCrossing:
            if (CrossingPointWorksIsActive(task) && task.GetCrossingPoint() == this) {
                // With several tasks active a secure order may be abandoned instead of changed.
                // Revive brings it back if the crossing is built again before its end time.
                if (task.GetDataWindowFlag()) {
                    task.SetType(kTaskConstructBridge);
                    task.SetPlanTaskType(kPlanTaskConstructBridge);
                } else {
                    task.SetStatus(kTaskAbandoned);
                }
                RecordChange(task);
            }
            break;
        case kTaskDefend:
            // Undoes the step of the upgrade pass that turned a finished bridging task into a
            // defence; the scenario type still shows what it was.
            if (CrossingPointWorksIsActive(task) && task.GetScenarioType() == kTaskConstructBridge && IsNearestCrossing(task, this)) {
                task.SetType(kTaskConstructBridge);
                RecordChange(task);
            }
            break;
        case kTaskConstructBridge:
            if (Revive(task, this))
                RecordChange(task);
            break;
        case kTaskDenyCrossing:
            if (CrossingPointWorksIsActive(task) && task.GetCrossingPoint() == this) {
                task.SetStatus(kTaskAbandoned);
                RecordChange(task);
            }
            break;
        default:
            // A stamp is written only when the location really moved.
            if (CrossingPointWorksIsActive(task) && SnapTaskLocation(task))
                RecordChange(task);
            break;
        }
    }
}

// Drops the human player's secure and deny orders for the blown crossing and moves other orders
// near it onto passable ground. Bridging orders are kept, since a blown crossing is what they are
// for.
void ScenCrossingPoint::AdjustPlayerTasksAfterDemolition(ScenPlayerPlan* plan)
{
    if (!plan)
        return;
    const ZRPoint<int32_t> location = GetLocation();
    ScenPlayerPlan::TaskList& orders = plan->GetTasks();
    for (size_t i = 0; i < orders.size();) {
        CPtr<ScenTask> task(orders[i].Get());
        if (!task || task->GetType() == kTaskConstructBridge || task->GetLocation().IsFartherThan(location, kNearCrossing)) {
            ++i;
            continue;
        }
        if (task->GetType() == kTaskSecureCrossing || task->GetType() == kTaskDenyCrossing) {
            // A secure or deny order closer to another crossing stays untouched: it is neither
            // removed nor moved, although it lies within reach of this one.
            if (IsNearestCrossing(*task, this)) {
                // The abandonment is reported first, while the order still leads to its mission
                // plan.
                if (ScenMissionPlan* mission = MissionFor(*task))
                    ScenReport::ReportMissionAbandoned(task->GetForce(), mission, kReasonBridgeBlown);
                plan->RemoveTask(task.Get());
                task->Delete();
                continue;
            }
        } else {
            SnapTaskLocation(*task);
        }
        ++i;
    }
}

void ScenCrossingPoint::ApplyDemolitionEffect(ScenForceGroup* group)
{
    // A null group is accepted, so the caller may pass on what the side returns.
    if (!group)
        return;
    DetermineCrossingDemolitionEffectFunction function(this);
    group->Apply(function);
}

// Called for the units of a side's on-map group by ScenForceGroup::Apply. It returns false on
// every path, because true would end the walk and leave the remaining units unhandled.
bool DetermineCrossingDemolitionEffectFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force)
        return false;
    const int movementClass = force->GetMovementClass();
    ZRPoint<int32_t> location = force->GetLocation();
    SnapToPassableLocation(location, movementClass, 0);
    force->SetLocation(location);
    const int32_t rout = force->GetRoutStatus();
    // Units in other rout states keep their stored point; for these two it is used as the
    // destination that must still be reachable.
    if (rout != 2 && rout != 3)
        return false;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int variant = terrain && terrain->IsBridgeOrFerry(location) ? 0 : 1;
    const ZRPoint<int32_t> destination = force->GetStoredPoint();
    // The search overwrites its first argument, so the old destination is kept apart for the
    // comparison. The stored point is written only if the search found a different place.
    ZRPoint<int32_t> reachable = destination;
    FindNearestReachableLocation(reachable, movementClass, location, variant, ZRPoint<int32_t>::Null(), 0,
                                 ZRPoint<int32_t>::Null(), false, nullptr, 0);
    if (reachable != destination)
        force->SetStoredPoint(reachable);
    return false;
}

// Fills the blast from the table row of the blown kind and returns its weight. A kind outside the
// table's ferry-to-rail-bridge range returns zero and leaves the blast as it was, which the caller
// takes as no blast at all.
CPodFloat ScenCrossingPoint::GetBlastParameters(BombardWeaponEntry& blast, int blownKind)
{
    struct Blast {
        int radius;
        int strength;
        int weight;
    };
    // Rows are picked by the kind's number, so the kinds' order and this table must change
    // together.
    static constexpr Blast kBlasts[] = {{0, 0, 0}, {50, 2, 250}, {100, 4, 500}, {200, 4, 1000}, {300, 8, 2000}, {300, 8, 2000}};
    if (blownKind < kFerry || blownKind > kRailBridge)
        return CPodFloat();
    const Blast& row = kBlasts[blownKind];
    const CPodFloat pi = CPodFloat::FromRaw(12868);
    blast.number = 1;
    blast.burstRadius = CPodFloat(row.radius);
    blast.rounds = CPodFloat(row.strength);
    // The area is number times pi times the radius squared, and the effect radius is taken back
    // from it. With number 1 a radius of 50 gives an area of about 7854 and an effect radius of
    // about 50 again.
    blast.effectArea = blast.burstRadius * blast.burstRadius * blast.number * pi;
    blast.effectRadius = CPodFloat::Sqrt(blast.effectArea / pi);
    return CPodFloat(row.weight);
}

// For an effect radius of 50 the half side is 50 * 0.886, or 44 in whole units. The square is then
// 88 wide with an area of 7744, close to the circle's 7854.
int32_t ScenCrossingPoint::GetStruckHalfSide(const BombardWeaponEntry& blast)
{
    return CPodFloatToInt(blast.effectRadius * kHalfSquare);
}
