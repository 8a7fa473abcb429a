/*
 * Turns a map's vector layers into a grid of cell records and answers point, radius and grid-mean
 * queries from them. Build sizes the grid, writes the layers in a fixed order, smooths the band
 * heights and then drops what was derived from older cells. Cell infos, sight words, resolved
 * layers and grid means are filled from the cells on first request and emptied by DropCaches. A
 * terrain stamp from one process-wide counter moves when cells are written, so that answers kept
 * under an old stamp can be recognised as stale. Lookups by cell index do not check it, so cells
 * must exist first.
 */
#include "map/MapTerrainTable.h"

#include <atomic>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "map/Map.h"
#include "map/MapCoverage.h"
#include "map/MapFactory.h"
#include "map/MapHeightInterpolation.h"
#include "map/MapLayerTester.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapStepCostTable.h"
#include "map/TerrainCodes.h"

namespace {

// More cells than any map needs: a map size read from a damaged file must not
// turn into an allocation of that size.
constexpr int64_t kMaxCells = int64_t(1) << 26;

// Rounds up so that a partial strip at the map's edge still gets a cell: 1050 by 100 gives 11,
// 1000 by 100 gives 10. A zero or negative argument gives 0, hence an empty table instead of a
// division by zero.
int32_t CeilDiv(int32_t a, int32_t b)
{
    if (b <= 0 || a <= 0) {
        return 0;
    }
    return int32_t((int64_t(a) + b - 1) / b);
}

// False for codes whose cells are simply in or out and get 100 percent; an area layer of another
// code gets a measured percentage. RasteriseLayer and GetShapeBuildWork both branch on this, which
// keeps the estimate in line with the work done.
bool HasGradedCoverage(int code)
{
    switch (code) {
    case TerrainCode::kFort:
    case TerrainCode::kCity:
    case TerrainCode::kIndustrial:
    case TerrainCode::kTown:
    case TerrainCode::kVillage:
    case TerrainCode::kFactory:
    case TerrainCode::kMajorRiver:
    case TerrainCode::kLake:
        return false;
    default:
        return true;
    }
}

}  // namespace

uint64_t MapTerrainTable::NewTerrainStamp()
{
    // The first stamp is 1, so a cache whose own stamp starts at 0 matches no table. Relaxed order
    // is enough: only the number's uniqueness matters, and no other data is published through it.
    static std::atomic<uint64_t> s_stamps{0};
    return s_stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

MapTerrainTable::MapTerrainTable(Map& map) : m_map(&map) {}

// The member initialiser draws the copy a stamp of its own. Movement tables and route fields are
// not taken over, and the map pointer is shared, so the map must outlive both tables.
MapTerrainTable::MapTerrainTable(const MapTerrainTable& other)
    : m_map(other.m_map),
      m_cellSize(other.m_cellSize),
      m_cells(other.m_cells),
      m_columns(other.m_columns),
      m_rows(other.m_rows),
      m_gridColumns(other.m_gridColumns),
      m_gridRows(other.m_gridRows),
      m_visibilityTable(other.m_visibilityTable)
{
    for (int i = 0; i < kVisibilityParameters; ++i) {
        m_visibilityParameters[i] = other.m_visibilityParameters[i];
    }
}

// Defined here because the unique_ptr members hold classes that the header only declares, and
// deleting them needs the full types.
MapTerrainTable::~MapTerrainTable() = default;

const std::vector<int>& MapTerrainTable::GetBuildOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o = {7,  6,  4,  3,  5,  23, 60, 19, 21, 18, 17, 20, 56, 55, 9,  10,
                              14, 12, 15, 13, 52, 53, 45, 44, 43, 42, 50, 49, 48, 47, 46};
        // Bands come last, in rising code order. Each one overwrites the height an earlier band
        // left in a cell, so another order would change the heights wherever bands overlap.
        for (int band = 26; band <= 40; ++band) {
            o.push_back(band);
        }
        return o;
    }();
    return order;
}

// The product is checked in 64 bits before anything is allocated: 8192 x 8192 cells just pass. The
// counts are zeroed before the throw, so that bounds checks afterwards find no cell.
void MapTerrainTable::ComputeDimensions()
{
    const ZRSize<int32_t> size = m_map->GetSize();
    m_columns = CeilDiv(size.GetX(), m_cellSize);
    m_rows = CeilDiv(size.GetY(), m_cellSize);
    if (int64_t(m_columns) * m_rows > kMaxCells) {
        m_columns = m_rows = 0;
        throw std::length_error("map too large for its terrain cells");
    }
    const int32_t g = GridLoc::GetCellSize();
    m_gridColumns = CeilDiv(size.GetX(), g);
    m_gridRows = CeilDiv(size.GetY(), g);
}

namespace {

// What the build's steps take, in nanoseconds as measured on the largest map:
// a cell of a layer pass with its share of the height interpolation, a cell
// of a crossing's scan, a pixel of a coverage raster, a covered cell of the
// coverage list. A row of a raster takes its edges' crossings, sorted.
constexpr int64_t kCellPassWork = 10;
constexpr int64_t kScanCellWork = 5;
constexpr int64_t kPixelWork = 7;
constexpr int64_t kCoveredCellWork = 200;

// The loop counts the binary digits of the edge number, standing for the sort's logarithm. With 4
// edges it stops at 3, as 4 < 8, so 10 rows cost 10 x 4 x 10 x 3 = 1200. One edge still counts as
// 1.
int64_t EdgeWork(int64_t rows, int64_t edges)
{
    int64_t log = 1;
    while ((int64_t(1) << log) <= edges)
        ++log;
    return rows * edges * 10 * log;
}

}  // namespace

// Follows the branches of RasteriseLayer without touching a table, so the cost of a shape can be
// known before any cells are allocated.
int64_t MapTerrainTable::GetShapeBuildWork(int code, std::span<const ZRPoint<int32_t>> points,
                                           const ZRSize<int32_t>& mapSize, int cellSize)
{
    if (points.empty() || cellSize <= 0 || mapSize.GetX() <= 0 || mapSize.GetY() <= 0) {
        return 0;
    }
    int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
    for (const ZRPoint<int32_t>& p : points) {
        left = std::min<int64_t>(left, p.GetX());
        right = std::max<int64_t>(right, p.GetX());
        top = std::min<int64_t>(top, p.GetY());
        bottom = std::max<int64_t>(bottom, p.GetY());
    }
    // Only the part over the map is charged by area. A shape wholly outside collapses to zero
    // width, and the + 1 below still charges it one cell.
    left = std::clamp<int64_t>(left, 0, mapSize.GetX());
    right = std::clamp<int64_t>(right, 0, mapSize.GetX());
    top = std::clamp<int64_t>(top, 0, mapSize.GetY());
    bottom = std::clamp<int64_t>(bottom, 0, mapSize.GetY());
    const int64_t n = int64_t(points.size());
    const int64_t cellColumns = (right - left) / cellSize + 1;
    const int64_t cellRows = (bottom - top) / cellSize + 1;
    const TerrainCodeKind kind = GetTerrainCodeKind(code);
    // Graded areas are charged by the coverage raster's own pixels, whatever the cell size, and
    // then again for the cells within their bounds.
    if (kind == TerrainCodeKind::Area && HasGradedCoverage(code)) {
        const int64_t columns = (right - left) / MapCoverage::kUnitsPerPixel + 1;
        const int64_t rows = (bottom - top) / MapCoverage::kUnitsPerPixel + 1;
        return kPixelWork * columns * rows + EdgeWork(rows, n) + kCoveredCellWork * cellColumns * cellRows;
    }
    if (kind == TerrainCodeKind::Area || kind == TerrainCodeKind::AltitudeBand) {
        return kPixelWork * cellColumns * cellRows + EdgeWork(cellRows, n);
    }
    // A line is drawn cell by cell; a crossing's cells are looked for over
    // its bounds.
    int64_t drawn = kPixelWork;
    // The longer axis gives the number of cells drawn. From (0, 0) to (350, 100) with cells of 100
    // that is 350 / 100 + 1 = 4, so 28, plus the initial 7 makes 35. Lengths are not clipped to
    // the map, and a single point costs 7.
    for (size_t i = 1; i < points.size(); ++i) {
        const int64_t dx = std::abs(int64_t(points[i].GetX()) - points[i - 1].GetX());
        const int64_t dy = std::abs(int64_t(points[i].GetY()) - points[i - 1].GetY());
        drawn += kPixelWork * (std::max(dx, dy) / cellSize + 1);
    }
    return IsCrossingCode(code) ? drawn + kScanCellWork * cellColumns * cellRows : drawn;
}

int64_t MapTerrainTable::GetTableBuildWork(const ZRSize<int32_t>& mapSize, int cellSize)
{
    if (cellSize <= 0) {
        return 0;
    }
    const int64_t cells = int64_t(CeilDiv(mapSize.GetX(), cellSize)) * CeilDiv(mapSize.GetY(), cellSize);
    // The build order has 46 codes, so 50 passes are charged. A map of 10000 x 8000 with cells of
    // 100 has 8000 cells and costs 10 x 8000 x 50 = 4,000,000 ns, or 4 ms.
    return kCellPassWork * cells * int64_t(GetBuildOrder().size() + 4);
}

// The old cells were laid out for the old size, so they are dropped, not converted; the next
// EnsureBuilt makes new ones. The size is set first because Reset derives the counts from it.
void MapTerrainTable::SetCellSize(int cellSize)
{
    m_cellSize = cellSize;
    Reset();
}

// Needed after any replacement of the cells: the lazy caches compare only their element count with
// the table's, so a rebuild of the same dimensions would otherwise keep answering from the old
// contents.
void MapTerrainTable::DropCaches()
{
    m_terrainStamp = NewTerrainStamp();
    m_gridMeanHeights.clear();
    m_meanColumns = m_meanRows = 0;
    m_cellInfos.clear();
    m_sightWords.clear();
    m_codeLayers.fill(nullptr);
    // The flag, not the pointer, marks a code as resolved, since null is a valid answer for a code
    // without a region layer.
    m_codeResolved.fill(false);
    DropSightCodes();
    DropQueryCaches();
}

void MapTerrainTable::Reset()
{
    m_cells.clear();
    DropCaches();
    ClearVisibilityTable();
    DropMovementTables();
    // Comes last because it can throw; by then the old cells and everything derived from them are
    // gone.
    ComputeDimensions();
}

bool MapTerrainTable::EnsureBuilt()
{
    // Empty cells are the only sign of a missing build. A map without area therefore builds again
    // on every call and always returns false.
    if (m_cells.empty()) {
        Build();
        return false;
    }
    return true;
}

void MapTerrainTable::Build()
{
    ComputeDimensions();
    // Every cell starts blank, as the layer passes only write where a layer lies and would leave
    // codes of an earlier build standing.
    m_cells.assign(size_t(m_columns) * size_t(m_rows), TerrainCell());
    for (int code : GetBuildOrder()) {
        RasteriseLayer(code);
    }
    // Needs the stepped heights of all bands, so it follows the last layer. It draws no stamp
    // itself; the one drawn by DropCaches next covers the new heights.
    InterpolateHeights(*m_map);
    DropCaches();
    ClearVisibilityTable();
    DropMovementTables();
}

// Cells hold heights above the map's base altitude, the height of the lowest
// band, which is not rasterised and so stays at 0; the bands' own heights
// include the base (GetAltitude adds it back once).
int MapTerrainTable::GetBandCellHeight(const Map& map, int bandHeight)
{
    // With a base altitude of 120, a band at 200 is held as 80 and a band at 100 as 0.
    return std::clamp(bandHeight - map.GetBaseAltitude(), 0, TerrainCell::kMaxHeight);
}

// Band heights go through the same conversion as in SetCellCode, so the list and the cells share
// one scale. Without an altitude layer the interpolation runs with an empty list.
void MapTerrainTable::InterpolateHeights(Map& map)
{
    std::vector<int32_t> altitudes;
    if (MapContainer* bands = map.GetLayer(TerrainCode::kAltitudes)) {
        MapContainer::ChildList& children = bands->GetChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (auto* band = dynamic_cast<MapAltitudeLayer*>(children[i].Get())) {
                altitudes.push_back(GetBandCellHeight(map, band->GetHeight()));
            }
        }
    }
    MapHeightInterpolation(m_cells, m_columns, m_rows, std::move(altitudes)).Run();
}

// A map without the layer is no error; the cells simply stay as they are. Writes add to what
// earlier layers left, so the result depends on the order of the calls.
void MapTerrainTable::RasteriseLayer(int code)
{
    MapContainer* layer = m_map->GetLayer(code);
    if (!layer || m_cells.empty()) {
        return;
    }
    // A layer rasterised again on its own changes cells too.
    m_terrainStamp = NewTerrainStamp();
    const ZRSize<int32_t> size = m_map->GetSize();
    if (layer->GetClassNumber() == PodClassNo::MapAreaLayer && HasGradedCoverage(code)) {
        layer->ComputeCoverage(size.GetX(), size.GetY(), m_cellSize);
        // Runs in step with the loops and equals column + row x columns, the order in which every
        // lookup reads the cells.
        int index = 0;
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column, ++index) {
                const int coverage = layer->GetCoverage(column, row);
                // A cell the layer does not touch is skipped, so that a zero percentage is never
                // written over it.
                if (coverage > 0) {
                    SetCellCode(index, code, coverage);
                }
            }
        }
    } else {
        MapFactory* factory = GetMapFactory();
        if (!factory) {
            throw std::logic_error("no map factory");
        }
        std::unique_ptr<MapLayerTester> tester = factory->CreateLayerTester(*this, *layer);
        int index = 0;
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column, ++index) {
                if (tester->TestCell(column, row)) {
                    // The percentage counts only for codes other than altitudes; for those
                    // SetCellCode takes the band's height.
                    SetCellCode(index, code, 100);
                }
            }
        }
    }

    // Crossing lines also keep their own list of the cells they pass through, filled below one
    // line at a time.
    if (!IsCrossingCode(code)) {
        return;
    }
    MapContainer::ChildList& children = layer->GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* line = dynamic_cast<MapLine*>(children[i].Get());
        if (!line) {
            continue;
        }
        std::unique_ptr<MapLayerTester> tester = GetMapFactory()->CreateLineTester(*this, *line);
        CPodVector<ZRPoint<int32_t>>& crossed = line->GetCrossedCells();
        crossed.clear();
        // The line's cells lie within the cells of its vertices' bounds: the
        // scan of many lines costs their lengths, not the table's size each.
        if (line->GetPointCount() > 0 && m_cellSize > 0) {
            const ZRRect<int32_t> bounds = line->GetBounds();
            // Bounds from 250 to 430 with cells of 100 give columns 2 to 4. The clamps keep the
            // scan on the table; for a line wholly to its right the first column exceeds the last
            // and nothing is scanned.
            const int columnFrom = std::max(bounds.GetLeft() / m_cellSize, 0);
            const int columnTo = std::min(bounds.GetRight() / m_cellSize, m_columns - 1);
            const int rowFrom = std::max(bounds.GetTop() / m_cellSize, 0);
            const int rowTo = std::min(bounds.GetBottom() / m_cellSize, m_rows - 1);
            for (int row = rowFrom; row <= rowTo; ++row) {
                for (int column = columnFrom; column <= columnTo; ++column) {
                    if (tester->TestCell(column, row)) {
                        crossed.push_back(ZRPoint<int32_t>(column, row));
                    }
                }
            }
        }
        // Marked even when no cell was found, since the former list has been cleared.
        line->SetChanged();
    }
}

void MapTerrainTable::SetCellCode(int cellIndex, int code, int percent)
{
    if (cellIndex < 0 || size_t(cellIndex) >= m_cells.size()) {
        return;
    }
    // Drawn after the range check, so an ignored index does not make kept answers stale.
    m_terrainStamp = NewTerrainStamp();
    if (IsAltitudeCode(code)) {
        // A code whose layer is missing or is no band leaves the cell's height as it was.
        if (auto* band = dynamic_cast<MapAltitudeLayer*>(m_map->GetLayer(code))) {
            m_cells[size_t(cellIndex)].SetHeight(GetBandCellHeight(*m_map, band->GetHeight()));
        }
        return;
    }
    m_cells[size_t(cellIndex)].Set(code, percent);
}

void MapTerrainTable::ClearVisibilityTable()
{
    m_visibilityTable.clear();
    for (int32_t& p : m_visibilityParameters) {
        p = 0;
    }
}

// Bits and parameters are replaced together, as ClearVisibilityTable empties them together. Taking
// the array by reference makes the compiler refuse one of another length.
void MapTerrainTable::SetVisibilityTable(const std::vector<uint8_t>& bits,
                                         const int32_t (&parameters)[kVisibilityParameters])
{
    m_visibilityTable.assign(bits.begin(), bits.end());
    for (int i = 0; i < kVisibilityParameters; ++i) {
        m_visibilityParameters[i] = parameters[i];
    }
}

// The same calls read and write, so their order is the stored layout; moving one would make
// existing records unreadable.
void MapTerrainTable::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_cellSize);
    uint32_t count = uint32_t(m_cells.size());
    archive.TransferCount(count, 8);
    if (archive.IsLoading()) {
        // Blank cells must be there before the loop below, which reads into them in place. What
        // was derived from the former cells goes at once.
        m_cells.assign(count, TerrainCell());
        DropCaches();
    }
    for (TerrainCell& cell : m_cells) {
        cell.Serialise(archive);
    }
    archive.Transfer(m_columns);
    archive.Transfer(m_rows);
    archive.Transfer(m_gridColumns);
    archive.Transfer(m_gridRows);
    archive.TransferObject(m_visibilityTable);
    for (int32_t& p : m_visibilityParameters) {
        archive.Transfer(p);
    }
    if (archive.IsLoading()) {
        // Every query indexes the cells by column + row x columns: the stored
        // counts must describe exactly the stored cells (a table that was reset
        // and not rebuilt has its counts but no cells).
        const bool countsFit = m_columns >= 0 && m_rows >= 0 &&
                               (m_cells.empty() || int64_t(m_columns) * m_rows == int64_t(m_cells.size()));
        // Point lookups divide by the cell size, so a table with cells needs one above 0.
        const bool sizeFits = m_cells.empty() || m_cellSize > 0;
        if (!countsFit || !sizeFits || m_gridColumns < 0 || m_gridRows < 0) {
            // Emptied before the throw, so that whoever catches it holds a consistent empty table:
            // 3 columns and 4 rows with 11 cells end here.
            m_cells.clear();
            m_columns = m_rows = m_gridColumns = m_gridRows = 0;
            throw CPodBadDataException();
        }
    }
}

int MapTerrainTable::GetAltitude(const ZRPoint<int32_t>& p) const
{
    return GetHeight(p) + m_map->GetBaseAltitude();
}

// Compares only the counts; changed contents have to go through DropCaches. Resizing may move the
// words, so a pointer from GetSightWords holds only until the table's cells or caches are next
// replaced.
void MapTerrainTable::SizeSightWords()
{
    if (m_sightWords.size() != m_cells.size())
        m_sightWords.assign(m_cells.size(), 0);
}

// Decodes the sight word and not the cell, so that the wide and the packed view agree. The
// reference points into the cache and ends with it; the index must be within the table.
const TerrainCellInfo& MapTerrainTable::GetCellInfo(int index)
{
    if (m_cellInfos.size() != m_cells.size())
        m_cellInfos.assign(m_cells.size(), TerrainCellInfo());
    TerrainCellInfo& info = m_cellInfos[size_t(index)];
    if (info.state != 0) {
        // The word holds the cell's codes and height whole (11 bits).
        const uint32_t word = GetSightWord(index);
        // The shifts bind tighter than the masks: each field is moved down first and then cut to
        // its 6 bits.
        info.height = int(word & 0x7FF);
        info.areaLayer = GetCodeLayer(int(word >> 11 & 0x3F));
        info.vegetationLayer = GetCodeLayer(int(word >> 17 & 0x3F));
        info.lineLayer = GetCodeLayer(int(word >> 23 & 0x3F));
        info.state = 0;
    }
    return info;
}

uint32_t MapTerrainTable::MakeSightWord(int index)
{
    SizeSightWords();
    const TerrainCell cell = m_cells[size_t(index)];
    // Height 300 with area code 9 packs to 300 + 9 x 2048 = 18732, plus bit 31. That bit keeps the
    // word of a flat cell without codes from being 0, which means not yet packed.
    const uint32_t word = kSightWordSet | (uint32_t(cell.GetHeight()) & 0x7FF) | cell.GetDominantCodes() << 11;
    m_sightWords[size_t(index)] = word;
    return word;
}

MapRegionLayer* MapTerrainTable::ResolveCodeLayer(int code)
{
    // code 1 (none) looks up the map itself, which is no region layer
    MapRegionLayer* layer = dynamic_cast<MapRegionLayer*>(m_map->GetLayer(code));
    // A null result is remembered too, so a code without a region layer is looked up once until
    // the caches drop. Codes past the array are looked up each time; a negative one turns into a
    // huge unsigned number and fails the same test.
    if (size_t(code) < m_codeLayers.size()) {
        m_codeLayers[size_t(code)] = layer;
        m_codeResolved[size_t(code)] = true;
    }
    return layer;
}

// Null when the cell has none of the layers asked for.
MapRegionLayer* MapTerrainTable::GetCellLayer(int index, bool skipLine)
{
    const TerrainCellInfo& info = GetCellInfo(index);
    if (!skipLine && info.lineLayer) {
        return info.lineLayer;
    }
    return info.vegetationLayer ? info.vegetationLayer : info.areaLayer;
}

const std::string& MapTerrainTable::GetTerrainText(const ZRPoint<int32_t>& p)
{
    // Shared by all callers: copy the text before asking for a second point, and do not call this
    // from several threads at once.
    static std::string text;
    text.clear();
    if (p.IsNull()) {
        return text;
    }
    const TerrainCellInfo& info = GetCellInfo(p);
    for (const MapRegionLayer* layer : {info.areaLayer, info.vegetationLayer, info.lineLayer}) {
        if (!layer) {
            continue;
        }
        if (!text.empty()) {
            text += " / ";
        }
        text += layer->GetName();
    }
    if (text.empty()) {
        // A point off the table ends here as well, since its bare-ground info has no layers; only
        // the null point gives an empty text.
        text = "Clear";
    }
    return text;
}

void MapTerrainTable::Lattice(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight, int distanceLimit,
                              std::vector<ZRPoint<int32_t>>& out) const
{
    out.clear();
    const int64_t c = m_cellSize;
    if (c <= 0) {
        return;
    }
    const ZRSize<int32_t> size = m_map->GetSize();
    // Finds the lowest coordinate that is a whole number of cells from the centre and not below 0.
    // At 250 with half 300 and cells of 100, the reach is cut to 250, then to 200, and the result
    // is 50.
    auto first = [c](int64_t at, int64_t half) {
        const int64_t reach = at - std::max<int64_t>(0, at - half);
        return at - (reach - reach % c);
    };
    const int64_t firstX = first(p.GetX(), halfWidth);
    const int64_t firstY = first(p.GetY(), halfHeight);
    const int64_t lastX = std::min<int64_t>(int64_t(size.GetX()) - 1, int64_t(p.GetX()) + halfWidth);
    const int64_t lastY = std::min<int64_t>(int64_t(size.GetY()) - 1, int64_t(p.GetY()) + halfHeight);
    for (int64_t y = firstY; y <= lastY; y += c) {
        for (int64_t x = firstX; x <= lastX; x += c) {
            // A negative limit switches the distance test off, which is how GetCellsInRectangle
            // gets the full rectangle.
            if (distanceLimit >= 0) {
                const int64_t dx = x > p.GetX() ? x - p.GetX() : p.GetX() - x;
                const int64_t dy = y > p.GetY() ? y - p.GetY() : p.GetY() - y;
                // The longer axis plus half the shorter stands in for the true distance without a
                // root: 300 and 200 give 400, where the exact value is about 361.
                const int64_t d = std::max(dx, dy) + std::min(dx, dy) / 2;
                if (d > distanceLimit) {
                    continue;
                }
            }
            out.push_back(ZRPoint<int32_t>(int32_t(x), int32_t(y)));
        }
    }
}

int64_t MapTerrainTable::RadiusDistanceLimit(int radius) const
{
    const int64_t c = m_cellSize;
    // With cells of 100 a diagonal neighbour measures 100 + 50 = 150, so radii from 100 to 149 are
    // raised to 150 to take it in. A radius of 99 stays and finds only the centre.
    return c <= radius && radius < c / 2 + c ? c / 2 + c : radius;
}

void MapTerrainTable::GetCellsInRadius(const ZRPoint<int32_t>& p, int radius,
                                       std::vector<ZRPoint<int32_t>>& out) const
{
    // The limit is held at 0 or more because Lattice reads a negative one as no limit at all.
    Lattice(p, radius, radius, int(std::max<int64_t>(RadiusDistanceLimit(radius), 0)), out);
    if (radius < 0) {
        out.clear();
    }
}

void MapTerrainTable::GetCellsInRectangle(const ZRPoint<int32_t>& p, int halfWidth, int halfHeight,
                                          std::vector<ZRPoint<int32_t>>& out) const
{
    Lattice(p, halfWidth, halfHeight, -1, out);
}

ZRPoint<int32_t> MapTerrainTable::GetRandomPointInRadius(const ZRPoint<int32_t>& p, int radius) const
{
    std::vector<ZRPoint<int32_t>> points;
    GetCellsInRadius(p, radius, points);
    // Returns before the draw, so an empty radius does not advance the generator. A single point
    // still costs one draw; changing either would shift all later random results.
    if (points.empty()) {
        return p;
    }
    const int index = ZRRandom::DrawInt(int(points.size()) - 1);
    return points[size_t(std::clamp(index, 0, int(points.size()) - 1))];
}

int MapTerrainTable::GetGridMeanHeight(const GridLoc& g)
{
    const int32_t gridSize = GridLoc::GetCellSize();
    if (m_gridMeanHeights.empty()) {
        const ZRSize<int32_t> size = m_map->GetSize();
        m_meanColumns = CeilDiv(size.GetX(), gridSize);
        m_meanRows = CeilDiv(size.GetY(), gridSize);
        // Cell heights fit in 11 bits, at most 2047, so no mean can be mistaken for the 0xFFFF
        // mark.
        m_gridMeanHeights.assign(size_t(m_meanColumns) * size_t(m_meanRows), 0xFFFF);
    }
    // Grid cells off the map, or a table without cells, answer 0 without storing it, so the mean
    // is still worked out once cells exist.
    if (g.GetColumn() < 0 || g.GetRow() < 0 || g.GetColumn() >= m_meanColumns || g.GetRow() >= m_meanRows ||
        m_cells.empty()) {
        return 0;
    }
    uint16_t& mean = m_gridMeanHeights[size_t(g.GetColumn()) + size_t(g.GetRow()) * size_t(m_meanColumns)];
    if (mean != 0xFFFF) {
        return mean;
    }
    const ZRPoint<int32_t> centre = g.GetCentre();
    const ZRSize<int32_t> size = m_map->GetSize();
    int height = 0;
    if (m_cellSize < gridSize) {
        const int64_t x0 = std::max<int64_t>(0, int64_t(centre.GetX()) - gridSize / 2);
        const int64_t y0 = std::max<int64_t>(0, int64_t(centre.GetY()) - gridSize / 2);
        // Cut at the map's edge, so a grid cell that hangs over it is averaged over its part on
        // the map only.
        const int64_t xEnd = std::min<int64_t>(x0 + gridSize, size.GetX());
        const int64_t yEnd = std::min<int64_t>(y0 + gridSize, size.GetY());
        int64_t sum = 0;
        int64_t count = 0;
        // One sample per cell step: a grid cell of 1000 with cells of 100 takes 10 x 10 samples.
        // The mean is rounded down by the integer division.
        for (int64_t y = y0; y < yEnd; y += m_cellSize) {
            for (int64_t x = x0; x < xEnd; x += m_cellSize) {
                sum += GetHeight(ZRPoint<int32_t>(int32_t(x), int32_t(y)));
                ++count;
            }
        }
        height = count > 0 ? int(sum / count) : 0;
    } else {
        // Cells as large as the grid cell or larger need one sample. The centre of a grid cell at
        // the edge can lie beyond the map, so it is pulled back first.
        ZRPoint<int32_t> at = centre;
        m_map->ClampToExtent(at);
        height = GetHeight(at);
    }
    mean = uint16_t(height);
    return height;
}
