/*
 * Reads the scenario clock for the planners and holds small tree and ownership helpers for force
 * groups and tasks.
 */
#include "ai/scheduling/SchedulingSupport.h"

#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"

namespace scheduling {

ZRDateTime GameNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

ZRDateTime ScenarioEnd()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

void AttachAloneBelow(ScenForceGroup& group, ScenRealForce* anchor, const std::vector<CPodPtr<ScenRealForce>>& units)
{
    if (units.empty())
        return;
    ScenForceGroup lone;
    lone.SetRootForce(anchor);
    // Null entries, the anchor itself and units already gathered are skipped, so a unit listed
    // twice hangs below the anchor once.
    for (const CPodPtr<ScenRealForce>& unit : units)
        if (unit && unit.Get() != anchor && !lone.Contains(unit.Get()))
            lone.IndexNode(lone.AddChild(unit.Get()));
    group.GraftGroup(anchor, lone);
}

void ReleaseFormation(ScenTask& task)
{
    // The task lets go before the delete, so it never points at a deleted formation; a task
    // without one is left alone.
    if (ScenForceFormation* formation = task.GetFormation()) {
        CPodPtr<ScenForceFormation> held(formation);
        task.SetFormation(nullptr);
        held->Delete();
    }
}

} // namespace scheduling
