// Whether a task's aim is reached, as the doctrines of the task types judge it.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "map/MapObj.h"
#include "map/MapTerrainTable.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Ratio by which an attack's own units must outweigh the enemy left near the objective.
constexpr int kAttackAchievedRatio = 10;
// Enemy this close to a secured objective's centre leaves it unsecured.
constexpr int32_t kSecureEnemyReach = 300;

std::vector<CPodPtr<ScenRealForce>> ToPointers(const std::vector<ScenRealForce*>& forces)
{
    std::vector<CPodPtr<ScenRealForce>> out;
    out.reserve(forces.size());
    for (ScenRealForce* force : forces)
        out.emplace_back(force);
    return out;
}

// Relies on what the unit's own side has reported, not on where enemy units really are. A unit
// without a side or intel gets false, the same answer as for a point with no enemy reported.
bool HasEnemyReportedAt(const ScenRealForce& force, const ZRPoint<int32_t>& point)
{
    const ScenSide* side = force.GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    return intel && intel->GetEnemyStrengthAt(GridLoc(point)) != 0;
}

} // namespace

// Task types that do not override this are never complete by this test, whatever the margin.
bool TaskDoctrine::IsCompleteWithin(const ScenTask&, CPodFloat) const
{
    return false;
}

int TaskDoctrine::Reassess(ScenTask&) const
{
    return kReassessCarryOn;
}

// True only in the very minute the task ends; one minute later it is false again. A caller that
// wants "ended by now" has to compare the times itself, as TaskReorg does.
bool TaskDoctrine::IsEndMinute(const ScenTask& task)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->GetCurrentTime() == task.GetEndTime();
}

bool TaskDoctrine::IsForceAtLocation(const ScenTask& task)
{
    const ScenRealForce* force = task.GetForce();
    return force && force->GetLocation() == task.GetLocation();
}

ZRPoint<int32_t> TaskDoctrine::GetSecondaryPointOr(const ScenTask& task, const ZRPoint<int32_t>& fallback)
{
    const ZRPoint<int32_t>& point = task.GetPlanningPointOne();
    // A null point and the map origin both count as not set. A single zero is a real coordinate,
    // so (0, 500) is used as it stands.
    if (point.IsNull() || (point.GetX() == 0 && point.GetY() == 0))
        return fallback;
    return point;
}

// Runs from cheap to costly: reported enemy, the plan, own troops on the objective, then the force
// ratio. Each step can only rule completion out until the enemy count at the end.
bool TaskAttack::IsComplete(const ScenTask& task) const
{
    const ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return false;
    const ZRPoint<int32_t> location = task.GetLocation();
    if (HasEnemyReportedAt(*unit, location))
        return false;
    ScenMissionPlan* plan = nullptr;
    // Mission and temporary objective tasks know their plan. For the rest it is looked up in the
    // unit's operation plan, first as the boss task of a plan and then as a task within one.
    // Without a plan the attack is not judged complete.
    if (task.IsMissionTask() || task.IsTempObjectiveClass()) {
        plan = task.GetMissionPlan();
    } else if (ScenOpPlan* opPlan = unit->GetOpPlan()) {
        plan = opPlan->FindByBossTask(&task);
        if (!plan)
            plan = opPlan->FindPlanForTask(&task);
    }
    if (!plan)
        return false;
    const ForceGroupValues* values = task.GetForceGroupValues();
    const int32_t reach = GetReachDistance(values ? int32_t(values->personnel) : 0);
    // Where the plan has tasks, or this is a lower task, the assault force has to be at the
    // objective. A mission task with an empty plan has no assault force to ask about, so one unit
    // of its own group close by is enough.
    if (!plan->GetPlanTasks().empty() || !task.IsMissionTask()) {
        if (!plan->IsAssaultForceAtObjective())
            return false;
    } else {
        const MapTerrainTable* table = scenario->GetTerrainTable();
        // Half the group's reach, but at least one diagonal terrain step: a reach of 600 and a
        // step of 140 give 300.
        const int32_t near = std::max(table ? table->GetDiagonalStepLength() : 0, reach / 2);
        const ScenForceGroup* group = task.GetForceGroup();
        const ScenSide* side = unit->GetSide();
        std::vector<ScenRealForce*> nearby;
        if (!group || !side || !side->CollectForcesNear(nearby, location, near))
            return false;
        // The search returns units of the whole side, so a neighbour's troops near the objective
        // must not count as this group's arrival.
        if (std::none_of(nearby.begin(), nearby.end(), [&](ScenRealForce* f) { return group->Contains(f); }))
            return false;
    }
    // Never under 500. An area radius of 600 with a reach of 1400 gives 700.
    const int32_t radius = std::max(task.GetAreaRadius(), std::max<int32_t>(500, reach / 2));
    const ScenSide* side = unit->GetSide();
    const ScenSide* enemySide = side ? side->GetOpposingSide() : nullptr;
    std::vector<ScenRealForce*> own;
    std::vector<ScenRealForce*> enemy;
    if (!side || !side->CollectForcesNear(own, location, radius))
        return false;
    // With no enemy gathered in the radius there is nothing to weigh, so the attack is complete
    // without a ratio.
    if (!enemySide || !enemySide->CollectForcesNear(enemy, location, radius))
        return true;
    return GetUnitSetForceRatio(ToPointers(own), ToPointers(enemy)) >= CPodFloat(kAttackAchievedRatio);
}

// A probe is judged by the attack's rules, through the doctrine registered for attacks; without
// one it is not complete.
bool TaskProbe::IsComplete(const ScenTask& task) const
{
    const TaskDoctrine* attack = GetForTaskType(kTaskAttack);
    return attack && attack->IsComplete(task);
}

bool TaskSecure::IsCompleteWithin(const ScenTask& task, CPodFloat margin) const
{
    const ScenRealForce* force = task.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (!side)
        return false;
    const ZRPoint<int32_t> location = task.GetLocation();
    // Units are gathered round the secondary point if one is set, while the close enemy check
    // below measures from the task's own location. The two points can differ.
    const ZRPoint<int32_t> centre = GetSecondaryPointOr(task, location);
    const int32_t radius = GetObjectiveRadius(task);
    const ScenSide* enemySide = side->GetOpposingSide();
    std::vector<ScenRealForce*> own;
    std::vector<ScenRealForce*> enemy;
    // The results of the searches are not needed, as an empty list tells the same. With no
    // opposing side the enemy list stays empty, and one own unit in the radius then completes the
    // task.
    side->CollectForcesNear(own, centre, radius);
    if (enemySide)
        enemySide->CollectForcesNear(enemy, centre, radius);
    // One gathered enemy within 300, that distance included, blocks completion however strong the
    // own side is. Those farther out are only weighed by the ratio.
    for (const ScenRealForce* e : enemy)
        if (!e->GetLocation().IsFartherThan(location, kSecureEnemyReach))
            return false;
    if (own.empty())
        return false;
    if (enemy.empty())
        return true;
    // A ratio equal to the margin is enough.
    return !(GetUnitSetForceRatio(ToPointers(own), ToPointers(enemy)) < margin);
}

bool TaskSecureCrossing::IsCompleteWithin(const ScenTask& task, CPodFloat margin) const
{
    if (const ScenCrossingPoint* crossing = task.GetCrossingPoint()) {
        const int rank = ScenCrossingPoint::GetKindRank(crossing->GetKind());
        const bool reduced = IsCrossingReduced(*crossing);
        // A side task told to rebuild its bridge is not done while only a ferry
        // or a ford is left, even where the map never had more.
        const bool rebuild = task.IsSideTask() && task.GetDataWindowFlag();
        // Holding the ground does not help while the crossing ranks below 2 and is either worse
        // than it was built or due to be rebuilt. A rank of 2 or more passes on to the ordinary
        // secure test, even if the crossing is reduced.
        if (rank < 2 && (reduced || rebuild))
            return false;
    }
    return TaskSecure::IsCompleteWithin(task, margin);
}

// Both the completion and the occupation points must be earned in full. The margin plays no part,
// and a task without a victory condition is not complete.
bool TaskExit::IsCompleteWithin(const ScenTask& task, CPodFloat) const
{
    const ScenRealForce* force = task.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    const ScenVictoryCondition* condition = side ? side->FindVictoryConditionForTask(&task) : nullptr;
    return condition && condition->GetCompletionEarned() >= CPodFloat(condition->GetCompletionPoints()) &&
           condition->GetOccupationEarned() >= CPodFloat(condition->GetOccupationPoints());
}

int TaskDoctrine::GetMapKindOfCrossing(const ScenCrossingPoint& crossing)
{
    // The map layer a crossing line lies in gives the kind it was built as.
    static constexpr int kLayers[][2] = {{46, 4}, {47, 3}, {48, 2}, {49, 1}, {53, 5}};
    const MapLine* line = crossing.GetMapLine();
    const MapObj* layer = line ? line->GetParent() : nullptr;
    if (layer)
        for (const auto& [code, kind] : kLayers)
            if (layer->GetCode() == code)
                return kind;
    // Reached when the crossing has no map line, the line has no parent layer, or the layer is not
    // in the table.
    return crossing.GetPreviousKind();
}

bool TaskDoctrine::IsCrossingReduced(const ScenCrossingPoint& crossing)
{
    // Compares ranks, not kinds, so a crossing replaced by another kind of equal rank is not
    // reduced.
    return ScenCrossingPoint::GetKindRank(crossing.GetKind()) <
           ScenCrossingPoint::GetKindRank(GetMapKindOfCrossing(crossing));
}

bool TaskDefend::IsComplete(const ScenTask& task) const
{
    const ScenRealForce* unit = task.GetForce();
    if (!unit)
        return false;
    if (IsForceAtLocation(task))
        return true;
    const int32_t radius = GetObjectiveRadius(task);
    const ZRPoint<int32_t> location = task.GetLocation();
    // For a position to be retaken, being near is not enough: only the exact location counts, both
    // here and for the main defender at the end.
    const bool retake = task.GetRetakePosition();
    if (!retake && !unit->GetLocation().IsFartherThan(location, radius))
        return true;
    // Only mission and temporary objective tasks may count as reached through another unit, the
    // one on the plan's main defence task.
    if (!task.IsMissionTask() && !task.IsTempObjectiveClass())
        return false;
    const ScenMissionPlan* plan = task.GetMissionPlan();
    if (!plan)
        return false;
    const ScenTask* own = plan->FindFirstTaskOfForce(unit);
    const ScenTask* main = plan->FindPlanTask(kPlanTaskMainDefend, false);
    // If this unit's own first task is the main defence, its position has already been judged
    // above, and asking again would add nothing.
    if (!own || !main || own == main)
        return false;
    const ScenRealForce* mainForce = main->GetForce();
    if (!mainForce)
        return false;
    if (mainForce->GetLocation() == main->GetLocation())
        return true;
    // The radius is measured from this task's location, while the exact match above uses the main
    // defence task's own.
    return !retake && !mainForce->GetLocation().IsFartherThan(location, radius);
}

bool TaskDefend::IsCompleteWithin(const ScenTask& task, CPodFloat) const
{
    // Unlike IsComplete, this accepts a unit of the side near the point, not just the task's own,
    // and ignores the margin.
    const ScenRealForce* force = task.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    // The side's look-up already leaves out routing units and those recovering from a rout.
    return side && side->HasUnitNear(GetSecondaryPointOr(task, task.GetLocation()), GetObjectiveRadius(task));
}

// Needs the exact spot, not a radius, and no enemy reported there.
bool TaskAssault::IsComplete(const ScenTask& task) const
{
    const ScenRealForce* unit = task.GetForce();
    return unit && IsForceAtLocation(task) && !HasEnemyReportedAt(*unit, task.GetLocation());
}

bool TaskReorg::IsComplete(const ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario || !IsForceAtLocation(task))
        return false;
    const int planType = task.GetPlanTaskType();
    // This comes before the end time check, so a forming-up halt with an attack hour still pending
    // is not complete even once its time has run out. The objective found is not used.
    if (planType == kPlanTaskFUPReorg) {
        ZRPoint<int32_t> objective;
        bool hHourPending = false;
        if (unit->FindAttackObjective(objective, hHourPending, nullptr, nullptr, false, false) && hHourPending)
            return false;
    }
    CPodFloat threshold(0.9);
    // The formation is built before its type is read below, so asking whether the task is complete
    // can change the task.
    if (planType == kPlanTaskFUPReorg || planType == kPlanTaskFinalReorg) {
        // Reorganising at a forming-up point or after the assault means standing
        // in the formation of what comes next, at that formation's own cohesion.
        if (task.GetFormation())
            task.GetFormation()->Build(const_cast<ScenTask&>(task));
        // Without effects for the formation type the threshold stays at 0.9.
        if (const EstabFormationEffects* effects = scenario->GetFormationEffects(task.GetFormationType()))
            threshold = effects->GetMovingCohesionLevel();
    }
    // Once the end time is reached the halt is over, whatever the cohesion. Before that, cohesion
    // equal to the threshold is enough, and a group without values has to wait.
    if (scenario->GetCurrentTime() >= task.GetEndTime())
        return true;
    const ForceGroupValues* values = task.GetForceGroupValues();
    return values && !(values->cohesion < threshold);
}

bool TaskConstructBridge::IsComplete(const ScenTask& task) const
{
    // A task that names no crossing falls back on its plan's. Completion then needs a crossing
    // ranked at least as high as the mode asked for, so a better kind also counts.
    const ScenCrossingPoint* crossing = task.GetCrossingPoint();
    if (!crossing)
        if (const ScenMissionPlan* plan = task.GetMissionPlan())
            crossing = plan->GetCrossingPoint();
    return crossing &&
           ScenCrossingPoint::GetKindRank(crossing->GetKind()) >= ScenCrossingPoint::GetKindRank(task.GetCrossingMode());
}

int32_t TaskConstructBridge::GetObjectiveRadius(const ScenTask& task) const
{
    // A quarter of the sum is half the average of frontage and depth: 600 and 400 give 250. A sum
    // below 4 divides down to 0 and takes the default of 500.
    const int32_t radius = (task.GetFrontage() + task.GetDepth()) / 4;
    return radius != 0 ? radius : 500;
}

bool TaskDenyCrossing::IsCompleteWithin(const ScenTask& task, CPodFloat) const
{
    // A crossing already worse than it was built is denied, whoever holds the ground. Otherwise
    // the site must be secured at a fixed ratio of 2, and the caller's margin is ignored.
    if (const ScenCrossingPoint* crossing = task.GetCrossingPoint())
        if (IsCrossingReduced(*crossing))
            return true;
    return TaskSecure::IsCompleteWithin(task, CPodFloat(2));
}
