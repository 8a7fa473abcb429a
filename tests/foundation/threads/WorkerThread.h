#pragma once
// A Thread whose body is a function, for tests.
#include "foundation/base/Thread.h"
#include "foundation/base/ZRObserver.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>

class WorkerThread : public Thread {
public:
    explicit WorkerThread(std::function<void(WorkerThread&)> body) : m_body(std::move(body)) {}
    ~WorkerThread() override { Stop(); }

    void Run() override
    {
        m_body(*this);
        finished = true;
    }

    // Set when the body returned normally (not by a stop).
    std::atomic<bool> finished{false};

private:
    std::function<void(WorkerThread&)> m_body;
};

inline long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// Waits (really) until the condition holds or about twenty seconds have gone:
// generous, since sanitizer runs on a busy machine are slow.
template <class F> bool WaitUntil(F condition)
{
    for (int i = 0; i < 20000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Ends the program instead of hanging when a test deadlocks or never returns.
inline void MustFinish(std::future<void>& done, int seconds)
{
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "did not finish";
        std::abort();
    }
}

// Empties what earlier tests may have left for this thread.
inline void DrainMainThread()
{
    ZRDeferredNotifications::Deliver();
    platform::Message m;
    while (platform::PeekMessage(m, true)) {
    }
}
