#pragma once
// What a human player commands: the orders the player has given to the units of
// the command, the orders the player's top unit has received, and the command's
// forces as those orders arrange them.
#include <cstdint>
#include <vector>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class GamePlan;
class ScenForceGroup;
class ScenScenario;
class ScenHumanPlayer;
class ScenRealForce;
class ScenReceiveOrdersEvent;
class ScenTask;

class ScenPlayerPlan : public CPodPersistent {
    POD_DECLARE_CLASS(ScenPlayerPlan)

public:
    using TaskList = CPodVector<CPodIDPtr<ScenTask>>;
    // Data version from which the free forces are stored.
    static constexpr int32_t kFreeForcesVersion = 105;

    ScenPlayerPlan();
    ~ScenPlayerPlan() override;

    void Serialise(CPodArchive& archive) override;
    // Files that predate the free forces give each plan a new, empty group.
    static void RepairOldPlans(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);
    // Sets the player and gives the plan its two new force groups.
    void Initialise(ScenHumanPlayer* player);
    // Deletes both force groups and every order, then leaves the database.
    virtual void Delete();

    ScenHumanPlayer* GetPlayer() const;
    void SetPlayer(ScenHumanPlayer* player);
    ScenForceGroup* GetForceGroup() const;
    ScenForceGroup* GetFreeForces() const;
    // The orders the player has given, in order.
    TaskList& GetTasks() { return m_orders; }
    const TaskList& GetTasks() const { return m_orders; }
    const TaskList& GetReceivedOrders() const { return m_receivedOrders; }
    const CPodVector<CPodIDPtr<ScenRealForce>>& GetOrderedUnits() const { return m_orderedUnits; }
    // The root of the force group: the command's on-map root once rebuilt.
    ScenRealForce* GetTopUnit() const;

    // Appends the orders whose force is the unit, that are not Completed and
    // that end at or after now.
    void CollectOrdersFor(const ScenRealForce* unit, std::vector<CPodPtr<ScenTask>>& tasks) const;

    // Empties the vector, then appends every task of the side of the player's
    // command, in the side's order.
    void CollectSideOrders(std::vector<CPodPtr<ScenTask>>& tasks) const;
    // The first order carrying the game-task id, or null.
    ScenTask* FindTaskByGameId(int32_t id) const;

    // Takes the task off the orders (the task itself stays).
    void RemoveTask(const ScenTask* task);
    // Deletes every order and forgets the ordered units; the local player's
    // game plan is emptied too.
    void ClearTasks();
    // Releases the ordered units from the player's plan, then ClearTasks.
    void ClearOrders();

    // The force group becomes the command's on-map root with the forces no
    // order uses at their places and each order's group below the root.
    virtual void RebuildForceGroups();
    // Sends each ordered unit its newest order changed this minute and
    // releases the units no order uses any more; gamePlan may be null.
    virtual void SendOrders(GamePlan* gamePlan);
    // The top unit's new orders from its side (source 0), another human
    // player's plan (1) or the sender's plan (2); with Total Staff Management
    // the top unit plans from them itself, else the player's orders go out.
    void ReceiveOrders(int source, ScenRealForce* sender, int refresh, int delayFlag, ScenHumanPlayer* other);
    // The game plan's player tasks of on-map forces become orders (a new one
    // through the force's plan scheduling for a new id, changes copied in);
    // tasks that have ended and orders whose id the plan no longer lists go.
    void RefreshFromGamePlan(GamePlan& gamePlan);
    // Each order takes the next game-task id, in list order.
    void RenumberGameIds();
    // Adds every order of the unit that is not completed to the event.
    void AttachBossTasks(const ScenRealForce* unit, ScenReceiveOrdersEvent& event) const;

private:
    // Every order deleted and the list emptied.
    void DeleteOrders();
    CPodIDPtr<ScenHumanPlayer> m_player;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
    TaskList m_receivedOrders;
    TaskList m_orders;
    CPodVector<CPodIDPtr<ScenRealForce>> m_orderedUnits;
    CPodIDPtr<ScenForceGroup> m_freeForces;
};
