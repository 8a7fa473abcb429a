#pragma once
// Small stateless rules the planners share: the orderings they sort slots,
// sub-forces, units and tasks by, membership tests on their lists, the
// nearest reachable group, the geometry of a formation of a given size, the
// test whether a unit's state calls for a review of its move, the force ratio
// a task type is weighed against, and the re-timing of a unit's current
// mission plans.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ForceGroupPlacement;
class ForceGroupValues;
class ScenBaseForce;
class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenSubForceGroup;
class ScenTask;
class SubForceObjective;

// The force ratio against which a task of the type is weighed; flagSet gives
// the lower figure of the holding tasks. 0 outside the task types.
CPodFloat GetTaskRatioThreshold(int taskType, bool flagSet);

// ---- orderings: whether the first element goes before the second

// Task slots by value (their priority), highest first.
struct CompareSlotsByValue {
    bool operator()(const SubForceObjective* a, const SubForceObjective* b) const;
};

// Formation sub-group slots by their first weight (the Personnel share),
// highest first.
struct CompareSubGroupSlotsByWeight {
    bool operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const;
};

// Formation sub-group slots by role code, lowest first; past that, the one
// whose group's longest bombard range is shorter. Not a strict order (a later
// role with the shorter range also goes first): sort with it only through
// StableMergeSort.
struct CompareSubGroupSlotsByRole {
    bool operator()(const ForceGroupPlacement* a, const ForceGroupPlacement* b) const;
};

// Sub-forces by their personnel figure, largest first.
struct CompareSubForcesBySize {
    bool operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const;
};

// Sub-forces by their score for the task slot, highest first.
struct CompareSubForcesByScore {
    const SubForceObjective* slot = nullptr;
    bool operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const;
};

// Sub-forces by their value (misfit) for the slot, lowest first.
struct CompareSubForcesBySubGroupValue {
    const ForceGroupPlacement* slot = nullptr;
    bool operator()(const ScenSubForceGroup* a, const ScenSubForceGroup* b) const;
};

// Units by category code, lowest first.
struct CompareUnitsByCategory {
    bool operator()(const ScenBaseForce* a, const ScenBaseForce* b) const;
};

// Units by the squared distance of their location from the point, nearest first.
struct CompareUnitsByDistance {
    ZRPoint<int32_t> point;
    bool operator()(const ScenBaseForce* a, const ScenBaseForce* b) const;
};

// Tasks by the distance of their unit from the point, nearest first; a task
// without a unit last.
struct CompareTasksByForceDistance {
    ZRPoint<int32_t> point;
    bool operator()(const ScenTask* a, const ScenTask* b) const;
};

// Stable sorts by the orderings above; equal keys keep their list order.
void SortUnitsByCategory(std::vector<CPodPtr<ScenRealForce>>& units);
void SortUnitsByDistance(std::vector<CPodPtr<ScenRealForce>>& units, const ZRPoint<int32_t>& point);
void SortTasksByForceDistance(std::vector<CPodPtr<ScenTask>>& tasks, const ZRPoint<int32_t>& point);

// ---- list tests

// Removes the first element that is the group; true when there was one.
bool RemoveGroupFromList(const ScenForceGroup* group, std::vector<CPodPtr<ScenForceGroup>>& list);
bool ContainsPoint(const ZRPoint<int32_t>& point, const std::vector<ZRPoint<int32_t>>& points);
bool ContainsUnit(const ScenBaseForce* unit, const std::vector<CPodPtr<ScenRealForce>>& units);
bool ContainsTask(const ScenTask* task, const std::vector<CPodPtr<ScenTask>>& tasks);
bool ContainsMissionPlan(const ScenMissionPlan* plan, const std::vector<CPodPtr<ScenMissionPlan>>& plans);
// The latest end time of the tasks; the zero date-time for none.
ZRDateTime GetLatestEndTime(const std::vector<CPodPtr<ScenTask>>& tasks);

// ---- groups and formation geometry

// The group whose root unit is nearest the point among those whose root the
// movement class can reach it from; none at 99999 or beyond.
ScenForceGroup* FindNearestConnectedGroup(const std::vector<CPodPtr<ScenForceGroup>>& groups,
                                          const ZRPoint<int32_t>& point, int movementClass);
// The sum of the two units' effective radii.
int32_t GetCombinedEffectiveRadius(const ScenBaseForce& unit, const ScenBaseForce& other);
// A quarter of the sum of a Vee formation's frontage and depth for the group's men.
int32_t GetDefaultFormationRadius(const ForceGroupValues& values);
// The formation's frontage (20 m for a Road Column) and depth for the men,
// closed up when frontageOption is clear or the point (unless unset) lies
// mostly in built-up ground.
void ComputeFormationFrontageAndDepth(int32_t& frontage, int32_t& depth, int formationType, int32_t personnel,
                                      const ZRPoint<int32_t>& point, bool frontageOption);
void GetFormationFrontageAndDepth(int32_t& frontage, int32_t& depth, int formationType, int32_t personnel,
                                  bool frontageOption);
// A quarter of that frontage and depth.
int32_t GetFormationRadius(int32_t personnel, const ZRPoint<int32_t>& point, int formationType, bool frontageOption);

// ---- tasks and plans

// Whether the unit of the task should review its move: its cohesion is low
// just after arrival, or, outside an attack, a reorganisation or a delay, its
// cohesion is low or its formation stands at rest.
bool IsMoveReviewWanted(ScenTask& task);
// A Construct Bridge task spans at most 1000 by 1000.
void LimitBridgeTaskExtent(ScenTask& task);
// Re-times every Current mission plan of the unit's operation plan for now;
// true when a task's daylight level changed.
bool RetimeCurrentMissionPlans(const ScenRealForce& unit);
