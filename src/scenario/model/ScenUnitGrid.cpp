/*
 * Sorts a list of units into square cells by location, so that a box query tests the units near
 * the box instead of the whole list. Placement notices are only queued as they arrive; the next
 * Collect drains the queue and files the moved units again before it searches. Units are known by
 * their position in the list handed to Assign, which must be called again when the list changes.
 * Units that cannot be placed are kept apart and returned by every query.
 */
#include "scenario/model/ScenUnitGrid.h"

#include <algorithm>

#include "scenario/units/ScenRealForce.h"

namespace {

// Plain division rounds toward zero and would put -1 and 1 into the same cell. Here -1 and -2000
// give cell -1, while 0 to 1999 give cell 0. The divisor must be positive.
int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// The row fills the low 32 bits and the column the bits above. Masking the row keeps the sign bits
// of a negative one out of the column.
int64_t CellKey(int64_t column, int64_t row) { return (column << 32) ^ (row & 0xffffffff); }

// Moves the last value into the gap instead of shifting the rest, so the order inside a list is
// lost.
void EraseValue(std::vector<int32_t>& list, int32_t value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

} // namespace

ScenUnitGrid::ScenUnitGrid() { ScenBaseForce::AddPlacementObserver(this); }

ScenUnitGrid::~ScenUnitGrid() { ScenBaseForce::RemovePlacementObserver(this); }

// Takes no lock itself, although the queue belongs to the notice lock: it has to be called with
// that lock held.
void ScenUnitGrid::OnPlacementChanged(const ScenBaseForce* force)
{
    if (m_overflow)
        return;
    // A grid nobody asks for a while files everything again rather than
    // keeping every notice.
    if (m_pending.size() > 2 * m_entries.size() + 64) {
        // With 100 entries the limit is 264, so the first notice that finds 265 queued sets the
        // flag. Later notices can be ignored, because everything will be filed again.
        m_overflow = true;
        m_pending.clear();
        return;
    }
    m_pending.push_back(force);
}

void ScenUnitGrid::Assign(uint64_t key, uint64_t stamp, std::vector<ScenRealForce*> units)
{
    {
        NoticeLock lock;
        // Filing below reads the present locations, so notices queued for the former list are no
        // longer needed.
        m_pending.clear();
        m_overflow = false;
    }
    m_entries.clear();
    m_cells.clear();
    m_byForce.clear();
    m_unfiled.clear();
    m_firstColumn = m_firstRow = 0;
    // A last column below the first marks the span as empty, which File tests and which makes
    // Collect skip the cells.
    m_lastColumn = m_lastRow = -1;
    m_maxExtent = 0;
    m_entries.resize(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        m_entries[i].unit = units[i];
        // A unit listed twice keeps both positions, so one notice refreshes both. A hole keeps its
        // position too but is never looked up by force.
        if (units[i])
            m_byForce[units[i]].push_back(int32_t(i));
        File(int32_t(i));
    }
    m_key = key;
    m_keyStamp = stamp;
    m_built = true;
}

void ScenUnitGrid::File(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    const ScenRealForce* unit = entry.unit.Get();
    const int32_t frontage = unit ? unit->GetUnitFrontage() : -1;
    const int32_t depth = unit ? unit->GetUnitDepth() : -1;
    // A hole or a unit with a negative frontage or depth has no usable extent and goes to the
    // unfiled list.
    entry.filed = unit && frontage >= 0 && depth >= 0;
    if (!entry.filed) {
        m_unfiled.push_back(index);
        return;
    }
    entry.at = unit->GetLocation();
    entry.extent = std::max(frontage / 2, depth / 2);
    const int64_t column = FloorDiv(entry.at.GetX(), kCellSize);
    const int64_t row = FloorDiv(entry.at.GetY(), kCellSize);
    entry.cell = CellKey(column, row);
    if (m_lastColumn < m_firstColumn) {
        m_firstColumn = m_lastColumn = column;
        m_firstRow = m_lastRow = row;
    } else {
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
    }
    m_maxExtent = std::max(m_maxExtent, entry.extent);
    m_cells[entry.cell].push_back(index);
}

void ScenUnitGrid::Unfile(int32_t index)
{
    Entry& entry = m_entries[size_t(index)];
    if (!entry.filed) {
        EraseValue(m_unfiled, index);
        return;
    }
    // Uses the cell remembered at filing, since the unit may have moved since then. The span and
    // the largest extent are not reduced, so they may be wider than needed but never too narrow.
    const auto it = m_cells.find(entry.cell);
    if (it != m_cells.end()) {
        EraseValue(it->second, index);
        if (it->second.empty())
            m_cells.erase(it);
    }
    entry.filed = false;
}

void ScenUnitGrid::DrainPending()
{
    std::vector<const ScenBaseForce*> pending;
    bool overflow = false;
    {
        // The lock is held only for the swap; notices that arrive during the refiling wait for the
        // next drain.
        NoticeLock lock;
        overflow = m_overflow;
        m_overflow = false;
        pending.swap(m_pending);
    }
    if (overflow) {
        std::vector<ScenRealForce*> units;
        units.reserve(m_entries.size());
        // Gathered before the call, because Assign clears the entries they come from.
        for (const Entry& entry : m_entries)
            units.push_back(entry.unit.Get());
        Assign(m_key, m_keyStamp, std::move(units));
        return;
    }
    std::vector<int32_t> dirty;
    for (const ScenBaseForce* force : pending) {
        // The queued pointer serves only as a lookup key and is not dereferenced. Forces outside
        // the list are skipped.
        const auto it = m_byForce.find(force);
        if (it == m_byForce.end())
            continue;
        for (const int32_t index : it->second) {
            // Several notices for one unit lead to a single refiling.
            if (!m_entries[size_t(index)].dirty) {
                m_entries[size_t(index)].dirty = true;
                dirty.push_back(index);
            }
        }
    }
    for (const int32_t index : dirty) {
        m_entries[size_t(index)].dirty = false;
        Unfile(index);
        File(index);
    }
}

void ScenUnitGrid::Collect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool withExtent, std::vector<int32_t>& out,
                          bool sorted)
{
    out.clear();
    DrainPending();
    // An entry whose stamp equals the current one is already in the result. When the counter wraps
    // to 0, old stamps could match again, so all are cleared and counting restarts at 1.
    if (++m_stamp == 0) {
        for (Entry& entry : m_entries)
            entry.stamp = 0;
        m_stamp = 1;
    }
    const auto visit = [&](int32_t index) {
        Entry& entry = m_entries[size_t(index)];
        const int64_t e = withExtent ? entry.extent : 0;
        const int64_t x = entry.at.GetX();
        const int64_t y = entry.at.GetY();
        if (x + e >= x0 && x - e <= x1 && y + e >= y0 && y - e <= y1 && entry.stamp != m_stamp) {
            entry.stamp = m_stamp;
            out.push_back(index);
        }
    };
    // Units are filed by their centre, so one in a neighbouring cell can still reach into the box.
    // With x0 at 4100 and a largest extent of 300, the walk starts at 3800, in column 1 instead of
    // 2.
    const int64_t widen = withExtent ? m_maxExtent : 0;
    const int64_t c0 = std::max(FloorDiv(x0 - widen, kCellSize), m_firstColumn);
    const int64_t c1 = std::min(FloorDiv(x1 + widen, kCellSize), m_lastColumn);
    const int64_t r0 = std::max(FloorDiv(y0 - widen, kCellSize), m_firstRow);
    const int64_t r1 = std::min(FloorDiv(y1 + widen, kCellSize), m_lastRow);
    if (c0 <= c1 && r0 <= r1) {
        // Past about as many cells as units, the units are cheaper to test.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > int64_t(m_entries.size())) {
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (m_entries[i].filed)
                    visit(int32_t(i));
        } else {
            for (int64_t c = c0; c <= c1; ++c) {
                for (int64_t r = r0; r <= r1; ++r) {
                    const auto it = m_cells.find(CellKey(c, r));
                    if (it != m_cells.end())
                        for (const int32_t index : it->second)
                            visit(index);
                }
            }
        }
    }
    // Added without a box test. A position is either filed or unfiled, so none appears twice.
    out.insert(out.end(), m_unfiled.begin(), m_unfiled.end());
    if (sorted)
        std::sort(out.begin(), out.end());
}
