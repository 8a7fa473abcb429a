// The doctrines that carry a mission out as one task of the whole force.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForceTypes.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;

// Gives the unit an operation plan of its own in the world's database and, within it, one mission
// of the type at the objective, running from now for 600 minutes. The unit is not moved, so a test
// that needs it on the mission's place has to put it there afterwards.
ScenMissionPlan* OneTaskDoctrinesMissionOf(PlanningWorld& w, ScenRealForce* unit, int type)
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
    // The doctrine is looked up by the task type, so the lookup is tested along with the plan it
    // makes. A new world for each type keeps one type's tasks out of the next one's plan.
    for (int type : {kTaskFire, kTaskBombard, kTaskOnCallSupport}) {
        PlanningWorld w;
        // Without this the on-call case would test something else: a unit that cannot bombard is
        // handed to the Defend doctrine instead.
        ASSERT_TRUE(w.battery->CanBombard());
        ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.battery, type);
        ScenTask* mission = plan->GetMissionTask();
        // The work task is set beforehand so that finding it null at the end shows that planning
        // cleared it, not that it was null from the start.
        plan->SetWorkTask(mission);
        // The plan is measured by its growth, since it may hold entries already. With exactly one
        // more, the last entry must be the new task.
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
    // One world serves both types because neither may add a task. The count is still taken anew
    // for each, so that a task added by the first would not be blamed on the second.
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
        // Expected in slot 0 of the weights; the next field is expected in slot 2. Both are turned
        // into CPodFloat before the comparison, so 0.67 is rounded as the number type rounds it
        // and can be compared exactly.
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
        // Slots 3 and 4 are held only to being above zero, so their exact values may change
        // without breaking this test.
        EXPECT_GT(weights[3], CPodFloat());
        EXPECT_GT(weights[4], CPodFloat());
    }

    PlanValueWeights values;
    // A value other than 0, so that the check below proves the call resets it.
    values.flag = 3;
    values.baseValue = CPodFloat(2);
    PlanDefend::GetInstance()->SetValueWeights(values, CPodFloat(4), 0);
    // The weights for a base value of 2 against the 4 passed in, a ratio of a half. They are
    // listed in the order of the pairs, so a new or moved pair needs this table changed too.
    const double expected[] = {0.5, 0.5, 0.5, 0, 0.125, 0, 0.575};
    EXPECT_EQ(values.flag, 0);
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i)
        EXPECT_EQ(values.pairs[i].weight, CPodFloat(expected[i])) << i;
    // Now the base value is twice the 4 passed in, and the last weight, 0.575 before, comes to
    // exactly 1. The same object is used again, so the second call has to replace the weights left
    // by the first.
    values.baseValue = CPodFloat(8);
    PlanDefend::GetInstance()->SetValueWeights(values, CPodFloat(4), 0);
    EXPECT_EQ(values.pairs[6].weight, CPodFloat(1));

    // The last criterion of a code is preferred; a missing one is added.
    ScenFTTAllocationRequirement requirement;
    AllocationCriterion first;
    first.type = 14;
    // Adding the same criterion twice leaves two entries of code 14. With the one of code 21 that
    // the doctrine adds, that makes the three counted below; of the pair, the first keeps flag 0
    // and the second gets 1.
    requirement.AddCriterion(first);
    requirement.AddCriterion(first);
    PlanBombard::GetInstance()->SetAllocationCriteria(requirement);
    ASSERT_EQ(requirement.GetCriteria().size(), 3u);
    EXPECT_EQ(requirement.GetCriteria()[0].flag, 0);
    EXPECT_EQ(requirement.GetCriteria()[1].flag, 1);
    EXPECT_EQ(requirement.GetCriteria()[2].type, 21);
    EXPECT_EQ(requirement.GetCriteria()[2].flag, 1);
    // Nothing is put in beforehand, so both criteria found below come from the doctrine itself.
    ScenFTTAllocationRequirement fire;
    PlanFire::GetInstance()->SetAllocationCriteria(fire);
    EXPECT_TRUE(fire.HasCriterion(25, 1));
    EXPECT_TRUE(fire.HasCriterion(24, 1));
}

TEST(OneTaskDoctrines, AHoldOnTheSpotIsOneTaskAndElsewhereAnApproachFirst)
{
    struct Case {
        const char* name;
        // Added to the mission's place to get the unit's. With 60 the unit is off the spot but by
        // less than a cell's width; with -2100 it is 21 cells away.
        planworld::P offset;
        bool direct;
    };
    // One cell is 100 map units.
    for (const Case& c : {Case{"on the objective", {0, 0}, true}, Case{"within a cell", {60, 0}, true},
                          Case{"far off", {-2100, 0}, false}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.engineers, kTaskHold);
        ScenTask* mission = plan->GetMissionTask();
        ASSERT_EQ(mission->GetWaypointCount(), 1) << c.name;
        w.engineers->SetLocation(mission->GetLocation() + c.offset);
        // Takes the place of the Move doctrine and counts the times it is asked to plan. It has to
        // exist before MakePlan runs, and being made inside the loop it starts each case from
        // zero.
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanHold::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(move.calls, c.direct ? 0 : 1) << c.name;
        // Far off, the call to Move is all that is checked, and nothing is said about the tasks
        // then in the plan.
        if (c.direct) {
            ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << c.name;
            EXPECT_EQ(plan->GetPlanTasks().back().Get()->GetType(), kTaskHold) << c.name;
        }
    }
}

// Picks the plan's tasks by their role in the plan, not by their task type, and keeps the plan's
// order. An entry may be empty, so it is tested before it is read. The pointers still belong to
// the plan.
std::vector<const ScenTask*> PlanTasksOfType(const ScenMissionPlan& plan, int planTaskType)
{
    std::vector<const ScenTask*> found;
    for (const auto& entry : plan.GetPlanTasks())
        if (entry.Get() && entry.Get()->GetPlanTaskType() == planTaskType)
            found.push_back(entry.Get());
    return found;
}

// The battalion and its companies stand on the Defend mission's place.
ScenMissionPlan* BattalionDefendingInPlace(PlanningWorld& w)
{
    ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.battalions[0], kTaskDefend);
    const ZRPoint<int32_t> there = plan->GetMissionTask()->GetLocation();
    w.battalions[0]->SetLocation(there);
    // The companies are placed one by one, so the setup does not depend on a battalion taking its
    // companies along when its location is set.
    for (ScenRealForce* company : w.companies[0])
        company->SetLocation(there);
    return plan;
}

TEST(OneTaskDoctrines, AnOnCallSupportUnitThatCannotBombardHoldsWhereItStands)
{
    PlanningWorld w;
    ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.engineers, kTaskOnCallSupport);
    ASSERT_FALSE(w.engineers->CanBombard());
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    const ScenTask* held = nullptr;
    // Catches the mission task as the Defend doctrine sees it during planning. If Defend is not
    // asked, the pointer stays null and the test stops there.
    defend.whilePlanning = [&](ScenMissionPlan& p) { held = p.GetMissionTask(); };
    EXPECT_EQ(PlanOnCallSupport::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetType(), kTaskDefend);
    // Defend plans under a temporary mission, not the on-call one. Its place is where the
    // engineers stand, although the order named the objective.
    EXPECT_EQ(held->GetTaskClass(), kTaskClassTempMission);
    EXPECT_TRUE(held->GetLocation() == w.engineers->GetLocation());
    EXPECT_TRUE(held->GetForceGroup()->IsSameTree(*plan->GetCoreForceGroup()));
}

TEST(OneTaskDoctrines, ADefendInPlaceIsOneMainDefendAndAnArtilleryDefendIsOnCallSupport)
{
    {
        PlanningWorld w;
        ScenMissionPlan* plan = BattalionDefendingInPlace(w);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        EXPECT_EQ(PlanDefend::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        EXPECT_EQ(move.calls, 0);
        const auto main = PlanTasksOfType(*plan, kPlanTaskMainDefend);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0]->GetType(), kTaskDefend);
        EXPECT_TRUE(main[0]->GetForceGroup()->IsSameTree(*plan->GetMainForceGroup()));
        EXPECT_TRUE(PlanTasksOfType(*plan, kPlanTaskIndependentDefend).empty());
    }
    {
        PlanningWorld w;
        ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.battery, kTaskDefend);
        // The battery is on the spot, so no approach comes into it. Its task keeps the role of
        // main defend in the plan while its type becomes on-call support.
        w.battery->SetLocation(plan->GetMissionTask()->GetLocation());
        EXPECT_EQ(PlanDefend::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const auto main = PlanTasksOfType(*plan, kPlanTaskMainDefend);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0]->GetType(), kTaskOnCallSupport);
    }
    {
        // Far from the place, the battalion first moves there.
        PlanningWorld w;
        ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.battalions[0], kTaskDefend);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        EXPECT_EQ(PlanDefend::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        EXPECT_EQ(move.calls, 1);
        EXPECT_TRUE(PlanTasksOfType(*plan, kPlanTaskMainDefend).empty());
    }
}

TEST(OneTaskDoctrines, DugInAndLowFuelForcesDefendInSitu)
{
    {
        // Wholly dug in: one In-Situ Defend and no independent task.
        PlanningWorld w;
        ScenMissionPlan* plan = BattalionDefendingInPlace(w);
        // Battalion and companies are all dug in, since the case is about a force with no part
        // left to deploy.
        w.battalions[0]->SetDeployment(kDeployDugIn);
        for (ScenRealForce* company : w.companies[0])
            company->SetDeployment(kDeployDugIn);
        EXPECT_EQ(PlanDefend::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const auto main = PlanTasksOfType(*plan, kPlanTaskMainDefend);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0]->GetFormationType(), kFormationInSitu);
        EXPECT_TRUE(PlanTasksOfType(*plan, kPlanTaskIndependentDefend).empty());
    }
    {
        // The battery nearly out of fuel holds where it stands; the rest of
        // the brigade defends the place.
        PlanningWorld w;
        ScenMissionPlan* plan = OneTaskDoctrinesMissionOf(w, w.brigade, kTaskDefend);
        w.brigade->SetLocation(plan->GetMissionTask()->GetLocation());
        ScenRealForce* dry = w.battery;
        dry->SetFuelQuantity(CPodFloat(0));
        // Both conditions matter: the battery must be under a tenth of its fuel while the brigade
        // as a whole is not, or there would be no split to test.
        ASSERT_TRUE(dry->IsFuelBelow(CPodFloat(0.1)));
        ASSERT_FALSE(w.brigade->IsFuelBelow(CPodFloat(0.1)));
        EXPECT_EQ(PlanDefend::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const auto main = PlanTasksOfType(*plan, kPlanTaskMainDefend);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_FALSE(main[0]->GetForceGroup()->Contains(dry));
        EXPECT_TRUE(main[0]->GetForceGroup()->Contains(w.battalions[0]));
        EXPECT_NE(main[0]->GetFormationType(), kFormationInSitu);
        const auto independent = PlanTasksOfType(*plan, kPlanTaskIndependentDefend);
        ASSERT_EQ(independent.size(), 1u);
        EXPECT_TRUE(independent[0]->GetForceGroup()->Contains(dry));
        EXPECT_EQ(independent[0]->GetFormationType(), kFormationInSitu);
        // The dry group defends at the location of its own root force, not at the mission's place.
        const ScenRealForce* root = independent[0]->GetForceGroup()->GetRootForce();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(independent[0]->GetLocation() == root->GetLocation());
    }
}

// Unlike the tests above, this one gives an order through the world and searches the tasks that
// come of it, so the way from order to doctrine is covered as well.
TEST(OneTaskDoctrines, AHeadquartersOrderedToDefendOrBombardSchedulesItsTask)
{
    struct Case {
        const char* name;
        int order;
        int taskType; // of the task made
        // A negative value accepts any role in the plan, as for the bombardment.
        int planTaskType;
    };
    for (const Case& c : {Case{"defend", kTaskDefend, kTaskDefend, kPlanTaskMainDefend},
                          Case{"bombard", kTaskBombard, kTaskBombard, -1}}) {
        PlanningWorld w;
        ScenRealForce* unit = c.order == kTaskDefend ? w.battalions[0] : w.battery;
        // The battalion is told to defend where it already stands, so no move is needed first; the
        // battery's target lies 1500 map units, or 15 cells, away along x.
        const ZRPoint<int32_t> there = unit->GetLocation() + ZRPoint<int32_t>(c.order == kTaskDefend ? 0 : 1500, 0);
        const std::vector<ScenTask*> made = w.GiveOrder(unit, c.order, there);
        const auto found = std::find_if(made.begin(), made.end(), [&](const ScenTask* task) {
            return task->GetType() == c.taskType && (c.planTaskType < 0 || task->GetPlanTaskType() == c.planTaskType);
        });
        // ASSERT leaves the test when nothing matched, so the end iterator is not dereferenced
        // below.
        ASSERT_NE(found, made.end()) << c.name;
        EXPECT_TRUE((*found)->GetLocation() == there) << c.name;
        EXPECT_EQ((*found)->GetForce(), unit) << c.name;
    }
}

} // namespace
