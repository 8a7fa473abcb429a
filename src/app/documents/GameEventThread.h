#pragma once
// The simulation loop of a running game. A game minute is cut into sub-steps
// that grow with the number of units; each sub-step processes the scenario
// events due in the minute whose ordering value falls within its share of it,
// and the last one moves the clock on.
//
// Made with a speed manager it is the game's own thread: every cycle it takes
// the effective speed, executes the queued player actions, runs as many
// sub-steps as the speed allows in a tick of 100 ms on the program's clock and
// then waits until the user interface has taken every notification the cycle
// queued, so that the user interface reads the model only between cycles.
// Made without one it runs the same sub-step code on the caller's thread, for
// the model's tests and benchmarks.
#include <atomic>
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/Thread.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRObserver.h"

class GameSpeedManager;
class ScenEvent;
class ScenScenario;

class GameEventThread : public Thread, public ZRSubject {
public:
    // Codes sent to the observers of the current game document.
    static constexpr int kSubStepDone = 9004;
    static constexpr int kMinuteDone = 9001;
    static constexpr int kMinuteDoneAfter = 9003;
    static constexpr int kTickDone = 9005;
    // A tick is 100 ms; at full speed it ends after 500 ms of sub-steps.
    static constexpr uint32_t kTickMs = 100;
    static constexpr uint32_t kLongestTickMs = 500;
    // Events slower than this are reported on the debug output.
    static constexpr uint32_t kSlowEventMs = 500;
    // A stop not honoured within this becomes a hard stop.
    static constexpr uint32_t kStopGraceMs = 10000;

    // The thread-free loop.
    GameEventThread() = default;
    // The game's thread, made waiting; its notifications go to its own
    // subject, which the game document forwards.
    explicit GameEventThread(GameSpeedManager* speedManager) : m_speedManager(speedManager) {}
    GameEventThread(const GameEventThread&) = delete;
    GameEventThread& operator=(const GameEventThread&) = delete;
    // A thread still running is stopped hard first.
    ~GameEventThread() override;

    // Sub-steps a tick at the speeds 0 to 4.
    static int32_t GetSubStepsPerTick(int32_t speed);
    // (unitCount / 40 + 6) x 7: 42 below 40 units, 49 for 40 to 79.
    static int32_t GetSubStepsFor(int32_t unitCount);
    // Counts the real units of the current scenario's database for the
    // sub-steps per minute and gives the animation the length of one; the
    // game's thread then starts.
    void Start();
    // On the user-interface thread: the speeds cleared (waiting for the pause),
    // the stop asked for, and after 10 s of waiting the hard stop.
    void Stop();
    bool IsStopRequested() const { return m_stopRequested.load(); }

    int32_t GetSubStepsPerMinute() const { return m_subStepsPerMinute; }
    int32_t GetSubStepIndex() const { return m_subStepIndex; }

    // One cycle of the loop without pacing or player actions: a sub-step while
    // the scenario runs, then the game's conclusion once it is over.
    void RunCycle();
    // Cycles until the current minute is done or the scenario is over; false
    // when it is over.
    bool RunMinute();

    void RunSubStep();
    // Held by the game's thread while it runs the player actions and a
    // sub-step of a cycle, never while it sleeps or waits for the user
    // interface. The user interface holds it for its own short queries of the
    // shared model (the map tools' searches and sight lines), which then never
    // run beside a cycle; it waits at most for the sub-step under way.
    static ThreadResource& GetModelLock();
    void ProcessDueEvents(const ZRDateTime& now, CPodFloat limit);
    // The front of the event list when it is due by now; null otherwise.
    ScenEvent* GetNextDueEvent(const ZRDateTime& now) const;
    // Processes the front event when due; false when none was or when it ended
    // the scenario.
    bool ProcessEvent(const ZRDateTime& now);
    bool IsConcluded() const { return m_concluded; }

    // The thread body and its loop.
    void Run() override;
    void RunLoop();
    // One cycle of the loop before its wait: the speed polled, the actions
    // executed and, while running, a sub-step with the tick's pacing. False at
    // speed 0, when the loop sleeps a tick instead of waiting for the user
    // interface. The tick's start is the caller's.
    bool RunOneCycle(uint32_t& lastTick);
    // Waits for the user interface to take the queued notifications; while the
    // game is paused it applies the pause for a waiting user interface, and
    // leaves (false) once a stop is asked for.
    bool WaitForUserInterface();

private:
    void Notice(int code);
    // The current document's animation steps on this thread when it may (see
    // GameAnimManager::StepBesideInterface); true when it did.
    bool StepAnimationHere();
    // The scenario is over: its conclusion, once.
    void Conclude(ScenScenario& scenario);
    void ExecuteActions(int32_t speed);
    void ProcessProfiledEvent(ScenEvent& event);

    std::atomic<bool> m_stopRequested{false};
    GameSpeedManager* m_speedManager = nullptr;
    int32_t m_subStepsPerMinute = 10;
    int32_t m_tickCountdown = 0;
    int32_t m_subStepIndex = 0;
    bool m_concluded = false;
};
