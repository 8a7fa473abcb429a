// Scan pictures from outside: a damaged one reads as missing, and whatever
// reads is stretched into its share of a small map picture.
#include <cstdint>
#include <vector>

#include "editors/map/MapScanSet.h"
#include "platform/dc.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const auto scan = MapScanSet::Decode(bytes);
    if (!scan)
        return 0;
    platform::Image target(64, 48);
    platform::DeviceContext dc(target);
    dc.StretchBlt({0, 0, 64, 48}, *scan, scan->Bounds());
    return 0;
}
