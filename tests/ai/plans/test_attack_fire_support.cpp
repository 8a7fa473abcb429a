// Fire called onto targeted enemy in place of an attack: artillery ready for
// calls switched onto it by chance, and the side's ready air strikes.
#include <gtest/gtest.h>

#include "AttackOnTargetWorld.h"
#include "ai/plans/PlanForceGroupFunctions.h"

namespace {

using attacktest::AttackWorld;
using attacktest::P;
using namespace planworld::place;

void ReadyStrikes(AttackWorld& a, int count)
{
    for (int i = 0; i < count; ++i)
        a.w.allies->GetStaffAirStrikes().push_back(a.w.Now());
}

std::vector<OnCallSupportCandidate> CandidatesOf(std::initializer_list<ScenRealForce*> units)
{
    std::vector<OnCallSupportCandidate> candidates;
    for (ScenRealForce* unit : units) {
        OnCallSupportCandidate candidate;
        candidate.unit = unit;
        candidates.push_back(candidate);
    }
    return candidates;
}

// The battalion stands on the enemy battalion, whose cell the picture makes
// strong and armoured: every fire draw there succeeds.
void StandOnAStrongEnemy(AttackWorld& a)
{
    a.battalion->SetLocation(kEnemyBattalion);
    a.w.allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAFVs, GridLoc(kEnemyBattalion), 20);
}

TEST(AttackFireSupport, NothingIsCalledWithoutBothGunsAndStrikes)
{
    {
        // No artillery ready: the strikes stay unused although they are ready.
        AttackWorld a;
        StandOnAStrongEnemy(a);
        ReadyStrikes(a, 3);
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(PlanDoctrine::CallFireSupportOnTargets(a.plan, a.cache), 0);
        EXPECT_EQ(a.Strikes(), 0);
        EXPECT_EQ(ZRRandom::GetSeed(), seed);
    }
    {
        // Artillery ready but no strike: no call at all.
        AttackWorld a;
        StandOnAStrongEnemy(a);
        ScenTask* calls = a.w.ReadyForCalls(a.w.battery);
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(PlanDoctrine::CallFireSupportOnTargets(a.plan, a.cache), 0);
        EXPECT_FALSE(calls->IsSupportCommitted());
        EXPECT_EQ(ZRRandom::GetSeed(), seed);
    }
}

TEST(AttackFireSupport, EveryDrawSucceedsAboveOneAndThreeStrikesMakeTwoRequests)
{
    AttackWorld a;
    StandOnAStrongEnemy(a);
    ReadyStrikes(a, 3);
    ScenTask* battery = a.w.ReadyForCalls(a.w.battery);
    ScenTask* medium = a.w.ReadyForCalls(a.w.mediumBattery);
    ASSERT_TRUE(a.w.battery->IsReadyForOnCallSupport());
    // Through the call: both batteries are found in the battalion's forces.
    a.w.GroupOf({a.battalion, a.w.battery, a.w.mediumBattery})->CopyTo(*a.plan->GetTotalForceGroup());
    EXPECT_EQ(PlanDoctrine::CallFireSupportOnTargets(a.plan, a.cache), 0);
    for (ScenTask* task : {battery, medium}) {
        EXPECT_TRUE(task->IsSupportCommitted());
        EXPECT_EQ(task->GetSupportedObject(), a.w.enemyBattalion);
        EXPECT_LE(task->GetSupportDuration().GetMinutes(), 20u);
    }
    // A battery shifted onto the enemy is no longer free for calls.
    EXPECT_FALSE(a.w.battery->IsReadyForOnCallSupport());
    // Attempts 0 and 1 each ask for a strike; attempt 2 is not below the one left.
    EXPECT_EQ(a.Strikes(), 2);
}

TEST(AttackFireSupport, BelowZeroNothingFires)
{
    AttackWorld a;
    a.Patrol(10);
    ReadyStrikes(a, 3);
    a.w.ReadyForCalls(a.w.battery);
    // The patrol stands at the cache's reach: 1 - 1, less 0.2 for a weak enemy.
    a.cache.SetRadius(a.battalion->GetLocation().DistanceTo(attacktest::kPatrol));
    std::vector<OnCallSupportCandidate> candidates = CandidatesOf({a.w.battery});
    EXPECT_TRUE(PlanDoctrine::AllocateFireSupport(a.plan, a.cache, candidates, 3));
    EXPECT_EQ(candidates[0].used, 0);
    EXPECT_EQ(a.Strikes(), 0);
}

TEST(AttackFireSupport, ACandidateUsedForOneCellIsNotUsedForTheNext)
{
    AttackWorld a;
    StandOnAStrongEnemy(a);
    ScenTask* battery = a.w.ReadyForCalls(a.w.battery);
    a.cache.SetCells({GridLoc(kEnemyBattalion), GridLoc(kEnemyArmour)});
    // The supply base never reaches: it stays unassigned for both cells.
    std::vector<OnCallSupportCandidate> candidates = CandidatesOf({a.w.battery, a.w.base});
    EXPECT_TRUE(PlanDoctrine::AllocateFireSupport(a.plan, a.cache, candidates, 1));
    EXPECT_EQ(candidates[0].used, 1);
    EXPECT_EQ(candidates[1].used, 0);
    EXPECT_EQ(battery->GetSupportedObject(), a.w.enemyBattalion);
}

} // namespace
