#pragma once
// Crossing points and air strike requests for scenario tests.
#include <cstdint>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"

class ScenScenario;
class ScenSide;
class ScenStrikeRequest;

namespace scentest {

// One crossing point for each bridge and ferry line of the scenario's bound
// map (those it lacks); answers how many the scenario then holds.
int AddCrossingPoints(ScenScenario& scenario);

struct StrikeSetup {
    int strikeType = 0;
    int allocationKind = 2;
    int flights = 1;
    bool computer = true;
};

// A request of the side in its database against the target at the time.
ScenStrikeRequest* AddStrikeRequest(ScenSide& side, const ZRPoint<int32_t>& target, const ZRDateTime& time,
                                    const StrikeSetup& setup = {});

} // namespace scentest
