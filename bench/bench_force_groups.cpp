// Force trees of a 1,000-unit side: building one unit at a time, walking it
// and copying it.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"

namespace {

constexpr int kUnits = 1000;

struct Side {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    scentest::LargeSide side;
    ScenForceGroup whole;
    std::vector<ScenRealForce*> shuffled;

    Side()
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        side = scentest::BuildLargeSide(db, estab, kUnits, 1944);
        whole.SetRootForceWithMatchingSubordinates(side.top);
        shuffled = side.units;
        scentest::FixedDraw draw(7);
        for (size_t i = shuffled.size(); i > 1; --i)
            std::swap(shuffled[i - 1], shuffled[static_cast<size_t>(draw.Below(static_cast<int>(i)))]);
    }
};

Side& TheSide()
{
    static Side* side = new Side();
    return *side;
}

void AddOneByOne(benchmark::State& state, const std::vector<ScenRealForce*>& units)
{
    for (auto _ : state) {
        ScenForceGroup group;
        for (ScenRealForce* unit : units) {
            ScenForceGroup single;
            single.SetRootForce(unit);
            group.AddGroup(single);
        }
        benchmark::DoNotOptimize(group.GetNodeCount());
        if (group.GetNodeCount() != static_cast<int>(units.size()))
            state.SkipWithError("not every unit was added");
    }
}

void BM_AddGroupUnitByUnit(benchmark::State& state)
{
    AddOneByOne(state, TheSide().side.units);
}
BENCHMARK(BM_AddGroupUnitByUnit)->Unit(benchmark::kMillisecond);

// The same units in a random order: superiors often arrive after their subordinates.
void BM_AddGroupUnitByUnitShuffled(benchmark::State& state)
{
    AddOneByOne(state, TheSide().shuffled);
}
BENCHMARK(BM_AddGroupUnitByUnitShuffled)->Unit(benchmark::kMillisecond);

struct CountPersonnel : ForceGroupProcessFunction {
    int64_t men = 0;
    bool Process(ScenForceNode*, ScenRealForce* force, int32_t) override
    {
        men += force->GetPersonnel();
        return false;
    }
};

void BM_Apply(benchmark::State& state)
{
    ScenForceGroup& group = TheSide().whole;
    for (auto _ : state) {
        CountPersonnel count;
        group.Apply(count);
        benchmark::DoNotOptimize(count.men);
    }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMicrosecond);

void BM_CopyTo(benchmark::State& state)
{
    ScenForceGroup& group = TheSide().whole;
    for (auto _ : state) {
        ScenForceGroup copy;
        group.CopyTo(copy);
        benchmark::DoNotOptimize(copy.GetNodeCount());
    }
}
BENCHMARK(BM_CopyTo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
