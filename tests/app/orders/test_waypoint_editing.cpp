// Editing a game task's route: the change level of each edit, the In-Situ
// formation giving way to a route, and every placed point moved to where the
// task's units can use it, with the player's reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OrdersTestSupport.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/RouteMapSupport.h"
#include "support/ScenarioTestDoubles.h"

using namespace orderstest;

namespace {

using P = ZRPoint<int32_t>;

// Edits the routes of game tasks on a small map with a lake and checks the change level, the
// formation type and where each point ends up. RouteWorld lends its map and terrain table to the
// scenario for its own lifetime and makes the plan the tasks refer to. Reports hooks the plan's
// global services, so what is told to the player lands in two shared lists; it has to exist before
// the edit it watches. Tests that read a level call ClearChanges after laying the route, so that
// it comes from the edit alone.
struct Reports {
    // Static, so the service callbacks reach the lists without capturing an object. They outlive
    // each Reports, which is why the constructor empties them.
    static inline std::vector<std::pair<ScenBaseForce*, bool>> adjusted;
    static inline std::vector<ScenBaseForce*> outOfRange;

    Reports()
    {
        adjusted.clear();
        outOfRange.clear();
        GamePlan::Services().reportLocationAdjusted = [](ScenBaseForce* force, bool flag) {
            adjusted.emplace_back(force, flag);
        };
        GamePlan::Services().reportTargetOutOfRange = [](ScenBaseForce* force) { outOfRange.push_back(force); };
    }
    // Puts default services back, so no callback of this test stays in the global table for the
    // next one.
    ~Reports() { GamePlan::Services() = GamePlanServices(); }
};

// A 20 x 20 cell map (2000 units square) with a lake over cells 2 to 4.
class RouteWorld {
public:
    RouteWorld() : map(20, 20)
    {
        map.Layer(TerrainCode::kLake, CPodFloat(), CPodFloat());
        // Both corners are included: cells 2 to 4 at 100 units each cover 200 up to but not
        // including 500, the bounds InLake tests.
        map.PutRect(2, 2, 4, 4, TerrainCode::kLake);
        world.Scenario().SetMap(map.map);
        world.Scenario().SetTerrainTable(std::make_unique<MapTerrainTable>(map.Table()));
        plan = std::make_unique<GamePlan>(world.side);
        world.side->CopyOnMapGroupToPlanOwn(*plan);
        plan->RebuildGroups();
    }
    ~RouteWorld()
    {
        // The plan goes first, while the scenario still has its map. The scenario must then let go
        // of map and table here, since the map member is destroyed before world.
        plan.reset();
        world.Scenario().SetMap(nullptr);
        world.Scenario().SetTerrainTable(nullptr);
    }

    // A task for a unit standing at the origin, with the group values given
    // and kept for the rest of the test.
    std::unique_ptr<GameTask> TaskFor(int unit, int32_t type, const P& origin,
                                      const std::function<void(ForceGroupValues&)>& values = {})
    {
        world.units[unit]->SetLocation(origin);
        auto task = std::make_unique<GameTask>(plan.get(), 100 + unit);
        task->GetForceGroup().SetRootForce(world.units[unit]);
        ForceGroupValues* cache = task->GetForceGroup().CreateValuesCache();
        // Dated 100000 minutes past kEnd, so the values set here are not taken as out of date and
        // worked out again.
        cache->date = ZRDateTime(kEnd.GetMinutes() + 100000);
        if (values)
            values(*cache);
        task->SetType(type);
        return task;
    }

    static bool InLake(const P& p) { return p.GetX() >= 200 && p.GetX() < 500 && p.GetY() >= 200 && p.GetY() < 500; }

    OrdersWorld world;
    maptest::RouteMap map;
    std::unique_ptr<GamePlan> plan;
};

// Open-ground routes: no point moves, so each edit shows only its level.
TEST(WaypointEditing, EachEditRaisesTheLevelOfWhatItChanges)
{
    RouteWorld rw;
    enum Op { kMove, kRemove, kInsertAfter, kInsertAt, kInsertFirst, kAppend };
    struct Case {
        const char* name;
        int32_t type;
        int points;
        Op op;
        int index;
        int32_t level;  // 0: nothing changes
    };
    // Level 8 goes with the last point, and for attack and probe with the one before it too;
    // earlier points give 7. Inserting at 2 into an attack of three makes the new point next to
    // last of four, so 8; at 1 it lies farther back, so 7. A probe's single point becomes the last
    // of two, so a point put before it gives 8. Inserting at 3 into three points is refused: that
    // place is left to an append.
    const Case cases[] = {
        {"move middle", kTaskMove, 3, kMove, 1, 7},
        {"move last", kTaskMove, 3, kMove, 2, 8},
        {"remove first", kTaskMove, 3, kRemove, 0, 7},
        {"remove last", kTaskMove, 3, kRemove, 2, 8},
        {"insert after last", kTaskMove, 3, kInsertAfter, 2, 8},
        {"insert after first", kTaskMove, 3, kInsertAfter, 0, 7},
        {"insert at 0 of two", kTaskMove, 2, kInsertAt, 0, 7},
        {"insert first of two", kTaskMove, 2, kInsertFirst, 0, 7},
        {"insert first of none", kTaskMove, 0, kInsertFirst, 0, 8},
        {"append", kTaskMove, 3, kAppend, 0, 8},
        {"attack: move forming-up", kTaskAttack, 3, kMove, 1, 8},
        {"attack: remove forming-up", kTaskAttack, 3, kRemove, 1, 8},
        {"attack: move first", kTaskAttack, 3, kMove, 0, 7},
        {"attack: insert before last", kTaskAttack, 3, kInsertAt, 2, 8},
        {"attack: insert at 1", kTaskAttack, 3, kInsertAt, 1, 7},
        {"probe: insert first of one", kTaskProbe, 1, kInsertFirst, 0, 8},
        {"no such way-point: move", kTaskMove, 3, kMove, 3, 0},
        {"no such way-point: remove", kTaskMove, 3, kRemove, -1, 0},
        {"no such way-point: insert after", kTaskMove, 3, kInsertAfter, 3, 0},
        {"no such way-point: insert at", kTaskMove, 3, kInsertAt, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTask task(rw.plan.get(), 1);
        task.SetType(c.type);
        std::vector<P> route;
        for (int i = 0; i < c.points; ++i)
            route.push_back({1000 + 200 * i, 1000});
        task.SetWaypoints(route);
        task.ClearChanges();
        // Differs from every route point used here, so a move to it is a real change; a move onto
        // the same place would leave level 0.
        const P point(1100, 1300);
        switch (c.op) {
        case kMove: task.MoveWaypoint(c.index, point); break;
        case kRemove: task.RemoveWaypoint(c.index); break;
        case kInsertAfter: task.InsertWaypointAfter(c.index, point); break;
        case kInsertAt: task.InsertWaypointAt(c.index, point); break;
        case kInsertFirst: task.InsertFirstWaypoint(point); break;
        case kAppend: task.AppendWaypoint(point); break;
        }
        EXPECT_EQ(task.GetChangeLevel(), c.level);
        EXPECT_EQ(task.IsModified(), c.level != 0);
        int expected = c.points;
        if (c.level != 0)
            expected += c.op == kMove ? 0 : c.op == kRemove ? -1 : 1;
        ASSERT_EQ(task.GetWaypointCount(), expected);
        const int placed = c.op == kInsertAfter ? c.index + 1
                           : c.op == kInsertFirst ? 0
                           : c.op == kAppend ? expected - 1
                                             : c.index;
        if (c.level != 0 && c.op != kRemove) {
            EXPECT_EQ(task.GetWaypoint(placed), point);
        }
    }

    // A way-point moved onto its own place changes nothing.
    GameTask task(rw.plan.get(), 2);
    task.SetWaypoints({{1000, 1000}, {1200, 1000}});
    task.ClearChanges();
    task.MoveWaypoint(1, {1200, 1000});
    EXPECT_EQ(task.GetChangeLevel(), 0);
    EXPECT_FALSE(task.IsModified());
}

TEST(WaypointEditing, AnInSituTaskTakingARouteBecomesUnspecified)
{
    RouteWorld rw;
    GameTask task(rw.plan.get(), 1);
    task.SetWaypoints({{1000, 1000}, {1200, 1000}});
    task.SetFormationType(10);
    // Removing a point leaves type 10 alone, even with one point left. Appending and moving each
    // turn it into 11, so type 10 is set again between them.
    task.RemoveWaypoint(0);
    EXPECT_EQ(task.GetFormationType(), 10);
    task.AppendWaypoint({1400, 1000});
    EXPECT_EQ(task.GetFormationType(), 11);
    task.SetFormationType(10);
    task.MoveWaypoint(0, {900, 900});
    EXPECT_EQ(task.GetFormationType(), 11);
}

TEST(WaypointEditing, SetLocationLeavesOnlyThePoint)
{
    RouteWorld rw;
    GameTask task(rw.plan.get(), 1);
    task.SetWaypoints({{1000, 1000}, {1200, 1000}, {1400, 1000}});
    task.ClearChanges();
    // Three points shrink to the one given, and the level is 8, as for a change to the last point.
    task.SetLocation({1500, 1500});
    ASSERT_EQ(task.GetWaypointCount(), 1);
    EXPECT_EQ(task.GetLocation(), P(1500, 1500));
    EXPECT_EQ(task.GetChangeLevel(), 8);

    // One way-point: the same point changes nothing, another one flags the task.
    task.ClearChanges();
    task.SetLocation({1500, 1500});
    EXPECT_EQ(task.GetChangeLevel(), 0);
    EXPECT_FALSE(task.IsModified());
    task.SetLocation({1600, 1500});
    EXPECT_EQ(task.GetLocation(), P(1600, 1500));
    EXPECT_EQ(task.GetChangeLevel(), 8);
    EXPECT_TRUE(task.IsModified());

    // A new task's location is moved out of the lake for foot movement.
    GameTask fresh(rw.plan.get(), 2);
    fresh.SetLocation({350, 350});
    EXPECT_FALSE(RouteWorld::InLake(fresh.GetLocation()));
    EXPECT_EQ(fresh.GetWaypointCount(), 1);
}

TEST(WaypointEditing, AFireTargetBeyondReachIsReportedAndLeftWherePlaced)
{
    RouteWorld rw;
    scentest::TestDocument game;
    Reports reports;
    // Direct fire in every band up to 1000 units.
    auto task = rw.TaskFor(0, kTaskFire, {100, 1000}, [](ForceGroupValues& v) {
        for (int b = 0; b <= 4; ++b)
            v.antiPersonnel[1][b] = 10;
    });
    task->ClearChanges();
    // The unit stands at (100, 1000), so this target is 1200 units away, past the reach of 1000;
    // the point is kept and the unit reported.
    task->AppendWaypoint({1300, 1000});
    EXPECT_EQ(task->GetLocation(), P(1300, 1000));
    ASSERT_EQ(reports.outOfRange.size(), 1u);
    EXPECT_EQ(reports.outOfRange[0], rw.world.units[0]);

    // Within reach nothing is said; a target off the map is clamped onto it,
    // here beyond reach again.
    task->MoveWaypoint(0, {1100, 1000});
    // 1100 less 100 is exactly 1000, so the limit itself counts as within reach. The list still
    // holds the first report, hence 1.
    EXPECT_EQ(reports.outOfRange.size(), 1u);
    // The y of 2400 becomes 1999, the last unit of the map. From the unit that is 950 across and
    // 999 down, about 1379 units, so a second report follows.
    task->MoveWaypoint(0, {1050, 2400});
    EXPECT_EQ(task->GetLocation(), P(1050, 1999));
    EXPECT_EQ(reports.outOfRange.size(), 2u);
}

TEST(WaypointEditing, AdjustingTheWholeRoute)
{
    RouteWorld rw;
    Reports reports;

    // A fire task's target is never moved; the range is taken in 64 bits.
    auto bombard = rw.TaskFor(0, kTaskBombard, {100, 100}, [](ForceGroupValues& v) { v.maxBombardRange = 5000; });
    // In the lake, but about 354 units off and well within 5000, so neither a move nor a report is
    // due.
    bombard->SetWaypoints({{350, 350}});
    bombard->ClearChanges();
    bombard->AdjustWaypoints();
    EXPECT_EQ(bombard->GetLocation(), P(350, 350));
    EXPECT_EQ(bombard->GetChangeLevel(), 0);
    EXPECT_TRUE(reports.outOfRange.empty());
    // Each leg is 59900 and its square 3588010000, past the signed 32-bit limit of 2147483647; a
    // wrapped sum could come out negative and pass as within range. The point also lies off the
    // map and still stays put.
    bombard->SetWaypoints({{60000, 60000}});
    bombard->AdjustWaypoints();
    EXPECT_EQ(bombard->GetLocation(), P(60000, 60000));
    EXPECT_EQ(reports.outOfRange.size(), 1u);

    // A Move through the lake: the middle point moves (7), then the last (8).
    auto move = rw.TaskFor(1, kTaskMove, {100, 100});
    // Of the three, the middle point alone lies in the lake. The last one stays, so the level
    // stops at 7.
    move->SetWaypoints({{1000, 100}, {300, 300}, {1500, 1500}});
    move->ClearChanges();
    move->AdjustWaypoints();
    EXPECT_FALSE(RouteWorld::InLake(move->GetWaypoint(1)));
    EXPECT_EQ(move->GetWaypoint(0), P(1000, 100));
    EXPECT_EQ(move->GetChangeLevel(), 7);
    EXPECT_TRUE(move->IsModified());
    // Outside a game too, the route's owner is told.
    ASSERT_EQ(reports.adjusted.size(), 1u);
    EXPECT_EQ(reports.adjusted[0], std::make_pair(static_cast<ScenBaseForce*>(rw.world.units[1]), false));

    move->SetWaypoints({{1000, 100}, {400, 400}});
    move->ClearChanges();
    move->AdjustWaypoints();
    EXPECT_EQ(move->GetChangeLevel(), 8);

    // A sound route changes nothing.
    move->ClearChanges();
    // Runs over its own result: the moved point must be accepted as it stands, or each pass would
    // move and report it again.
    move->AdjustWaypoints();
    EXPECT_EQ(move->GetChangeLevel(), 0);
    EXPECT_EQ(reports.adjusted.size(), 2u);
}

TEST(WaypointEditing, OutsideAGameAPointIsMovedWithoutAReport)
{
    RouteWorld rw;
    // With this document the appended point leaves the lake in silence, while AdjustWaypoints
    // reported in the test above with no document at all.
    scentest::TestDocument editor(nullptr, true);
    Reports reports;
    auto task = rw.TaskFor(0, kTaskMove, {100, 100});
    task->SetWaypoints({{1000, 100}});
    task->AppendWaypoint({300, 300});
    EXPECT_FALSE(RouteWorld::InLake(task->GetLocation()));
    EXPECT_TRUE(reports.adjusted.empty());
}

}  // namespace
