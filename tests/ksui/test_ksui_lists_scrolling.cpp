/*
 * Works scroll bars, list boxes, a slider and a tab control by calling their mouse handlers
 * directly, with no window behind them. Input enters at a handler, the control changes its value,
 * selection or page, and what it reports arrives at a parent that records the codes. Control sizes
 * are fixed, such as bars of 114 pixels and lists of 100 by 62, so thumbs, rows and scroll limits
 * can be checked by number. Tests that click rows or tab headers draw the control first, since
 * those places depend on measured text.
 */
#include "KSTestSupport.h"

#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"

#include <string>
#include <vector>

using platform::DeviceContext;
using platform::Image;
using platform::Point;
using platform::Rect;

namespace {

// The two vectors grow together: entry i of selectionSeen is the list's selection at the moment
// code i arrived. A sender that is no list box, or none at all, gives -2, which keeps it apart
// from -1, a list without a selection.
class ListsScrollingRecorder : public KSContainerControl {
public:
    void ReceiveNotification(int code, KSControl* sender) override
    {
        codes.push_back(code);
        selectionSeen.push_back(dynamic_cast<KSListBoxControl*>(sender)
                                    ? static_cast<KSListBoxControl*>(sender)->GetSelectedItem()
                                    : -2);
    }
    std::vector<int> codes;
    std::vector<int> selectionSeen;
};

// The picture is thrown away; what counts is the measuring and layout that a drawing leaves in the
// control.
void KsuiListsScrollingPaint(KSControl& c, int w, int h)
{
    Image image(w, h);
    DeviceContext dc(image);
    c.Draw(dc);
}

} // namespace

TEST(ScrollBar, ValuesClampLowerLimitFirst)
{
    KSScrollBarControl bar;
    EXPECT_EQ(bar.GetScrollValue(), -2);
    EXPECT_EQ(bar.GetMaxScrollValue(), 0); // 5 - 6 is negative
    // The parameters are lowest value, range, page, step and value. The greatest value is range
    // minus page, 1000 - 200 = 800, so the 900 asked for is cut to 800.
    bar.SetScrollParams(0, 1000, 200, 15, 900);
    EXPECT_EQ(bar.GetScrollValue(), 800);
    EXPECT_EQ(bar.GetMaxScrollValue(), 800);
    // 800 - 900 is -100, which the lower limit lifts to 0.
    bar.ChangeScrollValueBy(-900);
    EXPECT_EQ(bar.GetScrollValue(), 0);
    // With a page larger than the range the upper limit is 100 - 150 = -50. The value is raised to
    // 0 first and then lowered to -50, so the upper limit wins; the other order would give 0.
    bar.SetScrollParams(0, 100, 150, 1, 0);
    EXPECT_EQ(bar.GetScrollValue(), -50);
    KSScrollBarHorizontalControl h;
    h.SetScrollParams(0, 100, 150, 1, 0);
    EXPECT_EQ(h.GetScrollValue(), -50);
}

TEST(ScrollBar, ThumbAndPartsOfA114PixelBar)
{
    // Starting at -1 shows that both results are really written, since 0 is an expected offset.
    int offset = -1, length = -1;
    KSGraphics::ScrollBar_GetThumb(114, 0, 1000, 250, offset, length);
    EXPECT_EQ(length, 21);
    EXPECT_EQ(offset, 0);
    // Each arrow takes 14 of the 114 pixels, which leaves a track of 86 from 14 to 99. A page of
    // 250 in 1000 gives a thumb of 21.5, cut to 21: it covers 14 to 34 at value 0, and 79 to 99 at
    // the greatest value, 750.
    const struct {
        int value, c;
        KSScrollBarPart part;
    } cases[] = {
        {0, -1, kKSScrollBar_None},        {0, 10, kKSScrollBar_ArrowBack},   {0, 14, kKSScrollBar_Thumb},
        {0, 34, kKSScrollBar_Thumb},       {0, 35, kKSScrollBar_PageForward}, {0, 100, kKSScrollBar_ArrowForward},
        {0, 113, kKSScrollBar_ArrowForward}, {750, 50, kKSScrollBar_PageBack}, {750, 79, kKSScrollBar_Thumb},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KSGraphics::ScrollBar_HitTest(114, c.value, 1000, 250, c.c), c.part) << c.value << " at " << c.c;
    KSGraphics::ScrollBar_GetThumb(114, 750, 1000, 250, offset, length);
    // The free track is 86 - 21 = 65, so the greatest value puts the thumb right against the
    // forward arrow.
    EXPECT_EQ(offset, 65);
    // a page of 0, and a range of 0, which used to divide by zero
    KSGraphics::ScrollBar_GetThumb(114, 10, 1000, 0, offset, length);
    // The thumb never gets shorter than 16 pixels here, so that a page of 0 still leaves something
    // to grab.
    EXPECT_EQ(length, 16);
    KSGraphics::ScrollBar_GetThumb(114, 10, 0, 0, offset, length);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(offset, 0);
    // Without a range the thumb sits at offset 0 and covers 14 to 29, so 20 is on it.
    EXPECT_EQ(KSGraphics::ScrollBar_HitTest(114, 0, 0, 0, 20), kKSScrollBar_Thumb);
    EXPECT_EQ(KSGraphics::ScrollBar_ValueFromThumb(114, 30, 0, 0), 0);
}

TEST(ScrollBar, PressesStepAndNotifyAndDragsStayInRange)
{
    ListsScrollingRecorder root;
    auto* bar = new KSScrollBarControl;
    bar->Create({0, 0, 14, 114}, &root);
    bar->SetScrollParams(0, 1000, 250, 15, 0);
    const struct {
        // The presses build on each other: the back arrow at 0 changes nothing, the forward arrow
        // adds 15 twice, the track below the thumb adds a page of 250, and the track above takes
        // it away again.
        int y, after;
    } presses[] = {{5, 0}, {100, 15}, {105, 30}, {80, 280}, {20, 30}};
    for (const auto& p : presses) {
        bar->OnLButtonDown({5, p.y});
        bar->OnLButtonUp({5, p.y});
        EXPECT_EQ(bar->GetScrollValue(), p.after) << p.y;
    }
    // Five presses, five codes: the first one is told although the value stayed 0, and the
    // releases add none.
    EXPECT_EQ(root.codes, (std::vector<int>(5, kKSNotify_VerticalScroll)));

    bar->SetScrollValue(0);
    bar->OnLButtonDown({5, 20}); // on the thumb
    EXPECT_TRUE(bar->IsScrolling());
    bar->OnLButtonMove({5, 500});
    EXPECT_EQ(bar->GetScrollValue(), 750);
    bar->OnLButtonMove({5, -500});
    EXPECT_EQ(bar->GetScrollValue(), 0);
    // The distance counts from the press at 20, not from the last move: 33 - 20 = 13, and 13 / 65
    // of the greatest value 750 is 150.
    bar->OnLButtonMove({5, 20 + 13}); // half the free track: 13 of 65 pixels
    EXPECT_EQ(bar->GetScrollValue(), 150);
    bar->OnLButtonUp({5, 33});
    EXPECT_FALSE(bar->IsScrolling());
    // Setting the value, the press on the thumb, three moves and the release add one code between
    // them to the five before.
    EXPECT_EQ(root.codes.size(), 6u);

    // A notch of the wheel moves by the step of 15: towards adds it, away takes it off.
    bar->OnMouseWheel({0, 0}, kMouseWheelTowards);
    EXPECT_EQ(bar->GetScrollValue(), 165);
    bar->OnMouseWheel({0, 0}, kMouseWheelAway);
    EXPECT_EQ(bar->GetScrollValue(), 150);

    auto* h = new KSScrollBarHorizontalControl;
    h->Create({0, 0, 114, 14}, &root);
    h->SetScrollParams(0, 1000, 250, 15, 0);
    // The horizontal bar goes by x, with y the same throughout.
    h->OnLButtonDown({20, 5});
    h->OnLButtonMove({500, 5});
    EXPECT_EQ(h->GetScrollValue(), 750);
    h->OnLButtonUp({500, 5});
    // A second release, with no drag running any more.
    h->OnLButtonUp({500, 5});
    EXPECT_EQ(root.codes.size(), 8u); // the press and the end of the drag
    EXPECT_EQ(root.codes.back(), kKSNotify_HorizontalScroll);
}

class ListBox : public kstest::FixedText {
protected:
    // Rows of the fixed text engine's line height plus 4.
    int Row()
    {
        Image image(1, 1);
        DeviceContext dc(image);
        // Asks the list itself, which keeps the first height it measures. Calling this before a
        // drawing therefore fixes the height the drawing will use.
        return list->GetItemHeight(dc, 0) + 4;
    }
    void Fill(int n)
    {
        list = new KSListBoxControl;
        // A border of one pixel leaves 60 of the 62 pixels for rows, the page size in the scroll
        // checks below.
        list->Create({0, 0, 100, 62}, &root, "", 5);
        for (int i = 0; i < n; ++i)
            list->AddItem(("item " + std::to_string(i)).c_str());
    }
    ListsScrollingRecorder root;
    KSListBoxControl* list = nullptr;
};

// The selection follows the item, not the index: with "item 2" selected, deleting before it moves
// the index from 2 to 1, deleting behind it changes nothing, and deleting the item itself leaves
// -1.
TEST_F(ListBox, DeletingAndHidingAroundTheSelection)
{
    Fill(5);
    list->SetSelectedItem(2);
    list->DeleteItem(0);
    EXPECT_EQ(list->GetSelectedItem(), 1);
    EXPECT_STREQ(list->GetItemText(1), "item 2");
    list->DeleteItem(3);
    EXPECT_EQ(list->GetSelectedItem(), 1);
    list->DeleteItem(1);
    EXPECT_EQ(list->GetSelectedItem(), -1);

    list->SetSelectedItem(0);
    list->ShowItem(0, false);
    EXPECT_EQ(list->GetSelectedItem(), -1);
    // Item 0 is hidden at this point. Selecting it and then showing it still ends without a
    // selection.
    list->SetSelectedItem(0);
    list->ShowItem(0, true);
    EXPECT_EQ(list->GetSelectedItem(), -1);
    list->SetSelectedItem(1);
    // Unlike hiding the selected item alone, hiding the whole list keeps the selection, here on an
    // item that can't be seen.
    list->ShowAll(false);
    EXPECT_EQ(list->GetSelectedItem(), 1);
    EXPECT_EQ(list->GetLastVisible(), -1);

    // indices outside the list read as none and change nothing
    list->SetSelectedItem(9);
    // The selection was 1 before; an index past the end doesn't leave the old one standing.
    EXPECT_EQ(list->GetSelectedItem(), -1);
    list->SetItemData(9, 7);
    list->ShowItem(-1, true);
    EXPECT_STREQ(list->GetItemText(9), "");
    EXPECT_EQ(list->GetItemData(9), 0u);
    EXPECT_FALSE(list->IsItemVisible(-3));
    list->SetItemData(1, 77);
    EXPECT_EQ(list->GetItemData(1), 77u);
}

// Two of ten items are hidden, so item 2 stands in the first row and the content is 8 rows high.
// Item 5 has three shown rows before it and scrolls to 3 * row. That needs rows of at least 12
// pixels, or the limit of 8 * row - 60 would cut it off.
TEST_F(ListBox, HiddenItemsTakeNoRowAndScrollingStopsAtTheLastPage)
{
    Fill(10);
    const int row = Row();
    list->ShowItem(0, false);
    list->ShowItem(1, false);
    KsuiListsScrollingPaint(*list, 100, 62);
    EXPECT_EQ(list->GetItemFromPoint({5, 1}), 2);
    list->ScrollToItem(2);
    EXPECT_EQ(list->GetScrollPosition(), 0);
    list->ScrollToItem(5);
    EXPECT_EQ(list->GetScrollPosition(), 3 * row);
    list->ScrollToItem(1000);
    EXPECT_EQ(list->GetScrollPosition(), 8 * row - 60); // the last full page
    EXPECT_EQ(list->GetItemFromPoint({5, 59}), 9);
    EXPECT_EQ(list->GetItemFromPoint({95, 59}), -1); // on the scroll bar's column

    ListsScrollingRecorder other;
    auto* shortList = new KSListBoxControl;
    shortList->Create({0, 0, 100, 200}, &other, "", 6);
    shortList->AddItem("only");
    // One row is far less than the page, and the position stays at 0 instead of turning negative.
    shortList->ScrollToEnd();
    EXPECT_EQ(shortList->GetScrollPosition(), 0);
}

TEST_F(ListBox, ClicksSelectAndADoubleClickOnTheSelectedOneIsTold)
{
    Fill(3);
    KsuiListsScrollingPaint(*list, 100, 62);
    const int row = Row();
    // A double click on an item that isn't selected yet works as a plain selection; the second
    // one, on the selected item, is told as a double click.
    list->OnLButtonDblClick({5, row + 1});
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_ListItemSelected}));
    EXPECT_EQ(list->GetSelectedItem(), 1);
    list->OnLButtonDblClick({5, row + 1});
    list->OnLButtonDown({5, row + 2});
    // This press and the one before it, on the row already selected, add a single selection code
    // between them.
    list->OnLButtonDown({5, 3 * row + 1}); // below the last row
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_ListItemSelected, kKSNotify_ListItemDoubleClicked,
                                            kKSNotify_ListItemSelected}));
    list->SetSelectedItem(-1);
    // Nothing is selected and the point hits no item. Both are -1, so this too counts as a double
    // click on the selected one; a receiver must be ready for a selection of -1.
    list->OnLButtonDblClick({5, 3 * row + 1});
    EXPECT_EQ(root.codes.back(), kKSNotify_ListItemDoubleClicked);
    EXPECT_EQ(root.selectionSeen.back(), -1);
}

TEST_F(ListBox, TheLineHeightIsMeasuredOnceAndTheWheelScrollsByFifteen)
{
    Fill(20);
    Image image(100, 62);
    DeviceContext dc(image);
    const int first = list->GetItemHeight(dc, 0);
    platform::LogFont big;
    big.height = -30;
    dc.SelectFont(big);
    // One height serves the whole list: asking for another item under a much larger font still
    // gives the first result.
    EXPECT_EQ(list->GetItemHeight(dc, 3), first);
    list->Draw(dc);
    list->OnMouseWheel({5, 5}, kMouseWheelTowards);
    list->OnMouseWheel({5, 5}, kMouseWheelTowards);
    EXPECT_EQ(list->GetScrollPosition(), 30);
}

TEST_F(ListBox, AnEmptyListHasARangeOfOnePage)
{
    Fill(0);
    KsuiListsScrollingPaint(*list, 100, 62);
    EXPECT_EQ(list->GetScrollBar()->GetMaxScrollValue(), 0);
    // The bar is 14 pixels wide and lies inside the one-pixel border at the right edge.
    EXPECT_EQ(list->GetScrollBar()->GetControlRect(), (Rect{85, 1, 99, 61}));
}

// The notches are numbered 0 to 4 and the drag starts on 0. Its 39 small moves pass four new
// notches and send four codes; moves that stay on a notch send none.
TEST(Slider, DraggingFiveNotchesTellsEachNewNotchOnce)
{
    ListsScrollingRecorder root;
    auto* slider = new KSSliderControl;
    slider->Create({0, 0, 114, 11}, &root, "", 1);
    slider->SetNotchCount(5);
    slider->OnLButtonDown({0, 5});
    EXPECT_TRUE(root.codes.empty()); // the selected notch already
    for (int x = 0; x <= 114; x += 3)
        slider->OnLButtonMove({x, 5});
    EXPECT_EQ(root.codes, (std::vector<int>(4, kKSNotify_SliderNotchChanged)));
    EXPECT_EQ(slider->GetSelectedNotch(), 4);
}

class Tabs : public kstest::FixedText {};

TEST_F(Tabs, HeadersSwitchPagesAndTheRowBelowReachesThePage)
{
    ListsScrollingRecorder root;
    root.Create({0, 0, 300, 300}, nullptr, "", 0);
    auto* tabs = new KSTabControl;
    tabs->Create({0, 0, 224, 200}, &root, "", 1);
    tabs->AddTab("Units");
    tabs->AddTab("Orders");
    // Adding tabs opens none of them: the pages stay hidden until a tab is made active.
    EXPECT_EQ(tabs->GetActiveTab(), -1);
    EXPECT_FALSE(tabs->GetTabContainer(0)->IsVisible());
    EXPECT_FALSE(tabs->GetTabContainer(1)->IsVisible());
    EXPECT_EQ(tabs->GetTabContainer(2), nullptr);
    EXPECT_EQ(tabs->GetTabContainer(-1), nullptr);
    EXPECT_EQ(tabs->GetTabContainer(0)->GetControlRect(), (Rect{3, 18, 221, 197}));
    EXPECT_EQ(*tabs->GetMaxTabCtlRectAt1024x768(), (Rect{0, 42, 224, 470}));

    tabs->OnLButtonDown({5, 5}); // before the first drawing no header is hit
    EXPECT_EQ(tabs->GetActiveTab(), -1);
    tabs->SetActiveTab(0);
    KsuiListsScrollingPaint(*tabs, 224, 200);
    Image image(1, 1);
    DeviceContext dc(image);
    // A point just inside the second header, found with the same text measuring that places the
    // headers.
    const int second = 1 + KSGraphics::GetTabWidth(&dc, "Units") + 2;
    // The headers end at y 15. A header point is answered with the tab control itself, so that it
    // gets the click; from 16 on the page area answers, and a press there switches nothing.
    EXPECT_NE(tabs->GetControlFromPoint({second, 16}), tabs); // the container's answer, not a header
    tabs->OnLButtonDown({second, 16});
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_EQ(tabs->GetControlFromPoint({second, 15}), tabs);
    tabs->OnLButtonDown({second, 15});
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    EXPECT_TRUE(tabs->GetTabContainer(1)->IsVisible());
    EXPECT_FALSE(tabs->GetTabContainer(0)->IsVisible());
    // An index of -1 closes the open page without opening another.
    tabs->SetActiveTab(-1);
    EXPECT_FALSE(tabs->GetTabContainer(1)->IsVisible());
    // Neither clicks nor calls that switch tabs tell the parent anything.
    EXPECT_TRUE(root.codes.empty());
}

// Proves that leaving out rows beyond the visible area is no loss: after the list has drawn
// itself, the rows outside are drawn by hand under the same clip, and the picture must not change.
TEST_F(ListBox, RowsSkippedOutsideTheListAreaWouldHaveDrawnNothing)
{
    Fill(200);
    list->SetSelectedItem(0);
    Image image(100, 62, kstest::kSentinel);
    DeviceContext dc(image);
    list->Draw(dc);
    // A position in the middle leaves rows to skip both above and below. The selected item 199 is
    // among those below, so a selected row is tried as well.
    list->SetScrollPosition(list->GetScrollBar()->GetMaxScrollValue() / 2 + 3);
    list->SetSelectedItem(199);
    list->Draw(dc);
    const Image drawn = image;
    // every row drawn under the list area's clip, as a drawing without skipping would
    const int row = Row();
    dc.SaveDC();
    dc.IntersectClipRect({1, 1, 85, 61});
    // Draws through DrawItem directly, so the text colour and background mode are set here by
    // hand.
    dc.SetTextColor(0xC0FFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    int drawnOutside = 0;
    for (int i = 0, y = -list->GetScrollPosition(); i < list->GetItemCount(); ++i, y += row) {
        // A row that shows even one pixel between 1 and 61 belongs to the list's own drawing and
        // is passed over.
        if (y + row > 1 && y < 61)
            continue;
        // The 2 pixels left free above and below the text are the 4 that Row adds to the line
        // height.
        list->DrawItem(dc, {4, y + 2, 85 - 4, y + row - 2}, i);
        ++drawnOutside;
    }
    // Guards against passing for nothing: if few rows lay outside, equal pictures would prove
    // little.
    EXPECT_GT(drawnOutside, 150);
    EXPECT_TRUE(kstest::SameImage("skipping", "drawing every row", drawn, image));
}
