#include "FakeTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;

namespace {

// Observer in the centre of cell (0, 2), target `cells` cells east.
LineOfSightRequest Across(int cells, int column = 0, int state = 0)
{
    LineOfSightRequest r;
    r.observer = P(50, 250);
    r.target = P(50 + 100 * cells, 250);
    r.light = 6;
    r.weather = 0;
    r.targetState = state;
    r.column = column;
    return r;
}

int Vis(const FakeTerrain& t, const LineOfSightRequest& r, int a = 0, int b = 0)
{
    return SightLine::GetVisibility(t, r, a, b).GetRaw();
}

}  // namespace

TEST(LineOfSight, SamePointSeesWithTheLightFactor)
{
    FakeTerrain t(20, 5);
    EXPECT_EQ(Vis(t, Across(0)), 4096);
    LineOfSightRequest dusk = Across(0);
    dusk.light = 0;
    t.SetLight(0, CPodFloat(0.5));
    EXPECT_EQ(Vis(t, dusk), 2048);
}

TEST(LineOfSight, OpenGroundFallsByOneRangeStepPerCell)
{
    FakeTerrain t(30, 5);
    // Range loss per step 100 / 9999 = 40 raw; 11 steps examined at 1000.
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40);
    EXPECT_EQ(Vis(t, Across(1)), 4096 - 2 * 40);
    EXPECT_NEAR(CPodFloatToDouble(SightLine::GetVisibility(t, Across(10), 0, 0)), 0.89, 0.005);
    // Haze: range 9999 x 0.5 = 4999, loss 81 raw per step.
    t.SetWeather(1, CPodFloat(0.5));
    LineOfSightRequest haze = Across(10);
    haze.weather = 1;
    EXPECT_EQ(Vis(t, haze), 4096 - 11 * 81);
}

TEST(LineOfSight, BaseRangeByWhatHidesTheTarget)
{
    FakeTerrain t(30, 5);
    t.Put(12, 2, TC::kWoods);
    t.Put(14, 2, TC::kLightWoods);
    t.Put(16, 2, TC::kTown);
    t.Put(16, 2, TC::kWoods);  // urban group wins over the woods
    t.Put(18, 2, TC::kPolder);
    t.Put(18, 2, TC::kOrchard);
    const struct { int cell, state, range; } cases[] = {
        {12, 0, 1000}, {12, 1, 1500}, {12, 2, 2000}, {14, 0, 2000}, {14, 1, 3000}, {14, 2, 4000},
        {16, 0, 1000}, {16, 2, 2000}, {18, 1, 1500}, {10, 0, 9999}, {10, 2, 9999}, {12, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SightLine::GetBaseVisualRange(t, Across(c.cell, 0, c.state)), c.range) << c.cell << " " << c.state;
    }
    EXPECT_EQ(SightLine::GetEffectiveRange(1000, CPodFloat(1), CPodFloat(1)), 1000);
    EXPECT_EQ(SightLine::GetEffectiveRange(9999, CPodFloat(0.25), CPodFloat(1)), 2499);
}

TEST(LineOfSight, BeyondTheRangeIsZero)
{
    FakeTerrain t(40, 5);
    t.Put(12, 2, TC::kWoods);
    EXPECT_EQ(Vis(t, Across(12)), 0);  // 1200 > 1000
    // The radii widen the reach.
    EXPECT_EQ(Vis(t, Across(12, 9, 2), 0, 0), 4096 - 13 * 204);  // firing: range 2000
    EXPECT_EQ(Vis(t, Across(12, 9), 100, 50), 0);   // 1200 > 100 + 1000 + 50
}

TEST(LineOfSight, TargetInWoodsTakesTheReductionOnce)
{
    FakeTerrain t(30, 5);
    t.Put(5, 2, TC::kWoods);
    // Firing: range 2000, loss 204 raw; six steps; woods 0.5.
    EXPECT_EQ(Vis(t, Across(5, 2, 2)), 4096 - 6 * 204 - 2048);
    EXPECT_EQ(Vis(t, Across(5, 0, 0)), 0);  // deployed: cut off
}

TEST(LineOfSight, MaskingByWoodsBetween)
{
    FakeTerrain t(30, 5);
    t.Put(5, 2, TC::kWoods);
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40 - 2048);
    t.Put(6, 2, TC::kWoods);
    EXPECT_EQ(Vis(t, Across(10)), 0);
    // A wood beside the line does nothing.
    FakeTerrain u(30, 5);
    u.PutRect(3, 0, 7, 1, TC::kWoods);
    EXPECT_EQ(Vis(u, Across(10)), 4096 - 11 * 40);
}

TEST(LineOfSight, AreaAndVegetationInOneCellCountTheVegetationHalf)
{
    FakeTerrain t(30, 5);
    t.Put(5, 2, TC::kPolder);
    t.Put(5, 2, TC::kWoods);
    // Polder 0.2 (819 raw) plus half the woods 0.5 (1024).
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40 - 819 - 1024);
}

TEST(LineOfSight, LineAboveTheObstaclesSeesOver)
{
    FakeTerrain t(30, 5);
    for (int c = 0; c < 30; ++c) t.SetHeight(c, 2, 100);
    t.SetHeight(5, 2, 0);
    t.SetHeight(6, 2, 0);
    t.PutRect(5, 2, 6, 2, TC::kWoods);  // trees 10 high in a hollow 100 deep
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40);
    // The same wood on the level: obstacle top within 2 of the line.
    t.SetHeight(5, 2, 90);
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40 - 2048);
}

TEST(LineOfSight, AnAreaObstacleExactlyTwoBelowTheLineCounts)
{
    // The line falls from 22 to 2 over ten steps: 12 over the town at step 5,
    // whose obstacle height 10 is just within the clearance of 2.
    FakeTerrain t(30, 5);
    t.SetHeight(0, 2, 20);
    t.SetHeight(10, 2, 2);
    t.Put(5, 2, TC::kTown);
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40 - 1352);  // town 0.33
    // One higher (13 over the town): clear.
    t.SetHeight(0, 2, 22);
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40);
}

TEST(LineOfSight, GroundAboveTheLineMasksEveryLaterStep)
{
    FakeTerrain t(30, 5);
    t.SetHeight(8, 2, 50);  // a bank near the target
    // Steps 0-7 pay 40; from step 8 on each pays 819 + 40.
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 8 * 40 - 3 * (819 + 40));
    t.SetHeight(8, 2, 0);
    t.SetHeight(5, 2, 50);  // a ridge half way: six masked steps end the view
    EXPECT_EQ(Vis(t, Across(10)), 0);
}

TEST(LineOfSight, FourthUrbanCellBlocks)
{
    FakeTerrain t(30, 5);
    // Column 9 has no reduction, so only the urban count can stop the line.
    t.PutRect(3, 2, 5, 2, TC::kTown);
    EXPECT_EQ(Vis(t, Across(10, 9)), 4096 - 11 * 40);
    t.Put(7, 2, TC::kVillage);
    EXPECT_EQ(Vis(t, Across(10, 9)), 0);
    // Urban cells under a line that clears them do not count.
    FakeTerrain hill(30, 5);
    for (int c = 0; c < 30; ++c) hill.SetHeight(c, 2, 200);
    hill.PutRect(3, 2, 7, 2, TC::kTown);
    for (int c = 3; c <= 7; ++c) hill.SetHeight(c, 2, 100);
    EXPECT_EQ(Vis(hill, Across(10, 9)), 4096 - 11 * 40);
}

TEST(LineOfSight, RoadColumnTargetZoneShrinksTheReductions)
{
    FakeTerrain t(30, 5);
    t.PutRect(3, 2, 5, 2, TC::kTown);
    t.PutRect(3, 2, 5, 2, TC::kRoad);
    LineOfSightRequest r = Across(5);
    r.targetState = 1;  // town base range 1500: loss 273 raw
    r.column = 1;       // personnel moving
    EXPECT_EQ(Vis(t, r), 0);  // 4096 - 6 x 273 - 3 x 819 is under the cut-off
    r.targetFormation = 1;
    // Steps 3-5 carry the road: town 0.2 moving (819) halves to 409.
    EXPECT_EQ(Vis(t, r), 4096 - 6 * 273 - 3 * 409);
    // Before the last three steps the rule does not apply.
    t.Put(2, 2, TC::kVillage);
    t.Put(2, 2, TC::kRoad);
    EXPECT_EQ(Vis(t, r), 0);  // fourth urban cell
    t.Cell(2, 2).Clear();
    t.Put(2, 2, TC::kPolder);
    t.Put(2, 2, TC::kRoad);
    EXPECT_EQ(Vis(t, r), 4096 - 6 * 273 - 3 * 409 - 492);  // polder 0.12 in full
    // Woods in the zone: a fifth.
    FakeTerrain w(30, 5);
    w.Put(4, 2, TC::kWoods);
    w.Put(4, 2, TC::kTrack);
    LineOfSightRequest q = Across(5, 2, 2);  // firing, range 9999
    q.targetFormation = 1;
    EXPECT_EQ(Vis(w, q), 4096 - 6 * 40 - 2048 / 5);
}

TEST(LineOfSight, ObserverRadiusBeyondTheTargetGivesTheLight)
{
    FakeTerrain t(30, 5);
    t.PutRect(1, 2, 9, 2, TC::kWoods);
    EXPECT_EQ(Vis(t, Across(3), 400, 0), 4096);
    // Radii skip the cells next to either end.
    t = FakeTerrain(30, 5);
    t.Put(0, 2, TC::kHeide);
    t.Put(10, 2, TC::kHeide);
    EXPECT_EQ(Vis(t, Across(10)), 4096 - 11 * 40 - 2 * 246);
    EXPECT_EQ(Vis(t, Across(10), 1, 60), 4096 - 9 * 40);  // steps 1..9
    // First and last examined step the same: that one step is examined.
    t.Put(1, 2, TC::kWoods);
    EXPECT_EQ(Vis(t, Across(2), 120, 60), 4096 - 40 - 2048);
}

TEST(LineOfSight, VisibilityTableBitClearBlocksEvenNeighbours)
{
    FakeTerrain t(30, 5);
    // Coarse cells of 500: 6 x 1, one byte per source cell. Cell 0 sees 0 and 2.
    t.SetVisibilityTable({0x05, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F}, 6, 500, 1);
    EXPECT_EQ(Vis(t, Across(1)), 4096 - 2 * 40);
    EXPECT_EQ(Vis(t, Across(6)), 0);   // (650, 250) is coarse cell 1
    EXPECT_EQ(Vis(t, Across(11)), 4096 - 12 * 40);
    EXPECT_FALSE(SightLine::IsPairInVisibilityTable(nullptr, 0, 6, 500, 1, P(0, 0), P(600, 0)));
    EXPECT_TRUE(SightLine::IsPairInVisibilityTable(nullptr, 0, 0, 0, 0, P(0, 0), P(600, 0)));
    // A damaged table shorter than its parameters claim holds nothing beyond.
    const uint8_t shortTable[1] = {0xFF};
    EXPECT_FALSE(SightLine::IsPairInVisibilityTable(shortTable, 1, 6, 500, 1, P(600, 0), P(0, 0)));
}

// The early answer a sighting pass asks before the target's classes: a pair
// it calls out of reach must see nothing in any state, column or formation,
// over random ground, light, weather, places and radii; it must answer as the
// distance against the widest state's range does, right at the edge too; and
// it must call some pairs out of reach and leave some that see.
TEST(LineOfSight, BeyondEveryRangeSeesNothingInAnyState)
{
    FakeTerrain t(60, 60);
    std::mt19937 rng(2024);
    const int codes[] = {TC::kWoods, TC::kLightWoods, TC::kTown, TC::kOrchard, TC::kPolder, TC::kHeide};
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 60; ++c)
            if (rng() % 3 == 0) t.Put(c, r, codes[rng() % 6]);
    t.SetLight(2, CPodFloat(0.3));
    t.SetWeather(3, CPodFloat(0.4));
    const auto coordinate = [&] { return int32_t(rng() % 6000); };
    int beyond = 0;
    int seen = 0;
    for (int i = 0; i < 3000; ++i) {
        LineOfSightRequest r;
        r.observer = P(coordinate(), coordinate());
        // Near pairs as often as far ones, and sometimes the same point.
        r.target = i % 2 ? P(coordinate(), coordinate())
                         : P(std::clamp(r.observer.GetX() + int32_t(rng() % 4001) - 2000, 0, 5999),
                             std::clamp(r.observer.GetY() + int32_t(rng() % 4001) - 2000, 0, 5999));
        if (i % 97 == 0) r.target = r.observer;
        r.light = int(rng() % 7);
        r.weather = int(rng() % 5);
        const int a = int(rng() % 400);
        const int b = int(rng() % 400);
        LineOfSightRequest widest = r;
        widest.targetState = SightLine::kMostExposedState;
        const int range = SightLine::GetRange(t, widest, t.GetLightVisibilityFactor(r.light));
        if (i % 5 == 1) {
            // Right at the edge of the reach, where the shortcuts must not guess.
            const int32_t reach = a + b + range + int32_t(rng() % 41) - 20;
            const double angle = double(rng() % 6283) / 1000;
            r.target = P(std::clamp(r.observer.GetX() + int32_t(reach * std::cos(angle)), 0, 5999),
                         std::clamp(r.observer.GetY() + int32_t(reach * std::sin(angle)), 0, 5999));
        }
        const bool out = SightLine::IsBeyondEveryRange(t, r, a, b);
        const CPodFloat distance = CPodFloat::Hypot(CPodFloat(r.target.GetX() - r.observer.GetX()),
                                                    CPodFloat(r.target.GetY() - r.observer.GetY()));
        widest.target = r.target;
        const int widestRange = SightLine::GetRange(t, widest, t.GetLightVisibilityFactor(r.light));
        ASSERT_EQ(out, r.target != r.observer && distance > CPodFloat(a + widestRange + b)) << i;
        beyond += out;
        for (int state = -1; state <= 3; ++state) {
            for (int formation : {0, SightLine::kRoadColumn}) {
                LineOfSightRequest asked = r;
                asked.targetState = state;
                asked.targetKind = int(rng() % 3);
                asked.column = state < 0 || state > 2 ? 9 : 3 * asked.targetKind + state;
                asked.targetFormation = formation;
                const CPodFloat v = SightLine::GetVisibility(t, asked, a, b);
                if (out)
                    ASSERT_EQ(v.GetRaw(), 0) << i << " state " << state;
                seen += v > CPodFloat();
            }
        }
    }
    EXPECT_GT(beyond, 300);
    EXPECT_GT(seen, 300);
}

// The reach test keeps the target's cell for the line: the line must give
// what it gives reading the cell itself, whatever classes the target is given
// between, and read it afresh for a target moved since.
TEST(LineOfSight, ATargetCellKeptByTheReachTestGivesTheLinesOwnVisibility)
{
    FakeTerrain t(60, 60);
    std::mt19937 rng(99);
    const int codes[] = {TC::kWoods, TC::kLightWoods, TC::kTown, TC::kOrchard, TC::kPolder, TC::kHeide};
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c < 60; ++c) {
            t.SetHeight(c, r, 60 + int(30 * std::cos(c / 5.0) * std::sin(r / 9.0)) + int(rng() % 7));
            if (rng() % 3 == 0) t.Put(c, r, codes[rng() % 6]);
        }
    }
    t.SetLight(2, CPodFloat(0.3));
    const auto coordinate = [&] { return int32_t(rng() % 6000); };
    int taken = 0;
    int moved = 0;
    for (int i = 0; i < 4000; ++i) {
        LineOfSightRequest r;
        r.observer = P(coordinate(), coordinate());
        r.target = P(std::clamp(r.observer.GetX() + int32_t(rng() % 6001) - 3000, 0, 5999),
                     std::clamp(r.observer.GetY() + int32_t(rng() % 6001) - 3000, 0, 5999));
        r.light = rng() % 2 ? 6 : 2;
        r.weather = int(rng() % 3);
        const int a = int(rng() % 300);
        const int b = int(rng() % 300);
        SightTargetCell kept;
        if (SightLine::IsBeyondEveryRange(t, r, a, b, &kept))
            continue;
        r.targetState = int(rng() % 3);
        r.targetKind = int(rng() % 3);
        r.column = 3 * r.targetKind + r.targetState;
        r.targetFormation = rng() % 3 == 0 ? SightLine::kRoadColumn : 0;
        if (i % 4 == 0) {
            r.target = P(std::clamp(r.target.GetX() + int32_t(rng() % 801) - 400, 0, 5999),
                         std::clamp(r.target.GetY() + int32_t(rng() % 801) - 400, 0, 5999));
            moved += kept.known && kept.target != r.target;
        } else {
            taken += kept.known;
        }
        ASSERT_EQ(SightLine::GetVisibility(t, r, a, b, &kept).GetRaw(), SightLine::GetVisibility(t, r, a, b).GetRaw())
            << "line " << i;
    }
    // The sample reaches both cases.
    EXPECT_GT(taken, 500);
    EXPECT_GT(moved, 200);
}

TEST(LineOfSight, IsVisibleDrawsOncePerCall)
{
    FakeTerrain t(30, 5);
    ZRRandom::SetSeed(12345);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(SightLine::IsVisible(t, Across(0), 0, 0));
    const int after = ZRRandom::GetSeed();
    ZRRandom::SetSeed(12345);
    for (int i = 0; i < 50; ++i) ZRRandom::Draw();
    EXPECT_EQ(ZRRandom::GetSeed(), after);
    t.Put(3, 2, TC::kWoods);
    t.Put(4, 2, TC::kWoods);
    EXPECT_FALSE(SightLine::IsVisible(t, Across(6), 0, 0));
    ZRRandom::SetSeed(0);
}

TEST(SightLineSampling, PointsPerCellAndTheTargetLast)
{
    FakeTerrain t(30, 5);
    t.SetHeight(0, 0, 10);
    t.SetHeight(2, 0, 40);
    std::vector<P> pts;
    const CPodFloat dh = SightLine::SampleSightLine(t, P(0, 0), P(250, 0), pts);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[0], P(0, 0));
    EXPECT_EQ(pts[1], P(100, 0));
    EXPECT_EQ(pts[2], P(200, 0));
    EXPECT_EQ(pts[3], P(250, 0));
    EXPECT_EQ(dh, CPodFloat(28) / 4);
    const CPodFloat same = SightLine::SampleSightLine(t, P(70, 70), P(70, 70), pts);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(same, CPodFloat());
    // Diagonal: steps of 70.7 in both axes, truncated.
    SightLine::SampleSightLine(t, P(0, 0), P(300, 300), pts);
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts[1], P(70, 70));
    EXPECT_EQ(pts[5], P(300, 300));
}

TEST(SightLineSampling, LongLinesAreNotLimitedToAThousandPoints)
{
    FakeTerrain t(10, 1, 10);  // cells of 10: 9999 is a thousand steps
    FakeTerrain big(1000, 2, 10);
    std::vector<P> pts;
    SightLine::SampleSightLine(big, P(0, 5), P(9990, 5), pts);
    ASSERT_EQ(pts.size(), 1000u);
    SightLine::SampleSightLine(big, P(0, 5), P(9999, 5), pts);
    ASSERT_EQ(pts.size(), 1001u);
    EXPECT_EQ(pts.back(), P(9999, 5));
    EXPECT_EQ(pts[500], P(5000, 5));  // 9999 / 999.9 steps: 10 each
    LineOfSightRequest r;
    r.observer = P(0, 5);
    r.target = P(9999, 5);
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(big, r, prof, 0, 0);
    EXPECT_FALSE(prof.empty());
}

TEST(VisibilityProfile, OpenGroundSamplesFallStepByStep)
{
    FakeTerrain t(30, 5);
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(t, Across(10), prof, 0, 0);
    ASSERT_EQ(prof.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(prof[i].point, P(50 + 100 * i, 250));
        EXPECT_EQ(prof[i].visibility.GetRaw(), 4096 - (i + 1) * 40) << i;
    }
    // Observer radius: the first samples read 1.0 and cost nothing; a
    // target radius leaves the last samples at the last value.
    SightLine::GetVisibilityProfile(t, Across(10), prof, 200, 200);
    ASSERT_EQ(prof.size(), 11u);
    EXPECT_EQ(prof[0].visibility, CPodFloat(1));
    EXPECT_EQ(prof[1].visibility, CPodFloat(1));
    EXPECT_EQ(prof[2].visibility.GetRaw(), 4096 - 40);
    EXPECT_EQ(prof[8].visibility.GetRaw(), 4096 - 7 * 40);  // last examined: 11 - 2 - 1
    EXPECT_EQ(prof[10].visibility.GetRaw(), 4096 - 7 * 40);
}

TEST(VisibilityProfile, GroundLevelWithTheLineDoesNotMask)
{
    // From 9 + 2 down to 0 over 11 samples: the line drops exactly 1 a
    // sample and meets a bank of 5 at sample 5 and the ground at the target.
    FakeTerrain t(30, 5);
    t.SetHeight(0, 2, 9);
    t.SetHeight(5, 2, 5);
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(t, Across(10), prof, 0, 0);
    ASSERT_EQ(prof.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(prof[i].visibility.GetRaw(), 4096 - (i + 1) * 40) << i;
    t.SetHeight(5, 2, 6);  // a little higher: masked from there on
    SightLine::GetVisibilityProfile(t, Across(10), prof, 0, 0);
    ASSERT_EQ(prof.size(), 9u);  // 0.2 more each sample until the cut-off
    EXPECT_EQ(prof[5].visibility.GetRaw(), 4096 - 6 * 40 - 819);
}

TEST(VisibilityProfile, LightCountsTwiceAndLayersCountWithoutHeights)
{
    FakeTerrain t(30, 5);
    for (int c = 0; c < 30; ++c) t.SetHeight(c, 2, 100);
    t.SetHeight(5, 2, 0);
    t.Put(5, 2, TC::kWoods);  // far below the line, still counts in the profile
    t.SetLight(0, CPodFloat(0.5));
    LineOfSightRequest r = Across(10);
    r.light = 0;  // range 4999: 81 raw per step
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(t, r, prof, 0, 0);
    // The woods end the profile at sample 5; the samples before stay.
    ASSERT_EQ(prof.size(), 5u);
    EXPECT_EQ(prof[0].visibility.GetRaw(), (2048 - 81) / 2);
    EXPECT_EQ(prof[4].visibility.GetRaw(), (2048 - 5 * 81) / 2);
    // The point-to-point test sees over the hollow.
    EXPECT_EQ(Vis(t, r), 2048 - 11 * 81);
}

TEST(VisibilityProfile, StopsAtTheCutOffAndAtTheFourthUrbanCell)
{
    FakeTerrain t(30, 5);
    t.Put(5, 2, TC::kWoods);
    t.Put(6, 2, TC::kWoods);
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(t, Across(10), prof, 0, 0);
    ASSERT_EQ(prof.size(), 6u);
    EXPECT_EQ(prof[5].visibility.GetRaw(), 4096 - 6 * 40 - 2048);

    FakeTerrain u(30, 5);
    u.PutRect(2, 2, 5, 2, TC::kVillage);
    SightLine::GetVisibilityProfile(u, Across(10, 9), prof, 0, 0);
    EXPECT_EQ(prof.size(), 5u);  // samples 0..4; the fourth village cell stops it

    // Out of range leaves the vector untouched.
    FakeTerrain w(150, 5);
    prof.assign(3, {P(1, 1), CPodFloat(1)});
    SightLine::GetVisibilityProfile(w, Across(101), prof, 0, 0);
    EXPECT_EQ(prof.size(), 3u);
}

TEST(VisibilityProfile, RoadColumnZoneOnTheLastThreeSamples)
{
    FakeTerrain t(30, 5);
    t.PutRect(9, 2, 10, 2, TC::kTown);
    t.PutRect(9, 2, 10, 2, TC::kRoad);
    LineOfSightRequest r = Across(10, 1, 1);  // personnel moving: town 0.2, range 1500 (273 raw a step)
    std::vector<VisibilityProfilePoint> prof;
    SightLine::GetVisibilityProfile(t, r, prof, 0, 0);
    ASSERT_EQ(prof.size(), 10u);  // the town in full ends it at the last sample
    EXPECT_EQ(prof[9].visibility.GetRaw(), 4096 - 10 * 273 - 819);
    r.targetFormation = 1;
    SightLine::GetVisibilityProfile(t, r, prof, 0, 0);
    ASSERT_EQ(prof.size(), 11u);  // halved in the zone
    EXPECT_EQ(prof[10].visibility.GetRaw(), 4096 - 11 * 273 - 2 * 409);

    // Vegetation in the zone: a fifth, a tenth beside an area layer.
    FakeTerrain w(30, 5);
    w.Put(10, 2, TC::kWoods);
    w.Put(10, 2, TC::kTrack);
    w.Put(9, 2, TC::kWoods);
    w.Put(9, 2, TC::kPolder);
    w.Put(9, 2, TC::kTrack);
    w.Put(7, 2, TC::kPolder);  // before the zone: in full
    w.Put(7, 2, TC::kTrack);
    LineOfSightRequest q = Across(10, 2, 2);  // firing in woods: range 2000 (204 a step)
    q.targetFormation = 1;
    SightLine::GetVisibilityProfile(w, q, prof, 0, 0);
    ASSERT_EQ(prof.size(), 11u);
    // Polder 0.12 firing (492) in full, then / 5, woods 0.5 (2048) / 10, then woods / 5.
    EXPECT_EQ(prof[10].visibility.GetRaw(), 4096 - 11 * 204 - 492 - 492 / 5 - 2048 / 10 - 2048 / 5);
}
