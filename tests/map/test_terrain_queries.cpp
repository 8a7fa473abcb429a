#include "FakeTerrain.h"
#include "map/MapTerrainQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace TC = TerrainCode;
namespace TQ = TerrainQuery;
using P = ZRPoint<int32_t>;

namespace {

CPodFloat F(double d) { return CPodFloat(d); }

}  // namespace

TEST(TerrainFactor, RoadColumnOnAHighwayInTown)
{
    FakeTerrain t(10, 10);
    t.Put(5, 5, TC::kTown);
    t.Put(5, 5, TC::kHighway);
    const P at(550, 550);
    // Undeployed: the highway's 1.0, then row 0 of the protection table.
    EXPECT_EQ(TQ::GetTerrainFactor(t, 0, at, 0, 1), F(1.0));
    // Taking cover: town 0.41 plus three quarters of the difference.
    const CPodFloat q = F(0.41);
    const CPodFloat f1 = q + (F(1.0) - q) * F(0.75);
    EXPECT_EQ(f1.GetRaw(), 1679 + 1812);
    EXPECT_EQ(TQ::GetTerrainFactor(t, 0, at, 1, 1), f1 * F(0.67));  // row 0, column 1
    const CPodFloat f2 = q + (F(1.0) - q) * F(0.5);
    EXPECT_EQ(TQ::GetTerrainFactor(t, 0, at, 2, 1), f2 * F(0.365));  // 0.705: row 1, column 2
    // Area fire takes the deployment factor instead.
    EXPECT_EQ(TQ::GetTerrainFactor(t, 1, at, 3, 1), (F(0.61) + (F(1.0) - F(0.61)) * F(0.5)) * F(0.2));
    // Not in road column: the line does not count, whatever the formation.
    for (int formation : {0, 2, 12}) {
        EXPECT_EQ(TQ::GetTerrainFactor(t, 0, at, 0, formation), q * F(0.41)) << formation;  // row 3 column 0
    }
}

TEST(TerrainFactor, LineWeakerThanCoverKeepsTheCover)
{
    EXPECT_EQ(TQ::CombineHitEffects(2, 1, nullptr, nullptr, nullptr), F(1.0));
    const CPodFloat woods = F(0.41), track = F(0.3);
    EXPECT_EQ(TQ::CombineHitEffects(2, 1, nullptr, &woods, &track), woods);
    EXPECT_EQ(TQ::CombineHitEffects(0, 1, nullptr, &woods, &track), track);
    const CPodFloat polder = F(0.41);
    EXPECT_EQ(TQ::CombineHitEffects(3, 0, &polder, &woods, &track), polder * woods);
}

TEST(TerrainFactor, OpenGroundDugIn)
{
    FakeTerrain t(10, 10);
    EXPECT_EQ(TQ::GetTerrainFactor(t, 0, P(50, 50), 3, 0), F(0.2));
    EXPECT_EQ(TQ::GetTerrainFactor(t, 1, P(50, 50), 3, 0), F(0.2));
}

TEST(TerrainFactor, ProtectionRowsAreStrict)
{
    const struct { double factor; int deployment; double want; } cases[] = {
        {0.82, 0, 1.0},  {0.81, 0, 0.81}, {0.62, 2, 0.365}, {0.61, 2, 0.4},  {0.41, 5, 0.115},
        {0.2, 4, 0.133}, {0.16, 3, 0.14}, {0.15, 0, 0.15},  {0.0, 5, 0.1},   {1.15, 5, 0.125},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TQ::GetProtectionFactor(c.deployment, F(c.factor)), F(c.want)) << c.factor << " " << c.deployment;
    }
    const double area[] = {1.0, 0.5, 0.33, 0.2, 0.15, 0.1};
    for (int d = 0; d < 6; ++d) EXPECT_EQ(TQ::GetAreaFireDeploymentFactor(d), F(area[d]));
    EXPECT_EQ(TQ::GetAreaFireDeploymentFactor(6), F(1.0));
    EXPECT_EQ(TQ::GetAreaFireDeploymentFactor(-1), F(1.0));
}

TEST(TerrainFactor, MeansOverAGridCellAndARadius)
{
    FakeTerrain t(12, 12);
    GridLoc::SetCellSize(300);
    // Grid cell (1, 1): lattice x, y = 300, 400, 500; woods on column 4.
    t.PutRect(4, 0, 4, 11, TC::kWoods);
    const CPodFloat woods = TQ::GetTerrainFactor(t, 0, P(450, 450), 0, 0);
    const CPodFloat open = TQ::GetTerrainFactor(t, 0, P(350, 450), 0, 0);
    CPodFloat want = woods * 3 + open * 6;
    want.DivideBy(9);
    EXPECT_EQ(TQ::GetGridMeanTerrainFactor(t, 0, GridLoc(1, 1), 0, 0), want);
    // Cells as large as the grid cells: the factor at the centre.
    FakeTerrain coarse(4, 4, 300);
    coarse.Put(1, 1, TC::kWoods);
    EXPECT_EQ(TQ::GetGridMeanTerrainFactor(coarse, 0, GridLoc(1, 1), 0, 0),
              TQ::GetTerrainFactor(coarse, 0, P(450, 450), 0, 0));
    // Radius one cell: nine points, three in the woods.
    EXPECT_EQ(TQ::GetMeanTerrainFactorInRadius(t, 0, P(450, 450), 0, 0, 100), want);
}

TEST(TerrainTests, MostlyUrbanAndCover)
{
    FakeTerrain t(10, 10);
    const P centre(450, 450);  // nine points at radius 100
    t.Put(3, 3, TC::kTown);
    t.Put(4, 3, TC::kFort);
    EXPECT_FALSE(TQ::IsMostlyUrban(t, centre, 100));
    t.Put(5, 5, TC::kVillage);
    EXPECT_TRUE(TQ::IsMostlyUrban(t, centre, 100));
    FakeTerrain w(10, 10);
    w.PutRect(3, 3, 5, 3, TC::kOrchard);
    EXPECT_FALSE(TQ::IsMostlyUrban(w, centre, 100));
    EXPECT_TRUE(TQ::IsMostlyCover(w, centre, 100));
    // Radius 0: the point's own cell alone.
    EXPECT_FALSE(TQ::IsMostlyCover(w, centre, 0));
    EXPECT_TRUE(TQ::IsMostlyCover(w, P(350, 350), 0));
    w.Put(4, 4, TC::kHeide);  // not cover
    EXPECT_FALSE(TQ::IsMostlyCover(w, centre, 0));
}

TEST(TerrainTests, OpenRingShare)
{
    FakeTerrain t(10, 10);
    const P centre(450, 450);
    // Radius 100 + 100: the lattice within octagonal distance 200 (13 points);
    // those farther than 100 in true distance form the ring: the four
    // diagonal neighbours and the four points two cells straight away.
    std::vector<P> pts;
    t.GetCellsInRadius(centre, 200, pts);
    ASSERT_EQ(pts.size(), 13u);
    EXPECT_EQ(TQ::GetOpenRingShare(t, centre, 100), CPodFloat::Ratio(8, 13));
    t.PutRect(0, 0, 9, 2, TC::kWoods);  // covers the ring's top point
    EXPECT_EQ(TQ::GetOpenRingShare(t, centre, 100), CPodFloat::Ratio(7, 13));
}

TEST(TerrainTests, CrossingsAndFootOnlyWater)
{
    TerrainCell c;
    EXPECT_FALSE(TQ::IsBridgeOrFerry(c));
    EXPECT_FALSE(TQ::IsCrossingPoint(c));
    c.Set(TC::kCrossingPoint, 100);
    EXPECT_TRUE(TQ::IsCrossingPoint(c));
    EXPECT_FALSE(TQ::IsBridgeOrFerry(c));
    for (int code : {TC::kHvyBridge, TC::kMedBridge, TC::kLtBridge, TC::kFerry, TC::kRailBridge}) {
        TerrainCell b;
        b.Set(code, 100);
        EXPECT_TRUE(TQ::IsBridgeOrFerry(b)) << code;
        EXPECT_FALSE(TQ::IsCrossingPoint(b)) << code;
    }

    FakeTerrain t(10, 10);
    t.Put(1, 1, TC::kStream);
    t.Put(2, 2, TC::kLake);
    EXPECT_FALSE(TQ::IsFootOnlyRiverAt(t, P(150, 150)));  // defaults: never
    t.LayerOf(TC::kStream).movement[5] = CPodFloat();
    EXPECT_TRUE(TQ::IsFootOnlyLayer(t, TC::kStream));
    EXPECT_TRUE(TQ::IsFootOnlyRiverAt(t, P(150, 150)));
    EXPECT_FALSE(TQ::IsFootOnlyRiverAt(t, P(250, 250)));
    t.LayerOf(TC::kMajorRiver).movement[1] = F(0.1);  // a lake answers for Major River
    EXPECT_TRUE(TQ::IsFootOnlyRiverAt(t, P(250, 250)));
    EXPECT_FALSE(TQ::IsFootOnlyRiverAt(t, P(350, 350)));
}

TEST(TerrainScores, OpenGroundAndRoads)
{
    FakeTerrain t(10, 10);
    int roads = 7;
    // Nine open points: 1 / 9 / 6.
    EXPECT_EQ(TQ::GetCloseTerrainScore(t, P(450, 450), 100, roads).GetRaw(), 4096 / 9 * 4096 / 24576);
    EXPECT_EQ(roads, 7);
    t.Put(4, 4, TC::kCity);
    t.Put(4, 4, TC::kRoad);
    t.Put(5, 4, TC::kMarsh);
    t.Put(5, 4, TC::kHighway);
    t.Put(5, 4, TC::kTrack);
    CPodFloat close = F(1.0) + F(5.0) + F(0.35) + F(5.0) + F(0.5);
    close.DivideBy(9);
    EXPECT_EQ(TQ::GetCloseTerrainScore(t, P(450, 450), 100, roads), close / F(6.0));
    EXPECT_EQ(roads, 9);
    CPodFloat rough = F(1.0) + F(3.0) - F(0.35) + F(5.0) - F(0.5);
    rough.DivideBy(9);
    EXPECT_EQ(TQ::GetRoughGoingScore(t, P(450, 450), 100, roads), rough / F(6.0));
    EXPECT_EQ(roads, 11);
    // A single marsh point: (1 + 5) / 1 / 6 = 1; more clamps to 1.
    FakeTerrain m(10, 10);
    m.Put(4, 4, TC::kMarsh);
    m.Put(4, 4, TC::kHighway);
    EXPECT_EQ(TQ::GetCloseTerrainScore(m, P(450, 450), 0, roads), F(1.0));
    EXPECT_EQ(TQ::GetRoughGoingScore(m, P(450, 450), 0, roads), (F(6.0) - F(0.5)) / F(6.0));
    // Weight order: Factory before Marsh in one, Marsh first in the other.
    TerrainCell c;
    c.Set(TC::kWoods, 100);
    c.Set(TC::kVillage, 100);
    EXPECT_EQ(TQ::GetCloseTerrainWeight(c), F(4.0));
    EXPECT_EQ(TQ::GetRoughGoingWeight(c), F(4.5));
}

TEST(TerrainFactors, PlacementAndPreparation)
{
    TerrainCell none;
    EXPECT_EQ(TQ::GetPlacementFactorA(none), F(0.005));
    EXPECT_EQ(TQ::GetPlacementFactorB(none), F(0.005));
    EXPECT_EQ(TQ::GetPlacementFactorC(none), F(0.005));
    TerrainCell c;
    c.Set(TC::kTown, 100);
    c.Set(TC::kWoods, 100);
    EXPECT_EQ(TQ::GetPlacementFactorA(c), F(0.1));
    EXPECT_EQ(TQ::GetPlacementFactorB(c), F(0.6));
    EXPECT_EQ(TQ::GetPlacementFactorC(c), F(0.2));
    TerrainCell b;
    b.Set(TC::kBeach, 100);
    b.Set(TC::kLightWoods, 100);
    EXPECT_EQ(TQ::GetPlacementFactorA(b), F(0.01));
    EXPECT_EQ(TQ::GetPlacementFactorB(b), F(0.2));
    EXPECT_EQ(TQ::GetPlacementFactorC(b), F(0.02));

    EXPECT_EQ(TQ::GetPreparationTimeFactor(none), F(1.0));
    EXPECT_EQ(TQ::GetPreparationTimeFactor(c), F(0.5));
    TerrainCell u;
    u.Set(TC::kFort, 100);
    u.Set(TC::kVillage, 100);
    EXPECT_EQ(TQ::GetPreparationTimeFactor(u), F(0.75));
    EXPECT_EQ(TQ::GetDigInTime(u).GetMinutes(), 120u);
    EXPECT_EQ(TQ::GetEntrenchTime(u).GetMinutes(), 2880u);
}

TEST(TerrainSlope, CellAndPointSlopes)
{
    FakeTerrain t(5, 5);
    t.SetHeight(2, 2, 100);
    t.SetHeight(3, 3, 241);
    EXPECT_EQ(TQ::GetCellSlope(t, 2, 2), F(1.0));  // 141 over the diagonal 141
    t.SetHeight(2, 1, 150);
    EXPECT_EQ(TQ::GetCellSlope(t, 2, 2), F(1.0));  // 50 over 100 is less
    EXPECT_EQ(TQ::GetCellSlope(t, 0, 0), F(0.0));
    // Last column: the missing right-hand neighbours are ignored.
    FakeTerrain e(5, 5);
    e.SetHeight(4, 2, 30);
    EXPECT_EQ(TQ::GetCellSlope(e, 4, 2), CPodFloat::Ratio(30, 100));
    EXPECT_EQ(TQ::GetSlope(e, P(450, 250)), CPodFloat::Ratio(30, 100));
    EXPECT_EQ(TQ::GetSlope(t, P(250, 250)), F(1.0));
    EXPECT_EQ(TQ::GetSlope(t, P(0, 0)), F(0.0));
    // From (1, 1): 150 straight up beats 100 over the diagonal.
    EXPECT_EQ(TQ::GetSlope(t, P(150, 150)), CPodFloat::Ratio(150, 100));
    EXPECT_EQ(TQ::GetCellSlope(t, 3, 2), CPodFloat::Ratio(241, 100));
    EXPECT_EQ(TQ::GetCellSlope(t, 1, 2), CPodFloat::Ratio(150, 141));
}

// The slope against every neighbour's own, over random heights and cell
// sizes, the table's edges included.
TEST(TerrainSlope, CellSlopeIsTheSteepestOfTheEightNeighbours)
{
    std::mt19937 rng(31);
    for (int cellSize : {1, 7, 12, 100, 300, 1000}) {
        FakeTerrain t(6, 5, cellSize);
        for (int round = 0; round < 40; ++round) {
            // Flat stretches and single steps as well as rough ground.
            const int spread = round % 4 == 0 ? 1 : (round % 4 == 1 ? 3 : 2048);
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 6; ++column)
                    t.SetHeight(column, row, int(rng() % uint32_t(spread)) * (spread == 3 ? 600 : 1));
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 6; ++column) {
                    CPodFloat steepest;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nc = column + dx, nr = row + dy;
                            if ((dx == 0 && dy == 0) || nc < 0 || nc >= 6 || nr < 0 || nr >= 5)
                                continue;
                            steepest = std::max(steepest, TQ::SlopeOver(t.GetCellHeight(nc, nr) - t.GetCellHeight(column, row),
                                                                        dx != 0 && dy != 0 ? t.GetDiagonalStepLength()
                                                                                           : cellSize));
                        }
                    ASSERT_EQ(TQ::GetCellSlope(t, column, row), steepest) << cellSize << " " << column << "," << row;
                }
        }
    }
}

TEST(TerrainVisibility, GridMeanReduction)
{
    GridLoc::SetCellSize(300);
    FakeTerrain t(12, 12);
    // Lattice points of grid cell (1, 1) at columns 3-5, rows 3-5; woods on
    // alternate points, a town (with woods) at one more.
    t.Put(3, 3, TC::kWoods);
    t.Put(5, 3, TC::kWoods);
    t.Put(4, 4, TC::kWoods);
    t.Put(3, 5, TC::kTown);
    CPodFloat want = F(0.5) * 3 + F(0.2);
    want.DivideBy(9);
    EXPECT_EQ(TQ::ComputeGridMeanVisibilityReduction(t, GridLoc(1, 1)), want);
    // Cells as large as the grid cells: the value at the centre.
    FakeTerrain coarse(4, 4, 300);
    coarse.Put(1, 1, TC::kTown);
    EXPECT_EQ(TQ::ComputeGridMeanVisibilityReduction(coarse, GridLoc(1, 1)), F(0.2));
    EXPECT_EQ(TQ::ComputeGridMeanVisibilityReduction(coarse, GridLoc(2, 1)), F(0.0));
}
