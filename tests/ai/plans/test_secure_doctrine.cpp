// The Secure doctrine and its crossing variants: the choice between defending,
// approaching, attacking and screening, the screening targets and groups, and
// the screening tasks' priorities, forces and positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanSecureScreens.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

ScenMissionPlan* SecureMission(PlanningWorld& w, ScenRealForce* unit, int type = kTaskSecure,
                               const P& at = place::kObjective)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = at;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    return scentest::AddMissionPlan(*opPlan, setup);
}

// A route of the points in order, one mean step a leg.
FPRouteOutput Route(const std::vector<P>& points, int32_t stepFactor = 120)
{
    FPRouteOutput route;
    for (const P& p : points)
        route.GetPoints().push_back(p);
    route.SetCellStepFactor(stepFactor);
    route.SetPlainLength(route.GetLegTotal());
    return route;
}

// Points from a to b in steps of 100 along x.
std::vector<P> Line(P a, int count, int dx = 100, int dy = 0)
{
    std::vector<P> points;
    for (int i = 0; i < count; ++i)
        points.push_back(P{a.GetX() + i * dx, a.GetY() + i * dy});
    return points;
}

// ---------------------------------------------------------------- doctrines

TEST(SecureDoctrine, ConstantsWeightsAndValueWeights)
{
    EXPECT_EQ(PlanSecure::GetInstance()->GetSecureFactor(), CPodFloat());
    EXPECT_EQ(PlanSecureCrossing::GetInstance()->GetSecureFactor(), CPodFloat(5.0));
    EXPECT_EQ(PlanDenyCrossing::GetInstance()->GetSecureFactor(), CPodFloat(10.0));
    // The crossing doctrines plan as Secure does.
    EXPECT_NE(dynamic_cast<PlanSecure*>(PlanDoctrine::GetForTaskType(kTaskSecureCrossing)), nullptr);
    EXPECT_NE(dynamic_cast<PlanSecure*>(PlanDoctrine::GetForTaskType(kTaskDenyCrossing)), nullptr);

    PlanValueWeights weights;
    weights.baseValue = CPodFloat(2);
    PlanSecure::GetInstance()->SetValueWeights(weights, CPodFloat(1), 0);
    EXPECT_EQ(weights.flag, 1);
    const double expected[] = {2, 2, 2, 1, 1, 2, 1};
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        EXPECT_EQ(weights.pairs[i].index, i);
        EXPECT_EQ(weights.pairs[i].weight, CPodFloat(expected[i])) << i;
    }
    weights.baseValue = CPodFloat(0.5);
    PlanSecure::GetInstance()->SetValueWeights(weights, CPodFloat(1), 0);
    EXPECT_EQ(weights.pairs[6].weight, CPodFloat(1.15) * CPodFloat(0.5));

    PlanningWorld w;
    ScenTask* task = w.GiveTask(w.battalions[0], kTaskSecure, place::kObjective);
    CPodFloat targets[5];
    PlanSecure::GetInstance()->GetFormationWeights(task, targets);
    EXPECT_EQ(targets[0], CPodFloat(0.75));
    EXPECT_EQ(targets[1], CPodFloat());
    EXPECT_EQ(targets[2], CPodFloat(0.75));
    EXPECT_GT(targets[3], CPodFloat());
    EXPECT_GT(targets[4], CPodFloat());
}

TEST(SecureDoctrine, CriteriaOfEachVariantInTheOrderOfTheTable)
{
    struct Case {
        PlanSecure* doctrine;
        std::vector<int> codes;
    };
    for (const Case& c : {Case{PlanSecure::GetInstance(), {1, 25, 24}},
                          Case{PlanSecureCrossing::GetInstance(), {1, 19, 25, 24}},
                          Case{PlanDenyCrossing::GetInstance(), {1, 19}}}) {
        ScenFTTAllocationRequirement requirement;
        c.doctrine->SetAllocationCriteria(requirement);
        ASSERT_EQ(requirement.GetCriterionCount(), int(c.codes.size()));
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const AllocationCriterion& criterion = requirement.GetCriteria()[i];
            EXPECT_EQ(criterion.type, c.codes[i]);
            EXPECT_EQ(criterion.flag, 1);
            // Only a new engineer entry is left untested.
            EXPECT_EQ(criterion.selective, criterion.type == 19 ? 0 : 1) << criterion.type;
        }
    }
    // An existing engineer entry keeps its test and only becomes preferred.
    for (PlanSecure* doctrine : {static_cast<PlanSecure*>(PlanSecureCrossing::GetInstance()),
                                 static_cast<PlanSecure*>(PlanDenyCrossing::GetInstance())}) {
        ScenFTTAllocationRequirement requirement;
        AllocationCriterion engineers;
        engineers.type = 19;
        engineers.flag = 0;
        engineers.minimum = 3;
        requirement.AddCriterion(engineers);
        doctrine->SetAllocationCriteria(requirement);
        const AllocationCriterion* found = requirement.FindCriterion(19);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->flag, 1);
        EXPECT_EQ(found->selective, 1);
        EXPECT_EQ(found->minimum, 3);
        EXPECT_EQ(requirement.GetCriteria().front().type, 19);
    }
}

// -------------------------------------------------------------- the choice

// What the planning asked of the doctrines below it, which plan nothing.
struct Doctrines {
    scentest::ScriptedPlanDoctrine move{kTaskMove};
    scentest::ScriptedPlanDoctrine defend{kTaskDefend};
};

// The seed after a plain hold of the plan in a world set up alike: a run that
// ends so has drawn nothing of its own.
int SeedAfterPlainHold(const std::function<ScenMissionPlan*(PlanningWorld&)>& setUp, int seed)
{
    PlanningWorld w;
    ScenMissionPlan* plan = setUp(w);
    Doctrines d;
    ZRRandom::SetSeed(seed);
    std::vector<P> waypoints;
    plan->GetMissionTask()->CopyWaypointsTo(waypoints);
    PlanDoctrine::PlanHoldTask(plan, 2, 0, 0, kFormationUnspecified, nullptr, waypoints, ZRDuration(0));
    return ZRRandom::GetSeed();
}

void ExpectHoldWithoutDraw(const std::function<ScenMissionPlan*(PlanningWorld&)>& setUp, const char* name)
{
    const int seed = 4321;
    PlanningWorld w;
    ScenMissionPlan* plan = setUp(w);
    Doctrines d;
    ZRRandom::SetSeed(seed);
    PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0);
    EXPECT_EQ(d.move.calls, 0) << name;
    EXPECT_EQ(d.defend.calls, 1) << name;
    EXPECT_EQ(ZRRandom::GetSeed(), SeedAfterPlainHold(setUp, seed)) << name << ": no draw of its own";
}

TEST(SecureDoctrine, APlayersUnitOutstandingTasksAndASpanOfZeroHoldWithoutAssessing)
{
    ExpectHoldWithoutDraw(
        [](PlanningWorld& w) {
            ScenMissionPlan* plan = SecureMission(w, w.brigade);
            w.brigade->SetInPlayerPlan(true);
            return plan;
        },
        "a player's unit away from the objective");
    ExpectHoldWithoutDraw(
        [](PlanningWorld& w) {
            ScenMissionPlan* plan = SecureMission(w, w.battalions[0], kTaskSecure, w.battalions[0]->GetLocation());
            plan->SetScheduleCount(1);
            return plan;
        },
        "outstanding tasks");
}

TEST(SecureDoctrine, ASpanOfZeroHolds)
{
    // A lone company: fewer than three line units.
    PlanningWorld w;
    ScenRealForce* company = w.companies[0][0];
    ScenMissionPlan* plan = SecureMission(w, company, kTaskSecure, company->GetLocation());
    Doctrines d;
    PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0);
    EXPECT_EQ(d.move.calls, 0);
    EXPECT_EQ(d.defend.calls, 1);
}

TEST(SecureDoctrine, AForceAwayOrOnGroundNotHeldApproachesUnlessDugIn)
{
    struct Case {
        const char* name;
        bool onObjective;
        bool dugIn;
        int control;
        bool approaches;
    };
    for (const Case& c : {Case{"away", false, false, 1, true}, Case{"on it, enemy ground", true, false, 3, true},
                          Case{"dug in on enemy ground", true, true, 3, false},
                          Case{"dug in, held", true, true, 1, false}}) {
        PlanningWorld w;
        ScenRealForce* battalion = w.battalions[0];
        ScenMissionPlan* plan = SecureMission(w, battalion, kTaskSecure, place::kWestBank);
        if (c.onObjective) {
            battalion->SetLocation(place::kWestBank);
            for (ScenRealForce* company : w.companies[0])
                company->SetLocation(place::kWestBank);
        }
        if (c.dugIn)
            battalion->SetDeployment(kDeployDugIn);
        const P cell{place::kWestBank.GetX() / 1000, place::kWestBank.GetY() / 1000};
        w.allies->SetCellControl(cell.GetX(), cell.GetY(), c.control);
        ASSERT_EQ(w.allies->GetCellControl(place::kWestBank), c.control) << c.name;
        plan->SetWorkTask(plan->GetMissionTask());
        Doctrines d;
        PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0);
        EXPECT_EQ(d.move.calls, c.approaches ? 1 : 0) << c.name;
        if (c.approaches) {
            EXPECT_EQ(plan->GetWorkTask(), nullptr) << c.name;
        }
    }
}

TEST(SecureDoctrine, ABlownBridgeForcesTheApproachEvenDugInOnTheObjective)
{
    PlanningWorld w;
    ScenRealForce* battalion = w.battalions[0];
    ScenMissionPlan* plan = SecureMission(w, battalion, kTaskSecure, place::kObjective);
    // The headquarters stands on the objective, its companies across the river.
    battalion->SetLocation(place::kObjective);
    battalion->SetDeployment(kDeployDugIn);
    w.BlowBridge();
    Doctrines d;
    PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0);
    EXPECT_EQ(d.move.calls, 1);
}

// ------------------------------------------------------- targets and groups

TEST(SecureScreens, BlockingPointByTheEnemysMoveInTheWindow)
{
    PlanningWorld w;
    const int32_t step = w.Root().GetTerrainTable()->GetMeanStepLength();
    struct Case {
        double speed;
        uint32_t window;
        uint32_t delay;
        int points;
        int index;
    };
    // 10 km/h for 3 hours is 30000; at least 3000; at most the last point.
    for (const Case& c : {Case{10, 120, 60, 400, 30000 / step}, Case{1, 60, 0, 400, 3000 / step},
                          Case{10, 120, 60, 20, 19}, Case{0, 120, 0, 400, 3000 / step}}) {
        SecureTarget target(GridLoc(0, 0));
        target.route = Route(Line(P{0, 100}, c.points, 10));
        target.speed = CPodFloat(c.speed);
        target.SetBlockingPoint(ZRDuration(c.window), ZRDuration(c.delay));
        EXPECT_EQ(target.blockingPoint, target.route.GetPoints()[size_t(c.index)]) << c.speed << " " << c.points;
    }
}

TEST(SecureScreens, GroupQueriesAndTheirOrder)
{
    SecureTarget a(GridLoc(1, 1));
    SecureTarget b(GridLoc(2, 2));
    SecureTarget c(GridLoc(3, 3));
    a.threat = 10;
    b.threat = 5;
    a.share = CPodFloat(0.25);
    b.share = CPodFloat(0.5);
    a.weight = CPodFloat(1);
    b.weight = CPodFloat(2);
    a.profile.antiPersonnel = 7;
    b.profile.antiPersonnel = 3;
    a.route = Route(Line(P{0, 0}, 10));
    b.route = Route(Line(P{0, 0}, 6));
    c.route = Route(Line(P{0, 5000}, 6));
    SecureGroup g;
    g.targets = {&a, &b, &c};
    EXPECT_EQ(g.GetThreat(), 15);
    EXPECT_EQ(g.GetShare(), CPodFloat(0.75));
    EXPECT_EQ(g.GetWeight(), CPodFloat(3));
    EXPECT_EQ(g.SumProfiles().antiPersonnel, 10);
    FPRouteOutput route;
    EXPECT_EQ(g.GetShortestRouteTarget(route), &b) << "the first of equals";
    EXPECT_EQ(route.GetPointCount(), 6);
    // c's approach runs 5000 away.
    EXPECT_EQ(g.CollectDivergingTargets(800, P{0, 0}, &b), std::vector<SecureTarget*>{&c});
    g.RemoveTarget(&a);
    EXPECT_EQ(g.targets, (std::vector<SecureTarget*>{&b, &c}));

    SecureGroup placed;
    placed.placed = true;
    placed.targets = {&a};
    SecureGroup weak;
    weak.targets = {&b};
    SecureGroup strong;
    strong.targets = {&a};
    EXPECT_TRUE(CompareSecureGroups(&weak, &placed));
    EXPECT_FALSE(CompareSecureGroups(&placed, &weak));
    EXPECT_TRUE(CompareSecureGroups(&strong, &weak));
    EXPECT_FALSE(CompareSecureGroups(&weak, &strong));
}

TEST(SecureScreens, ApproachesLongerThanTheStartingBoundStillGiveARoute)
{
    SecureTarget far(GridLoc(1, 1));
    SecureTarget farther(GridLoc(2, 2));
    far.route = Route(Line(P{0, 0}, 1000), 200);
    farther.route = Route(Line(P{0, 0}, 1200), 200);
    ASSERT_GT(far.route.GetLegTotal(), 99999);
    SecureGroup g;
    g.targets = {&far, &farther};
    FPRouteOutput route;
    EXPECT_EQ(g.GetShortestRouteTarget(route), &far);
    EXPECT_EQ(route.GetPointCount(), 1000);
}

TEST(SecureScreens, ArrivalGapFactor)
{
    struct Case {
        uint32_t first;
        uint32_t second;
        double factor;
    };
    // Whole hours h of the gap: 0.2 + 0.8 (1 - (h - 2) / 10).
    for (const Case& c : {Case{100, 50, 2.0}, Case{100, 159, 1.5}, Case{100, 219, 1.25}, Case{100, 220, 1.0},
                          Case{100, 400, 0.76}, Case{0, 720, 0.2}, Case{0, 721, 0.1}}) {
        const CPodFloat f = PlanSecure::GetArrivalGapFactor(ZRDuration(c.first), ZRDuration(c.second));
        EXPECT_NEAR(double(f.GetRaw()) / 4096.0, c.factor, 0.002) << c.first << " " << c.second;
    }
}

// The walk of the grouping on hand-made approaches running west to the
// objective at the origin's east.
class SecureGrouping : public ::testing::Test {
protected:
    SecureGrouping()
    {
        commander = w.brigade->GetCommander();
        commander->SetJudgement(CPodFloat(1));
    }

    SecureTarget* Target(const std::vector<P>& points, int blockingIndex, double ratio = 2.0)
    {
        auto* t = new SecureTarget(GridLoc(0, 0));
        t->route = Route(points);
        t->blockingPoint = points[size_t(blockingIndex)];
        t->forceRatio = CPodFloat(ratio);
        t->weight = CPodFloat(1);
        t->share = CPodFloat(0.25);
        t->speed = CPodFloat(5);
        targets.push_back(t);
        return t;
    }

    ~SecureGrouping() override { PlanSecure::FreeScreenTargets(targets, groups); }

    SecureGroup* Group(std::vector<SecureTarget*> members)
    {
        auto* g = new SecureGroup();
        g->targets = std::move(members);
        groups.push_back(g);
        return g;
    }

    PlanningWorld w;
    ScenCommander* commander = nullptr;
    SecureTargetList targets;
    SecureGroupList groups;
};

TEST_F(SecureGrouping, RoutesThatNeverPartPlaceTheGroupAtTheShortestsBlockingPoint)
{
    // Two approaches along one road; the blocking point lies beyond the start.
    const std::vector<P> road = Line(P{0, 1000}, 30);
    SecureTarget* a = Target(road, 29);
    Target(road, 29);
    SecureGroup* g = Group({a, targets[1]});
    CPodFloat share(0.1);
    PlanSecure::GetInstance()->GroupScreenTargets(groups, 8, 3000, 100, CPodFloat(1), share, CPodFloat(0.9),
                                                  commander);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(g->placed);
    EXPECT_EQ(g->location, a->blockingPoint);
    EXPECT_EQ(share, CPodFloat(0.1));
}

TEST_F(SecureGrouping, RoutesThatPartSplitUnlessTheLimitIsReached)
{
    // Both come from the west along one road over the last 20 points; the
    // second starts 5000 north.
    std::vector<P> shared = Line(P{2000, 1000}, 20);
    std::vector<P> first = Line(P{0, 1000}, 20);
    first.insert(first.end(), shared.begin(), shared.end());
    std::vector<P> second = Line(P{2000, 6000}, 25, 0, -200);
    second.insert(second.end(), shared.begin(), shared.end());
    {
        SecureTarget* a = Target(first, 5);
        SecureTarget* b = Target(second, 5);
        Group({a, b});
        CPodFloat share(0.1);
        PlanSecure::GetInstance()->GroupScreenTargets(groups, 8, 200, 100, CPodFloat(1), share, CPodFloat(0.9),
                                                      commander);
        ASSERT_EQ(groups.size(), 2u) << "split into one screen each";
        for (const SecureGroup* g : groups) {
            EXPECT_TRUE(g->placed);
            ASSERT_EQ(g->targets.size(), 1u);
            EXPECT_EQ(g->location, g->targets.front()->blockingPoint);
        }
    }
    PlanSecure::FreeScreenTargets(targets, groups);
    {
        // With one group allowed the screen stands one point nearer the
        // objective than where the routes part.
        SecureTarget* a = Target(first, 5);
        SecureTarget* b = Target(second, 5);
        SecureGroup* g = Group({a, b});
        // Far from the start the abandonment test is not made.
        CPodFloat share(0.1);
        PlanSecure::GetInstance()->GroupScreenTargets(groups, 1, 200, 100, CPodFloat(1), share, CPodFloat(0.9),
                                                      commander);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_TRUE(g->placed);
        EXPECT_EQ(g->targets.size(), 2u);
        // Walking from the objective's end, the other route lies beyond
        // reach from index 11 on: the screen stands at 12.
        EXPECT_EQ(g->location, first[12]);
        EXPECT_EQ(share, CPodFloat(0.1));
    }
}

TEST_F(SecureGrouping, OnlyRoutesPartingAtTheFirstPointMayGiveTheScreenUp)
{
    commander->SetJudgement(CPodFloat());
    commander->SetAggression(CPodFloat());
    // Apart from the very first point of the walk, the other enemy too strong
    // to split against. Arriving with the first it is always given up (the
    // chance is at least 0.9 x 1.5 x 1.25 x 0.8); arriving half a day later
    // it mostly is not, and then the screen stands at the route's last point.
    const std::vector<P> first = Line(P{0, 1000}, 30);
    const std::vector<P> second = Line(P{0, 9000}, 30);
    for (int32_t otherLength : {3480, 3000000}) {
        int givenUp = 0;
        for (int seed = 1; seed <= 20; ++seed) {
            ZRRandom::SetSeed(seed);
            SecureTarget* a = Target(first, 5);
            SecureTarget* b = Target(second, 5, 0.2);
            b->route.SetPlainLength(otherLength);
            Group({a, b});
            CPodFloat share(0.1);
            PlanSecure::GetInstance()->GroupScreenTargets(groups, 8, 200, 100, CPodFloat(1), share, CPodFloat(0.8),
                                                          commander);
            if (groups.empty()) {
                ++givenUp;
                EXPECT_EQ(share, CPodFloat(0.1) + CPodFloat(0.8) * CPodFloat(0.5));
            } else {
                ASSERT_EQ(groups.size(), 1u);
                EXPECT_TRUE(groups.front()->placed);
                EXPECT_EQ(groups.front()->location, first.back());
                EXPECT_EQ(share, CPodFloat(0.1));
            }
            PlanSecure::FreeScreenTargets(targets, groups);
        }
        if (otherLength == 3480)
            EXPECT_EQ(givenUp, 20);
        else
            EXPECT_LT(givenUp, 10);
    }
    // Parting farther down the walk never gives it up: the screen stands a
    // point nearer the objective.
    std::vector<P> shared = Line(P{2000, 1000}, 20);
    std::vector<P> joined = Line(P{0, 1000}, 20);
    joined.insert(joined.end(), shared.begin(), shared.end());
    std::vector<P> other = Line(P{2000, 6000}, 25, 0, -200);
    other.insert(other.end(), shared.begin(), shared.end());
    for (int seed = 1; seed <= 5; ++seed) {
        ZRRandom::SetSeed(seed);
        Group({Target(joined, 5), Target(other, 5, 0.2)});
        CPodFloat share(0.1);
        PlanSecure::GetInstance()->GroupScreenTargets(groups, 8, 200, 100, CPodFloat(1), share, CPodFloat(0.8),
                                                      commander);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups.front()->location, joined[12]);
        PlanSecure::FreeScreenTargets(targets, groups);
    }
}

} // namespace

namespace {

// --------------------------------------------------------- screening tasks

// A screening task of the plan's subject at the point, on the discard list.
ScenTask* Screen(ScenMissionPlan* plan, const P& at, double priority, int planTaskType = kPlanTaskUnspecified)
{
    ScenRealForce* unit = plan->GetPlanSubject();
    ScenTask* task = unit->GetPlanScheduling()->CreateTask(unit, kTaskDelay, plan, kTaskClassPlan);
    task->SetLocation(at);
    task->SetPriority(CPodFloat(priority));
    task->SetPlanTaskType(planTaskType);
    plan->AddObsoleteTask(task);
    return task;
}

TEST(SecureScreenTasks, PrioritiesByTheShareKeptAndTheDistanceAgainstTheMean)
{
    for (double share : {0.5, 0.1, 0.8}) {
        PlanningWorld w;
        ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, P{500, 1550});
        PlanSecure::GetInstance()->SetScreenPriorities(plan, CPodFloat(share));
        EXPECT_EQ(plan->GetMissionTask()->GetPriority(), share >= 0.5 ? CPodFloat(5.0) : CPodFloat(share) * CPodFloat(10)) << share;
    }
    PlanningWorld w;
    const P objective{500, 1550};
    ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, objective);
    // Distances 0, 300, 900 and 0 from the objective: the mean is 300
    // (the depot does not count).
    ScenTask* onIt = Screen(plan, objective, 1.0);
    ScenTask* atMean = Screen(plan, objective + P{300, 0}, 1.0);
    ScenTask* far = Screen(plan, objective + P{0, 900}, 1.0);
    ScenTask* capped = Screen(plan, objective, 2.0);
    ScenTask* depot = Screen(plan, objective + P{1200, 0}, 3.0, kPlanTaskDepot);
    PlanSecure::GetInstance()->SetScreenPriorities(plan, CPodFloat(0.1));
    EXPECT_EQ(onIt->GetPriority(), CPodFloat(3));
    EXPECT_EQ(atMean->GetPriority(), CPodFloat(1));
    EXPECT_EQ(far->GetPriority(), CPodFloat(300) / CPodFloat(900));
    EXPECT_EQ(capped->GetPriority(), CPodFloat(5));
    EXPECT_EQ(depot->GetPriority(), CPodFloat(0.25));

    // A third of the mean distance triples; the lowest bound holds.
    PlanningWorld v;
    ScenMissionPlan* other = SecureMission(v, v.brigade, kTaskSecure, objective);
    ScenTask* near = Screen(other, objective + P{100, 0}, 1.0);
    Screen(other, objective + P{500, 0}, 1.0);
    ScenTask* weak = Screen(other, objective + P{300, 0}, 0.2);
    PlanSecure::GetInstance()->SetScreenPriorities(other, CPodFloat(0.1));
    EXPECT_EQ(near->GetPriority(), CPodFloat(3));
    EXPECT_EQ(weak->GetPriority(), CPodFloat(0.25));
}

TEST(SecureScreenTasks, AScreenWithoutAControlledPointKeepsTheEnemysWholeRoute)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    ScenRealForce* battalion = w.battalions[0];
    const P objective = battalion->GetLocation();
    ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, objective);
    ScenTask* task = Screen(plan, objective + P{4000, 0}, 1.0);
    w.GroupOf(battalion)->CopyTo(*task->GetForceGroup());
    ASSERT_EQ(task->GetForce(), battalion);
    // The battalion stands at the approach's first point, and no cell on it is
    // the enemy's or contested.
    FPRouteOutput route = Route(Line(battalion->GetLocation(), 40, 100));
    task->SetRoute(route);
    PlanSecure::GetInstance()->PositionScreens(plan);
    EXPECT_EQ(task->GetLocation(), objective);
    EXPECT_EQ(task->GetRouteOutput(true).GetPointCount(), 40);
    EXPECT_EQ(task->GetRouteOutput(true).GetPoints().front(), battalion->GetLocation());
    EXPECT_EQ(task->GetMoveRate(), 1);
}

TEST(SecureScreenTasks, AScreenThatWouldStandInsideTheObjectivesReachGoesAtMaxRate)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    ScenRealForce* battalion = w.battalions[0];
    const P objective = battalion->GetLocation() + P{-800, 0};
    ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, objective);
    plan->GetObjectiveTask()->SetFrontage(6000);
    const P start = objective + P{2000, 0};
    ScenTask* task = Screen(plan, start, 1.0);
    w.GroupOf(battalion)->CopyTo(*task->GetForceGroup());
    // From 2000 east to the objective; the battalion stands at its twelfth
    // point, within the reach of 3000.
    task->SetRoute(Route(Line(start, 21, -100)));
    PlanSecure::GetInstance()->PositionScreens(plan);
    EXPECT_EQ(task->GetMoveRate(), 0);
    EXPECT_EQ(task->GetLocation(), objective);
    const FPRouteOutput& route = task->GetRouteOutput(true);
    ASSERT_TRUE(route.HasPoints());
    EXPECT_EQ(route.GetPoints().front(), start) << "the screen starts from its own location";
}

} // namespace

namespace {

// The Allied picture holds the shown contacts of the Axis units, moved first.
void Picture(PlanningWorld& w, const std::vector<std::pair<ScenRealForce*, P>>& moves)
{
    ScenSideIntel* intel = w.allies->GetIntel();
    for (const auto& [unit, at] : moves) {
        unit->SetLocation(at);
        ScenIntelEnemyForce* c = w.Show(unit);
        c->SetLocation(at);
        intel->AddEnemyForce(c);
    }
}

// The brigade secures its own position on the generated map with an Axis
// battalion 8 km east and a tank company 7.5 km north of it.
ScenMissionPlan* BrigadeSecureMission(PlanningWorld& w)
{
    w.estab.axisInfantry->SetSpeed(0, CPodFloat(6));
    w.estab.axisArmour->SetSpeed(0, CPodFloat(20));
    Picture(w, {{w.enemyBattalion, P{9000, 1500}}, {w.enemyArmour, P{1500, 9000}}});
    return SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
}

std::vector<ScenTask*> TasksOfType(const ScenMissionPlan& plan, int type)
{
    std::vector<ScenTask*> tasks;
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (entry.Get() && entry.Get()->GetType() == type)
            tasks.push_back(entry.Get());
    return tasks;
}

TEST(SecureMission, TheBrigadeScreensTheBattalionsApproachAndDefendsTheRest)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    ScenMissionPlan* plan = BrigadeSecureMission(w);
    ScenTask* mission = plan->GetMissionTask();
    ZRRandom::SetSeed(77);
    ASSERT_EQ(PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    // The draws of the assessment, the share, the targets, the orders delay
    // and the allocation, in their order.
    EXPECT_EQ(ZRRandom::GetSeed(), 1543787963);
    // The tank company's block shows no enemy in its own cell: only the
    // battalion is screened, by one Delay back from 6.5 km east.
    EXPECT_EQ(plan->GetMissionTask(), mission);
    EXPECT_EQ(mission->GetType(), kTaskDefend);
    EXPECT_EQ(mission->GetPriority().GetRaw(), 19940);
    const std::vector<ScenTask*> screens = TasksOfType(*plan, kTaskDelay);
    ASSERT_EQ(screens.size(), 1u);
    ScenTask* screen = screens.front();
    EXPECT_EQ(plan->GetDiscardCount(), 1);
    EXPECT_EQ(plan->GetObsoleteTasks().front().Get(), screen);
    EXPECT_EQ(screen->GetLocation(), place::kBrigadeHQ);
    EXPECT_EQ(screen->GetPriority().GetRaw(), 10500);
    EXPECT_EQ(screen->GetMoveRate(), 1);
    const FPRouteOutput& route = screen->GetRouteOutput(true);
    ASSERT_EQ(route.GetPointCount(), 56);
    EXPECT_EQ(route.GetPoints().front(), (P{6500, 1515}));
    EXPECT_EQ(route.GetPoints().back(), place::kBrigadeHQ);
    // The screen's forces have left the core group, which is the mission's.
    ASSERT_NE(screen->GetForce(), nullptr);
    EXPECT_NE(screen->GetForce(), w.brigade);
    EXPECT_FALSE(plan->GetCoreForceGroup()->Contains(screen->GetForce()));
    EXPECT_FALSE(mission->GetForceGroup()->Contains(screen->GetForce()));
    EXPECT_TRUE(plan->GetCoreForceGroup()->Contains(w.brigade));
}

TEST(SecureMission, AFailedSchedulingLeavesNoScreenAndTheMissionAsItWas)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    ScenMissionPlan* plan = BrigadeSecureMission(w);
    ScenTask* mission = plan->GetMissionTask();
    const CPodFloat priority = mission->GetPriority();
    const int units = plan->GetCoreForceGroup()->GetValues(true)->unitCount;
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    defend.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    defend.failReason = 5;
    ZRRandom::SetSeed(77);
    EXPECT_EQ(PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0), 5);
    EXPECT_EQ(defend.calls, 1);
    EXPECT_EQ(plan->GetMissionTask(), mission);
    EXPECT_EQ(mission->GetType(), kTaskSecure);
    EXPECT_EQ(mission->GetPriority(), priority);
    EXPECT_EQ(plan->GetDiscardCount(), 0);
    EXPECT_TRUE(TasksOfType(*plan, kTaskDelay).empty());
    EXPECT_EQ(plan->GetCoreForceGroup()->GetValues(true)->unitCount, units);
}


TEST(SecureMission, NearOutnumberedAndImmobileEnemiesAreNotScreened)
{
    struct Case {
        const char* name;
        P at;
        double speed;
        bool mortars;
        size_t screens;
    };
    // The objective's reach is a cell radius: within 3212 of it no screen. A
    // mortar platoon faces more than 12.5 times its strength, 10 after the
    // worst estimate.
    for (const Case& c : {Case{"8 km east", P{9000, 1500}, 6, false, 1}, Case{"immobile", P{9000, 1500}, 0, false, 0},
                          Case{"3 km east", P{3900, 1500}, 6, false, 0},
                          Case{"outnumbered", P{9000, 1500}, 6, true, 0}}) {
        PlanningWorld w(PlanningWorld::Ground::kGenerated);
        w.estab.axisInfantry->SetSpeed(0, CPodFloat(c.speed));
        w.estab.axisMortars->SetSpeed(0, CPodFloat(c.speed));
        ScenRealForce* enemy =
            c.mortars ? scentest::AddTopUnit(*w.axis, w.estab.axisMortars, c.at) : w.enemyBattalion;
        Picture(w, {{enemy, c.at}});
        if (c.mortars) {
            IntelStrengthProfile profile;
            w.allies->GetIntel()->AddEnemyProfileAt(GridLoc(c.at), profile);
            ASSERT_GT(GetForceRatio(*w.brigade->GetOpPlan()->GetForceGroup()->GetValues(true), profile,
                                    CPodFloat(0.9), CPodFloat(1)),
                      CPodFloat(12.5));
        }
        ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
        ZRRandom::SetSeed(77);
        EXPECT_EQ(PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(TasksOfType(*plan, kTaskDelay).size(), c.screens) << c.name;
        EXPECT_EQ(plan->GetDiscardCount(), int(c.screens)) << c.name;
    }
}

TEST(SecureMission, AStrongFirstCellStopsTheChoiceOfTargets)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    Picture(w, {{w.enemyBattalion, P{9000, 1500}}});
    ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
    const GridLoc enemy(P{9000, 1500});
    const GridLoc empty(P{20000, 1500});
    const int32_t strength = w.allies->GetIntel()->GetEnemyAPerAt(enemy);
    ASSERT_GT(strength, 0);
    struct Case {
        int32_t budget;
        size_t chosen;
    };
    // At 1.1 x the budget the strong cell is not taken, nor the empty one
    // beyond it; a budget it fills takes it alone; a larger one takes both,
    // nearer first.
    for (const Case& c : {Case{strength * 2 / 3, 0}, Case{strength, 1}, Case{2 * strength, 2}, Case{0, 0}}) {
        std::vector<GridLoc> chosen;
        PlanSecure::GetInstance()->ChooseScreenTargets(plan, c.budget, {empty, enemy}, chosen);
        ASSERT_EQ(chosen.size(), c.chosen) << c.budget;
        if (c.chosen == 2) {
            EXPECT_EQ(chosen.front(), enemy);
            EXPECT_EQ(chosen.back(), empty);
        }
    }
    // A block counts the enemy of its own cell only: the cells beside the
    // enemy's are as empty as one farther off, and a budget below the enemy's
    // strength still takes them.
    for (const int column : {1, -1, 2}) {
        const GridLoc block(enemy.GetColumn() + column, enemy.GetRow());
        std::vector<GridLoc> chosen;
        PlanSecure::GetInstance()->ChooseScreenTargets(plan, strength * 2 / 3, {block}, chosen);
        EXPECT_EQ(chosen.size(), 1u) << column;
    }
}

TEST(SecureMission, WithoutAnyBudgetTheWholeForceStaysOnTheObjective)
{
    // A force with no anti-personnel fire sends nobody out.
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    ScenMissionPlan* plan = BrigadeSecureMission(w);
    ForceGroupValues values = *plan->GetCoreForceGroup()->GetValues(true);
    for (auto& bands : values.antiPersonnel)
        for (int32_t& band : bands)
            band = 0;
    ASSERT_EQ(values.GetAntiPersonnelValue(1, 100), 0);
    IntelStrengthProfile objectiveEnemy;
    std::vector<GridLoc> cells{GridLoc(P{9000, 1500})};
    CPodFloat share;
    SecureGroupList groups;
    SecureTargetList targets;
    PlanSecure::GetInstance()->PlanScreens(plan, values, objectiveEnemy, cells, CPodFloat(2), share, groups, targets);
    EXPECT_EQ(share, CPodFloat(1));
    EXPECT_TRUE(targets.empty());
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(plan->GetDiscardCount(), 0);
}


// The attack on enemy inside the objective takes a tenth of the force ratio
// as its share, held to 0.3 to 0.7, which its priority carries (of the
// mission's 5.0): one tank company inside leaves the brigade strong enough
// for the most, two for less, four only for the least.
TEST(SecureMission, TheAttacksShareIsATenthOfTheForceRatioHeldToItsBounds)
{
    struct Case {
        int tankCompanies;
        double low, high;
    };
    for (const Case& c : {Case{1, 3.499, 3.5}, Case{2, 1.6, 3.4}, Case{4, 1.5, 1.501}}) {
        PlanningWorld w(PlanningWorld::Ground::kGenerated);
        w.estab.axisInfantry->SetSpeed(0, CPodFloat(6));
        w.estab.axisArmour->SetSpeed(0, CPodFloat(20));
        std::vector<std::pair<ScenRealForce*, P>> inside{{w.enemyArmour, place::kBrigadeHQ + P{200, 0}}};
        for (int i = 1; i < c.tankCompanies; ++i) {
            const P at = place::kBrigadeHQ + P{-200 * (i - 1), 200};
            inside.emplace_back(scentest::AddTopUnit(*w.axis, w.estab.axisArmour, at), at);
        }
        Picture(w, inside);
        ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
        w.brigade->SetDeployment(kDeployDugIn);
        Doctrines d;
        ZRRandom::SetSeed(77);
        ASSERT_EQ(PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.tankCompanies;
        std::vector<double> priorities;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
            if (entry.Get() && entry.Get()->GetDatabase() && entry.Get()->GetType() == kTaskAttack)
                priorities.push_back(entry.Get()->GetPriority().ToFloat());
        ASSERT_EQ(priorities.size(), 1u) << c.tankCompanies;
        EXPECT_GE(priorities.front(), c.low) << c.tankCompanies;
        EXPECT_LE(priorities.front(), c.high) << c.tankCompanies;
    }
}

TEST(SecureMission, EnemyInsideTheObjectiveAreaIsAttackedWhenStrongEnough)
{
    // The tank company stands 200 inside the brigade's dug-in objective.
    PlanningWorld w(PlanningWorld::Ground::kGenerated);
    w.estab.axisInfantry->SetSpeed(0, CPodFloat(6));
    w.estab.axisArmour->SetSpeed(0, CPodFloat(20));
    Picture(w, {{w.enemyBattalion, P{9000, 1500}}, {w.enemyArmour, place::kBrigadeHQ + P{200, 0}}});
    ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
    w.brigade->SetDeployment(kDeployDugIn);
    ScenTask* mission = plan->GetMissionTask();
    Doctrines d;
    ZRRandom::SetSeed(77);
    EXPECT_EQ(PlanSecure::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    // The attack goes beside the mission, its priority the attack share (0.3
    // to 0.7) of the highest, on the discard list of the plan, which is
    // planned again around it.
    std::vector<const ScenTask*> attacks;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
        if (entry.Get() && entry.Get()->GetDatabase() && entry.Get()->GetType() == kTaskAttack)
            attacks.push_back(entry.Get());
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_GE(attacks.front()->GetPriority(), CPodFloat(5.0) * CPodFloat(0.3));
    EXPECT_LE(attacks.front()->GetPriority(), CPodFloat(5.0) * CPodFloat(0.7));
    EXPECT_EQ(attacks.front()->GetLocation(), (place::kBrigadeHQ + P{200, 0}));
    EXPECT_EQ(mission->GetType(), kTaskSecure);
    // Planned again, the mission finds the enemy there under attack and
    // holds the objective; nothing moves out.
    EXPECT_EQ(plan->GetDiscardCount(), 1);
    EXPECT_GE(d.defend.calls, 1);
    EXPECT_EQ(d.move.calls, 0);
}


TEST(SecureMission, TheShareKeptOnTheObjectiveByTheCommandersJudgement)
{
    // One battalion screened: the share ends as 1 - (1 - s) x its share,
    // where s is 0.1 for a commander of perfect judgement and 0.25 or 0.025
    // by the draw for one of none (0.1 plus or minus 0.2, held).
    for (double judgement : {1.0, 0.0}) {
        std::set<int> seen;
        PlanningWorld w(PlanningWorld::Ground::kGenerated);
        BrigadeSecureMission(w);
        w.brigade->GetCommander()->SetJudgement(CPodFloat(judgement));
        // One sequence of draws over the runs.
        ZRRandom::SetSeed(4242);
        for (int run = 0; run < 8; ++run) {
            ScenMissionPlan* plan = SecureMission(w, w.brigade, kTaskSecure, place::kBrigadeHQ);
            const ForceGroupValues values = *plan->GetCoreForceGroup()->GetValues(true);
            IntelStrengthProfile objectiveEnemy;
            CPodFloat share;
            SecureGroupList groups;
            SecureTargetList targets;
            PlanSecure::GetInstance()->PlanScreens(plan, values, objectiveEnemy, {GridLoc(P{9000, 1500})},
                                                   CPodFloat(2), share, groups, targets);
            ASSERT_EQ(targets.size(), 1u) << run;
            bool matched = false;
            for (double kept : judgement == 1.0 ? std::vector<double>{0.1} : std::vector<double>{0.25, 0.025})
                if (share == CPodFloat(1) - (CPodFloat(1) - CPodFloat(kept)) * targets.front()->share) {
                    matched = true;
                    seen.insert(int(kept * 1000));
                }
            EXPECT_TRUE(matched) << judgement << " " << run;
            PlanSecure::FreeScreenTargets(targets, groups);
            // The screen would cover the next run's approach.
            while (plan->GetDiscardCount() > 0) {
                ScenTask* screen = plan->GetObsoleteTasks().front().Get();
                plan->RemoveObsoleteTask(screen);
                plan->RemovePlanTask(screen);
                screen->Delete();
            }
        }
        EXPECT_EQ(seen.size(), judgement == 1.0 ? 1u : 2u) << judgement;
    }
}


} // namespace
