#pragma once
// What a blown crossing does to a unit near it: the unit leaves ground that is
// no longer passable, and a unit falling back keeps a retreat it can reach.
#include <cstdint>

#include "scenario/model/ScenForceGroup.h"

class ScenCrossingPoint;

class DetermineCrossingDemolitionEffectFunction : public ForceGroupProcessFunction {
public:
    explicit DetermineCrossingDemolitionEffectFunction(ScenCrossingPoint* crossing) : m_crossing(crossing) {}
    // Always false: every force of the group is visited.
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    [[maybe_unused]] ScenCrossingPoint* m_crossing;
};
