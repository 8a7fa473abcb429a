/*
 * Pins the bit layout of the terrain cell and the rules for reading a terrain code back from it.
 * The first tests build small cells by hand and compare both 32-bit words exactly, covering
 * coverage levels, group codes, the crossing class and the height. The later ones take the three
 * precedence lists as a reference and hold the dominant-code getters to them, first over pairs of
 * codes and then over random words. The random test leans on Has, which the hand-built cells check
 * separately. Each test makes its own cells, and only the constant lists are shared.
 */
#include "map/TerrainCell.h"
#include "map/TerrainCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace TC = TerrainCode;

TEST(TerrainCell, PercentToNearestLevelLowerOnTie)
{
    // The four levels stand for thirds, so the switch points lie near 16.7, 50 and 83.3 percent.
    // 16 is still nearer to 0 and 17 nearer to 33, while 50 is equally far from 33 and 67 and
    // takes the lower level.
    const struct {
        int percent, level;
    } cases[] = {{0, 0}, {16, 0}, {17, 1}, {33, 1}, {50, 1}, {51, 2},
                 {67, 2}, {83, 2}, {84, 3}, {100, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(TerrainCell::PercentToLevel(c.percent), c.level) << c.percent;
    }
    EXPECT_EQ(TerrainCell::LevelToPercent(2), 67);
}

TEST(TerrainCell, LevelBitsGoIntoBothWordsAndOnlyRise)
{
    TerrainCell c;
    // 50 percent is level 1, whose bit goes into the first word alone, so it reads back as 33.
    // Level 2 uses the second word alone and level 3 uses both.
    c.Set(TC::kWoods, 50);
    EXPECT_EQ(c, TerrainCell(0x80, 0));
    EXPECT_EQ(c.GetCoverage(TC::kWoods), 33);
    c.Set(TC::kWoods, 100);
    EXPECT_EQ(c, TerrainCell(0x80, 0x80));
    EXPECT_EQ(c.GetCoverage(TC::kWoods), 100);
    // Level 1 sets a bit that is already there and clears nothing, so the cell stays at 100.
    c.Set(TC::kWoods, 33);
    EXPECT_EQ(c.GetCoverage(TC::kWoods), 100);

    TerrainCell d;
    d.Set(TC::kDike, 67);
    EXPECT_EQ(d, TerrainCell(0, 0x800000));
    EXPECT_EQ(d.GetCoverage(TC::kDikes), 67);  // the group shares the bit
    d.Set(TC::kWoods, 10);                     // level 0 adds nothing
    EXPECT_FALSE(d.Has(TC::kWoods));
}

TEST(TerrainCell, PercentsOutsideTheRange)
{
    TerrainCell c;
    // Below 0 counts as level 0 and leaves the cell empty; above 100 counts as level 3.
    c.Set(TC::kMarsh, -5);
    EXPECT_EQ(c, TerrainCell());
    c.Set(TC::kMarsh, 250);
    EXPECT_EQ(c.GetCoverage(TC::kMarsh), 100);
}

TEST(TerrainCell, GroupsAskForAnyMember)
{
    TerrainCell c;
    c.Set(TC::kMarsh, 100);
    // Marsh is a member of the ground group, so the group reports its presence and its coverage,
    // while polder, another code, stays absent.
    EXPECT_TRUE(c.Has(TC::kGround));
    EXPECT_FALSE(c.Has(TC::kPolder));
    EXPECT_FALSE(c.Has(TC::kVegetation));
    EXPECT_EQ(c.GetCoverage(TC::kGround), 100);
    // codes without a mask are never present
    for (int code : {0, 1, 24, 25, 40, 57, 58, 61, -1}) {
        EXPECT_FALSE(c.Has(code)) << code;
    }
}

TEST(TerrainCell, LakeAnswersForMajorRiverAndWater)
{
    TerrainCell c;
    c.Set(TC::kLake, 100);
    EXPECT_TRUE(c.Has(TC::kMajorRiver));
    EXPECT_TRUE(c.Has(TC::kWater));
    EXPECT_EQ(c.GetAreaCode(), TC::kMajorRiver);
}

TEST(TerrainCell, LaterCrossingReplacesEarlier)
{
    TerrainCell c;
    c.Set(TC::kCrossingPoint, 100);
    EXPECT_EQ(c.GetCrossingClass(), 1);
    c.Set(TC::kHvyBridge, 100);
    // The crossing is a number in bits 24 to 27 of the first word, not a pair of level bits. A
    // cell therefore holds one crossing at a time, and its coverage reads as 0 even when set at
    // 100.
    EXPECT_EQ(c, TerrainCell(0x02000000, 0));
    EXPECT_TRUE(c.Has(TC::kHvyBridge));
    EXPECT_FALSE(c.Has(TC::kCrossingPoint));
    // At 0 percent a crossing is not written, so class 2 stays in place.
    c.Set(TC::kCrossingPoint, 0);
    EXPECT_EQ(c.GetCrossingClass(), 2);
    EXPECT_EQ(c.GetCoverage(TC::kHvyBridge), 0);
    EXPECT_EQ(TerrainCell::GetCrossingClassOf(TC::kRailBridge), 6);
    EXPECT_EQ(TerrainCell::GetCrossingClassOf(TC::kFerry), 5);
    EXPECT_EQ(TerrainCell::GetCrossingClassOf(TC::kLtBridge), 4);
    EXPECT_EQ(TerrainCell::GetCrossingClassOf(TC::kMedBridge), 3);
    EXPECT_EQ(TerrainCell::GetCrossingClassOf(TC::kRail), 0);
}

TEST(TerrainCell, HeightIsElevenBitsSplitOverBothWords)
{
    // All bits outside the height field start set, so a write that spills over would show. 0x5A5
    // splits into its upper three bits, 5, for bits 28 to 30 of the first word (0x8 becomes 0xD),
    // and its low byte, 0xA5, for the top of the second. Bit 31 is not part of the height.
    TerrainCell c(0x8FFFFFFF, 0x00FFFFFF);
    c.SetHeight(1445);  // 0x5A5
    EXPECT_EQ(c, TerrainCell(0xDFFFFFFF, 0xA5FFFFFF));
    EXPECT_EQ(c.GetHeight(), 1445);
    c.SetHeight(2047);
    EXPECT_EQ(c.GetHeight(), 2047);
    EXPECT_EQ(c.GetWord0() & 0x8FFFFFFF, 0x8FFFFFFFu);
    c.SetHeight(0);
    EXPECT_EQ(c, TerrainCell(0x8FFFFFFF, 0x00FFFFFF));
    c.SetHeight(2048 + 7);  // only 11 bits are kept
    EXPECT_EQ(c.GetHeight(), 7);
}

TEST(TerrainCell, CrossingClassKeepsTheOtherBits)
{
    TerrainCell c(0xF0FFFFFF, 0x12345678);
    c.SetCrossingClass(6);
    EXPECT_EQ(c, TerrainCell(0xF6FFFFFF, 0x12345678));
    c.Clear();
    EXPECT_EQ(c, TerrainCell());
}

TEST(TerrainCell, DominantCodesFollowThePrecedenceLists)
{
    TerrainCell c;
    // An empty cell answers 1 in every list.
    EXPECT_EQ(c.GetAreaCode(), 1);
    EXPECT_EQ(c.GetVegetationCode(), 1);
    EXPECT_EQ(c.GetLineCode(), 1);
    c.Set(TC::kVillage, 100);
    c.Set(TC::kTown, 100);
    c.Set(TC::kHeide, 33);
    c.Set(TC::kWoods, 33);
    c.Set(TC::kRail, 100);
    c.Set(TC::kTrack, 100);
    EXPECT_EQ(c.GetAreaCode(), TC::kTown);
    EXPECT_EQ(c.GetVegetationCode(), TC::kWoods);
    EXPECT_EQ(c.GetLineCode(), TC::kTrack);
    // The rail bridge ranks above plain rail but below the track, so it changes the answer only in
    // a cell without a road or track.
    c.Set(TC::kRailBridge, 100);
    EXPECT_EQ(c.GetLineCode(), TC::kTrack);
    TerrainCell rail;
    rail.Set(TC::kRail, 100);
    rail.Set(TC::kRailBridge, 100);
    EXPECT_EQ(rail.GetLineCode(), TC::kRailBridge);
    TerrainCell stream;
    stream.Set(TC::kStream, 100);
    stream.Set(TC::kMarsh, 100);
    EXPECT_EQ(stream.GetAreaCode(), TC::kStream);
}

namespace {

// The three precedence lists, each in its order, with the code that answers it.
struct PrecedenceList {
    const char* name;
    std::vector<int> codes;
    // Lets one loop call a different getter for each list, as (cell.*dominant)().
    int (TerrainCell::*dominant)() const;
};

const std::vector<PrecedenceList>& PrecedenceLists()
{
    static const std::vector<PrecedenceList> lists = {
        {"area",
         {TC::kMajorRiver, TC::kLake, TC::kMinorRiver, TC::kStream, TC::kFactory, TC::kCity, TC::kTown, TC::kIndustrial,
          TC::kVillage, TC::kDike, TC::kFort, TC::kMarsh, TC::kPolder, TC::kBroken, TC::kBeach, TC::kAirField},
         &TerrainCell::GetAreaCode},
        {"vegetation", {TC::kWoods, TC::kOrchard, TC::kLightWoods, TC::kHeide}, &TerrainCell::GetVegetationCode},
        {"line",
         {TC::kHighway, TC::kRoad, TC::kMinorRoad, TC::kTrack, TC::kHvyBridge, TC::kMedBridge, TC::kLtBridge, TC::kFerry,
          TC::kCrossingPoint, TC::kRailBridge, TC::kRail},
         &TerrainCell::GetLineCode},
    };
    return lists;
}

} // namespace

// Every pair of a precedence list, set in either order: the earlier code wins.
// Two crossings cannot share a cell, so such pairs are left out.
TEST(TerrainCell, EveryEarlierCodeOfAListWinsOverEveryLaterOne)
{
    const std::vector<PrecedenceList>& lists = PrecedenceLists();
    for (const PrecedenceList& list : lists) {
        // A lake shares the major river's mask, so it answers as that.
        const auto answer = [&](size_t k) {
            size_t first = 0;
            while (first < k && (TerrainCell::GetMask(list.codes[first]) & TerrainCell::GetMask(list.codes[k])) == 0)
                ++first;
            // Gives k itself when no earlier code shares a mask bit; for the lake, at 1, it gives
            // 0, the major river.
            return first;
        };
        for (size_t i = 0; i < list.codes.size(); ++i) {
            TerrainCell alone;
            alone.Set(list.codes[i], 33);
            EXPECT_EQ((alone.*list.dominant)(), list.codes[answer(i)]) << list.name << " " << list.codes[i];
            for (size_t j = i + 1; j < list.codes.size(); ++j) {
                if (TerrainCell::GetCrossingClassOf(list.codes[i]) && TerrainCell::GetCrossingClassOf(list.codes[j]))
                    continue;
                const int expected = list.codes[std::min(answer(i), answer(j))];
                for (bool laterFirst : {true, false}) {
                    TerrainCell c;
                    // The code set first gets level 2 and the other level 1, so their bits lie in
                    // different words. With laterFirst the earlier code must win despite its lower
                    // coverage: rank decides, not percent.
                    c.Set(list.codes[laterFirst ? j : i], 67);
                    c.Set(list.codes[laterFirst ? i : j], 33);
                    EXPECT_EQ((c.*list.dominant)(), expected)
                        << list.name << " " << list.codes[i] << " over " << list.codes[j];
                }
            }
        }
    }
}

// Random words, height bits, bit 31 and crossing classes without a code
// included: each dominant code is the first of its list the cell has, else 1.
TEST(TerrainCell, DominantCodesAreTheFirstOfTheirListsTheCellHas)
{
    const std::vector<PrecedenceList>& lists = PrecedenceLists();
    std::mt19937 rng(17);
    for (int n = 0; n < 200000; ++n) {
        // Sparse words as well as dense ones, so that later codes get to win.
        const uint32_t keep = n % 3 == 0 ? ~0u : (1u << (rng() % 24)) | (1u << (rng() % 24));
        // The top byte of both words stays random in every round, since it holds the height,
        // crossing class and bit 31, none of which may disturb the area and vegetation answers.
        const TerrainCell c((rng() & (keep | 0xFF000000u)), rng() & (keep | 0xFF000000u));
        for (const PrecedenceList& list : lists) {
            int expected = TC::kMap;
            for (int code : list.codes)
                if (c.Has(code)) {
                    expected = code;
                    break;
                }
            ASSERT_EQ((c.*list.dominant)(), expected)
                << list.name << " " << std::hex << c.GetWord0() << " " << c.GetWord1();
        }
        // The packed form gives each code six bits: area lowest, then vegetation, then line. An
        // empty cell packs to 1 + 64 + 4096 = 4161. A code of 64 or more would run into the next
        // field.
        ASSERT_EQ(c.GetDominantCodes(),
                  uint32_t(c.GetAreaCode()) | uint32_t(c.GetVegetationCode()) << 6 | uint32_t(c.GetLineCode()) << 12)
            << std::hex << c.GetWord0() << " " << c.GetWord1();
    }
}
