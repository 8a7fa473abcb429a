#pragma once
// How a headquarters plans one kind of task for the forces below it: one
// stateless singleton per doctrine class, reached by task type, by task or by
// the task type as a unit type plans it.
#include <cstdint>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class EstabForce;
class FPRouteOutput;
class ForceGroupValues;
class ScenBaseForce;
class ScenFTTAllocationRequirement;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenMissionPlan;
class ScenSide;
class ScenTask;
class ScenTaskAnalysis;
class ScenTaskTargetAnalysis;
struct OnCallSupportCandidate;

// The weights with which a doctrine rates a force group's values: a flag, a
// base value and seven pairs of a value index and its weight.
// One scored formation: the deviations from the five targets and their mean.
struct FormationCandidate {
    int32_t formation = 11;
    CPodFloat deviations[5];
    CPodFloat total;
    int32_t spare = 0;
};

struct PlanValueWeights {
    static constexpr int kPairCount = 7;
    struct Pair {
        int32_t index = 0;
        CPodFloat weight;
    };
    uint8_t flag = 0;
    CPodFloat baseValue;
    Pair pairs[kPairCount];
};

class PlanDoctrine {
public:
    PlanDoctrine() = default;
    PlanDoctrine(const PlanDoctrine&) = delete;
    PlanDoctrine& operator=(const PlanDoctrine&) = delete;

    // ---- the fifteen operations, in dispatch order
    virtual ~PlanDoctrine() = default;
    // A formation type for the task: the unit type's plannable formations
    // scored against the doctrine's targets (a target override of 0 gives
    // none), the best taken with a chance that grows with the commander's
    // judgement. A reference formation below 11 is preferred, or left out
    // when excluded. With no candidate the task keeps its formation type (a
    // Move takes Road Column), with no draw.
    virtual int ChooseFormation(ScenTask* task, ScenTaskAnalysis* analysis, int referenceFormation, bool exclude,
                                const CPodFloat (&overrides)[5], bool directionGiven, CPodFloat direction);
    // The deviations of the formation from the five targets, and their mean;
    // a target of 0 counts no deviation, and a movement target of 0 drops out.
    static void ScoreFormation(ScenTask* task, FormationCandidate& candidate, CPodFloat direction,
                               const CPodFloat (&targets)[5]);
    // The five targets of the formation choice: firing toward the facing,
    // movement, security, frontage and depth; 0.67 each.
    virtual void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]);
    // Flag 0, and the indices 0 to 6 each weighed by the base value over the scale.
    virtual void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused);
    // The night and fuel checks of the task doctrines, then MakePlan; 0 when
    // a check took the mission in hand, else MakePlan's 0 or abandon reason.
    virtual int PlanMission(ScenMissionPlan* plan, int mode, int flag, int value);
    // The doctrine's own planning: 0 when planned, otherwise an abandon reason.
    virtual int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) = 0;
    // The one task that carries the mission out directly; type 26 and plan
    // task type 16 stand for the mission task's. A static unit carries it out
    // where it stands, unless it fires.
    virtual ScenTask* CreateDirectTask(ScenMissionPlan* plan, int taskType, int planTaskType);
    // The ground the plan's core force group takes up in the formation: the
    // largest of 300, its frontage and its depth, and half as much again.
    virtual int32_t GetFormationExtent(ScenMissionPlan* plan, int formationType);
    // The task's duration under the doctrine: 1 minute, the flag left alone.
    virtual ZRDuration GetTaskDuration(bool& flag, ScenTask* task, int routeType, int level, int planTaskType,
                                       const ForceGroupValues* values, ScenTask* related);
    // Sets the task's times from the doctrine's duration: 0 minutes, nothing set.
    virtual ZRDuration SetTaskTimes(bool& flag, ScenTask* task, int unused, bool skipOrdersDelay, int ordersMode,
                                    const ZRDateTime& start, int routeType, int level, int planTaskType,
                                    const ForceGroupValues* values, ScenTask* related);
    // The elapsed time of work that may proceed at full rate only in daylight,
    // with the end it reaches: night minutes count at the rate, after the
    // preparation allowance, and the work stops at the scenario's end.
    virtual ZRDuration ScheduleInDaylight(ZRDuration work, const ZRDateTime& start, ZRDateTime& end,
                                          CPodFloat nightRate, int preparationOption, ScenForceGroup* group);
    virtual bool IsManoeuvreTask() const { return true; }
    // Adds the doctrine's criteria to the requirement; none here.
    virtual void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement);
    // An Independent Defend task (type 13, plan task type 17) for a group split
    // off the plan's main group; formation 10 (In-Situ) holds it where its root
    // unit stands, any other at the mission's location.
    virtual ScenTask* CreateIndependentDefendTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                  int32_t formationType);
    // An Independent Move for a group split off the plan's main group: a
    // Defend task (type 13, plan task type 33) at the target.
    virtual ScenTask* CreateIndependentMoveTask(ScenMissionPlan* plan, ScenForceGroup* group,
                                                const ZRPoint<int32_t>& target);

    // The units of the plan's main group nearly out of fuel hold where they
    // stand on an Independent Defend.
    void DetachLowFuelGroups(ScenMissionPlan* plan);
    // A Move of the core forces to the mission's waypoints becomes the plan's
    // work task and is scheduled; 4 (lack of time), 5 (no route) or
    // ScheduleMission's result. keepRoute carries the mission's route over.
    static int PlanApproachMove(ScenMissionPlan* plan, int mode, int flag, int value, bool keepRoute);
    // A Withdraw of the core forces along the objective's waypoints, timed
    // from the objective, scheduled as the plan's work task.
    static int PlanExitMove(ScenMissionPlan* plan, int mode, int flag, int value);

    // ---- lookups (none for a code without a doctrine)
    // A Defend of the plan's core forces (the given task, else one at the
    // unit's own position), scheduled at once; ScheduleMission's result.
    // A hasty attack (or probe, by the flag) of a moving unit on the enemy its
    // task targets, after the unit's own fitness tests; an abandon reason, 0
    // when one was planned.
    int PlanAttackFromMove(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task, FPRouteOutput& route,
                           bool quick, bool probe);
    // An attack (a probe with the flag) by the core group on the targeted
    // cells, nearest the unit first: those of the given target analysis, else
    // the task's own. Whether there is time and will for it comes first; a
    // failed attack calls fire onto the cells instead. A weight of 1.0 makes it
    // the plan's work task; any other adds it to the plan beside the mission,
    // its priority scaled by the weight. An abandon reason, 0 when planned
    // (also when the plan was ended from inside: then nothing of it is read).
    int PlanAttackOnTargetedEnemy(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task, FPRouteOutput& route,
                                  bool quick, bool probe, const ScenTaskTargetAnalysis* targets, CPodFloat weight);

    // ---- the steps of an attack on a targeted enemy
    // The first cell whose enemy is worth attacking, and the group that
    // attacks it: 0, else 14, 25, 16, 20 or 17 by how the cells failed.
    int ChooseAttackTarget(ScenMissionPlan* plan, int a, int b, int c, const ScenTaskTargetAnalysis& targets,
                           const FPRouteOutput& route, ZRPoint<int32_t>& target, bool quick, bool probe,
                           CPodFloat weight, ScenForceGroup& group);
    // The contact with the most men, the first of equals; none when any of
    // them stands near an attack of the side.
    static ScenIntelEnemyForce* ChooseTargetEnemy(const std::vector<ScenIntelEnemyForce*>& enemies,
                                                  const ScenSide* side);
    // The headquarters and the sub-trees of the core group's direct
    // subordinates near enough the target (artillery by its range further).
    static void SelectAttackGroup(ScenMissionPlan* plan, ScenForceGroup& group, const ZRPoint<int32_t>& target);
    // Whether the target could be seen from the route's points within the
    // radius, over the stretch the reach covers; one sighting draw a point,
    // the first success ends the test.
    static bool IsTargetNearRoute(const ZRPoint<int32_t>& target, const std::vector<ZRPoint<int32_t>>& points,
                                  int32_t reach, int formationType, int32_t radius);
    // Fits the attack on the chosen target in time, borrowing slack from the
    // assigner, and makes it the work task (weight 1.0) or a side attack.
    int CreateAttackOnTarget(ScenMissionPlan* plan, int a, int b, int c, ScenTask& task,
                             const ScenTaskTargetAnalysis& targets, const FPRouteOutput& route,
                             const ZRDateTime& earliestStart, const ZRDateTime& daylightEnd, ZRDuration planned,
                             ZRDuration elapsed, bool quick, bool probe, CPodFloat weight);
    // The attack of the whole group as the plan's work task; ScheduleMission's result.
    static int PlanAttackWithMainGroup(ScenMissionPlan* plan, int a, int b, int c, int taskType,
                                       const ZRPoint<int32_t>& target, const ZRDateTime& end, bool quick,
                                       const FPRouteOutput& route, const ScenForceGroup& group);
    // The forces left out of the attack carry on with the objective (or the
    // plan's reserve task, when that is nearer their root).
    static void CreateLeftoverTask(ScenMissionPlan* plan, const ScenForceGroup& group);
    // Artillery ready for calls and the side's ready air strikes onto the
    // cells; always 0.
    static int CallFireSupportOnTargets(ScenMissionPlan* plan, const ScenTaskTargetAnalysis& targets);
    // Hands the candidates and strikes out over the cells; true when some
    // candidates were left unassigned.
    static bool AllocateFireSupport(ScenMissionPlan* plan, const ScenTaskTargetAnalysis& targets,
                                    std::vector<OnCallSupportCandidate>& candidates, int32_t airStrikes);

    static int PlanHoldTask(ScenMissionPlan* plan, int mode, int flag, int value, int formationType, ScenTask* task,
                            const std::vector<ZRPoint<int32_t>>& waypoints, const ZRDuration& duration);
    static PlanDoctrine* GetForTaskType(int taskType);
    // The same, but Destroy (6) is planned by PlanDelay.
    static PlanDoctrine* GetForMappedTaskType(int taskType);
    // The task type as the unit type plans it, then the mapped lookup.
    static PlanDoctrine* GetForUnitTaskType(int taskType, const EstabForce* unitType);
    // By the unit type of the task's unit, or by its own type without a unit.
    static PlanDoctrine* GetForTask(const ScenTask& task);
    // For tests only: while installed, every lookup that reaches the task type
    // answers this doctrine; null restores the table's.
    static void InstallForTaskType(int taskType, PlanDoctrine* doctrine);

    // The route the task's group would take from the start through the
    // task's waypoints, with strict joins and without threat weighing; true
    // when every leg was found.
    static bool ComputeTaskRoute(ScenTask& task, FPRouteOutput& output, const ZRPoint<int32_t>& start);
    // Shares the sub-units of the plan's core group between its mission task
    // and the new task by the new task's priority; the new task's group stays
    // empty when the core group has no subordinate.
    static void DistributeSubForceGroups(ScenMissionPlan& plan, ScenTask& newTask);

    // A formation for a unit about to fire toward a facing (0 front, 1 left,
    // 2 right, 3 rear): the allowed ones by firing percentage, taken with a
    // chance that grows with the commander's judgement; None (12) when the
    // unit may take none. table selects the planning table over the firing one.
    static int ChooseFiringFormation(ScenTask* task, int facing, bool table);

    // ---- independent approach groups of an attack
    // The direct subordinates of the first task's group that make their own
    // way to its location, each in a new group taken out of the groups of
    // every listed task; groups whose roots stand together are merged. True
    // when any was formed.
    static bool SplitIndependentApproachGroups(ScenMissionPlan* plan, const std::vector<ScenTask*>& tasks,
                                               const ForceGroupValues& values, std::vector<ScenForceGroup*>& groups,
                                               const FPRouteOutput* route);
    // A task for each group at the source's location and in its times,
    // linked after the predecessors and before the successors; task type 26
    // takes the objective's type.
    static void CreateIndependentApproachTasks(ScenMissionPlan* plan, const std::vector<ScenForceGroup*>& groups,
                                               const std::vector<CPodPtr<ScenTask>>& predecessors,
                                               const std::vector<CPodPtr<ScenTask>>& successors, int taskType,
                                               ScenTask* source, const ZRDateTime& endTime);
};

// ---- orderings of the doctrines' sorts: whether a goes before b

// Cells nearer the reference cell first, by squared cell distance.
struct CompareCellsByDistance {
    GridLoc reference;
    bool operator()(const GridLoc& a, const GridLoc& b) const;
};

// Cells where the side's current picture shows the stronger enemy first.
struct CompareCellsByEnemyStrength {
    const ScenSide* side = nullptr;
    bool operator()(const GridLoc& a, const GridLoc& b) const;
};

// Candidates whose unit stands nearer the reference unit first, by squared distance.
struct CompareForcesByDistance {
    const ScenBaseForce* reference = nullptr;
    bool operator()(const OnCallSupportCandidate& a, const OnCallSupportCandidate& b) const;
};

// Formation types with the higher firing percentage toward the facing first.
struct CompareFormationsByFiring {
    int facing = 0;
    bool operator()(int a, int b) const;
};
