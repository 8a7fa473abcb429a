/*
 * Pins down the weather generator's results by controlling the random numbers it draws. The
 * ZRRandom seed is state shared by the tests, the helpers and the code under test. A test sets the
 * seed, works out the expected value from the coming draws with Peek, or uses FindSeed to get a
 * seed that forces one branch, and then calls the region. The fixture's Make builds the scenario
 * and has to run before a test touches the region. Some tests check single steps of strength,
 * temperature or wind, others whole runs over several days.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;
using scentest::DayDesign;
using scentest::ScenarioBuilder;
using namespace WeatherCodes;

// The next n draws of the generator, leaving it where it was.
std::vector<CPodFloat> Peek(int n)
{
    // The seed stands for the generator's full state here: putting it back makes the code under
    // test take the very draws returned.
    const int seed = ZRRandom::GetSeed();
    std::vector<CPodFloat> draws;
    for (int i = 0; i < n; ++i)
        draws.push_back(ZRRandom::Draw());
    ZRRandom::SetSeed(seed);
    return draws;
}

// Draws taken between two seeds.
int DrawsBetween(int from, int to)
{
    // Replays the generator from the first seed and counts draws until its seed equals the second.
    // Equal seeds give 0, and a seed that is not met gives 100000, the limit that keeps the loop
    // finite. The caller's seed is put back at the end, so counting does not disturb a running
    // sequence.
    const int saved = ZRRandom::GetSeed();
    ZRRandom::SetSeed(from);
    int n = 0;
    while (ZRRandom::GetSeed() != to && n < 100000) {
        ZRRandom::Draw();
        ++n;
    }
    ZRRandom::SetSeed(saved);
    return n;
}

// The first seed from 1 up whose next draws pass the test.
template <class Test>
int FindSeed(int count, Test test)
{
    // Peek restores the seed after each trial, so on success the generator stands at the returned
    // seed. Callers still set it again before each call that must start from there.
    for (int seed = 1; seed < 200000; ++seed) {
        ZRRandom::SetSeed(seed);
        if (test(Peek(count)))
            return seed;
    }
    // ADD_FAILURE marks the test as failed without ending it; seed 1 merely lets the caller go on.
    ADD_FAILURE() << "no seed found";
    return 1;
}

// region stays null until Make has run, so a test that skips Make may use only static functions or
// a scenario of its own.
class WeatherGenerationTest : public ::testing::Test {
protected:
    // The end is 23:00 on the last day, so days = 2 runs from 2 June 00:00 to 3 June 23:00 and has
    // to give two calendar days. Designs go to the days in order, and days without one stay as the
    // region made them. Pass no more designs than days, since the index is not checked.
    void Make(int days, std::initializer_list<DayDesign> designs = {})
    {
        builder.Settings("Generation", At(1944, 6, 2, 0, 0), At(1944, 6, 2 + days - 1, 23, 0));
        region = builder.AddWeatherRegion("R");
        ASSERT_EQ(region->GetDayCount(), days);
        size_t i = 0;
        for (const DayDesign& design : designs)
            ScenarioBuilder::DesignDay(region->GetDays()[i++], design);
    }

    void OnlyWeight(int mode, CPodFloat WeatherPatternWeights::*weight)
    {
        // With the whole weight on one member, the pattern draw has a single outcome whatever
        // number comes up.
        WeatherPatternWeights weights{};
        weights.*weight = CPodFloat(1);
        region->SetPatternWeights(mode, weights);
    }

    ScenarioBuilder builder;
    ScenWeatherRegion* region = nullptr;
};

// Gives one digit per hour from midnight on, so a whole day compares as one string. This works for
// base types 0 to 9.
std::string BaseTypes(const ScenDailyWeather& day)
{
    std::string types;
    for (int h = 0; h < 24; ++h)
        types += char('0' + day.GetHour(h).baseType);
    return types;
}

TEST_F(WeatherGenerationTest, HistoricalKeepsTheDesignedPatterns)
{
    DayDesign lateRain;
    lateRain.pattern = kLateRainPattern;
    DayDesign snow;
    snow.pattern = kSnowPattern;
    Make(2, {lateRain, snow});
    // The mode is set on the scenario as well as passed to the call, because StepStrength has no
    // mode argument and depends on the scenario's mode.
    builder.Root().SetWeatherMode(kHistoricalWeather);
    ZRRandom::SetSeed(4711);
    region->GenerateWeather(kHistoricalWeather);
    // Late rain turns at 13:00: hours 0 to 12 are clear and hours 13 to 23 are rain.
    EXPECT_EQ(BaseTypes(region->GetDays()[0]), "000000000000011111111111");
    EXPECT_EQ(BaseTypes(region->GetDays()[1]), "333333333333333333333333");
    // Clear skies after clear skies are always still in Historical Weather.
    for (int h = 1; h < 13; ++h)
        EXPECT_EQ(region->GetDays()[0].GetHour(h).strength, 0) << h;
    for (const ScenDailyWeather& day : region->GetDays())
        for (int h = 0; h < 24; ++h) {
            // Each hour must carry its day's ground, and the drawn temperatures must stay inside
            // the day's own bounds.
            EXPECT_EQ(day.GetHour(h).groundType, day.GetGroundType());
            EXPECT_LE(day.GetHour(h).temperature, day.GetMaxTemperature());
            EXPECT_GE(day.GetHour(h).temperature, day.GetMinTemperature());
        }
}

TEST_F(WeatherGenerationTest, RandomModesKeepTheFirstDayAndCanPersist)
{
    DayDesign rain;
    rain.pattern = kRainPattern;
    DayDesign marked;
    marked.pattern = kSnowPattern;
    marked.minTemperature = 2;
    marked.maxTemperature = 7;
    Make(2, {rain, marked});
    // Rain has to be in day 0's hours before the run, because they are what day 1 copies. Day 1's
    // own snow pattern would give 3s, so 1s there can only come from persisting.
    region->GetDays()[0].ApplyPattern(kRainPattern);
    builder.Root().SetWeatherMode(kBetterWeather);
    OnlyWeight(kBetterWeather, &WeatherPatternWeights::persistWeight);
    ZRRandom::SetSeed(99);
    region->GenerateWeather(kBetterWeather);
    // The persisting day copies the base types but keeps its pattern and bounds.
    EXPECT_EQ(BaseTypes(region->GetDays()[0]), std::string(24, '1'));
    EXPECT_EQ(BaseTypes(region->GetDays()[1]), std::string(24, '1'));
    EXPECT_EQ(region->GetDays()[1].GetPattern(), kSnowPattern);
    EXPECT_EQ(region->GetDays()[1].GetMinTemperature(), 2);
    EXPECT_EQ(region->GetDays()[1].GetMaxTemperature(), 7);
}

// Shows how a day's two bounds shift by one degree. Different bounds move together: 10 to 15
// becomes 9 to 14 when cooler. Equal bounds move apart instead: 10 to 10 becomes 9 to 10 when
// cooler and 10 to 11 when warmer. A bound already at the end of the integer range stays there
// while the other one still moves.
TEST_F(WeatherGenerationTest, CoolerAndWarmerDays)
{
    struct Case {
        bool cooler;
        int low;
        int high;
        int newLow;
        int newHigh;
    };
    // A damaged day's degrees at the ends of the range stop there.
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    for (const Case& c : {Case{true, 10, 10, 9, 10}, Case{false, 10, 10, 10, 11}, Case{true, 10, 15, 9, 14},
                          Case{false, 10, 15, 11, 16}, Case{true, kMin, kMin, kMin, kMin},
                          Case{false, kMax, kMax, kMax, kMax}, Case{true, kMin, kMax, kMin, kMax - 1},
                          Case{false, kMin, kMax, kMin + 1, kMax}}) {
        SCOPED_TRACE(c.cooler ? "cooler" : "warmer");
        // Each case gets a scenario of its own, so no bounds carry over from the case before.
        ScenarioBuilder local;
        local.Settings("T", At(1944, 6, 2, 0, 0), At(1944, 6, 3, 23, 0));
        ScenWeatherRegion* r = local.AddWeatherRegion("R");
        WeatherPatternWeights weights{};
        // Clear is the sole weight, so the first draw cannot change the pattern and the seed
        // search below need not test it.
        weights.clearWeight = CPodFloat(1);
        r->SetPatternWeights(kBetterWeather, weights);
        // Day 1 is used because the random modes leave the first day as it is.
        r->GetDays()[1].SetMinTemperature(c.low);
        r->GetDays()[1].SetMaxTemperature(c.high);
        // Draws: the pattern, the change (Clear: at most 0.2), the direction (0.5).
        ZRRandom::SetSeed(FindSeed(3, [&](const std::vector<CPodFloat>& d) {
            return d[1] <= CPodFloat(0.2) && (d[2] <= CPodFloat(0.5)) == c.cooler;
        }));
        r->GenerateWeather(kBetterWeather);
        EXPECT_EQ(r->GetDays()[1].GetPattern(), kClearPattern);
        EXPECT_EQ(r->GetDays()[1].GetMinTemperature(), c.newLow);
        EXPECT_EQ(r->GetDays()[1].GetMaxTemperature(), c.newHigh);
    }
}

// Day indexes start at 0, so indexes 1 to 4 are the second to fifth day and index 5 is the sixth.
// Index 0 is not checked, since the first day is kept as designed.
TEST_F(WeatherGenerationTest, TheClearWeightRunsOutOnTheSixthDay)
{
    DayDesign marked;
    marked.pattern = kSnowPattern;
    Make(8, {marked, marked, marked, marked, marked, marked, marked, marked});
    // Worse Weather with only the clear and persist weights: from the sixth day
    // the clear weight is 0, so every day persists.
    WeatherPatternWeights weights{};
    weights.clearWeight = CPodFloat(0.2);
    weights.persistWeight = CPodFloat(0.0001);
    region->SetPatternWeights(kWorseWeather, weights);
    for (int seed = 1; seed <= 20; ++seed) {
        // A clear pattern left by the previous seed would let days 1 to 4 pass without being
        // generated, so all days go back to snow first.
        for (ScenDailyWeather& day : region->GetDays())
            day.SetPattern(kSnowPattern);
        ZRRandom::SetSeed(seed);
        region->GenerateWeather(kWorseWeather);
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(region->GetDays()[size_t(i)].GetPattern(), kClearPattern) << seed << " " << i;
        for (int i = 5; i < 8; ++i)
            EXPECT_EQ(region->GetDays()[size_t(i)].GetPattern(), kSnowPattern) << seed << " " << i;
    }
}

// DrawStrength and StepStrength take the new base type, then the previous hour's base type and
// strength. DrawStrength is checked for a change of weather, StepStrength for weather that goes
// on.
TEST_F(WeatherGenerationTest, StrengthSteps)
{
    Make(1);
    // Rain after a clear hour starts from the onset draw.
    for (int seed : {3, 77, 1234, 99999}) {
        ZRRandom::SetSeed(seed);
        const CPodFloat d = Peek(1)[0];
        // A draw of 0.5 gives 3, 0.7 gives 2 and 0.9 gives 1. The previous strength of 2 plays no
        // part in the expected value.
        const int expected = d < CPodFloat(0.33) ? 0 : d < CPodFloat(0.66) ? 3 : d < CPodFloat(0.83) ? 2 : 1;
        EXPECT_EQ(region->DrawStrength(kRain, kClearSkies, 2), expected);
    }
    // Clear skies after any other weather: strength 1, no draw.
    ZRRandom::SetSeed(5);
    EXPECT_EQ(region->DrawStrength(kClearSkies, kFog, 3), 1);
    // An unchanged seed proves that no draw was taken; an extra one would shift every later result
    // of a run.
    EXPECT_EQ(ZRRandom::GetSeed(), 5);
    EXPECT_EQ(region->DrawStrength(kRain, kFog, 3), 0);
    EXPECT_EQ(region->DrawStrength(kFog, kRain, 3), 2);
    // An unknown base type counts as clear skies.
    ZRRandom::SetSeed(5);
    const int unknown = region->DrawStrength(9, kClearSkies, 1);
    // Both calls must start from the same seed, or a difference in draws could hide or fake a
    // difference in treatment.
    ZRRandom::SetSeed(5);
    EXPECT_EQ(unknown, region->DrawStrength(kClearSkies, kClearSkies, 1));

    // The walk: one draw when it stays, two when it moves, kept in range.
    const int stays = FindSeed(1, [](const std::vector<CPodFloat>& d) { return d[0] > CPodFloat(0.25); });
    ZRRandom::SetSeed(stays);
    EXPECT_EQ(region->StepStrength(kRain, kRain, 2), 2);
    const int up = FindSeed(2, [](const std::vector<CPodFloat>& d) {
        return d[0] <= CPodFloat(0.25) && d[1] < CPodFloat(0.5);
    });
    ZRRandom::SetSeed(up);
    // The step up from 3 is held at 3, the top of the range, while 1 becomes 2 with the same
    // draws.
    EXPECT_EQ(region->StepStrength(kRain, kRain, 3), 3);
    ZRRandom::SetSeed(up);
    EXPECT_EQ(region->StepStrength(kRain, kRain, 1), 2);
    // A damaged strength at an end of the range steps without wrapping.
    const int down = FindSeed(2, [](const std::vector<CPodFloat>& d) {
        return d[0] <= CPodFloat(0.25) && d[1] >= CPodFloat(0.5);
    });
    // One more than the largest integer, or one less than the smallest, would overflow; the
    // results must be the ends of rain's range, 3 and 1.
    ZRRandom::SetSeed(up);
    EXPECT_EQ(region->StepStrength(kRain, kRain, std::numeric_limits<int32_t>::max()), 3);
    ZRRandom::SetSeed(down);
    EXPECT_EQ(region->StepStrength(kRain, kRain, std::numeric_limits<int32_t>::min()), 1);

    // Historical: clear after clear is always 0.
    builder.Root().SetWeatherMode(kHistoricalWeather);
    for (int seed = 1; seed < 200; ++seed) {
        ZRRandom::SetSeed(seed);
        EXPECT_EQ(region->StepStrength(kClearSkies, kClearSkies, 1), 0);
    }
    builder.Root().SetWeatherMode(kBetterWeather);
}

// The day is as constructed, with bounds of 12 and 20 degrees. The temperature climbs from the
// coldest hour to the warmest and falls through midnight back to the coldest, twelve hours each
// way.
TEST_F(WeatherGenerationTest, TemperatureCurve)
{
    Make(1);
    const ScenDailyWeather& day = region->GetDays()[0];
    // Coldest hour 4 and warmest hour 16 take no draw.
    ZRRandom::SetSeed(17);
    EXPECT_EQ(region->DrawTemperature(day, day.GetHour(4)), 12);
    EXPECT_EQ(region->DrawTemperature(day, day.GetHour(16)), 20);
    EXPECT_EQ(ZRRandom::GetSeed(), 17);
    // Clear skies: 8/12 of a degree an hour up from 04:00 and down from 16:00,
    // each value truncated: 12 + 6 x 2730 / 4096 = 15.999 gives 15.
    EXPECT_EQ(region->DrawTemperature(day, day.GetHour(10)), 15);
    // Six hours after 16:00: 20 - 6 x 2730 / 4096 = 16.001 gives 16.
    EXPECT_EQ(region->DrawTemperature(day, day.GetHour(22)), 16);
    // Midnight lies on the falling slope too, eight hours after 16:00: 20 - 8 x 2730 / 4096 =
    // 14.67 gives 14.
    EXPECT_EQ(region->DrawTemperature(day, day.GetHour(0)), 14);

    // Sun hours that make the falling slope's divisor 0 give a flat slope.
    ScenDailyWeather odd;
    odd.SetSunriseHour(0);
    odd.SetSunsetHour(30);
    odd.SetMinTemperature(5);
    odd.SetMaxTemperature(9);
    odd.RecomputeSunAndLight();
    // A flat slope takes nothing off, so the hour reads the day's maximum of 9.
    EXPECT_EQ(region->DrawTemperature(odd, odd.GetHour(23)), 9);

    // A damaged file's extremes are held to 100 either way.
    ScenDailyWeather damaged;
    damaged.SetSunriseHour(INT32_MIN + 5);
    damaged.SetSunsetHour(INT32_MAX - 5);
    damaged.SetMinTemperature(INT32_MIN + 13);
    damaged.SetMaxTemperature(21);
    damaged.RecomputeSunAndLight();
    for (int h = 0; h < 24; ++h) {
        const int t = region->DrawTemperature(damaged, damaged.GetHour(h));
        // The limit lies one degree below the held minimum of -100; the maximum of 21 is within
        // 100 and stays as it is.
        EXPECT_GE(t, -101) << h;
        EXPECT_LE(t, 21) << h;
    }
}

// Half of the draws keep the previous direction, here 6, and the next bands give 2, 3 and 1. From
// 0.9 up a second draw picks freely: d[1] = 0.5 gives 4.5, cut to 4.
TEST_F(WeatherGenerationTest, WindDirectionAndStrength)
{
    for (int seed : {1, 50, 700, 12345, 99999}) {
        ZRRandom::SetSeed(seed);
        const std::vector<CPodFloat> d = Peek(2);
        int expected = d[0] < CPodFloat(0.5)   ? 6
                       : d[0] < CPodFloat(0.7) ? 2
                       : d[0] < CPodFloat(0.8) ? 3
                       : d[0] < CPodFloat(0.9) ? 1
                                               : CPodFloatToInt(d[1] * 9);
        // The free pick runs from 0 to 8 while directions end at 7, so a second draw of 0.9 gives
        // 8 and becomes 0.
        if (expected > 7)
            expected = 0;
        EXPECT_EQ(ScenWeatherRegion::DrawWindDirection(6), expected);
    }
    ZRRandom::SetSeed(8);
    // An unknown base type returns -1 and leaves the seed alone.
    EXPECT_EQ(ScenWeatherRegion::DrawWindStrength(7), -1);
    EXPECT_EQ(ZRRandom::GetSeed(), 8);
    // Fog: n = 0..20, at most 5 x log10 21 = 6.6.
    for (int seed = 1; seed < 100; ++seed) {
        ZRRandom::SetSeed(seed);
        const int n = CPodFloatToInt(Peek(1)[0] * 21);
        EXPECT_EQ(ScenWeatherRegion::DrawWindStrength(kFog), kWindStrengthTable[n]);
    }
    EXPECT_EQ(kWindStrengthTable[20], 6);
}

TEST(WindStrengthTable, EqualsTheFormula)
{
    // The table holds the truncated values: n = 9 gives 5 x log10 10 = 5, and n = 100 gives 10.02,
    // cut to 10.
    for (int n = 0; n <= 100; ++n) {
        const float value = 5.0f * std::log10(static_cast<float>(n + 1));
        EXPECT_EQ(kWindStrengthTable[n], static_cast<int>(value)) << n;
    }
}

// Three days in each mode from one seed: the recorded hours and the number of draws.
TEST_F(WeatherGenerationTest, ThreeDaysInEachModeMatchTheRecording)
{
    DayDesign clear;
    DayDesign fog;
    fog.pattern = kFogPattern;
    fog.ground = 1;
    DayDesign rain;
    rain.pattern = kRainPattern;
    rain.minTemperature = 3;
    rain.maxTemperature = 9;
    Make(3, {clear, fog, rain});
    // One expected run. The draw count is kept beside the text because a draw whose value changes
    // no hour would not show in the text, yet would shift whatever is generated next.
    struct Recording {
        int mode;
        int draws;
        const char* summary;
    };
    // Per day: pattern, bounds, then per hour base type and strength, temperature,
    // wind direction, wind strength and ground.
    const Recording recordings[] = {
        {0, 308,
         "0:12-20:00,14,240 01,13,260 00,13,240 00,12,260 00,12,270 00,12,130 00,13,170 00,13,170 00,14,150 00,15,170 00,15,150 00,16,150 00,17,140 00,17,270 00,18,250 00,19,140 00,20,280 00,19,270 01,18,170 01,18,350 01,17,330 01,16,350 01,16,370 01,15,370 | "
         "0:12-20:01,14,331 01,13,181 01,13,371 01,12,371 01,12,361 00,12,261 00,13,271 00,13,371 00,14,361 00,15,361 00,15,341 00,16,161 00,17,151 00,17,271 00,18,281 00,19,271 00,20,231 00,19,271 00,18,271 00,18,271 00,17,271 00,16,071 00,16,681 00,15,621 | "
         "4:2-8:30,3,650 31,2,670 31,2,220 31,2,380 31,2,370 31,2,180 31,3,190 31,2,260 31,3,090 31,3,370 31,4,380 31,4,380 31,5,260 31,5,390 31,6,380 31,6,180 32,8,150 31,6,180 31,6,240 31,5,290 31,5,290 31,4,350 31,5,380 32,3,380 | "},
        {1, 312,
         "0:12-20:00,14,200 00,13,260 00,13,240 00,12,260 00,12,270 00,12,130 00,13,170 00,13,170 00,14,150 00,15,170 00,15,150 00,16,150 00,17,140 00,17,270 00,18,250 00,19,140 00,20,280 00,19,270 01,18,170 01,18,350 01,17,330 01,16,350 01,16,370 01,15,370 | "
         "1:13-21:10,14,331 11,13,191 12,13,391 12,13,391 12,13,381 11,13,281 12,13,281 12,13,291 13,14,731 13,15,791 13,15,181 13,16,171 13,18,291 13,18,2101 13,18,291 13,19,291 13,21,291 13,19,281 13,19,291 13,18,291 13,18,091 13,17,6101 13,16,631 12,15,661 | "
         "3:2-8:01,4,650 01,3,260 00,3,360 00,2,360 00,2,160 00,2,170 00,3,250 00,3,070 00,4,360 00,4,360 00,5,360 00,5,250 00,6,370 13,6,360 12,7,190 13,7,110 13,8,290 13,7,290 12,7,290 12,6,290 11,6,360 11,5,390 12,5,390 12,5,390 | "},
        {2, 308,
         "0:12-20:00,14,240 01,13,260 00,13,240 00,12,260 00,12,270 00,12,130 00,13,170 00,13,170 00,14,150 00,15,170 00,15,150 00,16,150 00,17,140 00,17,270 00,18,250 00,19,140 00,20,280 00,19,270 01,18,170 01,18,350 01,17,330 01,16,350 01,16,370 01,15,370 | "
         "0:12-20:01,14,331 01,13,181 01,13,371 01,12,371 01,12,361 00,12,261 00,13,271 00,13,371 00,14,361 00,15,361 00,15,341 00,16,161 00,17,151 00,17,271 00,18,281 00,19,271 00,20,231 00,19,271 00,18,271 00,18,271 00,17,271 00,16,071 00,16,681 00,15,621 | "
         "4:2-8:30,3,650 31,2,670 31,2,220 31,2,380 31,2,370 31,2,180 31,3,190 31,2,260 31,3,090 31,3,370 31,4,380 31,4,380 31,5,260 31,5,390 31,6,380 31,6,180 32,8,150 31,6,180 31,6,240 31,5,290 31,5,290 31,4,350 31,5,380 32,3,380 | "},
        {3, 293,
         "0:12-20:00,14,230 00,13,240 00,13,240 00,12,260 00,12,170 00,12,170 00,13,140 00,13,370 00,14,380 00,15,270 00,15,200 00,16,250 00,17,280 00,17,470 00,18,460 00,19,350 00,20,370 00,19,370 00,18,360 00,18,210 00,17,170 00,16,350 00,16,330 00,15,350 | "
         "2:12-20:21,14,271 21,13,251 21,12,241 21,12,161 22,12,261 22,12,151 22,13,151 21,12,251 21,13,251 21,14,351 21,14,341 21,16,341 01,17,361 21,16,351 21,17,351 21,18,351 21,20,251 21,19,261 21,18,261 21,17,261 21,16,431 21,16,101 21,16,151 21,14,161 | "
         "1:3-9:10,5,140 11,4,2100 11,5,230 11,4,270 11,3,260 11,4,390 11,5,360 11,5,370 11,5,390 11,5,090 11,6,260 11,6,090 11,7,380 11,7,380 11,8,380 11,8,260 11,9,290 11,8,270 11,8,190 11,7,140 11,7,280 11,6,180 11,6,660 11,5,280 | "},
    };
    for (const Recording& r : recordings) {
        // A run changes patterns, bounds and hours, so each day is replaced by a new one before
        // its design is applied. The other order would wipe the design.
        SCOPED_TRACE(r.mode);
        // Fresh designed days for each mode.
        region->GetDays()[0] = ScenDailyWeather();
        ScenarioBuilder::DesignDay(region->GetDays()[0], clear);
        region->GetDays()[1] = ScenDailyWeather();
        ScenarioBuilder::DesignDay(region->GetDays()[1], fog);
        region->GetDays()[2] = ScenDailyWeather();
        ScenarioBuilder::DesignDay(region->GetDays()[2], rain);
        builder.Root().SetWeatherMode(r.mode);
        // Seeding comes last, so nothing drawn during the setup counts. DrawsBetween below must
        // start from this same number.
        ZRRandom::SetSeed(1906);
        region->GenerateWeather(r.mode);
        std::string summary;
        for (const ScenDailyWeather& day : region->GetDays()) {
            summary += std::to_string(day.GetPattern()) + ":" + std::to_string(day.GetMinTemperature()) + "-" +
                       std::to_string(day.GetMaxTemperature()) + ":";
            for (int h = 0; h < 24; ++h) {
                const ScenHourlyWeather& w = day.GetHour(h);
                // The numbers follow each other without padding: 13,18,2101 is base type 1 at
                // strength 3, 18 degrees, wind direction 2, wind strength 10 and ground 1.
                // Changing this format invalidates the recorded strings.
                summary += std::to_string(w.baseType) + std::to_string(w.strength) + "," +
                           std::to_string(w.temperature) + "," + std::to_string(w.windDirection) +
                           std::to_string(w.windStrength) + std::to_string(w.groundType) + " ";
            }
            summary += "| ";
        }
        const int draws = DrawsBetween(1906, ZRRandom::GetSeed());
        EXPECT_EQ(draws, r.draws);
        EXPECT_EQ(summary, r.summary);
    }
}

// Only day 1 is checked, because day 0 is kept in the random modes as well and would tell nothing.
TEST_F(WeatherGenerationTest, AnUnknownModeCountsAsHistorical)
{
    DayDesign lateRain;
    lateRain.pattern = kLateRainPattern;
    Make(2, {lateRain, lateRain});
    ZRRandom::SetSeed(31);
    region->GenerateWeather(7);
    EXPECT_EQ(region->GetDays()[1].GetPattern(), kLateRainPattern);
    EXPECT_EQ(BaseTypes(region->GetDays()[1]), "000000000000011111111111");
}

} // namespace
