#pragma once
// The scenario builder that model tests share: a scenario database in a
// temporary folder with its root, settings, commands, players and weather
// regions, saved with its summary as a .hbs and reopened through the post-load
// step. A builder made at an older data version writes the older layouts (every
// Serialise follows its archive's version), which is how tests get old files.
// Every subsystem grows it: add functions, keep the existing ones.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRDateTime.h"

class CPodDatabase;
class ScenCommand;
class ScenComputerPlayer;
class ScenDailyWeather;
class ScenScenario;
class ScenWeatherRegion;
class ScenarioSummary;

namespace scentest {

inline constexpr int32_t kCurrentVersion = 163;

// Foundation, establishment, map and scenario classes.
void RegisterClasses();

// A date-time from calendar fields.
ZRDateTime At(int year, int month, int day, int hour, int minute);

// A designed weather day.
struct DayDesign {
    int pattern = 0;
    int sunrise = 6;
    int sunset = 20;
    int minTemperature = 12;
    int maxTemperature = 20;
    int ground = 0;
    int moonPhase = 0;
};

class ScenarioBuilder {
public:
    // A new database at path (a fresh temporary folder when empty) holding a new root.
    explicit ScenarioBuilder(int32_t dataVersion = kCurrentVersion, const std::string& fileName = "Test.hbs");
    ~ScenarioBuilder();
    ScenarioBuilder(const ScenarioBuilder&) = delete;
    ScenarioBuilder& operator=(const ScenarioBuilder&) = delete;

    CPodDatabase& Database() { return *database; }
    ScenScenario& Root() { return *root; }
    const std::string& Path() const { return path; }
    std::string Folder() const { return folder; }

    // Name, briefing, start and end (the clock is set to the start).
    ScenarioBuilder& Settings(const std::string& name, const ZRDateTime& start, const ZRDateTime& end,
                              const std::string& briefing = "");
    ScenCommand* AddCommand();
    ScenComputerPlayer* AddComputerPlayer(const std::string& name);
    // A region with as many days as the scenario has calendar days (at least one);
    // the first becomes the default region.
    ScenWeatherRegion* AddWeatherRegion(const std::string& name);
    ScenWeatherRegion* AddWeatherRegion(const std::string& name, int dayCount);
    static void DesignDay(ScenDailyWeather& day, const DayDesign& design);
    // The calendar days from the start day to the end time.
    int CalendarDays() const;

    template <class T>
    T* Add(T* object);

    // Fills and writes the summary, then saves.
    void Save();
    // Saves, closes, opens the file again and runs the post-load step.
    void SaveAndReopen();
    // Drops the database without saving and opens the file as it is on disk.
    void Reopen();

private:
    void AddObject(class CPodPersistent* object);

    std::string folder;
    std::string path;
    std::unique_ptr<CPodDatabase> database;
    ScenScenario* root = nullptr;
};

template <class T>
T* ScenarioBuilder::Add(T* object)
{
    AddObject(object);
    return object;
}

// Opens a scenario file and runs the post-load step; null when it cannot be opened.
std::unique_ptr<CPodDatabase> OpenScenario(const std::string& path, ScenScenario** root = nullptr);

// A summary blob in an older record layout (versions 1 to 5), as older programs wrote it.
std::vector<uint8_t> WriteSummaryRecord(int32_t recordVersion, const ScenarioSummary& summary);

} // namespace scentest

// Units, force groups, tasks and large sides.
#include "support/ScenarioBuilderForces.h"
// Op plans and mission plans, and the check of their links.
#include "support/ScenarioBuilderPlans.h"
