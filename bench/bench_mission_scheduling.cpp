// Mission scheduling of a battalion (five companies and a supply base, so a
// depot task) with a scripted doctrine on the generated 100 x 100 km map, the
// same with a company held back across the river of the sample terrain, and
// moving far proposed points to reachable ones.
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

struct Battalion {
    Battalion(planworld::PlanningWorld::Ground ground, int32_t size, const P& at, const P& objective,
              const P& heldBack)
        : w(ground, size)
    {
        hq = w.Unit(w.types.battalionHQ, nullptr, at);
        for (int c = 0; c < 5; ++c)
            companies.push_back(w.Unit(w.types.rifleCompany, hq, at + P(200 * c - 400, 300)));
        if (!heldBack.IsNull())
            companies.back()->SetLocation(heldBack);
        base = w.Unit(w.types.supplyBase, hq, at + P(0, 800));
        opPlan = scentest::AddOpPlan(w.Db(), hq);
        w.GroupOf(hq)->CopyTo(*opPlan->GetForceGroup());
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.location = objective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        plan->GetObjectiveTask()->SetBasing(true);
        for (ScenRealForce* company : companies)
            doctrine.orders.push_back({company, kTaskDefend, kPlanTaskMainDefend});
    }

    planworld::PlanningWorld w;
    ScenRealForce* hq = nullptr;
    std::vector<ScenRealForce*> companies;
    ScenRealForce* base = nullptr;
    ScenOpPlan* opPlan = nullptr;
    ScenMissionPlan* plan = nullptr;
    scentest::ScriptedPlanDoctrine doctrine{kTaskDefend};
};

void Schedule(benchmark::State& state, Battalion& b)
{
    ScenPlanScheduling& scheduling = *b.hq->GetPlanScheduling();
    int result = 0;
    for (auto _ : state) {
        result = scheduling.ScheduleMission(b.plan, 2, 1, 0, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    state.counters["planTasks"] = double(b.plan->GetPlanTasks().size());
    state.counters["supportTasks"] = double(b.plan->GetObsoleteTasks().size());
    state.counters["units"] = double(b.plan->GetTotalForceGroup()->GetNodeCount());
}

void BM_ScheduleBattalionMission(benchmark::State& state)
{
    Battalion b(planworld::PlanningWorld::Ground::kGenerated, 100000, P(50000, 50000), P(56000, 52000),
                P::Null());
    Schedule(state, b);
}
BENCHMARK(BM_ScheduleBattalionMission)->Unit(benchmark::kMicrosecond);

void BM_ScheduleBattalionMissionAcrossARiver(benchmark::State& state)
{
    // The bridge is down; the battalion and its objective are on the east
    // bank, the last company is still on the west bank.
    Battalion b(planworld::PlanningWorld::Ground::kSample, 0, planworld::place::kEastBank + P(300, 1000),
                planworld::place::kObjective, planworld::place::kWestBank);
    b.w.BlowBridge();
    Schedule(state, b);
}
BENCHMARK(BM_ScheduleBattalionMissionAcrossARiver)->Unit(benchmark::kMicrosecond);

void BM_AdjustTaskLocation(benchmark::State& state)
{
    Battalion b(planworld::PlanningWorld::Ground::kGenerated, 100000, P(50000, 50000), P(56000, 52000),
                P::Null());
    ScenPlanScheduling& scheduling = *b.hq->GetPlanScheduling();
    ScenTask* work = scheduling.MakeWorkTask(b.plan, 2, true);
    // Not held in place: the point is searched for.
    work->SetFormationType(11);
    // Far points in every direction; the slowest is the figure that counts.
    const std::vector<P> points{P(95000, 95000), P(5000, 5000), P(95000, 5000), P(5000, 95000), P(50000, 99000)};
    const P point = points[size_t(state.range(0))];
    for (auto _ : state) {
        P moved = point;
        const bool second = scheduling.AdjustTaskLocation(b.plan, work, moved);
        benchmark::DoNotOptimize(second);
        benchmark::DoNotOptimize(moved);
    }
}
BENCHMARK(BM_AdjustTaskLocation)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// At the blown bridge of the sample terrain: the unit on the bridge itself
// with a point across, a point in the river, and bridging engineers asked to
// hold the far bank.
void BM_AdjustTaskLocationAtTheRiver(benchmark::State& state)
{
    Battalion b(planworld::PlanningWorld::Ground::kSample, 0, planworld::place::kWestBank,
                planworld::place::kObjective, P::Null());
    b.w.BlowBridge();
    ScenRealForce* unit = b.hq;
    P point = planworld::place::kObjective;
    switch (state.range(0)) {
    case 0: unit->SetLocation(P(1450, 1550)); break;
    case 1: point = P(1450, 700); break;
    default: unit = b.w.engineers; break;
    }
    ScenMissionPlan* plan = b.plan;
    if (unit != b.hq) {
        ScenOpPlan* opPlan = scentest::AddOpPlan(b.w.Db(), unit);
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.location = point;
        plan = scentest::AddMissionPlan(*opPlan, setup);
    }
    ScenPlanScheduling& scheduling = *unit->GetPlanScheduling();
    ScenTask* work = scheduling.CreateTask(unit, kTaskDefend, plan, kTaskClassTempMission);
    work->SetFormationType(11);
    bool second = false;
    for (auto _ : state) {
        P moved = point;
        second = scheduling.AdjustTaskLocation(plan, work, moved);
        benchmark::DoNotOptimize(moved);
    }
    state.counters["kind2only"] = second ? 1 : 0;
}
BENCHMARK(BM_AdjustTaskLocationAtTheRiver)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
