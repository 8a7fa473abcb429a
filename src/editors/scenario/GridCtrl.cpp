/*
 * Implements a scrolling grid whose cells draw themselves and may open a small edit or list
 * control over their rectangle when clicked. The cells sit in one row-by-row array, the header
 * control holds the column widths, and positions are computed from those widths, the row height
 * and the scroll offset whenever they are needed. A mouse press becomes a row, then a selection
 * change reported to the parent, and then a click passed to the cell with its rectangle. Changes
 * to rows or columns end by refreshing the scroll bar, which does nothing until the windows exist.
 */
#include "editors/scenario/GridCtrl.h"

#include "display/media/text/TextConversions.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kEditCentre = 0x0001; // the edit styles of a cell's alignment
constexpr std::uint32_t kEditRight = 0x0002;
// Height added below the cell for the opened list, as a drop-down combo box is created with its
// list's height included.
constexpr std::int32_t kComboListDrop = 100;
// Posted by a combo cell to itself, in the message range left to window classes for their own use.
constexpr std::uint32_t kListClosed = platform::msg::User + 1;

// Asks the parent for its font by message; null when there is no parent or the parent reports
// none.
platform::FontHandle ParentFontOf(const platform::Window& window)
{
    if (!window.Parent())
        return nullptr;
    return reinterpret_cast<platform::FontHandle>(
        platform::SendMessage(window.Parent()->Handle(), platform::msg::GetFont, 0, 0));
}

void GiveFont(platform::Window& window, platform::FontHandle font)
{
    platform::SendMessage(window.Handle(), platform::msg::SetFont, reinterpret_cast<platform::WParam>(font), 0);
}

} // namespace

// ---- cells ----

bool GridCell::GetPreferredSize(platform::Size&) { return false; }
void GridCell::OnClick(std::int32_t, std::int32_t, const GridCellContext&) {}
void GridCell::OnDoubleClick(std::int32_t, std::int32_t, const GridCellContext&) {}

// Alignment 1 is right, 2 is centred, and other values leave the default, left. An ampersand is
// drawn as it stands instead of underlining the next letter. Flags are removed before others are
// added, so one named in both sets ends up on.
std::uint32_t GridTextCell::DrawFlags() const
{
    std::uint32_t flags = platform::DT_NOPREFIX;
    if (alignment == 1)
        flags |= platform::DT_RIGHT;
    else if (alignment == 2)
        flags |= platform::DT_CENTER;
    return (flags & ~removeFlags) | addFlags;
}

void GridTextCell::Draw(platform::DeviceContext& dc, const platform::Rect& rect)
{
    platform::Rect inside = rect.Inflate(-2, -2);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    dc.DrawText(text, inside, DrawFlags());
}

// With the calculate flag the text is measured and not drawn. Text 40 x 13 pixels in size reports
// 42 x 15.
bool GridTextCell::GetPreferredSize(platform::Size& size)
{
    platform::DeviceContext dc; // a memory context, as for the screen
    platform::Rect measured{0, 0, 0, 0};
    dc.DrawText(text, measured, DrawFlags() | platform::DT_CALCRECT);
    size = {measured.Width() + 2, measured.Height() + 2};
    return true;
}

GridTextEditCell::GridTextEditCell(std::string text, std::unique_ptr<EditFilter> filter)
    : InPlaceEdit(std::move(filter)), GridTextCell(std::move(text), 0)
{
}

// Opens the edit control over the cell, one pixel larger on each side. A click while it is already
// open is ignored, so the text being typed is not replaced.
void GridTextEditCell::OnClick(std::int32_t, std::int32_t, const GridCellContext& context)
{
    std::uint32_t styles = 0;
    // The multiline style goes along with right and centre alignment because single-line edit
    // controls on older Windows ignore those.
    if (alignment == 1)
        styles = kEditRight | platform::styles::ES_MULTILINE;
    else if (alignment == 2)
        styles = kEditCentre | platform::styles::ES_MULTILINE;
    if (IsCreated())
        return;
    Create(context.rect.Inflate(1, 1), GetText(), context.grid, styles);
}

// Copies the text into the cell before the base class handles the end of the edit, so the cell has
// it whatever then happens to the window.
void GridTextEditCell::OnEndEdit()
{
    GridTextCell::SetText(GetWindowText());
    InPlaceEdit::OnEndEdit();
}

// The index is stored unchecked; KeepIndexInRange corrects it when the cell is drawn or the list
// closes.
GridComboCell::GridComboCell(std::vector<std::string> items, int index) : items(std::move(items)), current(index) {}

// An empty list also yields 0, so a valid index is certain only when there are items. Draw
// therefore compares with the size again.
void GridComboCell::KeepIndexInRange()
{
    if (current < 0 || current >= static_cast<int>(items.size()))
        current = 0;
}

void GridComboCell::Draw(platform::DeviceContext& dc, const platform::Rect& rect)
{
    KeepIndexInRange();
    dc.FrameRect(rect, platform::RGB(128, 128, 128));
    if (current < static_cast<int>(items.size())) {
        platform::Rect text{rect.left + 2, rect.top + 2, rect.right, rect.bottom};
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(platform::RGB(0, 0, 0));
        dc.DrawText(items[static_cast<std::size_t>(current)], text, 0);
    }
    // The arrow's box is as wide as a scroll bar thumb and ends two pixels inside the cell's right
    // edge.
    const std::int32_t right = rect.right - 2;
    platform::DrawComboArrowFrame(dc, {right - platform::HorizontalThumbWidth(), rect.top + 1, right, rect.bottom - 1});
}

// Builds a real drop-down control over the cell for the time the list is open. It is created
// hidden, filled, and shown with the current choice already selected. The cell object is itself
// the control, so a second click while it exists does nothing.
void GridComboCell::OnClick(std::int32_t x, std::int32_t y, const GridCellContext& context)
{
    if (IsCreated())
        return;
    namespace styles = platform::styles;
    // A cell whose bottom is at 60 gives a control reaching down to 160, with the list in the
    // extra part.
    const platform::Rect at{context.rect.left, context.rect.top - 1, context.rect.right,
                            context.rect.bottom + kComboListDrop};
    if (!platform::CreateControlWindow(*this, 0, "", styles::WS_CHILD | styles::WS_VSCROLL | styles::CBS_DROPDOWNLIST,
                                       at, context.grid, kListId))
        return;
    GiveFont(*this, context.grid ? ParentFontOf(*context.grid) : nullptr);
    // Index -1 means the closed selection field instead of the list's rows; a cell 20 high gives a
    // field of 16, leaving room for the control's frame.
    SetItemHeight(-1, context.rect.Height() - 4);
    ResetContent();
    for (const std::string& item : items)
        AddString(item);
    SetCurSel(current);
    platform::ShowWindow(*this, platform::ShowState::Shown);
    // the list opens at once, as if the press had been on the control
    platform::SendMessage(Handle(), platform::msg::LButtonDown, 0, platform::MakeLParam(x, y));
}

// Closing takes two steps. The close notification, reflected back from the grid, only posts a
// message; when that message arrives the choice is read, the control is destroyed and the grid
// repaints the cell.
platform::LResult GridComboCell::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Reflect + platform::msg::Command &&
        platform::HighWord(wParam) == platform::CBN_CLOSEUP) {
        // the list reports its choice after it has closed: take it once the notifications are done
        platform::PostMessage(Handle(), kListClosed);
        return 1;
    }
    if (message == kListClosed) {
        // No selection reads as -1, which the range check turns into the first item.
        current = GetCurSel();
        KeepIndexInRange();
        // Fetched before the window is destroyed, because the link to the parent may not outlast
        // it.
        platform::Window* grid = Parent();
        platform::DestroyWindow(*this);
        if (grid)
            platform::InvalidateRect(*grid, nullptr, false);
        return 0;
    }
    return platform::ComboBoxControl::WindowProc(message, wParam, lParam);
}

// Right-aligned cell that accepts digits up to a fixed count. It is created with new and returned
// as a plain pointer, so the caller has to pass it on or delete it. ReadIntegerCell turns its text
// back into a number.
GridTextEditCell* MakeIntegerEditCell(std::int32_t value)
{
    auto* cell = new GridTextEditCell(IntToText(value), std::make_unique<UnsignedEditFilter>(kIntegerCellDigits));
    cell->alignment = 1;
    return cell;
}

// Takes a fraction and shows it as a percentage; ReadPercentCell is the way back. The caller
// receives the new cell as with MakeIntegerEditCell.
GridTextEditCell* MakePercentEditCell(double fraction)
{
    auto* cell = new GridTextEditCell(PercentToText(fraction), std::make_unique<FloatEditFilter>());
    cell->alignment = 1;
    return cell;
}

// Text that does not convert reads as 0, so a caller cannot tell it from a typed 0.
std::int32_t ReadIntegerCell(const GridTextCell& cell)
{
    std::int32_t value = 0;
    return TextToInt(cell.GetText().c_str(), value) ? value : 0;
}

// Returns the fraction behind the percentage text, or 0 when the text does not convert.
double ReadPercentCell(const GridTextCell& cell)
{
    double value = 0;
    return PercentTextToReal(cell.GetText().c_str(), value) ? value : 0;
}

// ---- the grid ----

GridCtrl::GridCtrl() : platform::Window("GridCtrl") {}

// Rows go while the grid's window and scroll bar still exist, since DeleteRows updates the scroll
// bar and a cell may have an edit or list window open inside the grid.
GridCtrl::~GridCtrl()
{
    DeleteRows(rows, 0);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool GridCtrl::Create(const platform::Rect& rect, platform::Window* parent, int id)
{
    namespace styles = platform::styles;
    return platform::CreateWindowEx(*this, 0, "", styles::WS_CHILD | styles::WS_VISIBLE, rect, parent, id);
}

// Puts the grid in place of a dialog's placeholder control, with the same rectangle and id.
// Without a child of that id it returns false and changes nothing.
bool GridCtrl::ReplaceDialogItem(int id, platform::Window& dialog)
{
    for (platform::Window* child : dialog.Children()) {
        if (child->Id() != id)
            continue;
        // Read before the child is destroyed. The function then returns at once, so the loop does
        // not continue over a child list that has just changed.
        const platform::Rect rect = child->Placement();
        platform::DestroyWindow(*child);
        return Create(rect, &dialog, id);
    }
    return false;
}

// A position outside the present columns appends. The new cells are null, and the header gets no
// column here: titles and widths are added by AddHeaderColumn.
void GridCtrl::InsertColumns(int count, int position)
{
    if (count <= 0)
        return;
    if (position < 0 || position > columns)
        position = columns;
    const int wider = columns + count;
    std::vector<GridCell*> grown(static_cast<std::size_t>(wider) * static_cast<std::size_t>(rows), nullptr);
    // Cell (c, r) sits at c + r x columns, so a new column count moves nearly everything.
    // Inserting one column at 1 into three takes column 2 of row 1 from index 5 to 3 + 1 x 4 = 7.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grown[static_cast<std::size_t>((c < position ? c : c + count) + r * wider)] =
                cells[static_cast<std::size_t>(c + r * columns)];
    // Just the pointers move; no cell is copied or deleted.
    cells = std::move(grown);
    columns = wider;
    UpdateScrollBar();
}

void GridCtrl::InsertRows(int count, int position)
{
    if (gridcells::InsertRows(cells, rows, columns, count, position))
        UpdateScrollBar();
}

// Drops the selection when its row number no longer exists, as DrawCells would otherwise invert a
// strip below the last row.
void GridCtrl::DeleteRows(int count, int firstRow)
{
    if (!gridcells::DeleteRows(cells, rows, columns, count, firstRow))
        return;
    if (selectedRow >= rows)
        selectedRow = -1;
    UpdateScrollBar();
}

GridCell* GridCtrl::GetCell(int index) const { return gridcells::Get(cells, index); }

void GridCtrl::SetCell(int index, GridCell* cell) { gridcells::Set(cells, index, cell); }

// A negative position appends after the present header items. This changes the header alone;
// InsertColumns makes the cells.
void GridCtrl::AddHeaderColumn(const std::string& title, std::int32_t width, int position)
{
    header.InsertItem(position < 0 ? header.GetItemCount() : position, title, width,
                      platform::HDF_STRING | platform::HDF_LEFT);
}

void GridCtrl::SetHeaderRightAligned(int column)
{
    header.SetItemFormat(column, platform::HDF_STRING | platform::HDF_RIGHT);
}

// The header is the single store of column widths, so a dragged divider affects drawing and hit
// testing without any copying.
std::int32_t GridCtrl::GetColumnWidth(int column) const { return header.GetItemWidth(column); }

void GridCtrl::SetColumnWidth(int column, std::int32_t width)
{
    header.SetItemWidth(column, width);
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

// Unlike a mouse press, this does not notify the parent.
void GridCtrl::ClearSelection()
{
    selectedRow = -1;
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

// Selects from code: a row out of range clears the selection, and the parent is not notified.
// Before the window exists the choice is just remembered. Otherwise the grid scrolls as little as
// needed to show the whole row.
void GridCtrl::SelectRow(int row)
{
    if (row < 0 || row >= rows) {
        ClearSelection();
        return;
    }
    selectedRow = row;
    if (!IsCreated())
        return;
    // Subtracting the first row's top cancels the scroll offset and leaves the row's place in the
    // content. With rows 20 high and a page of 100, row 7 starts at 140 and ends at 160, so a grid
    // at the top scrolls to 60.
    const std::int32_t top = RowTop(row) - RowTop(0);
    const std::int32_t page = CellArea().Height();
    if (top < scroll.y)
        ScrollTo(top);
    else if (top + rowHeight > scroll.y + page)
        ScrollTo(top + rowHeight - page);
    // Needed even after ScrollTo, which does not repaint when the offset stays the same.
    platform::InvalidateRect(*this, nullptr, false);
}

// The client area less a two-pixel edge, the scroll bar on the right and the header on top.
// Layout, hit testing and clipping all start from this rectangle.
platform::Rect GridCtrl::CellArea() const
{
    platform::Rect area = platform::GetClientRect(*this).Inflate(-2, -2);
    area.right -= platform::kScrollBarWidth;
    area.top += headerHeight;
    return area;
}

// Adds up the widths to the left; passing the column count gives the right edge of the last
// column.
std::int32_t GridCtrl::ColumnLeft(int column) const
{
    std::int32_t x = CellArea().left - scroll.x;
    for (int c = 0; c < column; ++c)
        x += GetColumnWidth(c);
    return x;
}

// May lie outside the visible area. Passing the row count gives the bottom of the last row, which
// the scroll code uses to get the total height.
std::int32_t GridCtrl::RowTop(int row) const { return CellArea().top - scroll.y + row * rowHeight; }

int GridCtrl::RowAt(std::int32_t y) const
{
    const std::int32_t top = RowTop(0);
    // Tested before dividing, because integer division rounds towards zero: 5 pixels above the
    // first row would otherwise count as row 0.
    if (y < top)
        return -1;
    const int row = (y - top) / rowHeight;
    return row < rows ? row : -1;
}

// Gives the cell's index and the point relative to that cell's corner. To the right of the last
// column there is no hit although RowAt still finds a row, so a press there selects the row
// without clicking a cell.
std::optional<GridCtrl::Hit> GridCtrl::HitTest(platform::Point p) const
{
    const int row = RowAt(p.y);
    if (row < 0 || p.x < ColumnLeft(0))
        return std::nullopt;
    std::int32_t left = ColumnLeft(0);
    for (int c = 0; c < columns; ++c) {
        const std::int32_t width = GetColumnWidth(c);
        if (p.x < left + width)
            return Hit{GetCellIndex(c, row), p.x - left, p.y - RowTop(row)};
        left += width;
    }
    return std::nullopt;
}

void GridCtrl::UpdateScrollBar()
{
    // Rows and columns may be added before the window is created; the create handler calls this
    // again once the scroll bar is there.
    if (!IsCreated() || !scrollBar.IsCreated())
        return;
    const std::int32_t total = RowTop(rows) - RowTop(0);
    const std::int32_t page = CellArea().Height();
    scrollBar.SetScrollInfo({0, total, page, scroll.y});
    // The arrows work only while the rows are taller than the page.
    scrollBar.EnableArrows(page < total);
}

void GridCtrl::ScrollTo(std::int32_t y)
{
    const std::int32_t total = RowTop(rows) - RowTop(0);
    const std::int32_t page = CellArea().Height();
    // The scroll range is inclusive, so the last position is the total less the page plus one: 300
    // pixels of rows in a page of 100 stop at 201. Rows shorter than the page stay at 0.
    y = std::clamp(y, 0, std::max(0, total - page + 1));
    if (y == scroll.y)
        return;
    scroll.y = y;
    const platform::Rect area = CellArea();
    // Limited to the cells, since the edge and the header do not move.
    platform::InvalidateRect(*this, &area, false);
    UpdateScrollBar();
}

void GridCtrl::OnVScroll(int code, std::int32_t position)
{
    const std::int32_t page = CellArea().Height();
    switch (code) {
    case platform::SB_LINEUP:
        ScrollTo(scroll.y - kLineScroll);
        break;
    case platform::SB_LINEDOWN:
        ScrollTo(scroll.y + kLineScroll);
        break;
    case platform::SB_PAGEUP:
        ScrollTo(scroll.y - page);
        break;
    case platform::SB_PAGEDOWN:
        ScrollTo(scroll.y + page);
        break;
    case platform::SB_THUMBTRACK:
        ScrollTo(position);
        break;
    default:
        break; // the thumb's final position was tracked already
    }
}

// Handles single and double presses. A double press counts as one only on the row that is already
// selected; on another row it selects and clicks like a single press. Cells receive the point
// relative to their corner together with their rectangle in grid coordinates.
void GridCtrl::OnPress(platform::Point p, bool doubleClick)
{
    const int row = RowAt(p.y);
    if (doubleClick && row >= 0 && row == selectedRow) {
        // The parent hears of it first, and the cell is looked up afterwards, in the grid as the
        // parent's handler has left it.
        platform::NotifyParent(*this, kSelectedRowDoubleClicked);
        platform::InvalidateRect(*this, nullptr, false);
        if (const auto hit = HitTest(p))
            if (GridCell* cell = GetCell(hit->index)) {
                // Undoes the row-by-row index: with 4 columns, index 7 is column 3.
                const int column = hit->index % columns;
                cell->OnDoubleClick(hit->x, hit->y,
                                    {this, column, row,
                                     {ColumnLeft(column), RowTop(row), ColumnLeft(column) + GetColumnWidth(column),
                                      RowTop(row) + rowHeight}});
            }
        return;
    }
    // A press below the last row gives -1 and so clears the selection. Pressing the selected row
    // again sends no notification but still reaches the cell.
    if (row != selectedRow) {
        selectedRow = row;
        platform::NotifyParent(*this, kSelectionChanged);
        platform::InvalidateRect(*this, nullptr, false);
    }
    if (const auto hit = HitTest(p))
        if (GridCell* cell = GetCell(hit->index)) {
            const int column = hit->index % columns;
            cell->OnClick(hit->x, hit->y,
                          {this, column, row,
                           {ColumnLeft(column), RowTop(row), ColumnLeft(column) + GetColumnWidth(column),
                            RowTop(row) + rowHeight}});
        }
}

// Inverts a line one pixel wide, so drawing it twice at the same place restores the picture.
// Positions outside the client area draw nothing.
void GridCtrl::DrawTrackLine(std::int32_t x)
{
    const platform::Rect client = platform::GetClientRect(*this);
    if (x < client.left || x >= client.right)
        return;
    platform::DeviceContext dc = platform::GetWindowDC(*this);
    platform::InvertRect(dc, {x, headerHeight + 2, x + 1, client.bottom - 2});
}

// Takes the largest width the column's cells ask for. Cells that report no preference are skipped,
// and if none reports one the column keeps its width.
void GridCtrl::SizeColumnToContent(int column)
{
    if (column < 0 || column >= columns)
        return;
    std::int32_t widest = 0;
    for (int r = 0; r < rows; ++r)
        if (GridCell* cell = GetCell(GetCellIndex(column, r))) {
            platform::Size size{0, 0};
            if (cell->GetPreferredSize(size))
                widest = std::max(widest, size.cx);
        }
    if (widest != 0 && widest != GetColumnWidth(column))
        SetColumnWidth(column, widest);
}

// While a divider is dragged, a line follows it: each step inverts the old line away and draws the
// new one. Moving from 120 to 130 inverts 120 again and then 130.
void GridCtrl::OnHeaderNotify(const platform::HeaderNotify& note)
{
    switch (note.code) {
    case platform::HDN_BEGINTRACK:
        // No line has been drawn yet, so the first tracking step has to have nothing to erase; the
        // off-screen position makes its first call do nothing.
        trackX = kTrackOffScreen;
        trackStartWidth = note.width;
        break;
    case platform::HDN_TRACK:
        DrawTrackLine(trackX);
        trackX = ColumnLeft(note.item) + note.width;
        DrawTrackLine(trackX);
        break;
    case platform::HDN_ENDTRACK:
        DrawTrackLine(trackX);
        trackX = kTrackOffScreen;
        // Compared with the width at the start of the drag; if it is unchanged, erasing the line
        // has already restored the picture.
        if (note.width != trackStartWidth)
            platform::InvalidateRect(*this, nullptr, false);
        break;
    case platform::HDN_DIVIDERDBLCLICK:
        SizeColumnToContent(note.item);
        break;
    default:
        break;
    }
}

// Paints the background, then the rows that touch the area, then the selection.
void GridCtrl::DrawCells(platform::DeviceContext& dc, const platform::Rect& area)
{
    dc.FillRect(area, platform::RGB(255, 255, 255));
    for (int r = 0; r < rows; ++r) {
        const std::int32_t top = RowTop(r);
        // Rows run downwards, so the first one below the area ends the loop; rows above it are
        // skipped one at a time.
        if (top > area.bottom)
            break;
        if (top + rowHeight < area.top)
            continue;
        std::int32_t left = ColumnLeft(0);
        for (int c = 0; c < columns; ++c) {
            const std::int32_t width = GetColumnWidth(c);
            // A place without a cell simply stays white.
            if (GridCell* cell = GetCell(GetCellIndex(c, r)))
                cell->Draw(dc, {left, top, left + width, top + rowHeight});
            left += width;
        }
    }
    // Comes after the cells, since it inverts what they drew: black on white turns to white on
    // black across the full width, also right of the last column. A selected row scrolled out of
    // sight is cut off by the clip that Paint set.
    if (selectedRow >= 0) {
        const std::int32_t top = RowTop(selectedRow);
        platform::InvertRect(dc, {area.left, top, area.right, top + rowHeight});
    }
}

void GridCtrl::Paint(platform::DeviceContext& dc)
{
    if (const platform::FontHandle font = ParentFontOf(*this))
        dc.SelectFont(*font);
    else
        dc.SelectFont(platform::WindowFont(*this));
    platform::Rect edge = platform::GetClientRect(*this);
    // Drawn before the clip is narrowed, as the edge lies outside the cell area.
    dc.DrawEdge(edge, platform::EDGE_SUNKEN, platform::BF_RECT);
    const platform::Rect area = CellArea();
    // Keeps rows that are partly scrolled out from painting over the header or the edge.
    dc.IntersectClipRect(area);
    DrawCells(dc, area);
}

// Creates the child controls and routes their notifications and the mouse to the handlers above.
platform::LResult GridCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace styles = platform::styles;
    switch (message) {
    // Returning -1 makes the creation of the grid fail as a whole when either child cannot be
    // made.
    case platform::msg::Create: {
        const platform::Rect client = platform::GetClientRect(*this);
        const std::int32_t bar = platform::kScrollBarWidth;
        if (!platform::CreateControlWindow(scrollBar, 0, "", styles::WS_CHILD | styles::WS_VISIBLE,
                                           {client.right - 2 - bar, client.top + 2, client.right - 2, client.bottom - 2},
                                           this, -1))
            return -1;
        // The grid and its header both take the parent's font, so titles and cells match the
        // dialog around them.
        const platform::FontHandle font = ParentFontOf(*this);
        GiveFont(*this, font);
        if (!platform::CreateControlWindow(header, 0, "", styles::WS_CHILD | styles::WS_VISIBLE | platform::HDS_BUTTONS,
                                           {client.left + 2, client.top + 2, client.right - bar - 2,
                                            client.top + 2 + headerHeight},
                                           this, kHeaderId))
            return -1;
        GiveFont(header, font);
        // Rows added before creation are counted here, now that the scroll bar exists.
        UpdateScrollBar();
        // Runs last, so a derived class finds the header and scroll bar ready.
        OnCreated();
        return 0;
    }
    case platform::msg::Size:
        // The page is the height of the cell area, so a new window height changes the thumb and
        // whether the arrows work.
        UpdateScrollBar();
        return 0;
    case platform::msg::VScroll:
        // The message names its sender by handle; scrolling from other controls is ignored.
        if (static_cast<platform::WindowHandle>(lParam) == scrollBar.Handle())
            OnVScroll(platform::LowWord(wParam), static_cast<std::int16_t>(platform::HighWord(wParam)));
        return 0;
    case platform::msg::Notify:
        if (static_cast<int>(wParam) == kHeaderId && lParam)
            OnHeaderNotify(*reinterpret_cast<const platform::HeaderNotify*>(lParam));
        return 0;
    case platform::msg::LButtonDown:
        // Taken before the press is handled, because the clicked cell may open a control that
        // would lose its focus if this came later.
        platform::SetFocus(this);
        OnPress(platform::MousePoint(lParam), false);
        return 0;
    case platform::msg::LButtonDblClk:
        OnPress(platform::MousePoint(lParam), true);
        return 0;
    case platform::msg::EraseBkgnd:
        // Reports the background as erased. DrawCells fills it during painting, and erasing it
        // here as well would make the grid flicker.
        return 1;
    case platform::msg::Paint: {
        platform::PaintStruct ps;
        platform::DeviceContext dc = platform::BeginPaint(*this, ps);
        Paint(dc);
        platform::EndPaint(*this, ps);
        return 0;
    }
    default:
        return platform::DefWindowProc(*this, message, wParam, lParam);
    }
}
