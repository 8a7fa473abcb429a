// The op plan: its postponed plans, the plans that begin next, its sorts, the
// rebuild of its current force group, and what it does over all its plans.
#include <gtest/gtest.h>

#include "SchedulingFixture.h"

namespace {

using namespace schedtest;

class OpPlanTest : public SchedulingTest {
protected:
    // A loose order for the unit, as a boss task.
    ScenTask* Order(int status = kTaskCurrent, uint32_t start = kNow, ScenRealForce* force = nullptr)
    {
        ScenTask* task = scentest::AddTask(db, kTaskHold, scentest::AddForceGroupOf(db, {force ? force : hq}),
                                           {Point(2000, 2000)}, start, kEnd - 10);
        task->SetStatus(status);
        task->SetAssigner(coyB);
        return task;
    }

    // A plan of the headquarters ordered by a boss task of the status, whose
    // objective starts at the minute.
    ScenMissionPlan* Ordered(uint32_t start, int planStatus = ScenMissionPlan::kFuture, int bossStatus = kTaskCurrent)
    {
        scentest::MissionSetup setup;
        setup.status = planStatus;
        setup.boss = Order(bossStatus, start);
        return scentest::AddMissionPlan(HqPlan(), setup);
    }

    std::vector<ScenMissionPlan*> Plans() const
    {
        std::vector<ScenMissionPlan*> plans;
        for (const CPodIDPtr<ScenMissionPlan>& entry : hq->GetOpPlan()->GetMissionPlans())
            plans.push_back(entry.Get());
        return plans;
    }
};

TEST_F(OpPlanTest, PostponedPlansAndTheirEarliestStart)
{
    ScenOpPlan& opPlan = HqPlan();
    EXPECT_EQ(opPlan.GetEarliestPostponedStart(), ZRDateTime(kEnd + 1));
    ScenMissionPlan* later = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 50);
    ScenMissionPlan* sooner = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 20);
    opPlan.AddPostponedMissionPlan(later);
    opPlan.AddPostponedMissionPlan(sooner);
    EXPECT_TRUE(opPlan.HasPostponedMissionPlans());
    EXPECT_TRUE(opPlan.IsPostponed(sooner));
    EXPECT_EQ(opPlan.GetEarliestPostponedStart(), ZRDateTime(kNow + 20));
    opPlan.RemovePostponedMissionPlan(sooner);
    EXPECT_FALSE(opPlan.IsPostponed(sooner));
    EXPECT_EQ(opPlan.GetEarliestPostponedStart(), ZRDateTime(kNow + 50));
    opPlan.ClearPostponedMissionPlans();
    EXPECT_FALSE(opPlan.HasPostponedMissionPlans());
}

// The next future plan starts after now, first of equals, and serves a boss
// task that is still running; one plan may be left out.
TEST_F(OpPlanTest, NextFuturePlanSkipsPlansStartingNowAndEndedOrders)
{
    EXPECT_EQ(HqPlan().GetNextFuturePlan(nullptr), nullptr);
    Ordered(kNow);
    Ordered(kNow + 5, ScenMissionPlan::kFuture, kTaskCompleted);
    Ordered(kNow + 5, ScenMissionPlan::kFuture, kTaskAbandoned);
    Ordered(kNow + 5, ScenMissionPlan::kCurrent);
    Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 5);
    EXPECT_EQ(HqPlan().GetNextFuturePlan(nullptr), nullptr);
    ScenMissionPlan* later = Ordered(kNow + 30);
    ScenMissionPlan* first = Ordered(kNow + 10);
    ScenMissionPlan* tie = Ordered(kNow + 10);
    EXPECT_EQ(HqPlan().GetNextFuturePlan(nullptr), first);
    EXPECT_EQ(HqPlan().GetNextFuturePlan(first), tie);
    EXPECT_EQ(HqPlan().GetNextFuturePlan(tie), first);
    later->GetObjectiveTask()->SetStartTime(ZRDateTime(kEnd + 5));
    first->GetObjectiveTask()->SetStartTime(ZRDateTime(kEnd + 5));
    tie->GetObjectiveTask()->SetStartTime(ZRDateTime(kEnd + 1));
    EXPECT_EQ(HqPlan().GetNextFuturePlan(nullptr), nullptr) << "none starts before the scenario's end";
}

// The main list is sorted by start (equal starts keeping their order) and the
// future plans sharing the earliest start after now are appended.
TEST_F(OpPlanTest, NextFuturePlansShareTheEarliestStartAndLeaveTheListInStartOrder)
{
    ScenMissionPlan* third = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 40);
    ScenMissionPlan* a = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 20);
    ScenMissionPlan* current = Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, kNow + 10);
    ScenMissionPlan* now = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow);
    ScenMissionPlan* b = Mission(kTaskHold, ScenMissionPlan::kFuture, nullptr, kNow + 20);
    std::vector<CPodPtr<ScenMissionPlan>> next{CPodPtr<ScenMissionPlan>(now)};
    HqPlan().CollectNextFuturePlans(next);
    ASSERT_EQ(next.size(), 3u) << "the vector is not emptied first";
    EXPECT_EQ(next[1].Get(), a);
    EXPECT_EQ(next[2].Get(), b);
    EXPECT_EQ(Plans(), (std::vector<ScenMissionPlan*>{now, current, a, b, third}));
    // Equal starts keep their list order through every sort.
    HqPlan().RemoveMissionPlan(a);
    HqPlan().AddMissionPlan(a);
    HqPlan().SortByStartTime();
    EXPECT_EQ(Plans(), (std::vector<ScenMissionPlan*>{now, current, b, a, third}));
    EXPECT_TRUE(CompareMissionPlanStart(a, b));
    EXPECT_TRUE(CompareMissionPlanStart(b, a));
    EXPECT_FALSE(CompareMissionPlanStart(third, a));
}

TEST_F(OpPlanTest, StatusSortOrdersCurrentFutureSuspendedAbandonedCompleted)
{
    const int statuses[] = {ScenMissionPlan::kCompleted, ScenMissionPlan::kAbandoned, ScenMissionPlan::kSuspended,
                            ScenMissionPlan::kFuture,    ScenMissionPlan::kCurrent,   ScenMissionPlan::kFuture,
                            ScenMissionPlan::kSuspended};
    std::vector<ScenMissionPlan*> made;
    for (int status : statuses)
        made.push_back(Mission(kTaskHold, status));
    // Same status: the lower object id first, whatever the list order.
    HqPlan().RemoveMissionPlan(made[3]);
    HqPlan().AddMissionPlan(made[3]);
    HqPlan().SortByStatus();
    EXPECT_EQ(Plans(), (std::vector<ScenMissionPlan*>{made[4], made[3], made[5], made[2], made[6], made[1], made[0]}));
    EXPECT_TRUE(CompareMissionPlanStatus(made[3], made[5]));
    EXPECT_FALSE(CompareMissionPlanStatus(made[5], made[3]));
    EXPECT_FALSE(CompareMissionPlanStatus(made[3], made[3]));
}

TEST_F(OpPlanTest, CountsAndCurrentPlansForAUnit)
{
    Mission(kTaskHold, ScenMissionPlan::kCurrent);
    Mission(kTaskHold, ScenMissionPlan::kAbandoned, coyA);
    Mission(kTaskHold, ScenMissionPlan::kFuture, coyB);
    EXPECT_EQ(HqPlan().CountCurrent(), 1);
    EXPECT_EQ(HqPlan().CountCurrentOrAbandoned(), 2);
    EXPECT_FALSE(HqPlan().HasCurrentPlanFor(hq)) << "never for the plan's own unit";
    EXPECT_FALSE(HqPlan().HasCurrentPlanFor(coyA));
    EXPECT_FALSE(HqPlan().HasCurrentPlanFor(coyB));
    Mission(kTaskHold, ScenMissionPlan::kCurrent, coyB);
    EXPECT_TRUE(HqPlan().HasCurrentPlanFor(coyB));
}

// Current plans that already employ every force leave the current group with
// the force group's forces.
TEST_F(OpPlanTest, RebuildOfAFullyEmployedCommand)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow - 5, kNow + 100, {coyA, pl1, pl2}, kTaskCurrent);
    Task(plan, kTaskDefend, kPlanTaskMainDefend, kNow - 5, kNow + 100, {coyB}, kTaskCurrent);
    HqPlan().RebuildCurrentForceGroup();
    const ScenForceGroup& current = *HqPlan().GetCurrentForceGroup();
    EXPECT_TRUE(current.HasSameForces(*HqPlan().GetForceGroup()));
    EXPECT_EQ(ParentOf(current, pl1), coyA);
    EXPECT_EQ(ParentOf(current, coyB), hq);
}

// Another unit's current plan brings its whole group; a force of a future
// plan comes next; a force no plan uses hangs alone below the unit.
TEST_F(OpPlanTest, RebuildAttachesFutureForcesThenIdleOnesAlone)
{
    Mission(kTaskDefend, ScenMissionPlan::kCurrent, pl1);
    Mission(kTaskHold, ScenMissionPlan::kFuture, coyA);
    Mission(kTaskHold, ScenMissionPlan::kSuspended, coyB);
    HqPlan().RebuildCurrentForceGroup();
    const ScenForceGroup& current = *HqPlan().GetCurrentForceGroup();
    EXPECT_TRUE(current.HasSameForces(*HqPlan().GetForceGroup()));
    EXPECT_EQ(ParentOf(current, pl1), hq);
    EXPECT_EQ(ParentOf(current, coyA), hq);
    EXPECT_EQ(ParentOf(current, pl2), coyA) << "with the future plan's group";
    EXPECT_EQ(ParentOf(current, coyB), hq) << "alone";
    EXPECT_EQ(current.GetNodeCount(), 5);
}

// After the future plan has brought its force, no future or abandoned plan
// shares one with what is left: one walk, then the units alone.
TEST_F(OpPlanTest, RebuildEndsWhenNoPlanSharesAForceWithTheRemainder)
{
    Mission(kTaskHold, ScenMissionPlan::kFuture, pl1);
    Mission(kTaskHold, ScenMissionPlan::kAbandoned, pl1);
    HqPlan().RebuildCurrentForceGroup();
    const ScenForceGroup& current = *HqPlan().GetCurrentForceGroup();
    EXPECT_EQ(current.GetNodeCount(), 5);
    for (const ScenRealForce* unit : {coyA, coyB, pl2})
        EXPECT_EQ(ParentOf(current, unit), hq) << unit->GetName();
    // A current plan with a force the command no longer holds: the remainder
    // is what the current group has more.
    ScenRealForce* stranger = scentest::AddUnit(db, estab.alliedPlatoon, nullptr, "Stranger", Point(10, 10));
    ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kCurrent, coyA);
    plan->GetTotalForceGroup()->AddGroup(*scentest::AddForceGroupOf(db, {stranger}));
    Mission(kTaskHold, ScenMissionPlan::kCurrent, coyB);
    HqPlan().RebuildCurrentForceGroup();
    EXPECT_TRUE(HqPlan().GetCurrentForceGroup()->Contains(stranger));
    EXPECT_EQ(HqPlan().GetCurrentForceGroup()->GetNodeCount(), 6);
}

TEST_F(OpPlanTest, LinksAndSelfAssignedCurrentPlansGo)
{
    ScenMissionPlan* own = Keep(Mission(kTaskHold));
    ScenMissionPlan* ownToo = Keep(Mission(kTaskHold));
    ScenMissionPlan* ordered = Ordered(kNow + 10, ScenMissionPlan::kCurrent);
    ScenMissionPlan* ownFuture = Mission(kTaskHold, ScenMissionPlan::kFuture);
    scentest::ChainPlans(*own, *ordered);
    scentest::ChainPlans(*ordered, *ownFuture);
    HqPlan().ClearPlanLinks();
    for (ScenMissionPlan* plan : {own, ordered, ownFuture})
        EXPECT_TRUE(plan->GetNextPlan() == nullptr && plan->GetPrevPlan() == nullptr);
    HqPlan().DeleteSelfAssignedCurrentPlans();
    EXPECT_EQ(Plans(), (std::vector<ScenMissionPlan*>{ordered, ownFuture}));
    EXPECT_FALSE(IsLive(own) || IsLive(ownToo));
}

// The op plan's deletion takes its mission plans with it.
TEST_F(OpPlanTest, DeleteTakesTheMissionPlans)
{
    ScenOpPlan* opPlan = coyA->GetOpPlan();
    ScenMissionPlan* plan = Keep(scentest::AddMissionPlan(*opPlan));
    ScenTask* task = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 10));
    opPlan->AddPostponedMissionPlan(plan);
    ScenForceGroup* group = Keep(opPlan->GetForceGroup());
    ScenForceGroup* current = Keep(opPlan->GetCurrentForceGroup());
    Keep(opPlan);
    opPlan->Delete();
    coyA->SetOpPlan(nullptr);
    EXPECT_FALSE(IsLive(opPlan) || IsLive(plan) || IsLive(task) || IsLive(group) || IsLive(current));
    EXPECT_TRUE(opPlan->GetMissionPlans().empty());
    EXPECT_FALSE(opPlan->HasPostponedMissionPlans());
}

// A new head of the command takes over the plans' orders; plans of side
// tasks that are not under way are dropped.
TEST_F(OpPlanTest, ReassigningTheCommanderFromThePlannersSide)
{
    ScenTask* sideTask = Order();
    sideTask->SetTaskClass(kTaskClassSide);
    scentest::MissionSetup setup;
    setup.boss = sideTask;
    setup.status = ScenMissionPlan::kFuture;
    ScenMissionPlan* waiting = Keep(scentest::AddMissionPlan(HqPlan(), setup));
    setup.status = ScenMissionPlan::kCurrent;
    ScenMissionPlan* running = scentest::AddMissionPlan(HqPlan(), setup);
    ScenMissionPlan* own = Mission(kTaskHold);
    own->GetMissionTask()->SetAssigner(nullptr);
    HqPlan().ReassignCommander(coyA, hq);
    EXPECT_EQ(Plans(), (std::vector<ScenMissionPlan*>{running, own}));
    EXPECT_FALSE(IsLive(waiting));
    EXPECT_EQ(own->GetObjectiveTask()->GetAssigner(), coyA);
    EXPECT_EQ(own->GetMissionTask()->GetAssigner(), coyA);
    EXPECT_EQ(running->GetObjectiveTask()->GetAssigner(), coyB) << "another unit's order keeps its assigner";
    EXPECT_TRUE(sideTask->GetDerivedPlans().size() == 1 && sideTask->GetDerivedPlans()[0].Get() == running);
}

// The plans serving an order are found by its boss task, or by type and place.
TEST_F(OpPlanTest, PlansAreFoundByBossTaskAndByOrder)
{
    ScenMissionPlan* ordered = Ordered(kNow + 10, ScenMissionPlan::kCurrent);
    ScenMissionPlan* own = Mission(kTaskHold);
    EXPECT_EQ(HqPlan().FindByBossTask(ordered->GetBossTask()), ordered);
    EXPECT_EQ(HqPlan().FindByBossTask(own->GetMissionTask()), nullptr);
    std::vector<CPodPtr<ScenTask>> bosses{CPodPtr<ScenTask>(own->GetMissionTask())};
    HqPlan().CollectBossTasks(bosses);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0].Get(), ordered->GetBossTask());

    ScenTask* order = scentest::AddTask(db, kTaskHold, scentest::AddForceGroupOf(db, {hq}), {Point(2300, 2300)},
                                        kNow, kNow + 10);
    EXPECT_EQ(HqPlan().FindPlanForTask(order), nullptr);
    order->SetTaskClass(kTaskClassPlayer);
    EXPECT_EQ(HqPlan().FindPlanForTask(order), ordered) << "a player's order within 500";
    order->LoadWaypoints({Point(2000, 2000)});
    order->SetTaskClass(kTaskClassPlan);
    EXPECT_EQ(HqPlan().FindPlanForTask(order), ordered);
    EXPECT_TRUE(HqPlan().HasMissionPlan(own));
}

} // namespace
