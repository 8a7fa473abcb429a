/*
 * Runs a game's simulation as a repeated cycle: read the speed, execute queued player actions,
 * advance one sub-step, then let the interface catch up. The threaded path goes from Start through
 * Run and RunLoop to RunOneCycle, while RunCycle and RunMinute drive the same RunSubStep directly
 * for a caller without a thread. Both paths share the sub-step index, which decides how far into
 * the minute events are admitted, and the concluded flag, which keeps the ending from running
 * twice. Start must come before the first sub-step, because it sizes the minute from the unit
 * count and resets that state.
 */
#include "app/documents/GameEventThread.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameSpeedManager.h"
#include "app/shell/ProfileEventId.h"
#include "app/testing/TestRunHarness.h"
#include "display/animation/GameAnimManager.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPersistent.h"
#include "frontend/FGSaveInProgress.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"
#include "simulation/ScenEvent.h"

namespace {

// Admits every event due in the minute, whatever its ordering value.
constexpr CPodFloat kWholeMinute{99999.0};

// Indexed by speed. The 9999 of speed 4 is in practice out of reach, so there a tick ends by
// kLongestTickMs instead of by count.
constexpr int32_t kSubStepsPerTick[] = {0, 1, 6, 25, 9999};

// Marks the manager's thread as running for the body's whole run, whichever
// way it leaves.
class RunningMark {
public:
    // The manager may be null, in which case the mark does nothing.
    explicit RunningMark(GameSpeedManager* manager) : m_manager(manager)
    {
        if (m_manager)
            m_manager->SetGameThreadRunning(true);
    }
    ~RunningMark()
    {
        if (m_manager)
            m_manager->SetGameThreadRunning(false);
    }
    // A copy would clear the flag when it died, while the body was still running.
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    GameSpeedManager* m_manager;
};

} // namespace

GameEventThread::~GameEventThread()
{
    // The body uses this class's members, so the thread has to end before they are destroyed.
    // Without a manager Start never launched a thread.
    if (m_speedManager)
        Thread::Stop();
}

int32_t GameEventThread::GetSubStepsPerTick(int32_t speed)
{
    if (speed < 0)
        return 0;
    // Speeds above 4 count as 4, so the index stays inside the table.
    return kSubStepsPerTick[speed > 4 ? 4 : speed];
}

int32_t GameEventThread::GetSubStepsFor(int32_t unitCount)
{
    // The integer division comes first, so the count rises in steps of 7: 100 units give 100 / 40
    // = 2, then 2 * 7 + 42 = 56.
    return unitCount / 40 * 7 + 42;
}

void GameEventThread::Start()
{
    ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr;
    const int32_t units = database ? database->Count(PodClassNo::ScenRealForce) : 0;
    m_subStepsPerMinute = GetSubStepsFor(units);
    m_subStepIndex = 0;
    m_concluded = false;
    GameAnimManager::GetInstance().SetSubStepLength(CPodFloat(1.0) / m_subStepsPerMinute);
    if (m_speedManager) {
        // Running from now on, so that a pause asked for before the body
        // begins waits for it.
        m_speedManager->SetGameThreadRunning(true);
        Thread::Start();
    }
}

void GameEventThread::Stop()
{
    // The speeds go first because WaitForUserInterface looks at the stop flag only at effective
    // speed 0. With a speed still set, a loop waiting for this very thread to take notifications
    // would not see the stop.
    if (m_speedManager)
        m_speedManager->ClearSpeeds();
    // Nothing in this class clears the flag again, so one object serves one run.
    m_stopRequested.store(true);
    const uint32_t began = platform::TickCount();
    while (IsRunning()) {
        if (platform::TicksSince(platform::TickCount(), began) >= kStopGraceMs) {
            Thread::Stop();
            break;
        }
        GameLoopSleep(10);
    }
}

void GameEventThread::Run()
{
    RunningMark running(m_speedManager);
    TestRunHarness& harness = TestRunHarness::GetInstance();
    harness.OnGameThreadStart(this);
    try {
        RunLoop();
    } catch (const std::exception& failure) {
        harness.OnGameThreadException(failure);
        platform::DebugOutput(std::string("The game loop stopped: ") + failure.what());
        // Rethrown so the thread's base still sees the failure; OnGameThreadEnd is reached only
        // when the loop returns normally.
        throw;
    }
    harness.OnGameThreadEnd(this);
}

void GameEventThread::RunLoop()
{
    uint32_t lastTick = platform::TickCount();
    while (!m_stopRequested.load()) {
        if (!RunOneCycle(lastTick)) {
            m_speedManager->SleepWhilePaused(kTickMs);
            continue;
        }
        WaitForUserInterface();
    }
}

bool GameEventThread::RunOneCycle(uint32_t& lastTick)
{
    ScenScenario* scenario = ScenScenario::Get();
    const int32_t speed = m_speedManager->PollSpeed();
    {
        // The inner block ends the lock before the pacing below, so the interface can take the
        // model while this thread sleeps.
        ThreadResourceLock model(GetModelLock(), true);
        // Comes before the speed check, so player actions are carried out during a pause too.
        ExecuteActions(speed);
        if (speed == 0)
            return false;
        if (scenario && !scenario->IsGameOver()) {
            RunSubStep();
            if (scenario->IsGameOver())
                Conclude(*scenario);
        }
    }
    const uint32_t now = platform::TickCount();
    const int32_t allowed = GetSubStepsPerTick(speed);
    // Makes a lower speed count at once: going from speed 4 to 2 with 9000 sub-steps left cuts the
    // countdown to 6.
    if (m_tickCountdown > allowed)
        m_tickCountdown = allowed;
    --m_tickCountdown;
    if (m_tickCountdown <= 0 || platform::TicksSince(now, lastTick) > kLongestTickMs) {
        // A tick whose sub-steps took 30 ms sleeps the remaining 70 ms.
        if (TestRunHarness::GetInstance().PacesTicks() && platform::TicksSince(now, lastTick) < kTickMs)
            GameLoopSleep(kTickMs - platform::TicksSince(now, lastTick));
        // Read again after the sleep, so the next tick doesn't count that sleep as its own time.
        lastTick = platform::TickCount();
        Notice(kTickDone);
        m_tickCountdown = allowed;
    }
    return true;
}

ThreadResource& GameEventThread::GetModelLock()
{
    static ThreadResource lock;
    return lock;
}

void GameEventThread::ExecuteActions(int32_t speed)
{
    ScenScenario* scenario = ScenScenario::Get();
    GNNetwork* network = GetGameNetwork();
    if (!scenario || !network || scenario->IsGameOver())
        return;
    // A paused game being saved keeps its actions until the save is done.
    std::unique_lock<std::mutex> executing(FGSaveInProgress::ActionsMutex(), std::defer_lock);
    // The mutex is taken only at speed 0 and then held until the queue is drained; a save in
    // progress leaves the queue untouched for a later cycle.
    if (speed == 0) {
        executing.lock();
        if (FGSaveInProgress::IsSet())
            return;
    }
    while (CPtr<GNAction> action = network->PopNextAction()) {
        ZRRandom::SetFlag(true);
        action->Execute();
        ZRRandom::SetFlag(false);
    }
    // An action can end the game during a pause, when RunOneCycle returns before its own check.
    if (scenario->IsGameOver())
        Conclude(*scenario);
}

void GameEventThread::Conclude(ScenScenario& scenario)
{
    if (m_concluded)
        return;
    // Set before the call, so a nested call finds the work already claimed.
    m_concluded = true;
    scenario.ConcludeGame();
}

bool GameEventThread::WaitForUserInterface()
{
    for (;;) {
        if (ZRDeferredNotifications::Wait(10))
            return true;
        if (m_speedManager->GetEffectiveSpeed() != 0)
            continue;
        // The user interface may be waiting for the pause and cannot deliver.
        m_speedManager->ApplySpeed(0);
        if (m_stopRequested.load())
            return false;
    }
}

void GameEventThread::RunCycle()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    if (!scenario->IsGameOver())
        RunSubStep();
    if (scenario->IsGameOver())
        Conclude(*scenario);
}

bool GameEventThread::RunMinute()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
    // The body must run once before the test, since the index is 0 at the start of a minute as
    // well as at its end.
    do {
        RunCycle();
    } while (m_subStepIndex != 0 && !scenario->IsGameOver());
    return !scenario->IsGameOver();
}

void GameEventThread::RunSubStep()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    GNNetwork* network = GetGameNetwork();
    // The network can hold the game back only between minutes; once a minute has begun, its
    // sub-steps run without asking.
    if (m_subStepIndex == 0 && network && !network->MayStartNextMinute())
        return;
    ++m_subStepIndex;
    // With 42 sub-steps, the 21st admits ordering values up to 0.5. The last one takes everything
    // left, so that no event due in this minute is stranded when the clock moves on.
    if (m_subStepIndex == m_subStepsPerMinute)
        ProcessDueEvents(now, kWholeMinute);
    else
        ProcessDueEvents(now, CPodFloat(m_subStepIndex) / m_subStepsPerMinute);
    const bool minuteDone = !scenario->IsGameOver() && m_subStepIndex == m_subStepsPerMinute;
    if (minuteDone) {
        ZRRandom::SetFlag(true);
        scenario->StepClock();
        ZRRandom::SetFlag(false);
    }
    if (network)
        network->OnStepCompleted();
    // Sent before the index returns to 0, so its observers still see the completed sub-step's
    // number, while those of the minute notices see 0.
    Notice(kSubStepDone);
    if (minuteDone) {
        m_subStepIndex = 0;
        Notice(kMinuteDone);
        Notice(kMinuteDoneAfter);
        if (network)
            network->OnMinuteCompleted();
    }
}

void GameEventThread::ProcessDueEvents(const ZRDateTime& now, CPodFloat limit)
{
    // The front is fetched again after every event: one that processing adds
    // for this minute within the limit runs in the same sub-step.
    for (ScenEvent* event = GetNextDueEvent(now); event && limit >= event->GetOrderingValue();
         event = GetNextDueEvent(now)) {
        if (!ProcessEvent(now))
            return;
    }
}

ScenEvent* GameEventThread::GetNextDueEvent(const ZRDateTime& now) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return nullptr;
    // Entries that cannot be loaded have no time and are passed over.
    for (const ScenEventEntry& entry : scenario->GetEventList()) {
        if (!entry.Learn())
            continue;
        // The first loadable entry decides alone, which relies on the list being in time order.
        return entry.time > now ? nullptr : entry.GetEvent();
    }
    return nullptr;
}

bool GameEventThread::ProcessEvent(const ZRDateTime& now)
{
    ScenScenario* scenario = ScenScenario::Get();
    // Held in a CPtr because the event is still used after Process returns, for the timing report
    // and Cancel.
    CPtr<ScenEvent> event(GetNextDueEvent(now));
    if (!scenario || !event || event->GetTime() > now)
        return false;
    event->SetBeingProcessed(1);
    ZRRandom::SetFlag(true);
    const uint32_t began = platform::TickCount();
    if (event->GetObjectID() == ProfileEventId.load())
        ProcessProfiledEvent(*event);
    else
        event->Process();
    const uint32_t elapsed = platform::TicksSince(platform::TickCount(), began);
    if (elapsed > kSlowEventMs) {
        // An event dated before the scenario's start is reported at the start time.
        const ZRDateTime shown = event->GetTime() < scenario->GetStartTime() ? scenario->GetStartTime()
                                                                              : event->GetTime();
        // One buffer of bounded size; the debug output ends the line.
        static thread_local char text[1000];
        std::snprintf(text, sizeof text, "WARNING: %s: A %s (ID=%d) took %d milliseconds to process.",
                      FormatGameDateTime(shown), event->GetClass().GetName(), event->GetObjectID(),
                      static_cast<int>(elapsed));
        platform::DebugOutput(text);
    }
    event->Cancel();
    ZRRandom::SetFlag(false);
    // A sleep of no time would only check the hard stop, yet its timed wait
    // costs a trip through the scheduler at every event: check it alone.
    if (Thread* self = Thread::GetCurrent())
        self->CheckStop();
    return !scenario->IsGameOver();
}

// Apart, so that a profiler shows the one event under its own frame.
__attribute__((noinline)) void GameEventThread::ProcessProfiledEvent(ScenEvent& event) { event.Process(); }

bool GameEventThread::StepAnimationHere()
{
    GameDocument* document = GameDocument::GetCurrent();
    if (!document || !GameAnimManager::HasInstance())
        return false;
    GameAnimManager& animation = GameAnimManager::GetInstance();
    return animation.IsAttachedTo(document) && animation.StepBesideInterface();
}

void GameEventThread::Notice(int code)
{
    if (m_speedManager) {
        // In the program only the animation hears the sub-step: when nobody
        // watches it steps here, and the interface is neither woken nor
        // waited for.
        if (code == kSubStepDone && StepAnimationHere())
            return;
        Notify(code, nullptr);
        return;
    }
    // Without a manager the codes go straight to the current document's observers, on the caller's
    // thread; with no game document they are dropped.
    if (GameDocument* document = GameDocument::GetCurrent())
        document->Notify(code, nullptr);
}
