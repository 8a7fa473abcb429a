// The order panes' time steppers: the three parts' layout, durations kept
// between a minute and the scenario's days, times between their minimum and
// the scenario's end counted from the start day's midnight, and the clicks
// that step them and tell the parent; and the task view pane that shows a
// unit's own order read-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/orders/FGAngleControl.h"
#include "frontend/orders/FGTaskTimingControl.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGTaskViewPane.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/VictoryTestSupport.h"

namespace {

using victorytest::P;

// Builds the stepper controls inside a parent that records notifications, sets or steps their
// values, and compares the stored value, the three captions and the codes passed up. The pane
// tests go through the shared ToolSelections instance instead: they select a way-point, deliver
// the change notice and read which pane the data summary control then shows. That instance
// outlives a single test, so the pane fixture releases it at tear-down. A later change to the task
// shows in the pane once the marker's data is read from the task again and the pane is updated.
class TimingHost : public KSContainerControl {
public:
    void ReceiveNotification(int code, KSControl* sender) override
    {
        codes.push_back(code);
        senders.push_back(sender);
    }
    // Filled together in one call, so codes[i] and senders[i] belong to the same notification.
    std::vector<int> codes;
    std::vector<KSControl*> senders;
};

// Day, hour, minute, in the order of the expected lists. The strings are copies, so a later step
// does not alter a list already taken.
std::vector<std::string> Captions(const FGTaskTimingControl& control)
{
    return {control.GetDayButton()->GetControlText(), control.GetHourButton()->GetControlText(),
            control.GetMinuteButton()->GetControlText()};
}

using Texts = std::vector<std::string>;

// A scenario of one day from 06:00.
class TaskTimingTest : public victorytest::VictoryFixture {
protected:
    // Held by the fixture, so the parent is still there for as long as a test body uses its raw
    // control pointer.
    TimingHost host;
};

TEST(TaskTimingLayout, A78PixelControlGivesItsPartsAUnitOf17)
{
    TimingHost host;
    auto* control = new FGTaskDurationControl();
    // The rectangle is left, top, right, bottom: 88 - 10 gives the 78 pixels of width and 25 - 5
    // the height of 20. The parts are measured from the control's own corner, which is why the day
    // button starts at 0 and not at 10.
    control->Create({10, 5, 88, 25}, &host);
    EXPECT_EQ(control->GetControlID(), FGTaskTimingControl::kControlId);
    // Two units for the day and one each for hour and minute make 4 * 17 = 68 pixels; the gaps of
    // 2 and 8 pixels bring that to 78.
    const struct {
        KSControl* part;
        int left, right;
    } parts[] = {{control->GetDayButton(), 0, 34}, {control->GetHourButton(), 36, 53},
                 {control->GetMinuteButton(), 61, 78}};
    for (const auto& p : parts) {
        EXPECT_EQ(p.part->GetControlRect().left, p.left);
        EXPECT_EQ(p.part->GetControlRect().right, p.right);
        EXPECT_EQ(p.part->GetControlRect().Height(), 20);
    }
    // A fresh control reads zero, although stepping never leaves it below one minute in the rows
    // of the next test.
    EXPECT_EQ(Captions(*control), (Texts{"0 days", "00", "00"}));
}

TEST_F(TaskTimingTest, ADurationStaysBetweenAMinuteAndTheScenariosDays)
{
    auto* control = new FGTaskDurationControl();
    control->Create({0, 0, 78, 20}, &host);
    // Each row gives the minutes before, the step in days, hours and minutes, and the minutes
    // after. 3 - 5 would fall below zero and is held at 1; 90 - 60 gives 30; 1439 + 1 rolls over
    // into a whole day with hour and minute at 00.
    const struct {
        uint32_t from;
        int days, hours, minutes;
        uint32_t to;
        Texts captions;
    } steps[] = {
        {1, 0, 0, -5, 1, {"0 days", "00", "01"}},
        {3, 0, 0, -5, 1, {"0 days", "00", "01"}},
        {90, 0, -1, 0, 30, {"0 days", "00", "30"}},
        {1439, 0, 0, 1, 1440, {"1 day", "00", "00"}},
        {1440, 1, 0, 0, 2880, {"2 days", "00", "00"}},
    };
    const uint32_t days = uint32_t(ScenScenario::Get()->GetDayCount());
    for (const auto& s : steps) {
        control->SetDuration(ZRDuration(s.from));
        control->Step(s.days, s.hours, s.minutes);
        // After a bare Step the tests call Refresh before they read captions; after SetValue,
        // SetBlank or a click notification they read them straight away.
        control->Refresh();
        // A row whose result needs more whole days than the scenario has must leave the value
        // where it was. With a day count of 1, 2880 / 1440 = 2 is too many and 1440 stays, while
        // 1440 / 1440 = 1 is accepted.
        const uint32_t expected = s.to / 1440 <= days ? s.to : s.from;
        EXPECT_EQ(control->GetDuration().GetMinutes(), expected) << s.from;
        // The captions in the row belong to its target value, so they are compared only when that
        // target could be reached.
        if (expected == s.to)
            EXPECT_EQ(Captions(*control), s.captions) << s.from;
    }
    // one day more than the scenario has is taken back
    control->SetDuration(ZRDuration(days * 1440));
    // The value already stands at the ceiling, so the extra day must leave it unchanged.
    control->Step(1, 0, 0);
    EXPECT_EQ(control->GetDuration().GetMinutes(), days * 1440);
}

TEST_F(TaskTimingTest, ATimeStaysBetweenItsMinimumAndTheEndAndCountsDaysFromTheStartDaysMidnight)
{
    const ZRDateTime end = ScenScenario::Get()->GetEndTime();
    auto* control = new FGTaskDateTimeControl(At(30), ZRDateTime(0));
    control->Create({0, 0, 78, 20}, &host);
    control->SetBlank(true);
    EXPECT_EQ(Captions(*control), (Texts{"", "", ""}));
    // blank: the first step starts from the minimum, 06:30
    control->Step(0, 1, 0);
    control->Refresh();
    EXPECT_FALSE(control->IsBlank());
    // The minimum of minute 30 plus the stepped hour is minute 90, which is 07:30 for a scenario
    // that starts at 06:00.
    EXPECT_EQ(control->GetValue(), At(90));
    EXPECT_EQ(Captions(*control), (Texts{"Day 1", "07", "30"}));
    // 90 - 180 lies before the start of the scenario, so the value stops at minute 30.
    control->Step(0, -3, 0);
    EXPECT_EQ(control->GetValue(), At(30)) << "not below the minimum";
    control->Step(5, 0, 0);
    EXPECT_EQ(control->GetValue(), end) << "not past the scenario's end";
    // 23:59 of the start day, then midnight of the next
    control->SetValue(At(17 * 60 + 59));
    EXPECT_EQ(Captions(*control), (Texts{"Day 1", "23", "59"}));
    control->Step(0, 0, 1);
    control->Refresh();
    EXPECT_EQ(Captions(*control), (Texts{"Day 2", "00", "00"}));
    // Time zero is the mark for no time: setting it blanks the control and does not clamp to the
    // minimum.
    control->SetValue(ZRDateTime(0));
    EXPECT_TRUE(control->IsBlank());
}

TEST_F(TaskTimingTest, ClicksStepUpAndDownByPartAndTellTheParentUnlessDisabled)
{
    auto* control = new FGTaskDurationControl();
    control->Create({0, 0, 78, 20}, &host);
    control->SetDuration(ZRDuration(60));
    // The clicks build on each other: 60 + 5 = 65, + 60 = 125, - 60 = 65, - 5 = 60. A left click
    // adds and a right click takes away, by five for the minute part and by sixty for the hour
    // part.
    const struct {
        KSControl* part;
        int code;
        uint32_t to;
    } clicks[] = {{control->GetMinuteButton(), kKSNotify_LeftClickTriggered, 65},
                  {control->GetHourButton(), kKSNotify_LeftClickTriggered, 125},
                  {control->GetHourButton(), kKSNotify_RightClickTriggered, 65},
                  {control->GetMinuteButton(), kKSNotify_RightClickTriggered, 60}};
    for (const auto& c : clicks) {
        control->ReceiveNotification(c.code, c.part);
        EXPECT_EQ(control->GetDuration().GetMinutes(), c.to);
    }
    // Exactly one notice for each click. The SetDuration call above must have sent none, or there
    // would be a fifth.
    ASSERT_EQ(host.codes.size(), 4u);
    for (size_t i = 0; i < host.codes.size(); ++i) {
        EXPECT_EQ(host.codes[i], kFGNotify_TaskTimingChanged);
        EXPECT_EQ(host.senders[i], control);
    }
    EXPECT_EQ(Captions(*control), (Texts{"0 days", "01", "00"}));
    control->Enable(false);
    // The notification is handed to the control directly, so the control itself has to refuse it
    // while disabled: neither the value nor the parent's count may move.
    control->ReceiveNotification(kKSNotify_LeftClickTriggered, control->GetDayButton());
    EXPECT_EQ(control->GetDuration().GetMinutes(), 60u);
    EXPECT_EQ(host.codes.size(), 4u);
}

// A unit's own task, its way-point selected as the map selects one.
class TaskViewPaneTest : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        task.SetType(kTaskDefend);
        task.SetStartTime(At(10));
        task.SetEndTime(At(130));
        task.SetStartAtTime(At(10));
        task.SetFrontage(0);
        task.SetDepth(400);
        task.SetRouteType(1);
        task.SetMoveRate(0);
        task.SetRateOfFire(2);
        task.SetFormationType(2);
        task.SetFacingAutomatic(true);
        task.AppendWaypoint(P(1500, 1500));
        // The typed null picks the ScenTask constructor. The edit pane's tests pass a pointer to a
        // GameTask here instead.
        marker = new GameAnimTask(static_cast<ScenTask*>(nullptr), GameAnimTask::kUnitTask);
        wayPoint = new GameAnimWayPoint(marker.Get(), task, 0);
        // The pane's expected texts are compared with the marker's data, which has to be read from
        // the task after the fields are set and before the way-point is selected.
        marker->GetData().ReadFromGameTask(task);
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        // The cast is unchecked and relies on this id belonging to an FGTaskViewPane.
        pane = static_cast<FGTaskViewPane*>(control->FindPane(FGDataSummaryPane::kTaskViewPaneId));
    }
    void TearDown() override
    {
        // Released while the marker and way-point members still exist, since gtest destroys the
        // fixture only after TearDown.
        ToolSelections::ReleaseInstance();
        victorytest::VictoryFixture::TearDown();
    }
    // The old pick is cleared first so that the new way-point stands alone, and the delivered
    // notice is what makes the control choose a pane again.
    void Pick(int32_t kind)
    {
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedWayPoint(wayPoint.Get(), kind));
        ToolSelections::DeliverChangeNotice();
    }
    int32_t Shown() const { return control->GetCurrentPane() ? control->GetCurrentPane()->GetPaneId() : -1; }

    // Members are destroyed in reverse order, so the host goes first and the way-point and marker
    // go before the task they were built from.
    GameTask task;
    CPtr<GameAnimTask> marker;
    CPtr<GameAnimWayPoint> wayPoint;
    TimingHost host;
    FGDataSummaryControl* control = nullptr;
    FGTaskViewPane* pane = nullptr;
};

TEST_F(TaskViewPaneTest, AUnitsOwnTaskShowsItsFieldsReadOnlyWithAutoForNoFrontageAndNoFacing)
{
    Pick(10);
    ASSERT_EQ(Shown(), FGDataSummaryPane::kTaskViewPaneId);
    // The duration counts both end minutes: from minute 10 to minute 130 is 121, not 120. A
    // frontage of 0 reads Auto, while the depth of 400 is shown as it is.
    const struct {
        uint32_t id;
        std::string text;
    } fields[] = {{FGTaskViewPane::kTitleId, "Defend task"},
                  {1593, "Line"},
                  {1591, FormatGameDateTime(At(10))},
                  {1592, FormatGameDateTime(At(130))},
                  {1587, ZRDuration(121).GetShortTextCStr()},
                  {1607, "Covered"},
                  {1595, "Max"},
                  {1602, "Rapid"},
                  {1599, "Auto"},
                  {1601, "400"},
                  {1594, TaskAggressionBands.GetLabelFor(marker->GetData().GetAggression())}};
    for (const auto& f : fields)
        EXPECT_EQ(pane->GetFieldText(f.id), f.text) << f.id;
    ASSERT_NE(pane->GetFacingDial(), nullptr);
    EXPECT_FALSE(pane->GetFacingDial()->IsEnabled()) << "the view's dial cannot be dragged";
    // The Auto text and the dial take turns: exactly one of them is visible, depending on whether
    // the facing is automatic.
    EXPECT_TRUE(pane->GetControl(FGTaskViewPane::kAutoFacingId)->IsVisible());
    EXPECT_FALSE(pane->GetFacingDial()->IsVisible());
    EXPECT_EQ(pane->GetFieldText(FGTaskViewPane::kAutoFacingId), "Auto");

    task.SetFacingAutomatic(false);
    task.SetFacing(CPodFloat(1.5));
    marker->GetData().ReadFromGameTask(task);
    // The selection has not changed, so no notice is due and the pane is updated by hand. A true
    // answer means it still takes the selected way-point.
    EXPECT_TRUE(pane->UpdatePane());
    EXPECT_FALSE(pane->GetControl(FGTaskViewPane::kAutoFacingId)->IsVisible());
    EXPECT_TRUE(pane->GetFacingDial()->IsVisible());
    EXPECT_NEAR(pane->GetFacingDial()->GetAngle(), 1.5, 0.001);
    EXPECT_FALSE(pane->GetFacingDial()->IsAuto());
    EXPECT_LE(pane->GetControlRect().Width(), 224);
    // drawn with the program's dial pictures
    Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    FGAngleControl::ReloadPictures();
    const platform::Size size = pane->GetControlSize();
    platform::Image picture(size.cx, size.cy, platform::RGB(60, 64, 48));
    platform::DeviceContext dc(picture);
    pane->Draw(dc);
    const std::string folder = std::filesystem::absolute("test-output").string();
    std::filesystem::create_directories(folder);
    // Checks that the picture could be written, not what it looks like.
    EXPECT_TRUE(platform::WritePngFile(picture, folder + "/task-view-pane.png"));
    // The program folder and the dial pictures are static state, so both are put back for the
    // tests that follow.
    Win32ScenarioDocument::SetProgramFolder("");
    FGAngleControl::ReloadPictures();
}

TEST_F(TaskViewPaneTest, OnlyAWayPointOfAUnitsOrAnotherSidesTaskIsShownHere)
{
    const struct {
        int32_t kind;
        bool shown;
    } kinds[] = {{10, true}, {11, true}, {12, false}, {14, false}};
    for (const auto& k : kinds) {
        Pick(k.kind);
        // The pane's own answer and the control's choice have to agree for each kind. Kind 14 is
        // the one the edit pane's tests select with.
        EXPECT_EQ(pane->UpdatePane(), k.shown) << k.kind;
        EXPECT_EQ(Shown() == FGDataSummaryPane::kTaskViewPaneId, k.shown) << k.kind;
    }
    // codes from a saved game outside their lists read empty
    EXPECT_STREQ(FGTaskViewPane::RouteName(8), "");
    // -1 lies below the list, while 15 in the next line still has a name.
    EXPECT_STREQ(FGTaskViewPane::FormationName(-1), "");
    EXPECT_STREQ(FGTaskViewPane::FormationName(15), "Rear Guard");
    EXPECT_STREQ(FGTaskViewPane::RateOfFireName(3), "");
}

} // namespace
