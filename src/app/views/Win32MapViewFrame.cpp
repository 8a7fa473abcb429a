/*
 * Puts a map view inside a frame window and keeps the two together from creation to closing.
 * Create makes the frame's window, then the view from CreateView as its child, and announces the
 * view through MapViewNotifier. After that WindowProc passes keys and commands on to the view and
 * fits it to the client area on each change of size. The derived frames supply the title, the kind
 * of view and the window style.
 */
#include "app/views/Win32MapViewFrame.h"

#include "app/documents/Win32ScenarioDocument.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapViewNotifier.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

Win32MapViewFrame::Win32MapViewFrame() : platform::Window("Win32MapViewFrame") {}

// The window is destroyed while m_view still exists, and the view then loses its pointer to this
// frame.
Win32MapViewFrame::~Win32MapViewFrame()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
    if (m_view)
        m_view->SetFrame(nullptr);
}

bool Win32MapViewFrame::PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle)
{
    namespace st = platform::styles;
    style = st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION | st::WS_SYSMENU | st::WS_THICKFRAME;
    exStyle = 0;
    return true;
}

bool Win32MapViewFrame::Create(platform::Window* parent)
{
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    if (!PreCreateWindow(style, exStyle))
        return false;
    std::string title;
    GetTitle(title);
    // Shown maximised: the whole of the parent's client area.
    const platform::Rect area = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, platform::GetScreenSize().cx, platform::GetScreenSize().cy};
    // A frame inside a main window is always its child.
    if (parent)
        style |= platform::styles::WS_CHILD;
    if (!platform::CreateWindowEx(*this, exStyle, title, style, area, parent, 0))
        return false;
    // The frame's window must exist by now, as it is the view's parent and gives its size. Each
    // failure from here on destroys that window again, so a false result leaves no half-built
    // frame.
    m_view.reset(CreateView());
    if (!m_view) {
        platform::DestroyWindow(*this);
        return false;
    }
    m_view->SetFrame(this);
    namespace st = platform::styles;
    if (!platform::CreateWindowEx(*m_view, 0, "", st::WS_CHILD | st::WS_VISIBLE, platform::GetClientRect(*this), this,
                                  -1)) {
        m_view->SetFrame(nullptr);
        m_view.reset();
        platform::DestroyWindow(*this);
        return false;
    }
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, m_view.get());
    return true;
}

void Win32MapViewFrame::DestroyFrame()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
    if (m_view)
        m_view->SetFrame(nullptr);
    m_view.reset();
}

void Win32MapViewFrame::RecalcLayout()
{
    if (m_view && m_view->IsCreated())
        platform::MoveWindow(*m_view, platform::GetClientRect(*this), true);
}

bool Win32MapViewFrame::RequestClose()
{
    // Allowed unless an observer of kClosing sets allow to false. The request lives on the stack,
    // so it must be answered during Notify.
    CloseRequest request{this, true};
    Notify(kClosing, &request);
    if (!request.allow)
        return false;
    DestroyFrame();
    return true;
}

void Win32MapViewFrame::OnSize()
{
    const platform::Rect client = platform::GetClientRect(*this);
    // Dragging the left or top edge moves the view's origin, so the map is scrolled by the same
    // amount to stay in place on the screen. If the left edge is dragged until the width falls
    // from 800 to 750, it scrolls by 50; with the right edge it scrolls by 0.
    if (m_sizingEdge && m_view && platform::IsWindowVisible(*this)) {
        const int edge = m_sizingEdge;
        const bool left = edge == platform::WMSZ_LEFT || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_BOTTOMLEFT;
        const bool top = edge == platform::WMSZ_TOP || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_TOPRIGHT;
        m_view->ScrollBy(left ? m_sizingWidth - client.Width() : 0, top ? m_sizingHeight - client.Height() : 0);
    }
    // Forgotten after every change of size, so that the next drag step measures afresh and a
    // resize without dragging does not scroll.
    m_sizingEdge = 0;
    RecalcLayout();
}

platform::LResult Win32MapViewFrame::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Sizing:
        // Sizing comes before the size changes. Only the first one since the last Size message
        // stores the old measures, which OnSize compares with the new ones.
        if (!m_sizingEdge) {
            const platform::Rect client = platform::GetClientRect(*this);
            m_sizingEdge = static_cast<int>(wParam);
            m_sizingWidth = client.Width();
            m_sizingHeight = client.Height();
        }
        return 1;
    case msg::Size:
        OnSize();
        return 0;
    case msg::KeyDown:
    case msg::KeyUp:
        if (m_view && m_view->IsCreated())
            return platform::SendMessage(m_view->Handle(), message, wParam, lParam);
        return 0;
    case msg::Command:
        // The view has the first say; commands it declines get the window's default handling.
        if (m_view && m_view->OnViewCommand(platform::LowWord(wParam)))
            return 0;
        return platform::Window::WindowProc(message, wParam, lParam);
    case msg::Activate:
        if (m_view) {
            // A non-zero wParam means activation; the focus then goes to the view, so that keys
            // reach it directly.
            if (wParam) {
                platform::SetFocus(m_view.get());
                MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, m_view.get());
            } else {
                MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewDeactivated, m_view.get());
            }
        }
        return 0;
    case msg::EraseBkgnd:
        return 1; // the view covers the frame
    case msg::Close:
        RequestClose();
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}

void Win32ScenarioViewFrame::GetTitle(std::string& title)
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    if (document)
        document->GetTitle(title);
    else
        title = "Untitled";
}

// The caller, Create, takes ownership of the new view.
Win32ScenarioView* Win32GameViewFrame::CreateView() { return new Win32GameView(); }

bool Win32GameViewFrame::PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle)
{
    if (!Win32ScenarioViewFrame::PreCreateWindow(style, exStyle))
        return false;
    // Discards the caption and border set by the base class, whose result serves only as a
    // refusal. Create adds WS_CHILD again when there is a parent, so inside a main window the
    // frame is a plain child without a title bar.
    style = platform::styles::WS_VISIBLE;
    exStyle = 0;
    return true;
}
