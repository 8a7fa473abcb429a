#pragma once
// A small map whose terrain cells are written directly, with layers that
// carry hand-picked movement factors, and movement tables drawn as text: the
// fixtures of the route tests of the map and of the intelligence code.
#include <map>
#include <ostream>
#include <vector>

#include "support/MapSupport.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"

inline void PrintTo(const ZRPoint<int32_t>& p, std::ostream* os)
{
    *os << "(" << p.GetX() << "," << p.GetY() << ")";
}

namespace maptest {

class RouteMap {
public:
    // columns x rows cells of 100 map units, all open ground of factor 1.0
    // for both sets, level.
    RouteMap(int columns, int rows)
    {
        RegisterClasses();
        db.Create(folder.File("route.pod").c_str(), 134, 128);
        map = AddMap(db);
        map->SetSize(ZRSize<int32_t>(columns * 100, rows * 100));
        for (int i = 0; i < Map::kMovementFactors; ++i) {
            map->SetOpenMovementFactor(i, CPodFloat(1));
        }
        Table().Build();
    }

    MapTerrainTable& Table() { return map->GetTerrainTable(); }

    // The layer of a code, made on first use with both sets' factor.
    MapRegionLayer& Layer(int code, CPodFloat foot, CPodFloat motorised)
    {
        MapRegionLayer& layer = Layer(code);
        layer.SetMovementFactor(1, foot);
        layer.SetMovementFactor(5, motorised);
        return layer;
    }
    MapRegionLayer& Layer(int code)
    {
        auto it = regions.find(code);
        if (it != regions.end()) {
            return *it->second;
        }
        MapRegionLayer* layer;
        if (GetTerrainCodeKind(code) == TerrainCodeKind::Line || GetTerrainCodeKind(code) == TerrainCodeKind::Crossing) {
            layer = AddChild<MapLineLayer>(db, *map, code);
        } else {
            layer = AddChild<MapAreaLayer>(db, *map, code);
        }
        regions[code] = layer;
        return *layer;
    }

    void Put(int column, int row, int code, int percent = 100)
    {
        Table().SetCellCode(Table().GetCellIndex(column, row), code, percent);
    }
    void PutRect(int c0, int r0, int c1, int r1, int code)
    {
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                Put(c, r, code);
            }
        }
    }
    // Heights come from altitude bands: one band per distinct height.
    void SetHeight(int column, int row, int height)
    {
        auto it = bands.find(height);
        if (it == bands.end()) {
            const int code = TerrainCode::kFirstAltitudeBand + int(bands.size());
            MapAltitudeLayer* band = AddChild<MapAltitudeLayer>(db, *map, code);
            band->SetHeight(height);
            it = bands.emplace(height, code).first;
        }
        Put(column, row, it->second);
    }

    TempFolder folder;
    CPodDatabase db;
    Map* map = nullptr;
    std::map<int, MapRegionLayer*> regions;
    std::map<int, int> bands;
};

// A movement table from rows of text: '#' impassable, '.' speed 100, a digit
// d speed d x 10 (so '5' is 50), 'f' speed 200.
inline CPtr<MapMovementTable> TableFromText(std::initializer_list<const char*> rows, int movementClass = 1)
{
    std::vector<uint8_t> bytes;
    int columns = 0;
    for (const char* row : rows) {
        columns = 0;
        for (const char* c = row; *c; ++c, ++columns) {
            uint8_t b = 100;
            if (*c == '#') {
                b = 0;
            } else if (*c >= '1' && *c <= '9') {
                b = uint8_t((*c - '0') * 10);
            } else if (*c == 'f') {
                b = 200;
            }
            bytes.push_back(b);
        }
    }
    CPtr<MapMovementTable> table(new MapMovementTable(movementClass));
    table->SetValues(bytes.data(), columns, int(rows.size()), 100);
    return table;
}

}  // namespace maptest
