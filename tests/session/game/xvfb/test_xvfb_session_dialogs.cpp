// The join dialog, the scenario chooser and the host's lobby in a real X server
// through SDL. The screenshots are test-output/xvfb-join-dialog.png,
// xvfb-scenario-chooser.png and xvfb-lobby.png.
#include "../../../app/documents/DocumentTestSupport.h"
#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSWindowHook.h"
#include "foundation/base/ZRPlatformServices.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "session/game/GNMultiPlayerNetwork.h"
#include "session/game/GNNewSelectionDialog.h"
#include "session/game/MultiplayerGameSetupDialog.h"
#include "session/net/Win32TCPIP.h"
#include "platform/net.h"
#include "session/game/MultiplayerConfigDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <X11/extensions/XTest.h>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

// The X server, the screen size given to the dialogs and the screenshots share this size, so a
// window's screen position is also its pixel position in a screenshot.
const int kWidth = 800;
const int kHeight = 600;

// Handles waiting messages, then naps 5 ms, until the time has passed. The queue is emptied before
// the clock is read, so even PumpFor(0) handles what is waiting. The unsigned subtraction stays
// right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
void PumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        while (PumpOneMessage()) {
        }
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

// The dialog's own image is on the screen where its window is, and the screen
// differs from the bare desktop there.
void ExpectOnScreen(const Image& screen, KSDialog& dialog, const Image& bare)
{
    // The window rectangle is in screen coordinates and the sample points are relative to the
    // window. With a window at 200,150, point 5,8 compares screen pixel 205,158 with image pixel
    // 5,8.
    Rect r = GetWindowRect(*dialog.GetHost());
    const Image& image = dialog.GetWindowHook()->GetWindowImage();
    ASSERT_GT(r.Width(), 20);
    for (Point p : {Point{5, 8}, Point{r.Width() / 2, 10}, Point{r.Width() / 2, r.Height() / 2}}) {
        EXPECT_EQ(screen.GetPixelWord(r.left + p.x, r.top + p.y), image.GetPixelWord(p.x, p.y));
    }
    // Without this the comparisons above could pass with no window shown, if the dialog's image
    // happened to have the desktop's colour there.
    EXPECT_NE(screen.GetPixelWord(r.left + 5, r.top + 8), bare.GetPixelWord(r.left + 5, r.top + 8));
}

} // namespace
#endif

TEST(SessionXvfb, TheJoinDialogAndTheChooserWithTheBundledScenarioShowInRealWindows)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // SDL reads both variables when its video starts, so they have to be set before the SDL calls
    // below. The 1 replaces a value that is already there.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    // This is the test's own connection to the X server, apart from SDL's, and the screenshots are
    // read through it.
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    KSGraphics::StoreGameResolution(kWidth, kHeight);
    ASSERT_TRUE(ShowDesktopOnSdl());
    PumpFor(200);
    // Taken once the desktop has had time to be drawn and before a dialog exists, as the reference
    // for ExpectOnScreen.
    const Image bare = xvfbtest::Screenshot(x, kWidth, kHeight);

    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "halberd-xvfb-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    Profile& profile = GetApplicationProfile();
    // The profile is shared by the whole process. Its path is kept for the end of the test and
    // switched before the name is written, so that the name goes to the temporary file.
    const std::string savedProfile = profile.GetPath();
    profile.SetPath(folder + "/profile.ini");
    profile.WriteString("Multiplayer", "PlayerName", "Anna");
    std::filesystem::create_directories("test-output");
    // Made absolute now, because the chooser's block below changes the current folder and a
    // relative path would then lead elsewhere.
    const std::string output = std::filesystem::absolute("test-output").string();
    {
        MultiplayerSlaveConfigDialog join(1944, "", nullptr);
        ASSERT_TRUE(join.Create(MultiplayerSlaveConfigDialog::kTemplateId, nullptr));
        ShowWindow(*join.GetHost(), ShowState::Shown);
        PumpFor(400);
        EXPECT_EQ(join.GetHost()->Text(), "Multiplayer Client Setup");
        EXPECT_EQ(join.GetFieldText(MultiplayerSlaveConfigDialog::kAddressField), "localhost");
        EXPECT_TRUE(join.IsOKEnabled());
        Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-join-dialog.png"));
        ExpectOnScreen(screen, join, bare);
        // The messages that closing leaves behind are handled while the dialog object still
        // exists.
        join.CloseCancel();
        PumpFor(100);
    }
    {
        // Declared before the chooser, so it is destroyed after it and covers the chooser's whole
        // life.
        CurrentDirectoryChanger program(HALBERD_PROGRAM_DIR);
        ASSERT_TRUE(program.Succeeded());
        GNNewSelectionDialog chooser(nullptr);
        ASSERT_TRUE(chooser.Create(GNNewSelectionDialog::kTemplateId, nullptr));
        ShowWindow(*chooser.GetHost(), ShowState::Shown);
        PumpFor(400);
        // An assertion, not an expectation, because the lines below use entry 0.
        ASSERT_EQ(chooser.GetEntries().size(), 1u);
        EXPECT_EQ(chooser.GetEntries()[0].title, "Valmoro Crossing");
        // One click selects the line and leaves the dialog open with OK enabled. The double click
        // further down also closes it, which IsCreated shows.
        chooser.ClickLine(0);
        EXPECT_TRUE(chooser.IsOKEnabled());
        PumpFor(200);
        Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-scenario-chooser.png"));
        ExpectOnScreen(screen, chooser, bare);
        chooser.DoubleClickLine(0);
        PumpFor(100);
        EXPECT_FALSE(chooser.GetHost()->IsCreated());
    }
    // The shared profile is pointed back before its temporary folder is deleted. The error code
    // keeps a failed removal from throwing.
    profile.SetPath(savedProfile);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    KSGraphics::StoreGameResolution(0, 0);
    HideDesktopOnSdl();
    XCloseDisplay(x);
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    // Video is shut down so that a later test, which starts its own X server, can have SDL open
    // that display instead.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}

// Host and joiner run in one process over a real loopback TCP connection, and the messages of both
// are handled by the PumpFor calls here.
TEST(SessionXvfb, TheHostsLobbyShowsTheJoinerTheSidesAndThatTheGameIsReady)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    KSGraphics::StoreGameResolution(kWidth, kHeight);
    ASSERT_TRUE(ShowDesktopOnSdl());
    PumpFor(200);
    const Image bare = xvfbtest::Screenshot(x, kWidth, kHeight);
    std::filesystem::create_directories("test-output");
    const std::string output = std::filesystem::absolute("test-output").string();
    {
        // The objects of this block are destroyed in reverse order: the joiner first, the lobby
        // before the host it was given, and the program folder last, after the current folder has
        // been changed back.
        documenttest::ProgramFolder folder;
        // The joiner finds the demo below the current folder.
        CurrentDirectoryChanger joinerFolder(folder.path);
        ASSERT_TRUE(joinerFolder.Succeeded());
        // A free port is looked up instead of a fixed one, and the same number goes to the host,
        // its listener and the joiner.
        const int port = net::FindFreePort("127.0.0.1");
        GNMasterNetwork host(port);
        host.SetPlayerName("Anna");
        auto listener = std::make_unique<Win32TCPIPListener>();
        listener->SetPort(port);
        listener->SetBindAddress("127.0.0.1");
        host.Open(std::move(listener));
        MultiplayerGameSetupDialog lobby(host, nullptr);
        ASSERT_TRUE(lobby.Create(MultiplayerGameSetupDialog::kTemplateId, nullptr));
        host.OpenChosenFile(folder.Demo(), false);
        ShowWindow(*lobby.GetHost(), ShowState::Shown);
        GNSlaveNetwork joiner(port, "127.0.0.1");
        joiner.SetPlayerName("Bruno");
        auto connection = std::make_unique<Win32TCPIPClientConnection>();
        connection->SetAddress("127.0.0.1", port);
        joiner.Connect(std::move(connection));
        auto text = [&lobby](std::uint32_t id) { return lobby.GetControl(id)->GetControlText(); };
        // Waits at most 20 seconds in slices of 50 ms and goes on as soon as the lobby reports
        // ready. Running out of time fails nothing here; the readiness check further down reports
        // it.
        const std::uint32_t start = SDL_GetTicks();
        while (text(MultiplayerGameSetupDialog::kReadiness) != MultiplayerGameSetupDialog::kReadyText &&
               SDL_GetTicks() - start < 20000)
            PumpFor(50);
        joiner.SendChat(ChatEditControl::kAllUsers, "Good luck!");
        // control characters and a turn of direction show as nothing
        joiner.SendChat(ChatEditControl::kAllUsers, "Ready\x1b[2J\x07\x08\xe2\x80\xae" "to go");
        PumpFor(400);
        EXPECT_EQ(lobby.GetHost()->Text(), "Network Game Setup");
        EXPECT_EQ(text(MultiplayerGameSetupDialog::kReadiness), MultiplayerGameSetupDialog::kReadyText);
        EXPECT_EQ(text(MultiplayerGameSetupDialog::kLocalName), "Anna");
        EXPECT_EQ(text(MultiplayerGameSetupDialog::kOpponentName), "Bruno");
        std::vector<std::string> sides;
        lobby.GetSideList(sides);
        // Guards the two indexes below: the host is expected on the first side and the joiner on
        // the second.
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(text(MultiplayerGameSetupDialog::kLocalSide), sides[0]);
        EXPECT_EQ(text(MultiplayerGameSetupDialog::kOpponentSide), sides[1]);
        EXPECT_NE(text(MultiplayerGameSetupDialog::kLog).find("Bruno : Good luck!"), std::string::npos);
        // Only the unprintable parts go. The escape character is dropped but the "[2J" after it is
        // plain text and stays, so "Ready", "[2J" and "to go" end up side by side.
        EXPECT_NE(text(MultiplayerGameSetupDialog::kLog).find("Bruno : Ready[2Jto go\r\n"), std::string::npos);
        EXPECT_TRUE(lobby.GetControl(MultiplayerGameSetupDialog::kBeginGame)->IsEnabled());
        Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-lobby.png"));
        ExpectOnScreen(screen, lobby, bare);
        // The lobby closes while both networks still run, then the joiner stops before the host.
        // The last pump handles what stopping leaves in the queue while the objects still exist.
        lobby.CloseCancel();
        PumpFor(100);
        joiner.Stop();
        host.Stop();
        PumpFor(100);
    }
    KSGraphics::StoreGameResolution(0, 0);
    HideDesktopOnSdl();
    // Closed while the X server still runs, since the server object lives until the end of the
    // test.
    XCloseDisplay(x);
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
