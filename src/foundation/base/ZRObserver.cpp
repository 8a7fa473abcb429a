#include "foundation/base/ZRObserver.h"

#include "platform/message.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace {

// How long a waiter for the deliveries stays awake before it sleeps.
constexpr int kDrainSpinMicros = 500;

inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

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
    std::uint64_t sequence;
    bool deletion;
};

struct DeferredQueue {
    ThreadResource mutex;
    std::deque<Entry> entries; // in order of sequence
    std::uint64_t nextSequence = 0;
    ThreadEvent drained;
    std::atomic<bool> pending{false};
    std::atomic<platform::ThreadId> wakeThread{0};
    // Entries taken out whose delivery has not returned yet, and the share of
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
    // observer has to wait for the lock, and then finds nothing to do. A
    // destructor must finish, so a stopped thread waits here too.
    ThreadResourceLock lock(ObserverLock(), ThreadLockWait::Unstoppable);
    while (!m_subjects.empty())
        m_subjects.front()->DetachEvery(this);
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

bool ZRObserver::IsAttachedTo(const ZRSubject* subject) const
{
    ThreadResourceLock lock(ObserverLock(), true);
    return subject && std::find(m_subjects.begin(), m_subjects.end(), subject) != m_subjects.end();
}

bool ZRObserver::DetachFrom(ZRSubject* subject)
{
    // Held across the detach, so that the subject's own end cannot free it in between.
    ThreadResourceLock lock(ObserverLock(), true);
    if (!subject || std::find(m_subjects.begin(), m_subjects.end(), subject) == m_subjects.end())
        return false;
    subject->Detach(this);
    return true;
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
    NotifyObservers(kSubjectDestroyed, this, true);
    for (;;) {
        ZRObserver* doomed;
        {
            ThreadResourceLock lock(ObserverLock(), ThreadLockWait::Unstoppable);
            ThreadBusyResourceLock attach(m_attachLock, true);
            if (m_observers.empty())
                break;
            doomed = DetachAt(0, ThreadLockWait::Unstoppable);
        }
        delete doomed;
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
    ZRObserver* doomed;
    {
        ThreadResourceLock lock(ObserverLock(), true);
        ThreadBusyResourceLock attach(m_attachLock, true);
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        // An observer that is not attached (perhaps already gone) is not touched.
        if (it == m_observers.end())
            return;
        doomed = DetachAt(static_cast<std::size_t>(it - m_observers.begin()), ThreadLockWait::Stoppable);
    }
    // Deleted outside the locks: its destructor detaches from its other subjects.
    delete doomed;
}

ZRObserver* ZRSubject::DetachAt(std::size_t index, ThreadLockWait wait)
{
    ZRObserver* const observer = m_observers[index];
    EraseAt(index);
    auto& subjects = observer->m_subjects;
    auto mine = std::find(subjects.begin(), subjects.end(), this);
    if (mine != subjects.end())
        subjects.erase(mine);
    if (observer->m_thread != Thread::GetCurrent()) {
        // Its own thread asks it and deletes it: here it may be in the middle of
        // its destruction or of an update.
        ZRDeferredNotifications::Queue(observer, 0, nullptr, true, wait);
        return nullptr;
    }
    return observer->DeleteWhenDetached() ? observer : nullptr;
}

void ZRSubject::DetachEvery(ZRObserver* observer)
{
    ThreadBusyResourceLock attach(m_attachLock, true);
    for (std::size_t i = m_observers.size(); i-- > 0;) {
        if (m_observers[i] == observer)
            EraseAt(i);
    }
    auto& subjects = observer->m_subjects;
    subjects.erase(std::remove(subjects.begin(), subjects.end(), this), subjects.end());
}

void ZRSubject::EraseAt(std::size_t index)
{
    m_observers.erase(m_observers.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t* next : m_walks) {
        if (*next > index)
            --*next;
    }
}

void ZRSubject::Notify(int code, void* argument) { NotifyObservers(code, argument, false); }

void ZRSubject::NotifyObservers(int code, void* argument, bool destroying)
{
    if (!m_enabled.load())
        return;
    const ThreadLockWait wait = destroying ? ThreadLockWait::Unstoppable : ThreadLockWait::Stoppable;
    Thread* const current = Thread::GetCurrent();

    // The walk goes over the live list, so that it reaches observers attached
    // meanwhile; erasing an entry before its position moves the position back.
    std::size_t next = 0;
    {
        ThreadBusyResourceLock attach(m_attachLock, true);
        m_walks.push_back(&next);
    }
    struct Unregister {
        ZRSubject& subject;
        std::size_t* next;
        ~Unregister()
        {
            ThreadBusyResourceLock attach(subject.m_attachLock, true);
            auto& walks = subject.m_walks;
            walks.erase(std::find(walks.begin(), walks.end(), next));
        }
    } unregister{*this, &next};

    for (;;) {
        // Held while the observer is read and queued for: it cannot be
        // destroyed meanwhile, and its destructor cannot miss the entry.
        ThreadResourceLock lock(ObserverLock(), wait);
        ZRObserver* observer;
        {
            ThreadBusyResourceLock attach(m_attachLock, true);
            if (next >= m_observers.size())
                break;
            observer = m_observers[next++];
        }
        if (!observer)
            continue;
        if (observer->m_thread != current) {
            // Woken while this walk held the observer lock, the delivery
            // would stop at that lock and wait to be woken a second time.
            ZRDeferredNotifications::Queue(observer, code, argument, false, wait, false);
            lock.Unlock();
            ZRDeferredNotifications::PostWake();
            continue;
        }
        const bool enabled = observer->m_enabled;
        lock.Unlock();
        if (!enabled)
            continue;
        if (!destroying) {
            observer->Update(code, argument);
            continue;
        }
        try {
            observer->Update(code, argument);
        } catch (const Thread::ThreadTerminatedException&) {
            // A destructor cannot pass it on. The stop flag stays set, so the
            // thread leaves at its next check, after every observer has heard.
        }
    }
}

std::vector<ZRObserver*> ZRSubject::GetObservers() const
{
    ThreadResourceLock lock(ObserverLock(), true);
    ThreadBusyResourceLock attach(m_attachLock, true);
    return m_observers;
}

void ZRDeferredNotifications::Queue(ZRObserver* observer, int code, void* argument, bool deletion,
                                    ThreadLockWait wait, bool wake)
{
    DeferredQueue& q = TheQueue();
    {
        ThreadResourceLock lock(q.mutex, wait);
        q.entries.push_back(Entry{observer, observer->m_thread, code, argument, q.nextSequence++, deletion});
    }
    // Pending before the wake-up, so that the woken loop cannot look too early.
    q.pending.store(true);
    if (wake)
        PostWake();
}

void ZRDeferredNotifications::Discard(ZRObserver* observer)
{
    DeferredQueue& q = TheQueue();
    ThreadResourceLock lock(q.mutex, ThreadLockWait::Unstoppable);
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
    // Only what was queued before this call, so that producers that never
    // pause cannot keep the caller here.
    const std::uint64_t end = q.nextSequence;
    bool took = false;
    for (;;) {
        auto it = std::find_if(q.entries.begin(), q.entries.end(),
                               [&](const Entry& e) { return e.owner == current || e.sequence >= end; });
        if (it == q.entries.end() || it->sequence >= end)
            break;
        const Entry entry = *it;
        q.entries.erase(it);
        took = true;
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
        // The observer is alive: only this thread destroys it, and its
        // destructor discards its entries.
        if (entry.deletion) {
            if (entry.observer->DeleteWhenDetached())
                delete entry.observer;
            continue;
        }
        bool enabled;
        {
            ThreadResourceLock observerLock(ObserverLock(), true);
            enabled = entry.observer->m_enabled;
        }
        if (enabled)
            entry.observer->Update(entry.code, entry.argument);
    }
    // A call that took nothing changed nothing a waiter waits for: told, the
    // waiter would find the entries still there and wake their thread again,
    // whose empty delivery would tell it once more.
    if (took)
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
    // The delivering thread usually answers within a fraction of a
    // millisecond: waiting that long awake spares the waiter a wake-up, which
    // can cost more than the delivery itself.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kDrainSpinMicros);
    while (!q.drained.IsSignalled() && std::chrono::steady_clock::now() < spinUntil)
        for (int i = 0; i < 64; ++i)
            SpinPause();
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
