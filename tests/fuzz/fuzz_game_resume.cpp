// A saved game from outside resumed on the demo's map and establishment,
// the way the game loads one: version and summary checks, the post-load
// repairs, the binding to the establishment and the map, the validation with
// its repairs, the rebuilt caches and the first minute after them.
#include <cstdint>

#include "DemoFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::OpenAndPlayFirstMinute(data, size, "Fuzz.hbg", true);
    return 0;
}
