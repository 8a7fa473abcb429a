/*
 * Turns one window's messages into calls on the window control and paints that window from a kept
 * bitmap. HookWndMsg is the way in: it does nothing until both the window and the delegate are
 * set, then handles a message itself or through one of the On methods. Both paint paths go through
 * UpdateWindowImage, which draws the control tree into windowImage; OnPaint copies the image to
 * the screen, while OnNcPaint may zoom it in. The mouse handlers share mouseButton, mouseInside
 * and the armed double click, and pass points on after Convert has shifted them.
 */
#include "ksui/frame/KSWindowHook.h"

#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSLibrary.h"
#include "ksui/frame/KSWindow.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The words are sign-extended because a captured mouse or a second monitor can give negative
// coordinates: a low word of 0xFFFB is x = -5, not 65531.
platform::Point PointOf(platform::LParam lParam)
{
    return {static_cast<std::int16_t>(platform::LowWord(static_cast<std::uintptr_t>(lParam))),
            static_cast<std::int16_t>(platform::HighWord(static_cast<std::uintptr_t>(lParam)))};
}

int KeyValue(platform::WParam key)
{
    namespace vk = platform::vk;
    switch (key) {
    case vk::Left: return kKSKey_Left;
    case vk::Right: return kKSKey_Right;
    case vk::Back: return kKSKey_Backspace;
    case vk::Delete: return kKSKey_Delete;
    case vk::Home: return kKSKey_Home;
    case vk::End: return kKSKey_End;
    case vk::Tab: return kKSKey_Tab;
    default: return kKSKey_Other;
    }
}

} // namespace

KSWindowHook::KSWindowHook(platform::Window* hooked) : hookedWindow(hooked) {}

KSWindowHook::~KSWindowHook() = default;

// The new delegate gets its way back to this hook before it is stored; null just unhooks this
// side, after which HookWndMsg handles nothing.
void KSWindowHook::SetDelegate(KSWindow* window)
{
    if (window)
        window->SetWindowHook(this);
    delegateWindow = window;
}

void KSWindowHook::Invalidate()
{
    if (hookedWindow)
        platform::InvalidateRect(*hookedWindow, nullptr, true);
}

void KSWindowHook::InvalidateComplete()
{
    // Makes UpdateWindowImage take its full branch, background and Draw, instead of Redraw.
    imageValid = false;
    Invalidate();
}

void KSWindowHook::CancelCapture()
{
    // Capture held by another window is left alone. mouseButton stays set, so a CaptureChanged
    // message that follows reaches the delegate as a lost capture.
    if (hookedWindow && platform::GetCapture() == hookedWindow)
        platform::ReleaseCapture();
}

platform::Point KSWindowHook::GetPositionInScreen()
{
    platform::Point topLeft = delegateWindow ? delegateWindow->GetControlPosition() : platform::Point{};
    return hookedWindow ? platform::ClientToScreen(*hookedWindow, topLeft) : topLeft;
}

void KSWindowHook::ReplaceWin32Controls()
{
    if (controlsReplaced)
        return;
    // A paint that arrives during the replacement is acknowledged by OnPaint but draws nothing,
    // since the control tree is still incomplete.
    replacing = true;
    KSControlReplacement::ReplaceWin32Controls(hookedWindow, dialogResourceId, delegateWindow, nullptr);
    replacing = false;
    controlsReplaced = true;
}

platform::Rect KSWindowHook::DelegateRect() const
{
    return delegateWindow ? delegateWindow->GetControlRect() : platform::Rect{};
}

// With the delegate's rectangle at left 10, top 20, the client point (15, 50) becomes (5, 30).
platform::Point KSWindowHook::Convert(platform::Point p) const
{
    platform::Rect r = DelegateRect();
    return {p.x - r.left, p.y - r.top};
}

bool KSWindowHook::HookWndMsg(std::uint32_t message, platform::WParam wParam, platform::LParam lParam,
                              platform::LResult* result)
{
    namespace msg = platform::msg;
    // Lets the branches below write through result without testing it for null.
    platform::LResult ignored = 0;
    if (!result)
        result = &ignored;
    if (!delegateWindow || !hookedWindow)
        return false;
    // False here and for NcDestroy lets the window's own class do its creation and clean-up as
    // well.
    if (message == msg::NcCreate) {
        OnNcCreate(lParam);
        return false;
    }
    if (message == msg::NcDestroy) {
        toolTip.Destroy();
        return false;
    }
    if (message == msg::Command) {
        int code = platform::HighWord(wParam);
        // The high word is 0 for a menu item or button click and 1 for an accelerator; other
        // control notifications are not passed on. The dummy sender lives on the stack, so a
        // receiver must not keep its address.
        if (code == 0 || code == 1) {
            KSCommandDummyControl command;
            command.SetControlID(static_cast<std::uint32_t>(platform::LowWord(wParam)));
            delegateWindow->ReceiveNotification(kKSNotify_Command, &command);
        }
        return false;
    }
    *result = 0;
    // Has meaning just for messages that carry client coordinates. The wheel and hit-test handlers
    // decode lParam again because theirs are screen coordinates.
    platform::Point p = PointOf(lParam);
    // The wheel message's number is known only at run time, so it cannot be a case label. The test
    // against 0 keeps an unregistered number from matching message 0.
    if (message == KSGetMouseWheelRollMessage() && message != 0) {
        OnMouseWheel(wParam, lParam);
        return true;
    }
    switch (message) {
    // Answering 0 without changing the rectangle makes the client area cover the whole window,
    // which is what removes the system frame.
    case msg::NcCalcSize:
        return true;
    case msg::NcPaint:
        OnNcPaint();
        return true;
    // For the erase, 1 says the background is done, which avoids flicker before the image is
    // copied; for NcActivate it accepts the change without the system drawing its caption.
    case msg::EraseBkgnd:
    case msg::NcActivate:
        *result = 1;
        return true;
    case msg::Paint:
        OnPaint();
        return true;
    case msg::NcHitTest:
        OnNcHitTest(lParam, result);
        return true;
    case msg::LButtonDown:
    // The system's own double click counts as a plain press, because OnButtonDown makes that
    // decision with its own timing and distance.
    case msg::LButtonDblClk:
        OnButtonDown(1, p);
        return true;
    case msg::RButtonDown:
    case msg::RButtonDblClk:
        ResetDoubleClick();
        OnButtonDown(2, p);
        return true;
    case msg::LButtonUp:
        OnButtonUp(1, p);
        return true;
    case msg::RButtonUp:
        OnButtonUp(2, p);
        return true;
    case msg::MouseMove:
        OnMouseMove(p);
        return true;
    case msg::MouseWheel:
        OnMouseWheel(wParam, lParam);
        return true;
    case msg::CaptureChanged:
        OnCaptureChanged();
        return true;
    case msg::MouseLeave:
        OnMouseLeave();
        return true;
    case msg::Char:
        delegateWindow->Delegate_OnKey(static_cast<int>(wParam & 0xFF));
        return true;
    case msg::KeyDown:
        delegateWindow->Delegate_OnKey(KeyValue(wParam));
        return true;
    case msg::SetCursor:
        platform::SetCursor(delegateWindow->GetCursor());
        *result = 1;
        return true;
    case msg::SetFont:
        // Just stored; UpdateWindowImage selects it the next time it draws.
        font = reinterpret_cast<platform::FontHandle>(wParam);
        return true;
    case msg::GetFont:
        *result = reinterpret_cast<platform::LResult>(font);
        return true;
    default:
        return false;
    }
}

void KSWindowHook::OnNcCreate(platform::LParam lParam)
{
    namespace styles = platform::styles;
    const auto* cs = reinterpret_cast<const platform::CreateStruct*>(lParam);
    // Without a creation structure the style and text come from the window itself.
    std::uint32_t style = cs ? cs->style : hookedWindow->Style();
    // WS_CAPTION is made of two bits, so both must be present; a plain border sets one of them and
    // must not count as a caption.
    if ((style & styles::WS_CAPTION) == styles::WS_CAPTION) {
        delegateWindow->ModifyNonClientFlags(kKSNonClient_Caption, 0);
        delegateWindow->SetControlText(cs ? cs->text.c_str() : hookedWindow->Text().c_str());
    }
    if (style & styles::DS_MODALFRAME)
        delegateWindow->ModifyNonClientFlags(kKSNonClient_Frame, 0);
    // This choice replaces whatever EnableZoomAppearance was given before creation. The system
    // caption is removed after its text has been handed to the delegate.
    if (!(style & styles::WS_CHILD)) {
        zoomAppearance = true;
        hookedWindow->SetStyle(hookedWindow->Style() & ~styles::WS_CAPTION);
    } else {
        zoomAppearance = false;
    }
    toolTip.Create(hookedWindow, hookedWindow);
}

void KSWindowHook::OnNcHitTest(platform::LParam lParam, platform::LResult* result)
{
    // The point goes from screen to client to delegate coordinates, the ones in which the
    // non-client rectangle and items are tested.
    platform::Point p = platform::ScreenToClient(*hookedWindow, PointOf(lParam));
    p = Convert(p);
    if (!delegateWindow->GetNonClientRect().Contains(p)) {
        *result = platform::HTNOWHERE;
        return;
    }
    switch (delegateWindow->GetNonClientItemAt(p)) {
    case 0: *result = platform::HTCLIENT; break;
    // HTCAPTION leaves dragging the window to the system; HTBORDER marks a border that does not
    // resize.
    case 1: *result = platform::HTCAPTION; break;
    case 2:
    case 4: *result = platform::HTBORDER; break;
    default: *result = platform::HTCLIENT; break;
    }
}

void KSWindowHook::OnNcPaint()
{
    // The order matters: the controls must exist before the image is drawn, and the image before
    // it can be zoomed. Clearing the flag afterwards makes the zoom happen once.
    ReplaceWin32Controls();
    UpdateWindowImage();
    if (zoomAppearance) {
        ZoomIn();
        zoomAppearance = false;
    }
}

void KSWindowHook::OnPaint()
{
    platform::PaintStruct ps;
    platform::DeviceContext dc = platform::BeginPaint(*hookedWindow, ps);
    // BeginPaint and EndPaint validate the window even when nothing is drawn; otherwise the system
    // would keep sending paint messages.
    platform::EndPaint(*hookedWindow, ps);
    if (replacing)
        return;
    UpdateWindowImage();
    // The window's DC starts at the window's top-left corner and the image has the window's full
    // size, so the copy needs no offset.
    platform::DeviceContext whole = platform::GetWindowDC(*hookedWindow);
    platform::Rect r = platform::GetWindowRect(*hookedWindow);
    whole.BitBlt(0, 0, r.Width(), r.Height(), windowImage, 0, 0, platform::RasterOp::Copy);
}

void KSWindowHook::UpdateWindowImage()
{
    platform::Rect windowRect = platform::GetWindowRect(*hookedWindow);
    std::int32_t w = windowRect.Width(), h = windowRect.Height();
    platform::Rect client = platform::GetClientRect(*hookedWindow);
    // A first call or a new window size needs a new image. The delegate is laid out to the client
    // area at the same time, and the cleared flag forces a full draw.
    if (windowImage.IsEmpty() || windowImage.Width() != w || windowImage.Height() != h) {
        windowImage = BetterBitmap();
        // A one-pixel image serves just to obtain a device context for the new bitmap to be
        // compatible with.
        platform::Image screen(1, 1);
        platform::DeviceContext screenDc(screen);
        CreateScreenCompatibleBitmap(windowImage, screenDc, w, h);
        imageValid = false;
        delegateWindow->SetControlRect(client);
    }
    // The bitmap could not be made or the window has no area.
    if (windowImage.IsEmpty())
        return;
    if (!imageValid || delegateWindow->NeedsUpdating()) {
        platform::DeviceContext dc(windowImage);
        if (font)
            dc.SelectFont(*font);
        if (imageValid) {
            delegateWindow->Redraw(dc);
        } else {
            delegateWindow->DrawBackground(dc, delegateWindow->GetClientRect());
            delegateWindow->Draw(dc);
        }
        imageValid = true;
    }
}

// Stretches the image from the centre, starting at 10 percent and growing by one point per elapsed
// millisecond, so it lasts about 90 ms whatever the speed of drawing. With 16 ms between steps the
// sizes are 10, 26, 42, 58, 74, 90 and 100, seven steps.
void KSWindowHook::ZoomIn()
{
    platform::DeviceContext dc = platform::GetWindowDC(*hookedWindow);
    std::int32_t w = windowImage.Width(), h = windowImage.Height();
    platform::Rect whole{0, 0, w, h};
    zoomSteps = 0;
    std::uint32_t last = platform::TickCount();
    for (std::uint32_t p = 10; p <= 100;) {
        // Adding 50 rounds to the nearest pixel: a width of 205 at 10 percent gives 2100 / 100 =
        // 21. The target then runs from 102 - 10 = 92 to 113.
        std::int32_t cx = static_cast<std::int32_t>((w * static_cast<std::int64_t>(p) + 50) / 100);
        std::int32_t cy = static_cast<std::int32_t>((h * static_cast<std::int64_t>(p) + 50) / 100);
        platform::Rect to{w / 2 - cx / 2, h / 2 - cy / 2, w / 2 - cx / 2 + cx, h / 2 - cy / 2 + cy};
        dc.StretchBlt(to, windowImage, whole);
        ++zoomSteps;
        // The full size is drawn before the loop ends, so the last step leaves the exact image on
        // the screen.
        if (p == 100) {
            p = 101;
        } else {
            std::uint32_t now = platform::TickCount();
            // at least one point a step, or a clock that has not moved never ends it
            p += std::max<std::uint32_t>(1, now - last);
            p = std::min<std::uint32_t>(p, 100);
            last = now;
        }
    }
}

void KSWindowHook::OnButtonDown(int button, platform::Point p)
{
    // One button at a time: a second one pressed during a hold is ignored, and so is its release
    // in OnButtonUp.
    if (mouseButton != 0 || !DelegateRect().Contains(p))
        return;
    // Capture keeps moves and the release coming when the mouse leaves the window.
    platform::SetCapture(*hookedWindow);
    mouseButton = static_cast<std::uint32_t>(button);
    platform::Point at = Convert(p);
    if (button == 1) {
        // The second press of a pair is sent as a double click in place of a button down, and does
        // not arm another one.
        if (TestDoubleClick(at)) {
            delegateWindow->Delegate_OnLButtonDblClick(at);
        } else {
            StartDoubleClick(at);
            delegateWindow->Delegate_OnLButtonDown(at);
        }
    } else {
        delegateWindow->Delegate_OnRButtonDown(at);
    }
}

void KSWindowHook::OnButtonUp(int button, platform::Point p)
{
    if (mouseButton != static_cast<std::uint32_t>(button))
        return;
    // Cleared before the capture is released, so that the CaptureChanged this causes finds no
    // button held and the delegate does not get a capture loss besides the button up.
    mouseButton = 0;
    if (platform::GetCapture() == hookedWindow)
        platform::ReleaseCapture();
    if (button == 1)
        delegateWindow->Delegate_OnLButtonUp(Convert(p));
    else
        delegateWindow->Delegate_OnRButtonUp(Convert(p));
}

// With no button held this is the hook's own release and nothing is reported.
void KSWindowHook::OnCaptureChanged()
{
    if (mouseButton == 1) {
        ResetDoubleClick();
        mouseButton = 0;
        delegateWindow->Delegate_OnLButtonCaptureLost();
    } else if (mouseButton == 2) {
        mouseButton = 0;
        delegateWindow->Delegate_OnRButtonCaptureLost();
    }
}

void KSWindowHook::OnMouseMove(platform::Point p)
{
    // The control's address serves as the tool's identity, with 0 for no tool.
    KSControl* control = delegateWindow->GetControlFromPoint(Convert(p));
    const char* tip = control ? control->GetToolTipText() : nullptr;
    if (tip && *tip)
        toolTip.NotifyMouseOverTool(reinterpret_cast<std::uintptr_t>(control), tip);
    else
        toolTip.NotifyMouseOverTool(0, "");
    // During a hold the moves go to the button handlers even outside the window, and mouseInside
    // is not updated; the first move after the release catches up.
    if (mouseButton == 1) {
        platform::Point at = Convert(p);
        UpdateDoubleClick(at);
        delegateWindow->Delegate_OnLButtonMove(at);
        return;
    }
    if (mouseButton == 2) {
        delegateWindow->Delegate_OnRButtonMove(Convert(p));
        return;
    }
    bool inside = DelegateRect().Contains(p);
    if (mouseInside && !inside) {
        mouseInside = false;
        delegateWindow->Delegate_OnMouseLeave();
    } else if (inside) {
        if (!mouseInside) {
            // Leave tracking ends once it has reported, so it is requested again at each entry.
            platform::TrackMouseLeave(*hookedWindow);
            mouseInside = true;
        }
        platform::Point at = Convert(p);
        UpdateDoubleClick(at);
        delegateWindow->Delegate_OnMouseMove(at);
    }
}

void KSWindowHook::OnMouseLeave()
{
    ResetDoubleClick();
    if (mouseInside) {
        mouseInside = false;
        delegateWindow->Delegate_OnMouseLeave();
        toolTip.NotifyMouseOverTool(0, "");
    }
}

void KSWindowHook::OnMouseWheel(platform::WParam wParam, platform::LParam lParam)
{
    platform::Point p = platform::ScreenToClient(*hookedWindow, PointOf(lParam));
    // Only the sign of the delta is used, so a fast turn counts as one step per message; negative
    // is towards the user.
    auto delta = static_cast<std::int16_t>(platform::HighWord(wParam));
    delegateWindow->Delegate_OnMouseWheel(Convert(p), delta < 0 ? kMouseWheelTowards : kMouseWheelAway);
}

void KSWindowHook::StartDoubleClick(platform::Point p)
{
    doubleClickPoint = p;
    doubleClickTime = platform::TickCount();
    doubleClickArmed = true;
}

void KSWindowHook::UpdateDoubleClick(platform::Point p)
{
    if (!doubleClickArmed)
        return;
    // Both axes must stay under 20 pixels: a shift of 19 keeps the pair alive, one of 20 ends it.
    // Moves are checked too, so going away and coming back does not count.
    bool near = std::abs(p.x - doubleClickPoint.x) < 20 && std::abs(p.y - doubleClickPoint.y) < 20;
    bool soon = !(platform::TickCount() - 500u > doubleClickTime);
    if (!near || !soon)
        doubleClickArmed = false;
}

bool KSWindowHook::TestDoubleClick(platform::Point p)
{
    UpdateDoubleClick(p);
    if (!doubleClickArmed)
        return false;
    // Disarmed on success, so a third quick press starts a new pair.
    doubleClickArmed = false;
    return true;
}
