// A side's air support: availability records per day, the day's arrivals,
// the weather's chance to turn a flight back, the strikes held by the player
// and by the staff, and the requests that spend them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossingTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenCASArrivalEvent.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using crossingtest::P;

class SideAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        world.builder.Settings("Air", start, start + ZRDuration(2, 0, 0));
        side = scentest::AddSide(Db(), estab.allies);
        enemy = scentest::AddSide(Db(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        top = scentest::AddTopUnit(*side, estab.alliedDivisionHQ, P(1000, 1000));
        scentest::AddTopUnit(*enemy, estab.axisDivisionHQ, P(4000, 4000));
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        side->SetAirAvailabilityDays(Root().GetDayCount());
    }

    CPodDatabase& Db() { return world.builder.Database(); }
    ScenScenario& Root() { return world.builder.Root(); }

    ScenHumanPlayer* GiveHumanPlayer()
    {
        ScenCommand* command = sidetest::AddNew<ScenCommand>(Db());
        command->SetHQUnit(top);
        ScenHumanPlayer* player = sidetest::AddNew<ScenHumanPlayer>(Db());
        player->SetCommand(command);
        player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        EXPECT_TRUE(side->IsPlayedByHuman());
        return player;
    }

    ScenStrikeRequest* Request(int allocationKind, int flights, bool computer, int strikeType = 0)
    {
        return scentest::AddStrikeRequest(*side, P(3000, 3000), Root().GetCurrentTime(),
                                          {strikeType, allocationKind, flights, computer});
    }

    std::vector<ScenStrikeEvent*> StrikeEvents()
    {
        std::vector<ScenStrikeEvent*> out;
        for (CPodClassIterator<ScenStrikeEvent> it(Db()); !it.AtEnd(); it.Next())
            out.push_back(it.Current());
        return out;
    }

    crossingtest::CrossingWorld world;
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    ZRDateTime start;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* top = nullptr;
};

TEST_F(SideAir, RecordsFollowTheDayCountWithTheSupplyRecords)
{
    ScenSupplyEntryPoint* entry = scentest::AddEntryPoint(*side, "Road", P(100, 100));
    Root().SetEndTime(start + ZRDuration(3, 0, 0));
    side->SetAirAvailabilityDays(Root().GetDayCount());
    EXPECT_EQ(side->GetAirAvailability().size(), 4u);
    EXPECT_EQ(side->GetDailySupplyPriorities().size(), 4u);
    EXPECT_EQ(entry->GetDailyPriorityList().size(), 4u);
    side->GetAirAvailability()[0].GetBlock(0).arrivingFlights = 7;
    side->SetAirAvailabilityDays(1);
    ASSERT_EQ(side->GetAirAvailability().size(), 1u);
    EXPECT_EQ(side->GetAirAvailability()[0].GetBlock(0).arrivingFlights, 7);
}

// The day's arrivals fall in the window, never later than 30 minutes before
// its end; nothing is scheduled in the scenario's last minute.
TEST_F(SideAir, TheDailyScheduleMakesTheDaysArrivals)
{
    side->GetAirAvailability()[0].GetBlock(0).arrivingFlights = 3;
    side->GetAirAvailability()[1].GetBlock(0).arrivingFlights = 5;
    Root().SetAirDay(1);
    side->ScheduleDailyAirStrikes();
    ASSERT_EQ(Db().Count(PodClassNo::ScenCASArrivalEvent), 3);
    for (CPodClassIterator<ScenCASArrivalEvent> it(Db()); !it.AtEnd(); it.Next()) {
        EXPECT_EQ(it.Current()->GetSide(), side);
        EXPECT_GE(it.Current()->GetTime(), Root().GetStartTime());
        EXPECT_LE(it.Current()->GetTime(), Root().GetEndTime() - ZRDuration(30));
    }
    Root().SetCurrentTime(Root().GetEndTime() - ZRDuration(1));
    side->ScheduleDailyAirStrikes();
    EXPECT_EQ(Db().Count(PodClassNo::ScenCASArrivalEvent), 3);
    // A day beyond the records brings nothing.
    Root().SetCurrentTime(start);
    Root().SetAirDay(9);
    side->ScheduleDailyAirStrikes();
    EXPECT_EQ(Db().Count(PodClassNo::ScenCASArrivalEvent), 3);

    // A window shorter than the lapse: the arrival falls before its start.
    ScenCASArrivalEvent* early = side->ScheduleAirStrikeArrival(start + ZRDuration(60), start + ZRDuration(70));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetTime(), start + ZRDuration(40));
}

// A damaged file's count of arrivals brings no more than a day can have.
TEST_F(SideAir, ADamagedCountOfArrivalsIsHeldToTheDaysMost)
{
    side->GetAirAvailability()[0].GetBlock(0).arrivingFlights = INT32_MAX;
    Root().SetAirDay(1);
    side->ScheduleDailyAirStrikes();
    EXPECT_EQ(Db().Count(PodClassNo::ScenCASArrivalEvent), ScenAirAvailability::kMaxDailyFlights);
}

// v is the clear day's factor: the light factors are all 1.0.
TEST_F(SideAir, TheWeatherTurnsFlightsBack)
{
    world.BindOnly();
    Map& map = world.map->GetMap();
    for (int i = 0; i < Map::kLightFactors; ++i)
        map.SetLightVisibilityFactor(i, CPodFloat(1));
    world.builder.AddWeatherRegion("Main");
    Root().GetDefaultWeatherRegion()->SetCurrentTime(start + ZRDuration(6 * 60));
    Root().SetCurrentTime(start + ZRDuration(6 * 60));
    GiveHumanPlayer();
    auto arrive = [&](double w0, double w1, double w2) {
        map.SetWeatherVisibilityFactor(0, CPodFloat(w0));
        map.SetWeatherVisibilityFactor(1, CPodFloat(w1));
        map.SetWeatherVisibilityFactor(2, CPodFloat(w2));
        EXPECT_EQ(Root().GetVisibilityFactor(), CPodFloat(w0));
        const size_t before = side->GetPlayerAirStrikes().size();
        ScenCASArrivalEvent event;
        side->OnAirStrikeArrival(event);
        return side->GetPlayerAirStrikes().size() > before;
    };
    struct Row {
        double w0, w1, w2;
        bool arrives;
        bool draws;
    };
    const Row rows[] = {
        {0.5, 0.5, 0.25, true, false},  // exactly w1: never turned back
        {0.5, 0.75, 0.5, false, true},  // exactly w2: t = 0, turned back for sure
        {0.5, 0.75, 0.6, false, false}, // below w2
        {1.0, 2.0, 1.0, true, true},    // no span above w2: never turned back
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.w0 * 100 + row.w1 * 10 + row.w2);
        ZRRandom::SetSeed(777);
        EXPECT_EQ(arrive(row.w0, row.w1, row.w2), row.arrives);
        EXPECT_EQ(ZRRandom::GetSeed() != 777, row.draws);
    }
    // Between the two: p = 1 - 0.25 / 0.75 in fixed point, against one draw.
    for (int seed : {11, 12345, 99991, 4242, 31337}) {
        ZRRandom::SetSeed(seed);
        const bool turnedBack = ZRRandom::Draw() < CPodFloat::FromRaw(4096 - 1365);
        ZRRandom::SetSeed(seed);
        EXPECT_EQ(arrive(0.5, 0.75, 0.25), !turnedBack) << seed;
    }
    ScenHumanPlayer* player = top->GetHumanPlayer();
    ASSERT_NE(player, nullptr);
    int available = 0;
    int aborted = 0;
    for (const auto& report : player->GetReports()) {
        const std::string text = report->GetText();
        available += text == "Sir, We have an airstrike available.";
        aborted += text == "Sir, our scheduled airstrike has been aborted due to poor visibility.";
    }
    EXPECT_EQ(available, int(side->GetPlayerAirStrikes().size()));
    EXPECT_GE(aborted, 2);
    EXPECT_EQ(side->GetPlayerAirStrikes().back(), Root().GetCurrentTime() + ZRDuration(30));
}

// Twenty strikes at most; the 21st arrival neither adds nor reports.
TEST_F(SideAir, HeldStrikesStopAtTwenty)
{
    ScenHumanPlayer* player = GiveHumanPlayer();
    scentest::Recorder recorder;
    side->Attach(&recorder);
    ScenCASArrivalEvent event;
    for (int i = 0; i < 21; ++i)
        side->OnAirStrikeArrival(event);
    EXPECT_EQ(side->GetPlayerAirStrikes().size(), 20u);
    EXPECT_EQ(player->GetReports().size(), 20u);
    EXPECT_EQ(recorder.codes, std::vector<int>(20, ScenSide::kAirStrikesChanged));
    side->Detach(&recorder);
    // The lapse is capped by the scenario's end.
    Root().SetCurrentTime(Root().GetEndTime() - ZRDuration(10));
    side->GetPlayerAirStrikes().clear();
    side->OnAirStrikeArrival(event);
    EXPECT_EQ(side->GetPlayerAirStrikes().back(), Root().GetEndTime());
}

TEST_F(SideAir, StaffStrikesAndRequestsOfHeldStrikes)
{
    ScenCASArrivalEvent event;
    EXPECT_FALSE(side->HasAirSupport());
    EXPECT_EQ(side->GetAvailableAirStrikeCount(), 0);
    side->OnAirStrikeArrival(event);
    side->OnAirStrikeArrival(event);
    EXPECT_EQ(side->GetStaffAirStrikes().size(), 2u);
    EXPECT_TRUE(side->GetPlayerAirStrikes().empty());
    // What the staff's calls for fire can spread.
    EXPECT_TRUE(side->HasAirSupport());
    EXPECT_EQ(side->GetAvailableAirStrikeCount(), 2);

    ScenStrikeRequest* request = Request(2, 3, true);
    request->SetTime(Root().GetCurrentTime() + ZRDuration(12));
    side->HandleStrikeRequest(*request);
    std::vector<ScenStrikeEvent*> strikes = StrikeEvents();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0]->GetFlights(), 2);
    EXPECT_EQ(strikes[0]->GetAllocationKind(), 2);
    EXPECT_EQ(strikes[0]->GetRequest(), request);
    EXPECT_EQ(strikes[0]->GetSide(), side);
    EXPECT_EQ(strikes[0]->GetTarget(), P(3000, 3000));
    EXPECT_EQ(strikes[0]->GetTime(), Root().GetCurrentTime() + ZRDuration(12));
    EXPECT_EQ(strikes[0]->GetDuration().GetMinutes(), 0u);
    EXPECT_TRUE(side->GetStaffAirStrikes().empty());
    EXPECT_FALSE(side->HasAirSupport());
    EXPECT_EQ(side->GetAvailableAirStrikeCount(), 0);
    // With nothing left to spend a request is refused and deleted.
    CPtr<ScenStrikeRequest> refused(Request(2, 1, true));
    side->HandleStrikeRequest(*refused);
    EXPECT_EQ(StrikeEvents().size(), 1u);
    EXPECT_FALSE(refused->GetDatabase());
    EXPECT_TRUE(request->GetDatabase());

    // The human player's strikes, counted as used.
    GiveHumanPlayer();
    side->OnAirStrikeArrival(event);
    // The player's own strikes are not the staff's to spread.
    EXPECT_EQ(side->GetPlayerAirStrikes().size(), 1u);
    EXPECT_FALSE(side->HasAirSupport());
    const uint32_t used = TestRunHarness::GetInstance().GetEventCount(TestRunHarness::kAirStrikeUsed);
    ScenStrikeRequest* human = Request(2, 1, false);
    // A request earlier than the side's delay waits for it.
    human->SetTime(Root().GetCurrentTime());
    human->Submit();
    EXPECT_EQ(human->GetTime(), Root().GetCurrentTime() + side->GetAirStrikeDelay());
    EXPECT_EQ(StrikeEvents().size(), 2u);
    EXPECT_EQ(TestRunHarness::GetInstance().GetEventCount(TestRunHarness::kAirStrikeUsed), used + 1);
    EXPECT_TRUE(side->GetPlayerAirStrikes().empty());
}

// Type 3 draws on half the day's allowance of the strike type, whole strikes.
TEST_F(SideAir, RequestsOnTheDaysAllowance)
{
    Root().SetAirDay(2);
    side->GetAirAvailability()[1].GetBlock(1).availableFlights = 5;
    side->HandleStrikeRequest(*Request(3, 4, true, 1));
    ASSERT_EQ(StrikeEvents().size(), 1u);
    EXPECT_EQ(StrikeEvents()[0]->GetFlights(), 2);
    EXPECT_EQ(StrikeEvents()[0]->GetAllocationKind(), 3);
    EXPECT_EQ(StrikeEvents()[0]->GetStrikeType(), 1);
    EXPECT_EQ(side->GetAirAvailability()[1].GetBlock(1).computerUsedFlights, 2);
    CPtr<ScenStrikeRequest> spent(Request(3, 4, true, 1));
    side->HandleStrikeRequest(*spent);
    EXPECT_EQ(StrikeEvents().size(), 1u);
    EXPECT_FALSE(spent->GetDatabase());
    // The human player's half is apart.
    side->HandleStrikeRequest(*Request(3, 1, false, 1));
    EXPECT_EQ(StrikeEvents().size(), 2u);
    EXPECT_EQ(side->GetAirAvailability()[1].GetBlock(1).playerUsedFlights, 1);
    // No block for the type, no record for the day, no such request type: nothing.
    side->GetAirAvailability()[1].GetBlock(2).availableFlights = 8;
    std::vector<CPtr<ScenStrikeRequest>> refused{Request(3, 1, true, 3), Request(4, 1, true, 2)};
    for (const CPtr<ScenStrikeRequest>& request : refused)
        side->HandleStrikeRequest(*request);
    Root().SetAirDay(3);
    refused.emplace_back(Request(3, 1, true, 2));
    side->HandleStrikeRequest(*refused.back());
    EXPECT_EQ(StrikeEvents().size(), 2u);
    for (const CPtr<ScenStrikeRequest>& request : refused)
        EXPECT_FALSE(request->GetDatabase());
    // No request is left waiting: the two served ones go with their strikes.
    int waiting = 0;
    for (CPodClassIterator<ScenStrikeRequest> it(Db()); !it.AtEnd(); it.Next())
        ++waiting;
    EXPECT_EQ(waiting, 2);
}

TEST_F(SideAir, TimesToTheFirstAndLastLapse)
{
    EXPECT_EQ(side->GetTimeToFirstPlayerStrikeLapse().GetMinutes(), 0u);
    EXPECT_EQ(side->GetTimeToLastPlayerStrikeLapse().GetMinutes(), 0u);
    const ZRDateTime now = Root().GetCurrentTime();
    side->GetPlayerAirStrikes().push_back(now + ZRDuration(25));
    side->GetPlayerAirStrikes().push_back(now + ZRDuration(10));
    side->GetPlayerAirStrikes().push_back(now);
    EXPECT_EQ(side->GetTimeToFirstPlayerStrikeLapse().GetMinutes(), 0u);
    side->GetPlayerAirStrikes().pop_back();
    EXPECT_EQ(side->GetTimeToFirstPlayerStrikeLapse().GetMinutes(), 10u);
    EXPECT_EQ(side->GetTimeToLastPlayerStrikeLapse().GetMinutes(), 25u);
}

} // namespace
