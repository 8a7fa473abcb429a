#include "app/documents/GameEventThread.h"

#include "app/documents/GameDocument.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPersistent.h"
#include "scenario/model/ScenScenario.h"
#include "simulation/ScenEvent.h"

namespace {

// Admits every event due in the minute, whatever its ordering value.
constexpr CPodFloat kWholeMinute{99999.0};

} // namespace

int32_t GameEventThread::GetSubStepsFor(int32_t unitCount)
{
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
}

void GameEventThread::RunCycle()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    if (!scenario->IsGameOver())
        RunSubStep();
    if (scenario->IsGameOver() && !m_concluded) {
        m_concluded = true;
        scenario->ConcludeGame();
    }
}

bool GameEventThread::RunMinute()
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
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
    // Without a game network every minute may start.
    ++m_subStepIndex;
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
    NotifyDocument(kSubStepDone);
    if (minuteDone) {
        m_subStepIndex = 0;
        NotifyDocument(kMinuteDone);
        NotifyDocument(kMinuteDoneAfter);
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
        return entry.time > now ? nullptr : entry.GetEvent();
    }
    return nullptr;
}

bool GameEventThread::ProcessEvent(const ZRDateTime& now)
{
    ScenScenario* scenario = ScenScenario::Get();
    CPtr<ScenEvent> event(GetNextDueEvent(now));
    if (!scenario || !event || event->GetTime() > now)
        return false;
    event->SetBeingProcessed(1);
    ZRRandom::SetFlag(true);
    event->Process();
    event->Cancel();
    ZRRandom::SetFlag(false);
    return !scenario->IsGameOver();
}

void GameEventThread::NotifyDocument(int code)
{
    if (GameDocument* document = GameDocument::GetCurrent())
        document->Notify(code, nullptr);
}
