// Turning the designed day patterns into concrete hours when a game starts.
// Every draw comes from the program's generator in the order written here:
// both players of a network game generate the same weather.
#include "scenario/model/ScenWeatherRegion.h"

#include <algorithm>
#include <cstdint>

#include "foundation/base/Saturating.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"

using namespace WeatherCodes;

namespace {

constexpr CPodFloat WeatherGenerationF(double d) { return CPodFloat(d); }

// A mode outside the four (a damaged file, a peer's set-up) counts as Historical.
int KnownMode(int mode) { return mode >= 0 && mode <= kHistoricalWeather ? mode : kHistoricalWeather; }

// A base type outside the four counts as Clear Skies in the strength tables.
int KnownBaseType(int type) { return type >= 0 && type <= kSnow ? type : kClearSkies; }

// A damaged file's degrees or strength can sit at an end of the range.
int StepBy(int value, int step) { return SaturateToInt32(int64_t(value) + step); }

// Asks the scenario, not the mode handed to GenerateWeather, so the two have to agree for
// consistent results. Without a scenario the answer is no.
bool ScenarioIsHistorical()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && KnownMode(scenario->GetWeatherMode()) == kHistoricalWeather;
}

// change is the chance that a day's temperatures shift at all; cooling is the chance that such a
// shift goes down rather than up.
struct PatternChange {
    CPodFloat change;
    CPodFloat cooling;
};

// The two chances multiply. Snow gives 0.8 * 0.8 = 0.64 for a cooler day, 0.16 for a warmer one
// and 0.2 for no shift.
PatternChange ChangeChances(int pattern)
{
    switch (pattern) {
    case kRainPattern:
        return {WeatherGenerationF(0.5), WeatherGenerationF(0.5)};
    case kLateRainPattern:
        return {WeatherGenerationF(0.6), WeatherGenerationF(0.5)};
    case kFogPattern:
        return {WeatherGenerationF(0.7), WeatherGenerationF(0.6)};
    case kSnowPattern:
        return {WeatherGenerationF(0.8), WeatherGenerationF(0.8)};
    default:
        return {WeatherGenerationF(0.2), WeatherGenerationF(0.5)};
    }
}

} // namespace

// 5 x log10(n + 1) in single precision, truncated; checked against the formula by a test.
const int kWindStrengthTable[101] = {
    0, 1, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10,
};

// Only the fog pattern draws a number. Adding or dropping a draw for any pattern would shift the
// rest of the random sequence.
void ScenDailyWeather::ApplyPattern(int newPattern)
{
    pattern = newPattern;
    // With these values each hour lies before from, so the fog lasts all day unless a clear spell
    // is drawn below.
    int from = 999;
    int to = -1;
    if (newPattern == kFogPattern) {
        const CPodFloat q = ZRRandom::Draw();
        // The limits are cumulative: 10% fog all day, 10% clear at hour 12 only, 20% at 12 to 13,
        // 35% at 11 to 13, 15% at 11 to 14 and 10% at 10 to 14.
        if (q <= WeatherGenerationF(0.1)) {
            from = 999;
            to = -1;
        } else if (q <= WeatherGenerationF(0.2)) {
            from = 12;
            to = 12;
        } else if (q <= WeatherGenerationF(0.4)) {
            from = 12;
            to = 13;
        } else if (q <= WeatherGenerationF(0.75)) {
            from = 11;
            to = 13;
        } else if (q <= WeatherGenerationF(0.9)) {
            from = 11;
            to = 14;
        } else {
            from = 10;
            to = 14;
        }
    }
    for (int h = 0; h < kHours; ++h) {
        ScenHourlyWeather& hour = hours[size_t(h)];
        switch (newPattern) {
        case kRainPattern:
            hour.baseType = kRain;
            break;
        case kFogPattern:
            // Both ends of the spell are clear: from 11 and to 13 leave hours 11, 12 and 13
            // without fog.
            hour.baseType = h < from || h > to ? kFog : kClearSkies;
            break;
        case kLateRainPattern:
            // Depends on the hour's light type, which therefore has to be up to date before a
            // pattern is applied.
            hour.baseType = hour.lightType == 2 || hour.lightType == 3 ? kRain : kClearSkies;
            break;
        case kSnowPattern:
            hour.baseType = kSnow;
            break;
        default:
            hour.baseType = kClearSkies;
            break;
        }
    }
}

// Works in two passes: the first settles each day's pattern and temperature limits, the second
// draws the hourly values from them. The second must wait, because each hour also looks back at
// the hour before it.
void ScenWeatherRegion::GenerateWeather(int mode)
{
    // Goes first because the late rain pattern reads the light types and the temperature curve
    // reads the sun hours.
    RecomputeSunAndLight();
    mode = KnownMode(mode);

    // Historical mode keeps the designed patterns and day temperatures, and only fills in the
    // hours.
    if (mode == kHistoricalWeather) {
        for (ScenDailyWeather& day : days)
            day.ApplyPattern(day.GetPattern());
    } else {
        const WeatherPatternWeights& weights = patternWeights[size_t(mode)];
        CPodFloat clear = weights.clearWeight;
        // Starts at the second day: the first keeps its designed base types and serves as the
        // predecessor for the next one. An empty list or a single day skips the loop.
        for (size_t i = 1; i < days.size(); ++i) {
            ScenDailyWeather& day = days[i];
            const ScenDailyWeather& previous = days[i - 1];
            // Summed anew for each day, because the clear weight shrinks as the days go on.
            const CPodFloat total = clear + weights.rainWeight + weights.lateRainWeight + weights.fogWeight +
                                    weights.snowWeight + weights.persistWeight;
            CPodFloat x = total * ZRRandom::Draw();
            int chosen = -1;
            // Each failed test takes its weight off x before the next one, so the order of the
            // branches matters. With clear 0.4 and rain 0.3, a draw of 0.6 leaves 0.2 after clear
            // and picks rain. What is left after snow belongs to persistence.
            if (x < clear) {
                chosen = kClearPattern;
            } else if ((x -= clear) < weights.rainWeight) {
                chosen = kRainPattern;
            } else if ((x -= weights.rainWeight) < weights.lateRainWeight) {
                chosen = kLateRainPattern;
            } else if ((x -= weights.lateRainWeight) < weights.fogWeight) {
                chosen = kFogPattern;
            } else if ((x -= weights.fogWeight) < weights.snowWeight) {
                chosen = kSnowPattern;
            }
            if (chosen < 0) {
                // The weather persists; the day keeps its own pattern value.
                day.CopyBaseTypesFrom(previous);
            } else {
                day.ApplyPattern(chosen);
                const PatternChange chances = ChangeChances(chosen);
                if (ZRRandom::Draw() <= chances.change) {
                    // Both limits are read before either is set, since each new value depends on
                    // the old pair.
                    const int low = day.GetMinTemperature();
                    const int high = day.GetMaxTemperature();
                    if (ZRRandom::Draw() <= chances.cooling) {
                        day.SetMinTemperature(StepBy(low, -1));
                        // Keeps the maximum from falling below the old minimum. Limits of 5 and 12
                        // become 4 and 11, while 5 and 5 become 4 and 5. The warming branch
                        // mirrors this.
                        day.SetMaxTemperature(std::max(low, StepBy(high, -1)));
                    } else {
                        day.SetMaxTemperature(StepBy(high, 1));
                        day.SetMinTemperature(std::min(high, StepBy(low, 1)));
                    }
                }
            }
            // Taken off after each day, whatever was chosen, so clear days grow rarer. A weight of
            // 0.4 is used up after about eight days.
            clear -= WeatherGenerationF(0.05);
            if (clear < CPodFloat())
                clear = CPodFloat();
        }
    }

    if (!days.empty()) {
        // The first hour has no predecessor and stands in for its own, so its stored strength and
        // wind direction act as the starting values. Later the pointer runs on across midnight
        // into the next day.
        ScenHourlyWeather* previous = &days.front().GetHour(0);
        for (ScenDailyWeather& day : days) {
            for (int h = 0; h < ScenDailyWeather::kHours; ++h) {
                ScenHourlyWeather& hour = day.GetHour(h);
                // Keep the order of these four draws, because players on a network must consume
                // the same random sequence. Wind strength follows the base type of the hour
                // before, not of this one.
                hour.strength = DrawStrength(hour.baseType, previous->baseType, previous->strength);
                hour.temperature = DrawTemperature(day, hour);
                hour.windDirection = DrawWindDirection(previous->windDirection);
                hour.windStrength = DrawWindStrength(previous->baseType);
                hour.groundType = day.GetGroundType();
                previous = &hour;
            }
        }
    }
    SetChanged();
}

int ScenWeatherRegion::DrawStrength(int type, int previousType, int previousStrength) const
{
    const int t = KnownBaseType(type);
    const int u = KnownBaseType(previousType);
    // Strength of rain or snow that sets in after clear skies, from a single draw: 33% for 0, 33%
    // for 3, 17% for 2 and 17% for 1.
    const auto onset = []() {
        const CPodFloat d = ZRRandom::Draw();
        if (d < WeatherGenerationF(0.33))
            return 0;
        if (d < WeatherGenerationF(0.66))
            return 3;
        if (d < WeatherGenerationF(0.83))
            return 2;
        return 1;
    };
    switch (t) {
    case kClearSkies:
        // Clear skies that follow another type start at strength 1 without a draw; only a
        // continuing spell moves step by step.
        return u == kClearSkies ? StepStrength(t, u, previousStrength) : 1;
    case kRain:
        if (u == kClearSkies)
            return onset();
        return u == kFog ? 0 : StepStrength(t, u, previousStrength);
    case kFog:
        return u == kFog ? StepStrength(t, u, previousStrength) : (u == kClearSkies ? 1 : 2);
    // Only snow gets here, since KnownBaseType admits just the four types. It follows the same
    // rules as rain.
    default:
        if (u == kClearSkies)
            return onset();
        return u == kFog ? 0 : StepStrength(t, u, previousStrength);
    }
}

// Moves the strength by at most one step from the previous hour, then forces it into the range of
// the current type.
int ScenWeatherRegion::StepStrength(int type, int previousType, int previousStrength) const
{
    const int t = KnownBaseType(type);
    const int u = KnownBaseType(previousType);
    // Lowest and highest strength for each type, indexed by type code. The chance table below is
    // indexed by the current type first and the previous type second.
    static const int kRange[4][2] = {{0, 1}, {1, 3}, {0, 3}, {1, 3}};
    static const CPodFloat kChance[4][4] = {
        {WeatherGenerationF(0.1), WeatherGenerationF(0.2), WeatherGenerationF(0.15), WeatherGenerationF(0.25)},
        {WeatherGenerationF(0.2), WeatherGenerationF(0.25), WeatherGenerationF(0.3), WeatherGenerationF(0.4)},
        {WeatherGenerationF(0.1), WeatherGenerationF(0.2), WeatherGenerationF(0.2), WeatherGenerationF(0.25)},
        {WeatherGenerationF(0.2), WeatherGenerationF(0.4), WeatherGenerationF(0.3), WeatherGenerationF(0.3)},
    };
    int lo = kRange[t][0];
    int hi = kRange[t][1];
    CPodFloat chance = kChance[t][u];
    // Historical weather is calmer while the type lasts: clear skies are held at the bottom by an
    // upper limit of 0, and the others change with a chance of only 0.1.
    if (t == u && ScenarioIsHistorical()) {
        switch (t) {
        case kClearSkies:
            chance = CPodFloat();
            hi = 0;
            break;
        case kFog:
            chance = WeatherGenerationF(0.1);
            lo = 1;
            break;
        default:
            chance = WeatherGenerationF(0.1);
            break;
        }
    }
    int strength = previousStrength;
    // Uses one draw when the strength stays and two when it moves. With a chance of 0.1, draws of
    // 0.07 and 0.6 lower it by one.
    if (!(ZRRandom::Draw() > chance))
        strength = StepBy(previousStrength, ZRRandom::Draw() < WeatherGenerationF(0.5) ? 1 : -1);
    // Needed even without a step, because the previous strength may come from another type: a 0
    // carried into a range of 1 to 3 becomes 1.
    Clamp(lo, strength, hi);
    return strength;
}

// Follows a daily curve from the minimum one hour before dawn up to the maximum halfway between
// midday and sunset, then down through the night. With sunrise 6, sunset 18 and dawn 5 the coldest
// hour is 4 and the peak 15; limits of 0 and 11 then rise one degree an hour, giving 6 at hour 10
// before the weather's influence.
int ScenWeatherRegion::DrawTemperature(const ScenDailyWeather& day, const ScenHourlyWeather& hour) const
{
    // The hour is looked up by its address, so it must be an element of this very day and not a
    // copy.
    const int i = day.FindHourIndex(&hour);
    // A damaged file's degrees and hours are held where the curve's arithmetic
    // stays sound; no real day comes near the bound.
    static constexpr int kBound = 100;
    auto held = [](int value) { return std::clamp(value, -kBound, kBound); };
    const int lo = held(day.GetMinTemperature());
    const int hi = held(day.GetMaxTemperature());
    const int sunrise = held(day.GetSunriseHour());
    const int sunset = held(day.GetSunsetHour());
    const int mid = sunrise + (sunset - sunrise) / 2;
    const int peak = mid + (sunset - mid) / 2;
    const int dawn = held(day.GetDawnHour());
    const int cold = dawn - 1;
    // The peak and the coldest hour return their limit exactly and use no draw.
    if (i == peak)
        return hi;
    if (dawn == i + 1)
        return lo;

    const CPodFloat range(hi - lo);
    // Sun hours from a file can put the peak on the coldest hour: that slope is flat.
    CPodFloat rise;
    CPodFloat fall;
    if (peak - cold != 0) {
        rise = range;
        rise.DivideBy(peak - cold);
    }
    // Length of the cooling stretch across midnight: from peak 15 to coldest hour 4 it is 4 - 15 +
    // 24 = 13 hours.
    if (cold - peak + 24 != 0) {
        fall = range;
        fall.DivideBy(cold - peak + 24);
    }
    int temperature;
    // The early hours are still on the falling slope, counted back from the coldest hour. Both
    // sides of midnight thus use this day's limits, not those of its neighbours.
    if (i < cold)
        temperature = CPodFloatToInt(CPodFloat(lo) + fall * (cold - i));
    else if (i < peak)
        temperature = CPodFloatToInt(CPodFloat(lo) + rise * (i - cold));
    else
        temperature = CPodFloatToInt(CPodFloat(hi) - fall * (i - peak));

    // Drawn for clear skies too, where it has no effect, so the number of draws does not depend on
    // the base type.
    const CPodFloat e = ZRRandom::Draw();
    switch (hour.baseType) {
    case kRain:
        // Rain pulls the temperature towards the middle, by one degree in three of four cases:
        // down above 10, up below 5. Fog does the same around lower limits, and snow only cools.
        if (temperature > 10 && temperature > lo && e < WeatherGenerationF(0.75))
            --temperature;
        else if (temperature < 5 && temperature < hi && e < WeatherGenerationF(0.75))
            ++temperature;
        break;
    case kFog:
        if (temperature > 5 && temperature > lo && e < WeatherGenerationF(0.5))
            --temperature;
        else if (temperature < 1 && temperature < hi && e < WeatherGenerationF(0.5))
            ++temperature;
        break;
    case kSnow:
        if (temperature > 0 && temperature > lo && e < WeatherGenerationF(0.9))
            --temperature;
        break;
    default:
        break;
    }
    Clamp(lo, temperature, hi);
    return temperature;
}

// Half of the draws keep the old direction, 20% give 2, 10% each give 3 and 1, and the last 10%
// take a fresh number from DrawInt.
int ScenWeatherRegion::DrawWindDirection(int previousDirection)
{
    const CPodFloat d = ZRRandom::Draw();
    int direction;
    if (d < WeatherGenerationF(0.5))
        direction = previousDirection;
    else if (d < WeatherGenerationF(0.7))
        direction = 2;
    else if (d < WeatherGenerationF(0.8))
        direction = 3;
    else if (d < WeatherGenerationF(0.9))
        direction = 1;
    else
        direction = ZRRandom::DrawInt(8);
    // Also brings a stored direction from outside 0 to 7 back into range, since the first branch
    // passes it on unchanged.
    if (direction < 0)
        direction = 7;
    else if (direction > 7)
        direction = 0;
    return direction;
}

// The previous hour's weather sets how far into the table the draw may reach. With n no higher
// than k, the strength goes up to 6 after fog, 8 after clear skies, 9 after snow and 10 after
// rain.
int ScenWeatherRegion::DrawWindStrength(int previousType)
{
    int k;
    switch (previousType) {
    case kClearSkies:
        k = 40;
        break;
    case kRain:
        k = 100;
        break;
    case kFog:
        k = 20;
        break;
    case kSnow:
        k = 80;
        break;
    default:
        // An unknown type is not mapped to clear skies here; it gives -1 and uses no draw.
        return -1;
    }
    const int n = ZRRandom::DrawInt(k);
    // The table has 101 entries, so 100 is the last valid index; any other number gives strength
    // 0.
    return n >= 0 && n <= 100 ? kWindStrengthTable[n] : 0;
}
