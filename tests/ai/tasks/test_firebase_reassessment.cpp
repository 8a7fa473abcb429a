#include <gtest/gtest.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/DelayReassessment.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;

// The brigade's mission aims at the middle of the generated map; the
// self-propelled battery holds a Firebase phase 9 km short of it, out of
// its reach, and the medium battery stands as far back with the brigade.
class FirebaseTest : public ::testing::Test {
public:
    static constexpr P kTarget{20000, 20000};

    FirebaseTest() : w(PlanningWorld::Ground::kGenerated, 40000)
    {
        ZRRandom::SetSeed(99);
        plan = w.mission;
        mission = plan->GetMissionTask();
        mission->SetLocation(kTarget);
        plan->GetObjectiveTask()->SetLocation(kTarget);
        plan->SetBossTask(w.battalionTasks[1]);
        w.battery->SetLocation(kTarget + P(-9000, 0));
        w.mediumBattery->SetLocation(kTarget + P(-9000, 400));
        const uint32_t now = w.Now().GetMinutes();
        firebase = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskFirebase, now, now + 600,
                                         w.GroupOf(w.battery), kTaskCurrent);
        firebase->SetLocation(w.battery->GetLocation());
        placed = firebase->GetLocation();
    }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenTask* firebase = nullptr;
    P placed;
};

// Another unit's badly placed firebase moves (4); the battery's own
// reassessment never moves its own.
TEST_F(FirebaseTest, OnlyOtherUnitsFirebasesMove)
{
    mission->SetType(kTaskDefend);
    EXPECT_EQ(FirebaseReassessment::Reassess(*firebase), 0);
    EXPECT_EQ(firebase->GetLocation(), placed);

    EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 4);
    EXPECT_NE(firebase->GetLocation(), placed);
    EXPECT_LT(firebase->GetLocation().DistanceTo(kTarget), placed.DistanceTo(kTarget));
    const SOPLastActionedTimes* sop = w.brigade->GetSOPTimes();
    EXPECT_EQ(sop->GetLastActionedTime(10), w.Now());
    EXPECT_EQ(sop->GetLastActionedTime(14), w.Now());
    // Marked actioned: not again until its interval has passed.
    firebase->SetLocation(placed);
    EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 0);
    EXPECT_EQ(firebase->GetLocation(), placed);
}

// The firebase serves the brigade's five best rated missions. Two of its
// first three missions in plan order lie well within the battery's reach, but
// they rate lowest: the battery, out of reach of the five best, moves.
TEST_F(FirebaseTest, TheFirebaseServesTheFiveBestRatedMissions)
{
    mission->SetType(kTaskDefend);
    plan->GetObjectiveTask()->SetPriority(CPodFloat(20));
    const auto add = [this](const P& at, double priority) {
        scentest::MissionSetup setup;
        setup.taskType = kTaskHold;
        setup.location = at;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        setup.status = kTaskCurrent;
        scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup)->GetObjectiveTask()->SetPriority(CPodFloat(priority));
    };
    add(placed + P(4000, 0), 0);
    add(placed + P(4000, 300), 3);
    for (int i = 0; i < 4; ++i)
        add(kTarget + P(0, 300 * i), 30 + 3 * i);
    EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 4);
    EXPECT_LT(firebase->GetLocation().DistanceTo(kTarget), placed.DistanceTo(kTarget));
}

TEST_F(FirebaseTest, InSituNoBossOrAGroupOfOneChangeNothing)
{
    struct Case {
        const char* what;
        void (*change)(FirebaseTest&);
    };
    const Case cases[] = {
        {"In-Situ", [](FirebaseTest& t) { t.mission->SetFormationType(kFormationInSitu); }},
        {"no boss", [](FirebaseTest& t) { t.plan->SetBossTask(nullptr); }},
        {"one unit", [](FirebaseTest& t) { t.plan->SetTotalForceGroup(t.w.GroupOf(t.w.battery)); }},
        {"no support flag", [](FirebaseTest& t) { t.mission->SetBasing(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.brigade->GetSOPTimes()->ResetAll();
        const int formation = mission->GetFormationType();
        ScenTask* boss = plan->GetBossTask();
        ScenForceGroup* total = plan->GetTotalForceGroup();
        c.change(*this);
        EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 0);
        EXPECT_EQ(firebase->GetLocation(), placed);
        mission->SetFormationType(formation);
        plan->SetBossTask(boss);
        plan->SetTotalForceGroup(total);
        mission->SetBasing(true);
    }
    // Put back, the same call acts.
    w.brigade->GetSOPTimes()->ResetAll();
    EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 5);
}

// On the move both steps run: the firebase moves, then the planner detaches
// the medium battery to a firebase of its own; the outcome is the planner's 5.
TEST_F(FirebaseTest, OnTheMoveTheFireSupportIsReviewedAfterTheMoves)
{
    ASSERT_EQ(mission->GetType(), kTaskMove);
    EXPECT_EQ(FirebaseReassessment::Reassess(*mission), 5);
    EXPECT_NE(firebase->GetLocation(), placed);
    bool detached = false;
    for (const auto& entry : plan->GetLinkedTasks())
        if (const ScenTask* t = entry.Get(); t && t->GetPlanTaskType() == kPlanTaskFirebase)
            detached = detached || t->GetForce() == w.mediumBattery;
    EXPECT_TRUE(detached);
}

} // namespace
