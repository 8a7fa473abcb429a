/*
 * Turns a force group's slowest speed into travel times and builds the length of a whole operation
 * from them. Two ways lead there: route times weigh a known route at the plain or the slowed
 * speed, while distance times take a straight line at a reduced pace. The approach and the final
 * move first choose a distance from whichever planning points are set, then use the distance time.
 * The operation estimate adds these to planning, reorganisation and closing times. Nothing is
 * stored between calls, but route estimates read the scenario's clock, end time and weather.
 */
#include "ai/plans/PlanMoveEstimates.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanArithmetic.h"
#include "ai/plans/PlanEchelonTables.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

CPodFloat SlowestSpeed(const ForceGroupValues& values, int speedKind)
{
    // A kind outside 0 and 1 is pulled to the nearer of the two, so the index stays within the
    // pair.
    return values.slowestSpeed[std::clamp(speedKind, 0, 1)];
}

CPodFloat WeatherFactor(const ForceGroupValues& values, const ZRDateTime& start, const ZRDateTime& end)
{
    const ScenScenario* scenario = ScenScenario::Get();
    ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    if (!region)
        return CPodFloat(1);
    // Weather can cost at most about two thirds of the speed; without a region it costs nothing.
    return std::clamp(region->GetMovementFactor(values.GetMovementClass(), start, end), CPodFloat(0.33),
                      CPodFloat(1));
}

// A group whose line units falter moves at its cohesion; a group without
// units has none to falter.
CPodFloat CohesionFactor(const ForceGroupValues& values)
{
    // This also keeps a zero unit count out of the ratio below.
    if (values.unitCount == 0)
        return CPodFloat(1);
    // Either test is enough: 70 % of the units steady, or cohesion of at least 0.8.
    if (CPodFloat::Ratio(values.lineSteadyCount, values.unitCount) >= CPodFloat(0.7) ||
        values.cohesion >= CPodFloat(0.8))
        return CPodFloat(1);
    // The factor runs from 0.7 at no cohesion towards 1 at 0.8. Cohesion 0.4 is half of 0.8 and
    // gives 0.7 + 0.3 * 0.5 = 0.85.
    return CPodFloat(0.7) + CPodFloat(0.3) * std::clamp(values.cohesion / CPodFloat(0.8), CPodFloat(), CPodFloat(1));
}

bool IsSet(const ZRPoint<int32_t>& point)
{
    return !point.IsNull();
}

} // namespace

CPodFloat GetForceMoveSpeed(const ForceGroupValues& values, CPodFloat fraction, int speedKind, int formationType,
                            const ZRDateTime& start, const ZRDateTime& end)
{
    const CPodFloat size = GetSizeMoveFactor(GetEffectivePersonnel(values, fraction), formationType);
    const CPodFloat weather = WeatherFactor(values, start, end);
    const CPodFloat slowest = values.GetMovementClass() == 5 ? CPodFloat(0.8) : CPodFloat(0.7);
    // Full fatigue brings the factor down to 0.7, or 0.8 for movement class 5. At fatigue 0.5
    // these are 0.85 and 0.9.
    const CPodFloat fatigue =
        CPodFloat(1) - (CPodFloat(1) - slowest) * std::clamp(values.fatigue, CPodFloat(), CPodFloat(1));
    const CPodFloat condition =
        std::clamp(size * fatigue * CohesionFactor(values), CPodFloat(0.33), CPodFloat(1));
    // The worse of the weather and the force decides; they do not multiply.
    return SlowestSpeed(values, speedKind) * Min(weather, condition);
}

ZRDuration GetRouteTravelTime(const ForceGroupValues& values, int speedKind, const FPRouteOutput& route)
{
    return route.GetWeightedTravelTime(SlowestSpeed(values, speedKind));
}

ZRDuration EstimateRouteTravelTime(const ForceGroupValues& values, int speedKind, const FPRouteOutput& route,
                                   int formationType, const ZRDateTime& earliestStart)
{
    // The travel time at the unslowed speed only sets the window over which weather is looked up.
    // The slowed speed then gives the answer, and the window isn't widened to match it.
    const ZRDuration plain = GetRouteTravelTime(values, speedKind, route);
    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime soonest = (scenario ? scenario->GetCurrentTime() : ZRDateTime(0)) + ZRDuration(1);
    ZRDateTime start = earliestStart;
    if (start == ZRDateTime(0) || start < soonest)
        start = soonest;
    ZRDateTime end = start + plain;
    // The window stops at the scenario's end, so weather beyond it plays no part.
    if (scenario && scenario->GetEndTime() < end)
        end = scenario->GetEndTime();
    const CPodFloat speed = GetForceMoveSpeed(values, CPodFloat(1), speedKind, formationType, start, end);
    return route.GetWeightedTravelTime(speed);
}

ZRDuration GetDistanceTravelTime(const ForceGroupValues& values, int speedKind, int32_t distance)
{
    // A group that cannot make a metre a minute still moves at one, as route
    // travel times do: at none, the division below would answer 0 minutes.
    const int32_t metres = std::max(1, CPodFloatToInt(SlowestSpeed(values, speedKind) * 1000) / 60);
    const CPodFloat pace = CPodFloat(metres) * CPodFloat(0.4);
    // The fixed-point quotient distance / pace, its numerator in 64 bits.
    const int64_t minutes = ((int64_t(std::max(0, distance)) << 24) / pace.GetRaw()) >> 12;
    return ZRDuration(uint32_t(std::min<int64_t>(minutes, UINT32_MAX)));
}

ZRDuration GetApproachTravelTime(const ForceGroupValues& values, CPodFloat fraction, bool quick,
                                 const ZRPoint<int32_t>& p1, const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3)
{
    int32_t distance;
    if (IsSet(p1) && IsSet(p2)) {
        distance = p1.DistanceTo(p2);
    } else if (IsSet(p1) && IsSet(p3)) {
        // Without a start for the final move, the approach covers the way to the objective less
        // the deployment distance, plus a margin of half that, kept within 500 to 3,000. With
        // 10,000 to go and 2,000 for deployment, 8,000 is left, the margin is capped at 3,000 and
        // the distance is 11,000; armour class 1 makes it 13,000.
        const int32_t open = std::max(0, p1.DistanceTo(p3) - GetDeploymentDistance(values, fraction));
        int32_t margin = std::clamp(CPodFloatToInt(ScaleFigure(open, CPodFloat(0.5))), 500, 3000);
        if (values.GetArmourClass() == 1)
            margin += 2000;
        distance = open + margin;
    } else {
        distance = GetApproachDistance(values, fraction);
    }
    return GetDistanceTravelTime(values, quick ? 0 : 1, distance);
}

ZRDuration GetMoveToObjectiveTime(const ForceGroupValues& values, CPodFloat fraction, const ZRPoint<int32_t>& p1,
                                  const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3)
{
    int32_t distance;
    if (IsSet(p2) && IsSet(p3)) {
        distance = p2.DistanceTo(p3);
    } else {
        distance = GetDeploymentDistance(values, fraction);
        // The final move takes at most half the way to the objective. A deployment distance of
        // 2,000 shrinks to 1,500 when the objective is 3,000 away.
        if (IsSet(p1) && IsSet(p3))
            distance = std::min(distance, p1.DistanceTo(p3) / 2);
    }
    return Max(ZRDuration(15), GetDistanceTravelTime(values, 0, distance));
}

ZRDuration EstimateOperationDuration(const ForceGroupValues& values, CPodFloat fraction, const ZRDateTime& start,
                                     ZRDateTime* leadTime, bool quick, const ZRPoint<int32_t>& p1,
                                     const ZRPoint<int32_t>& p2, const ZRPoint<int32_t>& p3,
                                     const ZRDateTime& fixedStart)
{
    // This planning time is for the given fraction and feeds only the closing allowance; the lead
    // time uses the planning time of the full force.
    const ZRDuration planning = GetPlanningTime(values, fraction);
    ZRDuration reorganisation = GetReorganisationTime(values, fraction);
    ZRDuration closing = planning * CPodFloat(1);
    const ZRDuration move = GetMoveToObjectiveTime(values, fraction, p1, p2, p3);
    const ZRDuration approach = GetApproachTravelTime(values, fraction, quick, p1, p2, p3);
    const ZRDuration fullPlanning = GetPlanningTime(values, CPodFloat(1));
    if (quick) {
        reorganisation = reorganisation * CPodFloat(0.5);
        closing = closing * CPodFloat(0.67);
    }
    ZRDuration lead = fullPlanning + approach + reorganisation;
    // A fixed start after the start replaces the computed lead entirely, whether longer or
    // shorter. Planning of 60, approach of 40 and reorganisation of 20 give 120, but a fixed start
    // 90 minutes on gives 90.
    if (fixedStart != ZRDateTime(0) && fixedStart > start)
        lead = fixedStart - start;
    // The caller must preset a nonzero time to get the result; a zero time is left untouched.
    if (leadTime && *leadTime != ZRDateTime(0))
        *leadTime = start + lead;
    return lead + move + closing;
}

ZRDuration EstimateStopTime(const ForceGroupValues& values, const ZRPoint<int32_t>& point)
{
    return point.IsNull() ? ZRDuration(0) : values.deploymentDuration;
}
