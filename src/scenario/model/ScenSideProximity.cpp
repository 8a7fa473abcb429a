// How near things are to a side: its own units and bases, the control cells it
// or the enemy holds, and the enemy contacts it knows of; the side-wide sum of
// the enemy's strength.
#include <algorithm>
#include <climits>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/plans/ForceRatio.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenContactIndex.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenUnitGrid.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int32_t kNearestSearchLimit = 99999;
// Lists shorter than this are walked whole.
constexpr size_t kGridFromForces = 48;
// Well beyond the rounding of a distance to whole map units.
constexpr int64_t kGridMargin = 16;

bool SideProximityIsOnMap(const ScenBaseForce* force)
{
    return force && force->GetStatus() == 0;
}

bool IsRoutedOrRecovering(const ScenBaseForce* force)
{
    const int32_t rout = force->GetRoutStatus();
    return rout == 3 || rout == 5;
}

// A contact that the side has just seen, well enough to act on: current, its real
// unit on the map, more likely than not, seen within the last ten minutes.
bool IsFreshContact(const ScenIntelEnemyForce& contact, const ZRDateTime& now)
{
    if (contact.GetSightingAge() != 0)
        return false;
    ScenRealForce* real = contact.GetRealForce();
    return SideProximityIsOnMap(real) && contact.GetConfidence() > CPodFloat(0.5) &&
           contact.GetLastSeenTime() > now - ZRDuration(10);
}

ZRDateTime SideProximityCurrentTime()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

} // namespace

// ----------------------------------------------------------------- own forces

ScenUnitGrid& ScenSide::GetForceGrid() const
{
    if (!m_forceGrid)
        m_forceGrid = std::make_unique<ScenUnitGrid>();
    // The list is the same while its revision and length hold and no unit's
    // object has been released; the grid then holds the same units in order.
    CPodDatabase* database = GetDatabase();
    const uint64_t stamp = database ? database->GetObjectStamp(PodClassNo::ScenRealForce) : 0;
    const uint64_t key = (uint64_t(m_forcesRevision) << 32) | uint64_t(uint32_t(m_forces.size()));
    if (!m_forceGrid->IsCurrent(key, stamp)) {
        std::vector<ScenRealForce*> units;
        units.reserve(m_forces.size());
        for (const CPodIDPtr<ScenRealForce>& reference : m_forces)
            units.push_back(reference.Get());
        m_forceGrid->Assign(key, stamp, std::move(units));
    }
    return *m_forceGrid;
}

ScenRealForce* ScenSide::FindNearestOnMapForce(const ZRPoint<int32_t>& point, bool basesOnly, int32_t& best) const
{
    ScenRealForce* nearest = nullptr;
    const auto visit = [&](ScenRealForce* force, int32_t& limit) {
        if (!SideProximityIsOnMap(force) || (basesOnly && !force->IsBase()))
            return;
        const ZRPoint<int32_t> location = force->GetLocation();
        if (point.IsWithin(location, limit)) {
            limit = point.DistanceTo(location);
            nearest = force;
        }
    };
    if (m_forces.size() < kGridFromForces) {
        for (const CPodIDPtr<ScenRealForce>& reference : m_forces)
            visit(reference.Get(), best);
        return nearest;
    }
    // The walk in list order over the units in a square about the point finds
    // what the whole walk finds once it has come closer than the square's
    // half side by a margin wider than the distance's rounding: from the first
    // unit that close on, only units inside the square can come closer still,
    // and no unit outside it could have come that close before. Else the
    // square grows, at last to the limit itself, within which lies every unit
    // the whole walk can take.
    ScenUnitGrid& grid = GetForceGrid();
    static thread_local std::vector<int32_t> near;
    const int64_t x = point.GetX();
    const int64_t y = point.GetY();
    for (int64_t half = 2 * ScenUnitGrid::kCellSize;; half *= 4) {
        const bool whole = half >= best;
        const int64_t h = whole ? best : half;
        grid.Collect(x - h, y - h, x + h, y + h, false, near);
        int32_t limit = best;
        nearest = nullptr;
        for (const int32_t i : near)
            if (size_t(i) < m_forces.size())
                visit(m_forces[size_t(i)].Get(), limit);
        if (whole || limit <= h - kGridMargin) {
            best = limit;
            return nearest;
        }
    }
}

bool ScenSide::CollectOwnWithin(const ZRPoint<int32_t>& point, int32_t range, std::vector<int32_t>& out,
                                bool sorted) const
{
    if (m_forces.size() < kGridFromForces || range < 0)
        return false;
    // A unit not farther than the range lies within its square.
    const int64_t x = point.GetX();
    const int64_t y = point.GetY();
    GetForceGrid().Collect(x - range, y - range, x + range, y + range, false, out, sorted);
    return true;
}

ScenRealForce* ScenSide::FindNearestForce(const ZRPoint<int32_t>& point) const
{
    int32_t best = kNearestSearchLimit;
    return FindNearestOnMapForce(point, false, best);
}

ScenRealForce* ScenSide::FindNearestBase(const ZRPoint<int32_t>& point) const
{
    int32_t best = kNearestSearchLimit;
    return FindNearestOnMapForce(point, true, best);
}

int32_t ScenSide::GetNearestOwnUnitDistance(const ZRPoint<int32_t>& point, int32_t range) const
{
    int32_t best = range;
    FindNearestOnMapForce(point, false, best);
    return best;
}

// ---------------------------------------------------------------- control cells

int32_t ScenSide::GetNearestCellDistance(const ZRPoint<int32_t>& point, int32_t range, bool own) const
{
    const int c = ControlGridLoc::GetCellSize();
    const int32_t r = range / c;
    const int32_t cx = point.GetX() / c;
    const int32_t cy = point.GetY() / c;
    const int32_t firstColumn = std::max(0, cx - r);
    const int32_t endColumn = std::min(m_controlGridColumns, cx + r);
    const int32_t firstRow = std::max(0, cy - r);
    const int32_t endRow = std::min(m_controlGridRows, cy + r);
    int32_t best = range;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const int value = m_controlGrid[size_t(column + row * m_controlGridColumns)];
            const bool wanted = own ? value == kOwnUnitPresent : value == kKnownEnemyPresent || value == kEnemyTerritory;
            if (!wanted)
                continue;
            const ZRPoint<int32_t> centre = ControlGridLoc(column, row).GetCentre();
            if (point.IsWithin(centre, best))
                best = point.DistanceTo(centre);
        }
    }
    return best;
}

int32_t ScenSide::GetNearestOwnCellDistance(const ZRPoint<int32_t>& point, int32_t range) const
{
    return GetNearestCellDistance(point, range, true);
}

int32_t ScenSide::GetNearestEnemyCellDistance(const ZRPoint<int32_t>& point, int32_t range) const
{
    return GetNearestCellDistance(point, range, false);
}

// ------------------------------------------------------------------- contacts

bool ScenSide::CollectContactsWithin(const ZRPoint<int32_t>& point, int32_t half, std::vector<int32_t>& out) const
{
    return half >= 0 && const_cast<ScenSide*>(this)->GetContactIndex().CollectPlacedWithin(point, half, out);
}

// The contacts' searches below visit the contacts within the square of their
// distance in list order when the contact index can give them, else the whole
// list: a contact not farther than the distance lies within its square.
template <class Visit>
void ScenSide::ForContactsWithin(const ZRPoint<int32_t>& point, int32_t half, Visit visit) const
{
    static thread_local std::vector<int32_t> near;
    if (CollectContactsWithin(point, half, near)) {
        for (const int32_t i : near)
            if (size_t(i) < m_intelForces.size() && !visit(m_intelForces[size_t(i)].Get()))
                return;
        return;
    }
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces)
        if (!visit(reference.Get()))
            return;
}

bool ScenSide::IsEnemyContactWithin(const ZRPoint<int32_t>& point, int32_t distance) const
{
    bool found = false;
    ForContactsWithin(point, distance, [&](ScenIntelEnemyForce* contact) {
        found = SideProximityIsOnMap(contact) && !IsRoutedOrRecovering(contact) &&
                !point.IsFartherThan(contact->GetLocation(), distance);
        return !found;
    });
    return found;
}

bool ScenSide::CollectEnemyContactsWithin(std::vector<ScenIntelEnemyForce*>& out, const ZRPoint<int32_t>& point,
                                          int32_t distance) const
{
    out.clear();
    ForContactsWithin(point, distance, [&](ScenIntelEnemyForce* contact) {
        if (SideProximityIsOnMap(contact) && !point.IsFartherThan(contact->GetLocation(), distance))
            out.push_back(contact);
        return true;
    });
    return !out.empty();
}

int32_t ScenSide::GetNearestKnownEnemyDistance(const ZRPoint<int32_t>& point, int32_t range) const
{
    // The contacts within the range are taken in list order, as a collected list
    // would give them; no list is built. The result never exceeds the range, so
    // one test against it is the test against both.
    int32_t result = range;
    const auto visit = [&](const CPodIDPtr<ScenIntelEnemyForce>& reference) {
        ScenIntelEnemyForce* contact = reference.Get();
        if (!SideProximityIsOnMap(contact))
            return;
        const ZRPoint<int32_t> location = contact->GetLocation();
        if (!point.IsFartherThan(location, result))
            result = point.DistanceTo(location);
    };
    // A contact outside the square of the range about the point is farther
    // than any result, so the contact index's few, in list order, give the same.
    static thread_local std::vector<int32_t> near;
    if (const_cast<ScenSide*>(this)->GetContactIndex().CollectPlacedWithin(point, range, near)) {
        for (const int32_t i : near)
            if (size_t(i) < m_intelForces.size())
                visit(m_intelForces[size_t(i)]);
        return result;
    }
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces)
        visit(reference);
    return result;
}

ScenIntelEnemyForce* ScenSide::FindLargestEnemyContactNear(const ZRPoint<int32_t>& point) const
{
    const int32_t radius = GridLoc::GetCellRadius();
    ScenIntelEnemyForce* largest = nullptr;
    int32_t most = 0;
    ForContactsWithin(point, radius, [&](ScenIntelEnemyForce* contact) {
        if (SideProximityIsOnMap(contact) && !point.IsFartherThan(contact->GetLocation(), radius) &&
            contact->GetPersonnel() > most) {
            most = contact->GetPersonnel();
            largest = contact;
        }
        return true;
    });
    return largest;
}

void ScenSide::GetIntelForcesInCell(std::vector<ScenIntelEnemyForce*>& out, const GridLoc& cell,
                                    int32_t largestAgeClass) const
{
    out.clear();
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces) {
        ScenIntelEnemyForce* contact = reference.Get();
        if (SideProximityIsOnMap(contact) && contact->GetRecency() <= largestAgeClass &&
            m_currentIntel->IsInNeighbourhood(GridLoc(contact->GetLocation()), cell))
            out.push_back(contact);
    }
}

ScenIntelEnemyForce* ScenSide::FindNearestFreshContact(const ZRPoint<int32_t>& point, int32_t range) const
{
    const ZRDateTime now = SideProximityCurrentTime();
    ScenIntelEnemyForce* nearest = nullptr;
    int32_t best = range + 1;
    ForContactsWithin(point, range, [&](ScenIntelEnemyForce* contact) {
        if (!contact || !IsFreshContact(*contact, now))
            return true;
        const ZRPoint<int32_t> location = contact->GetLocation();
        if (point.IsFartherThan(location, range))
            return true;
        const int32_t distance = point.DistanceTo(location);
        if (distance < best) {
            best = distance;
            nearest = contact;
        }
        return true;
    });
    return nearest;
}

bool ScenSide::IsRouteThreatened(const FPRouteOutput& route, int32_t firstIndex, int32_t lastIndex, int32_t radius,
                                 bool aheadOnly, const ZRPoint<int32_t>& origin) const
{
    const auto& points = route.GetPoints();
    // Indices outside the route's points are not read.
    const int32_t first = std::max(0, firstIndex);
    const int32_t last = std::min(lastIndex, int32_t(points.size()) - 1);
    const ZRDateTime now = SideProximityCurrentTime();
    // Only a contact within the radius of a point other than the origin can
    // threaten: the square about the box of those points holds them all.
    int64_t left = INT64_MAX;
    int64_t top = INT64_MAX;
    int64_t right = INT64_MIN;
    int64_t bottom = INT64_MIN;
    for (int32_t i = first; i <= last; ++i) {
        const ZRPoint<int32_t>& routePoint = points[size_t(i)];
        if (routePoint == origin)
            continue;
        left = std::min<int64_t>(left, routePoint.GetX());
        right = std::max<int64_t>(right, routePoint.GetX());
        top = std::min<int64_t>(top, routePoint.GetY());
        bottom = std::max<int64_t>(bottom, routePoint.GetY());
    }
    if (left > right || radius < 0)
        return false;
    const int64_t cx = left + (right - left) / 2;
    const int64_t cy = top + (bottom - top) / 2;
    const int64_t half = std::max(right - cx, bottom - cy) + radius;
    bool threatened = false;
    const auto visit = [&](ScenIntelEnemyForce* contact) {
        if (!contact || !IsFreshContact(*contact, now) || contact->GetRoutStatus() > 2)
            return true;
        const ZRPoint<int32_t> location = contact->GetLocation();
        for (int32_t i = first; i <= last; ++i) {
            const ZRPoint<int32_t>& routePoint = points[size_t(i)];
            if (routePoint == origin || location.IsFartherThan(routePoint, radius))
                continue;
            if (!aheadOnly || IsTargetAhead(origin.AngleTo(routePoint), origin, location)) {
                threatened = true;
                return false;
            }
        }
        return true;
    };
    if (half <= INT32_MAX)
        ForContactsWithin(ZRPoint<int32_t>(int32_t(cx), int32_t(cy)), int32_t(half), visit);
    else
        for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces)
            if (!visit(reference.Get()))
                break;
    return threatened;
}


// ------------------------------------------------------------------- strength

namespace {

void AddWrapping(int16_t& figure, int32_t value)
{
    figure = int16_t(uint16_t(uint16_t(figure) + uint16_t(value)));
}

} // namespace

void ScenSide::SumEnemyStrengthProfile(IntelStrengthProfile& profile) const
{
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces) {
        ScenIntelEnemyForce* contact = reference.Get();
        if (!SideProximityIsOnMap(contact))
            continue;
        AddWrapping(profile.antiPersonnel, contact->GetAntiPersonnelValue(1, 100));
        AddWrapping(profile.antiArmour, contact->GetAntiArmourValue(1, 100));
        AddWrapping(profile.antiArmourFar, contact->GetAntiArmourValue(1, 500));
        AddWrapping(profile.armour, contact->GetArmourValue());
        AddWrapping(profile.infantry, contact->GetInfantryValue());
        AddWrapping(profile.afvs, contact->GetAFVCount());
        AddWrapping(profile.vehicles, contact->GetNonAFVCount());
        AddWrapping(profile.guns, contact->GetGunCount());
        AddWrapping(profile.personnel, contact->GetPersonnel());
        AddWrapping(profile.holdings, contact->GetHoldingsCount());
    }
}

CPodFloat ScenSide::GetEnemyForceRatio() const
{
    IntelStrengthProfile profile;
    SumEnemyStrengthProfile(profile);
    ScenForceGroup* onMap = GetOnMapForceGroup();
    ForceGroupValues* values = onMap ? onMap->GetValues(false) : nullptr;
    const CPodFloat one(1);
    if (!values) {
        const ForceGroupValues none{};
        return GetForceRatio(none, profile, one, one);
    }
    return GetForceRatio(*values, profile, one, one);
}
