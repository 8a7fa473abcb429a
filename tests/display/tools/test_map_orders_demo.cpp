// A player's order given on the demo's map: a click selects a battalion of
// the player's side, M takes the Move tool, a click further on lays the Move
// order there and selects its new way-point, and a drag of that way-point
// onto other ground re-routes the order. A click beyond the map's edge lays
// the way-point on the edge. The same order given through a map window's raw
// messages on the manual clock reaches the plan and its observers. A unit of
// another command takes no order; an entry point laid on the river stands
// beside it. A sent order reaches the player's plan and the battalion
// marches toward it in the next game minutes, and the game's map view draws
// the order's marker at the clicked point (test-output/orders-march-*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/intel/LocationSearch.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/GameEventThread.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "app/views/Win32GameView.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/Win32ToolView.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

namespace {

// The tool handlers are called directly with this view. It has no window behind it: Redraw does
// nothing and HasClientArea answers false, while perspective and scale come from what SetUp sets
// on it.
class OrdersDemoView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

// A force picture the test can own itself. It is put in the selection to represent a unit and is
// never marched, so BeginMove has nothing to do.
struct OrdersDemoPicture : GameAnimForce {
    void BeginMove() override {}
};

// Loads the demo scenario with the player in command of one division, builds the animation objects
// of his side and leaves the selection tool active. The tools and selections are shared through
// global accessors, so TearDown has to release them or the next test would start with this one's
// state.
class MapOrdersOnTheDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        ASSERT_NE(document, nullptr);
        CPodDatabase& database = *document->GetScenarioDatabase();
        // The command is looked up by the name of its headquarters. The loop does not stop at a
        // match, so with two of that name the later one would be taken; with none, command stays
        // null and the assertion ends the set-up.
        for (CPodClassIterator<ScenCommand> it(database); !it.AtEnd(); it.Next())
            if (it.Current() && std::string(it.Current()->GetHQName()) == "78th Infantry Division HQ")
                command = it.Current();
        ASSERT_NE(command, nullptr);
        // The player is made complete before LoadGame receives him: in the database, named, tied
        // to the command and with his staff level set.
        CPtr<ScenHumanPlayer> player(new ScenHumanPlayer());
        database.Add(player.Get());
        player->Initialise("78th Infantry Division HQ");
        player->SetName("78th Infantry Division HQ");
        player->SetCommand(command);
        // The player gives his own orders.
        player->SetStaffSupport(0);
        document->LoadGame(player.Get(), false);
        // The Win32 force pictures are installed before the builder makes the side's objects.
        // FindBattalion depends on the result, as it passes over units without an animation force.
        Win32GameAnimForce::Install();
        GameAnimObjectBuilder(command->GetSide()).BuildForSide();
        view.SetPerspective(0);
        // At step 2 one pixel covers 4 map units. At() shifts by the same 2, so a change here must
        // be made there too.
        view.SetScaleStep(2);
        maptools::SelectTool(ToolArrow::kCode);
    }
    void TearDown() override
    {
        // Tools and selections refer to units and way-points that belong to the document, so they
        // are released before the document is. The animation manager goes last.
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        document.reset();
        GameAnimManager::DestroyInstance();
    }
    // Turns a map position into the event the view would give at scale step 2: x = 8000 becomes
    // pixel 2000. The shift drops the lowest two bits, so an event is exact to 4 map units, and
    // the pixel has to fit in 16 bits.
    ToolEvent At(const ZRPoint<int32_t>& point, bool shift = false)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(point.GetX() >> 2);
        event.y = static_cast<int16_t>(point.GetY() >> 2);
        event.shift = shift;
        event.view = &view;
        return event;
    }
    ToolState& Tool() { return *maptools::GetActiveTool(); }
    // A battalion of the player's division free of orders, on top of its stack.
    ScenRealForce* FindBattalion()
    {
        // Several conditions make the unit usable: it has a picture to click on, is on the
        // player's side, has no subordinates and has no task in the plan yet. Because of the last
        // one, a second call after an order was laid can return a different unit.
        GamePlan& plan = *document->GetGamePlan();
        for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
            if (!shown || unit->GetSide() != command->GetSide() || !unit->GetSubordinates().empty() ||
                plan.FindTaskForForce(unit))
                continue;
            std::vector<ToolSelectedObject> found;
            // A click at a position goes to the last entry found there. Comparing that entry with
            // the unit's own picture rules out units lying beneath another one, where the click
            // would select the wrong battalion.
            ToolSelections::GetInstance().FindForcesAt(&view, shown->GetDisplayPosition(), 2, found);
            if (!found.empty() && ToolSelectedForce::ForceOf(found.back()) == shown)
                return unit;
        }
        return nullptr;
    }

    documenttest::ProgramFolder folder;
    // Declared before document, so the session exists when the game is loaded and is destroyed
    // after the document.
    GNSinglePlayerNetwork network{false};
    std::unique_ptr<Win32GameDocument> document;
    // Points into the document's database and is not owned here; it is invalid once TearDown has
    // reset the document.
    ScenCommand* command = nullptr;
    OrdersDemoView view;
};

// Calls the tool's handlers directly, without the gesture filter between. The test therefore has
// to send the click and the delayed single click itself, in the order in which a window would
// deliver them.
TEST_F(MapOrdersOnTheDemo, AClickedBattalionGetsAMoveOrderWhoseWayPointADragReroutes)
{
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();

    Tool().OnLeftClick(At(start));
    EXPECT_TRUE(ToolSelections::GetInstance().GetSelectedForces().empty()) << "the single click selects";
    Tool().OnLeftSingleClick(At(start));
    ASSERT_EQ(ToolSelections::GetInstance().GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(ToolSelections::GetInstance().GetSelectedForces()[0]),
              battalion->GetAnimForce());

    ToolEvent key;
    key.keyCode = 'M';
    key.view = &view;
    // The selection's and the document's consent are checked on their own before the key is sent,
    // so that a refused key can be traced to one or the other.
    ASSERT_TRUE(ToolSelections::GetInstance().CanAssignTask(kTaskMove));
    ASSERT_TRUE(document->CanGiveOrders());
    ASSERT_TRUE(Tool().OnKeyDown(key));
    ASSERT_EQ(maptools::GetActiveToolCode(), ToolNewTask::kCode);
    EXPECT_EQ(Tool().GetCursorCode(), 7);

    // 2000 map units east is 500 pixels at this scale.
    const ZRPoint<int32_t> target(start.GetX() + 2000, start.GetY());
    Tool().OnLeftClick(At(target));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode) << "back to the selection tool";
    GameTask* order = plan.FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetTaskType(), kTaskMove);
    ASSERT_GE(order->GetWaypointCount(), 1);
    const int last = order->GetWaypointCount() - 1;
    // The order may put the point beside the click to reach passable ground, so up to 200 map
    // units, or 50 pixels, are allowed. For the same reason the drag below starts from the stored
    // way-point and not from target.
    EXPECT_LE(order->GetWaypoint(last).DistanceTo(target), 200) << "at the click, on passable ground";
    const std::vector<ToolSelectedObject>& picked = ToolSelections::GetInstance().GetSelectedTaskObjects();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].GetKind(), 14);
    GameAnimWayPoint* newest = ToolSelectedWayPoint::WayPointOf(picked[0]);
    ASSERT_NE(newest, nullptr);
    // The picture carries its own index into the order. It must match the plan's, since a drag or
    // an insertion finds the way-point through the picture.
    EXPECT_EQ(newest->GetData().GetIndex(), last);

    // The way-point dragged 1,000 units south: the order takes it.
    const ZRPoint<int32_t> from = order->GetWaypoint(last);
    const ZRPoint<int32_t> to(from.GetX(), from.GetY() + 1000);
    // The drag begins on the way-point that the click left selected, which is what makes it a drag
    // of task objects. The dragging state lasts until OnLeftDragEnd.
    Tool().OnLeftDragBegin(At(from));
    ASSERT_TRUE(ToolSelections::GetInstance().IsDraggingTaskObjects());
    Tool().OnLeftDrag(At(to));
    Tool().OnLeftDragEnd(At(to));
    EXPECT_FALSE(ToolSelections::GetInstance().IsDraggingTaskObjects());
    // Unlike after the click, the comparison is exact: on this ground the way-point has to lie
    // where it was dropped.
    EXPECT_EQ(order->GetWaypoint(last), to);

    // Dragged far beyond the map's right edge: the way-point stays on the map.
    Map* map = document->GetScenario()->GetMap();
    ASSERT_NE(map, nullptr);
    // An x far beyond the map that still fits in 32 bits. Clamping it gives the right edge without
    // writing the map's width into the test; the y of the expected point is taken from the drag
    // itself.
    ZRPoint<int32_t> edge(1 << 30, to.GetY());
    map->ClampToExtent(edge);
    Tool().OnLeftDragBegin(At(to));
    // The pointer goes 30000 units, or 7500 pixels, to the right. The huge x used for the clamp
    // would not do here: 1 << 30 shifted by 2 is 1 << 28, whose low 16 bits are 0, so the event
    // would point at the left edge.
    Tool().OnLeftDrag(At(ZRPoint<int32_t>(to.GetX() + 30000, to.GetY())));
    Tool().OnLeftDragEnd(At(ZRPoint<int32_t>(to.GetX() + 30000, to.GetY())));
    EXPECT_EQ(order->GetWaypoint(last), ZRPoint<int32_t>(edge.GetX(), to.GetY()));

    // Under total staff management the staff gives the orders: M is refused.
    document->GetHumanPlayer()->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_FALSE(document->CanGiveOrders());
    // The same key event was accepted earlier at staff support 0. The tool must also stay the
    // selection tool, so a refusal leaves no half-taken Move tool behind.
    EXPECT_FALSE(Tool().OnKeyDown(key));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
}

// Runs three cases on one battalion in turn, and each builds on the order left by the one before.
// Units and way-points are selected through ToolSelections directly, so no clicks with the
// selection tool are needed.
TEST_F(MapOrdersOnTheDemo, TheNewTaskToolStaysWithShiftRefusesAnEnemyAndSelectsTheInsertedWayPoint)
{
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();
    selection.Select(ToolSelectedForce(battalion->GetAnimForce(), 4));

    // With Shift the tool stays; a drag's release places the order where it ends.
    maptools::SelectNewTaskTool(kTaskMove);
    // The two points lie 300 and 600 pixels east of the battalion, which leaves room for a third
    // between them.
    const ZRPoint<int32_t> first(start.GetX() + 1200, start.GetY());
    const ZRPoint<int32_t> second(start.GetX() + 2400, start.GetY());
    Tool().OnLeftClick(At(first, true));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolNewTask::kCode) << "Shift keeps the tool";
    GameTask* order = plan.FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    // The count is taken after the first click. Indices run from 0 to before - 1, so the point
    // added by the drag must be found at index before.
    const int before = order->GetWaypointCount();
    Tool().OnLeftDragBegin(At(start, true));
    Tool().OnLeftDragEnd(At(second, true));
    // The same pointer as before shows that the second point went into the existing task and that
    // no new one replaced it.
    ASSERT_EQ(plan.FindTaskForForce(battalion), order) << "the unit's order is extended";
    ASSERT_EQ(order->GetWaypointCount(), before + 1);
    EXPECT_LE(order->GetWaypoint(before).DistanceTo(second), 200);

    // One of its way-points selected: the next click's point goes in after it
    // and is the one selected.
    const std::vector<CPtr<GameAnimWayPoint>>& points = order->GetAnimTask()->GetWayPoints();
    ASSERT_GE(points.size(), 2u);
    // The last way-point but one is chosen, so that inserting after it differs from appending at
    // the end. Its index is read now because points refers to the task's own list, which the next
    // click changes.
    const int index = points[points.size() - 2]->GetData().GetIndex();
    // Clears the way-points but leaves the battalion selected; the tool needs the unit as well as
    // the way-point to insert after.
    selection.Clear(ToolSelections::kClearTaskObjects);
    selection.Select(ToolSelectedWayPoint(points[points.size() - 2].Get(), 14));
    // 1800 lies between the earlier 1200 and 2400. If index is 0, the new point must become 1 and
    // the old point 1 must move up to 2, giving before + 2 in all. The click has no Shift, so the
    // tool returns.
    const ZRPoint<int32_t> between(start.GetX() + 1800, start.GetY());
    Tool().OnLeftClick(At(between));
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    ASSERT_EQ(order->GetWaypointCount(), before + 2);
    EXPECT_LE(order->GetWaypoint(index + 1).DistanceTo(between), 200);
    ASSERT_EQ(selection.GetSelectedTaskObjects().size(), 1u);
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(selection.GetSelectedTaskObjects()[0])->GetData().GetIndex(), index + 1);

    // An enemy unit alone selected: nothing is placed, and the tool still returns.
    ScenRealForce* stranger = nullptr;
    // Takes the first unit found on another side. The fixture built animation objects for the
    // player's side, so this unit gets a picture owned by the test.
    for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !stranger; it.Next())
        if (it.Current() && it.Current()->GetSide() != command->GetSide())
            stranger = it.Current();
    ASSERT_NE(stranger, nullptr);
    OrdersDemoPicture picture;
    picture.SetForce(stranger);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(&picture, 5));
    // Comparing the number of tasks in the whole plan also catches an order laid for some unit
    // other than the selected one.
    const size_t orders = plan.GetTasks().size();
    maptools::SelectNewTaskTool(kTaskMove);
    Tool().OnLeftClick(At(first));
    EXPECT_EQ(plan.GetTasks().size(), orders);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    // The selection holds the address of picture, a local that is gone before TearDown runs, so it
    // has to be cleared here.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

TEST_F(MapOrdersOnTheDemo, AUnitOfAnotherCommandOfTheSideGetsNoOrder)
{
    // The player commands the 78th Division; the corps holds other divisions,
    // whose units the session would refuse in the player's plan.
    ScenRealForce* other = nullptr;
    for (CPodClassIterator<ScenRealForce> it(*document->GetScenarioDatabase()); !it.AtEnd() && !other; it.Next()) {
        ScenRealForce* unit = it.Current();
        if (!unit || unit->GetSide() != command->GetSide() || !unit->GetAnimForce() || !unit->GetSubordinates().empty())
            continue;
        bool ours = false;
        // Climbs from the unit's command through its superiors. Reaching the player's command at
        // some level makes the unit his; running out of superiors makes it another's. A unit whose
        // command reports directly to the player's is recognised at the second step.
        for (const ScenCommand* c = unit->GetCommand(); c && !ours; c = c->GetSuperiorCommand())
            ours = c == command;
        if (!ours)
            other = unit;
    }
    ASSERT_NE(other, nullptr);
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    GamePlan& plan = *document->GetGamePlan();
    ToolSelections& selection = ToolSelections::GetInstance();
    const ZRPoint<int32_t> point(other->GetAnimForce()->GetDisplayPosition().GetX() + 800,
                                 other->GetAnimForce()->GetDisplayPosition().GetY());
    // First the other unit is selected alone. The click must give no order and must still hand
    // back the selection tool, as a successful one does.
    selection.Select(ToolSelectedForce(other->GetAnimForce(), 4));
    maptools::SelectNewTaskTool(kTaskMove);
    Tool().OnLeftClick(At(point));
    EXPECT_EQ(plan.FindTaskForForce(other), nullptr);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);

    // With one of the player's own units beside it, that one takes the order.
    selection.Select(ToolSelectedForce(battalion->GetAnimForce(), 4));
    maptools::SelectNewTaskTool(kTaskMove);
    Tool().OnLeftClick(At(point));
    EXPECT_EQ(plan.FindTaskForForce(other), nullptr);
    EXPECT_NE(plan.FindTaskForForce(battalion), nullptr);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
}

TEST_F(MapOrdersOnTheDemo, ANewSupplyEntryPointOnImpassableGroundStandsOnTheNearestPassableCell)
{
    // A point on ground that a class-5 transport cannot stand on: one that
    // the search moves, along the demo's river north of the player's units.
    const ZRPoint<int32_t> from = FindBattalion()->GetAnimForce()->GetDisplayPosition();
    ZRPoint<int32_t> water, dry;
    // Tries points every 50 units northward, from the unit itself up to 11950 away. Each candidate
    // is copied to dry and snapped; while the snap leaves it in place the ground is passable and
    // the search goes on. The first one moved ends the loop, with water the impassable point and
    // dry the place found for it. If none is moved the two stay equal and the assertion fails.
    for (int32_t dy = 0; dy < 12000 && dry == water; dy += 50) {
        water = ZRPoint<int32_t>(from.GetX(), from.GetY() - dy);
        dry = water;
        SnapToPassableLocation(dry, 5, 0);
    }
    ASSERT_NE(dry, water) << "the river lies north of the division";
    // The side is selected before the click, and the click leaves the new entry point selected,
    // which is how the test gets hold of it.
    ToolSelections::GetInstance().Select(ToolSelectedSide(command->GetSide()));
    maptools::SelectTool(ToolSep::kCode);
    Tool().OnLeftClick(At(water));
    const ScenSupplyEntryPoint* made = ToolSelections::GetInstance().GetSelectedSupplyEntryPoint();
    ASSERT_NE(made, nullptr);
    // Exact equality ties the tool to the same search, with the same transport class, that the
    // loop used.
    EXPECT_EQ(made->GetLocation(), dry);
}

// A map window as the program has it: raw messages through the gesture
// filter to the active tool, its client scrolled over the map's pixels.
class OrdersDemoWindow : public platform::Window, public Win32ToolView {
public:
    // Window is the first base and so is already constructed when Win32ToolView is given its
    // pointer.
    OrdersDemoWindow() : platform::Window("orders-demo"), Win32ToolView(this) {}
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        // The gesture filter sees each message first, and what it handles goes no further. For
        // SetCursor the answer must be 1, which in Windows means the cursor has been set; with 0
        // the default handling could replace it.
        if (FilterMessage(message, wParam, lParam))
            return message == platform::msg::SetCursor ? 1 : 0;
        return platform::Window::WindowProc(message, wParam, lParam);
    }
    // The offset is where the map's pixel (0, 0) lies in the client. With scroll at (1800, 350) it
    // is (-1800, -350), so client (200, 150) is map pixel (2000, 500).
    platform::Point GetOriginOffset() const override { return {-scroll.x, -scroll.y}; }
    bool HasClientArea() const override { return true; }
    // A fixed size, large enough for the client points clicked in these tests, the furthest being
    // x = 500 and y = 150.
    platform::Size GetClientSize() const override { return {640, 480}; }
    void Redraw() override {}
    platform::Point scroll{};
};

// Keeps the notification codes in the order they come, so that a test can look for one or count
// it. It is attached by address and must be detached before it goes out of scope.
class OrdersDemoNotices : public ZRObserver {
public:
    void Update(int code, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Adds a real message path to the demo game: messages go to the window, timed gestures run on a
// clock that moves when the test advances it, and Drain delivers whatever is waiting.
class MapOrdersThroughMessages : public MapOrdersOnTheDemo {
protected:
    void SetUp() override
    {
        MapOrdersOnTheDemo::SetUp();
        // The game loop sleeps on the clock, which would move it under the
        // gestures; the document's own end joins the stopped thread.
        if (GameEventThread* loop = document->GetEventThread())
            loop->Stop();
        window.SetPerspective(0);
        window.SetScaleStep(2);
        // Messages left over from loading are delivered now, so they cannot mix with the first
        // gesture of the test.
        Drain();
    }
    void TearDown() override
    {
        MapOrdersOnTheDemo::TearDown();
        // The window is a member and still exists at this point, so messages left by the teardown
        // can be dispatched and do not reach the next test.
        Drain();
    }
    // Removes and dispatches messages until the queue is empty, including those posted by a
    // handler while it runs. Timed messages appear after the clock has moved, so a Drain must
    // follow each Advance.
    static void Drain()
    {
        platform::Message m;
        while (platform::PeekMessage(m, true))
            platform::DispatchMessage(m);
    }
    // A press and release at a client point, then the time until the next
    // message (the single click comes 500 ms after the press).
    void Click(platform::Point at, uint32_t wait, platform::WParam flags = 0)
    {
        platform::SendMessage(window.Handle(), platform::msg::LButtonDown, flags | 0x0001,
                              platform::MakeLParam(at.x, at.y));
        Drain();
        platform::SendMessage(window.Handle(), platform::msg::LButtonUp, flags, platform::MakeLParam(at.x, at.y));
        Drain();
        clock.Advance(wait);
        Drain();
    }
    void Press(uint16_t key)
    {
        platform::SendMessage(window.Handle(), platform::msg::KeyDown, key, 1);
        Drain();
        // On a key release Windows sets the top two bits, for a key that was down and is now let
        // go, with a repeat count of 1 in the low bits.
        platform::SendMessage(window.Handle(), platform::msg::KeyUp, key, static_cast<platform::LParam>(0xC0000001u));
        Drain();
    }

    // The clock is declared before the scope that installs it, and both before the window, so the
    // window is built under the manual clock and is destroyed while that clock is still in place.
    platform::ManualClock clock{5000};
    platform::ScopedClock useClock{clock};
    OrdersDemoWindow window;
};

TEST_F(MapOrdersThroughMessages, AClickTheMoveKeyAndAClickGiveTheSelectedBattalionItsOrder)
{
    GamePlan& plan = *document->GetGamePlan();
    ToolSelections& selection = ToolSelections::GetInstance();
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();
    // The battalion at client (200, 150).
    window.scroll = {(start.GetX() >> 2) - 200, (start.GetY() >> 2) - 150};
    OrdersDemoNotices notices;
    document->GameDocument::Attach(&notices);

    Click({200, 150}, 400);
    EXPECT_TRUE(selection.GetSelectedForces().empty()) << "not before the single-click delay";
    // 400 ms have passed in Click and these 100 complete the 500 of the single-click delay.
    clock.Advance(100);
    Drain();
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u);
    EXPECT_EQ(ToolSelectedForce::ForceOf(selection.GetSelectedForces()[0]), battalion->GetAnimForce());

    Press('M');
    ASSERT_EQ(maptools::GetActiveToolCode(), ToolNewTask::kCode);
    // 300 pixels east; the click's own single click, 500 ms on, must not
    // undo the order's selection in the selection tool it returned to.
    Click({500, 150}, 600);
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolArrow::kCode);
    GameTask* order = plan.FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetTaskType(), kTaskMove);
    // From client x 200 to 500 is 300 pixels, which at 4 units a pixel gives 1200 map units.
    const ZRPoint<int32_t> target(start.GetX() + 1200, start.GetY());
    EXPECT_LE(order->GetWaypoint(order->GetWaypointCount() - 1).DistanceTo(target), 200);
    EXPECT_NE(std::find(notices.codes.begin(), notices.codes.end(), GameDocument::kPlanChanged), notices.codes.end())
        << "the plan's observers hear of the order, and the game window sends it";
    ASSERT_EQ(selection.GetSelectedTaskObjects().size(), 1u);
    EXPECT_EQ(selection.GetSelectedTaskObjects()[0].GetKind(), 14);
    ASSERT_EQ(selection.GetSelectedForces().size(), 1u) << "the battalion stays selected";

    // Shift on the selected way-point changes nothing; Control takes it out.
    Click({500, 150}, 600, 0x0004);
    ASSERT_EQ(selection.GetSelectedTaskObjects().size(), 1u);
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(selection.GetSelectedTaskObjects()[0])->GetData().GetIndex(),
              order->GetWaypointCount() - 1);
    EXPECT_EQ(selection.GetSelectedForces().size(), 1u);
    Click({500, 150}, 600, 0x0008);
    EXPECT_TRUE(selection.GetSelectedTaskObjects().empty());
    EXPECT_EQ(selection.GetSelectedForces().size(), 1u);

    // Control+Up goes to the last way-point of the unit's order, and again
    // back to the unit alone.
    ToolEvent up = At(start);
    up.keyCode = ToolState::kUpKey;
    up.control = 1;
    up.view = &window;
    EXPECT_TRUE(Tool().OnKeyDown(up));
    ASSERT_EQ(selection.GetSelectedTaskObjects().size(), 1u);
    EXPECT_EQ(selection.GetSelectedTaskObjects()[0].GetKind(), 14);
    EXPECT_EQ(ToolSelectedWayPoint::WayPointOf(selection.GetSelectedTaskObjects()[0])->GetData().GetIndex(),
              order->GetWaypointCount() - 1);
    EXPECT_TRUE(Tool().OnKeyDown(up));
    EXPECT_TRUE(selection.GetSelectedTaskObjects().empty());
    EXPECT_EQ(selection.GetSelectedForces().size(), 1u);
    // The document outlives the local observer, so it must not keep the address.
    document->GameDocument::Detach(&notices);
}

TEST_F(MapOrdersThroughMessages, AShiftDoubleClickWithTheMoveToolLaysTwoPointsAndTheToolStays)
{
    GamePlan& plan = *document->GetGamePlan();
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();
    window.scroll = {(start.GetX() >> 2) - 200, (start.GetY() >> 2) - 150};
    ToolSelections::GetInstance().Select(ToolSelectedForce(battalion->GetAnimForce(), 4));
    maptools::SelectNewTaskTool(kTaskMove);
    OrdersDemoNotices notices;
    document->GameDocument::Attach(&notices);

    const platform::LParam at = platform::MakeLParam(500, 150);
    constexpr platform::WParam kShift = 0x0004;
    // Windows reports a double click as press, release, double-click, release; the second press
    // does not arrive as LButtonDown. With Shift held, the presses carry 0x0005 and the releases
    // 0x0004.
    for (uint32_t message : {platform::msg::LButtonDown, platform::msg::LButtonUp, platform::msg::LButtonDblClk,
                             platform::msg::LButtonUp}) {
        platform::SendMessage(window.Handle(), message,
                              kShift | (message == platform::msg::LButtonUp ? 0 : 0x0001), at);
        Drain();
    }
    // Goes past the single-click delay, so that a late single click which laid a further point
    // would show up in the count below.
    clock.Advance(600);
    Drain();
    document->GameDocument::Detach(&notices);
    EXPECT_EQ(std::count(notices.codes.begin(), notices.codes.end(), GameDocument::kPlanChanged), 2)
        << "one for the click and one for the double click";
    EXPECT_EQ(maptools::GetActiveToolCode(), ToolNewTask::kCode) << "Shift keeps the tool";
    GameTask* order = plan.FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    EXPECT_LE(order->GetWaypoint(order->GetWaypointCount() - 1).DistanceTo(ZRPoint<int32_t>(start.GetX() + 1200, start.GetY())), 200);
}

TEST_F(MapOrdersThroughMessages, TheSentOrderReachesTheModelAndTheBattalionMarchesTowardIt)
{
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();
    window.scroll = {(start.GetX() >> 2) - 200, (start.GetY() >> 2) - 150};
    Click({200, 150}, 600);
    Press('M');
    // 100 pixels north of the unit, or 400 map units. The goal is then read from the order, as the
    // point may have been moved to passable ground.
    Click({200, 50}, 600);
    GameTask* order = document->GetGamePlan()->FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    const ZRPoint<int32_t> goal = order->GetWaypoint(order->GetWaypointCount() - 1);
    // The model's location is used here, not the display position, because the march is measured
    // in the model.
    const ZRPoint<int32_t> from = battalion->GetLocation();

    // The game window's timer sends the plan as one player action, which the
    // game loop executes at its next cycle.
    document->SendOrders();
    GNNetwork* session = GetGameNetwork();
    ASSERT_NE(session, nullptr);
    int executed = 0;
    // The loop's thread was stopped in SetUp, so the test does its work: it takes actions from the
    // session and executes them until a null one ends the loop.
    while (CPtr<GNAction> action = session->PopNextAction()) {
        action->Execute();
        ++executed;
    }
    EXPECT_GE(executed, 1);
    EXPECT_TRUE(battalion->IsInPlayerPlan()) << "the order is the battalion's";

    GameEventThread* loop = document->GetEventThread();
    ASSERT_NE(loop, nullptr);
    // The minutes are run on the test's own thread, one call for each, so exactly 30 game minutes
    // pass however fast the machine is.
    document->SetGameRunning(true);
    for (int minute = 0; minute < 30; ++minute)
        ASSERT_TRUE(loop->RunMinute());
    // Arrival is not required, just less distance left than at the start.
    EXPECT_LT(battalion->GetLocation().DistanceTo(goal), from.DistanceTo(goal)) << "it marched";
}

// The same game drawn by the game's own map view, over the map's pictures.
class MapOrdersDrawn : public MapOrdersOnTheDemo {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The map cache and the pictures must be in the program folder before the base SetUp loads
        // the scenario from it. The parent directory is created first, because the recursive copy
        // makes just the last folder of its target.
        const std::string built = documenttest::BundledFolder();
        fs::copy_file(built + "/Maps/Valmoro.hbp.cache", folder.path + "/Maps/Valmoro.hbp.cache");
        fs::create_directories(folder.path + "/Graphics/Map");
        fs::copy(built + "/Graphics/Map/Default", folder.path + "/Graphics/Map/Default", fs::copy_options::recursive);
        MapOrdersOnTheDemo::SetUp();
        // With the thread stopped, nothing moves between two pictures except what the test itself
        // runs.
        if (GameEventThread* loop = document->GetEventThread())
            loop->Stop();
        document->InitialiseMapDrawing(false);
        map = new Win32GameView();
        document->AddView(map);
        namespace st = platform::styles;
        ASSERT_TRUE(platform::CreateWindowEx(*map, 0, "", st::WS_POPUP | st::WS_VISIBLE, {0, 0, 1024, 768}, nullptr, 0));
        // The pictures are compared pixel by pixel, so the map must not scroll between them.
        map->SetEdgeScrolling(false);
        fs::create_directories(std::string(HALBERD_PROGRAM_DIR) + "/../test-output");
    }
    void TearDown() override
    {
        // Selections and tools may refer to the view and are released first. The window is
        // destroyed before its object is deleted, and both go before the base TearDown ends the
        // document the view was added to. map is null if SetUp ended before creating it.
        maptools::ResetTools();
        ToolSelections::ReleaseInstance();
        if (map) {
            platform::DestroyWindow(*map);
            delete map;
        }
        MapOrdersOnTheDemo::TearDown();
    }
    // As At(), but with the scale step read from the real view, so it remains right after a zoom.
    ToolEvent OnMap(const ZRPoint<int32_t>& point) const
    {
        ToolEvent event;
        const int16_t zoom = map->GetScaleStep();
        event.x = static_cast<int16_t>(point.GetX() >> zoom);
        event.y = static_cast<int16_t>(point.GetY() >> zoom);
        event.view = map;
        return event;
    }
    // Paints at once by calling WindowProc with Paint, without waiting for the message queue. The
    // picture is returned by value because the next call paints over the window's buffer.
    platform::Image Draw(const std::string& name)
    {
        // As the game's tick has it redrawn.
        map->Redraw();
        platform::InvalidateRect(*map, nullptr, false);
        map->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& picture = *platform::GetWindowBuffer(*map);
        EXPECT_TRUE(platform::WritePngFile(
            picture, std::string(HALBERD_PROGRAM_DIR) + "/../test-output/orders-march-" + name + ".png"));
        return picture;
    }
    // Counts the pixels that differ in a square of 2 * half + 1 on a side: half 8 compares 17 x 17
    // = 289 pixels, half 6 compares 13 x 13 = 169.
    static int ChangedNear(const platform::Image& a, const platform::Image& b, platform::Point at, int half)
    {
        int changed = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                changed += a.GetColor(x, y) == b.GetColor(x, y) ? 0 : 1;
        return changed;
    }

    Win32GameView* map = nullptr;
};

TEST_F(MapOrdersDrawn, TheOrdersMarkerIsDrawnAtTheClickedPointAndTheBattalionMarchesOnTheMap)
{
    ScenRealForce* battalion = FindBattalion();
    ASSERT_NE(battalion, nullptr);
    const ZRPoint<int32_t> start = battalion->GetAnimForce()->GetDisplayPosition();
    const ZRPoint<int32_t> target(start.GetX() + 2000, start.GetY());
    // Centres the map midway between the unit and the point 2000 units east. At 4 units a pixel
    // each is 250 pixels from the middle of the 1024-pixel window, so both are in the picture.
    map->ZoomAndCentre(2, ZRPoint<int32_t>(start.GetX() + 1000, start.GetY()));
    Tool().OnLeftClick(OnMap(start));
    Tool().OnLeftSingleClick(OnMap(start));
    ASSERT_EQ(ToolSelections::GetInstance().GetSelectedForces().size(), 1u);
    // Taken with the battalion already selected, so that the mark of its selection is not counted
    // as part of the order's marker.
    const platform::Image before = Draw("before");

    maptools::SelectNewTaskTool(kTaskMove);
    Tool().OnLeftClick(OnMap(target));
    GameTask* order = document->GetGamePlan()->FindTaskForForce(battalion);
    ASSERT_NE(order, nullptr);
    const ZRPoint<int32_t> goal = order->GetWaypoint(order->GetWaypointCount() - 1);
    const platform::Image ordered = Draw("ordered");
    const platform::Point at = map->MapToWindow(goal);
    // The margin of 20 pixels on each side of the 1024 x 768 window keeps the square compared
    // next, 8 pixels each way, wholly inside the picture.
    ASSERT_TRUE(at.x >= 20 && at.x < 1004 && at.y >= 20 && at.y < 748) << "the way-point is in the window";
    EXPECT_GE(ChangedNear(before, ordered, at, 8), 20) << "the order's marker at the clicked point";
    const platform::Point far = map->MapToWindow(ZRPoint<int32_t>(start.GetX() + 1000, start.GetY() + 6000));
    EXPECT_EQ(ChangedNear(before, ordered, far, 8), 0) << "nothing changes away from the order";

    document->SendOrders();
    GNNetwork* session = GetGameNetwork();
    ASSERT_NE(session, nullptr);
    while (CPtr<GNAction> action = session->PopNextAction())
        action->Execute();
    GameEventThread* loop = document->GetEventThread();
    ASSERT_NE(loop, nullptr);
    document->SetGameRunning(true);
    for (int minute = 0; minute < 30; ++minute) {
        ASSERT_TRUE(loop->RunMinute());
        platform::Message m;
        // Waiting messages are dispatched after each minute, so the view and the animation follow
        // the march as it goes on.
        while (platform::PeekMessage(m, true))
            platform::DispatchMessage(m);
    }
    // Here the display position is compared, as it is the drawn symbol and not just the model's
    // unit that must have come nearer to the way-point.
    const ZRPoint<int32_t> now = battalion->GetAnimForce()->GetDisplayPosition();
    EXPECT_LT(now.DistanceTo(goal), start.DistanceTo(goal)) << "the symbol marched toward the way-point";
    const platform::Image marching = Draw("marching");
    EXPECT_GE(ChangedNear(ordered, marching, map->MapToWindow(now), 6), 20) << "the symbol at its new place";
}

} // namespace
