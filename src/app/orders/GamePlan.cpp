/*
 * Holds a side's orders as a list of tasks that the plan owns, next to a fixed set of force
 * groups, and edits the two together. Each task has a group of the forces it commands;
 * RebuildGroups works out from the active tasks which forces on the map are unassigned and joins
 * both into the command tree. Edits that skip this step leave it to their caller, often through a
 * rebuild flag. A new order goes from the selected units to a lead force, then to a new or
 * extended task, which takes its units from the other tasks. Task IDs equal the player plan
 * indexes of the scenario's tasks, and loading from a side and writing back to it both match on
 * them.
 */
#include "app/orders/GamePlan.h"

#include "display/animation/GameAnimForce.h"

#include <algorithm>

#include "app/orders/GameTask.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimTask.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

// Archives from this version on hold the side itself; for older ones SerializeWith takes the
// caller's side or the one the tasks' forces belong to.
constexpr int32_t kVersionPlanSide = 161;
constexpr int32_t kGamePlanFormationInSitu = 10;
// The least stored task: an empty group's kind, then the fixed fields.
constexpr size_t kMinTaskBytes = 60;

// A task without a force counts as having an empty group, and the loops below skip it before they
// use its force or graft its group.
bool GroupIsEmpty(const GameTask& task) { return task.GetForce() == nullptr; }

bool IsFireType(int32_t type) { return type == kTaskBombard || type == kTaskFire; }

constexpr int32_t kGamePlanFormationUnspecified = 11;
constexpr int32_t kFireStartMinutes = 3;
// The last of ten minutes counted from minute 3 with both ends included: 3, 4 and so on up to 12.
constexpr int32_t kFireLastMinute = 3 + 10 - 1;
constexpr int32_t kLeastOrdersDelay = 5;

// Minutes scaled by the scenario's delay factor, the fraction dropped.
ZRDuration ScaledDelay(int32_t minutes)
{
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario the minutes pass unscaled. With a factor of 0.5, 5 minutes become 2.5 and
    // so 2.
    const CPodFloat factor = scenario ? scenario->GetDelayFactor() : CPodFloat(1.0);
    return ZRDuration(unitmath::WholeTimes(minutes, factor));
}

ZRDateTime GamePlanScenarioEnd()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

// For a task whose group has just given units to another order. The modified flag matters for
// sending: MakeSendCopy copies modified tasks only, so without it the smaller group would stay
// behind.
void LostUnits(GameTask& task)
{
    task.MarkChanged(8);
    task.SetModified(true);
}

// May be null when there is no display, so callers test the result each time.
GameAnimGameTaskHandler* Handler() { return GameAnimGameTaskHandler::Current(); }

}  // namespace

// One set of callbacks shared by all plans. A callback may be unset, so each use tests it before
// the call.
GamePlanServices& GamePlan::Services()
{
    static GamePlanServices services;
    return services;
}

void GamePlan::UpdateToolViews()
{
    if (Services().updateToolViews)
        Services().updateToolViews();
}

GamePlan::GamePlan()
{
    // Later code dereferences the group pointers without a test, so each one needs its object from
    // the start.
    for (CPodPtr<ScenForceGroup>& group : m_groups)
        group.New();
}

GamePlan::GamePlan(ScenSide* side) : GamePlan() { m_side = side; }

// A deep copy: the groups are filled from the other plan's and each task is made anew with this
// plan as its owner, so either plan can be destroyed without touching the other's tasks.
GamePlan::GamePlan(const GamePlan& other) : CPodStorable(other), ZRObserver(other)
{
    for (int i = 0; i < kGroups; ++i) {
        m_groups[i].New();
        other.m_groups[i]->CopyTo(*m_groups[i]);
    }
    for (const GameTask* task : other.m_tasks)
        m_tasks.push_back(new GameTask(this, *task));
    m_side = other.m_side;
}

GamePlan::~GamePlan() { DeleteTasks(); }

void GamePlan::DeleteTasks()
{
    // The member list is emptied before the first delete, so anything that looks at the plan while
    // a task is being destroyed finds no dangling pointers in it.
    TaskList tasks;
    tasks.swap(m_tasks);
    for (GameTask* task : tasks)
        delete task;
}

ScenSide* GamePlan::GetSide() const { return m_side.Get(); }

void GamePlan::SetSide(ScenSide* side) { m_side = side; }

// Fills the destination with modified tasks only, but with the IDs of all tasks. With tasks 4, 7
// and 9 of which only 7 is modified, it gets one task and the IDs 4, 7, 9; an unchanged task thus
// still shows in the IDs, while a removed one does not.
void GamePlan::MakeSendCopy(GamePlan& destination) const
{
    // Groups from kUnassignedGroup on are not copied; the destination keeps its own.
    for (int i = 0; i < kUnassignedGroup; ++i) {
        destination.m_groups[i]->Clear();
        m_groups[i]->CopyTo(*destination.m_groups[i]);
    }
    destination.m_side = m_side;
    destination.DeleteTasks();
    destination.m_taskIds.clear();
    for (const GameTask* task : m_tasks) {
        if (task->IsModified())
            destination.m_tasks.push_back(new GameTask(&destination, *task));
        destination.m_taskIds.push_back(task->GetTaskID());
    }
}

// Compares with the task's own force only. A unit that merely sits inside a task's group is not
// found here; HasTaskContaining answers that.
GameTask* GamePlan::FindTaskForForce(const ScenBaseForce* force) const
{
    for (GameTask* task : m_tasks)
        if (task->GetForce() && task->GetForce() == force)
            return task;
    return nullptr;
}

// Finds the tasks at both ends of a force's command link. On false, superior may still have been
// set, so the result must be tested before the outputs are used. The command root has no link
// upwards and gives false.
bool GamePlan::FindParentTasks(const ScenRealForce* force, GameTask*& ownTask, GameTask*& superiorTask,
                               ScenRealForce*& superior) const
{
    ownTask = superiorTask = nullptr;
    superior = nullptr;
    ScenRealForce* root = GetCommandRootForce();
    if (!force || force == root)
        return false;
    // The first task whose group contains the unit, whether or not it is that task's own force;
    // null for a null unit.
    auto holding = [this](const ScenBaseForce* unit) -> GameTask* {
        for (GameTask* task : m_tasks)
            if (unit && task->GetForceGroup().Contains(unit))
                return task;
        return nullptr;
    };
    GameTask* own = holding(force);
    if (own) {
        superior = force->GetSuperForce();
        // Superiors that are off the map are passed over, and if none remains the command root
        // stands in.
        while (superior && !superior->IsOnMap())
            superior = superior->GetSuperForce();
        if (!superior)
            superior = root;
        // Force and superior can sit in the same group, in which case both outputs name the same
        // task.
        if (GameTask* above = holding(superior)) {
            ownTask = own;
            superiorTask = above;
            return true;
        }
        // A superior without orders is still a valid end of the link: the result is true and
        // superiorTask stays null.
        if (superior && m_groups[kUnassignedGroup]->Contains(superior)) {
            ownTask = own;
            return true;
        }
        return false;
    }
    // A force that no task holds takes its superior from its animated symbol. The root is used
    // when there is no symbol, no superior shown, or one that is not a real force.
    const GameAnimForce* anim = force->GetAnimForce();
    const GameAnimForce* shown = anim ? anim->GetData().GetSuperior() : nullptr;
    const ScenBaseForce* shownForce = shown ? shown->GetForce() : nullptr;
    superior = shownForce && shownForce->IsReal() ? const_cast<ScenRealForce*>(static_cast<const ScenRealForce*>(shownForce)) : root;
    superiorTask = holding(superior);
    return superiorTask != nullptr;
}

GameTask* GamePlan::FindTaskForScenTask(const ScenTask& scenTask) const
{
    for (GameTask* task : m_tasks)
        if (task->GetTaskID() == scenTask.GetPlayerPlanIndex())
            return task;
    return nullptr;
}

bool GamePlan::HasTaskContaining(const ScenBaseForce* force) const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [force](const GameTask* task) { return task->GetForceGroup().Contains(force); });
}

// The pointers remain the plan's property and go stale once their task is removed.
void GamePlan::GetAllTasks(TaskList& out) const { out = m_tasks; }

void GamePlan::GetActiveTasks(TaskList& out) const
{
    out.clear();
    for (GameTask* task : m_tasks)
        if (task->IsActive())
            out.push_back(task);
}

// The task takes the scenario task's player plan index as its ID, which FindTaskForScenTask,
// RefreshTimesFromSide and ApplyToSide later match on. Callers that add many tasks pass rebuild as
// false and call RebuildGroups once at the end.
GameTask* GamePlan::AddTaskFromScenTask(ScenTask& scenTask, bool rebuild)
{
    auto* task = new GameTask(this, scenTask.GetPlayerPlanIndex());
    task->SetFromScenTask(scenTask);
    m_tasks.push_back(task);
    // The task goes when its scenario task does.
    scenTask.Attach(task);
    if (rebuild)
        RebuildGroups();
    if (GameAnimGameTaskHandler* handler = Handler())
        handler->AddGameTask(task);
    return task;
}

// The plan owns the task from here on and deletes it in DeleteTasks or RemoveTask.
void GamePlan::AppendTask(GameTask* task) { m_tasks.push_back(task); }

// Deletes the task, so the caller's pointer is dead afterwards. As it also erases from m_tasks, a
// loop over that list must first collect the tasks to remove, as the methods below do. A task that
// is not in the list is not deleted.
void GamePlan::RemoveTask(GameTask* task, bool quiet, bool rebuild)
{
    if (GameAnimGameTaskHandler* handler = Handler())
        handler->RemoveGameTask(task);
    auto found = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (found == m_tasks.end())
        return;
    m_tasks.erase(found);
    delete task;
    (void)quiet;  // the animated symbols' refresh belongs to the display's task handler
    if (rebuild)
        RebuildGroups();
}

void GamePlan::RemoveTaskOfForce(const ScenBaseForce* force)
{
    if (GameTask* task = FindTaskForForce(force))
        RemoveTask(task, true, false);
}

// Works from the lowest subordinates upwards and does not rebuild the groups, which is left to the
// caller.
void GamePlan::RemoveTasksOfForceTree(const ScenRealForce* force)
{
    if (!force)
        return;
    for (const CPodIDPtr<ScenRealForce>& subordinate : force->GetSubordinates())
        RemoveTasksOfForceTree(subordinate.Get());
    RemoveTaskOfForce(force);
}

void GamePlan::CancelTaskOfForce(const ScenBaseForce* force)
{
    if (GameTask* task = FindTaskForForce(force))
        CancelTask(*task);
}

// The task in keep survives even when empty, because AssignForces calls this while a new order may
// still be waiting for its units.
void GamePlan::RemoveEmptyTasks(const GameTask* keep)
{
    TaskList empty;
    for (GameTask* task : m_tasks)
        if (task != keep && GroupIsEmpty(*task))
            empty.push_back(task);
    for (GameTask* task : empty)
        RemoveTask(task, true, false);
}

// The order stays in the plan as a hold in place that ends now; unlike RemoveTask, this leaves
// pointers to it valid.
void GamePlan::CancelTask(GameTask& task)
{
    task.SetType(kTaskHold);
    task.SetEndTime(ScenarioNow());
    task.SetFormationType(kGamePlanFormationInSitu);
}

void GamePlan::RemoveWaypointOrTask(GameTask& task, int index)
{
    // Removing the only waypoint would leave an order without a place. In a game the order is then
    // cancelled but kept; otherwise the task is deleted and the caller's reference is no longer
    // valid.
    if (task.GetWaypointCount() != 1) {
        task.RemoveWaypoint(index);
        if (GameAnimGameTaskHandler* handler = Handler())
            handler->GameTaskChanged(&task);
    } else if (Services().isGame && Services().isGame()) {
        CancelTask(task);
    } else {
        RemoveTask(&task, false, true);
    }
}

void GamePlan::RemoveAllTasks(bool rebuild)
{
    // DeleteTasks does not tell the display handler, so the handler has to let go of the tasks
    // first.
    if (GameAnimGameTaskHandler* handler = Handler())
        for (GameTask* task : m_tasks)
            handler->RemoveGameTask(task);
    DeleteTasks();
    if (rebuild)
        RebuildGroups();
}

void GamePlan::RemoveTasksOfLostForces()
{
    TaskList lost;
    // A force with a status other than 0 counts as lost, and so does a missing one.
    for (GameTask* task : m_tasks)
        if (!task->GetForce() || task->GetForce()->GetStatus() != 0)
            lost.push_back(task);
    for (GameTask* task : lost)
        RemoveTask(task, true, false);
    if (!lost.empty())
        RebuildGroups();
}

// Unassigned is the on-map group less the groups of active tasks; the tree is unassigned plus
// those groups grafted under its root. With A to E on the map and a task holding D and E,
// unassigned becomes A, B, C and the tree holds all five. Units of an inactive task count as
// unassigned.
void GamePlan::RebuildGroups()
{
    ScenForceGroup& tree = *m_groups[kCommandTreeGroup];
    ScenForceGroup& unassigned = *m_groups[kUnassignedGroup];
    const ScenForceGroup& onMap = *m_groups[kOwnOnMapGroup];
    tree.Clear();
    // Set from the on-map group because unassigned can end up without a root when tasks hold every
    // unit, and the grafts below still need one to hang from.
    tree.SetRootForce(onMap.GetRootForce());
    unassigned.Clear();
    onMap.CopyTo(unassigned);
    TaskList active;
    GetActiveTasks(active);
    for (GameTask* task : active)
        if (!GroupIsEmpty(*task))
            unassigned.RemoveGroup(task->GetForceGroup());
    if (unassigned.GetRootForce())
        tree.AddEachNodeOf(unassigned);
    for (GameTask* task : active)
        if (!GroupIsEmpty(*task))
            tree.GraftGroup(tree.GetRootForce(), task->GetForceGroup());
}

// Takes units that are no longer on the map out of the active tasks' groups and removes tasks left
// with none. The groups are not rebuilt here; the two flags tell the caller what changed.
void GamePlan::PruneLostForces(bool& tasksRemoved, bool& groupsChanged)
{
    tasksRemoved = false;
    groupsChanged = false;
    TaskList active;
    GetActiveTasks(active);
    TaskList lost;
    const ScenForceGroup& onMap = *m_groups[kOwnOnMapGroup];
    for (GameTask* task : active) {
        if (GroupIsEmpty(*task))
            continue;
        ScenForceGroup& group = task->GetForceGroup();
        // Counted before and after the cull, since the difference is the only sign that units were
        // dropped.
        const int before = group.CountForces();
        CullUnitsNotAssignedTo(onMap, group);
        if (group.CountForces() != before)
            groupsChanged = true;
        if (!group.GetRootForce())
            lost.push_back(task);
    }
    for (GameTask* task : lost) {
        RemoveTask(task, true, false);
        tasksRemoved = true;
    }
}

void GamePlan::RefreshTimesFromSide()
{
    ScenSide* side = GetSide();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    ScenHumanPlayer* player = root ? root->GetHumanPlayer() : nullptr;
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    // A side without a human player's plan has nothing to refresh from.
    if (!plan)
        return;
    TaskList active;
    GetActiveTasks(active);
    for (GameTask* task : active) {
        for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks()) {
            const ScenTask* scenTask = entry.Get();
            if (!scenTask || scenTask->GetPlayerPlanIndex() != task->GetTaskID())
                continue;
            // Kept across the setters and put back, so times that come from the side do not count
            // as an edit by the player and are not sent as one.
            const bool modified = task->IsModified();
            const int32_t level = task->GetChangeLevel();
            task->SetStartTime(scenTask->GetStartTime());
            task->SetStartAtTime(scenTask->GetStartAtTime());
            if (task->GetTaskType() == kTaskProbe || task->GetTaskType() == kTaskAttack)
                task->SetHHourTime(scenTask->GetHHourTime());
            task->SetEndTime(scenTask->GetEndTime());
            task->SetModified(modified);
            task->SetChangeLevel(level);
            break;
        }
    }
}

// Turns fire and bombard orders whose end has passed into a defence, or a rest after a bombardment
// if the service says so, at the force's present place and up to the scenario's end. An order
// ending exactly now is not yet expired.
bool GamePlan::ExpireFireTasks()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = ScenarioNow();
    bool changed = false;
    for (GameTask* task : m_tasks) {
        const int32_t type = task->GetTaskType();
        if ((type != kTaskFire && type != kTaskBombard) || !(task->GetEndTime() < now) || GroupIsEmpty(*task))
            continue;
        // Read before the setters run. Only a task without pending edits is committed again below,
        // so the player's unsent changes stay marked.
        const bool wasClean = !task->IsModified();
        if (scenario)
            task->SetEndTime(scenario->GetEndTime());
        task->SetFormationType(kGamePlanFormationInSitu);
        task->SetLocation(task->GetForce()->GetLocation());
        const bool rest = type == kTaskBombard && Services().restAfterBombard && Services().restAfterBombard();
        task->SetType(rest ? kTaskRest : kTaskDefend);
        task->SetFormationType(kGamePlanFormationInSitu);
        if (wasClean)
            task->MarkCommitted();
        if (GameAnimTask* marker = task->GetAnimTask()) {
            marker->RefreshData();
            marker->RefreshWayPoints();
        }
        changed = true;
    }
    return changed;
}

void GamePlan::ClearChanges()
{
    for (GameTask* task : m_tasks)
        task->ClearChanges();
}

void GamePlan::Update(int code, void*)
{
    // The order of the tests matters: expiry runs on each minute's notice even when no sendOrders
    // is set, and orders are sent only if some task did expire.
    if (code == kNotifyMinute && ExpireFireTasks() && Services().sendOrders)
        Services().sendOrders();
}

// The side's groups are copied in before the tasks and RebuildGroups comes last, because it reads
// the on-map group and the tasks' groups together.
void GamePlan::RefreshFromPlayerPlan(ScenHumanPlayer& player)
{
    RemoveAllTasks(false);
    if (ScenSide* side = GetSide()) {
        side->CopyWholeSideGroupToPlanOwn(*this);
        side->CopyOnMapGroupToPlanOwn(*this);
        if (const ScenSide* opposing = side->GetOpposingSide()) {
            opposing->CopyWholeSideGroupToPlanEnemy(*this);
            opposing->CopyOnMapGroupToPlanEnemy(*this);
        }
    }
    if (ScenPlayerPlan* plan = player.GetPlayerPlan())
        for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks())
            if (ScenTask* task = entry.Get())
                AddTaskFromScenTask(*task, false);
    RebuildGroups();
}

void GamePlan::RefreshFromSide(ScenSide& side)
{
    RemoveAllTasks(false);
    for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList()) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        // An index of 0 counts as not numbered. A fresh one is given first because it becomes the
        // task's ID, and tasks sharing 0 could not be told apart.
        if (task->GetPlayerPlanIndex() == 0)
            task->SetPlayerPlanIndex(NextGameTaskID());
        AddTaskFromScenTask(*task, false);
    }
    RebuildGroups();
}

// Makes the side's task list match the plan's active tasks. With indexes 3 and 5 on the side and
// active tasks 5 and 8, 5 is updated, 8 is created and 3 is deleted. A scenario task whose plan
// task is inactive is deleted too.
void GamePlan::ApplyToSide(ScenSide& side)
{
    TaskList active;
    GetActiveTasks(active);
    std::vector<int32_t> ids;
    for (GameTask* task : active) {
        ids.push_back(task->GetTaskID());
        ScenTask* scenTask = nullptr;
        for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList())
            if (entry.Get() && entry.Get()->GetPlayerPlanIndex() == task->GetTaskID()) {
                scenTask = entry.Get();
                break;
            }
        if (!scenTask) {
            scenTask = side.CreateSideTask(task->GetTaskType());
            if (!scenTask)
                continue;
            // Without this number the scan below would find no match for the new task in ids and
            // delete it again.
            scenTask->SetPlayerPlanIndex(task->GetTaskID());
            task->ApplyToScenTask(*scenTask);
            side.AddSideTask(scenTask);
        } else {
            task->ApplyToScenTask(*scenTask);
        }
    }
    // Deleting changes the side's list, so each deletion starts the scan again.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (const CPodIDPtr<ScenTask>& entry : side.GetTaskList()) {
            ScenTask* scenTask = entry.Get();
            if (scenTask && std::find(ids.begin(), ids.end(), scenTask->GetPlayerPlanIndex()) == ids.end()) {
                scenTask->Delete();
                deleted = true;
                break;
            }
        }
    }
}

// Tries the plan's own side, then the player's side if there are no tasks, else the side of the
// first task's force; null if that task has no force.
ScenSide* GamePlan::KnownSide() const
{
    if (ScenSide* side = GetSide())
        return side;
    if (m_tasks.empty())
        return Services().playerSide ? Services().playerSide() : nullptr;
    const ScenRealForce* force = m_tasks.front()->GetForce();
    return force ? force->GetSide() : nullptr;
}

void GamePlan::Serialize(CPodArchive& archive)
{
    // Worked out before SerializeWith, which on loading clears both the tasks and the side that
    // this depends on.
    ScenSide* known = KnownSide();
    SerializeWith(archive, known ? known->GetDatabase() : nullptr, known);
}

void GamePlan::Serialize(CPodArchive& archive, CPodDatabase* database) { SerializeWith(archive, database, GetSide()); }

// Reads and writes by the same steps, so their order is the stored format: task count, tasks, ID
// count, IDs and, from kVersionPlanSide on, the side.
void GamePlan::SerializeWith(CPodArchive& archive, CPodDatabase* database, ScenSide* known)
{
    if (archive.IsLoading()) {
        DeleteTasks();
        m_taskIds.clear();
        // A side read before may name another database.
        m_side.SetNull();
    }
    try {
        int32_t count = static_cast<int32_t>(m_tasks.size());
        archive.TransferCount(count, kMinTaskBytes);
        if (archive.IsLoading())
            for (int32_t i = 0; i < count; ++i)
                m_tasks.push_back(new GameTask(this, 0));
        for (GameTask* task : m_tasks)
            task->Serialise(archive, database);
        int32_t ids = static_cast<int32_t>(m_taskIds.size());
        archive.TransferCount(ids, 4);
        if (archive.IsLoading())
            m_taskIds.assign(static_cast<size_t>(ids), 0);
        for (int32_t& id : m_taskIds)
            archive.Transfer(id);
        if (archive.GetVersion() >= kVersionPlanSide && database) {
            archive.TransferObject(m_side, database);
        } else if (archive.GetVersion() >= kVersionPlanSide) {
            // Nowhere to resolve a side in: it is read past and stays none.
            int32_t classNumber = 0;
            // A reference is a class number followed, unless that is 0, by an object ID. Both must
            // be read to leave the archive at the right place for what follows; on saving, the 0
            // is written and stands for no side.
            int32_t objectId = 0;
            archive.Transfer(classNumber);
            if (classNumber != 0)
                archive.Transfer(objectId);
            if (archive.IsLoading())
                m_side.SetNull();
        }
        else if (archive.IsLoading())
            m_side = known ? known : KnownSide();  // the received tasks' side
    } catch (...) {
        // A load that fails part way leaves no tasks or IDs behind, while a failed save leaves the
        // plan as it was. Either way the caller gets the exception.
        if (archive.IsLoading()) {
            DeleteTasks();
            m_taskIds.clear();
        }
        throw;
    }
}

// ---------------------------------------------------------------- new orders

std::vector<ScenRealForce*> GamePlan::CollectSelectedForces(const std::vector<ScenBaseForce*>& selectedUnits) const
{
    // Keeps the units that are real forces, stand in the command tree and, if the service is set,
    // are the player's to command. The tree has to be up to date, or units are missed.
    std::vector<ScenRealForce*> forces;
    const ScenForceGroup& tree = GetGroup(kCommandTreeGroup);
    for (ScenBaseForce* unit : selectedUnits)
        if (auto* force = dynamic_cast<ScenRealForce*>(unit);
            force && tree.Contains(force) && (!Services().commandsUnit || Services().commandsUnit(*force)))
            forces.push_back(force);
    return forces;
}

// The command root wins at once; otherwise the most senior force leads, and the earlier one stays
// if neither is senior. Null for an empty list.
ScenRealForce* GamePlan::ChooseLeadForce(const std::vector<ScenRealForce*>& candidates) const
{
    ScenRealForce* root = GetCommandRootForce();
    ScenRealForce* lead = nullptr;
    for (ScenRealForce* force : candidates) {
        if (force == root)
            return force;
        if (!lead || force->IsSeniorTo(lead))
            lead = force;
    }
    return lead;
}

GameTask* GamePlan::CreateTaskForSelection(int32_t type, const ZRPoint<int32_t>& point,
                                           const std::vector<ScenBaseForce*>& selectedUnits,
                                           const std::vector<SelectedWaypoint>& selectedWaypoints, bool rebuild)
{
    // Done first so that a fire order already over has become a defence or rest, which
    // CreateOrExtendTask can extend instead of replacing.
    ExpireFireTasks();
    const std::vector<ScenRealForce*> candidates = CollectSelectedForces(selectedUnits);
    if (candidates.empty())
        return nullptr;
    ScenRealForce* lead = ChooseLeadForce(candidates);
    const GameTask* leadTask = FindTaskForForce(lead);
    // Becomes the highest selected waypoint of the lead's own task, so with 1 and 3 selected the
    // new point goes in after 3. It stays -1 when none is selected, which asks for a new order.
    int index = -1;
    for (const SelectedWaypoint& selected : selectedWaypoints)
        if (leadTask && selected.task == leadTask)
            index = std::max(index, selected.index);
    GameTask* task = CreateOrExtendTask(lead, type, point, index, rebuild);
    AssignForces(*task, lead, candidates);
    if (rebuild)
        RebuildGroups();
    // Has to follow AssignForces, because the delay is reckoned from the task's force and its
    // whole group.
    SetOrdersDelayStart(*task);
    task->AdjustWaypoints();
    if (GameAnimGameTaskHandler* handler = Handler())
        handler->AddGameTask(task);
    // A running game refreshes the symbols at its next step; a paused one shows
    // the new order at once.
    if (Services().isGame && Services().isGame() && Services().isGamePaused && Services().isGamePaused())
        if (ScenSide* side = lead->GetSide())
            if (GameAnimRealForceHandler* units = side->GetRealForceAnimHandler())
                units->RefreshAllUnits(false);
    return task;
}

// Extends the force's order only if one of its waypoints is selected and neither the old nor the
// new type is a fire type; otherwise the old order is replaced. In both cases the units of the old
// order carry over.
GameTask* GamePlan::CreateOrExtendTask(ScenRealForce* force, int32_t type, const ZRPoint<int32_t>& point, int index,
                                       bool rebuild)
{
    GameTask* existing = FindTaskForForce(force);
    CPodPtr<ScenForceGroup> saved;
    saved.New();
    // Copied now because RemoveTask below deletes the task together with its group.
    if (existing)
        existing->GetForceGroup().CopyTo(*saved);
    GameTask* task = nullptr;
    if (existing && index != -1 && !IsFireType(existing->GetTaskType()) && !IsFireType(type)) {
        task = existing;
        // Only probes and attacks keep an H-hour of their own; for other types it falls back to
        // the start time.
        if (type != kTaskProbe && type != kTaskAttack) {
            task->SetHHourTime(task->GetStartTime());
            task->SetHHourSet(false);
        }
        task->SetType(type);
        InsertWaypointIfNew(*task, index, point);
    } else {
        if (existing)
            RemoveTask(existing, true, rebuild);
        task = CreateTask(type, point);
        SetDefaultTimes(*task);
    }
    if (task->GetStatus() != kTaskCurrent && task->GetStatus() != kTaskFuture)
        task->SetStatus(kTaskFuture);
    // With the group filled here, AssignSingleForce later finds a root force and leaves it alone.
    if (saved->HasRootForce())
        saved->CopyTo(task->GetForceGroup());
    return task;
}

void GamePlan::InsertWaypointIfNew(GameTask& task, int index, const ZRPoint<int32_t>& point)
{
    // Placing a point on the selected waypoint itself adds no duplicate.
    if (index >= 0 && index < task.GetWaypointCount() && task.GetWaypoint(index) == point)
        return;
    task.InsertWaypointAfter(index, point);
}

// No forces are assigned here. Until they are, RebuildGroups passes over the task and
// RemoveEmptyTasks would delete it unless told to keep it.
GameTask* GamePlan::CreateTaskAt(int32_t type, const ZRPoint<int32_t>& point)
{
    GameTask* task = CreateTaskWithExtent(type, point);
    if (GameAnimGameTaskHandler* handler = Handler())
        handler->AddGameTask(task);
    return task;
}

GameTask* GamePlan::CreateTaskWithExtent(int32_t type, const ZRPoint<int32_t>& point)
{
    GameTask* task = CreateTask(type, point);
    task->SetFrontage(1000);
    task->SetDepth(1000);
    return task;
}

GameTask* GamePlan::CreateTask(int32_t type, const ZRPoint<int32_t>& point)
{
    auto* task = new GameTask(this, -1);
    task->SetType(type);
    task->SetLocation(point);
    if (type == kTaskAssault) {
        task->SetRouteType(kRouteShortest);
        task->SetFullFrontage(false);
    }
    task->SetFormationType(type == kTaskRest || type == kTaskReorg ? kGamePlanFormationInSitu : kGamePlanFormationUnspecified);
    if (type == kTaskProbe) {
        task->SetAggression(CPodFloat(0.5));
        // The middle of the lowest losses band, as stored.
        task->SetLosses(CPodFloat::FromRaw(614));
        task->SetArtyDirectSupportOnly(true);
    } else if (type == kTaskConstructBridge) {
        task->SetRestLevel(kRestNone);
    } else {
        task->SetAggression(CPodFloat(0.5));
        task->SetLosses(CPodFloat(0.5));
    }
    task->SetAmmoLevel(CPodFloat(1.0));
    task->SetBasicsLevel(CPodFloat(1.0));
    task->SetFuelLevel(CPodFloat(1.0));
    task->SetMoveRate(1);
    task->SetRateOfFire(1);
    const ZRDateTime now = ScenarioNow();
    task->SetStartTime(now);
    task->SetEndTime(GamePlanScenarioEnd());
    task->SetHHourTime(task->GetStartTime());
    // A first value only: SetDefaultTimes replaces it for fire orders, and SetOrdersDelayStart
    // does so once the forces are known.
    task->SetStartAtTime(now + ScaledDelay(kLeastOrdersDelay));
    AppendTask(task);
    return task;
}

// A fire order given at 12:00 starts at 12:03 and ends at 12:12. Other orders run to the
// scenario's end and keep the start-at time they had.
void GamePlan::SetDefaultTimes(GameTask& task)
{
    const ZRDateTime now = ScenarioNow();
    task.SetStartTime(now);
    task.SetHHourTime(now);
    if (IsFireType(task.GetTaskType())) {
        // The end first, so that the start-at time is not held to an earlier end.
        task.SetEndTime(now + ZRDuration(kFireLastMinute));
        task.SetStartAtTime(now + ZRDuration(kFireStartMinutes));
    } else {
        task.SetEndTime(GamePlanScenarioEnd());
    }
}

// Fire orders wait 3 minutes, others the inherited delay plus the force's own, but at least 5. The
// scaling comes after that floor: delays of 2 and 1 give 5, and a factor of 0.5 makes it 2. The
// result is held to the scenario's end, and a task without a force is left as it is.
void GamePlan::SetOrdersDelayStart(GameTask& task)
{
    ScenRealForce* force = task.GetForce();
    if (!force)
        return;
    int32_t minutes = kFireStartMinutes;
    if (!IsFireType(task.GetTaskType())) {
        // Without chance: the player's tools must not draw from the model's random numbers.
        const ZRDuration delay = force->GetInheritedOrdersDelay(true) +
                                 force->GetForceOrdersDelay(&task.GetForceGroup(), CPodFloat(1.0), true);
        minutes = std::max<int32_t>(kLeastOrdersDelay, static_cast<int32_t>(delay.GetMinutes()));
    }
    const ZRDateTime startAt = ScenarioNow() + ScaledDelay(minutes);
    const ZRDateTime end = GamePlanScenarioEnd();
    task.SetStartAtTime(end < startAt ? end : startAt);
}

void GamePlan::AssignForces(GameTask& task, ScenRealForce* lead, const std::vector<ScenRealForce*>& candidates)
{
    bool changed = candidates.size() == 1 ? AssignSingleForce(task, candidates.front())
                                          : AssignForceList(task, lead, candidates);
    RemoveEmptyTasks(&task);
    // Gathers what no order holds in the lead's part of the tree. If that is A, B, C, D, this task
    // holds A and B and another holds C, then D is left over and joins this task.
    CPodPtr<ScenForceGroup> free;
    free.New();
    GetGroup(kCommandTreeGroup).CopySubTreeTo(lead, *free);
    for (GameTask* other : m_tasks)
        if (!GroupIsEmpty(*other))
            free->RemoveGroup(other->GetForceGroup());
    if (free->HasRootForce()) {
        task.GetForceGroup().AddGroup(*free);
        changed = true;
    }
    if (changed)
        task.MarkChangedAndFlag(8);
}

// Gives the task the force's part of the command tree, unless its group is already filled. If
// battalion B1 has its own order, a new one for brigade B takes B and B2, leaves B1 alone, and an
// order above that held B gives B and B2 up.
bool GamePlan::AssignSingleForce(GameTask& task, ScenRealForce* force)
{
    ScenForceGroup& group = task.GetForceGroup();
    if (group.HasRootForce())
        return false;
    const ScenForceGroup& tree = GetGroup(kCommandTreeGroup);
    tree.CopySubTreeTo(force, group);
    // For a force below the root, an order containing that force is a superior's; subtracting its
    // group here would take away the very units wanted, so it gives them up in the second loop
    // instead. For the root, all other orders are subtracted.
    const bool isRoot = force == tree.GetRootForce();
    // Subordinates with orders of their own keep them (the root's order covers everyone else).
    for (GameTask* other : m_tasks)
        if (other != &task && !GroupIsEmpty(*other) && (isRoot || !other->GetForceGroup().Contains(force)))
            group.RemoveGroup(other->GetForceGroup());
    if (!isRoot) {
        // Superiors' orders give the units up.
        for (GameTask* other : m_tasks)
            if (other != &task && other->GetForceGroup().Contains(force) &&
                other->GetForceGroup().RemoveGroup(group) == 1)
                LostUnits(*other);
    }
    return true;
}

bool GamePlan::AssignForceList(GameTask& task, ScenRealForce* lead, const std::vector<ScenRealForce*>& candidates)
{
    // Orders led by a selected force are emptied, then deleted below, so their units are free for
    // the common order. Pointers to those tasks held elsewhere are dead after this.
    for (GameTask* other : m_tasks)
        if (other != &task && other->GetForce() &&
            std::find(candidates.begin(), candidates.end(), other->GetForce()) != candidates.end())
            other->GetForceGroup().Clear();
    RemoveEmptyTasks(&task);
    bool changed = AssignSingleForce(task, lead);
    const ScenForceGroup& tree = GetGroup(kCommandTreeGroup);
    for (ScenRealForce* candidate : candidates) {
        // Already covered, for example as a subordinate that came in with the lead.
        if (task.GetForceGroup().Contains(candidate))
            continue;
        // The candidate's part of the tree less the units that lower orders hold; orders
        // containing the candidate then give these units up before they join the task.
        CPodPtr<ScenForceGroup> sub;
        sub.New();
        tree.CopySubTreeTo(candidate, *sub);
        for (GameTask* other : m_tasks)
            if (other != &task && !GroupIsEmpty(*other) && !other->GetForceGroup().Contains(candidate))
                sub->RemoveGroup(other->GetForceGroup());
        for (GameTask* other : m_tasks)
            if (other != &task && other->GetForceGroup().Contains(candidate) &&
                other->GetForceGroup().RemoveGroup(*sub) == 1)
                LostUnits(*other);
        task.GetForceGroup().AddGroup(*sub);
        changed = true;
    }
    return changed;
}
