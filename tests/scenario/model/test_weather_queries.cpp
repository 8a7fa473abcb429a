/*
 * Checks how a weather region answers questions about a point in time: conditions, moon, sun
 * times, light, and how weather slows movement. The fixture builds one region over three calendar
 * days, and most tests write a recognisable hour or day design and then ask for it by time. A time
 * is first turned into a day index and an hour, with times outside the scenario brought back to
 * its ends. Answers also depend on the region's current time, the scenario's map and name, and
 * whether an editor document exists.
 */
#include <gtest/gtest.h>

#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "app/documents/ScenarioDocument.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using scentest::At;
using scentest::DayDesign;
using scentest::ScenarioBuilder;
using namespace WeatherCodes;

// A scenario from 2 June 06:00 to 4 June 00:00: three calendar days.
class WeatherQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        builder.Settings("Queries", At(1944, 6, 2, 6, 0), At(1944, 6, 4, 0, 0));
        region = builder.AddWeatherRegion("R");
        ASSERT_EQ(region->GetDayCount(), 3);
    }

    // Only the temperature is set, as a marker that shows which stored hour an answer came from.
    ScenHourlyWeather Marked(int temperature)
    {
        ScenHourlyWeather hour;
        hour.temperature = temperature;
        return hour;
    }

    ScenarioBuilder builder;
    ScenWeatherRegion* region = nullptr;
};

// Minutes are dropped and dates are held to the scenario: 3 June 13:45 is day 1, hour 13.
TEST_F(WeatherQueryTest, LocatingAndClampingHours)
{
    int d = -1;
    int h = -1;
    region->LocateHour(At(1944, 6, 3, 13, 45), d, h);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 13);
    // Before the start: day 0 at the time's own hour.
    region->LocateHour(At(1944, 6, 1, 3, 0), d, h);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(h, 3);

    region->SetConditionsAt(At(1944, 6, 3, 23, 0), Marked(99));
    // An end at midnight reads 23:00 of the day before, as does any later time.
    EXPECT_EQ(region->GetConditionsAt(At(1944, 6, 4, 0, 0)).temperature, 99);
    EXPECT_EQ(region->GetConditionsAt(At(1944, 6, 9, 12, 0)).temperature, 99);
    // 03:00 lies before the 06:00 start but in day 0, which has all 24 hours, so it can be
    // written. Reading 1 June 03:30 then lands on that same hour.
    region->SetConditionsAt(At(1944, 6, 2, 3, 0), Marked(42));
    EXPECT_EQ(region->GetConditionsAt(At(1944, 6, 1, 3, 30)).temperature, 42);
}

TEST_F(WeatherQueryTest, CurrentTimeAndMoon)
{
    // The moon phase belongs to the day, not the hour: set at 01:00, it is read back for 02:00 and
    // through the current time of 14:20.
    region->SetMoonPhaseAt(At(1944, 6, 3, 1, 0), 6);
    region->SetConditionsAt(At(1944, 6, 3, 14, 0), Marked(25));
    region->SetCurrentTime(At(1944, 6, 3, 14, 20));
    EXPECT_EQ(region->GetMoonPhase(), 6);
    EXPECT_EQ(region->GetMoonPhaseAt(At(1944, 6, 3, 2, 0)), 6);
    EXPECT_EQ(region->GetCurrentConditions().temperature, 25);
    EXPECT_EQ(region->GetCurrentGroundType(), 0);
}

// Hours 5 and 6, dawn and sunrise, count as neither night, dusk nor daytime, so the three tests
// together do not cover the day.
TEST_F(WeatherQueryTest, NightDaylightAndTimesOfDay)
{
    for (int hour = 0; hour < 24; ++hour) {
        const ZRDateTime t = At(1944, 6, 2, hour, 30);
        EXPECT_EQ(region->IsNight(t), hour <= 4 || hour >= 22) << hour;
        EXPECT_EQ(region->IsSunsetOrDusk(t), hour == 20 || hour == 21) << hour;
        EXPECT_EQ(region->IsDaytime(t), hour >= 7 && hour <= 19) << hour;
    }
    // Day 1 dawns an hour later than day 0.
    DayDesign late;
    late.sunrise = 7;
    ScenarioBuilder::DesignDay(region->GetDays()[1], late);
    EXPECT_EQ(region->GetNextDawnTime(At(1944, 6, 2, 3, 40)), At(1944, 6, 2, 5, 0));
    // Dawn at 05:00 has passed by 07:10, so the answer is the next day's dawn by that day's own
    // sunrise: 7 - 1 = 6.
    EXPECT_EQ(region->GetNextDawnTime(At(1944, 6, 2, 7, 10)), At(1944, 6, 3, 6, 0));
    EXPECT_EQ(region->GetNextNightfallTime(At(1944, 6, 2, 7, 10)), At(1944, 6, 2, 22, 0));
    EXPECT_EQ(region->GetSunsetTime(At(1944, 6, 2, 7, 10)), At(1944, 6, 2, 20, 0));
    EXPECT_EQ(region->GetDuskTime(At(1944, 6, 2, 7, 10)), At(1944, 6, 2, 21, 0));
    // Unlike GetNextDawnTime, this gives the same day's dawn even when it has passed.
    EXPECT_EQ(region->GetDawnTime(At(1944, 6, 2, 7, 10)), At(1944, 6, 2, 5, 0));
    // No next day to dawn on, and a day that does not exist.
    EXPECT_EQ(region->GetNextDawnTime(At(1944, 6, 4, 7, 0)), ZRDateTime(0));
    EXPECT_EQ(region->GetNextDawnTime(At(1944, 6, 9, 3, 0)), ZRDateTime(0));
    // 8 June 23:00 is midnight of the day asked for less one hour, which is what an hour of -1
    // comes to.
    EXPECT_EQ(region->GetSunsetTime(At(1944, 6, 9, 3, 0)), At(1944, 6, 8, 23, 0));
}

TEST(WeatherLevels, ObscurationAndLight)
{
    struct Obscure {
        int base;
        int strength;
        int expected;
    };
    // The cases fit the strength plus an offset: clear skies take off 1 but stop at 0, rain adds
    // nothing, fog and snow add 1. So fog at 3 gives 4. An unknown base type gives -1.
    for (const Obscure& c : {Obscure{0, 0, 0}, Obscure{0, 1, 0}, Obscure{0, 3, 2}, Obscure{1, 2, 2},
                             Obscure{2, 3, 4}, Obscure{3, 0, 1}, Obscure{4, 1, -1}}) {
        ScenHourlyWeather hour;
        hour.baseType = c.base;
        hour.strength = c.strength;
        EXPECT_EQ(ScenWeatherRegion::GetObscuration(hour), c.expected) << c.base << " " << c.strength;
    }
    ScenHourlyWeather hour;
    hour.sunState = kSunrise;
    EXPECT_EQ(ScenWeatherRegion::GetLightLevel(hour, 4), 6);
    hour.sunState = kDawn;
    EXPECT_EQ(ScenWeatherRegion::GetLightLevel(hour, 0), 0);
    hour.sunState = kNoSun;
    // Without sun the level follows the moon: 1 at phase 0, up by one a phase to 5 at phase 4,
    // then down to 2 at phase 7. A phase or sun state out of range gives -1.
    const int byMoon[] = {1, 2, 3, 4, 5, 4, 3, 2};
    for (int moon = 0; moon < 8; ++moon)
        EXPECT_EQ(ScenWeatherRegion::GetLightLevel(hour, moon), byMoon[moon]);
    EXPECT_EQ(ScenWeatherRegion::GetLightLevel(hour, 8), -1);
    hour.sunState = 6;
    EXPECT_EQ(ScenWeatherRegion::GetLightLevel(hour, 0), -1);

    ScenHourlyWeather made;
    ScenWeatherRegion::MakeVisibilityConditions(4, made);
    EXPECT_EQ(made.sunState, kNoSun);
    EXPECT_EQ(made.lightType, 0);
    EXPECT_EQ(made.baseType, kRain);
    EXPECT_EQ(made.strength, 2);
    // made still holds the rainy night, so an unknown setting must overwrite those fields with a
    // clear day.
    ScenWeatherRegion::MakeVisibilityConditions(9, made);
    EXPECT_EQ(made.sunState, kHighSun);
    EXPECT_EQ(made.baseType, kClearSkies);
    EXPECT_EQ(made.temperature, 20);
}

TEST_F(WeatherQueryTest, HourMovementFactors)
{
    CPtr<Map> map(new Map("Dark"));
    for (int i = 0; i < Map::kLightFactors; ++i)
        map->SetLightVisibilityFactor(i, CPodFloat());
    builder.Root().SetMap(map);

    ScenHourlyWeather clearDay;
    clearDay.sunState = kHighSun;
    EXPECT_EQ(region->GetHourMovementFactor(0, clearDay), CPodFloat(1));

    // Ground 0.5 and sight 0.5: 0.33 + 0.67 x 0.25.
    ScenHourlyWeather dark;
    dark.sunState = kNoSun;
    dark.groundType = 2;
    // 0.33 + 0.67 x 0.25 = 0.4975, and 0.4975 x 4096 = 2037.8, held as raw 2038.
    EXPECT_EQ(region->GetHourMovementFactor(0, dark).GetRaw(), 2038);

    // A ground code from a damaged file counts as normal ground.
    ScenHourlyWeather odd = clearDay;
    odd.groundType = 7;
    EXPECT_EQ(region->GetHourMovementFactor(4, odd), CPodFloat(1));

    // The tutorial's snow moves better.
    ScenHourlyWeather snow = clearDay;
    snow.groundType = kGroundSnow;
    EXPECT_EQ(region->GetHourMovementFactor(2, snow), CPodFloat::Interpolate(CPodFloat(0.6), CPodFloat(0.33), CPodFloat(1), 0));
    // The same hour gives a different factor after the renaming, so the name is looked at when the
    // factor is asked for.
    builder.Root().SetName("_Tutorial: Return to Vennhoven");
    EXPECT_EQ(region->GetHourMovementFactor(2, snow), CPodFloat::Interpolate(CPodFloat(0.8), CPodFloat(0.33), CPodFloat(1), 0));
    // builder outlives the local map pointer, so the scenario lets go of the map while it still
    // exists.
    builder.Root().SetMap(nullptr);
}

TEST_F(WeatherQueryTest, MovementFactorOverAWindow)
{
    ScenHourlyWeather mud;
    mud.sunState = kHighSun;
    mud.groundType = 1;
    region->SetConditionsAt(At(1944, 6, 2, 10, 0), mud);
    const CPodFloat mudFactor = region->GetHourMovementFactor(0, mud);
    const CPodFloat clear = region->GetHourMovementFactor(0, region->GetConditionsAt(At(1944, 6, 2, 11, 0)));
    // A window under an hour reads its start hour alone.
    EXPECT_EQ(region->GetMovementFactor(0, At(1944, 6, 2, 10, 5), At(1944, 6, 2, 10, 50)), mudFactor);
    // Two hours: the average.
    CPodFloat sum = mudFactor + clear;
    sum.DivideBy(2);
    // The window ends inside hour 11, and that hour counts in full. The expected value is summed
    // first and divided afterwards, to round as the average does.
    EXPECT_EQ(region->GetMovementFactor(0, At(1944, 6, 2, 10, 0), At(1944, 6, 2, 11, 30)), sum);
    // No time given: the current hour.
    region->SetCurrentTime(At(1944, 6, 2, 10, 0));
    // The end time is ignored here: a window of 10:00 to 11:00 would have averaged in the clear
    // hour.
    EXPECT_EQ(region->GetMovementFactor(0, ZRDateTime(0), At(1944, 6, 2, 11, 0)), mudFactor);
    EXPECT_EQ(region->GetCurrentGroundType(), 1);

    // In the editor the fixed good-visibility day stands in for the weather.
    {
        // The document's lifetime switches editor mode, so the braces matter: the mud of 10:00 is
        // hidden inside them and back after them.
        scentest::TestDocument editor(nullptr, true);
        EXPECT_EQ(region->GetMovementFactor(0, At(1944, 6, 2, 10, 0), At(1944, 6, 2, 11, 0)), CPodFloat(1));
        EXPECT_EQ(region->GetCurrentGroundType(), 0);
    }
    EXPECT_EQ(region->GetCurrentGroundType(), 1);
}

TEST_F(WeatherQueryTest, ARegionShorterThanTheSpanAnswersWithItsLastDay)
{
    // One day remains for a three-day span, so a lookup on 3 June keeps its hour but falls back to
    // day 0.
    region->SetDayCount(1);
    region->SetConditionsAt(At(1944, 6, 2, 15, 0), Marked(31));
    EXPECT_EQ(region->GetConditionsAt(At(1944, 6, 3, 15, 0)).temperature, 31);
    EXPECT_EQ(region->GetDayAt(At(1944, 6, 3, 15, 0)), &region->GetDays()[0]);
    region->SetCurrentTime(At(1944, 6, 3, 15, 0));
    EXPECT_EQ(region->GetCurrentConditions().temperature, 31);

    // Without days: the default-constructed hour.
    region->ClearDays();
    EXPECT_EQ(region->GetConditionsAt(At(1944, 6, 2, 15, 0)), ScenHourlyWeather());
    EXPECT_EQ(region->GetCurrentConditions(), ScenHourlyWeather());
    EXPECT_EQ(region->GetDayAt(At(1944, 6, 2, 15, 0)), nullptr);
    // Writing to a region without days has nowhere to go; the test passes if the call simply
    // returns.
    region->SetConditionsAt(At(1944, 6, 2, 15, 0), Marked(1));
}

} // namespace
