#pragma once
// The pictures that travel beside an establishment XML text, by image number.
#include "platform/image.h"

#include <cstdint>
#include <map>

struct EstabImageEntry {
    // The object id of the ZRImage an import made for the number; 0 until then.
    int32_t objectId = 0;
    platform::Image bitmap;
};

// Ascending image number.
using EstabImageMap = std::map<int32_t, EstabImageEntry>;
