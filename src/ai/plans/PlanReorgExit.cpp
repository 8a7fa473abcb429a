// The Reorg and Exit doctrines of a headquarters.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "estab/ZRFormationType.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Both MakePlan and SetAllocationCriteria of the Exit doctrine use this distance, so a change
// moves the plan choice and the allocation request together.
constexpr int32_t kExitEnemyRadius = 3000;
constexpr int32_t kExitProximity = 3000;

// 0.85 for a rating of 1 up to 1.15 for a rating of 0.
CPodFloat RatingFactor(CPodFloat rating)
{
    return CPodFloat::Interpolate(rating, CPodFloat(0.85), CPodFloat(1.15), 1);
}

// Level 2 and any value outside 0 to 4 take the default of 1.0, so an unknown level leaves the
// duration as it is.
CPodFloat LevelFactor(int level)
{
    switch (level) {
    case 0: return CPodFloat(0.33);
    case 1: return CPodFloat(0.67);
    case 3: return CPodFloat(2.0);
    case 4: return CPodFloat(3.0);
    default: return CPodFloat(1.0);
    }
}

// Code 4 does not count here, although PlanExit::SetAllocationCriteria groups it with 2 and 3.
bool IsEnemyTerritory(int control) { return control == 2 || control == 3; }

// A Move of the core group along the objective's way, probed for contact and
// the odds, then deleted whatever it found.
bool IsWayDangerous(ScenMissionPlan& plan, ScenRealForce& unit, ScenTask& objective)
{
    ScenPlanScheduling* scheduling = unit.GetPlanScheduling();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scheduling || !scenario)
        return false;
    // The probe is a real task created through the unit's scheduling, so each return after this
    // point has to delete it first.
    ScenTask* probe = scheduling->CreateTask(&unit, kTaskMove, &plan, kTaskClassTempMission);
    if (!probe)
        return false;
    if (ScenForceGroup* core = plan.GetCoreForceGroup(); core && probe->GetForceGroup())
        core->CopyTo(*probe->GetForceGroup());
    std::vector<ZRPoint<int32_t>> waypoints;
    objective.CopyWaypointsTo(waypoints);
    probe->SetWaypoints(waypoints);
    probe->CopySettingsFrom(objective);
    probe->SetPriority(objective.GetPriority());
    probe->SetRouteType(objective.GetRouteType());
    scheduling->SetTaskFormation(&plan, probe);
    const ZRDateTime end = objective.GetEndTime();
    // The start is one minute from now but no later than the objective's end, so the probe cannot
    // start after it ends.
    const ZRDateTime start = std::min(end, scenario->GetCurrentTime() + ZRDuration(1));
    probe->SetStartTimeClamped(start);
    probe->SetEndTimeClamped(end);
    probe->SetHHourTimeClamped(start);
    probe->EstimateTimings(&objective, 2, probe);
    // The answer is taken out as a plain bool because the analysis is reached through the probe,
    // which the next step deletes.
    const bool dangerous = IsExitWayDangerous(probe->GetAnalysis());
    probe->Delete();
    return dangerous;
}

} // namespace

bool IsExitWayDangerous(const ScenTaskAnalysis& analysis)
{
    return analysis.IsGroupFaltering() || analysis.IsUnitFaltering() ||
           std::max(analysis.GetForceRatio(), analysis.GetNearbyForceRatio()) < CPodFloat(2.0);
}

int PlanReorg::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    return PlanInPlaceOrApproach(*this, plan, mode, flag, value);
}

// A base time is multiplied by commander, staff, training, speed and level factors. The caller's
// values win over the task's own, and with neither the duration is zero, which SetTaskTimes reads
// as nothing to delay.
ZRDuration PlanReorg::GetTaskDuration(bool& flag, ScenTask* task, int, int level, int planTaskType,
                                      const ForceGroupValues* values, ScenTask*)
{
    flag = false;
    if (!values && task)
        values = task->GetForceGroupValues();
    if (!values)
        return ZRDuration(0);
    const ZRDuration base = planTaskType == kPlanTaskFUPReorg ? GetReorganisationTime(*values, CPodFloat(1))
                                                              : GetPlanningTime(*values, CPodFloat(1));
    const ScenRealForce* unit = task ? task->GetForce() : nullptr;
    const ScenCommander* commander = unit ? unit->GetCommander() : nullptr;
    // A missing commander or unit is rated 0.5, midway between the two ends of the factor.
    CPodFloat product = RatingFactor(commander ? commander->GetEfficiency() : CPodFloat(0.5));
    product *= RatingFactor(unit ? unit->GetStaffEfficiency() : CPodFloat(0.5));
    product *= RatingFactor(values->training);
    // A root without a speed (a static one) would divide by zero: it takes
    // the slowest factor rather than the fastest.
    const CPodFloat slowest = values->slowestSpeed[1];
    // A slowest speed of 6 is neutral; 8 or more gives 0.75 and 4 or less gives 1.5. A speed of 5
    // gives 1.2.
    const CPodFloat speed =
        slowest > CPodFloat() ? std::clamp(CPodFloat(6.0) / slowest, CPodFloat(0.75), CPodFloat(1.5)) : CPodFloat(1.5);
    product *= speed;
    product *= LevelFactor(level);
    return base * product;
}

ZRDuration PlanReorg::SetTaskTimes(bool& flag, ScenTask* task, int, bool skipOrdersDelay, int ordersMode,
                                   const ZRDateTime& start, int routeType, int level, int planTaskType,
                                   const ForceGroupValues* values, ScenTask* related)
{
    if (!values && task)
        values = task->GetForceGroupValues();
    ZRDuration duration = GetTaskDuration(flag, task, routeType, level, planTaskType, values, related);
    // A zero duration stays zero: the lead time for orders is added only to a task that has
    // something to do.
    if (task && duration > ZRDuration(0) && !skipOrdersDelay)
        duration += task->EstimateLeadTime(start, ordersMode, ZRDateTime(0), nullptr);
    return duration;
}

// The way is probed only if the exit is outside enemy territory, enemy contact lies within 3000 of
// the unit and the unit is still more than 3000 from the exit. A dangerous way leads to
// PlanExitMove; every other case follows the objective's waypoints through PlanHoldTask. Without a
// subject or an objective the result is 17.
int PlanExit::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!unit || !objective)
        return 17;
    const ScenSide* side = unit->GetSide();
    const ZRPoint<int32_t> here = unit->GetLocation();
    const ZRPoint<int32_t> exit = objective->GetLocation();
    const int control = side ? side->GetCellControl(exit) : 0;
    const bool considered = !IsEnemyTerritory(control) && side &&
                            side->IsEnemyContactWithin(here, kExitEnemyRadius) &&
                            !here.IsWithin(exit, kExitProximity);
    // The short-circuit keeps the probe, which creates and deletes a task, from running unless the
    // cheaper tests passed.
    if (considered && IsWayDangerous(*plan, *unit, *objective))
        return PlanExitMove(plan, mode, flag, value);
    std::vector<ZRPoint<int32_t>> waypoints;
    objective->CopyWaypointsTo(waypoints);
    return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, waypoints, ZRDuration(0));
}

void PlanExit::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    const int control = requirement.GetControlCode();
    // A near enemy or any control code other than 0 and 1 raises criterion 1; criterion 4 is
    // cleared in every case.
    if (requirement.GetEnemyDistance() < kExitEnemyRadius || (control != 0 && control != 1))
        requirement.SetCriterionFlag(1, 1);
    requirement.SetCriterionFlag(4, 0);
}
