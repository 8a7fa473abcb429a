// Whether a headquarters may break off to attack the enemy its task targets,
// and whether there is time and will for it.
#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PlanTimeFactors.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

CPodFloat Ratio(ZRDuration part, ZRDuration whole)
{
    if (whole.GetMinutes() == 0)
        return CPodFloat(1);
    return CPodFloat::FromRaw(int64_t(part.GetMinutes()) * 4096 / int64_t(whole.GetMinutes()));
}

// How much an H hour still to come within the mission keeps the commander
// from resting: fully once it is due, less the further off it is.
CPodFloat HHourFactor(const ScenTask& mission, const ZRDateTime& now)
{
    if (!mission.IsHHourPendingWithinTask())
        return CPodFloat(1);
    const ZRDateTime h = mission.GetHHourTime();
    if (h <= now)
        return CPodFloat(0.2);
    const CPodFloat wait = Ratio((h + ZRDuration(1)) - now, ZRDuration(480));
    return CPodFloat(0.2) + CPodFloat(0.8) * Min(CPodFloat(1), wait);
}

} // namespace

int PlanDoctrine::PlanAttackOnTargetedEnemy(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task,
                                            FPRouteOutput& route, bool quick, bool probe,
                                            const ScenTaskTargetAnalysis* targets, CPodFloat weight)
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!unit || !scenario || !mission || !core)
        return kReasonNoCapability;
    // 1. A player's unit attacks on contact only when its order allows it.
    if (unit->IsUnderDirectHumanControl() && !task.GetAttacks())
        return kReasonNoEnemy;

    // 2. The earliest start: a minute from now, after the orders delay.
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime next = now + ZRDuration(1);
    const ZRDateTime base = mission->GetStartAtTime() > next ? mission->GetStartAtTime() : ZRDateTime(0);
    const ZRDateTime earliest = next + mission->EstimateLeadTime(base, quick ? 3 : 2, ZRDateTime(0), mission);
    if (earliest >= scenario->GetEndTime())
        return kReasonLackOfTime;

    // 3, 4.
    const ForceGroupValues* values = core->GetValues();
    if (!values || values->lineNotRoutingCount <= 0 || !values->HasFuelledLineUnits() || !values->canAssault)
        return kReasonNoCapability;

    // 5, 6. The attack's time, and what a daylight-only schedule makes of it.
    const ZRPoint<int32_t> none = ZRPoint<int32_t>::Null();
    const ZRDuration planned =
        EstimateOperationDuration(*values, weight, earliest, nullptr, quick, none, none, none, ZRDateTime(0));
    ZRDateTime daylightEnd;
    const ZRDuration elapsed =
        ScheduleInDaylight(planned, earliest, daylightEnd, CPodFloat(0.4), mission->GetRestLevel(), core);

    // 7. Cut short by the scenario's end: the less of it fits, the likelier
    // the commander lets it be.
    if (elapsed < planned && earliest + elapsed >= scenario->GetEndTime()) {
        const CPodFloat r = Ratio(elapsed, planned);
        if (r <= CPodFloat(0.5))
            return kReasonLackOfTime;
        if (ZRRandom::Draw() <= CPodFloat(1) - (r - CPodFloat(0.5)) / CPodFloat(0.5))
            return kReasonLackOfTime;
    }
    // 8. Stretched by the night: the commander may rest instead.
    if (elapsed > planned && mission->GetRestLevel() > 1) {
        CPodFloat refusal = Ratio(elapsed - planned, planned);
        if (quick)
            refusal = refusal * CPodFloat(0.5);
        refusal = refusal * GetForceTimeFactor(*unit, *values) * HHourFactor(*mission, now);
        if (ZRRandom::Draw() <= refusal)
            return kReasonResting;
    }

    // 9, 10. The targeted cells, nearest the unit first.
    ScenTaskTargetAnalysis cache = targets ? *targets : task.GetTargetAnalysis(false);
    if (cache.GetCells().empty())
        return kReasonNoEnemy;
    if (cache.GetCells().size() > 1) {
        std::vector<GridLoc> cells = cache.GetCells();
        StableMergeSort(cells, CompareCellsByDistance{GridLoc(unit->GetLocation())});
        cache.SetCells(cells);
    }

    // 11 to 13. A failed attack still has fire called onto the enemy.
    const int reason = CreateAttackOnTarget(plan, a, b, c, task, cache, route, earliest, daylightEnd, planned,
                                            elapsed, quick, probe, weight);
    if (reason != 0)
        CallFireSupportOnTargets(plan, cache);
    return reason;
}
