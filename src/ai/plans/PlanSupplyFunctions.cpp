/*
 * Computes fuel use, random neighbouring points and mission routes for planning, and raises
 * resupply requests. The functions keep no state between calls. Only the request changes the
 * simulation, by adding an event to a database and scheduling it. Missing input gives an empty
 * result: a zero sum, a null pointer, the null point or an empty list.
 */
#include "ai/plans/PlanSupplyFunctions.h"

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenTask.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenResupplyRequestEvent.h"

// A consumption of 2 with factor 1.5 and quantity 10 adds 30. A kind outside the surfaces gives
// zero, and holdings without a vehicle are passed over.
CPodFloat GetVehicleFuelConsumption(const std::vector<VehicleHolding>& vehicles, int kind, CPodFloat, CPodFloat factor)
{
    CPodFloat sum;
    if (kind < 0 || kind >= EstabVehicle::kSurfaces)
        return sum;
    for (const VehicleHolding& holding : vehicles)
        if (holding.vehicle)
            sum += holding.vehicle->GetFuelConsumption(kind) * factor * holding.quantity;
    return sum;
}

// The event joins the database and gets its time and units before it is scheduled. Without a
// scenario it is still returned, but unscheduled. The supplier is not checked here.
ScenResupplyRequestEvent* CreateResupplyRequestEvent(const ZRDateTime& time, ScenRealForce* requester,
                                                     ScenRealForce* supplier)
{
    CPodDatabase* database = requester ? requester->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    CPtr<ScenResupplyRequestEvent> event(new ScenResupplyRequestEvent());
    database->Add(event);
    event->SetTime(time);
    event->SetUnit(requester);
    event->SetSupplier(supplier);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    return event;
}

ZRPoint<int32_t> ChooseRandomReachableNeighbour(const ZRPoint<int32_t>& centre, int32_t movementClass,
                                                const ZRPoint<int32_t>& excluded)
{
    const ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table || centre.IsNull())
        return ZRPoint<int32_t>::Null();
    std::vector<ZRPoint<int32_t>> cells;
    table->GetCellsInRadius(centre, table->GetDiagonalStepLength(), cells);
    std::vector<ZRPoint<int32_t>> candidates;
    for (const ZRPoint<int32_t>& cell : cells) {
        if (cell == centre || cell == excluded)
            continue;
        ZRPoint<int32_t> moved = cell;
        // The search may move a cell onto the centre or the excluded point, so both are tested
        // again. Two cells moved to the same point both stay, which doubles its chance.
        if (FindNearestReachableLocation(*table, moved, movementClass, centre, 0, ZRPoint<int32_t>::Null(), 0,
                                         ZRPoint<int32_t>::Null(), false, nullptr, 0) &&
            moved != centre && moved != excluded)
            candidates.push_back(moved);
    }
    if (candidates.empty())
        return ZRPoint<int32_t>::Null();
    // The draw is given the last index, so 8 candidates draw with 7. With no candidates nothing is
    // drawn.
    return candidates[size_t(ZRRandom::DrawInt(int(candidates.size()) - 1))];
}

void GetMissionRoutePoints(std::vector<ZRPoint<int32_t>>& points, const ScenMissionPlan* plan)
{
    points.clear();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    const ScenRealForce* force = mission->GetForce();
    const ZRPoint<int32_t> from = force ? force->GetLocation() : ZRPoint<int32_t>::Null();
    const ScenRoute& route = mission->GetRoute();
    if (route.HasRoute()) {
        const auto& routePoints = route.GetRouteOutput().GetPoints();
        // The part of the route already behind the force is not to be passed again.
        size_t first = 0;
        // Without a force location the whole route is kept. Otherwise it starts at the nearest
        // point, that point included: distances of 900, 400 and 700 start it at the second. Of
        // equal distances the earlier point wins.
        if (!from.IsNull()) {
            int32_t best = INT32_MAX;
            for (size_t i = 0; i < routePoints.size(); ++i) {
                const int32_t d = from.DistanceTo(routePoints[i]);
                if (d < best) {
                    best = d;
                    first = i;
                }
            }
        }
        points.assign(routePoints.begin() + std::ptrdiff_t(first), routePoints.end());
    } else {
        points.assign(mission->GetWaypoints().begin(), mission->GetWaypoints().end());
    }
    const ScenTask* objective = plan->GetObjectiveTask();
    const ZRPoint<int32_t> end = objective ? objective->GetLocation() : mission->GetLocation();
    // Added only when the list does not already end there, so the last point is not doubled.
    if (!end.IsNull() && (points.empty() || points.back() != end))
        points.push_back(end);
}
