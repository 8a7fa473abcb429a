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

// Headless back end: what would have played, and a busy device to test against.
std::vector<std::string> TakeSoundLog();
void SetHeadlessSoundBusy(bool busy);

} // namespace platform
