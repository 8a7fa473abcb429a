#pragma once
// The game's sounds through the platform's sound buffers: a sound named by a
// path below the program folder, loaded when it is first played, and the
// battle animation that plays such sounds at the volume of its notch.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "display/animation/FPAnimation.h"
#include "platform/sound.h"

class Win32DirectXSound {
public:
    // The file is set on first use; nothing is read until the first play.
    void SetFileName(const std::string& file) { m_file = file; }
    const std::string& GetFileName() const { return m_file; }
    bool IsLoaded() const { return m_loaded; }
    // False when the file is missing or not a sound; it is not tried again.
    bool Play(int32_t volume);

private:
    std::string m_file;
    bool m_loaded = false;
    bool m_tried = false;
    platform::SoundBuffer m_buffer;
};

class Win32DirectXAnimation : public FPAnimation {
public:
    void PlaySound(int32_t soundClass, int32_t size) override
    {
        (void)soundClass;
        (void)size;
    }
    void PlayWave(const std::string& file) override;
    // Hundredths of a decibel for the volume notch: 0 silent (-10000) to 5 full (0).
    int32_t GetVolume() override;
    void ApplyVolume() override {}

private:
    std::map<std::string, std::unique_ptr<Win32DirectXSound>> m_sounds;
};

// Makes the game's animation the process's battle animation.
void InstallDirectXAnimationFactory();
