#include "foundation/base/NetEventQueue.h"

#include "foundation/base/Thread.h"
#include "platform/message.h"

#include <atomic>
#include <deque>
#include <vector>

bool NetEvent::Concerns(void*) const { return false; }

namespace {

struct State {
    ThreadResource listMutex;
    std::deque<std::unique_ptr<NetEvent>> events;
    ThreadResource targetMutex;
    std::vector<NetWakeTarget> targets;
    ThreadResource processMutex;
    std::atomic<bool> pending{false};
    bool processing = false; // guarded by processMutex
};

State& TheState()
{
    static State* state = new State;
    return *state;
}

// Set during static initialisation, which runs on the thread that starts the program.
std::atomic<std::thread::id> g_userInterfaceThread{std::this_thread::get_id()};

thread_local int t_deliveries = 0;

} // namespace

void NetEventQueue::Post(std::unique_ptr<NetEvent> event)
{
    if (!event)
        return;
    State& s = TheState();
    {
        ThreadResourceLock lock(s.listMutex, true);
        s.events.push_back(std::move(event));
    }
    s.pending.store(true);
    const NetWakeTarget target = GetWakeTarget();
    // A window that no longer exists loses the message; the events stay for the
    // next processing, which the main thread runs after its next message.
    // A network thread never dispatches: the handlers belong to the user-interface thread.
    if (target.active)
        platform::PostMessage(target.window, target.message, 0, 0);
    else if (IsUserInterfaceThread() && t_deliveries == 0)
        ProcessEvents();
}

NetEventQueue::DeliveryScope::DeliveryScope() { ++t_deliveries; }
NetEventQueue::DeliveryScope::~DeliveryScope() { --t_deliveries; }

void NetEventQueue::ProcessEvents()
{
    State& s = TheState();
    if (!s.pending.load())
        return;
    ThreadResourceLock processing(s.processMutex, false);
    if (!processing.TryLock(0))
        return;
    if (s.processing)
        return; // re-entered from a dispatch on this thread
    s.processing = true;
    // cleared however a dispatch leaves, or the queue would never process again
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{s.processing};
    for (;;) {
        std::unique_ptr<NetEvent> event;
        {
            ThreadResourceLock lock(s.listMutex, true);
            if (s.events.empty())
                break;
            event = std::move(s.events.front());
            s.events.pop_front();
        }
        event->Dispatch();
    }
}

void NetEventQueue::SetWakeTarget(platform::WindowHandle window, std::uint32_t message)
{
    State& s = TheState();
    ThreadResourceLock lock(s.targetMutex, true);
    const NetWakeTarget target{true, window, message};
    if (s.targets.empty())
        s.targets.push_back(target);
    else
        s.targets.back() = target;
}

void NetEventQueue::PushWakeTarget()
{
    State& s = TheState();
    ThreadResourceLock lock(s.targetMutex, true);
    s.targets.push_back(s.targets.empty() ? NetWakeTarget{} : s.targets.back());
}

void NetEventQueue::PopWakeTarget()
{
    State& s = TheState();
    ThreadResourceLock lock(s.targetMutex, true);
    if (!s.targets.empty())
        s.targets.pop_back();
}

NetWakeTarget NetEventQueue::GetWakeTarget()
{
    State& s = TheState();
    ThreadResourceLock lock(s.targetMutex, true);
    return s.targets.empty() ? NetWakeTarget{} : s.targets.back();
}

void NetEventQueue::RemoveEvents(void* argument)
{
    State& s = TheState();
    std::vector<std::unique_ptr<NetEvent>> removed;
    {
        ThreadResourceLock lock(s.listMutex, true);
        for (auto it = s.events.begin(); it != s.events.end();) {
            if ((*it)->Concerns(argument)) {
                removed.push_back(std::move(*it));
                it = s.events.erase(it);
            } else {
                ++it;
            }
        }
    }
    // deleted outside the mutex: an event's destructor may take other locks
    removed.clear();
}

std::size_t NetEventQueue::Count()
{
    State& s = TheState();
    ThreadResourceLock lock(s.listMutex, true);
    return s.events.size();
}

void NetEventQueue::SetUserInterfaceThread(std::thread::id thread) { g_userInterfaceThread.store(thread); }

bool NetEventQueue::IsUserInterfaceThread() { return std::this_thread::get_id() == g_userInterfaceThread.load(); }
