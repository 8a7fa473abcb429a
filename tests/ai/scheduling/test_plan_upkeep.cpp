// Plan upkeep: the review of plan statuses and the rebuild of a unit's plan.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "support/ScenarioBuilderPlans.h"
#include "SchedulingFixture.h"

using namespace schedtest;

class PlanUpkeepTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    ScenPlanScheduling& Coy() { return *coyA->GetPlanScheduling(); }
    ScenOpPlan& CoyPlan() { return *coyA->GetOpPlan(); }
    // An order of the headquarters to the company, and the company's plan for it.
    ScenMissionPlan* Ordered(uint32_t start, uint32_t end, int status)
    {
        ScenMissionPlan* hqPlan = Mission(kTaskDefend);
        ScenTask* order = Task(hqPlan, kTaskDefend, 0, start, end, {coyA});
        order->SetAssigner(hq);
        return scentest::AddSubordinatePlan(*order, status);
    }
};

TEST_F(PlanUpkeepTest, TheReviewMakesADueFuturePlanCurrentAndEndsFinishedOnes)
{
    ScenMissionPlan* due = Ordered(kNow + 1, kNow + 300, ScenMissionPlan::kFuture);
    ScenMissionPlan* later = Ordered(kNow + 2, kNow + 300, ScenMissionPlan::kFuture);
    ScenMissionPlan* over = Keep(Ordered(kNow - 100, kNow, ScenMissionPlan::kCurrent));
    Coy().ReviewMissionPlans(false, nullptr);
    EXPECT_EQ(due->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(later->GetStatus(), ScenMissionPlan::kFuture);
    EXPECT_EQ(over->GetStatus(), ScenMissionPlan::kCompleted);
}

TEST_F(PlanUpkeepTest, ARebuildWithOnlyCompletedOrOrphanPlansEndsWithOneHold)
{
    Keep(Ordered(kNow - 100, kNow + 300, ScenMissionPlan::kCompleted));
    scentest::MissionSetup setup;
    setup.status = ScenMissionPlan::kCurrent;
    ScenMissionPlan* orphan = Keep(scentest::AddMissionPlan(CoyPlan(), setup));
    orphan->GetObjectiveTask()->SetAssigner(hq);
    Coy().RebuildPlan(2, nullptr);
    std::vector<CPodPtr<ScenMissionPlan>> current;
    Coy().GetCurrentMissionPlans(current);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(CoyPlan().GetMissionPlans().size(), 1u);
    EXPECT_TRUE(current[0]->IsSelfAssigned());
    ASSERT_NE(current[0]->GetObjectiveTask(), nullptr);
    EXPECT_EQ(current[0]->GetPlanSubject(), coyA);
    EXPECT_EQ(coyA->GetReactionStatus(), 0);
}
