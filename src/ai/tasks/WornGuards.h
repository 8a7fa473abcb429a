#pragma once
// The guard elements of a task's formation that are worn by fatigue or
// disorder. The task analysis keeps counts of the same thresholds, but over
// the elements' supply and ammunition: a well-supplied element would count
// as tired there.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace taskprocedures {

struct WornGuards {
    int32_t tired = 0;        // not resting, mean fatigue above 0.7
    int32_t disorganised = 0; // not reorganising, mean cohesion below 0.2
};

inline bool HasGuardSubGroup(const ScenTask& task)
{
    const ScenForceFormation* formation = task.GetFormation();
    if (formation)
        for (const CPodIDPtr<ScenFormationSubGroup>& entry : formation->GetSubGroups())
            if (const ScenFormationSubGroup* subGroup = entry.Get(); subGroup && subGroup->GetRole() < kRoleLineFiller)
                return true;
    return false;
}

inline WornGuards CountWornGuards(const ScenTask& task)
{
    WornGuards worn;
    const ScenForceFormation* formation = task.GetFormation();
    if (!formation)
        return worn;
    for (ScenFormationSubGroup* subGroup : formation->LoadSubGroups()) {
        if (!subGroup || subGroup->GetRole() >= kRoleLineFiller)
            continue;
        const ScenRealForce* root = subGroup->GetRootForce();
        const int reaction = root ? root->GetReactionStatus() : 0;
        const ForceGroupValues* values = subGroup->GetValues();
        if (!values)
            continue;
        if (reaction != 2 && values->fatigue > CPodFloat(0.7))
            ++worn.tired;
        if (reaction != 3 && values->cohesion < CPodFloat(0.2))
            ++worn.disorganised;
    }
    return worn;
}

} // namespace taskprocedures
