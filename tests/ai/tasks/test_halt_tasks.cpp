/*
 * Drives TaskDoctrine's halt and resupply decisions against a small built scenario and checks what
 * they leave behind: the outcome code, the reason, the unit's reaction status, the halt in the
 * plan and the events in the queue. HaltTest supplies a battalion with a one-task mission plan,
 * and scripted doctrines stand in for the planning of the halts. The usual path is to build a
 * plan, make its task the unit's current one, set the values under study, call the doctrine, then
 * look the halt up with FindHalt. NightHaltTest adds weather, so that night and dawn exist and
 * move with the clock. Loops over cases share one scenario, so each pass resets or replaces what
 * the last one changed.
 */
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "estab/EstabVehicle.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/ScenCommander.h"
#include "support/ScenarioBuilder.h"
#include "support/ScriptedPlanDoctrine.h"
#include "estab/EstabForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

// Halts are planned for `unit` on a mission it leads itself. Tests that need several independent
// plans call MakePlan again instead of reusing `plan`, because a planned halt alters the plan it
// goes into.
class HaltTest : public SimTest {
protected:
    // The base set-up has to run first: the scenario, the establishment and alliedTop are used
    // straight after it. MakePlan in turn reads `unit`, so the unit must exist and have its place
    // before the plan is made.
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        plan = MakePlan(scenario->GetEndTime());
        mission = plan->GetMissionTask();
        now = scenario->GetCurrentTime();
    }

    // A mission plan of the unit's own whose objective is its mission task.
    ScenMissionPlan* MakePlan(const ZRDateTime& objectiveEnd)
    {
        // Mission and objective are one and the same task here, so a type, start or end set on one
        // holds for the other. A test that needs them to differ puts in an objective of its own
        // with SetObjectiveTask. The total and core groups are likewise a single group rooted at
        // the unit.
        ScenMissionPlan* p = AddNew<ScenMissionPlan>();
        ScenTask* task = MakeTask(unit, kTaskMove);
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(p);
        task->SetLocation({9000, 5000});
        task->SetEndTime(objectiveEnd);
        p->SetMissionTask(task);
        p->SetObjectiveTask(task);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        p->SetTotalForceGroup(total);
        p->SetCoreForceGroup(total);
        return p;
    }

    // The halt of the type that scheduling put in the plan, or null.
    static ScenTask* FindHalt(const ScenMissionPlan& p, int type)
    {
        // The mission task is tried first because the halt can be the mission itself and not an
        // entry of the plan's task list. The in-situ formation is what tells a halt from an
        // ordinary task of the same type, such as a mission that is already a Defend. Entries that
        // resolve to null are passed over, and the first match wins.
        if (ScenTask* m = p.GetMissionTask(); m && m->GetType() == type && m->GetFormationType() == kFormationInSitu)
            return m;
        for (const CPodIDPtr<ScenTask>& entry : p.GetPlanTasks())
            if (ScenTask* t = entry.Get(); t && t->GetType() == type && t->GetFormationType() == kFormationInSitu)
                return t;
        return nullptr;
    }

    // MakePlan and March read this member, so pointing it at another unit makes later plans belong
    // to that one.
    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    // A copy of the scenario's clock taken in SetUp. It does not follow the clock by itself, so a
    // test that moves the time must update both.
    ZRDateTime now{0};
    // The halts' own planning accepts them as they stand.
    scentest::ScriptedPlanDoctrine restPlans{kTaskRest};
    scentest::ScriptedPlanDoctrine reorgPlans{kTaskReorg};
    // Serves the refuel halt, which is a Defend by type. Its lastMode shows with which mode the
    // halt was scheduled.
    scentest::ScriptedPlanDoctrine defendPlans{kTaskDefend};
};

// Calls the three builders directly, without scheduling. With an end 90 minutes on, the halt runs
// from minute 1 to minute 90. With an end at the present minute, the usual start would fall after
// the end, so the start is held back to the end.
TEST_F(HaltTest, HaltsStandInSituWhereTheUnitIsFromTheNextMinute)
{
    struct Case {
        ScenTask* (*build)(ScenMissionPlan*, ZRDateTime);
        int type;
    };
    const Case cases[] = {{&TaskDoctrine::CreateRefuelHaltTask, kTaskDefend},
                          {&TaskDoctrine::CreateRestHaltTask, kTaskRest},
                          {&TaskDoctrine::CreateReorgHaltTask, kTaskReorg}};
    // A rate other than 0 makes it visible that refuel and rest halts take over the mission's
    // rate, while a reorganising halt has 0.
    mission->SetMoveRate(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScenTask* halt = c.build(plan, now + ZRDuration(90));
        ASSERT_NE(halt, nullptr);
        EXPECT_EQ(halt->GetType(), c.type);
        EXPECT_EQ(halt->GetFormationType(), kFormationInSitu);
        EXPECT_EQ(halt->GetLocation(), unit->GetLocation());
        EXPECT_EQ(halt->GetStartTime(), now + ZRDuration(1));
        EXPECT_EQ(halt->GetEndTime(), now + ZRDuration(90));
        EXPECT_EQ(halt->GetMoveRate(), c.type == kTaskReorg ? 0 : 2);
        // An end already due: the halt starts and ends at it.
        ScenTask* late = c.build(plan, now);
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->GetStartTime(), late->GetEndTime());
    }
}

// The limit is exclusive: with a limit of 120 minutes, a mission starting at 119 goes and one
// starting at 120 stays. The plan handed in as the unit's own is spared, although it sits in the
// same operation plan.
TEST_F(HaltTest, OnlyOpenMissionsStartingBeforeTheTimeAreAbandoned)
{
    ScenOpPlan* opPlan = unit->GetOpPlan();
    ASSERT_NE(opPlan, nullptr);
    const ZRDateTime limit = now + ZRDuration(120);
    struct Case {
        int32_t status;
        ZRDuration startAfterNow;
        bool survives;
    };
    const Case cases[] = {
        {ScenMissionPlan::kFuture, ZRDuration(60), false},    // overlaps
        {ScenMissionPlan::kFuture, ZRDuration(119), false},   // a minute short
        {ScenMissionPlan::kFuture, ZRDuration(120), true},    // starts at the time
        {ScenMissionPlan::kCompleted, ZRDuration(60), true},
        {ScenMissionPlan::kAbandoned, ZRDuration(60), true},
    };
    opPlan->AddMissionPlan(plan);
    // Held by ID pointers and not raw ones, since an abandoned plan may no longer resolve when the
    // results are read.
    std::vector<CPodIDPtr<ScenMissionPlan>> plans;
    for (const Case& c : cases) {
        ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
        // The start is set on the objective, which MakePlan made the mission task too, so both
        // agree on when the mission begins.
        p->GetObjectiveTask()->SetStartTime(now + c.startAfterNow);
        p->SetStatus(c.status);
        opPlan->AddMissionPlan(p);
        plans.emplace_back(p);
    }
    TaskDoctrine::AbandonOverlappingMissions(unit, plan, limit, 33);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kFuture);
    for (size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(i);
        ScenMissionPlan* p = plans[i].Get();
        // A mission counts as gone in any of three ways: its pointer resolves to null, the
        // operation plan no longer holds it, or its status is abandoned. The null test must come
        // first, as the others use the pointer.
        const bool open = p && opPlan->HasMissionPlan(p) && p->GetStatus() != ScenMissionPlan::kAbandoned;
        EXPECT_EQ(open || cases[i].status != ScenMissionPlan::kFuture, cases[i].survives);
    }
}

// The end is the earlier of six hours of halt and the objective's end. With the objective 2000
// minutes off, the halt starts at minute 1 and ends at 361; with it 100 minutes off, the halt is
// cut to end at 100.
TEST_F(HaltTest, ARefuelHaltLastsSixHoursAndNeverOutlastsTheObjective)
{
    struct Case {
        ZRDuration objectiveAfterNow;
        ZRDateTime expectedEnd;
    };
    const ZRDateTime full = scenario->GetCurrentTime() + ZRDuration(361);
    for (const Case& c : {Case{ZRDuration(2000), full}, Case{ZRDuration(100), now + ZRDuration(100)}}) {
        SCOPED_TRACE(c.objectiveAfterNow.GetMinutes());
        ScenMissionPlan* p = MakePlan(now + c.objectiveAfterNow);
        ScenTask* task = p->GetMissionTask();
        unit->SetCurrentTaskRef(task);
        // The pass before left the status at 5, so it is cleared to show that this call sets it.
        unit->SetReactionStatus(0);
        int reason = -1;
        ASSERT_EQ(TaskDoctrine::PlanRefuelHalt(*task, reason, 7, 1), 5);
        EXPECT_EQ(reason, 33);
        EXPECT_EQ(unit->GetReactionStatus(), 5);
        // Any a of 1 or more is scheduled as 1.
        EXPECT_EQ(defendPlans.lastMode, 1);
        const ScenTask* halt = FindHalt(*p, kTaskDefend);
        ASSERT_NE(halt, nullptr);
        EXPECT_EQ(halt->GetEndTime(), c.expectedEnd);
    }
    ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
    unit->SetCurrentTaskRef(p->GetMissionTask());
    int reason = -1;
    // The counterpart to the passes above: an argument of 0 reaches the scheduling as 0, where 7
    // arrived as 1.
    ASSERT_EQ(TaskDoctrine::PlanRefuelHalt(*p->GetMissionTask(), reason, 0, 1), 5);
    EXPECT_EQ(defendPlans.lastMode, 0);
}

// Checks the rate and the conditions for a halt by calling them directly. The first rate read
// serves as the yardstick for the later ones, so the test does not depend on the staff and
// leadership the unit was built with.
TEST_F(HaltTest, ReorganisingTakesTheMinutesTheRateNeeds)
{
    mission->SetType(kTaskDefend);
    ForceGroupValues* values = mission->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    values->cohesion = CPodFloat(0.3);
    const CPodFloat rate = TaskDoctrine::GetReorgRate(*mission);
    ASSERT_GT(rate, CPodFloat(0));
    EXPECT_EQ(TaskDoctrine::GetReorgTargetCohesion(*mission), CPodFloat(0.5));
    // A fire contact within the hour halves the rate; an older one is
    // cleared, even when no halt follows.
    unit->SetLastAntiPersonnelFireTime(now - ZRDuration(30));
    EXPECT_EQ(TaskDoctrine::GetReorgRate(*mission), rate * CPodFloat(0.5));
    unit->SetLastAntiPersonnelFireTime(now - ZRDuration(61));
    EXPECT_EQ(TaskDoctrine::GetReorgRate(*mission), rate);
    // Cohesion at the target of 0.5 ends the procedure before the old fire contact is looked at,
    // so the contact is still there. At 0.49 the procedure goes further and clears it, though the
    // outcome is again 0. The two must run in this order, since the second removes what the first
    // expects to find.
    values->cohesion = CPodFloat(0.5);
    int reason = -1;
    EXPECT_EQ(TaskDoctrine::PlanReorgHalt(*mission, reason), 0);
    EXPECT_TRUE(unit->HasFireContact());
    values->cohesion = CPodFloat(0.49);
    EXPECT_EQ(TaskDoctrine::PlanReorgHalt(*mission, reason), 0);
    EXPECT_FALSE(unit->HasFireContact());
    EXPECT_EQ(reason, 0);
}

} // namespace

namespace {

TEST_F(HaltTest, ReorganisingFromThreeTenthsToHalfTakesThirteenMinutesOrTwentySevenUnderFire)
{
    mission->SetType(kTaskDefend);
    // Staff quality and leadership here, with the training set in the loop, fix the rate at 0.015.
    // Changing one of them shifts the expected minutes.
    unit->SetStaffQuality(CPodFloat(0.5));
    unit->GetCommander()->SetLeadership(CPodFloat(0.5));
    // The quiet case has to come first: the fire time is set on the unit, which both passes share,
    // and would halve the rate of a pass after it.
    for (const int32_t expected : {13, 27}) {
        SCOPED_TRACE(expected);
        ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
        ScenTask* task = p->GetMissionTask();
        task->SetType(kTaskDefend);
        unit->SetCurrentTaskRef(task);
        unit->SetReactionStatus(0);
        ForceGroupValues* values = task->GetForceGroupValues();
        values->cohesion = CPodFloat(0.3);
        values->training = CPodFloat(0.5);
        if (expected == 27)
            unit->SetLastAntiPersonnelFireTime(now - ZRDuration(10));
        EXPECT_EQ(TaskDoctrine::GetReorgRate(*task), expected == 13 ? CPodFloat(0.015) : CPodFloat(0.015) * CPodFloat(0.5));
        int reason = -1;
        ASSERT_EQ(TaskDoctrine::PlanReorgHalt(*task, reason), 5);
        EXPECT_EQ(reason, 34);
        EXPECT_EQ(unit->GetReactionStatus(), 3);
        const ScenTask* halt = FindHalt(*p, kTaskReorg);
        ASSERT_NE(halt, nullptr);
        // The added 1 is the minute before the halt starts, so the reorganising itself gets the
        // full number of minutes.
        EXPECT_EQ(halt->GetEndTime(), now + ZRDuration(uint32_t(1 + expected)));
    }
}

// A need of 0.1 in 125 minutes is 0.0008 a minute on full rations. At a quarter of the basics the
// rest takes twice as long, and with none four times, so a unit without rations still recovers and
// its halt has an end.
TEST_F(HaltTest, RestLastsLongerOnShortRations)
{
    struct Case {
        CPodFloat basics;
        int32_t minutes;
    };
    // Fatigue 0.6 leaves the least need, 0.1; fitness 0.5 the full rate.
    for (const Case& c : {Case{CPodFloat(1.0), 125}, Case{CPodFloat(0.25), 250}, Case{CPodFloat(0), 500}}) {
        SCOPED_TRACE(c.minutes);
        ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
        ScenTask* task = p->GetMissionTask();
        unit->SetCurrentTaskRef(task);
        unit->SetReactionStatus(0);
        ForceGroupValues* values = task->GetForceGroupValues();
        values->fatigue = CPodFloat(0.6);
        values->fitness = CPodFloat(0.5);
        values->basicsLevel = c.basics;
        int reason = -1;
        const int outcome = TaskDoctrine::PlanRestHalt(*task, reason);
        // Checked ahead of the outcome because a failed ASSERT leaves the test at once; this way
        // the reason is reported as well.
        EXPECT_EQ(reason, 18);
        ASSERT_EQ(outcome, 5);
        EXPECT_EQ(reason, 18);
        EXPECT_EQ(unit->GetReactionStatus(), 2);
        const ScenTask* halt = FindHalt(*p, kTaskRest);
        ASSERT_NE(halt, nullptr);
        EXPECT_EQ(halt->GetEndTime(), now + ZRDuration(uint32_t(1 + c.minutes)));
    }
}

// Outcome 6 stands apart from the 5 of a scheduled halt and the 0 of no halt: the halt was wanted,
// but the scheduler turned it down.
TEST_F(HaltTest, AHaltWhoseSchedulingFailsPassesTheSchedulersReasonOn)
{
    // Without an objective the mission cannot be scheduled.
    plan->SetObjectiveTask(nullptr);
    unit->SetCurrentTaskRef(mission);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        int reason = -1;
        const int outcome =
            kind == 0 ? TaskDoctrine::PlanRestHalt(*mission, reason) : TaskDoctrine::PlanRefuelHalt(*mission, reason, 1, 1);
        EXPECT_EQ(outcome, 6);
        EXPECT_NE(reason, 0);
    }
}

// With a Rest objective the same task is turned into a Defend and the outcome is 4. With another
// objective the mission is scheduled afresh and the outcome is 5. Either way the reaction status
// returns to 0.
TEST_F(HaltTest, ARestingUnitWakesAsDefendWhenItsObjectiveIsRestElseItsMissionIsScheduledAgain)
{
    for (const int objectiveType : {kTaskRest, kTaskMove}) {
        SCOPED_TRACE(objectiveType);
        // A unit of its own: waking stamps the procedure.
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn");
        unit->SetLocation({5000, 5000});
        ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
        ScenTask* task = p->GetMissionTask();
        // As mission and objective are one task, this makes the objective a Rest too. The other
        // case therefore needs a separate objective, while its mission remains a Rest.
        task->SetType(kTaskRest);
        if (objectiveType != kTaskRest) {
            ScenTask* objective = MakeTask(unit, objectiveType, false);
            objective->SetMissionPlan(p);
            objective->SetLocation({9000, 5000});
            p->SetObjectiveTask(objective);
        }
        unit->SetCurrentTaskRef(task);
        // The status PlanRestHalt leaves behind, so the unit enters the procedure as one that is
        // resting. The low fatigue below lets it wake.
        unit->SetReactionStatus(2);
        unit->SetFatigue(CPodFloat(0.1));
        int reason = -1;
        const int outcome = TaskDoctrine::ReassessRest(*task, reason);
        EXPECT_EQ(outcome, objectiveType == kTaskRest ? 4 : 5);
        EXPECT_EQ(unit->GetReactionStatus(), 0);
        if (objectiveType == kTaskRest) {
            EXPECT_EQ(task->GetType(), kTaskDefend);
            EXPECT_EQ(reason, 0);
        }
    }
}

// The night rules ask the weather region for darkness and dawn, so these tests need one with
// designed days in the scenario.
class NightHaltTest : public HaltTest {
protected:
    void SetUp() override
    {
        HaltTest::SetUp();
        weather = AddNew<ScenWeatherRegion>();
        // The day count comes before the loop, which designs the days the region then has.
        weather->SetDayCount(3);
        for (ScenDailyWeather& day : weather->GetDays())
            scentest::ScenarioBuilder::DesignDay(day, scentest::DayDesign{});
        scenario->AddWeatherRegion(weather);
        scenario->SetDefaultWeatherRegion(weather);
        weather->SetCurrentTime(start);
    }

    // Scenario, weather and `now` each hold a time of their own and must move together, or the
    // doctrine and the expected values would speak of different hours. Call it before March, which
    // clears the unit's state for the new situation.
    void SetClock(const ZRDateTime& time)
    {
        scenario->SetCurrentTime(time);
        weather->SetCurrentTime(time);
        now = time;
    }

    // A fresh marching task at the clock's time, with the rest setting.
    ScenTask* March(int restLevel, ScenMissionPlan*& p)
    {
        // The plan is handed back through `p` so that the caller can search it for the halt or
        // give it another objective.
        p = MakePlan(scenario->GetEndTime());
        ScenTask* task = p->GetMissionTask();
        task->SetRestLevel(restLevel);
        task->SetStragglers(true);
        unit->SetCurrentTaskRef(task);
        unit->SetReactionStatus(0);
        return task;
    }

    ScenWeatherRegion* weather = nullptr;
};

// The unit wakes 30 minutes before dawn and the halt ends a minute before that. Were dawn at
// 05:00, the wake would be at 04:30 and the halt's end at 04:29.
TEST_F(NightHaltTest, AMarchHaltsAtNightUntilALittleBeforeMorning)
{
    SetClock(scentest::At(1944, 6, 6, 23, 0));
    ASSERT_TRUE(weather->IsNight(now));
    ScenMissionPlan* p = nullptr;
    ScenTask* task = March(2, p);
    ASSERT_EQ(TaskDoctrine::PlanNightHalt(*task, nullptr, 2, 1), 5);
    EXPECT_EQ(unit->GetReactionStatus(), 2);
    const ZRDateTime wake = weather->GetNextDawnTime(now) - ZRDuration(30);
    const ScenTask* halt = FindHalt(*p, kTaskRest);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->GetEndTime(), wake - ZRDuration(1));
}

// Each row breaks one condition and keeps the others: no rest setting, a clock 179 minutes before
// dawn and so just inside three hours, or an objective that ends in 30 minutes and leaves less
// than an hour to rest.
TEST_F(NightHaltTest, NoNightHaltWithoutRestNearMorningOrForLessThanAnHour)
{
    struct Case {
        const char* what;
        ZRDateTime clock;
        int restLevel;
        int32_t objectiveMinutes; // 0: the mission's own end
    };
    const Case cases[] = {
        {"rest setting 0", scentest::At(1944, 6, 6, 23, 0), 0, 0},
        {"three hours before morning", weather->GetNextDawnTime(scentest::At(1944, 6, 6, 23, 0)) - ZRDuration(179), 2,
         0},
        {"within the hour", scentest::At(1944, 6, 6, 23, 0), 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetClock(c.clock);
        ScenMissionPlan* p = nullptr;
        ScenTask* task = March(c.restLevel, p);
        if (c.objectiveMinutes != 0) {
            // A separate objective shortens the time available while the mission task keeps the
            // scenario's end, so the refusal must come from the objective's end.
            ScenTask* objective = MakeTask(unit, kTaskMove, false);
            objective->SetMissionPlan(p);
            objective->SetLocation({9000, 5000});
            objective->SetEndTime(now + ZRDuration(uint32_t(c.objectiveMinutes)));
            p->SetObjectiveTask(objective);
        }
        EXPECT_EQ(TaskDoctrine::PlanNightHalt(*task, nullptr, 2, 1), 0);
        EXPECT_EQ(unit->GetReactionStatus(), 0);
    }
}

} // namespace

namespace {

// Staff quality sets the delay of the request, from 10 minutes at 1.0 to 30 at 0. The shortage is
// in basics, at a level of 0.1, though the procedure called is the one for fuel.
TEST_F(HaltTest, AUnitInTheFieldShortOfSupplyAsksAfterTenMinutesWithPerfectStaffAndThirtyWithNone)
{
    ScenRealForce* base = MakeUnder(alliedTop, estab.alliedInfantry, "Base");
    struct Case {
        CPodFloat staff;
        uint32_t minutes;
    };
    for (const Case& c : {Case{CPodFloat(1.0), 10}, Case{CPodFloat(0), 30}}) {
        SCOPED_TRACE(c.minutes);
        ScenRealForce* asker = MakeUnder(alliedTop, estab.alliedInfantry, "Short");
        asker->SetPersonnel(estab.alliedInfantry->GetPersonnel());
        asker->SetSupplyBase(base);
        asker->SetStaffQuality(c.staff);
        asker->SetBasicsLevel(CPodFloat(0.1));
        ScenTask* task = MakeTask(asker, kTaskMove);
        int reason = 0;
        TaskDoctrine::ReassessFuel(*task, reason);
        int asked = 0;
        // Matching on the time keeps the passes apart: the request of the first lies at 10 minutes
        // and may still be queued when the second looks for one at 30.
        for (ScenEvent* event : Queue())
            if (auto* request = dynamic_cast<ScenResupplyRequestEvent*>(event); request && request->GetTime() == now + ZRDuration(c.minutes))
                ++asked;
        EXPECT_EQ(asked, 1);
        // Its own base never: the unit asks nobody.
        asker->SetSupplyBase(asker);
        // Taken after the first request is in, so an event added by the second call would show.
        const size_t before = Queue().size();
        TaskDoctrine::ReassessFuel(*task, reason);
        EXPECT_EQ(Queue().size(), before);
    }
}

} // namespace

namespace {

// The first two rows give the range of the delay, 60 minutes with perfect staff and 180 with none.
// The distance limit is inclusive: 500 from the post still asks, 501 does not. A convoy under way
// blocks a new request, while one that has arrived and is returning does not.
TEST_F(HaltTest, ADeployedBaseOnItsPostAsksForEmergencyResupplyAfterOneToThreeHours)
{
    ScenRealForce* rear = MakeUnder(axisTop, estab.axisSupply, "Rear base");
    struct Case {
        const char* what;
        CPodFloat staff;
        int32_t away;
        int32_t deployment;
        int32_t rout;
        bool ownBase;
        int32_t minutes;   // 0: no request
        int32_t earlier = -1; // the status of a request it made before, if any
    };
    const Case cases[] = {
        {"perfect staff", CPodFloat(1.0), 500, 2, 0, false, 60},
        {"no staff", CPodFloat(0), 0, 2, 0, false, 180},
        {"beyond 500", CPodFloat(1.0), 501, 2, 0, false, 0},
        {"not deployed", CPodFloat(1.0), 0, 1, 0, false, 0},
        {"halted", CPodFloat(1.0), 0, 2, 1, false, 0},
        {"its own base", CPodFloat(1.0), 0, 2, 0, true, 0},
        {"a convoy on its way", CPodFloat(1.0), 0, 2, 0, false, 0, ScenResupplyRequest::kDespatched},
        {"the last convoy arrived", CPodFloat(1.0), 0, 2, 0, false, 60, ScenResupplyRequest::kArrivedReturning},
    };
    int32_t x = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new base 10000 further along, clear of those made for earlier rows.
        x += 10000;
        ScenRealForce* base = MakeUnder(axisTop, estab.axisSupply, "Forward base");
        ASSERT_NE(base->GetDepot(), nullptr);
        base->SetLocation({x, 5000});
        base->SetSupplyBase(c.ownBase ? base : rear);
        base->SetStaffQuality(c.staff);
        base->SetDeployment(c.deployment);
        base->SetRoutStatus(c.rout);
        ScenTask* task = MakeTask(base, kTaskDefend);
        // The post differs from the base in x alone, so `away` is exactly the distance between
        // them.
        task->SetLocation({x + c.away, 5000});
        // Made before the queue is measured, so whatever it might add there is not taken for a new
        // request.
        if (c.earlier >= 0)
            rear->GetDepot()->CreateRequest(base)->SetStatus(c.earlier);
        const size_t before = Queue().size();
        // The return value is 0 whether or not the base asks, so the queue has to show which it
        // was.
        EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDefend)->ReassessEmergencyResupply(*task), 0);
        int asked = 0;
        for (ScenEvent* event : Queue())
            if (auto* request = dynamic_cast<ScenResupplyRequestEvent*>(event);
                request && request->GetUnit() == base && request->GetTime() == now + ZRDuration(uint32_t(c.minutes)))
                ++asked;
        // For rows without a request the whole queue must be unchanged, which also catches a
        // request made for some other time.
        if (c.minutes == 0)
            EXPECT_EQ(Queue().size(), before);
        else
            EXPECT_EQ(asked, 1);
    }
}

} // namespace

namespace {

// The base stocks for its standard stock less a day, but never for less than
// a day: its superior's echelon sets the standard (one day at echelon 6, three
// at echelon 4), and the base asks when it holds less than that target.
TEST_F(HaltTest, AnEmergencyRequestAimsAtTheStandardStockLessADayButNeverBelowOneDay)
{
    // The target works out as the larger of standard less one and one. A standard of 1 gives 1, so
    // a base holding 0 days asks and one holding 1 does not. A standard of 3 gives 2, so 1 day
    // asks and 2 do not.
    ScenRealForce* rear = MakeUnder(axisTop, estab.axisSupply, "Rear base");
    struct Case {
        int superiorEchelon;
        CPodFloat standard;
        CPodFloat held; // days of its own allowance the base holds
        bool asks;
    };
    const Case cases[] = {
        {6, CPodFloat(1), CPodFloat(0), true},  // a target of 0 days would ask nothing
        {6, CPodFloat(1), CPodFloat(1), false}, // a day held is enough
        {4, CPodFloat(3), CPodFloat(1), true},
        {4, CPodFloat(3), CPodFloat(2), false},
    };
    int32_t x = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "echelon " << c.superiorEchelon << ", " << CPodFloatToInt(c.held) << " days");
        x += 10000;
        // Set before the base is made and its depot read; the check of the standard stock level
        // below confirms that the echelon took effect.
        estab.axisDivisionHQ->SetSize(c.superiorEchelon);
        ScenRealForce* base = MakeUnder(axisTop, estab.axisSupply, "Forward base");
        ScenDepot* depot = base->GetDepot();
        ASSERT_NE(depot, nullptr);
        ASSERT_EQ(depot->GetStandardStockLevel(), c.standard);
        base->SetLocation({x, 5000});
        base->SetSupplyBase(rear);
        base->SetDeployment(2);
        ScenDump held;
        // Turns days into amounts using the base's own allowance, the same number of days for all
        // three supplies. The results replace the depot's stock outright, so what the base was
        // created with does not count.
        depot->AddGroupRequirement(held, c.held, c.held, c.held);
        ScenDump& stock = depot->GetDump();
        stock.SetAmmo(held.GetAmmo());
        stock.SetBasics(held.GetBasics());
        stock.SetFuel(held.GetFuel());
        ScenTask* task = MakeTask(base, kTaskDefend);
        // Standing on its post and deployed, the base meets the other conditions for asking, which
        // leaves the stock to decide.
        task->SetLocation(base->GetLocation());
        const size_t before = Queue().size();
        EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDefend)->ReassessEmergencyResupply(*task), 0);
        EXPECT_EQ(Queue().size(), before + (c.asks ? 1 : 0));
    }
}

} // namespace
