#pragma once
// The foot and motorised speed factors of cells, looked up by the cell's codes
// while one set of movement tables is built: a map holds far fewer kinds of
// cell than cells, and working a cell's factor out takes some thirty tests.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "map/TerrainCell.h"

class MapTerrainTable;

struct TerrainSpeed {
    CPodFloat factor;
    int32_t dominant = 0;
    int32_t water = 0;
};

// Tracked, as the key: every bit of a cell that GetTerrainSpeedFactor reads,
// the 24 level bits of each word and the crossing class. Left out because it
// is never read: the height and word 0's spare bit. Not tracked, so the memo
// lives no longer than one build, while they cannot change: the layers'
// movement factors and the map's open movement factors.
class TerrainSpeedMemo {
public:
    explicit TerrainSpeedMemo(MapTerrainTable& table);

    // GetTerrainSpeedFactor with roads allowed, of set 0 (class 1) and set 1
    // (class 5).
    const std::array<TerrainSpeed, 2>& Get(int column, int row);
    // Class 1 or 5 only.
    const TerrainSpeed& Get(int movementClass, int column, int row)
    {
        return Get(column, row)[movementClass == 1 ? 0 : 1];
    }

    static uint64_t KeyOf(const TerrainCell& cell)
    {
        return uint64_t(cell.GetWord0() & 0x0FFFFFFFu) << 24 | (cell.GetWord1() & 0x00FFFFFFu);
    }

private:
    static constexpr int kSlotBits = 12;
    // No cell's key: keys have 52 bits.
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    struct Entry {
        uint64_t key = kEmpty;
        std::array<TerrainSpeed, 2> speeds;
    };

    MapTerrainTable& m_table;
    std::vector<Entry> m_entries;
};
