// The searches beside a plain reference: the standard library's binary heap
// over the same comparison, a fresh cost array per search, every step time
// read from the whole-table fill, successors handed over one by one. Many
// requests in a row on one table, so that each search also starts from the
// path-cost grid the one before left. Equal whole grids, expansion counts and
// traced routes mean the same order of expansions, ties included.
#include "RouteTestSupport.h"

#include "map/MapAStarSearch.h"
#include "map/MapLayers.h"
#include "map/MapPathCostGrid.h"
#include "map/MapStepCostTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <random>
#include <type_traits>

using namespace maptest;

namespace searchorder {

// Adds in 64 bits and caps the result, so INT32_MAX - 50 plus 100 gives INT32_MAX. A wrapped sum
// would be negative and bring the state to the front of the open list.
int32_t SaturatedSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// The test casts round % 3 to this type, so the values must stay 0 to 2; a new kind needs a new
// divisor and a new case in the switch.
enum class Kind { kQuickest, kAvoiding, kDirect };

// What is compared between the two searches. Costs are stored row by row, at column + row *
// columns. Expansions count the states taken off the open list, apart from the goal, and stay 0
// when a request is turned down before the loop.
struct Outcome {
    bool found = false;
    int expansions = 0;
    std::vector<int32_t> costs;
    bool forward = true;
};

// Lets the route trace read the reference's costs in place of the table's grid. It keeps a
// reference to the vector, which must outlive the view.
class CostsView final : public MapPathCostView {
public:
    CostsView(const std::vector<int32_t>& costs, int columns) : m_costs(costs), m_columns(columns) {}
    int32_t GetCost(int column, int row) const override { return m_costs[size_t(column + row * m_columns)]; }

private:
    const std::vector<int32_t>& m_costs;
    int m_columns;
};

// The search as a textbook loop with the searches' rules: a cell's cost is
// written when it leaves the open list, a neighbour goes on whenever it is
// cheaper than that, the goal ends the search when it leaves.
Outcome ReferenceSearch(MapTerrainTable& table, const Request& request, Kind kind)
{
    struct State {
        int16_t column;
        int16_t row;
        int32_t g;
        int32_t f;
    };
    // The queue puts its greatest element on top, so comparing with > brings out the lowest f.
    // Equal f values are left to the heap's own order; a tie-break here would change the order
    // under test.
    auto worse = [](const State& a, const State& b) { return a.f > b.f; };
    const int columns = table.GetColumns();
    const int rows = table.GetRows();
    const int c = table.GetCellSize();
    Outcome out;
    out.costs.assign(size_t(columns * rows), MapPathCostGrid::kUnreached);
    auto setIfLower = [&](int column, int row, int32_t cost) {
        int32_t& stored = out.costs[size_t(column + row * columns)];
        // An unreached cell is tested for by itself, so the marker's value need not be higher than
        // real costs. An equal cost is refused: with 250 stored, 240 is written and another 250 is
        // not.
        if (stored == MapPathCostGrid::kUnreached || stored > cost) {
            stored = cost;
            return true;
        }
        return false;
    };
    MapMovementTable* movement = request.GetMainLegGrid();
    MapAStarSearchParams quickest(table, request);
    // The other kinds may run from the end to the start, and then the points taken from the
    // parameters are swapped too. A direct search keeps the request's order.
    out.forward = kind == Kind::kDirect || quickest.IsForward();
    const ZRPoint<int32_t> from = kind == Kind::kDirect ? request.GetStartPoint() : quickest.GetStartPoint();
    const ZRPoint<int32_t> to = kind == Kind::kDirect ? request.GetEndPoint() : quickest.GetEndPoint();
    const int startColumn = from.GetX() / c;
    const int startRow = from.GetY() / c;
    const int goalColumn = to.GetX() / c;
    const int goalRow = to.GetY() / c;
    if (!movement || !table.IsCellInTable(startColumn, startRow) || !movement->IsPassable(startColumn, startRow)) {
        return out;
    }
    // A direct search is let through with a closed goal. It then runs until the open list is
    // empty, and its costs and expansions still have to match.
    if (kind != Kind::kDirect &&
        (!table.IsCellInTable(goalColumn, goalRow) || !movement->IsPassable(goalColumn, goalRow))) {
        return out;
    }
    std::vector<int32_t> straight;
    std::vector<int32_t> diagonal;
    if (kind == Kind::kDirect) {
        // Direct steps cost 100 or 140 on any passable cell, whatever its speed.
        straight.assign(out.costs.size(), MapStepCostTable::kImpassable);
        diagonal = straight;
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < columns; ++col) {
                if (movement->IsPassable(col, r)) {
                    straight[size_t(col + r * columns)] = 100;
                    diagonal[size_t(col + r * columns)] = 140;
                }
            }
        }
    } else {
        quickest.FillStepTimes(straight, diagonal);
    }
    if (kind == Kind::kAvoiding) {
        std::vector<ZRPoint<int32_t>> circle;
        std::vector<ZRPoint<int32_t>> points;
        for (const RouteExclusion& exclusion : request.GetExcludedPoints()) {
            table.GetCellsInRadius(exclusion.centre, exclusion.radius, circle);
            points.insert(points.end(), circle.begin(), circle.end());
        }
        for (const ZRPoint<int32_t>& p : points) {
            const int column = p.GetX() / c;
            const int row = p.GetY() / c;
            // An excluded end stops the search at once, but cells earlier in the list keep their
            // marks. The whole-grid comparison includes them, so the order of the circles and of
            // the cells within each one matters.
            if ((column == startColumn && row == startRow) || (column == goalColumn && row == goalRow)) {
                return out;
            }
            // A circle near the edge can reach outside the table. The mark goes into the cost
            // array, which is the only place where the loop below can see an exclusion.
            if (table.IsCellInTable(column, row)) {
                setIfLower(column, row, MapPathCostGrid::kExcluded);
            }
        }
    }
    auto estimate = [&](State& s) {
        const int dc = std::abs(s.column - goalColumn);
        const int dr = std::abs(s.row - goalRow);
        if (kind == Kind::kDirect) {
            // The halving drops the remainder: 5 columns and 3 rows away gives (5 + 1) * 100 =
            // 600.
            s.f = SaturatedSum((std::max(dc, dr) + std::min(dc, dr) / 2) * 100, s.g);
        } else {
            const int64_t f = int64_t(MapCellDistance(s.column, s.row, goalColumn, goalRow)) * 10 + s.g;
            s.f = f > INT32_MAX ? INT32_MAX : int32_t(f);
        }
    };
    std::priority_queue<State, std::vector<State>, decltype(worse)> open(worse);
    State start{int16_t(startColumn), int16_t(startRow), 0, 0};
    estimate(start);
    open.push(start);
    while (!open.empty()) {
        const State s = open.top();
        open.pop();
        if (s.column == goalColumn && s.row == goalRow) {
            // The goal's cost is written before returning because the trace compares costs from
            // that end. This last state is not counted as an expansion.
            setIfLower(s.column, s.row, s.g);
            out.found = true;
            return out;
        }
        // Counted before the check below, so states that turn out to be outdated count as well.
        // The tested search has to count them the same way.
        ++out.expansions;
        // A cell can be on the open list several times. Once a copy has left with the lowest cost,
        // the later ones are dropped here.
        if (!setIfLower(s.column, s.row, s.g)) {
            continue;
        }
        for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
            const int column = s.column + n.dc;
            const int row = s.row + n.dr;
            if (!table.IsCellInTable(column, row)) {
                continue;
            }
            const size_t index = size_t(column + row * columns);
            // One table is enough for this check, as a closed cell is marked in both.
            if (straight[index] == MapStepCostTable::kImpassable) {
                continue;
            }
            // The index is the neighbour's, so a step is priced by the cell it enters, not by the
            // one it leaves.
            const int32_t g = SaturatedSum(s.g, n.weight == 10 ? straight[index] : diagonal[index]);
            // This cost is written only when a cell leaves the list. A neighbour that is still
            // waiting there reads as unreached and is pushed again, even at a higher g.
            const int32_t cost = out.costs[index];
            if (cost == MapPathCostGrid::kUnreached || cost > g) {
                State next{int16_t(column), int16_t(row), g, 0};
                estimate(next);
                open.push(next);
            }
        }
    }
    return out;
}

template <class Params>
Outcome RunSearch(MapTerrainTable& table, const Request& request)
{
    Params params(table, request);
    // The exclusions have to be in the parameters before the search runs. The compile-time branch
    // keeps the call out of the versions for other parameter types.
    if constexpr (std::is_same_v<Params, MapExclusionSearch>) {
        params.GetExclusions() = request.GetExcludedPoints();
    }
    AStarSearch<Params> search(params);
    Outcome out;
    out.found = search.Search();
    out.expansions = search.GetExpansionCount();
    out.forward = search.IsForward();
    // Copied right after the search, because the next one on this table reuses the grid.
    out.costs = PathCosts(table);
    return out;
}

class SearchOrderTest : public ::testing::Test {
protected:
    static constexpr int kColumns = 70;
    static constexpr int kRows = 54;

    // One generator feeds the terrain, the tables, the layers and later the requests. An added or
    // removed draw changes everything drawn after it, including the counts checked at the end of
    // the test.
    SearchOrderTest() : m(kColumns, kRows), rng(1944)
    {
        ScatterCoveringTerrain(m, rng, kColumns, kRows, kColumns * kRows / 4);
        foot = DrawnTable(1);
        motorised = DrawnTable(5);
        // Here 14 by 11 cells of 500 cover 7000 by 5500, and the control layer's 10 by 8 cells of
        // 700 cover 7000 by 5600; the map is 7000 by 5400. RandomRequest repeats these sizes, so
        // change both together.
        threat.resize(14 * 11);
        for (uint16_t& v : threat) {
            v = rng() % 3 == 0 ? uint16_t(rng() % 4000) : 0;
        }
        control.resize(10 * 8);
        for (uint8_t& v : control) {
            v = uint8_t(rng() % 6);
        }
        // The request gets this table without a size, so it needs one entry for each map cell.
        slowdown.resize(size_t(kColumns * kRows));
        for (uint32_t& v : slowdown) {
            v = rng() % 4 == 0 ? uint32_t(rng() % 101) : 0;
        }
    }

    // Mostly open ground of many speeds with walls that leave gaps and a
    // closed pocket, so that some goals are found late and some never.
    CPtr<MapMovementTable> DrawnTable(int movementClass)
    {
        std::vector<uint8_t> bytes(kColumns * kRows);
        for (uint8_t& b : bytes) {
            const unsigned k = rng() % 20;
            // Of twenty draws about two close the cell, two give a very slow 1 to 9, eight give
            // 100 and eight give 10 to 255.
            b = k < 2 ? 0 : (k < 4 ? uint8_t(1 + rng() % 9) : (k < 12 ? 100 : uint8_t(10 + rng() % 246)));
        }
        for (int wall = 0; wall < 4; ++wall) {
            const int column = int(10 + rng() % (kColumns - 20));
            for (int r = 0; r < kRows; ++r) {
                if (rng() % 9 != 0) {
                    bytes[size_t(column + r * kColumns)] = 0;
                }
            }
        }
        // Drawn after the walls so that they cannot break it: the closed ring is complete, and its
        // inside of 10 by 8 cells cannot be reached from outside.
        for (int r = 20; r < 30; ++r) {
            for (int col = 30; col < 42; ++col) {
                const bool edge = r == 20 || r == 29 || col == 30 || col == 41;
                bytes[size_t(col + r * kColumns)] = edge ? 0 : 100;
            }
        }
        CPtr<MapMovementTable> t(new MapMovementTable(movementClass));
        t->SetValues(bytes.data(), kColumns, kRows, 100);
        return t;
    }

    ZRPoint<int32_t> AnyPoint()
    {
        return ZRPoint<int32_t>(int(rng() % (kColumns * 100)), int(rng() % (kRows * 100)));
    }

    // Near pairs as well as far ones: short searches between long ones leave
    // few cells written, long ones many.
    Request RandomRequest()
    {
        const ZRPoint<int32_t> from = AnyPoint();
        ZRPoint<int32_t> to = AnyPoint();
        if (rng() % 3 == 0) {
            // The offset runs from -600 to 599 on each axis, and the clamp keeps the point on the
            // map.
            to = ZRPoint<int32_t>(std::clamp(from.GetX() + int(rng() % 1200) - 600, 0, kColumns * 100 - 1),
                                  std::clamp(from.GetY() + int(rng() % 1200) - 600, 0, kRows * 100 - 1));
        }
        Request c = OneLeg(m.map, rng() % 2 ? motorised.Get() : foot.Get(), from, to);
        const unsigned mode = rng() % 4;
        // Modes 1 and 3 set the occupancy, modes 2 and 3 the layers, so mode 3 tries both together
        // and mode 0 neither.
        if (mode == 1 || mode == 3) {
            c.SetOccupancyOption(1);
            c.SetOccupancyKind(int(rng() % 4));
        }
        if (mode >= 2) {
            c.SetExposureLayer(threat.data(), 14, 11, 500);
            c.SetControlLayer(control.data(), 10, 8, 700);
            c.SetControlPenalty(int(rng() % 3000));
            c.SetOwnStrength(int(rng() % 2000));
        }
        if (rng() % 3 == 0) {
            c.SetCellSlowdownTable(slowdown.data());
        }
        return c;
    }

    // Without a view the trace reads the table's own grid, so it has to run before another search
    // overwrites that grid.
    std::vector<ZRPoint<int32_t>> Trace(const Request& c, const Outcome& outcome, const MapPathCostView* view)
    {
        Output out;
        m.Table().GetPathCostGrid().TraceRoute(c, out, outcome.forward, view);
        return std::vector<ZRPoint<int32_t>>(out.GetPoints().begin(), out.GetPoints().end());
    }

    RouteMap m;
    std::mt19937 rng;
    CPtr<MapMovementTable> foot;
    CPtr<MapMovementTable> motorised;
    std::vector<uint16_t> threat;
    std::vector<uint8_t> control;
    std::vector<uint32_t> slowdown;
};

}  // namespace searchorder

using searchorder::Kind;
using searchorder::Outcome;
using searchorder::SearchOrderTest;

TEST_F(SearchOrderTest, EveryKindExpandsAsThePlainHeapDoes)
{
    int found = 0;
    int unreached = 0;
    for (int round = 0; round < 240; ++round) {
        Request c = RandomRequest();
        const Kind kind = Kind(round % 3);
        if (kind == Kind::kAvoiding) {
            c.GetExcludedPoints().push_back({AnyPoint(), int(rng() % 500)});
            c.GetExcludedPoints().push_back({AnyPoint(), int(rng() % 300)});
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        const Outcome expected = searchorder::ReferenceSearch(m.Table(), c, kind);
        Outcome actual;
        switch (kind) {
        case Kind::kQuickest: actual = searchorder::RunSearch<MapAStarSearchParams>(m.Table(), c); break;
        case Kind::kAvoiding: actual = searchorder::RunSearch<MapExclusionSearch>(m.Table(), c); break;
        case Kind::kDirect: actual = searchorder::RunSearch<MapDirectPathSearchParams>(m.Table(), c); break;
        }
        // Each of these ends the test at the first difference, so a trace is compared only once
        // the grids are known to be equal.
        ASSERT_EQ(actual.found, expected.found);
        ASSERT_EQ(actual.expansions, expected.expansions);
        ASSERT_EQ(actual.forward, expected.forward);
        ASSERT_EQ(actual.costs, expected.costs);
        if (expected.found) {
            const searchorder::CostsView view(expected.costs, kColumns);
            EXPECT_EQ(Trace(c, actual, nullptr), Trace(c, expected, &view));
        }
        found += expected.found ? 1 : 0;
        // Only failures with more than 3780 / 8 = 472 expansions count, which leaves out requests
        // refused before the loop and goals missed after a short search.
        unreached += !expected.found && expected.expansions > kColumns * kRows / 8 ? 1 : 0;
    }
    // Short searches and ones that fill most of a region both came up.
    EXPECT_GT(found, 100);
    EXPECT_GT(unreached, 5);
}
