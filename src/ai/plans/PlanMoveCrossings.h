#pragma once
// The crossing plan of a move: the groups that reach a waypoint only over
// water that must be bridged. A group that carries bridges moves up to each
// crossing on its route, builds there while the rest of it waits nearby, and
// moves on; a second group at a crossing already being bridged joins that
// bridge; a group without bridges follows a planned bridge or waits.
#include <memory>
#include <vector>

#include "ai/plans/PlanForceGroupSplits.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class FPRouteOutput;
class ScenCrossingPoint;
class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// One bridging group and the tasks made for it in order (its moves and
// bridges, not the defends of those who wait). Lives only while the crossing
// plan is made.
class CrossingPlanRecord {
public:
    explicit CrossingPlanRecord(ScenForceGroup& group) : m_group(&group) {}

    ScenForceGroup& GetGroup() const { return *m_group; }
    const std::vector<CPodPtr<ScenTask>>& GetTasks() const { return m_tasks; }
    void AddTask(ScenTask* task);

    // The record's Construct Bridge task at the crossing, or null.
    ScenTask* FindBridgeTask(const ScenCrossingPoint* crossing) const;
    // The joining group's engineers join the bridge (after the joining
    // group's latest task, when given) and the bridges after it; the whole
    // group joins the moves after it.
    void JoinAtBridge(ScenForceGroup& joining, const ScenForceGroup& engineers, const ScenForceGroup& others,
                      ScenTask* bridge, ScenTask* latest);
    // The joining group follows the bridge on the moves after it, its feeder
    // move (when given) cut to end before each and leading to the first. The
    // headquarters' own group's share is no linked task of the plan.
    void JoinAsFeeder(ScenForceGroup& joining, ScenTask* feeder, ScenTask* bridge,
                      const ScenRealForce* headquartersRoot, ScenMissionPlan* plan);

private:
    ScenForceGroup* m_group;
    std::vector<CPodPtr<ScenTask>> m_tasks;
};

using CrossingPlanRecords = std::vector<std::unique_ptr<CrossingPlanRecord>>;

// The route index of the point; for a point off the route, that of the
// route point nearest it, so that a leg is never cut beyond the route.
int FindRouteIndexOrNearest(const FPRouteOutput& route, const ZRPoint<int32_t>& point);

// The first record but skip with a bridge at the crossing; the bridge goes to task.
CrossingPlanRecord* FindBridgeTaskOfOtherRecord(const CrossingPlanRecord* skip, const CrossingPlanRecords& records,
                                                const ScenCrossingPoint* crossing, ScenTask*& task);
// Where the part that does not build waits for the bridge at the crossing
// location: half its Successive Lines depth back along the route, or, off
// the route, that far towards its root on ground it can stand on; the unset
// point when there is none.
ZRPoint<int32_t> ChooseCrossingWaitPoint(ScenForceGroup& part, const ZRPoint<int32_t>& crossing,
                                         const FPRouteOutput& route);
// Fits the mission's end to the end of the chain the first created task
// starts: within the objective, beyond it by what the assigner's plan gives
// way. 0, 4 (lack of time) or 10 (no boss task left).
int CheckCrossingPlanTime(ScenMissionPlan* plan, const std::vector<CPodPtr<ScenTask>>& created);
// The crossing plan of the groups that reach the waypoint only over bridged
// water (the headquarters' group, when among them, first): 0, 4 (lack of
// time) or 10 (boss is replanning). Tasks made before a failure stay.
int PlanCrossingGroups(ForceGroupVector& groups, ScenForceGroup* headquarters, ScenMissionPlan* plan,
                       const ZRPoint<int32_t>& waypoint);
