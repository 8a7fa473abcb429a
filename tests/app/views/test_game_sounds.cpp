// The game's sounds: a map report plays its file from below the program
// folder through the game's animation, at the volume of its notch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/views/Win32GameView.h"
#include "display/sound/Win32DirectXSound.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/wave.h"

namespace {

TEST(GameSounds, AReportPlaysItsFileAndAMissingOneStaysSilent)
{
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    const std::filesystem::path folder = std::filesystem::path(platform::ProgramFolder()) / "Sounds" / "UI";
    const bool made = !std::filesystem::exists(folder);
    std::filesystem::create_directories(folder);
    platform::WaveData wave;
    wave.samples = {0, 0, 0x20, 0};
    ASSERT_TRUE(platform::WriteWaveFile(wave, (folder / "Message.wav").string()));
    std::filesystem::remove(folder / "StrikeRp.wav");

    InstallDirectXAnimationFactory();
    FPAnimation* animation = FPAnimation::GetInstance();
    ASSERT_NE(dynamic_cast<Win32DirectXAnimation*>(animation), nullptr);
    Win32GameView::SetReportLevel(3);
    Win32GameView::ShowMapReport("Game saved.", Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                                 0xFFFFC0, 1);
    Win32GameView::ShowMapReport("Strike reported.", Win32GameView::kStrikeReport, ZRPoint<int32_t>(0, 0), nullptr,
                                 0xFFFFC0, 1);
    const std::vector<std::string> log = platform::TakeSoundLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Sounds/UI/Message.wav"), std::string::npos);

    const std::pair<int32_t, int32_t> notches[] = {{0, -10000}, {1, -2400}, {4, -600}, {5, 0}};
    for (const auto& [notch, volume] : notches) {
        animation->SetVolumeLevel(notch);
        EXPECT_EQ(animation->GetVolume(), volume) << notch;
    }
    FPAnimation::SetInstance(nullptr);
    Win32GameView::ResetReports();
    std::filesystem::remove(folder / "Message.wav");
    if (made)
        std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
