// Sound files of untrusted bytes: the platform's reader throws WaveError for a
// damaged file, and the game's WAVE data refuses one; neither reads past the
// bytes, whatever their chunks claim.
#include <cstdint>
#include <vector>

#include "display/media/sound/WaveSound.h"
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
    WaveSound sound;
    if (sound.Parse(bytes)) {
        const platform::WaveFormat* format = sound.GetFormat();
        if (!format || format->channels == 0 || sound.GetLength() > size)
            __builtin_trap();
        std::vector<uint8_t> samples(sound.GetLength());
        sound.CopySamples(samples.data(), static_cast<uint32_t>(samples.size()));
        if (sound.GetFrameCount() > sound.GetLength())
            __builtin_trap();
    }
    return 0;
}
