// The groups of a move at one waypoint: the range that keeps them together,
// the bridging engineers placed in them, and the tasks of the groups that can
// and cannot reach the waypoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;
using Units = std::vector<CPodPtr<ScenRealForce>>;

// Wraps one unit in a new group. The pointer starts out empty, so New() has to create the group
// before SetRootForce can be called through it. The unit is the only member, which gives the group
// a node count of 1 before the code under test adds anyone.
CPodPtr<ScenForceGroup> GroupOf(ScenRealForce* root)
{
    CPodPtr<ScenForceGroup> group;
    group.New();
    group->SetRootForce(root);
    return group;
}

// The tasks of the plan made for the unit, in the order made.
std::vector<ScenTask*> TasksOf(ScenMissionPlan& plan, const ScenRealForce* unit, size_t from)
{
    // `from` is the size of the plan's task list noted before the call under test. The world's
    // mission already holds tasks, so starting there leaves out what was planned earlier. Empty
    // entries are skipped, and a unit matches by being the task's own force, not by merely
    // belonging to its group.
    std::vector<ScenTask*> tasks;
    const auto& all = plan.GetPlanTasks();
    for (size_t i = from; i < all.size(); ++i)
        if (ScenTask* task = all[i].Get(); task && task->GetForce() == unit)
            tasks.push_back(task);
    return tasks;
}

TEST(ReasonableRange, HalfTheFrontageOrTheDepthBetweenTenAndTwentyMeanSteps)
{
    PlanningWorld w;
    // The expected ranges below are written as plain numbers that hold for this step length: 10 x
    // 120 = 1200 and 20 x 120 = 2400. With another terrain table they would be wrong, so the test
    // stops here first.
    ASSERT_EQ(w.Root().GetTerrainTable()->GetMeanStepLength(), 120);
    const EstabFormationEffects* column = w.Root().GetFormationEffects(kFormationRoadColumn);
    const EstabFormationEffects* line = w.Root().GetFormationEffects(kFormationLine);
    ASSERT_NE(column, nullptr);
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* name;
        int32_t personnel;
        bool motorised;
        int formation;
        int32_t expected;
    };
    // The first two rows differ in nothing but the motorised flag, which turns the range of the
    // same 100-man column from 1200 into 2400. The third row is a line, so it is measured by half
    // its frontage instead of its depth.
    const Case cases[] = {
        {"a foot column shorter than the bound", 100, false, kFormationRoadColumn, 1200},
        {"the same motorised", 100, true, kFormationRoadColumn, 2400},
        {"a wide foot line", 20000, false, kFormationLine, 2400},
    };
    for (const Case& c : cases) {
        ForceGroupValues v;
        v.personnel = c.personnel;
        v.motorisedCount = c.motorised ? 1 : 0;
        // Each case must really lie outside the bound it is meant to hit. If the formation data
        // changed so that a 100-man column were deeper than 1200, the expected value would no
        // longer come from the bound, and this check would say so.
        if (c.formation == kFormationRoadColumn)
            ASSERT_LT(column->GetDepth(c.personnel, true), 1200) << c.name;
        else
            ASSERT_GT(line->GetFrontage(c.personnel, true) / 2, 2400) << c.name;
        EXPECT_EQ(GetReasonableRange(v, true, c.formation), c.expected) << c.name;
    }
    // Between the bounds: the column's depth itself.
    int32_t men = 100;
    // Men are added in steps of 50 until the column is at least 1500 deep. That is clear of the
    // lower bound of 1200, so the range has to come from the depth itself. The loop relies on
    // depth growing with personnel.
    while (column->GetDepth(men, true) < 1500)
        men += 50;
    ForceGroupValues v;
    v.personnel = men;
    const int32_t depth = column->GetDepth(men, true);
    // The last 50 men could in principle carry the depth past 2400, where the upper bound would
    // apply, hence the min.
    EXPECT_EQ(GetReasonableRange(v, true, kFormationRoadColumn), std::min(depth, 2400));
}

class BridgingEngineers : public ::testing::Test {
protected:
    // A company, or engineers that carry the bridges.
    ScenRealForce* Company(const P& at, int bridges = 0)
    {
        // A bridge count above zero also switches the unit type to engineers. The count is then
        // set in both cases, so a plain company carries exactly 0 bridges whatever its type would
        // give it.
        ScenRealForce* unit = w.Unit(bridges ? w.types.engineers : w.types.rifleCompany, w.brigade, at);
        unit->SetBridgeCount(bridges);
        return unit;
    }
    ScenRealForce* Engineer(const P& at) { return w.Unit(w.types.engineers, w.brigade, at); }

    PlanningWorld w;
};

// Assignment works in sweeps over the groups. In the first sweep a group that already has bridges
// is passed over, even when it is the nearest; from the second sweep on it may take engineers too.
// The number of sweeps grows with the number of engineers, so a single engineer gets just the
// first.
TEST_F(BridgingEngineers, InTheFirstSweepOnlyAGroupWithoutBridgesTakesAnEngineer)
{
    struct Case {
        const char* name;
        int engineers;
        bool withoutBridges; // a second, farther group that carries none
        int toBridged;
        int toOther;
        int left;
    };
    // The engineers stand at y 2400 and 2500, the bridged group at 2200 and the other at 800. In
    // the first row the engineer passes the group 200 away for the one 1600 away. In the second
    // row no group qualifies in the only sweep, so he is left over. In the third row the first
    // sweep places nobody and the second puts both in the bridged group.
    const Case cases[] = {
        {"the farther group without bridges first", 1, true, 0, 1, 0},
        {"one engineer has one sweep", 1, false, 0, 0, 1},
        {"a second sweep serves any group", 2, false, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Groups are built anew for each case because the assignment adds engineers to them. The
        // units of earlier cases stay in the world but belong to none of these groups.
        ForceGroupVector bridgeReachable{GroupOf(Company(P(600, 2200), 1))};
        if (c.withoutBridges)
            bridgeReachable.push_back(GroupOf(Company(P(600, 800))));
        ScenForceGroup* bridged = bridgeReachable[0].Get();
        ASSERT_TRUE(HasBridges(*bridged));
        ScenForceGroup* other = c.withoutBridges ? bridgeReachable[1].Get() : nullptr;
        Units engineers;
        for (int i = 0; i < c.engineers; ++i)
            engineers.emplace_back(Engineer(P(600, 2400 + 100 * i)));
        Units leftOver;
        AssignBridgingEngineers(engineers, leftOver, bridgeReachable, w.mission);
        // The root counts as a node, so one is taken off to leave the number of engineers that
        // joined.
        EXPECT_EQ(bridged->GetNodeCount() - 1, c.toBridged) << c.name;
        if (other) {
            EXPECT_EQ(other->GetNodeCount() - 1, c.toOther) << c.name;
        }
        EXPECT_EQ(int(leftOver.size()), c.left) << c.name;
    }
}

TEST_F(BridgingEngineers, AnEngineerNoGroupIsConnectedToIsLeftOverAndNoneAreAssignedWithoutGroups)
{
    w.BlowBridge();
    // This company carries no bridges, so it would qualify in the first sweep. What keeps the
    // engineer out is the blown bridge between them.
    ForceGroupVector bridgeReachable{GroupOf(Company(P(600, 2200)))};
    Units engineers{Engineer(P(2500, 2400))};
    Units leftOver;
    AssignBridgingEngineers(engineers, leftOver, bridgeReachable, w.mission);
    EXPECT_EQ(bridgeReachable[0]->GetNodeCount(), 1);
    EXPECT_EQ(leftOver.size(), 1u);

    ForceGroupVector none;
    // Without this the entry left from the first call could satisfy the count below, even if the
    // second call did nothing. The second call also depends on the first having left the
    // `engineers` list filled.
    leftOver.clear();
    AssignBridgingEngineers(engineers, leftOver, none, w.mission);
    EXPECT_EQ(leftOver.size(), 1u);
}

TEST_F(BridgingEngineers, TheLeftOverReachTheWaypointOrCrossOnceOrJoinTheStrandedOrStandAlone)
{
    {
        // The waypoint on this bank: the first makes a group, the second joins it.
        ForceGroupVector reachable, bridgeReachable, unreachable;
        Units leftOver{Engineer(P(600, 2400)), Engineer(P(700, 2400))};
        DistributeBridgingEngineers(leftOver, reachable, bridgeReachable, unreachable, place::kWestBank, w.mission);
        ASSERT_EQ(reachable.size(), 1u);
        EXPECT_EQ(reachable[0]->GetNodeCount(), 2);
        EXPECT_TRUE(leftOver.empty());
    }
    {
        // Across the blown bridge: one crosses by itself, one joins the
        // stranded group it can get to, the last stands alone.
        w.BlowBridge();
        // All three engineers and this company are on the west side, while the waypoint is on the
        // east bank. The company has no bridges of its own.
        ScenRealForce* stranded = Company(P(600, 800));
        ForceGroupVector reachable, bridgeReachable, unreachable{GroupOf(stranded)};
        ScenRealForce* first = Engineer(P(600, 2400));
        ScenRealForce* second = Engineer(P(700, 2400));
        ScenRealForce* third = Engineer(P(800, 2400));
        Units leftOver{first, second, third};
        DistributeBridgingEngineers(leftOver, reachable, bridgeReachable, unreachable, place::kEastBank, w.mission);
        EXPECT_TRUE(reachable.empty());
        ASSERT_EQ(bridgeReachable.size(), 1u);
        // Engineers are handled in list order, so it is the first that gets the group allowed to
        // cross. The later two are not added to it, nor do they start further crossing groups.
        EXPECT_EQ(bridgeReachable[0]->GetRootForce(), first);
        // One stranded group went in and two come out: the old one, which now holds `second` as
        // well, and a new one with `third` as its root.
        ASSERT_EQ(unreachable.size(), 2u);
        EXPECT_TRUE(unreachable[0]->Contains(second));
        EXPECT_EQ(unreachable[1]->GetRootForce(), third);
        EXPECT_TRUE(leftOver.empty());
    }
}

TEST(MoveGroupLookups, TheGroupOfAUnitAndTheNearestGroup)
{
    PlanningWorld w;
    const std::vector<ScenRealForce*>& c = w.companies[0];
    // c[1] is put in two of the lists on purpose, so that the lookup shows which is searched
    // first: the answer is the group in `reachable`, not the one in `bridgeReachable`.
    ForceGroupVector reachable{GroupOf(c[0])}, bridgeReachable{GroupOf(c[1])}, unreachable{GroupOf(c[2])};
    reachable.push_back(GroupOf(c[1]));
    EXPECT_EQ(FindGroupOfForce(reachable, bridgeReachable, unreachable, c[1]), reachable[1].Get());
    EXPECT_EQ(FindGroupOfForce(reachable, bridgeReachable, unreachable, c[2]), unreachable[0].Get());
    EXPECT_EQ(FindGroupOfForce(reachable, bridgeReachable, unreachable, w.brigade), nullptr);

    // c[0] (800, 900) and c[1] (1000, 900) are as near to (900, 900).
    ForceGroupVector groups{CPodPtr<ScenForceGroup>(), GroupOf(c[0]), GroupOf(c[1]), GroupOf(c[2])};
    // New() gives this entry a group without a root force. It has no place to measure a distance
    // from, so the search has to step over it.
    groups[0].New();
    // Both companies are 100 away, and the tie goes to the earlier entry. Passing that group as
    // the one to leave out, as the next line does, yields the other; a group looking for a
    // neighbour would use this to avoid finding itself.
    EXPECT_EQ(FindNearestGroup(groups, P(900, 900), nullptr), groups[1].Get());
    EXPECT_EQ(FindNearestGroup(groups, P(900, 900), groups[1].Get()), groups[2].Get());
    // A list with groups in it is no promise of a result: for a point this far off the search
    // returns null, which callers must allow for.
    EXPECT_EQ(FindNearestGroup(groups, P(99000, 99000), nullptr), nullptr);
}

class ReachableGroups : public ::testing::Test {
protected:
    size_t Made() const { return w.mission->GetPlanTasks().size(); }
    void Plan(ForceGroupVector& groups, const P& waypoint, int index, ScenForceGroup* headquarters = nullptr,
              const FPRouteOutput& route = FPRouteOutput())
    {
        PlanReachableGroups(groups, headquarters, w.mission, waypoint, route, index, false);
    }

    PlanningWorld w;
};

// A group without a line unit is normally merged into the nearest other group and gets no task of
// its own. With no other group to join it is kept and planned like the rest, since merging it
// would leave nobody to move.
TEST_F(ReachableGroups, ALoneGroupIsNeverMergedAnUnfitOneJoinsTheNearestOther)
{
    {
        // The supply base has no line unit: alone, it still moves.
        ForceGroupVector groups{GroupOf(w.base)};
        const size_t before = Made();
        // Index 1 means a later waypoint. At index 0 a group already near the waypoint would be
        // told to defend instead of move.
        Plan(groups, place::kWestBank, 1);
        ASSERT_EQ(groups.size(), 1u);
        const std::vector<ScenTask*> made = TasksOf(*w.mission, w.base, before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetType(), kTaskMove);
        EXPECT_EQ(made[0]->GetPlanTaskType(), kPlanTaskIndependentMove);
    }
    {
        ForceGroupVector groups{GroupOf(w.base), GroupOf(w.companies[0][0])};
        const size_t before = Made();
        Plan(groups, place::kWestBank, 1);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->GetRootForce(), w.companies[0][0]);
        EXPECT_TRUE(groups[0]->Contains(w.base));
        // One task is made for the merged group, led by the company; the base travels as a member
        // of it.
        EXPECT_EQ(Made(), before + 1);
        EXPECT_TRUE(TasksOf(*w.mission, w.base, before).empty());
    }
}

// Merging depends on the class of the boss task. With the same two waypoints and the same two
// companies, a task of class Plan keeps 2 groups and a player's task leaves 1. No headquarters
// group is passed, so neither group is exempt.
TEST_F(ReachableGroups, InAPlayersMoveOfManyWaypointsEveryGroupButTheHeadquartersJoinsTheNearest)
{
    ScenTask* boss = w.battalionTasks[0];
    boss->SetWaypoints({place::kWestBank, place::kObjective});
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ScenRealForce* a = w.Unit(w.types.rifleCompany, w.brigade, P(800, 2600));
    ScenRealForce* b = w.Unit(w.types.rifleCompany, w.brigade, P(300, 2600));
    for (int taskClass : {kTaskClassPlan, kTaskClassPlayer}) {
        boss->SetTaskClass(taskClass);
        ForceGroupVector groups{GroupOf(a), GroupOf(b)};
        // Called directly because the Plan helper works on the brigade's mission, while the merge
        // looks at the boss task of this subordinate plan.
        PlanReachableGroups(groups, nullptr, plan, place::kWestBank, FPRouteOutput(), 1, false);
        EXPECT_EQ(groups.size(), taskClass == kTaskClassPlayer ? 1u : 2u) << taskClass;
    }
}

TEST_F(ReachableGroups, EmptiedGroupsLeaveTheListAndNoGroupIsPassedOver)
{
    // Two emptied groups stand side by side in front of a live one. Removing entry 0 moves the
    // next one into its place, so a loop that then stepped on would skip it; the live company must
    // still be reached and get its one task.
    ForceGroupVector groups{GroupOf(w.companies[0][0]), GroupOf(w.companies[0][1]), GroupOf(w.companies[0][2])};
    groups[0]->Clear();
    groups[1]->Clear();
    const size_t before = Made();
    Plan(groups, place::kWestBank, 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(TasksOf(*w.mission, w.companies[0][2], before).size(), 1u);
}

// Groups already at the waypoint have to hold it while the others are on the way. Their defend
// therefore can't be given its end until the moves are planned, and it takes the latest arrival as
// its end.
TEST_F(ReachableGroups, AtTheFirstWaypointAGroupWithinReachDefendsUntilTheLastMoveArrives)
{
    // Companies with no task in the plan yet.
    ScenRealForce* there = w.Unit(w.types.rifleCompany, w.brigade, P(800, 2600));
    ScenRealForce* coming = w.Unit(w.types.rifleCompany, w.brigade, P(300, 2000));
    const P waypoint = there->GetLocation();
    ForceGroupVector groups{GroupOf(there), GroupOf(coming)};
    const size_t before = Made();
    Plan(groups, waypoint, 0);
    const std::vector<ScenTask*> defends = TasksOf(*w.mission, there, before);
    const std::vector<ScenTask*> moves = TasksOf(*w.mission, coming, before);
    ASSERT_EQ(defends.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(defends[0]->GetType(), kTaskDefend);
    EXPECT_EQ(defends[0]->GetPlanTaskType(), kPlanTaskReachableDefend);
    EXPECT_EQ(moves[0]->GetType(), kTaskMove);
    // Makes sure the move takes time at all, so that the equal end times below say something.
    ASSERT_TRUE(moves[0]->GetEndTime() > moves[0]->GetStartAtTime());
    EXPECT_TRUE(defends[0]->GetEndTime() == moves[0]->GetEndTime());
    // Past the first waypoint the group moves on, though it is there.
    groups = {GroupOf(there)};
    const size_t later = Made();
    // The waypoint is shifted by 1, so it is no longer exactly where the company stands but is
    // still well within reach. Only the index decides here, and with index 1 the result is a move.
    Plan(groups, waypoint + P(0, 1), 1);
    ASSERT_EQ(TasksOf(*w.mission, there, later).size(), 1u);
    EXPECT_EQ(TasksOf(*w.mission, there, later)[0]->GetType(), kTaskMove);
}

TEST_F(ReachableGroups, TheHeadquartersTakesTheMissionRouteFromWhereItStarts)
{
    ScenRealForce* headquarters = w.battalions[0];
    FPRouteOutput route;
    // The route has to begin where the headquarters starts; it can then be handed over point for
    // point.
    route.GetPoints().push_back(headquarters->GetLocation());
    route.GetPoints().push_back(P(900, 700));
    route.GetPoints().push_back(place::kWestBank);
    ForceGroupVector groups{GroupOf(headquarters)};
    // The headquarters group is named by a pointer to an entry of `groups`, which stays its owner.
    // It has to be that same group object, not a second group with the same root.
    ScenForceGroup* own = groups[0].Get();
    // Its plan task elsewhere would be its start: none here.
    w.mission->RemovePlanTask(w.battalionTasks[0]);
    const size_t before = Made();
    Plan(groups, place::kWestBank, 1, own, route);
    const std::vector<ScenTask*> made = TasksOf(*w.mission, headquarters, before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetRoutePoints(), route.GetPoints());
}

// Predecessors pile up from group to group. The first new task follows the task its own company
// was in; the second follows its own and also the one the first group had to wait for.
TEST_F(ReachableGroups, LaterGroupsFollowWhatTheGroupsBeforeThemDo)
{
    // Each battalion's companies are in its plan task, which ends in 600.
    ScenTask* firstBefore = w.battalionTasks[0];
    ScenTask* secondBefore = w.battalionTasks[1];
    // The two earlier tasks now end at different times, 300 and 600 minutes from now, so the start
    // times show which predecessor each new task waits for.
    firstBefore->SetEndTime(w.Now() + ZRDuration(300));
    ScenRealForce* a = w.companies[0][0];
    ScenRealForce* b = w.companies[1][0];
    ForceGroupVector groups{GroupOf(a), GroupOf(b)};
    const size_t before = Made();
    Plan(groups, place::kWestBank, 1);
    const std::vector<ScenTask*> first = TasksOf(*w.mission, a, before);
    const std::vector<ScenTask*> second = TasksOf(*w.mission, b, before);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0]->IsPrecedingTask(firstBefore));
    EXPECT_FALSE(first[0]->IsPrecedingTask(secondBefore));
    EXPECT_TRUE(second[0]->IsPrecedingTask(firstBefore));
    EXPECT_TRUE(second[0]->IsPrecedingTask(secondBefore));
    EXPECT_TRUE(first[0]->GetStartTime() == w.Now() + ZRDuration(301));
    // The start is one minute after the latest predecessor: 600 + 1 = 601, although the other
    // predecessor ends at 300.
    EXPECT_TRUE(second[0]->GetStartTime() == secondBefore->GetEndTime() + ZRDuration(1));
}

// Both companies are already in battalion tasks of the plan, yet their defends are not linked to
// them. The release of isolated Unreachable Defends depends on this, as it takes those without
// links.
TEST(UnreachableGroups, EachDefendsWhereItsRootStands)
{
    PlanningWorld w;
    ScenRealForce* a = w.companies[0][0];
    ScenRealForce* b = w.companies[1][1];
    ForceGroupVector groups{GroupOf(a), GroupOf(b)};
    const size_t before = w.mission->GetPlanTasks().size();
    PlanUnreachableGroups(groups, w.mission);
    for (ScenRealForce* unit : {a, b}) {
        const std::vector<ScenTask*> made = TasksOf(*w.mission, unit, before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetType(), kTaskDefend);
        EXPECT_EQ(made[0]->GetPlanTaskType(), kPlanTaskUnreachableDefend);
        EXPECT_EQ(made[0]->GetLocation(), unit->GetLocation());
        EXPECT_TRUE(made[0]->HasNoPrecedingTasks());
    }
}

} // namespace
