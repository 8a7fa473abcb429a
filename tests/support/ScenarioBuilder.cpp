/*
 * Makes scenario databases on disk for tests and reads them back. The constructor sets up a
 * scratch folder, a database and its root; the other calls hang objects on that root until Save
 * writes the summary and the file. Reopen swaps in a new database and root, so pointers fetched
 * before it must be fetched again.
 */
#include "support/ScenarioBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "estab/EstabRegistration.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenPostLoad.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "support/SilentAnimation.h"

namespace scentest {

void RegisterClasses()
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
}

ZRDateTime At(int year, int month, int day, int hour, int minute)
{
    // Zeroed first, so a calendar field not set below does not hold garbage.
    ZRCalendar calendar{};
    calendar.year = static_cast<int16_t>(year);
    calendar.month = static_cast<int16_t>(month);
    calendar.day = static_cast<int16_t>(day);
    calendar.hour = static_cast<int16_t>(hour);
    calendar.minute = static_cast<int16_t>(minute);
    return ZRDateTime(calendar);
}

ScenarioBuilder::ScenarioBuilder(int32_t dataVersion, const std::string& fileName)
{
    RegisterClasses();
    testsupport::UseSilentAnimation();
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string; afterwards it
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "halberd-scen-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    folder = pattern;
    path = (std::filesystem::path(folder) / fileName).string();
    database = std::make_unique<CPodDatabase>();
    if (!database->Create(path.c_str(), dataVersion, 128)) {
        // No destructor runs for a builder not made: its folder goes here.
        database.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw std::runtime_error("cannot create " + path);
    }
    root = new ScenScenario();
    // From here the root is reached through the database; the builder never deletes it itself.
    database->Add(root);
}

ScenarioBuilder::~ScenarioBuilder()
{
    // The database goes before the folder that holds its file. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    database.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Lets the header's Add template work with CPodDatabase only forward-declared there.
void ScenarioBuilder::AddObject(CPodPersistent* object) { database->Add(object); }

ScenarioBuilder& ScenarioBuilder::Settings(const std::string& name, const ZRDateTime& start, const ZRDateTime& end,
                                           const std::string& briefing)
{
    root->SetName(name);
    root->SetBriefing(briefing);
    root->SetStartTime(start);
    root->SetEndTime(end);
    root->SetCurrentTime(start);
    return *this;
}

ScenCommand* ScenarioBuilder::AddCommand()
{
    auto* command = Add(new ScenCommand());
    root->AddCommand(command);
    return command;
}

ScenComputerPlayer* ScenarioBuilder::AddComputerPlayer(const std::string& name)
{
    auto* player = Add(new ScenComputerPlayer());
    player->SetName(name);
    return player;
}

int ScenarioBuilder::CalendarDays() const
{
    int count = 0;
    // Rounds the start down to its midnight, then counts midnights up to and including the end.
    // Start 2000 and end 4320 give 1440, 2880 and 4320, so 3 days: an end exactly on midnight
    // counts the day it opens. An end before the start's midnight gives 0.
    uint32_t day = root->GetStartTime().GetMinutes() / 1440u * 1440u;
    while (day <= root->GetEndTime().GetMinutes()) {
        ++count;
        day += 1440u;
    }
    return count;
}

ScenWeatherRegion* ScenarioBuilder::AddWeatherRegion(const std::string& name)
{
    const int days = CalendarDays();
    // Reads the root's times, so Settings has to come first for the count to match the scenario.
    return AddWeatherRegion(name, days > 0 ? days : 1);
}

ScenWeatherRegion* ScenarioBuilder::AddWeatherRegion(const std::string& name, int dayCount)
{
    auto* region = Add(new ScenWeatherRegion());
    region->SetName(name);
    region->SetDayCount(dayCount);
    root->AddWeatherRegion(region);
    if (!root->GetDefaultWeatherRegion())
        root->SetDefaultWeatherRegion(region);
    return region;
}

void ScenarioBuilder::DesignDay(ScenDailyWeather& day, const DayDesign& design)
{
    day.SetPattern(design.pattern);
    day.SetSunriseHour(design.sunrise);
    day.SetSunsetHour(design.sunset);
    day.SetMinTemperature(design.minTemperature);
    day.SetMaxTemperature(design.maxTemperature);
    day.SetGroundType(design.ground);
    day.SetMoonPhase(design.moonPhase);
    // Comes last, so that it works from the values just set.
    day.RecomputeSunAndLight();
}

void ScenarioBuilder::Save()
{
    ScenarioSummary summary;
    // Refilled from the root at each save and written ahead of database->Save(), so the file
    // carries a summary of the root as it now stands.
    summary.FillFrom(*root);
    summary.Write(*database);
    if (!database->Save())
        throw std::runtime_error("cannot save " + path);
}

void ScenarioBuilder::SaveAndReopen()
{
    Save();
    Reopen();
}

void ScenarioBuilder::Reopen()
{
    // Cleared first, so a failed reopen leaves no pointer into the old database, which is closed
    // before the same file is opened again.
    root = nullptr;
    database.reset();
    database = OpenScenario(path, &root);
    if (!database || !root)
        throw std::runtime_error("cannot reopen " + path);
}

std::unique_ptr<CPodDatabase> OpenScenario(const std::string& path, ScenScenario** root)
{
    auto database = std::make_unique<CPodDatabase>();
    if (!database->Open(path.c_str(), CPodDatabase::kReadWrite))
        return nullptr;
    // The result may be null although the file opened, which is why Reopen checks both. When the
    // open fails, the caller's root pointer is left untouched.
    ScenScenario* scenario = RunPostLoadRepairs(*database);
    if (root)
        *root = scenario;
    return database;
}

namespace {

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    // Low byte first whatever the host's order: 258 becomes 2, 1, 0, 0. The unsigned cast makes
    // negative values shift in plain bits.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

void PutText(std::vector<uint8_t>& bytes, const std::string& text)
{
    // A byte count, then the bytes with no terminator; an empty text is just four zero bytes.
    PutInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace

std::vector<uint8_t> WriteSummaryRecord(int32_t recordVersion, const ScenarioSummary& summary)
{
    std::vector<uint8_t> bytes;
    PutInt(bytes, recordVersion);
    for (const ProgramVersion& v : {summary.savedByVersion, summary.requiredVersion}) {
        PutInt(bytes, v.major);
        PutInt(bytes, v.minor);
        PutInt(bytes, v.build);
    }
    PutInt(bytes, summary.summaryKind);
    PutText(bytes, summary.name);
    PutText(bytes, summary.briefing);
    PutInt(bytes, static_cast<int32_t>(summary.duration.GetMinutes()));
    // The version tests follow the record's field order, not rising versions, and must stay in it.
    // Version 3 adds the map name and the extra texts but neither file names nor the hidden flag;
    // version 1 ends at the duration.
    if (recordVersion >= 3)
        PutText(bytes, summary.mapName);
    if (recordVersion >= 5) {
        PutText(bytes, summary.mapFileName);
        PutText(bytes, summary.estabFileName);
    }
    if (recordVersion >= 4)
        PutInt(bytes, summary.hiddenFromList);
    if (recordVersion >= 2) {
        PutInt(bytes, static_cast<int32_t>(summary.extraTexts.size()));
        for (const std::string& text : summary.extraTexts)
            PutText(bytes, text);
    }
    return bytes;
}

} // namespace scentest
