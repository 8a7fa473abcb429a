/*
 * Deals a force's sub-forces out to slots, each slot being a group that gathers units plus the
 * figures kept about it. AssignGroupsToSubGroups drives the dealing: it fixes the rout mode and
 * extent once, has each sub-force evaluate the slots, then fills slot after slot through
 * CanJoinSubGroup and AssignSubForceToSubGroup. What is still free becomes fillers, and slots
 * whose groups stayed empty are dropped. Progress is kept in the sub-forces' assignment state and
 * in the slots' counts, so a join has to update both before the next candidate is chosen.
 */
#include "ai/plans/SubForceDistribution.h"

#include <algorithm>

#include "ai/plans/PlanPredicates.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/formations/ForceGroupPlacement.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kSubForceDistributionRoadColumn = 1;

// A missing unit or establishment record gives -1, so callers may pass a group's root without
// testing it first.
int SubForceDistributionCategoryOf(const ScenRealForce* unit)
{
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    return estab ? estab->GetCombatClass() : -1;
}

// Scales in CPodFloat and converts once at the end: 80 at a factor of 0.5 gives 40.
int32_t SubForceDistributionWholeTimes(int32_t figure, CPodFloat factor) { return CPodFloatToInt(CPodFloat(figure) * factor); }

// The group's cached values describe it as it was before the join: the next
// read counts it again.
void MarkValuesStale(ScenForceGroup& group)
{
    // A group without a cache has nothing stale and is left alone.
    if (ForceGroupValues* values = group.GetValuesCache())
        values->date = ZRDateTime(0);
}

// Decides which leftover sub-forces become line fillers rather than support fillers.
bool IsCombatCategory(int category)
{
    return category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryLineSupport ||
           category == ScenBaseForce::kCategoryHQ;
}

} // namespace

void AssignSubForceToSlot(SubForceObjective& slot, ScenSubForceGroup& subForce, SubForceList& all)
{
    // A slot without a group takes nothing, and the sub-force's assignment stays as it was.
    if (!slot.group)
        return;
    ScenForceGroup& group = *slot.group;
    // Read before the join, because adding units may give the group another root;
    // RecordSubForceJoin is handed the old root along with the group.
    const ScenRealForce* rootBefore = group.GetRootForce();
    group.AddGroup(subForce);
    MarkValuesStale(group);
    // Must follow MarkValuesStale, or the strength and the line flag would still describe the
    // group without the new units.
    const ForceGroupValues& v = *group.GetValues(false);
    // Strength is recomputed for the whole group, not added to: a firepower of 200 at condition
    // 0.5 gives 100.
    slot.strength = CPodFloat(v.GetAntiPersonnelValue(1, 0)) * v.condition;
    slot.hasLineUnits = v.HasLineUnits();
    RecordSubForceJoin(all, rootBefore, group);
}

void InitialiseSubGroupSlot(ForceGroupPlacement& slot, ScenForceGroup& group)
{
    slot.parent = nullptr;
    slot.group = &group;
    slot.restrictSupport = false;
    slot.artilleryOnly = false;
    slot.admitClassZero = true;
    slot.priority = CPodFloat();
    // Code and index are the same number here; AssignSubForceToSubGroup later uses the stored code
    // to ask a sub-force for the matching count.
    for (int i = 0; i < kShareCategoryCount; ++i) {
        slot.shares[i].code = i;
        slot.shares[i].share = CPodFloat();
        slot.counts[i].code = i;
    }
    const ForceGroupValues& v = *group.GetValues(false);
    const CPodFloat c = v.condition;
    // Personnel is a plain head count, while the six figures after it are scaled by condition. The
    // order must agree with what GetCount returns for codes 0 to 6, since later joins add those
    // figures to these.
    slot.counts[0].count = v.personnel;
    slot.counts[1].count = SubForceDistributionWholeTimes(v.GetAntiPersonnelValue(1, 0), c);
    slot.counts[2].count = SubForceDistributionWholeTimes(v.GetAntiArmourValue(1, 0), c);
    slot.counts[3].count = SubForceDistributionWholeTimes(v.bombardment, c);
    slot.counts[4].count = SubForceDistributionWholeTimes(v.armourValue, c);
    slot.counts[5].count = SubForceDistributionWholeTimes(v.reconValue, c);
    slot.counts[6].count = SubForceDistributionWholeTimes(v.infantryValue, c);
}

// Tests run from the sub-force's own state to the slot's restrictions, and the first failure
// refuses it. Only a sub-force that is on the map, has an establishment record and is wholly
// unassigned gets as far as the slot's flags.
bool CanJoinSubGroup(const ForceGroupPlacement& slot, const ScenSubForceGroup& subForce, int routMode)
{
    const ScenRealForce* u = subForce.GetRootForce();
    const EstabForce* estab = u ? u->GetEstabForce() : nullptr;
    if (!u || !estab || !u->IsOnMap() || subForce.IsAssigned() != 0)
        return false;
    const int rout = u->GetRoutStatus();
    // Mode 0 accepts statuses 0, 1 and 4, mode 1 accepts 2 as well, and mode 2 skips both tests
    // and accepts any status.
    if (routMode == 0 && !(rout == 0 || rout == 1 || rout == 4))
        return false;
    if (routMode == 1 && !(rout == 0 || rout == 1 || rout == 2 || rout == 4))
        return false;
    const int category = estab->GetCombatClass();
    if (category == ScenBaseForce::kCategoryStatic || category == ScenBaseForce::kCategoryBase)
        return false;
    if (slot.artilleryOnly && !(estab->GetType() == 2 && estab->CanBombard()))
        return false;
    if (!slot.admitClassZero && estab->GetTargetClass() == 0)
        return false;
    // On a restricted slot, units other than Line and HQ need a Line or HQ unit already in the
    // group. The one exception is line support, admitted in modes 1 and 2 when the head of the
    // parent slot is not a Line unit.
    if (slot.restrictSupport && category != ScenBaseForce::kCategoryLine && category != ScenBaseForce::kCategoryHQ) {
        ScenForceGroup* group = slot.group.Get();
        // The root is tested first, so the values of an empty group are never asked for.
        const bool holdsLineOrHQ = group && group->HasRootForce() && group->GetValues(false)->HasLineOrHQUnits();
        const ScenRealForce* parentHead =
            slot.parent && slot.parent->group ? slot.parent->group->GetRootForce() : nullptr;
        const bool lineSupportAdmitted = category == ScenBaseForce::kCategoryLineSupport && routMode != 0 &&
                                         SubForceDistributionCategoryOf(parentHead) != ScenBaseForce::kCategoryLine;
        if (!holdsLineOrHQ && !lineSupportAdmitted)
            return false;
    }
    // Support units join only slots whose role comes after kRoleInSituGuard.
    if (category == ScenBaseForce::kCategorySupport || category == ScenBaseForce::kCategoryBase)
        return slot.role > kRoleInSituGuard;
    return true;
}

// The slot must have a group. Unlike AssignSubForceToSlot, this adds the newcomer's figures to the
// running counts instead of reading the group again, so a sub-force must be added only once.
void AssignSubForceToSubGroup(ForceGroupPlacement& slot, ScenSubForceGroup& subForce, SubForceList& all)
{
    ScenForceGroup& group = *slot.group;
    const ScenRealForce* rootBefore = group.GetRootForce();
    group.AddGroup(subForce);
    MarkValuesStale(group);
    for (int i = 0; i < kShareCategoryCount; ++i)
        slot.counts[i].count += subForce.GetCount(slot.counts[i].code);
    RecordSubForceJoin(all, rootBefore, group);
}

// Only Line and HQ sub-forces have a say. Statuses 3 and 2 give mode 1, a further unit with status
// 0 turns that into 0, and an empty list gives 2.
int GetSubGroupRoutMode(const SubForceList& subForces)
{
    bool retreating = false;
    for (const CPodPtr<ScenSubForceGroup>& s : subForces) {
        const ScenRealForce* u = s->GetRootForce();
        const int category = SubForceDistributionCategoryOf(u);
        if (category != ScenBaseForce::kCategoryLine && category != ScenBaseForce::kCategoryHQ)
            continue;
        // The root is not null here: a missing one has category -1 and was skipped above.
        const int rout = u->GetRoutStatus();
        if (rout == 0 || rout == 1)
            return 0;
        if (rout == 2 || rout == 4)
            retreating = true;
    }
    return retreating ? 1 : 2;
}

// An extent set on the task wins. Otherwise it is worked out from the group's personnel, and it is
// 0 when there is no scenario or no effects for the formation type.
int32_t GetAssignmentExtent(const ScenTask& task, ScenForceGroup& forceGroup, int formationType)
{
    const bool byDepth = formationType == kSubForceDistributionRoadColumn;
    int32_t extent = byDepth ? task.GetDepth() : task.GetFrontage();
    if (extent > 0)
        return extent;
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    if (!effects)
        return 0;
    const int32_t men = forceGroup.GetValues(false)->personnel;
    return byDepth ? effects->GetDepth(men, task.IsAutoExtent()) : effects->GetFrontage(men, task.IsAutoExtent());
}

void AssignGroupsToSubGroups(std::vector<ForceGroupPlacement>& slots, SubForceList& subForces,
                             ForceGroupPlacement& core, ScenForceFormation& formation, const ScenTask& task)
{
    ScenForceGroup* coreGroup = core.group.Get();
    const int32_t extent = coreGroup ? GetAssignmentExtent(task, *coreGroup, formation.GetType()) : 0;
    // Taken once, before any joins, so that every slot is dealt under the same rout rule.
    const int routMode = GetSubGroupRoutMode(subForces);

    for (CPodPtr<ScenSubForceGroup>& s : subForces)
        s->EvaluatePlacements(slots, extent, task);

    // The slots are served through pointers so that the evaluations, which
    // name the records by address, stay valid; the records made for in-situ
    // guards join the list only once every slot has been dealt.
    std::vector<ForceGroupPlacement*> order;
    for (ForceGroupPlacement& slot : slots)
        order.push_back(&slot);
    std::stable_sort(order.begin(), order.end(), CompareSubGroupSlotsByWeight());
    // Half of one slot's share of the extent, but at least 300: an extent of 3000 over 4 slots
    // gives 375, over 10 slots 150 and so 300.
    const int32_t spacing =
        slots.empty() ? 300 : std::max<int32_t>(300, extent / static_cast<int32_t>(slots.size()) / 2);

    std::vector<ForceGroupPlacement> nearSlot;
    std::vector<ScenSubForceGroup*> ranked;
    auto anyFree = [&subForces]() {
        return std::any_of(subForces.begin(), subForces.end(),
                           [](const CPodPtr<ScenSubForceGroup>& s) { return s->IsAssigned() == 0; });
    };

    for (ForceGroupPlacement* slot : order) {
        // Set by the first ordinary join. Until then the initial evaluations still hold and the
        // worsening test is skipped, so an open slot can get its first sub-force even at a cost.
        bool served = false;
        bool open = true;
        // Each turn places one sub-force or closes the slot. The loop ends only because a placed
        // sub-force no longer counts as free; a join that left it unassigned would bring it up
        // again.
        while (open && anyFree()) {
            if (served)
                for (CPodPtr<ScenSubForceGroup>& s : subForces)
                    if (s->IsAssigned() == 0)
                        s->ReevaluatePlacement(slots, extent, *slot, task);
            // Refilled every turn, so that the stable sort breaks ties by collection order and not
            // by the previous ranking.
            ranked.clear();
            for (CPodPtr<ScenSubForceGroup>& s : subForces)
                ranked.push_back(s.Get());
            std::stable_sort(ranked.begin(), ranked.end(), CompareSubForcesBySubGroupValue{slot});

            bool placed = false;
            for (ScenSubForceGroup* s : ranked) {
                if (s->IsAssigned() != 0 || !CanJoinSubGroup(*slot, *s, routMode))
                    continue;
                // The best admissible candidate decides: if it would worsen the placement, the
                // slot closes without trying those ranked below it.
                if (served && s->WouldWorsenPlacement(slots, extent, *slot)) {
                    open = false;
                    break;
                }
                const PlacementEvaluation* e = s->FindPlacementEvaluation(slot);
                // A sub-force with no evaluation for this slot counts as standing on it.
                const int32_t distance = e ? e->distance : 0;
                // A holding sub-force this close stays where it is as a guard of its own. With a
                // footprint radius of 400 and a spacing of 375, that means up to 575 away.
                if (s->HoldsPosition() && distance <= s->GetFootprintRadius() / 2 + spacing) {
                    formation.AddInSituGuard(task, nearSlot, *s, core);
                    // The guard's units go to a separate record, yet the slot is credited with
                    // their counts because they stand in its place.
                    for (int i = 0; i < kShareCategoryCount; ++i)
                        slot->counts[i].count += s->GetCount(slot->counts[i].code);
                } else {
                    AssignSubForceToSubGroup(*slot, *s, subForces);
                    served = true;
                }
                placed = true;
                break;
            }
            if (!placed)
                open = false;
        }
    }
    // The insertion can move the records, so neither the pointers in order nor evaluations looked
    // up by slot address may be used from here on.
    slots.insert(slots.end(), nearSlot.begin(), nearSlot.end());

    // The force's own place: the force record's position, or its head's when
    // the record has none.
    ZRPoint<int32_t> forcePlace = core.position;
    if (forcePlace.IsNull() && coreGroup && coreGroup->GetRootForce())
        forcePlace = coreGroup->GetRootForce()->GetLocation();
    for (CPodPtr<ScenSubForceGroup>& s : subForces) {
        if (s->IsAssigned() != 0)
            continue;
        const ScenRealForce* u = s->GetRootForce();
        // Near means within half the footprint radius plus half the extent: a radius of 400 and an
        // extent of 3000 reach 1700. An unknown force place is never near.
        const bool near = u && !forcePlace.IsNull() &&
                          !u->GetLocation().IsFartherThan(forcePlace, s->GetFootprintRadius() / 2 + extent / 2);
        if (s->HoldsPosition() && near)
            formation.AddInSituFiller(task, slots, *s, core);
        else if (IsCombatCategory(SubForceDistributionCategoryOf(u)))
            formation.AddLineFiller(task, slots, *s, core);
        else
            formation.AddSupportFiller(task, slots, *s, core);
    }

    // A slot with no group at all is kept; only a group without a root loses its slot. The
    // iterator comes from erase, since the old one is invalid afterwards.
    for (auto it = slots.begin(); it != slots.end();) {
        ScenForceGroup* group = it->group.Get();
        if (group && !group->HasRootForce()) {
            // Holds a reference so that the group survives its removal from the formation until
            // Delete has run and the slot is erased.
            CPodPtr<ScenForceGroup> keep(group);
            if (auto* subGroup = dynamic_cast<ScenFormationSubGroup*>(group)) {
                formation.RemoveSubGroup(subGroup);
                subGroup->Delete();
            }
            it = slots.erase(it);
        } else {
            ++it;
        }
    }
}
