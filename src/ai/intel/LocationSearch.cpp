/*
 * Moves map points onto usable cells, or tests whether they are usable already. Each operation on
 * a given terrain table builds a short-lived Search, which bundles the movement grid with the cell
 * geometry. The ring searches first test the point itself, then let Search::Rings feed passable
 * cells to a visitor that filters them and to an after-ring step that picks a winner. The ring is
 * thus chosen by closeness to the starting point, and the cell within it mostly by distance to a
 * target or anchor. The overloads without a table look up the current scenario's and forward to
 * these.
 */
#include "ai/intel/LocationSearch.h"

#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"

namespace {

using Point = ZRPoint<int32_t>;

// Works as an exclusive limit: a candidate at exactly this distance is not chosen either.
constexpr int32_t kLocationSearchFarAway = 99999;

// The cells and geometry of one search.
struct Search {
    // A cell size of zero or less is replaced by 1, because Rings and Centre calculate with it and
    // Rings divides by it. The object keeps references into the terrain table and must not outlive
    // it.
    Search(MapTerrainTable& terrain, int movementClass, int variant)
        : table(terrain),
          map(terrain.GetMap()),
          grid(terrain.GetMovementGrid(movementClass, variant)),
          cellSize(terrain.GetCellSize() > 0 ? terrain.GetCellSize() : 1),
          columns(terrain.GetColumns()),
          rows(terrain.GetRows())
    {
    }

    // Works on its own copy, so the caller's point changes only where the result is assigned back.
    Point Clamped(Point p) const
    {
        map.ClampToExtent(p);
        return p;
    }
    // With a cell size of 100, column 3 and row 2 give (350, 250). The clamp matters for cells at
    // the edge whose centre would lie outside the map extent.
    Point Centre(int column, int row) const
    {
        return Clamped(Point(column * cellSize + cellSize / 2, row * cellSize + cellSize / 2));
    }
    // Without a grid nothing counts as passable, so callers need no null test of their own.
    bool IsPassable(const Point& p) const { return grid && grid->IsPassableAt(p); }
    bool IsCrossing(const Point& p) const { return table.IsBridgeOrFerry(p); }

    // Visits the passable cells of ring after ring around the point's cell.
    // visit(column, row) answers true to end the search at once; afterRing()
    // answers true to end it after a ring. True when the search was ended,
    // false when the rings ran out.
    template <class Visit, class AfterRing>
    bool Rings(const Point& p, Visit&& visit, AfterRing&& afterRing) const
    {
        if (!grid) {
            return false;
        }
        // The start cell is fixed before the first callback. Callers pass the very point that
        // their callbacks overwrite, and the rings must not shift when that happens.
        const int c = p.GetX() / cellSize;
        const int r = p.GetY() / cellSize;
        // The largest distance from the start cell to an edge of the table, so the last ring still
        // reaches the farthest side. With 10 columns and c = 3 the columns alone ask for max(3, 6)
        // = 6 rings.
        const int last = std::max({c, columns - 1 - c, r, rows - 1 - r});
        // Passability is tested here once for all four sides, so a visitor sees passable cells
        // only.
        auto cell = [&](int x, int y) { return grid->IsPassable(x, y) && visit(x, y); };
        // Ring 0, the point's own cell, is not visited; callers have to judge the point themselves
        // before they start.
        for (int k = 1; k <= last; ++k) {
            // A side that lies wholly off the table is skipped, and one that lies partly off it is
            // cut to the table. The four ranges share out the corners so that no cell comes twice:
            // the top row takes both of its corners, the right column the lower right one and the
            // bottom row the lower left one. Ring 1 thus has 3 + 2 + 2 + 1 = 8 cells.
            if (r - k >= 0) {
                for (int x = std::max(0, c - k), end = std::min(columns - 1, c + k); x <= end; ++x) {
                    if (cell(x, r - k)) {
                        return true;
                    }
                }
            }
            if (c + k <= columns - 1) {
                for (int y = std::max(0, r - k + 1), end = std::min(rows - 1, r + k); y <= end; ++y) {
                    if (cell(c + k, y)) {
                        return true;
                    }
                }
            }
            if (r + k <= rows - 1) {
                for (int x = std::max(0, c - k), end = std::min(columns - 1, c + k - 1); x <= end; ++x) {
                    if (cell(x, r + k)) {
                        return true;
                    }
                }
            }
            if (c - k >= 0) {
                for (int y = std::max(0, r - k + 1), end = std::min(rows - 1, r + k - 1); y <= end; ++y) {
                    if (cell(c - k, y)) {
                        return true;
                    }
                }
            }
            // Asked after each completed ring, even when the ring held no passable cell, so the
            // callback has to cope with an empty collection.
            if (afterRing()) {
                return true;
            }
        }
        return false;
    }

    MapTerrainTable& table;
    const Map& map;
    // May be null; IsPassable, Rings and LocationSearchIsConnected each allow for it.
    MapMovementTable* grid;
    int cellSize;
    int columns;
    int rows;
};

// The candidate strictly nearest to the reference, scanning in collection
// order from a best distance of 99999; -1 when none is that near.
int Nearest(const std::vector<Point>& candidates, const Point& reference)
{
    int32_t best = kLocationSearchFarAway;
    int found = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int32_t d = candidates[i].DistanceTo(reference);
        // Strictly less, so the earliest candidate wins a tie and the visiting order of the rings
        // decides: distances 300, 200, 200 give index 1.
        if (d < best) {
            best = d;
            found = int(i);
        }
    }
    return found;
}

// Takes the nearest candidate when there is one near enough.
void MoveToNearest(Point& point, const std::vector<Point>& candidates, const Point& reference)
{
    const int chosen = Nearest(candidates, reference);
    if (chosen >= 0) {
        point = candidates[size_t(chosen)];
    }
}

// A missing grid connects nothing, which makes the searches reject the cell rather than fail.
bool LocationSearchIsConnected(MapMovementTable* grid, const Point& a, const Point& b) { return grid && grid->AreConnected(a, b); }

}  // namespace

void SnapToPassableLocation(MapTerrainTable& table, Point& point, int32_t movementClass, int32_t gridVariant)
{
    const Search search(table, movementClass, gridVariant);
    // Clamping comes before the passability test, so even a point that needs no other move ends up
    // inside the map.
    point = search.Clamped(point);
    if (search.IsPassable(point)) {
        return;
    }
    // The first cell visited ends the search, so visiting order alone decides, not distance within
    // the ring. The result is ignored: when the rings run out, the point stays where the clamp
    // left it.
    search.Rings(
        point,
        [&](int column, int row) {
            point = search.Centre(column, row);
            return true;
        },
        [] { return false; });
}

void SnapToPassableLocationOffCrossing(MapTerrainTable& table, Point& point, const Point& target,
                                       int32_t movementClass, int32_t gridVariant, bool preferConnected,
                                       bool leaveCrossing)
{
    const Search search(table, movementClass, gridVariant);
    // Connection is judged on variant 1 whatever gridVariant says; gridVariant governs passability
    // only.
    MapMovementTable* connection = table.GetMovementGrid(movementClass, 1);
    point = search.Clamped(point);
    // A point that passes here is kept without asking for a connection, even with preferConnected.
    // The preference counts only once the point has to move.
    if (search.IsPassable(point) && !(leaveCrossing && search.IsCrossing(point))) {
        return;
    }
    std::vector<Point> all;
    std::vector<Point> connected;
    search.Rings(
        point,
        [&](int column, int row) {
            const Point candidate = search.Centre(column, row);
            // Answering false only skips this cell; the ring goes on.
            if (leaveCrossing && search.IsCrossing(candidate)) {
                return false;
            }
            all.push_back(candidate);
            if (preferConnected && LocationSearchIsConnected(connection, candidate, target)) {
                connected.push_back(candidate);
            }
            return false;
        },
        [&] {
            // The preference holds within one ring. An unconnected cell in ring 2 beats a
            // connected one in ring 3, because any candidate at all ends the search.
            if (!connected.empty()) {
                MoveToNearest(point, connected, target);
                return true;
            }
            if (!all.empty()) {
                MoveToNearest(point, all, target);
                return true;
            }
            return false;
        });
    point = search.Clamped(point);
}

bool FindNearestConnectedLocation(MapTerrainTable& table, Point& point, const Point& target, int32_t movementClass,
                                  int32_t gridVariant, bool leaveCrossing, int32_t maxDistance,
                                  const Point& keepNear)
{
    const Search search(table, movementClass, gridVariant);
    point = search.Clamped(point);
    // A null keepNear switches the distance limit off, and maxDistance is then not looked at.
    auto nearEnough = [&](const Point& p) { return keepNear.IsNull() || !p.IsFartherThan(keepNear, maxDistance); };
    // The same four conditions that a cell of the rings must meet, passability being tested inside
    // Rings there. A condition added here belongs in the visitor too, or the point and its
    // replacements would be held to different rules. Unlike in the search above, connection is
    // asked of the same grid as passability.
    if (search.IsPassable(point) && LocationSearchIsConnected(search.grid, point, target) &&
        !(leaveCrossing && search.IsCrossing(point)) && nearEnough(point)) {
        return true;
    }
    // Holds the cells of one ring at most, since the first ring that adds any ends the search. It
    // therefore needs no clearing between rings.
    std::vector<Point> candidates;
    // False when the rings run out; the point has then been clamped but not moved further.
    return search.Rings(
        point,
        [&](int column, int row) {
            const Point candidate = search.Centre(column, row);
            if ((leaveCrossing && search.IsCrossing(candidate)) || !nearEnough(candidate) ||
                !LocationSearchIsConnected(search.grid, candidate, target)) {
                return false;
            }
            candidates.push_back(candidate);
            return false;
        },
        [&] {
            if (candidates.empty()) {
                return false;
            }
            MoveToNearest(point, candidates, target);
            return true;
        });
}

bool FindNearestReachableLocation(MapTerrainTable& table, Point& point, int32_t movementClass, const Point& anchor,
                                  int32_t anchorGridVariant, const Point& second, int32_t maxDistance,
                                  const Point& keepNear, bool excludeAnchor, const std::vector<Point>* avoid,
                                  int32_t avoidRadius)
{
    const bool hasAnchor = !anchor.IsNull();
    // A point already on the anchor is accepted as it stands, before the clamp and the tests
    // below.
    if (hasAnchor && point == anchor) {
        return true;
    }
    const Search search(table, movementClass, anchorGridVariant);
    MapMovementTable* secondGrid = table.GetMovementGrid(movementClass, 1);
    // Has to be read before the clamp, which can turn the null point into an ordinary one.
    const bool givenNull = point.IsNull();
    point = search.Clamped(point);
    Point secondPoint = second;
    if (!second.IsNull() && !(secondGrid && secondGrid->IsPassableAt(second))) {
        SnapToPassableLocation(table, secondPoint, movementClass, 0);
    }
    if (hasAnchor && !search.IsPassable(anchor)) {
        return false;
    }

    // Used only when there is an anchor. Without one, any passable cell of the rings is a
    // candidate and the distance and avoid rules are not applied.
    auto acceptable = [&](const Point& p) {
        if (excludeAnchor && p == anchor) {
            return false;
        }
        if (!LocationSearchIsConnected(search.grid, p, anchor)) {
            return false;
        }
        if (!second.IsNull() && !LocationSearchIsConnected(secondGrid, p, secondPoint)) {
            return false;
        }
        if (maxDistance != 0 && p.IsFartherThan(keepNear, maxDistance)) {
            return false;
        }
        if (avoid) {
            for (const Point& a : *avoid) {
                if (a.IsWithin(p, avoidRadius)) {
                    return false;
                }
            }
        }
        return true;
    };

    // Remembers that the anchor would do. It is kept out of the candidates because at distance
    // zero it would beat any other cell of its ring.
    bool anchorMet = false;
    if (search.IsPassable(point)) {
        if (!hasAnchor) {
            // The point as the caller gave it: a null point is searched from
            // the corner it clamps to.
            if (!givenNull) {
                return true;
            }
            anchorMet = true;
        } else if (acceptable(point)) {
            // Equality was already ruled out for the point as given, so it can arise here only
            // when the clamp moved the point onto the anchor.
            if (point != anchor) {
                return true;
            }
            anchorMet = true;
        }
    }

    std::vector<Point> candidates;
    const bool found = search.Rings(
        point,
        [&](int column, int row) {
            const Point candidate = search.Centre(column, row);
            if (hasAnchor && !acceptable(candidate)) {
                return false;
            }
            // Compares points, not cells: it matches only an anchor that lies exactly on the
            // clamped centre of its cell.
            if (hasAnchor && candidate == anchor) {
                anchorMet = true;
            } else {
                candidates.push_back(candidate);
            }
            return false;
        },
        [&] {
            if (!candidates.empty()) {
                MoveToNearest(point, candidates, anchor);
                return true;
            }
            // Reached only when the ring gave no other candidate. If the flag was set before the
            // search began, the first ring already settles the matter.
            if (anchorMet) {
                point = anchor;
                return true;
            }
            return false;
        });
    // The fallback copies the anchor as the caller gave it, so the result is clamped once more.
    point = search.Clamped(point);
    return found;
}

// The direction in which the line is drawn decides the result. From the origin, the passable
// stretch at its start is followed and the point becomes the place where that ends. From the
// point, the first passable place met is the one closest to the point along the line.
void TrimToPassableAlongLine(MapTerrainTable& table, int32_t movementClass, const Point& origin, Point& point,
                             bool fromPoint, int32_t gridVariant)
{
    const Search search(table, movementClass, gridVariant);
    point = search.Clamped(point);
    FPRouteOutput line;
    if (!fromPoint) {
        // The line has to be filled before it is indexed, and its end is the clamped point, not
        // the one the caller passed.
        table.GetStraightLine(origin, point, line.GetPoints());
        point = line.GetPoints()[size_t(line.GetLeadingPassableEnd(search.grid))];
    } else if (!search.IsPassable(point)) {
        table.GetStraightLine(point, origin, line.GetPoints());
        point = line.GetPoints()[size_t(line.FindFirstPassableIndex(search.grid))];
    }
    point = search.Clamped(point);
}

// ---------------------------------------------------------------- on the current scenario

namespace {

// Looked up anew on each call, so a change of scenario takes effect at once. Null when there is no
// scenario, which the callers below test for.
MapTerrainTable* ScenarioTable()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

}  // namespace

void SnapToPassableLocation(Point& point, int32_t movementClass, int32_t gridVariant)
{
    // Without a table the point is left entirely as it was, not even clamped.
    if (MapTerrainTable* table = ScenarioTable()) {
        SnapToPassableLocation(*table, point, movementClass, gridVariant);
    }
}

void SnapToPassableLocationOffCrossing(Point& point, const Point& target, int32_t movementClass, int32_t gridVariant,
                                       bool preferConnected, bool leaveCrossing)
{
    if (MapTerrainTable* table = ScenarioTable()) {
        SnapToPassableLocationOffCrossing(*table, point, target, movementClass, gridVariant, preferConnected,
                                          leaveCrossing);
    }
}

bool FindNearestConnectedLocation(Point& point, const Point& target, int32_t movementClass, int32_t gridVariant,
                                  bool leaveCrossing, int32_t maxDistance, const Point& keepNear)
{
    MapTerrainTable* table = ScenarioTable();
    // The null test comes first and stops the evaluation, so the table is not dereferenced when
    // there is none.
    return table && FindNearestConnectedLocation(*table, point, target, movementClass, gridVariant, leaveCrossing,
                                                 maxDistance, keepNear);
}

bool FindNearestReachableLocation(Point& point, int32_t movementClass, const Point& anchor, int32_t anchorGridVariant,
                                  const Point& second, int32_t maxDistance, const Point& keepNear,
                                  bool excludeAnchor, const std::vector<Point>* avoid, int32_t avoidRadius)
{
    MapTerrainTable* table = ScenarioTable();
    return table && FindNearestReachableLocation(*table, point, movementClass, anchor, anchorGridVariant, second,
                                                 maxDistance, keepNear, excludeAnchor, avoid, avoidRadius);
}

void TrimToPassableAlongLine(int32_t movementClass, const Point& origin, Point& point, bool fromPoint,
                             int32_t gridVariant)
{
    if (MapTerrainTable* table = ScenarioTable()) {
        TrimToPassableAlongLine(*table, movementClass, origin, point, fromPoint, gridVariant);
    }
}

// A pure test: the point is neither clamped nor moved, so it is judged exactly where it lies.
// Connection and passability are asked of the same grid.
bool IsReachableLocation(MapTerrainTable& table, const Point& point, int32_t movementClass, const Point& reference,
                         int32_t gridVariant, bool offCrossing)
{
    const Search search(table, movementClass, gridVariant);
    return search.IsPassable(point) && LocationSearchIsConnected(search.grid, point, reference) &&
           !(offCrossing && search.IsCrossing(point));
}

bool IsReachableLocation(const Point& point, int32_t movementClass, const Point& reference, int32_t gridVariant,
                         bool offCrossing)
{
    MapTerrainTable* table = ScenarioTable();
    return table && IsReachableLocation(*table, point, movementClass, reference, gridVariant, offCrossing);
}
