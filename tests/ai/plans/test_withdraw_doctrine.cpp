// The Withdraw doctrine: the rearguard that delays along the way, when one is
// spared, and the main body's Defend at the destination.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

// Back along the west bank, south of the battalion.
constexpr P kBackTo{600, 2600};

// The battalion's Withdraw mission, begun (by default) ten minutes ago.
ScenMissionPlan* WithdrawMission(PlanningWorld& w, int32_t startedAgo = 10)
{
    // An op plan the battalion already has is reused, so a second mission would join the same op
    // plan instead of replacing it.
    ScenRealForce* battalion = w.battalions[0];
    ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
    scentest::MissionSetup setup;
    setup.taskType = kTaskWithdraw;
    setup.location = kBackTo;
    // A negative startedAgo puts the start in the future. The cast wraps -30 to 2^32 - 30, and
    // subtracting that in unsigned arithmetic gives now + 30.
    setup.startMinute = w.Now().GetMinutes() - uint32_t(startedAgo);
    setup.endMinute = w.Now().GetMinutes() + 600;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
    // The whole battalion under it, in every group of the plan.
    ScenForceGroup* battalionGroup = w.GroupOf(battalion);
    for (ScenForceGroup* group : {plan->GetTotalForceGroup(), plan->GetCoreForceGroup(), plan->GetMainForceGroup(),
                                  plan->GetMissionTask()->GetForceGroup(), plan->GetObjectiveTask()->GetForceGroup()})
        battalionGroup->CopyTo(*group);
    // Most cases call the doctrine directly rather than through plan scheduling, so the helper
    // itself makes the mission task the plan's work task.
    plan->SetWorkTask(plan->GetMissionTask());
    return plan;
}

// Looks in the obsolete list first and then among the plan tasks, so a rearguard is found in
// whichever of the two lists holds it. Null means that neither does, which the cases use as proof
// that none was made.
ScenTask* RearguardOf(const ScenMissionPlan& plan)
{
    for (const auto& entry : plan.GetObsoleteTasks())
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskRearguard)
            return task;
    for (const auto& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskRearguard)
            return task;
    return nullptr;
}

// The first case is the control, which must yield a rearguard. Each of the others changes one
// condition from it, so a missing rearguard can be put down to that condition alone.
TEST(WithdrawDoctrine, NoRearguardOnTheSpotWithOneUsableLineUnitOrWithWorkOutstanding)
{
    struct Case {
        const char* name;
        bool onTheSpot;
        bool oneCompany;
        bool outstanding;
        bool rearguard;
    };
    for (const Case& c : {Case{"three companies, away", false, false, false, true},
                          Case{"on the withdrawal's place", true, false, false, false},
                          Case{"one usable line unit", false, true, false, false},
                          Case{"a discarded task outstanding", false, false, true, false}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = WithdrawMission(w);
        if (c.onTheSpot)
            w.battalions[0]->SetLocation(kBackTo);
        if (c.oneCompany) {
            // Refueling, two of the three are not usable.
            for (ScenRealForce* company : {w.companies[0][1], w.companies[0][2]})
                company->SetReactionStatus(5);
            // The reaction statuses change after the mission's groups were filled, so the core
            // group's values are asked for again before the doctrine plans with them.
            plan->GetCoreForceGroup()->GetValues(true);
        }
        // Held by a counted pointer because the task is read again after MakePlan has reworked the
        // plan.
        CPtr<ScenTask> mission(plan->GetMissionTask());
        // The outstanding task is a Defend of unspecified plan task type, so RearguardOf cannot
        // mistake it for a rearguard although it searches the same obsolete list.
        if (c.outstanding)
            plan->AddObsoleteTask(scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskUnspecified,
                                                        w.Now().GetMinutes(), w.Now().GetMinutes() + 60));
        // Sparing the rearguard is not a failure: the result is 0 in all four cases, and the
        // mission still turns into a Defend.
        EXPECT_EQ(PlanWithdraw::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(RearguardOf(*plan) != nullptr, c.rearguard) << c.name;
        EXPECT_EQ(mission->GetType(), kTaskDefend) << c.name;
        // The allocation lives only while the forces are shared.
        EXPECT_EQ(w.Db().CountObjects(PodClassNo::ScenForcesToTasksAllocation), 0) << c.name;
    }
}

TEST(WithdrawDoctrine, TheRearguardDelaysFromTheHeadquartersOrAlongTheObjectivesWaypoints)
{
    for (bool twoWaypoints : {false, true}) {
        PlanningWorld w;
        ScenMissionPlan* plan = WithdrawMission(w);
        ScenTask* objective = plan->GetObjectiveTask();
        const std::vector<P> way{P(800, 2000), kBackTo};
        // Only the objective gets the waypoints, so a rearguard route equal to them must have come
        // from the objective and not from the mission task.
        if (twoWaypoints)
            objective->LoadWaypoints(way);
        ScenTask* rearguard = PlanWithdraw::GetInstance()->CreateRearguardTask(plan);
        ASSERT_NE(rearguard, nullptr);
        EXPECT_EQ(rearguard->GetType(), kTaskDelay);
        EXPECT_EQ(rearguard->GetPlanTaskType(), kPlanTaskRearguard);
        EXPECT_EQ(rearguard->GetPriority(), CPodFloat(2.5));
        std::vector<P> points;
        rearguard->CopyWaypointsTo(points);
        if (twoWaypoints) {
            EXPECT_EQ(points, way);
        } else {
            // The size is asserted, not just expected, because the two elements are indexed right
            // after.
            ASSERT_EQ(points.size(), 2u);
            // The headquarters stands on open ground: its own place.
            EXPECT_EQ(points[0], w.battalions[0]->GetLocation());
            EXPECT_EQ(points[1], kBackTo);
        }
    }
}

// The start is the later of one minute from now and the mission's own start, but no later than the
// mission's end. The H hour follows the start that results.
TEST(WithdrawDoctrine, ARearguardOfAMissionBegunBeforeStartsAMinuteFromNowAndNeverAfterItsEnd)
{
    struct Case {
        int32_t startedAgo;
        uint32_t endIn; // minutes from now
        uint32_t startIn;
    };
    // A mission begun 10 minutes ago gives now + 1. One that begins in 30 minutes keeps its own
    // start, now + 30. One that ends now pulls the start back from now + 1 to now.
    for (const Case& c : {Case{10, 600, 1}, Case{-30, 600, 30}, Case{10, 0, 0}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = WithdrawMission(w, c.startedAgo);
        // Replaces the end that WithdrawMission set 600 minutes ahead. The first two cases keep
        // that value, and only the last shortens it.
        plan->GetMissionTask()->SetEndTime(w.Now() + ZRDuration(c.endIn));
        ScenTask* rearguard = PlanWithdraw::GetInstance()->CreateRearguardTask(plan);
        ASSERT_NE(rearguard, nullptr);
        EXPECT_EQ(rearguard->GetStartTime(), w.Now() + ZRDuration(c.startIn)) << c.startedAgo << " " << c.endIn;
        EXPECT_EQ(rearguard->GetHHourTime(), rearguard->GetStartTime());
    }
}

TEST(WithdrawDoctrine, TheRearguardIsMannedFromTheCoreGroupAndTheMainBodyKeepsTheRest)
{
    PlanningWorld w;
    ScenMissionPlan* plan = WithdrawMission(w);
    EXPECT_EQ(PlanWithdraw::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    ScenTask* rearguard = RearguardOf(*plan);
    ASSERT_NE(rearguard, nullptr);
    ScenForceGroup* guard = rearguard->GetForceGroup();
    ASSERT_TRUE(guard->HasRootForce());
    // What guards is out of the core group, which the mission keeps.
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // The two groups must be disjoint: a unit in both would be ordered to delay on the way and to
    // defend at the destination.
    EXPECT_FALSE(core->SharesForceWith(*guard));
    EXPECT_TRUE(core->HasSameForces(*plan->GetMissionTask()->GetForceGroup()));
}

// The unlisted run needs all three criteria from the call. The listed run starts with 1 and 24, so
// a final size of three means that only 25 was added and neither of the others was doubled.
TEST(WithdrawDoctrine, LineUnitsArePreferredAndCriteriaTwentyFiveAndTwentyFourAddedOnce)
{
    for (bool listed : {false, true}) {
        ScenFTTAllocationRequirement requirement;
        if (listed) {
            requirement.AddCriterion(AllocationCriterion{1, 0, 0, 0, 1});
            requirement.AddCriterion(AllocationCriterion{24, 1, 0, 0, 1});
        }
        PlanWithdraw::GetInstance()->SetAllocationCriteria(requirement);
        EXPECT_TRUE(requirement.HasCriterion(1, 1));
        EXPECT_TRUE(requirement.HasCriterion(24, 1));
        EXPECT_TRUE(requirement.HasCriterion(25, 1));
        EXPECT_EQ(requirement.GetCriteria().size(), 3u);
    }
}

} // namespace
namespace {

// The main body's Defend refused: plan scheduling puts the plan back as it
// was, with nothing of the withdrawal left behind.
TEST(WithdrawDoctrine, AFailedWithdrawalIsPutBackWithoutRearguardOrAllocation)
{
    PlanningWorld w;
    // Plan and objective are held by counted pointers, since both are examined after scheduling
    // has failed and undone its work.
    CPtr<ScenMissionPlan> plan(WithdrawMission(w));
    CPtr<ScenTask> objective(plan->GetObjectiveTask());
    // Takes the place of the Defend doctrine and refuses with reason 16. The same 16 must come
    // back from ScheduleMission, and the single call shows that the withdrawal got as far as the
    // main body's Defend before it failed.
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    defend.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    defend.failReason = 16;
    EXPECT_EQ(w.battalions[0]->GetPlanScheduling()->ScheduleMission(plan.Get(), 2, 0, 0, nullptr), 16);
    EXPECT_EQ(defend.calls, 1);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_TRUE(plan->GetObsoleteTasks().empty());
    EXPECT_EQ(w.Db().CountObjects(PodClassNo::ScenForcesToTasksAllocation), 0);
    int delays = 0;
    // Walks the whole database and not just the plan's lists, so a Delay task that was taken out
    // of the plan but never deleted would still be counted.
    for (CPodClassIterator<ScenTask> it(w.Db()); !it.AtEnd(); it.Next())
        delays += it.Current()->GetType() == kTaskDelay;
    EXPECT_EQ(delays, 0);
    // The objective must be a Withdraw again, or a later attempt would start from a changed task.
    EXPECT_EQ(objective->GetType(), kTaskWithdraw);
}

} // namespace
