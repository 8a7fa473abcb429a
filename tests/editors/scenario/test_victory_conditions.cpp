// A side's victory conditions window on the demo: a condition for every task,
// kept when the window is cancelled; the link check; linked tasks harmonised
// and counted once, their harmonised times surviving the next map edit; the
// Exit task's cells; the three values and what is refused; the map and the
// grid selecting each other's task; tasks added and removed while it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/documents/GameDateTimeText.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimTask.h"
#include "display/media/text/TextConversions.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/SideDataWindows.h"
#include "editors/scenario/VictoryConditionsWindow.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;
using VictoryGrid = VictoryTaskGridCtrl;

// Each test drives the window through messages and then reads the side. A task is made in the plan
// and applied to the side, the window is opened on that side, cells are typed or pressed, and OK,
// Cancel or a commit ends the edit. The session, the side and its plan are shared by the helpers.
// The order matters: the side has to be selected before the plan is fetched, because applying the
// plan writes to the selected side. The side and plan pointers are good only until TearDown closes
// the document.
class VictoryConditionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the session starts; the refused-letter test compares the sound log, not
        // something heard.
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        allied = session.Document()->GetScenario()->GetSides()[0].Get();
        SelectSideAndRebuildPlan(allied);
        // Fetched after the rebuild, so that the pointer kept for the test is the plan now in use
        // and not one from before it.
        plan = session.Document()->GetGamePlan();
        ASSERT_NE(plan, nullptr);
        Win32ScenarioView* view = View();
        ASSERT_NE(view, nullptr);
        const platform::Rect client = platform::GetClientRect(*view);
        // The centre of the client area in map units: a client of 800 by 600 is asked for the
        // point under (400, 300). The tests place their tasks at offsets from it.
        middle = view->WindowToMap({client.Width() / 2, client.Height() / 2});
        // What starting up prompted or played is dropped, as the tests compare exact counts of
        // prompts.
        session.prompter.Clear();
        platform::TakeSoundLog();
    }
    void TearDown() override
    {
        // Queued before the close, so that a question about the changed document finds its answer
        // waiting. GoogleTest runs TearDown after a failed assertion too, so nothing here reads
        // the fixture's pointers.
        session.prompter.Answer(platform::IDNO);
        session.Command(plotwright::kClose);
    }
    // Looked up afresh at each call and null when the document has no frame. The document itself
    // must be open.
    Win32ScenarioView* View() const
    {
        return session.Document()->GetViewFrame() ? session.Document()->GetViewFrame()->GetView() : nullptr;
    }
    // A task of the side made as the map's new-task tool makes it, without a condition.
    ScenTask* AddTask(int type, ZRPoint<std::int32_t> at)
    {
        GameTask* task = plan->CreateTaskAt(type, at);
        // ASSERT needs a function returning void, so the failure is recorded with EXPECT and null
        // is returned; the callers assert on the pointer.
        EXPECT_NE(task, nullptr);
        if (!task)
            return nullptr;
        // Creating the task changes the plan alone. The side gets its own task object only by this
        // apply, which is why the lookup below comes last.
        session.Document()->ApplyPlanToSelectedSide();
        // An open conditions window takes in the new task here; the last test counts its rows
        // straight after this helper returns.
        session.Pump();
        return allied->FindTaskForGameTask(*task);
    }
    // The command acts on the selected side, so the selection comes first. The window is then
    // found by its side in the registry, and the result is null if none was opened.
    VictoryConditionsWindow* Open()
    {
        ToolSelections::GetInstance().Select(ToolSelectedSide(allied));
        session.Command(plotwright::kVictoryConditions);
        return dynamic_cast<VictoryConditionsWindow*>(
            SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied));
    }
    // Sent straight to the window as a button's notification. OK and Cancel can destroy the
    // window, so after a click that closes it the caller's window and grid references must not be
    // used.
    void Click(platform::Window& window, int id)
    {
        platform::SendMessage(window.Handle(), platform::msg::Command,
                              platform::CommandWParam(id, platform::BN_CLICKED), 0);
        session.Pump();
    }
    // The selection's notice, which the program's loop gives after each message.
    void Deliver()
    {
        // The queue is emptied first, so that the notice reports the selection as the handled
        // messages left it.
        session.Pump();
        ToolSelections::DeliverChangeNotice();
    }
    // A point 5 pixels inside the cell's top left corner, in the grid's client coordinates: a cell
    // at (100, 40) is pressed at (105, 45).
    static platform::LParam CellPoint(VictoryGrid& grid, int column, int row)
    {
        return platform::MakeLParam(grid.ColumnLeft(column) + 5, grid.RowTop(row) + 5);
    }
    // A press on the cell, the text typed into its edit and Enter.
    void Type(VictoryGrid& grid, int column, int row, const std::string& text)
    {
        platform::SendMessage(grid.Handle(), platform::msg::LButtonDown, 0, CellPoint(grid, column, row));
        session.Pump();
        // Null for an empty place or a cell of another kind. A failed ASSERT leaves this helper
        // only; the calling test goes on.
        auto* cell = dynamic_cast<GridTextEditCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
        ASSERT_NE(cell, nullptr) << column << "," << row;
        ASSERT_TRUE(cell->Edit().IsCreated());
        // The characters go to the cell's own edit, which the press above created, and not to the
        // grid.
        for (char c : text)
            platform::SendMessage(cell->Edit().Handle(), platform::msg::Char, static_cast<platform::WParam>(c));
        // Enter ends the edit. Callers read totals and links right after this helper, so the pump
        // has to follow it.
        platform::SendMessage(cell->Edit().Handle(), platform::msg::Char, '\r');
        session.Pump();
    }
    // Reads a total as the window displays it, not as the side stores it. A text that is no number
    // fails the test at the EXPECT, but the test goes on.
    static std::int32_t Shown(VictoryConditionsWindow& window, int id)
    {
        std::int32_t value = -1;
        EXPECT_TRUE(TextToInt(window.Item(id)->Text().c_str(), value));
        return value;
    }

    PlotwrightSession session;
    // Borrowed from the open document, as is the plan below; neither is deleted here.
    ScenSide* allied = nullptr;
    GamePlan* plan = nullptr;
    ZRPoint<std::int32_t> middle;
};

TEST_F(VictoryConditionsTest, EveryTaskGetsAConditionThatACancelKeepsAndTheRowsFollowTheSidesOrder)
{
    ScenTask* first = AddTask(kTaskAttack, middle);
    ScenTask* second = AddTask(kTaskDefend, {middle.GetX() + 2000, middle.GetY()});
    ASSERT_TRUE(first && second);
    // The starting point of the test: a task fresh from the plan has no condition, so one found
    // later was made by opening the window.
    ASSERT_EQ(allied->FindVictoryConditionForTask(first), nullptr);
    std::size_t without = 0;
    // Counts the tasks that lack a condition, by adding each comparison as 0 or 1. With 3
    // conditions and 4 tasks lacking one, the side must hold 7 once the window has opened.
    for (const auto& task : allied->GetTaskList())
        without += allied->FindVictoryConditionForTask(task.Get()) == nullptr;
    // Taken before the window opens, because opening it already adds the missing conditions.
    const std::size_t conditionsBefore = allied->GetVictoryConditions().size();

    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text(), std::string("Victory Conditions - ") + allied->GetName());
    EXPECT_TRUE(session.Frame()->GetCommandState(plotwright::kVictoryConditions).enabled);
    VictoryGrid& grid = *window->GetGrid();
    const auto& tasks = allied->GetTaskList();
    // Asserted, not expected: the loop below uses the row number as an index into the side's task
    // list.
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(tasks.size()));
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        ScenTask* task = tasks[static_cast<std::size_t>(row)].Get();
        EXPECT_EQ(grid.GetRowTask(row), task);
        ASSERT_NE(allied->FindVictoryConditionForTask(task), nullptr) << row;
        EXPECT_EQ(grid.GetRowCondition(row), allied->FindVictoryConditionForTask(task));
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kTypeColumn, row), GetTaskTypeName(task->GetType()));
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kStartColumn, row), FormatGameDateTime(task->GetStartTime()));
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kRadiusColumn, row), IntToText(task->GetAreaRadius()));
    }
    // the new tasks have no activation time: minute 0 shows empty
    const int row = grid.FindTaskRow(first);
    // A task without a row gives -1, which must not reach the cell lookups below.
    ASSERT_GE(row, 0);
    EXPECT_EQ(first->GetObjectiveTime().GetMinutes(), 0u);
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kActiveColumn, row), "");
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kAutoEndColumn, row), "false");
    session.Pump();
    session.SaveDesktop("victory-conditions.png");

    Click(*window, platform::IDCANCEL);
    EXPECT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied), nullptr);
    // Cancel drops the edits but not the conditions made on opening, so the count stays at the
    // raised number.
    EXPECT_EQ(allied->GetVictoryConditions().size(), conditionsBefore + without);
    EXPECT_NE(allied->FindVictoryConditionForTask(first), nullptr);
    EXPECT_NE(allied->FindVictoryConditionForTask(second), nullptr);
    // opened again, no task gets a second one
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(allied->GetVictoryConditions().size(), conditionsBefore + without);
    Click(*window, platform::IDCANCEL);
}

TEST_F(VictoryConditionsTest, ALinkOnAnotherTaskTypeIsResetWithTheWarningWhenAnyCellIsEdited)
{
    ScenTask* attackA = AddTask(kTaskAttack, middle);
    ScenTask* attackB = AddTask(kTaskAttack, {middle.GetX() + 1500, middle.GetY()});
    ScenTask* defend = AddTask(kTaskDefend, {middle.GetX(), middle.GetY() + 1500});
    ASSERT_TRUE(attackA && attackB && defend);
    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    VictoryGrid& grid = *window->GetGrid();
    // Row numbers can be kept for the whole test because no task is added or removed in it.
    const int rows[] = {grid.FindTaskRow(attackA), grid.FindTaskRow(attackB), grid.FindTaskRow(defend)};
    // links set without the check; the next edit of any cell runs it
    for (int row : rows)
        grid.SetCellText(VictoryGrid::kLinkColumn, row, "5");
    EXPECT_TRUE(session.prompter.Shown().empty());
    // The edit is in the completion column of an attack, yet the defend's link is what changes:
    // the check covers the whole grid. Of the three links of 5, the two attacks keep theirs and
    // the defend falls to 0.
    Type(grid, VictoryGrid::kCompletionColumn, rows[0], "12");
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kLinkColumn, rows[0]), "5");
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kLinkColumn, rows[1]), "5");
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kLinkColumn, rows[2]), "0");
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Linked tasks must be of the same type.  Invalid links reset.");
    // The whole mask is compared because the Win32 icon values share bits: stop is 0x10, question
    // 0x20 and warning 0x30. A test for nonzero would accept all three.
    EXPECT_EQ(session.prompter.Shown()[0].flags & platform::MB_ICONWARNING, static_cast<std::uint32_t>(platform::MB_ICONWARNING));
    // nothing left to reset: no second warning
    Type(grid, VictoryGrid::kCompletionColumn, rows[1], "3");
    EXPECT_EQ(session.prompter.Shown().size(), 1u);

    Click(*window, platform::IDOK);
    EXPECT_TRUE(allied->FindVictoryConditionForTask(attackA)->IsLinked());
    EXPECT_TRUE(allied->FindVictoryConditionForTask(attackB)->IsLinked());
    EXPECT_FALSE(allied->FindVictoryConditionForTask(defend)->IsLinked());
    // Group 0 means not linked, so the reset reached the side and not just the cell.
    EXPECT_EQ(allied->FindVictoryConditionForTask(defend)->GetLinkGroup(), 0);
}

TEST_F(VictoryConditionsTest, ALinkedPairIsHarmonisedCountedOnceAndKeepsItsTimesThroughTheNextMapEdit)
{
    ScenTask* early = AddTask(kTaskAttack, middle);
    ScenTask* late = AddTask(kTaskAttack, {middle.GetX() + 1500, middle.GetY()});
    ASSERT_TRUE(early && late);
    // different windows and priorities, as the task window would leave them
    const ZRDateTime start = early->GetStartTime();
    // The values differ so that each harmonised result can be traced to one task. Early runs from
    // 0 to 120 minutes, active at 90, priority 0.5; late runs from 60 to 600, active at 70,
    // priority 2.5. The pair must end with the earlier start 0, the later end 600, the earlier
    // activation 70 and the higher priority 2.5.
    early->SetEndTime(start + ZRDuration(120));
    early->SetObjectiveTime(start + ZRDuration(90));
    early->SetPriority(CPodFloat(0.5));
    late->SetStartTime(start + ZRDuration(60));
    late->SetEndTime(start + ZRDuration(600));
    late->SetObjectiveTime(start + ZRDuration(70));
    late->SetPriority(CPodFloat(2.5));
    // The setters above changed the side's tasks only. Without this the plan would still hold the
    // old times and write them back at its next apply.
    plan->RefreshFromSide(*allied);

    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    VictoryGrid& grid = *window->GetGrid();
    // The demo's own conditions may already count, so the later totals are compared as differences
    // from this one.
    const std::int32_t before = Shown(*window, VictoryConditionsWindow::kObjectivePoints);
    const int a = grid.FindTaskRow(early), b = grid.FindTaskRow(late);
    Type(grid, VictoryGrid::kCompletionColumn, a, "10");
    Type(grid, VictoryGrid::kCompletionColumn, b, "30");
    // not linked yet: both count
    EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kObjectivePoints), before + 40);
    Type(grid, VictoryGrid::kLinkColumn, a, "7");
    // The link joins a pair only now that both rows carry 7. Both are attacks, so the check has
    // nothing to reset.
    Type(grid, VictoryGrid::kLinkColumn, b, "7");
    EXPECT_TRUE(session.prompter.Shown().empty());

    // a save's commit with the window open: the harmonised times reach the rows through the tasks' notices
    ASSERT_TRUE(CommitAllDataEditWindows());
    for (ScenTask* task : {early, late}) {
        SCOPED_TRACE(task == early ? "early" : "late");
        const ScenVictoryCondition* condition = allied->FindVictoryConditionForTask(task);
        // The higher of 10 and 30 is given to both conditions, not their sum.
        EXPECT_EQ(condition->GetCompletionPoints(), 30);
        EXPECT_TRUE(condition->IsLinked());
        EXPECT_EQ(condition->GetLinkGroup(), 7);
        EXPECT_EQ(task->GetStartTime(), start);
        EXPECT_EQ(task->GetObjectiveTime(), start + ZRDuration(70));
        EXPECT_EQ(task->GetEndTime(), start + ZRDuration(600));
        EXPECT_EQ(task->GetPriority().GetRaw(), CPodFloat(2.5).GetRaw());
        const int row = grid.FindTaskRow(task);
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kCompletionColumn, row), "30");
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kStartColumn, row), FormatGameDateTime(start));
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kActiveColumn, row), FormatGameDateTime(start + ZRDuration(70)));
        EXPECT_EQ(grid.GetCellText(VictoryGrid::kEndColumn, row), FormatGameDateTime(start + ZRDuration(600)));
    }
    Click(*window, platform::IDOK);

    // A way point moved on the map writes the plan into the side, as the arrow tool's drop does.
    GameTask* gameTask = plan->FindTaskForScenTask(*early);
    ASSERT_NE(gameTask, nullptr);
    ASSERT_NE(gameTask->GetAnimTask(), nullptr);
    ASSERT_FALSE(gameTask->GetAnimTask()->GetWayPoints().empty());
    GameAnimWayPoint* point = gameTask->GetAnimTask()->GetWayPoints().back().Get();
    point->GetData().MoveTo({middle.GetX() + 300, middle.GetY() + 300});
    // The moved point is first stored in the plan's task; the apply below then writes the plan to
    // the side. Had harmonising changed the side alone, the plan's older times would overwrite it
    // here.
    point->GetData().CommitToTask();
    session.Document()->ApplyPlanToSelectedSide();
    for (ScenTask* task : {early, late}) {
        EXPECT_EQ(task->GetStartTime(), start);
        EXPECT_EQ(task->GetEndTime(), start + ZRDuration(600));
        EXPECT_EQ(task->GetObjectiveTime(), start + ZRDuration(70));
    }

    // opened again, the pair counts its 30 once
    window = Open();
    ASSERT_NE(window, nullptr);
    // Both conditions now store 30, and adding them singly would give 60 more; the linked group
    // adds 30.
    EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kObjectivePoints), before + 30);
    Click(*window, platform::IDCANCEL);
}

TEST_F(VictoryConditionsTest, AnExitTaskHoldsAFixedZeroOccupationAndEditsItsThreeExitValues)
{
    ScenTask* exit = AddTask(kTaskExit, middle);
    ScenTask* attack = AddTask(kTaskAttack, {middle.GetX() + 1500, middle.GetY()});
    ASSERT_TRUE(exit && attack);
    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    VictoryGrid& grid = *window->GetGrid();
    const int e = grid.FindTaskRow(exit), o = grid.FindTaskRow(attack);
    const auto cellAt = [&](int column, int row) { return grid.GetCell(grid.GetCellIndex(column, row)); };
    EXPECT_EQ(grid.GetCellText(VictoryGrid::kOccupationColumn, e), "0");
    // The cell shows 0 but is no text edit, so it cannot be typed into. The attack's cell in the
    // same column is the counterpart.
    EXPECT_EQ(dynamic_cast<GridTextEditCell*>(cellAt(VictoryGrid::kOccupationColumn, e)), nullptr);
    EXPECT_NE(dynamic_cast<GridTextEditCell*>(cellAt(VictoryGrid::kOccupationColumn, o)), nullptr);
    for (int column : {VictoryGrid::kPersonnelColumn, VictoryGrid::kArmourColumn, VictoryGrid::kBombardColumn}) {
        EXPECT_NE(dynamic_cast<GridTextEditCell*>(cellAt(column, e)), nullptr) << column;
        // An attack has no cell at all in the exit columns, where the exit task has a text edit in
        // each.
        EXPECT_EQ(cellAt(column, o), nullptr) << column;
    }
    // Three different numbers, so that two columns stored into each other's place would show up
    // below.
    Type(grid, VictoryGrid::kPersonnelColumn, e, "7");
    Type(grid, VictoryGrid::kArmourColumn, e, "8");
    Type(grid, VictoryGrid::kBombardColumn, e, "9");
    Type(grid, VictoryGrid::kCompletionColumn, e, "15");
    auto* autoEnd = dynamic_cast<GridComboCell*>(cellAt(VictoryGrid::kAutoEndColumn, e));
    ASSERT_NE(autoEnd, nullptr);
    // Set on the cell directly, with no list opened, so the OK below has to carry the cell's state
    // into the condition.
    autoEnd->SetCurrentIndex(1); // "true", as the list would leave it
    // a press on the fixed cell opens no edit
    platform::SendMessage(grid.Handle(), platform::msg::LButtonDown, 0, CellPoint(grid, VictoryGrid::kOccupationColumn, e));
    session.Pump();
    Click(*window, platform::IDOK);
    const ScenVictoryCondition* condition = allied->FindVictoryConditionForTask(exit);
    EXPECT_EQ(condition->GetExitPersonnelTarget(), 7);
    EXPECT_EQ(condition->GetExitArmourTarget(), 8);
    EXPECT_EQ(condition->GetExitBombardTarget(), 9);
    EXPECT_EQ(condition->GetCompletionPoints(), 15);
    EXPECT_EQ(condition->GetOccupationPoints(), 0);
    EXPECT_TRUE(condition->IsAutoEnd());
    EXPECT_FALSE(allied->FindVictoryConditionForTask(attack)->IsAutoEnd());
}

TEST_F(VictoryConditionsTest, TheThreeValuesStoreThroughTheSideAndWhatItCannotHoldIsRefused)
{
    allied->SetFullVictoryPoints(0); // automatic: the getter answers the computed maximum
    // In steps of 1/4096, 40 % is 1638.4 and is held as 1638, a little under 40 %. Cutting the
    // fraction off would show 39, so the expected text "40" depends on rounding.
    allied->SetKillTargetFraction(CPodFloat::Ratio(40, 100));
    allied->SetKillPoints(250);
    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->KillPercentEdit().GetWindowText(), "40");
    EXPECT_EQ(window->KillPointsEdit().GetWindowText(), "250");
    // The edit shows the stored 0 that stands for automatic, not the computed maximum.
    EXPECT_EQ(window->FullVictoryPointsEdit().GetWindowText(), "0");
    const std::int32_t objective = Shown(*window, VictoryConditionsWindow::kObjectivePoints);
    EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kGrandTotal), objective + 250);

    // letters are refused with the beep
    platform::TakeSoundLog();
    FilteredEdit& percent = window->KillPercentEdit();
    // The caret is put behind "40" with nothing selected, so an accepted letter would give "40x".
    percent.SetSel(2, 2);
    platform::SendMessage(percent.Handle(), platform::msg::Char, 'x');
    EXPECT_EQ(percent.GetWindowText(), "40");
    EXPECT_EQ(platform::TakeSoundLog(), (std::vector<std::string>{"beep 1000 50"}));

    // a keystroke in the kill points gives the totals again
    window->KillPointsEdit().SetWindowText("300");
    session.Pump();
    EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kGrandTotal), objective + 300);

    // a share beyond the fixed point: refused, the stored value shown again and the window kept;
    // the values that fit are taken
    percent.SetWindowText("60000000");
    Click(*window, platform::IDOK);
    // Asserted, because the references to the window's edits are used again below and would dangle
    // if OK had closed it.
    ASSERT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied), window);
    EXPECT_EQ(percent.GetWindowText(), "40");
    EXPECT_EQ(allied->GetKillTargetFraction().GetRaw(), CPodFloat::Ratio(40, 100).GetRaw());
    EXPECT_EQ(allied->GetKillPoints(), 300);

    // a save takes the rest and goes on
    percent.SetWindowText("60000000");
    // The percent text had gone back to 40, so the oversized value is entered again. Unlike OK,
    // the commit reports success although one value was refused: 310 is stored and 40 comes back.
    window->KillPointsEdit().SetWindowText("310");
    EXPECT_TRUE(CommitAllDataEditWindows());
    EXPECT_EQ(percent.GetWindowText(), "40");
    EXPECT_EQ(allied->GetKillPoints(), 310);

    percent.SetWindowText("25");
    window->KillPointsEdit().SetWindowText("300");
    // A value the computation cannot give is planted, so that the check at the end shows whether
    // OK had the maximum worked out anew.
    allied->SetObjectivePointsMaximum(-1);
    Click(*window, platform::IDOK);
    EXPECT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied), nullptr);
    // 25 % is exactly 1024/4096. With every value fitting, this OK closes the window, and the edit
    // references end with it.
    EXPECT_EQ(allied->GetKillTargetFraction().GetRaw(), CPodFloat::Ratio(25, 100).GetRaw());
    EXPECT_EQ(allied->GetKillPoints(), 300);
    EXPECT_EQ(allied->GetStoredFullVictoryPoints(), 0); // still automatic
    EXPECT_GE(allied->GetObjectivePointsMaximum(), 0);  // computed again
}

TEST_F(VictoryConditionsTest, TheGridAndTheMapSelectEachOthersTaskAndADoubleClickOpensTheTaskWindow)
{
    ScenTask* near = AddTask(kTaskAttack, {middle.GetX() + 1500, middle.GetY()});
    ScenTask* other = AddTask(kTaskSecure, middle);
    ASSERT_TRUE(near && other);
    // the view moved away, to be centred again on the task
    View()->ZoomAndCentre(View()->GetZoom(), {0, 0});
    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    VictoryGrid& grid = *window->GetGrid();
    ToolSelections& selections = ToolSelections::GetInstance();

    // a row pressed: its task's last way point selected and the view centred on its first
    const int row = grid.FindTaskRow(other);
    platform::SendMessage(grid.Handle(), platform::msg::LButtonDown, 0, CellPoint(grid, VictoryGrid::kTypeColumn, row));
    Deliver();
    EXPECT_EQ(grid.GetSelectedRow(), row);
    const GameAnimTask* marker = plan->FindTaskForScenTask(*other)->GetAnimTask();
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(selections.GetSelectedTaskObjects().size(), 1u);
    // Compared by address: the selection must refer to the marker's own last way point, while the
    // centring below goes by the first one.
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(selections.GetSelectedTaskObjects().front()),
              marker->GetWayPoints().back().Get());
    Win32ScenarioView* view = View();
    const platform::Rect client = platform::GetClientRect(*view);
    const ZRPoint<std::int32_t> centre = view->WindowToMap({client.Width() / 2, client.Height() / 2});
    const ZRPoint<std::int32_t>& first = marker->GetWayPoints().front()->GetData().GetLocation();
    // Allowed difference in map units, for the rounding between window and map positions. It
    // doubles with each zoom step: 2 at zoom 0, 16 at zoom 3.
    const std::int32_t pixel = 2 << view->GetZoom();
    EXPECT_LE(std::abs(centre.GetX() - first.GetX()), pixel);
    EXPECT_LE(std::abs(centre.GetY() - first.GetY()), pixel);

    // a way point selected on the map selects its task's row; nothing selected clears it
    const GameAnimTask* nearMarker = plan->FindTaskForScenTask(*near)->GetAnimTask();
    // The way point left selected by the row press is removed first, so that the next selection
    // holds one task only.
    selections.Clear(ToolSelections::kClearTaskObjects);
    selections.Select(ToolSelectedWayPoint(nearMarker->GetWayPoints().front().Get(), 14));
    Deliver();
    EXPECT_EQ(grid.GetSelectedRow(), grid.FindTaskRow(near));
    selections.Clear(ToolSelections::kClearTaskObjects);
    Deliver();
    EXPECT_EQ(grid.GetSelectedRow(), -1);

    // the double click on a selected row opens the task's window and gives the focus back
    platform::SendMessage(grid.Handle(), platform::msg::LButtonDown, 0, CellPoint(grid, VictoryGrid::kTypeColumn, row));
    platform::SendMessage(grid.Handle(), platform::msg::LButtonDblClk, 0, CellPoint(grid, VictoryGrid::kTypeColumn, row));
    Deliver();
    ASSERT_NE(GetOpenTaskDataWindow(), nullptr);
    EXPECT_EQ(GetOpenTaskDataWindow()->GetTask(), other);
    EXPECT_EQ(platform::GetFocus(), window);
    // Closed by the test, as it is a window of its own and not part of the conditions window
    // cancelled below.
    platform::DestroyWindow(*GetOpenTaskDataWindow());
    session.Pump();
    Click(*window, platform::IDCANCEL);
}

TEST_F(VictoryConditionsTest, ATaskAddedOrRemovedWhileTheWindowIsOpenGainsOrLosesItsRow)
{
    VictoryConditionsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    VictoryGrid& grid = *window->GetGrid();
    const int rows = grid.GetRowCount();
    ScenTask* added = AddTask(kTaskSecure, middle);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(grid.GetRowCount(), rows + 1);
    // Rows count from 0, so the old row count is the index of the new last row.
    EXPECT_EQ(grid.GetRowTask(rows), added);
    // The condition was made as the row appeared, with no reopening of the window.
    EXPECT_NE(allied->FindVictoryConditionForTask(added), nullptr);
    Type(grid, VictoryGrid::kCompletionColumn, rows, "20");
    // Includes the 20 just typed, which must be gone again once the task is removed.
    const std::int32_t total = Shown(*window, VictoryConditionsWindow::kObjectivePoints);

    GameTask* gameTask = plan->FindTaskForScenTask(*added);
    ASSERT_NE(gameTask, nullptr);
    plan->RemoveTask(gameTask, false, true);
    // Removal changes the plan first and reaches the side with this apply, like an added task.
    // From here the pointer to the added task names one the side no longer has; it serves only to
    // look for its row.
    session.Document()->ApplyPlanToSelectedSide();
    session.Pump();
    EXPECT_EQ(grid.GetRowCount(), rows);
    EXPECT_EQ(grid.FindTaskRow(added), -1);
    EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kObjectivePoints), total - 20);
    // The commit runs over the remaining rows, after one was dropped while the window was open.
    Click(*window, platform::IDOK);
}

} // namespace
