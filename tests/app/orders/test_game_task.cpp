// A game task's setters and change levels, its activity, its copy into a
// scenario task and its stored form.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "support/PodArchiveSupport.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/model/ScenTaskCodes.h"
#include "map/MapMovementTable.h"
#include "support/RouteMapSupport.h"
#include "support/ScenarioTestDoubles.h"

#include <memory>

using namespace orderstest;

namespace {

// Each test gets a freshly built world, so a clock or unit status changed in one test can't reach
// the next. The task id counter isn't part of it and has to be reset by hand.
class GameTaskTest : public ::testing::Test {
protected:
    OrdersWorld world;
};

TEST_F(GameTaskTest, IdsComeFromTheCounterOnlyForMinusOne)
{
    // The counter starts at 40, so the two tasks built with -1 draw 40 and 41. The ids 0 and 7 are
    // taken as given and use up no number, which leaves 42 as the next.
    ResetGameTaskIDs(40);
    GameTask drawn(nullptr, -1);
    GameTask next(nullptr, -1);
    GameTask loading(nullptr, 0);
    GameTask given(nullptr, 7);
    EXPECT_EQ(drawn.GetTaskID(), 40);
    EXPECT_EQ(next.GetTaskID(), 41);
    EXPECT_EQ(loading.GetTaskID(), 0);
    EXPECT_EQ(given.GetTaskID(), 7);
    EXPECT_EQ(NextGameTaskID(), 42);
    // Without an argument the counter goes back to 1, so the 40 set above doesn't carry over into
    // later tests.
    ResetGameTaskIDs();
    EXPECT_EQ(NextGameTaskID(), 1);
}

TEST_F(GameTaskTest, TimesAreClampedAndAnUnchangedTimeChangesNothing)
{
    GameTask task(nullptr, 1);
    // A start before kStart is pulled up to kStart, and the call still counts as a change, of
    // level 1.
    task.SetStartTime(Minutes(kStart, -60));
    EXPECT_EQ(task.GetStartTime(), kStart);
    EXPECT_EQ(task.GetChangeLevel(), 1);
    EXPECT_TRUE(task.IsModified());
    task.SetEndTime(Minutes(kEnd, 600));
    EXPECT_EQ(task.GetEndTime(), kEnd);
    // The end has to be shortened before the H-hour is set, because the task's own end is the
    // H-hour's upper limit: 500 minutes is cut to 120.
    task.SetEndTime(Minutes(kStart, 120));
    task.SetHHourTime(Minutes(kStart, 500));
    EXPECT_EQ(task.GetHHourTime(), Minutes(kStart, 120));
    task.SetActivationTime(Minutes(kStart, -5));
    EXPECT_EQ(task.GetActivationTime(), kStart);

    // Level and flag are wiped first, so whatever the next three calls recorded would show. They
    // pass the values the task already holds, and the level must stay 0.
    task.ClearChanges();
    task.SetStartTime(kStart);
    task.SetEndTime(task.GetEndTime());
    task.SetHHourTime(task.GetHHourTime());
    EXPECT_FALSE(task.IsModified());
    EXPECT_EQ(task.GetChangeLevel(), 0);
}

TEST_F(GameTaskTest, EachSetterRaisesItsLevelAndNeverLowersIt)
{
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each row can carry
        // its own change.
        void (*change)(GameTask&);
        int level;
    };
    // The level can depend on the new value and on the task's type: formation 10 gives 8 but
    // formation 2 gives 6, and the same aggression gives 3 on a Move and 8 on an Attack. The last
    // row shows that a new task already has formation 11.
    const Case cases[] = {
        {"formation 11 to 10", [](GameTask& t) { t.SetFormationType(10); }, 8},
        {"formation 11 to 2", [](GameTask& t) { t.SetFormationType(2); }, 6},
        {"aggression on Move", [](GameTask& t) { t.SetAggression(CPodFloat(0.9)); }, 3},
        {"aggression on Attack",
         [](GameTask& t) {
             t.SetType(kTaskAttack);
             // Clears what setting the type recorded, so the expected 8 comes from the aggression
             // alone.
             t.ClearChanges();
             t.SetAggression(CPodFloat(0.9));
         },
         8},
        {"status", [](GameTask& t) { t.SetStatus(1); }, 8},
        {"priority", [](GameTask& t) { t.SetPriority(CPodFloat(2.0)); }, 3},
        {"route", [](GameTask& t) { t.SetRouteType(1); }, 5},
        {"frontage", [](GameTask& t) { t.SetFrontage(900); }, 6},
        {"basing", [](GameTask& t) { t.SetBasing(false); }, 4},
        {"rest", [](GameTask& t) { t.SetRestLevel(3); }, 3},
        {"attacks set", [](GameTask& t) { t.SetAttacks(true); }, 3},
        {"crossing mode, even unchanged", [](GameTask& t) { t.SetCrossingMode(0); }, 8},
        {"same formation", [](GameTask& t) { t.SetFormationType(11); }, 0},
    };
    for (const Case& c : cases) {
        // A new task for each row, since a level left by an earlier row would hide a lower one.
        GameTask task(nullptr, 1);
        c.change(task);
        EXPECT_EQ(task.GetChangeLevel(), c.level) << c.what;
        EXPECT_EQ(task.IsModified(), c.level != 0) << c.what;
    }

    // The formation change leaves level 8. The priority change is worth only 3, so the level stays
    // at 8, which also shows that committing doesn't reset it. Any such edit after the commit
    // withdraws the commitment.
    GameTask task(nullptr, 1);
    task.SetFormationType(10);
    task.MarkCommitted();
    task.SetPriority(CPodFloat(3.0));
    EXPECT_EQ(task.GetChangeLevel(), 8);
    EXPECT_FALSE(task.IsCommitted());
}

TEST_F(GameTaskTest, MarkChangedAndFlagFollowsTheLevel)
{
    GameTask task(nullptr, 1);
    // The flag is switched on by hand so that level 0 has something to switch off: the call sets
    // the flag from the level in both directions.
    task.SetModified(true);
    task.MarkChangedAndFlag(0);
    EXPECT_FALSE(task.IsModified());
    task.MarkChangedAndFlag(5);
    EXPECT_TRUE(task.IsModified());
    EXPECT_EQ(task.GetChangeLevel(), 5);
}

TEST_F(GameTaskTest, ActiveUnlessCompletedEndedOrHold)
{
    // The clock stands at minute 60. A task ending at minute 60 is still active and one ending at
    // 59 is not, so the end minute itself belongs to the task.
    world.Scenario().SetCurrentTime(Minutes(kStart, 60));
    GameTask task(nullptr, 1);
    task.SetEndTime(Minutes(kStart, 60));
    EXPECT_TRUE(task.IsActive());
    task.SetEndTime(Minutes(kStart, 59));
    EXPECT_FALSE(task.IsActive());
    // A late end takes the time out of the question, so only the Hold type can make the task
    // inactive. Going back to Move below isolates the status in the same way.
    task.SetEndTime(kEnd);
    task.SetType(kTaskHold);
    EXPECT_FALSE(task.IsActive());
    task.SetType(kTaskMove);
    task.SetStatus(kTaskCompleted);
    EXPECT_FALSE(task.IsActive());
}

TEST_F(GameTaskTest, ApplyLeavesADestroyedUnitOutAndCarriesTheFields)
{
    GameTask task(nullptr, 5);
    task.GetForceGroup().SetRootForceWithMatchingSubordinates(world.units[0]);
    // The status changes after the group has been filled, so leaving the unit out is the work of
    // ApplyToScenTask. Unit 2 hangs below this unit and must not be lost with it.
    world.units[1]->SetStatus(3);
    task.SetType(kTaskAttack);
    task.SetWaypoints({{100, 100}, {200, 200}, {300, 300}});
    task.SetFullFrontage(false);
    task.SetEndTime(kEnd);

    // Created as a Move, so the Attack type found later can only have come from the copy.
    ScenTask* scenTask = world.side->CreateSideTask(kTaskMove);
    ASSERT_NE(scenTask, nullptr);
    task.ApplyToScenTask(*scenTask);
    const ScenForceGroup& group = *scenTask->GetForceGroup();
    EXPECT_FALSE(group.Contains(world.units[1]));
    EXPECT_TRUE(group.Contains(world.units[2]));  // re-hung below the root
    EXPECT_TRUE(group.Contains(world.units[3]));
    EXPECT_EQ(scenTask->GetType(), kTaskAttack);
    // The forming-up point is taken from the way-points: of the three it is the middle one, just
    // before the objective.
    EXPECT_EQ(scenTask->GetFUPPoint(), ZRPoint<int32_t>(200, 200));
    EXPECT_FALSE(scenTask->IsAutoExtent());
    EXPECT_EQ(scenTask->GetEndTime(), kEnd);
    // The task's level 8 arrives as the change kind, and afterwards the task's own level is 0. The
    // level must therefore be handed over before it is cleared, or the scenario task would get 0.
    EXPECT_EQ(scenTask->GetChangeKind(), 8);
    EXPECT_FALSE(task.IsModified());
    EXPECT_EQ(task.GetChangeLevel(), 0);

    // Reading back fills the task without recording a change, although the same fields set one by
    // one would raise its level.
    GameTask back(nullptr, 5);
    back.SetFromScenTask(*scenTask);
    EXPECT_EQ(back.GetTaskType(), kTaskAttack);
    EXPECT_EQ(back.GetWaypointCount(), 3);
    EXPECT_FALSE(back.HasFullFrontage());
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetChangeLevel(), 0);
}

// Fills the caller's task with values that differ from the defaults where a layout may drop them:
// rest 3 against 2, ammunition 0.5 against 1.0. A field that wasn't stored then shows up after
// loading.
GameTask& Filled(GameTask& task)
{
    task.SetType(kTaskProbe);
    task.SetStatus(1);
    // The end is set before the H-hour, which can't lie beyond it.
    task.SetEndTime(Minutes(kStart, 300));
    task.SetStartTime(Minutes(kStart, 10));
    // The H-hour lies 90 minutes after the start. Layouts that don't store the H-hour flag derive
    // it from this gap, so ExpectSame can ask for a set flag at each version.
    task.SetHHourTime(Minutes(kStart, 100));
    task.SetWaypoints({{10, 20}, {30, 40}});
    task.SetRestLevel(3);
    task.SetRateOfFire(2);
    task.SetAmmoLevel(CPodFloat(0.5));
    task.SetHHourSet(true);
    return task;
}

// Compares a loaded task with its source, in that order: for fields missing from an older layout,
// the loaded task must hold the default instead of the source's value.
void ExpectSame(const GameTask& a, const GameTask& b, int32_t version)
{
    EXPECT_EQ(a.GetTaskID(), b.GetTaskID());
    EXPECT_EQ(a.GetTaskType(), b.GetTaskType());
    EXPECT_EQ(a.GetStatus(), b.GetStatus());
    EXPECT_EQ(a.GetStartTime(), b.GetStartTime());
    EXPECT_EQ(a.GetHHourTime(), b.GetHHourTime());
    EXPECT_EQ(a.GetWaypoints(), b.GetWaypoints());
    EXPECT_EQ(a.GetRateOfFire(), b.GetRateOfFire());
    // At version 130 the stored rest level 3 comes back as 2, while ammunition still comes back as
    // 0.5. At 119 both fall to their defaults.
    EXPECT_EQ(a.GetRestLevel(), version >= 139 ? b.GetRestLevel() : 2);
    EXPECT_EQ(a.GetAmmoLevel(), version >= 120 ? b.GetAmmoLevel() : CPodFloat(1.0));
    EXPECT_TRUE(a.IsHHourSet());  // stored at 163, derived from the later H-hour before
    EXPECT_EQ(a.IsModified(), b.IsModified());
}

TEST_F(GameTaskTest, RoundTripsAtEveryLayout)
{
    // The versions lie on both sides of each limit in ExpectSame: 163 and 160 for the H-hour flag,
    // 140 and 130 for rest, 130 and 119 for ammunition.
    for (int32_t version : {163, 160, 150, 140, 130, 119, 112}) {
        GameTask task(nullptr, 9);
        Filled(task);
        const std::vector<uint8_t> bytes = podtest::StoreBytes(task, version, &world.Db());
        // Id 0 draws nothing from the counter, so the 9 expected afterwards must come from the
        // bytes.
        GameTask loaded(nullptr, 0);
        EXPECT_EQ(podtest::LoadBytes(loaded, bytes, version, &world.Db()), 0u) << version;
        ExpectSame(loaded, task, version);
    }
}

TEST_F(GameTaskTest, OlderChangeLevelsAreShiftedOnLoading)
{
    struct Case {
        int32_t version;
        int stored;
        int loaded;
    };
    // A stored 3 becomes 5 at version 140, 4 at 144 and stays 3 at 150. A stored 0 stays 0,
    // otherwise an unchanged task would look edited once loaded.
    for (const Case c : {Case{140, 3, 5}, Case{144, 3, 4}, Case{150, 3, 3}, Case{140, 0, 0}, Case{144, 0, 0}}) {
        GameTask task(nullptr, 1);
        task.SetChangeLevel(c.stored);
        GameTask loaded(nullptr, 0);
        podtest::LoadBytes(loaded, podtest::StoreBytes(task, c.version, &world.Db()), c.version, &world.Db());
        EXPECT_EQ(loaded.GetChangeLevel(), c.loaded) << c.version << " " << c.stored;
    }
}

TEST_F(GameTaskTest, AnOlderLayoutSetsTheHHourFlagOnlyForALaterHHour)
{
    GameTask task(nullptr, 1);
    // No H-hour is given, so it isn't later than the start. The flag set below isn't part of
    // layout 160, and the loader, deriving it from the times, answers false.
    task.SetEndTime(Minutes(kStart, 300));
    task.SetHHourSet(true);
    GameTask loaded(nullptr, 0);
    podtest::LoadBytes(loaded, podtest::StoreBytes(task, 160, &world.Db()), 160, &world.Db());
    EXPECT_FALSE(loaded.IsHHourSet());
}

// Offsets after the force group, at 163: the fixed fields of the table.
TEST_F(GameTaskTest, TheStoredFormAt163)
{
    GameTask empty(nullptr, 0);
    // The force group is stored first. Neither task has units, so the empty task's group has the
    // same length and marks where the fixed fields begin.
    const size_t groupBytes = podtest::StoreBytes(empty.GetForceGroup(), 163, &world.Db()).size();
    // Four different bytes in the id make the byte order visible: it is stored as 4, 3, 2, 1.
    GameTask task(nullptr, 0x01020304);
    task.SetWaypoints({{5, 6}});
    // An end 0x100 minutes after the start differs from it in the second byte, so swapped times or
    // bytes would be noticed.
    task.SetEndTime(ZRDateTime(kStart.GetMinutes() + 0x100));
    task.SetStartTime(kStart);
    task.SetHHourSet(true);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(task, 163, &world.Db());
    const std::vector<uint8_t> fixed(bytes.begin() + static_cast<long>(groupBytes), bytes.end());
    // Splits a 32-bit value into four bytes, lowest first: 0x100 becomes 0, 1, 0, 0.
    const auto le = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    std::vector<uint8_t> head = {2, 0, 4, 3, 2, 1};  // status Future, committed, task id
    // The three times that were not set are stored as 0. With no H-hour, the flag byte of 1 that
    // follows must be the stored flag itself.
    for (uint32_t minutes : {kStart.GetMinutes(), kStart.GetMinutes() + 0x100, 0u, 0u, 0u}) {
        const std::vector<uint8_t> word = le(minutes);  // start, end, H-hour, start-at, activation
        head.insert(head.end(), word.begin(), word.end());
    }
    head.insert(head.end(), {
        0,                       // type Move
        1,                       // H-hour set
        1, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,  // one way-point
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // forming-up point
    });
    // The head has 48 bytes and the sum after it is 79, so at least 127 are needed. This must be
    // asserted first, as the iterators below would otherwise run past the end.
    ASSERT_GE(fixed.size(), head.size() + 16 + 4 + 2 + 8 + 2 + 20 + 4 + 4 + 1 + 1 + 1 + 1 + 4 + 2 + 8 + 1);
    EXPECT_EQ(std::vector<uint8_t>(fixed.begin(), fixed.begin() + static_cast<long>(head.size())), head);
    // The 16 bytes of the other two plan points are stepped over without being compared, so the
    // tail begins at 48 + 16 = 64.
    const size_t afterPlanPoints = head.size() + 16;
    // Fractions are stored in units of 1/4096: 1.0 is 0x1000, written 0, 0x10, 0, 0, and 0.5 is
    // 0x0800.
    const std::vector<uint8_t> tail = {
        0, 0x10, 0, 0,  // priority 1.0
        5, 11,          // route Unspecified, formation Unspecified
        0, 0, 0, 0, 0, 0, 0, 0,  // frontage, depth
        1, 1,                    // full frontage, facing automatic
        0, 0, 0, 0,              // facing
        0, 8, 0, 0, 0, 8, 0, 0,  // aggression, losses 0.5
        0, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0,  // supply levels
        1, 1,                    // move rate, rate of fire
        0, 0, 1, 1, 1,           // arty, secure, retake, avoid, basing
        0, 0, 1, 0,              // attacks, bypass, stragglers, ambush
        2,                       // rest
        8, 1,                    // change level, modified
        0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // no crossing point: class -255, id -1
        0,                       // crossing mode
    };
    const std::vector<uint8_t> rest(fixed.begin() + static_cast<long>(afterPlanPoints), fixed.end());
    // Equal sizes, 63 bytes each, also prove that nothing follows the crossing mode. A field added
    // to this layout fails here.
    ASSERT_EQ(rest.size(), tail.size());
    EXPECT_EQ(rest, tail);
}

TEST_F(GameTaskTest, DamagedBodiesAreRefused)
{
    GameTask task(nullptr, 1);
    task.SetWaypoints({{1, 2}});
    // Each damaged copy below changes a single byte of this valid form, so the exception can only
    // be due to that byte.
    const std::vector<uint8_t> good = podtest::StoreBytes(task, 163, &world.Db());
    GameTask empty(nullptr, 0);
    const size_t group = podtest::StoreBytes(empty.GetForceGroup(), 163, &world.Db()).size();

    std::vector<uint8_t> huge = good;
    // Status, committed flag, id, five times, type and H-hour flag come before the way-point
    // count: 28 bytes after the group. Changing the count's highest byte turns 1 into 0x7F000001.
    const size_t countAt = group + 1 + 1 + 4 + 20 + 1 + 1;
    huge[countAt + 3] = 0x7F;  // some two billion way-points
    GameTask a(nullptr, 0);
    EXPECT_THROW(podtest::LoadBytes(a, huge, 163, &world.Db()), CPodBadDataException);

    std::vector<uint8_t> badType = good;
    // The type sits two bytes before the way-point count, at group + 26.
    badType[group + 1 + 1 + 4 + 20] = 27;
    GameTask b(nullptr, 0);
    EXPECT_THROW(podtest::LoadBytes(b, badType, 163, &world.Db()), CPodBadDataException);

    std::vector<uint8_t> badStatus = good;
    // The status is the first byte after the group.
    badStatus[group] = 4;
    GameTask c(nullptr, 0);
    EXPECT_THROW(podtest::LoadBytes(c, badStatus, 163, &world.Db()), CPodBadDataException);
}

}  // namespace

namespace {

// The plan points are moved like a first way-point: onto passable ground for
// a task's units, onto the map for a fire task; a moved point is reported in
// a game, naming the command's root for a task without units.
TEST(GameTaskPlanPoints, PlanPointsAreMovedToUsablePlaces)
{
    OrdersWorld world;
    maptest::RouteMap map(8, 8);
    map.Layer(TerrainCode::kLake, CPodFloat(), CPodFloat());
    map.PutRect(2, 2, 4, 4, TerrainCode::kLake);
    world.Scenario().SetMap(map.map);
    world.Scenario().SetTerrainTable(std::make_unique<MapTerrainTable>(map.Table()));
    scentest::TestDocument game;
    // Static, so that the hook below can reach it without a capture. It is cleared first because
    // it outlives a single run of the test.
    static std::vector<std::pair<ScenBaseForce*, bool>> reports;
    reports.clear();
    GamePlan::Services().reportLocationAdjusted = [](ScenBaseForce* force, bool flag) {
        reports.emplace_back(force, flag);
    };
    GamePlan plan(world.side);
    world.side->CopyOnMapGroupToPlanOwn(plan);
    plan.RebuildGroups();

    // The task has a plan but no units of its own, which is why the report further down names unit
    // 0, the root of the command.
    GameTask task(&plan, 1);
    const ZRPoint<int32_t> lake(350, 350);
    task.SetFormingUpPoint(lake);
    const ZRPoint<int32_t> moved = task.GetFormingUpPoint();
    EXPECT_NE(moved, lake);
    // Where exactly the point lands is left open: it only has to differ from the lake and be
    // passable.
    EXPECT_TRUE(world.Scenario().GetMovementTable(1, 2)->IsPassableAt(moved));
    EXPECT_EQ(task.GetChangeLevel(), 8);
    EXPECT_TRUE(task.IsModified());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(static_cast<ScenBaseForce*>(world.units[0]), true));

    // Open ground, and a cleared point, stay where they are.
    task.SetSecondPlanPoint({150, 650});
    EXPECT_EQ(task.GetSecondPlanPoint(), ZRPoint<int32_t>(150, 650));
    task.SetSecondPlanPoint(ZRPoint<int32_t>::Null());
    EXPECT_TRUE(task.GetSecondPlanPoint().IsNull());

    GameTask fire(&plan, 2);
    // The type must be set before the point, since it selects the rule. For a fire task -50 is
    // only brought to the map's edge at 0, and a point in the lake stays.
    fire.SetType(kTaskFire);
    fire.SetThirdPlanPoint({-50, 350});
    EXPECT_EQ(fire.GetThirdPlanPoint(), ZRPoint<int32_t>(0, 350));
    fire.SetThirdPlanPoint(lake);
    EXPECT_EQ(fire.GetThirdPlanPoint(), lake);
    // Only the lake point of the first task and the off-map point of the fire task were moved. The
    // other three calls added no report.
    EXPECT_EQ(reports.size(), 2u);

    // The services are shared, so the hook must not stay behind for other tests. The map is
    // declared after the world and destroyed before it, so the scenario has to let go of it here.
    GamePlan::Services() = GamePlanServices();
    world.Scenario().SetMap(nullptr);
    world.Scenario().SetTerrainTable(nullptr);
}

} // namespace
