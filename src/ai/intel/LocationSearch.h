#pragma once
// Searches for map locations that suit a movement class.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"

class Map;
class MapMovementTable;

// Clamps the point into the map; when its cell is impassable on the grid of the
// movement class and variant, moves it to the centre of the first passable cell
// of the ring search around it. Nothing happens without a current scenario map.
void SnapToPassableLocation(ZRPoint<int32_t>& point, int32_t movementClass, int32_t gridVariant);

// The same on a given map and grid.
void SnapToPassableLocation(ZRPoint<int32_t>& point, const Map& map, const MapMovementTable& grid);
