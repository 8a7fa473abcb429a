// The stocks a base keeps: its standard stock level, its initial stocks, the
// requirements of the units drawing on it and the cut of its stocks when it has
// to give them up.
#include <algorithm>

#include "estab/EstabForce.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenConstantTables.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

namespace {

// A damaged establishment may hold any echelon: the table's ends serve it.
CPodFloat StockDaysAt(int echelon)
{
    return GetStandardStockDays(std::clamp(echelon, 0, 8));
}

// Whole part of amount x factor in 48.16 fixed point.
int32_t StocksWholeTimes(int32_t amount, CPodLongFloat factor)
{
    // The shift drops the 16 fraction bits, so results round down: 333 times 0.5 gives 166.
    // Negative results become 0, and results too large for 32 bits are capped.
    const int64_t whole = (CPodLongFloat(amount) * factor).GetRaw() >> 16;
    return static_cast<int32_t>(std::clamp<int64_t>(whole, 0, INT32_MAX));
}

} // namespace

// Looks up the days of supply by the echelon of the superior, or else of the parent. Failing that,
// the owner's own size less one is used, so size 6 reads entry 5; with no establishment to go by,
// entry 4 is the default.
CPodFloat ScenDepot::GetStandardStockLevel() const
{
    ScenRealForce* reference = m_owner ? m_owner->GetSuperForce() : nullptr;
    if (!reference && m_owner)
        reference = m_owner->GetParentForce();
    if (EstabForce* estab = reference ? reference->GetEstabForce() : nullptr)
        return StockDaysAt(estab->GetSize());
    if (EstabForce* own = m_owner ? m_owner->GetEstabForce() : nullptr)
        return StockDaysAt(own->GetSize() - 1);
    return StockDaysAt(4);
}

void ScenDepot::InitialiseStocks(ScenDump& dump) const
{
    if (!m_owner)
        return;
    const CPodFloat level = GetStandardStockLevel();
    const CPodFloat ammo = m_initialAmmoLevel * level;
    const CPodFloat basics = m_initialBasicsLevel * level;
    const CPodFloat fuel = m_initialFuelLevel * level;
    ScenRealForce* superior = m_owner->GetSuperForce();
    ScenSide* side = m_owner->GetSide();
    ScenRealForce* root = side ? side->GetOnMapRootForce() : nullptr;
    // Bases directly under the on-map root, or the root itself, would each stock for the same
    // whole force. All but the senior one therefore leave the dump as it is.
    if (root && ((superior && superior == root) || (!superior && m_owner == root))) {
        // Only the senior of the bases under the root stocks for the whole force.
        if (side->GetSeniorBase() == m_owner)
            side->GetOnMapForceGroup()->DetermineStockRequirements(dump, ammo, basics, fuel);
        return;
    }
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    // Any other base stocks for the group under its superior, or for its own group if it has none.
    group->SetRootForceWithMatchingSubordinates(superior ? superior : m_owner);
    group->DetermineStockRequirements(dump, ammo, basics, fuel);
}

// Starts each sum with an empty list of visited bases, so one call does not affect the next.
void ScenDepot::AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays,
                                    CPodFloat fuelDays) const
{
    std::vector<const ScenDepot*> visited;
    AddGroupRequirement(dump, ammoDays, basicsDays, fuelDays, visited);
}

void ScenDepot::AddGroupRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays,
                                    std::vector<const ScenDepot*>& visited) const
{
    // Drawing bases of a damaged file may draw on each other: each base's group
    // is summed once.
    visited.push_back(this);
    if (m_owner)
        m_owner->AddSupplyAllowance(dump, ammoDays, basicsDays, fuelDays);
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits) {
        const ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        if (unit != m_owner && unit->IsBase()) {
            const ScenDepot* depot = unit->GetDepot();
            if (depot && std::find(visited.begin(), visited.end(), depot) == visited.end())
                depot->AddGroupRequirement(dump, ammoDays, basicsDays, fuelDays, visited);
        }
        unit->AddSupplyAllowance(dump, ammoDays, basicsDays, fuelDays);
    }
}

// Covers the owner and the drawing units that are not bases; drawing bases are left to account for
// themselves.
void ScenDepot::AddOwnRequirement(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const
{
    if (m_owner)
        m_owner->AddSupplyAllowance(dump, ammoDays, basicsDays, fuelDays);
    for (const CPodIDPtr<ScenRealForce>& entry : m_drawingUnits)
        if (const ScenRealForce* unit = entry.Get())
            if (!unit->IsBase())
                unit->AddSupplyAllowance(dump, ammoDays, basicsDays, fuelDays);
}

void ScenDepot::FillStandardDump(ScenDump& dump, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const
{
    // The requirement is added to whatever the dump holds, so old contents must go first.
    dump.Clear();
    AddOwnRequirement(dump, ammoDays, basicsDays, fuelDays);
}

// Each kind is compared on its own, so a surplus of fuel does not offset missing ammunition. A
// total of 500 against a stock of 300 leaves a need of 200; against a stock of 600 it leaves 0.
// The stock itself is not changed.
void ScenDepot::ComputeSubBaseNeed(ScenDump& out, CPodFloat ammoDays, CPodFloat basicsDays, CPodFloat fuelDays) const
{
    ScenDump total;
    AddGroupRequirement(total, ammoDays, basicsDays, fuelDays);
    const ScenDump& stock = *m_stock;
    out.SetAmmo(total.GetAmmo() > stock.GetAmmo() ? total.GetAmmo() - stock.GetAmmo() : 0);
    out.SetBasics(total.GetBasics() > stock.GetBasics() ? total.GetBasics() - stock.GetBasics() : 0);
    out.SetFuel(total.GetFuel() > stock.GetFuel() ? total.GetFuel() - stock.GetFuel() : 0);
}

// Changes its argument: afterwards need holds what remains once the stock is subtracted. Callers
// that still want the full need must pass a copy.
bool ScenDepot::HasShortfall(ScenDump& need) const
{
    if (need.IsEmpty())
        return false;
    need.Subtract(*m_stock);
    return !need.IsEmpty();
}

// Keeps the given fraction of each stock, then cuts it further to what the spare transport can
// carry. Fuel fills the tanks first; the rest of the fuel shares the payload space with ammunition
// and basics in equal proportion.
void ScenDepot::ReduceStocks(CPodFloat fraction)
{
    const int32_t payload = GetAvailablePayloadCapacity();
    const int32_t tank = GetAvailableBulkFuelCapacity();
    ScenDump& stock = *m_stock;
    const CPodLongFloat share(fraction);
    int32_t ammo = StocksWholeTimes(stock.GetAmmo(), share);
    int32_t basics = StocksWholeTimes(stock.GetBasics(), share);
    int32_t fuel = StocksWholeTimes(stock.GetFuel(), share);
    const int64_t total = int64_t(ammo) + basics + fuel;
    if (total != 0) {
        const int32_t bulk = std::min(fuel, tank);
        const int64_t excess = total - bulk;
        if (excess == 0) {
            fuel = bulk;
        } else {
            // Example: 300 ammunition, 200 basics and 500 fuel with tank space 400 and payload 300
            // leave an excess of 600, so r is 0.5. That keeps 150, 100 and 400 + 50, and the 300
            // outside the tanks just fill the payload. The product is formed in 64 bits, since
            // payload times 65536 would overflow 32.
            CPodLongFloat r = CPodLongFloat::FromRaw(int64_t(payload) * 65536 / excess);
            if (r > CPodLongFloat(1))
                r = CPodLongFloat(1);
            fuel = bulk + StocksWholeTimes(fuel - bulk, r);
            ammo = StocksWholeTimes(ammo, r);
            basics = StocksWholeTimes(basics, r);
        }
    }
    stock.SetAmmo(ammo);
    stock.SetBasics(basics);
    stock.SetFuel(fuel);
}
