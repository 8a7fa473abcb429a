/*
 * Builds a combo box from cooperating windows: the box, which keeps the strings, row heights and
 * selection; a popup list, whose window exists only while it is down; and, for the dropdown style
 * that allows typing, an edit child that holds the text. The list and the edit hand their input
 * back to the box, where Choose closes the list, changes the selection and tells the parent. The
 * list reads rows and heights from the box as it needs them and draws through DrawRow. Handling
 * msg::Create prepares all this: it measures the field, splits the designed height between field
 * and list, and makes the edit.
 */
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint16_t kF4 = 0x73;
// The field's sunken edge and the space inside it.
constexpr std::int32_t kFieldFrame = 3;


std::int32_t DefaultRowHeight(const Window& window)
{
    return GetTextEngine().GetMetrics(WindowFont(window)).height + 2;
}

// The button's arrow: a triangle pointing down, centred.
void DrawArrow(DeviceContext& dc, const Rect& r, Color c)
{
    // Each row loses a pixel on either side, giving widths of 7, 5, 3 and 1.
    const std::int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 - 1;
    for (int row = 0; row < 4; ++row)
        dc.FillRect({cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1}, c);
}

} // namespace

// The list that drops below the field. It holds the mouse capture while it is
// down: a click outside it closes it, a release on a row chooses the row.
class ComboBoxControl::DroppedList : public Window {
public:
    explicit DroppedList(ComboBoxControl& owner) : Window("ComboLBox"), combo(owner) {}

    int top = 0; // the first row shown
    // The highlighted row, or -1. It is only a candidate: the box's selection stays as it was
    // until Choose.
    int hot = -1;
    // Set while the box itself takes the list down, so that the loss of capture this causes does
    // not start a second close.
    bool closing = false;

    int RowAt(Point p) const
    {
        // Rows can differ in height, so the position is found by adding heights from top on. The
        // one-pixel border and the space below the last row give -1.
        const Rect client = GetClientRect(*this);
        if (!client.Inflate(-1, -1).Contains(p))
            return -1;
        std::int32_t y = 1;
        for (int i = top; i < combo.GetCount(); ++i) {
            const std::int32_t h = combo.GetItemHeight(i);
            if (p.y >= y && p.y < y + h)
                return i;
            y += h;
        }
        return -1;
    }
    Rect RowRect(int index) const
    {
        const Rect client = GetClientRect(*this);
        // Counts from the first row shown. An index above top is not placed off screen; it gets
        // the first position, y = 1.
        std::int32_t y = 1;
        for (int i = top; i < index && i < combo.GetCount(); ++i)
            y += combo.GetItemHeight(i);
        return {1, y, client.right - 1, y + combo.GetItemHeight(index)};
    }
    // Scrolls so that the row is whole in the list.
    void ShowRow(int index)
    {
        if (index < 0)
            return;
        // A row above the view becomes the first one shown.
        if (index < top)
            top = index;
        const std::int32_t height = GetClientRect(*this).Height() - 2;
        // Drops rows from the top until top to index fit. With rows of 16 and room for 50, index 5
        // seen from top 0 needs 96, then 80, 64 and 48, so top ends at 3. The loop stops at index
        // itself, so a row taller than the list is shown from its upper edge.
        while (top < index) {
            std::int32_t used = 0;
            for (int i = top; i <= index; ++i)
                used += combo.GetItemHeight(i);
            if (used <= height)
                break;
            ++top;
        }
    }
    void SetHot(int index)
    {
        // Mouse moves within one row end here without a repaint.
        if (index == hot)
            return;
        hot = index;
        ShowRow(hot);
        InvalidateRect(*this, nullptr, true);
    }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        switch (message) {
        case msg::EraseBkgnd:
            // Reports the background as done; Paint fills the whole client area, so erasing first
            // would only flicker.
            return 1;
        case msg::Paint: {
            PaintStruct ps;
            DeviceContext dc = BeginPaint(*this, ps);
            const Rect client = GetClientRect(*this);
            dc.FillRect(client, GetSysColor(COLOR_WINDOW));
            dc.FrameRect(client, GetSysColor(COLOR_WINDOWTEXT));
            dc.IntersectClipRect(client.Inflate(-1, -1));
            for (int i = top; i < combo.GetCount(); ++i) {
                const Rect r = RowRect(i);
                // Rows from here on lie wholly below the list. One that is partly visible is still
                // drawn and cut by the clip.
                if (r.top >= client.bottom)
                    break;
                combo.DrawRow(dc, i, r, i == hot ? std::uint32_t(ODS_SELECTED) : 0u);
            }
            EndPaint(*this, ps);
            return 0;
        }
        case msg::MouseMove: {
            const Point p = MousePoint(lParam);
            const int row = RowAt(p);
            // Off the rows the last highlight stays.
            if (row >= 0)
                SetHot(row);
            return 0;
        }
        case msg::LButtonDown: {
            const int row = RowAt(MousePoint(lParam));
            // The capture brings presses from anywhere in here. One on the border or below the
            // last row closes the list too.
            if (row < 0)
                combo.ShowDropDown(false);
            else
                SetHot(row);
            return 0;
        }
        case msg::LButtonUp: {
            // the release of the press that opened the list comes over the field
            // and keeps it open; over a row it chooses the row
            const int row = RowAt(MousePoint(lParam));
            if (row >= 0)
                combo.Choose(row);
            return 0;
        }
        case msg::MouseWheel: {
            const int delta = static_cast<std::int16_t>(HighWord(wParam));
            // Moves one row per message, whatever the size of the delta. The inner max keeps the
            // upper bound from being -1 for an empty list, as std::clamp needs low <= high.
            top = std::clamp(top + (delta > 0 ? -1 : 1), 0, std::max(0, combo.GetCount() - 1));
            InvalidateRect(*this, nullptr, true);
            return 0;
        }
        case msg::CaptureChanged:
            // Another window took the capture, so outside clicks would no longer arrive; the list
            // closes rather than stay up.
            if (!closing)
                combo.ShowDropDown(false);
            return 0;
        default:
            return Window::WindowProc(message, wParam, lParam);
        }
    }

    ComboBoxControl& combo;
};

// The edit field of a box that takes typing: it looks disabled with the box,
// and its Up, Down and F4 move or open the box's list.
class ComboBoxControl::FieldEdit : public EditControl {
public:
    explicit FieldEdit(ComboBoxControl& owner) : combo(owner) {}

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        // The state is copied from the box just before the edit draws, so the two agree at each
        // paint.
        if (message == msg::Paint)
            EnableWindow(Handle(), IsWindowEnabled(combo.Handle()));
        if (message == msg::KeyDown) {
            const auto key = static_cast<std::uint16_t>(wParam);
            // Return and Escape belong to the list only while it is down; otherwise they go on to
            // the edit control.
            if (key == vk::Up || key == vk::Down || key == kF4 || (combo.GetDroppedState() && (key == vk::Return || key == vk::Escape))) {
                combo.KeyDown(key);
                return 0;
            }
        }
        return EditControl::WindowProc(message, wParam, lParam);
    }

    ComboBoxControl& combo;
};

ComboBoxControl::ComboBoxControl() : DialogItemWindow("ComboBox") {}

EditControl* ComboBoxControl::GetEditControl() const { return edit.get(); }

std::string ComboBoxControl::GetWindowText() const
{
    // With an edit the text may match no row. Without one it is the selected row's text, empty
    // when nothing is selected.
    if (edit)
        return edit->GetWindowText();
    return GetLBText(selection);
}

void ComboBoxControl::SetWindowText(const std::string& text)
{
    if (!edit)
        return;
    // While this is set, the Command handler holds back CBN_EDITCHANGE, so the parent hears of
    // typing but not of text set by code.
    settingText = true;
    edit->SetWindowText(text);
    settingText = false;
}

std::pair<int, int> ComboBoxControl::GetEditSel() const
{
    return edit ? edit->GetSel() : std::pair<int, int>{0, 0};
}

void ComboBoxControl::SetEditSel(int start, int end)
{
    if (edit)
        edit->SetSel(start, end);
}

ComboBoxControl::~ComboBoxControl()
{
    if (dropped && dropped->IsCreated()) {
        // Destroys the list directly instead of through ShowDropDown, so no CBN_CLOSEUP is sent
        // from a box being destroyed, and closing keeps the list from calling back into it.
        dropped->closing = true;
        DestroyWindow(*dropped);
    }
}

bool ComboBoxControl::IsOwnerDrawn() const
{
    return (Style() & (styles::CBS_OWNERDRAWFIXED | styles::CBS_OWNERDRAWVARIABLE)) != 0;
}

int ComboBoxControl::Measure(int index)
{
    // A negative index asks for the field, any other for a row. The standard height is filled in
    // beforehand, so a parent that leaves the structure alone gets that. Before creation there is
    // no asking the parent; msg::Create measures again.
    const std::int32_t standard = index < 0 ? fieldHeight : DefaultRowHeight(*this);
    if (!IsOwnerDrawn() || !IsCreated())
        return standard;
    MeasureItemStruct measure{ODT_COMBOBOX, Id(), index, Placement().Width(), standard};
    SendToParent(*this, msg::MeasureItem, static_cast<WParam>(Id()), reinterpret_cast<LParam>(&measure));
    return std::max<std::int32_t>(1, measure.itemHeight);
}

int ComboBoxControl::InsertString(int index, const std::string& text)
{
    const int count = GetCount();
    // Any index outside the list appends, which is how AddString uses -1.
    if (index < 0 || index > count)
        index = count;
    listStrings.insert(listStrings.begin() + index, text);
    heights.insert(heights.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), heights.size()),
                   DefaultRowHeight(*this));
    // Variable rows are measured one by one. Otherwise a row placed after the first takes row 0's
    // height, so a height set for that row also holds for rows added later.
    if ((Style() & styles::CBS_OWNERDRAWVARIABLE) != 0)
        heights[static_cast<std::size_t>(index)] = Measure(index);
    else if (index > 0)
        heights[static_cast<std::size_t>(index)] = heights[0];
    // Keeps the selection on the same string: with row 2 selected, an insert at 1 makes it 3. No
    // selection, -1, is below every index and stays.
    if (selection >= index)
        ++selection;
    if (dropped && dropped->IsCreated())
        InvalidateRect(*dropped, nullptr, true);
    return index;
}

int ComboBoxControl::AddString(const std::string& text) { return InsertString(-1, text); }

int ComboBoxControl::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    listStrings.erase(listStrings.begin() + index);
    if (static_cast<std::size_t>(index) < heights.size())
        heights.erase(heights.begin() + index);
    // Deleting the selected row leaves none selected, without telling the parent; a row deleted
    // before it shifts it down by one.
    if (selection == index)
        selection = -1;
    else if (selection > index)
        --selection;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    if (dropped && dropped->IsCreated()) {
        // Keeps the highlight within the rows left: with 5 rows and the last one hot, deleting a
        // row moves it from 4 to 3. An emptied list gives -1.
        dropped->hot = std::min(dropped->hot, GetCount() - 1);
        InvalidateRect(*dropped, nullptr, true);
    }
    return GetCount();
}

void ComboBoxControl::ResetContent()
{
    listStrings.clear();
    heights.clear();
    selection = -1;
    SetWindowText("");
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

std::string ComboBoxControl::GetLBText(int index) const
{
    return index >= 0 && index < GetCount() ? listStrings[static_cast<std::size_t>(index)] : std::string();
}

int ComboBoxControl::SetCurSel(int index)
{
    const int before = selection;
    // An index outside the list clears the selection. The return value is then CB_ERR, even when
    // clearing was what the caller wanted. The parent gets no CBN_SELCHANGE from here; Choose
    // sends it.
    selection = index >= 0 && index < GetCount() ? index : -1;
    if (edit) {
        // a row shows in the field whole and selected; none empties it
        SetWindowText(GetLBText(selection));
        edit->SetSel(0, -1);
    }
    if (selection != before && IsCreated())
        InvalidateRect(*this, nullptr, true);
    if (dropped && dropped->IsCreated())
        dropped->SetHot(selection);
    return selection < 0 ? CB_ERR : selection;
}

int ComboBoxControl::SetItemHeight(int index, int height)
{
    // Heights from 1 to 255 are accepted; a negative index sets the field's height.
    if (height <= 0 || height > 255)
        return CB_ERR;
    if (index < 0) {
        fieldHeight = height;
        if (IsCreated()) {
            const Rect r = Placement();
            // The window follows the field, with the frame added above and below: a field of 18
            // makes it 18 + 2 * 3 = 24 high.
            MoveWindow(*this, {r.left, r.top, r.right, r.top + fieldHeight + 2 * kFieldFrame}, true);
        }
        return 0;
    }
    if (index >= GetCount())
        return CB_ERR;
    heights.resize(listStrings.size(), DefaultRowHeight(*this));
    heights[static_cast<std::size_t>(index)] = height;
    return 0;
}

int ComboBoxControl::GetItemHeight(int index) const
{
    if (index < 0)
        return fieldHeight;
    if (static_cast<std::size_t>(index) < heights.size())
        return heights[static_cast<std::size_t>(index)];
    return DefaultRowHeight(*this);
}

Rect ComboBoxControl::FieldRect() const
{
    const Rect client = GetClientRect(*this);
    return {client.left + kFieldFrame, client.top + kFieldFrame, ButtonRect().left - 1, client.bottom - kFieldFrame};
}

Rect ComboBoxControl::ButtonRect() const
{
    const Rect client = GetClientRect(*this);
    return {client.right - 2 - kButtonWidth, client.top + 2, client.right - 2, client.bottom - 2};
}

// The list counts as down exactly while its window exists; the DroppedList object is kept and used
// again.
bool ComboBoxControl::GetDroppedState() const { return dropped && dropped->IsCreated(); }

Window* ComboBoxControl::GetDroppedList() const { return GetDroppedState() ? dropped.get() : nullptr; }

int ComboBoxControl::DroppedRowAt(Point p) const { return GetDroppedState() ? dropped->RowAt(p) : -1; }

Rect ComboBoxControl::DroppedRowRect(int index) const
{
    return GetDroppedState() ? dropped->RowRect(index) : Rect{};
}

void ComboBoxControl::ShowDropDown(bool show)
{
    // Asking for the present state does nothing, so repeated closes send just one CBN_CLOSEUP.
    if (show == GetDroppedState() || !IsCreated())
        return;
    if (!show) {
        // Must come before the capture is released and the window destroyed, since either can send
        // CaptureChanged back to the list.
        dropped->closing = true;
        if (GetCapture() == dropped.get())
            ReleaseCapture();
        DestroyWindow(*dropped);
        dropped->closing = false;
        InvalidateRect(*this, nullptr, true);
        // Sent once the window is gone, so the parent's handler already sees the list as closed.
        NotifyParent(*this, CBN_CLOSEUP);
        return;
    }
    // Sent before the rows are counted, so a parent that fills the list in its handler gets a list
    // of the right height.
    NotifyParent(*this, CBN_DROPDOWN);
    if (!dropped)
        dropped = std::make_unique<DroppedList>(*this);
    std::int32_t rows = 0;
    for (int i = 0; i < GetCount(); ++i)
        rows += GetItemHeight(i);
    // As high as its rows, up to the designed height, yet never less than one row. Ten rows of 16
    // with a listHeight of 100 give 100; three rows give 48; an empty list gets one default row.
    const std::int32_t height = std::max(DefaultRowHeight(*this), std::min(rows, std::max(listHeight, GetItemHeight(0))));
    const Rect field = GetWindowRect(*this);
    Rect r{field.left, field.bottom, field.right, field.bottom + height + 2};
    // Opens upwards when it would pass the bottom of the screen and fits above the field; if
    // neither side has room it stays below. The extra 2 is the list's border.
    if (r.bottom > GetScreenSize().cy && field.top - r.Height() >= 0)
        r = {field.left, field.top - r.Height(), field.right, field.top};
    Window* top = this;
    while (top->Parent())
        top = top->Parent();
    dropped->top = 0;
    dropped->hot = selection;
    // a click on the list leaves the focus with the combo box
    if (!CreateWindowEx(*dropped, styles::WS_EX_TOPMOST | styles::WS_EX_NOACTIVATE, "", styles::WS_POPUP, r,
                        nullptr, 0, nullptr, top))
        return;
    // Scrolling reads the client height, so it has to wait until the window exists.
    dropped->ShowRow(selection);
    ShowWindow(*dropped, ShowState::ShownNoActivate);
    // From here on clicks anywhere reach the list, which lets it close on one outside.
    SetCapture(*dropped);
    InvalidateRect(*this, nullptr, true);
}

void ComboBoxControl::Choose(int index)
{
    // Remembered before the list closes, because the parent's CBN_CLOSEUP handler runs in between.
    // The parent gets CBN_CLOSEUP first and CBN_SELCHANGE after it. Choosing the row already
    // selected sends no CBN_SELCHANGE, though an edit field is filled with it again.
    const int before = selection;
    if (GetDroppedState())
        ShowDropDown(false);
    SetCurSel(index);
    if (selection != before)
        NotifyParent(*this, CBN_SELCHANGE);
}

void ComboBoxControl::DrawRow(DeviceContext& dc, int index, const Rect& rect, std::uint32_t state)
{
    if (!IsWindowEnabled(Handle()))
        state |= ODS_DISABLED;
    if (IsOwnerDrawn()) {
        // The parent draws with this same context, so whatever font, colours or clip it sets are
        // undone afterwards.
        const int saved = dc.SaveDC();
        DrawItemStruct draw{ODT_COMBOBOX, Id(), index, ODA_DRAWENTIRE, state, this, &dc, rect};
        SendToParent(*this, msg::DrawItem, static_cast<WParam>(Id()), reinterpret_cast<LParam>(&draw));
        dc.RestoreDC(saved);
        return;
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    // The background is filled even when there is no such row, so a field without a selection
    // shows blank. A selected row keeps its highlight colours when disabled.
    dc.FillRect(rect, GetSysColor(selected ? COLOR_HIGHLIGHT : disabled ? COLOR_3DFACE : COLOR_WINDOW));
    if (index < 0 || index >= GetCount())
        return;
    const int saved = dc.SaveDC();
    dc.SelectFont(WindowFont(*this));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    Rect text{rect.left + 2, rect.top, rect.right, rect.bottom};
    dc.DrawText(GetLBText(index), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

void ComboBoxControl::PaintField(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    const bool enabled = IsWindowEnabled(Handle());
    dc.FillRect(client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    Rect edge = client;
    dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    Rect button = ButtonRect();
    dc.FillRect(button, GetSysColor(COLOR_3DFACE));
    if (GetDroppedState()) {
        dc.FrameRect(button, GetSysColor(COLOR_3DSHADOW));
    } else {
        Rect raised = button;
        dc.DrawEdge(raised, EDGE_RAISED, BF_RECT);
    }
    DrawArrow(dc, button, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::uint32_t state = ODS_COMBOBOXEDIT;
    // The field is highlighted only while the list is up; once it drops, the highlight belongs to
    // the hot row.
    if (GetFocus() == this && !GetDroppedState())
        state |= ODS_SELECTED | ODS_FOCUS;
    if (edit)
        return; // the edit field draws itself
    const Rect field = FieldRect();
    dc.SaveDC();
    // Keeps a parent that draws outside its rectangle off the edge and the button.
    dc.IntersectClipRect(field);
    DrawRow(dc, selection, field, state);
    dc.RestoreDC(-1);
}

void ComboBoxControl::KeyDown(std::uint16_t key)
{
    // While the list is down the arrows move only the highlight and nothing is sent to the parent
    // until Return. Other keys are swallowed.
    if (GetDroppedState()) {
        switch (key) {
        case vk::Up:
            dropped->SetHot(std::max(0, dropped->hot - 1));
            return;
        case vk::Down:
            // With nothing highlighted, Down goes from -1 to row 0; in an empty list the minimum
            // is -1, no row.
            dropped->SetHot(std::min(GetCount() - 1, dropped->hot + 1));
            return;
        case vk::Return:
            if (dropped->hot >= 0)
                Choose(dropped->hot);
            else
                ShowDropDown(false);
            return;
        case vk::Escape:
        case kF4:
            ShowDropDown(false);
            return;
        default:
            return;
        }
    }
    switch (key) {
    case kF4:
        ShowDropDown(true);
        return;
    case vk::Down:
        // Alt+Down opens the list. Plain Down chooses the next row at once and tells the parent;
        // from no selection it takes row 0, and on the last row it stays.
        if (IsKeyDown(vk::Menu))
            ShowDropDown(true);
        else if (GetCount() > 0)
            Choose(std::min(GetCount() - 1, selection + 1));
        return;
    case vk::Up:
        if (GetCount() > 0)
            Choose(std::max(0, selection - 1));
        return;
    case vk::Home:
        if (GetCount() > 0)
            Choose(0);
        return;
    case vk::End:
        if (GetCount() > 0)
            Choose(GetCount() - 1);
        return;
    default:
        return;
    }
}

LResult ComboBoxControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::Create: {
        const LResult result = DialogItemWindow::WindowProc(message, wParam, lParam);
        // -1 means that creation failed, so nothing more is built.
        if (result == -1)
            return result;
        // the template's height is the field's and the dropped list's
        const std::int32_t designed = Placement().Height();
        // Set first because Measure(-1) offers the current fieldHeight as the standard that the
        // parent may change.
        fieldHeight = DefaultRowHeight(*this);
        fieldHeight = Measure(-1);
        // Strings can be added before the window exists, when the parent could not be asked; their
        // heights are worked out again here.
        heights.clear();
        for (int i = 0; i < GetCount(); ++i) {
            heights.push_back(DefaultRowHeight(*this));
            if ((Style() & styles::CBS_OWNERDRAWVARIABLE) != 0)
                heights.back() = Measure(i);
        }
        const Rect r = Placement();
        const std::int32_t shown = fieldHeight + 2 * kFieldFrame;
        // What the field does not use goes to the list: a designed height of 120 with a field of
        // 18 shows 24 and leaves 96. A design too small leaves 0, and ShowDropDown then allows for
        // one row.
        listHeight = std::max(0, designed - shown);
        MoveWindow(*this, {r.left, r.top, r.right, r.top + shown}, false);
        // The list-only style contains the dropdown style's bit, so the masked value is compared
        // whole. Testing that bit alone would give a list-only box an edit field as well. The
        // window has its final size by now, which FieldRect depends on.
        if ((Style() & styles::CBS_DROPDOWNLIST) == styles::CBS_DROPDOWN) {
            edit = std::make_unique<FieldEdit>(*this);
            if (!CreateControlWindow(*edit, 0, "", styles::WS_CHILD | styles::WS_VISIBLE, FieldRect(), this, kEditId))
                return -1;
        }
        return result;
    }
    // The list is a popup, not a child, so the box closes it itself, and does so first because
    // ShowDropDown ignores a box that is no longer created.
    case msg::Destroy:
        if (GetDroppedState())
            ShowDropDown(false);
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    case msg::SetFont: {
        const LResult result = DialogItemWindow::WindowProc(message, wParam, lParam);
        if (edit)
            SendMessage(edit->Handle(), message, wParam, lParam);
        return result;
    }
    case msg::Command:
        // what the user types in the edit field is the box's edit
        if (edit && LowWord(wParam) == kEditId && HighWord(wParam) == EN_CHANGE && !settingText)
            NotifyParent(*this, CBN_EDITCHANGE);
        return 0;
    case msg::GetText:
        if (!edit)
            return DialogItemWindow::WindowProc(message, wParam, lParam);
        // lParam points to a std::string, not a character buffer. A null one just asks for the
        // length in bytes.
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = GetWindowText();
        return static_cast<LResult>(GetWindowText().size());
    case msg::SetText:
        if (!edit)
            return DialogItemWindow::WindowProc(message, wParam, lParam);
        if (lParam)
            SetWindowText(*reinterpret_cast<const std::string*>(lParam));
        return 1;
    case msg::CbAddString:
        return lParam ? AddString(*reinterpret_cast<const std::string*>(lParam)) : CB_ERR;
    case msg::CbInsertString:
        // The cast through intptr_t keeps a negative index negative, so -1 appends. A null string
        // gives CB_ERR.
        return lParam ? InsertString(static_cast<int>(static_cast<std::intptr_t>(wParam)),
                                     *reinterpret_cast<const std::string*>(lParam))
                      : CB_ERR;
    case msg::CbDeleteString:
        return DeleteString(static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case msg::CbResetContent:
        ResetContent();
        return 0;
    case msg::CbGetCurSel:
        return selection;
    case msg::CbSetCurSel:
        return SetCurSel(static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case msg::CbShowDropDown:
        ShowDropDown(wParam != 0);
        return 1;
    case msg::CbGetDroppedState:
        return GetDroppedState();
    case msg::CbSetItemHeight:
        return SetItemHeight(static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
    case msg::CbGetItemHeight:
        return GetItemHeight(static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case msg::LButtonDown:
        if (edit) {
            // the edit field takes the focus; only the button drops the list
            if (GetFocus() != edit.get())
                SetFocus(edit.get());
            // A press beside the button does not open the list, but it does close one that is
            // down.
            if (ButtonRect().Contains(MousePoint(lParam)) || GetDroppedState())
                ShowDropDown(!GetDroppedState());
            return 0;
        }
        if (GetFocus() != this)
            SetFocus(this);
        ShowDropDown(!GetDroppedState());
        return 0;
    case msg::KeyDown:
        KeyDown(static_cast<std::uint16_t>(wParam));
        return 0;
    case msg::SetFocus:
        if (edit) {
            // The box passes the focus on, so typing reaches the edit even when a dialog gives the
            // focus to the box.
            SetFocus(edit.get());
            return 0;
        }
        [[fallthrough]];
    case msg::KillFocus:
        InvalidateRect(*this, nullptr, true);
        // Opening the list does not itself lead here, since its window is shown without being
        // activated.
        if (message == msg::KillFocus && GetDroppedState())
            ShowDropDown(false);
        return 0;
    case msg::GetDlgCode:
        // Asks the dialog to leave arrows, Return and Escape to the box, whose KeyDown needs them.
        return DLGC_WANTALLKEYS;
    case msg::EraseBkgnd: {
        DeviceContext dc = GetWindowDC(*this);
        dc.FillRect(GetClientRect(*this), GetSysColor(IsWindowEnabled(Handle()) ? COLOR_WINDOW : COLOR_3DFACE));
        return 1;
    }
    case msg::Paint: {
        PaintStruct ps;
        DeviceContext dc = BeginPaint(*this, ps);
        PaintField(dc);
        EndPaint(*this, ps);
        return 0;
    }
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
