#pragma once
// A report list whose cells are edited in place: a click on an editable cell
// opens a small edit box over it, Enter or a click elsewhere writes the text
// back, Escape abandons it, and Tab moves the edit to the same column of the
// next row (Shift+Tab the previous one). Subclasses choose the editable cells,
// the edit box and what a committed text does.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls.h"

class EditListCtrl;

// The edit box over a cell.
class ListCtrlSubItemEdit : public platform::EditControl {
public:
    static constexpr int kControlId = 65295;

    ListCtrlSubItemEdit() = default;
    // A visible bordered child of the list over the rectangle (4 pixels in
    // from its left edge), in the list's font, holding the text all selected,
    // with the focus; false when the window cannot be made.
    bool Open(const platform::Rect& rect, const std::string& text, EditListCtrl& list);
    bool GetCommitOnClose() const { return m_commitOnClose; }

    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // A key as a character: the list's first (Tab), then Enter and Escape
    // close the box, committing or not; the rest is typing.
    virtual void OnEditChar(uint8_t character);

private:
    EditListCtrl* m_list = nullptr;
    bool m_commitOnClose = false;
};

// The edit box that takes digits only: other printable characters are
// dropped, and a change that leaves anything but digits (a paste) beeps and
// puts the last digits back.
class ListCtrlSubItemNumberEdit : public ListCtrlSubItemEdit {
public:
    const std::string& GetLastAccepted() const { return m_lastAccepted; }
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void OnEditChar(uint8_t character) override;

private:
    void CheckText();

    std::string m_lastAccepted;
};

class EditListCtrl : public platform::ListViewControl {
public:
    EditListCtrl();
    ~EditListCtrl() override;

    // A new edit box object: a plain one here.
    virtual std::unique_ptr<ListCtrlSubItemEdit> CreateEditor();
    // Every cell here.
    virtual bool CanEditCell(int row, int column);
    // True when the list consumed the key: Tab (and Shift+Tab) here.
    virtual bool HandleEditKey(uint32_t character);
    // Every text here.
    virtual bool ValidateEdit(const std::string& text);
    // Writes an accepted text into its cell; true when written.
    virtual bool CommitCell(int row, int column, const std::string& text);

    // Opens the edit box over the cell, committing one that is open.
    void BeginEdit(int row, int column);
    // The box's text into the cell when ValidateEdit agrees; true when written.
    bool CommitEdit();

    int GetEditRow() const { return m_editRow; }
    int GetEditColumn() const { return m_editColumn; }
    // The edit box object, made by the first edit; its window exists while an edit lasts.
    ListCtrlSubItemEdit* GetEditor() const { return m_editor.get(); }
    // The column whose extent holds x (its right edge, the widths summed, at or
    // right of x), or -1 right of the last one.
    int ColumnAt(int32_t x) const;
    // The cell's rectangle: the row's, between the column's edges.
    platform::Rect GetCellRect(int row, int column) const;

    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    std::unique_ptr<ListCtrlSubItemEdit> m_editor;
    int m_editRow = -1;
    int m_editColumn = -1;
};
