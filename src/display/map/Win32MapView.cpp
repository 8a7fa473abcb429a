/*
 * Shows a map in a child window, placing it by one zoom shift, one scroll position and a centring
 * offset. The shift lives in the shared view options, the map comes from the offscreen cache, and
 * the scroll position is the view's own. Zooming and scrolling change this state, mark the back
 * buffer stale and tell the observers; the picture is rebuilt later, when a paint message arrives.
 * The conversions read the current zoom, so a map point taken from the window must be worked out
 * before the shift changes.
 */
#include "display/map/Win32MapView.h"

#include <algorithm>

#include "app/testing/TestRunHarness.h"
#include "display/icons/Win32ForceIcons.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapViewNotifier.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"

namespace {

// Indexed by command minus kFirstZoomCommand, so entry 0 belongs to shift 1 (2^1 = 2 metres) and
// entry 5 to shift 6 (64 metres); the order must follow the command numbers.
const char* const kZoomMenuTexts[] = {"&2 Metres Per Pixel\tCtrl+6",  "&4 Metres Per Pixel\tCtrl+5",
                                      "&8 Metres Per Pixel\tCtrl+4",  "&16 Metres Per Pixel\tCtrl+3",
                                      "&32 Metres Per Pixel\tCtrl+2", "&64 Metres Per Pixel\tCtrl+1"};

} // namespace

Win32MapView::Win32MapView(ZRMapViewOptions& options, std::string className, platform::Window* parent)
    : platform::Window(std::move(className), "", parent), m_options(&options)
{
}

Win32MapView::~Win32MapView() = default;

bool Win32MapView::Create(const platform::Rect& rect, platform::Window* parent)
{
    namespace st = platform::styles;
    if (!platform::CreateWindowEx(*this, 0, "", st::WS_CHILD | st::WS_VISIBLE, rect, parent, -1))
        return false;
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kViewActivated, this);
    return true;
}

// Destroying the parent can take this view with it, so no member is touched after the call.
void Win32MapView::DestroyFrame()
{
    if (Parent() && Parent()->IsCreated())
        platform::DestroyWindow(*Parent());
}

bool Win32MapView::SetOffscreenCache(MapOffscreenCache* cache)
{
    // Kept without taking ownership. Null is allowed: GetMap then gives null, the map's size
    // becomes 0 x 0 and Draw asks no cache for a picture.
    m_cache = cache;
    return true;
}

Map* Win32MapView::GetMap() const { return m_cache ? m_cache->GetMap() : nullptr; }

// ------------------------------------------------------------- coordinates

int16_t Win32MapView::GetZoom() const { return m_options->GetScaleStep(); }

platform::Size Win32MapView::GetClientSize() const
{
    if (!IsCreated())
        return {0, 0};
    const platform::Rect client = platform::GetClientRect(*this);
    return {client.Width(), client.Height()};
}

platform::Size Win32MapView::GetMapPixelSize(int16_t shift) const
{
    const Map* map = GetMap();
    if (!map)
        return {0, 0};
    return {map->GetSize().GetX() >> shift, map->GetSize().GetY() >> shift};
}

platform::Size Win32MapView::GetScrollExtent() const
{
    const platform::Size map = GetMapPixelSize(GetZoom());
    return {map.cx + 2 * kMarginX, map.cy + 2 * kMarginY};
}

// Each axis is centred alone. A map 300 pixels wide has an extent of 336 with its margins, so a
// 400 pixel window gives an offset of 32; an extent that fills the window gives 0.
platform::Point Win32MapView::GetCentringOffset() const
{
    const platform::Size extent = GetScrollExtent();
    const platform::Size client = GetClientSize();
    return {extent.cx < client.cx ? (client.cx - extent.cx) / 2 : 0,
            extent.cy < client.cy ? (client.cy - extent.cy) / 2 : 0};
}

// With that offset of 32 and the scroll position held at -18, the map starts at 50 and leaves 50
// pixels on either side. Scrolled to 200 in a large map, the origin is -200.
platform::Point Win32MapView::GetMapOrigin() const
{
    const platform::Point offset = GetCentringOffset();
    return {offset.x - m_scroll.GetX(), offset.y - m_scroll.GetY()};
}

platform::Point Win32MapView::MapToWindow(const ZRPoint<int32_t>& point) const
{
    const int shift = GetZoom();
    return MapPixelToWindow({point.GetX() >> shift, point.GetY() >> shift});
}

platform::Point Win32MapView::MapPixelToWindow(platform::Point pixel) const
{
    const platform::Point origin = GetMapOrigin();
    return {pixel.x + origin.x, pixel.y + origin.y};
}

// Gives the first map unit of the pixel, its low bits zero: with origin 50 and shift 3, window x
// 60 becomes 80, and units 80 to 87 all return to 60 in MapToWindow. Nothing is clamped, so a
// point beside the map can come out negative.
ZRPoint<int32_t> Win32MapView::WindowToMap(platform::Point client) const
{
    const platform::Point origin = GetMapOrigin();
    const int shift = GetZoom();
    // Left shifts of negative values are done on the bits, as the arithmetic shift back is.
    return ZRPoint<int32_t>(static_cast<int32_t>(static_cast<uint32_t>(client.x - origin.x) << shift),
                            static_cast<int32_t>(static_cast<uint32_t>(client.y - origin.y) << shift));
}

ZRPoint<int32_t> Win32MapView::ScreenToMap(platform::Point screen) const
{
    const platform::Rect window = IsCreated() ? platform::GetWindowRect(*this) : platform::Rect{};
    return WindowToMap({screen.x - window.left, screen.y - window.top});
}

platform::Rect Win32MapView::GetScrollRange() const { return GetScrollRange(GetZoom()); }

platform::Rect Win32MapView::GetScrollRange(int16_t shift) const
{
    const platform::Size map = GetMapPixelSize(shift);
    const platform::Size client = GetClientSize();
    platform::Rect range{-kMarginX, -kMarginY, map.cx + kMarginX, map.cy + kMarginY};
    // A 1000 pixel map in a 400 pixel window scrolls from -18 to 618. When map and margins fit,
    // the right limit would fall below the left, so the range closes to the single position -18;
    // std::clamp needs limits in order.
    range.right = std::max(range.left, range.right - client.cx);
    range.bottom = std::max(range.top, range.bottom - client.cy);
    return range;
}

bool Win32MapView::ClampScrollPosition(ZRPoint<int32_t>& point) const { return ClampScrollPosition(point, GetZoom()); }

bool Win32MapView::ClampScrollPosition(ZRPoint<int32_t>& point, int16_t shift) const
{
    const platform::Rect range = GetScrollRange(shift);
    // Tested on the incoming value, before the clamp changes it. A position exactly at the right
    // or bottom limit is left where it is by the clamp and still returns false.
    const bool inside = point.GetX() >= range.left && point.GetX() < range.right && point.GetY() >= range.top &&
                        point.GetY() < range.bottom;
    point = ZRPoint<int32_t>(std::clamp(point.GetX(), range.left, range.right),
                             std::clamp(point.GetY(), range.top, range.bottom));
    return inside;
}

// ---------------------------------------------------------- zoom and scroll

void Win32MapView::NotifyZoomed()
{
    Notify(kScrolled, nullptr);
    Notify(kZoomed, nullptr);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kZoomChanged, this);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
}

// Changes the shift alone. The scroll position may now lie outside the new range, and no redraw is
// marked here; SetZoomAboutPoint sees to both afterwards.
void Win32MapView::SetZoom(int16_t shift)
{
    m_options->SetScaleStep(shift);
    NotifyZoomed();
}

// Shift and position are both in place before NotifyZoomed, so its observers read a matching pair.
// The position is taken as given; ZoomAndCentre clamps it beforehand.
void Win32MapView::SetZoomAndScroll(int16_t shift, int32_t x, int32_t y)
{
    m_options->SetScaleStep(shift);
    m_scroll = ZRPoint<int32_t>(x, y);
    MarkForRedraw();
    NotifyZoomed();
}

void Win32MapView::SetZoomAboutPoint(int16_t shift, const ZRPoint<int32_t>& point)
{
    if (shift == GetZoom())
        return;
    // Scrolling by the distance the point jumps puts it back. Map unit 1024 at shift 3 is pixel
    // 128, at window x 100 with scroll 28; at shift 2 it is pixel 256, at 228, so a scroll of 128
    // returns it to 100. The clamp in ScrollBy may stop this short.
    const platform::Point before = MapToWindow(point);
    SetZoom(shift);
    const platform::Point after = MapToWindow(point);
    ScrollBy(after.x - before.x, after.y - before.y);
    MarkForRedraw();
}

void Win32MapView::SetZoomAboutCentre(int16_t shift)
{
    const platform::Size client = GetClientSize();
    SetZoomAboutPoint(shift, WindowToMap({client.cx / 2, client.cy / 2}));
}

void Win32MapView::ZoomAndCentre(int16_t shift, const ZRPoint<int32_t>& point)
{
    const platform::Size client = GetClientSize();
    // Map unit 8000 at shift 4 is pixel 500, so a 400 pixel window must start at 300 to have it in
    // the middle. The options still hold the old shift here, so the clamp is given the new one;
    // near an edge the point stays off centre.
    ZRPoint<int32_t> target((point.GetX() >> shift) - client.cx / 2, (point.GetY() >> shift) - client.cy / 2);
    ClampScrollPosition(target, shift);
    SetZoomAndScroll(shift, target.GetX(), target.GetY());
}

void Win32MapView::SetScrollPosition(const ZRPoint<int32_t>& point)
{
    ZRPoint<int32_t> held = point;
    ClampScrollPosition(held);
    m_scroll = held;
    MarkForRedraw();
    Notify(kScrolled, nullptr);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
}

void Win32MapView::ScrollBy(int32_t dx, int32_t dy)
{
    ZRPoint<int32_t> moved(m_scroll.GetX() + dx, m_scroll.GetY() + dy);
    ClampScrollPosition(moved);
    if (moved == m_scroll)
        return;
    m_scroll = moved;
    MarkForRedraw();
    Notify(kScrolled, nullptr);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
}

bool Win32MapView::CheckScrollRange()
{
    if (!GetMap())
        return true;
    // A larger window shortens the range: a 1000 pixel map may stand at 618 in a 400 pixel window
    // but only at 418 in one of 600. A position still inside causes no redraw and no notice.
    ZRPoint<int32_t> held = m_scroll;
    if (ClampScrollPosition(held))
        return true;
    m_scroll = held;
    MarkForRedraw();
    Notify(kScrolled, nullptr);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
    return false;
}

// --------------------------------------------------------- grid and shading

bool Win32MapView::IsGridShown() const { return m_cache && m_cache->IsGridShown(); }

void Win32MapView::SetGridShown(bool shown)
{
    if (!m_cache || m_cache->IsGridShown() == shown)
        return;
    // The cache changes before the options, because setting the options leads back into
    // SyncGridFromOptions, which then finds both equal and returns without a notice of its own.
    m_cache->SetGridShown(shown);
    m_options->SetGrid(shown);
    MarkForRedraw();
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kOptionsChanged, m_options);
    TestRunHarness::GetInstance().CountEvent(shown ? TestRunHarness::kGridEnabled : TestRunHarness::kGridDisabled);
}

void Win32MapView::SyncGridFromOptions()
{
    // Every setter of the options comes here: only a grid that differs is news.
    if (!m_cache || m_cache->IsGridShown() == m_options->GetGrid())
        return;
    m_cache->SetGridShown(m_options->GetGrid());
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kOptionsChanged, this);
    MarkForRedraw();
}

void Win32MapView::SetShadingMode(int32_t mode)
{
    if (m_cache)
        m_cache->SetShadingMode(mode);
}

// ------------------------------------------------------------------ drawing

void Win32MapView::MarkForRedraw()
{
    // Makes the next OnPaint rebuild the back buffer; a paint without this flag, as when another
    // window uncovers the view, just copies the buffer. No erasing is asked for, since that copy
    // covers the client area.
    m_redrawNeeded = true;
    ++m_invalidations;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void Win32MapView::Draw(platform::DeviceContext& dc)
{
    const int16_t shift = GetZoom();
    const platform::Point origin = GetMapOrigin();
    const platform::Size map = GetMapPixelSize(shift);
    const platform::Size size = GetClientSize();
    const platform::Rect client{0, 0, size.cx, size.cy};
    // The visible part of the map in window pixels. With origin -200, a 1000 pixel map and a 400
    // pixel window it runs from 0 to 400, and the cache is asked for map pixels 200 to 600.
    const platform::Rect r = platform::Rect{origin.x, origin.y, origin.x + map.cx, origin.y + map.cy}.Intersect(client);
    if (r != client) {
        const auto strip = [&](const platform::Rect& s) {
            if (!s.IsEmpty())
                dc.FillRect(s, kBackgroundColour);
        };
        if (r.IsEmpty()) {
            strip(client);
        } else {
            strip({client.left, client.top, r.left, client.bottom});
            strip({r.right, client.top, client.right, client.bottom});
            strip({r.left, client.top, r.right, r.top});
            strip({r.left, r.bottom, r.right, client.bottom});
        }
        const platform::Pen previous = dc.GetPen();
        dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
        // The outline runs one pixel outside the visible part, so it falls on the background and
        // not on the map; where the map reaches the window's edge, the line lies beyond it. The
        // second run, one pixel further right and down, is the shadow.
        dc.MoveTo(r.left - 1, r.top - 1);
        dc.LineTo(r.right, r.top - 1);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.left - 1, r.bottom);
        dc.LineTo(r.left - 1, r.top - 1);
        dc.MoveTo(r.right + 1, r.top + 1);
        dc.LineTo(r.right + 1, r.bottom + 1);
        dc.LineTo(r.left + 1, r.bottom + 1);
        dc.SelectPen(previous);
    }
    if (m_cache && !r.IsEmpty())
        m_cache->Draw(dc, r.left, r.top, r.Offset(-origin.x, -origin.y), shift);
}

void Win32MapView::OnPaint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Size client = GetClientSize();
    // A buffer of another size is dropped and made again below. A window without area gets none,
    // yet EndPaint must still run to end the paint request.
    if (!m_backBuffer.IsEmpty() && (m_backBuffer.Width() != client.cx || m_backBuffer.Height() != client.cy))
        m_backBuffer = BetterBitmap();
    bool fresh = false;
    if (m_backBuffer.IsEmpty() && client.cx > 0 && client.cy > 0)
        fresh = CreateScreenCompatibleBitmap(m_backBuffer, dc, client.cx, client.cy);
    if (!m_backBuffer.IsEmpty()) {
        platform::DeviceContext memory;
        const platform::DrawSurface previous = memory.Select(m_backBuffer);
        // A new bitmap holds no picture, so it is drawn even when nothing was marked stale. Draw
        // is virtual: derived views' layers land in this buffer too, under the version text.
        if (fresh || m_redrawNeeded) {
            Draw(memory);
            Win32ForceIcons& icons = Win32ForceIcons::GetInstance();
            icons.DrawText(memory, {client.cx - (icons.GetTextWidth(kVersionText) + 2), client.cy - 10}, kVersionText,
                           platform::RGB(0, 0, 0));
            m_redrawNeeded = false;
        }
        dc.BitBlt(0, 0, client.cx, client.cy, memory, 0, 0, platform::RasterOp::Copy);
        memory.Select(previous);
    }
    platform::EndPaint(*this, paint);
}

// ----------------------------------------------------------------- commands

bool Win32MapView::IsMapViewCommand(int command) const
{
    return command == kGridCommand || command == kGridMenuCommand ||
           (command >= kFirstZoomCommand && command <= kLastZoomCommand);
}

bool Win32MapView::OnMapViewCommand(int command)
{
    if (command == kGridCommand || command == kGridMenuCommand) {
        SetGridShown(!IsGridShown());
        return true;
    }
    if (command >= kFirstZoomCommand && command <= kLastZoomCommand) {
        SetZoomAboutCentre(static_cast<int16_t>(command - (kFirstZoomCommand - 1)));
        return true;
    }
    return false;
}

bool Win32MapView::IsMapViewCommandChecked(int command) const
{
    if (command == kGridCommand || command == kGridMenuCommand)
        return IsGridShown();
    if (command >= kFirstZoomCommand && command <= kLastZoomCommand)
        return GetZoom() == command - (kFirstZoomCommand - 1);
    return false;
}

const char* Win32MapView::GetMenuText(int command)
{
    if (command == kGridMenuCommand)
        return "1km &Grid \tG";
    if (command >= kFirstZoomCommand && command <= kLastZoomCommand)
        return kZoomMenuTexts[command - kFirstZoomCommand];
    return nullptr;
}

// ------------------------------------------------------------------- input

void Win32MapView::OnMouseWheel(platform::WParam wParam, platform::LParam lParam)
{
    const auto l = static_cast<std::uintptr_t>(lParam);
    // The words are signed screen coordinates; without the casts, -10 on a monitor left of the
    // primary one would read as 65526.
    const platform::Point screen{static_cast<int16_t>(platform::LowWord(l)), static_cast<int16_t>(platform::HighWord(l))};
    if (!IsCreated() || !platform::GetWindowRect(*this).Contains(screen)) {
        if (Parent() && Parent()->IsCreated())
            platform::SendMessage(Parent()->Handle(), platform::msg::MouseWheel, wParam, lParam);
        return;
    }
    const ZRPoint<int32_t> point = ScreenToMap(screen);
    int delta = static_cast<int16_t>(platform::HighWord(static_cast<std::uintptr_t>(wParam)));
    if (IsReverseZoom())
        delta = -delta;
    // Only the sign of the rotation counts, so several notches in one message still make one step.
    // A larger shift puts more metres in a pixel, so rolling forward zooms out unless
    // IsReverseZoom answers true. The point was taken at the old zoom and then goes to the middle.
    const int shift = GetZoom() + (delta > 0 ? 1 : delta < 0 ? -1 : 0);
    if (shift >= kSmallestZoom && shift <= kLargestZoom)
        ZoomAndCentre(static_cast<int16_t>(shift), point);
}

void Win32MapView::OnExtraButton(platform::WParam wParam)
{
    const int button = platform::HighWord(static_cast<std::uintptr_t>(wParam));
    // Back zooms out, forward zooms in.
    const int shift = GetZoom() + (button == platform::XBUTTON1 ? 1 : button == platform::XBUTTON2 ? -1 : 0);
    if (button != 0 && shift >= kSmallestZoom && shift <= kLargestZoom)
        SetZoomAboutCentre(static_cast<int16_t>(shift));
}

platform::LResult Win32MapView::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Paint:
        OnPaint();
        return 0;
    // Painting covers the client area from the buffer, so a background fill before it would just
    // flicker.
    case msg::EraseBkgnd:
        return 0;
    case msg::Size:
        MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
        return 0;
    case msg::XButtonDown:
        OnExtraButton(wParam);
        return 1;
    case msg::MouseWheel:
        OnMouseWheel(wParam, lParam);
        return 0;
    case msg::Command:
        if (OnMapViewCommand(platform::LowWord(wParam)))
            return 0;
        break;
    default:
        break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
