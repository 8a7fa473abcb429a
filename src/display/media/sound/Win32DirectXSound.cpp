/*
 * Plays the battle's sounds by duplicating a loaded master buffer for each play. A request runs
 * from PlaySound through PickSound and a collection's PickRandom to CreatePlayingBuffer, which
 * reads the file on first use, and ends in StartSound, which puts the duplicate into the playing
 * list. Nothing signals the end of a sound, so RemoveFinishedSounds sweeps the list and lowers the
 * counters when PlaySound or PauseSounds runs. PlayWave joins the same list by way of its own map
 * of files. One recursive lock guards the list, the counters and that map.
 */
#include "display/media/sound/Win32DirectXSound.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "display/media/sound/WaveSound.h"
#include "foundation/base/Win32Services.h"
#include "platform/Profile.h"
#include "platform/crt_random.h"
#include "platform/system.h"

namespace {

std::string Lower(std::string text)
{
    // std::tolower is defined for unsigned char values and EOF, so a negative char must be cast
    // first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsWaveFileName(const std::string& name)
{
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".wav";
}

} // namespace

// ---- Win32DirectXSound ----

Win32DirectXSound::~Win32DirectXSound()
{
    if (master)
        master->Release();
}

void Win32DirectXSound::Load()
{
    DirectSound& sound = DirectSound::GetInstance();
    // master is assigned at the very end, so an early return leaves the sound unloaded and the
    // next request starts over.
    if (!sound.HasDevice() || master)
        return;
    WaveSound wave;
    if (!wave.LoadFromFile(path))
        return;
    auto buffer = std::make_unique<DirectSoundBuffer>();
    if (!buffer->CreateSecondary(sound, kBufferFlags, wave.GetFrameCount(), *wave.GetFormat()))
        return;
    // The samples in whole frames: a ragged end does not fit the buffer.
    const std::uint32_t bytes = wave.GetFrameCount() * WaveSound::GetBytesPerFrame(*wave.GetFormat());
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstSize = 0;
    std::uint32_t secondSize = 0;
    if (buffer->Lock(0, bytes, first, firstSize, second, secondSize, 0)) {
        // A lock from offset 0 for the buffer's own length does not wrap, so all samples go to the
        // first part; the second is there because Unlock takes both.
        wave.CopySamples(first, firstSize);
        buffer->Unlock(first, firstSize, second, secondSize);
    }
    buffer->SetVolume(kMasterVolume);
    buffer->SetName(path);
    master = std::move(buffer);
}

DirectSoundBuffer* Win32DirectXSound::CreatePlayingBuffer()
{
    Load();
    if (!master)
        return nullptr;
    // The master itself is not played. Each request gets its own duplicate, so one file can sound
    // several times at once without being read again.
    auto copy = std::make_unique<DirectSoundBuffer>();
    if (!copy->Duplicate(*master))
        return nullptr;
    return copy.release();
}

// ---- Win32DirectXSoundCollection ----

void Win32DirectXSoundCollection::AddSound(const std::string& path)
{
    sounds.push_back(std::make_unique<Win32DirectXSound>(path));
}

void Win32DirectXSoundCollection::AddFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder))
        if (!entry.isFolder && IsWaveFileName(entry.name))
            names.push_back(entry.name);
    // The same order on every file system.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case fall back to the exact text: "Hit.wav" comes before
        // "hit.wav" because 'H' sorts below 'h'. PickRandom chooses by index, so the order decides
        // which file a given random number selects.
        const std::string la = Lower(a);
        const std::string lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    for (const std::string& name : names)
        AddSound(folder + "/" + name);
}

DirectSoundBuffer* Win32DirectXSoundCollection::PickRandom()
{
    if (sounds.empty())
        return nullptr;
    // With five sounds a draw of 1000 gives 1000 / 16 = 62, and 62 % 5 = 2, the third sound. The
    // empty case has to be handled before this, since the remainder by zero is undefined.
    const std::size_t index = static_cast<std::size_t>(platform::Rand() / 16) % sounds.size();
    return sounds[index]->CreatePlayingBuffer();
}

// ---- Win32DirectXAnimation ----

const char* const Win32DirectXAnimation::kClassFolders[kSoundClassCount] = {
    nullptr,          "Weapons/SmlArms", "Weapons/RPG",    "Weapons/AntiTank", "Weapons/Mortar", "Weapons/SmlCan",
    "Weapons/MedCan", "Weapons/LrgCan",  "Weapons/Rocket", "Weapons/Flame",    "Events/Bridge",  "Events/Strike"};

Win32DirectXAnimation::Win32DirectXAnimation() : Win32DirectXAnimation(std::string()) {}

Win32DirectXAnimation::Win32DirectXAnimation(std::string folder) : soundFolder(std::move(folder))
{
    // The level is read under the same section and key that the destructor writes, so it carries
    // over to the next run.
    SetVolumeLevel(platform::GetApplicationProfile().GetInt(kProfileSection, kVolumeKey, kMaxVolumeLevel));
}

Win32DirectXAnimation::~Win32DirectXAnimation()
{
    platform::GetApplicationProfile().WriteInt(kProfileSection, kVolumeKey, volumeLevel);
    // What is still playing goes with the rest.
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing)
        ReleaseBuffer(buffer);
}

// Leaves a null pointer in the slot. A caller that goes on using the list must clear it
// afterwards, as StopAllSounds does, because the other loops dereference each entry.
void Win32DirectXAnimation::ReleaseBuffer(std::unique_ptr<DirectSoundBuffer>& buffer)
{
    buffer->Stop();
    buffer->Release();
    buffer.reset();
}

void Win32DirectXAnimation::LoadSoundSets()
{
    // By path below the program folder: other threads open files by relative
    // paths meanwhile, so the current folder must not change.
    std::optional<std::string> root =
        soundFolder.empty() ? platform::FindCaseInsensitive(platform::ProgramFolder(), "Sounds/InGame")
                            : std::optional<std::string>(soundFolder);
    static const char* const kSizeFolders[3] = {"Light", "Medium", "Heavy"};
    // Class 0 is skipped because its folder entry is null. A missing class folder leaves its four
    // collections empty, which PickSound treats as nothing to play.
    if (root)
        for (int soundClass = 1; soundClass < kSoundClassCount; ++soundClass) {
            const std::optional<std::string> folder = platform::FindCaseInsensitive(*root, kClassFolders[soundClass]);
            if (!folder)
                continue;
            std::array<Win32DirectXSoundCollection, 4>& set = soundSets[static_cast<std::size_t>(soundClass)];
            set[0].AddFolder(*folder);
            for (int size = 0; size < 3; ++size)
                if (const std::optional<std::string> sub = platform::FindCaseInsensitive(*folder, kSizeFolders[size]))
                    set[static_cast<std::size_t>(size) + 1].AddFolder(*sub);
        }
    // Set even when no folder was found, so the search through the file system happens once and
    // not at each PlaySound.
    soundsLoaded = true;
}

void Win32DirectXAnimation::RemoveFinishedSounds()
{
    ThreadResourceLock hold(lock, true);
    // Compacts the list in place. With A, B and C playing and B finished, A stays in slot 0, C
    // moves to slot 1, and the erase drops slot 2.
    auto kept = playing.begin();
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing) {
        std::uint32_t status = 0;
        // A buffer whose status cannot be read is treated as finished. Until something has been
        // removed, kept points at the buffer itself; unique_ptr's move assignment releases the
        // source first, so the entry survives.
        if (buffer->GetStatus(status) && (status & DirectSoundBuffer::kStatusPlaying)) {
            *kept++ = std::move(buffer);
            continue;
        }
        // Bridge and interface sounds did not raise the counters when they started, so they must
        // not lower them here.
        if (buffer->IsCounted()) {
            --countedPlaying;
            --countedByClass[static_cast<std::size_t>(buffer->GetSoundClass())];
        }
        buffer->Release();
        buffer.reset();
    }
    playing.erase(kept, playing.end());
}

DirectSoundBuffer* Win32DirectXAnimation::PickSound(std::int32_t soundClass, std::int32_t size)
{
    std::array<Win32DirectXSoundCollection, 4>& set = soundSets[static_cast<std::size_t>(soundClass)];
    DirectSoundBuffer* buffer = nullptr;
    // Falls back from the wanted size to the lighter ones, then to the class's own folder. Size 2
    // tries "Heavy", "Medium" and "Light" in turn; size 7 is clamped to 2, and size 0 tries
    // "Light" alone before the class folder. The class must already be in range.
    for (std::int32_t k = std::clamp(size, 0, 2); k >= 0 && !buffer; --k)
        buffer = set[static_cast<std::size_t>(k) + 1].PickRandom();
    if (!buffer)
        buffer = set[0].PickRandom();
    std::uint32_t frequency = 0;
    if (buffer && buffer->GetFrequency(frequency)) {
        // 0.8 to 1.196 in steps of 0.004, in single precision.
        const float factor = static_cast<float>(platform::Rand() % 100) / 250.0f + 0.8f;
        // A draw of 99 gives 99 / 250 + 0.8 = 1.196, so 22050 Hz becomes 26371 after the fraction
        // is cut off. If the frequency cannot be read, the sound keeps its own pitch.
        buffer->SetFrequency(static_cast<std::uint32_t>(static_cast<float>(frequency) * factor));
    }
    return buffer;
}

void Win32DirectXAnimation::PlaySound(std::int32_t soundClass, std::int32_t size)
{
    ThreadResourceLock hold(lock, true);
    if (!soundsLoaded)
        LoadSoundSets();
    // Must come before the limits are tested: otherwise sounds that have already ended would still
    // take up places.
    RemoveFinishedSounds();
    if (soundClass < 0 || soundClass >= kSoundClassCount)
        return;
    // Bridge sounds pass by both limits and are not counted, so a full set of weapon sounds cannot
    // silence them.
    if (soundClass == kBridgeClass) {
        StartSound(PickSound(soundClass, size));
        return;
    }
    // Tested before PickSound, so a refused sound loads no file and draws no random number. Three
    // sounds of class 4 refuse a fourth, even with five of the eight places free.
    if (countedPlaying >= kMaxPlaying || countedByClass[static_cast<std::size_t>(soundClass)] >= kMaxPlayingOfClass)
        return;
    DirectSoundBuffer* buffer = PickSound(soundClass, size);
    if (!buffer)
        return;
    // The mark and the class travel with the buffer, so that RemoveFinishedSounds can later take
    // back exactly what is added here.
    buffer->SetCounted(true);
    buffer->SetSoundClass(soundClass);
    ++countedPlaying;
    ++countedByClass[static_cast<std::size_t>(soundClass)];
    StartSound(buffer);
}

void Win32DirectXAnimation::PlaySound(std::int32_t soundClass, std::int32_t size, std::int32_t)
{
    PlaySound(soundClass, size);
}

void Win32DirectXAnimation::PauseSounds()
{
    ThreadResourceLock hold(lock, true);
    // Sweeps before stopping: ResumeSounds plays whatever is in the list, so a sound that had
    // already ended would be heard again. After the Stop the two could not be told apart by their
    // status.
    RemoveFinishedSounds();
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing)
        buffer->Stop();
}

void Win32DirectXAnimation::ResumeSounds()
{
    ThreadResourceLock hold(lock, true);
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing)
        buffer->Play();
}

void Win32DirectXAnimation::StopSounds() { StopAllSounds(); }

void Win32DirectXAnimation::StopAllSounds()
{
    ThreadResourceLock hold(lock, true);
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing)
        ReleaseBuffer(buffer);
    playing.clear();
    countedPlaying = 0;
    countedByClass.fill(0);
}

// The level is used directly as an index and must lie from 0 to 5. Level 3 gives -2000, which is
// 20 dB down.
std::int32_t Win32DirectXAnimation::GetVolume() { return kVolumes[static_cast<std::size_t>(volumeLevel)]; }

void Win32DirectXAnimation::ApplyVolume()
{
    ThreadResourceLock hold(lock, true);
    // Reaches the sounds already in the list; later ones take the current level in StartSound.
    for (std::unique_ptr<DirectSoundBuffer>& buffer : playing)
        buffer->SetVolume(GetVolume());
}

void Win32DirectXAnimation::StartSound(DirectSoundBuffer* buffer)
{
    ThreadResourceLock hold(lock, true);
    if (!buffer)
        return;
    // The volume is set before Play so that the sound does not begin at another level.
    buffer->SetVolume(GetVolume());
    buffer->Play();
    playing.emplace_back(buffer);
}

void Win32DirectXAnimation::PlayWave(const std::string& file)
{
    ThreadResourceLock hold(lock, true);
    // A new name gets an empty entry here, filled just below. The key is the name as passed, so
    // two spellings of one file are loaded separately.
    std::unique_ptr<Win32DirectXSound>& sound = singleSounds[file];
    if (!sound)
        sound = std::make_unique<Win32DirectXSound>();
    // The path is looked up again at each play until a load succeeds, so a file that appears later
    // is still found.
    if (!sound->IsLoaded()) {
        // Only a relative path below the program folder.
        const bool relative = !file.empty() && !platform::IsPathSeparator(file.front()) &&
                              file.find(':') == std::string::npos;
        const std::optional<std::string> path =
            relative ? platform::FindCaseInsensitive(platform::ProgramFolder(), file) : std::nullopt;
        sound->SetPath(path ? *path : std::string());
    }
    // The buffer is not marked as counted, so interface sounds use up none of the weapon sounds'
    // places.
    StartSound(sound->CreatePlayingBuffer());
}

bool Win32DirectXAnimation::AreSoundsLoaded()
{
    ThreadResourceLock hold(lock, true);
    return soundsLoaded;
}

std::int32_t Win32DirectXAnimation::GetCountedPlaying()
{
    ThreadResourceLock hold(lock, true);
    return countedPlaying;
}

std::int32_t Win32DirectXAnimation::GetCountedOfClass(std::int32_t soundClass)
{
    ThreadResourceLock hold(lock, true);
    return soundClass >= 0 && soundClass < kSoundClassCount ? countedByClass[static_cast<std::size_t>(soundClass)] : 0;
}

std::size_t Win32DirectXAnimation::GetPlayingCount()
{
    ThreadResourceLock hold(lock, true);
    return playing.size();
}

const Win32DirectXSoundCollection& Win32DirectXAnimation::GetCollection(std::int32_t soundClass, int index) const
{
    // The caller must pass a class from 0 to 11 and an index from 0 to 3.
    return soundSets[static_cast<std::size_t>(soundClass)][static_cast<std::size_t>(index)];
}

void InstallDirectXAnimationFactory() { SetAnimationFactory(new Win32AnimationFactoryImp<Win32DirectXAnimation>); }
