/*
 * Serves the tick from whichever clock g_clock points to, falling back to a shared real clock
 * while it is null. Moving a manual clock also wakes the message queues, so timed waits are judged
 * again.
 */
#include "platform/clock.h"

#include "platform/message.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

RealClock& TheRealClock()
{
    static RealClock clock;
    return clock;
}

std::atomic<Clock*> g_clock{nullptr};

} // namespace

std::uint32_t RealClock::Ticks() const
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits: after 4294967295 ms, about 49.7 days, the tick returns to 0.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void RealClock::Sleep(std::uint32_t ms) { SleepReal(ms); }

std::uint32_t ManualClock::Ticks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ticks;
}

void ManualClock::Advance(std::uint32_t ms)
{
    {
        // The mutex is released before the queues wake, so woken threads can read Ticks() at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ticks += ms;
    }
    // Threads waiting in their message loops look at their timers again.
    WakeAllMessageQueues();
}

void ManualClock::Set(std::uint32_t ticks)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ticks = ticks;
    }
    WakeAllMessageQueues();
}

Clock& GetClock()
{
    Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : TheRealClock();
}

void SetClock(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

void SleepReal(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ScopedClock::ScopedClock(Clock& clock) : m_previous(g_clock.load())
{
    SetClock(&clock);
}

// Nested scopes must end in reverse order, or an older clock is put back.
ScopedClock::~ScopedClock() { SetClock(m_previous); }

} // namespace platform
