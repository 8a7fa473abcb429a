#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/DrawCounter.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// The brigade holds a secured objective 3 km east of the enemy battalion
// that its side has seen, in a Defend mission of a Secure plan. Its picture
// is painted by each test.
class SecureHoldTest : public ::testing::Test {
protected:
    static constexpr P kObjective{place::kEnemyBattalion.GetX() + 3000, place::kEnemyBattalion.GetY()};

    SecureHoldTest() : w(PlanningWorld::Ground::kGenerated, 40000)
    {
        ZRRandom::SetSeed(2024);
        w.brigade->SetLocation(kObjective + P(-200, 0));
        for (size_t b = 0; b < w.battalions.size(); ++b) {
            w.battalions[b]->SetLocation(kObjective + P(0, 300 * int32_t(b)));
            for (ScenRealForce* company : w.companies[b])
                company->SetLocation(kObjective + P(100, 300 * int32_t(b)));
        }
        scentest::MissionSetup setup;
        setup.taskType = kTaskSecure;
        setup.location = kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = setup.startMinute + 600;
        plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
        objective = plan->GetObjectiveTask();
        mission = plan->GetMissionTask();
        mission->SetType(kTaskDefend);
        intel = w.allies->GetIntel();
        intel->Clear();
    }

    void Paint(bool enemy, const P& at, uint16_t men)
    {
        const GridLoc cell(at);
        using I = ScenSideIntel;
        intel->AddValueAt(enemy ? I::kEnemyAPer : I::kFriendlyAPer, cell, men);
        intel->AddValueAt(enemy ? I::kEnemyPersonnel : I::kFriendlyPersonnel, cell, men);
        intel->AddValueAt(enemy ? I::kEnemyStrength : I::kFriendlyStrength, cell, men);
    }
    // A discarded phase of the plan.
    void Discard()
    {
        const uint32_t now = w.Now().GetMinutes();
        ScenTask* old = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskBlocking, now, now + 600,
                                              w.GroupOf(w.battalions[1]));
        plan->RemovePlanTask(old);
        plan->AddObsoleteTask(old);
    }
    const SOPLastActionedTimes& Procedures() { return *w.brigade->GetSOPTimes(); }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* mission = nullptr;
    ScenSideIntel* intel = nullptr;
};

TEST_F(SecureHoldTest, OnlyADefendMissionIsReassessed)
{
    EXPECT_EQ(TaskSecure::GetInstance()->GetObjectiveRadius(*objective), 500);
    Paint(true, kObjective + P(0, 900), 2000);
    Discard();
    mission->SetType(kTaskSecure);
    int reason = -1;
    const unitstest::DrawCounter draws;
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 0);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(draws.Count(), 0);
    EXPECT_FALSE(plan->HasNoObsoleteTasks());

    // A Defend mission with nothing in sight: the odds take the performance
    // rating's draw and one of their own, and no step acts.
    mission->SetType(kTaskDefend);
    intel->Clear();
    const unitstest::DrawCounter quiet;
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 0);
    EXPECT_EQ(quiet.Count(), 2);
}

// Outmatched with phases discarded, the mission is planned again with the
// whole force.
TEST_F(SecureHoldTest, OutmatchedTheMissionIsPlannedAgain)
{
    scentest::ScriptedPlanDoctrine secure(kTaskSecure);
    Paint(true, kObjective + P(0, 900), 2000);
    Paint(false, kObjective, 50);
    Discard();
    int reason = -1;
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 5);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(secure.calls, 1);
    EXPECT_EQ(Procedures().GetLastActionedTime(17), w.Now());
    EXPECT_EQ(Procedures().GetLastActionedTime(15), w.Now());
}

// Stronger than the enemy near the objective, the group counter-attacks it:
// an attack on the enemy's cell beside the mission, scaled by the odds.
TEST_F(SecureHoldTest, StrongerTheGroupCounterAttacksNearbyEnemy)
{
    const P enemyAt = kObjective + P(0, 900);
    Paint(true, enemyAt, 50);
    Paint(false, kObjective, 600);
    // The side has the enemy there in its picture, not only its figures.
    ScenIntelEnemyForce* seen = scentest::PlaceContact(*w.enemyBattalion, 0, enemyAt, 80, w.Now());
    ASSERT_NE(seen, nullptr);
    seen->SetLocation(enemyAt);
    // The secured ground reaches the enemy, so the attack is not held back
    // as one far off the objective.
    objective->SetFrontage(4000);
    // The mission is planned again around the attack.
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    int reason = -1;
    ASSERT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 5);
    EXPECT_EQ(defend.calls, 1);
    const ScenTask* attack = nullptr;
    for (const auto& entry : plan->GetObsoleteTasks())
        if (const ScenTask* t = entry.Get(); t && t->GetType() == kTaskAttack)
            attack = t;
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetLocation(), enemyAt);
    // A side attack: its priority is the weight's share of the highest, the
    // weight at most 0.7.
    EXPECT_LE(attack->GetPriority(), CPodFloat(5.0) * CPodFloat(0.7));
    EXPECT_EQ(Procedures().GetLastActionedTime(18), w.Now());
    // Procedure 18 now paces it: no second attack at once.
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 0);
}

// Enemy approaching from 3 km that would overmatch the group: given up only
// when a phase was discarded to examine the blocks at all.
TEST_F(SecureHoldTest, ApproachingEnemyIsWeighedOnlyWithPhasesDiscarded)
{
    Paint(true, place::kEnemyBattalion, 3000);
    Paint(false, kObjective, 300);
    int reason = -1;
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 0);
    EXPECT_NE(Procedures().GetLastActionedTime(17), w.Now());

    Discard();
    EXPECT_EQ(TaskSecure::GetInstance()->ReassessHeldObjective(*mission, reason), 6);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(Procedures().GetLastActionedTime(17), w.Now());
}

TEST(SecureGiveUp, TheDropMustExceedWhatTheDrawTolerates)
{
    struct Case {
        double out, c, r;
        bool gives;
    };
    // r = 0 tolerates a drop of 0.3, r = 1 one of 0.5.
    const Case cases[] = {
        {1.5, 2.0, 0.0, false}, {1.3, 2.0, 0.0, true},  {0.9, 1.0, 1.0, true},   {2.0, 2.0, 0.0, false},
        {2.5, 2.0, 0.0, false}, {3.2, 5.0, 0.0, false}, {2.6, 5.0, 1.0, false}, {2.4, 5.0, 1.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskSecure::GivesUpBeforeApproach(CPodFloat(c.out), CPodFloat(c.c), CPodFloat(c.r)), c.gives)
            << c.out << " of " << c.c << " with " << c.r;
}

} // namespace
