// The game view over the demo's map and the end-of-game dialog in a real X
// server through SDL; the dialog is closed by a click on "End Game" through
// XTest. The screenshots are test-output/xvfb-game-view.png and
// xvfb-end-game.png. Beside a game view, a strategic map control as the side
// bar's will be: a click and a drag on it through XTest move the view, shown
// in test-output/xvfb-strat-map-click.png and xvfb-strat-map-drag.png. The
// demo's battle map with orders given shows in a real window as headless,
// test-output/xvfb-battle-map.png, and a click on a way-point through XTest
// selects it (xvfb-battle-map-clicked.png).
#include "../../documents/DocumentTestSupport.h"
#include "../BattleMapScene.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32EndGameDialog.h"
#include "app/views/Win32GameView.h"
#include "display/tools/MapTools.h"
#include "display/map/Win32StratMapBase.h"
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

// Three tests each start an X server of this size, point SDL at it, and put the desktop and the
// windows under test on it. Pointer input goes in through XTest on a separate X connection, and
// screenshots taken over that connection are compared with window buffers or expected colours.
// Windows handle and paint nothing until this thread pumps messages, so PumpFor stands between an
// input and its check. Windows and documents live in inner blocks, so that they are gone before
// the connection and SDL's video are closed. Without HALBERD_XVFB the helpers are left out and the
// tests skip.
const int kWidth = 1024;
const int kHeight = 768;

// Drains the message queue, rests 5 ms and repeats until ms have passed, so input still on its way
// through the X server gets handled too. The body runs at least once, even for 0, and the unsigned
// difference stays right when the tick count wraps.
void PumpFor(std::uint32_t ms)
{
    std::uint32_t start = SDL_GetTicks();
    do {
        while (PumpOneMessage()) {
        }
        SleepReal(5);
    } while (SDL_GetTicks() - start < ms);
}

// The strategic map in a window of its own: it paints the map into its client
// area, passes the left button's presses and drags, and redraws by invalidating.
class StratMapWindow : public platform::Window, public Win32StratMapBase {
public:
    StratMapWindow() : platform::Window("XvfbStratMap") {}
    void Redraw() override
    {
        // A redraw asked for before the window is created, or after it is destroyed, does nothing.
        if (IsCreated())
            InvalidateRect(*this, nullptr, false);
    }
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        switch (message) {
        case msg::Paint: {
            PaintStruct paint;
            DeviceContext dc = BeginPaint(*this, paint);
            Draw(dc, GetClientRect(*this));
            EndPaint(*this, paint);
            return 0;
        }
        case msg::LButtonDown: {
            const Point p = MousePoint(lParam);
            // The map decides whether the press counts. If it refuses, pressed stays false and
            // later moves are ignored.
            pressed = OnButtonDown(p.x, p.y);
            // The window is small, so without the capture a drag that left it would stop getting
            // moves.
            if (pressed)
                SetCapture(*this);
            return 0;
        }
        case msg::MouseMove:
            if (pressed) {
                const Point p = MousePoint(lParam);
                OnDrag(p.x, p.y);
            }
            return 0;
        case msg::LButtonUp:
            if (pressed)
                ReleaseCapture();
            pressed = false;
            return 0;
        default:
            return platform::Window::WindowProc(message, wParam, lParam);
        }
    }
    // True from an accepted press to the release, which is also the time the mouse capture is
    // held.
    bool pressed = false;
};

} // namespace
#endif

// Checks the way from pointer to map to view: a click must centre the view, and a drag must carry
// the outline along by the same number of pixels.
TEST(ViewsXvfb, AClickAndADragOnTheStrategicMapMoveTheGameView)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    // An empty display name marks a server that failed to start.
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // Both variables must be set before SDL's video starts, as SDL reads them then. The last
    // argument replaces a DISPLAY already set, so the windows don't open on the user's own
    // desktop.
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    // This connection is apart from SDL's own. Its XTest requests may wait in a buffer, hence the
    // XFlush before pumping.
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(ShowDesktopOnSdl());
    PumpFor(200);
    std::filesystem::create_directories("test-output");
    const std::string output = std::filesystem::absolute("test-output").string();
    {
        documenttest::ProgramFolder folder;
        namespace fs = std::filesystem;
        // The parent folder has to exist first, since fs::copy doesn't create missing parents.
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(documenttest::BundledFolder() + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default",
                 fs::copy_options::recursive);
        auto document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
        document->InitialiseMapDrawing(false);
        auto* view = new Win32GameView();
        document->AddView(view);
        namespace st = styles;
        ASSERT_TRUE(CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 880, kHeight}, nullptr, 0));
        // With edge scrolling on, a pointer near an edge could move the view by itself and upset
        // the positions compared below.
        view->SetEdgeScrolling(false);
        view->SetZoomAndScroll(2, 200, 300);
        StratMapWindow strat;
        strat.Attach();
        // 126 by 127 pixels, starting 10 to the right of the view, which ends at 880, so neither
        // window covers the other in a screenshot.
        const Rect place{890, 10, 890 + 126, 10 + 127};
        ASSERT_TRUE(CreateWindowEx(strat, 0, "", st::WS_POPUP | st::WS_VISIBLE, place, nullptr, 0));
        PumpFor(400);
        const int zoom = view->GetZoom();
        auto centre = [&] { return view->WindowToMap({440, kHeight / 2}); };
        auto near = [&](const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b) {
            // Allows 1 << zoom map units on either axis: at zoom 2 that is 4 units.
            return std::abs(a.GetX() - b.GetX()) <= (1 << zoom) && std::abs(a.GetY() - b.GetY()) <= (1 << zoom);
        };
        // The outline's corners and the view's middle as the screen shows them.
        auto check = [&](const char* name) {
            InvalidateRect(*view, nullptr, false);
            PumpFor(400);
            const Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
            EXPECT_TRUE(WritePngFile(screen, output + "/" + name));
            // The outline is in the map window's own coordinates, so the window's corner is added
            // to find it on the screen.
            const Rect outline = strat.GetViewOutline(*view);
            EXPECT_EQ(screen.GetColor(place.left + outline.left, place.top + outline.top),
                      Win32StratMapBase::kOutlineColour) << name;
            // Right and bottom are exclusive, so the outline's last pixel lies one before them.
            // The frame lies one pixel outside, at left - 1 and top - 1.
            EXPECT_EQ(screen.GetColor(place.left + outline.right - 1, place.top + outline.bottom - 1),
                      Win32StratMapBase::kOutlineColour) << name;
            EXPECT_EQ(screen.GetColor(place.left + outline.left - 1, place.top + outline.top - 1),
                      Win32StratMapBase::kOutlineFrameColour) << name;
            // The view's corner is the screen's corner, so the same coordinates serve for the
            // screen and for the view's buffer.
            EXPECT_EQ(screen.GetPixelWord(440, kHeight / 2), GetWindowBuffer(*view)->GetPixelWord(440, kHeight / 2))
                << name;
            return outline;
        };
        const Rect before = check("xvfb-strat-map-before.png");

        // A click in the middle of the map, outside the outline, centres the view there.
        const Rect rect = strat.GetMapRect();
        const Point click{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // A press inside the outline would grab it, as the drag below does, and wouldn't test the
        // centring.
        ASSERT_FALSE(before.Contains(click));
        // XTest takes screen coordinates, and -1 means the screen the pointer is on.
        XTestFakeMotionEvent(x, -1, place.left + click.x, place.top + click.y, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        PumpFor(300);
        EXPECT_TRUE(near(centre(), strat.AreaToMap(ZRPoint<int32_t>(click.x, click.y))));
        const Rect clicked = check("xvfb-strat-map-click.png");
        // Halving may drop half a pixel: edges at 40 and 61 give 50, not 50.5.
        EXPECT_LE(std::abs((clicked.left + clicked.right) / 2 - click.x), 1);

        // The outline grabbed at its middle and dragged 10 pixels right and 5 down follows the pointer.
        const Point grab{(clicked.left + clicked.right) / 2, (clicked.top + clicked.bottom) / 2};
        XTestFakeMotionEvent(x, -1, place.left + grab.x, place.top + grab.y, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XFlush(x);
        // The press is handled on its own before the pointer moves, so that the drag has begun
        // when the first move arrives.
        PumpFor(100);
        XTestFakeMotionEvent(x, -1, place.left + grab.x + 5, place.top + grab.y + 2, CurrentTime);
        XFlush(x);
        PumpFor(100);
        // Both moves are measured from the grab point. The outline must end 10 and 5 pixels away,
        // not 15 and 7, which adding up the two offsets would give.
        XTestFakeMotionEvent(x, -1, place.left + grab.x + 10, place.top + grab.y + 5, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XFlush(x);
        PumpFor(300);
        const Rect dragged = check("xvfb-strat-map-drag.png");
        // One pixel of slack covers the rounding between map pixels and map units.
        EXPECT_LE(std::abs(dragged.left - (clicked.left + 10)), 1);
        EXPECT_LE(std::abs(dragged.top - (clicked.top + 5)), 1);
        DestroyWindow(strat);
        DestroyWindow(*view);
        // The view was made with new and is deleted here, while its document still exists.
        delete view;
    }
    HideDesktopOnSdl();
    XCloseDisplay(x);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}

// Shows the view and then the dialog. The dialog blocks in DoModal, so its click has to come from
// a hook that runs while it waits.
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
    // The dialog needs a real window here. The choice outlasts the test, so the end puts it back
    // to Console, and the stored resolution back to 0 by 0.
    ASSERT_EQ(ChooseDialogDisplay(), DialogDisplay::Sdl) << SDL_GetError();
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    KSGraphics::StoreGameResolution(kWidth, kHeight);
    ASSERT_TRUE(ShowDesktopOnSdl());
    PumpFor(200);
    // The desktop before any window, to compare with once the view is up.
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
        // Reports are static, so they are cleared before the view is shown and again after it.
        Win32GameView::ResetReports();
        Win32GameView::ShowMapReport("D1, 06:00 - 78th Infantry Division HQ reports its orders carried out.", 1,
                                     ZRPoint<int32_t>(0, 0), nullptr, 0x80FF00, 3);
        InvalidateRect(*view, nullptr, true);
        PumpFor(400);
        const Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
        EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-game-view.png"));
        // The pixel must differ from the bare desktop, so something was drawn, and must equal the
        // view's buffer, so it was the view's own picture.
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
        // The hook's lambda captures nothing and reaches step because it is static. The function
        // stored in it refers to locals of this block, so the hook is cleared before they go.
        static std::function<void()> step;
        bool clicked = false;
        bool shownAtClick = false;
        step = [&] {
            // The hook may run many times. Nothing happens until the stamp is shown and the host
            // window exists, and after the click it does nothing more.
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
            // The control's screen position is its corner, and half its width and height lead to
            // its middle.
            XTestFakeMotionEvent(x, -1, at.x + r.Width() / 2, at.y + r.Height() / 2, CurrentTime);
            XTestFakeButtonEvent(x, 1, True, CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
            // This only sends the click. The dialog's own loop handles it after step returns, and
            // DoModal then ends.
            XFlush(x);
        };
        SetModalIdleHook([] { step(); });
        EXPECT_TRUE(dialog.DoModal());
        SetModalIdleHook(nullptr);
        // Tells a dialog closed after the click from one that ended by itself before it.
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

// Runs the scene's pixel checks on a screenshot of a real window, then selects a way-point with
// the pointer.
TEST(ViewsXvfb, TheBattleMapWithOrdersShowsInARealWindowAsHeadless)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    xvfbtest::XServer server(kWidth, kHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseSdlEvents());
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    SetScreenSize({kWidth, kHeight});
    KSGraphics::StoreGameResolution(kWidth, kHeight);
    ASSERT_TRUE(ShowDesktopOnSdl());
    PumpFor(200);
    std::filesystem::create_directories("test-output");
    const std::string output = std::filesystem::absolute("test-output").string();
    {
        battlemap::BattleMapScene scene;
        namespace st = styles;
        scene.Build(st::WS_POPUP | st::WS_VISIBLE);
        // A fatal assertion inside Build leaves only Build. This test skips the steps that need
        // the scene, but still reaches the cleanup at the end.
        if (!HasFatalFailure()) {
            maptools::SelectTool(ToolArrow::kCode);
            InvalidateRect(*scene.view, nullptr, true);
            PumpFor(400);
            const Image screen = xvfbtest::Screenshot(x, kWidth, kHeight);
            EXPECT_TRUE(WritePngFile(screen, output + "/xvfb-battle-map.png"));
            scene.CheckPixels(screen);
            // A click on the move's first way-point selects it in place of
            // the others, after the single-click delay: its leg is highlighted.
            const GameAnimWayPoint* first = scene.move->GetAnimTask()->GetWayPoints()[0].Get();
            const Point at = scene.Screen(first->GetData().GetLocation());
            // The pointer comes from elsewhere, so that the window sees it arrive.
            for (const Point& p : {Point{at.x - 3, at.y - 2}, at}) {
                XTestFakeMotionEvent(x, 0, p.x, p.y, 0);
                XFlush(x);
                PumpFor(150);
            }
            XTestFakeButtonEvent(x, 1, True, 0);
            XFlush(x);
            // The button is held for 80 ms, so press and release are handled as separate events.
            PumpFor(80);
            XTestFakeButtonEvent(x, 1, False, 0);
            XFlush(x);
            // Long enough to outlast the single-click delay; a check made sooner could find
            // nothing selected yet.
            PumpFor(900);
            EXPECT_TRUE(first->IsSelected());
            EXPECT_FALSE(scene.move->GetAnimTask()->GetWayPoints()[1]->IsSelected());
            InvalidateRect(*scene.view, nullptr, true);
            PumpFor(300);
            const Image clicked = xvfbtest::Screenshot(x, kWidth, kHeight);
            EXPECT_TRUE(WritePngFile(clicked, output + "/xvfb-battle-map-clicked.png"));
            // The selected way-point's leg must now be yellow on the screen itself, not just
            // marked as selected in the model.
            scene.CheckFirstLeg(clicked, RGB(255, 255, 0));
            // The tool chosen above isn't part of the scene, so it is reset here for later tests.
            maptools::ResetTools();
        }
    }
    XCloseDisplay(x);
    StopSdlEvents();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#endif
}
