// An attack of a mission's core group on enemy in the cells its task targets.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

int PlanDoctrine::PlanAttackOnTargetedEnemy(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task,
                                            FPRouteOutput&, bool, bool probe, const ScenTaskTargetAnalysis* targets,
                                            CPodFloat weight)
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!unit || !scenario || !mission || !core || !scheduling)
        return kReasonNoCapability;
    if (unit->IsUnderDirectHumanControl())
        return kReasonNoEnemy;
    const ZRDateTime start = scenario->GetCurrentTime() + ZRDuration(1);
    if (start >= scenario->GetEndTime())
        return kReasonLackOfTime;
    const ForceGroupValues* values = core->GetValues();
    if (!values || values->lineNotRoutingCount <= 0 || !values->HasFuelledLineUnits() || !values->canAssault)
        return kReasonNoCapability;
    std::vector<GridLoc> cells = targets ? targets->GetCells() : task.GetTargetAnalysis().GetCells();
    if (cells.empty())
        return kReasonNoEnemy;
    const GridLoc own(unit->GetLocation());
    const auto squared = [&own](const GridLoc& cell) {
        const int64_t dx = int64_t(cell.GetColumn()) - own.GetColumn();
        const int64_t dy = int64_t(cell.GetRow()) - own.GetRow();
        return dx * dx + dy * dy;
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&squared](const GridLoc& l, const GridLoc& r) { return squared(l) < squared(r); });

    ScenTask* attack =
        scheduling->CreateTask(subject, probe ? kTaskProbe : kTaskAttack, plan, kTaskClassTempMission);
    if (!attack)
        return kReasonNoCapability;
    if (ScenForceGroup* group = attack->GetForceGroup())
        core->CopyTo(*group);
    attack->SetLocation(cells.front().GetCentre());
    attack->SetStartTimeClamped(std::min(start, mission->GetEndTime()));
    attack->SetEndTimeClamped(mission->GetEndTime());
    attack->SetHHourTimeClamped(attack->GetStartTime());
    attack->CopySettingsFrom(*mission);
    if (weight == CPodFloat(1.0)) {
        attack->SetPriority(mission->GetPriority());
        return scheduling->ScheduleMission(plan, a, b, c, attack);
    }
    attack->SetPriority(mission->GetPriority() * weight);
    plan->AddLinkedTask(attack);
    return kReasonNotAbandoned;
}
