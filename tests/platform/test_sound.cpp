#include "platform/sound.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Sound, HeadlessLogsWhatWouldPlay)
{
    SetSoundBackend(SoundBackend::Headless);
    EXPECT_TRUE(PlaySystemSound("SystemExclamation", SND_ALIAS | SND_ASYNC | SND_NOSTOP));
    Beep();
    EXPECT_TRUE(PlaySystemSound("NoSuchAlias", SND_ALIAS | SND_ASYNC));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"SystemExclamation", "SystemDefault", "SystemDefault"}));

    SetHeadlessSoundBusy(true);
    EXPECT_FALSE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"SystemAsterisk"}));
}

TEST(Sound, SilentWithoutADevice)
{
    SetSoundBackend(SoundBackend::None);
    EXPECT_FALSE(PlaySystemSound("SystemAsterisk", SND_ALIAS | SND_ASYNC));
    Beep();
    EXPECT_TRUE(TakeSoundLog().empty());
    SetSoundBackend(SoundBackend::Headless);
}
