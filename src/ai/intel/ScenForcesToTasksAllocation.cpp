/*
 * Scores how well each unit of a force group suits each task, so that the assignment steps can
 * share the units out. SeedRequirements turns the tasks into requirements with a share of the
 * total priority. ComputeSuitabilities then pairs the resources with those requirements, rules
 * pairings out with a reason code, and gives the rest a value. Requirements must therefore exist
 * before suitabilities are made. When an assignment changes, UpdateAfterChange rescores the
 * related units, building on the stored base value and adding what depends on who is assigned
 * where.
 */
#include "ai/intel/ScenForcesToTasksAllocation.h"

#include <algorithm>
#include <functional>

#include "ai/intel/AllocationSupport.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodClass.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenFTTSuitability, ScenSuitability)
POD_IMPLEMENT_CLASS(ScenForcesToTasksAllocation, ScenAllocation)

using namespace allocation;

// A missing force or a missing estab gives 8. That passes the tests for high echelons, so
// GetFamilyBonus treats an unknown parent as one at echelon 6 or above.
int allocation::EchelonOf(const ScenBaseForce* force)
{
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab ? estab->GetSize() : 8;
}

// Gives -1 for a null force or one without an estab, so callers may pass a root or parent that can
// be null.
int allocation::CategoryOf(const ScenBaseForce* force)
{
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab ? estab->GetCombatClass() : -1;
}

int allocation::ArmOf(const ScenBaseForce* force)
{
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    return estab ? estab->GetType() : -1;
}

namespace {

// Assigned lists shorter than this are walked faster than a family table is
// made for them.
constexpr int kFamilyHeldFrom = 32;

// Routing and Rout Recovery.
bool ForcesToTasksAllocationIsRouted(int32_t routStatus)
{
    return routStatus == 3 || routStatus == 5;
}

// The result counts only for a unit already in the task's area: CreateSuitabilities records the
// deployment there alone, and ScoreResource adds no bonus elsewhere. Any value outside 2 to 5
// earns nothing.
CPodFloat DeploymentBonus(int32_t deployment)
{
    switch (deployment) {
    case 2:
        return CPodFloat(0.2);
    case 3:
        return CPodFloat(0.5);
    case 4:
        return CPodFloat(0.6);
    case 5:
        return CPodFloat(0.7);
    default:
        return CPodFloat();
    }
}

int32_t WholePart(CPodFloat x)
{
    return CPodFloatToInt(x);
}

// The distance the scoring weighs: shortened near threats and near the enemy,
// lengthened into ground the enemy holds.
int32_t AdjustedDistance(int32_t d, int32_t maxDist, int32_t control, int32_t threat, int32_t enemy)
{
    // Far ground under control code 2 counts half as far again, but never beyond the unit's
    // farthest suitable task: 4000 becomes 6000, or 5000 when maxDist is 5000. A distance of
    // exactly 3000 passes through all the branches unchanged.
    if (control == 2 && d > 3000)
        return std::min(maxDist, WholePart(CPodFloat(d) * CPodFloat(1.5)));
    // A threat within 500 makes nearby tasks look much nearer, and the closest ones most: 400
    // becomes 100, while 2000 becomes 1000.
    if (threat < 500 && d < 3000) {
        const CPodFloat q = d <= 500 ? CPodFloat(0.25) : d <= 1000 ? CPodFloat(0.33) : CPodFloat(0.5);
        return std::max(0, WholePart(CPodFloat(d) * q));
    }
    // The enemy distance is measured from the task, so this halves the distance when the unit is
    // closer to the task than the nearest known enemy is. With the enemy at 2800, a distance of
    // 2500 becomes 1250.
    if (enemy < 3000 && d < enemy)
        return std::max(0, d / 2);
    // Threats below 500 were dealt with above, so this covers 500 to 999 and shortens less: 400
    // becomes 200 and 2000 becomes 1500.
    if (threat < 1000 && d < 3000) {
        const CPodFloat q = d <= 500 ? CPodFloat(0.5) : d <= 1000 ? CPodFloat(0.67) : CPodFloat(0.75);
        return std::max(0, WholePart(CPodFloat(d) * q));
    }
    return d;
}

} // namespace

// ============================================================ ScenFTTSuitability

ScenFTTSuitability::ScenFTTSuitability() = default;
ScenFTTSuitability::~ScenFTTSuitability() = default;

void ScenFTTSuitability::Serialise(CPodArchive&) {}

// The reason matters later: ReadmitSecondVariant brings back pairings marked with reason 6 and
// leaves the other reasons alone.
void ScenFTTSuitability::MarkUnsuitable(int32_t reason)
{
    SetSuitable(false);
    m_reason = reason;
}

// The cast is unchecked. It holds because CreateSuitabilities sets the requirement from
// m_requirements, which SeedRequirements fills with ScenFTTAllocationRequirement records.
ScenFTTAllocationRequirement* ScenFTTSuitability::GetFTTRequirement() const
{
    return static_cast<ScenFTTAllocationRequirement*>(GetRequirement());
}

// =================================================== ScenForcesToTasksAllocation

ScenForcesToTasksAllocation::ScenForcesToTasksAllocation() = default;

CPtr<ScenForcesToTasksAllocation> ScenForcesToTasksAllocation::Create(CPodDatabase& database, ScenForceGroup* group,
                                                                      ScenSide* side, ScenTask* ownTask)
{
    CPtr<ScenForcesToTasksAllocation> allocation(new ScenForcesToTasksAllocation());
    database.Add(allocation.Get());
    allocation->SetGroup(group);
    allocation->SetSide(side);
    allocation->SetOwnTask(ownTask);
    return allocation;
}

// Null entries are passed over, and a task without a force group is still added. AddTask on its
// own leaves the task's group as it is.
void ScenForcesToTasksAllocation::AddTasksAfresh(const TaskList& tasks)
{
    for (ScenTask* task : tasks) {
        if (!task)
            continue;
        if (ScenForceGroup* group = task->GetForceGroup())
            group->Clear();
        AddTask(task);
    }
}
ScenForcesToTasksAllocation::~ScenForcesToTasksAllocation() = default;

void ScenForcesToTasksAllocation::Serialise(CPodArchive&) {}

ScenRealForce* ScenForcesToTasksAllocation::GetRootForce() const
{
    ScenForceGroup* group = GetGroup();
    return group ? group->GetRootForce() : nullptr;
}

// An index outside the list gives null rather than reading past the end, so callers must check the
// result.
ScenFTTAllocationRequirement* ScenForcesToTasksAllocation::GetFTTRequirement(int index) const
{
    if (index < 0 || index >= GetRequirementCount())
        return nullptr;
    return static_cast<ScenFTTAllocationRequirement*>(m_requirements[static_cast<size_t>(index)].Get());
}

// False when there is no own task. The answer decides whether routed units are turned away in
// CreateSuitabilities and whether AssignExtraSweeps does its work.
bool ScenForcesToTasksAllocation::IsAttacking() const
{
    return m_ownTask && (m_ownTask->GetType() == kTaskAttack || m_ownTask->GetType() == kTaskProbe);
}

// ------------------------------------------------------------ SeedRequirements

void ScenForcesToTasksAllocation::SeedRequirements()
{
    ScenForceGroup* group = GetGroup();
    // Without a root force no values are read. The headquarters count k is then 0, and every
    // requirement gets unit counts of 0 to 0.
    ForceGroupValues* values = group && group->HasRootForce() ? group->GetValues() : nullptr;
    const int32_t k = values ? values->lowSubordinateHQCount : 0;
    const int32_t n = static_cast<int32_t>(m_tasks.size());
    const bool joining = HasJoiningGroup();
    // No tasks make no requirements; a priority sum of 0 gives every task a
    // share of 0 rather than a division by it.
    if (n == 0)
        return;
    CPodFloat sum;
    for (ScenTask* task : m_tasks)
        sum += task->GetPriority();
    CPodFloat minShare;
    // Despite its name this is compared with a priority, not a share: it is the lesser of the
    // average priority and the priority worth one headquarters. With priorities 6, 3 and 1 and k =
    // 4 it is min(3.33, 2.5) = 2.5, so the task of priority 1 gets no headquarters. The test for k
    // = 0 also prevents a division by zero.
    if (k != 0)
        minShare = Min(sum / n, sum / k);

    for (ScenTask* task : m_tasks) {
        // When a group is joining, the tasks' groups keep their units, and the forces of the
        // mission plan are pre-allocated further down.
        if (!joining)
            if (ScenForceGroup* taskGroup = task->GetForceGroup())
                taskGroup->Clear();
        const CPodFloat p = task->GetPriority();
        const CPodFloat share = sum == CPodFloat() ? CPodFloat() : p / sum;
        const ZRPoint<int32_t> location = task->GetLocation();
        // Without a side the code is 1, which CreateSuitabilities accepts for units in the task
        // area, and the enemy counts as 99999 away, too far to shorten any distance in
        // AdjustedDistance.
        const int32_t control = m_side ? m_side->GetCellControl(location) : 1;
        const int32_t enemy = m_side ? m_side->GetNearestKnownEnemyDistance(location, 99999) : 99999;
        int32_t minUnits = 0;
        int32_t maxUnits = 0;
        if (k != 0 && p >= minShare) {
            // The share of the k headquarters, bracketed by whole numbers. With k = 4, a share of
            // 0.6 gives 2.4 and so 2 to 3, and a share of 0.3 gives 1.2 and so 1 to 2.
            const CPodFloat x = share * k;
            minUnits = WholePart(x);
            maxUnits = CPodFloat::Ceiling(x);
        }
        int32_t radius = task->GetAreaRadius();
        // A task without a radius gets 500 here, so units near it can still count as in its area.
        // The low-fuel test in CreateSuitabilities asks the task itself and does not see this
        // default.
        if (radius == 0)
            radius = 500;

        ScenFTTAllocationRequirement* q = CreateRecord<ScenFTTAllocationRequirement>();
        q->SetObject(task);
        q->SetTask(task);
        q->SetAllocation(this);
        // Stored as a fraction of the whole. RescaleRequirements and RescaleRequirementsToGroup
        // multiply it by combat power to get the power the requirement asks for.
        q->SetRequiredAmount(share);
        q->SetLocation(location);
        q->SetControlCode(control);
        q->SetEnemyDistance(enemy);
        q->SetAreaRadius(radius);
        q->SetUnitCounts(minUnits, maxUnits);
        if (minUnits != 0) {
            // The headquarters count that criterion 2 asks for.
            q->SetHQTarget(minUnits);
            // A criterion that is already there is only flagged and keeps its own counts; the new
            // counts go in only when it is missing.
            if (AllocationCriterion* c = q->FindCriterion(2))
                c->flag = 1;
            else
                q->AddCriterion(AllocationCriterion{2, 1, minUnits, maxUnits, 1});
            // Type 1 is the criterion that PreAssign settles on its own, before the others get
            // their turn in Finish.
            if (AllocationCriterion* c = q->FindCriterion(1))
                c->flag = 1;
            else
                q->AddCriterion(AllocationCriterion{1, 1, 0, 0, 1});
        }
        if (joining) {
            ScenMissionPlan* plan = task->GetMissionPlan();
            ScenForceGroup* total = plan ? plan->GetTotalForceGroup() : nullptr;
            // total can be set only when plan is, so plan needs no second null test here.
            if (total && total->HasRootForce() && plan->GetMissionTask())
                PreAllocateResources(*total, *q, *this);
        }
        AddRequirement(q);
    }
}

// -------------------------------------------------------------------- scoring

void ScenForcesToTasksAllocation::ComputeSuitabilities()
{
    // Creating, scoring and sorting run as separate passes because each needs the one before it: a
    // score depends on the farthest of all the unit's suitable tasks, and the order depends on the
    // scores. Pre-assigned resources take part only when a group is joining.
    const bool joining = HasJoiningGroup();
    const ResourceList unassigned = m_unassigned;
    const ResourceList preAssigned = joining ? m_preAssigned : ResourceList();
    for (const ResourceList* list : {&unassigned, &preAssigned})
        for (const CPtr<ScenAllocationResource>& r : *list)
            CreateSuitabilities(r);
    for (const ResourceList* list : {&unassigned, &preAssigned})
        for (const CPtr<ScenAllocationResource>& r : *list)
            ScoreResource(r);
    // Later steps take suitability 0 as the unit's best choice, so the lists must be in order
    // before any assignment starts.
    for (const ResourceList* list : {&unassigned, &preAssigned})
        for (const CPtr<ScenAllocationResource>& r : *list)
            r->SortSuitabilities();
}

// Makes one suitability per requirement, including the ruled-out ones, and the first test that
// fails sets the reason. A resource without a force gets none, so its lookups find nothing to
// assign.
void ScenForcesToTasksAllocation::CreateSuitabilities(ScenAllocationResource* resource)
{
    ScenRealForce* unit = resource->GetForce();
    if (!unit)
        return;
    const EstabForce* estab = unit->GetEstabForce();
    const int32_t deployment = unit->GetDeployment();
    const int32_t routStatus = unit->GetRoutStatus();
    const CPodFloat power = resource->GetCombatPower();
    const CPodFloat strength = unit->GetEffectiveStrength();
    const int32_t movementClass = unit->GetMovementClass();
    const ZRPoint<int32_t> location = unit->GetLocation();
    const bool isStatic = unit->IsStatic();
    const bool canBombard = estab && estab->CanBombard();
    const bool lowFuel = unit->IsFuelBelow(CPodFloat(0.1));
    ScenScenario* scenario = ScenScenario::Get();
    // Variant 0 decides whether a pairing is reachable now. Variant 2 is only noted, for the steps
    // that may accept it later.
    MapMovementTable* table0 = scenario ? scenario->GetMovementTable(movementClass, 0) : nullptr;
    MapMovementTable* table2 = scenario ? scenario->GetMovementTable(movementClass, 2) : nullptr;
    const bool attacking = IsAttacking();

    for (const CPtr<ScenAllocationRequirement>& requirement : m_requirements) {
        auto* q = static_cast<ScenFTTAllocationRequirement*>(requirement.Get());
        ScenTask* task = q->GetTask();
        ScenFTTSuitability* s = CreateRecord<ScenFTTSuitability>();
        s->SetRequirement(q);
        resource->AddSuitability(s);
        if (!task || task->GetPriority() == CPodFloat()) {
            s->MarkUnsuitable(1);
            continue;
        }
        // While the own task is an attack or probe, a unit in either rout state is kept out of
        // every task except those of plan task type 5.
        if (attacking && task->GetPlanTaskType() != 5 && ForcesToTasksAllocationIsRouted(routStatus)) {
            s->MarkUnsuitable(2);
            continue;
        }
        const ZRPoint<int32_t> target = q->GetLocation();
        const int32_t distance = location.DistanceTo(target);
        s->SetDistance(distance);
        if (distance > q->GetMaximumDistance()) {
            s->MarkUnsuitable(3);
            continue;
        }
        // The deployment is recorded only for a unit inside the area under control code 0 or 1;
        // elsewhere it stays 0 and earns no bonus.
        if (distance <= q->GetAreaRadius() && (q->GetControlCode() == 0 || q->GetControlCode() == 1)) {
            s->SetInTaskArea(true);
            s->SetDeployment(deployment);
        }
        // A static unit must have the target within its weapons' reach. With an AP range of 2000
        // and a bombard range of 10000, a target at 3000 is kept if the unit can bombard and ruled
        // out if it cannot.
        if (isStatic && estab && distance > estab->GetMaxAPerRange(1) &&
            (!canBombard || distance > estab->GetMaxBombardRange(1))) {
            s->MarkUnsuitable(4);
            continue;
        }
        // A static unit reaches only the exact spot it stands on. Both flags get the same answer,
        // so ReadmitSecondVariant does not bring back a static unit ruled out for reason 6.
        if (isStatic) {
            const bool there = location == target;
            s->SetReachable(there);
            s->SetReachableBySecondVariant(there);
        } else {
            // A missing movement table counts as connected, so the pairing is not lost for want of
            // data.
            s->SetReachable(!table0 || table0->AreConnected(location, target));
            s->SetReachableBySecondVariant(!table2 || table2->AreConnected(location, target));
        }
        // A unit with less than a tenth of its fuel may only take a task whose own area radius it
        // is already within.
        if (lowFuel && distance > task->GetAreaRadius()) {
            s->MarkUnsuitable(8);
            continue;
        }
        const bool meets = q->IsEligible(unit);
        s->SetMeetsCriteria(meets);
        s->SetCombatPower(power);
        s->SetEffectiveStrength(strength);
        if (!meets) {
            s->MarkUnsuitable(5);
            continue;
        }
        // This is tested last, so reason 6 means that everything else passed. ReadmitSecondVariant
        // relies on that when it lifts the mark without repeating the other tests.
        if (!s->IsReachable())
            s->MarkUnsuitable(6);
    }
}

// Adds up a distance part, a deployment bonus and the criteria score, less a penalty for exposing
// the root or a weak unit. It overwrites the value, so any family bonus added by RescoreFamily is
// gone until the next rescoring.
void ScenForcesToTasksAllocation::ScoreResource(ScenAllocationResource* resource)
{
    ScenRealForce* unit = resource->GetForce();
    if (!unit)
        return;
    ScenVisibleThreats* threats = unit->GetVisibleThreats();
    const int32_t threat = threats ? threats->GetNearestActiveDistance(false) : 99999;
    const CPodFloat strength = unit->GetEffectiveStrength();
    const bool isStatic = unit->IsStatic();
    const ScenRealForce* root = GetRootForce();
    const EstabForce* estab = unit->GetEstabForce();
    const bool motorised = estab && estab->UsesMotorisedMovement();
    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
    const ZRDateTime start = scenario ? scenario->GetStartTime() : ZRDateTime(0);
    const ZRDateTime end = scenario ? scenario->GetEndTime() : ZRDateTime(0);
    const uint32_t remaining = ((end + ZRDuration(1)) - now).GetMinutes();

    // Distances are judged against the unit's own farthest suitable task, so values compare tasks
    // for one unit. When maxDist is 0 every suitable distance is 0, and d is then 0 for the travel
    // time below as well.
    int32_t maxDist = 0;
    int32_t d = 0;
    for (const CPtr<ScenSuitability>& sp : resource->GetSuitabilities()) {
        if (!sp->IsSuitable())
            continue;
        const int32_t distance = static_cast<ScenFTTSuitability*>(sp.Get())->GetDistance();
        maxDist = std::max(maxDist, distance);
        d = distance;
    }

    for (const CPtr<ScenSuitability>& sp : resource->GetSuitabilities()) {
        if (!sp->IsSuitable())
            continue;
        auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
        ScenFTTAllocationRequirement* r = s->GetFTTRequirement();
        const ScenTask* task = r->GetTask();
        const int32_t control = r->GetControlCode();

        CPodFloat f(0.7);
        if (isStatic) {
            // A static unit gets a flat 0.35, since distance says nothing about a unit that will
            // not move.
            f = CPodFloat(0.7) * CPodFloat(0.5);
        } else if (maxDist != 0) {
            d = AdjustedDistance(s->GetDistance(), maxDist, control, threat, r->GetEnemyDistance());
            // The distance part lies between 0.01 and 0.7. An adjusted distance of 2000 against a
            // farthest of 8000 gives a ratio of 0.25.
            CPodFloat ratio = CPodFloat(d) / CPodFloat(maxDist);
            Clamp(CPodFloat(), ratio, CPodFloat(1));
            f = CPodFloat::Interpolate(ratio, CPodFloat(0.01), CPodFloat(0.7), 1);
        }

        // Lateness counts only for mobile units, with more than 720 minutes of the scenario left,
        // and only when the task ends inside the scenario and not before now.
        if (!isStatic && remaining > 720 && task && task->GetEndTime() >= start && task->GetEndTime() <= end &&
            !(task->GetEndTime() < now)) {
            const uint32_t available = std::max<uint32_t>(1, ((task->GetEndTime() + ZRDuration(1)) - now).GetMinutes());
            // Travel time uses the adjusted distance and adds a fixed 60 minutes. For 5000, a
            // motorised unit needs 30 + 60 = 90 minutes and any other 150 + 60 = 210.
            const CPodFloat hours = motorised ? CPodFloat(d) / CPodFloat(10000) : CPodFloat(d) / CPodFloat(2000);
            const int32_t travel = WholePart(hours * 60) + 60;
            if (travel > 0 && static_cast<uint32_t>(travel) > available) {
                // A unit that would arrive late keeps at most half of its distance part, however
                // small the delay. With 105 minutes available for a trip of 210, t is 0.5.
                const CPodFloat t = CPodFloat(static_cast<int>(available)) / CPodFloat(travel);
                f = f * CPodFloat::Interpolate(t, CPodFloat(0.01), CPodFloat(0.5), 0);
            }
        }

        const CPodFloat b = s->IsInTaskArea() ? DeploymentBonus(s->GetDeployment()) : CPodFloat();
        const CPodFloat c = r->Score(unit);
        CPodFloat e;
        // Under codes 2 and 4 the group's root loses 0.5, and other units below half strength lose
        // up to 0.2. Code 3 below is milder: 0.3 for the root, and up to 0.1 for units under a
        // third.
        if (control == 2 || control == 4) {
            if (unit == root)
                e = CPodFloat(0.5);
            else if (strength < CPodFloat(0.5))
                e = CPodFloat::Interpolate(strength / CPodFloat(0.5), CPodFloat(), CPodFloat(0.2), 1);
        } else if (control == 3) {
            if (unit == root)
                e = CPodFloat(0.3);
            else if (strength < CPodFloat(0.33))
                e = CPodFloat::Interpolate(strength / CPodFloat(0.33), CPodFloat(), CPodFloat(0.1), 1);
        }
        // The base value leaves out the criteria score c because RescoreFamily adds a fresh one;
        // keeping it here would count it twice. The floor of 0.01 keeps a suitable pairing above
        // zero even when the penalty outweighs the rest.
        s->SetBaseValue(Max(CPodFloat(0.01), f + b - e));
        s->SetValue(Max(CPodFloat(0.01), f + b + c - e));
    }
}

// Rescores x together with its parent, siblings and children, since their family bonuses depend on
// where the others are assigned. Resources without a parent count as siblings of one another here.
void ScenForcesToTasksAllocation::UpdateAfterChange(ScenAllocationResource* x)
{
    const ScenRealForce* unit = x->GetForce();
    const ScenRealForce* parent = x->GetParent();
    auto related = [unit, parent, x](const ScenAllocationResource* y) {
        return y == x || (parent && y->GetForce() == parent) || y->GetParent() == parent ||
               (unit && y->GetParent() == unit);
    };
    // Rescoring changes only values and the order of suitabilities, never an
    // assignment or a unit, so the totals hold for the whole pass.
    // Nor does it touch a list, so the lists are walked in place: once for
    // the units the pass asks about, once to rescore.
    PassTotals totals;
    const auto eachRelated = [&](auto&& visit) {
        for (const CPtr<ScenAllocationResource>& y : m_unassigned)
            if (related(y))
                visit(y.Get());
        for (const CPtr<ScenAllocationRequirement>& q : m_requirements)
            for (const CPtr<ScenAllocationResource>& y : q->GetAssigned())
                if (related(y))
                    visit(y.Get());
    };
    // The keys serve only requirements holding 32 units or more, so gathering them is skipped when
    // no list is that long.
    const bool anyHeld = std::any_of(m_requirements.begin(), m_requirements.end(), [](const auto& q) {
        return q->GetAssignedCount() >= kFamilyHeldFrom;
    });
    if (anyHeld) {
        // All keys must be in before the first RescoreFamily call: a requirement's table is made
        // once per pass, from the keys known at that moment.
        eachRelated([&totals](const ScenAllocationResource* y) {
            totals.keys.push_back(y->GetForce());
            totals.keys.push_back(y->GetParent());
        });
        // std::unique removes only neighbouring duplicates, so the sort must come first. std::less
        // gives pointers to unrelated objects a consistent order, which a plain < does not
        // promise.
        std::sort(totals.keys.begin(), totals.keys.end(), std::less<>());
        totals.keys.erase(std::unique(totals.keys.begin(), totals.keys.end()), totals.keys.end());
    }
    eachRelated([this, &totals](ScenAllocationResource* y) { RescoreFamily(y, totals); });
}

// For rescoring a single resource: the totals are made for this call and dropped afterwards, so
// they cannot go stale.
void ScenForcesToTasksAllocation::RescoreFamily(ScenAllocationResource* y)
{
    PassTotals totals;
    totals.keys = {y->GetForce(), y->GetParent()};
    RescoreFamily(y, totals);
}

// The value is rebuilt from the base value each time rather than adjusted, so repeated calls do
// not pile up bonuses. Unsuitable pairings keep the value they had.
void ScenForcesToTasksAllocation::RescoreFamily(ScenAllocationResource* y, PassTotals& totals)
{
    const ScenRealForce* unit = y->GetForce();
    const ScenRealForce* parent = y->GetParent();
    const bool hq = y->GetCategory() == kCategoryHQ;
    bool changed = false;
    for (const CPtr<ScenSuitability>& sp : y->GetSuitabilities()) {
        if (!sp->IsSuitable())
            continue;
        auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
        ScenFTTAllocationRequirement* r = s->GetFTTRequirement();
        // Totals are worked out at the first resource that needs this requirement and reused for
        // the rest of the pass.
        auto found = totals.tables.find(r);
        if (found == totals.tables.end()) {
            static const ScenAllocationRequirement::ForceKeys none;
            const bool held = r->GetAssignedCount() >= kFamilyHeldFrom;
            found = totals.tables
                        .emplace(r, PassTable{r->ComputeCountedTotals(), r->ComputeAssignedFamily(held ? totals.keys : none)})
                        .first;
        }
        const ScenAllocationRequirement::AssignedFamily& family = found->second.family;
        const CPodFloat c = r->Score(unit, &found->second.counted);
        // Each sibling with the same requirement adds 0.1, up to 0.3: two give 0.2, five give 0.3.
        const CPodFloat siblings = Min(CPodFloat(0.3), CPodFloat(family.CountAssignedSiblings(y)) / 10);
        CPodFloat p;
        // The parent's bonus applies only while the parent is assigned to this same requirement.
        if (parent && family.FindAssignedResource(parent))
            p = GetFamilyBonus(parent, unit);
        const CPodFloat cap = hq ? CPodFloat(0.5) : CPodFloat(0.3);
        const CPodFloat weight = hq ? CPodFloat(2) : CPodFloat(1);
        // Children count double for a headquarters and have a higher cap. Three children give 0.6,
        // capped at 0.5, and from echelon 3 upwards that is halved to 0.25; a unit of another
        // category would start from 0.3.
        CPodFloat children = Min(cap, CPodFloat(family.CountAssignedChildren(y)) * weight / 10);
        if (children > CPodFloat() && y->GetEchelon() >= 3)
            children = children * CPodFloat(0.5);
        const CPodFloat value = s->GetBaseValue() + p + siblings + children + c;
        if (value != s->GetValue()) {
            s->SetValue(value);
            changed = true;
        }
    }
    // Sorting waits until the loop is done because it reorders the very list being walked, and it
    // is skipped when no value moved.
    if (changed)
        y->SortSuitabilities();
}

// The bonus grows with the parent's echelon, and artillery support units gain far more from
// staying with a high parent: at echelon 6 or above 2.25 instead of 0.75, at 5 it is 1.5 instead
// of 0.5. Below echelon 4 every child gets 0.1.
CPodFloat ScenForcesToTasksAllocation::GetFamilyBonus(const ScenRealForce* parent, const ScenRealForce* child)
{
    const int echelon = EchelonOf(parent);
    const bool artillerySupport = CategoryOf(child) == kCategorySupport && ArmOf(child) == 2;
    if (echelon >= 6)
        return artillerySupport ? CPodFloat(0.75) + CPodFloat(1.5) : CPodFloat(0.75);
    if (echelon == 5)
        return artillerySupport ? CPodFloat(0.5) + CPodFloat(1) : CPodFloat(0.5);
    if (echelon == 4)
        return artillerySupport ? CPodFloat(0.33) + CPodFloat(0.5) : CPodFloat(0.33);
    return CPodFloat(0.1);
}
