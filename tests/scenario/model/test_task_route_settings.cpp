// A task's route settings (search mode, threat weight, cover, the costs of
// each route type) and the factors of its acceptable-losses setting.
#include <gtest/gtest.h>

#include "SideTestSupport.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// The search-mode and cover helpers are called for each route type from 0 to 6, then the combined
// cost lookup is compared with a table. Type 6 is passed as a bare number and is expected to
// behave as a plain route: mode 0, no cover, weight 1.0.
TEST(TaskRouteSettings, SearchModeCoverAndCostsByRouteType)
{
    for (int type = 0; type <= 6; ++type) {
        EXPECT_EQ(ScenTask::GetRouteSearchMode(type), type == kRouteShortest ? 2 : 0) << type;
        EXPECT_EQ(ScenTask::UsesCover(type), type == kRouteCovered || type == kRouteSafest) << type;
    }
    struct Case {
        int routeType;
        int planTaskType;
        // Expected return value. When it is false the test compares neither output, so the weight
        // and cover written in that row have no effect.
        bool search;
        CPodFloat weight;
        bool cover;
    };
    // The safest route appears three times because its threat weight depends on the plan task
    // type: 3.0 for a depot, 2.0 for a firebase, 1.0 when unspecified. Avoidance gives the same
    // 3.0 for a depot but without cover.
    const Case cases[] = {
        {kRouteShortest, kPlanTaskDepot, false, CPodFloat(1.0), false},
        {kRouteQuickest, kPlanTaskDepot, true, CPodFloat(), false},
        {kRouteCovered, kPlanTaskDepot, true, CPodFloat(), true},
        {kRouteSafest, kPlanTaskDepot, true, CPodFloat(3.0), true},
        {kRouteSafest, kPlanTaskFirebase, true, CPodFloat(2.0), true},
        {kRouteSafest, kPlanTaskUnspecified, true, CPodFloat(1.0), true},
        {kRouteAvoidance, kPlanTaskDepot, true, CPodFloat(3.0), false},
        {kRouteUnspecified, kPlanTaskFirebase, true, CPodFloat(2.0), false},
        {6, kPlanTaskDepot, true, CPodFloat(1.0), false},
    };
    for (const Case& c : cases) {
        // The starting weight of 9.0 appears in no row, so a call that returns true without
        // writing the weight fails the comparison.
        CPodFloat weight(9.0);
        bool cover = true;
        EXPECT_EQ(ScenTask::GetRouteSearchCosts(c.routeType, c.planTaskType, weight, cover), c.search) << c.routeType;
        if (c.search) {
            EXPECT_EQ(weight, c.weight) << c.routeType << " " << c.planTaskType;
            EXPECT_EQ(cover, c.cover) << c.routeType << " " << c.planTaskType;
        }
    }
}

TEST(TaskRouteSettings, OldLossFractionsConvert)
{
    // Old fractions map to fixed steps, and close pairs mark where a step changes: 0.07 gives 0.1
    // but 0.08 gives 0.3, and 0.57 gives 0.9 but 0.58 gives 1.0.
    for (const auto& [old, setting] :
         {std::pair{0.07, 0.1}, std::pair{0.08, 0.3}, std::pair{0.12, 0.3}, std::pair{0.17, 0.5},
          std::pair{0.22, 0.7}, std::pair{0.57, 0.9}, std::pair{0.58, 1.0}})
        EXPECT_EQ(ScenTask::ConvertOldLossesSetting(CPodFloat(old)), CPodFloat(setting)) << old;
}

// Holds one allied platoon with a defend task. The tests change that task's type, plan and losses
// setting and read the resulting factor.
class TaskLossFactors : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Losses", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(1000, 1000));
        task = scentest::AddTask(builder.Database(), kTaskDefend, scentest::AddForceGroup(builder.Database(), unit),
                                 {P(5000, 5000)}, now.GetMinutes(), now.GetMinutes() + 60);
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    // Takes the address of estabDb, so estabDb has to stay declared above it.
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenRealForce* unit = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(TaskLossFactors, BaseFactorBySetting)
{
    // The factor falls as the setting rises, from 0.5 at 0.2 to 0.1 at 1.0, but a setting of 1.1
    // gives 1.0. The task is still a defend task without a mission plan here, so these are the
    // unadjusted values.
    for (const auto& [setting, factor] :
         {std::pair{0.2, 0.5}, std::pair{0.3, 0.4}, std::pair{0.5, 0.3}, std::pair{0.7, 0.2}, std::pair{1.0, 0.1},
          std::pair{1.1, 1.0}}) {
        task->SetLossesSetting(CPodFloat(setting));
        EXPECT_EQ(task->GetLossesFactor(), CPodFloat(factor)) << setting;
    }
}

TEST_F(TaskLossFactors, AttackRaisesAndDelayMissionLowers)
{
    task->SetLossesSetting(CPodFloat(0.5));
    task->SetType(kTaskAttack);
    EXPECT_EQ(task->GetLossesFactor(), CPodFloat(0.3) + CPodFloat(0.2));

    auto* plan = builder.Add(new ScenMissionPlan());
    ScenTask* delay = scentest::AddTask(builder.Database(), kTaskDelay, task->GetForceGroup(), {P(6000, 6000)},
                                        now.GetMinutes(), now.GetMinutes() + 60);
    plan->SetMissionTask(delay);
    task->SetMissionPlan(plan);
    // The task is still an attack, yet the result is 0.1. The delay mission replaces the attack's
    // raise; if both applied, the result would be 0.3.
    EXPECT_EQ(task->GetLossesFactor(), CPodFloat(0.3) - CPodFloat(0.2));
}

TEST_F(TaskLossFactors, BelowThresholdIsAgainstTheWholePartOfTheShare)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    values->estabPersonnel = 45;
    task->SetLossesSetting(CPodFloat(0.5));  // 22.5 -> 22
    values->personnel = 22;
    // Equal is not below. Compared with the uncut 22.5, a strength of 22 would already count as
    // below, so this line fixes the rounding down.
    EXPECT_FALSE(task->IsBelowLossesThreshold());
    values->personnel = 21;
    EXPECT_TRUE(task->IsBelowLossesThreshold());
}

} // namespace
