/*
 * Exercises how a unit under fire stands, retreats, routs, recovers in place or surrenders. Each
 * test shapes the shooter's morale, rout status, men or equipment, seeds ZRRandom, runs the
 * doctrine's reaction or one of its parts, and then reads the rout status, the recorded actions
 * and the queued events. The number and order of random draws are checked too, since every later
 * result depends on them. Rout statuses 2 and 3 are a retreat and a rout on the move, 4 and 5 the
 * same two recovering in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/CombatFixture.h"
#include "simulation/ScenRoutRecoveryEvent.h"

namespace {

using namespace simtest;
using P = ZRPoint<int32_t>;

// The draws a call took, counted against the seeded sequence.
int DrawsTaken(int seed, int after)
{
    // Replays the sequence from the seed until the generator's state equals the one given: 0 means
    // no draw was taken, and -1 that the state did not turn up in the first 1000 steps. The
    // generator is left wherever the search stopped, so seed again before relying on it.
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 1000; ++n) {
        if (ZRRandom::GetSeed() == after)
            return n;
        ZRRandom::Draw();
    }
    return -1;
}

class CombatReaction : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        task = MakeTask(shooter, kTaskDefend);
        task->SetLocation(shooter->GetLocation());
        // An aggression of 0.5 leaves the decision to morale; the test of the wimp task lowers it
        // to 0.2 to take morale out.
        task->SetAggression(CPodFloat(0.5));
        shooter->SetFuelQuantity(CPodFloat(100));
    }

    // Counts over the shooter's whole history, so a test with several reactions sees their sum.
    int Actions(int code) const
    {
        int count = 0;
        const UnitActionHistory* history = shooter->GetActionHistory();
        for (auto it = history->Begin(); it != history->End(); ++it)
            count += (*it).GetActionCode() == code;
        return count;
    }

    std::vector<ScenEvent*> Pending(int typeCode) const
    {
        std::vector<ScenEvent*> found;
        for (ScenEvent* event : Queue())
            if (event->GetTypeCode() == typeCode)
                found.push_back(event);
        return found;
    }

    // Changes the establishment entry and not the shooter alone, so every unit built from that
    // entry becomes static.
    void MakeStatic() { estab.alliedInfantry->SetCombatClass(ScenBaseForce::kCategoryStatic); }

    // A morale that gives the reaction value exactly w with the draw the
    // seed gives next, searched over seeds; false when none was found.
    bool SeedForExactValue(CPodFloat w, int& seed, CPodFloat& morale)
    {
        // The factor lies between 0.75 and 1.25 depending on the draw, and rounding may leave no
        // morale whose product is exactly w, hence the search over several seeds. For w 0.8 a
        // factor of 1 needs a morale of 0.8. The draw is used up here, so the caller seeds again
        // with the result before reacting.
        for (seed = 1; seed < 400; ++seed) {
            ZRRandom::SetSeed(seed);
            const CPodFloat f = CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25), 0);
            for (int raw = 0; raw <= 4096; ++raw) {
                morale = CPodFloat::FromRaw(raw);
                if (morale * f == w)
                    return true;
            }
        }
        return false;
    }

    ScenTask* task = nullptr;
};

TEST_F(CombatReaction, ARecoveringUnitBeyond500IsNeverSurrendered)
{
    shooter->SetRoutStatus(5);
    shooter->SetPersonnel(3);
    ZRRandom::SetSeed(41);
    // Three men at 600 would be an easy surrender, but beyond 500 the recovering unit gets its
    // answer without any draw, so later draws are not shifted.
    EXPECT_EQ(TaskDoctrine::TestSurrender(*task, 600), 2);
    EXPECT_EQ(DrawsTaken(41, ZRRandom::GetSeed()), 0);
    TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 600, true);
    EXPECT_TRUE(shooter->IsOnMap());
    EXPECT_EQ(shooter->GetPersonnel(), 3);
}

TEST_F(CombatReaction, AWimpTaskRetreatsWhateverItsMorale)
{
    task->SetAggression(CPodFloat(0.2));
    for (const double morale : {1.0, 0.5}) {
        SCOPED_TRACE(morale);
        // Resetting the status lets the second morale start from a steady unit instead of one
        // already falling back.
        shooter->SetRoutStatus(0);
        shooter->SetMorale(CPodFloat(morale));
        TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
        // It falls back, or recovers where it stands when it finds nowhere to go.
        EXPECT_TRUE(shooter->GetRoutStatus() == 2 || shooter->GetRoutStatus() == 4) << shooter->GetRoutStatus();
    }
    // One action for each of the two morales.
    EXPECT_EQ(Actions(10), 2);
}

TEST_F(CombatReaction, AStaticUnitRecoversWhereItStands)
{
    MakeStatic();
    // Times a factor of 0.75 to 1.25 this gives 0.375 to 0.625, always between the bounds 0.3 and
    // 0.8, so the unit retreats whatever is drawn and no seed is needed.
    shooter->SetMorale(CPodFloat(0.5));
    const CPodFloat fuel = shooter->GetFuelQuantity();
    TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
    EXPECT_EQ(shooter->GetRoutStatus(), 4);
    EXPECT_EQ(Actions(10), 1);
    EXPECT_EQ(shooter->GetSuppression(), CPodFloat(0.3));
    const std::vector<ScenEvent*> recoveries = Pending(kEventRoutRecovery);
    ASSERT_EQ(recoveries.size(), 1u);
    EXPECT_EQ(recoveries[0]->GetTime(), scenario->GetCurrentTime() + ZRDuration(10));
    EXPECT_EQ(Pending(kEventDefend).size(), 1u);
    EXPECT_LE(shooter->GetFuelQuantity(), fuel);
    // Again: already recovering, no second action.
    TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
    EXPECT_EQ(Actions(10), 1);
}

TEST_F(CombatReaction, AStaticUnitWithoutMenTakesTheLongestRecovery)
{
    MakeStatic();
    shooter->SetMorale(CPodFloat(0.5));
    shooter->SetRecentCasualties(CPodFloat(40));
    // With no men left the 40 recent casualties cannot be set against a strength, and the recovery
    // takes 260 minutes instead of the 10 of an unhurt unit.
    shooter->SetPersonnel(0);
    TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
    const std::vector<ScenEvent*> recoveries = Pending(kEventRoutRecovery);
    ASSERT_EQ(recoveries.size(), 1u);
    EXPECT_EQ(recoveries[0]->GetTime(), scenario->GetCurrentTime() + ZRDuration(260));
}

TEST_F(CombatReaction, TheBoundsOfStandingAndRetreatingAreExclusive)
{
    MakeStatic();
    // A value of exactly 0.8 is not enough to stand and gives the retreat's status 4; exactly 0.3
    // is not enough to retreat and gives the rout's status 5. Being static, the unit recovers in
    // place, which keeps the status predictable.
    struct Case {
        double w;
        int status;
        int action;
    } cases[] = {{0.8, 4, 10}, {0.3, 5, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        shooter->SetRoutStatus(0);
        int seed = 0;
        CPodFloat morale;
        ASSERT_TRUE(SeedForExactValue(CPodFloat(c.w), seed, morale));
        shooter->SetMorale(morale);
        ZRRandom::SetSeed(seed);
        TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
        EXPECT_EQ(shooter->GetRoutStatus(), c.status);
        EXPECT_EQ(Actions(c.action), 1);
    }
}

TEST_F(CombatReaction, ARoutWithNowhereToGoRecoversInPlace)
{
    shooter->SetMorale(CPodFloat(0.5));
    // The doctrine is looked up from the task, so the type has to change before the call below.
    task->SetType(kTaskMove);
    // Asks for rout status 3. With nowhere to go the unit stores its own location and ends in 5
    // instead.
    TaskDoctrine::GetForTask(*task)->StartRetreat(*task, 3, 0);
    EXPECT_EQ(shooter->GetStoredPoint(), shooter->GetLocation());
    EXPECT_EQ(shooter->GetRoutStatus(), 5);
    // The rout factor of a unit of morale 0.5 is 2.
    EXPECT_EQ(shooter->GetSuppression(), CPodFloat(0.3) * CPodFloat(2));
    EXPECT_EQ(Pending(kEventRoutRecovery).size(), 1u);
    EXPECT_EQ(Actions(11), 1);
    EXPECT_EQ(shooter->GetRoutMarkTime(), scenario->GetCurrentTime());
}

// The draw order of a reaction under fire: the reaction value's draw, then
// the rout's reconsideration.
TEST_F(CombatReaction, AStepUnderFireDrawsInItsOrder)
{
    const ZRDateTime now = scenario->GetCurrentTime() + ZRDuration(30);
    scenario->SetCurrentTime(now);
    shooter->SetRoutStatus(3);
    shooter->SetMorale(CPodFloat(1));
    // Fire received a minute ago and a soft threat of 2000 together put the unit under fire; the
    // assertion confirms that the pressure is above 0.05.
    shooter->SetDate(ScenRealForce::kLastAPerFireReceived, now - ZRDuration(1));
    shooter->AddSoftThreat(0, 2000);
    ASSERT_GT(shooter->GetDirectFirePressure(), CPodFloat(0.05));
    const P way = P(shooter->GetLocation().GetX(), shooter->GetLocation().GetY() + 2000);
    shooter->SetStoredPoint(way);
    // Facing away from the way out: the reconsideration draws once and
    // fails, so the rout carries on with its move.
    const int out = ScenBaseForce::GetFacingSector(shooter->GetLocation().AngleTo(way));
    // Sectors are numbered 0 to 7, so a difference of 4 is the opposite direction. Adding 8 keeps
    // the remainder from going negative: facing 2 with the way out in 6 gives (2 - 6 + 8) % 8 = 4.
    for (int k = 0; k < 8; ++k) {
        const CPodFloat angle = ZRPi * CPodFloat(2 * k + 1) / CPodFloat(8);
        if ((ScenBaseForce::GetFacingSector(angle) - out + 8) % 8 == 4)
            shooter->SetFacing(angle);
    }
    ASSERT_EQ((ScenBaseForce::GetFacingSector(shooter->GetFacing()) - out + 8) % 8, 4);
    ZRRandom::SetSeed(99);
    TaskDoctrine::GetForTask(*task)->ReactToCombat(*task, 1000, false);
    const int taken = DrawsTaken(99, ZRRandom::GetSeed());
    EXPECT_EQ(shooter->GetRoutStatus(), 3);
    // What the move itself draws, in the same state.
    ZRRandom::SetSeed(7);
    // The move is counted from another seed, so the comparison relies on its number of draws not
    // depending on the values drawn. The 2 added below are the reaction value and the failed
    // reconsideration.
    TaskDoctrine::StartMoveAction(*task);
    const int move = DrawsTaken(7, ZRRandom::GetSeed());
    EXPECT_EQ(taken, 2 + move);
    EXPECT_EQ(shooter->GetRoutStatus(), 3);
}

TEST_F(CombatReaction, SurrenderShareGrowsCloseInAndForBases)
{
    shooter->SetCohesion(CPodFloat(0.5));
    shooter->SetTraining(CPodFloat(0.5));
    shooter->SetExperience(CPodFloat(0.5));
    // The distances sit on the limits: 100 already has the middle range and 250 the lowest, so
    // both limits belong to the farther band.
    struct Case {
        int32_t distance;
        double low;
        double high;
    } cases[] = {{50, 0.02, 0.04}, {100, 0.01, 0.03}, {249, 0.01, 0.03}, {250, 0.0, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The expected share takes the same first draw as the call, which is why the seed is set
        // twice. At distance 50 a draw of 0.5 gives 0.02 + 0.5 x 0.02 = 0.03, times the condition
        // factor.
        ZRRandom::SetSeed(5);
        const CPodFloat expected =
            (CPodFloat(c.low) + ZRRandom::DrawScaled(CPodFloat(c.high) - CPodFloat(c.low))) *
            shooter->GetConditionFactor();
        ZRRandom::SetSeed(5);
        EXPECT_EQ(TaskDoctrine::GetSurrenderFraction(*shooter, c.distance), expected);
    }
    // A unit without its equipment gives up whole.
    shooter->ClearEquipmentHoldings();
    // Without the recount the unit could still be judged by the equipment it held before.
    shooter->RecountHoldings();
    EXPECT_EQ(TaskDoctrine::GetSurrenderFraction(*shooter, 400), CPodFloat(1));
}

} // namespace
