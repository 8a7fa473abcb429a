#include "platform/waitcursor.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> waits{0};
}

void BeginWaitCursor() { ++waits; }

void EndWaitCursor()
{
    int n = waits.load();
    while (n > 0 && !waits.compare_exchange_weak(n, n - 1)) {
    }
}

bool IsWaitCursorShown() { return waits.load() > 0; }

} // namespace platform
