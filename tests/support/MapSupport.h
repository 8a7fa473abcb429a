#pragma once
// Map fixtures built in code: a temporary folder for map databases, helpers to
// grow a map tree in one, and a small complete map.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapBuilder.h"
#include "map/MapRegistration.h"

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

}  // namespace maptest
