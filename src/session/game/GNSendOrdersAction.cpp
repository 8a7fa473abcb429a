#include "session/game/GNSendOrdersAction.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"

const NetClassImp<GNSendOrdersAction> GNSendOrdersAction::s_netClass;

GNPlan& GNSendOrdersAction::GetPlan()
{
    DecodeInRunningGame();
    return PlanObject();
}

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

void GNSendOrdersAction::Perform(ScenHumanPlayer& player)
{
    ScenPlayerPlan* plan = player.GetPlayerPlan();
    if (!plan)
        return;
    plan->RefreshFromGamePlan(PlanObject());
    plan->SendOrders(&PlanObject());
}

void RegisterGNSendOrdersAction() { (void)&GNSendOrdersAction::s_netClass; }
