/*
 * Supplies the map image cache with drawers and colours its rasters into 16-bit sections. The base
 * factory makes drawers that draw every layer; the derived one hands its settings to each drawer
 * it makes. New settings first clear the attached cache's tiles and are then copied into the
 * factory's own settings object, which is created when first needed.
 */
#include "display/map/Win32MapDrawFactory.h"

#include "display/map/MapOffscreenCache.h"
#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawLayers.h"
#include "display/media/DIB.h"
#include "map/Map.h"
#include "map/MapBuilder.h"
#include "map/MapSettings.h"

Win32MapDrawFactory::~Win32MapDrawFactory() = default;

std::unique_ptr<Win32MapDrawLayers> Win32MapDrawFactory::CreateDrawer()
{
    return std::make_unique<Win32MapDrawLayers>();
}

void Win32MapDrawFactory::DestroyDrawer(std::unique_ptr<Win32MapDrawLayers> drawer) { drawer.reset(); }

void Win32MapDrawFactory::ConvertRaster(const MapPatternSet& patterns, int zoom, int32_t left, int32_t top,
                                        int32_t right, int32_t bottom, const uint8_t* raster, DIBSection& section,
                                        int shading)
{
    // the section must hold the rectangle at 16 bits a pixel
    if (!section.HasBits() || section.GetBitsPerPixel() != 16 || section.GetWidth() < right - left ||
        section.GetHeight() < bottom - top) {
        // An unsuitable section is left as it was, and the caller is not told.
        return;
    }
    // The rows' length follows from the rectangle, not from the section: 5 pixels take 6 words,
    // the 4-byte row alignment of a DIB.
    patterns.ConvertRaster(zoom, left, top, right, bottom, raster, reinterpret_cast<uint16_t*>(section.GetRow(0)),
                           shading);
}

Win32MapSettingsMapDrawFactory::Win32MapSettingsMapDrawFactory() = default;

Win32MapSettingsMapDrawFactory::Win32MapSettingsMapDrawFactory(Map& settingsSource)
{
    MapBuildSettings builder;
    settingsSource.Accept(builder);
    // A map that yields no settings leaves the factory without any, and GetSettings then creates
    // empty ones.
    if (const MapSettings* built = builder.GetSettings()) {
        UpdateSettings(*built);
    }
}

Win32MapSettingsMapDrawFactory::~Win32MapSettingsMapDrawFactory() = default;

const MapSettings& Win32MapSettingsMapDrawFactory::GetSettings()
{
    if (!m_settings) {
        m_settings = new MapSettings("");
    }
    return *m_settings;
}

std::unique_ptr<Win32MapDrawLayers> Win32MapSettingsMapDrawFactory::CreateDrawer()
{
    return std::make_unique<Win32MapSettingsMapDraw>(GetSettings());
}

void Win32MapSettingsMapDrawFactory::UpdateSettings(const MapSettings& settings)
{
    if (MapOffscreenCache* cache = GetCache()) {
        cache->ClearTiles();
    }
    // Called only to make sure the object exists before it is copied into. The object itself is
    // never replaced, so references from GetSettings stay valid and show the new values.
    GetSettings();
    m_settings->CopyFrom(settings);
}
