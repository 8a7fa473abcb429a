/*
 * Gives map tests a database file in a folder of its own and grows a map tree in it, from the map
 * down to containers and shapes. The class registration comes first, then the database is created
 * and the Add helpers put objects into it. The folder is deleted with its TempFolder, so that
 * object should be declared before the database and outlive it.
 */
#pragma once
// A temporary folder for map databases and helpers to grow a map tree in one.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapRegistration.h"

namespace maptest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-map-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable string.
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the destructor.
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

}  // namespace maptest
