/*
 * Takes reinforcements from a schedule entry to units on the map: the draw of the arrival minute,
 * the start of a game, the arrival and its effects, drop zones and stored forms. The arrival tests
 * make an inactive unit with Waiting, give it a schedule entry and call ArriveNow, which schedules
 * the event, moves the clock to it and runs it. They then read the unit, its side, the plans and
 * the player's reports. The drop zone tests use PlaceReinforcementsOnMapFunction directly, without
 * an event.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/MarchFixture.h"
#include "simulation/PlaceReinforcementsOnMapFunction.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReinforcement.h"
#include "simulation/ScenReinforcementEvent.h"
#include "simulation/ScenReport.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using simtest::MarchTest;
using simtest::P;
using scentest::ReinforcementSetup;

// Open ground of the sample terrain, well away from woods and river.
constexpr P kLanding(1050, 1050);

class ReinforcementTest : public MarchTest {
public:
    void SetUp() override
    {
        MarchTest::SetUp();
        schedule = scentest::AddReinforcementSchedule(*allies, "Airborne", 0);
        allies->SetReinforcementSchedule(schedule);
        alliedTop->SetLocation(P(2500, 2500));
        // The axis headquarters lies about 1945 from the landing place (1750 across, 850 down),
        // outside the 830 within which enemies endanger a drop of radius 330. The danger test
        // relies on this when it first expects zero.
        axisTop->SetLocation(P(2800, 200));
        alliedTop->GetOpPlanForceGroup()->SetRootForce(alliedTop);
    }

    // Arrival windows are absolute minutes, so offsets are counted from the scenario's start.
    uint32_t Minute(uint32_t after) const { return start.GetMinutes() + after; }

    // A unit of the type under the superior, not yet on the map, its
    // commander of the judgement.
    ScenRealForce* Waiting(ScenRealForce* superior, EstabForce* type, const char* name, double judgement = 0.5)
    {
        ScenRealForce* unit = MakeUnder(superior, type, name);
        // Inactive is where an arrival begins: scheduling turns the unit into a reinforcement, and
        // the arrival event puts it on the map.
        unit->SetStatus(ScenBaseForce::kStatusInactive);
        unit->SetPersonnel(type->GetPersonnel());
        unit->SetLocation(P(100, 100));
        unit->GetCommander()->SetJudgement(CPodFloat(judgement));
        return unit;
    }

    ScenReinforcement* Arrival(ScenRealForce* force, int type, uint32_t earliest, uint32_t latest,
                               double minimum = 0.0, double maximum = 0.0)
    {
        return scentest::AddReinforcement(
            *schedule, force, ReinforcementSetup{kLanding, type, earliest, latest, minimum, maximum});
    }

    // Schedules the arrival and runs its event as the game loop does.
    void ArriveNow(ScenReinforcement* reinforcement)
    {
        reinforcement->Schedule();
        ScenReinforcementEvent* event = reinforcement->GetEvent();
        // A failed ASSERT returns only from this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(event, nullptr);
        SetNow(event->GetTime());
        // Holds the event while Process and Cancel take it out of the objects that refer to it.
        // Other events in the queue are not run, so what the arrival itself scheduled can still be
        // counted afterwards.
        CPtr<ScenEvent> keep(event);
        event->SetBeingProcessed(1);
        event->Process();
        event->Cancel();
    }

    std::vector<ScenReassessTaskEvent*> ReassessmentsOf(const ScenRealForce* unit) const
    {
        std::vector<ScenReassessTaskEvent*> found;
        for (ScenEvent* event : Queue())
            if (auto* reassess = dynamic_cast<ScenReassessTaskEvent*>(event))
                if (reassess->GetUnit() == unit)
                    found.push_back(reassess);
        return found;
    }

    ScenReinforcementSchedule* schedule = nullptr;
};

// --- The arrival window ---

TEST_F(ReinforcementTest, TheArrivalMinuteIsDrawnWithinTheWindowAndABackwardWindowArrivesAtItsStart)
{
    ScenRealForce* coy = Waiting(alliedTop, foot, "A Coy");
    // One company can have three entries here because the events are only initialised and
    // cancelled; no arrival is carried out.
    ScenReinforcement* exact = Arrival(coy, ScenReinforcement::kGround, Minute(30), Minute(30));
    ScenReinforcement* hour = Arrival(coy, ScenReinforcement::kGround, Minute(60), Minute(119));
    ScenReinforcement* backward = Arrival(coy, ScenReinforcement::kGround, Minute(200), Minute(140));

    // Initialise draws the minute, so each draw needs a new event. Cancel detaches it from the
    // reinforcement again, and the CPtr keeps it alive until the end of the call.
    auto drawTime = [&](ScenReinforcement* reinforcement) {
        CPtr<ScenReinforcementEvent> event(new ScenReinforcementEvent());
        db.Add(event.Get());
        event->Initialise(reinforcement);
        const uint32_t minute = event->GetTime().GetMinutes();
        event->Cancel();
        return minute;
    };

    // 1500 draws over 60 minutes come to about 25 for each minute, so a missing minute points to a
    // wrong bound and not to bad luck.
    std::set<uint32_t> seen;
    for (int seed = 1; seed <= 1500; ++seed) {
        ZRRandom::SetSeed(seed * 7919);
        EXPECT_EQ(drawTime(exact), Minute(30));
        const uint32_t minute = drawTime(hour);
        EXPECT_GE(minute, Minute(60));
        EXPECT_LE(minute, Minute(119));
        seen.insert(minute);
    }
    // Every one of the 60 minutes, the first and the last included.
    EXPECT_EQ(seen.size(), 60u);

    // A window ending before it starts: the earliest minute, and still one draw.
    ZRRandom::SetSeed(4242);
    EXPECT_EQ(drawTime(backward), Minute(200));
    // The generator's state is compared with that after a single Draw. The backward window must
    // use up one number too, or the draws that follow it would shift.
    const int after = ZRRandom::GetSeed();
    ZRRandom::SetSeed(4242);
    ZRRandom::Draw();
    EXPECT_EQ(ZRRandom::GetSeed(), after);
}

// --- Start of a game ---

TEST_F(ReinforcementTest, StartOfGameSchedulesWritesOffNoShowsAndPlacesArrivalsDueAtTheStart)
{
    // B Coy has an entry of its own and C Coy has none, though both stand under 2nd Bn; that
    // difference decides who travels with the battalion. Ghost Coy has no entry either and shares
    // the fate of Ghost Bn.
    ScenRealForce* bn = Waiting(alliedTop, estab.alliedInfantry, "2nd Bn");
    ScenRealForce* ownArrival = Waiting(bn, foot, "B Coy");
    ScenRealForce* withBn = Waiting(bn, foot, "C Coy");
    ScenRealForce* ghost = Waiting(alliedTop, estab.alliedInfantry, "Ghost Bn");
    ScenRealForce* ghostCoy = Waiting(ghost, foot, "Ghost Coy");
    ScenRealForce* early = Waiting(alliedTop, foot, "Early Coy");

    ScenReinforcement* bnArrival = Arrival(bn, ScenReinforcement::kGround, Minute(120), Minute(120));
    ScenReinforcement* coyArrival = Arrival(ownArrival, ScenReinforcement::kGround, Minute(300), Minute(300));
    ScenReinforcement* noShow = Arrival(ghost, ScenReinforcement::kNoShow, Minute(60), Minute(90));
    // A no-show needs no place to land, and the first validation below has to stay silent about
    // it.
    noShow->SetLocation(P::Null());
    ScenReinforcement* atStart = Arrival(early, ScenReinforcement::kGround, Minute(0), Minute(0));
    ASSERT_TRUE(schedule->HasArrivalAtStart());

    schedule->ScheduleArrivals();

    // Writing off a no-show destroys its subordinates with it, creates no event and takes the
    // force off the schedule's reinforcements.
    EXPECT_EQ(ghost->GetStatus(), ScenBaseForce::kStatusDestroyed);
    EXPECT_EQ(ghostCoy->GetStatus(), ScenBaseForce::kStatusDestroyed);
    EXPECT_EQ(noShow->GetEvent(), nullptr);
    EXPECT_FALSE(schedule->IsReinforcement(ghost));
    EXPECT_TRUE(schedule->IsReinforcement(bn));

    // The company with its own arrival stays out of the battalion's group.
    ScenForceGroup* bnGroup = bnArrival->GetEvent()->GetForceGroup();
    EXPECT_TRUE(bnGroup->Contains(withBn));
    EXPECT_FALSE(bnGroup->Contains(ownArrival));
    // C Coy becomes a reinforcement through its battalion, without an entry of its own.
    EXPECT_EQ(withBn->GetStatus(), ScenBaseForce::kStatusReinforcement);
    EXPECT_EQ(coyArrival->GetEvent()->GetTime().GetMinutes(), Minute(300));
    // Scheduling already moves the unit from its waiting place to the arrival location, two hours
    // before it is due.
    EXPECT_EQ(bn->GetLocation(), kLanding);

    // The validation names arriving forces without a location, never no-shows.
    std::vector<std::string> errors;
    schedule->ReportMissingArrivalLocations("Allies", errors);
    EXPECT_TRUE(errors.empty());
    // Clearing two locations has to give one message for the whole schedule, with the names joined
    // in the order of the entries.
    bnArrival->SetLocation(P::Null());
    coyArrival->SetLocation(P::Null());
    schedule->ReportMissingArrivalLocations("Allies", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Allies: In reinforcement schedule 'Airborne', the following unit(s) have no arrival "
                         "location: 2nd Bn, B Coy");

    // Keeps a hold on the event past its own processing, so that IsLive can be asked about it
    // afterwards.
    CPtr<ScenReinforcementEvent> startEvent(atStart->GetEvent());
    schedule->PlaceArrivalsDueAt(start);
    EXPECT_EQ(early->GetStatus(), ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(atStart->GetEvent(), nullptr);
    EXPECT_FALSE(IsLive(startEvent.Get()));
    // An arrival placed at the start sends the player no report, unlike one that comes in during
    // play. The battalion, due at minute 120, keeps its event.
    EXPECT_TRUE(player->GetReports().empty());
    EXPECT_NE(bnArrival->GetEvent(), nullptr);
}

// --- The arrival ---

TEST_F(ReinforcementTest, AGroundArrivalJoinsTheSidePlansSuppliesAndReports)
{
    // Armed: a unit without combat power is reassessed at its first step.
    foot->SetUnitEquipment(estab.rifle, 100);
    foot->ComputeFigures();
    // The two judgements are the ends of the scale, and the wait before the first reassessment
    // depends on them: 15 to 29 minutes for the battalion at 1.0, up to 90 for the company at 0.0.
    ScenRealForce* bn = Waiting(alliedTop, estab.alliedInfantry, "2nd Bn", 1.0);
    ScenRealForce* coy = Waiting(bn, foot, "A Coy", 0.0);
    for (ScenRealForce* unit : {bn, coy}) {
        for (auto it = unit->GetEstabForce()->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->RecountHoldings();
    }
    ScenReinforcement* arrival = Arrival(bn, ScenReinforcement::kGround, Minute(120), Minute(120));
    const CPodFloat cohesion(0.75);
    bn->SetCohesion(cohesion);
    const int32_t menBefore = bn->GetPersonnel();
    // A copy by value, since the side's own dump is what the arrival adds to.
    const ScenDump dumpBefore = allies->GetDailySupplyDump();

    ArriveNow(arrival);

    for (ScenRealForce* unit : {bn, coy}) {
        EXPECT_EQ(unit->GetStatus(), ScenBaseForce::kStatusOnMap);
        EXPECT_EQ(unit->GetArrivalTime().GetMinutes(), Minute(120));
        EXPECT_EQ(unit->GetDeployment(), 0);
        EXPECT_TRUE(allies->GetOnMapForceGroup()->Contains(unit));
        // Its own Hold plan, and a first reassessment at least 15 minutes on.
        ASSERT_EQ(unit->GetOpPlan()->GetMissionPlans().size(), 1u);
        EXPECT_EQ(unit->GetOpPlan()->GetMissionPlans()[0].Get()->GetObjectiveTask()->GetType(), kTaskHold);
        const auto reassessments = ReassessmentsOf(unit);
        ASSERT_EQ(reassessments.size(), 1u);
        const uint32_t delay = reassessments[0]->GetTime().GetMinutes() - Minute(120);
        EXPECT_GE(delay, 15u);
        EXPECT_LE(delay, unit == bn ? 29u : 90u);
        // No confidence means that the enemy has not seen the unit; a ground arrival is not
        // spotted as it comes in.
        EXPECT_EQ(unit->GetIntelForce()->GetConfidence(), CPodFloat());
    }
    // No losses on the ground; starting its Hold in a new formation costs a
    // tenth of the cohesion at most.
    EXPECT_EQ(bn->GetPersonnel(), menBefore);
    // From 0.75 the cohesion may fall to 0.675 but no further.
    EXPECT_LE(bn->GetCohesion(), cohesion);
    EXPECT_GE(bn->GetCohesion(), cohesion * CPodFloat(0.9));
    // The root lands within 50 of the location; the company 25 to 75 from it.
    EXPECT_LE(std::abs(bn->GetLocation().GetX() - kLanding.GetX()), 50);
    EXPECT_LE(std::abs(bn->GetLocation().GetY() - kLanding.GetY()), 50);
    // The company is measured from where the battalion landed, not from the location in the entry,
    // and the 25 to 75 hold for each axis on its own.
    for (int d : {coy->GetLocation().GetX() - bn->GetLocation().GetX(), coy->GetLocation().GetY() - bn->GetLocation().GetY()}) {
        EXPECT_GE(std::abs(d), 25);
        EXPECT_LE(std::abs(d), 75);
    }

    EXPECT_EQ(arrival->GetEvent(), nullptr);
    EXPECT_TRUE(alliedTop->GetOpPlanForceGroup()->Contains(coy));
    EXPECT_EQ(allies->GetOnMapRootForce(), alliedTop);
    EXPECT_GT(allies->GetDailySupplyDump().GetTotalStock(), dumpBefore.GetTotalStock());
    ASSERT_FALSE(player->GetReports().empty());
    EXPECT_EQ(std::string(player->GetReports().back().Get()->GetText()), "Sir, Reinforcement '2nd Bn' has arrived.");
}

TEST_F(ReinforcementTest, AnArrivalDueAtTheEndLapsesAndAnArrivalAboveTheRootTakesOverItsPlans)
{
    ScenRealForce* late = Waiting(alliedTop, foot, "Late Coy");
    // The zeros only fill the window; both ends are set to the scenario's end before the arrival
    // is scheduled.
    ScenReinforcement* lapsing = Arrival(late, ScenReinforcement::kGround, 0, 0);
    lapsing->SetEarliestTime(scenario->GetEndTime());
    lapsing->SetLatestTime(scenario->GetEndTime());
    ArriveNow(lapsing);
    EXPECT_EQ(late->GetStatus(), ScenBaseForce::kStatusReinforcement);
    EXPECT_EQ(lapsing->GetEvent(), nullptr);
    EXPECT_TRUE(player->GetReports().empty());

    // A corps headquarters senior to the division on the map becomes the root.
    SetNow(start);
    CPtr<ScenRealForce> corps(new ScenRealForce());
    corps->SetEstab(estab.alliedDivisionHQ);
    corps->InitialiseAtTop(allies);
    corps->SetName("I Corps");
    corps->SetStatus(ScenBaseForce::kStatusInactive);
    // The link is made from both ends, superior and subordinate list, and before the command is
    // set, so that SetCommandInTree finds the whole tree below the corps.
    alliedTop->SetSuperForce(corps.Get());
    corps->AddSubordinate(alliedTop, false);
    ScenCommand::SetCommandInTree(corps.Get(), alliedCommand);
    // Made while the division is still the root. When the corps takes over, this plan's objective
    // has to name the corps as its assigner.
    ScenMissionPlan* held = alliedTop->GetPlanScheduling()->CreateIndependentTask(
        1, 1, 0, nullptr, ZRDateTime(0), kTaskHold, P::Null());
    ASSERT_NE(held, nullptr);
    ScenReinforcement* corpsArrival = Arrival(corps.Get(), ScenReinforcement::kGround, Minute(10), Minute(10));
    ArriveNow(corpsArrival);
    EXPECT_EQ(allies->GetOnMapRootForce(), corps.Get());
    EXPECT_EQ(held->GetObjectiveTask()->GetAssigner(), corps.Get());
    EXPECT_EQ(corps->GetSuperForce(), nullptr);
    EXPECT_TRUE(corps->GetOpPlanForceGroup()->Contains(alliedTop));
}

TEST_F(ReinforcementTest, AnArrivalUnderDirectHumanControlGetsNoSuperiorAndNoPlanning)
{
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    ScenRealForce* bn = Waiting(alliedTop, estab.alliedInfantry, "2nd Bn");
    ASSERT_TRUE(bn->IsUnderDirectHumanControl());
    ArriveNow(Arrival(bn, ScenReinforcement::kGround, Minute(45), Minute(45)));
    EXPECT_EQ(bn->GetStatus(), ScenBaseForce::kStatusOnMap);
    // The unit was made under the division; the arrival cuts that link when the player commands it
    // directly. The report is still sent.
    EXPECT_EQ(bn->GetSuperForce(), nullptr);
    // The top unit's plans are the player's to make.
    EXPECT_TRUE(alliedTop->GetOpPlan()->GetMissionPlans().empty());
    EXPECT_FALSE(alliedTop->GetOpPlanForceGroup()->Contains(bn));
    ASSERT_FALSE(player->GetReports().empty());
}

TEST_F(ReinforcementTest, AnArrivingBaseStartsWithItsStocksAndArrivalsComeLastInTheirMinute)
{
    ScenReinforcementSchedule* axisSchedule = scentest::AddReinforcementSchedule(*axis, "Nachschub", 0);
    axis->SetReinforcementSchedule(axisSchedule);
    ScenRealForce* base = Waiting(axisTop, estab.axisSupply, "Kolonne 1");
    ASSERT_TRUE(base->IsBase());
    // Emptied first, so that the stock found after the arrival must have come from it.
    base->GetDepot()->GetDump().Clear();
    ScenReinforcement* arrival = scentest::AddReinforcement(
        *axisSchedule, base, ReinforcementSetup{P(2500, 500), ScenReinforcement::kGround, Minute(20), Minute(20)});
    arrival->Schedule();
    ScenReinforcementEvent* event = arrival->GetEvent();
    ASSERT_NE(event, nullptr);
    // Orders events take a default place of id % 60 / 60, which stays below 1 (an id of 125 gives
    // 5/60). At 2.0 an arrival sorts behind such values in the same minute, whichever was queued
    // first.
    EXPECT_EQ(event->GetOrderingValue(), CPodFloat(2.0));
    // An event of the same minute queued later still runs first.
    CPtr<ScenReassessTaskEvent> reassess(new ScenReassessTaskEvent());
    db.Add(reassess.Get());
    reassess->SetUnit(axisTop);
    reassess->SetTime(event->GetTime());
    scenario->ScheduleEvent(reassess.Get());
    const auto queue = Queue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0], reassess.Get());
    EXPECT_EQ(queue[1], event);

    ArriveNow(arrival);
    EXPECT_EQ(base->GetStatus(), ScenBaseForce::kStatusOnMap);
    EXPECT_GT(base->GetDepot()->GetDump().GetTotalStock(), 0);
}

TEST_F(ReinforcementTest, ArrivalStrengthFollowsTheStrengthRange)
{
    struct Case {
        double minimum;
        double maximum;
        int low;
        int high;
    };
    // The foot type has 100 men; a unit arrives with 80 unless the range says otherwise.
    const Case cases[] = {
        {0.0, 0.0, 80, 80}, {1.0, 1.0, 80, 80}, {0.5, 0.5, 50, 50}, {0.6, 1.2, 60, 100},
    };
    // A range of 0.5 to 0.5 gives 50 of the type's 100 men. The range 0.6 to 1.2 could reach 120
    // but stops at the full 100. Both 0 to 0 and 1 to 1 leave the unit's own 80 untouched. The
    // counter n gives each case other seeds.
    int n = 0;
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 20; ++seed) {
            ZRRandom::SetSeed(seed * 131 + n);
            ScenRealForce* coy = Waiting(alliedTop, foot, "Coy");
            coy->SetPersonnel(80);
            ArriveNow(Arrival(coy, ScenReinforcement::kGround, Minute(5), Minute(5), c.minimum, c.maximum));
            EXPECT_GE(coy->GetPersonnel(), c.low) << c.minimum << "-" << c.maximum;
            EXPECT_LE(coy->GetPersonnel(), c.high) << c.minimum << "-" << c.maximum;
        }
        ++n;
    }
}

// --- A task of the unit's own ---

TEST_F(ReinforcementTest, AnIndependentHoldBecomesOnCallSupportForStaticGunsAndWaitsForAFuturePlan)
{
    ScenRealForce* battery = MakeUnder(axisTop, estab.axisArtillery, "Battery");
    ASSERT_TRUE(battery->CanBombard());
    // The type becomes static before the plan is made; with guns that can bombard, this turns the
    // requested Hold into on-call support.
    estab.axisArtillery->SetCombatClass(ScenBaseForce::kCategoryStatic);
    ScenMissionPlan* own = battery->GetPlanScheduling()->CreateIndependentTask(
        1, 1, 0, nullptr, ZRDateTime(0), kTaskHold, P::Null());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetObjectiveTask()->GetType(), kTaskOnCallSupport);
    EXPECT_EQ(own->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(own->GetBossTask(), nullptr);

    // A plan waiting for a boss task that starts in an hour: the Hold ends a
    // minute before it and comes first.
    ScenRealForce* coy = MakeUnder(alliedTop, foot, "A Coy");
    ScenMissionPlan* future = coy->GetPlanScheduling()->NewMissionPlan();
    coy->GetOpPlan()->AddMissionPlan(future);
    // Boss task and objective both start at minute 60, so the Hold has to end at minute 59.
    ScenTask* boss = MakeTask(alliedTop, kTaskAttack, false);
    boss->SetStartTime(start + ZRDuration(60));
    ScenTask* objective = MakeTask(coy, kTaskAttack, false);
    objective->SetStartTime(start + ZRDuration(60));
    future->SetBossTask(boss);
    future->SetObjectiveTask(objective);
    future->SetStatus(ScenMissionPlan::kFuture);
    ScenMissionPlan* hold = coy->GetPlanScheduling()->CreateIndependentTask(
        1, 1, 0, nullptr, ZRDateTime(0), kTaskHold, P::Null());
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->GetObjectiveTask()->GetType(), kTaskHold);
    EXPECT_EQ(hold->GetMissionTask()->GetEndTime(), start + ZRDuration(59));
    // The links run from the later plan to the earlier one: the future plan's next is the Hold
    // that is carried out before it.
    EXPECT_EQ(future->GetNextPlan(), hold);
    EXPECT_EQ(hold->GetPrevPlan(), future);
}

// --- The drop zone ---

TEST_F(ReinforcementTest, DropZoneRadiusGrowsWithTheSquareRootOfTheMenCarried)
{
    // The two results fit the square root: 450/340 is 1.32, its root 1.15, and 330 times 1.15
    // gives about 380.
    EXPECT_EQ(GetDropZoneRadius(1000 * 340), 330);
    EXPECT_EQ(GetDropZoneRadius(1000 * 450), 380);
    EXPECT_EQ(GetDropZoneRadius(0), 0);

    ForceGroupValues values{};
    values.personnel = 1000;
    const struct {
        int type;
        int radius;
    } cases[] = {{ScenReinforcement::kGround, 100},
                 {ScenReinforcement::kParaDrop, 330},
                 {ScenReinforcement::kGliderDrop, 330},
                 {ScenReinforcement::kAircraft, 400},
                 {ScenReinforcement::kBadPara, 380}};
    // With 1000 men the parachute and glider drops match the first figure above, 340 for each man,
    // and kBadPara the second, 450. Ground arrivals and aircraft have radii of their own, 100 and
    // 400.
    for (const auto& c : cases) {
        PlaceReinforcementsOnMapFunction place(kLanding, c.type, CPodFloat(), CPodFloat(), values, axis);
        EXPECT_EQ(place.GetSpreadRadius(), c.radius) << c.type;
        EXPECT_LE(std::abs(place.GetDropCentre().GetX() - kLanding.GetX()), 50);
        EXPECT_LE(std::abs(place.GetDropCentre().GetY() - kLanding.GetY()), 50);
    }
}

// A damaged count of men or place at the ends of the range: the zone is sized
// for the most men that can be counted, and the centre does not wrap round.
TEST_F(ReinforcementTest, DropZoneOfDamagedFigures)
{
    // Dividing kMax by 340 and adding 1 gives 6,316,129, the smallest count whose product with 340
    // passes the int32 range. It has to give the radius of kMax, not that of a wrapped product. A
    // negative count gives radius 0.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ForceGroupValues values{};
    const struct {
        int32_t men;
        int type;
        int radius;
    } cases[] = {{kMax, ScenReinforcement::kParaDrop, GetDropZoneRadius(kMax)},
                 {kMax, ScenReinforcement::kBadPara, GetDropZoneRadius(kMax)},
                 {kMax / 340 + 1, ScenReinforcement::kGliderDrop, GetDropZoneRadius(kMax)},
                 {kMin, ScenReinforcement::kParaDrop, 0}};
    for (const auto& c : cases) {
        values.personnel = c.men;
        PlaceReinforcementsOnMapFunction place(kLanding, c.type, CPodFloat(), CPodFloat(), values, axis);
        EXPECT_EQ(place.GetSpreadRadius(), c.radius) << c.men << " " << c.type;
    }
    // By the same square root, 330 times the root of 2,147,483,647 / 340,000 comes to about
    // 26,200; a wrapped product would fall far below that.
    EXPECT_GT(GetDropZoneRadius(kMax), 26000);

    values.personnel = 100;
    // The centre is moved by up to 50 at random. At either end of the range a plain addition could
    // overflow and change the sign, so several seeds are tried and the signs compared.
    for (const ZRPoint<int32_t>& far : {P(kMax, kMax), P(kMin, kMin)}) {
        for (int seed = 1; seed <= 20; ++seed) {
            ZRRandom::SetSeed(seed);
            PlaceReinforcementsOnMapFunction place(far, ScenReinforcement::kGround, CPodFloat(), CPodFloat(), values,
                                                   axis);
            EXPECT_EQ(place.GetDropCentre().GetX() > 0, far.GetX() > 0) << seed;
            EXPECT_EQ(place.GetDropCentre().GetY() > 0, far.GetY() > 0) << seed;
        }
    }
}

TEST_F(ReinforcementTest, DropZoneDangerCountsNearbyEnemyFireUpToItsCeiling)
{
    const struct {
        int type;
        double factor;
    } factors[] = {{ScenReinforcement::kParaDrop, 0.1},
                   {ScenReinforcement::kGliderDrop, 0.15},
                   {ScenReinforcement::kAircraft, 0.2},
                   {ScenReinforcement::kBadPara, 0.2}};
    auto danger = [&](int type) {
        return PlaceReinforcementsOnMapFunction::ComputeDropZoneDanger(kLanding, 330, type, axis);
    };
    for (const auto& f : factors)
        EXPECT_EQ(danger(f.type), CPodFloat()) << "no enemy near";

    // Only units strictly closer than radius + 500 count.
    ScenRealForce* far = MakeUnder(axisTop, estab.axisInfantry, "Far");
    // Placed exactly 830 away, which is 330 + 500. Even with 100,000 men it adds nothing, because
    // the limit itself is outside.
    far->SetLocation(P(kLanding.GetX() + 830, kLanding.GetY()));
    far->SetPersonnel(100000);
    EXPECT_EQ(danger(ScenReinforcement::kParaDrop), CPodFloat());

    // Fire far beyond 1000: each type's whole factor. Enough strong units that
    // the unbounded sum would overflow, and the result is still the factor.
    // Units are added until their fire, summed without a bound, would pass the
    // largest fixed-point value.
    int64_t unboundedRaw = 0;
    // Each unit's share is its fire times its condition times its freedom from suppression. The
    // raw values are summed in 64 bits, so the loop can tell when a 32-bit sum would have
    // overflowed. The ASSERT on the term makes sure that the sum grows in every round.
    for (int i = 0; unboundedRaw <= INT32_MAX; ++i) {
        ScenRealForce* enemy = MakeUnder(axisTop, estab.axisInfantry, "Near");
        enemy->SetLocation(P(kLanding.GetX() + 200, kLanding.GetY() + i));
        enemy->SetPersonnel(100000);
        const CPodFloat fire(static_cast<int>(enemy->GetAntiPersonnelValue(0, 1000)));
        const CPodFloat term = fire * enemy->GetAverageCondition() * (CPodFloat(1) - enemy->GetSuppression());
        ASSERT_GT(term, CPodFloat(100));
        unboundedRaw += term.GetRaw();
    }
    for (const auto& f : factors)
        EXPECT_EQ(danger(f.type), CPodFloat::Interpolate(CPodFloat(1), CPodFloat(), CPodFloat(f.factor), 0))
            << f.type;
    // The same enemies stand near, but a ground arrival has no drop to endanger.
    EXPECT_EQ(danger(ScenReinforcement::kGround), CPodFloat());
}

TEST_F(ReinforcementTest, AirLandingsLoseMenToTheGroundLoseCohesionAndMayBeSeen)
{
    EstabForce* brigade = MakeType("Para battalion", 1, 2, CPodFloat(12), CPodFloat(8));
    brigade->SetPersonnel(1000);
    struct Case {
        int type;
        double lowCohesion;
        double highCohesion;
        bool newArrival;
    };
    const Case cases[] = {{ScenReinforcement::kParaDrop, 0.05, 0.1, false},
                          {ScenReinforcement::kGliderDrop, 0.05, 0.1, false},
                          {ScenReinforcement::kBadPara, 0.03, 0.05, true}};
    for (const Case& c : cases) {
        ScenRealForce* bn = Waiting(alliedTop, brigade, "Para Bn");
        // Starting from full cohesion shows that the loss comes from the landing. Only the
        // kBadPara landing leaves the unit marked as a new arrival.
        bn->SetCohesion(CPodFloat(1));
        ArriveNow(Arrival(bn, c.type, Minute(30), Minute(30)));
        // Open ground costs 0.005 of the men, halved and randomised: 2 to 4 of 1000.
        EXPECT_GE(bn->GetPersonnel(), 995) << c.type;
        EXPECT_LE(bn->GetPersonnel(), 998) << c.type;
        EXPECT_GE(bn->GetCohesion(), CPodFloat(c.lowCohesion)) << c.type;
        EXPECT_LT(bn->GetCohesion(), CPodFloat(c.highCohesion)) << c.type;
        EXPECT_EQ(bn->IsNewArrival(), c.newArrival) << c.type;
    }

    using Place = PlaceReinforcementsOnMapFunction;
    // Fifty men have half of the parachute drop's 0.8. Both forms of the result are checked
    // because fixed-point products can round away from the plain 0.4. Four hundred men get 0.8 and
    // no more, and a ground arrival has no chance of being seen at any size tested.
    EXPECT_EQ(Place::GetSpottingChance(ScenReinforcement::kParaDrop, 50), CPodFloat(0.8) * CPodFloat(0.5));
    EXPECT_EQ(Place::GetSpottingChance(ScenReinforcement::kParaDrop, 50), CPodFloat(0.4));
    EXPECT_EQ(Place::GetSpottingChance(ScenReinforcement::kBadPara, 400), CPodFloat(0.8));
    EXPECT_EQ(Place::GetSpottingChance(ScenReinforcement::kAircraft, 100), CPodFloat(0.2));
    EXPECT_EQ(Place::GetSpottingChance(ScenReinforcement::kGround, 1000), CPodFloat());
}

TEST_F(ReinforcementTest, SpottedLandingsShowOnTheEnemyPictureAtTheirChance)
{
    // 50 men of a parachute drop are seen with chance 0.4.
    EstabForce* stick = MakeType("Stick", 1, 2, CPodFloat(12), CPodFloat(8));
    stick->SetPersonnel(50);
    int spotted = 0;
    const int drops = 200;
    for (int i = 0; i < drops; ++i) {
        // A new unit for each drop starts with no confidence on the enemy's picture, so a value
        // above zero belongs to this landing.
        ScenRealForce* unit = Waiting(alliedTop, stick, "Stick");
        ArriveNow(Arrival(unit, ScenReinforcement::kParaDrop, Minute(30), Minute(30)));
        if (unit->GetIntelForce()->GetConfidence() > CPodFloat())
            ++spotted;
    }
    // At 0.4 about 80 of 200 drops are seen, with a standard deviation near 7. The limits of 60
    // and 100 lie almost three deviations away on either side.
    EXPECT_GT(spotted, drops * 3 / 10);
    EXPECT_LT(spotted, drops * 5 / 10);
}

// --- Stored forms ---

TEST_F(ReinforcementTest, StoredFormsFollowTheirDataVersions)
{
    ScenRealForce* coy = Waiting(alliedTop, foot, "A Coy");
    ScenReinforcement* arrival = Arrival(coy, ScenReinforcement::kParaDrop, Minute(10), Minute(70), 0.6, 1.2);
    ScenSupplyEntryPoint* north = scentest::AddEntryPoint(*allies, "North", P(100, 100));
    ScenSupplyEntryPoint* south = scentest::AddEntryPoint(*allies, "South", P(100, 2900));
    // Only the schedule gives up South; the side keeps it. This lets the two layouts be told
    // apart: 86 stores North alone, while 85 stores nothing and takes both points back from the
    // side.
    schedule->RemoveEntryPoint(south);

    const std::vector<uint8_t> now = podtest::StoreBytes(*arrival, 163, &db);
    const std::vector<uint8_t> old = podtest::StoreBytes(*arrival, 72, &db);
    // The 8 bytes are the two strengths, which layout 72 leaves out and which then load as zero.
    EXPECT_EQ(now.size(), old.size() + 8);
    for (const auto& [bytes, version, strengths] :
         {std::tuple{now, 163, true}, std::tuple{old, 72, false}}) {
        CPtr<ScenReinforcement> loaded(new ScenReinforcement());
        EXPECT_EQ(podtest::LoadBytes(*loaded, bytes, version, &db), 0u);
        EXPECT_EQ(loaded->GetForce(), coy);
        EXPECT_EQ(loaded->GetLocation(), kLanding);
        EXPECT_EQ(loaded->GetArrivalType(), ScenReinforcement::kParaDrop);
        EXPECT_EQ(loaded->GetEarliestTime().GetMinutes(), Minute(10));
        EXPECT_EQ(loaded->GetLatestTime().GetMinutes(), Minute(70));
        EXPECT_EQ(loaded->GetMinimumStrength(), strengths ? CPodFloat(0.6) : CPodFloat());
        EXPECT_EQ(loaded->GetMaximumStrength(), strengths ? CPodFloat(1.2) : CPodFloat());
    }

    // Before 86 a schedule stores no entry points; after loading it takes every
    // supply entry point of its first force's side.
    const std::vector<uint8_t> at86 = podtest::StoreBytes(*schedule, 86, &db);
    const std::vector<uint8_t> at85 = podtest::StoreBytes(*schedule, 85, &db);
    EXPECT_GT(at86.size(), at85.size());
    for (int version : {86, 85}) {
        CPtr<ScenReinforcementSchedule> loaded(new ScenReinforcementSchedule());
        // The schedule has to be in the database before RepairOldEntryPoints is called, since that
        // call is given the database and not the schedule. It also has to be loaded by then,
        // because the side is found through its first force.
        db.Add(loaded.Get());
        EXPECT_EQ(podtest::LoadBytes(*loaded, version == 86 ? at86 : at85, version, &db), 0u);
        EXPECT_EQ(std::string(loaded->GetName()), "Airborne");
        ASSERT_EQ(loaded->GetReinforcements().size(), 1u);
        ScenReinforcementSchedule::RepairOldEntryPoints(db, *scenario, version);
        std::vector<ScenSupplyEntryPoint*> points;
        for (const auto& entry : loaded->GetEntryPoints())
            points.push_back(entry.Get());
        if (version == 86)
            EXPECT_EQ(points, std::vector<ScenSupplyEntryPoint*>({north}));
        else
            EXPECT_EQ(points, std::vector<ScenSupplyEntryPoint*>({north, south}));
        // Taken out again so that the next round's repair does not meet this copy as well.
        db.Remove(loaded.Get());
    }
}

} // namespace
