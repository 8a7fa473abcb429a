// The doctrines that carry a mission out as one task of the whole force.
#include <algorithm>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/plans/PositionChoice.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenForceGroup.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForceTypes.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Firing, no movement, security, and the frontage and depth per man of the
// formation for the task's men.
void FillWeights(ScenTask* task, CPodFloat (&weights)[5], CPodFloat firing, CPodFloat security, int formation)
{
    // All five entries are written on each call, so the caller may pass an array it has not set.
    weights[0] = firing;
    weights[1] = CPodFloat();
    weights[2] = security;
    // Without a scenario, or without an entry for the formation, both extent weights fall to zero.
    // Without a task the effects are asked for zero men at open extent.
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    const int men = values ? values->personnel : 0;
    const bool open = task ? task->IsAutoExtent() : true;
    weights[3] = effects ? effects->ComputeFrontagePerMan(men, open) : CPodFloat();
    weights[4] = effects ? effects->ComputeDepthPerMan(men, open) : CPodFloat();
}

// Each code's last criterion is preferred; a missing one is added preferred.
void PreferCriteria(ScenFTTAllocationRequirement& requirement, int first, int second)
{
    for (int code : {first, second}) {
        // A criterion already there is changed through the pointer, so its other fields keep what
        // they held. An added one gets only its code and flag, and the rest comes from its default
        // constructor.
        if (AllocationCriterion* criterion = requirement.FindCriterion(code)) {
            criterion->flag = 1;
        } else {
            AllocationCriterion added;
            added.type = code;
            added.flag = 1;
            requirement.AddCriterion(added);
        }
    }
}

// Once the mission is in hand its task is no longer being worked on.
void ClearWorkTask(ScenMissionPlan* plan)
{
    // A working task other than the mission's is left in place. Callers run this after the
    // planning step, on the approach way out as well as the direct one.
    if (plan && plan->GetWorkTask() && plan->GetWorkTask() == plan->GetMissionTask())
        plan->SetWorkTask(nullptr);
}

// The mission as one task of its own type; the working task is done with.
int PlanDirectly(PlanDoctrine& doctrine, ScenMissionPlan* plan)
{
    doctrine.CreateDirectTask(plan, kTaskBlank, kPlanTaskUnspecified);
    ClearWorkTask(plan);
    return 0;
}

// The unit stands on its mission's place (or its alternate place): on it, or
// for a one-point mission within a cell of it, or within reach of it with no
// enemy known there.
bool IsAtPosition(const ScenRealForce& unit, const ScenTask& mission, int32_t personnel, bool testReach)
{
    const ZRPoint<int32_t> here = unit.GetLocation();
    const ZRPoint<int32_t> there = mission.GetLocation();
    const ZRPoint<int32_t> alternate = mission.GetPlanningPointOne();
    const bool onePoint = mission.GetWaypointCount() == 1;
    const int32_t cell = GridLoc::GetCellRadius();
    const ScenSideIntel* intel = unit.GetSideIntel();
    // A unit with no side intelligence counts as seeing no enemy. The strength is summed once,
    // around the mission's place, and that one answer serves the tests of both places below.
    const bool noEnemy = !intel || intel->SumEnemyStrengthNear(GridLoc(there)) == 0;
    // A distance of up to one cell is enough by itself. The wider reach test also needs testReach
    // and no known enemy, so with an enemy near only the cell counts.
    const auto near = [&](const ZRPoint<int32_t>& point) {
        return here.DistanceTo(point) <= cell ||
               (noEnemy && testReach && IsWithinReach(point, here, personnel, false));
    };
    // Standing exactly on the point counts whatever the number of waypoints. The looser test below
    // is only for a one-point mission: with three waypoints, a unit half a cell from the location
    // is still not there.
    if (here == there)
        return true;
    if (onePoint && near(there))
        return true;
    // The alternate place is optional, so it is tested for being set before its distance is
    // measured.
    return !alternate.IsNull() && (here == alternate || (onePoint && near(alternate)));
}

} // namespace

// Holds (or rests) where the mission is when the unit is there, static or
// told to stay in place; otherwise moves there first.
int PlanInPlaceOrApproach(PlanDoctrine& doctrine, ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // 17 is the result when the plan, its unit or its mission is lacking, and nothing has been
    // changed by then.
    if (!unit || !mission)
        return 17;
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // A core group without a root force counts as zero men, and the reach test is then made for
    // that figure.
    const int32_t men = core && core->HasRootForce() ? core->GetValues()->personnel : 0;
    // The position test comes last because it asks the side's intelligence and measures distances,
    // which a static unit or an in-situ mission does not need.
    const bool inPlace = unit->IsStatic() || mission->GetFormationType() == kFormationInSitu ||
                         IsAtPosition(*unit, *mission, men, true);
    if (inPlace)
        return PlanDirectly(doctrine, plan);
    // The approach planner is static, so the doctrine passed in matters only for the direct
    // branch. Its result is kept while the working task is cleared, then handed on unchanged.
    const int result = PlanDoctrine::PlanApproachMove(plan, mode, flag, value, false);
    ClearWorkTask(plan);
    return result;
}

namespace {

// Replaces a mission area radius of zero when defenders are tested for being dug in near the
// mission's place.
constexpr int32_t kOneTaskDoctrinesDefaultAreaRadius = 500;

} // namespace

// Decides first whether the force stays or marches. Staying makes one main task and may split off
// a second, so that sub-units short of fuel or dug in keep their ground while the others form up
// as the mission asks.
int PlanDefend::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    if (!unit || !mission || !main)
        return 17;
    const bool isStatic = unit->IsStatic();
    const bool canBombard = unit->CanBombard();
    ScenForceGroup* core = plan->GetCoreForceGroup();
    // A missing core group counts as a single force, which rules out firebases below. A missing
    // main group ends the planning instead, since the split is made from it.
    const bool single = !core || core->IsSingleForce();
    ZRPoint<int32_t> exitPoint;
    int32_t exitRadius = 0;
    const bool exitAbove = unit->FindExitObjective(exitPoint, exitRadius, plan, mission);
    const ZRPoint<int32_t> there = mission->GetLocation();
    const bool inSitu = mission->GetFormationType() == kFormationInSitu;
    int32_t areaRadius = mission->GetAreaRadius();
    if (areaRadius == 0)
        areaRadius = kOneTaskDoctrinesDefaultAreaRadius;
    const int32_t men = main->HasRootForce() ? main->GetValues()->personnel : 0;
    // The same 0.1 picks the low-on-fuel part of the main group further down. Change both
    // together, or the unit's own state and the split will no longer agree.
    const bool lowFuel = unit->IsFuelBelow(CPodFloat(0.1));

    // A unit that can bombard gets no reach allowance: it must stand on the place or, for a
    // one-point mission, within a cell of it.
    const bool atPosition = IsAtPosition(*unit, *mission, men, !canBombard);
    // A facing fixed in a player's plan outranks being dug in. It stops the unit from counting as
    // dug in here and keeps dug-in defenders out of the held part below.
    const bool facingSet = unit->IsInPlayerPlan() && !mission->IsAutoFacing();
    // Deployment states above dug in count too, and the radius is inclusive: with the default of
    // 500, a unit at 500 stays and one at 501 does not count as dug in.
    const bool dugIn = unit->GetDeployment() >= kDeployDugIn &&
                       unit->GetLocation().DistanceTo(there) <= areaRadius && !facingSet;

    // Any one of the five reasons keeps the force where it is. Low fuel is among them, so a unit
    // nearly out of fuel defends on the spot even when far from the mission's place.
    if (!(isStatic || inSitu || atPosition || dugIn || lowFuel)) {
        const int result = PlanApproachMove(plan, mode, flag, value, true);
        ClearWorkTask(plan);
        return result;
    }

    ScenTask* objective = plan->GetObjectiveTask();
    // Firebases need a force of several units that cannot bombard, is not in situ or in reserve,
    // has no exit objective and has basing set. They are planned before the code below reads the
    // main group to split it.
    if (!canBombard && !single && !inSitu && !(objective && objective->GetPlanTaskType() == kPlanTaskReserve) &&
        !exitAbove && mission->GetBasing())
        PlanFirebases(plan, main, nullptr, nullptr);

    // The plan role is main defend in both cases; only the task type depends on whether the unit
    // can bombard.
    ScenTask* direct = CreateDirectTask(plan, canBombard ? kTaskOnCallSupport : kTaskDefend, kPlanTaskMainDefend);
    if (direct && !inSitu) {
        // The held part starts as the sub-units low on fuel. The dug-in ones are merged into it,
        // or become it when none was low on fuel.
        ScenForceGroup held;
        GetLowOnFuelFG(*main, held, CPodFloat(0.1));
        if (!facingSet) {
            ScenForceGroup dug;
            GetDugInDefenders(*main, dug, there, areaRadius);
            if (dug.HasRootForce()) {
                if (held.HasRootForce())
                    held.AddGroup(dug);
                else
                    dug.CopyTo(held);
            }
        }
        if (held.HasRootForce()) {
            // When the held part is the whole force no second task is needed, and the direct task
            // just changes to in situ.
            if (held.IsSameTree(*main)) {
                direct->SetFormationType(kFormationInSitu);
            } else {
                // The remainder is worked out on a copy, so the main group itself loses nobody.
                ScenForceGroup rest;
                main->CopyTo(rest);
                rest.RemoveGroup(held);
                // The direct task follows the planned unit. If that unit is itself low on fuel or
                // dug in, the task goes in situ with the held part and the others get their own
                // task in the mission's formation. If only a subordinate is at 0.05 fuel, the
                // direct task keeps the others and the subordinate gets the in-situ one.
                if (lowFuel || dugIn) {
                    direct->SetFormationType(kFormationInSitu);
                    held.CopyTo(*direct->GetForceGroup());
                    if (rest.HasRootForce())
                        CreateIndependentDefendTask(plan, &rest, mission->GetFormationType());
                } else {
                    if (rest.HasRootForce())
                        rest.CopyTo(*direct->GetForceGroup());
                    CreateIndependentDefendTask(plan, &held, kFormationInSitu);
                }
            }
        }
    }
    ClearWorkTask(plan);
    return 0;
}

int PlanHold::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    return PlanInPlaceOrApproach(*this, plan, mode, flag, value);
}

int PlanRest::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    return PlanInPlaceOrApproach(*this, plan, mode, flag, value);
}

int PlanDestroy::MakePlan(ScenMissionPlan*, int, int, int) { return 0; }
int PlanCrossRiverAssault::MakePlan(ScenMissionPlan*, int, int, int) { return 0; }

// Fire and bombard missions make no position test, so no approach move is ever planned for them
// here.
int PlanFire::MakePlan(ScenMissionPlan* plan, int, int, int) { return PlanDirectly(*this, plan); }
int PlanBombard::MakePlan(ScenMissionPlan* plan, int, int, int) { return PlanDirectly(*this, plan); }

int PlanOnCallSupport::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    // A unit that cannot bombard, or a plan without a unit, is planned as a hold with no formation
    // named and a zero duration.
    if (unit && unit->CanBombard())
        return PlanDirectly(*this, plan);
    return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, {}, ZRDuration(0));
}

void PlanFire::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    FillWeights(task, weights, CPodFloat(0.75), CPodFloat(1), kFormationVee);
}

void PlanBombard::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    FillWeights(task, weights, CPodFloat(0.75), CPodFloat(1), kFormationVee);
}

void PlanOnCallSupport::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    FillWeights(task, weights, CPodFloat(0.75), CPodFloat(1), kFormationVee);
}

void PlanDefend::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    // Defence puts a little less on firing and security than the fire doctrines, which use 0.75
    // and 1.
    FillWeights(task, weights, CPodFloat(0.67), CPodFloat(0.8), kFormationVee);
}

void PlanRest::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    // Rest has the lowest firing weight here, 0.33, but full security, and it measures its extents
    // on the all-round formation.
    FillWeights(task, weights, CPodFloat(0.33), CPodFloat(1), kFormationAllRoundDefense);
}

void PlanFire::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    PreferCriteria(requirement, 25, 24);
}

void PlanBombard::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    PreferCriteria(requirement, 14, 21);
}

void PlanOnCallSupport::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    PreferCriteria(requirement, 14, 21);
}

void PlanDefend::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t)
{
    weights.flag = 0;
    // The pairs are all multiples of this ratio, and the last is capped at 1. With a base value of
    // 2 and a scale of 4 the ratio is 0.5, giving 0.5 three times, 0, 0.125, 0 and 0.575. From a
    // ratio of about 0.87 the cap takes over. The scale is a divisor, so it must not be zero.
    const CPodFloat r = weights.baseValue / scale;
    const CPodFloat values[PlanValueWeights::kPairCount] = {
        r, r, r, CPodFloat(), CPodFloat(0.25) * r, CPodFloat(), std::min(CPodFloat(1), CPodFloat(1.15) * r)};
    // Values go to pairs by position, so reordering the list above changes which index gets which
    // weight.
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        weights.pairs[i].index = i;
        weights.pairs[i].weight = values[i];
    }
}
