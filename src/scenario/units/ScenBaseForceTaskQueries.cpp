// What the task code asks of a unit: its effective radius, the attack and exit
// objectives up its chain of plans, the figures of the approach check and its
// stock requirements.
#include <algorithm>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"

namespace {

// Every walk up the chain of superior plans examines at most this many plans.
constexpr int kMaxSuperiorPlans = 99;

ScenMissionPlan* PlanOrCurrent(const ScenBaseForce& unit, ScenMissionPlan* plan)
{
    if (plan)
        return plan;
    const ScenRealForce* real = unit.AsReal();
    ScenTask* current = real ? real->GetCurrentTask() : nullptr;
    return current ? current->GetMissionPlan() : nullptr;
}

// Walks the plan, then its superior plans, offering each objective task and then
// each mission task (the first mission task may be given); visit returns true to stop.
template <class Visit>
bool WalkPlanTasks(ScenMissionPlan* plan, ScenTask* missionTask, Visit visit)
{
    if (visit(plan->GetObjectiveTask(), plan, false))
        return true;
    if (visit(missionTask ? missionTask : plan->GetMissionTask(), plan, false))
        return true;
    for (int count = 1; count <= kMaxSuperiorPlans; ++count) {
        ScenTask* boss = plan->GetBossTask();
        ScenMissionPlan* up = boss ? boss->GetMissionPlan() : nullptr;
        if (!up)
            return false;
        plan = up;
        if (visit(plan->GetObjectiveTask(), plan, true) || visit(plan->GetMissionTask(), plan, true))
            return true;
    }
    return false;
}

bool IsAttackPhaseTask(const ScenTask* task)
{
    const int type = task->GetPlanTaskType();
    return (type >= 1 && type <= 11) || type == 34;
}

} // namespace

int32_t ScenBaseForce::GetEffectiveRadius() const
{
    if (m_formationType == 1)
        return m_depth / 3;
    return (m_frontage + m_depth) / 4;
}

bool ScenBaseForce::FindAttackObjective(ZRPoint<int32_t>& point, bool& hHourPending, ScenMissionPlan* plan,
                                        ScenTask* missionTask, bool skipAttack, bool skipProbe) const
{
    point = ZRPoint<int32_t>::Null();
    hHourPending = false;
    plan = PlanOrCurrent(*this, plan);
    if (!plan)
        return false;
    return WalkPlanTasks(plan, missionTask, [&](ScenTask* task, ScenMissionPlan* at, bool superior) {
        if (task && ((task->GetType() == kTaskAttack && !skipAttack) || (task->GetType() == kTaskProbe && !skipProbe))) {
            point = task->GetLocation();
            hHourPending = task->IsHHourPendingWithinTask();
            return true;
        }
        // The top of the chain: an attack-phase objective counts, at no particular point.
        ScenTask* objective = at->GetObjectiveTask();
        if (superior && task == objective && objective && !at->GetBossTask() && IsAttackPhaseTask(objective)) {
            hHourPending = objective->IsHHourPendingWithinTask();
            return true;
        }
        return false;
    });
}

// The exit objective's own location and area radius stand for the side's exit
// task nearest to it.
bool ScenBaseForce::FindExitObjective(ZRPoint<int32_t>& point, int32_t& radius, ScenMissionPlan* plan,
                                      ScenTask* missionTask) const
{
    plan = PlanOrCurrent(*this, plan);
    if (!plan)
        return false;
    return WalkPlanTasks(plan, missionTask, [&](ScenTask* task, ScenMissionPlan*, bool) {
        if (!task || task->GetType() != kTaskExit)
            return false;
        point = task->GetLocation();
        radius = task->GetAreaRadius();
        return true;
    });
}

// A unit's resistance to being carried past an enemy: its fatigue.
CPodFloat ScenBaseForce::GetHoldValue() const
{
    return GetFatigue();
}

// One unit of fuel per fuelled vehicle for each started kilometre of the route
// left to the unit's current task.
int32_t ScenBaseForce::EstimateRouteFuelNeed(int /*kind*/, int /*argument*/, const ZRDateTime& /*routeStamp*/) const
{
    const ScenRealForce* real = AsReal();
    ScenTask* current = real ? real->GetCurrentTask() : nullptr;
    if (!current)
        return 0;
    const int32_t metres = current->GetRoute().GetRemainingLength();
    return ((metres + 999) / 1000) * GetFuelledVehicleCount();
}

// The establishment's loads scaled by the three factors.
void ScenBaseForce::AddStockRequirements(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                         CPodFloat fuelFactor) const
{
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    ScenDump need;
    need.SetAmmo(CPodFloatToInt(CPodFloat(estab->GetTotalAmmo()) * ammoFactor));
    need.SetBasics(CPodFloatToInt(estab->GetBasicsQuantity() * basicsFactor));
    need.SetFuel(CPodFloatToInt(estab->GetFuelQuantity() * fuelFactor));
    dump.Add(need);
}
