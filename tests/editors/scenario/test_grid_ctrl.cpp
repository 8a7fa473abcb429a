// The editor's table window and its cells: layout, selection and its
// notifications, scrolling by its own bar, column sizing through the header,
// and cells edited in place through filtered edits.
#include <gtest/gtest.h>

#include "CellEditChecks.h"
#include "editors/scenario/GridCtrl.h"
#include "editors/scenario/InPlaceEdit.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "support/ScenarioBuilder.h"

namespace {

using namespace platform;
using dwtest::Parent;

// A grid that records the end-of-edit commands its cells send it.
class RecordingGrid : public GridCtrl {
public:
    // Notes an end-of-edit command and then still hands it to GridCtrl, so the grid under test
    // behaves as it would without the recording.
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        if (message == msg::Command && LowWord(wParam) == InPlaceEdit::kControlId &&
            HighWord(wParam) == InPlaceEdit::kEndEditCode)
            endEdits.push_back(HighWord(wParam));
        return GridCtrl::WindowProc(message, wParam, lParam);
    }
    // Grows until a test clears it; a test that loops over cases has to empty it before each case.
    std::vector<int> endEdits;
};

// Opens a parent and a 300 by 200 grid in it for each test. Input goes in through messages sent
// straight to the grid, and results are read from its getters, from the codes the parent
// collected, or from the painted picture.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend and its log are shared by the whole process. Reading the log also empties
        // it, so beeps left by an earlier test are dropped here.
        SetSoundBackend(SoundBackend::Headless);
        TakeSoundLog();
        ASSERT_TRUE(parent.Open({40, 40, 440, 340}));
        // The id 77 is what GridCodes asks the parent for; the two must stay the same.
        ASSERT_TRUE(grid.Create({10, 10, 310, 210}, &parent, 77));
    }
    // Three columns of 50, 60 and 70 pixels and the given rows of text cells "c,r".
    void Fill(int rowCount)
    {
        // Header items and grid columns are added by separate calls, so a test that adds a column
        // has to do both if it wants the column to have a divider.
        grid.AddHeaderColumn("A", 50, -1);
        grid.AddHeaderColumn("B", 60, -1);
        grid.AddHeaderColumn("C", 70, -1);
        grid.InsertColumns(3, -1);
        grid.InsertRows(rowCount, -1);
        // Cells can be set once both columns and rows exist, since GetCellIndex works on the
        // current table. The new cells are handed to the grid and are not deleted by the tests.
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < 3; ++c)
                grid.SetCell(grid.GetCellIndex(c, r),
                             new GridTextCell(std::to_string(c) + "," + std::to_string(r)));
    }
    std::string TextAt(int column, int row)
    {
        // The cast gives null both for an empty slot and for a cell of another kind, so "(empty)"
        // covers both.
        auto* cell = dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
        return cell ? cell->GetText() : "(empty)";
    }
    // A client point of the grid in the middle of a cell.
    Point CellPoint(int column, int row)
    {
        // Built from the grid's current column and row positions, so it follows resized columns
        // and scrolling. For column B and row 2 it is 30 pixels right of the column's left edge
        // and 10 below the row's top.
        return {grid.ColumnLeft(column) + grid.GetColumnWidth(column) / 2, grid.RowTop(row) + GridCtrl::kRowHeight / 2};
    }
    // Sends the button down without a release. SendMessage returns after the message is handled,
    // so the effect can be checked on the next line.
    void Press(Point p) { SendMessage(grid.Handle(), msg::LButtonDown, 0, MakeLParam(p.x, p.y)); }
    void DoubleClick(Point p) { SendMessage(grid.Handle(), msg::LButtonDblClk, 0, MakeLParam(p.x, p.y)); }
    // The codes pile up over a test in the order they came; expectations list the whole history,
    // not just the latest click.
    std::vector<int> GridCodes() const { return parent.CodesFrom(77); }

    // Declared before the grid, so the grid is destroyed first, while its parent still exists.
    Parent parent;
    RecordingGrid grid;
};

TEST_F(GridTest, AnEmptyGridShowsItsHeaderOverWhiteWithTheBarsArrowsDisabled)
{
    grid.AddHeaderColumn("Name", 80, -1);
    grid.InsertColumns(1, -1);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_FALSE(grid.ScrollBar().AreArrowsEnabled());
    // The grid is 300 by 200 with a border of 2 pixels, so the bar ends at 298 and 198, and the
    // header stops where the bar begins. The cells start at 18, that is 2 plus a header of 16,
    // which leaves them 180 pixels of height.
    EXPECT_EQ(grid.ScrollBar().Placement(), (Rect{300 - 2 - kScrollBarWidth, 2, 298, 198}));
    EXPECT_EQ(grid.Header().Placement(), (Rect{2, 2, 300 - kScrollBarWidth - 2, 2 + GridCtrl::kHeaderHeight}));
    EXPECT_EQ(grid.CellArea(), (Rect{2, 18, 300 - 2 - kScrollBarWidth, 198}));

    const Image& picture = dwtest::Painted(grid);
    const Rect area = grid.CellArea();
    // Counting the white pixels against the full area proves that nothing else is drawn there, not
    // even a line.
    EXPECT_EQ(dwtest::CountColour(picture, area, RGB(255, 255, 255)), area.Width() * area.Height());
    EXPECT_FALSE(grid.HitTest({20, 30}).has_value());
    // The point is inside the cell area but there is no row under it, so the selection stays at -1
    // and the parent hears nothing.
    Press({20, 30});
    EXPECT_EQ(grid.GetSelectedRow(), -1);
    EXPECT_TRUE(GridCodes().empty());
}

// A new column shifts the index of the cells after it, so the grid has to move them to keep them
// in their own column and row.
TEST_F(GridTest, InsertingAColumnIntoAFilledGridLeavesItEmptyAndTheOthersInTheirColumns)
{
    Fill(3);
    // The arguments are a count and a position; -1 as the position means the end.
    grid.InsertColumns(1, 1);
    ASSERT_EQ(grid.GetColumnCount(), 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(TextAt(0, r), "0," + std::to_string(r));
        EXPECT_EQ(TextAt(1, r), "(empty)");
        EXPECT_EQ(TextAt(2, r), "1," + std::to_string(r));
        EXPECT_EQ(TextAt(3, r), "2," + std::to_string(r));
    }
    // The rows become new, 0, 1, 2, and deleting one at the end leaves new, 0, 1. So row 2 now
    // holds the old row 1, and column 3 the old column 2, which gives "2,1" in the last check.
    grid.InsertRows(1, 0);
    grid.DeleteRows(1, -1);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(TextAt(0, 0), "(empty)");
    EXPECT_EQ(TextAt(0, 1), "0,0");
    EXPECT_EQ(TextAt(3, 2), "2,1");
}

TEST_F(GridTest, APressSelectsItsRowOnceAndADoubleClickOnTheSelectedRowSendsTwo)
{
    Fill(4);
    Press(CellPoint(1, 2));
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    Press(CellPoint(0, 2)); // the same row: no second 1
    EXPECT_EQ(GridCodes(), (std::vector<int>{GridCtrl::kSelectionChanged}));
    // The row is already selected, so the double click adds its own code and no further selection
    // change.
    DoubleClick(CellPoint(2, 2));
    EXPECT_EQ(GridCodes(), (std::vector<int>{GridCtrl::kSelectionChanged, GridCtrl::kSelectedRowDoubleClicked}));
    DoubleClick(CellPoint(2, 3)); // another row acts as a press
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    EXPECT_EQ(GridCodes().back(), GridCtrl::kSelectionChanged);

    // The selected row is drawn inverted: its white becomes black.
    const Image& picture = dwtest::Painted(grid);
    // Sampled close to the right edge of the area, so the inversion has to reach across the row
    // and not just behind the text.
    const Rect area = grid.CellArea();
    EXPECT_EQ(picture.GetColor(area.right - 3, grid.RowTop(3) + 3), RGB(0, 0, 0));
    EXPECT_EQ(picture.GetColor(area.right - 3, grid.RowTop(2) + 3), RGB(255, 255, 255));
}

// Selecting needs a row, while HitTest needs a row and a column. A press beside the columns
// therefore still selects its row although it hits no cell.
TEST_F(GridTest, ClicksBesideTheCellsOnlyChangeTheSelection)
{
    Fill(2);
    // With three columns, index 3 is one past the last and gives its right edge; RowTop(2) below
    // does the same for two rows.
    const std::int32_t rightOfLast = grid.ColumnLeft(3) + 5;
    struct Case {
        Point p;
        int row;
    };
    const Case cases[] = {
        {{rightOfLast, grid.RowTop(1) + 4}, 1},        // beyond the last column
        {{20, grid.RowTop(2) + 4}, -1},                // below the last row
        {{20, grid.RowTop(0) - 2}, -1},                // above the first row
        {{grid.ColumnLeft(0) - 1, grid.RowTop(0) + 4}, 0}, // left of the first column
    };
    // The cases share one grid, so each press starts from the selection the one before left: 1,
    // then -1 twice, then 0.
    for (const Case& c : cases) {
        EXPECT_FALSE(grid.HitTest(c.p).has_value()) << c.p.x << "," << c.p.y;
        Press(c.p);
        EXPECT_EQ(grid.GetSelectedRow(), c.row) << c.p.x << "," << c.p.y;
    }
    // A hit also carries the point relative to the cell's own top left corner, here 7 across and 3
    // down.
    const auto hit = grid.HitTest({grid.ColumnLeft(2) + 7, grid.RowTop(1) + 3});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->index, grid.GetCellIndex(2, 1));
    EXPECT_EQ(hit->x, 7);
    EXPECT_EQ(hit->y, 3);
}

TEST_F(GridTest, ItsOwnBarScrollsByLinesPagesAndTheTrackedThumbWithinTheRows)
{
    // Thirty rows of 20 pixels make the 600 used as the bar's maximum, and the visible height is
    // its page.
    Fill(30); // 600 pixels of rows in a 180 pixel area
    ScrollBarControl& bar = grid.ScrollBar();
    EXPECT_TRUE(bar.AreArrowsEnabled());
    EXPECT_EQ(bar.GetScrollInfo().max, 600);
    EXPECT_EQ(bar.GetScrollInfo().page, 180);

    // Packs the code and position as a scroll bar would and passes the bar's handle, by which the
    // grid tells its own bar from another source.
    const auto send = [&](int code, int pos = 0) {
        SendMessage(grid.Handle(), msg::VScroll, CommandWParam(code, pos), static_cast<LParam>(bar.Handle()));
    };
    // A line is 8 pixels and a page is the visible 180: 0 goes to 8, then to 188, and a line up
    // brings it back to 180.
    send(SB_LINEDOWN);
    EXPECT_EQ(grid.GetScrollY(), 8);
    send(SB_PAGEDOWN);
    EXPECT_EQ(grid.GetScrollY(), 188);
    send(SB_LINEUP);
    EXPECT_EQ(grid.GetScrollY(), 180);
    for (int i = 0; i < 5; ++i)
        send(SB_PAGEDOWN);
    // The range 0 to 600 includes both ends, so the last position is the maximum less the page
    // plus one, 421. Five pages from 180 would reach 1080 and are held there.
    EXPECT_EQ(grid.GetScrollY(), 600 - 180 + 1);
    send(SB_THUMBPOSITION, 40); // the final position is not a move
    EXPECT_EQ(grid.GetScrollY(), 421);
    SendMessage(grid.Handle(), msg::VScroll, CommandWParam(SB_PAGEUP, 0), 0); // not from its bar
    EXPECT_EQ(grid.GetScrollY(), 421);
    // Unlike the final position, a tracked one moves the rows, and the bar's own position is set
    // along with them.
    send(SB_THUMBTRACK, 0);
    EXPECT_EQ(grid.GetScrollY(), 0);
    EXPECT_EQ(bar.GetScrollInfo().pos, 0);

    // Dragging the thumb scrolls while it moves; its release scrolls no further.
    const Rect thumb = bar.ThumbRect();
    ASSERT_FALSE(thumb.IsEmpty());
    // Grabs the thumb 2 pixels below its top and drags it 40 pixels. The release comes 48 pixels
    // further down, so a scroll on release would show as a changed position.
    SendMessage(bar.Handle(), msg::LButtonDown, 0, MakeLParam(5, thumb.top + 2));
    SendMessage(bar.Handle(), msg::MouseMove, 0, MakeLParam(5, thumb.top + 42));
    const std::int32_t tracked = grid.GetScrollY();
    EXPECT_GT(tracked, 0);
    SendMessage(bar.Handle(), msg::LButtonUp, 0, MakeLParam(5, thumb.top + 90));
    EXPECT_EQ(grid.GetScrollY(), tracked);

    // Scrolled rows move up under the header.
    EXPECT_EQ(grid.RowTop(0), grid.CellArea().top - tracked);
    // One pixel into the area lies tracked + 1 pixels into the rows, and whole row heights in that
    // give the row number.
    EXPECT_EQ(grid.RowAt(grid.CellArea().top + 1), (tracked + 1) / GridCtrl::kRowHeight);
}

TEST_F(GridTest, AHeldArrowOrPageAreaRepeatsItsMoveUntilReleasedOrReachedByTheThumb)
{
    Fill(30);
    ScrollBarControl& bar = grid.ScrollBar();
    // Time stands still except when advance moves it, so the repeats can be checked to the
    // millisecond without waiting.
    ManualClock clock(1000);
    ScopedClock use(clock);
    const Rect client = GetClientRect(bar);
    // Moving the clock does not scroll by itself; the pump then delivers the timer messages that
    // have become due.
    const auto advance = [&](std::uint32_t ms) {
        clock.Advance(ms);
        dwtest::Pump();
    };

    // The down arrow: one line at once, the next after the delay, then one each interval.
    const LParam arrow = MakeLParam(5, client.bottom - 3);
    SendMessage(bar.Handle(), msg::LButtonDown, 0, arrow);
    EXPECT_EQ(grid.GetScrollY(), 8);
    // One millisecond short of the delay must still show 8; the next millisecond brings the second
    // line.
    advance(ScrollBarControl::kRepeatDelay - 1);
    EXPECT_EQ(grid.GetScrollY(), 8);
    advance(1);
    EXPECT_EQ(grid.GetScrollY(), 16);
    advance(ScrollBarControl::kRepeatInterval);
    EXPECT_EQ(grid.GetScrollY(), 24);
    // Moved off the arrow it waits; back on, it goes on.
    SendMessage(bar.Handle(), msg::MouseMove, 0, MakeLParam(40, client.bottom - 3));
    // The button is still down but the pointer is at x 40, beside the bar, so the repeat passes
    // without a scroll.
    advance(ScrollBarControl::kRepeatInterval);
    EXPECT_EQ(grid.GetScrollY(), 24);
    SendMessage(bar.Handle(), msg::MouseMove, 0, arrow);
    advance(ScrollBarControl::kRepeatInterval);
    EXPECT_EQ(grid.GetScrollY(), 32);
    SendMessage(bar.Handle(), msg::LButtonUp, 0, arrow);
    // A long wait after the release shows that the repeat has ended, and the capture must be given
    // back as well.
    advance(1000);
    EXPECT_EQ(grid.GetScrollY(), 32);
    EXPECT_EQ(GetCapture(), nullptr);

    // The page area below the thumb: pages until the thumb covers the pointer.
    SendMessage(grid.Handle(), msg::VScroll, CommandWParam(SB_THUMBTRACK, 0), static_cast<LParam>(bar.Handle()));
    // Taken with the thumb at the top, so the point is in the page area below it. The position is
    // fixed here because the thumb moves while the button is held.
    const std::int32_t below = bar.ThumbRect().bottom + 60;
    const LParam page = MakeLParam(5, below);
    SendMessage(bar.Handle(), msg::LButtonDown, 0, page);
    EXPECT_EQ(grid.GetScrollY(), 180);
    // Ten waits are more than enough to run to the end if nothing stopped the paging: 180, 360,
    // then 421. Stopping short of 421 shows that the thumb did it.
    for (int i = 0; i < 10; ++i)
        advance(ScrollBarControl::kRepeatDelay);
    const Rect thumb = bar.ThumbRect();
    EXPECT_LE(thumb.top, below);
    EXPECT_GT(thumb.bottom, below) << "the thumb stopped under the pointer";
    EXPECT_LT(grid.GetScrollY(), 600 - 180 + 1);
    SendMessage(bar.Handle(), msg::LButtonUp, 0, page);
}

TEST_F(GridTest, AHeaderItemShowsPressedWhileTheButtonIsHeldOverIt)
{
    Fill(2);
    HeaderControl& header = grid.Header();
    const Image& before = dwtest::Painted(header);
    // Copied out as a value, since the picture is only held by reference and the header is painted
    // again below.
    const Color raisedTopLeft = before.GetColor(1, 1);
    SendMessage(header.Handle(), msg::LButtonDown, 0, MakeLParam(20, 5));
    EXPECT_EQ(header.GetPressedItem(), 0);
    const Image& pressed = dwtest::Painted(header);
    EXPECT_NE(pressed.GetColor(1, 1), raisedTopLeft) << "the sunken edge is dark at the top left";
    // Item 0 keeps the press while the button is down: over item 1 it shows raised and item 1 is
    // not pressed instead, and coming back sinks item 0 again.
    SendMessage(header.Handle(), msg::MouseMove, 0, MakeLParam(80, 5)); // over item 1
    EXPECT_EQ(header.GetPressedItem(), -1);
    EXPECT_EQ(dwtest::Painted(header).GetColor(1, 1), raisedTopLeft);
    SendMessage(header.Handle(), msg::MouseMove, 0, MakeLParam(25, 6));
    EXPECT_EQ(header.GetPressedItem(), 0);
    SendMessage(header.Handle(), msg::LButtonUp, 0, MakeLParam(25, 6));
    EXPECT_EQ(header.GetPressedItem(), -1);
    EXPECT_EQ(dwtest::Painted(header).GetColor(1, 1), raisedTopLeft);
    EXPECT_EQ(GetCapture(), nullptr);
    // A divider still drags instead of pressing.
    SendMessage(header.Handle(), msg::LButtonDown, 0, MakeLParam(50, 5));
    // x 50 is the edge between the 50 pixel column A and column B, so the press starts a drag of
    // the divider and no item sinks.
    EXPECT_EQ(header.GetPressedItem(), -1);
    EXPECT_TRUE(header.IsTracking());
    SendMessage(header.Handle(), msg::LButtonUp, 0, MakeLParam(50, 5));
}

TEST_F(GridTest, DraggingADividerDrawsAnInvertedLineAndADoubleClickSizesTheColumnToItsWidestCell)
{
    Fill(2);
    // Adds a fourth column with a header item but no cells, for the double click that finds
    // nothing to measure.
    grid.InsertColumns(1, -1);
    grid.AddHeaderColumn("Empty", 40, -1);
    grid.SetCell(grid.GetCellIndex(1, 1), new GridTextCell("a much longer text than the others"));
    HeaderControl& header = grid.Header();
    // The drag line is made by inverting what the buffer already holds, so the grid is painted
    // first to give it white to invert.
    dwtest::Painted(grid);

    // The divider right of column 0 is at header x 50.
    SendMessage(header.Handle(), msg::LButtonDown, 0, MakeLParam(50, 5));
    EXPECT_EQ(grid.GetTrackX(), GridCtrl::kTrackOffScreen);
    SendMessage(header.Handle(), msg::MouseMove, 0, MakeLParam(80, 5));
    // The header counts x from the first column's left edge, the grid from its own client corner,
    // hence the added offset.
    const std::int32_t line = grid.ColumnLeft(0) + 80;
    EXPECT_EQ(grid.GetTrackX(), line);
    // Refers to the live buffer without painting again, so the line drawn and erased by the drag
    // shows up directly. The samples at y 100 are below the two rows, which end at 58, so the
    // ground there is plain white.
    const Image& buffer = *GetWindowBuffer(grid);
    EXPECT_EQ(buffer.GetColor(line, 100), RGB(0, 0, 0)); // white inverted
    EXPECT_EQ(buffer.GetColor(line + 1, 100), RGB(255, 255, 255));
    SendMessage(header.Handle(), msg::MouseMove, 0, MakeLParam(90, 5));
    // Inverting the same pixels a second time restores them, so a line is erased by drawing it
    // again at its old place.
    EXPECT_EQ(buffer.GetColor(line, 100), RGB(255, 255, 255)); // the old line erased
    SendMessage(header.Handle(), msg::LButtonUp, 0, MakeLParam(90, 5));
    EXPECT_EQ(grid.GetColumnWidth(0), 90);
    EXPECT_EQ(grid.GetTrackX(), GridCtrl::kTrackOffScreen);

    // Column 3 has no cells: its divider's double click keeps its width.
    const std::int32_t emptyDivider = 90 + 60 + 70 + 40;
    SendMessage(header.Handle(), msg::LButtonDblClk, 0, MakeLParam(emptyDivider, 5));
    EXPECT_EQ(grid.GetColumnWidth(3), 40);

    // Column 1 takes the width of its widest cell.
    GridTextCell probe("a much longer text than the others");
    Size widest{0, 0};
    ASSERT_TRUE(probe.GetPreferredSize(widest));
    // The text must be wider than the present 60, or the column could pass the last check without
    // having been resized.
    EXPECT_GT(widest.cx, 60);
    SendMessage(header.Handle(), msg::LButtonDblClk, 0, MakeLParam(90 + 60, 5));
    EXPECT_EQ(grid.GetColumnWidth(1), widest.cx);
}

TEST(EditFilters, TakeTheirTexts)
{
    struct Case {
        const char* text;
        bool plain, digits, nineDigits, decimal;
    };
    // An empty text passes each filter, so a field can be cleared. A lone point passes as the
    // start of a decimal, a second point does not, and a sign is refused by both number filters.
    // Ten digits fail only where a limit of nine is set.
    const Case cases[] = {
        {"", true, true, true, true},
        {"123", true, true, true, true},
        {"12a", true, false, false, false},
        {"1.5", true, false, false, true},
        {"1.5.", true, false, false, false},
        {".", true, false, false, true},
        {"-3", true, false, false, false},
        {"123456789", true, true, true, true},
        {"1234567890", true, true, false, true},
    };
    const EditFilter plain;
    const UnsignedEditFilter digits;
    const UnsignedEditFilter nine(kIntegerCellDigits);
    const FloatEditFilter decimal;
    for (const Case& c : cases) {
        EXPECT_EQ(plain.IsValidText(c.text), c.plain) << c.text;
        EXPECT_EQ(digits.IsValidText(c.text), c.digits) << c.text;
        EXPECT_EQ(nine.IsValidText(c.text), c.nineDigits) << c.text;
        EXPECT_EQ(decimal.IsValidText(c.text), c.decimal) << c.text;
        // For the empty text this is the closing zero character, which passes too.
        EXPECT_TRUE(decimal.IsValidChar(c.text[0])); // characters pass; texts decide
    }
}

TEST_F(GridTest, ARefusedTextIsPutBackWithABeepAndTheCaretAtTheFirstDifference)
{
    // The filter is moved into the edit, which owns it from then on.
    InPlaceEdit digits(std::make_unique<UnsignedEditFilter>());
    ASSERT_TRUE(digits.Create({10, 10, 110, 30}, "12", &parent, 0));
    EXPECT_EQ(digits.Id(), InPlaceEdit::kControlId);
    // A new edit has its whole text selected, so the paste below replaces "12" rather than adding
    // to it.
    EXPECT_EQ(digits.GetSel(), (std::pair<int, int>{0, 2}));
    SetClipboardText("12a");
    SendMessage(digits.Handle(), msg::Paste);
    EXPECT_EQ(digits.GetWindowText(), "12");
    // "12" and "12a" first differ at index 2, so the caret goes there with nothing selected.
    EXPECT_EQ(digits.GetSel(), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"beep 1000 50"}));
    EXPECT_FALSE(digits.SetText("7x"));
    EXPECT_EQ(digits.GetWindowText(), "12");

    // The decimal filter takes the character but not the text it makes.
    InPlaceEdit decimal(std::make_unique<FloatEditFilter>());
    ASSERT_TRUE(decimal.Create({10, 40, 110, 60}, "1.5", &parent, 0));
    // Puts the caret at the end, so the point would make "1.5."; that first differs from "1.5" at
    // 3, where the caret stays and the 2 is then added.
    SendMessage(decimal.Handle(), msg::EmSetSel, 3, 3);
    SendMessage(decimal.Handle(), msg::Char, '.');
    EXPECT_EQ(decimal.GetWindowText(), "1.5");
    EXPECT_EQ(decimal.GetSel(), (std::pair<int, int>{3, 3}));
    SendMessage(decimal.Handle(), msg::Char, '2');
    EXPECT_EQ(decimal.GetWindowText(), "1.52");
    // The log was last emptied before the refused SetText, so one beep stands for two refusals:
    // the typed point sounds and a text set by the program does not.
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"beep 1000 50"}));

    // Without a sound device the refusal is silent.
    SetSoundBackend(SoundBackend::None);
    SendMessage(decimal.Handle(), msg::Char, 'x');
    EXPECT_EQ(decimal.GetWindowText(), "1.52");
    SetSoundBackend(SoundBackend::Headless);
    EXPECT_TRUE(TakeSoundLog().empty());
}

TEST_F(GridTest, AnEditCellCommitsOnEnterAndOnAClickElsewhereAndNotOnEscape)
{
    grid.AddHeaderColumn("Text", 100, -1);
    grid.AddHeaderColumn("Number", 100, -1);
    grid.InsertColumns(2, -1);
    grid.InsertRows(2, -1);
    // The grid gets the cell, but the test keeps the plain pointer to look at it, so the cell has
    // to stay in its slot until the end.
    auto* text = new GridTextEditCell("old");
    text->alignment = 1;
    grid.SetCell(grid.GetCellIndex(0, 0), text);
    GridTextEditCell* number = MakeIntegerEditCell(42);
    grid.SetCell(grid.GetCellIndex(1, 0), number);

    // One way to end the edit, the text the cell should hold afterwards and the number of
    // end-of-edit commands the grid should have received.
    struct Case {
        const char* name;
        std::function<void()> end;
        const char* kept;
        int endEdits;
    };
    const Case cases[] = {
        {"Escape", [&] { SendMessage(text->Handle(), msg::Char, vk::Escape); }, "old", 0},
        {"Enter", [&] { SendMessage(text->Handle(), msg::Char, '\r'); }, "newer", 1},
        {"a click elsewhere", [&] { Press(CellPoint(1, 1)); }, "newer", 1},
    };
    for (const Case& c : cases) {
        // The cell is both a stored text and an edit window. The qualified call resets the stored
        // text, whatever the last case left in it.
        text->GridTextCell::SetText("old");
        grid.endEdits.clear();
        // One press opens the edit, also when the row is already selected, as it is after the
        // Escape case.
        Press(CellPoint(0, 0));
        ASSERT_TRUE(text->IsCreated()) << c.name;
        // The cell has more than one base class, so its address is converted to the Window part
        // before the pointers are compared.
        EXPECT_EQ(GetFocus(), static_cast<Window*>(text)) << c.name;
        EXPECT_EQ(text->Placement().left, grid.ColumnLeft(0) - 1 + 4) << c.name;
        // Without this answer a dialog would take Enter and Escape for its own buttons, and the
        // edit would not see them.
        EXPECT_EQ(SendMessage(text->Handle(), msg::GetDlgCode) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
        EXPECT_EQ(text->GetWindowText(), "old");
        if (c.endEdits == 0) {
            // right-aligned as its cell: the text lies in the right half of the edit
            const Image& shown = dwtest::Painted(*text);
            // Leaves out 2 pixels on each side so that the edit's frame is not counted as dark
            // text.
            const Rect inside = GetClientRect(*text).Inflate(-2, -2);
            const std::int32_t middle = (inside.left + inside.right) / 2;
            EXPECT_EQ(dwtest::CountDark(shown, {inside.left, inside.top, middle, inside.bottom}), 0);
            EXPECT_GT(dwtest::CountDark(shown, {middle, inside.top, inside.right, inside.bottom}), 0);
        }
        SendMessage(text->Handle(), msg::Char, 'n'); // replaces the selected text
        for (char ch : std::string("ewer"))
            SendMessage(text->Handle(), msg::Char, static_cast<WParam>(ch));
        c.end();
        EXPECT_FALSE(text->IsCreated()) << c.name;
        EXPECT_EQ(static_cast<const GridTextCell&>(*text).GetText(), c.kept) << c.name;
        // Round brackets make a vector of that many copies of the code: none for Escape, one for
        // the other two.
        EXPECT_EQ(grid.endEdits, std::vector<int>(static_cast<std::size_t>(c.endEdits), InPlaceEdit::kEndEditCode))
            << c.name;
    }

    // An integer cell takes nine digits at most: a tenth is refused with the beep.
    TakeSoundLog();
    // Opening selects the old "42", so the first digit typed replaces it and the full nine digits
    // fit.
    Press(CellPoint(1, 0));
    ASSERT_TRUE(number->IsCreated());
    for (char ch : std::string("1234567890"))
        SendMessage(number->Handle(), msg::Char, static_cast<WParam>(ch));
    EXPECT_EQ(number->GetWindowText(), "123456789");
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"beep 1000 50"}));
    SendMessage(number->Handle(), msg::Char, '\r');
    EXPECT_EQ(ReadIntegerCell(*number), 123456789);
}

TEST_F(GridTest, ACellEditKeepsItsTextOnOneLineCentredInTheRow)
{
    grid.AddHeaderColumn("Name", 60, -1);
    grid.InsertColumns(1, -1);
    grid.InsertRows(1, -1);
    auto* cell = new GridTextEditCell("12 34 56 78 90 12 34");
    cell->alignment = 2;
    grid.SetCell(grid.GetCellIndex(0, 0), cell);
    Press(CellPoint(0, 0));
    ASSERT_TRUE(cell->IsCreated());
    // A text that fits would stay on one line in any edit, so the check after this would prove
    // nothing.
    ASSERT_GT(GetTextEngine().MeasureLine(WindowFont(*cell), cell->GetWindowText()).cx, GetClientRect(*cell).Width())
        << "a text wider than its cell";
    celledit::ExpectOneCentredLine(*cell);
}

TEST_F(GridTest, AComboCellOpensAtOnceTakesTheChosenItemAndResetsAnIndexOutOfRange)
{
    grid.AddHeaderColumn("Pattern", 120, -1);
    grid.InsertColumns(1, -1);
    grid.InsertRows(1, -1);
    auto* weather = new FPWeatherPatternGridCell(7);
    // In a table of one column and one row the single cell has index 0.
    grid.SetCell(0, weather);
    // The index 7 is taken as given although there are five items; painting the cell is what
    // resets it to 0.
    EXPECT_EQ(weather->GetCurrentIndex(), 7);
    dwtest::Painted(grid);
    EXPECT_EQ(weather->GetCurrentIndex(), 0); // "Clear Pattern"

    Press(CellPoint(0, 0));
    ASSERT_TRUE(weather->IsCreated());
    EXPECT_EQ(weather->Id(), GridComboCell::kListId);
    EXPECT_TRUE(weather->GetDroppedState());
    EXPECT_EQ(weather->GetCount(), 5);
    EXPECT_EQ(weather->GetLBText(3), "Late Rain Pattern");
    Window* list = weather->GetDroppedList();
    ASSERT_NE(list, nullptr);
    // The open list is a window of its own, so the click goes to its handle with a point in the
    // row of item 2.
    const Point row = dwtest::Centre(weather->DroppedRowRect(2));
    SendMessage(list->Handle(), msg::LButtonDown, 0, MakeLParam(row.x, row.y));
    SendMessage(list->Handle(), msg::LButtonUp, 0, MakeLParam(row.x, row.y));
    // Runs the queued messages before the cell is checked for having closed and taken the item.
    dwtest::Pump();
    EXPECT_FALSE(weather->IsCreated());
    EXPECT_EQ(weather->GetCurrentIndex(), 2);

    // A selected row is drawn inverted, which would change the colours sampled below.
    grid.ClearSelection();
    const Image& picture = dwtest::Painted(grid);
    const Rect cell{grid.ColumnLeft(0), grid.RowTop(0), grid.ColumnLeft(1), grid.RowTop(1)};
    EXPECT_EQ(picture.GetColor(cell.left, cell.top + 5), RGB(128, 128, 128)); // the grey frame
    // Looks for the button colour in a strip as wide as a scroll thumb, 2 pixels in from the
    // cell's right edge, where the closed cell draws its drop button.
    EXPECT_GT(dwtest::CountColour(picture, {cell.right - 2 - HorizontalThumbWidth(), cell.top + 1, cell.right - 2,
                                             cell.bottom - 1},
                                  GetSysColor(COLOR_3DFACE)),
              0);
}

// Adds a scenario running from 6 to 9 June 1944 to the grid fixture, for cells that show times as
// scenario days.
class ScenarioCells : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        scentest::RegisterClasses();
        // With this start, 6 June reads as D1 and 8 June as D3.
        builder.Settings("Cells", scentest::At(1944, 6, 6, 6, 30), scentest::At(1944, 6, 9, 6, 30));
    }
    scentest::ScenarioBuilder builder;
};

TEST_F(ScenarioCells, ADateTimeCellTakesADayAndTimeAndKeepsItsValueForATextThatDoesNotRead)
{
    grid.AddHeaderColumn("When", 120, -1);
    grid.InsertColumns(1, -1);
    grid.InsertRows(1, -1);
    auto* when = new FPDateTimeGridCell(scentest::At(1944, 6, 6, 8, 0));
    grid.SetCell(0, when);
    EXPECT_EQ(when->GetText(), "D1, 08:00");

    struct Case {
        const char* typed;
        ZRDateTime time;
        const char* shown;
    };
    // The first text is read despite its small letter and one-digit hour, and is shown in the full
    // form. The others fail on day 0, hour 24 and trailing text, and expect the value the first
    // one left, so the order matters.
    const Case cases[] = {
        {"d3, 7:05", scentest::At(1944, 6, 8, 7, 5), "D3, 07:05"},
        {"D0, 10:00", scentest::At(1944, 6, 8, 7, 5), "D3, 07:05"},
        {"D2, 24:00", scentest::At(1944, 6, 8, 7, 5), "D3, 07:05"},
        {"D2, 10:00 x", scentest::At(1944, 6, 8, 7, 5), "D3, 07:05"},
    };
    for (const Case& c : cases) {
        Press(CellPoint(0, 0));
        ASSERT_TRUE(when->IsCreated());
        // The qualified call fills the open edit, not the cell's stored value; Enter then makes
        // the cell try to read it.
        when->FilteredEdit::SetText(c.typed);
        SendMessage(when->Handle(), msg::Char, '\r');
        EXPECT_EQ(when->GetDateTime(), c.time) << c.typed;
        EXPECT_EQ(when->GetText(), c.shown) << c.typed;
    }
    EXPECT_TRUE(grid.endEdits.empty()); // the owner reads the value itself

    // A null location shows as an empty text instead of as numbers. This cell and the two below
    // live on the stack and are not given to the grid.
    MapLocCell place(ZRPoint<int32_t>::Null());
    EXPECT_EQ(place.GetText(), "");
    place.SetLocation({1200, 34});
    EXPECT_EQ(place.GetText(), "1200,34");
    EXPECT_EQ(place.GetLocation(), (ZRPoint<int32_t>{1200, 34}));

    FPReinforcementTypeGridCell arrival(5);
    EXPECT_EQ(arrival.GetItems(), (std::vector<std::string>{"Ground", "Para Drop", "Glider Drop", "Aircraft",
                                                            "No Show", "Bad Para"}));
    // Index 5 is the last of the six items, so it is in range and kept.
    EXPECT_EQ(arrival.GetCurrentIndex(), 5);
    FPGroundConditionGridCell ground(1);
    EXPECT_EQ(ground.GetItems(), (std::vector<std::string>{"Normal", "Mud", "Quagmire", "Snow", "Ice"}));
}

} // namespace
