/*
 * Keeps a WAVE file's bytes whole and points at the samples inside them, copying them only when a
 * caller fills its own memory. Either way of loading clears the previous sound first, so a failed
 * load leaves the object empty.
 */
#include "display/media/sound/WaveSound.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/system.h"

bool WaveSound::LoadFromFile(const std::string& path)
{
    Clear();
    std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path, kMaxFileBytes);
    return bytes && Parse(std::move(*bytes));
}

bool WaveSound::Parse(std::vector<std::uint8_t> bytes)
{
    Clear();
    platform::WaveChunks chunks;
    if (!platform::FindWaveChunks(bytes.data(), bytes.size(), chunks))
        return false;
    const platform::WaveFormat read = platform::ReadWaveFormat(bytes.data() + chunks.formatOffset, chunks.formatSize);
    // No frame has no channel.
    if (read.channels == 0 || chunks.dataSize > UINT32_MAX)
        return false;
    fileData = std::move(bytes);
    formatCopy = read;
    format = &formatCopy;
    // Taken after the move, as the pointer has to refer to the vector the object keeps.
    samples = fileData.data() + chunks.dataOffset;
    length = static_cast<std::uint32_t>(chunks.dataSize);
    return true;
}

void WaveSound::CopySamples(void* target, std::uint32_t targetBytes) const
{
    if (samples && target)
        std::memcpy(target, samples, std::min(length, targetBytes));
}

// Counts whole frames: 10 bytes at 4 a frame give 2. Parse turns down zero channels, so the
// divisor is at least 1.
std::uint32_t WaveSound::GetFrameCount() const { return format ? length / GetBytesPerFrame(*format) : 0; }

std::uint32_t WaveSound::GetBytesPerFrame(const platform::WaveFormat& format)
{
    return format.bitsPerSample == 16 ? format.channels * 2u : format.channels;
}

void WaveSound::Clear()
{
    length = 0;
    format = nullptr;
    samples = nullptr;
    fileData.clear();
    fileData.shrink_to_fit();
    formatCopy = platform::WaveFormat();
}
