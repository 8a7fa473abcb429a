// Which way a task's force faces: the sectors around its heading, the move
// towards the next objective, the fallback and the draw among threatened
// sectors.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Sectors are an eighth of a turn wide and numbered clockwise from the one just left of the
// heading, while positive angles turn left. Sector 0 therefore has its middle at +22.5 degrees and
// sector 2 at -67.5.
TEST(TaskFacingSectors, AnglesAndDirections)
{
    const CPodFloat eighth = (ZRPi * 2) / 8;
    const CPodFloat sixteenth = (ZRPi * 2) / 16;
    EXPECT_EQ(ScenTask::GetSectorAngle(0), sixteenth);
    EXPECT_EQ(ScenTask::GetSectorAngle(2), -(CPodFloat(2) * eighth) + sixteenth);
    EXPECT_NEAR(CPodFloatToDouble(ScenTask::GetSectorAngle(2)), -67.5 * 3.14159265 / 180, 0.001);
    // The angle is not wrapped into a half turn: sector 7 gives -(7 * 45) + 22.5 = -292.5 degrees
    // rather than the equivalent +67.5.
    EXPECT_NEAR(CPodFloatToDouble(ScenTask::GetSectorAngle(7)), 67.5 * 3.14159265 / 180 - 3.14159265 * 2, 0.002);

    const GridLoc a(10, 10);
    struct Case {
        int dc;
        int dr;
        int sector;
    };
    // Rows grow southwards, so (0,-1) lies straight along the zero heading. Three cases pin the
    // borders: straight ahead belongs to sector 0 and not 1, 45 degrees right to sector 1 and not
    // 2, 45 degrees left to sector 0 and not 7.
    for (const Case& c : {Case{0, -1, 0}, Case{1, -2, 1}, Case{2, -1, 2}, Case{2, 1, 3}, Case{1, 2, 4},
                          Case{-1, 2, 5}, Case{-2, 1, 6}, Case{-2, -1, 7}, Case{-1, -1, 0}, Case{1, -1, 1}})
        EXPECT_EQ(ScenTask::GetDirectionSector(a, GridLoc(10 + c.dc, 10 + c.dr), CPodFloat()), c.sector)
            << c.dc << "," << c.dr;
}

class TaskFacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Facing", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        // The cell size is static and decides which cell a point falls in. At 300 the platoon's
        // 15000 becomes column and row 50, the middle of the 100 by 100 intel grid sized next.
        GridLoc::SetCellSize(300);
        side->GetIntel()->SetSize(100, 100);
        unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(15000, 15000));
        // The random seed is global, so the old value is kept for TearDown to put back; otherwise
        // later tests would depend on this fixture having run.
        savedSeed = ZRRandom::GetSeed();
        ZRRandom::SetSeed(4711);
    }
    void TearDown() override { ZRRandom::SetSeed(savedSeed); }

    ScenTask* Task(int type, const P& at)
    {
        // The task starts 30 minutes before the scenario's current time and ends 600 after it, so
        // it is under way when its facing is chosen. Each call wraps the same platoon in a new
        // force group.
        return scentest::AddTask(builder.Database(), type, scentest::AddForceGroup(builder.Database(), unit), {at},
                                 now.GetMinutes() - 30, now.GetMinutes() + 600);
    }
    // Enemy strength and anti-personnel fire in the cell of the point.
    void Threat(const P& at, uint16_t fire)
    {
        side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(at), 10);
        side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPer, GridLoc(at), fire);
    }

    int savedSeed = 0;
    // Declared before the document, which is given its address, and so destroyed after it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* unit = nullptr;
};

TEST_F(TaskFacing, MoveFacesFromItsObjectiveTowardsTheNextOne)
{
    ScenTask* move = Task(kTaskMove, P(15000, 14000));
    ScenTask* objective = Task(kTaskDefend, P(15000, 12000));
    ScenTask* later = Task(kTaskDefend, P(18000, 12000));
    // The facing is taken along the plan chain: this plan holds the objective and its next plan
    // holds the one after. The move's own waypoint at (15000, 14000) does not enter into the
    // expected angle.
    auto* plan = builder.Add(new ScenMissionPlan());
    auto* next = builder.Add(new ScenMissionPlan());
    plan->SetObjectiveTask(objective);
    next->SetObjectiveTask(later);
    plan->SetNextPlan(next);
    move->SetMissionPlan(plan);
    Threat(P(15000, 13000), 500);  // whatever the threats
    const int seed = ZRRandom::GetSeed();
    const ScenTask::FacingChoice choice = move->ChooseFacing(nullptr);
    EXPECT_EQ(choice.facing, P(15000, 12000).AngleTo(P(18000, 12000)));
    EXPECT_EQ(choice.distance, 0);
    // An unchanged seed shows that this path settles the facing without using a random number.
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
}

TEST_F(TaskFacing, WithoutTargetsTheFallbackDrawsAnAngle)
{
    ScenTask* defend = Task(kTaskDefend, P(15000, 15000));
    ASSERT_TRUE(defend->GetTargetedSuperGrids().empty());
    const int seed = ZRRandom::GetSeed();
    // The expected angle is drawn first, then the seed is put back so that ChooseFacing repeats
    // the same draw. This holds only while the fallback takes this as its first random number.
    const CPodFloat expected = ZRRandom::DrawScaled(ZRPi * 2);
    ZRRandom::SetSeed(seed);
    const ScenTask::FacingChoice choice = defend->ChooseFacing(nullptr);
    EXPECT_EQ(choice.facing, expected);
    EXPECT_EQ(choice.distance, 0);
}

// Threats only to the east-north-east of a force facing north lie in sector 2:
// the draw picks sector 2 (turned by -67.5 degrees) or a neighbour.
TEST_F(TaskFacing, ThreatenedSectorsAreDrawnByWeight)
{
    ScenTask* defend = Task(kTaskDefend, P(15000, 15000));
    unit->SetFacing(CPodFloat());
    const P east(15000 + 6 * 300, 15000 - 3 * 300);
    Threat(east, 1000);
    ASSERT_FALSE(defend->GetTargetedSuperGrids().empty());
    const GridLoc origin(P(15000, 15000));
    ASSERT_EQ(ScenTask::GetDirectionSector(origin, GridLoc(east), CPodFloat()), 2);
    for (int seed : {1, 99, 4711, 31337, 500000}) {
        ZRRandom::SetSeed(seed);
        const int32_t threat = side->GetIntel()->SumEnemyAPerNear(GridLoc(east));
        // CPodFloat keeps 12 fractional bits, hence the shift after each product. A threat of 1000
        // gives t = 500, then about 400 for the threatened sector and about 50 for either
        // neighbour. Every step truncates, so the range of the draw has to be the sum of the
        // truncated parts and not t.
        const int32_t t = int32_t((int64_t(threat) * CPodFloat(0.5).GetRaw()) >> 12);
        const int32_t w2 = int32_t((int64_t(t) * CPodFloat(0.8).GetRaw()) >> 12);
        const int32_t w1 = int32_t((int64_t(t) * CPodFloat(0.1).GetRaw()) >> 12);
        const int r = ZRRandom::DrawInt(w2 + 2 * w1);
        ZRRandom::SetSeed(seed);
        const CPodFloat facing = defend->ChooseFacing(nullptr).facing;
        // Sector 1 keeps the heading.
        const CPodFloat expected = r <= w2        ? ScenTask::GetSectorAngle(2)
                                   : r <= w2 + w1 ? CPodFloat()
                                                  : ScenTask::GetSectorAngle(3);
        EXPECT_EQ(facing, expected) << seed;
    }
}

// Equal weights in sectors 5 and 2: the lower sector comes first, so the lower
// part of the draw turns to sector 2.
TEST_F(TaskFacing, EqualWeightsKeepTheLowerSectorFirst)
{
    ScenTask* defend = Task(kTaskDefend, P(15000, 15000));
    unit->SetFacing(CPodFloat());
    const P right(15000 + 6 * 300, 15000 - 3 * 300);
    const P behindLeft(15000 - 3 * 300, 15000 + 6 * 300);
    Threat(right, 1000);
    Threat(behindLeft, 1000);
    const GridLoc origin(P(15000, 15000));
    ASSERT_EQ(ScenTask::GetDirectionSector(origin, GridLoc(right), CPodFloat()), 2);
    ASSERT_EQ(ScenTask::GetDirectionSector(origin, GridLoc(behindLeft), CPodFloat()), 5);
    ASSERT_EQ(defend->GetTargetedSuperGrids().size(), 2u);
    // The bands are about 400, 400 and 50 wide. Only one neighbour's share is in the range
    // although both threats have two neighbours, so three sectors take part: 2, 5 and one that
    // leaves the heading as it is.
    const int32_t t = int32_t((int64_t(1000) * CPodFloat(0.5).GetRaw()) >> 12);
    const int32_t w = int32_t((int64_t(t) * CPodFloat(0.8).GetRaw()) >> 12);
    const int32_t n = int32_t((int64_t(t) * CPodFloat(0.1).GetRaw()) >> 12);
    int second = 0;
    for (int seed = 1; seed < 200; seed += 3) {
        ZRRandom::SetSeed(seed);
        const int r = ZRRandom::DrawInt(2 * w + n);
        ZRRandom::SetSeed(seed);
        const CPodFloat facing = defend->ChooseFacing(nullptr).facing;
        const CPodFloat expected = r <= w       ? ScenTask::GetSectorAngle(2)
                                   : r <= 2 * w ? ScenTask::GetSectorAngle(5)
                                                : CPodFloat();
        EXPECT_EQ(facing, expected) << seed;
        second += r > w && r <= 2 * w ? 1 : 0;
    }
    // Without at least one draw in the middle band, the loop could pass without ever having tested
    // a turn to sector 5.
    EXPECT_GT(second, 0);
}

TEST_F(TaskFacing, MoveIgnoresRearSectors)
{
    ScenTask* move = Task(kTaskMove, P(15000, 15000));
    unit->SetFacing(CPodFloat());
    Threat(P(15000 + 900, 15000 + 1800), 1000);  // south-south-east: sector 4
    // Targets must exist here, or the result would come from the random fallback. With the only
    // threat behind it, the move keeps the platoon's heading of zero.
    ASSERT_FALSE(move->GetTargetedSuperGrids().empty());
    EXPECT_EQ(move->ChooseFacing(nullptr).facing, CPodFloat());
}

} // namespace
