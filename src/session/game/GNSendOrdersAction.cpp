#include "session/game/GNSendOrdersAction.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"

const NetClassImp<GNSendOrdersAction> GNSendOrdersAction::s_netClass;

GNPlan& GNSendOrdersAction::GetPlan()
{
    if (!m_plan)
        m_plan = std::make_unique<GNPlan>();
    return *m_plan;
}

void GNSendOrdersAction::CaptureOrders(const GamePlan& plan) { plan.MakeSendCopy(GetPlan()); }

void GNSendOrdersAction::SerialiseFields(CPodArchive& archive, CPodDatabase& database)
{
    GetPlan().Serialize(archive, &database);
}

void GNSendOrdersAction::Perform(ScenHumanPlayer& player)
{
    ScenPlayerPlan* plan = player.GetPlayerPlan();
    if (!plan)
        return;
    plan->RefreshFromGamePlan(GetPlan());
    plan->SendOrders(&GetPlan());
}

void RegisterGNSendOrdersAction() { (void)&GNSendOrdersAction::s_netClass; }
