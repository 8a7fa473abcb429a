#pragma once
// The player's orders as one action: the plan's modified tasks and the ids of
// all its tasks, carried by a plan of its own that is made empty with the action.
#include <memory>

#include "app/orders/GamePlan.h"
#include "session/game/GNActions.h"

// The plan that travels with the orders.
class GNPlan : public GamePlan {
public:
    GNPlan() = default;
};

class GNSendOrdersAction : public GNPlayerAction {
public:
    static constexpr int32_t kNetClassId = 104;
    static constexpr int32_t kNetParentId = 101;
    static constexpr const char* kNetClassName = "GNSendOrdersAction";
    static const NetClassImp<GNSendOrdersAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }

    // Fills the action's plan from the player's (the send copy, never a full copy).
    void CaptureOrders(const GamePlan& plan);
    // The orders; those of an action read from bytes as the running game
    // resolves them.
    GNPlan& GetPlan();

protected:
    // The plan's tasks, ids and, from version 161, its side; no force groups.
    void SerialiseFields(CPodArchive& archive, CPodDatabase& database) override;
    // Every unit of every task's force group, and the plan's side.
    void CollectNamedObjects(GNNamedObjects& named) override;
    void ForgetReadFields() override { m_plan.reset(); }
    // The player's plan takes the orders' tasks, then issues them.
    void Perform(ScenHumanPlayer& player) override;

private:
    GNPlan& PlanObject();

    std::unique_ptr<GNPlan> m_plan;
};

void RegisterGNSendOrdersAction();
