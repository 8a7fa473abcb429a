// The Delay doctrine: the length of a bound, the next position on a route,
// the rest of a route from a point, the next bound of a delaying force, and
// the first positions of a Delay mission.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/GridLoc.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/pod/PodClassNumbers.h"
#include "estab/ZRFormationType.h"
#include "ai/intel/ControlGridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/DrawCounter.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// Builds a route by hand from bare points, so tests can choose its length and shape without a
// route search. The movement class is set to 1 for every such route.
FPRouteOutput RouteOf(const std::vector<P>& points)
{
    FPRouteOutput route;
    for (const P& point : points)
        route.GetPoints().push_back(point);
    route.SetMainMovementClass(1);
    return route;
}

// A straight way south along the west bank, a cell a point.
std::vector<P> WestBankWay(int count)
{
    std::vector<P> points;
    // The points run from (650, 250) in steps of 100, so 14 of them end at y 1550 and 26 at y
    // 2750, one step short of the objective at y 2850.
    for (int i = 0; i < count; ++i)
        points.emplace_back(650, 250 + 100 * i);
    return points;
}

// The distance left and the force ratio choose a bound, half the Vee's depth for 600 men is added,
// and the sum is scaled by the mean terrain factor around the start and doubled. At ratio 1 the
// bound is 2000 for 5000 left, 4000 for 15000 and 5000 for 25000, but 4000 again from 25001. A
// ratio of 0.05 turns the 2000 into 4000.
TEST(DelayBounds, TheBoundGrowsWithTheDistanceLeftAndAgainstAStrongerEnemy)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    const P from{20000, 20000};
    const int32_t men = 600;
    const EstabFormationEffects* vee = w.Root().GetFormationEffects(kFormationVee);
    ASSERT_NE(vee, nullptr);
    MapTerrainTable* table = w.Root().GetTerrainTable();
    // The length before the depth and the ground are taken into it.
    struct Case {
        int32_t distance;
        double ratio;
        int32_t bound;
    };
    for (const Case& c : {Case{5000, 1.0, 2000}, Case{25000, 1.0, 5000}, Case{25001, 1.0, 4000},
                          Case{5000, 0.05, 4000}, Case{15000, 1.0, 4000}}) {
        const int32_t radius = vee->GetDepth(men, true) / 2 + c.bound;
        // The terrain is averaged over the same radius that it then scales, so a change to the
        // bound alters both factors of the product.
        const CPodFloat terrain = table->GetMeanTerrainFactorInRadius(0, from, 2, 9, radius);
        // Worked out in the same fixed-point steps as the doctrine, since another order of
        // multiplication could differ in the last unit after truncation.
        const int32_t expected = CPodFloatToInt(CPodFloat(radius) * terrain * CPodFloat(2));
        EXPECT_EQ(PlanDelay::GetDelayDistance(from, from + P(c.distance, 0), men, CPodFloat(c.ratio)), expected)
            << c.distance << " " << c.ratio;
    }
}

// Gives the world's own mission an objective with a single waypoint at the far end of the
// WestBankWay points, the place a search falls back on.
class DelayRoutes : public ::testing::Test {
protected:
    DelayRoutes()
    {
        ScenTask* objective = w.mission->GetObjectiveTask();
        objective->LoadWaypoints(std::vector<P>{P(650, 2850)});
    }
    // Members are constructed before the constructor's body runs, so the body above can already
    // use the world.
    PlanningWorld w;
};

// With too few points there is no position to offer, and the objective's location is returned. The
// limits checked for the long route, index 8 or more and below the count less 6, leave nothing for
// 14 points, because 14 - 6 = 8.
TEST_F(DelayRoutes, AShortOrEmptyRouteOffersNoPositionButTheObjective)
{
    const P objective = w.mission->GetObjectiveTask()->GetLocation();
    for (int count : {0, 1, 14}) {
        // Seeding again for each count gives every case the same random state, whatever the one
        // before it drew.
        ZRRandom::SetSeed(77);
        unitstest::DrawCounter draws;
        EXPECT_EQ(PlanDelay::FindDelayPosition(w.mission, RouteOf(WestBankWay(count)), 120), objective) << count;
        // The bound is rounded, with its draw, only on a route.
        EXPECT_EQ(draws.Count(), count ? 1 : 0) << count;
    }
}

// On 26 points the position must be one of the route's own, with an index from 8 to 19, so neither
// the start nor the last six points are chosen. The exact index depends on the draw, so only the
// range is checked.
TEST_F(DelayRoutes, ALongRouteGivesAReachablePointOneBoundOnAndTheRoundingDrawsOnce)
{
    const FPRouteOutput route = RouteOf(WestBankWay(26));
    ZRRandom::SetSeed(77);
    unitstest::DrawCounter draws;
    const P position = PlanDelay::FindDelayPosition(w.mission, route, 120);
    // The number of draws is part of the result: an additional one would shift every later random
    // value in a seeded run.
    EXPECT_EQ(draws.Count(), 1);
    const int index = route.FindPointIndex(position);
    EXPECT_GE(index, 8);
    EXPECT_LT(index, 26 - 6);
}

// The rest of the route begins at the point nearest the location. (640, 240) is nearest the first
// point, so all three are kept; (650, 460) is nearest the last, yet the last two are kept so that
// a route remains.
TEST_F(DelayRoutes, TheRestOfARouteFromAPointKeepsAtLeastTwoPoints)
{
    ScenForceGroup* group = w.GroupOf(w.companies[0][0]);
    const std::vector<P> way{P(650, 250), P(650, 350), P(650, 450)};
    struct Case {
        const char* name;
        std::vector<P> source;
        P location;
        std::vector<P> expected;
        bool passable;
    };
    for (const Case& c : {Case{"from the first point", way, P(640, 240), way, true},
                          Case{"from the last point", way, P(650, 460), {way[1], way[2]}, true},
                          Case{"from an empty route", {}, P(650, 250), {}, false}}) {
        // The target starts with a point that belongs to no case, so the comparison also proves
        // that old contents are replaced. This holds for the empty source too, where the call
        // returns false and leaves the target empty.
        FPRouteOutput target = RouteOf({P(1, 1)});
        EXPECT_EQ(PlanDelay::RerouteFromPoint(*group, RouteOf(c.source), target, c.location), c.passable) << c.name;
        EXPECT_EQ(std::vector<P>(target.GetPoints().begin(), target.GetPoints().end()), c.expected) << c.name;
    }
}

// The brigade's Delay: its objective on the west bank's south end.
class DelayMission : public ::testing::Test {
protected:
    // Adds a ten-hour Delay mission to the brigade's existing op plan, after the world's own
    // mission has been given status 2. The tests work on this new plan and not on w.mission.
    DelayMission()
    {
        ScenOpPlan* opPlan = w.brigade->GetOpPlan();
        scentest::MissionSetup setup;
        setup.taskType = kTaskDelay;
        setup.location = kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        w.mission->SetStatus(2);
        plan = scentest::AddMissionPlan(*opPlan, setup);
        // Set on purpose, so that a test can see MakePlan clear the work task.
        plan->SetWorkTask(plan->GetMissionTask());
    }
    ScenTask* Objective() { return plan->GetObjectiveTask(); }
    // Collects the plan's tasks of one planning type in plan order, skipping empty entries. Tests
    // rely on that order when they take blocks[0] as the nearer position and blocks[1] as the
    // farther.
    std::vector<ScenTask*> Tasks(int planTaskType)
    {
        std::vector<ScenTask*> found;
        for (const auto& entry : plan->GetPlanTasks())
            if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == planTaskType)
                found.push_back(task);
        return found;
    }

    static constexpr P kObjective{650, 2850};
    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
};

// Every company is put at reaction status 5, which leaves no line unit to hold a position.
// MakePlan then returns reason 24 and adds no task.
TEST_F(DelayMission, WithoutAFitLineUnitTheDelayIsRefused)
{
    for (const std::vector<ScenRealForce*>& companies : w.companies)
        for (ScenRealForce* company : companies)
            company->SetReactionStatus(5);
    // Called for its effect, with the result dropped: the group's values must take in the changed
    // statuses before MakePlan reads them.
    plan->GetMainForceGroup()->GetValues(true);
    EXPECT_EQ(PlanDelay::GetInstance()->MakePlan(plan, 2, 0, 0), 24);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
}

// When the objective is out of reach, the delay is laid out as two Defend tasks marked as
// blocking, each with forces of its own.
TEST_F(DelayMission, FarFromTheObjectiveTwoBlocksAndAReserveAreManned)
{
    EXPECT_EQ(PlanDelay::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    const std::vector<ScenTask*> blocks = Tasks(kPlanTaskBlocking);
    ASSERT_EQ(blocks.size(), 2u);
    // The farther block ranks slightly above the nearer one, 2.3 against 2.2. Both stand well
    // above the reserve's 0.5.
    EXPECT_EQ(blocks[0]->GetPriority(), CPodFloat(2.2));
    EXPECT_EQ(blocks[1]->GetPriority(), CPodFloat(2.3));
    for (const ScenTask* block : blocks) {
        EXPECT_EQ(block->GetType(), kTaskDefend);
        EXPECT_TRUE(block->GetForceGroup()->HasRootForce());
        EXPECT_TRUE(block->IsAutoExtent());
    }
    // The nearer block stands where the way begins.
    EXPECT_EQ(blocks[0]->GetLocation(), w.brigade->GetLocation());
    for (const ScenTask* reserve : Tasks(kPlanTaskReserve)) {
        EXPECT_EQ(reserve->GetPriority(), CPodFloat(0.5));
        EXPECT_TRUE(reserve->GetForceGroup()->HasRootForce());
    }
    EXPECT_EQ(plan->GetWorkTask(), nullptr);
}

// Either condition alone is enough to give up the two blocks for a single Defend. The first case
// keeps the far objective and leaves one company steady; the second keeps all the companies and
// puts the objective 100 east of the brigade.
TEST_F(DelayMission, OneSteadyLineUnitOrAnObjectiveWithinReachHoldsOnePosition)
{
    struct Case {
        const char* name;
        bool oneSteady;
        bool withinReach;
    };
    for (const Case& c : {Case{"one steady line unit", true, false}, Case{"within reach", false, true}}) {
        DelayMission* self = this;
        (void)self;
        // Each case plans in a world of its own, since the companies' rout status and the plan's
        // tasks would otherwise carry over.
        PlanningWorld other;
        ScenOpPlan* opPlan = other.brigade->GetOpPlan();
        scentest::MissionSetup setup;
        setup.taskType = kTaskDelay;
        setup.location = c.withinReach ? other.brigade->GetLocation() + P(100, 0) : kObjective;
        setup.startMinute = other.Now().GetMinutes();
        setup.endMinute = other.Now().GetMinutes() + 600;
        other.mission->SetStatus(2);
        ScenMissionPlan* delay = scentest::AddMissionPlan(*opPlan, setup);
        if (c.oneSteady) {
            // The flag is declared outside both loops, so one company in the whole brigade stays
            // steady, and not one in each battalion.
            bool first = true;
            for (const std::vector<ScenRealForce*>& companies : other.companies)
                for (ScenRealForce* company : companies) {
                    if (!first)
                        company->SetRoutStatus(3);
                    first = false;
                }
            // Brings the group's values up to date with the new rout statuses before planning.
            delay->GetMainForceGroup()->GetValues(true);
        }
        EXPECT_EQ(PlanDelay::GetInstance()->MakePlan(delay, 2, 0, 0), 0) << c.name;
        int blocking = 0;
        int defends = 0;
        for (const auto& entry : delay->GetPlanTasks())
            if (const ScenTask* task = entry.Get()) {
                blocking += task->GetPlanTaskType() == kPlanTaskBlocking;
                defends += task->GetType() == kTaskDefend;
            }
        EXPECT_EQ(blocking, 0) << c.name;
        EXPECT_GE(defends, 1) << c.name;
        // An objective within reach is itself the position, so planning must leave it where it
        // was.
        if (c.withinReach) {
            EXPECT_EQ(delay->GetObjectiveTask()->GetLocation(), setup.location) << c.name;
        }
    }
}

// Control values 0 and 1 on the first waypoint's cell give the single position; value 2 gives
// blocking tasks although the objective is just as close.
TEST_F(DelayMission, FriendlyWaypointsAreOwnOrFriendlyGroundButNotKnownEnemy)
{
    // Two waypoints, the first in a cell of the given control, the objective
    // within reach: friendly ground gives the one position.
    struct Case {
        int control;
        bool single;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        PlanningWorld other;
        ScenOpPlan* opPlan = other.brigade->GetOpPlan();
        scentest::MissionSetup setup;
        setup.taskType = kTaskDelay;
        setup.location = other.brigade->GetLocation() + P(200, 0);
        setup.startMinute = other.Now().GetMinutes();
        setup.endMinute = other.Now().GetMinutes() + 600;
        other.mission->SetStatus(2);
        ScenMissionPlan* delay = scentest::AddMissionPlan(*opPlan, setup);
        const P first = other.brigade->GetLocation() + P(100, 0);
        delay->GetObjectiveTask()->LoadWaypoints(std::vector<P>{first, setup.location});
        // SetCellControl takes cell indexes, so the position is divided by the cell size, while
        // GetCellControl takes the position itself. The assertion that follows proves that both
        // mean the same cell.
        const int cell = ControlGridLoc::GetCellSize();
        other.allies->SetCellControl(first.GetX() / cell, first.GetY() / cell, c.control);
        ASSERT_EQ(other.allies->GetCellControl(first), c.control);
        PlanDelay::GetInstance()->MakePlan(delay, 2, 0, 0);
        int blocking = 0;
        for (const auto& entry : delay->GetPlanTasks())
            if (const ScenTask* task = entry.Get())
                blocking += task->GetPlanTaskType() == kPlanTaskBlocking;
        EXPECT_EQ(blocking == 0, c.single) << c.control;
    }
}

// With two subordinate headquarters the reserve has priority 0.5; a third raises it to 1.5.
// PlanDelayPositions is called directly, without the choices MakePlan makes before it.
TEST(DelayReserve, MoreThanTwoSubordinateHeadquartersRaiseTheReservesPriority)
{
    for (int extra : {0, 1}) {
        PlanningWorld w;
        for (int i = 0; i < extra; ++i)
            w.Unit(w.types.battalionHQ, w.brigade, P(700, 1900));
        scentest::MissionSetup setup;
        setup.taskType = kTaskDelay;
        setup.location = P(650, 2850);
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        w.mission->SetStatus(2);
        // The op plan's force group has to be rebuilt after the third headquarters joins the
        // brigade and before the mission is added, or the mission's values would still count two.
        if (extra)
            w.brigade->GetOpPlan()->GetForceGroup()->SetRootForceWithMatchingSubordinates(w.brigade);
        ScenMissionPlan* plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
        // Checks the count the priority depends on, so that a failure in the set-up is not taken
        // for a wrong priority.
        ASSERT_EQ(plan->GetMainForceGroup()->GetValues()->subordinateHQCount, 2 + extra);
        PlanDelay::GetInstance()->PlanDelayPositions(plan);
        const ScenTask* reserve = nullptr;
        for (const auto& entry : plan->GetPlanTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == kPlanTaskReserve)
                reserve = entry.Get();
        ASSERT_NE(reserve, nullptr) << extra;
        EXPECT_EQ(reserve->GetPriority(), CPodFloat(extra ? 1.5 : 0.5)) << extra;
    }
}

// With neither forces nor a route, the positions come from the two ends alone: the nearer block at
// the brigade, the farther one and the reserve at the objective.
TEST_F(DelayMission, WithoutARouteTheReserveStandsWithTheFartherBlock)
{
    // A route cannot be searched for an objective without forces.
    Objective()->GetForceGroup()->Clear();
    Objective()->ClearRoute();
    PlanDelay::GetInstance()->PlanDelayPositions(plan);
    ASSERT_FALSE(Objective()->HasRoute());
    const std::vector<ScenTask*> blocks = Tasks(kPlanTaskBlocking);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->GetLocation(), w.brigade->GetLocation());
    EXPECT_EQ(blocks[1]->GetLocation(), kObjective);
    const std::vector<ScenTask*> reserves = Tasks(kPlanTaskReserve);
    ASSERT_EQ(reserves.size(), 1u);
    EXPECT_EQ(reserves[0]->GetLocation(), kObjective);
}

// The refusal of the one Defend travels up unchanged, so ScheduleMission returns the scripted
// reason 16. What had been planned is undone: no tasks, no allocation objects in the database, and
// an objective that is still a Delay.
TEST_F(DelayMission, AFailedDelayIsPutBackWithoutPositionsOrAllocation)
{
    // The plan and its objective are held here because both are read after the scheduling has
    // failed.
    CPtr<ScenMissionPlan> held(plan);
    CPtr<ScenTask> objective(Objective());
    // Within reach: the one position, whose Defend is refused.
    objective->LoadWaypoints(std::vector<P>{w.brigade->GetLocation() + P(100, 0)});
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    defend.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    defend.failReason = 16;
    EXPECT_EQ(w.brigade->GetPlanScheduling()->ScheduleMission(plan, 2, 0, 0, nullptr), 16);
    EXPECT_EQ(defend.calls, 1);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_EQ(w.Db().CountObjects(PodClassNo::ScenForcesToTasksAllocation), 0);
    EXPECT_EQ(objective->GetType(), kTaskDelay);
}

// The brigade's withdrawal to the next bound, as the Delay task doctrine asks for it.
class DelayNextBound : public DelayMission {
protected:
    // Builds the withdrawal that PlanNextBound is to fill in, with the plan's core forces and the
    // mission's settings. The times are set after CopySettingsFrom, so nothing copied can replace
    // them: the start is one minute from now and the end is the mission's. It is created but not
    // scheduled.
    ScenTask* Withdrawal()
    {
        ScenTask* task = w.brigade->GetPlanScheduling()->CreateTask(w.brigade, kTaskWithdraw, plan, kTaskClassPlan);
        plan->GetCoreForceGroup()->CopyTo(*task->GetForceGroup());
        task->CopySettingsFrom(*plan->GetMissionTask());
        task->SetStartTimeClamped(w.Now() + ZRDuration(1));
        task->SetEndTimeClamped(plan->GetMissionTask()->GetEndTime());
        return task;
    }
};

// Once the next bound is planned, the first of the two waypoints is dropped and the last becomes
// the task's destination. The route goes too, because it led by way of the point just removed.
TEST_F(DelayNextBound, AnObjectiveOfTwoWaypointsLosesItsFirstAndItsRoute)
{
    const P first{650, 2000};
    Objective()->LoadWaypoints(std::vector<P>{first, kObjective});
    CPtr<ScenTask> task(Withdrawal());
    PlanDelay::GetInstance()->PlanNextBound(plan, 2, 1, 0, *task, FPRouteOutput(), P::Null());
    ASSERT_EQ(Objective()->GetWaypointCount(), 1);
    EXPECT_EQ(Objective()->GetWaypoint(0), kObjective);
    EXPECT_FALSE(Objective()->HasRoute());
    EXPECT_EQ(task->GetLocation(), kObjective);
}

// The position passed in is the route's last point, (650, 2750), so no further point is left for a
// bound and the withdrawal goes to the objective itself.
TEST_F(DelayNextBound, ABoundBeyondTheLastPositionEndsAtTheObjective)
{
    CPtr<ScenTask> task(Withdrawal());
    Objective()->SetRoute(RouteOf(WestBankWay(26)));
    const FPRouteOutput route = RouteOf(WestBankWay(26));
    PlanDelay::GetInstance()->PlanNextBound(plan, 2, 1, 0, *task, route, route.GetPoints().back());
    EXPECT_EQ(task->GetLocation(), kObjective);
    EXPECT_FALSE(Objective()->HasRoute());
}

// With no enemy block within 2000 of the brigade, the task's type is changed from Withdraw to Move
// before it is scheduled.
TEST_F(DelayNextBound, WithoutEnemyNearTheWithdrawalIsPlannedAsAMove)
{
    const P away{300, 300};
    w.brigade->SetLocation(away);
    std::vector<GridLoc> blocks;
    w.allies->CollectEnemyBlocksNear(GridLoc(away), 2000, blocks);
    ASSERT_TRUE(blocks.empty());
    // The bound passed, the objective beyond the brigade's reach.
    Objective()->LoadWaypoints(std::vector<P>{P(650, 1000), kObjective});
    CPtr<ScenTask> task(Withdrawal());
    ASSERT_EQ(task->GetType(), kTaskWithdraw);
    // Scheduled by the doctrine of its new type.
    scentest::ScriptedPlanDoctrine move(kTaskMove);
    // Both doctrines are scripted so that their counts show which one was asked; the returned 0
    // alone would not tell.
    scentest::ScriptedPlanDoctrine withdraw(kTaskWithdraw);
    EXPECT_EQ(PlanDelay::GetInstance()->PlanNextBound(plan, 2, 1, 0, *task, FPRouteOutput(), P::Null()), 0);
    EXPECT_EQ(task->GetType(), kTaskMove);
    EXPECT_EQ(move.calls, 1);
    EXPECT_EQ(withdraw.calls, 0);
    // The route passed in was empty, so this one was found during planning.
    EXPECT_TRUE(task->HasRoute());
}

// Pair 3 is weighted 0, pairs 2 and 5 take the base value times 1.15, and the rest take the base
// value as it is: with 0.8 that makes 0, 0.92 and 0.8. The flag starts at 3 so that its reset to 0
// can be seen.
TEST(DelayWeightsAndCriteria, IndexThreeWeighsNothingAndLineUnitsArePreferred)
{
    PlanValueWeights weights;
    weights.flag = 3;
    weights.baseValue = CPodFloat(0.8);
    PlanDelay::GetInstance()->SetValueWeights(weights, CPodFloat(1), 0);
    EXPECT_EQ(weights.flag, 0);
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        EXPECT_EQ(weights.pairs[i].index, i);
        const CPodFloat expected = i == 3 ? CPodFloat() : (i == 2 || i == 5) ? CPodFloat(0.8) * CPodFloat(1.15)
                                                                             : CPodFloat(0.8);
        EXPECT_EQ(weights.pairs[i].weight, expected) << i;
    }
    ScenFTTAllocationRequirement requirement;
    // Put in beforehand so that the final count of 3 leaves room for exactly one criterion besides
    // 1 and 24.
    requirement.AddCriterion(AllocationCriterion{25, 1, 0, 0, 1});
    PlanDelay::GetInstance()->SetAllocationCriteria(requirement);
    EXPECT_TRUE(requirement.HasCriterion(1, 1));
    EXPECT_TRUE(requirement.HasCriterion(24, 1));
    EXPECT_EQ(requirement.GetCriteria().size(), 3u);
}

} // namespace
