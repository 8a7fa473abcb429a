// The assignment steps of the forces-to-tasks allocation: headquarters and
// their bases held back and placed with their formations, units already in a
// task's area left there, line units shared out first, criteria satisfied by
// taking units from requirements that can spare them, and the leftovers.
#include <algorithm>
#include <utility>

#include "ai/intel/AllocationSupport.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

using namespace allocation;

namespace {

// A base, or a support unit of the artillery arm that can bombard.
bool IsBaseOrBombardUnit(const ScenBaseForce* unit)
{
    // A null unit or one without an estab counts as neither, so subordinates need no check before
    // the call.
    const EstabForce* estab = unit ? unit->GetEstabForce() : nullptr;
    if (!estab)
        return false;
    return estab->GetCombatClass() == kCategoryBase ||
           (estab->GetCombatClass() == kCategorySupport && estab->GetType() == 2 && estab->CanBombard());
}

// One entry among two or more is drawn; none is drawn for fewer.
template <class T>
T* ChooseAmong(const std::vector<T*>& candidates)
{
    // The same pointer may be listed several times, which makes it likelier to be drawn;
    // PlaceHeldBack uses this to weight its choices. An empty list gives null, which callers must
    // handle.
    if (candidates.empty())
        return nullptr;
    if (candidates.size() == 1)
        return candidates.front();
    return candidates[static_cast<size_t>(ZRRandom::DrawInt(static_cast<int>(candidates.size()) - 1))];
}

} // namespace

// RescaleRequirements takes this sum off the group's power, so that targets cover only the units
// being shared out at that stage.
CPodFloat ScenForcesToTasksAllocation::GetHeldBackCombatPower() const
{
    CPodFloat sum;
    for (const CPtr<ScenAllocationResource>& r : m_heldBack)
        sum += r->GetCombatPower();
    return sum;
}

// Compares the resource itself, not its force. Callers use it to check that an earlier step has
// not already placed the resource.
bool ScenForcesToTasksAllocation::IsUnassigned(const ScenAllocationResource* resource) const
{
    return std::any_of(m_unassigned.begin(), m_unassigned.end(),
                       [resource](const CPtr<ScenAllocationResource>& r) { return r.Get() == resource; });
}

// Puts the greatest shortfall first and keeps the order of equals. It reorders m_requirements
// itself, so a caller should copy the list after this call, not before.
void ScenForcesToTasksAllocation::SortRequirementsByShortfall()
{
    StableSortByKey(m_requirements,
                    [](const ScenAllocationRequirement* q) {
                        return static_cast<const ScenFTTAllocationRequirement*>(q)->GetShortfall();
                    },
                    [](CPodFloat a, CPodFloat b) { return a > b; });
}

void ScenForcesToTasksAllocation::SortRequirementsByDistance(std::vector<ScenFTTAllocationRequirement*>& requirements,
                                                             const ZRPoint<int32_t>& point)
{
    // Each distance is measured once and kept beside its requirement, so the sort does not measure
    // again at every comparison.
    std::vector<std::pair<int32_t, ScenFTTAllocationRequirement*>> keyed;
    keyed.reserve(requirements.size());
    for (ScenFTTAllocationRequirement* q : requirements)
        keyed.emplace_back(point.DistanceTo(q->GetLocation()), q);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        requirements[i] = keyed[i].second;
}

// Looks at direct subordinates only. Units that are already assigned, fixed or held back are
// passed over, so calling it twice for the same headquarters changes nothing.
void ScenForcesToTasksAllocation::HoldBackBaseSubordinates(ScenRealForce* hq)
{
    if (!hq)
        return;
    for (auto it = hq->GetSubordinateIterator(); it != hq->GetSubordinateEnd(); ++it) {
        ScenRealForce* sub = it->Get();
        if (!IsBaseOrBombardUnit(sub))
            continue;
        ScenAllocationResource* r = FindUnassignedResource(sub);
        if (r && !r->IsFixed() && !IsHeldBack(r))
            HoldBack(r);
    }
}

// --------------------------------------------------------------------- slot 7

void ScenForcesToTasksAllocation::PreAssign()
{
    // With a single requirement there is nothing to divide, so only the order of the units is set
    // and nothing is held back or assigned yet.
    if (GetRequirementCount() == 1) {
        SortUnassignedByParentEchelon();
        return;
    }
    ScenRealForce* root = GetRootForce();
    const bool rootIsHQ = CategoryOf(root) == kCategoryHQ;
    if (!rootIsHQ)
        SortUnassignedByParentEchelon();
    ScenAllocationResource* rootRes = root ? FindUnassignedResource(root) : nullptr;
    ScenAllocationResource* rootPre = root ? FindPreAssignedResource(root) : nullptr;
    bool rootAssigned = false;
    if (rootRes) {
        for (const CPtr<ScenAllocationRequirement>& q : m_requirements) {
            // The first requirement with this criterion takes the root. Without one, the root
            // waits with the other headquarters.
            if (static_cast<ScenFTTAllocationRequirement*>(q.Get())->HasCriterion(20, 1)) {
                Assign(rootRes, q);
                rootAssigned = true;
                break;
            }
        }
    }
    // Once the root has its place, its bases and bombard units wait for PlaceHeldBack, which can
    // then put them beside it.
    if (rootAssigned && rootIsHQ)
        HoldBackBaseSubordinates(root);
    const ResourceList unassigned = m_unassigned;
    // Headquarters are set aside so that they can follow their subordinates later instead of being
    // shared out by value. The walk uses a copy, so it does not depend on what holding back does
    // to the live list.
    for (const CPtr<ScenAllocationResource>& x : unassigned) {
        if (x->GetCategory() != kCategoryHQ)
            continue;
        // A root that was assigned or pre-assigned is not held back itself, but its bases and
        // bombard units still are.
        const bool exempt = x.Get() == rootRes && (rootAssigned || rootPre);
        if (!exempt && !x->IsFixed() && !IsHeldBack(x))
            HoldBack(x);
        HoldBackBaseSubordinates(x->GetForce());
    }
    // Must follow the holding back, since the held-back power is known only now. The sweeps below
    // then aim at targets that the remaining units can meet.
    RescaleRequirements();

    // Units already standing in a task's area near the enemy stay with it.
    size_t i = 0;
    // Assigning a unit takes it out of m_unassigned and the next one slides into its place. The
    // index therefore moves on only if x is still at position i; a plain loop would skip units.
    // The local CPtr keeps x alive meanwhile.
    while (i < m_unassigned.size()) {
        CPtr<ScenAllocationResource> x = m_unassigned[i];
        if (x->IsFixed() || IsHeldBack(x) || !x->GetForce()) {
            ++i;
            continue;
        }
        const ZRPoint<int32_t> location = x->GetForce()->GetLocation();
        std::vector<ScenFTTAllocationRequirement*> candidates;
        for (const CPtr<ScenSuitability>& sp : x->GetSuitabilities()) {
            auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
            ScenFTTAllocationRequirement* r = s->GetFTTRequirement();
            // The unit must stand inside the task's area, and the enemy must be at most 1000
            // beyond its radius. With a radius of 500, an enemy at 1400 qualifies and one at 1600
            // does not. If several tasks qualify, one is drawn.
            if (s->IsSuitable() && s->IsReachable() && !location.IsFartherThan(r->GetLocation(), r->GetAreaRadius()) &&
                r->GetEnemyDistance() <= r->GetAreaRadius() + 1000)
                candidates.push_back(r);
        }
        if (ScenFTTAllocationRequirement* chosen = ChooseAmong(candidates))
            Assign(x, chosen);
        if (i < m_unassigned.size() && m_unassigned[i].Get() == x.Get())
            ++i;
    }

    SortUnassignedByParentEchelon();
    // Line units go first, and criterion 1 is then repaired by moving units between requirements.
    // The units are sorted again at the end to leave a known order for the next step.
    AssignLineUnitsInSweeps();
    SortRequirementsByNeed();
    SatisfyCriteria(1);
    SortUnassignedByParentEchelon();
}

void ScenForcesToTasksAllocation::AssignLineUnitsInSweeps()
{
    // Restricts the sweep to line units that are not fixed; the other categories wait for the
    // later steps.
    SweepRules rules;
    rules.lineOnly = true;
    rules.skipFixed = true;
    rules.countSkipped = false;
    RunSweeps(rules);
}

// Goes through the requirements in their present order, so callers sort by need first to let the
// neediest draw on the others. Each successful SatisfyCriterion moves one unit, and the inner loop
// repeats until the criterion is met or nobody can give.
void ScenForcesToTasksAllocation::SatisfyCriteria(int32_t codeOnly)
{
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& requirement : requirements) {
        auto* q = static_cast<ScenFTTAllocationRequirement*>(requirement.Get());
        for (int index = 0; index < q->GetCriterionCount(); ++index) {
            if (codeOnly >= 0 && q->GetCriteria()[static_cast<size_t>(index)].type != codeOnly)
                continue;
            // The list may grow while units move: the criterion is read again
            // at the same index each time.
            while (index < q->GetCriterionCount()) {
                // Copied by value, because a reference into the list could dangle if the list
                // grows while a unit moves.
                const AllocationCriterion e = q->GetCriteria()[static_cast<size_t>(index)];
                if (codeOnly >= 0 && e.type != codeOnly)
                    break;
                if (q->IsCriterionSatisfied(e) || !SatisfyCriterion(q, e))
                    break;
            }
        }
    }
}

// Moves at most one unit to q, from the nearest requirement that can spare a match. True means a
// unit moved, not that the criterion is now met; false means no donor had a unit that passed every
// test.
bool ScenForcesToTasksAllocation::SatisfyCriterion(ScenFTTAllocationRequirement* q, const AllocationCriterion& e)
{
    std::vector<ScenFTTAllocationRequirement*> donors;
    donors.reserve(m_requirements.size());
    for (const CPtr<ScenAllocationRequirement>& r : m_requirements)
        donors.push_back(static_cast<ScenFTTAllocationRequirement*>(r.Get()));
    SortRequirementsByDistance(donors, q->GetLocation());
    const ScenRealForce* leader = q->GetSeniorAllocatedForce();
    // The null point is never used as a location: the distance test below runs only when there is
    // a leader.
    const ZRPoint<int32_t> leaderLocation = leader ? leader->GetLocation() : ZRPoint<int32_t>::Null();

    for (ScenFTTAllocationRequirement* d : donors) {
        if (d == q)
            continue;
        const int have = d->CountMatches(e);
        // A donor must hold more matches than its own target. With 3 matches and a target of 2 it
        // may give one; with 2 and 2 it is passed over.
        if (have <= 0 || d->GetCriterionTarget(e.type) >= have)
            continue;
        // The first unit to pass the tests below is the one that goes, so this order decides
        // whether q gets a weak or a strong one.
        if (ShouldTakeWeakest(d, q))
            d->SortAssignedWeakestFirst(d);
        else
            d->SortAssignedStrongestFirst(q);
        const ScenAllocationRequirement::ResourceList assigned = d->GetAssigned();
        for (const CPtr<ScenAllocationResource>& x : assigned) {
            ScenRealForce* u = x->GetForce();
            if (!u || x->IsFixed() || d->MayJoinAllocatedBattalion(u) || u->IsBase())
                continue;
            // A headquarters of echelon 5 stays if the donor has two or more line units under it.
            // With exactly one it goes only if q already has a line unit of its own, and with none
            // it is free to go.
            if (u->IsHQOfEchelon(5)) {
                const int lineHere = d->CountAllocatedUnder(u, true, 1);
                if (lineHere > 1 || (lineHere == 1 && q->CountAllocatedUnder(u, true, 1) == 0))
                    continue;
            }
            // A headquarters at echelon 4 or above stays while the donor has more than one
            // headquarters under it.
            if (u->IsHQAtOrAboveEchelon(4) && d->CountAllocatedHQsUnder(u, 1) > 1)
                continue;
            // Keeps q's force together: units more than 5000 from its senior force are not
            // fetched. Without a senior force, distance does not matter.
            if (leader && u->GetLocation().IsFartherThan(leaderLocation, 5000))
                continue;
            ScenSuitability* s = x->FindSuitability(q);
            // The unit must suit q, really match this criterion, and be surplus to the donor's
            // criteria, so that mending one requirement does not break another.
            if (!s || !s->IsSuitable() || !d->MatchesCriterion(u, e) || !d->IsSurplusToCriteria(u))
                continue;
            Reassign(x, d, q);
            return true;
        }
    }
    return false;
}

// Near means an enemy closer than 3000. If only the donor is near, it gives its weakest unit; if
// only the taker is near, it gets the strongest. With both far, the strongest goes to the larger
// share. With both near, the weakest goes if the taker has as many units as the donor or the donor
// has fewer than two: counts of 4 and 4 give the weakest, 4 against 2 the strongest.
bool ScenForcesToTasksAllocation::ShouldTakeWeakest(const ScenFTTAllocationRequirement* d,
                                                    const ScenFTTAllocationRequirement* q)
{
    const bool dNear = d->GetEnemyDistance() < 3000;
    const bool qNear = q->GetEnemyDistance() < 3000;
    const int nd = d->GetAssignedCount();
    const int nq = q->GetAssignedCount();
    const bool crowded = nq >= nd || nd < 2;
    if (q->GetRequiredAmount() > d->GetRequiredAmount()) {
        if (!dNear)
            return false;
        return qNear ? crowded : true;
    }
    if (!qNear)
        return true;
    return dNear ? crowded : false;
}

// --------------------------------------------------------------------- slot 8

void ScenForcesToTasksAllocation::AssignExtraSweeps()
{
    // In an attack or probe the second movement variant is not opened up. Clearing the flag also
    // switches off the bridging releases in FillRequirements and Finish, and AssignReachable with
    // them.
    if (IsAttacking()) {
        SetReleaseUnbridged(false);
        return;
    }
    SetReleaseUnbridged(true);
    // Must run before the sweeps so that the readmitted pairings can take part in them.
    ReadmitSecondVariant();
    SortUnassignedByParentEchelon();
    SweepRules rules;
    rules.ceiling = false;
    rules.skipFixed = true;
    RunSweeps(rules);
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->ReleaseIfBridgingUnmet(false);
}

// Reopens pairings that failed only on variant 0 of the movement table but are connected on
// variant 2. Bridge-building tasks are left out, so those pairings stay closed.
void ScenForcesToTasksAllocation::ReadmitSecondVariant()
{
    const ResourceList unassigned = m_unassigned;
    for (const CPtr<ScenAllocationResource>& x : unassigned) {
        for (const CPtr<ScenSuitability>& sp : x->GetSuitabilities()) {
            auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
            const ScenTask* task = s->GetFTTRequirement()->GetTask();
            if (!s->IsSuitable() && s->GetReason() == 6 && s->IsReachableBySecondVariant() &&
                !(task && task->GetType() == kTaskConstructBridge))
                s->SetSuitable(true);
        }
        // Scoring again is needed because a readmitted task may be the farthest one, which shifts
        // the distance part of all the unit's values. The sort then restores best first.
        ScoreResource(x);
        x->SortSuitabilities();
    }
}

// --------------------------------------------------------------------- slot 9

void ScenForcesToTasksAllocation::FillRequirements()
{
    // With nobody left to share out, only the spread of headquarters can still be improved.
    if (m_unassigned.empty()) {
        RebalanceHeadquarters();
        return;
    }
    SortRequirementsByShortfall();
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& q : requirements) {
        if (m_unassigned.empty())
            break;
        // Requirements that already have their share are passed over, leaving the remaining units
        // to those still short.
        if (!(q->GetFill() < q->GetRequiredAmount()))
            continue;
        SortUnassignedForRequirement(q);
        size_t i = 0;
        // The fill is read again after every assignment. The last unit may carry it past the
        // required amount, and then the loop stops.
        while (i < m_unassigned.size() && q->GetFill() < q->GetRequiredAmount()) {
            CPtr<ScenAllocationResource> x = m_unassigned[i];
            ScenSuitability* s = x->FindSuitability(q);
            // Held-back units are not used here even if they suit; PlaceHeldBack places them with
            // their formations.
            if (!x->IsFixed() && !IsHeldBack(x) && s && s->IsSuitable())
                Assign(x, q);
            if (i < m_unassigned.size() && m_unassigned[i].Get() == x.Get())
                ++i;
        }
    }
    // The held-back units are about to be placed, so the targets go back to the group's full
    // power.
    RescaleRequirementsToGroup();

    ScenRealForce* root = GetRootForce();
    // Looked up before PlaceHeldBack, which may assign the root itself; hence the IsUnassigned
    // test afterwards.
    CPtr<ScenAllocationResource> rootRes = root ? FindUnassignedResource(root) : nullptr;
    PlaceHeldBack();
    if (rootRes && IsUnassigned(rootRes)) {
        ScenSuitability* best = rootRes->GetSuitability(0);
        if (best && best->IsSuitable())
            Assign(rootRes, best->GetRequirement());
    }
    // The balance comes before the releases, so that line and bridging criteria are judged on the
    // final spread of headquarters.
    RebalanceHeadquarters();
    const RequirementList after = m_requirements;
    if (IsReleaseUnbridged())
        for (const CPtr<ScenAllocationRequirement>& q : after)
            static_cast<ScenFTTAllocationRequirement*>(q.Get())->ReleaseIfBridgingUnmet(false);
    for (const CPtr<ScenAllocationRequirement>& q : after)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->ReleaseIfLineUnmet(false);
}

void ScenForcesToTasksAllocation::PlaceHeldBack()
{
    // The order matters: a base can follow its superior only if the superior already sits with a
    // requirement when the base's turn comes.
    SortHeldBack();
    ScenRealForce* root = GetRootForce();
    const ResourceList heldBack = m_heldBack;
    for (const CPtr<ScenAllocationResource>& x : heldBack) {
        ScenRealForce* u = x->GetForce();
        if (!u)
            continue;
        const int category = x->GetCategory();
        ScenRealForce* sup = u->GetParentForce();
        int supEchelon = 0;
        bool supOnMap = false;
        if (sup) {
            supEchelon = EchelonOf(sup);
            supOnMap = sup->IsOnMap();
        } else if (u == root) {
            // The root has no superior here, so sup stays null. A root that is neither
            // headquarters nor base then gets no choices and falls through to its best
            // suitability.
            supEchelon = 6;
        } else {
            // A unit without a superior is placed as though root were its superior.
            sup = root;
            supEchelon = EchelonOf(root);
        }

        int best = 0;
        std::vector<ScenFTTAllocationRequirement*> choices;
        ScenFTTAllocationRequirement* chosen = nullptr;
        for (const CPtr<ScenAllocationRequirement>& requirement : m_requirements) {
            auto* r = static_cast<ScenFTTAllocationRequirement*>(requirement.Get());
            const ScenSuitability* s = x->FindSuitability(r);
            const bool suitable = s && s->IsSuitable();
            const int32_t control = r->GetControlCode();
            // A base goes wherever its superior is, whatever its own suitability says. If the
            // superior is nowhere to be found, the fallback below decides.
            if (category == kCategoryBase) {
                if (sup && r->HasResourceForce(sup)) {
                    chosen = r;
                    break;
                }
                continue;
            }
            if (!suitable)
                continue;
            if (category == kCategoryHQ) {
                // A headquarters joins the requirement with the most of its subordinates, and ties
                // are drawn: counts of 2, 3 and 3 leave the last two. The root is not sent this
                // way to ground with control code 0 or 1.
                const int n = r->CountAllocatedUnder(u, false, 1);
                if (n > 0 && (u != root || (control != 0 && control != 1))) {
                    if (n > best) {
                        choices.assign(1, r);
                        best = n;
                    } else if (n == best) {
                        choices.push_back(r);
                    }
                }
                continue;
            }
            if (!sup)
                continue;
            if (supEchelon < 5 || !supOnMap) {
                // Under a superior below echelon 5 or off the map, each requirement is listed once
                // per related unit or headquarters found there, plus twice if the superior is
                // there. One with a count of 1 and the superior has 3 entries, another with a
                // count of 2 has 2, so the first is the likelier draw.
                const int levels = supEchelon <= 3 ? 2 : 1;
                const int w = supEchelon > 4 ? r->CountAllocatedUnder(sup, false, levels)
                                             : r->CountAllocatedHQsUnder(sup, levels);
                const int entries = r->HasResourceForce(sup) ? w + 2 : w;
                for (int n = 0; n < entries; ++n)
                    choices.push_back(r);
            }
            // A superior of echelon 5 or more that is on the map settles the matter: the unit
            // joins it without a draw.
            if (supEchelon >= 5 && supOnMap && r->HasResourceForce(sup)) {
                chosen = r;
                break;
            }
        }
        if (!chosen)
            chosen = ChooseAmong(choices);
        // Nothing tied the unit to a formation, so its best-valued task is taken, if that one is
        // suitable. Otherwise the unit stays unassigned.
        if (!chosen) {
            ScenSuitability* s = x->GetSuitability(0);
            if (s && s->IsSuitable())
                chosen = static_cast<ScenFTTAllocationRequirement*>(s->GetRequirement());
        }
        if (chosen && IsUnassigned(x))
            Assign(x, chosen);
    }
}

// Moves a second headquarters of the same echelon as the leading one to a requirement where it
// would not rival the leader. Only those with at most one line unit under them are moved, so no
// formation is torn from its commander.
void ScenForcesToTasksAllocation::RebalanceHeadquarters()
{
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& requirement : requirements) {
        auto* q = static_cast<ScenFTTAllocationRequirement*>(requirement.Get());
        if (q->GetAssignedCount() == 0)
            continue;
        q->UpdateSubordinateHQCounts();
        // After this sort the lead is at the front and its equals follow, which is why the loop
        // may stop at the first unit that is not a headquarters of that echelon.
        q->SortAssignedByRank();
        const CPtr<ScenAllocationResource> lead = q->GetAssigned().front();
        if (lead->GetCategory() != kCategoryHQ)
            continue;
        size_t i = 0;
        while (i < q->GetAssigned().size()) {
            const CPtr<ScenAllocationResource> x = q->GetAssigned()[i];
            if (x.Get() == lead.Get() || x->IsFixed()) {
                ++i;
                continue;
            }
            if (x->GetCategory() != kCategoryHQ || x->GetEchelon() != lead->GetEchelon())
                break;
            const int c = q->CountAllocatedUnder(x->GetForce(), true, 1);
            // Two or more line units under this headquarters end the search for the whole
            // requirement, not just for this headquarters.
            if (c > 1)
                break;
            x->SortSuitabilities();
            bool moved = false;
            const ScenAllocationResource::SuitabilityList suitabilities = x->GetSuitabilities();
            for (const CPtr<ScenSuitability>& s : suitabilities) {
                auto* r = static_cast<ScenFTTAllocationRequirement*>(s->GetRequirement());
                if (r == q || r->GetAssignedCount() == 0)
                    continue;
                // With one line unit here, the headquarters may only go where it has another line
                // unit.
                if (c == 1 && r->CountAllocatedUnder(x->GetForce(), true, 1) == 0)
                    continue;
                r->UpdateSubordinateHQCounts();
                r->SortAssignedByRank();
                const ScenAllocationResource* rlead = r->GetAssigned().front().Get();
                // The new place must be led by something other than a headquarters, or by one of
                // higher echelon. A headquarters of echelon 4 may join a lead of echelon 5 but not
                // one of echelon 4.
                if (s->IsSuitable() && (rlead->GetCategory() != kCategoryHQ || x->GetEchelon() < rlead->GetEchelon())) {
                    Reassign(x, q, r);
                    moved = true;
                    break;
                }
            }
            // After a move the next unit has slid into position i, so the index stays where it is.
            if (!moved)
                ++i;
        }
    }
}

// -------------------------------------------------------------- slots 10 to 13

void ScenForcesToTasksAllocation::Finish()
{
    SortRequirementsByNeed();
    // All criteria are settled before the releases, so a requirement gets its chance to borrow
    // what it lacks before its units are let go.
    SatisfyCriteria(-1);
    const RequirementList requirements = m_requirements;
    if (IsReleaseUnbridged()) {
        for (const CPtr<ScenAllocationRequirement>& q : requirements)
            static_cast<ScenFTTAllocationRequirement*>(q.Get())->ReleaseIfBridgingUnmet(true);
        // Runs after the bridging releases so that the units just freed can find another task.
        AssignReachable();
    }
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->ReleaseIfLineUnmet(true);
    // Comes last because support depends on the line criterion, which is final only once the line
    // releases are done.
    AssignSupportUnits();
}

void ScenForcesToTasksAllocation::AssignReachable()
{
    size_t i = 0;
    while (i < m_unassigned.size()) {
        CPtr<ScenAllocationResource> x = m_unassigned[i];
        if (!x->IsFixed()) {
            x->SortSuitabilities();
            for (const CPtr<ScenSuitability>& sp : x->GetSuitabilities()) {
                auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
                ScenFTTAllocationRequirement* r = s->GetFTTRequirement();
                if (!s->IsSuitable())
                    continue;
                const bool listed = r->HasBridgingCriteria();
                const bool bridged = listed && r->BridgingCriteriaSatisfied();
                // Ground reachable on variant 0 is enough if the requirement lists no bridging
                // criteria or has met them. Ground reachable only on variant 2 needs bridging
                // criteria that are listed and met. The suitabilities were just sorted, so the
                // best-valued match wins.
                if ((s->IsReachable() && (!listed || bridged)) || (s->IsReachableBySecondVariant() && bridged)) {
                    Assign(x, r);
                    break;
                }
            }
        }
        if (i < m_unassigned.size() && m_unassigned[i].Get() == x.Get())
            ++i;
    }
}

void ScenForcesToTasksAllocation::AssignSupportUnits()
{
    size_t i = 0;
    while (i < m_unassigned.size()) {
        CPtr<ScenAllocationResource> x = m_unassigned[i];
        // Line units are left out here; they had their chance in AssignReachable and the sweeps.
        if (!x->IsFixed() && x->GetCategory() != kCategoryLine && x->GetForce()) {
            const bool buildsBridges = x->GetForce()->CanBuildBridge();
            x->SortSuitabilities();
            for (const CPtr<ScenSuitability>& sp : x->GetSuitabilities()) {
                auto* s = static_cast<ScenFTTSuitability*>(sp.Get());
                ScenFTTAllocationRequirement* r = s->GetFTTRequirement();
                if (!s->IsSuitable())
                    continue;
                // Support does not go to a requirement that asks for line units and does not have
                // them yet, as it would stand there alone.
                if (r->HasCriterion(1, 1) && !r->LineCriterionSatisfied())
                    continue;
                const bool bridged = r->HasBridgingCriteria() && r->BridgingCriteriaSatisfied();
                // Looser than AssignReachable: variant 0 is enough even if bridging is unmet, and
                // a unit that can build bridges may use variant 2 without help from others.
                if (s->IsReachable() || (s->IsReachableBySecondVariant() && (bridged || buildsBridges))) {
                    Assign(x, r);
                    break;
                }
            }
        }
        if (i < m_unassigned.size() && m_unassigned[i].Get() == x.Get())
            ++i;
    }
}

// Runs the static support check on each requirement and returns false whatever the checks find.
bool ScenForcesToTasksAllocation::CompleteRequirements()
{
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->CheckStaticSupport();
    return false;
}

void ScenForcesToTasksAllocation::RescaleRequirements()
{
    const CPodFloat held = GetHeldBackCombatPower();
    // With no power held back the targets stay as they are.
    if (!(held > CPodFloat()))
        return;
    ScenForceGroup* group = GetGroup();
    ForceGroupValues* values = group && group->HasRootForce() ? group->GetValues() : nullptr;
    const CPodFloat available = (values ? values->combatPower : CPodFloat()) - held;
    // With a group power of 1000, 200 held back and a share of 0.25, the target is 800 * 0.25 =
    // 200. The floor of 1 keeps the target positive for a share of 0 or a group without values.
    for (const CPtr<ScenAllocationRequirement>& q : m_requirements)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->SetRequiredCombatPower(
            Max(CPodFloat(1), available * q->GetRequiredAmount()));
}

// The counterpart of RescaleRequirements once held-back units count again: with the same power of
// 1000 and share of 0.25 the target is 250.
void ScenForcesToTasksAllocation::RescaleRequirementsToGroup()
{
    ScenForceGroup* group = GetGroup();
    ForceGroupValues* values = group && group->HasRootForce() ? group->GetValues() : nullptr;
    const CPodFloat power = values ? values->combatPower : CPodFloat();
    for (const CPtr<ScenAllocationRequirement>& q : m_requirements)
        static_cast<ScenFTTAllocationRequirement*>(q.Get())->SetRequiredCombatPower(
            Max(CPodFloat(1), power * q->GetRequiredAmount()));
}

// -------------------------------------------------------------------- slot 18

void ScenForcesToTasksAllocation::AssignLeftovers(const ZRDateTime& t, ScenRealForce* owner, ScenTask* mission)
{
    const ResourceList unassigned = m_unassigned;
    for (const CPtr<ScenAllocationResource>& x : unassigned) {
        ScenRealForce* u = x->GetForce();
        if (!u)
            continue;
        const bool lowFuel = u->IsFuelBelow(CPodFloat(0.1));
        const int reaction = lowFuel ? 5 : 0;
        // Each leftover gets a group of its own with itself as root. The group lives for one pass
        // of the loop, so the calls below must not keep its address.
        ScenForceGroup g;
        g.SetRootForce(u);
        if (mission) {
            const int ownType = m_ownTask ? m_ownTask->GetType() : -1;
            // Under an attack, probe or delay the unit gets a separate defend task in the
            // mission's plan rather than joining the own task. Under any other own task it is
            // added to that task's group, if there is one.
            if (ownType == kTaskAttack || ownType == kTaskProbe || ownType == kTaskDelay) {
                if (PlanDoctrine* defend = PlanDoctrine::GetForTaskType(kTaskDefend))
                    defend->CreateIndependentDefendTask(mission->GetMissionPlan(), &g, 10);
            } else if (ScenForceGroup* ownGroup = m_ownTask ? m_ownTask->GetForceGroup() : nullptr) {
                ownGroup->AddGroup(g);
            }
        } else if (owner && owner->GetPlanScheduling()) {
            // Without a mission the unit defends where it stands, planned through the owner's
            // scheduling. If the owner is null or has no scheduling, no task is made.
            owner->GetPlanScheduling()->CreateOwnMission(&g, t, kTaskDefend, u->GetLocation(), reaction);
        }
        // Applies on every path above, even when the unit got no task.
        if (lowFuel) {
            u->SetReactionStatus(5);
            u->RequestEmergencyResupply();
        }
    }
}
