// The task's two situation caches and their rebuilds. Each rebuild walks the
// force group, its formation and the side's tasks once and draws from the
// game's generator, so callers force one only when they must.
#include "scenario/model/ScenTaskAnalysis.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/DetermineForceGroupValues.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/TaskObjectiveValue.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/LossTolerance.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Starting value for the distance search in the target rebuild, so a nearer task replaces it; a
// variable that still holds it means that no distance was recorded.
constexpr int32_t kTaskAnalysisNoDistance = 99999;

// Without a scenario the answer is false, and at the exact start time it is true. The walks over
// attacking and pressed units do nothing while this is false.
bool TaskAnalysisHasStarted(const ZRDateTime& now)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && !(now < scenario->GetStartTime());
}

// The time lies at most a minute before now (or after it).
bool WithinLastMinute(const ZRDateTime& time, const ZRDateTime& now)
{
    return int64_t(now.GetMinutes()) - int64_t(time.GetMinutes()) <= 1;
}

// A share of the group's men; 0 for a group without men, so that its tests fail.
CPodFloat PerMan(CPodFloat figure, int32_t men)
{
    return men > 0 ? figure / CPodFloat(men) : CPodFloat();
}

// The mission is reached through the unit's current task and that task's plan, so a unit lacking
// either link gives null; callers test for null before using the result.
ScenTask* TaskAnalysisMissionTaskOf(const ScenRealForce& unit)
{
    const ScenTask* current = unit.GetCurrentTask();
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    return plan ? plan->GetMissionTask() : nullptr;
}

bool IsAttackingMission(const ScenRealForce& unit)
{
    return unit.HasMissionTaskOfType(kTaskAttack) || unit.HasMissionTaskOfType(kTaskProbe);
}

// Types not listed count as not defensive, kTaskMove among them; ComputeForceRatios gives a move
// that has nearly arrived a second chance through its mission and objective tasks.
bool IsDefensiveType(int type)
{
    switch (type) {
    case kTaskDefend:
    case kTaskSecure:
    case kTaskSecureCrossing:
    case kTaskReorg:
    case kTaskRest:
    case kTaskHold:
    case kTaskDelay:
    case kTaskDenyCrossing: return true;
    default: return false;
    }
}

} // namespace

// ------------------------------------------------------------ task analysis

ScenTaskAnalysis::ScenTaskAnalysis(ScenTask* owner) : task(owner)
{
    Reset();
    timeStamp = ZRDateTime(0);
}

// Sets the answers that hold when a rebuild ends early: ratios of 1, an objective value and
// performance rating of one half, zero counts and empty lists. The nearby, enemy and ratios
// members are left alone, since each carries its own key and checks itself in ComputeForceRatios.
// A new per-rebuild field has to be set here, or it would carry its value from one rebuild into
// the next.
void ScenTaskAnalysis::Reset()
{
    std::fill(std::begin(groupTests), std::end(groupTests), false);
    std::fill(std::begin(unitTests), std::end(unitTests), false);
    groupRateFlag = groupCountFlag = unitRateFlag = unitCountFlag = objectiveFlag = false;
    spareCount = 0;
    recentFlag = true;
    subordinatesAttacking = false;
    attackingSubordinateCount = 0;
    listedSubordinateAffected = groupUnderPressure = unitUnderPressure = false;
    subGroupCount = distressedSubGroupCount = 0;
    distressScore = CPodFloat();
    bunkeringCount = routOneCount = reorgingCount = restingCount = routTwoFourCount = routThreeFiveCount = 0;
    reactionFourCount = refuelingCount = lowValueCount = highValueCount = lowFuelCount = 0;
    supportCategory = false;
    hHourSet = hHourPending = missionHHourSet = missionHHourPending = false;
    forceRatio = nearbyForceRatio = secondRatio = CPodFloat(1.0);
    objectiveValue = CPodFloat(0.5);
    performanceRating = CPodFloat(0.5);
    performanceRated = false;
    movingFlag = false;
    pressureFraction = CPodFloat();
    scheduleStatus = 0;
    attackingForces.clear();
    latestAttackEnd = ScenarioNow() - ZRDuration(1);
    timeStamp = ZRDateTime(0);
}

// The rating is held in mutable fields, so this const call writes on first use. Reset clears
// performanceRated, which makes the next question rate the task afresh.
CPodFloat ScenTaskAnalysis::GetPerformanceRating() const
{
    if (!performanceRated) {
        performanceRating = GetTaskPerformanceRating(task);
        performanceRated = true;
    }
    return performanceRating;
}

// A rout status other than 0 is enough, whatever the reaction. Of the reactions only 1 and 4
// count; 2, 3 and 5, which CountSubGroups tallies as resting, reorganising and refuelling, do not.
bool ScenTaskAnalysis::IsUnderPressure(const ScenRealForce& unit, const ZRDateTime& now)
{
    if (!TaskAnalysisHasStarted(now) || !unit.GetCurrentTask())
        return false;
    const int reaction = unit.GetReactionStatus();
    return unit.GetRoutStatus() != 0 || reaction == 1 || reaction == 4;
}

// Works in a fixed order: the group's figures, the walks over subordinates, the unit's own
// figures, and the ratios last because they use objectiveValue. It leaves the time stamp at zero;
// GetAnalysis writes the stamp once the rebuild returns.
void ScenTaskAnalysis::Rebuild()
{
    ScenRealForce* force = task->GetForce();
    const ZRDateTime now = ScenarioNow();
    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenTask* objectiveTask = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* missionTask = plan && plan->GetMissionTask() ? plan->GetMissionTask() : task;
    // Comes before the early return below, so a task without a force or group values shows the
    // defaults and not the answers of an earlier rebuild.
    Reset();
    ForceGroupValues* values = task->GetForceGroupValues();
    if (!force || !values)
        return;

    const int32_t groupMen = values->personnel;
    // The group's pressure is multiplied by its unit count before it is tested, while the single
    // unit's pressure further down is used as it stands.
    const CPodFloat f1 = values->directFirePressure * values->unitCount;
    const CPodFloat f2 = CPodFloat(values->locationValue);
    const CPodFloat r1 = PerMan(f1, groupMen);
    const CPodFloat r2 = PerMan(f2, groupMen);
    pressureFraction = r1;
    // The three pinned tests are made only for a group engaged in this last minute; otherwise the
    // flags stay false from Reset, and GroupTestFired with them.
    if (WithinLastMinute(values->lastEngagedTime, now)) {
        groupTests[0] = TaskDoctrine::TestPinnedByFire(*task, values);
        groupTests[1] = TaskDoctrine::TestPinnedByBombardment(*task, values);
        groupTests[2] = TaskDoctrine::TestPinnedByAirAttack(*task, values);
    }
    // Both a share per man and an absolute floor must be met. With 100 men the share of 0.01 is
    // reached at 1, so the floor of 2 decides; with 1000 men the share needs 10 and the floor no
    // longer matters. The count flag below works alike but with strict comparisons: exactly 5 does
    // not pass.
    groupRateFlag = groupMen > 0 && r1 >= CPodFloat(0.01) && f1 >= CPodFloat(2.0);
    groupCountFlag = groupMen > 0 && r2 > CPodFloat(0.05) && f2 > CPodFloat(5);

    // Has to run before FindGroupPressure, which looks up pressed units in the attackingForces
    // list filled here.
    FindAttackingSubordinates(now);
    FindGroupPressure(now);
    CountSubGroups();

    const CPodFloat q = force->GetDirectFirePressure();
    const int32_t men = force->GetPersonnel();
    const CPodFloat h = CPodFloat(int(EstimateFireExposureAt(force->GetLocation(), *force)));
    // The same tests as for the group, but a null values pointer is passed in place of the group's
    // values.
    if (WithinLastMinute(force->GetLastEngagedTime(), now)) {
        unitTests[0] = TaskDoctrine::TestPinnedByFire(*task, nullptr);
        unitTests[1] = TaskDoctrine::TestPinnedByBombardment(*task, nullptr);
        unitTests[2] = TaskDoctrine::TestPinnedByAirAttack(*task, nullptr);
    }
    unitRateFlag = men > 0 && PerMan(q, men) >= CPodFloat(0.01) && q >= CPodFloat(2.0);
    unitCountFlag = men > 0 && PerMan(h, men) > CPodFloat(0.05) && h > CPodFloat(5);
    unitUnderPressure = IsUnderPressure(*force, now);
    // The unit's last task step stands for its recorded reference time.
    recentFlag = int64_t((now + ZRDuration(1)).GetMinutes()) -
                     int64_t(force->GetDate(ScenRealForce::kStep).GetMinutes()) <=
                 5;
    // The difference is taken from one step after now. If that sum falls on minute 101, a last
    // move at minute 96 still counts as moving and one at 95 does not.
    movingFlag = int64_t((now + ZRDuration(1)).GetMinutes()) -
                     int64_t(force->GetDate(ScenRealForce::kLastMove).GetMinutes()) <=
                 5;
    const EstabForce* type = force->GetEstabForce();
    // A force without an establishment gets category 0, which is then compared with the three
    // support categories like a real one.
    const int category = type ? type->GetCombatClass() : 0;
    supportCategory = category == ScenBaseForce::kCategoryLineSupport ||
                      category == ScenBaseForce::kCategorySupport || category == ScenBaseForce::kCategoryBase;
    hHourSet = task->IsHHourSet();
    hHourPending = task->IsHHourPending();
    missionHHourSet = missionTask->IsHHourSet();
    missionHHourPending = missionTask->IsHHourPending();
    objectiveValue = GetTaskObjectiveValue(*task);
    // The threshold is tested on the plan's objective task but with this task's objective value;
    // without an objective task the flag is false.
    objectiveFlag = objectiveTask && LossTolerance::IsThresholdReached(*objectiveTask, objectiveValue);
    ComputeForceRatios(*force, *values);
}

// Looks at two levels: the group's direct children, and for a child that is not attacking, the
// group of its mission task. Attackers from both levels enter attackingForces and can move
// latestAttackEnd, but attackingSubordinateCount rises only for direct children, so the list can
// be longer than the count.
void ScenTaskAnalysis::FindAttackingSubordinates(const ZRDateTime& now)
{
    ScenForceGroup* group = task->GetForceGroup();
    if (!group || !TaskAnalysisHasStarted(now))
        return;
    const ScenRealForce* root = group->GetRootForce();
    auto take = [&](ScenRealForce* unit, ScenTask* mission) {
        attackingForces.push_back(CPodPtr<ScenRealForce>(unit));
        // latestAttackEnd starts just before now in Reset, so a mission that ended earlier than
        // that does not move it.
        if (mission->GetEndTime() > latestAttackEnd)
            latestAttackEnd = mission->GetEndTime();
    };
    for (ScenForceNode* node : group->GetChildren()) {
        ScenRealForce* unit = node->GetObject();
        ScenTask* mission = unit && unit->GetCurrentTask() ? TaskAnalysisMissionTaskOf(*unit) : nullptr;
        if (!mission)
            continue;
        if (IsAttackingMission(*unit)) {
            take(unit, mission);
            ++attackingSubordinateCount;
            continue;
        }
        const ScenForceGroup* missionGroup = mission->GetForceGroup();
        if (!missionGroup)
            continue;
        // A unit from the mission's group counts only if it also belongs to this task's group and
        // is not its root; the mission's group may hold units this task does not command.
        for (ScenForceNode* lower : missionGroup->GetChildren()) {
            ScenRealForce* below = lower->GetObject();
            if (!below || below == root || !group->Contains(below) || !below->GetCurrentTask())
                continue;
            ScenTask* belowMission = TaskAnalysisMissionTaskOf(*below);
            if (belowMission && IsAttackingMission(*below))
                take(below, belowMission);
        }
    }
    subordinatesAttacking = !attackingForces.empty();
}

// The first direct child under pressure settles the matter and ends the walk, and
// listedSubordinateAffected is set only if that child is among the attackers found before. A
// pressed unit one level lower sets groupUnderPressure alone, and the walk goes on.
void ScenTaskAnalysis::FindGroupPressure(const ZRDateTime& now)
{
    ScenForceGroup* group = task->GetForceGroup();
    if (!group || !TaskAnalysisHasStarted(now))
        return;
    const ScenRealForce* root = group->GetRootForce();
    for (ScenForceNode* node : group->GetChildren()) {
        ScenRealForce* unit = node->GetObject();
        if (!unit || !unit->GetCurrentTask())
            continue;
        if (IsUnderPressure(*unit, now)) {
            for (const auto& attacking : attackingForces)
                if (attacking.Get() == unit)
                    listedSubordinateAffected = true;
            groupUnderPressure = true;
            return;
        }
        const ScenForceGroup* unitGroup = unit->GetCurrentTask()->GetForceGroup();
        if (!unitGroup)
            continue;
        for (ScenForceNode* lower : unitGroup->GetChildren()) {
            ScenRealForce* below = lower->GetObject();
            if (below && below != root && group->Contains(below) && IsUnderPressure(*below, now))
                groupUnderPressure = true;
        }
    }
}

// Sorts each subgroup by the rout status r and reaction a of its root force; a subgroup without a
// root counts as 0 for both. Subgroups of role 7 and above are left out of every count, and so out
// of the divisor of the score too.
void ScenTaskAnalysis::CountSubGroups()
{
    const ScenForceFormation* formation = task->GetFormation();
    if (!formation)
        return;
    for (ScenFormationSubGroup* subGroup : formation->LoadSubGroups()) {
        if (!subGroup || subGroup->GetRole() >= 7)
            continue;
        ++subGroupCount;
        const ScenRealForce* root = subGroup->GetRootForce();
        const int r = root ? root->GetRoutStatus() : 0;
        const int a = root ? root->GetReactionStatus() : 0;
        // One chain, so a subgroup adds to at most one of the five distress counts, and the order
        // decides ties: r of 3 with a of 4 counts under routThreeFiveCount only. This is what lets
        // the sum below stand for a number of subgroups.
        if (r == 3 || r == 5)
            ++routThreeFiveCount;
        else if (a == 4)
            ++reactionFourCount;
        else if (r == 2 || r == 4)
            ++routTwoFourCount;
        else if (a == 1)
            ++bunkeringCount;
        else if (r == 1)
            ++routOneCount;
        const ForceGroupValues* own = subGroup->GetValues();
        // These three pairs are separate from the chain above and from one another, so one
        // subgroup may raise several. In each pair the reaction goes first: a reorganising
        // subgroup is not also counted for low supply, nor a refuelling one for low fuel.
        if (a == 3)
            ++reorgingCount;
        else if (own && own->supplyLevel < CPodFloat(0.2))
            ++lowValueCount;
        if (a == 2)
            ++restingCount;
        else if (own && own->ammoLevel > CPodFloat(0.7))
            ++highValueCount;
        if (a == 5)
            ++refuelingCount;
        else if (own && own->IsFuelAtOrBelow(CPodFloat(0.1)))
            ++lowFuelCount;
    }
    distressedSubGroupCount = routOneCount + bunkeringCount + routTwoFourCount + reactionFourCount + routThreeFiveCount;
    // The score is the weighted distress divided by the worst case, in which all subgroups weigh
    // 3. With four subgroups, one of r 1 and one of r 3, it is (2 + 3) / (3 * 4), about 0.42.
    // Testing subGroupCount keeps the division from a zero divisor.
    if (distressedSubGroupCount != 0 && subGroupCount != 0) {
        const CPodFloat weighted = CPodFloat(2) * routOneCount + CPodFloat(2.25) * bunkeringCount +
                                   CPodFloat(2.5) * routTwoFourCount + CPodFloat(2.75) * reactionFourCount +
                                   CPodFloat(3) * routThreeFiveCount;
        distressScore = weighted / (CPodFloat(3) * subGroupCount);
    }
    distressScore = std::clamp(distressScore, CPodFloat(), CPodFloat(1));
}

// Gathers three inputs, each kept under its own key: the side's units nearby, the enemy about the
// targeted cells, and the ratios made from them. A rebuild in which nothing changed only repeats
// the comparisons and applies the two factors at the end. Anything new that the sums or ratios
// read must join the matching key, or old results would be served.
void ScenTaskAnalysis::ComputeForceRatios(ScenRealForce& force, ForceGroupValues& values)
{
    bool defensive = IsDefensiveType(task->GetType());
    // A move within 500 of its destination is judged by what it leads to: if the mission or
    // objective task is defensive, so is the move. Moves of the player and side task classes are
    // excluded.
    if (!defensive && task->GetType() == kTaskMove && task->GetTaskClass() != kTaskClassPlayer &&
        task->GetTaskClass() != kTaskClassSide && !force.GetLocation().IsFartherThan(task->GetLocation(), 500)) {
        const ScenMissionPlan* plan = task->GetMissionPlan();
        const ScenTask* mission = plan && !task->IsMissionTask() ? plan->GetMissionTask() : nullptr;
        const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
        defensive = (mission && IsDefensiveType(mission->GetType())) ||
                    (objective && IsDefensiveType(objective->GetType()));
    }

    ScenSide* side = force.GetSide();
    // The side's units around the unit, summed as one group would sum them in
    // what the ratios read.
    const ZRPoint<int32_t> point = force.GetLocation();
    const CPodDatabase* database = side ? side->GetDatabase() : nullptr;
    const uint64_t forcesKey = side ? side->GetForcesKey() : 0;
    const uint64_t unitStamp = database ? database->GetObjectStamp(PodClassNo::ScenRealForce) : 0;
    const uint64_t figuresRevision = ScenBaseForce::GetRatioFiguresRevision();
    // Without a side nothing can be summed; clearing known also forces a fresh sum once the force
    // has a side again.
    if (!side) {
        nearby.known = nearby.any = false;
    } else if (!nearby.known || nearby.side != side || nearby.point != point || nearby.forcesKey != forcesKey ||
               nearby.unitStamp != unitStamp || nearby.figuresRevision != figuresRevision) {
        // The sum is copied into nearby.values for use by later rebuilds. If there is none, the
        // older copy stays in place, so nearby.any must be tested before nearby.values is read.
        const ForceGroupValues* sum = side->SumRatioFiguresNear(point, 3000);
        nearby.any = sum != nullptr;
        if (sum)
            nearby.values = *sum;
        nearby.known = true;
        nearby.side = side;
        nearby.point = point;
        nearby.forcesKey = forcesKey;
        nearby.unitStamp = unitStamp;
        nearby.figuresRevision = figuresRevision;
    }
    const ForceGroupValues& merged = nearby.values;
    const bool haveMerged = nearby.any;
    // A defensive task is rated with the units around it when their combat power exceeds the
    // group's own; at equal power, or for any other task, the group's values are used.
    const ForceGroupValues& own =
        defensive && haveMerged && merged.combatPower > values.combatPower ? merged : values;

    // This may rebuild the target cache on the way, so the cells, their revision and the route
    // flag are read from it only afterwards.
    const ScenTaskTargetAnalysis& target = task->GetTargetAnalysis();
    const std::vector<GridLoc>& cells = target.GetCells();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    const uint64_t layersRevision = ScenSideIntel::GetLayersRevision();
    // The profile is emptied, so the ratios are still worked out, against an enemy of no known
    // strength. Otherwise the sum is renewed when the intelligence, its layers or the counting
    // changed, or when the cells differ; the full cell comparison is made only if their revisions
    // differ.
    if (!intel) {
        enemy.known = false;
        enemy.profile = IntelStrengthProfile();
    } else if (!enemy.known || enemy.intel != intel || enemy.layersRevision != layersRevision ||
               enemy.countOnce != target.IsRouteBased() ||
               (enemy.cellsRevision != target.GetCellsRevision() && enemy.cells != cells)) {
        intel->SumEnemyProfileAround(cells, enemy.profile, target.IsRouteBased());
        enemy.known = true;
        enemy.intel = intel;
        enemy.layersRevision = layersRevision;
        enemy.countOnce = target.IsRouteBased();
        enemy.cellsRevision = target.GetCellsRevision();
        enemy.cells = cells;
    } else {
        // The same cells under a new revision: later rebuilds need not compare them.
        enemy.cellsRevision = target.GetCellsRevision();
    }
    const IntelStrengthProfile& profile = enemy.profile;

    // With no units found nearby, the nearby ratio falls back on the same values as the main one.
    const ForceGroupValues& nearbyOwn = haveMerged ? merged : own;
    const RatioFigures ownFigures = RatioFigures::Of(own);
    // Comparing addresses is enough here: when a defensive task already took the merged sum, both
    // references name the same object and its figures need not be gathered twice.
    const RatioFigures nearbyFigures = &nearbyOwn == &own ? ownFigures : RatioFigures::Of(nearbyOwn);
    // Objective value and random draw are not part of this key because they are multiplied in
    // afterwards; the stored ratios must stay free of them, or the factors would pile up from
    // rebuild to rebuild.
    if (!ratios.known || ratios.own != ownFigures || ratios.nearby != nearbyFigures || ratios.profile != profile) {
        ratios.force = ::GetForceRatio(own, profile, CPodFloat(1.0), CPodFloat(1.0));
        ratios.second = GetForceRatioAgainstAssumedEnemy(own, profile, CPodFloat(1.0), CPodFloat(1.0));
        ratios.nearbyForce = ::GetForceRatio(nearbyOwn, profile, CPodFloat(1.0), CPodFloat(1.0));
        ratios.known = true;
        ratios.own = ownFigures;
        ratios.nearby = nearbyFigures;
        ratios.profile = profile;
    }
    const CPodFloat m1 = CPodFloat::Interpolate(objectiveValue, CPodFloat(0.7), CPodFloat(1.3), 0);
    // Drawn once on every pass, whether or not the sums and ratios were reused, so reuse does not
    // shift the sequence of the generator. The one draw serves all three ratios, which therefore
    // keep their proportions to each other.
    const CPodFloat m2 = CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.9), CPodFloat(1.1), 0);
    forceRatio = ratios.force * m1 * m2;
    secondRatio = ratios.second * m1 * m2;
    nearbyForceRatio = ratios.nearbyForce * m1 * m2;
}

// Builds the key by which ComputeForceRatios tells whether the ratios still hold. A field added to
// the struct but not filled here would stay 0, compare equal and hide the change.
ScenTaskAnalysis::RatioFigures ScenTaskAnalysis::RatioFigures::Of(const ForceGroupValues& values)
{
    // The ratios read the sums of the bands of 100 m and 500 m (their 16
    // bits): the whole sums are kept.
    static const int nearBand = ForceGroupValues::GetRangeBand(100);
    // Both bands are looked up on the first call and kept for the life of the program, which
    // relies on the division into bands staying the same.
    static const int farBand = ForceGroupValues::GetRangeBand(500);
    RatioFigures figures;
    figures.antiPersonnel = values.antiPersonnel[1][nearBand];
    figures.antiArmourNear = values.antiArmour[1][nearBand];
    figures.antiArmourFar = values.antiArmour[1][farBand];
    figures.bombardment = values.bombardment;
    figures.armour = values.armourValue;
    figures.infantry = values.infantryValue;
    figures.recon = values.reconValue;
    figures.personnel = values.personnel;
    figures.afvs = values.afvCount;
    figures.vehicles = values.nonAFVCount;
    figures.guns = values.gunCount;
    figures.condition = values.condition;
    return figures;
}

// ----------------------------------------------------- target analysis

ScenTaskTargetAnalysis::ScenTaskTargetAnalysis(ScenTask* owner) : task(owner)
{
    Reset();
}

// Takes a new revision although the list is empty, since clearing it changes the cells as much as
// filling it does.
void ScenTaskTargetAnalysis::Reset()
{
    routeBased = false;
    radius = 0;
    cells.clear();
    cellsRevision = NextCellsRevision();
    timeStamp = ZRDateTime(0);
}

uint64_t ScenTaskTargetAnalysis::NextCellsRevision()
{
    // Relaxed order suffices because the number only has to be unique and guards no other data.
    // The first one handed out is 1, so the 0 that a new EnemySum starts with does not match it.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Chooses the search area by task type: a circle about the force, or for a move, assault or
// withdrawal with a route, a stretch along that route. Without a force, values or side the list
// stays empty and the radius 0.
void ScenTaskTargetAnalysis::Rebuild()
{
    Reset();
    ScenRealForce* force = task->GetForce();
    ForceGroupValues* values = task->GetForceGroupValues();
    ScenSide* side = force ? force->GetSide() : nullptr;
    if (!force || !values || !side)
        return;
    const ZRDateTime now = ScenarioNow();
    const ZRPoint<int32_t> location = task->GetLocation();

    int32_t d1 = kTaskAnalysisNoDistance;
    int32_t d2 = kTaskAnalysisNoDistance;
    for (const CPodIDPtr<ScenTask>& ref : side->GetTaskList()) {
        const ScenTask* other = ref.Get();
        // Only tasks running now or starting within the next step are measured; ended and later
        // ones are passed over.
        if (!other || other->GetEndTime() < now || other->GetStartTime() > now + ZRDuration(1))
            continue;
        const int32_t d = location.DistanceTo(other->GetLocation());
        if (d < d1) {
            d2 = d1;
            d1 = d;
        }
    }

    ScenMissionPlan* plan = task->GetMissionPlan();
    ScenTask* missionTask = plan && plan->GetMissionTask() ? plan->GetMissionTask() : task;
    const int32_t far = GetEnemySearchRadius(*force, values);
    ZRPoint<int32_t> objective;
    bool pending = false;
    // An attack objective, if the force has one, narrows the search to the close radius; otherwise
    // the full radius holds.
    const int32_t reach = force->FindAttackObjective(objective, pending, nullptr, nullptr, false, false)
                              ? GetCloseEnemySearchRadius(*force, values)
                              : far;
    auto nearTasks = [&](int32_t r) {
        if (d2 != kTaskAnalysisNoDistance && d2 <= 4000 && d2 / 2 < r)
            return std::max<int32_t>(2000, d2 / 2);
        return r;
    };

    FPRouteOutput output;
    // For a mission task a route around other tasks is tried first, and the stored route is used
    // when that gives no points. If both are empty, the moving types fall back on the circle about
    // the force.
    if (task->HasRoute()) {
        if (task->IsMissionTask())
            ComputeTaskRouteAvoidingTasks(*task, plan, location, output, missionTask);
        if (!output.HasPoints())
            output = task->GetRoute().GetRouteOutput();
    }

    const GridLoc forceCell(force->GetLocation());
    const int type = task->GetType();
    const ScenForceFormation* formation = task->GetFormation();
    if (type != kTaskMove && type != kTaskAssault && type != kTaskWithdraw) {
        radius = (formation ? task->GetFormationRadius() : GetDefaultFormationRadius(*values)) + far;
        side->CollectEnemyCellsNear(forceCell, 0, radius, cells);
    } else {
        const int32_t base = formation ? formation->GetDepth() : GetDefaultFormationRadius(*values);
        if (output.HasPoints()) {
            const int32_t length = output.GetLegTotal();
            radius = nearTasks(reach);
            int32_t start = 0;
            int32_t end = 0;
            if (type == kTaskAssault) {
                // An assault is searched from the route's start to three quarters of the radius
                // short of its end: 6000 long with a radius of 2000 gives 4500. On a route shorter
                // than that margin the clamp below brings the end up to 0.
                end = length - CPodFloatToInt(CPodFloat(0.75) * radius);
            } else {
                start = base < radius ? std::min(radius, length) : base;
                // With a base of 2500 and a radius of 2000 the stretch runs from 2500 to 4000, or
                // to 5500 for an armoured group. Six times the AFVs must reach a tenth of the men:
                // with 500 men, 9 AFVs qualify (0.108) and 8 do not (0.096). The clamp then cuts
                // the end to the route's length.
                end = std::max(start, base + 1500);
                // Without men there is no armoured share.
                if (values->personnel > 0 && CPodFloat(6 * values->afvCount) / values->personnel >= CPodFloat(0.1))
                    end += 1500;
            }
            end = std::clamp(end, 0, std::max(0, length));
            std::vector<ZRPoint<int32_t>> points(output.GetPoints().begin(), output.GetPoints().end());
            side->CollectEnemyCellsAlongRoute(points, radius, cells, end - start, start);
            // Added only after the cells are collected, because the collection needs the width
            // alone. From here on the radius also covers the distance along the route: 2000 wide
            // and ending at 4000 gives 6000.
            radius += end;
            routeBased = true;
        } else {
            radius = base + nearTasks(reach);
            side->CollectEnemyCellsNear(forceCell, 0, radius, cells);
        }
    }

    if (TaskAnalysisHasStarted(now))
        if (ScenForceGroup* group = task->GetForceGroup()) {
            GetTargetedEnemySuperGridsFunction function(cells, missionTask);
            group->Apply(function);
        }
    // The walks above filled the cells after Reset took its revision.
    cellsRevision = NextCellsRevision();
}

// The unit visited only decides whether the cell is added; the cell itself comes from m_task. The
// search beforehand is needed because the list may already hold that cell from the enemy
// collection.
bool GetTargetedEnemySuperGridsFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t)
{
    if (!force || !force->IsOnMap() || !force->GetCurrentTask() || !m_task)
        return false;
    if (!force->HasTaskOfType(kTaskAttack) && !force->HasTaskOfType(kTaskProbe))
        return false;
    const GridLoc cell(m_task->GetLocation());
    if (std::find(m_cells.begin(), m_cells.end(), cell) == m_cells.end())
        m_cells.push_back(cell);
    return false;
}

// ------------------------------------------------------------ task access

ScenTaskAnalysis& ScenTask::GetAnalysis(bool force)
{
    // The object is created at the first question with a stamp of zero, which makes the test below
    // rebuild it at once.
    if (!m_analysis)
        m_analysis = std::make_unique<ScenTaskAnalysis>(this);
    const ZRDateTime now = ScenarioNow();
    if (force || now > m_analysis->GetTimeStamp()) {
        // Rebuild resets the stamp to zero, so the stamp must be set after it; set before, it
        // would be lost and each question would rebuild again. A rebuild that ended early is
        // stamped too and is not retried until time moves on.
        m_analysis->Rebuild();
        m_analysis->SetTimeStamp(now);
    }
    return *m_analysis;
}

ScenTaskTargetAnalysis& ScenTask::GetTargetAnalysis(bool force)
{
    if (!m_targetAnalysis)
        m_targetAnalysis = std::make_unique<ScenTaskTargetAnalysis>(this);
    const ZRDateTime now = ScenarioNow();
    // Works as GetAnalysis does, with a stamp of its own: forcing one cache does not by itself
    // force the other.
    if (force || now > m_targetAnalysis->GetTimeStamp()) {
        m_targetAnalysis->Rebuild();
        m_targetAnalysis->SetTimeStamp(now);
    }
    return *m_targetAnalysis;
}

const std::vector<GridLoc>& ScenTask::GetTargetedSuperGrids(bool force)
{
    // The reference leads into the cache itself, so the next rebuild or SetCells changes what the
    // caller sees; a caller that needs the list for longer has to copy it.
    return GetTargetAnalysis(force).GetCells();
}
