/*
 * Keeps one program-wide list of deleters, which Add fills under a lock and RunCleanup empties
 * when g_exitCleanup is destroyed.
 */
#include "frontend/datawindows/FPAutoCleanup.h"

namespace {

// Runs the program instance's clean-up after main has returned.
struct ExitCleanup {
    ExitCleanup() { FPAutoCleanup::Instance(); }
    ~ExitCleanup() { FPAutoCleanup::Instance().RunCleanup(); }
} g_exitCleanup;

} // namespace

FPAutoCleanup& FPAutoCleanup::Instance()
{
    static FPAutoCleanup* instance = new FPAutoCleanup;
    return *instance;
}

void FPAutoCleanup::Add(ZRPoint<int32_t>* array)
{
    Add(std::make_unique<ArrayDeleter<ZRPoint<int32_t>>>(array));
}

void FPAutoCleanup::Add(std::unique_ptr<BaseDeleter> deleter)
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    // The flag is read under the lock that RunCleanup holds while setting it, so no deleter can
    // enter the list after it was emptied.
    if (m_cleanedUp)
        return; // the deleter goes at once
    m_deleters.push_back(std::move(deleter));
}

void FPAutoCleanup::RunCleanup()
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    m_cleanedUp = true;
    // Popped singly from the back, because clear() promises no order of destruction.
    while (!m_deleters.empty()) {
        m_deleters.back().reset();
        m_deleters.pop_back();
    }
}
