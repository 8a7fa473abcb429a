#include "ai/plans/PlanSupplyFunctions.h"

#include "estab/EstabVehicle.h"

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
