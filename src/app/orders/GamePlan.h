#pragma once
// The player's set of orders for one side: the game tasks, with six working
// force groups: the first four are copies of the own and the opposing side's
// whole-side and on-map groups, the other two the command tree and the forces
// without orders. A plan made for sending holds only the modified tasks and the
// ids of all tasks of the plan it was made from.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class CPodArchive;
class CPodDatabase;
class GameTask;
class ScenBaseForce;
class ScenHumanPlayer;
class ScenRealForce;
class ScenSide;
class ScenTask;

// What the plan asks of the program above the model; the game library fills it.
// Each entry may be null: the plan then does without it.
struct GamePlanServices {
    void (*updateToolViews)() = nullptr;
    bool (*isGamePaused)() = nullptr;
    bool (*isGame)() = nullptr;
    bool (*restAfterBombard)() = nullptr;
    void (*sendOrders)() = nullptr;
    ScenSide* (*playerSide)() = nullptr;
    // Whether the player may order the unit: the session refuses a plan that
    // names a unit of another command.
    bool (*commandsUnit)(const ScenRealForce& unit) = nullptr;
    // The player's reports of a moved point (the flag set when the report
    // names the command's root for a task without units) and of a target
    // beyond the force's reach.
    void (*reportLocationAdjusted)(ScenBaseForce* force, bool ownOrders) = nullptr;
    void (*reportTargetOutOfRange)(ScenBaseForce* force) = nullptr;
};

class GamePlan : public CPodStorable, public ZRObserver {
public:
    static constexpr int kOwnWholeSideGroup = 0;
    static constexpr int kOpposingWholeSideGroup = 1;
    static constexpr int kOwnOnMapGroup = 2;
    static constexpr int kOpposingOnMapGroup = 3;
    static constexpr int kCommandTreeGroup = 4;
    static constexpr int kUnassignedGroup = 5;
    static constexpr int kGroups = 6;
    // The game loop's once-a-minute notice.
    static constexpr int kNotifyMinute = 9003;

    using TaskList = std::vector<GameTask*>;

    GamePlan();
    explicit GamePlan(ScenSide* side);
    GamePlan(const GamePlan& other);
    GamePlan& operator=(const GamePlan&) = delete;
    ~GamePlan() override;

    static GamePlanServices& Services();
    static void UpdateToolViews();

    ScenForceGroup& GetGroup(int index) const { return *m_groups[index]; }
    ScenSide* GetSide() const;
    // The stored id of the side, found or not; -1 for none.
    int32_t GetSideID() const { return m_side.GetStoredObjectID(); }
    void SetSide(ScenSide* side);
    const TaskList& GetTasks() const { return m_tasks; }
    const std::vector<int32_t>& GetTaskIDs() const { return m_taskIds; }
    ScenRealForce* GetCommandRootForce() const { return m_groups[kCommandTreeGroup]->GetRootForce(); }

    void MakeSendCopy(GamePlan& destination) const;

    GameTask* FindTaskForForce(const ScenBaseForce* force) const;
    // For putting a detached unit back under its superior's order: the task
    // whose group holds the unit, the one whose group holds its nearest
    // on-map superior (or, for a unit in no task, the superior its symbol
    // shows), and that superior. True when there is something to reattach.
    bool FindParentTasks(const ScenRealForce* force, GameTask*& ownTask, GameTask*& superiorTask,
                         ScenRealForce*& superior) const;
    GameTask* FindTaskForScenTask(const ScenTask& task) const;
    bool HasTaskContaining(const ScenBaseForce* force) const;
    void GetAllTasks(TaskList& out) const;
    void GetActiveTasks(TaskList& out) const;

    GameTask* AddTaskFromScenTask(ScenTask& task, bool rebuild);
    // Takes ownership of a task made for this plan.
    void AppendTask(GameTask* task);
    void RemoveTask(GameTask* task, bool quiet, bool rebuild);
    void RemoveTaskOfForce(const ScenBaseForce* force);
    // The tasks of the force's subordinates, deepest first, then its own.
    void RemoveTasksOfForceTree(const ScenRealForce* force);
    void CancelTask(GameTask& task);
    void CancelTaskOfForce(const ScenBaseForce* force);
    // Every task but the one kept whose group has no force goes.
    void RemoveEmptyTasks(const GameTask* keep);
    void RemoveWaypointOrTask(GameTask& task, int index);
    void RemoveAllTasks(bool rebuild);
    void RemoveTasksOfLostForces();

    // ---- new orders
    // A selected way-point: a task and the index of one of its way-points.
    struct SelectedWaypoint {
        const GameTask* task = nullptr;
        int index = -1;
    };
    // Gives the selected units (in selection order) the order: the most senior
    // one's task is made, replaced or extended, and takes the selected units
    // and every subordinate without an order of its own. Null when no selected
    // unit is in the command tree.
    GameTask* CreateTaskForSelection(int32_t type, const ZRPoint<int32_t>& point,
                                     const std::vector<ScenBaseForce*>& selectedUnits,
                                     const std::vector<SelectedWaypoint>& selectedWaypoints, bool rebuild);
    std::vector<ScenRealForce*> CollectSelectedForces(const std::vector<ScenBaseForce*>& selectedUnits) const;
    ScenRealForce* ChooseLeadForce(const std::vector<ScenRealForce*>& candidates) const;
    GameTask* CreateOrExtendTask(ScenRealForce* force, int32_t type, const ZRPoint<int32_t>& point, int index,
                                 bool rebuild);
    void InsertWaypointIfNew(GameTask& task, int index, const ZRPoint<int32_t>& point);
    // A task of the side without units, shown at once.
    GameTask* CreateTaskAt(int32_t type, const ZRPoint<int32_t>& point);
    GameTask* CreateTaskWithExtent(int32_t type, const ZRPoint<int32_t>& point);
    // A new task with the type's defaults, appended to the plan.
    GameTask* CreateTask(int32_t type, const ZRPoint<int32_t>& point);
    void SetDefaultTimes(GameTask& task);
    // The start-at time after the task's force's orders delay.
    void SetOrdersDelayStart(GameTask& task);
    void AssignForces(GameTask& task, ScenRealForce* lead, const std::vector<ScenRealForce*>& candidates);
    bool AssignSingleForce(GameTask& task, ScenRealForce* force);
    bool AssignForceList(GameTask& task, ScenRealForce* lead, const std::vector<ScenRealForce*>& candidates);

    void RebuildGroups();
    void PruneLostForces(bool& tasksRemoved, bool& groupsChanged);
    void RefreshTimesFromSide();
    bool ExpireFireTasks();
    void ClearChanges();
    void Update(int code, void* argument) override;

    void RefreshFromPlayerPlan(ScenHumanPlayer& player);
    void RefreshFromSide(ScenSide& side);
    void ApplyToSide(ScenSide& side);

    void Serialise(CPodArchive& archive) override { Serialize(archive); }
    void Serialize(CPodArchive& archive);
    // The same with every reference resolving in the database given.
    void Serialize(CPodArchive& archive, CPodDatabase* database);

private:
    void DeleteTasks();
    void SerializeWith(CPodArchive& archive, CPodDatabase* database, ScenSide* known);
    // The side whose database the stored side resolves in.
    ScenSide* KnownSide() const;

    CPodPtr<ScenForceGroup> m_groups[kGroups];
    TaskList m_tasks;
    std::vector<int32_t> m_taskIds;
    CPodIDPtr<ScenSide> m_side;
};
