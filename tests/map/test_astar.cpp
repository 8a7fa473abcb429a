/*
 * Checks the A* search from its open list up to whole routes. The first part runs a probe that has
 * no goal and compares the order of expansion with a standard priority queue. The later tests
 * build a movement table from text, make a one-leg request on the fixture's map and either ask the
 * search parameters for the price of a single step or run a search and read the path cost grid.
 * That grid belongs to the map's terrain table, so it shows the state left by the latest search on
 * that map.
 */
#include "RouteTestSupport.h"

#include "map/MapAStarSearch.h"
#include "map/MapLayers.h"
#include "map/MapPathCostGrid.h"

#include <gtest/gtest.h>

#include <queue>

using namespace maptest;

namespace {

// ---- the open list's order

struct ProbeState {
    int16_t column = 0;
    int16_t row = 0;
    int32_t g = 0;
    int32_t f = 0;
};

// A search that never arrives: it records the states in the order they leave
// the open list; some states bring successors of their own. Rows and costs
// run to both ends of their ranges, so that a state comes back whole.
struct ProbeRecord {
    int column;
    int row;
    int32_t g;
    int32_t f;
    // Compares the whole record, so a state that kept its place in the order but lost part of its
    // row or cost still fails the test.
    friend bool operator==(const ProbeRecord&, const ProbeRecord&) = default;
};

// Builds a state from its number alone, so the probe and the reference create identical children.
// Number 7, for example, gets row -32768, g = 7 x 104729 = 733103 and f = 55433 % 5 = 3.
ProbeState ProbeChild(int16_t next)
{
    ProbeState child;
    child.column = next;
    child.row = int16_t(next % 7 == 0 ? -32768 : (next % 7 == 1 ? 32767 : -next));
    child.g = next % 5 == 0 ? INT32_MAX : (next % 5 == 1 ? INT32_MIN : next * 104729);
    // Leaves just the estimates 0 to 4, so that ties are frequent and the way the heap breaks them
    // becomes visible.
    child.f = (next * 7919) % 5;  // many equal estimates
    return child;
}

// The counter next numbers the children in the order they are created, which ties their identity
// to the order of expansion: a single state leaving too early changes the numbers of those that
// follow.
struct OrderProbe {
    using State = ProbeState;
    // A pointer, so that records reach the test's vector even from a copy of the probe.
    std::vector<ProbeRecord>* order;
    int16_t next = 1;

    bool GetStart(State& s) { s = State(); return true; }
    bool IsGoal(const State&) { return false; }
    bool IsForward() const { return true; }
    void Expand(const State& s, SearchExpandContext<State>& context)
    {
        order->push_back({s.column, s.row, s.g, s.f});
        // The start brings 40 children and each state whose column is a multiple of 3 brings two
        // more. This dies out by itself at 116 children, as 40 + 2 x (116 / 3) = 116, so the bound
        // of 400 is only a stop against endless growth.
        const int children = s.column == 0 ? 40 : (s.column % 3 == 0 ? 2 : 0);
        for (int i = 0; i < children && next < 400; ++i) {
            context.AddSuccessor(ProbeChild(next++));
        }
    }
};

// Repeats the probe's search with std::priority_queue. Its numbers of children and its order of
// pushing must stay the same as in OrderProbe::Expand, or the two lists drift apart for reasons
// that have nothing to do with the open list.
std::vector<ProbeRecord> ReferenceOrder()
{
    // The comparison is reversed because the queue hands out its largest element first; this way
    // the smallest estimate leaves first. It looks at f alone, which leaves ties to the heap's own
    // moves.
    auto worse = [](const ProbeState& a, const ProbeState& b) { return a.f > b.f; };
    std::priority_queue<ProbeState, std::vector<ProbeState>, decltype(worse)> open(worse);
    std::vector<ProbeRecord> order;
    int16_t next = 1;
    open.push(ProbeState());
    while (!open.empty()) {
        const ProbeState s = open.top();
        open.pop();
        order.push_back({s.column, s.row, s.g, s.f});
        const int children = s.column == 0 ? 40 : (s.column % 3 == 0 ? 2 : 0);
        for (int i = 0; i < children && next < 400; ++i) {
            open.push(ProbeChild(next++));
        }
    }
    return order;
}

class SearchTest : public ::testing::Test {
protected:
    // The map has 8 columns and 6 rows. The tables made from text can be smaller than that.
    SearchTest() : m(8, 6) {}

    Request Leg(MapMovementTable* t, ZRPoint<int32_t> from, ZRPoint<int32_t> to)
    {
        return OneLeg(m.map, t, from, to);
    }

    RouteMap m;
};

}  // namespace

TEST(AStarOpenListTest, EqualEstimatesLeaveInTheStandardHeapOrder)
{
    std::vector<ProbeRecord> order;
    OrderProbe probe;
    probe.order = &order;
    AStarSearch<OrderProbe> search(probe);
    // With no goal to find, the search runs until its open list is empty and then reports failure.
    EXPECT_FALSE(search.Search());
    EXPECT_EQ(order, ReferenceOrder());
    EXPECT_EQ(search.GetExpansionCount(), int(order.size()));
    // The order is by estimate first.
    ASSERT_GT(order.size(), 2u);
}

TEST(AStarCellDistanceTest, TenthsOfACell)
{
    // Ten a cell along the longer side, five along the shorter: either side
    // the longer, either way round, odd and even shorter sides, and the
    // widest offsets a table's 16-bit cells allow.
    struct Case {
        int column1, row1, column2, row2, tenths;
    };
    // From (5, 5) to (2, 4) the sides are 3 and 1, giving 30 + 5 = 35. The widest case has 65535
    // on both sides, 15 x 65535 = 983025, which 16-bit arithmetic could not hold.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0, 0, 1, 0, 10},
        {0, 0, 1, 1, 15},
        {5, 5, 2, 4, 35},
        {0, 0, 3, 3, 45},
        {7, 2, 0, 0, 80},
        {2, 7, 0, 0, 80},
        {0, 0, -4, -6, 80},
        {3, 9, 8, 1, 105},
        {-2, 0, 0, 5, 60},
        {0, 0, 1, 12, 125},
        {32767, -32768, -32768, 32767, 983'025},
        {-32768, 0, 32767, 1, 655'355},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column1 << "," << c.row1 << " to " << c.column2 << "," << c.row2);
        EXPECT_EQ(MapCellDistance(c.column1, c.row1, c.column2, c.row2), c.tenths);
        // The same pair the other way round must give the same distance, since a search can start
        // from either end.
        EXPECT_EQ(MapCellDistance(c.column2, c.row2, c.column1, c.row1), c.tenths);
    }
}

TEST_F(SearchTest, DirectSearchCostOnOpenGround)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........"});
    Request c = Leg(t, CellCentre(1, 1), CellCentre(4, 2));
    AStarSearch<MapDirectPathSearchParams> search{MapDirectPathSearchParams(m.Table(), c)};
    ASSERT_TRUE(search.Search());
    EXPECT_TRUE(search.IsForward());
    // Three columns and one row make two straight steps and one diagonal. At 100 for a straight
    // step, the total of 340 leaves 140 for the diagonal, where the quickest search counts 150.
    EXPECT_EQ(m.Table().GetPathCostGrid().GetCost(4, 2), 340);
    EXPECT_EQ(m.Table().GetPathCostGrid().GetCost(1, 1), 0);
}

TEST_F(SearchTest, StartIsGoal)
{
    CPtr<MapMovementTable> t = TableFromText({"........"});
    // The two points differ but both lie in cell (2, 0), so the search arrives before it expands
    // anything.
    Request c = Leg(t, ZRPoint<int32_t>(210, 10), ZRPoint<int32_t>(290, 90));
    AStarSearch<MapAStarSearchParams> search{MapAStarSearchParams(m.Table(), c)};
    ASSERT_TRUE(search.Search());
    EXPECT_EQ(search.GetExpansionCount(), 0);
    EXPECT_EQ(m.Table().GetPathCostGrid().GetCost(2, 0), 0);
}

TEST_F(SearchTest, QuickestCostsAtNormalSpeed)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........", "........"});
    Request c = Leg(t, CellCentre(0, 0), CellCentre(5, 2));
    AStarSearch<MapAStarSearchParams> search{MapAStarSearchParams(m.Table(), c)};
    ASSERT_TRUE(search.Search());
    // Two diagonal steps and three straight ones.
    EXPECT_EQ(m.Table().GetPathCostGrid().GetCost(5, 2), 2 * 150 + 3 * 100);
    EXPECT_EQ(m.Table().GetPathCostGrid().GetCost(1, 0), 100);
    // The estimates: tenths of a cell to the goal x 10 for the quickest
    // search, whole cells (the smaller half truncated) x 100 for the direct.
    MapAStarSearchParams quickest(m.Table(), c);
    MapAStarSearchState s;
    ASSERT_TRUE(quickest.GetStart(s));
    // Five columns and two rows to the goal are 50 + 10 = 60 tenths, times 10, with nothing spent
    // yet.
    EXPECT_EQ(s.f, 600);
    s.column = 1;
    s.row = 1;
    // A cost already spent that is no multiple of a step, so its share in the sum is easy to see.
    s.g = 37;
    quickest.SetEstimate(s);
    EXPECT_EQ(s.f, 45 * 10 + 37);
    MapDirectPathSearchParams direct(m.Table(), c);
    MapDirectPathSearchState d;
    d.column = 1;
    d.row = 1;
    d.g = 37;
    direct.SetEstimate(d);
    // Four columns and one row: the half of 1 is cut to 0, so 4 cells x 100. From (0, 0) below,
    // the half of 2 counts and makes it 5 + 1 = 6 cells.
    EXPECT_EQ(d.f, 400 + 37);
    d.column = 0;
    d.row = 0;
    direct.SetEstimate(d);
    EXPECT_EQ(d.f, 600 + 37);
}

TEST_F(SearchTest, SlowCellsCostMoreFastCellsLess)
{
    CPtr<MapMovementTable> t = TableFromText({"5f."});
    const Request c = Leg(t, CellCentre(0, 0), CellCentre(2, 0));
    MapAStarSearchParams p(m.Table(), c);
    int distance = 0;
    int time = 0;
    // A step is priced by the cell it enters: moving from column 1 to 0 pays for the slow cell,
    // and moving back pays for the fast one.
    ASSERT_TRUE(p.GetStepCost(1, 0, 0, 0, distance, time));
    EXPECT_EQ(distance, 10);
    EXPECT_EQ(time, 200);  // speed 50
    ASSERT_TRUE(p.GetStepCost(0, 0, 1, 0, distance, time));
    EXPECT_EQ(time, 50);  // speed 200
    ASSERT_TRUE(p.GetStepCost(0, 0, 2, 0, distance, time));  // a walk of two cells
    EXPECT_EQ(distance, 20);
    // The cell of departure is free: 50 for the fast cell in the middle and 100 for the normal one
    // at the end.
    EXPECT_EQ(time, 150);
}

TEST_F(SearchTest, ImpassableStartOrGoalFailsAtOnce)
{
    CPtr<MapMovementTable> t = TableFromText({"#..#"});
    // The first pair starts on the closed cell at column 0, the second has its goal on the closed
    // cell at column 3.
    for (auto [from, to] : {std::pair{0, 2}, std::pair{1, 3}}) {
        const Request c = Leg(t, CellCentre(from, 0), CellCentre(to, 0));
        AStarSearch<MapAStarSearchParams> quickest{MapAStarSearchParams(m.Table(), c)};
        EXPECT_FALSE(quickest.Search());
        EXPECT_EQ(quickest.GetExpansionCount(), 0);
    }
    AStarSearch<MapDirectPathSearchParams> direct{
        MapDirectPathSearchParams(m.Table(), Leg(t, CellCentre(0, 0), CellCentre(2, 0)))};
    EXPECT_FALSE(direct.Search());
}

TEST_F(SearchTest, UnreachableGoalExpandsTheWholeRegion)
{
    CPtr<MapMovementTable> t = TableFromText({"..#.", "..#.", "..#."});
    const Request c = Leg(t, CellCentre(0, 0), CellCentre(3, 2));
    AStarSearch<MapAStarSearchParams> search{MapAStarSearchParams(m.Table(), c)};
    EXPECT_FALSE(search.Search());
    const MapPathCostGrid& grid = m.Table().GetPathCostGrid();
    // Column 2 is closed from top to bottom. The six cells to its left are reached, while nothing
    // may appear beyond it.
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(grid.IsReached(0, r));
        EXPECT_TRUE(grid.IsReached(1, r));
        EXPECT_FALSE(grid.IsReached(3, r));
    }
    // Stale heap entries count as expansions too.
    EXPECT_GE(search.GetExpansionCount(), 6);
}

TEST_F(SearchTest, ExclusionOverGoalFailsEvenWithAWayAround)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........"});
    Request c = Leg(t, CellCentre(0, 1), CellCentre(6, 1));
    MapExclusionSearch p(m.Table(), c);
    // The point is one cell beyond the goal, and its radius of 100 reaches back over the goal at
    // column 6.
    p.GetExclusions().push_back({CellCentre(7, 1), 100});
    AStarSearch<MapExclusionSearch> search(p);
    EXPECT_FALSE(search.Search());
    // Over the start cell alike.
    MapExclusionSearch q(m.Table(), c);
    // A radius of 0 takes in the one cell of the point itself.
    q.GetExclusions().push_back({CellCentre(5, 1), 0});
    q.GetExclusions().push_back({CellCentre(0, 0), 100});
    AStarSearch<MapExclusionSearch> fromStart(q);
    EXPECT_FALSE(fromStart.Search());
    // It fails at once, at the first listed point in the start cell: the
    // cells listed before are marked, those after are not.
    EXPECT_EQ(fromStart.GetExpansionCount(), 0);
    const MapPathCostGrid& grid = m.Table().GetPathCostGrid();
    EXPECT_EQ(grid.GetCost(5, 1), MapPathCostGrid::kExcluded);
    // Around (0, 0) the cells are taken row by row: (0, 0) and (1, 0) are marked, then the start
    // cell (0, 1) ends the work. That is why (0, 1) and (1, 1) still read as unreached.
    EXPECT_EQ(grid.GetCost(1, 0), MapPathCostGrid::kExcluded);
    EXPECT_EQ(grid.GetCost(0, 1), MapPathCostGrid::kUnreached);
    EXPECT_EQ(grid.GetCost(1, 1), MapPathCostGrid::kUnreached);
}

TEST_F(SearchTest, ExclusionMarksItsCellsAndTheRouteGoesAround)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........", "........", "........"});
    Request c = Leg(t, CellCentre(0, 2), CellCentre(6, 2));
    MapExclusionSearch p(m.Table(), c);
    p.GetExclusions().push_back({CellCentre(3, 2), 100});  // the cell and its eight neighbours
    AStarSearch<MapExclusionSearch> search(p);
    ASSERT_TRUE(search.Search());
    const MapPathCostGrid& grid = m.Table().GetPathCostGrid();
    // The block includes its corner cells, although their centres lie further from the middle than
    // the radius of one cell.
    for (int r = 1; r <= 3; ++r) {
        for (int col = 2; col <= 4; ++col) {
            EXPECT_EQ(grid.GetCost(col, r), MapPathCostGrid::kExcluded);
        }
    }
    Output out;
    // The search can run from either end, so the trace has to be told which way the costs grow.
    grid.TraceRoute(c, out, search.IsForward());
    // A straight route would need two points and cross the block, so a route around it has at
    // least one bend between them.
    ASSERT_GE(out.GetPoints().size(), 3u);
    for (const ZRPoint<int32_t>& p : out.GetPoints()) {
        const int col = p.GetX() / 100;
        const int row = p.GetY() / 100;
        EXPECT_FALSE(col >= 2 && col <= 4 && row >= 1 && row <= 3) << col << "," << row;
    }
}

TEST_F(SearchTest, ThreatSlowsAStepAndTheMoreExposedEndIsSearchedFirst)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........"});
    // Threat cells of 300 map units, the GridLoc cell size.
    const uint16_t threat[3] = {0, 0, 1000};
    Request c = Leg(t, CellCentre(0, 1), CellCentre(7, 1));
    c.SetExposureLayer(threat, 3, 1, 300);
    c.SetOwnStrength(100);
    MapAStarSearchParams p(m.Table(), c);
    // The goal at column 7 lies in the exposed threat cell and the start does not, so the search
    // begins at the goal.
    EXPECT_FALSE(p.IsForward());
    EXPECT_EQ(p.GetStartPoint(), CellCentre(7, 1));
    int distance = 0;
    int time = 0;
    // Speed 100 x 9 / 100 = 9 in threat cell 2 (terrain columns 6 to 8).
    ASSERT_TRUE(p.GetStepCost(5, 1, 6, 1, distance, time));
    // Ten tenths of a cell at speed 9 take 10 x 1000 / 9 = 1111, the fraction dropped. The step
    // below enters column 5, in an unexposed threat cell, and costs the normal 100.
    EXPECT_EQ(time, 1111);
    ASSERT_TRUE(p.GetStepCost(4, 1, 5, 1, distance, time));
    EXPECT_EQ(time, 100);
}

TEST_F(SearchTest, ControlLayerAddsItsPenaltyOnItsOwnCells)
{
    CPtr<MapMovementTable> t = TableFromText({"........"});
    const uint16_t threat[3] = {0, 0, 0};
    // Control cells of 400 map units: terrain columns 4 to 7 are held (code 2).
    const uint8_t control[2] = {0, 2};
    Request c = Leg(t, CellCentre(0, 0), CellCentre(7, 0));
    c.SetExposureLayer(threat, 3, 1, 300);
    c.SetControlLayer(control, 2, 1, 400);
    c.SetControlPenalty(1000);
    c.SetOwnStrength(100);
    MapAStarSearchParams p(m.Table(), c);
    // The goal stands on a held control cell, yet the search still runs forward: with an empty
    // threat layer, the control penalty does not turn it round.
    EXPECT_TRUE(p.IsForward());
    int distance = 0;
    int time = 0;
    ASSERT_TRUE(p.GetStepCost(2, 0, 3, 0, distance, time));
    EXPECT_EQ(time, 100);
    // Columns 3 and 4 share threat cell 1, but the control layer's border runs between them at 400
    // map units. The penalty of 1000 acts like a threat of 1000 and gives speed 9 again.
    ASSERT_TRUE(p.GetStepCost(3, 0, 4, 0, distance, time));
    EXPECT_EQ(time, 1111);
}

TEST_F(SearchTest, ThreatMakesTheRouteGoAround)
{
    RouteMap big(9, 9);
    CPtr<MapMovementTable> t = TableFromText(
        {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "........."});
    // Threat layer of 3 x 3 cells of 300: the middle one is dangerous.
    const uint16_t threat[9] = {0, 0, 0, 0, 5000, 0, 0, 0, 0};
    Request c = OneLeg(big.map, t, CellCentre(0, 4), CellCentre(8, 4));
    c.SetExposureLayer(threat, 3, 3, 300);
    c.SetOwnStrength(100);
    Output out;
    ASSERT_TRUE(big.Table().FindQuickestRoute(c, out));
    for (const ZRPoint<int32_t>& p : out.GetPoints()) {
        const int col = p.GetX() / 100;
        const int row = p.GetY() / 100;
        EXPECT_FALSE(col >= 3 && col <= 5 && row >= 3 && row <= 5) << col << "," << row;
    }
}

TEST_F(SearchTest, CoveredModeUsesTheLayersVisibilityReduction)
{
    m.Layer(TerrainCode::kWoods).SetVisibilityReduction(4, CPodFloat(0.25));
    m.Put(1, 0, TerrainCode::kWoods, 100);
    m.Put(2, 0, TerrainCode::kBroken, 100);  // area layer with no reduction set
    m.Layer(TerrainCode::kBroken);
    CPtr<MapMovementTable> t = TableFromText({"...."});
    Request c = Leg(t, CellCentre(0, 0), CellCentre(3, 0));
    c.SetOccupancyOption(1);
    c.SetOccupancyKind(1);  // vehicles: column 4
    MapAStarSearchParams p(m.Table(), c);
    MapAStarSearchState s;
    ASSERT_TRUE(p.GetStart(s));
    int distance = 0;
    int time = 0;
    // Woods: min(200, 100 + 400 x 0.25) / 2 = 100
    ASSERT_TRUE(p.GetStepCost(0, 0, 1, 0, distance, time));
    EXPECT_EQ(time, 100);
    // A layer whose reduction is 0 halves the speed.
    ASSERT_TRUE(p.GetStepCost(1, 0, 2, 0, distance, time));
    // With a reduction of 0 the formula gives min(200, 100 + 0) / 2 = 50, half the normal speed
    // and so twice the time.
    EXPECT_EQ(time, 200);
    // No layer keeps it.
    ASSERT_TRUE(p.GetStepCost(2, 0, 3, 0, distance, time));
    EXPECT_EQ(time, 100);
}

TEST_F(SearchTest, NoSpeedAtAllCostsTheSaturatedTime)
{
    // A walk over a closed middle cell: that cell is not free.
    CPtr<MapMovementTable> t = TableFromText({".#."});
    const Request closedWalk = Leg(t, CellCentre(0, 0), CellCentre(2, 0));
    MapAStarSearchParams walk(m.Table(), closedWalk);
    int distance = 0;
    int time = 0;
    ASSERT_TRUE(walk.GetStepCost(0, 0, 2, 0, distance, time));
    EXPECT_EQ(distance, 20);
    // The closed cell is charged the highest time for each of its ten tenths, and the open cell
    // behind it adds its usual 100. The step is still reported as possible.
    EXPECT_EQ(time, 524287 * 10 + 100);
    // Covered mode over a layer given a negative reduction: q < 0 must not
    // make a step cost less than nothing.
    m.Layer(TerrainCode::kWoods).SetVisibilityReduction(1, CPodFloat(-1));
    m.Put(1, 1, TerrainCode::kWoods, 100);
    CPtr<MapMovementTable> open = TableFromText({"....", "....", "...."});
    Request c = Leg(open, CellCentre(0, 1), CellCentre(3, 1));
    // The occupancy kind stays 0, for which the reduction is read from column 1, the one set
    // above. It gives min(200, 100 - 400) / 2 = -150, which is treated as no speed at all.
    c.SetOccupancyOption(1);
    MapAStarSearchParams covered(m.Table(), c);
    MapAStarSearchState s;
    ASSERT_TRUE(covered.GetStart(s));
    ASSERT_TRUE(covered.GetStepCost(0, 1, 1, 1, distance, time));
    EXPECT_EQ(time, 524287 * 10);
    AStarSearch<MapAStarSearchParams> search{MapAStarSearchParams(m.Table(), c)};
    // The woods cell is very dear but not closed, and open ground lies on both sides of it, so a
    // route exists and its cost must not have wrapped below zero.
    ASSERT_TRUE(search.Search());
    EXPECT_GE(m.Table().GetPathCostGrid().GetCost(3, 1), 0);
}

TEST_F(SearchTest, SlowdownGridAndAClosedCell)
{
    // One entry for each cell of the fixture's 8 x 6 map, although the movement table is only four
    // columns wide.
    std::vector<uint32_t> slowdown(size_t(8 * 6), 0);
    slowdown[1] = 50;
    slowdown[2] = 100;
    CPtr<MapMovementTable> t = TableFromText({"....", "....", "....", "....", "....", "...."});
    Request c = Leg(t, CellCentre(0, 0), CellCentre(3, 0));
    c.SetCellSlowdownTable(slowdown.data());
    MapAStarSearchParams p(m.Table(), c);
    int distance = 0;
    int time = 0;
    ASSERT_TRUE(p.GetStepCost(0, 0, 1, 0, distance, time));
    // A slowdown of 50 takes away half the speed and doubles the time of the step.
    EXPECT_EQ(time, 200);
    // q = 0.001: the time saturates rather than wrapping.
    ASSERT_TRUE(p.GetStepCost(1, 0, 2, 0, distance, time));
    EXPECT_EQ(time, 524287 * 10);
}
