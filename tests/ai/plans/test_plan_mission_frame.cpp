// What a doctrine does around its own planning: units nearly out of fuel hold
// where they stand, long-range artillery is detached into firebases, and the
// approach move to the place of the task is made and timed.
#include <gtest/gtest.h>

#include <vector>

#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;

// Collects a plan's linked tasks of one plan task type, passing over entries whose pointer is
// null. The tests use it to see what a step of the planning frame has added to the plan. Each sets
// up one condition, such as an empty tank, guns out of range or a scenario about to end, and calls
// a single step. It then checks the new tasks or the result code and, where units are detached,
// that they have left the main group.
std::vector<ScenTask*> LinkedOfType(const ScenMissionPlan& plan, int planTaskType)
{
    std::vector<ScenTask*> found;
    for (const auto& entry : plan.GetLinkedTasks())
        if (entry.Get() && entry.Get()->GetPlanTaskType() == planTaskType)
            found.push_back(entry.Get());
    return found;
}

TEST(MissionFrame, AUnitNearlyOutOfFuelHoldsWhereItStands)
{
    PlanningWorld w;
    ScenMissionPlan* plan = w.mission;
    // Empty is below the tenth that the assertion tests for. The battery must start in the main
    // group, or its absence afterwards would prove nothing.
    w.battery->SetFuelQuantity(CPodFloat(0));
    ASSERT_TRUE(w.battery->IsFuelBelow(CPodFloat(0.1)));
    ASSERT_TRUE(plan->GetMainForceGroup()->Contains(w.battery));
    PlanMove::GetInstance()->DetachLowFuelGroups(plan);
    const std::vector<ScenTask*> defends = LinkedOfType(*plan, kPlanTaskIndependentDefend);
    ASSERT_EQ(defends.size(), 1u);
    EXPECT_EQ(defends[0]->GetForce(), w.battery);
    EXPECT_TRUE(defends[0]->GetLocation() == w.battery->GetLocation());
    // Detaching moves the unit: it gets a task of its own and no longer counts among those the
    // main group can use.
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(w.battery));
    // The fuelled units stay.
    EXPECT_TRUE(plan->GetMainForceGroup()->Contains(w.mediumBattery));
}

TEST(MissionFrame, OnlyArtilleryReachingBeyondFiveKilometresIsDetachedAndOnlyToAFoundSite)
{
    // The batteries stand out of range of the mission's place, 9 km beyond it.
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenMissionPlan* plan = w.mission;
    const ZRPoint<int32_t> target = plan->GetMissionTask()->GetLocation();
    w.battery->SetLocation(target + ZRPoint<int32_t>(9000, 0));
    w.mediumBattery->SetLocation(target + ZRPoint<int32_t>(9000, 300));
    ScenForceGroup* group = plan->GetMainForceGroup();
    std::vector<ScenRealForce*> detached;
    PlanFirebases(plan, group, nullptr, &detached);
    const std::vector<ScenTask*> firebases = LinkedOfType(*plan, kPlanTaskFirebase);
    // The loop indexes both lists, so their sizes must agree first. The non-empty check keeps the
    // loop from passing without looking at anything.
    ASSERT_EQ(firebases.size(), detached.size());
    EXPECT_FALSE(detached.empty());
    for (size_t i = 0; i < detached.size(); ++i) {
        // Either battery may fail to find a site, so one or two detached units are accepted, but
        // no other unit is.
        EXPECT_TRUE(detached[i] == w.battery || detached[i] == w.mediumBattery);
        EXPECT_EQ(firebases[i]->GetForce(), detached[i]);
        // A firebase is a Defend by task type; just the plan task type tells it from other
        // defences.
        EXPECT_EQ(firebases[i]->GetType(), kTaskDefend);
        EXPECT_FALSE(group->Contains(detached[i]));
    }
    for (ScenRealForce* unit : {w.battalions[0], w.battalions[1], w.engineers})
        EXPECT_TRUE(group->Contains(unit));

    // An In-Situ mission takes up no firebases.
    PlanningWorld still;
    still.mission->GetMissionTask()->SetFormationType(10);
    // The list of detached units is optional, and null is passed when the caller does not want it.
    PlanFirebases(still.mission, still.mission->GetMainForceGroup(), nullptr, nullptr);
    EXPECT_TRUE(LinkedOfType(*still.mission, kPlanTaskFirebase).empty());
}

TEST(MissionFrame, TheApproachMoveFollowsTheMissionsWaypointsOrLacksTime)
{
    {
        PlanningWorld w;
        ScenMissionPlan* plan = w.mission;
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        // The value -1 stays if the hook is never run, so it cannot be mistaken for a Move.
        int type = -1;
        std::vector<ZRPoint<int32_t>> route, expected;
        // The waypoints are copied before the call, as planning works on the same mission task.
        plan->GetMissionTask()->CopyWaypointsTo(expected);
        // The hook reads the mission task while the doctrine plans, which is when it carries the
        // type Move. Reading it after the call would not show this.
        move.whilePlanning = [&](ScenMissionPlan& p) {
            type = p.GetMissionTask()->GetType();
            p.GetMissionTask()->CopyWaypointsTo(route);
        };
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(plan, 2, 0, 0, false), 0);
        EXPECT_EQ(move.calls, 1);
        EXPECT_EQ(type, kTaskMove);
        EXPECT_EQ(route.size(), expected.size());
    }
    {
        // The orders would only arrive once the scenario is over.
        PlanningWorld w;
        // One minute is too short for the orders to arrive. The step then answers 4 instead of 0,
        // and the doctrine is not asked at all.
        w.Root().SetEndTime(w.Now() + ZRDuration(1));
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        EXPECT_EQ(PlanDoctrine::PlanApproachMove(w.mission, 2, 0, 0, false), 4);
        EXPECT_EQ(move.calls, 0);
    }
}

} // namespace
