#pragma once
// The building blocks of a Move plan: the routes and travel times of its
// groups, the phase tasks every group is given, the timing of the whole plan,
// and the groups at each waypoint with the bridging engineers placed in them.
#include <cstdint>
#include <vector>

#include "ai/plans/PlanForceGroupSplits.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class FPRouteOutput;
class ForceGroupValues;
class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// A day for every water crossing on a route, and for a bridge to be rebuilt.
extern const ZRDuration kMoveCrossingAllowance;
// The scaling of a move's speed estimates.
extern const CPodFloat kMoveSpeedFactor;

// ---- routes and travel times
// A start time of the date-time zero reads as the later of now and the task's
// requested start. The task defaults to the plan's mission task.

// The travel time of the group to the waypoint on a route that may cross
// water, a day more for every crossing on it; 0 and no route without one.
// Where the group's root can reach the waypoint dry-shod, the route starts at
// the first unit that cannot.
ZRDuration EstimateCrossingRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task,
                                 ScenForceGroup& group, const ZRPoint<int32_t>& waypoint, const ZRDateTime& start);
// The travel time of the group to the waypoint over ground its grid joins,
// from where its root is or where its latest task (but skip) puts it.
ZRDuration EstimateGroupRoute(ScenMissionPlan* plan, FPRouteOutput& route, ScenTask* task, ScenForceGroup& group,
                              const ZRPoint<int32_t>& waypoint, const ScenTask* skip, const ZRDateTime& start);

// ---- phase tasks and the plan's timing

// A plan task of the unit at the root of the group (the plan subject without
// one) for the group (the main group), after the predecessors and within the
// mission's times, with the mission's settings and formation. Task type 26
// stands for the mission's own.
ScenTask* CreatePhaseTask(ScenMissionPlan* plan, int taskType, int planTaskType,
                          const std::vector<ZRPoint<int32_t>>& points,
                          const std::vector<CPodPtr<ScenTask>>& predecessors, ScenForceGroup* group);
// The one task of a formation move: the whole main group to the mission's
// waypoints, or a Defend where its root already stands on the destination.
ScenTask* PlanFormationMove(ScenMissionPlan* plan, const FPRouteOutput& missionRoute);
// Unreachable Defends that no task leads to or follows are handed over as
// linked tasks, their units out of the main group.
void ReleaseIsolatedUnreachableDefends(ScenMissionPlan* plan);
// Fits the mission's end to the end of its tasks: pulled in when they end
// earlier, moved out within the objective, beyond it by what the assigner's
// plan gives way, otherwise the tasks moved earlier. 0, 4 (lack of time) or 10
// (no boss task left).
int FitPlanToMissionTime(ScenMissionPlan* plan);

// ---- groups at a waypoint

// The group has a line unit that is neither routing nor out of fuel.
bool IsFit(ScenForceGroup& group);

// The distance within which the split keeps units together: the larger of
// half the formation's frontage and its depth (halved but in Road Column),
// between 10 and 20 mean cell steps (20 and 40 when motorised).
int32_t GetReasonableRange(const ForceGroupValues& values, bool fullSpacing, int formationType);
// Each engineer joins the first bridge-reachable group its grid connects it
// to, first only groups that carry no bridges, in later sweeps any; those
// placed nowhere are appended to leftOver.
void AssignBridgingEngineers(const std::vector<CPodPtr<ScenRealForce>>& engineers,
                             std::vector<CPodPtr<ScenRealForce>>& leftOver, ForceGroupVector& bridgeReachable,
                             ScenMissionPlan* plan);
// The engineers left over join the nearest reachable group when they reach
// the waypoint, else one bridge-reachable group of its own, one the nearest
// unreachable group it connects to; the rest stand alone as unreachable
// groups. leftOver is emptied.
void DistributeBridgingEngineers(std::vector<CPodPtr<ScenRealForce>>& leftOver, ForceGroupVector& reachable,
                                 ForceGroupVector& bridgeReachable, ForceGroupVector& unreachable,
                                 const ZRPoint<int32_t>& waypoint, ScenMissionPlan* plan);
// The first group, reachable then bridge-reachable then unreachable, whose root is the unit.
ScenForceGroup* FindGroupOfForce(const ForceGroupVector& reachable, const ForceGroupVector& bridgeReachable,
                                 const ForceGroupVector& unreachable, const ScenRealForce* unit);
// The group (but skip) whose root stands nearest the point; the first of equals.
ScenForceGroup* FindNearestGroup(const ForceGroupVector& groups, const ZRPoint<int32_t>& point,
                                 const ScenForceGroup* skip);
// A Move to the waypoint for each reachable group, after what its units do
// before and what the groups before it do; unfit groups (every group in a
// player's multi-waypoint move) but the headquarters' join the nearest other
// first. A group already within reach at the first waypoint of an ordinary
// move defends there until the last move arrives. Empty groups leave the list.
void PlanReachableGroups(ForceGroupVector& reachable, ScenForceGroup* headquarters, ScenMissionPlan* plan,
                         const ZRPoint<int32_t>& waypoint, const FPRouteOutput& missionRoute, int waypointIndex,
                         bool formationMove);
// Each unreachable group defends where its root stands.
void PlanUnreachableGroups(const ForceGroupVector& unreachable, ScenMissionPlan* plan);
