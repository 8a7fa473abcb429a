// Figures that a saved game at the bound of men and holdings gives the
// planning: groups far over their establishments and formations as large as
// the range goes. Their means, radii and sums are of what they are, never of a
// sum wrapped round (in the sanitizer tree, never an overflow at all).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/TaskRouteWorld.h"

namespace {

using routeworld::P;
using routeworld::TaskRouteWorld;

P Centre(int column, int row) { return P(column * 100 + 50, row * 100 + 50); }

} // namespace

// Each kind held many times over its establishment: proportions and levels
// near the top of the fixed-point range, and means of them as large.
TEST(BoundValues, MeansOfLevelsNearTheTopOfTheRange)
{
    ForceGroupValues v;
    v.unitCount = 1;
    v.afvCount = v.nonAFVCount = v.gunCount = v.smallArmCount = 400000;
    v.estabAFVCount = v.estabNonAFVCount = v.estabGunCount = v.estabSmallArmCount = 1;
    v.personnel = v.estabPersonnel = 1;
    v.equipmentLevel = CPodFloat(1);
    v.fuelledVehicleCount = v.estabFuelledVehicleCount = 1;
    v.ammoTotal = v.fuelQuantity = v.basicsQuantity = 400000;
    v.estabAmmoTotal = v.estabFuelQuantity = v.estabBasicsQuantity = 1;
    v.ComputeAverages();
    EXPECT_EQ(v.afvProportion, CPodFloat(400000));
    EXPECT_EQ(v.equipmentProportion, CPodFloat(400000));
    EXPECT_EQ(v.ammoLevel, CPodFloat(400000));
    EXPECT_EQ(v.supplyLevel, CPodFloat(400000));
}

// Formations whose extents stand at the top of the range: a task's radius
// and the planner's are a quarter of the extents' sum.
TEST(BoundValues, RadiiOfFormationsAsLargeAsTheRange)
{
    TaskRouteWorld world(10, 10);
    CPtr<EstabFormationEffects> vee(new EstabFormationEffects());
    vee->SetFormationType(kFormationVee);
    vee->SetFrontagePerMan(CPodFloat(524287));
    vee->SetDepthPerMan(CPodFloat(524287));
    world.root->SetFormationEffects(kFormationVee, vee.Get());
    CPtr<EstabFormationEffects> column(new EstabFormationEffects());
    column->SetFormationType(kFormationRoadColumn);
    column->SetDepthPerMan(CPodFloat(5));
    world.root->SetFormationEffects(kFormationRoadColumn, column.Get());

    ScenTask* task = world.Task(world.Group(world.Unit(Centre(0, 0)), 1, ScenBaseForce::kMaxHeldCount), kTaskMove, {});
    task->SetAutoExtent(true);
    task->SetFormationType(kFormationVee);
    ASSERT_EQ(vee->GetFrontage(ScenBaseForce::kMaxHeldCount, true), INT32_MAX);
    EXPECT_EQ(task->GetFormationRadius(), int32_t((int64_t(INT32_MAX) + INT32_MAX) / 4));

    // A road column of 20 m frontage, as deep as the range goes.
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFrontageAndDepth(frontage, depth, kFormationRoadColumn, INT32_MAX, true);
    ASSERT_EQ(depth, INT32_MAX);
    EXPECT_EQ(GetFormationRadius(INT32_MAX, P::Null(), kFormationRoadColumn, true),
              int32_t((int64_t(20) + INT32_MAX) / 4));
}

// A unit placed beside the objective in its superior's road column, by the
// extent of a Vee of its group, where the establishment's figures make that
// extent the bottom of the range: the place is reckoned without overflow and
// lies on the map.
TEST(BoundValues, APlaceInAFormationAsDeepAsTheRangeGoesBelowZero)
{
    planworld::PlanningWorld w;
    w.estab.formations[kFormationVee]->SetDepthPerMan(CPodFloat(-524287));
    w.estab.formations[kFormationVee]->SetFrontagePerMan(CPodFloat(524287));
    ScenRealForce* brigade = w.brigade;
    ScenRealForce* company = w.companies[0][0];
    company->SetPersonnel(ScenBaseForce::kMaxHeldCount);
    ScenOpPlan* opPlan = brigade->GetOpPlan() ? brigade->GetOpPlan() : scentest::AddOpPlan(w.Db(), brigade);
    w.GroupOf(brigade)->CopyTo(*opPlan->GetForceGroup());
    scentest::MissionSetup setup;
    setup.taskType = kTaskMove;
    setup.location = P(450, 950);
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    ScenMissionPlan* brigadePlan = scentest::AddMissionPlan(*opPlan, setup);
    ScenTask* boss = scentest::AddPlanTask(*brigadePlan, kTaskMove, kPlanTaskUnspecified, w.Now().GetMinutes(),
                                           w.Now().GetMinutes() + 300, w.GroupOf(company));
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ScenTask* objective = plan->GetObjectiveTask();
    objective->SetLocation(P(450, 750));
    objective->SetFacing(CPodFloat(0));
    objective->SetAutoFacing(false);
    objective->SetFormationType(kFormationRoadColumn);
    auto* formation = w.Add(new ScenForceFormation());
    formation->SetType(kFormationRoadColumn);
    formation->SetTask(objective);
    objective->SetFormation(formation);
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    subGroup->SetRole(0);
    subGroup->SetRootForce(company);
    subGroup->SetFormation(formation);
    formation->AddSubGroup(subGroup);
    ScenPlanScheduling& scheduling = *company->GetPlanScheduling();
    ScenTask* task = scheduling.CreateTask(company, kTaskMove, plan, kTaskClassDerivedMission);
    const P place = scheduling.GetFormationPosition(plan, task);
    EXPECT_TRUE(w.Root().GetMap()->Contains(place)) << place.GetX() << ", " << place.GetY();
    task->Delete();
}
