// The player's orders on the bundled demo scaled to a thousand units, with 200
// game tasks for units of the player's side: sending them (the tidy, the send
// copy and the clone through the network archive that the single-player
// session makes), rebuilding the plan's groups, and the once-a-minute notice
// when no fire task is due to expire.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>

#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSendOrdersAction.h"

#include "BenchScaledGame.h"

namespace {

// Fills the plan of a scaled demo game with tasks and times three operations on it. The game is
// built once and shared, so the benchmarks work on the same plan and one may find it as another
// left it. Each first asks whether the full number of tasks was made and gives up with an error if
// not.
constexpr int kTasks = 200;

class OrdersDemo : public scaleddemo::ScaledDemoGame {
public:
    // Takes units in database order, skipping other sides and units whose status is not 0, until
    // 200 have a task. With fewer suitable units, or no open game, the demo stays not ready.
    OrdersDemo() : ScaledDemoGame(false)
    {
        if (!IsOpen())
            return;
        GamePlan* plan = &Plan();
        const ScenScenario& scenario = *document->GetScenario();
        int made = 0;
        for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && made < kTasks;
             it.Next()) {
            ScenRealForce* unit = it.Current();
            if (!unit || unit->GetSide() != side || unit->GetStatus() != 0)
                continue;
            auto* task = new GameTask(plan);
            task->GetForceGroup().SetRootForce(unit);
            // Every third task from the first is an attack: 67 attacks and 133 moves in 200.
            task->SetType(made % 3 == 0 ? kTaskAttack : kTaskMove);
            task->SetStartTime(scenario.GetCurrentTime());
            task->SetEndTime(scenario.GetEndTime());
            const ZRPoint<int32_t> at = unit->GetLocation();
            task->SetWaypoints({at, ZRPoint<int32_t>(at.GetX() + 500, at.GetY() + 500)});
            plan->AppendTask(task);
            ++made;
        }
        plan->RebuildGroups();
        m_ready = made == kTasks;
    }
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};

OrdersDemo& Demo()
{
    // Built on the first call, which is the readiness check ahead of a timed loop, so loading is
    // not measured.
    static OrdersDemo demo;
    return demo;
}

// Every task modified: the largest send.
void BM_SendOrders(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    GamePlan& plan = Demo().Plan();
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before ended by clearing the changes, so the tasks are marked again or later
        // passes would send a plan without changes.
        for (GameTask* task : plan.GetTasks())
            task->MarkChangedAndFlag(3);
        state.ResumeTiming();
        plan.RemoveTasksOfLostForces();
        plan.ExpireFireTasks();
        plan.RebuildGroups();
        GNSendOrdersAction action;
        // Must come before the changes are cleared below, and after the tidy and the regrouping,
        // so that it captures their result.
        action.CaptureOrders(plan);
        // The clone and the action are destroyed at the end of the pass with the clock running, so
        // their release is part of the measured time.
        CPtr<GNAction> received = GNSinglePlayerNetwork::Clone(action);
        benchmark::DoNotOptimize(received.Get());
        plan.ClearChanges();
    }
    state.counters["tasks"] = static_cast<double>(plan.GetTasks().size());
}
BENCHMARK(BM_SendOrders)->Unit(benchmark::kMillisecond);

void BM_RebuildGroups(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    GamePlan& plan = Demo().Plan();
    // Nothing changes between passes, so this is the cost of a rebuild even when the groups are
    // already up to date.
    for (auto _ : state)
        plan.RebuildGroups();
}
BENCHMARK(BM_RebuildGroups)->Unit(benchmark::kMillisecond);

void BM_MinuteUpdateWithoutFireTasks(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    GamePlan& plan = Demo().Plan();
    // The demo creates just moves and attacks, so the notice finds none of its tasks to expire.
    for (auto _ : state)
        plan.Update(GamePlan::kNotifyMinute, nullptr);
}
BENCHMARK(BM_MinuteUpdateWithoutFireTasks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
