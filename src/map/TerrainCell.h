#pragma once
// One terrain-table cell: two 32-bit words holding, per terrain code, a
// coverage level of 0, 33, 67 or 100 percent, the crossing on the cell and an
// 11-bit height.
//
//   word 0 bits 0-23   low bit of each mask code's level
//   word 0 bits 24-27  crossing class
//   word 0 bits 28-30  height bits 8-10
//   word 0 bit  31     no meaning; kept by every setter
//   word 1 bits 0-23   high bit of each mask code's level
//   word 1 bits 24-31  height bits 0-7
#include <cstdint>

class CPodArchive;

class TerrainCell {
public:
    static constexpr int kMaxHeight = 2047;

    TerrainCell() = default;
    TerrainCell(uint32_t word0, uint32_t word1) : m_word0(word0), m_word1(word1) {}

    uint32_t GetWord0() const { return m_word0; }
    uint32_t GetWord1() const { return m_word1; }

    void Clear() { m_word0 = m_word1 = 0; }

    // A mask code is present when its mask meets either word; a crossing code
    // when the cell's crossing class is that code's.
    bool Has(int code) const;
    // 0, 33, 67 or 100; 0 for codes without a mask (crossings included).
    int GetCoverage(int code) const;
    // Crossing code: with a percent other than 0 the crossing replaces the
    // cell's earlier one. Mask code: the level nearest the percent is added to
    // the level bits, so a later lower level never lowers a stored one.
    // Percents above 100 count as 100; below 0 change nothing.
    void Set(int code, int percent);

    int GetHeight() const { return int(((m_word0 >> 28) & 7) << 8 | (m_word1 >> 24)); }
    // The low 11 bits of the height; every other bit is left as it was.
    void SetHeight(int height);
    int GetCrossingClass() const { return int((m_word0 >> 24) & 0xF); }
    void SetCrossingClass(int crossingClass);

    // Dominant codes by the precedence lists; 1 when the cell has none.
    int GetAreaCode() const;
    int GetVegetationCode() const;
    int GetLineCode() const;
    // The three in one word, 6 bits each from bit 0: area, vegetation, line.
    uint32_t GetDominantCodes() const;

    // The code's 24-bit mask, 0 for codes that have none.
    static uint32_t GetMask(int code);
    // A crossing code's class (1 to 6), 0 for other codes.
    static int GetCrossingClassOf(int code);
    // Level 0 to 3 nearest a percentage 0 to 100, the lower on a tie.
    static int PercentToLevel(int percent);
    static int LevelToPercent(int level);

    // Word 0 then word 1, 32 bits each.
    void Serialise(CPodArchive& archive);

    friend bool operator==(const TerrainCell&, const TerrainCell&) = default;

private:
    uint32_t m_word0 = 0;
    uint32_t m_word1 = 0;
};
