#include "ksui/frame/KSNotification.h"

#include <atomic>

namespace {
// constant-initialised, so it is ready before any code of the library's load runs
std::atomic<int> nextCode{6000};
} // namespace

int KSAllocateNotificationCode() { return nextCode.fetch_add(1); }
