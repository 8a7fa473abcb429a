// The side's minute update and its re-plan check.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/pod/PodClassNumbers.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReplanAllEvent.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Runs the minute update and the re-plan check on a side with a ten-hour scenario and an opponent.
// AbandonedObjective builds the one situation in which the check schedules an event; the tests
// then change a single condition at a time and count the events in the database. Between the steps
// the pending events are cancelled, because one that is still waiting would block the next check
// by itself. The update test goes through the same check at the end of UpdateMinute.
class SideMinute : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Minute", start, start + ZRDuration(600));
        db = &builder.Database();
        side = scentest::AddSide(*db, estab.allies);
        enemy = scentest::AddSide(*db, estab.axis);
        scentest::SetOpponents(*side, *enemy);
        cellSize = GridLoc::GetCellSize();
    }
    // The cell size is shared by all users of GridLoc, so the value saved in SetUp is put back for
    // the tests that follow.
    void TearDown() override { GridLoc::SetCellSize(cellSize); }

    // A root on the map whose objective's only mission plan is abandoned.
    ScenRealForce* AbandonedObjective()
    {
        ScenRealForce* root = scentest::AddTopUnit(*side, estab.alliedDivisionHQ, P(1000, 1000));
        scentest::AddUnitUnder(*root, estab.alliedInfantry, P(1500, 1000));
        // The groups are built once both units are on the map, so that the on-map group has a
        // root; without one the check does nothing.
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        ScenTask* task = scentest::AddTask(*db, kTaskAttack, nullptr, {P(5000, 5000)}, start.GetMinutes(),
                                           start.GetMinutes() + 600);
        side->AddSideTask(task);
        ScenVictoryCondition* objective = sidetest::AddNew<ScenVictoryCondition>(*db);
        objective->SetTask(task);
        objective->SetOccupationPoints(10);
        side->AddVictoryCondition(objective);
        ScenOpPlan* opPlan = sidetest::AddNew<ScenOpPlan>(*db);
        root->SetOpPlan(opPlan);
        plan = sidetest::AddNew<ScenMissionPlan>(*db);
        // The task ties the two sides together: the objective names it, and so does the mission
        // plan in the root's op plan. The check can therefore tell that the objective's plan is
        // abandoned.
        plan->SetBossTask(task);
        plan->SetStatus(ScenMissionPlan::kAbandoned);
        opPlan->AddMissionPlan(plan);
        return root;
    }

    // Counts the event objects in the database, so a cancelled event has to be gone from there and
    // not merely from the scenario's list.
    int ReplanEvents() { return db->Count(PodClassNo::ScenReplanAllEvent); }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    CPodDatabase* db = nullptr;
    ZRDateTime start;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    int cellSize = 0;
    ScenMissionPlan* plan = nullptr;
};

// The update swaps the pictures and empties the new one being built, ages the
// air strikes and ends with the re-plan check.
TEST_F(SideMinute, TheUpdateSwapsThePicturesAndEndsWithTheReplanCheck)
{
    ScenRealForce* root = AbandonedObjective();
    (void)root;
    CPtr<Map> map(new Map("Minute"));
    map->SetSize(ZRSize<int32_t>(4000, 3000));
    builder.Root().SetMap(map);
    // The cell size and the map are set before the grids are made.
    GridLoc::SetCellSize(1000);
    side->InitialiseIntelGrids();
    ScenSideIntel* current = side->GetIntel();
    ScenSideIntel* pending = side->GetPendingIntel();
    ASSERT_NE(current, nullptr);
    // Different values, 7 and 3, tell the pictures apart afterwards: the 7 must become current,
    // and the 3 must be wiped and not carried along.
    pending->AddValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(0, 0), 7);
    current->AddValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(0, 0), 3);
    scentest::Recorder recorder;
    side->Attach(&recorder);

    side->UpdateMinute();
    // The pointers are compared, so the two objects must trade places; copying the contents across
    // would fail.
    EXPECT_EQ(side->GetIntel(), pending);
    EXPECT_EQ(side->GetPendingIntel(), current);
    EXPECT_EQ(side->GetIntel()->GetValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(0, 0)), 7);
    EXPECT_EQ(side->GetPendingIntel()->GetValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(0, 0)), 0);
    EXPECT_NE(std::find(recorder.codes.begin(), recorder.codes.end(), ScenSide::kAirStrikesChanged),
              recorder.codes.end());
    EXPECT_EQ(ReplanEvents(), 1);
    side->Detach(&recorder);
    builder.Root().SetMap(nullptr);
}

TEST_F(SideMinute, TheReplanCheckSchedulesOnceAnHourOnAndNotNearTheEnd)
{
    // No on-map root: nothing.
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 0);

    ScenRealForce* root = AbandonedObjective();
    ScenScenario& scenario = builder.Root();
    side->CheckReplanAll();
    ASSERT_EQ(ReplanEvents(), 1);
    // The event is set an hour after the current time, which is still the start here.
    EXPECT_EQ(scenario.GetEventList().back().GetEvent()->GetTime(), start + ZRDuration(60));
    EXPECT_TRUE(root->HasPendingReplanAll());
    // One pending: no second.
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 1);
    scenario.CancelAllEvents();
    ASSERT_EQ(ReplanEvents(), 0);

    // A plan still current: nothing.
    plan->SetStatus(ScenMissionPlan::kCurrent);
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 0);
    plan->SetStatus(ScenMissionPlan::kAbandoned);

    // The last two hours: t = now + 60 must be earlier than the end - 60.
    scenario.SetCurrentTime(start + ZRDuration(480));
    // 480 + 60 = 540 is equal to 600 - 60 and therefore not earlier. One minute less gives 539,
    // which passes.
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 0);
    scenario.SetCurrentTime(start + ZRDuration(479));
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 1);
    // The event just made must go, or the zero expected below would fail and the pending event
    // would hide the effect of the force ratio.
    scenario.CancelAllEvents();

    // Weaker than the enemy it knows: nothing.
    ScenRealForce* enemyTop = scentest::AddTopUnit(*enemy, estab.axisDivisionHQ, P(9000, 9000));
    for (int i = 0; i < 6; ++i) {
        ScenRealForce* tanks = scentest::AddUnitUnder(*enemyTop, estab.axisArmour, P(9000 + 100 * i, 9000));
        scentest::PlaceContact(*tanks, 0, tanks->GetLocation(), 100, scenario.GetCurrentTime());
    }
    ASSERT_LT(side->GetEnemyForceRatio(), CPodFloat(1.0));
    // The time is still 479 and the plan is still abandoned, so the force ratio is the only thing
    // left to hold the event back.
    side->CheckReplanAll();
    EXPECT_EQ(ReplanEvents(), 0);
}

} // namespace
