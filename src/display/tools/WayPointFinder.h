#pragma once
// Which way-points of the orders on the map lie under the cursor: the finder
// is offered the way-points the map shows, in drawing order, and keeps those
// in its rectangle that its filter admits, the top-most last.
#include <cstdint>
#include <vector>

#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRGeometry.h"

class GameAnimWayPoint;
class ToolView;

class WayPointFinder {
public:
    // Filters 0 to 3 admit one task class each, 4 all of them.
    static constexpr int32_t kPlayerOrders = 0;
    static constexpr int32_t kAllKinds = 4;

    // The rectangle is the point's, grown by 8 << zoom each way.
    WayPointFinder(const ZRPoint<int32_t>& point, int16_t zoom, int32_t filter);

    // Kept when it lies in the rectangle and its order's class is admitted.
    void Offer(GameAnimWayPoint& wayPoint);
    const std::vector<ToolSelectedObject>& GetFound() const { return m_found; }
    const ZRRect<int32_t>& GetRect() const { return m_rect; }

    // The selection kind of a way-point of an order of the task class:
    // 0 plan order 14, 1 unit task 11, 2 own-side task 12, else 10.
    static int32_t SelectionKindOf(int32_t taskClass);

    // Offers every way-point the view shows, in the order the map stacks
    // them: other orders, the selected units' tasks, the player's orders.
    static void CollectWayPoints(const ToolView* view, WayPointFinder& finder);

private:
    ZRRect<int32_t> m_rect;
    int32_t m_filter;
    std::vector<ToolSelectedObject> m_found;
};
