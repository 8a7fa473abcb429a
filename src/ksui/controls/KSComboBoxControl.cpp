/*
 * Holds a list of strings with at most one current option and lets the user change it in two ways.
 * In the button form a left click steps forward and a right click back. In the drop-down form, set
 * up by SetDropDownList, a press on the field opens rows below it and the next press picks one or
 * just closes them. Both go through SetCurrentOption, which is silent, and then notify the parent.
 * The rows lie inside the control's own client area, which must be tall enough to hold them.
 */
#include "ksui/controls/KSComboBoxControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdint>

bool KSComboBoxControl::CreateReplacementControl(platform::Window*, const std::string& className,
                                                 const std::string&, KSControl** replacement)
{
    // The output is written only on a match; the new control is then the caller's.
    if (className != "ComboBox")
        return false;
    *replacement = new KSComboBoxControl;
    return true;
}

void KSComboBoxControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    // Template entries go after any items already added. The text is updated last, so it shows the
    // current option or "-" in place of the template's text.
    for (const std::string& entry : control.listStrings)
        items.push_back(entry);
    KSButtonControl::ReplaceControl(parent, control);
    UpdateButtonText();
}

void KSComboBoxControl::AddItem(const char* text) { items.emplace_back(text ? text : ""); }

void KSComboBoxControl::ClearAllItems()
{
    items.clear();
    if (current != -1) {
        current = -1;
        Invalidate();
    }
}

const char* KSComboBoxControl::GetItem(int index) const
{
    // An index out of range gives "", never null. Otherwise the pointer is into the stored string,
    // so use it before the items change.
    if (index < 0 || index >= GetItemCount())
        return "";
    return items[static_cast<std::size_t>(index)].c_str();
}

void KSComboBoxControl::SetCurrentOption(int index)
{
    // Anything out of range means no option, -1, shown as "-". The parent is not told; callers
    // that act for the user notify it themselves.
    if (index < -1 || index >= GetItemCount())
        index = -1;
    if (index == current)
        return;
    current = index;
    UpdateButtonText();
    if (GetParent())
        Invalidate();
}

void KSComboBoxControl::UpdateButtonText()
{
    if (current < 0 || current >= GetItemCount())
        SetControlText("-");
    else
        SetControlText(items[static_cast<std::size_t>(current)].c_str());
}

void KSComboBoxControl::Step(bool back)
{
    // on unsigned 32-bit numbers, so that from -1 a step back lands on n - 2
    const std::uint32_t n = static_cast<std::uint32_t>(items.size());
    // With three items, forward from 2 gives 3 % 3 = 0, and back from 0 gives (0 + 2) % 3 = 2. The
    // size check also avoids a modulo by zero. The parent is notified even if the option stays the
    // same, as with a single item.
    if (n > 0)
        SetCurrentOption(static_cast<int>((static_cast<std::uint32_t>(current) + (back ? n - 1 : 1)) % n));
    else
        SetCurrentOption(-1);
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ComboOptionChanged, this);
}

void KSComboBoxControl::OnButtonTriggeredLeftClick() { Step(false); }

void KSComboBoxControl::OnButtonTriggeredRightClick() { Step(true); }

// ---------------------------------------------------------------- the drop-down form

void KSComboBoxControl::SetDropDownList(int height)
{
    // Negative heights count as 0. The list is closed as well, since its rows are laid out from
    // this height.
    fieldHeight = height > 0 ? height : 0;
    listOpen = false;
    Invalidate();
}

platform::Rect KSComboBoxControl::GetFieldRect()
{
    platform::Rect r = GetClientRect();
    // The field never reaches past the client area: a height of 20 in a control 12 high gives a
    // field of 12.
    if (IsDropDownList())
        r.bottom = std::min(r.bottom, r.top + fieldHeight);
    return r;
}

platform::Rect KSComboBoxControl::GetListItemRect(int index)
{
    const platform::Rect field = GetFieldRect();
    // Rows follow the field without a gap: with a field from 0 to 20, row 2 runs from 60 to 80.
    // The index is not checked here.
    const int top = field.bottom + index * fieldHeight;
    return {field.left, top, field.right, top + fieldHeight};
}

int KSComboBoxControl::ListItemAt(platform::Point p)
{
    if (!listOpen)
        return -1;
    const platform::Rect client = GetClientRect();
    for (int i = 0; i < GetItemCount(); ++i) {
        const platform::Rect row = GetListItemRect(i);
        // Draw stops at the same limit, so a row can be picked only if it is drawn. In a client
        // area 90 high with rows of 20, the three rows ending at 40, 60 and 80 count and the
        // fourth does not.
        if (row.bottom > client.bottom)
            break; // rows past the list's height are not shown
        if (row.Contains(p))
            return i;
    }
    return -1;
}

void KSComboBoxControl::OpenList()
{
    if (!IsDropDownList() || listOpen || !IsEnabled())
        return;
    listOpen = true;
    Invalidate();
}

void KSComboBoxControl::CloseList()
{
    if (!listOpen)
        return;
    listOpen = false;
    Invalidate();
}

void KSComboBoxControl::OnListItemChosen(int index)
{
    // Covers a press outside the rows, which arrives as -1, and a press on the option already
    // chosen; neither notifies the parent.
    if (index < 0 || index >= GetItemCount() || index == current)
        return;
    SetCurrentOption(index);
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ComboOptionChanged, this);
}

KSControl* KSComboBoxControl::GetControlFromPoint(platform::Point p)
{
    // A closed list leaves the room below the field to the controls under it.
    if (IsDropDownList() && !listOpen)
        return GetFieldRect().Contains(p) ? this : nullptr;
    return KSButtonControl::GetControlFromPoint(p);
}

void KSComboBoxControl::OnLButtonDown(platform::Point p)
{
    if (!IsDropDownList()) {
        KSLeftRightClickButtonControl::OnLButtonDown(p);
        return;
    }
    if (!listOpen) {
        if (GetFieldRect().Contains(p))
            OpenList();
        return;
    }
    // The row must be looked up before closing, because ListItemAt returns -1 for a closed list.
    const int index = ListItemAt(p);
    CloseList();
    OnListItemChosen(index);
}

void KSComboBoxControl::OnLButtonUp(platform::Point p)
{
    if (!IsDropDownList())
        KSLeftRightClickButtonControl::OnLButtonUp(p);
}

void KSComboBoxControl::OnLButtonMove(platform::Point p)
{
    // The drop-down form acts on the press alone. Passed on, a move inside the control would set
    // the pressed flag, and the release would then step to the next option.
    if (!IsDropDownList())
        KSLeftRightClickButtonControl::OnLButtonMove(p);
}

void KSComboBoxControl::OnRButtonDown(platform::Point p)
{
    if (!IsDropDownList())
        KSLeftRightClickButtonControl::OnRButtonDown(p);
    else
        CloseList();
}

void KSComboBoxControl::OnRButtonUp(platform::Point p)
{
    if (!IsDropDownList())
        KSLeftRightClickButtonControl::OnRButtonUp(p);
}

void KSComboBoxControl::OnLoseFocus()
{
    // Keeps the list from staying open over other controls once the user has gone elsewhere.
    CloseList();
    KSLeftRightClickButtonControl::OnLoseFocus();
}

void KSComboBoxControl::Draw(platform::DeviceContext& dc)
{
    if (!IsDropDownList()) {
        KSLeftRightClickButtonControl::Draw(dc);
        return;
    }
    // Font, colours and background mode change below; RestoreDC puts them back for whoever draws
    // next.
    const int saved = dc.SaveDC();
    if (font)
        dc.SelectFont(*font);
    dc.SetBkMode(platform::BkMode::Transparent);
    const platform::Color text = IsEnabled() ? 0xE0FFFF : 0x617578;
    const platform::Rect field = GetFieldRect();
    KSGraphics::DrawButtonFace(&dc, field);
    // The arrow: a downward wedge at the right end of the field.
    const int size = std::max(2, std::min(field.Height() / 2, 6));
    // In a field 20 high the size is 6: the wedge starts 14 pixels from the right edge, 7 down,
    // and its rows are 12, 10, 8, 6, 4 and 2 wide.
    const int ax = field.right - size * 2 - 2;
    const int ay = field.top + (field.Height() - size) / 2;
    for (int row = 0; row < size; ++row)
        dc.FillRect({ax + row, ay + row, ax + 2 * size - row, ay + row + 1}, text);
    dc.SetTextColor(text);
    platform::Rect caption{field.left + 3, field.top, ax - 2, field.bottom};
    dc.DrawText(GetControlText(), caption, platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
    if (listOpen) {
        const platform::Rect client = GetClientRect();
        int shown = 0;
        // Counts the rows that fit completely, so that the panel and its frame end at the last one
        // drawn.
        while (shown < GetItemCount() && GetListItemRect(shown).bottom <= client.bottom)
            ++shown;
        const platform::Rect list{field.left, field.bottom, field.right, field.bottom + shown * fieldHeight};
        KSGraphics::DrawPanelBackground(&dc, list);
        for (int i = 0; i < shown; ++i) {
            platform::Rect row = GetListItemRect(i);
            if (i == current)
                dc.FillRect(row, kListHighlight);
            row.left += 3;
            dc.SetTextColor(0xE0FFFF);
            dc.DrawText(items[static_cast<std::size_t>(i)], row,
                        platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
        }
        dc.FrameRect(list, 0x102020);
    }
    dc.RestoreDC(saved);
}
