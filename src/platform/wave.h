#pragma once
// RIFF WAVE files of PCM samples: read from untrusted bytes with every chunk
// size checked against what remains, and written back.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class WaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WaveData {
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16; // 8 (unsigned) or 16 (signed)
    std::vector<std::uint8_t> samples;

    friend bool operator==(const WaveData&, const WaveData&) = default;
    std::uint32_t FrameCount() const { return static_cast<std::uint32_t>(samples.size() / (channels * (bitsPerSample / 8))); }
};

// Throws WaveError for anything but 1 or 2 channels of 8- or 16-bit PCM in
// whole frames, or for a chunk that claims more bytes than the file holds.
WaveData ReadWave(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> WriteWave(const WaveData& wave);
// False when the file cannot be read; WaveError when its bytes are not a WAVE.
bool ReadWaveFile(const std::string& path, WaveData& out);
bool WriteWaveFile(const WaveData& wave, const std::string& path);

} // namespace platform
