#include "WorkerThread.h"

#include "foundation/base/ZRObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

class Codes : public ZRObserver {
public:
    void Update(int code, void*) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
        if (onUpdate)
            onUpdate(code);
    }
    std::vector<int> Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return codes;
    }

    std::mutex mutex;
    std::vector<int> codes;
    std::function<void(int)> onUpdate;
};

// Asks to be deleted when detached, and tells whether it died on the thread that made it.
class Disposable : public Codes {
public:
    explicit Disposable(std::atomic<int>& deaths, std::atomic<bool>* diedAtHome = nullptr)
        : m_deaths(deaths), m_diedAtHome(diedAtHome), m_home(std::this_thread::get_id())
    {
    }
    ~Disposable() override
    {
        if (m_diedAtHome)
            *m_diedAtHome = std::this_thread::get_id() == m_home;
        ++m_deaths;
    }
    // Read from the object, so that asking a freed one shows.
    bool DeleteWhenDetached() override { return m_wanted; }

private:
    bool m_wanted = true;
    std::atomic<int>& m_deaths;
    std::atomic<bool>* m_diedAtHome;
    std::thread::id m_home;
};

} // namespace

// Destroying an observer removes every one of its attachments, however many
// there were and however many were detached before.
TEST(ObserverLifetime, DestroyedObserverLeavesNoEntryBehind)
{
    struct Case {
        int attaches;
        int detaches;
    };
    for (Case c : {Case{2, 0}, Case{2, 1}, Case{3, 1}}) {
        ZRSubject s;
        Codes stays;
        auto* gone = new Codes;
        for (int i = 0; i < c.attaches; ++i)
            s.Attach(gone);
        s.Attach(&stays);
        for (int i = 0; i < c.detaches; ++i)
            s.Detach(gone);
        EXPECT_EQ(gone->GetSubjects().size(), static_cast<std::size_t>(c.attaches - c.detaches));
        delete gone;
        EXPECT_EQ(s.GetObservers(), std::vector<ZRObserver*>{&stays});
        s.Notify(1, nullptr); // would reach the freed observer
        EXPECT_EQ(stays.Get(), std::vector<int>{1});
    }
}

// An observer attached during an update is reached by the same walk; one
// detached before the walk's position does not make it skip the next.
TEST(ObserverLifetime, WalkFollowsAttachAndDetachDuringUpdates)
{
    ZRSubject s;
    Codes a, b, c, late;
    a.onUpdate = [&](int code) {
        if (code == 1)
            s.Attach(&late);
    };
    b.onUpdate = [&](int code) {
        if (code == 2)
            s.Detach(&a); // before b: the walk's position moves back with it
    };
    for (Codes* o : {&a, &b, &c})
        s.Attach(o);
    s.Notify(1, nullptr);
    EXPECT_EQ(late.Get(), std::vector<int>{1});
    s.Notify(2, nullptr);
    EXPECT_EQ(a.Get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.Get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(late.Get(), (std::vector<int>{1, 2}));
    s.Notify(3, nullptr);
    EXPECT_EQ(a.Get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(b.Get(), (std::vector<int>{1, 2, 3}));
}

// The owner destroys its observer while a worker destroys the subject. Neither
// side may reach the other's half-destroyed object; a self-deleting observer
// is deleted once, on its own thread.
TEST(ObserverLifetime, ObserverAndSubjectDestroyedOnTwoThreadsAtOnce)
{
    DrainMainThread();
    std::atomic<int> deaths{0};
    constexpr int kRounds = 200;
    auto done = std::async(std::launch::async, [&] {
        for (int round = 0; round < kRounds; ++round) {
            auto* subject = new ZRSubject;
            Codes* observer = round % 2 ? new Disposable(deaths) : new Codes;
            subject->Attach(observer);
            std::atomic<bool> go{false};
            WorkerThread worker([&](WorkerThread&) {
                while (!go)
                    std::this_thread::yield();
                delete subject;
            });
            worker.Start();
            go = true;
            delete observer;
            worker.Stop();
            ZRDeferredNotifications::Deliver(); // whatever the worker queued for it is gone
        }
    });
    MustFinish(done, 120);
    EXPECT_EQ(deaths.load(), kRounds / 2);
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
}

// A worker destroys the subject while the owner is inside the observer's
// update: the observer survives its update and is deleted later, on its own
// thread, after it has heard that the subject is gone.
TEST(ObserverLifetime, SelfDeletingObserverOfASubjectDestroyedByAWorker)
{
    DrainMainThread();
    std::atomic<int> deaths{0};
    std::atomic<bool> diedAtHome{false}, inside{false}, destroyed{false};
    auto* subject = new ZRSubject;
    auto* observer = new Disposable(deaths, &diedAtHome);
    subject->Attach(observer);
    observer->onUpdate = [&](int code) {
        if (code != 1)
            return;
        inside = true;
        while (!destroyed)
            std::this_thread::yield();
    };
    WorkerThread worker([&](WorkerThread&) {
        subject->Notify(1, nullptr);
        while (!inside)
            std::this_thread::yield();
        delete subject;
        destroyed = true;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return ZRDeferredNotifications::Count() > 0; }));
    ZRDeferredNotifications::Deliver(); // the subject dies during this delivery
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(deaths.load(), 0);
    EXPECT_EQ(observer->Get(), std::vector<int>{1});
    worker.Stop();
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_TRUE(diedAtHome);
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
}

// Destructors on a stopped worker finish although the observer lock is busy:
// they wait for it instead of leaving by the stop (which would end the program).
TEST(ObserverLifetime, StoppedWorkerFinishesItsDestructorsWhileTheLockIsBusy)
{
    DrainMainThread();
    // Holds the observer lock while a detach asks it, until released.
    struct Blocking : ZRObserver {
        void Update(int, void*) override {}
        bool DeleteWhenDetached() override
        {
            holding = true;
            while (!release)
                std::this_thread::yield();
            return false;
        }
        std::atomic<bool> holding{false}, release{false};
    };
    for (bool subjectFirst : {true, false}) {
        SCOPED_TRACE(subjectFirst ? "subject destroyed first" : "observer destroyed first");
        ZRSubject held;
        Blocking blocker;
        held.Attach(&blocker);
        Codes watcher; // this thread's, attached to the worker's subject
        std::atomic<bool> ready{false}, go{false}, destroyed{false};
        WorkerThread worker([&](WorkerThread& self) {
            auto subject = std::make_unique<ZRSubject>();
            auto own = std::make_unique<Codes>();
            own->onUpdate = [&](int) { self.Sleep(0); }; // throws: the thread is stopped
            subject->Attach(own.get());
            subject->Attach(&watcher);
            ready = true;
            while (!go)
                std::this_thread::yield();
            if (subjectFirst) {
                subject.reset();
                own.reset();
            } else {
                own.reset();
                subject.reset();
            }
            destroyed = true;
            self.CheckStop();
        });
        worker.Start();
        ASSERT_TRUE(WaitUntil([&] { return ready.load(); }));
        std::thread holder([&] { held.Detach(&blocker); });
        ASSERT_TRUE(WaitUntil([&] { return blocker.holding.load(); }));
        std::thread stopper([&] { worker.Stop(); });
        ASSERT_TRUE(WaitUntil([&] { return worker.IsStopping(); }));
        go = true;
        // Long enough for the worker to meet the busy lock and sleep on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(destroyed);
        blocker.release = true;
        holder.join();
        stopper.join();
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(worker.finished);
        EXPECT_TRUE(watcher.GetSubjects().empty());
        ZRDeferredNotifications::Deliver();
        EXPECT_EQ(watcher.Get(), std::vector<int>{kSubjectDestroyed});
    }
}

// Workers that notify whenever they can, faster than the updates take, cannot
// keep a delivery from returning: here each update lets two more notifications
// in and waits until they are queued, so the queue never empties.
TEST(DeferredBound, EndlessProducersDoNotHoldDeliveryUp)
{
    DrainMainThread();
    constexpr int kProducers = 3;
    constexpr long kQueuedBefore = 300;
    ZRSubject subjects[kProducers];
    std::atomic<bool> stop{false};
    std::atomic<long> credits{kQueuedBefore}, produced{0};
    struct Ordered : ZRObserver {
        Ordered(std::atomic<long>& credits, std::atomic<long>& produced) : credits(credits), produced(produced) {}
        void Update(int code, void* argument) override
        {
            const auto producer = reinterpret_cast<std::intptr_t>(argument);
            if (code <= last[producer])
                ++disorder;
            last[producer] = code;
            ++count;
            const long target = produced.load() + 2;
            credits += 2;
            while (produced.load() < target)
                std::this_thread::yield();
        }
        std::atomic<long>& credits;
        std::atomic<long>& produced;
        int last[kProducers] = {0, 0, 0};
        int disorder = 0;
        long count = 0;
    } observer(credits, produced);
    for (auto& s : subjects)
        s.Attach(&observer);
    std::vector<std::unique_ptr<WorkerThread>> producers;
    for (std::intptr_t p = 0; p < kProducers; ++p) {
        producers.push_back(std::make_unique<WorkerThread>([&, p](WorkerThread&) {
            for (int code = 1; !stop;) {
                long c = credits.load();
                if (c > 0 && credits.compare_exchange_weak(c, c - 1)) {
                    subjects[p].Notify(code++, reinterpret_cast<void*>(p));
                    ++produced;
                } else {
                    std::this_thread::yield();
                }
            }
        }));
    }
    for (auto& p : producers)
        p->Start();
    ASSERT_TRUE(WaitUntil([&] { return produced.load() == kQueuedBefore; }));
    // The observer is this thread's; a thread without a Thread body delivers for it alike.
    auto call = std::async(std::launch::async, [] { ZRDeferredNotifications::Deliver(); });
    MustFinish(call, 60);
    EXPECT_EQ(observer.count, kQueuedBefore);
    EXPECT_EQ(ZRDeferredNotifications::Count(), static_cast<std::size_t>(2 * kQueuedBefore));
    // What came during the call waits for the next one, in order after it.
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(observer.count, 3 * kQueuedBefore);
    EXPECT_EQ(ZRDeferredNotifications::Count(), static_cast<std::size_t>(4 * kQueuedBefore));
    EXPECT_EQ(observer.disorder, 0);
    stop = true;
    for (auto& p : producers)
        ASSERT_TRUE(WaitUntil([&] { return !p->IsRunning(); }));
} // what is still queued goes with the observer
