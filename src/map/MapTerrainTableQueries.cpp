/*
 * Answers terrain questions about points, cells and grids of a map, mostly by handing the shared
 * TerrainQuery formulas a small view of this table. Where the same question comes up often, the
 * code reads the cells directly or keeps earlier answers. The cover and ring answers sit behind
 * mutexes and start afresh when m_terrainStamp differs from the stamp they were filled under. The
 * two per-grid arrays are sized on first use, filled one grid at a time and held until
 * DropQueryCaches empties them.
 */
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRDuration.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapTerrainQueries.h"
#include "map/MapTerrainTable.h"
#include "map/MapTerrainView.h"

CPodFloat MapTerrainTable::GetTerrainFactor(int kind, const ZRPoint<int32_t>& point, int deployment,
                                            int formation)
{
    return TerrainQuery::GetTerrainFactor(MapTerrainView(*this), kind, point, deployment, formation);
}

CPodFloat MapTerrainTable::GetGridMeanTerrainFactor(int kind, const GridLoc& grid, int deployment,
                                                    int formation)
{
    return TerrainQuery::GetGridMeanTerrainFactor(MapTerrainView(*this), kind, grid, deployment, formation);
}

namespace {

// One cell of the terrain view, as GetTerrainFactor reads it.
class OneCellView {
public:
    explicit OneCellView(const SightCell<MapRegionLayer>& cell) : m_cell(cell) {}
    // The point is ignored, so a factor worked out through this view depends on the cell's layers,
    // the kind, the deployment and the formation, and not on where the cell lies. That is what
    // lets the radius walk reuse one factor for many cells.
    SightCell<MapRegionLayer> GetSightCell(const ZRPoint<int32_t>&) const { return m_cell; }
    static CPodFloat GetHitEffect(const MapRegionLayer& layer, int kind)
    {
        return MapTerrainView::GetHitEffect(layer, kind);
    }

private:
    SightCell<MapRegionLayer> m_cell;
};

// The lattice's distance: the longer side and half the shorter.
int64_t LatticeDistance(int64_t dx, int64_t dy) { return std::max(dx, dy) + std::min(dx, dy) / 2; }

}  // namespace

CPodFloat MapTerrainTable::GetMeanTerrainFactorInRadius(int kind, const ZRPoint<int32_t>& point, int deployment,
                                                        int formation, int radius)
{
    const ZRSize<int32_t> size = m_map->GetSize();
    const int64_t c = m_cellSize;
    const int64_t x = point.GetX();
    const int64_t y = point.GetY();
    // A centre on the map whose lattice stays on the table is walked by rows
    // here; anything else point by point.
    const bool byRows = c > 0 && radius >= 0 && x >= 0 && y >= 0 && x < size.GetX() && y < size.GetY() &&
                        int64_t(m_columns) * c >= size.GetX() && int64_t(m_rows) * c >= size.GetY() &&
                        m_cells.size() == size_t(m_columns) * size_t(m_rows);
    // Past this test every row and column reached below lies inside m_cells. The table's columns
    // times c cover the map's width, so x / c stays under m_columns: with c = 100, a map 1050 wide
    // needs at least 11 columns, and x = 1049 falls in column 10.
    if (!byRows)
        return TerrainQuery::GetMeanTerrainFactorInRadius(MapTerrainView(*this), kind, point, deployment, formation,
                                                          radius);
    // GetCellsInRadius's lattice: the cells a whole number of cells from the
    // centre's, within the radius along each axis and the limit by distance.
    const int64_t limit = RadiusDistanceLimit(radius);
    // Each of the four reaches counts whole cell steps from the point itself, cut short by the
    // map's edge. With c = 100, x = 250, radius = 400 and a width of 1000, left is min(250, 400) /
    // 100 = 2 and right is (min(999, 650) - 250) / 100 = 4, so columns 0 to 6 are in reach. The
    // 64-bit type keeps x + radius from overflowing.
    const int64_t left = std::min<int64_t>(x, radius) / c;
    const int64_t right = (std::min<int64_t>(size.GetX() - 1, x + radius) - x) / c;
    const int64_t up = std::min<int64_t>(y, radius) / c;
    const int64_t down = (std::min<int64_t>(size.GetY() - 1, y + radius) - y) / c;
    const int64_t column = x / c;
    const int64_t row = y / c;
    // The sum wraps as CPodFloat sums do, so the order of the cells is free.
    CPodFloat sum;
    // The code register below starts at a value no shifted word can equal, since word >> 11 has at
    // most 21 bits. The first cell therefore computes its factor.
    int count = 0;
    // Long runs of cells share their three codes, so their factor.
    uint32_t codes = ~0u;
    CPodFloat factor;
    // This only ever shrinks as j grows, because the distance to a column never falls as rows get
    // farther away. With c = 100 and a limit of 400, row 0 reaches 4 cells across; at j = 2 four
    // cells give 400 + 100 = 500, which is too far, and three give 300 + 100 = 400, which fits.
    int64_t across = radius / c;
    for (int64_t j = 0; j <= std::max(up, down); ++j) {
        // Farther rows reach no farther across.
        while (across > 0 && LatticeDistance(across * c, j * c) > limit)
            --across;
        // The map's edge may cut the left and right reach differently, while the distance limit is
        // the same on both sides, so each side takes the smaller of its own two bounds.
        const int64_t first = column - std::min(left, across);
        const int64_t last = column + std::min(right, across);
        // A value of -1 marks a side with no row at this distance. At j = 0 only this one is set,
        // so the centre's own row is summed once and not twice.
        const int64_t above = j <= up ? row - j : -1;
        const int64_t below = j > 0 && j <= down ? row + j : -1;
        for (const int64_t r : {above, below}) {
            if (r < 0)
                continue;
            const int base = int(r) * m_columns;
            for (int64_t k = first; k <= last; ++k) {
                const uint32_t word = GetSightWord(base + int(k));
                // The low 11 bits play no part in the factor, so neighbours that differ only there
                // share it. The comparison is with the previous cell walked, also across the jump
                // from one row to the next.
                if (word >> 11 != codes) {
                    codes = word >> 11;
                    SightCell<MapRegionLayer> cell;
                    cell.area = GetCodeLayer(int(codes & 0x3F));
                    cell.vegetation = GetCodeLayer(int(codes >> 6 & 0x3F));
                    cell.line = GetCodeLayer(int(codes >> 12 & 0x3F));
                    factor = TerrainQuery::GetTerrainFactor(OneCellView(cell), kind, point, deployment, formation);
                }
                sum += factor;
            }
            // Counted by row rather than by cell. It must cover the same span as the loop above,
            // or the mean is off.
            count += int(last - first + 1);
        }
    }
    if (count > 0)
        sum.DivideBy(count);
    return sum;
}

// The tests below read only cell records and the lattice, so they need no
// layers and stay const.
namespace {

// Gives the TerrainQuery templates a const table's cell size, cell records and lattice under the
// names they call. It holds a reference, so it must not outlive the table; the callers below build
// it as a temporary for a single call.
class CellLattice {
public:
    explicit CellLattice(const MapTerrainTable& table) : m_table(table) {}
    int GetCellSize() const { return m_table.GetCellSize(); }
    TerrainCell GetCell(const ZRPoint<int32_t>& p) const { return m_table.GetCell(p); }
    void GetCellsInRadius(const ZRPoint<int32_t>& p, int radius, std::vector<ZRPoint<int32_t>>& out) const
    {
        m_table.GetCellsInRadius(p, radius, out);
    }

private:
    const MapTerrainTable& m_table;
};

}  // namespace

// The lattice of radius 0 about a point is the point itself when the point
// lies on the map (and the table has cells), else empty; so a test of most of
// it is a test of the point's own cell.
bool MapTerrainTable::IsOnMapLattice(const ZRPoint<int32_t>& point) const
{
    const ZRSize<int32_t> size = m_map->GetSize();
    return m_cellSize > 0 && point.GetX() >= 0 && point.GetY() >= 0 && point.GetX() <= size.GetX() - 1 &&
           point.GetY() <= size.GetY() - 1;
}

namespace {

// Past this many rings the kept answers start afresh.
constexpr size_t kOpenRingShareLimit = size_t(1) << 20;

// The tests IsMostlyKept answers, by number.
constexpr int kMostlyUrbanTest = 0;
// These numbers go into the low two bits of a slot's kept field, next to 4 for the answer and 8
// for a filled slot, so a further test must be numbered below 4.
constexpr int kMostlyCoverTest = 1;

// The lattice's room, kept between calls: position choices ask for cover at
// every candidate cell.
std::vector<ZRPoint<int32_t>>& LatticeRoom()
{
    // One buffer per thread, so const queries on different threads don't disturb each other.
    // Within a thread it is shared: code that is still reading the points must not call anything
    // that fills the buffer again.
    thread_local std::vector<ZRPoint<int32_t>> points;
    return points;
}

}  // namespace

bool MapTerrainTable::IsMostlyKept(const ZRPoint<int32_t>& point, int radius, int test) const
{
    // The lock is held from lookup to store, so a slot can't change between the comparison and the
    // write, and the slots can't be reassigned while the reference to one is in use.
    MostlyAnswers& memo = *m_mostlyAnswers;
    const std::lock_guard<std::mutex> lock(memo.mutex);
    // An empty vector means first use. A changed stamp drops every answer at once, since the slots
    // themselves carry no stamp.
    if (memo.terrainStamp != m_terrainStamp || memo.slots.empty()) {
        memo.slots.assign(MostlyAnswers::kSlots, MostlySlot());
        memo.terrainStamp = m_terrainStamp;
    }
    // The casts through uint32_t keep a negative coordinate from spreading its sign over the upper
    // 32 bits before the multiplication.
    const uint64_t h = (uint64_t(uint32_t(point.GetX())) * 0x9E3779B97F4A7C15ull) ^
                       (uint64_t(uint32_t(point.GetY())) * 0xC2B2AE3D27D4EB4Full) ^
                       (uint64_t(uint32_t(radius)) * 0x165667B19E3779F9ull) ^ uint64_t(uint32_t(test));
    // The shift folds high bits into the low ones that the mask keeps; the mask reaches every slot
    // only if kSlots is a power of two. Each key has one possible slot, and a different key
    // landing there overwrites it, which is why the full key is compared below.
    MostlySlot& slot = memo.slots[size_t((h ^ (h >> 31)) & (MostlyAnswers::kSlots - 1))];
    // The answer bit is masked off for the comparison. A kept true answer to the cover test is 1 +
    // 8 + 4 = 13, which masks to 9 and matches held; a kept false answer is 9 itself.
    const uint32_t held = uint32_t(test) | 8u;
    if ((slot.kept & ~4u) == held && slot.x == point.GetX() && slot.y == point.GetY() && slot.radius == radius)
        return (slot.kept & 4u) != 0;
    const bool answer =
        TerrainQuery::IsMostlyIn(CellLattice(*this), point, radius,
                                 test == kMostlyUrbanTest ? TerrainQuery::IsUrbanCell : TerrainQuery::IsCoverCell,
                                 LatticeRoom());
    slot = MostlySlot{point.GetX(), point.GetY(), radius, held | (answer ? 4u : 0u)};
    return answer;
}

bool MapTerrainTable::IsMostlyUrban(const ZRPoint<int32_t>& point, int radius) const
{
    // The on-map test comes first, so the cell is read only for a point on the map. This path
    // takes no lock and leaves the lattice buffer alone.
    if (radius == 0)
        return IsOnMapLattice(point) && TerrainQuery::IsUrbanCell(GetCell(point));
    return IsMostlyKept(point, radius, kMostlyUrbanTest);
}

bool MapTerrainTable::IsMostlyCover(const ZRPoint<int32_t>& point, int radius) const
{
    // ComputeOpenRingShare relies on this branch: it asks with radius 0 while walking the shared
    // lattice buffer, which IsMostlyKept would hand out to be refilled.
    if (radius == 0)
        return IsOnMapLattice(point) && TerrainQuery::IsCoverCell(GetCell(point));
    return IsMostlyKept(point, radius, kMostlyCoverTest);
}

CPodFloat MapTerrainTable::GetOpenRingShare(const ZRPoint<int32_t>& point, int radius) const
{
    OpenRingShares& memo = *m_openRingShares;
    const std::lock_guard<std::mutex> lock(memo.mutex);
    // At 1,048,576 entries the whole map is emptied rather than trimmed, which bounds its memory
    // at the price of computing again.
    if (memo.terrainStamp != m_terrainStamp || memo.shares.size() >= kOpenRingShareLimit) {
        memo.shares.clear();
        memo.terrainStamp = m_terrainStamp;
    }
    const OpenRingKey key{point.GetX(), point.GetY(), radius};
    const auto found = memo.shares.find(key);
    if (found != memo.shares.end())
        return found->second;
    // Computed with the lock held, so a second thread asking for the same ring waits and then
    // finds the answer.
    const CPodFloat share = ComputeOpenRingShare(point, radius);
    memo.shares.emplace(key, share);
    return share;
}

CPodFloat MapTerrainTable::ComputeOpenRingShare(const ZRPoint<int32_t>& point, int radius) const
{
    // TerrainQuery::GetOpenRingShare over this table, with the lattice's room
    // kept.
    std::vector<ZRPoint<int32_t>>& points = LatticeRoom();
    // One cell size beyond the radius, so the lattice also takes in points outside the radius to
    // be tested as the ring.
    GetCellsInRadius(point, radius + m_cellSize, points);
    int count = 0;
    for (const ZRPoint<int32_t>& p : points)
        if (point.IsFartherThan(p, radius) && !IsMostlyCover(p, 0))
            ++count;
    // The share is of all lattice points, those inside the radius included, and not of the ring
    // alone. With 40 points, of which 10 pass both tests, it is 10 / 40.
    return CPodFloat::Ratio(count, int(points.size()));
}

CPodFloat MapTerrainTable::GetCloseTerrainScore(const ZRPoint<int32_t>& point, int radius, int& roadCells) const
{
    return TerrainQuery::GetCloseTerrainScore(CellLattice(*this), point, radius, roadCells);
}

CPodFloat MapTerrainTable::GetRoughGoingScore(const ZRPoint<int32_t>& point, int radius, int& roadCells) const
{
    return TerrainQuery::GetRoughGoingScore(CellLattice(*this), point, radius, roadCells);
}

CPodFloat MapTerrainTable::GetProtectionFactor(int deployment, CPodFloat terrainFactor)
{
    return TerrainQuery::GetProtectionFactor(deployment, terrainFactor);
}

CPodFloat MapTerrainTable::GetAreaFireDeploymentFactor(int deployment)
{
    return TerrainQuery::GetAreaFireDeploymentFactor(deployment);
}

bool MapTerrainTable::IsBridgeOrFerry(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::IsBridgeOrFerry(GetCell(point));
}

bool MapTerrainTable::IsRiverAt(const ZRPoint<int32_t>& point)
{
    const TerrainCell cell = GetCell(point);
    return cell.Has(TerrainCode::kMinorRiver) || cell.Has(TerrainCode::kStream) || cell.Has(TerrainCode::kMajorRiver);
}

bool MapTerrainTable::IsCrossingPoint(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::IsCrossingPoint(GetCell(point));
}

bool MapTerrainTable::IsFootOnlyLayer(int code)
{
    return TerrainQuery::IsFootOnlyLayer(MapTerrainView(*this), code);
}

// The layers behind the codes are needed here, so this goes through MapTerrainView, where the
// crossing and bridge tests manage with the cell record alone.
bool MapTerrainTable::IsFootOnlyRiverAt(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::IsFootOnlyRiverAt(MapTerrainView(*this), point);
}

CPodFloat MapTerrainTable::GetPlacementFactorA(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::GetPlacementFactorA(GetCell(point));
}

CPodFloat MapTerrainTable::GetPlacementFactorB(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::GetPlacementFactorB(GetCell(point));
}

CPodFloat MapTerrainTable::GetPlacementFactorC(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::GetPlacementFactorC(GetCell(point));
}

CPodFloat MapTerrainTable::GetPreparationTimeFactor(const TerrainCell& cell)
{
    return TerrainQuery::GetPreparationTimeFactor(cell);
}

CPodFloat MapTerrainTable::GetFormationMovementFactor(int, int, int, int) const { return CPodFloat(); }

ZRDuration MapTerrainTable::GetDigInTime(const TerrainCell& cell) { return TerrainQuery::GetDigInTime(cell); }

ZRDuration MapTerrainTable::GetEntrenchTime(const TerrainCell& cell)
{
    return TerrainQuery::GetEntrenchTime(cell);
}

CPodFloat MapTerrainTable::GetSlope(const ZRPoint<int32_t>& point)
{
    return TerrainQuery::GetSlope(MapTerrainView(*this), point);
}

CPodFloat MapTerrainTable::GetCellSlope(int column, int row)
{
    // TerrainQuery::GetCellSlope read straight from the cells: every movement
    // table build asks it of each cell.
    const int h = GetHeight(column, row);
    // Side and corner neighbours are kept apart because their rises are divided by different
    // lengths: the cell size for one, the diagonal step for the other. A corner rise of 6 may thus
    // be less steep than a side rise of 5.
    int straight = 0;
    int slanted = 0;
    const auto rise = [h](const TerrainCell& cell) { return std::abs(cell.GetHeight() - h); };
    // An inner cell has all eight neighbours, so they can be read by offset without bounds tests.
    // Edge cells must take the clamped loop further down.
    if (column > 0 && column < m_columns - 1 && row > 0 && row < m_rows - 1) {
        const TerrainCell* centre = m_cells.data() + size_t(column) + size_t(row) * size_t(m_columns);
        // Signed, so that -w steps back a row; negating an unsigned width would give a huge
        // offset.
        const ptrdiff_t w = m_columns;
        straight = std::max({rise(centre[-1]), rise(centre[1]), rise(centre[-w]), rise(centre[w])});
        slanted = std::max({rise(centre[-w - 1]), rise(centre[-w + 1]), rise(centre[w - 1]), rise(centre[w + 1])});
        return std::max({CPodFloat(), TerrainQuery::SlopeOver(straight, m_cellSize),
                         TerrainQuery::SlopeOver(slanted, GetDiagonalStepLength())});
    }
    // Clamping trims the 3 by 3 window to the table: a corner cell keeps three neighbours, and a
    // table of one cell keeps none, leaving both rises at 0.
    const int firstColumn = std::max(column - 1, 0);
    const int lastColumn = std::min(column + 1, m_columns - 1);
    const int firstRow = std::max(row - 1, 0);
    const int lastRow = std::min(row + 1, m_rows - 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        const TerrainCell* cells = m_cells.data() + size_t(r) * size_t(m_columns);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c == column && r == row)
                continue;
            // A neighbour that differs in both column and row is a corner. The reference sends its
            // rise to the matching maximum.
            int& steepest = c != column && r != row ? slanted : straight;
            steepest = std::max(steepest, rise(cells[c]));
        }
    }
    return std::max({CPodFloat(), TerrainQuery::SlopeOver(straight, m_cellSize),
                     TerrainQuery::SlopeOver(slanted, GetDiagonalStepLength())});
}

CPodFloat MapTerrainTable::GetGridMeanVisibilityReduction(const GridLoc& grid)
{
    // Emptiness is the signal to size the array. A map without area yields an array of no entries,
    // so this block runs again on each call and the bounds test below then answers directly.
    if (m_gridMeanVisibilityReductions.empty()) {
        // Sized from its own copy of the grid dimensions, made now.
        const int g = GridLoc::GetCellSize();
        const ZRSize<int32_t> size = m_map->GetSize();
        // Rounded up so that a partial grid at the edge gets an entry: a width of 1050 with g =
        // 100 gives (1050 + 99) / 100 = 11 columns. The -1 assigned below marks an entry not yet
        // computed.
        const int64_t columns = g > 0 && size.GetX() > 0 ? (int64_t(size.GetX()) + g - 1) / g : 0;
        const int64_t rows = g > 0 && size.GetY() > 0 ? (int64_t(size.GetY()) + g - 1) / g : 0;
        m_gridMeanVisibilityReductions.assign(size_t(columns * rows), CPodFloat(-1));
        m_gridReductionColumns = int32_t(columns);
        m_gridReductionRows = int32_t(rows);
    }
    const int column = grid.GetColumn(), row = grid.GetRow();
    // A grid outside the array is worked out on each call and not kept.
    if (column < 0 || row < 0 || column >= m_gridReductionColumns || row >= m_gridReductionRows) {
        return TerrainQuery::ComputeGridMeanVisibilityReduction(MapTerrainView(*this), grid);
    }
    CPodFloat& entry = m_gridMeanVisibilityReductions[size_t(column) + size_t(row) * size_t(m_gridReductionColumns)];
    if (entry < CPodFloat()) entry = TerrainQuery::ComputeGridMeanVisibilityReduction(MapTerrainView(*this), grid);
    return entry;
}

CPodFloat MapTerrainTable::GetLayerVisibilityReduction(const ZRPoint<int32_t>& point, bool skipLine,
                                                       int column)
{
    // Must come before the cell index is formed. A point off the table and a cell with no layer
    // both give 1.
    if (!IsOnTable(point))
        return CPodFloat(1);
    const MapRegionLayer* layer = GetCellLayer(GetCellIndex(point), skipLine);
    return layer ? layer->GetVisibilityReduction(column) : CPodFloat(1);
}

CPodFloat MapTerrainTable::GetGridCoverFactor(const GridLoc& grid)
{
    if (m_gridCoverFactors.empty()) {
        const int g = GridLoc::GetCellSize();
        const ZRSize<int32_t> size = m_map->GetSize();
        const int64_t columns = g > 0 && size.GetX() > 0 ? (int64_t(size.GetX()) + g - 1) / g : 0;
        const int64_t rows = g > 0 && size.GetY() > 0 ? (int64_t(size.GetY()) + g - 1) / g : 0;
        m_gridCoverFactors.assign(size_t(columns * rows), CPodFloat(-1));
        m_gridCoverColumns = int32_t(columns);
        m_gridCoverRows = int32_t(rows);
    }
    const int column = grid.GetColumn(), row = grid.GetRow();
    // The kind, deployment and formation passed here must match those used to fill an entry below,
    // since the array is indexed by grid alone and can't tell other arguments apart.
    if (column < 0 || row < 0 || column >= m_gridCoverColumns || row >= m_gridCoverRows)
        return GetGridMeanTerrainFactor(0, grid, 2, 11);
    CPodFloat& entry = m_gridCoverFactors[size_t(column) + size_t(row) * size_t(m_gridCoverColumns)];
    // Any negative value counts as not yet computed, so an entry is kept only once its factor is
    // zero or more.
    if (entry < CPodFloat())
        entry = GetGridMeanTerrainFactor(0, grid, 2, 11);
    return entry;
}

void MapTerrainTable::DropQueryCaches()
{
    // Clearing is what makes the next query size the array again from the current map and grid
    // dimensions; the column and row counts are reset along with it. The cover and ring memos are
    // left alone, as they compare terrain stamps themselves.
    m_gridCoverFactors.clear();
    m_gridCoverFactors.shrink_to_fit();
    m_gridCoverColumns = m_gridCoverRows = 0;
    m_gridMeanVisibilityReductions.clear();
    m_gridMeanVisibilityReductions.shrink_to_fit();
    m_gridReductionColumns = m_gridReductionRows = 0;
}
