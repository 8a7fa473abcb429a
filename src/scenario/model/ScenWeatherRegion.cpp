/*
 * Holds the stored side of a weather region: days of hourly records, weights for each weather
 * mode, and the names shown for the numeric codes. Sun state and light type are derived from a
 * day's sunrise and sunset hours but stored in each hour, so they must be recomputed when those
 * hours change. Day lookups go through DayFor, which falls back to the last day. The current day
 * and hour are a cache over the day list, and whatever replaces or resizes that list resets them
 * to -1 so that they are located again. Serialisation is gated by archive version, and a separate
 * step fills in sun states for old data.
 */
#include "scenario/model/ScenWeatherRegion.h"

#include <algorithm>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

POD_IMPLEMENT_CLASS(ScenWeatherRegion, CPodPersistent)

using namespace WeatherCodes;

namespace {

// The array length is deduced, so adding a name to a table extends its valid range by itself. A
// name's position is its code, which makes the order of each table significant. Codes outside the
// table give null, so callers must check before using the text.
template <size_t N>
const char* NameOf(const char* const (&names)[N], int code)
{
    return code >= 0 && size_t(code) < N ? names[code] : nullptr;
}

constexpr CPodFloat W(double d) { return CPodFloat(d); }

} // namespace

const char* GetWeatherModeName(int code)
{
    static const char* const kNames[] = {"Better Weather", "Worse Weather", "Seasonal Weather", "Historical Weather"};
    return NameOf(kNames, code);
}

const char* GetWeatherBaseTypeName(int code)
{
    static const char* const kNames[] = {"Clear Skies", "Rain", "Fog", "Snow"};
    return NameOf(kNames, code);
}

const char* GetWeatherStrengthName(int code)
{
    static const char* const kNames[] = {"None", "Light", "Moderate", "Heavy"};
    return NameOf(kNames, code);
}

const char* GetWeatherPatternName(int code)
{
    static const char* const kNames[] = {"Clear Pattern", "Rain Pattern", "Fog Pattern", "Late Rain Pattern",
                                         "Snow Pattern"};
    return NameOf(kNames, code);
}

const char* GetWindDirectionName(int code)
{
    static const char* const kNames[] = {"South", "South West", "West", "North West",
                                         "North", "North East", "East", "South East"};
    return NameOf(kNames, code);
}

const char* GetGroundTypeName(int code)
{
    static const char* const kNames[] = {"Normal", "Mud", "Quagmire", "Snow", "Ice"};
    return NameOf(kNames, code);
}

const char* GetSunStateName(int code)
{
    static const char* const kNames[] = {"No Sun", "Sunrise", "Dawn", "High Sun", "Dusk", "Sunset"};
    return NameOf(kNames, code);
}

const char* GetLightTypeName(int code)
{
    static const char* const kNames[] = {"Night - Morning", "Day - Morning", "Afternoon", "Evening"};
    return NameOf(kNames, code);
}

const char* GetVisibilitySettingName(int code)
{
    static const char* const kNames[] = {"Day - Good Visibility",   "Day - Poor Visibility",
                                         "Day - Bad Visibility",    "Night - Good Visibility",
                                         "Night - Poor Visibility", "Night - Bad Visibility"};
    return NameOf(kNames, code);
}

// Phase 0 is full and 4 is none, the numbering that GetLightLevel uses to pick a night light
// level.
const char* GetMoonPhaseName(int code)
{
    static const char* const kNames[] = {"Full", "3 Quarter Old", "Half Old",     "Quarter Old",
                                         "None", "Quarter New",   "Half New", "3 Quarter New"};
    return NameOf(kNames, code);
}

// The tests run in hour order and the first match wins. With sunrise 6 and sunset 18: 0 to 4 no
// sun, 5 dawn, 6 sunrise, 7 to 17 high sun, 18 sunset, 19 dusk, 20 to 23 no sun. If both fall in
// the same hour, sunrise wins and no hour is marked sunset, so GetDuskHour then finds nothing.
int ComputeSunState(int h, int sunrise, int sunset)
{
    if (h < sunrise - 1)
        return kNoSun;
    if (h == sunrise - 1)
        return kDawn;
    if (h == sunrise)
        return kSunrise;
    if (h < sunset)
        return kHighSun;
    if (h == sunset)
        return kSunset;
    if (h == sunset + 1)
        return kDusk;
    return kNoSun;
}

// With sunrise 6 and sunset 18 the hours split into 0 to 4, 5 to 12, 13 to 19 and 20 to 23 for
// types 0, 1, 2 and 3. The noon test comes before the evening one, so hours up to 12 stay type 1
// even when the sun sets earlier.
int ComputeLightType(int h, int sunrise, int sunset)
{
    if (h < sunrise - 1)
        return 0;
    if (h <= 12)
        return 1;
    if (h > sunset + 1)
        return 3;
    return 2;
}

// ScenHourlyWeather

void ScenHourlyWeather::Serialise(CPodArchive& archive)
{
    // The order of transfers is the file format: lightType comes first and sunState last, and both
    // are absent from older archives. Loading such an archive leaves the two fields as they were,
    // to be derived afterwards from the day's sunrise and sunset.
    const bool lightAndSun = archive.GetVersion() >= ScenWeatherRegion::kLightAndSunVersion;
    if (lightAndSun)
        archive.TransferAsByte(lightType);
    archive.TransferAsByte(baseType);
    archive.TransferAsByte(strength);
    archive.Transfer(temperature);
    archive.TransferAsByte(groundType);
    archive.TransferAsByte(windDirection);
    archive.Transfer(windStrength);
    archive.Transfer(seaState);
    if (lightAndSun)
        archive.TransferAsByte(sunState);
}

bool ScenHourlyWeather::operator==(const ScenHourlyWeather& o) const
{
    return lightType == o.lightType && baseType == o.baseType && strength == o.strength &&
           temperature == o.temperature && groundType == o.groundType && windDirection == o.windDirection &&
           windStrength == o.windStrength && seaState == o.seaState && sunState == o.sunState;
}

// ScenDailyWeather

ScenDailyWeather::ScenDailyWeather()
{
    // sunriseHour, sunsetHour and minTemperature must already hold their initial values here,
    // because the hours are derived from them.
    for (int h = 0; h < kHours; ++h) {
        ScenHourlyWeather& hour = hours[size_t(h)];
        hour.sunState = ComputeSunState(h, sunriseHour, sunsetHour);
        hour.lightType = ComputeLightType(h, sunriseHour, sunsetHour);
        hour.baseType = kClearSkies;
        hour.strength = 0;
        hour.temperature = minTemperature;
        hour.groundType = kGroundNormal;
        hour.windDirection = 2;
        hour.windStrength = 0;
        hour.seaState = 0;
    }
}

void ScenDailyWeather::Serialise(CPodArchive& archive)
{
    archive.TransferAsByte(moonPhase);
    archive.TransferAsByte(pattern);
    for (ScenHourlyWeather& hour : hours)
        archive.TransferObject(hour);
    // The hours come before the sunrise and sunset they depend on, so nothing can be derived while
    // they are being read. Fields an older archive lacks keep the values the day was constructed
    // with.
    const int32_t version = archive.GetVersion();
    if (version >= ScenWeatherRegion::kSunTimesVersion) {
        archive.Transfer(sunriseHour);
        archive.Transfer(sunsetHour);
        archive.Transfer(minTemperature);
        archive.Transfer(maxTemperature);
    }
    if (version >= ScenWeatherRegion::kGroundTypeVersion)
        archive.TransferAsByte(groundType);
}

// Looks for the change from no sun to dawn rather than for any dawn hour. Starting from no sun
// lets a dawn in hour 0 count. A day without one gives -1, unlike the dusk and nightfall searches,
// which give 0.
int ScenDailyWeather::GetDawnHour() const
{
    int previous = kNoSun;
    for (int h = 0; h < kHours; ++h) {
        const int state = hours[size_t(h)].sunState;
        if (state == kDawn && previous == kNoSun)
            return h;
        previous = state;
    }
    return -1;
}

// Only a dusk directly after a sunset counts, so hour 0 can never match and a result of 0 means
// none was found.
int ScenDailyWeather::GetDuskHour() const
{
    int previous = kNoSun;
    for (int h = 0; h < kHours; ++h) {
        const int state = hours[size_t(h)].sunState;
        if (state == kDusk && previous == kSunset)
            return h;
        previous = state;
    }
    return 0;
}

// This is the first dark hour after dusk: a sunset at 18 gives 20. With sunset at 22 dusk is hour
// 23 and the day ends before nightfall, so the result is 0.
int ScenDailyWeather::GetNightfallHour() const
{
    int previous = kNoSun;
    for (int h = 0; h < kHours; ++h) {
        const int state = hours[size_t(h)].sunState;
        if (state == kNoSun && previous == kDusk)
            return h;
        previous = state;
    }
    return 0;
}

// Compares addresses, not contents: a copy of an hour gives -1 even if all its fields are equal.
int ScenDailyWeather::FindHourIndex(const ScenHourlyWeather* hour) const
{
    for (int h = 0; h < kHours; ++h)
        if (&hours[size_t(h)] == hour)
            return h;
    return -1;
}

// Uses the stored sunrise and sunset as they are, whereas the region's function of the same name
// bounds them first and does not call this one.
void ScenDailyWeather::RecomputeSunAndLight()
{
    for (int h = 0; h < kHours; ++h) {
        hours[size_t(h)].sunState = ComputeSunState(h, sunriseHour, sunsetHour);
        hours[size_t(h)].lightType = ComputeLightType(h, sunriseHour, sunsetHour);
    }
}

void ScenDailyWeather::CopyBaseTypesFrom(const ScenDailyWeather& other)
{
    for (int h = 0; h < kHours; ++h)
        hours[size_t(h)].baseType = other.hours[size_t(h)].baseType;
}

// ScenWeatherRegion

ScenWeatherRegion::ScenWeatherRegion()
{
    // These are defaults that loading replaces, except that an archive older than
    // kSnowWeightVersion has no snow weight and keeps the one set here.
    patternWeights[kBetterWeather] = {W(0.5), W(0.5), W(0.5), W(0.5), W(0.5), W(0.5)};
    patternWeights[kWorseWeather] = {W(0.3), W(0.2), W(0.5), W(0.5), W(0.5), W(0.5)};
    patternWeights[kSeasonalWeather] = {W(0.4), W(0.4), W(0.4), W(0.4), W(0.4), W(0.4)};
    patternWeights[kHistoricalWeather] = {W(1.0), W(1.0), W(1.0), W(1.0), W(1.0), W(1.0)};
}

ScenWeatherRegion::~ScenWeatherRegion() = default;

void ScenWeatherRegion::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(name);
    archive.TransferObject(days);
    const bool snow = archive.GetVersion() >= kSnowWeightVersion;
    for (WeatherPatternWeights& row : patternWeights) {
        archive.Transfer(row.persistWeight);
        archive.Transfer(row.clearWeight);
        archive.Transfer(row.rainWeight);
        archive.Transfer(row.lateRainWeight);
        archive.Transfer(row.fogWeight);
        if (snow)
            archive.Transfer(row.snowWeight);
    }
    archive.TransferAsByte(currentMoonPhase);
    // The moon phase is stored but the current day and hour are not, so they are unset and
    // GetCurrentConditions locates them on its next call.
    if (archive.IsLoading()) {
        currentDay = -1;
        currentHour = -1;
    }
}

void ScenWeatherRegion::Delete()
{
    // Removal may drop the last counted reference, so one is held until the function returns. With
    // a count of zero none is taken, since releasing it would bring the count back to zero and
    // could destroy the object here.
    CPtr<ScenWeatherRegion> self(GetReferenceCount() > 0 ? this : nullptr);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenWeatherRegion::SetName(const std::string& text)
{
    name = text;
    SetChanged();
}

WeatherPatternWeights ScenWeatherRegion::GetPatternWeights(int row) const
{
    return row >= 0 && row < kModes ? patternWeights[size_t(row)] : WeatherPatternWeights{};
}

void ScenWeatherRegion::SetPatternWeights(int row, const WeatherPatternWeights& weights)
{
    if (row < 0 || row >= kModes)
        return;
    patternWeights[size_t(row)] = weights;
    SetChanged();
}

// A negative index also answers with the last day, so null means only that the region has no days.
// The pointer refers into the day list and must not be kept across a resize or clear.
const ScenDailyWeather* ScenWeatherRegion::DayFor(int dayIndex) const
{
    if (days.empty())
        return nullptr;
    // A region shorter than the scenario's span answers with its last day.
    if (dayIndex < 0 || size_t(dayIndex) >= days.size())
        return &days.back();
    return &days[size_t(dayIndex)];
}

// Casting const away is valid because this overload runs on a non-const region, and it keeps the
// fallback rule in one place.
ScenDailyWeather* ScenWeatherRegion::DayFor(int dayIndex)
{
    return const_cast<ScenDailyWeather*>(static_cast<const ScenWeatherRegion*>(this)->DayFor(dayIndex));
}

// Hands out a day the caller can edit, but edits made through the pointer do not mark the region
// changed.
ScenDailyWeather* ScenWeatherRegion::GetDayAt(const ZRDateTime& time)
{
    int dayIndex = 0;
    int hour = 0;
    LocateHour(time, dayIndex, hour);
    return DayFor(dayIndex);
}

void ScenWeatherRegion::SetDayCount(int count)
{
    if (count < 0)
        count = 0;
    if (days.size() < size_t(count)) {
        // New days repeat the last existing one: growing from 3 to 5 makes days 3 and 4 copies of
        // day 2. The pattern is a copy because resizing may move the element that a reference
        // would point to.
        const ScenDailyWeather pattern = days.empty() ? ScenDailyWeather() : days.back();
        days.resize(size_t(count), pattern);
    } else {
        days.resize(size_t(count));
    }
    currentDay = -1;
    currentHour = -1;
    // The cache is set to the scenario's start, not to its current time. With a count of zero it
    // remains at -1.
    if (ScenScenario* scenario = ScenScenario::Get())
        SetCurrentTime(scenario->GetStartTime());
    SetChanged();
}

void ScenWeatherRegion::ClearDays()
{
    days.clear();
    currentDay = -1;
    currentHour = -1;
    SetChanged();
}

void ScenWeatherRegion::CopyFrom(const ScenWeatherRegion& other)
{
    name = other.name;
    patternWeights = other.patternWeights;
    days.resize(other.days.size());
    for (size_t i = 0; i < days.size(); ++i)
        days[i] = other.days[i];
    // The cached position belongs to the old days and is not taken from the other region. The moon
    // phase is refreshed with it when the hour is next located.
    currentDay = -1;
    currentHour = -1;
    SetChanged();
}

// Does not mark the region changed; RecomputeOldSunStates does that itself after the call.
void ScenWeatherRegion::RecomputeSunAndLight()
{
    // Stored days may come from a damaged file, whose sunrise or sunset one
    // hour either side would overflow; held to 100, every hour reads the same.
    static constexpr int kBound = 100;
    auto held = [](int hour) { return std::clamp(hour, -kBound, kBound); };
    for (ScenDailyWeather& day : days) {
        // Only the calculation sees the held values, and the day keeps its stored ones. A sunrise
        // of 5000 held to 100 still puts hours 0 to 23 before dawn, so each has no sun and light
        // type 0.
        const int sunrise = held(day.GetSunriseHour());
        const int sunset = held(day.GetSunsetHour());
        for (int h = 0; h < ScenDailyWeather::kHours; ++h) {
            ScenHourlyWeather& hour = day.GetHour(h);
            hour.sunState = ComputeSunState(h, sunrise, sunset);
            hour.lightType = ComputeLightType(h, sunrise, sunset);
        }
    }
}

bool ScenWeatherRegion::HasConsistentTemperatures() const
{
    for (const ScenDailyWeather& day : days)
        if (day.GetMaxTemperature() < day.GetMinTemperature())
            return false;
    return true;
}

// The maximum is taken as correct: a minimum of 15 with a maximum of 10 becomes 10. Hourly
// temperatures are not touched, and the region is marked changed only if some day was adjusted.
void ScenWeatherRegion::ClampMinTemperatures()
{
    bool changed = false;
    for (ScenDailyWeather& day : days) {
        if (day.GetMaxTemperature() < day.GetMinTemperature()) {
            day.SetMinTemperature(day.GetMaxTemperature());
            changed = true;
        }
    }
    if (changed)
        SetChanged();
}

// Must run after the days are loaded, because it works from their sunrise and sunset hours. Newer
// data returns early, which preserves the sun states stored in it.
void ScenWeatherRegion::RecomputeOldSunStates(CPodDatabase& database, ScenScenario&, int32_t dataVersion)
{
    if (dataVersion > ScenScenario::kLastVersionWithoutSunState)
        return;
    for (CPodClassIterator<ScenWeatherRegion> it(database); !it.AtEnd(); it.Next()) {
        if (ScenWeatherRegion* region = it.Current()) {
            region->RecomputeSunAndLight();
            region->SetChanged();
        }
    }
}

// Rows follow the ground codes in the order of GetGroundTypeName, and columns the movement
// classes. GetHourMovementFactor checks its indices against literal 5 and 6, so those must change
// along with the table's size. All entries lie between 0.5 and 1, so the clamp there leaves them
// unchanged; a value below 0.5 would be raised to it.
const CPodFloat kHourMovementGroundFactors[5][6] = {
    {W(1.0), W(1.0), W(1.0), W(1.0), W(1.0), W(1.0)},
    {W(0.6), W(0.6), W(0.6), W(0.65), W(0.7), W(0.6)},
    {W(0.5), W(0.5), W(0.5), W(0.55), W(0.6), W(0.5)},
    {W(0.6), W(0.7), W(0.6), W(0.65), W(0.7), W(0.6)},
    {W(0.8), W(0.8), W(0.8), W(0.825), W(0.85), W(0.8)},
};
