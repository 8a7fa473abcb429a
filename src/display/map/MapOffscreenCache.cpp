#include "display/map/MapOffscreenCache.h"

#include "display/map/Win32MapDrawFactory.h"

MapOffscreenCache::~MapOffscreenCache() = default;

void MapOffscreenCache::SetMap(Map* map, bool useCacheFile, const std::string& patternFolder, bool force)
{
    if (map == m_map && !force)
        return;
    m_map = map;
    ClearTiles();
    m_patternFolder = patternFolder;
    m_useCacheFile = map && useCacheFile;
    if (map)
        ++m_mapLoads;
}

void MapOffscreenCache::SetDrawFactory(std::unique_ptr<Win32MapDrawFactory> factory)
{
    m_factory = std::move(factory);
    if (m_factory)
        m_factory->SetCache(this);
}

void MapOffscreenCache::SetSmoothing(bool smoothing)
{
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
