// A game view over the demo's map: shaded by the hour's light, with reports
// and a sight area, written to a picture the developer looks at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../documents/DocumentTestSupport.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/units/ScenRealForce.h"
#include "display/map/MapDiskCache.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapTerrainPopup.h"
#include "platform/message.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"

namespace {

TEST(GameViewLight, TheSunStateGivesTheLightMode)
{
    const int expected[] = {2, 0, 1, 0, 1, 0, 0};
    for (int sun = 0; sun < 7; ++sun)
        EXPECT_EQ(Win32GameView::LightModeForSunState(sun), expected[sun]) << sun;
}

TEST(GameViewDemo, TheDemosMapWithReportsIsDrawnToAPicture)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    auto* view = new Win32GameView();
    document->AddView(view);
    namespace st = platform::styles;
    ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0));
    view->SetEdgeScrolling(false);
    // The whole width of the demo's map is 1248 pixels at zoom 4.
    view->SetScaleStep(4);
    Win32GameView::ResetReports();
    Win32GameView::ShowMapReport("D1, 06:00 - 78th Infantry Division HQ reports its orders carried out.", 1,
                                 ZRPoint<int32_t>(0, 0), nullptr, 0x80FF00, 3);
    Win32GameView::ShowMapReport("D1, 06:05 - Enemy armour sighted near the bridge.", 1, ZRPoint<int32_t>(0, 0),
                                 nullptr, 0x80FFFF, 2);
    Win32GameView::ShowMapReport("Game saved.", 1, ZRPoint<int32_t>(0, 0), nullptr, 0xFFFFC0, 1);
    std::vector<ToolSightElement> area;
    for (int i = 0; i < 400; ++i)
        area.push_back({ZRPoint<int32_t>(8000 + (i % 20) * 100, 6000 + (i / 20) * 100),
                        CPodFloat(i % 5 == 0 ? -1.0 : (i % 20) / 20.0)});
    view->SetLineOfSightArea(area);

    platform::DeviceContext dc = platform::GetWindowDC(*view);
    view->Draw(dc);
    const platform::Image& picture = *platform::GetWindowBuffer(*view);
    const std::string path = std::string(HALBERD_PROGRAM_DIR) + "/../tests/game-view-demo.png";
    EXPECT_TRUE(platform::WritePngFile(picture, path));
    // The map is there, shaded as the hour's sun says.
    const ScenWeatherRegion* region = document->GetScenario()->GetDefaultWeatherRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(view->GetOffscreenCache()->GetShadingMode(),
              Win32GameView::LightModeForSunState(
                  const_cast<ScenWeatherRegion*>(region)->GetCurrentConditions().sunState));
    EXPECT_NE(picture.GetColor(600, 300), 0x404040u);
    // The reports' backing darkens every other pixel from x 3.
    EXPECT_TRUE(picture.GetColor(3, 8) == 0u || picture.GetColor(4, 8) == 0u);
    view->ClearLineOfSightArea();
    platform::DestroyWindow(*view);
    delete view;
    Win32GameView::ResetReports();
}

// The demo's map as the game shows it: tiles from the cache file the build
// wrote, smoothed, with the grid and a terrain pop-up, at zoom 3 and zoom 1.
TEST(GameViewDemo, TheDemosMapComesFromItsCacheFileWithTheGridAndATerrainPopUp)
{
    documenttest::ProgramFolder folder;
    namespace fs = std::filesystem;
    const std::string built = documenttest::BundledFolder();
    fs::copy_file(built + "/Maps/Valmoro.hbp.cache", folder.path + "/Maps/Valmoro.hbp.cache");
    fs::create_directories(folder.path + "/Graphics/Map");
    fs::copy(built + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default", fs::copy_options::recursive);
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    MapOffscreenCache& cache = document->GetMapImageCache();
    ASSERT_NE(cache.GetDiskCache(), nullptr);
    EXPECT_TRUE(cache.GetSmoothing());
    auto* view = new Win32GameView();
    document->AddView(view);
    namespace st = platform::styles;
    ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0));
    view->SetEdgeScrolling(false);
    view->SetGridShown(true);
    Win32GameView::ResetReports();
    const platform::Color grey = platform::RGB(160, 160, 160), black = platform::RGB(0, 0, 0);

    // A wood of the demo in the middle; the pop-up for a point beside it.
    const ZRPoint<int32_t> wood(4032, 9832), asked(4600, 9400);
    for (const int16_t zoom : {3, 1}) {
        view->ZoomAndCentre(zoom, wood);
        ASSERT_TRUE(view->ShowTerrainPopup(asked));
        platform::InvalidateRect(*view, nullptr, false);
        view->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& picture = *platform::GetWindowBuffer(*view);
        const std::string name = "game-view-demo-zoom" + std::to_string(zoom) + ".png";
        EXPECT_TRUE(platform::WritePngFile(picture, built + "/../tests/" + name));
        EXPECT_EQ(cache.GetTilesRendered(), 0) << zoom;
        EXPECT_EQ(cache.GetLastLoadScale(), 2) << zoom;

        // The wood's colour: that of a tile drawn from the vectors with the same light.
        const platform::Point at = view->MapToWindow(wood);
        EXPECT_EQ(at, (platform::Point{512, 384}));
        MapOffscreenCache plain;
        plain.SetProgramFolder(folder.path);
        plain.SetDrawFactory(std::make_unique<Win32MapDrawFactory>());
        plain.SetMap(document->GetMap(), false, cache.GetPatternFolder(), true);
        plain.SetShadingMode(cache.GetShadingMode());
        platform::Image tile(1, 1);
        platform::DeviceContext tdc(tile);
        const platform::Point pixel{wood.GetX() >> zoom, wood.GetY() >> zoom};
        plain.Draw(tdc, 0, 0, {pixel.x, pixel.y, pixel.x + 1, pixel.y + 1}, zoom);
        EXPECT_EQ(picture.GetColor(at.x, at.y), tile.GetColor(0, 0)) << zoom;
        const platform::Color c = picture.GetColor(at.x, at.y);
        EXPECT_GT((c >> 8) & 0xFF, c & 0xFF) << zoom;  // more green than red

        // The 1 km line at 5000, grey, and the 10 km line at 10000, black.
        const platform::Point km = view->MapToWindow(ZRPoint<int32_t>(5000, 9800));
        EXPECT_EQ(picture.GetColor(km.x, km.y + 40), grey) << zoom;
        EXPECT_NE(picture.GetColor(km.x + 1, km.y + 40), grey) << zoom;
        const platform::Point ten = view->MapToWindow(ZRPoint<int32_t>(4500, 10000));
        EXPECT_EQ(picture.GetColor(ten.x, ten.y), black) << zoom;

        // The pop-up's frame and fill.
        const platform::Rect box = view->GetTerrainPopupRect();
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_EQ(picture.GetColor(box.left, box.top), black) << zoom;
        EXPECT_EQ(picture.GetColor(box.right - 1, box.bottom - 1), black) << zoom;
        EXPECT_EQ(picture.GetColor(box.right - 2, box.bottom - 2), Win32MapInfoPopup::kFillColour) << zoom;
    }
    platform::DestroyWindow(*view);
    delete view;
}

}  // namespace

namespace {

// A unit that stands for an enemy as the player's intelligence knows it.
class IntelCopy : public ScenRealForce {
public:
    bool IsIntelCopy() const override { return true; }
};

class Symbol : public GameAnimForce {
public:
    void BeginMove() override {}
};

TEST(GameViewDemoReports, TheLatestReportSelectsItsUnitAndCentresOnItsPoint)
{
    documenttest::ProgramFolder folder;
    auto document = std::make_unique<Win32GameDocument>();
    document->OpenScenario(folder.Demo());
    document->InitialiseMapDrawing(false);
    auto* view = new Win32GameView();
    document->AddView(view);
    namespace st = platform::styles;
    ASSERT_TRUE(platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
    view->SetEdgeScrolling(false);
    view->SetZoomAndScroll(4, 0, 0);
    Win32GameView::ResetReports();
    view->ShowCurrentReport();  // nothing shown: nothing selected
    EXPECT_FALSE(ToolSelections::GetInstance().HasSelection(1));

    Symbol own;
    Symbol enemy;
    IntelCopy copy;
    enemy.SetForce(&copy);
    Win32GameView::ShowMapReport("Own report", 1, ZRPoint<int32_t>(9600, 8000), &own, 0x80FF00, 3);
    view->ShowCurrentReport();  // none highlighted yet
    EXPECT_FALSE(ToolSelections::GetInstance().HasSelection(3));
    view->ShowLatestReport();
    ToolSelections& selections = ToolSelections::GetInstance();
    ASSERT_EQ(selections.GetSelectedForces().size(), 1u);
    EXPECT_EQ(selections.GetSelectedForces()[0].GetObject(), &own);
    EXPECT_EQ(selections.GetSelectedForces()[0].GetKind(), 4);
    EXPECT_EQ(view->MapToWindow(ZRPoint<int32_t>(9600, 8000)), (platform::Point{200, 150}));

    // An enemy's report at (0, 0): the enemy is selected in place of the own
    // unit, and the view stays where it is.
    Win32GameView::ShowMapReport("Enemy sighted", 1, ZRPoint<int32_t>(0, 0), &enemy, 0x80FFFF, 2);
    const ZRPoint<int32_t> scroll = view->GetScrollPosition();
    view->ShowLatestReport();
    ASSERT_EQ(selections.GetSelectedForces().size(), 1u);
    EXPECT_EQ(selections.GetSelectedForces()[0].GetObject(), &enemy);
    EXPECT_EQ(selections.GetSelectedForces()[0].GetKind(), 5);
    EXPECT_FALSE(own.IsSelected());
    EXPECT_EQ(view->GetScrollPosition(), scroll);

    // A report with no unit leaves the selection alone.
    Win32GameView::ShowMapReport("Game saved.", 1, ZRPoint<int32_t>(0, 0), nullptr, 0xFFFFC0, 1);
    view->ShowLatestReport();
    EXPECT_EQ(selections.GetSelectedForces()[0].GetObject(), &enemy);

    ToolSelections::ReleaseInstance();
    Win32GameView::ResetReports();
    platform::DestroyWindow(*view);
    delete view;
}

}  // namespace
