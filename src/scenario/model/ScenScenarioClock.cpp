// The scenario clock: the minute step, the end of the game, and the time
// questions other parts ask (scenario days, visibility, the day's light).
#include <algorithm>
#include <cstdint>

#include "app/documents/GameDocument.h"
#include "app/documents/ScenarioDocument.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenWeatherRegion.h"

namespace {

// Moves the game forward one minute at a time and answers questions about days, visibility and
// light. StepClock advances the clock before the sides run, and ConcludeGame settles the result
// after the final step. The visibility and work queries take their weather from the default region
// and pass through VisibilityOf. The hourly means call the single-hour queries repeatedly. These
// queries change no state of the scenario, and the day's light searches start from the current
// clock.
constexpr uint32_t kMinutesPerDay = 1440;
constexpr int kScenarioClockHighSun = 3;
constexpr int kScenarioClockDusk = 4;

ZRDateTime MidnightOf(const ZRDateTime& date)
{
    // Rounds down to a multiple of 1440, so minute 3000 gives 2880.
    return ZRDateTime(date.GetMinutes() - date.GetMinutes() % kMinutesPerDay);
}

// The visibility factor of an hour's conditions under the moon phase; a map
// factor counts 1.0 while no map is bound.
CPodFloat VisibilityOf(const Map* map, const ScenHourlyWeather& hour, int moonPhase)
{
    // Without a map the result is 1.0 whatever the weather and light are.
    if (!map)
        return CPodFloat(1.0);
    const int obscuration = ScenWeatherRegion::GetObscuration(hour);
    const int light = ScenWeatherRegion::GetLightLevel(hour, moonPhase);
    return map->GetLightVisibilityFactor(light) * map->GetWeatherVisibilityFactor(obscuration);
}

} // namespace

bool ScenScenario::StepClock()
{
    // Once the game is over, further calls leave the clock and the sides untouched.
    if (IsGameOver())
        return true;
    SetCurrentTime(currentTime + ZRDuration(1));
    for (const CPodIDPtr<ScenSide>& entry : sides)
        if (ScenSide* side = entry.Get())
            side->UpdateMinute();
    // A second loop, so that every side has finished its minute before any strength status is
    // updated.
    for (const CPodIDPtr<ScenSide>& entry : sides)
        if (ScenSide* side = entry.Get())
            side->UpdateStrengthStatus();
    // The end minute itself is still played: with an end at minute 1000, the step to 1000 returns
    // false and the step to 1001 returns true.
    if (currentTime > endTime)
        SetGameOver();
    return gameOver;
}

void ScenScenario::ConcludeGame()
{
    // Nothing here guards against a second call, which would evaluate the victory conditions and
    // notify again.
    for (const CPodIDPtr<ScenSide>& entry : sides) {
        if (ScenSide* side = entry.Get()) {
            side->EvaluateVictoryConditions();
            side->UpdateStrengthStatus();
        }
    }
    if (GameDocument* document = GameDocument::GetCurrent())
        document->Notify(kGameOverNotice, nullptr);
}

int ScenScenario::GetDayNumber(const ZRDateTime& date) const
{
    // Dates before the start (only the minute before it is ever asked) are day 1.
    if (date < startTime)
        return 1;
    // Counts minutes inclusively, so the start minute is 1. For a start at 06:00, firstDay is
    // 1080: 23:59 gives 1080 and stays day 1, while midnight gives 1081, a rest of 1, and day 2.
    const uint32_t elapsed = (date - startTime).GetMinutes() + 1;
    const uint32_t firstDay = (MidnightOf(startTime) + ZRDuration(kMinutesPerDay) - startTime).GetMinutes();
    if (elapsed <= firstDay)
        return 1;
    const uint32_t rest = elapsed - firstDay;
    return 2 + int((rest - 1) / kMinutesPerDay);
}

int ScenScenario::GetDayCount() const
{
    const ZRDateTime first = MidnightOf(startTime);
    // Tested before subtracting, because an end before the start day has no valid span.
    if (first > endTime)
        return 0;
    // An end at exactly midnight counts the day it opens: from 06:00 to the next 00:00 is two
    // days.
    return int((endTime - first).GetMinutes() / kMinutesPerDay) + 1;
}

CPodFloat ScenScenario::GetVisibilityFactor() const
{
    ScenWeatherRegion* region = GetDefaultWeatherRegion();
    if (!region)
        return CPodFloat(1.0);
    ScenHourlyWeather hour;
    // The editor shows the factor of the conditions for visibility setting 0,
    // whatever weather the regions hold.
    if (ScenarioDocument::CurrentIsEditor())
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    else
        hour = region->GetCurrentConditions();
    // The moon phase comes from the region even when the editor replaces the conditions.
    return VisibilityOf(GetMap(), hour, region->GetMoonPhase());
}

CPodFloat ScenScenario::GetVisibilityFactorAt(const ZRDateTime& date) const
{
    ScenWeatherRegion* region = GetDefaultWeatherRegion();
    if (!region)
        return CPodFloat(1.0);
    return VisibilityOf(GetMap(), region->GetConditionsAt(date), region->GetMoonPhaseAt(date));
}

CPodFloat ScenScenario::GetAverageVisibilityFactor(const ZRDateTime& from, const ZRDateTime& to) const
{
    if (!(from < to))
        return GetVisibilityFactorAt(from);
    CPodFloat sum;
    int hours = 0;
    // Samples at from and every 60 minutes after it, all weighted equally: a 90-minute span
    // averages two samples.
    for (ZRDateTime t = from; t < to; t += ZRDuration(60)) {
        sum += GetVisibilityFactorAt(t);
        ++hours;
        // A span that reaches the end of the calendar would wrap round.
        if (t.GetMinutes() > UINT32_MAX - 60)
            break;
    }
    return sum / hours;
}

ZRDateTime ScenScenario::GetFirstHighSunTime() const
{
    ScenWeatherRegion* region = GetDefaultWeatherRegion();
    if (!region)
        return startTime;
    // The search covers the whole current day from 00:00, so the hour returned can lie before the
    // current time.
    ZRDateTime t = MidnightOf(currentTime);
    for (int h = 0; h < 24; ++h, t += ZRDuration(60))
        if (region->GetConditionsAt(t).sunState == kScenarioClockHighSun)
            return t;
    return startTime;
}

ZRDateTime ScenScenario::GetFirstDuskTime() const
{
    ScenWeatherRegion* region = GetDefaultWeatherRegion();
    if (!region)
        return endTime;
    ZRDateTime t = MidnightOf(currentTime);
    for (int h = 0; h < 24; ++h, t += ZRDuration(60))
        if (region->GetConditionsAt(t).sunState == kScenarioClockDusk)
            return t;
    return endTime;
}

CPodFloat ScenScenario::GetWorkConditionsFactor(const ZRDateTime& time) const
{
    const ScenWeatherRegion* region = GetDefaultWeatherRegion();
    if (!region)
        return CPodFloat(1.0);
    CPodFloat factor = GetVisibilityFactorAt(time) * region->GetHourMovementFactor(1, region->GetConditionsAt(time));
    // Keeps the product within 0 to 1 even if the factors multiply to more.
    return std::clamp(factor, CPodFloat(0), CPodFloat(1));
}

CPodFloat ScenScenario::GetMeanWorkConditionsFactor(const ZRDateTime& start, const ZRDateTime& end) const
{
    if (!(start < end))
        return GetWorkConditionsFactor(start);
    CPodFloat sum;
    int hours = 0;
    for (ZRDateTime t = start; t < end; t += ZRDuration(60)) {
        // Each hour is already clamped, so an exceptionally good hour cannot offset a bad one
        // beyond 1.
        sum += GetWorkConditionsFactor(t);
        ++hours;
        // Stops before adding 60 would wrap t to a small value that is again before end.
        if (t.GetMinutes() > UINT32_MAX - 60)
            break;
    }
    return sum / hours;
}
