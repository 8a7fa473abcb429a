/*
 * Drives the scenario editor through injected mouse input, window messages and menu commands, and
 * reads the model back after the steps to check what they did. Run is the entry point: it starts
 * the session, caches the document's view, scenario and first side, then calls the stages in a
 * fixed order on that one document and saves it. The private helpers share those cached pointers
 * and a manual clock, so they work only once Run has set them. The stages leave ids, positions and
 * texts in DemoEdits for whoever inspects the result afterwards. A fatal failure in a stage ends
 * the run before the save.
 */
#pragma once
// One designer's session on the demo copy, as the editor's own windows and the
// map take it: a unit added through the force tree and placed on the map, a
// battalion moved there from the tree and another unit dragged on the map by
// its symbol, two Attack objectives placed with the new-task tool for the
// Allied side, linked and given their points and the kill points in the
// victory conditions window, a company added to the reinforcement schedule, a
// day's flights, an initial orders delay, the briefing and signature, a
// restricted supply day, an entry point's priorities and one day's weather;
// then the scenario saved under a new name. The session test checks what it
// did; the program test plays the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/animation/GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/AirAvailabilityWindow.h"
#include "editors/scenario/ForceDataEditWindow.h"
#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/InitialOrdersDelayWindow.h"
#include "editors/scenario/PWForceTreeCtrl.h"
#include "editors/scenario/PWPaletteTab.h"
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/ReinforcementGridCtrl.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/ScenSideMsgsWindow.h"
#include "editors/scenario/ScenarioGridCells.h"
#include "editors/scenario/SideDataWindows.h"
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "editors/scenario/VictoryConditionsWindow.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "display/media/text/TextConversions.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "frontend/datawindows/DragDrop.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/ForceDataWindow.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/image.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"

namespace testsupport {

// What the session did, for the checks on the saved file and the games.
struct DemoEdits {
    // Filled just before the save, so it is still empty when an earlier stage stopped the run.
    std::string path;
    std::int32_t addedUnitId = 0;
    // Read back from the unit after the drop. It can differ a little from the map point aimed at,
    // because the drop goes through whole screen pixels.
    ZRPoint<std::int32_t> addedUnitAt;
    std::int32_t movedUnitId = 0;
    ZRPoint<std::int32_t> movedUnitAt;
    std::int32_t draggedUnitId = 0;
    ZRPoint<std::int32_t> draggedUnitAt;
    // Index 0 is the attack placed near (8000, 4200) and index 1 the one near (12000, 4400).
    std::int32_t attackTaskIds[2] = {0, 0};
    // The Allied objectives' maximum before the session.
    std::int32_t objectiveMaximumBefore = 0;
    std::string reinforcementUnit;
    ZRDateTime reinforcementEarliest{0};
    ZRDateTime reinforcementLatest{0};
    std::string signature;
    std::string briefing;
};

class DemoEditingSession {
public:
    // Serves both as the code given to the new-task tool and as the type the finished tasks must
    // report.
    static constexpr std::int32_t kAttack = 3;
    // Typed into the link cell of both attacks; sharing one number is what joins them.
    static constexpr std::int32_t kLinkGroup = 5;
    // The two values differ so that the linking can be seen: with 10 and 30 both tasks must end at
    // 30, and the side's total must rise by 30, not by 40 (the plain sum) or 60 (the raised pair
    // counted twice).
    static constexpr std::int32_t kFirstPoints = 10, kSecondPoints = 30;
    static constexpr std::int32_t kKillPoints = 400;
    static constexpr std::int32_t kFlightsDayOne = 5;
    static constexpr const char* kModifier = "150";
    static constexpr std::uint32_t kPeriodMinutes = 30;
    // CR LF is the line break a Windows multi-line edit works with, so the text goes in with it.
    static constexpr const char* kBriefing = "Take Castelmora and San Ruvo by nightfall.\r\nThe bridges first.";
    // Relative to the session's folder and written with backslashes, as the signature box shows
    // it. It must name the same file as the picture path built in SetSideWindows.
    static constexpr const char* kSignature = "Graphics\\Scenario\\Allied\\Carrow.bmp";
    // Counted from 1; the grid row is one less, so day 2 is row 1.
    static constexpr int kRestrictedDay = 2;
    static constexpr std::int32_t kFirstEntryPointDayOne = 12;
    // Compared with the units' names character for character. The demo must hold a unit of this
    // name or ScheduleReinforcement stops.
    static constexpr const char* kReinforcementUnit = "1st Field Company RE";

    // Keeps a reference, so the session must outlive this object. Run starts the session itself.
    explicit DemoEditingSession(PlotwrightSession& session) : session(session) {}

    // Runs every edit, then saves as `name` below the session's Scenarios.
    void Run(const std::string& name, DemoEdits& edits)
    {
        // Time stands still except where a step advances it, so the waits that tell a single click
        // from a double click do not depend on the speed of the machine.
        platform::ManualClock clock{5000};
        platform::ScopedClock useClock{clock};
        this->clock = &clock;
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        view = dynamic_cast<Win32PlotwrightView*>(session.Document()->GetViewFrame()->GetView());
        ASSERT_NE(view, nullptr);
        scenario = session.Document()->GetScenario();
        allied = scenario->GetSides()[0].Get();
        // Has to be read before PlaceLinkedAttacks, which raises the maximum.
        edits.objectiveMaximumBefore = allied->GetObjectivePointsMaximum();
        // An ASSERT leaves only the function it stands in, so each stage is wrapped to make Run
        // return as well. Otherwise later stages would go on with missing units or windows.
        ASSERT_NO_FATAL_FAILURE(AddAndMoveUnits(edits));
        ASSERT_NO_FATAL_FAILURE(PlaceLinkedAttacks(edits));
        ASSERT_NO_FATAL_FAILURE(ScheduleReinforcement(edits));
        ASSERT_NO_FATAL_FAILURE(SetSideWindows(edits));
        ASSERT_NO_FATAL_FAILURE(SetWeather());
        edits.path = session.Path("Scenarios/" + name);
        // The answer is set before the command because the command asks for the file while it
        // runs.
        session.prompter.AnswerFile(edits.path);
        session.Command(plotwright::kSaveAs);
        this->clock = nullptr;
    }

    // These three are set by Run and belong to the session's document; they are null before Run
    // and usable while that document is open.
    ScenScenario* scenario = nullptr;
    ScenSide* allied = nullptr;
    Win32PlotwrightView* view = nullptr;
    // The session test writes the windows' pictures; another run of the session need not.
    bool pictures = true;

private:
    // Sends the command message a pressed button sends to its parent, so the button need not be in
    // view or under the pointer. The handler has run when SendMessage returns; the pump then lets
    // the follow-up messages through.
    void Click(platform::Window& window, int id)
    {
        platform::SendMessage(window.Handle(), platform::msg::Command, platform::CommandWParam(id, platform::BN_CLICKED),
                              0);
        session.Pump();
    }
    // Takes screen coordinates, unlike the messages sent straight to a control, which take client
    // coordinates.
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
    // The window repainted with its controls, then the desktop written to test-output.
    void Picture(platform::Window& window, const std::string& name)
    {
        platform::InvalidateRect(window, nullptr, true);
        for (platform::Window* child : window.Children())
            platform::InvalidateRect(*child, nullptr, true);
        session.Pump();
        // The repaint and the pump above happen with or without pictures, so both kinds of run
        // pass through the same messages.
        if (pictures) {
            EXPECT_TRUE(session.SaveDesktop(name));
        }
    }
    // The result holds for the view's present zoom and centre. Work it out again after
    // ZoomAndCentre; a point kept from before would hit another place on the map.
    platform::Point ScreenOf(const ZRPoint<std::int32_t>& map) const
    {
        return platform::ClientToScreen(*view, view->MapToWindow(map));
    }
    // The side's window of the kind, opened by its Side menu command with the side selected.
    template <class W>
    W* OpenSideWindow(int command, SideWindowKind kind)
    {
        // The Side menu commands act on the selected side, so the selection has to come before the
        // command.
        ToolSelections::GetInstance().Select(ToolSelectedSide(allied));
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
        // Callers check the returned pointer, which is null when no window of the class W is
        // registered for the side.
        EXPECT_TRUE(session.Frame()->GetCommandState(command).enabled) << command;
        session.Command(command);
        return dynamic_cast<W*>(SideWindowRegistry::Of(kind).Find(allied));
    }
    // A press on the tree item's label, a move off it, then the pointer over
    // the map point and the release there: the unit goes where it lands.
    void DragFromTree(PWForceTreeCtrl& tree, ScenRealForce* unit, const ZRPoint<std::int32_t>& to)
    {
        ASSERT_TRUE(tree.SelectItem(tree.FindItem(unit)));
        // The item is scrolled into view and the messages pumped before its rectangle is read; a
        // rectangle taken earlier could lie outside the visible tree.
        tree.EnsureVisible(tree.FindItem(unit));
        session.Pump();
        platform::Rect r;
        ASSERT_TRUE(tree.GetItemRect(tree.FindItem(unit), r, true));
        // Three pixels inside the label's left edge and halfway down it, so the press hits the
        // text and not the expand button beside it.
        const platform::Point press{r.left + 3, (r.top + r.bottom) / 2};
        platform::SendMessage(tree.Handle(), platform::msg::LButtonDown, 1, platform::MakeLParam(press.x, press.y));
        // The 1 says that the left button is held. Moving 20 pixels with it down turns the press
        // into a drag, which the next line confirms.
        platform::SendMessage(tree.Handle(), platform::msg::MouseMove, 1, platform::MakeLParam(press.x + 20, press.y));
        ASSERT_TRUE(DragDrop::InputHandler::GetInstance().IsDragging());
        // From here the drag follows the injected pointer in screen coordinates. The target must
        // be in view on the map, and the move must come before the release.
        Move(ScreenOf(to));
        Button(ScreenOf(to), false);
        ASSERT_FALSE(DragDrop::InputHandler::GetInstance().IsDragging());
    }

    void AddAndMoveUnits(DemoEdits& edits)
    {
        PWPaletteTab* tab = session.Frame()->GetSideBar()->GetPaletteTab();
        tab->ShowPage(PWPaletteTab::kUnitsPage);
        session.Pump();
        PWForceTreeCtrl* tree = tab->GetUnitsTree();
        ASSERT_NE(tree, nullptr);
        ScenRealForce* battalion = nullptr;
        // Takes the first match, since the test on battalion shuts out later ones. Asking for two
        // subordinates also makes sure that index 0 exists when the company's type is read.
        for (const auto& sub : allied->GetTopForce()->GetSubordinates())
            if (!battalion && sub.Get()->IsOnMap() && sub.Get()->GetSubordinates().size() >= 2)
                battalion = sub.Get();
        ASSERT_NE(battalion, nullptr);
        // Read before the new unit is inserted, so it comes from a unit the battalion already had.
        EstabForce* companyType = battalion->GetSubordinates()[0].Get()->GetEstabForce();

        // a new subordinate of the battalion HQ, given a company's type in its unit window
        ASSERT_TRUE(tree->SelectItem(tree->FindItem(battalion)));
        session.Pump();
        platform::SendMessage(tree->Handle(), platform::msg::KeyDown, platform::vk::Insert, 0);
        session.Pump();
        // Insert leaves the new unit selected, which is how it is found. Were the battalion still
        // selected, nothing would have been added, and the check against it below would stop the
        // stage.
        ScenRealForce* fresh = tree->ItemToUnit(tree->GetSelectedItem());
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(fresh, battalion);
        platform::SendMessage(tree->Handle(), platform::msg::KeyDown, platform::vk::Return, 0);
        session.Pump();
        auto* window = dynamic_cast<ForceDataEditWindow*>(FindForceDataWindow(fresh));
        ASSERT_NE(window, nullptr);
        window->SelectPage(0);
        auto* summary = dynamic_cast<ForceDataPageSummary*>(window->GetActivePage());
        ASSERT_NE(summary, nullptr);
        // The drop is handed straight to the type box without pointer movement. DragOver is asked
        // first, as in a real drag, to show that the box accepts the type.
        EstabDragObject type(companyType);
        DragDrop::DropRecord typeDrop{&type, 0, 0, 1};
        ASSERT_TRUE(summary->GetEstabBox().DragOver(typeDrop));
        summary->GetEstabBox().Drop(typeDrop);
        Click(*window, platform::IDOK);
        // The unit takes the new type when the window is closed with OK, so the check comes after
        // the click.
        ASSERT_EQ(fresh->GetEstabForce(), companyType);

        // placed on the map beside its HQ, then the battalion moved a little
        const ZRPoint<std::int32_t> hq = battalion->GetLocation();
        DragFromTree(*tree, fresh, {hq.GetX() + 300, hq.GetY() + 300});
        ASSERT_TRUE(fresh->IsOnMap());
        edits.addedUnitId = fresh->GetObjectID();
        edits.addedUnitAt = fresh->GetLocation();
        // Measured from hq, a copy of the position before the move, which the next line also needs
        // to see that the battalion really went elsewhere.
        DragFromTree(*tree, battalion, {hq.GetX() - 400, hq.GetY() + 200});
        ASSERT_NE(battalion->GetLocation(), hq);
        edits.movedUnitId = battalion->GetObjectID();
        edits.movedUnitAt = battalion->GetLocation();

        // another unit picked on the map and dragged there by its symbol
        ScenRealForce* other = nullptr;
        for (const auto& sub : allied->GetTopForce()->GetSubordinates())
            if (!other && sub.Get() != battalion && sub.Get()->IsOnMap())
                other = sub.Get();
        ASSERT_NE(other, nullptr);
        const platform::Point from = ScreenOf(other->GetLocation());
        Move(from);
        Button(from, true);
        Button(from, false);
        clock->Advance(600); // a single click is told once no second one came
        session.Pump();
        ToolSelections& selections = ToolSelections::GetInstance();
        ASSERT_TRUE(selections.HasSelection(4));
        // The unit to follow is taken from the selection and not assumed to be `other`: where
        // symbols overlap, the click may pick a different one.
        const GameAnimForce* picked = ToolSelectedForce::ForceOf(selections.GetSelectedForces().front());
        ASSERT_NE(picked, nullptr);
        auto* dragged = dynamic_cast<ScenRealForce*>(picked->GetForce());
        ASSERT_NE(dragged, nullptr);
        const ZRPoint<std::int32_t> was = dragged->GetLocation();
        const platform::Point to{from.x + 40, from.y + 30};
        Button(from, true);
        // Moves in steps with the button held, so the map sees a drag under way and not a press
        // and a release at two distant points.
        Move({from.x + 10, from.y + 8});
        Move({from.x + 25, from.y + 20});
        Move(to);
        Button(to, false);
        // Lets the click wait run out again, so that the next press is not paired with this one as
        // a double click.
        clock->Advance(600);
        session.Pump();
        ASSERT_NE(dragged->GetLocation(), was) << dragged->GetName();
        const platform::Point landed = ScreenOf(dragged->GetLocation());
        // Allows for rounding between pixels and map units. The two differences are added: 5
        // across and 6 down make 11 and pass, 6 and 6 make 12 and fail.
        EXPECT_LT(std::abs(landed.x - to.x) + std::abs(landed.y - to.y), 12) << dragged->GetName();
        edits.draggedUnitId = dragged->GetObjectID();
        edits.draggedUnitAt = dragged->GetLocation();
    }

    void PlaceLinkedAttacks(DemoEdits& edits)
    {
        ToolSelections& selections = ToolSelections::GetInstance();
        selections.Select(ToolSelectedSide(allied));
        session.Pump();
        // A snapshot of the side's tasks, so the new ones can be told apart afterwards by their
        // absence from it.
        std::vector<ScenTask*> before;
        for (const auto& entry : allied->GetTaskList())
            before.push_back(entry.Get());
        const ZRPoint<std::int32_t> objectives[2] = {{8000, 4200}, {12000, 4400}};
        // The centre is the midpoint of the two objectives, (8000 + 12000) / 2 and (4200 + 4400) /
        // 2, which brings both into view at the zoom in use.
        view->ZoomAndCentre(view->GetZoom(), {10000, 4300});
        session.Pump();
        for (const ZRPoint<std::int32_t>& at : objectives) {
            // Chosen anew for each objective, because the tool gives way to the arrow after one
            // placement.
            maptools::SelectNewTaskTool(kAttack);
            ASSERT_EQ(maptools::GetActiveToolCode(), ToolNewTask::kCode);
            const platform::Point screen = ScreenOf(at);
            Move(screen);
            Button(screen, true);
            Button(screen, false);
            clock->Advance(600); // a single click is told once no second one came
            session.Pump();
            EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode) << "back to the arrow";
        }
        // Gathered in the order of the task list. The loop below pairs attacks[i] with
        // objectives[i], so it relies on new tasks being listed in the order they were placed.
        std::vector<ScenTask*> attacks;
        for (const auto& entry : allied->GetTaskList())
            if (std::find(before.begin(), before.end(), entry.Get()) == before.end())
                attacks.push_back(entry.Get());
        ASSERT_EQ(attacks.size(), 2u);
        EXPECT_EQ(allied->GetTaskList().size(), before.size() + 2) << "the side's own tasks are kept";
        for (int i = 0; i < 2; ++i) {
            ScenTask* task = attacks[static_cast<std::size_t>(i)];
            EXPECT_EQ(task->GetType(), kAttack);
            // where it was clicked, within a pixel's worth of map
            const ZRPoint<std::int32_t> placed = task->GetLocation();
            EXPECT_LT(std::abs(placed.GetX() - objectives[i].GetX()) + std::abs(placed.GetY() - objectives[i].GetY()),
                      100)
                << placed.GetX() << "," << placed.GetY();
            edits.attackTaskIds[i] = task->GetObjectID();
        }

        Picture(*view, "editing-session-objectives.png");

        // their victory points typed into the victory window's grid, linked as one objective, and the kill points
        using Grid = VictoryTaskGridCtrl;
        auto* window =
            OpenSideWindow<VictoryConditionsWindow>(plotwright::kVictoryConditions, SideWindowKind::VictoryConditions);
        ASSERT_NE(window, nullptr);
        Grid& grid = *window->GetGrid();
        // Rows are looked up by task, since the grid's order need not be the order of placing.
        const int rows[2] = {grid.FindTaskRow(attacks[0]), grid.FindTaskRow(attacks[1])};
        ASSERT_GE(rows[0], 0);
        ASSERT_GE(rows[1], 0);
        // Taken before the points are typed. The later sums start from this figure, so the new
        // pair must add nothing to it yet.
        const std::int32_t shownBefore = Shown(*window, VictoryConditionsWindow::kObjectivePoints);
        ASSERT_NO_FATAL_FAILURE(Type(grid, Grid::kCompletionColumn, rows[0], std::to_string(kFirstPoints)));
        ASSERT_NO_FATAL_FAILURE(Type(grid, Grid::kCompletionColumn, rows[1], std::to_string(kSecondPoints)));
        // The links come after the points: the pair then holds 10 and 30 when it is joined, and
        // the raising of the lower value to 30 is put to the test.
        for (int row : rows)
            ASSERT_NO_FATAL_FAILURE(Type(grid, Grid::kLinkColumn, row, std::to_string(kLinkGroup)));
        window->KillPercentEdit().SetWindowText("30");
        window->KillPointsEdit().SetWindowText(std::to_string(kKillPoints));
        Picture(*window, "editing-session-victory.png");
        Click(*window, platform::IDOK);
        // A closed window leaves the registry, so finding none shows that OK was accepted.
        EXPECT_EQ(SideWindowRegistry::Of(SideWindowKind::VictoryConditions).Find(allied), nullptr);
        for (ScenTask* task : attacks) {
            const ScenVictoryCondition* condition = allied->FindVictoryConditionForTask(task);
            ASSERT_NE(condition, nullptr);
            EXPECT_EQ(condition->GetCompletionPoints(), kSecondPoints) << "harmonised to the group's highest";
            EXPECT_TRUE(condition->IsLinked());
        }
        // opened again, the window's total and the side's maximum both count the pair once
        window =
            OpenSideWindow<VictoryConditionsWindow>(plotwright::kVictoryConditions, SideWindowKind::VictoryConditions);
        ASSERT_NE(window, nullptr);
        // With 100 shown before, both figures must now be 130; 160 would mean that each of the
        // linked tasks was counted.
        EXPECT_EQ(Shown(*window, VictoryConditionsWindow::kObjectivePoints), shownBefore + kSecondPoints);
        EXPECT_EQ(allied->GetObjectivePointsMaximum(), shownBefore + kSecondPoints);
        // The window was reopened just to read it, so Cancel leaves the conditions as they were.
        Click(*window, platform::IDCANCEL);
    }

    // A press on the grid's cell (the grid scrolled down to it first), the
    // text typed into its edit and Enter.
    void Type(VictoryTaskGridCtrl& grid, int column, int row, const std::string& text)
    {
        // Pages down until the row's bottom edge lies inside the cell area, and gives up after 20
        // pages so that an unreachable row cannot loop for ever. Rows above the visible part are
        // not scrolled to.
        for (int page = 0; page < 20 && grid.RowTop(row) + GridCtrl::kRowHeight > grid.CellArea().bottom; ++page)
            platform::SendMessage(grid.Handle(), platform::msg::VScroll, platform::SB_PAGEDOWN, 0);
        session.Pump();
        // Client coordinates five pixels inside the cell's corner, worked out after the scrolling
        // because RowTop changes with it.
        platform::SendMessage(grid.Handle(), platform::msg::LButtonDown, 0,
                              platform::MakeLParam(grid.ColumnLeft(column) + 5, grid.RowTop(row) + 5));
        platform::SendMessage(grid.Handle(), platform::msg::LButtonUp, 0,
                              platform::MakeLParam(grid.ColumnLeft(column) + 5, grid.RowTop(row) + 5));
        session.Pump();
        auto* cell = dynamic_cast<GridTextEditCell*>(grid.GetCell(grid.GetCellIndex(column, row)));
        ASSERT_NE(cell, nullptr) << column << "," << row;
        // The click is what opens the cell's edit, so this shows that it landed on the right cell
        // before keys are sent.
        ASSERT_TRUE(cell->Edit().IsCreated());
        for (char c : text)
            platform::SendMessage(cell->Edit().Handle(), platform::msg::Char, static_cast<platform::WParam>(c));
        platform::SendMessage(cell->Edit().Handle(), platform::msg::Char, '\r');
        session.Pump();
        // Compares the text the grid holds after Enter, so the text passed in must be written as
        // the grid shows it.
        EXPECT_EQ(grid.GetCellText(column, row), text);
    }
    static std::int32_t Shown(VictoryConditionsWindow& window, int id)
    {
        std::int32_t value = -1;
        EXPECT_TRUE(TextToInt(window.Item(id)->Text().c_str(), value)) << window.Item(id)->Text();
        return value;
    }

    void ScheduleReinforcement(DemoEdits& edits)
    {
        using Grid = ReinforcementGridCtrl;
        ScenRealForce* company = nullptr;
        // Searches the whole force tree, on the map or off it. If two units shared the name, the
        // later one in AllUnits' order would be taken.
        for (ScenRealForce* unit : AllUnits())
            if (std::string(unit->GetName()) == kReinforcementUnit)
                company = unit;
        ASSERT_NE(company, nullptr);
        edits.reinforcementUnit = company->GetName();
        ReinforcementWindow* window =
            OpenSideWindow<ReinforcementWindow>(plotwright::kReinforcements, SideWindowKind::Reinforcements);
        ASSERT_NE(window, nullptr);
        const platform::Rect placed = platform::GetWindowRect(*window);
        // Moves the window near the top of the screen at its own size, which leaves map free below
        // it for the drop further down.
        platform::MoveWindow(*window, {300, 30, 300 + placed.Width(), 30 + placed.Height()}, true);
        session.Pump();
        // The window can hold several schedules; the grid wanted is the one showing the side's
        // own, found by comparing pointers.
        int index = -1;
        for (int i = 0; i < window->GetScheduleCount(); ++i)
            if (window->GetGrid(i)->GetSchedule() == allied->GetReinforcementSchedule())
                index = i;
        ASSERT_GE(index, 0);
        Grid& grid = *window->GetGrid(index);
        ASSERT_TRUE(platform::IsWindowVisible(grid)) << "the side's own schedule shows first";

        const platform::Rect gridRect = platform::GetWindowRect(grid);
        const platform::Point overGrid{(gridRect.left + gridRect.right) / 2, (gridRect.top + gridRect.bottom) / 2};
        const int rows = grid.GetRowCount();
        // Begins the drag in code, with the unit as its load; the pointer is injected only for the
        // move and the release.
        DragDrop::BeginDrag(*session.Frame()->GetSideBar(), {10, 10}, new ForceTreeDragObject(company));
        Move(overGrid);
        Button(overGrid, false);
        ASSERT_EQ(grid.GetRowCount(), rows + 1);
        // Rows count from 0 and the new one is added at the end, so the old count is its index:
        // with 4 rows before, it is row 4.
        const int row = rows;

        // the row's unit dragged onto the map below the window, near the southern road
        view->ZoomAndCentre(view->GetZoom(), {6200, 15000});
        session.Pump();
        const platform::Point press = platform::ClientToScreen(
            grid, {grid.ColumnLeft(Grid::kUnitColumn) + 10, grid.RowTop(row) + Grid::kRowHeight / 2});
        Button(press, true);
        // In this grid the press alone starts the drag, while the force tree needs a move as well.
        ASSERT_TRUE(DragDrop::InputHandler::GetInstance().IsDragging());
        const platform::Point drop = ScreenOf({6100, 15700});
        // The drop point must be clear of the window; otherwise the release would reach the window
        // and not the map, and the row would get no location.
        ASSERT_GT(drop.y, platform::GetWindowRect(*window).bottom);
        Move(drop);
        Button(drop, false);
        ASSERT_FALSE(grid.ReadRow(row).location.IsNull());
        const ZRDateTime start = scenario->GetStartTime();
        edits.reinforcementEarliest = start + ZRDuration(120u);
        edits.reinforcementLatest = start + ZRDuration(240u);
        // The cells are replaced directly instead of being typed into. The schedule itself is
        // checked after OK.
        grid.SetCell(grid.GetCellIndex(Grid::kEarliestColumn, row), new FPDateTimeGridCell(edits.reinforcementEarliest));
        grid.SetCell(grid.GetCellIndex(Grid::kLatestColumn, row), new FPDateTimeGridCell(edits.reinforcementLatest));
        dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(Grid::kMinColumn, row)))->SetText("80");
        dynamic_cast<GridTextCell*>(grid.GetCell(grid.GetCellIndex(Grid::kMaxColumn, row)))->SetText("100");
        Picture(*window, "editing-session-reinforcements.png");
        Click(*window, platform::IDOK);
        ASSERT_TRUE(allied->GetReinforcementSchedule()->IsReinforcement(company));
    }

    void SetSideWindows(DemoEdits& edits)
    {
        // a day's flights
        auto* air = OpenSideWindow<AirAvailabilityWindow>(plotwright::kAirAvailability, SideWindowKind::AirAvailability);
        ASSERT_NE(air, nullptr);
        AirAvailabilityCtrl* flights = air->GetGrid();
        ASSERT_GE(flights->GetRowCount(), 1);
        dynamic_cast<GridTextCell*>(flights->GetCell(flights->GetCellIndex(1, 0)))
            ->SetText(std::to_string(kFlightsDayOne));
        Click(*air, platform::IDOK);

        // the initial orders delay
        auto* delay = OpenSideWindow<InitialOrdersDelayWindow>(plotwright::kInitialOrdersDelay,
                                                               SideWindowKind::InitialOrdersDelay);
        ASSERT_NE(delay, nullptr);
        delay->ModifierEdit().SetWindowText(kModifier);
        delay->PeriodEdit().SetWindowText(std::to_string(kPeriodMinutes));
        Click(*delay, platform::IDOK);

        // the briefing, and the signature chosen from the pictures folder
        const std::filesystem::path picture = std::filesystem::path(session.folder.path) / "Graphics" / "Scenario" /
                                              "Allied" / "Carrow.bmp";
        // The picture has to exist before it is chosen. A blank one will do, as the check here is
        // on the path the window shows.
        std::filesystem::create_directories(picture.parent_path());
        platform::Image ink(32, 16);
        ASSERT_TRUE(platform::WriteBmpFile(ink, picture.string()));
        auto* texts = OpenSideWindow<ScenSideMsgsWindow>(plotwright::kBriefing, SideWindowKind::Briefing);
        ASSERT_NE(texts, nullptr);
        texts->Edit(ScenSideMsgsWindow::kBriefing).SetWindowText(kBriefing);
        session.prompter.AnswerFile(picture.string());
        Click(*texts, ScenSideMsgsWindow::kChooseSignature);
        // The full path was given as the answer, yet the box must show it relative to the
        // session's folder.
        EXPECT_EQ(texts->Edit(ScenSideMsgsWindow::kSignature).GetWindowText(), kSignature);
        Picture(*texts, "editing-session-briefing.png");
        Click(*texts, platform::IDOK);
        edits.signature = kSignature;
        edits.briefing = kBriefing;

        // a restricted day and the first entry point's share of day 1
        auto* supply = OpenSideWindow<SupplyPrioritiesWindow>(plotwright::kSupplySchedule, SideWindowKind::SupplySchedule);
        ASSERT_NE(supply, nullptr);
        DailySupplyPriorityGridCtrl& daily = supply->DailyGrid();
        // Day 2 is addressed as row 1, so the grid needs at least two rows.
        ASSERT_GE(daily.GetRowCount(), kRestrictedDay);
        dynamic_cast<GridTextCell*>(
            daily.GetCell(daily.GetCellIndex(DailySupplyPriorityGridCtrl::kRestrictedColumn, kRestrictedDay - 1)))
            ->SetText("1");
        SEPPriorityGridCtrl& points = supply->EntryPointGrid();
        ASSERT_GE(points.GetColumnCount(), 2);
        dynamic_cast<ScrollGridTextCell*>(points.GetCell(points.GetCellIndex(1, 1)))
            ->SetText(std::to_string(kFirstEntryPointDayOne));
        Picture(*supply, "editing-session-supply.png");
        Click(*supply, platform::IDOK);
    }

    // Day 2 made rainy in the modal weather window of the Scenario menu.
    void SetWeather()
    {
        static bool edited = false;
        // A static keeps its value from an earlier run in the same process, so it is cleared each
        // time. It is static so that the hook, which captures nothing, can set it.
        edited = false;
        // Installed before the command, which does not return until the modal window closes; the
        // hook is the way to act while that loop is running.
        platform::SetModalIdleHook([] {
            static int idle = 0;
            PWWeatherDialog* dialog = nullptr;
            for (platform::Window* window : platform::GetTopLevelWindows())
                if (auto* found = dynamic_cast<PWWeatherDialog*>(window); found && platform::IsWindowVisible(*found))
                    dialog = found;
            if (!dialog) {
                // The test for exactly 500 posts the quit message once and not on each idle turn
                // after that.
                if (++idle == 500)
                    platform::PostQuitMessage(0); // ends the modal loop rather than hanging the test
                return;
            }
            PWWeatherPatternGridCtrl& grid = *dialog->GetGrid();
            // Entry 1 of the list is the pattern number checked at the end. The cast is to a
            // reference, so a cell of another kind throws instead of giving null.
            dynamic_cast<GridComboCell&>(*grid.GetCell(grid.GetCellIndex(1, 1))).SetCurrentIndex(1);
            edited = true;
            // Closes the window, which ends the modal loop and lets the command below return.
            dialog->OnOK();
        });
        session.Command(plotwright::kWeather);
        // Removed at once, so that a later modal window is not handled by this hook.
        platform::SetModalIdleHook(nullptr);
        ASSERT_TRUE(edited);
        // Days count from 0 here, so index 1 is day 2.
        EXPECT_EQ(scenario->GetDefaultWeatherRegion()->GetDays()[1].GetPattern(), 1);
    }

    // Walks the tree with a stack of its own instead of recursion, starting with the top force
    // itself. A unit comes before its subordinates, and the last subordinate is followed first: a
    // top force with A and B gives the top force, B and all below it, then A.
    std::vector<ScenRealForce*> AllUnits() const
    {
        std::vector<ScenRealForce*> units;
        std::vector<ScenRealForce*> open{allied->GetTopForce()};
        while (!open.empty()) {
            ScenRealForce* unit = open.back();
            open.pop_back();
            units.push_back(unit);
            for (const auto& sub : unit->GetSubordinates())
                open.push_back(sub.Get());
        }
        return units;
    }

    PlotwrightSession& session;
    // Points at Run's local clock and is null before Run, so the steps that advance time can be
    // used only from within it.
    platform::ManualClock* clock = nullptr;
};

} // namespace testsupport
