/*
 * Sends route requests through a terrain table of 8 by 6 cells, each 100 wide, and compares
 * points, return value and status with results worked out by hand. Each leg is judged on its own
 * movement table, and the outer legs run only where via points differ from the ends. Status 0 goes
 * with a route, 4 with ends that passable ground does not join, 5 with joined ends for which the
 * chosen kind has no route. Searches leave costs in a grid the table keeps. The last test checks
 * rules instead of exact routes, on random grids.
 */
#include "RouteTestSupport.h"

#include "map/MapPathCostGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace maptest;

namespace {

using P = ZRPoint<int32_t>;

class RouteRequestTest : public ::testing::Test {
protected:
    RouteRequestTest() : m(8, 6) {}

    Request Leg(MapMovementTable* t, P from, P to) { return OneLeg(m.map, t, from, to); }
    static std::vector<P> Points(const Output& out)
    {
        return std::vector<P>(out.GetPoints().begin(), out.GetPoints().end());
    }
    // Every point on passable ground, consecutive points at most one cell
    // and a half apart.
    static void ExpectWalkable(const Output& out, MapMovementTable& t)
    {
        // The bound of 150 lies between the 141 or so that separates the centres of diagonal
        // neighbours and the 200 of a skipped cell. The random test compares cell indices instead,
        // because its ends lie anywhere in their cells and can be further than this from the next
        // centre.
        const auto& points = out.GetPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(t.IsPassableAt(points[i])) << i;
            if (i > 0) {
                EXPECT_LE(points[i - 1].DistanceTo(points[i]), 150) << i;
            }
        }
    }

    // Googletest builds a new fixture for each test, so no costs from another test's search are
    // left in here.
    RouteMap m;
};

// Column 3 is closed except in row 4, so a route between the two sides has to pass cell (3,4),
// whose centre is (350,450).
const char* const kRiver[] = {
    "...#....",
    "...#....",
    "...#....",
    "...#....",
    "........",
    "...#....",
};

CPtr<MapMovementTable> RiverTable()
{
    return TableFromText({kRiver[0], kRiver[1], kRiver[2], kRiver[3], kRiver[4], kRiver[5]});
}

}  // namespace

TEST_F(RouteRequestTest, StraightLinePoints)
{
    CPodVector<P> points;
    // The step count takes one off the length before dividing, so a length that is an exact
    // multiple of the cell size gets no extra step: 700 gives 699 / 100 + 1 = 7.
    m.Table().GetStraightLine(P(0, 0), P(250, 0), points);
    // n = 249 / 100 + 1 = 3 steps of 83.33
    EXPECT_EQ(std::vector<P>(points.begin(), points.end()), (std::vector<P>{P(0, 0), P(83, 0), P(166, 0), P(250, 0)}));
    // The same vector is passed again and must come back with this line alone, so the call
    // replaces what it held.
    m.Table().GetStraightLine(P(300, 300), P(100, 100), points);
    // length 282: 3 steps of -66.67, the integer part rounding down
    EXPECT_EQ(std::vector<P>(points.begin(), points.end()),
              (std::vector<P>{P(300, 300), P(233, 233), P(166, 166), P(100, 100)}));
    // A line of no length still gives two points, so a route has a first and a last point even
    // when they are equal.
    m.Table().GetStraightLine(P(40, 40), P(40, 40), points);
    EXPECT_EQ(std::vector<P>(points.begin(), points.end()), (std::vector<P>{P(40, 40), P(40, 40)}));
}

TEST_F(RouteRequestTest, StartEqualsEnd)
{
    CPtr<MapMovementTable> t = RiverTable();
    for (int kind = 0; kind < 4; ++kind) {
        Output out;
        // The point is off its cell centre, (150,150), which shows that the ends are kept as
        // given.
        ASSERT_TRUE(m.Table().FindRouteOfKind(kind, Leg(t, P(120, 130), P(120, 130)), out)) << kind;
        EXPECT_EQ(Points(out), (std::vector<P>{P(120, 130), P(120, 130)})) << kind;
        EXPECT_EQ(out.GetStatus(), 0);
    }
}

TEST_F(RouteRequestTest, ImpassableStartIsNotConnected)
{
    CPtr<MapMovementTable> t = RiverTable();
    for (int kind = 0; kind < 4; ++kind) {
        Output out;
        // The point put in beforehand shows that an unconnected leg sets the status and leaves the
        // list as it was. A caller has to go by the return value, not by an empty list.
        out.GetPoints().push_back(P(7, 7));
        EXPECT_FALSE(m.Table().FindRouteOfKind(kind, Leg(t, CellCentre(3, 0), CellCentre(6, 0)), out));
        EXPECT_EQ(out.GetStatus(), 4);
        EXPECT_EQ(out.GetPoints().size(), 1u);  // not otherwise touched
    }
}

TEST_F(RouteRequestTest, SeparateRegionsAreNotConnected)
{
    // Both ends are passable here, unlike in the test above. With row 4 closed too they lie in
    // different regions, and the status is the same 4.
    CPtr<MapMovementTable> t = TableFromText({"...#....", "...#....", "...#....", "...#....", "...#....", "...#...."});
    Output out;
    EXPECT_FALSE(m.Table().FindQuickestRoute(Leg(t, CellCentre(0, 0), CellCentre(7, 5)), out));
    EXPECT_EQ(out.GetStatus(), 4);
}

TEST_F(RouteRequestTest, ShortestAcceptsTheStraightLineOnOpenGround)
{
    CPtr<MapMovementTable> t = RiverTable();
    Output out;
    ASSERT_TRUE(m.Table().FindRoute(Leg(t, P(10, 10), P(250, 10)), out));
    // The length is 240, so 239 / 100 + 1 = 3 steps of 80.
    EXPECT_EQ(Points(out), (std::vector<P>{P(10, 10), P(90, 10), P(170, 10), P(250, 10)}));
    EXPECT_EQ(out.GetStatus(), 0);
    // No search ran: the grid holds no cost.
    const MapPathCostGrid& grid = m.Table().GetPathCostGrid();
    // A search writes at least the cost of its start cell, so a grid with no reached cell proves
    // the line was accepted without one. This holds only while no earlier search has run on this
    // fixture.
    for (int r = 0; r < grid.GetRows(); ++r) {
        for (int c = 0; c < grid.GetColumns(); ++c) {
            EXPECT_FALSE(grid.IsReached(c, r));
        }
    }
}

TEST_F(RouteRequestTest, ShortestSearchesWhenTheStraightLineIsBlocked)
{
    CPtr<MapMovementTable> t = RiverTable();
    Output out;
    // The line stays in row 1 and so meets the closed cell (3,1); its third step, for one, ends
    // near (365,150).
    ASSERT_TRUE(m.Table().FindRoute(Leg(t, P(110, 120), P(620, 180)), out));
    EXPECT_EQ(out.GetStatus(), 0);
    ExpectWalkable(out, *t);
    EXPECT_EQ(out.GetPoints().front(), P(110, 120));
    EXPECT_EQ(out.GetPoints().back(), P(620, 180));
    // Through the gap in row 4, cell centres between the ends.
    EXPECT_TRUE(std::find(out.GetPoints().begin(), out.GetPoints().end(), P(350, 450)) != out.GetPoints().end());
    // The first and last points are skipped because they are the request's own, off-centre ones.
    for (size_t i = 1; i + 1 < out.GetPoints().size(); ++i) {
        EXPECT_EQ(out.GetPoints()[i].GetX() % 100, 50);
        EXPECT_EQ(out.GetPoints()[i].GetY() % 100, 50);
    }
}

TEST_F(RouteRequestTest, DirectRouteAlongARow)
{
    // Blocked straight line that leaves the search a single row.
    CPtr<MapMovementTable> t = TableFromText({"########", "#......#", "########", "########", "########", "########"});
    Output out;
    // A straight line from (120,110) to (580,190) stays in row 1: accepted.
    ASSERT_TRUE(m.Table().FindRoute(Leg(t, P(120, 110), P(580, 190)), out));
    // The length is about 467, so 466 / 100 + 1 = 5 steps and six points. A searched route would
    // have five: the two ends and the centres of columns 2, 3 and 4.
    EXPECT_EQ(out.GetPoints().size(), 6u);
}

TEST_F(RouteRequestTest, QuickestPrefersFastCells)
{
    // A slow middle row and a fast detour above it.
    CPtr<MapMovementTable> t = TableFromText({"ffffffff", "22222222", "########", "........", "........", "........"});
    Output out;
    // Row 2 is closed, so the only way round the slow row is through row 0.
    ASSERT_TRUE(m.Table().FindQuickestRoute(Leg(t, CellCentre(0, 1), CellCentre(7, 1)), out));
    ExpectWalkable(out, *t);
    bool usedFastRow = false;
    for (const P& p : out.GetPoints()) {
        usedFastRow = usedFastRow || p.GetY() / 100 == 0;
    }
    EXPECT_TRUE(usedFastRow);
    // The shortest kind goes straight along the slow row.
    ASSERT_TRUE(m.Table().FindRoute(Leg(t, CellCentre(0, 1), CellCentre(7, 1)), out));
    // The output is the one the quickest route filled, so this also fails if points of that route
    // are left in it.
    for (const P& p : out.GetPoints()) {
        EXPECT_EQ(p.GetY() / 100, 1);
    }
}

TEST_F(RouteRequestTest, RoutesAreTheSameEveryTime)
{
    CPtr<MapMovementTable> t = RiverTable();
    Output first;
    // Routes tie here: (1,1), (2,2), (2,3) costs 150 + 150 + 100 = 400, as much as the listed way
    // to (2,3). The exact list therefore pins which of several equal routes the trace follows.
    ASSERT_TRUE(m.Table().FindQuickestRoute(Leg(t, CellCentre(0, 0), CellCentre(7, 0)), first));
    // Hand-checked from the costs: the trace leaves the end along the diagonal
    // to the gap (lowest neighbours), then takes (2,3) at 400, (1,2) at 250
    // and (0,1) at 100 down to the start.
    EXPECT_EQ(Points(first), (std::vector<P>{P(50, 50), P(50, 150), P(150, 250), P(250, 350), P(350, 450),
                                             P(450, 350), P(550, 250), P(650, 150), P(750, 50)}));
    // Each repeat starts from the cost grid the search before it filled, and must not be swayed by
    // those values.
    for (int i = 0; i < 3; ++i) {
        Output again;
        ASSERT_TRUE(m.Table().FindQuickestRoute(Leg(t, CellCentre(0, 0), CellCentre(7, 0)), again));
        EXPECT_EQ(Points(again), Points(first));
    }
}

TEST_F(RouteRequestTest, StraightKindFailsOverTheRiver)
{
    CPtr<MapMovementTable> t = RiverTable();
    Output out;
    EXPECT_FALSE(m.Table().FindStraightRoute(Leg(t, CellCentre(0, 0), CellCentre(7, 0)), out));
    // The status is 5 and not 4 because the gap in row 4 joins the ends; only the straight line
    // between them is blocked.
    EXPECT_EQ(out.GetStatus(), 5);
    EXPECT_TRUE(out.GetPoints().empty());
    ASSERT_TRUE(m.Table().FindStraightRoute(Leg(t, CellCentre(0, 4), CellCentre(7, 4)), out));
    EXPECT_EQ(out.GetPoints().size(), 8u);  // 700 long: 7 steps
}

TEST_F(RouteRequestTest, ViaPointsEqualToTheEndsRunOnlyTheMainLeg)
{
    CPtr<MapMovementTable> t = RiverTable();
    Request c = Leg(t, CellCentre(0, 0), CellCentre(7, 0));
    // The outer legs are skipped when their ends coincide, so null tables for them do no harm.
    c.SetStartLegGrid(nullptr);
    c.SetEndLegGrid(nullptr);
    Output out;
    EXPECT_TRUE(m.Table().FindQuickestRoute(c, out));
}

TEST_F(RouteRequestTest, ThreeLegsJoinAtTheViaPoints)
{
    CPtr<MapMovementTable> t = RiverTable();
    CPtr<MapMovementTable> wide = TableFromText({"........", "........", "........", "........", "........", "........"});
    // The via points lie in row 3 on either side of the river. The main leg between them has to
    // dip to the gap in row 4, while the outer legs run on the open table.
    Request c = Leg(t, P(50, 50), P(750, 550));
    const P firstVia(150, 350);
    const P secondVia(650, 350);
    c.SetStartJoinPoint(firstVia);
    c.SetEndJoinPoint(secondVia);
    c.SetStartLegGrid(wide);
    c.SetEndLegGrid(wide);
    // Kind 1 is left out because a straight main leg along row 3 would hit the river.
    for (int kind : {0, 2, 3}) {
        Output out;
        ASSERT_TRUE(m.Table().FindRouteOfKind(kind, c, out)) << kind;
        const auto& points = out.GetPoints();
        // A via point ends one leg and starts the next, so a count of one shows that the join is
        // stored once.
        EXPECT_EQ(std::count(points.begin(), points.end(), firstVia), 1) << kind;
        EXPECT_EQ(std::count(points.begin(), points.end(), secondVia), 1) << kind;
        // Kind 2's straight attempt passes its first leg and fails on the
        // river: nothing of it stays in the searched route.
        EXPECT_EQ(std::count(points.begin(), points.end(), P(50, 50)), 1) << kind;
        EXPECT_EQ(points.front(), P(50, 50));
        EXPECT_EQ(points.back(), P(750, 550));
    }
    // A start leg whose table does not join its ends fails the whole request.
    CPtr<MapMovementTable> closedStart =
        TableFromText({"#.......", "........", "........", "........", "........", "........"});
    // Only cell (0,0), where the start leg begins, is closed. The main leg would still succeed,
    // yet its success does not rescue the request.
    c.SetStartLegGrid(closedStart);
    c.SetStartPoint(P(50, 50));
    Output out;
    EXPECT_FALSE(m.Table().FindQuickestRoute(c, out));
    EXPECT_EQ(out.GetStatus(), 4);
}

TEST_F(RouteRequestTest, AvoidingGoesAroundTheCircles)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........", "........", "........", "........"});
    Request c = Leg(t, CellCentre(0, 2), CellCentre(7, 2));
    // This circle is checked as the whole block of columns 2 to 4 and rows 1 to 3, corners
    // included. The radius of 0 below still closes its own cell, (5,3).
    c.GetExcludedPoints().push_back({CellCentre(3, 2), 100});
    c.GetExcludedPoints().push_back({CellCentre(5, 3), 0});
    Output out;
    ASSERT_TRUE(m.Table().FindRouteAvoiding(c, out));
    for (const P& p : out.GetPoints()) {
        const int col = p.GetX() / 100;
        const int row = p.GetY() / 100;
        EXPECT_FALSE(col >= 2 && col <= 4 && row >= 1 && row <= 3) << col << "," << row;
        EXPECT_FALSE(col == 5 && row == 3);
    }
    // The quickest kind ignores them: start, six centres along the row, end.
    ASSERT_TRUE(m.Table().FindQuickestRoute(c, out));
    EXPECT_EQ(out.GetPoints().size(), 8u);
}

TEST_F(RouteRequestTest, AvoidingWithTheEndExcludedFinds)
{
    CPtr<MapMovementTable> t = TableFromText({"........", "........", "........", "........", "........", "........"});
    Request c = Leg(t, CellCentre(0, 2), CellCentre(7, 2));
    c.GetExcludedPoints().push_back({CellCentre(7, 2), 100});
    Output out;
    // The exclusion covers the goal cell. Passable ground still joins the ends, so the status is 5
    // and not 4.
    EXPECT_FALSE(m.Table().FindRouteAvoiding(c, out));
    EXPECT_EQ(out.GetStatus(), 5);
}

TEST_F(RouteRequestTest, UnknownKindLeavesTheOutputAlone)
{
    CPtr<MapMovementTable> t = RiverTable();
    Output out;
    out.GetPoints().push_back(P(1, 2));
    out.SetStatus(9);
    // The values lie on both sides of the valid range 0 to 3. No status is written for them, so an
    // old status can be read by mistake if the return value is ignored.
    for (int kind : {-1, 4, 7}) {
        EXPECT_FALSE(m.Table().FindRouteOfKind(kind, Leg(t, CellCentre(0, 0), CellCentre(1, 0)), out));
        EXPECT_EQ(Points(out), (std::vector<P>{P(1, 2)}));
        EXPECT_EQ(out.GetStatus(), 9);
    }
}

TEST_F(RouteRequestTest, TerrainTablesServeTheRequests)
{
    m.Layer(TerrainCode::kMinorRiver, CPodFloat(), CPodFloat());
    m.Layer(TerrainCode::kCrossingPoint, CPodFloat(1), CPodFloat(1));
    // The river fills column 4 in all six rows and cuts the map in two. Only the crossing point
    // put at (4,5) afterwards can join the sides.
    for (int r = 0; r < 6; ++r) {
        m.Put(4, r, TerrainCode::kMinorRiver);
    }
    m.Put(4, 5, TerrainCode::kCrossingPoint);
    MapTerrainTable& table = m.Table();
    Request c = Leg(table.GetMovementGrid(5, 0), CellCentre(1, 1), CellCentre(6, 1));
    Output out;
    EXPECT_FALSE(table.FindRoute(c, out));
    EXPECT_EQ(out.GetStatus(), 4);
    // With crossing points open the river can be crossed at (4,5).
    c = Leg(table.GetMovementGrid(5, 2), CellCentre(1, 1), CellCentre(6, 1));
    ASSERT_TRUE(table.FindRoute(c, out));
    EXPECT_TRUE(std::find(out.GetPoints().begin(), out.GetPoints().end(), CellCentre(4, 5)) != out.GetPoints().end());
    ASSERT_TRUE(table.FindQuickestRoute(c, out));
    EXPECT_TRUE(std::find(out.GetPoints().begin(), out.GetPoints().end(), CellCentre(4, 5)) != out.GetPoints().end());
}

// Random walls and speeds: every kind either reports the leg unconnected, or
// gives a walk from the start to the end over passable, touching cells.
TEST(RouteRequestProperties, RandomGridsGiveWalksOrStatusFour)
{
    constexpr int kColumns = 24;
    constexpr int kRows = 16;
    RouteMap m(kColumns, kRows);
    std::mt19937 random(20261216);
    int connectedRounds = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes(size_t(kColumns * kRows));
        // About three cells in ten are closed. The others get 20 to 255, the most a byte can hold,
        // so the sum does not wrap to 0 and close a cell.
        for (uint8_t& b : bytes) b = random() % 10 < 3 ? 0 : uint8_t(20 + random() % 236);
        CPtr<MapMovementTable> t(new MapMovementTable(1));
        t->SetValues(bytes.data(), kColumns, kRows, 100);
        auto anyPoint = [&] {
            return P(int32_t(random() % (kColumns * 100)), int32_t(random() % (kRows * 100)));
        };
        const P from = anyPoint();
        const P to = anyPoint();
        const bool connected = t->AreConnected(from, to);
        connectedRounds += connected ? 1 : 0;
        for (int kind = 0; kind <= 3; ++kind) {
            SCOPED_TRACE(kind);
            Request c = OneLeg(m.map, t, from, to);
            if (kind == 3) c.GetExcludedPoints().push_back({anyPoint(), 150});
            Output out;
            const bool found = m.Table().FindRouteOfKind(kind, c, out);
            if (!connected) {
                EXPECT_FALSE(found);
                EXPECT_EQ(out.GetStatus(), 4);
                continue;
            }
            // These two kinds must find a route whenever the ends are joined. Kind 1 can be
            // stopped by a wall on its line and kind 3 by its exclusion, both with status 5.
            if (kind == 0 || kind == 2) {
                EXPECT_TRUE(found);
            }
            if (!found) {
                EXPECT_EQ(out.GetStatus(), 5);
                continue;
            }
            EXPECT_EQ(out.GetStatus(), 0);
            const auto& points = out.GetPoints();
            ASSERT_GE(points.size(), 2u);
            EXPECT_EQ(points.front(), from);
            EXPECT_EQ(points.back(), to);
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_TRUE(t->IsPassableAt(points[i])) << i;
                if (i > 0 && kind != 1) {
                    EXPECT_LE(std::abs(points[i].GetX() / 100 - points[i - 1].GetX() / 100), 1) << i;
                    EXPECT_LE(std::abs(points[i].GetY() / 100 - points[i - 1].GetY() / 100), 1) << i;
                }
            }
            if (kind == 3) {
                for (const P& p : points) {
                    std::vector<P> circle;
                    m.Table().GetCellsInRadius(c.GetExcludedPoints()[0].centre, 150, circle);
                    // The circle is compared by cell, since a route's ends can lie anywhere within
                    // theirs.
                    for (const P& q : circle) {
                        EXPECT_FALSE(p.GetX() / 100 == q.GetX() / 100 && p.GetY() / 100 == q.GetY() / 100);
                    }
                }
            }
        }
    }
    // Both outcomes occur.
    EXPECT_GT(connectedRounds, 10);
    // Forty connected rounds would mean that the status 4 branch was not tried at all.
    EXPECT_LT(connectedRounds, 40);
}
