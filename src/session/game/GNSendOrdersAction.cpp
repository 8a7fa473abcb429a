/*
 * Carries a player's orders in a plan that is created on first use, whether that is capturing,
 * serialising or performing. CaptureOrders fills it on the sending side; on the receiving side
 * Perform hands it to the acting player's plan.
 */
#include "session/game/GNSendOrdersAction.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/orders/GameTask.h"

const NetClassImp<GNSendOrdersAction> GNSendOrdersAction::s_netClass;

GNPlan& GNSendOrdersAction::GetPlan()
{
    DecodeInRunningGame();
    return PlanObject();
}

// Unlike GetPlan, asks for no decoding; it never returns a null plan.
GNPlan& GNSendOrdersAction::PlanObject()
{
    if (!m_plan)
        m_plan = std::make_unique<GNPlan>();
    return *m_plan;
}

void GNSendOrdersAction::CaptureOrders(const GamePlan& plan) { plan.MakeSendCopy(PlanObject()); }

void GNSendOrdersAction::SerialiseFields(CPodArchive& archive, CPodDatabase& database)
{
    PlanObject().Serialize(archive, &database);
}

namespace {

// Walks depth first; a node without a force adds nothing itself, but its children are still
// visited.
void CollectTree(const ScenForceNode& node, std::vector<int32_t>& units)
{
    if (node.HasForce())
        units.push_back(node.GetForceID());
    for (const ScenForceNode* child : node.GetChildren())
        CollectTree(*child, units);
}

} // namespace

void GNSendOrdersAction::CollectNamedObjects(GNNamedObjects& named)
{
    GNPlan& plan = PlanObject();
    for (const GameTask* task : plan.GetTasks())
        CollectTree(task->GetForceGroup(), named.units);
    // A side of -1 means none and is not named.
    if (plan.GetSideID() != -1)
        named.sides.push_back(plan.GetSideID());
}

void GNSendOrdersAction::Perform(ScenHumanPlayer& player)
{
    ScenPlayerPlan* plan = player.GetPlayerPlan();
    if (!plan)
        return;
    // The tasks must be taken over before they are issued.
    plan->RefreshFromGamePlan(PlanObject());
    plan->SendOrders(&PlanObject());
}

// Taking the address makes a reference to this object, so a linker keeps it and its static class
// record.
void RegisterGNSendOrdersAction() { (void)&GNSendOrdersAction::s_netClass; }
