#pragma once
// The layer testers the terrain table asks cell by cell, and the program's
// factory that makes them.
#include <memory>

#include "map/MapFactory.h"
#include "map/MapLayerTester.h"

class MapContainer;
class MapLine;
class MapTerrainTable;

// Every area of a layer filled (even-odd, outline included).
class MapAreaLayerTester : public MapLayerTester {
public:
    MapAreaLayerTester(MapTerrainTable& table, MapContainer& layer);
};

// Every line of a line layer, or one line, drawn one pixel wide.
class MapLineLayerTester : public MapLayerTester {
public:
    MapLineLayerTester(MapTerrainTable& table, MapContainer& layer);
    MapLineLayerTester(MapTerrainTable& table, MapLine& line);
};

class Win32MapFactory : public MapFactory {
public:
    // A line-layer tester for a line layer (or anything derived from one), an
    // area-layer tester for any other layer.
    std::unique_ptr<MapLayerTester> CreateLayerTester(MapTerrainTable& table, MapContainer& layer) override;
    std::unique_ptr<MapLayerTester> CreateLineTester(MapTerrainTable& table, MapLine& line) override;
};

// The program's map factory: made on the first call, destroyed at exit, and
// made the program-wide factory at every call. Programs call it at start-up,
// before any terrain table is built; tests call it when they build tables.
Win32MapFactory& InstallWin32MapFactory();
