/*
 * Keeps a route as a list of points and measures it. Evaluate walks the points once, turns each
 * cell's speed into a length, and gathers the exposure, crossings and halts that the travel-time
 * and exposure queries read later, so changed points need a new evaluation. A failed evaluation
 * empties the route. The searches report a miss in different ways (-1, n, n + 1 or a fallback
 * index), so look at each before using its result. Loading a stored route ends by bringing its
 * indices back into range.
 */
#include "ai/intel/FPRouteOutput.h"

#include <algorithm>

#include "ai/intel/DistanceBound.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/pod/PodArchive.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenSide.h"

namespace {

// The nearest-point searches start from this distance, so a point this far away or farther is not
// chosen.
constexpr int32_t kFarAway = 99999;
constexpr int kFirstHaltCeiling = 10;
constexpr int kHaltSpacing = 20;
constexpr int kHaltGap = 5;
// Halts are stored as 16-bit numbers, and this is the largest that fits.
constexpr int kLargestHaltIndex = 32767;

// Adds in 64 bits and stops at the 32-bit limits, so a very long or exposed route cannot turn its
// totals negative.
int32_t SaturatedAdd(int32_t a, int64_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : int32_t(sum));
}

// A missing grid counts as closed everywhere.
bool IsPassable(MapMovementTable* grid, const ZRPoint<int32_t>& p) { return grid && grid->IsPassableAt(p); }

bool IsConnected(MapMovementTable* grid, const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    return grid && grid->AreConnected(a, b);
}

// A point whose cell lies in the terrain table (or, without one, in the map).
bool IsOnMap(const RouteCalculation& rc, const ZRPoint<int32_t>& p)
{
    if (const MapTerrainTable* table = rc.GetTerrainTable()) {
        const int c = table->GetCellSize();
        // The signs are tested as well as the cells, because division truncates towards zero: -50
        // / 100 is 0 and would pass for the first column.
        return c > 0 && p.GetX() >= 0 && p.GetY() >= 0 && p.GetX() / c < table->GetColumns() &&
               p.GetY() / c < table->GetRows();
    }
    if (const Map* map = rc.GetMap()) {
        return map->Contains(p);
    }
    return p.GetX() >= 0 && p.GetY() >= 0;
}

// Whole metres a minute at a speed in km/h; at least 1, so that a crawl
// below 0.06 km/h gives a long time rather than a division by zero.
int32_t MetresAMinute(CPodFloat speed)
{
    // 6 km/h is 6000 metres an hour, hence 100 a minute; 5 km/h gives 83, the fraction being
    // dropped.
    const int32_t m = CPodFloatToInt(speed * CPodFloat(1000.0)) / 60;
    return m < 1 ? 1 : m;
}

}  // namespace

void FPRouteOutput::ClearSummary()
{
    // Reset would clear the points too, so they are moved aside and put back.
    CPodVector<ZRPoint<int32_t>> points = std::move(m_points);
    Reset();
    m_points = std::move(points);
}

// Leaving out the last point avoids a double where the next section begins on it. The other route
// must not be this one, since a vector cannot insert its own range into itself. The figures are
// not updated.
void FPRouteOutput::AppendPoints(const FPRouteOutput& other, bool allButLast)
{
    size_t count = other.m_points.size();
    if (allButLast && count > 0) {
        --count;
    }
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.begin() + ptrdiff_t(count));
}

// Both indices are clamped to the route, so 5 to 99 of ten points copies 5 to 9. If first lies
// after last the target is left empty but the result is still true; only a route without points
// gives false. The target must be another route, as it is reset first.
bool FPRouteOutput::CopySection(FPRouteOutput& target, int first, int last) const
{
    target.Reset();
    if (m_points.empty()) {
        return false;
    }
    const int n = GetPointCount();
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, 0, n - 1);
    for (int i = first; i <= last; ++i) {
        target.m_points.push_back(m_points[size_t(i)]);
    }
    return true;
}

ZRPoint<int32_t> FPRouteOutput::PointAt(int index) const
{
    return index >= 0 && index < GetPointCount() ? m_points[size_t(index)] : ZRPoint<int32_t>::Null();
}

// ---------------------------------------------------------------- evaluation

bool FPRouteOutput::EvaluateRoute(const MapRouteRequest& request)
{
    // Only a full calculation carries the layers and joins that Evaluate needs; for any other
    // request the legs are just checked for passability.
    if (const auto* calculation = dynamic_cast<const RouteCalculation*>(&request)) {
        return Evaluate(*calculation);
    }
    return CheckLegsPassable(request);
}

// Measures the route from scratch and returns false, with the points gone, if any point it reads
// is off the map or closed. A grid passed as g replaces the main and end grids, but not the start
// leg's.
bool FPRouteOutput::Evaluate(const RouteCalculation& rc, MapMovementTable* g)
{
    // The sums below are added to, so they must start from zero.
    ClearSummary();
    m_cellStepFactor = rc.GetCellStepFactor();
    auto classOf = [](MapMovementTable* grid) { return grid ? grid->GetMovementClass() : 1; };
    MapMovementTable* mainGrid = rc.GetMainLegGrid();
    MapMovementTable* startGrid = rc.GetStartLegGrid();
    MapMovementTable* endGrid = rc.GetEndLegGrid();
    m_mainMovementClass = classOf(g ? g : mainGrid);
    m_startMovementClass = classOf(startGrid);
    m_endMovementClass = classOf(g ? g : endGrid);
    MapTerrainTable* terrain = rc.GetTerrainTable();
    auto variantZero = [terrain](int movementClass) {
        return terrain ? terrain->GetMovementGrid(movementClass, 0) : nullptr;
    };

    const int n = GetPointCount();

    // Where the route leaves and joins the main table.
    int e = n - 1;
    const ZRPoint<int32_t> endJoin = rc.GetEndJoinPoint();
    // The end leg matters only if it has a grid of its own. The join is looked for exactly, then
    // as the last passable point connected to it. If both fail, a loose join keeps the main grid
    // to the end, while a strict one leaves -1, which puts every point after the start leg on the
    // end grid.
    if (!endJoin.IsNull() && endJoin != rc.GetEndPoint() && endGrid && endGrid != mainGrid) {
        e = FindLastPointIndex(endJoin);
        if (e >= n) {
            e = FindLastConnectedPassableIndex(endJoin, variantZero(classOf(mainGrid)));
        }
        if (e == -1 && !rc.IsStrictJoins()) {
            e = n - 1;
        }
    }
    m_endJoinIndex = e;
    int s = 0;
    const ZRPoint<int32_t> startJoin = rc.GetStartJoinPoint();
    if (!startJoin.IsNull() && startJoin != rc.GetStartPoint() &&
        (rc.IsLowThreshold() || (startGrid && startGrid != mainGrid))) {
        s = FindPointIndex(startJoin);
        if (s >= n) {
            // Searches backwards from the end join, so that the start join falls inside the
            // stretch leading up to it.
            s = FindConnectedRunStart(mainGrid, startJoin, e);
        }
        // 0 means that there is no start leg, as the loop below tests for s > 0.
        if (s == -1 && !rc.IsStrictJoins()) {
            s = 0;
        }
    }
    m_startJoinIndex = s;

    // Via points become halts.
    if (!rc.GetViaPoints().empty()) {
        const ZRPoint<int32_t> offset(rc.GetViaOffset());
        for (const ZRPoint<int32_t>& v : rc.GetViaPoints()) {
            int f;
            if (rc.GetViaMatching() == 1) {
                f = FindPointIndex(v);
                // A miss comes back as n + 1, and an index over 32767 turns negative in 16 bits;
                // both fall back to the nearest point.
                if (int16_t(f) < 0 || f >= n) {
                    f = FindNearestPointIndex(v + offset);
                }
            } else {
                f = FindNearestPointIndex(v + offset);
            }
            // The route's first point is not made a halt.
            if (int16_t(f) > 0 && f < n) {
                AddHaltIndex(f);
            }
        }
        // Via points may come in any order, while the look-ups below use binary search.
        if (m_haltIndices.size() > 1) {
            SortHaltIndices();
        }
    }

    // A tenth of the way along, held between 2 and 10: 60 points give 6, 200 give 10, and 15 give
    // 2.
    const int firstHalt =
        rc.IsEarlyFirstHalt() ? 2 : std::max(2, std::min(kFirstHaltCeiling, n / 10));
    const bool halts = rc.GetHaltValue() > CPodFloat();
    int lastHalt = 0;
    bool started = false;
    // The halt list stays sorted from here on, so look-ups search it.
    auto addHalt = [&](int i) {
        if (i >= 0 && i <= kLargestHaltIndex) {
            m_haltIndices.insert(std::upper_bound(m_haltIndices.begin(), m_haltIndices.end(), int16_t(i)),
                                 int16_t(i));
        }
        // Moves on even when the index was too large to store, so the spacing is still counted
        // from here.
        lastHalt = i;
        started = true;
    };
    auto isHalt = [&](int i) { return std::binary_search(m_haltIndices.begin(), m_haltIndices.end(), int16_t(i)); };
    auto nextHalt = [&](int i) {
        const auto it = std::upper_bound(m_haltIndices.begin(), m_haltIndices.end(), i,
                                         [](int value, int16_t h) { return value < h; });
        return it == m_haltIndices.end() ? -1 : int(*it);
    };

    MapMovementTable* variantZeroMain = rc.GetGridVariant() == 2 ? variantZero(m_mainMovementClass) : nullptr;
    int32_t exposureMaximum = 0;
    int32_t exposureMaximumIndex = 0;
    int32_t weightedMaximum = 0;
    int32_t weightedMaximumIndex = 0;
    int32_t coverMaximum = 0;
    int32_t coverMaximumIndex = 0;
    bool failed = false;
    ZRPoint<int32_t> q = ZRPoint<int32_t>::Null();
    for (int i = 0; i < n; ++i) {
        const ZRPoint<int32_t> p = m_points[size_t(i)];
        const bool onStartLeg = s > 0 && i < s;
        MapMovementTable* grid;
        if (onStartLeg) {
            // The skipped start leg adds no length, exposure or halts, and q stays null until the
            // first point that is read.
            if (rc.IsLowThreshold()) {
                continue;
            }
            grid = startGrid;
        } else if (g) {
            // The point at s already belongs to the main grid, and the point at e to the end grid.
            // When e is the last point, the main grid serves it as well.
            grid = g;
        } else if (e >= n - 1 || i < e) {
            grid = mainGrid;
        } else {
            grid = endGrid;
        }
        // A point off the map has no cell to read: it fails like a closed one.
        if (!IsOnMap(rc, p)) {
            failed = true;
            break;
        }
        // Without a grid the speed is 0, which closes the route below.
        CPodFloat speed(int(grid ? grid->GetValueAt(p) : 0));

        // 0 also stands for no bridge yet, so a bridge on the very first point gives way to the
        // next one found.
        if (m_firstBridgeIndex == 0 && terrain && terrain->IsBridgeOrFerry(p)) {
            m_firstBridgeIndex = i;
        }

        // This serves only to find crossings; whether the route is open is decided by the speed
        // alone.
        bool drivable;
        if (rc.GetGridVariant() == 2) {
            drivable = IsPassable(variantZeroMain, p);
        } else if (onStartLeg) {
            drivable = IsPassable(startGrid, p);
        } else {
            drivable = IsPassable(mainGrid, p);
        }
        if (terrain && !drivable && terrain->IsCrossingPoint(p) && !q.IsNull() &&
            IsPassable(rc.GetGridVariant() == 2 ? variantZeroMain : mainGrid, q)) {
            // Records the last passable point before the crossing, not the crossing itself.
            m_crossingPoints.push_back(q);
        }

        // This has to come before the divisions by speed.
        if (speed == CPodFloat()) {
            failed = true;
            break;
        }

        const bool diagonal = !q.IsNull() && q.GetX() != p.GetX() && q.GetY() != p.GetY();
        // A diagonal step counts 1.4 times a straight one: with a factor of 1 and a speed of 20,
        // 140 / 20 = 7 against 100 / 20 = 5. The first point read has no predecessor and counts as
        // a straight step.
        const CPodFloat stepLength(m_cellStepFactor * (diagonal ? 140 : 100));
        const int32_t plainStep = CPodFloatToInt(stepLength / speed);
        m_plainLength = SaturatedAdd(m_plainLength, plainStep);

        if (rc.GetExposureLayer()) {
            const int layerIndex = rc.GetLayerIndex(p);
            const int a = rc.GetExposure(layerIndex);
            const int w = rc.GetExposureAt(layerIndex, rc.GetControlIndex(p));
            // The weighted figure decides: where it is 0 the plain exposure is not counted either.
            if (w != 0) {
                m_exposureSum = SaturatedAdd(m_exposureSum, a);
                m_weightedExposureSum = SaturatedAdd(m_weightedExposureSum, w);
                // A strict comparison keeps the earliest of several equal maxima.
                if (a > exposureMaximum) {
                    exposureMaximum = a;
                    exposureMaximumIndex = i;
                }
                if (w > weightedMaximum) {
                    weightedMaximum = w;
                    weightedMaximumIndex = i;
                }
                if (m_firstExposure == 0 && rc.IsSignificantExposure(a)) {
                    m_firstExposure = a;
                    m_firstExposureIndex = i;
                }
                // Applied after the plain length has been worked out, so that only the weighted
                // length feels it.
                speed *= rc.GetExposureSpeedFactor(w);
                m_weightedLength = SaturatedAdd(m_weightedLength, CPodFloatToInt(stepLength / speed));
            } else {
                m_weightedLength = SaturatedAdd(m_weightedLength, plainStep);
            }
            // Cover is read only along with an exposure layer, whose index it shares.
            if (rc.GetOpposingCoverLayer()) {
                const int c = rc.GetOpposingCover(layerIndex);
                if (c != 0) {
                    m_opposingCoverSum = SaturatedAdd(m_opposingCoverSum, c);
                    if (c > coverMaximum) {
                        coverMaximum = c;
                        coverMaximumIndex = i;
                    }
                    if (m_firstOpposingCover == 0 && rc.IsSignificantExposure(c)) {
                        m_firstOpposingCover = c;
                        m_firstOpposingCoverIndex = i;
                    }
                }
            }
        } else {
            m_weightedLength = SaturatedAdd(m_weightedLength, plainStep);
        }

        if (halts) {
            if (isHalt(i)) {
                // A via halt restarts the spacing, so the next regular halt is counted from it.
                lastHalt = i;
                started = true;
            }
            const int next = nextHalt(i);
            if (i == firstHalt && !started && (next == -1 || next - i >= kHaltGap)) {
                addHalt(i);
            }
            // Waits 20 points after the last halt, and skips a place with another halt less than 5
            // ahead. With halts at 10 and 33, point 30 is passed over because 33 is only 3 away,
            // and counting goes on from 33.
            if (i >= lastHalt + kHaltSpacing) {
                if (next <= -1) {
                    addHalt(i);
                } else if (next - i >= kHaltGap) {
                    addHalt(i);
                }
            }
        }
        q = p;
    }

    // Emptying the points lets callers recognise a failure by the route itself as well as by the
    // status.
    if (failed) {
        m_plainLength = 0;
        m_weightedLength = 0;
        m_points.clear();
        m_status = kNoRoute;
        return false;
    }
    if (exposureMaximum != 0) {
        m_exposureMaximum = exposureMaximum;
        m_exposureMaximumIndex = exposureMaximumIndex;
    }
    if (weightedMaximum != 0) {
        m_weightedExposureMaximum = weightedMaximum;
        m_weightedExposureMaximumIndex = weightedMaximumIndex;
    }
    if (coverMaximum != 0) {
        m_opposingCoverMaximum = coverMaximum;
        m_opposingCoverMaximumIndex = coverMaximumIndex;
    }
    return true;
}

// ---------------------------------------------------------------- travel times

ZRDuration FPRouteOutput::GetTravelTimeForLength(int32_t length, CPodFloat speed)
{
    const int64_t m = MetresAMinute(speed);
    // Rounds up: a length of 250 at 100 a minute takes (250 + 99) / 100 = 3 minutes.
    const int64_t minutes = (int64_t(length) + m - 1) / m;
    return ZRDuration(uint32_t(minutes < 0 ? 0 : minutes));
}

ZRDuration FPRouteOutput::GetTravelTime(CPodFloat speed) const
{
    return GetTravelTimeForLength(m_plainLength, speed);
}

ZRDuration FPRouteOutput::GetWeightedTravelTime(CPodFloat speed) const
{
    return GetTravelTimeForLength(m_weightedLength, speed);
}

// Estimates by the share of points passed, not by the lengths of the actual steps, so slow and
// fast stretches are averaged. At 100 a minute, index 4 of ten points covers 5 / 10 of a length of
// 1000, giving 500 / 100 + 1 = 6 minutes.
ZRDuration FPRouteOutput::GetTravelTimeToIndex(CPodFloat speed, int index, bool fromEnd, bool weighted) const
{
    const int n = GetPointCount();
    if (n == 0) {
        return ZRDuration(0);
    }
    index = std::clamp(index, 0, n - 1);
    // The raw speed times 1000, then divided by 60: metres a minute.
    int32_t m = CPodFloatToInt(CPodFloat::FromRaw(int64_t(speed.GetRaw()) * 1000 / 60));
    if (m < 1) {
        m = 1;
    }
    // The indexed point is counted from either side: of ten points, index 4 gives 5 from the start
    // and 6 from the end.
    const int count = fromEnd ? n - index : index + 1;
    const CPodFloat share = CPodFloat(count) / CPodFloat(n);
    int32_t length = weighted ? m_weightedLength : m_plainLength;
    int32_t scale = 1;
    int32_t rest = 0;
    // Keeps the fixed-point product within 32 bits.
    if (length > 500000) {
        // A fixed-point number holds 4096 to the unit, so 500,000 is about 2.05 thousand million
        // raw, just under the 32-bit limit.
        scale = 1000;
        rest = length % 1000;
        length /= 1000;
    }
    // Puts the two parts together again: half of 1,234,566 is 617 x 1000 + 283 = 617,283.
    const int64_t part = int64_t(CPodFloatToInt(share * length)) * scale + CPodFloatToInt(share * rest);
    return ZRDuration(uint32_t(part / m + 1));
}

// ---------------------------------------------------------------- point queries

int FPRouteOutput::FindPointIndex(const ZRPoint<int32_t>& point) const
{
    const int n = GetPointCount();
    for (int i = 0; i < n; ++i) {
        if (m_points[size_t(i)] == point) {
            return i;
        }
    }
    // A miss is larger than any index, so callers test for >= n, and LeavesGridBefore can compare
    // it directly.
    return n + 1;
}

// Differs from FindPointIndex when the route passes the same point twice.
int FPRouteOutput::FindLastPointIndex(const ZRPoint<int32_t>& point) const
{
    const int n = GetPointCount();
    for (int i = n - 1; i >= 0; --i) {
        if (m_points[size_t(i)] == point) {
            return i;
        }
    }
    return n + 1;
}

int FPRouteOutput::FindNearestPointIndex(const ZRPoint<int32_t>& location) const
{
    return FindNearestPointIndexInRange(location, 0, GetPointCount() - 1);
}

// Scanning backwards gives ties to the later point, where the forward searches give them to the
// earlier one. 0 is also the answer when nothing is near enough or the route is empty.
int FPRouteOutput::FindNearestPointIndexFromEnd(const ZRPoint<int32_t>& location) const
{
    int32_t best = kFarAway;
    int found = 0;
    for (int i = GetPointCount() - 1; i >= 0; --i) {
        // Spares the root for points that cannot win; when it cannot tell, the exact distance
        // decides, so the result is the same.
        if (IsSurelyFartherThan(m_points[size_t(i)], location, best))
            continue;
        const int32_t d = m_points[size_t(i)].DistanceTo(location);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int FPRouteOutput::FindNearestPointIndexInRange(const ZRPoint<int32_t>& location, int from, int to) const
{
    int32_t best = kFarAway;
    // Returned as given when no point in the range qualifies, even if it lies outside the route.
    int found = from;
    const int first = std::max(from, 0);
    const int last = std::min(to, GetPointCount() - 1);
    for (int i = first; i <= last; ++i) {
        if (IsSurelyFartherThan(m_points[size_t(i)], location, best))
            continue;
        const int32_t d = m_points[size_t(i)].DistanceTo(location);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// Points not connected to the location are ignored however near they are; -1 if none is connected.
int FPRouteOutput::FindNearestConnectedPointIndex(const ZRPoint<int32_t>& location, MapMovementTable* grid) const
{
    int32_t best = kFarAway;
    int found = -1;
    for (int i = 0; i < GetPointCount(); ++i) {
        const ZRPoint<int32_t>& p = m_points[size_t(i)];
        if (!IsConnected(grid, p, location)) {
            continue;
        }
        const int32_t d = p.DistanceTo(location);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int FPRouteOutput::FindLastConnectedPassableIndex(const ZRPoint<int32_t>& location, MapMovementTable* grid) const
{
    for (int i = GetPointCount() - 1; i >= 0; --i) {
        const ZRPoint<int32_t>& p = m_points[size_t(i)];
        if (IsPassable(grid, p) && IsConnected(grid, p, location)) {
            return i;
        }
    }
    return -1;
}

// Walks back from index, where -1 means the last point, and stops at the first point that does not
// fit. If points 0 to 2 and 4 to 9 fit, starting at 9 gives 4. When the starting point itself does
// not fit the result is -1.
int FPRouteOutput::FindConnectedRunStart(MapMovementTable* grid, const ZRPoint<int32_t>& location, int index) const
{
    const int n = GetPointCount();
    if (index == -1) {
        index = n - 1;
    }
    auto fits = [&](int i) {
        const ZRPoint<int32_t>& p = m_points[size_t(i)];
        return IsPassable(grid, p) && IsConnected(grid, p, location);
    };
    if (index < 0 || index >= n || !fits(index)) {
        return -1;
    }
    while (index > 0 && fits(index - 1)) {
        --index;
    }
    return index;
}

int FPRouteOutput::FindFirstPassableIndexFrom(MapMovementTable* grid, int start) const
{
    const int n = GetPointCount();
    for (int i = std::max(start, 0); i < n; ++i) {
        if (IsPassable(grid, m_points[size_t(i)])) {
            return i;
        }
    }
    // Finding nothing also gives the last index, so callers that care must test that point
    // themselves; an empty route gives -1.
    return n - 1;
}

int FPRouteOutput::GetLeadingPassableEnd(MapMovementTable* grid) const
{
    const int n = GetPointCount();
    // The first point is taken as passable without a test, so a route with points never gives less
    // than 0.
    for (int i = 1; i < n; ++i) {
        if (!IsPassable(grid, m_points[size_t(i)])) {
            return i - 1;
        }
    }
    return n - 1;
}

int FPRouteOutput::GetTrailingPassableStart(MapMovementTable* grid, int index) const
{
    const int n = GetPointCount();
    if (index == -1) {
        index = n - 1;
    }
    if (index < 0 || index >= n || !IsPassable(grid, m_points[size_t(index)])) {
        // A miss is n, one past the end, so that a loop from there runs over nothing.
        return n;
    }
    while (index > 0 && IsPassable(grid, m_points[size_t(index - 1)])) {
        --index;
    }
    return index;
}

// A point that is not on the route counts as lying past its end, which makes the answer true.
bool FPRouteOutput::LeavesGridBefore(const ZRPoint<int32_t>& point, MapMovementTable* grid) const
{
    return GetLeadingPassableEnd(grid) < FindPointIndex(point);
}

bool FPRouteOutput::PassesNear(const ZRPoint<int32_t>& location, int32_t distance) const
{
    return FindFirstPointNear(location, distance) >= 0;
}

// A null location drops the distance test; otherwise enemy strength within the distance of it is
// ignored. A start past the end finds nothing and gives -1.
int FPRouteOutput::FindFirstEnemyPresenceIndex(const ScenSide* side, int start, const ZRPoint<int32_t>& location,
                                               int32_t distance) const
{
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!intel)
        return -1;
    const int count = int(m_points.size());
    for (int i = std::clamp(start, 0, count); i < count; ++i) {
        const ZRPoint<int32_t>& p = m_points[size_t(i)];
        if (intel->GetEnemyStrengthAt(GridLoc(p)) != 0 && (location.IsNull() || p.IsFartherThan(location, distance)))
            return i;
    }
    return -1;
}

ZRPoint<int32_t> FPRouteOutput::GetFirstPointNear(const ZRPoint<int32_t>& location, int32_t distance) const
{
    return PointAt(FindFirstPointNear(location, distance));
}

int FPRouteOutput::FindFirstPointNear(const ZRPoint<int32_t>& location, int32_t distance) const
{
    for (int i = 0; i < GetPointCount(); ++i) {
        // A point exactly at the distance counts as near.
        if (!m_points[size_t(i)].IsFartherThan(location, distance)) {
            return i;
        }
    }
    return -1;
}

int FPRouteOutput::FindFirstPassablePointNear(const ZRPoint<int32_t>& location, int32_t distance,
                                              MapMovementTable* grid) const
{
    for (int i = 0; i < GetPointCount(); ++i) {
        const ZRPoint<int32_t>& p = m_points[size_t(i)];
        if (!p.IsFartherThan(location, distance) && IsPassable(grid, p)) {
            return i;
        }
    }
    return -1;
}

int32_t FPRouteOutput::GetLegTotal() const
{
    // Counts legs, not points, and takes a diagonal as one leg: 11 points with a factor of 1 give
    // 10.
    return (GetPointCount() - 1) * m_cellStepFactor;
}

// ---------------------------------------------------------------- exposure queries

int32_t FPRouteOutput::GetMeanExposure() const
{
    // Divides by all the points, so unexposed stretches pull the mean down.
    return m_points.empty() ? 0 : m_exposureSum / GetPointCount();
}

int32_t FPRouteOutput::GetMeanWeightedExposure() const
{
    return m_points.empty() ? 0 : m_weightedExposureSum / GetPointCount();
}

int32_t FPRouteOutput::GetMeanOpposingCover() const
{
    return m_points.empty() ? 0 : m_opposingCoverSum / GetPointCount();
}

ZRPoint<int32_t> FPRouteOutput::GetMaxExposurePoint() const
{
    // Tested by the value, since index 0 is a valid point and cannot stand for none.
    return m_exposureMaximum != 0 ? PointAt(m_exposureMaximumIndex) : ZRPoint<int32_t>::Null();
}

ZRPoint<int32_t> FPRouteOutput::GetMaxWeightedExposurePoint() const
{
    return m_weightedExposureMaximum != 0 ? PointAt(m_weightedExposureMaximumIndex) : ZRPoint<int32_t>::Null();
}

// Gives the first point with significant exposure, or null if the evaluation found none.
ZRPoint<int32_t> FPRouteOutput::GetCurrentPoint() const
{
    return m_firstExposure != 0 ? PointAt(m_firstExposureIndex) : ZRPoint<int32_t>::Null();
}

bool FPRouteOutput::HasExposureAfter(const RouteCalculation& calculation, int index) const
{
    const int n = GetPointCount();
    // The sum from the last evaluation settles an unexposed route at once; otherwise the layer is
    // read again through the calculation, which should be the one the route was evaluated with.
    if (m_exposureSum == 0 || index >= n - 1) {
        return false;
    }
    for (int i = std::max(index + 1, 0); i < n; ++i) {
        if (calculation.IsSignificantExposure(calculation.GetExposure(calculation.GetLayerIndex(m_points[size_t(i)])))) {
            return true;
        }
    }
    return false;
}

bool FPRouteOutput::HasExposureBefore(const RouteCalculation& calculation, int index) const
{
    if (m_exposureSum == 0 || index <= 0) {
        return false;
    }
    // The point at index itself is left out, just as HasExposureAfter leaves it out.
    const int last = std::min(index, GetPointCount());
    for (int i = 0; i < last; ++i) {
        if (calculation.IsSignificantExposure(calculation.GetExposure(calculation.GetLayerIndex(m_points[size_t(i)])))) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- halts

void FPRouteOutput::AddHaltIndex(int index)
{
    if (index < 0 || index > kLargestHaltIndex) {
        return;
    }
    // Appends without sorting, so SortHaltIndices has to follow before anything relies on the
    // order.
    m_haltIndices.push_back(int16_t(index));
}

void FPRouteOutput::SortHaltIndices()
{
    std::sort(m_haltIndices.begin(), m_haltIndices.end());
}

bool FPRouteOutput::IsHaltIndex(int index) const
{
    return std::find(m_haltIndices.begin(), m_haltIndices.end(), index) != m_haltIndices.end();
}

// Takes the first larger entry in list order, which is the nearest halt only while the list is
// sorted.
int FPRouteOutput::GetNextHaltIndex(int index) const
{
    for (int16_t h : m_haltIndices) {
        if (h > index) {
            return h;
        }
    }
    return -1;
}

// Adds to the caller's list without clearing it.
void FPRouteOutput::GetHaltPoints(std::vector<ZRPoint<int32_t>>& points) const
{
    for (int16_t h : m_haltIndices) {
        points.push_back(PointAt(h));
    }
}

bool FPRouteOutput::IsNearHaltPoint(const ZRPoint<int32_t>& location, int32_t distance) const
{
    for (int16_t h : m_haltIndices) {
        if (h >= 0 && h < GetPointCount() && m_points[size_t(h)].IsWithin(location, distance)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- stored form

void FPRouteOutput::Serialise(CPodArchive& archive)
{
    // Saving and loading run through the same calls, so their order is the stored format and must
    // not change. Fields added later are guarded by the version that brought them in.
    const int32_t v = archive.GetVersion();
    archive.TransferObject(m_points);
    archive.Transfer(m_plainLength);
    archive.Transfer(m_weightedLength);
    archive.Transfer(m_exposureSum);
    archive.Transfer(m_weightedExposureSum);
    archive.Transfer(m_exposureMaximum);
    archive.Transfer(m_exposureMaximumIndex);
    archive.Transfer(m_weightedExposureMaximum);
    archive.Transfer(m_weightedExposureMaximumIndex);
    archive.Transfer(m_firstExposure);
    archive.Transfer(m_firstExposureIndex);
    if (v >= 74) {
        archive.Transfer(m_firstBridgeIndex);
    } else if (archive.IsLoading()) {
        // Set only when loading, so that writing an older version leaves the route in memory as it
        // is.
        m_firstBridgeIndex = 0;
    }
    archive.Transfer(m_cellStepFactor);
    if (v >= 76) {
        archive.TransferAsByte(m_status);
    } else if (archive.IsLoading()) {
        m_status = kFound;
    }
    if (v >= 81) {
        archive.TransferAsByte(m_mainMovementClass);
        archive.TransferAsByte(m_startMovementClass);
        archive.TransferAsByte(m_endMovementClass);
    } else if (archive.IsLoading()) {
        m_mainMovementClass = m_startMovementClass = m_endMovementClass = 1;
    }
    // From here on older data sets no defaults; the fields keep what the object held, so load into
    // a fresh or reset route.
    if (v >= 92) {
        archive.Transfer(m_opposingCoverSum);
        archive.Transfer(m_opposingCoverMaximum);
        archive.Transfer(m_opposingCoverMaximumIndex);
        archive.Transfer(m_firstOpposingCover);
        archive.Transfer(m_firstOpposingCoverIndex);
    }
    if (v >= 128) {
        archive.TransferObject(m_crossingPoints);
    }
    if (v >= 132) {
        archive.Transfer(m_startJoinIndex);
        archive.Transfer(m_endJoinIndex);
    }
    if (v >= 133) {
        archive.TransferObject(m_haltIndices);
    }
    // Must come last, as the limits depend on the points and every index has to be read by then.
    if (archive.IsLoading()) {
        RepairIndices();
    }
}

void FPRouteOutput::RepairIndices()
{
    const int n = GetPointCount();
    // With 10 points a stored index of 25 becomes 9; without points it becomes 0.
    auto clampPoint = [n](int32_t& index) { index = n > 0 ? std::clamp(index, 0, n - 1) : 0; };
    clampPoint(m_exposureMaximumIndex);
    clampPoint(m_weightedExposureMaximumIndex);
    clampPoint(m_firstExposureIndex);
    clampPoint(m_firstBridgeIndex);
    clampPoint(m_opposingCoverMaximumIndex);
    clampPoint(m_firstOpposingCoverIndex);
    // A join index may be -1 when a strict join found no place; an empty
    // route keeps its constructed 0 so that it is saved again unchanged.
    m_startJoinIndex = std::clamp(m_startJoinIndex, -1, std::max(n - 1, 0));
    m_endJoinIndex = std::clamp(m_endJoinIndex, -1, std::max(n - 1, 0));
    // Halts out of range are removed rather than clamped, since clamping would pile them up on the
    // last point.
    m_haltIndices.erase(std::remove_if(m_haltIndices.begin(), m_haltIndices.end(),
                                       [n](int16_t h) { return h < 0 || h >= n; }),
                        m_haltIndices.end());
}
