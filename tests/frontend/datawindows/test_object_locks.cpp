// The program-wide object locks: an anonymous lock is taken once; waiting
// parties gain the lock, the most recently queued first, and a displaced
// holder hears it lost and stays queued; entries go once free and unwaited;
// unlocking or releasing what has no entry does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/datawindows/GameObjectLocks.h"

using namespace datawindows;

namespace {

struct Party : GameObjectLocker {
    explicit Party(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    void OnLockChanged(const void*, int code) override { log.push_back(name + std::to_string(code)); }
    std::vector<std::string>& log;
    std::string name;
};

std::vector<std::string> Heard(std::vector<std::string>& log)
{
    std::vector<std::string> heard;
    heard.swap(log);
    return heard;
}

} // namespace

TEST(ObjectLocks, AnAnonymousLockIsTakenOnceAndWaitingPartiesGainItNewestFirst)
{
    using Log = std::vector<std::string>;
    Log log;
    Party a(log, "a"), b(log, "b");
    int task = 0, other = 0;
    const std::size_t before = CountLockEntries();

    EXPECT_TRUE(LockObject(&task));
    EXPECT_FALSE(LockObject(&task)) << "a second lock";
    EXPECT_TRUE(IsObjectLocked(&task));
    EXPECT_EQ(GetObjectLockHolder(&task), nullptr);
    // Requests while it is locked anonymously only queue.
    RequestObjectLock(&task, &a);
    RequestObjectLock(&task, &b);
    EXPECT_EQ(Heard(log), Log{});
    EXPECT_EQ(GetObjectLockHolder(&task), nullptr);
    // Unlocking hands it to the most recently queued.
    UnlockObject(&task);
    EXPECT_EQ(Heard(log), (Log{"b2"}));
    EXPECT_EQ(GetObjectLockHolder(&task), &b);
    // a asks again: it goes to the back and takes the lock; b hears it lost and stays queued.
    RequestObjectLock(&task, &a);
    EXPECT_EQ(Heard(log), (Log{"b0", "a2"}));
    EXPECT_EQ(GetObjectLockHolder(&task), &a);
    // An anonymous lock displaces the holder.
    EXPECT_TRUE(LockObject(&task));
    EXPECT_EQ(Heard(log), (Log{"a0"}));
    EXPECT_EQ(GetObjectLockHolder(&task), nullptr);
    // a leaves the queue; unlocking passes the lock to b, the one left; b releasing frees it.
    ReleaseObjectLock(&task, &a);
    EXPECT_TRUE(IsObjectLocked(&task));
    UnlockObject(&task);
    EXPECT_EQ(Heard(log), (Log{"b2"}));
    ReleaseObjectLock(&task, &b);
    EXPECT_EQ(Heard(log), Log{});
    EXPECT_FALSE(IsObjectLocked(&task));
    EXPECT_EQ(CountLockEntries(), before) << "the empty entry goes";

    // Without an entry, unlocking and releasing do nothing and make none.
    UnlockObject(&other);
    ReleaseObjectLock(&other, &a);
    EXPECT_EQ(CountLockEntries(), before);
    EXPECT_FALSE(IsObjectLocked(&other));
    // A request of a free object grants it at once; releasing it leaves no entry.
    RequestObjectLock(&other, &a);
    EXPECT_EQ(Heard(log), (Log{"a2"}));
    ReleaseObjectLock(&other, &a);
    EXPECT_EQ(Heard(log), Log{});
    EXPECT_EQ(CountLockEntries(), before);
}
