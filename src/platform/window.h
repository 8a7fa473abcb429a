#pragma once
// Windows as targets of messages. A window belongs to the thread that created
// it: only that thread calls its procedure. Other threads reach it through its
// handle, by posting (or by a send, which the owner carries out).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using WindowHandle = std::uint32_t; // 0: no window
using ThreadId = std::uint32_t;     // 0: no thread
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
// A cursor as windows and controls hand it out; -1 stands for the window's default.
using CursorHandle = std::intptr_t;
constexpr CursorHandle kDefaultCursor = -1;

class Window {
public:
    explicit Window(std::string className, std::string text = {}, Window* parent = nullptr, int id = 0);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroying a window makes its handle invalid at once: later posts to it are
    // refused, messages already queued for it are dropped, its timers end.
    virtual ~Window();

    WindowHandle Handle() const { return m_handle; }
    ThreadId OwnerThread() const { return m_thread; }
    const std::string& ClassName() const { return m_className; }
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int Id() const { return m_id; }
    Window* Parent() const { return m_parent; }
    // Children, topmost first.
    const std::vector<Window*>& Children() const { return m_children; }

    // The window procedure; the base handles nothing and answers 0.
    virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);

private:
    std::string m_className;
    std::string m_text;
    Window* m_parent;
    int m_id;
    WindowHandle m_handle = 0;
    ThreadId m_thread = 0;
    std::vector<Window*> m_children;
};

// The window behind a handle, when it exists and belongs to the calling thread.
Window* FromHandle(WindowHandle handle);
bool IsWindow(WindowHandle handle);
ThreadId GetWindowThread(WindowHandle handle);

// Calls the window procedure. From another thread than the owner's, the owner
// runs it inside its next peek or get, and the caller waits for the answer;
// 0 when the window does not exist.
LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
// Queues the message for the window's thread; callable from any thread.
// False when the window does not exist.
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);

// Per-window timers: every `elapse` ms on the program's clock the window's thread
// receives a timer message (wParam = id) when nothing else is waiting. Setting an
// existing id restarts it. Answers the id, 0 when the window does not exist.
std::uint32_t SetTimer(WindowHandle window, std::uint32_t id, std::uint32_t elapse);
bool KillTimer(WindowHandle window, std::uint32_t id);

// Enabling is recorded per window. A disabled window, and every window inside
// it, is given no keyboard or mouse input: such messages are dropped at dispatch.
void EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

} // namespace platform
