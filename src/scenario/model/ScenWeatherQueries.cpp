// What a weather region answers: the hour of a time, current and timed
// conditions, times of day, visibility and movement factors.
#include "scenario/model/ScenWeatherRegion.h"

#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "app/documents/ScenarioDocument.h"

using namespace WeatherCodes;

namespace {

constexpr uint32_t kWeatherQueriesMinutesPerDay = 1440;

// A negative count works through unsigned wraparound: -2 hours becomes 2^32 - 120, and adding that
// to 600 minutes wraps round to 480. SameDayTime depends on this to step back to an hour earlier
// in the day.
ZRDateTime AddHours(const ZRDateTime& time, int hours)
{
    return ZRDateTime(time.GetMinutes() + static_cast<uint32_t>(hours * 60));
}

ZRDateTime StartOfHour(const ZRDateTime& time) { return ZRDateTime(time.GetMinutes() - time.GetMinutes() % 60); }

// The map of the scenario takes precedence over the globally current one. The result may still be
// null, which is why both visibility helpers test it.
const Map* CurrentMap()
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario && scenario->GetMap())
        return scenario->GetMap();
    return Map::GetCurrent();
}

// Without a map every factor is 1.0 (nothing reduces sight).
CPodFloat WeatherVisibility(int obscuration)
{
    const Map* map = CurrentMap();
    return map ? map->GetWeatherVisibilityFactor(obscuration) : CPodFloat(1);
}

CPodFloat LightVisibility(int lightLevel)
{
    const Map* map = CurrentMap();
    return map ? map->GetLightVisibilityFactor(lightLevel) : CPodFloat(1);
}

const char kTutorialTitle[] = "_Tutorial: Return to Vennhoven";

// Indexed by movement class 0 to 5. In GetHourMovementFactor these replace the snow row of
// kHourMovementGroundFactors when the scenario's name equals kTutorialTitle.
const CPodFloat kTutorialSnowFactors[6] = {CPodFloat(0.7),   CPodFloat(0.7),  CPodFloat(0.8),
                                           CPodFloat(0.725), CPodFloat(0.75), CPodFloat(0.7)};

} // namespace

// Days are counted from midnight of the day the scenario starts, not from the start time itself.
// With a start at minute 15480 (18:00) midnight is 14400, so minute 15960 gives (15960 - 14400) /
// 1440 = day 1, hour 2. Without a scenario, or at or before the start, the day stays 0 while the
// hour still comes from the given time. The index has no upper bound here; callers must limit it
// to the days that exist.
void ScenWeatherRegion::LocateHour(const ZRDateTime& time, int& dayIndex, int& hour) const
{
    hour = static_cast<int>((time.GetMinutes() % kWeatherQueriesMinutesPerDay) / 60);
    dayIndex = 0;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime start = scenario->GetStartTime();
    if (!(time > start))
        return;
    const uint32_t midnight = start.GetMinutes() - start.GetMinutes() % kWeatherQueriesMinutesPerDay;
    dayIndex = static_cast<int>((time.GetMinutes() - midnight) / kWeatherQueriesMinutesPerDay);
}

// Only the upper side is limited, since LocateHour already puts early times on day 0. With an end
// at minute 2880, a time of 3000 becomes 2880 and then 2879, which reads hour 23 of day 1. An end
// of 0 is left alone because there is no earlier minute to step back to.
ZRDateTime ScenWeatherRegion::ClampTime(const ZRDateTime& time) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return time;
    const ZRDateTime end = scenario->GetEndTime();
    ZRDateTime clamped = time > end ? end : time;
    // An end at midnight reads the last hour of the day before.
    if (clamped == end && end.GetMinutes() % kWeatherQueriesMinutesPerDay == 0 && end.GetMinutes() > 0)
        clamped = end - ZRDuration(1);
    return clamped;
}

// Caches the day, hour and moon phase that GetCurrentConditions and GetHourMovementFactor read
// later. A day past the end is held to the last one, as DayFor does, and -1 marks a region that
// has no days.
void ScenWeatherRegion::SetCurrentTime(const ZRDateTime& time)
{
    currentMoonPhase = GetMoonPhaseAt(time);
    int dayIndex = 0;
    int hour = 0;
    LocateHour(ClampTime(time), dayIndex, hour);
    if (days.empty()) {
        currentDay = -1;
        currentHour = -1;
    } else {
        currentDay = dayIndex < int(days.size()) ? dayIndex : int(days.size()) - 1;
        currentHour = hour;
    }
    SetChanged();
}

// Not const, because an unset currentDay is resolved here on first use, which also marks the
// region changed. The second test is still needed: SetCurrentTime leaves -1 when there are no
// days, and a default record is returned then.
ScenHourlyWeather ScenWeatherRegion::GetCurrentConditions()
{
    if (currentDay < 0) {
        const ScenScenario* scenario = ScenScenario::Get();
        SetCurrentTime(scenario ? scenario->GetCurrentTime() : ZRDateTime(0));
    }
    if (currentDay < 0 || size_t(currentDay) >= days.size())
        return ScenHourlyWeather();
    return days[size_t(currentDay)].GetHour(currentHour);
}

ScenHourlyWeather ScenWeatherRegion::GetConditionsAt(const ZRDateTime& time) const
{
    int dayIndex = 0;
    int hour = 0;
    LocateHour(ClampTime(time), dayIndex, hour);
    const ScenDailyWeather* day = DayFor(dayIndex);
    return day ? day->GetHour(hour) : ScenHourlyWeather();
}

int ScenWeatherRegion::GetMoonPhaseAt(const ZRDateTime& time) const
{
    int dayIndex = 0;
    int hour = 0;
    LocateHour(ClampTime(time), dayIndex, hour);
    const ScenDailyWeather* day = DayFor(dayIndex);
    return day ? day->GetMoonPhase() : 0;
}

// The time goes to LocateHour without ClampTime, so at an end that falls on midnight this
// addresses hour 0, whereas GetConditionsAt reads hour 23 for the same time. A day index beyond
// the stored days writes to the last day, and a region without days ignores the call.
void ScenWeatherRegion::SetConditionsAt(const ZRDateTime& time, const ScenHourlyWeather& record)
{
    int dayIndex = 0;
    int hour = 0;
    LocateHour(time, dayIndex, hour);
    if (ScenDailyWeather* day = DayFor(dayIndex)) {
        day->GetHour(hour) = record;
        SetChanged();
    }
}

// The phase belongs to the whole day, so the located hour is not used. The cached currentMoonPhase
// keeps its value until SetCurrentTime runs again.
void ScenWeatherRegion::SetMoonPhaseAt(const ZRDateTime& time, int phase)
{
    int dayIndex = 0;
    int hour = 0;
    LocateHour(time, dayIndex, hour);
    if (ScenDailyWeather* day = DayFor(dayIndex)) {
        day->SetMoonPhase(phase);
        SetChanged();
    }
}

int ScenWeatherRegion::GetCurrentGroundType()
{
    if (ScenarioDocument::CurrentIsEditor()) {
        ScenHourlyWeather hour;
        MakeVisibilityConditions(0, hour);
        return hour.groundType;
    }
    return GetCurrentConditions().groundType;
}

// Dawn and dusk do not count as night. With sunrise at 6 and sunset at 18, computed hours 0 to 4
// have light type 0 and 20 to 23 have type 3, so these are night while 5 and 19 are not.
bool ScenWeatherRegion::IsNight(const ZRDateTime& time) const
{
    const ScenHourlyWeather hour = GetConditionsAt(time);
    return hour.sunState == kNoSun && (hour.lightType == 0 || hour.lightType == 3);
}

bool ScenWeatherRegion::IsSunsetOrDusk(const ZRDateTime& time) const
{
    const ScenHourlyWeather hour = GetConditionsAt(time);
    return hour.sunState == kSunset || hour.sunState == kDusk;
}

// The sunrise and sunset hours themselves are excluded: with sunrise at 6 and sunset at 18 the
// computed daytime is hours 7 to 17.
bool ScenWeatherRegion::IsDaytime(const ZRDateTime& time) const
{
    const ScenHourlyWeather hour = GetConditionsAt(time);
    return hour.sunState == kHighSun && (hour.lightType == 1 || hour.lightType == 2);
}

namespace {

// The next hour at or after h of day d (else of day d + 1) that a day answers.
template <class HourOf>
ZRDateTime NextTime(const CPodVector<ScenDailyWeather>& days, const ZRDateTime& time, int d, int h, HourOf hourOf)
{
    // ZRDateTime(0) means there is no answer. Unlike DayFor, a day index past the end does not
    // fall back to the last day.
    if (d < 0 || size_t(d) >= days.size())
        return ZRDateTime(0);
    const ZRDateTime start = StartOfHour(time);
    const int c = hourOf(days[size_t(d)]);
    // An event in the current hour counts as next, so the result can be the start of this hour and
    // lie slightly before the given time.
    if (c >= h)
        return AddHours(start, c - h);
    if (size_t(d) + 1 >= days.size())
        return ZRDateTime(0);
    const int next = hourOf(days[size_t(d) + 1]);
    // The 24 carries the difference over midnight: at hour 20 with dawn at 5 the next day, 5 - 20
    // + 24 = 9 hours after 20:00.
    return AddHours(start, next - h + 24);
}

// H + (c - h) hours, c being -1 when day d does not exist.
template <class HourOf>
ZRDateTime SameDayTime(const CPodVector<ScenDailyWeather>& days, const ZRDateTime& time, int d, int h, HourOf hourOf)
{
    // The result may lie before the given time: at hour 15 a dawn at 5 gives -10 hours. A value of
    // -1 leads to 23:00 of the day before, so it is not a zero time as in NextTime.
    const int c = d >= 0 && size_t(d) < days.size() ? hourOf(days[size_t(d)]) : -1;
    return AddHours(StartOfHour(time), c - h);
}

} // namespace

ZRDateTime ScenWeatherRegion::GetNextDawnTime(const ZRDateTime& time) const
{
    int d = 0;
    int h = 0;
    LocateHour(time, d, h);
    return NextTime(days, time, d, h, [](const ScenDailyWeather& day) { return day.GetDawnHour(); });
}

ZRDateTime ScenWeatherRegion::GetNextNightfallTime(const ZRDateTime& time) const
{
    int d = 0;
    int h = 0;
    LocateHour(time, d, h);
    return NextTime(days, time, d, h, [](const ScenDailyWeather& day) { return day.GetNightfallHour(); });
}

ZRDateTime ScenWeatherRegion::GetSunsetTime(const ZRDateTime& time) const
{
    int d = 0;
    int h = 0;
    LocateHour(time, d, h);
    return SameDayTime(days, time, d, h, [](const ScenDailyWeather& day) { return day.GetSunsetHour(); });
}

ZRDateTime ScenWeatherRegion::GetDuskTime(const ZRDateTime& time) const
{
    int d = 0;
    int h = 0;
    LocateHour(time, d, h);
    return SameDayTime(days, time, d, h, [](const ScenDailyWeather& day) { return day.GetDuskHour(); });
}

ZRDateTime ScenWeatherRegion::GetDawnTime(const ZRDateTime& time) const
{
    int d = 0;
    int h = 0;
    LocateHour(time, d, h);
    return SameDayTime(days, time, d, h, [](const ScenDailyWeather& day) { return day.GetDawnHour(); });
}

// The same strength obscures more in fog or snow than in rain, and more in rain than under clear
// skies: strength 3 gives 4, 3 and 2. Clear skies stop at 0, so strengths 0 and 1 are equal there.
// An unknown base type yields -1, which is passed on to the map lookup as it is.
int ScenWeatherRegion::GetObscuration(const ScenHourlyWeather& hour)
{
    switch (hour.baseType) {
    case kClearSkies:
        return hour.strength - 1 > 0 ? hour.strength - 1 : 0;
    case kRain:
        return hour.strength;
    case kFog:
    case kSnow:
        return hour.strength + 1;
    default:
        return -1;
    }
}

// The levels are lookup keys, not a rising scale of brightness: 0 is dawn or dusk, 1 to 5 run from
// full moon to no moon, and 6 is any hour with the sun up. Waxing and waning phases share a level,
// such as 1 and 7. The moon phase matters only when there is no sun.
int ScenWeatherRegion::GetLightLevel(const ScenHourlyWeather& hour, int moonPhase)
{
    switch (hour.sunState) {
    case kNoSun:
        switch (moonPhase) {
        case 0:
            return 1;
        case 1:
        case 7:
            return 2;
        case 2:
        case 6:
            return 3;
        case 3:
        case 5:
            return 4;
        case 4:
            return 5;
        default:
            return -1;
        }
    case kDawn:
    case kDusk:
        return 0;
    case kSunrise:
    case kHighSun:
    case kSunset:
        return 6;
    default:
        return -1;
    }
}

// Settings 0 to 2 are day and 3 to 5 night, and the remainder by 3 picks the weather: 4 is night
// with 4 % 3 = 1, rain of strength 2. Every field is overwritten, so the caller may pass an
// unfilled record.
void ScenWeatherRegion::MakeVisibilityConditions(int setting, ScenHourlyWeather& hour)
{
    if (setting < 0 || setting > 5)
        setting = 0;
    const bool night = setting >= 3;
    hour.sunState = night ? kNoSun : kHighSun;
    hour.lightType = night ? 0 : 1;
    switch (setting % 3) {
    case 0:
        hour.baseType = kClearSkies;
        hour.strength = 0;
        break;
    case 1:
        hour.baseType = kRain;
        hour.strength = 2;
        break;
    default:
        hour.baseType = kFog;
        hour.strength = 3;
        break;
    }
    hour.temperature = 20;
    hour.groundType = kGroundNormal;
    hour.windDirection = 2;
    hour.windStrength = 0;
    hour.seaState = 0;
}

// Weather and light are not multiplied together; the worse of the two sets the sight, held between
// 0.5 and 1, and that is multiplied by the ground factor. The light part reads the cached
// currentMoonPhase, so SetCurrentTime should have run before this is called.
CPodFloat ScenWeatherRegion::GetHourMovementFactor(int movementClass, const ScenHourlyWeather& hour) const
{
    const CPodFloat half(0.5);
    const CPodFloat one(1);
    const CPodFloat weather =
        hour.baseType == kClearSkies ? one : CPodFloat::Interpolate(WeatherVisibility(GetObscuration(hour)), half, one, 0);
    const CPodFloat light =
        CPodFloat::Interpolate(LightVisibility(GetLightLevel(hour, currentMoonPhase)), half, one, 0);
    CPodFloat sight = Min(weather, light);
    Clamp(half, sight, one);

    // A ground code from a file outside the table counts as Normal.
    const int ground = hour.groundType >= 0 && hour.groundType < 5 ? hour.groundType : kGroundNormal;
    // Guards both tables, which have six columns. An unknown class gets a ground factor of 1 and
    // is slowed by sight alone.
    const bool knownClass = movementClass >= 0 && movementClass < 6;
    CPodFloat groundFactor = knownClass ? kHourMovementGroundFactors[ground][movementClass] : one;
    Clamp(half, groundFactor, one);
    const ScenScenario* scenario = ScenScenario::Get();
    if (knownClass && ground == kGroundSnow && scenario && scenario->GetName() == kTutorialTitle)
        groundFactor = kTutorialSnowFactors[movementClass];

    return CPodFloat::Interpolate(groundFactor * sight, CPodFloat(0.33), one, 0);
}

// The editor uses fixed clear daylight, and a zero start or end means the current hour. Otherwise
// the hourly factors are averaged, with the start always sampled and the end excluded: 10:00 to
// 13:00 takes 10, 11 and 12, while 13:30 as the end adds 13. An end at or before the start leaves
// one sample, so the divisor is never zero.
CPodFloat ScenWeatherRegion::GetMovementFactor(int movementClass, const ZRDateTime& start, const ZRDateTime& end)
{
    CPodFloat result;
    if (ScenarioDocument::CurrentIsEditor()) {
        ScenHourlyWeather hour;
        MakeVisibilityConditions(0, hour);
        result = GetHourMovementFactor(movementClass, hour);
    } else if (start == ZRDateTime(0) || end == ZRDateTime(0)) {
        result = GetHourMovementFactor(movementClass, GetCurrentConditions());
    } else {
        ZRDateTime t = start;
        int n = 1;
        CPodFloat sum = GetHourMovementFactor(movementClass, GetConditionsAt(t));
        while (t + ZRDuration(60) < end) {
            t += ZRDuration(60);
            ++n;
            sum += GetHourMovementFactor(movementClass, GetConditionsAt(t));
        }
        sum.DivideBy(n);
        result = sum;
    }
    Clamp(CPodFloat(0.33), result, CPodFloat(1));
    return result;
}
