/*
 * Shows a rating as a band name beside a percentage, and lets the user change it through two
 * short-lived windows, a drop-down list and an edit box. A left press in the control opens one or
 * the other, depending on the box it hits. The chosen window writes its result back through
 * SetValue and then destroys itself. The list lives as long as it holds the mouse capture, the
 * edit box until Enter or a loss of focus. Both keep a plain pointer to the control, so the
 * control closes them before it goes away.
 */
#include "frontend/PercentageLevelCtrl.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scenario/model/RatingBandTable.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
constexpr std::uint8_t kLevelEnter = 0x0D;
// The bit in a mouse message's wParam that says the left button is down.
constexpr platform::WParam kLevelLeftButton = 0x0001;
} // namespace

// ---- the band list ----

platform::Size PercentageLevelListBox::DragTolerance()
{
    // Worked out on the first call and kept, so a later change of the system's drag size has no
    // effect. The halves are whole pixels: a drag size of 5 gives 2.
    static const platform::Size tolerance = [] {
        const platform::Size drag = platform::GetDragSize();
        return platform::Size{drag.cx / 2, drag.cy / 2};
    }();
    return tolerance;
}

bool PercentageLevelListBox::Open(const platform::Rect& screen, platform::Point press)
{
    namespace st = platform::styles;
    // A pop-up of the screen that the control owns; a click in it leaves the focus where it is.
    if (!platform::CreateWindowEx(*this, st::WS_EX_TOPMOST | st::WS_EX_NOACTIVATE, "",
                                  st::WS_POPUP | st::WS_VISIBLE | st::WS_BORDER | platform::LBS_NOINTEGRALHEIGHT,
                                  screen, nullptr, 0, nullptr, m_control))
        return false;
    platform::SendMessage(Handle(), platform::msg::SetFont,
                          platform::SendMessage(m_control->Handle(), platform::msg::GetFont, 0, 0), 0);
    // Row i must stay band i, because Commit uses the selected row as a band index. The window
    // style therefore asks for no sorting.
    if (const RatingBandTable* bands = m_control->GetBandTable())
        for (int i = 0; i < bands->GetBandCount(); ++i)
            AddString(bands->GetLabel(i));
    m_press = press;
    m_nearPress = true;
    // From here the list also gets mouse messages from outside its window, which it needs to
    // follow a drag from the control and to notice a press elsewhere.
    platform::SetCapture(*this);
    return true;
}

void PercentageLevelListBox::Commit()
{
    // With no row selected the index is negative and the value stays as it was. The table is asked
    // for again because another one may have been bound since the list was filled. Picking the
    // band that already holds the value still sets that band's own fraction, so the percentage can
    // change.
    const int selected = GetCurSel();
    const RatingBandTable* bands = m_control->GetBandTable();
    if (selected >= 0 && bands && selected < bands->GetBandCount())
        m_control->SetValue(bands->GetBandFraction(selected));
}

platform::LResult PercentageLevelListBox::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                     platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::MouseMove: {
        const platform::Point p = platform::MousePoint(lParam);
        if ((wParam & kLevelLeftButton) && m_nearPress) {
            const platform::Size t = DragTolerance();
            // With a tolerance of 2 and a press at x = 50 the edges are 48 and 53. Leaving this
            // rectangle once clears the flag for good, even if the mouse comes back, and from then
            // on a release of the button ends the choice.
            const platform::Rect near{m_press.x - t.cx, m_press.y - t.cy, m_press.x + t.cx + 1, m_press.y + t.cy + 1};
            if (!near.Contains(p))
                m_nearPress = false;
        }
        bool outside = true;
        // The row under the mouse is selected as it moves. Outside the rows the last selection
        // stands.
        const int item = ItemFromPoint(p, outside);
        if (!outside && item >= 0)
            SetCurSel(item);
        return 0;
    }
    case msg::LButtonUp: {
        // the release of the click that opened the list leaves it open
        if (m_nearPress)
            return 0;
        // Commit must come first: releasing the capture leads to CaptureChanged, which destroys
        // the window and its selection with it. A release outside the list closes it without a
        // change.
        if (platform::GetClientRect(*this).Contains(platform::MousePoint(lParam)))
            Commit();
        platform::ReleaseCapture();
        return 0;
    }
    case msg::LButtonDown: {
        const platform::Point p = platform::MousePoint(lParam);
        m_press = p;
        m_nearPress = true;
        // A fresh press in the list chooses at once, without waiting for the release. Below the
        // last row it commits the current selection, and outside the list it only closes.
        if (platform::GetClientRect(*this).Contains(p)) {
            bool outside = true;
            const int item = ItemFromPoint(p, outside);
            if (!outside && item >= 0)
                SetCurSel(item);
            Commit();
        }
        platform::ReleaseCapture();
        return 0;
    }
    case msg::CaptureChanged:
        // The check keeps a window that is already gone from being destroyed again.
        if (IsCreated())
            platform::DestroyWindow(*this);
        return 0;
    default:
        return platform::ListBoxControl::WindowProc(message, wParam, lParam);
    }
}

// ---- the number box ----

long long PercentageLevelTextBox::ReadNumber(const std::string& text)
{
    // Reads leading blanks, one optional sign and then digits up to the first other character: "
    // 45%" gives 45, "-5" gives -5. Text without digits gives 0, which Commit accepts as a
    // percentage.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Before this step the number is at most INT_MAX, so ten times it plus a digit is about 21
        // billion at most and fits in 64 bits.
        number = number * 10 + (text[i] - '0');
        if (number > INT_MAX) {
            number = static_cast<long long>(INT_MAX) + 1; // saturated: never a percentage
            break;
        }
    }
    return negative ? -number : number;
}

bool PercentageLevelTextBox::Open(const platform::Rect& rect, const std::string& text)
{
    namespace st = platform::styles;
    if (!platform::CreateControlWindow(*this, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER, rect, m_control,
                                       PercentageLevelCtrl::kTextBoxId))
        return false;
    // the dialog's font
    platform::Window* dialog = m_control->Parent();
    platform::SendMessage(Handle(), platform::msg::SetFont,
                          platform::SendMessage((dialog ? dialog : m_control)->Handle(), platform::msg::GetFont, 0, 0),
                          0);
    SetWindowText(text);
    // Selects the whole text, so that typing replaces it.
    SetSel(0, -1);
    // Until this is set Commit does nothing, so a loss of focus during the set-up cannot store a
    // value.
    m_open = true;
    platform::SetFocus(this);
    return true;
}

void PercentageLevelTextBox::Commit()
{
    if (!m_open)
        return;
    // Cleared before the window is destroyed: destroying a box that has the focus brings
    // KillFocus, which calls Commit again, and that second call must return at once.
    m_open = false;
    const long long number = ReadNumber(GetWindowText());
    // 45 is stored as 45/100. A number such as 101 or -5 is dropped and the old value stays, but
    // the box closes all the same.
    if (number >= 0 && number <= 100)
        m_control->SetValue(CPodFloat::Ratio(static_cast<int>(number), 100));
    platform::DestroyWindow(*this);
}

platform::LResult PercentageLevelTextBox::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                     platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::GetDlgCode:
        // Claims every key, so that the dialog does not take Enter for its default button.
        return platform::DLGC_WANTALLKEYS;
    case msg::Char:
        if (wParam == kLevelEnter) {
            Commit();
            return 0;
        }
        break;
    case msg::KeyDown:
        // the key or its character, whichever comes first; the box is gone after either
        if (wParam == platform::vk::Return) {
            Commit();
            return 0;
        }
        break;
    case msg::KillFocus: {
        // The base class handles the message first, while the window still exists; Commit destroys
        // it.
        platform::EditControl::WindowProc(message, wParam, lParam);
        Commit();
        return 0;
    }
    default:
        break;
    }
    return platform::EditControl::WindowProc(message, wParam, lParam);
}

// ---- the control ----

bool PercentageLevelCtrl::RegisterWindowClass()
{
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<PercentageLevelCtrl>(); });
}

PercentageLevelCtrl::PercentageLevelCtrl() : CustomCtrl(kClassName) {}

// Does nothing if the Destroy message has already closed both windows, since each is tested with
// IsCreated.
PercentageLevelCtrl::~PercentageLevelCtrl() { CloseOpenWindows(); }

void PercentageLevelCtrl::CloseOpenWindows()
{
    // the list is the screen's pop-up, not a child: it goes with the control
    if (m_list && m_list->IsCreated()) {
        // Releasing the capture makes the list destroy itself through CaptureChanged, hence the
        // second test before DestroyWindow.
        if (platform::GetCapture() == m_list.get())
            platform::ReleaseCapture();
        if (m_list->IsCreated())
            platform::DestroyWindow(*m_list);
    }
    if (m_textBox && m_textBox->IsCreated())
        platform::DestroyWindow(*m_textBox);
}

void PercentageLevelCtrl::SetValue(CPodFloat value)
{
    m_value = value;
    // A value set before the window exists is only stored, and the first paint shows it. The
    // parent is not notified; it has to ask for the value.
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

void PercentageLevelCtrl::SetReadOnly(bool readOnly)
{
    if (readOnly == IsReadOnly())
        return;
    // The state is kept in the window style alone, so there is no separate flag to keep in step.
    SetStyle(readOnly ? (Style() | kReadOnly) : (Style() & ~kReadOnly));
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

PercentageLevelListBox* PercentageLevelCtrl::GetOpenList() const
{
    // The object outlives its window until the next opening, so a pointer that is not null does
    // not yet mean an open list.
    return m_list && m_list->IsCreated() ? m_list.get() : nullptr;
}

PercentageLevelTextBox* PercentageLevelCtrl::GetOpenTextBox() const
{
    return m_textBox && m_textBox->IsCreated() ? m_textBox.get() : nullptr;
}

std::string PercentageLevelCtrl::FormatValue(CPodFloat value)
{
    char text[16];
    // Halves round up: 0.125 becomes 12.5 + 0.5 = 13 and prints as " 13%". The padding to three
    // digits keeps the text at four characters from 0 to 100 per cent.
    std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(std::floor(value.ToFloat() * 100.0 + 0.5)));
    return text;
}

void PercentageLevelCtrl::GetBoxes(const platform::Rect& client, platform::Rect& band, platform::Rect& value) const
{
    band = client;
    value = client;
    // The value box is 30 pixels wide with a gap of 5. For a client 100 wide the band runs from 0
    // to 65 and the value from 70 to 100, or with the value at the left from 35 to 100 and from 0
    // to 30.
    if (Style() & kValueAtLeft) {
        band.left += 35;
        value.right = value.left + 30;
    } else {
        band.right -= 35;
        value.left = value.right - 30;
    }
}

void PercentageLevelCtrl::OpenBandList(platform::Point press)
{
    if (GetOpenList() || !m_bands)
        return;
    const platform::Rect control = platform::GetWindowRect(*this);
    platform::Rect list{control.left, control.bottom, control.right, control.bottom + PercentageLevelListBox::kHeight};
    // Opens upwards when there is no room below. On a screen 768 high, a control from 720 to 740
    // would need a list down to 807, so the list goes from 653 to 720.
    if (list.bottom > platform::GetScreenSize().cy)
        list = {control.left, control.top - PercentageLevelListBox::kHeight, control.right, control.top};
    m_list.reset(); // a closed list's window is gone; a new one each time
    m_list = std::make_unique<PercentageLevelListBox>(*this);
    // The press is turned into the list's coordinates, in which its later mouse messages arrive.
    // It lies outside the list: with the list's top at 120, a press at screen y = 110 becomes -10.
    const platform::Point screen = platform::ClientToScreen(*this, press);
    if (!m_list->Open(list, {screen.x - list.left, screen.y - list.top}))
        m_list.reset();
}

void PercentageLevelCtrl::OpenTextBox(const platform::Rect& valueBox)
{
    if (GetOpenTextBox())
        return;
    m_textBox.reset();
    m_textBox = std::make_unique<PercentageLevelTextBox>(*this);
    char text[16];
    // Rounds as FormatValue does but leaves out the padding and the sign. Closing the box unedited
    // therefore stores the rounded figure: 0.125 is offered as 13 and comes back as 0.13.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::floor(m_value.ToFloat() * 100.0 + 0.5)));
    if (!m_textBox->Open(valueBox, text))
        m_textBox.reset();
}

platform::LResult PercentageLevelCtrl::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    switch (message) {
    case platform::msg::LButtonDown: {
        // a read-only control ignores the mouse
        if (IsReadOnly())
            return 0;
        const platform::Point p = platform::MousePoint(lParam);
        platform::Rect band, value;
        // Paint uses the same boxes, so the areas that react are those drawn. A press in the gap
        // between them does nothing.
        GetBoxes(platform::GetClientRect(*this), band, value);
        if (band.Contains(p))
            OpenBandList(p);
        else if (value.Contains(p))
            OpenTextBox(value);
        return 0;
    }
    case platform::msg::Destroy:
        CloseOpenWindows();
        break;
    default:
        break;
    }
    return CustomCtrl::WindowProc(message, wParam, lParam);
}

void PercentageLevelCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    // Filled before the table is tested, so a control without bands shows as plain background.
    dc.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
    if (!m_bands)
        return;
    platform::Rect band, value;
    GetBoxes(client, band, value);
    const platform::Color fill =
        IsReadOnly() ? platform::RGB(192, 192, 192) : platform::GetSysColor(platform::COLOR_WINDOW);
    for (platform::Rect box : {band, value}) {
        dc.Draw3dRect(box, platform::GetSysColor(platform::COLOR_3DSHADOW),
                      platform::GetSysColor(platform::COLOR_3DHIGHLIGHT));
        dc.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, fill);
    }
    // The parent's font, which the edit box also takes, so the number looks the same while it is
    // typed.
    dc.SelectFont(platform::WindowFont(Parent() ? *Parent() : *this));
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(platform::GetSysColor(platform::COLOR_WINDOWTEXT));
    dc.TextOut(band.left + 2, band.top + 1, m_bands->GetLabelFor(m_value));
    if (!IsReadOnly()) {
        // The drop-down arrow in a square as high as the box.
        const int side = band.Height() - 2;
        // In a band box from 0 to 65 and 20 high the side is 18 and the square runs from 46 to 64,
        // just inside the frame. Its centre is x = 55, y = 10, and the triangle points down from
        // (52, 9) and (58, 9) to (55, 12).
        const platform::Rect arrow{band.right - 1 - side, band.top + 1, band.right - 1, band.bottom - 1};
        dc.FillRect(arrow, platform::GetSysColor(platform::COLOR_3DFACE));
        // The two colours are swapped against those of the boxes, so the button looks raised and
        // the boxes sunken.
        dc.Draw3dRect(arrow, platform::GetSysColor(platform::COLOR_3DHIGHLIGHT),
                      platform::GetSysColor(platform::COLOR_3DSHADOW));
        const int cx = arrow.left + arrow.Width() / 2, cy = arrow.top + arrow.Height() / 2;
        dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0)});
        dc.SelectBrush({platform::BrushStyle::Solid, platform::RGB(0, 0, 0)});
        dc.Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
    }
    dc.TextOut(value.left + 2, value.top + 1, FormatValue(m_value));
}

void DDX_PercentageLevel(platform::DataExchange& exchange, int controlId, CPodFloat& value)
{
    // The cast gives null for a missing control or one of another kind, and the field then keeps
    // its value.
    auto* control = dynamic_cast<PercentageLevelCtrl*>(exchange.GetControl(controlId));
    if (!control)
        return;
    if (exchange.saveAndValidate)
        value = control->GetValue();
    else
        control->SetValue(value);
}
