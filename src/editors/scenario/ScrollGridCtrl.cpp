/*
 * Shows a scrollable grid of cell objects in which row 0 and column 0 stay put while the rest
 * moves. The cells lie row by row in one vector, so a cell's index depends on the column count,
 * and the grid deletes the cells it holds when their rows or columns go. Window messages enter
 * through WindowProc: scroll bar input changes the offset that the position helpers subtract, and
 * a press is turned into a row and column, selects the row and is passed to the cell. Text edit
 * cells answer a press by opening an edit over themselves and take its text back when it ends.
 * Painting and hit testing share the same position helpers, so a change to them affects both.
 */
#include "editors/scenario/ScrollGridCtrl.h"

#include "display/media/text/TextConversions.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/track_bar.h"

#include <algorithm>
#include <numeric>

namespace {

// These run opposite to a cell's alignment number: alignment 1 is right (0x0002) and 2 is centre
// (0x0001), so the number can't be passed on as the style.
constexpr std::uint32_t kScrollEditCentre = 0x0001; // the edit styles of a cell's alignment
constexpr std::uint32_t kScrollEditRight = 0x0002;

// Null when there is no parent or it reports no font; Paint then falls back to the grid's own
// window font.
platform::FontHandle ScrollGridParentFont(const platform::Window& window)
{
    if (!window.Parent())
        return nullptr;
    return reinterpret_cast<platform::FontHandle>(
        platform::SendMessage(window.Parent()->Handle(), platform::msg::GetFont, 0, 0));
}

void DrawPushFrame(platform::DeviceContext& dc, const platform::Rect& r)
{
    dc.FillRect(r, platform::GetSysColor(platform::COLOR_3DFACE));
    platform::Rect edge = r;
    dc.DrawEdge(edge, platform::EDGE_RAISED, platform::BF_RECT);
}

} // namespace

// ---- cells ----

bool ScrollGridCell::GetPreferredSize(platform::Size&) { return false; }
void ScrollGridCell::OnClick(std::int32_t, std::int32_t, const GridCellContext&) {}

// Alignment 1 is right, 2 is centre and other values leave the text at the left, DrawText's
// default. Removal comes before addition, so a flag in both removeFlags and addFlags ends up set.
std::uint32_t ScrollGridTextCell::DrawFlags() const
{
    std::uint32_t flags = platform::DT_NOPREFIX;
    if (alignment == 1)
        flags |= platform::DT_RIGHT;
    else if (alignment == 2)
        flags |= platform::DT_CENTER;
    return (flags & ~removeFlags) | addFlags;
}

void ScrollGridTextCell::Draw(platform::DeviceContext& dc, const platform::Rect& rect)
{
    // The two pixels left around the fill keep the raised frame that DrawCells has already painted
    // under title row cells.
    platform::Rect inside = rect.Inflate(-2, -2);
    dc.FillRect(inside, highlight ? kTitleColour : platform::RGB(255, 255, 255));
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    dc.DrawText(text, inside, DrawFlags());
}

bool ScrollGridTextCell::GetPreferredSize(platform::Size& size)
{
    platform::DeviceContext dc;
    platform::Rect measured{0, 0, 0, 0};
    // DT_CALCRECT only measures: it grows the empty rectangle to the size of the text and draws
    // nothing.
    dc.DrawText(text, measured, DrawFlags() | platform::DT_CALCRECT);
    size = {measured.Width() + 2, measured.Height() + 2};
    return true;
}

ScrollGridTextEditCell::ScrollGridTextEditCell(std::string text, std::unique_ptr<EditFilter> filter)
    : InPlaceEdit(std::move(filter)), ScrollGridTextCell(std::move(text))
{
}

void ScrollGridTextEditCell::OnClick(std::int32_t, std::int32_t, const GridCellContext& context)
{
    // the alignment alone: a cell's edit is one line, as a multi-line box
    // would wrap the text and draw it from the cell's top
    std::uint32_t styles = 0;
    if (alignment == 1)
        styles = kScrollEditRight;
    else if (alignment == 2)
        styles = kScrollEditCentre;
    // A further press while the edit is open must leave it alone, so that the text typed so far
    // stays.
    if (IsCreated())
        return;
    // The rectangle is in the grid's client coordinates, so the grid has to be the edit's parent.
    // The edit overlaps the cell by one pixel on each side.
    Create(context.rect.Inflate(1, 1), GetText(), context.grid, styles);
}

// The typed text goes into the cell before the base class does its closing work, so nothing done
// there to the edit window can lose it.
void ScrollGridTextEditCell::OnEndEdit()
{
    ScrollGridTextCell::SetText(GetWindowText());
    InPlaceEdit::OnEndEdit();
}

ScrollGridTextEditCell* MakeScrollGridIntegerCell(std::int32_t value)
{
    auto* cell = new ScrollGridTextEditCell(IntToText(value), std::make_unique<UnsignedEditFilter>(kIntegerCellDigits));
    cell->alignment = 1;
    return cell;
}

// Text that doesn't convert reads as 0, so a caller can't tell it from an entered 0.
std::int32_t ReadScrollGridIntegerCell(const ScrollGridTextCell& cell)
{
    std::int32_t value = 0;
    return TextToInt(cell.GetText().c_str(), value) ? value : 0;
}

// ---- the grid ----

ScrollGridCtrl::ScrollGridCtrl() : platform::Window("ScrollGridCtrl") {}

ScrollGridCtrl::~ScrollGridCtrl()
{
    // Cells go first, while the grid window that parents their edits still exists.
    DeleteRows(rows, 0);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool ScrollGridCtrl::Create(const platform::Rect& rect, platform::Window* parent, int id)
{
    namespace styles = platform::styles;
    return platform::CreateWindowEx(*this, 0, "", styles::WS_CHILD | styles::WS_VISIBLE, rect, parent, id);
}

// Puts the grid where a placeholder control stands and gives it the same id, so the dialog can go
// on using that id. The placeholder is already destroyed if Create then fails. False also means
// that no child has the id.
bool ScrollGridCtrl::ReplaceDialogItem(int id, platform::Window& dialog)
{
    for (platform::Window* child : dialog.Children()) {
        if (child->Id() != id)
            continue;
        // Read before the control is destroyed. The loop is left right after that, as the dialog's
        // children have changed.
        const platform::Rect rect = child->Placement();
        platform::DestroyWindow(*child);
        return Create(rect, &dialog, id);
    }
    return false;
}

void ScrollGridCtrl::InsertColumns(int count, int position)
{
    if (count <= 0)
        return;
    // A position outside 0 to columns appends.
    if (position < 0 || position > columns)
        position = columns;
    const int wider = columns + count;
    std::vector<ScrollGridCell*> grown(static_cast<std::size_t>(wider) * static_cast<std::size_t>(rows), nullptr);
    // Cells at or after the position move right by count, and row starts move with the wider row.
    // With 2 columns and one inserted at 1, the cell at column 1, row 1 goes from index 1 + 1 * 2
    // = 3 to 2 + 1 * 3 = 5. New places stay null, which drawing and pressing skip.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grown[static_cast<std::size_t>((c < position ? c : c + count) + r * wider)] =
                cells[static_cast<std::size_t>(c + r * columns)];
    cells = std::move(grown);
    columns = wider;
    // AddColumn gives the width first; other new columns start without one
    if (static_cast<int>(widths.size()) < columns)
        widths.insert(widths.begin() + position, static_cast<std::size_t>(columns) - widths.size(), 0);
    UpdateScrollBars();
}

void ScrollGridCtrl::DeleteColumns(int count, int firstColumn)
{
    // A negative first column means the last count columns: 2 of 5 start at column 3. The count is
    // then cut to what exists, so 3 from column 4 of 5 deletes one.
    if (firstColumn < 0)
        firstColumn = columns - count;
    firstColumn = std::max(firstColumn, 0);
    count = std::min(count, columns - firstColumn);
    if (count <= 0)
        return;
    const int narrower = columns - count;
    std::vector<ScrollGridCell*> kept;
    kept.reserve(static_cast<std::size_t>(narrower) * static_cast<std::size_t>(rows));
    // Kept cells are pushed in their old order, which gives the row by row layout for the narrower
    // count without computing indexes.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            ScrollGridCell* cell = cells[static_cast<std::size_t>(c + r * columns)];
            if (c >= firstColumn && c < firstColumn + count)
                delete cell;
            else
                kept.push_back(cell);
        }
    cells = std::move(kept);
    widths.erase(widths.begin() + firstColumn, widths.begin() + firstColumn + count);
    columns = narrower;
    lastColumn = std::min(lastColumn, columns - 1);
    // Column 0 doesn't scroll, so the lowest value is 1. The inner max keeps the upper bound from
    // falling below it when no columns are left, as std::clamp requires.
    firstScrolledColumn = std::clamp(firstScrolledColumn, 1, std::max(1, columns));
    UpdateScrollBars();
}

void ScrollGridCtrl::InsertRows(int count, int position)
{
    if (gridcells::InsertRows(cells, rows, columns, count, position))
        UpdateScrollBars();
}

void ScrollGridCtrl::DeleteRows(int count, int firstRow)
{
    if (!gridcells::DeleteRows(cells, rows, columns, count, firstRow))
        return;
    // The selection is a row index, dropped here when no such row remains. The parent gets no
    // kSelectionChanged for it; OnPress sends that.
    if (selectedRow >= rows)
        selectedRow = -1;
    UpdateScrollBars();
}

ScrollGridCell* ScrollGridCtrl::GetCell(int index) const { return gridcells::Get(cells, index); }

void ScrollGridCtrl::SetCell(int index, ScrollGridCell* cell) { gridcells::Set(cells, index, cell); }

void ScrollGridCtrl::AddColumn(const std::string& title, std::int32_t width)
{
    ++lastColumn;
    // The width must be in place before InsertColumns, which would otherwise see a column without
    // one and give it width 0.
    widths.push_back(width);
    InsertColumns(1, columns);
    // The title needs a row 0 to live in, and columns may be added before the window's creation
    // makes one.
    if (rows == 0)
        InsertRows(1, 0);
    auto* cell = new ScrollGridTextCell(title);
    cell->highlight = true;
    SetCell(GetCellIndex(columns - 1, 0), cell);
}

std::int32_t ScrollGridCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(column)] : 0;
}

std::int32_t ScrollGridCtrl::TotalWidth() const
{
    return std::accumulate(widths.begin(), widths.begin() + std::min<std::ptrdiff_t>(columns, widths.size()), 0);
}

// Leaves out the two-pixel sunken edge and a strip for each scroll bar, even when nothing needs
// scrolling. Were the bars 16 wide, a 200 by 100 client area would give 2, 2 to 182, 82.
platform::Rect ScrollGridCtrl::CellArea() const
{
    platform::Rect area = platform::GetClientRect(*this).Inflate(-2, -2);
    area.right -= platform::kScrollBarWidth;
    area.bottom -= platform::kScrollBarWidth;
    return area;
}

// Adds up the widths before the column and takes off the scroll offset. With widths 80, 60, 40, an
// area starting at 2 and an offset of 60, column 1 starts at 22 and column 2 at 82, just where the
// fixed column ends.
std::int32_t ScrollGridCtrl::ScrolledColumnLeft(int column) const
{
    std::int32_t x = CellArea().left - scroll.x;
    for (int c = 0; c < column; ++c)
        x += GetColumnWidth(c);
    return x;
}

std::int32_t ScrollGridCtrl::ColumnLeft(int column) const
{
    return column == 0 ? CellArea().left : ScrolledColumnLeft(column);
}

std::int32_t ScrollGridCtrl::RowTop(int row) const
{
    return row == 0 ? CellArea().top : CellArea().top - scroll.y + row * kRowHeight;
}

void ScrollGridCtrl::UpdateScrollBars()
{
    // Rows and columns can be added before the window exists; the creation message calls this
    // again once both bars are there.
    if (!IsCreated() || !verticalBar.IsCreated() || !horizontalBar.IsCreated())
        return;
    const platform::Rect area = CellArea();
    const auto update = [](platform::ScrollBarControl& bar, const platform::ScrollInfo& info) {
        // When everything fits, the bar keeps its last settings and only its arrows are turned
        // off.
        const bool scrolls = info.page < info.max;
        if (scrolls)
            bar.SetScrollInfo(info);
        bar.EnableArrows(scrolls);
    };
    update(verticalBar, {kRowHeight, TotalHeight(), area.Height(), scroll.y});
    update(horizontalBar, {kFixedStrip, TotalWidth(), area.Width(), scroll.x});
}

void ScrollGridCtrl::Scrolled()
{
    UpdateScrollBars();
    platform::InvalidateRect(*this, nullptr, false);
    platform::SetFocus(this);
}

void ScrollGridCtrl::OnVScroll(int code, std::int32_t position)
{
    const std::int32_t page = CellArea().Height();
    std::int32_t y = scroll.y;
    switch (code) {
    case platform::SB_LINEUP:
        y -= kLineScroll;
        break;
    case platform::SB_LINEDOWN:
        y += kLineScroll;
        break;
    case platform::SB_PAGEUP:
        y -= page;
        break;
    case platform::SB_PAGEDOWN:
        y += page;
        break;
    case platform::SB_THUMBTRACK:
        y = position;
        break;
    default:
        return;
    }
    // Content of 500 in a page of 200 allows offsets 0 to 301. Content that fits allows only 0,
    // which also brings back an offset left from a taller grid.
    scroll.y = std::clamp(y, 0, std::max(0, TotalHeight() - page + 1));
    Scrolled();
}

void ScrollGridCtrl::OnHScroll(int code, std::int32_t position)
{
    const std::int32_t page = CellArea().Width();
    std::int32_t x = scroll.x;
    switch (code) {
    case platform::SB_LINEUP: // line left
        // With no earlier column to step back to, line left moves a whole page and the clamp below
        // stops it at 0.
        if (firstScrolledColumn <= 1) {
            x -= page;
            break;
        }
        // Stepped before its width is read, while line right reads the width first, so both use
        // the same column and undo each other. With widths 80, 60, 40, line right from column 1
        // adds 60 and line left takes 60 off again.
        --firstScrolledColumn;
        x -= GetColumnWidth(firstScrolledColumn);
        break;
    case platform::SB_LINEDOWN: // line right
        if (firstScrolledColumn >= columns)
            break;
        x += GetColumnWidth(firstScrolledColumn);
        ++firstScrolledColumn;
        break;
    case platform::SB_PAGEUP:
        x -= page;
        break;
    case platform::SB_PAGEDOWN:
        x += page;
        break;
    case platform::SB_THUMBTRACK:
        x = position;
        break;
    default:
        return;
    }
    scroll.x = std::clamp(x, 0, std::max(0, TotalWidth() - page + 1));
    Scrolled();
}

void ScrollGridCtrl::OnPress(platform::Point p)
{
    platform::SetFocus(this);
    // the titles neither select nor edit
    if (p.y < kRowHeight || p.x < GetColumnWidth(0))
        return;
    int row = -1;
    // The top of row 0 as if it scrolled too, so that plain division gives the row. Were rows 20
    // high, a press at 70 with the area at 2 and an offset of 40 gives (70 + 38) / 20 = row 5.
    const std::int32_t top = CellArea().top - scroll.y;
    if (p.y >= top) {
        const int at = (p.y - top) / kRowHeight;
        if (at >= 1 && at < rows)
            row = at;
    }
    // A press below the last row leaves row at -1 and clears the selection. The parent hears only
    // of changes, and before the cell gets the press and may open its edit.
    if (row != selectedRow) {
        selectedRow = row;
        platform::NotifyParent(*this, kSelectionChanged);
    }
    if (row >= 0)
        for (int c = 1; c < columns; ++c) {
            const std::int32_t left = ScrolledColumnLeft(c);
            const std::int32_t width = GetColumnWidth(c);
            if (p.x < left || p.x >= left + width)
                continue;
            // The cell gets the point relative to its own corner, and its rectangle in grid
            // coordinates for placing an edit. A place without a cell still selects the row.
            if (ScrollGridCell* cell = GetCell(GetCellIndex(c, row)))
                cell->OnClick(p.x - left, p.y - RowTop(row),
                              {this, c, row, {left, RowTop(row), left + width, RowTop(row) + kRowHeight}});
            break;
        }
    platform::InvalidateRect(*this, nullptr, false);
}

void ScrollGridCtrl::DrawCells(platform::DeviceContext& dc, const platform::Rect& area)
{
    dc.FillRect(area, platform::RGB(255, 255, 255));
    const std::int32_t clientTop = platform::GetClientRect(*this).top;
    const std::int32_t fixedRight = area.left + GetColumnWidth(0);
    const auto drawRow = [&](int r, std::int32_t top) {
        for (int c = 0; c < columns; ++c) {
            const std::int32_t left = ColumnLeft(c);
            // A column that starts under the fixed one is left out whole, not clipped, since it
            // would paint over column 0. Later columns start further right, so the loop goes on.
            if (c > 0 && left < fixedRight)
                continue;
            if (left > area.right)
                break;
            const platform::Rect rect{left, top, left + GetColumnWidth(c), top + kRowHeight};
            if (r == 0)
                DrawPushFrame(dc, rect);
            if (ScrollGridCell* cell = GetCell(GetCellIndex(c, r)))
                cell->Draw(dc, rect);
        }
    };
    // the scrolled rows first, so that none covers the title row
    for (int r = 1; r < rows; ++r) {
        const std::int32_t top = RowTop(r);
        if (top >= area.bottom)
            break;
        // Rows that would reach into the title row are left out whole as well.
        if (top < clientTop + kRowHeight)
            continue;
        drawRow(r, top);
    }
    // Inverting works on pixels already drawn, so it follows the rows and must happen once per
    // paint, as a second pass would restore them. The row has to pass the same visibility tests as
    // above, or the bar would show where no row is drawn.
    if (selectedRow >= 1) {
        const std::int32_t top = RowTop(selectedRow);
        if (top >= clientTop + kRowHeight && top < area.bottom)
            platform::InvertRect(dc, {area.left, top, area.right, top + kRowHeight});
    }
    if (rows > 0) {
        // The frame across the full width comes first, so the title strip continues to the right
        // of the last column; each title then draws its own frame over it.
        DrawPushFrame(dc, {area.left, area.top, area.right, area.top + kRowHeight});
        drawRow(0, area.top);
    }
}

void ScrollGridCtrl::Paint(platform::DeviceContext& dc)
{
    if (const platform::FontHandle font = ScrollGridParentFont(*this))
        dc.SelectFont(*font);
    else
        dc.SelectFont(platform::WindowFont(*this));
    platform::Rect edge = platform::GetClientRect(*this);
    // The edge lies outside the cell area, so it has to be drawn before the clip is set.
    dc.DrawEdge(edge, platform::EDGE_SUNKEN, platform::BF_RECT);
    const platform::Rect area = CellArea();
    dc.IntersectClipRect(area);
    DrawCells(dc, area);
}

platform::LResult ScrollGridCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace styles = platform::styles;
    switch (message) {
    case platform::msg::Create: {
        const platform::Rect client = platform::GetClientRect(*this);
        const std::int32_t bar = platform::kScrollBarWidth;
        // Returning -1 from the creation message makes creation of the grid window fail, so a grid
        // never stays open without its bars.
        if (!platform::CreateControlWindow(verticalBar, 0, "", styles::WS_CHILD | styles::WS_VISIBLE,
                                           {client.right - 2 - bar, client.top + 2, client.right - 2,
                                            client.bottom - 2 - kRowHeight},
                                           this, -1))
            return -1;
        if (!platform::CreateControlWindow(horizontalBar, 0, "", styles::WS_CHILD | styles::WS_VISIBLE,
                                           {client.left + 2, client.bottom - 2 - bar, client.right - 2 - bar,
                                            client.bottom - 2},
                                           this, -1))
            return -1;
        platform::SendMessage(Handle(), platform::msg::SetFont,
                              reinterpret_cast<platform::WParam>(ScrollGridParentFont(*this)), 0);
        if (rows == 0)
            InsertRows(1, 0); // the title row
        UpdateScrollBars();
        return 0;
    }
    case platform::msg::Size:
        UpdateScrollBars();
        return 0;
    case platform::msg::VScroll:
        // Only the grid's own bar counts. The position in the high word matters for thumb tracking
        // alone.
        if (static_cast<platform::WindowHandle>(lParam) == verticalBar.Handle())
            OnVScroll(platform::LowWord(wParam), static_cast<std::int16_t>(platform::HighWord(wParam)));
        return 0;
    case platform::msg::HScroll:
        if (static_cast<platform::WindowHandle>(lParam) == horizontalBar.Handle())
            OnHScroll(platform::LowWord(wParam), static_cast<std::int16_t>(platform::HighWord(wParam)));
        return 0;
    case platform::msg::LButtonDown:
        OnPress(platform::MousePoint(lParam));
        return 0;
    case platform::msg::EraseBkgnd:
        // Claims the background as erased, which avoids a blank flash before each repaint;
        // DrawCells fills the cell area itself.
        return 1;
    case platform::msg::Paint: {
        platform::PaintStruct ps;
        // BeginPaint marks the window as up to date; without it the system would keep sending
        // paint messages. The context is valid until EndPaint.
        platform::DeviceContext dc = platform::BeginPaint(*this, ps);
        Paint(dc);
        platform::EndPaint(*this, ps);
        return 0;
    }
    default:
        return platform::DefWindowProc(*this, message, wParam, lParam);
    }
}
