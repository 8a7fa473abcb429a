// A task's execution settings, its formation, its aggression factor and the
// check whether its force can go on along its route.
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanTaskValues.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

// Half the mean of frontage and depth, in whole numbers: 1000 by 600 gives 400, and any remainder
// of the division is dropped.
int ScenTask::GetAreaRadius() const
{
    return (m_frontage + m_depth) / 4;
}

// Returns null when the task has no force group, so callers check the pointer before reading
// strengths.
ForceGroupValues* ScenTask::GetForceGroupValues(bool recompute) const
{
    ScenForceGroup* group = GetForceGroup();
    return group ? group->GetValues(recompute) : nullptr;
}

// Copies how the task is to be carried out, not what or where: type, location, references and
// formation stay as they are. Frontage, depth and facing are the business of SetFormationFrom.
void ScenTask::CopySettingsFrom(const ScenTask& other)
{
    SetAggression(other.m_aggression);
    SetLossesSetting(other.m_lossesSetting);
    SetAmmoLevel(other.m_ammoLevel);
    SetBasicsLevel(other.m_basicsLevel);
    SetFuelLevel(other.m_fuelLevel);
    SetMoveRate(other.m_moveRate);
    SetRateOfFire(other.m_rateOfFire);
    CopyExecutionSettings(other);
}

// Can be called alone to leave aggression, losses, supply levels and rates untouched. A setting
// added to the class is carried over only if it is listed here or in CopySettingsFrom.
void ScenTask::CopyExecutionSettings(const ScenTask& other)
{
    SetArtyDirectSupportOnly(other.m_artyDirectSupportOnly);
    SetSecureCrossing(other.m_secureCrossing);
    SetBasing(other.m_basing);
    SetAttacks(other.m_attacks);
    SetBypass(other.m_bypass);
    SetStragglers(other.m_stragglers);
    SetAmbush(other.m_ambush);
    SetRetakePosition(other.m_retakePosition);
    SetAvoidFriendlies(other.m_avoidFriendlies);
    SetSpareFlagOne(other.m_spareFlagOne);
    SetSpareFlagTwo(other.m_spareFlagTwo);
    SetSpareCode(other.m_spareCode);
    SetSpareLimit(other.m_spareLimit);
    SetSpareValue(other.m_spareValue);
    SetRestLevel(other.m_restLevel);
}

// Finds the plan task that the force finishes last before this one starts. If this task starts at
// 10:00 and the force has others ending at 08:00, 09:30 and 10:30, the one ending at 09:30 is
// returned. Derived and temporary missions have no lead.
ScenTask* ScenTask::FindLeadTask(ScenBaseForce* force) const
{
    if (m_taskClass == kTaskClassDerivedMission || m_taskClass == kTaskClassTempMission)
        return nullptr;
    ScenMissionPlan* plan = GetMissionPlan();
    if (!plan || !force)
        return nullptr;
    ScenTask* lead = nullptr;
    ZRDateTime latest(0);
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        // A task does not lead itself.
        if (!task || task == this || task->m_type == kTaskBombard || task->m_type == kTaskFire)
            continue;
        // A task ending exactly at this one's start still qualifies. Between equal end times the
        // first in plan order stays, because a later one must end strictly after it.
        if (task->m_endTime > m_startTime || task->m_endTime <= latest)
            continue;
        ScenForceGroup* group = task->GetForceGroup();
        if (!group || !group->Contains(force))
            continue;
        lead = task;
        latest = task->m_endTime;
    }
    return lead;
}

// Gives the place from which the force sets out for this task: the location of its lead task, or
// its present location when there is none. Without a force the result is the null point.
ZRPoint<int32_t> ScenTask::GetObjectiveAnchor(ScenBaseForce* force, ScenTask* missionTask) const
{
    const ZRPoint<int32_t> anchor = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    ScenMissionPlan* plan = GetMissionPlan();
    if (!plan)
        return anchor;
    if (!missionTask)
        missionTask = plan->GetMissionTask();
    // The plan's mission task is not measured from another task, so the search for a lead is
    // skipped.
    if (missionTask == this)
        return anchor;
    if (ScenTask* lead = FindLeadTask(force))
        return lead->GetLocation();
    return anchor;
}

// Takes the formation from a sub-group if one is given, otherwise from the other task. In the
// second case the extent is left at zero, copied, fixed, or raised to what the force's strength
// calls for.
void ScenTask::SetFormationFrom(const ScenTask& other, bool keepFormation, bool autoExtent,
                                ScenFormationSubGroup* subGroup, ScenTask* planTask)
{
    if (subGroup) {
        m_formationType = subGroup->GetFormationType();
        // A zero in the other task leaves this task's own value standing; each dimension is
        // decided separately. This branch does not touch the formation reference.
        if (other.m_frontage != 0)
            m_frontage = subGroup->GetFrontage();
        if (other.m_depth != 0)
            m_depth = subGroup->GetDepth();
        m_facing = subGroup->GetFacing();
        // The sub-group's flag is its open order; it is taken as the automatic
        // extent all the same, as the stored data expect.
        m_autoExtent = subGroup->IsOpenOrder();
        m_autoFacing = other.m_autoFacing;
        SetChanged();
        return;
    }

    m_formationType = other.m_formationType;
    m_autoExtent = other.m_autoExtent;
    // If the other task's facing is automatic, this task keeps both its own facing and its own
    // flag.
    if (!other.m_autoFacing) {
        m_facing = other.m_facing;
        m_autoFacing = false;
    }
    if (!keepFormation)
        m_formation = other.m_formation;
    SetChanged();

    // Zero for both dimensions stands for an extent not yet fixed. The automatic flag copied above
    // is kept here; it is cleared only for tasks that go on to receive real numbers.
    if (autoExtent || (other.m_frontage == 0 && other.m_depth == 0)) {
        m_frontage = 0;
        m_depth = 0;
        return;
    }

    m_autoExtent = false;
    ScenRealForce* force = GetForce();
    // The reference point serves the exit test alone and falls back from this task's location to
    // the other task's and then to the force's.
    ZRPoint<int32_t> reference = GetLocation();
    if (reference.IsNull())
        reference = other.GetLocation();
    if (reference.IsNull() && force)
        reference = force->GetLocation();

    // A defence within the radius of an exit objective takes the given extent exactly, without
    // being widened to fit the force.
    if (m_type == kTaskDefend && force) {
        ZRPoint<int32_t> exitPoint = ZRPoint<int32_t>::Null();
        int32_t exitRadius = 0;
        if (force->FindExitObjective(exitPoint, exitRadius, GetMissionPlan(), planTask) &&
            !reference.IsFartherThan(exitPoint, exitRadius)) {
            m_frontage = other.m_frontage;
            m_depth = other.m_depth;
            return;
        }
    }
    if (m_type == kTaskConstructBridge) {
        m_frontage = 1000;
        m_depth = 1000;
        return;
    }

    // Only the lookup uses the vee in place of types such as mob or in situ; the task's stored
    // formation type stays as copied.
    int formationType = m_formationType;
    if (formationType == kFormationMob || formationType == kFormationInSitu ||
        formationType == kFormationUnspecified || formationType == kFormationNone)
        formationType = kFormationVee;
    int frontageEstimate = 0;
    int depthEstimate = 0;
    ScenScenario* scenario = ScenScenario::Get();
    EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    if (effects) {
        ForceGroupValues* values = GetForceGroupValues(false);
        const int men = values ? values->personnel : 0;
        // A road column is estimated at a fixed 20, which is not halved like the others. The
        // automatic flag passed to these calls is false by now, having been cleared above.
        frontageEstimate = formationType == kFormationRoadColumn
                               ? 20
                               : effects->GetFrontage(men, m_autoExtent) / 2;
        depthEstimate = effects->GetDepth(men, m_autoExtent) / 2;
    }
    // The estimates act as a minimum. An estimate of 450 raises a frontage of 300 to 450 but
    // leaves 600 alone, and without formation effects the estimates are 0 and the other task's
    // values stand.
    m_frontage = std::max(frontageEstimate, other.m_frontage);
    m_depth = std::max(depthEstimate, other.m_depth);
}

// Falls as aggression rises, with strict lower bounds: exactly 0.8 gives 0.67, not 0.33. An attack
// objective adds 1, so an aggression of 0.5 gives 1 without and 2 with one. The objective is
// queried afresh on each call.
CPodFloat ScenTask::GetAggressionFactor() const
{
    CPodFloat factor;
    if (m_aggression > CPodFloat(0.8))
        factor = CPodFloat(0.33);
    else if (m_aggression > CPodFloat(0.6))
        factor = CPodFloat(0.67);
    else if (m_aggression > CPodFloat(0.4))
        factor = CPodFloat(1);
    else if (m_aggression > CPodFloat(0.2))
        factor = CPodFloat(2);
    else
        factor = CPodFloat(3);
    if (ScenRealForce* force = GetForce()) {
        ZRPoint<int32_t> point = ZRPoint<int32_t>::Null();
        bool hHourPending = false;
        if (force->FindAttackObjective(point, hHourPending, nullptr, nullptr, false, false))
            factor += CPodFloat(1);
    }
    return factor;
}

// Tests in turn the route, nearby enemies and fuel, and returns true while result is still 0. The
// code in result tells why not: 5 for an enemy ahead, 2 for fuel, others from the route. On an
// early return fuelNeed is not written.
bool ScenTask::CheckApproach(int& result, int routeArgument, int& fuelNeed, int fuelArgument)
{
    ScenRealForce* force = GetForce();
    if (!force)
        return result == 0;
    const int routStatus = force->GetRoutStatus();
    const ZRPoint<int32_t> location = force->GetLocation();
    const int32_t radius = force->GetEffectiveRadius();

    if (!m_route->CheckApproach(result, routeArgument))
        return result == 0;

    // Enemies are considered only for a force in one of these two rout states; all others go
    // straight on to the fuel check.
    if (routStatus == 2 || routStatus == 3) {
        const ZRPoint<int32_t> next = force->GetNextLocation();
        // A force whose next location equals its present one has no direction of travel, so its
        // facing is used instead.
        const CPodFloat direction = next != location ? location.AngleTo(next) : force->GetFacing();
        const ScenVisibleThreats* threats = force->GetVisibleThreats();
        for (const ScenUnitThreat& threat : threats->GetThreats()) {
            const ScenBaseForce* enemy = threat.GetContact();
            if (!enemy)
                continue;
            const ZRPoint<int32_t> enemyLocation = enemy->GetLocation();
            // Both radii count towards the distance. With radii of 100 and 50 the limit is 300: an
            // enemy at 299 is considered, one at 300 is not.
            if (location.DistanceTo(enemyLocation) >= radius + enemy->GetEffectiveRadius() + 150)
                continue;
            if (!IsTargetAhead(direction, location, enemyLocation))
                continue;
            // In state 3 the first enemy that is near and ahead stops the force outright. In state
            // 2 each such enemy brings a draw of its own, so several make a stop more likely.
            if (routStatus == 3) {
                result = 5;
                break;
            }
            // The hold value cuts the chance to pass: a pass value of 0.8 and a hold value of 0.25
            // give 0.6, and a draw above that stops the force.
            const CPodFloat pass = GetTaskPassValue(*this) * (CPodFloat(1) - force->GetHoldValue());
            if (pass < ZRRandom::Draw()) {
                result = 5;
                break;
            }
        }
    }

    // The caller gets the need rounded up, so 12.3 is reported as 13. The test below uses the
    // exact need, so a force with 12.5 still has enough.
    const CPodFloat need = force->EstimateRouteFuelNeed(9, fuelArgument, m_route->GetStamp());
    fuelNeed = CPodFloatToInt(need);
    if (CPodFloat(fuelNeed) < need)
        ++fuelNeed;
    // Being the last test, a fuel shortage replaces a 5 set by the enemy check.
    if (force->GetFuelQuantity() < need)
        result = 2;
    return result == 0;
}
