#pragma once
// The function object that fills a force group's values record: constructing it
// resets the record; applied over the whole group it adds every unit to it.
#include <cstdint>
#include <vector>

#include "scenario/model/ScenForceGroup.h"

class ForceGroupValues;

class DetermineForceGroupValuesFunction : public ForceGroupProcessFunction {
public:
    DetermineForceGroupValuesFunction(ScenForceGroup& group, ForceGroupValues& values);
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_group;
    ForceGroupValues& m_values;
};

// Resets the record and adds every unit of the group to it (the averages and
// the date are the caller's).
void DetermineForceGroupValues(ScenForceGroup& group, ForceGroupValues& values);

// Resets the record and adds the units to it as DetermineForceGroupValues does
// for a group of them, but only in the figures that the force ratios read
// (ForceRatio.h): men, vehicles, guns, recon, infantry, armour, combat power,
// bombardment, the fire tables of index 1 and the ratings of the condition;
// the averages are taken. A unit listed twice counts once, as in a group.
// The sums do not depend on the order of the units, so no tree is needed.
void DetermineForceRatioValues(const std::vector<ScenRealForce*>& units, ForceGroupValues& values);
