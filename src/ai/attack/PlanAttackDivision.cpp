// Dividing an attacking force: the units that bombard, the units that go in
// and the units that are left out, and the tasks of those left out.
#include <algorithm>
#include <limits>

#include "ai/attack/PlanAttack.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using UnitList = std::vector<CPodPtr<ScenRealForce>>;
using Point = ZRPoint<int32_t>;

constexpr int kRouting = 3;
constexpr int kAttackDivisionRoutRecovery = 5;
// A cosine of -0.33 is an angle of about 109 degrees, so a unit counts as beyond the objective
// when its bearing to it is well past square to the reference bearing.
const CPodFloat kBeyondCosine(-0.33);
const CPodFloat kTired(0.8);

bool IsRouting(const ScenBaseForce& unit)
{
    const int rout = unit.GetRoutStatus();
    return rout == kRouting || rout == kAttackDivisionRoutRecovery;
}

// A unit without a type gives -1, which the tests against class 0 treat like any other class that
// is not 0.
int AttackDivisionCategoryOf(const ScenBaseForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    return type ? type->GetCombatClass() : -1;
}

// Groups are added and removed only as groups, so the unit is wrapped in one of its own for the
// transfer.
void MoveUnit(ScenRealForce* unit, ScenForceGroup& from, ScenForceGroup& to)
{
    ScenForceGroup one;
    one.SetRootForce(unit);
    to.AddGroup(one);
    from.RemoveGroup(one);
}

int NonRoutingLine(ScenForceGroup& group)
{
    const ForceGroupValues* values = group.GetValues(true);
    return values ? values->lineNotRoutingCount : 0;
}

// Missing map data counts as not connected, so callers then choose the course that needs no
// movement between the two points.
bool AreConnected(const ScenBaseForce& unit, const Point& a, const Point& b)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    MapMovementTable* grid = terrain ? terrain->GetMovementGrid(unit.GetMovementClass(), 0) : nullptr;
    return grid && grid->AreConnected(a, b);
}

// Takes the task's forces out of the main force group and out of the task
// excluded from, when they share one.
void DetachFromPlan(ScenMissionPlan* plan, ScenTask* task, ScenTask* exclude)
{
    plan->AddLinkedTask(task);
    ScenForceGroup* own = task->GetForceGroup();
    if (!own)
        return;
    if (ScenForceGroup* main = plan->GetMainForceGroup())
        main->RemoveGroup(*own);
    ScenForceGroup* excluded = exclude ? exclude->GetForceGroup() : nullptr;
    // The comparison with own matters: a task given as its own exclusion would otherwise be
    // emptied of its forces.
    if (excluded && excluded != own && excluded->SharesForceWith(*own))
        excluded->RemoveGroup(*own);
}

// Starts the task a minute from now, or at the mission's end if that is earlier, with H-hour at
// the start. Only the end and the start-at time come from the mission.
void TimeLikeMission(ScenTask* task, const ScenTask& mission)
{
    const ZRDateTime end = mission.GetEndTime();
    const ZRDateTime start = std::min(end, ScenarioNow() + ZRDuration(1));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    task->SetHHourTimeClamped(start);
    task->SetStartAtTimeClamped(mission.GetStartAtTime());
}

} // namespace

// Fills result only if the main group can bombard and its supply weight at the mission's
// ammunition level is above zero. Otherwise result is left as it came in.
void PlanAttack::CollectFireSupportGroup(ScenMissionPlan* plan, ScenForceGroup& result)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* main = plan ? plan->GetMainForceGroup() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    const ForceGroupValues* values = main ? main->GetValues() : nullptr;
    if (!mission || !values || !values->canBombard || !scheduling)
        return;
    if (scheduling->GetAttackSupplyWeight(*values, mission->GetAmmoLevel()) <= CPodFloat())
        return;
    CollectBombardSubTrees(*main, result);
}

// Thins the attack group in passes: routing, tired, beyond the objective, too far off. Units taken
// out go to leftOut, which DisposeLeftOutUnits can then give tasks. Returns 0 if an attack remains
// possible, 9 or 18 when no steady line unit is left after the first or second pass, and 30
// otherwise.
int PlanAttack::ScreenAttackGroup(ScenMissionPlan* plan, ScenForceGroup& attack, ScenForceGroup& leftOut,
                                  int32_t& averageDistance, bool& rootOutOfReach)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* root = attack.GetRootForce();
    if (!mission || !root)
        return 30;
    const Point objective = mission->GetLocation();
    UnitList units;
    CollectForceGroupUnits(attack, units);
    // This pass does not spare the root, unlike the later ones.
    for (const auto& entry : units)
        if (ScenRealForce* unit = entry.Get(); unit && IsRouting(*unit))
            MoveUnit(unit, attack, leftOut);
    if (NonRoutingLine(attack) == 0)
        return 9;
    // The list was gathered before any unit was moved, so membership has to be checked again for
    // each entry.
    for (const auto& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (unit && unit != root && attack.Contains(unit) && unit->GetFatigue() > kTired)
            MoveUnit(unit, attack, leftOut);
    }
    if (NonRoutingLine(attack) == 0)
        return 18;

    // Remembered for the return value. If the root stands on the objective there is no bearing to
    // judge by, and the pass is skipped.
    bool farSide = false;
    if (root->GetLocation() != objective) {
        const CPodFloat bearing = root->GetLocation().AngleTo(objective);
        for (const auto& entry : units) {
            ScenRealForce* unit = entry.Get();
            if (!unit || unit == root || !attack.Contains(unit) || unit->GetLocation() == objective)
                continue;
            if (CosBearingToTarget(bearing, unit->GetLocation(), objective) < kBeyondCosine) {
                MoveUnit(unit, attack, leftOut);
                farSide = true;
            }
        }
    }

    // Gathered afresh because the earlier passes have changed the group, then ordered by distance,
    // so that the first k form the core that the rest are measured against.
    units.clear();
    CollectForceGroupUnits(attack, units);
    if (units.size() > 1)
        SortUnitsByDistance(units, objective);
    const int n = int(units.size());
    // About two thirds, rounded down: five units give a core of 4, two give 2, one gives 1, none
    // gives 0.
    const int k = std::min(n, int((int64_t(n + 1) * CPodFloat(0.67).GetRaw()) >> 12));
    int64_t sum = 0;
    // The minima start at the largest coordinate so that any map width works.
    int32_t minX = std::numeric_limits<int32_t>::max(), minY = std::numeric_limits<int32_t>::max();
    int32_t maxX = 0, maxY = 0;
    for (int i = 0; i < k; ++i) {
        const Point at = units[size_t(i)]->GetLocation();
        sum += at.DistanceTo(objective);
        minX = std::min(minX, at.GetX());
        minY = std::min(minY, at.GetY());
        maxX = std::max(maxX, at.GetX());
        maxY = std::max(maxY, at.GetY());
    }
    averageDistance = k > 0 ? int32_t(sum / k) : 0;
    // An empty core would otherwise leave the starting value of the minima in the centre
    // calculation.
    if (k == 0)
        minX = minY = 0;
    const Point centre(maxX - (maxX - minX) / 2, maxY - (maxY - minY) / 2);
    // The mean of half the width and half the height of the core's box: 2000 by 1000 gives (1000 +
    // 500) / 2 = 750.
    const int32_t radius = ((maxX - centre.GetX()) + (maxY - centre.GetY())) / 2;

    const ForceGroupValues* missionValues = mission->GetForceGroupValues();
    ZRDuration gathering = missionValues ? GetAttackTimeAllowance(*missionValues, CPodFloat(1.0)) : ZRDuration(0);
    // A move rate of 0 allows twice the time for gathering, which widens the limits below.
    if (mission->GetMoveRate() == 0)
        gathering = ZRDuration(gathering.GetMinutes() * 2);
    const CPodFloat minutes(int(gathering.GetMinutes()));
    // The distance a straggler can cover in that time, at 2 and 16 thousand an hour. Ninety
    // minutes give about 3000 on foot and 24000 motorised.
    const int32_t foot = CPodFloatToInt(CPodFloat(2.0) * 1000 / 60 * minutes);
    const int32_t motorised = CPodFloatToInt(CPodFloat(16.0) * 1000 / 60 * minutes);
    // The floor of 3000 keeps units near a compact core from being dropped just because little
    // time is allowed.
    const int32_t footFromObjective = std::max(3000, averageDistance + foot);
    const int32_t motorisedFromObjective = std::max(3000, averageDistance + motorised);
    const int32_t footFromCentre = std::max(3000, radius + foot);
    const int32_t motorisedFromCentre = std::max(3000, radius + motorised);

    // Counted once before the loop, so units moved out below do not change the test for those that
    // follow.
    const int lineCount = NonRoutingLine(attack);
    for (int i = k; i < n; ++i) {
        ScenRealForce* unit = units[size_t(i)].Get();
        const EstabForce* type = unit->GetEstabForce();
        const bool mot = type && type->UsesMotorisedMovement();
        const Point at = unit->GetLocation();
        const bool out = at.DistanceTo(objective) > (mot ? motorisedFromObjective : footFromObjective) ||
                         at.DistanceTo(centre) > (mot ? motorisedFromCentre : footFromCentre);
        // A steady class 0 unit stays in, however far off, when it is the only line unit that the
        // attack has.
        if (!out || !(AttackDivisionCategoryOf(*unit) != 0 || lineCount > 1 || IsRouting(*unit)))
            continue;
        // The root is not taken out, since the group hangs on it. The flag leaves the decision to
        // the caller.
        if (unit == root)
            rootOutOfReach = true;
        else
            MoveUnit(unit, attack, leftOut);
    }
    // Units found beyond the objective make the result 0 even if no line unit is left here, as
    // they may still attack from their own side.
    return NonRoutingLine(attack) > 0 || farSide ? 0 : 30;
}

// Applies the same angle test as ScreenAttackGroup to the fire support, but from a given reference
// point. Units exactly on the objective stay, having no bearing to it.
void PlanAttack::SeparateFarSideSupport(ScenMissionPlan* plan, ScenForceGroup& fireSupport,
                                        ScenForceGroup& farSide, const ZRPoint<int32_t>& reference)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission || reference == mission->GetLocation())
        return;
    const Point objective = mission->GetLocation();
    const CPodFloat bearing = reference.AngleTo(objective);
    UnitList units;
    CollectForceGroupUnits(fireSupport, units);
    for (const auto& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (unit && fireSupport.Contains(unit) && unit->GetLocation() != objective &&
            CosBearingToTarget(bearing, unit->GetLocation(), objective) < kBeyondCosine)
            MoveUnit(unit, fireSupport, farSide);
    }
}

// Each unit gets a Defend of its own, so one that fails does not hold up the others. The mission's
// attacks value is then set on each task created.
void PlanAttack::CreateSupportDefendTasks(ScenMissionPlan* plan, ScenForceGroup& group, ScenTask* exclude)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    UnitList units;
    CollectForceGroupUnits(group, units);
    for (const auto& entry : units) {
        ScenForceGroup one;
        one.SetRootForce(entry.Get());
        if (ScenTask* task = CreateUnitDefendTask(plan, one, exclude))
            task->SetAttacks(mission->GetAttacks());
    }
}

// Holds a unit where it stands, on a task created by the unit's own scheduling. Returns null if
// the mission, unit, scheduling or task is missing, and the unit then stays in its groups.
ScenTask* PlanAttack::CreateUnitDefendTask(ScenMissionPlan* plan, ScenForceGroup& unitGroup, ScenTask* exclude)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* unit = unitGroup.GetRootForce();
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && scheduling ? scheduling->CreateTask(unit, kTaskDefend, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    // The group has to be filled before DetachFromPlan runs, as that removes from the other groups
    // whatever this one contains.
    if (ScenForceGroup* own = task->GetForceGroup())
        unitGroup.CopyTo(*own);
    task->SetPlanTaskType(kPlanTaskIndependentDefend);
    task->SetLocation(unit->GetLocation());
    task->CopySettingsFrom(*mission);
    task->SetAutoExtent(true);
    TimeLikeMission(task, *mission);
    DetachFromPlan(plan, task, exclude);
    return task;
}

// Unlike the Defend, this task is created by the plan subject's scheduling and aims at the
// mission's location. The caller picks its type.
ScenTask* PlanAttack::CreateIndependentAttackTask(ScenMissionPlan* plan, ScenRealForce* unit, ScenTask* exclude,
                                                  int taskType)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    ScenTask* task = mission && unit && scheduling ? scheduling->CreateTask(unit, taskType, plan, kTaskClassPlan)
                                                   : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(kPlanTaskIndependentAttack);
    task->SetLocation(mission->GetLocation());
    task->CopySettingsFrom(*mission);
    TimeLikeMission(task, *mission);
    DetachFromPlan(plan, task, exclude);
    return task;
}

// Works in two rounds. The first settles units that cannot attack or are on the near side; the
// second lets those beyond the objective, or all fit units if the root is on it, probe, join a
// probe or defend.
void PlanAttack::DisposeLeftOutUnits(ScenMissionPlan* plan, ScenForceGroup& leftOut, ScenForceGroup& attack,
                                     ScenTask* reserve, ScenTask* exclude, int32_t averageDistance)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* root = attack.GetRootForce();
    if (!mission || !root)
        return;
    const Point objective = mission->GetLocation();
    const bool rootOnObjective = root->GetLocation() == objective;
    const CPodFloat bearing = rootOnObjective ? CPodFloat() : root->GetLocation().AngleTo(objective);
    UnitList units, candidates;
    CollectForceGroupUnits(leftOut, units);
    for (const auto& entry : units) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        ScenForceGroup one;
        one.SetRootForce(unit);
        // Repeats the limits of ScreenAttackGroup, so units left out for rout or fatigue are not
        // sent into an attack by another way.
        if (IsRouting(*unit) || unit->GetFatigue() > kTired) {
            CreateUnitDefendTask(plan, one, exclude);
            continue;
        }
        const CPodFloat c =
            rootOnObjective ? CPodFloat(1.0) : CosBearingToTarget(bearing, unit->GetLocation(), objective);
        if (rootOnObjective || !(c > kBeyondCosine)) {
            candidates.push_back(entry);
            continue;
        }
        ScenForceGroup* reserveGroup = reserve ? reserve->GetForceGroup() : nullptr;
        // A near-side unit joins the reserve only if its movement class can get there; otherwise
        // it defends in place.
        if (reserveGroup && AreConnected(*unit, unit->GetLocation(), reserve->GetLocation()))
            reserveGroup->AddGroup(one);
        else
            CreateUnitDefendTask(plan, one, exclude);
    }
    if (candidates.empty())
        return;
    // The order counts, because a unit can join only an attack created earlier in the loop below.
    if (candidates.size() > 1)
        SortUnitsByCategory(candidates);
    const ForceGroupValues* values = mission->GetForceGroupValues();
    ScenRealForce* force = mission->GetForce();
    // Without values or a force the rating is 0, which makes an independent attack all but
    // impossible.
    const CPodFloat rating = values && force ? GetForceGroupPerformanceRating(*force, *values) : CPodFloat();
    constexpr int32_t kJoinDistance = 2000;
    const int32_t attackDistance = averageDistance + 1000;
    std::vector<CPodPtr<ScenTask>> attacks;
    for (const auto& entry : candidates) {
        ScenRealForce* unit = entry.Get();
        ScenForceGroup one;
        one.SetRootForce(unit);
        const Point at = unit->GetLocation();
        if (!attacks.empty()) {
            // Sorted again for each unit, as distances depend on where that unit stands. The first
            // connected task within 2000 is taken.
            if (attacks.size() > 1)
                SortTasksByForceDistance(attacks, at);
            ScenTask* joined = nullptr;
            for (const auto& taskRef : attacks) {
                ScenTask* task = taskRef.Get();
                ScenRealForce* other = task ? task->GetForce() : nullptr;
                if (other && AreConnected(*unit, at, other->GetLocation()) &&
                    at.DistanceTo(other->GetLocation()) <= kJoinDistance) {
                    joined = task;
                    break;
                }
            }
            if (joined) {
                if (ScenForceGroup* group = joined->GetForceGroup())
                    group->AddGroup(one);
                // Joining creates no task, so DetachFromPlan does not run and the unit must be
                // taken out of the excluded group here, or it would be in both.
                ScenForceGroup* excluded = exclude ? exclude->GetForceGroup() : nullptr;
                if (excluded && excluded->SharesForceWith(one))
                    excluded->RemoveGroup(one);
                continue;
            }
        }
        // Only class 0 units may open an attack, and only within 1000 more than the average
        // distance: an average of 1500 allows up to 2500. Other classes can still take part by
        // joining above.
        if (AttackDivisionCategoryOf(*unit) != 0 || at.DistanceTo(objective) > attackDistance) {
            CreateUnitDefendTask(plan, one, exclude);
            continue;
        }
        // A better rating passes more draws. The new task is remembered so that later candidates
        // can join it.
        if (rating >= ZRRandom::Draw()) {
            if (ScenTask* task = CreateIndependentAttackTask(plan, unit, exclude, kTaskProbe))
                attacks.emplace_back(task);
        } else {
            CreateUnitDefendTask(plan, one, exclude);
        }
    }
}

// Collects into a separate group first and moves it afterwards, so the fire support group is not
// altered while it is being walked.
void PlanAttack::MoveShortRangeArtillery(ScenForceGroup& fireSupport, ScenForceGroup& attack,
                                         const ZRPoint<int32_t>& reference, const ZRPoint<int32_t>& objective)
{
    ScenForceGroup shortRange;
    ApplyGetShortRangeArtyFunction(fireSupport, shortRange, reference, objective);
    if (!shortRange.HasRootForce())
        return;
    fireSupport.RemoveGroup(shortRange);
    attack.AddGroup(shortRange);
}

void ApplyGetShortRangeArtyFunction(ScenForceGroup& group, ScenForceGroup& result, const ZRPoint<int32_t>& first,
                                    const ZRPoint<int32_t>& second)
{
    GetShortRangeArtyFunction function(&result, first, second);
    group.Apply(function);
}

bool GetShortRangeArtyFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    // Takes only units whose combat class and type are both 2.
    const EstabForce* type = force ? force->GetEstabForce() : nullptr;
    if (!type || type->GetCombatClass() != 2 || type->GetType() != 2 || !m_result)
        return false;
    ScenForceGroup one;
    one.SetRootForce(force);
    const ForceGroupValues* values = one.GetValues(true);
    // Two thirds of the average range: 6000 gives 4019. The distance compared is that between the
    // two given points, not from the unit, so units of equal range are treated alike wherever they
    // stand.
    const int32_t reach = values ? int32_t((int64_t(values->averageBombardRange) * CPodFloat(0.67).GetRaw()) >> 12) : 0;
    if (m_first.IsFartherThan(m_second, reach))
        m_result->AddGroup(one);
    return false;
}
