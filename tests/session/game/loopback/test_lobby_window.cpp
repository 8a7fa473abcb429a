// The lobby window on both machines over real sockets on 127.0.0.1: the host's
// session runs its whole start (host dialog, listener, lobby) while a joining
// session in the same process connects, chats, takes a side and is started;
// the joiner's lobby as it shows a remote player's view and closes when the
// host drops it or turns it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "LobbySupport.h"
#include "support/RecordingAlerts.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "platform/clipboard.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "session/game/GNNewSelectionDialog.h"
#include "session/game/MultiplayerGameSetupDialog.h"
#include "session/game/PlayerConfigDialog.h"

namespace lobbytest {
namespace {

using Lobby = MultiplayerGameSetupDialog;

class LobbyWindow : public LoopbackDesk {
protected:
    void TearDown() override
    {
        SetSessionDialogObserver(nullptr);
        SetGameStarting(false);
        PumpFor(20);
        LoopbackDesk::TearDown();
    }

    // Answers each session dialog as it opens: the lobby runs the script, a
    // name dialog gets the name, the scenario chooser takes its first line and
    // the password dialogs are left without a password.
    void Answer(const std::string& name, std::function<void(Lobby&)> script)
    {
        // One action for all: a dialog opened by the script must not replace
        // the function that is running it.
        helper.action = [this, name, script] {
            if (opened.empty())
                return;
            KSDialog* d = opened.front();
            opened.pop_front();
            if (auto* lobby = dynamic_cast<Lobby*>(d)) {
                script(*lobby);
            } else if (auto* chooser = dynamic_cast<GNNewSelectionDialog*>(d)) {
                chooser->ClickLine(0);
                chooser->CloseOK();
            } else if (dynamic_cast<PlayerConfigDialog*>(d)) {
                Type(*d, PlayerConfigDialog::kNameField, name);
                d->CloseOK();
            } else {
                d->CloseCancel();
            }
        };
        SetSessionDialogObserver([this](KSDialog& dialog) {
            opened.push_back(&dialog);
            platform::PostMessage(helper.Handle(), platform::msg::User);
        });
    }

    static void Click(Lobby& lobby, std::uint32_t id)
    {
        lobby.ReceiveNotification(kKSNotify_ButtonTriggered, lobby.GetControl(id));
    }
    static std::string Text(Lobby& lobby, std::uint32_t id)
    {
        KSControl* control = lobby.GetControl(id);
        return control ? control->GetControlText() : std::string("(none)");
    }
    static bool Visible(Lobby& lobby, std::uint32_t id) { return lobby.GetControl(id)->IsVisible(); }
    static bool Enabled(Lobby& lobby, std::uint32_t id) { return lobby.GetControl(id)->IsEnabled(); }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // A joining session of this process, connected without its dialogs or lobby.
    void Join(GNSlaveNetwork& joiner, const std::string& name)
    {
        joiner.SetPlayerName(name);
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress(kLoopback, port);
        joiner.Connect(std::move(connection));
    }

    testsupport::RecordingAlerts alerts{ZRAlertKind::Alert};
    std::deque<KSDialog*> opened;
};

TEST_F(LobbyWindow, TheHostSeesTheJoinerChatsSwapsSidesAndBeginsTheGame)
{
    GNMasterNetwork host(port);
    GNSlaveNetwork joiner(port, kLoopback);
    ClientLog joinerLog;
    joiner.Attach(&joinerLog);
    bool scripted = false;
    Answer("Human", [&](Lobby& lobby) {
        scripted = true;
        // alone: the host's own name without a log-on line, the addresses, no start
        EXPECT_TRUE(PumpUntil([&] { return Text(lobby, Lobby::kLocalName) == "Human"; }));
        EXPECT_FALSE(Contains(Text(lobby, Lobby::kLog), "has just logged on"));
        EXPECT_FALSE(Visible(lobby, Lobby::kOpponentName));
        EXPECT_FALSE(Visible(lobby, Lobby::kOpponentSide));
        EXPECT_TRUE(Visible(lobby, Lobby::kAddressList));
        EXPECT_TRUE(Visible(lobby, Lobby::kPublicAddressNote));
        const std::vector<std::string> addresses = Lobby::ReachableAddresses();
        auto* list = dynamic_cast<KSListBoxControl*>(lobby.GetControl(Lobby::kAddressList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(addresses.size()));
        EXPECT_EQ(Enabled(lobby, Lobby::kCopyAddress), !addresses.empty());
        if (!addresses.empty()) {
            EXPECT_EQ(list->GetSelectedItem(), list->GetItemCount() - 1);
            EXPECT_EQ(Text(lobby, Lobby::kAddressHeading),
                      addresses.size() == 1 ? Lobby::kOneAddressText : Lobby::kAddressesText);
            Click(lobby, Lobby::kCopyAddress);
            std::string copied;
            EXPECT_TRUE(platform::GetClipboardText(copied));
            EXPECT_EQ(copied, addresses.back());
        }
        EXPECT_FALSE(Enabled(lobby, Lobby::kBeginGame));
        EXPECT_FALSE(Contains(Text(lobby, Lobby::kReadiness), Lobby::kReadyText));

        // the joiner arrives: announced, shown, and the addresses go
        Join(joiner, "Anna");
        ASSERT_TRUE(PumpUntil([&] { return lobby.GetOpponentUserId() == 1; }));
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Anna has just logged on\r\n"));
        EXPECT_EQ(Text(lobby, Lobby::kOpponentName), "Anna");
        EXPECT_TRUE(Visible(lobby, Lobby::kOpponentSide));
        EXPECT_FALSE(Visible(lobby, Lobby::kAddressList));
        EXPECT_FALSE(Visible(lobby, Lobby::kPublicAddressNote));
        // a third user's log-on is told but keeps the opponent
        lobby.ShowUserLoggedOn(5, "Carl");
        EXPECT_EQ(lobby.GetOpponentUserId(), 1);
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Carl has just logged on"));
        EXPECT_EQ(Text(lobby, Lobby::kOpponentName), "Anna");

        // the host chooses the demo through the chooser: both get sides and the host is ready
        Click(lobby, Lobby::kChooseScenario);
        ASSERT_TRUE(PumpUntil([&] { return Contains(Text(lobby, Lobby::kReadiness), Lobby::kReadyText); }));
        EXPECT_EQ(Text(lobby, Lobby::kReadiness), Lobby::kReadyText);
        EXPECT_TRUE(Enabled(lobby, Lobby::kBeginGame));
        EXPECT_TRUE(Contains(host.GetChosenFile(), "Valmoro.hbs"));
        EXPECT_FALSE(lobby.IsLocked());
        std::vector<std::string> sides;
        lobby.GetSideList(sides);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(Text(lobby, Lobby::kLocalSide), sides[0]);
        EXPECT_EQ(Text(lobby, Lobby::kOpponentSide), sides[1]);
        EXPECT_EQ(lobby.GetOwnPlayer().commandId, lobby.GetSideCommandId(0));
        // the chooser opens again once a file was chosen: a new choice, agreed again
        const uint32_t selection = host.GetSelectionNumber();
        Click(lobby, Lobby::kChooseScenario);
        EXPECT_FALSE(GameFileChosenFlag());
        ASSERT_TRUE(PumpUntil([&] {
            return host.GetSelectionNumber() != selection && Text(lobby, Lobby::kReadiness) == Lobby::kReadyText;
        }));

        // a side button moves the host to the next side, the joiner taking the host's
        Click(lobby, Lobby::kLocalSide);
        ASSERT_TRUE(PumpUntil([&] { return Text(lobby, Lobby::kLocalSide) == sides[1]; }));
        EXPECT_TRUE(PumpUntil([&] { return Text(lobby, Lobby::kOpponentSide) == sides[0]; }));
        EXPECT_EQ(lobby.GetOwnPlayer().commandId, lobby.GetSideCommandId(1));

        // chat both ways, each line in the host's log with its sender's name
        joiner.SendChat(ChatEditControl::kAllUsers, "hello");
        EXPECT_TRUE(PumpUntil([&] { return Contains(Text(lobby, Lobby::kLog), "Anna : hello\r\n"); }));
        auto* chat = dynamic_cast<ChatEditControl*>(lobby.GetControl(Lobby::kChat));
        ASSERT_NE(chat, nullptr);
        chat->StartEditing();
        for (int key : {int('h'), int('i'), 13})
            chat->OnKey(key);
        EXPECT_EQ(chat->GetControlText(), "");
        EXPECT_TRUE(chat->IsEditing());
        EXPECT_TRUE(PumpUntil([&] {
            return std::count(joinerLog.lines.begin(), joinerLog.lines.end(), std::string("Human : hi")) == 1;
        }));
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Human : hi\r\n"));
        // Enter while not editing, or any key once the game starts, does nothing
        chat->StopEditing();
        chat->OnKey(13);
        SetGameStarting(true);
        chat->StartEditing();
        for (int key : {int('x'), 13})
            chat->OnKey(key);
        EXPECT_EQ(chat->GetControlText(), "");
        SetGameStarting(false);
        PumpFor(100);
        EXPECT_EQ(joinerLog.lines.size(), 2u);

        // the host's option reaches the joiner
        auto* worse = lobby.GetControl(ScenarioSetupDialog::kWorseWeather);
        ASSERT_NE(worse, nullptr);
        lobby.ReceiveNotification(kKSNotify_RadioButtonClicked, worse);
        EXPECT_TRUE(PumpUntil([&] { return joiner.GNClient::GetGameSettings().options.weather == 1; }));

        // the log keeps its latest lines only
        for (int i = 0; i < 250; ++i) {
            std::string line = "line " + std::to_string(i);
            lobby.Update(GNClient::kChatLine, &line);
        }
        const std::string log = Text(lobby, Lobby::kLog);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(Lobby::kMaxLogLines));
        EXPECT_EQ(log.rfind("line 50\r\n", 0), 0u);
        EXPECT_EQ(log.substr(log.size() - 10), "line 249\r\n");

        Click(lobby, Lobby::kBeginGame);
    });
    ASSERT_TRUE(host.Start());
    EXPECT_TRUE(scripted);
    EXPECT_TRUE(IsGameStarting());
    EXPECT_TRUE(host.HasGameDocument());
    EXPECT_TRUE(PumpUntil([&] { return joiner.HasGameDocument(); }));
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
    // the listener is gone with the lobby
    EXPECT_EQ(host.GetListenerCount(), 0u);
    TestEnd late;
    auto refused = std::make_unique<Win32TCPIPClientConnection>();
    refused->SetAddress(kLoopback, port);
    EXPECT_ANY_THROW(late.Connect(std::move(refused)));
    joiner.Detach(&joinerLog);
    joiner.Stop();
    host.Stop();
}

// The host, opened without its lobby, with the demo chosen.
class JoinerLobby : public LobbyWindow {
protected:
    void SetUp() override
    {
        LobbyWindow::SetUp();
        host = std::make_unique<GNMasterNetwork>(port);
        host->SetPlayerName("Human");
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetPort(port);
        listener->SetBindAddress(kLoopback);
        host->Open(std::move(listener));
        ASSERT_TRUE(PumpUntil([&] { return host->GNClient::GetLocalUserId() == 0; }));
        host->OpenChosenFile(programFolder.Demo(), false);
    }
    void TearDown() override
    {
        if (host)
            host->Stop();
        host.reset();
        LobbyWindow::TearDown();
    }
    std::unique_ptr<GNMasterNetwork> host;
};

TEST_F(JoinerLobby, ShowsTheHostsChoiceLockedAndClosesWhenTheHostDropsIt)
{
    GNSlaveNetwork joiner(port, kLoopback);
    bool scripted = false;
    Answer("Anna", [&](Lobby& lobby) {
        scripted = true;
        ASSERT_TRUE(PumpUntil([&] { return lobby.HasDetails() && lobby.GetOpponentUserId() == 0; }));
        // the joiner's own name differs from the default and is announced, so is the host
        EXPECT_EQ(Text(lobby, Lobby::kLocalName), "Anna");
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Anna has just logged on\r\n"));
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Human has just logged on\r\n"));
        EXPECT_EQ(Text(lobby, Lobby::kOpponentName), "Human");
        EXPECT_TRUE(lobby.IsLocked());
        EXPECT_FALSE(Enabled(lobby, ScenarioSetupDialog::kDelaySlider));
        EXPECT_FALSE(Visible(lobby, Lobby::kChooseScenario));
        EXPECT_FALSE(Visible(lobby, Lobby::kChooseSavedGame));
        EXPECT_FALSE(Enabled(lobby, Lobby::kLocalSide));
        EXPECT_FALSE(Enabled(lobby, Lobby::kOpponentSide));
        EXPECT_FALSE(Visible(lobby, Lobby::kAddressList));
        EXPECT_FALSE(Enabled(lobby, Lobby::kBeginGame));
        EXPECT_EQ(Text(lobby, Lobby::kReadiness), "");
        std::vector<std::string> sides;
        lobby.GetSideList(sides);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_TRUE(PumpUntil([&] { return Text(lobby, Lobby::kLocalSide) == sides[1]; }));
        EXPECT_EQ(Text(lobby, Lobby::kOpponentSide), sides[0]);
        // the host's option changes show; the host's side button is the host's alone
        GNScenarioOptions options = lobby.GetOptions();
        options.weather = 2;
        host->SetScenarioOptions(options);
        EXPECT_TRUE(PumpUntil([&] { return lobby.GetOptions().weather == 2; }));
        Click(lobby, Lobby::kLocalSide);
        PumpFor(100);
        EXPECT_EQ(Text(lobby, Lobby::kLocalSide), sides[1]);
        // a user gone is told
        lobby.ShowUserGone(9, "Carl");
        EXPECT_TRUE(Contains(Text(lobby, Lobby::kLog), "Carl has disconnected\r\n"));
        EXPECT_EQ(lobby.GetOpponentUserId(), 0);
        host->DisconnectUser(1);
    });
    EXPECT_FALSE(joiner.Start());
    EXPECT_TRUE(scripted);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{Lobby::kDisconnectedText});
}

TEST_F(JoinerLobby, ClosesWithTheReasonWhenTheGameIsFull)
{
    GNSlaveNetwork first(port, kLoopback);
    Join(first, "Anna");
    ASSERT_TRUE(PumpUntil([&] { return host->GetUserList().GetCount() == 2; }));
    GNSlaveNetwork third(port, kLoopback);
    bool scripted = false;
    Answer("Carl", [&](Lobby&) { scripted = true; });
    EXPECT_FALSE(third.Start());
    EXPECT_TRUE(scripted);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_FALSE(alerts.texts[0].empty());
    first.Stop();
    third.Stop();
}

} // namespace
} // namespace lobbytest
