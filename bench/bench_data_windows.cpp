// The unit data record on a unit of 40 equipment lines and 12 kinds of
// ammunition: a commit after a strength change (the window does one at every
// page switch), and a load, which the game's viewer runs after every minute;
// the unit data window opened until its Summary page is painted, and the
// viewer's refresh after a game minute (the record and the active page); on a
// task of the demo opened as a game, the task window opened until painted and
// its Save with the game plan's refresh; a headquarters' new name in a list of
// 200 commands.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabWeapon.h"
#include "app/documents/GameDocument.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/CommandListBox.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "platform/list_box.h"
#include "scenario/units/ScenCommand.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/resources.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderSides.h"
#include "support/UnitRecordFixture.h"

namespace {

// Sets up its whole establishment type in the constructor and then one unit made from it. The raw
// pointer leads into the fixture's data, so a LargeUnit must outlive whatever record or window
// shows its unit.
struct LargeUnit {
    scentest::UnitRecordFixture fixture;
    ScenRealForce* unit = nullptr;

    LargeUnit()
    {
        CPodDatabase& db = fixture.builder.Database();
        // These raw pointers are used after the CPtr of each pass is gone, so the ammunition must
        // first be added to the database, which keeps it.
        std::vector<EstabAmmo*> kinds;
        for (int i = 0; i < 12; ++i) {
            CPtr<EstabAmmo> ammo(new EstabAmmo());
            ammo->SetName(("Round " + std::to_string(i)).c_str());
            db.Add(ammo.Get());
            kinds.push_back(ammo.Get());
        }
        CPtr<EstabForce> type(new EstabForce());
        type->SetName("Heavy company");
        type->SetSize(6);
        type->SetPersonnel(180);
        type->SetFuelQuantity(CPodFloat(300));
        type->SetBasicsQuantity(CPodFloat(120));
        db.Add(type.Get());
        fixture.estab.alliedArmy->AddForce(type.Get());
        for (int i = 0; i < 40; ++i) {
            CPtr<EstabWeapon> weapon(new EstabWeapon());
            weapon->SetName(("Weapon " + std::to_string(i)).c_str());
            // every fourth fires single shots of two kinds
            weapon->SetSingleShot(i % 4 == 0);
            // The offset of 5 gives each weapon two different kinds and wraps round the 12: weapon
            // 10 fires round 10 at personnel and round 3 at armour. With 40 weapons, every kind is
            // shared by several lines.
            weapon->SetAmmo(kFireAntiPersonnel, kinds[size_t(i % 12)]);
            weapon->SetAmmo(kFireAntiArmour, kinds[size_t((i + 5) % 12)]);
            db.Add(weapon.Get());
            // Quantities run from 3 to 42, so no two equipment lines hold the same number.
            type->SetUnitEquipment(weapon.Get(), 3 + i);
        }
        for (int i = 0; i < 12; ++i)
            type->SetUnitAmmo(kinds[size_t(i)], 200 + 50 * i);
        // The type is complete before the unit is made from it and armed. A weapon or ammunition
        // line set on the type after this point could be missing from the unit.
        unit = scentest::AddUnitUnder(*fixture.unit, type.Get(), {1500, 1500});
        scentest::ArmFromEstab(*unit);
    }
};

// Times one commit per pass on a single loaded record. The load stays outside the loop.
void BM_ApplyChangesAfterStrengthChange(benchmark::State& state)
{
    LargeUnit large;
    UnitDataRecord record;
    record.Load(large.unit);
    bool half = false;
    for (auto _ : state) {
        // The snapshot comes before the edit, so that the commit has a difference to find.
        // Strength swings between 0.5 on the first pass and 0.9 on the second; a constant value
        // would leave nothing changed from the second pass on.
        record.TakeSnapshot();
        half = !half;
        record.strength = CPodFloat(half ? 0.5 : 0.9);
        benchmark::DoNotOptimize(record.ApplyChanges());
    }
    state.counters["equipment"] = double(record.equipment.size());
    state.counters["ammunition"] = double(record.ammo.size());
}
BENCHMARK(BM_ApplyChangesAfterStrengthChange)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeUnit(benchmark::State& state)
{
    LargeUnit large;
    // One record serves all passes, so every load but the first goes into a record that is already
    // filled, as in a viewer that stays open.
    UnitDataRecord record;
    for (auto _ : state) {
        record.Load(large.unit);
        benchmark::DoNotOptimize(record.equipment.data());
    }
    state.counters["equipment"] = double(record.equipment.size());
}
BENCHMARK(BM_LoadLargeUnit)->Unit(benchmark::kMicrosecond);

// A real top-level window that stands as parent for the windows under test. It creates itself in
// the constructor and destroys itself in its own destructor, so it needs no calls from the
// benchmarks, only a scope that encloses their windows.
class BenchMainWindow : public platform::Window {
public:
    BenchMainWindow() : platform::Window("BenchMain")
    {
        platform::CreateWindowEx(*this, 0, "", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                 {0, 0, 800, 600}, nullptr, 0);
    }
    ~BenchMainWindow() override { platform::DestroyWindow(*this); }
};

void BM_OpenUnitDataWindow(benchmark::State& state)
{
    // Google Benchmark may call a benchmark function several times while it settles the number of
    // iterations, so this registration and the setup after it are repeated within one process.
    platform::RegisterResourceModule(&FrontEndResources());
    LargeUnit large;
    BenchMainWindow main;
    for (auto _ : state) {
        OpenForceDataWindow(large.unit, &main);
        // Looked up afresh in each pass, because the window of the pass before has been closed.
        ForceDataWindow* window = FindForceDataWindow(large.unit);
        // Asks for the paint at once, inside the measured time, in place of leaving it to the
        // message loop. The page is a window of its own and needs its own call; there may be no
        // active page, hence the test.
        platform::UpdateWindow(*window);
        if (platform::Window* page = window->GetActivePage())
            platform::UpdateWindow(*page);
        // Closing is not part of the figure. The queue is drained until no message is left, so
        // that what one window leaves behind is not handled in the next pass's time.
        state.PauseTiming();
        window->Close();
        while (platform::PumpOneMessage()) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUnitDataWindow)->Unit(benchmark::kMillisecond);

// The window is opened once, and the loop calls its Update directly with the notice for a
// completed minute. No paint is requested, so the figure is the refresh without the painting that
// the opening benchmark includes.
void BM_ViewerMinuteRefresh(benchmark::State& state)
{
    platform::RegisterResourceModule(&FrontEndResources());
    LargeUnit large;
    BenchMainWindow main;
    OpenForceDataWindow(large.unit, &main);
    ForceDataWindow* window = FindForceDataWindow(large.unit);
    for (auto _ : state)
        window->Update(GameDocument::kMinuteCompletedAfter, nullptr);
    window->Close();
}
BENCHMARK(BM_ViewerMinuteRefresh)->Unit(benchmark::kMicrosecond);

// The demo as a game, opened once, and its first task with a victory condition.
struct DemoTask {
    // Owns the opened game. The task pointer leads into it and is good only while the game is
    // held.
    std::unique_ptr<scentest::OpenedGame> game;
    ScenTask* task = nullptr;

    DemoTask()
    {
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.humanCommandHQ = scentest::HeadlessDemo::kPlayerCommandHQ;
        // The program folder goes to the document class as well as into the options, and both are
        // set before the game is opened.
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        game = std::make_unique<scentest::OpenedGame>(
            scentest::FindInProgramFolder(HALBERD_PROGRAM_DIR, "Scenarios", "Valmoro.hbs"), options);
        // The search goes through every side but keeps the first match, since a task once found
        // blocks later ones. A side slot that is empty gives an empty list, so the inner loop is
        // skipped for it.
        for (const auto& side : game->Root().GetSides())
            for (const auto& t : side.Get() ? side.Get()->GetTaskList() : ScenSide::TaskList())
                if (!task && t.Get() && t.Get()->GetVictoryCondition())
                    task = t.Get();
    }
};

DemoTask& Demo()
{
    // Opened at the first call, so a run filtered to other benchmarks does not pay for it. Both
    // task benchmarks then share this one game, and what a save changes in it stays for later
    // runs.
    static DemoTask demo;
    return demo;
}

void BM_OpenTaskDataWindow(benchmark::State& state)
{
    platform::RegisterResourceModule(&FrontEndResources());
    ScenTask* task = Demo().task;
    BenchMainWindow main;
    for (auto _ : state) {
        OpenTaskDataWindow(task, &main);
        // The open task window is found without naming a task, so each pass must destroy its
        // window before the next one opens another.
        platform::UpdateWindow(*GetOpenTaskDataWindow());
        state.PauseTiming();
        platform::DestroyWindow(*GetOpenTaskDataWindow());
        while (platform::PumpOneMessage()) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTaskDataWindow)->Unit(benchmark::kMillisecond);

// Nothing in the window is edited between passes, so this times the saving of the same contents
// again and again, on one window that stays open.
void BM_SaveTask(benchmark::State& state)
{
    platform::RegisterResourceModule(&FrontEndResources());
    ScenTask* task = Demo().task;
    BenchMainWindow main;
    OpenTaskDataWindow(task, &main);
    TaskDataWindow* window = GetOpenTaskDataWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(window->Save());
    platform::DestroyWindow(*window);
}
BENCHMARK(BM_SaveTask)->Unit(benchmark::kMicrosecond);

void BM_CommandRenamedInLongList(benchmark::State& state)
{
    BenchMainWindow main;
    CPodDatabase database;
    CommandListBox::CommandList commands;
    // The commands and their database are declared before the list box, and so are destroyed after
    // it.
    for (int i = 0; i < 200; ++i) {
        CPtr<ScenCommand> command(new ScenCommand());
        database.Add(command.Get());
        commands.emplace_back(command.Get());
    }
    CommandListBox list;
    platform::CreateControlWindow(list, 0, "",
                                  platform::styles::WS_CHILD | platform::styles::WS_VISIBLE | platform::LBS_OWNERDRAWFIXED,
                                  {0, 0, 200, 400}, &main, 1);
    list.SetCommands(commands);
    // Entry 150 lies three quarters of the way down, so a search from the front would have 150
    // others to pass. No name is really changed: the loop sends only the notice, and the figure is
    // the list's answer to it.
    ScenCommand* renamed = commands[150].Get();
    for (auto _ : state)
        list.Update(kNotifyCommandHQRenamed, renamed);
}
BENCHMARK(BM_CommandRenamedInLongList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
