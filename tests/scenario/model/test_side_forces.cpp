// The side's forces: its groups rebuilt after loading older files, reinforcement
// sums, the side tasks' times, and the units near a point.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitEventFixture.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

class SideForces : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Forces", start, start + ZRDuration(1440));
        db = &builder.Database();
        side = scentest::AddSide(*db, estab.allies);
    }

    // A reinforcement of the unit whose arrival is queued at the minute.
    ScenReinforcement* Reinforce(ScenReinforcementSchedule& schedule, ScenRealForce* unit, const ZRDateTime& at)
    {
        ScenReinforcement* reinforcement = sidetest::AddNew<ScenReinforcement>(*db);
        reinforcement->SetForce(unit);
        reinforcement->SetEarliestTime(at);
        reinforcement->SetLatestTime(at);
        reinforcement->SetLocation(P(9000, 9000));
        schedule.AddReinforcement(reinforcement);
        reinforcement->Schedule();
        return reinforcement;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    CPodDatabase* db = nullptr;
    ZRDateTime start;
    ScenSide* side = nullptr;
};

// Reinforcements are counted through their pending arrival, and only those of
// the current schedule; one due exactly at the time counts as due.
TEST_F(SideForces, ReinforcementSumsCountPendingArrivalsOfTheCurrentSchedule)
{
    ScenRealForce* hq = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
    ScenRealForce* early = scentest::AddUnitUnder(*hq, estab.alliedArmour, P(2000, 1000), 2);
    ScenRealForce* late = scentest::AddUnitUnder(*hq, estab.alliedAntiTank, P(3000, 1000), 2);
    side->BuildWholeSideForceGroup(false);
    side->BuildOnMapForceGroup();
    const int32_t onMapMen = side->GetOnMapForceGroup()->GetValues()->personnel;
    ASSERT_EQ(onMapMen, hq->GetPersonnel());

    ScenReinforcementSchedule* schedule = sidetest::AddNew<ScenReinforcementSchedule>(*db);
    Reinforce(*schedule, early, start + ZRDuration(60));
    Reinforce(*schedule, late, start + ZRDuration(120));
    EXPECT_EQ(side->GetPersonnelWithScheduledReinforcements(), onMapMen);
    CPtr<ScenForceGroup> due(new ScenForceGroup());
    side->AddReinforcementsDueBy(*due, start + ZRDuration(60));
    EXPECT_FALSE(due->HasRootForce());

    side->SetReinforcementSchedule(schedule);
    EXPECT_EQ(side->GetPersonnelWithScheduledReinforcements(),
              onMapMen + early->GetPersonnel() + late->GetPersonnel());
    side->AddReinforcementsDueBy(*due, start + ZRDuration(59));
    EXPECT_FALSE(due->HasRootForce());
    side->AddReinforcementsDueBy(*due, start + ZRDuration(60));
    EXPECT_TRUE(due->Contains(early));
    EXPECT_FALSE(due->Contains(late));

    // After the arrival the reinforcement has no group left to count.
    ScenReinforcementEvent* arrival = schedule->GetReinforcements()[0]->GetEvent();
    ASSERT_NE(arrival, nullptr);
    arrival->Process();
    EXPECT_EQ(schedule->GetReinforcements()[0]->GetEvent(), nullptr);
    EXPECT_TRUE(side->GetOnMapForceGroup()->Contains(early));
}

// Only reinforcements that one of the side's own schedules names stay due; the
// rest leave play, and units on the map are left alone.
TEST_F(SideForces, UnscheduledReinforcementsBecomeInactive)
{
    ScenRealForce* hq = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
    ScenRealForce* listed = scentest::AddUnitUnder(*hq, estab.alliedArmour, P(2000, 1000), 2);
    ScenRealForce* elsewhere = scentest::AddUnitUnder(*hq, estab.alliedAntiTank, P(3000, 1000), 2);
    ScenRealForce* nowhere = scentest::AddUnitUnder(*hq, estab.alliedPlatoon, P(4000, 1000), 2);
    ScenReinforcementSchedule* own = sidetest::AddNew<ScenReinforcementSchedule>(*db);
    ScenReinforcementSchedule* foreign = sidetest::AddNew<ScenReinforcementSchedule>(*db);
    Reinforce(*own, listed, start + ZRDuration(60));
    Reinforce(*foreign, elsewhere, start + ZRDuration(60));
    side->GetReinforcementSchedules().push_back(CPodIDPtr<ScenReinforcementSchedule>(own));

    side->DeactivateUnscheduledReinforcements();
    EXPECT_EQ(hq->GetStatus(), ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(listed->GetStatus(), ScenBaseForce::kStatusReinforcement);
    EXPECT_EQ(elsewhere->GetStatus(), ScenBaseForce::kStatusInactive);
    EXPECT_EQ(nowhere->GetStatus(), ScenBaseForce::kStatusInactive);
}

TEST_F(SideForces, ShiftingTheScenarioMovesSideTasksWithinTheNewStartAndEnd)
{
    const ZRDateTime oldStart = start;
    const ZRDateTime oldEnd = start + ZRDuration(1440);
    struct Case {
        int startShift; // minutes the scenario start moves
        int endShift;
        int taskStart;  // minutes after the old start
        int taskEnd;
        int objective;  // kNone: minute 0
        int newStart;   // minutes after the old start
        int newEnd;
        int newObjective;
    };
    constexpr int kNone = 99999;
    const Case cases[] = {
        {120, 120, 0, 1440, kNone, 120, 1560, kNone}, // at the old start and end: the new ones
        {120, 120, 60, 300, 200, 180, 420, 320},      // an hour in: two hours later
        {120, 0, 60, 1400, 1380, 180, 1440, 1440},    // never past the new end
        {-120, -120, 90, 300, 0, -30, 180, -120},     // backwards
        {-120, -120, -10, 100, 30, -120, -20, -90},   // backwards, not before the new start
        {-30, -30, 10, 300, 20, -20, 270, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taskStart + 10000 * c.startShift);
        builder.Root().SetStartTime(oldStart);
        builder.Root().SetEndTime(oldEnd);
        auto at = [&](int minutes) { return ZRDateTime(oldStart.GetMinutes() + uint32_t(minutes)); };
        ScenTask* task = ScenTask::Create(*db);
        task->SetStartTime(at(c.taskStart));
        task->SetHHourTime(at(c.taskStart));
        task->SetEndTime(at(c.taskEnd));
        task->SetObjectiveTime(c.objective == kNone ? ZRDateTime(0) : at(c.objective));
        ScenSide* shifted = scentest::AddSide(*db, estab.allies);
        shifted->AddSideTask(task);

        builder.Root().SetStartTime(at(c.startShift));
        builder.Root().SetEndTime(at(1440 + c.endShift));
        shifted->ShiftTimes(oldStart, oldEnd);
        EXPECT_EQ(task->GetStartTime(), at(c.newStart));
        EXPECT_EQ(task->GetHHourTime(), at(c.newStart));
        EXPECT_EQ(task->GetEndTime(), at(c.newEnd));
        EXPECT_EQ(task->GetObjectiveTime(), c.newObjective == kNone ? ZRDateTime(0) : at(c.newObjective));
    }
}

TEST_F(SideForces, EndingRunningTasksTouchesOnlyTasksUnderWay)
{
    builder.Root().SetCurrentTime(start + ZRDuration(100));
    const ZRDateTime limit = start + ZRDuration(99);
    struct Case {
        int startAt, hHour, endAt;
        bool ended;
    } const cases[] = {
        {0, 0, 500, true},     // under way
        {0, 120, 500, false},  // H-hour still to come
        {120, 120, 500, false}, // not started
        {0, 0, 99, false},     // already over
        {99, 0, 500, false},   // starts at the limit itself
    };
    for (const Case& c : cases) {
        ScenTask* task = ScenTask::Create(*db);
        task->SetStartTime(start + ZRDuration(uint32_t(c.startAt)));
        task->SetHHourTime(start + ZRDuration(uint32_t(c.hHour)));
        task->SetEndTime(start + ZRDuration(uint32_t(c.endAt)));
        side->AddSideTask(task);
    }
    side->EndRunningTasks();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ScenTask* task = side->GetTaskList()[i].Get();
        EXPECT_EQ(task->GetEndTime(), cases[i].ended ? limit : start + ZRDuration(uint32_t(cases[i].endAt))) << i;
    }
}

// A unit exactly at the range is near; HasUnitNear leaves out routed units,
// CollectForcesNear does not; neither counts units off the map.
TEST_F(SideForces, UnitsNearAPoint)
{
    ScenRealForce* atRange = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(1500, 1000));
    ScenRealForce* beyond = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(1501, 1000));
    scentest::AddTopUnit(*side, estab.alliedPlatoon, P(1000, 1000), 2);
    std::vector<ScenRealForce*> near;
    EXPECT_TRUE(side->HasUnitNear(P(1000, 1000), 500));
    EXPECT_TRUE(side->CollectForcesNear(near, P(1000, 1000), 500));
    EXPECT_EQ(near, std::vector<ScenRealForce*>{atRange});

    for (int rout : {3, 5}) {
        atRange->SetRoutStatus(rout);
        EXPECT_FALSE(side->HasUnitNear(P(1000, 1000), 500)) << rout;
        EXPECT_TRUE(side->CollectForcesNear(near, P(1000, 1000), 500));
    }
    atRange->SetRoutStatus(2);
    EXPECT_TRUE(side->HasUnitNear(P(1000, 1000), 500));

    near.push_back(beyond);
    EXPECT_FALSE(side->CollectForcesNear(near, P(9000, 9000), 500));
    EXPECT_TRUE(near.empty());
}

// The side's flak that covers a point: on the map, steady, deployed where its
// guns must deploy, not busy firing or bombarding, within its anti-air reach.
TEST_F(SideForces, AirDefenceUnitsCoveringAPoint)
{
    TestUnitEvent::StaticClass();
    ScenSide* axis = scentest::AddSide(*db, estab.axis);
    const int32_t reach = estab.axisFlak->GetMaxAAirRange(1);
    ASSERT_GT(reach, 0);
    const P target(20000, 20000);
    auto flak = [&](int32_t dx, int status = 0) {
        ScenRealForce* unit = scentest::AddTopUnit(*axis, estab.axisFlak, target + P(dx, 0), status);
        unit->SetDeployment(2);
        return unit;
    };
    auto busy = [&](ScenRealForce* unit, int typeCode) {
        CPtr<TestUnitEvent> event(new TestUnitEvent());
        db->Add(event.Get());
        event->typeCode = typeCode;
        unit->SetCurrentEvent(event.Get());
        return unit;
    };
    ScenRealForce* atReach = flak(reach);
    flak(reach + 1);
    flak(0, 2);                        // off the map
    flak(0)->SetRoutStatus(2);
    ScenRealForce* halted = flak(0);
    halted->SetRoutStatus(1);
    ScenRealForce* limbered = flak(0);
    limbered->SetDeployment(1);
    busy(flak(0), 7);                  // firing
    busy(flak(0), 3);                  // bombarding
    ScenRealForce* moving = busy(flak(0), 9);
    scentest::AddTopUnit(*axis, estab.axisMortars, target)->SetDeployment(2);

    std::vector<ScenRealForce*> covering{limbered};
    axis->CollectAirDefenceUnitsCovering(covering, target);
    EXPECT_EQ(covering, (std::vector<ScenRealForce*>{atReach, halted, moving}));

    // Self-propelled flak fires without deploying.
    estab.axisFlak->SetType(1);
    estab.axisFlak->SetSubType(214);
    axis->CollectAirDefenceUnitsCovering(covering, target);
    EXPECT_EQ(covering, (std::vector<ScenRealForce*>{atReach, halted, limbered, moving}));
}

// Older files lack the stored groups: the post-load step makes them in the
// side's database, filled from the units in a saved game and empty in a
// scenario; destroyed units join the whole-side group of the oldest files only.
TEST(SideRepairs, OlderFilesGetTheirForceGroupsAfterTheLoad)
{
    sidetest::RegisterClasses();
    CPodDatabase estabDb;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(estabDb);
    scentest::TestDocument document{&estabDb};
    for (int32_t version : {122, 124, 125}) {
        for (bool savedGame : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (savedGame ? " game" : " scenario"));
            scentest::ScenarioBuilder builder(version);
            ScenSide* side = scentest::AddSide(builder.Database(), estab.allies);
            ScenRealForce* hq = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
            scentest::AddUnitUnder(*hq, estab.alliedArmour, P(2000, 1000));
            scentest::AddUnitUnder(*hq, estab.alliedAntiTank, P(3000, 1000), 2);
            scentest::AddUnitUnder(*hq, estab.alliedPlatoon, P(4000, 1000), 1);
            scentest::AddUnitUnder(*hq, estab.alliedSection, P(5000, 1000), 4);
            if (savedGame)
                builder.Add(new ScenHumanPlayer());
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            const int storedWhole = side->GetWholeSideForceGroup()->GetNodeCount();
            const int storedOnMap = side->GetOnMapForceGroup()->GetNodeCount();
            builder.SaveAndReopen();

            ScenSide* loaded = builder.Root().GetSides()[0].Get();
            ASSERT_NE(loaded, nullptr);
            ScenForceGroup* whole = loaded->GetWholeSideForceGroup();
            ScenForceGroup* onMap = loaded->GetOnMapForceGroup();
            ASSERT_NE(whole, nullptr);
            ASSERT_NE(onMap, nullptr);
            EXPECT_EQ(whole->GetDatabase(), &builder.Database());
            EXPECT_EQ(onMap->GetDatabase(), &builder.Database());
            const int wholeCount = version >= 123 ? storedWhole : !savedGame ? 0 : 4;
            EXPECT_EQ(whole->GetNodeCount(), wholeCount);
            EXPECT_EQ(onMap->GetNodeCount(), version >= 125 ? storedOnMap : !savedGame ? 0 : 2);
        }
    }
}

} // namespace
