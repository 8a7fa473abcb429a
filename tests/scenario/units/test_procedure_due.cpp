/*
 * Checks that asking whether a procedure is due takes one random draw for a unit with a task and
 * none for an idle one.
 */
#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

using unitstest::PlanTest;

class ProcedureDueTest : public PlanTest {};

TEST_F(ProcedureDueTest, AUnitWithATaskTakesOneDrawPerTest)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    ScenMissionPlan* plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    GiveTask(unit, NewTask(kTaskHold), plan);
    SOPLastActionedTimes* times = unit->GetSOPTimes();
    times->ResetAll();
    // One draw made by hand shows the seed it leaves, then the old seed is put back. IsDue must
    // end on that same seed.
    const int seed = ZRRandom::GetSeed();
    ZRRandom::Draw();
    const int afterOne = ZRRandom::GetSeed();
    ZRRandom::SetSeed(seed);
    EXPECT_TRUE(times->IsDue(3, ZRDateTime(100000), false));
    EXPECT_EQ(ZRRandom::GetSeed(), afterOne);

    // Without a task the cycle is the standard one: no draw.
    ScenRealForce* idle = MakeBare(estab.alliedInfantry);
    idle->GetSOPTimes()->IsDue(3, ZRDateTime(100000), false);
    EXPECT_EQ(ZRRandom::GetSeed(), afterOne);
}

} // namespace
