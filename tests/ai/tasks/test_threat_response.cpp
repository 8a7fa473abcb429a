#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/CombatFixture.h"

namespace {

using namespace simtest;
using P = ZRPoint<int32_t>;

int ThreatResponseDrawsTaken(int seed, int after)
{
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 1000; ++n) {
        if (ZRRandom::GetSeed() == after)
            return n;
        ZRRandom::Draw();
    }
    return -1;
}

class ThreatResponse : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        task = MakeTask(shooter, kTaskDefend);
        task->SetLocation(shooter->GetLocation());
        contact = target->GetIntelForce();
        ASSERT_NE(contact, nullptr);
        Report(target->GetLocation());
        contact->SetLastSeenTime(scenario->GetCurrentTime());
    }

    // Seen for certain, so that it always counts as active.
    void See(ScenIntelEnemyForce* threat)
    {
        ScenUnitThreat seen(shooter, threat);
        seen.SetValue(CPodFloat(1));
        shooter->GetVisibleThreats()->AddThreat(seen);
    }

    void Report(const P& at)
    {
        contact->SetKnownLocation(at);
        contact->SetLocation(at);
    }

    int EventCode() const { return task->GetTaskEvent() ? task->GetTaskEvent()->GetTypeCode() : -1; }

    // Both units this far apart, edge to edge.
    void PlaceTargetAtGap(int32_t gap)
    {
        const int32_t centres = shooter->GetEffectiveRadius() + target->GetEffectiveRadius() + gap;
        target->SetLocation(P(5000, 5000 - centres));
        Report(target->GetLocation());
    }

    ScenTask* task = nullptr;
    ScenIntelEnemyForce* contact = nullptr;
};

TEST_F(ThreatResponse, NoThreatsAnswerAtOnceWithoutADraw)
{
    ZRRandom::SetSeed(3);
    EXPECT_FALSE(TaskDoctrine::GetForTask(*task)->RespondToThreats(*task));
    EXPECT_EQ(ThreatResponseDrawsTaken(3, ZRRandom::GetSeed()), 0);
    EXPECT_EQ(EventCode(), -1);
}

TEST_F(ThreatResponse, ARoutingUnitThatDoesNotFireCarriesOnItsRout)
{
    shooter->SetRoutStatus(3);
    PlaceTargetAtGap(20000);
    See(contact);
    for (int seed = 1; seed <= 10; ++seed) {
        ZRRandom::SetSeed(seed);
        EXPECT_FALSE(TaskDoctrine::GetForTask(*task)->RespondToThreats(*task)) << seed;
    }
    EXPECT_EQ(EventCode(), -1);
    EXPECT_EQ(shooter->GetRoutStatus(), 3);
}

TEST_F(ThreatResponse, AStaticUnitOnlyEverOpensFire)
{
    PlaceTargetAtGap(0);
    See(contact);
    // A mobile unit at close quarters without ammunition halts and defends.
    EXPECT_TRUE(TaskDoctrine::GetForTask(*task)->RespondToThreats(*task));
    EXPECT_EQ(EventCode(), kEventDefend);

    ScenTask* other = MakeTask(shooter, kTaskDefend);
    other->SetLocation(shooter->GetLocation());
    shooter->SetRoutStatus(0);
    estab.alliedInfantry->SetCombatClass(ScenBaseForce::kCategoryStatic);
    EXPECT_FALSE(TaskDoctrine::GetForTask(*other)->RespondToThreats(*other));
    EXPECT_EQ(other->GetTaskEvent(), nullptr);
    EXPECT_EQ(shooter->GetRoutStatus(), 0);
    Arm(shooter, estab.smallArmsAmmo, 1000);
    EXPECT_TRUE(TaskDoctrine::GetForTask(*other)->RespondToThreats(*other));
    ASSERT_NE(other->GetTaskEvent(), nullptr);
    EXPECT_EQ(other->GetTaskEvent()->GetTypeCode(), kEventFire);
}

TEST_F(ThreatResponse, AnAssaultFeelsThreeQuartersOfThePressure)
{
    ForceGroupValues values;
    values.directFirePressure = CPodFloat(0.04);
    // A draw between 0.6 and 0.8 pins a Move and not an Assault.
    int seed = 1;
    for (; seed < 500; ++seed) {
        ZRRandom::SetSeed(seed);
        const CPodFloat r = ZRRandom::Draw();
        if (r > CPodFloat(0.61) && r <= CPodFloat(0.79))
            break;
    }
    ASSERT_LT(seed, 500);
    task->SetType(kTaskMove);
    ZRRandom::SetSeed(seed);
    EXPECT_TRUE(TaskDoctrine::TestPinnedByFire(*task, &values));
    EXPECT_EQ(ThreatResponseDrawsTaken(seed, ZRRandom::GetSeed()), 1);
    task->SetType(kTaskAssault);
    ZRRandom::SetSeed(seed);
    EXPECT_FALSE(TaskDoctrine::TestPinnedByFire(*task, &values));
}

// Within the picture limit the fire goes to the real unit; beyond it, to the
// reported place with no unit. Without a terrain table the limit is its
// floor of 200.
TEST_F(ThreatResponse, FireGoesToTheRealUnitOnlyWhenThePictureIsClose)
{
    Arm(shooter, estab.smallArmsAmmo, 1000);
    PlaceTargetAtGap(0);
    struct Case {
        int32_t off;
        bool real;
    } cases[] = {{150, true}, {250, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        ScenTask* fire = MakeTask(shooter, kTaskDefend);
        fire->SetLocation(shooter->GetLocation());
        // Closer to the firer than the real unit stands, still in contact.
        Report(P(target->GetLocation().GetX(), target->GetLocation().GetY() + c.off));
        ASSERT_TRUE(TaskDoctrine::EngageThreats(*fire, {contact}));
        ASSERT_NE(fire->GetTaskEvent(), nullptr);
        auto* event = static_cast<ScenFireEvent*>(fire->GetTaskEvent());
        EXPECT_EQ(event->GetTarget(), c.real ? target : nullptr);
        EXPECT_EQ(event->GetTargetLocation(), contact->GetNextLocation());
    }
}

TEST_F(ThreatResponse, ASingleThreatTakenIsTheTargetWithoutAChoiceDraw)
{
    Arm(shooter, estab.smallArmsAmmo, 1000);
    PlaceTargetAtGap(100);
    int fired = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        ScenTask* fire = MakeTask(shooter, kTaskMove);
        fire->SetLocation(shooter->GetLocation());
        // The group's figures are worked out (and drawn for) beforehand.
        fire->GetForceGroup()->GetValues();
        ZRRandom::SetSeed(seed);
        if (!TaskDoctrine::EngageThreats(*fire, {contact}) || fire->GetTaskEvent()->GetTypeCode() != kEventFire)
            continue;
        ++fired;
        const int taken = ThreatResponseDrawsTaken(seed, ZRRandom::GetSeed());
        // The score's draw, then what the readiness test itself draws.
        int status = 0;
        ZRRandom::SetSeed(seed);
        TaskDoctrine::CanDirectFire(*fire, status, target, target->GetLocation());
        EXPECT_EQ(taken, 1 + ThreatResponseDrawsTaken(seed, ZRRandom::GetSeed())) << seed;
    }
    EXPECT_GT(fired, 0);
}

// The danger on the way: the expected loss rate where the route heads must be
// four times as high to stop an Assault as to stop a Move, and an Assault's
// chance of stopping rises to its top only at four times the rate.
TEST_F(ThreatResponse, AnAssaultStopsForDangerAheadOnlyAtFourTimesTheLossRate)
{
    const P ahead(5000, 3000);
    ScenSideIntel* intel = shooter->GetSide()->GetIntel();
    intel->SetSize(60, 60);
    // A thousand men: a cover of n men at the point is a loss rate of n / 1000.
    shooter->SetPersonnel(1000);
    const auto cover = [&](uint16_t men) {
        intel->Clear();
        intel->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(ahead), men);
    };
    const int seed = 12;
    // The rating draws first; the threshold for a Move is 0.005 x (0.5 + 1.5 x rating).
    const auto moveThreshold = [&](int type) {
        task->SetType(type);
        ZRRandom::SetSeed(seed);
        return 0.005 * (0.5 + 1.5 * GetTaskPerformanceRating(task).GetRaw() / 4096.0);
    };
    const double move = moveThreshold(kTaskMove);
    const double assault = moveThreshold(kTaskAssault);
    ASSERT_EQ(move, assault) << "the rating does not depend on the task type";
    // Below the Move threshold, between it and four times it, and beyond.
    const struct {
        double timesThreshold;
        int moveDraws;
        int assaultDraws;
    } cases[] = {{0.5, 1, 1}, {2.0, 2, 1}, {3.5, 2, 1}, {5.0, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timesThreshold);
        cover(uint16_t(c.timesThreshold * move * 1000 + 0.5));
        for (const int type : {kTaskMove, kTaskAssault}) {
            task->SetType(type);
            ZRRandom::SetSeed(seed);
            const bool stops = TaskDoctrine::TestThreatAhead(*task, ahead);
            const int draws = ThreatResponseDrawsTaken(seed, ZRRandom::GetSeed());
            EXPECT_EQ(draws, type == kTaskMove ? c.moveDraws : c.assaultDraws) << type;
            if (draws == 1) {
                EXPECT_FALSE(stops) << type;
            }
        }
    }

    // At a rate of 0.05 a Move stops with chance 0.99 and an Assault with
    // 0.5 + 0.49 x 0.05 / 0.1 = 0.745: a second draw between them parts them.
    cover(50);
    int parting = 1;
    for (; parting < 2000; ++parting) {
        ZRRandom::SetSeed(parting);
        ZRRandom::Draw();
        const double u = ZRRandom::Draw().GetRaw() / 4096.0;
        if (u > 0.76 && u < 0.98)
            break;
    }
    ASSERT_LT(parting, 2000);
    task->SetType(kTaskMove);
    ZRRandom::SetSeed(parting);
    EXPECT_TRUE(TaskDoctrine::TestThreatAhead(*task, ahead));
    task->SetType(kTaskAssault);
    ZRRandom::SetSeed(parting);
    EXPECT_FALSE(TaskDoctrine::TestThreatAhead(*task, ahead));
}

} // namespace
