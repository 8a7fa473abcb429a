// The scenario clock: minute steps and the end of the game, its conclusion,
// scenario days, visibility and the day's first High Sun and Dusk.
#include <gtest/gtest.h>

#include "SideTestSupport.h"
#include "app/documents/GameDocument.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using scentest::At;

using scentest::TestGameDocument;

class ScenarioClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
    }

    // Sides that record their minute updates (each ages its air strikes and
    // says so).
    void AddSides()
    {
        allies = scentest::AddSide(builder.Database(), estab.allies);
        axis = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*allies, *axis);
        allies->Attach(&alliesRecorder);
    }

    int MinuteUpdates() const
    {
        int count = 0;
        for (int code : alliesRecorder.codes)
            count += code == ScenSide::kAirStrikesChanged ? 1 : 0;
        return count;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::ScenarioBuilder builder;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    scentest::Recorder alliesRecorder;
};

// A scenario whose end equals its start plays exactly one minute; the step that
// passes the end still runs the side updates.
TEST_F(ScenarioClock, TheStepPastTheEndRunsTheSidesThenEndsTheGame)
{
    TestGameDocument document;
    const ZRDateTime start = At(1944, 6, 6, 6, 0);
    builder.Settings("Clock", start, start);
    AddSides();
    ScenScenario& root = builder.Root();
    EXPECT_TRUE(root.StepClock());
    EXPECT_EQ(root.GetCurrentTime(), start + ZRDuration(1));
    EXPECT_TRUE(root.IsGameOver());
    EXPECT_EQ(MinuteUpdates(), 1);

    EXPECT_TRUE(root.StepClock());
    EXPECT_EQ(root.GetCurrentTime(), start + ZRDuration(1));
    EXPECT_EQ(MinuteUpdates(), 1);

    scentest::Recorder gameEnd;
    document.Attach(&gameEnd);
    root.ConcludeGame();
    EXPECT_EQ(gameEnd.codes, std::vector<int>{ScenScenario::kGameOverNotice});
    document.Detach(&gameEnd);
    allies->Detach(&alliesRecorder);
}

TEST_F(ScenarioClock, EveryMinuteUpToAndIncludingTheEndIsPlayed)
{
    scentest::TestDocument document{&estabDb};
    const ZRDateTime start = At(1944, 6, 6, 6, 0);
    builder.Settings("Clock", start, start + ZRDuration(2));
    AddSides();
    ScenScenario& root = builder.Root();
    EXPECT_FALSE(root.StepClock());
    EXPECT_FALSE(root.StepClock());
    EXPECT_EQ(root.GetCurrentTime(), start + ZRDuration(2));
    EXPECT_TRUE(root.StepClock());
    EXPECT_EQ(MinuteUpdates(), 3);
    // Without a game document nobody is told.
    root.ConcludeGame();
    allies->Detach(&alliesRecorder);
}

TEST_F(ScenarioClock, DayNumbersAndDayCounts)
{
    const ZRDateTime start = At(1944, 6, 6, 6, 0);
    builder.Settings("Days", start, At(1944, 6, 7, 18, 0));
    ScenScenario& root = builder.Root();
    struct Case {
        ZRDateTime date;
        int day;
    } cases[] = {
        {start - ZRDuration(1), 1},      {start, 1},
        {At(1944, 6, 6, 23, 59), 1},     {At(1944, 6, 7, 0, 0), 2},
        {At(1944, 6, 7, 23, 59), 2},     {At(1944, 6, 8, 0, 0), 3},
        {At(1944, 6, 10, 12, 0), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.GetDayNumber(c.date), c.day) << c.date.GetMinutes();
    EXPECT_EQ(root.GetDayCount(), 2);

    root.SetEndTime(At(1944, 6, 6, 23, 0));
    EXPECT_EQ(root.GetDayCount(), 1);
    // An end at exactly midnight counts the day that begins then.
    root.SetEndTime(At(1944, 6, 8, 0, 0));
    EXPECT_EQ(root.GetDayCount(), 3);
    // A start at midnight: the first day is a whole day.
    root.SetStartTime(At(1944, 6, 6, 0, 0));
    EXPECT_EQ(root.GetDayNumber(At(1944, 6, 6, 23, 59)), 1);
    EXPECT_EQ(root.GetDayNumber(At(1944, 6, 7, 0, 0)), 2);
}

// The first High Sun and Dusk hours of the current day; none of them (or no
// default region) gives the start and the end.
TEST_F(ScenarioClock, FirstHighSunAndDuskOfTheCurrentDay)
{
    const ZRDateTime start = At(1944, 6, 6, 6, 0);
    const ZRDateTime end = At(1944, 6, 8, 20, 0);
    builder.Settings("Sun", start, end);
    ScenScenario& root = builder.Root();
    EXPECT_EQ(root.GetFirstHighSunTime(), start);
    EXPECT_EQ(root.GetFirstDuskTime(), end);
    EXPECT_EQ(root.GetVisibilityFactor(), CPodFloat(1.0));
    EXPECT_EQ(root.GetAverageVisibilityFactor(start, end), CPodFloat(1.0));

    ScenWeatherRegion* region = builder.AddWeatherRegion("R");
    scentest::ScenarioBuilder::DesignDay(region->GetDays()[1], scentest::DayDesign{});
    root.SetCurrentTime(At(1944, 6, 7, 15, 30));
    const auto firstHour = [&](int sunState) {
        for (int h = 0; h < 24; ++h)
            if (region->GetDays()[1].GetHour(h).sunState == sunState)
                return h;
        return -1;
    };
    ASSERT_GE(firstHour(3), 0);
    ASSERT_GE(firstHour(4), 0);
    EXPECT_EQ(root.GetFirstHighSunTime(), At(1944, 6, 7, firstHour(3), 0));
    EXPECT_EQ(root.GetFirstDuskTime(), At(1944, 6, 7, firstHour(4), 0));

    // A day without High Sun.
    for (int h = 0; h < 24; ++h) {
        ScenHourlyWeather& hour = region->GetDays()[1].GetHour(h);
        if (hour.sunState == 3)
            hour.sunState = 2;
    }
    EXPECT_EQ(root.GetFirstHighSunTime(), start);
}

// The editor shows the factor of the conditions for visibility setting 0, the
// game that of the region's current hour; an empty span gives the factor at
// its start.
TEST_F(ScenarioClock, VisibilityFactors)
{
    const ZRDateTime start = At(1944, 6, 6, 6, 0);
    builder.Settings("Sight", start, At(1944, 6, 6, 20, 0));
    ScenScenario& root = builder.Root();
    ScenWeatherRegion* region = builder.AddWeatherRegion("R");
    CPtr<Map> map(new Map("Sight"));
    for (int i = 0; i < Map::kWeatherFactors; ++i)
        map->SetWeatherVisibilityFactor(i, CPodFloat::FromRaw(4096 - 600 * i));
    for (int i = 0; i < Map::kLightFactors; ++i)
        map->SetLightVisibilityFactor(i, CPodFloat::FromRaw(4096 - 500 * i));
    root.SetMap(map);

    ScenHourlyWeather fog;
    fog.baseType = WeatherCodes::kFog;
    fog.strength = 3;
    fog.sunState = 0;
    fog.lightType = 0;
    region->SetConditionsAt(At(1944, 6, 6, 9, 0), fog);
    region->SetCurrentTime(At(1944, 6, 6, 9, 10));
    const auto factorOf = [&](const ScenHourlyWeather& hour, int moon) {
        return map->GetLightVisibilityFactor(ScenWeatherRegion::GetLightLevel(hour, moon)) *
               map->GetWeatherVisibilityFactor(ScenWeatherRegion::GetObscuration(hour));
    };
    ScenHourlyWeather setting0;
    ScenWeatherRegion::MakeVisibilityConditions(0, setting0);
    const CPodFloat clear = factorOf(setting0, region->GetMoonPhase());
    const CPodFloat foggy = factorOf(fog, region->GetMoonPhase());
    ASSERT_NE(clear, foggy);
    {
        scentest::TestDocument game{&estabDb};
        EXPECT_EQ(root.GetVisibilityFactor(), foggy);
    }
    {
        scentest::TestDocument editor{&estabDb, true};
        EXPECT_EQ(root.GetVisibilityFactor(), clear);
    }
    EXPECT_EQ(root.GetVisibilityFactorAt(At(1944, 6, 6, 9, 59)), foggy);

    const ZRDateTime nine = At(1944, 6, 6, 9, 0);
    EXPECT_EQ(root.GetAverageVisibilityFactor(nine, nine), foggy);
    const CPodFloat ten = root.GetVisibilityFactorAt(nine + ZRDuration(60));
    EXPECT_EQ(root.GetAverageVisibilityFactor(nine, nine + ZRDuration(61)), (foggy + ten) / 2);
    root.SetMap(nullptr);
}

} // namespace
