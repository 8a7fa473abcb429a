#pragma once
// A table that grows both ways: it scrolls across as well as down, keeping its
// title row and its first column (the row titles) in place. The title row is a
// row of cells drawn as push buttons; there is no header control.
#include "editors/scenario/GridCtrl.h"
#include "editors/scenario/InPlaceEdit.h"
#include "platform/controls.h"
#include "platform/header_control.h"

#include <cstdint>
#include <string>
#include <vector>

class ScrollGridCell {
public:
    virtual ~ScrollGridCell() = default;
    virtual void Draw(platform::DeviceContext& dc, const platform::Rect& rect) = 0;
    // The size the cell would like; false for no preference.
    virtual bool GetPreferredSize(platform::Size& size);
    virtual void OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context);
};

class ScrollGridTextCell : public ScrollGridCell {
public:
    static constexpr platform::Color kTitleColour = platform::RGB(239, 235, 222);

    explicit ScrollGridTextCell(std::string text = {}) : text(std::move(text)) {}

    void Draw(platform::DeviceContext& dc, const platform::Rect& rect) override;
    bool GetPreferredSize(platform::Size& size) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string newText) { text = std::move(newText); }

    bool highlight = false;
    std::int32_t alignment = 0; // 0 left, 1 right, 2 centre
    std::uint32_t addFlags = 0;
    std::uint32_t removeFlags = 0;

private:
    std::uint32_t DrawFlags() const;

    std::string text;
};

class ScrollGridTextEditCell : public InPlaceEdit, public ScrollGridTextCell {
public:
    explicit ScrollGridTextEditCell(std::string text = {}, std::unique_ptr<EditFilter> filter = nullptr);

    void OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context) override;
    InPlaceEdit& Edit() { return *this; }

protected:
    // Takes the edit's text, then tells the grid.
    void OnEndEdit() override;
};

// A right-aligned whole number of at most nine digits, read back as typed
// (empty as 0).
ScrollGridTextEditCell* MakeScrollGridIntegerCell(std::int32_t value);
std::int32_t ReadScrollGridIntegerCell(const ScrollGridTextCell& cell);

class ScrollGridCtrl : public platform::Window {
public:
    static constexpr int kSelectionChanged = 1;
    static constexpr std::int32_t kRowHeight = 15;
    static constexpr std::int32_t kLineScroll = 20;
    // The strip at the left that a sideways scroll leaves in place.
    static constexpr std::int32_t kFixedStrip = 40;

    ScrollGridCtrl();
    ~ScrollGridCtrl() override;

    bool Create(const platform::Rect& rect, platform::Window* parent, int id);
    // Takes the place of the dialog's item of that id.
    bool ReplaceDialogItem(int id, platform::Window& dialog);

    void InsertColumns(int count, int position);
    // The count columns from the first (-1: the last count columns).
    void DeleteColumns(int count, int firstColumn);
    void InsertRows(int count, int position);
    void DeleteRows(int count, int firstRow);
    ScrollGridCell* GetCell(int index) const;
    void SetCell(int index, ScrollGridCell* cell);
    int GetCellIndex(int column, int row) const { return column + row * columns; }
    int GetColumnCount() const { return columns; }
    int GetRowCount() const { return rows; }

    // A column at the end with its title, highlighted, in the title row.
    void AddColumn(const std::string& title, std::int32_t width);
    int GetLastColumn() const { return lastColumn; }
    std::int32_t GetColumnWidth(int column) const;

    int GetSelectedRow() const { return selectedRow; }
    int GetFirstScrolledColumn() const { return firstScrolledColumn; }
    platform::Point GetScroll() const { return scroll; }

    platform::Rect CellArea() const;
    // Where a column and a row are drawn: the first column and the title row do not scroll.
    std::int32_t ColumnLeft(int column) const;
    std::int32_t RowTop(int row) const;
    platform::ScrollBarControl& VerticalBar() { return verticalBar; }
    platform::ScrollBarControl& HorizontalBar() { return horizontalBar; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    virtual void DrawCells(platform::DeviceContext& dc, const platform::Rect& area);

private:
    std::int32_t TotalWidth() const;
    std::int32_t TotalHeight() const { return rows * kRowHeight; }
    std::int32_t ScrolledColumnLeft(int column) const;
    void UpdateScrollBars();
    void OnVScroll(int code, std::int32_t position);
    void OnHScroll(int code, std::int32_t position);
    void Scrolled();
    void OnPress(platform::Point p);
    void Paint(platform::DeviceContext& dc);

    int lastColumn = -1;
    platform::ScrollBarControl verticalBar;
    platform::ScrollBarControl horizontalBar{true};
    platform::Point scroll{0, 0};
    std::vector<ScrollGridCell*> cells;
    std::vector<std::int32_t> widths;
    int columns = 0;
    int rows = 0;
    int firstScrolledColumn = 1;
    int selectedRow = -1;
};
