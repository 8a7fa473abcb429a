/*
 * Answers questions about the side's picture by reading its grid layers: sums over squares,
 * strength profiles, lists of occupied cells and the choice of a little-covered cell. Most area
 * questions work on a 3 by 3 neighbourhood, and a list of cells already taken can be passed along
 * so that overlapping neighbourhoods are not counted twice. Collections along a route sample its
 * points, gather blocks around each sample into a local list and hand back a sorted list without
 * repeats. While such a collection runs, a thread-local set of marks stands in for walking that
 * local list. The layers are only read here, so they must be filled beforehand.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

namespace {

int16_t SideIntelQueriesProfileFigure(uint16_t value)
{
    // The profile's figures are signed: a cell beyond their range adds their limit.
    return int16_t(std::min<int>(value, INT16_MAX));
}

// Null without a scenario. The callers cope with that: cover sums then count cells in full, and
// routes are sampled at every point.
MapTerrainTable* SideIntelQueriesTerrainTable()
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetTerrainTable() : nullptr;
}

// A negative listEnd means the whole list; otherwise only the first listEnd entries count, limited
// to the list's size.
size_t ListEnd(const std::vector<GridLoc>& cells, int32_t listEnd)
{
    return listEnd < 0 ? cells.size() : std::min(cells.size(), size_t(listEnd));
}

// The picture cells near the cells a collection along a route has listed so
// far (in the neighbourhood of one), so that asking whether a cell is near the
// whole list is one look instead of a walk of a list that grows with the
// route. What the marks read, and how each is followed: the list (its
// address; the collection only appends to it, and the cells appended since the
// last question are marked when the next one comes, a shorter list finding no
// marks), the question's list end (only the whole list is answered) and the
// picture's size (a picture of another size finds no marks).
struct ListedNear {
    const std::vector<GridLoc>* list = nullptr;
    // Entries before this index have been marked already and are not looked at again, so changing
    // one of them in place would leave stale marks.
    size_t marked = 0;
    int32_t width = 0;
    int32_t height = 0;
    // One byte per picture cell, row by row, in the same layout as the layers.
    std::vector<uint8_t> marks;
};

// Points to the marks of the innermost live scope on this thread and is null when no route
// collection is running.
thread_local ListedNear* t_listedNear = nullptr;

// Holds the marks for one collection's list on this thread.
class ListedNearScope {
public:
    // The previous pointer is saved in the initialiser list, before the body replaces it, so
    // scopes can nest. The list must outlive the scope, since only its address is kept.
    ListedNearScope(const std::vector<GridLoc>& list, int32_t width, int32_t height) : m_previous(t_listedNear)
    {
        m_near.list = &list;
        m_near.width = std::max(0, width);
        m_near.height = std::max(0, height);
        m_near.marks.assign(size_t(m_near.width) * size_t(m_near.height), 0);
        t_listedNear = &m_near;
    }
    // A copy would restore the previous pointer a second time, and the thread's pointer refers to
    // the m_near of one particular object.
    ListedNearScope(const ListedNearScope&) = delete;
    ListedNearScope& operator=(const ListedNearScope&) = delete;
    // Restoring works only if scopes end in the reverse order of their creation, as local
    // variables do.
    ~ListedNearScope() { t_listedNear = m_previous; }

private:
    ListedNear m_near;
    ListedNear* m_previous;
};

// The marks standing for the whole of these cells in a picture of this size;
// null when no collection holds them, or the question is about part of the
// list or a picture of another size.
const ListedNear* FindListedNear(const std::vector<GridLoc>& cells, int32_t listEnd, int32_t width, int32_t height)
{
    ListedNear* near = t_listedNear;
    if (!near || near->list != &cells || ListEnd(cells, listEnd) != cells.size() || cells.size() < near->marked ||
        near->width != width || near->height != height)
        return nullptr;
    // Catches up with the entries appended since the last question. With 2 of 5 entries marked,
    // only entries 2, 3 and 4 are handled, so over a collection each entry is marked once.
    for (; near->marked < cells.size(); ++near->marked) {
        const int64_t column = cells[near->marked].GetColumn();
        const int64_t row = cells[near->marked].GetRow();
        // The neighbourhood is clipped to the picture: an entry at column 0, row 5 marks columns 0
        // and 1 in rows 4 to 6. The 64-bit values keep the plus and minus 1 from overflowing.
        for (int64_t r = std::max<int64_t>(0, row - 1); r <= std::min<int64_t>(row + 1, height - 1); ++r)
            for (int64_t c = std::max<int64_t>(0, column - 1); c <= std::min<int64_t>(column + 1, width - 1); ++c)
                near->marks[size_t(c) + size_t(r) * size_t(width)] = 1;
    }
    return near;
}

} // namespace

// ------------------------------------------------------------- area sums

int32_t ScenSideIntel::SumSquare(int layer, const GridLoc& centre, int32_t distance) const
{
    const uint16_t* values = GetLayer(layer);
    const int cell = GridLoc::GetCellSize();
    if (!values || distance <= 0 || cell <= 0)
        return 0;
    // The distance is rounded up to whole cells: 250 with cells of 100 gives 3. The end column and
    // row are exclusive, so around column 10 this sums columns 7 to 12.
    const int32_t r = int32_t((int64_t(distance) + cell - 1) / cell);
    const int32_t firstColumn = std::max(0, centre.GetColumn() - r);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + r);
    const int32_t firstRow = std::max(0, centre.GetRow() - r);
    const int32_t endRow = std::min(m_height, centre.GetRow() + r);
    int32_t sum = 0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column)
            sum += values[column + row * m_width];
    }
    return sum;
}

// Works over the same window as SumSquare, but weights each cell by the cover factor of its
// terrain before adding it.
int32_t ScenSideIntel::SumCoverSquare(int layer, const GridLoc& centre, int32_t distance) const
{
    const uint16_t* values = GetLayer(layer);
    const int cell = GridLoc::GetCellSize();
    MapTerrainTable* table = SideIntelQueriesTerrainTable();
    if (!values || distance <= 0 || cell <= 0)
        return 0;
    const int32_t r = int32_t((int64_t(distance) + cell - 1) / cell);
    const int32_t firstColumn = std::max(0, centre.GetColumn() - r);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + r);
    const int32_t firstRow = std::max(0, centre.GetRow() - r);
    const int32_t endRow = std::min(m_height, centre.GetRow() + r);
    int32_t sum = 0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const uint16_t value = values[column + row * m_width];
            if (value == 0)
                continue;
            // Without a terrain table the factor stays 1 and the cell counts in full.
            CPodFloat factor(1);
            if (table)
                factor = table->GetGridCoverFactor(GridLoc(column, row));
            // The limits keep a cell from adding more than its raw value or a negative amount. The
            // product is turned into an integer per cell, so a value of 10 at factor 0.25 adds 2,
            // and small remainders do not build up across cells.
            factor = std::clamp(factor, CPodFloat(), CPodFloat(1));
            sum += CPodFloatToInt(CPodFloat(int(value)) * factor);
        }
    }
    return sum;
}

int32_t ScenSideIntel::SumFriendlyPersonnelAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kFriendlyPersonnel, centre, distance);
}

int32_t ScenSideIntel::SumFriendlyArmourAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kFriendlyArmour, centre, distance);
}

int32_t ScenSideIntel::SumFriendlyInfantryAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kFriendlyInfantry, centre, distance);
}

int32_t ScenSideIntel::SumEnemyPersonnelAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kEnemyPersonnel, centre, distance);
}

int32_t ScenSideIntel::SumEnemyArmourAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kEnemyArmour, centre, distance);
}

int32_t ScenSideIntel::SumEnemyInfantryAround(const GridLoc& centre, int32_t distance) const
{
    return SumSquare(kEnemyInfantry, centre, distance);
}

int32_t ScenSideIntel::SumEnemyAPerCoverAround(const GridLoc& centre, int32_t distance) const
{
    return SumCoverSquare(kEnemyAPerCover, centre, distance);
}

int32_t ScenSideIntel::SumEnemyAArmCoverAround(const GridLoc& centre, int32_t distance) const
{
    return SumCoverSquare(kEnemyAArmCover, centre, distance);
}

bool ScenSideIntel::IsNearListedCell(const GridLoc& cell, const std::vector<GridLoc>* cells, int32_t listEnd) const
{
    // No list means that nothing is excluded, which is how callers switch the exclusion off.
    if (!cells)
        return false;
    // The marks answer with one lookup when they stand for this very list in full. The grid test
    // must come first, because the index of a cell outside the grid would not be valid for the
    // marks.
    if (const ListedNear* near = FindListedNear(*cells, listEnd, m_width, m_height))
        return IsInGrid(cell) && near->marks[size_t(GetCellIndex(cell))] != 0;
    // Questions about part of a list, or about a list without marks, walk the entries and stop at
    // the first one nearby.
    const size_t end = ListEnd(*cells, listEnd);
    for (size_t i = 0; i < end; ++i) {
        if (IsInNeighbourhood(cell, (*cells)[i]))
            return true;
    }
    return false;
}

// Sums the 3 by 3 cells around the centre, leaving out cells that the listed neighbourhoods
// already cover. With centre (10, 10) and (12, 10) listed, column 11 belongs to both, so only
// columns 9 and 10 are summed.
int32_t ScenSideIntel::SumNeighbourhood(int layer, const GridLoc& centre, const std::vector<GridLoc>* cells,
                                        int32_t listEnd) const
{
    const uint16_t* values = GetLayer(layer);
    if (!values)
        return 0;
    const int32_t firstColumn = std::max(0, centre.GetColumn() - 1);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + 2);
    const int32_t firstRow = std::max(0, centre.GetRow() - 1);
    const int32_t endRow = std::min(m_height, centre.GetRow() + 2);
    int32_t sum = 0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const uint16_t value = values[column + row * m_width];
            // Empty cells are ruled out first, since the list question may cost a walk of the
            // whole list.
            if (value != 0 && !IsNearListedCell(GridLoc(column, row), cells, listEnd))
                sum += value;
        }
    }
    return sum;
}

int32_t ScenSideIntel::SumFriendlyStrengthNear(const GridLoc& centre, const std::vector<GridLoc>* cells,
                                               int32_t listEnd) const
{
    return SumNeighbourhood(kFriendlyStrength, centre, cells, listEnd);
}

int32_t ScenSideIntel::SumEnemyAPerNear(const GridLoc& centre, const std::vector<GridLoc>* cells,
                                        int32_t listEnd) const
{
    return SumNeighbourhood(kEnemyAPer, centre, cells, listEnd);
}

int32_t ScenSideIntel::SumEnemyAArmNear(const GridLoc& centre, const std::vector<GridLoc>* cells,
                                        int32_t listEnd) const
{
    return SumNeighbourhood(kEnemyAArm, centre, cells, listEnd);
}

int32_t ScenSideIntel::SumEnemyStrengthNear(const GridLoc& centre, const std::vector<GridLoc>* cells,
                                            int32_t listEnd) const
{
    return SumNeighbourhood(kEnemyStrength, centre, cells, listEnd);
}

// -------------------------------------------------------------- profiles

void ScenSideIntel::AddEnemyProfileAt(const GridLoc& cell, IntelStrengthProfile& profile) const
{
    // The first layer stands for all of them here: if it has cells, the others are indexed without
    // a further check, so the layers must be sized together.
    if (!IsInGrid(cell) || m_layers[0].empty())
        return;
    const size_t i = size_t(GetCellIndex(cell));
    IntelStrengthProfile add;
    add.antiPersonnel = SideIntelQueriesProfileFigure(m_layers[kEnemyAPer][i]);
    add.antiArmour = SideIntelQueriesProfileFigure(m_layers[kEnemyAArm][i]);
    add.antiArmourFar = SideIntelQueriesProfileFigure(m_layers[kEnemyAArmFar][i]);
    add.armour = SideIntelQueriesProfileFigure(m_layers[kEnemyArmour][i]);
    add.infantry = SideIntelQueriesProfileFigure(m_layers[kEnemyInfantry][i]);
    add.afvs = SideIntelQueriesProfileFigure(m_layers[kEnemyAFVs][i]);
    add.vehicles = SideIntelQueriesProfileFigure(m_layers[kEnemyVehicles][i]);
    add.guns = SideIntelQueriesProfileFigure(m_layers[kEnemyGuns][i]);
    add.personnel = SideIntelQueriesProfileFigure(m_layers[kEnemyPersonnel][i]);
    add.holdings = SideIntelQueriesProfileFigure(m_layers[kEnemyStrength][i]);
    profile += add;
}

void ScenSideIntel::AddFriendlyProfileAt(const GridLoc& cell, IntelStrengthProfile& profile) const
{
    if (!IsInGrid(cell) || m_layers[0].empty())
        return;
    const size_t i = size_t(GetCellIndex(cell));
    // Only the figures that have a friendly layer are set. The counts of AFVs, vehicles and guns
    // keep the values of a fresh profile.
    IntelStrengthProfile add;
    add.antiPersonnel = SideIntelQueriesProfileFigure(m_layers[kFriendlyAPer][i]);
    add.antiArmour = SideIntelQueriesProfileFigure(m_layers[kFriendlyAArm][i]);
    add.antiArmourFar = SideIntelQueriesProfileFigure(m_layers[kFriendlyAArmFar][i]);
    add.armour = SideIntelQueriesProfileFigure(m_layers[kFriendlyArmour][i]);
    add.infantry = SideIntelQueriesProfileFigure(m_layers[kFriendlyInfantry][i]);
    add.personnel = SideIntelQueriesProfileFigure(m_layers[kFriendlyPersonnel][i]);
    add.holdings = SideIntelQueriesProfileFigure(m_layers[kFriendlyStrength][i]);
    profile += add;
}

// Reads just the given cells, not their neighbours, and adds to what the profile already holds. A
// cell listed twice counts twice.
void ScenSideIntel::AddEnemyProfileForCells(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile) const
{
    for (const GridLoc& cell : cells)
        AddEnemyProfileAt(cell, profile);
}

void ScenSideIntel::AddFriendlyProfileForCells(const std::vector<GridLoc>& cells,
                                               IntelStrengthProfile& profile) const
{
    for (const GridLoc& cell : cells)
        AddFriendlyProfileAt(cell, profile);
}

// Adds the cells of the 3 by 3 square around the centre to the profile, except those near the
// first listEnd entries of the list. A null list excludes nothing.
void ScenSideIntel::AddEnemyProfileAround(const GridLoc& centre, IntelStrengthProfile& profile,
                                          const std::vector<GridLoc>* cells, int32_t listEnd) const
{
    const int32_t firstColumn = std::max(0, centre.GetColumn() - 1);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + 2);
    const int32_t firstRow = std::max(0, centre.GetRow() - 1);
    const int32_t endRow = std::min(m_height, centre.GetRow() + 2);
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const GridLoc cell(column, row);
            if (!IsNearListedCell(cell, cells, listEnd))
                AddEnemyProfileAt(cell, profile);
        }
    }
}

void ScenSideIntel::AddFriendlyProfileAround(const GridLoc& centre, IntelStrengthProfile& profile,
                                             const std::vector<GridLoc>* cells, int32_t listEnd) const
{
    const int32_t firstColumn = std::max(0, centre.GetColumn() - 1);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + 2);
    const int32_t firstRow = std::max(0, centre.GetRow() - 1);
    const int32_t endRow = std::min(m_height, centre.GetRow() + 2);
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            const GridLoc cell(column, row);
            if (!IsNearListedCell(cell, cells, listEnd))
                AddFriendlyProfileAt(cell, profile);
        }
    }
}

void ScenSideIntel::SumEnemyProfileAround(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile,
                                          bool countOnce) const
{
    // Unlike the methods that add to a profile, this one discards what the caller's profile held
    // before.
    profile.Clear();
    // Passing i as the list end excludes only what earlier entries covered. For (10, 10) and (12,
    // 10) the first entry adds columns 9 to 11 and the second adds 12 and 13. With the whole list,
    // each entry would exclude its own neighbourhood and nothing would be added.
    for (size_t i = 0; i < cells.size(); ++i)
        AddEnemyProfileAround(cells[i], profile, countOnce ? &cells : nullptr, int32_t(i));
}

void ScenSideIntel::SumFriendlyProfileAround(const std::vector<GridLoc>& cells, IntelStrengthProfile& profile,
                                             bool countOnce) const
{
    profile.Clear();
    for (size_t i = 0; i < cells.size(); ++i)
        AddFriendlyProfileAround(cells[i], profile, countOnce ? &cells : nullptr, int32_t(i));
}

// ------------------------------------------------------ cell collections

bool ScenSideIntel::IsNearOwnTaskArea(const GridLoc& cell, const std::vector<GridLoc>* cells) const
{
    // Without a side there are no tasks to be near, so the answer is false.
    return m_side && m_side->IsNearOwnOffensiveTask(cell.GetCentre(), cells);
}

// Visits block centres 3 cells apart, so that the 3 by 3 neighbourhoods summed around them tile
// the area without gaps or overlap.
template <typename Accept>
void ScenSideIntel::CollectBlocks(const GridLoc& centre, int32_t distance, Accept&& accept) const
{
    const int cell = GridLoc::GetCellSize();
    if (cell <= 0 || distance < 0)
        return;
    // Rounds down to whole blocks. A distance of 1000 with cells of 100 gives 1000 / 300 = 3
    // blocks, a reach of 9 cells each way; a distance below 300 leaves just the centre block.
    const int32_t reach = distance / (3 * cell) * 3;
    for (int32_t column = centre.GetColumn() - reach; column <= centre.GetColumn() + reach; column += 3) {
        for (int32_t row = centre.GetRow() - reach; row <= centre.GetRow() + reach; row += 3) {
            const GridLoc block(column, row);
            // The test is on the block's centre, so a block centred outside the grid is skipped
            // even if its edge would reach in.
            if (IsInGrid(block))
                accept(block);
        }
    }
}

// Lists single occupied cells rather than blocks, row by row. Results are appended, so earlier
// entries stay and a cell found by two calls appears twice.
void ScenSideIntel::CollectEnemyCellsNear(const GridLoc& centre, int32_t minDistance, int32_t distance,
                                          std::vector<GridLoc>& list, bool avoidOwnTasks) const
{
    const uint16_t* values = GetLayer(kEnemyStrength);
    const int cell = GridLoc::GetCellSize();
    if (!values || distance <= 0 || cell <= 0)
        return;
    const ZRPoint<int32_t> origin = centre.GetCentre();
    const int32_t r = int32_t((int64_t(distance) + cell - 1) / cell);
    const int32_t firstColumn = std::max(0, centre.GetColumn() - r);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + r);
    const int32_t firstRow = std::max(0, centre.GetRow() - r);
    const int32_t endRow = std::min(m_height, centre.GetRow() + r);
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (values[column + row * m_width] == 0)
                continue;
            const GridLoc found(column, row);
            const ZRPoint<int32_t> point = found.GetCentre();
            // Cells closer than minDistance are passed over; 0 or less switches this off.
            if (minDistance > 0 && origin.IsWithin(point, minDistance))
                continue;
            if (avoidOwnTasks && m_side && m_side->IsNearAttackTask(point, GridLoc::GetCellRadius()))
                continue;
            list.push_back(found);
        }
    }
}

void ScenSideIntel::CollectEnemyBlocksAround(const GridLoc& centre, int32_t minDistance, int32_t distance,
                                             std::vector<GridLoc>& list, bool avoidOwnTasks,
                                             bool excludeCollected) const
{
    const ZRPoint<int32_t> origin = centre.GetCentre();
    CollectBlocks(centre, distance, [&](const GridLoc& block) {
        if (minDistance > 0 && origin.IsWithin(block.GetCentre(), minDistance))
            return;
        // The list is read while it grows. Blocks of one call do not overlap, so for the strength
        // sum the exclusion matters for blocks that were in the list before the call.
        const std::vector<GridLoc>* collected = excludeCollected ? &list : nullptr;
        if (SumEnemyStrengthNear(block, collected) == 0)
            return;
        if (avoidOwnTasks && IsNearOwnTaskArea(block, collected))
            return;
        list.push_back(block);
    });
}

void ScenSideIntel::CollectEnemyBlocksNear(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                           bool avoidOwnTasks, bool excludeCollected, const ZRPoint<int32_t>& point,
                                           int32_t reach) const
{
    CollectBlocks(centre, distance, [&](const GridLoc& block) {
        const std::vector<GridLoc>* collected = excludeCollected ? &list : nullptr;
        if (SumEnemyStrengthNear(block, collected) == 0)
            return;
        if (avoidOwnTasks && IsNearOwnTaskArea(block, collected))
            return;
        // With a point and a positive reach given, only blocks farther than reach from that point
        // are kept. A null point or a reach of 0 switches the test off.
        if (!point.IsNull() && reach > 0 && !block.GetCentre().IsFartherThan(point, reach))
            return;
        list.push_back(block);
    });
}

void ScenSideIntel::CollectEnemyBlocksOutside(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                              const std::vector<IntelCircle>& circles, bool avoidOwnTasks,
                                              bool excludeCollected) const
{
    const ZRPoint<int32_t> origin = centre.GetCentre();
    CollectBlocks(centre, distance, [&](const GridLoc& block) {
        const std::vector<GridLoc>* collected = excludeCollected ? &list : nullptr;
        if (SumEnemyStrengthNear(block, collected) == 0)
            return;
        if (avoidOwnTasks && IsNearOwnTaskArea(block, collected))
            return;
        const ZRPoint<int32_t> point = block.GetCentre();
        const int32_t fromOrigin = point.DistanceTo(origin);
        for (const IntelCircle& circle : circles) {
            // One circle is enough to reject a block, either because the block lies within it or
            // because the circle's centre is nearer than the origin. A block 500 from the origin
            // and 400 from a circle's centre is dropped even if the radius is 100; at equal
            // distances it is kept.
            if (!point.IsFartherThan(circle.centre, circle.radius) || point.DistanceTo(circle.centre) < fromOrigin)
                return;
        }
        list.push_back(block);
    });
}

// Follows the enemy cell collection on the friendly strength layer, without a test for own tasks,
// and also appends to the list.
void ScenSideIntel::CollectFriendlyCellsNear(const GridLoc& centre, int32_t minDistance, int32_t distance,
                                             std::vector<GridLoc>& list) const
{
    const uint16_t* values = GetLayer(kFriendlyStrength);
    const int cell = GridLoc::GetCellSize();
    if (!values || distance <= 0 || cell <= 0)
        return;
    const ZRPoint<int32_t> origin = centre.GetCentre();
    const int32_t r = int32_t((int64_t(distance) + cell - 1) / cell);
    const int32_t firstColumn = std::max(0, centre.GetColumn() - r);
    const int32_t endColumn = std::min(m_width, centre.GetColumn() + r);
    const int32_t firstRow = std::max(0, centre.GetRow() - r);
    const int32_t endRow = std::min(m_height, centre.GetRow() + r);
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (values[column + row * m_width] == 0)
                continue;
            const GridLoc found(column, row);
            if (minDistance > 0 && origin.IsWithin(found.GetCentre(), minDistance))
                continue;
            list.push_back(found);
        }
    }
}

void ScenSideIntel::CollectFriendlyBlocksNear(const GridLoc& centre, int32_t distance, std::vector<GridLoc>& list,
                                              bool excludeCollected) const
{
    CollectBlocks(centre, distance, [&](const GridLoc& block) {
        // A block counts as occupied if its 3 by 3 neighbourhood holds any strength outside what
        // is already collected, even when its centre cell is empty.
        if (SumFriendlyStrengthNear(block, excludeCollected ? &list : nullptr) != 0)
            list.push_back(block);
    });
}

namespace {

// Route points are sampled every 3 intelligence cells' worth of terrain cells.
int32_t RouteSampleStep(const MapTerrainTable* table)
{
    const int terrainCell = table ? table->GetCellSize() : 0;
    // The spacing matches the width of a block. Intelligence cells of 100 over terrain cells of 20
    // give 300 / 20 = 15 points; the minimum of 1 keeps the sampling loops moving forward.
    return terrainCell > 0 ? std::max(1, 3 * GridLoc::GetCellSize() / terrainCell) : 1;
}

void SortWithoutRepeats(std::vector<GridLoc>& found, std::vector<GridLoc>& list)
{
    // The output is replaced, not extended, so the two arguments must be different vectors. The
    // input is left sorted.
    list.clear();
    if (found.empty())
        return;
    std::stable_sort(found.begin(), found.end());
    for (const GridLoc& cell : found) {
        // Sorting has put equal cells next to each other, so comparing with the last one kept is
        // enough.
        if (list.empty() || list.back() != cell)
            list.push_back(cell);
    }
}

// Calls visit for points at a fixed index step, starting about startDistance along the route and
// covering about length. Distances are estimated from the table's mean step length, not measured
// between points.
template <typename Visit>
void SampleRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t startDistance, int32_t length, Visit&& visit)
{
    MapTerrainTable* table = SideIntelQueriesTerrainTable();
    const int32_t n = int32_t(points.size());
    if (n == 0)
        return;
    const int32_t step = RouteSampleStep(table);
    const int32_t meanStep = table ? table->GetMeanStepLength() : 0;
    int32_t index = 0;
    if (startDistance > 0 && meanStep > 0)
        index = std::min(n - 1, startDistance / meanStep);
    int64_t covered = 0;
    for (; index < n; index += step) {
        // A length of 0 or less means no limit. With a mean step of 30 and a sampling step of 10,
        // each sample covers 300, so a length of 700 visits three samples, at 0, 300 and 600.
        if (length > 0) {
            if (covered >= length)
                break;
            covered += int64_t(meanStep) * step;
        }
        visit(points[size_t(index)]);
    }
}

} // namespace

void ScenSideIntel::CollectEnemyBlocksAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t distance,
                                                 std::vector<GridLoc>& list, bool avoidOwnTasks,
                                                 int32_t startDistance, int32_t length, const ZRPoint<int32_t>& point,
                                                 int32_t reach) const
{
    std::vector<GridLoc> found;
    // The scope has to be declared after the list it refers to, so that it ends first. Collecting
    // into this local list, rather than the caller's, also gives the marks a list that starts
    // empty.
    const ListedNearScope listed(found, m_width, m_height);
    SampleRoute(points, startDistance, length, [&](const ZRPoint<int32_t>& sample) {
        // Neighbouring samples reach many of the same blocks, so exclusion is switched on to count
        // a block's strength only where earlier samples have not covered it.
        CollectEnemyBlocksNear(GridLoc(sample), distance, found, avoidOwnTasks, true, point, reach);
    });
    SortWithoutRepeats(found, list);
}

void ScenSideIntel::CollectEnemyBlocksAlongRouteSection(const std::vector<ZRPoint<int32_t>>& points,
                                                        int32_t distance, std::vector<GridLoc>& list,
                                                        bool avoidOwnTasks, int32_t firstIndex, int32_t lastIndex,
                                                        const ZRPoint<int32_t>& point, int32_t reach) const
{
    std::vector<GridLoc> found;
    const ListedNearScope listed(found, m_width, m_height);
    const int32_t n = int32_t(points.size());
    if (n > 0) {
        // A first index outside the route becomes 0, and a last index that is not after the first
        // or not before the final point becomes the final point. With 50 points, asking for 10 to
        // 5 runs from 10 to 49.
        const int32_t first = firstIndex >= 0 && firstIndex < n ? firstIndex : 0;
        const int32_t last = lastIndex > first && lastIndex < n - 1 ? lastIndex : n - 1;
        const int32_t step = RouteSampleStep(SideIntelQueriesTerrainTable());
        // The last index is a bound, not a sample of its own: it is visited only if the steps land
        // on it.
        for (int32_t index = first; index <= last; index += step)
            CollectEnemyBlocksNear(GridLoc(points[size_t(index)]), distance, found, avoidOwnTasks, true, point,
                                   reach);
    }
    SortWithoutRepeats(found, list);
}

void ScenSideIntel::CollectFriendlyBlocksAlongRoute(const std::vector<ZRPoint<int32_t>>& points, int32_t distance,
                                                    std::vector<GridLoc>& list, int32_t startDistance,
                                                    int32_t length) const
{
    std::vector<GridLoc> found;
    const ListedNearScope listed(found, m_width, m_height);
    // Friendly blocks have no filter for own tasks or for a point to keep away from; sampling and
    // exclusion work as for the enemy.
    SampleRoute(points, startDistance, length, [&](const ZRPoint<int32_t>& sample) {
        CollectFriendlyBlocksNear(GridLoc(sample), distance, found, true);
    });
    SortWithoutRepeats(found, list);
}

// --------------------------------------------------------------- choices

int32_t ScenSideIntel::MergeNearbyCells(std::vector<GridLoc>& cells) const
{
    bool merged = true;
    // The search starts afresh after each merge, because the moved cell may now be close to one
    // that was already compared. It ends because each merge shortens the list by one.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < cells.size() && !merged; ++i) {
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const int32_t dc = cells[j].GetColumn() - cells[i].GetColumn();
                const int32_t dr = cells[j].GetRow() - cells[i].GetRow();
                if (std::abs(dc) < 4 && std::abs(dr) < 4) {
                    // The earlier entry moves to the midpoint and keeps its place. Halves are cut
                    // towards zero: (10, 10) and (13, 10) merge into (11, 10). The midpoint takes
                    // no account of how many cells were merged before, so the result depends on
                    // the list's order.
                    cells[i] = GridLoc(cells[i].GetColumn() + dc / 2, cells[i].GetRow() + dr / 2);
                    cells.erase(cells.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    return int32_t(cells.size());
}

GridLoc ScenSideIntel::ChooseLeastCoveredCell(const GridLoc& centre, int32_t distance) const
{
    const uint16_t* values = GetLayer(kEnemyAPerCover);
    const int cell = GridLoc::GetCellSize();
    std::vector<GridLoc> least;
    if (values && cell > 0) {
        // Here the distance is rounded down and both ends of the window count. With cells of 100,
        // a distance of 250 gives 2, which is 5 columns by 5 rows; a negative distance leaves only
        // the centre.
        const int32_t r = std::max(0, distance / cell);
        // Higher than any 16-bit layer value, so the first cell inside the grid always replaces
        // it.
        int32_t lowest = 99999;
        for (int32_t column = centre.GetColumn() - r; column <= centre.GetColumn() + r; ++column) {
            for (int32_t row = centre.GetRow() - r; row <= centre.GetRow() + r; ++row) {
                const GridLoc candidate(column, row);
                if (!IsInGrid(candidate))
                    continue;
                const int32_t value = values[GetCellIndex(candidate)];
                if (value < lowest) {
                    lowest = value;
                    // A new lowest value drops the ties gathered so far, and the test below then
                    // adds this cell as the first of the new ones.
                    least.clear();
                }
                if (value == lowest)
                    least.push_back(candidate);
            }
        }
    }
    // An empty window would draw from nothing.
    if (least.empty())
        return centre;
    // Picks at random among the cells that tie for the lowest cover, passing the last valid index
    // as the limit.
    return least[size_t(ZRRandom::DrawInt(int(least.size()) - 1))];
}
