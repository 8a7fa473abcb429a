#pragma once
// The sound device: system sounds by alias, the beep, and sound buffers that a
// mixer plays together. Three back ends: none (silent, no device), headless
// (nothing is heard; every start and stop is logged and playing time follows
// the program's clock) and SDL audio, whose callback mixes every playing
// buffer. The default is SDL audio when a device opens, else none.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum SoundFlags : std::uint32_t {
    SND_SYNC = 0x0,
    SND_ASYNC = 0x1,
    SND_NOSTOP = 0x10, // do not play when the device is busy
    SND_ALIAS = 0x10000,
};

enum class SoundBackend { None, Headless, Sdl };

void SetSoundBackend(SoundBackend backend);
SoundBackend GetSoundBackend();
// False on the silent back end: nothing can be played.
bool HasSoundDevice();

// Plays a system sound ("SystemExclamation", "SystemAsterisk", "SystemHand",
// "SystemQuestion", "SystemDefault"); false when nothing was played.
bool PlaySystemSound(const std::string& alias, std::uint32_t flags);
// The system's default beep.
void Beep();
// The speaker's beep of a frequency (Hz) and length (ms); 0 and 0 is the plain
// beep, which sounds as the default one. The headless log says "beep <f> <ms>".
void Beep(std::uint32_t frequency, std::uint32_t duration);

// Why a sound call failed.
enum class SoundError {
    None,
    NoDevice,         // the silent back end
    InvalidParameter, // a value out of range, a buffer not created
    BadFormat,        // not 1 or 2 channels of 8- or 16-bit PCM at 1000 to 192000 Hz
    OutOfMemory,
};

// PCM samples: 8-bit unsigned or 16-bit signed, channels interleaved.
struct SoundFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t BytesPerFrame() const { return channels * (bitsPerSample == 16 ? 2u : 1u); }
};

struct SoundVoice;

// A buffer of samples in its own format, with a play position (in bytes),
// a volume in hundredths of a decibel (0 full, -10000 silent, applied as a gain
// of 10^(v/2000)) and a playback rate. It plays once from its position and
// stops at the end, its position back at the start. Duplicates share the
// samples and have positions, volumes and rates of their own. Each call
// answers SoundError::None or why it failed.
class SoundBuffer {
public:
    static constexpr std::uint32_t kMinFrequency = 100;
    static constexpr std::uint32_t kMaxFrequency = 200000;

    SoundBuffer();
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Silent samples (0 in 16 bits, 128 in 8) of the given length.
    SoundError Create(const SoundFormat& format, std::uint32_t bytes);
    SoundError Duplicate(const SoundBuffer& source);
    bool IsCreated() const { return m_voice != nullptr; }
    // Stops it and lets go of the samples.
    void Release();

    // The bytes from the offset, in two parts when they run past the end and
    // continue at the start; never more than the buffer holds.
    SoundError Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
                    void** second, std::uint32_t* secondBytes);
    SoundError Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes);

    SoundError Play();
    // Keeps the position.
    SoundError Stop();
    SoundError SetPosition(std::uint32_t byteOffset);
    std::uint32_t GetPosition() const;
    SoundError SetVolume(std::int32_t hundredthsOfDecibel);
    std::int32_t GetVolume() const;
    // Samples per second.
    SoundError SetFrequency(std::uint32_t hertz);
    std::uint32_t GetFrequency() const;
    bool IsPlaying() const;

    SoundFormat GetFormat() const;
    std::uint32_t GetSize() const;
    // The name that the headless log gives the buffer and its later duplicates.
    void SetName(const std::string& name);
    std::string GetName() const;

private:
    std::shared_ptr<SoundVoice> m_voice;
};

// Mixes every playing buffer into interleaved signed 16-bit stereo frames at
// the device rate, moving each on; what SDL's audio callback calls.
constexpr std::uint32_t kMixRate = 44100;
void MixPlayingSounds(std::int16_t* stereo, std::size_t frames);

// Headless back end: what was started and stopped, in order ("play <name>
// volume <v> frequency <f>", "stop <name>", and system sounds by alias), and a
// busy device to test against. With a sink installed the lines go to it instead.
std::vector<std::string> TakeSoundLog();
void SetSoundLogSink(std::function<void(const std::string&)> sink);
void SetHeadlessSoundBusy(bool busy);

} // namespace platform
