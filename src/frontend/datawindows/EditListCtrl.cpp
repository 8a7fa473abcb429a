/*
 * Edits list cells through one reusable box whose loss of focus is what writes the text back. A
 * click reaches BeginEdit, which notes the cell and opens the box; when the box loses the focus it
 * calls CommitEdit, which passes the text through ValidateEdit to CommitCell. The box's
 * m_commitOnClose decides whether that happens, and the list's m_editRow and m_editColumn have to
 * name the old cell until it has.
 */
#include "frontend/datawindows/EditListCtrl.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/sound.h"

namespace {

constexpr uint8_t kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B;


// An empty text passes, so a number box may be cleared.
bool IsDigits(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// ---- the edit box ----

bool ListCtrlSubItemEdit::Open(const platform::Rect& rect, const std::string& text, EditListCtrl& list)
{
    namespace st = platform::styles;
    m_list = &list;
    const platform::Rect box{rect.left + 4, rect.top, rect.right, rect.bottom};
    if (!platform::CreateControlWindow(*this, 0, "", st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER, box, &list,
                                       kControlId))
        return false;
    platform::SendMessage(Handle(), platform::msg::SetFont,
                          platform::SendMessage(list.Handle(), platform::msg::GetFont, 0, 0), 0);
    SetWindowText(text);
    SetSel(0, -1);
    platform::SetFocus(this);
    // Set last, once the box stands with its text and the focus; from here on losing the focus
    // commits.
    m_commitOnClose = true;
    return true;
}

void ListCtrlSubItemEdit::OnEditChar(uint8_t character)
{
    // A true answer may mean that this same object was closed and opened again over another cell,
    // so nothing is touched after it.
    if (m_list && m_list->HandleEditKey(character))
        return;
    if (character == kEnter || character == kEscape) {
        // The flag is set before the window goes, because the KillFocus that comes with its
        // destruction reads it.
        m_commitOnClose = character == kEnter;
        platform::DestroyWindow(*this);
        return;
    }
    OnChar(character);
}

platform::LResult ListCtrlSubItemEdit::WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::GetDlgCode:
        // Keeps a surrounding dialog from taking Tab, Enter and Escape for its own navigation.
        return platform::DLGC_WANTALLKEYS;
    case msg::Char:
        // Tab and Escape come as key presses: the platform makes no characters of them
        if (wParam == kTab || wParam == kEscape)
            return 0;
        // Enter arrives here as a character; the key presses below cover only Tab and Escape.
        OnEditChar(static_cast<uint8_t>(wParam));
        return 0;
    case msg::KeyDown:
        if (wParam == platform::vk::Tab) {
            OnEditChar(kTab);
            return 0;
        }
        if (wParam == platform::vk::Escape) {
            OnEditChar(kEscape);
            return 0;
        }
        break;
    case msg::KillFocus: {
        // so a click elsewhere commits, Enter commits and Escape abandons
        platform::EditControl::WindowProc(message, wParam, lParam);
        if (m_commitOnClose && m_list) {
            // Cleared before the commit, so a second loss of focus cannot write twice. The commit
            // comes before DestroyWindow because it reads the text from the box. A text that
            // ValidateEdit refuses is dropped: the box closes all the same and the cell stays as
            // it was.
            m_commitOnClose = false;
            m_list->CommitEdit();
        }
        platform::DestroyWindow(*this);
        return 0;
    }
    default:
        break;
    }
    return platform::EditControl::WindowProc(message, wParam, lParam);
}

void ListCtrlSubItemNumberEdit::OnEditChar(uint8_t character)
{
    // Control characters pass, so Backspace (0x08) still works, while 'a' (0x61) is dropped.
    if (character >= 0x20 && character != 0x7F && (character < '0' || character > '9'))
        return; // a letter typed goes nowhere
    ListCtrlSubItemEdit::OnEditChar(character);
}

void ListCtrlSubItemNumberEdit::CheckText()
{
    const std::string& text = GetWindowText();
    if (IsDigits(text)) {
        m_lastAccepted = text;
        return;
    }
    platform::Beep();
    // With "12" accepted, a paste giving "12x" returns to "12". The restored text is itself digits
    // or empty, so a change notice it raises passes the check and the exchange ends.
    SetWindowText(m_lastAccepted);
}

platform::LResult ListCtrlSubItemNumberEdit::WindowProc(uint32_t message, platform::WParam wParam,
                                                        platform::LParam lParam)
{
    // each edit starts from the cell's own text
    if (message == platform::msg::Create)
        m_lastAccepted.clear();
    if (message == platform::msg::Reflect + platform::msg::Command &&
        platform::HighWord(wParam) == platform::EN_CHANGE) {
        CheckText();
        return 0;
    }
    return ListCtrlSubItemEdit::WindowProc(message, wParam, lParam);
}

// ---- the list ----

EditListCtrl::EditListCtrl() = default;

EditListCtrl::~EditListCtrl()
{
    // the box goes first, without writing into a list that is going
    if (m_editor && m_editor->IsCreated()) {
        platform::DestroyWindow(*m_editor);
    }
}

std::unique_ptr<ListCtrlSubItemEdit> EditListCtrl::CreateEditor() { return std::make_unique<ListCtrlSubItemEdit>(); }

bool EditListCtrl::CanEditCell(int, int) { return true; }

bool EditListCtrl::ValidateEdit(const std::string&) { return true; }

bool EditListCtrl::HandleEditKey(uint32_t character)
{
    if (character != kTab)
        return false;
    // From row 3 Tab goes to 4 and Shift+Tab to 2; in a list of five rows Tab from row 4 gives 5
    // and ends the edit.
    const int target = m_editRow + (platform::IsKeyDown(platform::vk::Shift) ? -1 : 1);
    if (target < 0 || target >= GetItemCount()) {
        platform::Beep(0, 0);
        // the edit ends, committed, as the list takes the focus
        platform::SetFocus(this);
        return true;
    }
    BeginEdit(target, m_editColumn);
    return true;
}

int EditListCtrl::ColumnAt(int32_t x) const
{
    platform::Rect heading;
    // With headings ending at 50 and 120, x = 50 gives column 0, 51 gives column 1 and 121 gives
    // -1.
    for (int c = 0; c < GetColumnCount(); ++c)
        if (GetHeaderItemRect(c, heading) && heading.right >= x)
            return c;
    return -1;
}

platform::Rect EditListCtrl::GetCellRect(int row, int column) const
{
    platform::Rect bounds, heading;
    // A row or column that does not exist gives an empty rectangle.
    if (!GetItemRect(row, bounds, LVIR_BOUNDS) || !GetHeaderItemRect(column, heading))
        return {};
    return {heading.left, bounds.top, heading.right, bounds.bottom};
}

void EditListCtrl::BeginEdit(int row, int column)
{
    // an open box commits as it loses the focus
    platform::SetFocus(this);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Read after the focus change, since committing the open box may have rewritten this very
    // cell. The row and column are replaced only now for the same reason: that commit still needed
    // the old ones.
    const std::string text = GetItemText(row, column);
    m_editRow = row;
    m_editColumn = column;
    const platform::Rect cell = GetCellRect(row, column);
    // Made once and reused by later edits. A subclass whose CreateEditor returns null gets the row
    // selected and no box.
    if (!m_editor)
        m_editor = CreateEditor();
    if (m_editor)
        m_editor->Open(cell, text, *this);
}

bool EditListCtrl::CommitEdit()
{
    if (!m_editor)
        return false;
    const std::string text = m_editor->GetWindowText();
    if (!ValidateEdit(text))
        return false;
    return CommitCell(m_editRow, m_editColumn, text);
}

bool EditListCtrl::CommitCell(int row, int column, const std::string& text) { return SetItemText(row, column, text); }

platform::LResult EditListCtrl::WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::LButtonDown) {
        // Taken before the hit test, so an open box commits even when the click lands below the
        // last row or on a cell that cannot be edited.
        platform::SetFocus(this);
        const platform::Point p = platform::MousePoint(lParam);
        // anywhere along a row counts as on it
        const int row = HitTest({5, p.y});
        if (row < 0)
            return 0;
        const int column = ColumnAt(p.x);
        if (column >= 0 && CanEditCell(row, column)) {
            BeginEdit(row, column);
            return 0;
        }
        SelectAt(p);
        return 0;
    }
    return platform::ListViewControl::WindowProc(message, wParam, lParam);
}
