#pragma once
// Subjects notify their observers with a code and one untyped argument. An
// observer belongs to the thread that created it: a notification from another
// thread is queued, and the owning thread delivers it later (the main thread
// when it is idle). Destroying a subject notifies kSubjectDestroyed.
//
// Lock order, everywhere: the program-wide observer lock, then a subject's
// attach lock, then the deferred queue's mutex. No update runs under any of them.
#include "foundation/base/Thread.h"
#include "platform/window.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

class ZRSubject;

constexpr int kSubjectDestroyed = 1000;

class ZRObserver {
public:
    ZRObserver();
    // A copy takes only the enabled flag; it belongs to the copying thread.
    ZRObserver(const ZRObserver& other);
    ZRObserver& operator=(const ZRObserver& other);
    // Detaches from every subject and discards the notifications queued for it.
    // An observer is destroyed on its own thread.
    virtual ~ZRObserver();

    // Derived handlers pass the codes they do not handle to this body, which does nothing.
    virtual void Update(int code, void* argument) = 0;
    virtual bool DeleteWhenDetached();

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    Thread* GetOwningThread() const { return m_thread; }
    std::int32_t GetSerialNumber() const { return m_serial; }
    std::vector<ZRSubject*> GetSubjects() const;

private:
    friend class ZRSubject;
    friend class ZRDeferredNotifications;

    std::vector<ZRSubject*> m_subjects;
    bool m_enabled = true;
    Thread* m_thread;
    std::int32_t m_serial;
};

class ZRSubject {
public:
    ZRSubject();
    // A copy takes only the enabled flag.
    ZRSubject(const ZRSubject& other);
    ZRSubject& operator=(const ZRSubject& other);
    // Notifies kSubjectDestroyed with this subject as the argument (observers of
    // other threads get it after the subject is gone: the argument then only
    // identifies it), then detaches every observer.
    virtual ~ZRSubject();

    void Attach(ZRObserver* observer);
    // Removes the first occurrence of the observer and deletes it when it asks to be.
    void Detach(ZRObserver* observer);
    // Delivers at once to the observers of the calling thread, queues for the others.
    void Notify(int code, void* argument);

    bool IsEnabled() const { return m_enabled.load(); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    std::vector<ZRObserver*> GetObservers() const;

private:
    std::list<ZRObserver*> m_observers;
    std::atomic<bool> m_enabled{true};
    mutable ThreadBusyResource m_attachLock;
};

// The notifications queued for observers of another thread than the notifier's.
class ZRDeferredNotifications {
public:
    // The thread message that wakes the main thread when a notification is queued.
    static constexpr std::uint32_t kWakeMessage = 32769;

    // Delivers, on the calling thread, every queued notification for its observers.
    static void Deliver();
    // True when the queue is empty; otherwise waits up to the timeout for the
    // owning thread to take entries out, and wakes the main thread again when
    // entries are left.
    static bool Wait(std::uint32_t timeoutMs);

    // Set whenever a notification is queued; the main thread clears it before delivering.
    static bool IsPending();
    static void ClearPending();

    // The thread that receives the wake-up message (0: none).
    static void SetWakeThread(platform::ThreadId thread);
    static platform::ThreadId GetWakeThread();

    static std::size_t Count();

private:
    friend class ZRSubject;
    friend class ZRObserver;
    static void Queue(ZRObserver* observer, Thread* owner, int code, void* argument);
    static void Discard(ZRObserver* observer);
    static void PostWake();
};
