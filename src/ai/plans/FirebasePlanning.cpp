/*
 * Moves long-range bombarding subordinates of a mission's group to new positions and turns each
 * move into a Defend task of the plan. PlanFirebases drives it: it fixes the axis and the targets,
 * asks AssessFirebaseNeed whether a subordinate is due to move, hands the resulting distances,
 * urgency and time to ChooseFirebaseLocation, and creates a task at the site found. The group
 * trees are reduced only after the last subordinate has been handled, so each assessment works
 * from the undivided group. BuildTargetSquares takes no part in that path.
 */
#include "ai/plans/FirebasePlanning.h"

#include <algorithm>
#include <memory>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/MissionThreatRecord.h"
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

namespace {

constexpr int kFirebasePlanningTypeArtillery = 2;
// Only the best few sites are worth a route search.
constexpr size_t kCandidatesTried = 11;

// Gives the length of one route step, so that a step index can be turned into a distance. With no
// terrain table 100 is assumed, and 12 steps then count as 1200.
int32_t FirebasePlanningMeanStep()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    return terrain ? terrain->GetMeanStepLength() : 100;
}

// The order flag of a task: its fire is for the direct support of the ordered
// place alone.
bool HasOrderFlag(const ScenTask& task) { return task.GetArtyDirectSupportOnly(); }

// The inflated square may reach past the map edge: a centre at x 300 with a half side of 500 spans
// -200 to 800 and is cut to 0 to 800.
ZRRect<int32_t> ClippedSquare(const ZRPoint<int32_t>& centre, int32_t half, const ZRRect<int32_t>& map)
{
    ZRRect<int32_t> square(centre, centre);
    square.Inflate(half, half);
    return square.Intersection(map);
}

} // namespace

void BuildTargetSquares(const std::vector<ZRPoint<int32_t>>& points, int32_t innerHalf, int32_t outerHalf,
                        ZRRect<int32_t>& area, std::vector<ZRRect<int32_t>>& squares)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    // The bounds end at size minus one, the last coordinate on the map.
    const ZRRect<int32_t> bounds =
        map ? ZRRect<int32_t>(0, 0, map->GetSize().GetX() - 1, map->GetSize().GetY() - 1) : ZRRect<int32_t>();
    area = ZRRect<int32_t>();
    bool narrowing = true;
    for (size_t i = 0; i < points.size(); ++i) {
        squares.push_back(ClippedSquare(points[i], innerHalf, bounds));
        const ZRRect<int32_t> outer = ClippedSquare(points[i], outerHalf, bounds);
        if (i == 0) {
            area = outer;
        } else if (narrowing) {
            const ZRRect<int32_t> narrower = area.Intersection(outer);
            // The first empty overlap ends the narrowing for good, so later points no longer
            // affect the area. With an outer half side of 1500 and points at x 2000, 3000 and
            // 9000, the area runs from 1500 to 3500 after the second point and the third leaves it
            // so.
            if (narrower.IsEmpty())
                narrowing = false;
            else
                area = narrower;
        }
    }
}

ZRPoint<int32_t> ChooseFirebaseLocation(ScenMissionPlan* plan, ScenRealForce& unit,
                                        const std::vector<ZRPoint<int32_t>>& targets, int32_t standOff,
                                        int32_t searchDistance, CPodFloat axis, bool urgent, ZRDuration allowed,
                                        bool attackObjective)
{
    ScenSide* side = unit.GetSide();
    if (!side || targets.empty())
        return ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> here = unit.GetLocation();
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    group->SetRootForce(&unit);

    int32_t search = searchDistance;
    bool close = false;
    if (attackObjective)
        for (const ZRPoint<int32_t>& target : targets)
            if (here.DistanceTo(target) <= standOff) {
                // A unit already within the stand-off of some target looks nearby first: with a
                // stand-off of 2000 and a search distance of 4500, the first search goes out to
                // 3000 only.
                close = true;
                search = std::min(search, standOff + 1000);
                break;
            }
    std::vector<RearSiteCandidate> candidates;
    side->FindRearSites(*group, here, targets, standOff, search, axis, urgent, candidates);
    // The shortened search may find nothing, so the full distance is tried before giving up.
    if (candidates.empty() && close)
        side->FindRearSites(*group, here, targets, standOff, searchDistance, axis, urgent, candidates);
    if (candidates.empty())
        return ZRPoint<int32_t>::Null();
    // Lower scores come first and equal ones keep the finder's order, which settles the sites that
    // fall within the few tried.
    StableMergeSort(candidates,
                    [](const RearSiteCandidate& a, const RearSiteCandidate& b) { return a.score < b.score; });

    const ForceGroupValues* values = group->GetValues(true);
    const CPodFloat speed = values->slowestSpeed[1];
    const int32_t range = values->maxBombardRange;
    const int32_t step = FirebasePlanningMeanStep();
    const bool timed = allowed.GetMinutes() > 0;
    ZRPoint<int32_t> chosen = ZRPoint<int32_t>::Null();
    ZRPoint<int32_t> fastest = ZRPoint<int32_t>::Null();
    ZRDuration fastestTime;
    const size_t tries = std::min<size_t>(candidates.size(), kCandidatesTried);
    for (size_t i = 0; i < tries && chosen.IsNull(); ++i) {
        const ZRPoint<int32_t> site = candidates[i].location;
        // Staying put needs no route, so the unit's own place is taken at once and without the
        // time check, unless a better-scored site was accepted before it.
        if (site == here) {
            chosen = site;
            break;
        }
        // No stand-off is kept around the site: the route search excludes a
        // stand-off's cells, the site's own among them, so it would never
        // reach a site farther off.
        FPRouteOutput route;
        RouteThroughWaypoints request;
        request.searchMode = 3;
        request.group = group.Get();
        request.output = &route;
        request.start = here;
        request.waypoints = {site};
        request.gridVariant = 0;
        request.weight = CPodFloat(2.0);
        request.factor = CPodFloat(1.0);
        if (!ComputeRouteThroughWaypoints(request))
            continue;
        // A site reached only through fire soon after setting out is no firebase.
        if (route.GetFirstExposure() != 0 && route.GetFirstExposureIndex() * step > 1000)
            continue;
        const ZRDuration time = route.GetWeightedTravelTime(speed);
        // The fastest site is remembered even when it takes longer than allowed, as a fallback.
        // With 60 allowed and times of 90, 70 and 50 the third site is chosen; without the third
        // none qualifies, and the one at 70 is kept as the fastest.
        if (timed && (fastest.IsNull() || time < fastestTime)) {
            fastest = site;
            fastestTime = time;
        }
        if (!timed || time <= allowed)
            chosen = site;
    }
    if (chosen.IsNull()) {
        // For an attack without urgency, staying within range of the first target is preferred to
        // arriving late elsewhere. If neither branch applies, or no timed site had a usable route,
        // the choice stays null.
        if (attackObjective && !urgent && here.DistanceTo(targets.front()) <= range)
            chosen = here;
        else if (timed)
            chosen = fastest;
    }
    // Refinement is skipped only when there is no site, or when the unit stays where it is and is
    // already deployed. If it yields nothing, the unrefined site stands.
    if (!chosen.IsNull() && (chosen != here || unit.GetDeployment() < kDeployDeployed)) {
        const ZRPoint<int32_t> refined =
            ChooseDefensivePosition(chosen, *group, kTaskDefend, plan, 500, true, ZRPoint<int32_t>::Null(), nullptr,
                                    ZRPoint<int32_t>::Null(), 0, nullptr);
        if (!refined.IsNull())
            chosen = refined;
    }
    return chosen;
}

// The outputs are reset first, so an early false leaves them at zero. Past the aim check the
// stand-off and search distance are filled in even when the answer is false, so a caller must go
// by the return value and not by the distances.
bool AssessFirebaseNeed(ScenForceGroup& group, ScenTask& task, const std::vector<ZRPoint<int32_t>>& targets,
                        bool attackObjective, CPodFloat axis, int32_t& standOff, int32_t& searchDistance,
                        bool& urgent, ZRDuration& allowed)
{
    standOff = 0;
    searchDistance = 0;
    urgent = false;
    allowed = ZRDuration(0);
    ScenRealForce* unit = group.GetRootForce();
    ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !side || !scenario || task.GetFormationType() == kFormationInSitu)
        return false;
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask& mission = task;
    const int taskClass = task.GetTaskClass();
    ScenTask* current = unit->GetCurrentTask();
    ScenTaskAnalysis& analysis =
        (taskClass == kTaskClassDerivedMission || taskClass == kTaskClassTempMission) && current
            ? current->GetAnalysis()
            : task.GetAnalysis();

    const ForceGroupValues* values = group.GetValues(true);
    const int32_t range = values->maxBombardRange;
    // With a maximum range of 12000 the search distance is 6000, the far limit 6500 and the
    // stand-off 3000, provided the minimum range is no greater than that. With a range of 5200 a
    // quarter is only 1300, and the floor of 1500 takes over.
    const int32_t search = range / 2;
    const int32_t far = std::min(range, search + 500);
    const int32_t near = values->minBombardMinRange;
    const int32_t standOffDistance = std::max(range / 4, std::max(near, int32_t(1500)));
    const int32_t reach = unit->GetEffectiveRadius() + standOffDistance;

    const ZRPoint<int32_t> here = unit->GetLocation();
    // An order flag on either task ties the aim to the mission's location, whatever the target
    // list holds; otherwise the target nearest the unit is used.
    const bool ordered = (objective && HasOrderFlag(*objective)) || HasOrderFlag(mission);
    const ZRPoint<int32_t> aim = ordered ? mission.GetLocation() : ScenSide::FindNearestPoint(targets, here);
    // Without a target in reach there is nothing to measure the gap from.
    if (aim.IsNull())
        return false;
    // The cosine is positive when the unit lies beyond its aim as seen along the axis, that is,
    // when it has got ahead of its target. Standing exactly on the aim has no bearing and is
    // counted the same way.
    const CPodFloat c = aim != here ? CosBearingToTarget(axis, aim, here) : CPodFloat(1);
    const bool past = c > CPodFloat();
    const int32_t gap = here.DistanceTo(aim);

    const ScenSupplyEntryPoint* entry = side->FindNearestSafeGroundEntryPoint(here);
    const bool supplyNear = entry && entry->GetLocation().DistanceTo(here) <= 3000 && side->GetCellControl(here) == 0;
    const ZRDateTime now = scenario->GetCurrentTime();
    // Both parts are required: a recent fight alone does not count once no enemy contact is left
    // within the unit's radius plus the stand-off.
    const bool engaged = unit->GetLastEngagedTime() > now - ZRDuration(10) && side->IsEnemyContactWithin(here, reach);
    const bool analysisFlag = analysis.GroupTestFired();

    standOff = standOffDistance;
    searchDistance = search;
    // Being past the aim calls for a move only when no supply is near. The other grounds each
    // suffice alone: a fired group test, a gap below the minimum range, a gap above the far limit,
    // or a current fight.
    const bool need = (past && !supplyNear) || analysisFlag || gap < near || gap > far || engaged;
    if (need) {
        urgent = true;
        // For an attack the urgency is dropped when the sole ground is a gap beyond the far limit
        // that is still within range. With a range of 12000 and a far limit of 6500, a gap of 9000
        // calls for a move without urgency, while one of 13000 is urgent.
        if (attackObjective && gap <= range && (!past || supplyNear) && !analysisFlag && near < gap && !engaged)
            urgent = false;
    }
    if (attackObjective) {
        const bool hHourSet = mission.IsHHourSet();
        const int mode = hHourSet ? 3 : 2;
        const ZRDateTime start =
            now + ZRDuration(1) + mission.EstimateLeadTime(mission.GetStartAtTime(), mode, ZRDateTime(0), &mission);
        ZRDateTime arrival = now;
        ScenForceGroup* total = plan ? plan->GetTotalForceGroup() : nullptr;
        const ForceGroupValues* totalValues = total && total->HasRootForce() ? total->GetValues() : values;
        EstimateOperationDuration(*totalValues, CPodFloat(1), start, &arrival, hHourSet, here,
                                  ZRPoint<int32_t>::Null(), mission.GetLocation(), ZRDateTime(0));
        const ZRDateTime early = arrival - ZRDuration(30);
        // The unit should be in place 30 before the estimated arrival, but gets no less than 15.
        // An arrival 100 ahead allows 70, one 35 ahead allows 15 instead of 5, and one 20 ahead,
        // where the margin has already gone, allows the full 20.
        allowed = std::max(ZRDuration(15), early > now ? early - now : arrival - now);
    }
    return need;
}

CPodFloat GetTaskAxisBearing(ScenTask& task)
{
    const ScenRealForce* force = task.GetForce();
    const ZRPoint<int32_t> here = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    const ZRPoint<int32_t> there = task.GetLocation();
    const bool apart = !here.IsNull() && !there.IsNull() && here != there;
    const int type = task.GetType();
    if (apart && (type == kTaskMove || type == kTaskProbe || type == kTaskAttack))
        return here.AngleTo(there);
    if (apart && (type == kTaskDelay || type == kTaskWithdraw))
        return here.AngleTo(there) - ZRPi;
    if (!task.IsAutoFacing())
        return task.GetFacing();
    // Asked for only after the cases above have failed: the choice draws, and a task whose bearing
    // is already settled should not use up a draw.
    const ScenTask::FacingChoice choice = task.ChooseFacing(nullptr);
    // A passing objective's threat facing that turns its back on a far task
    // gives way to the way there.
    const int taskClass = task.GetTaskClass();
    if (apart && (taskClass == kTaskClassTempObjective || taskClass == kTaskClassBlank)) {
        const int32_t distance = here.DistanceTo(there);
        // The threat facing yields only if every condition holds. A threat at 800 with the task
        // 2000 away and more than a quarter turn off that facing gives the way to the task; at 400
        // away the threat facing would stay.
        if (choice.distance != 0 && choice.distance < distance && distance > 500 &&
            CosBearingToTarget(choice.facing, here, there) < CPodFloat())
            return here.AngleTo(there);
    }
    return choice.facing;
}

// Points are appended to what the list already holds, and nothing is added when the plan has no
// subject, the subject no scheduling, or there is no current mission.
void CollectFirebaseTargets(std::vector<ZRPoint<int32_t>>& points, ScenMissionPlan* plan, bool few)
{
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    ScenPlanScheduling* scheduling = subject ? subject->GetPlanScheduling() : nullptr;
    if (!scheduling)
        return;
    std::vector<CPodPtr<ScenMissionPlan>> current;
    scheduling->GetCurrentMissionPlans(current);
    if (current.empty())
        return;
    MissionThreatRecord reference;
    reference.group = subject->GetOpPlanForceGroup();
    reference.location = subject->GetLocation();
    ScenForceGroup* command = reference.group.Get();
    // Values are null when the command has no root force. The enemy profile is then not gathered,
    // but the missions are still rated against the reference.
    const ForceGroupValues* values = command && command->HasRootForce() ? command->GetValues(true) : nullptr;
    if (const ScenSide* side = subject->GetSide(); side && values)
        reference.GatherEnemyProfile(*side,
                                     GetEnemySearchRadius(*subject, values) + GetDefaultFormationRadius(*values));
    std::vector<MissionThreatRecord> records;
    scheduling->RateCurrentMissions(records, current, reference);
    // The few are taken in the records' own sequence, which is plan order;
    // the rest by rating.
    if (!few)
        std::stable_sort(records.begin(), records.end(),
                         [](const MissionThreatRecord& a, const MissionThreatRecord& b) { return a.rating > b.rating; });
    const size_t wanted = few ? 3 : 5;
    for (size_t i = 0; i < records.size() && i < wanted; ++i) {
        const ScenTask* objective = records[i].task.Get();
        // A record without a task gets type -1, which keeps it out of the route branch and so from
        // dereferencing a null objective.
        const int type = objective ? objective->GetType() : -1;
        if ((type == kTaskDelay || type == kTaskWithdraw) && objective->HasRoute())
            points.push_back(objective->GetRoutePoints().front());
        else
            points.push_back(records[i].location);
    }
}

void PlanFirebases(ScenMissionPlan* plan, ScenForceGroup* group, ScenTask* task,
                   std::vector<ScenRealForce*>* detached)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenRealForce* subject = plan ? plan->GetPlanSubject() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!mission || !objective || !subject || !group || !group->HasRootForce() || !scenario)
        return;
    ZRPoint<int32_t> place = mission->GetLocation();
    // The mission's own bearing is used, except for a Move whose objective is of another type: a
    // Move leading to an Attack takes the axis of the Attack.
    const CPodFloat axis = mission->GetType() != kTaskMove || mission->GetType() == objective->GetType()
                               ? GetTaskAxisBearing(*mission)
                               : GetTaskAxisBearing(*objective);
    ZRPoint<int32_t> attackPoint = ZRPoint<int32_t>::Null();
    bool pending = false;
    const bool attackObjective = subject->FindAttackObjective(attackPoint, pending, plan, mission, false, false);
    if (mission->GetType() == kTaskDelay || mission->GetType() == kTaskWithdraw) {
        if (objective->HasRoute() && objective->GetRoute().GetRouteOutput().HasPoints())
            place = objective->GetRoute().GetRouteOutput().GetPoints().front();
    } else if (attackObjective) {
        if (!attackPoint.IsNull())
            place = attackPoint;
        // Nothing is detached once the assault is underway. A Delay or Withdraw takes the branch
        // above and does not reach this test.
        if (plan->IsAssaultUnderway())
            return;
    }
    const ZRDateTime now = scenario->GetCurrentTime();
    if (mission->GetEndTime() == now)
        return;
    std::vector<ZRPoint<int32_t>> targets;
    // An attack objective or an order flag leaves a single target, the place fixed above.
    // Otherwise up to three points are gathered in plan order.
    if (attackObjective || HasOrderFlag(*objective) || HasOrderFlag(*mission))
        targets.push_back(place);
    else
        CollectFirebaseTargets(targets, plan, true);

    std::vector<std::unique_ptr<ScenForceGroup>> collected;
    std::vector<ScenRealForce*> candidates;
    for (const ScenForceNode* child : group->GetChildren())
        if (ScenRealForce* unit = child->GetObject())
            candidates.push_back(unit);
    for (ScenRealForce* unit : candidates) {
        if (!unit->IsOnMap() || unit->IsStatic() || unit->IsResting() || unit->IsRefueling() ||
            unit->GetCurrentTaskType() == kTaskReorg)
            continue;
        // The copy takes the unit's whole branch of the group, so the values tested here and the
        // later removals concern the unit together with what the group holds under it.
        auto subTree = std::make_unique<ScenForceGroup>();
        group->CopySubTreeTo(unit, *subTree);
        const ForceGroupValues* values = subTree->GetValues(true);
        const EstabForce* estab = unit->GetEstabForce();
        const bool artillery = estab && estab->GetType() == kFirebasePlanningTypeArtillery;
        // A unit qualifies by its own ability to bombard or, if it is artillery, by that of its
        // branch. A maximum range of exactly 5000 is still too short.
        if (!(unit->CanBombard() || (artillery && values->canBombard)) || values->maxBombardRange <= 5000)
            continue;
        int32_t standOff = 0;
        int32_t search = 0;
        bool urgent = false;
        ZRDuration allowed;
        if (!AssessFirebaseNeed(*subTree, *mission, targets, attackObjective, axis, standOff, search, urgent,
                                allowed))
            continue;
        // Searching 500 short of the assessed distance leaves room before another move is due:
        // with a range of 12000 sites are sought out to 5500, while the gap must exceed 6500 to
        // call for a move by distance.
        const ZRPoint<int32_t> site = ChooseFirebaseLocation(plan, *unit, targets, standOff, search - 500, axis,
                                                             urgent, allowed, attackObjective);
        ScenPlanScheduling* scheduling = unit->GetPlanScheduling();
        // No task is created before a site is known, so a failed search leaves the unit in its
        // group with nothing to undo.
        ScenTask* firebase = !site.IsNull() && scheduling
                                 ? scheduling->CreateTask(unit, kTaskDefend, plan, kTaskClassTempMission)
                                 : nullptr;
        if (!firebase)
            continue;
        subTree->CopyTo(*firebase->GetForceGroup());
        firebase->SetLocation(site);
        // Capping the start at the mission's end keeps the new task from starting after it is
        // meant to finish.
        const ZRDateTime start = std::min(mission->GetEndTime(), now + ZRDuration(1));
        firebase->SetStartTimeClamped(start);
        firebase->SetEndTimeClamped(mission->GetEndTime());
        firebase->SetHHourTimeClamped(start);
        firebase->EstimateTimings(mission, 2, firebase);
        firebase->CopySettingsFrom(*mission);
        firebase->SetPriority(mission->GetPriority());
        firebase->SetPlanTaskType(kPlanTaskFirebase);
        plan->AddLinkedTask(firebase);
        collected.push_back(std::move(subTree));
        if (detached)
            detached->push_back(unit);
    }
    if (collected.empty())
        return;
    // The tree must be copied before the removals below, because linked tasks are recognised by
    // still having the undivided tree. A copy made afterwards would not match them.
    ScenForceGroup before;
    if (task)
        group->CopyTo(before);
    for (const auto& taken : collected)
        group->RemoveGroup(*taken);
    // Without a task only the passed group has been reduced; the main group and the linked tasks
    // are left as they are.
    if (!task)
        return;
    ScenForceGroup* main = plan->GetMainForceGroup();
    // If the passed group is itself the main group, the branches are already out of it.
    if (main && main != group)
        for (const auto& taken : collected)
            main->RemoveGroup(*taken);
    const auto touch = [&now](ScenTask& changed) {
        changed.RaiseChangeKind(6);
        changed.SetVersionStamp(now, false);
    };
    if (task->GetFormation())
        task->SetScheduleFlag(true);
    touch(*task);
    for (const auto& entry : plan->GetLinkedTasks()) {
        ScenTask* linked = entry.Get();
        // A linked task is reduced only if it has the given task's type and its group still equals
        // the tree from before the removals. One with a different make-up keeps its units, and one
        // sharing the passed group object has already been reduced.
        ScenForceGroup* linkedGroup = linked && linked != task && linked->GetType() == task->GetType()
                                          ? linked->GetForceGroup()
                                          : nullptr;
        if (!linkedGroup || linkedGroup == group || !linkedGroup->IsSameTree(before))
            continue;
        for (const auto& taken : collected)
            linkedGroup->RemoveGroup(*taken);
        touch(*linked);
    }
}
