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

// The contents of a "fmt " chunk as the platform lays them out, 20 bytes; what
// a shorter chunk does not hold is 0.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::uint16_t reserved = 0;
};
static_assert(sizeof(WaveFormat) == 20);

WaveFormat ReadWaveFormat(const std::uint8_t* chunk, std::size_t size);

// Where the walk of the RIFF chunks found the first "fmt " and the first "data"
// chunk's contents, as offsets into the bytes.
struct WaveChunks {
    std::size_t formatOffset = 0;
    std::size_t formatSize = 0;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
};

// Walks the chunks from byte 12 up to the RIFF size or the end of the bytes,
// whichever comes first, each chunk padded to an even length, and stops as soon
// as both chunks are found, in either order. False when the bytes do not begin
// with "RIFF", a size and "WAVE", when the first "fmt " chunk holds fewer than
// 14 bytes, when either chunk is missing, or when its contents run past the bytes.
bool FindWaveChunks(const std::uint8_t* bytes, std::size_t size, WaveChunks& chunks);

// Throws WaveError for anything but 1 or 2 channels of 8- or 16-bit PCM in
// whole frames, or for a chunk that claims more bytes than the file holds.
WaveData ReadWave(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> WriteWave(const WaveData& wave);
// False when the file cannot be read; WaveError when its bytes are not a WAVE.
bool ReadWaveFile(const std::string& path, WaveData& out);
bool WriteWaveFile(const WaveData& wave, const std::string& path);

} // namespace platform
