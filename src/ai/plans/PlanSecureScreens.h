#pragma once
// The enemy concentrations that a force securing an objective screens, and the
// screening groups that block their approaches. Both live for one planning
// run of the Secure doctrine and are never stored.
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"

class ScenTask;

// One chosen enemy cell and its approach to the objective.
struct SecureTarget {
    explicit SecureTarget(const GridLoc& at) : cell(at) {}

    // The blocking point: as far from the enemy along the approach route as
    // the enemy moves in the time window and the orders delay, at least 3000.
    void SetBlockingPoint(const ZRDuration& window, const ZRDuration& ordersDelay);

    GridLoc cell;
    IntelStrengthProfile profile;
    // From the enemy location to the objective location.
    FPRouteOutput route;
    int32_t movementClass = 1;
    // km/h.
    CPodFloat speed;
    CPodFloat share;
    CPodFloat weight;
    CPodFloat forceRatio;
    int32_t threat = 0;
    ZRPoint<int32_t> enemyLocation = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> blockingPoint = ZRPoint<int32_t>::Null();
    bool rejected = false;
};

// Targets whose approaches one screen blocks.
struct SecureGroup {
    int32_t GetThreat() const;
    CPodFloat GetShare() const;
    CPodFloat GetWeight() const;
    IntelStrengthProfile SumProfiles() const;
    // The target of the shortest approach (the first of equals), its route
    // copied out; the first target when none is shorter than 99999.
    SecureTarget* GetShortestRouteTarget(FPRouteOutput& route) const;
    FPRouteOutput GetShortestRoute() const;
    // The targets but the excluded one whose approach passes no point within
    // the reach of the point.
    std::vector<SecureTarget*> CollectDivergingTargets(int32_t reach, const ZRPoint<int32_t>& point,
                                                       const SecureTarget* excluded) const;
    void RemoveTarget(const SecureTarget* target);

    std::vector<SecureTarget*> targets;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    bool placed = false;
    ScenTask* task = nullptr;
};

// Unplaced groups first, then the greater threat.
bool CompareSecureGroups(const SecureGroup* a, const SecureGroup* b);

using SecureTargetList = std::vector<SecureTarget*>;
using SecureGroupList = std::vector<SecureGroup*>;
