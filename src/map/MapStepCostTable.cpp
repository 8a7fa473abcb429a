#include "map/MapStepCostTable.h"

void MapStepCostTable::Prepare(int cells, const Key& key, bool shareable)
{
    const size_t count = cells > 0 ? size_t(cells) : 0;
    if (m_entries.size() != count) {
        m_entries.assign(count, Entry{0, 0, 0});
        m_stamp = 0;
        m_shareable = false;
    }
    if (shareable && m_shareable && key == m_key) {
        return;
    }
    // A new stamp stales every entry at once; entries start at stamp 0.
    if (++m_stamp == 0) {
        for (Entry& entry : m_entries) {
            entry.stamp = 0;
        }
        m_stamp = 1;
    }
    m_key = key;
    m_shareable = shareable;
}
