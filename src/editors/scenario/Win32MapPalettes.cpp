/*
 * Turns clicks, slider moves and drags in the side bar into changes of the current map view, and
 * follows that view when it changes elsewhere. A zoom step by the user ends in Change, which sends
 * a command to the parent palette, which sets the view's zoom. Notices from MapViewNotifier travel
 * the other way through Update and end in SetPosition, which sends no command, so the two
 * directions don't feed each other. The overview window hands mouse points and menu choices to its
 * inherited functions and paints through a bitmap kept between paints.
 */
#include "editors/scenario/Win32MapPalettes.h"

#include <algorithm>

#include "app/documents/Win32ScenarioDocument.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32MapView.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace st = platform::styles;

// ---- ZoomLevelCtrl ----

bool ZoomLevelCtrl::Create(platform::Window& parent, int id, const platform::Rect& rect, std::int32_t levels)
{
    if (!platform::CreateWindowEx(*this, 0, "", st::WS_CHILD | st::WS_VISIBLE, rect, &parent, id))
        return false;
    // At least one level, so the highest position, m_levels - 1, is never below 0. SetPosition
    // clamps against it and so needs Create to have run first.
    m_levels = std::max<std::int32_t>(1, levels);
    m_position = 0;
    const platform::Rect client = platform::GetClientRect(*this);
    const std::uint32_t child = st::WS_CHILD | st::WS_VISIBLE;
    // The slider gets what the two buttons leave: in a client area 128 wide it spans 24 to 104.
    // The first child that can't be made ends the chain and Create fails.
    if (!platform::CreateControlWindow(m_slider, 0, "", child | platform::TBS_AUTOTICKS,
                                       {kButtonWidth, 0, client.right - kButtonWidth, client.bottom}, this, 1) ||
        !platform::CreateControlWindow(m_out, 0, "z-", child, {0, 0, kButtonWidth, client.bottom}, this, kZoomOut) ||
        !platform::CreateControlWindow(m_in, 0, "z+", child,
                                       {client.right - kButtonWidth, 0, client.right, client.bottom}, this, kZoomIn))
        return false;
    m_slider.SetRange(0, m_levels - 1);
    m_slider.SetPos(0);
    return true;
}

void ZoomLevelCtrl::SetPosition(std::int32_t position)
{
    // Stored before the slider moves, so a scroll message that reports this same position is no
    // change to WindowProc.
    m_position = std::clamp<std::int32_t>(position, 0, m_levels - 1);
    m_slider.SetPos(m_position);
}

void ZoomLevelCtrl::Change(std::int32_t position)
{
    // The position is stored before the parent hears of it, because the parent's handler reads it
    // back through GetPosition. Nothing is clamped here: WindowProc checks the ends for the
    // buttons, and the slider has its own range.
    m_position = position;
    m_slider.SetPos(position);
    if (Parent())
        platform::SendMessage(Parent()->Handle(), platform::msg::Command, platform::CommandWParam(Id(), kChanged),
                              static_cast<platform::LParam>(Handle()));
}

platform::LResult ZoomLevelCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::HighWord(wParam) == platform::BN_CLICKED) {
        const int id = platform::LowWord(wParam);
        // A click at either end of the range changes nothing and sends nothing, but still counts
        // as handled.
        if (id == kZoomIn && m_position < m_levels - 1)
            Change(m_position + 1);
        else if (id == kZoomOut && m_position > 0)
            Change(m_position - 1);
        return 0;
    }
    if (message == platform::msg::HScroll) {
        // Scroll messages can arrive without a new position; the comparison tells the parent once
        // for each real change.
        if (m_slider.GetPos() != m_position)
            Change(m_slider.GetPos());
        return 0;
    }
    if (message == platform::msg::EraseBkgnd)
        return 1;
    return platform::Window::WindowProc(message, wParam, lParam);
}

// ---- Win32MapZoomPalette ----

namespace {

// The slider's place for a view: 5 less the view's scale index (its zoom shift less one).
std::int32_t ZoomPositionOf(const Win32MapView& view)
{
    // With 6 levels a zoom of 1 gives position 5 and a zoom of 6 gives 0. A result outside the
    // slider, such as 6 for a zoom of 0, is clamped by SetPosition.
    return Win32MapZoomPalette::kLevels - view.GetZoom();
}

Win32ScenarioView* CurrentMapView()
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    // Null without a document, and also when its view is absent or of another type, so callers
    // test the result.
    return document ? dynamic_cast<Win32ScenarioView*>(document->GetViewOptions()) : nullptr;
}

} // namespace

Win32MapZoomPalette::~Win32MapZoomPalette() { MapViewNotifier::GetInstance().Detach(this); }

bool Win32MapZoomPalette::Create(platform::Window& parent, std::int32_t x, std::int32_t y)
{
    // Attached before any window exists, so a notice can arrive early; Update therefore checks
    // that the slider has been created.
    MapViewNotifier::GetInstance().Attach(this);
    if (!platform::CreateWindowEx(*this, 0, "MapZoom", st::WS_CHILD | st::WS_VISIBLE, {x, y, x + kWidth, y + kHeight},
                                  &parent, kId))
        return false;
    if (!m_zoom.Create(*this, kId, platform::GetClientRect(*this), kLevels))
        return false;
    if (Win32ScenarioView* view = CurrentMapView())
        m_zoom.SetPosition(ZoomPositionOf(*view));
    return true;
}

void Win32MapZoomPalette::Update(int code, void* argument)
{
    // For these two codes the argument has to be a Win32MapView pointer: the cast from void*
    // checks nothing, and a pointer to another base of the view would be misread.
    if (code == MapViewNotifier::kExtentChanged || code == MapViewNotifier::kViewActivated) {
        if (auto* view = static_cast<Win32MapView*>(argument); view && m_zoom.IsCreated())
            m_zoom.SetPosition(ZoomPositionOf(*view));
        return;
    }
    // These codes end here and don't reach the base class; the slider moves on the extent and
    // activation notices alone.
    if (code == MapViewNotifier::kViewDeactivated || code == MapViewNotifier::kZoomChanged ||
        code == MapViewNotifier::kOptionsChanged)
        return;
    ZRObserver::Update(code, argument);
}

platform::LResult Win32MapZoomPalette::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    // The slider control was created with the palette's own id, so kId here names the child that
    // sent the command.
    if (message == platform::msg::Command && platform::LowWord(wParam) == kId &&
        platform::HighWord(wParam) == ZoomLevelCtrl::kChanged) {
        if (Win32ScenarioView* view = CurrentMapView())
            view->SetZoomAboutCentre(static_cast<std::int16_t>(kLevels - m_zoom.GetPosition()));
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}

// ---- Win32StratMapPalette ----

bool Win32StratMapPalette::Create(platform::Window& parent, std::int32_t x, std::int32_t y)
{
    Attach();
    return platform::CreateWindowEx(*this, 0, "StratMap", st::WS_CHILD | st::WS_VISIBLE,
                                    {x, y, x + kWidth, y + kHeight}, &parent, kId);
}

void Win32StratMapPalette::Redraw()
{
    if (!IsCreated())
        return;
    platform::InvalidateRect(*this, nullptr, true);
    // Paints at once instead of waiting for the message queue to run empty.
    platform::UpdateWindow(*this);
}

void Win32StratMapPalette::Paint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect client = platform::GetClientRect(*this);
    // The buffer is reused from paint to paint and dropped only when the client size no longer
    // matches; the next test then makes a new one.
    if (!m_buffer.IsEmpty() && (m_buffer.Width() != client.Width() || m_buffer.Height() != client.Height()))
        m_buffer = BetterBitmap();
    if (m_buffer.IsEmpty())
        CreateScreenCompatibleBitmap(m_buffer, dc, client.Width(), client.Height());
    // Without a buffer nothing is drawn, but EndPaint below still runs, as Windows would otherwise
    // keep sending paint messages for the same region.
    if (!m_buffer.IsEmpty()) {
        platform::DeviceContext memory;
        const platform::DrawSurface previous = memory.Select(m_buffer);
        memory.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
        platform::Rect edge = client;
        memory.DrawEdge(edge, platform::BDR_SUNKENOUTER, platform::BF_RECT);
        memory.FrameRect(client.Inflate(-1, -1), platform::RGB(0, 0, 0));
        // One pixel for the sunken edge and one for the black frame on each side: a client area of
        // 128 by 130 leaves 124 by 126. The mouse handlers subtract the same 2 pixels, so the two
        // must agree.
        const platform::Rect area = client.Inflate(-2, -2);
        // the overview draws in its own coordinates, from the area's corner
        memory.OffsetViewportOrigin(area.left, area.top);
        Draw(memory, {0, 0, area.Width(), area.Height()});
        // The origin goes back before the copy, because BitBlt reads its source in logical
        // coordinates and would otherwise take the picture 2 pixels off.
        memory.OffsetViewportOrigin(-area.left, -area.top);
        dc.BitBlt(0, 0, client.Width(), client.Height(), memory, 0, 0, platform::RasterOp::Copy);
        // Takes m_buffer out of the memory context before that context goes away, leaving it free
        // to be selected at the next paint.
        memory.Select(previous);
    }
    platform::EndPaint(*this, paint);
}

void Win32StratMapPalette::ShowMenu(platform::Point screen)
{
    const platform::MenuTemplate* menu = platform::FindMenuTemplate(kMenu);
    if (!menu || menu->items.empty())
        return;
    // Asked for each item's state as the menu opens, so the marks show the flags as they stand
    // then. An item other than the three gets false for both values.
    const auto state = [this](std::int32_t id) -> platform::MenuItemState {
        switch (id) {
        case kShowTerrain:
            return {true, GetShowTerrain()};
        case kShowForces:
            return {true, GetShowForces()};
        case kDragScroll:
            return {true, GetDragOutline()};
        default:
            return {false, false};
        }
    };
    if (!m_menu.Open(*this, menu->items.front().items, screen, state))
        return;
    // right-aligned at the pointer
    platform::Rect r = platform::GetWindowRect(m_menu);
    // The width is known only once the menu is open. A menu 100 wide opened at x 500 is moved to
    // span 400 to 500.
    platform::MoveWindow(m_menu, r.Offset(-r.Width(), 0), true);
}

platform::LResult Win32StratMapPalette::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBkgnd:
        return 1;
    case msg::LButtonDown: {
        const platform::Point p = platform::MousePoint(lParam);
        // A drag begins only if the overview accepts the press. A press at (2, 2) in the window
        // reaches it as (0, 0).
        if (OnButtonDown(p.x - 2, p.y - 2)) {
            // With the capture held, moves and the button's release arrive even when the pointer
            // has left the window.
            platform::SetCapture(*this);
            m_dragging = true;
        }
        return 0;
    }
    case msg::MouseMove:
        if (m_dragging) {
            const platform::Point p = platform::MousePoint(lParam);
            OnDrag(p.x - 2, p.y - 2);
        }
        return 0;
    case msg::LButtonUp:
        // Releases the capture only if this window still holds it, so another window's capture is
        // left alone.
        if (m_dragging && platform::GetCapture() == this)
            platform::ReleaseCapture();
        m_dragging = false;
        return 0;
    // Another window can take the capture in mid-drag; the drag ends here, since the button's
    // release may then never arrive.
    case msg::CaptureChanged:
        m_dragging = false;
        return 0;
    case msg::RButtonUp:
        ShowMenu(platform::ClientToScreen(*this, platform::MousePoint(lParam)));
        return 0;
    case msg::Command:
        // Each choice flips its flag; the menu's marks are read afresh the next time it opens.
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case kShowTerrain:
            SetShowTerrain(!GetShowTerrain());
            return 0;
        case kShowForces:
            SetShowForces(!GetShowForces());
            return 0;
        case kDragScroll:
            SetDragOutline(!GetDragOutline());
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
