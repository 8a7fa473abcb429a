// The crossing plan of a move: bridging groups move up, build and move on,
// later groups join their bridges, and groups without bridges follow them or
// wait at the water.
#include "ai/plans/PlanMoveCrossings.h"

#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/plans/RouteWaypoints.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using Tasks = std::vector<CPodPtr<ScenTask>>;

// Serves as both the frontage and the depth of a bridge task.
constexpr int32_t kMoveCrossingsBridgeExtent = 1000;
// A group this near the waypoint after its last crossing needs no final move.
constexpr int32_t kFinalMoveRange = 100;
// Set on the move up to a crossing and on the bridge task, but not on the waiting part's defend or
// the final move.
constexpr int kCrossingMode = 2;
// A later task this many places after the bridge still follows the joiner.
constexpr size_t kJoinReach = 2;

ZRDateTime MoveCrossingsScenarioEnd()
{
    // Without a scenario the end is time 0, so a later end counts as too late wherever it is
    // compared with this.
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

void Link(ScenTask& before, ScenTask& after)
{
    // Each direction is tested on its own, so linking a pair twice, or a pair already linked one
    // way, leaves no duplicate entry.
    if (!after.IsPrecedingTask(&before))
        after.AddPrecedingTask(&before);
    if (!before.IsFollowingTask(&after))
        before.AddFollowingTask(&after);
}

// The first index past the crossing that the grid accepts.
int FirstPassableAfter(const FPRouteOutput& route, MapMovementTable* grid, const Point& crossing)
{
    // The search starts one point beyond the crossing: for a crossing at index 7 it begins at 8,
    // so the next leg starts past the water.
    return route.FindFirstPassableIndexFrom(grid, FindRouteIndexOrNearest(route, crossing) + 1);
}

// The task's leg of the group's route, from first to the point, evaluated again.
void SetLeg(ScenTask& task, const FPRouteOutput& route, int first, int last, int searchKind, FPRouteOutput& leg)
{
    // The caller's leg is emptied first. For a route without points it stays empty, the task keeps
    // the route it had, and TimedEnd then gives the move no duration.
    leg.Reset();
    if (route.HasPoints()) {
        // Both indices are forced into the route and last is never before first. On a route of 10
        // points, first 12 and last 5 become 9 and 9.
        first = std::clamp(first, 0, route.GetPointCount() - 1);
        last = std::clamp(last, first, route.GetPointCount() - 1);
        RebuildRouteFromIndex(route, leg, first, last, task, searchKind, Point::Null());
    }
    if (leg.HasPoints())
        task.SetRoute(leg);
}

// The end of the move's leg at Normal rate in Road Column over the window
// from windowStart.
ZRDateTime TimedEnd(ScenTask& task, const FPRouteOutput& leg, const ZRDateTime& windowStart)
{
    // With no values or no leg there is nothing to time, so the move ends when it starts.
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!values || !leg.HasPoints())
        return task.GetStartAtTime();
    // The time is found in two passes: the plain Normal rate time only sets the length of the
    // window, the speed is then taken over that window, and the leg is timed again at that speed.
    // The result counts from the task's own requested start, which may differ from windowStart.
    const ZRDuration base = GetRouteTravelTime(*values, kMoveRateNormal, leg);
    const ZRDateTime windowEnd = std::min(MoveCrossingsScenarioEnd(), windowStart + base);
    const CPodFloat speed = GetForceMoveSpeed(*values, CPodFloat(1), kMoveRateNormal, kFormationRoadColumn,
                                              windowStart, windowEnd);
    return task.GetStartAtTime() + leg.GetWeightedTravelTime(speed);
}

void EndAt(ScenTask& task, const ZRDateTime& end)
{
    task.SetEndTimeClamped(end);
    task.SetHHourTimeClamped(task.GetStartTime());
}

void FaceFrom(ScenTask& task, const Point& from, const Point& to)
{
    task.SetFacing(from.AngleTo(to));
    task.SetAutoFacing(false);
}

ScenCrossingPoint* CrossingAt(const Point& location)
{
    // This is the nearest crossing point, with no check here of how far from the location it lies.
    // Callers must accept null.
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->FindNearestCrossingPoint(location) : nullptr;
}

MapMovementTable* GridFor(const ForceGroupValues& values)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetMovementTable(values.GetMovementClass(), 0) : nullptr;
}

bool HasUnits(const ScenForceGroup& group) { return group.HasRootForce(); }

// A move of the group without predecessors to the point on the leg from the
// route's start, timed from the later of now and its requested start.
ScenTask* PlanWaitingMove(ScenMissionPlan* plan, int planTaskType, const Point& to, const FPRouteOutput& route,
                          ScenForceGroup& group)
{
    // The empty predecessor list leaves the move free to start on its own; JoinAsFeeder may later
    // link it to a move of the bridging group and cut its end.
    ScenTask* task = CreatePhaseTask(plan, kTaskMove, planTaskType, {to}, {}, &group);
    if (!task)
        return nullptr;
    FPRouteOutput leg;
    SetLeg(*task, route, 0, FindRouteIndexOrNearest(route, to), 0, leg);
    EndAt(*task, TimedEnd(*task, leg, std::max(ScenarioNow(), task->GetStartAtTime())));
    return task;
}

// The walk of one bridging group over the crossings of its route.
struct BridgingWalk {
    ScenMissionPlan* plan;
    CrossingPlanRecords& records;
    // The group's own record, already in records when the walk runs, so the search for a shared
    // bridge has to skip it.
    CrossingPlanRecord& record;
    ScenForceGroup& group;
    const Point& waypoint;
    ZRDateTime deadline;
    // Holds the defends too, unlike the record. Its front is the task from which
    // CheckCrossingPlanTime follows the chain.
    Tasks created;

    // 0, or 4 when a task would end after the deadline.
    int Run(ZRDateTime& start);
};

// Three values carry the walk from one crossing to the next: position is where the group stands,
// index is where its next leg starts on the route, and previous holds the tasks the next one must
// follow. A task that cannot be created ends the walk with 0, the same result as success, and the
// tasks made before it remain.
int BridgingWalk::Run(ZRDateTime& start)
{
    ScenTask* mission = plan->GetMissionTask();
    ScenRealForce* root = group.GetRootForce();
    Tasks previous;
    plan->CollectPreviousTasks(group, previous, nullptr);
    Point position = GetGroupReferenceLocation(group, plan);
    const ForceGroupValues values = *group.GetValues(true);

    // This start goes back to the caller as well, which passes the last one on to the groups
    // without bridges. When the group already has tasks, it is instead one time unit after the
    // latest of them ends.
    start = std::max(ScenarioNow(), mission->GetStartAtTime());
    if (!previous.empty())
        start = GetLatestEndTime(previous) + ZRDuration(1);

    FPRouteOutput route;
    EstimateCrossingRoute(plan, route, mission, group, waypoint, start);
    // Reach is measured from where the route really begins, which need not be the group's
    // reference location.
    if (route.HasPoints() && route.GetPoints().front() != position)
        position = route.GetPoints().front();
    std::vector<Point> crossings(route.GetCrossingPoints().begin(), route.GetCrossingPoints().end());

    MapMovementTable* grid = GridFor(values);
    ScenForceGroup engineers;
    ScenForceGroup others;
    // A single force cannot be divided, so all of it counts as engineers and others stays empty.
    // Then the wait point is the crossing itself and no defend is made.
    if (group.IsSingleForce())
        group.CopyTo(engineers);
    else
        SplitFGByEngValue(group, engineers, others);
    int index = 0;
    bool joined = false;

    for (size_t k = 0; k < crossings.size(); ++k) {
        const Point crossingLocation = crossings[k];
        ScenCrossingPoint* crossing = CrossingAt(crossingLocation);
        // A group already within reach of the crossing gets no move up and starts with the bridge.
        const bool within = IsWithinReach(position, crossingLocation, values.personnel, false);
        Point wait = HasUnits(others) ? ChooseCrossingWaitPoint(others, crossingLocation, route) : crossingLocation;
        // Nowhere to stand near the crossing: they wait at it.
        if (wait.IsNull())
            wait = crossingLocation;

        ScenTask* interim = nullptr;
        if (!within) {
            // The initial type belongs to the first crossing alone. If that one is within reach,
            // the first move made is at a later crossing and gets the plain interim type.
            interim = CreatePhaseTask(plan, kTaskMove, k == 0 ? kPlanTaskInitialInterimMove : kPlanTaskInterimMove,
                                      {wait}, previous, &group);
            if (!interim)
                return 0;
            created.emplace_back(interim);
            record.AddTask(interim);
            interim->SetCrossingPoint(crossing);
            interim->SetCrossingMode(kCrossingMode);
            FPRouteOutput leg;
            // The leg must be cut before index moves on. With index 0, the wait point at 8 and the
            // crossing at 10, the leg runs from 0 to 8, and the next one is then sought from 11.
            // In the other order this leg would start on the far side.
            SetLeg(*interim, route, index, FindRouteIndexOrNearest(route, wait), 2, leg);
            index = FirstPassableAfter(route, grid, crossingLocation);
            const ZRDateTime end = TimedEnd(*interim, leg, start);
            if (end > deadline)
                return 4;
            EndAt(*interim, end);
            // The bridge and the defend now follow this move instead of the earlier tasks.
            previous.assign(1, CPodPtr<ScenTask>(interim));
        }

        ScenTask* bridge = nullptr;
        // The shared bridge is looked up after the move up is made, so that move can be handed
        // over as the latest task to link. Without one it is the front of previous: the group's
        // own last bridge, or, at the first crossing, the first of its earlier tasks.
        if (crossing)
            if (CrossingPlanRecord* other = FindBridgeTaskOfOtherRecord(&record, records, crossing, bridge)) {
                other->JoinAtBridge(group, engineers, others, bridge,
                                    previous.empty() ? nullptr : previous.front().Get());
                // The crossings left on the route are not walked, since the group has been added
                // to the other record's later moves.
                joined = true;
                break;
            }

        // Only the engineers build; the others get a defend with the same predecessors, so both
        // parts start from the same point in the chain.
        bridge = CreatePhaseTask(plan, kTaskConstructBridge, kPlanTaskInterimConstructBridge, {crossingLocation},
                                 previous, &engineers);
        if (!bridge)
            return 0;
        created.emplace_back(bridge);
        record.AddTask(bridge);
        if (crossing)
            plan->AddLinkedCrossing(crossing);
        bridge->SetCrossingPoint(crossing);
        bridge->SetCrossingMode(kCrossingMode);
        // One unit is the least a bridge takes, even without a doctrine or when the doctrine gives
        // less.
        ZRDuration duration(1);
        if (PlanDoctrine* doctrine = PlanDoctrine::GetForTask(*bridge)) {
            bool flag = false;
            duration = std::max(duration, doctrine->GetTaskDuration(flag, bridge, 2, 2, kPlanTaskUnspecified,
                                                                    nullptr, nullptr));
        }
        const ZRDateTime end = bridge->GetStartAtTime() + duration;
        if (end > deadline)
            return 4;
        EndAt(*bridge, end);
        // From a wait point equal to the crossing there is no direction to face, so the facing is
        // left as it is.
        if (wait != crossingLocation) {
            FaceFrom(*bridge, wait, crossingLocation);
            if (interim)
                FaceFrom(*interim, wait, crossingLocation);
        }
        bridge->SetFrontage(kMoveCrossingsBridgeExtent);
        bridge->SetDepth(kMoveCrossingsBridgeExtent);

        ScenTask* defend = nullptr;
        if (HasUnits(others)) {
            defend = CreatePhaseTask(plan, kTaskDefend, kPlanTaskInterimDefend, {wait}, previous, &others);
            if (defend) {
                created.emplace_back(defend);
                // The defend ends together with the bridge, so the waiting part is not held beyond
                // the building when the next move follows both.
                EndAt(*defend, end);
                defend->SetFormationType(kFormationSuccessiveLines);
                if (wait != crossingLocation)
                    FaceFrom(*defend, wait, crossingLocation);
                defend->SetDepth(GetTaskFormationDepth(*defend));
                defend->SetFrontage(GetTaskFormationFrontage(*defend));
                defend->AddAssociatedTask(bridge);
                bridge->AddAssociatedTask(defend);
            }
        }
        // With a move up, index was already advanced past this crossing. Without one it still
        // points before the water.
        if (!interim)
            index = FirstPassableAfter(route, grid, crossingLocation);
        // The bridge goes in first because a join at the next crossing passes previous.front() as
        // the latest task. The next move waits for both the bridge and the defend, which brings
        // the two parts together again.
        previous.assign(1, CPodPtr<ScenTask>(bridge));
        if (defend)
            previous.emplace_back(defend);
        position = crossingLocation;
    }

    // A group that joined another's bridge goes on with that group's moves.
    if (!joined && position.IsFartherThan(waypoint, kFinalMoveRange) && root) {
        // When the route has no crossings the loop made nothing, index is still 0, and this one
        // move covers the whole route.
        ScenTask* last = CreatePhaseTask(plan, kTaskMove, kPlanTaskFinalInterimMove, {waypoint}, previous, &group);
        if (!last)
            return 0;
        created.emplace_back(last);
        record.AddTask(last);
        FPRouteOutput leg;
        SetLeg(*last, route, index, route.GetPointCount() - 1, 2, leg);
        const ZRDateTime end = TimedEnd(*last, leg, std::max(ScenarioNow(), last->GetStartAtTime()));
        if (end > deadline)
            return 4;
        EndAt(*last, end);
    }
    return 0;
}

// A group without bridges follows the first bridge planned on its route, or
// waits at the water (where it stands when unfit).
void PlanGroupWithoutBridges(ScenMissionPlan* plan, CrossingPlanRecords& records, ScenForceGroup& group,
                             const ScenRealForce* headquartersRoot, const Point& waypoint, const ZRDateTime& start)
{
    ScenRealForce* root = group.GetRootForce();
    if (!root)
        return;
    group.GetValues(true);
    FPRouteOutput route;
    EstimateCrossingRoute(plan, route, plan->GetMissionTask(), group, waypoint, start);
    const auto& crossings = route.GetCrossingPoints();

    // Crossings without a planned bridge are passed over, so the group may join at the second or a
    // later one. It joins one bridge at most.
    for (const Point& location : crossings) {
        ScenTask* bridge = nullptr;
        CrossingPlanRecord* bridging = nullptr;
        if (ScenCrossingPoint* crossing = CrossingAt(location))
            bridging = FindBridgeTaskOfOtherRecord(nullptr, records, crossing, bridge);
        if (!bridging)
            continue;
        ScenForceGroup& builders = bridging->GetGroup();
        const ForceGroupValues* builderValues = builders.GetValues();
        const int32_t personnel = builderValues ? builderValues->personnel : 0;
        const ScenRealForce* builderRoot = builders.GetRootForce();
        // Both distances are judged with the builders' personnel, not the follower's.
        const bool buildersNear = builderRoot && IsWithinReach(builderRoot->GetLocation(), location, personnel, false);
        const bool near = IsWithinReach(root->GetLocation(), location, personnel, false);
        ScenTask* feeder = nullptr;
        // The feeder move is made only when neither the builders nor this group are near the
        // crossing. Otherwise the group joins the later moves directly, with a null feeder.
        if (!buildersNear && !near)
            feeder = PlanWaitingMove(plan, kPlanTaskFeederMove, location, route, group);
        bridging->JoinAsFeeder(group, feeder, bridge, headquartersRoot, plan);
        return;
    }

    // A fit group whose search found no crossing has none to wait at.
    const Point here = root->GetLocation();
    // An unfit group, or one whose route has no crossings, gets its own location here. Then no
    // move is made and the defend below has no predecessor.
    const Point wait = IsFit(group) && !crossings.empty() ? crossings.front() : here;
    ScenTask* move = wait != here ? PlanWaitingMove(plan, kPlanTaskUnspecified, wait, route, group) : nullptr;
    Tasks before;
    if (move)
        before.emplace_back(move);
    CreatePhaseTask(plan, kTaskDefend, kPlanTaskUnspecified, {wait}, before, &group);
}

} // namespace

int FindRouteIndexOrNearest(const FPRouteOutput& route, const ZRPoint<int32_t>& point)
{
    const int index = route.FindPointIndex(point);
    // An index equal to the point count means that the point is not on the route. The nearest
    // index is raised to at least 0, so callers never get a negative one.
    if (index < route.GetPointCount())
        return index;
    return std::max(0, route.FindNearestPointIndex(point));
}

void CrossingPlanRecord::AddTask(ScenTask* task)
{
    if (task)
        m_tasks.emplace_back(task);
}

ScenTask* CrossingPlanRecord::FindBridgeTask(const ScenCrossingPoint* crossing) const
{
    // Crossings are compared by pointer. A null crossing would match a bridge task that has none,
    // so both searches in the plan ask only with a crossing they have found.
    for (const CPodPtr<ScenTask>& entry : m_tasks)
        if (ScenTask* task = entry.Get();
            task && task->GetType() == kTaskConstructBridge && task->GetCrossingPoint() == crossing)
            return task;
    return nullptr;
}

void CrossingPlanRecord::JoinAtBridge(ScenForceGroup& joining, const ScenForceGroup& engineers,
                                      const ScenForceGroup&, ScenTask* bridge, ScenTask* latest)
{
    // Positions count from 1, so that 0 can mean the bridge has not been reached yet. Tasks before
    // the bridge are left alone.
    size_t bridgeAt = 0;
    bool linked = false;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        ScenTask* task = m_tasks[i].Get();
        if (!task)
            continue;
        const size_t position = i + 1;
        if (task == bridge) {
            if (ScenForceGroup* own = task->GetForceGroup())
                own->AddGroup(engineers);
            // The builders' bridge must wait for the joiner's last task, as the joiner's engineers
            // now work on it too.
            if (latest)
                Link(*latest, *task);
            bridgeAt = position;
            continue;
        }
        if (bridgeAt == 0)
            continue;
        ScenForceGroup* own = task->GetForceGroup();
        if (task->GetType() == kTaskConstructBridge) {
            if (own)
                own->AddGroup(engineers);
            // Besides the shared bridge, at most one later bridge is linked, and only a close one.
            // With the shared bridge at position 2, a bridge at 3 or 4 is linked and one at 5 is
            // not; the engineers join it in either case.
            if (latest && !linked && position <= bridgeAt + kJoinReach) {
                Link(*latest, *task);
                linked = true;
            }
        } else if (task->GetType() == kTaskMove && own) {
            own->AddGroup(joining);
        }
    }
}

void CrossingPlanRecord::JoinAsFeeder(ScenForceGroup& joining, ScenTask* feeder, ScenTask* bridge,
                                      const ScenRealForce* headquartersRoot, ScenMissionPlan* plan)
{
    const bool headquarters = headquartersRoot && joining.GetRootForce() == headquartersRoot;
    size_t bridgeAt = 0;
    bool linked = false;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        ScenTask* task = m_tasks[i].Get();
        if (!task)
            continue;
        const size_t position = i + 1;
        if (task == bridge) {
            bridgeAt = position;
            // For the headquarters' group the bridge, and below each later move, is taken off the
            // plan's linked tasks.
            if (headquarters && plan)
                plan->RemoveLinkedTask(task);
            continue;
        }
        if (bridgeAt == 0 || task->GetType() != kTaskMove)
            continue;
        // The test is repeated for each later move, so the earliest start decides. A feeder ending
        // at 500 with moves starting at 400 and 600 is cut to 399 by the first and left alone by
        // the second.
        if (feeder && feeder->GetEndTime() > task->GetStartTime())
            feeder->SetEndTimeClamped(task->GetStartTime() - ZRDuration(1));
        if (ScenForceGroup* own = task->GetForceGroup())
            own->AddGroup(joining);
        // The feeder precedes one move at most. With the bridge at position 2 that move must stand
        // at 3 or 4; if the first move comes later, no link is made, though the group still joins
        // it.
        if (feeder && !linked && position <= bridgeAt + kJoinReach) {
            Link(*feeder, *task);
            linked = true;
        }
        if (headquarters && plan)
            plan->RemoveLinkedTask(task);
    }
}

CrossingPlanRecord* FindBridgeTaskOfOtherRecord(const CrossingPlanRecord* skip, const CrossingPlanRecords& records,
                                                const ScenCrossingPoint* crossing, ScenTask*& task)
{
    // Records are searched in the order the groups were planned, so the earliest bridge at a
    // crossing is the one shared. When none is found, task keeps its value.
    for (const std::unique_ptr<CrossingPlanRecord>& record : records) {
        if (!record || record.get() == skip)
            continue;
        if (ScenTask* bridge = record->FindBridgeTask(crossing)) {
            task = bridge;
            return record.get();
        }
    }
    return nullptr;
}

ZRPoint<int32_t> ChooseCrossingWaitPoint(ScenForceGroup& part, const ZRPoint<int32_t>& crossing,
                                         const FPRouteOutput& route)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const ForceGroupValues* values = part.GetValues();
    const int32_t personnel = values ? values->personnel : 0;
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(kFormationSuccessiveLines) : nullptr;
    // Without a scenario or formation effects this is 0, and the wait point then lies one route
    // point back or at the crossing.
    const int32_t half = (effects ? effects->GetDepth(personnel, true) : 0) / 2;
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t step = terrain ? terrain->GetMeanStepLength() : 0;

    // A crossing that is not on the route is treated as for a route without points.
    const int index = route.FindPointIndex(crossing);
    if (route.HasPoints() && index < route.GetPointCount() && step > 0) {
        // The half depth is turned into route points, rounded to the nearest and at least 1. With
        // a step of 100, a half depth of 240 gives (50 + 240) / 100 = 2 points, and 260 gives 3.
        const int back = std::max(1, (step / 2 + half) / step);
        // A route with too few points before the crossing falls through to the search off the
        // route.
        if (index >= back) {
            const Point candidate = route.GetPoints()[size_t(std::max(0, index - back))];
            if (candidate != crossing)
                return candidate;
        }
    }

    const ScenRealForce* root = part.GetRootForce();
    // Without a root the crossing stands in for its location, so the candidate is not shifted.
    const Point rootLocation = root ? root->GetLocation() : crossing;
    Point candidate = crossing;
    if (rootLocation != crossing)
        candidate = crossing + Point(ZRPolarCoord<int32_t>(crossing.AngleTo(rootLocation), half));
    const int movementClass = values ? values->GetMovementClass() : (root ? root->GetMovementClass() : 1);
    if (!FindNearestReachableLocation(candidate, movementClass, rootLocation, 0, Point::Null(), 0, Point::Null(), false,
                                      nullptr, 0))
        return Point::Null();
    // The null point returned above is not an error for the bridging walk, which then lets the
    // others wait at the crossing.
    return candidate;
}

int CheckCrossingPlanTime(ScenMissionPlan* plan, const std::vector<CPodPtr<ScenTask>>& created)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* first = created.empty() ? nullptr : created.front().Get();
    // With nothing created or no task to fit, there is nothing to check and the plan passes.
    if (!mission || !objective || !first)
        return 0;
    ScenTask::TaskSet ends;
    first->CollectFollowingLeaves(ends);
    // When no tasks follow the first one, it is itself the end of the chain.
    const ScenTask* last = ends.empty() || !ends.front().Get() ? first : ends.front().Get();
    const ZRDateTime end = last->GetEndTime();

    if (end > MoveCrossingsScenarioEnd())
        return 4;
    if (!(end > mission->GetEndTime()))
        return 0;
    const ZRDateTime objectiveEnd = objective->GetEndTime();
    // Still inside the objective, so stretching the mission is enough.
    if (!(end > objectiveEnd)) {
        mission->SetEndTimeClamped(end);
        return 0;
    }
    ScenRealForce* subject = plan->GetPlanSubject();
    ScenRealForce* assigner = objective->GetAssigner();
    ScenTask* boss = plan->GetBossTask();
    // The objective was set by another force, so its end cannot simply be moved. The mission is
    // first stretched to that end, then the assigner's plan is asked to give way by the rest plus
    // one unit: for an objective ending at 1000 and a chain ending at 1040, by 41.
    if (assigner && assigner != subject) {
        mission->SetEndTimeClamped(objectiveEnd);
        const ZRDuration overrun = (end - objectiveEnd) + ZRDuration(1);
        ScenPlanSlippage* upper = assigner->GetPlanSlippage();
        SlippageRecords records;
        const ZRDuration slack = upper ? upper->SlipTask(boss, overrun, records) : ZRDuration(0);
        if (slack < overrun)
            return 4;
        // The assigner's slippage cannot be null here: without it the slack is 0, which is below
        // the overrun, and the function has already returned 4.
        upper->EstimateTimes(records, subject);
        // The boss task is read again, not taken from the local above, because estimating the
        // times may have left the plan without one.
        if (!plan->GetBossTask())
            return 10;
        if (ScenPlanSlippage* own = subject ? subject->GetPlanSlippage() : nullptr)
            own->ApplyEstimatedTimes(plan, records);
        return 0;
    }
    // With no other assigner the objective may grow too, unless a side task as boss ends before
    // the chain does.
    if (boss && boss->IsSideTask() && boss->GetEndTime() < end)
        return 4;
    objective->SetEndTimeClamped(end);
    mission->SetEndTimeClamped(end);
    return 0;
}

int PlanCrossingGroups(ForceGroupVector& groups, ScenForceGroup* headquarters, ScenMissionPlan* plan,
                       const ZRPoint<int32_t>& waypoint)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return 0;
    // Groups with bridges must come first: their records have to exist before a group without
    // bridges looks for one to follow, and the first loop stops at the first group it cannot walk.
    if (groups.size() >= 2)
        StableMergeSort(groups, CompareGroupsByBridgesFirst{headquarters});
    const ScenRealForce* headquartersRoot = headquarters ? headquarters->GetRootForce() : nullptr;
    const ScenTask* boss = plan->GetBossTask();
    // A side task as boss limits the plan by its own end; otherwise the scenario's end does.
    const ZRDateTime deadline = boss && boss->IsSideTask() ? boss->GetEndTime() : MoveCrossingsScenarioEnd();

    CrossingPlanRecords records;
    ZRDateTime start(0);
    size_t firstWithout = groups.size();
    for (size_t g = 0; g < groups.size(); ++g) {
        ScenForceGroup* group = groups[g].Get();
        if (!group || !group->HasRootForce())
            continue;
        if (!HasBridges(*group)) {
            // The headquarters' group may be sorted ahead of the bridging groups, so it must not
            // end this loop. It is left to the second loop.
            if (group->GetRootForce() == headquartersRoot)
                continue;
            firstWithout = g;
            break;
        }
        // The record is stored before the walk so that later groups can find its bridges. Held by
        // pointer, it keeps its address when the vector grows, which the reference in the walk
        // relies on.
        records.push_back(std::make_unique<CrossingPlanRecord>(*group));
        BridgingWalk walk{plan, records, *records.back(), *group, waypoint, deadline, {}};
        if (const int result = walk.Run(start))
            return result;
        // Each group's chain is fitted before the next group is walked, so a lack of time ends the
        // planning at once.
        if (!walk.created.empty())
            if (const int result = CheckCrossingPlanTime(plan, walk.created))
                return result;
    }
    if (firstWithout == groups.size())
        return 0;
    // This runs over all groups again, not from the one that stopped the first loop, to take in a
    // headquarters' group passed over earlier. The start is the one left by the last bridging
    // group, or time 0 when there was none.
    for (const CPodPtr<ScenForceGroup>& group : groups)
        if (group.Get() && group->HasRootForce() && !HasBridges(*group))
            PlanGroupWithoutBridges(plan, records, *group, headquartersRoot, waypoint, start);
    return 0;
}
