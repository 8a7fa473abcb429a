#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr std::uint8_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18;


std::int32_t TextWidth(const LogFont& font, const std::string& text)
{
    return text.empty() ? 0 : GetTextEngine().MeasureLine(font, text).cx;
}

// A right-aligned or centred text that fits starts that far right of the area's left.
constexpr std::uint32_t kCentredEdit = 0x0001u;
std::int32_t AlignmentShift(std::uint32_t style, std::int32_t areaWidth, std::int32_t textWidth)
{
    const std::int32_t spare = areaWidth - 1 - textWidth;
    if (spare <= 0)
        return 0;
    if (style & styles::ES_RIGHT)
        return spare;
    if (style & kCentredEdit)
        return spare / 2;
    return 0;
}

} // namespace

EditControl::EditControl() : DialogItemWindow("Edit") {}

void EditControl::Changed()
{
    // keep the caret in sight
    const Rect area = TextArea();
    const std::int32_t x = TextWidth(WindowFont(*this), Text().substr(0, static_cast<std::size_t>(caret)));
    if (x - scroll > area.Width() - 1)
        scroll = x - area.Width() + 1;
    if (x < scroll)
        scroll = x;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

void EditControl::SetWindowText(const std::string& text)
{
    SetText(text);
    anchor = caret = static_cast<int>(text.size());
    scroll = 0;
    Changed();
    if (IsCreated())
        NotifyParent(*this, EN_CHANGE);
}

void EditControl::SetSel(int start, int end)
{
    const int size = static_cast<int>(Text().size());
    if (start < 0) {
        anchor = caret = size; // no selection, the caret at the end
    } else {
        anchor = std::min(start, size);
        caret = end < 0 ? size : std::min(end, size);
    }
    Changed();
}

void EditControl::ReplaceSel(const std::string& text)
{
    const auto [from, to] = GetSel();
    std::string now = Text();
    now.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
    SetText(now);
    anchor = caret = from + static_cast<int>(text.size());
    Changed();
    NotifyParent(*this, EN_CHANGE);
}

void EditControl::Paste()
{
    std::string text;
    if (!GetClipboardText(text))
        return;
    // a single line takes the first line of the clipboard
    text = text.substr(0, text.find_first_of("\r\n"));
    ReplaceSel(text);
}

void EditControl::Copy() const
{
    const auto [from, to] = GetSel();
    if (to > from)
        SetClipboardText(Text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

void EditControl::Cut()
{
    const auto [from, to] = GetSel();
    if (to == from)
        return;
    Copy();
    ReplaceSel("");
}

void EditControl::OnChar(std::uint8_t c)
{
    switch (c) {
    case kCtrlA:
        SetSel(0, -1);
        return;
    case kCtrlC:
        Copy();
        return;
    default:
        break;
    }
    if (Style() & styles::ES_READONLY)
        return;
    switch (c) {
    case kCtrlV:
        Paste();
        return;
    case kCtrlX:
        Cut();
        return;
    case '\b': {
        auto [from, to] = GetSel();
        if (from == to) {
            if (from == 0)
                return;
            anchor = from - 1;
            caret = from;
        }
        ReplaceSel("");
        return;
    }
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F)
        return; // Enter, Escape, Tab and the other control characters
    if ((Style() & styles::ES_NUMBER) && (c < '0' || c > '9')) {
        Beep();
        return;
    }
    ReplaceSel(std::string(1, static_cast<char>(c)));
}

void EditControl::KeyDown(std::uint16_t key)
{
    const int size = static_cast<int>(Text().size());
    const bool extend = IsKeyDown(vk::Shift);
    int to = caret;
    switch (key) {
    case vk::Left:
        to = std::max(0, caret - 1);
        break;
    case vk::Right:
        to = std::min(size, caret + 1);
        break;
    case vk::Home:
        to = 0;
        break;
    case vk::End:
        to = size;
        break;
    case vk::Delete: {
        if (Style() & styles::ES_READONLY)
            return;
        auto [from, end] = GetSel();
        if (from == end) {
            if (end == size)
                return;
            anchor = from;
            caret = from + 1;
        }
        ReplaceSel("");
        return;
    }
    default:
        return;
    }
    caret = to;
    if (!extend)
        anchor = caret;
    Changed();
}

Rect EditControl::TextArea() const
{
    std::int32_t inset = 1;
    if (ExStyle() & styles::WS_EX_CLIENTEDGE)
        inset = 3;
    else if (Style() & styles::WS_BORDER)
        inset = 2;
    const Rect client = GetClientRect(*this);
    return {client.left + inset, client.top + inset, std::max(client.left + inset, client.right - inset),
            std::max(client.top + inset, client.bottom - inset)};
}

int EditControl::CaretFromX(std::int32_t x) const
{
    const LogFont font = WindowFont(*this);
    const std::string& text = Text();
    const Rect area = TextArea();
    const std::int32_t want = x - area.left - AlignmentShift(Style(), area.Width(), TextWidth(font, text)) + scroll;
    int best = 0;
    std::int32_t bestDistance = std::abs(want);
    for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
        const std::int32_t d = std::abs(TextWidth(font, text.substr(0, static_cast<std::size_t>(i))) - want);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void EditControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    const bool enabled = IsWindowEnabled(Handle());
    const bool readOnly = (Style() & styles::ES_READONLY) != 0;
    // a box that takes no typing asks as static text does
    const ControlColours colours =
        AskControlColours(*this, enabled && !readOnly ? msg::CtlColorEdit : msg::CtlColorStatic, dc,
                          GetSysColor(COLOR_WINDOWTEXT), GetSysColor(enabled && !readOnly ? COLOR_WINDOW : COLOR_3DFACE));
    dc.FillRect(client, colours.fill);
    if (ExStyle() & styles::WS_EX_CLIENTEDGE) {
        Rect edge = client;
        dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    } else if (Style() & styles::WS_BORDER) {
        dc.FrameRect(client, RGB(0, 0, 0));
    }
    const Rect area = TextArea();
    const LogFont font = WindowFont(*this);
    dc.SelectFont(font);
    dc.SaveDC();
    dc.IntersectClipRect(area);
    dc.SetBkMode(BkMode::Transparent);
    const std::string& text = Text();
    const std::int32_t lineHeight = GetTextEngine().GetMetrics(font).height;
    const std::int32_t top = area.top + std::max(0, (area.Height() - lineHeight) / 2);
    const std::int32_t left = area.left - scroll + AlignmentShift(Style(), area.Width(), TextWidth(font, text));
    const bool focused = GetFocus() == this;
    dc.SetTextColor(enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    dc.TextOut(left, top, text);
    const auto [from, to] = GetSel();
    if (focused && to > from) {
        const std::int32_t x0 = left + TextWidth(font, text.substr(0, static_cast<std::size_t>(from)));
        const std::int32_t x1 = left + TextWidth(font, text.substr(0, static_cast<std::size_t>(to)));
        dc.FillRect({x0, top, x1, top + lineHeight}, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.TextOut(x0, top, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    }
    if (focused) {
        const std::int32_t x = left + TextWidth(font, text.substr(0, static_cast<std::size_t>(caret)));
        dc.FillRect({x, top, x + 1, top + lineHeight}, GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.RestoreDC(-1);
}

LResult EditControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::SetText:
        if (lParam)
            SetWindowText(*reinterpret_cast<const std::string*>(lParam));
        return 1;
    case msg::GetText:
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = Text();
        return static_cast<LResult>(Text().size());
    case msg::EmSetSel:
        SetSel(static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
        return 0;
    case msg::EmGetSel: {
        const auto [from, to] = GetSel();
        if (wParam)
            *reinterpret_cast<int*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = to;
        return MakeLParam(from, to);
    }
    case msg::EmReplaceSel:
        if (lParam)
            ReplaceSel(*reinterpret_cast<const std::string*>(lParam));
        return 0;
    case msg::Paste:
        Paste();
        return 0;
    case msg::Copy:
        Copy();
        return 0;
    case msg::Cut:
        Cut();
        return 0;
    case msg::Char:
        OnChar(static_cast<std::uint8_t>(wParam));
        return 0;
    case msg::KeyDown:
        KeyDown(static_cast<std::uint16_t>(wParam));
        return 0;
    case msg::LButtonDown:
        if (GetFocus() != this)
            SetFocus(this);
        caret = CaretFromX(MousePoint(lParam).x);
        if (!IsKeyDown(vk::Shift))
            anchor = caret;
        Changed();
        return 0;
    case msg::SetFocus:
        InvalidateRect(*this, nullptr, true);
        NotifyParent(*this, EN_SETFOCUS);
        return 0;
    case msg::KillFocus:
        InvalidateRect(*this, nullptr, true);
        NotifyParent(*this, EN_KILLFOCUS);
        return 0;
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
