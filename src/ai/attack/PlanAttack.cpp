/*
 * Answers questions about an attack plan (timings, follow-up, the boss's mission) and edits its
 * tasks: links between phases, removal of tasks without a force, allocation criteria. Tasks are
 * told apart by their plan task type or task type, so their order in the plan carries no phase
 * meaning. The queries that take a plan accept null and then give a neutral answer: false, an
 * unset time or 15 minutes. The comparators at the end rank attack options and map cells for
 * sorting.
 */
#include "ai/attack/PlanAttack.h"

#include <memory>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

// Built on the first call and owned by the static pointer, so callers must not delete what they
// receive.
PlanAttack* PlanAttack::GetInstance()
{
    static std::unique_ptr<PlanAttack> instance;
    if (!instance)
        instance.reset(new PlanAttack());
    return instance.get();
}

PlanAttack::~PlanAttack() = default;

void PlanAttack::SetAllocationCriteria(ScenFTTAllocationRequirement& requirement)
{
    // The criterion's value is its preference; its flag (whether only units
    // with the property match) is the requirement's own once it is there.
    static const struct {
        int32_t code;
        bool selective;
    } kCriteria[] = {{13, true}, {1, true}, {25, true}, {24, true}, {14, false}, {21, false}};
    // A code already present is changed in place, so it is not entered twice and keeps its other
    // members; a missing one is added whole. AllocatePhaseForces calls this first and then
    // overrides single codes by task type.
    for (const auto& c : kCriteria) {
        if (AllocationCriterion* found = requirement.FindCriterion(c.code))
            found->flag = 1;
        else
            requirement.AddCriterion(AllocationCriterion{c.code, 1, 0, 0, c.selective ? 1 : 0});
    }
}

namespace {

using TaskSet = ScenTask::TaskSet;

// Records the link on both tasks, so it can be followed from either end. Null and identical
// arguments are dropped, which lets callers pass phases the plan doesn't have.
void Precedes(ScenTask* a, ScenTask* b)
{
    if (!a || !b || a == b)
        return;
    b->AddPrecedingTasks(TaskSet{CPodPtr<ScenTask>(a)});
    a->AddFollowingTasks(TaskSet{CPodPtr<ScenTask>(b)});
}

void Concurrent(ScenTask* a, ScenTask* b)
{
    if (!a || !b || a == b)
        return;
    a->AddAssociatedTasks(TaskSet{CPodPtr<ScenTask>(b)});
    b->AddAssociatedTasks(TaskSet{CPodPtr<ScenTask>(a)});
}

} // namespace

// Sorts the plan's tasks by plan task type in one pass, then links them, so the order in which
// they were created doesn't matter. With every phase present the chain runs advance, forming-up
// reorganisation, assaults, final reorganisation, while the reserve runs beside the assaults and
// also precedes the final reorganisation.
void PlanAttack::LinkPhaseTasks(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    ScenTask* advance = nullptr;
    ScenTask* fupReorg = nullptr;
    ScenTask* reserve = nullptr;
    ScenTask* advanceToReserve = nullptr;
    ScenTask* finalReorg = plan->FindPlanTask(kPlanTaskFinalReorg, false);
    std::vector<ScenTask*> assaults, independentAdvances, independents;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (!task)
            continue;
        switch (task->GetPlanTaskType()) {
        // The single pointers keep the last task of their type; only the types collected in
        // vectors can take part in links more than once.
        case kPlanTaskAdvanceToFUP: advance = task; break;
        case kPlanTaskFUPReorg: fupReorg = task; break;
        case kPlanTaskReserve: reserve = task; break;
        case kPlanTaskAdvanceToReserve: advanceToReserve = task; break;
        case kPlanTaskFinalReorg: finalReorg = task; break;
        case kPlanTaskAssault:
        case kPlanTaskAttack:
        case kPlanTaskSoakOff:
        case kPlanTaskSupport: assaults.push_back(task); break;
        case kPlanTaskIndependentAdvanceToFUP: independentAdvances.push_back(task); break;
        case kPlanTaskIndependentAttack: independents.push_back(task); break;
        default: break;
        }
    }
    if (finalReorg) {
        for (ScenTask* a : assaults)
            Precedes(a, finalReorg);
        Precedes(reserve, finalReorg);
    }
    if (reserve) {
        Precedes(advanceToReserve, reserve);
        for (ScenTask* a : assaults)
            Concurrent(reserve, a);
        for (ScenTask* i : independents)
            Concurrent(reserve, i);
    }
    // The advances are tied to the assaults only through this reorganisation; without one they get
    // no link here.
    if (fupReorg) {
        for (ScenTask* a : assaults)
            Precedes(fupReorg, a);
        Precedes(advance, fupReorg);
        for (ScenTask* i : independentAdvances)
            Precedes(i, fupReorg);
    }
    // The inner loop also meets the task itself, which Concurrent drops.
    for (ScenTask* a : assaults) {
        if (assaults.size() > 1)
            for (ScenTask* other : assaults)
                Concurrent(a, other);
        for (ScenTask* i : independents)
            Concurrent(a, i);
    }
    if (independents.size() > 1)
        for (ScenTask* i : independents)
            for (ScenTask* other : independents)
                Concurrent(i, other);
}

ZRDateTime PlanAttack::GetLatestPhaseEnd(const ScenMissionPlan* plan)
{
    ZRDateTime latest(ZRDateTime::kUnset);
    if (!plan)
        return latest;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetPlanTaskType() == kPlanTaskFirebase ||
            task->GetPlanTaskType() == kPlanTaskIndependentDefend)
            continue;
        // The first task that counts replaces the unset value, later ones only if they end later:
        // ends of 10:00 and 12:30 with a firebase until 14:00 give 12:30.
        if (latest == ZRDateTime(ZRDateTime::kUnset) || task->GetEndTime() > latest)
            latest = task->GetEndTime();
    }
    return latest;
}

// Without a mission only the fixed 15 minutes remain. Otherwise a reorganisation of 30 and a lead
// time of 20 give 65; a missing reorganisation doctrine contributes 0.
ZRDuration PlanAttack::GetMinimumAttackDuration(const ScenMissionPlan* plan)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return ZRDuration(15);
    const bool max = mission->GetMoveRate() == 0;
    ScenRealForce* subject = plan->GetPlanSubject();
    ZRDuration reorganisation(0);
    if (PlanDoctrine* reorg = GetForUnitTaskType(kTaskReorg, subject ? subject->GetEstabForce() : nullptr)) {
        bool flag = false;
        reorganisation = reorg->GetTaskDuration(flag, mission, 2, max ? 1 : 2, kPlanTaskUnspecified, nullptr,
                                                nullptr);
    }
    const ZRDuration delay =
        mission->EstimateLeadTime(mission->GetStartAtTime(), max ? 3 : 2, ZRDateTime(0), mission);
    return reorganisation + delay + ZRDuration(15);
}

bool PlanAttack::IsSecureFollowUp(const ScenMissionPlan* plan)
{
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    if (!boss || (boss->GetType() != kTaskAttack && boss->GetType() != kTaskProbe))
        return false;
    ScenMissionPlan* owner = boss->GetMissionPlan();
    ScenTask* objective = owner ? owner->GetObjectiveTask() : nullptr;
    return objective && objective->GetType() == kTaskSecure && owner->IsObsoleteTask(boss);
}

bool PlanAttack::HasAttackOrProbe(const TaskVector& tasks)
{
    for (const ScenTask* task : tasks)
        if (task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe))
            return true;
    return false;
}

// Works on the caller's list and reserve pointer directly. Null entries stay in the list, and a
// null plan only skips the removal from the plan; the task is still deleted.
void PlanAttack::RemoveUnmannedTasks(ScenMissionPlan* plan, TaskVector& tasks, ScenTask*& reserve,
                                     ScenForceGroup* fireSupport, ScenForceGroup* leftOut)
{
    const bool keepReserve = (fireSupport && fireSupport->HasRootForce()) || (leftOut && leftOut->HasRootForce());
    for (size_t i = 0; i < tasks.size();) {
        ScenTask* task = tasks[i];
        if (!task || task->GetForce() || (task == reserve && keepReserve)) {
            ++i;
            continue;
        }
        // Erasing moves the next task into slot i, so i advances only when an entry is kept. The
        // list entry and the reserve pointer go before the deletion, so neither is left referring
        // to a deleted task.
        tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
        if (task == reserve)
            reserve = nullptr;
        CPodPtr<ScenTask> hold(task);
        if (plan)
            plan->RemovePlanTask(task);
        task->Delete();
    }
}

int PlanAttack::CountViableOptions(const OptionVector& options)
{
    int count = 0;
    for (const AttackOption& option : options)
        if (!option.IsRejected())
            ++count;
    return count;
}

// Climbs from the objective's assigner through its current task to the plan that task belongs to,
// and asks that plan's mission. A gap anywhere on the way gives false.
bool PlanAttack::IsBossAttackWithoutAssault(const ScenMissionPlan* plan)
{
    if (!plan || plan->IsSelfAssigned())
        return false;
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* assigner = objective ? objective->GetAssigner() : nullptr;
    ScenTask* current = assigner ? assigner->GetCurrentTask() : nullptr;
    ScenMissionPlan* owner = current ? current->GetMissionPlan() : nullptr;
    ScenTask* mission = owner ? owner->GetMissionTask() : nullptr;
    return mission && mission->IsAttackWithoutAssault();
}

// A viable option scoring 10 sorts before a rejected one scoring 90. Equal scores compare false
// both ways, as a sort requires.
bool CompareAttackOptions::operator()(const AttackOption& a, const AttackOption& b) const
{
    if (a.IsRejected() != b.IsRejected())
        return !a.IsRejected();
    return a.GetScore() > b.GetScore();
}

bool CompareCellsByEnemyLayer::operator()(const GridLoc& a, const GridLoc& b) const
{
    // Without intel every pair compares false, so all cells count as equal and the ordering
    // remains valid.
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return false;
    if (mode == 1)
        return intel->GetEnemyAArmAt(a) > intel->GetEnemyAArmAt(b);
    return intel->GetEnemyAPerAt(a) > intel->GetEnemyAPerAt(b);
}
