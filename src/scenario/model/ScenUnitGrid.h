#pragma once
// A spatial index of a list of units by where they stand, for the proximity
// queries that would otherwise walk the whole list: the positions of the units
// that may lie in a box, ascending, so that a query runs its own walk over them
// in list order and finds exactly what the whole walk finds. Which units the
// list holds is the owner's to say (it hands them over again whenever its key
// moves); where they stand is kept current by the forces' placement notices.
// Never stored.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/base/AddressTable.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/units/ScenBaseForce.h"

class ScenRealForce;

class ScenUnitGrid : public ForcePlacementObserver {
public:
    static constexpr int32_t kCellSize = 2000;

    ScenUnitGrid();
    ScenUnitGrid(const ScenUnitGrid&) = delete;
    ScenUnitGrid& operator=(const ScenUnitGrid&) = delete;
    ~ScenUnitGrid();

    void OnPlacementChanged(const ScenBaseForce* force) override;

    // Whether the list handed over last was handed over under these keys.
    bool IsCurrent(uint64_t key, uint64_t stamp) const { return m_built && m_key == key && m_keyStamp == stamp; }
    // The units of the list, in its order (null for a hole); the keys name it.
    void Assign(uint64_t key, uint64_t stamp, std::vector<ScenRealForce*> units);

    // The positions, ascending, of every unit whose location lies within the
    // box [x0, x1] x [y0, y1] (edges included), each widened by the unit's own
    // half-extent when withExtent (the larger half of its frontage and depth),
    // and of every unit the grid cannot place. Others may be added. Unsorted,
    // each position still once, for a caller whose answer takes no order.
    void Collect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool withExtent, std::vector<int32_t>& out,
                 bool sorted = true);

    size_t GetSize() const { return m_entries.size(); }
    ScenRealForce* GetUnit(int32_t position) const { return m_entries[size_t(position)].unit.Get(); }

private:
    struct Entry {
        CPtr<ScenRealForce> unit;
        ZRPoint<int32_t> at;
        int64_t cell = 0;
        int32_t extent = 0;
        bool filed = false;  // false: collected always
        bool dirty = false;
        uint32_t stamp = 0;
    };

    void DrainPending();
    void File(int32_t index);
    void Unfile(int32_t index);

    uint64_t m_key = 0;
    uint64_t m_keyStamp = 0;
    bool m_built = false;
    std::vector<Entry> m_entries;
    std::unordered_map<int64_t, std::vector<int32_t>> m_cells;
    AddressTable<const ScenBaseForce*, std::vector<int32_t>> m_byForce;
    std::vector<int32_t> m_unfiled;
    // The span of the filed cells and the largest extent filed since the list
    // was handed over: no walk needs to reach beyond them.
    int64_t m_firstColumn = 0;
    int64_t m_lastColumn = -1;
    int64_t m_firstRow = 0;
    int64_t m_lastRow = -1;
    int32_t m_maxExtent = 0;
    uint32_t m_stamp = 0;

    // Guarded by the notice lock.
    std::vector<const ScenBaseForce*> m_pending;
    bool m_overflow = false;
};
