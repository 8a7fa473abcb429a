// A unit freed on the game thread before its queued notices reach the
// interface thread is never read: not by the notices, not by its symbol's end.
#include <gtest/gtest.h>

#include "../../../foundation/threads/WorkerThread.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "scenario/units/ScenRealForce.h"

TEST(FreedUnits, AUnitFreedOnTheGameThreadIsReadNeitherByItsQueuedNoticesNorByItsSymbolsEnd)
{
    DrainMainThread();
    GameAnimManager::DestroyInstance();
    GameAnimManager& manager = GameAnimManager::GetInstance();
    // The first symbol hears its unit's status and deletion after the unit is
    // gone; the second is deleted itself before its unit's end is delivered.
    auto* heard = new ScenRealForce;
    auto* unheard = new ScenRealForce;
    auto* listener = new GameAnimForce(heard, &manager);
    auto* dropped = new GameAnimForce(unheard, &manager);
    WorkerThread game([&](WorkerThread&) {
        heard->Notify(kNotifyUnitStatusSet, heard);
        heard->Notify(kNotifyUnitDeleted, heard);
        delete heard;
        delete unheard;
    });
    game.Start();
    ASSERT_TRUE(WaitUntil([&] { return !game.IsRunning(); }));
    EXPECT_GT(ZRDeferredNotifications::Count(), 0u);
    delete dropped;
    ZRDeferredNotifications::Deliver();
    EXPECT_EQ(ZRDeferredNotifications::Count(), 0u);
    EXPECT_EQ(listener->GetForce(), nullptr);
    EXPECT_TRUE(listener->IsDead()) << "the deletion reads nothing and is still heard";
    delete listener;
    GameAnimManager::DestroyInstance();
}
