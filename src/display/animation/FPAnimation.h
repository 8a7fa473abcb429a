#pragma once
// The battle animation and sound service as the model sees it. The events ask
// it for bombardments and firings, the explosions and the user interface for
// sounds, the game speed for pausing and resuming them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/ZRGeometry.h"

class ScenBaseForce;

class FPAnimation {
public:
    static constexpr std::int32_t kMinVolumeLevel = 0;
    static constexpr std::int32_t kMaxVolumeLevel = 5;
    // The draw layers of the effects.
    static constexpr std::int32_t kBombardmentLayer = 512;
    static constexpr std::int32_t kFiringLayer = 500;

    FPAnimation() = default;
    FPAnimation(const FPAnimation&) = delete;
    FPAnimation& operator=(const FPAnimation&) = delete;
    virtual ~FPAnimation() = default;

    // Sound class 0 to 11, size 0 light, 1 medium, 2 heavy.
    virtual void PlaySound(std::int32_t soundClass, std::int32_t size) = 0;
    virtual void PauseSounds() {}
    virtual void ResumeSounds() {}
    virtual void StopSounds() {}
    // Volume for a sound buffer in hundredths of a decibel (0 full, negative quieter).
    virtual std::int32_t GetVolume() = 0;
    // Gives what is playing the current level's volume.
    virtual void ApplyVolume() = 0;

    // A single interface sound, a file below the program folder
    // ("Sounds\UI\Message.wav"), played once at the animation's volume.
    virtual void PlayWave(const std::string& file) { (void)file; }

    // An artillery or air bombardment at a map point: its effect joins the
    // animation at the bombardment layer; its first explosion carries the sound.
    void AddBombardment(const ZRPoint<std::int32_t>& location, std::int32_t size, std::int32_t soundClass);
    // A unit firing at a map point: a tracer from the unit's animated object
    // at the firing layer, and the sound at once when asked.
    void AddFiring(ScenBaseForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t size,
                   std::int32_t soundClass, bool soundNow);

    std::int32_t GetVolumeLevel() const { return volumeLevel; }
    // Stores the level, kept within 0 to 5, and applies it even when unchanged.
    void SetVolumeLevel(std::int32_t level)
    {
        volumeLevel = std::clamp(level, kMinVolumeLevel, kMaxVolumeLevel);
        ApplyVolume();
    }

    // The process's one animation object, made on first use by the platform
    // factory (silent without an installed animation factory).
    static FPAnimation* GetInstance();
    // Replaces the process's object (a test that records); null goes back to
    // making one on the next use.
    static void SetInstance(std::unique_ptr<FPAnimation> animation);

protected:
    // A recording double takes the effects in place of the animation, which
    // then adds and plays nothing; true when it did.
    virtual bool RecordBombardment(const ZRPoint<std::int32_t>& location, std::int32_t size, std::int32_t soundClass)
    {
        (void)location;
        (void)size;
        (void)soundClass;
        return false;
    }
    virtual bool RecordFiring(ScenBaseForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t size,
                              std::int32_t soundClass, bool soundNow)
    {
        (void)firer;
        (void)target;
        (void)size;
        (void)soundClass;
        (void)soundNow;
        return false;
    }

    std::int32_t volumeLevel = kMaxVolumeLevel;
};
