#pragma once
// The game's one effective speed: the lowest that any player has set, where a
// player within a run-until time counts as running at full speed. It records
// which speed the game thread has applied, so that a player who pauses can
// wait until the simulation has really stopped.
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/base/Thread.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRObserver.h"

class GameSpeedManager : public ZRSubject {
public:
    // Sent to the manager's observers: a run-until time was reached (null
    // argument); the applied speed changed (the speed as the argument).
    static constexpr int kRunUntilReached = 9006;
    static constexpr int kSpeedApplied = 9007;
    static constexpr int32_t kMaxSpeed = 4;

    GameSpeedManager() = default;
    GameSpeedManager(const GameSpeedManager&) = delete;
    GameSpeedManager& operator=(const GameSpeedManager&) = delete;
    ~GameSpeedManager() override = default;

    // At speed 0 and no run-until time, unless the id has an entry already.
    void AddPlayer(int32_t playerId);
    // Clears the player's run-until time. When the local player goes from a
    // running speed to 0 it returns only once the game thread has applied the
    // pause, or once that thread has ended.
    void SetPlayerSpeed(int32_t playerId, int32_t speed);
    // Every player's entry at that running speed, run-until times cleared.
    void SetEverySpeed(int32_t speed);
    // 0 without an entry; 4 within a run-until time.
    int32_t GetPlayerSpeed(int32_t playerId);
    void SetRunUntil(int32_t playerId, const ZRDateTime& time);
    // The zero date-time when none is set or the id has no entry.
    ZRDateTime GetRunUntil(int32_t playerId);
    // A run-until time the game clock has reached pauses its player here.
    int32_t GetEffectiveSpeed();
    // The game thread's question at the top of every cycle: the effective
    // speed, applied.
    int32_t PollSpeed();
    // The game thread only: records speed as in force unless a newer one is
    // pending; pauses and resumes the battle sounds on the way.
    void ApplySpeed(int32_t speed);
    // Removes every entry and waits as a pause does.
    void ClearSpeeds();
    // The game thread's sleep between cycles while paused: on a real clock it
    // ends as soon as a speed or run-until time is set, so that a start is not
    // held up by the rest of a tick; on a manual clock it is GameLoopSleep.
    void SleepWhilePaused(uint32_t ms);

    int32_t GetAppliedSpeed();
    bool IsApplied();

    // The game thread tells the manager while it runs, so that nobody waits
    // for a thread that will never apply a speed again.
    void SetGameThreadRunning(bool running) { m_threadRunning.store(running); }
    bool IsGameThreadRunning() const { return m_threadRunning.load(); }

private:
    struct Entry {
        int32_t playerId;
        int32_t speed;
        ZRDateTime runUntil;
    };

    Entry* Find(int32_t playerId);
    // Under the lock; counts the run-until times reached on the way.
    int32_t ComputeEffectiveSpeed(int& reached);
    // Under the lock: the effective speed recorded; true when it changed.
    bool ApplyLocked(int32_t speed, int& reached);
    // Outside the lock: the notices of a pass.
    void SendNotices(int reached, bool changed, int32_t speed);
    // Sleeps outside the lock until the applied flag is set again.
    void WaitUntilApplied();

    ThreadResource m_lock;
    // Set with every change of an entry, and when the game thread applies a
    // speed: the real-clock waits of both sides end on them, not on a poll.
    ThreadEvent m_entriesChanged;
    ThreadEvent m_speedApplied;
    bool m_applied = true;
    int32_t m_appliedSpeed = 0;
    std::vector<Entry> m_entries;
    std::atomic<bool> m_threadRunning{false};
};

// The sleeps of the game loop and its waits: on the program's clock, so that a
// manual clock drives them in tests; a worker thread's sleep answers its stop.
void GameLoopSleep(uint32_t ms);
