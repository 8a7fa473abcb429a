#include "ksui/controls/KSTextFieldControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSNotification.h"

#include "frontend/FGClipboard.h"

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr std::uint16_t kVirtualKeyControl = 0x11;
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;
constexpr int kEnter = 13;

} // namespace

bool KSTextFieldControl::CreateReplacementControl(platform::Window*, const std::string& className,
                                                  const std::string&, KSControl** replacement)
{
    if (className != "Edit")
        return false;
    *replacement = new KSTextFieldControl;
    return true;
}

void KSTextFieldControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    namespace s = platform::styles;
    styleFlags = 0;
    if (control.item.style & s::ES_MULTILINE)
        styleFlags |= kStyle_MultiLine;
    if (control.item.style & s::ES_RIGHT)
        styleFlags |= kStyle_Right;
    if (!(control.item.exStyle & s::WS_EX_CLIENTEDGE))
        styleFlags |= kStyle_NoClientEdge;
    if (!(control.item.style & s::ES_READONLY))
        styleFlags |= kStyle_Editable;
    KSControl::ReplaceControl(parent, control);
    if (styleFlags & kStyle_MultiLine) {
        platform::Rect c = GetClientRect();
        c = c.Offset(c.left, c.top).Inflate(-1, -1);
        c.left = c.right - 14;
        scrollBar = new KSScrollBarControl;
        scrollBar->Create(c, this);
        // an empty text's range, so that a new log follows what is appended to it
        scrollBar->SetScrollParams(0, 0, 0, 15, 0);
        layoutValid = false;
    }
}

bool KSTextFieldControl::IsTransparent() { return false; }

void KSTextFieldControl::Redraw(platform::DeviceContext& dc) { KSControl::Redraw(dc); }

void KSTextFieldControl::SetControlText(const char* text)
{
    if (scrollBar)
        layoutValid = false;
    if (IsEditing())
        selectionStart = selectionEnd = -1;
    KSControl::SetControlText(text);
}

void KSTextFieldControl::AppendTextAndScroll(const char* more)
{
    if (scrollBar && scrollBar->GetScrollValue() >= scrollBar->GetMaxScrollValue())
        scrollToEnd = true;
    SetControlText((GetControlText() + (more ? more : "")).c_str());
}

void KSTextFieldControl::StartEditing()
{
    TakeFocus();
    selectionStart = 0;
    selectionEnd = static_cast<int>(GetControlText().size());
    Invalidate();
}

void KSTextFieldControl::StopEditing()
{
    selectionStart = selectionEnd = -1;
    Invalidate();
}

void KSTextFieldControl::SetSelection(int start, int end)
{
    const int n = static_cast<int>(GetControlText().size());
    if (start < 0 || start > end || end > n)
        return;
    selectionStart = start;
    selectionEnd = end;
    Invalidate();
}

int KSTextFieldControl::GetScrollPosition() const { return scrollBar ? scrollBar->GetScrollValue() : 0; }

void KSTextFieldControl::SetScrollPosition(int position)
{
    if (!scrollBar)
        return;
    scrollBar->SetScrollValue(position);
    Invalidate();
}

void KSTextFieldControl::OnMouseWheel(platform::Point p, MouseWheelDirectionType direction)
{
    if (scrollBar)
        scrollBar->OnMouseWheel(p, direction);
}

void KSTextFieldControl::ReceiveNotification(int code, KSControl*)
{
    if (code == kKSNotify_VerticalScroll)
        Invalidate();
}

void KSTextFieldControl::OnLButtonDown(platform::Point p)
{
    if (!(styleFlags & kStyle_Editable))
        return;
    if (!IsEditing()) {
        StartEditing();
        return;
    }
    clickPending = true;
    clickPoint = p;
    Invalidate();
}

void KSTextFieldControl::ReceiveFocusFromTab()
{
    if (styleFlags & kStyle_Editable)
        StartEditing();
}

void KSTextFieldControl::OnLoseFocus() { StopEditing(); }

std::string KSTextFieldControl::DisplayString() const
{
    return password ? std::string(GetControlText().size(), '*') : GetControlText();
}

void KSTextFieldControl::Notify(int code)
{
    if (GetParent())
        GetParent()->ReceiveNotification(code, this);
}

int KSTextFieldControl::CharacterPositionFromLocation(platform::DeviceContext& dc, platform::Point q)
{
    const std::string display = DisplayString();
    int lo = 0;
    int hi = static_cast<int>(display.size());
    int loWidth = 0;
    int hiWidth = dc.GetTextExtent(display).cx;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int w = dc.GetTextExtent(display.substr(0, static_cast<std::size_t>(mid))).cx;
        if (w < q.x) {
            lo = mid;
            loWidth = w;
        } else {
            hi = mid;
            hiWidth = w;
        }
    }
    return std::abs(q.x - loWidth) < std::abs(q.x - hiWidth) ? lo : hi;
}

void KSTextFieldControl::Draw(platform::DeviceContext& dc)
{
    platform::Rect r = GetClientRect();
    const std::string display = DisplayString();
    const bool editable = (styleFlags & kStyle_Editable) != 0;
    const int saved = dc.SaveDC();

    if (editable)
        dc.Draw3dRect(r, 0x102020, 0xAFC8C8);
    else
        dc.FrameRect(r, 0x102020);
    r = r.Inflate(-1, -1);
    KSGraphics::DrawPanelBackground(&dc, r);
    if (styleFlags & kStyle_NoClientEdge)
        r = r.Inflate(-2, -1);
    else
        r = r.Inflate(-2, -2);
    if (scrollBar)
        r.right -= 14;

    std::uint32_t format = platform::DT_WORDBREAK;
    if (styleFlags & kStyle_MultiLine)
        format |= platform::DT_VCENTER;
    if (styleFlags & kStyle_Right)
        format |= platform::DT_RIGHT;

    if (scrollBar && !layoutValid) {
        int v = scrollBar->GetScrollValue();
        platform::Rect m = r;
        dc.DrawText(display, m, format | platform::DT_CALCRECT);
        const int height = std::max(m.Height(), r.Height());
        if (scrollToEnd) {
            v = height;
            scrollToEnd = false;
        }
        scrollBar->SetScrollParams(0, height, r.Height(), 15, v);
        layoutValid = true;
    }
    const int s = scrollBar ? scrollBar->GetScrollValue() : 0;

    dc.IntersectClipRect(r);
    r.bottom = r.top + 10000;
    dc.SetTextColor(editable ? 0xE0FFFF : 0xC0FFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    platform::Rect textRect = r.Offset(0, -s);
    dc.DrawText(display, textRect, format);

    if (clickPending) {
        clickPending = false;
        if (IsEditing()) {
            const platform::Point q{clickPoint.x - r.left, clickPoint.y - r.top + s};
            selectionStart = selectionEnd = CharacterPositionFromLocation(dc, q);
        } else {
            selectionStart = 0;
            selectionEnd = static_cast<int>(display.size());
        }
    }

    if (IsEditing()) {
        const int x = r.left + dc.GetTextExtent(display.substr(0, static_cast<std::size_t>(selectionStart))).cx;
        if (selectionStart == selectionEnd) {
            dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, 0xC0FFFF});
            dc.MoveTo(x, r.top - s);
            dc.LineTo(x, r.bottom - s);
        } else {
            dc.SetBkMode(platform::BkMode::Opaque);
            dc.SetBkColor(0xE0FFFF);
            dc.SetTextColor(0x000000);
            platform::Rect sel = r.Offset(x - r.left, -s);
            dc.DrawText(display.substr(static_cast<std::size_t>(selectionStart),
                                       static_cast<std::size_t>(selectionEnd - selectionStart)),
                        sel, format);
        }
    }
    dc.RestoreDC(saved);
    KSContainerControl::Draw(dc);
}

void KSTextFieldControl::OnKey(int key)
{
    if (key == kKSKey_Other)
        return;
    if (key == kKSKey_Tab) {
        Notify(kKSNotify_TextTab);
        return;
    }
    if (!IsEditing())
        return;
    if (key == kEnter) {
        Notify(kKSNotify_TextEnter);
        return;
    }
    std::string t = GetControlText();
    int start = selectionStart;
    int end = selectionEnd;
    const bool ctrl = platform::IsKeyDown(kVirtualKeyControl);
    auto deleteSelection = [&] {
        t.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        end = start;
    };
    if (key == kCtrlC && ctrl) {
        if (end < start)
            std::swap(start, end);
        // a password field never puts its hidden text where any program reads it
        if (!password)
            CopyTextToClipboard(t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    } else if (key == kCtrlV && ctrl) {
        std::string pasted;
        if (!GetClipboardText(pasted) || pasted.empty())
            return;
        if (start < end)
            deleteSelection();
        t.insert(static_cast<std::size_t>(start), pasted);
        start += static_cast<int>(pasted.size());
        end = start;
    } else if (key >= 32 && key <= 126) {
        deleteSelection();
        t.insert(static_cast<std::size_t>(start), 1, static_cast<char>(key));
        ++start;
        end = start;
    } else if (key == kKSKey_Left) {
        if (start == end && start > 0)
            --start;
        end = start;
        Invalidate();
    } else if (key == kKSKey_Right) {
        if (start == end && end < static_cast<int>(t.size()))
            ++end;
        start = end;
        Invalidate();
    } else if (key == kKSKey_Backspace) {
        if (start != end) {
            deleteSelection();
        } else if (start >= 1) {
            t.erase(static_cast<std::size_t>(start - 1), 1);
            --start;
            --end;
        }
    } else if (key == kKSKey_Delete) {
        if (start != end)
            deleteSelection();
        else if (start < static_cast<int>(t.size()))
            t.erase(static_cast<std::size_t>(start), 1);
    } else if (key == kKSKey_Home) {
        start = end = 0;
    } else if (key == kKSKey_End) {
        start = end = static_cast<int>(t.size());
    }
    SetControlText(t.c_str());
    selectionStart = start;
    selectionEnd = end;
    Notify(kKSNotify_TextChanged);
}
