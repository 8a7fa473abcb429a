// BMP decoding of untrusted bytes: a damaged file throws ImageError.
#include <cstdint>
#include <vector>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const platform::Image image = platform::ReadBmp(bytes);
        // What was read must write and read back the same.
        if (platform::ReadBmp(platform::WriteBmp(image)) != image)
            __builtin_trap();
    } catch (const platform::ImageError&) {
    }
    return 0;
}
