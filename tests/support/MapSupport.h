#pragma once
// Map fixtures built in code: a temporary folder for map databases, helpers to
// grow a map tree in one, a small complete map, a sketch builder that lays
// terrain on the default layer tree, and a sample terrain (open ground, woods,
// a town, a river with a bridge, roads and a hill) that map, scenario and
// simulation tests share.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "display/map/MapLayerTesters.h"

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapBuilder.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"

namespace maptest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-map-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const char* name) const { return (std::filesystem::path(m_path) / name).string(); }

private:
    std::string m_path;
};

inline void RegisterClasses()
{
    RegisterFoundationClasses();
    RegisterMapClasses();
}

template <class T, class... Args>
T* AddNew(CPodDatabase& db, Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    db.Add(object);
    return object;
}

template <class T, class... Args>
T* AddChild(CPodDatabase& db, MapContainer& parent, Args&&... args)
{
    T* object = AddNew<T>(db, std::forward<Args>(args)...);
    parent.AddChild(object);
    return object;
}

inline Map* AddMap(CPodDatabase& db, const char* name = "Test")
{
    Map* map = new Map(name);
    map->SetObjectID(1);
    db.Add(map);
    return map;
}

template <class Shape>
Shape* AddShape(CPodDatabase& db, MapContainer& layer, std::initializer_list<ZRPoint<int32_t>> points)
{
    Shape* shape = AddChild<Shape>(db, layer);
    for (const ZRPoint<int32_t>& p : points) {
        shape->AppendPoint(p, false);
    }
    return shape;
}

// The default layer tree (bands of 10 m from 0) on a 1000 x 1000 map with
// woods over the west half, a lake at cells 6-7 x 6-7, a road along row 5, a
// heavy bridge on row 9 and band 20 m over cells 2-4 x 2-4. The caller builds
// the terrain table (which needs a map factory).
inline Map* BuildSmallMap(CPodDatabase& db)
{
    MapBuilder builder(db);
    builder.BuildDefaultLayers(10, 0);
    Map* map = builder.GetMap();
    map->SetSize(ZRSize<int32_t>(1000, 1000));
    AddShape<MapArea>(db, *map->GetLayer(13), {{0, 0}, {490, 0}, {490, 990}, {0, 990}});
    AddShape<MapArea>(db, *map->GetLayer(9), {{600, 600}, {790, 600}, {790, 790}, {600, 790}});
    AddShape<MapLine>(db, *map->GetLayer(43), {{0, 550}, {990, 550}});
    AddShape<MapLine>(db, *map->GetLayer(46), {{0, 950}, {950, 950}});
    AddShape<MapArea>(db, *map->GetLayer(27), {{200, 200}, {490, 200}, {490, 490}, {200, 490}});
    return map;
}

// The centre of a terrain cell of 100 map units.
constexpr ZRPoint<int32_t> CellCentre(int column, int row)
{
    return ZRPoint<int32_t>(column * 100 + 50, row * 100 + 50);
}

// Builds the map's terrain table with the program's layer testers.
inline MapTerrainTable& BuildTerrainTable(Map& map)
{
    InstallWin32MapFactory();
    MapTerrainTable& table = map.GetTerrainTable();
    table.Build();
    return table;
}

// Lays terrain on a new map with the default layer tree. Rectangles are given
// in whole terrain cells of 100 map units, both corners included, so that a
// rectangle covers exactly the cells it names.
class MapSketch {
public:
    MapSketch(CPodDatabase& db, int32_t width, int32_t height, int altitudeStep = 10, int baseAltitude = 0)
        : m_db(db)
    {
        MapBuilder builder(db);
        builder.BuildDefaultLayers(altitudeStep, baseAltitude);
        m_map = builder.GetMap();
        m_map->SetSize(ZRSize<int32_t>(width, height));
    }

    Map& GetMap() const { return *m_map; }

    // An area of an area layer (3-23) or a contour of an altitude band (26-40).
    MapArea* Area(int code, std::initializer_list<ZRPoint<int32_t>> points)
    {
        return AddShape<MapArea>(m_db, *m_map->GetLayer(code), points);
    }
    MapArea* AreaCells(int code, int column0, int row0, int column1, int row1)
    {
        return Area(code, {{column0 * 100, row0 * 100},
                           {column1 * 100 + 90, row0 * 100},
                           {column1 * 100 + 90, row1 * 100 + 90},
                           {column0 * 100, row1 * 100 + 90}});
    }
    // A line of a line layer (42-56, 60), through the given points.
    MapLine* Line(int code, std::initializer_list<ZRPoint<int32_t>> points)
    {
        return AddShape<MapLine>(m_db, *m_map->GetLayer(code), points);
    }
    // A straight line through the centres of the cells of one row or column.
    MapLine* RowLine(int code, int row, int column0, int column1)
    {
        return Line(code, {CellCentre(column0, row), CellCentre(column1, row)});
    }
    MapLine* ColumnLine(int code, int column, int row0, int row1)
    {
        return Line(code, {CellCentre(column, row0), CellCentre(column, row1)});
    }
    MapText* Text(const char* text, const ZRPoint<int32_t>& at)
    {
        MapText* label = AddChild<MapText>(m_db, *m_map->GetLayer(TerrainCode::kText), text);
        label->SetPosition(at);
        return label;
    }

    MapTerrainTable& Build() { return BuildTerrainTable(*m_map); }

private:
    CPodDatabase& m_db;
    Map* m_map = nullptr;
};

// A 3000 x 3000 map (30 x 30 cells of 100 map units, bands of 10 m from the
// base altitude) with:
//   woods        cells  2-7  x  2-7   (code 13, fully covered)
//   town         cells 20-25 x  3-8   (code 18)
//   major river  cells 14-15 x  0-29  (code 10, north to south)
//   road         row 15, columns 0-29 (code 43, west to east)
//   heavy bridge row 15, columns 13-16 (code 46, the road over the river)
//   track        column 22, rows 9-15 (code 45, from the town to the road)
//   hill         band 26 (10 m) over cells 5-12 x 18-27, band 27 (20 m) over
//                cells 7-10 x 20-25
// and open ground everywhere else. The cells below are in the open.
namespace sample {
constexpr ZRPoint<int32_t> kOpenGround = CellCentre(10, 10);
constexpr ZRPoint<int32_t> kWoods = CellCentre(4, 4);
constexpr ZRPoint<int32_t> kTown = CellCentre(22, 5);
constexpr ZRPoint<int32_t> kRiver = CellCentre(14, 5);
constexpr ZRPoint<int32_t> kBridge = CellCentre(15, 15);
constexpr ZRPoint<int32_t> kRoad = CellCentre(5, 15);
constexpr ZRPoint<int32_t> kTrack = CellCentre(22, 12);
constexpr ZRPoint<int32_t> kHillTop = CellCentre(8, 22);
constexpr ZRPoint<int32_t> kWestBank = CellCentre(12, 5);
constexpr ZRPoint<int32_t> kEastBank = CellCentre(18, 5);
}  // namespace sample

// The sample terrain in the database, its terrain table built.
inline Map* BuildSampleTerrain(CPodDatabase& db, int baseAltitude = 0)
{
    MapSketch sketch(db, 3000, 3000, 10, baseAltitude);
    sketch.AreaCells(TerrainCode::kWoods, 2, 2, 7, 7);
    sketch.AreaCells(TerrainCode::kTown, 20, 3, 25, 8);
    sketch.AreaCells(TerrainCode::kMajorRiver, 14, 0, 15, 29);
    sketch.RowLine(TerrainCode::kRoad, 15, 0, 29);
    sketch.RowLine(TerrainCode::kHvyBridge, 15, 13, 16);
    sketch.ColumnLine(TerrainCode::kTrack, 22, 9, 15);
    sketch.AreaCells(26, 5, 18, 12, 27);
    sketch.AreaCells(27, 7, 20, 10, 25);
    sketch.Text("Hill", sample::kHillTop);
    sketch.Build();
    return &sketch.GetMap();
}

// The sample terrain written as a map database file at the current data
// version (134), for tests that open maps from files; false when it cannot be
// written.
inline bool WriteSampleTerrain(const std::string& path, int baseAltitude = 0)
{
    CPodDatabase db;
    BuildSampleTerrain(db, baseAltitude);
    return db.Create(path.c_str(), 134, 128);
}

}  // namespace maptest
