// Task routes: evaluating a long route, building a formation member's route
// along its leader's, and the ring search at its worst.
#include <benchmark/benchmark.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/TaskRouteWorld.h"

namespace {

using routeworld::P;
using routeworld::TaskRouteWorld;
using maptest::CellCentre;

// A 1,000-point route snaking across a 400 x 400-cell map, each point the
// next cell, with a few points in slow marsh.
void BM_EvaluateRoute1000(benchmark::State& state)
{
    TaskRouteWorld w(400, 400);
    for (int c = 100; c < 110; ++c)
        w.Put(c, 1, TerrainCode::kMarsh);
    FPRouteOutput route;
    for (int i = 0; i < 1000; ++i) {
        const int row = i / 390;
        const int step = i % 390;
        route.GetPoints().push_back(CellCentre(row % 2 == 0 ? 5 + step : 394 - step, 1 + row));
    }
    RouteCalculation calculation;
    FillRouteCalculation(calculation, route.GetPoints().front(), route.GetPoints().back(), 1, 1, 1, false, 500,
                         CPodFloat(8));
    bool ok = true;
    for (auto _ : state) {
        ok = route.Evaluate(calculation) && ok;
        benchmark::DoNotOptimize(route.GetPlainLength());
    }
    if (!ok)
        state.SkipWithError("evaluation failed");
}

// A flank guard 200 m beside a leader whose route runs 500 cells east.
void BM_FormationMemberRoute500(benchmark::State& state)
{
    TaskRouteWorld w(520, 30);
    ScenRealForce* leader = w.Unit(CellCentre(5, 10));
    ScenTask* boss = w.Task(w.Group(leader), kTaskMove, {CellCentre(505, 10)});
    boss->GetRoute().Rebuild(CPodFloat(), 0);
    ScenRealForce* member = w.Unit(CellCentre(5, 12));
    ScenTask* task = w.Task(w.Group(member), kTaskMove, {CellCentre(505, 12)});
    task->SetFormationMove(true);
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    subGroup->SetRole(kRoleRightGuard);
    ZRPolarCoord<int32_t> offset;
    offset.SetAngle(-(ZRPi / 2));
    offset.SetDistance(200);
    subGroup->SetOffset(offset);
    task->SetFormationSubGroup(subGroup);
    auto* plan = w.Add(new ScenMissionPlan());
    plan->SetBossTask(boss);
    task->SetMissionPlan(plan);
    for (auto _ : state) {
        task->GetRoute().Rebuild(CPodFloat(), 0);
        benchmark::DoNotOptimize(task->GetRoute().GetRouteOutput().GetPointCount());
    }
    state.counters["leader points"] = boss->GetRoute().GetRouteOutput().GetPointCount();
    state.counters["member points"] = task->GetRoute().GetRouteOutput().GetPointCount();
    if (task->GetRoute().GetStatus() != 0 || task->GetRoute().GetFormationIndexList().empty())
        state.SkipWithError("no formation route");
}

// Every cell but the far corner is lake: the search visits every ring.
void BM_WorstRingSearch(benchmark::State& state)
{
    TaskRouteWorld w(400, 400);
    for (int r = 0; r < 400; ++r)
        for (int c = 0; c < 400; ++c)
            if (r != 399 || c != 399)
                w.Table().SetCellCode(w.Table().GetCellIndex(c, r), TerrainCode::kLake, 100);
    w.Table().DropMovementTables();
    w.Table().GetMovementGrid(1, 0);
    for (auto _ : state) {
        P p = CellCentre(0, 0);
        SnapToPassableLocation(w.Table(), p, 1, 0);
        benchmark::DoNotOptimize(p);
        if (p != CellCentre(399, 399))
            state.SkipWithError("not found");
    }
}

}  // namespace

BENCHMARK(BM_EvaluateRoute1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormationMemberRoute500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstRingSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
