#pragma once
// A Thread whose body is a function, for tests.
#include "foundation/base/Thread.h"

#include <atomic>
#include <chrono>
#include <functional>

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

// Waits (really) until the condition holds or about two seconds have gone.
template <class F> bool WaitUntil(F condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}
