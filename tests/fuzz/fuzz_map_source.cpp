// Map sources from outside: the reader either builds a map or names a fault,
// and every map it builds also builds its terrain table, at any size the
// reader accepts (its work limit keeps each build to seconds).
#include <cstdint>
#include <string>

#include "display/map/MapLayerTesters.h"
#include "editors/map/MapSource.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        RegisterFoundationClasses();
        RegisterMapClasses();
        InstallWin32MapFactory();
        return true;
    }();
    (void)ready;
    CPodDatabase database;
    try {
        Map* map = MapSource::Read(std::string(reinterpret_cast<const char*>(data), size), database);
        map->GetTerrainTable().Build();
    } catch (const MapSourceError&) {
    }
    return 0;
}
