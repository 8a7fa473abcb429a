/*
 * Holds one unit's list of sighted threats and answers questions about it: which contacts are
 * active, how near the closest is, whether a route passes by one. A threat's value is a chance, so
 * activity is drawn at random on each query, and two queries in a row may disagree. Distances run
 * from the owner to the place a contact gives as its next location. The remaining methods watch
 * for changes: a real unit or the owner entering another terrain cell, and the first change of
 * light.
 */
#include "ai/intel/ScenVisibleThreats.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Falls back to 1 without a scenario, a table or a positive size, so callers can divide by the
// result; at 1, SameTerrainCell compares exact coordinates.
int TerrainCellSize()
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    return table && table->GetCellSize() > 0 ? table->GetCellSize() : 1;
}

bool SameTerrainCell(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    const int size = TerrainCellSize();
    return a.GetX() / size == b.GetX() / size && a.GetY() / size == b.GetY() / size;
}

int64_t SquaredDistance(const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    // Widened before subtracting: in 32 bits a difference above 46340 would already overflow when
    // squared.
    const int64_t dx = int64_t(b.GetX()) - a.GetX();
    const int64_t dy = int64_t(b.GetY()) - a.GetY();
    return dx * dx + dy * dy;
}

// Threats that count for the nearest-threat queries: active, and a contact
// that is at most Retreating.
ScenIntelEnemyForce* CountingContact(const ScenUnitThreat& threat)
{
    // The draw comes before the contact is looked at, so a positive threat uses up a random number
    // even when its contact is then refused.
    if (!threat.IsActive())
        return nullptr;
    ScenIntelEnemyForce* contact = threat.GetContact();
    return contact && contact->GetRoutStatus() <= 2 ? contact : nullptr;
}

} // namespace

// A contact's place here is its location proper, which follows its real unit,
// not the place its side has it marked.

ScenUnitThreat::ScenUnitThreat(ScenRealForce* threatened, ScenIntelEnemyForce* contact)
    : m_threatened(threatened), m_contact(contact)
{
}

void ScenUnitThreat::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_threatened);
    archive.TransferObject(m_contact);
    archive.Transfer(m_value);
    archive.TransferObject(m_point);
}

ScenRealForce* ScenUnitThreat::GetThreatenedUnit() const
{
    return m_threatened.Get();
}

ScenIntelEnemyForce* ScenUnitThreat::LoadContact() const
{
    return m_contact.Get();
}

bool ScenUnitThreat::IsOfContact(const ScenIntelEnemyForce* contact) const
{
    // A null argument matches nothing, not even a threat whose own reference is empty.
    return contact && m_contact == const_cast<ScenIntelEnemyForce*>(contact);
}

bool ScenUnitThreat::IsActive() const
{
    // The value is tested first, so a threat of value 0 takes no number from the random sequence.
    return m_value > CPodFloat() && ZRRandom::DrawScaled(CPodFloat(1)) < m_value;
}

bool ScenUnitThreat::HasRealUnitMovedCell()
{
    ScenIntelEnemyForce* contact = GetContact();
    ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
    if (!real)
        return false;
    const ZRPoint<int32_t> location = real->GetLocation();
    if (SameTerrainCell(m_point, location))
        return false;
    // The point moves only when the cell changes, so a crossing is reported once and small moves
    // inside a cell leave the older point standing.
    m_point = location;
    return true;
}

bool ScenUnitThreat::operator<(const ScenUnitThreat& other) const
{
    // Two threats without a positive value compare as equal in both directions, which lets the
    // stable sort keep their order.
    if (m_value <= CPodFloat())
        return false;
    if (other.m_value <= CPodFloat())
        return true;
    ScenRealForce* unit = GetThreatenedUnit();
    ScenIntelEnemyForce* mine = GetContact();
    ScenIntelEnemyForce* theirs = other.GetContact();
    if (!unit || !mine || !theirs)
        return false;
    // Both distances start from this threat's own unit, so the order has meaning only among
    // threats to the same unit.
    const ZRPoint<int32_t> origin = unit->GetLocation();
    return SquaredDistance(origin, mine->GetNextLocation()) < SquaredDistance(origin, theirs->GetNextLocation());
}

// Matches by address, so the pointer must come from this list and not from a copy. Erasing shifts
// the later records down, and pointers to them then name other records.
void ScenVisibleThreats::RemoveThreat(const ScenUnitThreat* threat)
{
    for (auto it = m_threats.begin(); it != m_threats.end(); ++it) {
        if (&*it == threat) {
            m_threats.erase(it);
            return;
        }
    }
}

// The pointer points into the vector and holds until the list is next added to, sorted or erased
// from. AddThreat does not look for duplicates; of several records for one contact the first is
// found.
ScenUnitThreat* ScenVisibleThreats::FindThreat(const ScenIntelEnemyForce* contact)
{
    if (!contact)
        return nullptr;
    for (ScenUnitThreat& threat : m_threats) {
        if (threat.IsOfContact(contact))
            return &threat;
    }
    return nullptr;
}

bool ScenVisibleThreats::HasThreat(const ScenIntelEnemyForce* contact) const
{
    return const_cast<ScenVisibleThreats*>(this)->FindThreat(contact) != nullptr;
}

void ScenVisibleThreats::SortThreats()
{
    std::stable_sort(m_threats.begin(), m_threats.end());
}

void ScenVisibleThreats::CollectActiveContacts(std::vector<CPodPtr<ScenIntelEnemyForce>>& out) const
{
    out.clear();
    for (const ScenUnitThreat& threat : m_threats) {
        if (threat.IsActive())
            out.emplace_back(threat.GetContact());
    }
}

// Draws afresh, so this list need not match one from CollectActiveContacts in length or in order
// of entries.
void ScenVisibleThreats::CollectActivePoints(std::vector<ZRPoint<int32_t>>& out) const
{
    out.clear();
    for (const ScenUnitThreat& threat : m_threats) {
        if (threat.IsActive())
            out.push_back(threat.GetPoint());
    }
}

ScenIntelEnemyForce* ScenVisibleThreats::GetNearestActiveContact() const
{
    ScenIntelEnemyForce* nearest = nullptr;
    // Also an upper limit: a contact at 99999 or beyond is never returned as nearest.
    int32_t best = kNoThreatDistance;
    for (const ScenUnitThreat& threat : m_threats) {
        ScenIntelEnemyForce* contact = CountingContact(threat);
        if (!contact)
            continue;
        const int32_t distance = m_owner->GetLocation().DistanceTo(contact->GetNextLocation());
        if (distance < best) {
            best = distance;
            nearest = contact;
        }
    }
    return nearest;
}

int32_t ScenVisibleThreats::GetNearestActiveDistance(bool centreToCentre) const
{
    int32_t best = kNoThreatDistance;
    for (const ScenUnitThreat& threat : m_threats) {
        ScenIntelEnemyForce* contact = CountingContact(threat);
        if (!contact)
            continue;
        int32_t distance = m_owner->GetLocation().DistanceTo(contact->GetNextLocation());
        if (!centreToCentre) {
            // At distance 500 with radii 200 and 400, the first step leaves 300 and the second
            // stops at 0, meaning the two touch or overlap.
            distance = std::max(0, distance - m_owner->GetEffectiveRadius());
            distance = std::max(0, distance - contact->GetEffectiveRadius());
        }
        best = std::min(best, distance);
    }
    return best;
}

bool ScenVisibleThreats::IsRouteThreatened(const FPRouteOutput& route, int32_t firstIndex, int32_t lastIndex,
                                           int32_t distance, bool aheadOnly, const ZRPoint<int32_t>& from) const
{
    const auto& points = route.GetPoints();
    // Both indexes are inclusive and are cut to the route. An empty route gives last = -1, so no
    // point is tested and the answer is false.
    const int32_t first = std::max(0, firstIndex);
    const int32_t last = std::min(lastIndex, int32_t(points.size()) - 1);
    for (const ScenUnitThreat& threat : m_threats) {
        ScenIntelEnemyForce* contact = CountingContact(threat);
        if (!contact)
            continue;
        const ZRPoint<int32_t> location = contact->GetNextLocation();
        for (int32_t i = first; i <= last; ++i) {
            const ZRPoint<int32_t>& point = points[size_t(i)];
            // A point equal to from has no direction to measure ahead by. A contact at exactly the
            // given distance still counts as near.
            if (point == from || location.IsFartherThan(point, distance))
                continue;
            if (!aheadOnly)
                return true;
            // The dot product is positive when the contact lies less than 90 degrees off the
            // direction to the route point. With ahead (1000, 0), an offset of (300, -400) gives
            // 300000 and counts; (0, 500) gives 0 and does not.
            const ZRPoint<int32_t> ahead = ZRPolarCoord<int32_t>(from.AngleTo(point), 1000);
            const ZRSize<int32_t> offset = location - from;
            const int64_t dot = int64_t(ahead.GetX()) * offset.GetX() + int64_t(ahead.GetY()) * offset.GetY();
            if (dot >= 1)
                return true;
        }
    }
    return false;
}

bool ScenVisibleThreats::CheckLightChange()
{
    // Once a change is noted the light is not read again, and the stored level stays at the one
    // that differed first. Within this class only Restore can lower the flag.
    if (!m_lightChanged) {
        ScenScenario* scenario = ScenScenario::Get();
        if (ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr) {
            const int level = ScenWeatherRegion::GetLightLevel(region->GetCurrentConditions(), region->GetMoonPhase());
            if (level != m_lastLightLevel) {
                m_lightChanged = true;
                m_lastLightLevel = level;
            }
        }
    }
    return m_lightChanged && ZRRandom::DrawScaled(CPodFloat(1)) < CPodFloat(0.1);
}

// Stores the new position as it reports, so a second call from the same cell returns false; one
// caller's question uses up the answer for the next.
bool ScenVisibleThreats::HasMovedCell()
{
    const ZRPoint<int32_t> location = m_owner->GetLocation();
    if (SameTerrainCell(m_lastPosition, location))
        return false;
    m_lastPosition = location;
    return true;
}

// Compares with the members' initial values, so these tests must follow if an initialiser changes.
bool ScenVisibleThreats::IsAsNew() const
{
    return m_threats.empty() && m_lastPosition == ZRPoint<int32_t>::Null() && !m_lightChanged &&
           m_lastLightLevel == kInitialLightLevel;
}

void ScenVisibleThreats::Restore(std::vector<ScenUnitThreat> threats, const ZRPoint<int32_t>& lastPosition,
                                 bool lightChanged, int32_t lastLightLevel)
{
    m_threats = std::move(threats);
    m_lastPosition = lastPosition;
    m_lightChanged = lightChanged;
    m_lastLightLevel = lastLightLevel;
}
