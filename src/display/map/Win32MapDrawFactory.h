#pragma once
// The factory through which the map image cache gets its drawers and colours
// their rasters, and its kind that draws a map's layers as map settings say
// (the map editor's). The cache sets itself in the factory it takes.
#include <cstdint>
#include <memory>

#include "foundation/pod/PodPersistent.h"

class DIBSection;
class Map;
class MapOffscreenCache;
class MapPatternSet;
class MapSettings;
class Win32MapDrawLayers;

class Win32MapDrawFactory {
public:
    Win32MapDrawFactory() = default;
    Win32MapDrawFactory(const Win32MapDrawFactory&) = delete;
    Win32MapDrawFactory& operator=(const Win32MapDrawFactory&) = delete;
    virtual ~Win32MapDrawFactory();

    // A drawer of every layer; the caller hands it back to DestroyDrawer.
    virtual std::unique_ptr<Win32MapDrawLayers> CreateDrawer();
    // Deletes the drawer; a null one is ignored.
    virtual void DestroyDrawer(std::unique_ptr<Win32MapDrawLayers> drawer);
    // The raster coloured by the pattern set into the 16-bit section's rows
    // (shading 0 none, 1 twilight, 2 night).
    virtual void ConvertRaster(const MapPatternSet& patterns, int zoom, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, const uint8_t* raster, DIBSection& section, int shading);

    void SetCache(MapOffscreenCache* cache) { m_cache = cache; }
    MapOffscreenCache* GetCache() const { return m_cache; }

private:
    MapOffscreenCache* m_cache = nullptr;
};

class Win32MapSettingsMapDrawFactory : public Win32MapDrawFactory {
public:
    // Settings of its own, empty until given.
    Win32MapSettingsMapDrawFactory();
    // The settings a map's layers call for: every layer it has, shown at
    // every zoom.
    explicit Win32MapSettingsMapDrawFactory(Map& settingsSource);
    ~Win32MapSettingsMapDrawFactory() override;

    // A drawer that shows what the factory's settings show.
    std::unique_ptr<Win32MapDrawLayers> CreateDrawer() override;

    // A copy of the settings becomes the factory's; the cache's tiles were
    // drawn with the old ones and are cleared.
    void UpdateSettings(const MapSettings& settings);
    const MapSettings& GetSettings();

private:
    CPtr<MapSettings> m_settings;  // made on first use
};
