// What the map draws of the player's orders: each way-point's legs and icon
// while the order is live, the selected way-points left to the selection
// layer, which highlights their legs and frames the order; a drag bending the
// legs until the drop writes it into the order; and the objectives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSelections.h"
#include "display/animation/GameAnimTask.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

using namespace orderstest;

namespace {

using P = ZRPoint<int32_t>;
using Leg = GameAnimRefreshContext::RouteLeg;

// Records every drawing call as a line of text, with the draw offset where it matters.
class OrderDrawLog : public GameAnimRefreshContext {
public:
    explicit OrderDrawLog(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t dx, int32_t dy) override { offset = {dx, dy}; }
    void GetDrawOffset(int32_t& dx, int32_t& dy) override
    {
        dx = offset.GetX();
        dy = offset.GetY();
    }
    void DrawRouteWhite(const RouteLeg& leg) override { Route("white", leg); }
    void DrawRouteYellow(const RouteLeg& leg) override { Route("yellow", leg); }
    void DrawRouteGreyOnBlue(const RouteLeg& leg) override { Route("grey-on-blue", leg); }
    void DrawRouteOliveOnBlue(const RouteLeg& leg) override { Route("olive-on-blue", leg); }
    void DrawRouteGrey(const RouteLeg& leg) override { Route("grey", leg); }
    void DrawRouteOlive(const RouteLeg& leg) override { Route("olive", leg); }
    void DrawWayPointIcon(const GameAnimWayPointData& point) override { Icon("icon", point); }
    void DrawSelectedWayPointIcon(const GameAnimWayPointData& point) override { Icon("selected", point); }
    void DrawWayPointFrame(const GameAnimWayPointData& point) override { Icon("frame", point); }
    void DrawFrontageCircle(const GameAnimWayPointData& point, const GameAnimTaskData&) override
    {
        Icon("frontage-circle", point);
    }
    void DrawObjectiveCircle(const GameAnimWayPointData& point) override { Icon("objective-circle", point); }
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>&, const ZRPoint<int32_t>&, const ZRColor&, int16_t) override {}
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>& points, const ZRColor& colour, int16_t width) override
    {
        std::string line = "curve " + std::to_string(colour.GetColor()) + " " + std::to_string(width);
        for (const GameAnimCurvePoint& point : points)
            line += " " + std::to_string(point.GetX()) + "," + std::to_string(point.GetY());
        calls.push_back(line);
    }
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    void Route(const char* kind, const RouteLeg& leg)
    {
        std::string line = std::string(kind);
        for (const P& point : leg)
            line += " " + std::to_string(point.GetX()) + "," + std::to_string(point.GetY());
        calls.push_back(line);
    }
    void Icon(const char* kind, const GameAnimWayPointData& point)
    {
        calls.push_back(std::string(kind) + " " + std::to_string(point.GetIndex()) + " at " +
                        std::to_string(offset.GetX()) + "," + std::to_string(offset.GetY()));
    }

    P offset;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class OrderDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<scentest::TestDocument>();
        handler = new GameAnimGameTaskHandler();
        document->SetGameTaskHandler(handler);
        plan.SetSide(world.side);
        world.side->CopyOnMapGroupToPlanOwn(plan);
        world.units[1]->SetLocation({0, 0});
        world.Scenario().SetCurrentTime(kStart);
        options.SetTasks(true);
        options.SetObjectives(true);
    }
    void TearDown() override
    {
        ToolSelections::ReleaseInstance();
        plan.RemoveAllTasks(false);
        document.reset();
    }

    GameTask* AddTask(int32_t id, int type, const std::vector<P>& points)
    {
        ScenTask* scenTask = world.side->CreateSideTask(type);
        scenTask->SetPlayerPlanIndex(id);
        world.side->AddSideTask(scenTask);
        GameTask* task = plan.AddTaskFromScenTask(*scenTask, false);
        task->GetForceGroup().SetRootForceWithMatchingSubordinates(world.units[1]);
        task->SetStartTime(kStart);
        task->SetEndTime(kEnd);
        task->SetWaypoints(points);
        handler->AddGameTask(task);
        return task;
    }
    static GameAnimWayPoint* WayPoint(GameTask* task, size_t index)
    {
        return task->GetAnimTask()->GetWayPoints().at(index).Get();
    }
    static void Select(GameAnimWayPoint* point)
    {
        ToolSelections::GetInstance().Select(ToolSelectedWayPoint(point, 10));
    }
    Calls DrawSelection()
    {
        OrderDrawLog log(options);
        GameAnimSelections().Refresh(log);
        return log.calls;
    }

    OrdersWorld world;
    std::unique_ptr<scentest::TestDocument> document;
    GameAnimGameTaskHandler* handler = nullptr;
    GamePlan plan;
    ZRMapViewOptions options;
};

// A live order draws a white leg into each way-point, then the icons shifted
// to their cells; a selected way-point is left out; an order that has ended
// draws nothing until the game is over.
TEST_F(OrderDrawingTest, AnOrderDrawsItsLegsAndIconsWhileLive)
{
    GameTask* task = AddTask(1, kTaskAttack, {{100, 0}, {200, 0}, {300, 0}});
    GameAnimTask& marker = *task->GetAnimTask();
    OrderDrawLog all(options);
    marker.Refresh(all);
    EXPECT_EQ(all.calls, (Calls{"white 0,0 100,0", "white 100,0 200,0", "white 200,0 300,0", "icon 0 at -7,-8",
                                "icon 1 at -7,-8", "icon 2 at -7,-8"}));

    Select(WayPoint(task, 1));
    OrderDrawLog unselected(options);
    marker.Refresh(unselected);
    EXPECT_EQ(unselected.calls, (Calls{"white 0,0 100,0", "white 200,0 300,0", "icon 0 at -7,-8", "icon 2 at -7,-8"}));
    ToolSelections::GetInstance().Clear(ToolSelections::kClearTaskObjects);

    world.Scenario().SetCurrentTime(kEnd + ZRDuration(1));
    OrderDrawLog ended(options);
    marker.Refresh(ended);
    EXPECT_TRUE(ended.calls.empty());
    world.Scenario().SetGameOver();
    OrderDrawLog over(options);
    marker.Refresh(over);
    EXPECT_EQ(over.calls.size(), 6u);
}

// The selection layer highlights the leg into a middle way-point only, and
// the first leg for way-point 0; each selected way-point gets the order's
// frontage box and its selected icon, and while dragged a frame shifted by
// the drag at the view's zoom.
TEST_F(OrderDrawingTest, TheSelectionHighlightsTheLegsIntoTheSelectedWayPoints)
{
    GameTask* task = AddTask(1, kTaskMove, {{100, 0}, {200, 0}, {300, 0}});
    task->SetFrontage(400);
    task->SetDepth(200);
    task->SetFacingAutomatic(false);
    handler->GameTaskChanged(task);
    EXPECT_EQ(DrawSelection(), Calls{});

    Select(WayPoint(task, 1));
    // Facing 0 is up the map: the box's front is 100 up, its sides 200 out,
    // open at the back; closed when the facing is left to the system.
    EXPECT_EQ(DrawSelection(), (Calls{"yellow 100,0 200,0", "curve 65535 2 0,100 0,-100 400,-100 400,100",
                                      "selected 1 at -7,-8"}));
    task->SetFacingAutomatic(true);
    handler->GameTaskChanged(task);
    EXPECT_EQ(DrawSelection()[1], "curve 65535 2 400,100 0,100 0,-100 400,-100 400,100");

    ToolSelections& selection = ToolSelections::GetInstance();
    selection.Clear(ToolSelections::kClearTaskObjects);
    Select(WayPoint(task, 0));
    options.SetScaleStep(2);
    selection.SetDragOffset({40, -20});
    selection.SetDraggingTaskObjects(true);
    const Calls dragged = DrawSelection();
    ASSERT_EQ(dragged.size(), 4u);
    EXPECT_EQ(dragged[0], "yellow 0,0 100,0");
    EXPECT_EQ(dragged[2], "selected 0 at -7,-8");
    EXPECT_EQ(dragged[3], "frame 0 at 3,-13");
    selection.SetDraggingTaskObjects(false);

    // The line-of-sight tool shows no way-points of the selection.
    maptools::SelectTool(13);
    ASSERT_EQ(maptools::GetChosenToolCode(), 13);
    EXPECT_EQ(DrawSelection(), Calls{});
    maptools::ResetTools();
}

// Dragging the middle way-point of a straight order bends the leg into it and
// the leg out of it; the drop writes the point into the order, which tells
// its observers, and the legs are read again from the order.
TEST_F(OrderDrawingTest, ADragBendsBothLegsAndTheDropWritesTheOrder)
{
    GameTask* task = AddTask(1, kTaskMove, {{100, 0}, {200, 0}, {300, 0}});
    scentest::Recorder notices;
    task->Attach(&notices);
    GameAnimWayPointData& middle = WayPoint(task, 1)->GetData();
    middle.MoveTo({200, 80});
    EXPECT_EQ(middle.GetLegs(), (std::vector<Leg>{{{100, 0}, {200, 80}}}));
    EXPECT_EQ(WayPoint(task, 2)->GetData().GetLegs(), (std::vector<Leg>{{{200, 80}, {300, 0}}}));
    EXPECT_EQ(task->GetWaypoint(1), P(200, 0));

    middle.CommitToTask();
    EXPECT_EQ(task->GetWaypoint(1), P(200, 80));
    EXPECT_EQ(notices.codes, (std::vector<int>{GameTask::kNotifyEdited}));
    // Moved only in the order now: the re-read puts the record back on it.
    task->SetWaypoints({{100, 0}, {250, 0}, {300, 0}});
    handler->RefreshGameTasks();
    EXPECT_EQ(WayPoint(task, 2)->GetData().GetLegs(), (std::vector<Leg>{{{250, 0}, {300, 0}}}));
    task->Detach(&notices);
}

// An order removed while its way-point is selected takes the way-point out
// of the selection; a way-point held past its marker answers no marker. A
// task destroyed under its marker removes the marker from its own notice.
TEST_F(OrderDrawingTest, AWayPointNeverReadsAMarkerThatHasGone)
{
    GameTask* task = AddTask(1, kTaskMove, {{100, 0}, {200, 0}});
    const CPtr<GameAnimWayPoint> held(WayPoint(task, 1));
    Select(held.Get());
    scentest::Recorder markerNotices;
    task->GetAnimTask()->Attach(&markerNotices);
    plan.RemoveTask(task, true, false);
    EXPECT_TRUE(handler->GetOrderMarkers().empty());
    EXPECT_EQ(markerNotices.codes, (std::vector<int>{GameAnimTask::kNotifyDestroyed, kSubjectDestroyed}));
    EXPECT_EQ(held->GetTask(), nullptr);
    EXPECT_EQ(held->GetTaskKind(), -1);
    EXPECT_FALSE(ToolSelections::GetInstance().HasSelection(8));
    EXPECT_EQ(DrawSelection(), Calls{});

    // The plan goes without telling the handler: each task's own notice
    // removes its marker, the only reference, while the task is notifying.
    auto other = std::make_unique<GamePlan>(world.side);
    ScenTask* scenTask = world.side->CreateSideTask(kTaskMove);
    scenTask->SetPlayerPlanIndex(2);
    GameTask* gone = other->AddTaskFromScenTask(*scenTask, false);
    gone->SetWaypoints({{50, 50}});
    handler->AddGameTask(gone);
    ASSERT_EQ(handler->GetOrderMarkers().size(), 1u);
    other.reset();
    EXPECT_TRUE(handler->GetOrderMarkers().empty());
}

// Equal starts keep the order in which the markers were made, whatever
// their addresses; the unit's orders that are live are those drawn for it.
TEST_F(OrderDrawingTest, MarkersWithEqualStartsKeepTheirOrderOfMaking)
{
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= 6; ++id)
        AddTask(id, kTaskMove, {{100 * id, 0}});
    for (const CPtr<GameAnimTask>& marker : handler->GetOrderMarkers())
        ids.push_back(marker->GetGameTask()->GetTaskID());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

// Of the unit's later-listed tasks, those that end the minute before a task
// starts precede it; without any, those that end last before it. The first
// leg of a task with preceding tasks starts at each of their ends.
TEST_F(OrderDrawingTest, ATasksFirstLegsStartWhereItsPrecedingTasksEnd)
{
    CPodDatabase& db = world.Db();
    const auto marker = [&](ScenRealForce* unit, int startMinute, int endMinute, const P& at) {
        ScenTask* task = ScenTask::Create(db);
        auto* group = AddNew<ScenForceGroup>(db);
        group->SetRootForce(unit);
        task->SetForceGroup(group);
        task->SetStartTime(Minutes(kStart, startMinute));
        task->SetEndTime(Minutes(kStart, endMinute));
        task->LoadWaypoints({at});
        CPtr<GameAnimTask> shown(new GameAnimTask(task, GameAnimTask::kUnitTask));
        shown->RefreshData();
        return shown;
    };
    ScenRealForce* unit = world.units[1];
    const CPtr<GameAnimTask> task = marker(unit, 60, 120, {900, 900});
    const CPtr<GameAnimTask> adjoining = marker(unit, 0, 59, {100, 100});
    const CPtr<GameAnimTask> earlier = marker(unit, 0, 40, {200, 200});
    const CPtr<GameAnimTask> otherUnit = marker(world.units[3], 0, 59, {300, 300});
    const CPtr<GameAnimTask> alsoAdjoining = marker(unit, 10, 59, {400, 400});
    const CPtr<GameAnimTask> lateEnding = marker(unit, 0, 50, {500, 500});
    const CPtr<GameAnimTask> sameEnd = marker(unit, 5, 50, {600, 600});
    using List = std::vector<CPtr<GameAnimTask>>;
    struct Case {
        List list;
        List expected;
    };
    const Case cases[] = {
        {{task, earlier, adjoining, otherUnit, alsoAdjoining}, {adjoining, alsoAdjoining}},
        {{task, earlier, lateEnding, otherUnit, sameEnd}, {lateEnding, sameEnd}},
        // Only the tasks listed after it count.
        {{adjoining, task, earlier}, {earlier}},
    };
    for (const Case& c : cases) {
        const size_t index = std::find(c.list.begin(), c.list.end(), task) - c.list.begin();
        List found;
        GameAnimTask::FindPrecedingTasks(c.list, index, found);
        EXPECT_EQ(found, c.expected) << index;
    }
    task->SetPrecedingTasks({adjoining, alsoAdjoining});
    task->RefreshWayPoints(true, nullptr);
    ASSERT_EQ(task->GetWayPoints().size(), 1u);
    EXPECT_EQ(task->GetWayPoints()[0]->GetData().GetLegs(),
              (std::vector<Leg>{{{100, 100}, {900, 900}}, {{400, 400}, {900, 900}}}));
}

// A bombardment shows a square twice the group's longest bombardment range,
// facing north, whatever its own extent and facing.
TEST_F(OrderDrawingTest, ABombardmentShowsASquareOfTwiceItsRange)
{
    GameTask* task = AddTask(1, kTaskBombard, {{500, 500}});
    task->SetFrontage(300);
    task->SetFacing(CPodFloat(1.0));
    ForceGroupValues* values = task->GetForceGroup().GetValues();
    ASSERT_NE(values, nullptr);
    values->maxBombardRange = 1500;
    handler->GameTaskChanged(task);
    const GameAnimTaskData& data = task->GetAnimTask()->GetData();
    EXPECT_EQ(data.GetShownFrontage(), 3000);
    EXPECT_EQ(data.GetShownDepth(), 3000);
    EXPECT_EQ(data.GetShownFacing(), CPodFloat(0.0));
}

// The pane's edits go into the order field by field; the shown extent
// follows at once only in a paused game, otherwise at the next refresh.
TEST_F(OrderDrawingTest, AnEditShowsItsExtentAtOnceOnlyWhilePaused)
{
    GameTask* task = AddTask(1, kTaskMove, {{100, 0}});
    GameAnimTaskData& data = task->GetAnimTask()->GetData();
    data.SetFrontage(700);
    data.SetAmbush(true);
    data.SetRest(2);
    data.SetMoveRate(1);
    scentest::Recorder notices;
    task->Attach(&notices);
    data.ApplyToGameTask(*task);
    EXPECT_EQ(task->GetFrontage(), 700);
    EXPECT_TRUE(task->GetAmbush());
    EXPECT_EQ(task->GetRestLevel(), 2);
    EXPECT_EQ(task->GetMoveRate(), 1);
    EXPECT_EQ(notices.codes, (std::vector<int>{GameTask::kNotifyEdited}));
    // Not a paused game: the shown frontage waits for the refresh.
    EXPECT_EQ(data.GetShownFrontage(), 0);
    handler->RefreshGameTasks();
    EXPECT_EQ(data.GetShownFrontage(), 700);
    task->Detach(&notices);

    document.reset();
    auto paused = std::make_unique<scentest::TestGameDocument>();
    handler = new GameAnimGameTaskHandler();
    paused->SetGameTaskHandler(handler);
    ASSERT_TRUE(paused->IsPaused());
    GameTask* other = AddTask(2, kTaskMove, {{100, 0}});
    GameAnimTaskData& shown = other->GetAnimTask()->GetData();
    shown.SetFrontage(900);
    shown.ApplyToGameTask(*other);
    EXPECT_EQ(shown.GetShownFrontage(), 900);
    plan.RemoveAllTasks(false);
}

// An objective marker is made for each scoring side task the player has
// received; one that stops scoring keeps its marker while it stays in the
// list, and loses it when it leaves the list. Its way-points have no legs,
// and it draws only its icons.
TEST_F(OrderDrawingTest, ObjectivesFollowThePlayersReceivedOrders)
{
    struct PlayerDocument : scentest::TestDocument {
        ScenCommand* GetPlayerCommand() const override { return command; }
        ScenSide* GetPlayerSide() const override { return side; }
        ScenCommand* command = nullptr;
        ScenSide* side = nullptr;
    };
    auto* playerDocument = new PlayerDocument();
    document.reset(playerDocument);
    handler = new GameAnimGameTaskHandler();
    document->SetGameTaskHandler(handler);
    CPodDatabase& db = world.Db();
    playerDocument->side = world.side;
    playerDocument->command = AddNew<ScenCommand>(db);
    playerDocument->command->SetSide(world.side);
    auto* human = AddNew<ScenHumanPlayer>(db);
    human->SetCommand(playerDocument->command);
    auto* orders = AddNew<ScenPlayerPlan>(db);
    orders->Initialise(human);
    human->SetPlayerPlan(orders);

    ScenTask* hill = scentest::AddSideTask(*world.side, kTaskDefend, world.units[0], {400, 400},
                                           kStart.GetMinutes(), kStart.GetMinutes(), kEnd.GetMinutes());
    hill->SetWaypoints({{300, 400}, {400, 400}});
    ScenTask* road = scentest::AddSideTask(*world.side, kTaskDefend, world.units[0], {800, 800},
                                           kStart.GetMinutes(), kStart.GetMinutes(), kEnd.GetMinutes());
    scentest::ObjectiveSetup points;
    points.completionPoints = 50;
    ScenVictoryCondition* hillScore = scentest::AddObjective(*world.side, *hill, points);
    scentest::AddObjective(*world.side, *road, {});
    orders->ReceiveOrders(0, nullptr, 0, 0, nullptr);
    ASSERT_EQ(orders->GetReceivedOrders().size(), world.side->GetTaskList().size());

    handler->MinuteUpdate();
    ASSERT_EQ(handler->GetTasks().size(), 1u);
    GameAnimTask& objective = *handler->GetTasks().front();
    EXPECT_EQ(objective.GetScenTask(), hill);
    EXPECT_EQ(objective.GetKind(), GameAnimTask::kObjective);
    ASSERT_EQ(objective.GetWayPoints().size(), 2u);
    EXPECT_TRUE(objective.GetWayPoints()[0]->GetData().GetLegs().empty());
    EXPECT_EQ(objective.GetWayPoints()[0]->GetData().GetIconCode(), 27);
    EXPECT_EQ(objective.GetWayPoints()[1]->GetData().GetIconCode(), kTaskDefend);
    EXPECT_NE(objective.GetData().GetObjectiveData(), nullptr);
    EXPECT_EQ(DrawSelection(), (Calls{"icon 0 at -7,-8", "icon 1 at -7,-8"}));

    hillScore->SetCompletionPoints(0);
    handler->MinuteUpdate();
    EXPECT_EQ(handler->GetTasks().size(), 1u);
    world.side->RemoveSideTask(hill);
    orders->ReceiveOrders(0, nullptr, 0, 0, nullptr);
    handler->MinuteUpdate();
    EXPECT_TRUE(handler->GetTasks().empty());
}

} // namespace
