// The scenario map view's overlays: the drag rectangle, the sight line with
// its height profile, the sight area, the terrain pop-up's place, and the
// marks of the view commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "display/map/Win32MapTerrainPopup.h"
#include "app/views/Win32ScenarioView.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

namespace {

using P = ZRPoint<int32_t>;

std::vector<uint32_t> Pixels(const platform::Image& image)
{
    return std::vector<uint32_t>(image.Data(), image.Data() + image.Width() * image.Height());
}

// A view in a window of its own, without a document: no map, so the empty
// margin round it is centred and the map origin is (82, 64).
class ScenarioViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 200, 160}, nullptr, 0));
        platform::DeviceContext dc = platform::GetWindowDC(*view);
        dc.FillRect({0, 0, 200, 160}, 0x808080);
    }
    void TearDown() override { platform::DestroyWindow(*view); }
    const platform::Image& Buffer() { return *platform::GetWindowBuffer(*view); }

    std::unique_ptr<Win32ScenarioView> view = std::make_unique<Win32ScenarioView>();
};

TEST_F(ScenarioViewTest, ADragRectangleSetAndRemovedLeavesTheWindowAsItWas)
{
    const std::vector<uint32_t> before = Pixels(Buffer());
    EXPECT_FALSE(view->HasDragRectangle());
    // At zoom 6 a map unit of 64 is one pixel; the origin is (82, 64).
    view->BeginRubberBand({-640, -640, 1280, 640});
    EXPECT_TRUE(view->HasDragRectangle());
    EXPECT_NE(Pixels(Buffer()), before);
    EXPECT_NE(Buffer().GetColor(72, 54), 0x808080u);  // the top-left corner, inverted
    EXPECT_EQ(Buffer().GetColor(77, 59), 0x808080u);  // inside: untouched
    view->MoveRubberBand({0, 0, 1920, 1280}, view->GetDragRectangle());
    EXPECT_EQ(Buffer().GetColor(72, 54), 0x808080u);
    view->EndRubberBand(view->GetDragRectangle());
    EXPECT_FALSE(view->HasDragRectangle());
    EXPECT_EQ(Pixels(Buffer()), before);
}

TEST_F(ScenarioViewTest, AOnePointSightLineDrawsNothing)
{
    platform::Image image(200, 160);
    image.Fill(0x808080);
    const std::vector<uint32_t> before = Pixels(image);
    view->SetLineOfSight({{P(640, 640), CPodFloat(1.0)}});
    platform::DeviceContext dc(image);
    view->DrawOverlays(dc);
    EXPECT_EQ(Pixels(image), before);
}

TEST_F(ScenarioViewTest, TheSightAreaDithersBlackRedAndWhite)
{
    platform::Image image(200, 160);
    image.Fill(0x808080);
    // Squares of 100 map units: 50 pixels at zoom 1.
    view->SetScaleStep(1);
    view->SetLineOfSightArea({{P(-120, 0), CPodFloat(0.0)}, {P(0, 0), CPodFloat(-1.0)}, {P(120, 0), CPodFloat(1.0)}});
    platform::DeviceContext dc(image);
    view->DrawLineOfSightArea(dc);
    const platform::Point origin = view->GetMapOrigin();
    const int32_t parity = (origin.x ^ origin.y) & 1;  // no scroll: the centring offset
    struct Case {
        int32_t mapX;
        uint32_t colour;
    };
    for (const Case c : {Case{-120, 0x000000}, Case{0, 0x0000FF}, Case{120, 0xFFFFFF}}) {
        const int32_t x = origin.x + (c.mapX >> 1);
        const int32_t y = origin.y;
        const bool onDot = ((x + y + parity) & 1) != 0;
        EXPECT_EQ(image.GetColor(x, y), onDot ? c.colour : 0x808080u) << c.mapX;
        EXPECT_EQ(image.GetColor(x + 1, y), onDot ? 0x808080u : c.colour) << c.mapX;
    }
}

TEST(ScenarioViewPopup, ThePopUpTakesTheFirstCornerThatFits)
{
    const platform::Rect area{4, 4, 396, 296};
    const platform::Size size{60, 40};
    struct Case {
        platform::Point anchor;
        std::optional<platform::Rect> expected;
    };
    const Case cases[] = {
        {{200, 150}, platform::Rect{232, 78, 292, 118}},  // above right
        {{200, 40}, platform::Rect{232, 72, 292, 112}},   // below right
        {{330, 150}, platform::Rect{238, 78, 298, 118}},  // above left
        {{330, 40}, platform::Rect{238, 72, 298, 112}},   // below left
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32ScenarioView::PlacePopup(c.anchor, size, area), c.expected) << c.anchor.x << "," << c.anchor.y;
    // A box wider than half the area fits nowhere.
    EXPECT_EQ(Win32ScenarioView::PlacePopup({200, 150}, {250, 40}, area), std::nullopt);
    // The area's right and bottom edges count as outside.
    EXPECT_EQ(Win32ScenarioView::PlacePopup({303, 150}, size, area)->left, 335);
    EXPECT_EQ(Win32ScenarioView::PlacePopup({304, 150}, size, area)->left, 212);
}

TEST(ScenarioViewCommands, TheMenuMarksFollowTheOptions)
{
    Win32ScenarioView view;
    EXPECT_TRUE(view.OnViewCommand(32858));
    EXPECT_EQ(view.GetSymbolType(), 9);
    EXPECT_TRUE(view.IsCommandChecked(32858));  // "Ammo\tF7"
    EXPECT_FALSE(view.IsCommandChecked(32861));
    // Asking for the marks leaves the label alone.
    EXPECT_EQ(view.GetSymbolType(), 9);
    view.OnViewCommand(32861);
    EXPECT_TRUE(view.IsCommandChecked(32861));  // "Fuel\t"
    EXPECT_EQ(view.GetSymbolType(), 12);

    struct Toggle {
        int command;
    };
    for (const Toggle t : {Toggle{Win32ScenarioView::kUnitsCommand}, Toggle{Win32ScenarioView::kObjectivesCommand},
                           Toggle{Win32ScenarioView::kThirdFlagCommand}, Toggle{Win32ScenarioView::kFourthFlagCommand},
                           Toggle{Win32ScenarioView::kMilitarySymbolsCommand}}) {
        const bool was = view.IsCommandChecked(t.command);
        EXPECT_TRUE(view.OnViewCommand(t.command));
        EXPECT_NE(view.IsCommandChecked(t.command), was) << t.command;
    }
    EXPECT_FALSE(view.OnViewCommand(2360));
}

// The demo's map under the view: sight lines with their profile and the
// terrain pop-up.
class ScenarioViewOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map key of the demo's graphics, for the terrain pop-up's icons.
        const std::string key = "/Graphics/Map/Default/Normal/MapKey.bmp";
        std::filesystem::create_directories(folder.path + "/Graphics/Map/Default/Normal");
        std::filesystem::copy_file(documenttest::BundledFolder() + key, folder.path + key);
        document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
        document->InitialiseMapDrawing(false);
        view = new Win32ScenarioView();
        document->AddView(view);
        view->SetScaleStep(4);
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
        platform::SetTextEngine(platform::CreateFixedTextEngine());
    }
    void TearDown() override
    {
        platform::SetTextEngine(nullptr);
        platform::DestroyWindow(*view);
        delete view;
        document.reset();
    }

    documenttest::ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document;
    Win32ScenarioView* view = nullptr;
};

TEST_F(ScenarioViewOnTheDemo, ProfileTicksAreMeasuredFromTheLowestPointOrFromOneThousand)
{
    const MapTerrainTable& table = document->GetMap()->GetTerrainTable();
    // A line across the map's first screen, in two points.
    const std::vector<ToolSightElement> line = {{P(800, 800), CPodFloat(1.0)}, {P(800, 4000), CPodFloat(1.0)}};
    view->SetLineOfSight(line);
    platform::Image image(400, 300);
    image.Fill(0xFFFFFF);
    platform::DeviceContext dc(image);
    view->DrawLineOfSight(dc);
    int32_t lowest = 1000;
    for (const ToolSightElement& e : line)
        lowest = std::min(lowest, table.GetAltitude(e.point));
    // d = first - last = (0, -200) pixels, scaled to (0, -100); p = (-100, 0).
    const int32_t s = 4 << 4;
    for (const ToolSightElement& e : line) {
        const platform::Point at = view->MapToWindow(e.point);
        const int32_t h = table.GetAltitude(e.point) - lowest;
        const platform::Point start{at.x - 100 / 25, at.y};
        const int32_t length = -100 * h / s;
        if (length <= -2) {
            // The tick runs left of the line; its last pixel is not drawn.
            EXPECT_EQ(image.GetColor(start.x + length + 1, start.y), 0u) << h;
            EXPECT_NE(image.GetColor(start.x + length - 1, start.y), 0u) << h;
        }
    }
    EXPECT_NE(image.GetColor(view->MapToWindow(P(800, 2400)).x, view->MapToWindow(P(800, 2400)).y), 0xFFFFFFu);
}

TEST_F(ScenarioViewOnTheDemo, APopUpThatFitsNowhereIsHidden)
{
    ASSERT_FALSE(view->ShowTerrainPopup(P(-10, -10)));
    ASSERT_TRUE(view->ShowTerrainPopup(P(3200, 3200)));
    Win32MapTerrainPopup* popup = view->GetTerrainPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_NE(popup->GetMapKeyPath().find("MapKey.bmp"), std::string::npos);
    platform::Image image(400, 300);
    platform::DeviceContext dc(image);
    view->DrawOverlays(dc);
    const platform::Point anchor = view->MapToWindow(P(3200, 3200));
    EXPECT_TRUE(view->IsTerrainPopupAt({anchor.x + 33, anchor.y - 33}));

    // A window too small for the box on any side.
    platform::MoveWindow(*view, {0, 0, 60, 60}, false);
    view->ShowTerrainPopup(P(3200, 3200));
    view->DrawOverlays(dc);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(view->IsTerrainPopupAt({anchor.x + 33, anchor.y - 33}));
}

TEST(ScenarioViewZoom, TheShiftForARectangleIsTheSmallestThatShowsItAll)
{
    struct Case {
        ZRRect<int32_t> rect;
        int16_t shift;
    };
    const Case cases[] = {
        {ZRRect<int32_t>(0, 0, 800, 600), 1},          // twice the client exactly
        {ZRRect<int32_t>(0, 0, 801, 10), 2},           // one unit too wide for 1
        {ZRRect<int32_t>(-3200, 0, 3200, 4800), 4},    // the height decides
        {ZRRect<int32_t>(0, 0, 12800, 9600), 5},
        {ZRRect<int32_t>(0, 0, 16000, 12000), 6},      // 40 times the client
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolView::ZoomShiftForRect(400, 300, c.rect), c.shift) << c.rect.GetRight();
}

// A map point's place in the window.
platform::Point At(Win32ScenarioView& view, const ZRPoint<int32_t>& point) { return view.MapToWindow(point); }

TEST_F(ScenarioViewOnTheDemo, ZoomingAboutAPointKeepsItInPlaceAndCentringBringsItToTheMiddle)
{
    ASSERT_EQ(view->GetZoom(), 4);
    view->ScrollBy(300, 200);
    ASSERT_EQ(view->GetScrollPosition(), P(300, 200));
    const ZRPoint<int32_t> point = view->WindowToMap({120, 90});
    EXPECT_EQ(At(*view, point), (platform::Point{120, 90}));
    view->SetZoomAboutPoint(3, point);
    EXPECT_EQ(view->GetZoom(), 3);
    EXPECT_EQ(At(*view, point), (platform::Point{120, 90}));
    // Out again past where it began: the point still holds.
    view->SetZoomAboutPoint(5, point);
    EXPECT_EQ(At(*view, point), (platform::Point{120, 90}));

    // Centred at shift 2, the point is in the middle of the 400 x 300 window.
    const ZRPoint<int32_t> middle(9600, 8000);
    view->ZoomAndCentre(2, middle);
    EXPECT_EQ(view->GetZoom(), 2);
    EXPECT_EQ(At(*view, middle), (platform::Point{200, 150}));
    // Near the map's corner the scroll stops at the margin round the map.
    view->ZoomAndCentre(3, P(400, 400));
    EXPECT_EQ(view->GetScrollPosition(), P(-18, -16));
    EXPECT_EQ(At(*view, P(400, 400)), (platform::Point{68, 66}));

    // The zoom commands zoom about the middle and mark the current shift.
    view->ScrollBy(400, 400);
    const ZRPoint<int32_t> shown = view->WindowToMap({200, 150});
    EXPECT_TRUE(view->OnViewCommand(Win32ScenarioView::kFirstZoomCommand + 1));  // shift 2
    EXPECT_EQ(view->GetZoom(), 2);
    EXPECT_TRUE(view->IsCommandChecked(Win32ScenarioView::kFirstZoomCommand + 1));
    EXPECT_FALSE(view->IsCommandChecked(Win32ScenarioView::kFirstZoomCommand + 2));
    const platform::Point kept = At(*view, shown);
    EXPECT_LE(std::abs(kept.x - 200), 1);
    EXPECT_LE(std::abs(kept.y - 150), 1);
}

TEST_F(ScenarioViewOnTheDemo, TheWheelZoomsOnThePointUnderThePointer)
{
    const auto wheel = [&](int delta, platform::Point screen) {
        const platform::WParam w = static_cast<platform::WParam>(static_cast<uint16_t>(static_cast<int16_t>(delta)))
                                   << 16;
        view->WindowProc(platform::msg::MouseWheel, w, platform::MakeLParam(screen.x, screen.y));
    };
    view->ScrollBy(300, 300);
    const ZRPoint<int32_t> under = view->ScreenToMap({100, 80});
    // Forward zooms out unless the player reversed the wheel.
    wheel(120, {100, 80});
    EXPECT_EQ(view->GetZoom(), 5);
    EXPECT_EQ(At(*view, under), (platform::Point{200, 150}));
    view->SetReverseZoom(true);
    const ZRPoint<int32_t> next = view->ScreenToMap({250, 100});
    wheel(120, {250, 100});
    EXPECT_EQ(view->GetZoom(), 4);
    EXPECT_EQ(At(*view, next), (platform::Point{200, 150}));
    wheel(-240, {200, 150});
    EXPECT_EQ(view->GetZoom(), 5);
    // No shift beyond 6, and a wheel outside the view does nothing here.
    view->SetZoomAndScroll(6, 0, 0);
    wheel(-120, {200, 150});
    EXPECT_EQ(view->GetZoom(), 6);
    wheel(120, {500, 150});
    EXPECT_EQ(view->GetZoom(), 6);
}

TEST_F(ScenarioViewOnTheDemo, AZoomAskedForBeforeTheWindowHadASizeIsDoneWhenItIsSized)
{
    // The document asked for its display extent when the view was added.
    ASSERT_TRUE(view->HasPendingZoom());
    const ZRRect<int32_t> extent = view->GetPendingZoomRect();
    platform::MoveWindow(*view, {0, 0, 320, 240}, false);
    EXPECT_FALSE(view->HasPendingZoom());
    EXPECT_EQ(view->GetZoom(), ToolView::ZoomShiftForRect(320, 240, extent));
    // Once only: the next size change keeps the zoom the player chose.
    view->SetZoomAndScroll(2, 0, 0);
    platform::MoveWindow(*view, {0, 0, 400, 300}, false);
    EXPECT_EQ(view->GetZoom(), 2);
    // With a size, a zoom to a rectangle is done at once, centred on it.
    view->ZoomToRect(ZRRect<int32_t>(6400, 6400, 12800, 11200));  // 16 times the client
    EXPECT_FALSE(view->HasPendingZoom());
    EXPECT_EQ(view->GetZoom(), 4);
    EXPECT_EQ(At(*view, P(9600, 8800)), (platform::Point{200, 150}));
}

class ScenarioViewSymbol : public GameAnimForce {
public:
    void BeginMove() override {}
};

TEST_F(ScenarioViewOnTheDemo, TheToolCommandsChooseTheSightAndRouteTools)
{
    ASSERT_GT(document->GetMap()->GetTerrainTable().GetCellSize(), 0);
    EXPECT_TRUE(view->OnViewCommand(Win32ScenarioView::kLineOfSightCommand));
    EXPECT_EQ(maptools::GetActiveToolCode(), 9);
    EXPECT_TRUE(view->OnViewCommand(Win32ScenarioView::kLineOfSightAreaCommand));
    EXPECT_EQ(maptools::GetActiveToolCode(), 10);
    struct Case {
        int command;
        int32_t routeKind;
        int32_t movementClass;
    };
    const Case cases[] = {
        {2325, 0, 1}, {2326, 0, 5}, {2327, 1, 1}, {2328, 1, 5}, {2329, 2, 1},
        {2330, 2, 5}, {2331, 3, 1}, {2332, 4, 1}, {2333, 5, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(view->OnViewCommand(c.command));
        const auto* tool = dynamic_cast<const ToolPath*>(maptools::GetActiveTool());
        ASSERT_NE(tool, nullptr) << c.command;
        EXPECT_EQ(tool->GetToolCode(), 11);
        EXPECT_EQ(tool->GetRouteKind(), c.routeKind) << c.command;
        EXPECT_EQ(tool->GetMovementClass(), c.movementClass) << c.command;
    }
    // The unit's own routes want one selected unit; the others are always there.
    EXPECT_FALSE(view->IsCommandEnabled(2331));
    EXPECT_FALSE(view->IsCommandEnabled(2333));
    EXPECT_TRUE(view->IsCommandEnabled(2330));
    ScenarioViewSymbol first;
    ScenarioViewSymbol second;
    ToolSelections::GetInstance().Select(&first, 4);
    EXPECT_TRUE(view->IsCommandEnabled(2331));
    ToolSelections::GetInstance().Select(&second, 4);
    EXPECT_FALSE(view->IsCommandEnabled(2332));
    ToolSelections::ReleaseInstance();
    maptools::ResetTools();
}

TEST_F(ScenarioViewTest, WithoutATerrainTheRouteCommandsKeepTheTool)
{
    maptools::SelectTool(1);
    EXPECT_TRUE(view->OnViewCommand(2325));
    EXPECT_EQ(maptools::GetActiveToolCode(), 1);
    maptools::ResetTools();
}

}  // namespace
