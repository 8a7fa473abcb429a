/*
 * Answers the host's set-up messages on a player's machine: what a message carries is stored in
 * the manager or in the client's settings, and the observers are told where they need to know. A
 * scenario announcement fixes the selection number and the file path, player updates fill in the
 * users' choices, and the start message turns all of that into an open document and a player list.
 * The start therefore relies on the user id, the announcement and the updates having come before
 * it. A message that OnMessage does not know returns false and changes nothing.
 */
#include "session/game/GNClientGameSetup.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDocument.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRException.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenCommand.h"
#include "session/game/GNClient.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/PlayerConfigDialog.h"
#include "session/net/GNFileTransfer.h"

namespace {

// Values a host may give a player: the two staff supports, and an option that
// the player settings can hold (they carry it as one byte).
bool IsValidStaffSupport(uint32_t value) { return value <= 1; }
bool IsValidPlayerOption(uint32_t value) { return value <= 255; }

} // namespace

GNClientGameSetupManager::GNClientGameSetupManager(GNClient& client) : m_client(client)
{
    m_client.SetSetupManager(this);
}

// The client's pointer is cleared only while it still names this object, so a manager registered
// later keeps its place.
GNClientGameSetupManager::~GNClientGameSetupManager()
{
    if (m_client.GetSetupManager() == this)
        m_client.SetSetupManager(nullptr);
}

bool GNClientGameSetupManager::OnMessage(NetMessage& message)
{
    switch (message.GetClassId()) {
    case GNClientAcceptedMessage::kNetClassId:
        // Until this arrives the client's id is -1. The file lookup, the check for an own side and
        // the order of the player list all depend on it.
        m_client.SetLocalUserId(static_cast<int32_t>(static_cast<GNClientAcceptedMessage&>(message).userId));
        return true;
    case GNClientRejectedMessage::kNetClassId: {
        // Set before the notification, so observers already find the client quitting. The reason
        // they are handed is a local string that lives only as long as the call.
        m_client.SetQuitting(true);
        std::string reason = static_cast<GNClientRejectedMessage&>(message).reason;
        m_client.Notify(GNClient::kLogInRejected, &reason);
        return true;
    }
    case GNScenarioDetailsMessage::kNetClassId:
        OnScenarioDetails(static_cast<GNScenarioDetailsMessage&>(message));
        return true;
    case GNUpdatePlayerMessage::kNetClassId:
        OnUpdatePlayer(static_cast<GNUpdatePlayerMessage&>(message));
        return true;
    case GNGameSetupLockMessage::kNetClassId:
        m_locked = static_cast<GNGameSetupLockMessage&>(message).locked;
        return true;
    case GNDownloadOrDieMessage::kNetClassId:
        return true;
    case GNStartGameMessage::kNetClassId:
        OnStartGame(static_cast<GNStartGameMessage&>(message));
        return true;
    case GNTweakScenarioMessage::kNetClassId: {
        m_client.GetGameSettings().options = static_cast<GNTweakScenarioMessage&>(message).options;
        GNScenarioOptionsNotice notice{&m_client.GetGameSettings().options};
        m_client.Notify(GNClient::kScenarioOptionsChanged, &notice);
        return true;
    }
    case GNFileHeaderMessage::kNetClassId:
        return OnFileHeader(static_cast<GNFileHeaderMessage&>(message));
    default:
        return false;
    }
}

void GNClientGameSetupManager::OnScenarioDetails(const GNScenarioDetailsMessage& message)
{
    bool hasFile = true;
    std::string path;
    // User 0 is the host's own client: it takes the path its session keeps and reports the file as
    // present without a search. Any other id has to find the file from the announced spec.
    if (m_client.GetLocalUserId() != 0)
        hasFile = message.fileSpec.Find(path);
    else
        path = m_client.GetHostChosenPath();
    // A file that was not found empties the path, so the path of an earlier selection cannot
    // linger until the start.
    m_filePath = hasFile ? path : std::string();

    CPtr<GNScenarioAckMessage> ack(new GNScenarioAckMessage);
    // The answer repeats the number of the announcement it belongs to, so it can be told from an
    // answer to another selection.
    ack->selectionNumber = message.selectionNumber;
    ack->hasFile = hasFile;
    m_client.Send(ack.Get());

    m_selectionNumber = message.selectionNumber;
    m_details = message.details;
    GNGameSettings& settings = m_client.GetGameSettings();
    settings.options = message.options;
    settings.savedGame = message.savedGame;

    // The notices point into m_details and the client's settings, not at the message, so both are
    // filled in before any observer runs.
    GNScenarioDetailsNotice details{&m_details, &settings.options, message.savedGame};
    m_client.Notify(GNClient::kScenarioDetails, &details);
    GNScenarioOptionsNotice options{&settings.options};
    m_client.Notify(GNClient::kScenarioOptionsChanged, &options);
}

void GNClientGameSetupManager::OnUpdatePlayer(const GNUpdatePlayerMessage& message)
{
    const auto id = static_cast<int32_t>(message.userId);
    if (!m_client.GetUserList().Contains(id))
        return;
    GNPlayerSettings& settings = m_client.FindUser(id).settings;
    // The command id is stored as it comes, -1 or one already taken included; HasOwnSide judges it
    // at the start.
    settings.commandId = message.commandId;
    // A value the game cannot hold keeps the one the player has.
    if (IsValidStaffSupport(message.staffSupport))
        settings.staffSupport = static_cast<int32_t>(message.staffSupport);
    if (IsValidPlayerOption(message.playerOption))
        settings.playerOption = static_cast<int32_t>(message.playerOption);
    m_client.Notify(GNClient::kPlayerUpdated, const_cast<GNUpdatePlayerMessage*>(&message));
}

void GNClientGameSetupManager::RequestFile(const std::string& name)
{
    // The same cleaning is applied to the name in the arriving header, so the two compare equal. A
    // name that cleans to nothing sends no request.
    const std::string safe = GNFileReceive::SafeFileName(name);
    if (safe.empty())
        return;
    m_requestedFiles.push_back(safe);
    CPtr<GNFileRequestMessage> request(new GNFileRequestMessage);
    request->kind = GNFileHeaderMessage::kKindFile;
    request->fileName = safe;
    m_client.Send(request.Get());
}

bool GNClientGameSetupManager::OnFileHeader(const GNFileHeaderMessage& message)
{
    if (message.state != GNFileHeaderMessage::kBegin)
        return false;
    const auto asked =
        std::find(m_requestedFiles.begin(), m_requestedFiles.end(), GNFileReceive::SafeFileName(message.fileName));
    if (asked == m_requestedFiles.end())
        return false;
    // One request admits one file: a second header of that name is refused unless the name was
    // asked for twice.
    m_requestedFiles.erase(asked);
    // The receive stores only a plain name in the current folder, never over a
    // file that is there, and one file per connection.
    AddHook(std::make_unique<GNFileReceive>(message));
    return true;
}

// True only when the local user is listed, has a command, and shares it with nobody. With the
// local user on command 7, another user on 7 gives false, while one still at -1 does no harm.
bool GNClientGameSetupManager::HasOwnSide() const
{
    const auto& users = m_client.GetUserList().GetUsers();
    const auto local = users.find(m_client.GetLocalUserId());
    if (local == users.end() || local->second.settings.commandId == -1)
        return false;
    for (const auto& [id, user] : users)
        if (id != local->first && user.settings.commandId == local->second.settings.commandId)
            return false;
    return true;
}

void GNClientGameSetupManager::OnStartGame(const GNStartGameMessage& message)
{
    m_client.Notify(GNClient::kGameStarting, nullptr);
    // Tested before any document is opened, so a refused start has no game to undo.
    if (!HasOwnSide()) {
        ZRAlert alert(kNoSideText);
        Finish();
        m_client.CloseConnection(kNetCloseInvalidData);
        return;
    }
    GNGameSettings& settings = m_client.GetGameSettings();
    // A document the client already holds is played as it is; the path matters only when there is
    // none.
    if (!m_client.HasGameDocument()) {
        try {
            if (settings.savedGame)
                m_client.SetGameDocument(CreateGameDocumentForSavedGame(m_filePath, 2));
            else
                m_client.SetGameDocument(CreateGameDocumentForScenario(m_filePath));
        } catch (const ZRException& e) {
            if (!e.IsSilent())
                ZRAlert alert(e.what());
            Finish();
            return;
        }
    }
    // With a game to play, the grants that follow the start are taken, also
    // while the password dialog below waits.
    m_client.InstallActionManager();

    // The seed comes from the host's message, so machines that get the same message draw the same
    // random sequence.
    settings.randomSeed = message.startStamp;
    settings.players.clear();
    for (const auto& [id, user] : m_client.GetUserList().GetUsers()) {
        // GNGameSettings::Apply takes the first entry for this machine's player. Users come in id
        // order, so with ids 0, 1, 2 and local id 1 the list becomes 1, 0, 2.
        if (id == m_client.GetLocalUserId())
            settings.players.insert(settings.players.begin(), user.settings);
        else
            settings.players.push_back(user.settings);
    }

    // A saved game's password is the host's to check: it challenges this
    // machine once the game has started here.
    try {
        m_client.StartLocalGame();
    } catch (const ZRException& e) {
        // A start that fails leaves no half-loaded game behind.
        if (!e.IsSilent())
            ZRAlert alert(e.what());
        m_client.CloseGameDocument();
    }
    Finish();
}

// Null when there is no document, no scenario or no such command, and also when the command's
// player is not a human one.
ScenHumanPlayer* GNClientGameSetupManager::FindHumanPlayer(int32_t commandId) const
{
    GameDocument* document = m_client.GetGameDocument();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (!scenario)
        return nullptr;
    for (auto it = scenario->GetCommandIterator(); !it.AtEnd(); it.Next()) {
        ScenCommand* command = it.Current().Get();
        if (command && command->GetObjectID() == commandId)
            return dynamic_cast<ScenHumanPlayer*>(command->GetPlayer());
    }
    return nullptr;
}
