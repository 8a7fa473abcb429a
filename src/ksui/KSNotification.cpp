#include "ksui/KSNotification.h"

#include <atomic>

namespace {
// constant-initialised, so it is ready before any code of the library's load runs
std::atomic<int> nextCode{6000};
} // namespace

int KSAllocateNotificationCode() { return nextCode.fetch_add(1); }

// Both in this one unit, so their order of allocation is their order here.
const int kKSNotify_LeftClickTriggered = KSAllocateNotificationCode();
const int kKSNotify_RightClickTriggered = KSAllocateNotificationCode();
