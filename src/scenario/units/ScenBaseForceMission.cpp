// What a unit is ultimately doing, read from its current task's mission plan and
// the plans above it in the chain of command (each plan's boss task belongs to
// the superior's plan): mission types, routes and objectives, assaults, the
// objective's supply levels; also the unit's visibility range and reference
// figures.
#include "scenario/units/ScenBaseForce.h"

#include <algorithm>
#include <vector>

#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

// Walks up the chain examine at most this many superior plans.
constexpr int kBaseForceMissionMaxSuperiorPlans = 99;

// Null both for a unit that is not a real force and for one without a current task, so callers
// need only one test.
ScenTask* CurrentTaskOf(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return real ? real->GetCurrentTask() : nullptr;
}

ScenMissionPlan* CurrentPlanOf(const ScenBaseForce& unit)
{
    ScenTask* task = CurrentTaskOf(unit);
    return task ? task->GetMissionPlan() : nullptr;
}

// A plan given by the caller takes precedence; the unit's current plan is only the fallback. The
// result can still be null.
ScenMissionPlan* PlanOrCurrent(const ScenBaseForce& unit, ScenMissionPlan* plan)
{
    return plan ? plan : CurrentPlanOf(unit);
}

// The mission plan of the plan's boss task; null at the top of the chain.
ScenMissionPlan* SuperiorPlan(const ScenMissionPlan& plan)
{
    ScenTask* boss = plan.GetBossTask();
    return boss ? boss->GetMissionPlan() : nullptr;
}

// Calls visit with each superior plan of the plan in turn, at most 99 of them,
// until it returns true.
template <class Visit>
bool WalkSuperiorPlans(const ScenMissionPlan& plan, Visit visit)
{
    // Starts one level up, so callers have to examine the plan itself before they walk.
    ScenMissionPlan* superior = SuperiorPlan(plan);
    // The count also ends the walk when boss tasks lead round in a circle.
    for (int count = 1; superior && count <= kBaseForceMissionMaxSuperiorPlans; ++count) {
        if (visit(*superior))
            return true;
        superior = SuperiorPlan(*superior);
    }
    return false;
}

// The objective or mission task of the plan, or of any superior plan,
// satisfies the test of a code read from the task. A missing superior mission
// task reads as missingCode; a missing mission task of the plan itself never
// matches.
template <class Code>
bool ChainHasCode(const ScenMissionPlan& plan, ScenTask* missionTask, Code code, int32_t missingCode,
                  bool (*matches)(int32_t, int32_t), int32_t wanted)
{
    if (const ScenTask* objective = plan.GetObjectiveTask())
        if (matches(code(*objective), wanted))
            return true;
    // The caller's mission task stands in for that of the starting plan only. Superior plans are
    // read with their own.
    const ScenTask* mission = missionTask ? missionTask : plan.GetMissionTask();
    if (mission && matches(code(*mission), wanted))
        return true;
    return WalkSuperiorPlans(plan, [&](const ScenMissionPlan& superior) {
        if (const ScenTask* objective = superior.GetObjectiveTask())
            if (matches(code(*objective), wanted))
                return true;
        const ScenTask* superiorMission = superior.GetMissionTask();
        // Because of missingCode, asking for kTaskBlank matches a superior plan without a mission
        // task, while the starting plan without one is passed over.
        return matches(superiorMission ? code(*superiorMission) : missingCode, wanted);
    });
}

bool IsEqual(int32_t value, int32_t wanted) { return value == wanted; }

// The second parameter is unused; it is there so that the function fits the same pointer type as
// IsEqual.
bool IsInterimPlanTaskType(int32_t value, int32_t)
{
    return value == kPlanTaskInitialInterimMove || value == kPlanTaskInterimMove || value == kPlanTaskFeederMove ||
           value == kPlanTaskInterimDefend;
}

int32_t TypeOf(const ScenTask& task) { return task.GetType(); }
int32_t PlanTaskTypeOf(const ScenTask& task) { return task.GetPlanTaskType(); }

// M's route, when M is a Move mission task with a route and the plan holds a
// Move task for the formation type.
bool TakeMoveRoute(const ScenMissionPlan& plan, const ScenTask* mission, const ScenTask* task, int32_t formationType,
                   ScenRoute& route)
{
    // All conditions are tested before the route is written, so a failed call leaves the caller's
    // route as it was.
    if (!mission || mission->GetType() != kTaskMove || !plan.HasLinkedMoveInFormation(formationType, task) ||
        !mission->GetRoute().HasRoute())
        return false;
    route = mission->GetRoute();
    return true;
}

// Looks for a current Assault task in the unit's attack or probe plan, or in the plans of forces
// that carry out its current attack and probe tasks. The visited list is shared by the whole
// search, so each unit is examined at most once.
bool IsAssaultPhaseOf(const ScenBaseForce& unit, std::vector<const ScenBaseForce*>& visited)
{
    // A plan that leads back to a unit already asked adds nothing: cyclic plans
    // must not recurse for ever.
    if (std::find(visited.begin(), visited.end(), &unit) != visited.end())
        return false;
    visited.push_back(&unit);
    const ScenMissionPlan* plan = CurrentPlanOf(unit);
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // Only a unit whose own mission is an attack or a probe can be in the assault phase; plans of
    // other missions are not searched.
    if (!mission || (mission->GetType() != kTaskAttack && mission->GetType() != kTaskProbe))
        return false;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task)
            continue;
        // The first Assault task in the list settles the answer. If it is not current the result
        // is false, and entries after it are not looked at, though subordinate attacks listed
        // before it have already been asked.
        if (task->GetType() == kTaskAssault)
            return task->GetStatus() == kTaskCurrent;
        // A subordinate that is not assaulting does not end the search; the loop goes on to the
        // next entry.
        if ((task->GetType() == kTaskAttack || task->GetType() == kTaskProbe) && task->GetStatus() == kTaskCurrent) {
            const ScenRealForce* force = task->GetForce();
            if (force && IsAssaultPhaseOf(*force, visited))
                return true;
        }
    }
    return false;
}

} // namespace

// Looks at the mission task of the current plan alone. IsOnMissionOfType also takes in the
// objective and the superior plans.
bool ScenBaseForce::HasMissionTaskOfType(int32_t taskType) const
{
    const ScenMissionPlan* plan = CurrentPlanOf(*this);
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    return mission && mission->GetType() == taskType;
}

// All three must hold: a Hold objective, a Hold mission and a plan the unit assigned to itself. A
// hold ordered from above does not count.
bool ScenBaseForce::IsOnHoldMission() const
{
    const ScenMissionPlan* plan = CurrentPlanOf(*this);
    if (!plan)
        return false;
    const ScenTask* objective = plan->GetObjectiveTask();
    const ScenTask* mission = plan->GetMissionTask();
    return objective && mission && objective->GetType() == kTaskHold && mission->GetType() == kTaskHold &&
           plan->IsSelfAssigned();
}

// With a null plan the unit's current one is used, and with neither the answer is false. A match
// at any level is enough, so a unit on a move inside a superior's attack is on both kinds of
// mission.
bool ScenBaseForce::IsOnMissionOfType(int32_t taskType, ScenMissionPlan* plan, ScenTask* missionTask) const
{
    plan = PlanOrCurrent(*this, plan);
    return plan && ChainHasCode(*plan, missionTask, TypeOf, kTaskBlank, IsEqual, taskType);
}

bool ScenBaseForce::IsOnInterimMission(ScenMissionPlan* plan, ScenTask* missionTask) const
{
    plan = PlanOrCurrent(*this, plan);
    // The final 0 is only a filler, since the interim test ignores the wanted value.
    return plan && ChainHasCode(*plan, missionTask, PlanTaskTypeOf, kPlanTaskUnspecified, IsInterimPlanTaskType, 0);
}

bool ScenBaseForce::IsOnStaticDefendMission(ScenMissionPlan* plan, ScenTask* missionTask) const
{
    plan = PlanOrCurrent(*this, plan);
    return plan &&
           ChainHasCode(*plan, missionTask, PlanTaskTypeOf, kPlanTaskUnspecified, IsEqual, kPlanTaskStaticDefend);
}

// Returns true if a route was found at any level. On false the route passed in is unchanged.
bool ScenBaseForce::FindMoveRoute(ScenRoute& route, ScenTask* task, ScenMissionPlan* plan, ScenTask* missionTask,
                                  int32_t formationType) const
{
    plan = PlanOrCurrent(*this, plan);
    if (!plan)
        return false;
    bool found = TakeMoveRoute(*plan, missionTask ? missionTask : plan->GetMissionTask(), task, formationType, route);
    // Up the chain while the orders are moves that their plans keep; the highest
    // qualifying route wins.
    ScenTask* boss = plan->GetBossTask();
    // Follows boss tasks directly instead of using WalkSuperiorPlans, because each step has to
    // test the order itself: its type, whether its plan has made it obsolete, and its place in the
    // formation.
    for (int count = 1; boss && count <= kBaseForceMissionMaxSuperiorPlans; ++count) {
        ScenMissionPlan* superior = boss->GetMissionPlan();
        // The first order that is not a move, or is obsolete, ends the climb. Routes found lower
        // down are kept and those above it are not considered.
        if (!superior || boss->GetType() != kTaskMove || superior->IsObsoleteTask(boss))
            break;
        // Each success overwrites the route from below. If the unit's own plan and the second
        // superior plan both qualify, the second superior's route is returned.
        if (TakeMoveRoute(*superior, superior->GetMissionTask(), boss, formationType, route))
            found = true;
        boss = superior->GetBossTask();
    }
    return found;
}

// Finds the Exit order closest to the unit in the chain, then reports the side's Exit task nearest
// to that order's location. The two need not be the same task. Point and radius are written only
// on success.
bool ScenBaseForce::FindExitObjective(ZRPoint<int32_t>& point, int32_t& radius, ScenMissionPlan* plan,
                                      ScenTask* missionTask) const
{
    plan = PlanOrCurrent(*this, plan);
    if (!plan)
        return false;
    auto isExit = [](const ScenTask* task) { return task && task->GetType() == kTaskExit; };
    const ScenTask* exit = nullptr;
    const ScenTask* mission = missionTask ? missionTask : plan->GetMissionTask();
    // At each level the objective is asked before the mission task, and a find in the unit's own
    // plan spares the walk.
    if (isExit(plan->GetObjectiveTask()))
        exit = plan->GetObjectiveTask();
    else if (isExit(mission))
        exit = mission;
    else
        WalkSuperiorPlans(*plan, [&](const ScenMissionPlan& superior) {
            if (isExit(superior.GetObjectiveTask()))
                exit = superior.GetObjectiveTask();
            else if (isExit(superior.GetMissionTask()))
                exit = superior.GetMissionTask();
            return exit != nullptr;
        });
    ScenSide* side = GetSide();
    if (!exit || !side)
        return false;
    // A side that holds no Exit task has nowhere to send the unit.
    const ScenTask* nearest = side->FindNearestTaskOfType(kTaskExit, exit->GetLocation());
    if (!nearest)
        return false;
    point = nearest->GetLocation();
    radius = nearest->GetAreaRadius();
    return true;
}

// Reports the nearest attack or probe in the chain, with its location and whether its H-hour is
// still pending. Both outputs are reset first, so they hold a null point and false when nothing is
// found.
bool ScenBaseForce::FindAttackObjective(ZRPoint<int32_t>& point, bool& hHourPending, ScenMissionPlan* plan,
                                        ScenTask* missionTask, bool skipAttack, bool skipProbe) const
{
    point = ZRPoint<int32_t>::Null();
    hHourPending = false;
    plan = PlanOrCurrent(*this, plan);
    if (!plan)
        return false;
    auto take = [&](const ScenTask* task) {
        // The skip flags drop one kind each. With skipAttack set only probes match, and with both
        // set nothing matches here, though the check at the top of the chain below can still
        // succeed.
        if (!task || !((task->GetType() == kTaskAttack && !skipAttack) || (task->GetType() == kTaskProbe && !skipProbe)))
            return false;
        point = task->GetLocation();
        hHourPending = task->IsHHourPendingWithinTask();
        return true;
    };
    if (take(plan->GetObjectiveTask()) || take(missionTask ? missionTask : plan->GetMissionTask()))
        return true;
    return WalkSuperiorPlans(*plan, [&](const ScenMissionPlan& superior) {
        if (take(superior.GetObjectiveTask()) || take(superior.GetMissionTask()))
            return true;
        // The top of the chain: an attack under way, at no particular point.
        const ScenTask* objective = superior.GetObjectiveTask();
        // Here the result is true while the point stays null, so a caller must test the point
        // before using it as a location. Only superior plans reach this check, not the unit's own.
        if (!superior.GetBossTask() && objective && objective->IsAttackPhaseTask()) {
            hHourPending = objective->IsHHourPendingWithinTask();
            return true;
        }
        return false;
    });
}

// The unit's own state is asked first and needs no plan. After that each superior plan answers
// through the force it is about, and one such force bunkering down is enough.
bool ScenBaseForce::IsBunkeringDownInChain(ScenMissionPlan* plan) const
{
    const ScenRealForce* real = AsReal();
    if (real && real->IsBunkeringDown())
        return true;
    plan = PlanOrCurrent(*this, plan);
    return plan && WalkSuperiorPlans(*plan, [](const ScenMissionPlan& superior) {
               const ScenRealForce* subject = superior.GetPlanSubject();
               return subject && subject->IsBunkeringDown();
           });
}

bool ScenBaseForce::IsInAssaultPhase() const
{
    // A fresh list for every call, so one query does not hide units from the next.
    std::vector<const ScenBaseForce*> visited;
    return IsAssaultPhaseOf(*this, visited);
}

// True when the unit itself is in the assault phase, or when a force above it is and the unit
// belongs to the core group of every force passed on the way up.
bool ScenBaseForce::IsInAssaultPhaseChain(ScenMissionPlan* plan) const
{
    if (IsInAssaultPhase())
        return true;
    const ScenRealForce* real = AsReal();
    if (!real)
        return false;
    ScenRealForce* superior = real->GetSuperForce();
    plan = PlanOrCurrent(*this, plan);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
    // The climb starts from whoever assigned the objective if that is neither the unit itself nor
    // its direct superior, as when it is attached elsewhere. Otherwise it starts from the
    // superior.
    ScenRealForce* x = assigner && assigner != real && assigner != superior ? assigner : superior;
    for (int steps = 0; x && steps < kBaseForceMissionMaxSuperiorPlans; ++steps) {
        const ScenMissionPlan* xPlan = CurrentPlanOf(*x);
        const ScenForceGroup* core = xPlan ? xPlan->GetCoreForceGroup() : nullptr;
        // Membership is tested for this unit at every level, not for the force one step below. The
        // first plan whose core group lacks it ends the search, even if a force further up is
        // assaulting.
        if (!core || !core->Contains(this))
            return false;
        if (x->IsInAssaultPhase())
            return true;
        x = x->GetSuperForce();
    }
    return false;
}

namespace {

// Without a current plan or an objective the level is 1, so multiplying by it changes nothing. The
// three getters below differ only in the level they read.
template <class Level>
CPodFloat ObjectiveLevel(const ScenBaseForce& unit, Level level)
{
    const ScenMissionPlan* plan = CurrentPlanOf(unit);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    return objective ? level(*objective) : CPodFloat(1);
}

} // namespace

CPodFloat ScenBaseForce::GetObjectiveAmmoLevel() const
{
    return ObjectiveLevel(*this, [](const ScenTask& task) { return task.GetAmmoLevel(); });
}

CPodFloat ScenBaseForce::GetObjectiveBasicsLevel() const
{
    return ObjectiveLevel(*this, [](const ScenTask& task) { return task.GetBasicsLevel(); });
}

CPodFloat ScenBaseForce::GetObjectiveFuelLevel() const
{
    return ObjectiveLevel(*this, [](const ScenTask& task) { return task.GetFuelLevel(); });
}

// --- Visibility range and reference figures ---

int32_t ScenBaseForce::GetVisibilityRange()
{
    // A negative stored range means it has not been worked out yet, so the first call computes it
    // and later calls reuse it. The result can still be negative when there is no map to compute
    // from.
    ScenRealForce* real = AsReal();
    if (!real)
        return -1;
    if (real->m_visibilityRange < 0)
        ComputeVisibilityRange();
    return real->m_visibilityRange;
}

int32_t ScenBaseForce::ComputeVisibilityRange()
{
    ScenRealForce* real = AsReal();
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    // Without a map the stored range is returned unchanged and nobody is notified.
    if (!real || !map)
        return real ? real->m_visibilityRange : -1;
    ScenWeatherRegion* region = GetWeatherRegion();
    ScenHourlyWeather hour;
    // The editor ignores the region's current weather and uses the conditions made from 0, as does
    // a unit outside any region.
    if (ScenarioDocument::CurrentIsEditor() || !region)
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    else
        hour = region->GetCurrentConditions();
    const int light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
    const int obscuration = ScenWeatherRegion::GetObscuration(hour);
    // Starts from 9999 and lets light and weather each scale it. Factors of 0.5 and 0.8 give about
    // 4000.
    const CPodFloat range =
        CPodFloat(9999) * map->GetLightVisibilityFactor(light) * map->GetWeatherVisibilityFactor(obscuration);
    real->m_visibilityRange = CPodFloatToInt(range);
    // Both notices go out after the new range is stored, even if it equals the old one.
    SetChanged();
    NotePlacementChange();
    return real->m_visibilityRange;
}

CPodFloat ScenBaseForce::GetReferenceStrength() const
{
    const ScenRealForce* real = AsReal();
    const EstabForce* estab = GetEstabForce();
    // An establishment of no men has no strength to compare with.
    if (!real || !estab || real->m_referencePersonnel == 0 || estab->GetPersonnel() == 0)
        return CPodFloat();
    // Compares the reference headcount with the establishment: 80 men against 100 give 0.8.
    // Current personnel play no part.
    return CPodFloat::Ratio(real->m_referencePersonnel, estab->GetPersonnel());
}

CPodFloat ScenBaseForce::GetReferenceEquipment() const
{
    const ScenRealForce* real = AsReal();
    const EstabForce* estab = GetEstabForce();
    if (!real || !estab || real->m_referenceEquipmentCount == 0)
        return CPodFloat();
    // The full count adds AFVs, other vehicles, guns and classed weapons, widened to 64 bits
    // before the first addition. An establishment of 3, 10, 2 and 85 gives 100 to compare with.
    const int64_t full = int64_t(estab->GetAFVCount()) + estab->GetNonAFVCount() + estab->GetGunCount() +
                         estab->GetClassedWeaponCount();
    return unitmath::ScaledRatio(real->m_referenceEquipmentCount, full);
}

// Computes the range afresh even if one is stored, whereas GetVisibilityRange would keep returning
// the old figure after a change of weather or light.
void ScenBaseForce::RefreshDerivedValues()
{
    RecountHoldings();
    ComputeVisibilityRange();
}
