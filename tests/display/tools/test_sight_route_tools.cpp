// The line-of-sight and route tools on small built maps: what a point sees
// along a line and round it, under the weather of the game or the editor's
// daylight, and the route tool's clicks, searches and beeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../map/SightMapFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "map/LineOfSightRequest.h"
#include "map/MapPathCostGrid.h"
#include "map/MapMovementTable.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "support/RouteMapSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// A click made for this view loses the lowest bit of each coordinate, since scale step 1 halves
// map units to pixels; the tests therefore click on even map points.
class SightToolView : public ToolView {
public:
    SightToolView() { SetScaleStep(1); }
    void Redraw() override { ++redraws; }
    bool HasClientArea() const override { return false; }
    int redraws = 0;
};

// The scenario of a test around a map: its terrain table is the scenario's copy.
class ToolWorld {
public:
    explicit ToolWorld(Map& map, MapTerrainTable& table)
    {
        scentest::RegisterClasses();
        builder.Settings("Tools", scentest::At(1944, 6, 10, 6, 0), scentest::At(1944, 6, 12, 6, 0));
        region = builder.AddWeatherRegion("Region");
        builder.Root().SetMap(&map);
        // Because the table is copied here, a test that changes or searches tables has to go
        // through Table(); the map fixture's own table does not follow.
        builder.Root().SetTerrainTable(std::make_unique<MapTerrainTable>(table));
    }
    // Tools and selections go before the map and the table are taken away, so nothing they hold
    // outlives what it was computed on. The map is only lent to the scenario by address, hence the
    // null pointer, while setting a null table gives up the copy.
    ~ToolWorld()
    {
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
    }
    MapTerrainTable& Table() { return *builder.Root().GetTerrainTable(); }

    scentest::ScenarioBuilder builder;
    ScenWeatherRegion* region = nullptr;
};

// Builds the event a view would send, in pixels rather than map units. At scale step 1 the point
// (250, 550) becomes pixel (125, 275). The pixel fields are 16 bits wide, so map coordinates up to
// 65535 fit at this step, which covers the 40000 units of the longest map here.
ToolEvent SightAt(ToolView& view, const P& point, bool control = false)
{
    ToolEvent event;
    event.x = static_cast<int16_t>(point.GetX() >> view.GetScaleStep());
    event.y = static_cast<int16_t>(point.GetY() >> view.GetScaleStep());
    event.control = control;
    event.view = &view;
    return event;
}

// A 40 km by 2 km map with a ridge across it from x 15 to 17 km, 40 high on
// its crest from 15.3 to 16.7 km.
class SightTools : public ::testing::Test {
protected:
    SightTools() : map(40000, 2000, 20)
    {
        map.Rect(26, 15000, 0, 17000, 2000);
        // The second rectangle lies inside the first and leaves 300 units of it on each side, x
        // 15000 to 15300 and 16700 to 17000, as the slopes.
        map.Rect(27, 15300, 0, 16700, 2000);
        map.Build();
        // The world copies the map's table, so the map has to be built before this.
        world = std::make_unique<ToolWorld>(map.GetMap(), map.Table());
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        // Taking the log also empties it, so sounds of an earlier test cannot upset the exact
        // comparisons below.
        platform::TakeSoundLog();
    }
    // Resetting the world here ends the tools while the view still exists. Left to member order,
    // the view, declared last, would be destroyed before them.
    ~SightTools() override { world.reset(); }

    sightfixture::SightMap map;
    std::unique_ptr<ToolWorld> world;
    SightToolView view;
};

TEST_F(SightTools, ALineShowsItsFirstHundredSamplesAndNothingBackOnTheObserverOrAfterTheRelease)
{
    maptools::SelectTool(ToolLOS::kCode);
    // The reference stays good only while this tool is the active one; the test selects no other.
    ToolState& tool = *maptools::GetActiveTool();
    ASSERT_EQ(tool.GetToolCode(), 9);
    EXPECT_EQ(tool.GetCursorCode(), 6);

    const P observer(1000, 1000);
    tool.OnLeftDragBegin(SightAt(view, observer));
    // The drag is 13000 units long, 130 cells of 100 units, and so overruns the 100 samples that
    // are kept. At one sample a cell the last would lie near x 10900, well short of the pointer.
    tool.OnLeftDrag(SightAt(view, P(14000, 1000)));
    // This is a copy, so the later drags do not change it while it is being checked.
    std::vector<ToolSightElement> line = view.GetSightLine();
    ASSERT_EQ(line.size(), 100u) << "130 cells long, the first 100 samples";
    EXPECT_EQ(line.front().point, observer);
    EXPECT_EQ(line[99].point.GetY(), 1000);
    EXPECT_LT(line[99].point.GetX(), 14000);
    EXPECT_GT(line[50].value, CPodFloat(0)) << "open ground in daylight";

    // The release and a drag back onto the observer show nothing.
    tool.OnLeftDrag(SightAt(view, observer));
    EXPECT_TRUE(view.GetSightLine().empty());
    // Dragging away again brings the line back, which shows that returning to the observer only
    // blanked it and did not end the drag. Only the release does that.
    tool.OnLeftDrag(SightAt(view, P(3000, 1000)));
    EXPECT_FALSE(view.GetSightLine().empty());
    tool.OnLeftDragEnd(SightAt(view, P(3000, 1000)));
    EXPECT_TRUE(view.GetSightLine().empty());

    // A drag beyond the map's edge ends on the edge.
    tool.OnLeftDragBegin(SightAt(view, P(39500, 1000)));
    // The map is 2000 units high, so its last row of points is y 1999 and the drag to 9000 is cut
    // there. The x coordinate is kept.
    tool.OnLeftDrag(SightAt(view, P(39500, 9000)));
    line = view.GetSightLine();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back().point, P(39500, 1999));
}

TEST_F(SightTools, TheRidgeHidesTheGroundBehindItFromTheLineAndTheArea)
{
    // From a kilometre west of the ridge the far slope lies out of sight.
    const std::vector<ToolSightElement> line = ToolLOS::ComputeLine(P(14000, 1000), P(24000, 1000));
    ASSERT_FALSE(line.empty());
    // Gives the value of the first sample at or beyond x. The fallback of -5 is neither positive
    // nor zero, so a line that ends too early fails each of the checks below instead of passing as
    // hidden ground.
    const auto at = [&](int32_t x) {
        for (const ToolSightElement& sample : line)
            if (sample.point.GetX() >= x)
                return sample.value;
        return CPodFloat(-5);
    };
    EXPECT_GT(at(14500), CPodFloat(0));
    EXPECT_GT(at(15200), CPodFloat(0)) << "up the near slope";
    // A line keeps its hidden samples with the value 0, whereas the area below leaves hidden cells
    // out altogether.
    EXPECT_EQ(at(18000), CPodFloat(0)) << "behind the crest";
    EXPECT_EQ(at(23500), CPodFloat(0)) << "behind the crest";

    const std::vector<ToolSightElement> area = ToolLOSArea::ComputeArea(P(14000, 1000));
    ASSERT_FALSE(area.empty());
    // The observer's own cell is marked with -1 instead of a visibility, and must appear exactly
    // once.
    const auto centre = std::count_if(area.begin(), area.end(), [](const ToolSightElement& e) {
        return e.value == CPodFloat(-1);
    });
    EXPECT_EQ(centre, 1);
    for (const ToolSightElement& element : area) {
        if (element.point == P(14000, 1000))
            EXPECT_EQ(element.value, CPodFloat(-1));
        else
            EXPECT_GT(element.value, CPodFloat(0)) << element.point.GetX() << "," << element.point.GetY();
        // The area reaches 10000 units, and the extra 200 allow for two cells of rounding at the
        // rim. From x 14000 that range would run to 24000, so the tighter limit of 17500 below can
        // only come from the ridge.
        EXPECT_LE(element.point.DistanceTo(P(14000, 1000)), 10000 + 200);
        EXPECT_LT(element.point.GetX(), 17500) << "behind the crest";
    }
}

TEST_F(SightTools, TheAreaToolBeepsOffTheMapKeepsItsAreaAndADoubleClickComputesNone)
{
    maptools::SelectTool(ToolLOSArea::kCode);
    ToolState* tool = maptools::GetActiveTool();
    ASSERT_EQ(tool->GetToolCode(), 10);
    tool->OnLeftSingleClick(SightAt(view, P(5000, 1000)));
    const size_t cells = view.GetSightArea().size();
    EXPECT_GT(cells, 100u);

    // A y of 3000 lies 1000 units below the map's edge.
    tool->OnLeftSingleClick(SightAt(view, P(5000, 3000)));
    EXPECT_EQ(platform::TakeSoundLog(), std::vector<std::string>{"SystemDefault"});
    EXPECT_EQ(view.GetSightArea().size(), cells) << "a click off the map changes nothing";

    // The view's gestures cancel the pending single click of a double click;
    // the tool goes as the view's dispatch of it ends.
    {
        // The scope stands in for the view's own dispatch. Once it closes the tool has been
        // replaced, so the checks after it ask maptools and the view and no longer use the tool
        // pointer.
        const maptools::DispatchScope dispatch;
        tool->OnLeftClick(SightAt(view, P(9000, 1000)));
        tool->OnLeftDoubleClick(SightAt(view, P(9000, 1000)));
        EXPECT_EQ(view.GetSightArea().size(), cells);
    }
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    EXPECT_TRUE(view.GetSightArea().empty()) << "the area goes with its tool";
}

TEST_F(SightTools, TheEditorSeesInDaylightAndTheGameInItsCurrentHour)
{
    // A moonless night of thick weather.
    ScenHourlyWeather night;
    ScenWeatherRegion::MakeVisibilityConditions(5, night);
    // Only the current hour of the region is changed. The day conditions are never stored in it,
    // so the editor case has to arrive at them without reading the region's weather.
    world->region->SetConditionsAt(world->builder.Root().GetCurrentTime(), night);
    ScenHourlyWeather day;
    ScenWeatherRegion::MakeVisibilityConditions(0, day);

    const struct {
        bool editor;
        const ScenHourlyWeather& hour;
    } cases[] = {{true, day}, {false, night}};
    size_t areas[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        // The document lives for one pass of the loop and decides what CurrentIsEditor answers,
        // both for the request and for the area computed below.
        scentest::TestDocument document(nullptr, cases[i].editor);
        LineOfSightRequest request;
        ToolLOS::SetConditions(request, ScenarioDocument::CurrentIsEditor());
        EXPECT_EQ(request.weather, ScenWeatherRegion::GetObscuration(cases[i].hour)) << i;
        // Light depends on the moon as well as the hour, so the expected value uses the region's
        // own phase in both cases.
        EXPECT_EQ(request.light, ScenWeatherRegion::GetLightLevel(cases[i].hour, world->region->GetMoonPhase())) << i;
        areas[i] = ToolLOSArea::ComputeArea(P(5000, 1000)).size();
    }
    EXPECT_GT(areas[0], 10 * areas[1]) << "the night shows far less";
}

// A 30 x 10 cell map (100 units a cell) with a lake round cells 20 to 24.
class RouteTool : public ::testing::Test {
protected:
    RouteTool() : map(30, 10)
    {
        map.Layer(TerrainCode::kLake, CPodFloat(), CPodFloat());
        map.PutRect(19, 2, 25, 8, TerrainCode::kLake);
        // Putting code 0 back inside the lake leaves a ring of water one cell wide. The cells
        // within it are ordinary ground that no route from outside can reach.
        map.PutRect(20, 3, 24, 7, 0);
        world = std::make_unique<ToolWorld>(*map.map, map.Table());
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::TakeSoundLog();
        ToolSelections::GetInstance();
        maptools::ToolNotices().Attach(&notices);
    }
    ~RouteTool() override
    {
        // The notice source is not part of the fixture, so the recorder has to leave it before it
        // is destroyed.
        maptools::ToolNotices().Detach(&notices);
        world.reset();
    }
    // A tool of the program's factory, owned here: the tests have no document.
    ToolPath& Make(int32_t kind, int32_t movementClass)
    {
        tool = ToolFactory::Get().CreatePathTool(kind, movementClass);
        return static_cast<ToolPath&>(*tool);
    }
    // Null means that no route is drawn.
    const ToolPathDisplay* Display() const { return ToolSelections::GetInstance().GetRouteDisplay(); }

    maptest::RouteMap map;
    std::unique_ptr<ToolWorld> world;
    SightToolView view;
    scentest::Recorder notices;
    std::unique_ptr<ToolState> tool;
};

TEST_F(RouteTool, TwoClicksMakeARouteWithItsTimeAndTheNextClickStartsAgain)
{
    // The travel time is shared by all route tools, so a leftover value is planted to show that
    // making a tool clears it.
    ToolPath::LastTravelTime() = ZRDuration(99);
    ToolPath& path = Make(0, 1);
    EXPECT_EQ(ToolPath::LastTravelTime().GetMinutes(), 0u) << "reset by a new route tool";
    EXPECT_EQ(path.GetToolCode(), 11);
    EXPECT_EQ(path.GetCursorCode(), 6);
    EXPECT_EQ(path.GetRequest().GetOccupancyOption(), 0);

    // At 100 units a cell the two clicks fall in column 2 and column 16 of row 5, both west of the
    // lake.
    path.OnLeftClick(SightAt(view, P(250, 550)));
    EXPECT_TRUE(path.IsStartPlaced());
    path.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    EXPECT_FALSE(path.IsStartPlaced());
    const std::vector<P>& points = Display()->GetPoints();
    ASSERT_GE(points.size(), 2u);
    // The ends may be moved by up to one cell from the points clicked.
    EXPECT_LE(points.front().DistanceTo(P(250, 550)), 100);
    EXPECT_LE(points.back().DistanceTo(P(1650, 550)), 100);
    // 14 cells at 6 km/h: 100 map units a minute.
    const int32_t foot = int32_t(ToolPath::LastTravelTime().GetMinutes());
    // The clicks are 1400 units apart, which takes 14 minutes at 100 units a minute; the upper
    // bound leaves room for a path that is not quite straight.
    EXPECT_GE(foot, 14);
    EXPECT_LE(foot, 20);
    ASSERT_EQ(notices.codes, std::vector<int>{maptools::kRouteFound});
    EXPECT_EQ(notices.arguments.front(), &path);

    // The next click starts a new route and drops the drawn one; a second
    // click on that very start computes nothing but still ends it.
    path.OnLeftClick(SightAt(view, P(450, 550)));
    EXPECT_EQ(Display(), nullptr);
    path.OnLeftClick(SightAt(view, P(450, 550)));
    EXPECT_EQ(Display(), nullptr);
    EXPECT_FALSE(path.IsStartPlaced());
    // Still one notice, from the first route: the click pair on a single point announced nothing.
    EXPECT_EQ(notices.codes.size(), 1u);

    // The motorised tables at 18 km/h.
    ToolPath& motor = Make(2, 5);
    motor.OnLeftClick(SightAt(view, P(250, 550)));
    motor.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    EXPECT_LT(int32_t(ToolPath::LastTravelTime().GetMinutes()), foot);
    // At three times the speed the time is a third, but whole minutes lose up to one, which the
    // factor of 3 turns into up to 3. A walk of 14 minutes becomes 4 or 5, giving 12 or 15.
    EXPECT_NEAR(int32_t(ToolPath::LastTravelTime().GetMinutes()) * 3, foot, 3);

    // Each pair is a movement class and its speed in km/h; classes 1 and 5 are the two driven
    // above.
    const int32_t speeds[][2] = {{1, 6}, {2, 18}, {3, 6}, {4, 18}, {5, 18}};
    for (const auto& speed : speeds)
        EXPECT_EQ(ToolPath::GetTravelSpeed(speed[0]), speed[1]) << speed[0];
}

TEST_F(RouteTool, TheRouteKeepsTheCellsOfItsOwnSearchWhenTheTableSearchesAgain)
{
    ToolPath& path = Make(0, 1);
    path.OnLeftClick(SightAt(view, P(250, 550)));
    path.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    const ToolReachedCells& cells = Display()->GetReachedCells();
    ASSERT_EQ(cells.columns, 30);
    ASSERT_EQ(cells.rows, 10);
    EXPECT_EQ(cells.cellSize, 100);
    EXPECT_TRUE(cells.IsReached(2, 5));
    EXPECT_TRUE(cells.IsReached(16, 5));
    EXPECT_FALSE(cells.IsReached(22, 5)) << "inside the fenced pool";
    // A copy is needed here, because a reference would change along with the cells it is meant to
    // check.
    const std::vector<uint8_t> before = cells.reached;

    // Another search of the same table, as the game's own would run, along
    // the far eastern column: the grid now holds its cells, the route its own.
    RouteCalculation other = path.GetRequest();
    other.SetStartPoint(P(2850, 150));
    other.SetStartJoinPoint(P(2850, 150));
    other.SetEndPoint(P(2850, 950));
    other.SetEndJoinPoint(P(2850, 950));
    FPRouteOutput route;
    ASSERT_TRUE(world->Table().FindQuickestRoute(other, route));
    // This proves that the table's grid really holds the second search; without it the unchanged
    // route below would show nothing.
    ASSERT_TRUE(world->Table().GetPathCostGrid().IsReached(28, 5));
    EXPECT_EQ(Display()->GetReachedCells().reached, before);
    EXPECT_FALSE(Display()->GetReachedCells().IsReached(28, 5));
}

TEST_F(RouteTool, ARouteIntoTheFencedPoolBeepsAndChangesNothing)
{
    ToolPath& path = Make(1, 1);
    EXPECT_EQ(path.GetRequest().GetOccupancyOption(), 1) << "covered";
    path.OnLeftClick(SightAt(view, P(250, 550)));
    path.OnLeftClick(SightAt(view, P(1250, 550)));
    ASSERT_NE(Display(), nullptr);
    const std::vector<P> before = Display()->GetPoints();
    const uint32_t time = ToolPath::LastTravelTime().GetMinutes();
    platform::TakeSoundLog();

    path.OnLeftClick(SightAt(view, P(250, 550)));
    // Column 22, row 5 is inside the ring, so the search fails: it beeps, sends no notice and
    // leaves the last travel time as it was.
    path.OnLeftClick(SightAt(view, P(2250, 550)));
    EXPECT_EQ(platform::TakeSoundLog(), std::vector<std::string>{"SystemDefault"});
    EXPECT_EQ(Display(), nullptr) << "the first click of the pair dropped the route";
    EXPECT_EQ(ToolPath::LastTravelTime().GetMinutes(), time);
    EXPECT_EQ(notices.codes.size(), 1u);

    // Clicks off the map do nothing at all.
    path.OnLeftClick(SightAt(view, P(250, 1550)));
    EXPECT_FALSE(path.IsStartPlaced());
    EXPECT_TRUE(platform::TakeSoundLog().empty());
    EXPECT_FALSE(before.empty());
}

TEST_F(RouteTool, AClickAfterACrossingChangeSearchesTheRebuiltTables)
{
    ToolPath& path = Make(0, 1);
    MapTerrainTable& table = world->Table();
    path.OnLeftClick(SightAt(view, P(250, 550)));
    // A bridge built or blown drops the tables the tool was made with.
    table.DropMovementTables();
    path.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(path.GetRequest().GetMainLegGrid(), table.GetMovementGrid(1, 0));
    // All three legs must move to the rebuilt grid together, since a leg left behind would still
    // refer to a dropped one.
    EXPECT_EQ(path.GetRequest().GetStartLegGrid(), path.GetRequest().GetMainLegGrid());
    EXPECT_EQ(path.GetRequest().GetEndLegGrid(), path.GetRequest().GetMainLegGrid());
}

TEST_F(RouteTool, ARightDragKeepsTheToolAndAToolSwitchOrASelectionChangeDropsTheRoute)
{
    ToolPath& path = Make(0, 1);
    path.OnLeftClick(SightAt(view, P(250, 550)));
    path.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    path.OnRightDragBegin(SightAt(view, P(500, 500)));
    path.OnRightDrag(SightAt(view, P(700, 500)));
    EXPECT_EQ(path.GetToolCode(), 11);
    // While the drag lasts only the cursor changes; the tool code stays that of the route tool.
    EXPECT_EQ(path.GetCursorCode(), ToolState::kPanCursor);
    path.OnRightDragEnd(SightAt(view, P(700, 500)));
    EXPECT_NE(Display(), nullptr);

    ScenSide* side = maptest::AddNew<ScenSide>(world->builder.Database());
    ToolSelections::GetInstance().Select(ToolSelectedSide(side));
    EXPECT_EQ(Display(), nullptr) << "a selection change";
    // A second route is drawn so that the tool switch below has something to drop.
    path.OnLeftClick(SightAt(view, P(250, 550)));
    path.OnLeftClick(SightAt(view, P(1650, 550)));
    ASSERT_NE(Display(), nullptr);
    // The route tool belongs to the fixture and was never the active one, so it is the switch
    // itself that drops the route, not the end of the tool.
    maptools::SelectTool(ToolLOS::kCode);
    EXPECT_EQ(Display(), nullptr);
}

} // namespace
