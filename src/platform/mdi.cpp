#include "platform/mdi.h"

#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

#include <algorithm>

namespace platform {

// ---------------------------------------------------------------- the client

MdiClient::MdiClient(std::string className) : Window(std::move(className)) {}

MdiChildFrame* MdiClient::GetActiveChild() const
{
    auto* child = dynamic_cast<MdiChildFrame*>(FromHandle(m_active));
    return child && child->IsCreated() && child->Parent() == this ? child : nullptr;
}

void MdiClient::ActivateChild(MdiChildFrame* child)
{
    MdiChildFrame* old = GetActiveChild();
    if (child && (child->Parent() != this || !child->IsCreated()))
        return;
    // Only a move in the z-order repaints the client.
    if (child && Children().front() != child)
        BringWindowToTop(*child);
    if (child == old)
        return;
    const WindowHandle from = old ? old->Handle() : 0;
    const WindowHandle to = child ? child->Handle() : 0;
    m_active = to;
    // One maximised child stands for all: the next one takes its place maximised.
    if (old && child && old->IsMaximized()) {
        child->MaximizeFrame();
        old->RestoreFrame();
    }
    if (old)
        SendMessage(from, msg::MdiActivate, from, static_cast<LParam>(to));
    if (child)
        SendMessage(to, msg::MdiActivate, from, static_cast<LParam>(to));
}

void MdiClient::ChildGoing(MdiChildFrame* child)
{
    if (GetActiveChild() != child)
        return;
    m_active = 0;
    for (Window* w : Children()) {
        auto* next = dynamic_cast<MdiChildFrame*>(w);
        if (next && next != child && next->IsCreated() && IsWindowVisible(*next)) {
            ActivateChild(next);
            return;
        }
    }
}

LResult MdiClient::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    if (message == msg::Size) {
        const Rect area = GetClientRect(*this);
        for (Window* w : Children()) {
            auto* child = dynamic_cast<MdiChildFrame*>(w);
            if (!child || !child->IsCreated())
                continue;
            if (child->IsMaximized())
                MoveWindow(*child, area, true);
            else if (child->IsIconic())
                MoveWindow(*child, child->Placement().Offset(0, area.bottom - child->Placement().bottom), true);
        }
    }
    return Window::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the child frame

MdiChildFrame::MdiChildFrame(std::string className) : Window(std::move(className)) {}

MdiChildFrame::~MdiChildFrame() = default;

bool MdiChildFrame::HasCaption() const { return (Style() & styles::WS_CAPTION) == styles::WS_CAPTION; }

bool MdiChildFrame::HasSizingEdges() const { return (Style() & styles::WS_THICKFRAME) != 0; }

MdiClient* MdiChildFrame::GetMdiClient() const { return dynamic_cast<MdiClient*>(Parent()); }

Rect MdiChildFrame::GetFrameClientRect() const
{
    const Rect whole = GetClientRect(*this);
    if (IsMaximized() || (!HasCaption() && !HasSizingEdges()))
        return whole;
    if (m_iconic)
        return {kBorder, kBorder + kCaptionHeight, std::max(kBorder, whole.right - kBorder), kBorder + kCaptionHeight};
    Rect inner = whole.Inflate(-kBorder, -kBorder);
    if (HasCaption())
        inner.top += kCaptionHeight;
    inner.bottom = std::max(inner.top, inner.bottom);
    inner.right = std::max(inner.left, inner.right);
    return inner;
}

Rect MdiChildFrame::GetCaptionButtonRect(LResult hit) const
{
    if (!HasCaption() || IsMaximized())
        return {};
    const Rect whole = GetClientRect(*this);
    const std::int32_t top = kBorder + (kCaptionHeight - 1 - kButtonHeight) / 2;
    const std::int32_t closeLeft = whole.right - kBorder - 2 - kButtonWidth;
    if (hit == HTCLOSE && (Style() & styles::WS_SYSMENU))
        return {closeLeft, top, closeLeft + kButtonWidth, top + kButtonHeight};
    if (!(Style() & styles::WS_SYSMENU))
        return {};
    const bool maxBox = (Style() & styles::WS_MAXIMIZEBOX) != 0, minBox = (Style() & styles::WS_MINIMIZEBOX) != 0;
    // The minimise and maximise boxes side by side, two pixels left of the close box.
    const std::int32_t maxLeft = closeLeft - 2 - kButtonWidth;
    if (hit == HTMAXBUTTON && maxBox)
        return {maxLeft, top, maxLeft + kButtonWidth, top + kButtonHeight};
    if (hit == HTMINBUTTON && minBox) {
        const std::int32_t left = maxBox ? maxLeft - kButtonWidth : maxLeft;
        return {left, top, left + kButtonWidth, top + kButtonHeight};
    }
    return {};
}

LResult MdiChildFrame::HitTestFrame(Point p) const
{
    const Rect whole = GetClientRect(*this);
    if (!whole.Contains(p))
        return HTNOWHERE;
    if (GetFrameClientRect().Contains(p))
        return HTCLIENT;
    if (HasSizingEdges() && !m_iconic) {
        const bool left = p.x < kBorder, right = p.x >= whole.right - kBorder;
        const bool top = p.y < kBorder, bottom = p.y >= whole.bottom - kBorder;
        const bool nearLeft = p.x < kCornerLength, nearRight = p.x >= whole.right - kCornerLength;
        const bool nearTop = p.y < kCornerLength, nearBottom = p.y >= whole.bottom - kCornerLength;
        if ((left && nearTop) || (top && nearLeft))
            return HTTOPLEFT;
        if ((right && nearTop) || (top && nearRight))
            return HTTOPRIGHT;
        if ((left && nearBottom) || (bottom && nearLeft))
            return HTBOTTOMLEFT;
        if ((right && nearBottom) || (bottom && nearRight))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    if (HasCaption()) {
        for (LResult button : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
            if (GetCaptionButtonRect(button).Contains(p))
                return button;
        const Rect caption{kBorder, kBorder, whole.right - kBorder, kBorder + kCaptionHeight};
        if (caption.Contains(p))
            return HTCAPTION;
    }
    return HTBORDER;
}

namespace {

bool LiesWithin(const Window* w, const Window* outer)
{
    for (; w; w = w->Parent())
        if (w == outer)
            return true;
    return false;
}

enum class CaptionGlyph { Close, Maximise, Restore, Minimise };

// A caption box: raised, sunk while pressed, with its glyph drawn in black.
void DrawCaptionButton(DeviceContext& dc, Rect r, CaptionGlyph glyph, bool pressed)
{
    if (r.IsEmpty())
        return;
    Rect face = r;
    dc.DrawEdge(face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    const Color ink = GetSysColor(COLOR_BTNTEXT);
    const std::int32_t shift = pressed ? 1 : 0;
    const std::int32_t cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 + shift;
    if (glyph == CaptionGlyph::Close) {
        // A cross of two pixels' width, 8 wide.
        for (std::int32_t i = 0; i < 7; ++i) {
            for (std::int32_t w = 0; w < 2; ++w) {
                dc.SetPixel(cx - 4 + i + w, cy - 4 + i, ink);
                dc.SetPixel(cx + 2 - i + w, cy - 4 + i, ink);
            }
        }
    } else if (glyph == CaptionGlyph::Minimise) {
        dc.FillRect({cx - 4, cy + 1, cx + 2, cy + 3}, ink);
    } else if (glyph == CaptionGlyph::Maximise) {
        // One window, its top edge thick.
        const Rect box{cx - 5, cy - 5, cx + 4, cy + 3};
        dc.FrameRect(box, ink);
        dc.FillRect({box.left, box.top, box.right, box.top + 2}, ink);
    } else {
        // Two windows, one behind the other: restore.
        const Rect back{cx - 3, cy - 5, cx + 4, cy + 1};
        const Rect front{cx - 6, cy - 2, cx + 1, cy + 4};
        dc.FrameRect(back, ink);
        dc.FillRect({back.left, back.top, back.right, back.top + 2}, ink);
        dc.FillRect(front, GetSysColor(COLOR_3DFACE));
        dc.FrameRect(front, ink);
        dc.FillRect({front.left, front.top, front.right, front.top + 2}, ink);
    }
}

} // namespace

void MdiChildFrame::DrawFrame(DeviceContext& dc) const
{
    const Rect whole = GetClientRect(*this);
    const Rect client = GetFrameClientRect();
    if (client == whole)
        return;
    const int saved = dc.SaveDC();
    // Only the frame: the client area belongs to the window's own painting.
    const Color face = GetSysColor(COLOR_3DFACE);
    dc.FillRect({whole.left, whole.top, whole.right, client.top}, face);
    dc.FillRect({whole.left, client.bottom, whole.right, whole.bottom}, face);
    dc.FillRect({whole.left, client.top, client.left, client.bottom}, face);
    dc.FillRect({client.right, client.top, whole.right, client.bottom}, face);
    Rect edge = whole;
    dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
    if (HasCaption()) {
        const Rect bar{kBorder, kBorder, whole.right - kBorder, kBorder + kCaptionHeight - 1};
        dc.FillRect(bar, GetSysColor(m_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        std::int32_t textRight = bar.right - 4;
        for (LResult button : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
            const Rect r = GetCaptionButtonRect(button);
            if (r.IsEmpty())
                continue;
            textRight = std::min(textRight, r.left - 2);
            // A minimised frame's minimise box restores it.
            const CaptionGlyph glyph = button == HTCLOSE       ? CaptionGlyph::Close
                                       : button == HTMAXBUTTON ? CaptionGlyph::Maximise
                                       : m_iconic              ? CaptionGlyph::Restore
                                                               : CaptionGlyph::Minimise;
            DrawCaptionButton(dc, r, glyph, m_pressed == button);
        }
        LogFont font = DialogFont("MS Sans Serif", 8);
        font.weight = 700;
        dc.SelectFont(font);
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(GetSysColor(m_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        Rect textRect{bar.left + 4, bar.top, textRight, bar.bottom};
        dc.IntersectClipRect(textRect);
        dc.DrawText(Text(), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.RestoreDC(saved);
}

void MdiChildFrame::LimitSizingRect(int edge, Rect& r)
{
    if (r.Width() < kMinWidth) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            r.left = r.right - kMinWidth;
        else
            r.right = r.left + kMinWidth;
    }
    if (r.Height() < kMinHeight) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            r.top = r.bottom - kMinHeight;
        else
            r.bottom = r.top + kMinHeight;
    }
}

void MdiChildFrame::ActivateFrame()
{
    if (!IsCreated())
        return;
    if (MdiClient* client = GetMdiClient()) {
        client->ActivateChild(this);
        return;
    }
    if (!m_active)
        SendMessage(Handle(), msg::MdiActivate, 0, static_cast<LParam>(Handle()));
}

void MdiChildFrame::LeaveIconic()
{
    m_iconic = false;
    MoveWindow(*this, m_restoreRect, true);
}

void MdiChildFrame::MaximizeFrame()
{
    if (!IsCreated() || IsMaximized())
        return;
    if (m_iconic)
        LeaveIconic();
    ShowWindow(*this, ShowState::Maximized);
    ShowStateChanged();
}

void MdiChildFrame::RestoreFrame()
{
    if (!IsCreated())
        return;
    if (m_iconic) {
        LeaveIconic();
        if (m_restoreMaximized) {
            MaximizeFrame();
            return;
        }
    } else if (GetShowState() == ShowState::Shown) {
        return;
    } else {
        ShowWindow(*this, ShowState::Shown);
    }
    ShowStateChanged();
}

Rect MdiChildFrame::IconicPlace() const
{
    const Rect area = Parent() ? GetClientRect(*Parent()) : Rect{0, 0, GetScreenSize().cx, GetScreenSize().cy};
    std::int32_t left = 0;
    // Left to right, in the first gap the other minimised frames leave.
    for (bool moved = true; moved;) {
        moved = false;
        for (Window* w : Parent() ? Parent()->Children() : std::vector<Window*>{}) {
            auto* other = dynamic_cast<MdiChildFrame*>(w);
            if (other && other != this && other->IsCreated() && other->m_iconic && other->Placement().left < left + kIconicWidth &&
                other->Placement().right > left) {
                left = other->Placement().right;
                moved = true;
            }
        }
    }
    return {left, area.bottom - kMinHeight, left + kIconicWidth, area.bottom};
}

void MdiChildFrame::MinimizeFrame()
{
    if (!IsCreated() || m_iconic)
        return;
    m_restoreMaximized = IsMaximized();
    if (m_restoreMaximized)
        ShowWindow(*this, ShowState::Shown);
    m_restoreRect = Placement();
    m_iconic = true;
    MoveWindow(*this, IconicPlace(), true);
    ShowStateChanged();
}

void MdiChildFrame::ShowStateChanged()
{
    // The caption and the edges come or go even where the window's size stays:
    // the window hears of its new client area as of a new size.
    const Rect client = GetFrameClientRect();
    SendMessage(Handle(), msg::Size, IsMaximized() ? 2 : 0, MakeLParam(client.Width(), client.Height()));
    RedrawFrame(*this);
    InvalidateRect(*this, nullptr, true);
}

void MdiChildFrame::PressCaptionButton(LResult hit)
{
    if (hit == HTCLOSE)
        SendMessage(Handle(), msg::SysCommand, sc::Close, 0);
    else if (hit == HTMAXBUTTON)
        SendMessage(Handle(), msg::SysCommand, IsMaximized() ? sc::Restore : sc::Maximize, 0);
    else if (hit == HTMINBUTTON)
        SendMessage(Handle(), msg::SysCommand, m_iconic ? sc::Restore : sc::Minimize, 0);
}

LResult MdiChildFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::NcHitTest:
        return HitTestFrame(ScreenToClient(*this, MousePoint(lParam)));
    case msg::NcPaint: {
        DeviceContext dc = GetWindowDC(*this);
        DrawFrame(dc);
        return 0;
    }
    case msg::MouseActivate:
        ActivateFrame();
        return 0;
    case msg::MdiActivate: {
        const bool active = static_cast<WindowHandle>(lParam) == Handle();
        if (active && !LiesWithin(GetFocus(), this))
            SetFocus(this);
        if (active != m_active) {
            m_active = active;
            RedrawFrame(*this);
        }
        return 0;
    }
    case msg::NcLButtonDown:
        m_pressed = static_cast<LResult>(wParam) == HTCLOSE || static_cast<LResult>(wParam) == HTMAXBUTTON ||
                            static_cast<LResult>(wParam) == HTMINBUTTON
                        ? static_cast<LResult>(wParam)
                        : HTNOWHERE;
        if (m_pressed != HTNOWHERE)
            RedrawFrame(*this);
        return 0;
    case msg::NcLButtonUp: {
        // A box acts when the button goes up on the box it went down on.
        const LResult pressed = m_pressed;
        m_pressed = HTNOWHERE;
        if (pressed == HTNOWHERE)
            return 0;
        RedrawFrame(*this);
        if (static_cast<LResult>(wParam) == pressed)
            PressCaptionButton(pressed);
        return 0;
    }
    case msg::Sizing:
        if (lParam && !m_iconic && (HasCaption() || HasSizingEdges()))
            LimitSizingRect(static_cast<int>(wParam), *reinterpret_cast<Rect*>(lParam));
        return 1;
    case msg::SysCommand:
        if (!IsWindowEnabled(Handle()))
            return 0;
        if (sc::Of(wParam) == sc::Maximize) {
            MaximizeFrame();
            return 0;
        }
        if (sc::Of(wParam) == sc::Restore) {
            RestoreFrame();
            return 0;
        }
        if (sc::Of(wParam) == sc::Minimize) {
            MinimizeFrame();
            return 0;
        }
        return Window::WindowProc(message, wParam, lParam);
    case msg::SetText:
        if (lParam)
            SetText(*reinterpret_cast<const std::string*>(lParam));
        RedrawFrame(*this);
        return 1;
    case msg::Destroy:
        if (MdiClient* client = GetMdiClient())
            client->ChildGoing(this);
        return Window::WindowProc(message, wParam, lParam);
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
