/*
 * Shows a table of named values in an owner-drawn combo box whose rows hold only placeholder text.
 * What a row means is worked out from its position each time, by walking the table past the hidden
 * items, so the row count has to match the number of visible items. m_value keeps the current
 * value apart from the window's selection, which lets value, hidden flags and field height be set
 * before a window exists; PreSubclassWindow then applies them.
 */
#include "frontend/datawindows/EnumComboBoxCtrl.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

namespace {

constexpr const char* kPlaceholder = "Enum Item";

} // namespace

// Starts on the first item's value, or on kSeparator when the table is null or empty. The flags
// are zeroed, so every item begins visible.
EnumComboBoxCtrl::EnumComboBoxCtrl(const EnumComboItem* items, uint32_t count)
    : m_value(count > 0 && items ? items[0].value : kSeparator),
      m_count(items ? count : 0),
      m_items(items),
      m_hidden(new uint8_t[count > 0 ? count : 1]())
{
}

EnumComboBoxCtrl::~EnumComboBoxCtrl() = default;

// With the second of three items hidden, position 1 passes item 0, skips item 1 and returns index
// 2; position 2 returns -1.
int EnumComboBoxCtrl::GetIndexAt(int position) const
{
    if (position < 0)
        return -1;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_hidden[i])
            continue;
        if (position-- == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int32_t EnumComboBoxCtrl::GetValueAt(int position) const
{
    const int index = GetIndexAt(position);
    // kSeparator also stands for "no item here", so callers treat a position out of range like a
    // separator.
    return index < 0 ? kSeparator : m_items[index].value;
}

// The inverse of GetIndexAt, by value. Separators take up a position but are never matched: in 10,
// separator, 20 the value 20 is at 2, or at 1 once 10 is hidden.
int EnumComboBoxCtrl::GetVisiblePosition(int32_t value) const
{
    int position = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_hidden[i])
            continue;
        if (m_items[i].value == value && value != kSeparator)
            return position;
        ++position;
    }
    return -1;
}

int EnumComboBoxCtrl::GetTableIndex(int32_t value) const
{
    // Separators share one value, so none can be singled out, and SetItemHidden leaves them alone.
    if (value == kSeparator)
        return -1;
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_items[i].value == value)
            return static_cast<int>(i);
    return -1;
}

void EnumComboBoxCtrl::SetValue(int32_t value)
{
    // Stored even when no visible item has it; the position is then -1 and the field shows no
    // selection.
    m_value = value;
    if (IsCreated())
        SetCurSel(GetVisiblePosition(value));
}

bool EnumComboBoxCtrl::IsItemHidden(int32_t value) const
{
    const int index = GetTableIndex(value);
    return index >= 0 && m_hidden[index] != 0;
}

void EnumComboBoxCtrl::SetItemHidden(int32_t value, bool hidden)
{
    const int index = GetTableIndex(value);
    // An unchanged flag must stop here, or a row would be added or deleted with no item to match
    // it.
    if (index < 0 || (m_hidden[index] != 0) == hidden)
        return;
    // Taken before the flag changes, because a hidden item has no position.
    const int position = GetVisiblePosition(value);
    // Noted before the rows change. If the item being hidden is the current one, the last step
    // finds no position and empties the field, while m_value stays.
    const bool showedCurrent = IsCreated() && GetCurSel() >= 0;
    // Changed before the rows, so a measure or draw they set off already reads positions by the
    // new flags.
    m_hidden[index] = hidden ? 1 : 0;
    if (!IsCreated())
        return;
    if (hidden)
        DeleteString(position);
    else
        AddString(kPlaceholder);
    // Rows show what their position holds: a row added at the end moves every
    // later item down one, so the field is set again on the current value.
    if (showedCurrent)
        SetCurSel(GetVisiblePosition(m_value));
}

void EnumComboBoxCtrl::SetReadOnly(bool readOnly)
{
    // The window's enabled state is the only record of read-only, so without a window the call
    // leaves no trace.
    if (!IsCreated())
        return;
    platform::EnableWindow(Handle(), !readOnly);
    platform::InvalidateRect(*this, nullptr, true);
}

bool EnumComboBoxCtrl::IsReadOnly() const { return IsCreated() && !platform::IsWindowEnabled(Handle()); }

void EnumComboBoxCtrl::SetSelectionFieldHeight(int32_t pixels)
{
    m_selectionFieldHeight = pixels;
    // Index -1 addresses the selection field, not a row of the list.
    if (IsCreated())
        platform::ComboBoxControl::SetItemHeight(-1, pixels);
}

void EnumComboBoxCtrl::PreSubclassWindow()
{
    ResetContent();
    // one row for each item that shows: the hidden flags outlive the window
    for (uint32_t i = 0; i < m_count; ++i)
        if (!m_hidden[i])
            AddString(kPlaceholder);
    platform::ComboBoxControl::SetItemHeight(-1, m_selectionFieldHeight);
    SetCurSel(GetVisiblePosition(m_value));
}

void EnumComboBoxCtrl::MeasureItem(platform::MeasureItemStruct& measure)
{
    measure.itemHeight = GetValueAt(measure.itemId) == kSeparator ? m_separatorHeight : m_itemHeight;
}

void EnumComboBoxCtrl::DrawItem(const platform::DrawItemStruct& draw)
{
    platform::DeviceContext& dc = *draw.dc;
    const int saved = dc.SaveDC();
    dc.SelectFont(platform::WindowFont(Parent() ? *Parent() : static_cast<const platform::Window&>(*this)));
    // A position without an item reads as a separator too: plain background, no highlight, no
    // text.
    const bool separator = GetValueAt(draw.itemId) == kSeparator;
    const bool selected = (draw.itemState & platform::ODS_SELECTED) != 0 && !separator;
    dc.FillRect(draw.rect, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
    dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    dc.SetBkMode(platform::BkMode::Transparent);
    DrawItemContent(dc, draw.itemId, draw.rect);
    dc.RestoreDC(saved);
}

void EnumComboBoxCtrl::DrawItemContent(platform::DeviceContext& dc, int position, const platform::Rect& rect)
{
    // a position past the visible items has no name, whatever the table holds
    const int index = GetIndexAt(position);
    if (index < 0 || m_items[index].value == kSeparator || !m_items[index].name)
        return;
    platform::Rect r = rect;
    dc.DrawText(m_items[index].name, r,
                platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_LEFT | platform::DT_NOPREFIX);
}

void EnumComboBoxCtrl::OnSelectionChange()
{
    const int selected = GetCurSel();
    // no row chosen: the current value stays what it was
    if (selected < 0)
        return;
    const int32_t value = GetValueAt(selected);
    if (value == kSeparator) {
        // A separator cannot be chosen, so the selection goes back to the current value.
        SetCurSel(GetVisiblePosition(m_value));
        return;
    }
    m_value = value;
}

void EnumComboBoxCtrl::PaintReadOnly()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    dc.SelectFont(platform::WindowFont(*this));
    dc.SetBkColor(platform::GetSysColor(platform::COLOR_3DFACE));
    // A current value that is hidden or not in the table gives position -1, and no text is drawn.
    DrawItemContent(dc, GetVisiblePosition(m_value), platform::GetClientRect(*this));
    platform::EndPaint(*this, paint);
}

platform::LResult EnumComboBoxCtrl::WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Reflect + msg::DrawItem:
        DrawItem(*reinterpret_cast<const platform::DrawItemStruct*>(lParam));
        return 1;
    case msg::Reflect + msg::MeasureItem:
        MeasureItem(*reinterpret_cast<platform::MeasureItemStruct*>(lParam));
        return 1;
    // m_value is brought up to date here, so a parent that reacts to the same notice reads the new
    // choice.
    case msg::Reflect + msg::Command:
        if (platform::HighWord(wParam) == platform::CBN_SELCHANGE)
            OnSelectionChange();
        return 0; // the parent hears of it next
    case msg::Paint:
        // The box paints itself whenever it is disabled, whether through SetReadOnly or by other
        // code.
        if (!platform::IsWindowEnabled(Handle())) {
            PaintReadOnly();
            return 0;
        }
        break;
    default:
        break;
    }
    return platform::ComboBoxControl::WindowProc(message, wParam, lParam);
}

void DDX_EnumCombo(platform::DataExchange& exchange, int controlId, int32_t& value)
{
    auto* combo = dynamic_cast<EnumComboBoxCtrl*>(exchange.GetControl(controlId));
    // A missing control or one of another class leaves the value untouched in both directions.
    if (!combo)
        return;
    if (exchange.saveAndValidate)
        value = combo->GetValue();
    else
        combo->SetValue(value);
}
