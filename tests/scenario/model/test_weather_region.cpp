/*
 * Checks the weather data itself: constructed values, the sun and light states derived from
 * sunrise and sunset, changes to the number of days, copying, and the stored form. Sun hours are
 * set first and RecomputeSunAndLight then carries them into the 24 hours. The storage test marks
 * one region with values unlike the defaults, saves and reopens it at several file versions, and
 * tells from each field whether it was stored or came back as a default. Names for the
 * enumerations are checked last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;
using scentest::DayDesign;
using scentest::ScenarioBuilder;

TEST(ScenDailyWeather, ConstructionValuesAndSunTable)
{
    ScenDailyWeather day;
    EXPECT_EQ(day.GetSunriseHour(), 6);
    EXPECT_EQ(day.GetSunsetHour(), 20);
    EXPECT_EQ(day.GetMinTemperature(), 12);
    EXPECT_EQ(day.GetMaxTemperature(), 20);
    std::string sun;
    std::string light;
    for (int h = 0; h < 24; ++h) {
        sun += char('0' + day.GetHour(h).sunState);
        light += char('0' + day.GetHour(h).lightType);
        EXPECT_EQ(day.GetHour(h).temperature, 12);
        EXPECT_EQ(day.GetHour(h).windDirection, 2);
        EXPECT_EQ(day.GetHour(h).windStrength, 0);
        EXPECT_EQ(day.GetHour(h).seaState, 0);
    }
    // The digits are sun states by hour: dawn 2 at 05:00, sunrise 1, high sun 3 from 07:00, sunset
    // 5 at 20:00, dusk 4, and 0 for no sun.
    EXPECT_EQ(sun, "000002133333333333335400");
    // Light type 1 starts at dawn, 2 at 13:00 and 3 at nightfall, 22:00.
    EXPECT_EQ(light, "000001111111122222222233");
    EXPECT_EQ(day.GetDawnHour(), 5);
    EXPECT_EQ(day.GetDuskHour(), 21);
    EXPECT_EQ(day.GetNightfallHour(), 22);
    EXPECT_EQ(day.FindHourIndex(&day.GetHour(7)), 7);
    ScenHourlyWeather elsewhere;
    // The hour is looked up by pointer, and one that is not part of this day gives -1.
    EXPECT_EQ(day.FindHourIndex(&elsewhere), -1);

    // A default hour differs from a day's constructed hours.
    EXPECT_EQ(elsewhere.lightType, 1);
    EXPECT_EQ(elsewhere.temperature, 15);
    EXPECT_EQ(elsewhere.windDirection, 3);
    EXPECT_EQ(elsewhere.windStrength, 10);
    EXPECT_EQ(elsewhere.seaState, 1);
    EXPECT_EQ(elsewhere.sunState, 3);
}

// An hour that would fall outside the day is not carried into the next. A missing dawn reads -1,
// but a missing dusk or nightfall reads 0, which a caller cannot tell from midnight by the number
// alone.
TEST(ScenDailyWeather, SunriseAtMidnightAndSunsetAtTheLastHour)
{
    ScenDailyWeather early;
    early.SetSunriseHour(0);
    early.RecomputeSunAndLight();
    EXPECT_EQ(early.GetHour(0).sunState, WeatherCodes::kSunrise);
    EXPECT_EQ(early.GetDawnHour(), -1);

    ScenDailyWeather late;
    late.SetSunsetHour(23);
    late.RecomputeSunAndLight();
    EXPECT_EQ(late.GetHour(23).sunState, WeatherCodes::kSunset);
    EXPECT_EQ(late.GetDuskHour(), 0);
    EXPECT_EQ(late.GetNightfallHour(), 0);
}

// Growing copies the last day, so the rain design spreads to all three days.
TEST(ScenWeatherRegion, SetDayCountCopiesTheLastDay)
{
    ScenarioBuilder builder;
    builder.Settings("Days", At(1944, 6, 2, 6, 0), At(1944, 6, 3, 18, 0));
    // The explicit count of 1 overrides the two calendar days of the scenario.
    ScenWeatherRegion* region = builder.AddWeatherRegion("R", 1);
    DayDesign design;
    design.pattern = WeatherCodes::kRainPattern;
    design.minTemperature = 3;
    ScenarioBuilder::DesignDay(region->GetDays()[0], design);
    region->SetDayCount(3);
    ASSERT_EQ(region->GetDayCount(), 3);
    for (const ScenDailyWeather& day : region->GetDays()) {
        EXPECT_EQ(day.GetPattern(), WeatherCodes::kRainPattern);
        EXPECT_EQ(day.GetMinTemperature(), 3);
    }
    region->SetDayCount(1);
    EXPECT_EQ(region->GetDayCount(), 1);
    region->SetDayCount(0);
    EXPECT_EQ(region->GetDayCount(), 0);
    // After a count of 0 there is no last day to copy, so the new days have constructed values,
    // with a minimum of 12 instead of 3.
    region->SetDayCount(3);
    for (const ScenDailyWeather& day : region->GetDays())
        EXPECT_EQ(day.GetMinTemperature(), 12);
    // The current hour follows the start time.
    EXPECT_EQ(region->GetCurrentDayIndex(), 0);
    EXPECT_EQ(region->GetCurrentHourIndex(), 6);
}

// A damaged file's sun times far out of the day: the states come out as for
// any time beyond the day's ends, with no overflow one hour either side.
TEST(ScenWeatherRegion, RecomputedSunOfDamagedSunTimes)
{
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int sunrise;
        int sunset;
        const char* sun;
        const char* light;
    };
    // The light strings show the order of the choices: before dawn gives 0, then any hour up to 12
    // gives 1, then hours before nightfall give 2 and the rest 3. With both times at the minimum
    // the sun has long set, yet the morning still reads 1. With sunrise at the maximum, dawn never
    // comes and sunset no longer matters.
    const Case cases[] = {
        {6, 20, "000002133333333333335400", "000001111111122222222233"},
        {kMin, kMax, "333333333333333333333333", "111111111111122222222222"},
        {kMin, kMin, "000000000000000000000000", "111111111111133333333333"},
        {kMax, kMax, "000000000000000000000000", "000000000000000000000000"},
        {kMax, kMin, "000000000000000000000000", "000000000000000000000000"},
        {-101, 101, "333333333333333333333333", "111111111111122222222222"},
    };
    ScenarioBuilder builder;
    builder.Settings("Sun", At(1944, 6, 2, 6, 0), At(1944, 6, 3, 18, 0));
    ScenWeatherRegion* region = builder.AddWeatherRegion("R", 1);
    for (const Case& c : cases) {
        ScenDailyWeather& day = region->GetDays()[0];
        day.SetSunriseHour(c.sunrise);
        day.SetSunsetHour(c.sunset);
        // The same day serves each case, so the recompute must overwrite all 24 hours and not just
        // those near sunrise and sunset.
        region->RecomputeSunAndLight();
        std::string sun;
        std::string light;
        for (int h = 0; h < ScenDailyWeather::kHours; ++h) {
            sun += char('0' + day.GetHour(h).sunState);
            light += char('0' + day.GetHour(h).lightType);
        }
        EXPECT_EQ(sun, c.sun) << c.sunrise << " " << c.sunset;
        EXPECT_EQ(light, c.light) << c.sunrise << " " << c.sunset;
    }
}

TEST(ScenWeatherRegion, CopyAndTemperatureChecks)
{
    ScenarioBuilder builder;
    ScenWeatherRegion* source = builder.AddWeatherRegion("Source", 2);
    // Day 1 gets a minimum of 9 above its maximum of 5. The setters accept this, so it takes
    // HasConsistentTemperatures to find it.
    source->GetDays()[1].SetMaxTemperature(5);
    source->GetDays()[1].SetMinTemperature(9);
    WeatherPatternWeights weights{};
    weights.rainWeight = CPodFloat(2);
    source->SetPatternWeights(1, weights);
    ScenWeatherRegion* copy = builder.AddWeatherRegion("Copy", 5);
    // The copy replaces name, weights and days, so five days become two. It repairs nothing: the
    // crossed bounds come along.
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetDayCount(), 2);
    EXPECT_EQ(copy->GetPatternWeights(1), weights);
    EXPECT_FALSE(copy->HasConsistentTemperatures());
    // Clamping lowers the minimum to the maximum, 9 to 5.
    copy->ClampMinTemperatures();
    EXPECT_TRUE(copy->HasConsistentTemperatures());
    EXPECT_EQ(copy->GetDays()[1].GetMinTemperature(), 5);
}

// Marks every field of a region so that a round trip shows which came back.
void Mark(ScenWeatherRegion& region)
{
    ScenDailyWeather& day = region.GetDays()[0];
    // Each value differs from what a new day holds, such as sunrise 7 against 6, so a default read
    // back cannot pass for a stored one.
    DayDesign design;
    design.pattern = WeatherCodes::kFogPattern;
    design.sunrise = 7;
    design.sunset = 19;
    design.minTemperature = -2;
    design.maxTemperature = 4;
    design.ground = 3;
    // 260 is 256 + 4 and does not fit in a byte, so a field stored in 8 bits comes back as 4. The
    // sun state below uses the same number.
    design.moonPhase = 260;
    ScenarioBuilder::DesignDay(day, design);
    // The hour is marked after the day's design, so the design cannot write over the marks.
    ScenHourlyWeather& hour = day.GetHour(10);
    hour.baseType = 2;
    hour.strength = 3;
    hour.temperature = -1;
    hour.windDirection = 6;
    hour.windStrength = 9;
    hour.seaState = 4;
    hour.sunState = 260;
    WeatherPatternWeights weights{};
    weights.persistWeight = CPodFloat(0.25);
    weights.snowWeight = CPodFloat(0.75);
    region.SetPatternWeights(2, weights);
}

TEST(ScenWeatherRegion, StoredFormAtEachVersion)
{
    // Each flag tells whether that version stores a group of fields. sunTimes covers the
    // temperature bounds as well as sunrise and sunset.
    struct Case {
        int32_t version;
        bool sunTimes;
        bool ground;
        bool snowWeight;
        bool lightAndSun;
    };
    const Case cases[] = {
        {163, true, true, true, true},
        {110, true, true, true, false},
        {95, true, true, false, false},
        {86, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ScenarioBuilder builder(c.version);
        builder.Settings("Weather", At(1944, 6, 2, 6, 0), At(1944, 6, 2, 18, 0));
        ScenWeatherRegion* region = builder.AddWeatherRegion("Coast");
        Mark(*region);
        // Reopening gives a scenario read from the saved data, so the region is fetched again
        // below instead of using the earlier pointer.
        builder.SaveAndReopen();
        ScenWeatherRegion* read = builder.Root().GetDefaultWeatherRegion();
        // The pointer is used right after this, so the check has to be fatal; a failure also ends
        // the remaining versions.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetName(), "Coast");
        const ScenDailyWeather& day = read->GetDays()[0];
        EXPECT_EQ(day.GetMoonPhase(), 4);  // 260 keeps its low 8 bits
        EXPECT_EQ(day.GetPattern(), WeatherCodes::kFogPattern);
        // Fields a version lacks come back with a new day's values: 6 and 20 for the sun, 12 and
        // 20 degrees, ground 0.
        EXPECT_EQ(day.GetSunriseHour(), c.sunTimes ? 7 : 6);
        EXPECT_EQ(day.GetSunsetHour(), c.sunTimes ? 19 : 20);
        EXPECT_EQ(day.GetMinTemperature(), c.sunTimes ? -2 : 12);
        EXPECT_EQ(day.GetMaxTemperature(), c.sunTimes ? 4 : 20);
        EXPECT_EQ(day.GetGroundType(), c.ground ? 3 : 0);
        const ScenHourlyWeather& hour = day.GetHour(10);
        EXPECT_EQ(hour.baseType, 2);
        EXPECT_EQ(hour.strength, 3);
        EXPECT_EQ(hour.temperature, -1);
        EXPECT_EQ(hour.windDirection, 6);
        EXPECT_EQ(hour.windStrength, 9);
        EXPECT_EQ(hour.seaState, 4);
        if (c.lightAndSun) {
            // With sunrise at 7 and sunset at 19, a recompute would give 3 for 10:00, so a 4 shows
            // that the stored value was kept.
            EXPECT_EQ(hour.sunState, 4);
        } else {
            // Recomputed after the load from the day's own sun times.
            EXPECT_EQ(hour.sunState, ComputeSunState(10, day.GetSunriseHour(), day.GetSunsetHour()));
            EXPECT_EQ(day.GetHour(5).sunState, ComputeSunState(5, day.GetSunriseHour(), day.GetSunsetHour()));
            // Hour 22 is past nightfall with either pair of sun times: 19 + 2 = 21 or 20 + 2 = 22.
            EXPECT_EQ(day.GetHour(22).lightType, 3);
        }
        const WeatherPatternWeights weights = read->GetPatternWeights(2);
        EXPECT_EQ(weights.persistWeight, CPodFloat(0.25));
        // Where the snow weight is not stored it falls back to its default of 0.4.
        EXPECT_EQ(weights.snowWeight, c.snowWeight ? CPodFloat(0.75) : CPodFloat(0.4));
        // Mark changed the weights of mode 2 only, so mode 1 must still have its default.
        EXPECT_EQ(read->GetPatternWeights(1).clearWeight, CPodFloat(0.2));
    }
}

TEST(ScenWeatherRegion, NamesOfTheEnumerations)
{
    EXPECT_STREQ(GetWeatherModeName(3), "Historical Weather");
    EXPECT_STREQ(GetWeatherPatternName(3), "Late Rain Pattern");
    EXPECT_STREQ(GetWindDirectionName(7), "South East");
    EXPECT_STREQ(GetGroundTypeName(2), "Quagmire");
    EXPECT_STREQ(GetSunStateName(4), "Dusk");
    EXPECT_STREQ(GetLightTypeName(0), "Night - Morning");
    EXPECT_STREQ(GetVisibilitySettingName(5), "Night - Bad Visibility");
    EXPECT_STREQ(GetMoonPhaseName(1), "3 Quarter Old");
    EXPECT_STREQ(GetWeatherBaseTypeName(2), "Fog");
    EXPECT_STREQ(GetWeatherStrengthName(3), "Heavy");
    // A value out of range has no name and gives a null pointer, so a caller has to check before
    // using the text.
    EXPECT_EQ(GetMoonPhaseName(8), nullptr);
}

} // namespace
