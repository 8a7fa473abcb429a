#pragma once
// The standard controls that templates and windows place as child windows:
// pictures ("Static" with SS_BITMAP), the single-line edit box ("Edit"), the
// drop-down list ("ComboBox", also owner-drawn with rows of their own heights)
// and the report list view with its header ("SysListView32").
//
// A control tells its parent what happened by messages (a command with the
// control's id and a notification code, the draw and measure requests of its
// owner-drawn rows). It offers each one to itself first as msg::Reflect + the
// message, so that a control class handles its own before the parent does.
#include "platform/dc.h"
#include "platform/dialog_host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Notification codes in the high word of a command's wParam.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_EDITCHANGE = 5; // the user changed the edit field's text
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int CB_ERR = -1;
constexpr WParam IMAGE_BITMAP = 0;

inline WParam CommandWParam(int id, int code)
{
    return static_cast<WParam>((static_cast<std::uint32_t>(id) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(code) & 0xFFFFu) << 16));
}

// Owner drawing: what is drawn, and in which state.
constexpr std::uint32_t ODT_LISTBOX = 2;
constexpr std::uint32_t ODT_COMBOBOX = 3;
enum OwnerDrawAction : std::uint32_t { ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4 };
enum OwnerDrawState : std::uint32_t {
    ODS_SELECTED = 0x1,
    ODS_DISABLED = 0x4,
    ODS_FOCUS = 0x10,
    ODS_COMBOBOXEDIT = 0x1000, // the selection field, not a row of the list
};
struct MeasureItemStruct {
    std::uint32_t controlType = 0;
    std::int32_t controlId = 0;
    std::int32_t itemId = -1;
    std::int32_t itemWidth = 0;
    std::int32_t itemHeight = 0; // the default in, the answer out
};
struct DrawItemStruct {
    std::uint32_t controlType = 0;
    std::int32_t controlId = 0;
    std::int32_t itemId = -1; // -1: no row (an empty selection field)
    std::uint32_t itemAction = ODA_DRAWENTIRE;
    std::uint32_t itemState = 0;
    Window* item = nullptr;
    DeviceContext* dc = nullptr;
    Rect rect;
};

// The message to the control as msg::Reflect + message, then, unless the
// control answered it (nonzero) or always is set, to its parent. Answers the
// answer that counted.
LResult SendToParent(Window& control, std::uint32_t message, WParam wParam, LParam lParam, bool always = false);
// A command notification: the control's id and the code, the control's handle.
void NotifyParent(Window& control, int code);

// The colours a control paints in, as its parent answers a CtlColor message.
struct ControlColours {
    Color text;
    Color fill;
};
// Sets the dc's text and background colours to the usual ones, asks the
// control itself and then its parent with the message, and answers the text
// colour the dc then holds and the solid brush's colour answered, or the usual fill.
ControlColours AskControlColours(Window& control, std::uint32_t message, DeviceContext& dc, Color text, Color fill);

// The font a window was given (WM_SETFONT), or the dialogs' default.
LogFont WindowFont(const Window& window);

// ---- static ----

class StaticControl : public DialogItemWindow {
public:
    StaticControl();
    ~StaticControl() override;

    // The picture shown with SS_BITMAP, or null.
    Image* GetBitmap() const { return shown; }
    // Shows the bitmap (null: none) and answers the one shown before. The
    // picture that the template named is loaded when the window is made and
    // belongs to the control while it shows it; once replaced it is the
    // caller's, as every bitmap set here stays the caller's. STM_SETIMAGE
    // comes here too.
    virtual Image* SetBitmap(Image* bitmap);
    // True while the bitmap is the template's picture that the control still owns.
    bool OwnsBitmap(const Image* bitmap) const { return bitmap && bitmap == templatePicture.get(); }

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    bool IsPicture() const { return (Style() & styles::SS_TYPEMASK) == styles::SS_BITMAP; }
    void LoadTemplatePicture();
    Image* Show(Image* bitmap);

    std::unique_ptr<Image> templatePicture;
    Image* shown = nullptr;
};

// ---- button ----

// What makes a button's click: the press on it (taking the capture), the
// pointer leaving and coming back, and the release over it. Track takes the
// mouse messages and answers true for those it handled, with clicked set on a
// release over the window; a window that ignores presses passes canPress false.
class ClickTracker {
public:
    bool Track(Window& window, std::uint32_t message, LParam lParam, bool canPress, bool& clicked);
    // Held down with the pointer on it: the pressed look.
    bool IsPressed() const { return pressed && over; }

private:
    bool pressed = false; // the button went down on it and the capture is held
    bool over = false;
};

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

// "Button" of the standard kinds: push buttons, check boxes, radio buttons and
// group boxes, drawn as template dialogs draw them. A click (press and release
// over it) tells the parent with BN_CLICKED; the automatic kinds check
// themselves first, an automatic radio button clearing the others of its group.
class ButtonControl : public DialogItemWindow {
public:
    ButtonControl();

    int GetCheck() const { return checked ? BST_CHECKED : BST_UNCHECKED; }
    void SetCheck(int state);

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    std::uint32_t Kind() const;
    void Click();
    void PaintButton();

    bool checked = false;
    ClickTracker click;
};

// ---- edit box ----

class EditControl : public DialogItemWindow {
public:
    EditControl();

    const std::string& GetWindowText() const { return Text(); }
    // Replaces the whole text, the caret after it; tells the parent of the change.
    void SetWindowText(const std::string& text);
    // Selects from start to end (-1: the end of the text); the caret at the end.
    void SetSel(int start, int end);
    std::pair<int, int> GetSel() const { return {std::min(anchor, caret), std::max(anchor, caret)}; }
    // Puts the text in place of the selection and tells the parent of the change.
    void ReplaceSel(const std::string& text);
    // The clipboard's text in place of the selection: a single-line box takes
    // it up to its first line break.
    void Paste();
    void Copy() const;
    void Cut();

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    // A typed character: printable ones replace the selection, Backspace
    // deletes, Ctrl+A, C, V and X select all, copy, paste and cut; Enter,
    // Escape and Tab do nothing in a single-line box; a multi-line box
    // takes Enter as a line break "\r\n".
    virtual void OnChar(std::uint8_t character);

private:
    void KeyDown(std::uint16_t key);
    void Changed();
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }
    Rect TextArea() const;
    int CaretFromX(std::int32_t x) const;

    // A multi-line box's text as shown: words wrapped at the box's width.
    struct ShownLine {
        int start = 0, end = 0; // [start, end) in the text, no line break
    };
    bool MultiLine() const;
    std::vector<ShownLine> ShownLines() const;
    int ShownLineOf(const std::vector<ShownLine>& lines, int position) const;
    int VisibleLineCount() const;
    int CaretInLine(const ShownLine& line, std::int32_t x) const;
    void ScrollLines(int by);
    bool MultiLineKey(std::uint16_t key, bool extend);
    void PaintLines(DeviceContext& dc, Color textColour, bool enabled);

    int anchor = 0; // the selection runs from the anchor to the caret
    int caret = 0;
    std::int32_t scroll = 0; // pixels of the text hidden on the left
    int topLine = 0;         // a multi-line box's first line shown
    std::int32_t wantX = -1; // the column Up and Down keep, -1: the caret's own
};

// ---- combo box ----

// The drop-down list: a selection field with its button, and a list that drops
// below it. With CBS_OWNERDRAWVARIABLE each row's height is asked for when it
// is added and the field and the rows are drawn by whoever answers the draw
// requests (the control itself, by reflection, or its parent). With
// CBS_DROPDOWN the field is an edit box of its own (id kEditId) that the user
// types in; a row chosen puts its text there, all of it selected.
class ComboBoxControl : public DialogItemWindow {
public:
    static constexpr std::int32_t kButtonWidth = 16;
    static constexpr std::int32_t kEditId = 1001;

    ComboBoxControl();
    ~ComboBoxControl() override;

    int GetCount() const { return static_cast<int>(listStrings.size()); }
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    std::string GetLBText(int index) const;
    int GetCurSel() const { return selection; }
    // -1 clears the field; answers the selection, CB_ERR for a row that is not there.
    int SetCurSel(int index);
    // Row -1 is the selection field, whose height sizes the window.
    int SetItemHeight(int index, int height);
    int GetItemHeight(int index) const;
    void ShowDropDown(bool show);
    bool GetDroppedState() const;
    bool IsOwnerDrawn() const;

    // The edit field of a CBS_DROPDOWN box, else null.
    EditControl* GetEditControl() const;
    // The field's text: the edit field's, else the selected row's.
    std::string GetWindowText() const;
    // Sets the edit field's text without telling the parent of an edit.
    void SetWindowText(const std::string& text);
    // The edit field's selection (from, to); (0, 0) without one.
    std::pair<int, int> GetEditSel() const;
    void SetEditSel(int start, int end);

    // Where the field and the button lie, client coordinates.
    Rect FieldRect() const;
    Rect ButtonRect() const;
    // The dropped list's window while it is down, else null.
    Window* GetDroppedList() const;
    // The dropped list's row at a point of its client area, -1 for none.
    int DroppedRowAt(Point p) const;
    // A row's rectangle in the dropped list's client coordinates.
    Rect DroppedRowRect(int index) const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

private:
    class DroppedList;
    friend class DroppedList;
    class FieldEdit;
    friend class FieldEdit;

    int Measure(int index);
    void PaintField(DeviceContext& dc);
    void DrawRow(DeviceContext& dc, int index, const Rect& rect, std::uint32_t state);
    // A row chosen in the list or by the keys: the selection moves, the parent hears of it.
    void Choose(int index);
    void KeyDown(std::uint16_t key);

    int selection = -1;
    std::vector<std::int32_t> heights;
    std::int32_t fieldHeight = 0;
    std::int32_t listHeight = 0; // what the template gave beyond the field
    std::unique_ptr<DroppedList> dropped;
    std::unique_ptr<FieldEdit> edit;
    bool settingText = false; // the box itself writes the edit field
};

// ---- list view ----

// A report view: a header of columns with widths, and rows of items with a
// text for each column, each row selected and focused or not. A click selects
// the row under it.
class ListViewControl : public DialogItemWindow {
public:
    // The item states.
    static constexpr std::uint32_t LVIS_FOCUSED = 0x1;
    static constexpr std::uint32_t LVIS_SELECTED = 0x2;
    // GetNextItem's search.
    static constexpr std::uint32_t LVNI_FOCUSED = 0x1;
    static constexpr std::uint32_t LVNI_SELECTED = 0x2;
    // GetItemRect's parts.
    static constexpr int LVIR_BOUNDS = 0;
    static constexpr int LVIR_LABEL = 2;

    ListViewControl();

    int InsertColumn(int index, const std::string& heading, std::int32_t width);
    int GetColumnCount() const { return static_cast<int>(columns.size()); }
    std::int32_t GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, std::int32_t width);

    int InsertItem(int index, const std::string& text);
    bool DeleteItem(int item);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(rows.size()); }
    bool SetItemText(int item, int column, const std::string& text);
    std::string GetItemText(int item, int column) const;
    // Item -1 changes every item. Selecting an item of a single-selection list
    // clears the others; so does focusing one, for the focus.
    bool SetItemState(int item, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(int item, std::uint32_t mask) const;
    // The first item after start (-1: from the top) in the states asked for, or -1.
    int GetNextItem(int start, std::uint32_t flags) const;

    // The item whose row holds the point (client coordinates), or -1.
    int HitTest(Point p) const;
    // The row across all columns, or its first column's part.
    bool GetItemRect(int item, Rect& rect, int part) const;
    // A column's heading in the header.
    bool GetHeaderItemRect(int column, Rect& rect) const;
    std::int32_t GetRowHeight() const;
    std::int32_t GetHeaderHeight() const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    // The default click: the focus, and the row under the point selected alone.
    void SelectAt(Point p);

private:
    struct Column {
        std::string heading;
        std::int32_t width = 0;
    };
    struct Row {
        std::vector<std::string> texts;
        std::uint32_t state = 0;
    };
    std::int32_t Border() const;
    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

    std::vector<Column> columns;
    std::vector<Row> rows;
};

} // namespace platform
