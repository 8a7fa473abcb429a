/*
 * Plays sample buffers and short generated tones through an SDL device, or in a headless mode that
 * logs text and moves playback on by the clock. Starting a buffer puts its shared voice in the
 * `playing` list; from there the SDL callback mixes it, or Advance moves it on when headless. One
 * mutex guards the back end, the list, the log and the voices' playback state, and the audio
 * thread takes it too. Methods that depend on how far a voice has got call Advance first. The back
 * end is chosen at first need unless SetSoundBackend has already set it.
 */
#include "platform/sound.h"

#include "platform/clock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// The playback state of one buffer or tone. It is shared between its owner and the `playing` list,
// which is what keeps a tone alive after PlayTone has returned.
struct SoundVoice {
    // Duplicated buffers point to the same samples, so data written through one is heard in all of
    // them.
    std::shared_ptr<std::vector<std::uint8_t>> samples;
    SoundFormat format;
    // In frames; fractional while the rate differs from the device's.
    double position = 0;
    // In hundredths of a decibel, kept for GetVolume and the log; the mixer uses only `gain`, the
    // linear factor worked out from it.
    std::int32_t volume = 0;
    float gain = 1.0f;
    std::uint32_t frequency = 0;
    bool playing = false;
    std::string name;

    // Bytes left over after the last whole frame are not counted: 10 bytes of 4-byte frames give
    // 2.
    std::uint32_t Frames() const { return static_cast<std::uint32_t>(samples->size() / format.BytesPerFrame()); }
};

namespace {

// Not recursive. The helpers below that touch shared state expect it to be held already, apart
// from PlayTone and the audio callback, which take it themselves or through the mixer.
std::mutex soundMutex;
// Empty until a back end has been chosen or set.
std::optional<SoundBackend> backend;
std::vector<std::string> soundLog;
std::function<void(const std::string&)> logSink;
bool headlessBusy = false;
SDL_AudioDeviceID device = 0;
// The buffers that play, in the order they started.
std::vector<std::shared_ptr<SoundVoice>> playing;
// The headless back end moves the playing buffers on by the clock.
std::uint32_t headlessTicks = 0;

constexpr std::size_t kMaxLogLines = 1u << 16;
constexpr int kToneRate = 22050;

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

// Runs with `soundMutex` held, so a sink must not call back into functions here that take the
// lock. While a sink is set, lines go to it alone and are not stored.
void Log(std::string line)
{
    if (logSink) {
        logSink(line);
        return;
    }
    // At 65536 lines the oldest 32768 go at once, so the costly shift to the front is rare.
    if (soundLog.size() >= kMaxLogLines)
        soundLog.erase(soundLog.begin(), soundLog.begin() + kMaxLogLines / 2);
    soundLog.push_back(std::move(line));
}

void AudioCallback(void*, Uint8* stream, int length)
{
    // A stereo frame of 16-bit samples takes 4 bytes, so a request for 4096 bytes is 1024 frames.
    MixPlayingSounds(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

bool OpenDevice()
{
    if (device)
        return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioCallback;
    // No obtained format is asked for, so SDL converts where the hardware differs and the mixer
    // can count on exactly the format wanted.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Still paused, the callback cannot be waiting for the lock held here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

SoundBackend CurrentBackend()
{
    // The outcome is remembered: after a failed opening the back end stays None until
    // SetSoundBackend is called.
    if (!backend)
        backend = OpenDevice() ? SoundBackend::Sdl : SoundBackend::None;
    return *backend;
}

// Rewinds as well as stops, so the next start is from the beginning. The voice stays in `playing`,
// because callers may be looping over that list; they remove it afterwards.
void Finish(SoundVoice& voice)
{
    voice.playing = false;
    voice.position = 0;
}

void RemovePlaying(const SoundVoice* voice)
{
    playing.erase(std::remove_if(playing.begin(), playing.end(),
                                 [voice](const std::shared_ptr<SoundVoice>& v) { return v.get() == voice; }),
                  playing.end());
}

// Headless: the time since the last look has played.
void Advance()
{
    if (CurrentBackend() != SoundBackend::Headless)
        return;
    const std::uint32_t now = TickCount();
    const std::uint32_t elapsed = TicksSince(now, headlessTicks);
    // Updated even when nothing plays, so that idle time is not charged to the next voice to
    // start.
    headlessTicks = now;
    if (elapsed == 0 || playing.empty())
        return;
    for (const std::shared_ptr<SoundVoice>& voice : playing) {
        // At 22050 frames a second, 100 ms moves the position by 2205 frames.
        voice->position += double(elapsed) * voice->frequency / 1000.0;
        if (voice->position >= voice->Frames())
            Finish(*voice);
    }
    playing.erase(std::remove_if(playing.begin(), playing.end(),
                                 [](const std::shared_ptr<SoundVoice>& v) { return !v->playing; }),
                  playing.end());
}

// The voice must not be in the list already, or it would be mixed twice. Its position is kept,
// which lets a stopped buffer resume.
void StartVoice(const std::shared_ptr<SoundVoice>& voice)
{
    // Brings the clock up to date before the voice joins, or the time before its start would count
    // as played.
    Advance();
    voice->playing = true;
    playing.push_back(voice);
}

bool PlayTone(const std::string& alias, std::uint32_t flags)
{
    const Tone* tone = nullptr;
    for (const Tone& t : tones)
        if (alias == t.alias)
            tone = &t;
    if (!tone)
        tone = &tones[4]; // an unknown alias plays the default sound
    std::shared_ptr<SoundVoice> voice;
    {
        std::lock_guard<std::mutex> lock(soundMutex);
        switch (CurrentBackend()) {
        case SoundBackend::None:
            return false;
        // Headless tones are only logged and never enter `playing`, so there is nothing to wait
        // for, and `headlessBusy` decides whether SND_NOSTOP refuses them.
        case SoundBackend::Headless:
            if ((flags & SND_NOSTOP) && headlessBusy)
                return false;
            Log(tone->alias);
            return true;
        case SoundBackend::Sdl:
            break;
        }
        // Any playing voice counts here, buffers as well as tones.
        if ((flags & SND_NOSTOP) && !playing.empty())
            return false;
        // 150 ms gives 22050 * 150 / 1000 = 3307 samples, the half sample being cut off.
        const int count = kToneRate * tone->milliseconds / 1000;
        auto samples = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            // Fades in and out over 200 samples, about 9 ms, since an abrupt start or end would
            // click. Sample 100 is at half strength.
            const double envelope = std::min(1.0, std::min(i, count - i) / 200.0);
            // The peak of 8000 is about a quarter of the 16-bit range, which leaves room for other
            // voices. Bytes are stored low first, the order in which the mixer reads them.
            const auto sample = static_cast<std::int16_t>(8000.0 * envelope *
                                                          std::sin(2.0 * M_PI * tone->frequency * i / kToneRate));
            (*samples)[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(sample & 0xFF);
            (*samples)[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
        }
        voice = std::make_shared<SoundVoice>();
        voice->samples = std::move(samples);
        voice->format = SoundFormat{1, 1, kToneRate, 16};
        voice->frequency = kToneRate;
        voice->name = tone->alias;
        StartVoice(voice);
    }
    // Waits by polling, letting go of the lock before each sleep so that the audio callback can
    // run and finish the voice. A change of back end also ends the wait, because it finishes every
    // playing voice.
    if (!(flags & SND_ASYNC))
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(soundMutex);
                if (!voice->playing)
                    break;
            }
            SDL_Delay(5);
        }
    return true;
}

// Lets through just the layouts that the mixer decodes: one or two channels of 8 or 16 bits.
bool IsPlayableFormat(const SoundFormat& format)
{
    return format.formatTag == 1 && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.sampleRate >= 1000 &&
           format.sampleRate <= 192000;
}

} // namespace

// Also a full reset: playing voices are stopped and rewound, and the log and the busy flag are
// cleared. If the SDL device cannot be opened, the back end becomes None.
void SetSoundBackend(SoundBackend b)
{
    SDL_AudioDeviceID closing = 0;
    {
        std::lock_guard<std::mutex> lock(soundMutex);
        if (b == SoundBackend::Sdl && !OpenDevice())
            b = SoundBackend::None;
        // The id is taken out under the lock, but the device is closed only after the lock is
        // released.
        if (b != SoundBackend::Sdl && device)
            closing = std::exchange(device, 0);
        // Buffers still hold these voices, so emptying the list alone would leave them reporting
        // that they play.
        for (const std::shared_ptr<SoundVoice>& voice : playing)
            Finish(*voice);
        playing.clear();
        backend = b;
        soundLog.clear();
        headlessBusy = false;
        headlessTicks = TickCount();
    }
    // Closing waits for the callback, which takes the lock.
    if (closing) {
        SDL_CloseAudioDevice(closing);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SoundBackend GetSoundBackend()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return CurrentBackend();
}

bool HasSoundDevice() { return GetSoundBackend() != SoundBackend::None; }

bool PlaySystemSound(const std::string& alias, std::uint32_t flags) { return PlayTone(alias, flags); }

void Beep() { PlayTone("SystemDefault", SND_ASYNC); }

// Frequency and duration appear only in the headless log; with a device the default tone is played
// whatever they are.
void Beep(std::uint32_t frequency, std::uint32_t duration)
{
    {
        // The inner block ends the lock before PlayTone, which takes the same mutex.
        std::lock_guard<std::mutex> lock(soundMutex);
        if (CurrentBackend() == SoundBackend::Headless) {
            Log("beep " + std::to_string(frequency) + " " + std::to_string(duration));
            return;
        }
    }
    PlayTone("SystemDefault", SND_ASYNC);
}

std::vector<std::string> TakeSoundLog()
{
    std::lock_guard<std::mutex> lock(soundMutex);
    return std::exchange(soundLog, {});
}

// An empty function switches back to storing lines. Those stored earlier stay until taken.
void SetSoundLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(soundMutex);
    logSink = std::move(sink);
}

void SetHeadlessSoundBusy(bool busy)
{
    std::lock_guard<std::mutex> lock(soundMutex);
    headlessBusy = busy;
}

void MixPlayingSounds(std::int16_t* stereo, std::size_t frames)
{
    // Kept between calls so that the audio callback seldom allocates; it is touched only under the
    // lock.
    static std::vector<std::int32_t> sum;
    std::lock_guard<std::mutex> lock(soundMutex);
    // Sums are 32 bits wide so that loud voices can add up before the clamp at the end: 30000 +
    // 10000 is 40000, written as 32767.
    sum.assign(frames * 2, 0);
    bool finished = false;
    for (const std::shared_ptr<SoundVoice>& voice : playing) {
        const std::uint8_t* data = voice->samples->data();
        const std::uint32_t total = voice->Frames();
        const std::uint16_t channels = voice->format.channels;
        const bool wide = voice->format.bitsPerSample == 16;
        // Source frames per output frame. A voice at half of kMixRate steps by 0.5, so each of its
        // frames is used twice; nothing is interpolated.
        const double step = double(voice->frequency) / kMixRate;
        const float gain = voice->gain;
        double at = voice->position;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto frame = static_cast<std::uint32_t>(at);
            // The voice ended within this block. It adds nothing to the remaining frames, which
            // keep what the other voices gave.
            if (frame >= total) {
                Finish(*voice);
                finished = true;
                break;
            }
            std::int32_t left, right;
            if (wide) {
                const std::uint8_t* p = data + std::size_t(frame) * channels * 2;
                // Joins the bytes low first, and the cast brings back the sign: 0xFF, 0xFF is
                // 65535, which becomes -1.
                left = std::int16_t(p[0] | p[1] << 8);
                right = channels == 2 ? std::int16_t(p[2] | p[3] << 8) : left;
            } else {
                const std::uint8_t* p = data + std::size_t(frame) * channels;
                // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes
                // 32512.
                left = (std::int32_t(p[0]) - 128) << 8;
                right = channels == 2 ? (std::int32_t(p[1]) - 128) << 8 : left;
            }
            sum[i * 2] += static_cast<std::int32_t>(float(left) * gain);
            sum[i * 2 + 1] += static_cast<std::int32_t>(float(right) * gain);
            at += step;
        }
        // A finished voice has been rewound to 0, and storing `at` would undo that.
        if (voice->playing)
            voice->position = at;
    }
    // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
    if (finished)
        playing.erase(std::remove_if(playing.begin(), playing.end(),
                                     [](const std::shared_ptr<SoundVoice>& v) { return !v->playing; }),
                      playing.end());
    for (std::size_t i = 0; i < frames * 2; ++i)
        stereo[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
}

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer() { Release(); }

SoundError SoundBuffer::Create(const SoundFormat& format, std::uint32_t bytes)
{
    // The old contents go first, so a Create that fails leaves the buffer empty.
    Release();
    {
        std::lock_guard<std::mutex> lock(soundMutex);
        if (CurrentBackend() == SoundBackend::None)
            return SoundError::NoDevice;
    }
    if (!IsPlayableFormat(format))
        return SoundError::BadFormat;
    // At least one whole frame is required, so a created buffer is never without a frame to play.
    if (bytes < format.BytesPerFrame())
        return SoundError::InvalidParameter;
    auto voice = std::make_shared<SoundVoice>();
    try {
        // Filled with silence, which is 128 for unsigned 8-bit samples and 0 for 16-bit ones.
        voice->samples =
            std::make_shared<std::vector<std::uint8_t>>(bytes, format.bitsPerSample == 8 ? std::uint8_t(128) : 0);
    } catch (const std::bad_alloc&) {
        return SoundError::OutOfMemory;
    }
    voice->format = format;
    voice->frequency = format.sampleRate;
    m_voice = std::move(voice);
    return SoundError::None;
}

// The copy shares the samples and takes over volume, frequency and name, but starts stopped at
// position 0 and then plays independently.
SoundError SoundBuffer::Duplicate(const SoundBuffer& source)
{
    // Checked before the release below, which would otherwise destroy the source when a buffer is
    // duplicated onto itself.
    if (&source == this || !source.m_voice)
        return SoundError::InvalidParameter;
    // Has to come before the lock, because Release takes the same mutex.
    Release();
    std::lock_guard<std::mutex> lock(soundMutex);
    if (CurrentBackend() == SoundBackend::None)
        return SoundError::NoDevice;
    auto voice = std::make_shared<SoundVoice>();
    voice->samples = source.m_voice->samples;
    voice->format = source.m_voice->format;
    voice->volume = source.m_voice->volume;
    voice->gain = source.m_voice->gain;
    voice->frequency = source.m_voice->frequency;
    voice->name = source.m_voice->name;
    m_voice = std::move(voice);
    return SoundError::None;
}

void SoundBuffer::Release()
{
    if (!m_voice)
        return;
    {
        std::lock_guard<std::mutex> lock(soundMutex);
        // Without this the list would keep its own reference and the sound would play on after its
        // buffer is gone.
        if (m_voice->playing) {
            Finish(*m_voice);
            RemovePlaying(m_voice.get());
        }
    }
    m_voice.reset();
}

// Treats the samples as a ring and gives pointers straight into them. With 1000 bytes, offset 900
// and 300 bytes wanted, the first part is 100 bytes at 900 and the second 200 bytes from the
// start. A caller that passes no `second` gets just the first part, and a `secondBytes` of 0.
SoundError SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                             void** second, std::uint32_t* secondBytes)
{
    if (!m_voice || !first || !firstBytes)
        return SoundError::InvalidParameter;
    const auto size = static_cast<std::uint32_t>(m_voice->samples->size());
    if (offset >= size || bytes == 0 || bytes > size)
        return SoundError::InvalidParameter;
    std::uint8_t* data = m_voice->samples->data();
    *first = data + offset;
    *firstBytes = std::min(bytes, size - offset);
    const std::uint32_t rest = bytes - *firstBytes;
    if (second)
        *second = rest ? data : nullptr;
    if (secondBytes)
        *secondBytes = second ? rest : 0;
    return SoundError::None;
}

// Nothing is copied, since the caller wrote into the samples directly; this only checks that both
// parts lie inside them. A null part is accepted if its size is 0.
SoundError SoundBuffer::Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes)
{
    if (!m_voice)
        return SoundError::InvalidParameter;
    const std::uint8_t* begin = m_voice->samples->data();
    const std::uint8_t* end = begin + m_voice->samples->size();
    auto within = [&](void* part, std::uint32_t bytes) {
        const auto* p = static_cast<const std::uint8_t*>(part);
        return !part ? bytes == 0 : p >= begin && bytes <= std::size_t(end - p);
    };
    return within(first, firstBytes) && within(second, secondBytes) ? SoundError::None
                                                                     : SoundError::InvalidParameter;
}

SoundError SoundBuffer::Play()
{
    if (!m_voice)
        return SoundError::InvalidParameter;
    std::lock_guard<std::mutex> lock(soundMutex);
    const SoundBackend current = CurrentBackend();
    if (current == SoundBackend::None)
        return SoundError::NoDevice;
    // Lets a headless voice whose time has run out finish first, so that it starts again instead
    // of counting as still playing.
    Advance();
    if (m_voice->playing)
        return SoundError::None;
    StartVoice(m_voice);
    if (current == SoundBackend::Headless)
        Log("play " + m_voice->name + " volume " + std::to_string(m_voice->volume) + " frequency " +
            std::to_string(m_voice->frequency));
    return SoundError::None;
}

SoundError SoundBuffer::Stop()
{
    if (!m_voice)
        return SoundError::InvalidParameter;
    std::lock_guard<std::mutex> lock(soundMutex);
    Advance();
    if (!m_voice->playing)
        return SoundError::None;
    // Finish is not used here because it would rewind; the position is kept and Play goes on from
    // it.
    m_voice->playing = false;
    RemovePlaying(m_voice.get());
    if (CurrentBackend() == SoundBackend::Headless)
        Log("stop " + m_voice->name);
    return SoundError::None;
}

SoundError SoundBuffer::SetPosition(std::uint32_t byteOffset)
{
    if (!m_voice || byteOffset >= m_voice->samples->size())
        return SoundError::InvalidParameter;
    std::lock_guard<std::mutex> lock(soundMutex);
    // Time that has already passed is charged to the old position, not to the new one.
    Advance();
    // Integer division rounds down to a frame start: byte 10 with 4-byte frames is frame 2.
    m_voice->position = byteOffset / m_voice->format.BytesPerFrame();
    return SoundError::None;
}

std::uint32_t SoundBuffer::GetPosition() const
{
    if (!m_voice)
        return 0;
    std::lock_guard<std::mutex> lock(soundMutex);
    Advance();
    // The fraction of a frame is dropped, so the result is a frame's first byte. It is 0 once the
    // sound has played to its end.
    return static_cast<std::uint32_t>(m_voice->position) * m_voice->format.BytesPerFrame();
}

SoundError SoundBuffer::SetVolume(std::int32_t hundredthsOfDecibel)
{
    if (!m_voice || hundredthsOfDecibel < -10000 || hundredthsOfDecibel > 0)
        return SoundError::InvalidParameter;
    std::lock_guard<std::mutex> lock(soundMutex);
    m_voice->volume = hundredthsOfDecibel;
    // The gain is 10 to the power of volume / 2000: -2000, or -20 dB, gives 0.1 and 0 gives 1. The
    // lowest volume is made exactly silent instead of a tiny factor.
    m_voice->gain = hundredthsOfDecibel <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
    return SoundError::None;
}

std::int32_t SoundBuffer::GetVolume() const
{
    if (!m_voice)
        return 0;
    std::lock_guard<std::mutex> lock(soundMutex);
    return m_voice->volume;
}

// A frequency of 0 goes back to the format's own rate; others must lie within kMinFrequency and
// kMaxFrequency. A playing voice takes on the new rate without restarting.
SoundError SoundBuffer::SetFrequency(std::uint32_t hertz)
{
    if (!m_voice || (hertz != 0 && (hertz < kMinFrequency || hertz > kMaxFrequency)))
        return SoundError::InvalidParameter;
    std::lock_guard<std::mutex> lock(soundMutex);
    // What has played so far played at the old rate.
    Advance();
    m_voice->frequency = hertz ? hertz : m_voice->format.sampleRate;
    return SoundError::None;
}

std::uint32_t SoundBuffer::GetFrequency() const
{
    if (!m_voice)
        return 0;
    std::lock_guard<std::mutex> lock(soundMutex);
    return m_voice->frequency;
}

bool SoundBuffer::IsPlaying() const
{
    if (!m_voice)
        return false;
    std::lock_guard<std::mutex> lock(soundMutex);
    // When headless, this is what notices that a sound has ended.
    Advance();
    return m_voice->playing;
}

// Needs no lock, because a voice's format and sample size do not change once the buffer has it. An
// empty buffer gives a default format.
SoundFormat SoundBuffer::GetFormat() const { return m_voice ? m_voice->format : SoundFormat(); }

std::uint32_t SoundBuffer::GetSize() const
{
    return m_voice ? static_cast<std::uint32_t>(m_voice->samples->size()) : 0;
}

// The name is what the headless play and stop lines show; duplicates made later inherit it.
void SoundBuffer::SetName(const std::string& name)
{
    if (!m_voice)
        return;
    std::lock_guard<std::mutex> lock(soundMutex);
    m_voice->name = name;
}

std::string SoundBuffer::GetName() const
{
    if (!m_voice)
        return std::string();
    std::lock_guard<std::mutex> lock(soundMutex);
    return m_voice->name;
}

} // namespace platform
