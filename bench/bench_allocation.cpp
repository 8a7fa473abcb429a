// The forces-to-tasks allocation of a 60-unit force group to 6 tasks: set-up,
// scoring, the sweeps, the criteria and the rebalancing, then deletion.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/intel/ScenForcesToTasksAllocation.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"

namespace {

constexpr int kUnits = 60;
constexpr int kTasks = 6;

// The group and the tasks hold pointers into db, so the units are built first, then the group over
// them, then the tasks.
struct World {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    scentest::LargeSide side;
    ScenForceGroup group;
    std::vector<ScenTask*> tasks;

    World()
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        side = scentest::BuildLargeSide(db, estab, kUnits, 1944);
        group.SetRootForceWithMatchingSubordinates(side.top);
        for (int i = 0; i < kTasks; ++i) {
            CPtr<ScenForceGroup> taskGroup(new ScenForceGroup());
            db.Add(taskGroup.Get());
            // Six places in three rows: task 0 at (400, 300), task 4 at (2200, 800), task 5 at
            // (2650, 1300). Priorities run 1, 2, 3 and again 1, 2, 3.
            const ZRPoint<int32_t> at(400 + 450 * i, 300 + 500 * (i % 3));
            ScenTask* task = scentest::AddTask(db, 13, taskGroup.Get(), {at}, 1000, 1000 + 2 * 1440);
            task->SetPriority(CPodFloat(1 + i % 3));
            tasks.push_back(task);
        }
    }
};

World& TheWorld()
{
    // Made on the first call and never deleted, so repeated runs of the benchmark share one world
    // and no teardown happens at exit.
    static World* world = new World();
    return *world;
}

void BM_AllocateForcesToTasks(benchmark::State& state)
{
    World& world = TheWorld();
    int assigned = 0;
    for (auto _ : state) {
        // A new allocation for each pass, with its creation and its Delete() inside the timing;
        // the group and the tasks are reused.
        CPtr<ScenForcesToTasksAllocation> allocation(new ScenForcesToTasksAllocation());
        world.db.Add(allocation.Get());
        allocation->SetGroup(&world.group);
        for (ScenTask* task : world.tasks)
            allocation->AddTask(task);
        // Comes after the group and the tasks are given and before the requirements are read,
        // which the criteria below are added to.
        allocation->Setup(nullptr);
        // What the planners ask of the tasks: line units everywhere, the
        // headquarters with the first, no bases on the last.
        for (int i = 0; i < allocation->GetRequirementCount(); ++i) {
            ScenFTTAllocationRequirement* q = allocation->GetFTTRequirement(i);
            q->AddCriterion(AllocationCriterion{1, 1, 2, 0, 1});
            q->AddCriterion(AllocationCriterion{24, 1});
            q->SetRequiredCombatPower(CPodFloat(40));
        }
        allocation->GetFTTRequirement(0)->AddCriterion(AllocationCriterion{20, 1});
        allocation->GetFTTRequirement(kTasks - 1)->AddCriterion(AllocationCriterion{3, 0});
        allocation->Run(true);
        // Reset on each pass, so the counter shows the last pass's assignments and not a sum over
        // the passes.
        assigned = 0;
        for (const auto& q : allocation->GetRequirements())
            assigned += q->GetAssignedCount();
        allocation->Delete();
    }
    state.counters["assigned"] = assigned;
    // An allocation that assigns nobody would give a time that means nothing, so it is reported as
    // an error.
    if (assigned == 0)
        state.SkipWithError("nothing was assigned");
}
BENCHMARK(BM_AllocateForcesToTasks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
