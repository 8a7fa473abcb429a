/*
 * Runs the host's side of a network game: it admits and drops connections, relays chat, checks
 * saved-game passwords and grants the minutes that the machines play in step. HandleMessage
 * filters by the sender's state before OnMessage or the hooks act, and a false result costs the
 * sender its connection. StartGame ties users to players, challenges passwords and sets up step
 * control, in that order, before the first grant. Afterwards each accepted minute report or proven
 * password leads back to GrantSteps, which stands still once synchronisation is lost, a player has
 * gone or a claim is open.
 */
#include "session/game/GNServer.h"

#include <algorithm>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPasswordForm.h"
#include "app/documents/GameDocument.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNActionManagers.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/window.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNServerGameSetup.h"
#include "session/game/GNSessionMessages.h"
#include "session/net/NetConnection.h"

// Looks for silent log-ins and a waiting game once a second on the main thread.
class GNServer::LogInTimer : public platform::Window {
public:
    static constexpr std::uint32_t kTimerId = 1;
    static constexpr std::uint32_t kPeriodMs = 1000;

    // Holds a plain reference, so the server must outlive the timer; the server's destructor drops
    // it first.
    explicit LogInTimer(GNServer& server) : platform::Window("log-in timer"), m_server(server)
    {
        platform::SetTimer(Handle(), kTimerId, kPeriodMs);
    }
    ~LogInTimer() override { platform::KillTimer(Handle(), kTimerId); }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam) override
    {
        if (message == platform::msg::Timer && wParam == kTimerId) {
            // Time-outs come before the challenges and the watch, so that both see log-ins already
            // marked as closing.
            m_server.DropSilentLogIns();
            m_server.SendDueChallenges();
            m_server.WatchWaitingGame();
        }
        return 0;
    }

private:
    GNServer& m_server;
};

namespace {

// The game's own traffic: minute reports, speeds, passwords and player actions.
bool IsGameMessage(int32_t id)
{
    // Every id from 100 upwards counts as a player action, such as the orders action with 104. A
    // new session message that must be allowed before the start needs a lower id.
    return id == GNStartingNextMinuteMessage::kNetClassId || id == GNChangeGameSpeedMessage::kNetClassId ||
           id == GNNewPasswordMessage::kNetClassId || id == GNPasswordAnswerMessage::kNetClassId || id >= 100;
}

// A user the server is already disconnecting, so that the log-in limit and timer
// pass it over.
constexpr uint32_t kClosingMark = 0xFFFFFFFFu;

} // namespace

GNServer::GNServer()
{
    RegisterGNSessionMessageClasses();
    AddHook(std::make_unique<GNServerGameSetupManager>(*this));
    m_timer = std::make_unique<LogInTimer>(*this);
}

GNServer::~GNServer()
{
    // The timer calls into the server, so it must stop before anything else is taken apart.
    m_timer.reset();
    m_waitNotice.reset();
    // The set-up manager points back at the server: it goes while the server is whole.
    DestroyHooks();
}

// Null for a null connection, one without a user and one whose user is of another class; callers
// rely on this rather than testing the connection first.
GNServerUser* GNServer::UserOf(NetServerConnection* connection)
{
    return connection ? dynamic_cast<GNServerUser*>(connection->GetUser()) : nullptr;
}

bool GNServer::HandleMessage(NetMessage& message)
{
    const int32_t id = message.GetClassId();
    auto* connection = dynamic_cast<NetServerConnection*>(message.GetConnection());
    // Disconnections must get through whatever the user's state, so they skip the filter below.
    if (id == NetDisconnectMessage::kNetClassId || !connection)
        return NetServer::HandleMessage(message);
    GNServerUser* user = UserOf(connection);
    if (!user)
        return false;
    // Messages still queued from a departed or dropped user are swallowed as handled; returning
    // false would ask for another drop.
    if (user->state == GNUser::kGone || user->dropped)
        return true;
    // Not handled: the sender is dropped.
    if (user->state == GNUser::kLoggingIn) {
        // The hello is the only message accepted while logging in, and not from a user who is
        // already being disconnected. Once logged in, a second hello is refused just as firmly.
        if (id != GNClientHelloMessage::kNetClassId || user->addedAt == kClosingMark)
            return false;
    } else if (id == GNClientHelloMessage::kNetClassId) {
        return false;
    }
    // Keeps game traffic from reaching code that needs players and step control, which exist only
    // after the start.
    if (IsGameMessage(id) && (!m_gameStarted || user->state != GNUser::kLoggedIn))
        return false;
    return NetServer::HandleMessage(message);
}

bool GNServer::OnMessage(NetMessage& message)
{
    switch (message.GetClassId()) {
    case GNChatMessage::kNetClassId:
        return RelayChat(message);
    case GNNewPasswordMessage::kNetClassId:
        return OnNewPassword(static_cast<GNNewPasswordMessage&>(message));
    case GNStartingNextMinuteMessage::kNetClassId:
        return OnStartingNextMinute(static_cast<GNStartingNextMinuteMessage&>(message));
    case GNPasswordAnswerMessage::kNetClassId:
        return OnPasswordAnswer(static_cast<GNPasswordAnswerMessage&>(message));
    default:
        // Classes not listed here, player actions among them, go on to the base class.
        return NetServer::OnMessage(message);
    }
}

std::unique_ptr<NetUser> GNServer::CreateUser()
{
    auto user = std::make_unique<GNServerUser>();
    user->userId = NextUserId();
    user->addedAt = platform::TickCount();
    // A real tick count could equal the mark, and the user would then escape the log-in limit and
    // time-out. One millisecond earlier makes no difference.
    if (user->addedAt == kClosingMark)
        --user->addedAt;
    return user;
}

bool GNServer::AddConnection(NetServerConnection* connection)
{
    // Expired log-ins are cleared first, so that they take no place in the count below.
    DropSilentLogIns();
    size_t loggingIn = 0;
    NetServerConnection* silent = nullptr;
    // Users marked as closing are still in the list but no longer count, or one slow disconnection
    // would cost a newcomer the place it had freed.
    for (NetServerConnection* c : GetConnections())
        if (GNServerUser* user = UserOf(c); user && user->state == GNUser::kLoggingIn && user->addedAt != kClosingMark) {
            ++loggingIn;
            // In the order added: the first that has sent nothing is the oldest.
            if (!silent && !c->HasReader())
                silent = c;
        }
    if (loggingIn >= kMaxLoggingIn) {
        // Connections that say nothing must not keep a joiner out: the oldest
        // of them makes way. One that has begun to speak keeps its place.
        if (!silent) {
            // Every place is held by a connection that has begun to speak. The newcomer never
            // joined the server's list, so only its transport is closed.
            connection->CloseTransport();
            return false;
        }
        // The mark goes on before disconnecting, so that the next newcomer does not count or pick
        // this connection again.
        UserOf(silent)->addedAt = kClosingMark;
        DisconnectConnection(silent);
    }
    if (!NetServer::AddConnection(connection))
        return false;
    // Comes after the base class has added the connection, because the update is read from its
    // user.
    BroadcastUserUpdate(connection);
    return true;
}

void GNServer::RemoveConnection(NetServerConnection* connection)
{
    const auto& connections = GetConnections();
    // A connection may be reported gone more than once; only the first removal may change states,
    // tell the others or end the game.
    if (std::find(connections.begin(), connections.end(), connection) == connections.end())
        return;
    if (GNServerUser* user = UserOf(connection)) {
        // Must be tested before the state becomes kGone, or the loss of a player in a running game
        // would go unnoticed and minutes would still be granted.
        if (m_gameStarted && user->state == GNUser::kLoggedIn)
            m_grantsStopped = true;
        user->state = GNUser::kGone;
        // Sent while the user still exists: the base class removes the connection next, and the
        // update needs its id, name and new state.
        BroadcastUserUpdate(connection);
    }
    NetServer::RemoveConnection(connection);
    // Ending the game comes last, when the departed connection is already out of the list.
    if (GNNetwork* network = GetGameNetwork(); network && network->HasGameDocument())
        if (GameDocument* document = network->GetGameDocument(); document && document->IsGameRunning())
            network->EndGameAfterLostConnection(*document, kLostOpponentText);
}

void GNServer::DropConnection(int32_t code, NetServerConnection* connection)
{
    if (GNServerUser* user = UserOf(connection)) {
        // From here on HandleMessage ignores whatever this user still has in the queue.
        user->dropped = true;
        // A minute the dropped machine would never hear of must not be
        // played here either: the two halt saves hold the same minutes.
        if (m_gameStarted && user->state == GNUser::kLoggedIn)
            m_grantsStopped = true;
    }
    NetServer::DropConnection(code, connection);
}

void GNServer::DropSilentLogIns()
{
    const uint32_t now = platform::TickCount();
    // A copy, because disconnecting may change the server's own list during the loop.
    const std::vector<NetServerConnection*> connections = GetConnections();
    for (NetServerConnection* connection : connections) {
        GNServerUser* user = UserOf(connection);
        if (!user || user->state != GNUser::kLoggingIn || user->addedAt == kClosingMark)
            continue;
        // Measured from the moment the user was created, not from its last message, so a client
        // that talks without finishing its log-in times out as well.
        if (platform::TicksSince(now, user->addedAt) < kLogInTimeoutMs)
            continue;
        user->addedAt = kClosingMark;
        DisconnectConnection(connection);
    }
}

void GNServer::WatchWaitingGame()
{
    const uint32_t now = platform::TickCount();
    // Null unless a game is under way and in step; with no document nobody counts as stalled, and
    // any wait in progress is cancelled below.
    GameDocument* document = m_gameStarted && !m_syncLost ? GameDocumentOfHost() : nullptr;
    std::vector<NetServerConnection*> stalled;
    // While the game is paused or over nobody is expected to report, so that time must not count
    // against anyone.
    if (document && document->IsGameRunning() && !document->IsGameEnded() && !document->IsPaused())
        for (int32_t id : m_stepControl.GetUsersWaitedFor())
            for (NetServerConnection* connection : GetConnections())
                // The host's own machine being slow is no one's fault.
                if (GNServerUser* user = UserOf(connection); user && user->userId == id &&
                    !dynamic_cast<NetServerLocalConnection*>(connection))
                    stalled.push_back(connection);
    if (stalled.empty()) {
        m_waiting = false;
        m_waitNotice.reset();
        return;
    }
    // A wait begins anew with every minute confirmed.
    const uint32_t minute = m_stepControl.GetFirstUnconfirmed().GetMinutes();
    // The clock restarts when the minute changes. An opponent who needs 5 seconds for each of ten
    // minutes has waited 5 seconds at most, not 50.
    if (!m_waiting || m_waitingMinute != minute) {
        m_waiting = true;
        m_waitingSince = now;
        m_waitingMinute = minute;
    }
    const uint32_t waited = platform::TicksSince(now, m_waitingSince);
    // The notice is created once and stays up while the wait lasts; later ticks find it and leave
    // it alone.
    if (waited >= kWaitNoticeMs && !m_waitNotice)
        m_waitNotice = std::make_unique<ZRWorkingWindowDisplay>(kWaitingTitle, kWaitingText);
    if (waited < m_stalledOpponentMs)
        return;
    // Cleared before the game ends, so that the notice does not stay on screen beside the message
    // about the stalled opponent.
    m_waiting = false;
    m_waitNotice.reset();
    // Halted and saved first, so that the disconnection that follows finds
    // the game ended and says nothing more.
    if (GNNetwork* network = GetGameNetwork(); network && network->HasGameDocument())
        network->EndGameAfterLostConnection(*document, kStalledOpponentText);
    else
        document->EndGame(kStalledOpponentText);
    // Several users may hold up the same minute; all of them are disconnected.
    for (NetServerConnection* connection : stalled)
        DisconnectConnection(connection);
}

bool GNServer::RelayChat(NetMessage& received)
{
    const uint32_t now = platform::TickCount();
    // Exceeding one's own pace returns false and so costs the connection, whereas a message over
    // the common pace below is merely discarded.
    if (GNServerUser* user = UserOf(received); user && !user->chatPace.Take(now))
        return false;
    // Each sender keeps to its own pace, but senders come and go: what all of
    // them send together must stay within what every client takes, or one
    // joiner reconnecting could make the other players' clients leave.
    if (!m_relayPace.Admit(now))
        return true;
    // A new message is built instead of passing on the received one: the sender id comes from the
    // connection, so a client cannot speak as another, and the text is cleaned first.
    CPtr<GNChatMessage> chat(new GNChatMessage);
    chat->senderId = static_cast<uint32_t>(UserIdOf(received));
    chat->recipient = GNChatMessage::kEverybody;
    chat->text = SanitiseChatText(static_cast<GNChatMessage&>(received).text);
    Broadcast(chat.Get());
    return true;
}

void GNServer::Broadcast(NetMessage* message)
{
    // Holds a reference for the whole loop, so the message outlives each single send.
    CPtr<NetMessage> hold(message);
    const std::vector<NetServerConnection*> connections = GetConnections();
    // Users still logging in are passed over; they hear nothing of chat, user updates or steps.
    for (NetServerConnection* connection : connections)
        if (GNServerUser* user = UserOf(connection); user && user->state > GNUser::kLoggingIn)
            connection->Send(message);
}

void GNServer::SendTo(NetMessage& received, NetMessage* message)
{
    CPtr<NetMessage> hold(message);
    if (auto* connection = dynamic_cast<NetServerConnection*>(received.GetConnection()))
        connection->Send(message);
}

void GNServer::BroadcastUserUpdate(NetServerConnection* connection)
{
    GNServerUser* user = UserOf(connection);
    if (!user)
        return;
    CPtr<GNUserUpdateMessage> update(new GNUserUpdateMessage);
    update->userId = static_cast<uint32_t>(user->userId);
    update->state = user->state;
    update->name = user->settings.name;
    Broadcast(update.Get());
}

// Never returns null: an unknown id throws, so callers need no test but must expect the exception.
NetServerConnection* GNServer::FindConnection(int32_t userId) const
{
    for (NetServerConnection* connection : GetConnections())
        if (GNServerUser* user = UserOf(connection); user && user->userId == userId)
            return connection;
    throw NoSuchUserException();
}

// Gives -1 when the message has no user, a value that IsPlayerOfUser refuses outright.
int32_t GNServer::UserIdOf(NetMessage& received) const
{
    GNServerUser* user = UserOf(received);
    return user ? user->userId : -1;
}

GNServerUser* GNServer::UserOf(NetMessage& received) const
{
    return UserOf(dynamic_cast<NetServerConnection*>(received.GetConnection()));
}

// Counts every state above kLoggingIn, the same test that Broadcast uses to choose its receivers.
size_t GNServer::CountLoggedInUsers() const
{
    size_t count = 0;
    for (NetServerConnection* connection : GetConnections())
        if (GNServerUser* user = UserOf(connection); user && user->state > GNUser::kLoggingIn)
            ++count;
    return count;
}

void GNServer::StartGame()
{
    // A second start would add another action manager and set up step control again in the middle
    // of the game.
    if (m_gameStarted)
        return;
    m_gameStarted = true;
    // The manager is in place before clients learn of the start, so their first actions find it.
    AddHook(std::make_unique<GNServerActionManager>(*this));
    CPtr<GNStartGameMessage> start(new GNStartGameMessage);
    start->startStamp = m_fixedStartStamp ? *m_fixedStartStamp : GetTickStamp();
    Broadcast(start.Get());
    if (ScenarioDocument::GetCurrent()) {
        // The host's own client takes the start before any step message: a
        // nested drain does nothing, and the queue keeps the order then.
        NetEventQueue::ProcessEvents();
    }
    // The host's game is loaded now (its players made) and waits for its
    // first grant, so its database may be read here.
    ScenScenario* scenario = GameScenario();
    // Must precede the challenges, which go through the user-to-player table filled here.
    ResolveUserPlayers(scenario ? scenario->GetDatabase() : nullptr);
    // Must precede GrantSteps, since open claims are what hold back the first minute.
    if (m_setupManager && m_setupManager->IsSavedGame())
        ChallengeSavedGamePasswords(scenario ? scenario->GetDatabase() : nullptr);
    std::vector<int32_t> users;
    // Step control waits for the users in this list; those who have not finished logging in are
    // left out, or the game would wait for reports that they may not send.
    for (NetServerConnection* connection : GetConnections())
        if (GNServerUser* user = UserOf(connection); user && user->state == GNUser::kLoggedIn)
            users.push_back(user->userId);
    if (scenario)
        m_stepControl.Init(users, *scenario);
    else
        m_stepControl.Init(users, ZRDateTime(0));
    GrantSteps();
}

GameDocument* GNServer::GameDocumentOfHost() const
{
    if (GNNetwork* network = GetGameNetwork(); network && network->HasGameDocument())
        return network->GetGameDocument();
    // A server without its session (tests): the game being played here.
    return GameDocument::GetCurrent();
}

ScenScenario* GNServer::GameScenario() const
{
    if (GameDocument* document = GameDocumentOfHost(); document && document->GetScenario())
        return document->GetScenario();
    // Used when no document offers a scenario; the result may still be null, and callers test it.
    return ScenScenario::Get();
}

void GNServer::GrantSteps()
{
    // Nothing is queued when a grant is held back. Whatever clears a claim must call this again,
    // as OnPasswordAnswer does.
    if (m_syncLost || m_grantsStopped || !AreClaimsVerified())
        return;
    // Step control may allow several minutes in a row, each announced by its own message.
    while (m_stepControl.Grant()) {
        CPtr<GNStepNextMinuteMessage> step(new GNStepNextMinuteMessage);
        Broadcast(step.Get());
        // The actions relayed from here on are those of the next minute.
        for (NetServerConnection* connection : GetConnections())
            if (GNServerUser* user = UserOf(connection)) {
                // The counts that MayRelay keeps start afresh with each minute granted, so the
                // limits apply per game minute and not per minute of real time.
                user->actionsThisMinute = 0;
                user->actionBytesThisMinute = 0;
            }
    }
}

bool GNServer::OnStartingNextMinute(GNStartingNextMinuteMessage& report)
{
    // Reports already on their way when synchronisation was lost are accepted and ignored, so that
    // their senders stay connected.
    if (m_syncLost)
        return true;
    switch (m_stepControl.Report(UserIdOf(report), report.signature, report.clock)) {
    case GNStepControl::Result::Accepted:
        GrantSteps();
        return true;
    case GNStepControl::Result::Mismatch:
        // Set before the alert, so that anything handled while it is shown finds grants already
        // stopped.
        m_syncLost = true;
        if (GameDocument* document = GameDocumentOfHost())
            document->ShowAlert(kSyncLostText);
        return true;
    case GNStepControl::Result::Invalid:
    default:
        // A report that step control rejects as invalid costs the sender its connection.
        return false;
    }
}

bool GNServer::OnNewPassword(GNNewPasswordMessage& message)
{
    // Only a player's own password, and only while the game is new.
    if (m_stepControl.AnyMinuteConfirmed() ||
        !IsPlayerOfUser(UserIdOf(message), message.playerClass, message.playerId))
        return false;
    // The host's game keeps it to check a claim later; the sender keeps its own.
    // The other player never sees it, or he could guess it at leisure.
    CPtr<NetMessage> hold(&message);
    // If the sender is the host's own client, it matches both conditions but still gets the
    // message once.
    for (NetServerConnection* connection : GetConnections())
        if (connection == message.GetConnection() || dynamic_cast<NetServerLocalConnection*>(connection))
            connection->Send(&message);
    return true;
}

ScenHumanPlayer* GNServer::HostPlayer(int32_t playerId) const
{
    ScenScenario* scenario = GameScenario();
    CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr;
    auto* player = database ? dynamic_cast<ScenHumanPlayer*>(database->GetObject(PodClassNo::ScenHumanPlayer, playerId))
                            : nullptr;
    // The cast would also accept a class derived from ScenHumanPlayer; comparing the class number
    // admits exactly that class.
    return player && player->GetClass().GetNumber() == PodClassNo::ScenHumanPlayer ? player : nullptr;
}

void GNServer::ChallengeSavedGamePasswords(CPodDatabase* database)
{
    m_claims.clear();
    if (!database)
        return;
    // Players without a password get no claim, so they hold nothing back.
    for (const auto& [userId, playerId] : m_userPlayers)
        if (ScenHumanPlayer* player = HostPlayer(playerId); player && player->HasPassword()) {
            PasswordClaim& claim = m_claims[userId];
            claim.playerId = playerId;
            SendChallenge(userId, claim);
        }
}

void GNServer::SendChallenge(int32_t userId, PasswordClaim& claim)
{
    ScenHumanPlayer* player = HostPlayer(claim.playerId);
    NetServerConnection* connection = nullptr;
    // Searches by hand rather than through FindConnection, which throws when the user has left;
    // here a missing user simply means no challenge is sent.
    for (NetServerConnection* c : GetConnections())
        if (GNServerUser* user = UserOf(c); user && user->userId == userId)
            connection = c;
    if (!player || !connection)
        return;
    // Each attempt gets a new challenge, so an answer overheard earlier is of no use for this one.
    // It is stored before sending, as the answer is checked against it.
    claim.challenge = MakePasswordChallenge();
    claim.awaiting = true;
    CPtr<GNPasswordChallengeMessage> challenge(new GNPasswordChallengeMessage);
    challenge->playerClass = PodClassNo::ScenHumanPlayer;
    challenge->playerId = claim.playerId;
    challenge->setting = player->GetPasswordSetting();
    challenge->challenge = claim.challenge;
    connection->Send(challenge.Get());
}

void GNServer::SendDueChallenges()
{
    const uint32_t now = platform::TickCount();
    for (auto& [userId, claim] : m_claims)
        if (!claim.verified && !claim.awaiting && claim.tries > 0 &&
            static_cast<int32_t>(now - claim.dueAt) >= 0)
            SendChallenge(userId, claim);
}

bool GNServer::AreClaimsVerified() const
{
    // True when there are no claims, which lets new games and games without passwords start at
    // once.
    return std::all_of(m_claims.begin(), m_claims.end(), [](const auto& entry) { return entry.second.verified; });
}

bool GNServer::OnPasswordAnswer(GNPasswordAnswerMessage& answer)
{
    GNServerUser* user = UserOf(answer);
    auto claim = user ? m_claims.find(user->userId) : m_claims.end();
    // An answer counts only for the player this user claims, and only while a challenge is open;
    // an unasked or repeated one is refused.
    if (claim == m_claims.end() || !claim->second.awaiting || answer.playerId != claim->second.playerId ||
        answer.playerClass != PodClassNo::ScenHumanPlayer)
        return false;
    PasswordClaim& entry = claim->second;
    // Closed before the proof is checked, so each challenge allows a single guess.
    entry.awaiting = false;
    ScenHumanPlayer* player = HostPlayer(entry.playerId);
    const bool right = player && player->CheckPasswordProof(entry.challenge, answer.proof);
    entry.challenge.clear();
    CPtr<GNPasswordResultMessage> result(new GNPasswordResultMessage);
    result->playerClass = PodClassNo::ScenHumanPlayer;
    result->playerId = entry.playerId;
    if (right) {
        // The result is sent before GrantSteps, so the client learns that it was accepted ahead of
        // any step this releases.
        entry.verified = true;
        result->result = GNPasswordResultMessage::kAccepted;
        SendTo(answer, result.Get());
        GrantSteps();
        return true;
    }
    // Raised before the shift below: the first wrong answer waits one kPasswordDelayMs, the second
    // two and the third four, as far as the limit allows. The shift stays small because reaching
    // the limit returns first.
    ++entry.tries;
    if (entry.tries >= kMaxPasswordTries) {
        result->result = GNPasswordResultMessage::kRefused;
        // The refusal goes out before false is returned, so that the client is told why it is
        // being dropped.
        SendTo(answer, result.Get());
        return false;
    }
    // Each wrong answer doubles the wait for the next challenge.
    entry.dueAt = platform::TickCount() + (kPasswordDelayMs << (entry.tries - 1));
    result->result = GNPasswordResultMessage::kWrong;
    SendTo(answer, result.Get());
    return true;
}

// Ties a message to its sender: a user may act only for the player resolved from the command he
// chose, whatever ids the message carries.
bool GNServer::IsPlayerOfUser(int32_t userId, int32_t playerClass, int32_t playerId)
{
    if (userId < 0 || playerClass != PodClassNo::ScenHumanPlayer)
        return false;
    auto it = m_userPlayers.find(userId);
    // An unknown user makes the tables be read again, once per call; if that finds nothing, the
    // answer is no.
    if (it == m_userPlayers.end()) {
        // A game loaded after the start (no document was open then).
        ScenScenario* scenario = GameScenario();
        ResolveUserPlayers(scenario ? scenario->GetDatabase() : nullptr);
        it = m_userPlayers.find(userId);
    }
    return it != m_userPlayers.end() && it->second == playerId;
}

bool GNServer::MayRelay(GNPlayerAction& action)
{
    GNServerUser* user = UserOf(action);
    const int32_t userId = user ? user->userId : -1;
    if (!user || !IsPlayerOfUser(userId, action.GetActingPlayerClass(), action.GetActingPlayerId()))
        return false;
    auto holdings = m_userHoldings.find(userId);
    // Every unit and side the action names must belong to the sender's player; without recorded
    // holdings nothing is relayed.
    if (holdings == m_userHoldings.end() || !holdings->second.Holds(action.GetNamedObjects()))
        return false;
    // Counted before the test, so the action that crosses a limit is itself refused; one that
    // lands exactly on the limit still passes.
    ++user->actionsThisMinute;
    user->actionBytesThisMinute += action.GetBodySize();
    m_busiestMinute = std::max(m_busiestMinute, user->actionsThisMinute);
    return user->actionsThisMinute <= GNServerActionManager::kMaxPlayerActionsPerMinute &&
           user->actionBytesThisMinute <= GNServerActionManager::kMaxPlayerActionBytesPerMinute;
}

void GNServer::ResolveUserPlayers(CPodDatabase* database)
{
    if (!database)
        return;
    // Players are indexed by the id of their command, since users know only the command they
    // picked. If two players shared one, the later in the iteration would be used.
    std::map<int32_t, ScenHumanPlayer*> commandPlayers;
    for (CPodClassIterator<ScenHumanPlayer> it(*database); !it.AtEnd(); it.Next())
        if (ScenHumanPlayer* player = it.Current(); player && player->GetClass().GetNumber() == PodClassNo::ScenHumanPlayer)
            commandPlayers[player->GetCommandRef().GetStoredObjectID()] = player;
    for (NetServerConnection* connection : GetConnections()) {
        GNServerUser* user = UserOf(connection);
        // A command id of -1 means none was chosen; such a user gets no player and so cannot act.
        if (!user || user->state != GNUser::kLoggedIn || user->settings.commandId == -1)
            continue;
        if (auto found = commandPlayers.find(user->settings.commandId); found != commandPlayers.end()) {
            m_userPlayers[user->userId] = found->second->GetObjectID();
            // Read together with the player id, so that MayRelay finds holdings for every user it
            // can match to a player.
            m_userHoldings[user->userId].Read(*found->second);
        }
    }
}

// Without a set-up manager the game is never ready, and no reason is added.
bool GNServer::CheckReadyToStart(std::vector<std::string>& reasons)
{
    return m_setupManager && m_setupManager->CheckReadyToStart(reasons);
}

bool GNServer::IsLocked() const { return m_setupManager && m_setupManager->IsLocked(); }

void GNServer::SetLocked(bool locked)
{
    if (m_setupManager)
        m_setupManager->SetLocked(locked);
}

void GNServer::SendDownloadOrDie()
{
    if (m_setupManager)
        m_setupManager->SendDownloadOrDie();
}

void GNServer::TweakScenario(const GNScenarioOptions& options)
{
    if (m_setupManager)
        m_setupManager->TweakScenario(options);
}

void GNServer::ChooseFile(ScenScenario* scenario, const std::string& path, bool savedGame)
{
    if (m_setupManager)
        m_setupManager->ChooseFile(scenario, path, savedGame);
}

const GNFileSpec& GNServer::GetFileSpec() const
{
    // Returned by reference, so the empty specification must be static to outlast the call.
    static const GNFileSpec none;
    return m_setupManager ? m_setupManager->GetFileSpec() : none;
}
