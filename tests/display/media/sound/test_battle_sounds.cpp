// The battle sounds: the limits of eight at once and three a class with the
// crossing's sounds free, the size subfolders and their fall-backs, the pick
// and the pitch from the generator, a damaged file, the volume levels and the
// profile, pausing and resuming, and the single interface sounds.
#include "SoundTestSupport.h"

#include <fstream>
#include <memory>

#include "display/media/sound/Win32DirectXSound.h"
#include "platform/system.h"

namespace {

using soundtest::Logged;

class BattleSounds : public soundtest::SoundFixture {
protected:
    // One light sound of the length in each weapon class folder 1 to 9, and
    // one in the crossing's folder.
    void AddOneOfEachClass(std::uint32_t milliseconds)
    {
        for (int soundClass = 1; soundClass <= 10; ++soundClass)
            Add(std::string(Win32DirectXAnimation::kClassFolders[soundClass]) + "/Light/s.wav", milliseconds);
    }
};

TEST_F(BattleSounds, EightPlayAtOnceThreeOfAClassAndTheCrossingsAlways)
{
    AddOneOfEachClass(1000);
    Win32DirectXAnimation sounds(Sounds());
    // Nine weapon sounds of nine classes, none finished: the ninth is silent.
    for (int soundClass = 1; soundClass <= 9; ++soundClass)
        sounds.PlaySound(soundClass, 0);
    EXPECT_EQ(Started().size(), 8u);
    EXPECT_EQ(sounds.GetCountedPlaying(), 8);
    // The crossing's sounds play whatever the counts, and are not counted.
    sounds.PlaySound(Win32DirectXAnimation::kBridgeClass, 2);
    sounds.PlaySound(Win32DirectXAnimation::kBridgeClass, 0);
    EXPECT_EQ(Started(), (std::vector<std::string>{"Events/Bridge/Light/s.wav", "Events/Bridge/Light/s.wav"}));
    EXPECT_EQ(sounds.GetCountedPlaying(), 8);

    // After a stop of all, eight new ones play again.
    sounds.StopAllSounds();
    EXPECT_EQ(Log().size(), 10u); // ten stops
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
    for (int soundClass = 1; soundClass <= 9; ++soundClass)
        sounds.PlaySound(soundClass, 1);
    EXPECT_EQ(Started().size(), 8u);

    // A fourth of one class while three play is silent; once one has ended
    // (the clock moves on past its 0.84 to 1.25 s) the class has room again.
    sounds.StopAllSounds();
    Log();
    sounds.PlaySound(4, 0);
    clock.Advance(600);
    sounds.PlaySound(4, 0);
    sounds.PlaySound(4, 0);
    sounds.PlaySound(4, 0);
    EXPECT_EQ(Started().size(), 3u);
    EXPECT_EQ(sounds.GetCountedOfClass(4), 3);
    clock.Advance(700);
    sounds.PlaySound(4, 0);
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_EQ(sounds.GetCountedOfClass(4), 3);
    EXPECT_EQ(sounds.GetCountedPlaying(), 3);

    // Classes outside the table and the class without a folder play nothing.
    sounds.StopAllSounds();
    for (int soundClass : {-1, 0, 12})
        sounds.PlaySound(soundClass, 0);
    EXPECT_TRUE(Started().empty());
    sounds.StopAllSounds();
}

TEST_F(BattleSounds, SizesFallBackToLighterSubfoldersThenToTheClassFolder)
{
    Add("Weapons/SmlArms/Light/light.wav");
    Add("Weapons/RPG/own.wav");
    Add("Weapons/AntiTank/Light/light.wav");
    Add("Weapons/AntiTank/Medium/medium.wav");
    Add("Weapons/AntiTank/Heavy/heavy.wav");
    Add("Weapons/AntiTank/own.wav");
    // Folder names in another case are found all the same.
    Add("Weapons/mortar/HEAVY/heavy.wav");
    struct Case {
        int soundClass, size;
        const char* file;
    } cases[] = {
        {1, 0, "Weapons/SmlArms/Light/light.wav"},   {1, 1, "Weapons/SmlArms/Light/light.wav"},
        {1, 2, "Weapons/SmlArms/Light/light.wav"},   {2, 0, "Weapons/RPG/own.wav"},
        {2, 2, "Weapons/RPG/own.wav"},               {3, 0, "Weapons/AntiTank/Light/light.wav"},
        {3, 1, "Weapons/AntiTank/Medium/medium.wav"}, {3, 2, "Weapons/AntiTank/Heavy/heavy.wav"},
        {4, 2, "Weapons/mortar/HEAVY/heavy.wav"},
    };
    // The folders are read by path: the current folder, which other threads
    // open files by, never changes.
    const std::string current = platform::GetCurrentDirectory();
    Win32DirectXAnimation sounds(Sounds());
    for (const Case& c : cases) {
        sounds.PlaySound(c.soundClass, c.size);
        EXPECT_EQ(platform::GetCurrentDirectory(), current);
        EXPECT_EQ(Started(), std::vector<std::string>{c.file}) << c.soundClass << "/" << c.size;
        sounds.StopAllSounds();
        Log();
    }
    // A mortar of light or medium size finds nothing lighter than "Heavy" and
    // no file of the class folder's own.
    sounds.PlaySound(4, 1);
    EXPECT_TRUE(Started().empty());
    // Only the class folders of the table were read, and each once.
    EXPECT_EQ(sounds.GetCollection(3, 0).GetCount(), 1u);
    EXPECT_EQ(sounds.GetCollection(5, 0).GetCount(), 0u);
}

TEST_F(BattleSounds, ThePickAndThePitchComeFromTheGeneratorInNameOrder)
{
    // Any case of the extension, in name order whatever the case of the name;
    // other files and folders are passed over.
    Add("Weapons/Flame/c.wav");
    Add("Weapons/Flame/A.WAV");
    Add("Weapons/Flame/b.Wav");
    Add("Weapons/Flame/notes.txt");
    std::filesystem::create_directories(Sounds() + "/Weapons/Flame/d.wav");
    Win32DirectXAnimation sounds(Sounds());
    const char* const order[] = {"Weapons/Flame/A.WAV", "Weapons/Flame/b.Wav", "Weapons/Flame/c.wav"};
    for (std::uint32_t seed : {1u, 77u, 4242u, 900001u}) {
        platform::SeedRand(seed);
        const int pick = platform::Rand();
        const int pitch = platform::Rand();
        const float factor = static_cast<float>(pitch % 100) / 250.0f + 0.8f;
        const auto frequency = static_cast<unsigned>(static_cast<float>(kRate) * factor);
        platform::SeedRand(seed);
        sounds.PlaySound(9, 0);
        const std::vector<Logged> log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], (Logged{"play", order[(pick / 16) % 3], -1000, frequency})) << seed;
        EXPECT_GE(log[0].frequency, 8000u);
        EXPECT_LE(log[0].frequency, 11960u);
        sounds.StopAllSounds();
        Log();
    }
    ASSERT_EQ(sounds.GetCollection(9, 0).GetCount(), 3u);
}

TEST_F(BattleSounds, ADamagedFileDrawnYieldsNothingFromItsCollectionAndIsReadAgainLater)
{
    Add("Weapons/SmlCan/Light/good.wav");
    const std::string damaged = Sounds() + "/Weapons/SmlCan/Heavy/bad.wav";
    std::filesystem::create_directories(std::filesystem::path(damaged).parent_path());
    std::ofstream(damaged) << "RIFF, but not a sound";
    platform::WaveData ragged;
    ragged.sampleRate = kRate;
    ragged.samples.assign(201, 0x20);
    std::filesystem::create_directories(Sounds() + "/Weapons/MedCan");
    ASSERT_TRUE(platform::WriteWaveFile(ragged, Sounds() + "/Weapons/MedCan/ragged.wav"));
    Win32DirectXAnimation sounds(Sounds());
    sounds.PlaySound(5, 2);
    EXPECT_EQ(Started(), std::vector<std::string>{"Weapons/SmlCan/Light/good.wav"});
    EXPECT_FALSE(sounds.GetCollection(5, 3).GetSound(0).IsLoaded());
    // Mended, the file plays at its next draw.
    Add("Weapons/SmlCan/Heavy/bad.wav");
    sounds.PlaySound(5, 2);
    EXPECT_EQ(Started(), std::vector<std::string>{"Weapons/SmlCan/Heavy/bad.wav"});
    EXPECT_TRUE(sounds.GetCollection(5, 3).GetSound(0).IsLoaded());
    sounds.StopAllSounds();

    // Samples that end inside a frame fill the whole frames and are heard.
    sounds.PlaySound(6, 0);
    EXPECT_EQ(Started(), std::vector<std::string>{"Weapons/MedCan/ragged.wav"});
    std::int16_t mixed[2] = {0, 0};
    platform::MixPlayingSounds(mixed, 1);
    EXPECT_NE(mixed[0], 0);
    sounds.StopAllSounds();
}

TEST_F(BattleSounds, WithoutADeviceOrFoldersNothingPlaysOrCounts)
{
    {
        // No "Sounds/InGame" at all: loaded once, empty.
        Win32DirectXAnimation sounds(Sounds() + "/missing");
        sounds.PlaySound(1, 0);
        EXPECT_TRUE(sounds.AreSoundsLoaded());
        EXPECT_EQ(sounds.GetCountedPlaying(), 0);
    }
    Add("Weapons/SmlArms/s.wav");
    platform::SetSoundBackend(platform::SoundBackend::None);
    ASSERT_FALSE(DirectSound::GetInstance().Create());
    Win32DirectXAnimation sounds(Sounds());
    sounds.PlaySound(1, 0);
    sounds.PlayWave("Sounds\\UI\\Message.wav");
    EXPECT_EQ(sounds.GetCountedPlaying(), 0);
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
    EXPECT_TRUE(platform::TakeSoundLog().empty());
}

TEST_F(BattleSounds, TheVolumeFollowsItsLevelIsKeptInTheProfileAndStaysWithinTheTable)
{
    Add("Weapons/SmlArms/s.wav", 1000);
    platform::Profile& profile = platform::GetApplicationProfile();
    struct Case {
        int stored;
        int level;
        int volume;
    } cases[] = {{0, 0, -10000}, {5, 5, -1000}, {2, 2, -2500}, {9, 5, -1000}, {-4, 0, -10000}};
    for (const Case& c : cases) {
        ASSERT_TRUE(profile.WriteInt("View Options", "Sound Volume", c.stored));
        Win32DirectXAnimation sounds(Sounds());
        EXPECT_EQ(sounds.GetVolumeLevel(), c.level) << c.stored;
        EXPECT_EQ(sounds.GetVolume(), c.volume) << c.stored;
        sounds.PlaySound(1, 0);
        sounds.StopAllSounds();
        ASSERT_EQ(Log().front().volume, c.volume);
    }
    {
        Win32DirectXAnimation sounds(Sounds());
        sounds.SetVolumeLevel(7);
        EXPECT_EQ(sounds.GetVolumeLevel(), 5);
        sounds.SetVolumeLevel(3);
    }
    EXPECT_EQ(profile.GetInt("View Options", "Sound Volume", -1), 3);
    // Without a stored level the animation plays at its loudest.
    profile.SetPath(folder.path + "/empty-profile");
    Win32DirectXAnimation sounds(Sounds());
    EXPECT_EQ(sounds.GetVolumeLevel(), 5);
}

TEST_F(BattleSounds, PausingAndResumingKeepWhatPlaysWhereItWas)
{
    Add("Weapons/SmlArms/s.wav", 1000);
    Win32DirectXAnimation sounds(Sounds());
    // With nothing playing, nothing happens.
    sounds.PauseSounds();
    sounds.ResumeSounds();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);

    sounds.PlaySound(1, 0);
    const Logged started = Log().at(0);
    clock.Advance(300);
    sounds.PauseSounds();
    EXPECT_EQ(Log(), (std::vector<Logged>{{"stop", started.file, 0, 0}}));
    clock.Advance(5000);
    sounds.ResumeSounds();
    EXPECT_EQ(Log(), std::vector<Logged>{started});
    EXPECT_EQ(sounds.GetCountedPlaying(), 1);
    // What is left of its 10000 frames after 300 ms at its pitch.
    const double left = (10000.0 - 0.3 * started.frequency) * 1000.0 / started.frequency;
    clock.Advance(static_cast<std::uint32_t>(left) - 1);
    sounds.PlaySound(2, 0); // a class without sounds: only the pass over what ended
    EXPECT_EQ(sounds.GetCountedPlaying(), 1);
    clock.Advance(3);
    sounds.PlaySound(2, 0);
    EXPECT_EQ(sounds.GetCountedPlaying(), 0);

    // A new level reaches what plays, paused or not.
    sounds.PlaySound(1, 0);
    sounds.PauseSounds();
    Log();
    sounds.SetVolumeLevel(1);
    sounds.ResumeSounds();
    EXPECT_EQ(Log().at(0).volume, -3000);

    // A sound stopped by a pause and still listed at the next sound counts as ended.
    sounds.PauseSounds();
    sounds.PlaySound(2, 0);
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
}

TEST_F(BattleSounds, SingleInterfaceSoundsFollowTheVolumeAndStopWithTheRest)
{
    Add("Weapons/SmlArms/s.wav", 1000);
    Win32DirectXAnimation sounds(Sounds());
    sounds.SetVolumeLevel(4);
    // A file below the program folder; here, one that is missing, and ones
    // outside it, play nothing.
    sounds.PlayWave("Sounds\\UI\\NoSuchSound.wav");
    sounds.PlayWave("/etc/passwd");
    sounds.PlayWave("..\\Sounds\\UI\\Message.wav");
    EXPECT_TRUE(Log().empty());

    // A buffer of the program's own is played at the volume, uncounted, and
    // stopped with the battle's.
    Win32DirectXSound single(Sounds() + "/Weapons/SmlArms/s.wav");
    sounds.StartSound(single.CreatePlayingBuffer());
    sounds.StartSound(nullptr);
    sounds.PlaySound(1, 0);
    EXPECT_EQ(sounds.GetPlayingCount(), 2u);
    EXPECT_EQ(sounds.GetCountedPlaying(), 1);
    const std::vector<Logged> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (Logged{"play", "Weapons/SmlArms/s.wav", -1500, kRate}));
    sounds.StopSounds();
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
    EXPECT_EQ(sounds.GetCountedPlaying(), 0);
}

} // namespace
