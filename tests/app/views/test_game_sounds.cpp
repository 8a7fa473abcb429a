// The game's sounds: a map report plays its file from below the program
// folder through the game's animation, at the volume of its level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/views/Win32GameView.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "platform/Profile.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/wave.h"

namespace {

TEST(GameSounds, AReportPlaysItsFileAndAMissingOneStaysSilent)
{
    // The backend is chosen before Create, so that the sound device is opened on the headless one,
    // whose log is read below.
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    ASSERT_TRUE(DirectSound::GetInstance().Create());
    // A profile in the temporary folder keeps the user's own settings out of the test.
    platform::GetApplicationProfile().SetPath(::testing::TempDir() + "halberd-game-sounds.profile");
    const std::filesystem::path folder = std::filesystem::path(platform::ProgramFolder()) / "Sounds" / "UI";
    // Remembered before the folders are created, so that the cleanup knows whether the folder was
    // there already.
    const bool made = !std::filesystem::exists(folder);
    std::filesystem::create_directories(folder);
    platform::WaveData wave;
    wave.samples = {0, 0, 0x20, 0};
    ASSERT_TRUE(platform::WriteWaveFile(wave, (folder / "Message.wav").string()));
    // Makes sure the strike report has no file to play.
    std::filesystem::remove(folder / "StrikeRp.wav");

    // Any existing instance is dropped first, so that GetInstance has to build one through the
    // factory installed next.
    FPAnimation::SetInstance(nullptr);
    InstallDirectXAnimationFactory();
    FPAnimation* animation = FPAnimation::GetInstance();
    ASSERT_NE(dynamic_cast<Win32DirectXAnimation*>(animation), nullptr);
    Win32GameView::SetReportLevel(3);
    Win32GameView::ShowMapReport("Game saved.", Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                                 0xFFFFC0, 1);
    Win32GameView::ShowMapReport("Strike reported.", Win32GameView::kStrikeReport, ZRPoint<int32_t>(0, 0), nullptr,
                                 0xFFFFC0, 1);
    const std::vector<std::string> log = platform::TakeSoundLog();
    // Two reports but one entry: the strike report without a file left no trace in the log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Sounds/UI/Message.wav volume -1000 frequency 22050"), std::string::npos) << log[0];

    // Volumes are in hundredths of a decibel, as DirectSound counts them: level 0 is silence at
    // -10000 and level 5 is -10 dB.
    const std::pair<int32_t, int32_t> levels[] = {{0, -10000}, {1, -3000}, {4, -1500}, {5, -1000}};
    for (const auto& [level, volume] : levels) {
        animation->SetVolumeLevel(level);
        EXPECT_EQ(animation->GetVolume(), volume) << level;
    }
    FPAnimation::SetInstance(nullptr);
    Win32GameView::ResetReports();
    std::filesystem::remove(folder / "Message.wav");
    if (made)
        std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
