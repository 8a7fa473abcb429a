/*
 * Shows one document's map in a window that zooms and scrolls, and turns input into tool calls and
 * document actions. Messages come in through WindowProc: the mouse goes to a scroll bar or,
 * converted to map units, to the chosen tool, and commands go to OnCommand, which passes on to the
 * tool those it doesn't know. Positions live in client pixels, view pixels or map units, joined by
 * the margins, the bar positions and GetShift. A change of zoom or map size must run ComputeExtent
 * and then UpdateScrollBars before painting. Painting draws cached tiles, which DropCache discards
 * when their content is out of date.
 */
#include "editors/map/ChartwrightView.h"

#include <algorithm>
#include <cstdlib>

#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapDraw.h"
#include "display/media/DIB.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightResources.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapEffectDialogs.h"
#include "map/MapLayers.h"
#include "editors/map/CWMapDrawFactory.h"
#include "editors/map/CWToolState.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/waitcursor.h"

namespace {

// Shared by all views. The control's notify window tells which view holds it at the moment.
MapLayerCtrl* g_layerControl = nullptr;
const platform::Color kViewWhite = platform::RGB(255, 255, 255);

// Map units and view pixels; negative pixels shift on their bits.
int32_t ShiftUp(int32_t value, int shift) { return static_cast<int32_t>(static_cast<uint32_t>(value) << shift); }

} // namespace

// Ties the view to its document but makes no window; Create does that. Until then the drawing and
// layout methods test IsCreated and only keep their state.
CChartwrightView::CChartwrightView(CChartwrightDoc& document)
    : platform::Window("ChartwrightView"), m_document(document), m_cache(std::make_unique<MapOffscreenCache>()),
      m_tool(std::make_unique<CWDrawState>(document)), m_magnify(std::make_unique<CWMagState>(this)),
      m_hand(std::make_unique<CWDragState>(this))
{
    RegisterChartwrightResources();
    m_tool->SetView(this);
    m_cache->SetDrawFactory(std::make_unique<CWMapDrawFactory>(*this));
    // The callback holds this, so the destructor has to remove the listener through the kept
    // m_listener.
    m_listener = document.AddObjectListener([this](MapObj* object) { OnObjectChanged(object); });
    document.AddViewCommandTarget(this);
    document.SetZoomLevel(m_zoom);
    document.RefreshTitle();
    ComputeExtent();
}

CChartwrightView::~CChartwrightView()
{
    // A view that was never created has handle 0, which would match a control whose notify window
    // is 0. The second test rules that out, so such a view doesn't clear the control.
    if (g_layerControl && g_layerControl->GetNotifyWindow() == Handle() && Handle() != 0) {
        g_layerControl->SetLayers(nullptr, nullptr);
        g_layerControl->SetNotifyWindow(0);
        g_layerControl->Disable();
    }
    if (IsCreated() && platform::GetCapture() == this)
        platform::ReleaseCapture();
    // An action still in progress belongs to the view until OnLButtonUp hands it over. With none
    // in progress the pointer is null and delete does nothing.
    delete m_mouseAction;
    m_document.RemoveObjectListener(m_listener);
    m_document.RemoveViewCommandTarget(this);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Without a parent the window becomes a popup. The bars start empty and hidden, and
// OnInitialUpdate gives them their place through UpdateScrollBars.
bool CChartwrightView::Create(const platform::Rect& rect, platform::Window* parent)
{
    namespace st = platform::styles;
    const std::uint32_t style = (parent ? st::WS_CHILD : st::WS_POPUP) | st::WS_VISIBLE;
    if (!platform::CreateWindowEx(*this, 0, "", style, rect, parent, 0))
        return false;
    m_hBarCtrl.Create({0, 0, 0, 0}, nullptr);
    m_vBarCtrl.Create({0, 0, 0, 0}, nullptr);
    m_hBarCtrl.SetWindow(this);
    m_vBarCtrl.SetWindow(this);
    m_hBarCtrl.Show(false);
    m_vBarCtrl.Show(false);
    OnInitialUpdate();
    return true;
}

void CChartwrightView::OnInitialUpdate()
{
    ComputeExtent();
    m_cache->SetProgramFolder(CChartwrightDoc::GetProgramFolder());
    m_cache->SetMap(GetMap(), false, "Normal", true);
    UpdateScrollBars();
    Repaint(true);
}

Map* CChartwrightView::GetMap() const { return m_document.GetMap(); }

// All headers are searched before any item, so a header wins if both carry the code. The result
// points into m_layers and holds only while that list is unchanged.
const LayerItem* CChartwrightView::FindLayerEntry(int32_t code) const
{
    for (const LayerHeader& header : m_layers)
        if (header.code == code)
            return &header;
    for (const LayerHeader& header : m_layers)
        for (const LayerItem& item : header.items)
            if (item.code == code)
                return &item;
    return nullptr;
}

// ------------------------------------------------------------- coordinates

void CChartwrightView::ComputeExtent()
{
    // The extent is in view pixels at the present zoom: with a shift of 4, a map 10000 units wide
    // is 625 pixels. Without a map the old extent stays.
    if (const Map* map = GetMap()) {
        m_width = map->GetSize().GetX() >> GetShift();
        m_height = map->GetSize().GetY() >> GetShift();
    }
}

// The room left for the map once the bars in use have taken theirs. It reads the used flags, so
// these must be right before it is called.
platform::Size CChartwrightView::GetClientSize() const
{
    if (!IsCreated())
        return {0, 0};
    const platform::Rect client = platform::GetClientRect(*this);
    return {client.Width() - (m_vBar.used ? KSScrollBarControl::GetDefaultWidth() : 0),
            client.Height() - (m_hBar.used ? KSScrollBarHorizontalControl::GetDefaultHeight() : 0)};
}

// Centres a map smaller than the client: 800 pixels for a map of 625 leave 87 on the left. An axis
// that the map fills gets 0.
platform::Point CChartwrightView::GetMargins() const
{
    const platform::Size client = GetClientSize();
    return {client.cx > m_width ? (client.cx - m_width) / 2 : 0, client.cy > m_height ? (client.cy - m_height) / 2 : 0};
}

ZRPoint<int32_t> CChartwrightView::PixelToMap(platform::Point p) const
{
    return ZRPoint<int32_t>(ShiftUp(p.x, GetShift()), ShiftUp(p.y, GetShift()));
}

// Drops the low bits, so a trip to pixels and back isn't exact: with a shift of 4, unit 1007 is
// pixel 62, which PixelToMap turns into 992.
platform::Point CChartwrightView::MapToPixel(const ZRPoint<int32_t>& point) const
{
    return {point.GetX() >> GetShift(), point.GetY() >> GetShift()};
}

// The scroll position is added and the margin taken off. A point in the left or top margin comes
// out negative and isn't clamped: client x 50 with a margin of 87 is pixel -37, or -592 units at a
// shift of 4.
ZRPoint<int32_t> CChartwrightView::ClientToMap(platform::Point client) const
{
    const platform::Point margin = GetMargins();
    return PixelToMap({client.x + m_hBar.pos - margin.x, client.y + m_vBar.pos - margin.y});
}

// ---------------------------------------------------------- zoom and scroll

void CChartwrightView::ZoomTo(int zoom)
{
    if (zoom < 0 || zoom >= kZooms)
        return;
    const platform::Size client = GetClientSize();
    const platform::Point margin = GetMargins();
    // The map point in the middle of the client has to be taken while the old zoom, margins and
    // bar positions still hold. CenterOn brings it back to the middle afterwards.
    const ZRPoint<int32_t> centre =
        PixelToMap({client.cx / 2 + m_hBar.pos - margin.x, client.cy / 2 + m_vBar.pos - margin.y});
    m_zoom = zoom;
    ComputeExtent();
    UpdateScrollBars();
    Repaint(true);
    CenterOn(centre);
    m_document.SetZoomLevel(zoom);
    m_document.RefreshTitle();
}

// Smaller zoom numbers are closer in, so zooming in from 3 gives 2. The point is in map units and
// therefore survives the change of scale.
void CChartwrightView::ZoomAbout(bool zoomIn, const ZRPoint<int32_t>& point)
{
    const int zoom = m_zoom + (zoomIn ? -1 : 1);
    // the magnifier steps to 64 m/px even with the underlay shown
    if (zoom < 0 || zoom >= kZooms)
        return;
    m_zoom = zoom;
    ComputeExtent();
    UpdateScrollBars();
    CenterOn(point);
    m_document.SetZoomLevel(zoom);
    m_document.RefreshTitle();
}

void CChartwrightView::CenterOn(const ZRPoint<int32_t>& point)
{
    const platform::Size client = GetClientSize();
    const platform::Point p = MapToPixel(point);
    // Only an axis on which the map overflows the client is moved. With a map of 1000 pixels, a
    // client of 400 and p.x at 500, the bar goes to 300. SetBarPos stops values below 0.
    if (m_width - client.cx > 0)
        SetBarPos(true, std::min(p.x - client.cx / 2, m_width - client.cx));
    if (m_height - client.cy > 0)
        SetBarPos(false, std::min(p.y - client.cy / 2, m_height - client.cy));
    Repaint(true);
}

void CChartwrightView::UpdateScrollBars()
{
    if (!GetMap())
        return;
    // a bar takes room from the other axis, which may then need its own bar
    const platform::Rect whole = IsCreated() ? platform::GetClientRect(*this) : platform::Rect{};
    bool horizontal = false, vertical = false;
    // The second pass catches a bar made necessary by the other. Say bars are 16 thick, the window
    // 500 by 500 and the map 490 by 600: the first pass finds only the vertical bar, which leaves
    // 484 across, so the second adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = whole.Width() - (vertical ? KSScrollBarControl::GetDefaultWidth() : 0) < m_width;
        vertical = whole.Height() - (horizontal ? KSScrollBarHorizontalControl::GetDefaultHeight() : 0) < m_height;
    }
    // Stored before GetClientSize is called, because it subtracts the room of the bars marked as
    // used.
    m_hBar.used = horizontal;
    m_vBar.used = vertical;
    const platform::Size client = GetClientSize();
    const auto update = [this](bool horizontal, int32_t clientExtent, int32_t extent) {
        ScrollBar& bar = Bar(horizontal);
        if (clientExtent < extent) {
            bar.used = true;
            bar.max = extent - clientExtent;
            // The range may have shrunk, so the old position is pulled back into it.
            bar.pos = std::clamp(bar.pos, 0, bar.max);
        } else {
            bar = ScrollBar{};
        }
    };
    update(true, client.cx, m_width);
    update(false, client.cy, m_height);
    LayOutBars();
}

void CChartwrightView::LayOutBars()
{
    if (!IsCreated())
        return;
    const platform::Rect whole = platform::GetClientRect(*this);
    const platform::Size client = GetClientSize();
    // The bars lie along the bottom and right edges. For an unused bar the client reaches the
    // window's edge, so its rectangle has no thickness.
    m_hBarCtrl.SetControlRect({0, client.cy, client.cx, whole.bottom});
    m_vBarCtrl.SetControlRect({client.cx, 0, whole.right, client.cy});
    m_hBarCtrl.Show(m_hBar.used);
    m_vBarCtrl.Show(m_vBar.used);
    m_hBarCtrl.SetScrollParams(0, m_width, client.cx, 1, m_hBar.pos);
    m_vBarCtrl.SetScrollParams(0, m_height, client.cy, 1, m_vBar.pos);
}

KSControl* CChartwrightView::BarAt(platform::Point client)
{
    for (KSControl* bar : {static_cast<KSControl*>(&m_hBarCtrl), static_cast<KSControl*>(&m_vBarCtrl)})
        if (bar->IsVisible() && bar->GetControlRect().Contains(client))
            return bar;
    return nullptr;
}

// Keeps the position within 0 and the bar's maximum, and passes it to the control once there is a
// window. It doesn't repaint; that is left to the callers.
void CChartwrightView::SetBarPos(bool horizontal, int32_t pos)
{
    ScrollBar& bar = Bar(horizontal);
    bar.pos = std::clamp(pos, 0, bar.max);
    if (!IsCreated())
        return;
    const platform::Size client = GetClientSize();
    if (horizontal)
        m_hBarCtrl.SetScrollParams(0, m_width, client.cx, 1, bar.pos);
    else
        m_vBarCtrl.SetScrollParams(0, m_height, client.cy, 1, bar.pos);
}

void CChartwrightView::ScrollTo(int32_t x, int32_t y)
{
    // Compared after clamping, so scrolling against an end causes no repaint.
    const int32_t oldX = m_hBar.pos, oldY = m_vBar.pos;
    SetBarPos(true, x);
    SetBarPos(false, y);
    if (m_hBar.pos != oldX || m_vBar.pos != oldY)
        Repaint(false);
}

void CChartwrightView::OnScroll(bool horizontal, int code, int thumb)
{
    // A reference, so after SetBarPos it shows the clamped new position, to be compared with old.
    const ScrollBar& bar = Bar(horizontal);
    const int32_t old = bar.pos;
    // the page is the client's height on both bars
    const int32_t page = GetClientSize().cy;
    int32_t pos = old;
    // The codes follow the Win32 scroll messages: 0 and 1 move by a line, 2 and 3 by a page, and 4
    // and 5 take the thumb's position. An unknown code leaves the position as it is.
    switch (code) {
    case 0: pos -= kLineStep; break;
    case 1: pos += kLineStep; break;
    case 2: pos -= page; break;
    case 3: pos += page; break;
    case 4:
    case 5: pos = thumb; break;
    case kScrollTop: pos = 0; break;
    case kScrollBottom: pos = bar.max; break;
    default: break;
    }
    SetBarPos(horizontal, pos);
    if (bar.pos != old)
        Repaint(false);
}

// --------------------------------------------------------------- the mouse

void CChartwrightView::SetMouseAction(CWMouseAction* action)
{
    // The view owns the action from here until the button is released. The old pointer is simply
    // replaced, so callers must have no action in progress.
    m_mouseAction = action;
    m_dragged = false;
    CaptureMouse();
}

void CChartwrightView::CaptureMouse()
{
    m_capture = true;
    if (IsCreated())
        platform::SetCapture(*this);
}

CWToolState& CChartwrightView::GetChosenTool() const
{
    // The space bar lends the hand tool for as long as it is held, without changing the current
    // tool.
    if (platform::IsKeyDown(platform::vk::Space))
        return *m_hand;
    switch (CChartwrightDoc::GetCurrentTool()) {
    case CChartwrightDoc::kMagnifyTool: return *m_magnify;
    case CChartwrightDoc::kHandTool: return *m_hand;
    default: return *m_tool;
    }
}

void CChartwrightView::OnLButtonDown(const ZRPoint<int32_t>& point, uint32_t flags)
{
    // Kept in view pixels so that the drag threshold in OnMouseMove feels the same at every zoom.
    m_press = MapToPixel(point);
    m_dragged = false;
    GetChosenTool().OnLButtonDown(point, flags);
}

void CChartwrightView::OnMouseMove(const ZRPoint<int32_t>& point)
{
    if (!m_mouseAction) {
        GetChosenTool().OnMouseMove(point);
        return;
    }
    const platform::Point p = MapToPixel(point);
    // A press at x 100 is still a click from 96 to 103; 95 or 104 starts a drag. Once m_dragged is
    // set the box no longer counts, so a drag can return to its start.
    if (!m_dragged && p.x >= m_press.x - 4 && p.x < m_press.x + 4 && p.y >= m_press.y - 4 && p.y < m_press.y + 4)
        return;
    m_dragged = true;
    m_mouseAction->OnMouseMove(point);
}

void CChartwrightView::OnLButtonUp(const ZRPoint<int32_t>& point)
{
    if (CWMouseAction* action = m_mouseAction) {
        action->OnMouseUp(point);
        // Cleared before the action is handed on, so the view no longer refers to something it
        // doesn't own. After a drag the document takes the action; after a mere click it is
        // deleted and leaves no trace among the document's actions.
        m_mouseAction = nullptr;
        if (m_dragged)
            m_document.AddAction(action);
        else
            delete action;
    }
    m_dragged = false;
    m_capture = false;
    if (IsCreated() && platform::GetCapture() == this)
        platform::ReleaseCapture();
}

// Matches GetChosenTool in testing the space bar first. Control turns the line tools' cross into
// the arrow and the magnifier's plus into a minus.
void CChartwrightView::UpdateCursor()
{
    using namespace chartwright;
    const bool control = platform::IsKeyDown(platform::vk::Control);
    platform::CursorHandle cursor = platform::StandardArrowCursor();
    if (platform::IsKeyDown(platform::vk::Space)) {
        cursor = platform::LoadCursor(kHandCursor);
    } else {
        switch (CChartwrightDoc::GetCurrentTool()) {
        case CChartwrightDoc::kLineTool:
        case CChartwrightDoc::kFreehandTool:
            if (!control)
                cursor = platform::LoadCursor(kCrossCursor);
            break;
        case CChartwrightDoc::kMagnifyTool:
            cursor = platform::LoadCursor(control ? kMagnifyOutCursor : kMagnifyInCursor);
            break;
        case CChartwrightDoc::kHandTool: cursor = platform::LoadCursor(kHandCursor); break;
        default: break;
        }
    }
    platform::SetCursor(cursor);
}

void CChartwrightView::OnMouseMessage(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    // the bars are no windows: the view hands them the mouse while a bar's button is down
    const platform::Point at = platform::MousePoint(lParam);
    // A press looks for the bar under the pointer, while moves and the release go to the bar
    // pressed earlier. A thumb drag therefore goes on when the pointer leaves the bar.
    KSControl* bar = message == msg::LButtonDown || message == msg::LButtonDblClk ? BarAt(at) : m_pressedBar;
    if (bar) {
        // The bars expect positions relative to their own corner.
        const platform::Point local{at.x - bar->GetControlRect().left, at.y - bar->GetControlRect().top};
        if (message == msg::LButtonDown || message == msg::LButtonDblClk) {
            m_pressedBar = bar;
            platform::SetCapture(*this);
            bar->OnLButtonDown(local);
        } else if (message == msg::MouseMove) {
            bar->OnLButtonMove(local);
        } else if (message == msg::LButtonUp) {
            m_pressedBar = nullptr;
            platform::ReleaseCapture();
            bar->OnLButtonUp(local);
        }
        Repaint(false);
        return;
    }
    const ZRPoint<int32_t> point = ClientToMap(platform::MousePoint(lParam));
    switch (message) {
    case msg::LButtonDown:
    // A double click is treated as a press, so the second of two quick clicks isn't lost.
    case msg::LButtonDblClk: OnLButtonDown(point, static_cast<uint32_t>(wParam)); break;
    case msg::MouseMove: OnMouseMove(point); break;
    case msg::LButtonUp: OnLButtonUp(point); break;
    default: break;
    }
}

void CChartwrightView::OnMouseWheel(platform::WParam wParam, platform::LParam lParam)
{
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are tested
    // against the window's screen rectangle.
    const platform::Point screen = platform::MousePoint(lParam);
    if (!IsCreated() || !platform::GetWindowRect(*this).Contains(screen))
        return;
    // The cast restores the sign: a high word of 0xFF88 becomes -120, where it would otherwise
    // read as 65416. A negative turn zooms in and a positive one out.
    const int delta = static_cast<int16_t>(platform::HighWord(static_cast<std::uintptr_t>(wParam)));
    if (delta <= 0) {
        if (m_zoom > 0)
            ZoomTo(m_zoom - 1);
    } else if (IsCommandEnabled(kZoomOut)) {
        ZoomTo(m_zoom + 1);
    }
}

// ----------------------------------------------------------------- drawing

void CChartwrightView::DropCache()
{
    ++m_cacheDrops;
    m_cache->ClearTiles();
}

void CChartwrightView::Invalidate() { Repaint(false); }

void CChartwrightView::Repaint(bool erase)
{
    ++m_repaints;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, erase);
}

void CChartwrightView::OnObjectChanged(MapObj* object)
{
    // The selection is drawn over the tiles at every paint, so a change to a selected object can
    // keep them. A null object names nothing in particular, so the tiles go.
    if (!object || !m_tool->IsSelected(object))
        DropCache();
    Invalidate();
}

void CChartwrightView::OnMapChanged()
{
    // The map's size may be different now, so the extent comes first, then the bars that depend on
    // it, then the tiles.
    ComputeExtent();
    UpdateScrollBars();
    DropCache();
    Repaint(true);
}

void CChartwrightView::OnDraw(platform::DeviceContext& dc)
{
    const platform::Size client = GetClientSize();
    // a document without its map shows only the background
    if (!GetMap()) {
        dc.FillRect({0, 0, client.cx, client.cy}, kViewWhite);
        return;
    }
    const platform::Point m = GetMargins();
    // Only the four strips around the map are filled, not the ground beneath it, so the map area
    // isn't painted white first. The lines after them draw a frame just outside the map and a
    // second edge to the right and below.
    if (m.x > 0 || m.y > 0) {
        const auto strip = [&dc](const platform::Rect& r) {
            if (!r.IsEmpty())
                dc.FillRect(r, kViewWhite);
        };
        strip({0, 0, client.cx, m.y});
        strip({0, m.y + m_height, client.cx, client.cy});
        strip({0, m.y, m.x, m.y + m_height});
        strip({m.x + m_width, m.y, client.cx, m.y + m_height});
        dc.MoveTo(m.x - 1, m.y - 1);
        dc.LineTo(m.x + m_width, m.y - 1);
        dc.LineTo(m.x + m_width, m.y + m_height);
        dc.LineTo(m.x - 1, m.y + m_height);
        dc.LineTo(m.x - 1, m.y - 1);
        dc.MoveTo(m.x + m_width + 1, m.y + 1);
        dc.LineTo(m.x + m_width + 1, m.y + m_height + 1);
        dc.LineTo(m.x, m.y + m_height + 1);
    }
    // The part of the map on show, in view pixels. It is cut to the map's extent where the client
    // is larger.
    const platform::Rect visible{m_hBar.pos, m_vBar.pos, m_hBar.pos + std::min(client.cx, m_width),
                                 m_vBar.pos + std::min(client.cy, m_height)};
    m_cache->Draw(dc, m.x, m.y, visible, static_cast<int16_t>(GetShift()));
    const platform::Point origin = dc.GetViewportOrigin();
    // Moves the origin so that DrawSelection can work in view pixels: with the bar at 250 and no
    // margin, pixel 300 lands at client 50. The old origin returns before the bars, which are laid
    // out in client pixels.
    dc.SetViewportOrigin({m.x - m_hBar.pos, m.y - m_vBar.pos});
    m_tool->DrawSelection(dc);
    dc.SetViewportOrigin(origin);
    m_hBarCtrl.PaintAt(dc);
    m_vBarCtrl.PaintAt(dc);
    // With both bars shown, the square where they meet belongs to neither and is filled here.
    if (m_hBar.used && m_vBar.used) {
        const platform::Rect whole = platform::GetClientRect(*this);
        dc.FillRect({client.cx, client.cy, whole.right, whole.bottom}, platform::RGB(192, 192, 192));
    }
}

void CChartwrightView::OnPaint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    OnDraw(dc);
    platform::EndPaint(*this, paint);
}

void CChartwrightView::DrawUnderlay(platform::DeviceContext& dc)
{
    if (const Map* map = GetMap())
        m_scans.Draw(*map, GetShift(), dc);
}

// Finds the smallest whole number of map pixels per printed inch at which the map fits the page
// less one inch each way. A map of 1000 by 500 pixels at 600 dots per inch, with 4200 by 6000 dots
// of room, gives 143: 600000 / 142 is 4225, too wide, and 600000 / 143 is 4195. 0 means that the
// map or the room is empty.
int32_t CChartwrightView::PrintDivisor(int32_t mapWidth, int32_t mapHeight, const PageSizes& page)
{
    const int64_t w = mapWidth >> 4, h = mapHeight >> 4;
    const int64_t roomX = page.horzRes - page.logPixelsX, roomY = page.vertRes - page.logPixelsY;
    if (w <= 0 || h <= 0 || roomX <= 0 || roomY <= 0)
        return 0;
    // This ends because the quotients shrink towards 0 while both rooms are at least 1. The 64-bit
    // products keep large maps from overflowing.
    for (int64_t i = 1;; ++i)
        if (page.logPixelsX * w / i <= roomX && page.logPixelsY * h / i <= roomY)
            return static_cast<int32_t>(i);
}

// Returns a blank sheet when there is no map, no room on the page or no memory for the picture.
// Preview and printing both use it, so they show the same page.
platform::Image CChartwrightView::PrintPage(const PageSizes& page)
{
    platform::Image sheet(page.horzRes, page.vertRes, kViewWhite);
    Map* map = GetMap();
    const int32_t i = map ? PrintDivisor(map->GetSize().GetX(), map->GetSize().GetY(), page) : 0;
    if (i == 0)
        return sheet;
    platform::BeginWaitCursor();
    // The shift must match the one in PrintDivisor and the drawer's zoom of 4, or the picture and
    // its scale would disagree.
    const int32_t w = map->GetSize().GetX() >> 4, h = map->GetSize().GetY() >> 4;
    DIBSection section;
    if (section.Create(w, h, 16)) {
        platform::DeviceContext picture(section.GetBitmap());
        Win32MapDraw drawer;
        drawer.SetTiles({{&picture, {0, 0, w, h}}});
        drawer.SetZoom(4);
        drawer.PaintBackground();
        map->Accept(drawer);
        platform::Image drawn(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                drawn.SetPixelWord(x, y, section.GetBitmap().GetPixelWord(x, y));
        platform::DeviceContext dc(sheet);
        // Starting half an inch in from the top left uses up the inch that PrintDivisor set aside,
        // half on each side when the map fills the room.
        dc.StretchBlt({page.logPixelsX / 2, page.logPixelsY / 2,
                       page.logPixelsX / 2 + int32_t(int64_t(page.logPixelsX) * w / i),
                       page.logPixelsY / 2 + int32_t(int64_t(page.logPixelsY) * h / i)},
                      drawn, drawn.Bounds());
    }
    platform::EndWaitCursor();
    return sheet;
}

// --------------------------------------------------- the main window's layers

void CChartwrightView::SetLayerControl(MapLayerCtrl* control) { g_layerControl = control; }
MapLayerCtrl* CChartwrightView::GetLayerControl() { return g_layerControl; }

void CChartwrightView::OnActivateView(bool active)
{
    MapLayerCtrl* control = g_layerControl;
    if (!control)
        return;
    // The control gets a pointer to this view's own m_layers, which is why the view lets go of the
    // control before it dies.
    if (active) {
        control->SetLayers(GetMap(), &m_layers);
        control->SetNotifyWindow(Handle());
        // When another view has been activated first, the control already notifies that one. The
        // handle test then keeps the late deactivation from switching it off.
        control->Enable();
    } else if (control->GetNotifyWindow() == Handle()) {
        control->SetLayers(GetMap(), nullptr);
        control->SetNotifyWindow(0);
        control->Disable();
    }
}

void CChartwrightView::OnLayerMessage(std::uint32_t message)
{
    if (message == MapLayerCtrl::kChecksChanged) {
        DropCache();
        Invalidate();
    } else if (message == MapLayerCtrl::kSelectionChanged) {
        // Code 0 stands for no selection and leaves the tool without a layer.
        const int32_t code = g_layerControl ? g_layerControl->GetSelectedCode() : 0;
        Map* map = GetMap();
        m_tool->SetCurrentLayer(code != 0 && map ? map->GetLayer(code) : nullptr);
    }
    if (message == MapLayerCtrl::kLabelDoubleClicked)
        OnCommand(CWDrawState::kLayerDataCommand);
}

// ---------------------------------------------------------------- commands

bool CChartwrightView::IsCommandEnabled(int id) const
{
    // While the underlay is shown the outermost zoom is barred here and in the kZoomOut test, and
    // at that zoom the underlay can't be switched.
    if (id == kLastZoomCommand)
        return !m_underlay;
    if (id == kZoomIn)
        return m_zoom >= 1;
    if (id == kZoomOut)
        return m_zoom <= 4 && !(m_underlay && m_zoom == 4);
    if (id == kBitmapUnderlay)
        return m_zoom != 5;
    if (CWDrawState::IsToolCommand(id))
        return m_tool->IsCommandEnabled(id);
    return true;
}

bool CChartwrightView::IsCommandChecked(int id) const
{
    if (id >= kFirstZoomCommand && id <= kLastZoomCommand)
        return id - kFirstZoomCommand == m_zoom;
    if (id == kShowGrid)
        return m_cache->IsGridShown();
    if (id == kBitmapUnderlay)
        return m_underlay;
    // The grid doubles from one command to the next, 1, 2 and 4 across, so the command numbers
    // must stay consecutive.
    if (id >= kOneScanAcross && id <= kFourScansAcross)
        return m_scans.GetGrid() == 1 << (id - kOneScanAcross);
    return m_tool->IsCommandChecked(id);
}

// True means the command was recognised, even if it was disabled or cancelled. False can only come
// from the tool, and WindowProc then passes the command to the base window.
bool CChartwrightView::OnCommand(int id)
{
    if (id >= kFirstZoomCommand && id <= kLastZoomCommand) {
        if (IsCommandEnabled(id))
            ZoomTo(id - kFirstZoomCommand);
        return true;
    }
    switch (id) {
    case kZoomIn:
        if (m_zoom > 0)
            ZoomTo(m_zoom - 1);
        return true;
    case kZoomOut:
        if (IsCommandEnabled(kZoomOut))
            ZoomTo(m_zoom + 1);
        return true;
    case kShowAllLayers:
    case kHideAllLayers:
        if (g_layerControl)
            g_layerControl->SetAllChecks(id == kShowAllLayers);
        return true;
    case kShowGrid:
        m_cache->SetGridShown(!m_cache->IsGridShown());
        Invalidate();
        return true;
    case kBitmapUnderlay:
        if (!IsCommandEnabled(kBitmapUnderlay))
            return true;
        // The cached tiles were drawn with the old setting, so they are dropped before the
        // repaint; a change of scan grid does the same.
        m_underlay = !m_underlay;
        DropCache();
        Invalidate();
        return true;
    case kOneScanAcross:
    case kOneScanAcross + 1:
    case kFourScansAcross:
        m_scans.SetGrid(1 << (id - kOneScanAcross));
        DropCache();
        Invalidate();
        return true;
    case kDeselectAll:
        m_tool->DeselectAll();
        Invalidate();
        return true;
    case CWDrawState::kLayerDataCommand:
        // Only a region layer opens this dialog; for another kind, or no layer, the command counts
        // as handled and does nothing.
        if (IsCommandEnabled(id))
            if (auto* layer = dynamic_cast<MapRegionLayer*>(m_tool->GetLayer())) {
                RegisterChartwrightResources();
                LayerDataDialog dialog(*layer);
                dialog.DoModal(this);
            }
        return true;
    case CWDrawState::kLineEmbankment:
        // The first selected object is read without a size test, so the tool must keep this
        // command disabled while nothing is selected.
        if (IsCommandEnabled(id))
            if (auto* line = dynamic_cast<MapLine*>(m_tool->GetSelection()[0].Get())) {
                RegisterChartwrightResources();
                CLineEmbankment dialog;
                dialog.height = line->GetEmbankmentHeight();
                if (dialog.DoModal(this) == platform::IDOK) {
                    // A fresh group for a single change. The document takes the new action over.
                    uint8_t group = 1;
                    m_document.AddAction(new CWChangeEmbankment(group, line, dialog.height));
                }
            }
        return true;
    case kPrint:
    case kPrintDirect:
    case kPrintPreview: {
        // A copy, written back only when the print dialog is accepted, so cancelling leaves the
        // remembered settings alone.
        platform::PrintSettings settings = platform::LastPrintSettings();
        if (id == kPrintPreview) {
            const platform::PrinterDC printer(settings);
            const PageSizes page{printer.GetDeviceCaps(platform::LOGPIXELSX), printer.GetDeviceCaps(platform::LOGPIXELSY),
                                 printer.GetDeviceCaps(platform::HORZRES), printer.GetDeviceCaps(platform::VERTRES)};
            if (platform::ShowPrintPreview(PrintPage(page)) != platform::IDOK)
                return true;
        }
        // Direct printing skips the dialog once an output file is known. An accepted preview goes
        // on to the dialog like a normal print.
        if (id != kPrintDirect || settings.outputFile.empty()) {
            if (!platform::ShowPrintDialog(settings))
                return true;
            platform::LastPrintSettings() = settings;
        }
        PrintTo(settings);
        return true;
    }
    default: return m_tool->OnCommand(id);
    }
}

// The sheet is made at the printer's own resolution, so the copy onto the page isn't scaled.
// Success is known only from EndDoc, and on failure the printer's error text is shown.
bool CChartwrightView::PrintTo(const platform::PrintSettings& settings)
{
    platform::PrinterDC printer(settings);
    const PageSizes page{printer.GetDeviceCaps(platform::LOGPIXELSX), printer.GetDeviceCaps(platform::LOGPIXELSY),
                         printer.GetDeviceCaps(platform::HORZRES), printer.GetDeviceCaps(platform::VERTRES)};
    printer.StartDoc(m_document.GetTitle());
    printer.StartPage();
    const platform::Image sheet = PrintPage(page);
    printer.GetDC().StretchBlt(sheet.Bounds(), sheet, sheet.Bounds());
    printer.EndPage();
    if (printer.EndDoc())
        return true;
    platform::MessageBoxRequest box;
    box.text = printer.GetError();
    box.caption = CChartwrightDoc::kCaption;
    box.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
    return false;
}

platform::LResult CChartwrightView::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    // Reports the background as erased, since OnDraw fills whatever the map doesn't cover. Erasing
    // here as well would make the view flicker.
    case msg::EraseBkgnd: return 1;
    case msg::Paint: OnPaint(); return 0;
    case msg::Size:
        platform::Window::WindowProc(message, wParam, lParam);
        UpdateScrollBars();
        return 0;
    case kHScroll:
    case kVScroll:
        OnScroll(message == kHScroll, platform::LowWord(wParam), platform::HighWord(wParam));
        return 0;
    case msg::LButtonDown:
    case msg::LButtonDblClk:
    case msg::MouseMove:
    case msg::LButtonUp: OnMouseMessage(message, wParam, lParam); return 0;
    case msg::MouseWheel: OnMouseWheel(wParam, lParam); return 0;
    case msg::CaptureChanged:
        // Another window has taken the mouse. If the new holder is this view, the flag stays.
        if (static_cast<platform::WindowHandle>(lParam) != Handle())
            m_capture = false;
        return 0;
    case msg::SetCursor:
        // Only the client area gets the tool's cursor. The rest is left to the base window.
        if (platform::LowWord(static_cast<std::uintptr_t>(lParam)) == platform::HTCLIENT) {
            UpdateCursor();
            return 1;
        }
        break;
    case msg::KeyDown:
        if (wParam == platform::vk::Left || wParam == platform::vk::Right || wParam == platform::vk::Delete)
            m_tool->OnKey(static_cast<int>(wParam));
        // Space and Control change the cursor, so it is refreshed on key down and key up without
        // waiting for the mouse to move.
        UpdateCursor();
        return 0;
    case msg::KeyUp: UpdateCursor(); return 0;
    case msg::Char: {
        // the keypad's Enter carries the extended-key flag
        const int c = static_cast<int>(wParam);
        // The tool receives 12 for the keypad's Enter and 13 for the main one, so it can tell them
        // apart. Besides these only backspace and digits are passed on; other characters are
        // dropped.
        if (c == 13 && (static_cast<std::uintptr_t>(lParam) & (1u << 24)) != 0)
            m_tool->OnKey(12);
        else if (c == 8 || c == 13 || (c >= '0' && c <= '9'))
            m_tool->OnKey(c);
        return 0;
    }
    case msg::Command:
        if (OnCommand(platform::LowWord(wParam)))
            return 0;
        break;
    case MapLayerCtrl::kChecksChanged:
    case MapLayerCtrl::kSelectionChanged:
    case MapLayerCtrl::kLabelDoubleClicked: OnLayerMessage(message); return 0;
    default: break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
