// The battle animation at the sizes a game gives it: a walk over 2,000
// top-level objects with a visitor that does nothing, a route leg of 50 points
// drawn through the map view's context, an explosion frame of 32 x 32
// blended onto the map; and on the demo scaled to a thousand units, all on a
// 1024 x 768 view, with 200 orders and a selected HQ showing its command
// lines: the animation's part of a frame, the minute update of the objects
// (the orders' refresh included) and one more order added. Without the orders
// and the selection: a sub-step of all units' handlers, every unit read again
// (RefreshAllUnits), the units alone drawn on the 1024 x 768 view; and one
// sub-step of a bombardment with six explosions alive.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchScaledGame.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/win32/Win32GameAnimAlphaSequence.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "platform/dc.h"
#include "display/tools/selection/ToolSelections.h"
#include "platform/image.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Its three overrides do no work, so the time of a walk over many of these is that of the walk
// itself.
class Still : public GameAnimObject {
public:
    bool Refresh(GameAnimRefreshContext&) override { return true; }
    void StepUpdate() override {}
    void MinuteUpdate() override {}
};

// One sub-step of a bombardment and the six explosions it has set off, each
// step on a fresh set.
void BM_BombardmentSubStepWithSixExplosions(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Drops what the pass before left, so each pass times one bombardment and its explosions
        // and not a growing set. The loaded game further down keeps its objects in this same
        // single manager, so the benchmarks that destroy the instance have to be registered, and
        // so run, before those that use MapWithOrders().
        GameAnimManager::DestroyInstance();
        GameAnimManager& manager = GameAnimManager::GetInstance();
        auto* bombardment = new GameAnimBombardment(ZRPoint<int32_t>(5000, 5000), 2, 6);
        manager.AddObject(bombardment, 512);
        bombardment->StepUpdate();
        // Five explosions are added by hand; the bombardment's own untimed step just above is
        // counted on for the sixth.
        for (int i = 0; i < 5; ++i)
            manager.AddObject(new GameAnimExplosion(6, 2, bombardment->PickImpactPoint(), false), 0);
        state.ResumeTiming();
        manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
    }
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_BombardmentSubStepWithSixExplosions)->Unit(benchmark::kMicrosecond);

void BM_WalkOver2000Objects(benchmark::State& state)
{
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    for (int i = 0; i < 2000; ++i)
        manager.AddObject(new Still(), (i % 10) * 128 - 512);
    DummyGameAnimObjectVisitor visitor;
    for (auto _ : state)
        manager.VisitObjects(visitor);
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_WalkOver2000Objects)->Unit(benchmark::kMicrosecond);

void BM_RouteLegOf50Points(benchmark::State& state)
{
    platform::Image map(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext context(dc, 0, 0, options);
    GameAnimRefreshContext::RouteLeg leg;
    // Pixel positions times 64, to go with scale step 6: a zigzag from (40, 275) for point 0 to
    // (922, 325) for point 49, so the whole leg lies inside the 1024 x 768 image.
    for (int i = 0; i < 50; ++i)
        leg.emplace_back((40 + i * 18) * 64, (300 + (i % 2 ? 25 : -25)) * 64);
    for (auto _ : state) {
        context.DrawRouteWhite(leg);
        // Makes the compiler treat the pixels as read, so the drawing can't be dropped as unused
        // work.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RouteLegOf50Points)->Unit(benchmark::kMicrosecond);

void BM_ExplosionFrame32Blended(benchmark::State& state)
{
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char pattern[] = "/tmp/halberd-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string base = std::string(pattern) + "/Sml1";
    platform::Image colour(32, 32, platform::RGB(255, 160, 40)), alpha(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Squared distance from the centre gives a round, fading spot: 255 at (16, 16), 191 at
            // (8, 16), and 0 from a distance of 16 pixels outwards, as at (0, 16).
            const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            const int a = d >= 256 ? 0 : 255 - d;
            alpha.SetColor(x, y, platform::RGB(a, a, a));
        }
    // The sequence finds its frames by name from base: 000.bmp holds the colours and 000A.bmp the
    // alpha of frame 0. Both must be on disk before the sequence is asked for its frames.
    platform::WriteBmpFile(colour, base + "000.bmp");
    platform::WriteBmpFile(alpha, base + "000A.bmp");
    Win32GameAnimAlphaSequence sequence(base, 32, 32, 16, 16);
    platform::Image map(512, 512, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(map);
    ZRMapViewOptions options;
    options.SetScaleStep(6);
    Win32GameAnimRefreshContext context(dc, 0, 0, options);
    // The count itself is not needed; asking for it here keeps what the sequence does on first use
    // out of the timed loop.
    sequence.GetFrameCount();
    for (auto _ : state) {
        sequence.Draw(0, ZRPoint<int32_t>(200 * 64, 200 * 64), context);
        benchmark::ClobberMemory();
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_ExplosionFrame32Blended)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The scaled demo loaded for a player of its first side, 200 of the side's
// units with a Move order each, and an HQ selected.
class OrdersOnTheMap {
public:
    // A step that fails returns early with orders still 0, so IsReady() stays false and the
    // benchmarks report an error instead of timing a half-built map. The false leaves the side's
    // groups as the demo has them.
    OrdersOnTheMap() : game(false)
    {
        if (!game.IsOpen())
            return;
        player = game.LoadHumanPlayersGame();
        if (!player)
            return;
        handler = game.document->GetGameTaskHandler();
        GamePlan* plan = game.document->GetGamePlan();
        if (!handler || !plan)
            return;
        ScenSide* side = game.document->GetPlayerSide();
        for (CPodClassIterator<ScenRealForce> it(*game.document->GetScenarioDatabase()); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            // Only units of the player's side that have an animation object count, since the
            // selection below needs one from the HQ.
            if (!unit || unit->GetSide() != side || !unit->GetAnimForce())
                continue;
            // The first unit with subordinates becomes the HQ. Later ones with subordinates go
            // nowhere, and units without any are the candidates for orders.
            if (!hq && !unit->GetSubordinates().empty())
                hq = unit;
            else if (unit->GetSubordinates().empty())
                units.push_back(unit);
        }
        // A unit the plan makes no task for is passed over and the next one tried, so the loop may
        // look at more than 200 units; it ends short of 200 orders only when the units run out.
        for (size_t i = 0; i < units.size() && orders < 200; ++i) {
            const ZRPoint<int32_t> at = units[i]->GetLocation();
            GameTask* task = plan->CreateTaskForSelection(kTaskMove, ZRPoint<int32_t>(at.GetX() + 1600, at.GetY()),
                                                          {units[i]}, {}, false);
            if (!task)
                continue;
            // A bent route that ends at the task's own location: a unit at (5000, 5000) goes by
            // (5800, 5400) to (6600, 5000). It is set before the handler gets the task, so the
            // route is there when the handler first sees it.
            task->SetWaypoints({ZRPoint<int32_t>(at.GetX() + 800, at.GetY() + 400),
                                ZRPoint<int32_t>(at.GetX() + 1600, at.GetY())});
            handler->AddGameTask(task);
            ++orders;
        }
        if (hq)
            ToolSelections::GetInstance().Select(ToolSelectedForce(hq->GetAnimForce(), 4));
    }
    bool IsReady() const { return hq && orders == 200; }

    // Declared first and so destroyed last: the player is released before the game goes. handler,
    // hq and units are plain pointers into the game and are valid only while it lives.
    scaleddemo::ScaledDemoGame game;
    CPtr<ScenHumanPlayer> player;
    GameAnimGameTaskHandler* handler = nullptr;
    ScenRealForce* hq = nullptr;
    std::vector<ScenRealForce*> units;
    int orders = 0;
};

OrdersOnTheMap& MapWithOrders()
{
    // Built once, on the first call, which the benchmarks make before their timed loops. They all
    // share its orders and selection, so a benchmark that changes either has to put it back.
    static OrdersOnTheMap map;
    return map;
}

void BM_FrameWith200OrdersAndASelectedHQ(benchmark::State& state)
{
    OrdersOnTheMap& map = MapWithOrders();
    if (!map.IsReady()) {
        state.SkipWithError("the scaled demo did not open with its orders");
        return;
    }
    platform::Image screen(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(screen);
    ZRMapViewOptions options;
    // The whole map on the screen.
    options.SetScaleStep(5);
    options.SetTasks(true);
    options.SetObjectives(true);
    for (auto _ : state) {
        // Made anew for each frame, so its construction is part of the time.
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        GameAnimManager::GetInstance().Refresh(context);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWith200OrdersAndASelectedHQ)->Unit(benchmark::kMillisecond);

void BM_MinuteUpdateWith200Orders(benchmark::State& state)
{
    OrdersOnTheMap& map = MapWithOrders();
    if (!map.IsReady()) {
        state.SkipWithError("the scaled demo did not open with its orders");
        return;
    }
    // Calls the objects directly and not through the manager's Update, so only their own minute
    // work is timed.
    for (auto _ : state)
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects())
            object->MinuteUpdate();
}
BENCHMARK(BM_MinuteUpdateWith200Orders)->Unit(benchmark::kMillisecond);

void BM_AddOneMoreOrder(benchmark::State& state)
{
    OrdersOnTheMap& map = MapWithOrders();
    // Orders are handed out from the front of units. With none refused, units 0 to 199 have one,
    // and the last of 201 or more is still free.
    if (!map.IsReady() || map.units.size() <= 200) {
        state.SkipWithError("the scaled demo did not open with its orders");
        return;
    }
    GamePlan& plan = *map.game.document->GetGamePlan();
    ScenRealForce* unit = map.units.back();
    const ZRPoint<int32_t> at = unit->GetLocation();
    for (auto _ : state) {
        // Only the handler's AddGameTask is timed; making the task and removing it are not. The
        // removal brings the plan back to its 200 orders, both for the next pass and for the
        // benchmarks that follow.
        state.PauseTiming();
        GameTask* task = plan.CreateTaskForSelection(kTaskMove, ZRPoint<int32_t>(at.GetX() + 1600, at.GetY()),
                                                     {unit}, {}, false);
        state.ResumeTiming();
        map.handler->AddGameTask(task);
        state.PauseTiming();
        plan.RemoveTask(task, true, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddOneMoreOrder)->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmarks below this line run as well: BENCHMARK registers them during static
// initialisation, before main starts.
BENCHMARK_MAIN();

namespace {

size_t CountAnimatedUnits(scaleddemo::ScaledDemoGame& game)
{
    size_t n = 0;
    // A side without an animation handler adds nothing to the count.
    for (CPodClassIterator<ScenSide> it(*game.document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (GameAnimRealForceHandler* units = it.Current() ? it.Current()->GetRealForceAnimHandler() : nullptr)
            n += units->GetUnits().size();
    return n;
}

// The same game, its thousand units counted; the orders stay.
scaleddemo::ScaledDemoGame* ThousandUnits(benchmark::State& state)
{
    OrdersOnTheMap& map = MapWithOrders();
    // Fewer than a thousand animated units is an error, and the null return tells the caller to
    // leave before its timed loop.
    if (!map.IsReady() || CountAnimatedUnits(map.game) < 1000) {
        state.SkipWithError("the scaled demo did not open with its thousand units");
        return nullptr;
    }
    state.counters["units"] = double(CountAnimatedUnits(map.game));
    return &map.game;
}

void BM_SubStepOfAllUnits(benchmark::State& state)
{
    if (!ThousandUnits(state))
        return;
    for (auto _ : state)
        GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr);
}
BENCHMARK(BM_SubStepOfAllUnits)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllUnits(benchmark::State& state)
{
    scaleddemo::ScaledDemoGame* game = ThousandUnits(state);
    if (!game)
        return;
    // The walk over the sides is timed too, but it is small beside the refresh of their units.
    for (auto _ : state)
        for (CPodClassIterator<ScenSide> it(*game->document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
            if (GameAnimRealForceHandler* units = it.Current() ? it.Current()->GetRealForceAnimHandler() : nullptr)
                units->RefreshAllUnits(true);
}
BENCHMARK(BM_RefreshAllUnits)->Unit(benchmark::kMillisecond);

// The units alone: no orders or objectives shown, nothing selected, the real
// units of every side.
void BM_FrameOfAThousandUnits(benchmark::State& state)
{
    if (!ThousandUnits(state))
        return;
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    platform::Image screen(1024, 768, platform::RGB(92, 120, 70));
    platform::DeviceContext dc(screen);
    ZRMapViewOptions options;
    options.SetScaleStep(5);
    // The 200 orders are still in the manager; these options only keep them and their objectives
    // from being drawn.
    options.SetTasks(false);
    options.SetObjectives(false);
    options.SetPerspective(1);
    for (auto _ : state) {
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        GameAnimManager::GetInstance().Refresh(context);
        benchmark::ClobberMemory();
    }
    // Puts the HQ back as the constructor selected it. The library may call this function several
    // times to settle the number of iterations, and other benchmarks share the selection.
    if (MapWithOrders().hq)
        ToolSelections::GetInstance().Select(ToolSelectedForce(MapWithOrders().hq->GetAnimForce(), 4));
}
BENCHMARK(BM_FrameOfAThousandUnits)->Unit(benchmark::kMillisecond);

} // namespace
