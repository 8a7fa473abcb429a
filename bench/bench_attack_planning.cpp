// Attack planning: working out a brigade's set-piece options on the 40 x 40 km
// map, laying out an attack's phases when its time must slip up the chain of
// command, and the whole plan of a headquarters with sub-headquarters and of
// a battalion.
#include <benchmark/benchmark.h>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

// Gives the unit an attack mission from now for length minutes, with H-hour at its start. An
// operation plan the unit already has is reused, so calling this again for the same unit adds a
// further mission plan to it instead of a second operation plan.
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
    // Worked out once, outside the timing, as the evaluation takes it as an argument.
    const int32_t reach =
        PlanAttack::GetDirectAttackReach(mission->GetForce(), *mission->GetForceGroupValues(), objective);
    int viable = 0;
    for (auto _ : state) {
        // Three empty options and the same seed on each pass, so that each evaluation starts from
        // nothing and makes the same random draws.
        std::vector<AttackOption> options(3);
        ZRRandom::SetSeed(11);
        // The time allowed runs from one minute after now to the end of the mission, 1,439 of its
        // 1,440 minutes.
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
    // The chain is built from the top: the brigade's plan holds the battalion's task, the
    // battalion's plan grows from that task and holds the company's, and the company's plan grows
    // from there. The brigade has 600 minutes but each order below it only 100, so there is room
    // above to slip into.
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
    // Forming up and assault need 60 + 100 = 160 minutes, while the company's order ends 100
    // minutes from now: that is the missing hour.
    option.SetFupDuration(ZRDuration(60));
    option.SetAssaultDuration(ZRDuration(100));
    // The slipped counter below reads ends[0] as the battalion's and ends[1] as the company's, so
    // these two must stay first and in this order.
    ScenTask* upper[] = {toBattalion, toCompany, mission, middle->GetMissionTask(), middle->GetObjectiveTask(),
                         low->GetObjectiveTask()};
    std::vector<ZRDateTime> ends;
    for (ScenTask* t : upper)
        ends.push_back(t->GetEndTime());
    int result = 0;
    for (auto _ : state) {
        // Puts the six end times back before each pass. Otherwise the first pass would leave the
        // extra time in place and the later ones would have nothing to ask for.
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

// The brigade grown to 150 units 10 km from its objective: its attack group
// screened, its reserve placed with a route search and an advance to it with
// another, and the group allocated over four phase tasks.
void BM_DivideAndAllocateAttackGroup(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P centre = planworld::place::kBrigadeHQ + P(2000, 2000);
    // Adds companies to two battalions in turn until the brigade's group counts 150, in rows of
    // twelve 60 m apart: i = 13 goes to battalions[1] at (60, 60) from the centre. The group is
    // asked for again at each check so that it counts the units just added.
    for (int i = 0; w.GroupOf(w.brigade)->CountForces() < 150; ++i) {
        ScenRealForce* battalion = w.battalions[size_t(i % 2)];
        w.Unit(w.types.rifleCompany, battalion, centre + P(60 * (i % 12), 60 * (i / 12)));
    }
    w.brigade->SetLocation(centre);
    const P objective = centre + P(12000, 0);
    ScenMissionPlan* plan = AttackOf(w, w.brigade, objective, 1440);
    ScenTask* mission = plan->GetMissionTask();
    const uint32_t now = w.Now().GetMinutes();
    std::vector<ScenTask*> phases;
    // Pairs of a task's type and its role in the plan, in the order in which the phases are handed
    // to the allocation.
    const int kinds[4][2] = {{kTaskDefend, kPlanTaskReserve},
                             {kTaskMove, kPlanTaskAdvanceToFUP},
                             {kTaskReorg, kPlanTaskFUPReorg},
                             {kTaskAssault, kPlanTaskAssault}};
    for (const auto& kind : kinds) {
        ScenTask* task = scentest::AddPlanTask(*plan, kind[0], kind[1], now, now + 600,
                                               scentest::AddForceGroupOf(w.Db(), {w.brigade}));
        // Only the assault lies on the objective; the other three phases are halfway there, 6 of
        // the 12 km.
        task->SetLocation(kind[1] == kPlanTaskAssault ? objective : centre + P(6000, 0));
        task->SetPriority(CPodFloat(1.0));
        phases.push_back(task);
    }
    // Made once, before the timing; a pass only moves it to the place it has chosen.
    ScenTask* reserve = PlanAttack::CreateReserveTask(plan, false);
    ScenForceGroup* whole = w.GroupOf(w.brigade);
    int units = 0;
    for (auto _ : state) {
        ScenForceGroup* attack = w.GroupOf(w.brigade);
        ScenForceGroup leftOut;
        int32_t average = 0;
        bool rootOut = false;
        ZRRandom::SetSeed(3);
        // Has to run first: it works on attack, which the allocation then divides, and sets
        // rootOut, which the allocation is told as well.
        PlanAttack::ScreenAttackGroup(plan, *attack, leftOut, average, rootOut);
        const P place = PlanAttack::ChooseReserveLocation(plan, nullptr);
        // If the place chosen is where the brigade already stands, the reserve goes 3 km to the
        // west instead, which leaves the advance to it a distance to cover.
        reserve->SetLocation(place == centre ? centre + P(-3000, 0) : place);
        benchmark::DoNotOptimize(PlanAttack::CreateAdvanceToReserveTask(plan, reserve));
        PlanAttack::AllocatePhaseForces(plan, phases, *attack, true, rootOut);
        units = attack->CountForces();
    }
    state.counters["units"] = whole->CountForces();
    state.counters["attack"] = units;
    benchmark::DoNotOptimize(mission);
}
BENCHMARK(BM_DivideAndAllocateAttackGroup)->Unit(benchmark::kMillisecond);

// A soak-off searched for against a seen enemy battalion 700 m from the objective.
void BM_FindSoakOffPoint(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kSample);
    ScenMissionPlan* plan = AttackOf(w, w.battalions[0], P(1800, 1550), 600);
    w.Show(w.enemyBattalion);
    ScenSideIntel* intel = w.allies->GetIntel();
    // Writes the enemy by hand into the one intelligence cell its battalion stands in: 20 for the
    // strength, and 3 in each layer from kEnemyAPer up to, but not including, kEnemyStrength.
    const int32_t i = intel->GetCellIndex(GridLoc(w.enemyBattalion->GetLocation()));
    intel->GetLayer(ScenSideIntel::kEnemyStrength)[i] = 20;
    for (int layer = ScenSideIntel::kEnemyAPer; layer < ScenSideIntel::kEnemyStrength; ++layer)
        intel->GetLayer(layer)[i] = 3;
    plan->GetMissionTask()->GetAnalysis().SetForceRatio(CPodFloat(6.0));
    int found = 0;
    for (auto _ : state) {
        ZRRandom::SetSeed(5);
        // Adds up over all passes, unlike the other counters here, which keep the last pass's
        // value. With the same seed before each search, a found equal to the number of iterations
        // means that none came back null.
        found += PlanAttack::FindSoakOffPoint(plan) != P::Null() ? 1 : 0;
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_FindSoakOffPoint)->Unit(benchmark::kMicrosecond);

// Nine sub-attacks of rifle companies laid out abreast in three waves.
void BM_DeployAbreastNine(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P objective(20000, 20000);
    ScenMissionPlan* plan = AttackOf(w, w.brigade, objective, 600);
    plan->GetMissionTask()->SetFrontage(1500);
    const uint32_t now = w.Now().GetMinutes();
    std::vector<ScenTask*> tasks;
    // Nine companies in a column 4 km west of the objective, 100 m apart, each in a force group
    // and an attack task of its own.
    for (int k = 0; k < 9; ++k) {
        ScenRealForce* unit = w.Unit(w.types.rifleCompany, w.battalions[0], objective + P(-4000, 100 * k));
        tasks.push_back(scentest::AddPlanTask(*plan, kTaskAttack, kPlanTaskAttack, now, now + 300,
                                              scentest::AddForceGroupOf(w.Db(), {unit})));
    }
    for (auto _ : state) {
        // Seeded inside the loop because the same nine tasks are laid out again on each pass;
        // equal draws keep the passes alike.
        ZRRandom::SetSeed(8);
        PlanAttack::DeployAbreast(plan, objective + P(-3000, 0), tasks);
        benchmark::DoNotOptimize(tasks.front()->GetFUPPoint());
    }
}
BENCHMARK(BM_DeployAbreastNine)->Unit(benchmark::kMicrosecond);

// A fresh attack plan each time, made outside the timing, and MakePlan on it.
template <class MakeWorld>
void TimeMakePlan(benchmark::State& state, MakeWorld makeWorld)
{
    // makeWorld fills in the units and must set both subject and objective, as the operation plan
    // and the missions below are made for them. It runs once, so its cost is outside the timing.
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenRealForce* subject = nullptr;
    P objective;
    makeWorld(w, subject, objective);
    // Made here so that AttackOf finds it on each pass and adds only a mission plan.
    scentest::AddOpPlan(w.Db(), subject);
    int result = -1;
    size_t tasks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = AttackOf(w, subject, objective, 1440);
        // Seeded after the mission is made and right before the timing, so that the draws start at
        // MakePlan.
        ZRRandom::SetSeed(17);
        state.ResumeTiming();
        result = PlanAttack::GetInstance()->MakePlan(plan, 2, 0, 0);
        state.PauseTiming();
        // Counted before the deletion empties the plan. Deleting the plan's tasks and the linked
        // ones keeps those of earlier passes from piling up in the world and slowing the later
        // ones.
        tasks = plan->GetPlanTasks().size();
        plan->DeletePlanTasks();
        plan->DeleteLinkedTasks();
        state.ResumeTiming();
    }
    state.counters["result"] = result;
    state.counters["tasks"] = double(tasks);
}

// A headquarters of about 150 units with three sub-headquarters, 50 enemy
// contacts around its objective 10 km off.
void BM_MakePlanWithSubHeadquarters(benchmark::State& state)
{
    TimeMakePlan(state, [](PlanningWorld& w, ScenRealForce*& subject, P& objective) {
        const P centre = planworld::place::kBrigadeHQ + P(2000, 2000);
        w.brigade->SetLocation(centre);
        std::vector<ScenRealForce*> subs(w.battalions.begin(), w.battalions.end());
        // The third sub-headquarters, beside the world's own battalions; the filling loop below
        // picks from subs by i % 3 and so needs three.
        subs.push_back(w.Unit(w.types.battalionHQ, w.brigade, centre + P(0, 1500)));
        // Sets them 1,500 m apart in y, at -1500, 0 and 1500 from the centre. This has to precede
        // the filling, which places companies relative to their headquarters.
        for (size_t k = 0; k < subs.size(); ++k)
            subs[k]->SetLocation(centre + P(0, 1500 * int32_t(k) - 1500));
        for (int i = 0; w.GroupOf(w.brigade)->CountForces() < 150; ++i) {
            ScenRealForce* battalion = subs[size_t(i % 3)];
            // Eight to a row and six rows, 60 m apart: i = 10 goes to subs[1] at (120, 60) from
            // it. From i = 48 the offsets begin again, so later companies share places with
            // earlier ones.
            w.Unit(w.types.rifleCompany, battalion, battalion->GetLocation() + P(60 * (i % 8), 60 * ((i / 8) % 6)));
        }
        objective = centre + P(10000, 0);
        // Five rows of ten around the objective, from (-1500, -1000) to (1200, 600) relative to
        // it, each shown as it is added so that it becomes a contact.
        for (int i = 0; i < 50; ++i)
            w.Show(scentest::AddUnitUnder(*w.enemyBattalion, w.estab.axisInfantry,
                                          objective + P(300 * (i % 10) - 1500, 400 * (i / 10) - 1000)));
        subject = w.brigade;
    });
}
BENCHMARK(BM_MakePlanWithSubHeadquarters)->Unit(benchmark::kMillisecond);

// A battalion of rifle companies without sub-headquarters, 10 km from its objective.
void BM_MakePlanSingleAttack(benchmark::State& state)
{
    TimeMakePlan(state, [](PlanningWorld& w, ScenRealForce*& subject, P& objective) {
        const P centre = planworld::place::kBrigadeHQ + P(2000, 2000);
        ScenRealForce* battalion = w.battalions[0];
        battalion->SetLocation(centre);
        for (size_t k = 0; k < w.companies[0].size(); ++k)
            w.companies[0][k]->SetLocation(centre + P(100 * int32_t(k), 150));
        objective = centre + P(10000, 0);
        subject = battalion;
    });
}
BENCHMARK(BM_MakePlanSingleAttack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
