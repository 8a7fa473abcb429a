#pragma once
// Whether a unit under enemy pressure breaks off its mission to defend where
// it stands or at a nearby objective: by its own contact, or by its group's.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class ScenMissionPlan;
class ScenTask;

class PressureReassessment {
public:
    // Both give 0 to carry on or 5 when the mission was replaced by a Defend,
    // whose plan goes to planOut. The contact test sets the reason to 0.
    static int ContactTest(ScenTask& task, ScenMissionPlan*& planOut, int& reasonOut);
    static int GroupTest(ScenTask& task, ScenMissionPlan*& planOut);
    // Defends at the objective when it is near, the unit's side holds it and
    // the unit is not already on it; else within 3000 of where it stands.
    static int FallBackToDefend(ScenTask& task, ScenMissionPlan*& planOut, int& reasonOut);
    // Ends the mission as too risky and starts a Defend of the mission's
    // forces at the position (the scheduler's choice when unset). A unit
    // under direct human control is left alone (0) unless the flag says.
    static int RestartAsDefend(ScenTask& task, ScenMissionPlan*& planOut, const ZRPoint<int32_t>& position,
                               int32_t distance, bool flag, bool evenIfHumanControlled);
    // The deployment factor of both tests; stored codes beyond Fortified read
    // as Fortified.
    static CPodFloat GetDeploymentFactor(int deployment);
};
