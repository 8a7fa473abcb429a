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

int PlanDoctrine::PlanAttackFromMove(ScenMissionPlan* plan, int, int, int, ScenTask& task, FPRouteOutput& route,
                                     bool, bool)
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
    if (task.GetType() == kTaskMove && !route.HasPoints())
        task.GetRouteOutputFrom(route, false);
    if (task.GetTargetedSuperGrids().empty())
        return kReasonNoEnemy;
    return kReasonNoCapability;
}
