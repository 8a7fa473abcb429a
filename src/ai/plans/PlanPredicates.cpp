#include "ai/plans/PlanPredicates.h"

#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenTaskCodes.h"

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
