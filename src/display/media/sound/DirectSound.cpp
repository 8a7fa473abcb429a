/*
 * Stands between the program's result codes and the platform's sound buffers. DirectSound holds a
 * flag for the open device and makes or duplicates platform buffers only when it finds the flag
 * set; DirectSoundBuffer owns one such buffer and passes its calls on to it. Create must have
 * succeeded before a buffer can be made, and a buffer must have been made before it can be locked
 * or played. When making a buffer fails on the device, the buffer object takes over the device's
 * code.
 */
#include "display/media/sound/DirectSound.h"

#include "display/media/sound/WaveSound.h"
#include "platform/window.h"

// A value without a case leaves the earlier code in place, and the answer then follows that code,
// so a new SoundError needs its own case here.
bool DirectSoundResult::Keep(platform::SoundError error)
{
    switch (error) {
    case platform::SoundError::None:
        SetCode(kOk);
        break;
    case platform::SoundError::NoDevice:
        SetCode(kNoDevice);
        break;
    case platform::SoundError::InvalidParameter:
        SetCode(kInvalidParameter);
        break;
    case platform::SoundError::BadFormat:
        SetCode(kBadFormat);
        break;
    case platform::SoundError::OutOfMemory:
        SetCode(kOutOfMemory);
        break;
    }
    return IsSuccess();
}

DirectSound& DirectSound::GetInstance()
{
    static DirectSound instance;
    return instance;
}

// Each call asks the platform again and overwrites the flag. Without a device the code is
// kNoDevice, while later calls that find the flag clear report kNotCreated.
bool DirectSound::Create()
{
    device.store(platform::HasSoundDevice());
    return result.Keep(HasDevice() ? platform::SoundError::None : platform::SoundError::NoDevice);
}

bool DirectSound::SetCooperativeLevel(platform::Window* window, std::int32_t level)
{
    (void)window;
    (void)level;
    if (!HasDevice()) {
        result.SetCode(DirectSoundResult::kNotCreated);
        return false;
    }
    return result.Keep(platform::SoundError::None);
}

// The caller's pointer is replaced only once creation has succeeded; on failure it keeps what it
// held.
bool DirectSound::CreateSoundBuffer(const SoundBufferDescription& description,
                                    std::unique_ptr<platform::SoundBuffer>& buffer)
{
    if (!HasDevice()) {
        result.SetCode(DirectSoundResult::kNotCreated);
        return false;
    }
    if (!description.format)
        return result.Keep(platform::SoundError::InvalidParameter);
    platform::SoundFormat format;
    format.formatTag = description.format->formatTag;
    format.channels = description.format->channels;
    format.sampleRate = description.format->samplesPerSec;
    format.bitsPerSample = description.format->bitsPerSample;
    auto made = std::make_unique<platform::SoundBuffer>();
    if (!result.Keep(made->Create(format, description.bufferBytes)))
        return false;
    buffer = std::move(made);
    return true;
}

bool DirectSound::DuplicateSoundBuffer(const platform::SoundBuffer& source, std::unique_ptr<platform::SoundBuffer>& copy)
{
    if (!HasDevice()) {
        result.SetCode(DirectSoundResult::kNotCreated);
        return false;
    }
    auto made = std::make_unique<platform::SoundBuffer>();
    if (!result.Keep(made->Duplicate(source)))
        return false;
    copy = std::move(made);
    return true;
}

// The new buffer is made before the old one is released, so a failure leaves this object with the
// buffer it had.
bool DirectSoundBuffer::CreateSecondary(DirectSound& sound, std::uint32_t flags, std::uint32_t frames,
                                        const platform::WaveFormat& format)
{
    // The description keeps its own copy of the format.
    platform::WaveFormat copy = format;
    SoundBufferDescription description;
    description.flags = kPrecisePosition | flags;
    // Multiplied in 64 bits so that an oversized request is caught: 1,073,741,824 frames of 4
    // bytes make 4,294,967,296, one more than 32 bits hold, and would otherwise wrap to 0.
    const std::uint64_t bytes = std::uint64_t(frames) * WaveSound::GetBytesPerFrame(format);
    if (bytes > UINT32_MAX)
        return result.Keep(platform::SoundError::InvalidParameter);
    description.bufferBytes = static_cast<std::uint32_t>(bytes);
    description.format = &copy;
    std::unique_ptr<platform::SoundBuffer> made;
    if (!sound.CreateSoundBuffer(description, made)) {
        result = sound.GetResult();
        return false;
    }
    // Release also clears the owner and the result, so it has to come before both are set.
    Release();
    buffer = std::move(made);
    owner = &sound;
    return result.Keep(platform::SoundError::None);
}

// The copy is made through the other buffer's owner, which must still exist. The counted mark and
// the sound class are not carried over.
bool DirectSoundBuffer::Duplicate(const DirectSoundBuffer& other)
{
    if (!other.buffer || !other.owner)
        return result.Keep(platform::SoundError::InvalidParameter);
    std::unique_ptr<platform::SoundBuffer> made;
    if (!other.owner->DuplicateSoundBuffer(*other.buffer, made)) {
        result = other.owner->GetResult();
        return false;
    }
    Release();
    buffer = std::move(made);
    owner = other.owner;
    return result.Keep(platform::SoundError::None);
}

bool DirectSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void*& firstPart, std::uint32_t& firstSize,
                             void*& secondPart, std::uint32_t& secondSize, std::uint32_t flags)
{
    (void)flags;
    // Cleared first, so that a call without a buffer hands back null parts of size 0 and not the
    // caller's old values.
    firstPart = secondPart = nullptr;
    firstSize = secondSize = 0;
    if (!buffer)
        return result.Keep(platform::SoundError::InvalidParameter);
    return result.Keep(buffer->Lock(offset, bytes, &firstPart, &firstSize, &secondPart, &secondSize));
}

bool DirectSoundBuffer::Unlock(void* firstPart, std::uint32_t firstSize, void* secondPart, std::uint32_t secondSize)
{
    if (!buffer)
        return result.Keep(platform::SoundError::InvalidParameter);
    return result.Keep(buffer->Unlock(firstPart, firstSize, secondPart, secondSize));
}

// Without a buffer the answer is kInvalidParameter, as it is for Stop and for setting position,
// volume or frequency.
bool DirectSoundBuffer::Play()
{
    return result.Keep(buffer ? buffer->Play() : platform::SoundError::InvalidParameter);
}

bool DirectSoundBuffer::Stop()
{
    return result.Keep(buffer ? buffer->Stop() : platform::SoundError::InvalidParameter);
}

bool DirectSoundBuffer::SetCurrentPosition(std::uint32_t position)
{
    return result.Keep(buffer ? buffer->SetPosition(position) : platform::SoundError::InvalidParameter);
}

bool DirectSoundBuffer::SetVolume(std::int32_t volume)
{
    return result.Keep(buffer ? buffer->SetVolume(volume) : platform::SoundError::InvalidParameter);
}

bool DirectSoundBuffer::GetFrequency(std::uint32_t& frequency)
{
    if (!buffer)
        return result.Keep(platform::SoundError::InvalidParameter);
    frequency = buffer->GetFrequency();
    return result.Keep(platform::SoundError::None);
}

bool DirectSoundBuffer::SetFrequency(std::uint32_t frequency)
{
    return result.Keep(buffer ? buffer->SetFrequency(frequency) : platform::SoundError::InvalidParameter);
}

// A buffer that is not playing is a success with status 0; with no buffer the call fails and
// status keeps its old value.
bool DirectSoundBuffer::GetStatus(std::uint32_t& status)
{
    if (!buffer)
        return result.Keep(platform::SoundError::InvalidParameter);
    status = buffer->IsPlaying() ? kStatusPlaying : 0;
    return result.Keep(platform::SoundError::None);
}

// Can be called again or with no buffer, and ends with the code at kOk. The counted mark and the
// sound class outlive the release.
void DirectSoundBuffer::Release()
{
    if (buffer)
        buffer->Release();
    buffer.reset();
    owner = nullptr;
    result.SetCode(DirectSoundResult::kOk);
}

// A name given before the buffer exists is dropped, so naming comes after CreateSecondary or
// Duplicate.
void DirectSoundBuffer::SetName(const std::string& name)
{
    if (buffer)
        buffer->SetName(name);
}
