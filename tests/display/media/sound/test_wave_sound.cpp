// WAVE data and the sound buffers made from it: the chunks in either order,
// the pad byte of an odd chunk, what is refused, short format chunks read
// without reading past them, frame counts, and buffers created, duplicated,
// filled, played and released on the device.
#include "SoundTestSupport.h"

#include <cstring>
#include <vector>

#include "display/media/sound/WaveSound.h"
#include "platform/system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, the order RIFF files use on any host: 22050 is 0x5622 and goes out as
// 0x22, 0x56, 0, 0.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Builds one chunk: a four-letter id, the size, the contents and, after an odd count, a zero byte
// that keeps the next chunk on an even offset. The three bytes "xyz" make 12 bytes: 4 + 4 + 3 + 1.
Bytes Chunk(const char* id, const Bytes& contents)
{
    Bytes chunk(id, id + 4);
    // The size is that of the contents alone. A reader has to add the pad byte itself to find the
    // next chunk.
    Put32(chunk, static_cast<std::uint32_t>(contents.size()));
    chunk.insert(chunk.end(), contents.begin(), contents.end());
    if (contents.size() & 1)
        chunk.push_back(0);
    return chunk;
}

// "RIFF", the size of what follows, "WAVE" and the chunks.
Bytes Riff(const std::vector<Bytes>& chunks)
{
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    // The size counts "WAVE" and the chunks, but not the eight bytes before them. With a 16-byte
    // format and six bytes of samples it is 4 + 24 + 14 = 42, in a file of 50 bytes.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The first bytes of a PCM format: tag, channels, rate, bytes a second, block,
// bits, extra size.
Bytes Format(std::uint16_t channels, std::uint16_t bits, std::size_t size = 16)
{
    const std::uint32_t rate = 22050;
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    // Channels and bits are each written as one low byte and a zero, so this helper only suits
    // values below 256.
    Bytes f = {1, 0, static_cast<std::uint8_t>(channels), 0};
    Put32(f, rate);
    Put32(f, rate * block);
    f.push_back(static_cast<std::uint8_t>(block));
    f.push_back(0);
    f.push_back(static_cast<std::uint8_t>(bits));
    f.push_back(0);
    f.push_back(0x34); // extra size 0x1234, in chunks that hold it
    f.push_back(0x12);
    // Eighteen bytes are built above, and the size asked for cuts them: 16 drops the extra size,
    // 15 also the high byte of the bits, 14 the bits altogether, 12 the block too.
    f.resize(size, 0x77);
    return f;
}

TEST(WaveSound, ChunksAreFoundInEitherOrderAfterPaddedOnesAndDamageIsRefused)
{
    const Bytes samples = {1, 2, 3, 4, 5, 6};
    const Bytes odd = {'x', 'y', 'z'};
    // The edits by index rest on the layout of Riff: byte 0 is in "RIFF" and byte 8 in "WAVE". The
    // header's 12 bytes and the format chunk's 24 put "data" at 36 and its size at 40, so 99 there
    // claims far more than the six bytes that follow.
    struct Case {
        const char* what;
        Bytes bytes;
        bool read;
    } cases[] = {
        {"format then data", Riff({Chunk("fmt ", Format(1, 16)), Chunk("data", samples)}), true},
        {"data before format", Riff({Chunk("data", samples), Chunk("fmt ", Format(1, 16))}), true},
        {"an odd chunk's pad byte", Riff({Chunk("note", odd), Chunk("fmt ", Format(1, 16)), Chunk("data", samples)}),
         true},
        {"a second format is passed over",
         Riff({Chunk("fmt ", Format(1, 16)), Chunk("fmt ", Bytes(4)), Chunk("data", samples)}), true},
        {"no RIFF", [&] { Bytes b = Riff({Chunk("fmt ", Format(1, 16)), Chunk("data", samples)}); b[0] = 'X'; return b; }(),
         false},
        {"no WAVE", [&] { Bytes b = Riff({Chunk("fmt ", Format(1, 16)), Chunk("data", samples)}); b[8] = 'X'; return b; }(),
         false},
        {"a format of 12 bytes", Riff({Chunk("fmt ", Format(1, 16, 12)), Chunk("data", samples)}), false},
        {"no format", Riff({Chunk("data", samples)}), false},
        {"no data", Riff({Chunk("fmt ", Format(1, 16))}), false},
        {"no channels", Riff({Chunk("fmt ", Format(0, 16)), Chunk("data", samples)}), false},
        {"data past the end", [&] { Bytes b = Riff({Chunk("fmt ", Format(1, 16)), Chunk("data", samples)}); b[40] = 99; return b; }(),
         false},
        {"shorter than a header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}, false},
        {"nothing", Bytes{}, false},
    };
    for (const Case& c : cases) {
        WaveSound wave;
        // An ASSERT, because the checks below dereference the format, which is null after a
        // refusal.
        ASSERT_EQ(wave.Parse(c.bytes), c.read) << c.what;
        if (!c.read) {
            EXPECT_EQ(wave.GetFormat(), nullptr) << c.what;
            EXPECT_EQ(wave.GetLength(), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(wave.GetLength(), 6u) << c.what;
        EXPECT_EQ(wave.GetFormat()->channels, 1) << c.what;
        EXPECT_EQ(wave.GetFormat()->bitsPerSample, 16) << c.what;
        // The buffer is larger than the copy and filled with 0xEE, so a copy that ignored the
        // limit of 4 and wrote all six bytes would show.
        Bytes copied(8, 0xEE);
        wave.CopySamples(copied.data(), 4);
        EXPECT_EQ(copied, (Bytes{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE})) << c.what;
    }
}

// A format chunk of 14 or 16 bytes at the end of the file is read as far as
// it goes; the rest of the format is 0, not the bytes after it.
TEST(WaveSound, AShortFormatAtTheEndIsCopiedAsFarAsItGoes)
{
    for (std::size_t size : {14u, 15u, 16u, 18u}) {
        // The format comes last so that nothing of the file follows it. Chunk pads the 15-byte one
        // with a zero.
        Bytes bytes = Riff({Chunk("data", Bytes(8, 9)), Chunk("fmt ", Format(2, 16, size))});
        // What a copy of 20 bytes would have read past the chunk.
        bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56});
        WaveSound wave;
        ASSERT_TRUE(wave.Parse(bytes)) << size;
        const platform::WaveFormat& format = *wave.GetFormat();
        EXPECT_EQ(format.channels, 2) << size;
        EXPECT_EQ(format.blockAlign, 4) << size;
        // The 15th byte is the low byte of the bits.
        EXPECT_EQ(format.bitsPerSample, size >= 15 ? 16 : 0) << size;
        // 0x34 and 0x12 are the 17th and 18th bytes, so only the longest chunk holds them; the
        // others must leave 0.
        EXPECT_EQ(format.extraSize, size >= 18 ? 0x1234 : 0) << size;
        EXPECT_EQ(format.reserved, 0) << size;
    }
}

TEST(WaveSound, FramesAreTheDataOverTheBytesOfAFrame)
{
    // The last case has a byte left over: 40001 / 4 is 10000 whole frames, and the odd byte is not
    // counted.
    struct Case {
        std::uint16_t channels, bits;
        std::uint32_t bytes, frames;
    } cases[] = {{2, 16, 40000, 10000}, {1, 8, 40000, 40000}, {1, 16, 40000, 20000}, {2, 8, 40000, 20000},
                 {2, 16, 40001, 10000}};
    for (const Case& c : cases) {
        WaveSound wave;
        ASSERT_TRUE(wave.Parse(Riff({Chunk("fmt ", Format(c.channels, c.bits)), Chunk("data", Bytes(c.bytes))})));
        EXPECT_EQ(wave.GetFrameCount(), c.frames) << c.channels << "x" << c.bits << " " << c.bytes;
    }
}

class SoundBuffers : public soundtest::SoundFixture {};

TEST_F(SoundBuffers, AFileFillsABufferWhoseCopiesShareItsSamplesAndPlayOnTheirOwn)
{
    const std::string path = folder.path + "/tone.wav";
    {
        Bytes samples;
        // Each byte is its offset modulo 256, so a value read back tells where it came from. The
        // 400 bytes are 100 frames of four.
        for (int i = 0; i < 400; ++i)
            samples.push_back(static_cast<std::uint8_t>(i));
        const Bytes bytes = Riff({Chunk("fmt ", Format(2, 16)), Chunk("data", samples)});
        ASSERT_TRUE(platform::ReplaceFileAtomically(path, bytes));
    }
    WaveSound wave;
    EXPECT_FALSE(wave.LoadFromFile(path + ".missing"));
    ASSERT_TRUE(wave.LoadFromFile(path));
    DirectSound& sound = DirectSound::GetInstance();
    DirectSoundBuffer master;
    EXPECT_FALSE(master.IsCreated());
    ASSERT_TRUE(master.CreateSecondary(sound, 0xE0, wave.GetFrameCount(), *wave.GetFormat()));
    EXPECT_EQ(master.GetOwner(), &sound);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstSize = 0;
    std::uint32_t secondSize = 0;
    // Locking the whole buffer from 0 does not wrap, so it comes back as one piece and the second
    // pointer is null.
    ASSERT_TRUE(master.Lock(0, wave.GetLength(), first, firstSize, second, secondSize, 0));
    ASSERT_EQ(firstSize, 400u);
    EXPECT_EQ(second, nullptr);
    wave.CopySamples(first, firstSize);
    ASSERT_TRUE(master.Unlock(first, firstSize, second, secondSize));
    // The name is set before the duplication, and the copy's play is logged under it further down.
    master.SetName("tone");

    DirectSoundBuffer copy;
    ASSERT_TRUE(copy.Duplicate(master));
    // Eight bytes from 396 run past the end at 400: four come from the end and four from the
    // start. Their values, 396 - 256 = 140 and 1, are those written through the master.
    ASSERT_TRUE(copy.Lock(396, 8, first, firstSize, second, secondSize, 0));
    EXPECT_EQ(firstSize, 4u);
    ASSERT_EQ(secondSize, 4u);
    EXPECT_EQ(static_cast<std::uint8_t*>(first)[0], 396 % 256);
    EXPECT_EQ(static_cast<std::uint8_t*>(second)[1], 1);
    copy.Unlock(first, firstSize, second, secondSize);

    // 100 frames at 22050 Hz, played at 11025 from frame 50: 4.5 ms left.
    std::uint32_t frequency = 0;
    ASSERT_TRUE(copy.GetFrequency(frequency));
    EXPECT_EQ(frequency, 22050u);
    ASSERT_TRUE(copy.SetFrequency(11025));
    ASSERT_TRUE(copy.SetVolume(-600));
    // The position is in bytes, not frames: 200 / 4 is frame 50.
    ASSERT_TRUE(copy.SetCurrentPosition(200));
    ASSERT_TRUE(copy.Play());
    std::uint32_t status = 0;
    ASSERT_TRUE(copy.GetStatus(status));
    EXPECT_EQ(status, DirectSoundBuffer::kStatusPlaying);
    // The master stays silent while its copy plays, as each buffer has a state of its own.
    ASSERT_TRUE(master.GetStatus(status));
    EXPECT_EQ(status, 0u);
    clock.Advance(4);
    ASSERT_TRUE(copy.GetStatus(status));
    EXPECT_EQ(status, DirectSoundBuffer::kStatusPlaying);
    clock.Advance(1);
    ASSERT_TRUE(copy.GetStatus(status));
    EXPECT_EQ(status, 0u);
    // The sound ran out by itself, which logs no "stop".
    EXPECT_EQ(Log(), (std::vector<soundtest::Logged>{{"play", "tone", -600, 11025}}));

    // Failures keep their code and tell only by the answer.
    EXPECT_FALSE(copy.SetVolume(100));
    EXPECT_EQ(copy.GetResult().GetCode(), DirectSoundResult::kInvalidParameter);
    // Stopping a buffer that has already ended succeeds, and the success replaces the code of the
    // failure before it.
    EXPECT_TRUE(copy.Stop());
    EXPECT_TRUE(copy.GetResult().IsSuccess());
    copy.Release();
    EXPECT_FALSE(copy.IsCreated());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_FALSE(copy.Play());
    EXPECT_EQ(copy.GetResult().GetCode(), DirectSoundResult::kInvalidParameter);
    master.Release();

    // Formats that cannot be played, and a device that is not there.
    platform::WaveFormat twelve = *wave.GetFormat();
    twelve.bitsPerSample = 12;
    DirectSoundBuffer refused;
    EXPECT_FALSE(refused.CreateSecondary(sound, 0xE0, 10, twelve));
    EXPECT_EQ(refused.GetResult().GetCode(), DirectSoundResult::kBadFormat);
    // The copy was released above, so there is nothing to duplicate.
    EXPECT_FALSE(refused.Duplicate(copy));
    platform::SetSoundBackend(platform::SoundBackend::None);
    EXPECT_FALSE(sound.Create());
    EXPECT_FALSE(sound.HasDevice());
    // The format is the playable one again, so the missing device alone causes the refusal, with a
    // code of its own.
    EXPECT_FALSE(refused.CreateSecondary(sound, 0xE0, 10, *wave.GetFormat()));
    EXPECT_EQ(refused.GetResult().GetCode(), DirectSoundResult::kNotCreated);
    EXPECT_FALSE(sound.SetCooperativeLevel(nullptr, DirectSound::kNormal));
}

} // namespace
