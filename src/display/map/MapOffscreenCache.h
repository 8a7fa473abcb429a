#pragma once
// The pictures of a map that its views draw from: one cache per open document.
// The map is cut, at each zoom, into tiles of 256 x 256 map pixels, held as
// screen bitmaps with the most recently used first. A missing tile is read
// from the map's image cache file, or rendered from the map's vectors together
// with every other tile that one drawing misses; the pattern set of the
// ground condition colours the raster, shaded for the light of the hour. The
// 1 km and 10 km grid is drawn over the tiles. The cache also writes the cache
// file of a map.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "display/media/BetterBitmap.h"
#include "platform/geom.h"

class DIBSection;
class Map;
class MapDiskCache;
class MapPatternSet;
class Win32MapDrawFactory;
namespace platform {
class DeviceContext;
}

// One tile in memory.
class BitmapCacheEntry {
public:
    BitmapCacheEntry() = default;
    BitmapCacheEntry(const BitmapCacheEntry&) = delete;
    BitmapCacheEntry& operator=(const BitmapCacheEntry&) = delete;
    virtual ~BitmapCacheEntry() = default;

    // Not ready, the key stored, the bitmap made on first use and kept after.
    void Init(platform::DeviceContext& dc, int32_t column, int32_t row, int16_t zoom);
    bool Matches(int32_t column, int32_t row, int16_t zoom) const
    {
        return m_column == column && m_row == row && m_zoom == zoom;
    }
    platform::Rect GetPixelRect() const
    {
        return {256 * m_column, 256 * m_row, 256 * m_column + 256, 256 * m_row + 256};
    }
    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    int16_t GetZoom() const { return m_zoom; }
    BetterBitmap& GetBitmap() { return m_bitmap; }
    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }

private:
    int32_t m_column = 0;
    int32_t m_row = 0;
    int16_t m_zoom = 0;
    BetterBitmap m_bitmap;
    bool m_ready = false;
};

class MapOffscreenCache {
public:
    static constexpr int32_t kTileSize = 256;
    static constexpr int32_t kTileArea = kTileSize * kTileSize;
    static constexpr size_t kMinimumTiles = 64;
    static constexpr int kZooms = 6;
    static constexpr const char* kDefaultPatternFolder = "Graphics\\Map\\Default\\Normal";
    // What the writing of a cache file reports: a text and the part done, 0 to 1.
    using Progress = std::function<void(const std::string& text, double done)>;

    MapOffscreenCache();
    MapOffscreenCache(const MapOffscreenCache&) = delete;
    MapOffscreenCache& operator=(const MapOffscreenCache&) = delete;
    virtual ~MapOffscreenCache();

    // Nothing when the map is the current one and force is false. Otherwise
    // the tiles and the cache file go; for a map, the patterns of its graphics
    // folder and the ground condition's folder are loaded (the default sheets
    // when those fail) and, when asked, its cache file (the map database's
    // path with ".cache") is opened.
    void SetMap(Map* map, bool useCacheFile, const std::string& patternFolder, bool force);
    Map* GetMap() const { return m_map; }
    const std::string& GetPatternFolder() const { return m_patternFolder; }
    bool UsesCacheFile() const { return m_useCacheFile; }
    // How many times a map was taken (its files reopened).
    int32_t GetMapLoadCount() const { return m_mapLoads; }
    // Where the graphics folders are found (the program's folder unless set).
    void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
    const std::string& GetProgramFolder() const { return m_programFolder; }
    // The cache file of a map database.
    static std::string CacheFileName(const std::string& databaseFileName) { return databaseFileName + ".cache"; }

    // Deletes the previous factory; the cache owns the new one.
    void SetDrawFactory(std::unique_ptr<Win32MapDrawFactory> factory);
    Win32MapDrawFactory* GetDrawFactory() const { return m_factory.get(); }
    MapPatternSet* GetPatternSet() const { return m_patterns.get(); }
    // The colour and alpha sheets loaded into the current set.
    bool ReloadPatterns(const std::string& colourFile, const std::string& alphaFile);
    // The cache file being read, or null.
    MapDiskCache* GetDiskCache() const { return m_diskCache.get(); }

    // Changing the grid clears no tiles: it is drawn over them.
    bool IsGridShown() const { return m_grid; }
    void SetGridShown(bool shown) { m_grid = shown; }
    // Smoothing reads the double-resolution rasters of the cache file; shading
    // is 0 none, 1 twilight, 2 night. A change clears the tiles.
    bool GetSmoothing() const { return m_smoothing; }
    void SetSmoothing(bool smoothing);
    int32_t GetShadingMode() const { return m_shadingMode; }
    void SetShadingMode(int32_t mode);

    void ClearTiles();
    int32_t GetTileClearCount() const { return m_tileClears; }

    // Draws the visible rectangle (map pixels of the zoom) with its top-left at
    // (x, y) of the device context, and the grid over it when it is shown.
    void Draw(platform::DeviceContext& dc, int32_t x, int32_t y, const platform::Rect& visible, int16_t zoom);
    // The entry of the tile, at the front of the list: a held one, else a new
    // or the least recently used one made ready for the key.
    BitmapCacheEntry& GetTile(platform::DeviceContext& dc, int32_t column, int32_t row, int16_t zoom);
    // The tile's raster from the cache file, at scale 2 first when smoothing.
    bool LoadTile(BitmapCacheEntry& tile);
    // The grid lines of the visible rectangle, map pixel (0, 0) at the origin.
    void DrawGrid(platform::DeviceContext& dc, platform::Point origin, const platform::Rect& visible, int16_t zoom);

    // Writes the cache file of the current map: every tile at every zoom, at
    // scale 1 and with both scales also at 2. The file is written beside the
    // name and renamed over it, so that a failed run keeps the old file.
    bool GenerateCacheFile(const std::string& fileName, bool bothScales, const Progress& progress);
    // The units of work of a generation: the tiles of every zoom, a scale-2
    // tile counting 4.
    static int64_t CountGenerationWork(int32_t mapWidth, int32_t mapHeight, bool bothScales);

    // The tiles, most recently used first.
    const std::list<std::unique_ptr<BitmapCacheEntry>>& GetTiles() const { return m_tiles; }
    // At least 64: as many tiles as the largest drawing so far needed.
    size_t GetTileLimit() const { return m_tileLimit; }
    // Tiles read from the cache file and rendered from the map so far, and the
    // scale of the last tile read.
    int32_t GetTilesLoaded() const { return m_tilesLoaded; }
    int32_t GetTilesRendered() const { return m_tilesRendered; }
    int32_t GetLastLoadScale() const { return m_lastLoadScale; }

private:
    // The sheets of the map's graphics folder and the pattern folder, else the
    // default ones, into the current set.
    bool LoadPatterns();
    void PrepareTiles(platform::DeviceContext& dc, platform::Rect visible, int16_t zoom);
    void CopySectionToTile(const DIBSection& section, int32_t left, int32_t top, BitmapCacheEntry& tile);

    Map* m_map = nullptr;
    bool m_mapLoaded = false;
    bool m_grid = false;
    bool m_smoothing = false;
    int32_t m_shadingMode = 0;
    std::list<std::unique_ptr<BitmapCacheEntry>> m_tiles;
    size_t m_tileLimit = kMinimumTiles;
    std::unique_ptr<Win32MapDrawFactory> m_factory;
    std::unique_ptr<MapPatternSet> m_patterns;
    std::unique_ptr<DIBSection> m_section;
    std::vector<uint8_t> m_scratch;
    std::unique_ptr<MapDiskCache> m_diskCache;

    std::string m_patternFolder;
    std::string m_programFolder;
    bool m_useCacheFile = false;
    int32_t m_mapLoads = 0;
    int32_t m_tileClears = 0;
    int32_t m_tilesLoaded = 0;
    int32_t m_tilesRendered = 0;
    int32_t m_lastLoadScale = 0;
};
