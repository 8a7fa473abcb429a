/*
 * Calls StaticClass once for each class of the map tree, the settings and the movement table, with
 * MapObj ahead of MapContainer and MapVector, and MapVector ahead of MapArea and MapLine.
 */
#include "map/MapRegistration.h"

#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapObj.h"
#include "map/MapSettings.h"

void RegisterMapClasses()
{
    MapObj::StaticClass();
    MapContainer::StaticClass();
    MapVector::StaticClass();
    Map::StaticClass();
    MapLayer::StaticClass();
    MapArea::StaticClass();
    MapRegionLayer::StaticClass();
    MapAreaLayer::StaticClass();
    MapAltitudeLayer::StaticClass();
    MapLine::StaticClass();
    MapLineLayer::StaticClass();
    MapText::StaticClass();
    MapTextLayer::StaticClass();
    MapSettings::StaticClass();
    MapMovementTable::StaticClass();
}
