// A scenario file from outside opened for play on the demo's map and
// establishment, the way the game opens one: version and summary checks, the
// post-load repairs, the binding to the establishment and the map, the
// validation with its repairs, the preparation of the game and its first minute.
#include <cstdint>

#include "DemoFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::OpenAndPlayFirstMinute(data, size, "Fuzz.hbs", false);
    return 0;
}
