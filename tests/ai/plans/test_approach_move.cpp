// The journeys a doctrine hands to plan scheduling: the approach Move to the
// place of the task, timed against the objective and the H hour, and the exit
// Withdraw.
#include <gtest/gtest.h>

#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;

// A scripted doctrine whose task duration a test sets, for the level 0 (the
// Max rate of a reorganisation) and any other.
class TimedDoctrine : public scentest::ScriptedPlanDoctrine {
public:
    explicit TimedDoctrine(int taskType) : ScriptedPlanDoctrine(taskType) {}
    ZRDuration GetTaskDuration(bool&, ScenTask*, int, int level, int, const ForceGroupValues*,
                               ScenTask*) override
    {
        ++durationCalls;
        return level == 0 ? atMax : atNormal;
    }
    ZRDuration atNormal{60};
    ZRDuration atMax{60};
    int durationCalls = 0;
};

// What the Move doctrine is handed to plan.
struct Seen {
    int type = -1;
    int moveRate = -1;
    int planTaskType = -1;
    CPodFloat aggression;
    ZRDateTime start, end, hHour, startAt;
};

void Watch(scentest::ScriptedPlanDoctrine& doctrine, Seen& seen)
{
    doctrine.whilePlanning = [&seen](ScenMissionPlan& p) {
        const ScenTask* task = p.GetMissionTask();
        if (!task)
            return;
        seen.type = task->GetType();
        seen.moveRate = task->GetMoveRate();
        seen.planTaskType = task->GetPlanTaskType();
        seen.aggression = task->GetAggression();
        seen.start = task->GetStartTime();
        seen.end = task->GetEndTime();
        seen.hHour = task->GetHHourTime();
        seen.startAt = task->GetStartAtTime();
    };
}

ScenMissionPlan* MissionOf(PlanningWorld& w, int type, int endAfter)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), w.battalions[0]);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = planworld::place::kObjective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + endAfter;
    return scentest::AddMissionPlan(*opPlan, setup);
}

int CountTasks(PlanningWorld& w) { return w.Db().CountObjects(ScenTask::StaticClassNumber()); }

TEST(ApproachMove, ItsTimesFitBetweenNowAndTheObjectivesEnd)
{
    {
        // The objective ends before the next minute: the move starts at its end.
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, kTaskHold, 600);
        plan->GetObjectiveTask()->SetEndTime(w.Now());
        TimedDoctrine move(kTaskMove);
        Seen seen;
        Watch(move, seen);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), 0);
        ASSERT_EQ(move.calls, 1);
        EXPECT_EQ(seen.type, kTaskMove);
        EXPECT_TRUE(seen.start == w.Now());
        EXPECT_TRUE(seen.end == w.Now());
        EXPECT_TRUE(seen.hHour == seen.start);
    }
    {
        // A Move that cannot be timed has no route: 5, and no move is left.
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, kTaskHold, 600);
        TimedDoctrine move(kTaskMove);
        move.atNormal = move.atMax = ZRDuration(0);
        const int before = CountTasks(w);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), 5);
        EXPECT_EQ(move.calls, 0);
        EXPECT_EQ(CountTasks(w), before);
    }
    {
        // No time is left before the scenario's end: 4, and no move is left.
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, kTaskHold, 600);
        w.Root().SetEndTime(w.Now() + ZRDuration(1));
        TimedDoctrine move(kTaskMove);
        const int before = CountTasks(w);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), 4);
        EXPECT_EQ(CountTasks(w), before);
    }
}

TEST(ApproachMove, AWithdrawalApproachesAtTheLowestAggression)
{
    for (int type : {kTaskWithdraw, kTaskHold}) {
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, type, 600);
        plan->GetObjectiveTask()->SetAggression(CPodFloat(0.5));
        TimedDoctrine move(kTaskMove);
        Seen seen;
        Watch(move, seen);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), 0) << type;
        EXPECT_EQ(seen.aggression, type == kTaskWithdraw ? CPodFloat(10) / CPodFloat(100) : CPodFloat(0.5)) << type;
    }
}

TEST(ApproachMove, AnAdvanceToTheFormingUpPlaceIsHastenedBeforeTheHHourOrLacksTime)
{
    struct Case {
        const char* name;
        int move, reorgNormal, reorgMax;
        int result;
        int rate; // the rate the move is planned at
    };
    // The H hour is 100 minutes off and the move is to set out in 5: a slack
    // of 96 minutes for the move and the reorganisation.
    for (const Case& c : {Case{"time enough", 60, 20, 10, 0, 1}, Case{"hastened", 90, 30, 20, 0, 0},
                          Case{"too late even at Max", 120, 120, 96, 4, -1}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, kTaskAttack, 600);
        ScenTask* objective = plan->GetObjectiveTask();
        ScenTask* mission = plan->GetMissionTask();
        mission->SetPlanTaskType(kPlanTaskAdvanceToFUP);
        mission->SetMoveRate(1);
        objective->SetMoveRate(1);
        const ZRDateTime hHour = w.Now() + ZRDuration(100);
        objective->SetHHourTime(hHour);
        mission->SetHHourTime(hHour);
        mission->SetStartAtTime(w.Now() + ZRDuration(5));
        ASSERT_TRUE(objective->IsHHourPendingWithinTask()) << c.name;
        TimedDoctrine move(kTaskMove);
        move.atNormal = move.atMax = ZRDuration(c.move);
        TimedDoctrine reorg(kTaskReorg);
        reorg.atNormal = ZRDuration(c.reorgNormal);
        reorg.atMax = ZRDuration(c.reorgMax);
        Seen seen;
        Watch(move, seen);
        const int before = CountTasks(w);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), c.result) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(move.calls, 0) << c.name;
            EXPECT_EQ(CountTasks(w), before) << c.name;
            continue;
        }
        ASSERT_EQ(move.calls, 1) << c.name;
        EXPECT_EQ(seen.planTaskType, kPlanTaskAdvanceToFUP) << c.name;
        EXPECT_EQ(seen.moveRate, c.rate) << c.name;
        if (c.rate == 0) // it arrives the reorganisation time before the H hour
            EXPECT_TRUE(seen.end == hHour - ZRDuration(c.reorgMax)) << c.name;
        else
            EXPECT_TRUE(seen.end == w.Now() + ZRDuration(5 + c.move)) << c.name;
    }
}

TEST(ExitMove, AWithdrawOfTheCoreForcesAlongTheObjectivesWaypoints)
{
    PlanningWorld w;
    ScenMissionPlan* plan = MissionOf(w, kTaskExit, 300);
    scentest::ScriptedPlanDoctrine withdraw(kTaskWithdraw);
    const ScenTask* made = nullptr;
    std::vector<ZRPoint<int32_t>> route, expected;
    plan->GetObjectiveTask()->CopyWaypointsTo(expected);
    int members = -1;
    withdraw.whilePlanning = [&](ScenMissionPlan& p) {
        made = p.GetMissionTask();
        made->CopyWaypointsTo(route);
        members = made->GetForceGroup()->GetNodeCount();
    };
    EXPECT_EQ(PlanDoctrine::PlanExitMove(plan, 2, 0, 0), 0);
    ASSERT_EQ(withdraw.calls, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), kTaskWithdraw);
    EXPECT_EQ(made->GetTaskClass(), kTaskClassTempMission);
    EXPECT_EQ(route, expected);
    EXPECT_EQ(members, plan->GetCoreForceGroup()->GetNodeCount());
    EXPECT_TRUE(made->GetEndTime() == plan->GetObjectiveTask()->GetEndTime());
}

} // namespace
