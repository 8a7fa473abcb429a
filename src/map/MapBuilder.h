#pragma once
// Building maps: the default layer tree of a new map, the display settings
// that go with a tree, and rescaling a map's shapes to a new size.
#include <cstdint>

#include "foundation/base/ZRException.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "map/Map.h"
#include "map/MapCode.h"
#include "map/MapSettings.h"

class CPodDatabase;
class MapAltitudeLayer;
class MapAreaLayer;
class MapLayer;
class MapLineLayer;
class MapRegionLayer;
class MapTextLayer;

// A new map would replace the map or settings a database already holds.
class MapBuildException : public ZRException {
public:
    MapBuildException() : ZRException("The map database already holds a map") {}
};

class MapBuilder {
public:
    explicit MapBuilder(CPodDatabase& database);
    MapBuilder(CPodDatabase& database, Map* map);
    virtual ~MapBuilder() = default;

    // A complete new map (object id 1) with every layer and its settings
    // (object id 1, "Default") in the builder's database, which must be empty:
    // throws MapBuildException, changing nothing, when either id is taken.
    virtual void BuildDefaultLayers(int altitudeStep, int baseAltitude);

    Map* GetMap() const { return m_map.Get(); }

    // The single steps; an item layer needs its group to exist (null if not).
    MapLayer* BuildGroup(int code);
    MapAreaLayer* BuildAreaLayer(int code);
    MapLineLayer* BuildLineLayer(int code);
    MapAltitudeLayer* BuildAltitudeBand(int code, int altitudeStep);
    MapTextLayer* BuildTextLayer();

    // Code, name and default coefficients of an area or line layer.
    static void SetupItemLayer(int code, MapRegionLayer& layer);
    static void SetDefaultFactors(Map& map);

private:
    template <class T>
    T* Create();
    template <class T>
    T* BuildItem(int code);

    CPodDatabase& m_database;
    CPodPtr<Map> m_map;
};

// Walks a map and collects which layers it has into new settings, every
// layer drawn at every scale.
class MapBuildSettings : public MapCode {
public:
    void VisitMap(Map& map) override;
    void VisitLayer(MapLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitTextLayer(MapTextLayer& layer) override;

    MapSettings* GetSettings() const { return m_settings.Get(); }

private:
    void MarkPresent(const MapContainer& layer);

    CPodPtr<MapSettings> m_settings;
};

// Scales every point and text position from the map's size to a new size.
class MapScaler : public MapCode {
public:
    explicit MapScaler(const ZRSize<int32_t>& newSize) : m_newSize(newSize) {}

    void VisitMap(Map& map) override;
    void VisitArea(MapArea& area) override;
    void VisitLine(MapLine& line) override;
    void VisitText(MapText& text) override;

private:
    ZRPoint<int32_t> Scale(const ZRPoint<int32_t>& p) const;
    void ScaleShape(MapVector& shape);

    ZRSize<int32_t> m_oldSize;
    ZRSize<int32_t> m_newSize;
};
