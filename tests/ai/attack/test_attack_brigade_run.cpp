// A brigade ordered to attack across the river plans its attack and plays it
// out for six hours: the same seed gives the same digest every minute, a save
// at hour 3 reopened holds the state it was saved in, and games resumed from
// that save agree to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"
#include "support/StateDigest.h"

namespace {

using planworld::PlanningWorld;

constexpr int kHalf = 180;

struct BrigadeRun {
    explicit BrigadeRun(uint32_t seed)
    {
        const uint32_t now = w.Now().GetMinutes();
        ScenTask* order = scentest::AddSideTask(*w.allies, kTaskAttack, w.brigade, planworld::place::kObjective, now,
                                                now + 2 * kHalf, now + 2 * kHalf + 60);
        order->SetStatus(kTaskCurrent);
        for (ScenSide* side : {w.allies, w.axis}) {
            // The daily priorities a loaded game makes for each day.
            scentest::SizeToScenarioDays(*side);
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
        }
        ZRRandom::SetSeed(seed);
        // The side's order reaches the brigade at the game's start.
        started = w.Root().PrepareNewGame();
        // Its plan is scheduled at once rather than at the first re-planning.
        if (ScenMissionPlan* plan = started ? AttackPlan() : nullptr)
            planned = w.brigade->GetPlanScheduling()->ScheduleMission(plan, 2, 0, 0, nullptr);
    }

    // The brigade's current attack plan, or null.
    ScenMissionPlan* AttackPlan()
    {
        std::vector<CPodPtr<ScenMissionPlan>> plans;
        w.brigade->GetPlanScheduling()->GetCurrentMissionPlans(plans);
        for (const CPodPtr<ScenMissionPlan>& plan : plans)
            if (plan && plan->GetObjectiveTask() && plan->GetObjectiveTask()->GetType() == kTaskAttack)
                return plan.Get();
        return nullptr;
    }

    std::vector<std::string> Play(int minutes)
    {
        std::vector<std::string> lines;
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < minutes && driver.RunMinute(); ++minute)
            lines.push_back(scentest::ComputeStateDigest(w.Root()).ToString());
        return lines;
    }

    void Save()
    {
        w.builder->Save();
        savedSeed = ZRRandom::GetSeed();
    }

    // The save opened again on the planners' ground.
    void Reopen()
    {
        w.builder->Reopen();
        ScenScenario& root = w.Root();
        root.SetMap(w.map);
        root.SetTerrainTable(std::make_unique<MapTerrainTable>(w.map->GetTerrainTable()));
        MapTerrainTable* table = root.GetTerrainTable();
        root.ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
        ZRRandom::SetSeed(savedSeed);
    }

    PlanningWorld w;
    bool started = false;
    int planned = -1;
    int32_t savedSeed = 0;
};

TEST(AttackBrigadeRun, TheAttackAcrossTheRiverPlaysTheSameFromOneSeedAndFromOneSave)
{
    BrigadeRun first(1944);
    ASSERT_TRUE(first.started);
    ASSERT_EQ(first.planned, 0);
    ASSERT_NE(first.AttackPlan(), nullptr);
    // The battalions are given sub-attacks.
    int subAttacks = 0;
    for (const auto& entry : first.AttackPlan()->GetPlanTasks())
        if (const ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == kPlanTaskAttack)
            subAttacks += task->GetForce() && task->GetForce() != first.w.brigade ? 1 : 0;
    EXPECT_GE(subAttacks, 1);
    std::vector<std::string> uninterrupted = first.Play(kHalf);
    ASSERT_EQ(uninterrupted.size(), size_t(kHalf));
    first.Save();
    const std::vector<std::string> rest = first.Play(kHalf);
    ASSERT_EQ(rest.size(), size_t(kHalf));
    uninterrupted.insert(uninterrupted.end(), rest.begin(), rest.end());

    BrigadeRun second(1944);
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.Play(2 * kHalf), uninterrupted);

    first.Reopen();
    EXPECT_EQ(scentest::ComputeStateDigest(first.w.Root()).ToString(), uninterrupted[kHalf - 1]);
    ASSERT_TRUE(first.w.Root().ResumeSavedGame());
    const std::vector<std::string> resumed = first.Play(kHalf);
    first.Reopen();
    ASSERT_TRUE(first.w.Root().ResumeSavedGame());
    EXPECT_EQ(first.Play(kHalf), resumed);
    EXPECT_EQ(resumed.size(), size_t(kHalf));
    EXPECT_NE(resumed.front(), resumed.back());
}

} // namespace
