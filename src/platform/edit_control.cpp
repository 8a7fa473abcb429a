/*
 * Lays out, edits and paints the text of a single-line or multi-line edit box. WindowProc turns
 * messages into caret moves and edits, and these end in Changed(), which brings the caret into
 * sight and asks for a repaint. Positions are byte offsets into Text(), and the selection lies
 * between anchor and caret. A single line scrolls sideways by scroll pixels; a multi-line box is
 * cut into shown lines, worked out anew from the text at each use, and scrolls by topLine.
 */
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet: V is the 22nd, hence 0x16.
constexpr std::uint8_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18;


std::int32_t TextWidth(const LogFont& font, const std::string& text)
{
    return text.empty() ? 0 : GetTextEngine().MeasureLine(font, text).cx;
}

// A right-aligned or centred text that fits starts that far right of the area's left.
constexpr std::uint32_t kCentredEdit = 0x0001u;
std::int32_t AlignmentShift(std::uint32_t style, std::int32_t areaWidth, std::int32_t textWidth)
{
    // One pixel stays free for the caret after the last character. Text 60 wide in an area of 101
    // leaves 40 spare: right-aligned it starts at 40, centred at 20. Text that fills the area or
    // overflows it gets no shift, so the result is not negative.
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

bool EditControl::MultiLine() const
{
    return (Style() & styles::ES_MULTILINE) != 0;
}

// Cuts the text at its line breaks, then wraps each piece to the area's width. A line is the range
// from start up to but not including end, and the characters of a break belong to no line:
// "a\r\nb" gives {0,1} and {3,4}. Empty text still gives one line, {0,0}, so callers can index the
// result without testing for empty.
std::vector<EditControl::ShownLine> EditControl::ShownLines() const
{
    std::vector<ShownLine> lines;
    const std::string& text = Text();
    const LogFont font = WindowFont(*this);
    const std::int32_t width = TextArea().Width() - 1;
    const int size = static_cast<int>(text.size());
    const auto widthOf = [&](int from, int to) {
        return TextWidth(font, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    };
    int start = 0;
    for (;;) {
        int hardEnd = start;
        while (hardEnd < size && text[static_cast<std::size_t>(hardEnd)] != '\r' &&
               text[static_cast<std::size_t>(hardEnd)] != '\n')
            ++hardEnd;
        int from = start;
        while (from < hardEnd && widthOf(from, hardEnd) > width) {
            // fit ends at the first character that no longer fits. In "one two three" with room
            // for nine characters, fit is 9, and the search back finds the space at 7, so cut is 8
            // and the line is {0,8}. With room for seven, the space at fit itself overhangs and
            // the cut is again 8.
            int fit = from;
            while (fit < hardEnd && widthOf(from, fit + 1) <= width)
                ++fit;
            // break after the last space that fits, or one that would just overhang
            int cut = 0;
            if (fit < hardEnd && text[static_cast<std::size_t>(fit)] == ' ')
                cut = fit + 1;
            for (int i = fit; !cut && i > from; --i)
                if (text[static_cast<std::size_t>(i - 1)] == ' ')
                    cut = i;
            // Taking at least one character, even in a box narrower than that character, makes
            // from advance, without which the loop would not end.
            if (!cut)
                cut = std::max(fit, from + 1); // a word longer than the box breaks where it must
            lines.push_back({from, cut});
            from = cut;
        }
        lines.push_back({from, hardEnd});
        if (hardEnd >= size)
            break;
        // "\r\n" is one break; a lone '\r' or '\n' counts as a break too.
        const bool pair = text[static_cast<std::size_t>(hardEnd)] == '\r' && hardEnd + 1 < size &&
                          text[static_cast<std::size_t>(hardEnd) + 1] == '\n';
        start = hardEnd + (pair ? 2 : 1);
    }
    return lines;
}

// Picks the last line that starts at or before the position. With lines {0,8} and {8,13}, position
// 8 belongs to the second, which is why CaretInLine stops short of a wrapped line's end.
int EditControl::ShownLineOf(const std::vector<ShownLine>& lines, int position) const
{
    int line = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].start <= position)
            line = i;
    return line;
}

int EditControl::VisibleLineCount() const
{
    const std::int32_t lineHeight = GetTextEngine().GetMetrics(WindowFont(*this)).height;
    // At least one line counts as visible, even in a box lower than the font, and the inner limit
    // keeps the division from meeting a zero height.
    return std::max(1, TextArea().Height() / std::max(1, lineHeight));
}

// The place in a shown line nearest x pixels from the line's left; a wrapped
// line's last place is the next line's first, so it stops before it.
int EditControl::CaretInLine(const ShownLine& line, std::int32_t x) const
{
    const LogFont font = WindowFont(*this);
    const std::string& text = Text();
    const bool wrapped = line.end < static_cast<int>(text.size()) && text[static_cast<std::size_t>(line.end)] != '\r' &&
                         text[static_cast<std::size_t>(line.end)] != '\n';
    const int last = wrapped ? std::max(line.start, line.end - 1) : line.end;
    int best = line.start;
    std::int32_t bestDistance = std::abs(x);
    // Measures each prefix from the line's start, as PaintLines does to place the caret. Equal
    // distances keep the earlier place: with characters 10 wide, x = 15 gives the place after the
    // first character, x = 16 the one after the second.
    for (int i = line.start + 1; i <= last; ++i) {
        const std::int32_t d = std::abs(
            TextWidth(font, text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(i - line.start))) - x);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void EditControl::ScrollLines(int by)
{
    const int count = static_cast<int>(ShownLines().size());
    // Moves only the view; the caret may go out of sight until the next Changed(). The limit keeps
    // the last page full: 20 lines with 6 visible allow topLine from 0 to 14.
    topLine = std::clamp(topLine + by, 0, std::max(0, count - VisibleLineCount()));
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

void EditControl::Changed()
{
    // Forgets the column kept for Up and Down, so they start afresh after an edit or another move.
    // MultiLineKey sets it again after its own call.
    wantX = -1;
    if (MultiLine()) {
        // keep the caret's line in sight
        const std::vector<ShownLine> lines = ShownLines();
        const int line = ShownLineOf(lines, caret);
        const int visible = VisibleLineCount();
        if (line < topLine)
            topLine = line;
        if (line >= topLine + visible)
            topLine = line - visible + 1;
        // The text may have become shorter, which would leave topLine past the last full page.
        topLine = std::clamp(topLine, 0, std::max(0, static_cast<int>(lines.size()) - visible));
        if (IsCreated())
            InvalidateRect(*this, nullptr, true);
        return;
    }
    // keep the caret in sight
    const Rect area = TextArea();
    const std::int32_t x = TextWidth(WindowFont(*this), Text().substr(0, static_cast<std::size_t>(caret)));
    // Leaves the caret on the area's last pixel column: with a width of 100 and the caret at 150,
    // scroll becomes 51 and the caret is drawn at 99.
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
    // The old offsets may lie past the end of the new text, so both are moved before Changed()
    // works from the caret.
    anchor = caret = static_cast<int>(text.size());
    scroll = 0;
    topLine = 0;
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
        // Both ends are held within the text, and a negative end means the text's end, so
        // SetSel(0, -1) selects everything. The caret takes the end argument even when that lies
        // before start.
        anchor = std::min(start, size);
        caret = end < 0 ? size : std::min(end, size);
    }
    Changed();
}

void EditControl::ReplaceSel(const std::string& text)
{
    // Typing, pasting, cutting and deleting all change the text here. An empty selection makes it
    // an insertion, an empty string a deletion. Replacing 2 to 5 of "abcdefg" with "X" gives
    // "abXfg" with the caret at 3.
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
    // Returning here leaves the selection alone; going on with an empty string would delete it.
    if (!GetClipboardText(text))
        return;
    // a single line takes the first line of the clipboard
    if (!MultiLine())
        text = text.substr(0, text.find_first_of("\r\n"));
    ReplaceSel(text);
}

void EditControl::Copy() const
{
    const auto [from, to] = GetSel();
    // An empty selection leaves the clipboard as it was.
    if (to > from)
        SetClipboardText(Text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

void EditControl::Cut()
{
    const auto [from, to] = GetSel();
    if (to == from)
        return;
    // Must come before ReplaceSel, which removes the selected text that Copy() reads.
    Copy();
    ReplaceSel("");
}

void EditControl::OnChar(std::uint8_t c)
{
    // Select all and copy leave the text unchanged, so they are handled before the read-only test;
    // the characters after it edit.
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
        // With nothing selected, the character before the caret is selected first, so that
        // ReplaceSel("") removes it. In "ab\r\n" with the caret at 4, anchor becomes 2 and both
        // characters of the break go.
        if (from == to) {
            if (from == 0)
                return;
            anchor = from - 1;
            if (MultiLine() && from >= 2 && Text().compare(static_cast<std::size_t>(from) - 2, 2, "\r\n") == 0)
                anchor = from - 2; // a line break goes whole
            caret = from;
        }
        ReplaceSel("");
        return;
    }
    // A multi-line box stores Enter as the pair "\r\n", which the caret keys and Backspace treat
    // as one step. In a single line it leaves the switch and is dropped as a control character.
    case '\r':
        if (MultiLine()) {
            ReplaceSel("\r\n");
            return;
        }
        break;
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
    const std::string& text = Text();
    const int size = static_cast<int>(text.size());
    const bool extend = IsKeyDown(vk::Shift);
    // Tells whether a whole "\r\n" starts at an offset, so that Left, Right and Delete take it in
    // one step: in "a\r\nb", Right goes from 1 to 3 and Left from 3 back to 1. Offsets outside the
    // text answer false before compare is reached.
    const auto breakAt = [&](int at) { return MultiLine() && at >= 0 && at + 2 <= size && text.compare(static_cast<std::size_t>(at), 2, "\r\n") == 0; };
    int to = caret;
    // Line-wise keys are tried first; false means the key was not handled there, and the switch
    // below takes it.
    if (MultiLine() && MultiLineKey(key, extend))
        return;
    switch (key) {
    case vk::Left:
        to = std::max(0, caret - (breakAt(caret - 2) ? 2 : 1));
        break;
    case vk::Right:
        to = std::min(size, caret + (breakAt(caret) ? 2 : 1));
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
        // Works like Backspace but forwards: the character or break after the caret is selected,
        // then removed. At the text's end nothing happens.
        if (from == end) {
            if (end == size)
                return;
            anchor = from;
            caret = from + (breakAt(from) ? 2 : 1);
        }
        ReplaceSel("");
        return;
    }
    default:
        return;
    }
    caret = to;
    // With Shift the anchor stays behind, so the selection grows or shrinks with the caret;
    // without it the selection collapses.
    if (!extend)
        anchor = caret;
    Changed();
}

// Up, Down, PageUp and PageDown move by shown lines, keeping the column they
// started from; Home and End go to the line's ends (with Ctrl, the text's).
bool EditControl::MultiLineKey(std::uint16_t key, bool extend)
{
    const std::vector<ShownLine> lines = ShownLines();
    const int line = ShownLineOf(lines, caret);
    const int count = static_cast<int>(lines.size());
    const LogFont font = WindowFont(*this);
    const std::string& text = Text();
    const Rect area = TextArea();
    // Each line is aligned by its own width, so columns are compared in pixels from the area's
    // left and this shift is taken off per line.
    const auto shift = [&](const ShownLine& l) {
        return AlignmentShift(Style(), area.Width(),
                              TextWidth(font, text.substr(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.end - l.start))));
    };
    const ShownLine& here = lines[static_cast<std::size_t>(line)];
    int by = 0;
    const bool page = key == vk::Prior || key == vk::Next;
    switch (key) {
    case vk::Up:
        by = -1;
        break;
    case vk::Down:
        by = 1;
        break;
    case vk::Prior:
        by = -VisibleLineCount();
        break;
    case vk::Next:
        by = VisibleLineCount();
        break;
    case vk::Home:
    case vk::End:
        // Returning false lets KeyDown move to the start or end of the whole text.
        if (IsKeyDown(vk::Control))
            return false;
        // For End, an x beyond any line's width makes each further place nearer, so CaretInLine
        // gives the last one it allows. On the wrapped line {0,8} that is 7, since 8 would show on
        // the next line.
        caret = key == vk::Home ? here.start : CaretInLine(here, std::numeric_limits<std::int32_t>::max() / 2);
        if (!extend)
            anchor = caret;
        Changed();
        return true;
    default:
        return false;
    }
    const std::int32_t x =
        wantX >= 0 ? wantX
                   : shift(here) + TextWidth(font, text.substr(static_cast<std::size_t>(here.start),
                                                               static_cast<std::size_t>(caret - here.start)));
    const int target = std::clamp(line + by, 0, count - 1);
    // A page key moves the view by the same number of lines as the caret, which keeps the caret's
    // row in the box except near the text's ends.
    if (page)
        topLine = std::clamp(topLine + by, 0, std::max(0, count - VisibleLineCount()));
    const ShownLine& there = lines[static_cast<std::size_t>(target)];
    caret = CaretInLine(there, x - shift(there));
    if (!extend)
        anchor = caret;
    Changed();
    // Must follow Changed(), which resets wantX to -1.
    wantX = x;
    return true;
}

Rect EditControl::TextArea() const
{
    // The inset keeps the text clear of the frame that Paint draws for the same styles. In a box
    // smaller than its insets, the limits below give an empty area instead of one with a negative
    // width or height.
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
    // Undoes the offsets that Paint adds to a single line, turning x into a distance from the
    // text's start: x = 50 with area.left 3, no shift and scroll 20 gives 67.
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
    // The clipping and background mode set below last until RestoreDC, so both ways out of the
    // function have to call it.
    dc.SaveDC();
    dc.IntersectClipRect(area);
    dc.SetBkMode(BkMode::Transparent);
    const std::string& text = Text();
    const std::int32_t lineHeight = GetTextEngine().GetMetrics(font).height;
    if (MultiLine()) {
        PaintLines(dc, colours.text, enabled);
        dc.RestoreDC(-1);
        return;
    }
    // A single line is centred vertically; one higher than the area starts at its top.
    const std::int32_t top = area.top + std::max(0, (area.Height() - lineHeight) / 2);
    const std::int32_t left = area.left - scroll + AlignmentShift(Style(), area.Width(), TextWidth(font, text));
    const bool focused = GetFocus() == this;
    dc.SetTextColor(enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    dc.TextOut(left, top, text);
    const auto [from, to] = GetSel();
    // The whole text is already drawn, so the selected part is covered with the highlight and
    // drawn again on it. Selection and caret show only while the box has the focus.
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

void EditControl::PaintLines(DeviceContext& dc, Color textColour, bool enabled)
{
    const Rect area = TextArea();
    const LogFont font = WindowFont(*this);
    const std::string& text = Text();
    const std::int32_t lineHeight = GetTextEngine().GetMetrics(font).height;
    const std::vector<ShownLine> lines = ShownLines();
    const bool focused = GetFocus() == this;
    const auto [from, to] = GetSel();
    const int caretLine = ShownLineOf(lines, caret);
    const auto part = [&](int a, int b) {
        return text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    };
    std::int32_t top = area.top;
    // Starts at the first line in view and stops once a line would begin below the area; a line
    // that fits only partly is still drawn and clipped by Paint's region.
    for (int i = topLine; i < static_cast<int>(lines.size()) && top < area.bottom; ++i, top += lineHeight) {
        const ShownLine& line = lines[static_cast<std::size_t>(i)];
        const std::string shown = part(line.start, line.end);
        const std::int32_t left = area.left + AlignmentShift(Style(), area.Width(), TextWidth(font, shown));
        dc.SetTextColor(enabled ? textColour : GetSysColor(COLOR_GRAYTEXT));
        dc.TextOut(left, top, shown);
        // The part of the selection that falls in this line. A selection of 5 to 12 over lines
        // {0,8} and {8,13} gives 5 to 8, then 8 to 12; on a line it does not touch, e is not above
        // s.
        const int s = std::max(from, line.start), e = std::min(to, line.end);
        if (focused && e > s) {
            const std::int32_t x0 = left + TextWidth(font, part(line.start, s));
            const std::int32_t x1 = left + TextWidth(font, part(line.start, e));
            dc.FillRect({x0, top, x1, top + lineHeight}, GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            dc.TextOut(x0, top, part(s, e));
        }
        if (focused && i == caretLine) {
            // A caret standing between '\r' and '\n' lies past line.end and is drawn at the line's
            // end.
            const std::int32_t x = left + TextWidth(font, part(line.start, std::min(caret, line.end)));
            dc.FillRect({x, top, x + 1, top + lineHeight}, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
}

LResult EditControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::SetText:
        // The text messages carry a pointer to a std::string in lParam, and a null one is passed
        // over. GetText returns the length in either case.
        if (lParam)
            SetWindowText(*reinterpret_cast<const std::string*>(lParam));
        return 1;
    case msg::GetText:
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = Text();
        return static_cast<LResult>(Text().size());
    case msg::EmSetSel:
        // The signed cast brings a start of -1 through as a negative number, which SetSel takes as
        // "no selection".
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
    case msg::MouseWheel:
        if (!MultiLine())
            return DialogItemWindow::WindowProc(message, wParam, lParam);
        // A notch of the wheel is 120 and scrolls three lines. The cast keeps the delta's sign,
        // and the minus makes rolling forward go towards the text's start: 240 moves six lines up.
        ScrollLines(-static_cast<std::int16_t>(HighWord(wParam)) / 120 * 3);
        return 0;
    case msg::LButtonDown:
        if (GetFocus() != this)
            SetFocus(this);
        if (MultiLine()) {
            const std::vector<ShownLine> lines = ShownLines();
            const Point p = MousePoint(lParam);
            const Rect area = TextArea();
            const LogFont font = WindowFont(*this);
            const std::int32_t lineHeight = std::max(1, GetTextEngine().GetMetrics(font).height);
            // Division rounds towards zero, so a point slightly above the area would count as row
            // 0; -1 picks the line before topLine instead, and Changed() then scrolls it into
            // sight.
            const int row = p.y < area.top ? -1 : (p.y - area.top) / lineHeight;
            const ShownLine& line =
                lines[static_cast<std::size_t>(std::clamp(topLine + row, 0, static_cast<int>(lines.size()) - 1))];
            const std::int32_t width = TextWidth(
                font, Text().substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.end - line.start)));
            caret = CaretInLine(line, p.x - area.left - AlignmentShift(Style(), area.Width(), width));
        } else {
            caret = CaretFromX(MousePoint(lParam).x);
        }
        // A click with Shift held keeps the anchor and so extends the selection to the clicked
        // place.
        if (!IsKeyDown(vk::Shift))
            anchor = caret;
        Changed();
        return 0;
    case msg::SetFocus:
        // Caret and highlight depend on the focus, so gaining or losing it needs a repaint.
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
