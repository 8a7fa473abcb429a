// The pane in which the player edits his own order: it fills from the task's
// snapshot, and every accepted edit reaches the player's task at once, with
// the refusals and the frontage steps the pane owns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/documents/Win32ScenarioDocument.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabFormationEffects.h"
#include "frontend/FGNotificationCodes.h"
#include "frontend/orders/FGAngleControl.h"
#include "frontend/orders/FGTaskTimingControl.h"
#include "frontend/panes/FGDataSummaryControl.h"
#include "frontend/panes/FGForceSummaryPane.h"
#include "frontend/panes/FGTaskEditPane.h"
#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/VictoryTestSupport.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

using victorytest::P;

// Opens the edit pane on the fixture's own task, works its buttons, check boxes and time controls,
// and checks what is stored in the task. Data runs two ways. The pane fills from the marker's
// snapshot, so a change made directly to the task needs ReadFromGameTask and then UpdatePane
// before it shows. An edit goes the other way, from the control through ReceiveNotification into
// the task, and marks it modified.
class EditPaneHost : public KSContainerControl {};

class TaskEditPaneTest : public victorytest::VictoryFixture {
protected:
    // May be called again within a test: the fields are set afresh, and a new marker, way-point
    // and control replace the ones held here. Any pointer taken from the earlier pane has to be
    // fetched again.
    void Open(int32_t type)
    {
        task.SetType(type);
        task.SetStartTime(At(10));
        task.SetEndTime(At(130));
        task.SetStartAtTime(At(10));
        task.SetFormationType(2);
        task.SetRouteType(1);
        task.SetFrontage(0);
        task.SetDepth(0);
        task.SetFacingAutomatic(true);
        task.AppendWaypoint(P(1500, 1500));
        // The marker is given this very task, so an accepted edit can be read straight from the
        // fixture's member.
        marker = new GameAnimTask(&task, GameAnimTask::kPlayerOrder);
        wayPoint = new GameAnimWayPoint(marker.Get(), task, 0);
        marker->GetData().ReadFromGameTask(task);
        control = new FGDataSummaryControl();
        control->Create(4, 287, &host);
        pane = static_cast<FGTaskEditPane*>(control->FindPane(FGDataSummaryPane::kTaskEditPaneId));
        ToolSelections& selection = ToolSelections::GetInstance();
        // Removes the way-point of an earlier Open, so that the new one is selected alone.
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedWayPoint(wayPoint.Get(), 14));
        ToolSelections::DeliverChangeNotice();
        // Cleared last, after the fields are set and the pane has filled, so that a modified mark
        // seen later comes from an edit.
        task.SetModified(false);
    }
    void TearDown() override
    {
        ToolSelections::ReleaseInstance();
        victorytest::VictoryFixture::TearDown();
    }
    int32_t Shown() const { return control->GetCurrentPane() ? control->GetCurrentPane()->GetPaneId() : -1; }
    // Null when the id is missing or belongs to another type of control; Click checks for that.
    KSRadioButtonControl* Radio(std::uint32_t id) { return dynamic_cast<KSRadioButtonControl*>(pane->GetControl(id)); }
    // The button is selected before the pane is told, as after a real click. A failed ASSERT_NE
    // leaves this helper only, and the calling test carries on.
    void Click(std::uint32_t id)
    {
        KSRadioButtonControl* button = Radio(id);
        ASSERT_NE(button, nullptr) << id;
        button->Select(true);
        pane->ReceiveNotification(kKSNotify_RadioButtonClicked, button);
    }
    // Flips the box first and then notifies, so that the pane finds the new state. Calling it
    // twice goes there and back.
    void Toggle(std::uint32_t id)
    {
        auto* box = dynamic_cast<KSCheckBoxControl*>(pane->GetControl(id));
        ASSERT_NE(box, nullptr) << id;
        box->SetChecked(!box->IsChecked());
        pane->ReceiveNotification(kKSNotify_CheckBoxToggled, box);
    }
    // Null when no button carries the code. The tests pass the result straight on as the sender,
    // so they ask for codes the pane offers.
    FGFormationButtonControl* Formation(int32_t code)
    {
        for (FGFormationButtonControl* button : pane->GetFormationButtons())
            if (button->GetFormation() == code)
                return button;
        return nullptr;
    }
    void WritePicture(const char* name)
    {
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
        FGAngleControl::ReloadPictures();
        const platform::Size size = pane->GetControlSize();
        // Every picture also checks that the pane's current layout still fits the width of the
        // side bar.
        EXPECT_LE(size.cx, FGDataSummaryPane::kWidth);
        platform::Image picture(size.cx, size.cy, platform::RGB(60, 64, 48));
        platform::DeviceContext dc(picture);
        pane->Draw(dc);
        const std::string folder = std::filesystem::absolute("test-output").string();
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::WritePngFile(picture, folder + "/" + name));
        // The folder and the dial pictures are static, so they are put back before the next test
        // draws or loads anything.
        Win32ScenarioDocument::SetProgramFolder("");
        FGAngleControl::ReloadPictures();
    }

    GameTask task;
    CPtr<GameAnimTask> marker;
    CPtr<GameAnimWayPoint> wayPoint;
    EditPaneHost host;
    FGDataSummaryControl* control = nullptr;
    FGTaskEditPane* pane = nullptr;
};

TEST(FrontageDepthSteps, StepsWrapBetween300And4000AndAutoStepsFromNothing)
{
    // From 1000 the neighbours are 1500 and 600. A value between two steps goes to the nearest one
    // in the direction of the click, so 1200 gives 1500 or 1000. Both ends wrap: 4000 goes up to
    // 300, and 300 goes down to 4000. Auto, stored as 0, enters at either end.
    const struct {
        int32_t from, up, down;
    } steps[] = {{0, 300, 4000}, {300, 600, 4000}, {1000, 1500, 600}, {1200, 1500, 1000}, {4000, 300, 3000}};
    for (const auto& s : steps) {
        EXPECT_EQ(FGFrontageDepthControl::FrontageDepthStepUp(s.from), s.up) << s.from;
        EXPECT_EQ(FGFrontageDepthControl::FrontageDepthStepDown(s.from), s.down) << s.from;
    }
    // The step must lie above the extent and not on it: 299 gives 300, but 300 already gives 600.
    // From 4000 on the result stays at 4000, where a click upwards would wrap round to 300.
    const struct {
        int32_t extent, step;
    } defaults[] = {{0, 300}, {299, 300}, {300, 600}, {3999, 4000}, {4000, 4000}, {9000, 4000}};
    for (const auto& d : defaults)
        EXPECT_EQ(FGTaskEditPane::StepAbove(d.extent), d.step) << d.extent;
    FGFrontageDepthControl button;
    // Zero is the stored form of Auto, so the value and the Auto state cannot disagree.
    button.SetValue(0);
    EXPECT_TRUE(button.IsAuto());
    EXPECT_EQ(button.GetValue(), 0);
    EXPECT_EQ(button.GetControlText(), "Auto");
    button.SetValue(1500);
    EXPECT_EQ(button.GetControlText(), "1500m");
    button.OnButtonTriggeredLeftClick();
    EXPECT_EQ(button.GetValue(), 2000);
}

TEST_F(TaskEditPaneTest, AnOwnOrderFillsThePaneAndEachEditReachesTheTaskMarkedModified)
{
    Open(kTaskMove);
    ASSERT_EQ(Shown(), FGDataSummaryPane::kTaskEditPaneId);
    EXPECT_EQ(pane->GetControl(1588)->GetControlText(), GetTaskTypeName(kTaskMove));
    EXPECT_EQ(pane->GetControl(1593)->GetControlText(), "Line");
    ASSERT_EQ(pane->GetFormationButtons().size(), 10u);
    EXPECT_TRUE(Formation(2)->IsSelected());
    EXPECT_STREQ(Formation(9)->GetToolTipText(), "All Round Defense");
    EXPECT_TRUE(Radio(1159)->IsSelected()) << "route Covered";
    EXPECT_EQ(pane->GetFrontageButton()->GetControlText(), "Auto");
    // An option that belongs to another type of order is disabled but stays in the pane; controls
    // that do not apply, such as the fire status below, are hidden.
    EXPECT_FALSE(pane->GetControl(1449)->IsEnabled()) << "Avoid Friendlies is the Bombard's";
    EXPECT_FALSE(pane->GetControl(FGTaskEditPane::kFireStatusId)->IsVisible());
    EXPECT_TRUE(pane->GetStartAtControl()->IsVisible());
    EXPECT_FALSE(pane->GetDurationControl()->IsVisible());

    // each edit: the stored value in the task, marked modified
    const struct {
        std::uint32_t id;
        bool (*check)(const GameTask&);
    } radios[] = {
        {1150, [](const GameTask& t) { return t.GetMoveRate() == 0; }},
        {1160, [](const GameTask& t) { return t.GetRouteType() == 4; }},
        {1170, [](const GameTask& t) { return t.GetRateOfFire() == 2; }},
        {2550, [](const GameTask& t) { return t.GetRestLevel() == 3; }},
        {1182, [](const GameTask& t) { return t.GetAggression() == TaskAggressionBands.GetBandFraction(2); }},
        {2474, [](const GameTask& t) { return t.GetAmmoLevel() == TaskAmmoBands.GetBandFraction(2); }},
    };
    for (const auto& r : radios) {
        // Cleared for each row, or the mark from the previous click would hide an edit that fails
        // to set it.
        task.SetModified(false);
        Click(r.id);
        EXPECT_TRUE(r.check(task)) << r.id;
        EXPECT_TRUE(task.IsModified()) << r.id;
    }
    task.SetModified(false);
    // The formation button is passed on without being selected first; the pane takes the code from
    // the sender.
    pane->ReceiveNotification(kKSNotify_RadioButtonClicked, Formation(5));
    EXPECT_EQ(task.GetFormationType(), 5);
    EXPECT_EQ(pane->GetControl(1593)->GetControlText(), "Arrowhead");
    EXPECT_TRUE(task.IsModified());
    Toggle(6704);
    EXPECT_TRUE(task.GetBypass());

    // the first step of a pair in Auto leaves Auto with both at the default
    pane->GetFrontageButton()->OnButtonTriggeredLeftClick();
    EXPECT_FALSE(pane->GetFrontageButton()->IsAuto());
    EXPECT_EQ(task.GetFrontage(), pane->GetFrontageButton()->GetValue());
    EXPECT_EQ(task.GetDepth(), task.GetFrontage());
    EXPECT_GT(task.GetFrontage(), 0);
    // Going back to Auto stores 0 for both, and the values chosen before are not kept in the task.
    Toggle(FGTaskEditPane::kAutoExtentId);
    EXPECT_EQ(task.GetFrontage(), 0);
    EXPECT_EQ(task.GetDepth(), 0);

    // a finished drag of the dial sets the facing and clears Auto
    pane->GetFacingDial()->SetAuto(false);
    pane->GetFacingDial()->SetAngle(1.0);
    // Setting the dial changes only the control. The notification is what carries the angle into
    // the task and ends the automatic facing.
    pane->ReceiveNotification(kFGNotify_FacingChanged, pane->GetFacingDial());
    EXPECT_FALSE(task.IsFacingAutomatic());
    // The raw value counts in parts of 1/4096, so an angle of 1.0 is stored as about 4096.
    EXPECT_NEAR(double(task.GetFacing().GetRaw()) / 4096.0, 1.0, 0.001);
}

TEST_F(TaskEditPaneTest, InSituIsRefusedForAMoveKeepingTheFormation)
{
    Open(kTaskWithdraw);
    // The refusal has to undo the click as well: the task keeps formation 2 and is not marked
    // modified, and the old button and name are shown again.
    pane->ReceiveNotification(kKSNotify_RadioButtonClicked, Formation(10));
    EXPECT_EQ(task.GetFormationType(), 2);
    EXPECT_FALSE(task.IsModified());
    EXPECT_TRUE(Formation(2)->IsSelected());
    EXPECT_EQ(pane->GetControl(1593)->GetControlText(), "Line");
}

TEST_F(TaskEditPaneTest, InSituIsTakenForADefendWhoseOptionsAreOpen)
{
    Open(kTaskDefend);
    // The same click that a Withdraw refuses is accepted here, so the refusal depends on the type
    // of order and not on the formation.
    pane->ReceiveNotification(kKSNotify_RadioButtonClicked, Formation(10));
    EXPECT_EQ(task.GetFormationType(), 10);
    EXPECT_TRUE(pane->GetControl(2512)->IsEnabled()) << "Retake Position is the Defend's";
    EXPECT_FALSE(pane->GetControl(1266)->IsEnabled());
}

TEST_F(TaskEditPaneTest, ABombardShowsItsDurationAndHidesTheExtentRowsMovingTheRestUp)
{
    Open(kTaskMove);
    // Remembered from the Move's layout, to be compared once the extent rows have gone and again
    // after they are back.
    const int optionsTop = pane->GetControl(1253)->GetControlRect().top;
    WritePicture("task-edit-pane-move.png");
    task.SetType(kTaskBombard);
    // The type was changed behind the pane's back, so the snapshot is read again first; UpdatePane
    // alone would still find a Move.
    marker->GetData().ReadFromGameTask(task);
    ASSERT_TRUE(pane->UpdatePane());
    EXPECT_EQ(pane->GetControl(FGTaskEditPane::kHHourLabelId)->GetControlText(), "Duration:");
    EXPECT_TRUE(pane->GetDurationControl()->IsVisible());
    // Minutes 10 to 130 with both ends counted make 121.
    EXPECT_EQ(pane->GetDurationControl()->GetDuration().GetMinutes(), 121u);
    EXPECT_FALSE(pane->GetFrontageButton()->IsVisible());
    EXPECT_FALSE(pane->GetFacingDial()->IsVisible());
    EXPECT_LT(pane->GetControl(1253)->GetControlRect().top, optionsTop);
    EXPECT_TRUE(pane->GetControl(1449)->IsEnabled());
    WritePicture("task-edit-pane-bombard.png");
    task.SetType(kTaskAttack);
    task.SetFacingAutomatic(false);
    task.SetFacing(CPodFloat(0.5));
    marker->GetData().ReadFromGameTask(task);
    ASSERT_TRUE(pane->UpdatePane());
    // The row has to return to exactly the same place. A shift left over from the Bombard's layout
    // would show here.
    EXPECT_EQ(pane->GetControl(1253)->GetControlRect().top, optionsTop);
    EXPECT_EQ(pane->GetControl(FGTaskEditPane::kHHourLabelId)->GetControlText(), "Assault At:");
    EXPECT_TRUE(pane->GetHHourControl()->IsVisible());
    EXPECT_TRUE(pane->GetFrontageButton()->IsVisible());
    WritePicture("task-edit-pane-attack.png");
    // a fire status from a saved game outside the list shows nothing
    EXPECT_STREQ(FGForceSummaryPane::FireStatusText(13), "");
    EXPECT_STREQ(FGForceSummaryPane::FireStatusText(-1), "");
    EXPECT_STREQ(FGForceSummaryPane::FireStatusText(12), "Out of Ammo - single shot");
}

TEST_F(TaskEditPaneTest, TimesAreClampedAndTheHHourGoesBackToAutoWhenTheEndPassesIt)
{
    const ScenScenario* scenario = ScenScenario::Get();
    ASSERT_NE(scenario, nullptr);
    const uint32_t last = scenario->GetEndTime().GetMinutes();
    Open(kTaskBombard);
    // a day more than the scenario has left: the end is the scenario's, the duration what is left
    FGTaskDurationControl* duration = pane->GetDurationControl();
    // 600 minutes longer than the time from the start to the scenario's end. The end is cut back
    // to the last minute, and the duration is then worked out again from it with both end minutes
    // counted, hence the + 1 below.
    duration->SetDuration(ZRDuration(last - At(10).GetMinutes() + 600));
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, duration);
    EXPECT_EQ(task.GetEndTime().GetMinutes(), last);
    EXPECT_EQ(duration->GetDuration().GetMinutes(), last + 1 - At(10).GetMinutes());
    EXPECT_TRUE(task.IsModified());

    // Starts over with a new pane and the end back at minute 130, so the clamped Bombard has no
    // part in what follows.
    Open(kTaskAttack);
    ASSERT_FALSE(pane->GetHHourControl()->IsEnabled()) << "Auto: blank and disabled";
    // Clears the Auto box. The H-hour has no value of its own yet, so it takes the StartAt time,
    // minute 10.
    Toggle(2503);
    EXPECT_TRUE(task.IsHHourSet());
    EXPECT_EQ(task.GetHHourTime().GetMinutes(), At(10).GetMinutes()) << "a blank H-hour starts at StartAt";
    // SetValue alone leaves the task as it was; the notification in the next line makes the pane
    // take the value over.
    pane->GetHHourControl()->SetValue(At(100));
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, pane->GetHHourControl());
    EXPECT_EQ(task.GetHHourTime().GetMinutes(), At(100).GetMinutes());
    // The new end at minute 60 lies before the H-hour at 100. The end is accepted and the H-hour
    // is given up: it is unset and its Auto box is checked again, instead of being moved to the
    // end.
    pane->GetEndControl()->SetValue(At(60));
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, pane->GetEndControl());
    EXPECT_EQ(task.GetEndTime().GetMinutes(), At(60).GetMinutes());
    EXPECT_FALSE(task.IsHHourSet());
    EXPECT_TRUE(dynamic_cast<KSCheckBoxControl*>(pane->GetControl(2503))->IsChecked());

    // once StartAt has passed it stays, while the end still moves
    SetClock(30);
    ASSERT_TRUE(pane->UpdatePane());
    // The clock stands at minute 30 and StartAt at 10, so the start can no longer be changed.
    EXPECT_FALSE(pane->GetStartAtControl()->IsEnabled());
    // Both ways in are tried, a click on the control and a notification to the pane, and the task
    // must keep its start time either way.
    pane->GetStartAtControl()->OnLeftClick(pane->GetStartAtControl()->GetDayButton());
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, pane->GetStartAtControl());
    EXPECT_EQ(task.GetStartAtTime().GetMinutes(), At(10).GetMinutes());
    // Minute 20 is after StartAt but before the clock's 30, so the end is held at 30.
    pane->GetEndControl()->SetValue(At(20));
    pane->ReceiveNotification(kFGNotify_TaskTimingChanged, pane->GetEndControl());
    EXPECT_EQ(task.GetEndTime().GetMinutes(), At(30).GetMinutes()) << "not before now";
}

} // namespace

namespace {

// Leaving Auto puts frontage and depth at the step above the extent the
// group's men take in a Vee, or at 4000 past the last step.
TEST_F(TaskEditPaneTest, LeavingAutoTakesTheStepAboveTheGroupsExtentInAVee)
{
    // The loop changes the frontage per man through this pointer, after the effects have been
    // attached to the side's formation 8.
    EstabFormationEffects* vee = sidetest::AddNew<EstabFormationEffects>(estabDb);
    vee->SetFormationType(8);
    builder.Root().SetFormationEffects(8, vee);
    // Gives the task's group some men; without them there would be no extent to work out.
    task.GetForceGroup().SetRootForce(hq);
    const ForceGroupValues* values = task.GetForceGroup().GetValues(true);
    ASSERT_NE(values, nullptr);
    // With no personnel the extent would not grow with the frontage per man, and the cases could
    // not be told apart.
    ASSERT_GT(values->personnel, 0);
    // The extent grows with the frontage per man, and the next step above it is taken: 467 gives
    // 600, 934 gives 1000 and 2803 gives 3000. An extent of 0 gives the lowest step, 300, and
    // 18691 is held at the highest, 4000.
    const struct {
        double perMan;
        int32_t step;
    } cases[] = {// extents of 0, 467, 934, 2803 and 18691 metres
                 {0.0, 300}, {1.0, 600}, {2.0, 1000}, {6.0, 3000}, {40.0, 4000}};
    for (const auto& c : cases) {
        // Set before Open, so that the pane and its snapshot are built with the new value already
        // in place.
        vee->SetFrontagePerMan(CPodFloat(c.perMan));
        Open(kTaskMove);
        // The toggle below has to start from Auto; from a set extent it would go the other way and
        // store 0.
        ASSERT_TRUE(pane->GetFrontageButton()->IsAuto());
        Toggle(FGTaskEditPane::kAutoExtentId);
        EXPECT_EQ(task.GetFrontage(), c.step) << c.perMan;
        EXPECT_EQ(task.GetDepth(), c.step) << c.perMan;
        EXPECT_FALSE(pane->GetFrontageButton()->IsAuto());
        task.SetFrontage(0);
        task.SetDepth(0);
    }
}

} // namespace
