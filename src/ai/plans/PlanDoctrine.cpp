/*
 * Finds the doctrine that plans a task, gives the base doctrine's plain answers for weights,
 * extent and times, and splits groups off a plan into Defend tasks of their own. A lookup by task
 * narrows step by step: the unit type may translate the task type, Destroy is then redirected, and
 * the switch picks the singleton. The doctrines installed by tests are the one piece of shared
 * mutable state, and they are asked before the switch. The comparators at the end order cells and
 * support candidates for sorting.
 */
#include "ai/plans/PlanDoctrine.h"

#include <algorithm>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {


// The doctrines that tests install in place of the table's, by task type.
PlanDoctrine* g_installed[kTaskTypeCount] = {};

// A code outside the table answers null instead of reading past the array, so the lookup falls
// through to its switch and the default there.
PlanDoctrine* Installed(int taskType)
{
    return taskType >= 0 && taskType < kTaskTypeCount ? g_installed[taskType] : nullptr;
}

} // namespace

// ---------------------------------------------------------------- lookups

PlanDoctrine* PlanDoctrine::GetForTaskType(int taskType)
{
    if (PlanDoctrine* installed = Installed(taskType))
        return installed;
    switch (taskType) {
    case kTaskMove: return PlanMove::GetInstance();
    case kTaskProbe:
    case kTaskAttack: return PlanAttack::GetInstance();
    case kTaskSecure: return PlanSecure::GetInstance();
    case kTaskSecureCrossing: return PlanSecureCrossing::GetInstance();
    case kTaskDestroy: return PlanDestroy::GetInstance();
    case kTaskAssault: return PlanAssault::GetInstance();
    case kTaskCrossRiverAssault: return PlanCrossRiverAssault::GetInstance();
    case kTaskBombard: return PlanBombard::GetInstance();
    case kTaskOnCallSupport: return PlanOnCallSupport::GetInstance();
    case kTaskFire: return PlanFire::GetInstance();
    case kTaskHold: return PlanHold::GetInstance();
    case kTaskDefend: return PlanDefend::GetInstance();
    case kTaskDelay: return PlanDelay::GetInstance();
    case kTaskWithdraw: return PlanWithdraw::GetInstance();
    case kTaskExit: return PlanExit::GetInstance();
    case kTaskRest: return PlanRest::GetInstance();
    case kTaskReorg: return PlanReorg::GetInstance();
    case kTaskConstructBridge: return PlanConstructBridge::GetInstance();
    case kTaskDenyCrossing: return PlanDenyCrossing::GetInstance();
    default: return nullptr;
    }
}

PlanDoctrine* PlanDoctrine::GetForMappedTaskType(int taskType)
{
    // An installed Destroy doctrine has to win over the redirection, or a test could not reach it
    // through a unit. The redirection names PlanDelay directly, so a doctrine installed for Delay
    // does not take over Destroy.
    if (taskType == kTaskDestroy && !Installed(taskType))
        return PlanDelay::GetInstance();
    return GetForTaskType(taskType);
}

// Translation comes before the Destroy redirection, so a task type that the unit type turns into
// Destroy also ends at PlanDelay.
PlanDoctrine* PlanDoctrine::GetForUnitTaskType(int taskType, const EstabForce* unitType)
{
    // A unit without a type plans the task type as itself.
    return GetForMappedTaskType(unitType ? unitType->GetPlanTaskType(taskType) : taskType);
}

PlanDoctrine* PlanDoctrine::GetForTask(const ScenTask& task)
{
    // Having a unit changes the answer: with nothing installed, Destroy without a unit gives
    // PlanDestroy, while a unit whose type leaves Destroy as it is gives PlanDelay.
    if (const ScenRealForce* unit = task.GetForce())
        return GetForUnitTaskType(task.GetType(), unit->GetEstabForce());
    return GetForTaskType(task.GetType());
}

// Only the pointer is kept, so the doctrine must outlive its installation. A code outside the
// table is ignored.
void PlanDoctrine::InstallForTaskType(int taskType, PlanDoctrine* doctrine)
{
    if (taskType >= 0 && taskType < kTaskTypeCount)
        g_installed[taskType] = doctrine;
}

// ---------------------------------------------------------- base operations

void PlanDoctrine::GetFormationWeights(ScenTask*, CPodFloat (&weights)[5])
{
    for (CPodFloat& weight : weights)
        weight = CPodFloat(0.67);
}

void PlanDoctrine::SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t)
{
    weights.flag = 0;
    // The base value is read here and not set, so the caller fills it in first. With a base value
    // of 3 and a scale of 4, each pair weighs 0.75.
    const CPodFloat r = weights.baseValue / scale;
    for (int i = 0; i < PlanValueWeights::kPairCount; ++i) {
        weights.pairs[i].index = i;
        weights.pairs[i].weight = r * CPodFloat(1);
    }
}

int32_t PlanDoctrine::GetFormationExtent(ScenMissionPlan* plan, int formationType)
{
    // In-Situ to None, and the codes between them, are measured as a Vee; other types are measured
    // as themselves.
    const int formation = formationType >= kFormationInSitu && formationType <= kFormationNone
                              ? kFormationVee
                              : formationType;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    const int32_t men = core && core->HasRootForce() ? core->GetValues()->personnel : 0;
    // The 300 is both the floor and the answer when there is no scenario or no effects entry. A
    // missing core group or root force only makes the headcount 0, and the effects are still
    // asked.
    int32_t extent = 300;
    ScenScenario* scenario = ScenScenario::Get();
    if (const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr)
        extent = std::max({extent, effects->GetFrontage(men, true), effects->GetDepth(men, true)});
    // Integer halving drops the remainder: 300 gives 450 and 301 gives 451.
    return extent + extent / 2;
}

ZRDuration PlanDoctrine::GetTaskDuration(bool&, ScenTask*, int, int, int, const ForceGroupValues*, ScenTask*)
{
    return ZRDuration(1);
}

ZRDuration PlanDoctrine::SetTaskTimes(bool&, ScenTask*, int, bool, int, const ZRDateTime&, int, int, int,
                                      const ForceGroupValues*, ScenTask*)
{
    return ZRDuration(0);
}

void PlanDoctrine::SetAllocationCriteria(ScenFTTAllocationRequirement&) {}

namespace {

// A Defend task of the plan task type at the point for a group split off the
// plan's main group, from the next minute to the mission's end; a formation
// type of -1 leaves the task's own.
ScenTask* CreateIndependentTask(ScenMissionPlan* plan, ScenForceGroup* group, int32_t planTaskType,
                                const ZRPoint<int32_t>& point, int32_t formationType)
{
    // The mission task and the group's root unit are used unchecked below, so callers must have
    // established both.
    ScenTask* mission = plan->GetMissionTask();
    ScenRealForce* unit = group->GetRootForce();
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    // The plan subject's scheduling is preferred, and the detached unit's own is the fallback. If
    // neither yields a task, the function returns before the plan or its main group has been
    // changed.
    if (!scheduling)
        scheduling = unit->GetPlanScheduling();
    ScenTask* task = scheduling ? scheduling->CreateTask(unit, kTaskDefend, plan, kTaskClassPlan) : nullptr;
    if (!task)
        return nullptr;
    task->SetPlanTaskType(planTaskType);
    task->SetLocation(point);
    // The forces go into the task's own group, and the group passed in is still needed below to
    // take them out of the main group.
    if (ScenForceGroup* own = task->GetForceGroup())
        group->CopyTo(*own);
    task->CopySettingsFrom(*mission);
    // Set after the settings are copied from the mission, so that the copy cannot override the
    // automatic extent or the requested formation.
    task->SetAutoExtent(true);
    if (formationType >= 0)
        task->SetFormationType(formationType);

    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    // With the clock at 10:00 and a mission ending at 10:30 the task starts at 10:01. If the
    // mission ends at 10:00 or earlier, the start is that end, so it never falls after it.
    const ZRDateTime start = std::min(now + ZRDuration(1), mission->GetEndTime());
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(mission->GetEndTime());
    task->SetHHourTimeClamped(start);
    task->SetStartAtTimeClamped(mission->GetStartAtTime());

    plan->AddLinkedTask(task);
    // Without this removal the same forces would stand in both the new task and the main group.
    if (ScenForceGroup* main = plan->GetMainForceGroup())
        main->RemoveGroup(*group);
    return task;
}

} // namespace

ScenTask* PlanDoctrine::CreateIndependentDefendTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                    int32_t formationType)
{
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // Every test comes before any change, so a null answer leaves the plan and the group as they
    // were.
    if (!unit || !mission || !plan->GetDatabase())
        return nullptr;
    const ZRPoint<int32_t> point = formationType == kFormationInSitu ? unit->GetLocation() : mission->GetLocation();
    return CreateIndependentTask(plan, group, kPlanTaskIndependentDefend, point, formationType);
}

ScenTask* PlanDoctrine::CreateIndependentMoveTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                  const ZRPoint<int32_t>& target)
{
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!unit || !mission || !plan->GetDatabase())
        return nullptr;
    // The -1 means no formation is forced on the task, unlike the Defend variant, which passes its
    // caller's choice.
    return CreateIndependentTask(plan, group, kPlanTaskIndependentMove, target, -1);
}

// ---------------------------------------------------------------- orderings

namespace {

// The arithmetic is in 64 bits because a difference of 100000 squares to 10000000000, which
// overflows 32 bits.
int64_t Squared(int64_t a, int64_t b) { return (a - b) * (a - b); }

} // namespace

bool CompareCellsByDistance::operator()(const GridLoc& a, const GridLoc& b) const
{
    const auto distance = [this](const GridLoc& cell) {
        return Squared(cell.GetColumn(), reference.GetColumn()) + Squared(cell.GetRow(), reference.GetRow());
    };
    return distance(a) < distance(b);
}

bool CompareCellsByEnemyStrength::operator()(const GridLoc& a, const GridLoc& b) const
{
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    // Without a side or its intel every pair compares as equal, which is still a valid ordering
    // for a sort.
    return intel && intel->GetEnemyStrengthAt(a) > intel->GetEnemyStrengthAt(b);
}

bool CompareForcesByDistance::operator()(const OnCallSupportCandidate& a, const OnCallSupportCandidate& b) const
{
    if (!reference)
        return false;
    const ZRPoint<int32_t> from = reference->GetLocation();
    const auto distance = [&from](const OnCallSupportCandidate& candidate) {
        const ScenRealForce* unit = candidate.unit.Get();
        // A candidate whose unit is gone counts as infinitely far and sorts last. Two of them tie,
        // which keeps the ordering consistent.
        if (!unit)
            return INT64_MAX;
        const ZRPoint<int32_t> at = unit->GetLocation();
        return Squared(at.GetX(), from.GetX()) + Squared(at.GetY(), from.GetY());
    };
    return distance(a) < distance(b);
}
