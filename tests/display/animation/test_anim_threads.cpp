// The game event thread adds short-lived effects under the manager's lock
// while the interface thread steps and draws the objects: every effect is
// stepped, dies and is deleted once. A unit's moves begin on the game thread
// while the map draws it, and a tracer's firer goes in mid-flight.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../../scenario/model/VictoryTestSupport.h"
#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "foundation/base/Thread.h"
#include "display/animation/GameAnimRefreshContext.h"

namespace {

// Lives for three sub-steps, then kills itself.
class Effect : public GameAnimObject {
public:
    // The counter outlives the effects and is shared by all of them. Counting in the destructor
    // reveals an effect that is never deleted, as the total then falls short.
    explicit Effect(std::atomic<int>& gone) : m_gone(gone) {}
    ~Effect() override { ++m_gone; }
    bool Refresh(GameAnimRefreshContext&) override
    {
        // Plain integers are enough for the draws and steps, because in this test one thread makes
        // both kinds of call.
        ++m_drawn;
        return true;
    }
    void StepUpdate() override
    {
        // The third step only marks the effect dead; a later walk deletes it. An effect therefore
        // needs at least one walk more than its three steps.
        if (++m_steps == 3)
            Kill();
    }
    void MinuteUpdate() override {}

private:
    std::atomic<int>& m_gone;
    int m_steps = 0;
    int m_drawn = 0;
};

// Lets the objects run their own Refresh with no screen behind it, so the tests exercise the
// locking and lifetimes alone.
class NoDrawing : public GameAnimRefreshContext {
public:
    NoDrawing() : GameAnimRefreshContext(ZRMapViewOptions()) {}
    void SetDrawOffset(int32_t, int32_t) override {}
    // Both outputs must be written, or a caller would go on with uninitialised values.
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
            // Odd effects go to layer 500 and even ones to 512, so new entries are also inserted
            // ahead of existing ones while the other thread walks.
            manager.AddObject(new Effect(gone), i % 2 ? 500 : 512);
            if (i % 16 == 0)
                std::this_thread::yield();
        }
        // Set after the last AddObject, so a reader that sees it true knows that no further effect
        // will come.
        done = true;
    });
    NoDrawing context;
    // The flag is tested before the list. The other way round, the list could be found empty just
    // before the last effect arrives and the loop would end too early.
    while (!done || !manager.GetObjects().empty()) {
        manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
        manager.Refresh(context);
    }
    // The thread uses the locals above by reference, so it must have finished before they go;
    // destroying a joinable std::thread would also end the program.
    game.join();
    EXPECT_EQ(gone.load(), kEffects);
    // The 300 effects took the serials 1 to 300 and the next is 301, so none was skipped or handed
    // out twice.
    EXPECT_EQ(manager.NextSerial(), kEffects + 1);
    GameAnimManager::DestroyInstance();
}

namespace {

class MoveWhileDrawn : public victorytest::VictoryFixture {
protected:
    // TearDown runs before the fixture is destroyed, so the symbol made over hq goes first.
    void TearDown() override { GameAnimManager::DestroyInstance(); }
};

} // namespace

TEST_F(MoveWhileDrawn, TheGameThreadBeginsMovesWhileTheMapDrawsTheUnit)
{
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    auto* unit = new GameAnimForce(hq, &manager);
    manager.AddObject(unit, 0);
    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < 2000; ++i) {
            // The value cycles through 0, 1 and 2 and is there to be replaced: BeginMove, called
            // straight after it, must put the unit's own activity in its place.
            unit->SetMotionState(i % 3);
            unit->BeginMove();
            unit->SetShown(i % 2 == 0);
        }
        done = true;
    });
    NoDrawing context;
    while (!done) {
        manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
        manager.Refresh(context);
        // The position is read under the lock because the game thread may be starting a move. The
        // lock ends with each turn of the loop, which lets that thread in.
        ThreadResourceLock lock(manager.GetLock(), true);
        (void)unit->GetDisplayPosition();
    }
    game.join();
    // Checked only after the join, when nothing can change the state any more.
    EXPECT_EQ(unit->GetMotionState(), hq->GetActivityKind()) << "the move reads the unit's activity";
}

TEST(TracerThreads, AFirerDeletedInMidFlightLeavesTheTracerDrawingNothing)
{
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    // The firer is never added to the manager, so the test owns it and the game thread can delete
    // it without a second deletion later.
    auto* firer = new GameAnimForce();
    firer->SetMovement(ZRPoint<int32_t>(10, 10), ZRPoint<int32_t>(10, 10));
    auto* tracer = new GameAnimFiring(firer, ZRPoint<int32_t>(500, 500), 1, 1);
    manager.AddObject(tracer, 500);
    std::thread game([&] {
        std::this_thread::yield();
        // Holding the lock keeps the deletion from falling in the middle of a draw that reads the
        // firer.
        ThreadResourceLock lock(manager.GetLock(), true);
        delete firer;
    });
    NoDrawing context;
    // Draws without sub-steps do not use up the tracer's life, so the deletion can fall before,
    // between or after them while the tracer is still in flight.
    for (int i = 0; i < 200; ++i)
        manager.Refresh(context);
    game.join();
    EXPECT_EQ(tracer->GetFirer(), nullptr);
    // The eighth step ends the tracer but leaves it in the list; the Refresh that follows is the
    // walk that deletes it.
    for (int step = 0; step < 8; ++step)
        manager.Update(GameAnimManager::kNotifySubStepDone, nullptr);
    manager.Refresh(context);
    EXPECT_TRUE(manager.GetObjects().empty());
    GameAnimManager::DestroyInstance();
}
