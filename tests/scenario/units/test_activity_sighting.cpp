// A unit's identity answers, current task and event, task-type tests, type
// tests, radius and sighting.
#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "UnitEventFixture.h"
#include "estab/EstabForce.h"
#include "map/LineOfSightRequest.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "support/MapSupport.h"

using namespace unitstest;

namespace {

class ActivityTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // The call builds the event's class record, which is handed the registry. The record is a
        // function static, so later tests find it already built.
        TestUnitEvent::StaticClass();
    }

    // The type code is set before SetUnit, because SetUnit puts the event on the unit's list and
    // the unit should find it complete.
    TestUnitEvent* NewEvent(ScenRealForce* unit, int typeCode)
    {
        TestUnitEvent* event = AddNew<TestUnitEvent>();
        event->typeCode = typeCode;
        event->SetUnit(unit);
        return event;
    }
};

TEST_F(ActivityTest, IdentityAnswersAndSetters)
{
    ScenRealForce* top = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* unit = MakeUnder(top, estab.alliedInfantry);
    EXPECT_EQ(unit->GetCurrentTaskType(), kTaskBlank);
    EXPECT_EQ(unit->GetService(), estab.alliedArmy);
    // A unit without a type answers null for service and nation instead of reading through the
    // missing type.
    ScenRealForce* bare = MakeBare(nullptr);
    EXPECT_EQ(bare->GetService(), nullptr);
    EXPECT_EQ(bare->GetNation(), nullptr);

    // Ratings are held to the range 0 to 1: 1.5 is stored as 1 and -0.25 as 0.
    unit->SetCommsRating(CPodFloat(1.5));
    EXPECT_EQ(unit->GetCommsRating(), CPodFloat(1));
    unit->SetCommsRating(CPodFloat(-0.25));
    EXPECT_EQ(unit->GetCommsRating(), CPodFloat());

    // Renaming the HQ unit of a command tells the command's observers.
    ScenCommand* command = AddNew<ScenCommand>();
    // The command has to name the unit as its HQ before the rename, since the notice under test is
    // the one for an HQ unit.
    command->SetHQUnit(unit);
    // The qualified name runs the base class's SetCommand, whatever the real force's own version
    // would do.
    unit->ScenBaseForce::SetCommand(command);
    Recorder recorder;
    // Attached just around the rename, so the single code recorded must come from it, and the
    // command is not left holding a pointer to a local recorder.
    command->Attach(&recorder);
    unit->SetName("1st Battalion");
    command->Detach(&recorder);
    ASSERT_EQ(recorder.codes.size(), 1u);
    EXPECT_EQ(recorder.codes[0], 8002);
    EXPECT_EQ(recorder.arguments[0], command);

    scenario->SetCurrentTime(ZRDateTime(5000));
    // MarkRoutPosition takes no arguments: it reads the scenario's time and the unit's place, so
    // both are set first. A cleared mark is time 0 at (-1, -1).
    unit->SetLocation(ZRPoint<int32_t>(1200, 800));
    unit->MarkRoutPosition();
    EXPECT_EQ(unit->GetRoutMarkTime(), ZRDateTime(5000));
    EXPECT_EQ(unit->GetRoutMarkPlace(), unit->GetLocation());
    unit->ClearRoutPosition();
    EXPECT_EQ(unit->GetRoutMarkTime(), ZRDateTime(0));
    EXPECT_EQ(unit->GetRoutMarkPlace(), ZRPoint<int32_t>(-1, -1));
}

TEST_F(ActivityTest, CurrentEventReplacedCancelledOrKept)
{
    ScenRealForce* unit = MakeTop(allies, estab.alliedInfantry);
    // The CPtr keeps the event readable after it has left the database; the cancelled counts and
    // IsLive checks below depend on that.
    CPtr<TestUnitEvent> defend(NewEvent(unit, 5));
    unit->SetCurrentEvent(defend);
    // Setting the current event again keeps it alive and current.
    unit->SetCurrentEvent(defend);
    EXPECT_EQ(defend->cancelled, 0);
    EXPECT_TRUE(IsLive(defend));
    EXPECT_EQ(unit->GetCurrentEvent(), defend.Get());

    CPtr<TestUnitEvent> move(NewEvent(unit, 9));
    unit->SetCurrentEvent(move);
    EXPECT_EQ(defend->cancelled, 1);
    EXPECT_FALSE(IsLive(defend));
    // The activity code is not the event's type code: type 9 answers 5 here, and type 7 answers 9
    // below.
    EXPECT_EQ(unit->GetActivityCode(), 5);

    // An event being processed is replaced but not cancelled.
    move->SetBeingProcessed(1);
    CPtr<TestUnitEvent> fire(NewEvent(unit, 7));
    unit->SetCurrentEvent(fire);
    EXPECT_EQ(move->cancelled, 0);
    EXPECT_EQ(unit->GetActivityCode(), 9);

    // A new task clears the old task's pending event and the unit's event.
    ScenMissionPlan* plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    ScenTask* first = GiveTask(unit, NewTask(kTaskDefend), plan);
    first->SetTaskEvent(fire);
    // This task belongs to no plan, which becoming the current task does not require.
    unit->SetCurrentTask(NewTask(kTaskMove));
    EXPECT_EQ(first->GetTaskEvent(), nullptr);
    EXPECT_EQ(unit->GetCurrentEvent(), nullptr);
    // The event was given both to the unit and to its first task, yet over the two changes of task
    // it is cancelled just once.
    EXPECT_EQ(fire->cancelled, 1);
    EXPECT_EQ(unit->GetCurrentTaskType(), kTaskMove);
}

TEST_F(ActivityTest, CancelPendingEventsLeavesThoseBeingProcessed)
{
    ScenRealForce* unit = MakeTop(allies, estab.alliedInfantry);
    std::vector<CPtr<TestUnitEvent>> events;
    for (int code : {26, 27, 32})
        events.push_back(NewEvent(unit, code));
    for (auto& event : events)
        event->SetBeingProcessed(1);
    // With the three events being processed, the call must leave the list as it is.
    unit->CancelPendingEvents();
    EXPECT_EQ(unit->GetEvents().size(), 3u);

    // Adjacent pending events go in one walk; the one being processed stays.
    events[0]->SetBeingProcessed(0);
    events[2]->SetBeingProcessed(0);
    // The list is now 26, 27, 32, 33, with 27 alone being processed. Cancel takes an event off the
    // list during the walk, so a walk that stepped on after removing 32 would pass over 33.
    CPtr<TestUnitEvent> extra(NewEvent(unit, 33));
    unit->CancelPendingEvents();
    ASSERT_EQ(unit->GetEvents().size(), 1u);
    EXPECT_TRUE(unit->HasEvent(events[1]));
    EXPECT_FALSE(unit->HasEvent(extra));
    EXPECT_EQ(extra->cancelled, 1);
}

TEST_F(ActivityTest, TaskTypesOfTheMissionAndOfTheTask)
{
    ScenRealForce* unit = MakeTop(allies, estab.alliedInfantry);
    EXPECT_FALSE(unit->HasTaskOfType(kTaskMove));
    struct Case {
        int current;
        int objective;
        int mission;
        int asked;
        bool expected;
    };
    // The type asked for decides which tasks count. Rest goes by the mission, so a Move under a
    // Rest mission is resting. Delay, Attack, Probe and Secure need the matching objective and a
    // fitting mission: Delay holds under Defend but not under Hold. Exit holds by its objective
    // under a Hold mission, and Defend goes by the current task.
    const Case cases[] = {
        // A Rest task under another mission is not resting by task.
        {kTaskRest, kTaskHold, kTaskHold, kTaskRest, false},
        {kTaskMove, kTaskHold, kTaskRest, kTaskRest, true},
        {kTaskMove, kTaskDelay, kTaskDefend, kTaskDelay, true},
        {kTaskMove, kTaskDelay, kTaskHold, kTaskDelay, false},
        {kTaskMove, kTaskAttack, kTaskMove, kTaskAttack, true},
        {kTaskMove, kTaskProbe, kTaskAttack, kTaskProbe, true},
        {kTaskMove, kTaskAttack, kTaskDefend, kTaskAttack, false},
        {kTaskMove, kTaskSecure, kTaskProbe, kTaskSecure, true},
        {kTaskMove, kTaskExit, kTaskHold, kTaskExit, true},
        {kTaskMove, kTaskWithdraw, kTaskMove, kTaskWithdraw, false},
        {kTaskDefend, kTaskHold, kTaskHold, kTaskDefend, true},
        {kTaskDefend, kTaskHold, kTaskDefend, kTaskMove, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.objective << " " << c.mission << " " << c.asked);
        ScenMissionPlan* plan = NewPlan(NewTask(c.objective), NewTask(c.mission));
        // The unit is given nothing but the task, so it has to reach the objective and the mission
        // through the plan that holds that task.
        GiveTask(unit, NewTask(c.current), plan);
        EXPECT_EQ(unit->HasTaskOfType(c.asked), c.expected);
    }
    // Without a mission task the mission-wide types are never held.
    GiveTask(unit, NewTask(kTaskRest), NewPlan(NewTask(kTaskRest), nullptr));
    // Current task and objective are both Rest here, and the answer is still false for want of a
    // mission.
    EXPECT_FALSE(unit->HasTaskOfType(kTaskRest));
    EXPECT_FALSE(unit->IsResting(false));
    unit->SetReactionStatus(2);
    // The flag turns the question from the task to the reaction status: status 2 rests even
    // without a mission, and below, a Reorg task does not count when true is passed and the status
    // is 0.
    EXPECT_TRUE(unit->IsResting(true));
    unit->SetReactionStatus(0);
    GiveTask(unit, NewTask(kTaskReorg), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
    EXPECT_TRUE(unit->IsReorging(false));
    EXPECT_FALSE(unit->IsReorging(true));
}

TEST_F(ActivityTest, TypeTestsAndOnCallReadiness)
{
    EstabForce* guns = AddNew<EstabForce>();
    guns->SetType(2);
    guns->SetCombatClass(ScenBaseForce::kCategorySupport);
    guns->SetPersonnel(100);
    ScenRealForce* battery = MakeTop(axis, guns);
    // Type 2 and the support class are not enough; no equipment was set on this type that could
    // give it a range.
    EXPECT_FALSE(battery->IsLongRangeArtillery());
    // Howitzers that bombard to 12 km.
    EXPECT_TRUE(MakeTop(axis, estab.axisArtillery)->IsLongRangeArtillery());
    EXPECT_FALSE(MakeBare(nullptr)->IsLongRangeArtillery());
    EXPECT_FALSE(MakeBare(nullptr)->IsBridging());

    EstabForce* engineers = AddNew<EstabForce>();
    engineers->SetEngineeringValue(10);
    engineers->SetPersonnel(10);
    EstabCapability bridging;
    bridging.SetCapable(true);
    engineers->SetCapability(kTaskConstructBridge, bridging);
    ScenRealForce* sappers = MakeTop(allies, engineers);
    sappers->SetPersonnel(10);
    // Capability, engineering value and men are already in place, so the bridge count is what
    // turns the answer.
    EXPECT_FALSE(sappers->CanBuildBridge());
    sappers->SetBridgeCount(2);
    EXPECT_TRUE(sappers->CanBuildBridge());
    GiveTask(sappers, NewTask(kTaskConstructBridge), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
    // Made without a unit, so it is not on the unit's event list and its Cancel has no list to
    // leave.
    CPtr<TestUnitEvent> defend(AddNew<TestUnitEvent>());
    defend->typeCode = 5;
    sappers->SetCurrentEvent(defend);
    EXPECT_TRUE(sappers->IsBridging());
    sappers->SetDeployment(1);
    // Deployment 1 spoils the posture; then, at deployment 2, reaction status 1 alone stops the
    // bridging. One is put right before the other is changed, so a failure points to its cause.
    EXPECT_FALSE(sappers->IsInBridgingPosture());
    sappers->SetDeployment(2);
    sappers->SetReactionStatus(1);
    EXPECT_FALSE(sappers->IsBridging());
    sappers->SetReactionStatus(0);
    // A new task cancels the old task's event: the posture needs a new one.
    sappers->SetCurrentTask(NewTask(kTaskHold));
    CPtr<TestUnitEvent> holding(AddNew<TestUnitEvent>());
    holding->typeCode = 5;
    sappers->SetCurrentEvent(holding);
    // Bridging needs the ConstructBridge task, while the posture does not look at the task: under
    // Hold the first ends and the second stands.
    EXPECT_FALSE(sappers->IsBridging());
    EXPECT_TRUE(sappers->IsInBridgingPosture());

    // On-call support: ready once the ready-to-bombard time has passed since it fired.
    EstabCapability bombard;
    bombard.SetCapable(true);
    guns->SetCapability(kTaskBombard, bombard);
    guns->SetReadyToBombardDuration(ZRDuration(30));
    scenario->SetStartTime(ZRDateTime(100000));
    scenario->SetCurrentTime(ZRDateTime(100010));
    ScenTask* onCall = GiveTask(battery, NewTask(kTaskOnCallSupport), NewPlan(NewTask(kTaskHold), NewTask(kTaskHold)));
    battery->SetDeployment(2);
    // Fired at 100000 and ready after 30 minutes: 10 minutes on the battery is not ready, at
    // exactly 30 it is.
    battery->SetDate(ScenRealForce::kLastFired, ZRDateTime(100000));
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
    scenario->SetCurrentTime(ZRDateTime(100030));
    EXPECT_TRUE(battery->IsReadyForOnCallSupport());
    onCall->SetSupportCommitted(true);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
    // Put back so that deployment 1 alone accounts for the last refusal.
    onCall->SetSupportCommitted(false);
    battery->SetDeployment(1);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
}

TEST_F(ActivityTest, EffectiveRadius)
{
    ScenRealForce* unit = MakeTop(allies, estab.alliedInfantry);
    unit->SetFormationType(1);
    unit->SetUnitFrontage(20);
    unit->SetUnitDepth(900);
    // In formation 1 the result is a third of the 900 depth; a quarter of frontage plus depth
    // would give 230.
    EXPECT_EQ(unit->GetEffectiveRadius(), 300);
    unit->SetFormationType(2);
    unit->SetUnitFrontage(600);
    unit->SetUnitDepth(300);
    // In formation 2 it is a quarter of the sum: (600 + 300) / 4 = 225.
    EXPECT_EQ(unit->GetEffectiveRadius(), 225);
    // A damaged file's sizes do not overflow the sum.
    unit->SetUnitFrontage(INT32_MAX);
    unit->SetUnitDepth(INT32_MAX);
    // Twice INT32_MAX does not fit in 32 bits, so the sum has to be taken wider; a quarter of it
    // is 1073741823, which is INT32_MAX / 2.
    EXPECT_EQ(unit->GetEffectiveRadius(), INT32_MAX / 2);
}

class SightingTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        map = maptest::BuildSampleTerrain(db);
        scenario->SetMap(map);
        // The scenario owns this table, made from the map's. Expected answers are asked of the
        // same table, so they follow it when it is replaced.
        scenario->SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
        observer = MakeTop(allies, estab.alliedInfantry);
        target = MakeTop(axis, estab.axisInfantry);
        for (ScenRealForce* unit : {observer, target}) {
            unit->SetStatus(ScenBaseForce::kStatusOnMap);
            // Formation 2 at 600 by 300 gives both units a radius of 225, the figure handed to
            // GetVisibility in the tests below.
            unit->SetFormationType(2);
            unit->SetUnitFrontage(600);
            unit->SetUnitDepth(300);
        }
        observer->SetLocation(maptest::CellCentre(12, 12));
        target->SetLocation(maptest::CellCentre(17, 12));
    }

    // Runs before the fixture's members, the database among them, are destroyed, so by then the
    // scenario no longer refers to the map.
    void TearDown() override { scenario->SetMap(nullptr); }

    // The target on a step of a Move task, the step's kind left to the case.
    CPtr<TestUnitEvent> PutTargetOnAMoveStep()
    {
        // The step hangs on the task and is not made the unit's current event. The caller changes
        // its type code through the returned handle, so one event serves hundreds of cases.
        ScenTask* move = GiveTask(target, NewTask(kTaskMove), NewPlan(NewTask(kTaskMove), NewTask(kTaskMove)));
        CPtr<TestUnitEvent> step(AddNew<TestUnitEvent>());
        move->SetTaskEvent(step);
        return step;
    }

    // The same draws below a bound on every run, from the seed given.
    struct Draws {
        // Kept apart from ZRRandom, so choosing cases does not move the simulation's generator.
        // The unsigned product wraps by definition, and the shift drops the low bits, which repeat
        // soonest in such a generator. The bound must not be zero; a bound of 4 gives 0 to 3.
        uint32_t seed;
        uint32_t operator()(uint32_t bound)
        {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        }
    };

    // The request the unit's test should hand to the terrain table.
    LineOfSightRequest Expected() const
    {
        // A snapshot: places, classes and formation are read now, so call it after the units are
        // set up and again once the target changes. Radii are not part of it and go to
        // GetVisibility separately.
        LineOfSightRequest request;
        ScenHourlyWeather hour;
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
        request.weather = ScenWeatherRegion::GetObscuration(hour);
        request.light = ScenWeatherRegion::GetLightLevel(hour, 0);
        request.observer = observer->GetLocation();
        request.target = target->GetLocation();
        request.targetKind = target->GetSignatureClass();
        request.targetState = target->GetActivityClass();
        request.column = target->GetExposureClass();
        request.targetFormation = target->GetFormationType();
        return request;
    }

    Map* map = nullptr;
    ScenRealForce* observer = nullptr;
    ScenRealForce* target = nullptr;
};

TEST_F(SightingTest, ProbabilityUsesTheRadiiAndTheDugInBonus)
{
    MapTerrainTable& table = *scenario->GetTerrainTable();
    observer->SetDeployment(2);
    LineOfSightRequest request = Expected();
    EXPECT_EQ(observer->GetSightingProbability(target), table.GetVisibility(request, 225, 225));
    observer->SetDeployment(3);
    // Deployment 3 adds 50 to the observer's radius, 225 + 50 = 275. The earlier request still
    // holds, since of the observer it carries just the place.
    EXPECT_EQ(observer->GetSightingProbability(target), table.GetVisibility(request, 275, 225));
    // Target classes: a moving line unit in the open, undeployed, on a Move step.
    EXPECT_EQ(target->GetSignatureClass(), 0);
    EXPECT_EQ(target->GetActivityClass(), 0);
    target->SetDeployment(1);
    ScenTask* move = GiveTask(target, NewTask(kTaskMove), NewPlan(NewTask(kTaskMove), NewTask(kTaskMove)));
    CPtr<TestUnitEvent> step(AddNew<TestUnitEvent>());
    step->typeCode = 9;
    move->SetTaskEvent(step);
    EXPECT_EQ(target->GetActivityClass(), 1);
    EXPECT_EQ(target->GetExposureClass(), 1);
    step->typeCode = 7;
    EXPECT_EQ(target->GetActivityClass(), 2);
    // The target's classes have changed since the first request, so a new one is built.
    EXPECT_EQ(observer->GetSightingProbability(target), table.GetVisibility(Expected(), 275, 225));
}

TEST_F(SightingTest, OneDrawPerTestAndADrawEqualToTheProbabilitySights)
{
    const CPodFloat probability = observer->GetSightingProbability(target);
    // Stops here if the target cannot be sighted at all, as the comparisons with the draw would
    // then show little.
    ASSERT_GT(probability, CPodFloat());
    ZRRandom::SetSeed(777);
    // The first two draws from seed 777 are noted and the seed is put back. If CanSee takes
    // exactly one draw, it gets the first and the Draw after it returns the second.
    const CPodFloat draw = ZRRandom::Draw();
    const CPodFloat next = ZRRandom::Draw();
    ZRRandom::SetSeed(777);
    EXPECT_EQ(observer->CanSee(target), probability >= draw);
    EXPECT_EQ(ZRRandom::Draw(), next);

    ZRRandom::SetSeed(777);
    // Asked through the target's intel force, the answer and the number of draws must be those of
    // the real unit.
    const bool seen = observer->CanSeeIntelForce(target->GetIntelForce());
    EXPECT_EQ(seen, probability >= draw);
    EXPECT_EQ(ZRRandom::Draw(), next);

    // A point: fixed classes, formation Unspecified, radius 150.
    LineOfSightRequest request = Expected();
    request.target = maptest::CellCentre(14, 12);
    request.targetKind = 0;
    request.targetState = 1;
    request.column = 1;
    request.targetFormation = 11;
    MapTerrainTable& table = *scenario->GetTerrainTable();
    const CPodFloat pointProbability = table.GetVisibility(request, 225, 150);
    // The seed is set back once more, because draw is the value that follows 777 and two draws
    // have been taken since.
    ZRRandom::SetSeed(777);
    EXPECT_EQ(observer->CanSeePoint(request.target), pointProbability >= draw);
    EXPECT_EQ(ZRRandom::Draw(), next);
}

// The sighting pass's form, which leaves out the target's classes when the
// target is out of every reach, answers as the plain form over random places,
// steps, deployments, formations and sizes.
TEST_F(SightingTest, ThePassFormAnswersAsThePlainForm)
{
    CPtr<TestUnitEvent> step = PutTargetOnAMoveStep();
    Draws next{99u};
    const int stepCodes[] = {9, 7, 3, 5};
    int zero = 0;
    int seen = 0;
    // One memo serves the whole loop while places, sizes and states change, so whatever it keeps
    // must not depend on them.
    ScenBaseForce::SightWeather weather;
    for (int i = 0; i < 400; ++i) {
        // One case in four spreads the target over 14000 instead of 3000, to bring in places
        // beyond reach as well as near ones.
        const int32_t reach = i % 4 == 0 ? 14000 : 3000;
        target->SetLocation(ZRPoint<int32_t>(int32_t(next(uint32_t(reach))), int32_t(next(uint32_t(reach)))));
        observer->SetLocation(ZRPoint<int32_t>(int32_t(next(1000)), int32_t(next(1000))));
        target->SetDeployment(int32_t(next(4)));
        observer->SetDeployment(int32_t(next(4)));
        target->SetFormationType(int32_t(next(3)));
        target->SetUnitFrontage(int32_t(next(900)));
        target->SetUnitDepth(int32_t(next(900)));
        step->typeCode = stepCodes[next(4)];
        const CPodFloat plain = observer->GetSightingProbability(target);
        ASSERT_EQ(observer->GetSightingProbability(target, weather), plain) << i;
        // The comparison adds 1 or 0, so these two tally how many cases were hidden and how many
        // could be sighted.
        zero += plain == CPodFloat();
        seen += plain > CPodFloat();
    }
    // Guards against an empty proof: if nearly all cases gave zero, or nearly none did, the two
    // forms could agree without both branches being tried.
    EXPECT_GT(zero, 40);
    EXPECT_GT(seen, 40);
}

// A pass of one unit over many real units, the unit placed, dug in or not
// and shaped anew for each pass: what the pass reads once answers as the
// plain form for every target, whatever its place, state and extent.
TEST_F(SightingTest, APassOverRealUnitsAnswersAsThePlainForm)
{
    CPtr<TestUnitEvent> step = PutTargetOnAMoveStep();
    Draws next{41u};
    const int stepCodes[] = {9, 7, 3, 5};
    int zero = 0;
    int seen = 0;
    // 30 passes of 20 targets make 600 comparisons.
    for (int pass = 0; pass < 30; ++pass) {
        observer->SetLocation(ZRPoint<int32_t>(int32_t(next(3000)), int32_t(next(3000))));
        observer->SetDeployment(int32_t(next(4)));
        observer->SetFormationType(int32_t(next(3)));
        observer->SetUnitFrontage(int32_t(next(900)));
        observer->SetUnitDepth(int32_t(next(900)));
        // Made anew for each pass and after the observer is set up, because it holds what is read
        // once. The observer must then stay unchanged through the inner loop, where only the
        // target and its step vary.
        ScenBaseForce::SightPass once;
        for (int i = 0; i < 20; ++i) {
            target->SetLocation(ZRPoint<int32_t>(int32_t(next(4000)), int32_t(next(4000))));
            target->SetDeployment(int32_t(next(4)));
            target->SetFormationType(int32_t(next(3)));
            target->SetUnitFrontage(int32_t(next(900)));
            target->SetUnitDepth(int32_t(next(900)));
            step->typeCode = stepCodes[next(4)];
            const CPodFloat plain = observer->GetSightingProbability(target);
            ASSERT_EQ(observer->GetSightingProbability(target, once), plain) << pass << " " << i;
            zero += plain == CPodFloat();
            seen += plain > CPodFloat();
        }
    }
    // As above, both outcomes must turn up often enough for the agreement to mean something.
    EXPECT_GT(zero, 60);
    EXPECT_GT(seen, 60);
}

// The pass's memo keeps the reach figures of the table it was filled on: a
// table made afresh after the map's weather factors change, put in between,
// is read afresh, both when its reach is shorter and when it is longer.
TEST_F(SightingTest, ThePassFormReadsTheReachOfTheTableItIsAskedOn)
{
    CPodFloat clear[5];
    // The map's own factors are saved first, so that clear weather can be put back exactly after a
    // hazy spell.
    for (int w = 0; w < 5; ++w)
        clear[w] = map->GetStoredWeatherVisibilityFactor(w);
    Draws next{7u};
    // The same memo lives through every change of table. Apart from the weather factors only the
    // two places vary, so a mismatch points to reach figures kept from an earlier table.
    ScenBaseForce::SightWeather weather;
    bool hazy = false;
    int zero = 0;
    int seen = 0;
    int switches = 0;
    for (int i = 0; i < 300; ++i) {
        // The first turn is forced, so the run starts hazy. Later changes come about one turn in
        // four, near 75 over the run, well above the 40 asked for at the end.
        if (i == 0 || next(4) == 0) {
            // Toggling makes reach shorten and lengthen by turns; a memo that noticed just one
            // direction would fail on the other.
            hazy = !hazy;
            for (int w = 0; w < 5; ++w)
                map->SetWeatherVisibilityFactor(w, hazy ? CPodFloat(0.15) : clear[w]);
            // Made while the last is alive, so never at the address of the table the memo read.
            scenario->SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
            ++switches;
        }
        target->SetLocation(ZRPoint<int32_t>(int32_t(next(3000)), int32_t(next(3000))));
        observer->SetLocation(ZRPoint<int32_t>(int32_t(next(3000)), int32_t(next(3000))));
        const CPodFloat plain = observer->GetSightingProbability(target);
        // The plain form has just been worked out on the table now in place, so it is the measure
        // for the memo's answer.
        ASSERT_EQ(observer->GetSightingProbability(target, weather), plain) << i;
        zero += plain == CPodFloat();
        seen += plain > CPodFloat();
    }
    EXPECT_GT(switches, 40);
    EXPECT_GT(zero, 40);
    EXPECT_GT(seen, 40);
}

} // namespace
