// Sound files of untrusted bytes: a damaged file throws WaveError.
#include <cstdint>
#include <vector>

#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const platform::WaveData wave = platform::ReadWave(bytes);
        // What was read must write and read back the same.
        if (platform::ReadWave(platform::WriteWave(wave)) != wave)
            __builtin_trap();
    } catch (const platform::WaveError&) {
    }
    return 0;
}
