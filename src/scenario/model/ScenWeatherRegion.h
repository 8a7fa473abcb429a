#pragma once
// Weather regions: per calendar day of the scenario a pattern, sun times and
// temperature bounds, and 24 hourly records that the generator fills when a
// game starts and the queries read.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"

class CPodDatabase;
class Map;
class ScenScenario;

namespace WeatherCodes {
// WeatherMode
inline constexpr int kBetterWeather = 0;
inline constexpr int kWorseWeather = 1;
inline constexpr int kSeasonalWeather = 2;
inline constexpr int kHistoricalWeather = 3;
// WeatherBaseType
inline constexpr int kClearSkies = 0;
inline constexpr int kRain = 1;
inline constexpr int kFog = 2;
inline constexpr int kSnow = 3;
// WeatherPattern
inline constexpr int kClearPattern = 0;
inline constexpr int kRainPattern = 1;
inline constexpr int kFogPattern = 2;
inline constexpr int kLateRainPattern = 3;
inline constexpr int kSnowPattern = 4;
// GroundType
inline constexpr int kGroundNormal = 0;
inline constexpr int kGroundSnow = 3;
// SunState
inline constexpr int kNoSun = 0;
inline constexpr int kSunrise = 1;
inline constexpr int kDawn = 2;
inline constexpr int kHighSun = 3;
inline constexpr int kDusk = 4;
inline constexpr int kSunset = 5;
} // namespace WeatherCodes

// Display names of the enumerations; null for a code outside each list.
const char* GetWeatherModeName(int code);
const char* GetWeatherBaseTypeName(int code);
const char* GetWeatherStrengthName(int code);
const char* GetWeatherPatternName(int code);
const char* GetWindDirectionName(int code);
const char* GetGroundTypeName(int code);
const char* GetSunStateName(int code);
const char* GetLightTypeName(int code);
const char* GetVisibilitySettingName(int code);
const char* GetMoonPhaseName(int code);

// Sun state and light type of hour h for a day's sunrise and sunset hours.
int ComputeSunState(int hour, int sunrise, int sunset);
int ComputeLightType(int hour, int sunrise, int sunset);

class ScenHourlyWeather : public CPodStorable {
public:
    ScenHourlyWeather() = default;
    ScenHourlyWeather(const ScenHourlyWeather&) = default;
    ScenHourlyWeather& operator=(const ScenHourlyWeather&) = default;

    void Serialise(CPodArchive& archive) override;
    bool operator==(const ScenHourlyWeather& other) const;
    bool operator!=(const ScenHourlyWeather& other) const { return !(*this == other); }

    int32_t lightType = 1;
    int32_t baseType = 0;
    int32_t strength = 0;
    int32_t temperature = 15;
    int32_t groundType = 0;
    int32_t windDirection = 3;
    int32_t windStrength = 10;
    int32_t seaState = 1;
    int32_t sunState = 3;
};

class ScenDailyWeather : public CPodStorable {
public:
    static constexpr int kHours = 24;

    ScenDailyWeather();
    ScenDailyWeather(const ScenDailyWeather&) = default;
    ScenDailyWeather& operator=(const ScenDailyWeather&) = default;

    void Serialise(CPodArchive& archive) override;

    int GetMoonPhase() const { return moonPhase; }
    int GetPattern() const { return pattern; }
    int GetSunriseHour() const { return sunriseHour; }
    int GetSunsetHour() const { return sunsetHour; }
    int GetMinTemperature() const { return minTemperature; }
    int GetMaxTemperature() const { return maxTemperature; }
    int GetGroundType() const { return groundType; }
    void SetMoonPhase(int phase) { moonPhase = phase; }
    void SetPattern(int newPattern) { pattern = newPattern; }
    void SetSunriseHour(int hour) { sunriseHour = hour; }
    void SetSunsetHour(int hour) { sunsetHour = hour; }
    void SetMinTemperature(int degrees) { minTemperature = degrees; }
    void SetMaxTemperature(int degrees) { maxTemperature = degrees; }
    void SetGroundType(int type) { groundType = type; }

    ScenHourlyWeather& GetHour(int h) { return hours[size_t(h)]; }
    const ScenHourlyWeather& GetHour(int h) const { return hours[size_t(h)]; }

    // -1 when the day has no Dawn hour after a No Sun hour.
    int GetDawnHour() const;
    // 0 when there is none.
    int GetDuskHour() const;
    int GetNightfallHour() const;
    // Index of a record of this day, or -1.
    int FindHourIndex(const ScenHourlyWeather* hour) const;
    void RecomputeSunAndLight();

    // Sets the pattern and the base types of the hours (a Fog pattern draws once).
    void ApplyPattern(int newPattern);
    void CopyBaseTypesFrom(const ScenDailyWeather& other);

private:
    int32_t moonPhase = 0;
    int32_t pattern = 0;
    std::array<ScenHourlyWeather, kHours> hours;
    int32_t sunriseHour = 6;
    int32_t sunsetHour = 20;
    int32_t minTemperature = 12;
    int32_t maxTemperature = 20;
    int32_t groundType = 0;
};

struct WeatherPatternWeights {
    CPodFloat persistWeight;
    CPodFloat clearWeight;
    CPodFloat rainWeight;
    CPodFloat lateRainWeight;
    CPodFloat fogWeight;
    CPodFloat snowWeight;

    bool operator==(const WeatherPatternWeights& o) const
    {
        return persistWeight == o.persistWeight && clearWeight == o.clearWeight && rainWeight == o.rainWeight &&
               lateRainWeight == o.lateRainWeight && fogWeight == o.fogWeight && snowWeight == o.snowWeight;
    }
};

class ScenWeatherRegion : public CPodPersistent {
    POD_DECLARE_CLASS(ScenWeatherRegion)

public:
    static constexpr int kModes = 4;
    // Data versions of the stored-form gates.
    static constexpr int32_t kSunTimesVersion = 87;
    static constexpr int32_t kGroundTypeVersion = 95;
    static constexpr int32_t kSnowWeightVersion = 96;
    static constexpr int32_t kLightAndSunVersion = 111;

    ScenWeatherRegion();
    ~ScenWeatherRegion() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    const std::string& GetName() const { return name; }
    void SetName(const std::string& text);
    WeatherPatternWeights GetPatternWeights(int row) const;
    void SetPatternWeights(int row, const WeatherPatternWeights& weights);

    CPodVector<ScenDailyWeather>& GetDays() { return days; }
    const CPodVector<ScenDailyWeather>& GetDays() const { return days; }
    CPodVectorIterator<CPodVector<ScenDailyWeather>> GetDayIterator()
    {
        return CPodVectorIterator<CPodVector<ScenDailyWeather>>(days);
    }
    int GetDayCount() const { return int(days.size()); }
    // The day of the located index; the last day beyond the list; null without days.
    ScenDailyWeather* GetDayAt(const ZRDateTime& time);
    void SetDayCount(int count);
    void ClearDays();
    void CopyFrom(const ScenWeatherRegion& other);
    void RecomputeSunAndLight();
    bool HasConsistentTemperatures() const;
    void ClampMinTemperatures();
    // Post-load repair: files up to data version 110 hold no sun state or light type.
    static void RecomputeOldSunStates(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

    // Queries.
    // Day index (0 for times up to the start) and hour of day; not clamped.
    void LocateHour(const ZRDateTime& time, int& dayIndex, int& hour) const;
    ZRDateTime ClampTime(const ZRDateTime& time) const;
    void SetCurrentTime(const ZRDateTime& time);
    ScenHourlyWeather GetCurrentConditions();
    int GetMoonPhase() const { return currentMoonPhase; }
    ScenHourlyWeather GetConditionsAt(const ZRDateTime& time) const;
    int GetMoonPhaseAt(const ZRDateTime& time) const;
    void SetConditionsAt(const ZRDateTime& time, const ScenHourlyWeather& hour);
    void SetMoonPhaseAt(const ZRDateTime& time, int phase);
    int GetCurrentGroundType();
    bool IsNight(const ZRDateTime& time) const;
    bool IsSunsetOrDusk(const ZRDateTime& time) const;
    bool IsDaytime(const ZRDateTime& time) const;
    ZRDateTime GetNextDawnTime(const ZRDateTime& time) const;
    ZRDateTime GetNextNightfallTime(const ZRDateTime& time) const;
    ZRDateTime GetSunsetTime(const ZRDateTime& time) const;
    ZRDateTime GetDuskTime(const ZRDateTime& time) const;
    ZRDateTime GetDawnTime(const ZRDateTime& time) const;
    static int GetObscuration(const ScenHourlyWeather& hour);
    static int GetLightLevel(const ScenHourlyWeather& hour, int moonPhase);
    static void MakeVisibilityConditions(int setting, ScenHourlyWeather& hour);
    CPodFloat GetHourMovementFactor(int movementClass, const ScenHourlyWeather& hour) const;
    CPodFloat GetMovementFactor(int movementClass, const ZRDateTime& start, const ZRDateTime& end);
    // The cached current hour (day index, hour), or -1s when none.
    int GetCurrentDayIndex() const { return currentDay; }
    int GetCurrentHourIndex() const { return currentHour; }

    // Generation.
    void GenerateWeather(int mode);
    int DrawStrength(int type, int previousType, int previousStrength) const;
    int StepStrength(int type, int previousType, int previousStrength) const;
    int DrawTemperature(const ScenDailyWeather& day, const ScenHourlyWeather& hour) const;
    static int DrawWindDirection(int previousDirection);
    static int DrawWindStrength(int previousType);

private:
    // The day a located index resolves to: the last day beyond the list.
    const ScenDailyWeather* DayFor(int dayIndex) const;
    ScenDailyWeather* DayFor(int dayIndex);

    std::string name;
    CPodVector<ScenDailyWeather> days;
    std::array<WeatherPatternWeights, kModes> patternWeights;
    int32_t currentMoonPhase = 0;
    // The current hour record, by day index and hour; not stored.
    int32_t currentDay = -1;
    int32_t currentHour = -1;
};

// 5 x log10(n + 1) in single precision, truncated, for n = 0..100.
extern const int kWindStrengthTable[101];
// Movement factors by ground type (rows) and movement class (columns).
extern const CPodFloat kHourMovementGroundFactors[5][6];
