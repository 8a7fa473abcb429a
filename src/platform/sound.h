#pragma once
// System sounds by alias and the beep. Three back ends: none (silent), headless
// (nothing is heard; every sound that would play is logged) and SDL audio. The
// default is SDL audio when a device opens, else silence.
#include <cstdint>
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

// Plays a system sound ("SystemExclamation", "SystemAsterisk", "SystemHand",
// "SystemQuestion", "SystemDefault"); false when nothing was played.
bool PlaySystemSound(const std::string& alias, std::uint32_t flags);
// The system's default beep.
void Beep();

// A sound read from a RIFF WAVE file, played at a volume in hundredths of a
// decibel (0 full, -10000 silent) and at an optional frequency of its own. The
// headless back end logs "wave " and the buffer's name instead of playing.
class SoundBuffer {
public:
    SoundBuffer() = default;
    // False, the buffer empty, when the file is missing or not a WAVE of PCM samples.
    bool Load(const std::string& path);
    bool IsLoaded() const { return !m_samples.empty(); }
    const std::string& GetName() const { return m_name; }
    void SetVolume(std::int32_t hundredthsOfDecibel);
    std::int32_t GetVolume() const { return m_volume; }
    // 0: the file's own rate.
    void SetFrequency(std::uint32_t hertz) { m_frequency = hertz; }
    std::uint32_t GetFrequency() const { return m_frequency ? m_frequency : m_rate; }
    bool Play();
    void Stop();
    void Rewind() {}
    bool IsPlaying() const;

private:
    std::string m_name;
    // Mono, signed 16-bit, at the file's rate.
    std::vector<std::int16_t> m_samples;
    std::uint32_t m_rate = 0;
    std::uint32_t m_frequency = 0;
    std::int32_t m_volume = 0;
    bool m_queued = false;
};

// Headless back end: what would have played, and a busy device to test against.
std::vector<std::string> TakeSoundLog();
void SetHeadlessSoundBusy(bool busy);

} // namespace platform
