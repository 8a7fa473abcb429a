#pragma once
// Subjects notify their observers with a code and one untyped argument. An
// observer belongs to the thread that created it: a notification from another
// thread is queued, and the owning thread delivers it later (the main thread
// when it is idle). Destroying a subject notifies kSubjectDestroyed.
//
// Another thread's observer is never called from here: its virtual operations
// run on its own thread only, so one that is being destroyed there cannot be
// reached half-destroyed. Of it, other threads read only its owning thread and
// enabled flag and edit its subject list, all under the observer lock.
//
// Lock order, everywhere: the program-wide observer lock, then a subject's
// attach lock, then the deferred queue's mutex. No update runs under any of them.
#include "foundation/base/Thread.h"
#include "platform/window.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ZRSubject;

constexpr int kSubjectDestroyed = 1000;

class ZRObserver {
public:
    ZRObserver();
    // A copy takes only the enabled flag; it belongs to the copying thread.
    ZRObserver(const ZRObserver& other);
    ZRObserver& operator=(const ZRObserver& other);
    // Detaches every attachment from every subject and discards the
    // notifications queued for it. An observer is destroyed on its own thread.
    virtual ~ZRObserver();

    // Derived handlers pass the codes they do not handle to this body, which does nothing.
    virtual void Update(int code, void* argument) = 0;
    // Asked only on the observer's own thread.
    virtual bool DeleteWhenDetached();

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    Thread* GetOwningThread() const { return m_thread; }
    std::int32_t GetSerialNumber() const { return m_serial; }
    // One entry per attachment.
    std::vector<ZRSubject*> GetSubjects() const;
    // A subject of another thread may be gone while notices it sent still wait
    // in the queue: only one still attached here is alive to be read.
    bool IsAttachedTo(const ZRSubject* subject) const;
    // Detaches from the subject only while it is attached (so alive); answers whether it was.
    bool DetachFrom(ZRSubject* subject);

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
    // Removes the first attachment of the observer, then deletes the observer
    // when it asks to be: at once when it belongs to the calling thread, else
    // later on its own thread, through the deferred queue.
    void Detach(ZRObserver* observer);
    // Delivers at once to the observers of the calling thread, queues for the
    // others. Observers attached during the walk are reached by it.
    void Notify(int code, void* argument);

    bool IsEnabled() const { return m_enabled.load(); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    std::vector<ZRObserver*> GetObservers() const;

private:
    friend class ZRObserver;
    void NotifyObservers(int code, void* argument, bool destroying);
    // With the observer lock and the attach lock held; answers the observer to
    // delete once the locks are released, if any.
    ZRObserver* DetachAt(std::size_t index, ThreadLockWait wait);
    void DetachEvery(ZRObserver* observer);
    void EraseAt(std::size_t index);

    std::vector<ZRObserver*> m_observers;
    // The positions of the walks in progress, kept right as entries are erased.
    std::vector<std::size_t*> m_walks;
    std::atomic<bool> m_enabled{true};
    mutable ThreadBusyResource m_attachLock;
};

// The notifications queued for observers of another thread than the notifier's.
class ZRDeferredNotifications {
public:
    // The thread message that wakes the main thread when a notification is queued.
    static constexpr std::uint32_t kWakeMessage = 32769;

    // Delivers, on the calling thread, the notifications for its observers that
    // were queued before the call; later ones wait for the next call.
    static void Deliver();
    // True when the queue is empty and every delivery (but the caller's own)
    // has returned; otherwise waits up to the timeout for the owning thread to
    // take entries out, and wakes the main thread again when entries are left.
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
    // A deletion entry asks the observer, on its own thread, whether it is to
    // be deleted now that a subject of another thread has detached it. Without
    // the wake the caller posts it, once it no longer holds what the woken
    // thread's delivery takes.
    static void Queue(ZRObserver* observer, int code, void* argument, bool deletion, ThreadLockWait wait,
                      bool wake = true);
    static void Discard(ZRObserver* observer);
    static void PostWake();
};
