/*
 * Implements the push button and its left/right-click, check box and link variants. A press sets
 * the pressed flag, moves keep it in step with whether the mouse is inside, and a release inside
 * ends in the virtual OnButtonTriggered. The variants mostly override that last step: they notify
 * the parent with their own code, or open an address. Drawing is split too: Draw paints the face
 * and DrawContent the caption, so a subclass can replace either one.
 */
#include "ksui/controls/KSButtonControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSCursor.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/debug_output.h"
#include "platform/dialogs.h"
#include "platform/process_start.h"

#include <cctype>

KSButtonControl::KSButtonControl() = default;

KSButtonControl* KSButtonControl::New(const platform::Rect& rect, KSContainerControl* parent, const char* text,
                                      std::uint32_t id)
{
    auto* button = new KSButtonControl;
    button->Create(rect, parent, text, id);
    return button;
}

void KSButtonControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    // Styles set earlier are dropped: the template alone decides, with WS_EX_DLGMODALFRAME
    // standing for the plain disabled look.
    styleFlags = 0;
    if (control.item.exStyle & platform::styles::WS_EX_DLGMODALFRAME)
        styleFlags |= kStyle_PlainWhenDisabled;
    KSControl::ReplaceControl(parent, control);
}

void KSButtonControl::SetDepressed(bool value)
{
    pressed = value;
    Invalidate();
}

void KSButtonControl::ModifyStyle(int add, int remove)
{
    styleFlags = (styleFlags | static_cast<std::uint32_t>(add)) & ~static_cast<std::uint32_t>(remove);
    Invalidate();
}

bool KSButtonControl::Inside(platform::Point p)
{
    const platform::Rect r = GetClientRect();
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void KSButtonControl::OnLButtonDown(platform::Point)
{
    pressed = true;
    Invalidate();
}

void KSButtonControl::OnLButtonMove(platform::Point p)
{
    const bool inside = Inside(p);
    // Repaints only when the mouse crosses the edge. Dragging out releases the look and dragging
    // back in restores it, so a click can be abandoned by letting go outside.
    if (inside != pressed) {
        pressed = inside;
        Invalidate();
    }
}

void KSButtonControl::OnLButtonUp(platform::Point p)
{
    if (!pressed)
        return;
    // The flag is cleared before the trigger, so a handler that asks IsButtonDown already sees the
    // button up.
    pressed = false;
    Invalidate();
    if (Inside(p))
        OnButtonTriggered();
}

void KSButtonControl::OnButtonTriggered()
{
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ButtonTriggered, this);
}

void KSButtonControl::Draw(platform::DeviceContext& dc)
{
    const platform::Rect r = GetClientRect();
    if ((styleFlags & kStyle_PlainWhenDisabled) && !IsEnabled()) {
        KSGraphics::DrawPanelBackground(&dc, r);
        dc.Draw3dRect(r, 0x102020, 0x102020);
    } else if (pressed) {
        KSGraphics::DrawButtonFacePressed(&dc, r);
    } else {
        KSGraphics::DrawButtonFace(&dc, r);
    }
    dc.SetBkMode(platform::BkMode::Transparent);
    DrawContent(dc);
}

void KSButtonControl::DrawContent(platform::DeviceContext& dc)
{
    platform::Rect r = GetClientRect();
    // Only the left and top edges move, so the centred caption shifts by half of the 4 pixels, 2
    // right and 2 down.
    if (pressed) {
        r.left += 4;
        r.top += 4;
    }
    if (IsEnabled())
        dc.SetTextColor(0xE0FFFF);
    else
        dc.SetTextColor((styleFlags & kStyle_PlainWhenDisabled) ? 0xC0FFFF : 0x617578);
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle. The caption is then
    // centred by hand, which also works for several lines, where DT_VCENTER does not: 12 high in a
    // 20 high button starts 4 down.
    platform::Rect measured = r;
    dc.DrawText(GetControlText(), measured, platform::DT_CALCRECT | platform::DT_NOCLIP | platform::DT_CENTER);
    r.top += (r.Height() - measured.Height()) / 2;
    dc.DrawText(GetControlText(), r, platform::DT_NOCLIP | platform::DT_CENTER);
}

void KSLeftRightClickButtonControl::OnLButtonDown(platform::Point p)
{
    rightClicked = false;
    KSButtonControl::OnLButtonDown(p);
}

void KSLeftRightClickButtonControl::OnRButtonDown(platform::Point p)
{
    rightClicked = true;
    // Calls the base class directly: this class's own OnLButtonDown would set rightClicked back to
    // false.
    KSButtonControl::OnLButtonDown(p);
}

// Release and move share the left button's path; rightClicked, set at the press, still tells the
// two apart when the click completes.
void KSLeftRightClickButtonControl::OnRButtonUp(platform::Point p) { OnLButtonUp(p); }

void KSLeftRightClickButtonControl::OnRButtonMove(platform::Point p) { OnLButtonMove(p); }

void KSLeftRightClickButtonControl::OnButtonTriggered()
{
    if (rightClicked)
        OnButtonTriggeredRightClick();
    else
        OnButtonTriggeredLeftClick();
}

bool KSLeftRightClickButtonControl::IsRightClicked() { return rightClicked; }

void KSLeftRightClickButtonControl::OnButtonTriggeredLeftClick()
{
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_LeftClickTriggered, this);
}

void KSLeftRightClickButtonControl::OnButtonTriggeredRightClick()
{
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_RightClickTriggered, this);
}

void KSCheckBoxControl::SetChecked(bool value)
{
    // Does not notify the parent, so code can set the state without setting off the handler for a
    // user's click.
    if (value == checked)
        return;
    checked = value;
    Invalidate();
}

void KSCheckBoxControl::OnButtonTriggered()
{
    // Flipped before the parent hears of it, so IsChecked gives the new state in the handler. The
    // base version is not called, and the parent gets no kKSNotify_ButtonTriggered.
    checked = !checked;
    Invalidate();
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_CheckBoxToggled, this);
}

void KSCheckBoxControl::Draw(platform::DeviceContext& dc)
{
    // The first match wins: disabled, then held down, then checked. A checked box that is held
    // down is drawn in state 2, not 1.
    const int state = !IsEnabled() ? 3 : IsButtonDown() ? 2 : checked ? 1 : 0;
    KSGraphics::DrawCheckBox(&dc, GetClientRect(), GetControlText().c_str(), state);
}

void KSLinkButtonControl::Create(const platform::Rect& rect, KSContainerControl* parent, const char* text)
{
    url = text ? text : "";
    KSControl::Create(rect, parent, text, 0xFFFFFFFF);
}

void KSLinkButtonControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    // Goes past KSButtonControl::ReplaceControl, so the template's extended style does not touch
    // the style flags. An address set beforehand is kept; otherwise the control's text serves as
    // one.
    KSControl::ReplaceControl(parent, control);
    if (url.empty())
        url = GetControlText();
}

void KSLinkButtonControl::SetFont(const platform::LogFont* value)
{
    font = value;
    Invalidate();
}

void KSLinkButtonControl::SetColor(platform::Color value)
{
    colour = value;
    Invalidate();
}

void KSLinkButtonControl::OnMouseMove(platform::Point)
{
    if (!hover) {
        hover = true;
        Invalidate();
    }
}

void KSLinkButtonControl::OnMouseLeave()
{
    if (hover) {
        hover = false;
        Invalidate();
    }
}

platform::CursorHandle KSLinkButtonControl::GetCursor() { return KSCursor::GetStandardCursor(kKSCursor_Hand); }

bool KSLinkButtonControl::IsOpenableURL(const std::string& text)
{
    std::string scheme;
    for (char c : text) {
        if (c == ':')
            break;
        // The cast matters: tolower is undefined for negative values, which a plain char can hold.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme.size() == text.size())
        return false;
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

void KSLinkButtonControl::OnButtonTriggered()
{
    // any other kind would start whatever program the system's handler names
    if (!IsOpenableURL(url)) {
        platform::DebugOutput("link button: not opening \"" + url + "\": only http, https and mailto addresses open");
        return;
    }
    platform::OpenUrlWithSystem(url);
}

void KSLinkButtonControl::Draw(platform::DeviceContext& dc)
{
    if (GetControlText().empty())
        return;
    platform::LogFont before;
    if (font)
        before = dc.SelectFont(*font);
    dc.SetTextColor(colour);
    dc.SetBkMode(platform::BkMode::Transparent);
    const std::uint32_t format =
        platform::DT_NOCLIP | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_CENTER;
    // The first call only measures, shrinking r to the text, so that the line drawn below is as
    // wide as the text and not the whole control.
    platform::Rect r = GetClientRect();
    dc.DrawText(GetControlText(), r, platform::DT_CALCRECT | format);
    dc.DrawText(GetControlText(), r, format);
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, colour});
    dc.MoveTo(r.left, r.bottom - 2);
    dc.LineTo(r.right, r.bottom - 2);
    if (font)
        dc.SelectFont(before);
}
