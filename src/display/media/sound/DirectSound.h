#pragma once
// The program's handle on the sound device and its buffers: the one device of
// the process, buffers made on it from WAVE data, duplicated, locked, played
// and stopped, each keeping the result code of its last call.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound.h"
#include "platform/wave.h"

namespace platform {
class Window;
}

class DirectSoundResult {
public:
    static constexpr std::int32_t kOk = 0;
    // The codes in which the platform's failures are reported.
    static constexpr std::int32_t kGenericFailure = static_cast<std::int32_t>(0x80004005);
    static constexpr std::int32_t kInvalidParameter = static_cast<std::int32_t>(0x80070057);
    static constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x8007000E);
    static constexpr std::int32_t kBadFormat = static_cast<std::int32_t>(0x88780064);
    static constexpr std::int32_t kNoDevice = static_cast<std::int32_t>(0x88780078);
    static constexpr std::int32_t kNotCreated = static_cast<std::int32_t>(0x887800AA);

    DirectSoundResult() = default;
    explicit DirectSoundResult(std::int32_t code) : code(code) {}
    DirectSoundResult(const DirectSoundResult& other) : code(other.GetCode()) {}
    DirectSoundResult& operator=(const DirectSoundResult& other)
    {
        code.store(other.GetCode());
        return *this;
    }
    virtual ~DirectSoundResult() = default;

    std::int32_t GetCode() const { return code.load(); }
    void SetCode(std::int32_t value) { code.store(value); }
    // Keeps the platform's answer and tells whether it is success.
    bool Keep(platform::SoundError error);
    bool IsSuccess() const { return *this == DirectSoundResult(); }
    friend bool operator==(const DirectSoundResult& a, const DirectSoundResult& b)
    {
        return a.GetCode() == b.GetCode();
    }

private:
    // Both threads that start sounds write it.
    std::atomic<std::int32_t> code{kOk};
};

// What a buffer is made from: its flags, its size and its format.
struct SoundBufferDescription {
    std::uint32_t size = 36;
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    std::uint32_t reserved = 0;
    const platform::WaveFormat* format = nullptr;
    // The null identifier: no spatial processing.
    std::uint8_t algorithm[16] = {};
};

class DirectSound {
public:
    // The normal cooperative level.
    static constexpr std::int32_t kNormal = 1;

    static DirectSound& GetInstance();

    DirectSound() = default;
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;
    virtual ~DirectSound() { Release(); }

    // Opens the default device; false (no sound) without one.
    bool Create();
    bool HasDevice() const { return device.load(); }
    // Succeeds on a device and changes nothing: buffers always mix with the
    // rest of the desktop.
    bool SetCooperativeLevel(platform::Window* window, std::int32_t level);
    bool CreateSoundBuffer(const SoundBufferDescription& description, std::unique_ptr<platform::SoundBuffer>& buffer);
    bool DuplicateSoundBuffer(const platform::SoundBuffer& source, std::unique_ptr<platform::SoundBuffer>& copy);
    // Lets the device go (a test that changes the sound back end).
    void Release() { device.store(false); }

    const DirectSoundResult& GetResult() const { return result; }

private:
    // Whether the platform's one device has been opened for the process.
    std::atomic<bool> device{false};
    DirectSoundResult result;
};

class DirectSoundBuffer {
public:
    // Buffer flags.
    static constexpr std::uint32_t kControlFrequency = 0x20;
    static constexpr std::uint32_t kControlPan = 0x40;
    static constexpr std::uint32_t kControlVolume = 0x80;
    static constexpr std::uint32_t kStickyFocus = 0x4000;
    // Always added: the play position is reported precisely.
    static constexpr std::uint32_t kPrecisePosition = 0x10000;
    // GetStatus: bit 0.
    static constexpr std::uint32_t kStatusPlaying = 1;

    DirectSoundBuffer() = default;
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;
    // The owner releases the buffer first; the platform lets go of one left over.
    virtual ~DirectSoundBuffer() = default;

    // Room for the frames in the format, on the device of the sound.
    bool CreateSecondary(DirectSound& sound, std::uint32_t flags, std::uint32_t frames,
                         const platform::WaveFormat& format);
    // Shares the other buffer's samples.
    bool Duplicate(const DirectSoundBuffer& other);
    bool IsCreated() const { return buffer != nullptr; }

    bool Lock(std::uint32_t offset, std::uint32_t bytes, void*& firstPart, std::uint32_t& firstSize, void*& secondPart,
              std::uint32_t& secondSize, std::uint32_t flags);
    bool Unlock(void* firstPart, std::uint32_t firstSize, void* secondPart, std::uint32_t secondSize);
    // Once, from the current position.
    bool Play();
    // Keeps the position.
    bool Stop();
    bool SetCurrentPosition(std::uint32_t position);
    // Hundredths of a decibel, -10000 to 0.
    bool SetVolume(std::int32_t volume);
    bool GetFrequency(std::uint32_t& frequency);
    bool SetFrequency(std::uint32_t frequency);
    bool GetStatus(std::uint32_t& status);
    void Release();

    // The battle sounds' marks.
    bool IsCounted() const { return counted; }
    void SetCounted(bool value) { counted = value; }
    std::int32_t GetSoundClass() const { return soundClass; }
    void SetSoundClass(std::int32_t value) { soundClass = value; }

    // What the platform's log calls the buffer and its later duplicates.
    void SetName(const std::string& name);
    DirectSound* GetOwner() const { return owner; }
    const DirectSoundResult& GetResult() const { return result; }

private:
    std::unique_ptr<platform::SoundBuffer> buffer;
    DirectSound* owner = nullptr;
    DirectSoundResult result;
    bool counted = false;
    std::int32_t soundClass = -1;
};
