// The planner's orderings, list tests, formation geometry and move review.
#include <gtest/gtest.h>

#include "ai/plans/PlanPredicates.h"
#include "ai/plans/TaskObjectiveValue.h"
#include "estab/EstabFormationEffects.h"
#include "map/TerrainCodes.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "PlanUtilityWorld.h"

namespace {

using plantest::P;
using plantest::PlanUtilityWorld;

// Strips the smart pointers from a list, so that a sorted result can be compared with a list of
// plain pointers. The tests cover the small rules the planner sorts, searches and measures with,
// on hand-built units, groups and tasks. Comparators are first asked about pairs in both
// directions; the sorts then show that equal keys stay in list order. Geometry is checked against
// the formation figures themselves. The move review and the objective values run through tables,
// with the state of the unit or task set afresh before each question.
template <class T>
std::vector<T*> PredicatesRaw(const std::vector<CPodPtr<T>>& list)
{
    std::vector<T*> raw;
    for (const CPodPtr<T>& element : list)
        raw.push_back(element.Get());
    return raw;
}

class PlanPredicatesTest : public PlanUtilityWorld {
protected:
    // A formation sub-group slot of the role whose group reaches range with
    // its bombardment.
    ForceGroupPlacement Slot(int role, int32_t range)
    {
        ForceGroupPlacement slot;
        slot.role = role;
        slot.group = s.Group(Top(s.estab.alliedInfantry));
        // The range is written into the values that Freeze hands back, so the slots compare by the
        // figure given here and not by the unit's weapons.
        subforcetest::SubForceWorld::Freeze(*slot.group.Get()).maxBombardRange = range;
        return slot;
    }
};

TEST(PlanPredicates, TaskRatioThresholds)
{
    // The two numbers are the thresholds with the option off and on.
    struct Case {
        int type;
        double clear, set;
    };
    // The option lowers a threshold or leaves it, and in no row raises it: Secure falls from 1.5
    // to 0.2, Rest from 999 to 0.5. The last rows show that codes without an entry, among them
    // negative ones, give 0 rather than fail.
    const Case cases[] = {
        {kTaskMove, 0.75, 0.75},  {kTaskProbe, 0.33, 0.33},        {kTaskAttack, 1.5, 1.5},
        {kTaskDestroy, 1.5, 1.5}, {kTaskSecure, 1.5, 0.2},         {kTaskConstructBridge, 1.5, 0.2},
        {kTaskAssault, 0.2, 0.2}, {kTaskCrossRiverAssault, 0.2, 0.2}, {kTaskFire, 0.5, 0.5},
        {kTaskHold, 0, 0},        {kTaskDelay, 1.5, 0.1},          {kTaskDenyCrossing, 1.5, 0.1},
        {kTaskWithdraw, 1.5, 0},  {kTaskRest, 999, 0.5},           {kTaskBlank, 0, 0},
        {-1, 0, 0},               {26, 0, 0},                      {255, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTaskRatioThreshold(c.type, false), CPodFloat(c.clear)) << c.type;
        EXPECT_EQ(GetTaskRatioThreshold(c.type, true), CPodFloat(c.set)) << c.type;
    }
}

TEST(PlanPredicates, ListTests)
{
    const std::vector<P> points = {P(1, 2), P(3, 4)};
    EXPECT_TRUE(ContainsPoint(P(3, 4), points));
    // The same two numbers in the other order are another point.
    EXPECT_FALSE(ContainsPoint(P(4, 3), points));
    EXPECT_FALSE(ContainsPoint(P::Null(), {}));
    // With no tasks there is no latest end, and the answer is time 0.
    EXPECT_EQ(GetLatestEndTime({}), ZRDateTime(0));
}

TEST_F(PlanPredicatesTest, ListsOfObjects)
{
    ScenForceGroup* a = s.Group(Top(s.estab.alliedInfantry));
    ScenForceGroup* b = s.Group(Top(s.estab.alliedInfantry));
    // Group a is listed twice. One call removes its first entry and nothing more, which leaves b
    // and then the second a.
    std::vector<CPodPtr<ScenForceGroup>> groups = {CPodPtr<ScenForceGroup>(a), CPodPtr<ScenForceGroup>(b),
                                                   CPodPtr<ScenForceGroup>(a)};
    EXPECT_TRUE(RemoveGroupFromList(a, groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Get(), b);
    EXPECT_EQ(groups[1].Get(), a);
    // A group that is not in the list gives false, so the result tells a caller whether anything
    // was removed.
    EXPECT_FALSE(RemoveGroupFromList(s.w.Add(new ScenForceGroup()), groups));

    ScenRealForce* unit = a->GetRootForce();
    EXPECT_TRUE(ContainsUnit(unit, {CPodPtr<ScenRealForce>(b->GetRootForce()), CPodPtr<ScenRealForce>(unit)}));
    EXPECT_FALSE(ContainsUnit(unit, {CPodPtr<ScenRealForce>(b->GetRootForce())}));
    ScenTask* early = s.Task(a, kTaskMove, P(100, 100));
    ScenTask* late = s.Task(b, kTaskMove, P(100, 100));
    early->SetEndTime(ZRDateTime(5000));
    late->SetEndTime(ZRDateTime(9000));
    // The task that ends last is listed first, so taking the end of the last entry would give 5000
    // instead of 9000.
    const std::vector<CPodPtr<ScenTask>> tasks = {CPodPtr<ScenTask>(late), CPodPtr<ScenTask>(early)};
    EXPECT_TRUE(ContainsTask(early, tasks));
    // A new task of the same group and type is not found: the search goes by object.
    EXPECT_FALSE(ContainsTask(s.Task(a, kTaskMove, P(1, 1)), tasks));
    EXPECT_EQ(GetLatestEndTime(tasks), ZRDateTime(9000));
    ScenMissionPlan* plan = s.w.Add(new ScenMissionPlan());
    EXPECT_TRUE(ContainsMissionPlan(plan, {CPodPtr<ScenMissionPlan>(plan)}));
    EXPECT_FALSE(ContainsMissionPlan(plan, {}));
}

TEST_F(PlanPredicatesTest, OrderingsOfSlotsAndSubForces)
{
    // By role first; past that the shorter bombard range goes first, whatever
    // the roles: a and b each go before the other.
    const ForceGroupPlacement a = Slot(1, 8000);
    // b has the later role but the shorter range, so each rule puts a different one of the two
    // first. c has the later role and the longer range, so it stays behind a under both.
    const ForceGroupPlacement b = Slot(2, 5000);
    const ForceGroupPlacement c = Slot(2, 12000);
    const CompareSubGroupSlotsByRole byRole;
    EXPECT_TRUE(byRole(&a, &b));
    EXPECT_TRUE(byRole(&b, &a));
    EXPECT_TRUE(byRole(&a, &c));
    EXPECT_FALSE(byRole(&c, &a));
    EXPECT_TRUE(byRole(&b, &c));
    EXPECT_FALSE(byRole(&c, &b));
    EXPECT_FALSE(byRole(&b, &b));

    // Role and range are the same for both, which leaves the share as the sole difference.
    ForceGroupPlacement heavy = Slot(1, 0);
    ForceGroupPlacement light = Slot(1, 0);
    heavy.shares[0].share = CPodFloat(0.6);
    light.shares[0].share = CPodFloat(0.4);
    EXPECT_TRUE(CompareSubGroupSlotsByWeight()(&heavy, &light));
    EXPECT_FALSE(CompareSubGroupSlotsByWeight()(&light, &heavy));
    EXPECT_FALSE(CompareSubGroupSlotsByWeight()(&light, &light));

    SubForceObjective high;
    SubForceObjective low;
    high.priority = CPodFloat(2.5);
    low.priority = CPodFloat(0.5);
    EXPECT_TRUE(CompareSlotsByValue()(&high, &low));
    EXPECT_FALSE(CompareSlotsByValue()(&low, &high));
    EXPECT_FALSE(CompareSlotsByValue()(&low, &low));

    // The sub-force groups are held by smart pointers for the rest of the test, and the references
    // below stay valid as long as those do.
    CPodPtr<ScenSubForceGroup> bigGroup(new ScenSubForceGroup());
    CPodPtr<ScenSubForceGroup> smallGroup(new ScenSubForceGroup());
    ScenSubForceGroup& big = *bigGroup.Get();
    ScenSubForceGroup& small = *smallGroup.Get();
    // Size here means the count of personnel: 600 goes before 36.
    big.SetCount(kSharePersonnel, 600);
    small.SetCount(kSharePersonnel, 36);
    EXPECT_TRUE(CompareSubForcesBySize()(&big, &small));
    EXPECT_FALSE(CompareSubForcesBySize()(&small, &big));
    ObjectiveEvaluation good;
    good.objective = &high;
    good.score = CPodFloat(0.75);
    // The copy keeps the pointer to the same objective and changes just the score.
    ObjectiveEvaluation poor = good;
    poor.score = CPodFloat(0.25);
    big.AddObjectiveEvaluation(poor);
    small.AddObjectiveEvaluation(good);
    // The comparator looks up each group's score for its own objective. The smaller group has 0.75
    // against 0.25 and goes first, the reverse of the order by size.
    EXPECT_TRUE(CompareSubForcesByScore{&high}(&small, &big));
    EXPECT_FALSE(CompareSubForcesByScore{&high}(&big, &small));
}

TEST_F(PlanPredicatesTest, SortsKeepTheListOrderOfEqualKeys)
{
    const P point(3050, 3050);
    ScenRealForce* north = Top(s.estab.alliedInfantry, P(3050, 2050));
    ScenRealForce* east = Top(s.estab.alliedInfantry, P(4050, 3050));
    ScenRealForce* near = Top(s.estab.alliedDivisionHQ, P(3150, 3050));
    ScenRealForce* far = Top(s.estab.axisSupply, P(5050, 5050));
    std::vector<CPodPtr<ScenRealForce>> units = {CPodPtr<ScenRealForce>(far), CPodPtr<ScenRealForce>(east),
                                                 CPodPtr<ScenRealForce>(north), CPodPtr<ScenRealForce>(near)};
    // East and north both lie 1000 from the point, so neither goes before the other and the sort
    // has to keep east first, as listed.
    EXPECT_FALSE(CompareUnitsByDistance{point}(east, north));
    EXPECT_FALSE(CompareUnitsByDistance{point}(north, east));
    SortUnitsByDistance(units, point);
    // The distances are 100, 1000, 1000 and about 2828. The next sort works on this order, which
    // is why east still precedes north there.
    EXPECT_EQ(PredicatesRaw(units), (std::vector<ScenRealForce*>{near, east, north, far}));
    // Line (0) before HQ (3) before Base (4), equal categories as listed.
    SortUnitsByCategory(units);
    EXPECT_EQ(PredicatesRaw(units), (std::vector<ScenRealForce*>{east, north, near, far}));

    ScenTask* toFar = s.Task(s.Group(far), kTaskMove, point);
    ScenTask* toEast = s.Task(s.Group(east), kTaskMove, point);
    ScenTask* toNorth = s.Task(s.Group(north), kTaskMove, point);
    // This task's group has no unit, so it has no distance to compare and must go last, though it
    // is listed first.
    ScenTask* unmanned = s.Task(s.w.Add(new ScenForceGroup()), kTaskMove, point);
    std::vector<CPodPtr<ScenTask>> tasks = {CPodPtr<ScenTask>(unmanned), CPodPtr<ScenTask>(toFar),
                                            CPodPtr<ScenTask>(toNorth), CPodPtr<ScenTask>(toEast)};
    // The tasks share one location, so their order can come just from where their forces stand.
    // North and east tie, and north is listed first this time.
    SortTasksByForceDistance(tasks, point);
    EXPECT_EQ(PredicatesRaw(tasks), (std::vector<ScenTask*>{toNorth, toEast, toFar, unmanned}));
}

TEST_F(PlanPredicatesTest, NearestConnectedGroup)
{
    const P point(3050, 3050);
    // A ring of lake around the cell of (5050, 5050).
    for (int c = 49; c <= 51; ++c)
        for (int r = 49; r <= 51; ++r)
            if (c != 50 || r != 50)
                s.w.Put(c, r, TerrainCode::kLake);
    // The ring leaves this group's own cell dry. It stands as far from the point as the reachable
    // group, about 2828, and is listed before it, so without the test for a connection it would
    // win the tie.
    ScenForceGroup* cutOff = s.Group(Top(s.estab.alliedInfantry, P(5050, 5050)));
    ScenForceGroup* reachable = s.Group(Top(s.estab.alliedInfantry, P(1050, 1050)));
    ScenForceGroup* nearer = s.Group(Top(s.estab.alliedInfantry, P(2050, 3050)));
    // A group with no unit has no place to measure from and must be passed over, even at the head
    // of the list.
    ScenForceGroup* empty = s.w.Add(new ScenForceGroup());
    std::vector<CPodPtr<ScenForceGroup>> groups = {CPodPtr<ScenForceGroup>(empty), CPodPtr<ScenForceGroup>(cutOff),
                                                   CPodPtr<ScenForceGroup>(reachable)};
    EXPECT_EQ(FindNearestConnectedGroup(groups, point, 1), reachable);
    groups.push_back(CPodPtr<ScenForceGroup>(nearer));
    // The nearer group was added at the end, so it is found by its 1000 of distance and not by its
    // position.
    EXPECT_EQ(FindNearestConnectedGroup(groups, point, 1), nearer);
    // When no group can reach the point the answer is null, which callers have to expect.
    EXPECT_EQ(FindNearestConnectedGroup({CPodPtr<ScenForceGroup>(cutOff)}, point, 1), nullptr);
    // Seen from inside the ring the same group counts as connected, so the answer depends on the
    // point as well as on the group.
    EXPECT_EQ(FindNearestConnectedGroup({CPodPtr<ScenForceGroup>(cutOff)}, P(5050, 5050), 1), cutOff);
}

TEST_F(PlanPredicatesTest, FormationGeometry)
{
    const EstabFormationEffects& line = *s.estab.formations[kFormationLine];
    int32_t frontage = 0;
    int32_t depth = 0;
    // A road column is 20 wide for 0 men as for 100000; just its depth comes from the formation's
    // figures.
    for (int32_t men : {0, 10, 600, 100000}) {
        GetFormationFrontageAndDepth(frontage, depth, kFormationRoadColumn, men, true);
        EXPECT_EQ(frontage, 20) << men;
        EXPECT_EQ(depth, s.estab.formations[kFormationRoadColumn]->GetDepth(men, true)) << men;
    }
    GetFormationFrontageAndDepth(frontage, depth, kFormationLine, 600, true);
    EXPECT_EQ(frontage, line.GetFrontage(600, true));
    EXPECT_EQ(depth, line.GetDepth(600, true));
    // The radius is a quarter of the two sides together, that is half of their mean: sides of 200
    // and 100 would give 75. With a null point no terrain is looked at.
    EXPECT_EQ(GetFormationRadius(600, P::Null(), kFormationLine, true), (frontage + depth) / 4);

    // In a town the formation closes up whatever the option says.
    const P town(2050, 2050);
    // Cells are 100 across, so column 20, row 20 holds the town point (2050, 2050).
    s.w.Put(20, 20, TerrainCode::kTown);
    ComputeFormationFrontageAndDepth(frontage, depth, kFormationLine, 600, town, true);
    EXPECT_EQ(frontage, line.GetFrontage(600, false));
    EXPECT_EQ(depth, line.GetDepth(600, false));
    // The same call away from the town keeps the option as passed, which shows that the terrain
    // made the difference.
    ComputeFormationFrontageAndDepth(frontage, depth, kFormationLine, 600, P(3050, 3050), true);
    EXPECT_EQ(frontage, line.GetFrontage(600, true));
    // The radius follows the same town rule, so the sides are taken with the option off although
    // true is passed.
    EXPECT_EQ(GetFormationRadius(600, town, kFormationLine, true),
              (line.GetFrontage(600, false) + line.GetDepth(600, false)) / 4);

    const ForceGroupValues v = Values(600);
    const EstabFormationEffects& vee = *s.estab.formations[kFormationVee];
    // Where no formation is named, the radius is that of a Vee with the option on.
    EXPECT_EQ(GetDefaultFormationRadius(v), (vee.GetFrontage(600, true) + vee.GetDepth(600, true)) / 4);

    ScenRealForce* a = Top(s.estab.alliedInfantry);
    ScenRealForce* b = Top(s.estab.alliedArmour);
    EXPECT_EQ(GetCombinedEffectiveRadius(*a, *b), a->GetEffectiveRadius() + b->GetEffectiveRadius());
}

TEST_F(PlanPredicatesTest, BridgeTaskExtent)
{
    ScenForceGroup* group = s.Group(Top(s.estab.alliedInfantry));
    ScenTask* bridge = s.Task(group, kTaskConstructBridge, P(1000, 1000));
    ScenTask* move = s.Task(group, kTaskMove, P(1000, 1000));
    // Both tasks get the same sides, so the different results below come from the task type alone.
    for (ScenTask* task : {bridge, move}) {
        task->SetFrontage(800);
        task->SetDepth(1200);
        LimitBridgeTaskExtent(*task);
    }
    // Each side is limited to 1000 on its own: 800 stays, 1200 becomes 1000, and a frontage of
    // 5000 later becomes 1000 too.
    EXPECT_EQ(bridge->GetFrontage(), 800);
    EXPECT_EQ(bridge->GetDepth(), 1000);
    EXPECT_EQ(move->GetDepth(), 1200);
    bridge->SetFrontage(5000);
    LimitBridgeTaskExtent(*bridge);
    EXPECT_EQ(bridge->GetFrontage(), 1000);
}

TEST_F(PlanPredicatesTest, MoveReview)
{
    struct Case {
        int taskType;
        int formation;
        int missionType;
        uint32_t minutesSinceArrival;
        double cohesion;
        bool stragglers;
        int reaction;
        bool wanted;
    };
    // The early rows hold at 10 and at 60 minutes whatever the mission or the stragglers, and the
    // stricter rules hold at 180. For a Line on the move the limit is 0.8 / 2 = 0.4, so 0.39 is
    // reviewed and 0.41 is not. For a Mob 0.3 / 2 = 0.15 is raised to 0.2, which puts 0.19 below
    // the limit and 0.21 above it. An Assault follows the rule for moves.
    const Case cases[] = {
        // Ten minutes after arrival at cohesion 0.4: whatever the mission.
        {kTaskHold, kFormationLine, kTaskDelay, 10, 0.4, false, 0, true},
        {kTaskHold, kFormationLine, kTaskHold, 60, 0.4, true, 0, true},
        // Three hours after: not on a Delay, Attack, Reorg or Withdraw mission.
        {kTaskHold, kFormationLine, kTaskDelay, 180, 0.4, false, 0, false},
        {kTaskHold, kFormationLine, kTaskAttack, 180, 0.4, false, 0, false},
        {kTaskHold, kFormationLine, kTaskWithdraw, 180, 0.4, false, 0, false},
        {kTaskHold, kFormationLine, kTaskHold, 180, 0.4, false, 0, true},
        // Not when the task leaves its stragglers, nor at cohesion 0.5.
        {kTaskHold, kFormationLine, kTaskHold, 180, 0.4, true, 0, false},
        {kTaskHold, kFormationLine, kTaskHold, 180, 0.5, false, 0, false},
        // Not while refuelling, resting or reorganising.
        {kTaskHold, kFormationLine, kTaskHold, 10, 0.1, false, 5, false},
        {kTaskHold, kFormationLine, kTaskHold, 10, 0.1, false, 2, false},
        {kTaskHold, kFormationLine, kTaskHold, 10, 0.1, false, 3, false},
        // On a move half the formation's moving cohesion level (0.8, 0.3 in
        // a Mob), never below 0.2; Unspecified reads as Road Column.
        {kTaskMove, kFormationLine, kTaskHold, 180, 0.39, false, 0, true},
        {kTaskMove, kFormationLine, kTaskHold, 180, 0.41, false, 0, false},
        {kTaskAssault, kFormationMob, kTaskHold, 180, 0.21, false, 0, false},
        {kTaskAssault, kFormationMob, kTaskHold, 180, 0.19, false, 0, true},
        {kTaskMove, kFormationUnspecified, kTaskHold, 180, 0.39, false, 0, true},
        {kTaskMove, kFormationUnspecified, kTaskHold, 180, 0.41, false, 0, false},
    };
    for (const Case& c : cases) {
        // Each row gets a new unit, so no arrival, cohesion or reaction is left over from the row
        // before.
        ScenRealForce* unit = Top(s.estab.alliedInfantry);
        ScenTask* task = CurrentTask(unit, c.taskType, c.missionType);
        task->SetFormationType(c.formation);
        task->SetStragglers(c.stragglers);
        // The arrival is counted back from the world's present time, as the review depends on the
        // minutes since then.
        unit->SetArrivalTime(Now() - ZRDuration(c.minutesSinceArrival));
        unit->SetCohesion(CPodFloat(c.cohesion));
        unit->SetReactionStatus(c.reaction);
        EXPECT_EQ(IsMoveReviewWanted(*task), c.wanted)
            << c.taskType << " " << c.formation << " " << c.missionType << " " << c.minutesSinceArrival << " "
            << c.cohesion << " " << c.stragglers << " " << c.reaction;
    }
}

TEST_F(PlanPredicatesTest, MoveReviewOfAFormationAtRest)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    ScenRealForce* first = scentest::AddUnitUnder(*unit, s.estab.alliedPlatoon, P(3150, 3050));
    ScenRealForce* second = scentest::AddUnitUnder(*unit, s.estab.alliedPlatoon, P(2950, 3050));
    ScenTask* task = CurrentTask(unit, kTaskHold);
    ScenForceFormation* formation = s.Formation(kFormationLine);
    // The link is needed in both directions: the formation knows its task and the task its
    // formation.
    formation->SetTask(task);
    task->SetFormation(formation);
    for (ScenRealForce* root : {first, second}) {
        auto* group = s.w.Add(new ScenFormationSubGroup());
        // A sub-group needs its role, its root unit and its formation before it joins the
        // formation's list.
        group->SetRole(1);
        group->SetRootForce(root);
        group->SetFormation(formation);
        formation->AddSubGroup(group);
    }
    // Three hours after arrival at cohesion 0.9, the rules for the unit itself ask for no review.
    // Where one is wanted below, it comes from the states of the sub-groups.
    unit->SetArrivalTime(Now() - ZRDuration(180));
    unit->SetCohesion(CPodFloat(0.9));
    task->SetStragglers(false);
    // Both sub-groups must be busy in one of three ways, and one of them must be reorganising. So
    // 3 with 0 fails because one is idle, and 2 with 5 fails because neither reorganises.
    struct Case {
        int first, second;
        bool wanted;
    };
    // Reorganising (3), resting (2) or refuelling (5), one at least reorganising.
    const Case cases[] = {{3, 3, true}, {3, 2, true}, {3, 5, true}, {3, 0, false}, {2, 5, false}, {0, 0, false}};
    for (const Case& c : cases) {
        first->SetReactionStatus(c.first);
        second->SetReactionStatus(c.second);
        // The analysis is taken after the states are set. The count makes sure that both
        // sub-groups are in it before the review is asked.
        const ScenTaskAnalysis& a = task->GetAnalysis(true);
        ASSERT_EQ(a.GetSubGroupCount(), 2);
        EXPECT_EQ(IsMoveReviewWanted(*task), c.wanted) << c.first << " " << c.second;
    }
}

TEST_F(PlanPredicatesTest, ObjectiveValueOfATask)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    ScenTask* ordinary = s.Task(s.Group(unit), kTaskDefend, P(3050, 3050));
    // Both tasks have the same unit, type and place. They differ in belonging to an objective that
    // brings points, and the two checks below confirm this before any value is compared.
    ScenTask* scoring = scentest::AddSideTask(*allies, kTaskDefend, unit, P(3050, 3050), 0, 1000, 200000);
    scentest::ObjectiveSetup points;
    points.completionPoints = 10;
    scentest::AddObjective(*allies, *scoring, points);
    ASSERT_TRUE(scoring->IsInScoringObjective());
    ASSERT_FALSE(ordinary->IsInScoringObjective());
    struct Case {
        double priority;
        double ordinary, scoring;
    };
    // The value rises in steps and not in proportion: priorities 0.25 and 0.5 both give 0.25, 1.0
    // gives 0.5, and 2.5 and 5.0 both give 0.75. A scoring objective adds 0.25 in each row, which
    // brings the highest value to 1.0.
    const Case cases[] = {{0.25, 0.25, 0.5}, {0.5, 0.25, 0.5}, {1.0, 0.5, 0.75}, {2.5, 0.75, 1.0}, {5.0, 0.75, 1.0}};
    for (const Case& c : cases) {
        ordinary->SetPriority(CPodFloat(c.priority));
        scoring->SetPriority(CPodFloat(c.priority));
        EXPECT_EQ(GetTaskObjectiveValue(*ordinary), CPodFloat(c.ordinary)) << c.priority;
        EXPECT_EQ(GetTaskObjectiveValue(*scoring), CPodFloat(c.scoring)) << c.priority;
    }
}

TEST_F(PlanPredicatesTest, RetimingCurrentPlans)
{
    ScenRealForce* unit = Top(s.estab.alliedInfantry);
    // A unit without a current plan has nothing to retime and answers false. The second call gets
    // the same answer with a plan in place, so false alone does not tell a caller that there is no
    // plan.
    EXPECT_FALSE(RetimeCurrentMissionPlans(*unit));
    CurrentTask(unit, kTaskMove);
    // Until the mission timing is assessed, no plan changes its level.
    EXPECT_FALSE(RetimeCurrentMissionPlans(*unit));
}

} // namespace
