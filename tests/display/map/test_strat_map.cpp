// The strategic map: where the map lies in the drawing area and at which zoom
// the overview is rendered, the layers the overview leaves out, what redraws
// it, and on the demo the dots of each perspective, the enemy picture's age
// filter, the main view's outline and the clicks and drags that move the view.
// The demo's game view and the strategic map beside it go to
// tests/strat-map-demo.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32StratMapBase.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderSides.h"

namespace {

// As the side bar's control will: it counts the redraws it is asked for.
class CountingStratMap : public Win32StratMapBase {
public:
    void Redraw() override { ++redraws; }
    int redraws = 0;
};

platform::Color StratPixel(const platform::Image& image, const ZRPoint<int32_t>& p) { return image.GetColor(p.GetX(), p.GetY()); }

TEST(StratMap, TheMapRectangleAndTheOverviewsZoomFollowTheMapsShape)
{
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    struct Case {
        int32_t mapWidth, mapHeight, width, height;
        platform::Rect rect;
        int shift;
    };
    const Case cases[] = {
        {8160, 7200, 126, 127, {0, 8, 126, 119}, 6},   // wide: bands above and below
        {4000, 16000, 126, 127, {47, 0, 79, 127}, 6},  // tall: bands left and right
        {1000, 1000, 126, 127, {0, 0, 126, 126}, 2},   // small: only shift 2 covers it
    };
    for (const Case& c : cases) {
        Map map;
        map.SetSize(ZRSize<int32_t>(c.mapWidth, c.mapHeight));
        CountingStratMap strat;
        strat.Attach();
        platform::Image picture(c.width + 10, c.height + 10);
        platform::DeviceContext dc(picture);
        dc.FillRect({0, 0, c.width + 10, c.height + 10}, platform::RGB(1, 2, 3));
        strat.Draw(dc, {5, 5, 5 + c.width, 5 + c.height});
        EXPECT_EQ(strat.GetMapRect(), c.rect) << c.mapWidth;
        EXPECT_EQ(Win32StratMapBase::ChooseOverviewShift(c.mapWidth, c.mapHeight, c.rect.Width(), c.rect.Height()),
                  c.shift);
        EXPECT_EQ(strat.GetOverviewShift(), c.shift) << c.mapWidth;
        EXPECT_EQ(strat.GetOverview().Width(), c.rect.Width());
        EXPECT_EQ(strat.GetOverview().Height(), c.rect.Height());
        // The area is clipped and filled; the overview lies at the map rectangle.
        EXPECT_EQ(picture.GetColor(4, 4), platform::RGB(1, 2, 3));
        EXPECT_EQ(picture.GetColor(5, 5), c.rect.top > 0 || c.rect.left > 0 ? Win32StratMapBase::kBackgroundColour
                                                                              : strat.GetOverview().GetColor(0, 0));
        EXPECT_EQ(picture.GetColor(5 + c.rect.left, 5 + c.rect.top), strat.GetOverview().GetColor(0, 0));
        EXPECT_EQ(picture.GetColor(5 + c.width, 5 + c.height), platform::RGB(1, 2, 3));
        // Made once.
        strat.Draw(dc, {5, 5, 5 + c.width, 5 + c.height});
        EXPECT_EQ(strat.GetOverviewCount(), 1);
        EXPECT_EQ(strat.MapToArea(ZRPoint<int32_t>(c.mapWidth, c.mapHeight)),
                  ZRPoint<int32_t>(c.rect.right, c.rect.bottom));
        EXPECT_EQ(strat.AreaToMap(ZRPoint<int32_t>(c.rect.left, c.rect.top)), ZRPoint<int32_t>(0, 0));
    }
}

TEST(StratMap, AnAreaOrAMapWithoutSizeDrawsNothingAndRefusesClicks)
{
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    platform::Image picture(40, 40);
    platform::DeviceContext dc(picture);
    dc.FillRect({0, 0, 40, 40}, platform::RGB(1, 2, 3));
    {
        Map map;
        CountingStratMap strat;
        strat.Attach();
        for (const platform::Rect& area : {platform::Rect{0, 0, 0, 30}, platform::Rect{0, 0, 30, 0}}) {
            strat.Draw(dc, area);
            EXPECT_EQ(picture.GetColor(0, 0), platform::RGB(1, 2, 3));
            EXPECT_FALSE(strat.OnButtonDown(0, 0));
            strat.OnDrag(5, 5);
            EXPECT_EQ(strat.AreaToMap(ZRPoint<int32_t>(3, 3)), ZRPoint<int32_t>(0, 0));
        }
    }
    {
        Map map;
        map.SetSize(ZRSize<int32_t>(0, 0));
        if (map.GetSize().GetX() == 0) {
            CountingStratMap strat;
            strat.Attach();
            strat.Draw(dc, {0, 0, 30, 30});
            EXPECT_EQ(picture.GetColor(0, 0), platform::RGB(1, 2, 3));
            EXPECT_FALSE(strat.OnButtonDown(1, 1));
        }
    }
    // No map at all.
    CountingStratMap strat;
    strat.Draw(dc, {0, 0, 30, 30});
    EXPECT_EQ(picture.GetColor(0, 0), platform::RGB(1, 2, 3));
}

TEST(StratMap, TheOverviewLeavesOutFortsTextsAndDikes)
{
    Win32MiniMapDraw drawer;
    const int hidden[] = {0, 1, 2, 8, 11, 16, 22, 23, 24, 41, 51, 54, 57, 60};
    const int shown[] = {3, 4, 7, 9, 10, 12, 15, 17, 21, 25, 40, 42, 50, 52, 53, 55, 56};
    for (int code : hidden)
        EXPECT_FALSE(drawer.IsLayerShown(code)) << code;
    for (int code : shown)
        EXPECT_TRUE(drawer.IsLayerShown(code)) << code;
}

TEST(StratMap, DropsMinutesViewsAndTheEnemyPictureRedrawIt)
{
    Map map;
    CountingStratMap strat;
    strat.Attach();
    for (int code : {1003, 9003, 569001, 569003, 569004, 819902}) {
        const int before = strat.redraws;
        strat.Update(code, nullptr);
        EXPECT_EQ(strat.redraws, before + 1) << code;
    }
    const int before = strat.redraws;
    strat.Update(MapViewNotifier::kZoomChanged, nullptr);
    strat.Update(13201, nullptr);
    EXPECT_EQ(strat.redraws, before);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, nullptr);
    EXPECT_EQ(strat.redraws, before + 1);
    strat.SetShowTerrain(false);
    strat.SetShowForces(false);
    strat.SetDragOutline(false);
    EXPECT_EQ(strat.redraws, before + 4);
    EXPECT_FALSE(strat.GetShowTerrain() || strat.GetShowForces() || strat.GetDragOutline());
}

// The demo as a game, or as the editor shows it.
class DemoDocument : public Win32GameDocument {
public:
    bool IsGame() const override { return !editor; }
    bool IsEditor() const override { return editor; }
    // The player's side without starting the game.
    ScenSide* GetPlayerSide() const override { return side; }
    bool editor = false;
    ScenSide* side = nullptr;
};

class StratMapDemo : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 126, kHeight = 127;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const std::string built = documenttest::BundledFolder();
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(built + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default", fs::copy_options::recursive);
        document = std::make_unique<DemoDocument>();
        document->OpenScenario(folder.Demo());
        document->InitialiseMapDrawing(false);
        view = new Win32GameView();
        document->AddView(view);
        namespace st = platform::styles;
        ASSERT_TRUE(
            platform::CreateWindowEx(*view, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0));
        view->SetEdgeScrolling(false);
        view->SetScaleStep(4);
        view->SetZoomAndScroll(2, 0, 0);
        strat.Attach();
        document->side = document->GetScenario()->GetSides()[0];
        own = document->GetPlayerSide();
        ASSERT_NE(own, nullptr);
        enemy = own->GetOpposingSide();
        ASSERT_NE(enemy, nullptr);
    }
    void TearDown() override
    {
        if (view) {
            platform::DestroyWindow(*view);
            delete view;
        }
    }

    const platform::Image& Draw()
    {
        picture = std::make_unique<platform::Image>(kWidth, kHeight);
        platform::DeviceContext dc(*picture);
        strat.Draw(dc, {0, 0, kWidth, kHeight});
        return *picture;
    }
    // A unit of the side on the map whose dot is its own: no other unit of
    // either side, and not the outline, within three pixels.
    ScenRealForce* LoneUnit(ScenSide& side)
    {
        const platform::Rect outline = strat.GetViewOutline(*view);
        for (const auto& candidate : side.GetForces()) {
            if (!candidate || !candidate->IsOnMap())
                continue;
            const ZRPoint<int32_t> at = strat.MapToArea(candidate->GetLocation());
            auto near = [&](const ZRPoint<int32_t>& p) {
                return std::abs(p.GetX() - at.GetX()) <= 3 && std::abs(p.GetY() - at.GetY()) <= 3;
            };
            bool alone = !(at.GetX() >= outline.left - 4 && at.GetX() <= outline.right + 3 &&
                           at.GetY() >= outline.top - 4 && at.GetY() <= outline.bottom + 3);
            for (ScenSide* s : {own, enemy}) {
                for (const auto& other : s->GetForces())
                    if (other && other != candidate && other->IsOnMap() && near(strat.MapToArea(other->GetLocation())))
                        alone = false;
                for (const auto& other : s->GetIntelForces())
                    if (other && other->IsOnMap() && near(strat.MapToArea(other->GetLocation())))
                        alone = false;
            }
            if (alone)
                return candidate;
        }
        return nullptr;
    }
    // The map point at the middle of the main view.
    ZRPoint<int32_t> ViewCentre() const
    {
        const platform::Size client = view->GetClientSize();
        return view->WindowToMap({client.cx / 2, client.cy / 2});
    }

    documenttest::ProgramFolder folder;
    std::unique_ptr<DemoDocument> document;
    Win32GameView* view = nullptr;
    CountingStratMap strat;
    ScenSide* own = nullptr;
    ScenSide* enemy = nullptr;
    std::unique_ptr<platform::Image> picture;
};

TEST_F(StratMapDemo, DotsOutlineClicksAndDragsOnTheDemo)
{
    // Drawn once to know the map rectangle; the view at its top-left corner.
    Draw();
    ASSERT_GT(strat.GetOverviewCount(), 0);
    const platform::Rect rect = strat.GetMapRect();
    const ZRSize<int32_t> size = strat.GetMapSize();

    // A click in the middle of the map, outside the outline, centres the view there.
    const ZRPoint<int32_t> click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_FALSE(strat.GetViewOutline(*view).Contains({click.GetX(), click.GetY()}));
    ASSERT_TRUE(strat.OnButtonDown(click.GetX(), click.GetY()));
    const int zoom = view->GetZoom();
    const ZRPoint<int32_t> target = strat.AreaToMap(click);
    EXPECT_LE(std::abs(ViewCentre().GetX() - target.GetX()), 1 << zoom);
    EXPECT_LE(std::abs(ViewCentre().GetY() - target.GetY()), 1 << zoom);
    // After a click outside, the view follows the cursor.
    strat.OnDrag(click.GetX() + 4, click.GetY());
    EXPECT_LE(std::abs(ViewCentre().GetX() - (target.GetX() + 4 * size.GetX() / rect.Width())), 1 << zoom);

    // Grabbing the outline and dragging it 10 pixels right moves the centre by
    // 10 x map width / rectangle width map units.
    platform::Rect outline = strat.GetViewOutline(*view);
    const ZRPoint<int32_t> grab((outline.left + outline.right) / 2, (outline.top + outline.bottom) / 2);
    const ZRPoint<int32_t> grabbed = strat.AreaToMap(grab);
    ASSERT_TRUE(strat.OnButtonDown(grab.GetX(), grab.GetY()));
    EXPECT_EQ(strat.GetViewOutline(*view), outline);  // a grab moves nothing
    strat.OnDrag(grab.GetX() + 10, grab.GetY());
    const int32_t expectedX = grabbed.GetX() + 10 * size.GetX() / rect.Width();
    EXPECT_LE(std::abs(ViewCentre().GetX() - expectedX), 1 << zoom);
    EXPECT_LE(std::abs(ViewCentre().GetY() - grabbed.GetY()), 1 << zoom);
    EXPECT_LE(std::abs(strat.GetViewOutline(*view).left - (outline.left + 10)), 1);  // whole pixels

    // The outline's frame in its two colours.
    const platform::Image& image = Draw();
    outline = strat.GetViewOutline(*view);
    for (const platform::Point corner : {platform::Point{outline.left, outline.top},
                                         platform::Point{outline.right - 1, outline.bottom - 1}})
        EXPECT_EQ(image.GetColor(corner.x, corner.y), Win32StratMapBase::kOutlineColour);
    EXPECT_EQ(image.GetColor(outline.left - 1, outline.top - 1), Win32StratMapBase::kOutlineFrameColour);
    EXPECT_EQ(image.GetColor(outline.right, outline.bottom), Win32StratMapBase::kOutlineFrameColour);
    // Inside the map rectangle, away from dots and the outline, is the overview.
    const ZRPoint<int32_t> fill(rect.left + 2, rect.bottom - 3);
    EXPECT_EQ(StratPixel(image, fill), strat.GetOverview().GetColor(2, rect.Height() - 3));
    EXPECT_NE(StratPixel(image, fill), Win32StratMapBase::kBackgroundColour);

    // The picture the developer looks at: the game view and the strategic map beside it.
    platform::DeviceContext vdc = platform::GetWindowDC(*view);
    view->Draw(vdc);
    const platform::Image& shown = *platform::GetWindowBuffer(*view);
    platform::Image both(shown.Width() + 8 + kWidth, shown.Height());
    platform::DeviceContext bdc(both);
    bdc.FillRect({0, 0, both.Width(), both.Height()}, platform::RGB(40, 40, 40));
    bdc.BitBlt(0, 0, shown.Width(), shown.Height(), shown, 0, 0, platform::RasterOp::Copy);
    strat.Draw(bdc, {shown.Width() + 8, 0, shown.Width() + 8 + kWidth, kHeight});
    EXPECT_TRUE(platform::WritePngFile(both, documenttest::BundledFolder() + "/../tests/strat-map-demo.png"));
    EXPECT_EQ(both.GetColor(shown.Width() + 8 + outline.left, outline.top), Win32StratMapBase::kOutlineColour);
    EXPECT_EQ(both.GetColor(shown.Width() + 8 + fill.GetX(), fill.GetY()), StratPixel(image, fill));
}

TEST_F(StratMapDemo, EachPerspectiveDrawsItsOwnDots)
{
    Draw();
    ScenRealForce* friend_ = LoneUnit(*own);
    ScenRealForce* foe = LoneUnit(*enemy);
    ASSERT_NE(friend_, nullptr);
    ASSERT_NE(foe, nullptr);
    const ZRPoint<int32_t> friendAt = strat.MapToArea(friend_->GetLocation());
    const ZRPoint<int32_t> foeAt = strat.MapToArea(foe->GetLocation());
    const ZRDateTime now = document->GetScenario()->GetCurrentTime();

    // The player's picture of the enemy unit, 6 minutes old, where it is; the
    // enemy's picture of the player's unit, current.
    ASSERT_NE(scentest::PlaceContact(*foe, ScenBaseForce::kStatusOnMap, foe->GetLocation(), 80, now - ZRDuration(6)),
              nullptr);
    ASSERT_NE(scentest::PlaceContact(*friend_, ScenBaseForce::kStatusOnMap, friend_->GetLocation(), 80, now), nullptr);
    ASSERT_EQ(foe->GetIntelForce()->GetRecency(), 1);

    struct Case {
        int perspective;
        int enemyPicture;
        bool editor;
        platform::Color friendColour, foeColour;
    };
    const platform::Color kNone = 0;  // the overview's colour: no dot
    const Case cases[] = {
        {0, 3, false, Win32StratMapBase::kOwnColour, Win32StratMapBase::kEnemyColour},
        {0, 1, false, Win32StratMapBase::kOwnColour, kNone},  // a report 6 minutes old is too old for level 1
        {0, 2, false, Win32StratMapBase::kOwnColour, Win32StratMapBase::kEnemyColour},
        {0, 0, false, Win32StratMapBase::kOwnColour, kNone},
        {1, 0, false, Win32StratMapBase::kOwnColour, Win32StratMapBase::kEnemyColour},
        {2, 0, false, Win32StratMapBase::kOwnColour, Win32StratMapBase::kEnemyColour},
        {0, 3, true, Win32StratMapBase::kFirstSideColour, Win32StratMapBase::kSecondSideColour},
    };
    const bool ownFirst = document->GetScenario()->GetSides()[0] == own;
    for (const Case& c : cases) {
        static_cast<ZRMapViewOptions&>(*view).SetPerspective(c.perspective);
        while (view->GetEnemyDisplay() != c.enemyPicture)
            view->NextEnemyDisplay();
        document->editor = c.editor;
        const platform::Image& image = Draw();
        platform::Color friendColour = c.friendColour, foeColour = c.foeColour;
        if (c.editor && !ownFirst)
            std::swap(friendColour, foeColour);
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) {
                const ZRPoint<int32_t> f(friendAt.GetX() + dx, friendAt.GetY() + dy);
                const ZRPoint<int32_t> e(foeAt.GetX() + dx, foeAt.GetY() + dy);
                EXPECT_EQ(StratPixel(image, f), friendColour) << c.perspective << " " << c.enemyPicture;
                if (foeColour == kNone)
                    EXPECT_EQ(StratPixel(image, e), strat.GetOverview().GetColor(e.GetX() - strat.GetMapRect().left,
                                                                         e.GetY() - strat.GetMapRect().top))
                        << c.perspective << " " << c.enemyPicture;
                else
                    EXPECT_EQ(StratPixel(image, e), foeColour) << c.perspective << " " << c.enemyPicture;
            }
    }
    document->editor = false;

    // A reinforcement not yet on the map has no dot; hidden forces none either.
    static_cast<ZRMapViewOptions&>(*view).SetPerspective(1);
    friend_->SetStatus(ScenBaseForce::kStatusReinforcement);
    EXPECT_NE(StratPixel(Draw(), friendAt), Win32StratMapBase::kOwnColour);
    friend_->SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(StratPixel(Draw(), friendAt), Win32StratMapBase::kOwnColour);
    strat.SetShowForces(false);
    EXPECT_NE(StratPixel(Draw(), friendAt), Win32StratMapBase::kOwnColour);
}

} // namespace
