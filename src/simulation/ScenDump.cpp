/*
 * Keeps supply arithmetic between 0 and INT32_MAX and moves the stocks through an archive. Sums
 * and differences are formed in 64 bits and saturated before the setters store them, while scaling
 * multiplies by a fixed-point factor and drops the fraction. Loading passes the values through the
 * same setters, so later arithmetic starts from stocks of 0 or more.
 */
#include "simulation/ScenDump.h"

#include <algorithm>

#include "foundation/pod/PodArchive.h"

// The factor has 12 fraction bits: 0.5 is raw 2048, so 7 units give 14336 >> 12 = 3.
int32_t ScenDump::ScaleAmount(int32_t amount, CPodFloat factor)
{
    // Formed in 64 bits: in 32 the raw product wraps above 524,287 units.
    const int64_t whole = (int64_t(amount) * factor.GetRaw()) >> 12;
    return static_cast<int32_t>(std::clamp<int64_t>(whole, 0, INT32_MAX));
}

void ScenDump::Serialise(CPodArchive& archive)
{
    if (archive.GetVersion() >= 84) {
        archive.Transfer(m_ammo);
    } else {
        // Old dumps kept ammunition per type: the list is read past, counts
        // checked, and the ammunition stays as it was; an older layout is written
        // with an empty list.
        uint32_t count = 0;
        archive.TransferCount(count, 8);
        for (uint32_t i = 0; i < count; ++i) {
            int32_t ammoReference = 0;
            archive.Transfer(ammoReference);
            // An object id follows only a non-zero reference; reading it every time would put the
            // rest of the dump out of step.
            if (ammoReference != 0) {
                int32_t objectId = 0;
                archive.Transfer(objectId);
            }
            int32_t quantity = 0;
            archive.Transfer(quantity);
        }
    }
    archive.Transfer(m_basics);
    archive.Transfer(m_fuel);
    archive.TransferObject(m_location);
    // A damaged file may hold negative stocks; they read as 0.
    if (archive.IsLoading()) {
        SetAmmo(m_ammo);
        SetBasics(m_basics);
        SetFuel(m_fuel);
    }
}

void ScenDump::Clear()
{
    m_ammo = 0;
    m_basics = 0;
    m_fuel = 0;
}

void ScenDump::CopyStocksTo(ScenDump& target, bool withLocation) const
{
    target.SetAmmo(m_ammo);
    target.SetFuel(m_fuel);
    target.SetBasics(m_basics);
    if (withLocation)
        target.m_location = m_location;
}

void ScenDump::Add(const ScenDump& other)
{
    if (other.m_fuel != 0)
        SetFuel(Saturate(int64_t(m_fuel) + other.m_fuel));
    if (other.m_basics != 0)
        SetBasics(Saturate(int64_t(m_basics) + other.m_basics));
    if (other.m_ammo != 0)
        SetAmmo(Saturate(int64_t(m_ammo) + other.m_ammo));
}

void ScenDump::Subtract(const ScenDump& other)
{
    // Taking 50 from 30 leaves 0, so adding the same dump back gives 50, not 30.
    if (other.m_fuel != 0)
        SetFuel(Saturate(std::max<int64_t>(0, int64_t(m_fuel) - other.m_fuel)));
    if (other.m_basics != 0)
        SetBasics(Saturate(std::max<int64_t>(0, int64_t(m_basics) - other.m_basics)));
    if (other.m_ammo != 0)
        SetAmmo(Saturate(std::max<int64_t>(0, int64_t(m_ammo) - other.m_ammo)));
}

int32_t ScenDump::GetEffectivePayload(int32_t bulkFuel) const
{
    // Only fuel beyond bulkFuel counts: ammunition 10, basics 5 and fuel 40 with bulkFuel 30 give
    // 25.
    return Saturate(int64_t(m_ammo) + m_basics + std::max<int64_t>(0, int64_t(m_fuel) - bulkFuel));
}

void ScenDump::Scale(CPodFloat factor, int32_t fuelKept)
{
    // With 100 fuel, 40 kept and a factor of 0.5, the result is 40 + 30 = 70.
    const int32_t kept = std::min(m_fuel, fuelKept);
    if (m_fuel != kept)
        m_fuel = kept + ScaleAmount(m_fuel - kept, factor);
    m_basics = ScaleAmount(m_basics, factor);
    m_ammo = ScaleAmount(m_ammo, factor);
}
