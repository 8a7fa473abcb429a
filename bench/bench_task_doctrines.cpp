// Task doctrines: the completion tests over a thousand tasks of every type
// with a thousand units on the map, and a thousand units starting their
// tasks. The world has no ground to route over, so a start that would search
// a route learns at once that there is none: route steps are not measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/SimFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/ScriptedPlanDoctrine.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderPlans.h"
#include "scenario/model/ScenSide.h"
#include "foundation/base/ZRRandom.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/RouteSetup.h"
#include "map/MapTerrainTable.h"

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

    // A Move 3 km east for the unit, the mission and objective of a mission
    // plan of its own; the plan's total and core group the unit, when asked.
    ScenTask* OwnMove(ScenRealForce* unit, bool grouped)
    {
        ScenTask* task = MakeTask(unit, kTaskMove);
        task->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(3000, 0));
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(plan);
        plan->SetMissionTask(task);
        plan->SetObjectiveTask(task);
        if (grouped) {
            ScenForceGroup* total = AddNew<ScenForceGroup>();
            total->SetRootForce(unit);
            plan->SetTotalForceGroup(total);
            plan->SetCoreForceGroup(total);
        }
        return task;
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

// A thousand friendly units each seeing five of 300 enemy units about them,
// a third of them engaged a minute ago and some of those falling back.
class ThreatWorld : public simtest::SimTest {
public:
    ThreatWorld()
    {
        SetUp();
        allies->GetIntel()->SetSize(220, 220);
        for (int n = 0; n < 300; ++n) {
            ScenRealForce* enemy = Equip(MakeUnder(axisTop, estab.axisInfantry, "Btl"));
            enemy->SetLocation(DoctrineWorld::Spot(n * 7 + 3, 400));
            ScenIntelEnemyForce* contact = enemy->GetIntelForce();
            contact->SetKnownLocation(enemy->GetLocation());
            contact->SetLocation(enemy->GetLocation());
            contact->SetLastSeenTime(scenario->GetCurrentTime());
            contact->SetConfidence(CPodFloat(0.8));
            contacts.push_back(contact);
        }
        const ZRDateTime now = scenario->GetCurrentTime() + ZRDuration(60);
        scenario->SetCurrentTime(now);
        for (ScenIntelEnemyForce* contact : contacts)
            contact->SetLastSeenTime(now);
        for (int n = 0; n < 1000; ++n) {
            ScenRealForce* unit = Equip(MakeUnder(alliedTop, estab.alliedInfantry, "Bn"));
            unit->SetLocation(DoctrineWorld::Spot(n * 7 + 3, 0));
            unit->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, 1000));
            unit->SetMorale(CPodFloat(0.3 + 0.1 * (n % 7)));
            if (n % 3 == 0) {
                unit->SetDate(ScenRealForce::kLastAPerFireReceived, now - ZRDuration(1));
                unit->AddSoftThreat(n % 8, 200);
            }
            ScenTask* task = MakeTask(unit, n % 4 == 0 ? kTaskMove : kTaskDefend);
            task->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(n % 4 == 0 ? 1500 : 0, 0));
            task->SetAggression(CPodFloat(0.5));
            task->GetForceGroup()->GetValues();
            for (int k = 0; k < 5; ++k) {
                ScenUnitThreat threat(unit, contacts[size_t(n + k * 61) % contacts.size()]);
                threat.SetValue(CPodFloat(0.5));
                unit->GetVisibleThreats()->AddThreat(threat);
            }
            units.push_back(unit);
            tasks.push_back(task);
        }
    }

    ScenRealForce* Equip(ScenRealForce* unit)
    {
        EstabForce* type = unit->GetEstabForce();
        for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
            unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
        unit->SetPersonnel(type->GetPersonnel());
        unit->RecountHoldings();
        unit->SetUnitFrontage(400);
        unit->SetUnitDepth(200);
        unit->SetDeployment(n++ % 2 == 0 ? 0 : 2);
        unit->SetFuelQuantity(CPodFloat(1000));
        return unit;
    }

    // Events cancelled and the units back on their feet before a round.
    void Reset()
    {
        for (ScenRealForce* unit : units) {
            unit->CancelPendingEvents();
            unit->SetRoutStatus(0);
            unit->SetSuppression(CPodFloat());
            unit->SetFuelQuantity(CPodFloat(1000));
        }
    }

    void TestBody() override {}

    int n = 0;
    std::vector<ScenIntelEnemyForce*> contacts;
    std::vector<ScenRealForce*> units;
    std::vector<ScenTask*> tasks;
};

// One minute's combat reaction, threat response and engagement of 1,000
// units, each with five visible threats; the task's own start is left out.
void BM_ReactionAndThreatsOf1000Units(benchmark::State& state)
{
    ThreatWorld world;
    std::vector<const TaskDoctrine*> doctrines;
    for (ScenTask* task : world.tasks)
        doctrines.push_back(TaskDoctrine::GetForTask(*task));
    int acted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        state.ResumeTiming();
        acted = 0;
        for (size_t k = 0; k < world.tasks.size(); ++k) {
            ScenTask& task = *world.tasks[k];
            if (k % 3 == 0)
                doctrines[k]->ReactToCombat(task, 800, true);
            else
                acted += doctrines[k]->RespondToThreats(task) ? 1 : 0;
        }
        benchmark::DoNotOptimize(acted);
    }
    state.counters["responded"] = acted;
    world.Reset();
}

// A corps headquarters hands 20 batteries and two strikes over 50 threats.
void BM_FireSupportOfACorps(benchmark::State& state)
{
    ThreatWorld world;
    ScenRealForce* hq = world.units[0];
    ScenTask* hqTask = world.tasks[0];
    hqTask->SetType(kTaskAttack);
    std::vector<ScenIntelEnemyForce*> threats(world.contacts.begin(), world.contacts.begin() + 50);
    for (ScenIntelEnemyForce* threat : threats) {
        threat->SetDeployment(2);
        world.allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(threat->GetLocation()), 300);
    }
    world.estab.axisArtillery->ComputeFigures();
    std::vector<FireSupportUnit> batteries;
    for (int k = 0; k < 20; ++k) {
        ScenRealForce* battery = world.Equip(world.MakeUnder(hq, world.estab.axisArtillery, "Bty"));
        battery->SetLocation(hq->GetLocation() + ZRPoint<int32_t>(200 * k, 0));
        ScenTask* task = world.MakeTask(battery, kTaskOnCallSupport);
        task->SetLocation(battery->GetLocation());
        batteries.push_back({battery, false, CPodFloat(1)});
    }
    world.allies->SetAirStrikeDelay(ZRDuration(30));
    int left = 0;
    for (auto _ : state) {
        for (FireSupportUnit& record : batteries)
            record.assigned = false;
        left += TaskDoctrine::AllocateFireSupport(*hqTask, threats, batteries, 2, 20000) ? 1 : 0;
    }
    int assigned = 0;
    for (const FireSupportUnit& record : batteries)
        assigned += record.assigned ? 1 : 0;
    state.counters["assigned"] = assigned;
    benchmark::DoNotOptimize(left);
}

} // namespace

// TaskMove::Reassess for 1,000 units on the march, every procedure stamped a
// minute ago so that none is due; the analyses are this minute's.
void BM_MoveReassessOf1000Units(benchmark::State& state)
{
    DoctrineWorld world(1000, 300, 0);
    const ZRDateTime now = world.scenario->GetCurrentTime() + ZRDuration(60);
    world.scenario->SetCurrentTime(now);
    std::vector<ScenTask*> moves;
    for (size_t n = 0; n < world.units.size(); ++n) {
        ScenRealForce* unit = world.units[n];
        ScenTask* task = world.MakeTask(unit, kTaskMove);
        const ZRPoint<int32_t> from = unit->GetLocation();
        FPRouteOutput route;
        for (int k = 0; k <= 20; ++k)
            route.GetPoints().push_back(from + ZRPoint<int32_t>(100 * k, 0));
        task->SetWaypoints({route.GetPoints().back()});
        task->SetMoveRate(1);
        task->SetRoute(route);
        unit->SetDate(ScenRealForce::kLastMove, now);
        for (int procedure = 0; procedure < 27; ++procedure)
            unit->GetSOPTimes()->SetActioned(procedure, now - ZRDuration(1), ZRDuration(1440));
        task->GetForceGroupValues(true);
        task->GetAnalysis(true);
        moves.push_back(task);
    }
    int carryOn = 0;
    for (auto _ : state) {
        carryOn = 0;
        for (ScenTask* task : moves)
            carryOn += TaskMove::GetInstance()->Reassess(*task) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(carryOn);
    }
    state.counters["carry on"] = carryOn;
}

// A battalion four waypoints into a move over the river of the 40 x 40 km
// map, on a route by the far bridge, takes the safer route by the near one.
void BM_ReconsiderRouteAcrossARiver(benchmark::State& state)
{
    using planworld::P;
    planworld::PlanningWorld w(planworld::PlanningWorld::Ground::kGenerated, 40000);
    ScenRealForce* battalion = w.battalions[0];
    const P start(8000, 16000);
    battalion->SetLocation(start);
    for (ScenRealForce* company : w.companies[0])
        company->SetLocation(start + P(0, -200));
    ScenTask* task = w.battalionTasks[0];
    task->SetWaypoints({P(8000, 18500), P(8000, 22500), P(10000, 24500), P(12000, 26000)});
    task->SetStatus(kTaskCurrent);
    task->SetStartTime(w.Now());
    battalion->SetCurrentTaskRef(task);
    w.SetNow(w.Now() + ZRDuration(60));
    // The present route goes round by the bridge at 16 km.
    FPRouteOutput around;
    for (const P& leg : {start, P(16000, 16500), P(16000, 23000), P(12000, 26000)}) {
        const P from = around.GetPoints().empty() ? leg : around.GetPoints().back();
        for (int k = 1; k <= 40; ++k)
            around.GetPoints().push_back(from + P((leg.GetX() - from.GetX()) * k / 40,
                                                  (leg.GetY() - from.GetY()) * k / 40));
    }
    ScenMissionPlan* plan = task->GetMissionPlan();
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        task->SetRoute(around);
        battalion->GetSOPTimes()->ResetAll();
        battalion->SetDate(ScenRealForce::kLastMove, w.Now() - ZRDuration(30));
        task->GetAnalysis(true);
        ZRRandom::SetSeed(5);
        state.ResumeTiming();
        taken += TaskDoctrine::ReconsiderRoute(plan, *task, CPodFloat(1.0), kRouteSafest) == 4 ? 1 : 0;
    }
    state.counters["taken"] = CPodFloatToDouble(CPodFloat::Ratio(taken, int(state.iterations())));
}

// The fuel, night, rest, cohesion and straggler checks of 1,000 marching
// units with full tanks, rested and in good order, every procedure stamped a
// minute ago so that none is due. The straggler check, which the fuel and
// rest checks fall back on, rebuilds the task's analysis each time; nothing
// changes between rounds, so each rebuild reuses its sums of the units near
// the force and of the enemy about its cells.
void BM_ConditionChecksOf1000Units(benchmark::State& state)
{
    DoctrineWorld world(1000, 300, 0);
    const ZRDateTime now = world.scenario->GetCurrentTime() + ZRDuration(60);
    world.scenario->SetCurrentTime(now);
    std::vector<ScenTask*> moves;
    for (ScenRealForce* unit : world.units) {
        ScenTask* task = world.OwnMove(unit, false);
        unit->SetFuelLevel(CPodFloat(1.0));
        unit->SetFatigue(CPodFloat(0.1));
        for (int procedure = 0; procedure < 27; ++procedure)
            unit->GetSOPTimes()->SetActioned(procedure, now - ZRDuration(1), ZRDuration(1440));
        task->GetForceGroupValues(true);
        task->GetAnalysis(true);
        moves.push_back(task);
    }
    int carryOn = 0;
    for (auto _ : state) {
        carryOn = 0;
        for (ScenTask* task : moves) {
            int reason = 0;
            const int r = TaskDoctrine::ReassessFuel(*task, reason) + TaskDoctrine::PlanNightHalt(*task, nullptr, 2, 1) +
                          TaskDoctrine::ReassessRest(*task, reason) + TaskDoctrine::ReassessCohesion(*task, reason) +
                          TaskDoctrine::ReassessStragglers(*task);
            carryOn += r == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(carryOn);
    }
    state.counters["carry on"] = carryOn;
}

// The reassessment burst at game start: a thousand armed units on Move
// missions of their own, none due a re-plan, each reassessed once by its
// event (the next reassessments it schedules are cleared between rounds).
void BM_ReassessmentBurstOf1000Units(benchmark::State& state)
{
    DoctrineWorld world(1000, 300, 0);
    const ZRDateTime now = world.scenario->GetCurrentTime() + ZRDuration(60);
    world.scenario->SetCurrentTime(now);
    std::vector<CPtr<ScenReassessTaskEvent>> events;
    for (ScenRealForce* unit : world.units) {
        unit->ClearEquipmentHoldings();
        unit->AddEquipmentHolding(ScenUnitEquipment(world.estab.rifle, 450));
        unit->RecountHoldings();
        ScenTask* task = world.OwnMove(unit, true);
        unit->SetFuelLevel(CPodFloat(1.0));
        unit->SetFatigue(CPodFloat(0.1));
        for (int procedure = 0; procedure < 27; ++procedure)
            unit->GetSOPTimes()->SetActioned(procedure, now - ZRDuration(1), ZRDuration(1440));
        task->GetForceGroupValues(true);
        task->GetAnalysis(true);
        CPtr<ScenReassessTaskEvent> event(new ScenReassessTaskEvent());
        world.db.Add(event);
        event->SetUnit(unit);
        event->SetTime(now);
        events.push_back(event);
    }
    const TaskDoctrine* doctrine = TaskDoctrine::GetForTaskType(kTaskMove);
    for (auto _ : state) {
        for (const CPtr<ScenReassessTaskEvent>& event : events)
            doctrine->ReassessTask(event.Get());
        state.PauseTiming();
        for (ScenEvent* queued : world.Queue())
            if (queued->GetTypeCode() == 26)
                queued->Cancel();
        state.ResumeTiming();
    }
    int onMap = 0;
    for (ScenRealForce* unit : world.units)
        onMap += unit->IsOnMap() ? 1 : 0;
    state.counters["on map"] = onMap;
}

// A tired battalion's rest halt, with the mission scheduled again around it
// (the halt's planning accepts it as it stands).
void BM_RestHaltWithScheduling(benchmark::State& state)
{
    DoctrineWorld world(1, 0, 0);
    scentest::ScriptedPlanDoctrine restPlans(kTaskRest);
    ScenRealForce* unit = world.units[0];
    int halted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenTask* task = world.OwnMove(unit, true);
        unit->SetReactionStatus(0);
        task->GetForceGroupValues(true)->fatigue = CPodFloat(0.9);
        state.ResumeTiming();
        int reason = 0;
        halted += TaskDoctrine::PlanRestHalt(*task, reason) == 5 ? 1 : 0;
    }
    state.counters["halted"] = CPodFloatToDouble(CPodFloat::Ratio(halted, int(state.iterations())));
}

// A brigade holding a secured objective in the middle of the 40 x 40 km map
// with a phase discarded and 20 enemy blocks, each with its contact, 3 to
// 4.5 km out in its approach ring: each block's route to the objective is
// searched. The group is strong enough to stay, so every call does it all.
void BM_ReassessHeldObjective(benchmark::State& state)
{
    using planworld::P;
    planworld::PlanningWorld w(planworld::PlanningWorld::Ground::kGenerated, 40000);
    const P objectiveAt(20000, 20000);
    w.brigade->SetLocation(objectiveAt);
    for (size_t b = 0; b < w.battalions.size(); ++b) {
        w.battalions[b]->SetLocation(objectiveAt + P(0, 300 * int32_t(b)));
        for (ScenRealForce* company : w.companies[b])
            company->SetLocation(objectiveAt + P(100, 300 * int32_t(b)));
    }
    scentest::MissionSetup setup;
    setup.taskType = kTaskSecure;
    setup.location = objectiveAt;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = setup.startMinute + 600;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
    ScenTask* mission = plan->GetMissionTask();
    mission->SetType(kTaskDefend);
    ScenTask* old = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskBlocking, setup.startMinute,
                                          setup.endMinute, w.GroupOf(w.battalions[1]));
    plan->RemovePlanTask(old);
    plan->AddObsoleteTask(old);
    ScenSideIntel* intel = w.allies->GetIntel();
    intel->Clear();
    const GridLoc centre(objectiveAt);
    intel->AddValueAt(ScenSideIntel::kFriendlyAPer, centre, 20000);
    intel->AddValueAt(ScenSideIntel::kFriendlyPersonnel, centre, 20000);
    intel->AddValueAt(ScenSideIntel::kFriendlyStrength, centre, 20000);
    for (int k = 0; k < 20; ++k) {
        const double angle = 2 * 3.14159265 * k / 20;
        const int32_t radius = 3000 + 1500 * (k % 2);
        const P at = objectiveAt + P(int32_t(radius * std::cos(angle)), int32_t(radius * std::sin(angle)));
        ScenRealForce* enemy = scentest::AddTopUnit(*w.axis, w.estab.axisInfantry, at);
        w.Show(enemy);
        const GridLoc cell(at);
        intel->AddValueAt(ScenSideIntel::kEnemyAPer, cell, 100);
        intel->AddValueAt(ScenSideIntel::kEnemyPersonnel, cell, 100);
        intel->AddValueAt(ScenSideIntel::kEnemyStrength, cell, 100);
    }
    ZRRandom::SetSeed(17);
    {
        std::vector<GridLoc> blocks;
        intel->CollectEnemyBlocksAround(centre, 212, 20000, blocks, false, false);
        std::vector<ScenIntelEnemyForce*> contacts;
        int found = 0;
        for (const GridLoc& b : blocks) {
            w.allies->GetIntelForcesInCell(contacts, b, 1);
            found += contacts.empty() ? 0 : 1;
        }
        state.counters["blocks"] = double(blocks.size());
        state.counters["with contacts"] = found;
        int routed = 0;
        for (const GridLoc& b : blocks) {
            w.allies->GetIntelForcesInCell(contacts, b, 1);
            if (contacts.empty())
                continue;
            const int32_t movementClass = contacts.front()->GetMovementClass();
            RouteCalculation request;
            FillRouteCalculation(request, contacts.front()->GetLocation(), objectiveAt, movementClass,
                                 movementClass, movementClass, false, 0, CPodFloat());
            FPRouteOutput route;
            if (w.Root().GetTerrainTable()->FindRoute(request, route) && route.HasPoints())
                ++routed;
        }
        state.counters["routed"] = routed;
    }
    int gaveUp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.brigade->GetSOPTimes()->ResetAll();
        state.ResumeTiming();
        int reason = 0;
        gaveUp += TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason) == 6 ? 1 : 0;
    }
    state.counters["gave up"] = gaveUp;
}

// The delay position test of a battalion on a 30 km delay route, enemy off
// the route ahead covered by strong friends: the route check weighs every
// enemy block, then the local odds hold.
void BM_ShouldLeavePosition(benchmark::State& state)
{
    using planworld::P;
    planworld::PlanningWorld w(planworld::PlanningWorld::Ground::kGenerated, 40000);
    const P start(30000, 20000);
    w.brigade->SetLocation(start);
    const uint32_t now = w.Now().GetMinutes();
    scentest::MissionSetup setup;
    setup.taskType = kTaskDelay;
    setup.location = P(6000, 20000);
    setup.startMinute = now;
    setup.endMinute = now + 720;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
    ScenTask* objective = plan->GetObjectiveTask();
    objective->ComputeRoute();
    const FPRouteOutput route = objective->GetRoute().GetRouteOutput();
    ScenRealForce* battalion = w.battalions[0];
    battalion->SetLocation(route.GetPoints()[70]);
    for (ScenRealForce* company : w.companies[0])
        company->SetLocation(route.GetPoints()[70]);
    ScenTask* blocking = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskBlocking, now, now + 720,
                                               w.GroupOf(battalion), kTaskCurrent);
    const P position = route.GetPoints()[10];
    blocking->SetLocation(position);
    ScenSideIntel* intel = w.allies->GetIntel();
    intel->Clear();
    for (int k = 0; k < 6; ++k) {
        const GridLoc enemy(route.GetPoints()[size_t(2 + 3 * k)] + P(0, -1200));
        const GridLoc friends(route.GetPoints()[size_t(2 + 3 * k)] + P(0, -600));
        intel->AddValueAt(ScenSideIntel::kEnemyAPer, enemy, 100);
        intel->AddValueAt(ScenSideIntel::kEnemyPersonnel, enemy, 100);
        intel->AddValueAt(ScenSideIntel::kEnemyStrength, enemy, 100);
        intel->AddValueAt(ScenSideIntel::kFriendlyAPer, friends, 4000);
        intel->AddValueAt(ScenSideIntel::kFriendlyPersonnel, friends, 4000);
        intel->AddValueAt(ScenSideIntel::kFriendlyStrength, friends, 4000);
    }
    blocking->GetAnalysis(true);
    TaskDelay* doctrine = TaskDelay::GetInstance();
    {
        P out = P::Null();
        state.counters["route threatened"] = doctrine->IsRouteAheadThreatened(*blocking, route, out) ? 1 : 0;
    }
    int left = 0;
    for (auto _ : state) {
        P out = P::Null();
        left += doctrine->ShouldLeavePosition(position, *blocking, route, out, nullptr) ? 1 : 0;
    }
    state.counters["left"] = left;
}

// A brigade's attack of nine sub-attacks under way, one of them by a unit
// that is withdrawing, reassessed each step: the inactive-phase check walks
// the plan and draws, the timetable and the achieved check follow. The
// brigade's procedures are made due again before every call, so each pass
// runs the whole reassessment.
class SubAttackWorld : public simtest::SimTest {
public:
    SubAttackWorld()
    {
        SetUp();
        allies->GetIntel()->SetSize(67, 67);
        now = start + ZRDuration(60);
        scenario->SetCurrentTime(now);
        hq = Armed(MakeUnder(alliedTop, estab.alliedInfantry, "1st Bde"), {5000, 5000});
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        plan->SetStatus(ScenMissionPlan::kCurrent);
        mission = MakeTask(hq, kTaskAttack);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        mission->SetLocation({9000, 5000});
        plan->SetMissionTask(mission);
        plan->SetObjectiveTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(hq);
        plan->SetTotalForceGroup(total);
        plan->SetCoreForceGroup(total);
        for (int n = 0; n < 9; ++n) {
            ScenRealForce* unit = Armed(MakeUnder(hq, estab.alliedInfantry, "Bn"), {6000, 4200 + 200 * n});
            ScenTask* phase = MakeTask(unit, kTaskAttack);
            phase->SetPlanTaskType(n % 3 == 2 ? kPlanTaskSoakOff : kPlanTaskAttack);
            phase->SetStatus(kTaskCurrent);
            phase->SetMissionPlan(plan);
            phase->SetLocation({8500, 4200 + 200 * n});
            plan->AddPlanTask(phase);
            if (n == 0)
                unit->SetReactionStatus(ScenRealForce::kReactionWithdrawing);
        }
    }

    void TestBody() override {}

    ScenRealForce* Armed(ScenRealForce* unit, const ZRPoint<int32_t>& at)
    {
        unit->SetLocation(at);
        unit->SetPersonnel(600);
        unit->ClearEquipmentHoldings();
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 450));
        unit->RecountHoldings();
        return unit;
    }

    ZRDateTime now{0};
    ScenRealForce* hq = nullptr;
    ScenTask* mission = nullptr;
};

void BM_ReassessAttackOfABrigade(benchmark::State& state)
{
    SubAttackWorld world;
    const auto* attack = static_cast<const TaskAttack*>(TaskDoctrine::GetForTaskType(kTaskAttack));
    constexpr int kProcedures = 27;
    int reason = 0;
    int32_t seed = 0;
    int abandoned = 0;
    for (auto _ : state) {
        for (int procedure = 0; procedure < kProcedures; ++procedure)
            world.hq->GetSOPTimes()->SetActioned(procedure, world.now - ZRDuration(1440), ZRDuration(0));
        ZRRandom::SetSeed(seed % 100 + 1);
        ++seed;
        const int outcome = attack->ReassessAttack(*world.mission, reason);
        abandoned += outcome == kReassessAbandon ? 1 : 0;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["abandoned (%)"] = seed ? 100.0 * abandoned / seed : 0;
}

BENCHMARK(BM_CompletionOf1000Tasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartActionOf1000Units)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReactionAndThreatsOf1000Units)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireSupportOfACorps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveReassessOf1000Units)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReconsiderRouteAcrossARiver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConditionChecksOf1000Units)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReassessmentBurstOf1000Units)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestHaltWithScheduling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReassessHeldObjective)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShouldLeavePosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReassessAttackOfABrigade)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
