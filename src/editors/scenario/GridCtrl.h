#pragma once
// The editor's table window: cells under a header, a vertical scroll bar,
// whole-row selection and in-place editing of single cells. The grid knows
// nothing of the model; each cell draws itself and reacts to clicks.
#include "editors/scenario/InPlaceEdit.h"
#include "platform/controls.h"
#include "platform/header_control.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GridCtrl;

struct GridCellContext {
    platform::Window* grid = nullptr; // the grid window
    int column = 0;
    int row = 0;
    platform::Rect rect; // the grid's client coordinates
};

class GridCell {
public:
    virtual ~GridCell() = default;
    virtual void Draw(platform::DeviceContext& dc, const platform::Rect& rect) = 0;
    // The size the cell would like; false for no preference.
    virtual bool GetPreferredSize(platform::Size& size);
    virtual void OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context);
    virtual void OnDoubleClick(std::int32_t x, std::int32_t y, const GridCellContext& context);
};

class GridTextCell : public GridCell {
public:
    explicit GridTextCell(std::string text = {}, int alignment = 0) : alignment(alignment), text(std::move(text)) {}

    void Draw(platform::DeviceContext& dc, const platform::Rect& rect) override;
    bool GetPreferredSize(platform::Size& size) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string newText) { text = std::move(newText); }
    int GetAlignment() const { return alignment; }
    void SetAlignment(int value) { alignment = value; }

    std::int32_t alignment; // 0 left, 1 right, 2 centre
    std::uint32_t addFlags = 0;
    std::uint32_t removeFlags = 0;

private:
    std::uint32_t DrawFlags() const;

    std::string text;
};

class GridTextEditCell : public InPlaceEdit, public GridTextCell {
public:
    explicit GridTextEditCell(std::string text = {}, std::unique_ptr<EditFilter> filter = nullptr);

    void OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context) override;
    InPlaceEdit& Edit() { return *this; }

protected:
    // Takes the edit's text, then tells the grid.
    void OnEndEdit() override;
};

class GridComboCell : public platform::ComboBoxControl, public GridCell {
public:
    static constexpr int kListId = 10002;

    explicit GridComboCell(std::vector<std::string> items = {}, int index = 0);

    void Draw(platform::DeviceContext& dc, const platform::Rect& rect) override;
    void OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context) override;

    const std::vector<std::string>& GetItems() const { return items; }
    void SetItems(std::vector<std::string> texts) { items = std::move(texts); }
    int GetCurrentIndex() const { return current; }
    void SetCurrentIndex(int index) { current = index; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void KeepIndexInRange();

    std::vector<std::string> items;
    std::int32_t current;
};

// The number cells the derived grids use. An integer cell takes at most nine
// digits, so that what it holds always reads back as the number typed.
constexpr std::size_t kIntegerCellDigits = 9;
GridTextEditCell* MakeIntegerEditCell(std::int32_t value);
GridTextEditCell* MakePercentEditCell(double fraction);
std::int32_t ReadIntegerCell(const GridTextCell& cell);
double ReadPercentCell(const GridTextCell& cell);

// A grid's cells row by row, rows x columns owned pointers (null where a
// cell has none yet): the storage both grid controls keep.
namespace gridcells {
template <class Cell>
bool InsertRows(std::vector<Cell*>& cells, int& rows, int columns, int count, int position)
{
    if (count <= 0)
        return false;
    if (position < 0 || position > rows)
        position = rows;
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(position) * columns,
                 static_cast<std::size_t>(count) * static_cast<std::size_t>(columns), nullptr);
    rows += count;
    return true;
}

// A negative first row counts from the end.
template <class Cell>
bool DeleteRows(std::vector<Cell*>& cells, int& rows, int columns, int count, int firstRow)
{
    if (firstRow < 0)
        firstRow = rows - count;
    firstRow = std::max(firstRow, 0);
    count = std::min(count, rows - firstRow);
    if (count <= 0)
        return false;
    const auto from = cells.begin() + static_cast<std::ptrdiff_t>(firstRow) * columns;
    const auto to = from + static_cast<std::ptrdiff_t>(count) * columns;
    for (auto it = from; it != to; ++it)
        delete *it;
    cells.erase(from, to);
    rows -= count;
    return true;
}

template <class Cell>
Cell* Get(const std::vector<Cell*>& cells, int index)
{
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(index)] : nullptr;
}

// The slot takes the cell and frees the one it held; a cell for no slot is freed.
template <class Cell>
void Set(std::vector<Cell*>& cells, int index, Cell* cell)
{
    if (index < 0 || index >= static_cast<int>(cells.size())) {
        delete cell;
        return;
    }
    Cell*& slot = cells[static_cast<std::size_t>(index)];
    if (slot != cell)
        delete slot;
    slot = cell;
}
} // namespace gridcells

class GridCtrl : public platform::Window {
public:
    static constexpr int kHeaderId = 1000;
    static constexpr int kSelectionChanged = 1;
    static constexpr int kSelectedRowDoubleClicked = 2;
    static constexpr std::int32_t kHeaderHeight = 16;
    static constexpr std::int32_t kRowHeight = 20;
    static constexpr std::int32_t kLineScroll = 8;
    static constexpr std::int32_t kTrackOffScreen = 99999999;

    GridCtrl();
    ~GridCtrl() override;

    bool Create(const platform::Rect& rect, platform::Window* parent, int id);
    // Takes the place of the dialog's item of that id.
    bool ReplaceDialogItem(int id, platform::Window& dialog);

    void InsertColumns(int count, int position);
    void InsertRows(int count, int position);
    void DeleteRows(int count, int firstRow);
    GridCell* GetCell(int index) const;
    void SetCell(int index, GridCell* cell);
    int GetCellIndex(int column, int row) const { return column + row * columns; }
    int GetColumnCount() const { return columns; }
    int GetRowCount() const { return rows; }

    void AddHeaderColumn(const std::string& title, std::int32_t width, int position);
    void SetHeaderRightAligned(int column);
    std::int32_t GetColumnWidth(int column) const;
    void SetColumnWidth(int column, std::int32_t width);

    int GetSelectedRow() const { return selectedRow; }
    void ClearSelection();
    // Selects the row, scrolled into view, without telling the parent; -1 clears.
    void SelectRow(int row);

    struct Hit {
        int index = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    std::optional<Hit> HitTest(platform::Point p) const;
    // The row at a client y, -1 for none.
    int RowAt(std::int32_t y) const;

    platform::Rect CellArea() const;
    std::int32_t ColumnLeft(int column) const;
    std::int32_t RowTop(int row) const;
    std::int32_t GetScrollY() const { return scroll.y; }
    platform::ScrollBarControl& ScrollBar() { return scrollBar; }
    platform::HeaderControl& Header() { return header; }
    std::int32_t GetTrackX() const { return trackX; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    virtual void DrawCells(platform::DeviceContext& dc, const platform::Rect& area);
    // The derived grids fill their header and cells here.
    virtual void OnCreated() {}
    // Shows the last row.
    void ScrollToEnd() { ScrollTo(RowTop(rows)); }

private:
    void UpdateScrollBar();
    void ScrollTo(std::int32_t y);
    void OnVScroll(int code, std::int32_t position);
    void OnPress(platform::Point p, bool doubleClick);
    void OnHeaderNotify(const platform::HeaderNotify& note);
    void DrawTrackLine(std::int32_t x);
    void SizeColumnToContent(int column);
    void Paint(platform::DeviceContext& dc);

    platform::ScrollBarControl scrollBar;
    std::int32_t selectedRow = -1;
    platform::HeaderControl header;
    std::int32_t trackX = kTrackOffScreen;
    std::int32_t trackStartWidth = 0;
    std::int32_t headerHeight = kHeaderHeight;
    platform::Point scroll{0, 0};
    std::vector<GridCell*> cells;
    int columns = 0;
    int rows = 0;
    std::int32_t rowHeight = kRowHeight;
};
