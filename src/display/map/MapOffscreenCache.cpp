#include "display/map/MapOffscreenCache.h"

#include "display/map/Win32MapDrawFactory.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCell.h"

namespace {

// A flat colour for a ground code: water blue, woods green, towns brown, open
// ground pale, every other code a tint of its own.
platform::Color GroundColour(int code)
{
    static const platform::Color palette[] = {0xA0D8E0, 0x90C8A8, 0x70A080, 0x5A8A60, 0x6088A0, 0xB8C8D0,
                                              0xC0A890, 0x98B0B8, 0xD0E0E8, 0x7890A8, 0x88B898, 0xB0B0B0};
    return palette[static_cast<unsigned>(code) % (sizeof palette / sizeof palette[0])];
}

platform::Color Shade(platform::Color c, int32_t mode)
{
    const int num = mode == 2 ? 1 : mode == 1 ? 3 : 4;
    const int den = mode == 2 ? 2 : 4;
    const auto part = [&](int shift) { return ((static_cast<int>((c >> shift) & 0xFF) * num / den) & 0xFF) << shift; };
    return static_cast<platform::Color>(part(0) | part(8) | part(16));
}

} // namespace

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

const platform::Image& MapOffscreenCache::GetImage(int zoom)
{
    auto found = m_images.find(zoom);
    if (found != m_images.end())
        return found->second;
    platform::Image& image = m_images[zoom];
    if (!m_map || zoom < 0 || zoom > 16)
        return image;
    const int32_t width = m_map->GetSize().GetX() >> zoom;
    const int32_t height = m_map->GetSize().GetY() >> zoom;
    if (width <= 0 || height <= 0)
        return image;
    image = platform::Image(width, height);
    const MapTerrainTable& table = m_map->GetTerrainTable();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const TerrainCell cell = table.GetCell(ZRPoint<int32_t>(x << zoom, y << zoom));
            const int vegetation = cell.GetVegetationCode();
            const int code = vegetation != 1 ? vegetation : cell.GetAreaCode();
            image.SetColor(x, y, Shade(GroundColour(code), m_shadingMode));
        }
    return image;
}
