#pragma once
// The men, vehicles and own supplies of a base that travel with one supply run;
// a stored value, written inside its run.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ScenUnitHoldings.h"

class CPodArchive;
class EstabEquipment;
class ScenRealForce;

class ScenTransportColumn : public CPodStorable {
public:
    using VehicleList = CPodVector<ScenUnitEquipment>;

    ScenTransportColumn() = default;
    ScenTransportColumn(const ScenTransportColumn&) = default;
    ScenTransportColumn& operator=(const ScenTransportColumn&) = default;
    virtual ~ScenTransportColumn() = default;

    void Serialise(CPodArchive& archive) override;

    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* unit);
    int32_t GetPersonnel() const { return m_personnel; }
    int32_t GetBasics() const { return m_basics; }
    int32_t GetFuel() const { return m_fuel; }
    // Never below 0.
    void SetPersonnel(int32_t men) { m_personnel = men < 0 ? 0 : men; }
    void SetBasics(int32_t basics) { m_basics = basics < 0 ? 0 : basics; }
    void SetFuel(int32_t fuel) { m_fuel = fuel < 0 ? 0 : fuel; }

    const VehicleList& GetVehicles() const { return m_vehicles; }
    void AddVehicles(const ScenUnitEquipment& entry);
    // The count of the first entry of that equipment.
    void SetVehicleCount(EstabEquipment* equipment, int32_t count);
    // Entries whose equipment is not a vehicle take no part in these.
    int32_t GetVehicleCount() const;
    bool HasVehicles() const;
    int32_t GetPayloadCapacity() const;
    int32_t GetBulkFuelCapacity() const;

    // Men, basics and fuel lose their share of the loss; up to vehiclesHit
    // vehicles are lost, entry by entry, each entry's share rounded at random
    // (one draw per entry visited).
    void ApplyLosses(CPodFloat loss, int32_t vehiclesHit);

private:
    CPodIDPtr<ScenRealForce> m_unit;
    int32_t m_personnel = 0;
    int32_t m_basics = 0;
    int32_t m_fuel = 0;
    VehicleList m_vehicles;
};
