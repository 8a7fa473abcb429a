// Side tasks made and converted, and the planners' questions to the side's task
// registers: near points and routes, nearest running tasks and safe entry points.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/FPRouteOutput.h"
#include "map/Map.h"
#include "map/MapObj.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;

// Checks side tasks against a scenario of two opposing sides whose clock stands at noon. SetUp
// builds the sides and sets the time, then each test places tasks, crossings or entry points and
// puts its questions to the side. Tasks that must sit in the attack, delay or FUP registers come
// from Running; those that need only be in the side's task list are added straight to the side.
// Distances are chosen to fall exactly on a limit and then just past it, so a changed comparison
// or a lost half frontage shows up.
class SideTaskQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        // The span reaches six hours back and a day ahead, so the tasks set around now lie inside
        // the scenario.
        builder.Settings("Tasks", now - ZRDuration(360), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
    }

    // A running task of the type at the location with the extent, for a new
    // unit, entered in the registers its type gives.
    ScenTask* Running(int type, const P& at, int frontage, int depth = 0, int planTaskType = kPlanTaskUnspecified)
    {
        ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, at);
        // Begun ten minutes ago and ending in an hour, the task is under way at the scenario's
        // current time.
        ScenTask* task = scentest::AddTask(builder.Database(), type, scentest::AddForceGroup(builder.Database(), unit),
                                           {at}, now.GetMinutes() - 10, now.GetMinutes() + 60);
        task->SetFrontage(frontage);
        task->SetDepth(depth);
        // The plan task type has to be there before the attach calls: a kTaskMove belongs in the
        // FUP register only through kPlanTaskFUPReorg.
        task->SetPlanTaskType(planTaskType);
        task->SetStatus(kTaskCurrent);
        task->AttachToSide();
        task->AttachFupReorgToSide();
        return task;
    }

    ScenCrossingPoint* Crossing(const P& at, int kind)
    {
        auto* line = builder.Add(new MapLine());
        // The same point goes in twice, so the line has two ends but no length and the distance to
        // the crossing is simply the distance to that point.
        line->AppendPoint(at, false);
        line->AppendPoint(at, false);
        auto* crossing = builder.Add(new ScenCrossingPoint());
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        return crossing;
    }

    static FPRouteOutput Route(std::initializer_list<P> points)
    {
        FPRouteOutput route;
        for (const P& p : points)
            route.GetPoints().PushBack(p);
        return route;
    }

    // Declared before document, which takes its address, so the database is built first and
    // destroyed last.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

TEST_F(SideTaskQueries, CreateSideTaskMakesAnUnlistedSideTaskWithItsOwnGroup)
{
    ScenTask* task = side->CreateSideTask(kTaskDefend);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetDatabase(), &builder.Database());
    ASSERT_NE(task->GetForceGroup(), nullptr);
    EXPECT_EQ(task->GetForceGroup()->GetDatabase(), &builder.Database());
    EXPECT_EQ(task->GetType(), kTaskDefend);
    EXPECT_EQ(task->GetTaskClass(), kTaskClassSide);
    EXPECT_EQ(task->GetChangeKind(), 8);
    EXPECT_EQ(task->GetVersionTime(), now);
    EXPECT_EQ(task->GetMajorVersionCount(), 1);
    // Creating the task puts it in the database but not in the side's task list.
    EXPECT_TRUE(side->GetTaskList().empty());
}

// Conversion needs the right task type, the data window flag and a crossing of kind 0 or 1; each
// task that stays as it was lacks just one of these.
TEST_F(SideTaskQueries, SecureCrossingTasksAtUnbridgedCrossingsBecomeBridgeBuilding)
{
    Crossing(P(1000, 1000), 0);  // crossing point
    ScenCrossingPoint* bridge = Crossing(P(9000, 1000), 2);  // light road bridge
    auto secure = [&](const P& at, bool window) {
        ScenTask* task = scentest::AddSideTask(*side, kTaskSecureCrossing, nullptr, at, 0, 0, 1);
        task->SetDataWindowFlag(window);
        task->UpdateCrossingPoint();  // as placing it on the map does
        return task;
    };
    ScenTask* atCrossing = secure(P(1200, 1000), true);
    // Same place as atCrossing, 200 from the crossing point, so the flag alone makes the
    // difference.
    ScenTask* noWindow = secure(P(1200, 1000), false);
    ScenTask* atBridge = secure(P(8800, 1000), true);
    ScenTask* ferry = secure(P(8800, 1000), true);
    // The task lies 200 from the bridge but is handed a crossing of kind 1 far away. That it still
    // converts shows that the crossing stored in the task decides, not the nearest one on the map.
    ferry->SetCrossingPoint(Crossing(P(50000, 50000), 1));
    ScenTask* defend = scentest::AddSideTask(*side, kTaskDefend, nullptr, P(1200, 1000), 0, 0, 1);
    ScenTask* nowhere = secure(P(300000, 300000), true);  // no crossing within 99999

    side->ConvertSecureCrossingTasks();
    EXPECT_EQ(atCrossing->GetType(), kTaskConstructBridge);
    EXPECT_EQ(atCrossing->GetVersionTime(), now);
    EXPECT_EQ(ferry->GetType(), kTaskConstructBridge);
    EXPECT_EQ(noWindow->GetType(), kTaskSecureCrossing);
    EXPECT_EQ(atBridge->GetType(), kTaskSecureCrossing);
    EXPECT_EQ(defend->GetType(), kTaskDefend);
    EXPECT_EQ(nowhere->GetType(), kTaskSecureCrossing);
    // A count still at 0 shows that the task was passed over without a new version being made.
    EXPECT_EQ(nowhere->GetMajorVersionCount(), 0);
    // The bridge is 200 away and the crossing point 7800, so atBridge was left alone because of
    // the bridge's kind and not because it found another crossing.
    EXPECT_EQ(builder.Root().FindNearestCrossingPoint(P(8800, 1000)), bridge);
}

TEST_F(SideTaskQueries, RegistersAnswerNearTests)
{
    ScenTask* bombard = Running(kTaskBombard, P(5000, 5000), 400);
    Running(kTaskDefend, P(20000, 5000), 400);
    ScenTask* delay = Running(kTaskDelay, P(30000, 5000), 400);
    ScenTask* fup = Running(kTaskMove, P(40000, 5000), 200, 0, kPlanTaskFUPReorg);
    EXPECT_TRUE(side->HasAttackTask(bombard));
    EXPECT_FALSE(side->HasAttackTask(delay));
    EXPECT_TRUE(side->HasDelayTask(delay));
    EXPECT_TRUE(side->HasFupReorgTask(fup));

    // Exactly the distance plus half the frontage counts as near.
    EXPECT_TRUE(side->IsNearAttackTask(P(5000, 6200), 1000));
    // With a frontage of 400 the limit is 1000 + 200 = 1200; this point is 1201 away.
    EXPECT_FALSE(side->IsNearAttackTask(P(5000, 6201), 1000));
    // The point is the defending task's own location, so only its absence from the attack register
    // can give false.
    EXPECT_FALSE(side->IsNearAttackTask(P(20000, 5000), 1000));
    // Here the limit is 500 + 200 / 2 = 600.
    EXPECT_TRUE(side->IsNearFupReorgTask(P(40000, 5600), 500));
    EXPECT_FALSE(side->IsNearFupReorgTask(P(40000, 5601), 500));

    // The bombardment's location is already in the list and must not be entered twice. The FUP
    // task's location is added, while those of the defence and the delay are not.
    std::vector<P> points{P(5000, 5000)};
    side->CollectAttackTaskLocations(points);
    EXPECT_EQ(points, (std::vector<P>{P(5000, 5000), P(40000, 5000)}));
}

TEST_F(SideTaskQueries, AttackTaskRingsLieBetweenTheDistances)
{
    Running(kTaskAttack, P(10000, 3000), 1000);   // 3000 away: within a + h = 3500
    Running(kTaskAttack, P(10000, 4000), 1000);   // 4000: in the ring
    Running(kTaskAttack, P(10000, 12000), 1000);  // 12000: beyond b + h
    std::vector<ScenSide::TaskRing> rings;
    // Half the frontage, 500, is added to both distances, so the ring runs from 3500 to 8500. The
    // second point is some 18900 from the task at 4000 and rules nothing out.
    side->CollectAttackTaskRings(P(10000, 0), 3000, 8000, rings, P(0, 20000));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].location, P(10000, 4000));
    EXPECT_EQ(rings[0].halfFrontage, 500);
    // Emptied so that the next result owes nothing to the first call.
    rings.clear();
    // The task that passed before is now only 1000 from the second point and drops out.
    side->CollectAttackTaskRings(P(10000, 0), 3000, 8000, rings, P(10000, 5000));  // too near the second point
    EXPECT_TRUE(rings.empty());
}

TEST_F(SideTaskQueries, RoutesNearAttacksAndDelays)
{
    ScenTask* attack = Running(kTaskAttack, P(10000, 10000), 400, 400);  // R = 200
    // Passes 300 from the task, which is exactly the distance of 100 plus R; with 99 the limit is
    // 299 and the route is clear.
    const FPRouteOutput past = Route({P(9000, 9700), P(10000, 9700), P(11000, 9700)});
    // Passes 400 from the task at its closest, beyond the limit of 300.
    const FPRouteOutput wide = Route({P(9000, 9600), P(11000, 9600)});
    ScenRealForce* stranger = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(0, 0));

    EXPECT_TRUE(side->IsRouteNearOwnAttackTask(stranger, past, 100, P::Null(), 0));
    EXPECT_FALSE(side->IsRouteNearOwnAttackTask(stranger, past, 99, P::Null(), 0));
    EXPECT_FALSE(side->IsRouteNearOwnAttackTask(stranger, wide, 100, P::Null(), 0));
    // The task's own force never counts its own task.
    EXPECT_FALSE(side->IsRouteNearOwnAttackTask(attack->GetForce(), past, 100, P::Null(), 0));
    // A point near the task (not farther than the distance) clears it.
    EXPECT_FALSE(side->IsRouteNearOwnAttackTask(stranger, past, 100, P(10000, 11000), 1000));
    // At 1001 from the task the point is farther than the distance of 1000 and no longer clears
    // it.
    EXPECT_TRUE(side->IsRouteNearOwnAttackTask(stranger, past, 100, P(10000, 11001), 1000));

    ScenTask* delay = Running(kTaskDelay, P(30000, 10000), 400, 400);
    // The first waypoint becomes the start of the delay; the attack, given no such waypoints,
    // answers with the null point.
    delay->LoadWaypoints({P(20000, 10000), P(30000, 10000)});
    EXPECT_EQ(delay->GetDelayStartPoint(), P(20000, 10000));
    EXPECT_EQ(attack->GetDelayStartPoint(), P::Null());
    // Passes 100 from the delay's start and goes on to end about 5000 from it, well over the 1000
    // given. The task's own location is never closer than that either, so the start has to be what
    // the route is near.
    const FPRouteOutput through = Route({P(19000, 10100), P(20000, 10100), P(25000, 10100)});
    EXPECT_TRUE(side->IsRouteNearDelayTask(through, 0, 1000));
    // The route ending near the start is no crossing of the delaying action.
    const FPRouteOutput ending = Route({P(15000, 10100), P(20000, 10100)});
    // This route also passes 100 from the start, but ends there, within the 1000.
    EXPECT_FALSE(side->IsRouteNearDelayTask(ending, 0, 1000));
    // A route without points is near nothing.
    EXPECT_FALSE(side->IsRouteNearDelayTask(FPRouteOutput(), 0, 1000));
}

TEST_F(SideTaskQueries, NearestCurrentTaskIgnoresTasksEndingNow)
{
    const uint32_t t = now.GetMinutes();
    // Stands on the point asked about, so it wins whenever the end time is not looked at.
    ScenTask* endsNow = scentest::AddSideTask(*side, kTaskDefend, nullptr, P(1000, 1000), t - 60, t, t);
    // Ends one minute after now, the least that still counts as current. It is 2000 away, farther
    // than the unstarted task at 500, so both nearer defences must be refused for it to be found.
    ScenTask* later = scentest::AddSideTask(*side, kTaskDefend, nullptr, P(3000, 1000), t - 60, t, t + 1);
    scentest::AddSideTask(*side, kTaskDefend, nullptr, P(1500, 1000), t + 1, t + 2, t + 60);  // not started
    // Also on the spot and running, but of another type.
    scentest::AddSideTask(*side, kTaskHold, nullptr, P(1000, 1000), t - 60, t, t + 60);
    EXPECT_EQ(side->FindNearestTaskOfType(kTaskDefend, P(1000, 1000)), endsNow);
    EXPECT_EQ(side->FindNearestCurrentTaskOfType(kTaskDefend, P(1000, 1000)), later);
    // No task of the type gives null, so callers have to check the result.
    EXPECT_EQ(side->FindNearestCurrentTaskOfType(kTaskDelay, P(1000, 1000)), nullptr);
}

TEST_F(SideTaskQueries, SafeGroundEntryPointIsNeverInEnemyTerritory)
{
    Map map("Cells");
    // The control grid takes its dimensions from the map, so the map's size is set first.
    map.SetSize(ZRSize<int32_t>(20000, 20000));
    side->ResizeControlGrid(map);
    ScenSupplyEntryPoint* near = scentest::AddEntryPoint(*side, "Near", P(1500, 500));
    ScenSupplyEntryPoint* far = scentest::AddEntryPoint(*side, "Far", P(9500, 500));
    ScenSupplyEntryPoint* air = scentest::AddEntryPoint(*side, "Air", P(500, 500));
    // The air drop is nearest to the origin but is never the answer, as only ground entry points
    // are asked for.
    air->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
    EXPECT_EQ(side->FindNearestSafeGroundEntryPoint(P(0, 0)), near);
    // Cells are 1000 wide: x = 1500 falls in column 1 and x = 9500 in column 9.
    side->SetCellControl(1, 0, ScenSide::kEnemyTerritory);
    EXPECT_EQ(side->FindNearestSafeGroundEntryPoint(P(0, 0)), far);
    // A known enemy rules a cell out just as enemy territory does, and with both ground points
    // lost the result is null.
    side->SetCellControl(9, 0, ScenSide::kKnownEnemyPresent);
    EXPECT_EQ(side->FindNearestSafeGroundEntryPoint(P(0, 0)), nullptr);
    // The new control value replaces the old one, so Far can be used again while Near is still in
    // enemy territory.
    side->SetCellControl(9, 0, ScenSide::kOwnUnitPresent);
    EXPECT_EQ(side->FindNearestSafeGroundEntryPoint(P(0, 0)), far);
}

TEST_F(SideTaskQueries, MergeIntoSideTaskGroups)
{
    // Made without a force, so finding the unit in its group afterwards can only come from the
    // merge.
    ScenTask* a = scentest::AddSideTask(*side, kTaskDefend, nullptr, P(1000, 1000), 0, 0, 1);
    ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(100, 100));
    ScenForceGroup* group = scentest::AddForceGroup(builder.Database(), unit);
    side->MergeIntoSideTaskGroups(*group);
    EXPECT_TRUE(a->GetForceGroup()->Contains(unit));
}

} // namespace
