#pragma once
// Threads, locks and events. Locks are taken by short attempts with sleeps in
// between, and every sleep of a worker thread checks the thread's stop flag,
// so a stopped thread leaves any wait by ThreadTerminatedException.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A timeout with this value waits without limit.
constexpr std::uint32_t kThreadWaitForever = 0x13131313;

// The platform's unnamed recursive mutex, not owned at creation.
class Win32ThreadResource {
public:
    Win32ThreadResource() = default;
    Win32ThreadResource(const Win32ThreadResource&) = delete;
    Win32ThreadResource& operator=(const Win32ThreadResource&) = delete;

private:
    friend class Win32ThreadResourceLock;
    bool TryLockFor(std::uint32_t timeoutMs);
    void Unlock();
    bool TryTake(std::thread::id me);

    // The owner is the lock: a free resource is taken by one exchange and given
    // back by one store, so an uncontended lock never touches the mutex, which
    // serves the waiters only. The depth is the owner's alone.
    std::atomic<std::thread::id> m_owner{};
    unsigned m_depth = 0;
    std::atomic<unsigned> m_waiters{0};
    std::mutex m_mutex;
    std::condition_variable m_released;
};

// A recursive mutex; locked only through ThreadResourceLock.
class ThreadResource : public Win32ThreadResource {
public:
    ThreadResource() = default;
};

// The platform's unnamed auto-reset event, not signalled at creation.
class Win32ThreadEvent {
public:
    Win32ThreadEvent() = default;
    Win32ThreadEvent(const Win32ThreadEvent&) = delete;
    Win32ThreadEvent& operator=(const Win32ThreadEvent&) = delete;

    void Set();
    // True when the event was signalled within the timeout; it is then reset.
    bool Wait(std::uint32_t timeoutMs);
    // Whether it is signalled now, without taking the lock or resetting it.
    bool IsSignalled() const { return m_set.load(std::memory_order_acquire); }

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    // Written under the lock; atomic so that IsSignalled may read it without.
    std::atomic<bool> m_set{false};
};

class ThreadEvent : public Win32ThreadEvent {
public:
    ThreadEvent() = default;
};

// The platform's single lock over one mutex: one attempt at a time.
class Win32ThreadResourceLock {
public:
    explicit Win32ThreadResourceLock(Win32ThreadResource& resource) : m_resource(resource) {}
    Win32ThreadResourceLock(const Win32ThreadResourceLock&) = delete;
    Win32ThreadResourceLock& operator=(const Win32ThreadResourceLock&) = delete;
    // Releases the mutex when held.
    virtual ~Win32ThreadResourceLock();

    bool TryLock(std::uint32_t timeoutMs);
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    Win32ThreadResource& m_resource;
    bool m_locked = false;
};

// How a lock wait answers the stop flag of the waiting worker thread.
enum class ThreadLockWait {
    // leaves the wait by ThreadTerminatedException once the thread is stopped
    Stoppable,
    // waits until it holds the mutex: for destructors and releases, which must
    // finish; the stop flag stays set, so the thread leaves at its next check
    Unstoppable,
};

// A scoped lock over one ThreadResource.
class ThreadResourceLock : public Win32ThreadResourceLock {
public:
    // With lockNow, retries until it holds the mutex (a stopped worker thread
    // leaves the wait by ThreadTerminatedException).
    ThreadResourceLock(ThreadResource& resource, bool lockNow);
    // Retries until it holds the mutex, answering a stop as told.
    ThreadResourceLock(ThreadResource& resource, ThreadLockWait wait);
    ~ThreadResourceLock() override = default;

private:
    void LockLoop(ThreadLockWait wait);
};

// Takes several mutexes all or none: it never waits for one while holding another.
class ThreadMultiResourceLock {
public:
    ThreadMultiResourceLock() = default;
    ThreadMultiResourceLock(const ThreadMultiResourceLock&) = delete;
    ThreadMultiResourceLock& operator=(const ThreadMultiResourceLock&) = delete;
    virtual ~ThreadMultiResourceLock();

    void Add(ThreadResource& resource);
    // One attempt without waiting at every mutex; on failure releases what it
    // took and shuffles the order for the next attempt.
    bool TryLockAll();
    // Retries with a random back-off of 0 to 99 ms until it holds all.
    void LockAll();

    std::size_t Count() const { return m_locks.size(); }
    // The lock at a position of the current order.
    ThreadResourceLock& At(std::size_t i) { return *m_locks[i]; }

private:
    std::vector<std::unique_ptr<ThreadResourceLock>> m_locks;
};

// A lock held by one holder at a time through a busy flag; not recursive.
class ThreadBusyResource {
public:
    ThreadBusyResource() = default;
    ThreadBusyResource(const ThreadBusyResource&) = delete;
    ThreadBusyResource& operator=(const ThreadBusyResource&) = delete;

    // The flag alone is the lock: taking and giving it back are one atomic
    // step each, so the timeout never waits.
    bool TryAcquireBusy(std::uint32_t timeoutMs);
    // Waits in plain 10 ms sleeps, also when the calling thread holds it already.
    void AcquireExclusive();
    // Finishes also on a stopped thread: it runs in destructors.
    void ReleaseExclusive();
    bool IsBusy();

private:
    std::atomic<bool> m_busy{false};
};

class ThreadBusyResourceLock {
public:
    ThreadBusyResourceLock(ThreadBusyResource& resource, bool acquireNow);
    ThreadBusyResourceLock(const ThreadBusyResourceLock&) = delete;
    ThreadBusyResourceLock& operator=(const ThreadBusyResourceLock&) = delete;
    ~ThreadBusyResourceLock();

    void Acquire();
    void Release();

private:
    ThreadBusyResource& m_resource;
    bool m_held = false;
};

// The platform's thread: made waiting (suspended), set going once, and running
// from then until its body has returned.
class Win32Thread {
public:
    Win32Thread(const Win32Thread&) = delete;
    Win32Thread& operator=(const Win32Thread&) = delete;
    // Waits for the platform thread. A body may delete its own object: the
    // thread is then let go, and touches nothing of the object afterwards.
    virtual ~Win32Thread();

    virtual void Run() = 0;

    // True from construction until the body has returned.
    bool IsRunning() const;

protected:
    Win32Thread();
    // Starts the platform thread at entry(this) once; false when it had been started
    // or was given up before it started.
    bool Resume(void (*entry)(Win32Thread*));
    // Waits until the body has returned; a thread never started is given up instead.
    void WaitUntilEnded();

private:
    // Shared with the running platform thread, which marks the end there
    // after the body returned, whether or not the object still exists.
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// A worker thread. The owner constructs it, then calls Start once the derived
// object is complete. A derived class whose body uses its own members calls
// Stop in its own destructor, so that the body has ended before they go.
class Thread : public Win32Thread {
public:
    class ThreadTerminatedException {};

    Thread();
    ~Thread() override;

    void Start();

    // Sets the stop flag and waits until the body has ended; from another thread.
    void Stop();
    void CheckStop() const;
    bool IsStopping() const { return m_stop.load(); }
    // The interruptible sleep of the calling thread's own Thread: slices of at
    // most 100 ms, checking the stop flag before each slice after the first.
    void Sleep(std::uint32_t ms);
    // Ends a Sleep in progress (or the next one) early.
    void Wake();

    // The calling thread's Thread; null on threads that run no Thread body.
    static Thread* GetCurrent();

private:
    static void Entry(Win32Thread* thread);

    ThreadEvent m_wake;
    std::atomic<bool> m_stop{false};
};

// The calling Thread's interruptible sleep, else the plain sleep of the program's clock.
void ThreadSleep(std::uint32_t ms);

// Offered every exception other than the stop that leaves a Thread body; an
// answer of 1 takes it and ends the body, any other lets it go on (and end the
// program). The default answers 0.
using ThreadExceptionFilter = int (*)(std::exception_ptr exception);
void SetThreadExceptionFilter(ThreadExceptionFilter filter);
