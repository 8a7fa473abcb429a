#pragma once
// The battle animation and sound service as the model sees it. The events ask
// it for bombardments and firings; the display's implementation draws them, a
// headless one records or drops them.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRPlatformServices.h"

class ScenBaseForce;

class FPAnimation {
public:
    FPAnimation() = default;
    FPAnimation(const FPAnimation&) = delete;
    FPAnimation& operator=(const FPAnimation&) = delete;
    virtual ~FPAnimation() = default;

    virtual void PlaySound(std::int32_t soundClass, std::int32_t size) = 0;
    // A sound file below the program folder ("Sounds\UI\Message.wav"),
    // played once at the animation's volume.
    virtual void PlayWave(const std::string& file) { (void)file; }
    virtual void PauseSounds() {}
    virtual void ResumeSounds() {}
    virtual void StopSounds() {}
    // Volume for a sound buffer in hundredths of a decibel (0 full, negative quieter).
    virtual std::int32_t GetVolume() = 0;
    virtual void ApplyVolume() = 0;

    // An artillery or air bombardment at a map point: size 0 light, 1 medium,
    // 2 heavy; the first explosion carries the sound of the class.
    virtual void AddBombardment(const ZRPoint<std::int32_t>& location, std::int32_t size, std::int32_t soundClass)
    {
        (void)location;
        (void)size;
        (void)soundClass;
    }
    // A unit firing at a map point; the sound plays at once when asked.
    virtual void AddFiring(ScenBaseForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t size,
                           std::int32_t soundClass, bool soundNow)
    {
        (void)firer;
        (void)target;
        if (soundNow)
            PlaySound(soundClass, size);
    }

    std::int32_t GetVolumeLevel() const { return volumeLevel; }
    void SetVolumeLevel(std::int32_t level)
    {
        volumeLevel = level;
        ApplyVolume();
    }

    // The process's one animation object, made on first use by the platform
    // factory; without a factory (or when it makes none) a silent headless one.
    static FPAnimation* GetInstance();
    // Replaces the process's object (a server or a test that records); null
    // goes back to making one on the next use.
    static void SetInstance(std::unique_ptr<FPAnimation> animation) { Holder() = std::move(animation); }

protected:
    std::int32_t volumeLevel = 5;

private:
    static std::unique_ptr<FPAnimation>& Holder()
    {
        static std::unique_ptr<FPAnimation> instance;
        return instance;
    }
};

// GetInstance falls back on the headless animation.
#include "display/animation/HeadlessAnimation.h"
