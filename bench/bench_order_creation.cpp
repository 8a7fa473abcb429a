// Giving units an order on the bundled demo scaled to a thousand units: a
// click for a division headquarters and two of its battalions (the task
// replaced each time, its units taken from the other tasks and its route
// re-checked), and a way-point dragged on a Move task with its adjustment.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

#include "BenchScaledGame.h"

namespace {

class CreationDemo : public scaleddemo::ScaledDemoGame {
public:
    CreationDemo() : ScaledDemoGame(true)
    {
        if (!IsOpen())
            return;
        GamePlan* plan = &Plan();
        plan->RebuildGroups();
        // The first headquarters below the root with two units below it.
        const ScenForceGroup& tree = plan->GetGroup(GamePlan::kCommandTreeGroup);
        for (const ScenForceNode* node : tree.GetChildren()) {
            if (node->GetChildCount() < 2 || !node->GetObject())
                continue;
            selection.push_back(node->GetObject());
            for (const ScenForceNode* child : node->GetChildren())
                if (selection.size() < 3 && child->GetObject())
                    selection.push_back(child->GetObject());
            break;
        }
        m_ready = selection.size() == 3;
    }
    bool IsReady() const { return m_ready; }
    std::vector<ScenBaseForce*> selection;

private:
    bool m_ready = false;
};

CreationDemo& Demo()
{
    static CreationDemo demo;
    return demo;
}

void BM_CreateTaskForSelection(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    GamePlan& plan = Demo().Plan();
    const ZRPoint<int32_t> at = Demo().selection.front()->GetLocation();
    const ZRPoint<int32_t> click(at.GetX() + 1500, at.GetY() + 1500);
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.CreateTaskForSelection(kTaskMove, click, Demo().selection, {}, true));
    state.counters["units"] = static_cast<double>(plan.GetTasks().back()->GetForceGroup().GetNodeCount());
}
BENCHMARK(BM_CreateTaskForSelection)->Unit(benchmark::kMillisecond);

void BM_MoveWaypoint(benchmark::State& state)
{
    if (!Demo().IsReady()) {
        state.SkipWithError("the demo's source, map or establishment is missing: build the content target");
        return;
    }
    GamePlan& plan = Demo().Plan();
    ScenBaseForce* battalion = Demo().selection.back();
    const ZRPoint<int32_t> at = battalion->GetLocation();
    GameTask* task = plan.CreateTaskForSelection(kTaskMove, {at.GetX() + 800, at.GetY()}, {battalion}, {}, true);
    task->InsertFirstWaypoint({at.GetX() + 400, at.GetY()});
    const ZRPoint<int32_t> ends[2] = {{at.GetX() + 1200, at.GetY() + 300}, {at.GetX() + 1300, at.GetY() - 300}};
    int i = 0;
    for (auto _ : state) {
        task->MoveWaypoint(task->GetWaypointCount() - 1, ends[i]);
        i = 1 - i;
    }
}
BENCHMARK(BM_MoveWaypoint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
