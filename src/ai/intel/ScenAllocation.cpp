/*
 * Hands out force units to the requirements that want them, keeping each unit as a resource that
 * Assign, Unassign and Reassign move between the unassigned pool and the assigned list of a
 * requirement. Setup fills the pool and the requirements, so it has to come before Run, which
 * rates the pairs, pre-assigns, sweeps, fills the gaps, places what is left and then optionally
 * applies the outcome. Each resource carries its own list of suitabilities, and the sweeps read
 * the position in that list as the order of preference. Every move ends in an update, of one
 * resource or of the whole pool, because a move can change what a requirement demands. Deletion
 * runs from the allocation down through its resources and requirements to the suitabilities.
 */
#include "ai/intel/ScenAllocation.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "ai/intel/AllocationSupport.h"
#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenSuitability, CPodPersistent)
POD_IMPLEMENT_CLASS(ScenAllocationResource, CPodPersistent)
POD_IMPLEMENT_ABSTRACT_CLASS(ScenAllocationRequirement, CPodPersistent)
POD_IMPLEMENT_ABSTRACT_CLASS(ScenAllocation, CPodPersistent)

using namespace allocation;

namespace {

// Takes the object out of its database; the caller holds it while it does.
void LeaveDatabase(CPodPersistent* object)
{
    // An object that was never added to a database has none to leave, so this does nothing for it.
    if (CPodDatabase* database = object->GetDatabase())
        database->Remove(object);
}

// Compares by identity and erases one entry at most: a second entry for the same item stays, and
// an item that is not in the list changes nothing.
template <class T>
void AllocationEraseFirst(std::vector<CPtr<T>>& list, const T* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const CPtr<T>& p) { return p.Get() == item; });
    if (it != list.end())
        list.erase(it);
}

// The first resource of the list that stands for the force.
ScenAllocationResource* FindByForce(const std::vector<CPtr<ScenAllocationResource>>& list,
                                    const ScenRealForce* force)
{
    // A null force is not filtered out, so it matches the first resource that has no force set.
    for (const CPtr<ScenAllocationResource>& r : list)
        if (r->GetForce() == force)
            return r.Get();
    return nullptr;
}

// Makes each unit that the walk meets a resource of the allocation.
class SeedAllocationResourcesFunction : public ForceGroupProcessFunction {
public:
    using Make = ScenAllocationResource* (*)(ScenAllocation&, ScenRealForce*, ScenRealForce*);
    SeedAllocationResourcesFunction(ScenAllocation& allocation, Make make) : m_allocation(allocation), m_make(make) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t) override
    {
        // A unit at the top of the walk has no parent node, and its resource is then made without
        // a parent.
        m_make(m_allocation, force, parent ? parent->GetObject() : nullptr);
        return false;
    }

private:
    // Held by reference, so the walk must end before the allocation goes; SeedResources keeps this
    // object on its stack for one Apply call.
    ScenAllocation& m_allocation;
    Make m_make;
};

} // namespace

// ============================================================== ScenSuitability

ScenSuitability::ScenSuitability() = default;
ScenSuitability::~ScenSuitability() = default;

void ScenSuitability::Serialise(CPodArchive&) {}

void ScenSuitability::Delete()
{
    // Leaving the database may drop the last other reference, so this one keeps the object alive
    // until the function returns.
    CPtr<ScenSuitability> self(this);
    m_requirement = nullptr;
    LeaveDatabase(this);
}

// ======================================================= ScenAllocationResource

ScenAllocationResource::ScenAllocationResource() = default;
ScenAllocationResource::~ScenAllocationResource() = default;

void ScenAllocationResource::Serialise(CPodArchive&) {}

// Takes the suitabilities down with the resource, since they describe only this resource.
void ScenAllocationResource::Delete()
{
    CPtr<ScenAllocationResource> self(this);
    SuitabilityList suitabilities;
    // The member list is emptied before the first Delete, so nothing that runs during the loop can
    // change the list being walked.
    suitabilities.swap(m_suitabilities);
    for (const CPtr<ScenSuitability>& s : suitabilities)
        s->Delete();
    m_allocation = nullptr;
    LeaveDatabase(this);
}

// Copies power, echelon and category out of the force at this moment. The sorts read these copies,
// so a later change to the force is not seen until SetForce is called again.
void ScenAllocationResource::SetForce(ScenRealForce* force)
{
    m_force = force;
    m_combatPower = force ? force->GetCombatPower() : CPodFloat();
    m_echelon = EchelonOf(force);
    m_category = CategoryOf(force);
}

void ScenAllocationResource::SetParent(ScenRealForce* parent)
{
    m_parent = parent;
}

void ScenAllocationResource::AddSuitability(ScenSuitability* suitability)
{
    m_suitabilities.emplace_back(suitability);
}

// Searches by requirement, whatever the order of the list. Null means the pair was never rated,
// which callers treat like unsuitable.
ScenSuitability* ScenAllocationResource::FindSuitability(const ScenAllocationRequirement* requirement) const
{
    for (const CPtr<ScenSuitability>& s : m_suitabilities)
        if (s->GetRequirement() == requirement)
            return s.Get();
    return nullptr;
}

// Here n is a position, not an identity: 0 is the first choice once the list is sorted. RunSweeps
// passes its sweep number, which can exceed the list of a resource with few suitabilities, so out
// of range gives null instead of failing.
ScenSuitability* ScenAllocationResource::GetSuitability(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_suitabilities.size()))
        return nullptr;
    return m_suitabilities[static_cast<size_t>(n)].Get();
}

// Puts the highest value first, which is what gives GetSuitability(0) the meaning of best choice.
// Equal values keep the order in which they were added.
void ScenAllocationResource::SortSuitabilities()
{
    std::stable_sort(m_suitabilities.begin(), m_suitabilities.end(),
                     [](const CPtr<ScenSuitability>& a, const CPtr<ScenSuitability>& b) {
                         return a->GetValue() > b->GetValue();
                     });
}

// ==================================================== ScenAllocationRequirement

ScenAllocationRequirement::ScenAllocationRequirement() = default;
ScenAllocationRequirement::~ScenAllocationRequirement() = default;

void ScenAllocationRequirement::Serialise(CPodArchive&) {}

// Deletes the resources assigned here too. The allocation itself deletes only those still in its
// pool, so a resource has to sit in one of the two places to be cleaned up.
void ScenAllocationRequirement::Delete()
{
    CPtr<ScenAllocationRequirement> self(this);
    ResourceList assigned;
    // Swapped out first, so the requirement already looks empty while its resources are being
    // deleted.
    assigned.swap(m_assigned);
    for (const CPtr<ScenAllocationResource>& r : assigned)
        r->Delete();
    m_allocation = nullptr;
    m_object.Reset();
    LeaveDatabase(this);
}

void ScenAllocationRequirement::AddAssigned(ScenAllocationResource* resource)
{
    m_assigned.emplace_back(resource);
}

void ScenAllocationRequirement::RemoveAssigned(ScenAllocationResource* resource)
{
    AllocationEraseFirst(m_assigned, resource);
}

ScenAllocationResource* ScenAllocationRequirement::FindAssignedResource(const ScenRealForce* force) const
{
    return FindByForce(m_assigned, force);
}

// The resource counts itself if it is assigned here. Null parents compare equal, so resources
// without a parent count as siblings of one another.
int ScenAllocationRequirement::CountAssignedSiblings(const ScenAllocationResource* resource) const
{
    int count = 0;
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        if (r->GetParent() == resource->GetParent())
            ++count;
    return count;
}

int ScenAllocationRequirement::CountAssignedChildren(const ScenAllocationResource* resource) const
{
    int count = 0;
    // The test for a force matters because a null force would otherwise equal the null parent of
    // every parentless resource.
    for (const CPtr<ScenAllocationResource>& r : m_assigned)
        if (r->GetParent() == resource->GetForce() && resource->GetForce())
            ++count;
    return count;
}

// Answers the sibling, child and force lookups for a set of units in one pass over the assigned
// list, instead of one pass per question. The result is a snapshot with raw pointers: once
// resources are assigned or removed, its entries are out of date and it has to be computed again.
ScenAllocationRequirement::AssignedFamily ScenAllocationRequirement::ComputeAssignedFamily(const ForceKeys& keys) const
{
    AssignedFamily family;
    // Set before the early return, because a family without entries sends its lookups on to the
    // requirement.
    family.m_requirement = this;
    if (keys.empty())
        return family;
    // Uses std::less because the built-in < gives no dependable order for pointers to unrelated
    // objects. Equal neighbours count as not ascending, so duplicates are caught as well.
    const auto notAscending = [](const ScenRealForce* a, const ScenRealForce* b) { return !std::less<>()(a, b); };
    ForceKeys sorted;
    const ForceKeys* units = &keys;
    // Keys that are already strictly ascending are used in place without a copy. Otherwise they
    // are sorted and stripped of duplicates: B, A, B becomes A, B. Find needs that order for its
    // binary search.
    if (std::adjacent_find(keys.begin(), keys.end(), notAscending) != keys.end()) {
        sorted = keys;
        std::sort(sorted.begin(), sorted.end(), std::less<>());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        units = &sorted;
    }
    family.m_entries.reserve(units->size());
    for (const ScenRealForce* unit : *units)
        family.m_entries.push_back(AssignedFamily::Entry{unit, 0, nullptr});
    for (const CPtr<ScenAllocationResource>& r : m_assigned) {
        // One resource can touch two entries: it raises the count of its parent's entry and may
        // become the first resource of its own force's entry.
        if (AssignedFamily::Entry* e = family.Find(r->GetParent()))
            ++e->withParent;
        if (AssignedFamily::Entry* e = family.Find(r->GetForce()))
            if (!e->first)
                e->first = r.Get();
    }
    return family;
}

// Relies on the entries being in std::less order. The lower bound is only the first entry not
// below the unit, so it still has to be compared for equality.
const ScenAllocationRequirement::AssignedFamily::Entry*
ScenAllocationRequirement::AssignedFamily::Find(const ScenRealForce* unit) const
{
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), unit, [](const Entry& e, const ScenRealForce* u) {
        return std::less<>()(e.unit, u);
    });
    return at != m_entries.end() && at->unit == unit ? &*at : nullptr;
}

ScenAllocationResource*
ScenAllocationRequirement::AssignedFamily::FindAssignedResource(const ScenRealForce* force) const
{
    const Entry* e = Find(force);
    // A unit that was among the keys but has no resource here gives null at once; only a unit
    // outside the keys costs a search of the live list.
    return e ? e->first : m_requirement->FindAssignedResource(force);
}

int ScenAllocationRequirement::AssignedFamily::CountAssignedSiblings(const ScenAllocationResource* resource) const
{
    const Entry* e = Find(resource->GetParent());
    // The count stored for the parent equals the direct sibling count, as both count the assigned
    // resources with that parent.
    return e ? e->withParent : m_requirement->CountAssignedSiblings(resource);
}

int ScenAllocationRequirement::AssignedFamily::CountAssignedChildren(const ScenAllocationResource* resource) const
{
    // Matches the rule of the direct count: without a force there are no children, even if a null
    // key gathered the parentless resources.
    if (!resource->GetForce())
        return 0;
    const Entry* e = Find(resource->GetForce());
    return e ? e->withParent : m_requirement->CountAssignedChildren(resource);
}

namespace {

// The suitability of a resource for a requirement as the assigned orders read it.
struct PairKey {
    int echelon;
    // False both for a pair rated unsuitable and for a pair with no rating at all.
    bool suitable;
    CPodFloat value;
    bool hq;
};

PairKey KeyFor(const ScenAllocationResource* r, const ScenAllocationRequirement* q)
{
    const ScenSuitability* s = r->FindSuitability(q);
    return PairKey{r->GetEchelon(), s && s->IsSuitable(), s ? s->GetValue() : CPodFloat(),
                   r->GetCategory() == kCategoryHQ};
}

// Suitable before unsuitable; two unsuitable ones are equal.
int CompareSuitable(const PairKey& a, const PairKey& b)
{
    // Negative puts a first, positive puts b first, and zero leaves the decision to the caller's
    // next criterion.
    if (a.suitable != b.suitable)
        return a.suitable ? -1 : 1;
    return 0;
}

} // namespace

// Orders by larger echelon, then suitable before unsuitable, then lower value. Within one echelon,
// suitable 0.9, unsuitable and suitable 0.4 become 0.4, 0.9, unsuitable.
void ScenAllocationRequirement::SortAssignedWeakestFirst(const ScenAllocationRequirement* by)
{
    // Another requirement can be passed to rank these resources by how well they would fit there;
    // null means their fit for this one.
    if (!by)
        by = this;
    StableSortByKey(m_assigned, [by](const ScenAllocationResource* r) { return KeyFor(r, by); },
                    [](const PairKey& a, const PairKey& b) {
                        if (a.echelon != b.echelon)
                            return a.echelon > b.echelon;
                        if (int c = CompareSuitable(a, b))
                            return c < 0;
                        // Both sides have the same suitability here, so testing a is enough. Two
                        // unsuitable resources tie and keep their order.
                        return a.suitable && a.value < b.value;
                    });
}

// Differs from the weakest-first order only in the last step: echelon and suitability still come
// first, so a strong resource of a smaller echelon stays behind a weak one of a larger echelon.
void ScenAllocationRequirement::SortAssignedStrongestFirst(const ScenAllocationRequirement* by)
{
    if (!by)
        by = this;
    StableSortByKey(m_assigned, [by](const ScenAllocationResource* r) { return KeyFor(r, by); },
                    [](const PairKey& a, const PairKey& b) {
                        if (a.echelon != b.echelon)
                            return a.echelon > b.echelon;
                        if (int c = CompareSuitable(a, b))
                            return c < 0;
                        return a.suitable && a.value > b.value;
                    });
}

// Looks at the value alone. Suitability is not tested, and a resource without a rating sorts with
// the default value.
void ScenAllocationRequirement::SortAssignedByValue()
{
    StableSortByKey(m_assigned, [this](const ScenAllocationResource* r) { return KeyFor(r, this); },
                    [](const PairKey& a, const PairKey& b) { return a.value > b.value; });
}

void ScenAllocationRequirement::SortAssignedHeadquartersFirst()
{
    StableSortByKey(m_assigned, [this](const ScenAllocationResource* r) { return KeyFor(r, this); },
                    [](const PairKey& a, const PairKey& b) {
                        if (a.hq != b.hq)
                            return a.hq;
                        if (int c = CompareSuitable(a, b))
                            return c < 0;
                        // Unlike the strongest-first order, this compares values for unsuitable
                        // resources too, and echelon plays no part.
                        return a.value > b.value;
                    });
}

void ScenAllocationRequirement::SortAssignedBySeniority()
{
    std::stable_sort(m_assigned.begin(), m_assigned.end(),
                     [](const CPtr<ScenAllocationResource>& a, const CPtr<ScenAllocationResource>& b) {
                         return a->GetForce() && b->GetForce() && a->GetForce()->IsSeniorTo(b->GetForce());
                     });
}

// Smaller echelon comes first here, the reverse of the strength orders; then the higher rank
// number, then the lower object id. The id makes the result independent of the previous order for
// distinct forces.
void ScenAllocationRequirement::SortAssignedByRank()
{
    struct Key {
        int echelon;
        int32_t rank;
        int32_t id;
    };
    StableSortByKey(m_assigned,
                    [](const ScenAllocationResource* r) {
                        return Key{r->GetEchelon(), r->GetRank(), r->GetForce() ? r->GetForce()->GetObjectID() : -1};
                    },
                    [](const Key& a, const Key& b) {
                        if (a.echelon != b.echelon)
                            return a.echelon < b.echelon;
                        if (a.rank != b.rank)
                            return a.rank > b.rank;
                        return a.id < b.id;
                    });
}

// =============================================================== ScenAllocation

ScenAllocation::ScenAllocation() = default;
ScenAllocation::~ScenAllocation() = default;

void ScenAllocation::Serialise(CPodArchive&) {}

// Deletes the pool first, then the requirements, which delete what is assigned to them. The
// pre-assigned and held-back lists are only cleared, since entering them takes a resource out of
// no other list.
void ScenAllocation::Delete()
{
    CPtr<ScenAllocation> self(this);
    ResourceList unassigned;
    unassigned.swap(m_unassigned);
    for (const CPtr<ScenAllocationResource>& r : unassigned)
        r->Delete();
    RequirementList requirements;
    requirements.swap(m_requirements);
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        q->Delete();
    m_preAssigned.clear();
    m_heldBack.clear();
    LeaveDatabase(this);
}

void ScenAllocation::AddToDatabase(CPodPersistent* record)
{
    // While the allocation is in no database, its new records are not added to one either.
    if (CPodDatabase* database = GetDatabase())
        database->Add(record);
}

ScenAllocationResource* ScenAllocation::MakeResource(ScenAllocation& allocation, ScenRealForce* force,
                                                     ScenRealForce* parent)
{
    ScenAllocationResource* resource = allocation.CreateRecord<ScenAllocationResource>();
    resource->SetForce(force);
    resource->SetAllocation(&allocation);
    if (parent)
        resource->SetParent(parent);
    // New resources start in the pool, and the assigning steps pick their candidates from there.
    allocation.AddUnassigned(resource);
    return resource;
}

void ScenAllocation::SeedResources()
{
    // A group with a root force takes precedence: its tree supplies units and parents, and the
    // flat force list is then not read.
    if (m_group && m_group->HasRootForce()) {
        SeedAllocationResourcesFunction seed(*this, &ScenAllocation::MakeResource);
        m_group->Apply(seed);
        return;
    }
    for (ScenRealForce* force : m_forces)
        MakeResource(*this, force, FindParentForce(force));
}

void ScenAllocation::Setup(ScenForceGroup* joining)
{
    // Recorded before seeding, so it is already in place when the resources and requirements are
    // made. A group without a root force is ignored.
    if (joining && joining->HasRootForce()) {
        m_hasJoiningGroup = true;
        m_joiningGroup = joining;
    }
    SeedResources();
    SeedRequirements();
}

// Only the direct superior counts, and only if it is in the force list itself. If a unit's
// superior is absent but the superior's superior is listed, the unit still gets no parent.
ScenRealForce* ScenAllocation::FindParentForce(ScenRealForce* force) const
{
    ScenRealForce* superior = force ? force->GetSuperForce() : nullptr;
    if (superior && std::find(m_forces.begin(), m_forces.end(), superior) != m_forces.end())
        return superior;
    return nullptr;
}

void ScenAllocation::AddForces(const ForceList& forces)
{
    m_forces.insert(m_forces.end(), forces.begin(), forces.end());
}

void ScenAllocation::AddRequirement(ScenAllocationRequirement* requirement)
{
    m_requirements.emplace_back(requirement);
}

void ScenAllocation::AddUnassigned(ScenAllocationResource* resource)
{
    m_unassigned.emplace_back(resource);
}

void ScenAllocation::RemoveUnassigned(ScenAllocationResource* resource)
{
    AllocationEraseFirst(m_unassigned, resource);
}

ScenAllocationResource* ScenAllocation::FindUnassignedResource(const ScenRealForce* force) const
{
    return FindByForce(m_unassigned, force);
}

// Marks the resource without taking it out of the pool. RunSweeps passes over marked resources,
// while FillRequirements and AssignRemaining do not check the mark.
void ScenAllocation::HoldBack(ScenAllocationResource* resource)
{
    m_heldBack.emplace_back(resource);
}

bool ScenAllocation::IsHeldBack(const ScenAllocationResource* resource) const
{
    for (const CPtr<ScenAllocationResource>& r : m_heldBack)
        if (r.Get() == resource)
            return true;
    return false;
}

void ScenAllocation::AddPreAssigned(ScenAllocationResource* resource)
{
    m_preAssigned.emplace_back(resource);
}

ScenAllocationResource* ScenAllocation::FindPreAssignedResource(const ScenRealForce* force) const
{
    return FindByForce(m_preAssigned, force);
}

// ------------------------------------------------------------ moving resources

bool ScenAllocation::ApplyEscortRule(ScenSuitability* suitability, ScenAllocationRequirement* requirement)
{
    auto* s = dynamic_cast<ScenFTTSuitability*>(suitability);
    auto* q = dynamic_cast<ScenFTTAllocationRequirement*>(requirement);
    // Applies only when both sides are of the forces-to-tasks kind. A missing suitability ends
    // here too, as dynamic_cast of null gives null.
    if (!s || !q)
        return false;
    if (q->GetTask() && q->GetTask()->GetType() == kTaskConstructBridge)
        return false;
    // The criteria are added once, for the first resource that can reach the task only by the
    // second variant; later ones find them present and return false. True tells the caller that
    // the requirement itself has changed.
    if (s->IsReachable() || !s->IsReachableBySecondVariant() || q->HasBridgingCriteria())
        return false;
    q->AddBridgingCriteria();
    return true;
}

bool ScenAllocation::ApplyReleaseRule(ScenAllocationResource* resource, ScenSuitability* suitability,
                                      ScenAllocationRequirement* requirement)
{
    auto* s = dynamic_cast<ScenFTTSuitability*>(suitability);
    auto* q = dynamic_cast<ScenFTTAllocationRequirement*>(requirement);
    if (!s || !q)
        return false;
    if (q->GetTask() && q->GetTask()->GetType() == kTaskConstructBridge)
        return false;
    // The counterpart of the escort rule: only the departure of a resource that depended on the
    // criteria can make them unnecessary.
    if (s->IsReachable() || !s->IsReachableBySecondVariant() || !q->HasBridgingCriteria())
        return false;
    for (const CPtr<ScenAllocationResource>& other : q->GetAssigned()) {
        // The departing resource must not count as a reason to keep the criteria.
        if (other.Get() == resource)
            continue;
        auto* o = dynamic_cast<ScenFTTSuitability*>(other->FindSuitability(q));
        // One remaining resource that also depends on the second variant is enough to keep the
        // criteria.
        if (o && !o->IsReachable() && o->IsReachableBySecondVariant())
            return false;
    }
    q->RemoveBridgingCriteria();
    return true;
}

void ScenAllocation::UpdateAfterChangeOfAll()
{
    // Walks a copy, because an update may move resources and so change the pool under the loop.
    // The copied pointers also keep the resources alive.
    const ResourceList unassigned = m_unassigned;
    for (const CPtr<ScenAllocationResource>& r : unassigned)
        UpdateAfterChange(r.Get());
}

void ScenAllocation::Assign(ScenAllocationResource* resource, ScenAllocationRequirement* requirement)
{
    // A fixed resource is left where it is without any signal, so loops over the pool have to
    // check whether the resource really left.
    if (!resource || !requirement || resource->IsFixed())
        return;
    // Between leaving the pool and joining the requirement, this may be the only reference left.
    CPtr<ScenAllocationResource> hold(resource);
    ScenSuitability* suitability = resource->FindSuitability(requirement);
    RemoveUnassigned(resource);
    requirement->AddAssigned(resource);
    // Changed criteria can affect the rating of every resource in the pool, so all of them are
    // updated instead of just the moved one.
    if (ApplyEscortRule(suitability, requirement))
        UpdateAfterChangeOfAll();
    else
        UpdateAfterChange(resource);
}

void ScenAllocation::Unassign(ScenAllocationResource* resource, ScenAllocationRequirement* requirement)
{
    if (!resource || !requirement || resource->IsFixed())
        return;
    CPtr<ScenAllocationResource> hold(resource);
    // Added at the back of the pool, so a loop that is walking the pool by index will still come
    // to it.
    AddUnassigned(resource);
    requirement->RemoveAssigned(resource);
    if (ApplyReleaseRule(resource, resource->FindSuitability(requirement), requirement))
        UpdateAfterChangeOfAll();
    else
        UpdateAfterChange(resource);
}

// Moves directly between requirements without passing through the pool, so other steps never see
// the resource as free.
void ScenAllocation::Reassign(ScenAllocationResource* resource, ScenAllocationRequirement* from,
                              ScenAllocationRequirement* to)
{
    if (!resource || !from || !to || resource->IsFixed())
        return;
    CPtr<ScenAllocationResource> hold(resource);
    from->RemoveAssigned(resource);
    to->AddAssigned(resource);
    // Both rules run for their effect on the criteria.
    const bool released = ApplyReleaseRule(resource, resource->FindSuitability(from), from);
    const bool escorted = ApplyEscortRule(resource->FindSuitability(to), to);
    if (!released && !escorted)
        UpdateAfterChange(resource);
    else
        UpdateAfterChangeOfAll();
}

// --------------------------------------------------------------------- running

bool ScenAllocation::Run(bool applyResults)
{
    CPtr<ScenAllocation> self(this);
    // Has to come first, since every later assigning step chooses by these ratings.
    ComputeSuitabilities();
    PreAssign();
    AssignInSweeps();
    AssignExtraSweeps();
    FillRequirements();
    AssignRemaining();
    Finish();
    if (applyResults)
        ApplyResults();
    // The requirements are completed whether or not the results were applied, and that outcome is
    // the return value.
    return CompleteRequirements();
}

void ScenAllocation::AssignInSweeps()
{
    RunSweeps(SweepRules{});
}

// In sweep k each resource in the pool tries its choice number k, so first choices are all tried
// before any second choice. The rules decide which resources are passed over and whether early
// sweeps leave requirements partly open.
void ScenAllocation::RunSweeps(const SweepRules& rules)
{
    const int n = GetRequirementCount();
    int skipped = 0;
    for (int k = 0; k < n; ++k) {
        // The count of skipped resources comes from the previous sweep. If it covers the whole
        // pool, only held-back resources remain and further sweeps would do nothing.
        if (m_unassigned.empty() || (rules.countSkipped && skipped >= GetUnassignedCount()))
            break;
        const CPodFloat ceiling = rules.ceiling ? SweepCeiling(k) : CPodFloat(1);
        skipped = 0;
        size_t i = 0;
        while (i < m_unassigned.size()) {
            CPtr<ScenAllocationResource> resource = m_unassigned[i];
            if ((rules.skipFixed && resource->IsFixed()) ||
                (rules.lineOnly && resource->GetCategory() != kCategoryLine)) {
                ++i;
                continue;
            }
            if (IsHeldBack(resource)) {
                ++skipped;
                ++i;
                continue;
            }
            ScenSuitability* s = resource->GetSuitability(k);
            if (!s || !s->IsSuitable()) {
                ++i;
                continue;
            }
            ScenAllocationRequirement* r = s->GetRequirement();
            // Tests the fill before the resource is added, so the last one may overshoot. With 100
            // required in sweep 0 the limit is 80: a fill of 70 still accepts a resource worth 30
            // and ends at 100, and after that no more are taken in this sweep.
            if (r->GetFill() < r->GetRequiredAmount() * ceiling)
                Assign(resource, r);
            // A successful Assign removes the entry, so index i already holds the next resource.
            // The index moves on only if the same resource is still there, for example because it
            // is fixed; without this, neighbours would be skipped or the loop would never end.
            if (i < m_unassigned.size() && m_unassigned[i].Get() == resource.Get())
                ++i;
        }
        AfterSweepAll();
    }
}

void ScenAllocation::AfterSweepAll()
{
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        q->AfterSweep();
}

CPodFloat ScenAllocation::SweepCeiling(int k)
{
    // Gives 0.8 for sweep 0, 0.9 for sweep 1 and 1 from sweep 2 on. Holding back the last part
    // early leaves room for resources that have the requirement as a later choice.
    return Min(CPodFloat(0.1) * k + CPodFloat(0.8), CPodFloat(1));
}

void ScenAllocation::FillRequirements()
{
    if (m_unassigned.empty())
        return;
    // Serves the least filled requirements first. The order is fixed here and is not renewed as
    // fills change during the loop.
    SortRequirementsByFill();
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& r : requirements) {
        if (m_unassigned.empty())
            return;
        if (!(r->GetFill() < r->GetRequiredAmount()))
            continue;
        // Brings the best resources for this requirement to the front, so the loop can stop as
        // soon as the amount is reached. The pool keeps this new order afterwards.
        SortUnassignedForRequirement(r);
        size_t i = 0;
        while (i < m_unassigned.size() && r->GetFill() < r->GetRequiredAmount()) {
            CPtr<ScenAllocationResource> resource = m_unassigned[i];
            ScenSuitability* s = resource->FindSuitability(r);
            if (s && s->IsSuitable())
                Assign(resource, r);
            if (i < m_unassigned.size() && m_unassigned[i].Get() == resource.Get())
                ++i;
        }
    }
}

// Sends each leftover resource to its first choice without looking at the fill, so requirements
// can end above their amount.
void ScenAllocation::AssignRemaining()
{
    if (m_unassigned.empty())
        return;
    size_t i = 0;
    while (i < m_unassigned.size()) {
        CPtr<ScenAllocationResource> resource = m_unassigned[i];
        ScenSuitability* s = resource->GetSuitability(0);
        if (s && s->IsSuitable())
            Assign(resource, s->GetRequirement());
        if (i < m_unassigned.size() && m_unassigned[i].Get() == resource.Get())
            ++i;
    }
    const RequirementList requirements = m_requirements;
    if (m_releaseUnbridged) {
        for (const CPtr<ScenAllocationRequirement>& q : requirements) {
            auto* ftt = dynamic_cast<ScenFTTAllocationRequirement*>(q.Get());
            // The first requirement of another kind ends the loop, so the pass covers only the
            // leading run of forces-to-tasks requirements.
            if (!ftt)
                break;
            ftt->ReleaseIfBridgingUnmet(false);
        }
    }
    for (const CPtr<ScenAllocationRequirement>& q : requirements) {
        auto* ftt = dynamic_cast<ScenFTTAllocationRequirement*>(q.Get());
        if (!ftt)
            break;
        ftt->ReleaseIfLineUnmet(false);
    }
}

void ScenAllocation::ApplyResults()
{
    const RequirementList requirements = m_requirements;
    for (const CPtr<ScenAllocationRequirement>& q : requirements)
        q->Apply();
}

// ----------------------------------------------------------------------- sorts

void ScenAllocation::SortRequirementsByFill()
{
    StableSortByKey(m_requirements,
                    [](const ScenAllocationRequirement* q) {
                        const CPodFloat amount = q->GetRequiredAmount();
                        // An amount of zero would divide by zero, so it counts as unfilled. The
                        // cap makes overfilled equal to just full: 20 of 80 (0.25) comes before 30
                        // of 60 (0.5), while 150 of 100 ties with 100 of 100.
                        return amount > CPodFloat() ? Min(q->GetFill() / amount, CPodFloat(1)) : CPodFloat();
                    },
                    [](CPodFloat a, CPodFloat b) { return a < b; });
}

// Uses the full required amount, not what is still missing, so the order does not depend on what
// has been assigned.
void ScenAllocation::SortRequirementsByNeed()
{
    StableSortByKey(m_requirements, [](const ScenAllocationRequirement* q) { return q->GetRequiredAmount(); },
                    [](CPodFloat a, CPodFloat b) { return a > b; });
}

void ScenAllocation::SortUnassignedByParentEchelon()
{
    struct Key {
        int parentEchelon;
        bool hasParent;
        int32_t parentId;
        CPodFloat power;
    };
    StableSortByKey(m_unassigned,
                    [](const ScenAllocationResource* r) {
                        const ScenRealForce* parent = r->GetParent();
                        return Key{parent ? EchelonOf(parent) : 0, parent != nullptr,
                                   parent ? parent->GetObjectID() : -1, r->GetCombatPower()};
                    },
                    [](const Key& a, const Key& b) {
                        if (a.parentEchelon != b.parentEchelon)
                            return a.parentEchelon > b.parentEchelon;
                        if (a.hasParent != b.hasParent)
                            return a.hasParent;
                        // The id has no meaning as a rank; it keeps resources of the same parent
                        // next to each other, so that power orders them only within their family.
                        if (a.hasParent && a.parentId != b.parentId)
                            return a.parentId > b.parentId;
                        return a.power > b.power;
                    });
}

void ScenAllocation::SortUnassignedBySeniority()
{
    std::stable_sort(m_unassigned.begin(), m_unassigned.end(),
                     [](const CPtr<ScenAllocationResource>& a, const CPtr<ScenAllocationResource>& b) {
                         return a->GetForce() && b->GetForce() && a->GetForce()->IsSeniorTo(b->GetForce());
                     });
}

// Unsuitable and unrated resources get the zero key and fall behind those with positive values.
// They stay in the pool, so the caller still has to test suitability.
void ScenAllocation::SortUnassignedForRequirement(const ScenAllocationRequirement* requirement)
{
    StableSortByKey(m_unassigned,
                    [requirement](const ScenAllocationResource* r) {
                        const ScenSuitability* s = r->FindSuitability(requirement);
                        return s && s->IsSuitable() ? s->GetValue() : CPodFloat();
                    },
                    [](CPodFloat a, CPodFloat b) { return a > b; });
}

// Headquarters come first whatever their echelon; within each half the larger echelon leads, and
// ties keep the order in which they were held back.
void ScenAllocation::SortHeldBack()
{
    struct Key {
        bool hq;
        int echelon;
    };
    StableSortByKey(m_heldBack,
                    [](const ScenAllocationResource* r) { return Key{r->GetCategory() == kCategoryHQ, r->GetEchelon()}; },
                    [](const Key& a, const Key& b) {
                        if (a.hq != b.hq)
                            return a.hq;
                        return a.echelon > b.echelon;
                    });
}
