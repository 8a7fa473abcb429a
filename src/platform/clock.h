#pragma once
// The millisecond tick that every timed part of the program reads. It is a
// 32-bit count that wraps, so elapsed times are always computed unsigned.
// Tests install a manual clock and advance it instead of waiting.
#include <cstdint>
#include <mutex>

namespace platform {

class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    virtual std::uint32_t Ticks() const = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
    // A manual clock moves only when told; waits for its time cannot use the wall clock.
    virtual bool IsManual() const { return false; }
};

class RealClock final : public Clock {
public:
    std::uint32_t Ticks() const override;
    void Sleep(std::uint32_t ms) override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : m_ticks(start) {}

    std::uint32_t Ticks() const override;
    // Sleeping on a manual clock moves it, so code that sleeps runs at once in tests.
    void Sleep(std::uint32_t ms) override { Advance(ms); }
    bool IsManual() const override { return true; }

    void Advance(std::uint32_t ms);
    void Set(std::uint32_t ticks);

private:
    mutable std::mutex m_mutex;
    std::uint32_t m_ticks;
};

// The program's clock: the real one unless another has been installed.
Clock& GetClock();
// Installs a clock (null: the real clock again). The caller keeps ownership.
void SetClock(Clock* clock);

inline std::uint32_t TickCount() { return GetClock().Ticks(); }

// Milliseconds from `since` to `now` on the wrapping tick.
inline std::uint32_t TicksSince(std::uint32_t now, std::uint32_t since) { return now - since; }

// A sleep on the wall clock, whatever clock is installed.
void SleepReal(std::uint32_t ms);

// Installs a manual clock for one scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

} // namespace platform
