/*
 * Tests the hourly weather events and the stored form of weather events and withdrawals. The
 * weather tests queue an event, run the front of the queue and check both the hour the regions
 * show and the time of the event that follows, because a run event queues its own successor. The
 * withdrawal tests write the stored bytes by hand, load them and compare what is saved again.
 */
#include <gtest/gtest.h>

#include "scenario/model/ScenWeatherRegion.h"
#include "simulation/ScenWeatherEvent.h"
#include "simulation/ScenWithdrawal.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

using scentest::At;
using simtest::SimTest;

class WeatherTest : public SimTest {
protected:
    ScenWeatherRegion* AddRegion()
    {
        ScenWeatherRegion* region = AddNew<ScenWeatherRegion>();
        region->SetDayCount(3);
        scenario->AddWeatherRegion(region);
        return region;
    }
};

TEST_F(WeatherTest, RegionsChangeOnEveryFullHour)
{
    ScenWeatherRegion* north = AddRegion();
    ScenWeatherRegion* south = AddRegion();
    scenario->ScheduleWeatherEvents();
    // The regions show hour 6 before any event has run, and one event serves both of them.
    EXPECT_EQ(north->GetCurrentHourIndex(), 6);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 6, 7, 0));
    EXPECT_EQ(Queue()[0]->GetTypeCode(), 15);
    EXPECT_EQ(Queue()[0]->GetDatabase(), &db);

    RunFront();
    EXPECT_EQ(north->GetCurrentHourIndex(), 7);
    EXPECT_EQ(south->GetCurrentHourIndex(), 7);
    // The event that ran has been replaced by its successor, so the queue neither empties nor
    // grows.
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 6, 8, 0));
    RunFront();
    EXPECT_EQ(north->GetCurrentHourIndex(), 8);
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 6, 9, 0));
}

TEST_F(WeatherTest, StartOnTheHourAndEventsBeforeTheStart)
{
    scenario->SetStartTime(At(1944, 6, 6, 6, 0));
    scenario->ScheduleWeatherEvents();
    ASSERT_EQ(Queue().size(), 1u);
    // A start exactly on the hour does not get an event at the start itself; the first comes an
    // hour later.
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 6, 7, 0));
    // Clears the queue so that the count below covers only the early event and its successor.
    scenario->CancelAllEvents();

    // A shifted scenario: the event falls before the start.
    ScenWeatherRegion* region = AddRegion();
    scenario->SetStartTime(At(1944, 6, 6, 9, 30));
    ScenWeatherEvent* early = AddNew<ScenWeatherEvent>();
    early->SetTime(At(1944, 6, 6, 7, 0));
    scenario->ScheduleEvent(early);
    RunFront();
    // The region takes the hour of the start, 9, not the event's 7. The successor is one hour
    // after the start, 10:30, and so not on a full hour.
    EXPECT_EQ(region->GetCurrentHourIndex(), 9);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 6, 10, 30));
}

TEST_F(WeatherTest, AnEventFarBehindTheClockCatchesUpInOneStep)
{
    // From a damaged saved game: one event at the next of its hours after the
    // clock, not one for every hour missed; at the end of time, none.
    ScenWeatherRegion* region = AddRegion();
    scenario->SetStartTime(At(1944, 6, 6, 6, 0));
    scenario->SetCurrentTime(At(1944, 6, 10, 14, 20));
    ScenWeatherEvent* behind = AddNew<ScenWeatherEvent>();
    behind->SetTime(At(1944, 6, 6, 7, 0));
    scenario->ScheduleEvent(behind);
    RunFront();
    // The region shows the event's own hour, 7, while the next event is counted from the clock:
    // the first full hour after 14:20. One event for each hour missed would have meant more than a
    // hundred.
    EXPECT_EQ(region->GetCurrentHourIndex(), 7);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), At(1944, 6, 10, 15, 0));
    scenario->CancelAllEvents();

    ScenWeatherEvent* last = AddNew<ScenWeatherEvent>();
    // Only 30 minutes are left before the 32-bit count of minutes ends, so an hour more does not
    // fit. No successor is queued, where a wrapped time would fall far in the past.
    last->SetTime(ZRDateTime(UINT32_MAX - 30));
    scenario->ScheduleEvent(last);
    RunFront();
    EXPECT_TRUE(Queue().empty());

    // The result lies strictly after the clock: with the clock at exactly 8:00 the answer is 9:00,
    // not 8:00.
    EXPECT_EQ(ScenWeatherEvent::NextHourAfter(At(1944, 6, 6, 7, 0), At(1944, 6, 6, 7, 0)), At(1944, 6, 6, 8, 0));
    EXPECT_EQ(ScenWeatherEvent::NextHourAfter(At(1944, 6, 6, 7, 0), At(1944, 6, 6, 8, 0)), At(1944, 6, 6, 9, 0));
}

TEST_F(WeatherTest, StoredFormIsTheTime)
{
    ScenWeatherEvent event;
    event.SetTime(At(1944, 6, 6, 7, 0));
    for (int32_t version : {163, 62}) {
        const std::vector<uint8_t> bytes = podtest::StoreBytes(event, version, &db);
        // Four bytes hold one 32-bit value, so a further field written at either version would
        // fail here.
        EXPECT_EQ(bytes.size(), 4u);
        ScenWeatherEvent copy;
        EXPECT_EQ(podtest::LoadBytes(copy, bytes, version, &db), 0u);
        EXPECT_EQ(copy.GetTime(), event.GetTime());
    }
}

// Withdrawals reach a scenario only from its file: here, from hand-made bytes.
class WithdrawalTest : public SimTest {
protected:
    static void Put(std::vector<uint8_t>& bytes, int32_t value)
    {
        // Lowest byte first: 1200, or 0x4B0, becomes B0 04 00 00. The value is shifted as
        // unsigned, so -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }

    // Writes the fields in stored order: force, x, y, first time, second time. A force takes two
    // numbers, class and object id, but a missing one is a single zero, so the record is 24 bytes
    // with a force and 20 without.
    ScenWithdrawal* LoadWithdrawal(ScenRealForce* force, int32_t x, int32_t y, uint32_t first, uint32_t second)
    {
        std::vector<uint8_t> bytes;
        if (force) {
            Put(bytes, ScenRealForce::StaticClassNumber());
            Put(bytes, force->GetObjectID());
        } else {
            Put(bytes, 0);
        }
        Put(bytes, x);
        Put(bytes, y);
        Put(bytes, int32_t(first));
        Put(bytes, int32_t(second));
        ScenWithdrawal* withdrawal = AddNew<ScenWithdrawal>();
        EXPECT_EQ(podtest::LoadBytes(*withdrawal, bytes, 163, &db), 0u);
        return withdrawal;
    }
};

TEST_F(WithdrawalTest, SchedulesLoadAndSaveUnchanged)
{
    ScenRealForce* unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
    ScenWithdrawal* a = LoadWithdrawal(unit, 1200, 3400, 1000, 2000);
    // Covers the extremes: no force, negative coordinates and a time with all bits set.
    ScenWithdrawal* b = LoadWithdrawal(nullptr, -1, -1, 0xFFFFFFFFu, 5);
    EXPECT_EQ(a->GetForce(), unit);
    EXPECT_EQ(a->GetLocation(), ZRPoint<int32_t>(1200, 3400));
    EXPECT_EQ(a->GetFirstTime(), ZRDateTime(1000));
    EXPECT_EQ(a->GetSecondTime(), ZRDateTime(2000));
    EXPECT_EQ(b->GetForce(), nullptr);

    // A schedule is a count followed by a class number and an object id for each withdrawal, so a
    // and b must be in the database before it is loaded.
    std::vector<uint8_t> scheduleBytes;
    Put(scheduleBytes, 2);
    for (ScenWithdrawal* w : {a, b}) {
        Put(scheduleBytes, ScenWithdrawal::StaticClassNumber());
        Put(scheduleBytes, w->GetObjectID());
    }
    ScenWithdrawalSchedule* schedule = AddNew<ScenWithdrawalSchedule>();
    EXPECT_EQ(podtest::LoadBytes(*schedule, scheduleBytes, 163, &db), 0u);
    ASSERT_EQ(schedule->GetWithdrawals().size(), 2u);
    EXPECT_EQ(schedule->GetWithdrawals()[1].Get(), b);
    // Written back byte for byte, at every version.
    for (int32_t version : {163, 111, 62})
        EXPECT_EQ(podtest::StoreBytes(*schedule, version, &db), scheduleBytes);
    std::vector<uint8_t> expected;
    Put(expected, ScenRealForce::StaticClassNumber());
    Put(expected, unit->GetObjectID());
    for (int32_t v : {1200, 3400, 1000, 2000})
        Put(expected, v);
    EXPECT_EQ(podtest::StoreBytes(*a, 163, &db), expected);

    // Deleting the schedule leaves its withdrawals.
    schedule->Delete();
    EXPECT_FALSE(IsLive(schedule));
    EXPECT_TRUE(IsLive(a));
    EXPECT_TRUE(IsLive(b));
    a->Delete();
    EXPECT_FALSE(IsLive(a));
}

} // namespace
