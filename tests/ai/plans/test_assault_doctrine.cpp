// The Assault doctrine: one direct task on the mission's route, a hold for a
// force already there, and the assault's time along its route.
#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;
using P = ZRPoint<int32_t>;
using namespace planworld::place;

// Gives battalion 0 an assault mission that starts now and lasts 600 minutes. A null boss leaves
// the mission without a boss task; a caller that tests formation moves supplies one.
ScenMissionPlan* AssaultOf(PlanningWorld& w, const P& at, ScenTask* boss = nullptr)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), w.battalions[0]);
    scentest::MissionSetup setup;
    setup.taskType = kTaskAssault;
    setup.location = at;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    setup.boss = boss;
    return scentest::AddMissionPlan(*opPlan, setup);
}

// Returns the first assault in the plan's task list, or null when there is none. An entry is an id
// pointer that may resolve to nothing, so it is tested before its type is read.
ScenTask* AssaultTask(const ScenMissionPlan& plan)
{
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (entry.Get() && entry->GetType() == kTaskAssault)
            return entry.Get();
    return nullptr;
}

// The flag starts true and must come back false, so each use of this helper also checks that the
// doctrine clears it. The check doesn't stop the test; the duration is returned either way.
ZRDuration Duration(ScenTask* task, int routeType = kRouteAvoidance)
{
    bool flag = true;
    const ZRDuration d = PlanAssault::GetInstance()->GetTaskDuration(flag, task, routeType, 2, 16, nullptr, nullptr);
    EXPECT_FALSE(flag);
    return d;
}

TEST(AssaultDoctrine, AForceAlreadyOnItsObjectiveHoldsThere)
{
    PlanningWorld w;
    ScenMissionPlan* plan = AssaultOf(w, w.battalions[0]->GetLocation());
    // The scripted doctrine has to exist before MakePlan runs, since its call count is what shows
    // that the hold was planned as a defence.
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    EXPECT_EQ(PlanAssault::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    EXPECT_EQ(defend.calls, 1);
    EXPECT_EQ(AssaultTask(*plan), nullptr);
}

TEST(AssaultDoctrine, TheDirectTaskTakesTheMissionsRouteAndRouteType)
{
    struct Case {
        bool startsHere;
        int routeType, expected;
    };
    // The first case starts at the force with no route type given: its points are kept and the
    // type becomes shortest. The second keeps its covered type, but its route starts elsewhere and
    // is replaced.
    for (const Case& c : {Case{true, kRouteUnspecified, kRouteShortest}, Case{false, kRouteCovered, kRouteCovered}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = AssaultOf(w, kObjective);
        ScenTask* mission = plan->GetMissionTask();
        mission->SetRouteType(c.routeType);
        const P here = w.battalions[0]->GetLocation();
        // A route of the mission's own, by the road over the bridge.
        FPRouteOutput own;
        // The cases differ in the first point alone, at the battalion or 300 beside it, so the
        // start decides whether the route is kept.
        own.GetPoints().assign({c.startsHere ? here : here + P(0, 300), P(1000, 1550), P(1550, 1550), kObjective});
        mission->SetRoute(own);
        EXPECT_EQ(PlanAssault::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const ScenTask* assault = AssaultTask(*plan);
        ASSERT_NE(assault, nullptr);
        EXPECT_EQ(assault->GetRouteType(), c.expected);
        // An assertion, because front() below needs at least one point.
        ASSERT_TRUE(assault->HasRoute());
        const bool kept = assault->GetRoutePoints() == own.GetPoints();
        EXPECT_EQ(kept, c.startsHere);
        // Holds in both cases: a kept route already starts at the force, and a replaced one has
        // to.
        EXPECT_EQ(assault->GetRoutePoints().front(), here);
    }
}

TEST(AssaultDoctrine, TheDurationIsTheRoutesAndInAFormationMoveTheBosss)
{
    PlanningWorld w;
    // Already there: no time at all.
    EXPECT_EQ(Duration(AssaultOf(w, w.battalions[0]->GetLocation())->GetMissionTask()).GetMinutes(), 0u);

    ScenTask* boss = w.battalionTasks[0];
    ScenMissionPlan* plan = AssaultOf(w, kObjective + P(0, -400), boss);
    ScenTask* mission = plan->GetMissionTask();
    const ZRDuration own = Duration(mission);
    // Both durations must be above zero, or the equality at the end could be met by two zeros.
    EXPECT_GT(own.GetMinutes(), 0u);
    const ZRDuration bosss = Duration(boss);
    EXPECT_GT(bosss.GetMinutes(), 0u);
    // Set after both durations are measured, so the first is still the mission's own and not the
    // boss's.
    mission->SetFormationMove(true);
    // The route type differs from the one used to measure the boss, so the result must not depend
    // on this argument.
    EXPECT_EQ(Duration(mission, kRouteShortest).GetMinutes(), bosss.GetMinutes());
}

TEST(AssaultDoctrine, ABossChainThatComesRoundAgainAnswersNothing)
{
    PlanningWorld w;
    ScenMissionPlan* plan = AssaultOf(w, kObjective);
    ScenTask* mission = plan->GetMissionTask();
    // A formation move takes its time from the boss task. With the mission as its own boss that
    // search would lead back to itself, and it has to end with zero minutes.
    mission->SetFormationMove(true);
    // The mission is its own plan's boss task.
    plan->SetBossTask(mission);
    EXPECT_EQ(Duration(mission).GetMinutes(), 0u);
}

TEST(AssaultDoctrine, ItAsksForAssaultCapableLineUnitsAndWeighsTheValues)
{
    ScenFTTAllocationRequirement requirement;
    AllocationCriterion line;
    // Type 1 is present beforehand with flag 2. The doctrine must change it to 1 in place: five
    // new criteria and this one make the six counted below, where a duplicate would make seven.
    line.type = 1;
    line.flag = 2;
    requirement.AddCriterion(line);
    PlanAssault::GetInstance()->SetAllocationCriteria(requirement);
    EXPECT_EQ(requirement.GetCriterionCount(), 6);
    for (auto [code, flag] : {std::pair{13, 1}, {1, 1}, {3, 0}, {4, 0}, {25, 1}, {24, 1}}) {
        ASSERT_NE(requirement.FindCriterion(code), nullptr) << code;
        EXPECT_EQ(requirement.FindCriterion(code)->flag, flag) << code;
    }
    PlanValueWeights weights;
    weights.baseValue = CPodFloat(2);
    PlanAssault::GetInstance()->SetValueWeights(weights, CPodFloat(1), 0);
    // Ratio 2: the capped weights stop at 1.
    const CPodFloat r(2), one(1), none;
    // With ratio 2 / 1 = 2, pair 0 takes the full 2 and pair 2 takes 0.85 * 2, about 1.7; pairs 1,
    // 4 and 6 are capped at 1. The product is worked out in CPodFloat so that its rounding matches
    // in the exact comparison. The table has seven entries and must grow with kPairCount, or the
    // loop would read past its end.
    const CPodFloat expected[] = {r, one, CPodFloat(0.85) * r, none, one, none, one};
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        EXPECT_EQ(weights.pairs[i].index, i);
        EXPECT_EQ(weights.pairs[i].weight, expected[i]) << i;
    }
}

} // namespace
