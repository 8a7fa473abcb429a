// Whether a headquarters may break off to attack the enemy its task targets:
// its fitness, the time left, and the commander's will to rest instead.
#include <gtest/gtest.h>

#include "AttackOnTargetWorld.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommand.h"

namespace {

using attacktest::AttackWorld;
using attacktest::StepDoctrine;

int Decide(AttackWorld& a, PlanDoctrine& doctrine, const ScenTaskTargetAnalysis* cache, bool quick = false)
{
    return doctrine.PlanAttackOnTargetedEnemy(a.plan, 2, 0, 0, *a.task, a.route, quick, false, cache,
                                              CPodFloat(1.0));
}

TEST(AttackDecision, APlayersUnitWithoutLeaveToAttackIsRefusedFirst)
{
    AttackWorld a;
    auto* command = new ScenCommand();
    a.w.Db().Add(command);
    auto* player = new ScenHumanPlayer();
    a.w.Db().Add(player);
    player->SetCommand(command);
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    ScenCommand::SetCommandInTree(a.battalion, command);
    ASSERT_TRUE(a.battalion->IsUnderDirectHumanControl());
    // Even a scenario at its end answers "no enemy" first.
    a.w.Root().SetEndTime(a.w.Now());
    StepDoctrine doctrine;
    a.task->SetAttacks(false);
    EXPECT_EQ(Decide(a, doctrine, &a.cache), 13);
    // With leave to attack on contact the other tests run.
    a.task->SetAttacks(true);
    EXPECT_EQ(Decide(a, doctrine, &a.cache), 4);
}

TEST(AttackDecision, NoTimeOrNoFitForceRefusesBeforeAnyTaskIsMade)
{
    {
        // The earliest start falls on the scenario's end.
        AttackWorld a;
        a.w.Root().SetEndTime(a.w.Now() + ZRDuration(1));
        StepDoctrine doctrine;
        const int before = a.Tasks();
        EXPECT_EQ(Decide(a, doctrine, &a.cache), 4);
        EXPECT_EQ(a.Tasks(), before);
    }
    {
        // No line unit outside a rout.
        AttackWorld a;
        a.plan->GetCoreForceGroup()->GetValues()->lineNotRoutingCount = 0;
        StepDoctrine doctrine;
        EXPECT_EQ(Decide(a, doctrine, &a.cache), 3);
    }
}

TEST(AttackDecision, ACutShortScheduleFailsByHowMuchOfItIsLeft)
{
    struct Case {
        int num, den;
        int low, high; // the share of 200 tries refused for lack of time
    };
    for (const Case& c : {Case{1, 2, 200, 200}, Case{3, 4, 75, 125}, Case{1, 1, 0, 0}}) {
        AttackWorld a;
        StepDoctrine doctrine;
        doctrine.num = c.num;
        doctrine.den = c.den;
        doctrine.endsThere = true;
        ScenTaskTargetAnalysis empty(a.task);
        int refused = 0;
        for (int i = 0; i < 200; ++i) {
            const int reason = Decide(a, doctrine, &empty);
            ASSERT_TRUE(reason == 4 || reason == 13) << reason;
            refused += reason == 4;
        }
        EXPECT_GE(refused, c.low) << c.num << "/" << c.den;
        EXPECT_LE(refused, c.high) << c.num << "/" << c.den;
    }
}

TEST(AttackDecision, ALongNightMayMakeTheCommanderRestUnlessPreparationIsShort)
{
    for (int level : {0, 1, 2, 3}) {
        AttackWorld a;
        StepDoctrine doctrine;
        doctrine.num = 20;
        doctrine.den = 1;
        a.w.Root().SetEndTime(a.w.Now() + ZRDuration(100000));
        a.task->SetRestLevel(level);
        ScenTaskTargetAnalysis empty(a.task);
        int resting = 0;
        for (int i = 0; i < 50; ++i)
            resting += Decide(a, doctrine, &empty) == 18;
        // Twenty times the planned time: the refusal chance is far above 1.
        EXPECT_EQ(resting, level > 1 ? 50 : 0) << level;
    }
}

TEST(AttackDecision, AnEmptyCacheIsNoEnemyAndCallsNoFire)
{
    AttackWorld a;
    a.w.ReadyForCalls(a.w.battery);
    StepDoctrine doctrine;
    ScenTaskTargetAnalysis empty(a.task);
    const int seed = ZRRandom::GetSeed();
    const int tasks = a.Tasks();
    EXPECT_EQ(Decide(a, doctrine, &empty), 13);
    EXPECT_EQ(a.Tasks(), tasks);
    EXPECT_FALSE(a.w.battery->GetCurrentTask()->IsSupportCommitted());
    // Nothing was drawn on the way: no schedule was cut short or stretched.
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
}

} // namespace
