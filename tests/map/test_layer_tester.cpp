/*
 * Checks how shapes drawn in map coordinates turn into hit cells on a grid. A small subclass
 * exposes the base class's drawing calls, and each test draws first and then asks for cells or
 * counts them. That order matters: the first query fixes the bits, so a shape drawn later is not
 * seen and a new case needs a fresh tester.
 */
#include "map/MapLayerTester.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = ZRPoint<int32_t>;

// Draws what a test hands it, as the concrete testers draw a layer's objects.
class ShapeTester : public MapLayerTester {
public:
    ShapeTester(int32_t width, int32_t height, int32_t cellSize) { Prepare(width, height, cellSize); }
    void Area(const std::vector<P>& p) { DrawArea(p); }
    void Line(const std::vector<P>& p) { DrawLine(p); }

    // Counts through TestCell, so calling this also ends the drawing phase for the tester.
    int Hits()
    {
        int n = 0;
        for (int r = 0; r < GetRows(); ++r) {
            for (int c = 0; c < GetColumns(); ++c) {
                n += TestCell(c, r) ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace

TEST(MapLayerTester, PartialCellsAddAColumnAndARow)
{
    ShapeTester t(1050, 1000, 100);
    EXPECT_EQ(t.GetColumns(), 11);
    EXPECT_EQ(t.GetRows(), 10);
    ShapeTester exact(1000, 1000, 100);
    EXPECT_EQ(exact.GetColumns(), 10);
}

TEST(MapLayerTester, AreaCoversTheCellsItsVerticesFallIn)
{
    ShapeTester t(1000, 1000, 100);
    // (150, 150) to (349, 349): cells 1..3 in both directions
    t.Area({{150, 150}, {349, 150}, {349, 349}, {150, 349}});
    // Partly covered cells count in full: the square is about two cells wide but touches three
    // columns and three rows.
    EXPECT_EQ(t.Hits(), 9);
    EXPECT_TRUE(t.TestCell(1, 1));
    EXPECT_TRUE(t.TestCell(3, 3));
    EXPECT_FALSE(t.TestCell(4, 3));
    EXPECT_FALSE(t.TestCell(0, 0));
}

TEST(MapLayerTester, LineSetsItsLastVertexEvenOnACellBoundary)
{
    ShapeTester t(1000, 1000, 100);
    t.Line({{0, 50}, {500, 50}});
    // 500 / 100 is 5, so the end point alone brings in the sixth cell.
    EXPECT_EQ(t.Hits(), 6);  // cells 0..5 of row 0
    EXPECT_TRUE(t.TestCell(5, 0));

    ShapeTester bend(1000, 1000, 100);
    bend.Line({{0, 0}, {300, 0}, {300, 300}});
    // Four cells along row 0 and three more down column 3; the shared corner counts once.
    EXPECT_EQ(bend.Hits(), 7);
    EXPECT_TRUE(bend.TestCell(3, 3));
}

TEST(MapLayerTester, OneVertexLineSetsItsCellAndNoVertexNothing)
{
    ShapeTester t(1000, 1000, 100);
    t.Line({{420, 730}});
    t.Line({});
    t.Area({});
    EXPECT_EQ(t.Hits(), 1);
    EXPECT_TRUE(t.TestCell(4, 7));
}

TEST(MapLayerTester, BitsAreReadAtTheFirstTest)
{
    ShapeTester t(1000, 1000, 100);
    t.Line({{0, 0}});
    EXPECT_TRUE(t.TestCell(0, 0));
    t.Line({{900, 900}});
    EXPECT_FALSE(t.TestCell(9, 9));
}

TEST(MapLayerTester, CellsOutsideAndBadCellSizesHitNothing)
{
    ShapeTester t(1000, 1000, 100);
    t.Area({{-5000, -5000}, {50000, -5000}, {50000, 50000}, {-5000, 50000}});
    // The area reaches far past every side, yet only the 10 x 10 grid cells are hit.
    EXPECT_EQ(t.Hits(), 100);
    EXPECT_FALSE(t.TestCell(-1, 0));
    EXPECT_FALSE(t.TestCell(10, 0));
    EXPECT_FALSE(t.TestCell(0, 10));

    ShapeTester none(1000, 1000, 0);
    none.Area({{0, 0}, {500, 0}, {500, 500}});
    none.Line({{0, 0}, {500, 0}});
    EXPECT_EQ(none.GetColumns(), 0);
    EXPECT_FALSE(none.TestCell(0, 0));
}

TEST(MapLayerTester, LocationTestsTheCellOfTheTopLeftCorner)
{
    ShapeTester t(1000, 1000, 100);
    t.Line({{420, 730}});
    EXPECT_TRUE(t.TestLocation(ZRRect<int32_t>(400, 700, 5000, 5000)));
    // 499 / 100 is 4 and 799 / 100 is 7, still the drawn cell; the other corner plays no part.
    EXPECT_TRUE(t.TestLocation(ZRRect<int32_t>(499, 799, 0, 0)));
    EXPECT_FALSE(t.TestLocation(ZRRect<int32_t>(500, 700, 600, 800)));
    // Truncation leads to cell (0, 0), which is false here only because nothing was drawn there.
    EXPECT_FALSE(t.TestLocation(ZRRect<int32_t>(-50, -50, 0, 0)));
    t.Line({{10, 10}});  // not seen: the bits were read at the first test
    ShapeTester origin(1000, 1000, 100);
    origin.Line({{10, 10}});
    EXPECT_TRUE(origin.TestLocation(ZRRect<int32_t>(-50, -50, 0, 0)));  // -50 / 100 is 0
    ShapeTester none(1000, 1000, 0);
    EXPECT_FALSE(none.TestLocation(ZRRect<int32_t>(0, 0, 1, 1)));
}
