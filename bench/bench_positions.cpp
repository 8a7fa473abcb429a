// The planner's position choice, task routes and sharing of sub-units on the
// generated 40 x 40 km map: a battalion's defensive position, a route across
// the map kept clear of 200 task locations and its proximity grid alone, and
// twelve companies dealt out to four task slots.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/plans/PositionChoice.h"
#include "ai/plans/RouteWaypoints.h"
#include "ai/plans/SubForceTasks.h"
#include "ai/plans/TaskRouteAvoidingTasks.h"
#include "map/ProximityGrid.h"
#include "scenario/formations/ScenSubForceGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using planworld::P;
using scentest::FixedDraw;

// Times the planner's choices on one shared world. The first benchmark to call TheGround builds
// it, and the others get the same battalion, tasks and map, so whatever one of them adds stays for
// the next. They fetch it before their timed loops, which keeps the cost of building it out of the
// figures. Two of them run the same move with and without the side's task locations, so their
// times can be compared directly.
constexpr int32_t kMapSize = 40000;
constexpr int kTaskLocations = 200;
constexpr int kCompanies = 12;
constexpr int kSlots = 4;

// A battalion of twelve companies in the west of the map, with 200 attack
// tasks of its side spread over the map.
struct Ground {
    Ground() : w(planworld::PlanningWorld::Ground::kGenerated, kMapSize)
    {
        // The fixed seed gives the same task locations on each run, so that times from different
        // runs can be compared.
        FixedDraw draw(1944);
        battalion = w.Unit(w.types.battalionHQ, nullptr, P(3000, 20000));
        // Companies stand in three rows of four, 100 m apart along a row and 300 m between rows: c
        // = 7 gives column 3, row 1, so (2800, 19800).
        for (int c = 0; c < kCompanies; ++c)
            w.Unit(w.types.rifleCompany, battalion, P(2500 + 100 * (c % 4), 19500 + 300 * (c / 4)));
        group = w.GroupOf(battalion);
        for (int i = 0; i < kTaskLocations; ++i) {
            // The margin keeps locations at least 1000 m inside the map: both coordinates lie from
            // 1000 to below 39000.
            const P at(1000 + draw.Below(kMapSize - 2000), 1000 + draw.Below(kMapSize - 2000));
            ScenTask* attack = scentest::AddTask(w.Db(), kTaskAttack, w.GroupOf(battalion), {at}, 0, 1000000);
            w.allies->AddAttackTask(attack);
        }
        // The goal is 34 km due east of the battalion, so the route has to cross most of the map.
        move = scentest::AddTask(w.Db(), kTaskMove, group, {P(37000, 20000)}, 0, 1000000);
        move->SetRouteType(kRouteQuickest);
    }

    planworld::PlanningWorld w;
    // These point into the world w and are not deleted here; the constructor body sets all three.
    ScenRealForce* battalion = nullptr;
    ScenForceGroup* group = nullptr;
    ScenTask* move = nullptr;
};

Ground& TheGround()
{
    // Built on the first call and never deleted, so no teardown of the world runs at program exit.
    static Ground* ground = new Ground();
    return *ground;
}

void BM_ChooseDefensivePosition(benchmark::State& state)
{
    Ground& g = TheGround();
    P chosen;
    for (auto _ : state) {
        chosen = ChooseDefensivePosition(P(6000, 20000), *g.group, kTaskDefend, nullptr, 0, true, P::Null(), nullptr,
                                         P::Null(), 0, nullptr);
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["men"] = g.group->GetValues(false)->personnel;
    if (chosen.IsNull())
        state.SkipWithError("no position");
}
BENCHMARK(BM_ChooseDefensivePosition)->Unit(benchmark::kMicrosecond);

void BM_TaskRouteAvoidingTasks(benchmark::State& state)
{
    Ground& g = TheGround();
    FPRouteOutput route;
    bool ok = true;
    for (auto _ : state) {
        // The call stands left of && so that it still runs after a failure; the other way round,
        // later iterations would skip the search and time nothing. One failure keeps ok false to
        // the end.
        ok = ComputeTaskRouteAvoidingTasks(*g.move, nullptr, P(37000, 20000), route, nullptr) && ok;
        benchmark::DoNotOptimize(route.GetPointCount());
    }
    state.counters["points"] = route.GetPointCount();
    if (!ok)
        state.SkipWithError("no route");
}
BENCHMARK(BM_TaskRouteAvoidingTasks)->Unit(benchmark::kMillisecond);

// The same search without the side's task locations, for comparison.
void BM_TaskRouteAlone(benchmark::State& state)
{
    Ground& g = TheGround();
    FPRouteOutput route;
    bool ok = true;
    for (auto _ : state) {
        // The request is filled afresh in each iteration, so copying the waypoints counts in the
        // time.
        RouteThroughWaypoints search;
        search.group = g.group;
        search.output = &route;
        search.start = g.battalion->GetLocation();
        g.move->CopyWaypointsTo(search.waypoints);
        ok = ComputeRouteThroughWaypoints(search) && ok;
        benchmark::DoNotOptimize(route.GetPointCount());
    }
    state.counters["points"] = route.GetPointCount();
    if (!ok)
        state.SkipWithError("no route");
}
BENCHMARK(BM_TaskRouteAlone)->Unit(benchmark::kMillisecond);

void BM_TaskLocationProximityGrid(benchmark::State& state)
{
    Ground& g = TheGround();
    std::vector<P> locations;
    g.w.allies->CollectAttackTaskLocations(locations);
    for (auto _ : state) {
        // A new grid each time keeps stamps from piling up; creating and freeing it are part of
        // the figure.
        std::unique_ptr<ProximityGrid> grid = CreateProximityGrid();
        grid->Stamp(locations, 2000, 90);
        benchmark::DoNotOptimize(grid->GetValues());
    }
    state.counters["locations"] = double(locations.size());
}
BENCHMARK(BM_TaskLocationProximityGrid)->Unit(benchmark::kMicrosecond);

void BM_DistributeSubForces(benchmark::State& state)
{
    Ground& g = TheGround();
    std::vector<ScenTask*> tasks;
    static const int kTypes[kSlots] = {kTaskAttack, kTaskDefend, kTaskSecure, kTaskMove};
    for (int i = 0; i < kSlots; ++i)
        tasks.push_back(scentest::AddTask(g.w.Db(), kTypes[i], g.w.GroupOf(g.battalion), {P(8000, 16000 + 2500 * i)},
                                          0, 1000000));
    for (auto _ : state) {
        // Only DistributeSubForces is meant to be timed, so its inputs are rebuilt with the clock
        // stopped. The clock runs again when the iteration ends, so destroying the slots and
        // sub-forces is counted.
        state.PauseTiming();
        SubForceList subs;
        CollectSubForces(*g.group, subs);
        SubForceObjective core;
        InitialiseSubForceTaskSlot(core, *g.group);
        std::vector<SubForceObjective> slots(kSlots);
        for (int i = 0; i < kSlots; ++i) {
            slots[size_t(i)].group = new ScenForceGroup();
            slots[size_t(i)].task = tasks[size_t(i)];
            slots[size_t(i)].location = tasks[size_t(i)]->GetLocation();
            // Priorities fall with the slot index: 4 for the attack, then 3, 2, and 1 for the
            // move.
            slots[size_t(i)].priority = CPodFloat(kSlots - i);
            // Each slot asks for a quarter of the strength in core, which must therefore be
            // initialised before this loop.
            slots[size_t(i)].requiredStrength = core.strength / kSlots;
        }
        // Runs after the loop above because each sub-force evaluates the whole set of slots, which
        // must be filled in by then.
        for (CPodPtr<ScenSubForceGroup>& sub : subs)
            sub->EvaluateObjectives(slots);
        state.ResumeTiming();
        DistributeSubForces(slots, subs, core);
        benchmark::DoNotOptimize(slots[0].group->GetNodeCount());
    }
}
BENCHMARK(BM_DistributeSubForces)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
