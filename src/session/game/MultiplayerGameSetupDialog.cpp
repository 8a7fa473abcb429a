/*
 * Runs the lobby as an observer of the network client. Network events wake the hidden window,
 * which has the event queue process them; the client's notices then arrive in Update, which
 * changes the controls or closes the dialog. Button presses go the other way, as calls and
 * messages to the client or, when the network object is a host, to the server side. Attaching to
 * the client comes before the event window is created, and detaching before the controls go.
 * m_closing lets the dialog close itself only once.
 */
#include "session/game/MultiplayerGameSetupDialog.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/ZRPlatformServices.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/net.h"
#include "platform/resources.h"
#include "session/game/GNClient.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSessionMessages.h"
#include "session/game/GNSessionResources.h"

namespace {

constexpr int kEnterKey = 13;

// The flag is one for the whole process, shared by the lobby and its chat field, and outlives any
// single dialog.
bool& GameStartingFlag()
{
    static bool starting = false;
    return starting;
}

} // namespace

bool IsGameStarting() { return GameStartingFlag(); }
void SetGameStarting(bool starting) { GameStartingFlag() = starting; }

void ChatEditControl::OnKey(int key)
{
    if (IsGameStarting())
        return;
    if (key != kEnterKey) {
        KSTextFieldControl::OnKey(key);
        return;
    }
    if (!IsEditing())
        return;
    // The line is copied before the field is cleared, and the field is ready for the next line
    // before the message goes out.
    const std::string text = GetControlText();
    SetControlText("");
    StartEditing();
    if (m_client)
        m_client->SendChat(kAllUsers, text);
}

NetEventWindow::NetEventWindow() : platform::Window(kClassName) {}

// Destroying the window can already give the wake-up back through WindowProc; the second call
// covers a window that was never destroyed that way, and m_pushed keeps it from popping twice.
NetEventWindow::~NetEventWindow()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
    GiveBackWakeUp();
}

bool NetEventWindow::Create(platform::Window& parent)
{
    if (!platform::CreateWindowEx(*this, 0, "", platform::styles::WS_CHILD, {0, 0, 0, 0}, &parent, kControlId))
        return false;
    // The push comes first so that a later pop brings back the previous target. Events already
    // waiting are handled at once, because they were queued before this window could be woken for
    // them.
    NetEventQueue::PushWakeTarget();
    m_pushed = true;
    NetEventQueue::SetWakeTarget(Handle(), NetEventQueue::kDialogWakeMessage);
    NetEventQueue::ProcessEvents();
    return true;
}

void NetEventWindow::GiveBackWakeUp()
{
    if (!m_pushed)
        return;
    // Cleared before the pop, so each successful Create is matched by a single pop, whether the
    // destroy message or the destructor gets here first.
    m_pushed = false;
    NetEventQueue::PopWakeTarget();
}

platform::LResult NetEventWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == NetEventQueue::kDialogWakeMessage) {
        NetEventQueue::ProcessEvents();
        return 0;
    }
    // The target has to go while the window is being destroyed, or the queue would keep posting to
    // a handle that no longer exists.
    if (message == platform::msg::Destroy)
        GiveBackWakeUp();
    return platform::Window::WindowProc(message, wParam, lParam);
}

MultiplayerGameSetupDialog::MultiplayerGameSetupDialog(GNMultiPlayerNetwork& network, platform::Window* parent)
    : ScenarioSetupDialog(kTemplateId, parent), m_network(network)
{
}

MultiplayerGameSetupDialog::~MultiplayerGameSetupDialog()
{
    // Observing ends first, so that no notice reaches a half-destroyed dialog; the event window
    // goes last and hands the wake-up back.
    StopObserving();
    RestoreMainWindow();
    m_eventWindow.reset();
}

// Null on a joining player's machine; the callers use that as the test for whether this player is
// the host.
GNMasterNetwork* MultiplayerGameSetupDialog::Host() const { return dynamic_cast<GNMasterNetwork*>(&m_network); }

bool MultiplayerGameSetupDialog::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    if (id == kChat) {
        *replacement = new ChatEditControl;
        return true;
    }
    return ScenarioSetupDialog::CreateReplacementControl(id, replacement);
}

void MultiplayerGameSetupDialog::Show(std::uint32_t id, bool show)
{
    if (KSControl* control = GetControl(id))
        control->Show(show);
}

void MultiplayerGameSetupDialog::Enable(std::uint32_t id, bool enable)
{
    if (KSControl* control = GetControl(id))
        control->Enable(enable);
}

void MultiplayerGameSetupDialog::OnInitDialog()
{
    ScenarioSetupDialog::OnInitDialog();
    if (m_network.IsRemoteClient()) {
        Enable(kLocalSide, false);
        Enable(kOpponentSide, false);
        Show(kChooseScenario, false);
        Show(kChooseSavedGame, false);
    }
    MakeMainWindow(GetWindow());
    Show(kOpponentName, false);
    Show(kOpponentSide, false);
    if (auto* chat = dynamic_cast<ChatEditControl*>(GetControl(kChat)))
        chat->SetClient(&m_network);

    // Create below processes waiting events immediately, and their notices reach Update only if
    // the dialog is attached by then.
    m_network.Attach(this);
    m_observing = true;
    if (platform::Window* window = GetWindow()) {
        m_eventWindow = std::make_unique<NetEventWindow>();
        if (!m_eventWindow->Create(*window))
            m_eventWindow.reset();
    }
    // Without a wake-up target the host's own log-on is handled before the
    // lobby exists; the users the client knows are shown as if just logged on.
    for (const auto& [id, user] : m_network.GetUserList().GetUsers())
        if (user.state == GNUser::kLoggedIn)
            ShowUserLoggedOn(id, user.settings.name);
    FillAddresses();
    // The flag may still be set from an earlier game's start, which would leave the chat field
    // deaf to keys.
    SetGameStarting(false);
    RefreshReadiness();
    NotifySessionDialogReady(*this);
}

std::vector<std::string> MultiplayerGameSetupDialog::ReachableAddresses()
{
    std::vector<std::string> addresses = platform::net::GetLocalAddresses();
    // The match must be at position 0: an address starting with "127." is dropped, while one with
    // 127 further on is kept.
    addresses.erase(std::remove_if(addresses.begin(), addresses.end(),
                                   [](const std::string& a) { return a.rfind("127.", 0) == 0; }),
                    addresses.end());
    return addresses;
}

void MultiplayerGameSetupDialog::FillAddresses()
{
    // On Linux the machine's name usually resolves to a loopback alias, so the
    // interfaces' own addresses are listed instead.
    auto* list = dynamic_cast<KSListBoxControl*>(GetControl(kAddressList));
    if (!list)
        return;
    const std::vector<std::string> addresses = ReachableAddresses();
    if (addresses.empty()) {
        Enable(kCopyAddress, false);
        return;
    }
    for (const std::string& address : addresses)
        list->AddItem(address.c_str());
    // Something is selected from the start, so the copy button works without a click in the list;
    // it is the last address.
    list->SetSelectedItem(list->GetItemCount() - 1);
    SetText(kAddressHeading, addresses.size() == 1 ? kOneAddressText : kAddressesText);
}

void MultiplayerGameSetupDialog::AppendToLog(const std::string& line)
{
    auto* log = dynamic_cast<KSTextFieldControl*>(GetControl(kLog));
    if (!log)
        return;
    // With 200 lines held, the text is cut after its first line break, so "a\r\nb\r\n" becomes
    // "b\r\n" before the new line is appended.
    if (m_logLines >= kMaxLogLines) {
        // The oldest line goes, so that the log's text, and each line's cost,
        // stay bounded.
        const std::string text = log->GetControlText();
        const size_t end = text.find("\r\n");
        log->SetControlText(end == std::string::npos ? "" : text.substr(end + 2).c_str());
        --m_logLines;
    }
    log->AppendTextAndScroll((line + "\r\n").c_str());
    ++m_logLines;
}

void MultiplayerGameSetupDialog::RefreshReadiness()
{
    // A joining player has no host object, so the start button stays disabled and the text empty.
    // On the host the server's reasons are shown with a blank line between them, or the ready text
    // alone replaces them.
    std::vector<std::string> reasons;
    bool ready = false;
    if (GNMasterNetwork* host = Host()) {
        ready = host->CheckReadyToStart(reasons);
        if (ready)
            reasons.assign(1, kReadyText);
    }
    Enable(kBeginGame, ready);
    std::string text;
    for (const std::string& reason : reasons)
        text += (text.empty() ? "" : "\r\n\r\n") + reason;
    SetText(kReadiness, text);
    // The addresses serve to invite an opponent, so they disappear as soon as one is known and
    // return when that one leaves.
    const bool showAddresses = Host() && m_opponentUserId == -1;
    for (std::uint32_t id : {kAddressHeading, kAddressList, kCopyAddress, kPublicAddressNote})
        Show(id, showAddresses);
}

void MultiplayerGameSetupDialog::ShowUserLoggedOn(int32_t userId, const std::string& name)
{
    // The same log-on can arrive twice, from an event and from the user list read in OnInitDialog.
    // The local player is announced only when the name changes and the opponent only when first
    // taken, so a repeat adds no log line.
    bool announce = false;
    if (userId == m_network.GetLocalUserId()) {
        announce = name != m_ownPlayer.name;
        m_ownPlayer.name = name;
        SetText(kLocalName, name);
    } else {
        if (m_opponentUserId == -1) {
            m_opponentUserId = userId;
            announce = true;
        }
        // A third user's log-on is told but does not take the opponent's place.
        if (userId != m_opponentUserId)
            announce = true;
        else {
            Show(kOpponentName, true);
            Show(kOpponentSide, true);
            SetText(kOpponentName, name);
        }
    }
    if (announce)
        AppendToLog(name + kLoggedOnText);
}

void MultiplayerGameSetupDialog::ShowUserGone(int32_t userId, const std::string& name)
{
    // Freeing the place lets the next user to log on become the opponent. Another user's departure
    // is only logged.
    if (userId == m_opponentUserId) {
        Show(kOpponentName, false);
        Show(kOpponentSide, false);
        m_opponentUserId = -1;
    }
    AppendToLog(name + kGoneText);
}

void MultiplayerGameSetupDialog::ShowPlayerUpdate(const GNUpdatePlayerMessage& message)
{
    const auto userId = static_cast<int32_t>(message.userId);
    std::uint32_t button = 0;
    if (userId == m_network.GetLocalUserId()) {
        m_ownPlayer.commandId = message.commandId;
        m_ownPlayer.playerOption = static_cast<int32_t>(message.playerOption);
        m_ownPlayer.staffSupport = static_cast<int32_t>(message.staffSupport);
        button = kLocalSide;
    } else if (userId == m_opponentUserId) {
        button = kOpponentSide;
    } else {
        // An update for a user who is neither the local player nor the current opponent changes
        // nothing, not even the readiness.
        return;
    }
    // The dash stands for no side: it stays for command -1 and for a side index outside the list.
    std::string text = "-";
    if (message.commandId != -1) {
        std::vector<std::string> sides;
        GetSideList(sides);
        const int side = FindSideOfCommand(message.commandId);
        // The server assigns only a side's first command; anything else shows as none.
        if (side >= 0 && static_cast<size_t>(side) < sides.size())
            text = sides[static_cast<size_t>(side)];
    }
    SetText(button, text);
    RefreshReadiness();
}

void MultiplayerGameSetupDialog::OnOptionsChanged() { m_network.SetScenarioOptions(GetOptions()); }

void MultiplayerGameSetupDialog::ChooseFile(bool savedGame)
{
    GNMasterNetwork* host = Host();
    if (!host)
        return;
    // An empty or cancelled choice leaves the host untouched; the chosen flag is cleared on either
    // path.
    std::string path;
    if (ChooseGameFile(savedGame, path)) {
        ZRWaitCursor wait;
        host->OpenChosenFile(path, savedGame);
    }
    GameFileChosenFlag() = false;
}

void MultiplayerGameSetupDialog::Close(bool ok)
{
    // Closing can be asked for again while it is under way, for example by a connection that ends
    // during it; only the first request counts.
    if (m_closing)
        return;
    m_closing = true;
    if (ok)
        CloseOK();
    else
        CloseCancel();
}

void MultiplayerGameSetupDialog::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    if (code == kKSNotify_ButtonTriggered && sender) {
        switch (id) {
        case kLocalSide:
        case kOpponentSide:
            // Both side buttons send the same request, carrying the local user's id and the
            // current selection number. The new sides are shown only when the player update comes
            // back through ShowPlayerUpdate.
            if (Host()) {
                CPtr<GNChangeCommandMessage> change(new GNChangeCommandMessage);
                change->selectionNumber = m_network.GetSelectionNumber();
                change->userId = static_cast<uint32_t>(m_network.GetLocalUserId());
                m_network.Send(change.Get());
            }
            return;
        case kChooseScenario:
            ChooseFile(false);
            return;
        case kChooseSavedGame:
            ChooseFile(true);
            return;
        case kBeginGame:
            if (GNMasterNetwork* host = Host()) {
                // The options are locked before anything is sent. The dialog does not close with
                // OK here but on the kGameStarting notice; if no document is current after the
                // call, the lobby closes as cancelled.
                host->SetLocked(true);
                host->SendDownloadOrDie();
                if (!ScenarioDocument::GetCurrent())
                    Close(false);
            }
            return;
        case kCopyAddress:
            if (auto* list = dynamic_cast<KSListBoxControl*>(GetControl(kAddressList)))
                if (const int selected = list->GetSelectedItem(); selected >= 0)
                    platform::SetClipboardText(list->GetItemText(selected));
            return;
        default:
            break;
        }
    }
    // Marking the close here keeps the disconnection or rejection that may follow a Cancel from
    // raising an alert or closing a second time.
    if (code == kKSNotify_ButtonTriggered && id == platform::IDCANCEL)
        m_closing = true;
    ScenarioSetupDialog::ReceiveNotification(code, sender);
}

void MultiplayerGameSetupDialog::Update(int code, void* argument)
{
    // The type behind argument depends on the code, so each case casts to its own notice type and
    // must match what the client sends. Null is tested before every use.
    switch (code) {
    case GNClient::kChatLine:
        if (argument)
            AppendToLog(*static_cast<const std::string*>(argument));
        return;
    case GNClient::kUserUpdated:
        if (const auto* notice = static_cast<const GNUserUpdateNotice*>(argument)) {
            if (notice->state == GNUser::kLoggedIn)
                ShowUserLoggedOn(notice->userId, notice->name);
            else if (notice->state == GNUser::kGone)
                ShowUserGone(notice->userId, notice->name);
        }
        RefreshReadiness();
        return;
    case GNClient::kConnectionEnded:
        // An end that the player brought about, by quitting or closing, is not reported as a
        // disconnection.
        if (!m_network.IsQuitting() && !m_closing) {
            ZRAlert alert(kDisconnectedText);
            Close(false);
        }
        return;
    case GNClient::kLogInRejected:
        if (!m_closing) {
            ZRAlert alert(argument ? *static_cast<const std::string*>(argument) : std::string());
            Close(false);
        }
        return;
    case GNClient::kScenarioDetails:
        if (const auto* notice = static_cast<const GNScenarioDetailsNotice*>(argument)) {
            if (notice->details && notice->options)
                SetDetailsAndOptions(*notice->details, *notice->options);
            // A joining player can never edit the options, and a saved game fixes them for the
            // host as well.
            SetLocked(m_network.IsRemoteClient() || notice->savedGame);
        }
        RefreshReadiness();
        return;
    case GNClient::kScenarioOptionsChanged:
        if (const auto* notice = static_cast<const GNScenarioOptionsNotice*>(argument))
            if (notice->options)
                SetOptions(*notice->options);
        return;
    case GNClient::kPlayerUpdated:
        if (argument)
            ShowPlayerUpdate(*static_cast<const GNUpdatePlayerMessage*>(argument));
        return;
    case GNClient::kGameStarting:
        // The flag goes up before the close, so a key that arrives meanwhile is swallowed by the
        // chat field.
        SetGameStarting(true);
        Close(true);
        return;
    default:
        ZRObserver::Update(code, argument);
    }
}

void MultiplayerGameSetupDialog::StopObserving()
{
    // Both AfterDestroyed and the destructor come here; the flag makes the second call do nothing
    // and covers a dialog that never attached.
    if (!m_observing)
        return;
    m_observing = false;
    m_network.Detach(this);
}

void MultiplayerGameSetupDialog::AfterDestroyed()
{
    // Nothing may reach the controls once the window is gone.
    StopObserving();
    RestoreMainWindow();
    ScenarioSetupDialog::AfterDestroyed();
}
