// The two single-option attacks: the direct one from where the group stands,
// when it is within reach of its objective, and the one from the forming-up
// point (FUP) the mission task already carries.
#include <algorithm>

#include "ai/attack/PlanAttack.h"
#include "ai/attack/PlanAttackSupport.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "map/ProximityGrid.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

using namespace attackplan;

namespace {

ZRDateTime AttackDirectNow(const ScenScenario* scenario) { return scenario ? scenario->GetCurrentTime() : ZRDateTime(0); }

} // namespace

// Distance from which a group may attack directly. For a depth of 400 and no known enemy the base
// is 1.5 times 200 = 300. Armour class 1 then returns 300 + 200 + 1000 = 1500, or 2000 when its
// slowest speed is above 6; others return 300 + 400 + 500 = 1200. Without formation data the
// result is 0.
int32_t PlanAttack::GetDirectAttackReach(ScenBaseForce* force, const ForceGroupValues& values,
                                         const ZRPoint<int32_t>& location)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(8) : nullptr;
    if (!vee)
        return 0;
    const CPodFloat men = std::max(CPodFloat(1.0), CPodFloat(0.67) * values.personnel);
    const int32_t depth = vee->GetDepth(CPodFloatToInt(men), false);
    int32_t reach = CPodFloatToInt(CPodFloat(1.5) * (depth / 2));
    // Known enemy holdings around the location can only raise the base: a frontage of 800 and a
    // depth of 600 give 350, which replaces a base of 300.
    if (const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr) {
        IntelStrengthProfile profile;
        intel->AddEnemyProfileAround(GridLoc(location), profile);
        if (profile.holdings != 0)
            reach = std::max(reach, (vee->GetFrontage(profile.personnel, false) +
                                     vee->GetDepth(profile.personnel, false)) / 4);
    }
    if (values.GetArmourClass() == 1)
        return reach + depth / 2 + (values.slowestSpeed[1] > CPodFloat(6.0) ? 1500 : 1000);
    return reach + depth + 500;
}

ZRPoint<int32_t> PlanAttack::GetFanCandidate(const ZRPoint<int32_t>& objective, CPodFloat angle, int k)
{
    // Try k takes the offset set after try k - 1: 0 for tries 0 and 1, then
    // +0.05 pi, -0.1 pi, +0.15 pi and so on.
    CPodFloat off;
    if (k > 0) {
        const int j = k - 1;
        off = ZRPi * ((CPodFloat(0.1) * j) / 2);
        if (j % 2 == 0)
            off = -off;
    }
    // Subtracting pi turns the bearing round, so the candidates start 100 short of the objective
    // on the side the attack comes from. By try 20 the offset is 0.95 pi, so the fan has opened
    // almost all the way round.
    return objective + ZRPoint<int32_t>(ZRPolarCoord<int32_t>(angle - (ZRPi + off), 100));
}

// Times the attack backwards from the deadline: assault duration, then H-hour, then arrival at the
// FUP. Returns 0 on success and 5 when the setting cannot be loaded or no route is found; the
// option may be partly filled in by then.
int PlanAttack::EvaluateDirectOption(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                     const ZRDateTime& deadline, CPodFloat factor)
{
    AttackSetting set;
    if (!set.Load(plan, factor))
        return 5;
    const ZRDuration cascade = GetOrdersCascadeTime(*set.force);
    option.SetStartTime(start);
    option.SetFupDuration(set.fupDuration);
    const int32_t movementClass = set.values->GetMovementClass();
    ZRPoint<int32_t> assaultStart = set.forceLocation;
    const MapMovementTable* table = set.scenario->GetMovementTable(movementClass, 0);
    // The assault is routed from where the force stands, unless its movement class cannot stand
    // there; then a reachable spot replaces it, and also becomes the FUP location.
    if (table && !table->IsPassableAt(assaultStart))
        assaultStart = MoveToReachable(assaultStart, set.objective, movementClass);
    option.SetFupLocation(assaultStart);

    // No bearing exists between identical points, so a force on its objective takes the facing the
    // mission would choose.
    const CPodFloat angle = set.forceLocation == set.objective ? set.mission->ChooseFacing(nullptr).facing
                                                               : assaultStart.AngleTo(set.objective);
    // A route from the objective to itself would have no length. The fan is tried until it yields
    // a point other than the force's own location; after 21 tries the last candidate is used
    // regardless. The FUP location stored above does not follow this move.
    if (assaultStart == set.objective) {
        ZRPoint<int32_t> candidate = assaultStart;
        for (int k = 0; k <= 20; ++k) {
            candidate = MoveToReachable(GetFanCandidate(set.objective, angle, k), set.objective, movementClass);
            if (candidate != set.forceLocation)
                break;
        }
        assaultStart = candidate;
    }

    FPRouteOutput& route = option.GetAssaultRoute();
    if (!ComputeTaskRouteFrom(*set.mission, assaultStart, route))
        return 5;
    const ZRDateTime now = AttackDirectNow(set.scenario);
    const bool pending = set.mission->IsHHourPendingWithinTask();
    // The duration is found in two passes, because speed depends on the time window and the window
    // on the duration. A first travel time gives the window from h to e, the speed over that
    // window gives the weighted travel time.
    const ZRDuration a = GetRouteTravelTime(*set.values, 1, route);
    // Without a pending H-hour the window is counted back from the minute after the deadline, but
    // not to before now: a deadline of 12:00 and 40 minutes of travel give 11:21.
    const ZRDateTime h =
        pending ? set.mission->GetHHourTime() : std::max(now, (deadline + kOneMinute) - std::max(kOneMinute, a));
    const ZRDateTime e = std::min(set.scenario->GetEndTime(), h + a);
    const CPodFloat speed = GetForceMoveSpeed(*set.values, factor, 1, 2, h, e);
    // The orders cascade is part of the assault, and the whole is never put below 30 minutes.
    option.SetAssaultDuration(std::max(ZRDuration(30), cascade + route.GetWeightedTravelTime(speed)));
    // Uses the final duration, not the first estimate. With a deadline of 12:00 and 50 minutes of
    // assault H-hour is 11:11, and a FUP stay of 30 minutes then means arriving at 10:41.
    option.SetHHour(pending ? set.mission->GetHHourTime()
                            : (deadline + kOneMinute) - std::max(kOneMinute, option.GetAssaultDuration()));
    option.SetFupArrival(option.GetHHour() - option.GetFupDuration());
    option.SetIndex(0);
    option.SetTotalDuration(option.GetAssaultDuration() + option.GetFupDuration());
    return 0;
}

// Routes and times the march to the FUP. The caller must have set the option's FUP location and
// FUP duration first. On failure the option is rejected, with 5 for a missing setting or route and
// 4 for lack of time, and the caller reads that reason back from it.
bool PlanAttack::ComputeAdvanceToFixedFup(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                          const ZRDateTime& deadline, CPodFloat factor)
{
    AttackSetting set;
    if (!set.Load(plan, factor)) {
        option.Reject(5);
        return false;
    }
    const ZRDuration prep = GetPlanningTime(*set.values, CPodFloat(1.0));
    const ZRDuration delay = set.force->GetForceOrdersDelay(set.group, factor, false);
    const ZRPoint<int32_t> fup = option.GetFupLocation();
    const int32_t toObjective = set.forceLocation.DistanceTo(set.objective);
    // The radius kept clear shrinks with the distance: 1500 gives 1000 and 800 gives 500. At 500
    // or less it stays at 2000, which the force cannot be beyond, so the test below then turns the
    // exclusion off.
    int32_t radius = 2000;
    if (toObjective > 1000 && toObjective <= 2000)
        radius = 1000;
    else if (toObjective > 500 && toObjective <= 1000)
        radius = 500;

    RouteThroughWaypoints search;
    search.group = set.group;
    search.output = &option.GetAdvanceRoute();
    search.start = set.forceLocation;
    search.waypoints.push_back(fup);
    search.factor = CPodFloat(1.0);
    // Declared outside the branch so that the grid is still alive when the route is computed with
    // its values.
    ProximityGrid grid(uint32_t(set.terrain->GetColumns()), uint32_t(set.terrain->GetRows()),
                       set.terrain->GetCellSize());
    // Ground around the side's attack locations is marked for the search only if both the FUP and
    // the force are clear of the objective. If either is close, the marking could cover the start
    // or the end of the march, so mode 2 runs without a grid.
    if (fup.IsFartherThan(set.objective, set.terrain->GetDiagonalStepLength() + 10) &&
        set.forceLocation.IsFartherThan(set.objective, radius)) {
        std::vector<ZRPoint<int32_t>> tasks;
        if (ScenSide* side = set.force->GetSide())
            side->CollectAttackTaskLocations(tasks);
        grid.Stamp(tasks, radius, 90);
        search.searchMode = 0;
        // The route type acts in two ways: only the safest sets the cover flag, and only the
        // quickest drops the weight to zero.
        search.coverFlag = option.GetRouteType() == kRouteSafest ? 1 : 0;
        search.weight = option.GetRouteType() == kRouteQuickest ? CPodFloat() : CPodFloat(2.0);
        search.exclusionGrid = grid.GetValues();
    } else {
        search.searchMode = 2;
    }
    if (!ComputeRouteThroughWaypoints(search)) {
        option.Reject(5);
        return false;
    }
    const FPRouteOutput& route = option.GetAdvanceRoute();
    const int rate = SpeedKindOf(set.mission->GetMoveRate());
    const ZRDateTime now = AttackDirectNow(set.scenario);
    // Two passes again, this time over the window that opens at the mission's start-at time or
    // now, whichever is later.
    const ZRDuration t = GetRouteTravelTime(*set.values, rate, route);
    const ZRDateTime s0 = std::max(now, set.mission->GetStartAtTime());
    const ZRDateTime s1 = std::min(set.scenario->GetEndTime(), s0 + t);
    const CPodFloat speed = GetForceMoveSpeed(*set.values, CPodFloat(0.67), rate, 1, s0, s1);
    // The march carries the orders delay and planning time with it, so this is the time from start
    // to arrival, not just time on the road.
    option.SetAdvanceDuration((delay + prep) + route.GetWeightedTravelTime(speed));
    option.SetAdvanceStart(start);
    // The last minute of the march: a start at 08:00 and a duration of 60 minutes give 08:59.
    const ZRDateTime n = (start + option.GetAdvanceDuration()) - kOneMinute;
    const bool pending = set.mission->IsHHourPendingWithinTask();
    const ZRDateTime hHour = set.mission->GetHHourTime();
    const bool hHourBefore = pending && hHour < n;
    // The FUP stay and at least 15 minutes must fit before the deadline, and a pending H-hour must
    // not fall before arrival. With n at 08:59 and a stay of 30 the limit is 09:44; a deadline of
    // 09:30 is rejected with a shortfall of 14 + 15 = 29 minutes.
    if (n + option.GetFupDuration() + ZRDuration(15) > deadline || hHourBefore) {
        option.Reject(4);
        option.SetTimeShortfall(
            (hHourBefore ? n - hHour : (n + option.GetFupDuration() + ZRDuration(15)) - deadline) + ZRDuration(15));
        return false;
    }
    // A pending H-hour decides the stay at the FUP: arriving at 09:00 for an H-hour of 09:40 gives
    // 40 minutes, whatever the duration was before. A stay of zero leaves the FUP arrival unset.
    ZRDuration r = option.GetFupDuration();
    if (pending)
        r = hHour > n + kOneMinute ? hHour - (n + kOneMinute) : ZRDuration(0);
    else if (!(deadline - n > ZRDuration(15)))
        r = ZRDuration(0);
    if (r.GetMinutes() == 0) {
        option.SetFupDuration(ZRDuration(0));
    } else {
        option.SetFupArrival(n + kOneMinute);
        option.SetFupDuration(r);
    }
    option.SetAdvanceExposure(route.GetWeightedExposureSum());
    return true;
}

// Times the attack forwards from the start through preparation, march, FUP and assault, and checks
// it against the deadline. Returns 0, 5 for a missing setting or route, 4 for lack of time, or the
// reason left by ComputeAdvanceToFixedFup.
int PlanAttack::EvaluateFixedFupOption(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& start,
                                       const ZRDateTime& deadline, CPodFloat factor)
{
    AttackSetting set;
    if (!set.Load(plan, factor))
        return 5;
    const ZRPoint<int32_t> fup = set.mission->GetFUPPoint();
    option.SetStartTime(start);
    option.SetFupLocation(fup);
    const CPodFloat angle = set.forceLocation == set.objective || fup == set.objective
                                ? set.mission->ChooseFacing(nullptr).facing
                                : fup.AngleTo(set.objective);
    ZRPoint<int32_t> assaultStart = fup;
    const int32_t movementClass = set.values->GetMovementClass();
    // A FUP on the objective would give an assault of no length, so the assault is routed from a
    // point about 100 back along the facing.
    if (fup == set.objective)
        assaultStart = MoveToReachable(set.objective + ZRPoint<int32_t>(ZRPolarCoord<int32_t>(angle - ZRPi, 100)),
                                       set.objective, movementClass);
    option.SetFupDuration(set.fupDuration);
    const int32_t radius = std::max(set.frontage, set.depth);
    const int64_t threat = GetFupThreat(set.force, *set.values, fup, radius, set.fupDuration);
    // The threat is a 64-bit sum, capped before it is narrowed so that a huge value cannot turn
    // negative.
    option.SetFupExposure(int32_t(std::min<int64_t>(threat, 0x7FFFFFFF)));
    option.SetPreparationDuration(set.preparation);

    const int32_t personnel = set.values->personnel;
    const int32_t near = std::min(set.forceLocation.DistanceTo(fup), GetReachDistance(personnel));
    ZRDuration extra(0);
    const int rate = SpeedKindOf(set.mission->GetMoveRate());
    const ZRDateTime now = AttackDirectNow(set.scenario);
    // Close to the FUP there is no march at all. The short move is booked as FUP time instead,
    // with 5 minutes added, and none is added when the force is already there.
    if (IsWithinReach(set.forceLocation, fup, personnel, false)) {
        option.SetAdvanceDuration(ZRDuration(0));
        option.SetAdvanceExposure(0);
        if (near != 0)
            extra = GetDistanceTravelTime(*set.values, rate, near) + ZRDuration(5);
    } else if (!ComputeAdvanceToFixedFup(plan, option, start, deadline, factor)) {
        // The durations gathered so far are still summed, so a rejected option carries a total as
        // well as its reason.
        option.SetTotalDuration(option.GetAssaultDuration() + option.GetFupDuration() + option.GetAdvanceDuration() +
                                option.GetPreparationDuration());
        return option.GetReason();
    } else {
        const FPRouteOutput& advance = option.GetAdvanceRoute();
        const ZRDuration t = GetRouteTravelTime(*set.values, rate, advance);
        const ZRDateTime s0 = std::max(now, set.mission->GetStartAtTime());
        const ZRDateTime s1 = std::min(set.scenario->GetEndTime(), s0 + t);
        const CPodFloat speed = GetForceMoveSpeed(*set.values, factor, rate, 1, s0, s1);
        const int points = advance.GetPointCount();
        // Steps back from the end of the route. With near at 600, a step of 100 and 21 points, k
        // is 6 and first is 14, six points before the last one. Both limits keep the index valid
        // on routes shorter than the reach.
        const int k = std::min(near / set.step, points - 1);
        const int first = std::max(0, points - k - 1);
        extra = advance.GetTravelTimeToIndex(speed, first, true, false);
        // The last stretch, within reach of the FUP, counts as FUP time.
        option.SetAdvanceDuration(option.GetAdvanceDuration() - std::min(extra, option.GetAdvanceDuration()));
    }
    // What the march lost is added here, so the time up to H-hour still covers the whole way.
    option.SetFupDuration(option.GetFupDuration() + extra);

    FPRouteOutput& assault = option.GetAssaultRoute();
    if (!ComputeTaskRouteFrom(*set.mission, assaultStart, assault))
        return 5;
    // H-hour is the pending one if there is one, else the sum of the phases. Without a march it is
    // just the start plus the FUP time; the advance start is read only when a march has set it.
    ZRDateTime k;
    if (set.mission->IsHHourPendingWithinTask())
        k = set.mission->GetHHourTime();
    else if (option.GetAdvanceDuration().GetMinutes() > 0)
        k = option.GetAdvanceStart() + option.GetPreparationDuration() + option.GetAdvanceDuration() +
            option.GetFupDuration();
    else
        k = start + option.GetFupDuration();
    option.SetHHour(k);
    // The shortfall includes slack on top of the overrun: an H-hour of 12:10 against a deadline of
    // 12:00 gives 10 + 1 + 15 + 15 = 41 minutes.
    if (k >= deadline) {
        option.SetTimeShortfall((k - deadline) + kOneMinute + ZRDuration(15) + ZRDuration(15));
        return 4;
    }
    const ZRDuration remaining = (deadline - k) + kOneMinute;
    // An assault needs at least 15 minutes. With 10 remaining the shortfall is 5 + 15 = 20.
    if (remaining < ZRDuration(15)) {
        option.SetTimeShortfall((ZRDuration(15) - remaining) + ZRDuration(15));
        return 4;
    }
    const ZRDuration a = GetRouteTravelTime(*set.values, 1, assault);
    const ZRDateTime e = std::min(set.scenario->GetEndTime(), k + a);
    const CPodFloat speed = GetForceMoveSpeed(*set.values, factor, 1, 2, k, e);
    // The clamp needs its upper bound to be no less than the lower one, which the return just
    // above guarantees.
    option.SetAssaultDuration(std::clamp(assault.GetWeightedTravelTime(speed), ZRDuration(15), remaining));
    option.SetAssaultExposure(assault.GetExposureSum());
    option.SetIndex(0);
    // The sum saturates because the FUP exposure alone may already be at the 32-bit maximum.
    option.SetTotalExposure(
        SaturatedSum(option.GetAssaultExposure(), option.GetFupExposure(), option.GetAdvanceExposure()));
    option.SetTotalDuration(option.GetAssaultDuration() + option.GetFupDuration() + option.GetAdvanceDuration() +
                            option.GetPreparationDuration());
    return 0;
}
