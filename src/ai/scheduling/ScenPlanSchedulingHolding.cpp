// The tasks the plan builder makes itself: holding where the unit can, forces
// rejoining their mission's unit, a mission handed to the unit that is its
// subject; and the objectives' planned positions kept over a build.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

// Null while there is no scenario, and callers go on without a map: PlanSchedulingHoldingReachable
// hands the point back, ChooseHoldingLocation takes a step and a factor of 1, CreateRejoinTask
// aims at the subject's own location.
MapTerrainTable* PlanSchedulingHoldingTerrain()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// Gives an index from 0 (largest) to 8 (smallest) into kHoldingMinutes. The tests run from the top
// down, so their order matters. Zero or negative personnel ends at 8, so the index stays in range
// for any input.
int EchelonOfPersonnel(int32_t personnel)
{
    if (personnel > 79999)
        return 0;
    if (personnel > 39999)
        return 1;
    if (personnel > 19999)
        return 2;
    if (personnel > 5999)
        return 3;
    if (personnel >= 1000)
        return 4;
    if (personnel >= 250)
        return 5;
    if (personnel >= 60)
        return 6;
    // This test looks downwards, unlike those above: under 15 gives 8, and what is left, 15 to 59,
    // gives 7.
    if (personnel < 15)
        return 8;
    return 7;
}

// Indexed by EchelonOfPersonnel, so it needs an entry for every value from 0 to 8. The last three
// are equal: below 250 personnel the size of the group no longer changes the time.
constexpr int kHoldingMinutes[9] = {180, 120, 90, 60, 45, 30, 20, 20, 20};

// The point moved to the nearest one reachable from the start; the fallback
// when none is. Without a map there is nothing to move it by.
ZRPoint<int32_t> PlanSchedulingHoldingReachable(const ZRPoint<int32_t>& point, int32_t moveClass, const ZRPoint<int32_t>& start,
                           const ZRPoint<int32_t>& fallback)
{
    if (!PlanSchedulingHoldingTerrain())
        return point;
    // The search moves a copy, so a failed search cannot leak a half-changed point; the caller
    // then gets its fallback.
    ZRPoint<int32_t> moved = point;
    if (FindNearestReachableLocation(moved, moveClass, start, 0, ZRPoint<int32_t>::Null(), 0,
                                     ZRPoint<int32_t>::Null(), false, nullptr, 0))
        return moved;
    return fallback;
}

} // namespace

// Three times the table value. With 700 personnel the echelon is 5, the table gives 30 and the
// result is 90 minutes; with 0, as for a group without values, it is 3 * 20 = 60.
int ScenPlanScheduling::GetHoldingMinutes(int32_t personnel)
{
    return 3 * kHoldingMinutes[EchelonOfPersonnel(personnel)];
}

// Settles where and until when to hold, leaves the making and scheduling of the defend task to
// CreateIndependentTask, then tells either the player or a superior.
void ScenPlanScheduling::CreateHoldingTask(const HoldingRequest& request)
{
    // The op plan's group stands in here for size and movement class. CreateIndependentTask below
    // still gets request.group as it came, so a null there means the unit itself.
    ScenForceGroup* group = request.group ? request.group : m_owner->GetOpPlanForceGroup();
    ForceGroupValues* values = group ? group->GetValues(true) : nullptr;
    const int32_t moveClass = values ? values->GetMovementClass() : m_owner->GetMovementClass();
    ScenRealForce* root = group && group->GetRootForce() ? group->GetRootForce() : m_owner;
    // The reachability search runs with the group's movement class. Where the root unit moves by
    // another class, its own location may be impassable for the group, so the start is snapped
    // first. The fallback below remains the root's real location.
    ZRPoint<int32_t> start = root->GetLocation();
    if (root->GetMovementClass() != moveClass)
        SnapToPassableLocation(start, moveClass, 0);

    // A null request location means that the place is left to ChooseHoldingLocation; a given one
    // is moved only as far as reachability demands.
    ZRPoint<int32_t> location;
    if (request.location.IsNull())
        location = ChooseHoldingLocation(request.plan, request.distance);
    else
        location = PlanSchedulingHoldingReachable(request.location, moveClass, start, root->GetLocation());

    const ZRDateTime now = ScenarioNow();
    // 3000 personnel hold for 135 minutes from now (echelon 4, 3 * 45). Without values the count
    // is 0 and the hold lasts 60 minutes.
    ZRDateTime end = now + ZRDuration(GetHoldingMinutes(values ? values->personnel : 0));
    ScenTask* objective = request.plan ? request.plan->GetObjectiveTask() : nullptr;
    // Holding does not outlast the objective it serves: with 135 minutes due but an objective
    // ending in 50, the end is the objective's.
    if (objective) {
        if (objective->GetEndTime() < end)
            end = objective->GetEndTime();
        if (objective->GetFormationType() == kFormationInSitu)
            objective->SetFormationType(kFormationUnspecified);
    }
    // CreateIndependentTask sets the status on the force it tasks, which is the root of
    // request.group when there is one. Setting it here covers this unit as well.
    m_owner->SetReactionStatus(request.reactionStatus);
    ScenMissionPlan* made = CreateIndependentTask(request.timingMode, request.reportNow, request.reactionStatus,
                                                  request.group, end, kTaskDefend, location);
    // Receives null when CreateIndependentTask could not make a plan.
    if (request.planOut)
        *request.planOut = made;

    // For a unit in the player's plan the report is the whole answer; no superior is asked to
    // reassess.
    if (m_owner->IsInPlayerPlan()) {
        ScenReport::ReportBunkeredDown(m_owner, request.pullingBack);
        return;
    }
    // The root's superior is told by default. An assigner of the objective takes its place only if
    // it is neither the root itself nor that same superior.
    ScenRealForce* tell = root->GetSuperForce();
    if (objective) {
        ScenRealForce* assigner = objective->GetAssigner();
        if (assigner && assigner != root && assigner != root->GetSuperForce())
            tell = assigner;
    }
    TaskDoctrine::HastenSuperiorReassessment(m_owner, tell, CPodFloat(1));
}

// Tries two ways in turn: a point on the route between unit and objective, then a search of the
// surroundings. If both come to nothing the unit stays where it is. A distance of 0 means that no
// particular distance was asked for.
ZRPoint<int32_t> ScenPlanScheduling::ChooseHoldingLocation(ScenMissionPlan* plan, int32_t distance)
{
    ScenForceGroup* opGroup = m_owner->GetOpPlanForceGroup();
    ForceGroupValues* groupValues = opGroup ? opGroup->GetValues(true) : nullptr;
    const int32_t personnel = groupValues ? groupValues->personnel : 0;
    const ZRPoint<int32_t> here = m_owner->GetLocation();
    const int32_t radius0 = GetFormationRadius(personnel, ZRPoint<int32_t>::Null(), kFormationVee, true);
    MapTerrainTable* terrain = PlanSchedulingHoldingTerrain();
    ScenSide* side = m_owner->GetSide();

    ZRPoint<int32_t> point = ZRPoint<int32_t>::Null();
    if (ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr) {
        const int type = objective->GetType();
        // Without a side the control counts as 0 and the route is tried. Control 2 or 3, or one of
        // the three fire and support types below, skips the route and leaves the choice to the
        // area search.
        const int control = side ? side->GetCellControl(objective->GetLocation()) : 0;
        if (control != 2 && control != 3 && type != kTaskBombard && type != kTaskOnCallSupport && type != kTaskFire) {
            ZRPoint<int32_t> from = here;
            ZRPoint<int32_t> to = objective->GetLocation();
            // A delay is searched the other way round, from the objective back to the unit, so the
            // reach below is measured from the objective.
            if (type == kTaskDelay)
                std::swap(from, to);
            // With no distance given and a formation radius of 400, reach is 1900. An objective
            // nearer than that leaves no room for a point along the way, and the route is not
            // tried.
            const int32_t reach = distance != 0 ? distance : radius0 + 1500;
            if (from != to && from.IsFartherThan(to, reach)) {
                // The route search takes its route type, task type and force group from a work
                // task, so one is made for the search and deleted again below.
                if (ScenTask* work = MakeWorkTask(plan, 2, false)) {
                    FPRouteOutput route;
                    RouteThroughWaypoints search;
                    search.searchMode = ScenTask::GetRouteSearchMode(work->GetRouteType());
                    search.group = work->GetForceGroup();
                    search.output = &route;
                    search.start = from;
                    search.waypoints.push_back(to);
                    bool cover = false;
                    ScenTask::GetRouteSearchCosts(work->GetRouteType(), work->GetPlanTaskType(), search.weight,
                                                  cover);
                    search.coverFlag = cover ? 1 : 0;
                    if (ComputeRouteThroughWaypoints(search) && route.GetPointCount() > 0) {
                        const ZRPoint<int32_t> current = route.GetCurrentPoint();
                        if (!current.IsNull() && from.IsFartherThan(current, reach)) {
                            // Reach is turned into a number of route points, and the chosen point
                            // lies that many before the first exposed one. Exposure at index 40,
                            // reach 1900 and a mean step of 100 give 40 - 19 = 21; exposure at
                            // index 10 gives -9, clamped to 0. The floor of 1 prevents a division
                            // by zero, and the point count tested above keeps the upper bound from
                            // falling below 0.
                            const int step = terrain ? std::max(1, terrain->GetMeanStepLength()) : 1;
                            const int index = std::clamp(route.GetFirstExposureIndex() - reach / step, 0,
                                                         route.GetPointCount() - 1);
                            point = route.GetPoints()[index];
                        }
                    }
                    // If the plan holds this task as its mission task, it must let go before the
                    // delete, or it would keep a deleted task.
                    if (plan->GetMissionTask() == work)
                        plan->SetMissionTask(nullptr);
                    work->Delete();
                }
            }
        }
    }

    if (point.IsNull()) {
        // Two cells plus the formation radius, the base measure for the search radius. With a cell
        // size of 500 and a radius of 400 it is 1400.
        const int32_t span = 2 * GridLoc::GetCellSize() + radius0;
        const CPodFloat factor =
            terrain ? terrain->GetMeanTerrainFactorInRadius(0, here, 2, 9, span) : CPodFloat(1);
        // Distance is also the minimum passed to the search, so adding it here moves the whole
        // ring outwards without narrowing it. A span of 1400 and a factor of 1 give 2800 with
        // distance 0, and a ring from 1000 to 3800 with distance 1000.
        const int32_t maxDistance = CPodFloatToInt(CPodFloat(span) * factor * 2) + distance;
        const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
        if (intel && opGroup) {
            // The search wants a task for the unit: a scratch one, never stored.
            CPtr<ScenTask> scratch(new ScenTask());
            scratch->SetForce(m_owner);
            MoveLocationRequest request;
            request.group = opGroup;
            request.searchPoint = here;
            request.minimumDistance = distance;
            request.radius = maxDistance;
            request.noRoute = false;
            point = intel->ChooseLocationWithClearRoute(scratch.Get(), request, false, nullptr);
        }
        if (point.IsNull())
            point = here;
    }

    // Staying put needs no check. Any other point must be reachable for the group's movement
    // class, from a start snapped to ground that class can pass; if none is, the unit's present
    // location is the answer.
    if (point != here) {
        const int32_t moveClass = groupValues ? groupValues->GetMovementClass() : m_owner->GetMovementClass();
        ZRPoint<int32_t> start = here;
        if (m_owner->GetMovementClass() != moveClass)
            SnapToPassableLocation(start, moveClass, 0);
        point = PlanSchedulingHoldingReachable(point, moveClass, start, here);
    }
    return point;
}

// Sends the group on a move to the plan's subject, as a task linked to the plan, and takes it out
// of the plan's main group. Without a subject, a root force or a mission task nothing is changed.
void ScenPlanScheduling::CreateRejoinTask(ScenMissionPlan* plan, ScenForceGroup* group)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!subject || !root || !mission)
        return;
    ForceGroupValues* values = group->GetValues(true);
    const int32_t moveClass = values ? values->GetMovementClass() : root->GetMovementClass();
    // The subject's own scheduling makes the task where it has one, otherwise this one does.
    ScenPlanScheduling* scheduling = subject->GetPlanScheduling();
    ScenTask* task = (scheduling ? scheduling : this)->CreateTask(root, kTaskMove, plan, kTaskClassPlan);
    if (!task)
        return;

    // Near the map's edge no sample point may lie within reach: then no draw,
    // and the subject's own location.
    ZRPoint<int32_t> target = subject->GetLocation();
    if (MapTerrainTable* terrain = PlanSchedulingHoldingTerrain()) {
        std::vector<ZRPoint<int32_t>> points;
        // One of the points within 300 of the subject is drawn at random, so repeated calls can
        // give different targets.
        terrain->GetCellsInRadius(subject->GetLocation(), 300, points);
        if (!points.empty())
            target = points[ZRRandom::DrawInt(int(points.size()))];
        // Checking the location against itself asks whether the group's movement class can use the
        // spot it stands on; only if not is the start snapped. The target serves as its own
        // fallback below, so an unreachable one is kept as it is.
        ZRPoint<int32_t> from = root->GetLocation();
        if (!IsReachableLocation(*terrain, from, moveClass, from, 0, false))
            SnapToPassableLocationOffCrossing(from, target, moveClass, 0, false, true);
        target = PlanSchedulingHoldingReachable(target, moveClass, from, target);
    }

    // One minute from now, but not past the mission's end, so that the start cannot follow the
    // end: at minute 600 with the mission ending at 580, all the start times become 580.
    const ZRDateTime soon = ScenarioNow() + ZRDuration(1);
    const ZRDateTime t = std::min(soon, mission->GetEndTime());
    task->SetStartTimeClamped(t);
    task->SetEndTimeClamped(mission->GetEndTime());
    task->SetHHourTimeClamped(t);
    task->SetStartAtTimeClamped(t);
    task->SetLocation(target);
    plan->AddLinkedTask(task);
    // The move task gets its copy of the group, then the same forces leave the main group;
    // otherwise both would claim them.
    if (ScenForceGroup* own = task->GetForceGroup())
        group->CopyTo(*own);
    if (ScenForceGroup* main = plan->GetMainForceGroup())
        main->RemoveGroup(*group);
}

// Replaces the plan's own tasks by a single one of the objective's type, given to the subject with
// the plan's total group.
void ScenPlanScheduling::HandOverMission(ScenMissionPlan* plan)
{
    if (!plan)
        return;
    // The clearing comes before the check for objective and subject, so a plan lacking either
    // still loses its plan tasks and any separate mission task.
    plan->DeletePlanTasks();
    ScenTask* objective = plan->GetObjectiveTask();
    ScenRealForce* subject = plan->GetPlanSubject();
    if (ScenForceGroup* core = plan->GetCoreForceGroup(); core && plan->GetTotalForceGroup())
        plan->GetTotalForceGroup()->CopyTo(*core);
    // The mission task may be the objective itself, which is still read below and so must survive.
    // Any other is detached before it is deleted.
    if (ScenTask* mission = plan->GetMissionTask(); mission && mission != objective) {
        plan->SetMissionTask(nullptr);
        mission->Delete();
    }
    if (!objective || !subject)
        return;
    // Runs once the old mission task is gone, and before the subject's task is created.
    plan->DeriveMissionTask();

    ScenTask* task = CreateTask(subject, objective->GetType(), plan, kTaskClassPlan);
    if (!task)
        return;
    if (ScenForceGroup* own = task->GetForceGroup(); own && plan->GetTotalForceGroup())
        plan->GetTotalForceGroup()->CopyTo(*own);
    task->SetCrossingPoint(objective->GetCrossingPoint());
    task->SetLocation(objective->GetLocation());

    const ZRDateTime end = objective->GetEndTime();
    // At minute 600 an objective from 550 to 900 gives a start of 601. One that ended at 580 gives
    // 580, so start and end coincide instead of crossing.
    const ZRDateTime start = std::min(end, std::max(objective->GetStartTime(), ScenarioNow() + ZRDuration(1)));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(end);
    // Attacks and probes keep the objective's own H-hour; for other types it is simply the start.
    if (objective->GetType() == kTaskAttack || objective->GetType() == kTaskProbe)
        task->SetHHourFrom(*objective);
    else
        task->SetHHourTimeClamped(start);

    task->CopySettingsFrom(*objective);
    task->SetPriority(objective->GetPriority());
    // The type is set after this copy, so it ends as unspecified whatever the objective had. The
    // bridge limit also comes after it, or the copied formation could undo it.
    task->SetFormationFrom(*objective, true, objective->IsAutoExtent());
    task->SetFormationType(kFormationUnspecified);
    LimitBridgeTaskExtent(*task);
    task->SetRouteType(objective->GetRouteType());
    task->SetPlanTaskType(objective->GetPlanTaskType());
    // Only a delay takes over the objective's existing route.
    if (objective->GetType() == kTaskDelay && objective->HasRoute())
        task->SetRoute(objective->GetRouteOutput(true));
}

// Must run before ClearPlannedPositions, which wipes what is recorded here. Entries are appended,
// so the caller's list should start empty. Objectives without a position are left out, and
// RestorePlannedPosition then leaves them alone.
void ScenPlanScheduling::SavePlannedPositions(std::vector<SavedPlannedPosition>& list) const
{
    const ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (ScenTask* objective = entry.Get() ? entry.Get()->GetObjectiveTask() : nullptr;
            objective && !objective->GetPlanningPointOne().IsNull())
            list.push_back({CPodPtr<ScenTask>(objective), objective->GetPlanningPointOne()});
}

// Wipes the position of every objective in the op plan, including those whose position was already
// null.
void ScenPlanScheduling::ClearPlannedPositions()
{
    const ScenOpPlan* opPlan = m_owner->GetOpPlan();
    if (!opPlan)
        return;
    for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (ScenTask* objective = entry.Get() ? entry.Get()->GetObjectiveTask() : nullptr)
            objective->SetPlanningPointOne(ZRPoint<int32_t>::Null());
}

void ScenPlanScheduling::RestorePlannedPosition(const std::vector<SavedPlannedPosition>& list, ScenTask* task)
{
    // The first entry for the task wins. A task that is not in the list keeps the position it has
    // now.
    for (const SavedPlannedPosition& saved : list)
        if (saved.task.Get() == task) {
            task->SetPlanningPointOne(saved.position);
            return;
        }
}
