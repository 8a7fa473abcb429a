// The choice of the enemy to attack among the targeted cells, and of the
// forces that attack it.
#include <gtest/gtest.h>

#include "AttackOnTargetWorld.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/SuccessChance.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/MapSupport.h"

namespace {

using attacktest::AttackWorld;
using attacktest::DrawsBetween;
using attacktest::P;
using namespace planworld::place;

// Runs the choice over the world's own cache and route. The target and group are filled for the
// caller, and the result is a reason code, with 0 for a target chosen.
int Choose(AttackWorld& a, ScenForceGroup& group, P& target, CPodFloat weight = CPodFloat(1.0))
{
    attacktest::StepDoctrine doctrine;
    return doctrine.ChooseAttackTarget(a.plan, 2, 0, 0, a.cache, a.route, target, false, false, weight, group);
}

TEST(AttackTarget, TheSuccessChanceRisesByBandsOfTheRatio)
{
    struct Case {
        double ratio, chance;
    };
    // A band's lower bound belongs to the band below: 10.01 gives 1.0 but 10.0 gives 0.95, and
    // 2.01 gives 0.67 but 2.0 gives 0.5. The pairs on either side of a bound catch a comparison
    // changed from above to at least.
    for (const Case& c : {Case{20.0, 1.0}, Case{10.01, 1.0}, Case{10.0, 0.95}, Case{7.0, 0.9}, Case{2.01, 0.67},
                          Case{2.0, 0.5}, Case{1.0, 0.2}, Case{0.34, 0.1}, Case{0.26, 0.05}, Case{0.25, 0.005},
                          Case{0.0, 0.005}})
        EXPECT_EQ(GetSuccessChance(CPodFloat(c.ratio)), CPodFloat(c.chance)) << c.ratio;
    // CPodFloat keeps 4096 steps to the unit and rounds to the nearest: 0.67 * 4096 = 2744.32
    // gives 2744, and 0.33 * 4096 = 1351.68 gives 1352.
    EXPECT_EQ(CPodFloat(0.67).GetRaw(), 2744);
    EXPECT_EQ(CPodFloat(0.33).GetRaw(), 1352);
    // The cell size is shared by all GridLoc users, so it is saved here and put back for later
    // tests.
    const int size = GridLoc::GetCellSize();
    GridLoc::SetCellSize(500);
    // Three cells by four is five cells in a straight line, and 5 * 500 = 2500.
    EXPECT_EQ(GetGridLocDistance(GridLoc(0, 0), GridLoc(3, 4)), 2500);
    GridLoc::SetCellSize(size);
}

TEST(AttackTarget, AGroupWithoutCloseFirepowerIsTooRiskyBeforeAnyCell)
{
    AttackWorld a;
    ScenForceGroup group;
    P target = P::Null();
    const int seed = ZRRandom::GetSeed();
    // The weight leaves no whole unit of firepower at 100 metres.
    EXPECT_EQ(Choose(a, group, target, CPodFloat::FromRaw(1)), 16);
    // An unchanged seed shows that no random number was drawn, so the refusal came before any
    // chance was tried.
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
    EXPECT_TRUE(target.IsNull());
}

TEST(AttackTarget, AnEnemyNearAnAttackOfTheSideLeavesTheWholeCellAlone)
{
    AttackWorld a;
    ScenIntelEnemyForce* infantry = a.w.Show(a.w.enemyBattalion);
    ScenIntelEnemyForce* armour = a.w.Show(a.w.enemyArmour);
    ASSERT_TRUE(infantry && armour);
    // The choice below rests on personnel, so the test first makes sure that the infantry is the
    // larger.
    ASSERT_GT(infantry->GetPersonnel(), armour->GetPersonnel());
    // The smaller force comes first, so taking the first entry would give the wrong answer.
    const std::vector<ScenIntelEnemyForce*> cell{armour, infantry};
    EXPECT_EQ(PlanDoctrine::ChooseTargetEnemy(cell, a.w.allies), infantry);
    // The same enemy listed twice is a tie with itself and must still be returned.
    EXPECT_EQ(PlanDoctrine::ChooseTargetEnemy({armour, armour}, a.w.allies), armour);
    // A company attacks the armour: the larger infantry is left alone too.
    a.w.GiveTask(a.w.companies[1][0], kTaskAttack, kEnemyArmour);
    ASSERT_TRUE(a.w.allies->IsNearAttackTask(kEnemyArmour, GridLoc::GetCellRadius()));
    // Null, not the next best enemy: one force near a friendly attack rules out the other in its
    // cell.
    EXPECT_EQ(PlanDoctrine::ChooseTargetEnemy(cell, a.w.allies), nullptr);
}

TEST(AttackTarget, OffTheRouteOnlyAnEnemySeenFromItCounts)
{
    {
        // No route: nothing tests the route, so the cell goes to the draw.
        AttackWorld a;
        ScenForceGroup group;
        P target = P::Null();
        const int reason = Choose(a, group, target);
        // The draw may go either way, so success and too great a risk are both accepted; 17 would
        // mean the cell was skipped.
        EXPECT_TRUE(reason == 0 || reason == 16) << reason;
    }
    {
        // A route whose points lie beyond the sighting radius skips the cell.
        AttackWorld a;
        a.route.GetPoints().assign({P(300, 300), P(300, 400), P(300, 500)});
        ScenForceGroup group;
        P target = P::Null();
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(Choose(a, group, target), 17);
        // The cell is dropped before its success chance is drawn.
        EXPECT_EQ(ZRRandom::GetSeed(), seed);
    }
}

TEST(AttackTarget, TheSightingTestDrawsOncePerPointItTriesAndStopsAtTheFirstSight)
{
    AttackWorld a;
    const P target = maptest::sample::kOpenGround;
    const std::vector<P> far{P(3000, 3000), P(3000, 2900)};
    // These points lie 300, 400 and 500 from the target. Any of them could give a sighting, so a
    // single draw below proves that the search stops at the first.
    const std::vector<P> near{target + P(0, 300), target + P(0, 400), target + P(0, 500)};
    int seed = ZRRandom::GetSeed();
    EXPECT_FALSE(PlanDoctrine::IsTargetNearRoute(target, far, 5000, 2, 1000));
    // Points too far from the target are passed over without using a draw.
    EXPECT_EQ(DrawsBetween(seed, ZRRandom::GetSeed()), 0);
    // The seed is read again before each count, so that draws made by an earlier call are not
    // included.
    seed = ZRRandom::GetSeed();
    EXPECT_TRUE(PlanDoctrine::IsTargetNearRoute(target, near, 5000, 2, 1000));
    EXPECT_EQ(DrawsBetween(seed, ZRRandom::GetSeed()), 1);
    // The reach limits the stretch: a reach short of a step keeps the first point only.
    seed = ZRRandom::GetSeed();
    // The second point would be near enough to see the target, but a reach of 10 ends the stretch
    // before it.
    EXPECT_FALSE(PlanDoctrine::IsTargetNearRoute(target, {far[0], near[0]}, 10, 2, 1000));
    EXPECT_EQ(DrawsBetween(seed, ZRRandom::GetSeed()), 0);
    EXPECT_FALSE(PlanDoctrine::IsTargetNearRoute(target, {}, 5000, 2, 1000));
}

TEST(AttackTarget, TheAttackingGroupIsTheHeadquartersAndWhatIsNearEnough)
{
    {
        // A single unit attacks whole.
        AttackWorld a;
        ScenForceGroup* core = a.plan->GetCoreForceGroup();
        // Clearing first removes the companies, which leaves the battalion as the sole node of the
        // core group.
        core->Clear();
        core->SetRootForce(a.battalion);
        ScenForceGroup group;
        P target = P::Null();
        const int reason = Choose(a, group, target);
        // The draw may still refuse the attack, so only reason 20 is ruled out. The group must be
        // filled whatever the outcome.
        EXPECT_NE(reason, 20);
        EXPECT_EQ(group.GetRootForce(), a.battalion);
        EXPECT_EQ(group.GetNodeCount(), 1);
    }
    {
        // A company far back is left out of the attack.
        AttackWorld a;
        ScenRealForce* straggler = a.w.companies[0][2];
        straggler->SetLocation(P(3100, 3100));
        ScenForceGroup group;
        // Called directly, with the battalion's position as the point to measure from, so no draw
        // or target affects who is selected.
        PlanDoctrine::SelectAttackGroup(a.plan, group, a.battalion->GetLocation());
        EXPECT_EQ(group.GetRootForce(), a.battalion);
        EXPECT_TRUE(group.Contains(a.w.companies[0][0]));
        EXPECT_TRUE(group.Contains(a.w.companies[0][1]));
        // The two companies left in place are taken, so distance alone keeps this one out.
        EXPECT_FALSE(group.Contains(straggler));
    }
}

} // namespace
