// The plan builder of a headquarters on the generated 100 x 100 km map with a
// scripted doctrine: a brigade over six battalions (sixty units) holding six
// current missions, weighed as candidates, divided by the allocation and
// merged along their routes; and the one-mission path.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;

// Sets up a brigade headquarters under a superior of the same type and times how it builds its
// plan from the missions it holds. The superior's one mission plan carries an order per mission,
// and each order yields a plan for the brigade. The two benchmarks differ in the number of
// missions and share one loop, which makes the missions current again before each build.
struct Command {
    explicit Command(int missions) : w(planworld::PlanningWorld::Ground::kGenerated, 100000)
    {
        const P at(50000, 50000);
        top = w.Unit(w.types.brigadeHQ, nullptr, at + P(0, -3000));
        hq = w.Unit(w.types.brigadeHQ, top, at);
        // Battalions stand 1500 apart, centred on the headquarters: x offsets run from -3750 to
        // 3750. Each has six rifle companies and two batteries, so with the three engineer units
        // the headquarters commands 57 units.
        for (int b = 0; b < 6; ++b) {
            ScenRealForce* battalion = w.Unit(w.types.battalionHQ, hq, at + P(1500 * b - 3750, 600));
            for (int c = 0; c < 8; ++c)
                w.Unit(c < 6 ? w.types.rifleCompany : w.types.mediumBattery, battalion,
                       at + P(1500 * b - 3750 + 150 * c, 900));
        }
        for (int n = 0; n < 3; ++n)
            w.Unit(w.types.engineers, hq, at + P(400 * n, -400));
        // The op plans come after all units are made, so that the copied groups hold the whole
        // tree.
        ScenOpPlan* topPlan = scentest::AddOpPlan(w.Db(), top);
        w.GroupOf(top)->CopyTo(*topPlan->GetForceGroup());
        opPlan = scentest::AddOpPlan(w.Db(), hq);
        w.GroupOf(hq)->CopyTo(*opPlan->GetForceGroup());
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.location = at + P(0, -3000);
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 900;
        ScenMissionPlan* superior = scentest::AddMissionPlan(*topPlan, setup);
        for (int m = 0; m < missions; ++m) {
            ScenTask* order = scentest::AddPlanTask(*superior, kTaskDefend, kPlanTaskMainDefend,
                                                    setup.startMinute, setup.endMinute, w.GroupOf(hq));
            // Spreads the missions in a zigzag: the first lies at (40000, 55000), the second at
            // (44000, 56000), the sixth at (60000, 56000). A single mission gets the first place.
            order->SetLocation(at + P(4000 * m - 10000, 5000 + 1000 * (m % 2)));
            order->SetAssigner(top);
            plans.emplace_back(scentest::AddSubordinatePlan(*order));
        }
    }

    // Every mission current again, as before the first build.
    void Reset()
    {
        // Plans that have left the database are skipped; the pointer kept here can outlast their
        // place in it.
        for (const CPodPtr<ScenMissionPlan>& plan : plans)
            if (plan && plan->GetDatabase())
                plan->SetStatus(ScenMissionPlan::kCurrent);
    }

    planworld::PlanningWorld w;
    ScenRealForce* top = nullptr;
    ScenRealForce* hq = nullptr;
    ScenOpPlan* opPlan = nullptr;
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    scentest::ScriptedPlanDoctrine doctrine{kTaskDefend};
};

// The reset runs with the clock stopped, so the build alone is timed. The counters are read after
// the last build with no reset in between, so "current" shows how many missions a build leaves
// current.
void Build(benchmark::State& state, Command& c)
{
    ScenPlanScheduling& scheduling = *c.hq->GetPlanScheduling();
    for (auto _ : state) {
        state.PauseTiming();
        c.Reset();
        state.ResumeTiming();
        scheduling.BuildPlan(0, 1, nullptr, nullptr, nullptr);
    }
    state.counters["units"] = double(c.opPlan->GetForceGroup()->GetNodeCount());
    state.counters["current"] = double(c.opPlan->CountCurrent());
}

void BM_BuildPlanOfSixMissions(benchmark::State& state)
{
    Command c(6);
    Build(state, c);
}
BENCHMARK(BM_BuildPlanOfSixMissions)->Unit(benchmark::kMillisecond);

void BM_BuildPlanOfOneMission(benchmark::State& state)
{
    Command c(1);
    Build(state, c);
}
BENCHMARK(BM_BuildPlanOfOneMission)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
