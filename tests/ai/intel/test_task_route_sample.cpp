// Task routes over the shared sample terrain: the river is crossed only at the
// bridge that carries the east-west road.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabRegistration.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/MapSupport.h"

namespace {

using P = ZRPoint<int32_t>;
using maptest::CellCentre;
namespace sample = maptest::sample;

// The river fills two cell columns. Cells are 100 units wide, so columns 14 and 15 cover x from
// 1400 to 1599.
constexpr int kRiverWest = 14;
constexpr int kRiverEast = 15;
constexpr int kRoadRow = 15;

// Each test gets a fresh fixture, so no unit, task or route carries over. Tests place a unit, give
// it a task, rebuild the task's route and check the resulting points against the river columns and
// the road row.
class SampleRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before the terrain and the scenario are created below.
        RegisterFoundationClasses();
        RegisterMapClasses();
        RegisterEstabClasses();
        RegisterScenarioClasses();
        map = maptest::BuildSampleTerrain(db);
        root = Add(new ScenScenario());
        root->SetMap(map);
        // The scenario gets a terrain table of its own, constructed from the map's, beside the map
        // itself.
        root->SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
    }

    // Puts a new object into the database and hands the same pointer back, so that creating and
    // adding fit in one expression.
    template <class T>
    T* Add(T* object)
    {
        db.Add(object);
        return object;
    }

    ScenRealForce* Unit(const P& at)
    {
        ScenRealForce* unit = Add(new ScenRealForce());
        unit->SetLocation(at);
        return unit;
    }

    // A foot group of one unit whose values are fixed at the current time.
    ScenForceGroup* Group(ScenRealForce* unit)
    {
        ScenForceGroup* group = Add(new ScenForceGroup());
        group->SetRootForce(unit);
        ForceGroupValues* values = group->CreateValuesCache();
        values->unitCount = 1;
        values->personnel = 100;
        values->footCount = 1;
        values->condition = CPodFloat(1);
        values->date = root->GetCurrentTime();
        return group;
    }

    // Every call makes a new force group around the unit, so two tasks in one test don't share
    // one. The destination is the only waypoint.
    ScenTask* Task(ScenRealForce* unit, const P& destination)
    {
        ScenTask* task = Add(new ScenTask());
        task->SetType(kTaskMove);
        task->SetForceGroup(Group(unit));
        task->SetWaypoints({destination});
        return task;
    }

    // Every point in the river's columns lies on the road's row: the bridge.
    static void ExpectCrossesOnlyAtTheBridge(const FPRouteOutput& out)
    {
        // Counts the points in the river's columns. Without it, a route that skipped from column
        // 13 to column 16 would pass the loop with nothing checked.
        int onBridge = 0;
        for (const P& p : out.GetPoints()) {
            // Whole-number division turns a coordinate into its cell: x = 1450 gives column 14,
            // which is river, while 1600 gives 16 and is skipped.
            const int column = p.GetX() / 100;
            if (column < kRiverWest || column > kRiverEast)
                continue;
            EXPECT_EQ(p.GetY() / 100, kRoadRow) << p.GetX() << "," << p.GetY();
            ++onBridge;
        }
        EXPECT_GT(onBridge, 0);
    }

    CPodDatabase db;
    Map* map = nullptr;
    ScenScenario* root = nullptr;
};

TEST_F(SampleRouteTest, PlainAndShortestRoutesCrossAtTheBridge)
{
    ScenRealForce* unit = Unit(sample::kWestBank);
    ScenTask* task = Task(unit, sample::kEastBank);
    ScenRoute& route = task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    // Stops the test here on failure, before front() and back() are called on what might be an
    // empty list.
    ASSERT_EQ(route.GetStatus(), 0);
    const FPRouteOutput& quickest = route.GetRouteOutput();
    EXPECT_EQ(quickest.GetPoints().front(), sample::kWestBank);
    EXPECT_EQ(quickest.GetPoints().back(), sample::kEastBank);
    ExpectCrossesOnlyAtTheBridge(quickest);
    // The unit starts on the bank, so the bridge has to come after the first point.
    EXPECT_GT(quickest.GetFirstBridgeIndex(), 0);
    // Kept as a number because the same route is rebuilt below, after which the first result can't
    // be relied on.
    const int32_t quickestLength = quickest.GetPlainLength();

    task->SetRouteType(kRouteShortest);
    route.RebuildShortest();
    ASSERT_EQ(route.GetStatus(), 0);
    const FPRouteOutput& shortest = route.GetRouteOutput();
    EXPECT_EQ(shortest.GetPoints().front(), sample::kWestBank);
    EXPECT_EQ(shortest.GetPoints().back(), sample::kEastBank);
    ExpectCrossesOnlyAtTheBridge(shortest);
    // Equal lengths are allowed, since the quickest path may also be the shortest.
    EXPECT_LE(shortest.GetPlainLength(), quickestLength);

    // Already there: no route.
    unit->SetLocation(sample::kEastBank);
    route.Rebuild(CPodFloat(), 0);
    EXPECT_FALSE(route.HasRoute());
    EXPECT_EQ(route.GetStatus(), 2);
}

TEST_F(SampleRouteTest, ARetreatRecrossesTheRiverAtTheBridge)
{
    // Ordered east into the town, the unit retreats west to the woods instead.
    ScenRealForce* unit = Unit(sample::kEastBank);
    ScenTask* task = Task(unit, sample::kTown);
    unit->SetRoutStatus(2);
    // Both the rout status and the stored point are set before the rebuild. The route must then
    // end at this point and not at the task's waypoint in the town.
    unit->SetStoredPoint(sample::kWoods);
    ScenRoute& route = task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    const FPRouteOutput& out = route.GetRouteOutput();
    EXPECT_EQ(out.GetPoints().back(), sample::kWoods);
    ExpectCrossesOnlyAtTheBridge(out);
}

TEST_F(SampleRouteTest, ARoadColumnMemberFollowsItsLeaderOverTheBridge)
{
    // The leader marches east along the road; the rear guard starts 300 m
    // behind it and follows on its points.
    ScenRealForce* leader = Unit(sample::kRoad);
    ScenTask* boss = Task(leader, CellCentre(25, kRoadRow));
    boss->SetFormationType(kFormationRoadColumn);
    // The leader's route is built first, because the member's rebuild further down needs its
    // points to follow.
    boss->GetRoute().Rebuild(CPodFloat(), 0);
    ASSERT_EQ(boss->GetRoute().GetStatus(), 0);
    const FPRouteOutput& lead = boss->GetRoute().GetRouteOutput();
    ExpectCrossesOnlyAtTheBridge(lead);

    ScenRealForce* member = Unit(CellCentre(2, kRoadRow));
    ScenTask* task = Task(member, CellCentre(24, kRoadRow));
    task->SetFormationMove(true);
    auto* subGroup = Add(new ScenFormationSubGroup());
    subGroup->SetRole(kRoleRearGuard);
    ZRPolarCoord<int32_t> offset;
    // About half a turn, which with the distance of 300 puts the member behind the leader.
    offset.SetAngle(CPodFloat(3.1415));
    offset.SetDistance(300);
    subGroup->SetOffset(offset);
    task->SetFormationSubGroup(subGroup);
    auto* plan = Add(new ScenMissionPlan());
    // This ties the member's task to the leader's. It is in place, with the formation flag and the
    // subgroup, before the member's route is rebuilt.
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);

    ScenRoute& route = task->GetRoute();
    route.Rebuild(CPodFloat(), 0);
    ASSERT_EQ(route.GetStatus(), 0);
    const FPRouteOutput& out = route.GetRouteOutput();
    EXPECT_EQ(out.GetPoints().back(), CellCentre(24, kRoadRow));
    ExpectCrossesOnlyAtTheBridge(out);
    EXPECT_GT(out.GetFirstBridgeIndex(), 0);
    // The index list runs parallel to the points, one entry for each, so a point's index also
    // serves to look up its leader point.
    EXPECT_EQ(route.GetFormationIndexList().size(), out.GetPoints().size());
    // On the bridge the member is on the leader's own points, each mapped to
    // the same leader point.
    for (int column : {kRiverWest, kRiverEast}) {
        const P bridge = CellCentre(column, kRoadRow);
        const int at = out.FindPointIndex(bridge);
        // Guards the lookup below: an index at or past the point count would read outside the
        // list.
        ASSERT_LT(at, out.GetPointCount()) << column;
        // The two routes start in different places, so the same bridge cell can have different
        // indices. If it were point 12 for the member and 9 for the leader, entry 12 would have to
        // hold 9.
        EXPECT_EQ(route.GetFormationIndexList()[size_t(at)], lead.FindPointIndex(bridge)) << column;
    }
}

}  // namespace
