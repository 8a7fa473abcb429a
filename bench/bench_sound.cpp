// The battle sounds on the headless back end: a sound started with the sets
// loaded and eight playing, the first look through the generated folders, a
// WAVE file of 1 MB read and parsed, and ten milliseconds of eight buffers
// mixed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/media/sound/DirectSound.h"
#include "display/media/sound/WaveSound.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/wave.h"
#include "support/TemporaryFolder.h"

namespace {

std::string WriteSound(const std::string& path, std::uint32_t rate, std::uint32_t milliseconds, std::uint16_t channels,
                       std::uint16_t bits)
{
    platform::WaveData wave;
    wave.sampleRate = rate;
    wave.channels = channels;
    wave.bitsPerSample = bits;
    wave.samples.assign(std::size_t(rate) * milliseconds / 1000 * channels * (bits / 8), 0x40);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::WriteWaveFile(wave, path);
    return path;
}

struct HeadlessSound {
    HeadlessSound()
    {
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        DirectSound::GetInstance().Create();
        platform::GetApplicationProfile().SetPath(folder.path + "/profile");
        platform::SetSoundLogSink([](const std::string&) {});
    }
    ~HeadlessSound() { platform::SetSoundLogSink(nullptr); }
    testsupport::TemporaryFolder folder{"bench-sound"};
    platform::ManualClock clock{1000};
    platform::ScopedClock scoped{clock};
};

// Eight weapon sounds of a second play throughout; each start is a crossing's
// sound (never refused) of a millisecond, which the clock ends before the next,
// so that every call passes over nine buffers, picks, duplicates and plays.
void BM_PlaySoundWithEightPlaying(benchmark::State& state)
{
    HeadlessSound sound;
    const std::string root = sound.folder.path + "/InGame";
    for (int soundClass = 1; soundClass <= 9; ++soundClass)
        WriteSound(root + "/" + Win32DirectXAnimation::kClassFolders[soundClass] + "/Light/a.wav", 22050, 1000, 1, 16);
    WriteSound(root + "/Events/Bridge/Heavy/a.wav", 10000, 1, 1, 16);
    WriteSound(root + "/Events/Bridge/Heavy/b.wav", 10000, 1, 1, 16);
    Win32DirectXAnimation sounds(root);
    for (int soundClass = 1; soundClass <= 8; ++soundClass)
        sounds.PlaySound(soundClass, 0);
    // Both crossing sounds loaded once.
    for (int i = 0; i < 8; ++i) {
        sounds.PlaySound(Win32DirectXAnimation::kBridgeClass, 2);
        sound.clock.Advance(2);
    }
    for (auto _ : state) {
        sounds.PlaySound(Win32DirectXAnimation::kBridgeClass, 2);
        sound.clock.Advance(2);
        if (sounds.GetCountedPlaying() != 8) {
            // The long ones have ended: start them again.
            state.PauseTiming();
            sounds.StopAllSounds();
            for (int soundClass = 1; soundClass <= 8; ++soundClass)
                sounds.PlaySound(soundClass, 0);
            state.ResumeTiming();
        }
    }
    state.counters["playing"] = static_cast<double>(sounds.GetPlayingCount());
    sounds.StopAllSounds();
}
BENCHMARK(BM_PlaySoundWithEightPlaying)->Unit(benchmark::kMicrosecond);

// The class and size folders of the program's own sounds, listed once.
void BM_FirstLoadOfTheFolders(benchmark::State& state)
{
    HeadlessSound sound;
    const std::string root = std::string(HALBERD_PROGRAM_DIR) + "/Sounds/InGame";
    for (auto _ : state) {
        state.PauseTiming();
        auto sounds = std::make_unique<Win32DirectXAnimation>(root);
        state.ResumeTiming();
        // Class 0 has no folder: the call only loads the sets.
        sounds->PlaySound(0, 0);
        benchmark::DoNotOptimize(sounds->GetCollection(11, 3).GetCount());
        state.PauseTiming();
        // The destructor writes the profile: no part of the load.
        sounds.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoadOfTheFolders)->Unit(benchmark::kMillisecond);

void BM_LoadWaveFileOf1MB(benchmark::State& state)
{
    testsupport::TemporaryFolder folder("bench-wave");
    const std::string path = WriteSound(folder.path + "/big.wav", 44100, 5944, 2, 16);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        WaveSound wave;
        benchmark::DoNotOptimize(wave.LoadFromFile(path));
        benchmark::DoNotOptimize(wave.GetFrameCount());
    }
}
BENCHMARK(BM_LoadWaveFileOf1MB)->Unit(benchmark::kMicrosecond);

// Eight buffers of every format mixed for 10 ms at the device rate.
void BM_MixEightBuffersFor10ms(benchmark::State& state)
{
    HeadlessSound sound;
    struct Format {
        std::uint16_t channels, bits;
        std::uint32_t rate;
    } formats[] = {{1, 16, 22050}, {2, 16, 44100}, {1, 8, 44100}, {2, 8, 22050},
                   {2, 16, 22050}, {1, 16, 44100}, {1, 8, 22050}, {2, 8, 44100}};
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (const Format& f : formats) {
        auto buffer = std::make_unique<platform::SoundBuffer>();
        buffer->Create(platform::SoundFormat{1, f.channels, f.rate, f.bits}, f.rate * f.channels * (f.bits / 8) * 10);
        buffer->SetVolume(-1000);
        buffer->SetFrequency(f.rate * 9 / 10);
        buffer->Play();
        buffers.push_back(std::move(buffer));
    }
    std::vector<std::int16_t> out(platform::kMixRate / 100 * 2);
    for (auto _ : state) {
        platform::MixPlayingSounds(out.data(), platform::kMixRate / 100);
        benchmark::DoNotOptimize(out.data());
        for (auto& buffer : buffers)
            if (!buffer->IsPlaying())
                buffer->Play();
    }
}
BENCHMARK(BM_MixEightBuffersFor10ms)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
