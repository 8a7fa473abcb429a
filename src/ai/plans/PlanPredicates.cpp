#include "ai/plans/PlanPredicates.h"

#include "estab/EstabFormationEffects.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"

CPodFloat GetTaskRatioThreshold(int taskType, bool flagSet)
{
    switch (taskType) {
    case kTaskMove: return CPodFloat(0.75);
    case kTaskProbe: return CPodFloat(0.33);
    case kTaskAttack:
    case kTaskDestroy: return CPodFloat(1.5);
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskDefend:
    case kTaskExit:
    case kTaskReorg:
    case kTaskConstructBridge: return flagSet ? CPodFloat(0.2) : CPodFloat(1.5);
    case kTaskAssault:
    case kTaskCrossRiverAssault: return CPodFloat(0.2);
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire: return CPodFloat(0.5);
    case kTaskDelay:
    case kTaskDenyCrossing: return flagSet ? CPodFloat(0.1) : CPodFloat(1.5);
    case kTaskWithdraw: return flagSet ? CPodFloat() : CPodFloat(1.5);
    case kTaskRest: return flagSet ? CPodFloat(0.5) : CPodFloat(999);
    default: return CPodFloat();
    }
}

bool CompareSubGroupSlotsByWeight::operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const
{
    return a->shares[0].share > b->shares[0].share;
}

bool CompareSubForcesBySubGroupValue::operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const
{
    return a->GetPlacementScore(slot) < b->GetPlacementScore(slot);
}

int32_t GetDefaultFormationRadius(const ForceGroupValues& values)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(8) : nullptr;
    if (!vee)
        return 0;
    const int32_t sum = vee->GetFrontage(values.personnel, true) + vee->GetDepth(values.personnel, true);
    return CPodFloatToInt(CPodFloat(sum) / 4);
}
