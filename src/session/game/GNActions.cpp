/*
 * Carries player actions between machines and performs them in the running game. Reading an action
 * passes its fields through a scratch database and keeps just the bytes, their version and the ids
 * they name. Execute later finds the acting player, decodes the bytes against the live database,
 * checks that the named objects belong to that player and only then calls Perform. An action made
 * locally has no kept bytes and uses its fields directly. GNPlayerHoldings answers the ownership
 * question from sets of ids gathered beforehand, without looking up game objects.
 */
#include "session/game/GNActions.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/debug_output.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNMemoryNetArchive.h"
#include "simulation/ScenReport.h"

const NetClassImp<GNAction, false> GNAction::s_netClass;
const NetClassImp<GNPlayerAction, false> GNPlayerAction::s_netClass;
const NetClassImp<GNChangeStaffSupportAction> GNChangeStaffSupportAction::s_netClass;
const NetClassImp<GNRequestStrikeAction> GNRequestStrikeAction::s_netClass;
const NetClassImp<GNOfferSurrenderAction> GNOfferSurrenderAction::s_netClass;
const NetClassImp<GNAcceptSurrenderAction> GNAcceptSurrenderAction::s_netClass;
const NetClassImp<GNChangePreferencesAction> GNChangePreferencesAction::s_netClass;
const NetClassImp<GNSendLocationAdjustedReportAction> GNSendLocationAdjustedReportAction::s_netClass;
const NetClassImp<GNSendTargetOutOfRangeReportAction> GNSendTargetOutOfRangeReportAction::s_netClass;
const NetClassImp<GNSendObjectiveAchievedReportAction> GNSendObjectiveAchievedReportAction::s_netClass;

namespace {

// These two stand for an absent acting player in the stream, which carries a class number and an
// id instead of a pointer.
constexpr int32_t kNullClass = -255;
constexpr int32_t kNullId = -1;

// The running game's scenario database, where the reader's own players live.
CPodDatabase* CurrentScenarioDatabase()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetDatabase() : nullptr;
}

// Reads through another archive and keeps every byte it reads.
class GNRecordingArchive : public CPodArchive {
public:
    GNRecordingArchive(CPodArchive& source, std::vector<uint8_t>& bytes)
        : CPodArchive(false), m_source(source), m_bytes(bytes)
    {
    }
    int32_t GetVersion() override { return m_source.GetVersion(); }
    void FilterText(std::string&) override {}
    size_t GetRemaining() const override { return m_source.GetRemaining(); }
    void TransferBytes(void* buffer, int length) override
    {
        // Read first, recorded after: if the source throws, nothing of this piece is added to the
        // bytes.
        m_source.TransferBytes(buffer, length);
        if (length > 0) {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + length);
        }
    }

private:
    // Both references must outlive the archive; Serialise keeps the source and the byte vector in
    // scope around it.
    CPodArchive& m_source;
    std::vector<uint8_t>& m_bytes;
};

ScenHumanPlayer* FindHumanPlayer(CPodDatabase* database, int32_t classNumber, int32_t objectId)
{
    if (!database || classNumber != PodClassNo::ScenHumanPlayer)
        return nullptr;
    auto* player = dynamic_cast<ScenHumanPlayer*>(database->GetObject(classNumber, objectId));
    // The cast also accepts classes derived from ScenHumanPlayer, so the exact class number is
    // compared as well.
    return player && player->GetClass().GetNumber() == PodClassNo::ScenHumanPlayer ? player : nullptr;
}

const ScenSide* SideOfPlayer(const ScenHumanPlayer& player)
{
    const ScenCommand* command = player.GetCommand();
    return command ? command->GetSide() : nullptr;
}

// A chain of superiors from a damaged file may loop; no real one is this deep.
constexpr int kMaxCommandDepth = 1024;

} // namespace

bool IsUnitOfPlayer(const ScenHumanPlayer& player, const ScenRealForce& unit)
{
    int depth = 0;
    // Climbs from the unit's own command to its superiors. If the player holds a corps and another
    // human a division in it, the climb from a unit of that division stops at the division with
    // false; a command whose player is not human lets it go on.
    for (const ScenCommand* command = unit.GetCommand(); command && depth < kMaxCommandDepth;
         command = command->GetSuperiorCommand(), ++depth) {
        // Must come before the test for another human, because the player is a ScenHumanPlayer too
        // and would otherwise end the search at his own command.
        if (command->HasPlayer(&player))
            return true;
        // Below another human's command the unit is his.
        if (dynamic_cast<const ScenHumanPlayer*>(command->GetPlayer()))
            return false;
    }
    return false;
}

bool IsObjectiveOfPlayer(const ScenHumanPlayer& player, const ScenVictoryCondition& objective)
{
    const ScenSide* side = SideOfPlayer(player);
    // Without the null test, a player with no side would match an objective that has none.
    return side && objective.GetSide() == side;
}

void GNPlayerHoldings::Read(const ScenHumanPlayer& player)
{
    // Emptied before the early return below, so a player without a database holds no units or
    // objectives rather than those of an earlier Read.
    m_units.clear();
    m_objectives.clear();
    const ScenSide* side = SideOfPlayer(player);
    m_side = side ? side->GetObjectID() : -1;
    CPodDatabase* database = player.GetDatabase();
    if (!database)
        return;
    for (CPodClassIterator<ScenRealForce> it(*database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current();
            unit && unit->GetClass().GetNumber() == PodClassNo::ScenRealForce && IsUnitOfPlayer(player, *unit))
            m_units.insert(unit->GetObjectID());
    for (CPodClassIterator<ScenVictoryCondition> it(*database); !it.AtEnd(); it.Next())
        if (ScenVictoryCondition* objective = it.Current(); objective && IsObjectiveOfPlayer(player, *objective))
            m_objectives.insert(objective->GetObjectID());
}

bool GNPlayerHoldings::Holds(const GNNamedObjects& named) const
{
    // Compares against the ids of the last Read, so a change of command since then does not show
    // until Read runs again. Empty lists pass.
    for (int32_t id : named.units)
        if (!m_units.count(id))
            return false;
    for (int32_t id : named.objectives)
        if (!m_objectives.count(id))
            return false;
    for (int32_t id : named.sides)
        if (id != m_side)
            return false;
    return true;
}

GNPlayerAction::GNPlayerAction() = default;

// The copy starts as not decoded even if the source was, so DecodeInRunningGame will decode its
// kept bytes again.
GNPlayerAction::GNPlayerAction(const GNPlayerAction& other)
    : GNAction(other),
      m_actingPlayer(other.m_actingPlayer),
      m_playerClass(other.m_playerClass),
      m_playerId(other.m_playerId),
      m_hasBody(other.m_hasBody),
      m_decodedForReading(false),
      m_bodyVersion(other.m_bodyVersion),
      m_body(other.m_body),
      m_named(other.m_named)
{
}

GNPlayerAction::~GNPlayerAction() = default;

void GNPlayerAction::SetActingPlayer()
{
    GameDocument* document = GameDocument::GetCurrent();
    SetActingPlayer(document ? document->GetHumanPlayer() : nullptr);
}

void GNPlayerAction::SetActingPlayer(ScenHumanPlayer* player)
{
    // The pointer serves an action performed where it was made; the class number and id are what
    // the stream carries.
    m_actingPlayer = player;
    m_playerClass = player ? player->GetClass().GetNumber() : kNullClass;
    m_playerId = player ? player->GetObjectID() : kNullId;
}

ScenHumanPlayer* GNPlayerAction::GetActingPlayer() const
{
    // A received action drops its pointer when read, so the player is looked up by id in the
    // current scenario on each call.
    if (!m_hasBody)
        return m_actingPlayer;
    return FindHumanPlayer(CurrentScenarioDatabase(), m_playerClass, m_playerId);
}

void GNPlayerAction::SerialiseBody(CPodArchive& archive, CPodDatabase& database)
{
    // Writing, reading and decoding all pass through here, which keeps the order of the fields the
    // same in all three. A change of order changes the stream.
    archive.Transfer(m_playerClass);
    archive.Transfer(m_playerId);
    SerialiseFields(archive, database);
}

void GNPlayerAction::Serialise(CPodArchive& archive)
{
    GNAction::Serialise(archive);
    if (archive.IsStoring()) {
        // A received action is passed on byte for byte when the versions agree, without being
        // decoded first.
        if (m_hasBody && archive.GetVersion() == m_bodyVersion) {
            archive.WriteBytes(m_body.data(), static_cast<int>(m_body.size()));
            return;
        }
        // Kept bytes of another version are written anew from what they hold.
        if (m_hasBody) {
            if (CPodDatabase* database = CurrentScenarioDatabase())
                Decode(*database);
        }
        // The scratch database is used only when no scenario is running.
        CPodDatabase scratch;
        CPodDatabase* database = CurrentScenarioDatabase();
        SerialiseBody(archive, database ? *database : scratch);
        return;
    }
    // Read through only: no reference is looked up in the live game here.
    std::vector<uint8_t> body;
    GNRecordingArchive recording(archive, body);
    {
        // What the fields refer to while they are read lives here, not in the
        // game; only the bytes and the ids they name are kept, so that a
        // queued action holds no more than it came with.
        CPodDatabase scratch;
        // Declared after scratch and so destroyed before it: the fields are forgotten while the
        // objects they may refer to still exist, also when SerialiseBody throws.
        struct Forget {
            GNPlayerAction& action;
            ~Forget() { action.ForgetReadFields(); }
        } forget{*this};
        SerialiseBody(recording, scratch);
        m_named = GNNamedObjects();
        // The ids must be collected inside this block, before the fields are forgotten at its end.
        CollectNamedObjects(m_named);
    }
    // Reached only after a complete read; a read that throws leaves the earlier body, its version
    // and m_hasBody as they were.
    m_body = std::move(body);
    // The vector grew piece by piece, so its spare capacity is given back before the action waits
    // in a queue.
    m_body.shrink_to_fit();
    m_bodyVersion = archive.GetVersion();
    m_hasBody = true;
    m_decodedForReading = false;
    m_actingPlayer = nullptr;
}

GNNamedObjects GNPlayerAction::GetNamedObjects()
{
    // For a received action the fields may be empty by now, so the ids collected while reading are
    // returned.
    if (m_hasBody)
        return m_named;
    GNNamedObjects named;
    CollectNamedObjects(named);
    return named;
}

bool GNPlayerAction::NamesOnlyOwn(ScenHumanPlayer& player)
{
    // Units are judged by the chain of command, objectives and sides by the player's side. An id
    // that finds no object fails as well, and an action that names nothing passes.
    const GNNamedObjects named = GetNamedObjects();
    for (int32_t id : named.units) {
        auto* unit = dynamic_cast<ScenRealForce*>(Resolve(player, PodClassNo::ScenRealForce, id, "unit"));
        if (!unit)
            return false;
        if (!IsUnitOfPlayer(player, *unit)) {
            platform::DebugOutput(GetNetClass().GetName() + ": unit " + std::to_string(id) +
                                  " is not of the acting player's command.");
            return false;
        }
    }
    for (int32_t id : named.objectives) {
        auto* objective =
            dynamic_cast<ScenVictoryCondition*>(Resolve(player, PodClassNo::ScenVictoryCondition, id, "objective"));
        if (!objective)
            return false;
        if (!IsObjectiveOfPlayer(player, *objective)) {
            platform::DebugOutput(GetNetClass().GetName() + ": objective " + std::to_string(id) +
                                  " is not of the acting player's side.");
            return false;
        }
    }
    const ScenSide* side = SideOfPlayer(player);
    for (int32_t id : named.sides)
        if (!side || side->GetObjectID() != id) {
            platform::DebugOutput(GetNetClass().GetName() + ": side " + std::to_string(id) +
                                  " is not the acting player's.");
            return false;
        }
    return true;
}

void GNPlayerAction::DecodeInRunningGame()
{
    // Does nothing for a locally made action, whose fields are already filled, or for one that has
    // been decoded before.
    if (!m_hasBody || m_decodedForReading)
        return;
    if (CPodDatabase* database = CurrentScenarioDatabase())
        Decode(*database);
}

bool GNPlayerAction::Decode(CPodDatabase& database)
{
    if (!m_hasBody)
        return true;
    // A std::exception during reading becomes a logged false. The fields may then be half filled,
    // which is why Execute returns without performing the action.
    try {
        GNMemoryInputNetReadArchive in(m_body, m_bodyVersion);
        // Here references are resolved in the given database, unlike the first read in Serialise,
        // and with the version the bytes were kept under.
        SerialiseBody(in, database);
    } catch (const std::exception& failure) {
        platform::DebugOutput(GetNetClass().GetName() + ": the action does not decode: " + failure.what());
        return false;
    }
    m_actingPlayer = FindHumanPlayer(&database, m_playerClass, m_playerId);
    m_decodedForReading = true;
    return true;
}

void GNPlayerAction::Execute()
{
    if (m_hasBody) {
        // The player first: an action of nobody in this game is refused before
        // any of its fields is looked up.
        CPodDatabase* database = CurrentScenarioDatabase();
        m_actingPlayer = FindHumanPlayer(database, m_playerClass, m_playerId);
        // A player that was found implies a database, since FindHumanPlayer returns null without
        // one; the dereference relies on that. The bytes are decoded here even if they were
        // decoded for reading earlier.
        if (m_actingPlayer && !Decode(*database))
            return;
    }
    ScenHumanPlayer* player = m_actingPlayer;
    // This matters for a locally made action, whose pointer has not passed through
    // FindHumanPlayer's class test.
    if (player && player->GetClass().GetNumber() != PodClassNo::ScenHumanPlayer)
        player = nullptr;
    if (!player) {
        platform::DebugOutput(GetNetClass().GetName() + ": the acting player is not in this game.");
        return;
    }
    // Both machines refuse alike: the host relays only what it has checked the
    // same way, but a hostile host could send anything.
    if (!NamesOnlyOwn(*player))
        return;
    Perform(*player);
}

CPodPersistent* GNPlayerAction::Resolve(ScenHumanPlayer& player, int32_t classNumber, int32_t objectId,
                                        const char* what) const
{
    CPodDatabase* database = player.GetDatabase();
    CPodPersistent* object = database ? database->GetObject(classNumber, objectId) : nullptr;
    // An id that leads to an object of another class, even a derived one, is treated as not found,
    // so callers have a single null case.
    if (object && object->GetClass().GetNumber() != classNumber)
        object = nullptr;
    if (!object)
        platform::DebugOutput(GetNetClass().GetName() + ": no " + what + " with id " + std::to_string(objectId) +
                              " in this game.");
    return object;
}

void GNPlayerAction::BeepForLocalPlayer(const ScenHumanPlayer& player) const
{
    GameDocument* document = GameDocument::GetCurrent();
    // The action is performed on both machines, but only the one whose own human player gave it
    // beeps.
    if (document && document->GetHumanPlayer() == &player)
        platform::Beep();
}

void GNChangeStaffSupportAction::SerialiseFields(CPodArchive& archive, CPodDatabase&)
{
    archive.TransferAsByte(staffSupport);
}

void GNChangeStaffSupportAction::Perform(ScenHumanPlayer& player)
{
    // Reading accepts any byte, so the value is checked at this point; a refused one leaves the
    // player's setting unchanged.
    if (staffSupport != ScenHumanPlayer::kNoStaffSupport && staffSupport != ScenHumanPlayer::kTotalStaffManagement) {
        platform::DebugOutput(GetNetClass().GetName() + ": no staff support " + std::to_string(staffSupport) + ".");
        return;
    }
    player.SetStaffSupport(staffSupport);
}

void GNRequestStrikeAction::SerialiseFields(CPodArchive& archive, CPodDatabase&)
{
    // The copies serve both directions: storing sends them out and rebuilds the same point,
    // loading overwrites them and so sets the target.
    int32_t x = target.GetX();
    int32_t y = target.GetY();
    archive.Transfer(x);
    archive.Transfer(y);
    target = ZRPoint<int32_t>(x, y);
}

void GNRequestStrikeAction::Perform(ScenHumanPlayer& player) { player.RequestStrike(target); }

namespace {

ScenSide* SideOf(ScenHumanPlayer& player)
{
    ScenCommand* command = player.GetCommand();
    return command ? command->GetSide() : nullptr;
}

} // namespace

void GNOfferSurrenderAction::Perform(ScenHumanPlayer& player)
{
    if (ScenSide* side = SideOf(player))
        side->OfferSurrender();
    else
        platform::DebugOutput(GetNetClass().GetName() + ": the acting player commands no side.");
}

void GNAcceptSurrenderAction::Perform(ScenHumanPlayer& player)
{
    ScenSide* side = SideOf(player);
    // The side that offered is the opponent of the accepting player's side, and it is the one that
    // surrenders. Without a standing offer the action does nothing.
    ScenSide* offering = side ? side->GetOpposingSide() : nullptr;
    if (offering && offering->GetSurrenderState() == ScenSide::kSurrenderOffered)
        offering->Surrender();
}

void GNSendLocationAdjustedReportAction::SerialiseFields(CPodArchive& archive, CPodDatabase&)
{
    archive.Transfer(unitId);
    archive.Transfer(ownOrders);
}

// NamesOnlyOwn tests just what is named here; without this id, Perform would report on a unit
// whose owner had not been checked.
void GNSendLocationAdjustedReportAction::CollectNamedObjects(GNNamedObjects& named) { named.units.push_back(unitId); }

void GNSendLocationAdjustedReportAction::Perform(ScenHumanPlayer& player)
{
    // The action keeps an id rather than a pointer, so the unit is looked up when the action is
    // performed; if it has gone by then, Resolve logs it and no report is made.
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(player, PodClassNo::ScenRealForce, unitId, "unit"));
    if (!unit)
        return;
    ScenReport::ReportOrdersAdjusted(unit, ownOrders);
    BeepForLocalPlayer(player);
}

void GNSendTargetOutOfRangeReportAction::SerialiseFields(CPodArchive& archive, CPodDatabase&)
{
    archive.Transfer(unitId);
}

// Puts the unit through the ownership check that Execute makes before Perform.
void GNSendTargetOutOfRangeReportAction::CollectNamedObjects(GNNamedObjects& named) { named.units.push_back(unitId); }

void GNSendTargetOutOfRangeReportAction::Perform(ScenHumanPlayer& player)
{
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(player, PodClassNo::ScenRealForce, unitId, "unit"));
    if (!unit)
        return;
    ScenReport::ReportTargetOutOfRange(unit);
    BeepForLocalPlayer(player);
}

void GNSendObjectiveAchievedReportAction::SerialiseFields(CPodArchive& archive, CPodDatabase&)
{
    archive.Transfer(unitId);
    archive.Transfer(objectiveId);
    archive.Transfer(achieved);
}

void GNSendObjectiveAchievedReportAction::CollectNamedObjects(GNNamedObjects& named)
{
    // Both ids are named, so the unit must be under the player's command and the objective must
    // belong to his side.
    named.units.push_back(unitId);
    named.objectives.push_back(objectiveId);
}

void GNSendObjectiveAchievedReportAction::Perform(ScenHumanPlayer& player)
{
    auto* unit = dynamic_cast<ScenRealForce*>(Resolve(player, PodClassNo::ScenRealForce, unitId, "unit"));
    auto* objective = dynamic_cast<ScenVictoryCondition*>(
        Resolve(player, PodClassNo::ScenVictoryCondition, objectiveId, "objective"));
    // Tested after both lookups, so that a missing unit and a missing objective each leave their
    // own debug line. Unlike the two reports above, this one does not beep.
    if (!unit || !objective)
        return;
    ScenReport::ReportObjective(unit, objective, achieved);
}

void RegisterGNSendOrdersAction();

void RegisterGNActionClasses()
{
    // The array only refers to the static class objects; the orders action is registered by the
    // function declared above.
    static const NetClass* const classes[] = {
        &GNAction::s_netClass,
        &GNPlayerAction::s_netClass,
        &GNChangeStaffSupportAction::s_netClass,
        &GNRequestStrikeAction::s_netClass,
        &GNOfferSurrenderAction::s_netClass,
        &GNAcceptSurrenderAction::s_netClass,
        &GNChangePreferencesAction::s_netClass,
        &GNSendLocationAdjustedReportAction::s_netClass,
        &GNSendTargetOutOfRangeReportAction::s_netClass,
        &GNSendObjectiveAchievedReportAction::s_netClass,
    };
    (void)classes;
    RegisterGNSendOrdersAction();
}
