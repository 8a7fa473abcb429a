/*
 * Keeps the strength of a column on the road and works out what it can carry and what enemy fire
 * takes from it. The counts and capacities go through VehicleOf, which leaves out other equipment,
 * and are summed in 64 bits before being capped. ApplyLosses lowers the same quantities in place,
 * so capacities asked for afterwards reflect the survivors.
 */
#include "simulation/ScenTransportColumn.h"

#include <algorithm>

#include "estab/EstabVehicle.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDump.h"

namespace {

const EstabVehicle* VehicleOf(const ScenUnitEquipment& entry)
{
    // Null for missing equipment as well as for equipment that is not a vehicle.
    return dynamic_cast<const EstabVehicle*>(entry.GetEquipment());
}

int32_t TransportColumnSaturatedSum(int64_t total)
{
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

} // namespace

void ScenTransportColumn::Serialise(CPodArchive& archive)
{
    // The order of these transfers is the stored layout, for reading and writing alike.
    archive.TransferObject(m_unit);
    archive.Transfer(m_personnel);
    archive.Transfer(m_basics);
    archive.Transfer(m_fuel);
    archive.TransferObject(m_vehicles);
}

ScenRealForce* ScenTransportColumn::GetUnit() const
{
    return m_unit.Get();
}

void ScenTransportColumn::SetUnit(ScenRealForce* unit)
{
    m_unit.Set(unit);
}

void ScenTransportColumn::AddVehicles(const ScenUnitEquipment& entry)
{
    m_vehicles.push_back(entry);
}

// Does nothing when no entry has that equipment; it never adds one.
void ScenTransportColumn::SetVehicleCount(EstabEquipment* equipment, int32_t count)
{
    for (ScenUnitEquipment& entry : m_vehicles) {
        if (entry.GetEquipment() == equipment) {
            entry.SetQuantity(count);
            return;
        }
    }
}

int32_t ScenTransportColumn::GetVehicleCount() const
{
    int64_t total = 0;
    for (const ScenUnitEquipment& entry : m_vehicles)
        if (VehicleOf(entry))
            total += entry.GetQuantity();
    return TransportColumnSaturatedSum(total);
}

bool ScenTransportColumn::HasVehicles() const
{
    for (const ScenUnitEquipment& entry : m_vehicles)
        if (VehicleOf(entry) && entry.GetQuantity() != 0)
            return true;
    return false;
}

// Each vehicle's capacity is made a whole number before it is multiplied by the count.
int32_t ScenTransportColumn::GetPayloadCapacity() const
{
    int64_t total = 0;
    for (const ScenUnitEquipment& entry : m_vehicles)
        if (const EstabVehicle* vehicle = VehicleOf(entry))
            total += int64_t(entry.GetQuantity()) * CPodFloatToInt(vehicle->GetPayloadCapacity());
    return TransportColumnSaturatedSum(total);
}

int32_t ScenTransportColumn::GetBulkFuelCapacity() const
{
    int64_t total = 0;
    for (const ScenUnitEquipment& entry : m_vehicles)
        if (const EstabVehicle* vehicle = VehicleOf(entry))
            total += int64_t(entry.GetQuantity()) * CPodFloatToInt(vehicle->GetBulkFuelCapacity());
    return TransportColumnSaturatedSum(total);
}

void ScenTransportColumn::ApplyLosses(CPodFloat loss, int32_t vehiclesHit)
{
    int32_t lostMen = ScenDump::ScaleAmount(m_personnel, loss);
    // The column cannot lose more men than its unit has, when a unit is set.
    if (const ScenRealForce* unit = GetUnit())
        lostMen = std::min(lostMen, unit->GetPersonnel());
    if (lostMen > 0)
        SetPersonnel(m_personnel - lostMen);
    if (const int32_t lost = ScenDump::ScaleAmount(m_basics, loss))
        SetBasics(m_basics - lost);
    if (const int32_t lost = ScenDump::ScaleAmount(m_fuel, loss))
        SetFuel(m_fuel - lost);
    // The limit is shared by all entries in list order, so early entries can use it up before
    // later ones are reached.
    int32_t k = vehiclesHit;
    for (ScenUnitEquipment& entry : m_vehicles) {
        if (k <= 0)
            break;
        if (!VehicleOf(entry))
            continue;
        const int32_t h = entry.GetQuantity();
        // The share in 64 bits: a count times the loss must not wrap.
        const int64_t raw = std::clamp<int64_t>(int64_t(h) * loss.GetRaw(), 0, INT32_MAX);
        // With 10 vehicles and a loss of 0.25 the share is 2.5, rounded to 2 or 3 and then held to
        // what is left of the limit.
        const int32_t lost = std::min(k, CPodFloat::RoundRandomly(CPodFloat::FromRaw(raw)));
        if (lost > 0) {
            k -= lost;
            // An entry that falls to 0 stays in the list, which is why HasVehicles looks at
            // quantities.
            entry.SetQuantity(h - lost);
        }
    }
}
