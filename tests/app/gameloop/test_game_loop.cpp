// The game loop on its thread, paced by a manual clock: sub-steps per tick by
// speed, the tick cap at full speed, a lowered speed mid-tick, player actions
// while paused and while saving, a refused minute, the end of the game, the
// pause that waits for the thread, and the stop, also after an exception.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../DriverTestEvents.h"
#include "LoopTestSupport.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/GameSpeedManager.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObject.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/FGSaveInProgress.h"
#include "platform/debug_output.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using looptest::LoopRecorder;
using looptest::LoopTestAction;
using looptest::PumpUntil;
using scentest::At;

constexpr int kSubStepDone = GameEventThread::kSubStepDone;
constexpr int kTickDone = GameEventThread::kTickDone;

// Counts the battle sounds' pauses and resumes.
class SoundCounter : public FPAnimation {
public:
    void PlaySound(int32_t, int32_t) override {}
    void PauseSounds() override { ++(*pauses); }
    void ResumeSounds() override { ++(*resumes); }
    int32_t GetVolume() override { return 0; }
    void ApplyVolume() override {}
    std::shared_ptr<int> pauses = std::make_shared<int>(0);
    std::shared_ptr<int> resumes = std::make_shared<int>(0);
};

// A session whose next minute waits for the test's word.
class GatedNetwork : public GNNetwork {
public:
    bool IsSavedGame() const override { return false; }
    int IsMultiplayer() const override { return 0; }
    int32_t GetLocalUserId() const override { return 0; }
    void GetUserIds(std::vector<int32_t>& ids) const override { ids.push_back(0); }
    bool Start() override { return false; }
    void GetScenarioOptions(GNScenarioOptions&) const override {}
    void SetScenarioOptions(const GNScenarioOptions&) override {}
    void GetGameSettings(GNGameSettings&) const override {}
    void SubmitAction(GNAction& action) override { QueueAction(GNSinglePlayerNetwork::Clone(action)); }
    GameDocument* GetGameDocument() const override { return nullptr; }
    bool HasGameDocument() const override { return false; }
    bool MayStartNextMinute() override { return open.load(); }
    std::atomic<bool> open{false};
};

class GameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriverTestEvent::StaticClass();
        start = At(1944, 6, 6, 6, 0);
        builder.Settings("Loop", start, start + ZRDuration(600));
        document.Attach(&recorder);
    }
    void TearDown() override
    {
        document.StopGame();
        document.Detach(&recorder);
    }

    void StartLoop(std::unique_ptr<GNNetwork> session = nullptr)
    {
        network = session ? std::move(session) : std::make_unique<GNSinglePlayerNetwork>(false);
        document.StartGameLoop();
        document.GetSpeedManager()->Attach(&speedRecorder);
    }
    // The clock-ordered ticks of the record from the second on: the number of
    // sub-steps within each and its length.
    struct Tick {
        int subSteps;
        uint32_t length;
    };
    std::vector<Tick> Ticks() const
    {
        const std::vector<size_t> ends = recorder.Positions(kTickDone);
        std::vector<Tick> ticks;
        for (size_t t = 2; t < ends.size(); ++t) {
            int subSteps = 0;
            for (size_t i = ends[t - 1] + 1; i < ends[t]; ++i)
                subSteps += recorder.noted[i].code == kSubStepDone;
            ticks.push_back(Tick{subSteps, recorder.noted[ends[t]].ticks - recorder.noted[ends[t - 1]].ticks});
        }
        return ticks;
    }
    bool PumpTicks(int count)
    {
        return PumpUntil([&] { return recorder.Count(kTickDone) >= count; });
    }
    // An event due now that runs the step when the game thread processes it.
    void Due(std::function<void(DriverTestEvent&)> step)
    {
        CPtr<DriverTestEvent> event(new DriverTestEvent());
        builder.Database().Add(event.Get());
        event->SetTime(builder.Root().GetCurrentTime());
        event->onProcess = std::move(step);
        builder.Root().ScheduleEvent(event.Get());
    }

    platform::ManualClock clock{5000};
    platform::ScopedClock scopedClock{clock};
    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    scentest::TestGameDocument document;
    std::unique_ptr<GNNetwork> network;
    LoopRecorder recorder{clock};
    LoopRecorder speedRecorder{clock};
};

// Speeds 1, 2 and 3 run 1, 6 and 25 sub-steps a tick of 100 ms; without units
// a minute has 42, and its last sends 9004, 9001 and 9003 in that order.
TEST_F(GameLoop, EachSpeedRunsItsSubStepsInATickOfOneHundredMilliseconds)
{
    StartLoop();
    EXPECT_EQ(document.GetEventThread()->GetSubStepsPerMinute(), 42);
    for (const auto& [speed, perTick] : std::vector<std::pair<int, int>>{{1, 1}, {2, 6}, {3, 25}}) {
        SCOPED_TRACE(speed);
        document.SetGameSpeed(speed);
        recorder.noted.clear();
        ASSERT_TRUE(PumpTicks(6));
        for (const Tick& tick : Ticks()) {
            EXPECT_EQ(tick.subSteps, perTick);
            EXPECT_EQ(tick.length, GameEventThread::kTickMs);
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(GameEventThread::kMinuteDone) >= 2; }));
    for (size_t at : recorder.Positions(GameEventThread::kMinuteDone)) {
        ASSERT_GT(at, 0u);
        ASSERT_LT(at + 1, recorder.noted.size());
        EXPECT_EQ(recorder.noted[at - 1].code, kSubStepDone);
        EXPECT_EQ(recorder.noted[at + 1].code, GameEventThread::kMinuteDoneAfter);
    }
}

// Advances the clock as each sub-step ends, heard on the game thread itself:
// advanced from the test's thread instead, the game thread could read the
// clock before or after a sub-step's advance, depending on the load.
class SubStepWork : public ZRObserver {
public:
    explicit SubStepWork(platform::ManualClock& clock) : clock(clock) {}
    void Update(int code, void*) override
    {
        if (code == kSubStepDone)
            clock.Advance(30);
    }
    platform::ManualClock& clock;
};

// At full speed a tick ends once 500 ms of work have passed, here 30 ms a
// sub-step.
TEST_F(GameLoop, FullSpeedEndsATickAfterFiveHundredMillisecondsOfWork)
{
    std::unique_ptr<SubStepWork> work;
    std::atomic<bool> working{false};
    Due([&](DriverTestEvent&) {
        work = std::make_unique<SubStepWork>(clock);
        document.GetEventThread()->Attach(work.get());
        working = true;
    });
    StartLoop();
    document.SetGameSpeed(1);
    ASSERT_TRUE(PumpUntil([&] { return working.load(); }));
    document.SetGameSpeed(4);
    recorder.noted.clear();
    ASSERT_TRUE(PumpTicks(6));
    for (const Tick& tick : Ticks()) {
        EXPECT_GT(tick.length, GameEventThread::kLongestTickMs);
        EXPECT_LE(tick.length, GameEventThread::kLongestTickMs + 2 * 30);
        EXPECT_LE(tick.subSteps, 18);
    }
    document.StopGame();
}

// Lowering speed 4 to 1 in the middle of a tick lets one more sub-step run.
TEST_F(GameLoop, LoweringTheSpeedMidTickLetsOneMoreSubStepRun)
{
    StartLoop();
    document.SetGameSpeed(4);
    ASSERT_TRUE(PumpTicks(1));
    int sinceTick = 0;
    bool lowered = false;
    int afterLowering = -1;
    recorder.hook = [&](int code) {
        if (code == kTickDone) {
            if (lowered && afterLowering < 0)
                afterLowering = sinceTick;
            sinceTick = 0;
        } else if (code == kSubStepDone && ++sinceTick == 3 && !lowered) {
            lowered = true;
            sinceTick = 0;
            document.SetGameSpeed(1);
        }
    };
    ASSERT_TRUE(PumpUntil([&] { return afterLowering >= 0; }));
    EXPECT_EQ(afterLowering, 1);
}

// While paused an action runs at the next cycle, within about 100 ms, except
// during a save, after which it runs at once.
TEST_F(GameLoop, APausedGameExecutesActionsUnlessItIsBeingSaved)
{
    StartLoop();
    ASSERT_EQ(document.GetEffectiveSpeed(), 0);
    LoopTestAction action;
    action.tag = 1;
    uint32_t submitted = clock.Ticks();
    network->SubmitAction(action);
    ASSERT_TRUE(PumpUntil([] { return LoopTestAction::CountExecuted() == 1; }));
    std::vector<LoopTestAction::Run> runs = LoopTestAction::TakeExecuted();
    EXPECT_EQ(runs[0].tag, 1);
    EXPECT_LE(runs[0].ticks - submitted, 2 * GameEventThread::kTickMs);

    {
        FGSaveInProgress::Scope saving;
        ASSERT_TRUE(saving.Acquired());
        action.tag = 2;
        submitted = clock.Ticks();
        network->SubmitAction(action);
        PumpUntil([&] { return clock.Ticks() - submitted > 2000; });
        EXPECT_EQ(LoopTestAction::CountExecuted(), 0u);
    }
    ASSERT_TRUE(PumpUntil([] { return LoopTestAction::CountExecuted() == 1; }));
    EXPECT_EQ(LoopTestAction::TakeExecuted()[0].tag, 2);
    // The submitted object is the caller's and untouched.
    EXPECT_EQ(action.GetReferenceCount(), 0);
}

// A minute the session refuses runs no sub-step and sends no 9004; the ticks
// go on, and the minute starts once allowed.
TEST_F(GameLoop, ARefusedMinuteSendsNoSubStepNotice)
{
    auto gated = std::make_unique<GatedNetwork>();
    GatedNetwork* gate = gated.get();
    StartLoop(std::move(gated));
    document.SetGameSpeed(2);
    ASSERT_TRUE(PumpTicks(5));
    EXPECT_EQ(recorder.Count(kSubStepDone), 0);
    EXPECT_EQ(document.GetEventThread()->GetSubStepIndex(), 0);
    gate->open.store(true);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(kSubStepDone) > 0; }));
}

// An event that ends the game stops its sub-step: the game is concluded once,
// and the loop goes on ticking without sub-steps.
TEST_F(GameLoop, AnEventThatEndsTheGameConcludesItOnce)
{
    Due([](DriverTestEvent&) { ScenScenario::Get()->SetGameOver(); });
    StartLoop();
    document.SetGameSpeed(3);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(ScenScenario::kGameOverNotice) == 1; }));
    const int subSteps = recorder.Count(kSubStepDone);
    const int ticks = recorder.Count(kTickDone);
    ASSERT_TRUE(PumpTicks(ticks + 5));
    EXPECT_EQ(recorder.Count(ScenScenario::kGameOverNotice), 1);
    EXPECT_EQ(recorder.Count(kSubStepDone), subSteps);
    EXPECT_EQ(builder.Root().GetCurrentTime(), start);
}

// A pause returns once the thread has applied speed 0; 9007 carries each
// applied speed, and the sounds pause and resume with it.
TEST_F(GameLoop, APauseReturnsOnceTheThreadHasAppliedIt)
{
    auto sounds = std::make_unique<SoundCounter>();
    const std::shared_ptr<int> pauses = sounds->pauses;
    const std::shared_ptr<int> resumes = sounds->resumes;
    FPAnimation::SetInstance(std::move(sounds));
    StartLoop();
    document.SetGameSpeed(3);
    ASSERT_TRUE(PumpTicks(3));
    document.SetGameSpeed(0);
    GameSpeedManager& manager = *document.GetSpeedManager();
    EXPECT_TRUE(manager.IsApplied());
    EXPECT_EQ(manager.GetAppliedSpeed(), 0);
    // No sub-step runs once the pause has returned.
    ZRDeferredNotifications::Deliver();
    const int subSteps = recorder.Count(kSubStepDone);
    PumpUntil([&] { return false; }, 200);
    EXPECT_EQ(recorder.Count(kSubStepDone), subSteps);
    document.SetGameSpeed(1);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(GameSpeedManager::kSpeedApplied) >= 3; }));
    std::vector<intptr_t> applied;
    for (size_t at : recorder.Positions(GameSpeedManager::kSpeedApplied))
        applied.push_back(recorder.noted[at].argument);
    EXPECT_EQ(applied, (std::vector<intptr_t>{3, 0, 1}));
    EXPECT_EQ(*pauses, 1);
    EXPECT_EQ(*resumes, 2);
    document.StopGame();
    FPAnimation::SetInstance(nullptr);
}

// The first resume runs at speed 2; a pause from speed 3 with a run-until
// pending and the resume after it bring both back; setting the same speed
// again sends nothing.
TEST_F(GameLoop, TogglePauseRestoresTheSpeedAndTheRunUntil)
{
    StartLoop();
    document.TogglePause();
    EXPECT_EQ(document.GetLocalSpeed(), 2);
    const int notices = recorder.Count(GameDocument::kLocalSpeedChanged);
    document.SetGameSpeed(2);
    EXPECT_EQ(recorder.Count(GameDocument::kLocalSpeedChanged), notices);

    document.SetGameSpeed(3);
    document.TogglePause();
    document.TogglePause();
    EXPECT_EQ(document.GetLocalSpeed(), 3);
    EXPECT_EQ(document.GetRunUntil(0), ZRDateTime(0));

    const ZRDateTime until = builder.Root().GetCurrentTime() + ZRDuration(30);
    document.SetRunUntil(until);
    document.TogglePause();
    EXPECT_EQ(document.GetLocalSpeed(), 0);
    EXPECT_EQ(document.GetRunUntil(0), ZRDateTime(0));
    document.TogglePause();
    // Within the run-until the player counts as full speed.
    EXPECT_EQ(document.GetLocalSpeed(), 4);
    EXPECT_EQ(document.GetRunUntil(0), until);
}

// Stopping ends the thread and leaves nothing; the speed commands read 0.
// A thread that an exception ended lets a pause and the stop return.
TEST_F(GameLoop, StopReturnsAlsoAfterAnExceptionEndedTheThread)
{
    std::vector<std::string> debugLines;
    platform::DebugSink previous =
        platform::SetDebugSink([&](const std::string& text) { debugLines.push_back(text); });
    SetThreadExceptionFilter([](std::exception_ptr) { return 1; });
    Due([](DriverTestEvent&) { throw std::runtime_error("the model broke"); });
    StartLoop();
    GameSpeedManager* manager = document.GetSpeedManager();
    document.SetGameSpeed(1);
    ASSERT_TRUE(PumpUntil([&] { return !manager->IsGameThreadRunning(); }));

    auto stopped = std::async(std::launch::async, [&] {
        document.SetGameSpeed(0);
        document.StopGame();
    });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    stopped.get();
    EXPECT_EQ(document.GetEventThread(), nullptr);
    EXPECT_EQ(document.GetSpeedManager(), nullptr);
    EXPECT_FALSE(document.IsGameRunning());
    EXPECT_EQ(document.GetEffectiveSpeed(), 0);
    EXPECT_EQ(document.GetLocalSpeed(), 0);
    SetThreadExceptionFilter(nullptr);
    platform::SetDebugSink(previous);
    ASSERT_EQ(debugLines.size(), 1u);
    EXPECT_EQ(debugLines[0], "The game loop stopped: the model broke");
}

// An event slower than 500 ms is named on the debug output with its game time,
// class and id; processing goes on.
TEST_F(GameLoop, ASlowEventIsReportedOnTheDebugOutput)
{
    std::vector<std::string> debugLines;
    platform::DebugSink previous =
        platform::SetDebugSink([&](const std::string& text) { debugLines.push_back(text); });
    int32_t slowId = 0;
    Due([&](DriverTestEvent& event) {
        slowId = event.GetObjectID();
        clock.Advance(501);
    });
    Due([&](DriverTestEvent&) { clock.Advance(500); });
    StartLoop();
    document.SetGameSpeed(1);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(kSubStepDone) >= 1; }));
    document.StopGame();
    platform::SetDebugSink(previous);
    ASSERT_EQ(debugLines.size(), 1u);
    EXPECT_EQ(debugLines[0], "WARNING: D1, 06:00: A DriverTestEvent (ID=" + std::to_string(slowId) +
                                 ") took 501 milliseconds to process.");
}

// Where an animation object's sub-steps ran and where it was deleted.
struct StepPlaces {
    std::atomic<int> onGameThread{0}, onTestThread{0};
    std::atomic<bool> deletedOnTestThread{false};
    std::thread::id test = std::this_thread::get_id();
};

class StepProbe : public GameAnimObject {
public:
    StepProbe(std::shared_ptr<StepPlaces> places, bool beside) : m_places(std::move(places)), m_beside(beside) {}
    ~StepProbe() override { m_places->deletedOnTestThread = std::this_thread::get_id() == m_places->test; }
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void StepUpdate() override
    {
        ++(std::this_thread::get_id() == m_places->test ? m_places->onTestThread : m_places->onGameThread);
    }
    void MinuteUpdate() override {}
    bool StepsBesideInterface() const override { return m_beside; }

private:
    std::shared_ptr<StepPlaces> m_places;
    bool m_beside;
};

// Nobody watching, the game thread steps the document's animation itself
// and the interface hears no sub-step, only the minutes; an object that must
// step on the interface's thread or a watched game send every sub-step there
// as before. A dead object is passed over there and deleted by the
// interface's own walk of the minute.
TEST_F(GameLoop, WithoutADisplayTheGameThreadStepsTheAnimationWhenEveryObjectMay)
{
    struct Case {
        const char* name;
        bool unwatched;
        bool beside;
        bool deadObject;
        bool onGameThread;
    };
    const Case cases[] = {
        {"unwatched", true, true, false, true},
        {"watched", false, true, false, false},
        {"an object that steps only on the interface's thread", true, false, false, false},
        {"a dead object", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameAnimForceData::SetUnwatched(c.unwatched);
        GameAnimManager& animation = GameAnimManager::GetInstance();
        auto places = std::make_shared<StepPlaces>();
        auto dead = std::make_shared<StepPlaces>();
        animation.AddObject(new StepProbe(places, c.beside), 0);
        if (c.deadObject) {
            auto* gone = new StepProbe(dead, true);
            gone->Kill();
            animation.AddObject(gone, 0);
        }
        document.Attach(&animation);
        recorder.noted.clear();
        StartLoop();
        document.SetGameSpeed(4);
        const bool played = PumpUntil([&] {
            return places->onGameThread + places->onTestThread >= 60 && recorder.Count(GameEventThread::kMinuteDone) >= 1;
        });
        // Sampled before the stop: in a watched game both count on this thread.
        const int heard = recorder.Count(kSubStepDone);
        const int steps = places->onTestThread;
        document.StopGame();
        ZRDeferredNotifications::Deliver();
        // Before the manager's end, which deletes whatever is left.
        const bool deadDeleted = dead->deletedOnTestThread;
        const int objectsLeft = int(animation.GetObjects().size());
        document.Detach(&animation);
        GameAnimManager::DestroyInstance();
        GameAnimForceData::SetUnwatched(false);
        ASSERT_TRUE(played);
        if (c.onGameThread) {
            EXPECT_EQ(places->onTestThread, 0);
            EXPECT_EQ(recorder.Count(kSubStepDone), 0);
            EXPECT_EQ(objectsLeft, 1);
            if (c.deadObject)
                EXPECT_TRUE(deadDeleted);
        } else {
            EXPECT_EQ(places->onGameThread, 0);
            EXPECT_EQ(heard, steps);
        }
        EXPECT_GE(recorder.Count(GameEventThread::kMinuteDone), 1);
    }
}

} // namespace
