// The Secure doctrine and its two crossing variants: take and hold an
// objective area, attacking enemy inside it when strong enough, otherwise
// screening the enemy's approaches and defending the objective.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanSecureScreens.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr int32_t kDefaultObjectiveRadius = 500;
constexpr int kMaxSpan = 8;

CPodFloat SecureClamped(CPodFloat low, CPodFloat value, CPodFloat high)
{
    // Clamp works in place on the by-value parameter, which lets callers use the result inside an
    // expression.
    Clamp(low, value, high);
    return value;
}

// An entry of the code gets the flag; a missing one is appended with it.
AllocationCriterion& EnsureCriterion(ScenFTTAllocationRequirement& requirement, int code, int flag)
{
    if (AllocationCriterion* found = requirement.FindCriterion(code)) {
        found->flag = flag;
        return *found;
    }
    AllocationCriterion added;
    added.type = code;
    added.flag = flag;
    requirement.AddCriterion(added);
    // Looked up again so that the caller gets the entry held by the requirement and not the local
    // one, which dies here.
    return *requirement.FindCriterion(code);
}

// Criterion 19 asks for engineers without testing a new entry for them.
void EnsureCrossingCriterion(ScenFTTAllocationRequirement& requirement)
{
    if (AllocationCriterion* found = requirement.FindCriterion(19)) {
        found->flag = 1;
        return;
    }
    AllocationCriterion added;
    added.type = 19;
    added.flag = 1;
    // Set on a new entry only; an entry found above keeps whatever selective value it had.
    added.selective = 0;
    requirement.AddCriterion(added);
}

std::vector<Point> WaypointsOf(const ScenTask& task)
{
    std::vector<Point> points;
    task.CopyWaypointsTo(points);
    return points;
}

} // namespace

// The first three weights are fixed, while the last two come from the all-round defence formation
// for the number of men in the task's group. No task or values counts as zero men, and without
// formation effects both weights are zero.
void PlanSecure::GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5])
{
    weights[0] = CPodFloat(0.75);
    weights[1] = CPodFloat();
    weights[2] = CPodFloat(0.75);
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(kFormationAllRoundDefense) : nullptr;
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    const int men = values ? values->personnel : 0;
    const bool open = task ? task->IsAutoExtent() : true;
    weights[3] = effects ? effects->ComputeFrontagePerMan(men, open) : CPodFloat();
    weights[4] = effects ? effects->ComputeDepthPerMan(men, open) : CPodFloat();
}

void PlanSecure::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t)
{
    weights.flag = 1;
    // The scale must not be zero. With a ratio of 0.9 the first six weights are 0.9 and the last
    // is capped to 1, since 1.15 times 0.9 is 1.035. With 1.4 the first three and the sixth stay
    // 1.4 while the others stop at 1.
    const CPodFloat r = weights.baseValue / scale;
    const CPodFloat one(1);
    const CPodFloat values[PlanValueWeights::kPairCount] = {r, r, r, Min(one, r), Min(one, r), r,
                                                           Min(one, CPodFloat(1.15) * r)};
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        weights.pairs[i].index = i;
        weights.pairs[i].weight = values[i];
    }
}

void PlanSecure::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    for (int code : {1, 25, 24})
        EnsureCriterion(requirement, code, 1);
}

void PlanSecureCrossing::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    EnsureCriterion(requirement, 1, 1);
    EnsureCrossingCriterion(requirement);
    EnsureCriterion(requirement, 25, 1);
    EnsureCriterion(requirement, 24, 1);
}

// Unlike PlanSecureCrossing, this variant leaves criteria 25 and 24 untouched.
void PlanDenyCrossing::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    EnsureCriterion(requirement, 1, 1);
    EnsureCrossingCriterion(requirement);
}

// The steps run in order and the first that fits returns: hold for a player's unit, approach,
// hold, attack, and finally screens with a defence. PlanScreens, AllocateScreens and
// PositionScreens build the screens, then PlanHoldTask plans the objective itself. A missing
// subject, mission, core group or root force gives 17 before anything is changed.
int PlanSecure::MakePlan(ScenMissionPlan* plan, int mode, int flag, int value)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    if (!unit || !mission || !core || !core->HasRootForce())
        return 17;

    // 1. A player's unit defends where it is told.
    if (unit->IsInPlayerPlan())
        return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, WaypointsOf(*mission),
                            ZRDuration(0));

    // 2. The situation.
    const ForceGroupValues* coreValues = core->GetValues();
    if (!coreValues)
        return 17;
    // A copy, so the later steps keep working from the figures assessed here even if the core
    // group changes.
    const ForceGroupValues values = *coreValues;
    const ScenSide* side = unit->GetSide();
    const ScenSideIntel* intel = unit->GetSideIntel();
    const ScenCommander* commander = unit->GetCommander();
    const Point here = unit->GetLocation();
    const Point objective = mission->GetLocation();
    const GridLoc objectiveCell(objective);
    const Point alternate = mission->GetPlanningPointOne();
    const int32_t radius = mission->GetAreaRadius() != 0 ? mission->GetAreaRadius() : kDefaultObjectiveRadius;

    const bool workTask = plan->GetWorkTask() == mission;
    const bool outstanding = plan->HasLeftoverWork();
    const bool inside = !here.IsFartherThan(objective, radius);
    // A unit already dug in on the objective skips the approach even if the cell is not held,
    // unless a bridge has to be rebuilt.
    const bool dugIn = inside && unit->GetDeployment() >= kDeployDugIn;
    const EstabForce* type = unit->GetEstabForce();
    const bool artillery = type && type->IsCapable(kTaskBombard);
    const int32_t enemyAtObjective = intel ? intel->SumEnemyStrengthNear(objectiveCell) : 0;
    // Any place other than the unit's own counts as reachable only if the mission has exactly one
    // waypoint. Then a cell radius is close enough; farther places need a force that is not
    // artillery, no enemy strength near the objective and IsWithinReach to agree.
    const auto isReachable = [&](const Point& location) {
        if (here == location)
            return true;
        if (mission->GetWaypointCount() != 1)
            return false;
        return !here.IsFartherThan(location, GridLoc::GetCellRadius()) ||
               (!artillery && enemyAtObjective == 0 && IsWithinReach(here, location, values.personnel, false));
    };
    bool reachable = isReachable(objective);
    if (!reachable && !alternate.IsNull())
        reachable = isReachable(alternate);
    // Without a side the control is 1, which counts as held. Code 4 counts as held only when intel
    // shows friendly strength in the cell.
    const int control = side ? side->GetCellControl(objective) : 1;
    const bool held = control == 0 || control == 1 ||
                      (control == 4 && intel && intel->GetFriendlyStrengthAt(objectiveCell) > 0);
    const bool bridge = MustRebuildBridge(*core, objective);

    // 3. Approach.
    if (bridge || (!dugIn && (!held || !reachable))) {
        const int result = PlanApproachMove(plan, mode, flag, value, true);
        // The work task is cleared whether or not the approach could be planned.
        if (workTask)
            plan->SetWorkTask(nullptr);
        return result;
    }

    // 4. Assessment.
    const int32_t lineUnits = std::min(values.lineFuelledCount, values.lineNotRoutingCount);
    // One unit is set aside and the rest count in pairs: 7 line units give 3, 20 give 9 and are
    // cut to 8. Two or fewer give 0, which leads to a hold.
    int span = (lineUnits - 1) / 2;
    Clamp(0, span, kMaxSpan);
    CPodFloat forceRatio(1);
    IntelStrengthProfile objectiveEnemy;
    std::vector<GridLoc> insideCells;
    std::vector<GridLoc> searchCells;
    // When this is skipped the ratio stays 1 and the cell lists stay empty, so step 5 ends in a
    // hold.
    if (!(outstanding && span > 0) && intel) {
        intel->CollectEnemyCellsNear(objectiveCell, 0, radius, insideCells, false);
        intel->AddEnemyProfileForCells(insideCells, objectiveEnemy);
        const CPodFloat t1 = SecureClamped(CPodFloat(), GetTaskGroupPerformanceRating(*mission), CPodFloat(1));
        const CPodFloat t2 = SecureClamped(CPodFloat(), ZRRandom::Draw(), CPodFloat(1));
        // The group's performance scales the ratio from 0.7 to 1.3 and chance from 0.9 to 1.1, so
        // together they move it between 0.63 and 1.43 times its computed value.
        forceRatio = GetForceRatio(values, objectiveEnemy, CPodFloat(1), CPodFloat(1)) *
                     (CPodFloat(0.7) + CPodFloat(0.6) * t1) * (CPodFloat(0.9) + CPodFloat(0.2) * t2);
        const CPodFloat a = SecureClamped(CPodFloat(), commander ? commander->GetAggression() : CPodFloat(0.5), CPodFloat(1));
        const CPodFloat p = SecureClamped(CPodFloat(), Min(mission->GetPriority(), CPodFloat(5)) / CPodFloat(5), CPodFloat(1));
        // Four times the enemy search radius, scaled by aggression and priority. Aggression 0.5
        // with priority 5 leaves the four; aggression 0 with priority 0 leaves 1.5 times the
        // radius. Priorities above 5 add nothing.
        const int32_t searchRadius =
            CPodFloatToInt(CPodFloat(4 * GetEnemySearchRadius(*unit, &values)) * (CPodFloat(0.75) + CPodFloat(0.5) * a) *
                           (CPodFloat(0.5) + CPodFloat(0.5) * p));
        intel->CollectEnemyBlocksNear(objectiveCell, searchRadius, searchCells, false, false);
        intel->MergeNearbyCells(searchCells);
    }

    // 5. Hold.
    const auto hold = [&] {
        return PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, nullptr, WaypointsOf(*mission),
                            ZRDuration(0));
    };
    // Past this line the ratio is at least 1, the span is at least 1 and there are cells to
    // screen.
    if (outstanding || span == 0 || forceRatio < CPodFloat(1) || searchCells.empty())
        return hold();

    // 6. Attack the enemy inside the objective area.
    if (objectiveEnemy != IntelStrengthProfile() && forceRatio >= CPodFloat(1) && values.lineFuelledCount > 1 &&
        values.lineNotRoutingCount > 1) {
        // A tenth of the ratio, kept between 0.3 and 0.7: a ratio of 5 gives 0.5, one of 2 gives
        // 0.3.
        const CPodFloat share = SecureClamped(CPodFloat(0.3), forceRatio / CPodFloat(10), CPodFloat(0.7));
        ScenTaskTargetAnalysis cache(mission);
        cache.SetRadius(radius);
        cache.SetCells(insideCells);
        FPRouteOutput route;
        // A result other than 0 is not returned; control goes on to the screens.
        if (PlanAttackOnTargetedEnemy(plan, mode, flag, value, *mission, route, false, false, &cache, share) == 0)
            return 0;
    }

    // 7. Screens out along the enemy's approaches, the rest on the objective.
    // What a failed scheduling of the plan must find as it was.
    std::vector<ScenTask*> earlier;
    // Noted before any screen exists, so that the undo at the end can tell the new tasks from
    // those already on the list.
    for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
        earlier.push_back(entry.Get());
    const int missionType = mission->GetType();
    const CPodFloat missionPriority = mission->GetPriority();
    ScenForceGroup coreBefore;
    core->CopyTo(coreBefore);
    ScenForceGroup missionBefore;
    if (ScenForceGroup* own = mission->GetForceGroup())
        own->CopyTo(missionBefore);

    // Both lists hold raw pointers created during PlanScreens. Each way out from here on has to go
    // through FreeScreenTargets.
    SecureTargetList targets;
    SecureGroupList groups;
    CPodFloat kept(1);
    PlanScreens(plan, values, objectiveEnemy, searchCells, forceRatio, kept, groups, targets);
    if (plan->CountDiscardedNonDepotTasks() == 0) {
        FreeScreenTargets(targets, groups);
        return hold();
    }
    // Changed only once there are tasks to work with, so the hold above still sees the mission's
    // own type.
    mission->SetType(kTaskDefend);
    SetScreenPriorities(plan, kept);
    AllocateScreens(plan, groups, objectiveEnemy);
    // A screen that received no force leaves no trace.
    for (bool again = true; again;) {
        // Removing a task changes the list being walked, so the walk breaks off and starts again
        // until a full pass finds no task without a force.
        again = false;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks()) {
            ScenTask* task = entry.Get();
            if (task && !task->GetForce()) {
                plan->RemoveObsoleteTask(task);
                plan->RemovePlanTask(task);
                task->Delete();
                again = true;
                break;
            }
        }
    }
    if (plan->CountDiscardedNonDepotTasks() > 0)
        PositionScreens(plan);
    // The records are no longer needed after positioning; the screen tasks themselves stay with
    // the plan.
    FreeScreenTargets(targets, groups);
    const int result = PlanHoldTask(plan, mode, flag, value, kFormationUnspecified, mission, {}, ZRDuration(0));
    if (result != 0) {
        // The scheduler puts the plan's lists back as they were, which would
        // keep the screens as tasks to discard: they and the changes to the
        // mission go too.
        std::vector<ScenTask*> screens;
        // Gathered first and deleted in a second loop, because RemoveObsoleteTask changes the list
        // read here.
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
            if (ScenTask* task = entry.Get(); task && std::find(earlier.begin(), earlier.end(), task) == earlier.end())
                screens.push_back(task);
        for (ScenTask* task : screens) {
            plan->RemoveObsoleteTask(task);
            plan->RemovePlanTask(task);
            task->Delete();
        }
        // The mission is restored only if the plan still holds that same task; the comparison does
        // not touch the task itself.
        if (plan->GetMissionTask() == mission) {
            mission->SetType(missionType);
            mission->SetPriority(missionPriority);
            if (ScenForceGroup* own = mission->GetForceGroup())
                missionBefore.CopyTo(*own);
        }
        // The core group is asked for again instead of using the earlier pointer, as scheduling
        // has run in between.
        if (ScenForceGroup* group = plan->GetCoreForceGroup())
            coreBefore.CopyTo(*group);
    }
    return result;
}

