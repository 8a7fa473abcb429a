/*
 * Runs a player's end of a network session: it handles the messages that arrive, keeps the list of
 * users, owns the game document and gates the start of each game minute. Control enters through
 * the OnMessage, OnConnected and OnDisconnected overrides, and results leave as Notify calls
 * carrying a pointer to the data. Names and chat lines from the network are reduced to displayable
 * bytes before listeners get them. The action manager joins the two halves: it must be installed
 * before a minute may start, and StartNextMinute then takes that minute's actions from it.
 */
#include "session/game/GNClient.h"

#include <algorithm>

#include "platform/clock.h"

#include "app/documents/GameDocument.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNActionManagers.h"
#include "session/game/GNClientGameSetup.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSessionMessages.h"

namespace {

bool IsNameCharacter(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

} // namespace

std::string SanitisePlayerName(const std::string& name)
{
    std::string safe = name.substr(0, kMaxPlayerName);
    for (char& c : safe)
        if (!IsNameCharacter(static_cast<unsigned char>(c)))
            c = '?';
    return safe;
}

namespace {

// The five bytes Windows-1252 leaves undefined, shown as control characters.
bool IsUndefinedWindows1252(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// The length of the UTF-8 form of a control or direction mark starting at the
// index (a C1 control, U+061C, U+200E and U+200F, U+202A to U+202E, U+2066 to
// U+2069), or 0. Seen as Windows-1252 they are harmless letters, but a line
// may reach something that reads UTF-8.
size_t DirectionMarkLength(const std::string& text, size_t i)
{
    // Reads past the end yield 0, which matches none of the bytes tested below, so a mark cut off
    // by the end of the text counts as no mark.
    const auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    if (at(0) == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F)
        return 2;
    if (at(0) == 0xD8 && at(1) == 0x9C)
        return 2;
    if (at(0) == 0xE2 && at(1) == 0x80 && (at(2) == 0x8E || at(2) == 0x8F || (at(2) >= 0xAA && at(2) <= 0xAE)))
        return 3;
    if (at(0) == 0xE2 && at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9)
        return 3;
    return 0;
}

} // namespace

// The limit applies to the output, so dropped bytes use up none of it. Line breaks and tabs become
// spaces, which keeps the result on one line.
std::string SanitiseChatText(const std::string& text)
{
    std::string safe;
    safe.reserve(std::min(text.size(), kMaxChatLine));
    for (size_t i = 0; i < text.size() && safe.size() < kMaxChatLine; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n' || c == '\t') {
            safe += ' ';
        } else if (const size_t mark = DirectionMarkLength(text, i)) {
            // The loop's own increment steps over the last byte: for E2 80 AE at index 0, i
            // becomes 2 here and 3 on the next round. This test must precede the next one, which
            // would accept E2 as a plain letter.
            i += mark - 1;
        } else if (c >= 0x20 && c != 0x7F && !IsUndefinedWindows1252(c)) {
            safe += static_cast<char>(c);
        }
    }
    return safe;
}

// Counts refused calls too, so a sender who keeps flooding stays refused. With a limit of 2 and
// calls at 0, 400, 900 and 1300 ms, the last two both fail: at 1300 the entries 400, 900 and 1300
// are still in the window.
bool GNChatPace::Take(uint32_t now)
{
    while (!m_times.empty() && platform::TicksSince(now, m_times.front()) >= 1000)
        m_times.pop_front();
    m_times.push_back(now);
    return m_times.size() <= m_limit;
}

// Records only what it lets through. With the same limit and times as for Take, 900 is refused but
// 1300 passes, because only 400 is left in the window.
bool GNChatPace::Admit(uint32_t now)
{
    while (!m_times.empty() && platform::TicksSince(now, m_times.front()) >= 1000)
        m_times.pop_front();
    if (m_times.size() >= m_limit)
        return false;
    m_times.push_back(now);
    return true;
}

// Replaces the whole entry of a known id, so its command and state fall back to their defaults.
// The caller sets the state afterwards.
void GNUserList::SetUser(int32_t id, const std::string& name)
{
    GNUser user;
    user.userId = id;
    user.settings.name = name;
    m_users[id] = user;
}

void GNUserList::RemoveUser(int32_t id)
{
    if (m_users.erase(id) == 0)
        throw NoSuchUserException();
}

GNUser& GNUserList::FindUser(int32_t id)
{
    auto it = m_users.find(id);
    if (it == m_users.end())
        throw NoSuchUserException();
    return it->second;
}

// Throws when no user holds the command, so callers never get a null to test for.
GNUser& GNUserList::FindUserByCommand(int32_t commandId)
{
    for (auto& [id, user] : m_users)
        if (user.settings.commandId == commandId)
            return user;
    throw NoSuchUserException();
}

GNClient::GNClient()
{
    RegisterGNSessionMessageClasses();
    m_settings.multiplayer = true;
}

GNClient::~GNClient()
{
    // The hooks point back at the client: they go while it is whole.
    Close();
    DestroyHooks();
    CloseGameDocument();
}

bool GNClient::OnMessage(NetMessage& message)
{
    switch (message.GetClassId()) {
    case GNUserUpdateMessage::kNetClassId:
        OnUserUpdate(static_cast<GNUserUpdateMessage&>(message));
        return true;
    case GNChatMessage::kNetClassId:
        return OnChat(static_cast<GNChatMessage&>(message));
    default:
        return NetClient::OnMessage(message);
    }
}

void GNClient::OnConnected()
{
    // The manager first: where the answer is dispatched at once, as from the
    // in-process server without a wake target, it must already be listening.
    AddHook(std::make_unique<GNClientGameSetupManager>(*this));
    CPtr<GNClientHelloMessage> hello(new GNClientHelloMessage);
    hello->playerName = m_playerName;
    Send(hello.Get());
}

void GNClient::OnDisconnected()
{
    NetClient::OnDisconnected();
    // Listeners receive the quitting flag and can tell a wanted end from a lost connection. They
    // are told before the running game is ended below.
    Notify(kConnectionEnded, &m_quitting);
    if (m_quitting)
        return;
    if (m_document && m_document->IsGameRunning()) {
        if (GNNetwork* network = GetGameNetwork())
            network->EndGameAfterLostConnection(*m_document, kLostHostText);
        else
            m_document->EndGame(kLostHostText);
    }
}

bool GNClient::SendChat(int32_t recipient, const std::string& text)
{
    if (!IsConnected())
        return false;
    CPtr<GNChatMessage> chat(new GNChatMessage);
    chat->senderId = static_cast<uint32_t>(m_localUserId);
    chat->recipient = recipient;
    chat->text = text.substr(0, kMaxChatLine);
    Send(chat.Get());
    return true;
}

// The document goes and the flag is set before Close, so an OnDisconnected that follows from
// closing finds no game to end and returns early.
void GNClient::Shutdown()
{
    if (m_actionManager)
        m_actionManager->Clear();
    CloseGameDocument();
    m_quitting = true;
    Close();
}

void GNClient::OnUserUpdate(const GNUserUpdateMessage& message)
{
    const auto id = static_cast<int32_t>(message.userId);
    const std::string name = SanitisePlayerName(message.name);
    switch (message.state) {
    case GNUser::kLoggingIn:
    case GNUser::kLoggedIn:
        // A full list still accepts updates for ids it already holds; only new ids are turned
        // away.
        if (!m_users.Contains(id) && m_users.GetCount() >= kMaxUsers)
            break;
        // The placeholder goes into the list only; the notice below carries the sanitised name.
        // SetUser must come first, since it resets the state.
        m_users.SetUser(id, message.state == GNUser::kLoggingIn ? "Logging in..." : name);
        m_users.FindUser(id).state = message.state;
        break;
    case GNUser::kGone:
        try {
            m_users.RemoveUser(id);
        } catch (const GNUserList::NoSuchUserException&) {
            ReportError(kUnknownUserText);
        }
        break;
    default:
        break;
    }
    GNUserUpdateNotice notice{id, name, message.state};
    Notify(kUserUpdated, &notice);
}

bool GNClient::OnChat(const GNChatMessage& message)
{
    // Each chat message counts towards the pace, including those dropped below for their sender.
    if (!m_chatPace.Take(platform::TickCount()))
        return false;
    std::string line;
    const auto sender = static_cast<int32_t>(message.senderId);
    // An id of -1 marks a line without a sender, shown with no name in front. Lines from unknown
    // users or users still logging in are dropped silently, yet count as handled.
    if (sender != -1) {
        if (!m_users.Contains(sender))
            return true;
        const GNUser& user = m_users.FindUser(sender);
        if (user.state == GNUser::kLoggingIn)
            return true;
        line = user.settings.name + " : ";
    }
    line += SanitiseChatText(message.text);
    Notify(kChatLine, &line);
    return true;
}

uint32_t GNClient::GetSelectionNumber() const { return m_setupManager ? m_setupManager->GetSelectionNumber() : 0; }

void GNClient::SetGameDocument(std::unique_ptr<GameDocument> document)
{
    CloseGameDocument();
    m_document = std::move(document);
}

// Does nothing without a document, so it can be called repeatedly, as Shutdown and then the
// destructor do. A running game is stopped before its document is destroyed.
void GNClient::CloseGameDocument()
{
    if (!m_document)
        return;
    if (m_document->IsGameRunning())
        m_document->StopGame();
    m_document.reset();
}

void GNClient::StartLocalGame()
{
    if (!m_document)
        return;
    // Before the settings: their password dialog lets grants in.
    InstallActionManager();
    m_settings.Apply(*m_document);
}

// Installs the manager once. The hook list owns it, and the raw pointer kept here is valid only as
// long as that hook lives.
void GNClient::InstallActionManager()
{
    if (m_actionManager)
        return;
    auto manager = std::make_unique<GNClientActionManager>(*this);
    m_actionManager = manager.get();
    AddHook(std::move(manager));
}

bool GNClient::MayStartNextMinute() const { return m_actionManager && m_actionManager->HasStepMarker(); }

// Fails only when the connection is gone and no action manager exists.
bool GNClient::StartNextMinute(std::vector<CPtr<GNAction>>& actions)
{
    // After a lost connection the granted minutes are still played, with
    // their actions, as on the other machine; only the report has nowhere to go.
    if (!IsConnected()) {
        if (!m_actionManager)
            return false;
        m_actionManager->TakeMinuteActions(actions);
        return true;
    }
    ScenScenario* scenario = m_document ? m_document->GetScenario() : nullptr;
    if (!scenario)
        scenario = ScenScenario::Get();
    CPtr<GNStartingNextMinuteMessage> report(new GNStartingNextMinuteMessage);
    if (scenario) {
        // Signature and clock are taken before the caller gets the minute's actions, so they
        // describe the model before any of those has run.
        report->signature.Compute(*scenario);
        report->clock = scenario->GetCurrentTime();
    }
    Send(report.Get());
    if (m_actionManager)
        m_actionManager->TakeMinuteActions(actions);
    return true;
}
