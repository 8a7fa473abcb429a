// The stocks a base keeps: its standard stock level and its initial stocks.
#include "foundation/pod/PodPersistent.h"
#include "estab/EstabForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

namespace {

// Days of stock by echelon, army group to section.
const CPodFloat kStockDays[9] = {CPodFloat(14), CPodFloat(10), CPodFloat(7), CPodFloat(5), CPodFloat(3),
                                 CPodFloat(2),  CPodFloat(1),  CPodFloat(1), CPodFloat(1)};

CPodFloat StockDaysAt(int echelon)
{
    if (echelon < 0)
        echelon = 0;
    if (echelon > 8)
        echelon = 8;
    return kStockDays[echelon];
}

} // namespace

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
    if (root && ((superior && superior == root) || (!superior && m_owner == root))) {
        // Only the senior of the bases under the root stocks for the whole force.
        if (side->GetSeniorBase() == m_owner)
            side->GetOnMapForceGroup()->DetermineStockRequirements(dump, ammo, basics, fuel);
        return;
    }
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    group->SetRootForceWithMatchingSubordinates(superior ? superior : m_owner);
    group->DetermineStockRequirements(dump, ammo, basics, fuel);
}
