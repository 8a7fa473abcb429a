// The Move doctrine: a headquarters' Move order turned into the moves of the
// groups below it, and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// The plan's tasks made after the first n.
std::vector<ScenTask*> TasksFrom(const ScenMissionPlan& plan, size_t n)
{
    // Tasks are taken by position in the plan's list, so n must be the list's size just before
    // planning. Entries that resolve to null are left out, and the result can be shorter than the
    // list's growth.
    std::vector<ScenTask*> tasks;
    const auto& all = plan.GetPlanTasks();
    for (size_t i = n; i < all.size(); ++i)
        if (ScenTask* task = all[i].Get())
            tasks.push_back(task);
    return tasks;
}

// A negative planTaskType, the default, matches every plan task type, so Count(made, kTaskMove)
// counts all moves while a third argument narrows the count.
int Count(const std::vector<ScenTask*>& tasks, int type, int planTaskType = -1)
{
    int n = 0;
    for (const ScenTask* task : tasks)
        if (task->GetType() == type && (planTaskType < 0 || task->GetPlanTaskType() == planTaskType))
            ++n;
    return n;
}

// The brigade's Move mission to the east bank, with the mission as its work task.
class MoveDoctrineTest : public ::testing::Test {
protected:
    MoveDoctrineTest()
    {
        mission = w.mission->GetMissionTask();
        // The battalions' standing tasks would fill the mission's time.
        for (ScenTask* task : w.battalionTasks) {
            w.mission->RemovePlanTask(task);
            task->Delete();
        }
        // MakePlan is expected to use up the work task: the tests below find it null after a plan
        // and after a refusal alike.
        w.mission->SetWorkTask(mission);
        // Taken after the removals above. Counted earlier it would be too high by the number of
        // battalion tasks, and Made() would skip that many of the new ones.
        before = w.mission->GetPlanTasks().size();
    }
    // Returns MakePlan's result: 0 when the plan is made, 5 for the refused destination below.
    int Plan() { return PlanMove::GetInstance()->MakePlan(w.mission, 2, 0, 0); }
    std::vector<ScenTask*> Made() const { return TasksFrom(*w.mission, before); }

    // Each test gets a world of its own. The mission pointer is borrowed from it, so w must
    // outlive every use of the pointer.
    PlanningWorld w;
    ScenTask* mission = nullptr;
    size_t before = 0;
};

TEST_F(MoveDoctrineTest, AHeadquartersOnItsDestinationHoldsThere)
{
    w.brigade->SetLocation(mission->GetLocation());
    EXPECT_EQ(Plan(), 0);
    const std::vector<ScenTask*> made = Made();
    EXPECT_EQ(Count(made, kTaskMove), 0);
    // Asserted, not just expected: it ensures that the list has a front element for the checks
    // that follow.
    ASSERT_EQ(Count(made, kTaskDefend), 1);
    EXPECT_EQ(made.front()->GetLocation(), place::kObjective);
    // Without a superior's move route the formation is left as it is.
    EXPECT_NE(made.front()->GetFormationType(), kFormationInSitu);
}

TEST_F(MoveDoctrineTest, ADestinationInTheRiverIsRefusedBeforeAnyTaskIsMade)
{
    // A company on foot, for which the water is no ground at all.
    const P inTheRiver{1450, 500};
    mission->LoadWaypoints(std::vector<P>{inTheRiver});
    ScenForceGroup* group = mission->GetForceGroup();
    // The group is emptied and given one company as its root, so that reachability is judged for
    // that company instead of the brigade's whole group.
    group->Clear();
    group->SetRootForce(w.companies[0][0]);
    // These two preconditions pin down the reason for the refusal: the group cannot reach the
    // point, and no bridge to be rebuilt would explain it. A destination behind a blown bridge is
    // planned for with result 0, as a later test shows.
    ASSERT_NE(group->GetReachability(inTheRiver), 0);
    ASSERT_FALSE(MustRebuildBridge(*group, inTheRiver));
    EXPECT_EQ(Plan(), 5);
    // A refusal leaves no half-made plan behind; only the work task is cleared.
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(w.mission->GetWorkTask(), nullptr);
}

TEST_F(MoveDoctrineTest, AFormationMoveIsOneTaskForTheWholeMainGroup)
{
    mission->SetFormationMove(true);
    EXPECT_EQ(Plan(), 0);
    const std::vector<ScenTask*> made = Made();
    // Counts tasks of every type, so a separate task for any part of the group would fail here.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->GetForce(), w.brigade);
    // The group is compared by its number of nodes, not member by member.
    EXPECT_EQ(made.front()->GetForceGroup()->GetNodeCount(), w.mission->GetMainForceGroup()->GetNodeCount());
    EXPECT_EQ(w.mission->GetWorkTask(), nullptr);
}

TEST_F(MoveDoctrineTest, AnOrdinaryMoveGivesTheGroupsThatReachTheDestinationTheirMoves)
{
    EXPECT_EQ(Plan(), 0);
    const std::vector<ScenTask*> made = Made();
    // A lower bound only, because the number of groups that get a move is not what is being
    // tested. Tasks of other types may be present, and the loop checks the destination of the
    // moves alone.
    EXPECT_GE(Count(made, kTaskMove), 1);
    for (const ScenTask* task : made) {
        if (task->GetType() == kTaskMove) {
            EXPECT_EQ(task->GetLocation(), mission->GetLocation());
        }
    }
    // The route is looked for on the mission task itself, not on the moves made from it.
    EXPECT_TRUE(mission->HasRoute());
    EXPECT_EQ(w.mission->GetWorkTask(), nullptr);
}

TEST_F(MoveDoctrineTest, BeyondABlownBridgeABridgeIsPlannedOnlyWithABridgeCarrier)
{
    // The fixture's world serves only to confirm that blowing the bridge makes a rebuild
    // necessary. Each case then plans in a fresh world, so tasks made for one cannot count in the
    // other.
    w.BlowBridge();
    ASSERT_TRUE(MustRebuildBridge(*mission->GetForceGroup(), mission->GetLocation()));
    struct Case {
        const char* name;
        int bridges;
        int constructions;
        int stranded; // Unreachable Defends of those that cannot go on
    };
    for (const Case& c : {Case{"no unit carries bridges", 0, 0, 1}, Case{"the engineers carry one", 1, 1, 0}}) {
        PlanningWorld other;
        other.BlowBridge();
        for (ScenTask* task : other.battalionTasks) {
            other.mission->RemovePlanTask(task);
            task->Delete();
        }
        other.engineers->SetBridgeCount(c.bridges);
        const size_t first = other.mission->GetPlanTasks().size();
        // Both cases give 0: having no bridge carrier is not a refusal. The plan is still made,
        // with Unreachable Defends in place of the construction task.
        EXPECT_EQ(PlanMove::GetInstance()->MakePlan(other.mission, 2, 0, 0), 0) << c.name;
        const std::vector<ScenTask*> made = TasksFrom(*other.mission, first);
        EXPECT_EQ(Count(made, kTaskConstructBridge), c.constructions) << c.name;
        // Compared as yes or no, so a stranded value of 1 means at least one such Defend, not
        // exactly one.
        EXPECT_EQ(Count(made, kTaskDefend, kPlanTaskUnreachableDefend) > 0, c.stranded > 0) << c.name;
    }
}

// The battalion already stands where the brigade's order sends it: it holds
// there, In-Situ when the brigade's own Move has a route the order follows.
TEST(MoveDoctrineInSitu, AHeadquartersOnItsDestinationHoldsInSituUnderItsSuperiorsMoveRoute)
{
    for (bool superiorRoute : {false, true}) {
        PlanningWorld w;
        ScenTask* brigadeMove = w.mission->GetMissionTask();
        ASSERT_EQ(brigadeMove->GetType(), kTaskMove);
        ScenTask* order = w.battalionTasks[0];
        order->SetType(kTaskMove);
        const P destination(900, 1200);
        order->LoadWaypoints(std::vector<P>{destination});
        const uint32_t now = w.Now().GetMinutes();
        ScenTask* onward = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskMove, now + 60, now + 120,
                                                 w.GroupOf(w.battalions[0]));
        order->AddFollowingTask(onward);
        onward->AddPrecedingTask(order);
        if (superiorRoute) {
            FPRouteOutput route;
            // Two points, from the brigade to its destination, are enough for the brigade's Move
            // to count as having a route. It is set before the battalion's plan is created and
            // made.
            route.GetPoints().assign({w.brigade->GetLocation(), brigadeMove->GetLocation()});
            brigadeMove->SetRoute(route);
        }
        ScenMissionPlan* plan = scentest::AddSubordinatePlan(*order);
        ASSERT_NE(plan, nullptr);
        ScenTask* mission = plan->GetMissionTask();
        // The subordinate plan's mission must have taken over the type and waypoint set on the
        // order above; otherwise standing on the destination would prove nothing.
        ASSERT_EQ(mission->GetType(), kTaskMove);
        ASSERT_EQ(mission->GetLocation(), destination);
        plan->SetWorkTask(mission);
        w.battalions[0]->SetLocation(destination);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanMove::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << superiorRoute;
        const std::vector<ScenTask*> made = TasksFrom(*plan, before);
        EXPECT_EQ(Count(made, kTaskMove), 0) << superiorRoute;
        ASSERT_EQ(Count(made, kTaskDefend), 1) << superiorRoute;
        EXPECT_EQ(made.front()->GetLocation(), destination) << superiorRoute;
        // Checks both directions: In-Situ with the superior's route, and some other formation
        // without it.
        EXPECT_EQ(made.front()->GetFormationType() == kFormationInSitu, superiorRoute) << superiorRoute;
    }
}

TEST(MoveDoctrineCriteria, CriterionTwelveIsSwitchedOnOrAppended)
{
    struct Case {
        const char* name;
        bool listed;
        size_t size;
    };
    // Absent: the list starts empty and criterion 12 is appended, giving size 1. Switched off: the
    // list holds criteria 1 and 12, and 12 has its second value turned from 0 to 1 in place, so
    // the size stays 2.
    for (const Case& c : {Case{"absent", false, 1}, Case{"switched off", true, 2}}) {
        ScenFTTAllocationRequirement requirement;
        if (c.listed) {
            requirement.AddCriterion(AllocationCriterion{1, 1, 0, 0, 1});
            requirement.AddCriterion(AllocationCriterion{12, 0, 0, 0, 1});
        }
        PlanMove::GetInstance()->SetAllocationCriteria(requirement);
        EXPECT_TRUE(requirement.HasCriterion(12, 1)) << c.name;
        // Guards against a second entry for 12 being added while the switched-off one remains.
        EXPECT_FALSE(requirement.HasCriterion(12, 0)) << c.name;
        EXPECT_EQ(requirement.GetCriteria().size(), c.size) << c.name;
    }
}

TEST(MoveOrder, ABattalionOrderedAcrossTheRiverMovesItsCompaniesAsOneGroup)
{
    PlanningWorld w;
    ScenRealForce* battalion = w.battalions[0];
    const std::vector<ScenTask*> made = w.GiveOrder(battalion, kTaskMove, place::kObjective);
    const ScenTask* move = nullptr;
    for (const ScenTask* task : made)
        if (task->GetType() == kTaskMove && task->GetPlanTaskType() == kPlanTaskMove)
            move = task;
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetForce(), battalion);
    EXPECT_EQ(move->GetLocation(), place::kObjective);
    // One move must hold all the companies; separate moves for each would fail here.
    for (ScenRealForce* company : w.companies[0])
        EXPECT_TRUE(move->GetForceGroup()->Contains(company));
    EXPECT_TRUE(move->HasRoute());
}

// A battalion ordered along the near bank: at the order's time each company
// takes up a Move of a plan of its own to its place in the battalion's column
// at the waypoint, and the column marches there.
TEST(MoveOrder, OnTheNearBankTheCompaniesTakeUpTheirMovesToTheWaypointAtTheOrdersTimeAndMarchThere)
{
    constexpr P kWaypoint{600, 2600};
    constexpr int32_t kPlaceRadius = 400;
    PlanningWorld w;
    // A fixed seed makes the random draws, and with them the minutes checked below, repeatable.
    ZRRandom::SetSeed(1944);
    ScenRealForce* battalion = w.battalions[0];
    ScenTask* order = w.battalionTasks[0];
    order->SetWaypoints({kWaypoint});
    order->SetStatus(kTaskCurrent);
    order->SetVersionStamp(w.Now() - ZRDuration(5), false);
    ScenPlanScheduling* scheduling = battalion->GetPlanScheduling();
    scheduling->ReceiveOrders(ScenReceiveOrdersEvent::kSenderPlan, nullptr, w.brigade, 0, 0, nullptr);
    // The plan is looked up only after ReceiveOrders. The battalion may have no operation plan at
    // all, which ends as the same null and stops the test at the assertion.
    ScenMissionPlan* plan = battalion->GetOpPlan() ? battalion->GetOpPlan()->FindByBossTask(order) : nullptr;
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(scheduling->ScheduleMission(plan, 2, 0, 0, nullptr), 0);

    GameEventThread driver;
    driver.Start();
    const std::vector<ScenRealForce*>& companies = w.companies[0];
    // Minute at which each company was first seen on its move, or -1 if it never was.
    std::vector<int> moving(companies.size(), -1);
    std::vector<int32_t> startDistance;
    for (ScenRealForce* company : companies)
        startDistance.push_back(company->GetLocation().DistanceTo(kWaypoint));
    for (int minute = 0; minute < 400 && driver.RunMinute(); ++minute)
        for (size_t i = 0; i < companies.size(); ++i) {
            const ScenTask* task = companies[i]->GetCurrentTask();
            // Only the first sighting is recorded, so the checks inside run once for each company.
            // The radius allows for places in the column that lie off the waypoint itself.
            if (moving[i] < 0 && task && task->GetType() == kTaskMove &&
                task->GetLocation().IsWithin(kWaypoint, kPlaceRadius)) {
                moving[i] = minute;
                // The subject is the company, not the battalion: the move belongs to the company's
                // own plan.
                EXPECT_EQ(task->GetMissionPlan()->GetPlanSubject(), companies[i]) << i;
                EXPECT_TRUE(task->HasRoute()) << i;
            }
        }
    for (size_t i = 0; i < companies.size(); ++i) {
        SCOPED_TRACE(i);
        // A company that never took up its move still holds -1 and fails here. Minutes count from
        // 0, so 30 is the 31st minute run, with one minute's slack on either side.
        EXPECT_GE(moving[i], 29);
        EXPECT_LE(moving[i], 31);
        // The column's head leads off, so the whole column closes on the waypoint.
        EXPECT_LT(companies[i]->GetLocation().DistanceTo(kWaypoint), 2 * kPlaceRadius) << startDistance[i];
    }
}

} // namespace
