/*
 * Shares sub-forces between task slots by letting the slots choose in order of value.
 * DistributeSubForces first sends the core's root and the base units to one slot, then runs three
 * passes: one sub-force per slot, top-up to the required strength, and placement of the rest.
 * CanTakeSubForce is the gate in these passes, and AssignSubForceToSlot refreshes the slot's
 * strength, its line flag and the assignment states that the next test reads. The order of the
 * passes therefore matters.
 */
#include "ai/plans/SubForceTasks.h"

#include <algorithm>

#include "ai/plans/PlanPredicates.h"
#include "ai/plans/SubForceDistribution.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kSubForceTasksTypeArtillery = 2;
// The highest rout status that the root of a sub-force may have and still be taken.
constexpr int kRoutHalted = 1;

int SubForceTasksCategoryOf(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab ? estab->GetCombatClass() : -1;
}

// A slot without a task reads as kTaskBlank, so the type tests need no null check.
int TaskTypeOf(const SubForceObjective& slot) { return slot.task ? slot.task->GetType() : kTaskBlank; }

bool IsHoldingTask(int type)
{
    return type == kTaskDefend || type == kTaskSecure || type == kTaskSecureCrossing || type == kTaskDenyCrossing;
}

// A group without a root counts as empty, just as a missing group does.
bool IsEmpty(const SubForceObjective& slot) { return !slot.group || !slot.group->HasRootForce(); }

// The same product that AssignSubForceToSlot stores, so strengths before and after a join can be
// compared.
CPodFloat StrengthOf(ScenForceGroup& group)
{
    const ForceGroupValues& v = *group.GetValues(false);
    return CPodFloat(v.GetAntiPersonnelValue(1, 0)) * v.condition;
}

} // namespace

void InitialiseSubForceTaskSlot(SubForceObjective& slot, ScenForceGroup& group)
{
    slot.group = &group;
    slot.task = nullptr;
    slot.needsLineUnits = false;
    slot.hasLineUnits = false;
    slot.needsArtillery = false;
    // The floor applies only to this starting figure: a group with no firepower begins at 0.1, and
    // the first join overwrites it with the plain product.
    slot.strength = Max(CPodFloat(0.1), StrengthOf(group));
    const ScenRealForce* root = group.GetRootForce();
    slot.location = root ? root->GetLocation() : ZRPoint<int32_t>::Null();
    const ScenSide* side = root ? root->GetSide() : nullptr;
    // Without a side or a location the control falls back to 1.
    slot.cellControl = side && !slot.location.IsNull() ? side->GetCellControl(slot.location) : 1;
}

// Assignment state 0 is free, 2 is closed to every slot, and 1 can be taken again only when not
// strict and under the extra conditions below. The remaining tests apply to free and reused
// sub-forces alike.
bool CanTakeSubForce(const SubForceObjective& slot, const ScenSubForceGroup& subForce, bool strict)
{
    const ScenRealForce* u = subForce.GetRootForce();
    if (!u)
        return false;
    // GetValues is not const because it may recount the cached figures; the units themselves are
    // not changed here.
    auto& sub = const_cast<ScenSubForceGroup&>(subForce);
    const ForceGroupValues& v = *sub.GetValues(false);
    const ScenRealForce* slotRoot = slot.group ? slot.group->GetRootForce() : nullptr;
    const int category = SubForceTasksCategoryOf(u);
    if (subForce.IsAssigned() == 2)
        return false;
    if (subForce.IsAssigned() == 1) {
        // Reuse needs children and spare units to head groups: with 3 line units and 1 HQ, a
        // sub-force heading 3 groups may head another, one heading 4 may not.
        if (strict || subForce.GetChildCount() == 0 ||
            subForce.GetGroupsHeaded() >= v.lineCount + v.lineSupportCount + v.hqCount)
            return false;
        if (slotRoot && SubForceTasksCategoryOf(slotRoot) == ScenBaseForce::kCategoryHQ && category == ScenBaseForce::kCategoryHQ)
            return false;
        // A reused sub-force must outrank the slot's root, whereas the strict test below refuses
        // one that does.
        if (slotRoot && !u->IsSeniorTo(slotRoot))
            return false;
    }
    if (strict && slotRoot && u->IsSeniorTo(slotRoot))
        return false;
    if (!u->IsOnMap() || u->GetRoutStatus() > kRoutHalted ||
        category == ScenBaseForce::kCategoryStatic || category == ScenBaseForce::kCategoryBase)
        return false;
    if (slot.needsArtillery && !v.allArtilleryBombard)
        return false;
    // Either side can meet the need. Once a join has set hasLineUnits, sub-forces without line
    // units are admitted too.
    if (slot.needsLineUnits && !slot.hasLineUnits && !v.HasLineUnits())
        return false;
    const int taskType = TaskTypeOf(slot);
    const EstabForce* type = u->GetEstabForce();
    // Support artillery may not be the first in a slot unless the task is bombardment or on-call
    // support; it can still join a group that has a root.
    if (IsEmpty(slot) && type && type->GetType() == kSubForceTasksTypeArtillery && category == ScenBaseForce::kCategorySupport &&
        taskType != kTaskBombard && taskType != kTaskOnCallSupport)
        return false;
    if (taskType == kTaskAssault && u->GetBridgeCount() > 0)
        return false;
    return true;
}

void DistributeSubForces(std::vector<SubForceObjective>& slots, SubForceList& subForces, SubForceObjective& core)
{
    if (slots.empty())
        return;
    std::vector<SubForceObjective*> order;
    for (SubForceObjective& slot : slots)
        order.push_back(&slot);
    std::stable_sort(order.begin(), order.end(), CompareSlotsByValue());
    // The highest-valued slot, which also receives whatever no other slot takes.
    SubForceObjective* defaultSlot = order.front();

    SubForceObjective* reserve = defaultSlot;
    // There is no break, so the last holding slot in the order wins, which is the one of lowest
    // value among them.
    for (SubForceObjective* slot : order)
        if (IsHoldingTask(TaskTypeOf(*slot)))
            reserve = slot;

    // The core's root and its base units travel together.
    CPodPtr<ScenSubForceGroup> holding(new ScenSubForceGroup());
    if (core.group)
        holding->SetRootForce(core.group->GetRootForce());
    for (CPodPtr<ScenSubForceGroup>& sub : subForces)
        if (SubForceTasksCategoryOf(sub->GetRootForce()) == ScenBaseForce::kCategoryBase) {
            holding->AddGroup(*sub);
            // State 2 keeps base units out of the passes below, although they remain among the
            // candidates.
            sub->SetAssigned(2);
        }
    // Without a core root or base units there is nothing to hand over.
    if (holding->HasRootForce())
        AssignSubForceToSlot(*reserve, *holding, subForces);

    std::vector<ScenSubForceGroup*> candidates;
    for (CPodPtr<ScenSubForceGroup>& sub : subForces)
        candidates.push_back(sub.Get());
    // Sorts the same list in place each time, so equal scores keep the order left by the previous
    // slot's sort.
    const auto sortFor = [&candidates](const SubForceObjective* slot) {
        std::stable_sort(candidates.begin(), candidates.end(), CompareSubForcesByScore{slot});
    };
    const auto anyFree = [&candidates] {
        return std::any_of(candidates.begin(), candidates.end(),
                           [](const ScenSubForceGroup* s) { return s->IsAssigned() == 0; });
    };

    // Every slot gets a chance at one sub-force before any is filled up. The test is not strict,
    // so a sub-force already placed may serve a second slot.
    for (SubForceObjective* slot : order) {
        sortFor(slot);
        for (ScenSubForceGroup* sub : candidates)
            if (CanTakeSubForce(*slot, *sub, false)) {
                AssignSubForceToSlot(*slot, *sub, subForces);
                // Its scores are refreshed at once, because the following slots sort by them.
                sub->RescoreObjectives();
                break;
            }
    }

    if (anyFree()) {
        for (SubForceObjective* slot : order) {
            if (slot->strength > slot->requiredStrength)
                continue;
            sortFor(slot);
            for (ScenSubForceGroup* sub : candidates) {
                // Checked again after each join. With 100 required, joins bringing the slot to 60
                // and then 110 end its turn; exactly 100 does not.
                if (slot->strength > slot->requiredStrength)
                    break;
                if (CanTakeSubForce(*slot, *sub, true))
                    AssignSubForceToSlot(*slot, *sub, subForces);
            }
        }
    }

    if (anyFree()) {
        for (ScenSubForceGroup* sub : candidates) {
            if (sub->IsAssigned() != 0)
                continue;
            // The default slot is used without a CanTakeSubForce test, so a sub-force that every
            // slot refuses still has somewhere to go.
            SubForceObjective* chosen = defaultSlot;
            // The last suitable empty slot in the order is chosen. A score of -99 or less rules a
            // slot out.
            for (SubForceObjective* slot : order)
                if (IsEmpty(*slot) && sub->GetObjectiveScore(slot) > CPodFloat(-99) &&
                    CanTakeSubForce(*slot, *sub, true))
                    chosen = slot;
            AssignSubForceToSlot(*chosen, *sub, subForces);
        }
    }
}
