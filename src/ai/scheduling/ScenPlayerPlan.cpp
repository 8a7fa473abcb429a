/*
 * Keeps a human player's orders and turns them into receive-orders events for the units concerned.
 * ReceiveOrders gathers the top unit's new tasks, rebuilds the force groups, and then either lets
 * the top unit plan for itself or calls SendOrders. SendOrders compares the units that have orders
 * now with m_orderedUnits, the list left by the previous sending, to find those to release. That
 * list must therefore stay intact until the comparison, or the release in ClearOrders, is done.
 * The force groups are derived from the side's on-map forces and the orders, and can be rebuilt at
 * any time.
 */
#include "ai/scheduling/ScenPlayerPlan.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"

POD_IMPLEMENT_CLASS(ScenPlayerPlan, CPodPersistent)

ScenPlayerPlan::ScenPlayerPlan() = default;

ScenPlayerPlan::~ScenPlayerPlan() = default;

// The order of the transfers is the stored layout, so a new member belongs at the end behind a
// version test, as with the free forces. For older data RepairOldPlans supplies the group that is
// not read here.
void ScenPlayerPlan::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_player);
    archive.TransferObject(m_forceGroup);
    archive.TransferObject(m_receivedOrders);
    archive.TransferObject(m_orders);
    archive.TransferObject(m_orderedUnits);
    if (archive.GetVersion() >= kFreeForcesVersion)
        archive.TransferObject(m_freeForces);
}

void ScenPlayerPlan::Initialise(ScenHumanPlayer* player)
{
    SetPlayer(player);
    // Without a database the plan gets its player but no groups; GetTopUnit then returns null and
    // RebuildForceGroups leaves the forces alone.
    if (CPodDatabase* database = GetDatabase())
        for (CPodIDPtr<ScenForceGroup>* slot : {&m_forceGroup, &m_freeForces}) {
            CPtr<ScenForceGroup> group(new ScenForceGroup());
            database->Add(group.Get());
            slot->Set(group.Get());
        }
    SetChanged();
}

void ScenPlayerPlan::RepairOldPlans(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    if (dataVersion >= kFreeForcesVersion)
        return;
    // The plans are listed first and the groups added afterwards, so that nothing is added to the
    // database while the iterator walks it. A plan that already has free forces is passed over.
    std::vector<CPtr<ScenPlayerPlan>> plans;
    for (CPodClassIterator<ScenPlayerPlan> it(database); !it.AtEnd(); it.Next())
        if (ScenPlayerPlan* plan = it.Current(); plan && !plan->m_freeForces.Get())
            plans.emplace_back(plan);
    for (const CPtr<ScenPlayerPlan>& plan : plans) {
        CPtr<CPodPersistent> made(ScenForceGroup::StaticClass().Create());
        auto* group = dynamic_cast<ScenForceGroup*>(made.Get());
        if (!group)
            continue;
        database.Add(group);
        plan->m_freeForces.Set(group);
        plan->SetChanged();
    }
}

void ScenPlayerPlan::Delete()
{
    // Holds a reference until the method ends, since removal from the database could otherwise
    // drop the last one while the plan is still in use.
    CPtr<ScenPlayerPlan> keep(this);
    if (ScenForceGroup* group = m_forceGroup.Get())
        group->Delete();
    m_forceGroup.Set(nullptr);
    // Left behind, the free-forces group would stay in the database with
    // nothing referring to it.
    if (ScenForceGroup* group = m_freeForces.Get())
        group->Delete();
    m_freeForces.Set(nullptr);
    DeleteOrders();
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenPlayerPlan::GetTopUnit() const
{
    const ScenForceGroup* group = GetForceGroup();
    return group ? group->GetRootForce() : nullptr;
}

ScenForceGroup* ScenPlayerPlan::GetFreeForces() const
{
    return m_freeForces.Get();
}

ScenHumanPlayer* ScenPlayerPlan::GetPlayer() const
{
    return m_player.Get();
}

void ScenPlayerPlan::SetPlayer(ScenHumanPlayer* player)
{
    m_player.Set(player);
    SetChanged();
}

ScenForceGroup* ScenPlayerPlan::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenPlayerPlan::CollectOrdersFor(const ScenRealForce* unit, std::vector<CPodPtr<ScenTask>>& tasks) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario now is zero, so the test on the end time does not filter out tasks with
    // ordinary times.
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    for (const CPodIDPtr<ScenTask>& entry : m_orders) {
        ScenTask* task = entry.Get();
        if (task && unit && task->GetForce() == unit && task->GetStatus() != kTaskCompleted &&
            task->GetEndTime() >= now)
            tasks.push_back(CPodPtr<ScenTask>(task));
    }
}

void ScenPlayerPlan::CollectSideOrders(std::vector<CPodPtr<ScenTask>>& tasks) const
{
    // Cleared before the side is looked up, so a player without a command or side yields an empty
    // list and not the caller's old entries.
    tasks.clear();
    const ScenHumanPlayer* player = GetPlayer();
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    ScenSide* side = command ? command->GetSide() : nullptr;
    if (!side)
        return;
    for (const CPodIDPtr<ScenTask>& entry : side->GetTaskList())
        if (ScenTask* task = entry.Get())
            tasks.push_back(CPodPtr<ScenTask>(task));
}

ScenTask* ScenPlayerPlan::FindTaskByGameId(int32_t id) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (ScenTask* task = entry.Get(); task && task->GetPlayerPlanIndex() == id)
            return task;
    return nullptr;
}

void ScenPlayerPlan::DeleteOrders()
{
    // Held while they go: deleting one may reach into the list.
    std::vector<CPtr<ScenTask>> orders;
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (entry.Get())
            orders.emplace_back(entry.Get());
    // Emptied before the first deletion, so that a task reaching back through RemoveTask finds no
    // entry and cannot disturb a loop over the list.
    m_orders.clear();
    for (const CPtr<ScenTask>& order : orders)
        order->Delete();
}

void ScenPlayerPlan::ClearTasks()
{
    DeleteOrders();
    m_orderedUnits.clear();
    // Only the local player's game plan is emptied here; for any other player just the orders and
    // the list of ordered units go.
    if (ScenHumanPlayer* player = GetPlayer(); player && player->IsLocalPlayer())
        if (GamePlan* gamePlan = player->GetGamePlan())
            gamePlan->RemoveAllTasks(true);
    SetChanged();
}

void ScenPlayerPlan::ClearOrders()
{
    // Must run before ClearTasks, which empties the list of units being released.
    for (const CPodIDPtr<ScenRealForce>& entry : m_orderedUnits)
        if (ScenRealForce* unit = entry.Get())
            unit->SetInPlayerPlan(false);
    ClearTasks();
}

// A source that matches none of the three gathers nothing, and the received orders then end up
// empty. The same happens if the other player, the plan or the sender's scheduling is absent.
void ScenPlayerPlan::ReceiveOrders(int source, ScenRealForce* sender, int refresh, int delayFlag,
                                   ScenHumanPlayer* other)
{
    ScenRealForce* top = GetTopUnit();
    std::vector<CPodPtr<ScenTask>> gathered;
    if (source == ScenReceiveOrdersEvent::kOwnPlan) {
        CollectSideOrders(gathered);
    } else if (source == ScenReceiveOrdersEvent::kPlayerPlan) {
        if (const ScenPlayerPlan* plan = other ? other->GetPlayerPlan() : nullptr)
            plan->CollectOrdersFor(top, gathered);
    } else if (source == ScenReceiveOrdersEvent::kSenderPlan) {
        if (ScenPlanScheduling* scheduling = sender ? sender->GetPlanScheduling() : nullptr) {
            std::vector<CPodPtr<ScenTask>> current;
            for (const CPodIDPtr<ScenTask>& entry : m_receivedOrders)
                if (entry.Get())
                    current.push_back(CPodPtr<ScenTask>(entry.Get()));
            // Whether the orders may displace others is the top unit's own
            // planning to weigh; the player takes them as they come.
            scheduling->GatherOrdersFor(top, current, gathered);
        }
    }
    // Replaced only now, because the sender's branch above still reads the old list as the top
    // unit's current orders.
    m_receivedOrders.clear();
    for (const CPodPtr<ScenTask>& task : gathered)
        m_receivedOrders.push_back(CPodIDPtr<ScenTask>(task.Get()));
    RebuildForceGroups();
    const ScenHumanPlayer* player = GetPlayer();
    if (player && player->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement) {
        if (ScenPlanScheduling* scheduling = top ? top->GetPlanScheduling() : nullptr)
            scheduling->ReceiveOrders(source, nullptr, sender, refresh, delayFlag, nullptr);
    } else {
        // With no game plan to consult, no order counts as committed, so SendOrders sets the delay
        // flag from the change level and version counts alone.
        SendOrders(nullptr);
    }
    SetChanged();
}

void ScenPlayerPlan::RemoveTask(const ScenTask* task)
{
    for (auto it = m_orders.begin(); it != m_orders.end(); ++it)
        if (it->Get() == task) {
            // The erase invalidates the iterator, so the loop has to stop here; only the first
            // entry for the task goes.
            m_orders.erase(it);
            break;
        }
    SetChanged();
}

namespace {

ScenSide* SideOf(const ScenHumanPlayer* player)
{
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command ? command->GetSide() : nullptr;
}

// Filters out orders without a group or whose group has no root force, as these have nothing to
// take out of the free forces or to graft.
ScenForceGroup* OrderGroup(const ScenTask* task)
{
    ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
    return group && group->HasRootForce() ? group : nullptr;
}

// The first pending receive-orders event addressed to the unit from the player.
ScenReceiveOrdersEvent* FindPendingOrders(ScenRealForce& unit, const ScenHumanPlayer* player)
{
    for (const CPodIDPtr<ScenEvent>& entry : unit.GetEvents()) {
        auto* event = dynamic_cast<ScenReceiveOrdersEvent*>(entry.Get());
        // An event now being processed does not count as pending, so orders that change while it
        // is handled can still get an event of their own.
        if (event && !event->IsBeingProcessed() && event->GetReceiver() == &unit &&
            event->GetHumanPlayer() == player)
            return event;
    }
    return nullptr;
}

} // namespace

void ScenPlayerPlan::RebuildForceGroups()
{
    ScenSide* side = SideOf(GetPlayer());
    ScenForceGroup* onMap = side ? side->GetOnMapForceGroup() : nullptr;
    ScenForceGroup* group = GetForceGroup();
    if (!onMap || !group) {
        SetChanged();
        return;
    }
    ScenRealForce* root = onMap->GetRootForce();
    group->SetRootForce(root);
    ScenForceGroup scratch;
    // A plan without a free-forces group works on a local one, which is dropped at the end and not
    // marked as changed.
    ScenForceGroup* freeForces = m_freeForces.Get() ? m_freeForces.Get() : &scratch;
    onMap->CopyTo(*freeForces);
    // Every order's group is taken out before any forces are added to the player's group. If the
    // side has A, B and C under its root and one order uses B, then A and C stay free and keep
    // their places, and B is grafted below the root.
    for (const CPodIDPtr<ScenTask>& entry : m_orders)
        if (ScenForceGroup* orderGroup = OrderGroup(entry.Get()))
            freeForces->RemoveGroup(*orderGroup);
    if (root && freeForces->HasRootForce())
        group->AddEachNodeOf(*freeForces);
    if (root)
        for (const CPodIDPtr<ScenTask>& entry : m_orders)
            if (ScenForceGroup* orderGroup = OrderGroup(entry.Get()))
                group->GraftGroup(root, *orderGroup);
    if (freeForces == m_freeForces.Get())
        freeForces->SetChanged();
    group->SetChanged();
    SetChanged();
}

void ScenPlayerPlan::SendOrders(GamePlan* gamePlan)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    ScenHumanPlayer* player = GetPlayer();
    ScenForceGroup* group = GetForceGroup();
    ScenRealForce* top = group ? group->GetRootForce() : nullptr;

    // Each unit with at least one order, once, in order of first appearance. Units whose orders
    // did not change are listed too, which keeps them from being released further down.
    std::vector<CPodPtr<ScenRealForce>> units;
    for (const CPodIDPtr<ScenTask>& entry : m_orders) {
        ScenRealForce* force = entry.Get() ? entry.Get()->GetForce() : nullptr;
        if (force && std::none_of(units.begin(), units.end(), [force](const auto& u) { return u.Get() == force; }))
            units.push_back(CPodPtr<ScenRealForce>(force));
    }

    for (const CPodPtr<ScenRealForce>& unit : units) {
        ScenTask* order = nullptr;
        const ScenOpPlan* opPlan = unit->GetOpPlan();
        for (const CPodIDPtr<ScenTask>& entry : m_orders) {
            ScenTask* task = entry.Get();
            // The first match in list order is taken. An order qualifies only if it has a change
            // kind and its version was stamped at exactly the present time, so a change not sent
            // at that time is not picked up later.
            if (!task || task->GetForce() != unit.Get() || task->GetChangeKind() == 0 || task->GetVersionTime() != now)
                continue;
            const ScenMissionPlan* mission = opPlan ? opPlan->FindByBossTask(task) : nullptr;
            // An order is unseen if the unit has no plan for it or if both seen versions are below
            // its version count. At version 3, a plan that has seen 2 and major 1 gets the order;
            // one that has seen 3 does not.
            if (!mission || (mission->GetSeenVersion() < task->GetVersionCount() &&
                             mission->GetSeenMajorVersion() < task->GetVersionCount())) {
                order = task;
                break;
            }
        }
        if (!order)
            continue;
        int delayFlag = 1;
        if (const GameTask* gameTask = gamePlan ? gamePlan->FindTaskForScenTask(*order) : nullptr;
            gameTask && gameTask->IsCommitted())
            delayFlag = 0;
        const int level = order->GetChangeKind();
        const int versions = order->GetVersionCount();
        const int majors = order->GetMajorVersionCount();
        // While an event from this player is pending, another goes out only for level 8 with equal
        // counts. Level 8 with 2 versions and 2 majors is sent regardless, with refresh 0 and the
        // delay flag still 1 unless the game task is committed. Level 3 with 3 versions and 2
        // majors is sent only if nothing is pending, with refresh 1 and delay flag 0.
        if (!((level == 8 && versions == majors) || !FindPendingOrders(*unit, player)))
            continue;
        unit->SetInPlayerPlan(true);
        if (!(level == 8 && versions <= majors))
            delayFlag = 0;
        const int refresh = versions > majors ? 1 : 0;
        if (ScenReceiveOrdersEvent* event = ScenReceiveOrdersEvent::CreateForPlayerOrders(
                ScenReceiveOrdersEvent::kPlayerPlan, player, top, unit.Get(), refresh, delayFlag, order))
            AttachBossTasks(unit.Get(), *event);
    }

    // Units ordered last time that have no order now. Each loses its player-plan mark and any
    // pending event before its scheduling is told to take orders again, so the old orders do not
    // arrive afterwards. Units off the map are passed over.
    for (const CPodIDPtr<ScenRealForce>& entry : m_orderedUnits) {
        ScenRealForce* unit = entry.Get();
        if (!unit || !unit->IsOnMap() ||
            std::any_of(units.begin(), units.end(), [unit](const auto& u) { return u.Get() == unit; }))
            continue;
        unit->SetInPlayerPlan(false);
        if (ScenReceiveOrdersEvent* pending = FindPendingOrders(*unit, player))
            pending->Cancel();
        if (ScenPlanScheduling* scheduling = unit->GetPlanScheduling())
            scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kPlayerPlan, nullptr, nullptr, 0, 1, player);
    }

    // Becomes the basis for the next comparison, so it may be replaced only after the releases
    // above.
    m_orderedUnits.clear();
    for (const CPodPtr<ScenRealForce>& unit : units)
        m_orderedUnits.push_back(CPodIDPtr<ScenRealForce>(unit.Get()));
    if (player)
        player->SubmitStrikeRequests();
    SetChanged();
}

void ScenPlayerPlan::AttachBossTasks(const ScenRealForce* unit, ScenReceiveOrdersEvent& event) const
{
    for (const CPodIDPtr<ScenTask>& entry : m_orders) {
        ScenTask* task = entry.Get();
        // The event carries all of the unit's uncompleted orders, not just the changed one that
        // caused it. Unlike CollectOrdersFor, this does not look at the end time.
        if (task && task->GetForce() == unit && task->GetStatus() != kTaskCompleted)
            event.AddBossTask(task);
    }
}
