// Where a base stands: its own task for each mission of its superior, and
// whether and where it moves up behind the front.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"

namespace {

using Point = ZRPoint<int32_t>;

constexpr int kEchelons = 9;
// The three tables below share one index, the clamped echelon code from GetRedeployIndex, so they
// must keep kEchelons entries each. Values shrink as the code rises and then level off: code 4
// gives 2880, 10000 and 4000, while codes 5 to 8 all give an interval of 1440.
constexpr int32_t kRedeployMinutes[kEchelons] = {20160, 10080, 5760, 4320, 2880, 1440, 1440, 1440, 1440};
constexpr int32_t kRedeployDistances[kEchelons] = {40000, 30000, 20000, 15000, 10000, 5000, 4000, 4000, 4000};
constexpr int32_t kDeploySearchDistances[kEchelons] = {30000, 20000, 10000, 6000, 4000, 2000, 2000, 2000, 2000};
constexpr uint16_t kThreatCover = 6;
// Exposure this close to the base's own position does not rule out a site.
constexpr int32_t kNearExposure = 1000;
// Must stay above kAvoidRadius: an excluded circle then ends more than 500 short of the base, so
// the route never has to start inside it.
constexpr int32_t kAvoidBeyond = 2500;
constexpr int32_t kAvoidRadius = 2000;
// A threatened base with no site on the route looks this far around itself.
constexpr int32_t kRefugeInner = 1500;
constexpr int32_t kRefugeRadius = 5000;

} // namespace

// Takes the echelon of the superior, or of the parent when there is no superior. If neither yields
// an establishment, the base's own size less one stands in for it: an own size of 5 gives index 4.
// With no establishment at all the last index is used, which has the shortest interval and
// distances.
int ScenDepot::GetRedeployIndex() const
{
    const ScenRealForce* base = m_base ? m_base : m_owner;
    if (!base)
        return kEchelons - 1;
    const ScenRealForce* reference = base->GetSuperForce();
    if (!reference)
        reference = base->GetParentForce();
    int echelon = kEchelons - 1;
    if (const EstabForce* estab = reference ? reference->GetEstabForce() : nullptr)
        echelon = estab->GetSize();
    else if (const EstabForce* own = base->GetEstabForce())
        echelon = std::max(0, own->GetSize() - 1);
    // A damaged establishment may hold any echelon code: the tables' ends serve it.
    return std::clamp(echelon, 0, kEchelons - 1);
}

ZRDuration ScenDepot::GetRedeployInterval() const
{
    return ZRDuration(uint32_t(kRedeployMinutes[GetRedeployIndex()]));
}

int32_t ScenDepot::GetRedeployDistance() const { return kRedeployDistances[GetRedeployIndex()]; }

int32_t ScenDepot::GetDeploySearchDistance() const { return kDeploySearchDistances[GetRedeployIndex()]; }

// Measured at the owner's position even when m_base is set. An owner without side intelligence or
// without a location counts as not threatened.
bool ScenDepot::IsUnderThreat() const
{
    const ScenSideIntel* intel = m_owner ? m_owner->GetSideIntel() : nullptr;
    if (!intel || m_owner->GetLocation().IsNull())
        return false;
    return intel->GetEnemyAPerCoverAt(GridLoc(m_owner->GetLocation())) >= kThreatCover;
}

// Gives the base a defend task where it stands, running from the next time step to the end of the
// objective task, and only then lets ShouldRedeploy and ChooseDeployLocation move it. A null
// result means that nothing was created.
ScenTask* ScenDepot::CreateBaseTask(ScenMissionPlan* plan, ScenTask* task)
{
    const ZRDateTime now = ScenarioNow();
    if (!plan || !task || !m_owner || task->GetEndTime() == now)
        return nullptr;
    ScenPlanScheduling* scheduling = m_owner->GetPlanScheduling();
    ScenTask* objective = plan->GetObjectiveTask();
    if (!scheduling || !objective)
        return nullptr;
    ScenTask* baseTask = scheduling->CreateTask(m_owner, kTaskDefend, plan, kTaskClassPlan);
    if (!baseTask)
        return nullptr;
    baseTask->SetLocation(m_owner->GetLocation());
    // An objective that ends before the next time step pulls the start back to its own end, so the
    // start never lies after the end.
    const ZRDateTime start = std::min(objective->GetEndTime(), now + ZRDuration(1));
    baseTask->SetStartTimeClamped(start);
    baseTask->SetEndTimeClamped(objective->GetEndTime());
    baseTask->SetHHourTimeClamped(start);
    baseTask->EstimateTimings(task, 1, nullptr);
    baseTask->CopySettingsFrom(*task);
    // Priority and plan task type are set after the settings are copied, so that the copy cannot
    // overwrite them.
    baseTask->SetPriority(task->GetPriority());
    baseTask->SetPlanTaskType(kPlanTaskDepot);
    // The plan keeps no list of its own for base tasks: on the discard list
    // the task goes with the plan's next rebuild.
    plan->AddObsoleteTask(baseTask);
    // The result of the choice is not needed: when it fails, it has left the location and route of
    // the base task untouched.
    if (ShouldRedeploy(plan, task, baseTask))
        ChooseDeployLocation(plan, task, baseTask);
    return baseTask;
}

// The order of the tests matters. Player plans and in-situ formations rule out a move before
// anything else; a faltering group or enemy fire forces one even within the redeploy interval; the
// remaining reasons count only once that interval has run out.
bool ScenDepot::ShouldRedeploy(ScenMissionPlan* plan, ScenTask* task, ScenTask* baseTask)
{
    if (!plan || !task || !baseTask || !m_owner)
        return false;
    if (m_owner->IsInPlayerPlan())
        return false;
    if (task->GetFormationType() == kFormationInSitu)
        return false;
    if (baseTask->GetAnalysis().IsGroupFaltering())
        return true;
    const Point location = m_owner->GetLocation();
    ScenSide* side = m_owner->GetSide();
    const ForceGroupValues* values = task->GetForceGroupValues();
    const int32_t own = values ? values->GetAntiPersonnelValue(1, 0) : 0;
    // Fire is weighed against a twentieth of the group's own value, at least 1 so that the
    // division below is valid. With an own value of 400 the threshold is 20: fire of 25 moves the
    // base outright, while fire of 10 passes the ratio 0.5 on to a random draw.
    const int32_t threshold = std::max(1, own / 20);
    const int32_t fire = side ? side->GetEnemyFireCoverAt(location, true, false) : 0;
    if (fire != 0) {
        if (threshold < fire)
            return true;
        const CPodFloat p =
            CPodFloat::Interpolate(CPodFloat(fire) / CPodFloat(threshold), CPodFloat(0), CPodFloat(1), 0);
        if (ZRRandom::Draw() < p)
            return true;
    }
    const ZRDateTime now = ScenarioNow();
    // m_timeLastDeployed changes only when ChooseDeployLocation finds a site along the route, so a
    // move to a refuge does not restart this interval.
    if (now < m_timeLastDeployed + GetRedeployInterval())
        return false;
    Point reference = task->GetLocation();
    const ScenTask* objective = plan->GetObjectiveTask();
    // A delaying or withdrawing force leaves its task location behind, so the base is measured
    // against the first point of the objective's route instead.
    if ((task->GetType() == kTaskDelay || task->GetType() == kTaskWithdraw) && objective &&
        objective->GetRoute().HasRoute())
        reference = objective->GetRoute().GetRouteOutput().GetPoints().front();
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    MapMovementTable* grid = table ? table->GetMovementGrid(m_owner->GetMovementClass(), 0) : nullptr;
    // A base that its own movement class can no longer connect with the reference has to move,
    // whatever the distance.
    if (grid && !location.IsNull() && !reference.IsNull() && !grid->AreConnected(location, reference))
        return true;
    if (IsUnderThreat())
        return true;
    if (location.IsFartherThan(reference, GetRedeployDistance()))
        return true;
    const int type = task->GetType();
    if (type != kTaskMove && type != kTaskAssault && type != kTaskWithdraw && type != kTaskExit) {
        const CPodFloat bearing = GetTaskAxisBearing(*task);
        // The cosine compares the task's axis with the direction from the reference to the base.
        // Anything above -0.2, that is within about 101 degrees of the axis, counts as not far
        // enough behind the front. A base exactly on the reference has no direction and is given
        // 1, so it moves.
        const CPodFloat c = reference == location ? CPodFloat(1) : CosBearingToTarget(bearing, reference, location);
        if (c > CPodFloat(-0.2))
            return true;
    }
    return false;
}

// Tries a site along the route first, then a refuge if the base is threatened, and otherwise
// stays. Returns true only if the base task received a new location and route.
bool ScenDepot::ChooseDeployLocation(ScenMissionPlan* plan, ScenTask* task, ScenTask* baseTask)
{
    if (!plan || !task || !baseTask || !m_owner)
        return false;
    const int32_t redeployDistance = GetRedeployDistance();
    const int32_t searchDistance = GetDeploySearchDistance();
    const Point location = m_owner->GetLocation();
    const ZRDateTime now = ScenarioNow();
    std::vector<Point> points;
    if (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe)
        points.push_back(task->GetLocation());
    else
        GetMissionRoutePoints(points, plan);
    ScenTask* objective = plan->GetObjectiveTask();
    // A move that serves an objective of another type takes the objective's axis, since that is
    // the direction the site has to suit.
    const CPodFloat bearing = task->GetType() != kTaskMove || !objective || task->GetType() == objective->GetType()
                                  ? GetTaskAxisBearing(*task)
                                  : GetTaskAxisBearing(*objective);
    const bool threatened = baseTask->GetAnalysis().IsGroupFaltering() || IsUnderThreat();
    FPRouteOutput route;
    Point site = FindDeployLocationOnRoute(points, searchDistance, redeployDistance, bearing, threatened, route);
    // FindDeployLocationOnRoute never returns the present position, so the time is stamped only
    // for a real change of site.
    if (!site.IsNull())
        m_timeLastDeployed = now + ZRDuration(1);
    else if (threatened)
        site = ChooseRefuge(baseTask, route);
    else
        site = location;
    if (site == location)
        return false;
    baseTask->SetLocation(site);
    baseTask->SetRoute(route);
    return true;
}

// Returns the present location to mean "stay" and writes to route only on success. The caller must
// already have checked m_owner.
Point ScenDepot::ChooseRefuge(ScenTask* baseTask, FPRouteOutput& route)
{
    const Point location = m_owner->GetLocation();
    ScenSide* side = m_owner->GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return location;
    MoveLocationRequest request;
    request.group = baseTask->GetForceGroup();
    request.minimumDistance = kRefugeInner;
    request.radius = kRefugeRadius;
    // Every candidate is routed before it is drawn; scoring need not route
    // them all first.
    request.noRoute = true;
    const EstabForce* type = m_owner->GetEstabForce();
    request.movementClass = type ? type->GetMoveType() : 1;
    // The convoys of a ground entry point set the pace; their move types 6
    // to 8 travel as on foot.
    if (const ScenSupplyEntryPoint* entry = side->FindEntryPointServing(m_owner);
        entry && entry->GetArrivalType() == ScenSupplyEntryPoint::kGround) {
        const int32_t moveType = entry->GetMoveType();
        request.movementClass = moveType == 6 || moveType == 7 || moveType == 8 ? 1 : moveType;
        request.overrideMovementClass = true;
    }
    FPRouteOutput refugeRoute;
    const Point refuge = intel->ChooseLocationWithClearRoute(baseTask, request, true, &refugeRoute);
    if (refuge.IsNull())
        return location;
    route = refugeRoute;
    return refuge;
}

// Returns the first candidate in sorted order that has an acceptable route, or null if the base
// should not move along the route. The output is written only together with a returned site.
Point ScenDepot::FindDeployLocationOnRoute(const std::vector<Point>& points, int32_t searchDistance,
                                           int32_t redeployDistance, CPodFloat bearing, bool threatened,
                                           FPRouteOutput& output)
{
    ScenSide* side = m_owner ? m_owner->GetSide() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!side || !table)
        return Point::Null();
    const Point location = m_owner->GetLocation();
    ScenForceGroup alone;
    alone.SetRootForce(m_owner);
    std::vector<DepotSiteCandidate> candidates;
    side->FindDepotSites(alone, location, points, searchDistance, redeployDistance, bearing, threatened, candidates);
    if (candidates.empty())
        return Point::Null();
    // Equal candidates keep the order in which the side found them.
    StableMergeSort(candidates, DepotSiteCandidateOrder);
    const int32_t step = table->GetMeanStepLength();
    for (const DepotSiteCandidate& candidate : candidates) {
        // Stopping here instead of skipping relies on the sort order placing rejected candidates
        // last.
        if (candidate.rejected)
            break;
        // Once the present position comes up, every better candidate has already failed, so moving
        // to a lesser one would gain nothing. A threatened base then goes on to look for a refuge.
        if (candidate.location == location)
            return Point::Null();
        std::vector<RouteExclusion> avoid;
        // A reference 3000 away gets an excluded circle whose edge is 1000 from the base; one 2000
        // away gets none, as the base would stand on its edge.
        if (!candidate.nearestReference.IsNull() && candidate.nearestReference.IsFartherThan(location, kAvoidBeyond))
            avoid.push_back(RouteExclusion{candidate.nearestReference, kAvoidRadius});
        FPRouteOutput route;
        RouteThroughWaypoints request;
        request.searchMode = 3;
        request.group = &alone;
        request.output = &route;
        request.start = location;
        request.waypoints = {candidate.location};
        request.weight = CPodFloat(3);
        request.factor = CPodFloat(1);
        request.standOff = &avoid;
        if (!ComputeRouteThroughWaypoints(request))
            continue;
        // Route indices become distances through the mean step, in 64 bits to avoid overflow. With
        // a step of 100, first exposure at index 8 is 800 away and tolerated, at index 12 it is
        // 1200 and rules the route out. The worst point is tested separately, because a route
        // exposed at its start may be far worse later on.
        const bool exposedAhead = route.GetFirstExposure() != 0 &&
                                  int64_t(route.GetFirstExposureIndex()) * step > kNearExposure;
        const bool worstAhead = route.GetWeightedExposureMaximum() != 0 &&
                                int64_t(route.GetExposureMaximumIndex()) * step > kNearExposure;
        if (!exposedAhead && !worstAhead) {
            output = route;
            return candidate.location;
        }
    }
    return Point::Null();
}
