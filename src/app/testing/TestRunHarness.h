#pragma once
// The automatic test-run harness: the usage statistics of a program run.
//
// Header-only: the model counts into it and cannot link the application library.
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

class Thread;

class TestRunHarness {
public:
    // Kinds of CountEvent.
    static constexpr int kAirStrikeTimeout = 0;
    static constexpr int kAirStrikeUsed = 1;
    static constexpr int kGridEnabled = 2;
    static constexpr int kGridDisabled = 3;
    static constexpr int kSurrenderOffer = 4;
    static constexpr int kSurrenderTimeout = 5;
    static constexpr int kSurrenderAccept = 6;
    static constexpr int kEventKinds = 7;

    static TestRunHarness& GetInstance()
    {
        static TestRunHarness harness;
        return harness;
    }

    // Adds one to the kind's counter; any other kind changes nothing.
    void CountEvent(int kind)
    {
        if (kind < 0 || kind >= kEventKinds)
            return;
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        ++m_eventCounts[kind];
    }
    uint32_t GetEventCount(int kind)
    {
        if (kind < 0 || kind >= kEventKinds)
            return 0;
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        return m_eventCounts[kind];
    }

    // A recorded test run paces nothing: the game loop then runs its ticks
    // without padding them to their length.
    bool IsActive() const { return m_active.load(); }
    void SetActive(bool active) { m_active.store(active); }

    // The game loop's hooks: its thread starting and ending, an exception that
    // ends it, the game stopped, the end-of-game summary, and the sample of
    // usage taken every game minute.
    void OnThreadStart(Thread* thread)
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        m_gameThread = thread;
        ++m_threadStarts;
    }
    void OnThreadEnd(Thread*)
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        m_gameThread = nullptr;
    }
    void OnThreadException(const std::exception& failure)
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        m_gameThread = nullptr;
        m_lastFailure = failure.what();
    }
    void OnGameStopped()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        ++m_gamesStopped;
    }
    void OnSummary()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        ++m_summaries;
    }
    void TakeMinuteSample()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        ++m_minuteSamples;
    }
    uint32_t GetMinuteSamples()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        return m_minuteSamples;
    }
    uint32_t GetGamesStopped()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        return m_gamesStopped;
    }
    std::string GetLastFailure()
    {
        std::lock_guard<std::mutex> lock(m_statisticsLock);
        return m_lastFailure;
    }

private:
    TestRunHarness() = default;
    std::atomic<bool> m_active{false};
    Thread* m_gameThread = nullptr;
    uint32_t m_threadStarts = 0;
    uint32_t m_gamesStopped = 0;
    uint32_t m_summaries = 0;
    uint32_t m_minuteSamples = 0;
    std::string m_lastFailure;
    std::mutex m_statisticsLock;
    uint32_t m_eventCounts[kEventKinds] = {};
};
