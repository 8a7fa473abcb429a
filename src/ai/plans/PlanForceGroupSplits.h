#pragma once
// The members of the force-group family that divide a group: by who reaches
// a destination, by engineers, by who is still free after a task, by who is
// cut off, by fuel, and the move of a group's line units into another group.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/model/ScenForceGroup.h"

class MapMovementTable;
class ScenMissionPlan;
class ScenTask;

using ForceGroupVector = std::vector<CPodPtr<ScenForceGroup>>;

// Each unit (but those left out) becomes a group of its own in the vector of
// reachable, bridge-reachable or unreachable groups, or joins the first group
// of that vector (nearest first, then the smaller formation, then the older)
// that it can reach and that lies within range of it. The unit stands where
// it is, or where its latest task in the plan puts it.
class SplitForceByReachabilityAndReasonableRangeFunction : public ForceGroupProcessFunction {
public:
    SplitForceByReachabilityAndReasonableRangeFunction(const ZRPoint<int32_t>& destination, int32_t range,
                                                       const std::vector<CPodPtr<ScenRealForce>>& leftOut,
                                                       ForceGroupVector& reachable, ForceGroupVector& bridgeReachable,
                                                       ForceGroupVector& unreachable, const ScenMissionPlan* plan);
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    // Puts each vector in the order its last placement left it.
    void Finish();

private:
    // What a vector's groups are judged by; one entry for each group, in step with it.
    struct Entry {
        ZRPoint<int32_t> reference;
        int echelon = 0;
    };
    struct Target {
        ForceGroupVector* groups = nullptr;
        std::vector<Entry> entries;
        // The point the vector was last ordered from, and how many groups it then held.
        ZRPoint<int32_t> orderedFrom;
        size_t ordered = 0;
    };
    void Place(Target& target, ScenRealForce* force, const ZRPoint<int32_t>& reference, MapMovementTable* grid);
    void Order(Target& target);

    ZRPoint<int32_t> m_destination;
    int32_t m_range;
    const std::vector<CPodPtr<ScenRealForce>>& m_leftOut;
    const ScenMissionPlan* m_plan;
    Target m_targets[3];
};

void SplitForceByReachabilityAndReasonableRange(ScenForceGroup& group, const ZRPoint<int32_t>& destination,
                                                int32_t range, const std::vector<CPodPtr<ScenRealForce>>& leftOut,
                                                ForceGroupVector& reachable, ForceGroupVector& bridgeReachable,
                                                ForceGroupVector& unreachable, const ScenMissionPlan* plan);

// Merges each group of the vector that cannot fight (no line unit both not
// routing and usable) into the nearest fit group that it can reach, or else
// into the nearest group of the next vector with line units; a merged group
// leaves the vector emptied.
void MergeUnfitReachabilityGroups(ForceGroupVector& groups, ForceGroupVector* next);

// On-map units with engineers to one group, the others to the other.
class SplitFGByEngValueFunction : public ForceGroupProcessFunction {
public:
    SplitFGByEngValueFunction(ScenForceGroup& engineers, ScenForceGroup& others)
        : m_engineers(engineers), m_others(others)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_engineers;
    ScenForceGroup& m_others;
};

void SplitFGByEngValue(ScenForceGroup& group, ScenForceGroup& engineers, ScenForceGroup& others);

// Gathers the group's Line and Line Support units; the gathered units then
// leave the group for the destination.
class TransferLineAndLineSptUnitsFunction : public ForceGroupProcessFunction {
public:
    explicit TransferLineAndLineSptUnitsFunction(ScenForceGroup& destination) : m_destination(destination) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    void Transfer(ScenForceGroup& group);

private:
    ScenForceGroup& m_destination;
    ScenForceGroup m_gathered;
};

void TransferLineAndLineSptUnits(ScenForceGroup& group, ScenForceGroup& destination);

// Into the output group: the units of the task's group without a next task in
// the task's plan, and, unless onlyFree, those whose next task starts more
// than a minute after the task ends. The earliest next start is lowered to
// every next start seen; the answer is the next task of an uncommitted unit
// that started at the earliest start when it was seen.
class DetermineUncommittedFGFunction : public ForceGroupProcessFunction {
public:
    DetermineUncommittedFGFunction(const ScenTask& task, ScenForceGroup& output, ZRDateTime& earliest, bool onlyFree)
        : m_task(task), m_output(output), m_earliest(earliest), m_onlyFree(onlyFree)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;
    ScenTask* GetResult() const { return m_result; }

private:
    const ScenTask& m_task;
    ScenForceGroup& m_output;
    ZRDateTime& m_earliest;
    bool m_onlyFree;
    ScenTask* m_result = nullptr;
};

ScenTask* DetermineUncommittedFG(const ScenTask& task, ScenForceGroup& output, ZRDateTime& earliest, bool onlyFree);

// Each unit but the root and the one left out that reaches neither the
// headquarters nor the task location, and each static unit that cannot act
// on the task location, as a group of the output; a unit that can move joins
// the output group it can reach instead.
class DetermineIsolatedFGsFunction : public ForceGroupProcessFunction {
public:
    DetermineIsolatedFGsFunction(ForceGroupVector& output, const ZRPoint<int32_t>& headquarters,
                                 const ZRPoint<int32_t>& taskLocation, const ScenRealForce* leftOut,
                                 const ScenRealForce* root, int taskType)
        : m_output(output), m_headquarters(headquarters), m_taskLocation(taskLocation), m_leftOut(leftOut),
          m_root(root), m_taskType(taskType)
    {
    }
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    bool CanActOnTask(const ScenRealForce& force) const;

    ForceGroupVector& m_output;
    ZRPoint<int32_t> m_headquarters;
    ZRPoint<int32_t> m_taskLocation;
    const ScenRealForce* m_leftOut;
    const ScenRealForce* m_root;
    int m_taskType;
};

// extra is passed on by the callers and not read.
void DetermineIsolatedFGs(ScenForceGroup& group, ForceGroupVector& output, const ZRPoint<int32_t>& headquarters,
                          const ZRPoint<int32_t>& taskLocation, const ScenRealForce* leftOut, int taskType,
                          int32_t extra);

// Adds each unit whose fuel is below the level.
class GetLowOnFuelFGFunction : public ForceGroupProcessFunction {
public:
    GetLowOnFuelFGFunction(ScenForceGroup& output, CPodFloat level) : m_output(output), m_level(level) {}
    bool Process(ScenForceNode* parent, ScenRealForce* force, int32_t depth) override;

private:
    ScenForceGroup& m_output;
    CPodFloat m_level;
};

void GetLowOnFuelFG(ScenForceGroup& group, ScenForceGroup& output, CPodFloat level);
