/*
 * Runs both ends of a network game: dialogs gather the names and connections, a modal lobby
 * settles the game, and the client and server bases do the rest. The host opens its listener,
 * joins its own client in process and shuts the listener once the lobby ends with OK; the joining
 * side repeats its dialog until a connection stands. In play, local actions leave as copies for
 * the server, and each completed minute brings the next minute's actions into the queue that the
 * game loop empties.
 */
#include "session/game/GNMultiPlayerNetwork.h"

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRException.h"
#include "frontend/SavedGlobals.h"
#include "frontend/WorkingWindowDisplay.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/MultiplayerConfigDialogs.h"
#include "session/game/MultiplayerGameSetupDialog.h"
#include "session/net/NetArchive.h"
#include "session/net/NetConnection.h"
#include "session/net/NetException.h"

void GNMultiPlayerNetwork::GetUserIds(std::vector<int32_t>& ids) const
{
    for (const auto& [id, user] : const_cast<GNMultiPlayerNetwork*>(this)->GetUserList().GetUsers())
        ids.push_back(id);
}

void GNMultiPlayerNetwork::GetScenarioOptions(GNScenarioOptions& options) const
{
    // The client's getter is not const, hence the cast, and its name is hidden by this class's own
    // GetGameSettings, hence the qualification.
    options = const_cast<GNMultiPlayerNetwork*>(this)->GNClient::GetGameSettings().options;
}

void GNMultiPlayerNetwork::GetGameSettings(GNGameSettings& settings) const
{
    settings = const_cast<GNMultiPlayerNetwork*>(this)->GNClient::GetGameSettings();
}

void GNMultiPlayerNetwork::Stop()
{
    GNNetwork::Stop();
    // Qualified so that the call reaches the client's version; a virtual call would land in
    // Shutdown below, which calls Stop again without end.
    GNClient::Shutdown();
}

void GNMultiPlayerNetwork::Shutdown() { Stop(); }

void GNMultiPlayerNetwork::SubmitAction(GNAction& action)
{
    if (!IsConnected())
        return;
    // Made at the connections' version: the writer thread sends the kept
    // bytes as they are, and no other thread's reads of the copy race with it.
    if (CPtr<GNAction> copy = GNSinglePlayerNetwork::Clone(action, NetArchive::kConnectionVersion))
        Send(copy.Get());
}

void GNMultiPlayerNetwork::SetGameSpeed(int32_t speed)
{
    if (!IsConnected())
        return;
    CPtr<GNChangeGameSpeedMessage> message(new GNChangeGameSpeedMessage);
    message->userId = static_cast<uint32_t>(GNClient::GetLocalUserId());
    message->speed = speed;
    Send(message.Get());
}

bool GNMultiPlayerNetwork::MayStartNextMinute()
{
    if (GNClient::MayStartNextMinute())
        return true;
    // No grant is left, so a halt that waited for the granted minutes can now be finished.
    OnGrantsUsed();
    return false;
}

void GNMultiPlayerNetwork::OnMinuteCompleted()
{
    // The two locks are never held together: the minute's actions are taken
    // first, then queued.
    std::vector<CPtr<GNAction>> actions;
    if (!StartNextMinute(actions))
        return;
    // Queued in the order received, which is the order PopNextAction hands them out.
    for (const CPtr<GNAction>& action : actions)
        QueueAction(action);
}

bool GNMultiPlayerNetwork::RunMultiplayerLobby()
{
    MultiplayerGameSetupDialog lobby(*this, ZRApplication::GetMainWindow());
    return lobby.DoModal();
}

bool GNSlaveNetwork::Start()
{
    for (;;) {
        std::string name;
        // Fresh in every round, because Connect takes ownership of the connection even when it
        // fails.
        std::unique_ptr<NetClientRemoteConnection> connection;
        if (!ConfigureJoin(m_port, m_hostAddress, name, connection) || !connection)
            return false;
        SetPlayerName(name);
        try {
            WorkingWindowDisplay working(kProgramTitle, kConnectingText);
            WorkingWindowDisplay::SetStatus(kConnectingStatus);
            Connect(std::move(connection));
        } catch (const NetException&) {
            // The working window was destroyed as the exception left the try block, so the alert
            // stands alone before the join dialog returns.
            ZRAlert alert(kUnableToConnectText);
            continue;
        }
        return RunMultiplayerLobby();
    }
}

// Bases are destroyed in reverse order of declaration, so without this call the server part would
// go before the client part.
GNMasterNetwork::~GNMasterNetwork()
{
    // The in-process client first, while the server it is joined to is whole.
    GNClient::Close();
}

bool GNMasterNetwork::Start()
{
    std::string name;
    std::unique_ptr<NetServerListener> listener;
    if (!ConfigureHost(m_listenPort, name, listener) || !listener)
        return false;
    SetPlayerName(name);
    try {
        Open(std::move(listener));
    } catch (const NetException& failure) {
        ZRAlert alert(std::string(kCouldNotStartText) + failure.what());
        return false;
    }
    if (!RunMultiplayerLobby())
        return false;
    RemoveListeners();
    return true;
}

void GNMasterNetwork::Open(std::unique_ptr<NetServerListener> listener)
{
    // The plain pointer is kept because ownership moves away on the next call; RemoveListeners
    // needs it to name the listener.
    m_listener = listener.get();
    try {
        AddListener(std::move(listener));
    } catch (const NetException&) {
        // Cleared so that a later RemoveListeners does not pass on a listener that was never
        // added.
        m_listener = nullptr;
        throw;
    }
    ConnectLocal(*this);
}

void GNMasterNetwork::RemoveListeners()
{
    if (m_listener)
        RemoveListener(m_listener);
    m_listener = nullptr;
}

void GNMasterNetwork::OpenChosenFile(const std::string& path, bool savedGame)
{
    // Opening a document works on program-wide globals, so the current ones are set aside and
    // blank ones put in force while the new file loads.
    SavedGlobals previous;
    ScenarioDocument::SaveGlobals(previous);
    SavedGlobals none;
    ScenarioDocument::RestoreGlobals(none);
    std::unique_ptr<GameDocument> document;
    try {
        if (savedGame)
            document = CreateGameDocumentForSavedGame(path, 2);
        else
            document = CreateGameDocumentForScenario(path);
        if (!document || !document->GetScenario())
            throw ZRException("The file could not be opened.");
        // Announced before the previous document goes: a choice that cannot be
        // announced must leave the previous one in force on both machines.
        ChooseFile(document->GetScenario(), path, savedGame);
    } catch (const ZRException& failure) {
        // The failed document goes while the globals it was loaded with are still in force; only
        // then do the previous ones return.
        document.reset();
        ScenarioDocument::RestoreGlobals(previous);
        if (!failure.IsSilent())
            ZRAlert alert(failure.what());
        return;
    }
    // The globals are swapped twice so that each document meets its own: the previous set is back
    // while the old document is dropped, and the new set is in force before the new document is
    // installed.
    SavedGlobals chosen;
    ScenarioDocument::SaveGlobals(chosen);
    ScenarioDocument::RestoreGlobals(previous);
    SetGameDocument(nullptr);
    ScenarioDocument::RestoreGlobals(chosen);
    SetGameDocument(std::move(document));
    m_chosenFile = path;
    SetHostChosenPath(path);
}

void GNMasterNetwork::DisconnectUser(int32_t userId) { DisconnectConnection(FindConnection(userId)); }
