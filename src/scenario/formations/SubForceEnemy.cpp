// The enemy around an objective, from the side picture of the force that
// plans for it.
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/units/ScenRealForce.h"

void SubForceObjective::SumEnemyAround(int32_t radius)
{
    ScenRealForce* unit = GetAskingUnit();
    ScenSideIntel* intel = unit ? unit->GetSideIntel() : nullptr;
    if (!intel)
        return;
    std::vector<GridLoc> blocks;
    intel->CollectEnemyBlocksNear(GridLoc(location), radius, blocks, false, false);
    intel->SumEnemyProfileAround(blocks, enemyProfile, false);
}

