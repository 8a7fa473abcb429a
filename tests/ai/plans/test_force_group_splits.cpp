// How the planner divides a force group: by reachability of a destination, by
// engineers, by who is still free after a task, by who is cut off, by fuel;
// and the move of a group's line units into another.
#include <gtest/gtest.h>

#include <vector>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;
using Units = std::vector<CPodPtr<ScenRealForce>>;

class ForceGroupSplitTest : public ::testing::Test {
protected:
    struct Split {
        ForceGroupVector reachable;
        ForceGroupVector bridgeReachable;
        ForceGroupVector unreachable;
    };

    Split SplitTowards(ScenForceGroup& group, const P& destination, int32_t range, const Units& leftOut = {},
                       const ScenMissionPlan* plan = nullptr)
    {
        Split split;
        SplitForceByReachabilityAndReasonableRange(group, destination, range, leftOut, split.reachable,
                                                   split.bridgeReachable, split.unreachable, plan);
        return split;
    }

    static std::vector<ScenRealForce*> Roots(const ForceGroupVector& groups)
    {
        std::vector<ScenRealForce*> roots;
        for (const CPodPtr<ScenForceGroup>& group : groups)
            roots.push_back(group->GetRootForce());
        return roots;
    }

    static int Count(const ForceGroupVector& groups)
    {
        int count = 0;
        for (const CPodPtr<ScenForceGroup>& group : groups)
            count += group->GetNodeCount();
        return count;
    }

    PlanningWorld w;
};

TEST_F(ForceGroupSplitTest, AGroupThatAllReachesAndStandsTogetherStaysOne)
{
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    const Split split = SplitTowards(brigade, place::kWestBank, 3000);
    ASSERT_EQ(split.reachable.size(), 1u);
    EXPECT_TRUE(split.bridgeReachable.empty());
    EXPECT_TRUE(split.unreachable.empty());
    EXPECT_EQ(split.reachable[0]->GetRootForce(), w.brigade);
    EXPECT_EQ(split.reachable[0]->GetNodeCount(), brigade.GetNodeCount());
    // The intact bridge carries everyone across.
    EXPECT_EQ(SplitTowards(brigade, place::kEastBank, 3000).reachable.size(), 1u);
}

TEST_F(ForceGroupSplitTest, FitUnitsTooFarApartMakeGroupsOfTheirOwn)
{
    ScenRealForce* north = w.companies[0][0];
    ScenRealForce* south = w.companies[1][0];
    ScenForceGroup& pair = *w.GroupOf({north, south});
    // 1000 apart.
    Split split = SplitTowards(pair, place::kWestBank, 999);
    EXPECT_EQ(Roots(split.reachable), (std::vector<ScenRealForce*>{north, south}));
    // Within range of each other, one group.
    split = SplitTowards(pair, place::kWestBank, 1000);
    ASSERT_EQ(split.reachable.size(), 1u);
    EXPECT_EQ(split.reachable[0]->GetNodeCount(), 2);
}

TEST_F(ForceGroupSplitTest, NearestGroupWithinRangeTakesTheUnitAndOrdersTheVector)
{
    // The battalion (900, 1000) takes the two companies 141 away; the third,
    // 200 away, stands alone.
    const std::vector<ScenRealForce*>& c = w.companies[0];
    Split split = SplitTowards(*w.GroupOf(w.battalions[0]), place::kWestBank, 150);
    ASSERT_EQ(split.reachable.size(), 2u);
    EXPECT_EQ(Roots(split.reachable), (std::vector<ScenRealForce*>{w.battalions[0], c[2]}));
    EXPECT_EQ(split.reachable[0]->GetNodeCount(), 3);

    // The last unit placed joins the group 50 from it: the vector is left
    // ordered from it, nearest first.
    ScenRealForce* first = w.Unit(w.types.rifleCompany, w.brigade, P(500, 500));
    ScenRealForce* second = w.Unit(w.types.rifleCompany, w.brigade, P(1200, 500));
    ScenRealForce* third = w.Unit(w.types.rifleCompany, w.brigade, P(1250, 500));
    split = SplitTowards(*w.GroupOf({first, second, third}), place::kWestBank, 150);
    EXPECT_EQ(Roots(split.reachable), (std::vector<ScenRealForce*>{second, first}));
    EXPECT_TRUE(split.reachable[0]->Contains(third));

    // Of two groups as near, the smaller formation takes the unit, though the
    // battalion's group came first.
    ScenRealForce* headquarters = w.Unit(w.estab.alliedInfantry, w.brigade, P(800, 700));
    ASSERT_LT(w.estab.alliedInfantry->GetSize(), w.types.rifleCompany->GetSize());
    ScenRealForce* company = w.Unit(w.types.rifleCompany, w.brigade, P(600, 700));
    ScenRealForce* between = w.Unit(w.types.rifleCompany, w.brigade, P(700, 700));
    split = SplitTowards(*w.GroupOf({headquarters, company, between}), place::kWestBank, 150);
    EXPECT_EQ(Roots(split.reachable), (std::vector<ScenRealForce*>{company, headquarters}));
    EXPECT_TRUE(split.reachable[0]->Contains(between));
}

TEST_F(ForceGroupSplitTest, BridgingOnlyWithUnitsToLeaveOut)
{
    w.BlowBridge();
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    const int units = brigade.GetNodeCount();
    // Without units to leave out nobody is bridge-reachable, even though the
    // crossing-points-open tables would take them.
    Split split = SplitTowards(brigade, place::kEastBank, 3000);
    EXPECT_TRUE(split.reachable.empty());
    EXPECT_TRUE(split.bridgeReachable.empty());
    EXPECT_EQ(Count(split.unreachable), units);

    Units bridging;
    GetBridgingEngUnits(brigade, bridging);
    ASSERT_EQ(bridging.size(), 1u);
    split = SplitTowards(brigade, place::kEastBank, 3000, bridging);
    EXPECT_TRUE(split.unreachable.empty());
    EXPECT_EQ(Count(split.bridgeReachable), units - 1);
    for (const CPodPtr<ScenForceGroup>& group : split.bridgeReachable)
        EXPECT_FALSE(group->Contains(w.engineers));
}

TEST_F(ForceGroupSplitTest, AGroupUnfitToFightJoinsTheNearestFitOne)
{
    ScenRealForce* refuelling = w.companies[0][0];
    refuelling->SetReactionStatus(ScenRealForce::kReactionRefueling);
    ScenForceGroup& pair = *w.GroupOf({refuelling, w.companies[0][1], w.companies[1][0]});
    const Split split = SplitTowards(pair, place::kWestBank, 100);
    // The refuelling company's group went into the nearer fit group and left the vector.
    ASSERT_EQ(split.reachable.size(), 2u);
    EXPECT_EQ(split.reachable[0]->GetNodeCount() + split.reachable[1]->GetNodeCount(), 3);
    const ScenForceGroup& near =
        split.reachable[0]->Contains(w.companies[0][1]) ? *split.reachable[0] : *split.reachable[1];
    EXPECT_TRUE(near.Contains(refuelling));
}

TEST_F(ForceGroupSplitTest, UnfitWithNoFitGroupTheBridgeReachableOnesWithLineUnitsTakeIt)
{
    // The refuelling company's latest task lies beyond the blown bridge on the
    // road it can still take; it stands on the west bank with the others.
    w.BlowBridge();
    ScenRealForce* refuelling = w.companies[0][0];
    refuelling->SetReactionStatus(ScenRealForce::kReactionRefueling);
    ScenTask* onward = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskMove, w.Now().GetMinutes() + 60,
                                             w.Now().GetMinutes() + 600, w.GroupOf({refuelling}));
    onward->SetWaypoints({place::kEastBank});
    ScenRealForce* reserve = w.Unit(w.types.rifleCompany, w.brigade, P(1000, 800));
    ScenForceGroup& group = *w.GroupOf({refuelling, reserve});
    Units bridging = {CPodPtr<ScenRealForce>(w.engineers)};
    const Split split = SplitTowards(group, place::kEastBank, 100, bridging, w.mission);
    EXPECT_TRUE(split.reachable.empty());
    ASSERT_EQ(split.bridgeReachable.size(), 1u);
    EXPECT_TRUE(split.bridgeReachable[0]->Contains(refuelling));

    // With no line unit to take it, the unfit group stays where it is.
    ScenForceGroup& withBattery = *w.GroupOf({refuelling, w.battery});
    const Split alone = SplitTowards(withBattery, place::kEastBank, 100, bridging, w.mission);
    ASSERT_EQ(alone.reachable.size(), 1u);
    EXPECT_EQ(alone.reachable[0]->GetRootForce(), refuelling);
    EXPECT_EQ(Roots(alone.bridgeReachable), (std::vector<ScenRealForce*>{w.battery}));
}

TEST_F(ForceGroupSplitTest, MergingWalksEveryUnfitGroupOnce)
{
    ForceGroupVector groups;
    const auto single = [&](ScenRealForce* unit) {
        CPodPtr<ScenForceGroup> group;
        group.New();
        group->SetRootForce(unit);
        groups.push_back(group);
        return group;
    };
    const CPodPtr<ScenForceGroup> fit = single(w.companies[0][0]);
    // Two unfit groups side by side: neither may be skipped.
    const CPodPtr<ScenForceGroup> battery = single(w.battery);
    const CPodPtr<ScenForceGroup> base = single(w.base);
    const CPodPtr<ScenForceGroup> second = single(w.companies[0][1]);
    MergeUnfitReachabilityGroups(groups, nullptr);
    EXPECT_EQ(groups, (ForceGroupVector{fit, second}));
    EXPECT_TRUE(fit->Contains(w.battery) && fit->Contains(w.base));
    EXPECT_FALSE(battery->HasRootForce());
    EXPECT_FALSE(base->HasRootForce());
    EXPECT_EQ(second->GetNodeCount(), 1);
}

TEST_F(ForceGroupSplitTest, UncommittedUnitsAfterATask)
{
    ScenTask& task = *w.battalionTasks[0];
    const uint32_t end = task.GetEndTime().GetMinutes();
    const std::vector<ScenRealForce*>& c = w.companies[0];
    // The first company goes on two minutes after the task, the second one.
    ScenTask* free = scentest::AddPlanTask(*w.mission, kTaskDefend, kPlanTaskMainDefend, end + 2, end + 300,
                                           w.GroupOf({c[0]}));
    scentest::AddPlanTask(*w.mission, kTaskDefend, kPlanTaskMainDefend, end + 1, end + 300, w.GroupOf({c[1]}));

    ScenForceGroup uncommitted;
    ZRDateTime earliest = w.Root().GetEndTime() + ZRDuration(1);
    EXPECT_EQ(DetermineUncommittedFG(task, uncommitted, earliest, false), free);
    EXPECT_EQ(earliest, ZRDateTime(end + 1));
    EXPECT_EQ(uncommitted.GetNodeCount(), 3);
    EXPECT_TRUE(uncommitted.Contains(w.battalions[0]) && uncommitted.Contains(c[0]) && uncommitted.Contains(c[2]));
    EXPECT_FALSE(uncommitted.Contains(c[1]));

    // Only the free: a unit with a next task stays out.
    ScenForceGroup free2;
    earliest = w.Root().GetEndTime() + ZRDuration(1);
    EXPECT_EQ(DetermineUncommittedFG(task, free2, earliest, true), nullptr);
    EXPECT_EQ(free2.GetNodeCount(), 2);
    EXPECT_FALSE(free2.Contains(c[0]) || free2.Contains(c[1]));
    EXPECT_EQ(earliest, ZRDateTime(end + 1));
}

TEST_F(ForceGroupSplitTest, IsolatedUnitsOfAGroup)
{
    w.BlowBridge();
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    // Two companies beyond the river, a fortress battery on the near bank.
    w.companies[1][0]->SetLocation(place::kEastBank);
    w.companies[1][1]->SetLocation(place::kEastBank + P(100, 0));
    ScenRealForce* fortress = w.Unit(w.types.fortressBattery, w.brigade, P(300, 300));
    ScenForceGroup single;
    single.SetRootForce(fortress);
    brigade.AddGroup(single);
    const P task(500, 500); // 283 from the fortress
    ForceGroupVector isolated;
    DetermineIsolatedFGs(brigade, isolated, place::kBrigadeHQ, task, nullptr, kTaskBombard, 0);
    ASSERT_EQ(isolated.size(), 1u);
    EXPECT_EQ(isolated[0]->GetNodeCount(), 2);
    EXPECT_TRUE(isolated[0]->Contains(w.companies[1][0]) && isolated[0]->Contains(w.companies[1][1]));

    // On a Defend task the fortress can do nothing: alone in a group of its own.
    isolated.clear();
    DetermineIsolatedFGs(brigade, isolated, place::kBrigadeHQ, task, w.companies[1][1], kTaskDefend, 0);
    ASSERT_EQ(isolated.size(), 2u);
    EXPECT_EQ(isolated[0]->GetRootForce(), w.companies[1][0]);
    EXPECT_EQ(isolated[0]->GetNodeCount(), 1);
    EXPECT_EQ(isolated[1]->GetRootForce(), fortress);
    // Out of its range of the task the fortress is isolated on a Bombard task too.
    isolated.clear();
    DetermineIsolatedFGs(brigade, isolated, place::kBrigadeHQ, task + P(12001, 0), nullptr, kTaskBombard, 0);
    EXPECT_EQ(isolated.back()->GetRootForce(), fortress);

    // The root is never isolated.
    w.brigade->SetLocation(place::kEastBank + P(0, 200));
    isolated.clear();
    DetermineIsolatedFGs(brigade, isolated, place::kWestBank, task, nullptr, kTaskBombard, 0);
    for (const CPodPtr<ScenForceGroup>& group : isolated)
        EXPECT_FALSE(group->Contains(w.brigade));
}

TEST_F(ForceGroupSplitTest, EngineersAndOthersOnTheMap)
{
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    w.companies[0][0]->SetStatus(ScenBaseForce::kStatusReinforcement);
    ScenForceGroup engineers;
    ScenForceGroup others;
    SplitFGByEngValue(brigade, engineers, others);
    EXPECT_EQ(engineers.GetRootForce(), w.engineers);
    EXPECT_EQ(engineers.GetNodeCount(), 1);
    EXPECT_EQ(others.GetNodeCount(), brigade.GetNodeCount() - 2);
    EXPECT_FALSE(others.Contains(w.companies[0][0]) || others.Contains(w.engineers));
}

TEST_F(ForceGroupSplitTest, LowOnFuel)
{
    ScenForceGroup& brigade = *w.GroupOf(w.brigade);
    w.battery->SetFuelLevel(CPodFloat(0.05));
    // Men on foot with no fuel at all are never short of it.
    for (ScenRealForce* company : w.companies[0])
        company->SetFuelLevel(CPodFloat());
    ScenForceGroup low;
    GetLowOnFuelFG(brigade, low, CPodFloat(0.1));
    EXPECT_EQ(low.GetRootForce(), w.battery);
    EXPECT_EQ(low.GetNodeCount(), 1);
}

TEST_F(ForceGroupSplitTest, LineUnitsMoveToTheDestination)
{
    ScenForceGroup rest;
    w.GroupOf(w.brigade)->CopyTo(rest);
    const int units = rest.GetNodeCount();
    ScenForceGroup committed;
    committed.SetRootForce(w.battalions[1]);
    TransferLineAndLineSptUnits(rest, committed);
    // The six companies and the engineers leave; the headquarters and the rest stay.
    EXPECT_EQ(rest.GetNodeCount(), units - 7);
    EXPECT_EQ(rest.GetRootForce(), w.brigade);
    EXPECT_EQ(committed.GetNodeCount(), 8);
    EXPECT_TRUE(committed.Contains(w.engineers) && committed.Contains(w.companies[0][0]));

    // A line root goes too; what is left keeps its senior unit as root.
    ScenForceGroup company;
    company.SetRootForce(w.companies[0][0]);
    ScenForceGroup battery;
    battery.SetRootForce(w.battery);
    company.AddGroup(battery);
    ScenForceGroup into;
    TransferLineAndLineSptUnits(company, into);
    EXPECT_EQ(company.GetRootForce(), w.battery);
    EXPECT_EQ(company.GetNodeCount(), 1);
    EXPECT_EQ(into.GetRootForce(), w.companies[0][0]);
}

} // namespace
