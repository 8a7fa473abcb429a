// A game minute of marching and digging in: half the units march in road
// column along their routes, half dig in where they stand; each minute every
// unit's step runs through the game loop's driver with its upkeep, both
// intelligence pictures and its visible threats.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/ZRFormationType.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

using scentest::FixedDraw;

// Units are laid out by halves of this square: the west side from x = 0, the east side from x =
// 20000.
constexpr int32_t kMapSize = 40000;

// The constructor sets up a whole running battle in a fixed order: establishment, scenario, map,
// sides and units, then force groups and grids, control, tasks, and last the game loop's driver.
// Each step uses what the earlier ones made, so a new step belongs after the things it reads.
struct Front {
    explicit Front(int units)
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        EstabForce* rifles = new EstabForce();
        estabDb.Add(rifles);
        rifles->SetName("Rifle company");
        rifles->SetTargetClass(2);
        rifles->SetPersonnel(120);
        rifles->SetSize(6);
        rifles->SetSpeed(0, CPodFloat(6));
        rifles->SetSpeed(1, CPodFloat(4));
        rifles->SetDeploymentDuration(2, ZRDuration(20));
        estab.alliedArmy->AddForce(rifles);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
        // The scenario lasts 43200 minutes, far more than the few minutes a run plays, so its end
        // is not reached while the march is timed.
        builder->Settings("Minute step", start, start + ZRDuration(30 * 1440));
        builder->AddWeatherRegion("Front");
        map = &scentest::GeneratedMap(kMapSize, 11);
        scentest::AttachMap(builder->Root(), *map);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
        // Both sides draw from this one sequence, west first, so another unit count on the west
        // also moves the units of the east.
        FixedDraw draw(2026);
        std::vector<std::pair<ScenRealForce*, P>> marchers;
        std::vector<ScenRealForce*> diggers;
        // The count includes the top unit, hence the loop from 1. With 500 units a side there is
        // one headquarters without a task, 249 marchers (even i) and 250 diggers (odd i).
        auto spread = [&](ScenSide& side, int32_t x0, int count) {
            ScenRealForce* top =
                scentest::AddTopUnit(side, estab.alliedDivisionHQ, P(x0 + kMapSize / 4, kMapSize / 2));
            for (int i = 1; i < count; ++i) {
                const P at(x0 + draw.Below(kMapSize / 2), draw.Below(kMapSize));
                ScenRealForce* unit = scentest::AddUnitUnder(*top, rifles, at);
                if (i % 2 == 0) {
                    unit->SetFormationType(kFormationRoadColumn);
                    // The destination lies half a map away in y and wraps at the edge: y = 5000
                    // goes to 25000, y = 30000 to 10000. Every march thus covers 20000 in a
                    // straight line and stays on the map.
                    marchers.push_back({unit, P(at.GetX(), (at.GetY() + kMapSize / 2) % kMapSize)});
                } else {
                    diggers.push_back(unit);
                }
            }
        };
        spread(*west, 0, units / 2);
        // The east takes the remainder, so an odd total loses no unit.
        spread(*east, kMapSize / 2, units - units / 2);
        for (ScenSide* side : {west, east}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(map->GetMap());
            side->InitialiseIntelGrids();
        }
        // A loop of its own, so that both sides have their groups and grids before either computes
        // its control.
        for (ScenSide* side : {west, east})
            side->ComputeInitialControl(map->GetMap());
        const uint32_t from = start.GetMinutes();
        // Makes one task the unit's current one. Status, rate, formation and the unit's reference
        // are all set before the first step, which then finds a complete task.
        const auto give = [&](ScenRealForce* unit, int type, const P& at) {
            ScenForceGroup* group = scentest::AddForceGroup(db, unit);
            // The task runs to the scenario's last minute, from + 43199, so no unit runs out of
            // work during the benchmark.
            ScenTask* task = scentest::AddTask(db, type, group, {at}, from, from + 30 * 1440 - 1);
            task->SetStatus(kTaskCurrent);
            task->SetMoveRate(1);
            task->SetFormationType(type == kTaskMove ? kFormationRoadColumn : kFormationLine);
            unit->SetCurrentTaskRef(task);
            unit->GetPlanScheduling()->StepTask(task, false);
        };
        for (const auto& [unit, destination] : marchers)
            give(unit, kTaskMove, destination);
        for (ScenRealForce* unit : diggers)
            give(unit, kTaskDefend, unit->GetLocation());
        for (ScenSide* side : {west, east})
            side->UpdateMinute();
        driver.Start();
        // The first minutes take cover and set out; the benchmark times the march.
        for (int minute = 0; minute < 3; ++minute)
            driver.RunMinute();
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    sightfixture::SightMap* map = nullptr;
    ScenSide* west = nullptr;
    ScenSide* east = nullptr;
    // Declared last and so destroyed first, while the scenario and the establishment still exist.
    GameEventThread driver;
};

// One front at a time: a new size replaces the old.
Front& TheFront(int units)
{
    static std::unique_ptr<Front> front;
    static int size = 0;
    if (!front || size != units) {
        // Frees the old front before the new one is built; assigning alone would keep both in
        // memory until the new one is complete. A reference from an earlier call with another size
        // is invalid from here on.
        front.reset();
        front = std::make_unique<Front>(units);
        size = units;
    }
    return *front;
}

// The iterations share one battle and each plays its next minute, so the result is an average over
// a moving situation. Building the front happens before the loop and is not timed.
void BM_MinuteStep(benchmark::State& state)
{
    Front& front = TheFront(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(front.driver.RunMinute());
    state.counters["units"] = double(state.range(0));
}
// The fixed count keeps the timed span the same from run to run: on a new front, the 20 minutes
// after the first three.
BENCHMARK(BM_MinuteStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
