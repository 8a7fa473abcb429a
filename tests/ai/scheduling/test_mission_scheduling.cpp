// Scheduling a mission with a scripted doctrine: pruning, the work task, the
// support tasks, success and every way back from a failure; and the end of a
// mission plan with its events.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ai/plans/PositionChoice.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/ScenReport.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "SchedulingFixture.h"

using namespace schedtest;
using scentest::ScriptedPlanDoctrine;

namespace {

// Entries whose Current() is null are passed over, so the number covers the tasks the database
// still yields. The failure test takes it before and after a run, and a difference of one there
// means one task made or deleted.
int CountTasks(CPodDatabase& db)
{
    int n = 0;
    for (CPodClassIterator<ScenTask> it(db); !it.AtEnd(); it.Next())
        n += it.Current() ? 1 : 0;
    return n;
}

// Tasks of the plan's lists or its mission and objective, and tasks no plan or
// order holds; an orphan is a class 0 or 1 task that its plan does not hold.
std::vector<const ScenTask*> FindOrphanTasks(CPodDatabase& db)
{
    std::vector<const ScenTask*> orphans;
    for (CPodClassIterator<ScenTask> it(db); !it.AtEnd(); it.Next()) {
        const ScenTask* task = it.Current();
        // Tasks of other classes are left out before the plan is asked, because the test for being
        // held below is meant for the plan's own tasks and its mission task.
        if (!task || (task->GetTaskClass() != kTaskClassPlan && task->GetTaskClass() != kTaskClassDerivedMission))
            continue;
        const ScenMissionPlan* plan = task->GetMissionPlan();
        // A task without a plan counts as an orphan too, since held is then false. With a plan,
        // one of the four places is enough, so a support task that left the plan's list but still
        // stands on the obsolete list is held.
        const bool held = plan && (plan->ContainsTask(task) || plan->GetMissionTask() == task ||
                                   plan->IsObsoleteTask(task) || plan->HasTask(task));
        if (!held)
            orphans.push_back(task);
    }
    return orphans;
}

} // namespace

// Puts all units on one point, so that a test which needs a unit somewhere else has to move it
// itself, as the way-point test does with A Coy.
class MissionSchedulingTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    // The scheduling object is fetched anew on each call. The failure test replaces it with a
    // recorder, and a reference kept from before that swap would not lead to the recorder.
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }
};

TEST_F(MissionSchedulingTest, WaypointsPassedAreRemovedButNeverTheLastAndNotForADelay)
{
    struct Case {
        int bossType;
        int standOn;
        int expectedLeft;
    };
    // Standing on the second of four: the first two go. On the last: nothing
    // goes. A Delay boss keeps every way-point.
    for (const Case& c : {Case{kTaskMove, 1, 2}, Case{kTaskMove, 3, 4}, Case{kTaskDelay, 1, 4}}) {
        ScenMissionPlan* hqMission = Mission(kTaskMove);
        ScenTask* boss = Task(hqMission, c.bossType, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
        boss->SetWaypoints({Point(20000, 0), Point(30000, 0), Point(40000, 0), Point(50000, 0)});
        coyA->SetLocation(boss->GetWaypoint(c.standOn));
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
        ScenTask* objective = plan->GetObjectiveTask();
        // The objective gets a list of its own with the same points, because the pruning has to
        // reach both the boss task and the objective. Pruning just one would leave the two counts
        // below different.
        objective->SetWaypoints({Point(20000, 0), Point(30000, 0), Point(40000, 0), Point(50000, 0)});
        ScriptedPlanDoctrine doctrine(c.bossType);
        EXPECT_EQ(coyA->GetPlanScheduling()->ScheduleMission(plan, 2, 1, 0, nullptr), 0);
        EXPECT_EQ(boss->GetWaypointCount(), c.expectedLeft) << c.bossType << " on " << c.standOn;
        EXPECT_EQ(objective->GetWaypointCount(), c.expectedLeft);
        // The objective's location is still the last way-point, whichever way-points were removed
        // before it.
        EXPECT_EQ(objective->GetLocation(), Point(50000, 0));
    }
}

TEST_F(MissionSchedulingTest, SuccessMakesTheWorkTaskTheMissionTaskAndKeepsTheDoctrinesTasks)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    // The old tasks are held by CPtr from before the run, so that IsLive can still be asked about
    // them after scheduling has deleted them.
    CPtr<ScenTask> oldMission(plan->GetMissionTask());
    CPtr<ScenTask> oldTask(Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kEnd - 200, {coyA}));
    // Any count would do here as long as it is not the default. It has to come back as 3 at the
    // end, whatever scheduling does with it on the way.
    plan->SetScheduleCount(3);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    doctrine.orders = {{coyA, kTaskDefend, kPlanTaskMainDefend}, {coyB, kTaskDefend, kPlanTaskReserve}};
    bool workTaskSet = false;
    // The work task exists on the plan just while the doctrine plans and is null again after the
    // call, so it has to be looked at from inside this callback. The flag starts as false, which
    // makes the test fail if the callback does not run.
    doctrine.whilePlanning = [&](ScenMissionPlan& p) { workTaskSet = p.GetWorkTask() == p.GetMissionTask(); };

    // The arguments after the plan are the mode, the report-now flag, the reaction and a given
    // work task. With null for the last one, scheduling makes its own work task, and on success
    // that task becomes the mission task.
    EXPECT_EQ(Hq().ScheduleMission(plan, 2, 1, 4, nullptr), 0);
    EXPECT_EQ(doctrine.calls, 1);
    EXPECT_EQ(doctrine.lastMode, 2);
    EXPECT_EQ(doctrine.lastReaction, 4);
    EXPECT_EQ(hq->GetReactionStatus(), 4);
    EXPECT_TRUE(workTaskSet);
    EXPECT_EQ(plan->GetWorkTask(), nullptr);
    ScenTask* mission = plan->GetMissionTask();
    ASSERT_NE(mission, nullptr);
    EXPECT_NE(mission, oldMission.Get());
    // On success the former mission task and the former plan tasks are deleted, not just detached.
    // The plan then holds the two tasks the doctrine made, in the order in which it made them.
    EXPECT_FALSE(IsLive(oldMission.Get()));
    EXPECT_FALSE(IsLive(oldTask.Get()));
    EXPECT_EQ(mission->GetStatus(), kTaskCurrent);
    EXPECT_EQ(mission->GetTaskClass(), kTaskClassDerivedMission);
    EXPECT_EQ(plan->GetObjectiveTask()->GetStatus(), kTaskCurrent);
    ASSERT_EQ(plan->GetPlanTasks().size(), 2u);
    EXPECT_EQ(plan->GetPlanTasks()[0].Get(), doctrine.made[0].Get());
    EXPECT_EQ(plan->GetScheduleCount(), 3);
    EXPECT_TRUE(plan->GetCoreForceGroup()->HasSameForces(*mission->GetForceGroup()));
    EXPECT_TRUE(FindOrphanTasks(db).empty());
}

TEST_F(MissionSchedulingTest, AStaticDefendTaskSurvivesASuccessfulReplanAndItsGroupStaysOut)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* support = Task(plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kEnd - 200, {coyB});
    // The support task now stands both in the plan's task list and on the obsolete list. Both have
    // to be true again after the run, while the pending list, used during scheduling, must no
    // longer name it.
    plan->AddObsoleteTask(support);
    ScenTask* linked = Task(plan, kTaskDefend, kPlanTaskFirebase, kNow, kEnd - 200, {coyA});
    // The task is taken out of the plan's list first, so that the linked list is the one place
    // left that holds it. Otherwise its survival would say nothing about linked tasks.
    plan->RemovePlanTask(linked);
    plan->AddLinkedTask(linked);
    plan->SetScheduleCount(1);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    doctrine.orders = {{coyA, kTaskDefend, kPlanTaskMainDefend}};
    // Both values start as the opposite of what is expected, true against false and -1 against 1,
    // so a callback that is not run cannot pass for a good result.
    bool coyBPlans = true;
    int countWhilePlanning = -1;
    doctrine.whilePlanning = [&](ScenMissionPlan& p) {
        // B Coy is busy with the surviving support task, so it has to be missing from the
        // mission's forces as well as from the core forces while the doctrine hands out its
        // orders.
        coyBPlans = p.GetMissionTask()->GetForceGroup()->Contains(coyB) || p.GetCoreForceGroup()->Contains(coyB);
        countWhilePlanning = p.GetScheduleCount();
    };

    EXPECT_EQ(Hq().ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    EXPECT_FALSE(coyBPlans);
    // A Static Defend task is not counted into the schedule count.
    EXPECT_EQ(countWhilePlanning, 1);
    EXPECT_EQ(plan->GetScheduleCount(), 1);
    EXPECT_TRUE(plan->IsObsoleteTask(support));
    EXPECT_TRUE(plan->ContainsTask(support));
    EXPECT_FALSE(plan->HasPendingTask(support));
    // The saved linked task is forgotten, not deleted.
    EXPECT_TRUE(IsLive(linked));
    EXPECT_FALSE(plan->HasTask(linked));
    // At this point the task is live but on none of the plan's lists. This gives it a holder again
    // before the fixture is taken down.
    plan->AddLinkedTask(linked);
}

TEST_F(MissionSchedulingTest, ANonDepotSupportTaskCountsWhileTheDoctrinePlansAndTheCountIsPutBack)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* support = Task(plan, kTaskConstructBridge, kPlanTaskConstructBridge, kNow, kEnd - 200, {coyB});
    plan->AddObsoleteTask(support);
    plan->SetScheduleCount(2);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    int seen = -1;
    doctrine.whilePlanning = [&](ScenMissionPlan& p) {
        seen = p.GetScheduleCount();
        // The doctrine sees 2 + 1 = 3. Writing 9 here tells a restored count from a corrected one:
        // taking the support task off again would give 8, while putting the saved value back gives
        // 2.
        p.SetScheduleCount(9);
    };
    EXPECT_EQ(Hq().ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(plan->GetScheduleCount(), 2);
}

namespace {

// Notes each dropped mission and leaves the plan as the undo left it.
class DropRecorder : public ScenPlanScheduling {
public:
    struct Drop {
        const ScenMissionPlan* plan;
        int reason;
        int replanFlag;
    };
    using ScenPlanScheduling::ScenPlanScheduling;
    void DropMission(ScenMissionPlan* plan, int reason, int replanFlag) override
    {
        drops.push_back({plan, reason, replanFlag});
    }
    std::vector<Drop> drops;
};

} // namespace

TEST_F(MissionSchedulingTest, FailureFromEveryStartLeavesNoTaskBehind)
{
    auto recorder = std::make_unique<DropRecorder>(hq);
    // The reference has to be taken before the move, because the unique_ptr is empty afterwards.
    // The object itself stays where it is and belongs to the headquarters from then on.
    DropRecorder& drops = *recorder;
    hq->SetPlanScheduling(std::move(recorder));
    struct Case {
        bool withMission;
        bool givenWorkTask;
        int reportNow;
        int expected;
    };
    // With report-now 1 a failure of a work task made here is dealt with (0);
    // with a given work task the reason comes back.
    for (const Case& c : {Case{true, false, 0, 5}, Case{true, false, 1, 0}, Case{false, false, 0, 5},
                          Case{true, true, 1, 5}, Case{true, true, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.withMission << c.givenWorkTask << c.reportNow);
        ScenMissionPlan* plan = Mission(kTaskDefend);
        CPtr<ScenTask> oldMission(plan->GetMissionTask());
        if (!c.withMission) {
            // The plan lets go of the mission task before that task is deleted, so it does not
            // keep a pointer to a deleted task when scheduling starts.
            plan->SetMissionTask(nullptr);
            oldMission->Delete();
        }
        CPtr<ScenTask> planTask(Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow, kEnd - 200, {coyA}));
        CPtr<ScenTask> support(Task(plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kEnd - 200, {coyB}));
        plan->AddObsoleteTask(support.Get());
        CPtr<ScenTask> given;
        if (c.givenWorkTask)
            given = Hq().MakeWorkTask(plan, 2, true);
        // Counted after the given work task is made, so that task is part of the number. Its
        // deletion gives before - 1, an undone run gives before, and a work task that stays as the
        // missing mission task gives before + 1.
        const int before = CountTasks(db);
        ScriptedPlanDoctrine doctrine(kTaskDefend);
        doctrine.script = ScriptedPlanDoctrine::Script::kFail;
        doctrine.failReason = 5;
        // The doctrine makes this task first and then fails with reason 5, so there is something
        // to undo. Every task in made has to be gone afterwards, while the plan's earlier task for
        // the same company has to be back.
        doctrine.orders = {{coyA, kTaskDefend, kPlanTaskMainDefend}};

        EXPECT_EQ(Hq().ScheduleMission(plan, 2, c.reportNow, 0, given.Get()), c.expected);
        EXPECT_EQ(plan->GetWorkTask(), nullptr);
        for (const CPtr<ScenTask>& made : doctrine.made)
            EXPECT_FALSE(IsLive(made.Get()));
        EXPECT_TRUE(IsLive(planTask.Get()));
        EXPECT_TRUE(plan->ContainsTask(planTask.Get()));
        EXPECT_TRUE(plan->IsObsoleteTask(support.Get()));
        EXPECT_FALSE(plan->HasPendingTask(support.Get()));
        if (c.givenWorkTask) {
            // A given work task that did not stay the mission task is gone.
            EXPECT_FALSE(IsLive(given.Get()));
            EXPECT_EQ(plan->GetMissionTask(), oldMission.Get());
            EXPECT_EQ(CountTasks(db), before - 1);
        } else if (c.withMission) {
            EXPECT_EQ(plan->GetMissionTask(), oldMission.Get());
            EXPECT_EQ(CountTasks(db), before);
        } else {
            // A fresh work task stands in as the mission task.
            ASSERT_NE(plan->GetMissionTask(), nullptr);
            EXPECT_EQ(plan->GetMissionTask()->GetTaskClass(), kTaskClassDerivedMission);
            EXPECT_EQ(CountTasks(db), before + 1);
        }
        EXPECT_TRUE(FindOrphanTasks(db).empty());
        // A work task made here hands the failure on, re-planning as reported.
        if (!c.givenWorkTask) {
            ASSERT_EQ(drops.drops.size(), 1u);
            EXPECT_EQ(drops.drops[0].plan, plan);
            EXPECT_EQ(drops.drops[0].reason, 5);
            EXPECT_EQ(drops.drops[0].replanFlag, c.reportNow);
        } else {
            EXPECT_TRUE(drops.drops.empty());
        }
        // The recorder lives through all the cases. Without clearing it, the second case would
        // find two drops where exactly one is expected.
        drops.drops.clear();
    }
}

TEST_F(MissionSchedulingTest, ADoctrineThatEndsThePlanItselfLeavesNoOrphanTask)
{
    ScenMissionPlan* hqMission = Mission(kTaskMove);
    ScenTask* boss = Task(hqMission, kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ScenTask* planTask = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskMainDefend, kNow, kEnd - 200);
    ScenTask* support = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskStaticDefend, kNow, kEnd - 200);
    plan->AddObsoleteTask(support);
    CPtr<ScenTask> keepPlanTask(planTask);
    CPtr<ScenTask> keepSupport(support);
    // This plan has a superior's task above it, so ending it marks it abandoned and leaves it in
    // place. A plan without such a task is deleted instead, as the next test shows.
    CPtr<ScenMissionPlan> keepPlan(plan);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    doctrine.script = ScriptedPlanDoctrine::Script::kEndPlan;
    doctrine.endReason = 5;
    ScenPlanScheduling& coy = *coyA->GetPlanScheduling();
    const int32_t count = plan->GetScheduleCount();

    // The result is 0 although the doctrine ended the plan with reason 5: the end was already
    // dealt with inside the call, so there is no failure left for the caller to handle.
    EXPECT_EQ(coy.ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_FALSE(IsLive(keepPlanTask.Get()));
    EXPECT_FALSE(IsLive(keepSupport.Get()));
    EXPECT_EQ(plan->GetMissionTask(), nullptr);
    EXPECT_EQ(plan->GetScheduleCount(), count + 0);
    EXPECT_TRUE(FindOrphanTasks(db).empty());
    // The superior hears of it.
    EXPECT_EQ(boss->GetAbandonMissionEvents().size(), 1u);
}

TEST_F(MissionSchedulingTest, ASelfAssignedPlanEndedDuringItsSchedulingIsDeletedAndNothingIsWrittenIntoIt)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    // Ending deletes this plan during the call below. The pointer is held so that IsLive can be
    // asked about it afterwards.
    CPtr<ScenMissionPlan> keepPlan(plan);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    doctrine.script = ScriptedPlanDoctrine::Script::kEndPlan;
    doctrine.endReason = 0;
    EXPECT_EQ(Hq().ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    EXPECT_FALSE(IsLive(plan));
    EXPECT_TRUE(FindOrphanTasks(db).empty());
}

TEST_F(MissionSchedulingTest, EndingASelfAssignedPlanDeletesIt)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    CPtr<ScenMissionPlan> keepPlan(plan);
    // Null is the answer for a plan that was deleted, so a caller must go on with the returned
    // pointer and not with the one it passed in. A plan that stays is returned itself.
    EXPECT_EQ(Hq().EndMissionPlan(plan, 0, nullptr), nullptr);
    EXPECT_FALSE(IsLive(plan));
}

TEST_F(MissionSchedulingTest, EndingAPlanResetsThePlannedPositionReleasesItsCrossingsAndTellsTheSuperior)
{
    struct Case {
        int reason;
        int status;
        bool toldAbandon;
        bool toldComplete;
    };
    // Reason 0 completes the plan and any other reason here abandons it. The superior is told in
    // both cases, but a suspended plan ends in silence: its status changes and its tasks go, yet
    // the boss task gets no event.
    for (const Case& c : {Case{5, ScenMissionPlan::kCurrent, true, false},
                          Case{0, ScenMissionPlan::kFuture, false, true},
                          Case{5, ScenMissionPlan::kSuspended, false, false}}) {
        ScenMissionPlan* hqMission = Mission(kTaskMove);
        ScenTask* boss = Task(hqMission, kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss, c.status);
        auto* crossing = new ScenCrossingPoint();
        db.Add(crossing);
        Keep(crossing);
        plan->SetCrossingPoint(crossing);
        // The point is set to something that is not null, so that its reset by the end of the plan
        // can be seen at all. The crossing point above serves the same purpose.
        plan->GetObjectiveTask()->SetPlanningPointOne(Point(3000, 3000));
        CPtr<ScenTask> planTask(scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskMainDefend, kNow, kEnd - 200));
        CPtr<ScenTask> mission(plan->GetMissionTask());

        EXPECT_EQ(coyA->GetPlanScheduling()->EndMissionPlan(plan, c.reason, nullptr), plan);
        EXPECT_EQ(plan->GetStatus(), c.reason ? ScenMissionPlan::kAbandoned : ScenMissionPlan::kCompleted);
        EXPECT_EQ(plan->GetObjectiveTask()->GetStatus(), c.reason ? kTaskAbandoned : kTaskCompleted);
        EXPECT_TRUE(plan->GetObjectiveTask()->GetPlanningPointOne().IsNull());
        EXPECT_EQ(plan->GetCrossingPoint(), nullptr);
        EXPECT_FALSE(IsLive(planTask.Get()));
        EXPECT_FALSE(IsLive(mission.Get()));
        EXPECT_EQ(boss->GetAbandonMissionEvents().size(), c.toldAbandon ? 1u : 0u);
        EXPECT_EQ(boss->GetCompleteMissionEvents().size(), c.toldComplete ? 1u : 0u);
    }
}

// A watcher hears the first way a plan ended, with its reason, before the
// plan's tasks go; deleting an ended plan is no second end, deleting a live one is one.
TEST_F(MissionSchedulingTest, AWatcherHearsHowEachPlanEnds)
{
    using End = std::tuple<int32_t, int32_t, int32_t, bool>;
    struct Heard : ScenMissionPlanWatcher {
        void PlanEnded(const ScenMissionPlan& plan, const ScenMissionPlanEnd& end) override
        {
            // The last value tells whether the plan still has tasks at the moment of the call. It
            // is true for the abandoned plan, which shows that the watcher is called before the
            // tasks are removed.
            ends.emplace_back(plan.GetObjectID(), end.way, end.reason, !plan.GetPlanTasks().empty());
        }
        std::vector<End> ends;
    } heard;
    ScenMissionPlan::SetWatcher(&heard);
    ScenTask* boss = Task(Mission(kTaskMove), kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
    ScenMissionPlan* abandoned = scentest::AddSubordinatePlan(*boss, ScenMissionPlan::kCurrent);
    CPtr<ScenMissionPlan> keepAbandoned(abandoned);
    CPtr<ScenTask> planTask(scentest::AddPlanTask(*abandoned, kTaskDefend, kPlanTaskMainDefend, kNow, kEnd - 200));
    coyA->GetPlanScheduling()->EndMissionPlan(abandoned, kReasonLackOfTime, nullptr);
    ScenMissionPlan* live = Mission(kTaskDefend);
    CPtr<ScenMissionPlan> keepLive(live);
    for (ScenMissionPlan* plan : {abandoned, live}) {
        // The abandoned plan has already reported its end, so deleting it adds no entry. The live
        // one reports kDeleted with reason 0, and with false because it was given no plan tasks.
        // The list therefore ends with two entries, not three.
        plan->GetOpPlan()->RemoveMissionPlan(plan);
        plan->Delete();
    }
    // The watcher is set for the class and not for one plan, so it outlasts this test. It has to
    // be cleared before heard goes out of scope, or later plans would call a destroyed object.
    ScenMissionPlan::SetWatcher(nullptr);
    EXPECT_EQ(heard.ends, (std::vector<End>{End{abandoned->GetObjectID(), ScenMissionPlanEnd::kEnded, kReasonLackOfTime, true},
                                            End{live->GetObjectID(), ScenMissionPlanEnd::kDeleted, 0, false}}));
}

TEST_F(MissionSchedulingTest, TheAbandonEventWaitsByTheCommandersEfficiencyAndAggression)
{
    struct Case {
        double rating;
        uint32_t delay;
    };
    // 10 x 0.5 = 5, x 0.5 = 2 (whole minutes each time); 10 x 1.5 = 15, x 1.5 = 22.
    for (const Case& c : {Case{1.0, 2}, Case{0.0, 22}}) {
        ScenMissionPlan* hqMission = Mission(kTaskMove);
        ScenTask* boss = Task(hqMission, kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
        ScenCommander* commander = coyA->GetCommander();
        if (!commander) {
            commander = new ScenCommander();
            db.Add(commander);
            coyA->SetCommander(commander);
        }
        // Both ratings get the same value, so the two factors are equal and the test does not show
        // which is applied first. A rating of 1.0 gives 0.5 each time and 0.0 gives 1.5.
        commander->SetEfficiency(CPodFloat(c.rating));
        commander->SetAggression(CPodFloat(c.rating));
        coyA->GetPlanScheduling()->EndMissionPlan(plan, 9, nullptr);
        ASSERT_EQ(boss->GetAbandonMissionEvents().size(), 1u);
        const ScenAbandonMissionEvent* event = boss->GetAbandonMissionEvents()[0].Get();
        EXPECT_EQ(event->GetTime().GetMinutes(), kNow + c.delay);
        EXPECT_EQ(event->GetReason(), 9);
    }
}

TEST_F(MissionSchedulingTest, SuccessRecordsTheSchedulingProcedure)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    // The clock is moved seven minutes on, so that the recorded time can be told from the
    // fixture's starting time.
    scenario->SetCurrentTime(ZRDateTime(kNow + 7));
    EXPECT_EQ(Hq().ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    SOPLastActionedTimes* times = hq->GetSOPTimes();
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->GetLastActionedTime(15), ZRDateTime(kNow + 7));
}

TEST_F(MissionSchedulingTest, ThePlayerHearsOfAnAbandonedMissionAndOfACompletedCurrentOne)
{
    auto* command = new ScenCommand();
    db.Add(command);
    // The player hears of A Coy through a command set from the headquarters down, so the command
    // has to be in the tree before the mission ends.
    ScenCommand::SetCommandInTree(hq, command);
    auto* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetName("Player");
    player->SetCommand(command);
    coyA->SetInPlayerPlan(true);
    struct Case {
        int reason;
        int status;
        const char* text; // null: no report
    };
    for (const Case& c : {Case{5, ScenMissionPlan::kCurrent, "Sir, 'A Coy' has abandoned its Defend mission - no valid route!"},
                          Case{5, ScenMissionPlan::kFuture, "Sir, 'A Coy' has abandoned its Defend mission - no valid route!"},
                          Case{0, ScenMissionPlan::kFuture, nullptr},
                          Case{0, ScenMissionPlan::kCurrent, "Sir, 'A Coy' has"}}) {
        ScenMissionPlan* hqMission = Mission(kTaskMove);
        ScenTask* boss = Task(hqMission, kTaskDefend, kPlanTaskUnspecified, kNow, kEnd - 200, {coyA});
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss, c.status);
        // Reports pile up over the cases, so each case compares with the number from just before
        // its own end.
        const size_t before = player->GetReports().size();
        coyA->GetPlanScheduling()->EndMissionPlan(plan, c.reason, nullptr);
        if (!c.text) {
            EXPECT_EQ(player->GetReports().size(), before) << c.reason << " " << c.status;
            continue;
        }
        ASSERT_EQ(player->GetReports().size(), before + 1) << c.reason << " " << c.status;
        // rfind with position 0 looks for the text at the very start, so this asks whether the
        // report begins with it. The completed case gives just the opening words and leaves the
        // rest of the sentence open.
        EXPECT_EQ(std::string(player->GetReports().back()->GetText()).rfind(c.text, 0), 0u)
            << player->GetReports().back()->GetText();
    }
}
