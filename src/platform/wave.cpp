/*
 * Converts between RIFF WAVE bytes and WaveData, in memory and in files. Reading goes from
 * ReadWaveFile to ReadWave, which has FindWaveChunks locate the format and the samples and
 * ReadWaveFormat decode the format, then checks both before copying the samples. Writing builds
 * the whole file in WriteWave and stores it in one go. Bad content is reported by WaveError, while
 * a file that cannot be opened or read gives false.
 */
#include "platform/wave.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// The largest file a sound may come from; a longer claim is damage.
constexpr std::size_t kMaxWaveBytes = 64u << 20;

// Lowest byte first, whatever the machine's own order: 44 AC 00 00 in hex gives 0xAC44, or 44100.
// The top byte is made unsigned before the shift so that it cannot run into an int's sign bit.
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

WaveFormat ReadWaveFormat(const std::uint8_t* chunk, std::size_t size)
{
    // Starts as zeros, so fields beyond a short chunk read as 0: a 14-byte chunk gives 0 bits per
    // sample. Bytes past the structure are ignored.
    std::uint8_t bytes[sizeof(WaveFormat)] = {};
    std::memcpy(bytes, chunk, std::min(size, sizeof bytes));
    WaveFormat format;
    format.formatTag = U16(bytes);
    format.channels = U16(bytes + 2);
    format.samplesPerSec = U32(bytes + 4);
    format.avgBytesPerSec = U32(bytes + 8);
    format.blockAlign = U16(bytes + 12);
    format.bitsPerSample = U16(bytes + 14);
    format.extraSize = U16(bytes + 16);
    format.reserved = U16(bytes + 18);
    return format;
}

// The offsets count from the start of `bytes`. The two chunks may come in either order, and the
// first of each kind is the one used; rely on `chunks` only when the result is true.
bool FindWaveChunks(const std::uint8_t* bytes, std::size_t size, WaveChunks& chunks)
{
    chunks = WaveChunks();
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF length leaves out its own 8-byte header. A claim longer than the buffer is cut to
    // what is there.
    const std::size_t end = std::min<std::size_t>(size, 8 + std::size_t(U32(bytes + 4)));
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::uint8_t* header = bytes + at;
        const std::size_t length = U32(header + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap, whereas body
        // + length might.
        const bool fits = length <= size - body;
        if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
            if (length < 14 || !fits)
                return false;
            chunks.formatOffset = body;
            chunks.formatSize = length;
            haveFormat = true;
        } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
            if (!fits)
                return false;
            chunks.dataOffset = body;
            chunks.dataSize = length;
            haveData = true;
        }
        if (haveFormat && haveData)
            return true;
        if (!fits)
            return false;
        // Chunks start at even offsets: a body at 20 with length 5 ends at 25, and the next header
        // is at 26.
        at = body + length + (length & 1);
    }
    return false;
}

WaveData ReadWave(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() > kMaxWaveBytes)
        throw WaveError("the sound file is too large");
    WaveChunks chunks;
    if (!FindWaveChunks(bytes.data(), bytes.size(), chunks))
        throw WaveError("not a RIFF WAVE file with a format and samples inside its bytes");
    // The finder accepts 14 bytes, but the bits per sample needed here end at byte 16.
    if (chunks.formatSize < 16)
        throw WaveError("the format chunk is too short");
    const WaveFormat format = ReadWaveFormat(bytes.data() + chunks.formatOffset, chunks.formatSize);
    if (format.formatTag != 1)
        throw WaveError("the samples are not PCM");
    WaveData wave;
    wave.channels = format.channels;
    wave.sampleRate = format.samplesPerSec;
    wave.bitsPerSample = format.bitsPerSample;
    if (wave.channels < 1 || wave.channels > 2 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) ||
        wave.sampleRate < 1000 || wave.sampleRate > 192000)
        throw WaveError("unsupported sample format");
    // 1, 2 or 4 bytes after the checks above, so never a division by zero below; 16-bit stereo
    // gives 4.
    const std::uint32_t frame = wave.channels * (wave.bitsPerSample / 8u);
    if (chunks.dataSize % frame != 0)
        throw WaveError("the samples end inside a frame");
    const auto* data = bytes.data() + chunks.dataOffset;
    wave.samples.assign(data, data + chunks.dataSize);
    return wave;
}

std::vector<std::uint8_t> WriteWave(const WaveData& wave)
{
    std::vector<std::uint8_t> out;
    const auto dataSize = static_cast<std::uint32_t>(wave.samples.size());
    out.reserve(44 + wave.samples.size() + 1);
    PutTag(out, "RIFF");
    // Counts all that follows this field: the WAVE tag, the 24-byte format chunk, the data header,
    // the samples and the pad byte. Five sample bytes give 4 + 24 + 8 + 5 + 1 = 42, in a file of
    // 50.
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
    // The true length without the pad byte, so a reader does not take the padding for a sample.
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
    // Checked before the buffer is allocated. A position of -1, when the length cannot be found,
    // ends here too.
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxWaveBytes)
        throw WaveError("the sound file is too large");
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        return false;
    // ReadWave throws before the assignment, so `out` keeps its old value on bad content. An empty
    // file also ends in that exception, not in false.
    out = ReadWave(bytes);
    return true;
}

bool WriteWaveFile(const WaveData& wave, const std::string& path)
{
    const std::vector<std::uint8_t> bytes = WriteWave(wave);
    // Replaces an existing file. If opening fails, the write does nothing and the stream's state
    // makes the result false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace platform
