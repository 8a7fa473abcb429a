#include "simulation/ScenDump.h"

#include <algorithm>

#include "foundation/pod/PodArchive.h"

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
    if (!archive.IsStoring()) {
        // A negative stock in a file is bad data: stocks never go below 0.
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

namespace {

// Stocks from files can be as large as 32 bits hold: sums saturate.
int32_t SaturatingSum(int64_t sum)
{
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

} // namespace

void ScenDump::Add(const ScenDump& other)
{
    if (other.m_fuel != 0)
        SetFuel(SaturatingSum(int64_t(m_fuel) + other.m_fuel));
    if (other.m_basics != 0)
        SetBasics(SaturatingSum(int64_t(m_basics) + other.m_basics));
    if (other.m_ammo != 0)
        SetAmmo(SaturatingSum(int64_t(m_ammo) + other.m_ammo));
}

void ScenDump::Subtract(const ScenDump& other)
{
    if (other.m_fuel != 0)
        SetFuel(std::max(0, m_fuel - other.m_fuel));
    if (other.m_basics != 0)
        SetBasics(std::max(0, m_basics - other.m_basics));
    if (other.m_ammo != 0)
        SetAmmo(std::max(0, m_ammo - other.m_ammo));
}

int32_t ScenDump::GetEffectivePayload(int32_t bulkFuel) const
{
    return SaturatingSum(int64_t(m_ammo) + m_basics + std::max<int64_t>(0, int64_t(m_fuel) - bulkFuel));
}

void ScenDump::Scale(CPodFloat factor, int32_t fuelKept)
{
    const int32_t kept = std::min(m_fuel, fuelKept);
    if (m_fuel != kept)
        m_fuel = kept + ScaleAmount(m_fuel - kept, factor);
    m_basics = ScaleAmount(m_basics, factor);
    m_ammo = ScaleAmount(m_ammo, factor);
}
