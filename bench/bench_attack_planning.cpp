// Attack planning: working out a brigade's set-piece options on the 40 x 40 km
// map, and laying out an attack's phases when its time must slip up the
// chain of command.
#include <benchmark/benchmark.h>

#include "ai/attack/PlanAttack.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

ScenMissionPlan* AttackOf(PlanningWorld& w, ScenRealForce* unit, const P& objective, uint32_t length)
{
    ScenOpPlan* opPlan = unit->GetOpPlan() ? unit->GetOpPlan() : scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = kTaskAttack;
    setup.location = objective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + length;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
    plan->GetMissionTask()->SetHHourTime(plan->GetMissionTask()->GetStartTime());
    plan->GetMissionTask()->SetMoveRate(1);
    return plan;
}

// The brigade 10 km from its objective: three route searches, their forming-up
// points and the re-evaluations of their assault and advance routes.
void BM_EvaluateSetPieceOptions(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P objective = planworld::place::kBrigadeHQ + P(10000, 0);
    ScenMissionPlan* plan = AttackOf(w, w.brigade, objective, 1440);
    ScenTask* mission = plan->GetMissionTask();
    const int32_t reach =
        PlanAttack::GetDirectAttackReach(mission->GetForce(), *mission->GetForceGroupValues(), objective);
    int viable = 0;
    for (auto _ : state) {
        std::vector<AttackOption> options(3);
        ZRRandom::SetSeed(11);
        PlanAttack::EvaluateSetPieceOptions(plan, options, reach, w.Now() + ZRDuration(1), mission->GetEndTime(),
                                            CPodFloat(0.67));
        viable = PlanAttack::CountViableOptions(options);
        benchmark::DoNotOptimize(options.data());
    }
    state.counters["viable"] = viable;
}
BENCHMARK(BM_EvaluateSetPieceOptions)->Unit(benchmark::kMillisecond);

// A company's attack lacks an hour: its battalion's plan, then the brigade's,
// are asked to slip.
void BM_ScheduleAttackPhasesWithSlippage(benchmark::State& state)
{
    PlanningWorld w;
    const P objective = planworld::place::kObjective;
    ScenMissionPlan* top = AttackOf(w, w.brigade, objective, 600);
    ScenTask* toBattalion = scentest::AddPlanTask(*top, kTaskAttack, kPlanTaskAttack, w.Now().GetMinutes(),
                                                  w.Now().GetMinutes() + 100, w.GroupOf(w.battalions[0]), 1);
    ScenMissionPlan* middle = scentest::AddSubordinatePlan(*toBattalion);
    ScenTask* toCompany = scentest::AddPlanTask(*middle, kTaskAttack, kPlanTaskAttack, w.Now().GetMinutes(),
                                                w.Now().GetMinutes() + 100, w.GroupOf(w.companies[0][0]), 1);
    ScenMissionPlan* low = scentest::AddSubordinatePlan(*toCompany);
    ScenTask* mission = low->GetMissionTask();
    mission->SetHHourTime(mission->GetStartTime());
    ScenForceGroup* group = w.GroupOf(w.companies[0][0]);
    ScenTask* fup = scentest::AddPlanTask(*low, kTaskReorg, kPlanTaskFUPReorg, w.Now().GetMinutes(),
                                          w.Now().GetMinutes() + 10, group);
    ScenTask* assault = scentest::AddPlanTask(*low, kTaskAssault, kPlanTaskAssault, w.Now().GetMinutes(),
                                              w.Now().GetMinutes() + 10, group);
    AttackOption option;
    option.SetFupDuration(ZRDuration(60));
    option.SetAssaultDuration(ZRDuration(100));
    ScenTask* upper[] = {toBattalion, toCompany, mission, middle->GetMissionTask(), middle->GetObjectiveTask(),
                         low->GetObjectiveTask()};
    std::vector<ZRDateTime> ends;
    for (ScenTask* t : upper)
        ends.push_back(t->GetEndTime());
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < ends.size(); ++i)
            upper[i]->SetEndTime(ends[i]);
        state.ResumeTiming();
        bool noFollowOn = false;
        result = PlanAttack::ScheduleAttackPhases(low, fup, assault, nullptr, option, noFollowOn, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    // Both superiors' orders took part of the slip.
    state.counters["slipped"] = double(toCompany->GetEndTime() != ends[1]) + double(toBattalion->GetEndTime() != ends[0]);
}
BENCHMARK(BM_ScheduleAttackPhasesWithSlippage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
