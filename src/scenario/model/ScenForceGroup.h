#pragma once
// A tree of units by chain of command: each unit hangs below the nearest of its
// superiors that the group holds, siblings in ascending object id of their
// units. The group is itself the root node and keeps an index of its nodes and
// a cache of summed values, recomputed at most once per game minute.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/RecyclingAllocator.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "foundation/pod/PodPersistent.h"

class ForceGroupValues;
class ScenBaseForce;
class ScenDump;
class ScenForceNode;
class ScenRealForce;

// Orders nodes by the object id of their units, taken from the stored reference
// so that ordering never loads a unit.
struct ScenForceNodeCompare {
    using is_transparent = void;
    bool operator()(const ScenForceNode* a, const ScenForceNode* b) const;
    bool operator()(const ScenForceNode* a, int32_t id) const;
    bool operator()(int32_t id, const ScenForceNode* b) const;
};

// Groups are copied and rebuilt many times a minute: their nodes' blocks are
// recycled rather than taken from the heap each time.
using ScenForceNodeSet = std::set<ScenForceNode*, ScenForceNodeCompare, RecyclingAllocator<ScenForceNode*>>;

class ScenForceNode {
public:
    explicit ScenForceNode(ScenForceNode* parent = nullptr, ScenRealForce* force = nullptr);
    ScenForceNode(const ScenForceNode&) = delete;
    ScenForceNode& operator=(const ScenForceNode&) = delete;
    virtual ~ScenForceNode();
    // A plain node's block is recycled; a group's, larger, comes from the heap.
    static void* operator new(size_t size)
    {
        return size == sizeof(ScenForceNode) ? BlockRecycler<sizeof(ScenForceNode)>::Take() : ::operator new(size);
    }
    static void operator delete(void* block, size_t size)
    {
        if (size == sizeof(ScenForceNode))
            BlockRecycler<sizeof(ScenForceNode)>::Give(block);
        else
            ::operator delete(block);
    }

    virtual void SetForce(ScenRealForce* force);
    // The unit must not be a child yet.
    virtual ScenForceNode* AddChild(ScenRealForce* force);
    // The unit must be a child.
    virtual void RemoveChild(ScenRealForce* force);
    virtual void MoveTo(ScenForceNode* newParent);

    // The node's unit, loaded on first use; null for a null reference. Inline
    // while the reference keeps what it found: walks ask it of every node.
    ScenRealForce* GetObject() const
    {
        if (ScenRealForce* kept = m_force.GetKept())
            return kept;
        return LoadObject();
    }
    // The same, trusting that the given database, when the reference names it,
    // is alive (the walk checks that once for the whole tree).
    ScenRealForce* GetObjectIn(const CPodDatabase* liveDatabase) const;
    const CPodIDPtr<ScenRealForce>& GetForceRef() const { return m_force; }
    bool HasForce() const { return !m_force.IsNull(); }
    // The stored object id of the unit; -1 for none.
    int32_t GetForceID() const { return m_forceId; }
    const ScenForceNodeSet& GetChildren() const { return m_children; }
    // Changes whenever the set of children or a child's unit changes.
    uint32_t GetChildrenRevision() const { return m_childrenRevision; }
    ScenForceNode* GetParent() const { return m_parent; }
    void SetParent(ScenForceNode* parent) { m_parent = parent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // The child of that unit, or null.
    ScenForceNode* FindChild(int32_t forceId) const;

    void Clear();
    bool IsSameTree(const ScenForceNode& other) const;
    int CountForces() const;

    // Sets the parent, then stores or loads the node record. Loading checks
    // counts against the input, bounds the depth and refuses a null or repeated
    // child unit (the units seen so far are passed down).
    void Serialise(ScenForceNode* parent, CPodArchive& archive);

    static constexpr int kMaxLoadDepth = 256;

protected:
    friend class ScenForceGroup;
    void LoadRecord(CPodArchive& archive, int depth, std::set<int32_t>& seen);
    void StoreRecord(CPodArchive& archive);
    // Inserts an existing node as a child (takes ownership).
    void AdoptChild(ScenForceNode* child);
    // Takes a child out without deleting it.
    void ReleaseChild(ScenForceNode* child);
    void ChildrenChanged() { ++m_childrenRevision; }
    ScenRealForce* LoadObject() const;

    ScenForceNode* m_parent;
    CPodIDPtr<ScenRealForce> m_force;
    int32_t m_forceId = -1;
    ScenForceNodeSet m_children;
    uint32_t m_childrenRevision = 0;
};

// Inline: every insert and search of a node set compares many times.
inline bool ScenForceNodeCompare::operator()(const ScenForceNode* a, const ScenForceNode* b) const
{
    return a->GetForceID() < b->GetForceID();
}

inline bool ScenForceNodeCompare::operator()(const ScenForceNode* a, int32_t id) const
{
    return a->GetForceID() < id;
}

inline bool ScenForceNodeCompare::operator()(int32_t id, const ScenForceNode* b) const
{
    return id < b->GetForceID();
}

// A function applied to every unit of a group's tree; true stops the walk.
// Function objects are plain values made on the stack by their callers.
class ForceGroupProcessFunction {
public:
    ForceGroupProcessFunction() = default;
    virtual bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) = 0;

protected:
    ~ForceGroupProcessFunction() = default;
};

class ScenForceGroup : public CPodPersistent, public ScenForceNode {
    POD_DECLARE_CLASS(ScenForceGroup)

public:
    ScenForceGroup();
    ~ScenForceGroup() override;

    void Serialise(CPodArchive& archive) override;
    // Takes the group out of its database.
    virtual void Delete();

    int GetMemberStatus() const { return m_memberStatus; }
    void SetMemberStatus(int status);
    const ScenForceNodeSet& GetNodeIndex() const { return m_nodeIndex; }
    int GetNodeCount() const { return static_cast<int>(m_nodeIndex.size()); }
    // The root unit, or null for an empty group.
    ScenRealForce* GetRootForce() const { return GetObject(); }
    // Unique to this group among all groups the process makes, so that a memo
    // keyed by it and the children revision never takes a later group at the
    // same address for this one.
    uint64_t GetSerial() const { return m_serial; }

    // ------------------------------------------------------------- force trees
    bool HasRootForce() const { return HasForce(); }
    ScenForceNode* FindNode(const ScenBaseForce* force) const;
    ScenForceNode* FindNode(int32_t forceId) const;
    bool Contains(const ScenBaseForce* force) const { return FindNode(force) != nullptr; }
    ScenForceNode* FindNearestSuperiorNode(const ScenBaseForce* force) const;
    void IndexNode(ScenForceNode* node);
    void IndexSubtree(ScenForceNode* node);
    void UnindexNode(ScenForceNode* node);
    void RebuildIndex();
    void Clear();
    void SetRootForce(ScenRealForce* force);
    void SetRootForceWithMatchingSubordinates(ScenRealForce* force);
    void SetRootForceAndStatus(int status, ScenRealForce* force);
    void CopyTo(ScenForceGroup& destination) const;
    // CopyTo for a destination that often holds an earlier copy of this group:
    // when its tree is still node for node this one's, its nodes stay and take
    // this group's unit references again (nothing is made or freed). Either
    // way the destination ends as CopyTo leaves it, but for its nodes'
    // addresses and children revisions.
    void CopyToReusingNodes(ScenForceGroup& destination) const;
    void CopySubTreeTo(const ScenBaseForce* force, ScenForceGroup& destination) const;
    static void CopyChildren(const ScenForceNode& from, ScenForceNode& to);
    int AddGroup(const ScenForceGroup& other);
    void AddForceTree(const ScenForceNode& node);
    int AddEachNodeOf(const ScenForceGroup& other);
    // While one lives, the group's adds remember which children of a node hang
    // directly below its unit (no add below that node can move them), so that a
    // run of adds into one wide level does not walk every sibling each time.
    // Nothing but the group's own adds may change the group, or any unit's
    // superior, while it lives.
    class AddingScope {
    public:
        explicit AddingScope(ScenForceGroup& group);
        ~AddingScope();
        AddingScope(const AddingScope&) = delete;
        AddingScope& operator=(const AddingScope&) = delete;

    private:
        ScenForceGroup* m_group = nullptr;
    };
    int GraftGroup(ScenRealForce* anchor, const ScenForceGroup& other);
    int RemoveGroup(const ScenForceGroup& other);
    int RemoveForceTree(const ScenForceNode& node);
    // The root cannot be removed here (use RemoveGroup or Clear): nothing happens.
    void RemoveForce(const ScenBaseForce* force);
    bool IsSameTree(const ScenForceGroup& other) const;
    bool HasSameForces(const ScenForceGroup& other) const;
    bool IsSubsetOf(const ScenForceGroup& other) const;
    bool SharesForceWith(const ScenForceGroup& other) const;
    bool SharesNonRootForceWith(const ScenForceGroup& other) const;
    // The root has no units below it.
    bool IsSingleForce() const { return GetChildCount() == 0; }
    // The root's children in order, but for those whose units cannot be ready
    // for on-call support now: those that never can
    // (ScenBaseForce::MayBeReadyForOnCallSupport) and those whose current task
    // is not of that type. A call for fire asks each child of wide groups, and
    // few batteries are on such a task.
    const std::vector<ScenForceNode*>& GetOnCallSupportChildren() const;

    // --------------------------------------------------------- walks and values
    bool Apply(ForceGroupProcessFunction& function, bool rootLevelOnly = false,
               ForceGroupProcessFunction* secondFunction = nullptr);
    ForceGroupValues* GetValues(bool recompute = false);
    bool IsValuesStale() const;
    bool HasValuesCache() const { return m_valuesCache != nullptr; }
    ForceGroupValues* CreateValuesCache();
    ForceGroupValues* GetValuesCache() const { return m_valuesCache.get(); }
    // 0 reachable, 1 reachable on foot only, 2 not reachable.
    int GetReachability(const ZRPoint<int32_t>& point);
    int GetReachableFirepower(const ZRPoint<int32_t>& point, CPodFloat threshold, CPodFloat& value);
    ScenRealForce* ChooseBase() const;
    void DetermineStockRequirements(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                    CPodFloat fuelFactor);

private:
    struct Walk {
        ForceGroupProcessFunction& function;
        ForceGroupProcessFunction* secondFunction;
        const CPodDatabase* liveDatabase;
        bool rootLevelOnly;
    };
    static bool WalkNode(ScenForceNode* node, int32_t depth, const Walk& walk);
    // Gives each node of to the reference of its node in from while the two
    // trees match; false at the first difference.
    static bool RetakeReferences(const ScenForceNode& from, ScenForceNode& to);
    void CopyChildrenNotHere(const ScenForceNode& from, ScenForceNode& to);
    // Reachability steps 1 to 3; false for an empty group.
    bool TestReachable(const ZRPoint<int32_t>& point, bool& reachable, int& groupClass);
    bool FootGridConnects(const ZRPoint<int32_t>& point) const;
    void AddMatchingSubordinates(ScenForceNode* node);
    void AddStatusSubordinates(ScenForceNode* node, int status);
    // The children of superior that an add of a unit below it may move: the
    // remembered ones while an adding scope lives, else every child.
    std::vector<ScenForceNode*> MovableChildren(ScenForceNode& superior);
    void NoteChildAdded(ScenForceNode& parent, ScenForceNode* child);
    void NoteChildMoved(ScenForceNode& from, ScenForceNode& to, ScenForceNode* child);

    // The memo of GetOnCallSupportChildren. Its inputs: the children and their
    // units (the children revision), the units' establishments (the
    // establishment change count; an establishment's capabilities do not change
    // in a game) and the types of the units' current tasks (the on-call
    // revision, ScenTask::GetOnCallSupportRevision: a unit left out moves it
    // before it can hold a task of the type, whether its unit or task object is
    // made, loaded, replaced or retyped, or its reference set).
    struct OnCallSupportChildren {
        std::vector<ScenForceNode*> nodes;
        uint32_t childrenRevision = 0;
        uint32_t estabChanges = 0;
        uint32_t onCallRevision = 0;
        bool known = false;
    };
    mutable OnCallSupportChildren m_onCallSupportChildren;

    // For each node, its children that do not hang directly below its unit.
    using MovableMap = std::unordered_map<const ScenForceNode*, std::vector<ScenForceNode*>>;

    int32_t m_memberStatus = 0;
    uint64_t m_serial;
    std::unique_ptr<MovableMap> m_movable;
    ScenForceNodeSet m_nodeIndex;
    std::unique_ptr<ForceGroupValues> m_valuesCache;
};

// The more senior of two units for tree building.
ScenRealForce* SelectSeniorForce(ScenRealForce* a, ScenRealForce* b);
