// The demo played on the game loop's thread with the game's battle sounds on
// the headless back end and the manual clock: a bombardment's explosion plays
// its sound on the user-interface thread, pausing the game stops it, resuming
// plays it on, and stopping the game stops every sound, all read from the log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/documents/GameDocument.h"
#include "display/animation/GameAnimManager.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "foundation/base/ZRObserver.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/crt_random.h"
#include "platform/sound.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"
#include "support/TemporaryFolder.h"

namespace {

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ZRDeferredNotifications::Deliver();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
}

// A manual clock that the game thread's sleeps move on until it is frozen;
// then they wait a real millisecond and the time stands still, so that a sound
// playing then plays until it is stopped.
class FreezableClock final : public platform::Clock {
public:
    std::uint32_t Ticks() const override { return ticks.load(); }
    void Sleep(std::uint32_t ms) override
    {
        if (frozen.load())
            platform::SleepReal(1);
        else
            ticks.fetch_add(ms);
    }
    bool IsManual() const override { return true; }
    void Freeze() { frozen.store(true); }

private:
    std::atomic<std::uint32_t> ticks{1000};
    std::atomic<bool> frozen{false};
};

// Every line of the log with the thread that wrote it; the first sound that
// the user-interface thread starts freezes the clock.
class ThreadLog {
public:
    struct Line {
        std::thread::id thread;
        std::string text;
    };
    ThreadLog(FreezableClock& clock, std::thread::id ui)
    {
        platform::SetSoundLogSink([this, &clock, ui](const std::string& text) {
            if (std::this_thread::get_id() == ui && text.rfind("play ", 0) == 0)
                clock.Freeze();
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back({std::this_thread::get_id(), text});
        });
    }
    ~ThreadLog() { platform::SetSoundLogSink(nullptr); }
    std::vector<Line> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(lines, {});
    }

private:
    std::mutex mutex;
    std::vector<Line> lines;
};

// The air strike before its minute, as the demo's player calls it in.
class StrikeCaller : public ZRObserver {
public:
    explicit StrikeCaller(scentest::HeadlessDemo& demo) : demo(demo) {}
    void Update(int code, void*) override
    {
        if (code == GameDocument::kMinuteCompletedAfter) {
            demo.AfterMinute();
            demo.BeforeMinute();
        }
    }
    scentest::HeadlessDemo& demo;
};

bool Contains(const std::vector<ThreadLog::Line>& lines, const std::string& text)
{
    for (const ThreadLog::Line& line : lines)
        if (line.text.rfind(text, 0) == 0)
            return true;
    return false;
}

TEST(SoundsInGame, ABombardmentSoundsAndFollowsPauseResumeAndTheEndOfTheGame)
{
    testsupport::TemporaryFolder folder("sounds-in-game");
    platform::GetApplicationProfile().SetPath(folder.path + "/profile");
    FreezableClock clock;
    platform::ScopedClock scopedClock(clock);
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    ASSERT_TRUE(DirectSound::GetInstance().Create());
    platform::SeedRand(7);
    const std::thread::id ui = std::this_thread::get_id();
    ThreadLog log(clock, ui);
    GNSinglePlayerNetwork network(false);
    scentest::HeadlessDemo demo(HALBERD_PROGRAM_DIR, 4711);
    GameDocument& document = demo.Game();
    // The game's own sounds in place of the demo's silent animation.
    auto owned = std::make_unique<Win32DirectXAnimation>(std::string(HALBERD_PROGRAM_DIR) + "/Sounds/InGame");
    Win32DirectXAnimation& sounds = *owned;
    FPAnimation::SetInstance(std::move(owned));
    // As the game's start does: the animation steps with the game.
    document.Attach(&GameAnimManager::GetInstance());
    StrikeCaller caller(demo);
    document.Attach(&caller);
    document.StartGameLoop();
    demo.BeforeMinute();
    document.SetGameSpeed(2);

    // The first sound started on this thread is an explosion's.
    std::string file;
    std::vector<ThreadLog::Line> lines;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const ThreadLog::Line& line : log.Take()) {
                lines.push_back(line);
                if (file.empty() && line.thread == ui && line.text.rfind("play ", 0) == 0)
                    file = line.text.substr(5, line.text.find(" volume ") - 5);
            }
            return !file.empty();
        },
        600000));
    document.SetGameSpeed(0);
    EXPECT_NE(file.find("/Sounds/InGame/"), std::string::npos) << file;
    // The game's fire sounds came from the game thread before it.
    bool fromGameThread = false;
    for (const ThreadLog::Line& line : lines)
        fromGameThread = fromGameThread || (line.thread != ui && line.text.rfind("play ", 0) == 0);
    EXPECT_TRUE(fromGameThread);

    // Waits for a line that begins with the text.
    auto awaitLine = [&](const std::string& text) {
        return PumpUntil(
            [&] {
                bool found = false;
                for (const ThreadLog::Line& line : log.Take())
                    found = found || line.text.rfind(text, 0) == 0;
                return found;
            },
            60000);
    };
    // Paused: stopped where it was; resumed: played on; the game's end stops it.
    EXPECT_TRUE(awaitLine("stop " + file));
    document.SetGameSpeed(2);
    EXPECT_TRUE(awaitLine("play " + file));
    document.StopGame();
    EXPECT_TRUE(Contains(log.Take(), "stop " + file));
    EXPECT_EQ(sounds.GetPlayingCount(), 0u);
    EXPECT_EQ(sounds.GetCountedPlaying(), 0);
    document.Detach(&caller);
    FPAnimation::SetInstance(nullptr);
}

} // namespace
