#include "platform/sound.h"

#include "platform/wave.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <mutex>
#include <optional>

namespace platform {

namespace {

std::mutex soundMutex;
std::optional<SoundBackend> backend;
std::vector<std::string> soundLog;
bool headlessBusy = false;
SDL_AudioDeviceID device = 0;
const int kRate = 22050;

struct Tone {
    const char* alias;
    int frequency;
    int milliseconds;
};
// Generated tones stand in for the desktop's sound scheme.
const Tone tones[] = {
    {"SystemExclamation", 880, 150}, {"SystemAsterisk", 660, 150}, {"SystemHand", 440, 250},
    {"SystemQuestion", 520, 150},    {"SystemDefault", 750, 100},
};

bool OpenDevice()
{
    if (device)
        return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

SoundBackend CurrentBackend()
{
    if (!backend)
        backend = OpenDevice() ? SoundBackend::Sdl : SoundBackend::None;
    return *backend;
}

bool Play(const std::string& alias, std::uint32_t flags)
{
    const Tone* tone = nullptr;
    for (const Tone& t : tones)
        if (alias == t.alias)
            tone = &t;
    if (!tone)
        tone = &tones[4]; // an unknown alias plays the default sound
    std::lock_guard<std::mutex> lock(soundMutex);
    switch (CurrentBackend()) {
    case SoundBackend::None:
        return false;
    case SoundBackend::Headless:
        if ((flags & SND_NOSTOP) && headlessBusy)
            return false;
        soundLog.push_back(tone->alias);
        return true;
    case SoundBackend::Sdl: {
        if ((flags & SND_NOSTOP) && SDL_GetQueuedAudioSize(device) > 0)
            return false;
        SDL_ClearQueuedAudio(device);
        int count = kRate * tone->milliseconds / 1000;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            double envelope = std::min(1.0, std::min(i, count - i) / 200.0);
            samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                8000.0 * envelope * std::sin(2.0 * M_PI * tone->frequency * i / kRate));
        }
        SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
        break;
    }
    }
    if (!(flags & SND_ASYNC)) {
        while (SDL_GetQueuedAudioSize(device) > 0)
            SDL_Delay(5);
    }
    return true;
}

} // namespace

void SetSoundBackend(SoundBackend b)
{
    std::lock_guard<std::mutex> lock(soundMutex);
    if (b == SoundBackend::Sdl && !OpenDevice())
        b = SoundBackend::None;
    if (b != SoundBackend::Sdl && device) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    backend = b;
    soundLog.clear();
    headlessBusy = false;
}

SoundBackend GetSoundBackend()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return CurrentBackend();
}

bool PlaySystemSound(const std::string& alias, std::uint32_t flags) { return Play(alias, flags); }

void Beep() { Play("SystemDefault", SND_ASYNC); }

std::vector<std::string> TakeSoundLog()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return std::exchange(soundLog, {});
}

void SetHeadlessSoundBusy(bool busy)
{
    std::lock_guard<std::mutex> lock(soundMutex);
    headlessBusy = busy;
}

bool SoundBuffer::Load(const std::string& path)
{
    m_samples.clear();
    m_name = path;
    WaveData wave;
    try {
        if (!ReadWaveFile(path, wave))
            return false;
    } catch (const WaveError&) {
        return false;
    }
    const std::size_t bytesPerSample = wave.bitsPerSample / 8u;
    const std::uint32_t frames = wave.FrameCount();
    m_samples.resize(frames);
    for (std::uint32_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (std::uint16_t c = 0; c < wave.channels; ++c) {
            const std::uint8_t* p = wave.samples.data() + (f * wave.channels + c) * bytesPerSample;
            sum += bytesPerSample == 1 ? (int(p[0]) - 128) << 8 : int(std::int16_t(p[0] | p[1] << 8));
        }
        m_samples[f] = static_cast<std::int16_t>(sum / wave.channels);
    }
    m_rate = wave.sampleRate;
    return IsLoaded();
}

void SoundBuffer::SetVolume(std::int32_t hundredthsOfDecibel) { m_volume = std::clamp(hundredthsOfDecibel, -10000, 0); }

bool SoundBuffer::Play()
{
    if (!IsLoaded())
        return false;
    std::lock_guard<std::mutex> lock(soundMutex);
    switch (CurrentBackend()) {
    case SoundBackend::None:
        return false;
    case SoundBackend::Headless:
        soundLog.push_back("wave " + m_name);
        return true;
    case SoundBackend::Sdl: {
        const double gain = std::pow(10.0, m_volume / 2000.0);
        const double step = double(GetFrequency()) / kRate;
        std::vector<std::int16_t> out;
        for (double at = 0; at < double(m_samples.size()); at += step)
            out.push_back(static_cast<std::int16_t>(m_samples[static_cast<std::size_t>(at)] * gain));
        SDL_QueueAudio(device, out.data(), static_cast<Uint32>(out.size() * sizeof(std::int16_t)));
        m_queued = true;
        return true;
    }
    }
    return false;
}

void SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    if (m_queued && device)
        SDL_ClearQueuedAudio(device);
    m_queued = false;
}

bool SoundBuffer::IsPlaying() const
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return m_queued && device && SDL_GetQueuedAudioSize(device) > 0;
}

} // namespace platform
