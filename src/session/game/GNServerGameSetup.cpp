/*
 * Runs the host's side of the lobby, from a joining machine's hello to the start of the game. An
 * accepted hello brings the newcomer its user id, the user list, the chosen file and a default
 * side; the machines then acknowledge the file and may change their side and settings. A selection
 * number, raised whenever a file is chosen, ties acknowledgements and side requests to the current
 * choice, so that late ones for an earlier file have no effect. Once the host has asked for the
 * start, arriving acknowledgements repeat the readiness check until it passes, and the game then
 * starts once. The file transfers are observed through plain pointers, which leave the list when a
 * transfer reports its destruction.
 */
#include "session/game/GNServerGameSetup.h"

#include <algorithm>
#include <cstdio>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNServer.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/GNFileTransfer.h"
#include "session/net/NetConnection.h"

namespace {

constexpr const char* kNoChoiceText = "No scenario or saved-game chosen.";
constexpr const char* kNotLoggedInText = "Not all users have logged in.";
constexpr const char* kWaitingText = "Waiting for an opponent.";

// The values a player may give himself: the two staff supports, and an option
// that the player settings can hold (they carry it as one byte).
bool ServerGameSetupIsValidStaffSupport(uint32_t value) { return value <= 1; }
// Both tests take unsigned values, so a negative setting turns into a very large number and fails
// the single upper bound.
bool ServerGameSetupIsValidPlayerOption(uint32_t value) { return value <= 255; }

} // namespace

GNServerGameSetupManager::GNServerGameSetupManager(GNServer& server) : m_server(server)
{
    // The server keeps a plain pointer to this manager, which the destructor takes back.
    m_server.SetSetupManager(this);
}

GNServerGameSetupManager::~GNServerGameSetupManager()
{
    // Transfers still running must forget this observer, or their next notification would reach a
    // destroyed object.
    for (GNFileSend* send : m_sends)
        send->Detach(this);
    m_sends.clear();
    // Another manager may have been installed since; its hook must stay.
    if (m_server.GetSetupManager() == this)
        m_server.SetSetupManager(nullptr);
}

// The major number is the top byte, the minor the next byte and the last part the low 16 bits:
// 0x01020003 gives "1.2.3". The longest result, "255.255.65535", fits the buffer easily.
std::string GNServerGameSetupManager::VersionText(uint32_t version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", int(version >> 24), int((version >> 16) & 0xFF),
                  int(version & 0xFFFF));
    return text;
}

// The casts rely on the class id naming the message's real type. False tells the caller that the
// message is not one of the lobby's.
bool GNServerGameSetupManager::OnMessage(NetMessage& message)
{
    switch (message.GetClassId()) {
    case GNClientHelloMessage::kNetClassId:
        OnClientHello(static_cast<GNClientHelloMessage&>(message));
        return true;
    case GNScenarioAckMessage::kNetClassId:
        OnScenarioAck(static_cast<GNScenarioAckMessage&>(message));
        return true;
    case GNUpdatePlayerMessage::kNetClassId:
        OnUpdatePlayer(static_cast<GNUpdatePlayerMessage&>(message));
        return true;
    case GNChangeCommandMessage::kNetClassId:
        OnChangeCommand(static_cast<GNChangeCommandMessage&>(message));
        return true;
    default:
        return false;
    }
}

void GNServerGameSetupManager::Update(int code, void* argument)
{
    // The argument is only compared by address here, so a pointer that is no longer listed is
    // ignored without being touched.
    auto it = std::find(m_sends.begin(), m_sends.end(), static_cast<GNFileSend*>(argument));
    if (it == m_sends.end())
        return;
    if (code == kSubjectDestroyed) {
        // The sender is going away: drop the pointer and call nothing on it.
        m_sends.erase(it);
    } else if (code == GNFileSend::kFileSent && IsFileChosen()) {
        // The receiver searches again and acknowledges.
        if (NetConnection* connection = (*it)->GetConnection()) {
            CPtr<GNScenarioDetailsMessage> details(BuildScenarioDetails());
            connection->Send(details.Get());
        }
    }
}

void GNServerGameSetupManager::AddFileSend(GNFileSend* send)
{
    // A transfer is attached once at most, since a second entry would outlive the single erase
    // done on its destruction.
    if (!send || std::find(m_sends.begin(), m_sends.end(), send) != m_sends.end())
        return;
    m_sends.push_back(send);
    send->Attach(this);
}

// Refuses the newcomer or logs it in. The order after acceptance matters: the client gets its id
// first, then the users, then the file, and only then the player updates that refer to them.
void GNServerGameSetupManager::OnClientHello(const GNClientHelloMessage& message)
{
    auto* connection = dynamic_cast<NetServerConnection*>(message.GetConnection());
    GNServerUser* user = GNServer::UserOf(connection);
    if (!user)
        return;

    std::string rejection;
    // Compatibility is tested both ways: the client must not be older than the host accepts, nor
    // the host older than the client accepts. Plain comparison works because the major number sits
    // in the highest bits.
    const auto host = static_cast<uint32_t>(kGNVersion);
    if (message.programId != GNClientHelloMessage::kProgramId)
        rejection = kNotTheSameGameText;
    else if (message.version < static_cast<uint32_t>(kGNOldestVersion) || message.oldestVersion > host)
        rejection = "Your version of the game (" + VersionText(message.version) + ")" +
                    " is incompatible with the version running on the host (" + VersionText(host) + ").";
    else if (m_server.CountLoggedInUsers() > 1)
        rejection = kTwoPlayersText;
    else if (m_locked)
        rejection = kLockedText;
    if (!rejection.empty()) {
        CPtr<GNClientRejectedMessage> rejected(new GNClientRejectedMessage);
        rejected->reason = rejection;
        // The reason has to go out before the connection is closed. The return then leaves the
        // user without a name or a logged-in state.
        connection->Send(rejected.Get());
        m_server.DisconnectConnection(connection);
        return;
    }

    user->settings.name = SanitisePlayerName(message.playerName);
    // Set before the broadcasts below, which reach only users past the logging-in state, so that
    // the newcomer receives them too.
    user->state = GNUser::kLoggedIn;
    CPtr<GNClientAcceptedMessage> accepted(new GNClientAcceptedMessage);
    accepted->userId = static_cast<uint32_t>(user->userId);
    connection->Send(accepted.Get());
    m_server.BroadcastUserUpdate(connection);
    SendUserList(connection);
    if (IsFileChosen()) {
        CPtr<GNScenarioDetailsMessage> details(BuildScenarioDetails());
        connection->Send(details.Get());
        // Gives out the side without announcing it; the newcomer's own update in the loop below
        // does that.
        AssignDefaultCommand(connection);
    }
    const std::vector<NetServerConnection*> connections = m_server.GetConnections();
    for (NetServerConnection* other : connections) {
        GNServerUser* otherUser = GNServer::UserOf(other);
        if (!otherUser || otherUser->state == GNUser::kLoggingIn)
            continue;
        // The newcomer's update goes to everybody, while those of the others go to the newcomer
        // alone, since the rest have them already.
        CPtr<GNUpdatePlayerMessage> update(BuildPlayerUpdate(*otherUser));
        if (other == connection)
            m_server.Broadcast(update.Get());
        else
            connection->Send(update.Get());
    }
}

// Records whether the user has the current file. With selection 5 current, an answer for 6 is
// ignored as never announced, one for 4 counts as no answer, and one for 5 sets whether the file
// is there.
void GNServerGameSetupManager::OnScenarioAck(const GNScenarioAckMessage& message)
{
    auto* connection = dynamic_cast<NetServerConnection*>(message.GetConnection());
    GNServerUser* user = GNServer::UserOf(connection);
    if (!user || user->state == GNUser::kLoggingIn)
        return;
    if (message.selectionNumber > m_selectionNumber)
        return;
    user->acknowledgedSelection = message.selectionNumber;
    if (message.selectionNumber != m_selectionNumber)
        user->fileStatus = GNServerUser::kNoAnswer;
    else
        user->fileStatus = message.hasFile ? GNServerUser::kHasFile : GNServerUser::kLacksFile;
    CPtr<GNUpdatePlayerMessage> update(BuildPlayerUpdate(*user));
    m_server.Broadcast(update.Get());
    // This may have been the last answer a requested start was waiting for.
    StartWhenReady();
}

// The side and the two settings are judged separately, so one may be refused while the other is
// taken. A user can change only itself, because the id in the message must be the sender's own.
void GNServerGameSetupManager::OnUpdatePlayer(const GNUpdatePlayerMessage& message)
{
    auto* connection = dynamic_cast<NetServerConnection*>(message.GetConnection());
    GNServerUser* user = GNServer::UserOf(connection);
    if (!user || user->state != GNUser::kLoggedIn || static_cast<int32_t>(message.userId) != user->userId)
        return;

    bool changed = false;
    const int32_t command = message.commandId;
    // -1 means no side, which several users may have at once, so no holder is looked for.
    NetServerConnection* holder = command == -1 ? nullptr : FindConnectionByCommand(command);
    // Only a side of the chosen file, or none: a peer names no other command.
    const bool commandAccepted = !m_locked && message.selectionNumber == m_selectionNumber &&
                                 command != user->settings.commandId && (command == -1 || IsCandidate(command)) &&
                                 (holder == nullptr || holder == connection);
    // The reply starts as a copy of the request, and refused parts are overwritten with the stored
    // values. Asking for a taken side together with a new, valid staff support thus returns the
    // old side and the new support.
    CPtr<GNUpdatePlayerMessage> reply(new GNUpdatePlayerMessage(message));
    if (commandAccepted) {
        user->settings.commandId = command;
        changed = true;
    } else {
        reply->commandId = user->settings.commandId;
    }
    const bool valuesValid = ServerGameSetupIsValidStaffSupport(message.staffSupport) && ServerGameSetupIsValidPlayerOption(message.playerOption);
    if (m_locked || !valuesValid) {
        reply->staffSupport = static_cast<uint32_t>(user->settings.staffSupport);
        reply->playerOption = static_cast<uint32_t>(user->settings.playerOption);
    } else if (static_cast<int32_t>(message.staffSupport) != user->settings.staffSupport ||
               static_cast<int32_t>(message.playerOption) != user->settings.playerOption) {
        user->settings.staffSupport = static_cast<int32_t>(message.staffSupport);
        user->settings.playerOption = static_cast<int32_t>(message.playerOption);
        changed = true;
    }
    // Taken from the host's own record, whatever the request claimed.
    reply->hasFile = user->fileStatus == GNServerUser::kHasFile;
    // A request that changed nothing concerns only its sender, who still needs the reply to return
    // to the values in force.
    if (changed)
        m_server.Broadcast(reply.Get());
    else
        connection->Send(reply.Get());
}

// Moves the user to the next side in the list, wrapping at the end, and trades places with its
// holder. With sides 10 and 20, a user on 10 goes to 20 and the user who was there gets 10.
void GNServerGameSetupManager::OnChangeCommand(const GNChangeCommandMessage& message)
{
    auto* connection = dynamic_cast<NetServerConnection*>(message.GetConnection());
    GNServerUser* user = GNServer::UserOf(connection);
    if (!user || user->state != GNUser::kLoggedIn || static_cast<int32_t>(message.userId) != user->userId)
        return;
    if (!IsFileChosen() || m_locked || message.selectionNumber != m_selectionNumber || m_candidates.empty())
        return;

    const int32_t old = user->settings.commandId;
    auto at = std::find(m_candidates.begin(), m_candidates.end(), old);
    // The first side serves both for wrapping round and for a user whose present command is not in
    // the list.
    int32_t next = m_candidates.front();
    if (at != m_candidates.end() && at + 1 != m_candidates.end())
        next = *(at + 1);
    // Looked up before any command changes; afterwards the search could find the sender itself.
    NetServerConnection* other = FindConnectionByCommand(next);
    GNServerUser* otherUser = other && other != connection ? GNServer::UserOf(other) : nullptr;
    if (otherUser)
        otherUser->settings.commandId = old;
    user->settings.commandId = next;
    CPtr<GNUpdatePlayerMessage> update(BuildPlayerUpdate(*user));
    m_server.Broadcast(update.Get());
    if (otherUser) {
        CPtr<GNUpdatePlayerMessage> swapped(BuildPlayerUpdate(*otherUser));
        m_server.Broadcast(swapped.Get());
    }
}

// Makes a file the current choice and deals out its sides again. The file is described and the
// scenario checked before any member changes, so an exception leaves the previous choice in force.
void GNServerGameSetupManager::ChooseFile(ScenScenario* scenario, const std::string& path, bool savedGame)
{
    GNFileSpec described;
    described.Compute(path);
    if (!scenario)
        throw GNNoScenarioFileException();

    // A send of the previous file is of no use any more.
    for (GNFileSend* send : m_sends)
        send->Finish();

    m_path = path;
    m_savedGame = savedGame;
    m_fileSpec = described;
    m_scenario = scenario;
    // Acknowledgements of the earlier file stop counting from here: CheckReadyToStart compares
    // numbers, so an answer for selection 3 does not satisfy selection 4.
    ++m_selectionNumber;
    m_options = GNScenarioOptions();
    if (savedGame)
        m_options.ReadFromScenario(*scenario);
    else
        m_options.InitForNewGame(*scenario);
    GNScenarioDetails details;
    details.ReadFromScenario(*scenario);
    // One entry for each side that has commands, namely its first command; sides without any are
    // left out. The order of the list decides default sides and the rotation in OnChangeCommand.
    m_candidates.clear();
    for (const GNSideDescription& side : details.sides)
        if (!side.commands.empty())
            m_candidates.push_back(side.commands.front().commandId);

    // The file goes out before the player updates, as these already carry the new selection
    // number.
    CPtr<GNScenarioDetailsMessage> announcement(BuildScenarioDetails());
    m_server.Broadcast(announcement.Get());
    const std::vector<NetServerConnection*> connections = m_server.GetConnections();
    for (NetServerConnection* connection : connections) {
        GNServerUser* user = GNServer::UserOf(connection);
        // A connection still logging in holds no side: it gets one once accepted.
        if (!user || user->state != GNUser::kLoggedIn)
            continue;
        AssignDefaultCommand(connection);
        CPtr<GNUpdatePlayerMessage> update(BuildPlayerUpdate(*user));
        m_server.Broadcast(update.Get());
    }
}

// The selection number stays as it is, so changing options does not make the users acknowledge the
// file again. Users who join later get the new options with the scenario details.
void GNServerGameSetupManager::TweakScenario(const GNScenarioOptions& options)
{
    m_options = options;
    CPtr<GNTweakScenarioMessage> tweak(new GNTweakScenarioMessage);
    tweak->options = options;
    m_server.Broadcast(tweak.Get());
}

void GNServerGameSetupManager::SetLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    CPtr<GNGameSetupLockMessage> lock(new GNGameSetupLockMessage);
    lock->locked = locked;
    m_server.Broadcast(lock.Get());
}

// Asks for the start. If everybody is ready the game starts within this call; otherwise the
// request stays noted and OnScenarioAck tries again.
void GNServerGameSetupManager::SendDownloadOrDie()
{
    CPtr<GNDownloadOrDieMessage> message(new GNDownloadOrDieMessage);
    m_server.Broadcast(message.Get());
    m_startRequested = true;
    StartWhenReady();
}

void GNServerGameSetupManager::StartWhenReady()
{
    if (!m_startRequested || m_started)
        return;
    std::vector<std::string> reasons;
    if (CheckReadyToStart(reasons))
        Start();
}

void GNServerGameSetupManager::Start()
{
    // The game starts once.
    if (m_started)
        return;
    // Set before the server is called, so that a message handled during the start cannot start the
    // game a second time.
    m_started = true;
    if (!m_savedGame)
        m_options.SaveOrdersDelay();
    m_server.StartGame();
}

// Fills in what the host can be told is missing. The result can be false with an empty list, so
// callers must go by the result and not by the texts.
bool GNServerGameSetupManager::CheckReadyToStart(std::vector<std::string>& reasons)
{
    reasons.clear();
    if (!IsFileChosen())
        reasons.push_back(kNoChoiceText);
    size_t count = 0;
    for (NetServerConnection* connection : m_server.GetConnections()) {
        ++count;
        GNServerUser* user = GNServer::UserOf(connection);
        if (!user)
            continue;
        if (user->state != GNUser::kLoggedIn) {
            reasons.push_back(kNotLoggedInText);
            continue;
        }
        if (!IsFileChosen())
            continue;
        // Both tests are needed: the file status alone may still stem from an answer about an
        // earlier selection.
        if (user->fileStatus != GNServerUser::kHasFile || user->acknowledgedSelection != m_selectionNumber)
            reasons.push_back(user->settings.name + " doesn't have this " + (m_savedGame ? "saved game." : "scenario."));
        else if (user->settings.commandId == -1)
            reasons.push_back(user->settings.name + " needs to choose a side.");
    }
    // Counts connections, including those still logging in, and a single one is not enough for a
    // game.
    if (count <= 1) {
        reasons.push_back(kWaitingText);
        return false;
    }
    if (!IsFileChosen())
        return false;
    if (CPodDatabase* database = m_scenario->GetDatabase()) {
        for (CPodClassIterator<ScenHumanPlayer> it(*database); !it.AtEnd(); it.Next()) {
            ScenHumanPlayer* player = it.Current();
            if (!player)
                continue;
            // Each human player in the scenario needs a user holding its command; an unclaimed one
            // prevents the start without adding a reason.
            const int32_t command = player->GetCommandRef().GetStoredObjectID();
            if (!FindConnectionByCommand(command))
                return false;
        }
    }
    return reasons.empty();
}

// Returns a new message that the callers here put straight into a CPtr. The details are read from
// the scenario anew, but the options come from the manager, so they include the host's changes.
GNScenarioDetailsMessage* GNServerGameSetupManager::BuildScenarioDetails() const
{
    auto* message = new GNScenarioDetailsMessage;
    message->fileSpec = m_fileSpec;
    message->savedGame = m_savedGame;
    message->selectionNumber = m_selectionNumber;
    if (m_scenario)
        message->details.ReadFromScenario(*m_scenario);
    message->options = m_options;
    return message;
}

GNUpdatePlayerMessage* GNServerGameSetupManager::BuildPlayerUpdate(const GNServerUser& user) const
{
    auto* message = new GNUpdatePlayerMessage;
    message->selectionNumber = m_selectionNumber;
    message->userId = static_cast<uint32_t>(user.userId);
    message->commandId = user.settings.commandId;
    message->staffSupport = static_cast<uint32_t>(user.settings.staffSupport);
    message->playerOption = static_cast<uint32_t>(user.settings.playerOption);
    message->hasFile = user.fileStatus == GNServerUser::kHasFile;
    return message;
}

// Looks at users in any state and returns the first match. A search for -1 would find some user
// without a side, so callers must treat that value separately.
NetServerConnection* GNServerGameSetupManager::FindConnectionByCommand(int32_t commandId) const
{
    for (NetServerConnection* connection : m_server.GetConnections())
        if (GNServerUser* user = GNServer::UserOf(connection); user && user->settings.commandId == commandId)
            return connection;
    return nullptr;
}

bool GNServerGameSetupManager::IsCandidate(int32_t commandId) const
{
    return std::find(m_candidates.begin(), m_candidates.end(), commandId) != m_candidates.end();
}

// Keeps a side that the current file also offers, otherwise takes the first free one. With sides
// 10 and 20 and 10 taken, a newcomer gets 20; a further user would get -1. Nothing is sent from
// here, so the caller has to announce the result.
void GNServerGameSetupManager::AssignDefaultCommand(NetServerConnection* connection)
{
    GNServerUser* user = GNServer::UserOf(connection);
    if (!user)
        return;
    if (!IsFileChosen()) {
        user->settings.commandId = -1;
        return;
    }
    if (IsCandidate(user->settings.commandId))
        return;
    for (int32_t candidate : m_candidates)
        if (!FindConnectionByCommand(candidate)) {
            user->settings.commandId = candidate;
            return;
        }
    user->settings.commandId = -1;
}

// The list includes the receiver itself and users still logging in; the state sent with each entry
// tells them apart.
void GNServerGameSetupManager::SendUserList(NetServerConnection* connection)
{
    for (NetServerConnection* other : m_server.GetConnections()) {
        GNServerUser* user = GNServer::UserOf(other);
        if (!user)
            continue;
        CPtr<GNUserUpdateMessage> update(new GNUserUpdateMessage);
        update->userId = static_cast<uint32_t>(user->userId);
        update->state = user->state;
        update->name = user->settings.name;
        connection->Send(update.Get());
    }
}
