#pragma once
// Moving a map point to one that a force can stand on and drive to. Four of
// the searches visit the movement table's cells ring by ring around the
// point's cell (top row left to right, right column down, bottom row left to
// right, left column down) and stop at the first ring that holds an
// acceptable cell. A moved point is the centre of a cell, clamped into the
// map. The tables are those of a movement class and a table variant (0, 1 or
// 2) of the given terrain table, or of the current scenario's when none is
// given; the tables are never changed. Without a current scenario nothing
// moves and the searches with a result answer false.
#include <cstdint>
#include <vector>

#include "foundation/base/ZRGeometry.h"

class MapTerrainTable;

// Clamps the point into the map; when its cell is impassable, moves it to the
// centre of the first passable cell of the rings. A passable point is not
// moved to its cell's centre.
void SnapToPassableLocation(MapTerrainTable& table, ZRPoint<int32_t>& point, int32_t movementClass,
                            int32_t gridVariant);

// As above, but the candidates of a ring are weighed: the nearest to the
// target wins, preferring those connected to it on the variant-1 table when
// asked. With leaveCrossing a point on a bridge or ferry is moved off it and
// no bridge or ferry cell is taken.
void SnapToPassableLocationOffCrossing(MapTerrainTable& table, ZRPoint<int32_t>& point,
                                       const ZRPoint<int32_t>& target, int32_t movementClass, int32_t gridVariant,
                                       bool preferConnected, bool leaveCrossing);

// The point's cell is passable, connected to the reference point and, with
// offCrossing, not a bridge or ferry.
bool IsReachableLocation(MapTerrainTable& table, const ZRPoint<int32_t>& point, int32_t movementClass,
                         const ZRPoint<int32_t>& reference, int32_t gridVariant, bool offCrossing);

// Moves the point to the passable cell nearest to the target that is
// connected to it, off bridges and ferries when asked and, unless keepNear is
// the null point, not farther than maxDistance from keepNear. True when the
// point was acceptable or was moved.
bool FindNearestConnectedLocation(MapTerrainTable& table, ZRPoint<int32_t>& point, const ZRPoint<int32_t>& target,
                                  int32_t movementClass, int32_t gridVariant, bool leaveCrossing, int32_t maxDistance,
                                  const ZRPoint<int32_t>& keepNear);

// Moves the point to a passable cell from which the anchor can be reached
// (and the second point on the variant-1 table, unless it is the null point),
// within maxDistance of keepNear (0: anywhere) and clear of the avoid points
// by avoidRadius; the candidate nearest to the anchor wins, the anchor itself
// only when no other cell of its ring is acceptable. False at once when the
// anchor stands on an impassable cell.
bool FindNearestReachableLocation(MapTerrainTable& table, ZRPoint<int32_t>& point, int32_t movementClass,
                                  const ZRPoint<int32_t>& anchor, int32_t anchorGridVariant,
                                  const ZRPoint<int32_t>& second, int32_t maxDistance,
                                  const ZRPoint<int32_t>& keepNear, bool excludeAnchor,
                                  const std::vector<ZRPoint<int32_t>>* avoid, int32_t avoidRadius);

// Along the straight line from the origin to the point: the point is pulled
// back to just before the first impassable cell; or, fromPoint, when the
// point's own cell is impassable, moved toward the origin onto the first
// passable cell.
void TrimToPassableAlongLine(MapTerrainTable& table, int32_t movementClass, const ZRPoint<int32_t>& origin,
                             ZRPoint<int32_t>& point, bool fromPoint, int32_t gridVariant);

// The same on the current scenario's terrain table.
void SnapToPassableLocation(ZRPoint<int32_t>& point, int32_t movementClass, int32_t gridVariant);
void SnapToPassableLocationOffCrossing(ZRPoint<int32_t>& point, const ZRPoint<int32_t>& target, int32_t movementClass,
                                       int32_t gridVariant, bool preferConnected, bool leaveCrossing);
bool FindNearestConnectedLocation(ZRPoint<int32_t>& point, const ZRPoint<int32_t>& target, int32_t movementClass,
                                  int32_t gridVariant, bool leaveCrossing, int32_t maxDistance,
                                  const ZRPoint<int32_t>& keepNear);
bool FindNearestReachableLocation(ZRPoint<int32_t>& point, int32_t movementClass, const ZRPoint<int32_t>& anchor,
                                  int32_t anchorGridVariant, const ZRPoint<int32_t>& second, int32_t maxDistance,
                                  const ZRPoint<int32_t>& keepNear, bool excludeAnchor,
                                  const std::vector<ZRPoint<int32_t>>* avoid, int32_t avoidRadius);
void TrimToPassableAlongLine(int32_t movementClass, const ZRPoint<int32_t>& origin, ZRPoint<int32_t>& point,
                             bool fromPoint, int32_t gridVariant);
bool IsReachableLocation(const ZRPoint<int32_t>& point, int32_t movementClass, const ZRPoint<int32_t>& reference,
                         int32_t gridVariant, bool offCrossing);
