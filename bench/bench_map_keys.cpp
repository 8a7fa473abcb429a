// The map's key commands: a letter command through the tool view, the key
// handler and the tool notices; a tool switch with two tool views; Tab over
// the demo's player command; and the steps of a full report ring.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/app/documents/DocumentTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolViewReports.h"
#include "display/tools/Win32ToolView.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/message.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

namespace {

// A tool view over no window that draws nothing.
class KeyBenchView : public Win32ToolView {
public:
    // There is no window behind this view, so the two overrides below answer and draw in its
    // place.
    KeyBenchView() : Win32ToolView(nullptr) {}
    bool HasClientArea() const override { return true; }
    void Redraw() override {}
};

// Ignores what a notice says and counts the calls, which shows that the key command did reach the
// observers.
class NoticeCounter : public ZRObserver {
public:
    void Update(int, void*) override { ++count; }
    int count = 0;
};

void BM_LetterCommandThroughTheToolView(benchmark::State& state)
{
    maptools::SelectTool(ToolArrow::kCode);
    KeyBenchView view;
    NoticeCounter counter;
    maptools::ToolNotices().Attach(&counter);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.FilterMessage(platform::msg::KeyDown, 'Q', 1));
    // The counter is a local while the notices outlive this function, so it must be detached
    // before it goes out of scope.
    maptools::ToolNotices().Detach(&counter);
    // The total over all iterations, not a figure for each key press.
    state.counters["notices"] = counter.count;
    // The active tool is shared by the whole program, so it is reset for the benchmark that runs
    // next.
    maptools::ResetTools();
}
BENCHMARK(BM_LetterCommandThroughTheToolView)->Unit(benchmark::kMicrosecond);

void BM_SelectToolWithTwoViews(benchmark::State& state)
{
    // The two views are not passed to SelectTool; they only have to exist while the tool changes.
    KeyBenchView first;
    KeyBenchView second;
    int32_t code = ToolArrow::kCode;
    for (auto _ : state) {
        // Alternates the codes, beginning with ToolMag, so no iteration after the first selects
        // the tool that is already active.
        code = code == ToolArrow::kCode ? ToolMag::kCode : ToolArrow::kCode;
        maptools::SelectTool(code);
    }
    maptools::ResetTools();
}
BENCHMARK(BM_SelectToolWithTwoViews)->Unit(benchmark::kMicrosecond);

// Lets a unit have an animation object without the display being built; the start of a move does
// nothing.
struct KeyBenchUnit : GameAnimForce {
    void BeginMove() override {}
};

// Keeps each force it is handed, in the order of the walk. The pointers are not owned and are good
// only while the document lives.
class KeyBenchTree : public ForceGroupProcessFunction {
public:
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        units.push_back(force);
        return false;
    }
    std::vector<ScenRealForce*> units;
};

// Shift+Tab over the demo's player command, every unit free of orders.
void BM_TabOverTheDemosPlayerCommand(benchmark::State& state)
{
    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(folder.Demo());
    for (CPodClassIterator<ScenCommand> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ") {
            // The player is added to the database and given its command before LoadGame receives
            // it. The break that follows also ends the iteration over a database that has just
            // been added to.
            CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
            document->GetScenarioDatabase()->Add(player.Get());
            player->SetCommand(it.Current());
            document->LoadGame(player.Get(), false);
            break;
        }
    KeyBenchTree tree;
    document->GetGamePlan()->GetGroup(GamePlan::kCommandTreeGroup).Apply(tree, false, nullptr);
    std::vector<std::unique_ptr<KeyBenchUnit>> made;
    for (ScenRealForce* unit : tree.units)
        if (!unit->GetAnimForce()) {
            made.push_back(std::make_unique<KeyBenchUnit>());
            made.back()->SetForce(unit);
            unit->SetAnimForce(made.back().get());
        }
    maptools::SelectTool(ToolArrow::kCode);
    KeyBenchView view;
    ToolEvent tab;
    // Key code 9 is Tab. The same event serves all iterations, so each press goes on from the
    // selection the last one left.
    tab.keyCode = 9;
    tab.shift = 1;
    tab.view = &view;
    for (auto _ : state)
        benchmark::DoNotOptimize(maptools::GetActiveTool()->OnKeyDown(tab));
    state.counters["units"] = double(tree.units.size());
    // The selection is released before the animation objects it may refer to. The units' pointers
    // are then cleared, for the made objects only, before the vector frees them.
    ToolSelections::ReleaseInstance();
    maptools::ResetTools();
    for (const auto& unit : made)
        unit->GetForce()->SetAnimForce(nullptr);
    document->StopGame();
}
BENCHMARK(BM_TabOverTheDemosPlayerCommand)->Unit(benchmark::kMicrosecond);

// Twelve live reports, the current one in the middle.
void FillReportRing(ToolViewReports& ring)
{
    // Emptying the ring first means that the kCapacity adds fill it with the new reports alone.
    ring.ExpireAll();
    for (int i = 0; i < ToolViewReports::kCapacity; ++i)
        ring.Add("Report " + std::to_string(i), ZRPoint<int32_t>(i, i), nullptr, 0, ToolViewReports::kShowTime, 0);
    // Six steps are half of the twelve reports, which moves the current one away from where the
    // adds left it.
    for (int i = 0; i < 6; ++i)
        ring.Next();
}

// Page Up then Page Down: the ring is as before after each pair.
void BM_ReportRingPreviousThenNext(benchmark::State& state)
{
    ToolViewReports ring;
    FillReportRing(ring);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ring.Previous());
        benchmark::DoNotOptimize(ring.Next());
    }
    // Previous and Next cancel out, so this figure should not depend on the number of iterations;
    // if it does, a pair has failed to return to its start.
    state.counters["current"] = ring.GetCurrent();
}
BENCHMARK(BM_ReportRingPreviousThenNext)->Unit(benchmark::kMicrosecond);

// No step is taken between the calls, so the same report is shown each time.
void BM_ReportRingShowCurrent(benchmark::State& state)
{
    ToolViewReports ring;
    FillReportRing(ring);
    for (auto _ : state)
        benchmark::DoNotOptimize(ring.ShowCurrent());
}
BENCHMARK(BM_ReportRingShowCurrent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
