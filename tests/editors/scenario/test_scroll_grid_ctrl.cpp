// The table that scrolls both ways: its title row and first column stay in
// place, its titles take no presses, and a sideways line step moves by the
// width of the column it uncovers.
#include <gtest/gtest.h>

#include "CellEditChecks.h"
#include "editors/scenario/ScrollGridCtrl.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "platform/track_bar.h"

namespace {

using namespace platform;
using dwtest::Parent;

class RecordingScrollGrid : public ScrollGridCtrl {
public:
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        if (message == msg::Command && LowWord(wParam) == InPlaceEdit::kControlId &&
            HighWord(wParam) == InPlaceEdit::kEndEditCode)
            endEdits.push_back(HighWord(wParam));
        return ScrollGridCtrl::WindowProc(message, wParam, lParam);
    }
    std::vector<int> endEdits;
};

class ScrollGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSoundBackend(SoundBackend::Headless);
        ASSERT_TRUE(parent.Open({40, 40, 440, 340}));
        // a cell area of 300 - 4 - 16 = 280 by 200 - 4 - 16 = 180 pixels
        ASSERT_TRUE(grid.Create({10, 10, 310, 210}, &parent, 55));
    }
    // Columns of the widths under titles "T0".., and rows "R1".. of edit cells "c,r".
    void Fill(const std::vector<std::int32_t>& widths, int rowCount)
    {
        for (std::size_t c = 0; c < widths.size(); ++c)
            grid.AddColumn("T" + std::to_string(c), widths[c]);
        grid.InsertRows(rowCount, -1);
        for (int r = 1; r <= rowCount; ++r) {
            grid.SetCell(grid.GetCellIndex(0, r), new ScrollGridTextCell("R" + std::to_string(r)));
            for (int c = 1; c < grid.GetColumnCount(); ++c)
                grid.SetCell(grid.GetCellIndex(c, r),
                             new ScrollGridTextEditCell(std::to_string(c) + "," + std::to_string(r)));
        }
    }
    ScrollGridTextCell* Text(int column, int row)
    {
        return dynamic_cast<ScrollGridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
    }
    Point CellPoint(int column, int row)
    {
        return {grid.ColumnLeft(column) + grid.GetColumnWidth(column) / 2,
                grid.RowTop(row) + ScrollGridCtrl::kRowHeight / 2};
    }
    void Press(Point p) { SendMessage(grid.Handle(), msg::LButtonDown, 0, MakeLParam(p.x, p.y)); }
    void Across(int code, int pos = 0)
    {
        SendMessage(grid.Handle(), msg::HScroll, CommandWParam(code, pos),
                    static_cast<LParam>(grid.HorizontalBar().Handle()));
    }
    void Down(int code, int pos = 0)
    {
        SendMessage(grid.Handle(), msg::VScroll, CommandWParam(code, pos),
                    static_cast<LParam>(grid.VerticalBar().Handle()));
    }

    Parent parent;
    RecordingScrollGrid grid;
};

TEST_F(ScrollGridTest, TitlesAreHighlightedPushButtonsThatTakeNoPressesAndAFittingGridDisablesBothBars)
{
    Fill({40, 60, 70}, 2);
    EXPECT_EQ(grid.GetLastColumn(), 2);
    EXPECT_EQ(grid.GetRowCount(), 3); // the title row and two
    for (int c = 0; c < 3; ++c) {
        ScrollGridTextCell* title = Text(c, 0);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText(), "T" + std::to_string(c));
        EXPECT_TRUE(title->highlight);
        EXPECT_EQ(title->alignment, 0);
    }
    EXPECT_FALSE(grid.VerticalBar().AreArrowsEnabled());
    EXPECT_FALSE(grid.HorizontalBar().AreArrowsEnabled());
    EXPECT_TRUE(grid.HorizontalBar().IsHorizontal());
    EXPECT_EQ(grid.HorizontalBar().Placement(), (Rect{2, 198 - kScrollBarWidth, 298 - kScrollBarWidth, 198}));
    EXPECT_EQ(grid.VerticalBar().Placement(),
              (Rect{298 - kScrollBarWidth, 2, 298, 198 - ScrollGridCtrl::kRowHeight}));

    // The title cells show the title colour inside their frame; body cells are white.
    const Image& picture = dwtest::Painted(grid);
    EXPECT_EQ(picture.GetColor(grid.ColumnLeft(1) + 3, grid.RowTop(0) + 3), ScrollGridTextCell::kTitleColour);
    EXPECT_EQ(picture.GetColor(grid.ColumnLeft(1) + 3, grid.RowTop(1) + 3), RGB(255, 255, 255));

    // A title cell, a row title and the title of the row titles neither select nor edit.
    for (const Point p : {CellPoint(1, 0), CellPoint(0, 1), CellPoint(0, 0)}) {
        Press(p);
        EXPECT_EQ(grid.GetSelectedRow(), -1) << p.x << "," << p.y;
    }
    EXPECT_TRUE(parent.CodesFrom(55).empty());
    EXPECT_FALSE(dynamic_cast<ScrollGridTextEditCell*>(Text(1, 1))->IsCreated());
}

TEST_F(ScrollGridTest, APressSelectsOnceAndEditsTheCellUnderItEvenWhenScrolledSideways)
{
    Fill({40, 100, 60, 80, 120, 90}, 3);
    Press(CellPoint(2, 2));
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    auto* edit = dynamic_cast<ScrollGridTextEditCell*>(Text(2, 2));
    ASSERT_TRUE(edit->IsCreated());
    SendMessage(edit->Handle(), msg::Char, 'x'); // replaces the selected text
    SendMessage(edit->Handle(), msg::Char, '\r');
    EXPECT_FALSE(edit->IsCreated());
    EXPECT_EQ(edit->GetText(), "x");
    EXPECT_EQ(grid.endEdits, (std::vector<int>{InPlaceEdit::kEndEditCode}));

    Press(CellPoint(3, 2)); // the same row: no second notification
    EXPECT_EQ(parent.CodesFrom(55), (std::vector<int>{ScrollGridCtrl::kSelectionChanged}));
    SendMessage(dynamic_cast<ScrollGridTextEditCell*>(Text(3, 2))->Handle(), msg::Char, vk::Escape);

    // Scrolled one column across, column 2 lies right of the first column, and a press there edits it.
    Across(SB_LINEDOWN);
    EXPECT_EQ(grid.ColumnLeft(2), grid.CellArea().left + 40);
    Press({grid.CellArea().left + 45, grid.RowTop(3) + 5});
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    EXPECT_TRUE(dynamic_cast<ScrollGridTextEditCell*>(Text(2, 3))->IsCreated());
    SendMessage(dynamic_cast<ScrollGridTextEditCell*>(Text(2, 3))->Handle(), msg::Char, vk::Escape);

    // The hidden column 1 is not drawn over the first: the row title's white stays.
    Text(1, 1)->highlight = true;
    const Image& picture = dwtest::Painted(grid);
    const std::int32_t y = grid.RowTop(1) + 7;
    EXPECT_EQ(picture.GetColor(grid.CellArea().left + 36, y), RGB(255, 255, 255));

    // An integer cell reads back what it holds, its empty text as 0.
    std::unique_ptr<ScrollGridTextEditCell> number(MakeScrollGridIntegerCell(123456789));
    EXPECT_EQ(number->GetText(), "123456789");
    EXPECT_EQ(number->alignment, 1);
    EXPECT_EQ(ReadScrollGridIntegerCell(*number), 123456789);
    number->ScrollGridTextCell::SetText("");
    EXPECT_EQ(ReadScrollGridIntegerCell(*number), 0);
}

TEST_F(ScrollGridTest, ACellEditKeepsItsTextOnOneLine)
{
    Fill({40, 60}, 1);
    auto* cell = dynamic_cast<ScrollGridTextEditCell*>(Text(1, 1));
    cell->ScrollGridTextCell::SetText("12 34 56 78 90 12 34");
    cell->alignment = 2;
    Press(CellPoint(1, 1));
    celledit::ExpectOneCentredLine(*cell);
}

TEST_F(ScrollGridTest, LineStepsMoveByTheColumnsOwnWidthsAndStopAtTheLastColumn)
{
    Fill({40, 100, 60, 80, 120, 90}, 2); // 490 pixels across 280
    EXPECT_TRUE(grid.HorizontalBar().AreArrowsEnabled());
    EXPECT_EQ(grid.HorizontalBar().GetScrollInfo().min, ScrollGridCtrl::kFixedStrip);
    EXPECT_EQ(grid.HorizontalBar().GetScrollInfo().max, 490);
    EXPECT_EQ(grid.HorizontalBar().GetScrollInfo().page, 280);

    // The bar's right arrow is a line right, told across.
    ScrollBarControl& bar = grid.HorizontalBar();
    const std::int32_t barWidth = GetClientRect(bar).Width();
    SendMessage(bar.Handle(), msg::LButtonDown, 0, MakeLParam(barWidth - 3, 5));
    SendMessage(bar.Handle(), msg::LButtonUp, 0, MakeLParam(barWidth - 3, 5));
    EXPECT_EQ(grid.GetScroll().x, 100);
    EXPECT_EQ(bar.ThumbRect().top, 0);
    EXPECT_GT(bar.ThumbRect().left, kScrollBarWidth);
    Across(SB_LINEDOWN);
    EXPECT_EQ(grid.GetScroll().x, 160);
    EXPECT_EQ(grid.GetFirstScrolledColumn(), 3);
    Across(SB_LINEUP);
    Across(SB_LINEUP);
    EXPECT_EQ(grid.GetScroll().x, 0);
    EXPECT_EQ(grid.GetFirstScrolledColumn(), 1);
    Across(SB_LINEDOWN);
    Across(SB_LINEUP);
    EXPECT_EQ(grid.GetScroll().x, 0);

    // Line left at the first column acts as page left; page and thumb moves stay within the width.
    Across(SB_THUMBTRACK, 150);
    Across(SB_LINEUP);
    EXPECT_EQ(grid.GetScroll().x, 0);
    Across(SB_PAGEDOWN);
    EXPECT_EQ(grid.GetScroll().x, 490 - 280 + 1);
    Across(SB_THUMBPOSITION, 5); // the final position is no move
    EXPECT_EQ(grid.GetScroll().x, 211);
    Across(SB_THUMBTRACK, 0);

    for (int i = 0; i < 10; ++i)
        Across(SB_LINEDOWN);
    EXPECT_EQ(grid.GetFirstScrolledColumn(), grid.GetColumnCount());
    EXPECT_EQ(grid.GetScroll().x, 211);
    EXPECT_EQ(grid.HorizontalBar().GetScrollInfo().pos, 211);

    // A message that is not from its own bar moves nothing.
    SendMessage(grid.Handle(), msg::HScroll, CommandWParam(SB_PAGEUP, 0), 0);
    EXPECT_EQ(grid.GetScroll().x, 211);
}

TEST_F(ScrollGridTest, RowsScrollUnderTheFixedTitleRowAndColumnsCanBeDeleted)
{
    Fill({40, 100, 60}, 20); // 21 rows of 15 = 315 pixels in 180
    EXPECT_TRUE(grid.VerticalBar().AreArrowsEnabled());
    EXPECT_EQ(grid.VerticalBar().GetScrollInfo().max, 315);
    Down(SB_LINEDOWN);
    EXPECT_EQ(grid.GetScroll().y, 20);
    Down(SB_PAGEDOWN);
    Down(SB_PAGEDOWN);
    EXPECT_EQ(grid.GetScroll().y, 315 - 180 + 1);
    EXPECT_EQ(grid.RowTop(0), grid.CellArea().top);
    EXPECT_EQ(grid.RowTop(20), grid.CellArea().top - 136 + 20 * 15);

    // The title row still shows the titles over the scrolled rows.
    const Image& picture = dwtest::Painted(grid);
    EXPECT_EQ(picture.GetColor(grid.ColumnLeft(1) + 3, grid.RowTop(0) + 3), ScrollGridTextCell::kTitleColour);

    grid.DeleteColumns(1, -1);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(Text(1, 0)->GetText(), "T1");
    EXPECT_EQ(Text(1, 5)->GetText(), "1,5");
    grid.DeleteColumns(1, 0);
    EXPECT_EQ(Text(0, 5)->GetText(), "1,5");
    EXPECT_EQ(grid.GetColumnWidth(0), 100);
}

} // namespace
