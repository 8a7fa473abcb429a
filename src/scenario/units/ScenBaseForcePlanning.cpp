// What the simulation's task steps ask of a unit about its current task: its
// footprint for the task's formation, the unit ahead on the march and the
// mission's type.
#include "scenario/units/ScenBaseForce.h"

#include <algorithm>

#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The most that frontage or depth may change in one update, in metres, so that a unit spreads out
// or closes up over several calls instead of at once.
constexpr int32_t kFootprintStep = 133;

// Gives null both for a unit that is not a real force and for one without a task, so callers need
// just one test.
ScenTask* PlanningCurrentTaskOf(const ScenBaseForce& unit)
{
    const auto* real = dynamic_cast<const ScenRealForce*>(&unit);
    return real ? real->GetCurrentTask() : nullptr;
}

// Moves by at most one step and never past the target: from 500 towards 200 the calls give 367,
// 234 and then 200.
int32_t StepTowards(int32_t current, int32_t target)
{
    if (target > current)
        return current + std::min(target - current, kFootprintStep);
    if (target < current)
        return current - std::min(current - target, kFootprintStep);
    return current;
}

// Whole part of a whole number of metres times a fixed-point modifier.
int32_t Scaled(int32_t metres, CPodFloat factor)
{
    // The raw factor carries 12 fraction bits, which the shift drops: 250 metres times 1.5 is 250
    // * 6144 >> 12 = 375. The product is taken in 64 bits so that it cannot overflow.
    return static_cast<int32_t>((int64_t(metres) * factor.GetRaw()) >> 12);
}

} // namespace

// Ends in one of two ways. Where the task's formation applies to this unit, frontage and depth
// creep towards targets modified by that formation; otherwise SetFootprintForFormation settles the
// matter from the unit's own formation type.
void ScenBaseForce::UpdateFootprintForTask()
{
    int32_t f = m_formationType;
    ScenTask* task = PlanningCurrentTaskOf(*this);
    bool open = task ? task->IsAutoExtent() : true;
    const auto* real = dynamic_cast<const ScenRealForce*>(this);
    const bool reacting = real && real->GetReactionStatus() != ScenRealForce::kReactionNone;
    // A unit that has no task, is routing or is reacting ignores the task's formation. This comes
    // before types 10 to 12 are folded into the vee, so the true formation type is passed on.
    if (!task || GetRoutStatus() != 0 || reacting) {
        SetFootprintForFormation(f, open);
        return;
    }
    // Folded only in the local copy, so that these three types find the vee's effects and match a
    // vee task formation; m_formationType keeps its value.
    if (f == 10 || f == 11 || f == 12)
        f = kFormationVee;
    ScenScenario* scenario = ScenScenario::Get();
    // In mostly urban ground an open extent is turned off, except for a road column, which keeps
    // what the task asked for.
    if (open && f != kFormationRoadColumn && scenario) {
        if (MapTerrainTable* table = scenario->GetTerrainTable())
            if (table->IsMostlyUrban(GetLocation(), GridLoc::GetCellSize()))
                open = false;
    }
    ScenForceFormation* formation = task->GetFormation();
    ScenFormationSubGroup* subGroup = task->GetFormationSubGroup();
    if (!formation && subGroup)
        formation = subGroup->GetOwnerFormation();
    const int32_t t = formation ? formation->GetType() : kFormationUnspecified;
    const bool subGroupCounts = subGroup && subGroup->HasOwnFormationType();
    const int32_t s = subGroup ? subGroup->GetEffectiveFormationType() : kFormationUnspecified;
    EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(f) : nullptr;
    // The task's modifiers count only if the unit has actually taken up the formation's type, or
    // the type its sub-group sets for itself. Until then the plain footprint of its present type
    // is used.
    if (!formation || !effects || !(f == t || (subGroupCounts && f == s))) {
        SetFootprintForFormation(f, open);
        return;
    }
    const int32_t men = GetPersonnel();
    // A road column is always 20 wide, whatever its strength or the frontage modifier; its depth
    // is still worked out from men and modifier.
    const int32_t frontageTarget = f == kFormationRoadColumn
                                       ? 20
                                       : std::max(1, Scaled(effects->GetFrontage(men, open), formation->GetFrontageMod()));
    const int32_t depthTarget = std::max(1, Scaled(effects->GetDepth(men, open), formation->GetDepthMod()));
    // The targets and the stepped values are all held to at least 1, so a unit never ends up with
    // no width or depth.
    SetUnitFrontage(std::max(1, StepTowards(GetUnitFrontage(), frontageTarget)));
    SetUnitDepth(std::max(1, StepTowards(GetUnitDepth(), depthTarget)));
}

namespace {

// The formation of the task, else the owner of its sub-group when the task's
// mission has a boss task.
ScenForceFormation* MarchFormationOf(const ScenTask* task)
{
    if (!task)
        return nullptr;
    ScenForceFormation* formation = task->GetFormation();
    if (!formation) {
        const ScenFormationSubGroup* subGroup = task->GetFormationSubGroup();
        const ScenMissionPlan* plan = task->GetMissionPlan();
        // The sub-group's owner is used only when the mission has a boss task.
        // UpdateFootprintForTask and IsFormationMember fall back on the owner without that
        // condition.
        if (subGroup && plan && plan->GetBossTask())
            formation = subGroup->GetOwnerFormation();
    }
    return formation;
}

} // namespace

// Finds the formation in the same way as HasUnitAhead, so the two stay in step; change the choice
// of formation in MarchFormationOf, not here.
ScenRealForce* ScenBaseForce::FindUnitAhead() const
{
    const ScenRealForce* real = AsReal();
    ScenForceFormation* formation = MarchFormationOf(PlanningCurrentTaskOf(*this));
    return formation && real ? formation->GetUnitAhead(real) : nullptr;
}

bool ScenBaseForce::HasUnitAhead() const
{
    const ScenRealForce* real = AsReal();
    ScenForceFormation* formation = MarchFormationOf(PlanningCurrentTaskOf(*this));
    return formation && real && formation->HasUnitAhead(real);
}

// Looks in the task's own formation first and then in the sub-group's owner. The second look
// happens even when the task has a formation, if that formation does not list the unit.
bool ScenBaseForce::IsFormationMember() const
{
    const ScenRealForce* real = AsReal();
    const ScenTask* task = PlanningCurrentTaskOf(*this);
    if (!real || !task)
        return false;
    if (ScenForceFormation* formation = task->GetFormation())
        if (formation->FindSubGroupOfUnit(real))
            return true;
    ScenFormationSubGroup* subGroup = task->GetFormationSubGroup();
    ScenForceFormation* owner = subGroup ? subGroup->GetOwnerFormation() : nullptr;
    return owner && owner->FindSubGroupOfUnit(real);
}

// Multiplies four factors of 0.9 to 1, so with inputs from 0 to 1 the result stays between about
// 0.66 (0.9 to the fourth) and 1. A unit without a commander is taken to have zero judgement.
CPodFloat ScenBaseForce::GetCommandFactor() const
{
    const ScenCommander* commander = GetCommander();
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat();
    CPodFloat factor = CPodFloat::Interpolate(GetTraining(), CPodFloat(0.9), CPodFloat(1.0), 0);
    factor = factor * CPodFloat::Interpolate(GetExperience(), CPodFloat(0.9), CPodFloat(1.0), 0);
    factor = factor * CPodFloat::Interpolate(GetStaffQuality(false), CPodFloat(0.9), CPodFloat(1.0), 0);
    factor = factor * CPodFloat::Interpolate(judgement, CPodFloat(0.9), CPodFloat(1.0), 0);
    Clamp(CPodFloat(0.1), factor, CPodFloat(1));
    return factor;
}

// A unit without an establishment is capable of nothing.
bool ScenBaseForce::IsCapableOf(int32_t taskType) const
{
    const EstabForce* estab = GetEstabForce();
    return estab && estab->IsCapable(taskType);
}

bool ScenBaseForce::CanBombard() const
{
    return IsCapableOf(9);
}
