// The game view over the demo's map and the end-of-game dialog in a real X
// server through SDL; the dialog is closed by a click on "End Game" through
// XTest. The screenshots are test-output/xvfb-game-view.png and
// xvfb-end-game.png.
#include "../../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32EndGameDialog.h"
#include "app/views/Win32GameView.h"
#include "ksui/drawing/KSGraphics.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#ifdef HALBERD_XVFB
#include "platform/xvfb/XServer.h"

#include <SDL.h>
#include <X11/extensions/XTest.h>
#endif

using namespace platform;

#ifdef HALBERD_XVFB
namespace {

const int kWidth = 1024;
const int kHeight = 768;

void PumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        while (PumpOneMessage()) {
        }
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

} // namespace
#endif

TEST(ViewsXvfb, TheGameViewAndTheEndOfGameDialogShowInRealWindows)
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
        documenttest::ProgramFolder folder;
        auto document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
        document->InitialiseMapDrawing(false);
        auto* view = new Win32GameView();
        document->AddView(view);
        view->SetScaleStep(4);
        namespace st = styles;
        ASSERT_TRUE(CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, kWidth, kHeight}, nullptr, 0));
        Win32GameView::ResetReports();
        Win32GameView::ShowMapReport("D1, 06:00 - 78th Infantry Division HQ reports its orders carried out.", 1,
                                     ZRPoint<int32_t>(0, 0), nullptr, 0x80FF00, 3);
        InvalidateRect(*view, nullptr, true);
        PumpFor(400);
        const Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-game-view.png"));
        EXPECT_NE(screen.GetPixelWord(600, 300), bare.GetPixelWord(600, 300));
        EXPECT_EQ(screen.GetPixelWord(600, 300), GetWindowBuffer(*view)->GetPixelWord(600, 300));
        DestroyWindow(*view);
        delete view;
        Win32GameView::ResetReports();
    }
    {
        SideEndGameSummary first;
        first.sideName = "Allies";
        first.resultText = "Major Victory";
        first.victoryPercent = 12;
        SideEndGameSummary second;
        second.sideName = "Axis";
        second.resultText = "Defeat";
        Win32EndGameDialog dialog("Valmoro Crossing", "The bridge is held.", "Title", "Details", "", "", 0, 0, first,
                                  second, nullptr);
        static std::function<void()> step;
        bool clicked = false;
        bool shownAtClick = false;
        step = [&] {
            if (clicked || !dialog.IsStampShown() || !dialog.GetHost() || !dialog.GetHost()->IsCreated())
                return;
            PumpFor(200);
            EXPECT_TRUE(WritePngFile(xvfbtest::Screenshot(x, kWidth, kHeight), output + "/xvfb-end-game.png"));
            KSControl* end = dialog.GetControl(1);
            ASSERT_NE(end, nullptr);
            const Point at = end->GetPositionInScreen();
            const Rect r = end->GetControlRect();
            shownAtClick = true;
            clicked = true;
            XTestFakeMotionEvent(x, -1, at.x + r.Width() / 2, at.y + r.Height() / 2, CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
            XFlush(x);
        };
        SetModalIdleHook([] { step(); });
        EXPECT_TRUE(dialog.DoModal());
        SetModalIdleHook(nullptr);
        EXPECT_TRUE(shownAtClick);
    }
    KSGraphics::StoreGameResolution(0, 0);
    HideDesktopOnSdl();
    XCloseDisplay(x);
    SetDialogDisplay(DialogDisplay::Console);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
