// The bundled demo as a single-player game, played on the game loop's thread at
// speed 2 with the manual clock: every minute's digest equals the minute
// driver's for the seed, and the game then stops well within its grace.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LoopTestSupport.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

namespace {

using looptest::PumpUntil;
using scentest::HeadlessDemo;

constexpr int32_t kSeed = 4711;
constexpr int kMinutes = 120;

// Plays the minutes that the game thread completes: the digest of each as
// 9003 arrives (the model is quiet then), and the air strike before its minute.
class MinuteWatcher : public ZRObserver {
public:
    MinuteWatcher(HeadlessDemo& demo, GameDocument& document) : demo(demo), document(document) {}
    void Update(int code, void*) override
    {
        if (code != GameEventThread::kMinuteDoneAfter || digests.size() >= size_t(kMinutes))
            return;
        digests.push_back(demo.AfterMinute());
        if (digests.size() == size_t(kMinutes))
            document.SetGameSpeed(0);
        else
            demo.BeforeMinute();
    }
    HeadlessDemo& demo;
    GameDocument& document;
    std::vector<std::string> digests;
};

TEST(DemoOnThread, EveryMinuteMatchesTheMinuteDriverAndTheGameStops)
{
    std::vector<std::string> expected;
    {
        HeadlessDemo demo(HALBERD_PROGRAM_DIR, kSeed);
        expected = demo.Run(kMinutes);
    }
    ASSERT_EQ(expected.size(), size_t(kMinutes));

    platform::ManualClock clock(1000);
    platform::ScopedClock scopedClock(clock);
    GNSinglePlayerNetwork network(false);
    HeadlessDemo demo(HALBERD_PROGRAM_DIR, kSeed);
    GameDocument& document = demo.Game();
    ASSERT_NE(document.GetHumanPlayer(), nullptr);
    MinuteWatcher watcher(demo, document);
    document.Attach(&watcher);
    document.StartGameLoop();
    demo.BeforeMinute();
    document.SetGameSpeed(2);
    ASSERT_TRUE(PumpUntil([&] { return watcher.digests.size() == size_t(kMinutes); }, 600000));
    EXPECT_EQ(document.GetEffectiveSpeed(), 0);
    for (int minute = 0; minute < kMinutes; ++minute)
        ASSERT_EQ(watcher.digests[minute], expected[minute]) << "minute " << minute + 1;

    const auto began = std::chrono::steady_clock::now();
    document.StopGame();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_EQ(document.GetEventThread(), nullptr);
    document.Detach(&watcher);
}

} // namespace
