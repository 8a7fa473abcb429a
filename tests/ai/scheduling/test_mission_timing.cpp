// Keeping a running mission's times right: its daylight level, a refreshed
// order's times carried into its tasks, ending its tasks now, the work left,
// and bringing an attack's later phases forward.
#include "SchedulingFixture.h"

#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "support/ScenarioBuilderSides.h"

using namespace schedtest;

namespace {

ZRDateTime At(uint32_t minute) { return ZRDateTime(minute); }

// The seed whose next draw is the fraction (to the generator's 1/32767 steps).
int SeedForDraw(double fraction)
{
    const uint32_t a = 62089911u;
    uint32_t inverse = a;
    // The multiplier is odd, so it has an inverse modulo 2^32. Started from the number itself, the
    // inverse is right in its lowest 3 bits, and each round doubles that: 6, 12, 24, 48. Four
    // rounds would cover 32 bits, and the fifth changes nothing.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    // The wanted draw is placed in bits 16 to 30. For 0.7 this is 0.7 x 32767 + 0.5 = 22937.4, cut
    // to 22937, and 22937 / 32767 is again 0.7 to four places.
    const uint32_t next = uint32_t(fraction * 32767 + 0.5) << 16;
    // Multiplying by the inverse gives the state that the generator's multiplication turns into
    // next. Dropping the top bit keeps the seed from being negative and does not touch the lower
    // 31 bits of the product, where the draw is.
    return int((next * inverse) & 0x7FFFFFFFu);
}

class MissionTimingTest : public SchedulingTest {
protected:
    // An order of the headquarters' superior: the plan's boss task, of the
    // class given (a Side Task or a Derived Mission Task).
    ScenTask* BossOrder(int type, uint32_t start, uint32_t end, int taskClass = kTaskClassDerivedMission)
    {
        ScenTask* boss = ScenTask::Create(db);
        boss->SetType(type);
        boss->SetTaskClass(taskClass);
        boss->SetForceGroup(scentest::AddForceGroup(db, hq));
        boss->SetStartTime(At(start));
        boss->SetEndTime(At(end));
        // H hour and start-at time are both put on the start, so the order has no H hour of its
        // own until a test sets a later one.
        boss->SetHHourTime(At(start));
        boss->SetStartAtTime(At(start));
        boss->SetLocation(Point(2000, 2000));
        return boss;
    }

    ScenMissionPlan* PlanFor(ScenTask* boss, int taskType, uint32_t start, uint32_t end,
                             ScenRealForce* subject = nullptr)
    {
        scentest::MissionSetup setup;
        setup.taskType = taskType;
        setup.boss = boss;
        // With the default of null the setup names no subject, and the plan is for the
        // headquarters, whose operations plan it is added to. A test passes a unit to have a plan
        // for somebody else.
        setup.subject = subject;
        setup.startMinute = start;
        setup.endMinute = end;
        return scentest::AddMissionPlan(HqPlan(), setup);
    }
};

// ------------------------------------------------------------ daylight level

TEST_F(MissionTimingTest, AMissionWithoutAnOrderTheUnitDidNotSetItselfKeepsItsObjectivesLevel)
{
    ScenMissionPlan* plan = Mission(kTaskMove);
    // The objective is assigned by another unit and there is no boss task, which is the case where
    // the objective's own level is the answer and the plan's tasks are left alone.
    plan->GetObjectiveTask()->SetAssigner(coyA);
    plan->GetObjectiveTask()->SetRestLevel(1);
    ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    // Starts as true to show that the call writes false when it changes nothing, and does not just
    // leave the caller's value.
    bool changed = true;
    EXPECT_EQ(plan->AssessDaylightLevel(changed, ZRDateTime(0)), 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(task->GetRestLevel(), 2);
}

TEST_F(MissionTimingTest, AnOrderThatIsNoSideTaskPassesItsLevelToEveryActiveTask)
{
    ScenTask* boss = BossOrder(kTaskMove, kNow, kNow + 600);
    boss->SetRestLevel(1);
    ScenMissionPlan* plan = PlanFor(boss, kTaskMove, kNow, kNow + 600);
    ScenTask* active = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    // This task is over, so the new level must pass it by: it still has level 2 at the end while
    // the active ones have 1.
    ScenTask* done = Task(plan, kTaskMove, kPlanTaskMove, kNow - 60, kNow - 10, {hq}, kTaskCompleted);
    bool changed = false;
    EXPECT_EQ(plan->AssessDaylightLevel(changed, ZRDateTime(0)), 1);
    EXPECT_TRUE(changed);
    for (const ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask(), active}) {
        EXPECT_EQ(task->GetRestLevel(), 1);
        EXPECT_GE(task->GetChangeKind(), 3);
        EXPECT_EQ(task->GetVersionTime(), At(kNow));
    }
    EXPECT_EQ(done->GetRestLevel(), 2);
    EXPECT_EQ(plan->GetAssessmentTime(), At(kNow));
    // Asked again, nothing changes.
    changed = false;
    // The levels already agree, so the second call gives the same answer without reporting a
    // change. A caller can ask repeatedly without setting off new work each time.
    EXPECT_EQ(plan->AssessDaylightLevel(changed, ZRDateTime(0)), 1);
    EXPECT_FALSE(changed);
}

TEST_F(MissionTimingTest, ARestrictedSupplyDayHoldsTheDepotAndTheTasksAfterItToLevelOne)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    auto* priority = new ScenDailySupplyPriority();
    db.Add(priority);
    priority->SetDay(scenario->GetAirDay());
    priority->SetRestricted(true);
    side->AddDailySupplyPriority(priority);
    ScenMissionPlan* plan = PlanFor(BossOrder(kTaskMove, kNow, kNow + 600), kTaskMove, kNow, kNow + 600);
    // This task has the same times as the depot and differs by being added earlier. It keeps level
    // 2, while the depot and the task added after it are held to 1.
    ScenTask* before = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow + 10, kNow + 60, {hq}, kTaskCurrent);
    ScenTask* after = Task(plan, kTaskMove, kPlanTaskMove, kNow + 60, kNow + 90, {hq});
    bool changed = false;
    EXPECT_EQ(plan->AssessDaylightLevel(changed, ZRDateTime(0)), 1);
    EXPECT_EQ(before->GetRestLevel(), 2);
    EXPECT_EQ(depot->GetRestLevel(), 1);
    EXPECT_EQ(after->GetRestLevel(), 1);
}

TEST_F(MissionTimingTest, TheChainOfNextPlansLowersTheLevelAndStopsAtEndedOrLoopingPlans)
{
    ScenTask* first = BossOrder(kTaskMove, kNow, kNow + 300);
    ScenTask* second = BossOrder(kTaskMove, kNow + 300, kNow + 600);
    second->SetRestLevel(0);
    ScenMissionPlan* a = PlanFor(first, kTaskMove, kNow, kNow + 300);
    ScenMissionPlan* b = PlanFor(second, kTaskMove, kNow + 300, kNow + 600, nullptr);
    b->SetStatus(ScenMissionPlan::kFuture);
    // The plan's own order asks for level 2 and the next plan's order for 0. The lower one wins
    // for the first plan and its tasks, so the answer is 0.
    scentest::ChainPlans(*a, *b);
    ScenTask* task = Task(a, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    bool changed = false;
    EXPECT_EQ(a->AssessDaylightLevel(changed, ZRDateTime(0)), 0);
    EXPECT_EQ(task->GetRestLevel(), 0);
    // Nothing of the later plan is written.
    EXPECT_EQ(b->GetObjectiveTask()->GetRestLevel(), 2);

    // A plan asked as part of a chain once it has ended answers 2.
    b->SetStatus(ScenMissionPlan::kCompleted);
    changed = true;
    // The time passed here is not zero, which is how a plan is asked as a link of a chain. An
    // ended plan then answers 2, the level that lowers nothing, and clears the flag that was set
    // to true above.
    EXPECT_EQ(b->AssessDaylightLevel(changed, At(kNow + 300)), 2);
    EXPECT_FALSE(changed);
    second->SetRestLevel(2);

    // A damaged file's loop of next plans ends.
    first->SetRestLevel(2);
    b->SetStatus(ScenMissionPlan::kFuture);
    // Now a leads to b and b back to a. Both orders are at level 2 again by this point, so the
    // expected 2 shows that the walk ended and that no older low level is left over.
    b->SetNextPlan(a);
    changed = false;
    EXPECT_EQ(a->AssessDaylightLevel(changed, ZRDateTime(0)), 2);
    // The loop is opened again before the fixture is taken down, so nothing that follows next
    // plans there can run in a circle.
    b->SetNextPlan(nullptr);
}

// A side's scored order that the unit has nearly achieved, far from the enemy
// or close to it.
class DaylightSideTaskTest : public MissionTimingTest {
protected:
    void SetUp() override
    {
        MissionTimingTest::SetUp();
        side = scentest::AddSide(db, estab.allies);
        enemySide = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*side, *enemySide);
        unit = scentest::AddTopUnit(*side, estab.alliedInfantry, Point(6000, 6000));
        // The unit stands outside the headquarters' tree and needs an operations plan of its own,
        // because the mission plan is added to that one at the end of this method.
        scentest::AddOpPlan(db, unit);
        stake = scentest::AddSideTask(*side, kTaskDefend, unit, Point(6000, 6000), kNow - 10, kNow, kNow + 600);
        scentest::ObjectiveSetup points;
        // Points still to be won make the objective worth something. One test sets them to 0 later
        // to get the other answer.
        points.completionPoints = 10;
        condition = scentest::AddObjective(*side, *stake, points);
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.boss = stake;
        setup.location = Point(6000, 6000);
        setup.startMinute = kNow - 10;
        setup.endMinute = kNow + 600;
        plan = scentest::AddMissionPlan(*unit->GetOpPlan(), setup);
    }

    int Assess()
    {
        bool changed = false;
        return plan->AssessDaylightLevel(changed, ZRDateTime(0));
    }

    ScenSide* side = nullptr;
    ScenSide* enemySide = nullptr;
    ScenRealForce* unit = nullptr;
    ScenTask* stake = nullptr;
    ScenVictoryCondition* condition = nullptr;
    ScenMissionPlan* plan = nullptr;
};

TEST_F(DaylightSideTaskTest, ATiredUnitAwayFromTheEnemyRestsOnAWonObjectiveByItsDraw)
{
    ASSERT_TRUE(stake->IsNearlyAchieved());
    unit->SetFatigue(CPodFloat(0.8));
    // The fatigue was changed after the plan's force group was made, so the group's values are
    // worked out again before the level is assessed.
    plan->GetTotalForceGroup()->GetValues(true);
    // The draw is compared with the fatigue of 0.8. A draw of 0.7 lies below it and the unit rests
    // at level 3; 0.85 lies above it and the level stays 2.
    const struct {
        double draw;
        int level;
    } cases[] = {{0.7, 3}, {0.85, 2}};
    for (const auto& c : cases) {
        // The seed fixes just the next draw, so it has to be set directly before each assessment.
        ZRRandom::SetSeed(SeedForDraw(c.draw));
        EXPECT_EQ(Assess(), c.level) << c.draw;
    }
}

TEST_F(DaylightSideTaskTest, AnEnemyCloseToAWonObjectiveKeepsTheUnitAtLevelOne)
{
    ScenRealForce* enemy = scentest::AddTopUnit(*enemySide, estab.axisInfantry, Point(6400, 6000));
    scentest::PlaceContact(*enemy, 0, Point(6400, 6000), 100, At(kNow));
    unit->SetFatigue(CPodFloat(0.8));
    // A draw of 0.1 is far below the fatigue of 0.8 and would let the unit rest at level 3 without
    // an enemy. Level 1 therefore comes from the contact 400 to the east and not from the draw.
    ZRRandom::SetSeed(SeedForDraw(0.1));
    EXPECT_EQ(Assess(), 1);
}

TEST_F(DaylightSideTaskTest, AnObjectiveWithoutPointsLeftOrPastItsDeadlineGetsItsLevel)
{
    // Away from the objective, so the order is not nearly achieved.
    unit->SetLocation(Point(20000, 20000));
    ASSERT_FALSE(stake->IsNearlyAchieved());
    // A deadline already reached leaves no time: level 0.
    stake->SetEndTime(At(kNow));
    EXPECT_EQ(Assess(), 0);
    EXPECT_EQ(plan->GetMissionTask()->GetRestLevel(), 0);
    // No points left to win: the normal level.
    condition->SetCompletionPoints(0);
    EXPECT_EQ(Assess(), 2);
}

// ---------------------------------------------------------- refreshed orders

class BossChangeTest : public MissionTimingTest {
protected:
    void SetUp() override
    {
        MissionTimingTest::SetUp();
        boss = BossOrder(kTaskMove, kNow - 20, kNow + 300);
        plan = PlanFor(boss, kTaskMove, kNow - 20, kNow + 300);
        // The mission is made a running one with its start twenty minutes ago. Some tests below
        // depend on the start being past, as just the end can then still move.
        plan->GetMissionTask()->SetStatus(kTaskCurrent);
        plan->GetMissionTask()->SetHHourTime(At(kNow - 20));
        plan->GetMissionTask()->SetStartAtTime(At(kNow - 20));
        plan->GetObjectiveTask()->SetHHourTime(At(kNow - 20));
        plan->GetObjectiveTask()->SetStartAtTime(At(kNow - 20));
    }

    ScenTask* boss = nullptr;
    ScenMissionPlan* plan = nullptr;
};

TEST_F(BossChangeTest, AnOrderThatRanOutOrDidNotChangeLeavesThePlan)
{
    ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    const ZRDateTime stamp = task->GetVersionTime();
    EXPECT_EQ(plan->ClassifyBossTaskChange(), 0);
    boss->SetEndTime(At(kNow));
    EXPECT_EQ(plan->ClassifyBossTaskChange(), 5);
    plan->SetStatus(ScenMissionPlan::kFuture);
    // The order has still run out, but a future plan answers 0 where the current one answered 5.
    // In both cases nothing was written: the objective keeps its old end at +300.
    EXPECT_EQ(plan->ClassifyBossTaskChange(), 0);
    EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), At(kNow + 300));
    EXPECT_EQ(task->GetStartTime(), At(kNow + 10));
    EXPECT_EQ(task->GetVersionTime(), stamp);
}

TEST_F(BossChangeTest, ALaterEndCarriesIntoTheMissionAndItsTasks)
{
    ScenTask* first = Task(plan, kTaskMove, kPlanTaskMove, kNow - 20, kNow + 100, {hq}, kTaskCurrent);
    ScenTask* later = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 100, kNow + 300, {hq});
    later->AddPrecedingTask(first);
    // The end moves from +300 to +360, a shift of 60 minutes. The first task's end goes from +100
    // to +160, while its start is past and stays.
    boss->SetEndTime(At(kNow + 360));
    EXPECT_EQ(plan->ClassifyBossTaskChange(), 1);
    EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), At(kNow + 360));
    EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), At(kNow + 360));
    EXPECT_EQ(first->GetEndTime(), At(kNow + 160));
    // The shift alone would give +160, but this task follows the first one and starts a minute
    // after its end, so it is +161. Its end moves by the plain 60 minutes to +360.
    EXPECT_EQ(later->GetStartTime(), At(kNow + 161));
    EXPECT_EQ(later->GetEndTime(), At(kNow + 360));
    EXPECT_GE(later->GetChangeKind(), 1);
    EXPECT_EQ(plan->GetStartTime(), At(kNow));
}

TEST_F(BossChangeTest, AnEarlierEndWhenTheMissionHasAlreadyEndedIsLeftToARePlan)
{
    ScenTask* mission = plan->GetMissionTask();
    // The mission's end lies in the past, so there is nothing to shift it with. The objective
    // still takes the order's new end, and code 4 leaves the mission and its tasks as they are for
    // the caller to plan again.
    mission->SetEndTime(At(kNow - 5));
    ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    boss->SetEndTime(At(kNow + 240));
    EXPECT_EQ(plan->ClassifyBossTaskChange(), 4);
    EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), At(kNow + 240));
    EXPECT_EQ(mission->GetEndTime(), At(kNow - 5));
    EXPECT_EQ(task->GetStartTime(), At(kNow + 10));
    EXPECT_EQ(task->GetEndTime(), At(kNow + 60));
}

TEST_F(BossChangeTest, ATaskThatNoLongerFitsIsFinishedAndNamesWhoseItWas)
{
    const struct {
        bool subjects;
        int code;
    } cases[] = {{true, 3}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The same plan serves both cases, and the first one leaves all three ends at +150. They
        // are put back to +300 so that the second case sees the same shift of 150 minutes.
        boss->SetEndTime(At(kNow + 300));
        plan->GetObjectiveTask()->SetEndTime(At(kNow + 300));
        plan->GetMissionTask()->SetEndTime(At(kNow + 300));
        ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow + 200, kNow + 280, {c.subjects ? hq : coyA});
        // It waits for a task outside the plan that ends at +190, after the
        // mission's new end at +150.
        ScenTask* link = ScenTask::Create(db);
        link->SetStartTime(At(kNow - 10));
        link->SetEndTime(At(kNow + 190));
        link->SetStatus(kTaskCurrent);
        task->AddPrecedingTask(link);
        // The shift would put the task at +50 to +130, but it cannot start before the link ends at
        // +190, and the mission is over at +150. No time is left for it, so it is finished. Code 3
        // means it was the subject's own task, code 2 another unit's.
        boss->SetEndTime(At(kNow + 150));
        EXPECT_EQ(plan->ClassifyBossTaskChange(), c.code);
        EXPECT_NE(task->GetStatus(), kTaskFuture);
        EXPECT_EQ(plan->GetMissionTask()->GetEndTime(), At(kNow + 150));
    }
}

TEST_F(BossChangeTest, AnIndependentAttackKeepsItsHHourOffsetUnlessItComesTooCloseToTheEnd)
{
    const struct {
        uint32_t hOffset;
        uint32_t expected; // minutes after the shifted start
    } cases[] = {{30, 30}, {90, 0}};
    for (const auto& c : cases) {
        ScenTask* attack = Task(plan, kTaskAttack, kPlanTaskIndependentAttack, kNow + 100, kNow + 200, {coyA});
        attack->SetHHourTime(At(kNow + 100 + c.hOffset));
        // The end is taken from the boss each time, so it drops to +290 and then to +280. The
        // objective followed the first change, so each case sees a shift of exactly 10 minutes.
        boss->SetEndTime(boss->GetEndTime() - ZRDuration(10));
        plan->ClassifyBossTaskChange();
        // The end moved 10 earlier: start +90, end +190.
        EXPECT_EQ(attack->GetStartTime(), At(kNow + 90));
        EXPECT_EQ(attack->GetHHourTime(), At(kNow + 90 + c.expected)) << c.hOffset;
        // The task was moved by this case. The next one makes a new task with fresh times, and the
        // old one must not be shifted along with it.
        plan->RemovePlanTask(attack);
    }
}

// ------------------------------------------------------------ block shifts

TEST_F(MissionTimingTest, ShiftsOfTheWholePlanByNothingOrHalfAnHourEarlier)
{
    const struct {
        int32_t shift;
        bool endMayReachNow;
        bool otherRate;
        int code;
        uint32_t end; // minutes from now
        int status;
    } cases[] = {
        {0, true, false, 0, 20, kTaskCurrent},
        {0, true, true, 1, 20, kTaskCurrent},
        {-30, true, false, 3, 0, kTaskCompleted},
        {-30, false, false, 1, 1, kTaskCurrent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        ScenMissionPlan* plan = Mission(kTaskMove);
        ScenTask* task = Task(plan, kTaskMove, kPlanTaskMove, kNow - 10, kNow + 20, {hq}, kTaskCurrent);
        task->SetHHourTime(At(kNow - 10));
        task->SetStartAtTime(At(kNow - 10));
        task->SetMoveRate(plan->GetMissionTask()->GetMoveRate() + (c.otherRate ? 1 : 0));
        EXPECT_EQ(plan->ShiftPlanTasks(c.shift, c.endMayReachNow, false, false), c.code);
        EXPECT_EQ(task->GetStartTime(), At(kNow - 10));
        EXPECT_EQ(task->GetEndTime(), At(kNow + c.end));
        EXPECT_EQ(task->GetStatus(), c.status);
        EXPECT_EQ(task->GetMoveRate(), plan->GetMissionTask()->GetMoveRate());
    }
}

// ------------------------------------------------------- tasks ended at once

TEST_F(MissionTimingTest, FinishingTheActiveTasksNowLeavesPastTasksAndTheDiscardList)
{
    ScenMissionPlan* plan = Mission(kTaskMove);
    ScenTask* ahead = Task(plan, kTaskMove, kPlanTaskMove, kNow + 10, kNow + 60, {hq});
    // The status says current, but the end is at the present minute, so by its times the task is
    // past. It is left alone, which shows that the choice goes by time and not by status alone.
    ScenTask* past = Task(plan, kTaskMove, kPlanTaskMove, kNow - 60, kNow, {hq}, kTaskCurrent);
    past->SetHHourTime(At(kNow - 60));
    past->SetStartAtTime(At(kNow - 60));
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow + 10, kNow + 60, {coyB});
    plan->AddObsoleteTask(depot);
    plan->FinishActiveTasksNow();
    EXPECT_EQ(ahead->GetStatus(), kTaskCompleted);
    EXPECT_EQ(ahead->GetStartTime(), At(kNow));
    EXPECT_EQ(ahead->GetEndTime(), At(kNow));
    EXPECT_EQ(ahead->GetChangeKind(), 8);
    EXPECT_EQ(past->GetStatus(), kTaskCurrent);
    EXPECT_EQ(depot->GetStatus(), kTaskFuture);

    // Tasks on the obsolete list are not finished by the call above and get their end through this
    // one instead. The depot's end moves from +60 to +30 and its status is not part of this check.
    plan->SetObsoleteTasksEnd(At(kNow + 30));
    EXPECT_EQ(depot->GetEndTime(), At(kNow + 30));
    EXPECT_GE(depot->GetChangeKind(), 1);
}

TEST_F(MissionTimingTest, TheRemainingWorkFollowsTheSubjectsTasksAndStopsOnALoop)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    EXPECT_EQ(plan->GetRemainingWorkDuration(false).GetMinutes(), 0u);
    ScenTask* first = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow - 30, kNow + 60, {hq}, kTaskCurrent);
    ScenTask* second = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 60, kNow + 100, {hq});
    first->AddFollowingTask(second);
    // The first from now to a minute past its end, the second whole.
    EXPECT_EQ(plan->GetRemainingWorkDuration(false).GetMinutes(), 61u + second->GetDuration().GetMinutes());
    // The two tasks now follow each other. The sum stays the same, so each task is counted once
    // and the walk ends.
    second->AddFollowingTask(first);
    EXPECT_EQ(plan->GetRemainingWorkDuration(false).GetMinutes(), 61u + second->GetDuration().GetMinutes());
}

// ------------------------------------------------------ bringing forward

class BringForwardTest : public MissionTimingTest {
protected:
    ScenMissionPlan* Attack(int type = kTaskAttack)
    {
        ScenTask* boss = BossOrder(type, kNow - 60, kNow + 600);
        ScenMissionPlan* plan = PlanFor(boss, type, kNow - 60, kNow + 600);
        plan->GetMissionTask()->SetStatus(kTaskCurrent);
        // The mission is also made the headquarters' current task, as it would be while the attack
        // is running. The tests below ask about such a running mission.
        hq->SetCurrentTask(plan->GetMissionTask());
        return plan;
    }
};

TEST_F(BringForwardTest, TheForwardTestFindsTheTimeToTheFupReorgAndItsRefusals)
{
    ScenMissionPlan* plan = Attack();
    Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow - 5, {coyA}, kTaskCompleted);
    Task(plan, kTaskDefend, kPlanTaskFUPReorg, kNow + 31, kNow + 60, {coyA});
    // The 7 is there to be overwritten. The reorganisation at the FUP starts at +31, and the gain
    // is one minute less, 30. When the answer is no, the gain is set to 0 and does not keep its
    // last value.
    ZRDuration gain(7);
    EXPECT_TRUE(plan->CanBringForward(gain, nullptr));
    EXPECT_EQ(gain.GetMinutes(), 30u);

    // The scenario ending within the minute.
    scenario->SetEndTime(At(kNow));
    EXPECT_FALSE(plan->CanBringForward(gain, nullptr));
    EXPECT_EQ(gain.GetMinutes(), 0u);
    scenario->SetEndTime(At(kEnd));

    // A unit not on an attack or probe.
    ScenMissionPlan* defend = PlanFor(BossOrder(kTaskDefend, kNow - 60, kNow + 600), kTaskDefend, kNow - 60,
                                      kNow + 600, coyB);
    // This plan has the same completed advance as the attack above. What differs is the mission's
    // type, so the refusal comes from that.
    Task(defend, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow - 5, {coyB}, kTaskCompleted);
    EXPECT_FALSE(defend->CanBringForward(gain, nullptr));
}

TEST_F(BringForwardTest, AskingSubordinatePlansEndsOnALoopFromADamagedFile)
{
    ScenMissionPlan* top = Attack();
    ScenTask* mission = top->GetMissionTask();
    mission->SetHHourTime(At(kNow + 30));
    ScenTask* attack = Task(top, kTaskAttack, kPlanTaskAttack, kNow - 30, kNow + 300, {coyA}, kTaskCurrent);
    ASSERT_TRUE(mission->IsAttackWithoutAssault());
    ScenMissionPlan* below = scentest::AddSubordinatePlan(*attack);
    below->GetMissionTask()->SetType(kTaskAttack);
    below->GetMissionTask()->SetStatus(kTaskCurrent);
    below->GetMissionTask()->SetHHourTime(At(kNow + 30));
    coyA->SetCurrentTask(below->GetMissionTask());
    // The company's attack names the headquarters' own plan as the one below.
    ScenTask* back = Task(below, kTaskAttack, kPlanTaskAttack, kNow - 30, kNow + 300, {hq}, kTaskCurrent);
    // This closes the circle: the headquarters' plan holds A Coy's attack, A Coy's plan holds an
    // attack of the headquarters, and that attack is the boss of the first plan. The question must
    // end with no gain instead of going round.
    top->SetBossTask(back);
    ZRDuration gain(0);
    EXPECT_FALSE(top->CanBringForward(gain, nullptr));
    EXPECT_EQ(gain.GetMinutes(), 0u);
    // The link is taken back so that the plans no longer form a circle when the fixture is taken
    // down.
    top->SetBossTask(nullptr);
}

TEST_F(BringForwardTest, TheMissionEndsNoSoonerThanTheNextMinuteAndAPassedHHourStays)
{
    ScenMissionPlan* plan = Attack();
    ScenTask* mission = plan->GetMissionTask();
    mission->SetEndTime(At(kNow + 60));
    mission->SetHHourTime(At(kNow - 10));
    // The end at +60 less 90 would be -30, so it is held at +1, the next minute. The H hour at -10
    // has passed and is not moved.
    EXPECT_EQ(BringMissionForward(*plan, ZRDuration(90)), 0);
    EXPECT_EQ(mission->GetEndTime(), At(kNow + 1));
    EXPECT_EQ(mission->GetHHourTime(), At(kNow - 10));
    EXPECT_GE(mission->GetChangeKind(), 1);
    EXPECT_EQ(mission->GetVersionTime(), At(kNow));

    // An H hour that is not set (at or before the start) becomes the start.
    mission->SetStartTime(At(kNow + 20));
    mission->SetEndTime(At(kNow + 200));
    // The H hour lies 10 minutes before the start. It is not shifted by 30 to -20 but put on the
    // start at +20.
    mission->SetHHourTime(At(kNow + 10));
    BringMissionForward(*plan, ZRDuration(30));
    EXPECT_EQ(mission->GetHHourTime(), At(kNow + 20));
}

TEST_F(BringForwardTest, AWaitingReserveKeepsItsTimesWhileThePlanMovesAndEndsWithTheAssault)
{
    ScenMissionPlan* plan = Attack(kTaskProbe);
    ScenTask* advance = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow + 100, {coyA}, kTaskCurrent);
    ScenTask* assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow + 100, kNow + 300, {coyA});
    ScenTask* toReserve = Task(plan, kTaskMove, kPlanTaskAdvanceToReserve, kNow + 10, kNow + 200, {coyB});
    ScenTask* reserve = Task(plan, kTaskDefend, kPlanTaskReserve, kNow + 200, kNow + 500, {coyB});
    // The reserve has not started moving and waits for this task. That makes it a waiting reserve,
    // and the two tasks keep their starts while the rest of the plan comes forward.
    reserve->AddPrecedingTask(toReserve);
    const int level = BringMissionForward(*plan, ZRDuration(60));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(advance->GetEndTime(), At(kNow + 40));
    EXPECT_EQ(assault->GetStartTime(), At(kNow + 40));
    EXPECT_EQ(toReserve->GetStartTime(), At(kNow + 10));
    EXPECT_EQ(toReserve->GetEndTime(), At(kNow + 200));
    EXPECT_EQ(reserve->GetStartTime(), At(kNow + 200));
    // The assault's end goes from +300 to +240, and the reserve takes that end. Shifting the
    // reserve's own end by 60 would have given +440, long after the assault is over.
    EXPECT_EQ(reserve->GetEndTime(), assault->GetEndTime());
    EXPECT_EQ(reserve->GetEndTime(), At(kNow + 240));
}

TEST_F(BringForwardTest, AWaitingReserveWithNothingToEndWithKeepsItsEnd)
{
    ScenMissionPlan* plan = Attack(kTaskProbe);
    ScenTask* toReserve = Task(plan, kTaskMove, kPlanTaskAdvanceToReserve, kNow + 10, kNow + 200, {coyB});
    ScenTask* reserve = Task(plan, kTaskDefend, kPlanTaskReserve, kNow + 200, kNow + 500, {coyB});
    reserve->AddPrecedingTask(toReserve);
    // There is no assault in this plan, so the reserve has no task to end with. Its end stays at
    // +500, and it is not shifted to +440 either.
    BringMissionForward(*plan, ZRDuration(60));
    EXPECT_EQ(reserve->GetStartTime(), At(kNow + 200));
    EXPECT_EQ(reserve->GetEndTime(), At(kNow + 500));
    EXPECT_EQ(toReserve->GetEndTime(), At(kNow + 200));
}

} // namespace

// ----------------------------------------------------- changed orders applied

namespace {

class BossTaskChangeTest : public MissionTimingTest {
protected:
    void SetUp() override
    {
        MissionTimingTest::SetUp();
        boss = BossOrder(kTaskAttack, kNow - 20, kNow + 400);
        plan = PlanFor(boss, kTaskAttack, kNow - 20, kNow + 400);
        plan->GetMissionTask()->SetStatus(kTaskCurrent);
    }

    // Puts the level on the order as well as passing it, since both say how much has changed. The
    // two flags start as true, so a test that expects false shows that the call has written them.
    int Apply(int level)
    {
        boss->SetChangeKind(level);
        forcesChanged = replace = true;
        return hq->GetPlanScheduling()->ApplyBossTaskChange(plan, level, forcesChanged, replace);
    }

    ScenTask* boss = nullptr;
    ScenMissionPlan* plan = nullptr;
    bool forcesChanged = false;
    bool replace = false;
};

TEST_F(BossTaskChangeTest, LevelTwoTakesTheOrderIntoTheObjectiveAndStampsTheMissionOnly)
{
    ScenTask* task = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow + 10, kNow + 300, {coyA});
    const ZRDateTime stamp = task->GetVersionTime();
    boss->SetEndTime(At(kNow + 350));
    boss->SetPriority(CPodFloat(3));
    EXPECT_EQ(Apply(2), 1);
    EXPECT_FALSE(replace);
    EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime(), At(kNow + 350));
    // The objective takes over the order's contents but not its class: the order is a Derived
    // Mission Task and the objective stays blank.
    EXPECT_EQ(plan->GetObjectiveTask()->GetTaskClass(), kTaskClassBlank);
    ScenTask* mission = plan->GetMissionTask();
    EXPECT_EQ(mission->GetEndTime(), At(kNow + 350));
    EXPECT_EQ(mission->GetChangeKind(), 2);
    EXPECT_EQ(mission->GetVersionTime(), At(kNow));
    // At level two the end goes into the mission but the priority does not, although the order
    // carries both. The subordinate task keeps its end and its time stamp, so its unit is not told
    // of a change.
    EXPECT_NE(mission->GetPriority(), CPodFloat(3));
    EXPECT_EQ(task->GetEndTime(), At(kNow + 300));
    EXPECT_EQ(task->GetVersionTime(), stamp);
}

TEST_F(BossTaskChangeTest, LevelThreeEndsAFutureTaskThatNowStartsAfterTheOrder)
{
    ScenTask* early = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow + 10, kNow + 300, {coyA});
    ScenTask* late = Task(plan, kTaskDefend, kPlanTaskFinalReorg, kNow + 300, kNow + 400, {coyA});
    // The order now ends at +200. The late task would start at +300, after the order is over, so
    // it is ended. The early one starts in time and just has its end cut from +300 to +200.
    boss->SetEndTime(At(kNow + 200));
    boss->SetPriority(CPodFloat(3));
    EXPECT_EQ(Apply(3), 1);
    EXPECT_FALSE(replace);
    EXPECT_NE(late->GetStatus(), kTaskFuture);
    EXPECT_EQ(early->GetStatus(), kTaskFuture);
    EXPECT_EQ(early->GetEndTime(), At(kNow + 200));
    EXPECT_EQ(early->GetPriority(), CPodFloat(3));
    EXPECT_EQ(early->GetChangeKind(), 3);
    EXPECT_EQ(plan->GetMissionTask()->GetPriority(), CPodFloat(3));
}

TEST_F(BossTaskChangeTest, LevelFiveOnAnAttackAtItsOldObjectiveChangesTheApproachRouteTypeOnly)
{
    ScenTask* advance = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow + 10, kNow + 100, {coyA});
    ScenTask* assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow + 100, kNow + 300, {coyA});
    ScenTask* other = Task(plan, kTaskMove, kPlanTaskAdvanceToReserve, kNow + 10, kNow + 100, {coyB});
    const int before = assault->GetRouteType();
    // Picks a type that surely differs from the present one: 2 if it is 1, and 1 for any other.
    // Otherwise the checks could pass without any change.
    const int routeType = before == 1 ? 2 : 1;
    boss->SetRouteType(routeType);
    // The order's location is as before, so this is an attack on the same objective. Of the tasks,
    // the advance to the FUP takes the new route type; the assault and the move to the reserve
    // keep theirs.
    EXPECT_EQ(Apply(5), 1);
    EXPECT_EQ(plan->GetMissionTask()->GetRouteType(), routeType);
    EXPECT_EQ(advance->GetRouteType(), routeType);
    EXPECT_EQ(advance->GetChangeKind(), 5);
    EXPECT_EQ(assault->GetRouteType(), before);
    EXPECT_EQ(other->GetRouteType(), before);
}

TEST_F(BossTaskChangeTest, LevelSixFitsTheCurrentTasksSubGroupToItsForcesLessOtherUnitsActiveTasks)
{
    // A Defend order: the location case is 0, and the headquarters' own
    // Defend of the whole command stands in a sub-group of the headquarters
    // alone.
    struct Case {
        const char* name;
        int otherStatus; // of B Coy's task in the plan
        bool withB;
    };
    // Another unit's task that is over leaves its forces in.
    const Case cases[] = {{"B Coy on a task of its own", kTaskFuture, false},
                          {"B Coy's task over", kTaskCompleted, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenTask* order = BossOrder(kTaskDefend, kNow - 20, kNow + 400);
        ScenMissionPlan* defend = PlanFor(order, kTaskDefend, kNow - 20, kNow + 400);
        defend->GetMissionTask()->SetStatus(kTaskCurrent);
        // The headquarters' own task covers its whole command, while the sub-group made below has
        // the headquarters alone. That difference is what the call has to put right, and the
        // assertion before it makes sure that it is there.
        ScenTask* own = scentest::AddPlanTask(*defend, kTaskDefend, kPlanTaskUnspecified, kNow - 20, kNow + 400,
                                              scentest::AddForceGroup(db, hq), kTaskCurrent);
        // The sub-group to be fitted is found through the unit's current task, so this reference
        // has to be set before the change is applied. It is cleared at the end of the pass,
        // because the next case builds a task of its own.
        hq->SetCurrentTaskRef(own);
        Task(defend, kTaskDefend, kPlanTaskUnspecified, kNow - 20, kNow + 400, {coyB}, c.otherStatus);
        auto* formation = Keep(new ScenForceFormation());
        db.Add(formation);
        formation->SetType(kFormationLine);
        formation->SetTask(order);
        order->SetFormation(formation);
        auto* sub = Keep(new ScenFormationSubGroup());
        db.Add(sub);
        sub->SetRootForce(hq);
        sub->SetFormation(formation);
        formation->AddSubGroup(sub);
        own->SetFormationSubGroup(sub);
        ASSERT_FALSE(own->GetForceGroup()->IsSameTree(*sub));

        order->SetChangeKind(6);
        bool changed = false;
        bool replaceIt = false;
        EXPECT_EQ(hq->GetPlanScheduling()->ApplyBossTaskChange(defend, 6, changed, replaceIt), 1);
        EXPECT_FALSE(replaceIt);
        EXPECT_EQ(sub->GetRootForce(), hq);
        for (ScenRealForce* unit : {coyA, pl1, pl2})
            EXPECT_TRUE(sub->Contains(unit)) << unit->GetName();
        // A future task of B Coy in the same plan takes the company out of the sub-group. Once
        // that task is completed, the company counts as the headquarters' own again and stays in.
        EXPECT_EQ(sub->Contains(coyB), c.withB);
        // The sub-group is not a flat list: the platoon has to hang below its company, as it does
        // in the unit tree.
        EXPECT_EQ(ParentOf(*sub, pl1), coyA);
        EXPECT_EQ(own->GetFormationSubGroup(), sub);
        EXPECT_TRUE(own->GetScheduleFlag());
        EXPECT_EQ(own->GetChangeKind(), 8);
        hq->SetCurrentTaskRef(nullptr);
    }
}

TEST_F(BossTaskChangeTest, ASmallForceJoiningTheOrderGetsARejoinTaskAndThePlanStays)
{
    ScenRealForce* section = scentest::AddUnit(db, estab.alliedSection, hq, "Section", Point(1800, 1800));
    scentest::AddOpPlan(db, section);
    // The section joined the headquarters after the plan was made, so the plan's forces lack it.
    // Making the order's group anew brings it in, and the two assertions below make sure of this
    // difference before the change is applied.
    boss->SetForceGroup(scentest::AddForceGroup(db, hq));
    ASSERT_TRUE(boss->GetForceGroup()->Contains(section));
    ASSERT_FALSE(plan->GetTotalForceGroup()->Contains(section));
    EXPECT_EQ(Apply(2), 1);
    EXPECT_FALSE(replace);
    EXPECT_TRUE(forcesChanged);
    EXPECT_TRUE(plan->GetTotalForceGroup()->Contains(section));
    bool rejoin = false;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks())
        rejoin = rejoin || (entry.Get() && entry.Get()->GetForce() == section);
    EXPECT_TRUE(rejoin);
}

TEST_F(BossTaskChangeTest, ForcesThatLeaveTheOrderTakeEveryTaskOfTheirsOutOfThePlan)
{
    ScenTask* first = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 10, kNow + 100, {coyB});
    // B Coy has two tasks in a row, so an update that stops after removing the first one would be
    // noticed.
    ScenTask* second = Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow + 100, kNow + 200, {coyB});
    ScenTask* kept = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow + 10, kNow + 100, {coyA});
    // Both tasks are expected to be deleted by the update. They are kept so that IsLive can still
    // be asked about them afterwards.
    Keep(first);
    Keep(second);
    ScenForceGroup* without = scentest::AddForceGroup(db, hq);
    without->RemoveForce(coyB);
    // As the changed order leaves the objective.
    plan->GetObjectiveTask()->SetForceGroup(without);
    bool changed = false;
    // Starts as true because false is expected, just as changed starts as false because true is
    // expected. Both are answers that the call has to write.
    bool failed = true;
    hq->GetPlanScheduling()->UpdatePlanForces(plan, changed, failed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(plan->GetTotalForceGroup()->Contains(coyB));
    EXPECT_FALSE(plan->ContainsTask(first));
    EXPECT_FALSE(plan->ContainsTask(second));
    EXPECT_FALSE(IsLive(first));
    EXPECT_FALSE(IsLive(second));
    EXPECT_TRUE(plan->ContainsTask(kept));
}

TEST_F(BossTaskChangeTest, WithoutTheDepotOptionTheDepotRejoinsTheMissionAtTheReserve)
{
    ScenTask* reserve = Task(plan, kTaskDefend, kPlanTaskReserve, kNow + 10, kNow + 300, {coyA});
    reserve->SetLocation(Point(3300, 3300));
    ScenTask* depot = Task(plan, kTaskDefend, kPlanTaskDepot, kNow + 10, kNow + 500, {coyB});
    depot->SetLocation(Point(1000, 1000));
    plan->AddObsoleteTask(depot);
    // A depot's forces do not count among the plan's core and main forces. Taking them out here
    // sets up that state, so that their return to both groups can be seen below.
    plan->GetCoreForceGroup()->RemoveGroup(*depot->GetForceGroup());
    plan->GetMainForceGroup()->RemoveGroup(*depot->GetForceGroup());
    ASSERT_FALSE(plan->GetCoreForceGroup()->Contains(coyB));
    boss->SetBasing(false);
    hq->GetPlanScheduling()->UpdateSupportTasks(plan);
    EXPECT_FALSE(plan->IsObsoleteTask(depot));
    EXPECT_EQ(depot->GetPlanTaskType(), kPlanTaskUnspecified);
    EXPECT_EQ(depot->GetType(), kTaskDefend);
    EXPECT_EQ(depot->GetChangeKind(), 8);
    EXPECT_EQ(depot->GetLocation(), Point(3300, 3300));
    // The depot was to stand until +500, beyond the mission's end at +400. Back in the mission as
    // a plain defence, it takes the mission's end and the reserve's location.
    EXPECT_EQ(depot->GetEndTime(), plan->GetMissionTask()->GetEndTime());
    EXPECT_TRUE(plan->GetCoreForceGroup()->Contains(coyB));
    EXPECT_TRUE(plan->GetMainForceGroup()->Contains(coyB));
}

TEST_F(BossTaskChangeTest, WithTheDepotOptionLongRangeArtilleryDefendsBecomeFirebases)
{
    ScenRealForce* battery = scentest::AddUnit(db, estab.alliedSPArtillery, hq, "Battery", Point(1500, 1500));
    scentest::AddOpPlan(db, battery);
    // The battery joined after the plan was made, so it is put by hand into the total and the main
    // forces. It has to be in the main forces first for its removal to mean anything.
    plan->GetTotalForceGroup()->AddGroup(*scentest::AddForceGroupOf(db, {battery}));
    plan->GetMainForceGroup()->AddGroup(*scentest::AddForceGroupOf(db, {battery}));
    ScenTask* defend = Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow + 10, kNow + 600, {battery});
    // B Coy has the same kind of defence as the battery but is no long-range artillery. It shows
    // that the change goes by the unit: its task keeps its type and does not get onto the linked
    // list.
    ScenTask* rifles = Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow + 10, kNow + 300, {coyB});
    ASSERT_TRUE(plan->GetMainForceGroup()->Contains(battery));
    boss->SetBasing(true);
    hq->GetPlanScheduling()->UpdateSupportTasks(plan);
    EXPECT_EQ(defend->GetPlanTaskType(), kPlanTaskFirebase);
    EXPECT_TRUE(plan->HasTask(defend));
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(battery));
    // As a firebase the task supports the whole mission, so its end is set from +600 to the
    // mission's end at +400.
    EXPECT_EQ(defend->GetEndTime(), plan->GetMissionTask()->GetEndTime());
    EXPECT_EQ(rifles->GetPlanTaskType(), kPlanTaskUnspecified);
    EXPECT_FALSE(plan->HasTask(rifles));
}

} // namespace
