#include "foundation/base/Thread.h"

#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

thread_local Thread* t_current = nullptr;

int DefaultFilter(std::exception_ptr) { return 0; }
std::atomic<ThreadExceptionFilter> g_filter{&DefaultFilter};

} // namespace

bool Win32ThreadResource::TryTake(std::thread::id me)
{
    std::thread::id none;
    if (!m_owner.compare_exchange_strong(none, me))
        return false;
    m_depth = 1;
    return true;
}

bool Win32ThreadResource::TryLockFor(std::uint32_t timeoutMs)
{
    const auto me = std::this_thread::get_id();
    // Only this thread ever stores its own id, so a relaxed read of it is exact.
    if (m_owner.load(std::memory_order_relaxed) == me) {
        ++m_depth;
        return true;
    }
    // A free resource is taken without reading the clock that a timed wait starts with.
    if (TryTake(me))
        return true;
    if (timeoutMs == 0)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counted before the next attempt: a holder letting go after it sees the
    // count and wakes this wait (both sequentially consistent).
    m_waiters.fetch_add(1);
    auto taken = [&] { return TryTake(me); };
    bool got = true;
    if (timeoutMs == kThreadWaitForever)
        m_released.wait(lock, taken);
    else
        got = m_released.wait_for(lock, std::chrono::milliseconds(timeoutMs), taken);
    m_waiters.fetch_sub(1);
    return got;
}

void Win32ThreadResource::Unlock()
{
    if (m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id() || --m_depth != 0)
        return;
    m_owner.store(std::thread::id());
    if (m_waiters.load() == 0)
        return;
    // Taken once, so that a waiter between its count and its wait is inside
    // the wait when notified.
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_released.notify_one();
}

void Win32ThreadEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set.store(true, std::memory_order_release);
    }
    m_signal.notify_one();
}

bool Win32ThreadEvent::Wait(std::uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto signalled = [&] { return m_set.load(std::memory_order_relaxed); };
    if (timeoutMs == kThreadWaitForever)
        m_signal.wait(lock, signalled);
    else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
        return false;
    m_set.store(false, std::memory_order_relaxed);
    return true;
}

ThreadResourceLock::ThreadResourceLock(ThreadResource& resource, bool lockNow) : Win32ThreadResourceLock(resource)
{
    if (lockNow)
        LockLoop(ThreadLockWait::Stoppable);
}

ThreadResourceLock::ThreadResourceLock(ThreadResource& resource, ThreadLockWait wait)
    : Win32ThreadResourceLock(resource)
{
    LockLoop(wait);
}

void ThreadResourceLock::LockLoop(ThreadLockWait wait)
{
    while (!TryLock(10)) {
        if (wait == ThreadLockWait::Stoppable)
            ThreadSleep(10);
        else
            platform::GetClock().Sleep(10);
    }
}

Win32ThreadResourceLock::~Win32ThreadResourceLock()
{
    if (m_locked)
        Unlock();
}

bool Win32ThreadResourceLock::TryLock(std::uint32_t timeoutMs)
{
    if (m_locked)
        return true;
    m_locked = m_resource.TryLockFor(timeoutMs);
    return m_locked;
}

void Win32ThreadResourceLock::Unlock()
{
    if (!m_locked)
        return;
    m_resource.Unlock();
    m_locked = false;
}

ThreadMultiResourceLock::~ThreadMultiResourceLock() { m_locks.clear(); }

void ThreadMultiResourceLock::Add(ThreadResource& resource)
{
    m_locks.push_back(std::make_unique<ThreadResourceLock>(resource, false));
}

bool ThreadMultiResourceLock::TryLockAll()
{
    std::size_t taken = 0;
    while (taken < m_locks.size() && m_locks[taken]->TryLock(0))
        ++taken;
    if (taken == m_locks.size())
        return true;
    for (std::size_t i = 0; i < taken; ++i)
        m_locks[i]->Unlock();
    // A fresh order, so that two threads wanting the same mutexes stop meeting
    // at the same one.
    for (std::size_t i = m_locks.size(); i > 1; --i)
        std::swap(m_locks[i - 1], m_locks[static_cast<std::size_t>(std::rand()) % i]);
    return false;
}

void ThreadMultiResourceLock::LockAll()
{
    while (!TryLockAll())
        ThreadSleep(static_cast<std::uint32_t>(std::rand() % 100));
}

bool ThreadBusyResource::TryAcquireBusy(std::uint32_t)
{
    bool expected = false;
    return m_busy.compare_exchange_strong(expected, true, std::memory_order_acquire, std::memory_order_relaxed);
}

void ThreadBusyResource::AcquireExclusive()
{
    while (!TryAcquireBusy(kThreadWaitForever))
        platform::GetClock().Sleep(10);
}

void ThreadBusyResource::ReleaseExclusive() { m_busy.store(false, std::memory_order_release); }

bool ThreadBusyResource::IsBusy() { return m_busy.load(std::memory_order_acquire); }

ThreadBusyResourceLock::ThreadBusyResourceLock(ThreadBusyResource& resource, bool acquireNow)
    : m_resource(resource)
{
    if (acquireNow)
        Acquire();
}

ThreadBusyResourceLock::~ThreadBusyResourceLock() { Release(); }

void ThreadBusyResourceLock::Acquire()
{
    if (m_held)
        return;
    m_resource.AcquireExclusive();
    m_held = true;
}

void ThreadBusyResourceLock::Release()
{
    if (!m_held)
        return;
    m_resource.ReleaseExclusive();
    m_held = false;
}

struct Win32Thread::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool running = true;
    bool started = false;
    bool givenUp = false;

    void MarkEnded()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            running = false;
        }
        ended.notify_all();
    }
};

Win32Thread::Win32Thread() : m_state(std::make_shared<State>()) {}

Win32Thread::~Win32Thread()
{
    if (!m_thread.joinable())
        return;
    // A body that deletes its own Thread cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool Win32Thread::Resume(void (*entry)(Win32Thread*))
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->started || m_state->givenUp)
        return false;
    m_state->started = true;
    // The thread keeps its own hold on the state: once the body has returned,
    // the object may be gone. It waits for this call to finish with the object
    // first, since its body may delete it.
    m_thread = std::thread([entry, this, state = m_state] {
        {
            std::lock_guard<std::mutex> started(state->mutex);
        }
        try {
            entry(this);
        } catch (...) {
            state->MarkEnded();
            throw;
        }
        state->MarkEnded();
    });
    return true;
}

void Win32Thread::WaitUntilEnded()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (!m_state->started) {
        // Never started: there is no body to wait for, and there never will be.
        m_state->givenUp = true;
        m_state->running = false;
        return;
    }
    m_state->ended.wait(lock, [&] { return !m_state->running; });
}

bool Win32Thread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running;
}

Thread::Thread() = default;

Thread::~Thread() { Stop(); }

void Thread::Start()
{
    // A thread runs at most once, and not at all once it has been told to stop.
    if (!m_stop.load())
        Resume(&Thread::Entry);
}

void Thread::Entry(Win32Thread* base)
{
    Thread* const thread = static_cast<Thread*>(base);
    t_current = thread;
    try {
        thread->Run();
    } catch (const ThreadTerminatedException&) {
        // a stopped thread ends normally
    } catch (...) {
        if (g_filter.load()(std::current_exception()) != 1)
            throw;
    }
    // The body may have deleted its Thread: nothing of it is touched from here.
    t_current = nullptr;
}

void Thread::Stop()
{
    m_stop.store(true);
    if (t_current == this)
        return; // the body ends by the stop check; it cannot wait for itself
    WaitUntilEnded();
}

void Thread::CheckStop() const
{
    if (m_stop.load())
        throw ThreadTerminatedException();
}

void Thread::Sleep(std::uint32_t ms)
{
    CheckStop();
    std::uint32_t step = std::min<std::uint32_t>(ms, 100);
    std::uint32_t elapsed = 0;
    for (;;) {
        if (m_wake.Wait(step))
            return;
        if (elapsed >= ms)
            return;
        elapsed += step;
        step = std::min<std::uint32_t>(ms - elapsed, 100);
        CheckStop();
    }
}

void Thread::Wake() { m_wake.Set(); }

Thread* Thread::GetCurrent() { return t_current; }

void ThreadSleep(std::uint32_t ms)
{
    if (Thread* t = Thread::GetCurrent())
        t->Sleep(ms);
    else
        platform::GetClock().Sleep(ms);
}

void SetThreadExceptionFilter(ThreadExceptionFilter filter)
{
    g_filter.store(filter ? filter : &DefaultFilter);
}
