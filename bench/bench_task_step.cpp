// The task step of a thousand units, each holding or defending where it
// stands on a task of a current mission of its own, with five enemy contacts
// in view: the first step of a game minute (with the upkeep, the checks and
// the next action), and a second step in the same minute. The world has no
// ground to route over, so no task here needs a route: a move would find
// none, be finished and re-planned on every step.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenEvent.h"
#include "simulation/SimFixture.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

class StepWorld : public simtest::SimTest {
public:
    StepWorld()
    {
        SetUp();
        allies->GetIntel()->SetSize(220, 220);
        for (int n = 0; n < 300; ++n) {
            ScenRealForce* enemy = Equip(MakeUnder(axisTop, estab.axisInfantry, "Btl"));
            enemy->SetLocation(Spot(n * 7 + 3, 400));
            ScenIntelEnemyForce* contact = enemy->GetIntelForce();
            contact->SetKnownLocation(enemy->GetLocation());
            contact->SetLocation(enemy->GetLocation());
            contact->SetLastSeenTime(scenario->GetCurrentTime());
            contact->SetConfidence(CPodFloat(0.8));
            contacts.push_back(contact);
        }
        const uint32_t now = (scenario->GetCurrentTime() + ZRDuration(60)).GetMinutes();
        scenario->SetCurrentTime(ZRDateTime(now));
        for (int n = 0; n < 1000; ++n) {
            ScenRealForce* unit = Equip(MakeUnder(alliedTop, estab.alliedInfantry, "Bn"));
            unit->SetLocation(Spot(n * 7 + 3, 0));
            unit->SetPersonnel(600);
            ScenOpPlan* opPlan = scentest::AddOpPlan(db, unit);
            scentest::MissionSetup setup;
            setup.taskType = n % 4 == 0 ? kTaskHold : kTaskDefend;
            setup.location = unit->GetLocation();
            setup.startMinute = now - 30;
            setup.endMinute = now + 600;
            ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
            ScenTask* task = scentest::AddPlanTask(*plan, setup.taskType, kPlanTaskUnspecified, now - 30, now + 300,
                                                   nullptr, kTaskCurrent);
            task->SetLocation(setup.location);
            unit->SetCurrentTaskRef(task);
            for (int k = 0; k < 5; ++k) {
                ScenUnitThreat threat(unit, contacts[size_t(n + k * 61) % contacts.size()]);
                threat.SetValue(CPodFloat(0.5));
                unit->GetVisibleThreats()->AddThreat(threat);
            }
            units.push_back(unit);
        }
    }

    void TestBody() override {}

    ScenRealForce* Equip(ScenRealForce* unit)
    {
        EstabForce* type = unit->GetEstabForce();
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        unit->RecountHoldings();
        unit->SetUnitFrontage(400);
        unit->SetUnitDepth(200);
        unit->SetFuelQuantity(CPodFloat(1000));
        return unit;
    }

    static ZRPoint<int32_t> Spot(int n, int shift)
    {
        return ZRPoint<int32_t>(500 + (n * 613) % 19000 + shift, 500 + (n * 389) % 19000);
    }

    // Cancels what the last round left and moves the clock on a minute.
    void NextMinute()
    {
        for (ScenRealForce* unit : units)
            if (ScenTask* task = unit->GetCurrentTask())
                if (ScenEvent* event = task->GetTaskEvent())
                    event->Cancel();
        for (ScenRealForce* unit : units) {
            unit->SetFuelQuantity(CPodFloat(1000));
            unit->SetBasicsQuantity(CPodFloat(1000));
            unit->SetRoutStatus(0);
        }
        scenario->SetCurrentTime(scenario->GetCurrentTime() + ZRDuration(1));
    }

    int StepAll()
    {
        int sum = 0;
        for (ScenRealForce* unit : units)
            if (ScenTask* task = unit->GetCurrentTask())
                sum += unit->GetPlanScheduling()->StepTask(task, true);
        return sum;
    }

    std::vector<ScenIntelEnemyForce*> contacts;
    std::vector<ScenRealForce*> units;
};

// The first step of a game minute for 1,000 units.
void BM_TaskStepOf1000UnitsOverAMinute(benchmark::State& state)
{
    StepWorld world;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.NextMinute();
        state.ResumeTiming();
        result = world.StepAll();
        benchmark::DoNotOptimize(result);
    }
    state.counters["per unit (us)"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A second step in the same minute, 1,000 units at a time.
void BM_SecondTaskStepInTheMinute(benchmark::State& state)
{
    StepWorld world;
    world.NextMinute();
    world.StepAll();
    int result = 0;
    for (auto _ : state) {
        result = world.StepAll();
        benchmark::DoNotOptimize(result);
    }
    state.counters["per unit"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The sighting pass alone, as the first step of a minute runs it: what the
// first step costs beyond it is the step's own upkeep, checks and action.
void BM_VisibleThreatPassOf1000Units(benchmark::State& state)
{
    StepWorld world;
    for (auto _ : state) {
        for (ScenRealForce* unit : world.units)
            unit->GetPlanScheduling()->UpdateVisibleThreats();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_VisibleThreatPassOf1000Units)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskStepOf1000UnitsOverAMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondTaskStepInTheMinute)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
