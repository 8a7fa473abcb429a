// The attack option record and the attack doctrine's shared operations.
#include <gtest/gtest.h>

#include "support/ScriptedPlanDoctrine.h"

#include "ai/plans/PlanDoctrines.h"

#include "AttackFixture.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "scenario/model/ScenSiteCandidates.h"

namespace {

using namespace attacktest;

// Planners are handed fresh options and fill them in, so the starting values matter: not rejected,
// reason 0, no tasks, no route, a null forming-up point and all times at 0. The route type is the
// exception, as it starts at 2.
TEST(AttackOptionRecord, FreshOptionHoldsTheResetValues)
{
    const AttackOption option;
    EXPECT_EQ(option.GetRouteType(), 2);
    EXPECT_EQ(option.GetIndex(), 0);
    EXPECT_EQ(option.GetScore(), CPodFloat());
    EXPECT_FALSE(option.IsRejected());
    EXPECT_EQ(option.GetReason(), 0);
    EXPECT_EQ(option.GetTaskCount(), 0);
    EXPECT_TRUE(option.GetFupLocation().IsNull());
    for (const ZRDateTime& t : {option.GetStartTime(), option.GetHHour(), option.GetFupArrival(), option.GetAdvanceStart()})
        EXPECT_EQ(t, ZRDateTime(0));
    EXPECT_FALSE(option.GetFullRoute().HasPoints());
}

class AttackOptionTasks : public AttackTest {};

// Covers both copy assignment and copy construction. The copy lives outside the inner block, so it
// is checked after its source has been reset and destroyed.
TEST_F(AttackOptionTasks, CopiesKeepTheirTasksAndRoutes)
{
    ScenMissionPlan* plan = OwnAttack();
    ScenTask* task = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 60, {coyA});
    AttackOption copy;
    {
        AttackOption option;
        option.AddTask(task);
        option.GetFullRoute().GetPoints().push_back(ZRPoint<int32_t>(100, 200));
        option.GetFullRoute().GetPoints().push_back(ZRPoint<int32_t>(300, 200));
        option.GetFullRoute().SetWeightedExposureSum(77);
        option.GetAssaultRoute().GetPoints().push_back(ZRPoint<int32_t>(300, 200));
        option.SetScore(CPodFloat(0.75));
        option.Reject(19);
        copy = option;
        AttackOption second(option);
        // Copying an option does not clone its tasks: the copy refers to the very same task
        // object.
        EXPECT_EQ(second.GetTasks()[0].Get(), task);
        // Resetting the source after the copies were taken shows that they have their own points
        // and task list. Shared storage would leave the outer copy empty in the checks below.
        option.Reset();
        EXPECT_EQ(option.GetTaskCount(), 0);
        EXPECT_FALSE(option.GetFullRoute().HasPoints());
    }
    // Asserted because the next line reads the first task.
    ASSERT_EQ(copy.GetTaskCount(), 1);
    EXPECT_EQ(copy.GetTasks()[0].Get(), task);
    EXPECT_EQ(copy.GetFullRoute().GetPointCount(), 2);
    EXPECT_EQ(copy.GetFullRoute().GetWeightedExposureSum(), 77);
    EXPECT_EQ(copy.GetAssaultRoute().GetPointCount(), 1);
    EXPECT_TRUE(copy.IsRejected());
    EXPECT_EQ(copy.GetReason(), 19);
    EXPECT_EQ(copy.GetScore(), CPodFloat(0.75));
}

// The doctrine is shared, so tests that call GetInstance all work on one object and must not
// expect a fresh one.
TEST(AttackDoctrine, IsOneInstance)
{
    EXPECT_EQ(PlanAttack::GetInstance(), PlanAttack::GetInstance());
    EXPECT_NE(PlanAttack::GetInstance(), nullptr);
}

// One criterion is there beforehand and five are added, which makes six. A criterion already
// listed is switched on in place and not added a second time.
TEST(AttackDoctrine, AllocationCriteriaPreferAttackersAndKeepExistingFlags)
{
    ScenFTTAllocationRequirement requirement;
    // The second field starts at 0 and is the only one that may change: {14, 0, 3, 4, 1} has to
    // become {14, 1, 3, 4, 1}.
    requirement.AddCriterion(AllocationCriterion{14, 0, 3, 4, 1});
    PlanAttack::GetInstance()->SetAllocationCriteria(requirement);
    const auto& criteria = requirement.GetCriteria();
    ASSERT_EQ(criteria.size(), 6u);
    // The existing criterion is only enabled: bounds and its flag stay.
    EXPECT_EQ(criteria[0], (AllocationCriterion{14, 1, 3, 4, 1}));
    const AllocationCriterion expected[] = {
        {13, 1, 0, 0, 1}, {1, 1, 0, 0, 1}, {25, 1, 0, 0, 1}, {24, 1, 0, 0, 1}, {21, 1, 0, 0, 0}};
    // The additions follow the existing entry, so expected[i] is compared with criteria[i + 1].
    // Their order is checked too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(criteria[size_t(i) + 1], expected[i]) << i;
    // Asked again it adds nothing.
    PlanAttack::GetInstance()->SetAllocationCriteria(requirement);
    EXPECT_EQ(requirement.GetCriteria().size(), 6u);
}

class AttackLinks : public AttackTest {};

// The plan holds one task or more of each phase, overlapping in time as in a real attack. The
// chain runs from the advance through the reorganisation at the forming-up point and the assaults
// to the final reorganisation, with the reserve fed by its own move.
TEST_F(AttackLinks, PhasesAreLinkedOnceEach)
{
    ScenMissionPlan* plan = OwnAttack();
    ScenTask* advance = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow, kNow + 60, {coyA});
    ScenTask* fup = Task(plan, kTaskReorg, kPlanTaskFUPReorg, kNow + 60, kNow + 90, {coyA});
    ScenTask* assault1 = Task(plan, kTaskAssault, kPlanTaskAssault, kNow + 90, kNow + 150, {coyA});
    ScenTask* assault2 = Task(plan, kTaskAttack, kPlanTaskAttack, kNow + 90, kNow + 150, {coyB});
    ScenTask* reserve = Task(plan, kTaskDefend, kPlanTaskReserve, kNow + 90, kNow + 200, {pl1});
    ScenTask* toReserve = Task(plan, kTaskMove, kPlanTaskAdvanceToReserve, kNow, kNow + 90, {pl1});
    ScenTask* finalReorg = Task(plan, kTaskReorg, kPlanTaskFinalReorg, kNow + 150, kNow + 200, {coyA});
    ScenTask* independent = Task(plan, kTaskProbe, kPlanTaskIndependentAttack, kNow + 90, kNow + 150, {pl2});
    ScenTask* firebase = Task(plan, kTaskBombard, kPlanTaskFirebase, kNow, kNow + 200, {pl2});

    PlanAttack::LinkPhaseTasks(plan);
    // The second call is deliberate. Linking must not repeat links that exist already, otherwise
    // the exact counts below would double, for example from 3 to 6 for the final reorganisation.
    PlanAttack::LinkPhaseTasks(plan);

    // The three are the two assaults and the reserve, named below. The independent attack is not
    // among them, although it ends at the same minute as the assaults.
    EXPECT_EQ(finalReorg->GetPrecedingTasks().size(), 3u);
    EXPECT_TRUE(finalReorg->IsPrecedingTask(assault1));
    EXPECT_TRUE(finalReorg->IsPrecedingTask(assault2));
    EXPECT_TRUE(finalReorg->IsPrecedingTask(reserve));
    EXPECT_TRUE(reserve->IsPrecedingTask(toReserve));
    // A link is held at both ends: the move precedes the reserve and the reserve follows the move.
    // Code that reads only one side depends on this.
    EXPECT_TRUE(toReserve->IsFollowingTask(reserve));
    EXPECT_EQ(fup->GetPrecedingTasks().size(), 1u);
    EXPECT_TRUE(fup->IsPrecedingTask(advance));
    EXPECT_EQ(fup->GetFollowingTasks().size(), 2u);
    EXPECT_TRUE(assault1->IsPrecedingTask(fup));
    // Assault 1 runs beside assault 2, the reserve and the independent attack.
    EXPECT_EQ(assault1->GetAssociatedTasks().size(), 3u);
    EXPECT_FALSE(assault1->IsAssociatedTask(assault1));
    // Four tasks run side by side, so each has the other three as associates and never itself: 4 -
    // 1 = 3.
    EXPECT_EQ(independent->GetAssociatedTasks().size(), 3u);
    EXPECT_EQ(reserve->GetAssociatedTasks().size(), 3u);
    // The firebase stays out of the chain altogether, with nothing before it and nothing beside
    // it.
    EXPECT_TRUE(firebase->HasNoPrecedingTasks());
    EXPECT_TRUE(firebase->GetAssociatedTasks().empty());
    EXPECT_EQ(advance->GetFollowingTasks().size(), 1u);
}

TEST_F(AttackLinks, LatestPhaseEndLeavesOutFirebasesAndIndependentDefends)
{
    ScenMissionPlan* plan = OwnAttack();
    // With no phase to measure the result is the unset time, which callers have to tell apart from
    // a real end.
    EXPECT_EQ(PlanAttack::GetLatestPhaseEnd(plan), ZRDateTime(ZRDateTime::kUnset));
    Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 150, {coyA});
    Task(plan, kTaskBombard, kPlanTaskFirebase, kNow, kNow + 400, {pl2});
    Task(plan, kTaskDefend, kPlanTaskIndependentDefend, kNow, kNow + 450, {pl1});
    Task(plan, kTaskReorg, kPlanTaskFinalReorg, kNow, kNow + 200, {coyA});
    // The ends are 150, 400, 450 and 200 minutes from now. The firebase's 400 and the independent
    // defence's 450 do not count, so the later of 150 and 200 is the answer.
    EXPECT_EQ(PlanAttack::GetLatestPhaseEnd(plan), ZRDateTime(kNow + 200));
}

// The minimum is a sum of three parts. With a one-minute reorganisation and an orders delay of,
// say, 20 minutes it would be 1 + 20 + 15 = 36.
TEST_F(AttackLinks, MinimumDurationIsReorganisationOrdersDelayAndAQuarterHour)
{
    ScenMissionPlan* plan = OwnAttack();
    ScenTask* mission = plan->GetMissionTask();
    // The expected delay is taken from the mission itself and not written as a number. The second
    // argument depends on the move rate, 3 at rate 0 and 2 otherwise, and has to match what the
    // doctrine uses.
    const ZRDuration delay =
        mission->EstimateLeadTime(mission->GetStartAtTime(), mission->GetMoveRate() == 0 ? 3 : 2, ZRDateTime(0), mission);
    // A scripted Reorg doctrine keeps the base's one-minute reorganisation.
    scentest::ScriptedPlanDoctrine reorg(kTaskReorg);
    EXPECT_EQ(PlanAttack::GetMinimumAttackDuration(plan), ZRDuration(1) + delay + ZRDuration(15));
}

TEST_F(AttackLinks, MinimumDurationTakesTheReorgDoctrinesTimeAtTheMoveRatesLevel)
{
    ScenMissionPlan* plan = OwnAttack();
    ScenTask* mission = plan->GetMissionTask();
    // At Max rate the reorganisation is planned at level 1, else at level 2.
    ZRDuration reorganisation[2];
    for (int rate : {kMoveRateMax, kMoveRateNormal}) {
        mission->SetMoveRate(rate);
        const ZRDuration delay = mission->EstimateLeadTime(mission->GetStartAtTime(), rate == kMoveRateMax ? 3 : 2,
                                                           ZRDateTime(0), mission);
        bool flag = false;
        reorganisation[rate] = PlanReorg::GetInstance()->GetTaskDuration(
            flag, mission, 2, rate == kMoveRateMax ? 1 : 2, kPlanTaskUnspecified, nullptr, nullptr);
        // More than one minute shows that the real reorganisation doctrine answered here and not
        // the base's one-minute figure used in the test above.
        EXPECT_GT(reorganisation[rate].GetMinutes(), 1u) << rate;
        EXPECT_EQ(PlanAttack::GetMinimumAttackDuration(plan), reorganisation[rate] + delay + ZRDuration(15)) << rate;
    }
    // Reorganising at the Max rate has to be the shorter one, which also shows that the two levels
    // really differ.
    EXPECT_LT(reorganisation[kMoveRateMax], reorganisation[kMoveRateNormal]);
}

// The scores 1, 3, 3, 5, 2 belong to options 0 to 4. Options 1 and 2 tie on 3 and keep their
// order, then come option 4 with 2 and option 0 with 1. This needs a stable sort.
TEST(AttackOptionOrder, ViableFirstByScoreWithTiesInVectorOrder)
{
    std::vector<AttackOption> options(5);
    const int scores[] = {1, 3, 3, 5, 2};
    for (int i = 0; i < 5; ++i) {
        options[size_t(i)].SetIndex(i);
        options[size_t(i)].SetScore(CPodFloat(scores[i]));
    }
    // The option with the best score is the one rejected, so it must drop to the last place in
    // spite of its 5. It also leaves four of the five viable.
    options[3].Reject(4);
    EXPECT_EQ(PlanAttack::CountViableOptions(options), 4);
    PlanAttack::SortOptions(options);
    const int order[] = {1, 2, 4, 0, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(options[size_t(i)].GetIndex(), order[i]) << i;
}

} // namespace
