// The soak-off: one sub-attack turned into a probe against a strong enemy
// near the objective, to pin it while the others go in.
#include <algorithm>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/RouteSetup.h"
#include "ai/plans/SuccessChance.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

// Looks for an enemy worth pinning and, if one is found, hands its location to one of the
// sub-attacks. FindSoakOffPoint is a chain of tests, some decided by a draw, and a null point from
// it means no soak-off. CreateSoakOff then changes no task; otherwise AssignSoakOff turns the
// first task that is not the reserve into the probe and sets the priorities of the rest. The cell
// order defined here decides which enemy area is looked at first, by the layer that matches the
// group's armour class.
bool SoakOffCellOrder::operator()(const GridLoc& a, const GridLoc& b) const
{
    return CompareCellsByEnemyLayer{side, armourClass == 1 ? 1 : 0}(a, b);
}

ScenTask* PlanAttack::CreateSoakOff(ScenMissionPlan* plan, int count, ScenTask* reserve, const TaskVector& tasks)
{
    const ZRPoint<int32_t> point = FindSoakOffPoint(plan);
    // The search has already run when the count is tested, so its draws are made even for a count
    // of zero.
    if (point == ZRPoint<int32_t>::Null() || count <= 0)
        return nullptr;
    return AssignSoakOff(tasks, reserve, CPodFloat(5.0) / count, count, point);
}

ScenTask* PlanAttack::AssignSoakOff(const TaskVector& tasks, ScenTask* reserve, CPodFloat share, int count,
                                    const ZRPoint<int32_t>& point)
{
    const CPodFloat s = share * CPodFloat(0.33);
    // With 2 tasks the share is 2.5: the probe gets 0.825 and the other 2.5 - 0.825 / 2, about
    // 2.09.
    const CPodFloat rest = share - s / std::max(1, count);
    ScenTask* soakOff = nullptr;
    for (ScenTask* task : tasks) {
        // The reserve keeps its type and priority. If no other task exists the result is null.
        if (!task || task == reserve)
            continue;
        if (!soakOff) {
            soakOff = task;
            task->SetType(kTaskProbe);
            task->SetPlanTaskType(kPlanTaskSoakOff);
            task->SetLocation(point);
            task->SetPriority(s);
        } else {
            task->SetPriority(rest);
        }
    }
    return soakOff;
}

ZRPoint<int32_t> PlanAttack::FindSoakOffPoint(ScenMissionPlan* plan)
{
    const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenSide* side = hq ? hq->GetSide() : nullptr;
    ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    const ForceGroupValues* values = mission ? mission->GetForceGroupValues() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    // Values are non-null only when there is a mission, so the mission needs no test of its own
    // below.
    if (!values || !intel || !scenario)
        return none;
    const ZRPoint<int32_t> objective = mission->GetLocation();

    const CPodFloat ratio = mission->GetAnalysis().GetForceRatio();
    // Below 4 there is never a soak-off, and from 6 up this test passes without a draw. Between
    // them the threshold for giving up falls from 1 to 0 as the ratio rises.
    if (ratio < CPodFloat(6.0)) {
        if (ratio < CPodFloat(4.0))
            return none;
        const CPodFloat t = (ratio - CPodFloat(4.0)) / CPodFloat(2.0);
        const CPodFloat r = CPodFloat::Interpolate(t, CPodFloat(), CPodFloat(1.0), 1);
        if (ZRRandom::Draw() <= r)
            return none;
    }
    const CPodFloat quarter(0.25);
    // Turned down only when both fire values are zero.
    if (quarter * CPodFloat(int(values->GetAntiPersonnelValue(1, 100))) == CPodFloat() &&
        quarter * CPodFloat(int(values->GetAntiArmourValue(1, 100))) == CPodFloat())
        return none;

    const int32_t men = CPodFloatToInt(Max(CPodFloat(1.0), CPodFloat(0.5) * values->personnel));
    const EstabFormationEffects* line = scenario->GetFormationEffects(2);
    const int32_t frontage = line ? line->GetFrontage(men, true) : 0;
    // The ring starts beyond half the frontage of half the men, but no nearer than 500: a frontage
    // of 1400 searches from 700 to 2200.
    const int32_t inner = std::max(500, frontage / 2);
    const int32_t outer = inner + 1500;

    std::vector<GridLoc> cells;
    intel->CollectEnemyCellsNear(GridLoc(objective), inner, outer, cells, true);
    if (cells.empty())
        return none;
    if (cells.size() > 1)
        StableMergeSort(cells, SoakOffCellOrder{side, values->GetArmourClass()});
    const ZRPoint<int32_t> centre = cells.front().GetCentre();
    const ScenIntelEnemyForce* enemy = side->FindLargestEnemyContactNear(centre);
    if (!enemy)
        return none;
    // The enemy's own location is used from here on, not the cell centre, so the river test
    // applies to the point that is returned.
    const ZRPoint<int32_t> p = enemy->GetLocation();
    if (IsAcrossRiver(objective, p))
        return none;
    IntelStrengthProfile profile;
    intel->AddEnemyProfileAround(GridLoc(p), profile);
    const CPodFloat g = GetForceRatio(*values, profile, CPodFloat(0.25), CPodFloat(1.0));
    const CPodFloat chance = std::clamp(GetSuccessChance(CPodFloat(2.0) * g), CPodFloat(), CPodFloat(1.0));
    if (ZRRandom::Draw() > chance)
        return none;
    // A very weak enemy is often not worth a probe: a ratio of 12 gives up on draws up to 0.6, and
    // from 20 the threshold reaches 1.0.
    if (g > CPodFloat(10.0) && ZRRandom::Draw() <= g / CPodFloat(20.0))
        return none;
    return p;
}
