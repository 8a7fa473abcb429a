#pragma once
// The game loop on its thread, driven by a manual clock: a user-interface pump
// on the test's thread, an observer that notes each code with the clock, and a
// player action that records when the game thread executed it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodArchive.h"
#include "platform/clock.h"
#include "session/game/GNActions.h"

namespace looptest {

// Delivers the queued notifications until the condition holds; false after
// the real time-out.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ZRDeferredNotifications::Deliver();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
}

struct Noted {
    int code;
    uint32_t ticks;
    intptr_t argument;
};

// Notes every code with the clock's ticks; the hook runs after the note.
class LoopRecorder : public ZRObserver {
public:
    explicit LoopRecorder(platform::Clock& clock) : clock(clock) {}
    void Update(int code, void* argument) override
    {
        noted.push_back(Noted{code, clock.Ticks(), reinterpret_cast<intptr_t>(argument)});
        if (hook)
            hook(code);
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Noted& entry : noted)
            n += entry.code == code;
        return n;
    }
    // The positions of the code, in order.
    std::vector<size_t> Positions(int code) const
    {
        std::vector<size_t> at;
        for (size_t i = 0; i < noted.size(); ++i)
            if (noted[i].code == code)
                at.push_back(i);
        return at;
    }

    platform::Clock& clock;
    std::vector<Noted> noted;
    std::function<void(int)> hook;
};

// Records its tag and the clock when the game thread executes it.
class LoopTestAction : public GNAction {
public:
    static constexpr int32_t kNetClassId = 150;
    static constexpr int32_t kNetParentId = 100;
    static constexpr const char* kNetClassName = "LoopTestAction";
    static inline const NetClassImp<LoopTestAction> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override
    {
        GNAction::Serialise(archive);
        archive.Transfer(tag);
    }
    void Execute() override
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Executed().push_back({tag, platform::TickCount()});
    }

    struct Run {
        int32_t tag;
        uint32_t ticks;
    };
    static std::vector<Run> TakeExecuted()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<Run> runs;
        runs.swap(Executed());
        return runs;
    }
    static size_t CountExecuted()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Executed().size();
    }

    int32_t tag = 0;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<Run>& Executed()
    {
        static std::vector<Run> runs;
        return runs;
    }
};

} // namespace looptest
