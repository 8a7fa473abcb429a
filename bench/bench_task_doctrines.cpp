// Task doctrines: the completion tests over a thousand tasks of every type
// with a thousand units on the map, and a thousand units starting their
// tasks. The world has no ground to route over, so a start that would search
// a route learns at once that there is none: route steps are not measured.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "simulation/ScenEvent.h"
#include "simulation/SimFixture.h"

namespace {

// The doctrines' task types, in the order the mix cycles through them.
std::vector<int> DoctrineTypes()
{
    std::vector<int> types;
    for (int type = 0; type < kTaskTypeCount; ++type)
        if (TaskDoctrine::GetForTaskType(type))
            types.push_back(type);
    return types;
}

// Units of both sides spread over a 20 km square, each friendly one with
// tasks of the mix near it, some on the spot; a tenth of the cells show enemy.
class DoctrineWorld : public simtest::SimTest {
public:
    DoctrineWorld(int friendly, int enemy, int tasks)
    {
        SetUp();
        allies->GetIntel()->SetSize(220, 220);
        const std::vector<int> types = DoctrineTypes();
        for (int n = 0; n < 8; ++n) {
            CPtr<ScenCrossingPoint> crossing(new ScenCrossingPoint());
            db.Add(crossing);
            crossing->SetKind(n % 6);
            crossings.push_back(crossing);
        }
        for (int n = 0; n < friendly; ++n) {
            ScenRealForce* unit = MakeUnder(alliedTop, estab.alliedInfantry, "Bn");
            unit->SetLocation(Spot(n, 0));
            unit->SetPersonnel(600);
            units.push_back(unit);
        }
        for (int n = 0; n < enemy; ++n) {
            ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Btl");
            unit->SetLocation(Spot(n * 7 + 3, 400));
            unit->SetPersonnel(500);
            if (n % 3 == 0)
                allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(unit->GetLocation()), 1);
        }
        for (int n = 0; n < tasks; ++n) {
            ScenRealForce* unit = units[size_t(n) % units.size()];
            const int type = types[size_t(n) % types.size()];
            ScenTask* task = MakeTask(unit, type, n < friendly);
            // A quarter on the spot, the rest 150 m to 1.5 km away.
            const int away = n % 4 == 0 ? 0 : 150 * (n % 10 + 1);
            task->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(away, away / 2));
            task->SetFrontage(400);
            task->SetDepth(400);
            task->SetCrossingPoint(crossings[size_t(n) % crossings.size()]);
            if (n % 3 == 0) {
                ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
                task->SetTaskClass(kTaskClassDerivedMission);
                task->SetMissionPlan(plan);
                plan->SetMissionTask(task);
            }
            if (n % 5 == 0)
                task->SetPlanningPointOne(unit->GetLocation() + ZRPoint<int32_t>(300, 0));
            task->GetForceGroupValues(true);
            this->tasks.push_back(task);
        }
    }

    void TestBody() override {}

    // Fuel and events back as they were before a round of starts.
    void ResetStarts()
    {
        for (ScenTask* task : tasks)
            if (ScenEvent* event = task->GetTaskEvent())
                event->Cancel();
        for (ScenRealForce* unit : units) {
            unit->SetFuelQuantity(CPodFloat(1000));
            unit->SetRoutStatus(0);
        }
    }

    static ZRPoint<int32_t> Spot(int n, int shift)
    {
        return ZRPoint<int32_t>(500 + (n * 613) % 19000 + shift, 500 + (n * 389) % 19000);
    }

    std::vector<ScenRealForce*> units;
    std::vector<ScenTask*> tasks;
    std::vector<CPtr<ScenCrossingPoint>> crossings;
};

// IsComplete and IsCompleteWithin at odds of 10 over 1,000 tasks, 1,000 units on the map.
void BM_CompletionOf1000Tasks(benchmark::State& state)
{
    DoctrineWorld world(700, 300, 1000);
    std::vector<const TaskDoctrine*> doctrines;
    for (ScenTask* task : world.tasks)
        doctrines.push_back(TaskDoctrine::GetForTask(*task));
    int complete = 0;
    int within = 0;
    for (auto _ : state) {
        complete = 0;
        within = 0;
        for (size_t n = 0; n < world.tasks.size(); ++n) {
            complete += doctrines[n]->IsComplete(*world.tasks[n]) ? 1 : 0;
            within += doctrines[n]->IsCompleteWithin(*world.tasks[n], CPodFloat(10)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(complete + within);
    }
    state.counters["complete"] = complete;
    state.counters["complete within"] = within;
}

// StartAction for 1,000 units, each on one task of the mix, 300 enemy about.
void BM_StartActionOf1000Units(benchmark::State& state)
{
    DoctrineWorld world(1000, 300, 1000);
    std::vector<const TaskDoctrine*> doctrines;
    for (ScenTask* task : world.tasks)
        doctrines.push_back(TaskDoctrine::GetForTask(*task));
    int withEvent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetStarts();
        state.ResumeTiming();
        for (size_t n = 0; n < world.tasks.size(); ++n)
            doctrines[n]->StartAction(*world.tasks[n]);
        benchmark::ClobberMemory();
    }
    for (ScenTask* task : world.tasks)
        withEvent += task->GetTaskEvent() ? 1 : 0;
    state.counters["with an event"] = withEvent;
    world.ResetStarts();
}

} // namespace

BENCHMARK(BM_CompletionOf1000Tasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartActionOf1000Units)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
