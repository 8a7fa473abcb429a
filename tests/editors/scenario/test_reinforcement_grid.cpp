// The table of a reinforcement schedule: filled from the schedule, read back
// with its limits, taking units of its own side dragged onto it once each,
// and handing a row's unit to the map, where the drop sets the row's location.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CellEditChecks.h"

#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/ReinforcementGridCtrl.h"
#include "editors/scenario/SEPStatusGrid.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "frontend/datawindows/ControlTestSupport.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/base/ZRDuration.h"
#include "frontend/datawindows/DragDrop.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "support/PlotwrightSession.h"

namespace {

using testsupport::PlotwrightSession;
using DragDrop::InputHandler;
using Grid = ReinforcementGridCtrl;

// Fixture holding a running session with the demo scenario and a plain parent window in which the
// grids are made. Tests drive a grid through injected mouse input and read it back through its
// cells, its rows and the schedule behind it.
class ReinforcementGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies use the
        // pointers set here without checking them again.
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        scenario = session.Document()->GetScenario();
        allied = scenario->GetSides()[0].Get();
        german = scenario->GetSides()[1].Get();
        // Checked before the first schedule is taken by index, which an empty list would not
        // allow.
        ASSERT_FALSE(allied->GetReinforcementSchedules().empty());
        reserve = allied->GetReinforcementSchedules()[0];
        ASSERT_TRUE(parent.Open({0, 0, 620, 240}));
    }
    // The input handler is one instance shared by the tests. A test that stops at a failed
    // assertion may still be dragging, and the drag would reach into the next test.
    void TearDown() override { InputHandler::GetInstance().CancelDrag(); }

    // Makes a shown grid for the allied side, inset four pixels in the parent. A null schedule
    // gives an untitled grid without rows, whose Apply adds a new schedule to the side. The
    // creation is checked with EXPECT, as a fatal assertion cannot stand in a function that
    // returns a value.
    std::unique_ptr<Grid> MakeGrid(ScenReinforcementSchedule* schedule)
    {
        auto grid = std::make_unique<Grid>(allied, schedule);
        EXPECT_TRUE(grid->Create({4, 4, 604, 234}, &parent));
        platform::ShowWindow(*grid, platform::ShowState::Shown);
        session.Pump();
        return grid;
    }
    // Expects a side whose top force has at least one subordinate, as the iterator's first entry
    // is taken unasked.
    static ScenRealForce* FirstSubordinate(ScenSide* side)
    {
        return side->GetTopForce()->GetSubordinateIterator()->Get();
    }
    // Screen coordinates, as the injected mouse input takes them. A window from 4 to 604 across
    // gives 304.
    static platform::Point Centre(const platform::Window& window)
    {
        const platform::Rect r = platform::GetWindowRect(window);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The queue is pumped after the input, so the window has handled the move before the caller
    // checks anything.
    void Move(platform::Point screen)
    {
        platform::InjectMouseMove(screen);
        session.Pump();
    }
    void Button(platform::Point screen, bool down)
    {
        platform::InjectMouseButton(platform::MouseButton::Left, down, screen);
        session.Pump();
    }
    // Drags the unit from the side bar, as the force tree does, and lets go over the grid.
    void DropUnit(Grid& grid, ScenRealForce* unit)
    {
        // The drag is begun directly, with no press injected. Letting the button go over the grid
        // is what ends it as a drop.
        DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(unit));
        Move(Centre(grid));
        Button(Centre(grid), false);
    }
    // Writes the cell itself, past any editing in place. The assertion leaves only this helper, so
    // a test goes on after a cell of another kind has been reported.
    static void SetText(GridCtrl& grid, int column, int row, const std::string& text)
    {
        auto* cell = dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
        ASSERT_NE(cell, nullptr);
        cell->SetText(text);
    }
    static std::string Text(GridCtrl& grid, int column, int row)
    {
        auto* cell = dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
        // A cell that holds no text gives a string that no expected value matches, so the
        // comparison fails readably instead of following a null pointer.
        return cell ? cell->GetText() : "(none)";
    }
    // A screen point in the middle of a cell.
    static platform::Point CellPoint(Grid& grid, int column, int row)
    {
        // Half the column's width and half the row's height from the cell's corner, in the grid's
        // client coordinates, then moved to the screen.
        return platform::ClientToScreen(
            grid, {grid.ColumnLeft(column) + grid.GetColumnWidth(column) / 2, grid.RowTop(row) + Grid::kRowHeight / 2});
    }

    // Declared before the parent window, so it is destroyed after it: the window goes while the
    // session still stands.
    PlotwrightSession session;
    dwtest::Parent parent;
    ScenScenario* scenario = nullptr;
    ScenSide* allied = nullptr;
    ScenSide* german = nullptr;
    ScenReinforcementSchedule* reserve = nullptr;
};

TEST_F(ReinforcementGridTest, FillsFromTheScheduleAndAppliesEachRowWithinItsLimits)
{
    auto grid = MakeGrid(reserve);
    // A reference to the schedule's own list, so after Apply it shows the written state without
    // being fetched again.
    const auto& list = reserve->GetReinforcements();
    ASSERT_EQ(grid->GetRowCount(), static_cast<int>(list.size()));
    EXPECT_EQ(grid->GetScheduleName(), "Corps reserve");
    EXPECT_EQ(Text(*grid, Grid::kUnitColumn, 0), "38th (Irish) Brigade HQ");
    EXPECT_EQ(Text(*grid, Grid::kLocationColumn, 0), "6000,15800");
    ScenReinforcement* first = list[0];
    // Strength is a fraction and the cell a whole percentage. The half is added before the
    // conversion to an integer, so 0.6 becomes 60.5 and is shown as 60.
    EXPECT_EQ(Text(*grid, Grid::kMaxColumn, 0),
              std::to_string(CPodFloatToInt(first->GetMaximumStrength() * 100 + CPodFloat(0.5))));

    // The two limits as typed, and the percentages the schedule should hold after Apply.
    struct Case {
        const char* min;
        const char* max;
        int storedMin;
        int storedMax;
    };
    // A minimum of 80 over a maximum of 30 comes down to 30, a maximum of 150 is cut to 100, and a
    // minimum of -5 is raised to 0.
    const Case cases[] = {{"80", "30", 30, 30}, {"20", "150", 20, 100}, {"-5", "60", 0, 60}};
    for (int row = 0; row < 3; ++row) {
        SetText(*grid, Grid::kMinColumn, row, cases[row].min);
        SetText(*grid, Grid::kMaxColumn, row, cases[row].max);
    }
    // a latest time before the earliest is stored as the earliest
    const ZRDateTime earliest = list[3]->GetEarliestTime();
    // Ninety minutes too early. The row edited here is the fourth, which the three strength cases
    // leave alone.
    const ZRDateTime before = earliest - ZRDuration(90u);
    // A time is changed by putting a new cell in place of the old one, where the limits are
    // changed as text.
    grid->SetCell(grid->GetCellIndex(Grid::kLatestColumn, 3), new FPDateTimeGridCell(before));
    grid->SetScheduleName("Renamed reserve");
    grid->SetWeighting(2);
    grid->Apply();

    EXPECT_STREQ(reserve->GetName(), "Renamed reserve");
    EXPECT_EQ(reserve->GetFavour(), 2);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(grid->GetRowCount()));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Both sides of the comparison are exact, so the expected value is built as a ratio of
        // whole numbers, 30 over 100, and not from a decimal literal.
        EXPECT_EQ(list[row]->GetMinimumStrength(), CPodFloat::Ratio(cases[row].storedMin, 100));
        EXPECT_EQ(list[row]->GetMaximumStrength(), CPodFloat::Ratio(cases[row].storedMax, 100));
    }
    EXPECT_EQ(list[3]->GetLatestTime(), earliest);
    // The location was not edited, so it must come through the filling and the writing back
    // unchanged.
    EXPECT_EQ(list[0]->GetLocation(), ZRPoint<int32_t>(6000, 15800));
}

TEST_F(ReinforcementGridTest, TakesItsOwnSidesUnitsOnceEachFramedInYellowWhileOver)
{
    auto grid = MakeGrid(nullptr);
    EXPECT_EQ(grid->GetScheduleName(), "Untitled");
    EXPECT_EQ(grid->GetRowCount(), 0);
    const platform::Rect area = grid->CellArea();
    // A pixel on the grid's frame: the leftmost column of the cell area and its lowest row. The
    // bottom edge is exclusive, hence the one taken off.
    const platform::Point frame = platform::ClientToScreen(*grid, {area.left, area.bottom - 1});

    // the other side's unit: no highlight, not the target, no row
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(FirstSubordinate(german)));
    Move(Centre(*grid));
    EXPECT_FALSE(grid->IsHighlighted());
    // With no target under the pointer, the release that follows has nothing to drop on and only
    // ends the drag.
    EXPECT_EQ(InputHandler::GetInstance().GetCurrentTarget(), nullptr);
    Button(Centre(*grid), false);
    EXPECT_EQ(grid->GetRowCount(), 0);

    ScenRealForce* unit = FirstSubordinate(allied);
    DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(unit));
    Move(Centre(*grid));
    EXPECT_TRUE(grid->IsHighlighted());
    // Read from the composed screen, so the yellow must really have been painted and not just
    // noted in the grid's flag.
    EXPECT_EQ(platform::ComposeDesktop().GetColor(frame.x, frame.y), Grid::kHighlight);
    EXPECT_TRUE(session.SaveDesktop("plotwright-reinforcement-grid-drop.png"));
    Button(Centre(*grid), false);
    EXPECT_FALSE(grid->IsHighlighted());
    EXPECT_NE(platform::ComposeDesktop().GetColor(frame.x, frame.y), Grid::kHighlight);
    ASSERT_EQ(grid->GetRowCount(), 1);
    // The first row has no row above it to copy from, so it shows the defaults: arrival by ground,
    // no location, both times at the scenario's start and a maximum of 0.
    Grid::Row row = grid->ReadRow(0);
    EXPECT_EQ(row.unit, unit);
    EXPECT_EQ(row.arrivalType, ScenReinforcement::kGround);
    EXPECT_TRUE(row.location.IsNull());
    EXPECT_EQ(row.earliest, scenario->GetStartTime());
    EXPECT_EQ(row.latest, scenario->GetStartTime());
    EXPECT_EQ(row.maximum, 0);

    // the same unit again adds nothing; the next copies the last row's limits
    DropUnit(*grid, unit);
    EXPECT_EQ(grid->GetRowCount(), 1);
    // Values unlike the defaults, so a row that copies them can be told from a row that starts
    // afresh.
    SetText(*grid, Grid::kMinColumn, 0, "60");
    SetText(*grid, Grid::kMaxColumn, 0, "100");
    // A subordinate of the first unit belongs to the same side and is not in the grid yet, so the
    // drop must be taken.
    ScenRealForce* second = unit->GetSubordinateIterator()->Get();
    ASSERT_NE(second, nullptr);
    DropUnit(*grid, second);
    ASSERT_EQ(grid->GetRowCount(), 2);
    row = grid->ReadRow(1);
    EXPECT_EQ(row.unit, second);
    EXPECT_EQ(row.minimum, 60);
    EXPECT_EQ(row.maximum, 100);
    // Paints what is still pending, so the picture saved next shows both rows.
    platform::UpdateWindow(*grid);
    EXPECT_TRUE(session.SaveDesktop("plotwright-reinforcement-grid-rows.png"));

    // a limit edited in place: one line, centred in its row like the cells around it
    Button(CellPoint(*grid, Grid::kMinColumn, 1), true);
    Button(CellPoint(*grid, Grid::kMinColumn, 1), false);
    auto* minimum = dynamic_cast<GridTextEditCell*>(grid->GetCell(grid->GetCellIndex(Grid::kMinColumn, 1)));
    ASSERT_NE(minimum, nullptr);
    // The cell exists whether or not it is being edited. IsCreated tells that the click opened its
    // edit window.
    ASSERT_TRUE(minimum->IsCreated());
    EXPECT_TRUE(session.SaveDesktop("plotwright-reinforcement-grid-cell-edit.png"));
    celledit::ExpectOneCentredLine(*minimum);
    // Sent to the cell's own window. Escape closes the editing and leaves the cell's text at 60.
    platform::SendMessage(minimum->Handle(), platform::msg::Char, platform::vk::Escape);
    EXPECT_FALSE(minimum->IsCreated());
    EXPECT_EQ(Text(*grid, Grid::kMinColumn, 1), "60");

    // applied: a new schedule of the side, its units reinforcements
    const std::size_t before = allied->GetReinforcementSchedules().size();
    grid->Apply();
    ASSERT_EQ(allied->GetReinforcementSchedules().size(), before + 1);
    // The grid started with no schedule. After Apply it holds the one it made, the same object as
    // the last in the side's list.
    ScenReinforcementSchedule* made = grid->GetSchedule();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(allied->GetReinforcementSchedules().back().Get(), made);
    EXPECT_STREQ(made->GetName(), "Untitled");
    ASSERT_EQ(made->GetReinforcements().size(), 2u);
    EXPECT_EQ(made->GetReinforcements()[1]->GetForce(), second);
    EXPECT_EQ(second->GetStatus(), ScenBaseForce::kStatusReinforcement);
}

TEST_F(ReinforcementGridTest, TheDeleteKeyRemovesTheSelectedRowWhoseReinforcementGoesOnApply)
{
    auto grid = MakeGrid(reserve);
    const int rows = grid->GetRowCount();
    // Kept for comparing addresses only. Apply takes this reinforcement out of the schedule, so
    // the pointer is not followed afterwards.
    ScenReinforcement* second = reserve->GetReinforcements()[1];
    const platform::Point cell = CellPoint(*grid, Grid::kLocationColumn, 1);
    Button(cell, true);
    Button(cell, false);
    ASSERT_EQ(grid->GetSelectedRow(), 1);
    // Sent straight to the grid's window, so the test does not depend on where the keyboard focus
    // is.
    platform::SendMessage(grid->Handle(), platform::msg::KeyDown, platform::vk::Delete, 0);
    session.Pump();
    EXPECT_EQ(grid->GetRowCount(), rows - 1);
    EXPECT_EQ(grid->GetSelectedRow(), -1);
    // The row has gone from the grid alone. The schedule keeps its full number of reinforcements
    // until Apply.
    EXPECT_EQ(reserve->GetReinforcements().size(), static_cast<std::size_t>(rows));
    grid->Apply();
    ASSERT_EQ(reserve->GetReinforcements().size(), static_cast<std::size_t>(rows - 1));
    for (ScenReinforcement* kept : reserve->GetReinforcements())
        EXPECT_NE(kept, second);
    // the copy holds the rows' values and no schedule
    std::unique_ptr<Grid> copy(grid->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSchedule(), nullptr);
    EXPECT_EQ(copy->GetScheduleName(), grid->GetScheduleName());
    ASSERT_EQ(copy->GetRowCount(), rows - 1);
    // Row 1 is now the row that stood third before the deletion, so the copy is taken from the
    // grid as edited.
    EXPECT_EQ(copy->ReadRow(1).unit, grid->ReadRow(1).unit);
    EXPECT_EQ(copy->ReadRow(1).location, grid->ReadRow(1).location);
}

TEST_F(ReinforcementGridTest, AUnitDraggedFromItsRowOntoTheMapSetsWhereTheRowArrives)
{
    auto grid = MakeGrid(nullptr);
    ScenRealForce* unit = FirstSubordinate(allied);
    DropUnit(*grid, unit);
    ASSERT_EQ(grid->GetRowCount(), 1);
    // Copied by value, because the drop on the map moves the unit, and the test later puts it back
    // here.
    const ZRPoint<int32_t> was = unit->GetLocation();

    // a row without a location: the press starts a drag and moves nothing
    const platform::Point press = CellPoint(*grid, Grid::kUnitColumn, 0);
    // The button stays down: the drag has to be running for its object to be examined.
    Button(press, true);
    ASSERT_TRUE(InputHandler::GetInstance().IsDragging());
    auto* object = dynamic_cast<ReinforcementDragForce*>(InputHandler::GetInstance().GetObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetUnit(), unit);
    EXPECT_EQ(object->GetGrid(), grid.get());
    EXPECT_EQ(unit->GetLocation(), was);

    auto* view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
    ASSERT_NE(view, nullptr);
    // a point of the map clear of the grid's window
    const platform::Point drop = platform::ClientToScreen(*view, view->MapToWindow({10000, 9000}));
    // The grid's parent was opened down to 240, so a point below 260 is clear of it with some
    // margin.
    ASSERT_GT(drop.y, 260);
    Move(drop);
    // Taken back from the screen pixel, so the rounding between map and screen is already in the
    // expected point.
    const ZRPoint<int32_t> target = view->ScreenToMap(drop);
    const int32_t scale = 1 << view->GetZoom();
    Button(drop, false);
    EXPECT_FALSE(InputHandler::GetInstance().IsDragging());
    const Grid::Row row = grid->ReadRow(0);
    ASSERT_FALSE(row.location.IsNull());
    // where the unit could stand, near the drop
    EXPECT_EQ(row.location, unit->GetLocation());
    // The unit may be placed a little away from the drop. The allowance, the two axis distances
    // added, grows with the zoom: at zoom 2 the scale is 4 and the sum must stay below 160.
    EXPECT_LT(std::abs(row.location.GetX() - target.GetX()) + std::abs(row.location.GetY() - target.GetY()),
              40 * scale);
    EXPECT_EQ(Text(*grid, Grid::kLocationColumn, 0),
              std::to_string(row.location.GetX()) + "," + std::to_string(row.location.GetY()));

    // with a location, a press puts the unit there and selects it
    unit->SetLocation(was);
    Button(press, true);
    EXPECT_EQ(unit->GetLocation(), row.location);
    EXPECT_EQ(ToolSelections::GetInstance().GetSelectedSide(), allied);
    ASSERT_TRUE(InputHandler::GetInstance().IsDragging());
    // the grid goes mid-drag: the object, let go later, no longer calls it
    object = dynamic_cast<ReinforcementDragForce*>(InputHandler::GetInstance().GetObject());
    ASSERT_NE(object, nullptr);
    // Destroyed while the button is down. The drag object stays with the input handler, so its
    // pointer to the grid must be cleared here.
    grid.reset();
    EXPECT_EQ(object->GetGrid(), nullptr);
    Move(drop);
    Button(drop, false);
    // The row was read into a copy, which outlives the grid. The drop without a grid leaves the
    // unit where the press had put it.
    EXPECT_EQ(unit->GetLocation(), row.location);
}

TEST_F(ReinforcementGridTest, TheEntryPointGridFollowsTheSideAndWritesOnlyZeroAndOne)
{
    SEPStatusGrid grid;
    ASSERT_TRUE(grid.CreateForSchedule(allied, reserve, {4, 4, 120, 200}, &parent));
    grid.Fill();
    ASSERT_EQ(grid.GetRowCount(), static_cast<int>(allied->GetEntryPoints().size()));
    // The rows 0 and 1 used below rest on the demo's allied side having exactly two entry points.
    ASSERT_EQ(grid.GetRowCount(), 2);
    ScenSupplyEntryPoint* first = allied->GetEntryPoints()[0];
    ScenSupplyEntryPoint* second = allied->GetEntryPoints()[1];
    ASSERT_TRUE(reserve->HasEntryPoint(first) && reserve->HasEntryPoint(second));
    // The number shown counts from one: row 1 is number 2.
    EXPECT_EQ(Text(grid, SEPStatusGrid::kNumberColumn, 1), "2");
    EXPECT_EQ(Text(grid, SEPStatusGrid::kActiveColumn, 0), "1");

    // added on the map while open: a row, 1 when the schedule holds it already
    CPtr<ScenSupplyEntryPoint> added(new ScenSupplyEntryPoint());
    allied->GetDatabase()->Add(added.Get());
    added->SetLocation({9000, 15950});
    // The schedule takes the entry point before the side does. Adding it to the side is what makes
    // the row, and its 1 shows that the schedule was asked at that moment.
    reserve->AddEntryPoint(added.Get());
    allied->AddEntryPoint(added.Get());
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRowEntryPoint(2), added.Get());
    EXPECT_EQ(Text(grid, SEPStatusGrid::kActiveColumn, 2), "1");

    // 2 leaves the first as it was, 0 takes the second out, empty is 0
    SetText(grid, SEPStatusGrid::kActiveColumn, 0, "2");
    SetText(grid, SEPStatusGrid::kActiveColumn, 1, "0");
    SetText(grid, SEPStatusGrid::kActiveColumn, 2, "");
    std::unique_ptr<SEPStatusGrid> copy(grid.Duplicate({4, 4, 120, 200}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSchedule(), nullptr);
    // The copy carries the text as typed. The 2 is not yet judged, as that happens in Apply.
    EXPECT_EQ(Text(*copy, SEPStatusGrid::kActiveColumn, 0), "2");
    grid.Apply();
    EXPECT_TRUE(reserve->HasEntryPoint(first));
    EXPECT_FALSE(reserve->HasEntryPoint(second));
    EXPECT_FALSE(reserve->HasEntryPoint(added.Get()));

    // the side's own list; an entry point removed from the side loses its row
    SEPStatusGrid sideGrid;
    // Left unfilled until the end of the test, when its side has lost its entry points.
    ASSERT_TRUE(sideGrid.CreateForSchedule(german, nullptr, {130, 4, 250, 200}, &parent));
    SEPStatusGrid ownList;
    dwtest::Parent dialog;
    ASSERT_TRUE(dialog.Open({300, 300, 500, 500}));
    platform::Window placeholder("Placeholder");
    // A stand-alone child window with the placeholder's id, which the grid replaces in the dialog.
    ASSERT_TRUE(platform::CreateWindowEx(placeholder, 0, "", platform::styles::WS_CHILD,
                                         {2, 2, 150, 150}, &dialog, SEPStatusGrid::kPlaceholderId));
    ASSERT_TRUE(ownList.ReplaceForSide(allied, dialog));
    EXPECT_FALSE(ownList.IsScheduleMode());
    ownList.Fill();
    // The earlier Apply took the second entry point out of the schedule, not out of the side's own
    // list, so the expected value is asked of the side.
    EXPECT_EQ(Text(ownList, SEPStatusGrid::kActiveColumn, 1), allied->HasSupplyEntryPoint(second) ? "1" : "0");
    SetText(ownList, SEPStatusGrid::kActiveColumn, 0, "0");
    ownList.Apply();
    EXPECT_FALSE(allied->HasSupplyEntryPoint(first));
    // Apply only made the entry point inactive for the side. This removes it altogether, and both
    // grids open on that side go from three rows to two.
    allied->RemoveFromEntryPoints(first);
    ASSERT_EQ(ownList.GetRowCount(), 2);
    EXPECT_EQ(ownList.GetEntryPointRow(first), -1);
    EXPECT_EQ(grid.GetRowCount(), 2);

    // a side without entry points gives an empty grid
    while (!german->GetEntryPoints().empty())
        german->RemoveFromEntryPoints(german->GetEntryPoints()[0]);
    sideGrid.Fill();
    EXPECT_EQ(sideGrid.GetRowCount(), 0);
}

} // namespace
