#pragma once
// The battle's sounds: WAVE files in one folder per sound class below
// "Sounds/InGame", with "Light", "Medium" and "Heavy" below it, picked at
// random and played at a random pitch, at most eight weapon sounds (three of a
// class) at once; and the single interface sounds, which follow the same
// volume and stop with the rest.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/animation/FPAnimation.h"
#include "display/media/sound/DirectSound.h"
#include "foundation/base/Thread.h"

// A WAVE file below the program folder, loaded when it is first asked for.
class Win32DirectXSound {
public:
    // Volume, pan and frequency controls, with sticky focus.
    static constexpr std::uint32_t kBufferFlags = 0x40E0;
    static constexpr std::int32_t kMasterVolume = -1000;

    Win32DirectXSound() = default;
    explicit Win32DirectXSound(std::string path) : path(std::move(path)) {}
    Win32DirectXSound(const Win32DirectXSound&) = delete;
    Win32DirectXSound& operator=(const Win32DirectXSound&) = delete;
    virtual ~Win32DirectXSound();

    void SetPath(const std::string& value) { path = value; }
    const std::string& GetPath() const { return path; }
    bool IsLoaded() const { return master != nullptr; }

    // Reads the file into the master buffer unless there is no device or it is
    // loaded; a file that is not a readable WAVE leaves it unloaded, to be read
    // again when next asked for.
    void Load();
    // A new buffer (the caller's) sharing the master's samples; none when the
    // sound cannot be loaded.
    DirectSoundBuffer* CreatePlayingBuffer();

private:
    std::string path;
    std::unique_ptr<DirectSoundBuffer> master;
};

class Win32DirectXSoundCollection {
public:
    Win32DirectXSoundCollection() = default;
    Win32DirectXSoundCollection(const Win32DirectXSoundCollection&) = delete;
    Win32DirectXSoundCollection& operator=(const Win32DirectXSoundCollection&) = delete;
    virtual ~Win32DirectXSoundCollection() = default;

    void AddSound(const std::string& path);
    // Every "*.wav" file of the folder, the extension in any case, in name
    // order without regard to case; nothing is read.
    void AddFolder(const std::string& folder);
    // The sound at (rand() / 16) mod count, as a playing buffer; none when the
    // collection is empty or that sound cannot be loaded.
    DirectSoundBuffer* PickRandom();

    std::size_t GetCount() const { return sounds.size(); }
    const Win32DirectXSound& GetSound(std::size_t index) const { return *sounds[index]; }

private:
    std::vector<std::unique_ptr<Win32DirectXSound>> sounds;
};

class Win32DirectXAnimation : public FPAnimation {
public:
    static constexpr int kSoundClassCount = 12;
    static constexpr int kBridgeClass = 10;
    static constexpr std::int32_t kMaxPlaying = 8;
    static constexpr std::int32_t kMaxPlayingOfClass = 3;
    static constexpr const char* kProfileSection = "View Options";
    static constexpr const char* kVolumeKey = "Sound Volume";
    // Hundredths of a decibel by volume level.
    static constexpr std::int32_t kVolumes[6] = {-10000, -3000, -2500, -2000, -1500, -1000};
    // Below "Sounds/InGame", by sound class; class 0 has none.
    static const char* const kClassFolders[kSoundClassCount];

    // The sounds below the program folder.
    Win32DirectXAnimation();
    // The sounds below another folder that stands for "Sounds/InGame".
    explicit Win32DirectXAnimation(std::string soundFolder);
    // Keeps the volume level in the profile.
    ~Win32DirectXAnimation() override;

    void PlaySound(std::int32_t soundClass, std::int32_t size) override;
    void PauseSounds() override;
    void ResumeSounds() override;
    void StopSounds() override;
    std::int32_t GetVolume() override;
    void ApplyVolume() override;
    virtual void PlaySound(std::int32_t soundClass, std::int32_t size, std::int32_t ignored);
    virtual void StopAllSounds();

    // Plays the buffer once at the current volume and keeps it with the other
    // sounds, which takes it over; nothing without a buffer.
    void StartSound(DirectSoundBuffer* buffer);
    // The file's sound, loaded at its first play, through StartSound.
    void PlayWave(const std::string& file) override;

    bool AreSoundsLoaded();
    std::int32_t GetCountedPlaying();
    std::int32_t GetCountedOfClass(std::int32_t soundClass);
    std::size_t GetPlayingCount();
    // The sound class's collection: 0 its own folder, 1 "Light", 2 "Medium", 3 "Heavy".
    const Win32DirectXSoundCollection& GetCollection(std::int32_t soundClass, int index) const;

private:
    void LoadSoundSets();
    void RemoveFinishedSounds();
    DirectSoundBuffer* PickSound(std::int32_t soundClass, std::int32_t size);
    static void ReleaseBuffer(std::unique_ptr<DirectSoundBuffer>& buffer);

    std::string soundFolder;
    bool soundsLoaded = false;
    std::array<std::array<Win32DirectXSoundCollection, 4>, kSoundClassCount> soundSets;
    std::vector<std::unique_ptr<DirectSoundBuffer>> playing;
    std::int32_t countedPlaying = 0;
    std::array<std::int32_t, kSoundClassCount> countedByClass{};
    // Recursive: StartSound takes it again inside PlaySound.
    ThreadResource lock;
    // The interface sounds by file.
    std::map<std::string, std::unique_ptr<Win32DirectXSound>> singleSounds;
};

// Makes the game's animation what the platform factory hands out.
void InstallDirectXAnimationFactory();
