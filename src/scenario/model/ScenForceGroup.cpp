#include "scenario/model/ScenForceGroup.h"

#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenForceGroup, CPodPersistent)

namespace {
constexpr int32_t kVersionForceTree = 113;
} // namespace


ScenForceGroup::ScenForceGroup() = default;

ScenForceGroup::~ScenForceGroup() = default;

void ScenForceGroup::Delete()
{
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
        if (archive.IsLoading())
            RebuildIndex();
        return;
    }
    // The old layout cannot hold a tree: a group read from it is empty apart from
    // its member status (its owner builds it anew), and one written to it keeps
    // only its root unit.
    CPodIDPtr<ScenRealForce> oldRoot = GetForceRef();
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
    auto it = m_nodeIndex.find(forceId);
    return it == m_nodeIndex.end() ? nullptr : *it;
}


void ScenForceGroup::IndexNode(ScenForceNode* node)
{
    if (node && node->HasForce())
        m_nodeIndex.insert(node);
}

void ScenForceGroup::IndexSubtree(ScenForceNode* node)
{
    IndexNode(node);
    for (ScenForceNode* child : node->GetChildren())
        IndexSubtree(child);
}

void ScenForceGroup::UnindexNode(ScenForceNode* node)
{
    auto it = m_nodeIndex.find(node->GetForceID());
    if (it != m_nodeIndex.end() && *it == node)
        m_nodeIndex.erase(it);
}

void ScenForceGroup::RebuildIndex()
{
    m_nodeIndex.clear();
    if (HasRootForce())
        IndexSubtree(this);
}

// ------------------------------------------------------------ whole group

void ScenForceGroup::Clear()
{
    ScenForceNode::Clear();
    m_nodeIndex.clear();
    if (m_valuesCache)
        m_valuesCache->date = ZRDateTime(0);
    SetChanged();
}

void ScenForceGroup::SetRootForce(ScenRealForce* force)
{
    Clear();
    SetForce(force);
    if (force)
        IndexNode(this);
}





void ScenForceGroup::CopyChildren(const ScenForceNode& from, ScenForceNode& to)
{
    for (const ScenForceNode* child : from.GetChildren()) {
        auto* copy = new ScenForceNode(&to, nullptr);
        copy->m_force = child->m_force;
        copy->m_forceId = child->m_forceId;
        if (!to.m_children.insert(copy).second) {
            delete copy;
            continue;
        }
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
    destination.RebuildIndex();
}

void ScenForceGroup::CopySubTreeTo(const ScenBaseForce* force, ScenForceGroup& destination) const
{
    if (&destination == this)
        return;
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








// As CopyChildren, but a unit that already has a node in this group is not
// added a second time; its children are still copied, below its own node.

// ---------------------------------------------------------------- comparisons

bool ScenForceGroup::IsSameTree(const ScenForceGroup& other) const
{
    return ScenForceNode::IsSameTree(other);
}

bool ScenForceGroup::HasSameForces(const ScenForceGroup& other) const
{
    return GetForceID() == other.GetForceID() && HasRootForce() == other.HasRootForce() &&
           m_nodeIndex.size() == other.m_nodeIndex.size() && IsSubsetOf(other);
}

bool ScenForceGroup::IsSubsetOf(const ScenForceGroup& other) const
{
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
    return WalkNode(this, 0, function, rootLevelOnly, secondFunction);
}

bool ScenForceGroup::WalkNode(ScenForceNode* node, int32_t depth, ForceGroupProcessFunction& function,
                              bool rootLevelOnly, ForceGroupProcessFunction* secondFunction)
{
    // A unit whose stored reference names no object is passed over; its
    // subordinates are still walked.
    if (ScenRealForce* unit = node->GetObject()) {
        if (function.Process(node->GetParent(), unit, depth))
            return true;
        if (secondFunction && secondFunction->Process(node->GetParent(), unit, depth))
            return true;
    }
    if (rootLevelOnly && depth != 0)
        return false;
    for (ScenForceNode* child : node->GetChildren())
        if (WalkNode(child, depth + 1, function, rootLevelOnly, secondFunction))
            return true;
    return false;
}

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
