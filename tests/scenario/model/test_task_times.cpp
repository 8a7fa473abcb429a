// A task's times, its H-hour and the estimate of when its force can start it.
#include <vector>

#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "support/EstabFixture.h"

namespace {

// Checks how a task's clamped setters, H-hour tests, lead estimates and version counts respond to
// the scenario and to linked plans and tasks. Each test starts from a new database holding a
// scenario that runs from 1000 to 5000 with the clock at 2000, and a task from 3000 to 3600, all
// in minutes. Tests then move the clock or the delay factor on the scenario, and the task's
// answers follow, although it was created from the database alone. Such changes last until the
// test ends, so later expectations depend on the steps before them.
class TaskTimesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        scenario = new ScenScenario();
        db.Add(scenario);
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetEndTime(ZRDateTime(5000));
        scenario->SetCurrentTime(ZRDateTime(2000));
        scenario->SetDelayFactor(CPodFloat(1));
        task = ScenTask::Create(db);
        task->SetStartTime(ZRDateTime(3000));
        task->SetEndTime(ZRDateTime(3600));
    }

    CPodDatabase db;
    ScenScenario* scenario = nullptr;
    ScenTask* task = nullptr;
};

} // namespace

TEST_F(TaskTimesTest, ClampedSettersKeepTimesInsideTheirWindows)
{
    struct Case {
        uint32_t now;
        uint32_t asked;
        uint32_t start;
        uint32_t startAt;
    };
    const std::vector<Case> cases = {
        {2000, 1500, 2000, 3000}, // before now: now; the requested start not before the task's start
        {2000, 9000, 5000, 3600}, // after the scenario's end: the end; requested start not after the task's end
        {500, 700, 1000, 3000},   // the scenario starts after now: not before its start
        {4000, 3100, 4000, 3600}, // the task ended before now: the requested start is its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        scenario->SetCurrentTime(ZRDateTime(c.now));
        ScenTask* t = ScenTask::Create(db);
        t->SetStartTime(ZRDateTime(3000));
        t->SetEndTime(ZRDateTime(3600));
        // The requested start goes first because it is bounded by the task's own start, which the
        // next setter moves. In the first row that start drops from 3000 to 2000, so the other
        // order would no longer test the bound of 3000.
        t->SetStartAtTimeClamped(ZRDateTime(c.asked));
        EXPECT_EQ(t->GetStartAtTime(), ZRDateTime(c.startAt));
        t->SetStartTimeClamped(ZRDateTime(c.asked));
        // The start is held to the clock and the scenario's window, not to the task's own end: the
        // second row gives 5000 although the task ends at 3600.
        EXPECT_EQ(t->GetStartTime(), ZRDateTime(c.start));
    }

    // The last row left the clock at 4000, past this task's end. Both setters still keep to the
    // task's window: 4000 comes down to 3600, and 100 goes up to 3000.
    task->SetHHourTimeClamped(ZRDateTime(4000));
    EXPECT_EQ(task->GetHHourTime(), ZRDateTime(3600));
    task->SetObjectiveTimeClamped(ZRDateTime(100));
    EXPECT_EQ(task->GetObjectiveTime(), ZRDateTime(3000));
}

TEST_F(TaskTimesTest, ATaskOfACurrentPlanFollowsItsObjectiveEndingNow)
{
    auto* plan = new ScenMissionPlan();
    db.Add(plan);
    ScenTask* objective = ScenTask::Create(db);
    // The objective ends exactly at the current time, 2000, which is what pulls the task's end
    // back from 2500.
    objective->SetEndTime(ZRDateTime(2000));
    plan->SetObjectiveTask(objective);
    plan->SetStatus(ScenMissionPlan::kCurrent);
    task->SetMissionPlan(plan);
    task->SetEndTimeClamped(ZRDateTime(2500));
    EXPECT_EQ(task->GetEndTime(), ZRDateTime(2000));
    // Only the plan's status changes here, so the same request now keeps its 2500.
    plan->SetStatus(ScenMissionPlan::kFuture);
    task->SetEndTimeClamped(ZRDateTime(2500));
    EXPECT_EQ(task->GetEndTime(), ZRDateTime(2500));
}

TEST_F(TaskTimesTest, HHourTestsAndHandOver)
{
    // An H-hour equal to the task's start counts as not set.
    task->SetHHourTime(ZRDateTime(3000));
    EXPECT_FALSE(task->IsHHourSet());
    scenario->SetCurrentTime(ZRDateTime(3100));
    // One minute ahead of the clock is set but not yet pending; 3102, two minutes ahead, is.
    task->SetHHourTime(ZRDateTime(3101));
    EXPECT_TRUE(task->IsHHourSet());
    EXPECT_FALSE(task->IsHHourPending());
    task->SetHHourTime(ZRDateTime(3102));
    EXPECT_TRUE(task->IsHHourPendingWithinTask());
    // 3700 is ahead of the clock but past the task's end at 3600, which separates the two pending
    // tests.
    task->SetHHourTime(ZRDateTime(3700));
    EXPECT_TRUE(task->IsHHourPending());
    EXPECT_FALSE(task->IsHHourPendingWithinTask());

    scenario->SetCurrentTime(ZRDateTime(2000));
    ScenTask* other = ScenTask::Create(db);
    other->SetStartTime(ZRDateTime(2500));
    other->SetEndTime(ZRDateTime(4000));
    other->SetHHourTime(ZRDateTime(2800));

    struct Case {
        int type;
        uint32_t start;
        uint32_t end;
        uint32_t hHour;
    };
    const std::vector<Case> cases = {
        {kTaskAttack, 2600, 2900, 2800}, // taken over
        {kTaskProbe, 2900, 3000, 2901},  // before this start: start + 1 minute
        {kTaskAttack, 2600, 2700, 2700}, // after this end: the end
        {kTaskAttack, 2600, 2600, 2600}, // start equals end: its own start
        {kTaskDefend, 2600, 2900, 2600}, // not an attack: its own start
    };
    for (const Case& c : cases) {
        ScenTask* t = ScenTask::Create(db);
        t->SetType(c.type);
        t->SetStartTime(ZRDateTime(c.start));
        t->SetEndTime(ZRDateTime(c.end));
        // The last row has the same window as the first and differs only in type, so it shows that
        // the type alone stops the takeover.
        t->SetHHourFrom(*other);
        EXPECT_EQ(t->GetHHourTime(), ZRDateTime(c.hHour)) << c.type << " " << c.start;
    }
}

TEST_F(TaskTimesTest, LeadTimes)
{
    task->SetType(kTaskFire);
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingMinimumLead, ZRDateTime(0), nullptr), ZRDuration(3));
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingNoLead, ZRDateTime(0), nullptr), ZRDuration(0));
    // Scaled leads lose their fraction: 3 * 1.5 = 4.5 gives 4 for fire, and the move's minimum of
    // 5 gives 7.
    scenario->SetDelayFactor(CPodFloat(1.5));
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingMinimumLead, ZRDateTime(0), nullptr), ZRDuration(4));

    task->SetType(kTaskMove);
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingMinimumLead, ZRDateTime(0), nullptr), ZRDuration(7));
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingNoLead, ZRDateTime(0), nullptr), ZRDuration(0));
    // 3030 lies 30 minutes after the task's start, and 30 * 1.5 = 45 exceeds the scaled minimum of
    // 7.
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(3030), kTimingMinimumLead, ZRDateTime(0), nullptr),
              ZRDuration(45));
    // Without a force there are no orders delays: the minimum.
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), 4, ZRDateTime(0), nullptr), ZRDuration(7));
    ScenTask* before = ScenTask::Create(db);
    // With a preceding task the same call drops from the minimum of 7 to no lead.
    task->AddPrecedingTask(before);
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), 4, ZRDateTime(0), nullptr), ZRDuration(0));
    scenario->SetDelayFactor(CPodFloat());
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(3030), kTimingMinimumLead, ZRDateTime(0), nullptr), ZRDuration(0));
}

TEST_F(TaskTimesTest, TheWalkUpBossTasksEndsOnALoop)
{
    auto* plan = new ScenMissionPlan();
    db.Add(plan);
    ScenTask* mission = ScenTask::Create(db);
    mission->SetTaskClass(kTaskClassDerivedMission);
    ScenTask* boss = ScenTask::Create(db);
    // Closes the loop: the plan's boss task belongs to that same plan.
    boss->SetMissionPlan(plan);
    plan->SetMissionTask(mission);
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);
    // The boss task's plan is the plan itself: only the bound ends the walk.
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingFromSuperiors, ZRDateTime(0), nullptr), ZRDuration(5));
    ScenTask* earlier = ScenTask::Create(db);
    // The preceding task is on the boss, not on the task being asked, so the walk must look at the
    // superiors' predecessors as well.
    boss->AddPrecedingTask(earlier);
    EXPECT_EQ(task->EstimateLeadTime(ZRDateTime(0), kTimingFromSuperiors, ZRDateTime(0), nullptr), ZRDuration(0));
}

TEST_F(TaskTimesTest, TimingEstimatesSqueezeTowardsTheHHour)
{
    ScenTask* linked = ScenTask::Create(db);
    // An H-hour 10 minutes after the start with a 40-minute lead: squeeze 0.4.
    task->SetHHourTime(ZRDateTime(3010));
    linked->SetStartAtTime(ZRDateTime(3040));
    task->EstimateTimings(linked, kTimingMinimumLead, nullptr);
    // The linked start of 3040 is not taken over, as it falls after the H-hour; the request stays
    // at the task's start.
    EXPECT_EQ(task->GetStartAtTime(), ZRDateTime(3000));
    EXPECT_EQ(task->GetTimingFactor(), CPodFloat(0.4));

    // No lead at all that still overruns the H-hour bound: squeeze 0.9, and the
    // factor never rises.
    ScenTask* t = ScenTask::Create(db);
    t->SetStartTime(ZRDateTime(3000));
    t->SetEndTime(ZRDateTime(3600));
    t->SetHHourTime(ZRDateTime(3060));
    linked->SetStartAtTime(ZRDateTime(3050));
    scenario->SetDelayFactor(CPodFloat());
    t->EstimateTimings(linked, kTimingMinimumLead, nullptr);
    // The linked start of 3050 is brought back to 3045, 15 minutes before the H-hour.
    EXPECT_EQ(t->GetStartAtTime(), ZRDateTime(3045));
    EXPECT_EQ(t->GetTimingFactor(), CPodFloat(0.9));
    task->EstimateTimings(linked, kTimingMinimumLead, nullptr);
    EXPECT_EQ(task->GetTimingFactor(), CPodFloat(0.4));

    // Without an H-hour the requested start is the later of the linked start and start + lead.
    ScenTask* plain = ScenTask::Create(db);
    plain->SetStartTime(ZRDateTime(3000));
    plain->SetEndTime(ZRDateTime(3600));
    // Restores the factor cleared above; the 5-minute lead expected below depends on it.
    scenario->SetDelayFactor(CPodFloat(1));
    plain->EstimateTimings(nullptr, kTimingMinimumLead, nullptr);
    EXPECT_EQ(plain->GetStartAtTime(), ZRDateTime(3005));
    EXPECT_EQ(plain->GetTimingFactor(), CPodFloat(1));
}

TEST_F(TaskTimesTest, VersionsAndRemainingDuration)
{
    task->RaiseChangeKind(9);
    EXPECT_EQ(task->GetChangeKind(), 9);
    // Read after the first raise, so that the lower kind can be shown to leave the counter alone
    // as well.
    const int32_t changes = task->GetChangeCounter();
    task->RaiseChangeKind(3);
    EXPECT_EQ(task->GetChangeKind(), 9);
    EXPECT_EQ(task->GetChangeCounter(), changes);
    task->SetVersionStamp(ZRDateTime(2000), true);
    task->SetVersionStamp(ZRDateTime(2001), false);
    EXPECT_EQ(task->GetVersionCount(), 2);
    EXPECT_EQ(task->GetMajorVersionCount(), 1);
    EXPECT_EQ(task->GetVersionTime(), ZRDateTime(2001));

    // The end minute counts: 3600 - 3000 + 1 = 601. Before the start the clock plays no part; from
    // then on it replaces the start, so 3500 leaves 101 and 3601 leaves 0.
    EXPECT_EQ(task->GetRemainingDuration(), ZRDuration(601));
    scenario->SetCurrentTime(ZRDateTime(3500));
    EXPECT_EQ(task->GetRemainingDuration(), ZRDuration(101));
    scenario->SetCurrentTime(ZRDateTime(3601));
    EXPECT_EQ(task->GetRemainingDuration(), ZRDuration(0));
}
