/*
 * Pins the terrain code list and the default factor tables to literal expected values, so a
 * changed number or a shifted row fails here. The code tests compare a local copy of the list with
 * the lookup functions, then cover the altitude bands and codes beyond the list separately. The
 * defaults tests first establish how thousandths become raw fixed-point words, where 4096 is 1.0,
 * and later tests build their expected values with that same conversion. Lookups are also probed
 * just past their ranges, where the expected answer is zero. The tests share no changing state and
 * can run in any order.
 */
#include "map/TerrainCodes.h"
#include "map/TerrainDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using K = TerrainCodeKind;

struct CodeRow {
    int code;
    const char* name;
    K kind;
    // Code of the group the entry belongs to, or 0 when it has none: Woods (13) carries 11, the
    // code of the Vegitation row.
    int group;
    // Lines and crossings both carry 35, so this number alone cannot tell them apart; the kind
    // does.
    int layerClass;
};

// The whole list as the program holds it, spelling included.
const CodeRow kExpected[] = {
    {0, "", K::None, 0, 0},
    {1, "", K::MapRoot, 0, 28},
    {2, "Ground", K::Group, 0, 29},
    {3, "Polder", K::Area, 2, 32},
    {4, "Broken", K::Area, 2, 32},
    {5, "Marsh", K::Area, 2, 32},
    {6, "AirField", K::Area, 2, 32},
    {7, "Beach", K::Area, 2, 32},
    {8, "Water", K::Group, 0, 29},
    {9, "Lake", K::Area, 8, 32},
    {10, "Major River", K::Area, 8, 32},
    {11, "Vegitation", K::Group, 0, 29},
    {12, "Light Woods", K::Area, 11, 32},
    {13, "Woods", K::Area, 11, 32},
    {14, "Heide", K::Area, 11, 32},
    {15, "Orchard", K::Area, 11, 32},
    {16, "Urban", K::Group, 0, 29},
    {17, "City", K::Area, 16, 32},
    {18, "Town", K::Area, 16, 32},
    {19, "Village", K::Area, 16, 32},
    {20, "Factory", K::Area, 16, 32},
    {21, "Industrial", K::Area, 16, 32},
    {22, "Fortifications", K::Group, 0, 29},
    {23, "Fort", K::Area, 22, 32},
    {24, "Altitudes", K::Group, 0, 29},
    {41, "Roads", K::Group, 0, 29},
    {42, "Highway", K::Line, 41, 35},
    {43, "Road", K::Line, 41, 35},
    {44, "Minor Road", K::Line, 41, 35},
    {45, "Track", K::Line, 41, 35},
    {46, "Hvy Bridge", K::Crossing, 41, 35},
    {47, "Med Bridge", K::Crossing, 41, 35},
    {48, "Lt Bridge", K::Crossing, 41, 35},
    {49, "Ferry", K::Crossing, 41, 35},
    {50, "Crossing Point", K::Crossing, 41, 35},
    {51, "Rail", K::Group, 0, 29},
    {52, "Rail", K::Line, 51, 35},
    {53, "Rail Bridge", K::Crossing, 51, 35},
    {54, "Rivers", K::Group, 0, 29},
    {55, "Minor River", K::Line, 54, 35},
    {56, "Stream", K::Line, 54, 35},
    {57, "Texts", K::Group, 0, 29},
    {58, "Text", K::Text, 57, 39},
    {59, "Dikes", K::Group, 0, 29},
    {60, "Dike", K::Line, 59, 35},
};

}  // namespace

TEST(TerrainCodes, NamesKindsGroupsAndLayerClasses)
{
    // Codes 25 to 40 have no row in the list, so this loop skips them; the altitude test covers
    // them.
    for (const CodeRow& r : kExpected) {
        SCOPED_TRACE(r.code);
        // Wrapping one side in std::string makes this compare text; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(GetTerrainCodeName(r.code)), r.name);
        EXPECT_EQ(GetTerrainCodeKind(r.code), r.kind);
        EXPECT_EQ(GetTerrainCodeGroup(r.code), r.group);
        EXPECT_EQ(GetTerrainCodeLayerClass(r.code), r.layerClass);
        // Ties the predicate to the kind column, so a code newly marked as a crossing must satisfy
        // both. Rail Bridge (53) counts although its group is Rail, not Roads.
        EXPECT_EQ(IsCrossingCode(r.code), r.kind == K::Crossing);
    }
}

TEST(TerrainCodes, AltitudeBandsAreUnnamedMembersOfAltitudes)
{
    for (int code = 25; code <= 40; ++code) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(IsAltitudeCode(code));
        EXPECT_STREQ(GetTerrainCodeName(code), "");
        EXPECT_EQ(GetTerrainCodeKind(code), K::AltitudeBand);
        EXPECT_EQ(GetTerrainCodeGroup(code), TerrainCode::kAltitudes);
        EXPECT_EQ(GetTerrainCodeLayerClass(code), 33);
    }
    // The neighbours on both sides are groups: 24 is Altitudes itself, the parent of the bands,
    // and 41 is Roads.
    EXPECT_FALSE(IsAltitudeCode(24));
    EXPECT_FALSE(IsAltitudeCode(41));
}

TEST(TerrainCodes, CodesOutsideTheListAreNothing)
{
    // 61 is the first code after the last row, 60, so it catches an upper bound that is off by
    // one.
    for (int code : {-1, 61, 255}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(IsTerrainCode(code));
        EXPECT_STREQ(GetTerrainCodeName(code), "");
        EXPECT_EQ(GetTerrainCodeKind(code), K::None);
        EXPECT_EQ(GetTerrainCodeGroup(code), 0);
        EXPECT_EQ(GetTerrainCodeLayerClass(code), 0);
        EXPECT_FALSE(IsCrossingCode(code));
    }
}

TEST(TerrainDefaults, RawWordsAreRoundedFromTheDecimals)
{
    using TerrainDefaults::RawFromThousandths;
    EXPECT_EQ(RawFromThousandths(410), 1679);
    // 810 * 4096 / 1000 is 3317.76, so truncation would give 3317. The 30 below is the same kind
    // of case: 122.88 becomes 123.
    EXPECT_EQ(RawFromThousandths(810), 3318);
    EXPECT_EQ(RawFromThousandths(1000), 4096);
    EXPECT_EQ(RawFromThousandths(1150), 4710);
    EXPECT_EQ(RawFromThousandths(30), 123);
    EXPECT_EQ(RawFromThousandths(0), 0);
    // the same words the fixed-point type makes from the decimals
    for (int m : {410, 810, 1150, 30, 365, 133, 122, 115, 860, 280}) {
        EXPECT_EQ(RawFromThousandths(m), CPodFloat(m / 1000.0).GetRaw()) << m;
    }
}

TEST(TerrainDefaults, WoodsAndHighway)
{
    using namespace TerrainDefaults;
    EXPECT_EQ(GetObstacleHeight(TerrainCode::kWoods), 10);
    EXPECT_EQ(GetHitEffect(TerrainCode::kWoods, 0).GetRaw(), 1679);
    EXPECT_EQ(GetHitEffect(TerrainCode::kWoods, 1).GetRaw(), 4710);
    EXPECT_EQ(GetFootMovement(TerrainCode::kWoods).GetRaw(), RawFromThousandths(300));
    EXPECT_EQ(GetMotorisedMovement(TerrainCode::kWoods).GetRaw(), RawFromThousandths(40));
    // 2048 is half of 4096, a reduction of 0.5.
    EXPECT_EQ(GetVisibilityReduction(TerrainCode::kWoods, 0).GetRaw(), 2048);
    EXPECT_EQ(GetVisibilityReduction(TerrainCode::kWoods, 8).GetRaw(), RawFromThousandths(400));

    EXPECT_EQ(GetObstacleHeight(TerrainCode::kHighway), 0);
    for (int i = 0; i < kVisibilityReductionCount; ++i) {
        EXPECT_EQ(GetVisibilityReduction(TerrainCode::kHighway, i).GetRaw(), 0);
    }
    EXPECT_EQ(GetMotorisedMovement(TerrainCode::kMinorRoad).GetRaw(), 123);
    EXPECT_EQ(GetMotorisedMovement(TerrainCode::kTrack).GetRaw(), RawFromThousandths(400));
}

// One row of each table spot-checked across its columns, plus codes that are
// zero throughout (groups but Roads, bands, texts, codes 0 and 1).
TEST(TerrainDefaults, RowsAndZeroCodes)
{
    using namespace TerrainDefaults;
    EXPECT_EQ(GetObstacleHeight(TerrainCode::kCity), 14);
    EXPECT_EQ(GetHitEffect(TerrainCode::kCity, 0).GetRaw(), RawFromThousandths(200));
    // Roads is a group with a non-zero default, which is why 41 is absent from the zero list
    // below.
    EXPECT_EQ(GetHitEffect(TerrainCode::kRoads, 1).GetRaw(), 4096);
    EXPECT_EQ(GetObstacleHeight(TerrainCode::kDike), 2);
    EXPECT_EQ(GetMotorisedMovement(TerrainCode::kDike).GetRaw(), 2048);
    const int32_t fort[] = {500, 340, 250, 340, 200, 130, 340, 250, 130};
    // The loop indexes fort by kVisibilityReductionCount, so the array needs at least that many
    // entries; extend it if the count grows.
    for (int i = 0; i < kVisibilityReductionCount; ++i) {
        EXPECT_EQ(GetVisibilityReduction(TerrainCode::kFort, i).GetRaw(), RawFromThousandths(fort[i]));
    }
    for (int code : {0, 1, 2, 8, 11, 16, 22, 24, 25, 40, 51, 54, 57, 58, 59}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(GetObstacleHeight(code), 0);
        EXPECT_EQ(GetHitEffect(code, 0).GetRaw(), 0);
        EXPECT_EQ(GetHitEffect(code, 1).GetRaw(), 0);
        EXPECT_EQ(GetFootMovement(code).GetRaw(), 0);
        EXPECT_EQ(GetMotorisedMovement(code).GetRaw(), 0);
        EXPECT_EQ(GetVisibilityReduction(code, 0).GetRaw(), 0);
    }
    // Woods has non-zero values in hit effect columns 0 and 1 and in visibility columns 0 and 8,
    // so a zero here comes from the column being out of range, not from an empty row.
    EXPECT_EQ(GetHitEffect(13, 2).GetRaw(), 0);
    EXPECT_EQ(GetVisibilityReduction(13, 9).GetRaw(), 0);
    EXPECT_EQ(GetObstacleHeight(61), 0);
}

TEST(TerrainDefaults, ProtectionBandsAndTable)
{
    using namespace TerrainDefaults;
    EXPECT_EQ(GetProtectionBand(CPodFloat(1)), 0);
    EXPECT_EQ(GetProtection(GetProtectionBand(CPodFloat(1)), 5).GetRaw(), 512);  // 0.125
    // Band limits are strict: a factor equal to a limit falls into the next band. Building the
    // value through RawFromThousandths gives the exact word 3318; a word one higher would belong
    // to band 0.
    EXPECT_EQ(GetProtectionBand(CPodFloat::FromRaw(RawFromThousandths(810))), 1);       // not above 0.81
    EXPECT_EQ(GetProtectionBand(CPodFloat::FromRaw(RawFromThousandths(150))), 5);
    EXPECT_EQ(GetProtection(GetProtectionBand(CPodFloat::FromRaw(RawFromThousandths(150))), 5).GetRaw(),
              410);  // 0.1
    // 150 thousandths is raw 614 and 151 is raw 618, so this value lies just above the limit and
    // moves up from band 5 to band 4.
    EXPECT_EQ(GetProtectionBand(CPodFloat::FromRaw(RawFromThousandths(151))), 4);
    EXPECT_EQ(GetProtection(1, 2).GetRaw(), RawFromThousandths(365));
    EXPECT_EQ(GetProtection(4, 4).GetRaw(), RawFromThousandths(133));
    // Band 5 is the last row, so 6 is out of range and yields zero.
    EXPECT_EQ(GetProtection(6, 0).GetRaw(), 0);
}

TEST(TerrainDefaults, MapWideFactors)
{
    using namespace TerrainDefaults;
    EXPECT_EQ(GetWeatherVisibility(0).GetRaw(), 4096);
    EXPECT_EQ(GetWeatherVisibility(4).GetRaw(), 2048);
    EXPECT_EQ(GetLightVisibility(1).GetRaw(), RawFromThousandths(300));
    EXPECT_EQ(GetLightVisibility(6).GetRaw(), 4096);
    EXPECT_EQ(GetOpenMovement(2).GetRaw(), RawFromThousandths(200));
    EXPECT_EQ(GetOpenMovement(5).GetRaw(), RawFromThousandths(280));
    // Index 6 gives 1.0 for light but zero here, so the two lookups do not accept the same range
    // of indices.
    EXPECT_EQ(GetOpenMovement(6).GetRaw(), 0);
}
