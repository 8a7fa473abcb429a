// Starting a game from a scenario and resuming a saved game: the clock, the
// first events, the pruning of units that take no part, the default orders,
// the supply level, and chains of command that loop.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// Starts, resumes and time-shifts a small two-sided scenario and checks the clock, event list,
// units, orders and supply that result. Build makes an Allied headquarters with a battalion and an
// enemy headquarters, and the tests add further units, reinforcements or events to it. Tests that
// start a game call BuildGroups once their units are in place and then PrepareNewGame. The side
// and unit pointers belong to the scenario built last, so they lose their meaning when it is
// rebuilt or reopened.
class GameStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The establishment lives in a database apart from the scenario's, so Build can replace
        // the scenario and still use the same unit types.
        estab = estabfixture::BuildSmallEstab(estabDb);
        Build(scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 6, 7, 18, 0));
    }

    // Can be called repeatedly within a test. Each call replaces the scenario and resets the five
    // side and unit pointers, so any pointer taken from the previous scenario must be dropped.
    void Build(const ZRDateTime& start, const ZRDateTime& end)
    {
        // The old root must go first: its end clears the current scenario.
        builder.reset();
        builder = std::make_unique<scentest::ScenarioBuilder>();
        builder->Settings("Start", start, end);
        builder->AddWeatherRegion("Valley");
        scentest::AttachMap(Root(), scentest::GeneratedMap(20000, 7));
        allies = scentest::AddSide(Db(), estab.allies);
        axis = scentest::AddSide(Db(), estab.axis);
        scentest::SetOpponents(*allies, *axis);
        hq = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(3000, 3000));
        battalion = scentest::AddUnitUnder(*hq, estab.alliedInfantry, P(3400, 3200));
        enemyHq = scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(15000, 15000));
        // Gives both sides an entry point, in opposite corners of the map, and sizes their per-day
        // data to the scenario's days, which are known once Settings has run.
        for (ScenSide* side : {allies, axis}) {
            scentest::AddEntryPoint(*side, "Road", side == allies ? P(100, 100) : P(19000, 19000));
            scentest::SizeToScenarioDays(*side);
        }
    }

    // Units added after this call are not covered by the groups it builds, so it comes last before
    // PrepareNewGame.
    void BuildGroups()
    {
        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
        }
    }

    // Keeps the list's order within a type and passes over entries without an event. Indexing the
    // result with a type that did not occur yields an empty vector, so a count of zero can be
    // checked directly.
    std::map<int, std::vector<ScenEvent*>> EventsByType()
    {
        std::map<int, std::vector<ScenEvent*>> out;
        for (const ScenEventEntry& entry : Root().GetEventList())
            if (ScenEvent* event = entry.GetEvent())
                out[event->GetTypeCode()].push_back(event);
        return out;
    }

    CPodDatabase& Db() { return builder->Database(); }
    ScenScenario& Root() { return builder->Root(); }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    // Built from the address of estabDb, so it has to be declared after it. The builder follows
    // both and is therefore destroyed first.
    scentest::TestDocument document{&estabDb};
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* hq = nullptr;
    ScenRealForce* battalion = nullptr;
    ScenRealForce* enemyHq = nullptr;
};

TEST_F(GameStart, TheClockStandsAtTheStartWithTheFirstWeatherAndReassessmentEvents)
{
    BuildGroups();
    // Armed: a unit without combat power is reassessed at its first step.
    // Fuelled: one on empty tanks plans a refuelling halt, which hastens its
    // superior's reassessment.
    for (ScenRealForce* unit : {hq, battalion, enemyHq}) {
        EstabForce* type = unit->GetEstabForce();
        // Gives the unit the full equipment its type lists, and the recount follows once all of it
        // has been added.
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->RecountHoldings();
        unit->SetFuelQuantity(type->GetFuelQuantity());
        unit->SetFuelLevel(CPodFloat(1));
    }
    // A fixed seed keeps the randomly spread reassessment times the same from run to run.
    ZRRandom::SetSeed(11);
    EXPECT_TRUE(Root().PrepareNewGame());
    const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
    EXPECT_EQ(Root().GetCurrentTime(), start);
    auto events = EventsByType();
    ASSERT_EQ(events[kEventWeather].size(), 1u);
    // The first weather change comes an hour into the game, here at 07:00.
    EXPECT_EQ(events[kEventWeather][0]->GetTime(), start + ZRDuration(60));
    // One per on-map unit, 15 to 15 + 45 x 1.67 minutes after the minute before the start.
    ASSERT_EQ(events[kEventReassessTask].size(), 3u);
    for (ScenEvent* event : events[kEventReassessTask]) {
        // With a start at 06:00 the window runs from 06:14 to 07:30: 05:59 plus 15 minutes, and
        // 05:59 plus 91. The spread of 45 x 1.67 is 75.15 minutes, rounded up to 76.
        EXPECT_GE(event->GetTime(), start - ZRDuration(1) + ZRDuration(15));
        EXPECT_LE(event->GetTime(), start - ZRDuration(1) + ZRDuration(15 + 76));
    }
    // The event list is in time order.
    ZRDateTime last(0);
    for (const ScenEventEntry& entry : Root().GetEventList()) {
        EXPECT_LE(last, entry.GetEvent()->GetTime());
        last = entry.GetEvent()->GetTime();
    }
}

TEST_F(GameStart, EveryOnMapUnitWithoutTasksStartsWithAHoldUnderItsNearestActiveSuperior)
{
    BuildGroups();
    Root().PrepareNewGame();
    for (ScenRealForce* unit : {hq, battalion, enemyHq}) {
        ScenOpPlan* plan = unit->GetOpPlan();
        ASSERT_NE(plan, nullptr);
        // Ends the test on an empty plan, as the next line indexes the first mission.
        ASSERT_FALSE(plan->GetMissionPlans().empty()) << unit->GetName();
        ScenMissionPlan* mission = plan->GetMissionPlans()[0].Get();
        ASSERT_NE(mission->GetObjectiveTask(), nullptr);
        EXPECT_EQ(mission->GetObjectiveTask()->GetType(), kTaskHold);
    }
    // The battalion reports to the headquarters above it, while a side's top unit has no superior
    // at all.
    EXPECT_EQ(battalion->GetSuperForce(), hq);
    EXPECT_EQ(hq->GetSuperForce(), nullptr);
    EXPECT_EQ(battalion->GetArrivalTime(), Root().GetStartTime());
}

TEST_F(GameStart, AUnitNeitherOnTheMapNorDueDisappearsAndItsSubordinatesReportUpward)
{
    // Status 4 keeps this unit off the map, and no reinforcement names it, so nothing will ever
    // bring it in. The platoon below it is on the map and has to survive it.
    ScenRealForce* idle = scentest::AddUnitUnder(*hq, estab.alliedInfantry, P(5000, 5000), 4);
    ScenRealForce* platoon = scentest::AddUnitUnder(*idle, estab.alliedPlatoon, P(5100, 5100));
    // Read before the start, because PrepareNewGame deletes the unit and the pointer can't be used
    // afterwards.
    const int32_t idleId = idle->GetObjectID();
    BuildGroups();
    Root().PrepareNewGame();
    EXPECT_EQ(Db().GetObject(PodClassNo::ScenRealForce, idleId), nullptr);
    // The platoon moves up one step, to the superior of the unit that went, both in the
    // organisation and in the chain of command.
    EXPECT_EQ(platoon->GetParentForce(), hq);
    EXPECT_EQ(platoon->GetSuperForce(), hq);
    EXPECT_TRUE(allies->GetOnMapForceGroup()->Contains(platoon));
}

// A damaged file whose chain of command loops must not hang the start: each
// walk up the chain stops at a unit it has already seen.
TEST_F(GameStart, ChainsOfCommandThatLoopEndTheWalksUpThem)
{
    // Begins as a straight chain, hq over a over b over c, with only c on the map. The calls below
    // then bend it into a loop.
    ScenRealForce* a = scentest::AddUnitUnder(*hq, estab.alliedInfantry, P(6000, 6000), 4);
    ScenRealForce* b = scentest::AddUnitUnder(*a, estab.alliedInfantry, P(6100, 6000), 4);
    ScenRealForce* c = scentest::AddUnitUnder(*b, estab.alliedPlatoon, P(6200, 6000));
    // a and b are each other's superior, off the map.
    b->AddSubordinate(a, true);
    a->SetSuperForce(b);
    b->SetSuperForce(a);
    // c hangs below the loop, so a walk up from it goes b, a, b and so on, and would never come to
    // a unit without a superior.
    c->SetSuperForce(b);
    BuildGroups();
    Root().PrepareNewGame();
    // c was on the map; it reports to the side's root.
    EXPECT_EQ(c->GetStatus(), 0);
    EXPECT_NE(c->GetSuperForce(), nullptr);
    // Getting this far is the main result, since an endless walk would never return from
    // PrepareNewGame.
    EXPECT_EQ(Root().GetCurrentTime(), Root().GetStartTime());
}

// A deletion that meets a damaged record on its way fails; it must leave the
// deletions after it whole, in this scenario or the next one opened.
TEST_F(GameStart, AFailedDeletionLeavesLaterDeletionsWhole)
{
    ScenRealForce* platoon = scentest::AddUnitUnder(*battalion, estab.alliedPlatoon, P(3500, 3200));
    platoon->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 3));
    // Spoils the record after it was added properly with 3 trucks, so that the saved scenario
    // contains a negative quantity.
    platoon->GetEquipmentList()[0].SetQuantity(-1);
    const int32_t battalionId = battalion->GetObjectID();
    const int32_t enemyId = enemyHq->GetObjectID();
    // Saving and reopening replaces the objects, so units are looked up by number from here on and
    // the fixture's pointers are left alone.
    builder->SaveAndReopen();
    auto unit = [this](int32_t id) { return static_cast<ScenRealForce*>(Db().GetObject(PodClassNo::ScenRealForce, id)); };
    ASSERT_NE(unit(battalionId), nullptr);
    // The platoon with the bad record stands under the battalion, so deleting the battalion
    // reaches it and throws part of the way through.
    EXPECT_THROW(unit(battalionId)->Delete(), CPodBadDataException);
    ScenRealForce* enemy = unit(enemyId);
    ASSERT_NE(enemy, nullptr);
    ScenSide* side = enemy->GetSide();
    ASSERT_NE(side, nullptr);
    enemy->Delete();
    EXPECT_EQ(unit(enemyId), nullptr);
    // The enemy headquarters was its side's only top unit, so a complete deletion leaves the side
    // without one.
    EXPECT_EQ(side->GetTopForce(), nullptr);
}

TEST_F(GameStart, TheSupplyLevelScalesTheStockRequirementsOfTheStart)
{
    // Holds the sum of ammunition, basics and fuel for each level, not ammunition alone.
    std::map<int, int32_t> ammo;
    for (int level : {0, 1, 2}) {
        // A fresh scenario for each level, so that what one start did to the stocks can't carry
        // over into the next.
        Build(scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 6, 7, 18, 0));
        allies->SetSupplyLevel(level);
        BuildGroups();
        Root().PrepareNewGame();
        ammo[level] = allies->GetDailySupplyDump().GetAmmo() + allies->GetDailySupplyDump().GetBasics() +
                      allies->GetDailySupplyDump().GetFuel();
    }
    // Without this the comparisons below would hold trivially for zero requirements.
    ASSERT_GT(ammo[0], 0);
    // Level 0 is the yardstick, level 1 doubles it and level 2 halves it: a total of 1000 should
    // become about 2000 and 500, each within 6.
    EXPECT_NEAR(ammo[1], 2 * ammo[0], 6);
    EXPECT_NEAR(ammo[2], ammo[0] / 2, 6);
}

TEST_F(GameStart, AResumedGameRebuildsItsCachesAndKeepsItsClockAndEvents)
{
    BuildGroups();
    Root().PrepareNewGame();
    // Count and clock are taken as plain values, because reopening replaces the scenario they come
    // from.
    const size_t events = Root().GetEventList().size();
    const ZRDateTime clock = Root().GetCurrentTime();
    builder->SaveAndReopen();
    EXPECT_TRUE(Root().ResumeSavedGame());
    EXPECT_EQ(Root().GetCurrentTime(), clock);
    EXPECT_EQ(Root().GetEventList().size(), events);
    // Goes through the reopened scenario's own sides, as allies and axis still point at the
    // earlier objects.
    for (const CPodIDPtr<ScenSide>& side : Root().GetSides())
        EXPECT_NE(side.Get()->GetIntel(), nullptr);
}

TEST_F(GameStart, TheFirstResupplyDeterminationFollowsTheStartHour)
{
    // The determination falls at 06:00. A start at 05:30 gets it the same morning and one at 18:00
    // the next morning, but a scenario that ends at 05:00 is over before it comes. The time given
    // for a count of 0 is not looked at.
    struct Case {
        ZRDateTime start, end;
        int count;
        ZRDateTime at;
    } cases[] = {
        {scentest::At(1944, 6, 6, 5, 30), scentest::At(1944, 6, 7, 12, 0), 1, scentest::At(1944, 6, 6, 6, 0)},
        {scentest::At(1944, 6, 6, 18, 0), scentest::At(1944, 6, 8, 0, 0), 1, scentest::At(1944, 6, 7, 6, 0)},
        {scentest::At(1944, 6, 6, 18, 0), scentest::At(1944, 6, 7, 5, 0), 0, ZRDateTime(0)},
    };
    for (const Case& c : cases) {
        Build(c.start, c.end);
        BuildGroups();
        Root().PrepareNewGame();
        const std::vector<ScenEvent*> found = EventsByType()[kEventResupplyDetermination];
        // Must stop the test on a mismatch, since found[0] is read below.
        ASSERT_EQ(int(found.size()), c.count);
        if (c.count) {
            EXPECT_EQ(found[0]->GetTime(), c.at);
        }
    }
}

TEST_F(GameStart, AReinforcementDueAtTheStartIsOnTheMapForTheFirstMinute)
{
    ScenReinforcementSchedule* schedule = scentest::AddReinforcementSchedule(*allies, "Early", 0);
    allies->SetReinforcementSchedule(schedule);
    ScenRealForce* early = scentest::AddUnitUnder(*hq, estab.alliedArmour, P(4000, 4000), 2);
    ScenRealForce* late = scentest::AddUnitUnder(*hq, estab.alliedArmour, P(4000, 4000), 2);
    for (ScenRealForce* unit : {early, late}) {
        CPtr<ScenReinforcement> reinforcement(new ScenReinforcement());
        Db().Add(reinforcement.Get());
        reinforcement->SetForce(unit);
        reinforcement->SetLocation(P(4000, 4000));
        // One unit is due at the very start and the other two hours later, each with a window of a
        // single moment.
        const ZRDateTime due = Root().GetStartTime() + ZRDuration(unit == early ? 0 : 120);
        reinforcement->SetEarliestTime(due);
        reinforcement->SetLatestTime(due);
        schedule->AddReinforcement(reinforcement.Get());
    }
    // Both units still have status 2 when the groups are built, so it is PrepareNewGame that has
    // to put the early one into the on-map group.
    BuildGroups();
    Root().PrepareNewGame();
    EXPECT_EQ(early->GetStatus(), 0);
    EXPECT_TRUE(allies->GetOnMapForceGroup()->Contains(early));
    EXPECT_EQ(late->GetStatus(), 2);
    EXPECT_FALSE(allies->GetOnMapForceGroup()->Contains(late));
    // Only the late unit still needs an event, as the early one has already arrived.
    EXPECT_EQ(EventsByType()[kEventReinforcement].size(), 1u);
}

// ------------------------------------------------------------------ time shift

class TimeShift : public GameStart {
protected:
    // A reinforcement of the Allied side due in the window.
    ScenReinforcement* Due(const ZRDateTime& earliest, const ZRDateTime& latest)
    {
        // Made on the first call and shared by later ones. It belongs to the current scenario, so
        // a test that calls Build again must set the field back to null.
        if (!schedule)
            schedule = scentest::AddReinforcementSchedule(*allies, "Reserve", 0);
        ScenRealForce* unit = scentest::AddUnitUnder(*hq, estab.alliedArmour, P(1000, 1000), 2);
        CPtr<ScenReinforcement> reinforcement(new ScenReinforcement());
        Db().Add(reinforcement.Get());
        reinforcement->SetForce(unit);
        reinforcement->SetEarliestTime(earliest);
        reinforcement->SetLatestTime(latest);
        schedule->AddReinforcement(reinforcement.Get());
        // The local CPtr ends here, so the caller relies on the database and the schedule to keep
        // the object.
        return reinforcement.Get();
    }

    ScenReinforcementSchedule* schedule = nullptr;
};

TEST_F(TimeShift, DatesFollowTheStartAndAreClampedIntoTheNewSpan)
{
    // Copies, so that each case can rebuild the scenario from the same original times after the
    // first one is gone.
    const ZRDateTime start = Root().GetStartTime();
    const ZRDateTime end = Root().GetEndTime();
    const ZRDuration day(1440);
    const ZRDuration length = end - start;
    // Dates move by the same amount as the start and are then held within the new span. The
    // original runs 2160 minutes. In the first case the end moves to minute 1560, so dates at 1800
    // and 2160 both become 1560. In the fourth the start moves back 120, so a date at -30 becomes
    // -150 and is raised to -120, while 180 becomes 60.
    struct Case {
        const char* what;
        ZRDateTime newStart, newEnd;
        ZRDateTime earliest, latest;
        ZRDateTime wantEarliest, wantLatest;
    } cases[] = {
        {"end only: clamped into the shorter span, the old end follows", start, end - ZRDuration(600),
         start + ZRDuration(1800), end, end - ZRDuration(600), end - ZRDuration(600)},
        {"a day later", start + day, end + day, start + ZRDuration(360), start + ZRDuration(720),
         start + day + ZRDuration(360), start + day + ZRDuration(720)},
        {"later by more than the new length: clamped to the new end", start + length + day,
         start + length + day + ZRDuration(60), start + ZRDuration(90), start + ZRDuration(120),
         start + length + day + ZRDuration(60), start + length + day + ZRDuration(60)},
        {"earlier: a date that would fall before the new start lands on it", start - ZRDuration(120), end - day,
         start - ZRDuration(30), start + ZRDuration(180), start - ZRDuration(120), start + ZRDuration(60)},
        {"the old start follows the new start", start - day, end - day, start, start + ZRDuration(60),
         start - day, start + ZRDuration(60) - day},
    };
    for (const Case& c : cases) {
        // Every case needs an unshifted scenario, as ShiftTimes changes both the span and the
        // dates.
        Build(start, end);
        ScenReinforcement* reinforcement = Due(c.earliest, c.latest);
        Root().ShiftTimes(c.newStart, c.newEnd);
        EXPECT_EQ(reinforcement->GetEarliestTime(), c.wantEarliest) << c.what;
        EXPECT_EQ(reinforcement->GetLatestTime(), c.wantLatest) << c.what;
        EXPECT_EQ(Root().GetCurrentTime(), c.newStart) << c.what;
        // The next Build destroys the scenario this schedule belongs to, so Due has to make a new
        // one.
        schedule = nullptr;
    }
}

// Unset and minute-0 dates mean "no date": a shift leaves them, rather than
// wrapping them into 1904.
TEST_F(TimeShift, UnsetAndMinuteZeroDatesStayAsTheyAre)
{
    const ZRDateTime start = Root().GetStartTime();
    const ZRDateTime end = Root().GetEndTime();
    ScenReinforcement* zero = Due(ZRDateTime(0), ZRDateTime(0));
    ScenReinforcement* unset = Due(ZRDateTime(ZRDateTime::kUnset), ZRDateTime(ZRDateTime::kUnset));
    // Tries a real move of one day and then a shift to the span already in force. Neither may
    // touch the two special values.
    for (const ZRDuration& move : {ZRDuration(1440), ZRDuration(0)}) {
        Root().ShiftTimes(start - move, end - move);
        EXPECT_EQ(zero->GetEarliestTime(), ZRDateTime(0));
        EXPECT_EQ(zero->GetLatestTime(), ZRDateTime(0));
        EXPECT_EQ(unset->GetEarliestTime(), ZRDateTime(ZRDateTime::kUnset));
        EXPECT_EQ(unset->GetLatestTime(), ZRDateTime(ZRDateTime::kUnset));
        // Puts the original span back, so the next round starts from the same state.
        Root().ShiftTimes(start, end);
    }
}

TEST_F(TimeShift, ASpanThatTouchesAThirdDayGetsItsWeatherAndAirAvailability)
{
    ASSERT_EQ(Root().GetDayCount(), 2);
    // Twelve more hours move the end from 18:00 on 7 June to 06:00 on 8 June. Days are counted by
    // calendar date, so the partly used third day needs its own entries.
    Root().ShiftTimes(Root().GetStartTime(), Root().GetEndTime() + ZRDuration(720));
    EXPECT_EQ(Root().GetDayCount(), 3);
    EXPECT_EQ(Root().GetDefaultWeatherRegion()->GetDayCount(), 3);
    EXPECT_EQ(allies->GetAirAvailability().size(), 3u);
    EXPECT_EQ(axis->GetAirAvailability().size(), 3u);
}

// The daily air events move to the minute before the new start by leaving the
// list and joining it again, so that the list stays in time order.
TEST_F(TimeShift, DailyAirEventsAreRescheduledInTimeOrder)
{
    // The daily air events open the scenario a minute before its start; the
    // first weather event comes an hour after it.
    for (ScenSide* side : {allies, axis}) {
        CPtr<ScenDailyAirEvent> event(new ScenDailyAirEvent());
        Db().Add(event.Get());
        event->SetSide(side);
        event->SetDay(1);
        // Set before the event is scheduled, because its place in the list depends on its time.
        event->SetTime(Root().GetStartTime() - ZRDuration(1));
        Root().ScheduleEvent(event.Get());
    }
    Root().ScheduleWeatherEvents();
    // Two days on, so the air events should go from 05:59 on 6 June to 05:59 on 8 June.
    const ZRDateTime newStart = Root().GetStartTime() + ZRDuration(2 * 1440);
    Root().ShiftTimes(newStart, Root().GetEndTime() + ZRDuration(2 * 1440));
    std::vector<int> types;
    ZRDateTime last(0);
    for (const ScenEventEntry& entry : Root().GetEventList()) {
        ScenEvent* event = entry.GetEvent();
        EXPECT_LE(last, event->GetTime());
        last = event->GetTime();
        types.push_back(event->GetTypeCode());
        if (event->GetTypeCode() == kEventDailyAir) {
            EXPECT_EQ(event->GetTime(), newStart - ZRDuration(1));
        }
    }
    // Before the shift both air events stood ahead of the weather event and now they follow it.
    // Changing their times in place would have left them at the front, out of order.
    EXPECT_EQ(types, (std::vector<int>{kEventWeather, kEventDailyAir, kEventDailyAir}));
}

} // namespace
