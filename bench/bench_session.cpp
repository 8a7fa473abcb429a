// The game session on the game thread's path: one cycle's empty look at the
// action list and the question whether the next minute may start; and the
// single player's clone of an orders action of 200 game tasks (written as its
// message, read back as a new action).
#include <benchmark/benchmark.h>

#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/base/ZRDateTime.h"
#include "scenario/model/ScenTaskCodes.h"
#include "session/game/GNNetwork.h"
#include "session/game/GNSendOrdersAction.h"
#include "support/ScenarioBuilder.h"

namespace {

void BM_EmptyCycle(benchmark::State& state)
{
    GNSinglePlayerNetwork network(false);
    GNNetwork& session = network;
    for (auto _ : state) {
        CPtr<GNAction> action = session.PopNextAction();
        benchmark::DoNotOptimize(action);
        benchmark::DoNotOptimize(session.MayStartNextMinute());
    }
}
BENCHMARK(BM_EmptyCycle);

void BM_CloneOrders200(benchmark::State& state)
{
    scentest::RegisterClasses();
    GNSinglePlayerNetwork network(false);
    GamePlan plan;
    for (int i = 0; i < 200; ++i) {
        auto* task = new GameTask(&plan, 100 + i);
        task->SetType(kTaskDefend);
        task->SetStartTime(ZRDateTime(1000));
        task->SetEndTime(ZRDateTime(1600));
        task->SetLocation({100 * i, 200});
        plan.AppendTask(task);
    }
    GNSendOrdersAction action;
    action.CaptureOrders(plan);
    if (action.GetPlan().GetTasks().size() != 200)
        state.SkipWithError("the send copy lost tasks");
    for (auto _ : state) {
        CPtr<GNAction> clone = GNSinglePlayerNetwork::Clone(action);
        benchmark::DoNotOptimize(clone);
    }
}
BENCHMARK(BM_CloneOrders200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
