/*
 * Draws a map view from a list of bitmap tiles kept in order of last use. Draw makes room for the
 * view's tiles, has PrepareTiles fill those that are not ready, then copies them to the target. A
 * tile comes from the disk cache through LoadTile if it is there; the rest are rendered together
 * in one raster and converted with the pattern sheets. SetMap has to come first, as it takes the
 * map, loads the sheets and opens the cache file. GenerateCacheFile writes such a file and shares
 * the scratch buffer with LoadTile.
 */
#include "display/map/MapOffscreenCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "display/map/MapDiskCache.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawFactory.h"
#include "display/map/Win32MapDrawLayers.h"
#include "display/media/DIB.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/system.h"

namespace {

constexpr int32_t kTile = MapOffscreenCache::kTileSize;
constexpr size_t kScratchSize = 4 * MapOffscreenCache::kTileArea;  // one tile at scale 2
constexpr int32_t kBlock = 4 * kTile;                              // generation renders 4 x 4 tiles at once

// Rounds up so that a partly covered tile counts: kTile pixels give 1, kTile + 1 give 2, and zero
// or less gives 0.
int32_t CeilTiles(int32_t pixels) { return pixels <= 0 ? 0 : (pixels + kTile - 1) / kTile; }

// A path below a folder, its names matched without regard to case.
std::optional<std::string> Below(const std::string& folder, const std::string& relative)
{
    return platform::FindCaseInsensitive(folder, platform::ToNativePath(relative));
}

} // namespace

void BitmapCacheEntry::Init(platform::DeviceContext& dc, int32_t column, int32_t row, int16_t zoom)
{
    // A recycled entry keeps its bitmap and with it the former tile's picture, so the flag must
    // drop here or that picture would be drawn at the new place.
    m_ready = false;
    m_column = column;
    m_row = row;
    m_zoom = zoom;
    if (m_bitmap.IsEmpty())
        CreateScreenCompatibleBitmap(m_bitmap, dc, kTile, kTile);
}

MapOffscreenCache::MapOffscreenCache() : m_scratch(kScratchSize), m_programFolder(platform::ProgramFolder()) {}

MapOffscreenCache::~MapOffscreenCache()
{
    if (m_diskCache)
        m_diskCache->Close();
}

void MapOffscreenCache::SetMap(Map* map, bool useCacheFile, const std::string& patternFolder, bool force)
{
    // For the map already set, a different pattern folder or cache setting has no effect unless
    // force is given.
    if (map == m_map && !force)
        return;
    m_map = map;
    m_mapLoaded = false;
    ClearTiles();
    if (m_diskCache)
        m_diskCache->Close();
    m_diskCache.reset();
    m_patternFolder = patternFolder;
    m_useCacheFile = map && useCacheFile;
    if (!map)
        return;
    ++m_mapLoads;

    m_patterns = std::make_unique<MapPatternSet>();
    // The result can be ignored here because PrepareTiles tries again for as long as the sheets
    // are not loaded.
    LoadPatterns();

    if (useCacheFile) {
        const CPodDatabase* database = map->GetDatabase();
        // The cache file's name is derived from the database's file name, so a map without one
        // gets no disk cache and its tiles are rendered.
        if (database && !database->GetFileName().empty()) {
            m_diskCache = std::make_unique<MapDiskCache>();
            if (!m_diskCache->Open(CacheFileName(database->GetFileName()), kTileArea))
                m_diskCache.reset();
        }
    }
}

bool MapOffscreenCache::LoadPatterns()
{
    if (!m_map || !m_patterns)
        return false;
    // The folder names come from the map file and the weather: each must stay
    // below the program folder.
    const std::optional<std::string> graphics = m_map->FindGraphicsFolder(m_programFolder);
    // The two sheets are taken as a pair. If the folder name is refused, either file is not found
    // or Load fails, both come from the default folder instead.
    if (graphics && platform::IsSafePathComponent(m_patternFolder)) {
        const std::optional<std::string> colour = Below(*graphics, m_patternFolder + "\\MapPat.bmp");
        const std::optional<std::string> alpha = Below(*graphics, m_patternFolder + "\\MapPatA.bmp");
        if (colour && alpha && m_patterns->Load(*colour, *alpha))
            return true;
    }
    const std::string folder = kDefaultPatternFolder;
    const std::optional<std::string> colour = Below(m_programFolder, folder + "\\MapPat.bmp");
    const std::optional<std::string> alpha = Below(m_programFolder, folder + "\\MapPatA.bmp");
    return colour && alpha && m_patterns->Load(*colour, *alpha);
}

void MapOffscreenCache::SetDrawFactory(std::unique_ptr<Win32MapDrawFactory> factory)
{
    m_factory = std::move(factory);
    if (m_factory)
        m_factory->SetCache(this);
}

// Works before a map is set, making the pattern set when there is none. The next SetMap that takes
// a map replaces the set again.
bool MapOffscreenCache::ReloadPatterns(const std::string& colourFile, const std::string& alphaFile)
{
    if (!m_patterns)
        m_patterns = std::make_unique<MapPatternSet>();
    return m_patterns->Load(colourFile, alphaFile);
}

void MapOffscreenCache::SetSmoothing(bool smoothing)
{
    // Tiles already made reflect the old setting, so a real change drops them, while setting the
    // same value again costs nothing.
    if (smoothing != m_smoothing)
        ClearTiles();
    m_smoothing = smoothing;
}

void MapOffscreenCache::SetShadingMode(int32_t mode)
{
    if (mode != m_shadingMode)
        ClearTiles();
    m_shadingMode = mode;
}

// Destroys the entries, so no reference or pointer obtained from GetTile may be used after this
// call.
void MapOffscreenCache::ClearTiles()
{
    ++m_tileClears;
    m_tiles.clear();
}

// Finds the tile or makes an entry for it, and puts it at the front, which leaves the least
// recently used one at the back. When the list is at its limit, the back entry is taken over for
// the new tile. The result may be not ready, and later calls for other tiles can recycle it.
BitmapCacheEntry& MapOffscreenCache::GetTile(platform::DeviceContext& dc, int32_t column, int32_t row, int16_t zoom)
{
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        if ((*it)->Matches(column, row, zoom)) {
            m_tiles.splice(m_tiles.begin(), m_tiles, it);
            return *m_tiles.front();
        }
    }
    std::unique_ptr<BitmapCacheEntry> entry;
    if (m_tiles.size() < m_tileLimit) {
        entry = std::make_unique<BitmapCacheEntry>();
    } else {
        entry = std::move(m_tiles.back());
        m_tiles.pop_back();
    }
    entry->Init(dc, column, row, zoom);
    m_tiles.push_front(std::move(entry));
    return *m_tiles.front();
}

// The tile's corner within the section is given by left and top, in pixels. The section must reach
// at least kTile further each way.
void MapOffscreenCache::CopySectionToTile(const DIBSection& section, int32_t left, int32_t top, BitmapCacheEntry& tile)
{
    BetterBitmap& bitmap = tile.GetBitmap();
    platform::DeviceContext target(bitmap);
    const platform::SectionBits bits = section.GetBitmap();
    platform::DeviceContext source(bits);
    target.BitBlt(0, 0, kTile, kTile, source, left, top, platform::RasterOp::Copy);
}

bool MapOffscreenCache::LoadTile(BitmapCacheEntry& tile)
{
    if (!m_diskCache || !m_diskCache->IsOpen() || !m_patterns || !m_patterns->IsLoaded())
        return false;
    MapDiskCacheKey key;
    key.zoom = tile.GetZoom();
    key.row = tile.GetRow();
    key.column = tile.GetColumn();
    key.scale = m_smoothing ? 2 : 1;
    // With smoothing the scales tried are 2, then 1; halving 1 gives 0, which ends the loop and
    // means that the file has no such tile. After a hit, key.scale tells how the scratch data is
    // laid out.
    while (key.scale != 0 && !m_diskCache->ReadTile(key, m_scratch.data()))
        key.scale /= 2;
    if (key.scale == 0)
        return false;
    if (!m_section) {
        m_section = std::make_unique<DIBSection>();
        m_section->Create(kTile, kTile, 16);
    }
    const platform::Rect r = tile.GetPixelRect();
    auto* out = reinterpret_cast<uint16_t*>(m_section->GetRow(0));
    // Scale 1 data has one byte per pixel and scale 2 data four. Both conversions fill the same
    // kTile by kTile section, so the wrong choice would misread the scratch buffer.
    if (key.scale == 1)
        m_patterns->ConvertRaster(key.zoom, r.left, r.top, r.right, r.bottom, m_scratch.data(), out, m_shadingMode);
    else
        m_patterns->ConvertRaster2x(key.zoom, r.left, r.top, r.right, r.bottom, m_scratch.data(), out, m_shadingMode);
    CopySectionToTile(*m_section, 0, 0, tile);
    tile.SetReady(true);
    ++m_tilesLoaded;
    m_lastLoadScale = key.scale;
    return true;
}

void MapOffscreenCache::PrepareTiles(platform::DeviceContext& dc, platform::Rect visible, int16_t zoom)
{
    // Tiles made without the sheets would stay black: sheets that could not be
    // read when the map was taken (being replaced, say) are taken again, and
    // until they load no tile is kept.
    if (!m_map || !m_patterns || (!m_patterns->IsLoaded() && !LoadPatterns()))
        return;
    // Shifting the map's size by the zoom gives its size in pixels: 10000 at zoom 3 becomes 1250.
    // Tiles wholly outside this rectangle are never made ready here.
    const platform::Rect mapRect{0, 0, m_map->GetSize().GetX() >> zoom, m_map->GetSize().GetY() >> zoom};
    visible = visible.Intersect(mapRect);
    if (visible.IsEmpty())
        return;
    // These pointers stay good only while no listed tile is recycled. Draw ensures that by raising
    // the limit to the view's tile count before it calls this method.
    std::vector<BitmapCacheEntry*> missing;
    platform::Rect united;
    for (int32_t row = visible.top / kTile; row < CeilTiles(visible.bottom); ++row)
        for (int32_t column = visible.left / kTile; column < CeilTiles(visible.right); ++column) {
            BitmapCacheEntry& tile = GetTile(dc, column, row, zoom);
            if (tile.IsReady() || LoadTile(tile))
                continue;
            const platform::Rect r = tile.GetPixelRect();
            // The first missing tile starts the union, as united is still empty then. The union
            // can span tiles that are ready; they are rendered again with the rest but not copied.
            united = missing.empty() ? r : united.Union(r);
            missing.push_back(&tile);
        }
    if (missing.empty() || !m_factory)
        return;
    // One raster, one drawer, one conversion and one section for every tile
    // that the drawing misses.
    std::vector<uint8_t> raster(static_cast<size_t>(united.Width()) * static_cast<size_t>(united.Height()));
    // If no drawer is made, the raster keeps its initial zeros and is converted like any other.
    std::unique_ptr<Win32MapDrawLayers> drawer = m_factory->CreateDrawer();
    if (drawer)
        drawer->Render(*m_map, zoom, united.left, united.top, united.right, united.bottom, raster.data(), 1);
    m_factory->DestroyDrawer(std::move(drawer));
    DIBSection section;
    // Leaving here keeps the missing tiles not ready, so the next drawing tries them again.
    if (!section.Create(united.Width(), united.Height(), 16))
        return;
    m_factory->ConvertRaster(*m_patterns, zoom, united.left, united.top, united.right, united.bottom, raster.data(),
                             section, m_shadingMode);
    for (BitmapCacheEntry* tile : missing) {
        const platform::Rect r = tile->GetPixelRect();
        // Positions are relative to the union: if columns 2 and 4 are missing, united.left is 2 *
        // kTile and column 4 is copied from x = 2 * kTile.
        CopySectionToTile(section, r.left - united.left, r.top - united.top, *tile);
        tile->SetReady(true);
        ++m_tilesRendered;
    }
}

void MapOffscreenCache::Draw(platform::DeviceContext& dc, int32_t x, int32_t y, const platform::Rect& visible,
                             int16_t zoom)
{
    if (visible.right < visible.left || visible.bottom < visible.top)
        return;
    // Every tile of one drawing stays held until it is copied: a view larger
    // than 64 tiles would otherwise evict tiles it prepared and copy others'
    // stale pictures.
    const size_t needed = static_cast<size_t>(visible.right / kTile - visible.left / kTile + 1) *
                          static_cast<size_t>(visible.bottom / kTile - visible.top / kTile + 1);
    // The count includes both end tiles: a view from kTile / 2 to 3 * kTile has 3 - 0 + 1 = 4
    // columns. Since max never lowers the limit, one large view leaves room for a longer list
    // afterwards.
    m_tileLimit = std::max(m_tileLimit, needed);

    PrepareTiles(dc, visible, zoom);
    for (int32_t column = visible.left / kTile; column <= visible.right / kTile; ++column)
        for (int32_t row = visible.top / kTile; row <= visible.bottom / kTile; ++row) {
            BitmapCacheEntry& tile = GetTile(dc, column, row, zoom);
            // Tiles outside the map, or that could not be filled, are skipped, and the target
            // keeps what it showed there.
            if (!tile.IsReady())
                continue;
            // The last column is cut at the view's edge: a right edge of 2 * kTile + 10 copies 10
            // pixels of column 2, and one of exactly 2 * kTile copies none. The first column is
            // not cut, so it may begin left of x.
            const int32_t width = column == visible.right / kTile ? visible.right % kTile : kTile;
            const int32_t height = row == visible.bottom / kTile ? visible.bottom % kTile : kTile;
            if (width != 0 && height != 0)
                dc.BitBlt(x + kTile * column - visible.left, y + kTile * row - visible.top, width, height,
                          tile.GetBitmap(), 0, 0, platform::RasterOp::Copy);
        }
    if (m_grid)
        DrawGrid(dc, {x - visible.left, y - visible.top}, visible, zoom);
}

void MapOffscreenCache::DrawGrid(platform::DeviceContext& dc, platform::Point origin, const platform::Rect& visible,
                                 int16_t zoom)
{
    // With the origin moved, the lines below can be given in the map's pixel coordinates. The
    // opposite shift at the end undoes it.
    dc.OffsetViewportOrigin(origin.x, origin.y);
    const platform::Pen previous = dc.GetPen();
    // Widened to 64 bits before the shift, because pixels scaled back up to map units may not fit
    // in 32.
    const int64_t left = int64_t(visible.left) << zoom, right = int64_t(visible.right) << zoom;
    const int64_t top = int64_t(visible.top) << zoom, bottom = int64_t(visible.bottom) << zoom;
    // Gives the first multiple of step at or above from. Integer division truncates towards zero,
    // so negative values need their own form: with step 1000, 2500 gives 3000 and -2500 gives
    // -2000.
    const auto first = [](int64_t from, int64_t step) {
        const int64_t q = from >= 0 ? (from + step - 1) / step : -((-from) / step);
        return q * step;
    };
    // The fine pass leaves out multiples of 10000, which belong to the coarse pass, and the coarse
    // pass leaves out 0, the map's edge. A line at 3000 is drawn at pixel 375 at zoom 3.
    const auto lines = [&](int64_t step, bool kilometres) {
        for (int64_t gx = first(left, step); gx < right; gx += step) {
            if (kilometres ? gx % 10000 == 0 : gx == 0)
                continue;
            const auto px = static_cast<int32_t>(gx >> zoom);
            dc.MoveTo(px, visible.top);
            dc.LineTo(px, visible.bottom);
        }
        for (int64_t gy = first(top, step); gy < bottom; gy += step) {
            if (kilometres ? gy % 10000 == 0 : gy == 0)
                continue;
            const auto py = static_cast<int32_t>(gy >> zoom);
            dc.MoveTo(visible.left, py);
            dc.LineTo(visible.right, py);
        }
    };
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::RGB(160, 160, 160)});
    lines(1000, true);
    // The black lines come second so that they lie over the grey ones where they cross.
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
    lines(10000, false);
    dc.SelectPen(previous);
    dc.OffsetViewportOrigin(-origin.x, -origin.y);
}

// Weights each tile by scale squared, just as GenerateCacheFile adds to its done count, so that
// the progress reaches 1. A zoom level of 3 x 2 tiles counts 6 at scale 1 and 24 more at scale 2.
int64_t MapOffscreenCache::CountGenerationWork(int32_t mapWidth, int32_t mapHeight, bool bothScales)
{
    int64_t total = 0;
    for (int scale = 1; scale <= (bothScales ? 2 : 1); ++scale)
        for (int zoom = 1; zoom <= kZooms; ++zoom)
            total += int64_t(CeilTiles(mapWidth >> zoom)) * CeilTiles(mapHeight >> zoom) * scale * scale;
    return total;
}

bool MapOffscreenCache::GenerateCacheFile(const std::string& fileName, bool bothScales, const Progress& progress)
{
    if (!m_map)
        return false;
    // Sized for scale 2. At scale 1 only the first quarter is used, with rows of kBlock bytes.
    std::vector<uint8_t> block(static_cast<size_t>(2 * kBlock) * static_cast<size_t>(2 * kBlock));
    Win32MapDrawLayers drawer;
    ClearTiles();
    // Only a file, or nothing, is renamed over: never a folder or a device.
    if (!platform::MayRenameOver(fileName))
        return false;
    // The new file is written beside the target and renamed at the end, so a failed run leaves the
    // existing file as it was.
    const std::string temporary = fileName + ".new";
    platform::RemoveRegularFile(temporary);
    MapDiskCache writer;
    if (!writer.Create(temporary, kTileArea))
        return false;
    // The file being read is set aside meanwhile and put back afterwards.
    std::unique_ptr<MapDiskCache> reading = std::move(m_diskCache);
    // Every return below has to pass through here; otherwise m_diskCache would stay null and
    // LoadTile would find no file to read.
    const auto restore = [&](bool result) {
        m_diskCache = std::move(reading);
        return result;
    };

    const int32_t mapWidth = m_map->GetSize().GetX(), mapHeight = m_map->GetSize().GetY();
    const int64_t total = CountGenerationWork(mapWidth, mapHeight, bothScales);
    int64_t done = 0;
    int32_t added = 0;
    if (progress)
        progress("Generating cache...", 0.0001);
    bool failed = false;
    for (int scale = 1; scale <= (bothScales ? 2 : 1) && !failed; ++scale)
        for (int16_t zoom = 1; zoom <= kZooms && !failed; ++zoom) {
            const int32_t width = mapWidth >> zoom, height = mapHeight >> zoom;
            for (int32_t by = 0; by < height && !failed; by += kBlock)
                for (int32_t bx = 0; bx < width && !failed; bx += kBlock) {
                    drawer.Render(*m_map, zoom, bx, by, bx + kBlock, by + kBlock, block.data(), scale);
                    const size_t blockRow = static_cast<size_t>(kBlock * scale);
                    const size_t tileRow = static_cast<size_t>(kTile * scale);
                    // A block can reach past the map. Tiles that start beyond its right or bottom
                    // edge are left out, while one that is partly inside is stored whole.
                    for (int32_t ty = by; ty < by + kBlock && ty < height && !failed; ty += kTile)
                        for (int32_t tx = bx; tx < bx + kBlock && tx < width; tx += kTile) {
                            const size_t x0 = static_cast<size_t>(tx - bx) * scale;
                            const size_t y0 = static_cast<size_t>(ty - by) * scale;
                            // Copied row by row because a row of the block is four tiles long,
                            // while the scratch tile is packed without gaps.
                            for (size_t r = 0; r < tileRow; ++r)
                                std::memcpy(m_scratch.data() + r * tileRow, block.data() + (y0 + r) * blockRow + x0,
                                            tileRow);
                            MapDiskCacheKey key;
                            key.zoom = zoom;
                            key.scale = scale;
                            key.row = ty / kTile;
                            key.column = tx / kTile;
                            if (!writer.AddTile(key, m_scratch.data())) {
                                // The break leaves only the innermost tile loop; the flag, tested
                                // in the conditions of the outer loops, ends those.
                                failed = true;
                                break;
                            }
                            done += scale * scale;
                            if (++added % 5 == 0 && progress)
                                progress("Generating cache...", total > 0 ? double(done) / double(total) : 1.0);
                        }
                }
        }
    if (failed || !writer.Flush()) {
        // The writer is closed before the file is removed, since Windows may refuse to delete a
        // file that is still open. The same order holds before the rename below.
        writer.Close();
        platform::RemoveRegularFile(temporary);
        return restore(false);
    }
    writer.Close();
    std::error_code error;
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        platform::RemoveRegularFile(temporary);
        return restore(false);
    }
    // This call comes only once the rename has succeeded; a failure is told by the return value
    // alone.
    if (progress)
        progress("Done", 1.0);
    return restore(true);
}
