/*
 * Follows network events from posting to dispatch: which thread may dispatch, when, and in what
 * order. The tests post TestEvent objects that write their id and thread to a Log, then compare it
 * with the expected order. With an active wake target a post only queues the event and sends a
 * message to the window, so the tests call ProcessEvents themselves. The queue and its wake
 * targets are static state shared between tests, so a test that sets a target pops it again before
 * it ends.
 */
#include "WorkerThread.h"

#include "foundation/base/NetEventQueue.h"
#include "platform/message.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Both vectors grow together under the mutex, so the same index in each describes one dispatch:
// its id and the thread it ran on.
struct Log {
    std::mutex mutex;
    std::vector<int> dispatched;
    std::vector<std::thread::id> threads;
    int deleted = 0;
    void Add(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        dispatched.push_back(id);
        threads.push_back(std::this_thread::get_id());
    }
};

class TestEvent : public NetEvent {
public:
    TestEvent(Log& log, int id, void* owner = nullptr, std::function<void()> extra = {})
        : m_log(log), m_id(id), m_owner(owner), m_extra(std::move(extra))
    {
    }
    ~TestEvent() override { ++m_log.deleted; }
    void Dispatch() override
    {
        // Add has released the mutex by the time the extra function runs, so that function may
        // call Add itself; the lock is not recursive.
        m_log.Add(m_id);
        if (m_extra)
            m_extra();
    }
    // Compares addresses only and never follows the pointer, so a test can use the address of any
    // local variable as an owner.
    bool Concerns(void* argument) const override { return argument == m_owner; }

private:
    Log& m_log;
    int m_id;
    void* m_owner;
    std::function<void()> m_extra;
};

struct WakeWindow : platform::Window {
    WakeWindow() : platform::Window("wake") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam, platform::LParam) override
    {
        if (message == NetEventQueue::kMainWindowWakeMessage)
            ++wakes;
        return 0;
    }
    int wakes = 0;
};

void PumpAll()
{
    platform::Message m;
    while (platform::PeekMessage(m, true))
        platform::DispatchMessage(m);
}

} // namespace

TEST(NetEventQueue, NoTargetDispatchesAtOnceOnlyOnTheUserInterfaceThread)
{
    ASSERT_FALSE(NetEventQueue::GetWakeTarget().active);
    ASSERT_TRUE(NetEventQueue::IsUserInterfaceThread());
    Log log;
    std::thread t([&] { NetEventQueue::Post(std::make_unique<TestEvent>(log, 1)); });
    t.join();
    // a network thread only queues
    EXPECT_TRUE(log.dispatched.empty());
    EXPECT_EQ(NetEventQueue::Count(), 1u);
    // Posting from this thread also delivers the backlog, oldest first: event 1, left by the
    // network thread, then event 2.
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 2));
    ASSERT_EQ(log.dispatched, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.threads[0], std::this_thread::get_id());
    EXPECT_EQ(log.deleted, 2); // the queue deletes each event after its dispatch
}

// An end handing a message to its in-process peer: the peer's handlers wait for
// the next processing, nested scopes too, so they cannot destroy the sender
// under its own frame.
TEST(NetEventQueue, PostsDuringADeliveryOnlyQueue)
{
    Log log;
    {
        NetEventQueue::DeliveryScope outer;
        {
            NetEventQueue::DeliveryScope inner;
            NetEventQueue::Post(std::make_unique<TestEvent>(log, 1));
        }
        NetEventQueue::Post(std::make_unique<TestEvent>(log, 2));
        EXPECT_TRUE(log.dispatched.empty());
    }
    EXPECT_EQ(NetEventQueue::Count(), 2u);
    // With both scopes closed, a post on this thread dispatches again, taking the two waiting
    // events ahead of its own.
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 3));
    EXPECT_EQ(log.dispatched, (std::vector<int>{1, 2, 3}));
}

TEST(NetEventQueue, ActiveTargetIsWokenOncePerPostAndEventsKeepTheirOrder)
{
    PumpAll();
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    Log log;
    WorkerThread worker([&](WorkerThread&) {
        for (int i = 1; i <= 3; ++i)
            NetEventQueue::Post(std::make_unique<TestEvent>(log, i));
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return !worker.IsRunning(); }));
    EXPECT_TRUE(log.dispatched.empty());
    EXPECT_EQ(NetEventQueue::Count(), 3u);
    PumpAll();
    EXPECT_EQ(window.wakes, 3);
    NetEventQueue::ProcessEvents();
    EXPECT_EQ(log.dispatched, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.threads[0], std::this_thread::get_id());
    NetEventQueue::PopWakeTarget();
    EXPECT_FALSE(NetEventQueue::GetWakeTarget().active);
}

TEST(NetEventQueue, ReentryFromADispatchIsRefused)
{
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    Log log;
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 1, nullptr, [&] {
        // Event 3 is queued behind the running event. If the nested ProcessEvents dispatched it,
        // the log would read 1, 3, 2; the refusal leaves it to the outer call, after 2.
        NetEventQueue::Post(std::make_unique<TestEvent>(log, 3));
        NetEventQueue::ProcessEvents(); // returns at once
        log.Add(2);
    }));
    NetEventQueue::ProcessEvents();
    EXPECT_EQ(log.dispatched, (std::vector<int>{1, 2, 3}));
    NetEventQueue::PopWakeTarget();
    PumpAll();
}

TEST(NetEventQueue, SecondThreadProcessingMeanwhileReturnsAtOnce)
{
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    Log log;
    std::atomic<bool> inDispatch{false}, release{false};
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 1, nullptr, [&] {
        inDispatch = true;
        while (!release)
            std::this_thread::yield();
    }));
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 2));
    std::thread first([] { NetEventQueue::ProcessEvents(); });
    ASSERT_TRUE(WaitUntil([&] { return inDispatch.load(); }));
    // Must return while the first thread still spins inside event 1, since release is set only
    // below; waiting here would deadlock. The running event has already left the queue, so the
    // count is 1, not 2.
    NetEventQueue::ProcessEvents();
    EXPECT_EQ(NetEventQueue::Count(), 1u); // the second event is left to the first thread
    release = true;
    first.join();
    EXPECT_EQ(log.dispatched, (std::vector<int>{1, 2}));
    NetEventQueue::PopWakeTarget();
    PumpAll();
}

TEST(NetEventQueue, WakeTargetStackRestoresExactly)
{
    EXPECT_EQ(NetEventQueue::GetWakeTarget(), NetWakeTarget{});
    NetEventQueue::SetWakeTarget(77, NetEventQueue::kMainWindowWakeMessage);
    const NetWakeTarget main{true, 77, 1026};
    EXPECT_EQ(NetEventQueue::GetWakeTarget(), main);
    NetEventQueue::PushWakeTarget();
    EXPECT_EQ(NetEventQueue::GetWakeTarget(), main);
    NetEventQueue::SetWakeTarget(88, NetEventQueue::kDialogWakeMessage);
    EXPECT_EQ(NetEventQueue::GetWakeTarget(), (NetWakeTarget{true, 88, 515}));
    NetEventQueue::PopWakeTarget();
    EXPECT_EQ(NetEventQueue::GetWakeTarget(), main);
    // One push, yet two pops: this one takes off target 77, which was set on the empty stack
    // without a push.
    NetEventQueue::PopWakeTarget();
    EXPECT_FALSE(NetEventQueue::GetWakeTarget().active);
    NetEventQueue::PopWakeTarget(); // on an empty stack nothing changes
    EXPECT_FALSE(NetEventQueue::GetWakeTarget().active);
}

TEST(NetEventQueue, RemoveEventsTakesOnlyWhatConcernsTheArgument)
{
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    Log log;
    int a = 0, b = 0;
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 1, &a));
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 2, &b));
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 3, &a));
    NetEventQueue::Post(std::make_unique<TestEvent>(log, 4, &b));
    int none = 0;
    NetEventQueue::RemoveEvents(&none);
    EXPECT_EQ(NetEventQueue::Count(), 4u);
    // Events 1 and 3 are deleted without being dispatched, so the log ends with only 2 and 4
    // although the deletions reach four.
    NetEventQueue::RemoveEvents(&a);
    EXPECT_EQ(log.deleted, 2);
    NetEventQueue::ProcessEvents();
    EXPECT_EQ(log.dispatched, (std::vector<int>{2, 4}));
    EXPECT_EQ(log.deleted, 4);
    NetEventQueue::PopWakeTarget();
    PumpAll();
}

TEST(NetEventQueue, StressPostsFromSeveralThreads)
{
    WakeWindow window;
    NetEventQueue::PushWakeTarget();
    NetEventQueue::SetWakeTarget(window.Handle(), NetEventQueue::kMainWindowWakeMessage);
    Log log;
    // An id carries its poster and sequence number: event 37 of poster 2 is 2037, split again
    // below by / 1000 and % 1000. This works only while kEach is at most 1000.
    constexpr int kThreads = 4, kEach = 250;
    std::atomic<int> done{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                NetEventQueue::Post(std::make_unique<TestEvent>(log, t * 1000 + i));
            ++done;
        });
    while (done.load() < kThreads) {
        platform::WaitMessage(10);
        PumpAll();
        NetEventQueue::ProcessEvents();
    }
    for (auto& p : posters)
        p.join();
    // A poster may queue its last event after the loop's final ProcessEvents and then raise done,
    // which ends the loop, so one more pass is needed.
    NetEventQueue::ProcessEvents();
    ASSERT_EQ(log.dispatched.size(), std::size_t(kThreads * kEach));
    // Order is checked for each poster, not between posters. Starting at -1 lets sequence number 0
    // pass as the first.
    std::vector<int> last(kThreads, -1);
    for (int id : log.dispatched) {
        EXPECT_GT(id % 1000, last[id / 1000]);
        last[id / 1000] = id % 1000;
    }
    NetEventQueue::PopWakeTarget();
    PumpAll();
}
