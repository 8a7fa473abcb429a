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

void GNSendOrdersAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    GetPlan().Serialize(archive);
}

void GNSendOrdersAction::Execute()
{
    ScenHumanPlayer* player = ResolvePlayer();
    ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr;
    if (!plan)
        return;
    plan->RefreshFromGamePlan(GetPlan());
    plan->SendOrders(&GetPlan());
}

void RegisterGNSendOrdersAction() { (void)&GNSendOrdersAction::s_netClass; }
