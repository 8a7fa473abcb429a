// The game speed manager without a game thread: the lowest speed wins, a
// run-until counts as full speed until the clock reaches it and then pauses its
// player once, and ids without an entry read as paused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/documents/GameSpeedManager.h"
#include "scenario/model/ScenScenario.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

class SpeedManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Speeds", start, start + ZRDuration(600));
        manager.Attach(&recorder);
    }
    void TearDown() override { manager.Detach(&recorder); }

    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    GameSpeedManager manager;
    scentest::Recorder recorder;
};

TEST_F(SpeedManager, TheLowestSpeedOfAnyPlayerIsTheGamesSpeed)
{
    EXPECT_EQ(manager.GetEffectiveSpeed(), 0);
    manager.AddPlayer(0);
    manager.AddPlayer(1);
    manager.AddPlayer(1);
    manager.SetPlayerSpeed(1, 3);
    manager.SetPlayerSpeed(0, 1);
    EXPECT_EQ(manager.GetEffectiveSpeed(), 1);
    manager.SetPlayerSpeed(0, 4);
    EXPECT_EQ(manager.GetEffectiveSpeed(), 3);
    // Ids without an entry change nothing and read as paused.
    manager.SetPlayerSpeed(7, 1);
    manager.SetRunUntil(7, start + ZRDuration(5));
    EXPECT_EQ(manager.GetPlayerSpeed(7), 0);
    EXPECT_EQ(manager.GetRunUntil(7), ZRDateTime(0));
    EXPECT_EQ(manager.GetEffectiveSpeed(), 3);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(SpeedManager, ARunUntilCountsAsFullSpeedUntilTheClockReachesIt)
{
    manager.AddPlayer(0);
    manager.AddPlayer(1);
    manager.SetPlayerSpeed(0, 1);
    manager.SetPlayerSpeed(1, 4);
    manager.SetRunUntil(0, start + ZRDuration(2));
    EXPECT_EQ(manager.GetPlayerSpeed(0), 4);
    EXPECT_EQ(manager.GetEffectiveSpeed(), 4);
    builder.Root().SetCurrentTime(start + ZRDuration(1));
    EXPECT_EQ(manager.GetEffectiveSpeed(), 4);
    EXPECT_TRUE(recorder.codes.empty());

    builder.Root().SetCurrentTime(start + ZRDuration(2));
    EXPECT_EQ(manager.GetEffectiveSpeed(), 0);
    EXPECT_EQ(recorder.codes, (std::vector<int>{GameSpeedManager::kRunUntilReached}));
    EXPECT_EQ(manager.GetPlayerSpeed(0), 0);
    EXPECT_EQ(manager.GetRunUntil(0), ZRDateTime(0));
    EXPECT_EQ(manager.GetEffectiveSpeed(), 0);
    EXPECT_EQ(recorder.codes.size(), 1u);
}

// Applying records the speed and tells of each change once; a speed that is
// no longer the effective one is not applied. Setting a speed clears the
// run-until.
TEST_F(SpeedManager, OnlyTheCurrentSpeedIsAppliedAndEachChangeToldOnce)
{
    manager.AddPlayer(0);
    manager.SetPlayerSpeed(0, 2);
    EXPECT_EQ(manager.PollSpeed(), 2);
    EXPECT_EQ(manager.PollSpeed(), 2);
    EXPECT_EQ(recorder.codes, (std::vector<int>{GameSpeedManager::kSpeedApplied}));
    EXPECT_EQ(recorder.arguments[0], reinterpret_cast<void*>(2));
    manager.ApplySpeed(3);
    EXPECT_EQ(manager.GetAppliedSpeed(), 2);
    manager.SetRunUntil(0, start + ZRDuration(10));
    manager.SetPlayerSpeed(0, 1);
    EXPECT_EQ(manager.GetRunUntil(0), ZRDateTime(0));
    EXPECT_EQ(manager.PollSpeed(), 1);
    EXPECT_EQ(recorder.codes.size(), 2u);
}

// Without a running game thread a pause and the clearing return at once.
TEST_F(SpeedManager, WaitsEndWhenNoGameThreadRuns)
{
    manager.AddPlayer(0);
    manager.SetPlayerSpeed(0, 3);
    manager.SetPlayerSpeed(0, 0);
    EXPECT_FALSE(manager.IsApplied());
    manager.ClearSpeeds();
    EXPECT_EQ(manager.GetEffectiveSpeed(), 0);
    EXPECT_EQ(manager.GetPlayerSpeed(0), 0);
}

// A paused game thread's sleep ends when a speed is set, not at its end, and a
// pause waits until the thread has applied it.
TEST_F(SpeedManager, APausedLoopWakesForANewSpeedAndAPauseWaitsForItsApplying)
{
    using Clock = std::chrono::steady_clock;
    manager.AddPlayer(0);
    manager.SetGameThreadRunning(true);
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    std::thread loop([&] {
        while (!stop) {
            const int32_t speed = manager.PollSpeed();
            seen = speed;
            if (speed == 0)
                manager.SleepWhilePaused(60000);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // the loop is asleep before the speed is set
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point set = Clock::now();
    manager.SetPlayerSpeed(0, 2);
    while (seen != 2 && Clock::now() - set < std::chrono::seconds(20))
        std::this_thread::yield();
    EXPECT_EQ(seen.load(), 2);
    EXPECT_LT(Clock::now() - set, std::chrono::seconds(10));

    manager.SetPlayerSpeed(0, 0);
    EXPECT_TRUE(manager.IsApplied());
    EXPECT_EQ(manager.GetAppliedSpeed(), 0);
    stop = true;
    manager.SetPlayerSpeed(0, 1); // wakes the loop to see the stop
    loop.join();
    manager.SetGameThreadRunning(false);
}

} // namespace
