/*
 * Opens the program folder's Valmoro database read-only on the first call and returns the same map
 * from then on; a missing file or map aborts the process.
 */
#pragma once
// The demo's built map, opened once for the map benchmarks.
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "support/MapSupport.h"

namespace benchmaps {

inline Map& DemoMap()
{
    static std::unique_ptr<CPodDatabase> db;
    static Map* map = nullptr;
    // The database stays open in its static pointer, since the map comes from it.
    if (!map) {
        maptest::RegisterClasses();
        db = std::make_unique<CPodDatabase>();
        if (!db->Open((std::string(HALBERD_PROGRAM_DIR) + "/Maps/Valmoro.hbp").c_str(), CPodDatabase::kReadOnly))
            std::abort();
        map = dynamic_cast<Map*>(db->GetObject(PodClassNo::Map, 1));
        if (!map)
            std::abort();
    }
    return *map;
}

} // namespace benchmaps
