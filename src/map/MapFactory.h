#pragma once
// The factory of the layer testers with which the terrain table rasterises
// layers. The program makes one concrete factory at start-up; its
// construction makes it the program-wide factory.
#include <memory>

class MapContainer;
class MapLayerTester;
class MapLine;
class MapTerrainTable;

class MapFactory {
public:
    MapFactory();
    MapFactory(const MapFactory&) = delete;
    MapFactory& operator=(const MapFactory&) = delete;
    virtual ~MapFactory();

    // Makes this the program-wide factory again (another one may have taken
    // its place and gone).
    void Register();

    // A tester with every line (line layers) or every area (any other layer)
    // of the layer drawn, one pixel per cell of the table.
    virtual std::unique_ptr<MapLayerTester> CreateLayerTester(MapTerrainTable& table,
                                                              MapContainer& layer) = 0;
    // A line-layer tester with that one line drawn.
    virtual std::unique_ptr<MapLayerTester> CreateLineTester(MapTerrainTable& table, MapLine& line) = 0;
};

// The program-wide factory; null before one is made.
MapFactory* GetMapFactory();
