// The phase tasks of a Move plan and the fitting of the plan into the
// mission's time.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;
using Tasks = std::vector<CPodPtr<ScenTask>>;

// Gives an absolute time, counted from the world's current time and not from the scenario's start.
ZRDateTime In(PlanningWorld& w, uint32_t minutes) { return w.Now() + ZRDuration(minutes); }

// Runs CreatePhaseTask on the brigade's mission with a single waypoint, the west bank unless
// another is given. Every call adds another task to the plan, so tasks made earlier in a test
// still count later.
ScenTask* Phase(PlanningWorld& w, int type, int planType, ScenRealForce* unit, const Tasks& before = {},
                P at = place::kWestBank)
{
    return CreatePhaseTask(w.mission, type, planType, {at}, before, w.GroupOf(unit));
}

// The start is the later of one minute from now and the mission's start. The end is the mission's
// end, but at least one minute after the start. Priority and route type are copied from the
// mission task, which is why they are set before the first phase is made.
TEST(PhaseTask, WithoutPredecessorsItStartsAMinuteFromNowAndEndsNoEarlierThanTheMission)
{
    PlanningWorld w;
    ScenTask* mission = w.mission->GetMissionTask();
    mission->SetPriority(CPodFloat(2.5));
    mission->SetRouteType(kRouteSafest);
    ScenRealForce* company = w.companies[0][0];
    // A blank type is not kept: it is replaced by the type of the mission task, here a Move.
    ScenTask* task = Phase(w, kTaskBlank, kPlanTaskIndependentMove, company);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetType(), kTaskMove); // the mission's own
    EXPECT_EQ(task->GetPlanTaskType(), kPlanTaskIndependentMove);
    EXPECT_EQ(task->GetTaskClass(), kTaskClassPlan);
    EXPECT_TRUE(w.mission->ContainsTask(task));
    EXPECT_EQ(task->GetForce(), company);
    EXPECT_EQ(task->GetLocation(), place::kWestBank);
    EXPECT_TRUE(task->GetStartTime() == In(w, 1));
    EXPECT_TRUE(task->GetHHourTime() == task->GetStartTime());
    EXPECT_TRUE(task->GetEndTime() == mission->GetEndTime());
    EXPECT_EQ(task->GetPriority(), CPodFloat(2.5));
    EXPECT_EQ(task->GetRouteType(), kRouteSafest);

    // A mission that starts later, and one that ends before it starts.
    mission->SetStartTime(In(w, 90));
    task = Phase(w, kTaskMove, kPlanTaskMove, company);
    EXPECT_TRUE(task->GetStartTime() == In(w, 90));
    // The mission now ends at minute 30 but starts at 90. Taking its end would put the task's end
    // before its start, so the task ends at 90 + 1 = 91.
    mission->SetEndTime(In(w, 30));
    task = Phase(w, kTaskMove, kPlanTaskMove, company);
    EXPECT_TRUE(task->GetEndTime() == In(w, 91));
}

// An Unreachable Defend runs to the mission's end, so waiting for it would hold up whatever
// follows. The start is worked out from the other predecessors, and the defend is shortened to
// match them.
TEST(PhaseTask, AfterAnUnreachableDefendTheDefendIsCutToTheOthersEnd)
{
    PlanningWorld w;
    const std::vector<ScenRealForce*>& c = w.companies[0];
    ScenTask* stranded = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, c[0]);
    ScenTask* move = Phase(w, kTaskMove, kPlanTaskMove, c[1]);
    move->SetEndTime(In(w, 100));
    // The defend must end after minute 100, otherwise the cut below would not show.
    ASSERT_TRUE(stranded->GetEndTime() > In(w, 100));
    // The same predecessor twice is linked once.
    ScenTask* next = Phase(w, kTaskMove, kPlanTaskMove, c[2], {stranded, move, move});
    EXPECT_TRUE(stranded->GetEndTime() == In(w, 100));
    // The move ends at 100, so the next task starts at 101 and the defend is cut from the
    // mission's end to 100.
    EXPECT_TRUE(next->GetStartTime() == In(w, 101));
    EXPECT_TRUE(next->GetStartAtTime() == next->GetStartTime());
    // Three predecessors were passed but `move` is among them twice, so two links remain, and
    // `move` in turn has one follower.
    EXPECT_EQ(next->GetPrecedingTasks().size(), 2u);
    EXPECT_EQ(move->GetFollowingTasks().size(), 1u);
    EXPECT_TRUE(stranded->IsFollowingTask(next));

    // After Unreachable Defends alone there is nothing to cut them to.
    ScenTask* alone = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, c[0]);
    const ZRDateTime end = alone->GetEndTime();
    ScenTask* after = Phase(w, kTaskMove, kPlanTaskMove, c[0], {alone});
    EXPECT_TRUE(alone->GetEndTime() == end);
    // The defend still runs to its old end, and the follower does not wait for it: it starts one
    // minute from now, as if it had no predecessor.
    EXPECT_TRUE(after->GetStartTime() == In(w, 1));
}

TEST(PhaseTask, ABridgeTaskIsAtMost1000WideAndDeepWithoutPreparationAndAStaticUnitStaysWhereItIs)
{
    PlanningWorld w;
    ScenTask* mission = w.mission->GetMissionTask();
    // The frontage lies above the limit of 1000 and the depth below it. The bridge task's frontage
    // is cut to 1000, while the Move made from the same mission keeps 1500 and the rest level of
    // 2.
    mission->SetFrontage(1500);
    mission->SetDepth(800);
    mission->SetRestLevel(2);
    ScenTask* bridge = Phase(w, kTaskConstructBridge, 29, w.engineers);
    EXPECT_EQ(bridge->GetFrontage(), 1000);
    EXPECT_LE(bridge->GetDepth(), 1000);
    EXPECT_EQ(bridge->GetRestLevel(), 0);
    ScenTask* move = Phase(w, kTaskMove, kPlanTaskMove, w.engineers);
    EXPECT_EQ(move->GetFrontage(), 1500);
    EXPECT_EQ(move->GetRestLevel(), 2);

    ScenRealForce* fort = w.Unit(w.types.fortressBattery, w.brigade, P(400, 2600));
    ASSERT_TRUE(fort->IsStatic());
    struct Case {
        int type;
        bool atUnit;
    };
    // A static unit can't go to the waypoint, so its Defend and Move are placed where it stands.
    // Bombard and Fire keep the waypoint as their location.
    for (const Case& c : {Case{kTaskDefend, true}, Case{kTaskMove, true}, Case{kTaskBombard, false},
                          Case{kTaskFire, false}})
        EXPECT_EQ(Phase(w, c.type, kPlanTaskUnspecified, fort)->GetLocation(),
                  c.atUnit ? fort->GetLocation() : place::kWestBank)
            << c.type;
}

// One link is enough to keep a defend in the plan. `isolated` has neither predecessor nor follower
// and is handed over; `followed` has a Move after it and stays, along with its company in the main
// group.
TEST(ReleaseIsolatedDefends, AnUnreachableDefendWithoutLinksIsHandedOverWithItsUnits)
{
    PlanningWorld w;
    const std::vector<ScenRealForce*>& c = w.companies[1];
    ScenTask* isolated = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, c[0]);
    ScenTask* followed = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, c[1]);
    Phase(w, kTaskMove, kPlanTaskMove, c[2], {followed});
    ScenForceGroup* main = w.mission->GetMainForceGroup();
    ASSERT_TRUE(main->Contains(c[0]));
    ReleaseIsolatedUnreachableDefends(w.mission);
    // HasTask is the test for a task that was handed over. Merely being one of the plan's phase
    // tasks does not make it true, as `followed` shows.
    EXPECT_TRUE(w.mission->HasTask(isolated));
    EXPECT_FALSE(w.mission->HasTask(followed));
    EXPECT_FALSE(main->Contains(c[0]));
    EXPECT_TRUE(main->Contains(c[1]));
}

class FitPlan : public ::testing::Test {
protected:
    // The brigade's two battalion moves end at the minutes from now.
    void EndMovesAt(uint32_t minutes)
    {
        // Just the end times change; the moves keep their starts and links.
        for (ScenTask* task : w.battalionTasks)
            task->SetEndTime(In(w, minutes));
    }
    ScenTask* Mission() { return w.mission->GetMissionTask(); }
    ScenTask* Objective() { return w.mission->GetObjectiveTask(); }

    PlanningWorld w;
};

TEST_F(FitPlan, APlanEndingAtTheMissionsEndIsLeftAloneOneEndingEarlierPullsItIn)
{
    ASSERT_TRUE(Mission()->GetEndTime() == In(w, 600));
    // This defend ends at 700, past the mission, but Unreachable Defends don't count towards the
    // plan's end. That is 600, the end of the moves, so there is nothing to fit and the defend is
    // left as it is.
    ScenTask* stranded = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, w.companies[1][0]);
    stranded->SetEndTime(In(w, 700));
    EndMovesAt(600);
    EXPECT_EQ(FitPlanToMissionTime(w.mission), 0);
    EXPECT_TRUE(Mission()->GetEndTime() == In(w, 600));
    EXPECT_TRUE(stranded->GetEndTime() == In(w, 700));

    // Earlier: the mission, the handed-over tasks and the stranded end then.
    ScenTask* handed = Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, w.companies[1][1]);
    w.mission->AddLinkedTask(handed);
    EndMovesAt(400);
    EXPECT_EQ(FitPlanToMissionTime(w.mission), 0);
    EXPECT_TRUE(Mission()->GetEndTime() == In(w, 400));
    EXPECT_TRUE(stranded->GetEndTime() == In(w, 400));
    EXPECT_TRUE(handed->GetEndTime() == In(w, 400));
    // Pulling the mission in to 400 leaves the objective at 600. This is what lets the mission
    // grow again to 500 below without asking for more time.
    EXPECT_TRUE(Objective()->GetEndTime() == In(w, 600));

    // Later, within the objective: the mission follows.
    EndMovesAt(500);
    EXPECT_EQ(FitPlanToMissionTime(w.mission), 0);
    EXPECT_TRUE(Mission()->GetEndTime() == In(w, 500));
}

// With the two moves gone no task is left that sets an end for the plan. The mission must keep its
// 600 and not be pulled in to some empty value.
TEST_F(FitPlan, APlanOfUnreachableDefendsAloneLeavesTheMissionsEnd)
{
    for (ScenTask* task : w.battalionTasks)
        w.mission->RemovePlanTask(task);
    Phase(w, kTaskDefend, kPlanTaskUnreachableDefend, w.companies[1][0]);
    EXPECT_EQ(FitPlanToMissionTime(w.mission), 0);
    EXPECT_TRUE(Mission()->GetEndTime() == In(w, 600));
}

TEST_F(FitPlan, AnOverrunOfAnObjectiveTheUnitGaveItselfLacksTime)
{
    // The objective comes from the unit itself, so there is no assigner's plan to ask for the
    // missing 100 minutes. The result is 4, and neither end time is changed.
    ASSERT_EQ(Objective()->GetAssigner(), Mission()->GetForce());
    EndMovesAt(700);
    EXPECT_EQ(FitPlanToMissionTime(w.mission), 4);
    EXPECT_TRUE(Mission()->GetEndTime() == In(w, 600));
    EXPECT_TRUE(Objective()->GetEndTime() == In(w, 600));
}

TEST_F(FitPlan, AnOverrunTheAssignersPlanTakesOnMovesTheObjective)
{
    // The first battalion's plan under its Move; the brigade's own mission
    // has the rest of the scenario to give.
    ScenTask* boss = w.battalionTasks[0];
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ASSERT_EQ(plan->GetObjectiveTask()->GetAssigner(), w.brigade);
    // AddPlanTask takes absolute minutes, hence the conversion. The move ends at 660, an overrun
    // of 60 that is passed upwards: the mission and the objective end with the move, and the boss
    // task gets 60 minutes more.
    ScenTask* move = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskMove, In(w, 10).GetMinutes(),
                                           In(w, 660).GetMinutes(), w.GroupOf(w.companies[0][0]));
    const ZRDateTime bossEnd = boss->GetEndTime();
    EXPECT_EQ(FitPlanToMissionTime(plan), 0);
    EXPECT_TRUE(plan->GetMissionTask()->GetEndTime() == move->GetEndTime());
    EXPECT_TRUE(plan->GetObjectiveTask()->GetEndTime() == move->GetEndTime());
    EXPECT_TRUE(boss->GetEndTime() == bossEnd + ZRDuration(60));
}

TEST_F(FitPlan, WithoutSlackTheTasksAreMovedEarlierWhenThereIsTimeForIt)
{
    struct Case {
        uint32_t end;
        int result;
    };
    // The battalion's own plan, its objective from the brigade, no boss task:
    // the objective ends in 600 minutes.
    for (const Case& c : {Case{700, 0}, Case{1300, 4}}) {
        scentest::MissionSetup setup;
        setup.subject = w.battalions[1];
        setup.taskType = kTaskMove;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = In(w, 600).GetMinutes();
        ScenMissionPlan* plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
        // No boss task means no slack to take from above, and the next check rules out an
        // objective the unit gave itself. Moving the tasks earlier is then what remains to be
        // tried.
        ASSERT_EQ(plan->GetBossTask(), nullptr);
        ASSERT_NE(plan->GetObjectiveTask()->GetAssigner(), plan->GetMissionTask()->GetForce());
        ScenTask* move = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskMove, In(w, 200).GetMinutes(),
                                               In(w, c.end).GetMinutes(), w.GroupOf(w.companies[1][0]));
        EXPECT_EQ(FitPlanToMissionTime(plan), c.result) << c.end;
        if (c.result == 0) {
            EXPECT_TRUE(move->GetEndTime() == In(w, 600)) << c.end;
            EXPECT_TRUE(move->GetStartTime() == In(w, 100)) << c.end;
            EXPECT_TRUE(plan->GetMissionTask()->GetEndTime() == In(w, 600)) << c.end;
        }
    }
}

// One task is made for the main group as a whole, not one for each unit. Whether it is a Move or a
// Defend depends on whether the headquarters already stands on the destination.
TEST(FormationMove, TheWholeGroupMovesAsOneOrHoldsWhereItStands)
{
    PlanningWorld w;
    ScenTask* mission = w.mission->GetMissionTask();
    FPRouteOutput none;
    ScenTask* task = PlanFormationMove(w.mission, none);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetType(), kTaskMove);
    EXPECT_EQ(task->GetPlanTaskType(), kPlanTaskMove);
    EXPECT_EQ(task->GetForceGroup()->GetNodeCount(), w.mission->GetMainForceGroup()->GetNodeCount());
    EXPECT_TRUE(task->GetEndTime() > task->GetStartAtTime());

    // The mission's route from the headquarters to the destination is taken whole.
    FPRouteOutput route;
    // The first and last points match the headquarters and the destination, so the route can be
    // used unchanged, with the detour point in the middle kept.
    route.GetPoints().push_back(w.brigade->GetLocation());
    route.GetPoints().push_back(P(1600, 1550));
    route.GetPoints().push_back(mission->GetLocation());
    task = PlanFormationMove(w.mission, route);
    EXPECT_EQ(task->GetRoutePoints(), route.GetPoints());

    // On the destination: a Reachable Defend in the mission's times.
    w.brigade->SetLocation(mission->GetLocation());
    task = PlanFormationMove(w.mission, none);
    EXPECT_EQ(task->GetType(), kTaskDefend);
    EXPECT_EQ(task->GetPlanTaskType(), kPlanTaskReachableDefend);
    EXPECT_TRUE(task->GetEndTime() == mission->GetEndTime());
}

} // namespace
