#pragma once
// What a human player commands: the orders the player has given to the units of
// the command, the orders the player's top unit has received, and the command's
// forces as those orders arrange them.
#include <cstdint>
#include <vector>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class GamePlan;
class ScenForceGroup;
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
    // Sets the player and gives the plan its two new force groups.
    void Initialise(ScenHumanPlayer* player);

    ScenHumanPlayer* GetPlayer() const;
    void SetPlayer(ScenHumanPlayer* player);
    ScenForceGroup* GetForceGroup() const;
    ScenForceGroup* GetFreeForces() const;
    // The orders the player has given, in order.
    TaskList& GetTasks() { return m_orders; }
    const TaskList& GetTasks() const { return m_orders; }
    const TaskList& GetReceivedOrders() const { return m_receivedOrders; }

    // Appends the orders whose force is the unit, that are not Completed and
    // that end at or after now.
    void CollectOrdersFor(const ScenRealForce* unit, std::vector<CPodPtr<ScenTask>>& tasks) const;

    // Takes the task off the orders (the task itself stays).
    void RemoveTask(const ScenTask* task);

    // The force group becomes the command's on-map root with the forces no
    // order uses at their places and each order's group below the root.
    virtual void RebuildForceGroups();
    // Sends each ordered unit its newest order changed this minute and
    // releases the units no order uses any more; gamePlan may be null.
    virtual void SendOrders(GamePlan* gamePlan);
    // The received orders: each sent task is applied to the order with its id
    // (a new side task for a new id), and the orders whose id the plan no
    // longer lists are deleted.
    void RefreshFromGamePlan(GamePlan& gamePlan);
    // Each order takes the next game-task id, in list order.
    void RenumberGameIds();
    // Adds every order of the unit that is not completed to the event.
    void AttachBossTasks(const ScenRealForce* unit, ScenReceiveOrdersEvent& event) const;

private:
    CPodIDPtr<ScenHumanPlayer> m_player;
    CPodIDPtr<ScenForceGroup> m_forceGroup;
    TaskList m_receivedOrders;
    TaskList m_orders;
    CPodVector<CPodIDPtr<ScenRealForce>> m_orderedUnits;
    CPodIDPtr<ScenForceGroup> m_freeForces;
};
