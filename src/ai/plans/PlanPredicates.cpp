/*
 * Gives the planners shared rules that keep no state of their own: a ratio table, orderings with
 * their sorts, list tests, formation geometry and checks on tasks and plans. The sorts wrap the
 * comparison objects and run them through one stable merge sort. Radius and extent figures come
 * from the scenario's formation effects, and a missing scenario or table yields a neutral value
 * such as zero or null. Most rules only read; the bridge limit and the re-timing write to the task
 * or plans they are given.
 */
#include "ai/plans/PlanPredicates.h"

#include <algorithm>

#include "ai/plans/PlanArithmetic.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

CPodFloat GetTaskRatioThreshold(int taskType, bool flagSet)
{
    switch (taskType) {
    case kTaskMove: return CPodFloat(0.75);
    case kTaskProbe: return CPodFloat(0.33);
    case kTaskAttack:
    case kTaskDestroy: return CPodFloat(1.5);
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskDefend:
    case kTaskExit:
    case kTaskReorg:
    // The flag picks the figure for this whole run of types: a secure task is weighed against 0.2
    // with it and 1.5 without.
    case kTaskConstructBridge: return flagSet ? CPodFloat(0.2) : CPodFloat(1.5);
    case kTaskAssault:
    case kTaskCrossRiverAssault: return CPodFloat(0.2);
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire: return CPodFloat(0.5);
    case kTaskDelay:
    case kTaskDenyCrossing: return flagSet ? CPodFloat(0.1) : CPodFloat(1.5);
    case kTaskWithdraw: return flagSet ? CPodFloat() : CPodFloat(1.5);
    // Without the flag the figure lies far above every other in the table, the next highest being
    // 1.5.
    case kTaskRest: return flagSet ? CPodFloat(0.5) : CPodFloat(999);
    // Zero does not prove an unknown type, since a withdrawal with the flag set returns it too.
    default: return CPodFloat();
    }
}

// ---------------------------------------------------------------- orderings

namespace {

int32_t LongestBombardRange(const ForceGroupPlacement& slot)
{
    // An empty slot, or a group without values, counts as range zero and so sorts ahead of a slot
    // of the same role that has a longer range.
    const ForceGroupValues* values = slot.group ? slot.group->GetValues() : nullptr;
    return values ? values->maxBombardRange : 0;
}

int PredicatesCategoryOf(const ScenBaseForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    // A unit without an establishment entry is sorted as a line unit.
    return type ? type->GetCombatClass() : ScenBaseForce::kCategoryLine;
}

int64_t PredicatesSquaredDistance(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    // Widened before subtracting and multiplying: points 100000 apart on both axes give
    // 20000000000, far beyond 32 bits. Leaving out the root does not change the order.
    const int64_t dx = int64_t(a.GetX()) - b.GetX();
    const int64_t dy = int64_t(a.GetY()) - b.GetY();
    return dx * dx + dy * dy;
}

} // namespace

bool CompareSlotsByValue::operator()(const SubForceObjective* a, const SubForceObjective* b) const
{
    return a->priority > b->priority;
}

bool CompareSubGroupSlotsByWeight::operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const
{
    // Reads the first share without a check, so each slot sorted this way must have one.
    return a->shares[0].share > b->shares[0].share;
}

bool CompareSubGroupSlotsByRole::operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const
{
    // Role 1 with range 5000 goes before role 2 with range 0 by role, and the second also goes
    // before the first by range. The result therefore depends on which way round the sort asks.
    return a->role < b->role || LongestBombardRange(*a) < LongestBombardRange(*b);
}

bool CompareSubForcesBySize::operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const
{
    return a->GetCount(kSharePersonnel) > b->GetCount(kSharePersonnel);
}

bool CompareSubForcesByScore::operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const
{
    // The slot is null until the caller sets it and is passed on as it stands, so set it before
    // sorting.
    return a->GetObjectiveScore(slot) > b->GetObjectiveScore(slot);
}

bool CompareSubForcesBySubGroupValue::operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const
{
    return a->GetPlacementScore(slot) < b->GetPlacementScore(slot);
}

bool CompareUnitsByCategory::operator()(const ScenBaseForce* a, const ScenBaseForce* b) const
{
    return PredicatesCategoryOf(*a) < PredicatesCategoryOf(*b);
}

bool CompareUnitsByDistance::operator()(const ScenBaseForce* a, const ScenBaseForce* b) const
{
    return PredicatesSquaredDistance(a->GetLocation(), point) < PredicatesSquaredDistance(b->GetLocation(), point);
}

bool CompareTasksByForceDistance::operator()(const ScenTask* a, const ScenTask* b) const
{
    const ScenRealForce* ua = a->GetForce();
    const ScenRealForce* ub = b->GetForce();
    // With one unit missing, the task that has a unit goes first. With both missing the answer is
    // false either way round, so the two count as equal and keep their list order.
    if (!ua || !ub)
        return ua && !ub;
    return ua->GetLocation().DistanceTo(point) < ub->GetLocation().DistanceTo(point);
}

void SortUnitsByCategory(std::vector<CPodPtr<ScenRealForce>>& units)
{
    // The comparison dereferences both elements, so the list must hold no null entries. The same
    // goes for the two sorts below.
    StableMergeSort(units, [](const CPodPtr<ScenRealForce>& a, const CPodPtr<ScenRealForce>& b) {
        return CompareUnitsByCategory()(a.Get(), b.Get());
    });
}

void SortUnitsByDistance(std::vector<CPodPtr<ScenRealForce>>& units, const ZRPoint<int32_t>& point)
{
    const CompareUnitsByDistance order{point};
    StableMergeSort(units, [&](const CPodPtr<ScenRealForce>& a, const CPodPtr<ScenRealForce>& b) {
        return order(a.Get(), b.Get());
    });
}

void SortTasksByForceDistance(std::vector<CPodPtr<ScenTask>>& tasks, const ZRPoint<int32_t>& point)
{
    const CompareTasksByForceDistance order{point};
    StableMergeSort(tasks, [&](const CPodPtr<ScenTask>& a, const CPodPtr<ScenTask>& b) {
        return order(a.Get(), b.Get());
    });
}

// ---------------------------------------------------------------- list tests

namespace {

template <class T, class U>
bool ContainsObject(const U* object, const std::vector<CPodPtr<T>>& list)
{
    // Compares addresses, not contents. A null object is found if the list holds a null entry.
    return std::any_of(list.begin(), list.end(), [&](const CPodPtr<T>& element) { return element.Get() == object; });
}

} // namespace

bool RemoveGroupFromList(const ScenForceGroup* group, std::vector<CPodPtr<ScenForceGroup>>& list)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const CPodPtr<ScenForceGroup>& element) { return element.Get() == group; });
    if (found == list.end())
        return false;
    // Only the first match goes and the others keep their order, so a group listed twice is still
    // listed once afterwards.
    list.erase(found);
    return true;
}

bool ContainsPoint(const ZRPoint<int32_t>& point, const std::vector<ZRPoint<int32_t>>& points)
{
    return std::find(points.begin(), points.end(), point) != points.end();
}

bool ContainsUnit(const ScenBaseForce* unit, const std::vector<CPodPtr<ScenRealForce>>& units)
{
    return ContainsObject(unit, units);
}

bool ContainsTask(const ScenTask* task, const std::vector<CPodPtr<ScenTask>>& tasks)
{
    return ContainsObject(task, tasks);
}

bool ContainsMissionPlan(const ScenMissionPlan* plan, const std::vector<CPodPtr<ScenMissionPlan>>& plans)
{
    return ContainsObject(plan, plans);
}

ZRDateTime GetLatestEndTime(const std::vector<CPodPtr<ScenTask>>& tasks)
{
    ZRDateTime latest(0);
    // Null entries are passed over, and a task ending at the zero date-time does not alter the
    // result.
    for (const CPodPtr<ScenTask>& task : tasks)
        if (task && task->GetEndTime() > latest)
            latest = task->GetEndTime();
    return latest;
}

// ---------------------------------------------------------------- groups and formation geometry

ScenForceGroup* FindNearestConnectedGroup(const std::vector<CPodPtr<ScenForceGroup>>& groups,
                                          const ZRPoint<int32_t>& point, int movementClass)
{
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // The grid belongs to the movement class, so reachability is judged for that class. Without a
    // grid nothing can be shown as reachable and no group is returned.
    MapMovementTable* grid = table ? table->GetMovementGrid(movementClass, 0) : nullptr;
    if (!grid)
        return nullptr;
    int32_t bestDistance = 99999;
    ScenForceGroup* best = nullptr;
    for (const CPodPtr<ScenForceGroup>& group : groups) {
        const ScenRealForce* root = group ? group->GetRootForce() : nullptr;
        if (!root)
            continue;
        const int32_t distance = root->GetLocation().DistanceTo(point);
        // The connection is asked only for a root nearer than the best so far. With roots at 3000
        // connected, 2000 cut off and 2500 connected, the answer is the third. On equal distances
        // the earlier group stays.
        if (distance < bestDistance && grid->AreConnected(root->GetLocation(), point)) {
            bestDistance = distance;
            best = group.Get();
        }
    }
    return best;
}

int32_t GetCombinedEffectiveRadius(const ScenBaseForce& unit, const ScenBaseForce& other)
{
    return unit.GetEffectiveRadius() + other.GetEffectiveRadius();
}

int32_t GetDefaultFormationRadius(const ForceGroupValues& values)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    if (!vee)
        return 0;
    // Summed in 64 bits because two large extents could overflow 32. A frontage of 400 and a depth
    // of 200 give 600, and so a radius of 150.
    const int64_t sum = int64_t(vee->GetFrontage(values.personnel, true)) + vee->GetDepth(values.personnel, true);
    return CPodFloatToInt(FigureValue(sum) / 4);
}

void ComputeFormationFrontageAndDepth(int32_t& frontage, int32_t& depth, int formationType, int32_t personnel,
                                      const ZRPoint<int32_t>& point, bool frontageOption)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // In a town a formation closes up whatever its orders.
    if (frontageOption && !point.IsNull() && table && table->IsMostlyUrban(point, 0))
        frontageOption = false;
    // Only the frontage of a road column is fixed; its depth still comes from the effects. Without
    // effects a road column gets 20 by 0 and any other formation 0 by 0.
    if (formationType == kFormationRoadColumn)
        frontage = 20;
    else
        frontage = effects ? effects->GetFrontage(personnel, frontageOption) : 0;
    depth = effects ? effects->GetDepth(personnel, frontageOption) : 0;
}

void GetFormationFrontageAndDepth(int32_t& frontage, int32_t& depth, int formationType, int32_t personnel,
                                  bool frontageOption)
{
    // The null point skips the test for built-up ground, so the caller's option is used as given.
    ComputeFormationFrontageAndDepth(frontage, depth, formationType, personnel, ZRPoint<int32_t>::Null(),
                                     frontageOption);
}

int32_t GetFormationRadius(int32_t personnel, const ZRPoint<int32_t>& point, int formationType, bool frontageOption)
{
    int32_t frontage = 0;
    int32_t depth = 0;
    // The point is passed on, so built-up ground can shrink the radius. The division drops the
    // remainder: 301 and 100 give 401, and so 100.
    ComputeFormationFrontageAndDepth(frontage, depth, formationType, personnel, point, frontageOption);
    // Each extent may stand at the top of the range for the largest groups.
    return static_cast<int32_t>((int64_t(frontage) + depth) / 4);
}

// ---------------------------------------------------------------- tasks and plans

namespace {

// Missions the unit does not break off to reorganise.
bool IsOnCommittedMission(const ScenRealForce& unit)
{
    for (int type : {kTaskAttack, kTaskProbe, kTaskReorg, kTaskDelay})
        if (unit.IsOnMissionOfType(type))
            return true;
    ZRPoint<int32_t> objective;
    bool hHourPending = false;
    if (unit.FindAttackObjective(objective, hHourPending, nullptr, nullptr, false, false))
        return true;
    // Also looks at the mission behind the unit's current task, which adds withdrawal to the types
    // tested above. A gap anywhere in the chain leaves the blank type, which matches none of them.
    const ScenTask* current = unit.GetCurrentTask();
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const int type = mission ? mission->GetType() : kTaskBlank;
    return type == kTaskWithdraw || type == kTaskReorg || type == kTaskDelay;
}

// The formation of the task stands at rest: some of its sub-groups
// reorganise and none is doing anything but reorganise, rest or refuel.
bool IsFormationAtRest(ScenTask& task)
{
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    // Of four sub-groups, one reorganising, two resting and one refuelling make 4 of 4, so the
    // formation is at rest. With one still moving it is 3 of 4 and is not. Four resting with none
    // reorganising also fails, on the first test.
    return analysis.GetReorgingCount() >= 1 &&
           analysis.GetReorgingCount() + analysis.GetRestingCount() + analysis.GetRefuelingCount() >=
               analysis.GetSubGroupCount();
}

} // namespace

bool IsMoveReviewWanted(ScenTask& task)
{
    const ScenRealForce* unit = task.GetForce();
    // A unit already refuelling, resting or reorganising is recovering, so it gets no review
    // whatever its cohesion.
    if (!unit || unit->IsRefueling() || unit->IsResting(true) || unit->IsReorging(true))
        return false;
    CPodFloat threshold(0.5);
    if (task.GetType() == kTaskMove || task.GetType() == kTaskAssault) {
        // A move without a named formation is judged as a road column.
        const int type = task.GetFormationType() == kFormationUnspecified ? kFormationRoadColumn : task.GetFormationType();
        const ScenScenario* scenario = ScenScenario::Get();
        if (const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(type) : nullptr)
            threshold = threshold * effects->GetMovingCohesionLevel();
    }
    // The floor keeps a loose formation from hiding a badly shaken unit. A moving cohesion level
    // of 0.6 gives 0.3, while 0.3 gives 0.15, which is raised to 0.2.
    threshold = Max(threshold, CPodFloat(0.2));
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    const ZRDateTime arrival = unit->GetArrivalTime();
    // An arrival still ahead counts as zero minutes ago, which avoids a negative span and puts a
    // unit under way inside the 60-minute window. Without a scenario the span is zero too.
    const uint32_t sinceArrival = arrival < now ? (now - arrival).GetMinutes() : 0;
    const bool shaken = unit->GetCohesion() < threshold;
    // Inside the window low cohesion alone is enough, and neither stragglers nor the mission are
    // looked at. A shaken unit on an attack gets a review at 60 minutes after arrival but not at
    // 61.
    if (sinceArrival <= 60 && shaken)
        return true;
    // Later on, low cohesion or a resting formation calls for a review only if the task has no
    // stragglers and the unit is not on a committed mission.
    if (shaken || IsFormationAtRest(task))
        return !task.GetStragglers() && !IsOnCommittedMission(*unit);
    return false;
}

void LimitBridgeTaskExtent(ScenTask& task)
{
    if (task.GetType() != kTaskConstructBridge)
        return;
    // Each side is limited by itself, so 1500 by 300 becomes 1000 by 300. An extent within the
    // limit is not written again.
    if (task.GetFrontage() > 1000)
        task.SetFrontage(1000);
    if (task.GetDepth() > 1000)
        task.SetDepth(1000);
}

bool RetimeCurrentMissionPlans(const ScenRealForce& unit)
{
    const ScenOpPlan* opPlan = unit.GetOpPlan();
    if (!opPlan)
        return false;
    bool changed = false;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        // Starts afresh for each plan and is gathered into the total after the call. Every current
        // plan is therefore assessed, even once one has changed, and a later unchanged plan does
        // not clear the result.
        bool planChanged = false;
        // The zero date-time assesses the plan for now and writes the levels.
        plan->AssessDaylightLevel(planChanged, ZRDateTime(0));
        changed = changed || planChanged;
    }
    return changed;
}
