#include "ai/plans/PlanSupplyFunctions.h"

#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenResupplyRequestEvent.h"

CPodFloat GetVehicleFuelConsumption(std::vector<VehicleHolding> vehicles, int kind, CPodFloat, CPodFloat factor)
{
    CPodFloat sum;
    if (kind < 0 || kind >= EstabVehicle::kSurfaces)
        return sum;
    for (const VehicleHolding& holding : vehicles)
        if (holding.vehicle)
            sum += holding.vehicle->GetFuelConsumption(kind) * factor * holding.quantity;
    return sum;
}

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
    ScenScenario* scenario = ScenScenario::Get();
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
        if (!FindNearestReachableLocation(*table, moved, movementClass, centre, 0, ZRPoint<int32_t>::Null(), 0,
                                          ZRPoint<int32_t>::Null(), false, nullptr, 0))
            continue;
        if (moved != centre && moved != excluded)
            candidates.push_back(moved);
    }
    if (candidates.empty())
        return ZRPoint<int32_t>::Null();
    const int index = ZRRandom::DrawInt(int(candidates.size()) - 1);
    return candidates[size_t(std::clamp(index, 0, int(candidates.size()) - 1))];
}
