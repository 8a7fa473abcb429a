#pragma once
// The function object that fills a force group's values record: constructing it
// resets the record; applied over the whole group it adds every unit to it.
#include <cstdint>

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
