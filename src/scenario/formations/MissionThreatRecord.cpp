/*
 * Fills the enemy profile from the side's intelligence by collecting blocks near the location and
 * summing over them.
 */
#include "scenario/formations/MissionThreatRecord.h"

#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"

void MissionThreatRecord::GatherEnemyProfile(const ScenSide& side, int32_t radius)
{
    // Cleared first, so an early return leaves no old figures.
    enemyProfile.Clear();
    const ScenSideIntel* intel = side.GetIntel();
    if (!intel || location.IsNull())
        return;
    std::vector<GridLoc> blocks;
    intel->CollectEnemyBlocksNear(GridLoc(location), radius, blocks, false, false);
    intel->SumEnemyProfileAround(blocks, enemyProfile, true);
}
