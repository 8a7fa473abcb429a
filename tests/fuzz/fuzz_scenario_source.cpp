// Scenario sources from outside: the reader either builds a scenario on the
// establishment fixture and a small map, or names a fault.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "editors/map/MapSource.h"
#include "editors/scenario/ScenarioSource.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "support/EstabFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    struct Ground {
        Ground()
        {
            fuzz::RegisterModelClasses();
            estabfixture::BuildSmallEstab(estab);
            map = MapSource::Read("<map name=\"Ford\" width=\"5000\" height=\"4000\"/>", mapDatabase);
        }
        CPodDatabase estab;
        CPodDatabase mapDatabase;
        Map* map = nullptr;
    };
    static Ground* ground = new Ground();
    CPodDatabase database;
    try {
        ScenarioSource::Read(std::string(reinterpret_cast<const char*>(data), size), database, ground->estab,
                             *ground->map);
    } catch (const ScenarioSourceError&) {
    }
    return 0;
}
