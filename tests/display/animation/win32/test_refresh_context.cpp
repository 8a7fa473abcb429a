// The map view's drawing context, one table of drawings on the headless
// desktop's images, each probed pixel by pixel: points through the zoom, the
// scroll origin and the draw offset; every route pair; corners and smooth
// points of legs and curves; circles that scale with the zoom and discs that do
// not; selection brackets; pens of every width; way-point icons in their
// states and icon frames. After every call the device context holds the pen
// and brush it held before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../../scenario/model/VictoryTestSupport.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/icons/IconResources.h"
#include "display/icons/Win32TaskIcons.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace {

using platform::Color;
using platform::RGB;
using Leg = GameAnimRefreshContext::RouteLeg;
using MP = ZRPoint<int32_t>;
using victorytest::P;

// No colour expected of a drawing equals this one, so a probe that reads it proves the pixel was
// left untouched.
constexpr Color kContextGround = RGB(40, 90, 40);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kYellow = RGB(255, 255, 0);
constexpr Color kGrey = RGB(182, 182, 182);
constexpr Color kOlive = RGB(166, 166, 0);
constexpr Color kDarkBlue = RGB(0, 0, 182);
constexpr Color kGreen = RGB(0, 255, 0);
constexpr Color kCyan = RGB(0, 255, 255);
constexpr Color kRed = RGB(220, 30, 30);
// The unselected way-point icon has this colour at (151, 61), where the selected one has yellow,
// so that one pixel tells the two icons apart.
constexpr Color kPaper = RGB(248, 248, 244);

// A map point that lands on pixel (x, y) at zoom 6 with no scroll.
MP Px(int32_t x, int32_t y) { return MP(x * 64, y * 64); }

// Coordinates are logical ones of the device context, whose origin the test puts at pixel (20,
// 20). A probe at (-7, 42) therefore reads image pixel (13, 62), and on the 240 by 180 image x may
// run from -20 to 219 and y from -20 to 159.
struct Probe {
    int32_t x, y;
    Color colour;
    bool same = true; // false: anything but this colour
};

// Each case is drawn on an image of its own, so the order of the cases does not matter. An empty
// probe list is a check too: the whole image must then equal plain ground.
struct Case {
    std::string name;
    int16_t zoom = 6;
    int32_t originX = 0, originY = 0;
    std::function<void(Win32GameAnimRefreshContext&)> draw;
    std::vector<Probe> probes;
};

// The probes of a route leg across its middle column: core, edge either side, ground beyond.
std::vector<Probe> Across(int32_t x, int32_t y, Color core, Color edge)
{
    // This fits horizontal legs only. For y = 30 the core is row 30, the edges are rows 29 and 31,
    // and rows 28 and 32 must still be ground, which fixes the total width at three pixels.
    return {{x, y, core}, {x, y - 1, edge}, {x, y + 1, edge}, {x, y - 2, kContextGround}, {x, y + 2, kContextGround}};
}

// Both tests start from a way point at pixel (150, 60) whose marker is of kind 2 and has an
// achieved objective. GoogleTest builds a new fixture for each test, so one test may take the
// objective away without disturbing the other.
class RefreshContext : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below use the scenario it makes, such as
        // the allied side.
        victorytest::VictoryFixture::SetUp();
        RegisterIconResources();
        task.SetType(kTaskDefend);
        // Half of 1280 is 640 map units, which is 10 pixels at zoom 6. The frontage circle round x
        // = 150 therefore has its outline at columns 140 and 159.
        task.SetFrontage(1280);
        task.AppendWaypoint(Px(150, 60));
        // The cast gives the null pointer a type to choose the constructor by. The 2 is the
        // marker's kind, from which the icon's state is later expected.
        marker = new GameAnimTask(static_cast<ScenTask*>(nullptr), 2);
        wayPoint = new GameAnimWayPoint(marker.Get(), task, 0);
        // The frontage circle is drawn from this snapshot, so the task must have its frontage
        // before it is read here.
        marker->GetData().ReadFromGameTask(task);
        // An objective held from the first minute: achieved.
        ScenTask* held = DefendTask(P(1500, 1500), 0, 9);
        // an area of 640 map units' radius
        held->SetFrontage(1280);
        // Frontage and depth are equal, and the radius asserted below is half of either. The
        // objective circle thus covers the same columns as the frontage circle, 140 to 159.
        held->SetDepth(1280);
        scentest::AddObjective(*allies, *held, {0, 10});
        Run(0, 0);
        auto objective = std::make_unique<GameAnimObjectiveData>(&marker->GetData());
        // The objective is filled from a different task from the one the way point belongs to. Its
        // circle still lies round the way point at (150, 60): only the radius comes from the
        // objective.
        objective->Fill(*held);
        // A fatal failure in SetUp keeps the test body from running, so no drawing is probed with
        // an objective in the wrong state.
        ASSERT_TRUE(objective->IsAchieved());
        ASSERT_EQ(objective->GetAreaRadius(), 640);
        marker->GetData().SetObjectiveData(std::move(objective));
    }

    // Declared before the two pointers, the task is destroyed after they have let go of the
    // objects built from it.
    GameTask task;
    CPtr<GameAnimTask> marker;
    CPtr<GameAnimWayPoint> wayPoint;
};

TEST_F(RefreshContext, EveryOperationDrawsWhereItsRulesSay)
{
    const GameAnimWayPointData& point = wayPoint->GetData();
    // Makes a drawing function from a route method. The inner lambda copies the method pointer
    // because it outlives this call. The leg runs from x = 10 to x = 60, so its middle column is
    // 35.
    const auto route = [](void (Win32GameAnimRefreshContext::*op)(const Leg&)) {
        return [op](Win32GameAnimRefreshContext& c) { (c.*op)(Leg{Px(10, 30), Px(60, 30)}); };
    };
    std::vector<Case> cases = {
        {"a map point through the zoom and the scroll origin", 6, 100, 50,
         [](auto& c) { c.DrawLine(MP(6400, 6400), MP(6464, 6400), ZRColor(0x00FFFFu), 0); },
         {{0, 50, kYellow}, {1, 50, kContextGround}, {-1, 50, kContextGround}}},
        {"the same point with the draw offset", 6, 100, 50,
         [](auto& c) {
             c.SetDrawOffset(-7, -8);
             c.DrawLine(MP(6400, 6400), MP(6464, 6400), ZRColor(0x00FFFFu), 0);
         },
         {{-7, 42, kYellow}, {0, 50, kContextGround}}},
        {"white route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteWhite), Across(35, 30, kWhite, kBlack)},
        {"yellow route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteYellow),
         Across(35, 30, kYellow, kBlack)},
        {"grey on blue route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteGreyOnBlue),
         Across(35, 30, kGrey, kDarkBlue)},
        {"olive on blue route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteOliveOnBlue),
         Across(35, 30, kOlive, kDarkBlue)},
        {"grey route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteGrey), Across(35, 30, kGrey, kBlack)},
        {"olive route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteOlive),
         Across(35, 30, kOlive, kBlack)},
        {"green route", 6, 0, 0, route(&Win32GameAnimRefreshContext::DrawRouteGreen), Across(35, 30, kGreen, kBlack)},
        {"a leg of one point is that point twice", 6, 0, 0, [](auto& c) { c.DrawRouteWhite(Leg{Px(40, 40)}); },
         {{40, 40, kBlack}, {39, 40, kBlack}, {40, 43, kContextGround}}},
        {"an empty leg draws nothing", 6, 0, 0, [](auto& c) { c.DrawRouteWhite(Leg{}); }, {}},
        {"the middle point of a leg is smooth, its ends corners", 6, 0, 0,
         [](auto& c) { c.DrawRouteWhite(Leg{Px(10, 10), Px(50, 10), Px(50, 50)}); },
         {{10, 10, kWhite}, {40, 20, kWhite}, {50, 10, kContextGround}, {50, 49, kContextGround, false}}},
        {"curve points: smooth ones round off, corners stay", 6, 0, 0,
         [](auto& c) {
             // The flag marks a smooth point, which bends the line without lying on it. Halfway
             // along, x is (10 + 2 * 50 + 50) / 4 = 40 and y is (60 + 2 * 60 + 100) / 4 = 70,
             // which is the red pixel probed, while (50, 60) itself stays ground.
             c.DrawCurve({{Px(10, 60).GetX(), Px(10, 60).GetY(), false},
                          {Px(50, 60).GetX(), Px(50, 60).GetY(), true},
                          {Px(50, 100).GetX(), Px(50, 100).GetY(), false},
                          {Px(90, 100).GetX(), Px(90, 100).GetY(), false}},
                         ZRColor(kRed), 1);
         },
         {{10, 60, kRed}, {40, 70, kRed}, {50, 60, kContextGround}, {70, 100, kRed}}},
        {"a circle of 640 map units is 20 pixels wide at zoom 6", 6, 0, 0,
         [](auto& c) { c.DrawCircle(MP(6400, 6400), 640, ZRColor(kRed), 1); },
         {{90, 100, kRed}, {109, 100, kRed}, {89, 100, kContextGround}, {110, 100, kContextGround}, {100, 100, kContextGround},
          {100, 90, kRed}, {100, 109, kRed}}},
        {"and 10 pixels wide at zoom 7", 7, 0, 0, [](auto& c) { c.DrawCircle(MP(6400, 6400), 640, ZRColor(kRed), 1); },
         {{45, 50, kRed}, {54, 50, kRed}, {44, 50, kContextGround}, {55, 50, kContextGround}, {50, 50, kContextGround}}},
        {"selection brackets of a 10 by 20 rectangle: 3 wide and 6 high", 6, 0, 0,
         [](auto& c) { c.DrawSelectionCorners(ZRRect<int32_t>(Px(20, 20), Px(30, 40))); },
         {{20, 20, kYellow}, {23, 20, kYellow}, {24, 20, kContextGround}, {20, 25, kYellow}, {20, 26, kContextGround},
          {27, 20, kYellow}, {26, 20, kContextGround}, {30, 25, kYellow}, {30, 26, kContextGround},
          {23, 40, kYellow}, {20, 35, kYellow}, {20, 34, kContextGround}, {27, 40, kYellow}, {30, 35, kYellow},
          {25, 30, kContextGround}}},
        {"a frontage circle of half the snapshot's frontage", 6, 0, 0,
         [&](auto& c) { c.DrawFrontageCircle(point, marker->GetData()); },
         {{140, 60, kYellow}, {159, 60, kYellow}, {139, 60, kContextGround}, {150, 60, kContextGround}}},
        {"an objective circle of the objective's radius", 6, 0, 0, [&](auto& c) { c.DrawObjectiveCircle(point); },
         {{140, 60, kYellow}, {159, 60, kYellow}, {139, 60, kContextGround}, {160, 60, kContextGround}, {150, 60, kContextGround}}},
        {"an achieved objective's icon has state 18: row 4 in its frames", 6, 0, 0,
         [&](auto& c) { c.DrawWayPointIcon(point); },
         {{149, 59, kGreen}, {148, 58, kBlack}, {151, 61, kPaper}, {147, 57, kContextGround}}},
        {"selected it has state 26: row 5", 6, 0, 0, [&](auto& c) { c.DrawSelectedWayPointIcon(point); },
         {{149, 59, kGreen}, {148, 58, kBlack}, {151, 61, kYellow}}},
        {"a way-point frame", 6, 0, 0, [&](auto& c) { c.DrawWayPointFrame(point); },
         {{150, 60, kCyan}, {165, 60, kCyan}, {165, 76, kCyan}, {150, 76, kCyan}, {157, 68, kContextGround}}},
        {"an icon frame", 6, 0, 0, [](auto& c) { c.DrawIconFrame(Px(5, 5)); },
         {{5, 5, kCyan}, {20, 5, kCyan}, {20, 21, kCyan}, {5, 21, kCyan}, {21, 5, kContextGround}}},
    };
    // A disc of radius 6 is 12 pixels wide at every zoom.
    for (int16_t zoom = 1; zoom <= 7; ++zoom)
        cases.push_back({"a disc of radius 6 at zoom " + std::to_string(zoom), zoom, 0, 0,
                         [zoom](auto& c) {
                             // The centre is shifted up by the zoom so that it lands on pixel
                             // (100, 80) at each level, while the radius is given in pixels and
                             // stays 6. The outline is then at columns 94 and 105 every time.
                             c.DrawDisc(MP(100 << zoom, 80 << zoom), ZRColor(kRed), ZRColor(kBlack), 6, 1);
                         },
                         {{94, 80, kBlack}, {105, 80, kBlack}, {93, 80, kContextGround}, {106, 80, kContextGround},
                          {100, 74, kBlack}, {100, 73, kContextGround}, {100, 80, kRed}}});
    // Pens of widths 0 to 5 across a line.
    for (int16_t width = 0; width <= 5; ++width) {
        // Widths 0 and 1 both give a line one pixel thick.
        const int32_t w = width < 2 ? 1 : width;
        // The halving rounds down, so an even width has its extra row above the line: width 4
        // covers rows 98 to 101, width 5 rows 98 to 102.
        const int32_t top = 100 - w / 2;
        cases.push_back({"a line of pen width " + std::to_string(width), 6, 0, 0,
                         [width](auto& c) { c.DrawLine(Px(20, 100), Px(80, 100), ZRColor(kRed), width); },
                         {{50, top, kRed}, {50, top + w - 1, kRed}, {50, top - 1, kContextGround}, {50, top + w, kContextGround}}});
    }

    // No case draws with this pen or the brush below, so a drawing call that leaves its own
    // selected shows up in the comparisons after the probes.
    const platform::Pen sentinelPen{platform::PenStyle::Solid, 4, RGB(1, 2, 3)};
    const platform::Brush sentinelBrush{platform::BrushStyle::Solid, RGB(4, 5, 6)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Image image(240, 180, kContextGround);
        platform::DeviceContext dc(image);
        // Logical (0, 0) is pixel (20, 20), so that points left of the origin show.
        dc.SetViewportOrigin({20, 20});
        dc.SelectPen(sentinelPen);
        dc.SelectBrush(sentinelBrush);
        ZRMapViewOptions options;
        options.SetScaleStep(c.zoom);
        Win32GameAnimRefreshContext context(dc, c.originX, c.originY, options);
        c.draw(context);
        for (const Probe& p : c.probes) {
            if (p.same)
                EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
            else
                EXPECT_NE(dc.GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
        }
        if (c.probes.empty())
            EXPECT_EQ(image, platform::Image(240, 180, kContextGround));
        // The drawing context is still alive here, so the pen and brush must have been put back by
        // the drawing calls themselves and not by its destructor.
        EXPECT_EQ(dc.GetPen().style, sentinelPen.style);
        EXPECT_EQ(dc.GetPen().width, sentinelPen.width);
        EXPECT_EQ(dc.GetPen().color, sentinelPen.color);
        EXPECT_EQ(dc.GetBrush().style, sentinelBrush.style);
        EXPECT_EQ(dc.GetBrush().color, sentinelBrush.color);
    }
}

TEST_F(RefreshContext, AWayPointIconsStateFollowsItsTaskKind)
{
    // Nothing is drawn in this test; the small image only gives the device context something to
    // stand on.
    platform::Image image(10, 10);
    platform::DeviceContext dc(image);
    Win32GameAnimRefreshContext context(dc, 0, 0, ZRMapViewOptions());
    EXPECT_EQ(context.GetWayPointIconState(wayPoint->GetData()), 18);
    // Without an objective, or one not achieved: 2.
    marker->GetData().SetObjectiveData(nullptr);
    // The same way point now gives another state, so the state follows the marker's present data.
    // The check for 18 has to come first, as the objective is not put back.
    EXPECT_EQ(context.GetWayPointIconState(wayPoint->GetData()), 2);
    for (int32_t kind : {0, 1}) {
        CPtr<GameAnimTask> other(new GameAnimTask(static_cast<ScenTask*>(nullptr), kind));
        // The task and the index are those of the fixture's way point; only the marker's kind
        // differs, and without an objective the state equals it.
        CPtr<GameAnimWayPoint> wp(new GameAnimWayPoint(other.Get(), task, 0));
        EXPECT_EQ(context.GetWayPointIconState(wp->GetData()), kind);
    }
    // The conversions: a rectangle's corners each as a point.
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext zoomed(dc, 100, 50, options);
    EXPECT_EQ(zoomed.MapToScreen(MP(6400, 6400)), (platform::Point{0, 50}));
    // Negative coordinates round down, not towards zero: -65 becomes -2 and -1 becomes -1, and
    // taking off the origin gives -102 and -51. Division that truncates would give -101 and -50.
    EXPECT_EQ(zoomed.MapToScreen(MP(-65, -1)), (platform::Point{-102, -51}));
    // The far corner is 640 / 64 - 100 = -90 and 1280 / 64 - 50 = -30, so the scroll origin is
    // taken off both corners.
    EXPECT_EQ(zoomed.MapRectToScreen(ZRRect<int32_t>(0, 0, 640, 1280)), (platform::Rect{-100, -50, -90, -30}));
    // The zoom level is taken modulo 32 as a shift.
    options.SetScaleStep(38);
    Win32GameAnimRefreshContext wrapped(dc, 0, 0, options);
    // 38 leaves 6 modulo 32, and 6400 shifted right by 6 is 100, with no scroll origin to take
    // off.
    EXPECT_EQ(wrapped.MapToScreen(MP(6400, 6400)), (platform::Point{100, 100}));
}

} // namespace
