// The route tool's searches and the sight tools' lines and areas, run on the
// test's thread as the user interface runs them while the demo plays on the
// game's own thread: the game's minutes stay those of the minute driver, and
// (under ThreadSanitizer) nothing is read or written beside a game cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../app/gameloop/LoopTestSupport.h"
#include "app/documents/GameDocument.h"
#include "app/documents/GameEventThread.h"
#include "display/tools/MapTools.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNNetwork.h"
#include "support/GameOpening.h"
#include "support/HeadlessDemo.h"

namespace {

using P = ZRPoint<int32_t>;
using looptest::PumpUntil;
using scentest::HeadlessDemo;

constexpr int32_t kSeed = 4711;
constexpr int kMinutes = 1;

class QueryView : public ToolView {
public:
    void Redraw() override {}
    bool HasClientArea() const override { return false; }
};

ToolEvent ClickAt(QueryView& view, const P& point)
{
    ToolEvent event;
    event.x = static_cast<int16_t>(point.GetX() >> view.GetScaleStep());
    event.y = static_cast<int16_t>(point.GetY() >> view.GetScaleStep());
    event.view = &view;
    return event;
}

// The digest of each minute the game thread completes, as 9003 arrives; the
// game pauses after the last.
class MinuteDigests : public ZRObserver {
public:
    MinuteDigests(HeadlessDemo& demo, GameDocument& document) : demo(demo), document(document) {}
    void Update(int code, void*) override
    {
        subSteps += code == GameEventThread::kSubStepDone ? 1 : 0;
        if (code != GameEventThread::kMinuteDoneAfter || digests.size() >= size_t(kMinutes))
            return;
        digests.push_back(demo.AfterMinute());
        if (digests.size() == size_t(kMinutes))
            document.SetGameSpeed(0);
        else
            demo.BeforeMinute();
    }
    HeadlessDemo& demo;
    GameDocument& document;
    std::vector<std::string> digests;
    int subSteps = 0;
};

TEST(ToolQueriesBesideTheGame, RoutesAndSightRunWhileTheGamePlaysAndChangeNoMinute)
{
    std::vector<std::string> expected;
    {
        HeadlessDemo demo(HALBERD_PROGRAM_DIR, kSeed);
        expected = demo.Run(kMinutes);
    }
    ASSERT_EQ(expected.size(), size_t(kMinutes));

    platform::ManualClock clock(1000);
    platform::ScopedClock scopedClock(clock);
    GNSinglePlayerNetwork network(false);
    HeadlessDemo demo(HALBERD_PROGRAM_DIR, kSeed);
    GameDocument& document = demo.Game();
    ASSERT_NE(ScenScenario::Get(), nullptr);
    const ZRSize<int32_t> size = ScenScenario::Get()->GetMap()->GetSize();
    const P west(size.GetX() / 10, size.GetY() / 2), east(size.GetX() * 9 / 10, size.GetY() / 2);
    const P middle(size.GetX() / 2, size.GetY() / 2);

    QueryView view;
    ToolSelections::GetInstance();
    auto route = std::make_unique<ToolPath>(0, 1);
    MinuteDigests watcher(demo, document);
    document.Attach(&watcher);
    document.StartGameLoop();
    demo.BeforeMinute();
    document.SetGameSpeed(2);

    int rounds = 0, routes = 0, lines = 0, areas = 0, seen = 0;
    // Once a sub-step has been delivered the game thread runs the next, so
    // every round of queries below may meet one.
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (watcher.subSteps == seen)
                return watcher.digests.size() == size_t(kMinutes);
            seen = watcher.subSteps;
            route->OnLeftClick(ClickAt(view, west));
            route->OnLeftClick(ClickAt(view, east));
            if (const ToolPathDisplay* shown = ToolSelections::GetInstance().GetRouteDisplay()) {
                const ToolReachedCells& cells = shown->GetReachedCells();
                const int32_t c = cells.cellSize > 0 ? cells.cellSize : 1;
                routes += cells.IsReached(west.GetX() / c, west.GetY() / c) ? 1 : 0;
            }
            lines += ToolLOS::ComputeLine(middle, P(middle.GetX() + 3000, middle.GetY() + 2000)).empty() ? 0 : 1;
            if (rounds % 8 == 0)
                areas += ToolLOSArea::ComputeArea(middle).empty() ? 0 : 1;
            ++rounds;
            return watcher.digests.size() == size_t(kMinutes);
        },
        600000));
    document.StopGame();
    document.Detach(&watcher);
    route.reset();
    maptools::ResetTools();
    ToolSelections::ReleaseInstance();

    EXPECT_GT(rounds, 10);
    EXPECT_EQ(routes, rounds) << "every route reaches its own start cell";
    EXPECT_EQ(lines, rounds);
    EXPECT_GT(areas, 0);
    for (int minute = 0; minute < kMinutes; ++minute)
        ASSERT_EQ(watcher.digests[minute], expected[minute]) << "minute " << minute + 1;
}

} // namespace
