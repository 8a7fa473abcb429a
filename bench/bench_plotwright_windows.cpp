// The scenario editor's grid and weather dialog, headless: a grid of 500 rows
// and 7 columns painted, a page scroll of it repainted, and the weather dialog
// opened on a region of 62 days; the establishment tree filled from the bundled
// establishment, a force type's window opened with its four pages, and its pages switched;
// on a copy of the demo whose Allied side has 10 schedules of 50 rows each, the
// reinforcement window opened by its command, and its OK applying every schedule;
// the supply schedule window opened for 30 days and 20 entry points, and one
// sideways line step of its entry point grid repainted; on a copy of the demo
// whose Allied side has 200 tasks, the victory conditions window opened by its
// command, and the totals given again on one keystroke in its kill points.
#include <benchmark/benchmark.h>

#include <string>

#include "editors/estab/EstabContext.h"
#include "editors/scenario/EstabDataWindow.h"
#include "editors/scenario/EstabTreeCtrl.h"
#include "editors/scenario/GridCtrl.h"
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "editors/scenario/VictoryConditionsWindow.h"
#include "app/orders/GamePlan.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "support/ScenarioBuilderSides.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodContainers.h"
#include "frontend/FrontEndResources.h"
#include "platform/resources.h"
#include "platform/track_bar.h"
#include "support/ScenarioBuilder.h"
#include "support/PlotwrightSession.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/SideDataWindows.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

namespace {

using namespace platform;

// Shared by the two grid benchmarks, which build it before their loops so that filling it is not
// timed. The parent is declared before the grid, so it is constructed first and destroyed last,
// and the grid never outlives the window it was created in.
struct FilledGrid {
    dwtest::Parent parent;
    GridCtrl grid;
    FilledGrid()
    {
        parent.Open({0, 0, 700, 600});
        grid.Create({10, 10, 690, 590}, &parent, 1);
        const char* titles[] = {"Day", "Pattern", "Ground", "Sunrise", "Sunset", "MinTemp", "MaxTemp"};
        for (const char* title : titles)
            grid.AddHeaderColumn(title, 90, -1);
        // Columns and rows go in before the cells, because GetCellIndex below needs a grid that
        // already has the position. The 7 matches the number of titles above, and 7 columns by 500
        // rows make 3500 cells, all set in the loop.
        grid.InsertColumns(7, -1);
        grid.InsertRows(500, -1);
        for (int r = 0; r < 500; ++r) {
            // GetCellIndex takes the column first and the row second. The day text counts from 1,
            // so row 0 reads "1" and row 499 reads "500".
            grid.SetCell(grid.GetCellIndex(0, r), new GridTextCell(std::to_string(r + 1)));
            // The remainder keeps the pattern, and the ground below, within 0 to 4: row 7 gets 2.
            grid.SetCell(grid.GetCellIndex(1, r), new FPWeatherPatternGridCell(r % 5));
            grid.SetCell(grid.GetCellIndex(2, r), new FPGroundConditionGridCell(r % 5));
            // The last four columns get numbers of differing width, from 0 in row 0 to 499 * 6 =
            // 2994 in the last row's last column.
            for (int c = 3; c < 7; ++c)
                grid.SetCell(grid.GetCellIndex(c, r), MakeIntegerEditCell(r * c));
        }
    }
    // The null rectangle marks the whole client area, without erasing the background. UpdateWindow
    // then has the paint done before it returns, so the cost falls inside the timed pass instead
    // of waiting for a message loop.
    void Paint()
    {
        InvalidateRect(grid, nullptr, false);
        UpdateWindow(grid);
    }
};

void BM_GridPaint(benchmark::State& state)
{
    FilledGrid filled;
    for (auto _ : state)
        filled.Paint();
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

void BM_GridPageScroll(benchmark::State& state)
{
    FilledGrid filled;
    const WParam down = CommandWParam(SB_PAGEDOWN, 0);
    const WParam up = CommandWParam(SB_PAGEUP, 0);
    // A scroll bar that is a control of its own names itself by its handle in the message's last
    // parameter, so the messages below are sent the way the bar would send them.
    const LParam bar = static_cast<LParam>(filled.grid.ScrollBar().Handle());
    bool goingDown = true;
    for (auto _ : state) {
        // Between the two ends the direction is kept: pages go down until the offset passes 8000,
        // then up until it is 0 again. The turn needs a scroll range that reaches past 8000. With
        // far fewer rows the offset would stop short of it, and page-downs sent at the bottom
        // would move nothing.
        if (filled.grid.GetScrollY() > 8000)
            goingDown = false;
        else if (filled.grid.GetScrollY() == 0)
            goingDown = true;
        SendMessage(filled.grid.Handle(), msg::VScroll, goingDown ? down : up, bar);
        UpdateWindow(filled.grid);
    }
}
BENCHMARK(BM_GridPageScroll)->Unit(benchmark::kMillisecond);

void BM_WeatherDialogOpen(benchmark::State& state)
{
    RegisterResourceModule(&PlotwrightResources());
    scentest::RegisterClasses();
    scentest::ScenarioBuilder builder;
    // 6 June to 6 August is 62 days with both ends counted (25 in June, 31 in July, 6 in August),
    // which agrees with the 62 given to the region below.
    builder.Settings("Weather", scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 8, 6, 6, 0));
    ScenWeatherRegion* region = builder.AddWeatherRegion("Region", 62);
    dwtest::Parent parent;
    parent.Open({0, 0, 800, 700});
    for (auto _ : state) {
        // A new dialog object for each pass, so its construction is timed too. Its destructor runs
        // at the end of the loop body, after timing has resumed, while the window itself is
        // destroyed in the paused part.
        PWWeatherDialog dialog(*region);
        dialog.CreateFromTemplate(PWWeatherDialog::kTemplate, &parent);
        ShowWindow(dialog, ShowState::Shown);
        // Pumping belongs to the timed part, so that messages left waiting by the showing count as
        // part of opening.
        dwtest::Pump();
        state.PauseTiming();
        DestroyWindow(dialog);
        state.ResumeTiming();
    }
    UnregisterResourceModule(&PlotwrightResources());
}
BENCHMARK(BM_WeatherDialogOpen)->Unit(benchmark::kMillisecond);

// A side of 20 entry points in a scenario of 30 days.
struct SupplyScheduleScenario {
    scentest::ScenarioBuilder builder;
    ScenSide* side = nullptr;
    SupplyScheduleScenario()
    {
        // 6 June to 5 July is 30 days with both ends counted: 25 in June and 5 in July. The grid
        // check in BM_SupplyScheduleOpen depends on this period.
        builder.Settings("Supply", scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 7, 5, 6, 0));
        side = scentest::AddSide(builder.Database(), nullptr);
        for (int i = 0; i < 20; ++i) {
            auto* point = builder.Add(new ScenSupplyEntryPoint());
            // The points lie in a row 100 apart, from x = 1000 to x = 2900, so no two share a
            // location.
            point->SetLocation({1000 + 100 * i, 2000});
            side->AddEntryPoint(point);
        }
        // Comes last, when both the period and all 20 points are in place: the day count is taken
        // from the scenario that Settings filled.
        side->SyncDailySupplyPriorities(builder.Root().GetDayCount());
    }
};

void BM_SupplyScheduleOpen(benchmark::State& state)
{
    RegisterResourceModule(&PlotwrightResources());
    scentest::RegisterClasses();
    SupplyScheduleScenario scenario;
    dwtest::Parent parent;
    parent.Open({0, 0, 900, 700});
    for (auto _ : state) {
        SupplyPrioritiesWindow* window = SupplyPrioritiesWindow::Create(scenario.side, &parent);
        dwtest::Pump();
        state.PauseTiming();
        // 20 entry points and 30 days, with one more column and one more row: 21 by 31. The check
        // runs while timing is paused. SkipWithError does not leave the loop by itself, and break
        // rather than return lets the resource module still be unregistered.
        if (!window || window->EntryPointGrid().GetColumnCount() != 21 || window->EntryPointGrid().GetRowCount() != 31) {
            state.SkipWithError("the window did not open on the schedule");
            break;
        }
        DestroyWindow(*window);
        state.ResumeTiming();
    }
    UnregisterResourceModule(&PlotwrightResources());
}
BENCHMARK(BM_SupplyScheduleOpen)->Unit(benchmark::kMillisecond);

void BM_SupplyScheduleLineStep(benchmark::State& state)
{
    RegisterResourceModule(&PlotwrightResources());
    scentest::RegisterClasses();
    SupplyScheduleScenario scenario;
    dwtest::Parent parent;
    parent.Open({0, 0, 900, 700});
    // One window serves all the passes, so only the scroll step and its repaint are timed. The
    // grid reference taken from it below is used only until the window is destroyed after the
    // loop.
    SupplyPrioritiesWindow* window = SupplyPrioritiesWindow::Create(scenario.side, &parent);
    dwtest::Pump();
    if (!window) {
        state.SkipWithError("the window did not open");
        return;
    }
    ScrollGridCtrl& grid = window->EntryPointGrid();
    // Windows gives line down and line right the same code, and likewise line up and line left, so
    // these names also serve the horizontal bar. With 21 columns the first scrolled column climbs
    // to 20 before the step turns, then falls back to 1.
    int step = SB_LINEDOWN;
    for (auto _ : state) {
        // there and back, so that every step moves
        if (grid.GetFirstScrolledColumn() >= grid.GetColumnCount() - 1)
            step = SB_LINEUP;
        else if (grid.GetFirstScrolledColumn() <= 1)
            step = SB_LINEDOWN;
        SendMessage(grid.Handle(), msg::HScroll, CommandWParam(step, 0),
                    static_cast<LParam>(grid.HorizontalBar().Handle()));
        UpdateWindow(grid);
    }
    DestroyWindow(*window);
    UnregisterResourceModule(&PlotwrightResources());
}
BENCHMARK(BM_SupplyScheduleLineStep)->Unit(benchmark::kMillisecond);

// The bundled establishment, opened once for the establishment tree and window.
EstabContext& BundledEstab()
{
    static EstabContext estab;
    // The context and the flag both last until the program ends, so a force pointer taken from the
    // establishment stays usable across benchmarks. Whichever benchmark asks first pays for the
    // opening, and each of them asks before its timed loop.
    static bool opened = false;
    if (!opened) {
        scentest::RegisterClasses();
        estab.Open(std::string(HALBERD_PROGRAM_DIR) + "/Estabs/Corps1944.hbe");
        opened = true;
    }
    return estab;
}

void BM_EstabTreeFill(benchmark::State& state)
{
    dwtest::Parent parent;
    parent.Open({0, 0, 300, 700});
    EstabTreeCtrl tree;
    tree.Create(BundledEstab(), {0, 0, 300, 700}, &parent);
    for (auto _ : state)
        tree.Fill();
    // Read once after the loop, to set the time beside the size of the tree. Were Fill to add to
    // the items instead of replacing them, this count would grow with the number of passes.
    state.counters["items"] = tree.GetCount();
}
BENCHMARK(BM_EstabTreeFill)->Unit(benchmark::kMillisecond);

// Gives the first force type the iterator meets, or null when the establishment holds none. The
// call also opens the establishment if that has not happened yet.
EstabForce* FirstForceType()
{
    CPodClassIterator<EstabForce> it(BundledEstab());
    return it.AtEnd() ? nullptr : it.Current();
}

// Opened, each of the four pages shown with its icon, closed.
void BM_EstabForceWindowOpen(benchmark::State& state)
{
    RegisterResourceModule(&FrontEndResources());
    RegisterResourceModule(&PlotwrightResources());
    dwtest::Parent parent;
    parent.Open({0, 0, 800, 700});
    EstabForce* force = FirstForceType();
    for (auto _ : state) {
        OpenEstabDataWindow(force, &parent);
        // The window is looked up by the same object it was opened for. The loop below starts at 1
        // because page 0 is already showing on a newly opened window.
        EstabDataWindow* window = FindEstabDataWindow(force);
        for (int i = 1; i < 4; ++i)
            window->SelectPage(i);
        dwtest::Pump();
        state.PauseTiming();
        // Closing is left out of the time but is needed in each pass: otherwise the next one would
        // ask for a window on a force that already has one.
        CloseAllEstabDataWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EstabForceWindowOpen)->Unit(benchmark::kMillisecond);

void BM_EstabPageSwitch(benchmark::State& state)
{
    RegisterResourceModule(&FrontEndResources());
    RegisterResourceModule(&PlotwrightResources());
    dwtest::Parent parent;
    parent.Open({0, 0, 800, 700});
    EstabForce* force = FirstForceType();
    OpenEstabDataWindow(force, &parent);
    EstabDataWindow* window = FindEstabDataWindow(force);
    // Shows the four pages once before timing, so that whatever a page does only at its first
    // showing is not measured. This ends on page 3 and the timed loop begins with page 1, so each
    // pass is a real change: 3, 1, 2, 3, 0, 1.
    for (int i = 0; i < 4; ++i)
        window->SelectPage(i);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 4;
        window->SelectPage(page);
        dwtest::Pump();
    }
    CloseAllEstabDataWindows();
}
BENCHMARK(BM_EstabPageSwitch)->Unit(benchmark::kMillisecond);

// The demo in the editor, its Allied side with 10 schedules of 50 of its units each.
struct ScheduledDemo {
    testsupport::PlotwrightSession session;
    ScenSide* allied = nullptr;
    // Set only at the end of the constructor, so each early return leaves it false and the
    // benchmarks test it before calling Open. The side may already be set while this is still
    // false.
    bool ready = false;
    ScheduledDemo()
    {
        if (!session.Start({session.Demo()}) || !session.Document())
            return;
        allied = session.Document()->GetScenario()->GetSides()[0].Get();
        CPodDatabase& database = *allied->GetDatabase();
        std::vector<ScenRealForce*> units;
        // Takes the first 50 units that belong to this side and stops there. The same 50 are used
        // in all ten schedules, which makes 500 rows.
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd() && units.size() < 50; it.Next())
            if (it.Current() && it.Current()->GetSide() == allied)
                units.push_back(it.Current());
        if (units.size() < 50)
            return;
        // Removes the first schedule until none is left, since the list shrinks with each removal.
        // The demo's own schedules have to go for the count to be exactly the 10 that
        // BM_ReinforcementWindowOpen checks.
        while (!allied->GetReinforcementSchedules().empty())
            allied->RemoveReinforcementSchedule(allied->GetReinforcementSchedules()[0]);
        const ZRDateTime start = session.Document()->GetScenario()->GetStartTime();
        for (int s = 0; s < 10; ++s) {
            CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
            // A schedule enters the database before the side refers to it, and a row before its
            // schedule does. The CPtr holds the new object meanwhile.
            database.Add(schedule.Get());
            schedule->SetName(("Wave " + std::to_string(s + 1)).c_str());
            allied->AddReinforcementSchedule(schedule.Get());
            for (ScenRealForce* unit : units) {
                CPtr<ScenReinforcement> row(new ScenReinforcement());
                database.Add(row.Get());
                row->SetForce(unit);
                row->SetLocation({6000, 15700});
                row->SetEarliestTime(start);
                row->SetLatestTime(start);
                schedule->AddReinforcement(row.Get());
            }
        }
        // The command sent by Open carries no side, so the selection has to be made before it.
        // Open then looks for the window under this same side.
        ToolSelections::GetInstance().Select(ToolSelectedSide(allied));
        ready = true;
    }
    // Goes through the editor's command instead of creating the window directly, then finds it in
    // the registry. The cast gives null when there is no such window, so callers have to test the
    // result.
    ReinforcementWindow* Open()
    {
        session.Command(plotwright::kReinforcements);
        return dynamic_cast<ReinforcementWindow*>(
            SideWindowRegistry::Of(SideWindowKind::Reinforcements).Find(allied));
    }
    // Sends the message a clicked button would send, then pumps so that what follows from it is
    // finished on return. Both benchmarks use it to end the window, and do not touch the pointer
    // afterwards.
    void Press(ReinforcementWindow* window, int id)
    {
        SendMessage(window->Handle(), msg::Command, CommandWParam(id, BN_CLICKED), 0);
        session.Pump();
    }
};

void BM_ReinforcementWindowOpen(benchmark::State& state)
{
    ScheduledDemo demo;
    if (!demo.ready) {
        state.SkipWithError("the demo did not open with its schedules");
        return;
    }
    for (auto _ : state) {
        ReinforcementWindow* window = demo.Open();
        state.PauseTiming();
        if (!window || window->GetScheduleCount() != 10) {
            state.SkipWithError("no window of 10 schedules");
            break;
        }
        // Cancelled outside the timing, so that the next pass has a window to open again.
        demo.Press(window, IDCANCEL);
        state.ResumeTiming();
    }
    // Given before the demo goes out of scope, so that a question asked while the session closes
    // is answered with No.
    demo.session.prompter.Answer(IDNO);
}
BENCHMARK(BM_ReinforcementWindowOpen)->Unit(benchmark::kMillisecond);

void BM_ReinforcementWindowOk(benchmark::State& state)
{
    ScheduledDemo demo;
    if (!demo.ready) {
        state.SkipWithError("the demo did not open with its schedules");
        return;
    }
    for (auto _ : state) {
        // The reverse of the benchmark above: here opening is left out, and the press of OK with
        // its pumping is what is timed.
        state.PauseTiming();
        ReinforcementWindow* window = demo.Open();
        if (!window) {
            state.SkipWithError("no window");
            break;
        }
        state.ResumeTiming();
        demo.Press(window, IDOK);
    }
    demo.session.prompter.Answer(IDNO);
}
BENCHMARK(BM_ReinforcementWindowOk)->Unit(benchmark::kMillisecond);

// The demo in the editor, its Allied side given 200 tasks by the plan as the new-task tool gives them.
struct TaskedDemo {
    testsupport::PlotwrightSession session;
    ScenSide* allied = nullptr;
    bool ready = false;
    TaskedDemo()
    {
        if (!session.Start({session.Demo()}) || !session.Document())
            return;
        allied = session.Document()->GetScenario()->GetSides()[0].Get();
        // The side is selected and its plan rebuilt before the plan is fetched, because the tasks
        // are created in that plan and later applied to the selected side.
        SelectSideAndRebuildPlan(allied);
        GamePlan* plan = session.Document()->GetGamePlan();
        if (!plan)
            return;
        const int types[] = {kTaskAttack, kTaskDefend, kTaskExit, kTaskProbe, kTaskSecure};
        // Starts from the tasks the side already has and fills up to 200; with 12 there, 188 are
        // made. Task 123 gets type 123 % 5 = 3, a probe, at x = 4000 + 40 * 23 = 4920 and y = 8000
        // + 200 * 2 = 8400.
        for (int i = static_cast<int>(allied->GetTaskList().size()); i < 200; ++i)
            plan->CreateTaskAt(types[i % 5], {4000 + 40 * (i % 50), 8000 + 200 * (i / 50)});
        session.Document()->ApplyPlanToSelectedSide();
        session.Pump();
        // Counted on the side, not in the plan, so tasks that did not come through the apply leave
        // this false. So does a demo that begins with more than 200.
        ready = allied->GetTaskList().size() == 200;
    }
    VictoryConditionsWindow* Open()
    {
        session.Command(plotwright::kVictoryConditions);
        return dynamic_cast<VictoryConditionsWindow*>(
            SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied));
    }
};

void BM_VictoryConditionsOpen(benchmark::State& state)
{
    TaskedDemo demo;
    if (!demo.ready) {
        state.SkipWithError("the demo did not take its 200 tasks");
        return;
    }
    for (auto _ : state) {
        VictoryConditionsWindow* window = demo.Open();
        state.PauseTiming();
        // One row for each task, with no extra row for headings, unlike the supply schedule's
        // grid.
        if (!window || window->GetGrid()->GetRowCount() != 200) {
            state.SkipWithError("no window of 200 rows");
            break;
        }
        SendMessage(window->Handle(), msg::Command, CommandWParam(IDCANCEL, BN_CLICKED), 0);
        demo.session.Pump();
        state.ResumeTiming();
    }
    demo.session.prompter.Answer(IDNO);
}
BENCHMARK(BM_VictoryConditionsOpen)->Unit(benchmark::kMillisecond);

void BM_VictoryTotalsOnKeystroke(benchmark::State& state)
{
    TaskedDemo demo;
    // A demo that is not ready and a window that did not open both end as null here, so one test
    // covers them.
    VictoryConditionsWindow* window = demo.ready ? demo.Open() : nullptr;
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    FilteredEdit& kills = window->KillPointsEdit();
    // Takes away any selection, so that the typed digit is added to the number instead of
    // replacing it. The backspace then removes just that digit, and the text is back where it
    // began after every two passes, however long the run.
    kills.SetSel(-1, -1);
    bool typed = false;
    for (auto _ : state) {
        // a digit, then its removal: each a keystroke that gives the totals again
        SendMessage(kills.Handle(), msg::Char, typed ? '\b' : '7');
        typed = !typed;
    }
    demo.session.prompter.Answer(IDNO);
}
BENCHMARK(BM_VictoryTotalsOnKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies the program's main, which runs the benchmarks registered above or those the command
// line picks.
BENCHMARK_MAIN();
