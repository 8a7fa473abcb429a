// Deleting a formation of 30 sub-groups in a scenario of 5,000 tasks, some of
// which name the sub-groups; beside it the same sub-groups deleted one by one,
// each walking the tasks by itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"

namespace {

constexpr int kTasks = 5000;
constexpr int kSubGroups = 30;

struct Scenario {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    std::vector<ScenTask*> tasks;
    std::vector<ScenRealForce*> units;

    Scenario()
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        for (int i = 0; i < kTasks; ++i)
            tasks.push_back(ScenTask::Create(db));
        for (int i = 0; i < kSubGroups; ++i) {
            auto* unit = new ScenRealForce();
            db.Add(unit);
            unit->SetEstab(estab.alliedInfantry);
            units.push_back(unit);
        }
    }

    // A Line formation whose every sub-group is named by one task, spread
    // over the database.
    ScenForceFormation* MakeFormation()
    {
        auto* formation = new ScenForceFormation();
        db.Add(formation);
        formation->SetType(kFormationLine);
        for (int i = 0; i < kSubGroups; ++i) {
            auto* group = new ScenFormationSubGroup();
            db.Add(group);
            group->SetRole(i % 10);
            group->SetRootForce(units[static_cast<size_t>(i)]);
            group->SetFormation(formation);
            formation->AddSubGroup(group);
            tasks[static_cast<size_t>(i * (kTasks / kSubGroups))]->SetFormationSubGroup(group);
        }
        return formation;
    }
};

Scenario& TheScenario()
{
    static Scenario* scenario = new Scenario();
    return *scenario;
}

void BM_DeleteFormation(benchmark::State& state)
{
    Scenario& scenario = TheScenario();
    for (auto _ : state) {
        state.PauseTiming();
        CPtr<ScenForceFormation> formation(scenario.MakeFormation());
        state.ResumeTiming();
        formation->Delete();
        benchmark::DoNotOptimize(formation->GetSubGroups().size());
    }
    for (ScenTask* task : scenario.tasks)
        if (task->GetFormationSubGroup())
            state.SkipWithError("a task still names a deleted sub-group");
}
BENCHMARK(BM_DeleteFormation)->Unit(benchmark::kMillisecond);

void BM_DeleteSubGroupsOneByOne(benchmark::State& state)
{
    Scenario& scenario = TheScenario();
    for (auto _ : state) {
        state.PauseTiming();
        CPtr<ScenForceFormation> formation(scenario.MakeFormation());
        const std::vector<ScenFormationSubGroup*> groups = formation->LoadSubGroups();
        state.ResumeTiming();
        for (ScenFormationSubGroup* group : groups)
            group->Delete();
        state.PauseTiming();
        formation->Delete();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSubGroupsOneByOne)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
