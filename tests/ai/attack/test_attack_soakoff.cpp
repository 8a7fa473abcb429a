// The soak-off: whether an attack detaches a probe against a strong enemy
// near its objective, where, and the priorities it leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/SuccessChance.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// East of the river, between the seen enemy battalion and tank company.
constexpr P kNearEnemy{1800, 1550};
// West of the river, the enemy across it.
constexpr P kAcrossRiver{1000, 1550};

struct SoakOffWorld {
    explicit SoakOffWorld(const P& objective, PlanningWorld::Ground ground = PlanningWorld::Ground::kSample)
        : w(ground)
    {
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = objective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        w.Show(w.enemyBattalion);
        w.Show(w.enemyArmour);
    }
    // The enemy's cells in the Allied picture: strength only, or with a
    // fighting profile of the given weight.
    void Mark(ScenRealForce* enemy, uint16_t strength, uint16_t profile)
    {
        ScenSideIntel* intel = w.allies->GetIntel();
        const int32_t i = intel->GetCellIndex(GridLoc(enemy->GetLocation()));
        intel->GetLayer(ScenSideIntel::kEnemyStrength)[i] = strength;
        for (int layer = ScenSideIntel::kEnemyAPer; layer < ScenSideIntel::kEnemyStrength; ++layer)
            intel->GetLayer(layer)[i] = profile;
    }
    void SetRatio(double ratio) { mission->GetAnalysis().SetForceRatio(CPodFloat(ratio)); }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

int SoakoffDrawsSince(int seed)
{
    const CPodFloat next = ZRRandom::Draw();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 400; ++n)
        if (ZRRandom::Draw() == next)
            return n;
    return -1;
}

struct Found {
    P point;
    int draws = 0;
};

Found Find(SoakOffWorld& s, int seed)
{
    ZRRandom::SetSeed(seed);
    Found f;
    f.point = PlanAttack::FindSoakOffPoint(s.plan);
    f.draws = SoakoffDrawsSince(seed);
    return f;
}

TEST(SoakOff, TheSuperiorityGateDrawsOnlyBetweenFourAndSix)
{
    SoakOffWorld s(kNearEnemy);
    s.Mark(s.w.enemyBattalion, 400, 2000);
    s.SetRatio(3.9);
    const Found low = Find(s, 11);
    EXPECT_EQ(low.point, P::Null());
    EXPECT_EQ(low.draws, 0);

    // At 6.0 the draws are those after the gate; at 5.0 one more comes first,
    // and a draw at or under 0.5 ends the search there.
    s.SetRatio(6.0);
    const Found high = Find(s, 11);
    ASSERT_GE(high.draws, 1);
    s.SetRatio(5.0);
    int refused = 0, passed = 0;
    for (int seed = 1; seed < 40; ++seed) {
        ZRRandom::SetSeed(seed);
        const bool goesOn = ZRRandom::Draw() > CPodFloat(0.5);
        const Found mid = Find(s, seed);
        if (goesOn) {
            ++passed;
            EXPECT_GE(mid.draws, 2) << seed;
        } else {
            ++refused;
            EXPECT_EQ(mid.point, P::Null()) << seed;
            EXPECT_EQ(mid.draws, 1) << seed;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(passed, 0);
}

TEST(SoakOff, NoCellOrAnEnemyAcrossTheRiverEndsWithoutADraw)
{
    {
        SoakOffWorld s(P(20000, 20000), PlanningWorld::Ground::kGenerated);
        s.SetRatio(6.0);
        const Found f = Find(s, 5);
        EXPECT_EQ(f.point, P::Null());
        EXPECT_EQ(f.draws, 0);
    }
    SoakOffWorld s(kAcrossRiver);
    s.Mark(s.w.enemyBattalion, 400, 2000);
    s.SetRatio(6.0);
    const Found f = Find(s, 5);
    EXPECT_EQ(f.point, P::Null());
    EXPECT_EQ(f.draws, 0);
}

TEST(SoakOff, AnEnemyNearTheObjectiveIsProbedWithTheRecordedDraws)
{
    SoakOffWorld s(kNearEnemy);
    s.Mark(s.w.enemyBattalion, 20, 3);
    s.SetRatio(6.0);
    // A seed whose draw falls within the chance.
    int seed = 1;
    Found f;
    for (; seed < 100; ++seed) {
        f = Find(s, seed);
        if (f.point != P::Null())
            break;
    }
    ASSERT_LT(seed, 100);
    EXPECT_EQ(f.point, s.w.enemyBattalion->GetLocation());
    EXPECT_EQ(f.draws, 1);
    EXPECT_EQ(Find(s, seed).point, f.point);
}

TEST(SoakOff, AWeakEnemyIsCalledOffByASecondDraw)
{
    // Hardly any strength and no fighting figures: a ratio above 10, so the
    // chance is 1 and a second draw at or under ratio / 20 calls it off.
    SoakOffWorld s(kNearEnemy);
    s.Mark(s.w.enemyBattalion, 1, 0);
    s.SetRatio(6.0);
    int kept = 0, calledOff = 0;
    for (int seed = 1; seed < 30; ++seed) {
        const Found f = Find(s, seed);
        EXPECT_EQ(f.draws, 2) << seed;
        (f.point == P::Null() ? calledOff : kept) += 1;
        if (f.point != P::Null()) {
            EXPECT_EQ(f.point, s.w.enemyBattalion->GetLocation());
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(calledOff, kept);
}

TEST(SoakOff, TheFirstSubAttackAfterTheReserveIsTheSoakOff)
{
    SoakOffWorld s(kNearEnemy);
    const uint32_t now = s.w.Now().GetMinutes();
    ScenTask* reserve = scentest::AddPlanTask(*s.plan, kTaskDefend, kPlanTaskReserve, now, now + 100);
    ScenTask* a = scentest::AddPlanTask(*s.plan, kTaskAttack, kPlanTaskAttack, now, now + 100);
    ScenTask* b = scentest::AddPlanTask(*s.plan, kTaskAttack, kPlanTaskAttack, now, now + 100);
    reserve->SetPriority(CPodFloat(1.0));
    const CPodFloat share = CPodFloat(5.0) / 2;
    ASSERT_EQ(share.GetRaw(), 10240);
    EXPECT_EQ(PlanAttack::AssignSoakOff({reserve, a, b}, reserve, share, 2, P(1900, 1200)), a);
    EXPECT_EQ(a->GetPriority().GetRaw(), 3380);
    EXPECT_EQ(b->GetPriority().GetRaw(), 8550);
    EXPECT_EQ(a->GetType(), kTaskProbe);
    EXPECT_EQ(a->GetPlanTaskType(), kPlanTaskSoakOff);
    EXPECT_EQ(a->GetLocation(), P(1900, 1200));
    EXPECT_EQ(b->GetType(), kTaskAttack);
    EXPECT_EQ(reserve->GetPlanTaskType(), kPlanTaskReserve);
    EXPECT_EQ(reserve->GetPriority(), CPodFloat(1.0));
    EXPECT_EQ(PlanAttack::AssignSoakOff({reserve}, reserve, share, 2, P(1900, 1200)), nullptr);
}

TEST(SoakOff, TheSuccessChanceBands)
{
    const struct {
        double ratio;
        double chance;
    } cases[] = {{20.0, 1.0}, {10.0, 0.95}, {5.5, 0.9}, {5.0, 0.85}, {2.1, 0.67},
                 {1.0, 0.2},  {0.3, 0.05}, {0.25, 0.005}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSuccessChance(CPodFloat(c.ratio)), CPodFloat(c.chance)) << c.ratio;
}

// The group's fire at 100 m, either kind, lets the search go on; a group with
// neither is refused before it.
TEST(SoakOff, EitherKindOfFireOpensTheCombatValueGate)
{
    SoakOffWorld s(kNearEnemy);
    s.Mark(s.w.enemyBattalion, 400, 2000);
    s.SetRatio(6.0);
    ForceGroupValues* values = s.mission->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    const int band = ForceGroupValues::GetRangeBand(100);
    const struct {
        int32_t antiPersonnel;
        int32_t antiArmour;
        bool searches;
    } cases[] = {{0, 0, false}, {0, 40, true}, {40, 0, true}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.antiPersonnel << " " << c.antiArmour);
        values->antiPersonnel[1][band] = c.antiPersonnel;
        values->antiArmour[1][band] = c.antiArmour;
        const Found f = Find(s, 5);
        EXPECT_EQ(f.draws > 0, c.searches);
        if (!c.searches) {
            EXPECT_EQ(f.point, P::Null());
        }
    }
}

// The ring the enemy is looked for in starts at half the Line frontage, at
// full spacing, of half the group's men. The enemy's cell stands d from the
// objective's: a group whose half-strength line is a little narrower than 2d
// finds it, one whose line is a little wider does not.
TEST(SoakOff, TheRingStartsAtHalfTheLineFrontageOfHalfTheMen)
{
    SoakOffWorld s(kNearEnemy);
    s.Mark(s.w.enemyBattalion, 400, 2000);
    s.SetRatio(6.0);
    const int32_t d = GridLoc(kNearEnemy).GetCentre().DistanceTo(GridLoc(s.w.enemyBattalion->GetLocation()).GetCentre());
    const EstabFormationEffects* line = ScenScenario::Get()->GetFormationEffects(2);
    ASSERT_NE(line, nullptr);
    const auto halfLine = [&](int32_t men, bool full) { return line->GetFrontage(men, full) / 2; };
    // Even strengths, so that half the men is exact.
    int32_t inside = 0, outside = 0;
    for (int32_t men = 2; men < 40000 && outside == 0; men += 2) {
        if (halfLine(men / 2, true) < d - 20)
            inside = men;
        else if (halfLine(men / 2, true) > d + 20)
            outside = men;
    }
    ASSERT_GT(inside, 0);
    ASSERT_GT(outside, 0);
    ASSERT_GT(d, 500);
    // Either would fall the other way with all the men, the whole frontage or
    // the closed-up spacing.
    ASSERT_GT(halfLine(inside, true), d);
    ASSERT_GT(2 * halfLine(inside / 2, true), d);
    ASSERT_LT(std::max(500, halfLine(outside / 2, false)), d);

    ForceGroupValues* values = s.mission->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    const struct {
        int32_t personnel;
        bool found;
    } cases[] = {{inside, true}, {outside, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.personnel);
        values->personnel = c.personnel;
        const Found f = Find(s, 5);
        EXPECT_EQ(f.draws > 0, c.found);
    }
}

} // namespace
