/*
 * Keeps a group of units as a tree whose root node is the group object itself, next to an index of
 * its nodes by unit id. Adding and removing units follows the chain of command, found by walking
 * up from a unit through its parents, so a unit hangs below its nearest superior present. Lookups,
 * comparisons and grafting go through the index, which must therefore be kept in step with each
 * change to the tree. An entry must leave the index before its node takes another unit, because
 * the id is the sort key. Apply walks the tree itself and hands its units to a function.
 */
#include "scenario/model/ScenForceGroup.h"

#include <atomic>
#include <vector>

#include "ai/plans/PlanForceGroupFunctions.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenForceGroup, CPodPersistent)

namespace {

constexpr int32_t kVersionForceTree = 113;

// The units met walking up a chain of command, so that a damaged file whose
// parents form a loop ends the walk at the first unit met twice.
class SeenUnits {
public:
    // True when the unit was not met before (and is now).
    bool Add(const ScenBaseForce* unit)
    {
        // The fixed array is searched first and the vector stays empty until more than sixteen
        // units have been met, so a usual walk needs no heap memory.
        for (size_t i = 0; i < m_nearCount; ++i)
            if (m_near[i] == unit)
                return false;
        for (const ScenBaseForce* seen : m_more)
            if (seen == unit)
                return false;
        if (m_nearCount < kNear)
            m_near[m_nearCount++] = unit;
        else
            m_more.push_back(unit);
        return true;
    }

private:
    // Chains of command are a few levels deep: the walks up them allocate nothing.
    static constexpr size_t kNear = 16;
    const ScenBaseForce* m_near[kNear];
    size_t m_nearCount = 0;
    std::vector<const ScenBaseForce*> m_more;
};

// Walks up from the unit's parent; visit returns true to end the walk. The
// result is the unit at which visit ended it, or null at the top or at a loop.
template <class Visit>
ScenRealForce* WalkUpFrom(const ScenBaseForce* unit, Visit visit)
{
    SeenUnits seen;
    // The starting unit is entered too, so a loop that leads back to it ends the walk. It is never
    // shown to visit, and a null start gives an empty walk.
    seen.Add(unit);
    for (ScenRealForce* up = unit ? unit->GetParentForce() : nullptr; up && seen.Add(up); up = up->GetParentForce())
        if (visit(up))
            return up;
    return nullptr;
}

// What a walk up from a unit's parent meets first of two units: 1 the first,
// 2 the second, 0 neither (the top or a loop).
int MeetsFirst(const ScenBaseForce* unit, const ScenBaseForce* first, const ScenBaseForce* second)
{
    // With the chain C, B, A upwards, starting at C with first A and second B gives 2, since B is
    // met before A. AddForceTree uses this to see that C belongs below B.
    int met = 0;
    WalkUpFrom(unit, [&](ScenRealForce* up) {
        if (up == first)
            met = 1;
        else if (up == second)
            met = 2;
        return met != 0;
    });
    return met;
}

// A copy, because callers move or delete children while they loop, which would upset a loop over
// the live set.
std::vector<ScenForceNode*> ChildrenOf(const ScenForceNode& node)
{
    return std::vector<ScenForceNode*>(node.GetChildren().begin(), node.GetChildren().end());
}
} // namespace

// Both units must be non-null. A unit without a parent wins, the first argument before the second;
// then a unit standing above the other in the chain of command; IsSeniorTo decides when neither
// commands the other.
ScenRealForce* SelectSeniorForce(ScenRealForce* a, ScenRealForce* b)
{
    if (!a->GetParentForce())
        return a;
    if (!b->GetParentForce())
        return b;
    if (WalkUpFrom(a, [b](ScenRealForce* up) { return up == b; }))
        return b;
    if (WalkUpFrom(b, [a](ScenRealForce* up) { return up == a; }))
        return a;
    return a->IsSeniorTo(b) ? a : b;
}

namespace {

// Serials start at 1. Relaxed order is enough, as nothing but the uniqueness of the number depends
// on it.
std::atomic<uint64_t> g_forceGroupSerials{0};

} // namespace

ScenForceGroup::ScenForceGroup() : m_serial(g_forceGroupSerials.fetch_add(1, std::memory_order_relaxed) + 1) {}

ScenForceGroup::~ScenForceGroup() = default;

void ScenForceGroup::Delete()
{
    // A group that is in no database, such as a local one, is left alone here.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenForceGroup::SetMemberStatus(int status)
{
    m_memberStatus = status;
    SetChanged();
}

void ScenForceGroup::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    const int32_t version = archive.GetVersion();
    if (version >= kVersionForceTree) {
        archive.TransferAsByte(m_memberStatus);
        ScenForceNode::Serialise(nullptr, archive);
        // The index is not stored, so it has to be built from the nodes just read before any
        // lookup can succeed.
        if (archive.IsLoading())
            RebuildIndex();
        return;
    }
    // The old layout cannot hold a tree: a group read from it is empty apart from
    // its member status (its owner builds it anew), and one written to it keeps
    // only its root unit.
    CPodIDPtr<ScenRealForce> oldRoot = GetForceRef();
    // These locals keep the old layout's fields in step with the archive. On loading their
    // contents are read and dropped, on saving the three lists go out empty.
    CPodVector<CPodIDPtr<ScenRealForce>> list1;
    CPodVector<CPodIDPtr<ScenRealForce>> list2;
    CPodVector<CPodIDPtr<ScenRealForce>> list3;
    archive.TransferObject(oldRoot);
    archive.TransferObject(list1);
    archive.TransferObject(list2);
    archive.TransferAsByte(m_memberStatus);
    archive.TransferObject(list3);
    if (archive.IsLoading()) {
        ScenForceNode::Clear();
        m_nodeIndex.clear();
    }
}

// ------------------------------------------------------------------- index

ScenForceNode* ScenForceGroup::FindNode(const ScenBaseForce* force) const
{
    return force ? FindNode(force->GetObjectID()) : nullptr;
}

ScenForceNode* ScenForceGroup::FindNode(int32_t forceId) const
{
    // The index is searched by id alone, so a node is found even when its unit cannot be reached
    // at the moment.
    auto it = m_nodeIndex.find(forceId);
    return it == m_nodeIndex.end() ? nullptr : *it;
}

// Superiors missing from the group are stepped over. If the chain is C, B, A upwards and only A is
// here, C gets A's node. The search starts at the parent, so a unit's own node is never the
// answer.
ScenForceNode* ScenForceGroup::FindNearestSuperiorNode(const ScenBaseForce* force) const
{
    ScenForceNode* node = nullptr;
    WalkUpFrom(force, [&](ScenRealForce* up) {
        node = FindNode(up);
        return node != nullptr;
    });
    return node;
}

void ScenForceGroup::IndexNode(ScenForceNode* node)
{
    // Walks of a tree mostly meet its units in ascending id: the end is the
    // first place to try, and a unit already there stays as insert leaves it.
    if (node && node->HasForce())
        m_nodeIndex.emplace_hint(m_nodeIndex.end(), node);
}

void ScenForceGroup::IndexSubtree(ScenForceNode* node)
{
    IndexNode(node);
    for (ScenForceNode* child : node->GetChildren())
        IndexSubtree(child);
}

void ScenForceGroup::UnindexNode(ScenForceNode* node)
{
    // The entry is found by id but erased only if it is this very node. Call it while the node
    // still carries its old id; afterwards the search would look in the wrong place.
    auto it = m_nodeIndex.find(node->GetForceID());
    if (it != m_nodeIndex.end() && *it == node)
        m_nodeIndex.erase(it);
}

void ScenForceGroup::RebuildIndex()
{
    m_nodeIndex.clear();
    // An empty root means an empty index, whatever else the node holds.
    if (HasRootForce())
        IndexSubtree(this);
}

// ------------------------------------------------------------ whole group

void ScenForceGroup::Clear()
{
    ScenForceNode::Clear();
    m_nodeIndex.clear();
    // The cached values stay allocated but are dated zero, which marks them as out of date.
    if (m_valuesCache)
        m_valuesCache->date = ZRDateTime(0);
    SetChanged();
}

void ScenForceGroup::SetRootForce(ScenRealForce* force)
{
    // Clear comes first, so the previous tree goes even when the new root is null, and the group
    // is then simply empty.
    Clear();
    SetForce(force);
    if (force)
        IndexNode(this);
}

void ScenForceGroup::SetRootForceWithMatchingSubordinates(ScenRealForce* force)
{
    SetRootForce(force);
    if (force)
        AddMatchingSubordinates(this);
}

// Goes down through the subordinate lists and takes units whose status equals the group's member
// status. One that does not match is skipped with everything under it, even where lower units
// would match.
void ScenForceGroup::AddMatchingSubordinates(ScenForceNode* node)
{
    ScenRealForce* unit = node->GetObject();
    if (!unit)
        return;
    for (auto it = unit->GetSubordinateIterator(); it != unit->GetSubordinateEnd(); ++it) {
        ScenRealForce* sub = it->Get();
        // A unit listed twice, or a loop of subordinate lists, is added once.
        if (!sub || sub->GetStatus() != m_memberStatus || Contains(sub))
            continue;
        ScenForceNode* child = node->AddChild(sub);
        // Indexed before the descent, because Contains reads the index and is what stops a
        // repeated unit or a loop.
        IndexNode(child);
        AddMatchingSubordinates(child);
    }
}

// Unlike SetRootForceWithMatchingSubordinates this changes the units as well: the root and each
// subordinate taken in are given the status.
void ScenForceGroup::SetRootForceAndStatus(int status, ScenRealForce* force)
{
    Clear();
    m_memberStatus = status;
    SetForce(force);
    if (!force)
        return;
    IndexNode(this);
    force->SetStatus(status);
    AddStatusSubordinates(this, status);
}

void ScenForceGroup::AddStatusSubordinates(ScenForceNode* node, int status)
{
    ScenRealForce* unit = node->GetObject();
    if (!unit)
        return;
    for (auto it = unit->GetSubordinateIterator(); it != unit->GetSubordinateEnd(); ++it) {
        ScenRealForce* sub = it->Get();
        // Units in status 0 or 2 are left out together with their subordinates and keep their
        // status.
        if (!sub || sub->GetStatus() == 0 || sub->GetStatus() == 2 || Contains(sub))
            continue;
        sub->SetStatus(status);
        ScenForceNode* child = node->AddChild(sub);
        IndexNode(child);
        AddStatusSubordinates(child, status);
    }
}

// Copies the stored reference and id without looking up the unit, so a node whose unit cannot be
// found is copied as well. The index is left to the caller.
void ScenForceGroup::CopyChildren(const ScenForceNode& from, ScenForceNode& to)
{
    // The children come in the set's order, so each goes in at the end.
    for (const ScenForceNode* child : from.GetChildren()) {
        auto* copy = new ScenForceNode(&to, nullptr);
        copy->m_force = child->m_force;
        copy->m_forceId = child->m_forceId;
        // The set takes one node per key. If it hands back another node, the copy was refused and
        // must be deleted here, and its subtree is skipped.
        if (*to.m_children.emplace_hint(to.m_children.end(), copy) != copy) {
            delete copy;
            continue;
        }
        to.ChildrenChanged();
        CopyChildren(*child, *copy);
    }
}

void ScenForceGroup::CopyTo(ScenForceGroup& destination) const
{
    if (&destination == this)
        return;
    destination.Clear();
    destination.m_force = m_force;
    destination.m_forceId = m_forceId;
    destination.m_memberStatus = m_memberStatus;
    CopyChildren(*this, destination);
    // CopyChildren builds nodes without indexing them, so the index is filled in one pass at the
    // end.
    destination.RebuildIndex();
}

// Walks two trees side by side and refreshes the references in the second. Children are paired by
// position, which works because both sets are in the same order. False means the shapes or ids
// differ, and some references may already have been renewed by then.
bool ScenForceGroup::RetakeReferences(const ScenForceNode& from, ScenForceNode& to)
{
    if (from.m_forceId != to.m_forceId || from.HasForce() != to.HasForce() ||
        from.m_children.size() != to.m_children.size())
        return false;
    to.m_force = from.m_force;
    auto mine = to.m_children.begin();
    for (const ScenForceNode* theirs : from.m_children)
        if (!RetakeReferences(*theirs, **mine++))
            return false;
    return true;
}

// Gives the result of CopyTo but keeps the destination's nodes when its tree already matches,
// sparing the freeing and rebuilding. The index stays valid too, since neither ids nor nodes
// change. A partly refreshed destination does no harm, as CopyTo then clears it.
void ScenForceGroup::CopyToReusingNodes(ScenForceGroup& destination) const
{
    if (&destination == this)
        return;
    if (destination.m_parent || !RetakeReferences(*this, destination)) {
        CopyTo(destination);
        return;
    }
    // What Clear and CopyTo would leave besides the tree: the values out of
    // date, the change counted, the status.
    if (destination.m_valuesCache)
        destination.m_valuesCache->date = ZRDateTime(0);
    destination.SetChanged();
    destination.ChildrenChanged();
    destination.m_memberStatus = m_memberStatus;
}

void ScenForceGroup::CopySubTreeTo(const ScenBaseForce* force, ScenForceGroup& destination) const
{
    if (&destination == this)
        return;
    // Asking for the root's subtree is a full copy and takes the member status along; for a lower
    // unit the destination keeps its own status. A unit that is not here leaves the destination
    // empty.
    if (force && force->GetObjectID() == GetForceID() && HasRootForce()) {
        CopyTo(destination);
        return;
    }
    destination.Clear();
    ScenForceNode* node = FindNode(force);
    if (!node)
        return;
    destination.m_force = node->m_force;
    destination.m_forceId = node->m_forceId;
    CopyChildren(*node, destination);
    destination.RebuildIndex();
}

int ScenForceGroup::AddGroup(const ScenForceGroup& other)
{
    if (&other == this)
        return 1;
    if (HasRootForce()) {
        AddForceTree(other);
    } else {
        // CopyTo deletes this group's nodes, whose addresses are the keys of the remembered lists,
        // so the lists must go first.
        if (m_movable)
            m_movable->clear();
        other.CopyTo(*this);
    }
    return 1;
}

// While such a scope lives, the group remembers which children might still move, which spares
// repeated walks up the chain. Only the scope that created the map removes it, so scopes may be
// nested.
ScenForceGroup::AddingScope::AddingScope(ScenForceGroup& group)
{
    if (!group.m_movable) {
        group.m_movable = std::make_unique<MovableMap>();
        m_group = &group;
    }
}

ScenForceGroup::AddingScope::~AddingScope()
{
    if (m_group)
        m_group->m_movable.reset();
}

namespace {

// Whether no add of a unit below parent can move child: a walk up from the
// child's unit meets the parent's unit first (or, with no unit, meets nothing).
bool HangsDirectlyBelow(const ScenForceNode& parent, const ScenForceNode& child)
{
    const ScenRealForce* unit = child.GetObject();
    // MeetsFirst gives 0 for a missing unit, so such a child is never moved.
    if (!unit)
        return true;
    const ScenRealForce* up = unit->GetParentForce();
    return up && up != unit && up == parent.GetObject();
}

} // namespace

// Without a scope this is simply all the children. Within one, the list is worked out on first use
// and kept. It is returned by value, since the caller moves children while looping and
// NoteChildMoved erases them from the kept list.
std::vector<ScenForceNode*> ScenForceGroup::MovableChildren(ScenForceNode& superior)
{
    if (!m_movable)
        return ChildrenOf(superior);
    auto [it, made] = m_movable->try_emplace(&superior);
    if (made)
        for (ScenForceNode* child : superior.GetChildren())
            if (!HangsDirectlyBelow(superior, *child))
                it->second.push_back(child);
    return it->second;
}

void ScenForceGroup::NoteChildAdded(ScenForceNode& parent, ScenForceNode* child)
{
    if (!m_movable)
        return;
    // Drops any list held under this node's own address, so that it is worked out afresh when next
    // asked for.
    m_movable->erase(child);
    auto it = m_movable->find(&parent);
    if (it != m_movable->end() && !HangsDirectlyBelow(parent, *child))
        it->second.push_back(child);
}

void ScenForceGroup::NoteChildMoved(ScenForceNode& from, ScenForceNode& to, ScenForceNode* child)
{
    if (!m_movable)
        return;
    auto it = m_movable->find(&from);
    if (it != m_movable->end())
        std::erase(it->second, child);
    NoteChildAdded(to, child);
}

int ScenForceGroup::AddEachNodeOf(const ScenForceGroup& other)
{
    if (&other == this)
        return 1;
    // The call takes in the whole subtree of a node, so lower nodes come up again later; units
    // already here are passed over. The group must not walk its own index this way, as adding
    // would change it underneath the loop.
    for (const ScenForceNode* node : other.m_nodeIndex)
        AddForceTree(*node);
    return 1;
}

// Adds the node's unit if it is not here yet, then goes on to its children, also when the unit was
// present or missing. A new unit may slot in between existing ones, so nodes that belong below it
// are moved there.
void ScenForceGroup::AddForceTree(const ScenForceNode& node)
{
    ScenRealForce* u = node.GetObject();
    if (u && !FindNode(u)) {
        SetChanged();
        if (ScenForceNode* superior = FindNearestSuperiorNode(u)) {
            ScenForceNode* added = superior->AddChild(u);
            IndexNode(added);
            NoteChildAdded(*superior, added);
            const ScenRealForce* superiorUnit = superior->GetObject();
            // Say A has child C and B stands between them in the chain. B is added below A, the
            // walk from C meets B before A, and C moves below B.
            for (ScenForceNode* child : MovableChildren(*superior))
                if (child != added && MeetsFirst(child->GetObject(), superiorUnit, u) == 2) {
                    child->MoveTo(added);
                    NoteChildMoved(*superior, *added, child);
                }
        } else {
            // The root changes or gains a level: rare, so the remembered children go.
            if (m_movable)
                m_movable->clear();
            ScenRealForce* root = GetRootForce();
            if (!root) {
                // Only a damaged file names a root unit that is not there: the
                // added unit takes its place.
                UnindexNode(this);
                SetForce(u);
                IndexNode(this);
            } else if (SelectSeniorForce(u, root) == u) {
                // The group object must stay the root, so the old root's unit gets a new node
                // below it and the object takes over the senior unit. The old entry leaves the
                // index before that node is indexed, as the index holds one node per id.
                ScenForceNode* oldRoot = AddChild(root);
                UnindexNode(this);
                SetForce(u);
                IndexNode(this);
                IndexNode(oldRoot);
                // The old root's children now sit beside it. Those whose chain meets the old root
                // first go back below it; the rest stay directly under the new root.
                for (ScenForceNode* child : ChildrenOf(*this))
                    if (child != oldRoot && MeetsFirst(child->GetObject(), u, root) == 2)
                        child->MoveTo(oldRoot);
            } else {
                // The unit has no superior here and does not outrank the root, so it goes directly
                // below the root.
                ScenForceNode* added = AddChild(u);
                IndexNode(added);
                for (ScenForceNode* child : ChildrenOf(*this))
                    if (child != added && MeetsFirst(child->GetObject(), root, u) == 2)
                        child->MoveTo(added);
            }
        }
    }
    for (const ScenForceNode* child : ChildrenOf(node))
        AddForceTree(*child);
}

// Returns 2 when the group is empty, before or after the call, 1 when something was removed and 0
// when none of the units were here.
int ScenForceGroup::RemoveGroup(const ScenForceGroup& other)
{
    if (!HasRootForce())
        return 2;
    if (&other == this) {
        Clear();
        return 2;
    }
    const int removed = RemoveForceTree(other);
    if (!HasRootForce())
        return 2;
    return removed;
}

int ScenForceGroup::RemoveForceTree(const ScenForceNode& node)
{
    int result = 0;
    // Lower units go first, so fewer nodes are left to be moved up when their superior is removed.
    for (const ScenForceNode* child : ChildrenOf(node))
        if (RemoveForceTree(*child) == 1)
            result = 1;
    // Looked up after the children are handled, because removing them can delete nodes or move a
    // unit into the root node.
    ScenForceNode* found = FindNode(node.GetForceID());
    if (!node.HasForce() || !found)
        return result;
    SetChanged();
    if (found == this) {
        ScenForceNode* chosen = nullptr;
        ScenRealForce* chosenUnit = nullptr;
        for (ScenForceNode* child : ChildrenOf(*this)) {
            ScenRealForce* unit = child->GetObject();
            if (!unit)
                continue;
            // Ends with the senior unit among the children; children whose unit cannot be found do
            // not stand for root.
            if (!chosen || SelectSeniorForce(unit, chosenUnit) == unit) {
                chosen = child;
                chosenUnit = unit;
            }
        }
        if (chosen) {
            // The chosen child's own children join the root's level.
            m_force = chosen->m_force;
            m_forceId = chosen->m_forceId;
            // MoveTo takes the first child out of the set, so the loop ends when none is left. If
            // A is removed and B is chosen, B's child D ends up beside A's other children, below
            // the node that now holds B.
            while (!chosen->m_children.empty())
                (*chosen->m_children.begin())->MoveTo(this);
            ReleaseChild(chosen);
            delete chosen;
            // The root's id was changed without taking its old entry out, so the index is built
            // anew rather than patched.
            RebuildIndex();
        } else {
            UnindexNode(this);
            m_force.SetNull();
            m_forceId = -1;
            for (ScenForceNode* child : m_children)
                delete child;
            m_children.clear();
            ChildrenChanged();
        }
        return 1;
    }
    ScenForceNode* parent = found->GetParent();
    while (!found->m_children.empty())
        (*found->m_children.begin())->MoveTo(parent);
    UnindexNode(found);
    parent->ReleaseChild(found);
    delete found;
    return 1;
}

// Takes out one unit and hands its children to its parent node. The root is refused here;
// RemoveGroup is the way to take that out.
void ScenForceGroup::RemoveForce(const ScenBaseForce* force)
{
    ScenForceNode* found = FindNode(force);
    if (!found || found == this)
        return;
    SetChanged();
    ScenForceNode* parent = found->GetParent();
    while (!found->m_children.empty())
        (*found->m_children.begin())->MoveTo(parent);
    UnindexNode(found);
    parent->ReleaseChild(found);
    delete found;
}

// Joins another group's tree to this one without doubling units. If the two share more than this
// group's root, a pruned copy is grafted instead, and the other group is left unchanged. Returns 0
// when nothing new would come in, otherwise 1.
int ScenForceGroup::GraftGroup(ScenRealForce* anchor, const ScenForceGroup& other)
{
    ScenForceGroup pruned;
    const ScenForceGroup* graft = &other;
    if (SharesNonRootForceWith(other)) {
        if (other.IsSubsetOf(*this))
            return 0;
        other.CopyTo(pruned);
        std::vector<CPodPtr<ScenRealForce>> units;
        CollectForceGroupUnits(pruned, units);
        std::vector<int32_t> handled;
        auto isHandled = [&](int32_t id) {
            for (int32_t h : handled)
                if (h == id)
                    return true;
            return false;
        };
        for (const CPodPtr<ScenRealForce>& unit : units) {
            ScenRealForce* g = unit.Get();
            if (!g || isHandled(g->GetObjectID()) || !Contains(g))
                continue;
            ScenForceNode* inPruned = pruned.FindNode(g);
            // Holds the unit and what hangs below it in the pruned copy, to test whether that
            // whole branch is already here.
            ScenForceGroup subtree;
            subtree.SetRootForce(g);
            if (inPruned)
                subtree.AddForceTree(*inPruned);
            // A branch that is wholly present goes in one step and its units are marked as
            // handled. Otherwise just the one unit is taken out, and its subordinates move up in
            // the copy so that the new ones among them survive.
            if (subtree.IsSubsetOf(*this)) {
                pruned.RemoveGroup(subtree);
                for (const ScenForceNode* n : subtree.m_nodeIndex)
                    handled.push_back(n->GetForceID());
            } else {
                ScenForceGroup single;
                single.SetRootForce(g);
                pruned.RemoveGroup(single);
                handled.push_back(g->GetObjectID());
            }
        }
        graft = &pruned;
    }
    SetChanged();
    if (!HasRootForce()) {
        graft->CopyTo(*this);
        return 1;
    }
    if (graft->HasRootForce()) {
        ScenForceNode* below = nullptr;
        if (anchor && graft->GetForceID() == anchor->GetObjectID()) {
            below = FindNode(anchor);
        } else if (ScenForceNode* existing = FindNode(graft->GetForceID())) {
            // The other group's root is here already: its children go below it.
            below = existing;
        } else {
            below = new ScenForceNode(this, nullptr);
            // Reference and id are set before the insert, because the set sorts by them.
            below->m_force = graft->m_force;
            below->m_forceId = graft->m_forceId;
            m_children.insert(below);
            ChildrenChanged();
            IndexNode(below);
        }
        // Every node the graft makes is indexed as it is made.
        if (below)
            CopyChildrenNotHere(*graft, *below);
    }
    return 1;
}

// As CopyChildren, but a unit that already has a node in this group is not
// added a second time; its children are still copied, below its own node.
void ScenForceGroup::CopyChildrenNotHere(const ScenForceNode& from, ScenForceNode& to)
{
    for (const ScenForceNode* child : from.GetChildren()) {
        ScenForceNode* target = FindNode(child->GetForceID());
        if (!target) {
            target = new ScenForceNode(&to, nullptr);
            target->m_force = child->m_force;
            target->m_forceId = child->m_forceId;
            to.m_children.insert(target);
            to.ChildrenChanged();
            IndexNode(target);
        }
        // Goes on below the unit's node wherever it sits in this group, so new subordinates join
        // the superior that is already here.
        CopyChildrenNotHere(*child, *target);
    }
}

// ---------------------------------------------------------------- comparisons

const std::vector<ScenForceNode*>& ScenForceGroup::GetOnCallSupportChildren() const
{
    // The result is kept until the children, the establishment count or the on-call revision
    // changes. The reference returned points into this store, so a later call that rebuilds it
    // changes what the caller sees.
    OnCallSupportChildren& memo = m_onCallSupportChildren;
    const uint32_t estabChanges = ScenBaseForce::GetEstabChangeCount();
    // Taken before the walk, whose reads may load tasks and units.
    const uint32_t onCallRevision = ScenTask::GetOnCallSupportRevision();
    if (memo.known && memo.childrenRevision == GetChildrenRevision() && memo.estabChanges == estabChanges &&
        memo.onCallRevision == onCallRevision)
        return memo.nodes;
    memo.nodes.clear();
    // A child without a unit stays: its unit may yet be found.
    for (ScenForceNode* child : GetChildren()) {
        const ScenRealForce* unit = child->GetObject();
        if (!unit) {
            memo.nodes.push_back(child);
            continue;
        }
        const ScenTask* task = unit->MayBeReadyForOnCallSupport() ? unit->GetCurrentTask() : nullptr;
        if (task && task->GetType() == kTaskOnCallSupport)
            memo.nodes.push_back(child);
    }
    memo.childrenRevision = GetChildrenRevision();
    memo.estabChanges = estabChanges;
    // If the walk itself raised the revision, the older number stored here fails the next
    // comparison and the list is built again.
    memo.onCallRevision = onCallRevision;
    memo.known = true;
    return memo.nodes;
}

bool ScenForceGroup::IsSameTree(const ScenForceGroup& other) const
{
    return ScenForceNode::IsSameTree(other);
}

// Equal roots, equal counts and one index contained in the other mean the same set of units. How
// they are arranged is not compared; IsSameTree does that.
bool ScenForceGroup::HasSameForces(const ScenForceGroup& other) const
{
    return GetForceID() == other.GetForceID() && HasRootForce() == other.HasRootForce() &&
           m_nodeIndex.size() == other.m_nodeIndex.size() && IsSubsetOf(other);
}

bool ScenForceGroup::IsSubsetOf(const ScenForceGroup& other) const
{
    // An empty group counts as a subset of any group.
    for (const ScenForceNode* node : m_nodeIndex)
        if (!other.FindNode(node->GetForceID()))
            return false;
    return true;
}

bool ScenForceGroup::SharesForceWith(const ScenForceGroup& other) const
{
    for (const ScenForceNode* node : other.m_nodeIndex)
        if (FindNode(node->GetForceID()))
            return true;
    return false;
}

bool ScenForceGroup::SharesNonRootForceWith(const ScenForceGroup& other) const
{
    // The root left out is this group's own. The other group's root does count if it is a lower
    // unit here.
    const int32_t rootId = HasRootForce() ? GetForceID() : -1;
    for (const ScenForceNode* node : other.m_nodeIndex)
        if (node->GetForceID() != rootId && FindNode(node->GetForceID()))
            return true;
    return false;
}

// ------------------------------------------------------------------- walks

bool ScenForceGroup::Apply(ForceGroupProcessFunction& function, bool rootLevelOnly,
                           ForceGroupProcessFunction* secondFunction)
{
    if (!HasRootForce())
        return false;
    // The units of a tree live in one database: its liveness is checked once.
    const CPodDatabase* database = GetForceRef().GetHandle().GetDatabase();
    const Walk walk{function, secondFunction, CPodDatabase::IsAlive(database) ? database : nullptr, rootLevelOnly};
    return WalkNode(this, 0, walk);
}

// Visits a unit before its subordinates, the root at depth 0 with a null parent node. True from
// either function ends the whole walk, and the second is not called for a unit at which the first
// did so. The functions must not remove nodes of this group, since the live child sets are being
// walked.
bool ScenForceGroup::WalkNode(ScenForceNode* node, int32_t depth, const Walk& walk)
{
    // A unit whose stored reference names no object is passed over; its
    // subordinates are still walked.
    if (ScenRealForce* unit = node->GetObjectIn(walk.liveDatabase)) {
        if (walk.function.Process(node->GetParent(), unit, depth))
            return true;
        if (walk.secondFunction && walk.secondFunction->Process(node->GetParent(), unit, depth))
            return true;
    }
    // Despite its name the flag lets depth 1 through: the root and its direct children are
    // processed, and the walk stops short of anything lower.
    if (walk.rootLevelOnly && depth != 0)
        return false;
    for (ScenForceNode* child : node->GetChildren())
        if (WalkNode(child, depth + 1, walk))
            return true;
    return false;
}
