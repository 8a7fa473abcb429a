#pragma once
// Questions the planner asks of a force group, each a function object applied
// over the whole tree with a free function of the same name that builds it.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class ScenDump;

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
    GetConstructionEngValueWithinRangeOfLocFunction(int32_t range, const ZRPoint<int32_t>& point, bool anyEngineerWork)
        : m_range(range), m_point(point), m_anyWork(anyEngineerWork)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    CPodFloat GetValue() const { return m_value; }

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    // Counts every engineer at work, not only those building a bridge.
    bool m_anyWork;
    CPodFloat m_value;
};

CPodFloat GetConstructionEngValueWithinRangeOfLoc(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);
// The same over the engineers at work of any kind: the priming and unpriming value.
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

// The first unit on the map that carries bridges and lies within range; with
// building set, only one that is building a bridge.
class GetFirstUnusedBridgeUnitWithinRangeFunction : public ForceGroupProcessFunction {
public:
    GetFirstUnusedBridgeUnitWithinRangeFunction(int32_t range, const ZRPoint<int32_t>& point, bool building)
        : m_range(range), m_point(point), m_building(building)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenRealForce* GetResult() const { return m_found; }

private:
    int32_t m_range;
    ZRPoint<int32_t> m_point;
    bool m_building;
    ScenRealForce* m_found = nullptr;
};

bool HasUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);
ScenRealForce* GetFirstUnusedBridgeUnitWithinRange(ScenForceGroup& group, int32_t range, const ZRPoint<int32_t>& point);

class ScenTask;
class ZRDateTime;

// Into the output group: the forces of the task's group not committed to
// another running task that starts by the time (onlyFree: any other current
// task commits them).
void DetermineUncommittedFG(const ScenTask& task, ScenForceGroup& output, const ZRDateTime& time, bool onlyFree);

// Moves the line and line-support units of the group into the destination
// group; a line root takes the whole group along.
void TransferLineAndLineSptUnits(ScenForceGroup& group, ScenForceGroup& destination);

class ScenMissionPlan;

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
