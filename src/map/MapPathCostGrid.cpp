/*
 * Keeps one cost per terrain cell for the route searches and turns the finished costs into a
 * route. Reset comes before a search and clears only what the last one wrote, the search then
 * lowers costs through SetIfLower, and TraceRoute walks from the far end down the falling costs to
 * the cell of cost 0.
 */
#include "map/MapPathCostGrid.h"

#include <algorithm>

#include "map/Map.h"
#include "map/MapRouteRequest.h"

void MapPathCostGrid::Resize(int columns, int rows, int cellSize)
{
    // An unchanged size keeps the old costs; clearing them is left to Reset.
    if (columns == m_columns && rows == m_rows && cellSize == m_cellSize) {
        return;
    }
    m_columns = columns > 0 ? columns : 0;
    m_rows = rows > 0 ? rows : 0;
    m_cellSize = cellSize;
    m_costs.assign(size_t(m_columns) * size_t(m_rows), kUnreached);
    // SetIfLower writes an entry even when it does not count it, so with every cell reached it
    // still needs one slot past the last.
    m_written.assign(m_costs.size() + 1, 0);
    m_writtenCount = 0;
}

// In a grid of 800 cells, 100 written cells are cleared one by one, while 101 bring on the full
// fill. After a real resize the count is 0 and nothing is left to clear.
void MapPathCostGrid::Reset(int columns, int rows, int cellSize)
{
    Resize(columns, rows, cellSize);
    // Past an eighth of the grid one sweeping fill is quicker than the
    // scattered writes.
    if (m_writtenCount > m_costs.size() / 8) {
        std::fill(m_costs.begin(), m_costs.end(), kUnreached);
    } else {
        for (size_t i = 0; i < m_writtenCount; ++i) {
            m_costs[size_t(m_written[i])] = kUnreached;
        }
    }
    m_writtenCount = 0;
}

namespace {

// The back-trace's scratch list, kept between traces so that it allocates
// only when a route is longer than any before.
std::vector<ZRPoint<int32_t>>& TraceScratch()
{
    // One list serves all grids, so two traces must not run at the same time.
    static std::vector<ZRPoint<int32_t>> points;
    return points;
}

// Column and row offsets, straight steps first. TraceRoute replaces its choice only for a strictly
// lower cost, so among equals the earlier entry wins and a straight step beats a diagonal one.
constexpr int kTraceOrder[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

}  // namespace

void MapPathCostGrid::TraceRoute(const MapRouteRequest& calculation, MapRouteResult& output, bool searchedFromStart,
                                 const MapPathCostView* view) const
{
    auto costAt = [this, view](int column, int row) {
        return view ? view->GetCost(column, row) : GetCost(column, row);
    };
    std::vector<ZRPoint<int32_t>>& trace = TraceScratch();
    trace.clear();
    output.Reset();
    Map* map = calculation.GetMap();
    auto clamp = [map](ZRPoint<int32_t> p) {
        if (map) {
            map->ClampToExtent(p);
        }
        return p;
    };

    const ZRPoint<int32_t> from = searchedFromStart ? calculation.GetEndPoint() : calculation.GetStartPoint();
    const int c = m_cellSize > 0 ? m_cellSize : 1;
    int column = from.GetX() / c;
    int row = from.GetY() / c;
    if (IsInGrid(column, row)) {
        int32_t v = costAt(column, row);
        trace.push_back(clamp(ZRPoint<int32_t>(column * c, row * c)));
        // A start on a cell the search never wrote has no way down to cost 0:
        // the trace then stops where it is.
        while (v > 0) {
            // Only a strictly lower cost is taken, so each step descends and the walk must end.
            // From 250 with neighbours 150, 100 and -1 it moves to 100; negative costs mark
            // unreached or excluded cells and are passed over.
            int32_t lowest = v;
            int takenColumn = -1;
            int takenRow = -1;
            for (const auto& d : kTraceOrder) {
                const int nc = column + d[0];
                const int nr = row + d[1];
                if (!IsInGrid(nc, nr)) {
                    continue;
                }
                const int32_t cost = costAt(nc, nr);
                if (cost >= 0 && cost < lowest) {
                    lowest = cost;
                    takenColumn = nc;
                    takenRow = nr;
                }
            }
            if (takenColumn < 0) {
                break;
            }
            const ZRPoint<int32_t> centre =
                clamp(ZRPoint<int32_t>(c / 2 + takenColumn * c, c / 2 + takenRow * c));
            // Clamping may have moved the centre into another cell, so the position is taken from
            // the clamped point.
            column = centre.GetX() / c;
            row = centre.GetY() / c;
            v = lowest;
            trace.push_back(centre);
        }
    }

    CPodVector<ZRPoint<int32_t>>& points = output.GetRoutePoints();
    // No step was found or the point lies off the grid: the route is the straight line between
    // both ends.
    if (trace.size() <= 1) {
        points.push_back(calculation.GetStartPoint());
        points.push_back(calculation.GetEndPoint());
    } else if (searchedFromStart) {
        // The ends become the leg's exact points instead of cell positions. This trace ran from
        // end to start, so it is copied backwards.
        trace.front() = calculation.GetEndPoint();
        trace.back() = calculation.GetStartPoint();
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            points.push_back(clamp(*it));
        }
    } else {
        trace.front() = calculation.GetStartPoint();
        trace.back() = calculation.GetEndPoint();
        for (const ZRPoint<int32_t>& p : trace) {
            points.push_back(clamp(p));
        }
    }
    output.EvaluateRoute(calculation);
}
