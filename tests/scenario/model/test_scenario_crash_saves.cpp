#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTestEvents.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PodCrashSweep.h"
#include "support/ScenarioBuilder.h"

namespace {

using scentest::At;
using scentest::ScenarioBuilder;

// A scenario as the editor leaves it: a weather region, a command, units on the map
// and a few events already scheduled. With game started, the clock runs from the
// start as in a game that was saved before.
void MakeScenario(const std::string& path, bool gameStarted)
{
    TestPlainEvent::StaticClass();
    ScenarioBuilder builder;
    builder.Settings("Bridgehead", At(1944, 6, 5, 6, 0), At(1944, 6, 6, 18, 0), "Hold the bridge.");
    builder.AddWeatherRegion("North");
    builder.AddCommand();
    for (int i = 0; i < 40; ++i) {
        auto* unit = builder.Add(new ScenRealForce());
        unit->SetName(("Unit " + std::to_string(i)).c_str());
        unit->SetStatus(0);
        unit->SetLocation(ZRPoint<int32_t>(1000 + 50 * i, 2000 - 30 * i));
    }
    if (gameStarted)
        builder.Root().SetCurrentTime(At(1944, 6, 5, 9, 0));
    for (int i = 0; i < 12; ++i) {
        auto* event = builder.Add(new TestPlainEvent());
        event->SetTime(At(1944, 6, 5, 10, 5 * i));
        builder.Root().ScheduleEvent(event);
    }
    builder.Save();
    std::filesystem::copy_file(builder.Path(), path, std::filesystem::copy_options::overwrite_existing);
}

std::vector<ScenRealForce*> Units(CPodDatabase& db)
{
    std::vector<ScenRealForce*> units;
    for (int32_t id = 1; id < 200; ++id)
        if (auto* unit = dynamic_cast<ScenRealForce*>(db.GetObject(ScenRealForce::StaticClassNumber(), id)))
            units.push_back(unit);
    return units;
}

bool SaveWithSummary(CPodDatabase& db, const ScenScenario& root)
{
    ScenarioSummary summary;
    summary.FillFrom(root);
    summary.Write(db);
    return db.Save();
}

// The editor renames the scenario, rewrites its briefing (long enough to take more
// nodes), moves, removes and adds units.
bool EditScenario(const std::string& path)
{
    ScenScenario* root = nullptr;
    auto db = scentest::OpenScenario(path, &root);
    if (!db || !root)
        return false;
    root->SetName("Bridgehead, second version");
    root->SetBriefing(std::string(900, 'b'));
    std::vector<ScenRealForce*> units = Units(*db);
    if (units.size() < 40)
        return false;
    units[3]->SetLocation(ZRPoint<int32_t>(7, 9));
    units[17]->SetName("Unit seventeen, renamed with a name that needs more room");
    db->Remove(units[30]);
    auto* added = new ScenRealForce();
    added->SetName("Added unit");
    db->Add(added);
    return SaveWithSummary(*db, *root);
}

// A game saved some minutes later: the clock has moved, the first events were
// processed and left the list, new ones were scheduled, and units moved.
bool PlayOnAndSave(const std::string& path)
{
    ScenScenario* root = nullptr;
    auto db = scentest::OpenScenario(path, &root);
    if (!db || !root)
        return false;
    root->SetCurrentTime(At(1944, 6, 5, 10, 20));
    for (int i = 0; i < 5 && !std::as_const(*root).GetEventList().empty(); ++i) {
        ScenEvent* first = std::as_const(*root).GetEventList().front().GetEvent();
        if (!first)
            return false;
        root->RemoveEvent(first);
        db->Remove(first);
    }
    for (int i = 0; i < 6; ++i) {
        auto* event = new TestPlainEvent();
        db->Add(event);
        event->SetTime(At(1944, 6, 5, 11, 7 * i));
        root->ScheduleEvent(event);
    }
    for (ScenRealForce* unit : Units(*db))
        unit->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(3, -2));
    return SaveWithSummary(*db, *root);
}

// Every call of the save that changes the disk is failed, stopped, torn and killed
// in turn: the file then opens as the old scenario or the new one, whole.
TEST(ScenarioCrashSaves, SaveCutShortAtAnyCallLeavesTheOldOrTheNewFile)
{
    struct Case {
        const char* name;
        bool gameStarted;
        bool (*changeAndSave)(const std::string&);
    };
    const Case cases[] = {{"scenario", false, EditScenario}, {"saved-game", true, PlayOnAndSave}};
    ScenarioBuilder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        podcrash::SaveCase saveCase;
        saveCase.name = c.name;
        saveCase.make = [&c](const std::string& path) { MakeScenario(path, c.gameStarted); };
        saveCase.changeAndSave = c.changeAndSave;
        const podcrash::SweepReport report = podcrash::RunSaveSweep(saveCase, scratch.Folder());
        const std::string name = c.name;
        RecordProperty(name + "_calls", report.calls);
        RecordProperty(name + "_runs", report.runs);
        for (const std::string& failure : report.failures)
            ADD_FAILURE() << failure;
        EXPECT_GT(report.calls, 4);
        EXPECT_GT(report.endedOld, 0);
        EXPECT_GT(report.endedNew, 0);
    }
}

} // namespace
