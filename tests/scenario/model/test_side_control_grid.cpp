// The side's control grid: sizing, lookups, default enemy firepower, fire cover,
// the intel-grid neighbours and the ring searches.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabSide.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"

namespace {

using P = ZRPoint<int32_t>;

// Fixture for one side and a map of 20500 by 9000 units. SetUp leaves the control grid unsized, so
// a test has to call ResizeControlGrid before it writes or reads cells; the width is deliberately
// no multiple of the 1000-unit cell.
class SideControlGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        side = sidetest::AddNew<ScenSide>(scenDb);
        side->SetEstabSide(estab.allies);
        map = new Map("Grid");
        map->SetSize(ZRSize<int32_t>(20500, 9000));
    }
    // The map is a raw pointer owned by the fixture. GoogleTest runs TearDown even after a failed
    // ASSERT, so it is released on that path too.
    void TearDown() override { delete map; }

    CPodDatabase estabDb;
    CPodDatabase scenDb;
    estabfixture::SmallEstab estab;
    // Takes the address of estabDb, so it is declared after it and destroyed before it.
    sidetest::TestDocument document{&estabDb};
    ScenSide* side = nullptr;
    Map* map = nullptr;
};

TEST_F(SideControlGrid, SizingCountsPartialCellsAndKeepsValuesForTheSameExtent)
{
    EXPECT_EQ(ControlGridLoc::GetCellSize(), 1000);
    side->ResizeControlGrid(*map);
    // 20500 / 1000 leaves a remainder and rounds up to 21 columns, while 9000 divides evenly and
    // gets no tenth row.
    EXPECT_EQ(side->GetControlGridColumns(), 21);
    EXPECT_EQ(side->GetControlGridRows(), 9);
    ASSERT_EQ(side->GetControlGrid().size(), 21u * 9u);
    for (uint8_t value : side->GetControlGrid())
        EXPECT_EQ(value, ScenSide::kFriendlyTerritory);

    // A marker in the last cell, which the partial column makes only 500 units wide on the map.
    // Sizing again for the same extent must keep it: (20400, 8999) falls in column 20, row 8.
    side->SetCellControl(20, 8, ScenSide::kEnemyTerritory);
    side->ResizeControlGrid(*map);
    EXPECT_EQ(side->GetCellControl(P(20400, 8999)), ScenSide::kEnemyTerritory);

    map->SetSize(ZRSize<int32_t>(3000, 3000));
    side->ResizeControlGrid(*map);
    EXPECT_EQ(side->GetControlGridColumns(), 3);
    EXPECT_EQ(side->GetCellControl(P(2500, 2500)), ScenSide::kFriendlyTerritory);
}

// Off the grid a lookup reads friendly territory and a write changes nothing.
TEST_F(SideControlGrid, PointsOffTheGridReadFriendlyTerritory)
{
    side->ResizeControlGrid(*map);
    // The counter serves as a cell index, 21 to a row: 188 becomes column 20, row 8. With the
    // whole grid enemy, a friendly reading below can only come from the off-grid answer, not from
    // a neighbouring cell.
    for (uint8_t value = 0; value < 21 * 9; ++value)
        side->SetCellControl(value % 21, value / 21, ScenSide::kEnemyTerritory);
    // The first two points lie exactly on the far edges, column 21 and row 9. The negative ones
    // use -1500 because integer division truncates toward zero: -500 / 1000 would be 0, a cell on
    // the grid.
    for (const P& p : {P(21000, 100), P(100, 9000), P(-1500, 100), P(100, -1500), P(5000000, 5000000)}) {
        SCOPED_TRACE(p.GetX());
        EXPECT_EQ(side->GetCellControl(p), ScenSide::kFriendlyTerritory);
    }
    // Were cells stored row by row without a column check, column 21 of row 0 would land on the
    // first cell of row 1.
    side->SetCellControl(21, 0, ScenSide::kKnownEnemyPresent);
    side->SetCellControl(-1, 0, ScenSide::kKnownEnemyPresent);
    for (uint8_t value : side->GetControlGrid())
        EXPECT_EQ(value, ScenSide::kEnemyTerritory);
}

TEST_F(SideControlGrid, DefaultEnemyFirepowerFollowsTheCellsControl)
{
    estab.allies->SetDefaultEnemyAPerFirepower(7);
    estab.allies->SetDefaultEnemyAArmFirepower(-9);
    side->ResizeControlGrid(*map);
    // Indexed by control value: 0 and 1 give nothing, 2 the full default, 3 a quarter and 4 a
    // half, rounded toward zero. So 7 gives 1 and 3, and -9 gives -2 and -4.
    const int expectedAPer[] = {0, 0, 7, 1, 3};
    const int expectedAArm[] = {0, 0, -9, -2, -4};
    for (int control = 0; control <= 4; ++control) {
        side->SetCellControl(4, 2, control);
        EXPECT_EQ(side->GetDefaultEnemyFirepowerAt(P(4500, 2500), true), expectedAPer[control]) << control;
        EXPECT_EQ(side->GetDefaultEnemyFirepowerAt(P(4500, 2500), false), expectedAArm[control]) << control;
    }
    // A control value outside 0 to 4 gets the full default.
    side->SetCellControl(4, 2, 9);
    EXPECT_EQ(side->GetDefaultEnemyFirepowerAt(P(4500, 2500), true), 7);
}

TEST_F(SideControlGrid, FireCoverAddsThePictureToTheDefault)
{
    estab.allies->SetDefaultEnemyAPerFirepower(8);
    side->ResizeControlGrid(*map);
    side->SetCellControl(1, 1, ScenSide::kKnownEnemyPresent);
    // The intel grid has its own cell size, static and thus shared by all GridLoc objects, so it
    // is set before any is built from a point. At 300 units the map needs 69 by 30 cells.
    GridLoc::SetCellSize(300);
    side->GetIntel()->SetSize(69, 30);
    const P point(1200, 1300);
    // 40000 is beyond a signed 16-bit value, so the sum must be carried in something wider.
    side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(point), 40000);
    side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAArmCover, GridLoc(point), 5);
    // The second argument picks the kind of cover and the third, when true, leaves out the
    // default. Known enemy presence contributes the full 8, hence 40008 against 40000.
    EXPECT_EQ(side->GetEnemyFireCoverAt(point, true, false), 40008);
    EXPECT_EQ(side->GetEnemyFireCoverAt(point, true, true), 40000);
    EXPECT_EQ(side->GetEnemyFireCoverAt(point, false, true), 5);
}

class RingSearch : public SideControlGrid {
protected:
    void SetUp() override
    {
        // The base step comes first because it creates the side and map used here.
        SideControlGrid::SetUp();
        side->ResizeControlGrid(*map);
        ZRRandom::SetSeed(4242);
    }
};

TEST_F(RingSearch, ARangeBelowHalfACellVisitsNoRing)
{
    side->SetCellControl(6, 5, ScenSide::kKnownEnemyPresent);
    // The number of rings is (500 + range) / 1000, so 499 gives none and 500 gives one. The
    // unchanged seed shows that a search without a find makes no draw.
    EXPECT_EQ(side->FindNearestEnemyCell(P(5500, 5500), 499), P::Null());
    EXPECT_EQ(ZRRandom::GetSeed(), 4242);
    EXPECT_EQ(side->FindNearestEnemyCell(P(5500, 5500), 500), P(6500, 5500));
}

TEST_F(RingSearch, OccupiedCellsWinOverEnemyTerritoryInTheSameRing)
{
    side->SetCellControl(4, 4, ScenSide::kEnemyTerritory);
    side->SetCellControl(6, 6, ScenSide::kContested);
    // Only the contested cell is collected: no draw can pick the territory.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(side->FindNearestEnemyCell(P(5500, 5500), 3000), P(6500, 6500));
    // The nearer ring wins even with only territory in it.
    side->SetCellControl(6, 6, ScenSide::kFriendlyTerritory);
    // Column 8 is in ring 3 around column 5. A range of 3000 reaches it and 2000 stops at ring 2;
    // the occupied-only search passes over the territory in ring 1.
    side->SetCellControl(8, 5, ScenSide::kKnownEnemyPresent);
    EXPECT_EQ(side->FindNearestEnemyCell(P(5500, 5500), 3000), P(4500, 4500));
    EXPECT_EQ(side->FindNearestEnemyOccupiedCell(P(5500, 5500), 3000), P(8500, 5500));
    EXPECT_EQ(side->FindNearestEnemyOccupiedCell(P(5500, 5500), 2000), P::Null());
}

// One draw per successful search, among the ring's finds in visiting order.
TEST_F(RingSearch, TheDrawPicksAmongTheRingsFindsInVisitingOrder)
{
    side->SetCellControl(5, 4, ScenSide::kKnownEnemyPresent); // top row
    side->SetCellControl(5, 6, ScenSide::kKnownEnemyPresent); // bottom row
    side->SetCellControl(4, 5, ScenSide::kKnownEnemyPresent); // left column
    const P order[] = {P(5500, 4500), P(5500, 6500), P(4500, 5500)};
    for (int i = 0; i < 6; ++i) {
        ZRRandom::SetSeed(1000 + i);
        // DrawInt includes its upper bound, so 2 selects among three finds. Seeding again
        // afterwards makes the search repeat this very draw.
        const int drawn = ZRRandom::DrawInt(2);
        ZRRandom::SetSeed(1000 + i);
        EXPECT_EQ(side->FindNearestEnemyCell(P(5500, 5500), 1000), order[drawn]);
    }
}

TEST_F(RingSearch, CellsWhoseCornerIsOffTheMapAreNotRead)
{
    side->SetCellControl(6, 5, ScenSide::kKnownEnemyPresent);
    // The grid is not resized, so column 6 still holds its enemy. Its corner is at x = 6000, which
    // a width of 6000 excludes and 6001 includes.
    map->SetSize(ZRSize<int32_t>(6000, 9000));
    EXPECT_EQ(side->FindNearestEnemyOccupiedCell(P(5500, 5500), 1000), P::Null());
    map->SetSize(ZRSize<int32_t>(6001, 9000));
    EXPECT_EQ(side->FindNearestEnemyOccupiedCell(P(5500, 5500), 1000), P(6500, 5500));
}

// The searches against every ring walked cell by cell, as the rule reads: on
// random grids, points on and off the map, maps smaller and larger than the
// grid, the same cell (or none) and the same draws.
TEST_F(RingSearch, AnswersAsTheRingsWalkedCellByCell)
{
    const auto walk = [&](const P& point, int range, bool occupiedOnly) {
        const int c = ControlGridLoc::GetCellSize();
        std::vector<P> found;
        bool foundOccupied = false;
        const auto visit = [&](int column, int row) {
            const P corner(column * c, row * c);
            if (!map->Contains(corner))
                return;
            const int value = side->GetCellControl(corner);
            if (value == ScenSide::kKnownEnemyPresent || value == ScenSide::kContested) {
                // The first occupied cell discards any territory collected so far in this ring,
                // and later territory is ignored.
                if (!foundOccupied)
                    found.clear();
                foundOccupied = true;
                found.push_back(P(column * c + c / 2, row * c + c / 2));
            } else if (value == ScenSide::kEnemyTerritory && !occupiedOnly && !foundOccupied) {
                found.push_back(P(column * c + c / 2, row * c + c / 2));
            }
        };
        const int column = point.GetX() / c;
        const int row = point.GetY() / c;
        // Ring 0, the point's own cell, is never visited.
        for (int j = 1; j <= (500 + range) / 1000; ++j) {
            // The order matters because the draw is an index into the finds. Top and bottom cells
            // alternate column by column, corners included; the side columns then skip the
            // corners, so no cell is collected twice.
            for (int k = column - j; k <= column + j; ++k) {
                visit(k, row - j);
                visit(k, row + j);
            }
            for (int i = row - j + 1; i <= row + j - 1; ++i) {
                visit(column - j, i);
                visit(column + j, i);
            }
            // A single find still costs a draw, DrawInt(0), which the seed comparison below relies
            // on.
            if (!found.empty())
                return found[size_t(ZRRandom::DrawInt(int(found.size()) - 1))];
        }
        return P::Null();
    };
    // A separate generator with a fixed seed keeps the rounds repeatable and leaves the ZRRandom
    // state to the searches.
    std::mt19937 rng(77);
    const auto below = [&](int n) { return int(rng() % uint32_t(n)); };
    for (int round = 0; round < 40; ++round) {
        map->SetSize(ZRSize<int32_t>(500 + below(20000), 500 + below(12000)));
        side->ResizeControlGrid(*map);
        const int columns = side->GetControlGridColumns();
        const int rows = side->GetControlGridRows();
        // Enemy cells scarce in some rounds, so that searches also run to
        // their last ring.
        const int share = 1 + below(40);
        // With a share of 1 every cell gets a random control value; with 40 about one in forty
        // does.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                side->SetCellControl(column, row, below(share) == 0 ? below(5) : ScenSide::kFriendlyTerritory);
        // The map changes after the grid was sized: both ways.
        map->SetSize(ZRSize<int32_t>(std::max(1, map->GetSize().GetX() + below(4000) - 2000),
                                     std::max(1, map->GetSize().GetY() + below(4000) - 2000)));
        for (int search = 0; search < 50; ++search) {
            // Points run from -3000 to 22999 across and to 14999 down, so some start off the map.
            const P point(below(26000) - 3000, below(18000) - 3000);
            const int range = below(9000);
            const bool occupiedOnly = below(2) == 0;
            SCOPED_TRACE(testing::Message() << round << " " << point.GetX() << "," << point.GetY() << " " << range);
            ZRRandom::SetSeed(500 + search);
            const P expected = walk(point, range, occupiedOnly);
            const int expectedSeed = ZRRandom::GetSeed();
            // Rewound so that the side's search starts from the same state as the walk.
            ZRRandom::SetSeed(500 + search);
            const P got = occupiedOnly ? side->FindNearestEnemyOccupiedCell(point, range)
                                       : side->FindNearestEnemyCell(point, range);
            ASSERT_EQ(got, expected);
            // Equal cells could still hide an extra or missing draw; equal seeds rule that out.
            ASSERT_EQ(ZRRandom::GetSeed(), expectedSeed);
        }
    }
}

} // namespace
