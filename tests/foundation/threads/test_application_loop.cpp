#include "WorkerThread.h"

#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRObserver.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;

namespace {

class LoopApp : public ZRApplication {
public:
    std::string GetApplicationName() const override { return "Halberd"; }
    void OnEachMessage() override { ++steps; }
    int steps = 0;
};

struct QuitWindow : Window {
    QuitWindow() : Window("quit") {}
    LResult WindowProc(std::uint32_t message, WParam, LParam) override
    {
        if (message == msg::User)
            PostQuitMessage(0);
        return 0;
    }
};

struct MainObserver : ZRObserver {
    void Update(int code, void*) override
    {
        codes.push_back(code);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> codes;
    std::vector<std::thread::id> threads;
};

} // namespace

// The whole road: a worker notifies, the wake-up message wakes the main loop,
// its idle handling delivers on the main thread, the worker's wait ends.
TEST(ApplicationLoop, WorkerNotificationsAreDeliveredWhenTheLoopIdles)
{
    Message m;
    while (PeekMessage(m, true)) {
    }
    LoopApp app;
    QuitWindow quit;
    ZRSubject subject;
    MainObserver observer;
    subject.Attach(&observer);
    std::atomic<int> waits{0};
    WorkerThread worker([&](WorkerThread& self) {
        for (int cycle = 0; cycle < 5; ++cycle) {
            for (int i = 0; i < 10; ++i)
                subject.Notify(cycle * 10 + i, nullptr);
            while (!ZRDeferredNotifications::Wait(10))
                self.CheckStop();
            ++waits;
        }
        PostMessage(quit.Handle(), msg::User);
    });
    worker.Start();
    EXPECT_EQ(app.Run(), 0);
    worker.Stop();
    EXPECT_EQ(waits.load(), 5);
    ASSERT_EQ(observer.codes.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(observer.codes[i], i);
        EXPECT_EQ(observer.threads[i], std::this_thread::get_id());
    }
    EXPECT_GE(app.steps, 1);
}

namespace {

struct ActionWindow : Window {
    ActionWindow() : Window("action") {}
    LResult WindowProc(std::uint32_t message, WParam, LParam) override
    {
        if (message == msg::User && action)
            action();
        return 0;
    }
    std::function<void()> action;
};

} // namespace

// A box on the main thread runs its own loop; what a worker queues for the main
// thread's observers is still delivered, so the worker's wait ends while the box is up.
TEST(ApplicationLoop, ABoxOnTheMainThreadKeepsDeliveringWorkerNotifications)
{
    Message m;
    while (PeekMessage(m, true)) {
    }
    SetTextEngine(CreateFixedTextEngine());
    Prompter* before = SetPrompter(nullptr);
    SetDialogDisplay(DialogDisplay::Headless);

    LoopApp app;
    ZRSubject subject;
    MainObserver observer;
    subject.Attach(&observer);
    ActionWindow closer;
    std::atomic<bool> boxUp{false};
    closer.action = [&] {
        if (MessageBoxWindow* box = GetActiveMessageBox())
            PostInput({box->Handle(), msg::KeyDown, vk::Return, 0});
    };
    ActionWindow opened;
    opened.action = [&] { boxUp = true; };
    std::atomic<bool> drained{false};
    std::atomic<int> deliveredWhileUp{-1};
    WorkerThread worker([&](WorkerThread& self) {
        while (!boxUp)
            self.Sleep(1);
        subject.Notify(7, nullptr);
        // Bounded, so that a box that holds everything up fails the test.
        for (int i = 0; i < 2000 && !drained; ++i)
            drained = ZRDeferredNotifications::Wait(10);
        deliveredWhileUp = static_cast<int>(observer.codes.size());
        PostMessage(closer.Handle(), msg::User);
    });
    PostMessage(opened.Handle(), msg::User); // dispatched by the box's own loop
    worker.Start();
    EXPECT_EQ(ShowMessageBox({"Wait", "Halberd", MB_OK, false}), IDOK);
    worker.Stop();
    EXPECT_TRUE(drained);
    EXPECT_EQ(deliveredWhileUp.load(), 1);
    ASSERT_EQ(observer.codes, std::vector<int>{7});
    EXPECT_EQ(observer.threads[0], std::this_thread::get_id());

    SetDialogDisplay(DialogDisplay::Console);
    SetPrompter(before);
    SetTextEngine(nullptr);
}

// With no window to wake, a network thread's event waits for the main loop, which
// dispatches it on the main thread after its next message.
TEST(ApplicationLoop, EventsQueuedWithoutAWakeTargetAreDispatchedAfterTheNextMessage)
{
    struct Event : NetEvent {
        explicit Event(std::vector<std::thread::id>& threads) : threads(threads) {}
        void Dispatch() override { threads.push_back(std::this_thread::get_id()); }
        std::vector<std::thread::id>& threads;
    };
    Message m;
    while (PeekMessage(m, true)) {
    }
    ASSERT_FALSE(NetEventQueue::GetWakeTarget().active);
    LoopApp app;
    QuitWindow quit;
    std::vector<std::thread::id> threads;
    std::thread network([&] { NetEventQueue::Post(std::make_unique<Event>(threads)); });
    network.join();
    EXPECT_TRUE(threads.empty());
    PostMessage(quit.Handle(), msg::User);
    EXPECT_EQ(app.Run(), 0);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
}
