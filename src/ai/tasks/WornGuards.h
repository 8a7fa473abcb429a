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

// Counted over the elements that are not resting, reorganising or refuelling:
// those are counted as stopped already, and one element never counts twice.
struct WornGuards {
    int32_t tired = 0;        // mean fatigue above 0.7
    int32_t shortOfFuel = 0;  // vehicle fuel at or below 0.1
    int32_t disorganised = 0; // mean cohesion below 0.2
};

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
        if (!values || reaction == 2 || reaction == 3 || reaction == 5)
            continue;
        if (values->fatigue > CPodFloat(0.7))
            ++worn.tired;
        if (values->IsFuelAtOrBelow(CPodFloat(0.1)))
            ++worn.shortOfFuel;
        if (values->cohesion < CPodFloat(0.2))
            ++worn.disorganised;
    }
    return worn;
}

} // namespace taskprocedures
