#include "ai/plans/PlanSupplyFunctions.h"

#include "estab/EstabVehicle.h"
#include "foundation/pod/PodDatabase.h"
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
