// Mission planning on the 40 x 40 km generated map: a division's Defend in
// place, with dug-in and low-fuel groups split off, the firebases of a corps
// headquarters' twenty artillery battalions, a move's route across the map,
// the groups of a division's move at one waypoint, a brigade's crossing plan
// at a river, the Move doctrine's plans of a battalion across the river and
// of a division, a brigade's Delay mission, a brigade's Secure mission
// screening the enemy around it, a division's attack on targeted enemy and a
// brigade's independent approach groups.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanForceGroupSplits.h"
#include "ai/plans/PlanMoveCrossings.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

constexpr P kPlace{20000, 20000};

ScenMissionPlan* MissionOf(PlanningWorld& w, ScenRealForce* unit, int type, const P& at)
{
    // An op plan made with the unit, before its subordinates, is given them.
    ScenOpPlan* opPlan = unit->GetOpPlan();
    if (!opPlan)
        opPlan = scentest::AddOpPlan(w.Db(), unit);
    else if (opPlan->GetForceGroup())
        opPlan->GetForceGroup()->SetRootForceWithMatchingSubordinates(unit);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = at;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 1440;
    return scentest::AddMissionPlan(*opPlan, setup);
}

// A division headquarters on its Defend mission's place with 30 subordinates:
// six battalions of three companies and six medium batteries. The first two
// battalions are dug in there, two self-propelled batteries nearly out of
// fuel. With the argument 1 the mission takes up firebases, and the four
// fuelled batteries, 3 km off, look for theirs; with 0 it does not.
void BM_DefendMissionOfADivision(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenRealForce* division = w.Unit(w.types.brigadeHQ, nullptr, kPlace);
    for (int b = 0; b < 6; ++b) {
        const P at = kPlace + P(b < 2 ? 200 * b : 600 * (b - 3), b < 2 ? 0 : 800);
        ScenRealForce* battalion = w.Unit(w.types.battalionHQ, division, at);
        std::vector<ScenRealForce*> dug{battalion};
        for (int c = 0; c < 3; ++c)
            dug.push_back(w.Unit(w.types.rifleCompany, battalion, at + P(150 * (c - 1), 100)));
        if (b < 2)
            for (ScenRealForce* unit : dug)
                unit->SetDeployment(kDeployDugIn);
    }
    for (int a = 0; a < 6; ++a) {
        ScenRealForce* battery = w.Unit(a < 2 ? w.estab.alliedSPArtillery : w.types.mediumBattery, division,
                                        kPlace + P(700 * (a - 3), -3000));
        if (a < 2)
            battery->SetFuelQuantity(CPodFloat(0));
    }
    // The division, not the fixture's brigade, is the side's force on the map.
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(division);
    size_t tasks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = MissionOf(w, division, kTaskDefend, kPlace);
        plan->GetMissionTask()->SetBasing(state.range(0) != 0);
        const size_t before = plan->GetPlanTasks().size();
        ZRRandom::SetSeed(7);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlanDefend::GetInstance()->PlanMission(plan, 2, 0, 5));
        state.PauseTiming();
        tasks = plan->GetPlanTasks().size() - before;
        division->GetOpPlan()->RemoveMissionPlan(plan);
        plan->Delete();
        state.ResumeTiming();
    }
    state.counters["tasks"] = double(tasks);
}
BENCHMARK(BM_DefendMissionOfADivision)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A corps headquarters whose twenty artillery battalions stand 9 km beyond
// the place of its mission: each needs a firebase.
void BM_PlanFirebasesOfACorps(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenRealForce* corps = w.Unit(w.types.brigadeHQ, nullptr, kPlace + P(-6000, 0));
    for (int a = 0; a < 20; ++a)
        w.Unit(w.types.mediumBattery, corps, kPlace + P(9000 + 300 * (a % 5), 600 * (a / 5) - 900));
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(corps);
    ScenMissionPlan* plan = MissionOf(w, corps, kTaskDefend, kPlace);
    size_t detached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenForceGroup group;
        plan->GetMainForceGroup()->CopyTo(group);
        std::vector<ScenRealForce*> units;
        ZRRandom::SetSeed(7);
        state.ResumeTiming();
        PlanFirebases(plan, &group, nullptr, &units);
        state.PauseTiming();
        detached = units.size();
        // The firebases are made afresh each time.
        std::vector<ScenTask*> made;
        for (const auto& entry : plan->GetLinkedTasks())
            if (entry.Get() && entry.Get()->GetPlanTaskType() == kPlanTaskFirebase)
                made.push_back(entry.Get());
        for (ScenTask* task : made) {
            plan->RemoveLinkedTask(task);
            task->Delete();
        }
        state.ResumeTiming();
    }
    state.counters["detached"] = double(detached);
}
BENCHMARK(BM_PlanFirebasesOfACorps)->Unit(benchmark::kMillisecond);

// A battalion's Move from the west edge of the map to the east. With the
// argument 0 it is timed to end now: searched on its Safest route, timed again
// at Max, searched again on the Quickest route and timed at Normal and at Max.
// With 1 it is in time on the Quickest route: one search, one timing.
void BM_ComputeMoveRouteAcrossTheMap(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenRealForce* battalion = w.Unit(w.types.battalionHQ, nullptr, P(2000, 20000));
    for (int c = 0; c < 3; ++c)
        w.Unit(w.types.rifleCompany, battalion, P(2000 + 150 * (c - 1), 20100));
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(battalion);
    ScenMissionPlan* plan = MissionOf(w, battalion, kTaskMove, P(38000, 20000));
    ScenTask* mission = plan->GetMissionTask();
    const bool escalate = state.range(0) == 0;
    mission->SetRouteType(escalate ? kRouteSafest : kRouteQuickest);
    mission->SetMoveRate(kMoveRateNormal);
    mission->SetEndTime(escalate ? w.Now() : w.Root().GetEndTime());
    size_t points = 0;
    for (auto _ : state) {
        FPRouteOutput route;
        benchmark::DoNotOptimize(PlanMove::GetInstance()->ComputeMoveRoute(plan, route, nullptr, nullptr));
        points = route.GetPoints().size();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_ComputeMoveRouteAcrossTheMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A division of 150 units (three brigades of four battalions of eleven
// companies, two batteries) splits by reachability of a waypoint 10 km east,
// and its reachable groups are merged and given their moves and routes.
void BM_ReachableGroupsOfADivision(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P centre(15000, 20000);
    const P waypoint = centre + P(10000, 0);
    ScenRealForce* division = w.Unit(w.types.brigadeHQ, nullptr, centre);
    // The battalions stand 3 km apart, farther than a group is kept together.
    for (int g = 0; g < 3; ++g) {
        const P brigadeAt = centre + P(-4500, 3000 * (g - 1));
        ScenRealForce* brigade = w.Unit(w.types.brigadeHQ, division, brigadeAt);
        for (int b = 0; b < 4; ++b) {
            const P at = brigadeAt + P(3000 * b, 0);
            ScenRealForce* battalion = w.Unit(w.types.battalionHQ, brigade, at + P(0, 300));
            for (int c = 0; c < 11; ++c)
                w.Unit(w.types.rifleCompany, battalion, at + P(150 * (c % 4) - 225, 150 * (c / 4) + 450));
        }
    }
    for (int a = 0; a < 2; ++a)
        w.Unit(w.types.mediumBattery, division, centre + P(-3000, 600 * a));
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(division);
    size_t groups = 0;
    size_t tasks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = MissionOf(w, division, kTaskMove, waypoint);
        const size_t before = plan->GetPlanTasks().size();
        ZRRandom::SetSeed(7);
        state.ResumeTiming();
        ScenForceGroup* main = plan->GetMainForceGroup();
        const int32_t range = GetReasonableRange(*main->GetValues(), true, kFormationRoadColumn);
        ForceGroupVector reachable, bridgeReachable, unreachable;
        SplitForceByReachabilityAndReasonableRange(*main, waypoint, range, {}, reachable, bridgeReachable,
                                                   unreachable, plan);
        groups = reachable.size();
        ScenForceGroup* headquarters = FindGroupOfForce(reachable, bridgeReachable, unreachable, division);
        PlanReachableGroups(reachable, headquarters, plan, waypoint, FPRouteOutput(), 1, false);
        state.PauseTiming();
        tasks = plan->GetPlanTasks().size() - before;
        division->GetOpPlan()->RemoveMissionPlan(plan);
        plan->Delete();
        state.ResumeTiming();
    }
    state.counters["groups"] = double(groups);
    state.counters["tasks"] = double(tasks);
}
BENCHMARK(BM_ReachableGroupsOfADivision)->Unit(benchmark::kMillisecond);

// A division headquarters of 150 units on a Move meets 50 enemy contacts in
// 20 targeted cells beside its route, each cell sighted from the route; the
// enemy is so strong that nearly every cell is weighed and declined, and an
// attack that still goes in is refused by the attack planner's stand-in, so
// that every pass starts from the same plan.
void BM_AttackOnTargetedEnemyOfADivision(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P centre(12000, 20000);
    ScenRealForce* division = w.Unit(w.types.brigadeHQ, nullptr, centre);
    for (int b = 0; b < 10; ++b) {
        const P at = centre + P(300 * (b % 5) - 600, 400 * (b / 5));
        ScenRealForce* battalion = w.Unit(w.types.battalionHQ, division, at);
        for (int c = 0; c < 13; ++c)
            w.Unit(w.types.rifleCompany, battalion, at + P(60 * (c % 4), 60 * (c / 4) + 100));
    }
    for (int a = 0; a < 9; ++a)
        w.Unit(w.types.mediumBattery, division, centre + P(200 * a - 800, -1500));
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(division);
    // The route runs east; the contacts stand 1 km north of it, in 20 cells.
    FPRouteOutput route;
    for (int i = 0; i <= 80; ++i)
        route.GetPoints().push_back(centre + P(100 * i, 0));
    std::vector<GridLoc> cells;
    ScenSideIntel* intel = w.allies->GetIntel();
    for (int e = 0; e < 50; ++e) {
        const int cell = e % 20;
        const P at = centre + P(400 * cell + 400, -1000 - 20 * (e / 20));
        ScenRealForce* enemy = scentest::AddUnitUnder(*w.enemyBattalion, w.estab.axisInfantry, at);
        ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, at, 80, w.Now());
        contact->SetLocation(at);
        contact->SetPersonnel(20000);
        contact->SetHoldTime(ZRDuration(60));
        intel->AddEnemyForce(contact);
        if (e < 20)
            cells.push_back(GridLoc(at));
    }
    ScenMissionPlan* plan = MissionOf(w, division, kTaskMove, centre + P(8000, 0));
    ScenTask* task = plan->GetMissionTask();
    task->GetAnalysis();
    ScenTaskTargetAnalysis targets(task);
    targets.SetRadius(8000);
    targets.SetCells(cells);
    scentest::ScriptedPlanDoctrine refused(kTaskAttack);
    refused.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    int reason = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FPRouteOutput along = route;
        ZRRandom::SetSeed(7);
        state.ResumeTiming();
        reason = PlanMove::GetInstance()->PlanAttackOnTargetedEnemy(plan, 2, 0, 0, *task, along, false, false,
                                                                    &targets, CPodFloat(1.0));
    }
    state.counters["reason"] = double(reason);
}
BENCHMARK(BM_AttackOnTargetedEnemyOfADivision)->Unit(benchmark::kMillisecond);

// A brigade headquarters of 12 battalions makes for a forming-up place 6 km
// off: two far out on the flanks go on their own, four nearer the flanks
// have their direct routes weighed, two behind stay with the column, and four
// stand in pairs within reach of the place (their groups merge); the groups
// are put back after each split.
void BM_IndependentApproachGroupsOfABrigade(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P here(14000, 20000);
    const P fup = here + P(6000, 0);
    ScenRealForce* brigade = w.Unit(w.types.brigadeHQ, nullptr, here);
    const P places[12] = {here + P(0, 5500),     here + P(0, -5500),    here + P(500, 3000),
                          here + P(500, -3000),  here + P(-500, 3000),  here + P(-500, -3000),
                          here + P(-4000, 500),  here + P(-4000, -500), fup + P(0, 150),
                          fup + P(0, 150),       fup + P(150, 0),       fup + P(150, 0)};
    for (const P& at : places) {
        ScenRealForce* battalion = w.Unit(w.types.battalionHQ, brigade, at);
        for (int c = 0; c < 3; ++c)
            w.Unit(w.types.rifleCompany, battalion, at);
    }
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(brigade);
    ScenMissionPlan* plan = MissionOf(w, brigade, kTaskAttack, fup);
    ScenTask* approach = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskAdvanceToFUP, w.Now().GetMinutes(),
                                               w.Now().GetMinutes() + 600, w.GroupOf(brigade));
    approach->SetWaypoints({fup});
    const ForceGroupValues values = *approach->GetForceGroupValues();
    ScenForceGroup whole;
    approach->GetForceGroup()->CopyTo(whole);
    size_t groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        whole.CopyTo(*approach->GetForceGroup());
        ZRRandom::SetSeed(7);
        std::vector<ScenForceGroup*> parts;
        state.ResumeTiming();
        PlanDoctrine::SplitIndependentApproachGroups(plan, {approach}, values, parts, nullptr);
        state.PauseTiming();
        groups = parts.size();
        for (ScenForceGroup* part : parts)
            part->Delete();
        state.ResumeTiming();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_IndependentApproachGroupsOfABrigade)->Unit(benchmark::kMillisecond);
// The four waypoints of a move south across the map's river (which runs near
// y 20000), from the battalion's place at x 10000.
std::vector<P> AcrossTheRiver(int32_t x)
{
    return {P(x, 17500), P(x + 1000, 19000), P(x + 2000, 23500), P(x + 2000, 26000)};
}

// The doctrine's whole plan of a fresh mission of the unit, timed alone, each
// time from seed 7 and forgotten after; the last plan's figure that count reads.
template <class Count>
double TimeWholePlan(benchmark::State& state, PlanningWorld& w, ScenRealForce* unit, int type, const P& at,
                     PlanDoctrine& doctrine, const std::vector<P>& waypoints, Count count)
{
    double figure = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = MissionOf(w, unit, type, at);
        if (!waypoints.empty())
            plan->GetMissionTask()->LoadWaypoints(waypoints);
        ZRRandom::SetSeed(7);
        state.ResumeTiming();
        benchmark::DoNotOptimize(doctrine.MakePlan(plan, 2, 0, 5));
        state.PauseTiming();
        figure = double(count(*plan));
        unit->GetOpPlan()->RemoveMissionPlan(plan);
        plan->Delete();
        state.ResumeTiming();
    }
    return figure;
}

size_t PlanTaskCount(const ScenMissionPlan& plan) { return plan.GetPlanTasks().size(); }

// A battalion of three companies and bridging engineers ordered over four
// waypoints across the river: the Move doctrine's whole plan.
void BM_MoveOfABattalionAcrossTheRiver(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P at(10000, 15000);
    ScenRealForce* battalion = w.Unit(w.types.battalionHQ, nullptr, at);
    for (int c = 0; c < 3; ++c)
        w.Unit(w.types.rifleCompany, battalion, at + P(150 * (c - 1), 150));
    w.Unit(w.types.engineers, battalion, at + P(0, -200))->SetBridgeCount(1);
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(battalion);
    state.counters["tasks"] = TimeWholePlan(state, w, battalion, kTaskMove, at, *PlanMove::GetInstance(),
                                            AcrossTheRiver(at.GetX()), PlanTaskCount);
}
BENCHMARK(BM_MoveOfABattalionAcrossTheRiver)->Unit(benchmark::kMillisecond);

// The division of BM_ReachableGroupsOfADivision (150 units) ordered over four
// waypoints: the Move doctrine's whole plan.
void BM_MoveOfADivision(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P centre(15000, 10000);
    ScenRealForce* division = w.Unit(w.types.brigadeHQ, nullptr, centre);
    for (int g = 0; g < 3; ++g) {
        const P brigadeAt = centre + P(-4500, 3000 * (g - 1));
        ScenRealForce* brigade = w.Unit(w.types.brigadeHQ, division, brigadeAt);
        for (int b = 0; b < 4; ++b) {
            const P at = brigadeAt + P(3000 * b, 0);
            ScenRealForce* battalion = w.Unit(w.types.battalionHQ, brigade, at + P(0, 300));
            for (int c = 0; c < 11; ++c)
                w.Unit(w.types.rifleCompany, battalion, at + P(150 * (c % 4) - 225, 150 * (c / 4) + 450));
        }
    }
    for (int a = 0; a < 2; ++a)
        w.Unit(w.types.mediumBattery, division, centre + P(-3000, 600 * a));
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(division);
    const std::vector<P> waypoints{centre + P(3000, 1000), centre + P(6000, 2000), centre + P(9000, 2000),
                                   centre + P(12000, 1000)};
    state.counters["tasks"] =
        TimeWholePlan(state, w, division, kTaskMove, centre, *PlanMove::GetInstance(), waypoints, PlanTaskCount);
}
BENCHMARK(BM_MoveOfADivision)->Unit(benchmark::kMillisecond);

// A brigade of three battalions of three companies delaying towards a point
// 12 km back: its route, the blocking and reserve positions and the
// allocation that mans them.
void BM_DelayMissionOfABrigade(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P at(20000, 6000);
    ScenRealForce* brigade = w.Unit(w.types.brigadeHQ, nullptr, at);
    for (int b = 0; b < 3; ++b) {
        ScenRealForce* battalion = w.Unit(w.types.battalionHQ, brigade, at + P(1500 * (b - 1), 300));
        for (int c = 0; c < 3; ++c)
            w.Unit(w.types.rifleCompany, battalion, at + P(1500 * (b - 1) + 150 * (c - 1), 450));
    }
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(brigade);
    state.counters["tasks"] = TimeWholePlan(state, w, brigade, kTaskDelay, at + P(0, 12000), *PlanDelay::GetInstance(),
                                            {}, PlanTaskCount);
}
BENCHMARK(BM_DelayMissionOfABrigade)->Unit(benchmark::kMillisecond);

// A brigade south of a river with two blown bridges plans its crossing to a
// waypoint north of it: three battalions carry bridging engineers, five do
// not. The bridgers build at the two bridges; the others feed in behind
// them. The argument is how far south of the river the battalions stand; the
// waypoint lies a kilometre farther north of it.
void BM_CrossingPlanOfABrigade(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    // A river two cells wide along y 20000, crossed only at two blown
    // bridges, at x 16000 and 24000, each the nearest to one of the map's
    // crossing points.
    MapTerrainTable& table = *w.Root().GetTerrainTable();
    scentest::AddCrossingPoints(w.Root());
    for (CPodClassIterator<ScenCrossingPoint> it(w.Db()); !it.AtEnd(); it.Next())
        it.Current()->SetKind(ScenCrossingPoint::kCrossingPoint);
    const int32_t cell = table.GetCellSize();
    for (int32_t y = 20000; y < 20000 + 2 * cell; y += cell)
        for (int32_t x = cell / 2; x < 40000; x += cell) {
            const int index = table.GetCellIndex(P(x, y));
            table.SetCellCode(index, TerrainCode::kMajorRiver, 100);
            if (std::abs(x - 16000) < cell || std::abs(x - 24000) < cell)
                table.SetCellCode(index, TerrainCode::kCrossingPoint, 100);
        }
    table.DropMovementTables();

    const int32_t off = int32_t(state.range(0));
    const P waypoint(20000, 20000 + off + 1000);
    ScenRealForce* brigade = w.Unit(w.types.brigadeHQ, nullptr, P(20000, 20000 - off - 1000));
    ForceGroupVector groups;
    const int32_t bridging[] = {15500, 16500, 23500};
    const int32_t others[] = {14000, 18000, 20000, 22000, 25000};
    auto battalionAt = [&](int32_t x, bool bridges) {
        const P at(x, 20000 - off);
        ScenRealForce* battalion = w.Unit(w.types.battalionHQ, brigade, at);
        for (int c = 0; c < 3; ++c)
            w.Unit(w.types.rifleCompany, battalion, at + P(150 * (c - 1), -150));
        if (bridges)
            w.Unit(w.types.engineers, battalion, at + P(0, 150))->SetBridgeCount(2);
        groups.emplace_back(w.GroupOf(battalion));
    };
    for (int32_t x : bridging)
        battalionAt(x, true);
    for (int32_t x : others)
        battalionAt(x, false);
    w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(brigade);

    size_t tasks = 0;
    size_t crossings = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = MissionOf(w, brigade, kTaskMove, waypoint);
        plan->GetMissionTask()->SetEndTime(w.Root().GetEndTime());
        const size_t before = plan->GetPlanTasks().size();
        ForceGroupVector list = groups;
        state.ResumeTiming();
        result = PlanCrossingGroups(list, nullptr, plan, waypoint);
        state.PauseTiming();
        tasks = plan->GetPlanTasks().size() - before;
        crossings = plan->GetLinkedCrossings().size();
        plan->ReleaseLinkedCrossings();
        brigade->GetOpPlan()->RemoveMissionPlan(plan);
        plan->Delete();
        state.ResumeTiming();
    }
    state.counters["tasks"] = double(tasks);
    state.counters["crossings"] = double(crossings);
    state.counters["result"] = double(result);
}
BENCHMARK(BM_CrossingPlanOfABrigade)->Arg(1000)->Arg(3500)->Unit(benchmark::kMillisecond);
// The fixture's brigade secures its own place with twenty Axis companies
// seen in cells of their own 3 to 11 km east and north-east of it: the
// targets and their approach routes, the groups, the allocation of the
// brigade to the objective and the screens, and the screens' positions.
void BM_SecureMissionOfABrigade(benchmark::State& state)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    w.estab.axisInfantry->SetSpeed(0, CPodFloat(6));
    ScenSideIntel* intel = w.allies->GetIntel();
    const int32_t cell = GridLoc::GetCellSize();
    for (int i = 0; i < 20; ++i) {
        // Lattice cells of the enemy-block collection, too far apart to merge.
        const P at{(12 + 6 * (i % 5)) * cell + cell / 2, (2 + 6 * (i / 5)) * cell + cell / 2};
        ScenRealForce* enemy = scentest::AddTopUnit(*w.axis, w.estab.axisInfantry, at);
        ScenIntelEnemyForce* contact = w.Show(enemy);
        contact->SetLocation(at);
        intel->AddEnemyForce(contact);
    }
    state.counters["screens"] =
        TimeWholePlan(state, w, w.brigade, kTaskSecure, planworld::place::kBrigadeHQ, *PlanSecure::GetInstance(), {},
                      [](const ScenMissionPlan& plan) { return plan.GetDiscardCount(); });
}
BENCHMARK(BM_SecureMissionOfABrigade)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
