// The game event thread adds short-lived effects under the manager's lock
// while the interface thread steps and draws the objects: every effect is
// stepped, dies and is deleted once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRefreshContext.h"

namespace {

// Lives for three sub-steps, then kills itself.
class Effect : public GameAnimObject {
public:
    explicit Effect(std::atomic<int>& gone) : m_gone(gone) {}
    ~Effect() override { ++m_gone; }
    bool Refresh(GameAnimRefreshContext&) override
    {
        ++m_drawn;
        return true;
    }
    void StepUpdate() override
    {
        if (++m_steps == 3)
            Kill();
    }
    void MinuteUpdate() override {}

private:
    std::atomic<int>& m_gone;
    int m_steps = 0;
    int m_drawn = 0;
};

class NoDrawing : public GameAnimRefreshContext {
public:
    NoDrawing() : GameAnimRefreshContext(ZRMapViewOptions()) {}
    void SetDrawOffset(int32_t, int32_t) override {}
    void GetDrawOffset(int32_t& dx, int32_t& dy) override { dx = dy = 0; }
    void DrawRouteWhite(const RouteLeg&) override {}
    void DrawRouteYellow(const RouteLeg&) override {}
    void DrawRouteGreyOnBlue(const RouteLeg&) override {}
    void DrawRouteOliveOnBlue(const RouteLeg&) override {}
    void DrawRouteGrey(const RouteLeg&) override {}
    void DrawRouteOlive(const RouteLeg&) override {}
    void DrawWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawFrontageCircle(const GameAnimWayPointData&, const GameAnimTaskData&) override {}
    void DrawObjectiveCircle(const GameAnimWayPointData&) override {}
    void DrawSelectedWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawWayPointFrame(const GameAnimWayPointData&) override {}
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>&, const ZRPoint<int32_t>&, const ZRColor&, int16_t) override {}
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}
};

} // namespace

TEST(AnimManagerThreads, TheGameThreadAddsEffectsWhileTheInterfaceWalks)
{
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    constexpr int kEffects = 300;
    std::atomic<int> gone{0};
    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < kEffects; ++i) {
            manager.AddObject(new Effect(gone), i % 2 ? 500 : 512);
            if (i % 16 == 0)
                std::this_thread::yield();
        }
        done = true;
    });
    NoDrawing context;
    while (!done || !manager.GetObjects().empty()) {
        manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
        manager.Refresh(context);
    }
    game.join();
    EXPECT_EQ(gone.load(), kEffects);
    EXPECT_EQ(manager.NextSerial(), kEffects + 1);
    GameAnimManager::DestroyInstance();
}
