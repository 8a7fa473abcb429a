// The summary pane's message tab: reports coloured by priority and followed
// to the end of the list, the three filters, and clicks that select the
// report's unit and ask for the summary pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameDateTimeText.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/summary/FGMessageTab.h"
#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/text.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

struct MessageUnit : GameAnimForce {
    void BeginMove() override {}
};

// What the tab raises to its container.
class MessageHost : public KSContainerControl {
public:
    // Codes are kept in order of arrival and not acted on, so a test can tell what was raised and
    // what was not.
    void ReceiveNotification(int code, KSControl*) override { codes.push_back(code); }
    std::vector<int> codes;
};

class MessageTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine is set before the tab exists, so that no text is measured with another one.
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        tab = new FGMessageTab();
        tab->Initialise(&host);
        list = tab->GetList();
        ASSERT_NE(list, nullptr);
        // Anything raised while the tab was being set up must not count in a test.
        host.codes.clear();
    }
    void TearDown() override
    {
        ToolSelections::ReleaseInstance();
        platform::SetTextEngine(nullptr);
    }
    // Puts a row straight into the list, bypassing the tab's Update and the report it reads. The
    // colour always follows from the priority; without a unit and a place the row has nothing to
    // select or show.
    void Add(int32_t priority, const std::string& text = "Sir, a report", GameAnimForce* unit = nullptr,
             ZRPoint<int32_t> at = ZRPoint<int32_t>::Null())
    {
        list->AddMessage(FGMessageListControl::PriorityColour(priority), unit, at, "D1, 06:00", text, priority);
    }
    // A single and a double click differ only in the code delivered. The row must be set first, as
    // the tab takes it from the list; -1 stands for no row.
    void Click(int index, bool twice = false)
    {
        list->SetSelectedItem(index);
        tab->ReceiveNotification(twice ? kKSNotify_ListItemDoubleClicked : kKSNotify_ListItemSelected, list);
    }
    void PressFilter(int index) { tab->GetFilterButton(index)->OnLButtonDown({3, 3}); }
    // One flag for each row held, hidden ones included, so the positions match the order in which
    // the reports were added.
    std::vector<bool> Visible() const
    {
        std::vector<bool> shown;
        for (int i = 0; i < list->GetItemCount(); ++i)
            shown.push_back(list->IsItemVisible(i));
        return shown;
    }

    // The host is a plain member that outlives the test body, while tab and list are only borrowed
    // pointers.
    MessageHost host;
    FGMessageTab* tab = nullptr;
    FGMessageListControl* list = nullptr;
};

TEST_F(MessageTabTest, TheListAndItsThreeTogglesStandOnThePageAllSelected)
{
    EXPECT_EQ(list->GetControlRect().left, 0);
    const platform::Rect l = list->GetControlRect();
    const char* tips[] = {"Flash Reports", "Urgent Reports", "Routine Reports"};
    // Carries the expected left edge along: the first button lines up with the list, and each
    // following one starts 5 to the right of the one before. The order flash, urgent, routine
    // gives the indexes that PressFilter takes.
    int left = l.left;
    for (int i = 0; i < 3; ++i) {
        FGIconRadioButton* button = tab->GetFilterButton(i);
        EXPECT_TRUE(button->IsSelected()) << i;
        EXPECT_EQ(button->GetControlRect().top, l.bottom + 5) << i;
        EXPECT_EQ(button->GetControlRect().left, left) << i;
        EXPECT_STREQ(button->GetToolTipText(), tips[i]);
        EXPECT_FALSE(button->GetBitmap().IsEmpty()) << i;
        left = button->GetControlRect().right + 5;
    }
    EXPECT_EQ(list->GetListFont().faceName, "Microsoft Sans Serif");
    EXPECT_EQ(list->GetListFont().height, 14);
}

TEST_F(MessageTabTest, AReportIsStampedAndColouredAndTheListFollowsItsEndUnlessTheBarIsDragged)
{
    // This report takes the full route through Update, so the stamp in the row must come from the
    // report's own time. It names no unit, which leaves the row's unit null.
    ScenReport report;
    report.SetKind(ScenReport::kFlash);
    report.SetText("Sir, we are under heavy fire");
    report.SetLocation({500, 700});
    tab->Update(ScenHumanPlayer::kNotifyReportAdded, &report);
    ASSERT_EQ(list->GetRows().size(), 1u);
    const FGMessageListControl::MessageRow& row = list->GetRows()[0];
    EXPECT_EQ(row.colour, platform::RGB(255, 80, 80));
    EXPECT_EQ(row.text, std::string(FormatGameDateTime(report.GetTime())) + " - Sir, we are under heavy fire");
    EXPECT_EQ(row.location, (ZRPoint<int32_t>{500, 700}));
    EXPECT_EQ(row.unit, nullptr);
    EXPECT_EQ(FGMessageListControl::PriorityColour(ScenReport::kUrgent), platform::RGB(255, 255, 128));
    EXPECT_EQ(FGMessageListControl::PriorityColour(ScenReport::kRoutine), platform::RGB(0, 255, 128));

    // Enough rows to overflow the list. If everything fitted, the bar's maximum would be 0 and
    // following the end could not be told from staying at the top.
    for (int i = 0; i < 30; ++i)
        Add(ScenReport::kRoutine, "Sir, all quiet on the road to the bridge " + std::to_string(i));
    KSScrollBarControl* bar = list->GetScrollBar();
    ASSERT_GT(bar->GetMaxScrollValue(), 0);
    EXPECT_EQ(list->GetScrollPosition(), bar->GetMaxScrollValue()) << "the newest report is in view";

    // the player holds the thumb at the top: new reports leave the list there
    bar->SetScrollValue(0);
    const KSScrollBarValues& v = bar->GetValues();
    const int length = bar->GetClientRect().Height();
    // Looks for the thumb pixel by pixel from the top, with the hit test working on values counted
    // from the bar's minimum. This keeps the test free of the thumb's size; -1 means it was not
    // found.
    int thumb = -1;
    for (int y = 0; y < length && thumb < 0; ++y)
        if (KSGraphics::ScrollBar_HitTest(length, v.value - v.minimum, v.maximum - v.minimum, v.page, y) ==
            kKSScrollBar_Thumb)
            thumb = y;
    ASSERT_GE(thumb, 0);
    bar->OnLButtonDown({5, thumb});
    ASSERT_TRUE(list->IsScrolling());
    // While the thumb is held the position stays at 0. After the release it takes another report
    // to bring the list back to its end, which is why a second one is added.
    Add(ScenReport::kFlash);
    EXPECT_EQ(list->GetScrollPosition(), 0);
    bar->OnLButtonUp({5, thumb});
    Add(ScenReport::kFlash);
    EXPECT_EQ(list->GetScrollPosition(), bar->GetMaxScrollValue());
}

TEST_F(MessageTabTest, TheFiltersHideAndShowTheirPrioritiesAndAnyOtherPriorityStaysHidden)
{
    Add(ScenReport::kFlash);
    PressFilter(1); // urgent off
    EXPECT_FALSE(tab->GetFilterButton(1)->IsSelected());
    Add(ScenReport::kUrgent);
    Add(0);
    Add(ScenReport::kRoutine);
    Add(7);
    // Hidden reports are still stored, so all five rows are counted. Priorities 0 and 7 belong to
    // none of the three filters and cannot be shown by them.
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(list->GetRows()[2].colour, platform::RGB(0, 0, 0));

    // Row 3 stays visible through the filter change, so losing its selection is due to the change
    // itself and not to being hidden.
    list->SetSelectedItem(3);
    PressFilter(1); // urgent on: the hidden report shows in its place
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(list->GetSelectedItem(), -1) << "a filter change deselects";

    // With flash and routine off, rows 0 and 3 disappear and only the urgent row 1 is left.
    PressFilter(0);
    PressFilter(2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false, false}));
    Add(ScenReport::kRoutine);
    EXPECT_FALSE(list->IsItemVisible(5)) << "later rows follow the filter";
}

TEST_F(MessageTabTest, AClickSelectsTheReportsUnitAsItsKindAndOnlyTheSingleClickAsksForThePane)
{
    // Both units are of the same display type; the force behind them decides the kind, 4 for a
    // real force and 5 for an intelligence copy.
    ScenRealForce real;
    ScenIntelEnemyForce copy;
    MessageUnit own, enemy, previous;
    own.SetForce(&real);
    enemy.SetForce(&copy);
    Add(ScenReport::kUrgent, "Sir, a unit", &own, {100, 200});
    Add(ScenReport::kUrgent, "Sir, a contact", &enemy);
    Add(ScenReport::kRoutine, "Sir, a place", nullptr, {300, 400});
    Add(ScenReport::kRoutine, "Sir, nothing");

    // A double click selects just as a single one does but does not ask for the pane. Rows without
    // a unit, with or without a place, leave the previous selection alone.
    const struct {
        int row;
        bool twice;
        GameAnimForce* selected;
        int32_t kind;
        bool paneAsked;
    } cases[] = {{0, false, &own, 4, true},       {1, false, &enemy, 5, true},     {1, true, &enemy, 5, false},
                 {2, false, &previous, 4, false}, {3, false, &previous, 4, false}};
    for (const auto& c : cases) {
        // Each case starts from the same single selected unit, so a count of one afterwards shows
        // that it was replaced, not added to. The codes are cleared last, just before the click.
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(&previous, 4);
        host.codes.clear();
        Click(c.row, c.twice);
        const auto& units = selection.GetSelectedForces();
        ASSERT_EQ(units.size(), 1u) << c.row << " the previous selection is emptied first";
        EXPECT_EQ(units[0].GetObject(), c.selected) << c.row;
        EXPECT_EQ(units[0].GetKind(), c.kind) << c.row;
        // Searched for, not compared as a whole, because the tab also passes the click's own
        // notification on to its container.
        const bool asked = std::find(host.codes.begin(), host.codes.end(), FGMessageTab::kShowSummaryRequest) !=
                           host.codes.end();
        EXPECT_EQ(asked, c.paneAsked) << c.row << (c.twice ? " twice" : "");
    }
    // no selected row: nothing at all
    host.codes.clear();
    // With no row selected only that passed-on notification arrives, and no request follows it.
    list->SetSelectedItem(-1);
    tab->ReceiveNotification(kKSNotify_ListItemSelected, list);
    EXPECT_EQ(host.codes, std::vector<int>{kKSNotify_ListItemSelected});
}

TEST_F(MessageTabTest, ALongReportWrapsAndKeepsTheHeightMeasuredAtItsFirstWidth)
{
    // The short report measures one line and serves as the yardstick for the long one.
    Add(ScenReport::kRoutine, "Sir");
    Add(ScenReport::kRoutine,
        "Sir, the second battalion reports that the bridge is down and the crossing at the ford is under fire");
    // The image is never looked at; it only provides a device context to measure text with.
    platform::Image image(224, 300);
    platform::DeviceContext dc(image);
    const int one = list->GetItemHeight(dc, 0);
    const int wrapped = list->GetItemHeight(dc, 1);
    EXPECT_GT(one, 0);
    EXPECT_GE(wrapped, 3 * one) << "several lines";
    EXPECT_EQ(list->GetRows()[1].textRect.right, list->GetVisibleItemWidth());
    // wider now: the row keeps its measure
    list->SetControlSize({400, list->GetControlRect().Height()});
    EXPECT_EQ(list->GetItemHeight(dc, 1), wrapped);
}

TEST_F(MessageTabTest, ThePictureOfTheTabWithAReportOfEachPriority)
{
    platform::SetTextEngine(nullptr); // the screen's own letters, for the developer's eye
    Add(ScenReport::kFlash, "Sir, 2nd Bn is under heavy fire at the bridge and asks for support");
    Add(ScenReport::kUrgent, "Sir, B Coy has lost contact with its flank");
    Add(ScenReport::kRoutine, "Sir, A Coy has reached its objective");
    platform::Image image(tab->GetControlRect().Width(), tab->GetControlRect().Height());
    // The background differs from the flash colour, so every pixel counted below was drawn by the
    // tab.
    image.Fill(platform::RGB(96, 96, 88));
    platform::DeviceContext dc(image);
    tab->Draw(dc);
    // the flash report's colour is on the page
    int flash = 0;
    // The mask drops the top byte of the pixel word. 0xFF5050 is red 255, green 80, blue 80, the
    // flash colour checked earlier; only exact matches count, so blended letter edges do not.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            flash += (image.GetPixelWord(x, y) & 0xFFFFFF) == 0xFF5050 ? 1 : 0;
    EXPECT_GT(flash, 20);
    // The folder is relative to the working directory and has to exist before the picture is
    // written; one that is already there is no error.
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(image, "test-output/summary-message-tab.png"));
}

} // namespace
