#include "WorkerThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

using Clock = std::chrono::steady_clock;

TEST(Thread, StoppedInALongSleepEndsWithinOneSlice)
{
    std::atomic<bool> sleeping{false};
    WorkerThread t([&](WorkerThread& self) {
        sleeping = true;
        self.Sleep(600000);
    });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return sleeping.load(); }));
    const auto start = Clock::now();
    t.Stop();
    EXPECT_LT(MillisecondsSince(start), 2000); // one slice is 100 ms, the sleep ten minutes
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.finished); // left by the stop, which the entry swallowed
}

TEST(Thread, WakeEndsASleepEarlyWithoutException)
{
    std::atomic<bool> sleeping{false};
    WorkerThread t([&](WorkerThread& self) {
        sleeping = true;
        self.Sleep(600000);
    });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return sleeping.load(); }));
    t.Wake();
    ASSERT_TRUE(WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_TRUE(t.finished);
}

TEST(Thread, SleepLastsItsTimeAndZeroReturnsAtOnce)
{
    std::atomic<long> zero{-1}, sliced{-1};
    WorkerThread t([&](WorkerThread& self) {
        auto start = Clock::now();
        self.Sleep(0);
        zero = MillisecondsSince(start);
        start = Clock::now();
        self.Sleep(250); // 100, 100, 50, then 0
        sliced = MillisecondsSince(start);
    });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_LT(zero.load(), 100); // less than one slice
    EXPECT_GE(sliced.load(), 250);
    EXPECT_TRUE(t.finished);
}

TEST(Thread, CurrentStopOfEndedAndNeverStartedThreads)
{
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
    std::atomic<Thread*> inside{nullptr};
    WorkerThread t([&](WorkerThread&) { inside = Thread::GetCurrent(); });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_EQ(inside.load(), &t);
    const auto start = Clock::now();
    t.Stop();
    EXPECT_LT(MillisecondsSince(start), 1000);

    WorkerThread never([](WorkerThread&) {});
    EXPECT_TRUE(never.IsRunning());
    never.Stop(); // must not wait for a body that never runs
    EXPECT_FALSE(never.IsRunning());
    never.Start(); // a stopped thread does not start
    EXPECT_FALSE(never.IsRunning());
}

TEST(Thread, SleepAfterStopThrowsOnTheThread)
{
    std::atomic<bool> go{false}, threw{false};
    WorkerThread t([&](WorkerThread&) {
        while (!go)
            std::this_thread::yield();
        try {
            ThreadSleep(0);
        } catch (const Thread::ThreadTerminatedException&) {
            threw = true;
            throw;
        }
    });
    t.Start();
    std::thread stopper([&] { t.Stop(); });
    ASSERT_TRUE(WaitUntil([&] { return t.IsStopping(); }));
    go = true;
    stopper.join();
    EXPECT_TRUE(threw);
}

namespace {
int TakeEverything(std::exception_ptr) { return 1; }
} // namespace

TEST(Thread, FilterAnsweringOneTakesAnException)
{
    SetThreadExceptionFilter(&TakeEverything);
    WorkerThread t([](WorkerThread&) { throw std::runtime_error("lost"); });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_FALSE(t.finished);
    SetThreadExceptionFilter(nullptr);
}

TEST(ThreadEvent, AutoResetsAndTimesOut)
{
    ThreadEvent e;
    EXPECT_FALSE(e.Wait(0));
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    EXPECT_FALSE(e.Wait(10)); // taken by the first wait
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e.Set();
    });
    EXPECT_TRUE(e.Wait(kThreadWaitForever));
    setter.join();
}

TEST(ThreadResourceLock, RecursiveOnOneThreadRefusedOnAnother)
{
    ThreadResource r;
    ThreadResourceLock outer(r, true);
    ASSERT_TRUE(outer.IsLocked());
    {
        ThreadResourceLock inner(r, true); // the holder may lock again
        EXPECT_TRUE(inner.IsLocked());
    }
    std::atomic<int> other{-1};
    std::thread t([&] {
        ThreadResourceLock l(r, false);
        const auto start = Clock::now();
        other = l.TryLock(0) ? 1 : 0;
        EXPECT_LT(MillisecondsSince(start), 1000); // the holder lets go only after this thread ends
    });
    t.join();
    EXPECT_EQ(other.load(), 0);
    outer.Unlock();
    std::thread u([&] {
        ThreadResourceLock l(r, false);
        other = l.TryLock(0) ? 1 : 0;
    });
    u.join();
    EXPECT_EQ(other.load(), 1);
}

TEST(ThreadResourceLock, PolledLockGivesWayToAStop)
{
    ThreadResource r;
    ThreadResourceLock held(r, true);
    std::atomic<bool> waiting{false}, got{false};
    WorkerThread t([&](WorkerThread&) {
        waiting = true;
        ThreadResourceLock l(r, true);
        got = true;
    });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto start = Clock::now();
    t.Stop();
    EXPECT_LT(MillisecondsSince(start), 2000); // the holder never lets go
    EXPECT_FALSE(got);
}

TEST(ThreadResourceLock, PolledLockOffAThreadWaitsAndNeverThrows)
{
    ThreadResource r;
    std::atomic<bool> holding{false};
    std::atomic<bool> releasing{false};
    std::thread holder([&] {
        ThreadResourceLock l(r, true);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        releasing = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    ThreadResourceLock l(r, true);
    EXPECT_TRUE(l.IsLocked());
    EXPECT_TRUE(releasing.load());
    holder.join();
}

TEST(ThreadMultiResourceLock, FailedAttemptReleasesWhatItTook)
{
    ThreadResource a, b, c, d;
    ThreadMultiResourceLock multi;
    for (ThreadResource* r : {&a, &b, &c, &d})
        multi.Add(*r);
    std::atomic<bool> holding{false}, release{false};
    std::thread holder([&] {
        ThreadResourceLock l(c, true);
        holding = true;
        while (!release)
            std::this_thread::yield();
    });
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    std::srand(7);
    std::vector<ThreadResourceLock*> before;
    for (std::size_t i = 0; i < multi.Count(); ++i)
        before.push_back(&multi.At(i));
    bool reordered = false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_FALSE(multi.TryLockAll());
        for (std::size_t i = 0; i < multi.Count(); ++i) {
            EXPECT_FALSE(multi.At(i).IsLocked());
            reordered |= &multi.At(i) != before[i];
        }
    }
    EXPECT_TRUE(reordered);
    // Nothing is left held: another thread can take a, b and d at once.
    std::thread probe([&] {
        for (ThreadResource* r : {&a, &b, &d}) {
            ThreadResourceLock l(*r, false);
            EXPECT_TRUE(l.TryLock(0));
        }
    });
    probe.join();
    release = true;
    holder.join();
    EXPECT_TRUE(multi.TryLockAll());
}

// Threads taking one resource every way at once, nested to several depths: one
// holder at a time also while inner locks let go, and no waiter left asleep
// (a lost wake-up of the waits without limit would hang here).
TEST(ThreadResourceLock, OneHolderAmongThreadsTakingItEveryWayNested)
{
    ThreadResource r;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    long counter = 0;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ThreadResourceLock outer(r, false);
                switch (t) {
                case 0: // polls without waiting
                    while (!outer.TryLock(0))
                        std::this_thread::yield();
                    break;
                case 1:
                    while (!outer.TryLock(1)) {
                    }
                    break;
                case 2:
                    ASSERT_TRUE(outer.TryLock(kThreadWaitForever));
                    break;
                default:
                    outer.TryLock(kThreadWaitForever);
                    break;
                }
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                const int depth = 1 + i % 3;
                std::vector<std::unique_ptr<ThreadResourceLock>> inner;
                for (int d = 0; d < depth; ++d)
                    inner.push_back(std::make_unique<ThreadResourceLock>(r, d % 2 == 0));
                for (auto& lock : inner)
                    EXPECT_TRUE(lock->TryLock(0));
                ++counter;
                inner.clear(); // the outer lock still holds
                ++counter;
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, 2L * 4 * kRounds);
    // Free again: another thread takes it at once.
    std::thread last([&] {
        ThreadResourceLock l(r, false);
        EXPECT_TRUE(l.TryLock(0));
    });
    last.join();
}

TEST(ThreadMultiResourceLock, TakesAllOrNoneUnderContention)
{
    ThreadResource r[3];
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                ThreadMultiResourceLock multi;
                for (int k = 0; k < 3; ++k)
                    multi.Add(r[(k + t) % 3]); // each thread asks in its own order
                multi.LockAll();
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                ++counter;
                std::this_thread::sleep_for(std::chrono::milliseconds(2)); // make the others miss
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, 40);
}

TEST(ThreadBusyResource, OneHolderAtATime)
{
    ThreadBusyResource busy;
    EXPECT_TRUE(busy.TryAcquireBusy(0));
    EXPECT_FALSE(busy.TryAcquireBusy(0)); // also for the holder itself
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        ThreadBusyResourceLock l(busy, true);
        acquired = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(acquired);
    busy.ReleaseExclusive();
    waiter.join();
    EXPECT_TRUE(acquired);
    EXPECT_FALSE(busy.IsBusy()); // the scoped hold gave it back
}

// Threads that retry without sleeping meet at the flag at once: only one
// may get it, and what it guards is seen whole by the next holder.
TEST(ThreadBusyResource, OneHolderAmongThreadsRetryingAtOnce)
{
    ThreadBusyResource busy;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int counter = 0; // guarded by the flag alone
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                while (!busy.TryAcquireBusy(0))
                    std::this_thread::yield();
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                ++counter;
                inside.fetch_sub(1);
                busy.ReleaseExclusive();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, 80000);
    EXPECT_FALSE(busy.IsBusy());
}

TEST(ThreadMultiResourceLock, LockAllOnAStoppedThreadGivesWay)
{
    ThreadResource a, b;
    ThreadResourceLock held(b, true);
    std::atomic<bool> waiting{false}, got{false};
    WorkerThread t([&](WorkerThread&) {
        ThreadMultiResourceLock multi;
        multi.Add(a);
        multi.Add(b);
        waiting = true;
        multi.LockAll();
        got = true;
    });
    t.Start();
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto start = Clock::now();
    t.Stop();
    EXPECT_LT(MillisecondsSince(start), 2000); // a back-off is at most 99 ms; the holder never lets go
    EXPECT_FALSE(got);
    EXPECT_FALSE(t.finished);
    // The stopped attempt left nothing held: a is free for this thread.
    std::thread other([&] {
        ThreadResourceLock l(a, false);
        EXPECT_TRUE(l.TryLock(0));
    });
    other.join();
}

TEST(ThreadResourceLock, TryLockWithTheWaitForeverValueWaitsForTheHolder)
{
    ThreadResource r;
    std::atomic<bool> holding{false};
    std::atomic<bool> releasing{false};
    std::thread holder([&] {
        ThreadResourceLock l(r, true);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        releasing = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
    ThreadResourceLock l(r, false);
    EXPECT_TRUE(l.TryLock(kThreadWaitForever));
    // Set before the holder let go, so it is seen whatever the scheduling.
    EXPECT_TRUE(releasing.load());
    holder.join();
}

namespace {

// Deletes itself at the end of its body.
class SelfDeletingThread : public Thread {
public:
    explicit SelfDeletingThread(std::atomic<int>& gone) : m_gone(gone) {}
    ~SelfDeletingThread() override
    {
        Stop();
        ++m_gone;
    }
    void Run() override
    {
        m_payload.assign(64, 1);
        delete this;
    }

private:
    std::atomic<int>& m_gone;
    std::vector<int> m_payload;
};

} // namespace

// Nothing of the object is touched after the body deleted it, also not by the
// start that set it going.
TEST(Thread, ABodyMayDeleteItsOwnThread)
{
    std::atomic<int> gone{0};
    constexpr int kThreads = 20;
    for (int i = 0; i < kThreads; ++i)
        (new SelfDeletingThread(gone))->Start();
    ASSERT_TRUE(WaitUntil([&] { return gone.load() == kThreads; }));
    // The threads end just after their deletion; give a touch of the freed
    // objects time to happen where the sanitizers see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A lock wait that must finish (in a destructor or a release) does not answer
// the stop: it waits for the holder, and the thread leaves at its next check.
TEST(ThreadResourceLock, UnstoppableWaitOnAStoppedThreadWaitsForTheHolder)
{
    ThreadResource r;
    auto held = std::make_unique<ThreadResourceLock>(r, true);
    std::atomic<bool> go{false}, got{false};
    WorkerThread t([&](WorkerThread& self) {
        while (!go)
            std::this_thread::yield();
        {
            ThreadResourceLock l(r, ThreadLockWait::Unstoppable);
            got = l.IsLocked();
        }
        self.CheckStop();
    });
    t.Start();
    std::thread stopper([&] { t.Stop(); });
    ASSERT_TRUE(WaitUntil([&] { return t.IsStopping(); }));
    go = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(got);
    held.reset();
    stopper.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(t.finished);
}
