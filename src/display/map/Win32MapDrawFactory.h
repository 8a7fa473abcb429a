#pragma once
// The factory through which the map image cache gets its drawers, and its kind
// that draws a map's layers by map settings (the map editor's). So far they
// hold the cache they serve and, for the settings kind, the settings.
class MapOffscreenCache;
class MapSettings;

class Win32MapDrawFactory {
public:
    Win32MapDrawFactory() = default;
    Win32MapDrawFactory(const Win32MapDrawFactory&) = delete;
    Win32MapDrawFactory& operator=(const Win32MapDrawFactory&) = delete;
    virtual ~Win32MapDrawFactory() = default;

    // The cache sets itself when it takes the factory.
    void SetCache(MapOffscreenCache* cache) { m_cache = cache; }
    MapOffscreenCache* GetCache() const { return m_cache; }

private:
    MapOffscreenCache* m_cache = nullptr;
};

class Win32MapSettingsMapDrawFactory : public Win32MapDrawFactory {
public:
    // New settings change what the tiles show: the cache's tiles are cleared.
    void SetMapSettings(MapSettings* settings);
    MapSettings* GetMapSettings() const { return m_settings; }

private:
    MapSettings* m_settings = nullptr;
};
