#pragma once
// Windows as targets of messages. A window belongs to the thread that created
// it: only that thread calls its procedure. Other threads reach it through its
// handle, by posting (or by a send, which the owner carries out).
#include "platform/geom.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Image;
struct LogFont;

using WindowHandle = std::uint32_t; // 0: no window
using ThreadId = std::uint32_t;     // 0: no thread
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
// A cursor as windows and controls hand it out; -1 stands for the window's default.
using CursorHandle = std::intptr_t;
constexpr CursorHandle kDefaultCursor = -1;
// A font as the font messages carry it: the address of a description that
// outlives every window using it (null: the system font).
using FontHandle = const LogFont*;

// How a window shows; the normal-position rectangle is kept while it is minimised or maximised.
enum class ShowState { Hidden, Shown, ShownNoActivate, Minimized, Maximized };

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
    void SetId(int id) { m_id = id; }
    Window* Parent() const { return m_parent; }
    // Moves the window below another parent (null: top level), topmost among its
    // siblings or, as a dialog's controls go, below them.
    void SetParent(Window* parent, bool atBottom = false);
    // The window a top-level window belongs to (a dialog's owner); not a parent.
    Window* Owner() const { return m_owner; }
    void SetOwner(Window* owner) { m_owner = owner; }
    std::uint32_t Style() const { return m_style; }
    void SetStyle(std::uint32_t style) { m_style = style; }
    std::uint32_t ExStyle() const { return m_exStyle; }
    void SetExStyle(std::uint32_t exStyle) { m_exStyle = exStyle; }
    // Children in z-order, topmost first (a dialog's controls in template order).
    const std::vector<Window*>& Children() const { return m_children; }
    Window* FirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
    Window* NextSibling() const;

    // Between CreateWindowEx and DestroyWindow.
    bool IsCreated() const { return m_created; }
    // In the parent's client coordinates (screen coordinates for a top-level window).
    const Rect& Placement() const { return m_rect; }
    ShowState GetShowState() const { return m_show; }

    // The window procedure; the base does what DefWindowProc does.
    virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);
    // True for a window that takes a quick second press of the left button in
    // the same place as LButtonDblClk; the others get a second LButtonDown.
    virtual bool WantsDoubleClicks() const { return false; }

private:
    friend struct WindowAccess;

    std::string m_className;
    std::string m_text;
    Window* m_parent;
    int m_id;
    WindowHandle m_handle = 0;
    ThreadId m_thread = 0;
    std::vector<Window*> m_children;
    Window* m_owner = nullptr;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    bool m_created = false;
    Rect m_rect;
    Rect m_normal; // the normal-position rectangle while minimised or maximised
    ShowState m_show = ShowState::Hidden;
    FontHandle m_font = nullptr;
    // What the window painted last, at its own size; composited into the desktop.
    std::unique_ptr<Image> m_buffer;
    Rect m_update; // client coordinates; empty when valid
    bool m_erase = false;
    bool m_paintPosted = false;
};

// What a window procedure that handles nothing answers: creation goes on, the
// whole window is client area, the font messages keep the window's font, a
// paint validates.
LResult DefWindowProc(Window& window, std::uint32_t message, WParam wParam, LParam lParam);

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
