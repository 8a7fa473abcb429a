// The map view window: the centring offset and scroll range with the margin
// round the map, the zoom and scroll operations with their notices in order,
// the wheel and the extra buttons, the grid and zoom commands with their
// marks, and the picture of the strips, outline, shadow and version text.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/testing/TestRunHarness.h"
#include "display/icons/IconResources.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapView.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;
using Notice = std::pair<int, void*>;

// What a subject says, in order.
class Recorder : public ZRObserver {
public:
    void Update(int code, void* argument) override { notices.push_back({code, argument}); }
    std::vector<Notice> notices;
};

// The parent of the view: keeps the wheel messages passed to it.
class Parent : public platform::Window {
public:
    Parent() : platform::Window("MapViewTestParent", "") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == platform::msg::MouseWheel)
            wheels.push_back({wParam, lParam});
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<platform::WParam, platform::LParam>> wheels;
};

// A view of 20000 x 16000 map units at shift 5 in a window of the given size,
// its top-left at (10, 20) of the screen.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterIconResources(); // the version text's font, as the game registers it
        map.SetSize(ZRSize<int32_t>(20000, 16000));
        cache.SetProgramFolder(HALBERD_PROGRAM_DIR);
        cache.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        cache.SetMap(&map, false, "Normal", true);
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1000, 800}, nullptr, 0));
        Size(800, 600);
        view.SetOffscreenCache(&cache);
        view.SetZoomAndScroll(5, -18, -16);
        view.Attach(&own);
        MapViewNotifier::GetInstance().Attach(&shared);
    }
    void TearDown() override
    {
        view.Detach(&own);
        MapViewNotifier::GetInstance().Detach(&shared);
        platform::DestroyWindow(parent);
    }
    void Size(int32_t width, int32_t height)
    {
        if (view.IsCreated())
            platform::MoveWindow(view, {10, 20, 10 + width, 20 + height}, false);
        else
            ASSERT_TRUE(view.Create({10, 20, 10 + width, 20 + height}, &parent));
    }
    void Forget()
    {
        own.notices.clear();
        shared.notices.clear();
    }
    void Wheel(int delta, platform::Point screen)
    {
        const auto w = static_cast<platform::WParam>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
        view.WindowProc(platform::msg::MouseWheel, w, platform::MakeLParam(screen.x, screen.y));
    }

    Map map;
    MapOffscreenCache cache;
    ZRMapViewOptions options;
    Parent parent;
    Win32MapView view{options};
    Recorder own, shared;
};

TEST_F(MapViewTest, TheMapIsCentredInALargerWindowAndScrollsWithinItsMarginInASmallerOne)
{
    // 625 x 500 map pixels, an extent of 661 x 532.
    EXPECT_EQ(view.GetScrollExtent(), (platform::Size{661, 532}));
    EXPECT_EQ(view.GetCentringOffset(), (platform::Point{69, 34}));
    EXPECT_EQ(view.GetScrollRange(), (platform::Rect{-18, -16, -18, -16}));
    EXPECT_EQ(view.GetMapOrigin(), (platform::Point{87, 50}));
    EXPECT_EQ(view.MapToWindow(P(3200, 640)), (platform::Point{187, 70}));
    EXPECT_EQ(view.ScreenToMap({10 + 187, 20 + 70}), P(3200, 640));

    Size(400, 300);
    EXPECT_EQ(view.GetCentringOffset(), (platform::Point{0, 0}));
    EXPECT_EQ(view.GetScrollRange(), (platform::Rect{-18, -16, 243, 216}));
    // Inside, the limits themselves outside; clamped into both ends.
    const std::pair<P, std::pair<bool, P>> cases[] = {
        {P(0, 0), {true, P(0, 0)}},
        {P(243, 100), {false, P(243, 100)}},
        {P(-40, 500), {false, P(-18, 216)}},
    };
    for (const auto& [in, out] : cases) {
        P point = in;
        EXPECT_EQ(view.ClampScrollPosition(point), out.first) << in.GetX();
        EXPECT_EQ(point, out.second);
    }
    Forget();
    EXPECT_TRUE(view.CheckScrollRange());
    view.SetZoomAndScroll(5, 500, 500);
    Forget();
    EXPECT_FALSE(view.CheckScrollRange());
    EXPECT_EQ(view.GetScrollPosition(), P(243, 216));
    EXPECT_EQ(own.notices, (std::vector<Notice>{{Win32MapView::kScrolled, nullptr}}));
}

TEST_F(MapViewTest, ZoomAndScrollSendTheirNoticesInOrderAndNothingWhenNothingChanges)
{
    Size(400, 300);
    const std::vector<Notice> zoomedOwn = {{Win32MapView::kScrolled, nullptr}, {Win32MapView::kZoomed, nullptr}};
    const std::vector<Notice> zoomedShared = {{MapViewNotifier::kZoomChanged, &view},
                                              {MapViewNotifier::kExtentChanged, &view}};
    Forget();
    const int32_t marks = view.GetInvalidateCount();
    view.SetZoom(4);
    EXPECT_EQ(own.notices, zoomedOwn);
    EXPECT_EQ(shared.notices, zoomedShared);
    EXPECT_EQ(view.GetInvalidateCount(), marks);  // not marked for redraw
    EXPECT_EQ(options.GetScaleStep(), 4);

    Forget();
    view.SetZoomAndScroll(5, 100, 100);
    EXPECT_EQ(own.notices, zoomedOwn);
    EXPECT_EQ(shared.notices, zoomedShared);

    // A scroll that moves nothing, or that the range stops, is silent.
    Forget();
    const int32_t before = view.GetInvalidateCount();
    view.ScrollBy(0, 0);
    view.SetZoomAndScroll(5, 243, 216);
    Forget();
    view.ScrollBy(50, 50);
    EXPECT_TRUE(own.notices.empty());
    EXPECT_TRUE(shared.notices.empty());
    view.ScrollBy(-10, 0);
    EXPECT_EQ(view.GetScrollPosition(), P(233, 216));
    EXPECT_EQ(own.notices, (std::vector<Notice>{{Win32MapView::kScrolled, nullptr}}));
    EXPECT_EQ(shared.notices, (std::vector<Notice>{{MapViewNotifier::kExtentChanged, &view}}));
    EXPECT_GT(view.GetInvalidateCount(), before);

    // Zooming about a point at the same shift sends nothing.
    Forget();
    view.SetZoomAboutPoint(5, P(5000, 5000));
    EXPECT_TRUE(own.notices.empty());
    EXPECT_TRUE(shared.notices.empty());
}

TEST_F(MapViewTest, ZoomingAboutTheCentreKeepsTheCentrePointAndCentringBringsAPointToTheMiddle)
{
    Size(400, 300);
    view.SetZoomAndScroll(3, 700, 500);
    const P centre = view.ScreenToMap({10 + 200, 20 + 150});
    view.SetZoomAboutCentre(2);
    EXPECT_EQ(view.GetZoom(), 2);
    EXPECT_EQ(view.MapToWindow(centre), (platform::Point{200, 150}));
    view.SetZoomAboutCentre(4);
    EXPECT_EQ(view.MapToWindow(centre), (platform::Point{200, 150}));

    view.ZoomAndCentre(1, P(9000, 7000));
    EXPECT_EQ(view.MapToWindow(P(9000, 7000)), (platform::Point{200, 150}));
    // Against the map's corner the range holds the view at the margin.
    view.ZoomAndCentre(2, P(100, 100));
    EXPECT_EQ(view.GetScrollPosition(), P(-18, -16));
}

TEST_F(MapViewTest, TheWheelZoomsOnThePointerAndTheExtraButtonsAboutTheCentre)
{
    Size(400, 300);
    view.SetZoomAndScroll(3, 300, 300);
    const platform::Point at{10 + 100, 20 + 80};
    const P under = view.ScreenToMap(at);
    // Forward (unreversed) zooms out; the point comes to the middle.
    Wheel(120, at);
    EXPECT_EQ(view.GetZoom(), 4);
    EXPECT_EQ(view.MapToWindow(under), (platform::Point{200, 150}));
    Wheel(-120, {10 + 200, 20 + 150});
    EXPECT_EQ(view.GetZoom(), 3);
    // Outside the view the message goes to the parent untouched.
    Wheel(-120, {5, 5});
    EXPECT_EQ(view.GetZoom(), 3);
    ASSERT_EQ(parent.wheels.size(), 1u);
    EXPECT_EQ(parent.wheels[0].second, platform::MakeLParam(5, 5));
    // No zoom past shift 1.
    view.SetZoomAndScroll(1, 0, 0);
    Wheel(-120, at);
    EXPECT_EQ(view.GetZoom(), 1);

    // Back zooms out, forward in, about the centre; always handled.
    const auto button = [&](int which) {
        return view.WindowProc(platform::msg::XButtonDown, static_cast<platform::WParam>(which) << 16, 0);
    };
    EXPECT_EQ(button(platform::XBUTTON2), 1);
    EXPECT_EQ(view.GetZoom(), 1);
    button(platform::XBUTTON1);
    EXPECT_EQ(view.GetZoom(), 2);
    view.SetZoomAndScroll(6, 0, 0);
    EXPECT_EQ(button(platform::XBUTTON1), 1);
    EXPECT_EQ(view.GetZoom(), 6);
    button(platform::XBUTTON2);
    EXPECT_EQ(view.GetZoom(), 5);
}

TEST_F(MapViewTest, TheGridAndZoomCommandsMarkTheirItemsAndTheGridSwitchIsCounted)
{
    TestRunHarness& harness = TestRunHarness::GetInstance();
    const uint32_t on = harness.GetEventCount(TestRunHarness::kGridEnabled);
    const uint32_t off = harness.GetEventCount(TestRunHarness::kGridDisabled);
    Forget();
    EXPECT_FALSE(view.IsMapViewCommandChecked(Win32MapView::kGridMenuCommand));
    EXPECT_TRUE(view.OnMapViewCommand(Win32MapView::kGridMenuCommand));
    EXPECT_TRUE(cache.IsGridShown());
    EXPECT_TRUE(options.GetGrid());
    EXPECT_TRUE(view.IsMapViewCommandChecked(Win32MapView::kGridCommand));
    EXPECT_EQ(shared.notices, (std::vector<Notice>{{MapViewNotifier::kOptionsChanged, &options}}));
    view.SetGridShown(true);  // already on: nothing
    EXPECT_TRUE(view.OnMapViewCommand(Win32MapView::kGridCommand));
    EXPECT_FALSE(cache.IsGridShown());
    EXPECT_EQ(harness.GetEventCount(TestRunHarness::kGridEnabled), on + 1);
    EXPECT_EQ(harness.GetEventCount(TestRunHarness::kGridDisabled), off + 1);

    EXPECT_STREQ(Win32MapView::GetMenuText(Win32MapView::kGridMenuCommand), "1km &Grid \tG");
    EXPECT_STREQ(Win32MapView::GetMenuText(2386), "&2 Metres Per Pixel\tCtrl+6");
    EXPECT_STREQ(Win32MapView::GetMenuText(2391), "&64 Metres Per Pixel\tCtrl+1");
    EXPECT_TRUE(view.OnMapViewCommand(2388));
    EXPECT_EQ(view.GetZoom(), 3);
    for (int command = 2386; command <= 2391; ++command)
        EXPECT_EQ(view.IsMapViewCommandChecked(command), command == 2388) << command;
    EXPECT_FALSE(view.OnMapViewCommand(2392));
}

TEST_F(MapViewTest, ThePictureHasTheStripsTheOutlineTheShadowAndTheVersionText)
{
    view.WindowProc(platform::msg::Paint, 0, 0);
    const platform::Image* shown = platform::GetWindowBuffer(view);
    ASSERT_NE(shown, nullptr);
    const platform::Image& picture = *shown;
    // The map covers (87, 50) to (712, 550) of the 800 x 600 window.
    const platform::Color background = platform::RGB(82, 77, 57), black = platform::RGB(0, 0, 0);
    const struct {
        int32_t x, y;
        bool map;
        platform::Color colour;
    } probes[] = {
        {10, 300, false, background}, {790, 300, false, background},  // left and right strips
        {400, 10, false, background}, {400, 590, false, background},  // above and below
        {86, 49, false, black},       {712, 300, false, black},        // the outline
        {400, 550, false, black},     {86, 300, false, black},
        {713, 51, false, black},      {713, 551, false, black},        // the shadow
        {89, 551, false, black},      {713, 50, false, background},
        {88, 551, false, background}, {400, 300, true, 0},
    };
    for (const auto& p : probes) {
        if (p.map) {
            EXPECT_NE(picture.GetColor(p.x, p.y), background) << p.x << "," << p.y;
        } else {
            EXPECT_EQ(picture.GetColor(p.x, p.y), p.colour) << p.x << "," << p.y;
        }
    }
    // "4.1.235" in black at (800 - (width + 2), 590), over the background.
    const int32_t width = Win32ForceIcons::GetTextWidth(Win32MapView::kVersionText);
    ASSERT_GT(width, 10);
    const platform::Point text{800 - (width + 2), 590};
    int32_t inked = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = -2; x < width + 2; ++x) {
            const platform::Color c = picture.GetColor(text.x + x, text.y + y);
            const bool inside = x >= 0 && x < width && y < Win32ForceIcons::kGlyphHeight;
            if (!inside)
                EXPECT_EQ(c, background) << x << "," << y;
            inked += c == black;
            EXPECT_TRUE(c == black || c == background) << x << "," << y;
        }
    EXPECT_GT(inked, 20);

    // A paint without a redraw only copies the back buffer.
    ASSERT_FALSE(view.IsRedrawNeeded());
    platform::DeviceContext dc = platform::GetWindowDC(view);
    dc.FillRect({0, 0, 800, 600}, platform::RGB(1, 2, 3));
    const size_t tiles = cache.GetTiles().size();
    cache.ClearTiles();
    platform::InvalidateRect(view, nullptr, false);
    view.WindowProc(platform::msg::Paint, 0, 0);
    EXPECT_TRUE(cache.GetTiles().empty());  // the map was not drawn again
    EXPECT_GT(tiles, 0u);
    EXPECT_EQ(platform::GetWindowBuffer(view)->GetColor(10, 300), background);
}

} // namespace
