#pragma once
// The pictures of a map that its views draw from: one cache per open document.
// It holds the map and the ground condition whose patterns colour it, the
// factory of its drawers, the smoothing switch and the shading for the light
// of the hour. Tiles are made as the views ask for them and cleared whenever
// what they show changes.
#include <cstdint>
#include <memory>
#include <map>
#include <string>

#include "platform/image.h"

class Map;
class Win32MapDrawFactory;

class MapOffscreenCache {
public:
    MapOffscreenCache() = default;
    MapOffscreenCache(const MapOffscreenCache&) = delete;
    MapOffscreenCache& operator=(const MapOffscreenCache&) = delete;
    virtual ~MapOffscreenCache();

    // Nothing when the map is the current one and force is false; otherwise
    // the map, its pattern folder (the ground condition's name) and the use of
    // its cache file are taken anew and the tiles are cleared.
    void SetMap(Map* map, bool useCacheFile, const std::string& patternFolder, bool force);
    Map* GetMap() const { return m_map; }
    const std::string& GetPatternFolder() const { return m_patternFolder; }
    bool UsesCacheFile() const { return m_useCacheFile; }
    // How many times a map was taken (its files reopened).
    int32_t GetMapLoadCount() const { return m_mapLoads; }

    // Deletes the previous factory; the cache owns the new one.
    void SetDrawFactory(std::unique_ptr<Win32MapDrawFactory> factory);
    Win32MapDrawFactory* GetDrawFactory() const { return m_factory.get(); }

    bool IsGridShown() const { return m_grid; }
    void SetGridShown(bool shown) { m_grid = shown; }
    // Smoothing (the anti-aliased map) and shading (0 none, 1 twilight, 2
    // night): a change clears the tiles.
    bool GetSmoothing() const { return m_smoothing; }
    void SetSmoothing(bool smoothing);
    int32_t GetShadingMode() const { return m_shadingMode; }
    void SetShadingMode(int32_t mode);

    void ClearTiles()
    {
        ++m_tileClears;
        m_images.clear();
    }
    // The whole map at a zoom shift (a pixel per 2^zoom map units): each
    // terrain cell in one flat colour by its ground, darker at twilight and at
    // night. Made on first use per zoom; empty without a map.
    const platform::Image& GetImage(int zoom);
    int32_t GetTileClearCount() const { return m_tileClears; }

private:
    Map* m_map = nullptr;
    bool m_grid = false;
    bool m_smoothing = false;
    int32_t m_shadingMode = 0;
    std::unique_ptr<Win32MapDrawFactory> m_factory;
    std::string m_patternFolder;
    bool m_useCacheFile = false;
    int32_t m_mapLoads = 0;
    int32_t m_tileClears = 0;
    std::map<int, platform::Image> m_images;
};
