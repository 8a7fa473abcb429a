/*
 * Simulates a desktop in memory: it creates, places, paints and destroys windows, and turns
 * injected mouse and keyboard events into messages. One shared record holds the z-order of
 * top-level windows, the capture, the focus, a running drag and the key states. Windows draw into
 * buffers of their own, which are composed bottom to top into one picture on request. Invalidating
 * gathers an area and posts a single paint message; beginning to paint clears both. Injected input
 * first updates the shared state, then finds its target and is posted, while hit tests and
 * activation are sent at once.
 */
#include "platform/desktop.h"

#include "platform/clock.h"
#include "platform/message.h"
#include "platform/message_queue.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <set>

namespace platform {

// The friend that the window class names. Its accessors hand out references to private members, so
// assigning to the result changes the window directly, without sending a message or invalidating
// anything.
struct WindowAccess {
    static Window*& Parent(Window& w) { return w.m_parent; }
    static bool& Created(Window& w) { return w.m_created; }
    static Rect& RectOf(Window& w) { return w.m_rect; }
    static Rect& Normal(Window& w) { return w.m_normal; }
    static ShowState& Show(Window& w) { return w.m_show; }
    static FontHandle& Font(Window& w) { return w.m_font; }
    static std::unique_ptr<Image>& Buffer(Window& w) { return w.m_buffer; }
    static const std::unique_ptr<Image>& Buffer(const Window& w) { return w.m_buffer; }
    static Rect& Update(Window& w) { return w.m_update; }
    static const Rect& Update(const Window& w) { return w.m_update; }
    static bool& Erase(Window& w) { return w.m_erase; }
    static bool& PaintPosted(Window& w) { return w.m_paintPosted; }
};

namespace {

using A = WindowAccess;

struct Desktop {
    Size screen{1024, 768};
    // Holds plain pointers. Destroying a window takes it out, and so does the destructor through
    // ForgetWindow, so an entry does not outlive its window.
    std::vector<Window*> topLevel; // topmost first
    Window* capture = nullptr;
    Window* tracked = nullptr;
    Window* focus = nullptr;
    Window* dragging = nullptr;
    // The pointer's position at the last step of a drag, not at its start; each move applies only
    // the difference from here.
    Point dragFrom;
    // While an edge or corner is dragged: its sizing code and the rectangle
    // that follows the pointer before the window adjusts it.
    int sizingEdge = 0;
    Rect sizingRect;
    Point cursorPos;
    CursorHandle cursor = 0;
    std::set<std::uint16_t> keysDown;
    std::set<std::uint16_t> keysToggled;
    std::map<std::int32_t, CursorHandle> cursorIds;
    std::map<CursorHandle, LoadedCursor> cursorPictures;
    CursorHandle nextCursor = 2;
    // Drawn in list order over all windows. The pictures are not owned and must stay alive until
    // their key is hidden.
    std::vector<std::pair<const void*, const Image*>> overlays;
    bool changed = true;
    // The last left press in a window that takes double clicks: where and when.
    Window* lastPress = nullptr;
    Point lastPressAt;
    std::uint32_t lastPressTicks = 0;
};

constexpr CursorHandle kArrowCursor = 1;
// The longest time between the two presses of a double click.
constexpr std::uint32_t kDoubleClickTicks = 500;

Desktop& TheDesktop()
{
    // Allocated once and not deleted, so a window destroyed while the program's statics are torn
    // down can still reach it from its destructor.
    static Desktop* desktop = new Desktop;
    return *desktop;
}

// The smallest rectangle around both. An empty one is skipped rather than merged: joining
// {0,0,0,0} with {10,10,20,20} by minimum and maximum alone would stretch the result to
// {0,0,20,20}. Areas far apart also cover what lies between them.
Rect Union(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Looks at the window's own state only; a child of a hidden parent still passes. IsWindowVisible
// asks the same of the ancestors too.
bool Shows(const Window& w)
{
    ShowState s = w.GetShowState();
    return w.IsCreated() && s != ShowState::Hidden && s != ShowState::Minimized;
}

// A window counts as inside itself. A null first argument gives false, so callers can pass the
// desktop's unset pointers without testing them.
bool IsInside(const Window* w, const Window* outer)
{
    for (; w; w = w->Parent())
        if (w == outer)
            return true;
    return false;
}

// A change of size replaces the buffer with a white one and loses what was painted, so whoever
// resizes has to have the window drawn again. Negative sizes are clamped to 0 before the
// comparison.
void EnsureBuffer(Window& w)
{
    auto& buffer = A::Buffer(w);
    Rect r = A::RectOf(w);
    std::int32_t width = std::max(0, r.Width()), height = std::max(0, r.Height());
    if (!buffer || buffer->Width() != width || buffer->Height() != height)
        buffer = std::make_unique<Image>(width, height, RGB(255, 255, 255));
}

void RemoveTopLevel(Window* w)
{
    auto& list = TheDesktop().topLevel;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// Puts the window in front of its own group, after taking it out so that it stands in the list
// once. Topmost windows go to the very front, others behind the leading run of topmost ones: with
// T1 and T2 topmost, raising B in T1, T2, A, B gives T1, T2, B, A.
void InsertTopLevel(Window* w)
{
    auto& list = TheDesktop().topLevel;
    RemoveTopLevel(w);
    auto at = list.begin();
    if (!(w->ExStyle() & styles::WS_EX_TOPMOST))
        while (at != list.end() && ((*at)->ExStyle() & styles::WS_EX_TOPMOST))
            ++at;
    list.insert(at, w);
}

// Everything the desktop remembers of a window (and of what lies inside it) goes.
void Release(Window* w)
{
    // Clears pointers without sending messages, which lets the window's destructor use it. Windows
    // that should hear of a lost capture or focus must be told before this runs.
    Desktop& d = TheDesktop();
    if (IsInside(d.lastPress, w))
        d.lastPress = nullptr;
    if (IsInside(d.capture, w))
        d.capture = nullptr;
    if (IsInside(d.tracked, w))
        d.tracked = nullptr;
    if (IsInside(d.focus, w))
        d.focus = nullptr;
    if (IsInside(d.dragging, w)) {
        d.dragging = nullptr;
        d.sizingEdge = 0;
    }
}

// Tells the parent before its children, the reverse of SendNcDestroy. It walks a copy of the child
// list because a handler may change the real one.
void SendDestroy(Window& w)
{
    SendMessage(w.Handle(), msg::Destroy);
    std::vector<Window*> children = w.Children();
    for (Window* child : children)
        if (child->IsCreated())
            SendDestroy(*child);
}

// A destroyed window's timers end and what was posted to it goes, as its handle would die.
void PurgeMessages(WindowHandle handle)
{
    // Timers and posted messages share the queue's mutex, so both are cleared under one lock.
    auto q = detail::OwnQueue();
    std::lock_guard<std::mutex> lock(q->mutex);
    auto& p = q->posted;
    p.erase(std::remove_if(p.begin(), p.end(), [&](const Message& m) { return m.window == handle; }), p.end());
    auto& t = q->timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const detail::TimerEntry& e) { return e.window == handle; }),
            t.end());
}

// Works from the innermost windows outwards. The copy of the child list is needed here: each child
// detaches itself with SetParent, which erases it from the list being walked.
void SendNcDestroy(Window& w)
{
    std::vector<Window*> children = w.Children();
    for (Window* child : children)
        if (child->IsCreated())
            SendNcDestroy(*child);
    // Cleared before the final message, so a handler of NcDestroy already finds the window not
    // created, and moving, showing or invalidating it has no effect.
    A::Created(w) = false;
    PurgeMessages(w.Handle());
    A::PaintPosted(w) = false;
    w.SetParent(nullptr);
    A::Show(w) = ShowState::Hidden;
    A::Update(w) = {};
    A::Buffer(w).reset();
    if (!w.Parent())
        RemoveTopLevel(&w);
    SendMessage(w.Handle(), msg::NcDestroy);
}

// Has the parent repaint what the window covers or uncovers. The window's rectangle is already in
// the parent's client coordinates and needs no conversion. A top-level window has no parent to
// repaint, as composition draws whatever lies below it.
void InvalidateParentArea(Window& w)
{
    if (Window* parent = w.Parent(); parent && parent->IsCreated()) {
        Rect r = A::RectOf(w);
        InvalidateRect(*parent, &r, true);
    }
}

// Draws a window, then its children over it, starting with the bottommost. Origin is the parent's
// top left corner on the screen and clip the part of the parent that can be seen. For a parent at
// {100,100,300,300} and a child placed at {-20,10,50,40}, the child lies at {80,110,150,140}; its
// visible part starts at x 100, so copying starts at column 20 of its buffer.
void Compose(Image& desktop, const Window& w, Point origin, const Rect& clip)
{
    if (!Shows(w))
        return;
    Rect r = w.Placement().Offset(origin.x, origin.y);
    Rect visible = r.Intersect(clip);
    if (visible.IsEmpty())
        return;
    if (const Image* buffer = A::Buffer(w).get())
        Blit(desktop, visible.left, visible.top, *buffer, visible.left - r.left, visible.top - r.top, visible.Width(),
             visible.Height());
    const auto& children = w.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        Compose(desktop, **it, {r.left, r.top}, visible);
}

// Takes the first shown child under the point, which is the topmost one, and goes on inside it. As
// each step needs the point within the window, parts of a child outside its parent are not hit.
Window* Deepest(Window* w, Point screen)
{
    for (Window* child : w->Children())
        if (Shows(*child) && GetWindowRect(*child).Contains(screen))
            return Deepest(child, screen);
    return w;
}

Window* TopLevelOf(Window* w)
{
    while (w && w->Parent())
        w = w->Parent();
    return w;
}

std::uint32_t HeldKeyState()
{
    std::uint32_t s = 0;
    if (IsKeyDown(vk::Shift))
        s |= KeyShift;
    if (IsKeyDown(vk::Control))
        s |= KeyControl;
    if (IsKeyDown(vk::Menu))
        s |= KeyAlt;
    return s;
}

// Stamps the time and the modifier keys at injection, so the receiver can tell what was held then,
// even if it handles the message later.
void Post(Window* w, std::uint32_t message, WParam wParam, LParam lParam)
{
    PostInput(Message{w->Handle(), message, wParam, lParam, TickCount(), HeldKeyState()});
}

void Changed() { TheDesktop().changed = true; }

} // namespace

void ShowOverlay(const void* key, const Image* picture)
{
    // Removing the key first keeps one entry per key and moves a replaced picture to the end,
    // where it is drawn over the others.
    HideOverlay(key);
    TheDesktop().overlays.emplace_back(key, picture);
    Changed();
}

void HideOverlay(const void* key)
{
    auto& list = TheDesktop().overlays;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.first == key; }), list.end());
    Changed();
}

// Reading clears the flag, so one change is reported to one caller. It starts out true, which
// makes the first call report a change.
bool TakeDesktopChanged()
{
    bool was = TheDesktop().changed;
    TheDesktop().changed = false;
    return was;
}

// ---- creation ----

bool CreateWindowEx(Window& w, std::uint32_t exStyle, const std::string& text, std::uint32_t style, const Rect& rect,
                    Window* parent, int id, void* params, Window* owner)
{
    if (w.IsCreated())
        return false;
    // The visible bit is held back until creation has succeeded; ShowWindow sets it at the end.
    // Until then handlers see a hidden window.
    w.SetStyle(style & ~styles::WS_VISIBLE);
    w.SetExStyle(exStyle);
    w.SetText(text);
    w.SetId(id);
    // An owner is kept only for a top-level window; with a parent it is dropped.
    w.SetOwner(parent ? nullptr : owner);
    // A window already under this parent keeps its place among its siblings; SetParent would move
    // it to the front.
    if (w.Parent() != parent)
        w.SetParent(parent);
    A::RectOf(w) = rect;
    A::Normal(w) = rect;
    A::Show(w) = ShowState::Hidden;
    // Must be set before the first message: handlers may move, invalidate or show the window, or
    // create children, and those calls test this flag.
    A::Created(w) = true;
    if (!parent)
        InsertTopLevel(&w);
    // Lives on this stack frame, so a handler may use the pointer in lParam only while it handles
    // the message.
    CreateStruct cs{params, parent, owner, id, rect, style, exStyle, text, w.ClassName()};
    auto refuse = [&] {
        A::Created(w) = false;
        if (!parent)
            RemoveTopLevel(&w);
        Release(&w);
        return false;
    };
    // Two ways to refuse: 0 from NcCreate, or -1 from Create. After a refused Create the window
    // also gets NcDestroy, so it can give back what it set up in NcCreate.
    if (!SendMessage(w.Handle(), msg::NcCreate, 0, reinterpret_cast<LParam>(&cs)))
        return refuse();
    SendMessage(w.Handle(), msg::NcCalcSize, 0, 0);
    if (SendMessage(w.Handle(), msg::Create, 0, reinterpret_cast<LParam>(&cs)) == -1) {
        SendMessage(w.Handle(), msg::NcDestroy);
        return refuse();
    }
    if (style & styles::WS_VISIBLE)
        ShowWindow(w, ShowState::Shown);
    return true;
}

bool DestroyWindow(Window& w)
{
    // A window that destroys itself when it loses the capture does so while
    // this call releases it: the inner call finds it on the way out already.
    thread_local std::vector<Window*> destroying;
    if (!w.IsCreated() || std::find(destroying.begin(), destroying.end(), &w) != destroying.end())
        return false;
    Desktop& d = TheDesktop();
    // Done while the window still has its parent and counts as shown; SendNcDestroy cuts both.
    if (Shows(w))
        InvalidateParentArea(w);
    destroying.push_back(&w);
    if (IsInside(d.capture, &w))
        ReleaseCapture();
    // The focus goes back to a child's parent, and the window that had it
    // hears that it lost it (an edit box commits what it holds).
    if (Window* focus = d.focus; IsInside(focus, &w)) {
        if (w.Parent() && w.Parent()->IsCreated()) {
            SetFocus(w.Parent());
        } else {
            // Cleared before the message, so a handler that asks for the focus no longer finds
            // this window.
            d.focus = nullptr;
            SendMessage(focus->Handle(), msg::KillFocus, 0, 0);
        }
    }
    destroying.pop_back();
    // Runs after the messages above because their handlers may have given the capture or the focus
    // back to a window inside this one.
    Release(&w);
    Changed();
    SendDestroy(w);
    SendNcDestroy(w);
    return true;
}

// For the destructor, whether or not DestroyWindow ran before. No message is sent, since the
// derived window procedure is already gone by then.
void detail::ForgetWindow(Window* w)
{
    Release(w);
    RemoveTopLevel(w);
}

// Creation goes on because NcCreate answers 1 and Create falls through to 0, which is not -1. An
// unhandled SetCursor also answers 0, and this makes MouseTarget set the arrow. Close does nothing
// here, so a window that should go away on it has to handle it.
LResult DefWindowProc(Window& w, std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::NcCreate:
        return 1;
    case msg::NcHitTest:
        return HTCLIENT;
    // Only the pointer is stored, and GetFont gives the same pointer back. A nonzero lParam asks
    // for a repaint.
    case msg::SetFont:
        A::Font(w) = reinterpret_cast<FontHandle>(wParam);
        if (lParam && w.IsCreated())
            InvalidateRect(w, nullptr, true);
        return 0;
    case msg::GetFont:
        return reinterpret_cast<LResult>(A::Font(w));
    // Draws nothing, but BeginPaint clears the update area and the posted mark; without that,
    // later invalidations would post no further paint message.
    case msg::Paint: {
        PaintStruct ps;
        BeginPaint(w, ps);
        EndPaint(w, ps);
        return 0;
    }
    case msg::GetDlgCode:
        return 0;
    case msg::SysCommand:
        // A disabled window takes no system command.
        if (!w.IsCreated() || !IsWindowEnabled(w.Handle()))
            return 0;
        switch (sc::Of(wParam)) {
        case sc::Minimize:
            ShowWindow(w, ShowState::Minimized);
            break;
        case sc::Maximize:
            ShowWindow(w, ShowState::Maximized);
            break;
        case sc::Restore:
            ShowWindow(w, ShowState::Shown);
            break;
        case sc::Close:
            SendMessage(w.Handle(), msg::Close, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

// ---- places ----

Size GetScreenSize() { return TheDesktop().screen; }

Size GetDragSize() { return {4, 4}; }

void SetScreenSize(Size size) { TheDesktop().screen = size; }

Rect GetWindowRect(const Window& w)
{
    Point at = ClientToScreen(w, {0, 0});
    return {at.x, at.y, at.x + w.Placement().Width(), at.y + w.Placement().Height()};
}

Rect GetClientRect(const Window& w) { return {0, 0, w.Placement().Width(), w.Placement().Height()}; }

// Adds up the offsets of the window and all its ancestors: x 5 in a child at left 10, inside a
// top-level window at left 100, is 115 on the screen.
Point ClientToScreen(const Window& w, Point p)
{
    for (const Window* at = &w; at; at = at->Parent()) {
        p.x += at->Placement().left;
        p.y += at->Placement().top;
    }
    return p;
}

Point ScreenToClient(const Window& w, Point p)
{
    Point origin = ClientToScreen(w, {0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

WindowPlacement GetWindowPlacement(const Window& w)
{
    ShowState s = w.GetShowState();
    bool elsewhere = s == ShowState::Minimized || s == ShowState::Maximized;
    // While minimised or maximised, the answer is the rectangle the window returns to, not the one
    // it has now. The cast only serves the accessor, and nothing is changed.
    return {s, elsewhere ? A::Normal(const_cast<Window&>(w)) : w.Placement()};
}

bool MoveWindow(Window& w, const Rect& rect, bool repaint)
{
    if (!w.IsCreated())
        return false;
    Rect old = A::RectOf(w);
    bool shown = Shows(w);
    Changed();
    // The parent's area is invalidated twice, here for the place the window leaves and again below
    // for the one it takes.
    if (shown)
        InvalidateParentArea(w);
    A::RectOf(w) = rect;
    // Moving a minimised or maximised window leaves the remembered normal rectangle alone.
    if (w.GetShowState() != ShowState::Minimized && w.GetShowState() != ShowState::Maximized)
        A::Normal(w) = rect;
    // Sent after the new rectangle is stored, so handlers that ask for the placement get the new
    // one. Move and Size go out only for what really changed.
    if (old.left != rect.left || old.top != rect.top)
        SendMessage(w.Handle(), msg::Move, 0, MakeLParam(rect.left, rect.top));
    bool resized = old.Width() != rect.Width() || old.Height() != rect.Height();
    if (resized) {
        SendMessage(w.Handle(), msg::Size, 0, MakeLParam(rect.Width(), rect.Height()));
        // A window without a buffer gets one when it is first shown or painted. Replacing the
        // buffer loses its pixels, which is why a resized window below redraws its frame and
        // invalidates all of its client area.
        if (A::Buffer(w))
            EnsureBuffer(w);
    }
    if (shown) {
        InvalidateParentArea(w);
        if (resized)
            RedrawFrame(w);
        if (resized || repaint)
            InvalidateRect(w, nullptr, true);
    }
    return true;
}

void ShowWindow(Window& w, ShowState state)
{
    if (!w.IsCreated())
        return;
    ShowState old = w.GetShowState();
    if (old == state)
        return;
    bool wasShown = Shows(w);
    Changed();
    if (state == ShowState::Minimized || state == ShowState::Maximized) {
        // Saved only when coming from an ordinary state. Going from maximised to minimised must
        // not overwrite the normal rectangle with the full-screen one.
        if (old != ShowState::Minimized && old != ShowState::Maximized)
            A::Normal(w) = A::RectOf(w);
    }
    if (wasShown)
        InvalidateParentArea(w);
    A::Show(w) = state;
    if (state == ShowState::Maximized) {
        Size area = w.Parent() ? Size{w.Parent()->Placement().Width(), w.Parent()->Placement().Height()}
                               : GetScreenSize();
        A::RectOf(w) = {0, 0, area.cx, area.cy};
    } else if (old == ShowState::Maximized) {
        // Leaving the maximised state for any other puts the normal rectangle back:
        // {10,10,210,110} becomes {0,0,1024,768} on a screen of that size and returns to
        // {10,10,210,110}. Minimising leaves the rectangle unchanged, so nothing has to be
        // restored after it.
        A::RectOf(w) = A::Normal(w);
    }
    // Minimising touches neither branch: a minimised window keeps its visible bit although Shows
    // says no.
    if (state == ShowState::Shown || state == ShowState::ShownNoActivate || state == ShowState::Maximized)
        w.SetStyle(w.Style() | styles::WS_VISIBLE);
    else if (state == ShowState::Hidden)
        w.SetStyle(w.Style() & ~styles::WS_VISIBLE);
    SendMessage(w.Handle(), msg::ShowWindow, state != ShowState::Hidden, 0);
    if (Shows(w) && !wasShown) {
        // Showing without activation keeps the window's place in the z-order; the other ways raise
        // it within its group.
        if (!w.Parent() && state != ShowState::ShownNoActivate)
            InsertTopLevel(&w);
        EnsureBuffer(w);
        RedrawFrame(w);
        InvalidateRect(w, nullptr, true);
        InvalidateParentArea(w);
    }
    if (!Shows(w)) {
        Desktop& d = TheDesktop();
        if (IsInside(d.capture, &w))
            ReleaseCapture();
        if (IsInside(d.focus, &w))
            d.focus = nullptr;
    }
}

bool IsWindowVisible(const Window& w)
{
    for (const Window* at = &w; at; at = at->Parent())
        if (!Shows(*at))
            return false;
    return true;
}

void BringWindowToTop(Window& w)
{
    Changed();
    if (!w.Parent()) {
        InsertTopLevel(&w);
        return;
    }
    // Setting the same parent again takes the window out of the child list and puts it back at the
    // front.
    w.SetParent(w.Parent());
    InvalidateParentArea(w);
}

std::vector<Window*> GetTopLevelWindows() { return TheDesktop().topLevel; }

// ---- painting ----

namespace {

std::atomic<bool> g_clientPaintingSkipped{false};

} // namespace

void SetClientPaintingSkipped(bool skipped) { g_clientPaintingSkipped.store(skipped); }

bool IsClientPaintingSkipped() { return g_clientPaintingSkipped.load(std::memory_order_relaxed); }

// Areas gather into one bounding rectangle, and one paint message stands for all of them until
// BeginPaint runs. A paint handler therefore has to call BeginPaint, or the posted mark stays set
// and no further message is queued. While painting is skipped nothing is recorded, so such areas
// must be invalidated again later.
void InvalidateRect(Window& w, const Rect* rect, bool erase)
{
    if (!w.IsCreated() || IsClientPaintingSkipped())
        return;
    Rect r = rect ? rect->Intersect(GetClientRect(w)) : GetClientRect(w);
    if (r.IsEmpty())
        return;
    A::Update(w) = Union(A::Update(w), r);
    // One request to erase is enough; a later call without it does not take it back.
    A::Erase(w) = A::Erase(w) || erase;
    if (!A::PaintPosted(w)) {
        A::PaintPosted(w) = true;
        PostMessage(w.Handle(), msg::Paint);
    }
}

Rect GetUpdateRect(const Window& w) { return A::Update(w); }

void RedrawFrame(Window& w)
{
    if (w.IsCreated()) {
        EnsureBuffer(w);
        SendMessage(w.Handle(), msg::NcPaint, 1, 0);
    }
}

// Paints at once by sending instead of posting. With nothing to update it does no work.
void UpdateWindow(Window& w)
{
    if (!w.IsCreated() || A::Update(w).IsEmpty() || IsClientPaintingSkipped())
        return;
    SendMessage(w.Handle(), msg::Paint);
}

DeviceContext BeginPaint(Window& w, PaintStruct& paint)
{
    EnsureBuffer(w);
    paint.paint = A::Update(w);
    paint.erase = A::Erase(w);
    // Cleared before the erase message and before the caller draws, so that an invalidation made
    // during painting counts as new and posts another paint message.
    A::Update(w) = {};
    A::Erase(w) = false;
    A::PaintPosted(w) = false;
    Changed();
    if (paint.erase)
        SendMessage(w.Handle(), msg::EraseBkgnd);
    DeviceContext dc(*A::Buffer(w));
    dc.SetWindow(&w);
    // Drawing is limited to the area that was invalid at the start; the rest of the buffer keeps
    // its pixels.
    dc.IntersectClipRect(paint.paint);
    return dc;
}

// Nothing is left to do here: BeginPaint has already validated the area, and drawing went straight
// into the buffer.
void EndPaint(Window&, const PaintStruct&) {}

DeviceContext GetWindowDC(Window& w)
{
    EnsureBuffer(w);
    // Marked before any drawing, because drawing through the context does not report itself.
    // Unlike BeginPaint, this sets no clip to the update area and does not validate it.
    Changed();
    DeviceContext dc(*A::Buffer(w));
    dc.SetWindow(&w);
    return dc;
}

const Image* GetWindowBuffer(const Window& w) { return A::Buffer(w).get(); }

Image ComposeDesktop(Color background)
{
    Desktop& d = TheDesktop();
    Image desktop(d.screen.cx, d.screen.cy, background);
    Rect screen{0, 0, d.screen.cx, d.screen.cy};
    // From the back of the list to the front, so windows nearer the top cover the others.
    for (auto it = d.topLevel.rbegin(); it != d.topLevel.rend(); ++it)
        Compose(desktop, **it, {0, 0}, screen);
    // Overlays are centred: on a screen 1024 wide, a picture 200 wide starts at x 412.
    for (const auto& [key, picture] : d.overlays)
        Blit(desktop, (d.screen.cx - picture->Width()) / 2, (d.screen.cy - picture->Height()) / 2, *picture, 0, 0,
             picture->Width(), picture->Height());
    return desktop;
}

bool SaveDesktopPng(const std::string& path) { return WritePngFile(ComposeDesktop(), path); }

// ---- input state ----

void SetCapture(Window& w)
{
    Desktop& d = TheDesktop();
    if (d.capture == &w)
        return;
    Window* old = d.capture;
    // Switched before the old holder is told, so its handler already sees the new capture.
    d.capture = &w;
    if (old)
        SendMessage(old->Handle(), msg::CaptureChanged, 0, static_cast<LParam>(w.Handle()));
}

void ReleaseCapture()
{
    Desktop& d = TheDesktop();
    Window* old = d.capture;
    // Cleared before the message. A handler that releases the capture again finds none, and the
    // calls do not go round in circles.
    d.capture = nullptr;
    if (old)
        SendMessage(old->Handle(), msg::CaptureChanged, 0, 0);
}

Window* GetCapture() { return TheDesktop().capture; }

// Only one window is tracked at a time, and one notice uses the request up; the window has to ask
// again after each MouseLeave.
void TrackMouseLeave(Window& w) { TheDesktop().tracked = &w; }

void SetFocus(Window* w)
{
    Desktop& d = TheDesktop();
    if (d.focus == w)
        return;
    Window* old = d.focus;
    // The new focus is in place before any message goes out. The frames are told first, and only
    // when the focus moves to another top-level window; then the old window hears that it lost the
    // focus, and last the new one that it has it.
    d.focus = w;
    // the top-level window that holds the focus is the active one
    Window* oldTop = TopLevelOf(old);
    Window* newTop = TopLevelOf(w);
    if (oldTop != newTop) {
        if (oldTop && oldTop->IsCreated())
            SendMessage(oldTop->Handle(), msg::NcActivate, 0, 0);
        if (newTop)
            SendMessage(newTop->Handle(), msg::NcActivate, 1, 0);
    }
    if (old)
        SendMessage(old->Handle(), msg::KillFocus, w ? w->Handle() : 0, 0);
    if (w)
        SendMessage(w->Handle(), msg::SetFocus, old ? old->Handle() : 0, 0);
}

Window* GetFocus() { return TheDesktop().focus; }

Point GetCursorPos() { return TheDesktop().cursorPos; }

bool IsKeyDown(std::uint16_t virtualKey) { return TheDesktop().keysDown.count(virtualKey) != 0; }

bool IsKeyToggled(std::uint16_t virtualKey) { return TheDesktop().keysToggled.count(virtualKey) != 0; }

namespace {
Size& DoubleClickSize()
{
    static Size size{4, 4};
    return size;
}
} // namespace

Size GetDoubleClickSize() { return DoubleClickSize(); }
void SetDoubleClickSize(Size size) { DoubleClickSize() = size; }

CursorHandle StandardArrowCursor() { return kArrowCursor; }

CursorHandle LoadCursor(std::int32_t id)
{
    Desktop& d = TheDesktop();
    if (auto it = d.cursorIds.find(id); it != d.cursorIds.end())
        return it->second;
    LoadedCursor picture;
    if (!LoadCursorResource(id, picture))
        return 0;
    // Handles count up from 2, since 1 is the standard arrow and 0 means failure. A loaded id
    // keeps its handle; a failed load is not remembered and is tried again next time.
    CursorHandle handle = d.nextCursor++;
    d.cursorIds[id] = handle;
    d.cursorPictures[handle] = std::move(picture);
    return handle;
}

CursorHandle SetCursor(CursorHandle cursor)
{
    CursorHandle old = TheDesktop().cursor;
    TheDesktop().cursor = cursor;
    return old;
}

CursorHandle GetCurrentCursor() { return TheDesktop().cursor; }

// The standard arrow has no picture here and gives null. Loading more cursors does not move
// existing map entries, so a pointer stays good.
const LoadedCursor* GetCursorPicture(CursorHandle cursor)
{
    auto& pictures = TheDesktop().cursorPictures;
    auto it = pictures.find(cursor);
    return it == pictures.end() ? nullptr : &it->second;
}

// ---- injected input ----

Window* WindowFromPoint(Point screen)
{
    for (Window* w : TheDesktop().topLevel)
        if (Shows(*w) && GetWindowRect(*w).Contains(screen))
            return Deepest(w, screen);
    return nullptr;
}

namespace {

// Where the pointer's messages go, and the hit code; leave notices on the way.
Window* MouseTarget(Point screen, std::uint32_t message, LResult& hit)
{
    Desktop& d = TheDesktop();
    d.cursorPos = screen;
    // The capture takes all pointer messages, wherever the pointer is. The hit code is then
    // HTCLIENT without asking the window, and the cursor is left alone.
    Window* target = d.capture ? d.capture : WindowFromPoint(screen);
    if (d.tracked && d.tracked != target) {
        Window* left = d.tracked;
        d.tracked = nullptr;
        Post(left, msg::MouseLeave, 0, 0);
    }
    hit = HTCLIENT;
    if (!target)
        return nullptr;
    if (!d.capture) {
        hit = SendMessage(target->Handle(), msg::NcHitTest, 0, MakeLParam(screen.x, screen.y));
        // A transparent window passes the pointer on, first to its parent, then from the top level
        // to the next window below that contains the point. Each new candidate is asked in turn
        // and may answer the same.
        while (hit == HTTRANSPARENT) {
            if (target->Parent()) {
                target = target->Parent();
            } else {
                // a transparent top-level window: the window under it
                Window* below = nullptr;
                auto it = std::find(d.topLevel.begin(), d.topLevel.end(), target);
                for (it = it == d.topLevel.end() ? it : it + 1; it != d.topLevel.end() && !below; ++it)
                    if (Shows(**it) && GetWindowRect(**it).Contains(screen))
                        below = Deepest(*it, screen);
                if (!below) {
                    hit = HTNOWHERE;
                    return nullptr;
                }
                target = below;
            }
            hit = SendMessage(target->Handle(), msg::NcHitTest, 0, MakeLParam(screen.x, screen.y));
        }
        // The low word carries the hit code and the next 16 bits the mouse message. An answer of 0
        // means the window chose no cursor.
        if (!SendMessage(target->Handle(), msg::SetCursor, target->Handle(),
                         static_cast<LParam>((hit & 0xFFFF) | (static_cast<LParam>(message) << 16))))
            SetCursor(kArrowCursor);
    }
    return target;
}

// Read from the recorded keys. As InjectMouseButton records first, a press includes its own button
// and a release no longer does: the left button pressed with Shift held gives 0x0005.
WParam ButtonFlags()
{
    WParam w = 0;
    if (IsKeyDown(0x01))
        w |= 0x0001;
    if (IsKeyDown(0x02))
        w |= 0x0002;
    if (IsKeyDown(vk::Shift))
        w |= 0x0004;
    if (IsKeyDown(vk::Control))
        w |= 0x0008;
    if (IsKeyDown(0x05))
        w |= 0x0020;
    if (IsKeyDown(0x06))
        w |= 0x0040;
    return w;
}

LParam WindowDesktopClientPoint(Window* w, Point screen)
{
    Point p = ScreenToClient(*w, screen);
    return MakeLParam(p.x, p.y);
}

} // namespace

void InjectMouseMove(Point screen)
{
    Desktop& d = TheDesktop();
    if (d.dragging && d.sizingEdge) {
        Window& w = *d.dragging;
        const std::int32_t dx = screen.x - d.dragFrom.x;
        const std::int32_t dy = screen.y - d.dragFrom.y;
        d.dragFrom = screen;
        d.cursorPos = screen;
        // Follows the pointer unadjusted, while the handler changes only a copy. If a handler
        // rounds widths down to tens, steps of 3 from 100 make 103, 106, 109 and 112, so the
        // window grows to 110 on the fourth; starting from the rounded width each time, it would
        // stay at 100.
        Rect& raw = d.sizingRect;
        const int edge = d.sizingEdge;
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            raw.left += dx;
        if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
            raw.right += dx;
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            raw.top += dy;
        if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
            raw.bottom += dy;
        Rect r = raw;
        SendMessage(w.Handle(), msg::Sizing, static_cast<WParam>(edge), reinterpret_cast<LParam>(&r));
        // A rectangle turned empty or inside out is not applied, but the raw one goes on, so the
        // window follows again once the pointer comes back.
        if (r.Width() > 0 && r.Height() > 0)
            MoveWindow(w, r, true);
        return;
    }
    if (d.dragging) {
        Window& w = *d.dragging;
        Rect r = w.Placement().Offset(screen.x - d.dragFrom.x, screen.y - d.dragFrom.y);
        d.dragFrom = screen;
        d.cursorPos = screen;
        // Moving alone keeps the size and the painted pixels, so no repaint of the window is asked
        // for.
        MoveWindow(w, r, false);
        return;
    }
    LResult hit;
    Window* target = MouseTarget(screen, msg::MouseMove, hit);
    if (target && hit == HTCLIENT)
        Post(target, msg::MouseMove, ButtonFlags(), WindowDesktopClientPoint(target, screen));
}

void InjectMouseButton(MouseButton button, bool down, Point screen)
{
    Desktop& d = TheDesktop();
    // The virtual keys of the buttons: 1 and 2, 5 and 6 for the extra ones.
    const std::uint16_t key = button == MouseButton::Left    ? 0x01
                              : button == MouseButton::Right ? 0x02
                              : button == MouseButton::X1    ? 0x05
                                                             : 0x06;
    // Recorded before any early return, so a release during a drag or over no window does not
    // leave the button held.
    if (down)
        d.keysDown.insert(key);
    else
        d.keysDown.erase(key);
    // A drag swallows all button events. Releasing the left button ends it, and no window gets a
    // message for that release.
    if (d.dragging) {
        if (!down && button == MouseButton::Left) {
            d.dragging = nullptr;
            d.sizingEdge = 0;
        }
        return;
    }
    const bool extra = button == MouseButton::X1 || button == MouseButton::X2;
    std::uint32_t message = button == MouseButton::Left    ? (down ? msg::LButtonDown : msg::LButtonUp)
                            : button == MouseButton::Right ? (down ? msg::RButtonDown : msg::RButtonUp)
                                                           : (down ? msg::XButtonDown : msg::XButtonUp);
    LResult hit;
    Window* target = MouseTarget(screen, message, hit);
    if (!target)
        return;
    if (down) {
        Window* top = TopLevelOf(target);
        // If the focus is already somewhere inside this top-level window, it stays there; a click
        // on a label does not take it from an edit box.
        if (top && !IsInside(d.focus, top) && !(top->ExStyle() & styles::WS_EX_NOACTIVATE))
            SetFocus(top);
        if (top && !(top->ExStyle() & styles::WS_EX_TOPMOST))
            BringWindowToTop(*top);
        // A child frame of a main window is activated by a click anywhere inside it.
        const LParam how = static_cast<LParam>((hit & 0xFFFF) | (static_cast<LParam>(message) << 16));
        // Sent to the target and then to each ancestor, with the top-level window's handle in
        // wParam.
        for (Window* w = target; w && w->IsCreated(); w = w->Parent())
            SendMessage(w->Handle(), msg::MouseActivate, top ? top->Handle() : 0, how);
    }
    if (hit == HTCAPTION && down && button == MouseButton::Left) {
        d.dragging = target;
        d.dragFrom = screen;
        return;
    }
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && down && button == MouseButton::Left) {
        d.dragging = target;
        d.dragFrom = screen;
        // Relies on the edge hit codes and the sizing codes running in the same order: HTLEFT
        // gives WMSZ_LEFT, and HTLEFT + 2 gives WMSZ_LEFT + 2. InjectMouseMove takes a nonzero
        // code as sizing and 0 as moving.
        d.sizingEdge = static_cast<int>(hit - HTLEFT) + WMSZ_LEFT;
        d.sizingRect = target->Placement();
        return;
    }
    // Presses on other parts of the frame carry the hit code and screen coordinates, unlike client
    // messages, whose point is relative to the window.
    if (hit != HTCLIENT && hit != HTNOWHERE && button == MouseButton::Left) {
        Post(target, down ? msg::NcLButtonDown : msg::NcLButtonUp, static_cast<WParam>(hit),
             MakeLParam(screen.x, screen.y));
        return;
    }
    if (hit == HTCLIENT && button == MouseButton::Left && down && target->WantsDoubleClicks()) {
        // a second press soon after the first and near it is a double click
        const std::uint32_t now = TickCount();
        const Size near = GetDoubleClickSize();
        // The unsigned difference stays right when the tick count wraps past 0. With the default
        // size of 4 by 4, the second press may be up to 2 pixels away in each direction and up to
        // 500 ticks later.
        const bool second = d.lastPress == target && now - d.lastPressTicks <= kDoubleClickTicks &&
                            std::abs(screen.x - d.lastPressAt.x) <= near.cx / 2 &&
                            std::abs(screen.y - d.lastPressAt.y) <= near.cy / 2;
        if (second) {
            message = msg::LButtonDblClk;
            // Forgetting the press makes a third quick click a plain one that starts a new pair.
            d.lastPress = nullptr;
        } else {
            d.lastPress = target;
            d.lastPressAt = screen;
            d.lastPressTicks = now;
        }
    }
    if (hit == HTCLIENT) {
        WParam flags = ButtonFlags();
        if (extra)
            flags |= static_cast<WParam>(button == MouseButton::X1 ? XBUTTON1 : XBUTTON2) << 16;
        Post(target, message, flags, WindowDesktopClientPoint(target, screen));
    }
}

void InjectMouseWheel(Point screen, int delta)
{
    LResult hit;
    Window* target = MouseTarget(screen, msg::MouseWheel, hit);
    if (!target)
        return;
    // The signed delta is packed into 16 bits above the button flags: -120 becomes 0xFF88, and so
    // 0xFF880000. Narrowing it first keeps the sign from spreading into higher bits.
    WParam w = (static_cast<WParam>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16) | ButtonFlags();
    Post(target, msg::MouseWheel, w, MakeLParam(screen.x, screen.y));
}

void InjectKey(std::uint16_t virtualKey, bool down)
{
    Desktop& d = TheDesktop();
    // a lock key turns on or off as it goes down (not while it repeats)
    const bool lock = virtualKey == vk::Capital || virtualKey == vk::NumLock || virtualKey == vk::Scroll;
    // Must come before the key is recorded as down, since that record tells a first press from a
    // repeat. Erasing turns a lock off; when there was nothing to erase, it is turned on.
    if (down && lock && !d.keysDown.count(virtualKey) && !d.keysToggled.erase(virtualKey))
        d.keysToggled.insert(virtualKey);
    if (down)
        d.keysDown.insert(virtualKey);
    else
        d.keysDown.erase(virtualKey);
    // Without a focus, keys go to the frontmost top-level window; with no windows at all they are
    // dropped, though the key state is still updated.
    Window* target = d.focus ? d.focus : (d.topLevel.empty() ? nullptr : d.topLevel.front());
    if (target)
        Post(target, down ? msg::KeyDown : msg::KeyUp, virtualKey, 1);
}

void InjectChar(std::uint8_t character)
{
    // Chooses its target as InjectKey does, but leaves the key states alone; a typed character
    // does not press a key by itself.
    Desktop& d = TheDesktop();
    Window* target = d.focus ? d.focus : (d.topLevel.empty() ? nullptr : d.topLevel.front());
    if (target)
        Post(target, msg::Char, character, 1);
}

} // namespace platform
