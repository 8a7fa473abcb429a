// A map's image cache file from untrusted bytes: it opens or is refused, and
// every tile its index names inflates to a whole tile or is refused, without
// reading outside the data block.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "display/map/MapDiskCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::ScratchPath(".cache");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    constexpr int32_t kUnit = 65536;
    MapDiskCache cache;
    if (!cache.Open(path, kUnit)) {
        if (cache.IsOpen())
            __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> tile(4 * kUnit);
    for (const MapDiskCache::Entry& entry : cache.GetIndex()) {
        if (!cache.Contains(entry.key))
            __builtin_trap();
        cache.ReadTile(entry.key, tile.data());
    }
    return 0;
}
