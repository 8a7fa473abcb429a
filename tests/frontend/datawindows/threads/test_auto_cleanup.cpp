// Buffers that threads hand over to be freed at exit: each freed once, the
// last added first, and one added after the clean-up freed at once.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/datawindows/FPAutoCleanup.h"

namespace {

// Records its deletion: who added it and in which place of its thread's additions.
struct FreedLog {
    std::mutex lock;
    std::vector<std::pair<int, int>> freed;
};

class RecordingDeleter : public FPAutoCleanup::BaseDeleter {
public:
    RecordingDeleter(FreedLog& log, int thread, int sequence) : m_log(log), m_thread(thread), m_sequence(sequence) {}
    ~RecordingDeleter() override
    {
        std::lock_guard<std::mutex> hold(m_log.lock);
        m_log.freed.emplace_back(m_thread, m_sequence);
    }

private:
    FreedLog& m_log;
    int m_thread;
    int m_sequence;
};

} // namespace

TEST(FPAutoCleanup, BuffersFromEightThreadsAreFreedOnceInReverseOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    FreedLog log;
    FPAutoCleanup cleanup;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < kThreads)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                cleanup.Add(std::make_unique<RecordingDeleter>(log, t, i));
                // and the arrays the sight-line buffers are
                cleanup.Add(new ZRPoint<int32_t>[16]);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(log.freed.empty());
    cleanup.RunCleanup();
    ASSERT_EQ(log.freed.size(), size_t(kThreads * kEach));
    // every buffer once, and each thread's last first
    std::map<int, std::vector<int>> byThread;
    for (const auto& [thread, sequence] : log.freed)
        byThread[thread].push_back(sequence);
    for (int t = 0; t < kThreads; ++t) {
        std::vector<int> expected(kEach);
        for (int i = 0; i < kEach; ++i)
            expected[size_t(i)] = kEach - 1 - i;
        EXPECT_EQ(byThread[t], expected) << "thread " << t;
    }
    cleanup.RunCleanup();
    EXPECT_EQ(log.freed.size(), size_t(kThreads * kEach));
}

TEST(FPAutoCleanup, TheCleanUpRunsLastAddedFirstAndALateAdditionIsFreedAtOnce)
{
    FreedLog log;
    {
        FPAutoCleanup cleanup;
        for (int i = 0; i < 4; ++i)
            cleanup.Add(std::make_unique<RecordingDeleter>(log, 0, i));
        cleanup.RunCleanup();
        EXPECT_EQ(log.freed, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}, {0, 0}}));
        // a thread that comes after the clean-up
        cleanup.Add(std::make_unique<RecordingDeleter>(log, 1, 0));
        EXPECT_EQ(log.freed.back(), std::make_pair(1, 0));
        cleanup.Add(new ZRPoint<int32_t>[1000]);
    }
    EXPECT_EQ(log.freed.size(), 5u);
    EXPECT_EQ(&FPAutoCleanup::Instance(), &FPAutoCleanup::Instance());
}

