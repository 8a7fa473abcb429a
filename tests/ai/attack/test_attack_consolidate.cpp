// An attack on an objective already reached: the headquarters secures it,
// says so and holds there; and the point at which a force joins a route.
#include <gtest/gtest.h>

#include <string>

#include "AttackFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "simulation/ScenReport.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using namespace attacktest;

class AttackConsolidation : public AttackTest {};

// Calls the consolidation directly and checks each thing it leaves behind: the player's report,
// the history entry, the cleared assault and the Defend that replaces the attack.
TEST_F(AttackConsolidation, AReachedObjectiveIsSecuredReportedAndHeld)
{
    auto* command = new ScenCommand();
    // The report needs someone to receive it, so the headquarters is put under a command that a
    // human player holds.
    db.Add(command);
    ScenCommand::SetCommandInTree(hq, command);
    auto* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetName("Player");
    player->SetCommand(command);

    ScenMissionPlan* plan = OwnAttack();
    ScenTask* mission = plan->GetMissionTask();
    hq->SetLocation(mission->GetLocation());
    // A leftover of the attack. The loop over the plan's tasks below compares it by address only
    // and never reads it, so it may be gone by then.
    ScenTask* old = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 100, {hq});
    ASSERT_NE(old, nullptr);
    // Counted just before the call, so that only a report made by the consolidation can raise it.
    const size_t reports = player->GetReports().size();
    // The Defend is handed to its doctrine as the plan's work task.
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);

    const int r = PlanAttack::GetInstance()->ConsolidateOnObjective(plan, 2, 1, 0);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(player->GetReports().size(), reports + 1);
    EXPECT_EQ(std::string(player->GetReports().back()->GetText()),
              "Sir, " + std::string(hq->GetName()) + " is now securing the objective. ");
    const UnitActionHistory* history = hq->GetActionHistory();
    ASSERT_NE(history, nullptr);
    // The entry may stand anywhere in the history, so other entries before or after it do no harm.
    bool securing = false;
    for (int i = 0; i < history->GetCount(); ++i)
        securing = securing || history->GetEntry(i).GetActionCode() == 20;
    EXPECT_TRUE(securing);
    for (const auto& entry : plan->GetPlanTasks())
        EXPECT_NE(entry.Get(), old);
    EXPECT_EQ(defend.calls, 1);
    // Fetched again because the plan's mission is now the Defend; the earlier pointer stands for
    // the attack.
    ScenTask* current = plan->GetMissionTask();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetType(), kTaskDefend);
    EXPECT_EQ(current->GetLocation(), plan->GetObjectiveTask()->GetLocation());
    EXPECT_EQ(current->GetEndTime(), plan->GetObjectiveTask()->GetEndTime());
}

TEST_F(AttackConsolidation, ARouteIsJoinedAtItsNearestPointAheadUnlessTheSubGroupKeepsItsPlace)
{
    ScenMissionPlan* plan = OwnAttack();
    ScenTask* mission = plan->GetMissionTask();
    ScenTask* other = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 100, {hq});
    mission->SetRouteJoinIndex(other, ZRPoint<int32_t>(500, 500));
    EXPECT_EQ(mission->GetRoute().GetRouteOutput().GetStartJoinIndex(), 0); // no route

    FPRouteOutput route;
    // The route doubles back, so points 1 and 3 are the same place, about 112 m from (1100, 50).
    for (const int x : {0, 1000, 2000, 1000, 3000})
        route.GetPoints().push_back(ZRPoint<int32_t>(x, 0));
    mission->SetRoute(route);
    mission->SetRouteJoinIndex(other, ZRPoint<int32_t>(1100, 50));
    EXPECT_EQ(mission->GetRoute().GetRouteOutput().GetStartJoinIndex(), 1); // the first of equals
    // Points 0 and 1 are now behind. Of the rest, point 2 is about 900 m off, point 3 112 m and
    // point 4 1900 m.
    mission->GetRoute().SetCurrentIndex(2);
    mission->SetRouteJoinIndex(other, ZRPoint<int32_t>(1100, 50));
    EXPECT_EQ(mission->GetRoute().GetRouteOutput().GetStartJoinIndex(), 3); // none behind the current point

    // For these roles the join index becomes -1 although the route still has points ahead.
    for (const int role : {2, 6, 7, 8, 9}) {
        auto* subGroup = new ScenFormationSubGroup();
        db.Add(subGroup);
        subGroup->SetRole(role);
        other->SetFormationSubGroup(subGroup);
        mission->SetRouteJoinIndex(other, ZRPoint<int32_t>(1100, 50));
        EXPECT_EQ(mission->GetRoute().GetRouteOutput().GetStartJoinIndex(), -1) << role;
        other->SetFormationSubGroup(nullptr);
    }
}

} // namespace
