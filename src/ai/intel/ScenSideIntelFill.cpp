/*
 * Spreads the strength of one force at a time over the grid layers that the side's queries and
 * cell collections read. Figures are scaled by the force's condition, divided by the divisor for
 * its footprint radius and added to the cells under the footprint, while fire cover is added
 * through GridOffsetTable. Both entry points add to what the layers already hold, so passing the
 * same force twice counts it twice. With minuteStep set they also update the force's own state.
 */
#include <algorithm>

#include "ai/intel/GridOffsetTable.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Friendly forces in these two states are still spread, at half condition and without fire cover;
// enemy contacts in them are left out of the layers.
bool SideIntelFillIsRouting(int32_t rout)
{
    return rout == 3 || rout == 5;
}

const Map* ScenarioMap()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetMap() : nullptr;
}

// Whole part of figure x condition / divisor, at least 1; nothing for a
// figure that the condition leaves at 0 or below.
uint32_t FootprintShare(int16_t figure, CPodFloat condition, int divisor)
{
    const CPodFloat v = CPodFloat(int(figure)) * condition;
    if (v <= CPodFloat())
        return 0;
    // A figure of 50 at condition 0.5 with divisor 9 gives 25 / 9, so 2 per cell. A figure of 5
    // gives less than 1 and is raised to 1, which keeps a weak force visible in the layer.
    return uint32_t(std::max(1, CPodFloatToInt(v / divisor)));
}

// Even a count of 0 gives 1 here, so a caller that wants nothing for an empty count has to test
// for that first.
uint32_t CountShare(int32_t count, int divisor)
{
    return uint32_t(std::max(1, count / divisor));
}

// The five strength figures a force spreads over its footprint, in layer order:
// anti-personnel, anti-armour at 100 and at 500, armour, infantry.
void StrengthShares(const ScenBaseForce& force, CPodFloat condition, int divisor, uint32_t (&shares)[5])
{
    shares[0] = FootprintShare(force.GetAntiPersonnelValue(1, 100), condition, divisor);
    shares[1] = FootprintShare(force.GetAntiArmourValue(1, 100), condition, divisor);
    shares[2] = FootprintShare(force.GetAntiArmourValue(1, 500), condition, divisor);
    shares[3] = FootprintShare(force.GetArmourValue(), condition, divisor);
    shares[4] = FootprintShare(force.GetInfantryValue(), condition, divisor);
}

// Calls fill with the index of each cell of the square footprint around the
// centre, clipped to the grid, row by row.
template <typename Fill>
void ForEachFootprintCell(const ScenSideIntel& intel, const GridLoc& centre, int radius, Fill&& fill)
{
    // Cells beyond the edge are dropped while the divisor stays that of the full square, so a
    // force at the map edge adds less in total than the same force inland.
    const int32_t width = intel.GetWidth();
    const int32_t firstColumn = std::max(0, centre.GetColumn() - radius);
    const int32_t lastColumn = std::min(width - 1, centre.GetColumn() + radius);
    const int32_t firstRow = std::max(0, centre.GetRow() - radius);
    const int32_t lastRow = std::min(intel.GetHeight() - 1, centre.GetRow() + radius);
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t column = firstColumn; column <= lastColumn; ++column)
            fill(column + row * width);
}

} // namespace

void ScenSideIntel::AddFriendlyForce(ScenRealForce* unit, bool minuteStep)
{
    if (!unit || !unit->IsOnMap())
        return;
    NoteLayersChange();
    // The refresh has to come before the condition and the strength figures are read below.
    if (minuteStep)
        unit->RefreshDerivedValues();
    const int32_t rout = unit->GetRoutStatus();
    CPodFloat k = unit->GetAverageCondition();
    if (SideIntelFillIsRouting(rout))
        k = k / CPodFloat(2.0);
    if (!SideIntelFillIsRouting(rout)) {
        if (const Map* map = ScenarioMap())
            GridOffsetTable::Get().AddFriendlyFireCover(*map, *this, *unit);
    }
    if (GetCellCount() > 0) {
        const Footprint footprint = GetFootprint(unit->GetEffectiveRadius());
        const int d = kFootprintDivisors[footprint.radius];
        uint32_t shares[5];
        StrengthShares(*unit, k, d, shares);
        const uint32_t personnel = CountShare(unit->GetPersonnel(), d);
        const uint32_t holdings = CountShare(unit->GetHoldingsCount(), d);
        ForEachFootprintCell(*this, GridLoc(unit->GetLocation()), footprint.radius, [&](int32_t index) {
            // The five layers must stay consecutive and in the order that StrengthShares fills,
            // because they are addressed by offset from the first.
            for (int layer = 0; layer < 5; ++layer)
                AddToCell(m_layers[kFriendlyAPer + layer].data(), index, shares[layer]);
            AddToCell(m_layers[kFriendlyPersonnel].data(), index, personnel);
            AddToCell(m_layers[kFriendlyStrength].data(), index, holdings);
        });
    }
    if (!minuteStep)
        return;
    // These run after the force has been added to the layers, and not for a force that is off the
    // map.
    unit->SetUnderFireFlag(false);
    unit->DecayThreat();
    unit->DecayRecentCasualties();
}

void ScenSideIntel::AddEnemyForce(ScenIntelEnemyForce* contact, bool minuteStep)
{
    if (!contact)
        return;
    NoteLayersChange();
    // Ageing comes before the map check, so contacts that are off the map age as well.
    if (minuteStep)
        contact->Age();
    if (!contact->IsOnMap())
        return;
    // The flags are cleared before the rout check below, so a routing contact's real force has
    // them cleared too.
    if (ScenRealForce* real = contact->GetRealForce(); real && minuteStep)
        real->SetFiredFlags(false, false, false);
    const int32_t rout = contact->GetRoutStatus();
    if (SideIntelFillIsRouting(rout))
        return;
    if (const Map* map = ScenarioMap())
        GridOffsetTable::Get().AddEnemyFireCover(*map, *this, *contact);
    if (GetCellCount() == 0)
        return;
    CPodFloat k = contact->GetAverageCondition();
    if (rout == 2 || rout == 4)
        k = k / CPodFloat(2.0);
    const Footprint footprint = GetFootprint(contact->GetEffectiveRadius());
    const int d = kFootprintDivisors[footprint.radius];
    uint32_t shares[5];
    StrengthShares(*contact, k, d, shares);
    const int32_t afvs = contact->GetAFVCount();
    const int32_t vehicles = contact->GetNonAFVCount();
    const int32_t guns = contact->GetGunCount();
    // The zero test keeps a contact without such equipment from showing 1 in each cell. Holdings
    // get no such test, so the strength layer marks the whole footprint, which the collections
    // rely on when they look for nonzero cells.
    const uint32_t afvShare = afvs != 0 ? CountShare(afvs, d) : 0;
    const uint32_t vehicleShare = vehicles != 0 ? CountShare(vehicles, d) : 0;
    const uint32_t gunShare = guns != 0 ? CountShare(guns, d) : 0;
    const uint32_t personnel = CountShare(contact->GetPersonnel(), d);
    const uint32_t holdings = CountShare(contact->GetHoldingsCount(), d);
    // Contacts are placed at their next location, whereas friendly forces are placed at their
    // current one.
    ForEachFootprintCell(*this, GridLoc(contact->GetNextLocation()), footprint.radius, [&](int32_t index) {
        for (int layer = 0; layer < 5; ++layer)
            AddToCell(m_layers[kEnemyAPer + layer].data(), index, shares[layer]);
        AddToCell(m_layers[kEnemyAFVs].data(), index, afvShare);
        AddToCell(m_layers[kEnemyVehicles].data(), index, vehicleShare);
        AddToCell(m_layers[kEnemyGuns].data(), index, gunShare);
        AddToCell(m_layers[kEnemyPersonnel].data(), index, personnel);
        AddToCell(m_layers[kEnemyStrength].data(), index, holdings);
    });
}
