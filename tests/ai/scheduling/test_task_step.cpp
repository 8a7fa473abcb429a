// The unit's task step: its upkeep, the states that keep it in place, the
// completion test and its short reactions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SchedulingFixture.h"
#include "scenario/model/ScenSide.h"
#include "support/ScenarioBuilderSides.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenChangeFacingEvent.h"
#include "simulation/ScenChangeFormationEvent.h"
#include "simulation/ScenEvent.h"

namespace {

using namespace schedtest;

// Shared helpers for stepping one unit, hq, through its scheduling object. The tests set the unit
// and the clock directly, call a step or one of its parts, and then read the state left on the
// unit, its task and the plan.
class TaskStepTest : public SchedulingTest {
protected:
    // Looks the scheduling object up at each call instead of keeping a reference, so a fixture
    // that swaps it on hq, as BringForwardStepTest does, is served the replacement. hq must hold
    // one, because the pointer is dereferenced unchecked.
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }

    // A current task of the headquarters in a current mission of its own. A
    // step may finish it, move on and delete it, so the test keeps it alive
    // to read what became of it.
    ScenTask* CurrentTask(int type, uint32_t start = kNow - 10, uint32_t end = kNow + 60)
    {
        // The mission runs from kNow - 100 to kNow + 600, well beyond the default task window of
        // kNow - 10 to kNow + 60, so a task that ends does so for its own reasons and not because
        // its mission ran out. Each call makes a new mission and task and moves the unit's
        // current-task reference to it, which lets a loop start every case afresh.
        ScenMissionPlan* plan = Mission(type, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 600);
        ScenTask* task = Keep(Task(plan, type, kPlanTaskUnspecified, start, end, {}, kTaskCurrent));
        hq->SetCurrentTaskRef(task);
        return task;
    }

    void SetNow(uint32_t minute) { scenario->SetCurrentTime(ZRDateTime(minute)); }

    // Gives -1 for a task without an event, so a comparison with an expected kind fails cleanly
    // instead of dereferencing null.
    static int EventType(const ScenTask* task)
    {
        const ScenEvent* event = task->GetTaskEvent();
        return event ? event->GetTypeCode() : -1;
    }

    // Counts the facing events in the whole database, whichever unit they belong to, so a test
    // that expects none must not have left one pending from an earlier step.
    int CountFacingEvents()
    {
        int count = 0;
        for (CPodClassIterator<ScenChangeFacingEvent> it(db); !it.AtEnd(); it.Next())
            ++count;
        return count;
    }
};

TEST_F(TaskStepTest, TheUpkeepRunsOnceAMinuteHoweverOftenTheUnitSteps)
{
    ScenTask* task = CurrentTask(kTaskHold);
    hq->SetBasicsQuantity(CPodFloat(100));
    // The rate is read before any step and must be positive: with a rate of zero the equalities
    // below would hold whether the upkeep ran once, three times or not at all.
    const CPodFloat use = hq->GetBasicsConsumptionRate();
    ASSERT_GT(use, CPodFloat(0));

    // This first step of the minute pays for the basics and leaves kNow as the unit's step date.
    // The two steps that follow in the same minute, one with each value of the flag, must take
    // nothing more.
    Hq().StepTask(task, true);
    EXPECT_EQ(hq->GetBasicsQuantity(), CPodFloat(100) - use);
    EXPECT_EQ(hq->GetDate(ScenRealForce::kStep), ZRDateTime(kNow));
    // A step may finish the Hold and move on to the next task its doctrine
    // plans, so each step takes the unit's task as it now stands.
    Hq().StepTask(hq->GetCurrentTask(), false);
    ASSERT_NE(hq->GetCurrentTask(), nullptr);
    Hq().StepTask(hq->GetCurrentTask(), true);
    EXPECT_EQ(hq->GetBasicsQuantity(), CPodFloat(100) - use);

    SetNow(kNow + 1);
    ASSERT_NE(hq->GetCurrentTask(), nullptr);
    Hq().StepTask(hq->GetCurrentTask(), true);
    // One more minute costs one more rate, although four steps have been made by now.
    EXPECT_EQ(hq->GetBasicsQuantity(), CPodFloat(100) - use - use);

    // The basics never go below nothing.
    hq->SetBasicsQuantity(CPodFloat(0));
    // The clock has to move again, since within the same minute no upkeep would be due and the
    // quantity would stay at zero for the wrong reason.
    SetNow(kNow + 2);
    ASSERT_NE(hq->GetCurrentTask(), nullptr);
    Hq().StepTask(hq->GetCurrentTask(), true);
    EXPECT_EQ(hq->GetBasicsQuantity(), CPodFloat(0));
}

TEST_F(TaskStepTest, AHaltLastsFiveToThirteenMinutesDrawnAtEachUpkeep)
{
    // The longest halt (rating 0, draw 0) is 13 whole minutes, the shortest
    // (rating 1, draw 1) 5: 10 x 0.75 gives 7, and 7 x 0.85 gives 5.
    struct Case {
        uint32_t began;
        int expected;
    };
    // Both ages lie outside the range of the draw, so the result does not depend on chance: 14
    // minutes exceeds the longest halt of 13 and must end, 4 minutes is below the shortest of 5
    // and must go on.
    const Case cases[] = {{kNow - 14, 0}, {kNow - 4, 1}};
    for (const Case& c : cases) {
        ScenTask* task = CurrentTask(kTaskHold);
        hq->SetRoutStatus(1);
        hq->SetHaltTime(ZRDateTime(c.began));
        // A step date one minute back makes the upkeep due. Without it the second case would find
        // the date that the first case's step left at kNow, and its halt would not be looked at.
        hq->SetStepTime(ZRDateTime(kNow - 1));
        Hq().StepTask(task, true);
        EXPECT_EQ(hq->GetRoutStatus(), c.expected) << c.began;
        // The end of a halt clears the status and the halt time together; a time of 0 stands for
        // no halt.
        if (c.expected == 0)
            EXPECT_EQ(hq->GetHaltTime(), ZRDateTime(0));
        else
            EXPECT_EQ(EventType(task), kEventDefend) << "a halted unit stands";
    }
}

TEST_F(TaskStepTest, TheUnitStandsStillAtTheScenarioEndAndBeforeItsStartAtTime)
{
    struct Case {
        const char* name;
        uint32_t now;
        uint32_t startAt;
    };
    // A startAt of 0 means that the case sets no such time on its task. In the second case the
    // start lies five minutes ahead, though the task's own window opened ten minutes ago.
    const Case cases[] = {{"scenario end", kEnd, 0}, {"StartAt ahead", kNow, kNow + 5}};
    for (const Case& c : cases) {
        SetNow(c.now);
        // The task's window is laid around the case's own time, so at the scenario end it still
        // has 60 minutes to run. What stops the unit is the end of the scenario and not that of
        // the task.
        ScenTask* task = CurrentTask(kTaskMove, c.now - 10, c.now + 60);
        if (c.startAt)
            task->SetStartAtTime(ZRDateTime(c.startAt));
        hq->SetFuelQuantity(CPodFloat(50));
        // This is the rate for standing in defence, taken before the step. The fuel check below
        // thus shows that a unit with a Move task is charged for defending while it is held in
        // place.
        const CPodFloat use = hq->GetFuelConsumptionRate(kEventDefend, 1, CPodFloat());
        EXPECT_EQ(Hq().StepTask(task, true), 0) << c.name;
        EXPECT_EQ(EventType(task), kEventDefend) << c.name;
        EXPECT_EQ(task->GetStatus(), kTaskCurrent) << c.name;
        EXPECT_EQ(hq->GetFuelQuantity(), CPodFloat(50) - use) << c.name;
    }
}

TEST_F(TaskStepTest, AFireSupportTaskForAUnitWithoutTheCapabilityOnlyDefendsInPlace)
{
    // Counts the types really tested. Should hq be capable of all three, each pass of the loop
    // would be skipped and, without the check at the end, the test would pass having verified
    // nothing.
    int tried = 0;
    for (int type : {kTaskBombard, kTaskOnCallSupport, kTaskFire}) {
        if (hq->IsCapableOf(type))
            continue;
        ++tried;
        ScenTask* task = CurrentTask(type);
        EXPECT_EQ(Hq().StepTask(task, true), 0) << type;
        EXPECT_EQ(EventType(task), kEventDefend) << type;
        EXPECT_EQ(task->GetStatus(), kTaskCurrent) << type;
    }
    EXPECT_GT(tried, 0);
}

TEST_F(TaskStepTest, ATaskStartedAndEndingNowIsEndedOnlyFromItsOwnEvent)
{
    // Start and end both fall on kNow, so the task's time is up in its first minute. The flag of
    // StepTask says whether the step comes from the task's own event; with false the task stays
    // current.
    ScenTask* task = CurrentTask(kTaskHold, kNow, kNow);
    Hq().StepTask(task, false);
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);

    // A new task with the same times, so that the second step does not inherit anything the first
    // one did to its task.
    ScenTask* other = CurrentTask(kTaskHold, kNow, kNow);
    Hq().StepTask(other, true);
    EXPECT_EQ(other->GetStatus(), kTaskCompleted);
}

TEST_F(TaskStepTest, ARetreatingUnitLowOnFuelRecoversWhereItStands)
{
    ScenTask* task = CurrentTask(kTaskDefend);
    task->SetFacing(CPodFloat(1.0));
    // Status 2 is a retreat, and the stored point is the place it falls back to. Given somewhere
    // to go, the unit stays put here because of its fuel.
    hq->SetRoutStatus(2);
    hq->SetStoredPoint(Point(4000, 4000));
    hq->SetFuelQuantity(CPodFloat(0));
    // An empty tank counts as low only for a unit that burns fuel. For one that does not, the rule
    // under test cannot be reached, so the test is skipped and not failed.
    if (!hq->IsFuelBelow(CPodFloat(0.1)))
        GTEST_SKIP() << "the unit uses no fuel";
    const Point here = hq->GetLocation();
    Hq().StepTask(task, true);
    // A retreat, status 2, goes over to its recovery, status 4. The recovery of a rout runs from 3
    // to 5 in the same way.
    EXPECT_EQ(hq->GetRoutStatus(), 4);
    EXPECT_EQ(hq->GetLocation(), here);
    EXPECT_EQ(hq->GetFormationType(), kFormationAllRoundDefense);
    EXPECT_FALSE(task->HasRoute());
}

TEST_F(TaskStepTest, AStaunchRoutingUnitPressedCloseIsOverrunOnATenthOfItsUpkeepSteps)
{
    // Mission and task reach nearly to the end of the scenario because the loop below moves the
    // clock on by almost 800 minutes. With the usual window of 60 minutes the task would run out
    // after some thirty rounds.
    ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kEnd - 10);
    ScenTask* task = Keep(Task(plan, kTaskHold, kPlanTaskUnspecified, kNow - 10, kEnd - 10, {}, kTaskCurrent));
    hq->SetCurrentTaskRef(task);
    CPtr<ScenIntelEnemyForce> contact(new ScenIntelEnemyForce());
    db.Add(contact.Get());
    contact->SetLocation(hq->GetLocation() + Point(60, 0));
    contact->SetKnownLocation(contact->GetLocation());
    ScenUnitThreat threat(hq, contact.Get());
    threat.SetValue(CPodFloat(1));
    hq->GetVisibleThreats()->AddThreat(threat);
    // The contact stands 60 from the unit. The check makes sure the unit's threat list sees it at
    // less than 100 before the overruns are counted, so that a failure here points to the set-up
    // and not to the odds.
    ASSERT_LT(hq->GetVisibleThreats()->GetNearestActiveDistance(false), 100);
    // It falls back where it stands: without a map no route could be found
    // to anywhere else, and a failed route would end the task.
    hq->SetStoredPoint(hq->GetLocation());
    const int32_t men = hq->GetPersonnel();
    // Each overrun costs men; the unit is put back as it was for every step.
    const auto overrun = [&](uint32_t minute, bool again) {
        SetNow(minute);
        hq->SetPersonnel(men);
        hq->SetMorale(CPodFloat(1));
        // Puts the unit back into the rout, status 3, before each step, since a step may change
        // the status and the next one would then not test a routing unit.
        hq->SetRoutStatus(3);
        // Stamping the step date with the current minute makes the upkeep look done. Such a step
        // keeps the other conditions for an overrun and lacks just the upkeep.
        if (again)
            hq->SetStepTime(ZRDateTime(minute));
        Hq().StepTask(task, true);
        EXPECT_EQ(task->GetStatus(), kTaskCurrent);
        // An overrun is recognised by its losses: any fall below the starting strength counts. The
        // bool adds 0 or 1 to the tallies below.
        return hq->GetPersonnel() < men;
    };
    constexpr int kSteps = 400;
    int upkeep = 0;
    int sameMinute = 0;
    for (int i = 0; i < kSteps; ++i) {
        // The two kinds of step take turns on separate minutes: with i = 5 the upkeep step falls
        // on kNow + 10 and the other on kNow + 11. The date left by one step therefore never makes
        // the next upkeep step look already done.
        upkeep += overrun(kNow + 2 * uint32_t(i), false);
        sameMinute += overrun(kNow + 2 * uint32_t(i) + 1, true);
    }
    // About 40 of 400 (a binomial spread of 6).
    EXPECT_GE(upkeep, 20);
    // The spread is the square root of 400 x 0.1 x 0.9, which is 6. The bounds lie 20 to either
    // side of 40, more than three spreads away, so chance alone seldom breaks them, while a rate
    // of a twentieth or a fifth would usually show.
    EXPECT_LE(upkeep, 60);
    EXPECT_EQ(sameMinute, 0) << "only a step that did the upkeep";
}

TEST_F(TaskStepTest, AnotherForcesTaskEndingWithinTheMinuteIsCutShortOrHandedToADefend)
{
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 600);
    // The stepped task has an hour left and is a Defend, so its own end does not come into play;
    // it lends its end time to the other force's task.
    ScenTask* own = Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow - 10, kNow + 60, {}, kTaskCurrent);
    hq->SetCurrentTaskRef(own);
    // Its forces have nothing next in the plan: the task is cut to the
    // stepped task's end (it is a Defend) and stays current.
    ScenTask* theirs =
        Keep(Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow - 10, kNow + 1, {coyA}, kTaskCurrent));
    // An interim task is never handed over.
    ScenTask* interim =
        Keep(Task(plan, kTaskMove, kPlanTaskInterimMove, kNow - 10, kNow + 1, {coyB}, kTaskCurrent));
    Hq().StepTask(own, true);
    EXPECT_EQ(theirs->GetStatus(), kTaskCurrent);
    // The end moves from kNow + 1 to kNow + 60, which is the end of the stepped task.
    EXPECT_EQ(theirs->GetEndTime(), ZRDateTime(kNow + 60));
    // The interim move has the same times as the Defend above and no follower either, yet its end
    // is left alone.
    EXPECT_EQ(interim->GetEndTime(), ZRDateTime(kNow + 1));
}

TEST_F(TaskStepTest, AFinishingTaskWithSomeForcesCommittedLeavesTheFreeOnesADefend)
{
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 600);
    ScenTask* own = Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow - 10, kNow + 60, {}, kTaskCurrent);
    hq->SetCurrentTaskRef(own);
    CPtr<ScenTask> theirs(Task(plan, kTaskMove, kPlanTaskUnspecified, kNow - 10, kNow + 1, {coyA, pl1}, kTaskCurrent));
    // The platoon goes on at once; the company has nothing next.
    Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow + 1, kNow + 90, {pl1});
    Hq().StepTask(own, true);
    EXPECT_EQ(theirs->GetStatus(), kTaskCompleted);
    const ScenTask* defend = nullptr;
    // The step does not hand back the task it creates, so the plan is searched for a Defend whose
    // force is the company. An entry can be empty, hence the test of the reference before its use.
    for (const auto& ref : plan->GetPlanTasks())
        if (ref.Get() && ref->GetType() == kTaskDefend && ref->GetForce() == coyA)
            defend = ref.Get();
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetLocation(), theirs->GetLocation());
    // It holds until a minute before the platoon's next task.
    EXPECT_EQ(defend->GetEndTime(), ZRDateTime(kNow));
    // The platoon already has its next task from kNow + 1. Were it in this group as well, it would
    // be bound to two tasks at once.
    EXPECT_FALSE(defend->GetForceGroup()->Contains(pl1));
}

// The headquarters' re-plans are recorded, not run.
class RecordingScheduling : public ScenPlanScheduling {
public:
    using ScenPlanScheduling::ScenPlanScheduling;
    // Keeps the arguments in the order refresh, delay flag, changed only, so {1, 0, 0} reads as a
    // re-plan with the refresh and without the delay. The plan itself is not touched, and the
    // times a test reads afterwards are those the step set. The returned code is the test's to
    // choose.
    int Replan(int refresh, int delayFlag, bool changedOnly) override
    {
        replans.push_back({refresh, delayFlag, int(changedOnly)});
        return code;
    }
    // Records the mode alone; the force passed with it is dropped.
    void RebuildPlan(int buildMode, ScenRealForce*) override { rebuilds.push_back(buildMode); }
    std::vector<std::vector<int>> replans;
    std::vector<int> rebuilds;
    int code = 0;
};

// Sets up an attack in which one company waits for a reorganisation that could start sooner. The
// step can bring it forward by 30 minutes, from kNow + 31 to kNow + 1, and the expected times in
// the tests below follow from that shift.
class BringForwardStepTest : public TaskStepTest {
protected:
    void SetUp() override
    {
        TaskStepTest::SetUp();
        auto recording = std::make_unique<RecordingScheduling>(hq);
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. From
        // then on hq owns the object, and the pointer is good for as long as hq keeps it.
        scheduling = recording.get();
        hq->SetPlanScheduling(std::move(recording));
        // The company is through its advance; its reorganisation at the
        // assembly point is half an hour off.
        plan = Mission(kTaskAttack, ScenMissionPlan::kCurrent, nullptr, kNow - 60, kNow + 600);
        plan->GetMissionTask()->SetStatus(kTaskCurrent);
        Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow - 5, {coyA}, kTaskCompleted);
        reorg = Keep(Task(plan, kTaskDefend, kPlanTaskFUPReorg, kNow + 31, kNow + 60, {coyA}));
    }

    // The task joins the same attack plan as the reorganisation, so the shift moves its end as
    // well. The caller's end time decides whether the task outlives that: more than 30 minutes
    // ahead it goes on, at 30 it ends now.
    ScenTask* Own(uint32_t end)
    {
        ScenTask* task = Keep(Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow - 10, end, {hq}, kTaskCurrent));
        hq->SetCurrentTaskRef(task);
        return task;
    }

    RecordingScheduling* scheduling = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* reorg = nullptr;
};

TEST_F(BringForwardStepTest, TheStepBringsTheAttackForwardAndReplansWithTheRefresh)
{
    ScenTask* task = Own(kNow + 300);
    // A code other than 0 shows that StepTask passes on what the re-plan returned, since 0 is also
    // what an uneventful step gives.
    scheduling->code = 4;
    EXPECT_EQ(Hq().StepTask(task, true), 4) << "the re-plan's code";
    EXPECT_EQ(reorg->GetStartTime(), ZRDateTime(kNow + 1));
    // The end of 300 minutes less the shift of 30.
    EXPECT_EQ(task->GetEndTime(), ZRDateTime(kNow + 270));
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(scheduling->replans, (std::vector<std::vector<int>>{{1, 0, 0}}));
    // The procedure is noted in two places under the same number, 26: its last time here, and an
    // entry in the unit's history below.
    EXPECT_EQ(hq->GetSOPTimes()->GetLastActionedTime(26), ZRDateTime(kNow));
    const UnitActionHistory* history = hq->GetActionHistory();
    // An empty history must stop the test here, because the loop would leave the pointer null and
    // the checks after it would dereference it.
    ASSERT_FALSE(history->IsEmpty());
    const UnitAction* last = nullptr;
    for (auto it = history->Begin(); it != history->End(); ++it)
        last = &*it;
    EXPECT_EQ(last->GetTime(), ZRDateTime(kNow));
    EXPECT_EQ(last->GetActionCode(), UnitActionHistory::GetProcedureActionCode(26));
}

TEST_F(BringForwardStepTest, AnOwnTaskThatTheGainEndsNowIsFinishedAndTheUnitMovesOn)
{
    ScenTask* task = Own(kNow + 30);
    Hq().StepTask(task, true);
    // The shift of 30 minutes ends it now.
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
    EXPECT_EQ(task->GetEndTime(), ZRDateTime(kNow));
    // Moving on re-plans as it needs; the step's own re-plan with the
    // refresh is not made.
    for (const auto& replan : scheduling->replans)
        EXPECT_NE(replan, (std::vector<int>{1, 0, 0}));
}

// The side's top headquarters in an attack whose assault goes in, with two
// other missions due to start in a minute.
class PostponingStepTest : public BringForwardStepTest {
protected:
    void SetUp() override
    {
        BringForwardStepTest::SetUp();
        ScenSide* side = scentest::AddSide(db, estab.allies);
        // A side whose group on the map is formed around hq makes hq its root force, which the
        // assertion confirms. A fatal failure in SetUp keeps the test body from running on a wrong
        // set-up.
        hq->SetSide(side);
        side->SetOnMapForceGroup(scentest::AddForceGroup(db, hq));
        ASSERT_EQ(side->GetOnMapRootForce(), hq);
        assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow - 10, kNow + 100, {coyB}, kTaskCurrent);
        // Two missions with the same start, so the tests also show that the step deals with all
        // that are due and not just with the first it meets.
        for (int i = 0; i < 2; ++i)
            next.push_back(Mission(kTaskDefend, ScenMissionPlan::kFuture, nullptr, kNow + 1, kNow + 300));
    }

    ScenTask* assault = nullptr;
    std::vector<ScenMissionPlan*> next;
};

TEST_F(PostponingStepTest, MissionsDueWhileTheAssaultGoesInWaitAndThePlanIsRebuiltWhenItIsOver)
{
    // Nothing to bring forward: the step carries on to the task's action.
    reorg->SetStatus(kTaskCompleted);
    ScenTask* task = Own(kNow + 300);
    // The assault task is current and its window surrounds kNow; this is the condition that turns
    // the start of the two missions into a wait.
    ASSERT_TRUE(HqPlan().IsAssaultUnderway());
    EXPECT_EQ(Hq().StepTask(task, true), 0);
    for (ScenMissionPlan* later : next)
        EXPECT_TRUE(HqPlan().IsPostponed(later));
    // Both waiting missions were due at kNow + 1, so that is the earliest start among them.
    EXPECT_EQ(HqPlan().GetEarliestPostponedStart(), ZRDateTime(kNow + 1));
    EXPECT_TRUE(scheduling->replans.empty());
    EXPECT_TRUE(scheduling->rebuilds.empty());
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);

    // Once the assault is over the waiting missions are planned again.
    assault->SetStatus(kTaskCompleted);
    // The clock passes the postponed start of kNow + 1 after the assault has been marked as
    // completed. Both are in place before the step that takes the missions up again.
    SetNow(kNow + 2);
    EXPECT_EQ(Hq().StepTask(task, true), 0);
    // One rebuild serves both missions. It is followed by one re-plan without refresh or delay;
    // the step returns 0 because the recorder's code was left at 0.
    EXPECT_EQ(scheduling->rebuilds, std::vector<int>{2});
    EXPECT_EQ(scheduling->replans, (std::vector<std::vector<int>>{{0, 0, 0}}));
}

TEST_F(PostponingStepTest, WithoutAnAssaultTheMissionEndsAndThePlanIsRebuiltWithTheDelay)
{
    // Only the type changes: the task stays current in the same window, but as a Defend it no
    // longer counts as an assault, so nothing holds the two missions back.
    assault->SetType(kTaskDefend);
    ScenTask* task = Own(kNow + 300);
    ASSERT_FALSE(HqPlan().IsAssaultUnderway());
    Hq().StepTask(task, true);
    for (ScenMissionPlan* later : next)
        EXPECT_FALSE(HqPlan().IsPostponed(later));
    EXPECT_EQ(scheduling->rebuilds, std::vector<int>{2});
    // The delay flag is set here, unlike in the re-plan after a postponement. The reorganisation
    // is still open in this test, yet no re-plan with the refresh is recorded beside this one.
    EXPECT_EQ(scheduling->replans, (std::vector<std::vector<int>>{{0, 1, 0}}));
}

// --- the completion test

TEST_F(TaskStepTest, ATemporaryMissionsTimeEndsItsTaskFromTheTaskEventOnly)
{
    // The mission's time is up at kNow while the task has 30 minutes left, so a finished task can
    // be put down to the mission's end.
    ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, kNow, kNow);
    plan->GetMissionTask()->SetTaskClass(kTaskClassTempMission);
    ScenTask* task = Task(plan, kTaskHold, kPlanTaskUnspecified, kNow, kNow + 30, {}, kTaskCurrent);
    int check = 1;
    EXPECT_TRUE(Hq().IsTaskFinished(task, true, check));
    EXPECT_FALSE(Hq().IsTaskFinished(task, false, check));
    // In the very minute of the end only the task event may finish the task, as the two checks
    // above show. A minute later the time is past and the flag no longer matters.
    SetNow(kNow + 1);
    EXPECT_TRUE(Hq().IsTaskFinished(task, false, check));
    EXPECT_EQ(check, 1);
}

TEST_F(TaskStepTest, AQuietObjectiveEndsOnlyASingleWaypointMoveOutOfEnemyReach)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    ScenSideIntel* intel = side->GetIntel();
    ASSERT_NE(intel, nullptr);
    // The grid gets its size before strengths are written into its cells below.
    intel->SetSize(40, 40);
    const Point here = hq->GetLocation();
    const GridLoc cell(here);
    intel->AddValueAt(ScenSideIntel::kFriendlyStrength, cell, 5);
    EstabForce* const infantry = hq->GetEstabForce();
    ASSERT_FALSE(hq->CanBombard());
    struct Case {
        const char* name;
        std::vector<Point> waypoints;
        int enemyNearby;
        EstabForce* type;
        bool expected;
    };
    const Case cases[] = {
        {"one waypoint at the unit", {here}, 0, infantry, true},
        {"two waypoints", {Point(here.GetX() + 50, here.GetY()), here}, 0, infantry, false},
        {"enemy in the next cell", {here}, 1, infantry, false},
        // Artillery goes on to its firing position whatever it finds there.
        {"a battery", {here}, 0, estab.alliedSPArtillery, false},
    };
    for (const Case& c : cases) {
        hq->SetEstab(c.type);
        ASSERT_EQ(hq->CanBombard(), c.type != infantry) << c.name;
        ScenMissionPlan* plan = Mission(kTaskMove, ScenMissionPlan::kCurrent, nullptr, kNow - 10, kNow + 300);
        // Neither the mission, with 300 minutes to go, nor the task, with 60, is near its end, so
        // a true result comes from the quiet objective and not from the clock.
        plan->GetMissionTask()->SetTaskClass(kTaskClassTempMission);
        ScenTask* task = Task(plan, kTaskMove, kPlanTaskUnspecified, kNow - 10, kNow + 60, {}, kTaskCurrent);
        task->LoadWaypoints(c.waypoints);
        if (c.enemyNearby)
            intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(cell.GetColumn() + 1, cell.GetRow()), 3);
        int check = 1;
        EXPECT_EQ(Hq().IsTaskFinished(task, true, check), c.expected) << c.name;
        // No following task of the unit's own: the check flag is cleared.
        EXPECT_EQ(check, c.expected ? 0 : 1) << c.name;
    }
    hq->SetEstab(infantry);
}

TEST_F(TaskStepTest, AnAdvanceToTheAssemblyPointEndsThereOnlyWithNoEnemyAround)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    ScenSideIntel* intel = side->GetIntel();
    ASSERT_NE(intel, nullptr);
    intel->SetSize(40, 40);
    const Point here = hq->GetLocation();
    const GridLoc cell(here);
    struct Case {
        const char* name;
        int planTaskType;
        GridLoc enemy; // (-1, -1): none
        bool expected;
    };
    // The enemy seen stays in the picture for the cases that follow.
    const Case cases[] = {
        {"quiet", kPlanTaskAdvanceToFUP, GridLoc(-1, -1), true},
        {"another approach", kPlanTaskUnspecified, GridLoc(-1, -1), false},
        {"enemy two cells off", kPlanTaskAdvanceToFUP, GridLoc(cell.GetColumn() + 2, cell.GetRow()), true},
        {"enemy in a corner cell", kPlanTaskAdvanceToFUP, GridLoc(cell.GetColumn() + 1, cell.GetRow() + 1), false},
    };
    for (const Case& c : cases) {
        // The attack's objective lies far off, so the approach has not arrived.
        ScenMissionPlan* plan = Mission(kTaskAttack, ScenMissionPlan::kCurrent, nullptr, kNow - 10, kNow + 300);
        // With the objective more than 1000 away, reaching it cannot be what finishes the task;
        // what remains is the quiet around the unit at its waypoint.
        ASSERT_FALSE(plan->GetMissionTask()->GetLocation().IsWithin(here, 1000)) << c.name;
        ScenTask* task = Task(plan, kTaskMove, c.planTaskType, kNow - 10, kNow + 60, {}, kTaskCurrent);
        task->LoadWaypoints({here});
        if (c.enemy.GetColumn() >= 0)
            intel->AddValueAt(ScenSideIntel::kEnemyStrength, c.enemy, 3);
        int check = 1;
        EXPECT_EQ(Hq().IsTaskFinished(task, true, check), c.expected) << c.name;
        // The check flag stays as it was, even when the advance is finished, whereas the quiet
        // objective of a temporary mission clears it.
        EXPECT_EQ(check, 1) << c.name;
    }
}

TEST_F(TaskStepTest, AUnitOnAnExitMissionIsNeverFinishedByTheCompletionTest)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    // The side's exit, where the mission sends the unit.
    scentest::AddSideTask(*side, kTaskExit, hq, Point(100, 100), kStart, kStart, kEnd);
    struct Case {
        int missionType;
        bool expected;
    };
    // A temporary mission whose time is over, taken from its task event.
    const Case cases[] = {{kTaskHold, true}, {kTaskExit, false}};
    for (const Case& c : cases) {
        // Both cases use a Move task with the same times and differ in the type of the mission
        // alone.
        ScenMissionPlan* plan = Mission(c.missionType, ScenMissionPlan::kCurrent, nullptr, kNow - 30, kNow);
        plan->GetMissionTask()->SetTaskClass(kTaskClassTempMission);
        ScenTask* task = Task(plan, kTaskMove, kPlanTaskUnspecified, kNow - 30, kNow + 30, {}, kTaskCurrent);
        // A route status of 5, no valid route, is a second reason to finish beside the mission's
        // expired time. The exit mission has to withstand both.
        task->GetRoute().SetStatus(5);
        int check = 1;
        EXPECT_EQ(Hq().IsTaskFinished(task, true, check), c.expected) << c.missionType;
    }
}

TEST_F(TaskStepTest, AFireTaskWhoseRouteFailedIsNotEndedByTheRouteRule)
{
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 10, kNow + 300);
    // Unreachable (4) and no valid route (5) end any manoeuvre, a Hold as
    // well; another failure (2) ends none.
    struct Case {
        int type;
        int status;
        bool expected;
    };
    // Each false case has a partner: the Fire task and the first Defend share status 5 and differ
    // in type, and the two Defends differ in status. No time is up for any of them.
    const Case cases[] = {{kTaskFire, 5, false}, {kTaskDefend, 5, true}, {kTaskHold, 4, true}, {kTaskDefend, 2, false}};
    for (const Case& c : cases) {
        ScenTask* task = Task(plan, c.type, kPlanTaskUnspecified, kNow - 10, kNow + 60, {}, kTaskCurrent);
        task->GetRoute().SetStatus(c.status);
        int check = 1;
        EXPECT_EQ(Hq().IsTaskFinished(task, true, check), c.expected) << c.type << " " << c.status;
    }
}

// --- the unit's own formation

TEST_F(TaskStepTest, AChangeOfFormationCostsATenthOfTheCohesionButNotInAReorg)
{
    EstabForce* type = hq->GetEstabForce();
    std::vector<int> allowed;
    type->GetAllowedFormations(kTaskDefend, allowed);
    // The cases expect the Line that the task asks for, which the unit can take only if its
    // establishment allows it for a Defend.
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), int(kFormationLine)), allowed.end());
    struct Case {
        const char* name;
        int taskType;
        bool arrived;
        int unitFormation;
        int expectedFormation; // -1: any but the unit's
        double cohesionFactor;
    };
    const Case cases[] = {
        {"a Defend where it stands", kTaskDefend, true, kFormationAllRoundDefense, kFormationLine, 0.9},
        {"the same formation", kTaskDefend, true, kFormationLine, kFormationLine, 1.0},
        {"a Reorg where it stands", kTaskReorg, true, kFormationAllRoundDefense, -1, 1.0},
        // A holding unit keeps its formation until it gets there...
        {"a Defend not reached", kTaskDefend, false, kFormationAllRoundDefense, kFormationAllRoundDefense, 1.0},
        // ...unless it marches in column.
        {"a Defend not reached from column", kTaskDefend, false, kFormationRoadColumn, kFormationLine, 0.9},
    };
    for (const Case& c : cases) {
        ScenTask* task = CurrentTask(c.taskType);
        task->SetFormationType(kFormationLine);
        // Arrival is a matter of position: the unit is put on the task's point or 500 away from
        // it.
        hq->SetLocation(c.arrived ? task->GetLocation() : task->GetLocation() + Point(500, 0));
        hq->SetFormationType(c.unitFormation);
        // Set anew for each case, or the costs would pile up: one change takes 0.8 to 0.72, a
        // second would take it to 0.648.
        hq->SetCohesion(CPodFloat(0.8));
        Hq().ChooseUnitFormation();
        if (c.expectedFormation >= 0)
            EXPECT_EQ(hq->GetFormationType(), c.expectedFormation) << c.name;
        else
            EXPECT_NE(hq->GetFormationType(), c.unitFormation) << c.name;
        EXPECT_EQ(hq->GetCohesion(), CPodFloat(0.8) * CPodFloat(c.cohesionFactor)) << c.name;
    }
}

TEST_F(TaskStepTest, AUnitAtItsObjectiveLeavesTheRoadColumn)
{
    EstabForce* type = hq->GetEstabForce();
    std::vector<int> allowed;
    type->GetAllowedFormations(kTaskMove, allowed);
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), int(kFormationRoadColumn)), allowed.end());
    // The column must be open to the unit, and so must at least one other formation, or it would
    // have nothing to change to on arrival.
    ASSERT_GT(allowed.size(), 1u);
    // Its own task asks for the column; still on the way it takes it.
    for (bool arrived : {false, true}) {
        ScenTask* task = CurrentTask(kTaskMove);
        task->SetFormationType(kFormationRoadColumn);
        hq->SetLocation(arrived ? task->GetLocation() : task->GetLocation() + Point(5000, 0));
        // Starting from a Line means that the column found on the way was really chosen and not
        // left over from before.
        hq->SetFormationType(kFormationLine);
        Hq().ChooseUnitFormation();
        if (arrived)
            EXPECT_NE(hq->GetFormationType(), kFormationRoadColumn);
        else
            EXPECT_EQ(hq->GetFormationType(), kFormationRoadColumn);
    }
}

TEST_F(TaskStepTest, TheRoutOverAHoldMovesToWhereTheUnitStands)
{
    struct Case {
        const char* name;
        int taskType;
        int taskFormation;
        int routStatus;
        bool moved;
    };
    const Case cases[] = {
        {"a Hold", kTaskHold, kFormationLine, 4, true},
        {"an In-Situ Defend", kTaskDefend, kFormationInSitu, 4, true},
        {"a Defend", kTaskDefend, kFormationLine, 5, false},
    };
    for (const Case& c : cases) {
        ScenTask* task = CurrentTask(c.taskType);
        task->SetFormationType(c.taskFormation);
        const Point place = task->GetLocation();
        // The unit is put off the task's point so that the two possible outcomes, a task moved to
        // the unit and a task left in place, can be told apart.
        hq->SetLocation(place + Point(700, 300));
        hq->SetFormationType(kFormationAllRoundDefense);
        hq->SetRoutStatus(c.routStatus);
        hq->SetHaltTime(ZRDateTime(kNow - 3));
        Hq().EndRoutRecovery();
        EXPECT_EQ(hq->GetRoutStatus(), 0) << c.name;
        EXPECT_EQ(hq->GetHaltTime(), ZRDateTime(0)) << c.name;
        EXPECT_EQ(task->GetLocation(), c.moved ? hq->GetLocation() : place) << c.name;
        // Only the end of a rout chooses a formation again; a retreat's
        // recovery keeps the one it stood in.
        if (c.routStatus == 4) {
            // Status 4 is the recovery from a retreat and 5 that from a rout, so the formation is
            // checked for the former alone.
            EXPECT_EQ(hq->GetFormationType(), kFormationAllRoundDefense) << c.name;
        }
    }
}

// --- reactions

TEST_F(TaskStepTest, AFacingChangeTakesLongerForLargerAndSuppressedUnits)
{
    struct Case {
        int32_t personnel;
        double suppression;
        uint32_t minutes;
    };
    // 3 x 0.5625 = 1.6875 and 15 x 1.125 = 16.875, in whole minutes.
    const Case cases[] = {{40, 0.0, 1}, {160, 0.5, 16}};
    for (const Case& c : cases) {
        ScenTask* task = CurrentTask(kTaskDefend);
        // With automatic facing off, the task's fixed 2.0 is the direction to turn to, and the
        // event checked below must carry it.
        task->SetAutoFacing(false);
        task->SetFacing(CPodFloat(2.0));
        hq->SetFacing(CPodFloat(0.5));
        hq->SetPersonnel(c.personnel);
        hq->SetTraining(CPodFloat(1));
        hq->SetCohesion(CPodFloat(1));
        hq->SetSuppression(CPodFloat(c.suppression));
        Hq().ScheduleFacingChange(task);
        const ScenEvent* event = hq->FindChangeFacingEvent();
        ASSERT_NE(event, nullptr) << c.personnel;
        EXPECT_EQ(event->GetTime(), ZRDateTime(kNow + c.minutes)) << c.personnel;
        EXPECT_EQ(static_cast<const ScenChangeFacingEvent*>(event)->GetFacing(), CPodFloat(2.0));
        // The pending event must go before the next case, or the search there could find this one.
        // The cast is needed because the variable points to a const event.
        const_cast<ScenEvent*>(event)->Cancel();
    }
}

TEST_F(TaskStepTest, NoFacingChangeWhenTheUnitFacesItsTaskOrIsReforming)
{
    ScenTask* task = CurrentTask(kTaskDefend);
    task->SetAutoFacing(false);
    task->SetFacing(CPodFloat(1.5));
    hq->SetFacing(CPodFloat(1.5));
    Hq().ScheduleFacingChange(task);
    EXPECT_EQ(CountFacingEvents(), 0);

    // The unit now faces away from its task, so a turn would be due; the pending change of
    // formation is what holds it back.
    hq->SetFacing(CPodFloat(0.25));
    CPtr<ScenChangeFormationEvent> reform(new ScenChangeFormationEvent());
    db.Add(reform.Get());
    reform->SetUnit(hq);
    reform->SetTime(ZRDateTime(kNow + 5));
    // Confirms that the unit finds its pending change of formation, since otherwise the check that
    // follows would not be testing the reforming case.
    ASSERT_NE(hq->FindChangeFormationEvent(), nullptr);
    Hq().ScheduleFacingChange(task);
    EXPECT_EQ(CountFacingEvents(), 0);
    reform->Cancel();
}

TEST_F(TaskStepTest, ARoutRecoveryDropsTheRouteAndStandsAllRound)
{
    ScenTask* task = CurrentTask(kTaskMove);
    task->LoadWaypoints({Point(3000, 3000)});
    FPRouteOutput route;
    route.GetPoints().push_back(hq->GetLocation());
    route.GetPoints().push_back(Point(3000, 3000));
    task->SetRoute(route);
    // The task has to own a route first, or finding none after the recovery would prove nothing.
    ASSERT_TRUE(task->HasRoute());
    hq->SetRoutStatus(3);
    // The second argument is the status to enter: the rout, 3, becomes its recovery, 5.
    Hq().StartRoutRecovery(task, 5);
    EXPECT_EQ(hq->GetRoutStatus(), 5);
    EXPECT_EQ(hq->GetFormationType(), kFormationAllRoundDefense);
    EXPECT_FALSE(task->HasRoute());
}

TEST_F(TaskStepTest, TheContactsInReachAreTheVisibleThreatsNearThePointOrTheUnit)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    hq->SetLocation(Point(10000, 10000));
    CPtr<ScenIntelEnemyForce> nearContact(new ScenIntelEnemyForce());
    CPtr<ScenIntelEnemyForce> farContact(new ScenIntelEnemyForce());
    db.Add(nearContact.Get());
    db.Add(farContact.Get());
    ScenIntelEnemyForce* near = nearContact.Get();
    ScenIntelEnemyForce* far = farContact.Get();
    near->SetKnownLocation(Point(10000, 11000));
    far->SetKnownLocation(Point(14000, 10000));
    // The near contact is listed twice among the threats, yet each expected result names it at
    // most once.
    for (ScenIntelEnemyForce* contact : {near, far, near})
        hq->GetVisibleThreats()->AddThreat(ScenUnitThreat(hq, contact));
    struct Case {
        const char* name;
        Point point;
        int32_t reach;
        std::vector<ScenIntelEnemyForce*> expected;
    };
    // A null point means that the reach is measured from the unit, where the contacts are 1000 and
    // 4000 away: 900 takes in neither, 1500 the near one and 4500 both. From (14000, 10300) the
    // far contact is 300 away and falls within 400.
    const Case cases[] = {
        {"around the unit", Point::Null(), 1500, {near}},
        {"around a far point", Point(14000, 10300), 400, {far}},
        {"wide", Point::Null(), 4500, {near, far}},
        {"nothing within", Point::Null(), 900, {}},
    };
    for (const Case& c : cases) {
        // The list starts with a contact already in it to show that the call replaces the contents
        // and does not append; the last case must come back empty.
        std::vector<ScenIntelEnemyForce*> contacts{far};
        side->CollectContactsInReach(hq, nullptr, contacts, c.reach, c.point);
        EXPECT_EQ(contacts, c.expected) << c.name;
    }
}

} // namespace
