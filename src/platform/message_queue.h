#pragma once
// Inside of the message module: the per-thread queues and the window registry.
#include "platform/message.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace platform::detail {

struct SentMessage;

struct TimerEntry {
    WindowHandle window;
    std::uint32_t id;
    std::uint32_t elapse;
    std::uint32_t last;
};

struct Queue {
    explicit Queue(ThreadId id) : id(id) {}

    const ThreadId id;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<TimerEntry> timers;
    bool quit = false;
    int quitCode = 0;
    std::uint64_t wakes = 0;
    bool closed = false; // the thread has ended; nothing more is queued
    std::shared_ptr<EventSource> source;

    void Wake();
    bool HasWorkLocked() const { return !posted.empty() || !sent.empty() || quit; }
};

struct SentMessage {
    Message message;
    std::shared_ptr<Queue> sender;
    LResult result = 0;
    bool done = false; // guarded by the sender's queue mutex
};

std::shared_ptr<Queue> OwnQueue();
std::shared_ptr<Queue> FindQueue(ThreadId thread);

// Window registry.
void RegisterWindow(Window* window, WindowHandle& handle, ThreadId& thread);
void UnregisterWindow(WindowHandle handle, ThreadId thread);
// The desktop lets go of a window that is being deleted (capture, tracking, z-order).
void ForgetWindow(Window* window);

} // namespace platform::detail
