#include "ai/intel/RouteCalculation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/RouteMapSupport.h"

using namespace maptest;
using P = ZRPoint<int32_t>;

TEST(RouteCalculationTest, ConstructedAndResetValues)
{
    RouteCalculation c;
    EXPECT_TRUE(c.GetStartPoint().IsNull());
    EXPECT_TRUE(c.GetStartJoinPoint().IsNull());
    EXPECT_TRUE(c.GetEndJoinPoint().IsNull());
    EXPECT_TRUE(c.GetEndPoint().IsNull());
    EXPECT_EQ(c.GetViaValue(), 7);
    EXPECT_EQ(c.GetViaMatching(), 12);
    EXPECT_EQ(c.GetCellStepFactor(), 100);
    EXPECT_EQ(c.GetHaltValue(), CPodFloat());
    EXPECT_FALSE(c.IsStrictJoins() || c.IsLowThreshold() || c.IsEarlyFirstHalt());

    c.SetStartPoint(P(5, 5));
    c.SetOccupancyOption(1);
    c.SetGridVariant(2);
    c.SetCellStepFactor(600);
    c.SetLowThreshold(true);
    c.SetViaValue(3);
    c.SetViaPoints({P(1, 1), P(2, 2)});
    c.GetExcludedPoints().push_back({P(1, 2), 300});
    const RouteCalculation copy = c;
    c.Reset();
    EXPECT_TRUE(c.GetStartPoint().IsNull());
    EXPECT_EQ(c.GetOccupancyOption(), 0);
    EXPECT_EQ(c.GetGridVariant(), 0);
    EXPECT_EQ(c.GetCellStepFactor(), 100);
    EXPECT_FALSE(c.IsLowThreshold());
    EXPECT_EQ(c.GetViaValue(), 7);
    // The two lists survive a reset; a copy takes everything.
    EXPECT_EQ(c.GetViaPoints().size(), 2u);
    ASSERT_EQ(c.GetExcludedPoints().size(), 1u);
    EXPECT_EQ(c.GetExcludedPoints()[0].radius, 300);
    EXPECT_EQ(copy.GetStartPoint(), P(5, 5));
    EXPECT_EQ(copy.GetCellStepFactor(), 600);
    EXPECT_EQ(copy.GetViaPoints().size(), 2u);
}

TEST(RouteCalculationTest, LegGridsAndOwnStrength)
{
    CPtr<MapMovementTable> a = TableFromText({"."}), b = TableFromText({"."}), e = TableFromText({"."});
    RouteCalculation c;
    c.SetStartLegGrid(a);
    c.SetMainLegGrid(b);
    c.SetEndLegGrid(e);
    EXPECT_EQ(c.GetLegGrid(0), a.Get());
    EXPECT_EQ(c.GetLegGrid(1), b.Get());
    EXPECT_EQ(c.GetLegGrid(2), e.Get());
    EXPECT_EQ(c.GetLegGrid(3), nullptr);
    EXPECT_EQ(c.GetLegGrid(-1), nullptr);

    c.SetOwnStrength(1000, CPodFloat(3.0));
    EXPECT_EQ(c.GetOwnStrength(), 333);
    c.SetOwnStrength(-7, CPodFloat(2.0));
    EXPECT_EQ(c.GetOwnStrength(), -3);  // toward zero
    c.SetOwnStrength(10, CPodFloat(0.5));
    EXPECT_EQ(c.GetOwnStrength(), 20);
}

TEST(RouteCalculationTest, ExposureFigures)
{
    RouteCalculation c;
    struct Case {
        int strength, exposure;
        int speedRaw;     // GetExposureSpeedFactor
        int percent;      // GetSearchSpeedPercent
        int ratioRaw;     // GetExposureRatio
        bool significant;
    } cases[] = {
        {100, 0, 4096, 100, 4096, false},
        {100, 100, 2948, 9, 372, true},      // equal strength: 0.7197
        {0, 50, 2048, 9, 372, true},         // no strength: s and v at their floors
        {1000, 100, 3686, 50, 2048, false},  // ten times stronger: 0.9; v = 100; r = 1
        {100, 1000, 2048, 9, 372, true},     // a tenth: s raised to 0.33
        {100, 150, 2459, 9, 372, true},      // s = 0.666: the lower branch
        {50000, 10, 3686, 99, 4056, false},  // v capped at 10000; r at 100
    };
    for (const Case& k : cases) {
        c.SetOwnStrength(k.strength);
        EXPECT_EQ(c.GetExposureSpeedFactor(k.exposure).GetRaw(), k.speedRaw) << k.strength << "/" << k.exposure;
        EXPECT_EQ(c.GetSearchSpeedPercent(k.exposure), k.percent) << k.strength << "/" << k.exposure;
        EXPECT_EQ(c.GetExposureRatio(k.exposure).GetRaw(), k.ratioRaw) << k.strength << "/" << k.exposure;
        EXPECT_EQ(c.IsSignificantExposure(k.exposure), k.significant) << k.strength << "/" << k.exposure;
    }
    // The search percentages at the three marks.
    for (auto [strength, percent] : {std::pair{10, 9}, std::pair{100, 50}, std::pair{10000, 99}}) {
        c.SetOwnStrength(strength);
        EXPECT_EQ(c.GetSearchSpeedPercent(10), percent);
    }
    // The low threshold: significant only below a fifth.
    c.SetOwnStrength(100);
    c.SetLowThreshold(true);
    EXPECT_FALSE(c.IsSignificantExposure(100));
    EXPECT_FALSE(c.IsSignificantExposure(500));  // r = 0.2 exactly
    EXPECT_TRUE(c.IsSignificantExposure(600));
}

TEST(RouteCalculationTest, ExposureAtAndLayerCells)
{
    const uint16_t exposure[6] = {100, 200, 300, 400, 500, 600};  // 3 x 2 cells of 300
    const uint16_t cover[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t codes[6] = {0, 1, 2, 3, 4, 5};                 // 3 x 2 cells of 500
    RouteCalculation c;
    c.SetExposureLayer(exposure, 3, 2, 300);
    c.SetOpposingCoverLayer(cover);
    c.SetControlLayer(codes, 3, 2, 500);
    c.SetControlPenalty(7);
    // Control values 0, 1 and 5 add nothing; 2 all, 3 a quarter, 4 a half.
    const int added[6] = {0, 0, 7, 1, 3, 0};
    for (int code = 0; code < 6; ++code) {
        EXPECT_EQ(c.GetExposureAt(0, code), 100 + added[code]) << code;
    }
    EXPECT_EQ(c.GetLayerIndex(P(650, 350)), 5);
    EXPECT_EQ(c.GetControlIndex(P(650, 350)), 1);
    EXPECT_EQ(c.GetOpposingCover(c.GetLayerIndex(P(650, 350))), 6);
    // Off the layers: nothing is read.
    EXPECT_EQ(c.GetLayerIndex(P(900, 10)), -1);
    EXPECT_EQ(c.GetLayerIndex(P(10, 600)), -1);
    EXPECT_EQ(c.GetLayerIndex(P(-1, 10)), -1);
    EXPECT_EQ(c.GetControlIndex(P(1500, 10)), -1);
    EXPECT_EQ(c.GetExposureAt(-1, -1), 0);
    EXPECT_EQ(c.GetExposureAt(6, 2), 7);
    EXPECT_EQ(c.GetExposureAt(2, 6), 300);
    EXPECT_EQ(c.GetOpposingCover(99), 0);
    c.SetExposureLayer(nullptr, 3, 2, 300);
    EXPECT_EQ(c.GetExposureAt(0, 2), 7);
}

// No exposure means GetExposureAt answers 0 for every pair of indices: each
// layer by itself and together, with penalties whose quarter or half rounds
// to nothing, and a layer changed in place between the questions.
TEST(RouteCalculationTest, NoExposureAgreesWithEveryExposureAt)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> exposure;  // 3 x 2, or none
        std::vector<uint8_t> control;    // 2 x 2, or none
        int32_t penalty;
    };
    const Case cases[] = {
        {"no layers", {}, {}, 50},
        {"zero exposure", {0, 0, 0, 0, 0, 0}, {}, 50},
        {"one exposed cell", {0, 0, 0, 0, 0, 9}, {}, 50},
        {"held cells, no penalty", {0, 0, 0, 0, 0, 0}, {2, 3, 4, 1}, 0},
        {"held cell", {0, 0, 0, 0, 0, 0}, {0, 1, 2, 5}, 50},
        {"quarter of 3 is nothing", {0, 0, 0, 0, 0, 0}, {3, 0, 1, 5}, 3},
        {"quarter of 4 is one", {0, 0, 0, 0, 0, 0}, {3, 0, 1, 5}, 4},
        {"half of 1 is nothing", {0, 0, 0, 0, 0, 0}, {4, 4, 3, 0}, 1},
        {"half of 2 is one", {0, 0, 0, 0, 0, 0}, {0, 4, 0, 0}, 2},
        {"negative penalty", {0, 0, 0, 0, 0, 0}, {0, 0, 2, 0}, -8},
        {"only control past its values", {}, {5, 6, 200, 0}, 90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint16_t> exposure = k.exposure;
        std::vector<uint8_t> control = k.control;
        RouteCalculation c;
        if (!exposure.empty())
            c.SetExposureLayer(exposure.data(), 3, 2, 300);
        if (!control.empty())
            c.SetControlLayer(control.data(), 2, 2, 500);
        c.SetControlPenalty(k.penalty);
        auto noneAnywhere = [&] {
            for (int e = -1; e < 7; ++e)
                for (int code = -1; code < 5; ++code)
                    if (c.GetExposureAt(e, code) != 0)
                        return false;
            return true;
        };
        EXPECT_EQ(c.HasNoExposure(), noneAnywhere());
        // In place, as the side's layers are refilled.
        if (!exposure.empty()) {
            exposure[2] = 1;
            EXPECT_FALSE(c.HasNoExposure());
            exposure[2] = 0;
            EXPECT_EQ(c.HasNoExposure(), noneAnywhere());
        }
    }
    // A layer of several hundred cells, exposed at one cell only, at either
    // end or at any edge of the stretches it is read in.
    std::vector<uint16_t> wide(41 * 19, 0);
    RouteCalculation c;
    c.SetExposureLayer(wide.data(), 41, 19, 300);
    EXPECT_TRUE(c.HasNoExposure());
    for (size_t at : {size_t(0), size_t(255), size_t(256), size_t(511), size_t(512), wide.size() - 1}) {
        wide[at] = 1;
        EXPECT_FALSE(c.HasNoExposure()) << at;
        wide[at] = 0;
    }
    EXPECT_TRUE(c.HasNoExposure());
}

TEST(RouteCalculationTest, LegsAreConnectedInTheirOwnTables)
{
    // The main table splits the map at column 3; the wide one does not.
    CPtr<MapMovementTable> split = TableFromText({"...#...", "...#..."});
    CPtr<MapMovementTable> wide = TableFromText({".......", "......."});
    RouteCalculation c;
    c.SetStartPoint(CellCentre(0, 0));
    c.SetStartJoinPoint(CellCentre(0, 0));
    c.SetEndJoinPoint(CellCentre(2, 1));
    c.SetEndPoint(CellCentre(2, 1));
    c.SetMainLegGrid(split);
    // Empty start and end legs: only the main table counts, even without
    // tables for the other legs.
    EXPECT_TRUE(c.AreLegsConnected());
    c.SetEndPoint(CellCentre(6, 0));
    EXPECT_FALSE(c.AreLegsConnected());  // no end-leg table
    c.SetEndLegGrid(wide);
    EXPECT_TRUE(c.AreLegsConnected());
    c.SetEndJoinPoint(CellCentre(5, 0));
    EXPECT_FALSE(c.AreLegsConnected());  // the main leg crosses the wall
    c.SetEndJoinPoint(CellCentre(2, 1));
    c.SetStartPoint(CellCentre(6, 1));
    c.SetStartLegGrid(split);
    EXPECT_FALSE(c.AreLegsConnected());
    c.SetStartLegGrid(wide);
    EXPECT_TRUE(c.AreLegsConnected());
}
