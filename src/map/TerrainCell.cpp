/*
 * Packs one cell's terrain into two 32-bit words and reads it back. A coverage level from 0 to 3
 * is split over the same mask bits of both words, the low bit in m_word0 and the high bit in
 * m_word1, while the top bytes hold the crossing class and the height. Tables built when compiled
 * turn codes into masks, and find a cell's first present code in each precedence list with four
 * lookups.
 */
#include "map/TerrainCell.h"

#include "foundation/pod/PodArchive.h"
#include "map/TerrainCodes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The low three bytes of both words hold levels; the byte above must stay untouched when a level
// is set.
constexpr uint32_t kLevelBits = 0x00FFFFFF;
constexpr uint32_t kCrossingBits = 0x0F000000;

// Codes not listed keep mask 0 and are never present by level. A group's mask joins those of its
// members: 0x3C0 of 11 is 0x40, 0x80, 0x100 and 0x200 of 12 to 15.
constexpr std::array<uint32_t, TerrainCode::kCount> MakeMasks()
{
    std::array<uint32_t, TerrainCode::kCount> m{};
    m[2] = 0x1F;
    m[3] = 0x1;
    m[4] = 0x2;
    m[5] = 0x4;
    m[6] = 0x8;
    m[7] = 0x10;
    m[8] = 0x20;
    m[9] = 0x20;
    m[10] = 0x20;
    m[11] = 0x3C0;
    m[12] = 0x40;
    m[13] = 0x80;
    m[14] = 0x100;
    m[15] = 0x200;
    m[16] = 0x7C00;
    m[17] = 0x400;
    m[18] = 0x800;
    m[19] = 0x1000;
    m[20] = 0x2000;
    m[21] = 0x4000;
    m[22] = 0x8000;
    m[23] = 0x8000;
    m[41] = 0xF0000;
    m[42] = 0x10000;
    m[43] = 0x20000;
    m[44] = 0x40000;
    m[45] = 0x80000;
    m[51] = 0x100000;
    m[52] = 0x100000;
    m[54] = 0x600000;
    m[55] = 0x200000;
    m[56] = 0x400000;
    m[59] = 0x800000;
    m[60] = 0x800000;
    return m;
}

constexpr std::array<uint32_t, TerrainCode::kCount> kMasks = MakeMasks();

// 0 means that the code is no crossing and is tested by its mask.
constexpr int CrossingClassOf(int code)
{
    switch (code) {
    case TerrainCode::kCrossingPoint: return 1;
    case TerrainCode::kHvyBridge: return 2;
    case TerrainCode::kMedBridge: return 3;
    case TerrainCode::kLtBridge: return 4;
    case TerrainCode::kFerry: return 5;
    case TerrainCode::kRailBridge: return 6;
    default: return 0;
    }
}

// Has of each code of a precedence list, looked up when compiled: every cell
// of a table is decoded through the lists.
struct PresenceTest {
    int code = 0;
    uint32_t mask = 0;
    // When not 0, the cell must hold this very class and the mask is not used.
    uint32_t crossing = 0;
};

template <size_t N>
constexpr std::array<PresenceTest, N> MakePresenceTests(const int (&codes)[N])
{
    std::array<PresenceTest, N> tests{};
    for (size_t i = 0; i < N; ++i) {
        tests[i] = {codes[i], kMasks[size_t(codes[i])], uint32_t(CrossingClassOf(codes[i]))};
    }
    return tests;
}

// The order is the precedence: a cell with both 13 and 15 decodes as 13. Reordering a list changes
// what cells decode to.
constexpr int kAreaCodes[] = {10, 9, 55, 56, 20, 17, 18, 21, 19, 60, 23, 5, 3, 4, 7, 6};
constexpr int kVegetationCodes[] = {13, 15, 12, 14};
constexpr int kLineCodes[] = {42, 43, 44, 45, 46, 47, 48, 49, 50, 53, 52};
constexpr auto kAreaOrder = MakePresenceTests(kAreaCodes);
constexpr auto kVegetationOrder = MakePresenceTests(kVegetationCodes);
constexpr auto kLineOrder = MakePresenceTests(kLineCodes);

// The first test of a list a cell passes, by table: a mask meets the level
// bits when it meets one of their three bytes, so the first test met is the
// earliest of the first met by each byte and the first crossing test of the
// cell's class. Index N stands for none.
template <size_t N>
struct PresenceIndex {
    // N itself is stored as the mark for none, so it must fit a byte and leave codes a place for
    // it.
    static_assert(N < 255);
    std::array<std::array<uint8_t, 256>, 3> byLevelByte{};
    std::array<uint8_t, 16> byCrossing{};
    // Wide enough for any byte, so that no index read from the tables can leave it.
    std::array<int, 256> codes{};
};

template <size_t N>
constexpr PresenceIndex<N> MakePresenceIndex(const std::array<PresenceTest, N>& tests)
{
    PresenceIndex<N> index{};
    for (size_t b = 0; b < 3; ++b) {
        for (uint32_t value = 0; value < 256; ++value) {
            // For vegetation, value 2 of byte 1 is 0x200, which misses 13 and meets 15, so the
            // entry is 1. Value 0 meets nothing and gives N.
            size_t first = 0;
            while (first < N && (tests[first].crossing || (tests[first].mask & (value << (8 * b))) == 0))
                ++first;
            index.byLevelByte[b][value] = uint8_t(first);
        }
    }
    for (uint32_t crossing = 0; crossing < 16; ++crossing) {
        size_t first = 0;
        // Class 0 passes no test, so a cell without a crossing gives N.
        while (first < N && (!tests[first].crossing || tests[first].crossing != crossing))
            ++first;
        index.byCrossing[crossing] = uint8_t(first);
    }
    for (size_t i = 0; i < N; ++i)
        index.codes[i] = tests[i].code;
    index.codes[N] = TerrainCode::kMap;
    return index;
}

constexpr auto kAreaIndex = MakePresenceIndex(kAreaOrder);
constexpr auto kVegetationIndex = MakePresenceIndex(kVegetationOrder);
constexpr auto kLineIndex = MakePresenceIndex(kLineOrder);

// Joining the words finds any level above 0, whichever word holds its bit. With 0x280 in the
// vegetation bits, byte 0 gives index 0 and byte 1 gives index 1; the smaller wins, which is code
// 13.
template <size_t N>
int FirstPresentOf(const PresenceIndex<N>& index, uint32_t word0, uint32_t word1)
{
    const uint32_t levels = word0 | word1;
    uint8_t first = index.byCrossing[(word0 >> 24) & 0xF];
    first = std::min(first, index.byLevelByte[0][levels & 0xFF]);
    first = std::min(first, index.byLevelByte[1][(levels >> 8) & 0xFF]);
    first = std::min(first, index.byLevelByte[2][(levels >> 16) & 0xFF]);
    return index.codes[first];
}

constexpr int kLevelPercent[4] = {0, 33, 67, 100};

// Picks the nearest percentage, and the lower level on a tie: 0 to 16 give 0, 17 to 50 give 1, 51
// to 83 give 2 and the rest 3. At 50 both 33 and 67 are 17 away, so level 1 stays.
constexpr std::array<uint8_t, 101> MakeLevels()
{
    std::array<uint8_t, 101> t{};
    for (int p = 0; p <= 100; ++p) {
        int best = 0;
        for (int level = 1; level < 4; ++level) {
            const int d = p > kLevelPercent[level] ? p - kLevelPercent[level] : kLevelPercent[level] - p;
            const int b = p > kLevelPercent[best] ? p - kLevelPercent[best] : kLevelPercent[best] - p;
            if (d < b) {
                best = level;
            }
        }
        t[p] = uint8_t(best);
    }
    return t;
}

constexpr std::array<uint8_t, 101> kLevels = MakeLevels();

}  // namespace

uint32_t TerrainCell::GetMask(int code)
{
    return IsTerrainCode(code) ? kMasks[code] : 0;
}

int TerrainCell::GetCrossingClassOf(int code)
{
    return CrossingClassOf(code);
}

int TerrainCell::PercentToLevel(int percent)
{
    if (percent < 0) {
        return 0;
    }
    return kLevels[percent > 100 ? 100 : percent];
}

int TerrainCell::LevelToPercent(int level)
{
    return level >= 0 && level < 4 ? kLevelPercent[level] : 0;
}

bool TerrainCell::Has(int code) const
{
    if (const int crossing = CrossingClassOf(code)) {
        return GetCrossingClass() == crossing;
    }
    const uint32_t mask = IsTerrainCode(code) ? kMasks[size_t(code)] : 0;
    return ((m_word0 | m_word1) & mask) != 0;
}

// The bits of a group's members merge: 12 at 33 and 13 at 67 set one bit in each word, so 11 reads
// 100.
int TerrainCell::GetCoverage(int code) const
{
    const uint32_t mask = GetMask(code);
    const int level = ((m_word0 & mask) ? 1 : 0) | ((m_word1 & mask) ? 2 : 0);
    return kLevelPercent[level];
}

// Level bits are only added, so 0 clears nothing, and 33 followed by 67 reads back as 100. A group
// code sets the bits of all its members.
void TerrainCell::Set(int code, int percent)
{
    if (percent < 0) {
        return;
    }
    if (const int crossing = GetCrossingClassOf(code)) {
        // A percentage of 0 leaves the cell's crossing alone; any higher one replaces it, as a
        // cell holds a single class.
        if (percent != 0) {
            SetCrossingClass(crossing);
        }
        return;
    }
    const uint32_t mask = GetMask(code) & kLevelBits;
    const int level = PercentToLevel(percent);
    if (level & 1) {
        m_word0 |= mask;
    }
    if (level & 2) {
        m_word1 |= mask;
    }
}

// Keeps the low 11 bits, so 2047 is the largest height and 2048 would store 0. For 1000, or 0x3E8,
// the 3 goes to bits 28 to 30 of m_word0 and 0xE8 to the top byte of m_word1.
void TerrainCell::SetHeight(int height)
{
    const uint32_t h = uint32_t(height) & 0x7FF;
    m_word0 = (m_word0 & ~0x70000000u) | ((h >> 8) << 28);
    m_word1 = (m_word1 & 0x00FFFFFFu) | ((h & 0xFF) << 24);
}

void TerrainCell::SetCrossingClass(int crossingClass)
{
    m_word0 = (m_word0 & ~kCrossingBits) | ((uint32_t(crossingClass) & 0xF) << 24);
}

int TerrainCell::GetAreaCode() const
{
    return FirstPresentOf(kAreaIndex, m_word0, m_word1);
}

int TerrainCell::GetVegetationCode() const
{
    return FirstPresentOf(kVegetationIndex, m_word0, m_word1);
}

int TerrainCell::GetLineCode() const
{
    return FirstPresentOf(kLineIndex, m_word0, m_word1);
}

uint32_t TerrainCell::GetDominantCodes() const
{
    // FirstPresentOf for the three lists, reading the cell's bytes once.
    const uint32_t levels = m_word0 | m_word1;
    const uint32_t crossing = (m_word0 >> 24) & 0xF;
    const uint32_t b0 = levels & 0xFF;
    const uint32_t b1 = (levels >> 8) & 0xFF;
    const uint32_t b2 = (levels >> 16) & 0xFF;
    // Generic because the three indexes differ in type with the length of their lists.
    auto first = [&](const auto& index) {
        const uint8_t a = std::min(index.byCrossing[crossing], index.byLevelByte[0][b0]);
        const uint8_t b = std::min(index.byLevelByte[1][b1], index.byLevelByte[2][b2]);
        return uint32_t(index.codes[std::min(a, b)]);
    };
    return first(kAreaIndex) | first(kVegetationIndex) << 6 | first(kLineIndex) << 12;
}

// The raw words are the archived form, so moving a bit field or swapping these calls changes how
// archived cells read.
void TerrainCell::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_word0);
    archive.Transfer(m_word1);
}
