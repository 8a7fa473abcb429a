// Side tasks made and converted, and what the planners ask of the side's task
// registers: whether a point or a route comes near the own attacks, forming-up
// places and delaying actions, and which task or entry point is nearest.
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenBaseForce.h"

namespace {

// Starting value of the nearest searches. Since they ask for a strictly smaller distance,
// something this far away or farther is not found.
constexpr int32_t kNoDistance = 99999;
// Crossings without a bridge.
constexpr int kCrossingKindPoint = 0;
constexpr int kCrossingKindFerry = 1;

// The same nearness rule as IsNearAttackTask, for a list of the caller's choice: half the task's
// frontage is added to the distance.
bool IsNearTaskOf(const ScenSide::TaskList& tasks, const ZRPoint<int32_t>& point, int32_t distance)
{
    for (const CPodIDPtr<ScenTask>& ref : tasks) {
        const ScenTask* task = ref.Get();
        if (task && !point.IsFartherThan(task->GetLocation(), distance + task->GetFrontage() / 2))
            return true;
    }
    return false;
}

} // namespace

// Makes a task of the side class with a fresh force group, both in the side's database. Returns
// null without a database. The task isn't entered in m_tasks here; that is left to the caller.
ScenTask* ScenSide::CreateSideTask(int taskType)
{
    CPodDatabase* database = GetDatabase();
    if (!database)
        return nullptr;
    ScenTask* task = ScenTask::Create(*database);
    auto* group = new ScenForceGroup();
    database->Add(group);
    task->SetForceGroup(group);
    task->SetType(taskType);
    task->SetTaskClass(kTaskClassSide);
    task->SetChangeKind(8);
    task->SetVersionStamp(ScenarioNow(), false);
    return task;
}

// Turns flagged secure-crossing tasks into bridge construction where the crossing has no bridge. A
// converted task no longer has the type looked for, so running this again leaves it alone.
void ScenSide::ConvertSecureCrossingTasks()
{
    ScenScenario* scenario = ScenScenario::Get();
    for (const CPodIDPtr<ScenTask>& ref : m_tasks) {
        ScenTask* task = ref.Get();
        if (!task || task->GetType() != kTaskSecureCrossing || !task->GetDataWindowFlag())
            continue;
        // The task's own crossing goes first; the nearest one to its location is only a fallback,
        // and needs a scenario to search.
        ScenCrossingPoint* crossing = task->GetCrossingPoint();
        if (!crossing && scenario)
            crossing = scenario->FindNearestCrossingPoint(task->GetLocation());
        // Without a crossing there is no kind to read: the task stays as it is.
        if (!crossing)
            continue;
        // Other kinds of crossing leave the task unchanged. A converted task gets the same change
        // kind and a new version stamp as a newly made one.
        if (crossing->GetKind() == kCrossingKindPoint || crossing->GetKind() == kCrossingKindFerry) {
            task->SetType(kTaskConstructBridge);
            task->SetChangeKind(8);
            task->SetVersionStamp(ScenarioNow(), false);
        }
    }
}

// Adds the group to the force group of each task in m_tasks; tasks without a group are passed
// over, and none is created for them.
void ScenSide::MergeIntoSideTaskGroups(const ScenForceGroup& group)
{
    for (const CPodIDPtr<ScenTask>& ref : m_tasks)
        if (ScenTask* task = ref.Get())
            if (ScenForceGroup* taskGroup = task->GetForceGroup())
                taskGroup->AddGroup(group);
}

bool ScenSide::IsNearFupReorgTask(const ZRPoint<int32_t>& point, int32_t distance) const
{
    return IsNearTaskOf(m_fupReorgTasks, point, distance);
}

// Adds to the list without emptying it, and skips a location already there, whether the caller put
// it in or an earlier task did. Two tasks at one place thus give one point.
void ScenSide::CollectAttackTaskLocations(std::vector<ZRPoint<int32_t>>& points) const
{
    for (const TaskList* list : {&m_fupReorgTasks, &m_offensiveTasks})
        for (const CPodIDPtr<ScenTask>& ref : *list) {
            const ScenTask* task = ref.Get();
            if (!task)
                continue;
            const ZRPoint<int32_t> location = task->GetLocation();
            bool listed = false;
            for (const ZRPoint<int32_t>& p : points)
                listed = listed || p == location;
            if (!listed)
                points.push_back(location);
        }
}

// Collects the tasks that lie in a band around the first point, both limits widened by half the
// effective frontage. With inner 1000, outer 3000 and a frontage of 400, h is 200 and a task is
// kept when it is more than 1200 and at most 3200 away. The rings are added to what the list
// already holds.
void ScenSide::CollectAttackTaskRings(const ZRPoint<int32_t>& point, int32_t inner, int32_t outer,
                                      std::vector<TaskRing>& rings, const ZRPoint<int32_t>& secondPoint) const
{
    for (const TaskList* list : {&m_fupReorgTasks, &m_offensiveTasks})
        for (const CPodIDPtr<ScenTask>& ref : *list) {
            const ScenTask* task = ref.Get();
            if (!task)
                continue;
            const ZRPoint<int32_t> location = task->GetLocation();
            const int32_t h = task->GetEffectiveFrontage() / 2;
            if (location.IsFartherThan(point, outer + h) || !location.IsFartherThan(point, inner + h))
                continue;
            // The task must also lie beyond the inner limit of the second point, for which no
            // outer limit applies.
            if (secondPoint.IsNull() || !location.IsFartherThan(secondPoint, inner + h))
                continue;
            rings.push_back(TaskRing{location, h});
        }
}

// Asks whether the route passes an attack or forming-up task of someone else on the side, within
// the task's area radius plus the margin.
bool ScenSide::IsRouteNearOwnAttackTask(const ScenBaseForce* force, const FPRouteOutput& route, int32_t margin,
                                        const ZRPoint<int32_t>& point, int32_t distance) const
{
    for (const TaskList* list : {&m_fupReorgTasks, &m_offensiveTasks})
        for (const CPodIDPtr<ScenTask>& ref : *list) {
            const ScenTask* task = ref.Get();
            if (!task)
                continue;
            const ScenForceGroup* group = task->GetForceGroup();
            // A task the force itself belongs to doesn't count, or its own route to the attack
            // would be refused.
            if (group && force && group->Contains(force))
                continue;
            const ZRPoint<int32_t> location = task->GetLocation();
            // Tasks at the given point or within the distance of it are ignored: with a distance
            // of 1000, one 800 from the point doesn't count however close the route comes. A null
            // point excludes no task.
            const bool pointClear = point.IsNull() || (point != location && point.IsFartherThan(location, distance));
            if (pointClear && route.PassesNear(location, task->GetAreaRadius() + margin))
                return true;
        }
    return false;
}

bool ScenSide::IsRouteNearDelayTask(const FPRouteOutput& route, int32_t margin, int32_t distance) const
{
    // Also guards the index below, which would be -1 for a route without points.
    if (!route.HasPoints())
        return false;
    const ZRPoint<int32_t> last = route.GetPoints()[route.GetPointCount() - 1];
    for (const CPodIDPtr<ScenTask>& ref : m_delayTasks) {
        const ScenTask* task = ref.Get();
        if (!task)
            continue;
        const ZRPoint<int32_t> start = task->GetDelayStartPoint();
        if (start.IsNull())
            continue;
        const int32_t r = task->GetAreaRadius();
        // A route that ends near the start of the delaying action doesn't count, only one that
        // passes it on the way elsewhere. With a distance of 1000, a margin of 500 and r of 300,
        // the route must end more than 1300 from the start and pass within 800 of it.
        if (start.IsFartherThan(last, distance + r) && route.PassesNear(start, margin + r))
            return true;
    }
    return false;
}

// Nearest task of the type that is running now. The start time is included and the end time is
// not: a task from 08:00 to 10:00 is found at 08:00 but not at 10:00. At equal distance the
// earlier one in the list wins; null if there is none.
ScenTask* ScenSide::FindNearestCurrentTaskOfType(int taskType, const ZRPoint<int32_t>& point) const
{
    const ZRDateTime now = ScenarioNow();
    ScenTask* nearest = nullptr;
    int32_t best = kNoDistance;
    for (const CPodIDPtr<ScenTask>& ref : m_tasks) {
        ScenTask* task = ref.Get();
        if (!task || task->GetType() != taskType || !(task->GetEndTime() > now) || task->GetStartTime() > now)
            continue;
        const int32_t d = point.DistanceTo(task->GetLocation());
        if (d < best) {
            best = d;
            nearest = task;
        }
    }
    return nearest;
}

// Nearest ground entry point that is active now and whose cell is held by an own unit or is
// friendly territory. Any other cell control rules the point out, and null means that none
// qualifies.
ScenSupplyEntryPoint* ScenSide::FindNearestSafeGroundEntryPoint(const ZRPoint<int32_t>& point) const
{
    const ZRDateTime now = ScenarioNow();
    ScenSupplyEntryPoint* nearest = nullptr;
    int32_t best = kNoDistance;
    for (const CPodIDPtr<ScenSupplyEntryPoint>& ref : GetEntryPointList()) {
        ScenSupplyEntryPoint* entry = ref.Get();
        if (!entry || !entry->IsActiveOn(now) || entry->GetArrivalType() != ScenSupplyEntryPoint::kGround)
            continue;
        const int control = GetCellControl(entry->GetLocation());
        if (control != kOwnUnitPresent && control != kFriendlyTerritory)
            continue;
        const int32_t d = point.DistanceTo(entry->GetLocation());
        if (d < best) {
            best = d;
            nearest = entry;
        }
    }
    return nearest;
}
