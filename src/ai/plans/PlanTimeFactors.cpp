/*
 * Turns the state of a force, its commander and the weather into multipliers and adjusted
 * durations. The force factor feeds the preparation time, the weather factor stands alone, and the
 * reaction time builds its own product with narrower ranges and a random draw. In each case single
 * ratings are multiplied together and the product is clamped, so several bad ratings add up only
 * to a fixed limit. Nothing is kept between calls; the scenario is looked up anew where it is
 * needed.
 */
#include "ai/plans/PlanTimeFactors.h"

#include <algorithm>

#include "ai/plans/PlanEchelonTables.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// From high at a rating of 0 to low at a rating of 1.
CPodFloat Falling(CPodFloat rating, CPodFloat low, CPodFloat high)
{
    return CPodFloat::Interpolate(rating, low, high, 1);
}

// From low at a rating of 0 to high at a rating of 1.
CPodFloat Rising(CPodFloat rating, CPodFloat low, CPodFloat high)
{
    return CPodFloat::Interpolate(rating, low, high, 0);
}

// A missing commander rates as an average one.
CPodFloat CommanderRating(const ScenBaseForce& unit, CPodFloat (ScenCommander::*rating)() const)
{
    // The rating comes in as a member pointer, so determination and efficiency share the same
    // fallback of 0.5.
    const ScenCommander* commander = unit.GetCommander();
    return commander ? (commander->*rating)() : CPodFloat(0.5);
}

CPodFloat GroundFactor(int groundType)
{
    switch (groundType) {
    case 1: return CPodFloat(1.33);
    case 2: return CPodFloat(1.75);
    case 3:
    case 4: return CPodFloat(1.5);
    default: return CPodFloat(1);
    }
}

CPodFloat BaseTypeFactor(int baseType)
{
    switch (baseType) {
    case 1: return CPodFloat(1.33);
    case 2: return CPodFloat(1.2);
    case 3: return CPodFloat(1.5);
    default: return CPodFloat(1);
    }
}

CPodFloat StrengthFactor(int strength)
{
    switch (strength) {
    case 1: return CPodFloat(1.1);
    case 2: return CPodFloat(1.25);
    case 3: return CPodFloat(1.5);
    default: return CPodFloat(1);
    }
}

// The factor of a temperature by the bands below -19, -19..-10, -9..0, 1..5
// and 6..10 degrees; none above 10.
CPodFloat TemperatureFactor(int degrees, const CPodFloat (&bands)[5])
{
    // The tests run from the coldest band up, so each needs only its upper bound: -10 fails the
    // first test and lands in the second band, 0 in the third.
    if (degrees < -19)
        return bands[0];
    if (degrees <= -10)
        return bands[1];
    if (degrees <= 0)
        return bands[2];
    if (degrees <= 5)
        return bands[3];
    if (degrees <= 10)
        return bands[4];
    return CPodFloat(1);
}

constexpr CPodFloat kHourColdFactors[5] = {CPodFloat(1.5), CPodFloat(1.4), CPodFloat(1.3), CPodFloat(1.2),
                                           CPodFloat(1.1)};
// The day's cold weighs more than the hour's: -15 degrees gives 2.5 here against 1.4 above.
constexpr CPodFloat kDayColdFactors[5] = {CPodFloat(3.0), CPodFloat(2.5), CPodFloat(2.0), CPodFloat(1.5),
                                          CPodFloat(1.25)};

} // namespace

CPodFloat GetForceTimeFactor(const ScenBaseForce& unit, const ForceGroupValues& values)
{
    // Only fatigue slows as it rises; the other four ratings quicken. All at their worst give 1.2
    // four times over, times 2.0, about 4.1, which the clamp cuts to 2.0; all at their best give
    // about 0.31, raised to 0.75.
    CPodFloat factor = Falling(CommanderRating(unit, &ScenCommander::GetDetermination), CPodFloat(0.8), CPodFloat(1.2));
    factor *= Falling(values.training, CPodFloat(0.8), CPodFloat(1.2));
    factor *= Rising(values.fatigue, CPodFloat(0.75), CPodFloat(2.0));
    factor *= Falling(values.cohesion, CPodFloat(0.8), CPodFloat(1.2));
    factor *= Falling(values.morale, CPodFloat(0.8), CPodFloat(1.2));
    return std::clamp(factor, CPodFloat(0.75), CPodFloat(2.0));
}

ZRDuration AdjustPreparationTime(int level, ScenForceGroup& group)
{
    const ZRDuration base = GetPreparationTime(level);
    const ScenRealForce* root = group.GetRootForce();
    const ForceGroupValues* values = group.GetValues();
    // Without a root force or group values there is nothing to rate, so the level's plain
    // allowance stands.
    if (!root || !values)
        return base;
    const CPodFloat f = GetForceTimeFactor(*root, *values);
    if (f <= CPodFloat(1)) {
        // Maps 0.75..1 onto 0..1 and takes off what is missing from 1 as minutes: a factor of 0.75
        // saves 60, 0.875 saves 30 and 1 saves none.
        const CPodFloat t = std::clamp((f - CPodFloat(0.75)) * 4, CPodFloat(), CPodFloat(1));
        const ZRDuration shorter(uint32_t(CPodFloatToInt(Abs(CPodFloat(-60) + CPodFloat(60) * t))));
        // Level 0 has no allowance to shorten: the unsigned minutes would wrap.
        return base > shorter ? base - shorter : ZRDuration(0);
    }
    // The part above 1 is the share of an hour to add, so a factor of 1.5 adds 30 minutes.
    const CPodFloat longer = CPodFloat(60) * std::clamp(f - CPodFloat(1), CPodFloat(), CPodFloat(1));
    return base + ZRDuration(uint32_t(CPodFloatToInt(longer)));
}

CPodFloat GetWeatherTimeFactor()
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    if (!region)
        return CPodFloat(1);
    const ScenHourlyWeather hour = region->GetCurrentConditions();
    // With both codes at 0 the answer is 1 at once, so cold alone does not slow work.
    if (hour.baseType == 0 && hour.groundType == 0)
        return CPodFloat(1);
    CPodFloat factor(1);
    factor *= GroundFactor(hour.groundType);
    factor *= BaseTypeFactor(hour.baseType);
    factor *= StrengthFactor(hour.strength);
    factor *= TemperatureFactor(hour.temperature, kHourColdFactors);
    // The day's minimum multiplies on top of the hour's temperature. A day without a record is
    // left out.
    if (const ScenDailyWeather* day = region->GetDayAt(scenario->GetCurrentTime()))
        factor *= TemperatureFactor(day->GetMinTemperature(), kDayColdFactors);
    return std::clamp(factor, CPodFloat(1), CPodFloat(3));
}

ZRDuration EstimateReactionTime(const ScenBaseForce& unit, const ForceGroupValues& values, CPodFloat fraction)
{
    // A fifth of the planning time, but at least 2 minutes: 50 minutes give about 10, and 5
    // minutes give 2.
    const ZRDuration base = Max(ZRDuration(2), GetPlanningTime(values, fraction) * CPodFloat(0.2));
    CPodFloat product = Falling(CommanderRating(unit, &ScenCommander::GetEfficiency), CPodFloat(0.75), CPodFloat(1.25));
    product *= Falling(unit.GetStaffEfficiency(), CPodFloat(0.75), CPodFloat(1.25));
    product *= Falling(unit.GetCohesion(), CPodFloat(0.75), CPodFloat(1.25));
    product *= Rising(unit.GetFatigue(), CPodFloat(0.75), CPodFloat(1.25));
    // The draw is taken on every call, before the scenario is looked at, so the number of draws
    // does not depend on the time or the unit.
    product *= Rising(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25));
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario && scenario->GetCurrentTime() <= scenario->GetStartTime())
        product *= CPodFloat(0.25);
    // The floor applies after the quartering, so at the start any product of 1 or less ends at
    // 0.25: a base of 8 minutes becomes 2.
    product = std::clamp(product, CPodFloat(0.25), CPodFloat(2.0));
    return Max(ZRDuration(1), base * product);
}
