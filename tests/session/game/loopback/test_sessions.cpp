// The two sessions' own steps: a joiner whose host is not listening is told so
// and asked again; the host's choice of file keeps the previous document and
// choice when the new file cannot be opened; the host disconnects a user by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbySupport.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "session/game/MultiplayerConfigDialogs.h"
#include "support/RecordingAlerts.h"

namespace lobbytest {
namespace {

// GoogleTest builds a new fixture for each test, so the recorded alerts and the program folder
// start afresh every time.
class Sessions : public sessiontest::SessionDesk {
protected:
    void SetUp() override
    {
        SessionDesk::SetUp();
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        wake = std::make_unique<NetWakeWindow>();
    }
    void TearDown() override
    {
        // The observer set by a test may hold references to that test's locals, which are gone by
        // now, so it is cleared before any more messages are pumped.
        SetSessionDialogObserver(nullptr);
        // Messages still queued are pumped while the wake window exists; it is destroyed only
        // afterwards, and before the base class tears down.
        PumpFor(20);
        wake.reset();
        SessionDesk::TearDown();
    }

    documenttest::ProgramFolder programFolder;
    std::unique_ptr<NetWakeWindow> wake;
    testsupport::RecordingAlerts alerts{ZRAlertKind::Alert};
};

TEST_F(Sessions, AJoinerWhoseHostIsNotListeningIsToldAndAskedAgainUntilItCancels)
{
    // The port is free and nothing here opens a listener on it, so the joiner's attempt to connect
    // must fail.
    const int port = platform::net::FindFreePort(kLoopback);
    int dialogs = 0;
    SetSessionDialogObserver([&](KSDialog& dialog) {
        ++dialogs;
        const bool first = dialogs == 1;
        // The answer is stored and triggered by a posted message, so it runs from the message loop
        // and not inside the observer's own call. The flag is copied because the counter may have
        // moved on by then.
        helper.action = [&dialog, first] {
            if (first) {
                Type(dialog, PlayerConfigDialog::kNameField, "Anna");
                dialog.CloseOK();
            } else {
                dialog.CloseCancel();
            }
        };
        platform::PostMessage(helper.Handle(), platform::msg::User);
    });
    GNSlaveNetwork joiner(port, kLoopback);
    // Start goes through both dialogs before it returns: the first is accepted as "Anna" and the
    // connection fails with one alert, the second is cancelled, which gives false and no further
    // alert.
    EXPECT_FALSE(joiner.Start());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{GNSlaveNetwork::kUnableToConnectText});
    EXPECT_FALSE(joiner.IsConnected());
    // The name accepted in the first dialog outlives the cancelled second one.
    EXPECT_EQ(joiner.GetPlayerName(), "Anna");
    EXPECT_EQ(joiner.IsMultiplayer(), 1);
    EXPECT_TRUE(joiner.IsRemoteClient());
}

TEST_F(Sessions, TheHostKeepsItsChoiceWhenANewFileCannotBeOpenedAndDisconnectsUsersById)
{
    const int port = platform::net::FindFreePort(kLoopback);
    GNMasterNetwork host(port);
    host.SetPlayerName("Host");
    auto listener = std::make_unique<Win32TCPIPListener>();
    listener->SetPort(port);
    listener->SetBindAddress(kLoopback);
    host.Open(std::move(listener));
    // The host is also a client of its own server and takes user id 0, which arrives only while
    // messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return host.GNClient::GetLocalUserId() == 0; }));
    EXPECT_FALSE(host.IsRemoteClient());
    EXPECT_FALSE(host.IsSavedGame());

    host.OpenChosenFile(programFolder.Demo(), false);
    GameDocument* chosen = host.GetGameDocument();
    ASSERT_NE(chosen, nullptr);
    // The document pointer and selection number are kept to compare after the failed choice below.
    const uint32_t selection = host.GNServer::GetSetupManager()->GetSelectionNumber();
    EXPECT_EQ(host.GetChosenFile(), programFolder.Demo());
    EXPECT_EQ(host.GetHostChosenPath(), programFolder.Demo());

    host.OpenChosenFile(folder + "/missing.hbs", false);
    // Exactly one alert also shows that opening the demo raised none.
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(host.GetGameDocument(), chosen);
    EXPECT_EQ(host.GNServer::GetSetupManager()->GetSelectionNumber(), selection);
    EXPECT_EQ(host.GetChosenFile(), programFolder.Demo());

    // a joiner, then disconnected by its id; an unknown id is an error
    TestEnd end;
    auto connection = std::make_unique<Win32TCPIPClientConnection>();
    connection->SetAddress(kLoopback, port);
    end.Connect(std::move(connection));
    end.Hello("Joiner");
    // The count of two includes the host's own client, so the joiner gets id 1.
    ASSERT_TRUE(PumpUntil([&] { return host.GetUserList().GetCount() == 2; }));
    std::vector<int32_t> ids;
    host.GetUserIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1}));
    host.DisconnectUser(1);
    ASSERT_TRUE(PumpUntil([&] { return end.closed; }));
    // Only ids 0 and 1 were listed above, so 7 matches no user.
    EXPECT_THROW(host.DisconnectUser(7), GNServer::NoSuchUserException);

    // once the listener is gone nobody else can connect
    host.RemoveListeners();
    TestEnd late;
    auto refused = std::make_unique<Win32TCPIPClientConnection>();
    refused->SetAddress(kLoopback, port);
    EXPECT_ANY_THROW(late.Connect(std::move(refused)));
    host.Stop();
}

} // namespace
} // namespace lobbytest
