/*
 * Holds one map view in an MDI child window, together with scroll bars and a scale box that are
 * drawn and fed with the mouse by the frame itself. Requests travel from a control to the frame as
 * messages and on to the view; the view changes its zoom or position and reports back through
 * Update, which sets the controls to match. The view therefore stays the one source of both
 * values. Creation runs controls first, then view, then layout, and the handlers allow for a view
 * that is not there yet or already gone.
 */
#include "display/map/Win32MapViewFrame.h"

#include <algorithm>

#include "app/views/Win32ScenarioView.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32MapView.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

// ---------------------------------------------------------------- the scale box

const char* MapScaleComboBox::GetItemText(int index)
{
    static const char* const kTexts[kItems] = {"2 Metres Per Pixel",  "4 Metres Per Pixel",  "8 Metres Per Pixel",
                                               "16 Metres Per Pixel", "32 Metres Per Pixel", "64 Metres Per Pixel"};
    return index >= 0 && index < kItems ? kTexts[index] : "";
}

bool MapScaleComboBox::Create(const platform::Rect& rect, int32_t listHeight, platform::Window* window, uint32_t id)
{
    if (m_created)
        return false;
    // The list height is kept because the control's rectangle includes the dropped list: Move has
    // to add the same amount again, or the list would lose its room.
    m_listHeight = listHeight;
    m_window = window;
    // 7 points of "Small Fonts", which the platform's font mapping draws.
    m_font.faceName = "Small Fonts";
    m_font.height = -platform::PointsToFontHeight(7);
    m_fieldHeight = KSScrollBarHorizontalControl::GetDefaultHeight() - 4;
    KSControl::Create({rect.left, rect.top, rect.right, rect.bottom + listHeight}, nullptr, "", id);
    SetDropDownList(m_fieldHeight);
    SetFont(&m_font);
    for (int i = 0; i < kItems; ++i)
        AddItem(GetItemText(i));
    // Set before SetZoom, which selects an item only in a created box; this is how a zoom given
    // before creation reaches the list.
    m_created = true;
    SetZoom(m_zoom);
    return true;
}

void MapScaleComboBox::SetZoom(int16_t zoom)
{
    m_zoom = zoom;
    // Items count from 0 and zooms from 1, so zoom 4 selects item 3, "16 Metres Per Pixel";
    // GetZoom adds the 1 back.
    if (m_created)
        SetCurrentOption(zoom - 1);
}

int16_t MapScaleComboBox::GetZoom() const { return m_created ? int16_t(GetCurrentOption() + 1) : m_zoom; }

void MapScaleComboBox::Move(const platform::Rect& rect)
{
    SetControlRect({rect.left, rect.top, rect.right, rect.bottom + m_listHeight});
}

void MapScaleComboBox::ChooseItem(int index) { OnListItemChosen(index); }

void MapScaleComboBox::OnListItemChosen(int index)
{
    // The base class changes the selection, so the old one is read first. Choosing the item
    // already selected sends no command, and the view is not asked to zoom again.
    const int before = GetCurrentOption();
    KSComboBoxControl::OnListItemChosen(index);
    if (GetCurrentOption() != before)
        TellWindow();
}

void MapScaleComboBox::TellWindow()
{
    // Packed as a Win32 command message: the control's id in the low word, the notification code
    // in the high word. The frame's WindowProc takes it apart the same way, so the id must fit in
    // 16 bits.
    if (m_window && m_window->IsCreated())
        platform::SendMessage(m_window->Handle(), platform::msg::Command,
                              platform::WParam(GetControlID() | (uint32_t(kSelectionChanged) << 16)), 0);
}

// ---------------------------------------------------------------- the frame

Win32MapViewFrame::Win32MapViewFrame() : platform::MdiChildFrame("Win32MapViewFrame") {}

Win32MapViewFrame::~Win32MapViewFrame()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
    // The view holds a pointer back to the frame; it is cleared here so that the view's own
    // destruction cannot reach a half destroyed frame through it.
    if (m_view)
        m_view->SetFrame(nullptr);
}

bool Win32MapViewFrame::PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle)
{
    namespace st = platform::styles;
    style = st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION | st::WS_SYSMENU | st::WS_THICKFRAME | st::WS_MINIMIZEBOX | st::WS_MAXIMIZEBOX;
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
    // Made over the parent's client area, then shown maximised there.
    const platform::Rect area = parent ? platform::GetClientRect(*parent) : platform::Rect{0, 0, platform::GetScreenSize().cx, platform::GetScreenSize().cy};
    // A frame inside a main window is always its child.
    if (parent)
        style |= platform::styles::WS_CHILD;
    if (!platform::CreateWindowEx(*this, exStyle, title, style, area, parent, 0))
        return false;
    if (!CreateControls()) {
        platform::DestroyWindow(*this);
        return false;
    }
    m_view.reset(CreateView());
    if (!m_view) {
        platform::DestroyWindow(*this);
        return false;
    }
    // Linked and attached before the view's window is made, so notices sent during its creation
    // already reach Update. The controls those notices set exist by then.
    m_view->SetFrame(this);
    m_view->ZRSubject::Attach(this);
    namespace st = platform::styles;
    platform::Rect viewRect = GetFrameClientRect();
    AdjustViewRect(viewRect);
    if (!platform::CreateWindowEx(*m_view, 0, "", st::WS_CHILD | st::WS_VISIBLE, viewRect, this, -1)) {
        // Undone in reverse: the view forgets the frame and is freed first, so messages sent while
        // the frame's window is destroyed find no view.
        m_view->SetFrame(nullptr);
        m_view.reset();
        platform::DestroyWindow(*this);
        return false;
    }
    m_scaleBox->SetZoom(m_view->GetZoom());
    RecalcLayout();
    MaximizeFrame();
    ActivateFrame();
    return true;
}

bool Win32MapViewFrame::CreateControls()
{
    const Layout layout = ComputeLayout();
    m_sizeBox.Create(layout.sizeBox, nullptr, "", 0xFFFFFFFF);
    m_horzBar.Create(layout.horzBar, nullptr);
    m_vertBar.Create(layout.vertBar, nullptr);
    m_horzBar.SetWindow(this);
    m_vertBar.SetWindow(this);
    m_scaleBox = std::make_unique<MapScaleComboBox>();
    return m_scaleBox->Create(layout.scaleBox, kScaleBoxListHeight, this, kScaleBoxId);
}

// In an 800 x 600 client area with bars 16 thick, the horizontal bar spans x 0 to 784 at y 584 to
// 600, the vertical one y 0 to 584 at x 784 to 800, and the size box fills the corner. The view
// starts from the whole area, and the Adjust calls may change bars and view.
Win32MapViewFrame::Layout Win32MapViewFrame::ComputeLayout()
{
    const platform::Rect c = IsCreated() ? GetFrameClientRect() : platform::Rect{};
    const int32_t cx = KSScrollBarControl::GetDefaultWidth();
    const int32_t cy = KSScrollBarHorizontalControl::GetDefaultHeight();
    Layout layout;
    layout.sizeBox = {c.right - cx, c.bottom - cy, c.right, c.bottom};
    layout.horzBar = {c.left, c.bottom - cy, c.right - cx, c.bottom};
    AdjustHorzScrollRect(layout.horzBar);
    layout.vertBar = {c.right - cx, c.top, c.right, c.bottom - cy};
    AdjustVertScrollRect(layout.vertBar);
    layout.view = c;
    AdjustViewRect(layout.view);
    // Placed against the left end of the horizontal bar as adjusted, so this must follow
    // AdjustHorzScrollRect.
    layout.scaleBox = {layout.horzBar.left - kScaleBoxWidth, layout.horzBar.top, layout.horzBar.left,
                       layout.horzBar.bottom};
    return layout;
}

// A void pointer keeps no type, so the receiver can only cast back to exactly what was put in.
// With several base classes, the address of another base may differ.
void* Win32MapViewFrame::AsMapView() const
{
    // The map views' subject carries a Win32MapView, as the views themselves send it.
    return static_cast<Win32MapView*>(m_view.get());
}

void Win32MapViewFrame::DestroyFrame()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
    if (m_view)
        m_view->SetFrame(nullptr);
    m_view.reset();
}

// A size message can arrive while the frame's window is still being created, hence the tests for
// view and scale box. Controls hidden at the end keep their rectangles, but PaintControls and
// BarAt pass over them.
void Win32MapViewFrame::RecalcLayout()
{
    const Layout layout = ComputeLayout();
    m_sizeBox.SetControlRect(layout.sizeBox);
    m_horzBar.SetControlRect(layout.horzBar);
    m_vertBar.SetControlRect(layout.vertBar);
    if (m_view && m_view->IsCreated())
        platform::MoveWindow(*m_view, layout.view, true);
    if (m_scaleBox)
        m_scaleBox->Move(layout.scaleBox);
    m_sizeBox.Show(false);
    m_horzBar.Show(false);
    m_vertBar.Show(false);
    if (m_scaleBox)
        m_scaleBox->Show(false);
}

void Win32MapViewFrame::UpdateScrollBars()
{
    if (!m_view || !m_view->GetMap())
        return;
    const platform::Size extent = m_view->GetScrollExtent();
    const platform::Size client = m_view->GetClientSize();
    const ZRPoint<int32_t> position = m_view->GetScrollPosition();
    // A bar that cannot scroll stays, disabled.
    m_vertBar.SetScrollParams(0, extent.cy, client.cy, 1, position.GetY());
    m_vertBar.Enable(extent.cy > client.cy);
    m_horzBar.SetScrollParams(0, extent.cx, client.cx, 1, position.GetX());
    m_horzBar.Enable(extent.cx > client.cx);
}

void Win32MapViewFrame::UpdateScaleBox()
{
    if (m_view && m_scaleBox)
        m_scaleBox->SetZoom(m_view->GetZoom());
}

void Win32MapViewFrame::OnScroll(bool horizontal, int request, int thumb)
{
    if (!m_view)
        return;
    const platform::Size client = m_view->GetClientSize();
    // A line step is a tenth of the visible length and a page nine tenths, so a page keeps a strip
    // of the old picture in sight. With 805 pixels the steps are 80 and 724; multiplying before
    // dividing keeps the fraction from being lost early. The bars are not moved here: the view's
    // kScrolled notice does that through Update.
    const int32_t v = horizontal ? client.cx : client.cy;
    int32_t step = 0;
    switch (request) {
    case kLineUp: step = -v * 10 / 100; break;
    case kLineDown: step = v * 10 / 100; break;
    case kPageUp: step = -v * 90 / 100; break;
    case kPageDown: step = v * 90 / 100; break;
    case kThumbTrack: {
        const ZRPoint<int32_t> now = m_view->GetScrollPosition();
        m_view->SetScrollPosition(horizontal ? ZRPoint<int32_t>(thumb, now.GetY()) : ZRPoint<int32_t>(now.GetX(), thumb));
        return;
    }
    default: return;
    }
    m_view->ScrollBy(horizontal ? step : 0, horizontal ? 0 : step);
}

void Win32MapViewFrame::Update(int code, void* argument)
{
    switch (code) {
    case Win32MapView::kScrolled: UpdateScrollBars(); return;
    case Win32MapView::kZoomed: UpdateScaleBox(); return;
    default: ZRObserver::Update(code, argument);
    }
}

bool Win32MapViewFrame::RequestClose()
{
    // Observers answer during Notify by clearing the flag in the request, which lives on this
    // stack frame. One refusal is enough to keep the frame open, as long as no later observer sets
    // the flag again.
    CloseRequest request{this, true};
    Notify(kClosing, &request);
    if (!request.allow)
        return false;
    DestroyFrame();
    return true;
}

void Win32MapViewFrame::PaintControls(platform::DeviceContext& dc)
{
    KSControl* const children[] = {&m_sizeBox, &m_horzBar, &m_vertBar, m_scaleBox.get()};
    for (KSControl* child : children) {
        if (!child || !child->IsVisible())
            continue;
        const platform::Rect r = child->GetControlRect();
        // Each control draws from its own (0, 0), so the origin is moved to its corner first and
        // the clip is then given in its coordinates. Restoring the context keeps one control's
        // offset and clip from the next.
        const int saved = dc.SaveDC();
        dc.OffsetViewportOrigin(r.left, r.top);
        dc.IntersectClipRect(child->GetClientRect());
        child->Draw(dc);
        dc.RestoreDC(saved);
    }
}

KSControl* Win32MapViewFrame::BarAt(platform::Point p)
{
    for (KSControl* bar : {static_cast<KSControl*>(&m_horzBar), static_cast<KSControl*>(&m_vertBar)})
        if (bar->IsVisible() && bar->GetControlRect().Contains(p))
            return bar;
    return nullptr;
}

// The bars are no windows of their own: the frame hands them the mouse where
// the view leaves them showing, and keeps it for a bar while its button is down.
platform::LResult Win32MapViewFrame::OnMouse(std::uint32_t message, platform::LParam lParam)
{
    namespace msg = platform::msg;
    const platform::Point p = platform::MousePoint(lParam);
    auto local = [&p](KSControl* bar) {
        const platform::Rect r = bar->GetControlRect();
        return platform::Point{p.x - r.left, p.y - r.top};
    };
    switch (message) {
    case msg::LButtonDown:
        m_pressedBar = BarAt(p);
        if (m_pressedBar) {
            // With the capture held, moves and the release still arrive when the pointer leaves
            // the frame, and the bar may then get coordinates outside its rectangle, even negative
            // ones.
            platform::SetCapture(*this);
            m_pressedBar->OnLButtonDown(local(m_pressedBar));
        }
        return 0;
    case msg::MouseMove:
        if (m_pressedBar)
            m_pressedBar->OnLButtonMove(local(m_pressedBar));
        return 0;
    case msg::LButtonUp:
        if (KSControl* bar = m_pressedBar) {
            // Cleared before the capture is released and the bar is called, so a message arriving
            // from either finds no bar pressed.
            m_pressedBar = nullptr;
            platform::ReleaseCapture();
            bar->OnLButtonUp(local(bar));
        }
        return 0;
    default: return 0;
    }
}

void Win32MapViewFrame::OnSize()
{
    const platform::Rect client = GetFrameClientRect();
    if (m_sizingEdge && m_view && platform::IsWindowVisible(*this)) {
        const int edge = m_sizingEdge;
        const bool left = edge == platform::WMSZ_LEFT || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_BOTTOMLEFT;
        const bool top = edge == platform::WMSZ_TOP || edge == platform::WMSZ_TOPLEFT || edge == platform::WMSZ_TOPRIGHT;
        // Keeps the ground still on the screen when the left or top edge is dragged. Pulling the
        // left edge inwards from 800 to 750 moves the view's corner 50 pixels right, so the map
        // scrolls by 50 as well. The right and bottom edges leave the corner in place and need no
        // scrolling.
        m_view->ScrollBy(left ? m_sizingWidth - client.Width() : 0, top ? m_sizingHeight - client.Height() : 0);
    }
    m_sizingEdge = 0;
    RecalcLayout();
    if (m_view && m_view->IsCreated()) {
        // Must follow RecalcLayout, as the range depends on the view's new size. The bars are
        // updated directly because an unchanged position sends no notice, though the visible
        // length has changed.
        m_view->CheckScrollRange();
        UpdateScrollBars();
    }
}

platform::LResult Win32MapViewFrame::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Sizing:
        platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        // Only the first message of a step stores the edge and the old size; OnSize uses them and
        // clears the edge, so the next step measures from the size just reached.
        if (!m_sizingEdge) {
            const platform::Rect client = GetFrameClientRect();
            m_sizingEdge = static_cast<int>(wParam);
            m_sizingWidth = client.Width();
            m_sizingHeight = client.Height();
        }
        return 1;
    case msg::Size:
        OnSize();
        return 0;
    case kHScrollMessage:
    case kVScrollMessage: {
        // Only the frame's own bars scroll the view.
        const auto* bar = reinterpret_cast<const KSControl*>(lParam);
        const bool horizontal = message == kHScrollMessage;
        if (bar == (horizontal ? static_cast<const KSControl*>(&m_horzBar) : &m_vertBar))
            OnScroll(horizontal, platform::LowWord(wParam), platform::HighWord(wParam));
        return 0;
    }
    case msg::KeyDown:
    case msg::KeyUp:
        platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        if (m_view && m_view->IsCreated())
            return platform::SendMessage(m_view->Handle(), message, wParam, lParam);
        return 0;
    case msg::Command:
        // The scale box is asked first, then the view, and the base class gets what neither takes.
        // Setting the box from the view's zoom cannot go round in circles, since SetZoomAboutPoint
        // returns when the shift is unchanged.
        if (m_scaleBox && uint32_t(platform::LowWord(wParam)) == kScaleBoxId &&
            platform::HighWord(wParam) == MapScaleComboBox::kSelectionChanged) {
            if (m_view)
                m_view->SetZoomAboutCentre(m_scaleBox->GetZoom());
            return 0;
        }
        if (m_view && m_view->OnViewCommand(platform::LowWord(wParam)))
            return 0;
        return platform::MdiChildFrame::WindowProc(message, wParam, lParam);
    case msg::MdiActivate:
        platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        if (m_view) {
            // Both the frame losing activation and the one gaining it get this message, with the
            // gaining window in lParam; comparing handles tells which one this is.
            if (static_cast<platform::WindowHandle>(lParam) == Handle()) {
                platform::SetFocus(m_view.get());
                MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, AsMapView());
            } else {
                MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewDeactivated, AsMapView());
            }
        }
        return 0;
    case msg::EraseBkgnd:
        return 1; // the view covers the frame
    case msg::LButtonDown:
    case msg::MouseMove:
    case msg::LButtonUp:
        return OnMouse(message, lParam);
    case msg::Paint: {
        platform::PaintStruct ps;
        platform::DeviceContext dc = platform::BeginPaint(*this, ps);
        PaintControls(dc);
        platform::EndPaint(*this, ps);
        return 0;
    }
    case msg::Close:
        // The base class is not called, so a refused request leaves the window standing.
        RequestClose();
        return 0;
    default:
        return platform::MdiChildFrame::WindowProc(message, wParam, lParam);
    }
}
