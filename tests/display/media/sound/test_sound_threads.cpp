// The battle sounds from two threads at once: the game thread's fire sounds
// while the user-interface thread starts single sounds, pauses and resumes
// and lets the clock run, all under the sounds' own lock.
#include "SoundTestSupport.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "display/media/sound/Win32DirectXSound.h"

namespace {

class SoundThreads : public soundtest::SoundFixture {};

TEST_F(SoundThreads, TheGameThreadsSoundsAndTheInterfacesSingleSoundsShareTheLock)
{
    for (int soundClass = 1; soundClass <= 10; ++soundClass)
        Add(std::string(Win32DirectXAnimation::kClassFolders[soundClass]) + "/s.wav", 40);
    Add("UI/Message.wav", 40);
    Win32DirectXAnimation sounds(Sounds());
    Win32DirectXSound single(Sounds() + "/UI/Message.wav");
    constexpr int kRounds = 400;

    std::atomic<int> mostCounted{0};
    std::thread game([&] {
        for (int i = 0; i < kRounds; ++i) {
            sounds.PlaySound(1 + i % 10, i % 3);
            const int counted = sounds.GetCountedPlaying();
            if (counted > mostCounted.load())
                mostCounted.store(counted);
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        sounds.StartSound(single.CreatePlayingBuffer());
        if (i % 50 == 10)
            sounds.PauseSounds();
        if (i % 50 == 20)
            sounds.ResumeSounds();
        clock.Advance(3);
    }
    game.join();
    EXPECT_LE(mostCounted.load(), Win32DirectXAnimation::kMaxPlaying);

    const std::vector<std::string> started = Started();
    // Each started once, and again at each resume while it played.
    EXPECT_GE(std::count(started.begin(), started.end(), "UI/Message.wav"), kRounds);
    EXPECT_GT(started.size(), std::size_t(kRounds));
    sounds.StopAllSounds();
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
    EXPECT_EQ(sounds.GetCountedPlaying(), 0);
}

} // namespace
