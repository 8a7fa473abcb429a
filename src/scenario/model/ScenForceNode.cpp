/*
 * Keeps a tree of force nodes in which a node owns its children and deletes them along with
 * itself. The children sit in a set that is searched by the cached force id, so lookups and
 * loading need the id but not the unit behind it. Adding, removing or moving a node calls
 * ChildrenChanged on the parent concerned. Serialise sets the parent and then StoreRecord or
 * LoadRecord recurses through the tree, writing or reading a node before its children.
 */
#include <set>

#include "foundation/pod/PodArchive.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenRealForce.h"

ScenForceNode::ScenForceNode(ScenForceNode* parent, ScenRealForce* force) : m_parent(parent)
{
    ScenForceNode::SetForce(force);
}

ScenForceNode::~ScenForceNode()
{
    for (ScenForceNode* child : m_children)
        delete child;
}

void ScenForceNode::SetForce(ScenRealForce* force)
{
    m_force = force;
    // The id is kept beside the reference so that the child set can be searched without loading
    // the force; -1 stands for no force.
    m_forceId = force ? force->GetObjectID() : -1;
    if (m_parent)
        m_parent->ChildrenChanged();
}

ScenForceNode* ScenForceNode::AddChild(ScenRealForce* force)
{
    auto* child = new ScenForceNode(this, force);
    m_children.insert(child);
    // The constructor has already notified this node through SetForce, but before the insert; this
    // call covers the set as it now stands.
    ChildrenChanged();
    return child;
}

void ScenForceNode::RemoveChild(ScenRealForce* force)
{
    if (!force)
        return;
    auto it = m_children.find(force->GetObjectID());
    if (it == m_children.end())
        return;
    // The pointer is taken before the erase, which invalidates the iterator; the delete then takes
    // the whole subtree.
    ScenForceNode* child = *it;
    m_children.erase(it);
    ChildrenChanged();
    delete child;
}

void ScenForceNode::MoveTo(ScenForceNode* newParent)
{
    // The node moves with its children and nothing is deleted. With a null newParent it ends up
    // detached, and no node owns it.
    if (m_parent)
        m_parent->ReleaseChild(this);
    m_parent = newParent;
    if (newParent) {
        newParent->m_children.insert(this);
        newParent->ChildrenChanged();
    }
}

void ScenForceNode::AdoptChild(ScenForceNode* child)
{
    child->m_parent = this;
    m_children.insert(child);
    ChildrenChanged();
}

void ScenForceNode::ReleaseChild(ScenForceNode* child)
{
    auto it = m_children.find(child->GetForceID());
    // A matching id is not enough, since another node may carry the same one, so the pointer must
    // match too.
    if (it != m_children.end() && *it == child) {
        m_children.erase(it);
        ChildrenChanged();
    }
}

ScenRealForce* ScenForceNode::LoadObject() const
{
    return m_force.Get();
}

ScenRealForce* ScenForceNode::GetObjectIn(const CPodDatabase* liveDatabase) const
{
    const CPodObjectHandle& handle = m_force.GetHandle();
    if (handle.IsResolved() && handle.GetDatabase() == liveDatabase) {
        if (CPodPersistent* object = handle.GetObject()) {
            // An exact class match allows the cheap cast; any other class is checked by
            // dynamic_cast, which gives null if it is no ScenRealForce.
            if (handle.GetClassNumber() == ScenRealForce::StaticClassNumber())
                return static_cast<ScenRealForce*>(object);
            return dynamic_cast<ScenRealForce*>(object);
        }
    }
    return m_force.Get();
}

ScenForceNode* ScenForceNode::FindChild(int32_t forceId) const
{
    auto it = m_children.find(forceId);
    return it == m_children.end() ? nullptr : *it;
}

void ScenForceNode::Clear()
{
    if (m_parent)
        m_parent->ChildrenChanged();
    m_parent = nullptr;
    m_force.SetNull();
    m_forceId = -1;
    for (ScenForceNode* child : m_children)
        delete child;
    m_children.clear();
    ChildrenChanged();
}

bool ScenForceNode::IsSameTree(const ScenForceNode& other) const
{
    if (m_forceId != other.m_forceId || HasForce() != other.HasForce() ||
        m_children.size() != other.m_children.size())
        return false;
    auto mine = m_children.begin();
    // The sizes were found equal above, so mine cannot run past its end.
    for (auto theirs = other.m_children.begin(); theirs != other.m_children.end(); ++theirs, ++mine)
        if (!(*mine)->IsSameTree(**theirs))
            return false;
    return true;
}

int ScenForceNode::CountForces() const
{
    if (!HasForce())
        return 0;
    int count = 1;
    for (const ScenForceNode* child : m_children)
        count += child->CountForces();
    return count;
}

void ScenForceNode::Serialise(ScenForceNode* parent, CPodArchive& archive)
{
    m_parent = parent;
    if (archive.IsStoring()) {
        StoreRecord(archive);
        return;
    }
    // One set serves the whole tree, so a unit named twice is refused wherever the two records
    // stand.
    std::set<int32_t> seen;
    LoadRecord(archive, 0, seen);
}

void ScenForceNode::StoreRecord(CPodArchive& archive)
{
    archive.TransferObject(m_force);
    int32_t count = static_cast<int32_t>(m_children.size());
    archive.Transfer(count);
    for (ScenForceNode* child : m_children)
        child->StoreRecord(archive);
}

// The children of a record are ordered by the object ids stored in their
// references, so no unit is loaded while the tree is read.
void ScenForceNode::LoadRecord(CPodArchive& archive, int depth, std::set<int32_t>& seen)
{
    // The limit keeps a damaged file from exhausting the stack through recursion.
    if (depth > kMaxLoadDepth)
        throw CPodBadDataException();
    for (ScenForceNode* child : m_children)
        delete child;
    m_children.clear();
    ChildrenChanged();
    archive.TransferObject(m_force);
    m_forceId = m_force.IsNull() ? -1 : m_force.GetStoredObjectID();
    if (!m_force.IsNull() && !seen.insert(m_forceId).second)
        throw CPodBadDataException();
    int32_t count = 0;
    // A child record is at least its reference word and its count.
    archive.TransferCount(count, 8);
    // Only the root of an empty group has no unit, and it has no children.
    if (m_force.IsNull() && count != 0)
        throw CPodBadDataException();
    for (int32_t i = 0; i < count; ++i) {
        auto* child = new ScenForceNode(this, nullptr);
        try {
            child->LoadRecord(archive, depth + 1, seen);
        } catch (...) {
            // The child is not yet in m_children, so nothing else would delete it.
            delete child;
            throw;
        }
        // The insert waits until the record is read, because the child's place in the set depends
        // on the id read there.
        if (!child->HasForce() || !m_children.insert(child).second) {
            delete child;
            throw CPodBadDataException();
        }
        ChildrenChanged();
    }
}
