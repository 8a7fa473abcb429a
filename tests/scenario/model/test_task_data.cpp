// The task's members, their defaults and the stored form at the current and at
// older data versions.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "map/Map.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilderForces.h"
#include "foundation/pod/PodArchive.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenTask.h"
#include "support/EstabFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

// GoogleTest builds a fresh fixture for each test, so every test starts with its own database, and
// the tasks and events one test adds never reach another.
class TaskDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
    }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
};

// Writes a task record field by field, as an older program wrote it.
struct OldTaskWriter {
    std::vector<uint8_t> bytes;
    void Byte(uint8_t b) { bytes.push_back(b); }
    // Writes the low byte first. The cast to unsigned comes before the shift so that a negative
    // value gives a plain bit pattern: Word(-1) appends four 0xFF bytes, Word(1000) appends E8 03
    // 00 00.
    void Word(int32_t n)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> shift));
    }
    // A null reference is one zero word with no id after it, so it is four bytes shorter than what
    // Ref writes. Mixing the two up would shift every later field of the record.
    void Null() { Word(0); }
    void Ref(int32_t classNumber, int32_t id)
    {
        Word(classNumber);
        Word(id);
    }
    // Stores the raw integer of the fixed-point number, not the bits of the double.
    void Fixed(double value) { Word(CPodFloat(value).GetRaw()); }
    // The count goes first, then x and y for each point, so an empty list is a single zero word.
    void Points(std::initializer_list<std::pair<int32_t, int32_t>> points)
    {
        Word(static_cast<int32_t>(points.size()));
        for (const auto& p : points) {
            Word(p.first);
            Word(p.second);
        }
    }
    // An empty route at the given version.
    void Route(int32_t version)
    {
        Word(0); // points
        // These ten words belong to every version. With the version gates below, an empty route
        // takes 80 bytes at version 68 and 124 bytes at version 142; since the record has no field
        // tags, a wrong gate here would misplace everything that follows the route.
        for (int i = 0; i < 10; ++i)
            Word(0);
        if (version >= 74)
            Word(0);
        Word(0); // cell-step factor
        if (version >= 76)
            Byte(0);
        if (version >= 81) {
            Byte(1);
            Byte(1);
            Byte(1);
        }
        if (version >= 92)
            for (int i = 0; i < 5; ++i)
                Word(0);
        if (version >= 128)
            Word(0);
        if (version >= 132) {
            Word(0);
            Word(0);
        }
        if (version >= 133)
            Word(0);
        Word(0); // formation index list
        Word(-1); // stop index
        Word(0);
        Word(0);
        Word(-1); // next location
        Word(-1);
        Word(0); // facing, speed
        Word(0);
        if (version >= 150) {
            Word(-1);
            Word(0);
        }
        if (version >= 153)
            Word(-1);
    }
};

// The fields of an old task; everything not named takes a plain value.
struct OldTask {
    int32_t version = 142;
    uint8_t type = kTaskMove;
    uint8_t taskClass = kTaskClassPlan;
    uint8_t changeKind = 0;
    int32_t frontage = 0;
    int32_t depth = 0;
    // Written only below version 136; from 136 on WriteOldTask puts 0.5 in this place and ignores
    // the value.
    double oldLosses = 0.15;
    uint32_t start = 1000;
    uint32_t hHour = 1100;
    // Records before 146 hold this count alone, and the tests expect it to come back as the major
    // version count too, hence the 6 in every case.
    int32_t versionCount = 6;
    // Written as the second and last waypoint, after (100, 100). The loaded task's location is
    // read from there.
    std::pair<int32_t, int32_t> location{500, 600};
    // A negative id writes a null reference; any other value must be the object id of a formation
    // already in the database used for loading.
    int32_t formationId = -1;
};

// Builds the whole record in stored order. The version gates follow a field's place in the record,
// not the order of the versions: the rest level of 139 stands before the three levels of 119. A
// new field therefore has to go in at its stored position, with its own gate.
std::vector<uint8_t> WriteOldTask(const OldTask& t)
{
    const int32_t v = t.version;
    OldTaskWriter w;
    w.Byte(kTaskFuture);
    w.Null(); // mission plan
    w.Word(static_cast<int32_t>(t.start));
    w.Word(static_cast<int32_t>(t.start + 200));
    w.Word(static_cast<int32_t>(t.hHour));
    // One word, three histories: kept from 124 on, present but thrown away from 113 to 123, and
    // absent before 113. The value 777 differs from the other times so that it would stand out if
    // it were ever kept.
    if (v >= 124)
        w.Word(1050);
    else if (v >= 113)
        w.Word(777); // dropped
    // The objective time, first stored at 130. Below that the loader has to derive it or leave it
    // at 0.
    if (v >= 130)
        w.Word(1150);
    if (v >= 160)
        w.Byte(0);
    // From 129 on these are two counted lists, before that two single references. Empty lists and
    // null references happen to give the same eight zero bytes, so the branch matters only for
    // showing the layout.
    if (v >= 129) {
        w.Word(0);
        w.Word(0);
    } else {
        w.Null();
        w.Null();
    }
    if (v >= 131)
        w.Word(0);
    w.Byte(t.changeKind);
    w.Word(900); // version time
    w.Word(t.versionCount);
    if (v >= 146)
        w.Word(2);
    w.Null(); // assigner
    w.Null(); // force group
    w.Byte(t.type);
    w.Byte(kPlanTaskUnspecified);
    w.Byte(kTaskBlank);
    w.Byte(0);
    // Two waypoints, so valid indices are 0 and 1, and an index of 2 means the task is past its
    // last one.
    w.Points({{100, 100}, t.location});
    for (int i = 0; i < 3; ++i) {
        w.Word(-1);
        w.Word(-1);
    }
    w.Null(); // supported object
    w.Route(v);
    if (t.formationId >= 0)
        w.Ref(99, t.formationId);
    else
        w.Null();
    w.Byte(11);
    w.Null(); // formation sub-group
    w.Byte(0);
    w.Word(t.frontage);
    w.Word(t.depth);
    w.Fixed(0);
    w.Byte(1);
    w.Byte(1);
    w.Fixed(0.5); // aggression
    // The same slot changes meaning at 136: older records hold losses on another scale, which the
    // loader converts, while newer ones hold the setting as it is used now.
    w.Fixed(v >= 136 ? 0.5 : t.oldLosses);
    if (v < 120)
        w.Fixed(3.0); // dropped
    w.Byte(kMoveRateNormal);
    w.Byte(kRouteUnspecified);
    w.Byte(kRateOfFireNormal);
    w.Byte(0);
    if (v >= 62)
        w.Byte(0);
    w.Null(); // task event
    w.Fixed(1.0);
    if (v < 135)
        w.Word(12345); // dropped
    w.Byte(0);
    w.Word(0); // support duration
    w.Byte(0);
    w.Word(0); // derived plans
    w.Word(0); // receive-orders events
    if (v >= 162) {
        w.Word(0);
        w.Word(0);
    }
    w.Byte(t.taskClass);
    w.Byte(0);
    if (v >= 108)
        w.Word(0);
    if (v >= 113) {
        for (int i = 0; i < 4; ++i)
            w.Byte(1);
        if (v >= 114)
            w.Byte(0);
        w.Byte(1);
        if (v >= 134)
            w.Byte(1);
        w.Byte(0);
        w.Byte(0);
        w.Byte(0);
        w.Word(99999);
        w.Fixed(0);
    }
    if (v >= 139)
        w.Byte(kRestNorm);
    if (v >= 119) {
        w.Fixed(1.0);
        w.Fixed(1.0);
        w.Fixed(1.0);
    }
    // Records before 129 have neither of these, so a bridge task of that age loads without a
    // crossing point and gets its crossing mode from its type.
    if (v >= 129) {
        w.Null();
        w.Byte(0);
    }
    if (v >= 137)
        w.Fixed(1.0);
    if (v >= 138)
        w.Byte(0);
    return w.bytes;
}

} // namespace

TEST_F(TaskDataTest, ANewTaskHasItsDefaults)
{
    ScenTask task;
    EXPECT_EQ(task.GetStartTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetEndTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetHHourTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetStartAtTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetObjectiveTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetVersionTime(), ZRDateTime(0));
    EXPECT_EQ(task.GetStatus(), kTaskFuture);
    EXPECT_EQ(task.GetType(), kTaskBlank);
    EXPECT_EQ(task.GetScenarioType(), kTaskBlank);
    EXPECT_EQ(task.GetPlanTaskType(), kPlanTaskUnspecified);
    EXPECT_EQ(task.GetTaskClass(), kTaskClassNone);
    EXPECT_EQ(task.GetFormationType(), 11);
    EXPECT_EQ(task.GetChangeKind(), 8);
    EXPECT_EQ(task.GetSpareLimit(), 99999);
    EXPECT_EQ(task.GetPriority(), CPodFloat(1));
    // Compared as a raw integer, so the check does not depend on how a decimal literal is
    // converted.
    EXPECT_EQ(task.GetAggression().GetRaw(), 2048);
    EXPECT_EQ(task.GetLossesSetting().GetRaw(), 2048);
    EXPECT_EQ(task.GetAmmoLevel(), CPodFloat(1));
    EXPECT_EQ(task.GetBasicsLevel(), CPodFloat(1));
    EXPECT_EQ(task.GetFuelLevel(), CPodFloat(1));
    EXPECT_EQ(task.GetTimingFactor(), CPodFloat(1));
    EXPECT_EQ(task.GetRestLevel(), kRestNorm);
    EXPECT_EQ(task.GetMoveRate(), kMoveRateNormal);
    EXPECT_EQ(task.GetRouteType(), kRouteUnspecified);
    EXPECT_EQ(task.GetRateOfFire(), kRateOfFireNormal);
    EXPECT_TRUE(task.IsAutoFacing());
    EXPECT_TRUE(task.IsAutoExtent());
    EXPECT_TRUE(task.GetStragglers());
    EXPECT_TRUE(task.GetBasing());
    EXPECT_TRUE(task.GetRetakePosition());
    EXPECT_TRUE(task.GetAvoidFriendlies());
    EXPECT_TRUE(task.GetReservedOption());
    EXPECT_FALSE(task.GetAttacks());
    EXPECT_TRUE(task.GetFUPPoint().IsNull());
    EXPECT_TRUE(task.GetPlanningPointOne().IsNull());
    EXPECT_TRUE(task.GetLocation().IsNull());
    EXPECT_EQ(task.GetRoute().GetOwner(), &task);
    // Start and end are both 0, yet the duration is 1 and not 0.
    EXPECT_EQ(task.GetDuration(), ZRDuration(1));
}

TEST_F(TaskDataTest, ARoundTripAt163KeepsEveryStoredMember)
{
    // Created in the same database as the task, because the three task lists store references that
    // must resolve to this object when the bytes are loaded.
    ScenTask* other = ScenTask::Create(db);
    ScenTask* task = ScenTask::Create(db);
    task->SetStatus(kTaskCurrent);
    task->SetStartTime(ZRDateTime(1000));
    task->SetEndTime(ZRDateTime(1300));
    task->SetHHourTime(ZRDateTime(1100));
    task->SetStartAtTime(ZRDateTime(1010));
    task->SetObjectiveTime(ZRDateTime(1200));
    task->SetPlayerFlag(true);
    task->AddPrecedingTask(other);
    task->AddFollowingTask(other);
    task->AddAssociatedTask(other);
    task->SetChangeKind(3);
    task->SetVersionStamp(ZRDateTime(999), false);
    task->SetType(kTaskAttack);
    task->SetPlanTaskType(kPlanTaskIndependentAttack);
    task->SetDataWindowFlag(true);
    // The last waypoint, (30, 40), is what GetLocation is expected to return after the load.
    task->SetWaypoints({{10, 20}, {30, 40}});
    task->SetFUPPoint({10, 20});
    task->SetPlanningPointTwo({5, 6});
    task->SetWaypointIndex(1);
    task->SetFormationType(kFormationLine);
    task->SetFormationMove(true);
    task->SetFrontage(300);
    task->SetDepth(500);
    task->SetFacing(CPodFloat(1.5));
    task->SetAutoFacing(false);
    task->SetAutoExtent(false);
    task->SetAggression(CPodFloat(0.85));
    task->SetLossesSetting(CPodFloat(0.15));
    task->SetMoveRate(kMoveRateMax);
    task->SetRouteType(kRouteCovered);
    task->SetRateOfFire(kRateOfFireRapid);
    task->SetArtyDirectSupportOnly(true);
    task->SetSecureCrossing(true);
    task->SetPriority(CPodFloat(5));
    task->SetSupportCommitted(true);
    task->SetSupportDuration(ZRDuration(30));
    task->SetScheduleFlag(true);
    task->SetTaskClass(kTaskClassPlayer);
    task->SetStartReported(true);
    task->SetAttacks(true);
    task->SetAmbush(true);
    task->SetBasing(false);
    task->SetSpareFlagOne(true);
    task->SetSpareCode(7);
    task->SetSpareLimit(42);
    task->SetSpareValue(CPodFloat(2.5));
    task->SetRestLevel(kRestMax);
    task->SetAmmoLevel(CPodFloat(2));
    task->SetBasicsLevel(CPodFloat(0.5));
    task->SetFuelLevel(CPodFloat(2));
    task->SetCrossingMode(2);
    task->SetTimingFactor(CPodFloat(0.4));
    task->SetFinalFlag(true);
    task->SetPlayerPlanIndex(9);

    const std::vector<uint8_t> bytes = podtest::StoreBytes(*task, 163, &db);
    ScenTask loaded;
    ASSERT_EQ(podtest::LoadBytes(loaded, bytes, 163, &db), 0u);
    // Storing the loaded task again and comparing all the bytes covers the stored members that
    // have no check of their own below. A member that was never written would not show up here, so
    // the getters are still needed.
    EXPECT_EQ(podtest::StoreBytes(loaded, 163, &db), bytes);
    EXPECT_EQ(loaded.GetStatus(), kTaskCurrent);
    EXPECT_EQ(loaded.GetHHourTime(), ZRDateTime(1100));
    EXPECT_EQ(loaded.GetObjectiveTime(), ZRDateTime(1200));
    EXPECT_TRUE(loaded.GetPlayerFlag());
    EXPECT_TRUE(loaded.IsPrecedingTask(other));
    EXPECT_TRUE(loaded.IsAssociatedTask(other));
    EXPECT_EQ(loaded.GetChangeKind(), 3);
    EXPECT_EQ(loaded.GetVersionCount(), 1);
    EXPECT_EQ(loaded.GetMajorVersionCount(), 1);
    EXPECT_EQ(loaded.GetType(), kTaskAttack);
    EXPECT_EQ(loaded.GetLocation(), ZRPoint<int32_t>(30, 40));
    EXPECT_EQ(loaded.GetFacing(), CPodFloat(1.5));
    EXPECT_EQ(loaded.GetLossesSetting(), CPodFloat(0.15));
    EXPECT_EQ(loaded.GetSpareValue(), CPodFloat(2.5));
    EXPECT_EQ(loaded.GetRestLevel(), kRestMax);
    EXPECT_EQ(loaded.GetTimingFactor(), CPodFloat(0.4));
    EXPECT_TRUE(loaded.GetFinalFlag());
    // Not stored: back to their initial values.
    EXPECT_EQ(loaded.GetPlayerPlanIndex(), 0);
    EXPECT_TRUE(loaded.GetReservedOption());
    EXPECT_FALSE(loaded.NeedsRepairAfterLoad());
}

// The time estimates cover what is left of the route from its current index:
// they fall as the unit gets on, and the weighted one is the longer.
TEST_F(TaskDataTest, RouteTimeEstimatesCoverTheRestOfTheRoute)
{
    ScenTask* task = ScenTask::Create(db);
    const CPodFloat speed(6.0); // 100 metres a minute
    // Without a route the estimate is 0, with no extra minute added.
    EXPECT_EQ(task->GetRouteTimeEstimate(speed).GetMinutes(), 0u);
    FPRouteOutput route;
    // Eleven points 100 metres apart, from x = 1000 to x = 2000, giving ten legs and a last index
    // of 10.
    for (int i = 0; i <= 10; ++i)
        route.GetPoints().push_back(ZRPoint<int32_t>(1000 + 100 * i, 1000));
    // The lengths are set by hand and not measured from the points. At 100 metres a minute the
    // plain 1000 gives 10 minutes and the weighted 3000 gives 30; the expected 11 and 31 are each
    // one minute more.
    route.SetPlainLength(1000);
    route.SetWeightedLength(3000);
    task->SetRoute(route);
    uint32_t before = task->GetRouteTimeEstimate(speed).GetMinutes();
    uint32_t beforeAlt = task->GetRouteTimeEstimateAlt(speed).GetMinutes();
    EXPECT_EQ(before, 11u);
    EXPECT_EQ(beforeAlt, 31u);
    // The previous estimates are carried along, so index 5 is compared with the start and index 10
    // with index 5. The weighted estimate must stay strictly longer even at the last point.
    for (int index : {5, 10}) {
        task->GetRoute().SetCurrentIndex(index);
        const uint32_t now = task->GetRouteTimeEstimate(speed).GetMinutes();
        const uint32_t nowAlt = task->GetRouteTimeEstimateAlt(speed).GetMinutes();
        EXPECT_LT(now, before) << index;
        EXPECT_LT(nowAlt, beforeAlt) << index;
        EXPECT_GT(nowAlt, now) << index;
        before = now;
        beforeAlt = nowAlt;
    }
    EXPECT_LE(before, 2u);
}

TEST_F(TaskDataTest, EnumerationsAreOneByteAndThePlayerPlanIndexMarksNothing)
{
    ScenTask task;
    // Only the low byte survives storage: adding 256 leaves kTaskFire, and 0x103 comes back as 3.
    task.SetType(kTaskFire + 256);
    task.SetRestLevel(0x103);
    // Read after the other setters, so that only SetPlayerPlanIndex could move the counter between
    // the two readings.
    const int32_t changes = task.GetChangeCounter();
    task.SetPlayerPlanIndex(4);
    EXPECT_EQ(task.GetChangeCounter(), changes);

    ScenTask loaded;
    ASSERT_EQ(podtest::LoadBytes(loaded, podtest::StoreBytes(task, 163, &db), 163, &db), 0u);
    EXPECT_EQ(loaded.GetType(), kTaskFire);
    EXPECT_EQ(loaded.GetRestLevel(), 3);
}

TEST_F(TaskDataTest, OlderLayoutsLoadWithTheirConversions)
{
    struct Case {
        OldTask task;
        int changeKind;
        double losses;
        int frontage;
        int depth;
        uint32_t hHour;
        uint32_t objective;
        int crossingMode;
        int majorVersionCount;
        int waypointIndex;
    };
    OldTask at142;
    // The stored change kind is renumbered by version: 3 becomes 5 at version 142 but 4 at version
    // 145, and 0 becomes 8, the default of a new task.
    at142.changeKind = 3;
    OldTask at142Zero;
    at142Zero.changeKind = 0;
    OldTask at145;
    at145.version = 145;
    at145.changeKind = 3;
    OldTask at135;
    at135.version = 135;
    at135.oldLosses = 0.15;
    OldTask at129Side;
    at129Side.version = 129;
    // Side tasks before 130 have no objective time. The stored H-hour, 1100, becomes the objective
    // time and the start time, 1000, becomes the H-hour. The move and bridge tasks below 130 keep
    // their H-hour and get an objective time of 0.
    at129Side.taskClass = kTaskClassSide;
    OldTask at128Bridge;
    at128Bridge.version = 128;
    at128Bridge.type = kTaskConstructBridge;
    OldTask at113;
    at113.version = 113;
    // On the old losses scale 0.6 loads as 1.0, while the default 0.15 of the other old cases
    // loads as 0.5.
    at113.oldLosses = 0.6;
    OldTask at68Side;
    at68Side.version = 68;
    at68Side.taskClass = kTaskClassSide;
    OldTask at68SideFrontage = at68Side;
    // With both extents at 0 the side task of version 68 gets 500 by 500. A frontage of 300 with
    // no depth gives 300 by 300, so the depth follows the frontage. The side task at 129 keeps its
    // zeros.
    at68SideFrontage.frontage = 300;
    OldTask at68Objective = at68Side;
    // A temporary objective of this age loads with waypoint index 2, one past its two waypoints,
    // as if the route were already done.
    at68Objective.taskClass = kTaskClassTempObjective;

    const std::vector<Case> cases = {
        {at142, 5, 0.5, 0, 0, 1100, 1150, 0, 6, 0},
        {at142Zero, 8, 0.5, 0, 0, 1100, 1150, 0, 6, 0},
        {at145, 4, 0.5, 0, 0, 1100, 1150, 0, 6, 0},
        {at135, 8, 0.5, 0, 0, 1100, 1150, 0, 6, 0},
        {at129Side, 8, 0.5, 0, 0, 1000, 1100, 0, 6, 0},
        {at128Bridge, 8, 0.5, 0, 0, 1100, 0, 2, 6, 0},
        {at113, 8, 1.0, 0, 0, 1100, 0, 0, 6, 0},
        {at68Side, 8, 0.5, 500, 500, 1000, 1100, 0, 6, 0},
        {at68SideFrontage, 8, 0.5, 300, 300, 1000, 1100, 0, 6, 0},
        {at68Objective, 8, 0.5, 0, 0, 1100, 0, 0, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task.version);
        ScenTask loaded;
        ASSERT_EQ(podtest::LoadBytes(loaded, WriteOldTask(c.task), c.task.version, &db), 0u);
        EXPECT_EQ(loaded.GetChangeKind(), c.changeKind);
        EXPECT_EQ(loaded.GetLossesSetting(), CPodFloat(c.losses));
        EXPECT_EQ(loaded.GetFrontage(), c.frontage);
        EXPECT_EQ(loaded.GetDepth(), c.depth);
        EXPECT_EQ(loaded.GetHHourTime(), ZRDateTime(c.hHour));
        EXPECT_EQ(loaded.GetObjectiveTime(), ZRDateTime(c.objective));
        EXPECT_EQ(loaded.GetCrossingMode(), c.crossingMode);
        EXPECT_EQ(loaded.GetMajorVersionCount(), c.majorVersionCount);
        EXPECT_EQ(loaded.GetWaypointIndex(), c.waypointIndex);
        // The flag is expected for every older record, including those with no bridge and no
        // formation, because it depends on the file's age and not on what the task holds.
        EXPECT_TRUE(loaded.NeedsRepairAfterLoad());
        EXPECT_EQ(loaded.GetLocation(), ZRPoint<int32_t>(500, 600));
    }
}

TEST_F(TaskDataTest, AnOldLayoutWrittenIsReadBack)
{
    ScenTask* other = ScenTask::Create(db);
    ScenTask task;
    // One preceding task only, since layouts before 129 have room for a single reference and not
    // for a list.
    task.AddPrecedingTask(other);
    task.SetChangeKind(6);
    task.SetLossesSetting(CPodFloat(0.7));
    // The versions lie on both sides of the conversions for change kind, losses and task lists.
    // Storing must apply the inverse of what loading does, or 6 and 0.7 would come back altered.
    for (int32_t version : {68, 113, 128, 135, 142, 145}) {
        SCOPED_TRACE(version);
        ScenTask loaded;
        ASSERT_EQ(podtest::LoadBytes(loaded, podtest::StoreBytes(task, version, &db), version, &db), 0u);
        EXPECT_EQ(loaded.GetChangeKind(), 6);
        EXPECT_EQ(loaded.GetLossesSetting(), CPodFloat(0.7));
        EXPECT_TRUE(loaded.IsPrecedingTask(other));
    }
}

TEST_F(TaskDataTest, RepairsOfOlderFilesRunAfterTheLoadInTheTasksDatabase)
{
    auto* scenario = new ScenScenario();
    db.Add(scenario);
    maptest::RegisterClasses();
    CPodDatabase mapDb;
    maptest::MapSketch sketch(mapDb, 3000, 3000);
    // The near bridge runs along y = 600 from x = 400 to 700 and so passes through the old task's
    // location, (500, 600). The far one lies 2000 metres to the east.
    MapLine* near = sketch.Line(TerrainCode::kHvyBridge, {{400, 600}, {700, 600}});
    MapLine* far = sketch.Line(TerrainCode::kHvyBridge, {{2400, 600}, {2700, 600}});
    scenario->SetMap(&sketch.GetMap());
    ScenCrossingPoint* crossings[2];
    int n = 0;
    // The far crossing is added first, so a repair that simply took the first crossing in the
    // database would fail. The near one ends up as crossings[1].
    for (MapLine* line : {far, near}) {
        crossings[n] = new ScenCrossingPoint();
        db.Add(crossings[n]);
        crossings[n++]->SetMapLine(line);
    }

    // A formation of two sub-groups whose column order the old file lacks.
    ScenRealForce* rear = scentest::AddUnit(db, estab.alliedPlatoon, nullptr, "Rear", {100, 100});
    ScenRealForce* lead = scentest::AddUnit(db, estab.alliedPlatoon, nullptr, "Lead", {100, 100});
    auto* formation = new ScenForceFormation();
    db.Add(formation);
    formation->SetType(1); // a column: types without a march order list nothing
    // The rear guard is added before the advance guard, so a column order that merely copied the
    // sub-group order would put the wrong unit in front.
    for (auto [unit, role] : {std::pair{rear, kRoleRearGuard}, std::pair{lead, kRoleAdvanceGuard}}) {
        auto* sub = new ScenFormationSubGroup();
        db.Add(sub);
        sub->SetRootForce(unit);
        sub->SetRole(role);
        formation->AddSubGroup(sub);
    }

    ScenTask* task = ScenTask::Create(db);
    ScenTask* other = ScenTask::Create(db);
    // Adds the event to the database, ties it to its task and returns it with its concrete type,
    // so the caller can compare pointers later.
    auto event = [&](auto* made, ScenTask* of) {
        db.Add(made);
        made->SetTask(of);
        return made;
    };
    ScenAbandonMissionEvent* firstAbandon = event(new ScenAbandonMissionEvent(), task);
    // Placed between the two events of the first task, to show that the repair picks events by
    // their task and keeps the order in which they were added.
    event(new ScenAbandonMissionEvent(), other);
    ScenAbandonMissionEvent* secondAbandon = event(new ScenAbandonMissionEvent(), task);
    ScenCompleteMissionEvent* complete = event(new ScenCompleteMissionEvent(), task);

    OldTask old;
    old.version = 128;
    old.type = kTaskConstructBridge;
    // The id is read after the formation was added to the database, as the reference in the record
    // is resolved through it.
    old.formationId = formation->GetObjectID();
    ASSERT_EQ(podtest::LoadBytes(*task, WriteOldTask(old), 128, &db), 0u);
    EXPECT_TRUE(task->NeedsRepairAfterLoad());
    // Loading alone sets the mode but leaves the links to other objects open: no crossing point
    // yet, and the formation does not know its task.
    EXPECT_EQ(task->GetCrossingPoint(), nullptr);
    EXPECT_EQ(task->GetCrossingMode(), 2);
    EXPECT_EQ(formation->GetTask(), nullptr);

    // Runs once the task, its formation, the events and the map are all in place, because it
    // searches the database for them. It fills the crossing point, the formation's task and column
    // order and both event lists, then clears the flag.
    ScenTask::RepairLoadedTasks(db, *scenario, 128);
    EXPECT_FALSE(task->NeedsRepairAfterLoad());
    EXPECT_EQ(task->GetCrossingPoint(), crossings[1]);
    EXPECT_EQ(formation->GetTask(), task);
    ASSERT_EQ(formation->GetColumnOrder().size(), 2u);
    EXPECT_EQ(formation->GetColumnOrder()[0].Get(), lead);
    ASSERT_EQ(task->GetAbandonMissionEvents().size(), 2u);
    EXPECT_EQ(task->GetAbandonMissionEvents()[0].Get(), firstAbandon);
    EXPECT_EQ(task->GetAbandonMissionEvents()[1].Get(), secondAbandon);
    ASSERT_EQ(task->GetCompleteMissionEvents().size(), 1u);
    EXPECT_EQ(task->GetCompleteMissionEvents()[0].Get(), complete);

    // Without a map the crossing waits for one; a current file needs nothing.
    scenario->SetMap(nullptr);
    ASSERT_EQ(podtest::LoadBytes(*other, WriteOldTask(old), 128, &db), 0u);
    ScenTask::RepairLoadedTasks(db, *scenario, 128);
    // The flag stays set while the crossing point is missing, which is how the later call finds
    // the tasks that still wait for a map.
    EXPECT_TRUE(other->NeedsRepairAfterLoad());
    EXPECT_EQ(other->GetCrossingPoint(), nullptr);
    scenario->SetMap(&sketch.GetMap());
    // Finishes only the part that was put off, now that the scenario has a map again.
    ScenTask::RepairCrossingPoints(db, *scenario);
    EXPECT_FALSE(other->NeedsRepairAfterLoad());
    EXPECT_EQ(other->GetCrossingPoint(), crossings[1]);

    ScenTask* current = ScenTask::Create(db);
    ASSERT_EQ(podtest::LoadBytes(*current, podtest::StoreBytes(*current, 163, &db), 163, &db), 0u);
    EXPECT_FALSE(current->NeedsRepairAfterLoad());
    // The map belongs to objects local to this test, which are destroyed before the fixture's
    // database. Clearing the pointer keeps the scenario from outliving the map it refers to.
    scenario->SetMap(nullptr);
}
