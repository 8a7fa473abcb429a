#include "map/TerrainSpeedMemo.h"

#include "map/MapTerrainTable.h"

TerrainSpeedMemo::TerrainSpeedMemo(MapTerrainTable& table) : m_table(table), m_entries(size_t(1) << kSlotBits) {}

const std::array<TerrainSpeed, 2>& TerrainSpeedMemo::Get(int column, int row)
{
    const uint64_t key = KeyOf(m_table.GetCell(column, row));
    // One entry a slot; a kind of cell that shares its slot with another
    // pushes it out.
    Entry& entry = m_entries[size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits))];
    if (entry.key != key) {
        for (int set = 0; set < 2; ++set) {
            TerrainSpeed& speed = entry.speeds[size_t(set)];
            speed.factor =
                m_table.GetTerrainSpeedFactor(set == 0 ? 1 : 5, column, row, speed.dominant, speed.water, true);
        }
        entry.key = key;
    }
    return entry.speeds;
}
