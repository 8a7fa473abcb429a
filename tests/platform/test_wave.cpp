// RIFF WAVE files: a hand-checked file read, what was read written back the
// same, damaged chunk sizes refused.
#include "platform/wave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Two frames of 16-bit mono at 8000 Hz, then an odd-sized chunk of notes.
std::vector<std::uint8_t> SmallWave()
{
    return {'R', 'I', 'F', 'F', 48, 0, 0, 0, 'W', 'A', 'V', 'E',
            'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0,
            'd', 'a', 't', 'a', 4, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF,
            'n', 'o', 't', 'e', 1, 0, 0, 0, 'x', 0};
}

} // namespace

TEST(Wave, AHandCheckedFileIsReadAndWrittenBack)
{
    std::vector<std::uint8_t> bytes = SmallWave();
    bytes[4] = static_cast<std::uint8_t>(bytes.size() - 8);
    const WaveData wave = ReadWave(bytes);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.sampleRate, 8000u);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.samples, (std::vector<std::uint8_t>{0x34, 0x12, 0xFF, 0xFF}));
    EXPECT_EQ(wave.FrameCount(), 2u);
    EXPECT_EQ(ReadWave(WriteWave(wave)), wave);

    // A RIFF size past the file's end: the chunks are walked within its bytes.
    bytes[4] = 200;
    EXPECT_EQ(ReadWave(bytes), wave);
}

TEST(Wave, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"format chunk past the end", 16, 200},
        {"data chunk past the end", 40, 200},      {"not PCM", 20, 3},
        {"three channels", 22, 3},                 {"twelve bits", 34, 12},
        {"a sample split across frames", 40, 3},   {"no WAVE tag", 8, 'X'},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = SmallWave();
        bytes[4] = static_cast<std::uint8_t>(bytes.size() - 8);
        bytes[c.at] = c.value;
        EXPECT_THROW(ReadWave(bytes), WaveError) << c.what;
    }
    EXPECT_THROW(ReadWave({}), WaveError);
    const std::vector<std::uint8_t> whole = SmallWave();
    std::vector<std::uint8_t> noData(whole.begin(), whole.begin() + 36);
    noData[4] = 28;
    EXPECT_THROW(ReadWave(noData), WaveError);
}
