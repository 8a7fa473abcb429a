/*
 * Exercises how a route's list of points is turned into figures and then used. Most tests fill the
 * points, set up a RouteCalculation with movement tables, layers and halt settings, call Evaluate,
 * and read lengths, exposure, halts, joins and crossings back from the same output. Others set the
 * fields by hand to check travel times, point searches and the stored bytes without evaluating.
 * The last tests check the distance bound against the rounded distance, and the nearest-point
 * scans against a plain scan written here.
 */
#include "ai/intel/FPRouteOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ai/intel/DistanceBound.h"
#include "ai/intel/RouteCalculation.h"
#include "support/PodArchiveSupport.h"
#include "support/RouteMapSupport.h"

using namespace maptest;
using P = ZRPoint<int32_t>;

namespace {

// All three legs share the table, so a test built on it gets the same cell speeds whichever leg a
// point falls in. The start, join and end points stay null.
RouteCalculation OneTable(MapMovementTable* table)
{
    RouteCalculation c;
    c.SetMainLegGrid(table);
    c.SetStartLegGrid(table);
    c.SetEndLegGrid(table);
    return c;
}

// Only the points are filled. Lengths, exposure and halts mean nothing until Evaluate has run or a
// test sets them.
FPRouteOutput Route(std::initializer_list<P> points)
{
    FPRouteOutput out;
    out.GetPoints().assign(points.begin(), points.end());
    return out;
}

// n points along y = 50, x = 0, 1, 2, ...: straight steps in one cell row.
FPRouteOutput Row(int n)
{
    // The points are one unit apart, so even the 300-point row ends at x = 299 and stays inside
    // the four 100-unit cells of the tables used with it.
    FPRouteOutput out;
    for (int i = 0; i < n; ++i) {
        out.GetPoints().push_back(P(i, 50));
    }
    return out;
}

// The indices are widened to int so that they compare directly with the plain lists in the tests.
std::vector<int> Halts(const FPRouteOutput& out)
{
    return std::vector<int>(out.GetHaltIndices().begin(), out.GetHaltIndices().end());
}

}  // namespace

TEST(RouteOutputTest, StepLengthsBySpeedAndDirection)
{
    CPtr<MapMovementTable> t = TableFromText({"..5", "..."});
    RouteCalculation c = OneTable(t);
    // A route without points counts as a success with zero figures, unlike a route that meets a
    // closed cell.
    FPRouteOutput empty;
    EXPECT_TRUE(empty.Evaluate(c));
    EXPECT_EQ(empty.GetPlainLength(), 0);
    EXPECT_EQ(empty.GetHaltCount(), 0);
    EXPECT_EQ(empty.GetStatus(), 0);

    // The first point adds a straight step; x only: straight; both: diagonal;
    // a speed of 50 doubles a step.
    FPRouteOutput out = Route({CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 1), CellCentre(2, 0)});
    // The leftover status must be overwritten by the evaluation, which is why 0 is expected below.
    out.SetStatus(4);
    ASSERT_TRUE(out.Evaluate(c));
    EXPECT_EQ(out.GetPlainLength(), 100 + 100 + 140 + 200);
    EXPECT_EQ(out.GetWeightedLength(), out.GetPlainLength());
    EXPECT_EQ(out.GetStatus(), 0);
    EXPECT_EQ(out.GetCellStepFactor(), 100);
    EXPECT_EQ(out.GetLegTotal(), 300);
    // Evaluating the same object again must replace its figures, not add to them: 3 * 540 = 1620,
    // with nothing left from the first 540.
    c.SetCellStepFactor(300);
    ASSERT_TRUE(out.Evaluate(c));
    EXPECT_EQ(out.GetPlainLength(), 3 * (100 + 100 + 140 + 200));
    EXPECT_EQ(out.GetLegTotal(), 900);
}

// A failure clears the points along with the figures and leaves status 5, so the caller has to
// fill the route again before another try.
TEST(RouteOutputTest, FailedEvaluationEmptiesTheRoute)
{
    CPtr<MapMovementTable> t = TableFromText({".#."});
    RouteCalculation c = OneTable(t);
    FPRouteOutput out = Route({CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0)});
    EXPECT_FALSE(out.Evaluate(c));
    EXPECT_FALSE(out.HasPoints());
    EXPECT_EQ(out.GetStatus(), 5);
    EXPECT_EQ(out.GetPlainLength(), 0);

    // A point off the map fails too, before any cell of it is read.
    RouteMap m(3, 1);
    CPtr<MapMovementTable> open = TableFromText({"..."});
    RouteCalculation onMap = OneTable(open);
    onMap.SetTerrainTable(&m.Table());
    onMap.SetMap(m.map);
    // One point for each way off a map of 3 by 1 cells: left, right, below, and x = 300, the first
    // coordinate past the last column, which ends at 299.
    for (const P& off : {P(-5, 50), P(350, 50), P(50, 120), P(300, 0)}) {
        FPRouteOutput stray = Route({CellCentre(0, 0), off});
        EXPECT_FALSE(stray.Evaluate(onMap)) << off.GetX() << "," << off.GetY();
        EXPECT_EQ(stray.GetStatus(), 5);
    }
}

// With layer cells of 200, the points at x = 50 and 150 read layer cell 0 and those at 250 and 350
// read cell 1. Exposure therefore sums to 100 + 100 and opposing cover to 700 + 700, and the means
// divide by all four points: 200 / 4 = 50 and 1400 / 4 = 350.
TEST(RouteOutputTest, ExposureWeighsTheLength)
{
    CPtr<MapMovementTable> t = TableFromText({"....", "...."});
    const uint16_t exposure[2] = {100, 0};   // 2 cells of 200
    const uint16_t cover[2] = {0, 700};
    RouteCalculation c = OneTable(t);
    // The calculation reads the arrays where they lie, so they must outlive it.
    c.SetExposureLayer(exposure, 2, 1, 200);
    c.SetOpposingCoverLayer(cover);
    c.SetOwnStrength(100);
    FPRouteOutput out = Route({CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0)});
    ASSERT_TRUE(out.Evaluate(c));
    // Equal strength: 0.7197 of the speed, so 138 a straight step.
    EXPECT_EQ(out.GetPlainLength(), 400);
    // 100 / 0.7197 is 138.9, cut to 138. The two points without exposure keep their plain 100.
    EXPECT_EQ(out.GetWeightedLength(), 138 + 138 + 100 + 100);
    EXPECT_EQ(out.GetExposureSum(), 200);
    EXPECT_EQ(out.GetWeightedExposureSum(), 200);
    EXPECT_EQ(out.GetExposureMaximum(), 100);
    EXPECT_EQ(out.GetExposureMaximumIndex(), 0);  // the first of equals
    EXPECT_EQ(out.GetFirstExposure(), 100);
    EXPECT_EQ(out.GetFirstExposureIndex(), 0);
    EXPECT_EQ(out.GetOpposingCoverSum(), 1400);
    EXPECT_EQ(out.GetOpposingCoverMaximumIndex(), 2);
    EXPECT_EQ(out.GetFirstOpposingCover(), 700);
    EXPECT_EQ(out.GetFirstOpposingCoverIndex(), 2);
    EXPECT_EQ(out.GetMeanExposure(), 50);
    EXPECT_EQ(out.GetMeanOpposingCover(), 350);
    EXPECT_EQ(out.GetMaxExposurePoint(), CellCentre(0, 0));
    EXPECT_EQ(out.GetCurrentPoint(), CellCentre(0, 0));
    // The given index itself is left out on both sides. Point 1 is exposed, yet nothing after it
    // is, so asking after 1 gives false; before 1 there is still point 0.
    EXPECT_TRUE(out.HasExposureBefore(c, 1));
    EXPECT_FALSE(out.HasExposureBefore(c, 0));
    EXPECT_TRUE(out.HasExposureAfter(c, 0));
    EXPECT_FALSE(out.HasExposureAfter(c, 1));
    // A strong force: nothing is significant, the figures still count.
    c.SetOwnStrength(100000);
    ASSERT_TRUE(out.Evaluate(c));
    // The first significant exposure of the previous run must be cleared. Without one the current
    // point is null rather than point 0, which a bare index of 0 would suggest.
    EXPECT_EQ(out.GetFirstExposure(), 0);
    EXPECT_EQ(out.GetCurrentPoint(), P::Null());
    EXPECT_EQ(out.GetExposureMaximum(), 100);
}

// The expected lists fit a first halt at a tenth of the point count, held between 2 and 10, then
// one every 20 points while they stay on the route. For 40 points that is 4 and 24, as 44 is past
// the end; for 15 a tenth is 1, raised to 2; for 2 points index 2 is already off the route.
TEST(RouteOutputTest, RegularHalts)
{
    CPtr<MapMovementTable> t = TableFromText({"...."});
    RouteCalculation c = OneTable(t);
    FPRouteOutput none = Row(100);
    ASSERT_TRUE(none.Evaluate(c));
    EXPECT_EQ(none.GetHaltCount(), 0);  // halt value 0

    c.SetHaltValue(CPodFloat(1));
    struct Case {
        int points;
        std::vector<int> halts;
    } cases[] = {
        {100, {10, 30, 50, 70, 90}},
        {15, {2}},
        {300, {10, 30, 50, 70, 90, 110, 130, 150, 170, 190, 210, 230, 250, 270, 290}},
        {40, {4, 24}},
        {2, {}},
    };
    for (const Case& k : cases) {
        FPRouteOutput out = Row(k.points);
        ASSERT_TRUE(out.Evaluate(c));
        EXPECT_EQ(Halts(out), k.halts) << k.points;
    }
    // The early first halt sits at 2 whatever the length, where 100 points would otherwise give
    // 10. The spacing of 20 stays, so the last halt is 82.
    c.SetEarlyFirstHalt(true);
    FPRouteOutput early = Row(100);
    ASSERT_TRUE(early.Evaluate(c));
    EXPECT_EQ(Halts(early), (std::vector<int>{2, 22, 42, 62, 82}));
}

TEST(RouteOutputTest, ViaPointsHalt)
{
    CPtr<MapMovementTable> t = TableFromText({"...."});
    RouteCalculation c = OneTable(t);
    c.SetHaltValue(CPodFloat(1));
    // The first-halt candidate 5 is dropped: 7 - 5 < 5.
    c.SetViaPoints({P(7, 50)});
    FPRouteOutput out = Row(50);
    ASSERT_TRUE(out.Evaluate(c));
    // The spacing restarts from the via halt: 7, 27, 47, and 67 would be past the 50 points.
    EXPECT_EQ(Halts(out), (std::vector<int>{7, 27, 47}));
    std::vector<P> halts;
    out.GetHaltPoints(halts);
    EXPECT_EQ(halts, (std::vector<P>{P(7, 50), P(27, 50), P(47, 50)}));
    // The halt at (27, 50) is exactly 10 away, so the radius is exclusive: 11 finds it, 10 does
    // not.
    EXPECT_TRUE(out.IsNearHaltPoint(P(27, 60), 11));
    EXPECT_FALSE(out.IsNearHaltPoint(P(27, 60), 10));

    // A via point at index 0 adds nothing; the offset moves the others
    // (a quarter turn: toward negative x); road columns look for the point
    // itself first.
    const ZRPolarCoord<int32_t> westward(CPodFloat::FromRaw(CPodFloat::kTrigPiRaw / 2), 10);
    // Whole-unit distances tie often: the route's own nearest-point scan decides.
    const int shifted = out.FindNearestPointIndex(P(30, 50) + P(westward));
    ASSERT_GE(shifted, 19);
    ASSERT_LE(shifted, 21);
    c.SetViaPoints({P(0, 50), P(30, 50)});
    c.SetViaOffset(westward);
    ASSERT_TRUE(out.Evaluate(c));
    // (30, 50) moved 10 toward negative x lands near index 20. That leaves the first halt 5 far
    // enough ahead to be kept, and the regular spacing goes on from the shifted halt.
    EXPECT_EQ(Halts(out), (std::vector<int>{5, shifted, shifted + 20}));
    c.SetViaMatching(1);
    ASSERT_TRUE(out.Evaluate(c));
    // The via point is now matched unshifted at index 30. The regular halt 5 + 20 = 25 comes
    // before it and stays, because a gap of 5 is just enough.
    EXPECT_EQ(Halts(out), (std::vector<int>{5, 25, 30}));

    // No via point halts beyond what 16 bits hold.
    FPRouteOutput direct;
    // An index is checked only against the 16-bit range and not against the points: this route is
    // empty and still takes 32767. The others are dropped without an error.
    direct.AddHaltIndex(32767);
    direct.AddHaltIndex(32768);
    direct.AddHaltIndex(70000);
    direct.AddHaltIndex(-1);
    EXPECT_EQ(Halts(direct), (std::vector<int>{32767}));
    // The search is for a halt strictly after the given index, so asking from the last halt itself
    // gives -1.
    EXPECT_EQ(direct.GetNextHaltIndex(100), 32767);
    EXPECT_EQ(direct.GetNextHaltIndex(32767), -1);
}

TEST(RouteOutputTest, BridgesAndCrossingPoints)
{
    // The terrain marks one bridge cell and two separate runs of crossing cells, columns 4 to 5
    // and column 8. The closed table blocks exactly the crossing cells.
    RouteMap m(10, 2);
    m.Put(2, 1, TerrainCode::kHvyBridge);
    m.Put(4, 1, TerrainCode::kCrossingPoint);
    m.Put(5, 1, TerrainCode::kCrossingPoint);
    m.Put(8, 1, TerrainCode::kCrossingPoint);
    CPtr<MapMovementTable> open = TableFromText({"..........", ".........."});
    CPtr<MapMovementTable> closed = TableFromText({"..........", "....##..#."});
    RouteCalculation c = OneTable(closed);
    c.SetTerrainTable(&m.Table());
    FPRouteOutput out;
    for (int col = 0; col < 10; ++col) {
        out.GetPoints().push_back(CellCentre(col, 1));
    }
    // The override table drives over them; the main table cannot enter:
    // the point before each run of crossing cells is kept.
    ASSERT_TRUE(out.Evaluate(c, open));
    // The two adjoining crossing cells make one run and yield one point, column 3; the single cell
    // at column 8 yields column 7. Without the override table the route would meet closed cells
    // and fail.
    EXPECT_EQ(out.GetFirstBridgeIndex(), 2);
    EXPECT_EQ(std::vector<P>(out.GetCrossingPoints().begin(), out.GetCrossingPoints().end()),
              (std::vector<P>{CellCentre(3, 1), CellCentre(7, 1)}));
    // A route that starts on the bridge keeps 0.
    FPRouteOutput fromBridge = Route({CellCentre(2, 1), CellCentre(3, 1)});
    ASSERT_TRUE(fromBridge.Evaluate(c, open));
    // Here 0 is a real position, so an index of 0 does not by itself say that a route has no
    // bridge.
    EXPECT_EQ(fromBridge.GetFirstBridgeIndex(), 0);
    EXPECT_TRUE(fromBridge.GetCrossingPoints().empty());
}

// Each table is closed or slower where another leg should be in charge: start at column 5, main at
// column 0, end at columns 0 to 3. A point weighed in the wrong table would fail the evaluation or
// change the length.
TEST(RouteOutputTest, LegsAndJoinIndices)
{
    CPtr<MapMovementTable> start = TableFromText({"55555#....", ".........."}, 1);
    CPtr<MapMovementTable> main = TableFromText({"#.........", ".........."}, 5);
    CPtr<MapMovementTable> end = TableFromText({"####ffffff", ".........."}, 3);
    RouteCalculation c;
    c.SetStartLegGrid(start);
    c.SetMainLegGrid(main);
    c.SetEndLegGrid(end);
    c.SetStartPoint(CellCentre(0, 0));
    c.SetStartJoinPoint(CellCentre(3, 0));
    c.SetEndJoinPoint(CellCentre(7, 0));
    c.SetEndPoint(CellCentre(9, 0));
    FPRouteOutput out;
    for (int col = 0; col < 10; ++col) {
        out.GetPoints().push_back(CellCentre(col, 0));
    }
    ASSERT_TRUE(out.Evaluate(c));
    EXPECT_EQ(out.GetStartJoinIndex(), 3);
    EXPECT_EQ(out.GetEndJoinIndex(), 7);
    // A join point already belongs to the leg that follows it: columns 0 to 2 cost 200 each, 3 to
    // 6 cost 100, and 7 to 9 cost 50, together 1150.
    EXPECT_EQ(out.GetPlainLength(), 3 * 200 + 4 * 100 + 3 * 50);
    EXPECT_EQ(out.GetMainMovementClass(), 5);
    EXPECT_EQ(out.GetStartMovementClass(), 1);
    EXPECT_EQ(out.GetEndMovementClass(), 3);
    // The low threshold skips the start leg altogether.
    c.SetLowThreshold(true);
    ASSERT_TRUE(out.Evaluate(c));
    EXPECT_EQ(out.GetPlainLength(), 4 * 100 + 3 * 50);
    // A join point off the route: the start join falls back on the run of
    // main-table points before the end join, the end join on the last point
    // connected to it.
    c.SetLowThreshold(false);
    c.SetStartJoinPoint(CellCentre(3, 1));
    c.SetEndJoinPoint(CellCentre(6, 1));
    ASSERT_TRUE(out.Evaluate(c));
    // Every route point is connected to the end join point, so the last one, 9, is taken. The main
    // table closes only (0, 0), so the run before it reaches back to index 1.
    EXPECT_EQ(out.GetEndJoinIndex(), 9);
    EXPECT_EQ(out.GetStartJoinIndex(), 1);
}

TEST(RouteOutputTest, TravelTimes)
{
    FPRouteOutput out = Row(10);
    // The lengths are set by hand, but the ten points still matter, because the time to an index
    // takes a share of the length by point count.
    out.SetPlainLength(1150);
    out.SetWeightedLength(2300);
    // 10 km/h: 166 m a minute, rounded up.
    EXPECT_EQ(out.GetTravelTime(CPodFloat(10)).GetMinutes(), 7u);
    EXPECT_EQ(out.GetWeightedTravelTime(CPodFloat(10)).GetMinutes(), 14u);
    EXPECT_EQ(FPRouteOutput::GetTravelTimeForLength(166, CPodFloat(10)).GetMinutes(), 1u);
    EXPECT_EQ(FPRouteOutput::GetTravelTimeForLength(167, CPodFloat(10)).GetMinutes(), 2u);
    EXPECT_EQ(FPRouteOutput::GetTravelTimeForLength(0, CPodFloat(10)).GetMinutes(), 0u);
    // Below 0.06 km/h the speed is not 0 metres a minute but 1.
    EXPECT_EQ(out.GetTravelTime(CPodFloat(0.05)).GetMinutes(), 1150u);
    // A speed of zero gets the same floor of 1 metre a minute, which keeps the division defined.
    EXPECT_EQ(out.GetTravelTime(CPodFloat()).GetMinutes(), 1150u);
    EXPECT_EQ(out.GetTravelTimeToIndex(CPodFloat(0.01), 9, false, false).GetMinutes(), 1151u);

    // Index 4 covers five of the ten points: 1150 * 5 / 10 = 575 m, or 3 whole minutes at 166 m,
    // and one is added. This differs from the rounding up of the full travel time, as the 1151
    // against 1150 above shows.
    EXPECT_EQ(out.GetTravelTimeToIndex(CPodFloat(10), 4, false, false).GetMinutes(), 4u);
    EXPECT_EQ(out.GetTravelTimeToIndex(CPodFloat(10), 4, true, false).GetMinutes(), 5u);
    EXPECT_EQ(out.GetWeightedTravelTimeToIndex(CPodFloat(10), 4, false).GetMinutes(), 7u);
    // Long routes are scaled to stay within 32 bits.
    out.SetPlainLength(1234567);
    EXPECT_EQ(out.GetTravelTimeToIndex(CPodFloat(60), 9, false, false).GetMinutes(), 1235u);
    // With no points there is no share to compute, and the time is 0 without the added minute.
    EXPECT_EQ(FPRouteOutput().GetTravelTimeToIndex(CPodFloat(10), 0, false, false).GetMinutes(), 0u);
}

// The last point repeats point 1, so that searches from the front and from the end give different
// answers. In the first table the lake cell can be passed along row 1; in the second both rows are
// closed and the map is split in two.
TEST(RouteOutputTest, PointQueries)
{
    CPtr<MapMovementTable> t = TableFromText({"..#..", "....."});
    CPtr<MapMovementTable> wall = TableFromText({"..#..", "..#.."});
    // 0..4 along row 0, then back along row 1.
    FPRouteOutput out = Route({CellCentre(0, 0), CellCentre(1, 0), CellCentre(2, 0), CellCentre(3, 0),
                               CellCentre(4, 0), CellCentre(4, 1), CellCentre(3, 1), CellCentre(1, 0)});
    const int n = 8;
    EXPECT_EQ(out.FindPointIndex(CellCentre(1, 0)), 1);
    EXPECT_EQ(out.FindLastPointIndex(CellCentre(1, 0)), 7);
    // A point that is not on the route gives the count plus one, 9 here, not -1. Callers have to
    // compare with the point count before they use the index.
    EXPECT_EQ(out.FindPointIndex(CellCentre(0, 1)), n + 1);
    EXPECT_EQ(out.FindLastPointIndex(CellCentre(0, 1)), n + 1);
    EXPECT_EQ(out.FindNearestPointIndex(P(160, 60)), 1);
    EXPECT_EQ(out.FindNearestPointIndexFromEnd(P(160, 60)), 7);
    EXPECT_EQ(out.FindNearestPointIndexInRange(P(160, 60), 2, 5), 2);
    // A failed nearest search still answers with the start of its range, so the result alone does
    // not prove that a point is near.
    EXPECT_EQ(out.FindNearestPointIndex(P(200000, 50)), 0);  // nothing within 99999
    EXPECT_EQ(out.FindNearestPointIndexInRange(P(200000, 50), 3, 5), 3);
    EXPECT_EQ(out.FindNearestConnectedPointIndex(CellCentre(4, 1), wall), 5);
    EXPECT_EQ(out.FindNearestConnectedPointIndex(CellCentre(0, 1), wall), 0);
    EXPECT_EQ(out.FindLastConnectedPassableIndex(CellCentre(0, 1), wall), 7);
    EXPECT_EQ(out.FindLastConnectedPassableIndex(CellCentre(4, 0), wall), 6);
    EXPECT_EQ(out.FindConnectedRunStart(wall, CellCentre(4, 0)), -1);  // the last point is west
    // Going back from index 6, points 5, 4 and 3 lie east of the wall and point 2 is in it, so the
    // run starts at 3.
    EXPECT_EQ(out.FindConnectedRunStart(wall, CellCentre(4, 0), 6), 3);
    EXPECT_EQ(out.FindConnectedRunStart(wall, CellCentre(0, 0), 1), 0);
    EXPECT_EQ(out.FindFirstPassableIndexFrom(t, 2), 3);
    EXPECT_EQ(out.FindFirstPassableIndex(t), 0);
    EXPECT_EQ(out.GetLeadingPassableEnd(t), 1);
    EXPECT_EQ(out.GetTrailingPassableStart(t), 3);
    // The run is now taken to end at point 2, which is closed, so there is no run and the point
    // count is returned. Ending at point 1 instead, the run reaches back to 0.
    EXPECT_EQ(out.GetTrailingPassableStart(t, 2), n);
    EXPECT_EQ(out.GetTrailingPassableStart(t, 1), 0);
    // The route crosses the closed point 2 before it reaches (3, 0), but is at (1, 0) before that.
    EXPECT_TRUE(out.LeavesGridBefore(CellCentre(3, 0), t));
    EXPECT_FALSE(out.LeavesGridBefore(CellCentre(1, 0), t));
    EXPECT_TRUE(out.PassesNear(P(350, 160), 100));
    EXPECT_FALSE(out.PassesNear(P(0, 900), 99));
    EXPECT_FALSE(FPRouteOutput().PassesNear(P(0, 0), 1000));
    EXPECT_EQ(out.GetFirstPointNear(P(350, 160), 100), CellCentre(3, 1));
    // Point 3 is 110 away and point 5 about 100.5, so point 6, at 10, is the first one near
    // enough.
    EXPECT_EQ(out.FindFirstPointNear(P(350, 160), 100), 6);
    EXPECT_EQ(out.FindFirstPointNear(P(0, 900), 100), -1);
    EXPECT_EQ(out.GetFirstPointNear(P(0, 900), 100), P::Null());
    // Point 2 is at the location itself but closed. Point 1 is exactly 100 away and accepted, so
    // this radius is inclusive, unlike that of the halt check.
    EXPECT_EQ(out.FindFirstPassablePointNear(P(250, 50), 100, t), 1);
    EXPECT_EQ(out.FindFirstPassablePointNear(P(250, 50), 100, wall), 1);

    FPRouteOutput section;
    // Both ends of the section are included, so 2 to 4 gives three points.
    ASSERT_TRUE(out.CopySection(section, 2, 4));
    EXPECT_EQ(std::vector<P>(section.GetPoints().begin(), section.GetPoints().end()),
              (std::vector<P>{CellCentre(2, 0), CellCentre(3, 0), CellCentre(4, 0)}));
    EXPECT_FALSE(FPRouteOutput().CopySection(section, 0, 3));
    // Copying from an empty route fails and also empties the target, which held three points
    // before.
    EXPECT_FALSE(section.HasPoints());
    FPRouteOutput joined = Route({P(1, 1), P(2, 2)});
    joined.AppendPoints(out, true);
    // With the flag set, one of the eight appended points is left out: 2 + 8 - 1 = 9.
    EXPECT_EQ(joined.GetPointCount(), 2 + n - 1);
}

TEST(RouteOutputTest, StoredForm)
{
    FPRouteOutput out = Route({P(1, 2), P(3, 4), P(5, 6)});
    out.SetPlainLength(300);
    out.SetWeightedLength(414);
    out.SetCellStepFactor(100);
    out.SetStatus(5);
    out.SetMainMovementClass(5);
    out.AddHaltIndex(2);
    // Hand-checked bytes at the current version.
    const std::vector<uint8_t> expected = {
        3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,  // points
        0x2C, 1, 0, 0, 0x9E, 1, 0, 0,                                                       // lengths
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // exposure
        0, 0, 0, 0,                                                                         // bridge
        100, 0, 0, 0,                                                                       // step factor
        5, 5, 1, 1,                                                                         // status, classes
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          // opposing cover
        0, 0, 0, 0,                                                                         // crossing points
        0, 0, 0, 0, 0, 0, 0, 0,                                                             // join indices
        1, 0, 0, 0, 2, 0,                                                                   // halts
    };
    // The comparison fixes field order and widths as well as values. Numbers are stored low byte
    // first, so 0x2C, 1 is 44 + 256 = 300 and 0x9E, 1 is 414. Each list starts with a four-byte
    // count, and a halt takes two bytes.
    EXPECT_EQ(podtest::StoreBytes(out, 163), expected);

    // Every field round-trips.
    out.SetExposureMaximum(9);
    out.SetExposureMaximumIndex(1);
    out.SetFirstBridgeIndex(2);
    out.SetOpposingCoverSum(77);
    out.SetFirstOpposingCoverIndex(1);
    out.GetCrossingPoints().push_back(P(7, 8));
    out.SetStartJoinIndex(1);
    out.SetEndJoinIndex(2);
    FPRouteOutput back;
    EXPECT_EQ(podtest::LoadBytes(back, podtest::StoreBytes(out, 163), 163), 0u);
    // Comparing the stored bytes covers every stored field at once, including those without a
    // check of their own below.
    EXPECT_EQ(podtest::StoreBytes(back, 163), podtest::StoreBytes(out, 163));
    EXPECT_EQ(back.GetOpposingCoverSum(), 77);
    EXPECT_EQ(back.GetEndJoinIndex(), 2);
    EXPECT_EQ(back.GetCrossingPoints().size(), 1u);

    // An old archive: the later fields take their defaults, or keep what the
    // object held (opposing cover, crossing points, joins and halts).
    FPRouteOutput old;
    // A value set before loading tells a field that is kept from one that is reset to its default.
    old.SetOpposingCoverSum(12);
    const std::vector<uint8_t> v73 = podtest::StoreBytes(out, 73);
    // The old form ends after 72 bytes. The bridge index 2, status 5 and main class 5 of the saved
    // route are not in it, so they load as 0, 0 and 1.
    EXPECT_EQ(v73.size(), 28u + 40 + 4);
    EXPECT_EQ(podtest::LoadBytes(old, v73, 73), 0u);
    EXPECT_EQ(old.GetPointCount(), 3);
    EXPECT_EQ(old.GetPlainLength(), 300);
    EXPECT_EQ(old.GetFirstBridgeIndex(), 0);
    EXPECT_EQ(old.GetStatus(), 0);
    EXPECT_EQ(old.GetMainMovementClass(), 1);
    EXPECT_EQ(old.GetStartMovementClass(), 1);
    EXPECT_EQ(old.GetEndMovementClass(), 1);
    EXPECT_EQ(old.GetOpposingCoverSum(), 12);
    FPRouteOutput at91;
    EXPECT_EQ(podtest::LoadBytes(at91, podtest::StoreBytes(out, 91), 91), 0u);
    EXPECT_EQ(at91.GetStatus(), 5);
    EXPECT_EQ(at91.GetMainMovementClass(), 5);
    // This version already carries status and classes but not opposing cover. The 77 is lost, and
    // the new object keeps its own 0.
    EXPECT_EQ(at91.GetOpposingCoverSum(), 0);
}

// Single indices are clamped on loading: with three points 50, 3, 1000 and 99 become 2, and -4
// becomes 0. The start join may go down to -1, so -5 ends there. Halts are dropped instead of
// clamped, since clamping 40 and 3 would invent halts at the last point.
TEST(RouteOutputTest, LoadingRepairsIndicesOffThePoints)
{
    FPRouteOutput bad = Route({P(1, 2), P(3, 4), P(5, 6)});
    bad.SetExposureMaximum(5);
    bad.SetExposureMaximumIndex(50);
    bad.SetWeightedExposureMaximum(5);
    bad.SetWeightedExposureMaximumIndex(-4);
    bad.SetFirstExposure(5);
    bad.SetFirstExposureIndex(3);
    bad.SetFirstBridgeIndex(1000);
    bad.SetStartJoinIndex(-5);
    bad.SetEndJoinIndex(99);
    bad.AddHaltIndex(1);
    bad.AddHaltIndex(40);
    bad.AddHaltIndex(3);
    FPRouteOutput back;
    ASSERT_EQ(podtest::LoadBytes(back, podtest::StoreBytes(bad, 163), 163), 0u);
    EXPECT_EQ(back.GetExposureMaximumIndex(), 2);
    EXPECT_EQ(back.GetWeightedExposureMaximumIndex(), 0);
    EXPECT_EQ(back.GetFirstExposureIndex(), 2);
    EXPECT_EQ(back.GetFirstBridgeIndex(), 2);
    EXPECT_EQ(back.GetStartJoinIndex(), -1);
    EXPECT_EQ(back.GetEndJoinIndex(), 2);
    EXPECT_EQ(Halts(back), (std::vector<int>{1}));
    // These getters use the repaired indices to pick a point, so an index left at 50 would read
    // past the list.
    EXPECT_EQ(back.GetMaxExposurePoint(), P(5, 6));
    EXPECT_EQ(back.GetCurrentPoint(), P(5, 6));

    // An empty route is saved again as it was read.
    FPRouteOutput empty;
    FPRouteOutput emptyBack;
    // With no points there is no last index to clamp to, so the indices must come through
    // unchanged.
    ASSERT_EQ(podtest::LoadBytes(emptyBack, podtest::StoreBytes(empty, 163), 163), 0u);
    EXPECT_EQ(podtest::StoreBytes(emptyBack, 163), podtest::StoreBytes(empty, 163));
}

TEST(RouteOutputTest, RouteRequestsEvaluateTheWholeRoute)
{
    RouteMap m(12, 5);
    m.Put(5, 2, TerrainCode::kHvyBridge);
    CPtr<MapMovementTable> t = TableFromText({"............", "............", "............", "............",
                                              "............"});
    RouteCalculation c = OneTable(t);
    c.SetMap(m.map);
    c.SetTerrainTable(&m.Table());
    // Start equals its join point and so does the end. Both outer legs are empty, and the whole
    // route runs on the main table.
    c.SetStartPoint(CellCentre(0, 2));
    c.SetStartJoinPoint(CellCentre(0, 2));
    c.SetEndJoinPoint(CellCentre(11, 2));
    c.SetEndPoint(CellCentre(11, 2));
    c.SetHaltValue(CPodFloat(1));
    // All cells cost the same, so quickest and shortest both give the straight row: 12 points at
    // 100 each, the first included. Twelve points have room for just one halt, at 2, as 22 is past
    // the end.
    for (int kind : {MapTerrainTable::kQuickestRoute, MapTerrainTable::kShortestRoute}) {
        FPRouteOutput out;
        ASSERT_TRUE(m.Table().FindRouteOfKind(kind, c, out)) << kind;
        EXPECT_EQ(out.GetPointCount(), 12);
        EXPECT_EQ(out.GetPlainLength(), 1200);
        EXPECT_EQ(out.GetFirstBridgeIndex(), 5);
        EXPECT_EQ(Halts(out), (std::vector<int>{2}));
        EXPECT_EQ(out.GetStatus(), 0);
    }
}

// The bound may only say "farther" where the rounded root says so too: offsets
// at random angles in a thin band about each length's threshold, and beyond
// the range where the conversion to fixed point wraps.
TEST(RouteOutputTest, TheRootlessDistanceBoundNeverClaimsANearPointFar)
{
    // A fixed seed makes every run draw the same numbers, so a failure can be repeated.
    std::mt19937 random(1944);
    const int32_t lengths[] = {0, 1, 2, 3, 47, 1000, 4095, 4096, 32767, 99999, 131071, 200000, 262143};
    for (const int32_t length : lengths) {
        const int64_t reach = int64_t(length) + 2;
        // For a length of 1000 this gives 1002 + 0 + 1 = 1003, and for 99999 it gives 100001 + 48
        // + 1 = 100050. Radii are drawn within 60 of it, where a wrong claim is most likely.
        const int64_t threshold = reach + reach / 2048 + 1;
        std::uniform_int_distribution<int64_t> radius(std::max<int64_t>(0, threshold - 60), threshold + 60);
        std::uniform_int_distribution<int32_t> shift(-300000, 300000);
        int claimed = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            const double angle = std::uniform_real_distribution<double>(0, 6.283185307179586)(random);
            const int64_t r = radius(random);
            const P from(shift(random), shift(random));
            const P to(from.GetX() + int32_t(std::llround(r * std::cos(angle))),
                       from.GetY() + int32_t(std::llround(r * std::sin(angle))));
            // Only a claim is checked against the rounded distance. Declining to claim is allowed,
            // as the caller can still compute the real distance.
            if (IsSurelyFartherThan(from, to, length)) {
                ++claimed;
                ASSERT_GT(from.DistanceTo(to), length) << "length " << length << " from " << from.GetX() << ","
                                                       << from.GetY() << " to " << to.GetX() << "," << to.GetY();
            }
        }
        // This keeps the test from passing with a bound that never claims anything. Lengths whose
        // doubled threshold reaches 262144 are exempt: 99999 gives 200100 and must claim, while
        // 131071 gives 262276 and need not.
        if (2 * threshold < (int64_t(1) << 18)) {
            EXPECT_GT(claimed, 0) << "length " << length;
        }
    }
    EXPECT_TRUE(IsSurelyFartherThan(P(0, 0), P(3000, 0), 1000));
    EXPECT_FALSE(IsSurelyFartherThan(P(0, 0), P(1003, 0), 1000));  // inside the margin
    EXPECT_FALSE(IsSurelyFartherThan(P(0, 0), P(300000, 0), 1000));  // beyond the checked range
    // A negative length never yields a claim, even though every distance is greater.
    EXPECT_FALSE(IsSurelyFartherThan(P(0, 0), P(5, 0), -1));
}

// The nearest-point scans answer as the plain scan of every root does: random
// routes with repeated points and ties, near and far locations, every range.
TEST(RouteOutputTest, NearestPointScansAgreeWithTheWholeScan)
{
    // This must equal the limit of the scans under test, because a point at 99999 or more does not
    // count as found.
    constexpr int32_t kFar = 99999;
    // The reference answer computes every distance. The strict comparison leaves a tie to the
    // point met first, which is the lowest index going forward and the highest going back.
    const auto plain = [](const FPRouteOutput& route, const P& at, int from, int to, bool fromEnd) {
        int32_t best = kFar;
        // The range start is kept as given, even when it is -1, while the loop below clamps it. An
        // unsuccessful search from -1 therefore answers -1.
        int found = fromEnd ? 0 : from;
        const int n = route.GetPointCount();
        if (fromEnd) {
            for (int i = n - 1; i >= 0; --i) {
                if (const int32_t d = route.GetPoints()[size_t(i)].DistanceTo(at); d < best) {
                    best = d;
                    found = i;
                }
            }
            return found;
        }
        for (int i = std::max(from, 0); i <= std::min(to, n - 1); ++i) {
            if (const int32_t d = route.GetPoints()[size_t(i)].DistanceTo(at); d < best) {
                best = d;
                found = i;
            }
        }
        return found;
    };
    std::mt19937 random(20);
    struct Spread {
        int32_t span;  // how far the points and locations lie apart
        int points;
    };
    // The small spans crowd points together and force ties; the large ones put many points beyond
    // the limit, so that the fallback answers are tested too.
    const Spread spreads[] = {{3, 12}, {40, 30}, {2500, 60}, {150000, 40}, {400000, 25}};
    for (const Spread& spread : spreads) {
        std::uniform_int_distribution<int32_t> coordinate(-spread.span, spread.span);
        for (int round = 0; round < 150; ++round) {
            FPRouteOutput route;
            for (int i = 0; i < spread.points; ++i) {
                // A point now and then repeats an earlier one, so that ties fall to the scan's order.
                if (i > 0 && random() % 5 == 0)
                    route.GetPoints().push_back(route.GetPoints()[random() % size_t(i)]);
                else
                    route.GetPoints().push_back(P(coordinate(random), coordinate(random)));
            }
            const P at(coordinate(random), coordinate(random));
            const int n = route.GetPointCount();
            // The start runs from -1 to n and the end up to n + 1 further. Ranges may thus begin
            // before the route, run past its end, or hold no point at all when the start is n.
            const int from = int(random() % size_t(n + 2)) - 1;
            const int to = from + int(random() % size_t(n + 2));
            ASSERT_EQ(route.FindNearestPointIndex(at), plain(route, at, 0, n - 1, false)) << spread.span;
            ASSERT_EQ(route.FindNearestPointIndexInRange(at, from, to), plain(route, at, from, to, false))
                << spread.span << " " << from << ".." << to;
            ASSERT_EQ(route.FindNearestPointIndexFromEnd(at), plain(route, at, 0, n - 1, true)) << spread.span;
        }
    }
}
