#include "platform/wave.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// The largest file a sound may come from; a longer claim is damage.
constexpr std::size_t kMaxWaveBytes = 64u << 20;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void WavePut32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void WavePut16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

WaveData ReadWave(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() > kMaxWaveBytes)
        throw WaveError("the sound file is too large");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw WaveError("not a RIFF WAVE file");
    const std::uint32_t riffSize = U32(bytes.data() + 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8)
        throw WaveError("the RIFF chunk is longer than the file");
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize);
    std::size_t at = 12;
    bool haveFormat = false;
    bool haveData = false;
    WaveData wave;
    while (at + 8 <= end) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = U32(header + 4);
        if (size > end - at - 8)
            throw WaveError("a chunk is longer than the file");
        const std::uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16)
                throw WaveError("the format chunk is too short");
            if (U16(body) != 1)
                throw WaveError("the samples are not PCM");
            wave.channels = U16(body + 2);
            wave.sampleRate = U32(body + 4);
            wave.bitsPerSample = U16(body + 14);
            if (wave.channels < 1 || wave.channels > 2 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) ||
                wave.sampleRate < 1000 || wave.sampleRate > 192000)
                throw WaveError("unsupported sample format");
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat)
                throw WaveError("the samples come before their format");
            const std::uint32_t frame = wave.channels * (wave.bitsPerSample / 8u);
            if (size % frame != 0)
                throw WaveError("the samples end inside a frame");
            wave.samples.assign(body, body + size);
            haveData = true;
        }
        // Chunks are padded to an even length.
        const std::size_t next = at + 8 + size + (size & 1);
        if (next > end)
            break;
        at = next;
    }
    if (!haveFormat || !haveData)
        throw WaveError("the file has no format or no samples");
    return wave;
}

std::vector<std::uint8_t> WriteWave(const WaveData& wave)
{
    std::vector<std::uint8_t> out;
    const auto dataSize = static_cast<std::uint32_t>(wave.samples.size());
    out.reserve(44 + wave.samples.size() + 1);
    PutTag(out, "RIFF");
    WavePut32(out, 4 + 24 + 8 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    WavePut32(out, 16);
    WavePut16(out, 1);
    WavePut16(out, wave.channels);
    WavePut32(out, wave.sampleRate);
    const std::uint16_t frame = static_cast<std::uint16_t>(wave.channels * (wave.bitsPerSample / 8));
    WavePut32(out, wave.sampleRate * frame);
    WavePut16(out, frame);
    WavePut16(out, wave.bitsPerSample);
    PutTag(out, "data");
    WavePut32(out, dataSize);
    out.insert(out.end(), wave.samples.begin(), wave.samples.end());
    if (dataSize & 1)
        out.push_back(0);
    return out;
}

bool ReadWaveFile(const std::string& path, WaveData& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxWaveBytes)
        throw WaveError("the sound file is too large");
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        return false;
    out = ReadWave(bytes);
    return true;
}

bool WriteWaveFile(const WaveData& wave, const std::string& path)
{
    const std::vector<std::uint8_t> bytes = WriteWave(wave);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace platform
