// The side windows of the reinforcement command: one window per side brought
// forward when asked again, closed unapplied with the scenario; the window's
// schedules added, copied, renamed and deleted, written only by OK; and the
// count of open windows that keeps the force tree from deleting units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/documents/Win32GameDocument.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "foundation/base/ZRDuration.h"
#include "simulation/ScenReinforcementEvent.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ReinforcementGridCtrl.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/SEPStatusGrid.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "editors/scenario/SideDataWindows.h"
#include "frontend/datawindows/DragDrop.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;
using DragDrop::InputHandler;
using Window = ReinforcementWindow;

// Fixture that opens reinforcement windows through the frame's menu command and works them as a
// user would, by button, typing and mouse. The raw pointers belong to the opened scenario and are
// not used once a test has closed it.
class ReinforcementWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        scenario = session.Document()->GetScenario();
        allied = scenario->GetSides()[0].Get();
        german = scenario->GetSides()[1].Get();
        ASSERT_GE(allied->GetReinforcementSchedules().size(), 1u);
    }
    // The drag goes first, then the answer No is laid ready before the session stops, so a
    // question about unsaved edits does not wait for a reply. A test that has stopped the session
    // itself passes through here again.
    void TearDown() override
    {
        InputHandler::GetInstance().CancelDrag();
        session.prompter.Answer(platform::IDNO);
        session.Stop();
    }

    // The menu's command for the side, as the frame takes it.
    Window* Open(ScenSide* side)
    {
        // The command has no argument for the side. It acts on the selected one, so the selection
        // must come first.
        ToolSelections::GetInstance().Select(ToolSelectedSide(side));
        EXPECT_TRUE(session.Frame()->GetCommandState(plotwright::kReinforcements).enabled);
        session.Command(plotwright::kReinforcements);
        // The window is looked up by its side in the registry. If it refused to open there is no
        // entry, and the cast of a null pointer stays null.
        return dynamic_cast<Window*>(SideWindowRegistry::Of(SideWindowKind::Reinforcements).Find(side));
    }
    void Click(Window& window, int id)
    {
        // Sends the notification a button gives when clicked straight to the window. The button
        // itself is not asked, so whether it is enabled must be tested apart with Enabled.
        platform::SendMessage(window.Handle(), platform::msg::Command, platform::CommandWParam(id, platform::BN_CLICKED),
                              0);
        session.Pump();
    }
    static bool Enabled(Window& window, int id)
    {
        for (platform::Window* child : window.Children())
            if (child->Id() == id)
                return platform::IsWindowEnabled(child->Handle());
        // A missing control is reported as a failure, since a plain false would let an expectation
        // of a disabled control pass.
        ADD_FAILURE() << "no control " << id;
        return false;
    }
    static bool Visible(Window& window, int id)
    {
        for (platform::Window* child : window.Children())
            if (child->Id() == id)
                return platform::IsWindowVisible(*child);
        // Here a missing control simply counts as not visible, unlike in Enabled, so an
        // expectation of a hidden control also holds once it is gone.
        return false;
    }
    void Type(Window& window, const std::string& text)
    {
        // The characters go to the edit control inside the name box, where they replace the
        // selection or enter at the caret, and each one renames the schedule through the window's
        // own handling.
        platform::EditControl* edit = window.NameBox().GetEditControl();
        ASSERT_NE(edit, nullptr);
        for (char c : text)
            platform::SendMessage(edit->Handle(), platform::msg::Char, static_cast<unsigned char>(c), 0);
        session.Pump();
    }
    // Counts the schedules in the side's database and not in its list, so a schedule that was made
    // but never attached, or detached but not deleted, still shows. Empty entries add nothing.
    static int ScheduleObjects(ScenSide* side)
    {
        int count = 0;
        for (CPodClassIterator<ScenReinforcementSchedule> it(*side->GetDatabase()); !it.AtEnd(); it.Next())
            count += it.Current() != nullptr;
        return count;
    }
    static SideWindowRegistry& Registry() { return SideWindowRegistry::Of(SideWindowKind::Reinforcements); }

    PlotwrightSession session;
    ScenScenario* scenario = nullptr;
    ScenSide* allied = nullptr;
    ScenSide* german = nullptr;
};

TEST_F(ReinforcementWindowTest, OneWindowPerSideAndTheScenarioClosingClosesThemAllUnapplied)
{
    Window* first = Open(allied);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), std::string("Reinforcements - ") + allied->GetName());
    EXPECT_TRUE(platform::IsWindowVisible(*first));
    EXPECT_EQ(first->GetScheduleCount(), static_cast<int>(allied->GetReinforcementSchedules().size()));
    EXPECT_EQ(first->NameBox().GetWindowText(), allied->GetReinforcementSchedules()[0]->GetName());

    // asked again: the same window, brought forward
    Window* other = Open(german);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(Open(allied), first);
    EXPECT_EQ(Registry().GetCount(), 2u);
    // Top-level windows are listed from the front backwards, so the earlier place in the list is
    // the window nearer the front.
    const auto order = platform::GetTopLevelWindows();
    EXPECT_LT(std::find(order.begin(), order.end(), first), std::find(order.begin(), order.end(), other));
    bool focused = false;
    // The focus sits on a control within the window, so the parents are climbed until the window
    // itself is met.
    for (platform::Window* w = platform::GetFocus(); w; w = w->Parent())
        focused = focused || w == first;
    EXPECT_TRUE(focused);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 2);

    // one of two closed by its close box: the other's grids still hold units, so deleting stays refused
    platform::SendMessage(other->Handle(), platform::msg::Close, 0, 0);
    session.Pump();
    EXPECT_EQ(Registry().Find(german), nullptr);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 1);
    EXPECT_TRUE(Window::IsReinforcementsWindowOpen());

    // both open with edits; the scenario's closing applies none of them
    other = Open(german);
    ASSERT_NE(other, nullptr);
    // The count and the name are copied now, as they are compared with the scenario read again
    // from its file after this one has closed.
    const std::size_t germanBefore = german->GetReinforcementSchedules().size();
    const std::string alliedName = allied->GetReinforcementSchedules()[0]->GetName();
    Click(*other, Window::kAdd);
    // Puts the caret behind the name with nothing selected, so the typed text is added to the name
    // and does not replace it.
    first->NameBox().SetEditSel(-1, -1);
    Type(*first, " 2");
    // The edit is real within the window. Without this check, an unchanged name after reopening
    // would prove little.
    EXPECT_EQ(first->NameBox().GetLBText(0), alliedName + " 2");
    // Refuses to save the document. The answer is laid ready before the command that asks.
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    EXPECT_EQ(Registry().GetCount(), 0u);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 0);
    // Opens the same file again, so what is read below is the stored state and not something left
    // in memory.
    session.prompter.AnswerFile(session.Demo());
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    ScenScenario* reopened = session.Document()->GetScenario();
    EXPECT_EQ(reopened->GetSides()[1]->GetReinforcementSchedules().size(), germanBefore);
    EXPECT_STREQ(reopened->GetSides()[0]->GetReinforcementSchedules()[0]->GetName(), alliedName.c_str());
}

TEST_F(ReinforcementWindowTest, AWindowThatCannotBeMadeIsNeverListedAndClosingStillEnds)
{
    // a template without the grids' places: the window refuses itself
    platform::ResourceModule broken;
    broken.name = "Broken";
    // A copy of the real template, so taking one item out leaves the program's own template whole.
    platform::DialogTemplate t = *platform::FindDialogTemplate(Window::kTemplate);
    std::erase_if(t.items, [](const platform::DialogItemTemplate& item) { return item.id == Window::kGridPlaceholder; });
    broken.dialogs[t.id] = t;
    {
        // The broken module is searched first for as long as this object lives. The inner braces
        // end that, and the windows opened further down get the proper template.
        platform::ResourceModuleFirst first(&broken);
        EXPECT_EQ(Open(allied), nullptr);
    }
    // The failed window must leave neither an entry nor a count behind. A count left at one would
    // keep the force tree from deleting units with no window to close.
    EXPECT_EQ(Registry().GetCount(), 0u);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 0);
    // the victory kind selects its side as its window opens
    OpenSideWindow(SideWindowKind::VictoryConditions, german);
    EXPECT_EQ(ToolSelections::GetInstance().GetSelectedSide(), german);
    EXPECT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).GetCount(), 1u);

    // an entry whose window went without telling the list is dropped by the closing
    platform::Window stray("Stray");
    ASSERT_TRUE(platform::CreateWindowEx(stray, 0, "", platform::styles::WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
    // Listed first and destroyed afterwards, which leaves an entry whose window no longer exists.
    // The closing must get past it.
    Registry().Add(&stray, german);
    platform::DestroyWindow(stray);
    // A living window beside the dead entry, so the closing has both kinds to deal with.
    ASSERT_NE(Open(allied), nullptr);
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    EXPECT_EQ(Registry().GetCount(), 0u);
    EXPECT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).GetCount(), 0u);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 0);
}

TEST_F(ReinforcementWindowTest, ASideWithoutSchedulesOpensEmptyAndAnAddedScheduleCancelledLeavesNothing)
{
    // Empties the side by removing the front schedule until none is left, which does not depend on
    // places that shift with each removal.
    while (!german->GetReinforcementSchedules().empty())
        german->RemoveReinforcementSchedule(german->GetReinforcementSchedules()[0]);
    // Counted after the emptying, so it is the state that Cancel has to bring back.
    const int objects = ScheduleObjects(german);
    Window* window = Open(german);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetScheduleCount(), 0);
    // Without a schedule there is no selection, and the index is -1, not 0.
    EXPECT_EQ(window->GetSelectedIndex(), -1);
    EXPECT_EQ(window->NameBox().GetWindowText(), "");
    EXPECT_FALSE(Enabled(*window, Window::kNameBox));
    for (int id : {Window::kDuplicate, Window::kDelete, Window::kRemove, Window::kWeighting})
        EXPECT_FALSE(Enabled(*window, id)) << id;
    EXPECT_TRUE(Enabled(*window, Window::kAdd));
    // The placeholders stand where the two grids would be and stay visible until a schedule brings
    // its own grids.
    EXPECT_TRUE(Visible(*window, Window::kGridPlaceholder));
    EXPECT_TRUE(Visible(*window, Window::kStatusPlaceholder));

    Click(*window, Window::kAdd);
    ASSERT_EQ(window->GetScheduleCount(), 1);
    EXPECT_EQ(window->GetSelectedIndex(), 0);
    EXPECT_EQ(window->NameBox().GetWindowText(), "Untitled");
    // The whole of "Untitled", eight letters, is selected, so the first typed character replaces
    // it and the new schedule can be named at once.
    EXPECT_EQ(window->NameBox().GetEditSel(), std::make_pair(0, 8));
    EXPECT_EQ(platform::GetFocus(), window->NameBox().GetEditControl());
    for (int id : {Window::kNameBox, Window::kDuplicate, Window::kDelete, Window::kWeighting})
        EXPECT_TRUE(Enabled(*window, id)) << id;
    // Remove works on a selected row, and the new grid has none.
    EXPECT_FALSE(Enabled(*window, Window::kRemove));
    EXPECT_FALSE(Visible(*window, Window::kGridPlaceholder));
    EXPECT_TRUE(platform::IsWindowVisible(*window->GetGrid(0)));
    EXPECT_TRUE(platform::IsWindowVisible(*window->GetStatusGrid(0)));
    EXPECT_EQ(window->WeightingList().GetCurSel(), 0);

    Click(*window, platform::IDCANCEL);
    EXPECT_EQ(Registry().Find(german), nullptr);
    EXPECT_TRUE(german->GetReinforcementSchedules().empty());
    // The side's list alone would not show a schedule made for the window and left behind in the
    // database.
    EXPECT_EQ(ScheduleObjects(german), objects);
}

TEST_F(ReinforcementWindowTest, SchedulesAddedCopiedRenamedAndDeletedReachTheSideOnlyOnOk)
{
    // A reference to the side's list, so the checks before and after OK read the same live list.
    auto& schedules = allied->GetReinforcementSchedules();
    const std::size_t count = schedules.size();
    ScenReinforcementSchedule* kept = schedules[0];
    // Copied as a string, since the schedule's own name changes with OK.
    const std::string keptName = kept->GetName();
    Window* window = Open(allied);
    ASSERT_NE(window, nullptr);

    // added and deleted in the same window: nothing to delete in the scenario
    Click(*window, Window::kAdd);
    ASSERT_EQ(window->GetScheduleCount(), static_cast<int>(count) + 1);
    Click(*window, Window::kDelete);
    EXPECT_EQ(window->GetScheduleCount(), static_cast<int>(count));
    // With three schedules the added one has index 3. After its deletion that place is past the
    // end, and the selection falls back to 2.
    EXPECT_EQ(window->GetSelectedIndex(), static_cast<int>(count) - 1) << "past the end: the last";

    // renamed: the row at once, the typed text and the caret kept, the schedule on OK
    window->NameBox().SetCurSel(0);
    // Selecting by code sends no notification, so the message a user's choice would cause is sent
    // by hand. Without it the window would go on showing the former schedule.
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(Window::kNameBox, platform::CBN_SELCHANGE), 0);
    ASSERT_EQ(window->GetSelectedIndex(), 0);
    // From the end of the name to the end of the text: an empty selection, which sets the caret
    // behind the last letter.
    window->NameBox().SetEditSel(static_cast<int>(keptName.size()), -1);
    Type(*window, " A");
    EXPECT_EQ(window->NameBox().GetLBText(0), keptName + " A");
    EXPECT_EQ(window->NameBox().GetWindowText(), keptName + " A");
    // Two characters were typed, the space and the A, so the caret stands two further on.
    const int end = static_cast<int>(keptName.size()) + 2;
    EXPECT_EQ(window->NameBox().GetEditSel(), std::make_pair(end, end));
    EXPECT_EQ(window->NameBox().GetCurSel(), 0);
    // The list row already has the new name while the schedule still has the old one: the window
    // works on its own copy of the name.
    EXPECT_STREQ(kept->GetName(), keptName.c_str());

    // weighted, then copied with its rows and weighting
    window->WeightingList().SetCurSel(1);
    // As with the name box, the choice made by code is followed by its notification, or the window
    // would not take the weighting.
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(Window::kWeighting, platform::CBN_SELCHANGE), 0);
    Click(*window, Window::kDuplicate);
    // The copy is added at the end, so its index is the former number of schedules.
    const int copy = static_cast<int>(count);
    ASSERT_EQ(window->GetScheduleCount(), copy + 1);
    EXPECT_EQ(window->GetShownIndex(), copy);
    // The copy takes the name as edited in the window, which the schedule itself does not have
    // yet.
    EXPECT_EQ(window->NameBox().GetLBText(copy), "Copy of " + keptName + " A");
    EXPECT_EQ(window->GetGrid(copy)->GetRowCount(), window->GetGrid(0)->GetRowCount());
    EXPECT_EQ(window->WeightingList().GetCurSel(), 1);

    // a row of the first removed whose unit no other schedule holds
    window->NameBox().SetCurSel(0);
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(Window::kNameBox, platform::CBN_SELCHANGE), 0);
    ReinforcementGridCtrl& grid = *window->GetGrid(0);
    // Looks for the first row whose unit is in none of the side's other schedules. Such a unit
    // becomes inactive once its row is gone, while one still listed elsewhere would stay a
    // reinforcement and the last check would fail.
    int row = -1;
    for (int r = 0; r < grid.GetRowCount() && row < 0; ++r) {
        bool elsewhere = false;
        // Starts at 1 because the row is taken from schedule 0. The window's copy is not among
        // these schedules, as it has not been applied.
        for (std::size_t s = 1; s < count; ++s)
            for (ScenReinforcement* r2 : schedules[s]->GetReinforcements())
                elsewhere = elsewhere || r2->GetForce() == grid.ReadRow(r).unit;
        if (!elsewhere)
            row = r;
    }
    ASSERT_GE(row, 0);
    // Read before the removal, after which the row number belongs to another row or to none.
    ScenRealForce* dropped = grid.ReadRow(row).unit;
    const platform::Point cell = platform::ClientToScreen(
        grid, {grid.ColumnLeft(2) + 4, grid.RowTop(row) + ReinforcementGridCtrl::kRowHeight / 2});
    platform::InjectMouseButton(platform::MouseButton::Left, true, cell);
    platform::InjectMouseButton(platform::MouseButton::Left, false, cell);
    session.Pump();
    // Remove takes the selected row, so the click must have selected the intended one.
    ASSERT_EQ(grid.GetSelectedRow(), row);
    EXPECT_TRUE(Enabled(*window, Window::kRemove));
    Click(*window, Window::kRemove);
    // The removal leaves no row selected, so the button goes back to disabled.
    EXPECT_FALSE(Enabled(*window, Window::kRemove));
    // the copy still holds the unit: deleted before OK, it holds nothing
    window->NameBox().SetCurSel(copy);
    platform::SendMessage(window->Handle(), platform::msg::Command,
                          platform::CommandWParam(Window::kNameBox, platform::CBN_SELCHANGE), 0);
    Click(*window, Window::kDelete);
    // and the last of the side's own schedules goes too
    ScenReinforcementSchedule* last = count > 1 ? schedules[count - 1].Get() : nullptr;
    if (last) {
        window->NameBox().SetCurSel(static_cast<int>(count) - 1);
        platform::SendMessage(window->Handle(), platform::msg::Command,
                              platform::CommandWParam(Window::kNameBox, platform::CBN_SELCHANGE), 0);
        Click(*window, Window::kDelete);
    }
    // After adding, copying, renaming and deleting in the window, the side still has its original
    // number of schedules and the dropped unit its status.
    EXPECT_EQ(schedules.size(), count);
    EXPECT_EQ(dropped->GetStatus(), ScenBaseForce::kStatusReinforcement);

    Click(*window, platform::IDOK);
    EXPECT_EQ(Registry().Find(allied), nullptr);
    EXPECT_EQ(Window::GetReinforcementsWindowOpenCount(), 0);
    // With three schedules, two remain: the added ones were deleted before OK, and one of the
    // side's own goes. With a single schedule it stays at one.
    ASSERT_EQ(schedules.size(), last ? count - 1 : count);
    EXPECT_EQ(schedules[0].Get(), kept);
    EXPECT_EQ(kept->GetName(), keptName + " A");
    EXPECT_EQ(kept->GetFavour(), 1);
    // The deleted schedule is compared by address only and not read.
    for (const auto& schedule : schedules)
        EXPECT_NE(schedule.Get(), last);
    EXPECT_EQ(dropped->GetStatus(), ScenBaseForce::kStatusInactive);
}

TEST_F(ReinforcementWindowTest, ASaveWritesAnOpenWindowsEditsFirstAndTheWindowStaysOpen)
{
    const std::size_t count = allied->GetReinforcementSchedules().size();
    Window* window = Open(allied);
    ASSERT_NE(window, nullptr);
    Click(*window, Window::kAdd);
    // Add selects the whole default name, so the typed text takes the place of "Untitled".
    Type(*window, "Third wave");
    // The file name is laid ready before the command, which asks for it while it runs.
    session.prompter.AnswerFile(session.Path("Scenarios/Third.hbs"));
    session.Command(plotwright::kSaveAs);
    ASSERT_EQ(allied->GetReinforcementSchedules().size(), count + 1);
    EXPECT_STREQ(allied->GetReinforcementSchedules().back()->GetName(), "Third wave");
    // Saving applied the edits without closing the window, so its entry in the registry is still
    // the same one.
    ASSERT_EQ(Registry().Find(allied), window);
    // applied again by OK: the same schedule, not a second one
    Click(*window, platform::IDOK);
    EXPECT_EQ(allied->GetReinforcementSchedules().size(), count + 1);
}

// Walks the database for the first unit of the side with this name. The side is compared as well,
// so a unit of the other side with the same name is passed over. Gives null when there is no
// match.
ScenRealForce* UnitNamed(ScenSide* side, const std::string& name)
{
    for (CPodClassIterator<ScenRealForce> it(*side->GetDatabase()); !it.AtEnd(); it.Next())
        if (it.Current() && it.Current()->GetSide() == side && name == it.Current()->GetName())
            return it.Current();
    return nullptr;
}

std::string CellText(GridCtrl& grid, int column, int row)
{
    auto* cell = dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
    return cell ? cell->GetText() : "(none)";
}

// Counts the pixels whose red, green and blue are each below 96, which finds dark text on a light
// ground. The right and bottom edges are not included, as in the platform's rectangles.
int CountDark(const platform::Image& image, const platform::Rect& area)
{
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const platform::Color c = image.GetColor(x, y);
            count += platform::GetRValue(c) < 96 && platform::GetGValue(c) < 96 && platform::GetBValue(c) < 96;
        }
    return count;
}

// What the game tells of arriving reinforcements.
struct ArrivalCounter : ZRObserver {
    // The observer is told of other things too. A notice with another code adds 0.
    void Update(int code, void*) override { count += code == ScenReinforcementEvent::kReinforcementArrivedNotice; }
    int count = 0;
};

// The whole of a schedule made in the window: two companies dragged in, placed
// on the map from their rows, their times and limits typed, one entry point
// active; saved, reopened to the same state, checked and played.
TEST_F(ReinforcementWindowTest, ASecondWaveMadeInTheWindowIsSavedReopenedAndArrivesInTheGame)
{
    using Grid = ReinforcementGridCtrl;
    ScenRealForce* companies[] = {UnitNamed(allied, "1st Field Company RE"), UnitNamed(allied, "2nd Field Company RE")};
    ASSERT_NE(companies[0], nullptr);
    ASSERT_NE(companies[1], nullptr);
    // Copied as strings, because the units go with the scenario when it is closed and the names
    // are needed for the reopened file and for the game.
    const std::string names[] = {companies[0]->GetName(), companies[1]->GetName()};
    ScenSupplyEntryPoint* south = nullptr;
    for (ScenSupplyEntryPoint* point : allied->GetEntryPoints())
        if (point->GetName() == "Route 6 south")
            south = point;
    ASSERT_NE(south, nullptr);
    // The map view is needed for turning map points into screen points, where the units are
    // dropped.
    auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
    ASSERT_NE(view, nullptr);

    Window* window = Open(allied);
    ASSERT_NE(window, nullptr);
    const platform::Rect placed = platform::GetWindowRect(*window);
    // Moved without changing its size, so that the part of the map below its lower edge is free to
    // receive the drops.
    platform::MoveWindow(*window, {300, 30, 300 + placed.Width(), 30 + placed.Height()}, true);
    Click(*window, Window::kAdd);
    Type(*window, "Second wave");
    // Taken after Add, which puts the new schedule last.
    const int index = window->GetScheduleCount() - 1;
    EXPECT_EQ(window->NameBox().GetLBText(index), "Second wave");
    Grid& grid = *window->GetGrid(index);
    ASSERT_TRUE(platform::IsWindowVisible(grid));

    auto move = [this](platform::Point p) {
        platform::InjectMouseMove(p);
        session.Pump();
    };
    auto button = [this](platform::Point p, bool down) {
        platform::InjectMouseButton(platform::MouseButton::Left, down, p);
        session.Pump();
    };
    const platform::Rect gridRect = platform::GetWindowRect(grid);
    const platform::Point overGrid{(gridRect.left + gridRect.right) / 2, (gridRect.top + gridRect.bottom) / 2};
    const platform::Rect area = grid.CellArea();
    const platform::Point frame = platform::ClientToScreen(grid, {area.left, area.bottom - 1});
    for (ScenRealForce* company : companies) {
        // The button is released over the grid, which takes the unit as a new row. The two
        // companies differ, so neither is turned away as already listed.
        DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(company));
        move(overGrid);
        if (company == companies[0]) {
            EXPECT_EQ(platform::ComposeDesktop().GetColor(frame.x, frame.y), Grid::kHighlight);
            EXPECT_TRUE(session.SaveDesktop("plotwright-reinforcement-window-drop.png"));
        }
        button(overGrid, false);
    }
    ASSERT_EQ(grid.GetRowCount(), 2);

    // each row's unit dragged onto the map, below the window, near the southern road
    view->ZoomAndCentre(view->GetZoom(), {6200, 15000});
    session.Pump();
    const ZRPoint<int32_t> targets[] = {{6000, 15700}, {6300, 15700}};
    // Held by value, so it can still be used for the comparisons after the scenario has been
    // closed.
    const ZRDateTime start = scenario->GetStartTime();
    for (int row = 0; row < 2; ++row) {
        const platform::Point press = platform::ClientToScreen(
            grid, {grid.ColumnLeft(Grid::kUnitColumn) + 10, grid.RowTop(row) + Grid::kRowHeight / 2});
        button(press, true);
        ASSERT_TRUE(InputHandler::GetInstance().IsDragging());
        const platform::Point drop = platform::ClientToScreen(*view, view->MapToWindow(targets[row]));
        // A drop over the window would not reach the map, so the point must lie below its lower
        // edge.
        ASSERT_GT(drop.y, platform::GetWindowRect(*window).bottom);
        move(drop);
        button(drop, false);
        // The drop sets the location of the row the drag came from. Without it the unit would have
        // no place to arrive.
        ASSERT_FALSE(grid.ReadRow(row).location.IsNull());
        // Durations are in minutes. The cells read 10:00 for 240 and 12:00 for 360, so the
        // scenario starts at 06:00.
        grid.SetCell(grid.GetCellIndex(Grid::kEarliestColumn, row), new FPDateTimeGridCell(start + ZRDuration(240u)));
        grid.SetCell(grid.GetCellIndex(Grid::kLatestColumn, row), new FPDateTimeGridCell(start + ZRDuration(360u)));
        dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(Grid::kMinColumn, row)))->SetText("60");
        dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(Grid::kMaxColumn, row)))->SetText("100");
    }
    EXPECT_EQ(CellText(grid, Grid::kEarliestColumn, 1), "D1, 10:00");
    EXPECT_EQ(CellText(grid, Grid::kLatestColumn, 1), "D1, 12:00");
    // Read back from the rows and not taken from the targets, since a drop may place the unit near
    // the point and not exactly on it.
    ZRPoint<int32_t> locations[2] = {grid.ReadRow(0).location, grid.ReadRow(1).location};

    // only the southern entry point active
    SEPStatusGrid& points = *window->GetStatusGrid(index);
    ASSERT_EQ(points.GetRowCount(), static_cast<int>(allied->GetEntryPoints().size()));
    // Each row is set, the southern one to 1 and the others to 0, so the result does not depend on
    // what a new schedule starts with.
    for (int row = 0; row < points.GetRowCount(); ++row)
        dynamic_cast<GridTextCell*>(points.GetCell(points.GetCellIndex(SEPStatusGrid::kActiveColumn, row)))
            ->SetText(points.GetRowEntryPoint(row) == south ? "1" : "0");

    // the window as the player sees it: the rows, the name, the active entry point
    platform::InvalidateRect(*window, nullptr, true);
    // The child windows paint themselves, so each is invalidated along with the window before the
    // picture is taken.
    for (platform::Window* child : window->Children())
        platform::InvalidateRect(*child, nullptr, true);
    session.Pump();
    EXPECT_TRUE(session.SaveDesktop("plotwright-reinforcement-window.png"));
    const platform::Image desktop = platform::ComposeDesktop();
    for (int row = 0; row < 2; ++row) {
        const platform::Point cell = platform::ClientToScreen(grid, {grid.ColumnLeft(Grid::kUnitColumn), grid.RowTop(row)});
        // Two pixels are left out on each side, so the lines between the cells are not counted as
        // text. More than 20 dark pixels show that a name was drawn.
        EXPECT_GT(CountDark(desktop, {cell.x + 2, cell.y + 2, cell.x + grid.GetColumnWidth(Grid::kUnitColumn) - 2,
                                      cell.y + Grid::kRowHeight - 2}),
                  20)
            << row;
    }
    // The place of a third row, just under the two filled ones. It must be empty, which also shows
    // that the count above did not come from the background.
    const platform::Point past = platform::ClientToScreen(grid, {grid.ColumnLeft(Grid::kUnitColumn), grid.RowTop(2)});
    EXPECT_EQ(CountDark(desktop, {past.x + 2, past.y + 2, past.x + 60, past.y + Grid::kRowHeight - 2}), 0);

    // Noted before OK and compared after the save, so a warning from either step would show.
    const std::size_t shown = session.prompter.Shown().size();
    Click(*window, platform::IDOK);
    ScenReinforcementSchedule* made = allied->GetReinforcementSchedules().back();
    ASSERT_STREQ(made->GetName(), "Second wave");
    ASSERT_EQ(made->GetReinforcements().size(), 2u);
    EXPECT_TRUE(made->HasEntryPoint(south));
    // Tests both directions at once: the southern point must be in the schedule and the others
    // must not.
    for (ScenSupplyEntryPoint* point : allied->GetEntryPoints())
        EXPECT_EQ(made->HasEntryPoint(point), point == south);

    const std::string path = session.Path("Scenarios/Second wave.hbs");
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    // the check after the save found nothing to warn of
    EXPECT_EQ(session.prompter.Shown().size(), shown);
    EXPECT_TRUE(session.Document()->ValidateAndReport().empty());
    // Taken while the scenario is still open. After the close, the pointer it is read through must
    // not be used.
    scentest::StateDigest saved = scentest::ComputeStateDigest(*scenario);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    scentest::StateDigest reopened = scentest::ComputeStateDigest(*session.Document()->GetScenario());
    // The seed is made equal before the comparison, so the digests are compared in everything but
    // that.
    reopened.seed = saved.seed;
    EXPECT_EQ(reopened.ToString(), saved.ToString());
    // Sides and schedules are fetched afresh, as the earlier pointers belong to the closed
    // scenario.
    ScenSide* alliedAgain = session.Document()->GetScenario()->GetSides()[0].Get();
    made = alliedAgain->GetReinforcementSchedules().back();
    ASSERT_STREQ(made->GetName(), "Second wave");
    ASSERT_EQ(made->GetReinforcements().size(), 2u);
    for (int row = 0; row < 2; ++row) {
        ScenReinforcement* r = made->GetReinforcements()[static_cast<std::size_t>(row)];
        // The order of the rows must survive the file as well, since each reinforcement is
        // compared with the company of the same index.
        EXPECT_EQ(r->GetForce()->GetName(), names[row]);
        EXPECT_EQ(r->GetLocation(), locations[row]);
        EXPECT_EQ(r->GetEarliestTime(), start + ZRDuration(240u));
        EXPECT_EQ(r->GetLatestTime(), start + ZRDuration(360u));
        EXPECT_EQ(r->GetMinimumStrength(), CPodFloat::Ratio(60, 100));
        // A limit of 100 percent is stored as the whole number 1.
        EXPECT_EQ(r->GetMaximumStrength(), CPodFloat(1));
    }
    session.prompter.Answer(platform::IDNO);
    // The editor's session ends before the game's document is made from the saved file, with No
    // ready for any question about saving.
    session.Stop();

    // played with the new schedule as the side's choice
    std::unique_ptr<Win32GameDocument> game;
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    ScenSide* side = game->GetScenario()->GetSides()[0].Get();
    // Chosen before the game is prepared, so that the preparation already works with this
    // schedule.
    side->SetReinforcementSchedule(side->GetReinforcementSchedules().back());
    ASSERT_TRUE(game->GetScenario()->PrepareNewGame());
    ArrivalCounter arrivals;
    // Attached only after the preparation, so the count covers the minutes played.
    game->Attach(&arrivals);
    // 360 minutes from the start reach exactly the latest arrival time of both rows, so each must
    // have come by then.
    EXPECT_EQ(scentest::RunMinutes(360).size(), 360u);
    // The counter is a local object, so the game must let go of it before the test ends and
    // destroys it.
    game->Detach(&arrivals);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        ScenRealForce* unit = UnitNamed(side, names[row]);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetStatus(), ScenBaseForce::kStatusOnMap);
        const ZRDateTime arrived = unit->GetArrivalTime();
        // The arrival has to lie in the span typed in the window, from 10:00 to 12:00, both ends
        // included.
        EXPECT_GE(arrived, start + ZRDuration(240u));
        EXPECT_LE(arrived, start + ZRDuration(360u));
        // where it was placed: a company dug in moves little in the hours after
        const ZRPoint<int32_t> at = unit->GetLocation();
        // The distances along both axes are added: 60 across and 80 down make 140, which still
        // passes.
        EXPECT_LT(std::abs(at.GetX() - locations[row].GetX()) + std::abs(at.GetY() - locations[row].GetY()), 150);
    }
    // Exactly one notice for each company, so neither arrived twice and nothing else was announced
    // as a reinforcement.
    EXPECT_EQ(arrivals.count, 2);
}

} // namespace
