#pragma once
// A planning record of a force group at a place: who controls the ground
// there, how strong and how near the enemy is, and how much the place
// matters to the group.
#include <cstdint>

#include "ai/intel/IntelStrengthProfile.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ScenForceGroup;
class ScenSide;
class ScenTask;

struct MissionThreatRecord {
    // The record this one was rated against; not owned.
    const MissionThreatRecord* reference = nullptr;
    CPodPtr<ScenForceGroup> group;
    CPodPtr<ScenTask> task;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    int32_t cellControl = 0;
    bool engaged = false;
    IntelStrengthProfile enemyProfile;
    int32_t enemyDistance = 0;
    CPodFloat rating;

    // The enemy the side knows of within the radius of the location, each
    // contact counted once.
    void GatherEnemyProfile(const ScenSide& side, int32_t radius);
};
