#pragma once
// The simulation loop of a running game without its thread: a game minute is cut
// into sub-steps that grow with the number of units; each sub-step processes the
// scenario events due in the minute whose ordering value falls within its share
// of it, and the last one moves the clock on. The game loop runs this same code
// on its own thread, paced by the game speed.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"

class ScenEvent;
class ScenScenario;

class GameEventThread {
public:
    // Codes sent to the observers of the current game document.
    static constexpr int kSubStepDone = 9004;
    static constexpr int kMinuteDone = 9001;
    static constexpr int kMinuteDoneAfter = 9003;

    GameEventThread() = default;
    GameEventThread(const GameEventThread&) = delete;
    GameEventThread& operator=(const GameEventThread&) = delete;
    virtual ~GameEventThread() = default;

    // (unitCount / 40 + 6) x 7: 42 below 40 units, 49 for 40 to 79.
    static int32_t GetSubStepsFor(int32_t unitCount);
    // Counts the real units of the current scenario's database for the sub-steps
    // per minute.
    void Start();
    int32_t GetSubStepsPerMinute() const { return m_subStepsPerMinute; }
    int32_t GetSubStepIndex() const { return m_subStepIndex; }

    // One cycle of the loop without pacing or player actions: a sub-step while
    // the scenario runs, then the game's conclusion once it is over.
    void RunCycle();
    // Cycles until the current minute is done or the scenario is over; false
    // when it is over.
    bool RunMinute();

    void RunSubStep();
    void ProcessDueEvents(const ZRDateTime& now, CPodFloat limit);
    // The front of the event list when it is due by now; null otherwise.
    ScenEvent* GetNextDueEvent(const ZRDateTime& now) const;
    // Processes the front event when due; false when none was or when it ended
    // the scenario.
    bool ProcessEvent(const ZRDateTime& now);
    bool IsConcluded() const { return m_concluded; }

private:
    static void NotifyDocument(int code);

    int32_t m_subStepsPerMinute = 10;
    int32_t m_subStepIndex = 0;
    bool m_concluded = false;
};
