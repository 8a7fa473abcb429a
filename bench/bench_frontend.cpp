// The game window over the demo at 1024 x 768: a click on the display tool
// bar's "Unit Info" button through the desktop's input, to the bar with its
// labels repainted (the map view is hidden, so its redraw is not counted), and
// the window's layout at a resize, and a click on a speed button to the speed
// handed to the document (no game runs, so no game thread's pause is waited for),
// the weather picture taking a new hour, composed and drawn, and one step of
// the about box's credits with their panel redrawn; a report added to a
// message tab of 500 rows and the list drawn, and the fire support list
// filled from 200 orders of the player's plan. On the demo scaled to a
// thousand units: the order-of-battle tree's rebuild and the summary pane's
// minute refresh, and the side bar's choice of the unit pane for one unit and
// that pane's minute refresh. The player's order on the demo in the task edit
// pane: a radio click through to the task and the window's orders timer, and
// the pane's refresh; and a task button press on the tool palette to the
// new-task tool current and the palette drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32GameView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/game/FGGameSpeedControl.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/game/FGSideBar.h"
#include "frontend/game/FGWeatherControl.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "frontend/game/FGToolBars.h"
#include "frontend/summary/FGArtyTab.h"
#include "frontend/summary/FGMessageTab.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"
#include "ksui/controls/KSButtonControl.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/resources.h"
#include "support/ScenarioBuilder.h"
#include "BenchScaledGame.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGDataSummaryPane.h"
#include "ksui/controls/KSSliderControl.h"
#include "scenario/units/ScenRealForce.h"
#include "frontend/summary/FGForceTreeTab.h"
#include "frontend/summary/FGScenarioTab.h"
#include "frontend/summary/FGSummaryPane.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "display/tools/MapTools.h"
#include "foundation/base/ZRObserver.h"
#include "frontend/orders/FGToolPalette.h"
#include "frontend/panes/FGTaskEditPane.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/model/ScenTaskCodes.h"

namespace {

class BenchTop : public platform::Window {
public:
    BenchTop() : platform::Window("BenchFrontEndTop") {}
};

struct DemoWindow {
    DemoWindow()
    {
        scentest::RegisterClasses();
        platform::RegisterResourceModule(&FrontEndResources());
        platform::SetScreenSize({1024, 768});
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        document = std::make_unique<Win32GameDocument>();
        try {
            document->OpenScenario(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the demo did not open: %s\n", e.what());
            return;
        } catch (...) {
            return;
        }
        document->InitialiseMapDrawing(false);
        namespace st = platform::styles;
        if (!platform::CreateWindowEx(top, 0, "Halberd", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr,
                                      0))
            return;
        window = std::make_unique<FGGameWindow>(*document);
        ready = window->Create(&top);
        Pump();
    }
    // Before the program's end, while the thread's message queue still exists.
    void Close()
    {
        window.reset();
        if (top.IsCreated())
            platform::DestroyWindow(top);
        Pump();
    }
    static void Pump()
    {
        while (platform::PumpOneMessage()) {
        }
    }
    std::unique_ptr<Win32GameDocument> document;
    BenchTop top;
    std::unique_ptr<FGGameWindow> window;
    bool ready = false;
};

DemoWindow& Demo()
{
    static DemoWindow demo;
    return demo;
}

void BM_DisplayBarClick(benchmark::State& state)
{
    DemoWindow& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo window could not be made");
        return;
    }
    platform::ShowWindow(*demo.window->GetView(), platform::ShowState::Hidden);
    DemoWindow::Pump();
    FGDisplayToolBar* bar = demo.window->GetDisplayToolBar();
    KSControl* button = bar->GetButton(FGDisplayToolBar::kUnitInfo);
    const platform::Point inWindow = button->GetPositionInWindow();
    const platform::Point screen = platform::ClientToScreen(*bar->GetHost(), {inWindow.x + 20, inWindow.y + 10});
    platform::InjectMouseMove(screen);
    DemoWindow::Pump();
    for (auto _ : state) {
        platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
        platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
        DemoWindow::Pump();
    }
    benchmark::DoNotOptimize(button->GetControlText());
    platform::ShowWindow(*demo.window->GetView(), platform::ShowState::Shown);
    DemoWindow::Pump();
}
BENCHMARK(BM_DisplayBarClick)->Unit(benchmark::kMicrosecond);

void BM_LayoutAtAResize(benchmark::State& state)
{
    DemoWindow& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo window could not be made");
        return;
    }
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        demo.window->Resize(wide ? platform::Rect{0, 0, 1280, 800} : platform::Rect{0, 0, 1024, 768});
    }
    DemoWindow::Pump();
}
BENCHMARK(BM_LayoutAtAResize)->Unit(benchmark::kMicrosecond);

void BM_SpeedButtonClick(benchmark::State& state)
{
    DemoWindow& demo = Demo();
    if (!demo.ready) {
        state.SkipWithError("the demo window could not be made");
        return;
    }
    FGSideBar* bar = demo.window->GetSideBar();
    FGGameSpeedControl* speed = bar->GetSpeedControl();
    platform::Point screens[2];
    for (int i = 0; i < 2; ++i) {
        const platform::Point inWindow = speed->GetSpeedButton(i + 1)->GetPositionInWindow();
        screens[i] = platform::ClientToScreen(*bar->GetHost(), {inWindow.x + 7, inWindow.y + 9});
    }
    int next = 0;
    for (auto _ : state) {
        platform::InjectMouseMove(screens[next]);
        platform::InjectMouseButton(platform::MouseButton::Left, true, screens[next]);
        platform::InjectMouseButton(platform::MouseButton::Left, false, screens[next]);
        DemoWindow::Pump();
        if (speed->GetRequestedSpeed() != next + 1) {
            state.SkipWithError("the click did not reach the speed");
            return;
        }
        next = 1 - next;
    }
}
BENCHMARK(BM_SpeedButtonClick)->Unit(benchmark::kMicrosecond);

void BM_WeatherNewHour(benchmark::State& state)
{
    DemoWindow& demo = Demo();
    ScenScenario* root = demo.ready ? demo.document->GetScenario() : nullptr;
    ScenWeatherRegion* region = root ? root->GetDefaultWeatherRegion() : nullptr;
    ScenDailyWeather* day = region ? region->GetDayAt(root->GetCurrentTime()) : nullptr;
    if (!day) {
        state.SkipWithError("the demo's weather could not be read");
        return;
    }
    ScenHourlyWeather& hour = day->GetHour(root->GetCurrentTime().GetHour());
    region->SetCurrentTime(root->GetCurrentTime());
    const ScenHourlyWeather original = hour;
    FGWeatherControl* weather = demo.window->GetSideBar()->GetWeatherControl();
    platform::Image image(64, 64);
    platform::DeviceContext dc(image);
    weather->Draw(dc); // the pictures loaded
    int strength = 0;
    for (auto _ : state) {
        strength = strength == 2 ? 1 : 2;
        hour.strength = strength;
        hour.baseType = 1;
        weather->Refresh();
        weather->Draw(dc);
    }
    benchmark::DoNotOptimize(image.GetColor(30, 30));
    hour = original;
}
BENCHMARK(BM_WeatherNewHour)->Unit(benchmark::kMicrosecond);

void BM_CreditsStep(benchmark::State& state)
{
    platform::RegisterResourceModule(&FrontEndResources());
    platform::Image background;
    if (!FGAboutBox::LoadBackground(background)) {
        state.SkipWithError("the about box's picture is missing");
        return;
    }
    const platform::Rect panel = FGAboutBox::kPanel;
    KSContainerControl parent;
    parent.Create({0, 0, 1024, 768}, nullptr, "", 1);
    auto* credits = new FGScrollingCreditsControl("Halberd", "");
    credits->Create(panel, &parent, "", static_cast<std::uint32_t>(-1));
    platform::Image image(panel.Width(), panel.Height());
    platform::DeviceContext dc(image);
    credits->Draw(dc);
    for (int i = 0; i < 60; ++i) // past the still steps, so that each step moves them
        credits->Step();
    for (auto _ : state) {
        credits->Step();
        dc.BitBlt(0, 0, panel.Width(), panel.Height(), background, panel.left, panel.top, platform::RasterOp::Copy);
        credits->Draw(dc);
    }
    benchmark::DoNotOptimize(image.GetColor(10, 10));
    credits->Destroy();
}
BENCHMARK(BM_CreditsStep)->Unit(benchmark::kMicrosecond);

void BM_MessageTabReportAndDraw(benchmark::State& state)
{
    platform::RegisterResourceModule(&FrontEndResources());
    KSContainerControl parent;
    parent.Create({0, 0, 224, 400}, nullptr, "", 1);
    auto* tab = new FGMessageTab();
    tab->Initialise(&parent);
    FGMessageListControl* list = tab->GetList();
    const std::string text = "Sir, the second battalion has reached its objective and is digging in";
    for (int i = 0; i < 500; ++i)
        list->AddMessage(FGMessageListControl::PriorityColour(1 + i % 3), nullptr, ZRPoint<int32_t>::Null(),
                         "D1, 06:00", text, 1 + i % 3);
    platform::Image image(list->GetControlRect().Width(), list->GetControlRect().Height());
    platform::DeviceContext dc(image);
    list->Draw(dc);
    for (auto _ : state) {
        list->AddMessage(FGMessageListControl::PriorityColour(2), nullptr, ZRPoint<int32_t>::Null(), "D1, 07:00",
                         text, 2);
        list->Draw(dc);
    }
    benchmark::DoNotOptimize(image.GetColor(10, 10));
    tab->Destroy();
}
// a fixed count, so that the list stays near its 500 rows
BENCHMARK(BM_MessageTabReportAndDraw)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ArtyListFillWith200Orders(benchmark::State& state)
{
    DemoWindow& demo = Demo();
    GamePlan* plan = demo.ready ? demo.document->GetGamePlan() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!plan || !scenario) {
        state.SkipWithError("the demo did not open");
        return;
    }
    // the demo's units that can bombard, each ordered in turn; the opened
    // demo draws no units, so each gets an animated unit of its own here
    struct BenchArtyUnit : GameAnimForce {
        void BeginMove() override {}
    };
    std::vector<ScenRealForce*> guns;
    std::vector<std::unique_ptr<BenchArtyUnit>> animated;
    for (const CPodIDPtr<ScenSide>& side : scenario->GetSides())
        if (side.Get())
            for (const CPodIDPtr<ScenRealForce>& entry : side.Get()->GetForces())
                if (ScenRealForce* unit = entry.Get();
                    unit && !unit->GetAnimForce() && unit->GetEstabForce() && unit->GetEstabForce()->CanBombard()) {
                    animated.push_back(std::make_unique<BenchArtyUnit>());
                    animated.back()->SetForce(unit);
                    animated.back()->GetData().SetEstabForce(unit->GetEstabForce());
                    unit->SetAnimForce(animated.back().get());
                    guns.push_back(unit);
                }
    if (guns.empty()) {
        state.SkipWithError("no unit of the demo can bombard");
        return;
    }
    std::vector<GameTask*> added;
    for (int i = 0; i < 200; ++i) {
        auto* task = new GameTask(plan, 900000 + i);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(guns[static_cast<std::size_t>(i) % guns.size()]);
        plan->AppendTask(task);
        added.push_back(task);
    }
    KSContainerControl parent;
    parent.Create({0, 0, 224, 400}, nullptr, "", 1);
    auto* tab = new FGArtyTab();
    tab->Initialise(&parent, nullptr);
    for (auto _ : state)
        tab->GetList()->Fill();
    state.counters["rows"] = static_cast<double>(tab->GetList()->GetRows().size());
    tab->Destroy();
    for (GameTask* task : added)
        plan->RemoveTask(task, true, false);
    for (ScenRealForce* unit : guns)
        unit->SetAnimForce(nullptr);
}
BENCHMARK(BM_ArtyListFillWith200Orders)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The scaled demo of a thousand units loaded for a player of its first side,
// with the side bar's data summary control built on it and 20 objective
// markers, from the side's scoring tasks, taken round again as needed.
class SummaryOnTheScaledDemo {
public:
    SummaryOnTheScaledDemo() : game(false)
    {
        if (!game.IsOpen())
            return;
        platform::RegisterResourceModule(&FrontEndResources());
        player = game.LoadHumanPlayersGame();
        if (!player)
            return;
        side = game.document->GetPlayerSide();
        std::vector<ScenTask*> tasks;
        for (const auto& condition : side ? side->GetVictoryConditions() : ScenSide::VictoryConditionList())
            if (ScenTask* task = condition.Get() ? condition.Get()->GetTask() : nullptr)
                tasks.push_back(task);
        for (size_t i = 0; !tasks.empty() && markers.size() < 20; ++i) {
            markers.emplace_back(new GameAnimTask(tasks[i % tasks.size()], GameAnimTask::kObjective));
            markers.back()->RefreshData();
            markers.back()->RefreshWayPoints(false, nullptr);
        }
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        pane = control->GetSummaryPane();
    }
    bool IsReady() const { return pane && pane->GetForceTreeTab()->GetTree() && markers.size() == 20; }

    class Host : public KSContainerControl {
    };
    scaleddemo::ScaledDemoGame game;
    CPtr<ScenHumanPlayer> player;
    ScenSide* side = nullptr;
    std::vector<CPtr<GameAnimTask>> markers;
    Host host;
    FGDataSummaryControl* control = nullptr;
    FGSummaryPane* pane = nullptr;
};

SummaryOnTheScaledDemo& ScaledSummary()
{
    static SummaryOnTheScaledDemo summary;
    return summary;
}

// The order-of-battle tree rebuilt in the player structure (no map view) for
// the side's on-map root, every unit admitted.
void BM_OrderOfBattleRebuild(benchmark::State& state)
{
    SummaryOnTheScaledDemo& summary = ScaledSummary();
    if (!summary.IsReady()) {
        state.SkipWithError("the scaled demo did not open with its summary pane");
        return;
    }
    FGForceTreeTab* tab = summary.pane->GetForceTreeTab();
    for (auto _ : state)
        tab->GetTree()->Rebuild();
    state.counters["units"] = tab->GetUnitCount();
}
BENCHMARK(BM_OrderOfBattleRebuild)->Unit(benchmark::kMillisecond);

// The summary pane's refresh once a game minute: the header, the briefing and
// the tree's count, and the objectives tab over its 20 rows.
void BM_SummaryPaneMinuteRefresh(benchmark::State& state)
{
    SummaryOnTheScaledDemo& summary = ScaledSummary();
    if (!summary.IsReady()) {
        state.SkipWithError("the scaled demo did not open with its summary pane");
        return;
    }
    FGScenarioTab* objectives = summary.pane->GetScenarioTab();
    for (auto _ : state) {
        summary.pane->UpdatePane();
        objectives->Refresh(summary.side, summary.markers);
    }
    state.counters["rows"] = double(objectives->GetList()->GetRows().size());
}
BENCHMARK(BM_SummaryPaneMinuteRefresh)->Unit(benchmark::kMicrosecond);

// The side bar's choice of pane for one own unit selected, ending at the unit
// pane filled from its snapshot; and that pane's refresh once a game minute.
void BM_ChoosePaneForAUnit(benchmark::State& state)
{
    SummaryOnTheScaledDemo& summary = ScaledSummary();
    ScenRealForce* root = summary.side ? summary.side->GetOnMapRootForce() : nullptr;
    if (!summary.IsReady() || !root || !root->GetAnimForce()) {
        state.SkipWithError("the scaled demo did not open with its summary pane");
        return;
    }
    summary.pane->GetTabControl()->SetActiveTab(FGSummaryPane::kObjectivesTab);
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(root->GetAnimForce(), 4));
    for (auto _ : state)
        summary.control->ChoosePane();
    if (summary.control->GetCurrentPane()->GetPaneId() != FGDataSummaryPane::kForcePaneId)
        state.SkipWithError("the unit pane was not chosen");
}
BENCHMARK(BM_ChoosePaneForAUnit)->Unit(benchmark::kMicrosecond);

void BM_UnitPaneMinuteRefresh(benchmark::State& state)
{
    SummaryOnTheScaledDemo& summary = ScaledSummary();
    ScenRealForce* root = summary.side ? summary.side->GetOnMapRootForce() : nullptr;
    if (!summary.IsReady() || !root || !root->GetAnimForce()) {
        state.SkipWithError("the scaled demo did not open with its summary pane");
        return;
    }
    summary.pane->GetTabControl()->SetActiveTab(FGSummaryPane::kObjectivesTab);
    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(root->GetAnimForce(), 4));
    summary.control->ChoosePane();
    if (summary.control->GetCurrentPane()->GetPaneId() != FGDataSummaryPane::kForcePaneId) {
        state.SkipWithError("the unit pane was not chosen");
        return;
    }
    for (auto _ : state)
        summary.control->RefreshCurrentPane();
}
BENCHMARK(BM_UnitPaneMinuteRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

class BenchEditPaneHost : public KSContainerControl {};

// A Move of one of the demo's units in the player's plan, its way-point
// selected, so that the side bar's data summary shows the task edit pane.
struct EditPaneOnTheDemo {
    explicit EditPaneOnTheDemo(DemoWindow& demo)
    {
        plan = demo.ready ? demo.document->GetGamePlan() : nullptr;
        ScenScenario* scenario = ScenScenario::Get();
        if (!plan || !scenario)
            return;
        ScenRealForce* unit = nullptr;
        for (const CPodIDPtr<ScenSide>& side : scenario->GetSides())
            if (side.Get() && !unit)
                for (const CPodIDPtr<ScenRealForce>& entry : side.Get()->GetForces())
                    if (entry.Get() && entry.Get()->GetEstabForce()) {
                        unit = entry.Get();
                        break;
                    }
        if (!unit)
            return;
        task = new GameTask(plan, 910000);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(unit);
        const ZRDateTime now = scenario->GetCurrentTime();
        task->SetType(kTaskMove);
        task->SetStartTime(now);
        task->SetStartAtTime(now);
        task->SetEndTime(scenario->GetEndTime());
        task->SetFormationType(2);
        task->SetRouteType(1);
        task->AppendWaypoint(unit->GetLocation());
        plan->AppendTask(task);
        marker = new GameAnimTask(task, GameAnimTask::kPlayerOrder);
        wayPoint = new GameAnimWayPoint(marker.Get(), *task, 0);
        marker->GetData().ReadFromGameTask(*task);
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedWayPoint(wayPoint.Get(), 14));
        ToolSelections::DeliverChangeNotice();
        if (control->GetCurrentPane() && control->GetCurrentPane()->GetPaneId() == FGDataSummaryPane::kTaskEditPaneId)
            pane = static_cast<FGTaskEditPane*>(control->GetCurrentPane());
    }
    ~EditPaneOnTheDemo()
    {
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
        ToolSelections::DeliverChangeNotice();
        wayPoint = nullptr;
        marker = nullptr;
        if (task)
            plan->RemoveTask(task, true, false);
    }
    GamePlan* plan = nullptr;
    GameTask* task = nullptr;
    CPtr<GameAnimTask> marker;
    CPtr<GameAnimWayPoint> wayPoint;
    BenchEditPaneHost host;
    FGDataSummaryControl* control = nullptr;
    FGTaskEditPane* pane = nullptr;
};

void BM_TaskEditPaneRadioClick(benchmark::State& state)
{
    EditPaneOnTheDemo edit(Demo());
    auto* slow = edit.pane ? dynamic_cast<KSRadioButtonControl*>(edit.pane->GetControl(1150)) : nullptr;
    auto* fast = edit.pane ? dynamic_cast<KSRadioButtonControl*>(edit.pane->GetControl(1149)) : nullptr;
    if (!slow || !fast) {
        state.SkipWithError("the task edit pane did not show the order's speed");
        return;
    }
    bool odd = false;
    for (auto _ : state) {
        KSRadioButtonControl* button = (odd = !odd) ? slow : fast;
        button->Select(true);
        edit.pane->ReceiveNotification(kKSNotify_RadioButtonClicked, button);
        // the plan's change reaches the window as the message loop hands it on
        ZRDeferredNotifications::Deliver();
    }
    benchmark::DoNotOptimize(edit.task->GetMoveRate());
    if (!Demo().window->IsOrdersPending())
        state.SkipWithError("the edits did not reach the game window's orders timer");
    DemoWindow::Pump();
}
BENCHMARK(BM_TaskEditPaneRadioClick)->Unit(benchmark::kMicrosecond);

void BM_TaskEditPaneUpdate(benchmark::State& state)
{
    EditPaneOnTheDemo edit(Demo());
    if (!edit.pane) {
        state.SkipWithError("the task edit pane did not show");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(edit.pane->UpdatePane());
}
BENCHMARK(BM_TaskEditPaneUpdate)->Unit(benchmark::kMicrosecond);

void BM_TaskButtonPressAndRepaint(benchmark::State& state)
{
    BenchEditPaneHost host;
    auto* palette = new FGToolPalette();
    palette->Create(4, 161, &host);
    FGOrdersTab* orders = palette->GetOrdersTab();
    FGTaskToolButton* move = orders->FindTaskButton(kTaskMove);
    FGTaskToolButton* attack = orders->FindTaskButton(kTaskAttack);
    if (!move || !attack) {
        state.SkipWithError("the palette has no Move or Attack button");
        return;
    }
    const platform::Size size = palette->GetControlSize();
    platform::Image picture(size.cx, size.cy, platform::RGB(0, 0, 0));
    platform::DeviceContext dc(picture);
    bool odd = false;
    for (auto _ : state) {
        FGTaskToolButton* button = (odd = !odd) ? move : attack;
        button->Enable(true);
        button->OnLButtonDown({5, 5});
        palette->Draw(dc);
    }
    if (maptools::GetActiveToolCode() != 4)
        state.SkipWithError("the new-task tool was not made current");
    maptools::ResetTools();
}
BENCHMARK(BM_TaskButtonPressAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Demo().Close();
    benchmark::Shutdown();
    return 0;
}
