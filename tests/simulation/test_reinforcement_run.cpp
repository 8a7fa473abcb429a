// A reinforcement set up through the scenario builder, scheduled as a game
// starts, saved with its pending arrival, reopened and played through the
// game loop's minutes: it arrives on time, joins its side and reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "simulation/ScenReport.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

// Takes whichever object of the class the iterator meets first, so it picks out a definite one
// only where the database holds a single one; null means there is none.
template <class T>
T* FirstOf(CPodDatabase& database)
{
    CPodClassIterator<T> it(database);
    return it.AtEnd() ? nullptr : it.Current();
}

TEST(ReinforcementRun, AGroundArrivalFromTheBuilderArrivesOnTimeWithItsReportAfterASaveAndReopen)
{
    scentest::RegisterClasses();
    CPodDatabase estabDb;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(estabDb);
    scentest::TestDocument document(&estabDb);
    ZRRandom::SetSeed(1944);
    scentest::ScenarioBuilder builder;
    const ZRDateTime start = scentest::At(1944, 6, 6, 5, 0);
    builder.Settings("Arrival", start, start + ZRDuration(600));
    ScenScenario& root = builder.Root();
    builder.AddWeatherRegion("Coast");
    scentest::AttachMap(root, scentest::GeneratedMap(20000, 7));
    CPodDatabase& db = builder.Database();
    ScenSide* allies = scentest::AddSide(db, estab.allies);
    ScenSide* axis = scentest::AddSide(db, estab.axis);
    scentest::SetOpponents(*allies, *axis);
    ScenRealForce* hq = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(3000, 3000));
    // The battalion starts inactive, so its later status on the map has to come from the arrival.
    ScenRealForce* bn = scentest::AddUnitUnder(*hq, estab.alliedInfantry, P(100, 100), ScenBaseForce::kStatusInactive);
    scentest::ArmFromEstab(*hq);
    scentest::ArmFromEstab(*bn);
    bn->SetName("2nd Bn");
    scentest::ArmFromEstab(*scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(15000, 15000)));
    ScenCommand* command = builder.AddCommand();
    // Set after the battalion has joined the tree, so that the command reaches it as well; through
    // it the battalion finds the player whose reports are read at the end.
    ScenCommand::SetCommandInTree(hq, command);
    ScenHumanPlayer* player = builder.Add(new ScenHumanPlayer());
    player->SetName("Montgomery");
    player->SetCommand(command);

    ScenReinforcementSchedule* schedule = scentest::AddReinforcementSchedule(*allies, "Main", 0);
    allies->SetReinforcementSchedule(schedule);
    // Earliest and latest are the same minute, two hours in, which takes chance out of the arrival
    // time.
    const uint32_t due = start.GetMinutes() + 120;
    scentest::AddReinforcement(*schedule, bn, scentest::ReinforcementSetup{P(5000, 5000), 0, due, due});
    for (ScenSide* side : {allies, axis}) {
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        side->ResizeControlGrid(*root.GetMap());
        side->InitialiseIntelGrids();
        scentest::SizeToScenarioDays(*side);
        side->ComputeInitialControl(*root.GetMap());
    }
    // Scheduling creates the event and turns the battalion from inactive into a reinforcement. The
    // next call places only arrivals due at the start itself, so this one, due at minute 120,
    // stays pending and goes into the save.
    schedule->ScheduleArrivals();
    schedule->PlaceArrivalsDueAt(start);
    ASSERT_NE(FirstOf<ScenReinforcementEvent>(db), nullptr);
    EXPECT_EQ(bn->GetStatus(), ScenBaseForce::kStatusReinforcement);

    builder.SaveAndReopen();
    // From here on objects are looked up again in the reopened database; the pointers taken before
    // the save are not used any more.
    CPodDatabase& reopened = builder.Database();
    ScenReinforcement* reinforcement = FirstOf<ScenReinforcement>(reopened);
    ASSERT_NE(reinforcement, nullptr);
    ASSERT_NE(reinforcement->GetEvent(), nullptr);
    EXPECT_EQ(reinforcement->GetEvent()->GetTime().GetMinutes(), due);
    CPtr<ScenRealForce> arriving(reinforcement->GetForce());
    ASSERT_NE(arriving.Get(), nullptr);
    for (const CPodIDPtr<ScenSide>& side : builder.Root().GetSides())
        side.Get()->UpdateMinute();

    // The run passes the due minute by 80 minutes and gives one digest for each minute played.
    const auto digests = scentest::RunMinutes(200);
    ASSERT_EQ(digests.size(), 200u);
    EXPECT_EQ(arriving->GetStatus(), ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(arriving->GetArrivalTime().GetMinutes(), due);
    // An arrival uses up its event: the reinforcement lets go of it, and the database no longer
    // holds one.
    EXPECT_EQ(reinforcement->GetEvent(), nullptr);
    EXPECT_EQ(FirstOf<ScenReinforcementEvent>(reopened), nullptr);
    ScenSide* side = arriving->GetSide();
    EXPECT_TRUE(side->GetOnMapForceGroup()->Contains(arriving.Get()));
    EXPECT_TRUE(side->GetOnMapRootForce()->GetOpPlanForceGroup()->Contains(arriving.Get()));

    ScenHumanPlayer* human = arriving->GetHumanPlayer();
    ASSERT_NE(human, nullptr);
    // Other reports may stand beside this one, so the whole list is searched. The text is turned
    // into a std::string to compare its content.
    bool reported = false;
    for (const CPodIDPtr<ScenReport>& entry : human->GetReports())
        if (std::string(entry.Get()->GetText()) == "Sir, Reinforcement '2nd Bn' has arrived.")
            reported = true;
    EXPECT_TRUE(reported);
}

} // namespace
