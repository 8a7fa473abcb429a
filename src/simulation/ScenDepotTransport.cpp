// A base's transport: what it can spare for columns, the vehicles out with its
// columns, and the loading of a column with vehicles, men and cargo.
#include <algorithm>

#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

namespace {

// Only these vehicle types count as transport, both when spare vehicles are collected and when a
// column is loaded.
bool IsTransportType(const EstabVehicle& vehicle)
{
    const int type = vehicle.GetType();
    return type == kVehicleOtherAFV || type == kVehicleTruck || type == kVehicleCar || type == kVehicleMotorCycle;
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The pointer leads into the list itself, so it is valid only until the list grows or is
// reassigned.
VehicleHolding* DepotTransportFindEntry(ScenDepot::TransportList& list, const EstabVehicle* vehicle)
{
    for (VehicleHolding& entry : list)
        if (entry.vehicle == vehicle)
            return &entry;
    return nullptr;
}

int32_t CountOf(const ScenDepot::TransportList& list, const EstabVehicle* vehicle)
{
    for (const VehicleHolding& entry : list)
        if (entry.vehicle == vehicle)
            return entry.quantity;
    return 0;
}

// Takes up to amount out of the stock kind; returns what was taken.
int32_t TakeBasics(ScenDump& stock, int64_t amount)
{
    // Clamping to the stock means that the caller can credit exactly what was removed; a negative
    // amount takes nothing.
    const int32_t taken = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, stock.GetBasics()));
    stock.SetBasics(stock.GetBasics() - taken);
    return taken;
}

int32_t TakeFuel(ScenDump& stock, int64_t amount)
{
    const int32_t taken = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, stock.GetFuel()));
    stock.SetFuel(stock.GetFuel() - taken);
    return taken;
}

} // namespace

// Appends to the list without clearing it. A reserve, scaled by the base's strength, is held back
// from each type: 12 vehicles held against a reserve of 9 leave 3 to spare. Without an
// establishment there is no reserve and every transport vehicle is available.
void ScenDepot::CollectAvailableTransport(TransportList& list) const
{
    const ScenRealForce* base = m_owner;
    const EstabForce* estab = base ? base->GetEstabForce() : nullptr;
    if (!base)
        return;
    // Just under a fifth: the raw 819 of the fixed point, not 0.2 itself.
    const CPodFloat reserveShare = CPodFloat::FromRaw(819);
    for (const ScenUnitEquipment& holding : base->GetEquipmentList()) {
        EstabVehicle* vehicle = dynamic_cast<EstabVehicle*>(holding.GetEquipment());
        if (!vehicle || !IsTransportType(*vehicle))
            continue;
        // A type that can carry neither cargo nor bulk fuel is of no use to a column.
        if (vehicle->GetPayloadCapacity() == CPodFloat() && vehicle->GetBulkFuelCapacity() == CPodFloat())
            continue;
        const int32_t establishment = estab ? estab->GetUnitEquipmentQuantity(vehicle) : 0;
        const int32_t reserve = CPodFloatToInt(base->GetStrength() * establishment * reserveShare);
        const int32_t available = std::max(0, holding.GetQuantity() - reserve);
        if (available > 0)
            list.push_back(VehicleHolding{vehicle, available});
    }
}

void ScenDepot::SubtractColumnVehicles(const TransportList& source, TransportList& result) const
{
    result = source;
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns) {
        const ScenSupplyTransportEvent* run = entry.Get();
        if (!run)
            continue;
        for (const ScenUnitEquipment& vehicle : run->GetColumn().GetVehicles()) {
            const EstabVehicle* type = dynamic_cast<const EstabVehicle*>(vehicle.GetEquipment());
            if (!type || vehicle.GetQuantity() == 0)
                continue;
            // With 10 to spare and columns of 4 and 3 out, 3 remain. The floor at 0 covers columns
            // that hold more than the list offers. Used-up types stay in the list with quantity 0,
            // and types the list lacks are ignored.
            if (VehicleHolding* held = DepotTransportFindEntry(result, type))
                held->quantity = std::max(0, held->quantity - vehicle.GetQuantity());
        }
    }
}

// Half of the source count, rounded up, replaces each non-zero target count: 5 becomes 3 and 1
// stays 1. The old target count matters only in being zero or not, so exhausted types stay
// exhausted.
void ScenDepot::HalveTransport(const TransportList& source, TransportList& target)
{
    for (VehicleHolding& entry : target)
        if (entry.quantity != 0)
            entry.quantity = Saturate((int64_t(CountOf(source, entry.vehicle)) + 1) / 2);
}

// A list without vehicles gives kNoCrew, which callers must tell apart from a real crew. Entries
// with quantity 0 still take part.
int32_t ScenDepot::GetMinimumCrew(const TransportList& list)
{
    int32_t crew = kNoCrew;
    for (const VehicleHolding& entry : list)
        if (entry.vehicle)
            crew = std::min(crew, int32_t(entry.vehicle->GetCrew()));
    return crew;
}

int32_t ScenDepot::GetPayloadCapacity(const TransportList& list)
{
    int64_t total = 0;
    // Capacity is converted to a whole number per vehicle before multiplying, so fractions do not
    // add up over many vehicles. The sum runs in 64 bits and is capped on return.
    for (const VehicleHolding& entry : list)
        if (entry.vehicle)
            total += int64_t(CPodFloatToInt(entry.vehicle->GetPayloadCapacity())) * entry.quantity;
    return Saturate(total);
}

int32_t ScenDepot::GetBulkFuelCapacity(const TransportList& list)
{
    int64_t total = 0;
    for (const VehicleHolding& entry : list)
        if (entry.vehicle)
            total += int64_t(CPodFloatToInt(entry.vehicle->GetBulkFuelCapacity())) * entry.quantity;
    return Saturate(total);
}

// Worked out afresh from the present holdings and runs on each call, so the result changes as soon
// as a run is added or loaded.
int32_t ScenDepot::GetAvailablePayloadCapacity() const
{
    TransportList available;
    TransportList left;
    CollectAvailableTransport(available);
    SubtractColumnVehicles(available, left);
    return GetPayloadCapacity(left);
}

int32_t ScenDepot::GetAvailableBulkFuelCapacity() const
{
    TransportList available;
    TransportList left;
    CollectAvailableTransport(available);
    SubtractColumnVehicles(available, left);
    return GetBulkFuelCapacity(left);
}

// Types are not merged: two columns with the same truck give two entries, so a lookup that stops
// at the first match would miss the second.
void ScenDepot::CollectColumnVehicles(TransportList& list) const
{
    for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : m_supplyRuns) {
        const ScenSupplyTransportEvent* run = entry.Get();
        if (!run)
            continue;
        for (const ScenUnitEquipment& vehicle : run->GetColumn().GetVehicles())
            if (EstabVehicle* type = dynamic_cast<EstabVehicle*>(vehicle.GetEquipment()))
                list.push_back(VehicleHolding{type, vehicle.GetQuantity()});
    }
}

int32_t ScenDepot::CountColumnVehicles() const
{
    TransportList list;
    CollectColumnVehicles(list);
    int64_t total = 0;
    for (const VehicleHolding& entry : list)
        total += entry.quantity;
    return Saturate(total);
}

// Moves vehicles, crews, rations and their own fuel from the base to the column until the request
// is covered or the spare men run out. The list is reduced by what is taken. It has to run before
// LoadColumnCargo, which sizes the load by the vehicles already in the column.
void ScenDepot::LoadColumnTransport(ScenSupplyTransportEvent& run, TransportList& list)
{
    ScenRealForce* base = m_owner;
    if (!base)
        return;
    ScenDump want;
    if (const ScenResupplyRequest* request = run.GetRequest())
        want = request->GetDump();
    ScenTransportColumn& column = run.GetColumn();
    ScenDump& stock = *m_stock;
    // Bulk fuel is limited to what the listed tanks can hold, and the payload still to be carried
    // is worked out from that figure.
    int64_t tankNeed = std::min(want.GetFuel(), GetBulkFuelCapacity(list));
    int64_t cargoNeed = want.GetEffectivePayload(static_cast<int32_t>(tankNeed));
    int32_t men = base->GetPersonnel();
    // A base below the men it keeps has none to spare (not a negative number).
    int32_t spare = std::max(0, men - kMenKept);
    const EstabForce* estab = base->GetEstabForce();
    const int64_t rate = estab ? CPodFloatToInt(estab->GetBasicsConsumption()) : 0;
    for (VehicleHolding& entry : list) {
        if ((tankNeed <= 0 && cargoNeed <= 0) || spare == 0)
            break;
        EstabVehicle* vehicle = entry.vehicle;
        const int32_t count = entry.quantity;
        if (!vehicle || !IsTransportType(*vehicle) || count <= 0)
            continue;
        const int32_t bulk = CPodFloatToInt(vehicle->GetBulkFuelCapacity());
        const int32_t payload = CPodFloatToInt(vehicle->GetPayloadCapacity());
        const bool tanker = bulk > 0;
        int64_t needed = 0;
        if (tanker && tankNeed > 0)
            needed = tankNeed / bulk + 1;
        else if (!tanker && payload > 0 && cargoNeed > 0)
            needed = cargoNeed / payload + 1;
        else
            continue;
        const int32_t crew = vehicle->GetCrew();
        int32_t take = static_cast<int32_t>(std::min<int64_t>(count, needed));
        int64_t crewMen = int64_t(take) * crew;
        // This branch implies a crew above 0, so the division is valid. With 7 spare men and 4
        // vehicles of crew 3, 2 vehicles go with 6 men. The 1 man left can still take one more
        // vehicle short-handed, after which no one is spare and the loop ends.
        if (spare < crewMen) {
            take = std::max(1, spare / crew);
            crewMen = std::min<int64_t>(spare, int64_t(take) * crew);
        }
        spare -= static_cast<int32_t>(crewMen);
        column.AddVehicles(ScenUnitEquipment(vehicle, take));
        // Base, list and column are updated together, so that a vehicle is not counted in two
        // places.
        base->SetEquipmentQuantity(vehicle, std::max(0, base->GetEquipmentQuantity(vehicle) - take));
        entry.quantity = count - take;
        column.SetPersonnel(Saturate(int64_t(column.GetPersonnel()) + crewMen));
        men -= static_cast<int32_t>(crewMen);
        base->SetPersonnel(men);
        // One crew's ration per entry, however many vehicles it takes.
        column.SetBasics(Saturate(int64_t(column.GetBasics()) + TakeBasics(stock, rate * crew)));
        const int64_t tanks = int64_t(CPodFloatToInt(vehicle->GetFuelCapacity())) * take;
        column.SetFuel(Saturate(int64_t(column.GetFuel()) + TakeFuel(stock, tanks)));
        // A tanker works off only the bulk need, even if it has payload space as well.
        if (tanker)
            tankNeed -= int64_t(bulk) * take;
        else
            cargoNeed -= int64_t(payload) * take;
    }
    const int64_t vehicles = column.GetVehicleCount();
    // Spare men bring the column up to two per vehicle: 5 vehicles with 7 men call for 3 more, but
    // only 2 go if just 2 are spare. Unlike the crews above, each escort draws his own ration.
    if (spare > 0 && column.GetPersonnel() < 2 * vehicles) {
        const int32_t escort = static_cast<int32_t>(std::min<int64_t>(spare, 2 * vehicles - column.GetPersonnel()));
        column.SetPersonnel(column.GetPersonnel() + escort);
        base->SetPersonnel(base->GetPersonnel() - escort);
        column.SetBasics(Saturate(int64_t(column.GetBasics()) + TakeBasics(stock, rate * escort)));
    }
}

// Loads what the request asks for, limited by the stock and then by the column's capacity. Without
// a request the load stays empty.
void ScenDepot::LoadColumnCargo(ScenSupplyTransportEvent& run)
{
    ScenDump want;
    if (const ScenResupplyRequest* request = run.GetRequest())
        want = request->GetDump();
    const int32_t inBulk = run.GetColumn().GetBulkFuelCapacity();
    const int32_t capacity = run.GetColumn().GetPayloadCapacity();
    ScenDump& stock = *m_stock;
    ScenDump load;
    if (want.GetFuel() != 0)
        load.SetFuel(std::min(want.GetFuel(), stock.GetFuel()));
    if (want.GetBasics() != 0)
        load.SetBasics(std::min(want.GetBasics(), stock.GetBasics()));
    if (want.GetAmmo() != 0)
        load.SetAmmo(std::min(want.GetAmmo(), stock.GetAmmo()));
    const int32_t need = load.GetEffectivePayload(inBulk);
    // If the load outside the tanks exceeds the payload, the load is scaled by one factor:
    // capacity 300 against a need of 400 gives 0.75. Need is above capacity here, so it is not
    // zero as a divisor.
    if (capacity < need) {
        const CPodFloat f = (CPodLongFloat(capacity) / CPodLongFloat(need)).ToPodFloat();
        load.Scale(f, inBulk);
    }
    load.CopyStocksTo(run.GetCargo(), false);
    // Subtracted only after scaling, so the base gives up just what was loaded.
    stock.Subtract(load);
}
