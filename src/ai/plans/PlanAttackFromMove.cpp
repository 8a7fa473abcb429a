// Whether a moving unit may break off into a hasty attack on what it meets.
#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

// The first check that fails gives the reason, so a unit with a rout status of 2 reports morale
// failure even if it also lacks line units. Past them all, PlanAttackOnTargetedEnemy decides;
// given no targets, it takes the task's own analysis.
int PlanDoctrine::PlanAttackFromMove(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task, FPRouteOutput& route,
                                     bool quick, bool probe)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || !plan)
        return kReasonNoCapability;
    if (unit->GetRoutStatus() > 1)
        return kReasonMoraleFailure;
    ScenForceGroup* core = plan->GetCoreForceGroup();
    const ForceGroupValues* values = core ? core->GetValues() : nullptr;
    if (!values || !values->HasLineUnits())
        return kReasonNoLineUnit;
    if (!values->HasFuelledLineUnits())
        return kReasonNoNonRefuelingLineUnit;
    if (!values->canAssault)
        return kReasonNoCapability;
    if (unit->IsBunkeringDown())
        return kReasonBunkeringDown;
    // A move passed in with an empty route has the caller's route object filled from the task's
    // own route; other task types go on with it empty.
    if (task.GetType() == kTaskMove && !route.HasPoints()) {
        route.Reset();
        task.CopyRouteOutputBeyond(route, 0);
    }
    return PlanAttackOnTargetedEnemy(plan, a, b, c, task, route, quick, probe, nullptr, CPodFloat(1.0));
}
