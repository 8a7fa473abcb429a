#pragma once
// The automatic test-run harness: the usage statistics of a program run.
//
// Header-only: the model counts into it and cannot link the application library.
#include <cstdint>
#include <mutex>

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

private:
    TestRunHarness() = default;
    std::mutex m_statisticsLock;
    uint32_t m_eventCounts[kEventKinds] = {};
};
