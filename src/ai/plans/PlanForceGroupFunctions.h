#pragma once
// Questions the planner asks of a force group, each a function object applied
// over the whole tree with a free function of the same name that builds it.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class MapMovementTable;
class ScenDump;
class ScenMissionPlan;
class ScenTask;

// ---- what every member of the family shares

// The force is within range of the point: not farther from it than range.
bool IsForceWithinRange(const ScenBaseForce& force, const ZRPoint<int32_t>& point, int32_t range);
// Adds the force alone to the group, hung below its nearest superior there.
void AddForceToGroup(ScenForceGroup& group, ScenRealForce* force);
// The current scenario's movement grid of the class and crossing kind (0 as
// they are, 2 crossing points open); null without one.
MapMovementTable* GetScenarioMovementGrid(int movementClass, int kind);

// Appends every unit of the group, in walk order.
class SeedVectorOfUnitsFunction : public ForceGroupProcessFunction {
public:
    explicit SeedVectorOfUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units) : m_units(units) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    std::vector<CPodPtr<ScenRealForce>>& m_units;
};

void CollectForceGroupUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units);

// Adds each unit's stock requirements to a dump.
class DetermineStockRequirementsFunction : public ForceGroupProcessFunction {
public:
    DetermineStockRequirementsFunction(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                       CPodFloat fuelFactor)
        : m_dump(dump), m_ammoFactor(ammoFactor), m_basicsFactor(basicsFactor), m_fuelFactor(fuelFactor)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenDump& m_dump;
    CPodFloat m_ammoFactor;
    CPodFloat m_basicsFactor;
    CPodFloat m_fuelFactor;
};

void DetermineStockRequirements(ScenForceGroup& group, ScenDump& dump, CPodFloat ammoFactor,
                                CPodFloat basicsFactor, CPodFloat fuelFactor);

// The depth of the deepest unit of the group (0 for a group of its root alone).
class GetLevelsFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    int32_t GetLevels() const { return m_levels; }

private:
    int32_t m_levels = 0;
};

int32_t GetLevels(ScenForceGroup& group);

// Collects the group's bases; the most senior of them answers (a base under the
// group's root first, then by seniority), null when none.
class GetSeniorBaseSubForceFunction : public ForceGroupProcessFunction {
public:
    explicit GetSeniorBaseSubForceFunction(ScenRealForce* root) : m_root(root) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenRealForce* GetSeniorBase() const;

private:
    ScenRealForce* m_root;
    std::vector<ScenRealForce*> m_bases;
};

ScenRealForce* GetSeniorBaseSubForce(ScenForceGroup& group);

// The unit nearest the point among those within range of it (HQs only when
// asked); the first of equal distances wins; none at 99999 or beyond.
class GetClosestUnitFunction : public ForceGroupProcessFunction {
public:
    GetClosestUnitFunction(int32_t range, const ZRPoint<int32_t>& point, bool hqOnly)
        : m_range(range), m_point(point), m_hqOnly(hqOnly)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenRealForce* GetResult() const { return m_closest; }

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    bool m_hqOnly;
    int32_t m_bestDistance = 99999;
    ScenRealForce* m_closest = nullptr;
};

ScenRealForce* GetClosestUnit(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point, bool hqOnly);

class ScenAllocation;
class ScenAllocationRequirement;

// Ties each unit's allocation resource to the requirement: assigned, fixed and
// listed as pre-assigned in the requirement's allocation. A unit without an
// unassigned resource is passed over.
class PreAllocateResourcesFunction : public ForceGroupProcessFunction {
public:
    PreAllocateResourcesFunction(ScenAllocationRequirement& requirement, ScenAllocation& allocation)
        : m_requirement(requirement), m_allocation(allocation)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenAllocationRequirement& m_requirement;
    ScenAllocation& m_allocation;
};

void PreAllocateResources(ScenForceGroup& group, ScenAllocationRequirement& requirement, ScenAllocation& allocation);

// ---- questions about the engineers around a crossing site

// Adds engineer value x average condition of each unit building a bridge
// within range (halved while it routs or recovers from a rout).
class GetConstructionEngValueWithinRangeOfLocFunction : public ForceGroupProcessFunction {
public:
    GetConstructionEngValueWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point)
        : GetConstructionEngValueWithinRangeOfLocFunction(range, point, false)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    CPodFloat GetValue() const { return m_value; }

protected:
    GetConstructionEngValueWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point, bool anyEngineerWork)
        : m_range(range), m_point(point), m_anyWork(anyEngineerWork)
    {
    }

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    // Counts every engineer at work, not only those building a bridge.
    bool m_anyWork;
    CPodFloat m_value;
};

// The same over the engineers at work of any kind: the priming and unpriming value.
class GetPrimeUnprimeEngValueWithinRangeOfLocFunction : public GetConstructionEngValueWithinRangeOfLocFunction {
public:
    GetPrimeUnprimeEngValueWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point)
        : GetConstructionEngValueWithinRangeOfLocFunction(range, point, true)
    {
    }
};

CPodFloat GetConstructionEngValueWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);
CPodFloat GetPrimeUnprimeEngValueWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);

// Adds each unit building a bridge within range to the output group.
class GetConstructionEngUnitsWithinRangeOfLocFunction : public ForceGroupProcessFunction {
public:
    GetConstructionEngUnitsWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point, ScenForceGroup& output)
        : m_range(range), m_point(point), m_output(output)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    ScenForceGroup& m_output;
};

void GetConstructionEngUnitsWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point,
                                             ScenForceGroup& output);

// The first unit on the map that carries bridges and lies within range.
class GetFirstUnusedBridgeUnitWithinRangeFunction : public ForceGroupProcessFunction {
public:
    GetFirstUnusedBridgeUnitWithinRangeFunction(int32_t range, const ZRPoint<int32_t>& point)
        : GetFirstUnusedBridgeUnitWithinRangeFunction(range, point, false)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenRealForce* GetResult() const { return m_found; }

protected:
    // With building set, only a unit that is building a bridge.
    GetFirstUnusedBridgeUnitWithinRangeFunction(int32_t range, const ZRPoint<int32_t>& point, bool building)
        : m_range(range), m_point(point), m_building(building)
    {
    }

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    bool m_building;
    ScenRealForce* m_found = nullptr;
};

// Stops at the first unit on the map that carries bridges, is building a
// bridge and lies within range.
class HasUnusedBridgeUnitWithinRangeFunction : public GetFirstUnusedBridgeUnitWithinRangeFunction {
public:
    HasUnusedBridgeUnitWithinRangeFunction(int32_t range, const ZRPoint<int32_t>& point)
        : GetFirstUnusedBridgeUnitWithinRangeFunction(range, point, true)
    {
    }
    bool GetResult() const { return GetFirstUnusedBridgeUnitWithinRangeFunction::GetResult() != nullptr; }
};

bool HasUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);
ScenRealForce* GetFirstUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);

// Appends each force's previous task before the task in the plan, once each.
class GetPrevTasksFunction : public ForceGroupProcessFunction {
public:
    GetPrevTasksFunction(const ScenMissionPlan& plan, const ScenTask* task, std::vector<CPodPtr<ScenTask>>& tasks)
        : m_plan(plan), m_task(task), m_tasks(tasks)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    const ScenMissionPlan& m_plan;
    const ScenTask* m_task;
    std::vector<CPodPtr<ScenTask>>& m_tasks;
};

void GetPrevTasks(ScenForceGroup& group, const ScenMissionPlan& plan, const ScenTask* task,
                  std::vector<CPodPtr<ScenTask>>& tasks);

// ---- engagement, bridges and reach

// Stops at the first unit on the map, not static, engaged or firing in the
// last 15 minutes and within its radius of the point: 3000 for a hard or mixed
// target, 1000 for a soft one.
class HasEngagedUnitWithinRangeFunction : public ForceGroupProcessFunction {
public:
    explicit HasEngagedUnitWithinRangeFunction(const ZRPoint<int32_t>& point) : m_point(point) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    bool GetResult() const { return m_found; }

private:
    ZRPoint<int32_t> m_point;
    bool m_found = false;
};

bool HasEngagedUnitWithinRange(ScenForceGroup& group, const ZRPoint<int32_t>& point);

// Appends every unit that carries bridges, on the map or not.
class GetBridgingEngUnitsFunction : public ForceGroupProcessFunction {
public:
    explicit GetBridgingEngUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units) : m_units(units) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    std::vector<CPodPtr<ScenRealForce>>& m_units;
};

void GetBridgingEngUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units);

// The bridges the group's units carry.
class GetBridgeCountFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    int64_t GetCount() const { return m_count; }

private:
    int64_t m_count = 0;
};

bool HasBridges(ScenForceGroup& group);

// The first unit whose location its own movement class cannot join to the
// point on the tables as they are.
class GetFirstUnreachableUnitFunction : public ForceGroupProcessFunction {
public:
    explicit GetFirstUnreachableUnitFunction(const ZRPoint<int32_t>& point) : m_point(point) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenRealForce* GetResult() const { return m_found; }

private:
    ZRPoint<int32_t> m_point;
    ScenRealForce* m_found = nullptr;
};

ScenRealForce* GetFirstUnreachableUnit(ScenForceGroup& group, const ZRPoint<int32_t>& point);

// Stops at the first unit that reaches the destination (moved off an
// impassable cell first) only with the crossing points open.
class MustRebuildBridgeFunction : public ForceGroupProcessFunction {
public:
    explicit MustRebuildBridgeFunction(const ZRPoint<int32_t>& destination) : m_destination(destination) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    bool GetResult() const { return m_found; }

private:
    ZRPoint<int32_t> m_destination;
    bool m_found = false;
};

bool MustRebuildBridge(ScenForceGroup& group, const ZRPoint<int32_t>& destination);

// ---- units by category and place

// Appends each unit on the map of the category.
class CollectCategoryUnitsFunction : public ForceGroupProcessFunction {
public:
    CollectCategoryUnitsFunction(int category, std::vector<CPodPtr<ScenRealForce>>& units)
        : m_category(category), m_units(units)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    int m_category;
    std::vector<CPodPtr<ScenRealForce>>& m_units;
};

class GetLineSupportUnitsFunction : public CollectCategoryUnitsFunction {
public:
    explicit GetLineSupportUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units);
};

class GetSupportUnitsFunction : public CollectCategoryUnitsFunction {
public:
    explicit GetSupportUnitsFunction(std::vector<CPodPtr<ScenRealForce>>& units);
};

void GetLineSupportUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units);
void GetSupportUnits(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units);

// Stops at the first unit on the map (within range - 300 of the point, unless
// the point is unset) whose side sees an enemy assault within the assault
// radius of it.
class IsEnemyAssaultingWithinRangeFunction : public ForceGroupProcessFunction {
public:
    IsEnemyAssaultingWithinRangeFunction(const ZRPoint<int32_t>& point, int32_t range, int32_t assaultRadius)
        : m_point(point), m_range(range), m_assaultRadius(assaultRadius)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    bool GetResult() const { return m_found; }

private:
    ZRPoint<int32_t> m_point;
    int32_t m_range;
    int32_t m_assaultRadius;
    bool m_found = false;
};

bool IsEnemyAssaultingWithinRange(ScenForceGroup& group, const ZRPoint<int32_t>& point, int32_t range,
                                  int32_t assaultRadius);

// Adds each unit dug in, entrenched or fortified within range of the point.
class GetDugInDefendersFunction : public ForceGroupProcessFunction {
public:
    GetDugInDefendersFunction(ScenForceGroup& output, const ZRPoint<int32_t>& point, int32_t range)
        : m_output(output), m_point(point), m_range(range)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_output;
    ZRPoint<int32_t> m_point;
    int32_t m_range;
};

void GetDugInDefenders(ScenForceGroup& group, ScenForceGroup& output, const ZRPoint<int32_t>& point, int32_t range);

// Adds each unit within range of the point, on the map or not.
class GetUnitsWithinRangeOfLocFunction : public ForceGroupProcessFunction {
public:
    GetUnitsWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point, ScenForceGroup& output)
        : m_range(range), m_point(point), m_output(output)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    ScenForceGroup& m_output;
};

void GetUnitsWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point,
                              ScenForceGroup& output);

// ---- culls: the units of the culled group that the assigned group holds
// (or does not hold) are gathered, then removed from it

class CullUnitsNotAssignedToFunction : public ForceGroupProcessFunction {
public:
    explicit CullUnitsNotAssignedToFunction(const ScenForceGroup& assigned) : m_assigned(assigned) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    const ScenForceGroup& GetGathered() const { return m_gathered; }

protected:
    CullUnitsNotAssignedToFunction(const ScenForceGroup& assigned, bool gatherAssigned)
        : m_assigned(assigned), m_gatherAssigned(gatherAssigned)
    {
    }

private:
    const ScenForceGroup& m_assigned;
    bool m_gatherAssigned = false;
    ScenForceGroup m_gathered;
};

class CullUnitsAssignedToFunction : public CullUnitsNotAssignedToFunction {
public:
    explicit CullUnitsAssignedToFunction(const ScenForceGroup& assigned)
        : CullUnitsNotAssignedToFunction(assigned, true)
    {
    }
};

void CullUnitsNotAssignedTo(const ScenForceGroup& assigned, ScenForceGroup& culled);
void CullUnitsAssignedTo(const ScenForceGroup& assigned, ScenForceGroup& culled);

// ---- supply and place

// The mean fuel level of the supplying bases' depots over the units whose
// type carries fuel: a unit without a supplying base, or whose depot's
// standard stock holds no fuel, counts 0; 1.0 when no unit counts.
class GetAveFuelLevelForSupplyingDepotsFunction : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    CPodFloat GetAverage() const;

private:
    int32_t m_count = 0;
    CPodFloat m_sum;
};

CPodFloat GetAveFuelLevelForSupplyingDepots(ScenForceGroup& group);

// Moves every unit to the point.
class SetFGLocationFunction : public ForceGroupProcessFunction {
public:
    explicit SetFGLocationFunction(const ZRPoint<int32_t>& point) : m_point(point) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ZRPoint<int32_t> m_point;
};

void SetFGLocation(ScenForceGroup& group, const ZRPoint<int32_t>& point);

// ---- orderings over units and groups: whether a goes before b

// A base directly under the group's root first, then the more senior.
struct CompareBaseSubForces {
    const ScenRealForce* root = nullptr;
    bool operator()(const ScenRealForce* a, const ScenRealForce* b) const;
};

// The group whose root is of the smaller formation (the larger echelon code) first.
struct CompareGroupsByEchelon {
    bool operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const;
};

// A group's reference location: its root's location, or, when the plan finds
// a latest task of the root, that task's location; unset without a root.
ZRPoint<int32_t> GetGroupReferenceLocation(const ScenForceGroup& group, const ScenMissionPlan* plan);

// The group whose reference location lies nearer the point first.
struct CompareGroupsByDistance {
    ZRPoint<int32_t> point;
    const ScenMissionPlan* plan = nullptr;
    bool operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const;
};

// A group whose reference location the grid joins to the point first, then the nearer.
struct CompareGroupsByConnectionAndDistance {
    ZRPoint<int32_t> point;
    MapMovementTable* grid = nullptr;
    const ScenMissionPlan* plan = nullptr;
    bool operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const;
};

// The given group first, then groups that carry bridges.
struct CompareGroupsByBridgesFirst {
    const ScenForceGroup* first = nullptr;
    bool operator()(const CPodPtr<ScenForceGroup>& a, const CPodPtr<ScenForceGroup>& b) const;
};

// ---- collections that build on the family

// A unit that can answer a call for fire, with the factor by which its
// commander's distance and judgement lower its answer.
struct OnCallSupportCandidate {
    CPodPtr<ScenRealForce> unit;
    // Marks the candidate as used by the fire-support step.
    int32_t used = 0;
    CPodFloat factor{1};
};

// The artillery ready for on-call support around the group's root: the root
// itself, its direct subordinates, the direct subordinates of the core groups
// of up to 99 superiors' current missions, and, with includePlayerTasks for a
// root under human control, the same around the forces of the player's tasks.
void CollectOnCallSupport(ScenForceGroup& group, std::vector<OnCallSupportCandidate>& candidates,
                          bool includePlayerTasks);
// The sub-trees of the root's direct subordinates on the map that can bombard
// (or are artillery with a unit able to bombard), merged into the output.
void CollectBombardSubTrees(ScenForceGroup& group, ScenForceGroup& output);
// The root's direct subordinates on the map that are headquarters, not of
// artillery, and neither routing nor recovering from a rout.
void CollectNonArtilleryHQs(ScenForceGroup& group, std::vector<CPodPtr<ScenRealForce>>& units);
