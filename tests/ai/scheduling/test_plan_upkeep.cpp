// Plan upkeep: the review of plan statuses and the rebuild of a unit's plan.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "map/MapObj.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"
#include "support/ScenarioBuilderPlans.h"
#include "SchedulingFixture.h"

using namespace schedtest;

// Holds the company-level helpers for the upkeep tests. A test gives coyA plans through Ordered,
// calls its scheduler through Coy and reads the outcome from the plans, from CoyPlan or from the
// units. SetUp places all units on one point after the base fixture has made them.
class PlanUpkeepTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    // The scheduler is looked up at each call, so once a derived fixture has replaced it, tests
    // written with Coy reach the replacement.
    ScenPlanScheduling& Coy() { return *coyA->GetPlanScheduling(); }
    ScenOpPlan& CoyPlan() { return *coyA->GetOpPlan(); }
    // An order of the headquarters to the company, and the company's plan for it.
    ScenMissionPlan* Ordered(uint32_t start, uint32_t end, int status)
    {
        // Each call makes a new headquarters plan with a single order in it, so the orders do not
        // share a boss plan. The status passed in goes to the company's plan alone.
        ScenMissionPlan* hqPlan = Mission(kTaskDefend);
        ScenTask* order = Task(hqPlan, kTaskDefend, 0, start, end, {coyA});
        // With the headquarters as assigner the task counts as an order from above and not as the
        // company's own choice.
        order->SetAssigner(hq);
        return scentest::AddSubordinatePlan(*order, status);
    }
};

TEST_F(PlanUpkeepTest, TheReviewMakesADueFuturePlanCurrentAndEndsFinishedOnes)
{
    // The starts lie on both sides of the limit: a plan that begins one minute from now is already
    // made current, one that begins in two minutes still waits. The third plan ends exactly now,
    // and that is enough to complete it.
    ScenMissionPlan* due = Ordered(kNow + 1, kNow + 300, ScenMissionPlan::kFuture);
    ScenMissionPlan* later = Ordered(kNow + 2, kNow + 300, ScenMissionPlan::kFuture);
    // The plan goes through Keep because its status is read after a review that ends it.
    ScenMissionPlan* over = Keep(Ordered(kNow - 100, kNow, ScenMissionPlan::kCurrent));
    Coy().ReviewMissionPlans(false, nullptr);
    EXPECT_EQ(due->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(later->GetStatus(), ScenMissionPlan::kFuture);
    EXPECT_EQ(over->GetStatus(), ScenMissionPlan::kCompleted);
}

TEST_F(PlanUpkeepTest, ARebuildWithOnlyCompletedOrOrphanPlansEndsWithOneHold)
{
    // This plan still has its order and time left to run, but its completed status keeps the
    // rebuild from using it again.
    Keep(Ordered(kNow - 100, kNow + 300, ScenMissionPlan::kCompleted));
    scentest::MissionSetup setup;
    setup.status = ScenMissionPlan::kCurrent;
    // The setup names no boss task, so the plan is current without any order behind it. The
    // headquarters is still entered as assigner, so the plan does not pass for a self-assigned one
    // that the rebuild might keep.
    ScenMissionPlan* orphan = Keep(scentest::AddMissionPlan(CoyPlan(), setup));
    orphan->GetObjectiveTask()->SetAssigner(hq);
    Coy().RebuildPlan(2, nullptr);
    std::vector<CPodPtr<ScenMissionPlan>> current;
    Coy().GetCurrentMissionPlans(current);
    ASSERT_EQ(current.size(), 1u);
    // The count covers plans of every status, so the completed plan and the orphan must have left
    // the op plan and not merely have ended.
    EXPECT_EQ(CoyPlan().GetMissionPlans().size(), 1u);
    EXPECT_TRUE(current[0]->IsSelfAssigned());
    ASSERT_NE(current[0]->GetObjectiveTask(), nullptr);
    EXPECT_EQ(current[0]->GetPlanSubject(), coyA);
    // Status 0 sets this hold apart from the one made when scheduling fails, after which the
    // builder test finds 1.
    EXPECT_EQ(coyA->GetReactionStatus(), 0);
}

namespace {

// Notes the calls that follow a drop or an abandon; the ones named in stubs do
// nothing else, the others run as they are.
class UpkeepRecorder : public ScenPlanScheduling {
public:
    using ScenPlanScheduling::ScenPlanScheduling;
    // The call is noted before the base runs, so a caller stands in the log ahead of the calls it
    // causes. The sender is passed on but not noted.
    void RebuildPlan(int buildMode, ScenRealForce* sender) override
    {
        log.push_back("rebuild " + std::to_string(buildMode));
        if (!stubs.count("rebuild"))
            ScenPlanScheduling::RebuildPlan(buildMode, sender);
    }
    // The two numbers in the text are reviewSelfAssigned and buildMode in that order: "build 1 2"
    // means the self-assigned choice was made, in mode 2.
    void BuildPlan(int reviewSelfAssigned, int buildMode, ScenRealForce* issuer, ScenForceGroup* joining,
                   std::vector<CPodPtr<ScenMissionPlan>>* newPlans) override
    {
        log.push_back("build " + std::to_string(reviewSelfAssigned) + " " + std::to_string(buildMode));
        if (!stubs.count("build"))
            ScenPlanScheduling::BuildPlan(reviewSelfAssigned, buildMode, issuer, joining, newPlans);
    }
    // Held back whatever stubs contains. The 7 is an arbitrary mark by which a test can tell that
    // its caller has returned the result of the re-plan. The bool is written as 0 or 1.
    int Replan(int refresh, int delayFlag, bool changedOnly) override
    {
        log.push_back("replan " + std::to_string(refresh) + " " + std::to_string(delayFlag) + " " +
                      std::to_string(changedOnly));
        return 7;
    }
    // The numbers are the timing mode, the report flag and the reaction status; the last word
    // tells only whether a work task was given. When held back it returns 0, and the caller goes
    // on from that result.
    int ScheduleMission(ScenMissionPlan* plan, int timingMode, int reportNow, int reactionStatus,
                        ScenTask* workTask) override
    {
        log.push_back("schedule " + std::to_string(timingMode) + " " + std::to_string(reportNow) + " " +
                      std::to_string(reactionStatus) + (workTask ? " task" : " none"));
        if (stubs.count("schedule"))
            return 0;
        return ScenPlanScheduling::ScheduleMission(plan, timingMode, reportNow, reactionStatus, workTask);
    }
    // The reason and the re-plan flag are noted in that order, so "drop 5 1" is a drop for reason
    // 5 that asks for a re-plan.
    void DropMission(ScenMissionPlan* plan, int reason, int replanFlag) override
    {
        log.push_back("drop " + std::to_string(reason) + " " + std::to_string(replanFlag));
        if (!stubs.count("drop"))
            ScenPlanScheduling::DropMission(plan, reason, replanFlag);
    }
    // Has no stub: the task is really finished, so tests can check its status afterwards. The
    // result kind is not noted.
    void FinishTask(ScenTask* task, int checkFlag, int reason, int resultKind) override
    {
        log.push_back("finish " + std::to_string(checkFlag) + " " + std::to_string(reason));
        ScenPlanScheduling::FinishTask(task, checkFlag, reason, resultKind);
    }
    // Grows until a test clears it, so tests that run several cases clear it before each call they
    // check.
    std::vector<std::string> log;
    // The names looked up are "rebuild", "build", "schedule" and "drop"; any other string has no
    // effect.
    std::set<std::string> stubs;
};

} // namespace

// Gives coyA a scheduler that logs its calls, so that a test can check which steps a drop, an
// abandon or a build leads to, and in which order.
class PlanDropTest : public PlanUpkeepTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since it makes the unit whose scheduler is replaced below.
        PlanUpkeepTest::SetUp();
        auto recorder = std::make_unique<UpkeepRecorder>(coyA);
        // The plain pointer is taken before the ownership moves to the unit, because the
        // unique_ptr is empty after that. It stays valid only as long as coyA keeps this
        // scheduler.
        rec = recorder.get();
        coyA->SetPlanScheduling(std::move(recorder));
        // Standard procedure 14 has just run: not due.
        coyA->GetSOPTimes()->SetActioned(14, ZRDateTime(kNow), ZRDuration(0));
    }
    // Returns a list of its own, so it stays as it was when a later call changes the op plan.
    std::vector<CPodPtr<ScenMissionPlan>> Current()
    {
        std::vector<CPodPtr<ScenMissionPlan>> plans;
        Coy().GetCurrentMissionPlans(plans);
        return plans;
    }
    // Points to the scheduler that coyA owns; it must not be deleted here.
    UpkeepRecorder* rec = nullptr;
};

TEST_F(PlanDropTest, ADroppedPlanEndsAndTheUnitReplansByWhatItWas)
{
    // Stays in place for the whole test, because the ordered case runs the real scheduling and
    // needs a doctrine to answer it.
    scentest::ScriptedPlanDoctrine doctrine(kTaskDefend);
    struct Case {
        const char* name;
        bool selfAssigned;
        int status;
        int replanFlag;
        std::vector<std::string> expected;
    };
    // A future plan, or a drop without the flag, only ends the plan. A current plan of the unit's
    // own leads to a rebuild in mode 2, and a current plan under an order goes to the builder,
    // which schedules it again.
    for (const Case& c :
         {Case{"future", false, ScenMissionPlan::kFuture, 1, {"drop 5 1"}},
          Case{"no re-plan", false, ScenMissionPlan::kCurrent, 0, {"drop 5 0"}},
          Case{"self-assigned", true, ScenMissionPlan::kCurrent, 1, {"drop 5 1", "rebuild 2"}},
          // Without the self-assigned choice the review revives an order's
          // plan that keeps its boss task, and the builder runs on it.
          Case{"ordered", false, ScenMissionPlan::kCurrent, 1, {"drop 5 1", "build 0 2", "schedule 2 0 0 none"}}}) {
        SCOPED_TRACE(c.name);
        rec->log.clear();
        // Only the rebuild is held back. The self-assigned case therefore ends at "rebuild 2",
        // while the ordered case runs on through the builder to the scheduling.
        rec->stubs = {"rebuild"};
        ScenMissionPlan* plan = nullptr;
        if (c.selfAssigned) {
            // On this path the unit makes the mission itself, with no order behind it; the status
            // in the table is not used.
            plan = Coy().CreateOwnMission(nullptr, ZRDateTime(kNow + 100), kTaskDefend, Point::Null(), 0);
        } else {
            plan = Ordered(kNow - 10, kNow + 300, c.status);
        }
        // A dropped self-assigned plan leaves the op plan, so this pointer holds it for the checks
        // and the clean-up that follow.
        CPtr<ScenMissionPlan> keep(plan);
        Coy().DropMission(plan, 5, c.replanFlag);
        EXPECT_EQ(rec->log, c.expected);
        if (c.selfAssigned) {
            // The outcomes differ in more than status: the unit's own plan is removed, the ordered
            // one is current again after the revival, and the others stay in the op plan as
            // abandoned.
            EXPECT_FALSE(CoyPlan().HasMissionPlan(plan));
        } else if (c.name == std::string("ordered")) {
            EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
        } else {
            EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
        }
        // The loop runs over a copy of the list, since RemoveMissionPlan changes the original
        // while it is being walked. Emptying the op plan lets the next case start without plans.
        for (const CPodIDPtr<ScenMissionPlan>& entry : std::vector<CPodIDPtr<ScenMissionPlan>>(
                 CoyPlan().GetMissionPlans().begin(), CoyPlan().GetMissionPlans().end()))
            if (ScenMissionPlan* left = entry.Get()) {
                CoyPlan().RemoveMissionPlan(left);
                Keep(left)->Delete();
            }
    }
}

TEST_F(PlanDropTest, TheSelfAssignedChoiceIsDrawnAgainstTheObjectivesPriority)
{
    struct Case {
        float priority;
        int otherPlans;
        const char* expected;
        size_t current;
    };
    // A draw in [0, 1) exceeds 0 but never 1: priority 5 or more never sets
    // the choice, and with one plan left current there is no draw. Without
    // the choice the dropped plan is revived. The builder is held back so
    // that the plans are counted as the drop leaves them to it.
    rec->stubs = {"build"};
    // With priority 0 and two other plans the choice is made, so the dropped plan stays ended and
    // 2 are current. With priority 5 or 10 it is revived, 2 + 1 = 3. With one other plan no draw
    // takes place and the revival gives 1 + 1 = 2.
    for (const Case& c : {Case{0, 2, "build 1 2", 2}, Case{5, 2, "build 0 2", 3}, Case{10, 2, "build 0 2", 3},
                          Case{0, 1, "build 0 2", 2}}) {
        SCOPED_TRACE(testing::Message() << c.priority << " " << c.otherPlans);
        rec->log.clear();
        for (int n = 0; n < c.otherPlans; ++n)
            Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kCurrent);
        // The plan to drop comes on top of the others, so otherPlans is the number still current
        // once it has ended.
        ScenMissionPlan* dropped = Keep(Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kCurrent));
        dropped->GetObjectiveTask()->SetPriority(CPodFloat(c.priority));
        Coy().DropMission(dropped, 5, 1);
        // back() on an empty log is undefined, so the test has to stop here if nothing was noted.
        ASSERT_FALSE(rec->log.empty());
        EXPECT_EQ(rec->log.back(), c.expected);
        EXPECT_EQ(Current().size(), c.current);
        // Plans left over would count as other plans in the next case and change both the draw and
        // the expected number.
        for (const CPodIDPtr<ScenMissionPlan>& entry : std::vector<CPodIDPtr<ScenMissionPlan>>(
                 CoyPlan().GetMissionPlans().begin(), CoyPlan().GetMissionPlans().end()))
            if (ScenMissionPlan* left = entry.Get()) {
                CoyPlan().RemoveMissionPlan(left);
                Keep(left)->Delete();
            }
    }
}

TEST_F(PlanDropTest, AnAbandonedTaskIsFinishedAndItsPlanRescheduledOrDropped)
{
    // Scheduling and dropping are only noted, so the plans made below keep their state from case
    // to case. Finishing a task still runs.
    rec->stubs = {"schedule", "drop"};
    ScenMissionPlan* own = Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kCurrent);
    ScenTask* mine = Task(own, kTaskDefend, 0, kNow, kNow + 200, {coyA}, kTaskCurrent);
    ScenTask* support = Task(own, kTaskDefend, kPlanTaskStaticDefend, kNow, kNow + 200, {pl1});
    // The obsolete task and the emptied core group are traces of an earlier schedule. The checks
    // at the end show that both are put right before the plan is scheduled again.
    own->AddObsoleteTask(support);
    own->GetCoreForceGroup()->Clear();
    scentest::MissionSetup forPlatoon;
    // The plan lies in the company's op plan but is for the platoon. This makes it another's plan,
    // which is dropped and not rescheduled.
    forPlatoon.subject = pl1;
    ScenMissionPlan* other = scentest::AddMissionPlan(CoyPlan(), forPlatoon);
    ScenTask* theirs = Task(other, kTaskDefend, 0, kNow, kNow + 200, {pl1}, kTaskCurrent);
    // This task belongs to a headquarters plan, yet the first case passes it together with the
    // company's plan, so the two do not match.
    ScenTask* stray = Task(Mission(kTaskDefend), kTaskDefend, 0, kNow, kNow + 200, {coyA}, kTaskCurrent);

    struct Case {
        const char* name;
        ScenTask* task;
        ScenMissionPlan* plan;
        ScenRealForce* force;
        int expectedStatus;
        std::vector<std::string> expected;
    };
    // Each case ends in "replan 0 1 0", whatever comes before it. The drop is held back in the
    // second case and the task still ends as abandoned, so AbandonTask sets that status without
    // the help of DropMission. In the third, reason 9 is handed on to FinishTask and the schedule
    // is told to report at once.
    for (const Case& c : {
             // Not in the plan it names: only the re-plan.
             Case{"stray", stray, own, coyA, kTaskCurrent, {"replan 0 1 0"}},
             Case{"another's plan", theirs, other, coyA, kTaskAbandoned, {"drop 9 1", "replan 0 1 0"}},
             Case{"own plan", mine, own, coyA, kTaskAbandoned, {"finish 1 9", "schedule 2 1 0 none", "replan 0 1 0"}},
         }) {
        SCOPED_TRACE(c.name);
        rec->log.clear();
        // The 7 comes from the recorder's Replan, so AbandonTask returns what the re-plan gives.
        EXPECT_EQ(Coy().AbandonTask(c.task, 9, c.force, c.plan), 7);
        EXPECT_EQ(rec->log, c.expected);
        EXPECT_EQ(c.task->GetStatus(), c.expectedStatus);
    }
    // The own plan was made ready for its new schedule.
    EXPECT_TRUE(own->GetObsoleteTasks().empty());
    // The core group was emptied above, so it can match the total group only if it has been filled
    // again.
    EXPECT_TRUE(own->GetCoreForceGroup()->HasSameForces(*own->GetTotalForceGroup()));
}

TEST_F(PlanDropTest, AVictoryStakePassesToTheSubjectAsADefend)
{
    // The side has to be known to the company before the side's order and its objective can matter
    // to it.
    ScenSide* side = scentest::AddSide(db, estab.allies);
    coyA->SetSide(side);
    ScenTask* stake = scentest::AddSideTask(*side, kTaskDefend, coyA, Point(3000, 3000), kNow - 10, kNow, kNow + 500);
    scentest::ObjectiveSetup points;
    points.completionPoints = 10;
    // The points for completion turn the side's order into a stake in the victory; the order alone
    // is a plain Defend.
    scentest::AddObjective(*side, *stake, points);
    scentest::MissionSetup setup;
    setup.boss = stake;
    // The plan is led by the platoon while the order is the company's, so the check of the new
    // plan's subject can tell which of the two received the Defend.
    setup.subject = pl1;
    setup.startMinute = kNow - 10;
    setup.endMinute = kNow + 500;
    ScenMissionPlan* plan = Keep(scentest::AddMissionPlan(CoyPlan(), setup));
    ASSERT_NE(plan->GetPlanSubject(), coyA);
    // The first drop should not reach the rebuild at all; the stub is there for the second, where
    // only the call itself matters.
    rec->stubs = {"rebuild"};
    Coy().DropMission(plan, 5, 1);
    // Nothing follows the drop in the log: the holding Defend takes the place of both the rebuild
    // and the builder.
    EXPECT_EQ(rec->log, std::vector<std::string>{"drop 5 1"});
    // The plan is ended, and a Defend of the plan's group holds until the
    // objective's end.
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    std::vector<CPodPtr<ScenMissionPlan>> current = Current();
    // The dropped plan has ended, so the one current plan is the Defend that was made in its
    // place.
    ASSERT_EQ(current.size(), 1u);
    const ScenTask* defend = current[0]->GetObjectiveTask();
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetType(), kTaskDefend);
    EXPECT_EQ(defend->GetEndTime(), ZRDateTime(kNow + 500));
    EXPECT_EQ(current[0]->GetPlanSubject(), pl1);

    // With procedure 14 due the unit rebuilds instead.
    ScenMissionPlan* again = Keep(scentest::AddMissionPlan(CoyPlan(), setup));
    // Takes back what SetUp entered for procedure 14, so that it is due again. Nothing else about
    // the second plan differs from the first.
    coyA->GetSOPTimes()->ResetAll();
    rec->log.clear();
    Coy().DropMission(again, 5, 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"drop 5 1", "rebuild 2"}));
}

TEST_F(PlanUpkeepTest, LowTanksGoOnWhileTheSupplyingDepotIsAQuarterFull)
{
    // The company carries 100 where its establishment allows 1000, far below the half that is
    // checked next.
    estab.alliedArmour->SetFuelQuantity(CPodFloat(1000));
    coyA->SetFuelQuantity(CPodFloat(100));
    ScenForceGroup* group = scentest::AddForceGroupOf(db, {coyA});
    // Both asserts guard the setup: without vehicles that use fuel, or with a level of half or
    // more, the depot would not be what decides the result.
    ASSERT_GT(group->GetValues(true)->fuelledVehicleCount, 0);
    ASSERT_LT(group->GetValues()->fuelLevel, CPodFloat(0.5));
    ScenDepot& depot = *coyB->GetDepot();
    // A quarter of 600 is 150, so a dump of 150 still passes and 149 does not.
    depot.GetRequiredStock().SetFuel(600);
    struct Case {
        bool supplied;
        int32_t dump;
        bool expected;
    };
    for (const Case& c : {Case{false, 600, false}, Case{true, 600, true}, Case{true, 150, true}, Case{true, 149, false}}) {
        // Without a supply base the answer is no even though the depot is full, since the company
        // does not draw on it.
        coyA->SetSupplyBase(c.supplied ? coyB : nullptr);
        depot.GetDump().SetFuel(c.dump);
        EXPECT_EQ(Coy().HasFuelToContinue(nullptr, group), c.expected) << c.supplied << " " << c.dump;
    }
    // Full tanks need no depot.
    coyA->SetSupplyBase(nullptr);
    // The tanks are filled and a new group is made for the check, so its values cannot be those
    // worked out earlier from the low level.
    coyA->SetFuelQuantity(CPodFloat(1000));
    EXPECT_TRUE(Coy().HasFuelToContinue(nullptr, scentest::AddForceGroupOf(db, {coyA})));
}

TEST_F(PlanUpkeepTest, AJoiningGroupTakesAMinorDetachmentOrLeavesTheWholePlan)
{
    ScenMissionPlan* plan = Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kCurrent);
    Task(plan, kTaskDefend, 0, kNow, kNow + 200, {coyA});
    ScenForceGroup* total = plan->GetTotalForceGroup();
    // The cases rest on both platoons being part of the plan's group, so this is checked first.
    ASSERT_TRUE(total->Contains(pl1));
    ASSERT_TRUE(total->Contains(pl2));
    ScenForceGroup* platoons = scentest::AddForceGroupOf(db, {pl1, pl2});
    ScenForceGroup* first = scentest::AddForceGroupOf(db, {pl1});
    ScenForceGroup* second = scentest::AddForceGroupOf(db, {pl2});
    ScenForceGroup* other = scentest::AddForceGroupOf(db, {coyB});
    ScenForceGroup* company = scentest::AddForceGroupOf(db, {coyA});
    // Belongs to no plan and is not added to the database, so Keep has to hold it for the test.
    ScenForceGroup* empty = Keep(new ScenForceGroup());
    // The platoons are a small part of the tank company's combat power.
    const CPodFloat whole = total->GetValues(true)->combatPower;
    // With a power of 0 the limit of a quarter would be 0 as well, and the comparison below would
    // prove nothing.
    ASSERT_GT(whole, CPodFloat(0));
    ASSERT_LE(platoons->GetValues(true)->combatPower, whole * CPodFloat(0.25));

    struct Case {
        const char* name;
        ScenForceGroup* group;
        ScenForceGroup* joining;
        ScenForceGroup* remainder;
        int expected;
    };
    // The result is 2 when the joining group takes nothing of the plan and the whole plan goes to
    // the remainder, 1 for a minor detachment, and 0 otherwise. For example, coyB joining with pl1
    // as remainder gives 2 for the total group, but 0 when the group asked about is only pl1.
    for (const Case& c : {
             Case{"no joining group", total, nullptr, first, 0},
             Case{"an empty one", total, empty, first, 0},
             Case{"the whole plan, left to the remainder", total, other, first, 2},
             Case{"part of it, left to the remainder", first, other, first, 0},
             Case{"both share: a minor detachment", total, second, first, 1},
             // Nothing of the plan's group is taken: minor by its power.
             Case{"neither shares", total, other, other, 1},
             Case{"only the joining group shares", total, second, other, 0},
             Case{"the joining group holds the root", total, company, first, 0},
         })
        EXPECT_EQ(ScenPlanScheduling::ClassifyJoiningGroup(plan, c.group, c.joining, c.remainder), c.expected)
            << c.name;

    // The tanks themselves are no minor part.
    EXPECT_FALSE(ScenPlanScheduling::IsMinorDetachment(plan, company, company));
    EXPECT_TRUE(ScenPlanScheduling::IsMinorDetachment(plan, total, platoons));
    // A resting or refuelling group, or a plan building a bridge, can spare
    // anything.
    for (int status : {2, 5}) {
        coyA->SetReactionStatus(status);
        EXPECT_TRUE(ScenPlanScheduling::IsMinorDetachment(plan, company, company)) << status;
    }
    // Back to 0, or the status would go on allowing everything and hide the effect of the bridge
    // task.
    coyA->SetReactionStatus(0);
    ScenTask* bridge = Task(plan, kTaskConstructBridge, 0, kNow, kNow + 200, {coyA});
    // The bridge task does not count yet; it has to be current, which the next step makes it.
    EXPECT_FALSE(ScenPlanScheduling::IsMinorDetachment(plan, company, company));
    bridge->SetStatus(kTaskCurrent);
    EXPECT_TRUE(ScenPlanScheduling::IsMinorDetachment(plan, company, company));
}

TEST_F(PlanUpkeepTest, TheSidesTopHeadquartersTakesTheWholeOnMapGroupUnlessAPlayerManagesIt)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    // The headquarters must be the root of the side's on-map group to count as its top; the assert
    // after it confirms this.
    side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(hq);
    ASSERT_EQ(side->GetOnMapRootForce(), hq);
    // The headquarters' one plan is for the first company alone.
    scentest::MissionSetup setup;
    // The plan needs only coyA, so coyB can get into the rebuilt group only by way of the side's
    // whole on-map group.
    setup.subject = coyA;
    ScenMissionPlan* plan = scentest::AddMissionPlan(HqPlan(), setup);
    plan->GetObjectiveTask()->SetForceGroup(scentest::AddForceGroupOf(db, {coyA}));
    const std::vector<CPodPtr<ScenMissionPlan>> plans{CPodPtr<ScenMissionPlan>(plan)};
    ScenPlanScheduling& top = *hq->GetPlanScheduling();
    ScenForceGroup& group = *hq->GetOpPlanForceGroup();

    // No player is involved yet, so the headquarters takes the whole group although its plan
    // covers one company.
    top.RebuildOpPlanGroup(plans);
    EXPECT_TRUE(group.HasSameForces(*side->GetOnMapForceGroup()));
    EXPECT_TRUE(group.Contains(coyB));

    auto* command = new ScenCommand();
    db.Add(command);
    // The player is not attached to the unit directly: the command is set in the headquarters'
    // tree and the player is set on the command. The assert checks that the headquarters finds the
    // player this way.
    ScenCommand::SetCommandInTree(hq, command);
    auto* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetCommand(command);
    ASSERT_EQ(hq->GetHumanPlayer(), player);
    struct Case {
        int32_t staffSupport;
        bool wholeSide;
    };
    // With the staff managing everything the unit still takes the whole group; without staff
    // support it takes just the forces of its plans. This order also shows that a rebuild can
    // shrink the group, as coyB is in it after the first case and has to be gone after the second.
    for (const Case& c : {Case{ScenHumanPlayer::kTotalStaffManagement, true}, Case{ScenHumanPlayer::kNoStaffSupport, false}}) {
        player->SetStaffSupport(c.staffSupport);
        top.RebuildOpPlanGroup(plans);
        EXPECT_EQ(group.Contains(coyB), c.wholeSide) << c.staffSupport;
        EXPECT_TRUE(group.Contains(coyA));
    }
}

TEST_F(PlanUpkeepTest, AnAbandonedCrossingPlanWaitsForABridgeOrFerryBeforeItIsRevived)
{
    // Makes a crossing of the given kind on a short line of two points. The line and the crossing
    // both go into the database.
    auto crossingOf = [&](int kind) {
        auto* line = new MapLine();
        db.Add(line);
        line->AppendPoint(Point(3000, 2900), false);
        line->AppendPoint(Point(3000, 3100), false);
        auto* crossing = new ScenCrossingPoint();
        db.Add(crossing);
        crossing->SetMapLine(line);
        crossing->SetKind(kind);
        return crossing;
    };
    struct Case {
        const char* name;
        int objectiveType;
        ScenCrossingPoint* crossing;
        int expected;
    };
    // The first two cases differ only in the kind of crossing. The third has an objective that
    // secures no crossing, so there is nothing to wait for.
    for (const Case& c : {Case{"no bridge", kTaskSecureCrossing, crossingOf(ScenCrossingPoint::kCrossingPoint),
                               ScenMissionPlan::kAbandoned},
                          Case{"a ferry", kTaskSecureCrossing, crossingOf(ScenCrossingPoint::kFerry),
                               ScenMissionPlan::kCurrent},
                          Case{"no crossing to hold", kTaskDefend, nullptr, ScenMissionPlan::kCurrent}}) {
        SCOPED_TRACE(c.name);
        // The order runs for another 300 minutes, so the time left does not stand in the way of a
        // revival.
        ScenMissionPlan* plan = Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kAbandoned);
        ScenTask* objective = plan->GetObjectiveTask();
        objective->SetType(c.objectiveType);
        objective->SetCrossingPoint(c.crossing);
        // The objective is marked abandoned along with its plan, so the two agree when the review
        // looks at them.
        objective->SetStatus(kTaskAbandoned);
        Coy().ReviewMissionPlans(false, nullptr);
        EXPECT_EQ(plan->GetStatus(), c.expected);
        if (c.expected == ScenMissionPlan::kCurrent) {
            // Revived: its forces are given out again by the builder.
            EXPECT_FALSE(plan->GetTotalForceGroup()->HasRootForce());
            // The objective gets back the full force of the order, while the total group is empty
            // until the builder fills it.
            EXPECT_TRUE(objective->GetForceGroup()->HasSameForces(*plan->GetBossTask()->GetForceGroup()));
        }
        // The plan is taken out so that the next review meets only the plan of its own case.
        CoyPlan().RemoveMissionPlan(plan);
        Keep(plan)->Delete();
    }
}

// A plan the review revives withdraws the abandonment its force reported for
// it, so that the headquarters does not re-plan for it once more.
TEST_F(PlanUpkeepTest, ARevivedPlanWithdrawsTheAbandonmentItsForceReported)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    // Two side orders of the headquarters, each led by a company: the first
    // given up, the second still running.
    auto ledBy = [&](ScenRealForce* company, int status) {
        // Sets up what a company that gives up leaves behind: a plan of the headquarters, a
        // current task in it for the company, and the company's abandon event for that task. The
        // task is returned because the event is looked up by it.
        scentest::MissionSetup setup;
        setup.boss = scentest::AddSideTask(*side, kTaskDefend, hq, Point(5000, 5000), kNow - 10, kNow, kNow + 300);
        setup.subject = company;
        setup.status = status;
        ScenMissionPlan* plan = scentest::AddMissionPlan(HqPlan(), setup);
        ScenTask* given = Task(plan, kTaskDefend, 0, kNow - 10, kNow + 300, {company}, kTaskCurrent);
        ScenAbandonMissionEvent::Create(company, given, 17);
        // Makes sure the event is there to begin with, or its absence after the review would prove
        // nothing.
        EXPECT_TRUE(company->HasAbandonMissionEventFor(given));
        return given;
    };
    ScenTask* givenUp = ledBy(coyA, ScenMissionPlan::kAbandoned);
    ScenTask* running = ledBy(coyB, ScenMissionPlan::kCurrent);
    // The review is that of the headquarters, whose plans these are; the companies' own schedulers
    // are not called.
    hq->GetPlanScheduling()->ReviewMissionPlans(false, nullptr);
    EXPECT_EQ(givenUp->GetMissionPlan()->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_FALSE(coyA->HasAbandonMissionEventFor(givenUp));
    // This plan was current all along and is not revived, so its event stays. Reviewing a plan is
    // not enough to withdraw a report.
    EXPECT_TRUE(coyB->HasAbandonMissionEventFor(running));
}

TEST_F(PlanDropTest, TheBuilderSchedulesTheOneCurrentPlanOrHoldsWhenItCannot)
{
    ScenMissionPlan* plan = Keep(Ordered(kNow - 10, kNow + 300, ScenMissionPlan::kCurrent));
    // An obsolete task and an empty core group are left in the plan, so the checks below can show
    // that the builder clears the one and fills the other before scheduling.
    plan->AddObsoleteTask(Task(plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kNow + 200, {pl1}));
    plan->GetCoreForceGroup()->Clear();
    scentest::ScriptedPlanDoctrine doctrine(kTaskDefend);
    Coy().BuildPlan(0, 2, nullptr, nullptr, nullptr);
    // The call goes through the recorder, so the build itself is the first entry.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"build 0 2", "schedule 2 0 0 none"}));
    EXPECT_TRUE(plan->GetObsoleteTasks().empty());
    // With a single current plan there is nothing to share out, and its core group is the whole
    // force of the op plan.
    EXPECT_TRUE(plan->GetCoreForceGroup()->HasSameForces(*CoyPlan().GetForceGroup()));
    EXPECT_EQ(Current().size(), 1u);

    // A plan the doctrine cannot schedule gives way to a holding Defend.
    rec->log.clear();
    // The same plan is built again, and only the doctrine's answer differs, so what follows is due
    // to the failure.
    doctrine.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    Coy().BuildPlan(0, 2, nullptr, nullptr, nullptr);
    // Further calls may come after the failed one, so just the first two entries are relied on:
    // the build and the attempt to schedule.
    ASSERT_GE(rec->log.size(), 2u);
    EXPECT_EQ(rec->log[1], "schedule 2 0 0 none");
    EXPECT_EQ(coyA->GetReactionStatus(), 1);
    std::vector<CPodPtr<ScenMissionPlan>> current = Current();
    // The holding plan is added behind those already there, so it is looked for at the end of the
    // list, which must not be empty for back().
    ASSERT_FALSE(current.empty());
    const ScenMissionPlan* holding = current.back().Get();
    EXPECT_NE(holding, plan);
    EXPECT_TRUE(holding->IsSelfAssigned());
    EXPECT_EQ(holding->GetObjectiveTask()->GetType(), kTaskDefend);
}
