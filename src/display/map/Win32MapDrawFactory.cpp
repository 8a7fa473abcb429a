#include "display/map/Win32MapDrawFactory.h"

#include "display/map/MapOffscreenCache.h"

void Win32MapSettingsMapDrawFactory::SetMapSettings(MapSettings* settings)
{
    m_settings = settings;
    if (MapOffscreenCache* cache = GetCache())
        cache->ClearTiles();
}
