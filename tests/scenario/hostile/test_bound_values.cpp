// Figures that a saved game at the bound of men and holdings gives the
// planning: groups far over their establishments and formations as large as
// the range goes. Their means, radii and sums are of what they are, never of a
// sum wrapped round (in the sanitizer tree, never an overflow at all).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "ai/plans/PlanPredicates.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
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
