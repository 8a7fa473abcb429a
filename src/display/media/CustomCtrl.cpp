/*
 * Runs controls that own themselves once created, and an angle dial with a popup editor. Pressing
 * the button on the dial opens the editor, which captures the mouse; a move away from the centre
 * stores a new angle in the control and sends a command message to its parent. The angle lives in
 * the control alone, and both windows draw it with the same routine. Losing the capture destroys
 * the editor's window, which has the control repainted.
 */
#include "display/media/CustomCtrl.h"

#include "display/media/BetterBitmap.h"

#include "platform/desktop.h"
#include "platform/message.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// A quarter turn, as the dial has always measured it.
constexpr double kQuarterTurn = 1.570796326795;

platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Each half of lParam is a signed 16-bit coordinate. While the mouse is captured it can lie left
// of or above the client area: a low word of 0xFFFB has to become -5, not 65531.
platform::Point MousePoint(platform::LParam lParam)
{
    const auto v = static_cast<std::uintptr_t>(lParam);
    return {static_cast<std::int16_t>(platform::LowWord(v)), static_cast<std::int16_t>(platform::HighWord(v))};
}

} // namespace

platform::LResult CustomCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::Create: {
        const platform::LResult result = platform::DialogItemWindow::WindowProc(message, wParam, lParam);
        // Creation answered with -1 leaves the flag false, so NcDestroy then deletes nothing and
        // DeletesItself() stays false.
        created = result != -1;
        return result;
    }
    case platform::msg::NcDestroy: {
        // The base class still needs the object, so it runs before the deletion; after that no
        // member may be touched, hence the constant result.
        platform::DialogItemWindow::WindowProc(message, wParam, lParam);
        // the last message: a created control owns itself
        if (created)
            delete this;
        return 0;
    }
    default: return platform::DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

platform::LResult CustomCtrl::HandleMessage(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    return WindowProc(message, wParam, lParam);
}

bool AngleCtrl::RegisterWindowClass()
{
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<AngleCtrl>(); });
}

void AngleCtrl::DrawDial(platform::DeviceContext& dc, const platform::Rect& client, bool hasAngle, double angle)
{
    // A client of 40 by 30 gives min(20, 15) - 2 = 13, so about the centre (20, 15) the circle
    // spans 7 to 33 across and 2 to 28 down.
    const std::int32_t r = std::min(client.Width() / 2, client.Height() / 2) - 2;
    const platform::Point c = Centre(client);
    SelectedPen pen(dc, platform::PenStyle::Solid, 0, platform::RGB(0, 0, 0));
    SelectedStockObject brush(dc, platform::WHITE_BRUSH);
    dc.Ellipse({c.x - r, c.y - r, c.x + r, c.y + r});
    if (!hasAngle) {
        dc.SetPixel(c.x, c.y, platform::RGB(0, 0, 0));
        return;
    }
    // Adding the quarter turn makes angle 0 point up: the cosine is then 0 and the negated sine
    // -1, as y grows downwards, so the line ends at (c.x, c.y - r).
    dc.MoveTo(c.x, c.y);
    dc.LineTo(c.x + static_cast<std::int32_t>(std::cos(angle + kQuarterTurn) * r),
              c.y + static_cast<std::int32_t>(-std::sin(angle + kQuarterTurn) * r));
}

void AngleCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    DrawDial(dc, client, hasAngle, angle);
}

platform::LResult AngleCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::LButtonDown) {
        AngleEditWnd::Open(*this);
        return 0;
    }
    return CustomCtrl::WindowProc(message, wParam, lParam);
}

// Only a reference to the control is kept, so the control must outlive the editor.
AngleEditWnd::AngleEditWnd(AngleCtrl& edited) : platform::Window("AngleEditWnd"), control(edited) {}

AngleEditWnd* AngleEditWnd::Open(AngleCtrl& control)
{
    const platform::Rect r = platform::GetWindowRect(control).Inflate(8, 8);
    auto editor = std::make_unique<AngleEditWnd>(control);
    if (!platform::CreateWindowEx(*editor, 0, "", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE, r,
                                  nullptr, 0, nullptr, &control))
        return nullptr;
    // it deletes itself once its window is gone
    return editor.release();
}

void AngleEditWnd::Follow(platform::Point mouse)
{
    const platform::Point c = Centre(platform::GetClientRect(*this));
    const std::int32_t dx = mouse.x - c.x, dy = mouse.y - c.y;
    // The centre itself gives no direction: atan2(0, 0) would yield 0 and swing the pointer to the
    // right, so the last angle stays.
    if (dx == 0 && dy == 0)
        return;
    // negated as an integer: straight left is +pi, not -pi of a negative zero
    control.SetAngle(std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) - kQuarterTurn);
    // The angle is set by now, so the parent can read the new one while it handles the message.
    // Control 1005 sends 0x000103ED: the id in the low word, code 1 in the high word.
    if (platform::Window* parent = control.Parent()) {
        const auto wParam = static_cast<platform::WParam>(
            (static_cast<std::uint32_t>(control.Id()) & 0xFFFFu) |
            (static_cast<std::uint32_t>(AngleCtrl::kNotifyAngleChanged) << 16));
        platform::SendMessage(parent->Handle(), platform::msg::Command, wParam,
                              static_cast<platform::LParam>(control.Handle()));
    }
    platform::InvalidateRect(*this, nullptr, true);
}

platform::LResult AngleEditWnd::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::Create:
        platform::SetCapture(*this);
        return platform::Window::WindowProc(message, wParam, lParam);
    case platform::msg::Paint: {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        AngleCtrl::DrawDial(dc, platform::GetClientRect(*this), control.HasAngle(), control.GetAngle());
        platform::EndPaint(*this, paint);
        return 0;
    }
    case platform::msg::MouseMove:
        Follow(MousePoint(lParam));
        return 0;
    case platform::msg::LButtonUp:
        // giving up the capture ends the editor (below)
        if (platform::GetCapture() == this)
            platform::ReleaseCapture();
        else
            platform::DestroyWindow(*this);
        return 0;
    // The capture can also be lost without a button release, and that ends the editor too.
    case platform::msg::CaptureChanged:
        platform::DestroyWindow(*this);
        return 0;
    case platform::msg::Destroy:
        // the control shows again, with the angle it now has
        platform::InvalidateRect(control, nullptr, true);
        return platform::Window::WindowProc(message, wParam, lParam);
    case platform::msg::NcDestroy:
        platform::Window::WindowProc(message, wParam, lParam);
        delete this;
        return 0;
    default: return platform::Window::WindowProc(message, wParam, lParam);
    }
}
