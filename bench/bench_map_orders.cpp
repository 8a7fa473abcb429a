// Orders given on the demo's map, the drawing excluded: a single click on a
// stack of the player's units, a drag step with twenty way-points selected, a
// dragged way-point dropped (the order's change and the markers' refresh
// included), and a Move click with a battalion selected up to the plan's
// change notice.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/app/documents/DocumentTestSupport.h"
#include "BenchDemoGame.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/documents/Win32GameDocument.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/animation/GameAnimTask.h"
#include "display/animation/win32/Win32GameAnimForce.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNNetwork.h"

namespace {

// Answers that it has no client area and ignores redraws, which keeps drawing out of the measured
// times.
class OrdersBenchView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

// The demo loaded once, its animation built, a battalion of the player's on
// top of its stack found.
class MapOrdersDemo {
public:
    // Each early return leaves the battalion null, which IsReady reports; the benchmarks then skip
    // with an error instead of stopping the program.
    MapOrdersDemo()
    {
        document = CreateGameDocumentForScenario(folder.Demo());
        if (!document)
            return;
        CPodDatabase& database = *document->GetScenarioDatabase();
        ScenCommand* command = benchgame::LoadDemoAsDivision(*document, true);
        if (!command)
            return;
        Win32GameAnimForce::Install();
        GameAnimObjectBuilder(command->GetSide()).BuildForSide();
        view.SetPerspective(0);
        // Step 2 goes with the shift by 2 in At: the two must be changed together, or clicks miss
        // the units they are aimed at.
        view.SetScaleStep(2);
        for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd() && !battalion; it.Next()) {
            ScenRealForce* unit = it.Current();
            GameAnimForce* shown = unit ? unit->GetAnimForce() : nullptr;
            // Passes over units without an animation object, units of the other side and units
            // that have subordinates.
            if (!shown || unit->GetSide() != command->GetSide() || !unit->GetSubordinates().empty())
                continue;
            std::vector<ToolSelectedObject> found;
            ToolSelections::GetInstance().FindForcesAt(&view, shown->GetDisplayPosition(), 2, found);
            // More than one hit means a stack, and the last hit has to be this unit. If the search
            // finds A and then B at a place, B is taken and A is not.
            if (found.size() > 1 && ToolSelectedForce::ForceOf(found.back()) == shown)
                battalion = unit;
        }
    }
    bool IsReady() const { return battalion != nullptr; }
    // Turns a map position into a view position by dividing by 4: 4803 becomes 1200. Map points
    // less than 4 apart can therefore give the same event. The quotient must fit 16 bits. The
    // event points to this object's view, so it must not outlive it.
    ToolEvent At(const ZRPoint<int32_t>& point)
    {
        ToolEvent event;
        event.x = static_cast<int16_t>(point.GetX() >> 2);
        event.y = static_cast<int16_t>(point.GetY() >> 2);
        event.view = &view;
        return event;
    }
    // Needs IsReady to be true, as the battalion is used without a check.
    ZRPoint<int32_t> Where() const { return battalion->GetAnimForce()->GetDisplayPosition(); }

    documenttest::ProgramFolder folder;
    GNSinglePlayerNetwork network{false};
    // Declared after the folder and the network, so the document is destroyed before them.
    std::unique_ptr<Win32GameDocument> document;
    OrdersBenchView view;
    ScenRealForce* battalion = nullptr;
};

// Loaded on the first call and shared by the benchmarks here. Each one that gives an order must
// therefore remove it and clear the selection when done. A failed load is not tried again.
MapOrdersDemo& OrdersDemo()
{
    static MapOrdersDemo demo;
    return demo;
}

// The battalion's order with the way-points given, its marker shown.
GameTask* OrderWithWayPoints(MapOrdersDemo& demo, int count)
{
    ToolSelections& selection = ToolSelections::GetInstance();
    // PlaceTask is not told which unit to use and works on the selection, so the battalion has to
    // be the only thing selected.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    selection.Select(ToolSelectedForce(demo.battalion->GetAnimForce(), 4));
    ToolNewTask tool(kTaskMove);
    GameTask* order = tool.PlaceTask(ZRPoint<int32_t>(demo.Where().GetX() + 1500, demo.Where().GetY()));
    if (!order)
        return nullptr;
    std::vector<ZRPoint<int32_t>> points;
    for (int i = 0; i < count; ++i)
        points.push_back(ZRPoint<int32_t>(demo.Where().GetX() + 200 + 100 * i, demo.Where().GetY() + 300));
    order->SetWaypoints(points);
    // Comes after SetWaypoints because the callers then read the way-point markers from the
    // order's animation task.
    GameAnimGameTaskHandler::Current()->AddGameTask(order);
    return order;
}

void BM_SingleClickOnAStack(benchmark::State& state)
{
    MapOrdersDemo& demo = OrdersDemo();
    if (!demo.IsReady()) {
        state.SkipWithError("the demo did not load");
        return;
    }
    ToolArrow tool;
    const ToolEvent click = demo.At(demo.Where());
    for (auto _ : state)
        tool.OnLeftSingleClick(click);
    // The notice for the changed selection is delivered here, after the loop, so its cost is not
    // part of the click.
    ToolSelections::DeliverChangeNotice();
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
}
BENCHMARK(BM_SingleClickOnAStack)->Unit(benchmark::kMicrosecond);

void BM_DragStepWithTwentyWayPoints(benchmark::State& state)
{
    MapOrdersDemo& demo = OrdersDemo();
    // Readiness is tested first because OrderWithWayPoints uses the battalion at once.
    GameTask* order = demo.IsReady() ? OrderWithWayPoints(demo, 20) : nullptr;
    if (!order) {
        state.SkipWithError("no order");
        return;
    }
    ToolSelections& selection = ToolSelections::GetInstance();
    // OrderWithWayPoints leaves the battalion selected; it has to go so that only way-points are
    // dragged.
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    for (const CPtr<GameAnimWayPoint>& point : order->GetAnimTask()->GetWayPoints())
        selection.Select(ToolSelectedWayPoint(point.Get(), 14));
    ToolArrow tool;
    const ZRPoint<int32_t> from = order->GetWaypoint(0);
    tool.OnLeftDragBegin(demo.At(from));
    int step = 0;
    for (auto _ : state) {
        // Runs through 1 to 63 and then 0. One step is 4 map units, exactly one unit after the
        // division in At, so each drag event differs from the one before.
        step = (step + 1) & 63;
        tool.OnLeftDrag(demo.At(ZRPoint<int32_t>(from.GetX() + 4 * step, from.GetY())));
    }
    state.counters["selected"] = static_cast<double>(selection.GetSelectedTaskObjects().size());
    // The drag is never ended through the tool, so its flag is cleared by hand. The order is then
    // removed for the next benchmark to start without one.
    selection.SetDraggingTaskObjects(false);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    demo.document->GetGamePlan()->RemoveTaskOfForce(demo.battalion);
}
BENCHMARK(BM_DragStepWithTwentyWayPoints)->Unit(benchmark::kMicrosecond);

void BM_DropADraggedWayPoint(benchmark::State& state)
{
    MapOrdersDemo& demo = OrdersDemo();
    GameTask* order = demo.IsReady() ? OrderWithWayPoints(demo, 3) : nullptr;
    if (!order) {
        state.SkipWithError("no order");
        return;
    }
    ToolSelections& selection = ToolSelections::GetInstance();
    ToolArrow tool;
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        // The marker and its position are fetched anew each time, since the drop before has
        // changed the order and refreshed its markers.
        selection.Select(ToolSelectedWayPoint(order->GetAnimTask()->GetWayPoints()[1].Get(), 14));
        const ZRPoint<int32_t> from = order->GetWaypoint(1);
        // Moves the middle way-point by 400 and, in the next iteration, back by 400, so it does
        // not wander off over a long run.
        const ZRPoint<int32_t> to(from.GetX(), from.GetY() + (back ? -400 : 400));
        back = !back;
        tool.OnLeftDragBegin(demo.At(from));
        tool.OnLeftDrag(demo.At(to));
        // Selecting, beginning the drag and moving are untimed; only the drop itself is measured.
        state.ResumeTiming();
        tool.OnLeftDragEnd(demo.At(to));
    }
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
    demo.document->GetGamePlan()->RemoveTaskOfForce(demo.battalion);
}
BENCHMARK(BM_DropADraggedWayPoint)->Unit(benchmark::kMicrosecond);

void BM_MoveClickWithABattalionSelected(benchmark::State& state)
{
    MapOrdersDemo& demo = OrdersDemo();
    if (!demo.IsReady()) {
        state.SkipWithError("the demo did not load");
        return;
    }
    ToolSelections& selection = ToolSelections::GetInstance();
    GamePlan& plan = *demo.document->GetGamePlan();
    ToolNewTask tool(kTaskMove);
    const ZRPoint<int32_t> target(demo.Where().GetX() + 1500, demo.Where().GetY());
    for (auto _ : state) {
        state.PauseTiming();
        // Without removing the last order and selecting the battalion again, later clicks would
        // meet a unit that already has an order and a selection changed by the click before.
        plan.RemoveTaskOfForce(demo.battalion);
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        selection.Select(ToolSelectedForce(demo.battalion->GetAnimForce(), 4));
        state.ResumeTiming();
        benchmark::DoNotOptimize(tool.PlaceTask(target));
    }
    // The last timed click leaves an order behind, which must not reach the next user of the
    // shared demo.
    plan.RemoveTaskOfForce(demo.battalion);
    selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
}
BENCHMARK(BM_MoveClickWithABattalionSelected)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
