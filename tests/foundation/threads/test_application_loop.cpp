#include "WorkerThread.h"

#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRObserver.h"

#include <gtest/gtest.h>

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
