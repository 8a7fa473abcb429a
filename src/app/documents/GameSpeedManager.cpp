/*
 * Keeps one speed and optional run-until time per player and reduces them to the speed the game
 * thread runs at. Setters change entries under m_lock and signal m_entriesChanged; the game thread
 * picks the result up in PollSpeed, records it through ApplyLocked and signals m_speedApplied. A
 * pause by the local player, or ClearSpeeds, lowers m_applied and blocks until that happens.
 * Waiting and notifying are done with the lock released, since the game thread needs the lock to
 * apply anything.
 */
#include "app/documents/GameSpeedManager.h"

#include <algorithm>

#include "display/animation/FPAnimation.h"
#include "platform/clock.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"

namespace {

const ZRDateTime kSpeedManagerNoTime{0};

// Without a scenario the time is zero, so a later run-until time stays pending until a scenario's
// clock passes it.
ZRDateTime CurrentGameTime()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : kSpeedManagerNoTime;
}

int32_t SpeedManagerLocalUserId()
{
    const GNNetwork* network = GetGameNetwork();
    return network ? network->GetLocalUserId() : 0;
}

} // namespace

void GameLoopSleep(uint32_t ms)
{
    platform::Clock& clock = platform::GetClock();
    if (!clock.IsManual()) {
        ThreadSleep(ms);
        return;
    }
    // A manual clock moves by the sleep at once; the real pause only keeps two
    // threads that wait on each other from spinning.
    if (Thread* thread = Thread::GetCurrent())
        thread->CheckStop();
    // A sleep of 100 moves the manual clock by 100 but costs only 1 ms of real time; a sleep of 0
    // passes 0 to both.
    clock.Sleep(ms);
    platform::SleepReal(ms == 0 ? 0 : 1);
}

// Call with m_lock held and drop the pointer before releasing it: adding or clearing entries can
// move or destroy what it points to.
GameSpeedManager::Entry* GameSpeedManager::Find(int32_t playerId)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [playerId](const Entry& entry) { return entry.playerId == playerId; });
    return it == m_entries.end() ? nullptr : &*it;
}

void GameSpeedManager::AddPlayer(int32_t playerId)
{
    ThreadResourceLock lock(m_lock, true);
    // An id already present keeps its speed and run-until time. A new one starts at 0, and as the
    // lowest speed wins, that alone holds the game paused.
    if (!Find(playerId))
        m_entries.push_back(Entry{playerId, 0, kSpeedManagerNoTime});
}

void GameSpeedManager::SetPlayerSpeed(int32_t playerId, int32_t speed)
{
    bool wait = false;
    {
        ThreadResourceLock lock(m_lock, true);
        Entry* entry = Find(playerId);
        if (!entry)
            return;
        const int32_t old = entry->speed;
        entry->speed = speed;
        entry->runUntil = kSpeedManagerNoTime;
        // Only a running-to-paused change by the local player waits. The flag is lowered under the
        // same lock as the new speed, so the game thread cannot raise it for the old one.
        if (playerId == SpeedManagerLocalUserId() && speed == 0 && old != 0) {
            m_applied = false;
            wait = true;
        }
    }
    m_entriesChanged.Set();
    if (wait)
        WaitUntilApplied();
}

void GameSpeedManager::SetEverySpeed(int32_t speed)
{
    ThreadResourceLock lock(m_lock, true);
    for (Entry& entry : m_entries) {
        entry.speed = speed;
        entry.runUntil = kNoTime;
    }
    m_entriesChanged.Set();
}

int32_t GameSpeedManager::GetPlayerSpeed(int32_t playerId)
{
    ThreadResourceLock lock(m_lock, true);
    const Entry* entry = Find(playerId);
    if (!entry)
        return 0;
    // The stored speed is left alone while the run lasts; it is only masked by the full speed.
    if (CurrentGameTime() < entry->runUntil)
        return kMaxSpeed;
    return entry->speed;
}

void GameSpeedManager::SetRunUntil(int32_t playerId, const ZRDateTime& time)
{
    ThreadResourceLock lock(m_lock, true);
    // A non-zero time that is not after the game clock pauses the player at the next computation.
    // The zero time just cancels a run and leaves the speed as it was.
    if (Entry* entry = Find(playerId))
        entry->runUntil = time;
    m_entriesChanged.Set();
}

ZRDateTime GameSpeedManager::GetRunUntil(int32_t playerId)
{
    ThreadResourceLock lock(m_lock, true);
    const Entry* entry = Find(playerId);
    return entry ? entry->runUntil : kSpeedManagerNoTime;
}

// Speeds 3 and 1 give 1. If the second player is still within a run-until time, it is skipped and
// the result is 3. If that time has passed, its speed becomes 0 and so does the result. With no
// entries the game is paused.
int32_t GameSpeedManager::ComputeEffectiveSpeed(int& reached)
{
    if (m_entries.empty())
        return 0;
    const ZRDateTime now = CurrentGameTime();
    int32_t minimum = kMaxSpeed;
    for (Entry& entry : m_entries) {
        if (now < entry.runUntil)
            continue; // counts as full speed
        if (entry.runUntil != kSpeedManagerNoTime) {
            entry.speed = 0;
            // Clearing the time makes each arrival count once: a second pass finds an ordinary
            // player at speed 0.
            entry.runUntil = kSpeedManagerNoTime;
            ++reached;
            minimum = 0;
            continue;
        }
        minimum = std::min(minimum, entry.speed);
    }
    return minimum;
}

int32_t GameSpeedManager::GetEffectiveSpeed()
{
    int reached = 0;
    int32_t speed;
    {
        ThreadResourceLock lock(m_lock, true);
        speed = ComputeEffectiveSpeed(reached);
    }
    // The computation may have paused players, so even this query sends notices. It passes false
    // because the applied speed is untouched.
    SendNotices(reached, false, speed);
    return speed;
}

bool GameSpeedManager::ApplyLocked(int32_t speed, int& reached)
{
    // Leaving here keeps m_applied as it is, so a waiting thread is not told of a speed that has
    // been overtaken.
    if (speed != ComputeEffectiveSpeed(reached))
        return false; // a newer speed is pending
    bool changed = false;
    // Sounds react only to crossing zero: 0 to 2 resumes them, 2 to 0 pauses them, 2 to 4 does
    // neither.
    if (speed != m_appliedSpeed) {
        if (FPAnimation* animation = FPAnimation::GetInstance()) {
            if (m_appliedSpeed != 0 && speed == 0)
                animation->PauseSounds();
            else if (m_appliedSpeed == 0 && speed != 0)
                animation->ResumeSounds();
        }
        m_appliedSpeed = speed;
        changed = true;
    }
    // told only when a waiter may be there: this runs every cycle
    if (!m_applied) {
        m_applied = true;
        m_speedApplied.Set();
    }
    return changed;
}

int32_t GameSpeedManager::PollSpeed()
{
    int reached = 0;
    int32_t speed;
    bool changed;
    {
        ThreadResourceLock lock(m_lock, true);
        speed = ComputeEffectiveSpeed(reached);
        changed = ApplyLocked(speed, reached);
    }
    SendNotices(reached, changed, speed);
    return speed;
}

void GameSpeedManager::ApplySpeed(int32_t speed)
{
    int reached = 0;
    bool changed;
    {
        ThreadResourceLock lock(m_lock, true);
        changed = ApplyLocked(speed, reached);
    }
    SendNotices(reached, changed, speed);
}

// The speed travels as the pointer's value and must not be dereferenced; speed 0 arrives as null.
void GameSpeedManager::SendNotices(int reached, bool changed, int32_t speed)
{
    for (int i = 0; i < reached; ++i)
        Notify(kRunUntilReached, nullptr);
    if (changed)
        Notify(kSpeedApplied, reinterpret_cast<void*>(static_cast<intptr_t>(speed)));
}

void GameSpeedManager::ClearSpeeds()
{
    {
        ThreadResourceLock lock(m_lock, true);
        m_entries.clear();
        m_applied = false;
    }
    // With no entries the effective speed is 0, so waking the game thread lets it apply the pause
    // awaited below.
    m_entriesChanged.Set();
    WaitUntilApplied();
}

void GameSpeedManager::WaitUntilApplied()
{
    // A thread that has ended (an exception left its body) applies nothing
    // any more: waiting for it would hang the caller for ever.
    const bool manual = platform::GetClock().IsManual();
    while (!IsApplied() && IsGameThreadRunning()) {
        if (manual) {
            GameLoopSleep(100);
            continue;
        }
        // The wait is limited to 100 ms so that the loop also notices a game thread that ended
        // without signalling.
        m_speedApplied.Wait(100);
        if (Thread* thread = Thread::GetCurrent())
            thread->CheckStop();
    }
}

void GameSpeedManager::SleepWhilePaused(uint32_t ms)
{
    if (platform::GetClock().IsManual()) {
        GameLoopSleep(ms);
        return;
    }
    Thread* thread = Thread::GetCurrent();
    if (thread)
        thread->CheckStop();
    // The stop check stands on both sides of the wait, so a stop requested during it is answered
    // before the caller goes on.
    m_entriesChanged.Wait(ms);
    if (thread)
        thread->CheckStop();
}

int32_t GameSpeedManager::GetAppliedSpeed()
{
    ThreadResourceLock lock(m_lock, true);
    return m_appliedSpeed;
}

bool GameSpeedManager::IsApplied()
{
    ThreadResourceLock lock(m_lock, true);
    return m_applied;
}
