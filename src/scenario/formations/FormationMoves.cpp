/*
 * Decides from a task's type, its force's rout status and its formation links whether it counts as
 * a formation move.
 */
#include "scenario/formations/FormationMoves.h"

#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

bool IsMovingInFormation(const ScenTask& task)
{
    const int type = task.GetType();
    if (type != kTaskMove && type != kTaskAssault && type != kTaskCrossRiverAssault && type != kTaskWithdraw)
        return false;
    const ScenRealForce* force = task.GetForce();
    // A task without a force never counts.
    if (!force || force->GetRoutStatus() >= 2)
        return false;
    return task.GetFormation() != nullptr || task.GetFormationSubGroup() != nullptr;
}
