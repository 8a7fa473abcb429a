// A human player at the demo's 78th Division with No Staff Support: an order
// made in the game plan goes in at a minute boundary, as the send-orders
// action will put it, and the unit plans and carries it out; staff support
// then switches either way while the game runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/GameEventThread.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using scentest::OpenedGame;

constexpr const char* kDivisionHQ = "78th Infantry Division HQ";

ScenRealForce* Unit(CPodDatabase& database, const char* name)
{
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current(); unit && std::strcmp(unit->GetName(), name) == 0)
            return unit;
    return nullptr;
}

class NoticeCounter : public ZRObserver {
public:
    void Update(int code, void*) override
    {
        if (code == ScenHumanPlayer::kNotifyStaffSupportChanged)
            ++notices;
    }
    int notices = 0;
};

// Whether the unit's current task belongs to the mission it planned for the order.
bool CarriesOut(const ScenRealForce& unit, const ScenTask& order)
{
    const ScenTask* task = unit.GetCurrentTask();
    const ScenMissionPlan* mission = task ? task->GetMissionPlan() : nullptr;
    return mission && mission->GetBossTask() == &order;
}

TEST(HumanOrders, ANoStaffSupportPlayersOrderIsPlannedAndCarriedOutAndStaffSupportSwitchesBothWays)
{
    scentest::OpeningOptions options;
    options.programFolder = HALBERD_PROGRAM_DIR;
    options.seed = 1944;
    options.humanCommandHQ = kDivisionHQ;
    OpenedGame game(std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs", options);
    ScenHumanPlayer* player = game.GetHumanPlayer();
    ASSERT_NE(player, nullptr);
    player->Initialise(kDivisionHQ);
    ScenPlayerPlan* orders = player->GetPlayerPlan();
    ASSERT_NE(orders, nullptr);
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    game.SetGameRunning(true);
    NoticeCounter counter;
    player->Attach(&counter);

    GameEventThread driver;
    driver.Start();
    ASSERT_TRUE(driver.RunMinute());
    ScenRealForce* company = Unit(game.Database(), "A Coy, 5th Bn");
    ASSERT_NE(company, nullptr);
    ScenSide* side = company->GetSide();
    orders->RebuildForceGroups();
    ASSERT_EQ(orders->GetTopUnit(), side->GetOnMapRootForce());

    // The player's order, made in the game plan and sent at the minute boundary.
    const ZRDateTime now = game.Root().GetCurrentTime();
    GamePlan plan(side);
    side->CopyOnMapGroupToPlanOwn(plan);
    auto* task = new GameTask(&plan);
    task->GetForceGroup().SetRootForceWithMatchingSubordinates(company);
    task->SetType(kTaskDefend);
    task->SetStartTime(now);
    task->SetEndTime(now + ZRDuration(24 * 60));
    task->SetLocation(company->GetLocation() + ZRPoint<int32_t>(300, 300));
    task->MarkChanged(8);
    plan.AppendTask(task);
    GamePlan sent;
    plan.MakeSendCopy(sent);
    orders->RefreshFromGamePlan(sent);
    orders->SendOrders(&sent);
    ASSERT_EQ(orders->GetTasks().size(), 1u);
    ScenTask* order = orders->GetTasks()[0].Get();
    EXPECT_EQ(order->GetForce(), company);
    EXPECT_TRUE(company->IsInPlayerPlan());

    bool carried = false;
    for (int minute = 0; minute < 120 && !carried; ++minute) {
        ASSERT_TRUE(driver.RunMinute());
        carried = CarriesOut(*company, *order);
    }
    EXPECT_TRUE(carried);
    EXPECT_NE(company->GetOpPlan()->FindByBossTask(order), nullptr);

    // The staff takes over: the player's orders are cleared and the top unit
    // plans from its side's tasks again.
    CPtr<ScenTask> kept(order);
    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_TRUE(orders->GetTasks().empty());
    EXPECT_FALSE(company->IsInPlayerPlan());
    EXPECT_EQ(order->GetDatabase(), nullptr);
    for (int minute = 0; minute < 60; ++minute)
        ASSERT_TRUE(driver.RunMinute());
    EXPECT_FALSE(CarriesOut(*company, *order));
    EXPECT_NE(company->GetCurrentTask(), nullptr);

    // And back: the player holds no orders, so none goes out.
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_TRUE(orders->GetOrderedUnits().empty());
    EXPECT_FALSE(company->IsInPlayerPlan());
    EXPECT_EQ(counter.notices, 2);
    EXPECT_EQ(scentest::FindBrokenPlanLinks(game.Database()), std::vector<std::string>{});
    player->Detach(&counter);
    game.SetGameRunning(false);
}

} // namespace
