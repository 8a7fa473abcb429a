#include "session/game/GNActions.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

const NetClassImp<GNAction, false> GNAction::s_netClass;
const NetClassImp<GNPlayerAction, false> GNPlayerAction::s_netClass;
const NetClassImp<GNChangeStaffSupportAction> GNChangeStaffSupportAction::s_netClass;
const NetClassImp<GNRequestStrikeAction> GNRequestStrikeAction::s_netClass;
const NetClassImp<GNOfferSurrenderAction> GNOfferSurrenderAction::s_netClass;
const NetClassImp<GNAcceptSurrenderAction> GNAcceptSurrenderAction::s_netClass;
const NetClassImp<GNSendLocationAdjustedReportAction> GNSendLocationAdjustedReportAction::s_netClass;
const NetClassImp<GNSendTargetOutOfRangeReportAction> GNSendTargetOutOfRangeReportAction::s_netClass;
const NetClassImp<GNSendObjectiveAchievedReportAction> GNSendObjectiveAchievedReportAction::s_netClass;

namespace {

constexpr int32_t kNullClass = -255;
constexpr int32_t kNullId = -1;

// The running game's scenario database, where the reader's own players live.
CPodDatabase* CurrentScenarioDatabase()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetDatabase() : nullptr;
}

void TransferFlag(CPodArchive& archive, bool& flag)
{
    int32_t value = flag ? 1 : 0;
    archive.TransferAsByte(value);
    flag = value != 0;
}

} // namespace

void GNPlayerAction::Serialise(CPodArchive& archive)
{
    GNAction::Serialise(archive);
    int32_t classNumber = m_actingPlayer ? m_actingPlayer->GetClass().GetNumber() : kNullClass;
    int32_t objectId = m_actingPlayer ? m_actingPlayer->GetObjectID() : kNullId;
    archive.Transfer(classNumber);
    archive.Transfer(objectId);
    if (archive.IsStoring())
        return;
    m_actingPlayer = nullptr;
    CPodDatabase* database = CurrentScenarioDatabase();
    if (database && classNumber == PodClassNo::ScenHumanPlayer)
        m_actingPlayer = dynamic_cast<ScenHumanPlayer*>(database->GetObject(classNumber, objectId));
}

void GNPlayerAction::SetActingPlayer()
{
    GameDocument* document = GameDocument::GetCurrent();
    m_actingPlayer = document ? document->GetHumanPlayer() : nullptr;
}

ScenHumanPlayer* GNPlayerAction::ResolvePlayer() const
{
    if (!m_actingPlayer)
        platform::DebugOutput(GetNetClass().GetName() + ": the acting player is not in this game.");
    return m_actingPlayer;
}

CPodPersistent* GNPlayerAction::Resolve(int32_t classNumber, int32_t objectId, const char* what) const
{
    CPodDatabase* database = m_actingPlayer ? m_actingPlayer->GetDatabase() : nullptr;
    CPodPersistent* object = database ? database->GetObject(classNumber, objectId) : nullptr;
    if (!object)
        platform::DebugOutput(GetNetClass().GetName() + ": no " + what + " with id " +
                                  std::to_string(objectId) + " in this game.");
    return object;
}

void GNPlayerAction::BeepForLocalPlayer() const
{
    GameDocument* document = GameDocument::GetCurrent();
    if (document && document->GetHumanPlayer() == m_actingPlayer)
        platform::Beep();
}

void GNChangeStaffSupportAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    archive.TransferAsByte(staffSupport);
}

void GNChangeStaffSupportAction::Execute()
{
    if (ScenHumanPlayer* player = ResolvePlayer())
        player->SetStaffSupport(staffSupport);
}

void GNRequestStrikeAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    int32_t x = target.GetX();
    int32_t y = target.GetY();
    archive.Transfer(x);
    archive.Transfer(y);
    target = ZRPoint<int32_t>(x, y);
}

void GNRequestStrikeAction::Execute()
{
    if (ScenHumanPlayer* player = ResolvePlayer())
        player->RequestStrike(target);
}

namespace {

ScenSide* SideOf(ScenHumanPlayer* player)
{
    ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command ? command->GetSide() : nullptr;
}

} // namespace

void GNOfferSurrenderAction::Execute()
{
    ScenSide* side = SideOf(ResolvePlayer());
    if (side)
        side->OfferSurrender();
    else if (GetActingPlayer())
        platform::DebugOutput(GetNetClass().GetName() + ": the acting player commands no side.");
}

void GNAcceptSurrenderAction::Execute()
{
    ScenSide* side = SideOf(ResolvePlayer());
    ScenSide* offering = side ? side->GetOpposingSide() : nullptr;
    if (offering && offering->GetSurrenderState() == ScenSide::kSurrenderOffered)
        offering->Surrender();
}

void GNSendLocationAdjustedReportAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    archive.Transfer(unitId);
    TransferFlag(archive, ownOrders);
}

void GNSendLocationAdjustedReportAction::Execute()
{
    if (!ResolvePlayer())
        return;
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(PodClassNo::ScenRealForce, unitId, "unit"));
    if (!unit)
        return;
    ScenReport::ReportOrdersAdjusted(unit, ownOrders);
    BeepForLocalPlayer();
}

void GNSendTargetOutOfRangeReportAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    archive.Transfer(unitId);
}

void GNSendTargetOutOfRangeReportAction::Execute()
{
    if (!ResolvePlayer())
        return;
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(PodClassNo::ScenRealForce, unitId, "unit"));
    if (!unit)
        return;
    ScenReport::ReportTargetOutOfRange(unit);
    BeepForLocalPlayer();
}

void GNSendObjectiveAchievedReportAction::Serialise(CPodArchive& archive)
{
    GNPlayerAction::Serialise(archive);
    archive.Transfer(unitId);
    archive.Transfer(objectiveId);
    TransferFlag(archive, achieved);
}

void GNSendObjectiveAchievedReportAction::Execute()
{
    if (!ResolvePlayer())
        return;
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(PodClassNo::ScenRealForce, unitId, "unit"));
    auto* objective =
        dynamic_cast<ScenVictoryCondition*>(Resolve(PodClassNo::ScenVictoryCondition, objectiveId, "objective"));
    if (!unit || !objective)
        return;
    ScenReport::ReportObjective(unit, objective, achieved);
}

void RegisterGNActionClasses()
{
    static const NetClass* const classes[] = {
        &GNAction::s_netClass,
        &GNPlayerAction::s_netClass,
        &GNChangeStaffSupportAction::s_netClass,
        &GNRequestStrikeAction::s_netClass,
        &GNOfferSurrenderAction::s_netClass,
        &GNAcceptSurrenderAction::s_netClass,
        &GNSendLocationAdjustedReportAction::s_netClass,
        &GNSendTargetOutOfRangeReportAction::s_netClass,
        &GNSendObjectiveAchievedReportAction::s_netClass,
    };
    (void)classes;
}
