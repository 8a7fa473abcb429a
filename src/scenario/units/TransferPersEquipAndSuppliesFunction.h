#pragma once
// Makes good a unit's missing men, with their share of equipment and supplies,
// from the other units of a force group. Each donor keeps at least one man and
// gives at most its proportion.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "scenario/model/ScenForceGroup.h"

class ScenBaseForce;

class TransferPersEquipAndSuppliesFunction : public ForceGroupProcessFunction {
public:
    TransferPersEquipAndSuppliesFunction(ScenBaseForce* target, CPodFloat proportion, int32_t menNeeded)
        : m_target(target), m_proportion(proportion), m_menStillNeeded(menNeeded)
    {
    }

    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    int32_t GetMenStillNeeded() const { return m_menStillNeeded; }

private:
    ScenBaseForce* m_target;
    CPodFloat m_proportion;
    int32_t m_menStillNeeded;
};
