// The side's searches on a generated 100 x 100 km map with 1,000 units and 200
// known contacts a side: depot and rear sites, move locations over a 3 km
// radius without routes, the threats to a unit, a rebuild of the task
// analysis of a 100-unit group, and the searches for contacts and own units
// near a point.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

using scentest::FixedDraw;
// In metres, as are the coordinates below: every unit falls between x 40000 and 61999 and y 20000
// and 79999, well inside the map's edges.
constexpr int32_t kMapSize = 100000;
constexpr int kUnitsASide = 1000;
constexpr int kContactsASide = 200;

// Holds the one world that all benchmarks in this file search. The constructor builds it strictly
// in order: sides and units, then empty grids, then contacts, then the pending intel that is
// swapped in, and last the groups and the task. Each step reads what the earlier ones made.
struct Front {
    Front()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        document = std::make_unique<scentest::TestDocument>(&estabDb);
        builder = std::make_unique<scentest::ScenarioBuilder>();
        now = scentest::At(1944, 6, 6, 12, 0);
        // The scenario opens an hour before the current time and runs for 2 * 1440 minutes, two
        // days, after it, so noon lies inside its span.
        builder->Settings("Searches", now - ZRDuration(60), now + ZRDuration(2 * 1440));
        builder->Root().SetCurrentTime(now);
        map = &scentest::GeneratedMap(kMapSize);
        scentest::AttachMap(builder->Root(), *map);
        // The cell size is a static setting of the class, so it is set before the control grids
        // get their size from the map further down.
        ControlGridLoc::SetCellSize(1000);
        CPodDatabase& db = builder->Database();
        west = scentest::AddSide(db, estab.allies);
        east = scentest::AddSide(db, estab.axis);
        scentest::SetOpponents(*west, *east);
        // One generator with a fixed seed serves both sides. Adding a unit to the west side takes
        // more draws and so also moves every unit of the east side.
        FixedDraw draw(91);
        // A battalion-sized group of 100 units under the top, the rest below
        // random units outside it.
        auto spread = [&](ScenSide& side, EstabForce* hq, EstabForce* type, int32_t x0, ScenRealForce** group) {
            // A band 10 km wide and 60 km long. With x0 at 40000 and 52000 the sides cover x 40000
            // to 49999 and 52000 to 61999, so they never overlap and stay more than 2 km apart.
            auto at = [&] { return P(x0 + draw.Below(10000), 20000 + draw.Below(60000)); };
            ScenRealForce* top = scentest::AddTopUnit(side, hq, at());
            ScenRealForce* battalion = scentest::AddUnitUnder(*top, type, at());
            // The top unit and the battalion already count as units 0 and 1, so this loop adds 98
            // and the next one 900, which makes 1,000 for the side.
            for (int i = 2; i < 100; ++i)
                scentest::AddUnitUnder(*battalion, type, at());
            // The list starts with the top unit, so the draw below never has an empty range, and
            // it leaves out the battalion, so no later unit can land under it. Each new unit joins
            // the list and can become a parent itself: the choice grows from 1 unit to 900.
            std::vector<ScenRealForce*> others{top};
            for (int i = 100; i < kUnitsASide; ++i)
                others.push_back(scentest::AddUnitUnder(*others[size_t(draw.Below(int32_t(others.size())))], type, at()));
            if (group)
                *group = battalion;
            return top;
        };
        westTop = spread(*west, estab.alliedDivisionHQ, estab.alliedPlatoon, 40000, &battalion);
        spread(*east, estab.axisDivisionHQ, estab.axisMortars, 52000, nullptr);
        // The grids of both sides are set up before the loops below hand any unit or contact to
        // the intel.
        for (ScenSide* side : {west, east}) {
            side->InitialiseIntelGrids();
            side->ResizeControlGrid(map->GetMap());
        }
        // The table is reached through a shared accessor and depends on the grid cell size, so it
        // is built here, ahead of the first search.
        GridOffsetTable::Get().Build(GridLoc::GetCellSize(), GridOffsetTable::kFireCoverRadius);
        for (ScenSide* side : {west, east}) {
            // The count starts again for each side. Because of the post-increment, contacts 0 to
            // 199 get status 0 and contact 200 is the first to get status 4.
            int n = 0;
            for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side->GetIntelForces()) {
                ScenIntelEnemyForce* contact = reference.Get();
                contact->UpdateFromRealForce(CPodFloat(0.7), true);
                contact->SetStatus(n++ < kContactsASide ? 0 : 4);
                // Seen at the current time, which nothing in this file moves on, so the contacts
                // do not age however long the benchmarks run.
                contact->SetLastSeenTime(now);
                contact->SetHoldTime(ZRDuration(60));
            }
        }
        for (ScenSide* side : {west, east}) {
            // Relies on SetOpponents above; the result is used without a null check.
            ScenSide* other = side->GetOpposingSide();
            for (const CPodIDPtr<ScenRealForce>& reference : side->GetForces()) {
                ScenRealForce* unit = reference.Get();
                // Each unit is entered twice: as a friendly force with its own side, and through
                // its intel force as an enemy with the other side.
                side->GetPendingIntel()->AddFriendlyForce(unit);
                other->GetPendingIntel()->AddEnemyForce(unit->GetIntelForce());
            }
        }
        // Must stay a separate loop. The west's enemies are entered while the loop above handles
        // the east's units, so swapping the west's intel within that loop would come before any of
        // them had been added. The control grid is refreshed after the swap, so that it can work
        // from the new intel.
        for (ScenSide* side : {west, east}) {
            side->SwapIntel();
            side->RefreshControlGrid();
        }
        // The top unit is only the starting value. The loop replaces it with the first listed unit
        // that is neither the top nor the battalion.
        platoon = westTop;
        for (const CPodIDPtr<ScenRealForce>& reference : west->GetForces())
            if (reference.Get() != westTop && reference.Get() != battalion) {
                platoon = reference.Get();
                break;
            }
        platoonGroup = scentest::AddForceGroup(db, platoon);
        battalionGroup = scentest::AddForceGroup(db, battalion, 0);
        // The task runs from 11:30 to 22:00, so it is under way at the current time of 12:00.
        battalionTask = scentest::AddTask(db, kTaskDefend, battalionGroup, {battalion->GetLocation()},
                                          now.GetMinutes() - 30, now.GetMinutes() + 600);
    }

    // Declared ahead of the document, which is built from its address: members are destroyed in
    // reverse order, so the database would outlast it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document;
    std::unique_ptr<scentest::ScenarioBuilder> builder;
    // This and the raw pointers below own nothing; the objects belong to the fixtures and to the
    // builder's database.
    sightfixture::SightMap* map = nullptr;
    ZRDateTime now;
    ScenSide* west = nullptr;
    ScenSide* east = nullptr;
    ScenRealForce* westTop = nullptr;
    ScenRealForce* battalion = nullptr;
    ScenRealForce* platoon = nullptr;
    ScenForceGroup* platoonGroup = nullptr;
    ScenForceGroup* battalionGroup = nullptr;
    ScenTask* battalionTask = nullptr;
};

// Built on the first call and then shared, so what one benchmark changes in it the next one sees.
// Each benchmark calls this before its timed loop, which keeps the long set-up out of the results.
// The object is never deleted, so no teardown runs at exit.
Front& TheFront()
{
    static Front* front = new Front();
    return *front;
}

// The front lies to the east of the west side's units.
std::vector<P> References(const Front& front)
{
    const P at = front.platoon->GetLocation();
    return {P(at.GetX() + 5000, at.GetY())};
}

// Taken from AngleTo rather than written as a number, so it follows whatever zero direction and
// sense of turning the point class uses.
const CPodFloat kEast = P(0, 0).AngleTo(P(1000, 0));

void BM_FindDepotSites(benchmark::State& state)
{
    Front& front = TheFront();
    const std::vector<P> references = References(front);
    std::vector<DepotSiteCandidate> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so after the first pass the time no longer
        // includes growing it.
        out.clear();
        front.west->FindDepotSites(*front.platoonGroup, front.platoon->GetLocation(), references, 1000, 8000, kEast,
                                   false, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The count left by the last iteration. If it differs between two runs, their times stand for
    // different work.
    state.counters["candidates"] = double(out.size());
}
BENCHMARK(BM_FindDepotSites)->Unit(benchmark::kMillisecond);

// Takes the same group, points, distances and direction as the depot search, so the two times can
// be compared directly.
void BM_FindRearSites(benchmark::State& state)
{
    Front& front = TheFront();
    const std::vector<P> references = References(front);
    std::vector<RearSiteCandidate> out;
    for (auto _ : state) {
        out.clear();
        front.west->FindRearSites(*front.platoonGroup, front.platoon->GetLocation(), references, 1000, 8000, kEast,
                                  false, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["candidates"] = double(out.size());
}
BENCHMARK(BM_FindRearSites)->Unit(benchmark::kMillisecond);

void BM_ScoreMoveLocations(benchmark::State& state)
{
    Front& front = TheFront();
    std::vector<MoveLocationCandidate> out;
    MoveLocationRequest request;
    // The request keeps a pointer to the local vector, so the vector has to outlive every call
    // made with it.
    request.output = &out;
    request.group = front.platoonGroup;
    request.searchPoint = front.platoon->GetLocation();
    request.objective = References(front)[0];
    request.radius = 3000;
    request.noRoute = true;
    for (auto _ : state) {
        out.clear();
        front.west->ScoreMoveLocations(request);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["candidates"] = double(out.size());
}
BENCHMARK(BM_ScoreMoveLocations)->Unit(benchmark::kMillisecond);

void BM_CollectThreatsToForce(benchmark::State& state)
{
    Front& front = TheFront();
    std::vector<CPodPtr<ScenIntelEnemyForce>> threats;
    // Seeded once, before the loop: draws from this generator run on from one iteration to the
    // next, but start alike in each run.
    ZRRandom::SetSeed(7);
    for (auto _ : state) {
        front.west->CollectThreatsToForce(front.platoon, nullptr, threats, 20000);
        benchmark::DoNotOptimize(threats.data());
    }
    state.counters["threats"] = double(threats.size());
}
BENCHMARK(BM_CollectThreatsToForce)->Unit(benchmark::kMicrosecond);

void BM_AnalysisRebuild(benchmark::State& state)
{
    Front& front = TheFront();
    ZRRandom::SetSeed(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(&front.battalionTask->GetAnalysis(true));
    // Reports the size of the group the analysis covers, which the time depends on.
    state.counters["units"] = double(front.battalionGroup->GetValues()->unitCount);
}
BENCHMARK(BM_AnalysisRebuild)->Unit(benchmark::kMillisecond);


// Each iteration asks the near searches at 64 points across both sides'
// units: contacts within 1.5 km (any, all of them, the largest in a cell's
// radius, the nearest fresh one within 2 km, whether a 4 km route is
// threatened), own units within 1 km and 3 km.
void BM_NearSearches(benchmark::State& state)
{
    Front& front = TheFront();
    std::vector<P> points;
    FixedDraw draw(17);
    // The points span x 38000 to 63999, about 2 km beyond the units on either side, so some of
    // them lie at the edge of the fighting. They are drawn before the timing starts.
    for (int i = 0; i < 64; ++i)
        points.push_back(P(38000 + draw.Below(26000), 20000 + draw.Below(60000)));
    std::vector<ScenIntelEnemyForce*> contacts;
    std::vector<ScenRealForce*> own;
    int64_t found = 0;
    for (auto _ : state) {
        for (const P& point : points) {
            // A yes-or-no answer adds 0 or 1 and a list adds its size. Summing them all makes
            // every search's result count, so none can be optimised away.
            found += front.west->IsEnemyContactWithin(point, 1500);
            front.west->CollectEnemyContactsWithin(contacts, point, 1500);
            found += int64_t(contacts.size());
            found += front.west->FindLargestEnemyContactNear(point) != nullptr;
            found += front.west->FindNearestFreshContact(point, 2000) != nullptr;
            // A new route for each point, since its points are appended. Three points give two
            // legs of 2 km, and the 0 and 2 passed below match the first and last index. Building
            // it is part of the measured time.
            FPRouteOutput route;
            route.GetPoints().PushBack(point);
            route.GetPoints().PushBack(P(point.GetX() + 2000, point.GetY()));
            route.GetPoints().PushBack(P(point.GetX() + 4000, point.GetY()));
            found += front.west->IsRouteThreatened(route, 0, 2, 500, false, point);
            found += front.west->HasUnitNear(point, 1000);
            front.west->CollectForcesNear(own, point, 3000);
            found += int64_t(own.size());
        }
        benchmark::DoNotOptimize(found);
    }
    // The sum runs over all iterations, so it is divided back to one pass over the 64 points:
    // 50,000 found in 100 iterations shows as 500.
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_NearSearches)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
