/*
 * Checks how subjects hand codes to attached observers, first on one thread and then across
 * threads. A notification for an observer of the calling thread runs its update inside Notify; one
 * for an observer that belongs to another thread is queued until that thread calls Deliver. The
 * queue is reached through static calls and so is shared by the tests, which is why those that
 * count its entries or set a wake thread begin by draining the main thread. Tests that set a wake
 * thread put it back to 0 at their end. Recorder keeps what arrived and on which thread, and its
 * onUpdate hook lets a test act from inside an update.
 */
#include "WorkerThread.h"

#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRObserver.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Note {
    int code;
    void* argument;
    std::thread::id thread;
};

// Observer that logs each update under a lock, so that one thread can be updated while another
// reads the codes.
class Recorder : public ZRObserver {
public:
    void Update(int code, void* argument) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        notes.push_back(Note{code, argument, std::this_thread::get_id()});
        // Runs with the mutex still held and std::mutex is not recursive, so a hook must not call
        // Codes() on its own recorder. While a hook blocks, Codes() called from another thread
        // blocks too.
        if (onUpdate)
            onUpdate(code);
    }
    // Returns a copy made under the lock, so the caller can compare it while further updates
    // arrive.
    std::vector<int> Codes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int> codes;
        for (auto& n : notes)
            codes.push_back(n.code);
        return codes;
    }

    std::mutex mutex;
    std::vector<Note> notes;
    std::function<void(int)> onUpdate;
};

// Asks to be deleted once detached, so it must be created with new. The deaths counter belongs to
// the test and has to outlive the object, since the destructor writes to it.
class SelfDeleting : public Recorder {
public:
    explicit SelfDeleting(int* deaths) : m_deaths(deaths) {}
    ~SelfDeleting() override { ++*m_deaths; }
    bool DeleteWhenDetached() override { return true; }

private:
    int* m_deaths;
};

} // namespace

TEST(Observer, SameThreadDeliveryIsImmediate)
{
    ZRSubject s;
    Recorder a, b;
    s.Attach(&a);
    s.Attach(&b);
    int arg = 0;
    s.Notify(5, &arg);
    // An assertion rather than an expectation, because the next line indexes notes[0].
    ASSERT_EQ(a.Codes(), std::vector<int>{5});
    EXPECT_EQ(a.notes[0].argument, &arg);
    EXPECT_EQ(b.Codes(), std::vector<int>{5});

    s.SetEnabled(false);
    // A code sent while the subject is disabled is dropped, not kept for later: after enabling, a
    // goes from 5 straight to 7.
    s.Notify(6, nullptr);
    s.SetEnabled(true);
    b.SetEnabled(false);
    s.Notify(7, nullptr);
    EXPECT_EQ(a.Codes(), (std::vector<int>{5, 7}));
    EXPECT_EQ(b.Codes(), std::vector<int>{5});
    // Delivery on the observer's own thread must leave nothing in the deferred queue.
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
}

TEST(Observer, AttachedTwiceDetachedOnce)
{
    ZRSubject s;
    Recorder a;
    s.Attach(&a);
    s.Attach(&a);
    s.Notify(1, nullptr);
    EXPECT_EQ(a.Codes(), (std::vector<int>{1, 1}));
    // Takes away one attachment of the two, not both, so the observer would still be notified
    // once.
    s.Detach(&a);
    EXPECT_EQ(s.GetObservers().size(), 1u);
    // one entry per attachment on both sides, so that a destroyed observer leaves none behind
    EXPECT_EQ(a.GetSubjects(), std::vector<ZRSubject*>{&s});
    s.Detach(&a);
    EXPECT_TRUE(s.GetObservers().empty());
}

TEST(Observer, SelfDetachInsideUpdateKeepsTheWalk)
{
    ZRSubject s;
    Recorder a, b, c;
    // b is attached between a and c, so its removal shifts the list during the walk. c must still
    // get code 1, and the second Notify shows that b is really out.
    b.onUpdate = [&](int) { s.Detach(&b); };
    for (Recorder* r : {&a, &b, &c})
        s.Attach(r);
    s.Notify(1, nullptr);
    s.Notify(2, nullptr);
    EXPECT_EQ(a.Codes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(b.Codes(), std::vector<int>{1});
    EXPECT_EQ(c.Codes(), (std::vector<int>{1, 2}));
}

TEST(Observer, UpdateDeletingALaterObserverSkipsIt)
{
    ZRSubject s;
    Recorder a;
    auto* b = new Recorder;
    a.onUpdate = [&](int) { delete b; };
    s.Attach(&a);
    s.Attach(b);
    s.Notify(1, nullptr); // b is gone before its turn and is not called
    EXPECT_EQ(s.GetObservers().size(), 1u);
}

TEST(Observer, DestroyedSubjectSendsItsCodeAndDeletesWhoAsks)
{
    int deaths = 0;
    Recorder kept;
    auto* owned = new SelfDeleting(&deaths);
    // The address is kept as an integer because the subject no longer exists when it is compared
    // with the argument that came with kSubjectDestroyed.
    std::uintptr_t identity;
    {
        ZRSubject s;
        identity = reinterpret_cast<std::uintptr_t>(&s);
        s.Attach(&kept);
        s.Attach(owned);
    }
    ASSERT_EQ(kept.Codes(), std::vector<int>{kSubjectDestroyed});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kept.notes[0].argument), identity);
    EXPECT_TRUE(kept.GetSubjects().empty());
    // The subject's destruction deleted this observer, so the test must not delete it again.
    EXPECT_EQ(deaths, 1);
}

TEST(Observer, DestroyedObserverLeavesItsSubjects)
{
    ZRSubject s1, s2;
    Recorder stays;
    {
        Recorder gone;
        s1.Attach(&gone);
        s2.Attach(&gone);
        // stays is attached after gone, so the check also shows that removing an earlier entry
        // leaves the later one in place.
        s1.Attach(&stays);
    }
    EXPECT_EQ(s1.GetObservers(), std::vector<ZRObserver*>{&stays});
    EXPECT_TRUE(s2.GetObservers().empty());
}

TEST(Observer, CopiesTakeOnlyTheEnabledFlag)
{
    ZRSubject s;
    struct Plain : ZRObserver {
        void Update(int, void*) override {}
    } a;
    // Observers start enabled, so a disabled copy can only have got its flag from a. The
    // attachment and the serial number must not come along: b has no subjects and a later number.
    a.SetEnabled(false);
    s.Attach(&a);
    Plain b(a);
    EXPECT_FALSE(b.IsEnabled());
    EXPECT_TRUE(b.GetSubjects().empty());
    EXPECT_GT(b.GetSerialNumber(), a.GetSerialNumber());
    ZRSubject t(s);
    EXPECT_TRUE(t.GetObservers().empty());
}

TEST(Deferred, WorkerNotificationsArriveOnTheOwnerInOrder)
{
    DrainMainThread();
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    ZRSubject s;
    Recorder main;
    s.Attach(&main);
    std::atomic<bool> waited{false};
    WorkerThread worker([&](WorkerThread&) {
        for (int i = 1; i <= 50; ++i)
            s.Notify(i, nullptr);
        // The worker ends only after the queue has drained, so the loop below, which runs until
        // the worker ends, needs no further Deliver after it.
        while (!ZRDeferredNotifications::Wait(10)) {
        }
        waited = true;
    });
    worker.Start();
    // The main thread delivers when woken by the thread message, as its loop does.
    while (worker.IsRunning()) {
        platform::Message m;
        if (platform::PeekMessage(m, true)) {
            EXPECT_EQ(m.message, ZRDeferredNotifications::kWakeMessage);
        }
        ZRDeferredNotifications::Deliver();
        std::this_thread::yield();
    }
    EXPECT_TRUE(waited);
    ASSERT_EQ(main.notes.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(main.notes[i].code, i + 1);
        // Shows that the updates ran here and not on the worker that called Notify.
        EXPECT_EQ(main.notes[i].thread, std::this_thread::get_id());
    }
    ZRDeferredNotifications::SetWakeThread(0);
    DrainMainThread();
}

TEST(Deferred, QueuedForADestroyedObserverIsDiscarded)
{
    DrainMainThread();
    ZRSubject s;
    Recorder survivor;
    auto* doomed = new Recorder;
    s.Attach(doomed);
    s.Attach(&survivor);
    WorkerThread worker([&](WorkerThread&) { s.Notify(3, nullptr); });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsRunning(); }));
    // One Notify queues one entry per observer, so two attached observers give 2. Deleting doomed
    // takes its own entry away and leaves 1.
    EXPECT_EQ(ZRDeferredNotifications::Count(), 2u);
    EXPECT_TRUE(doomed->notes.empty()); // nothing before the owner delivers
    delete doomed;
    EXPECT_EQ(ZRDeferredNotifications::Count(), 1u);
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(survivor.Codes(), std::vector<int>{3});
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
}

TEST(Deferred, ObserverDeletedByAnEarlierUpdateIsNotCalled)
{
    DrainMainThread();
    ZRSubject s;
    Recorder first;
    auto* second = new Recorder;
    // Both entries come from the same Notify, so the second is already due for delivery when the
    // first update deletes its observer.
    first.onUpdate = [&](int) { delete second; };
    s.Attach(&first);
    s.Attach(second);
    WorkerThread worker([&](WorkerThread&) { s.Notify(8, nullptr); });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsRunning(); }));
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(first.Codes(), std::vector<int>{8});
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
}

TEST(Deferred, WaitOnEmptyIsAtOnceAndLeftEntriesWakeTheMainThreadAgain)
{
    DrainMainThread();
    EXPECT_TRUE(ZRDeferredNotifications::Wait(0));
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    ZRSubject s;
    Recorder main;
    s.Attach(&main);
    // -1 means that the worker stored no answer, which keeps that case apart from a wait that
    // answered false.
    std::atomic<int> answer{-1};
    WorkerThread worker([&](WorkerThread&) {
        s.Notify(1, nullptr);
        // The main thread delivers only further down, so this wait runs out with the entry still
        // queued and must answer false.
        answer = ZRDeferredNotifications::Wait(30) ? 1 : 0;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(answer.load(), 0);
    int wakes = 0;
    platform::Message m;
    // Passing true takes each message out, which is what ends the loop. The comparison adds 1 for
    // a wake message and 0 for another.
    while (platform::PeekMessage(m, true))
        wakes += m.message == ZRDeferredNotifications::kWakeMessage;
    EXPECT_GE(wakes, 2); // one for the notification, one more after the wait
    EXPECT_TRUE(ZRDeferredNotifications::IsPending());
    ZRDeferredNotifications::ClearPending();
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(main.Codes(), std::vector<int>{1});
    ZRDeferredNotifications::SetWakeThread(0);
}

TEST(Deferred, MainThreadNotifiesAWorkerObserver)
{
    DrainMainThread();
    ZRSubject s;
    std::atomic<bool> attached{false}, go{false};
    std::vector<int> seen;
    WorkerThread worker([&](WorkerThread& self) {
        // Lives on the worker's stack, so it has to stay alive until the delivery is done and be
        // detached before the body returns.
        Recorder mine; // belongs to the worker
        s.Attach(&mine);
        attached = true;
        while (!go)
            self.Sleep(1);
        ZRDeferredNotifications::Deliver();
        seen = mine.Codes();
        s.Detach(&mine);
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return attached.load(); }));
    s.Notify(42, nullptr);
    // Counted before go is set, because the worker's Deliver takes the entry out.
    EXPECT_EQ(ZRDeferredNotifications::Count(), 1u);
    go = true;
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(seen, std::vector<int>{42});
}

// The destructor of an observer on one thread and attach/detach on another
// once took the observer lock and a subject's attach lock in opposite orders.
TEST(Deferred, ObserverDestructionAndDetachDoNotDeadlock)
{
    ZRSubject s;
    auto done = std::async(std::launch::async, [&] {
        std::thread churn([&] {
            // One observer serves all rounds here, so this thread exercises Attach and Detach
            // alone, while the other destroys a new observer in each round.
            Recorder r;
            for (int i = 0; i < 300; ++i) {
                s.Attach(&r);
                s.Detach(&r);
            }
        });
        std::thread destroy([&] {
            for (int i = 0; i < 300; ++i) {
                Recorder r;
                s.Attach(&r);
            } // destroyed while attached
        });
        churn.join();
        destroy.join();
    });
    MustFinish(done, 60);
    EXPECT_TRUE(s.GetObservers().empty());
}

// Each worker notifies through its own subject, and all observers live on the main thread. The
// observers need no lock, since their updates run in that thread's Deliver calls.
TEST(Deferred, StressSeveralWorkersNotifyingMainThreadObservers)
{
    DrainMainThread();
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    constexpr int kWorkers = 4, kPerWorker = 200;
    ZRSubject subjects[kWorkers];

    // Each observer checks that every worker's codes reach it in order.
    class Ordered : public ZRObserver {
    public:
        void Update(int code, void*) override
        {
            // The code carries both numbers: worker 2 sending its 37th code gives 20037, which
            // splits into 2 and 37. kPerWorker must stay below 10000, or sequence numbers would
            // run into the next worker's range.
            const int worker = code / 10000, seq = code % 10000;
            // A missing map entry reads as 0 and sequences start at 1, so a worker's first code
            // passes. A repeated code counts as disorder too.
            if (seq <= last[worker])
                ++disorder;
            last[worker] = seq;
            ++count;
        }
        std::map<int, int> last;
        int disorder = 0;
        int count = 0;
    };
    Ordered steady[3];
    for (auto& o : steady)
        for (auto& s : subjects)
            s.Attach(&o);

    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<WorkerThread>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // w is captured by value because the loop changes it while the bodies run later; the rest
        // is shared by reference.
        workers.push_back(std::make_unique<WorkerThread>([&, w](WorkerThread&) {
            for (int i = 1; i <= kPerWorker; ++i)
                subjects[w].Notify(w * 10000 + i, nullptr);
            while (!ZRDeferredNotifications::Wait(10)) {
            }
            ++finished;
        }));
    }
    for (auto& w : workers)
        w->Start();
    // Meanwhile observers come and go on the main thread, some with entries queued.
    int churned = 0;
    // The workers count themselves finished only after their waits succeed, so this loop has to
    // keep delivering or neither side would end.
    while (finished.load() < kWorkers) {
        {
            Ordered passing;
            for (auto& s : subjects)
                s.Attach(&passing);
            std::this_thread::yield();
            // In even rounds, the first included, passing is destroyed without a delivery, so
            // entries queued for it must vanish with it. Odd rounds deliver to it first.
            if (churned % 2)
                ZRDeferredNotifications::Deliver();
            ++churned;
        }
        platform::Message m;
        while (platform::PeekMessage(m, true)) {
        }
        ZRDeferredNotifications::Deliver();
    }
    for (auto& w : workers)
        w->Stop();
    ZRDeferredNotifications::Deliver();
    for (auto& o : steady) {
        // Each steady observer is attached to all 4 subjects, so it must receive 4 * 200 = 800
        // updates, however many passing observers came and went.
        EXPECT_EQ(o.count, kWorkers * kPerWorker);
        EXPECT_EQ(o.disorder, 0);
    }
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
    ZRDeferredNotifications::SetWakeThread(0);
    DrainMainThread();
}

TEST(Deferred, DisabledSubjectQueuesNothingAndDisabledObserverTakesNothing)
{
    DrainMainThread();
    ZRSubject s;
    Recorder main;
    s.Attach(&main);
    s.SetEnabled(false);
    WorkerThread quiet([&](WorkerThread&) { s.Notify(1, nullptr); });
    quiet.Start();
    ASSERT_TRUE(WaitUntil([&] { return !quiet.IsRunning(); }));
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);

    s.SetEnabled(true);
    // The same subject and observer now queue one entry, which shows that the earlier 0 came from
    // the disabled subject.
    WorkerThread loud([&](WorkerThread&) { s.Notify(2, nullptr); });
    loud.Start();
    ASSERT_TRUE(WaitUntil([&] { return !loud.IsRunning(); }));
    EXPECT_EQ(ZRDeferredNotifications::Count(), 1u);
    // Disabled between queueing and delivery: the entry goes, the update does not run.
    main.SetEnabled(false);
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
    EXPECT_TRUE(main.Codes().empty());
    DrainMainThread();
}

// A waiter is told the queue has drained only once the delivery it waited for
// has returned, so that it may then read what the update wrote.
TEST(Deferred, WaitAnswersOnlyAfterTheLastUpdateHasReturned)
{
    DrainMainThread();
    ZRSubject s;
    Recorder main;
    std::atomic<bool> inside{false}, release{false};
    main.onUpdate = [&](int) {
        // Signals that the update has begun, then holds it open until release, so the test can
        // look at the state between taking the entry out and finishing its delivery.
        inside = true;
        while (!release)
            std::this_thread::yield();
    };
    s.Attach(&main);
    WorkerThread notifier([&](WorkerThread&) { s.Notify(1, nullptr); });
    notifier.Start();
    ASSERT_TRUE(WaitUntil([&] { return !notifier.IsRunning(); }));
    // Any thread that runs no Thread body delivers for the main thread's observers.
    std::thread deliverer([] { ZRDeferredNotifications::Deliver(); });
    ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u); // taken out, not yet delivered
    EXPECT_FALSE(ZRDeferredNotifications::Wait(0));
    EXPECT_FALSE(ZRDeferredNotifications::Wait(20));
    // Must come before the join, as the delivering thread spins in the update until then. Codes()
    // also has to wait for this, because the update holds the recorder's mutex.
    release = true;
    deliverer.join();
    EXPECT_TRUE(ZRDeferredNotifications::Wait(0));
    EXPECT_EQ(main.Codes(), std::vector<int>{1});
}

// Another thread's delivery that takes nothing out does not end the wait of a
// thread whose notification the main thread has yet to deliver.
TEST(Deferred, AnEmptyDeliveryElsewhereLeavesTheWaiterWaiting)
{
    DrainMainThread();
    ZRDeferredNotifications::SetWakeThread(platform::CurrentThreadId());
    ZRSubject s;
    Recorder main;
    s.Attach(&main);
    // stage fixes the order: 1 means the waiter has queued its entry and done its short waits, 2
    // means the other thread's empty delivery is over. Only then does the long wait begin. answer
    // stays at -1 until that wait returns.
    std::atomic<int> stage{0}, answer{-1};
    WorkerThread waiter([&](WorkerThread&) {
        s.Notify(1, nullptr);
        // Two short waits use up what an earlier test's delivery may have signalled.
        ZRDeferredNotifications::Wait(1);
        ZRDeferredNotifications::Wait(1);
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        answer = ZRDeferredNotifications::Wait(10000) ? 1 : 0;
    });
    WorkerThread other([&](WorkerThread&) {
        while (stage.load() != 1)
            std::this_thread::yield();
        ZRDeferredNotifications::Deliver(); // nothing is queued for this thread
        stage = 2;
    });
    waiter.Start();
    other.Start();
    ASSERT_TRUE(WaitUntil([&] { return stage.load() == 2 && !other.IsRunning(); }));
    // Gives a wait that ended too early time to store its answer. 50 ms is far below the 10000
    // passed to the wait, so running out of time cannot be the cause.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answer.load(), -1);
    ZRDeferredNotifications::Deliver();
    ASSERT_TRUE(WaitUntil([&] { return !waiter.IsRunning(); }));
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(main.Codes(), std::vector<int>{1});
    ZRDeferredNotifications::SetWakeThread(0);
    DrainMainThread();
}

// An update that waits for the queue is not held up by its own delivery.
TEST(Deferred, WaitFromInsideADeliveryIgnoresThatDelivery)
{
    DrainMainThread();
    ZRSubject s;
    Recorder main;
    std::atomic<int> answer{-1};
    // The only entry has already been taken out when this runs, so the queue counts as drained for
    // the delivering thread itself. Answering false, as another thread would be told at this
    // point, would make an update wait for its own end.
    main.onUpdate = [&](int) { answer = ZRDeferredNotifications::Wait(0) ? 1 : 0; };
    s.Attach(&main);
    WorkerThread notifier([&](WorkerThread&) { s.Notify(1, nullptr); });
    notifier.Start();
    ASSERT_TRUE(WaitUntil([&] { return !notifier.IsRunning(); }));
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(answer.load(), 1);
}
