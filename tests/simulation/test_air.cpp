/*
 * Pins down the air side of the simulation: the figures behind a strike, the stored forms of the
 * air events and requests, the chain of daily events, and what a strike does to the units below
 * it. Strikes are run by calling Process directly, and their effects are then read from the units
 * and the animation records. The daily events instead go through the scenario's queue and are run
 * from its front. Casualty and ammunition figures depend on the random generator, whose state is
 * global, so those tests seed it right before Process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "simulation/BombardWeaponEntry.h"
#include "simulation/ScenCASArrivalEvent.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenStrikeEvent.h"
#include "simulation/ScenStrikeRequest.h"
#include "support/PodArchiveSupport.h"

using namespace simtest;

TEST(StrikeFigures, TypesAircraftAndAbortChance)
{
    BombardWeaponEntry entry;
    CPodFloat weight;
    // Kind 2 always flies one aircraft: sixteen bombs of 454 for type 2.
    ScenStrikeEvent::MakeBombEntry(2, 1, entry, weight);
    // The weight is the total load, 16 x 454 = 7264, not that of one bomb.
    EXPECT_EQ(weight, CPodFloat(7264));
    EXPECT_EQ(entry.rounds, CPodFloat(16));
    EXPECT_EQ(entry.weapon.Get(), nullptr);
    ScenStrikeEvent::MakeBombEntry(0, 1, entry, weight);
    EXPECT_EQ(weight, CPodFloat(454));
    // A damaged file's type reads zeros, never past the table.
    for (int32_t type : {-1, 3, 200}) {
        EXPECT_EQ(ScenStrikeEvent::GetAircraftFactor(type), 0);
        EXPECT_EQ(ScenStrikeEvent::GetBombsPerAircraft(type), 0);
        EXPECT_EQ(ScenStrikeEvent::GetSpread(type), 0);
        EXPECT_EQ(ScenStrikeEvent::GetScatterFactor(type), 0);
    }
    EXPECT_EQ(ScenStrikeEvent::GetAircraftFactor(1), 8);
    EXPECT_EQ(ScenStrikeEvent::GetScatterFactor(2), 3);
    // The chance is 0.0125 for each point, capped at 0.95: 80 would give about 1 and 200 about
    // 2.5, so both end at the cap.
    EXPECT_EQ(ScenStrikeEvent::GetAbortChance(CPodFloat(80)), CPodFloat(0.95));
    EXPECT_EQ(ScenStrikeEvent::GetAbortChance(CPodFloat(200)), CPodFloat(0.95));
    // Below the cap the expected value is the same CPodFloat product, since 0.0125 has no exact
    // binary form and a plain 0.5 could differ in the last bits.
    EXPECT_EQ(ScenStrikeEvent::GetAbortChance(CPodFloat(40)), CPodFloat(0.0125) * CPodFloat(40));
}

class AirTest : public CombatTest {
public:
    // The strike gets neither a request nor a place in the queue; a test that needs a request
    // links one itself.
    ScenStrikeEvent* MakeStrike(const ZRPoint<int32_t>& at, int32_t type, int32_t kind, int32_t flights)
    {
        ScenStrikeEvent* strike = AddNew<ScenStrikeEvent>();
        strike->SetSide(allies);
        strike->SetTarget(at);
        strike->SetStrikeType(type);
        strike->SetAllocationKind(kind);
        strike->SetFlights(flights);
        return strike;
    }
};

TEST_F(AirTest, StoredFormsRoundTrip)
{
    ScenStrikeRequest* request = AddNew<ScenStrikeRequest>();
    // The defaults are read before any setter runs. The values set below differ from these three,
    // so a field lost in storage would show up as its default.
    EXPECT_EQ(request->GetAllocationKind(), 2);
    EXPECT_EQ(request->GetFlights(), 1);
    EXPECT_TRUE(request->IsComputerRequest());
    request->SetSide(axis);
    request->SetTargetLocation(ZRPoint<int32_t>(100, 200));
    request->SetStrikeType(2);
    request->SetAllocationKind(3);
    request->SetFlights(4);
    request->SetTime(start + ZRDuration(30));
    request->SetComputerRequest(false);
    ScenStrikeEvent* strike = MakeStrike(ZRPoint<int32_t>(300, 400), 1, 3, 2);
    strike->SetRequest(request);
    strike->SetDuration(ZRDuration(9));
    ScenCASArrivalEvent* arrival = AddNew<ScenCASArrivalEvent>();
    arrival->SetSide(axis);
    arrival->SetTime(start + ZRDuration(5));
    ScenDailyAirEvent* daily = AddNew<ScenDailyAirEvent>();
    daily->SetSide(allies);
    daily->SetDay(3);
    for (int32_t version : {163, 114}) {
        SCOPED_TRACE(version);
        // Each version loads into new objects, so values left by the first pass can't satisfy the
        // second.
        ScenStrikeRequest* r = AddNew<ScenStrikeRequest>();
        EXPECT_EQ(podtest::LoadBytes(*r, podtest::StoreBytes(*request, version, &db), version, &db), 0u);
        EXPECT_EQ(r->GetSide(), axis);
        EXPECT_EQ(r->GetTargetLocation(), ZRPoint<int32_t>(100, 200));
        EXPECT_EQ(r->GetStrikeType(), 2);
        EXPECT_EQ(r->GetAllocationKind(), 3);
        EXPECT_EQ(r->GetFlights(), 4);
        EXPECT_EQ(r->GetTime(), start + ZRDuration(30));
        EXPECT_FALSE(r->IsComputerRequest());
        ScenStrikeEvent* s = AddNew<ScenStrikeEvent>();
        EXPECT_EQ(podtest::LoadBytes(*s, podtest::StoreBytes(*strike, version, &db), version, &db), 0u);
        // The link must lead back to the very request in db, not to an equal copy.
        EXPECT_EQ(s->GetRequest(), request);
        EXPECT_EQ(s->GetSide(), allies);
        EXPECT_EQ(s->GetTarget(), ZRPoint<int32_t>(300, 400));
        EXPECT_EQ(s->GetStrikeType(), 1);
        EXPECT_EQ(s->GetAllocationKind(), 3);
        EXPECT_EQ(s->GetFlights(), 2);
        EXPECT_EQ(s->GetDuration().GetMinutes(), 9u);
        ScenCASArrivalEvent* a = AddNew<ScenCASArrivalEvent>();
        EXPECT_EQ(podtest::LoadBytes(*a, podtest::StoreBytes(*arrival, version, &db), version, &db), 0u);
        EXPECT_EQ(a->GetSide(), axis);
        EXPECT_EQ(a->GetTime(), start + ZRDuration(5));
        ScenDailyAirEvent* d = AddNew<ScenDailyAirEvent>();
        EXPECT_EQ(podtest::LoadBytes(*d, podtest::StoreBytes(*daily, version, &db), version, &db), 0u);
        EXPECT_EQ(d->GetSide(), allies);
        EXPECT_EQ(d->GetDay(), 3);
    }
}

TEST_F(AirTest, TheDailyEventRunsOnAtMidnightWithTheDayOfItsOwnTime)
{
    // A midnight start: the first event runs a minute before it.
    const ZRDateTime midnight = ZRDateTime(start.GetMinutes() - start.GetMinutes() % 1440 + 1440);
    // Cutting the start to a multiple of 1440 and adding 1440 gives the first midnight after it:
    // minute 2000 becomes 1440 + 1440 = 2880.
    scenario->SetStartTime(midnight);
    // Three days less a minute, so the scenario ends at 23:59 of its third day.
    scenario->SetEndTime(midnight + ZRDuration(3 * 1440 - 1));
    scenario->SetCurrentTime(midnight - ZRDuration(1));
    EXPECT_EQ(ScenDailyAirEvent::GetNextMidnight(midnight - ZRDuration(1)), midnight);
    // Midnight itself counts as past: the next one is a full day later, never the same minute.
    EXPECT_EQ(ScenDailyAirEvent::GetNextMidnight(midnight), midnight + ZRDuration(1440));
    for (ScenSide* side : {allies, axis}) {
        ScenDailyAirEvent* first = AddNew<ScenDailyAirEvent>();
        first->SetSide(side);
        first->SetDay(1);
        first->SetTime(midnight - ZRDuration(1));
        scenario->ScheduleEvent(first);
    }
    std::vector<int> days;
    for (int n = 0; n < 6; ++n) {
        // Stops the test before the front of an empty queue is read.
        ASSERT_FALSE(Queue().empty());
        // The event is gone once it has run: its type is read before.
        const int type = Queue().front()->GetTypeCode();
        RunFront();
        if (type != kEventDailyAir) {
            // Cancels the loop's increment, so that n counts daily air events only, however many
            // others run between them.
            --n;
            continue;
        }
        days.push_back(scenario->GetAirDay());
    }
    // 23:59 then 00:00 of each day, both sides; every day its own air day.
    EXPECT_EQ(days, (std::vector<int>{1, 1, 1, 1, 2, 2}));
    int pending = 0;
    for (ScenEvent* event : Queue())
        if (event->GetTypeCode() == kEventDailyAir) {
            ++pending;
            // Each side has run at 23:59, at 0 and at 1440 minutes from midnight. The event still
            // waiting is due at 2880, the start of day 3.
            EXPECT_EQ(static_cast<ScenDailyAirEvent*>(event)->GetDay(), 3);
            EXPECT_EQ(event->GetTime(), midnight + ZRDuration(2 * 1440));
        }
    EXPECT_EQ(pending, 2);
}

TEST_F(AirTest, AStrikeWithoutAntiAircraftFireHitsTheUnitsUnderIt)
{
    const int32_t men = target->GetPersonnel();
    ScenStrikeRequest* request = AddNew<ScenStrikeRequest>();
    request->SetSide(allies);
    ScenStrikeEvent* strike = MakeStrike(target->GetLocation(), 2, 2, 1);
    strike->SetRequest(request);
    ZRRandom::SetSeed(31);
    strike->Process();
    // One aircraft: the duration is flights x 16 / 1.
    EXPECT_EQ(strike->GetDuration().GetMinutes(), 16u);
    EXPECT_EQ(target->GetLastAirStrikeTime(), scenario->GetCurrentTime());
    EXPECT_LT(target->GetPersonnel(), men);
    EXPECT_GT(target->GetSuppression(), CPodFloat());
    ASSERT_EQ(animation->GetRecords().size(), 1u);
    EXPECT_EQ(animation->GetRecords()[0].location, target->GetLocation());
    EXPECT_EQ(animation->GetRecords()[0].size, 2);
    EXPECT_EQ(animation->GetRecords()[0].soundClass, 11);
    // Process uses up the request, so the pointer may only be tested for life here, not followed.
    EXPECT_FALSE(IsLive(request));
}

// Flak near the target fires at the aircraft, which press on but are pushed
// off their aim; the bombs fall on the target and its neighbour.
TEST_F(AirTest, AStrikeThroughFlakHitsInDrawOrder)
{
    ScenRealForce* flak = Place(MakeUnder(axisTop, estab.axisFlak, "Flak"), ZRPoint<int32_t>(5300, 4700));
    Arm(flak, estab.heShell, 400);
    ScenRealForce* neighbour = Place(MakeUnder(axisTop, estab.axisInfantry, "II. Btl"), ZRPoint<int32_t>(5100, 4650));
    const int32_t men = target->GetPersonnel();
    const int32_t neighbours = neighbour->GetPersonnel();
    ScenStrikeEvent* strike = MakeStrike(target->GetLocation(), 1, 3, 2);
    // Seeded after the units are placed, so that draws made during the setup can't shift the
    // figures below.
    ZRRandom::SetSeed(2024);
    strike->Process();
    // The draws of the strike in their order: any change to it moves these.
    EXPECT_EQ(men - target->GetPersonnel(), 96);
    EXPECT_EQ(neighbours - neighbour->GetPersonnel(), 63);
    // 400 - 372 = 28 shells fired at the aircraft.
    EXPECT_EQ(flak->GetAmmoQuantity(estab.heShell), 372);
    // The final seed also catches a draw added or dropped without any effect on the losses.
    EXPECT_EQ(ZRRandom::GetSeed(), 697730136);
    EXPECT_EQ(target->GetSuppression().GetRaw(), 4096);
    // Raw values count in steps of 1/4096: suppression stands at exactly 1, cohesion at about
    // 0.52.
    EXPECT_EQ(target->GetCohesion().GetRaw(), 2136);
    ASSERT_GE(animation->GetRecords().size(), 2u);
    EXPECT_EQ(animation->GetRecords()[0].kind, HeadlessAnimation::kFiring);
    EXPECT_EQ(animation->GetRecords()[0].firer, flak);
    // The flak comes first and the strike last; the number of records between them is left open.
    EXPECT_EQ(animation->GetRecords().back().location, target->GetLocation());
}

TEST_F(AirTest, NoFlightsStillFliesOneAircraft)
{
    ScenStrikeEvent* strike = MakeStrike(ZRPoint<int32_t>(20000, 20000), 1, 3, 0);
    strike->Process();
    // No flights make the duration 0, yet the single record below shows that the strike was still
    // flown.
    EXPECT_EQ(strike->GetDuration().GetMinutes(), 0u);
    ASSERT_EQ(animation->GetRecords().size(), 1u);
}
