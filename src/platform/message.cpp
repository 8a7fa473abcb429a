#include "platform/message.h"
#include "platform/keyboard_hook.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <unordered_map>

namespace platform {
namespace detail {

namespace {

struct WindowRecord {
    Window* window;
    ThreadId thread;
};

struct Registry {
    std::mutex mutex;
    std::map<ThreadId, std::shared_ptr<Queue>> queues;
    std::unordered_map<WindowHandle, WindowRecord> windows;
    ThreadId nextThread = 1;
    WindowHandle nextWindow = 1;
    std::map<int, std::shared_ptr<const AcceleratorTable>> accelerators;
};

// Never destroyed: threads may still end while the program's statics go away.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

void CloseQueue(const std::shared_ptr<Queue>& q)
{
    std::deque<std::shared_ptr<SentMessage>> orphans;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->closed = true;
        orphans.swap(q->sent);
        q->posted.clear();
        q->timers.clear();
        q->source.reset();
    }
    // A sender waiting on this thread gets 0 rather than waiting for ever.
    for (auto& s : orphans) {
        {
            std::lock_guard<std::mutex> lock(s->sender->mutex);
            s->done = true;
        }
        s->sender->Wake();
    }
}

struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        {
            Registry& r = TheRegistry();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.queues.erase(queue->id);
        }
        CloseQueue(queue);
    }
};

thread_local QueueHolder t_holder;

} // namespace

void Queue::Wake()
{
    std::shared_ptr<EventSource> src;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        src = source;
    }
    changed.notify_all();
    if (src)
        src->Wake();
}

std::shared_ptr<Queue> OwnQueue()
{
    if (!t_holder.queue) {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        ThreadId id = r.nextThread++;
        if (r.nextThread == 0)
            r.nextThread = 1;
        t_holder.queue = std::make_shared<Queue>(id);
        r.queues[id] = t_holder.queue;
    }
    return t_holder.queue;
}

std::shared_ptr<Queue> FindQueue(ThreadId thread)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.queues.find(thread);
    return it == r.queues.end() ? nullptr : it->second;
}

void RegisterWindow(Window* window, WindowHandle& handle, ThreadId& thread)
{
    thread = OwnQueue()->id;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    do {
        handle = r.nextWindow++;
    } while (handle == 0 || r.windows.count(handle));
    r.windows[handle] = WindowRecord{window, thread};
}

void UnregisterWindow(WindowHandle handle, ThreadId thread)
{
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.windows.erase(handle);
    }
    if (auto q = FindQueue(thread)) {
        std::lock_guard<std::mutex> lock(q->mutex);
        auto& p = q->posted;
        p.erase(std::remove_if(p.begin(), p.end(), [&](const Message& m) { return m.window == handle; }), p.end());
        auto& t = q->timers;
        t.erase(std::remove_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.window == handle; }), t.end());
    }
}

namespace {

bool LookUp(WindowHandle handle, WindowRecord& out)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(handle);
    if (it == r.windows.end())
        return false;
    out = it->second;
    return true;
}

bool Enqueue(const std::shared_ptr<Queue>& q, const Message& m)
{
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        if (q->closed)
            return false;
        q->posted.push_back(m);
    }
    q->Wake();
    return true;
}

// Carries out the messages that other threads sent to this thread's windows.
void ProcessSent(const std::shared_ptr<Queue>& q)
{
    for (;;) {
        std::shared_ptr<SentMessage> s;
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            if (q->sent.empty())
                return;
            s = q->sent.front();
            q->sent.pop_front();
        }
        LResult result = 0;
        if (Window* w = FromHandle(s->message.window))
            result = w->WindowProc(s->message.message, s->message.wParam, s->message.lParam);
        {
            std::lock_guard<std::mutex> lock(s->sender->mutex);
            s->result = result;
            s->done = true;
        }
        s->sender->Wake();
    }
}

// Waits until the queue may have something new, at most timeoutMs on the wall clock.
void WaitForWork(const std::shared_ptr<Queue>& q, std::uint32_t timeoutMs)
{
    std::shared_ptr<EventSource> src;
    {
        std::unique_lock<std::mutex> lock(q->mutex);
        if (q->HasWorkLocked())
            return;
        src = q->source;
        if (!src) {
            const std::uint64_t seen = q->wakes;
            auto ready = [&] { return q->wakes != seen || q->HasWorkLocked(); };
            if (timeoutMs == kWaitForever)
                q->changed.wait(lock, ready);
            else
                q->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
            return;
        }
    }
    src->Wait(timeoutMs);
}

// How long until the next timer is due, or for ever when none can fall due
// without the clock being moved by hand.
std::uint32_t TimeToNextTimer(const std::shared_ptr<Queue>& q)
{
    Clock& clock = GetClock();
    std::lock_guard<std::mutex> lock(q->mutex);
    if (q->timers.empty() || clock.IsManual())
        return kWaitForever;
    const std::uint32_t now = clock.Ticks();
    std::uint32_t best = kWaitForever;
    for (const TimerEntry& t : q->timers) {
        const std::uint32_t gone = TicksSince(now, t.last);
        const std::uint32_t left = gone >= t.elapse ? 0 : t.elapse - gone;
        best = std::min(best, left);
    }
    return best;
}

bool PeekOwn(const std::shared_ptr<Queue>& q, Message& out, bool remove)
{
    std::shared_ptr<EventSource> src;
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        src = q->source;
    }
    if (src)
        src->Poll();
    ProcessSent(q);

    const std::uint32_t now = TickCount();
    std::lock_guard<std::mutex> lock(q->mutex);
    if (!q->posted.empty()) {
        out = q->posted.front();
        if (remove)
            q->posted.pop_front();
        return true;
    }
    if (q->quit) {
        out = Message{0, msg::Quit, static_cast<WParam>(q->quitCode), 0, now, 0};
        if (remove)
            q->quit = false;
        return true;
    }
    // Timer messages come only when nothing else waits; the most overdue goes first.
    TimerEntry* due = nullptr;
    std::uint32_t dueBy = 0;
    for (TimerEntry& t : q->timers) {
        const std::uint32_t gone = TicksSince(now, t.last);
        if (gone >= t.elapse && (!due || gone - t.elapse > dueBy)) {
            due = &t;
            dueBy = gone - t.elapse;
        }
    }
    if (due) {
        out = Message{due->window, msg::Timer, due->id, 0, now, 0};
        if (remove)
            due->last = now;
        return true;
    }
    return false;
}

} // namespace
} // namespace detail

using namespace detail;

ThreadId CurrentThreadId() { return OwnQueue()->id; }

Window* FromHandle(WindowHandle handle)
{
    WindowRecord rec;
    if (!handle || !LookUp(handle, rec) || rec.thread != CurrentThreadId())
        return nullptr;
    return rec.window;
}

bool IsWindow(WindowHandle handle)
{
    WindowRecord rec;
    return handle && LookUp(handle, rec);
}

ThreadId GetWindowThread(WindowHandle handle)
{
    WindowRecord rec;
    return handle && LookUp(handle, rec) ? rec.thread : 0;
}

LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    WindowRecord rec;
    if (!window || !LookUp(window, rec))
        return 0;
    auto own = OwnQueue();
    if (rec.thread == own->id) {
        Window* w = FromHandle(window);
        return w ? w->WindowProc(message, wParam, lParam) : 0;
    }
    auto target = FindQueue(rec.thread);
    if (!target)
        return 0;
    auto s = std::make_shared<SentMessage>();
    s->message = Message{window, message, wParam, lParam, TickCount(), 0};
    s->sender = own;
    {
        std::lock_guard<std::mutex> lock(target->mutex);
        if (target->closed)
            return 0;
        target->sent.push_back(s);
    }
    target->Wake();
    // While waiting, carry out what others send to this thread, so that two
    // threads sending to each other do not wait for ever.
    for (;;) {
        ProcessSent(own);
        std::unique_lock<std::mutex> lock(own->mutex);
        if (s->done)
            return s->result;
        own->changed.wait(lock, [&] { return s->done || !own->sent.empty(); });
        if (s->done)
            return s->result;
    }
}

bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam)
{
    WindowRecord rec;
    if (!window || !LookUp(window, rec))
        return false;
    auto q = FindQueue(rec.thread);
    return q && Enqueue(q, Message{window, message, wParam, lParam, TickCount(), 0});
}

bool PostThreadMessage(ThreadId thread, std::uint32_t message, WParam wParam, LParam lParam)
{
    auto q = FindQueue(thread);
    return q && Enqueue(q, Message{0, message, wParam, lParam, TickCount(), 0});
}

bool PostInput(const Message& message)
{
    std::shared_ptr<Queue> q;
    if (message.window) {
        WindowRecord rec;
        if (!LookUp(message.window, rec))
            return false;
        q = FindQueue(rec.thread);
    } else {
        q = OwnQueue();
    }
    if (!q)
        return false;
    Message m = message;
    m.time = TickCount();
    return Enqueue(q, m);
}

void PostQuitMessage(int exitCode)
{
    auto q = OwnQueue();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->quit = true;
        q->quitCode = exitCode;
    }
    q->Wake();
}

bool PeekMessage(Message& out, bool remove) { return PeekOwn(OwnQueue(), out, remove); }

bool GetMessage(Message& out)
{
    auto q = OwnQueue();
    while (!PeekOwn(q, out, true))
        WaitForWork(q, TimeToNextTimer(q));
    return out.message != msg::Quit;
}

bool WaitMessage(std::uint32_t timeoutMs)
{
    auto q = OwnQueue();
    Message m;
    if (PeekOwn(q, m, false))
        return true;
    WaitForWork(q, std::min(timeoutMs, TimeToNextTimer(q)));
    return PeekOwn(q, m, false);
}

namespace {

bool IsInputMessage(std::uint32_t message)
{
    return (message >= msg::KeyDown && message <= 0x0109) || (message >= msg::MouseMove && message <= 0x020E);
}

// A disabled window takes no input, and neither does anything inside it.
bool TakesInput(Window* w)
{
    for (; w; w = w->Parent())
        if (!IsWindowEnabled(w->Handle()))
            return false;
    return true;
}

} // namespace

namespace {

struct MouseHook {
    HookHandle handle;
    MouseHookProc proc;
};
thread_local std::vector<MouseHook> t_mouseHooks;
std::atomic<HookHandle> g_nextHook{1};

} // namespace

HookHandle SetThreadMouseHook(MouseHookProc proc)
{
    if (!proc)
        return 0;
    const HookHandle handle = g_nextHook.fetch_add(1);
    t_mouseHooks.push_back(MouseHook{handle, proc});
    return handle;
}

bool UnhookThreadMouseHook(HookHandle hook)
{
    auto it = std::find_if(t_mouseHooks.begin(), t_mouseHooks.end(),
                           [hook](const MouseHook& h) { return h.handle == hook; });
    if (it == t_mouseHooks.end())
        return false;
    t_mouseHooks.erase(it);
    return true;
}

namespace {

struct KeyboardHook {
    HookHandle handle;
    KeyboardHookProc proc;
};
thread_local std::vector<KeyboardHook> t_keyboardHooks;

} // namespace

HookHandle SetThreadKeyboardHook(KeyboardHookProc proc)
{
    if (!proc)
        return 0;
    const HookHandle handle = g_nextHook.fetch_add(1);
    t_keyboardHooks.push_back(KeyboardHook{handle, proc});
    return handle;
}

bool UnhookThreadKeyboardHook(HookHandle hook)
{
    auto it = std::find_if(t_keyboardHooks.begin(), t_keyboardHooks.end(),
                           [hook](const KeyboardHook& h) { return h.handle == hook; });
    if (it == t_keyboardHooks.end())
        return false;
    t_keyboardHooks.erase(it);
    return true;
}

void RunThreadKeyboardHooks(std::uint32_t message, std::uint16_t virtualKey, std::uint32_t keyState)
{
    const std::vector<KeyboardHook> hooks = t_keyboardHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        it->proc(message, virtualKey, keyState);
}

void RunThreadMouseHooks(std::uint32_t message, Point screen)
{
    // A copy: a hook may remove itself.
    const std::vector<MouseHook> hooks = t_mouseHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        it->proc(message, screen);
}

LResult DispatchMessage(const Message& message)
{
    if (!message.window)
        return 0;
    Window* w = FromHandle(message.window);
    if (!w)
        return 0;
    if ((message.message == msg::MouseMove || message.message == msg::NcMouseMove) && !t_mouseHooks.empty()) {
        const Point at{static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(message.lParam))),
                       static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(message.lParam)))};
        // A frame move carries its point on the screen already.
        RunThreadMouseHooks(message.message, message.message == msg::MouseMove ? ClientToScreen(*w, at) : at);
        w = FromHandle(message.window);
        if (!w)
            return 0;
    }
    if ((message.message == msg::KeyDown || message.message == msg::KeyUp || message.message == msg::SysKeyDown ||
         message.message == msg::SysKeyUp) &&
        !t_keyboardHooks.empty()) {
        RunThreadKeyboardHooks(message.message, static_cast<std::uint16_t>(message.wParam), message.keyState);
        w = FromHandle(message.window);
        if (!w)
            return 0;
    }
    if (IsInputMessage(message.message) && !TakesInput(w))
        return 0;
    if (message.message == msg::Timer) {
        // A timer killed after its message was taken is not delivered.
        auto q = OwnQueue();
        std::lock_guard<std::mutex> lock(q->mutex);
        bool live = std::any_of(q->timers.begin(), q->timers.end(), [&](const TimerEntry& t) {
            return t.window == message.window && t.id == message.wParam;
        });
        if (!live)
            return 0;
    }
    return w->WindowProc(message.message, message.wParam, message.lParam);
}

void WakeAllMessageQueues()
{
    std::vector<std::shared_ptr<Queue>> all;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (auto& [id, q] : r.queues)
            all.push_back(q);
    }
    for (auto& q : all)
        q->Wake();
}

namespace {
std::atomic<ModalIdleHook> g_modalIdleHook{nullptr};
} // namespace

void SetModalIdleHook(ModalIdleHook hook) { g_modalIdleHook.store(hook); }

ModalIdleHook GetModalIdleHook() { return g_modalIdleHook.load(); }

void RunModalIdleHook()
{
    if (ModalIdleHook hook = g_modalIdleHook.load())
        hook();
}

std::uint32_t SetTimer(WindowHandle window, std::uint32_t id, std::uint32_t elapse)
{
    WindowRecord rec;
    if (!window || !LookUp(window, rec))
        return 0;
    auto q = FindQueue(rec.thread);
    if (!q)
        return 0;
    const std::uint32_t now = TickCount();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const TimerEntry& t) { return t.window == window && t.id == id; });
        if (it != q->timers.end())
            *it = TimerEntry{window, id, elapse, now};
        else
            q->timers.push_back(TimerEntry{window, id, elapse, now});
    }
    q->Wake();
    return id;
}

bool KillTimer(WindowHandle window, std::uint32_t id)
{
    auto q = FindQueue(GetWindowThread(window));
    if (!q)
        return false;
    std::lock_guard<std::mutex> lock(q->mutex);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const TimerEntry& t) { return t.window == window && t.id == id; });
    if (it == q->timers.end())
        return false;
    q->timers.erase(it);
    return true;
}

bool TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& message)
{
    const bool keyDown = message.message == msg::KeyDown || message.message == msg::SysKeyDown;
    const bool isChar = message.message == msg::Char;
    if (!window || (!keyDown && !isChar))
        return false;
    const bool shift = message.keyState & KeyShift, control = message.keyState & KeyControl,
               alt = message.keyState & KeyAlt;
    for (const Accelerator& a : table) {
        bool match;
        if (a.flags & AccelVirtKey) {
            match = keyDown && a.key == message.wParam && shift == bool(a.flags & AccelShift) &&
                    control == bool(a.flags & AccelControl) && alt == bool(a.flags & AccelAlt);
        } else {
            // A character accelerator: the character already carries shift and control.
            match = isChar && a.key == message.wParam && alt == bool(a.flags & AccelAlt);
        }
        if (match) {
            SendMessage(window, msg::Command, static_cast<WParam>(a.command) | (WParam(1) << 16), 0);
            return true;
        }
    }
    return false;
}

void RegisterAcceleratorTable(int id, AcceleratorTable table)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.accelerators[id] = std::make_shared<const AcceleratorTable>(std::move(table));
}

std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(int id)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.accelerators.find(id);
    return it == r.accelerators.end() ? nullptr : it->second;
}

namespace {

std::mutex registeredMutex;
std::map<std::string, std::uint32_t> registeredMessages;

std::string MessageKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

} // namespace

std::uint32_t RegisterWindowMessage(const std::string& name)
{
    if (name.empty())
        return 0;
    std::lock_guard<std::mutex> lock(registeredMutex);
    auto [it, added] = registeredMessages.emplace(MessageKey(name), 0);
    if (added) {
        std::uint32_t next = 0xC000 + static_cast<std::uint32_t>(registeredMessages.size() - 1);
        if (next > 0xFFFF) {
            registeredMessages.erase(it);
            return 0;
        }
        it->second = next;
    }
    return it->second;
}

std::uint32_t FindWindowMessage(const std::string& name)
{
    std::lock_guard<std::mutex> lock(registeredMutex);
    auto it = registeredMessages.find(MessageKey(name));
    return it == registeredMessages.end() ? 0 : it->second;
}

void SetEventSource(std::shared_ptr<EventSource> source)
{
    auto q = OwnQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    q->source = std::move(source);
}

} // namespace platform
