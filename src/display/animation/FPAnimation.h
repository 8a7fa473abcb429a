#pragma once
// The battle animation and sound service as the model sees it. The effects
// (bombardments, firings) are added by the display code that owns them.
#include <cstdint>

class FPAnimation {
public:
    FPAnimation() = default;
    FPAnimation(const FPAnimation&) = delete;
    FPAnimation& operator=(const FPAnimation&) = delete;
    virtual ~FPAnimation() = default;

    virtual void PlaySound(std::int32_t soundClass, std::int32_t size) = 0;
    virtual void PauseSounds() {}
    virtual void ResumeSounds() {}
    virtual void StopSounds() {}
    // Volume for a sound buffer in hundredths of a decibel (0 full, negative quieter).
    virtual std::int32_t GetVolume() = 0;
    virtual void ApplyVolume() = 0;

    std::int32_t GetVolumeLevel() const { return volumeLevel; }
    void SetVolumeLevel(std::int32_t level)
    {
        volumeLevel = level;
        ApplyVolume();
    }

protected:
    std::int32_t volumeLevel = 5;
};
