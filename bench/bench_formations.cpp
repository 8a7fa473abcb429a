// Deleting a formation of 30 sub-groups in a scenario of 5,000 tasks, some of
// which name the sub-groups; beside it the same sub-groups deleted one by one,
// each walking the tasks by itself. Then the guards of a Line laid out for a
// division of 12 sub-forces and the sub-forces dealt to them; a division of
// 300 units built as a Line end to end and adjusted for holding.
#include <benchmark/benchmark.h>

#include <vector>

#include "estab/ZRFormationType.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "ai/plans/SubForceDistribution.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/EstabFixture.h"
#include "support/SubForceWorld.h"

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

// A division headquarters over nine battalions of three companies each, an
// anti-tank company, an artillery battery and a supply column, spread over
// the ground behind the task's location.
struct DivisionWorld {
    subforcetest::SubForceWorld s;
    ScenForceGroup* group = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;

    DivisionWorld()
    {
        using subforcetest::P;
        ScenRealForce* div = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 4000));
        for (int i = 0; i < 9; ++i) {
            ScenRealForce* bn = s.Unit(s.estab.alliedInfantry, div, P(1500 + 350 * i, 3000 + 100 * (i % 3)));
            for (int c = 0; c < 3; ++c)
                s.Unit(s.estab.alliedPlatoon, bn, P(1450 + 350 * i + 50 * c, 3050 + 100 * (i % 3)));
        }
        s.Unit(s.estab.alliedAntiTank, div, P(3000, 3500));
        s.Unit(s.estab.axisArtillery, div, P(3000, 4200));
        s.Unit(s.estab.axisSupply, div, P(3000, 4400));
        group = s.Group(div);
        task = s.Task(group, kTaskAttack, P(3000, 2500), kFormationLine);
        task->SetFrontage(3000);
        task->SetDepth(1200);
        formation = s.Formation(kFormationLine);
    }
};

void BM_LineLayoutAndAssignment(benchmark::State& state)
{
    DivisionWorld world;
    size_t subGroups = 0;
    for (auto _ : state) {
        ForceGroupPlacement core;
        InitialiseSubGroupSlot(core, *world.group);
        SubForceList subs;
        CollectSubForces(*world.group, subs);
        std::vector<ForceGroupPlacement> records;
        world.formation->BuildLine(records, core, *world.task);
        AssignGroupsToSubGroups(records, subs, core, *world.formation, *world.task);
        subGroups = world.formation->GetSubGroups().size();
        state.PauseTiming();
        records.clear();
        world.formation->DeleteSubGroups();
        state.ResumeTiming();
    }
    state.counters["sub_groups"] = static_cast<double>(subGroups);
}
BENCHMARK(BM_LineLayoutAndAssignment)->Unit(benchmark::kMicrosecond);

// A division of about 300 units in 12 sub-forces: nine battalions of three
// companies of nine sections and two more sections, an anti-tank company, a
// battery and a supply column, on a Defend task in a Line.
struct LargeDivisionWorld {
    subforcetest::SubForceWorld s;
    ScenForceGroup* group = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;
    int units = 0;

    LargeDivisionWorld()
    {
        using subforcetest::P;
        const auto add = [&](EstabForce* type, ScenRealForce* superior, const P& at) {
            ++units;
            return s.Unit(type, superior, at);
        };
        ScenRealForce* div = add(s.estab.alliedDivisionHQ, nullptr, P(3000, 4000));
        for (int i = 0; i < 9; ++i) {
            const P at(1500 + 350 * i, 3000 + 100 * (i % 3));
            ScenRealForce* bn = add(s.estab.alliedInfantry, div, at);
            for (int c = 0; c < 3; ++c) {
                ScenRealForce* company = add(s.estab.alliedPlatoon, bn, at + P(50 * c, 50));
                for (int k = 0; k < 9; ++k)
                    add(s.estab.alliedSection, company, at + P(50 * c + 10 * k, 60));
            }
            add(s.estab.alliedSection, bn, at + P(0, 80));
            add(s.estab.alliedSection, bn, at + P(20, 80));
        }
        add(s.estab.alliedAntiTank, div, P(3000, 3500));
        add(s.estab.axisArtillery, div, P(3000, 4200));
        add(s.estab.axisSupply, div, P(3000, 4400));
        group = s.Group(div);
        task = s.Task(group, kTaskDefend, P(3000, 2500), kFormationLine);
        task->SetFrontage(3000);
        task->SetDepth(1200);
        formation = s.Formation(kFormationLine);
        formation->SetTask(task);
        task->SetFormation(formation);
    }
};

void BM_BuildDivisionLine(benchmark::State& state)
{
    LargeDivisionWorld world;
    for (auto _ : state) {
        world.formation->Build(*world.task);
        benchmark::DoNotOptimize(world.formation->GetColumnSize());
        // The build writes its extent (rounded down) back to the task.
        state.PauseTiming();
        world.task->SetFrontage(3000);
        world.task->SetDepth(1200);
        state.ResumeTiming();
    }
    state.counters["units"] = world.units;
    state.counters["sub_groups"] = static_cast<double>(world.formation->GetSubGroups().size());
}
BENCHMARK(BM_BuildDivisionLine)->Unit(benchmark::kMillisecond);

void BM_AdjustDivisionLineForHolding(benchmark::State& state)
{
    LargeDivisionWorld world;
    world.formation->Build(*world.task);
    const std::vector<ScenFormationSubGroup*> groups = world.formation->LoadSubGroups();
    std::vector<ZRPolarCoord<int32_t>> built;
    for (ScenFormationSubGroup* group : groups)
        built.push_back(group->GetOffset());
    world.formation->AdjustForHolding(*world.task);
    int moved = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        moved += !(groups[i]->GetOffset() == built[i]);
        groups[i]->SetOffset(built[i]);
    }
    state.counters["moved"] = moved;
    for (auto _ : state) {
        world.formation->AdjustForHolding(*world.task);
        state.PauseTiming();
        for (size_t i = 0; i < groups.size(); ++i)
            groups[i]->SetOffset(built[i]);
        state.ResumeTiming();
    }
    state.counters["sub_groups"] = static_cast<double>(groups.size());
}
BENCHMARK(BM_AdjustDivisionLineForHolding)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
