// The side's reinforcement options and choice, its entry points and the
// schedules that list them, its daily supply priorities and the hand-over of
// lapsed air strikes.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "SideTestSupport.h"
#include "app/testing/TestRunHarness.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenReinforcement.h"
#include "foundation/pod/PodArchive.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;

// Puts one allied side through changes to its schedules, entry points, dates and air strikes, and
// reads the result back through the side's getters. The fixture builds the force data first, then
// a scenario from 1 June 06:00 to 3 June 20:00, then the side, which is reached through a raw
// pointer into the builder's database. Where notifications matter, a recorder is attached to the
// side and detached before the test ends. The random seed and the harness's event counts are
// shared by the whole process, so tests set the seed themselves and compare counts by difference.
class SideLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 1, 6, 0);
        // The span touches three calendar days, 1 to 3 June, and the daily priority tests count on
        // getting three records from it.
        builder.Settings("Lists", start, scentest::At(1944, 6, 3, 20, 0));
        db = &builder.Database();
        side = scentest::AddSide(*db, estab.allies);
    }

    // Starts from an empty vector at each call, so a comparison sees what this call listed and
    // nothing left over from an earlier one.
    std::vector<int> Options() const
    {
        std::vector<int> options;
        side->GetReinforcementOptions(options);
        return options;
    }

    // Declared before the document, whose initialiser takes its address. Members are destroyed in
    // reverse order, so this database also outlives the document and the builder.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    CPodDatabase* db = nullptr;
    ZRDateTime start;
    ScenSide* side = nullptr;
};

TEST_F(SideLists, OptionsAreTheKindsPresentThenNoneWhenAMobileForceIsOnTheMap)
{
    // Made static before the unit is placed, so that the side has a unit on the map but no mobile
    // one. Such a side has no options at all, not even the choice of no reinforcements.
    estab.alliedAntiTank->SetCombatClass(ScenBaseForce::kCategoryStatic);
    ScenRealForce* fixed = scentest::AddTopUnit(*side, estab.alliedAntiTank, P(1000, 1000));
    EXPECT_TRUE(Options().empty());

    scentest::AddReinforcementSchedule(*side, "A", ScenSide::kFavourOwnSide);
    scentest::AddReinforcementSchedule(*side, "B", ScenSide::kFavourOwnSide);
    // Schedules A and B are of the same kind, which is listed once: the options are kinds, not
    // schedules.
    EXPECT_EQ(Options(), std::vector<int>{ScenSide::kFavourOwnSide});
    ScenRealForce* mobile = scentest::AddUnitUnder(*fixed, estab.alliedArmour, P(2000, 1000), 2);
    EXPECT_EQ(Options(), std::vector<int>{ScenSide::kFavourOwnSide});
    // The armour alone did not bring the option of none. It appears once the unit's status is 0,
    // so both the status and the category decide whether a force counts.
    mobile->SetStatus(0);
    EXPECT_EQ(Options(), (std::vector<int>{ScenSide::kFavourOwnSide, ScenSide::kNoReinforcements}));

    scentest::AddReinforcementSchedule(*side, "C", ScenSide::kFavourOpposingSide);
    scentest::AddReinforcementSchedule(*side, "D", ScenSide::kStandardReinforcements);
    // Three kinds with schedules plus none give four codes, listed in ascending order.
    EXPECT_EQ(Options(), (std::vector<int>{0, 1, 2, 3}));
}

// A kind is drawn among its schedules with the game's generator: a replay from
// the same seed picks the same one, and every one gets picked.
TEST_F(SideLists, ChoosingAKindDrawsOneOfItsSchedulesAndNoneClearsTheChoice)
{
    // A schedule of another kind, there to show that the draw keeps to the kind asked for.
    ScenReinforcementSchedule* other = scentest::AddReinforcementSchedule(*side, "Other", ScenSide::kFavourOwnSide);
    std::vector<ScenReinforcementSchedule*> standard;
    for (const char* name : {"S1", "S2", "S3"})
        standard.push_back(scentest::AddReinforcementSchedule(*side, name, ScenSide::kStandardReinforcements));

    std::map<ScenReinforcementSchedule*, int> picks;
    ZRRandom::SetSeed(4242);
    std::vector<ScenReinforcementSchedule*> firstRun;
    // Sixty draws among three schedules average twenty each, so more than five is a loose bound.
    // With the seed fixed the counts are the same on every run, and the check cannot fail by
    // chance.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(side->ChooseReinforcementOption(ScenSide::kStandardReinforcements));
        firstRun.push_back(side->GetReinforcementSchedule());
        ++picks[side->GetReinforcementSchedule()];
    }
    EXPECT_EQ(picks.count(other), 0u);
    for (ScenReinforcementSchedule* schedule : standard)
        EXPECT_GT(picks[schedule], 5);
    // Setting the seed again must bring the same sixty picks in the same order. That holds only
    // while each choice takes the same numbers from the generator, so an extra draw inside the
    // choice would show up here.
    ZRRandom::SetSeed(4242);
    for (int i = 0; i < 60; ++i) {
        side->ChooseReinforcementOption(ScenSide::kStandardReinforcements);
        EXPECT_EQ(side->GetReinforcementSchedule(), firstRun[size_t(i)]);
    }

    EXPECT_TRUE(side->ChooseReinforcementOption(ScenSide::kFavourOwnSide));
    EXPECT_EQ(side->GetReinforcementSchedule(), other);
    // None succeeds although no schedule has that kind. It is a choice of its own that clears the
    // schedule, unlike a kind that merely lacks schedules, which returns false.
    EXPECT_TRUE(side->ChooseReinforcementOption(ScenSide::kNoReinforcements));
    EXPECT_EQ(side->GetReinforcementSchedule(), nullptr);
}

// A kind without schedules (a peer's stale choice) is refused: nothing chosen,
// nothing drawn.
TEST_F(SideLists, AKindWithoutSchedulesIsRefusedWithoutADraw)
{
    ScenReinforcementSchedule* chosen = scentest::AddReinforcementSchedule(*side, "S", 0);
    // Chosen beforehand so that a refusal has something to leave alone; with a null schedule, a
    // refusal that cleared the choice would go unnoticed.
    side->SetReinforcementSchedule(chosen);
    ZRRandom::SetSeed(99);
    // The first code is a real kind with no schedule here, while 7 and -1 are no kinds at all. All
    // three must be refused in the same way.
    for (int code : {ScenSide::kFavourOpposingSide, 7, -1}) {
        EXPECT_FALSE(side->ChooseReinforcementOption(code));
        EXPECT_EQ(side->GetReinforcementSchedule(), chosen);
        // An unchanged seed shows that the generator was not touched. A draw on refusal would
        // shift every later random number of the game.
        EXPECT_EQ(ZRRandom::GetSeed(), 99);
    }
}

TEST_F(SideLists, EntryPointsJoinAndLeaveTheSideAndItsSchedules)
{
    ScenReinforcementSchedule* first = scentest::AddReinforcementSchedule(*side, "First", 0);
    ScenReinforcementSchedule* second = scentest::AddReinforcementSchedule(*side, "Second", 0);
    // Attached after the schedules are made, so the codes hold only what happens to the entry
    // points from here on.
    scentest::Recorder recorder;
    side->Attach(&recorder);
    ScenSupplyEntryPoint* north = scentest::AddEntryPoint(*side, "North", P(100, 100));
    ScenSupplyEntryPoint* south = scentest::AddEntryPoint(*side, "South", P(100, 9000));
    EXPECT_EQ(recorder.codes, (std::vector<int>{ScenSide::kEntryPointAdded, ScenSide::kEntryPointAdded}));
    // Adding a point to the side also puts it into the schedules that already exist; the test
    // never adds it to them itself.
    EXPECT_TRUE(first->HasEntryPoint(north) && first->HasEntryPoint(south));
    EXPECT_TRUE(second->HasEntryPoint(south));

    // Without a chosen schedule the side walks its supply entry points; with
    // one, only the schedule's.
    EXPECT_EQ(side->GetEntryPointCount(), 2);
    // Taken from the second schedule alone, so that the count of 1 below can come only from that
    // schedule: the side itself still lists both points.
    second->RemoveEntryPoint(north);
    side->SetReinforcementSchedule(second);
    EXPECT_EQ(side->GetEntryPointCount(), 1);
    EXPECT_EQ(side->GetEntryPointIterator().Current().Get(), south);

    // Removal from the side reaches its entry points, its supply entry points and the schedules.
    // The chosen schedule held just this point, so the count falls from 1 to 0.
    side->RemoveEntryPoint(south);
    EXPECT_FALSE(side->HasEntryPoint(south));
    EXPECT_FALSE(side->HasSupplyEntryPoint(south));
    EXPECT_FALSE(first->HasEntryPoint(south));
    EXPECT_EQ(side->GetEntryPointCount(), 0);
    EXPECT_EQ(recorder.codes.back(), ScenSide::kEntryPointRemoved);
    // Removing one that is not listed still notifies.
    side->RemoveFromEntryPoints(south);
    // Two additions and two removals make four codes. Taking north out of a schedule and choosing
    // the schedule therefore sent none.
    EXPECT_EQ(recorder.codes.size(), 4u);
    // The recorder is a local while the side lives on in the fixture, so it must be detached
    // before it goes out of scope.
    side->Detach(&recorder);
}

// 3 days, then 5 (days 4 and 5 added at 1.0), then 2 (days 3 to 5 deleted).
TEST_F(SideLists, DailySupplyPrioritiesFollowTheScenarioDays)
{
    side->SyncDailySupplyPriorities();
    ASSERT_EQ(side->GetDailySupplyPriorities().size(), 3u);
    ScenDailySupplyPriority* day1 = side->FindDailySupplyPriority(1);
    ASSERT_NE(day1, nullptr);
    // Marks the first record, so that the later passes can show it was kept rather than made anew
    // with default values.
    day1->SetRestricted(true);

    builder.Root().SetEndTime(scentest::At(1944, 6, 5, 20, 0));
    side->SyncDailySupplyPriorities();
    ASSERT_EQ(side->GetDailySupplyPriorities().size(), 5u);
    for (int day = 1; day <= 5; ++day) {
        ScenDailySupplyPriority* record = side->FindDailySupplyPriority(day);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetSide(), side);
        EXPECT_EQ(record->GetPriority(), CPodFloat(1.0));
        EXPECT_EQ(record->IsRestricted(), day == 1);
    }

    builder.Root().SetEndTime(scentest::At(1944, 6, 2, 20, 0));
    side->SyncDailySupplyPriorities();
    EXPECT_EQ(side->GetDailySupplyPriorities().size(), 2u);
    EXPECT_EQ(side->FindDailySupplyPriority(3), nullptr);
    // Counted in the database as well, since dropping records from the side's list alone would
    // leave the deleted days stored there.
    EXPECT_EQ(db->Count(PodClassNo::ScenDailySupplyPriority), 2);
    EXPECT_EQ(side->FindDailySupplyPriority(1), day1);
}

// The repair after loading brings the records to the days; a span beyond ten
// years, as only a damaged file has it, is refused before any record is made.
TEST_F(SideLists, TheRepairAfterLoadingRefusesASpanOfDamagedLength)
{
    ScenSide::RepairDailySupplyPriorities(*db, builder.Root(), 163);
    EXPECT_EQ(side->GetDailySupplyPriorities().size(), 3u);
    // The longest span accepted. From 06:00 on day 1, adding one day less than the limit ends at
    // 06:00 on the last permitted day, which makes exactly the limit in records.
    builder.Root().SetEndTime(start + ZRDuration(1440 * (ScenSide::kMaxRepairedDays - 1)));
    ScenSide::RepairDailySupplyPriorities(*db, builder.Root(), 163);
    EXPECT_EQ(side->GetDailySupplyPriorities().size(), size_t(ScenSide::kMaxRepairedDays));
    builder.Root().SetEndTime(ZRDateTime(UINT32_MAX));
    EXPECT_THROW(ScenSide::RepairDailySupplyPriorities(*db, builder.Root(), 163), CPodBadDataException);
    // The count from the previous repair still stands, so the refusal came before any record was
    // added or deleted.
    EXPECT_EQ(side->GetDailySupplyPriorities().size(), size_t(ScenSide::kMaxRepairedDays));
    // A start time of 0 is said to be wrong, not the file to be damaged.
    builder.Root().SetEndTime(start);
    builder.Root().SetStartTime(ZRDateTime(0));
    // Both refusals throw the same type, so the message has to tell them apart. EXPECT_THROW would
    // not give access to it, hence the explicit catch, and the failure call for the case where
    // nothing is thrown.
    try {
        ScenSide::RepairDailySupplyPriorities(*db, builder.Root(), 163);
        ADD_FAILURE() << "accepted";
    } catch (const CPodBadDataException& e) {
        EXPECT_NE(std::string(e.what()).find("start and end times"), std::string::npos) << e.what();
    }
}

// A player strike lapsing at this minute is not yet handed over; the next
// minute it passes to the staff for five minutes.
TEST_F(SideLists, LapsedPlayerStrikesPassToTheStaffForFiveMinutes)
{
    ScenScenario& root = builder.Root();
    const ZRDateTime t = start + ZRDuration(100);
    side->GetPlayerAirStrikes().push_back(t);
    side->GetPlayerAirStrikes().push_back(t + ZRDuration(30));
    side->GetStaffAirStrikes().push_back(t + ZRDuration(3));
    scentest::Recorder recorder;
    side->Attach(&recorder);
    // The harness is a single instance that may already have counted events in other tests, so the
    // check below looks for one more than this.
    const uint32_t lapsedBefore = TestRunHarness::GetInstance().GetEventCount(TestRunHarness::kAirStrikeTimeout);

    root.SetCurrentTime(t);
    side->AgeAirSorties();
    EXPECT_EQ(side->GetPlayerAirStrikes().size(), 2u);
    // The side notifies on this pass although no strike changed hands.
    EXPECT_EQ(recorder.codes, std::vector<int>{ScenSide::kAirStrikesChanged});

    // One minute past its time the strike moves over with a new limit of the current time plus
    // five minutes, t + 1 + 5 = t + 6, and goes behind the staff's own t + 3.
    root.SetCurrentTime(t + ZRDuration(1));
    side->AgeAirSorties();
    EXPECT_EQ(side->GetPlayerAirStrikes().size(), 1u);
    EXPECT_EQ(std::vector<ZRDateTime>(side->GetStaffAirStrikes().begin(), side->GetStaffAirStrikes().end()),
              (std::vector<ZRDateTime>{t + ZRDuration(3), t + ZRDuration(6)}));
    // Three strikes are still listed, one for the player and two for the staff, so this count is
    // not the sum of both lists.
    EXPECT_EQ(side->GetAvailableAirStrikeCount(), 2);
    EXPECT_EQ(TestRunHarness::GetInstance().GetEventCount(TestRunHarness::kAirStrikeTimeout), lapsedBefore + 1);

    root.SetCurrentTime(t + ZRDuration(6));
    side->AgeAirSorties();
    // Staff strikes follow the same rule as the player's: t + 3 has passed and is dropped, while t
    // + 6 survives its own minute and goes at t + 7.
    EXPECT_EQ(std::vector<ZRDateTime>(side->GetStaffAirStrikes().begin(), side->GetStaffAirStrikes().end()),
              std::vector<ZRDateTime>{t + ZRDuration(6)});
    root.SetCurrentTime(t + ZRDuration(7));
    side->AgeAirSorties();
    EXPECT_TRUE(side->GetStaffAirStrikes().empty());
    // The handed-over strike has lapsed too: the staff has no air support.
    EXPECT_FALSE(side->HasAirSupport());
    side->Detach(&recorder);
}

} // namespace
