#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "scenario/model/ScenForceGroup.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "simulation/CombatFixture.h"
#include "simulation/ScenStrikeRequest.h"

namespace {

using namespace simtest;
using P = ZRPoint<int32_t>;

int FireSupportDrawsTaken(int seed, int after)
{
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 1000; ++n) {
        if (ZRRandom::GetSeed() == after)
            return n;
        ZRRandom::Draw();
    }
    return -1;
}

// An allied headquarters on an Attack with a battery on its own task; axis
// threats at chosen distances, large enough to need all the fire there is.
class FireSupport : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        hq = alliedTop;
        hq->SetLocation(P(20000, 20000));
        hqTask = MakeTask(hq, kTaskAttack);
        hqTask->SetLocation(hq->GetLocation());
        estab.axisArtillery->ComputeFigures();
        battery = Place(MakeUnder(alliedTop, estab.axisArtillery, "1st Fd Regt"), P(20000, 20000));
        batteryTask = MakeTask(battery, kTaskOnCallSupport);
        batteryTask->SetLocation(battery->GetLocation());
        target->SetLocation(P(90000, 90000));
        allies->GetIntel()->SetSize(120, 120);
        maxRange = battery->GetEstabForce()->GetMaxBombardRange(1);
    }

    ScenIntelEnemyForce* ThreatAt(const P& at, int taskType, uint16_t strength = 500)
    {
        ScenRealForce* real = Place(MakeUnder(axisTop, estab.axisInfantry, "Btl"), at);
        ScenIntelEnemyForce* contact = real->GetIntelForce();
        contact->SetKnownLocation(at);
        contact->SetLocation(at);
        contact->SetApparentTaskType(taskType);
        // Deployed: the range of the guns as deployed applies.
        contact->SetDeployment(2);
        contact->SetLastSeenTime(scenario->GetCurrentTime());
        allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(at), strength);
        return contact;
    }

    ScenRealForce* hq = nullptr;
    ScenTask* hqTask = nullptr;
    ScenRealForce* battery = nullptr;
    ScenTask* batteryTask = nullptr;
    int32_t maxRange = 0;
};

TEST_F(FireSupport, TheRateOfFireFollowsTheThreatsTaskAndDistance)
{
    ASSERT_GT(battery->GetBombardmentValue(1), 0);
    ASSERT_GT(maxRange, 3100);
    struct Case {
        int32_t distance;
        int taskType;
        int rate;
    } cases[] = {{750, kTaskReorg, 2}, {2750, kTaskReorg, 1}, {750, kTaskMove, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ScenIntelEnemyForce* threat = ThreatAt(P(20000, 20000 + c.distance), c.taskType);
        std::vector<FireSupportUnit> units{{battery, false, CPodFloat(1)}};
        // The need of a Move threat is halved; the weight of a whole load doubled.
        for (int seed = 1; seed < 50 && !units[0].assigned; ++seed) {
            ZRRandom::SetSeed(seed);
            TaskDoctrine::AllocateFireSupport(*hqTask, {threat}, units, 0, 100000);
        }
        ASSERT_TRUE(units[0].assigned);
        EXPECT_EQ(batteryTask->GetRateOfFire(), c.rate);
        EXPECT_TRUE(batteryTask->IsSupportCommitted());
        EXPECT_EQ(batteryTask->GetSupportedObject(), threat);
        EXPECT_GE(batteryTask->GetSupportDuration().GetMinutes(), 15u);
    }
}

TEST_F(FireSupport, AFortifiedHardThreatAtTheEdgeIsAlmostNeverBombarded)
{
    ScenIntelEnemyForce* threat = ThreatAt(P(20000, 22000), kTaskDefend, 20);
    threat->SetDeployment(5);
    estab.axisInfantry->SetTargetClass(0);
    hqTask->SetType(kTaskMove);
    int assigned = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        std::vector<FireSupportUnit> units{{battery, false, CPodFloat(1)}};
        ZRRandom::SetSeed(seed);
        TaskDoctrine::AllocateFireSupport(*hqTask, {threat}, units, 0, 2000);
        // One draw for the one battery looked at.
        EXPECT_EQ(FireSupportDrawsTaken(seed, ZRRandom::GetSeed()), 1);
        assigned += units[0].assigned;
    }
    EXPECT_LE(assigned, 1);
}

// A strike that is requested is spent; one kept back for a friend near the
// aim point is tried again on the next threat: one draw more.
TEST_F(FireSupport, AStrikeNearAFriendIsKeptForTheNextThreat)
{
    ScenIntelEnemyForce* nearFriend = ThreatAt(P(20000, 20500), kTaskAssault);
    ScenIntelEnemyForce* alone = ThreatAt(P(20000, 26000), kTaskAssault);
    std::vector<FireSupportUnit> none;
    allies->SetAirStrikeDelay(ZRDuration(20));
    ZRRandom::SetSeed(11);
    TaskDoctrine::AllocateFireSupport(*hqTask, {nearFriend, alone}, none, 1, 100000);
    EXPECT_EQ(FireSupportDrawsTaken(11, ZRRandom::GetSeed()), 1) << "the first threat's strike is requested";

    Place(MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn"), P(20100, 20500));
    ZRRandom::SetSeed(11);
    TaskDoctrine::AllocateFireSupport(*hqTask, {nearFriend, alone}, none, 1, 100000);
    EXPECT_EQ(FireSupportDrawsTaken(11, ZRRandom::GetSeed()), 2) << "kept, then requested for the second";
}

TEST_F(FireSupport, AUnitOutOfRangeStaysFreeForTheNextThreat)
{
    ScenIntelEnemyForce* far = ThreatAt(P(20000, 20000 + maxRange + 2000), kTaskAssault);
    ScenIntelEnemyForce* nearer = ThreatAt(P(20000, 19000), kTaskAssault);
    std::vector<FireSupportUnit> units{{battery, false, CPodFloat(1)}};
    // Nearest first: the near threat comes first unless sorted otherwise, so
    // hand them in the far one first and make the near one the farther from
    // the headquarters.
    hq->SetLocation(P(20000, 20000 + maxRange + 1500));
    ZRRandom::SetSeed(4);
    const bool left = TaskDoctrine::AllocateFireSupport(*hqTask, {nearer, far}, units, 0, 100000);
    EXPECT_TRUE(units[0].assigned);
    EXPECT_FALSE(left);
    EXPECT_EQ(batteryTask->GetSupportedObject(), nearer);
}

// Equally distant threats keep their order, so the draws and assignments of
// an allocation are the same everywhere: a golden run of two threats, two
// batteries and one strike.
TEST_F(FireSupport, AnAllocationDrawsInItsOrder)
{
    ScenRealForce* second = Place(MakeUnder(alliedTop, estab.axisArtillery, "2nd Fd Regt"), P(20000, 20000));
    ScenTask* secondTask = MakeTask(second, kTaskOnCallSupport);
    secondTask->SetLocation(second->GetLocation());
    ScenIntelEnemyForce* west = ThreatAt(P(19000, 20000), kTaskAssault);
    ScenIntelEnemyForce* east = ThreatAt(P(21000, 20000), kTaskAssault);
    // A friend stands on each: no strike is requested, though it is tried.
    Place(MakeUnder(alliedTop, estab.alliedInfantry, "A"), west->GetLocation());
    Place(MakeUnder(alliedTop, estab.alliedInfantry, "B"), east->GetLocation());
    std::vector<FireSupportUnit> units{{battery, false, CPodFloat(1)}, {second, false, CPodFloat(1)}};
    // Draws 0.115 and 0.575 come first. The second battery would put 1.8
    // loads on the east threat: its weight on the falling line is 0.76, so
    // the draw takes it (a weight of 0.34 just above one load would not).
    ZRRandom::SetSeed(4);
    EXPECT_FALSE(TaskDoctrine::AllocateFireSupport(*hqTask, {east, west}, units, 1, 100000));
    // East first, as listed: a draw for each battery, both assigned, and the
    // strike's try; then the west threat's strike try.
    EXPECT_EQ(FireSupportDrawsTaken(4, ZRRandom::GetSeed()), 4);
    EXPECT_EQ(batteryTask->GetSupportedObject(), east);
    EXPECT_EQ(secondTask->GetSupportedObject(), east);
}

// A damaged file may hold a rout status or deployment past the last code:
// the factors read it as the last one.
TEST_F(FireSupport, StoredCodesPastTheTablesReadAsTheLast)
{
    ScenIntelEnemyForce* threat = ThreatAt(P(20000, 21000), kTaskAssault, 40);
    struct Codes {
        int rout;
        int deployment;
    };
    const auto outcomes = [&](Codes codes) {
        threat->SetRoutStatus(codes.rout);
        threat->SetDeployment(codes.deployment);
        std::vector<int> assigned;
        for (int seed = 1; seed <= 60; ++seed) {
            std::vector<FireSupportUnit> units{{battery, false, CPodFloat(1)}};
            ZRRandom::SetSeed(seed);
            TaskDoctrine::AllocateFireSupport(*hqTask, {threat}, units, 1, 100000);
            assigned.push_back(units[0].assigned ? 1 : 0);
        }
        return assigned;
    };
    const std::vector<int> last = outcomes({5, 5});
    EXPECT_EQ(outcomes({9, 12}), last);
    EXPECT_NE(outcomes({0, 2}), last);
}

TEST(UnitDistanceOrder, SquaresInSixtyFourBits)
{
    ScenRealForce a;
    ScenRealForce b;
    a.SetLocation(P(60000, 0));
    b.SetLocation(P(0, 59000));
    const UnitDistanceLess less{P(0, 0)};
    EXPECT_FALSE(less(&a, &b));
    EXPECT_TRUE(less(&b, &a));
    b.SetLocation(P(0, 60000));
    EXPECT_FALSE(less(&a, &b));
    EXPECT_FALSE(less(&b, &a));
}

// The headquarters calls the fire of its mission's forces on the threats it
// sees within its reach; an Assault looks around its objective, at least as
// far out as the objective lies, and so finds a threat there that is beyond
// the headquarters' own reach.
TEST_F(FireSupport, ACallForFireLooksAroundAnAssaultsObjectiveAndOnlyWithinReachOtherwise)
{
    auto* plan = AddNew<ScenMissionPlan>();
    ScenForceGroup* total = AddNew<ScenForceGroup>();
    total->SetRootForce(hq);
    ScenForceGroup battery1;
    battery1.SetRootForce(battery);
    total->AddGroup(battery1);
    plan->SetTotalForceGroup(total);
    hqTask->SetMissionPlan(plan);
    plan->SetMissionTask(hqTask);
    const P objective(20000, 20000 + 12000);
    battery->SetLocation(P(20000, 20000 + 12000 - maxRange / 2));
    batteryTask->SetLocation(battery->GetLocation());
    // Beside the objective, not on it: fire is not called onto an attack.
    ScenIntelEnemyForce* threat = ThreatAt(objective + P(300, 0), kTaskAssault);
    hq->GetVisibleThreats()->AddThreat(ScenUnitThreat(hq, threat));
    for (const int type : {kTaskDefend, kTaskAssault}) {
        SCOPED_TRACE(type);
        hqTask->SetType(type);
        hqTask->SetLocation(objective);
        bool committed = false;
        for (int seed = 1; seed < 50 && !committed; ++seed) {
            ZRRandom::SetSeed(seed);
            hq->GetPlanScheduling()->CallFireSupport(hqTask);
            committed = batteryTask->IsSupportCommitted();
        }
        EXPECT_EQ(committed, type == kTaskAssault);
        if (committed) {
            EXPECT_EQ(batteryTask->GetSupportedObject(), threat);
        }
    }
}

// An Assault's search reaches 300 beyond its objective's distance, measured
// around the objective: a threat 12 km from the headquarters' objective and
// 17 km from the headquarters is found, one 12.7 km from it is not.
TEST_F(FireSupport, AnAssaultSearchesAroundItsObjectiveOutToItsDistancePlus300)
{
    auto* plan = AddNew<ScenMissionPlan>();
    ScenForceGroup* total = AddNew<ScenForceGroup>();
    total->SetRootForce(hq);
    ScenForceGroup battery1;
    battery1.SetRootForce(battery);
    total->AddGroup(battery1);
    plan->SetTotalForceGroup(total);
    hqTask->SetMissionPlan(plan);
    plan->SetMissionTask(hqTask);
    hqTask->SetType(kTaskAssault);
    const P objective(20000, 20000 + 12000);
    hqTask->SetLocation(objective);
    for (const int32_t off : {12200, 12400}) {
        SCOPED_TRACE(off);
        const P at = objective + P(off, 0);
        // The battery stands within its range of the threat.
        battery->SetLocation(P(at.GetX(), at.GetY() - maxRange / 2));
        batteryTask->SetLocation(battery->GetLocation());
        batteryTask->SetSupportCommitted(false);
        hq->GetVisibleThreats()->Clear();
        ScenIntelEnemyForce* threat = ThreatAt(at, kTaskAssault);
        hq->GetVisibleThreats()->AddThreat(ScenUnitThreat(hq, threat));
        bool committed = false;
        for (int seed = 1; seed < 50 && !committed; ++seed) {
            ZRRandom::SetSeed(seed);
            hq->GetPlanScheduling()->CallFireSupport(hqTask);
            committed = batteryTask->IsSupportCommitted();
        }
        EXPECT_EQ(committed, off == 12200);
    }
}

} // namespace
