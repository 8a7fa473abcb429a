// The game program as a player meets it, on the demo scaled to a thousand
// units: the application started in-process on the headless desktop and the
// manual clock in a run the player drives, and a Move order placed by M and a
// click on the map, timed from the key to the map and the side bar repainted
// (the tool, the order in the plan, its marker and the panes); and a click on
// one of the player's units to its unit pane in the side bar, drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/documents/GameDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/shell/CGameControl.h"
#include "app/shell/GameApplication.h"
#include "app/shell/GameResources.h"
#include "app/testing/TestRunHarness.h"
#include "app/views/Win32GameView.h"
#include "display/icons/IconResources.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGDataSummaryPane.h"
#include "frontend/summary/FGSummaryPane.h"
#include "ksui/controls/KSSliderControl.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNSessionResources.h"
#include "support/ScaledDemo.h"
#include "support/TemporaryFolder.h"

namespace {

// The built program folder's entries linked into a folder of the benchmark's
// own, where the game writes its preferences.
class BenchProgramServices : public ZRApplicationServices {
public:
    void LinkInto(const std::string& into)
    {
        namespace fs = std::filesystem;
        folder = into + "/program";
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(HALBERD_PROGRAM_DIR))
            if (entry.path().filename() != CGameControl::kPreferencesFile)
                fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    }
    std::string GetProgramFilePath() override { return folder + "/Halberd"; }
    std::string folder;
};

void BenchClick(platform::Point screen)
{
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
    platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
}

// The program started on the scaled demo, paused, with one of the player's
// battalions on screen and 2 km of the view north of it.
struct PlayedDemo {
    PlayedDemo()
    {
        if (!file.IsReady())
            return;
        RegisterGameResources();
        RegisterIconResources();
        platform::RegisterResourceModule(&FrontEndResources());
        RegisterSessionResources();
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        platform::SetScreenSize({1024, 768});
        platform::SetClock(&clock);
        platform::SetPrompter(&prompter);
        platform::GetApplicationProfile().SetPath(folder.path + "/profile.ini");
        FGGameWindow::SetAutoSaveFolder(folder.path);
        if (!TestRunHarness::GetInstance().ConfigureTestRun("scenario=" + file.Path() +
                                                            ";minutes=600;human=1;seed=3;log=" + folder.path +
                                                            "/run.log"))
            return;
        services.LinkInto(folder.path);
        ZRApplication::SetServices(&services);
        Win32ScenarioDocument::SetProgramFolder(services.folder);
        application.SetHeadless(true);
        if (!application.InitInstance())
            return;
        // The game window and the units' pictures, drawn once.
        for (int i = 0; i < 20000 && !FindBattalion(); ++i)
            Pump();
        for (int i = 0; i < 100; ++i)
            Pump();
    }
    void Close()
    {
        if (!closed)
            application.ExitInstance();
        closed = true;
        // Nothing of the player's is kept: the profile is not written into the
        // folder once it has gone.
        platform::GetApplicationProfile().SetPath("");
        ZRApplication::SetServices(nullptr);
        platform::SetClock(nullptr);
    }

    // Every message waiting, paints included, then the idle work; the clock
    // moves on so that the window's timers come round.
    void Pump()
    {
        platform::Message peek;
        while (platform::PeekMessage(peek, false)) {
            if (peek.message == platform::msg::Quit)
                return;
            application.PumpMessage();
            application.OnEachMessage();
        }
        application.OnIdle(0);
        clock.Advance(10);
    }

    bool FindBattalion()
    {
        CGameControl* control = application.GetControl();
        window = control ? control->GetGameWindow() : nullptr;
        Win32GameView* view = window ? window->GetView() : nullptr;
        const ScenSide* side = window ? window->GetDocument().GetPlayerSide() : nullptr;
        if (!view || !side)
            return false;
        const platform::Rect client = platform::GetClientRect(*view);
        const auto inside = [&](platform::Point p) {
            return p.x > 20 && p.y > 20 && p.x < client.right - 20 && p.y < client.bottom - 20;
        };
        for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
            ScenRealForce* real = entry.Get();
            const EstabForce* estab = real && real->GetAnimForce() ? real->GetEstabForce() : nullptr;
            if (!estab || !real->IsOnMap() || estab->GetSize() != kSizeBattalion)
                continue;
            const ZRPoint<int32_t> at = real->GetLocation();
            const platform::Point here = view->MapToWindow(at);
            const platform::Point ahead = view->MapToWindow(ZRPoint<int32_t>(at.GetX(), at.GetY() - 2000));
            if (inside(here) && inside(ahead)) {
                unit = real;
                unitScreen = platform::ClientToScreen(*view, here);
                aheadScreen = platform::ClientToScreen(*view, ahead);
                return true;
            }
        }
        return false;
    }

    scaleddemo::ScaledDemoFile file;
    testsupport::TemporaryFolder folder{"bench-play"};
    platform::ManualClock clock{1000};
    platform::ScriptedPrompter prompter;
    BenchProgramServices services;
    GameApplication application;
    FGGameWindow* window = nullptr;
    ScenRealForce* unit = nullptr;
    platform::Point unitScreen{}, aheadScreen{};
    bool closed = false;
};

PlayedDemo& Played()
{
    static PlayedDemo demo;
    return demo;
}

void BM_MoveOrderByKeyAndClickToRepaint(benchmark::State& state)
{
    PlayedDemo& demo = Played();
    if (!demo.unit) {
        state.SkipWithError("the scaled demo did not open in the program, or no battalion shows");
        return;
    }
    GamePlan* plan = demo.window->GetDocument().GetGamePlan();
    const ScenSide* side = demo.window->GetDocument().GetPlayerSide();
    int missed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each order placed on a plan without one, for the unit that the click
        // on the battalion's place selects (the scaled demo's copies overlap
        // it), with the selection made afresh.
        while (!plan->GetTasks().empty())
            plan->RemoveTask(plan->GetTasks().back(), true, false);
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        ToolSelections::DeliverChangeNotice();
        demo.Pump();
        BenchClick(demo.unitScreen);
        demo.Pump();
        state.ResumeTiming();
        platform::InjectMouseMove(demo.aheadScreen);
        platform::InjectKey('M', true);
        platform::InjectChar('m');
        platform::InjectKey('M', false);
        BenchClick(demo.aheadScreen);
        demo.Pump();
        state.PauseTiming();
        const ScenRealForce* ordered = plan->GetTasks().size() == 1 ? plan->GetTasks().front()->GetForce() : nullptr;
        missed += ordered && ordered->GetSide() == side && plan->GetTasks().front()->GetTaskType() == kTaskMove ? 0 : 1;
        state.ResumeTiming();
    }
    if (missed > 0)
        state.SkipWithError("a click placed no order");
    int units = 0;
    for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces())
        units += entry.Get() && entry.Get()->IsOnMap() ? 1 : 0;
    state.counters["own units"] = units;
}
BENCHMARK(BM_MoveOrderByKeyAndClickToRepaint)->Unit(benchmark::kMillisecond)->Iterations(30);

// A click on one of the player's units on the map, from nothing selected,
// through the selection tool to the side bar's unit pane chosen, filled and
// drawn with the map.
void BM_UnitClickToUnitPaneDrawn(benchmark::State& state)
{
    PlayedDemo& demo = Played();
    if (!demo.unit) {
        state.SkipWithError("the scaled demo did not open in the program, or no battalion shows");
        return;
    }
    FGDataSummaryControl* summary = demo.window->GetSideBar()->GetDataSummary();
    int missed = 0;
    // With nothing selected the order of battle would pick the side's top unit.
    summary->GetSummaryPane()->GetTabControl()->SetActiveTab(FGSummaryPane::kObjectivesTab);
    for (auto _ : state) {
        state.PauseTiming();
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        ToolSelections::DeliverChangeNotice();
        // a second apart, so that no two clicks make a double click
        demo.clock.Advance(1000);
        demo.Pump();
        const FGDataSummaryPane* before = summary->GetCurrentPane();
        missed += before && before->GetPaneId() == FGDataSummaryPane::kSummaryPaneId ? 0 : 1;
        state.ResumeTiming();
        BenchClick(demo.unitScreen);
        demo.Pump();
        // A single click is taken once the double click's half second has
        // passed (on the manual clock, so the wait costs nothing); the
        // selection's notice goes out when the input is done, and the panes
        // it changes paint after.
        demo.clock.Advance(500);
        demo.Pump();
        demo.Pump();
        state.PauseTiming();
        const FGDataSummaryPane* shown = summary->GetCurrentPane();
        missed += shown && shown->GetPaneId() == FGDataSummaryPane::kForcePaneId ? 0 : 1;
        state.ResumeTiming();
    }
    if (missed > 0)
        state.SkipWithError("a click did not bring up the unit pane");
}
BENCHMARK(BM_UnitClickToUnitPaneDrawn)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Played().Close();
    benchmark::Shutdown();
    return 0;
}
