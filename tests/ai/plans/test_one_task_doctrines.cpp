// The doctrines that carry a mission out as one task of the whole force.
#include <gtest/gtest.h>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;

ScenMissionPlan* MissionOf(PlanningWorld& w, ScenRealForce* unit, int type)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = planworld::place::kObjective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    return scentest::AddMissionPlan(*opPlan, setup);
}

TEST(OneTaskDoctrines, ArtilleryFiresAsOneTaskOfTheMissionsTypeAtItsPlace)
{
    for (int type : {kTaskFire, kTaskBombard, kTaskOnCallSupport}) {
        PlanningWorld w;
        ASSERT_TRUE(w.battery->CanBombard());
        ScenMissionPlan* plan = MissionOf(w, w.battery, type);
        ScenTask* mission = plan->GetMissionTask();
        plan->SetWorkTask(mission);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanDoctrine::GetForTaskType(type)->MakePlan(plan, 0, 0, 0), 0) << type;
        ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << type;
        const ScenTask* task = plan->GetPlanTasks().back().Get();
        EXPECT_EQ(task->GetType(), type);
        EXPECT_EQ(task->GetPlanTaskType(), mission->GetPlanTaskType()) << type;
        EXPECT_TRUE(task->GetLocation() == mission->GetLocation()) << type;
        EXPECT_EQ(plan->GetWorkTask(), nullptr) << type;
    }
}

TEST(OneTaskDoctrines, CrossRiverAssaultAndDestroyPlanNothing)
{
    PlanningWorld w;
    for (int type : {kTaskCrossRiverAssault, kTaskDestroy}) {
        const size_t before = w.mission->GetPlanTasks().size();
        EXPECT_EQ(PlanDoctrine::GetForTaskType(type)->MakePlan(w.mission, 0, 0, 0), 0) << type;
        EXPECT_EQ(w.mission->GetPlanTasks().size(), before) << type;
    }
}

TEST(OneTaskDoctrines, TargetsWeightsAndCriteria)
{
    PlanningWorld w;
    ScenTask* task = w.battalionTasks[0];
    struct Case {
        PlanDoctrine* doctrine;
        double firing;
        double security;
    };
    for (const Case& c : {Case{PlanDefend::GetInstance(), 0.67, 0.8}, Case{PlanRest::GetInstance(), 0.33, 1.0},
                          Case{PlanFire::GetInstance(), 0.75, 1.0}, Case{PlanBombard::GetInstance(), 0.75, 1.0},
                          Case{PlanOnCallSupport::GetInstance(), 0.75, 1.0}}) {
        CPodFloat weights[5];
        c.doctrine->GetFormationWeights(task, weights);
        EXPECT_EQ(weights[0], CPodFloat(c.firing));
        EXPECT_EQ(weights[1], CPodFloat()); // no movement target
        EXPECT_EQ(weights[2], CPodFloat(c.security));
        EXPECT_GT(weights[3], CPodFloat());
        EXPECT_GT(weights[4], CPodFloat());
    }

    PlanValueWeights values;
    values.flag = 3;
    values.baseValue = CPodFloat(2);
    PlanDefend::GetInstance()->SetValueWeights(values, CPodFloat(4), 0);
    const double expected[] = {0.5, 0.5, 0.5, 0, 0.125, 0, 0.575};
    EXPECT_EQ(values.flag, 0);
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i)
        EXPECT_EQ(values.pairs[i].weight, CPodFloat(expected[i])) << i;
    values.baseValue = CPodFloat(8);
    PlanDefend::GetInstance()->SetValueWeights(values, CPodFloat(4), 0);
    EXPECT_EQ(values.pairs[6].weight, CPodFloat(1));

    // The last criterion of a code is preferred; a missing one is added.
    ScenFTTAllocationRequirement requirement;
    AllocationCriterion first;
    first.type = 14;
    requirement.AddCriterion(first);
    requirement.AddCriterion(first);
    PlanBombard::GetInstance()->SetAllocationCriteria(requirement);
    ASSERT_EQ(requirement.GetCriteria().size(), 3u);
    EXPECT_EQ(requirement.GetCriteria()[0].flag, 0);
    EXPECT_EQ(requirement.GetCriteria()[1].flag, 1);
    EXPECT_EQ(requirement.GetCriteria()[2].type, 21);
    EXPECT_EQ(requirement.GetCriteria()[2].flag, 1);
    ScenFTTAllocationRequirement fire;
    PlanFire::GetInstance()->SetAllocationCriteria(fire);
    EXPECT_TRUE(fire.HasCriterion(25, 1));
    EXPECT_TRUE(fire.HasCriterion(24, 1));
}

TEST(OneTaskDoctrines, AHoldOnTheSpotIsOneTaskAndElsewhereAnApproachFirst)
{
    struct Case {
        const char* name;
        planworld::P offset;
        bool direct;
    };
    // One cell is 100 map units.
    for (const Case& c : {Case{"on the objective", {0, 0}, true}, Case{"within a cell", {60, 0}, true},
                          Case{"far off", {-2100, 0}, false}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, w.engineers, kTaskHold);
        ScenTask* mission = plan->GetMissionTask();
        ASSERT_EQ(mission->GetWaypointCount(), 1) << c.name;
        w.engineers->SetLocation(mission->GetLocation() + c.offset);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanHold::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(move.calls, c.direct ? 0 : 1) << c.name;
        if (c.direct) {
            ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << c.name;
            EXPECT_EQ(plan->GetPlanTasks().back().Get()->GetType(), kTaskHold) << c.name;
        }
    }
}

} // namespace
