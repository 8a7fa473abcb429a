// Supply entry points: defaults, daily records in step with the scenario's days,
// transit delays, the stored layouts, copies and deletion.
#include <gtest/gtest.h>

#include "SideTestSupport.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDump.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;
using sidetest::ByteWriter;

// The scenario touches three calendar days, so each entry point added to the side starts with
// three daily records, the number the tests count from.
class SupplyEntryPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        builder.Settings("Supply", scentest::At(1944, 6, 1, 6, 0), scentest::At(1944, 6, 3, 20, 0));
        db = &builder.Database();
        side = scentest::AddSide(*db, estab.allies);
    }

    // This counts the records of all entry points in the database, so one left behind by a
    // shortened list or a deleted point would show.
    int RecordsInDatabase() { return db->Count(PodClassNo::ScenDailySEPPriority); }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    // Points into the builder and has to be fetched again after the scenario is saved and
    // reopened.
    CPodDatabase* db = nullptr;
    ScenSide* side = nullptr;
};

TEST_F(SupplyEntryPoint, ANewEntryPointHasTheDefaultsAndNoRecordsUntilSynchronised)
{
    // The point is put into the database but not into a side, and nothing synchronises it. Points
    // made with AddEntryPoint already have their records.
    ScenSupplyEntryPoint* point = sidetest::AddNew<ScenSupplyEntryPoint>(*db);
    EXPECT_EQ(point->GetName(), "SEP");
    EXPECT_EQ(point->GetArrivalType(), ScenSupplyEntryPoint::kGround);
    EXPECT_EQ(point->GetRoadType(), ScenSupplyEntryPoint::kHighway);
    EXPECT_EQ(point->GetMoveType(), ScenSupplyEntryPoint::kWheeled);
    EXPECT_EQ(point->GetSupplyShare(), CPodFloat(1.0));
    EXPECT_EQ(point->GetLocation(), P::Null());
    EXPECT_TRUE(point->GetDailyPriorityList().empty());
    EXPECT_EQ(point->GetDump().GetTotalStock(), 0);
}

// 1 June 06:00 to 3 June 20:00 is three days; two days keep the first two records.
TEST_F(SupplyEntryPoint, DailyRecordsFollowTheScenarioDays)
{
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "North", P(500, 500));
    ASSERT_EQ(point->GetDailyPriorityList().size(), 3u);
    for (int day = 1; day <= 3; ++day) {
        // Days count from 1 and the list from 0, so day 1 is entry 0.
        ScenDailySEPPriority* record = point->GetDailyPriorityList()[size_t(day - 1)].Get();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetDay(), day);
        EXPECT_EQ(record->GetOpen(), 1);
        EXPECT_EQ(record->GetEntryPoint(), point);
    }
    // Kept to show that shortening the list leaves the earlier records in place instead of
    // building new ones.
    ScenDailySEPPriority* first = point->GetDailyPriorityList()[0].Get();

    builder.Root().SetEndTime(scentest::At(1944, 6, 2, 12, 0));
    // The new end time leaves two days. The third record must go from the database as well as from
    // the list.
    point->SyncDailyPriorities();
    ASSERT_EQ(point->GetDailyPriorityList().size(), 2u);
    EXPECT_EQ(point->GetDailyPriorityList()[0].Get(), first);
    EXPECT_EQ(RecordsInDatabase(), 2);

    // A day without a record reads as priority 0, and priority 0 means closed.
    EXPECT_EQ(point->GetDailyPriority(3), 0);
    EXPECT_FALSE(point->IsActiveOn(scentest::At(1944, 6, 3, 8, 0)));
    // Days follow the calendar date, not spans of 24 hours from the 06:00 start: midnight on 2
    // June already belongs to day 2, as closing that day shows next.
    EXPECT_TRUE(point->IsActiveOn(scentest::At(1944, 6, 2, 0, 0)));
    point->SetDailyPriority(2, 0);
    EXPECT_FALSE(point->IsActiveOn(scentest::At(1944, 6, 2, 0, 0)));
    point->SetDailyPriority(7, 5); // no record: nothing
    EXPECT_EQ(point->GetDailyPriority(7), 0);
}

TEST_F(SupplyEntryPoint, TransitDelayByArrivalMoveAndRoad)
{
    // On the ground the delay depends on the move type and, for vehicles, on the road: wheels need
    // 167 minutes on a track but 120 on a highway, and an unknown road type such as 9 counts like
    // the highway. By air drop or landing it is 120 whatever the other two say, even for foot on a
    // track, which takes 180 by ground.
    struct Case {
        int arrival, move, road;
        uint32_t minutes;
    } cases[] = {
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kWheeled, ScenSupplyEntryPoint::kTrack, 167},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kWheeled, ScenSupplyEntryPoint::kRoad, 132},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kTracked, ScenSupplyEntryPoint::kMinorRoad, 150},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kHalfTracked, ScenSupplyEntryPoint::kHighway, 120},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kWheeled, 9, 120},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kFoot, ScenSupplyEntryPoint::kTrack, 180},
        {ScenSupplyEntryPoint::kGround, ScenSupplyEntryPoint::kAir, ScenSupplyEntryPoint::kTrack, 60},
        {ScenSupplyEntryPoint::kAirDrop, ScenSupplyEntryPoint::kFoot, ScenSupplyEntryPoint::kTrack, 120},
        {ScenSupplyEntryPoint::kAirLanding, ScenSupplyEntryPoint::kWheeled, ScenSupplyEntryPoint::kTrack, 120},
    };
    // One point serves all cases, so the delay has to follow the present settings at each call.
    ScenSupplyEntryPoint* point = sidetest::AddNew<ScenSupplyEntryPoint>(*db);
    for (const Case& c : cases) {
        point->SetArrivalType(c.arrival);
        point->SetMoveType(c.move);
        point->SetRoadType(c.road);
        EXPECT_EQ(point->GetTransitDelay().GetMinutes(), c.minutes)
            << "arrival " << c.arrival << " move " << c.move << " road " << c.road;
    }
}

// A copy owns records of its own: deleting the original leaves them intact.
TEST_F(SupplyEntryPoint, ACopyHasItsOwnDailyRecords)
{
    ScenRealForce* base = scentest::AddTopUnit(*side, estab.alliedInfantry, P(1000, 1000));
    ScenSupplyEntryPoint* original = scentest::AddEntryPoint(*side, "West", P(100, 900));
    // New records are open with 1, so a 0 on day 2 tells copied values from fresh defaults.
    original->SetDailyPriority(2, 0);
    original->SetSupplyShare(CPodFloat(0.25));
    original->GetDump().SetFuel(40);
    original->AddForce(base);
    ScenSupplyEntryPoint* copy = sidetest::AddNew<ScenSupplyEntryPoint>(*db);
    copy->CopyFrom(*original);

    EXPECT_EQ(copy->GetName(), "West");
    EXPECT_EQ(copy->GetSide(), side);
    EXPECT_EQ(copy->GetLocation(), P(100, 900));
    EXPECT_EQ(copy->GetSupplyShare(), CPodFloat(0.25));
    EXPECT_EQ(copy->GetDump().GetFuel(), 40);
    EXPECT_TRUE(copy->HasForce(base));
    ASSERT_EQ(copy->GetDailyPriorityList().size(), 3u);
    // The copy's records are objects of their own and point back to the copy, not to the original.
    EXPECT_NE(copy->GetDailyPriorityList()[0].Get(), original->GetDailyPriorityList()[0].Get());
    EXPECT_EQ(copy->GetDailyPriorityList()[0]->GetEntryPoint(), copy);
    EXPECT_EQ(copy->GetDailyPriority(2), 0);
    // Three records for each of the two points, in the same database.
    EXPECT_EQ(RecordsInDatabase(), 6);

    scentest::Recorder recorder;
    original->Attach(&recorder);
    original->Delete();
    // The list must not be empty before its first entry is read. That entry has to be the deletion
    // notice, whatever follows it.
    ASSERT_FALSE(recorder.codes.empty());
    EXPECT_EQ(recorder.codes.front(), ScenSupplyEntryPoint::kDeleted);
    // Deleting the original takes its own three records with it and leaves the copy's three.
    EXPECT_EQ(RecordsInDatabase(), 3);
    // A missing record would read 0, so a 1 here proves that the copy's record still exists.
    EXPECT_EQ(copy->GetDailyPriority(1), 1);
    EXPECT_EQ(copy->GetDailyPriority(3), 1);
}

TEST_F(SupplyEntryPoint, TheCurrentLayoutRoundTripsAndOlderLayoutsRead)
{
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "East", P(4000, 200));
    point->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
    point->SetRoadType(ScenSupplyEntryPoint::kMinorRoad);
    point->SetMoveType(ScenSupplyEntryPoint::kFoot);
    point->SetSupplyShare(CPodFloat(0.5));
    point->GetDump().SetAmmo(12);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*point, 163, db);
    // The point read back is held by this pointer and is not listed in the side, so it can be
    // compared without disturbing the original.
    CPtr<ScenSupplyEntryPoint> back(new ScenSupplyEntryPoint());
    EXPECT_EQ(podtest::LoadBytes(*back, bytes, 163, db), 0u);
    EXPECT_EQ(back->GetName(), "East");
    EXPECT_EQ(back->GetLocation(), P(4000, 200));
    EXPECT_EQ(back->GetArrivalType(), ScenSupplyEntryPoint::kAirDrop);
    EXPECT_EQ(back->GetRoadType(), ScenSupplyEntryPoint::kMinorRoad);
    EXPECT_EQ(back->GetMoveType(), ScenSupplyEntryPoint::kFoot);
    EXPECT_EQ(back->GetSupplyShare(), CPodFloat(0.5));
    EXPECT_EQ(back->GetDump().GetAmmo(), 12);
    EXPECT_EQ(back->GetDailyPriorityList().size(), 3u);
    // Storing the loaded point again must give the same bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(podtest::StoreBytes(*back, 163, db), bytes);

    // 83: no name, a retired point after the location, no move type, two
    // retired date-times and a word after the types, nothing more.
    ByteWriter v83;
    // The retired fields hold values of their own, 1 and 2 after the location and 10, 20, 30 at
    // the end, so a reader that took them for live fields would give wrong results below.
    v83.NullRef().I32(700).I32(800).I32(1).I32(2).U8(2).U8(1).I32(10).I32(20).I32(30);
    CPtr<ScenSupplyEntryPoint> old83(new ScenSupplyEntryPoint());
    EXPECT_EQ(podtest::LoadBytes(*old83, v83.bytes, 83, db), 0u);
    // What the old layout does not hold keeps the default of a new point: the name SEP and wheeled
    // movement.
    EXPECT_EQ(old83->GetName(), "SEP");
    EXPECT_EQ(old83->GetLocation(), P(700, 800));
    EXPECT_EQ(old83->GetArrivalType(), ScenSupplyEntryPoint::kAirLanding);
    EXPECT_EQ(old83->GetRoadType(), ScenSupplyEntryPoint::kTrack);
    EXPECT_EQ(old83->GetMoveType(), ScenSupplyEntryPoint::kWheeled);
    EXPECT_TRUE(old83->GetDailyPriorityList().empty());

    // 85: the types alone after the location, nothing more either.
    ByteWriter v85;
    // No retired point stands between the location and the types here, so the two layouts need
    // separate handling: 0 is the arrival type and 3 the road type.
    v85.NullRef().I32(5).I32(6).U8(0).U8(3);
    CPtr<ScenSupplyEntryPoint> old85(new ScenSupplyEntryPoint());
    EXPECT_EQ(podtest::LoadBytes(*old85, v85.bytes, 85, db), 0u);
    EXPECT_EQ(old85->GetLocation(), P(5, 6));
    EXPECT_EQ(old85->GetRoadType(), ScenSupplyEntryPoint::kRoad);
}

// Loading creates no records; the post-load step brings every entry point and
// side in step with the loaded scenario's days, in their own database.
TEST_F(SupplyEntryPoint, ThePostLoadStepSynchronisesTheDailyRecords)
{
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "South", P(300, 300));
    scentest::SizeToScenarioDays(*side);
    // The point gets too few records, one, and the side too many, five, so that the step after
    // loading has to add in one list and remove in the other.
    point->SyncDailyPriorities(1);
    side->SyncDailySupplyPriorities(5);
    // Confirms that the lists really are out of step before saving; otherwise the test would prove
    // nothing.
    ASSERT_EQ(RecordsInDatabase(), 1);
    builder.SaveAndReopen();
    // Reopening replaces the scenario, so the database, the side and the entry point are all
    // looked up anew and the old pointers are not used again.
    db = &builder.Database();
    ScenSide* loaded = builder.Root().GetSides()[0].Get();
    ASSERT_NE(loaded, nullptr);
    ScenSupplyEntryPoint* back = loaded->GetEntryPoints()[0].Get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDailyPriorityList().size(), 3u);
    EXPECT_EQ(RecordsInDatabase(), 3);
    // Only one record was saved, so the third was made after loading. It has to belong to the
    // reopened database.
    EXPECT_EQ(back->GetDailyPriorityList()[2]->GetDatabase(), db);
    EXPECT_EQ(loaded->GetDailySupplyPriorities().size(), 3u);
    EXPECT_EQ(db->Count(PodClassNo::ScenDailySupplyPriority), 3);
}

} // namespace
