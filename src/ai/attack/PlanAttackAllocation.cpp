// Dividing an attack group among an option's phase tasks through a
// forces-to-tasks allocation with criteria for each phase.
#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

// A single unit bypasses the allocation. Otherwise each task gets a requirement, the loop adjusts
// its criteria and amount, and the run fills the tasks' forces. Without a mission, subject or root
// force nothing is changed.
void PlanAttack::AllocatePhaseForces(ScenMissionPlan* plan, const TaskVector& tasks, ScenForceGroup& attack,
                                     bool preferLine, bool rootOutOfReach)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenRealForce* root = attack.GetRootForce();
    if (!mission || !subject || !root)
        return;
    // The other tasks' groups are emptied so that the unit isn't held twice. If the list has no
    // Assault, the unit is handed to no task.
    if (attack.IsSingleForce()) {
        ScenTask* assault = nullptr;
        for (ScenTask* task : tasks) {
            if (!task)
                continue;
            if (task->GetType() == kTaskAssault)
                assault = task;
            else if (ScenForceGroup* group = task->GetForceGroup())
                group->Clear();
        }
        if (assault && assault->GetForceGroup())
            attack.CopyTo(*assault->GetForceGroup());
        return;
    }
    CPodDatabase* database = subject->GetDatabase();
    if (!database)
        return;
    // The allocation needs its group in the database; a caller's local group
    // is stood in for by a copy there, since the database would free what it
    // lets go of.
    CPtr<ScenForceGroup> stand;
    ScenForceGroup* group = &attack;
    if (!attack.GetDatabase()) {
        stand = new ScenForceGroup();
        attack.CopyTo(*stand);
        database->Add(stand.Get());
        group = stand.Get();
    }
    CPtr<ScenForcesToTasksAllocation> allocation =
        ScenForcesToTasksAllocation::Create(*database, group, subject->GetSide(), mission);
    // The order matters: the tasks go in first, the loop below then tunes their requirements, and
    // Run comes last because it works from the tuned values.
    allocation->AddTasksAfresh(tasks);
    allocation->Setup(nullptr);

    const ForceGroupValues* values = group->GetValues(true);
    const CPodFloat combatPower = values ? values->combatPower : CPodFloat();
    ScenTask* boss = plan->GetBossTask();
    const bool bossAggressive = boss && (boss->GetType() == kTaskAttack || boss->GetType() == kTaskProbe) &&
                                boss->GetAggression() >= TaskAggressionBands.GetBandFraction(0);
    // Consulted only for the reserve. Two line units without preferLine give false, three give
    // true, and an aggressive boss attack or probe gives false whatever the count.
    const bool keepLine = !bossAggressive && (preferLine || (values && values->lineCount >= 3));
    const bool hqRoot = attack.GetRootForce()->GetEstabForce() &&
                        attack.GetRootForce()->GetEstabForce()->GetCombatClass() == 3;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;

    for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
        ScenFTTAllocationRequirement* requirement = allocation->GetFTTRequirement(i);
        ScenTask* task = requirement ? requirement->GetTask() : nullptr;
        if (!task)
            continue;
        requirement->ComputeEnemyProfile(2000);
        // The doctrine's general criteria go in before the settings by task type below; in the
        // opposite order they would overwrite them.
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*task))
            doctrine->SetAllocationCriteria(*requirement);
        const int type = task->GetType();
        // The first matching branch wins, so a reserve whose type is Bombard or OnCallSupport is
        // set up as fire support and not as a reserve.
        if (type == kTaskBombard || type == kTaskOnCallSupport) {
            requirement->SetCriterionFlag(14, 2);
            if (const AllocationCriterion* line = requirement->FindCriterionWithFlag(1, 1))
                requirement->RemoveCriterion(*line);
        } else if (task->GetPlanTaskType() == kPlanTaskReserve) {
            if (!keepLine)
                requirement->SetCriterionFlag(1, 0);
            // Either condition alone sets 1. With hqRoot the assaulting tasks get 0 for the same
            // code, so the two kinds of task pull in opposite directions; a root that is merely
            // out of reach changes only the reserve.
            requirement->SetCriterionFlag(20, hqRoot || rootOutOfReach ? 1 : 0);
        } else if (type == kTaskAssault || type == kTaskAttack || type == kTaskProbe) {
            requirement->SetCriterionFlag(1, 1);
            const int radius = task->GetAreaRadius();
            if (terrain && terrain->IsMostlyCover(requirement->GetLocation(), radius))
                requirement->SetCriterionFlag(8, 1);
            if (terrain && terrain->IsMostlyUrban(requirement->GetLocation(), radius))
                requirement->SetCriterionFlag(19, 1);
            if (hqRoot)
                requirement->SetCriterionFlag(20, 0);
        } else if (const int kind = requirement->GetControlCode(); kind >= 2 && kind <= 4) {
            // Reached only by tasks that none of the branches above took, and then just for
            // control codes 2, 3 and 4; others keep what their doctrine set.
            requirement->SetCriterionFlag(1, 1);
        }
        // Turns the requirement's share into combat power, with a floor of 1: a group of power 200
        // and a share of 0.25 give 50, while a share of 0.001 gives 0.2 and is raised to 1.
        requirement->SetRequiredAmount(Max(CPodFloat(1.0), combatPower * requirement->GetRequiredAmount()));
    }
    // The last pass of the run applies the assignments to the tasks; the units
    // that no phase took defend on their own.
    allocation->Run(true);
    if (allocation->GetUnassignedCount() > 0)
        allocation->AssignLeftovers(mission->GetEndTime(), subject, mission);
    allocation->Delete();
    if (stand) {
        stand->CopyTo(attack);
        database->Remove(stand.Get());
    }
}
