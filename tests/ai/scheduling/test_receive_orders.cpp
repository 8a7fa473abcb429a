// Taking in orders: plans made for new orders, kept, refreshed, replaced or
// dropped against what the sender sends, and a Hold when nothing is left.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"
#include "SchedulingFixture.h"

using namespace schedtest;

// Every test starts from the same picture: the units stand at one point, and a Defend order from
// hq to A Company lies in one of the fixture's plans, running from now for 300 minutes. The tests
// then drive A Company's own scheduling with that order and look up the resulting plan by its boss
// task, not by its place in the op plan.
class ReceiveOrdersTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
        plan = Mission(kTaskDefend);
        order = Task(plan, kTaskDefend, 0, kNow, kNow + 300, {coyA});
        order->SetAssigner(hq);
        // Stamped five minutes back, so the order does not count as changed this minute. A test
        // that needs a fresh change stamps it again with kNow.
        order->SetVersionStamp(ZRDateTime(kNow - 5), false);
    }
    ScenPlanScheduling& Coy() { return *coyA->GetPlanScheduling(); }
    ScenOpPlan& CoyPlan() { return *coyA->GetOpPlan(); }
    // The company's plan whose boss task is the order, or null.
    ScenMissionPlan* PlanFor(const ScenTask* task) { return CoyPlan().FindByBossTask(task); }
    // Builds the one-entry list a sender would attach, naming the fixture's order. In these tests
    // level 0 goes with an unchanged order, 1 with a refresh and 8 with an order that replaces its
    // plan. ReceiveOrders takes the list by address, so callers keep the result in a local first.
    CPodVector<BossTaskVersion> Versions(int version, int level)
    {
        CPodVector<BossTaskVersion> list;
        BossTaskVersion entry;
        entry.task.Set(order);
        entry.version = version;
        entry.changeLevel = level;
        list.push_back(entry);
        return list;
    }

    ScenMissionPlan* plan = nullptr;
    ScenTask* order = nullptr;
    // The company can plan its Defend orders.
    scentest::ScriptedPlanDoctrine doctrine{kTaskDefend};
};

TEST_F(ReceiveOrdersTest, ANewOrderGetsAPlanOfItsOwnAndTheSameOrdersAgainChangeNothing)
{
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    ScenMissionPlan* made = PlanFor(order);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetStatus(), ScenMissionPlan::kCurrent);
    // The plan remembers the version of the order it was made from. Later refreshes are measured
    // against this number, which is what lets an outdated one be told apart.
    EXPECT_EQ(made->GetSeenVersion(), order->GetVersionCount());
    ASSERT_NE(made->GetObjectiveTask(), nullptr);
    EXPECT_EQ(made->GetObjectiveTask()->GetType(), kTaskDefend);
    EXPECT_TRUE(made->GetTotalForceGroup()->Contains(coyA));

    // The same orders once more: the plan stays as it is.
    const auto versions = Versions(order->GetMajorVersionCount(), 0);
    Coy().ReceiveOrders(2, &versions, hq, 0, 0, nullptr);
    // Compares the pointer, so a plan rebuilt with equal contents would fail here too.
    EXPECT_EQ(PlanFor(order), made);
}

TEST_F(ReceiveOrdersTest, LevelEightReplacesThePlanInOneCallAndAStaleRefreshIsIgnored)
{
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    // Held through CPodPtr because the plan is asked for its database after the call that replaces
    // it.
    CPodPtr<ScenMissionPlan> first(PlanFor(order));
    ASSERT_TRUE(first);
    order->SetVersionStamp(ZRDateTime(kNow), false);
    const auto replaced = Versions(order->GetMajorVersionCount(), 8);
    Coy().ReceiveOrders(2, &replaced, hq, 0, 0, nullptr);
    ScenMissionPlan* second = PlanFor(order);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    // The replaced plan has left the database as well, not just the company's op plan.
    EXPECT_EQ(first->GetDatabase(), nullptr);

    // A refresh older than what the plan has seen leaves it untouched.
    const ZRDateTime end = second->GetObjectiveTask()->GetEndTime();
    // Gives the refresh something visible to copy: had it been accepted, the objective's end could
    // move to kNow + 900. Without this change the last check would pass either way.
    order->SetEndTime(ZRDateTime(kNow + 900));
    // One below the version the plan has seen, at refresh level. If the plan has seen version 4,
    // the entry says 3.
    const auto stale = Versions(second->GetSeenVersion() - 1, 1);
    Coy().ReceiveOrders(2, &stale, hq, 1, 0, nullptr);
    EXPECT_EQ(PlanFor(order), second);
    EXPECT_EQ(second->GetObjectiveTask()->GetEndTime(), end);
}

TEST_F(ReceiveOrdersTest, AWithdrawnOrderEndsItsPlanAndTheUnitHolds)
{
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    ASSERT_NE(PlanFor(order), nullptr);
    // This status is all that changes between the two calls. No version list announces the
    // withdrawal, so the company has to find out from the order itself.
    order->SetStatus(kTaskCompleted);
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    EXPECT_EQ(PlanFor(order), nullptr);
    std::vector<CPodPtr<ScenMissionPlan>> current;
    Coy().GetCurrentMissionPlans(current);
    // Exactly one plan remains, and it is one the company gave itself, so the old plan was not
    // merely joined by a Hold.
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]->GetPlanSubject(), coyA);
    EXPECT_TRUE(current[0]->IsSelfAssigned());
}

TEST_F(ReceiveOrdersTest, ACompletedPlanIsRevivedByARefreshOfAnOrderStillRunning)
{
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    ScenMissionPlan* made = PlanFor(order);
    ASSERT_NE(made, nullptr);
    // Set by hand to stand for a plan that finished early. The order behind it still runs until
    // kNow + 300, and that is the ground for reviving it.
    made->SetStatus(ScenMissionPlan::kCompleted);
    std::vector<CPodPtr<ScenMissionPlan>> affected;
    bool drop = false, self = false, redo = false;
    ScenPlanScheduling::TaskList orders{CPodPtr<ScenTask>(order)};
    // The three flags and the affected list are filled in by the call. Here the refresh reports a
    // change, sets the self flag, leaves the drop flag alone and lists one affected plan.
    EXPECT_TRUE(Coy().RefreshMissionPlan(made, drop, self, redo, hq, nullptr, orders, affected));
    EXPECT_EQ(made->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_TRUE(self);
    EXPECT_FALSE(drop);
    EXPECT_EQ(affected.size(), 1u);
    // Reviving empties the total group: it has no root force now, although a newly made plan holds
    // A Company in it.
    EXPECT_FALSE(made->GetTotalForceGroup()->HasRootForce());
    // A sender other than the order's assigner touches nothing.
    made->SetStatus(ScenMissionPlan::kCompleted);
    // The status was put back to completed first, so the call again has a plan it could revive,
    // and the refusal comes from the sender: SetUp made hq the assigner, not coyB.
    EXPECT_FALSE(Coy().RefreshMissionPlan(made, drop, self, redo, coyB, nullptr, orders, affected));
}

TEST_F(ReceiveOrdersTest, CopyingTheBossTimesTakesOnlyWhatIsStillToCome)
{
    ScenTask* own = Task(plan, kTaskDefend, 0, kNow + 10, kNow + 200, {coyB});
    own->SetHHourTime(ZRDateTime(kNow + 10));
    own->SetStartAtTime(ZRDateTime(kNow + 10));
    ScenTask* boss = Task(plan, kTaskDefend, 0, kNow - 20, kNow + 400, {coyB});
    boss->SetHHourTime(ZRDateTime(kNow + 30));
    boss->SetStartAtTime(ZRDateTime(kNow + 10));
    // Traced: the start goes from kNow + 10 to kNow + 1, since the boss's kNow - 20 cannot be
    // taken as it is; the end goes from kNow + 200 to kNow + 400 and the H-hour from kNow + 10 to
    // kNow + 30. The start-at time is equal on both sides.
    EXPECT_TRUE(CopyBossTaskTimes(*own, *boss));
    EXPECT_EQ(own->GetStartTime(), ZRDateTime(kNow + 1)); // the boss's start is past
    EXPECT_EQ(own->GetEndTime(), ZRDateTime(kNow + 400));
    EXPECT_EQ(own->GetHHourTime(), ZRDateTime(kNow + 30));
    // The copy also stamps the task with the present minute, so it counts as changed now.
    EXPECT_EQ(own->GetVersionTime(), ZRDateTime(kNow));
    EXPECT_GE(own->GetChangeKind(), 1);
    // A task copied onto itself has no differing time, so the result is false.
    EXPECT_FALSE(CopyBossTaskTimes(*own, *own));
}

TEST_F(ReceiveOrdersTest, ARefreshedOrderWhosePlanIsDroppedGetsANewPlanInTheSameCall)
{
    Coy().ReceiveOrders(2, nullptr, hq, 0, 0, nullptr);
    CPtr<ScenMissionPlan> old(PlanFor(order));
    ASSERT_NE(old.Get(), nullptr);
    ASSERT_NE(old->GetMissionTask(), nullptr);
    // Its work now starts later than the next minute: the refresh drops it.
    old->GetMissionTask()->SetStartTime(ZRDateTime(kNow + 30));
    // The old plan is put in the list beforehand so that the loop at the end can show the refresh
    // takes it out again.
    std::vector<CPodPtr<ScenMissionPlan>> affected{CPodPtr<ScenMissionPlan>(old.Get())};
    bool renewed = false;
    const ScenPlanScheduling::TaskList orders{CPodPtr<ScenTask>(order)};
    // Uses the order's present version count, so the entry is not stale. The drop comes from the
    // late start of the work, not from the version.
    const auto versions = Versions(order->GetVersionCount(), 1);
    EXPECT_TRUE(Coy().RefreshPlans(hq, &versions, orders, affected, &renewed));
    EXPECT_TRUE(renewed);
    EXPECT_FALSE(CoyPlan().HasMissionPlan(old.Get()));
    ScenMissionPlan* fresh = PlanFor(order);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.Get());
    for (const CPodPtr<ScenMissionPlan>& plan : affected)
        EXPECT_NE(plan.Get(), old.Get());
}

// The player's orders that lead to a plan build leave one "New Orders" entry;
// the side's orders take an Abandoned side task that has not started yet as
// a Future order.
TEST_F(ReceiveOrdersTest, ThePlayersOrdersAreNewOrdersAndAnUnstartedAbandonedSideTaskIsTaken)
{
    auto* command = new ScenCommand();
    db.Add(command);
    // Player, command and plan have to be linked to one another before orders are taken in,
    // because ReceiveOrders is handed only the player and must reach the order list from there.
    ScenCommand::SetCommandInTree(hq, command);
    auto* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetCommand(command);
    auto* orders = new ScenPlayerPlan();
    db.Add(orders);
    orders->Initialise(player);
    player->SetPlayerPlan(orders);
    ScenTask* playerOrder = Task(Mission(kTaskDefend), kTaskDefend, 0, kNow, kNow + 300, {coyA});
    playerOrder->SetTaskClass(kTaskClassPlayer);
    // The task was made like an order of a headquarters. Changing its class and clearing its
    // assigner turns it into an order of the player.
    playerOrder->SetAssigner(nullptr);
    orders->GetTasks().push_back(CPodIDPtr<ScenTask>(playerOrder));
    UnitActionHistory* history = coyA->GetActionHistory();
    // Counted relative to what is there already, so entries left by the setup do not matter.
    const int32_t before = history->GetCount();
    // The source number follows the sender in these tests: 2 with hq, 1 with the player, and 0
    // further down for the side's orders.
    Coy().ReceiveOrders(1, nullptr, nullptr, 0, 0, player);
    ASSERT_NE(PlanFor(playerOrder), nullptr);
    ASSERT_EQ(history->GetCount(), before + 1);
    EXPECT_EQ(history->GetEntry(history->GetCount() - 1).GetActionCode(), 12);
    // The same orders again build nothing and record nothing.
    Coy().ReceiveOrders(1, nullptr, nullptr, 0, 0, player);
    EXPECT_EQ(history->GetCount(), before + 1);

    ScenSide* side = scentest::AddSide(db, estab.allies);
    ScenTask* later = scentest::AddSideTask(*side, kTaskDefend, hq, Point(5000, 5000), kNow + 60, kNow + 60, kNow + 300);
    later->SetStatus(kTaskAbandoned);
    hq->SetSide(side);
    std::vector<CPodPtr<ScenTask>> taken;
    // Gathering changes the side task itself, from Abandoned to Future, besides listing it. The
    // ReceiveOrders call below therefore meets a task that is already Future.
    hq->GetPlanScheduling()->GatherSideOrders(taken);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Get(), later);
    EXPECT_EQ(later->GetStatus(), kTaskFuture);
    hq->GetPlanScheduling()->ReceiveOrders(0, nullptr, nullptr, 0, 0, nullptr);
    ScenMissionPlan* sidePlan = hq->GetOpPlan()->FindByBossTask(later);
    ASSERT_NE(sidePlan, nullptr);
    EXPECT_EQ(sidePlan->GetStatus(), ScenMissionPlan::kFuture);
}

// A new plan's total, core and main groups are the group its objective gives
// the company, as one built apart would be: the objective's own group with its
// member status where the company leads it, the company's subtree of it where
// a superior does and the order names no formation, else the company alone.
TEST_F(ReceiveOrdersTest, ANewPlansGroupsAreTheGroupItsObjectiveGivesTheCompany)
{
    constexpr int kNoFormation = 12;
    constexpr int kLine = 11;
    struct Case {
        std::initializer_list<ScenRealForce*> ordered;
        int formationType;
        int nodes;
        int memberStatus;
    };
    // Row by row: the company leads with one platoon, giving 2 nodes and the member status 3; hq
    // leads without a formation, giving the company and its two platoons, 3 nodes; hq leads in a
    // line, giving the company alone; the company is not ordered at all, giving it alone again.
    const Case cases[] = {
        {{coyA, pl1}, kLine, 2, 3},
        {{hq, coyA, pl1, pl2}, kNoFormation, 3, 0},
        {{hq, coyA, pl1, pl2}, kLine, 1, 0},
        {{coyB}, kNoFormation, 1, 0},
    };
    const auto ids = [](const ScenForceGroup& group) {
        std::vector<int32_t> list;
        for (const ScenForceNode* node : group.GetNodeIndex())
            list.push_back(node->GetForceID());
        return list;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ordered.size() << " ordered, formation " << c.formationType);
        ScenTask* given = Task(plan, kTaskDefend, 0, kNow, kNow + 300, c.ordered);
        given->SetAssigner(hq);
        given->SetFormationType(c.formationType);
        // Set in every case, yet only the first row expects it back. A group cut down from a
        // superior's, or made for the company alone, has status 0.
        given->GetForceGroup()->SetMemberStatus(3);
        Coy().CreateMissionPlanForTask(given);
        ScenMissionPlan* made = PlanFor(given);
        ASSERT_NE(made, nullptr);
        // A separate group built by the same rules serves as the yardstick for the plan's own
        // three groups.
        ScenForceGroup apart;
        Coy().BuildPlanForceGroup(made, apart);
        EXPECT_EQ(apart.GetRootForce(), coyA);
        EXPECT_EQ(apart.GetNodeCount(), c.nodes);
        EXPECT_EQ(apart.GetMemberStatus(), c.memberStatus);
        for (ScenForceGroup* group : {made->GetTotalForceGroup(), made->GetCoreForceGroup(), made->GetMainForceGroup()}) {
            ASSERT_NE(group, nullptr);
            EXPECT_TRUE(group->IsSameTree(apart));
            EXPECT_EQ(group->GetMemberStatus(), c.memberStatus);
            // Besides having the same tree, the groups must list their nodes in the same index
            // order.
            EXPECT_EQ(ids(*group), ids(apart));
            for (const ScenForceNode* node : group->GetNodeIndex())
                EXPECT_EQ(group->FindNode(node->GetForceID()), node);
        }
    }
}
