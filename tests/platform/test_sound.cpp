// The sound device: system sounds, and buffers played, stopped, duplicated,
// locked and mixed, headless on the manual clock.
#include "platform/sound.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

// Plays sounds through three backends that can be switched at run time and checks what each
// reports. The backend and the sound log are shared by the whole process, so tests that move to
// another backend put the headless one back, and TakeSoundLog empties the log as it reads it.
// Under the headless backend a buffer's position follows a manual clock or the frames drawn by
// MixPlayingSounds, so those results are exact. The last test runs on SDL's dummy driver in real
// time and can only wait for an outcome within a bound.
TEST(Sound, HeadlessLogsWhatWouldPlay)
{
    SetSoundBackend(SoundBackend::Headless);
    EXPECT_TRUE(PlaySystemSound("SystemExclamation", SND_ALIAS | SND_ASYNC | SND_NOSTOP));
    Beep();
    // An unknown alias still succeeds and is logged as SystemDefault, the same entry that Beep
    // leaves, so the log ends with two of them.
    EXPECT_TRUE(PlaySystemSound("NoSuchAlias", SND_ALIAS | SND_ASYNC));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"SystemExclamation", "SystemDefault", "SystemDefault"}));

    // With the device busy, SND_NOSTOP makes the call give up and log nothing. The same sound
    // without that flag goes ahead, which leaves one entry in the log.
    SetHeadlessSoundBusy(true);
    EXPECT_FALSE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"SystemAsterisk"}));
}

TEST(Sound, SilentWithoutADevice)
{
    SetSoundBackend(SoundBackend::None);
    EXPECT_FALSE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC));
    Beep();
    EXPECT_TRUE(TakeSoundLog().empty());
    SetSoundBackend(SoundBackend::Headless);
}

namespace {

// The clock is declared before the ScopedClock that takes it, so it is built first and destroyed
// last. TearDown sets the backend again because a test may end on another one, as the duplicates
// test does with None.
struct SoundBuffers : ::testing::Test {
    void SetUp() override { SetSoundBackend(SoundBackend::Headless); }
    void TearDown() override { SetSoundBackend(SoundBackend::Headless); }
    ManualClock clock{5000};
    ScopedClock scoped{clock};
};

// Fills a buffer with the bytes.
void Fill(SoundBuffer& buffer, const std::vector<std::uint8_t>& bytes)
{
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    // Passing null for the second region works here because a lock from offset 0 that fits in the
    // buffer never wraps. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(buffer.Lock(0, static_cast<std::uint32_t>(bytes.size()), &first, &firstBytes, nullptr, nullptr),
              SoundError::None);
    ASSERT_EQ(firstBytes, bytes.size());
    std::memcpy(first, bytes.data(), bytes.size());
}

// Writes each sample low byte first, two bytes per sample: 10000 is 0x2710 and becomes 0x10, 0x27.
// Four samples therefore fill an 8-byte buffer.
std::vector<std::uint8_t> Repeat16(std::int16_t value, int count)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

} // namespace

// One second of mono 16-bit samples at 1000 Hz.
TEST_F(SoundBuffers, ABufferPlaysOnceByTheClockAndAStopKeepsItsPlace)
{
    SoundBuffer buffer;
    ASSERT_EQ(buffer.Create(SoundFormat{1, 1, 1000, 16}, 2000), SoundError::None);
    buffer.SetName("tone");
    ASSERT_EQ(buffer.SetVolume(-1500), SoundError::None);
    ASSERT_EQ(buffer.Play(), SoundError::None);
    EXPECT_TRUE(buffer.IsPlaying());
    clock.Advance(250);
    // Positions are in bytes: 250 ms at 1000 frames a second is 250 frames of 2 bytes, so 500.
    EXPECT_EQ(buffer.GetPosition(), 500u);
    ASSERT_EQ(buffer.Stop(), SoundError::None);
    clock.Advance(1000);
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(buffer.GetPosition(), 500u);
    // On from where it stopped, to the end, which rewinds it.
    ASSERT_EQ(buffer.Play(), SoundError::None);
    // From byte 500 there are 1500 bytes left, or 750 frames. At 749 ms one frame is still to
    // come, and the next millisecond reaches the end exactly.
    clock.Advance(749);
    EXPECT_TRUE(buffer.IsPlaying());
    clock.Advance(1);
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(buffer.GetPosition(), 0u);
    // Twice the rate, half the time; a stop of a finished buffer logs nothing.
    ASSERT_EQ(buffer.SetFrequency(2000), SoundError::None);
    ASSERT_EQ(buffer.Play(), SoundError::None);
    clock.Advance(500);
    EXPECT_FALSE(buffer.IsPlaying());
    buffer.Stop();
    // Each play entry records the volume and rate in force at that moment. Running out by the
    // clock adds no entry, so the only stop logged is the one made while the tone was sounding.
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"play tone volume -1500 frequency 1000", "stop tone",
                                                        "play tone volume -1500 frequency 1000",
                                                        "play tone volume -1500 frequency 2000"}));
    // Zero is not a rate but a request for the format's own, here 1000. Other low values are
    // refused, as 99 is in the next test.
    ASSERT_EQ(buffer.SetFrequency(0), SoundError::None);
    EXPECT_EQ(buffer.GetFrequency(), 1000u);
}

TEST_F(SoundBuffers, DuplicatesShareTheSamplesAndLocksWrapAround)
{
    SoundBuffer master;
    // Two channels of 8 bits make a 2-byte frame, so 8 bytes hold four frames.
    ASSERT_EQ(master.Create(SoundFormat{1, 2, 8000, 8}, 8), SoundError::None);
    master.SetName("master");
    Fill(master, {1, 2, 3, 4, 5, 6, 7, 8});
    SoundBuffer copy;
    ASSERT_EQ(copy.Duplicate(master), SoundError::None);
    EXPECT_EQ(copy.GetName(), "master");
    EXPECT_EQ(copy.GetSize(), 8u);

    // Six bytes from offset 6: two at the end, four from the start, of the shared samples.
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    ASSERT_EQ(copy.Lock(6, 6, &first, &firstBytes, &second, &secondBytes), SoundError::None);
    ASSERT_EQ(firstBytes, 2u);
    ASSERT_EQ(secondBytes, 4u);
    EXPECT_EQ(static_cast<std::uint8_t*>(first)[0], 7);
    static_cast<std::uint8_t*>(second)[0] = 9;
    EXPECT_EQ(copy.Unlock(first, firstBytes, second, secondBytes), SoundError::None);
    // The 9 was written through the copy's wrapped region, which begins at byte 0. Reading it back
    // through the master proves that there is one block of samples.
    ASSERT_EQ(master.Lock(0, 1, &first, &firstBytes, nullptr, nullptr), SoundError::None);
    EXPECT_EQ(static_cast<std::uint8_t*>(first)[0], 9);

    // Each plays on its own; releasing the master leaves the copy its samples.
    ASSERT_EQ(copy.SetPosition(4), SoundError::None);
    EXPECT_EQ(master.GetPosition(), 0u);
    master.Release();
    EXPECT_FALSE(master.IsCreated());
    ASSERT_EQ(copy.Play(), SoundError::None);
    EXPECT_TRUE(copy.IsPlaying());

    // All the calls run in order while the array is being built, and the loop afterwards only
    // compares the stored results. The master has already been released, which is what the two
    // rows using it rely on. The limits are tried one step outside: offset 8 in a buffer of 8,
    // volume 1 above 0, and 3 bytes where a stereo 16-bit frame needs 4.
    struct Refused {
        const char* what;
        SoundError error;
        SoundError expected;
    } refused[] = {
        {"a lock past the samples", copy.Lock(8, 1, &first, &firstBytes, nullptr, nullptr),
         SoundError::InvalidParameter},
        {"a lock larger than the buffer", copy.Lock(0, 9, &first, &firstBytes, nullptr, nullptr),
         SoundError::InvalidParameter},
        {"a volume above full", copy.SetVolume(1), SoundError::InvalidParameter},
        {"a volume below silence", copy.SetVolume(-10001), SoundError::InvalidParameter},
        {"a rate too low", copy.SetFrequency(99), SoundError::InvalidParameter},
        {"a position past the end", copy.SetPosition(8), SoundError::InvalidParameter},
        {"a released buffer", master.Play(), SoundError::InvalidParameter},
        {"a duplicate of nothing", SoundBuffer().Duplicate(master), SoundError::InvalidParameter},
        {"three channels", SoundBuffer().Create(SoundFormat{1, 3, 8000, 8}, 8), SoundError::BadFormat},
        {"twelve bits", SoundBuffer().Create(SoundFormat{1, 1, 8000, 12}, 8), SoundError::BadFormat},
        {"not PCM", SoundBuffer().Create(SoundFormat{2, 1, 8000, 16}, 8), SoundError::BadFormat},
        {"less than a frame", SoundBuffer().Create(SoundFormat{1, 2, 8000, 16}, 3), SoundError::InvalidParameter},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(r.error, r.expected) << r.what;

    // The clock has not moved since the copy began to play, so it cannot have run out: losing the
    // device is what stops it.
    SetSoundBackend(SoundBackend::None);
    EXPECT_EQ(SoundBuffer().Create(SoundFormat{1, 1, 8000, 8}, 8), SoundError::NoDevice);
    EXPECT_FALSE(copy.IsPlaying());
}

// A 16-bit mono buffer at the mixing rate and a tenth of its amplitude, with an
// 8-bit stereo one at half that rate: each frame is their sum, and each stops
// at its end.
TEST_F(SoundBuffers, TheMixerAddsEveryPlayingBufferAtItsGainAndRate)
{
    SoundBuffer quiet;
    ASSERT_EQ(quiet.Create(SoundFormat{1, 1, kMixRate, 16}, 8), SoundError::None);
    Fill(quiet, Repeat16(10000, 4));
    // Volume is in hundredths of a decibel, so -2000 is -20 dB, a factor of 0.1, and 10000 is
    // mixed as 1000.
    ASSERT_EQ(quiet.SetVolume(-2000), SoundError::None);
    SoundBuffer wide;
    ASSERT_EQ(wide.Create(SoundFormat{1, 2, kMixRate / 2, 8}, 8), SoundError::None);
    // 8-bit samples are unsigned around 128: 192 gives (192 - 128) * 256 = 16384 on the left and
    // 64 gives -16384 on the right.
    Fill(wide, {192, 64, 192, 64, 192, 64, 192, 64});
    ASSERT_EQ(quiet.Play(), SoundError::None);
    ASSERT_EQ(wide.Play(), SoundError::None);

    std::int16_t out[20];
    // Ten frames run past both ends. The quiet buffer covers frames 0 to 3, and the wide one's
    // four frames at half rate last through frame 7. Frame 0 is 17384 and -15384, frame 5 is 16384
    // and -16384, and frames 8 and 9 are zero.
    MixPlayingSounds(out, 10);
    for (int frame = 0; frame < 10; ++frame) {
        const int fromQuiet = frame < 4 ? 1000 : 0;
        const int fromWide = frame < 8 ? 16384 : 0;
        EXPECT_EQ(out[frame * 2], fromQuiet + fromWide) << frame;
        EXPECT_EQ(out[frame * 2 + 1], fromQuiet - fromWide) << frame;
    }
    // No clock was advanced here; mixing alone carried both buffers to their ends.
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_FALSE(wide.IsPlaying());

    // Loud buffers together are clipped, not wrapped.
    SoundBuffer loud;
    ASSERT_EQ(loud.Create(SoundFormat{1, 1, kMixRate, 16}, 8), SoundError::None);
    Fill(loud, Repeat16(30000, 4));
    SoundBuffer again;
    // One buffer has one position, so sounding the same samples twice at once takes a duplicate.
    // The sum, 60000, is beyond the 16-bit maximum of 32767.
    ASSERT_EQ(again.Duplicate(loud), SoundError::None);
    ASSERT_EQ(loud.Play(), SoundError::None);
    ASSERT_EQ(again.Play(), SoundError::None);
    MixPlayingSounds(out, 1);
    EXPECT_EQ(out[0], 32767);
    // Silence is silent.
    ASSERT_EQ(loud.SetVolume(-10000), SoundError::None);
    ASSERT_EQ(again.SetVolume(-10000), SoundError::None);
    // Only one of the four frames has been mixed so far, so both buffers are still playing and the
    // zero comes from the volume, not from having ended.
    MixPlayingSounds(out, 1);
    EXPECT_EQ(out[0], 0);
}

// SDL's audio thread mixes on its own: on the dummy device a buffer plays out
// and ends, and the device closes while it plays.
TEST(SoundDevice, TheAudioCallbackPlaysABufferToItsEndOnTheDummyDevice)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set before this call, because SDL reads it when its audio
    // starts. If the device cannot be opened the backend reads back as something else, and the
    // test undoes its settings before it skips.
    SetSoundBackend(SoundBackend::Sdl);
    if (GetSoundBackend() != SoundBackend::Sdl) {
        ::unsetenv("SDL_AUDIODRIVER");
        SetSoundBackend(SoundBackend::Headless);
        GTEST_SKIP() << "no dummy audio device";
    }
    SoundBuffer shortOne;
    ASSERT_EQ(shortOne.Create(SoundFormat{1, 1, kMixRate, 16}, kMixRate / 20 * 2), SoundError::None);
    SoundBuffer longOne;
    // Ten seconds of 2-byte frames, far longer than the wait below, which sleeps for about five
    // seconds at most. It can therefore be expected to be still playing when the short buffer has
    // ended.
    ASSERT_EQ(longOne.Create(SoundFormat{1, 2, 22050, 8}, 22050 * 2 * 10), SoundError::None);
    ASSERT_EQ(shortOne.Play(), SoundError::None);
    ASSERT_EQ(longOne.Play(), SoundError::None);
    EXPECT_TRUE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC));
    // Real time: a generous bound on 50 ms of samples, never an expected duration.
    bool ended = false;
    for (int wait = 0; wait < 1000 && !ended; ++wait) {
        ended = !shortOne.IsPlaying();
        if (!ended)
            SleepReal(5);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(longOne.IsPlaying());
    EXPECT_GT(longOne.GetPosition(), 0u);
    EXPECT_TRUE(TakeSoundLog().empty());
    // Switching backends while the long buffer is playing closes the device under it, and the
    // buffer must then report that it has stopped.
    SetSoundBackend(SoundBackend::Headless);
    EXPECT_FALSE(longOne.IsPlaying());
    ::unsetenv("SDL_AUDIODRIVER");
}
