#include "foundation/base/ZRObserver.h"

#include "platform/message.h"

#include <algorithm>
#include <deque>

namespace {

// Guards every observer's subject list and enabled flag. Never destroyed, so
// that observers outliving the program's statics can still detach.
ThreadResource& ObserverLock()
{
    static ThreadResource* lock = new ThreadResource;
    return *lock;
}

std::atomic<std::int32_t> g_nextSerial{0};

struct Entry {
    ZRObserver* observer;
    Thread* owner;
    int code;
    void* argument;
};

struct DeferredQueue {
    ThreadResource mutex;
    std::deque<Entry> entries;
    ThreadEvent drained;
    std::atomic<bool> pending{false};
    std::atomic<platform::ThreadId> wakeThread{0};
    // Entries taken out whose update has not returned yet, and the share of
    // them on the calling thread: a waiter is told "drained" only once every
    // delivery but its own has finished.
    int delivering = 0;
};

thread_local int t_delivering = 0;

DeferredQueue& TheQueue()
{
    static DeferredQueue* queue = new DeferredQueue;
    return *queue;
}


} // namespace

ZRObserver::ZRObserver() : m_thread(Thread::GetCurrent()), m_serial(g_nextSerial++) {}

ZRObserver::ZRObserver(const ZRObserver& other)
    : m_enabled(other.IsEnabled()), m_thread(Thread::GetCurrent()), m_serial(g_nextSerial++)
{
}

ZRObserver& ZRObserver::operator=(const ZRObserver& other)
{
    if (this != &other)
        SetEnabled(other.IsEnabled());
    return *this;
}

ZRObserver::~ZRObserver()
{
    // The observer lock is held across the whole detach, so no subject being
    // destroyed on another thread can go away under us: its own detach of this
    // observer has to wait for the lock, and then finds nothing to do.
    ThreadResourceLock lock(ObserverLock(), true);
    while (!m_subjects.empty())
        m_subjects.front()->Detach(this);
    ZRDeferredNotifications::Discard(this);
}

void ZRObserver::Update(int, void*) {}

bool ZRObserver::DeleteWhenDetached()
{
    ThreadResourceLock lock(ObserverLock(), true);
    return false;
}

bool ZRObserver::IsEnabled() const
{
    ThreadResourceLock lock(ObserverLock(), true);
    return m_enabled;
}

void ZRObserver::SetEnabled(bool enabled)
{
    ThreadResourceLock lock(ObserverLock(), true);
    m_enabled = enabled;
}

std::vector<ZRSubject*> ZRObserver::GetSubjects() const
{
    ThreadResourceLock lock(ObserverLock(), true);
    return m_subjects;
}

ZRSubject::ZRSubject() = default;

ZRSubject::ZRSubject(const ZRSubject& other) : m_enabled(other.IsEnabled()) {}

ZRSubject& ZRSubject::operator=(const ZRSubject& other)
{
    if (this != &other)
        SetEnabled(other.IsEnabled());
    return *this;
}

ZRSubject::~ZRSubject()
{
    Notify(kSubjectDestroyed, this);
    for (;;) {
        ThreadResourceLock lock(ObserverLock(), true);
        ZRObserver* first;
        {
            ThreadBusyResourceLock attach(m_attachLock, true);
            if (m_observers.empty())
                break;
            first = m_observers.front();
        }
        Detach(first);
    }
}

void ZRSubject::Attach(ZRObserver* observer)
{
    if (!observer)
        return;
    ThreadResourceLock lock(ObserverLock(), true);
    ThreadBusyResourceLock attach(m_attachLock, true);
    m_observers.push_back(observer);
    observer->m_subjects.push_back(this);
}

void ZRSubject::Detach(ZRObserver* observer)
{
    ThreadResourceLock lock(ObserverLock(), true);
    bool remove;
    {
        ThreadBusyResourceLock attach(m_attachLock, true);
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        // An observer that is not attached (perhaps already gone) is not touched.
        if (it == m_observers.end())
            return;
        m_observers.erase(it);
        auto& subjects = observer->m_subjects;
        subjects.erase(std::remove(subjects.begin(), subjects.end(), this), subjects.end());
        remove = observer->DeleteWhenDetached();
        // An observer about to be deleted must not stay listed under a second attachment.
        if (remove)
            m_observers.remove(observer);
    }
    // Deleted outside the attach lock: its destructor detaches from its other subjects.
    if (remove)
        delete observer;
}

void ZRSubject::Notify(int code, void* argument)
{
    if (!m_enabled.load())
        return;
    Thread* const current = Thread::GetCurrent();

    // Walk a copy: an update may detach its own observer (or others) meanwhile.
    std::vector<ZRObserver*> walk;
    {
        ThreadResourceLock lock(ObserverLock(), true);
        ThreadBusyResourceLock attach(m_attachLock, true);
        walk.assign(m_observers.begin(), m_observers.end());
    }
    for (ZRObserver* observer : walk) {
        if (!observer)
            continue;
        ThreadResourceLock lock(ObserverLock(), true);
        {
            // Only an observer still attached is touched: one that went away
            // since the copy was taken may already be freed.
            ThreadBusyResourceLock attach(m_attachLock, true);
            if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
                continue;
        }
        if (observer->m_thread == current) {
            const bool enabled = observer->m_enabled;
            lock.Unlock();
            if (enabled)
                observer->Update(code, argument);
        } else {
            // Queued under the observer lock, so that the observer's destructor
            // (which discards its entries under the same lock) cannot miss it.
            ZRDeferredNotifications::Queue(observer, observer->m_thread, code, argument);
        }
    }
}

std::vector<ZRObserver*> ZRSubject::GetObservers() const
{
    ThreadResourceLock lock(ObserverLock(), true);
    ThreadBusyResourceLock attach(m_attachLock, true);
    return {m_observers.begin(), m_observers.end()};
}

void ZRDeferredNotifications::Queue(ZRObserver* observer, Thread* owner, int code, void* argument)
{
    DeferredQueue& q = TheQueue();
    {
        ThreadResourceLock lock(q.mutex, true);
        q.entries.push_back(Entry{observer, owner, code, argument});
    }
    // Pending before the wake-up, so that the woken loop cannot look too early.
    q.pending.store(true);
    PostWake();
}

void ZRDeferredNotifications::Discard(ZRObserver* observer)
{
    DeferredQueue& q = TheQueue();
    ThreadResourceLock lock(q.mutex, true);
    auto& e = q.entries;
    e.erase(std::remove_if(e.begin(), e.end(), [&](const Entry& x) { return x.observer == observer; }), e.end());
    q.drained.Set();
}

void ZRDeferredNotifications::PostWake()
{
    const platform::ThreadId thread = TheQueue().wakeThread.load();
    if (thread)
        platform::PostThreadMessage(thread, kWakeMessage, 0, 0);
}

void ZRDeferredNotifications::Deliver()
{
    DeferredQueue& q = TheQueue();
    Thread* const current = Thread::GetCurrent();
    ThreadResourceLock lock(q.mutex, true);
    for (;;) {
        auto it = std::find_if(q.entries.begin(), q.entries.end(),
                               [&](const Entry& e) { return e.owner == current; });
        if (it == q.entries.end())
            break;
        const Entry entry = *it;
        q.entries.erase(it);
        ++q.delivering;
        ++t_delivering;
        lock.Unlock();
        struct Delivered {
            ThreadResourceLock& lock;
            DeferredQueue& q;
            ~Delivered()
            {
                lock.TryLock(kThreadWaitForever);
                --q.delivering;
                --t_delivering;
            }
        } delivered{lock, q};
        bool enabled;
        {
            ThreadResourceLock observerLock(ObserverLock(), true);
            enabled = entry.observer->m_enabled;
        }
        if (enabled)
            entry.observer->Update(entry.code, entry.argument);
    }
    q.drained.Set();
}

bool ZRDeferredNotifications::Wait(std::uint32_t timeoutMs)
{
    DeferredQueue& q = TheQueue();
    auto drained = [&] { return q.entries.empty() && q.delivering == t_delivering; };
    {
        ThreadResourceLock lock(q.mutex, true);
        if (drained())
            return true;
    }
    if (!q.drained.Wait(timeoutMs)) {
        // Nothing taken out: the wake-up may have been lost, send another.
        PostWake();
        return false;
    }
    ThreadResourceLock lock(q.mutex, true);
    if (!q.entries.empty()) {
        PostWake();
        return false;
    }
    if (!drained())
        return false;
    // Auto-reset: set it again so that other waiters see the drain too.
    q.drained.Set();
    return true;
}

bool ZRDeferredNotifications::IsPending() { return TheQueue().pending.load(); }

void ZRDeferredNotifications::ClearPending() { TheQueue().pending.store(false); }

void ZRDeferredNotifications::SetWakeThread(platform::ThreadId thread) { TheQueue().wakeThread.store(thread); }

platform::ThreadId ZRDeferredNotifications::GetWakeThread() { return TheQueue().wakeThread.load(); }

std::size_t ZRDeferredNotifications::Count()
{
    DeferredQueue& q = TheQueue();
    ThreadResourceLock lock(q.mutex, true);
    return q.entries.size();
}
