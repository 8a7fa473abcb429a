// The set-piece attack: up to three routes to the objective, each with a
// forming-up point (FUP) chosen on it, its phases timed back from the latest
// allowed minute, and rejected when too late, without a route, across a river
// or running into another of the side's operations.
#include <algorithm>
#include <limits>

#include "ai/attack/PlanAttack.h"
#include "ai/attack/PlanAttackSupport.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanMoveEstimates.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "map/ProximityGrid.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

using namespace attackplan;

// Builds each set-piece option in a fixed order, driven by EvaluateSetPieceOptions: a full route,
// a FUP on it, then the phases cut and timed at that FUP. Each step reads what the one before
// stored in the option, so index, route type and durations must be set first. The options also
// share a list of points to avoid, which grows with the assault routes already planned and steers
// later searches through the grid. A step that fails leaves a reason code in the option and the
// loop goes on to the next. The result is 0 as soon as one option survives, otherwise the reason
// that PreferredRejection ranks first.
bool PlanAttack::ComputeOptionRoute(ScenForceGroup& group, const ZRPoint<int32_t>& from,
                                    const ZRPoint<int32_t>& objective, AttackOption& option, CPodFloat factor,
                                    const ProximityGrid* grid)
{
    RouteThroughWaypoints search;
    search.searchMode = option.GetRouteType() == kRouteShortest ? 2 : 0;
    search.group = &group;
    search.output = &option.GetFullRoute();
    search.start = from;
    search.waypoints.push_back(objective);
    search.coverFlag = option.GetRouteType() == kRouteCovered || option.GetRouteType() == kRouteSafest ? 1 : 0;
    search.weight = option.GetIndex() == 0 ? CPodFloat(1.0) : CPodFloat(3.0);
    search.factor = factor;
    search.exclusionGrid = grid ? grid->GetValues() : nullptr;
    return ComputeRouteThroughWaypoints(search);
}

// Threat is the enemy fire cover around the point times the minutes spent there, using the
// anti-armour layer for armour class 1 and the anti-personnel layer otherwise. Without side intel
// it is 0, which ChooseFormingUpPoint accepts at once.
int64_t PlanAttack::GetFupThreat(ScenBaseForce* force, const ForceGroupValues& values, const ZRPoint<int32_t>& point,
                                 int32_t radius, const ZRDuration& minutes)
{
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    if (!intel)
        return 0;
    const GridLoc cell(point);
    const int32_t cover = values.GetArmourClass() == 1 ? intel->SumEnemyAArmCoverAround(cell, radius)
                                                       : intel->SumEnemyAPerCoverAround(cell, radius);
    // Summed as a fixed-point value this wraps from about 524,288 and would
    // pass the most threatened points; whole numbers in 64 bits do not.
    return int64_t(cover) * int64_t(minutes.GetMinutes());
}

// Walks back along the route from the objective end and takes the first passable point whose
// threat is nil or tolerable. If no point is passable the FUP stays unset, and TimeOptionPhases
// then rejects the option with 5.
void PlanAttack::ChooseFormingUpPoint(ScenBaseForce* force, AttackOption& option, const ForceGroupValues& values,
                                      int32_t threatDivisor, CPodFloat tolerance, int32_t threatRadius,
                                      const ZRDuration& fupDuration, int32_t reach, int32_t marginSteps)
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const FPRouteOutput& route = option.GetFullRoute();
    const int n = route.GetPointCount();
    if (!terrain || n == 0)
        return;
    const int32_t step = std::max(1, terrain->GetMeanStepLength());
    // Rounded up, so the FUP stays at least the full reach short of the end: reach 450 with step
    // 100 is 5 steps, and on 50 points the last candidate is index 44.
    const int reachSteps = std::max(1, (reach + step - 1) / step);
    const int last = std::max(0, n - reachSteps - 1);
    int exposed = last;
    // Keeps the FUP short of the first exposed point by the margin, 750 rounded up to whole steps,
    // and one more. With step 100, margin 3 and first exposure at index 30 the limit is 30 - 3 - 8
    // - 1 = 18.
    if (route.GetFirstExposure() != 0)
        exposed = std::max(0, route.GetFirstExposureIndex() - marginSteps - (step + 749) / step - 1);
    const int lowest = std::clamp(route.GetStartJoinIndex(), 0, n - 1);
    const MapMovementTable* table = scenario->GetMovementTable(values.GetMovementClass(), 0);
    const int64_t divisor = std::max(1, threatDivisor);
    // If the limit falls before the join index, only the join point itself is tried.
    for (int i = std::max(lowest, std::min(exposed, last)); i >= lowest; --i) {
        const ZRPoint<int32_t>& p = route.GetPoints()[static_cast<size_t>(i)];
        if (!table || !table->IsPassableAt(p))
            continue;
        const int64_t threat = GetFupThreat(force, values, p, threatRadius, fupDuration);
        bool accepted = threat == 0;
        if (!accepted) {
            // A draw is made only for a passable point under threat, so the number of draws
            // depends on the route.
            const CPodFloat scale = CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25), 0);
            // The shift by 12 puts the quotient in CPodFloat's raw scale: threat 8 over 800 men is
            // 32768 / 800 = 40, about 0.01. The product is shifted back before it is compared with
            // the raw tolerance.
            const int64_t perMan = (threat << 12) / divisor;
            accepted = (perMan * scale.GetRaw()) >> 12 <= tolerance.GetRaw();
        }
        // The lowest point is the last resort and is taken whatever its threat, as long as it is
        // passable.
        if (accepted || i == lowest) {
            option.SetFupLocation(p);
            // The 64-bit threat is capped to fit the 32-bit exposure.
            option.SetFupExposure(int32_t(std::min<int64_t>(threat, std::numeric_limits<int32_t>::max())));
            return;
        }
    }
}

// Works backwards: assault, H-hour, FUP arrival, advance. The full route, FUP location, FUP
// duration and preparation must already be in the option. Without a force group or scenario it
// returns with the option unchanged.
void PlanAttack::TimeOptionPhases(ScenMissionPlan* plan, AttackOption& option, const ZRDateTime& deadline,
                                  CPodFloat factor)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenForceGroup* group = mission ? mission->GetForceGroup() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!group || !scenario)
        return;
    const FPRouteOutput& full = option.GetFullRoute();
    const int fupIndex = full.FindPointIndex(option.GetFupLocation());
    const int lastIndex = full.GetPointCount() - 1;
    // No passable point was found for the FUP: there is no route to cut.
    if (lastIndex < 0 || fupIndex < 0 || fupIndex > lastIndex) {
        option.Reject(5);
        return;
    }
    const ForceGroupValues& values = *group->GetValues();
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime scenarioEnd = scenario->GetEndTime();
    const bool pending = mission->IsHHourPendingWithinTask();

    FPRouteOutput& assault = option.GetAssaultRoute();
    if (fupIndex == 0) {
        assault = full;
    } else {
        full.CopySection(assault, fupIndex, lastIndex);
        ReevaluateForGroup(assault, *group, true, factor, CPodFloat(1.0));
    }
    option.SetAssaultExposure(assault.GetWeightedExposureSum());

    // This first travel time only fixes the period over which the assault speed is taken; the
    // duration stored below comes from that speed.
    const ZRDuration a = GetRouteTravelTime(values, 0, assault);
    const ZRDateTime h =
        pending ? mission->GetHHourTime() : std::max(now, (deadline + kOneMinute) - std::max(kOneMinute, a));
    const ZRDateTime e = std::min(scenarioEnd, h + a);
    const CPodFloat assaultSpeed = GetForceMoveSpeed(values, factor, 0, 2, h, e);
    option.SetAssaultDuration(std::max(ZRDuration(15), assault.GetWeightedTravelTime(assaultSpeed)));
    // The minute after the deadline is the end of the assault, so a 40-minute assault with a 10:00
    // deadline starts at 09:21. A pending H-hour is kept as given.
    option.SetHHour(pending ? mission->GetHHourTime() : (deadline + kOneMinute) - option.GetAssaultDuration());
    option.SetFupArrival(option.GetHHour() - option.GetFupDuration());

    // The force already stands at its FUP, so there is no advance and the start equals the FUP
    // arrival, with no preparation taken off.
    if (fupIndex == 0) {
        option.SetAdvanceExposure(0);
        option.SetAdvanceDuration(ZRDuration(0));
        option.SetAdvanceStart(option.GetFupArrival());
        return;
    }
    FPRouteOutput& advance = option.GetAdvanceRoute();
    full.CopySection(advance, 0, fupIndex);
    ReevaluateForGroup(advance, *group, false, factor,
                       mission->GetRouteType() == kRouteQuickest ? CPodFloat() : CPodFloat(1.0));
    option.SetAdvanceExposure(advance.GetWeightedExposureSum());

    const ZRDuration prep = GetPlanningTime(values, CPodFloat(1.0));
    const int rate = SpeedKindOf(mission->GetMoveRate());
    const ZRDuration t = GetRouteTravelTime(values, rate, advance);
    // The advance speed is taken from a forward estimate that starts no earlier than now or the
    // task's own start time.
    const ZRDateTime s0 = std::max(now, mission->GetStartAtTime());
    const ZRDateTime s1 = std::min(scenarioEnd, s0 + t);
    const CPodFloat speed = GetForceMoveSpeed(values, factor, rate, 1, s0, s1);
    option.SetAdvanceDuration(prep + advance.GetWeightedTravelTime(speed));
    // The preparation counts twice before the FUP: within the advance and as
    // the option's own preparation.
    option.SetAdvanceStart(option.GetFupArrival() - option.GetAdvanceDuration() - option.GetPreparationDuration());
}

// Fills and checks the options in order, and returns 0 or the reason code to report. An empty list
// gives 6.
int PlanAttack::EvaluateSetPieceOptions(ScenMissionPlan* plan, OptionVector& options, int32_t reach,
                                        const ZRDateTime& start, const ZRDateTime& deadline, CPodFloat factor)
{
    AttackSetting set;
    if (!set.Load(plan, factor)) {
        // Every option gets the reason, so none is left looking viable.
        for (AttackOption& option : options)
            option.Reject(5);
        return 5;
    }
    // Both end minutes count: 06:00 to 10:00 is 241 minutes.
    const ZRDuration window = (deadline + kOneMinute) - start;
    const CPodFloat tolerance =
        CPodFloat(0.01) * CPodFloat::Interpolate(set.mission->GetAnalysis().GetPerformanceRating(), CPodFloat(0.5),
                                                 CPodFloat(1.5), 0);
    const int32_t threatDivisor = std::max(1, CPodFloatToInt(factor * GetOptionForceSize(*set.values)));
    const int32_t threatRadius = set.frontage / 2;
    const int32_t marginSteps = std::max(1, (set.depth / 2 + set.step - 1) / set.step);
    const int32_t distance = set.forceLocation.DistanceTo(set.objective);
    const ZRDateTime now = set.scenario->GetCurrentTime();
    const ZRDateTime t0 = std::max(now, set.mission->GetStartAtTime());
    // Routes are not known yet, so their length is guessed as 1.4 times the straight distance,
    // 4200 for 3000. The resulting speed serves all options.
    const ZRDateTime t1 = std::min(set.scenario->GetEndTime(),
                                   t0 + GetDistanceTravelTime(*set.values, 0, CPodFloatToInt(CPodFloat(1.4) * distance)));
    const CPodFloat approachSpeed = GetForceMoveSpeed(*set.values, factor, 0, 1, t0, t1);

    ProximityGrid grid(uint32_t(set.terrain->GetColumns()), uint32_t(set.terrain->GetRows()),
                       set.terrain->GetCellSize());
    std::vector<ZRPoint<int32_t>> avoid;
    if (ScenSide* side = set.force->GetSide())
        side->CollectAttackTaskLocations(avoid);
    grid.Stamp(avoid, 2000, 90);
    const bool forceAcrossRiver = IsAcrossRiver(set.forceLocation, set.objective);
    // A distance of 4000 or more sets this as well, even for a slow group without vehicles.
    const bool fastOrArmoured = set.values->slowestSpeed[0] > CPodFloat(9.0) ||
                                CPodFloatToInt(factor * set.values->afvCount) != 0 || distance > 3999;

    for (size_t i = 0; i < options.size(); ++i) {
        AttackOption& option = options[i];
        // A start time other than zero marks an option filled by an earlier run, so it is reset
        // before reuse.
        if (option.GetStartTime() != ZRDateTime(0))
            option.Reset();
        option.SetIndex(int32_t(i));
        if (i == 0)
            option.SetRouteType(distance <= 2999 ? kRouteShortest : kRouteAvoidance);
        else
            option.SetRouteType(fastOrArmoured ? kRouteAvoidance : kRouteSafest);
        option.SetStartTime(start);
        option.SetPreparationDuration(set.preparation);
        option.SetFupDuration(set.fupDuration);

        if (!ComputeOptionRoute(*set.group, set.forceLocation, set.objective, option, factor, &grid)) {
            option.Reject(5);
            continue;
        }
        ChooseFormingUpPoint(set.force, option, *set.values, threatDivisor, tolerance, threatRadius, set.fupDuration,
                             reach, marginSteps);
        // Only the alternatives are tested, and only if the force starts on the objective's side;
        // otherwise a crossing cannot be avoided. An unset FUP passes here and is caught in
        // TimeOptionPhases.
        if (i > 0 && !forceAcrossRiver && !option.GetFupLocation().IsNull() &&
            IsAcrossRiver(option.GetFupLocation(), set.objective)) {
            option.Reject(6);
            continue;
        }
        const ZRDuration travel = option.GetFullRoute().GetWeightedTravelTime(approachSpeed);
        // An early test that spares the timing work. Travel of 260 minutes in a window of 241
        // gives a shortfall of 19 + 15 = 34.
        if (travel > window) {
            option.Reject(4);
            option.SetTimeShortfall((travel - window) + ZRDuration(15));
            continue;
        }
        ScenSide* side = set.force->GetSide();
        if (i == 0 && side &&
            side->IsRouteNearOwnAttackTask(set.force, option.GetFullRoute(), threatRadius, set.objective,
                                           std::max(300, threatRadius))) {
            option.Reject(19);
            continue;
        }
        TimeOptionPhases(plan, option, deadline, CPodFloat(1.0));
        if (option.IsRejected())
            continue;
        // The points are added before the start time is tested, so an option rejected below still
        // pushes later routes away. The grid is rebuilt from the whole list, which keeps the
        // side's own attack locations in it.
        if (i + 1 < options.size()) {
            for (const ZRPoint<int32_t>& p : option.GetAssaultRoute().GetPoints())
                avoid.push_back(p);
            grid.Clear();
            grid.Stamp(avoid, 2000, 90);
        }
        if (option.GetAdvanceStart() < start) {
            option.Reject(4);
            option.SetTimeShortfall((start - option.GetAdvanceStart()) + ZRDuration(15));
        } else {
            // The FUP exposure may already sit at the 32-bit limit, so a plain sum could overflow.
            option.SetTotalExposure(SaturatedSum(option.GetAssaultExposure(), option.GetFupExposure(),
                                                 option.GetAdvanceExposure()));
            option.SetTotalDuration(option.GetAssaultDuration() + option.GetFupDuration() +
                                    option.GetAdvanceDuration());
        }
    }
    return PreferredRejection(options);
}

// Ranks the reasons 4, 5, 19, then 6, whatever the order of the options: 6, 5, 4 gives 4. One
// viable option gives 0, and an unlisted reason counts as 6.
int attackplan::PreferredRejection(const PlanAttack::OptionVector& options)
{
    bool seen[4] = {false, false, false, false};
    for (const AttackOption& option : options) {
        if (!option.IsRejected())
            return 0;
        switch (option.GetReason()) {
        case 4: seen[0] = true; break;
        case 5: seen[1] = true; break;
        case 19: seen[2] = true; break;
        default: seen[3] = true; break;
        }
    }
    if (seen[0])
        return 4;
    if (seen[1])
        return 5;
    if (seen[2])
        return 19;
    return 6;
}
