#pragma once
// A RIFF WAVE file read whole: its format and the place and length of its
// samples, which fill a sound buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wave.h"

class WaveSound {
public:
    // The largest file a sound is read from.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    WaveSound() = default;
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;
    virtual ~WaveSound() = default;

    // False, with nothing kept, when the file cannot be read or is not a WAVE
    // file with both chunks.
    bool LoadFromFile(const std::string& path);
    // The same for a file's bytes, which it keeps.
    bool Parse(std::vector<std::uint8_t> bytes);

    std::uint32_t GetLength() const { return length; }
    // The "fmt " chunk's contents in full; what a short chunk lacks is 0.
    const platform::WaveFormat* GetFormat() const { return format; }
    // Copies the samples, no more than the target's bytes.
    void CopySamples(void* target, std::uint32_t targetBytes) const;
    std::uint32_t GetFrameCount() const;

    // Two bytes a sample at 16 bits per sample, else one, for each channel.
    static std::uint32_t GetBytesPerFrame(const platform::WaveFormat& format);

private:
    void Clear();

    std::uint32_t length = 0;
    const platform::WaveFormat* format = nullptr;
    const std::uint8_t* samples = nullptr;
    std::vector<std::uint8_t> fileData;
    // A copy, so that nothing reads past a chunk at the end of the file.
    platform::WaveFormat formatCopy;
};
