#pragma once
// A heap of supplies at a place: whole units of ammunition, basics and fuel, and
// the map point where they lie. A stored value, written inside its owner.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class CPodArchive;

class ScenDump : public CPodStorable {
public:
    ScenDump() = default;
    ScenDump(const ScenDump&) = default;
    ScenDump& operator=(const ScenDump&) = default;
    virtual ~ScenDump() = default;

    void Serialise(CPodArchive& archive) override;

    int32_t GetAmmo() const { return m_ammo; }
    int32_t GetBasics() const { return m_basics; }
    int32_t GetFuel() const { return m_fuel; }
    ZRPoint<int32_t> GetLocation() const { return m_location; }
    // Sums of stocks saturate rather than wrap: a damaged file may hold any amounts.
    int32_t GetTotalStock() const { return Saturate(int64_t(m_ammo) + m_basics + m_fuel); }

    // Stocks never go below 0.
    void SetAmmo(int32_t value) { m_ammo = value < 0 ? 0 : value; }
    void SetBasics(int32_t value) { m_basics = value < 0 ? 0 : value; }
    void SetFuel(int32_t value) { m_fuel = value < 0 ? 0 : value; }
    void SetLocation(const ZRPoint<int32_t>& point) { m_location = point; }

    // The stocks only; the location stays.
    void Clear();
    bool IsEmpty() const { return m_ammo == 0 && m_basics == 0 && m_fuel == 0; }
    void CopyStocksTo(ScenDump& target, bool withLocation) const;
    // Each non-zero stock of the other is added.
    void Add(const ScenDump& other);
    // Each non-zero stock of the other is taken off, down to 0.
    void Subtract(const ScenDump& other);
    int32_t GetRawPayload() const { return Saturate(int64_t(m_ammo) + m_basics); }
    int32_t GetEffectivePayload(int32_t bulkFuel) const;
    // Cuts the stocks by the factor; up to fuelKept of the fuel stays whole.
    void Scale(CPodFloat factor, int32_t fuelKept);
    // Whole part of amount x factor as a fixed-point product, never below 0.
    static int32_t ScaleAmount(int32_t amount, CPodFloat factor);

private:
    static int32_t Saturate(int64_t sum)
    {
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
    }

    int32_t m_ammo = 0;
    int32_t m_basics = 0;
    int32_t m_fuel = 0;
    ZRPoint<int32_t> m_location = ZRPoint<int32_t>::Null();
};
