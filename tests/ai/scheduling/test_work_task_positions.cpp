// Work-task positions and support tasks on the sample terrain, whose river
// runs north to south over columns 14 and 15 with a bridge on row 15.
#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanCrossingGroups.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "map/MapMovementTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
namespace place = planworld::place;

// The world is a plain member and gtest builds a new fixture for each test, so tests can blow the
// bridge and move units without undoing it.
class WorkTaskPositionTest : public ::testing::Test {
protected:
    // Reuses the unit's op plan when it has one, so a second call for the same unit, as in the
    // depot test, adds another mission to that op plan. The mission starts now and ends 600
    // minutes later.
    ScenMissionPlan* MissionOf(ScenRealForce* unit, int taskType, const P& at)
    {
        ScenOpPlan* opPlan = unit->GetOpPlan() ? unit->GetOpPlan() : scentest::AddOpPlan(w.Db(), unit);
        // The unit's whole command, as the world builds it.
        w.GroupOf(unit)->CopyTo(*opPlan->GetForceGroup());
        scentest::MissionSetup setup;
        setup.taskType = taskType;
        setup.location = at;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        return scentest::AddMissionPlan(*opPlan, setup);
    }
    // Kinds 0 and 2 part ways once the bridge is blown: the bridging test finds the banks cut
    // apart on kind 0 but still joined on kind 2.
    MapMovementTable* Grid(int movementClass, int kind)
    {
        return w.Root().GetTerrainTable()->GetMovementGrid(movementClass, kind);
    }

    planworld::PlanningWorld w;
};

TEST_F(WorkTaskPositionTest, APointInTheRiverIsMovedToGroundTheFootGroupCanReach)
{
    ScenRealForce* company = w.companies[0][0];
    company->SetLocation(place::kWestBank);
    ScenMissionPlan* plan = MissionOf(company, kTaskDefend, place::kWestBank + P(200, 0));
    ScenPlanScheduling& scheduling = *company->GetPlanScheduling();
    ScenTask* task = scheduling.CreateTask(company, kTaskDefend, plan, kTaskClassTempMission);
    // An in-situ formation would make the adjustment answer with the unit's own location. Left
    // unspecified, it is the point itself that gets adjusted.
    task->SetFormationType(kFormationUnspecified);
    const int movementClass = task->GetForceGroup()->GetValues()->GetMovementClass();
    P point(1450, 500);
    // Guards the premise: were the starting point passable, a result on passable ground would
    // prove nothing.
    ASSERT_FALSE(Grid(movementClass, 0)->IsPassableAt(point));

    // The point goes in and comes out through the same argument. The false result does not mean
    // that it was left alone: the next line shows that it moved.
    EXPECT_FALSE(scheduling.AdjustTaskLocation(plan, task, point));
    EXPECT_NE(point, P(1450, 500));
    EXPECT_TRUE(Grid(movementClass, 0)->IsPassableAt(point));
    // Passable ground alone is not enough, since a dry spot cut off from the company would pass
    // the check above.
    EXPECT_TRUE(Grid(movementClass, 0)->AreConnected(point, company->GetLocation()));
    task->Delete();
}

TEST_F(WorkTaskPositionTest, ABridgingGroupsPointReachableOnlyOverAClosedCrossingAnswersTrue)
{
    w.BlowBridge();
    ScenRealForce* engineers = w.engineers;
    ScenMissionPlan* plan = MissionOf(engineers, kTaskDefend, place::kObjective);
    ScenPlanScheduling& scheduling = *engineers->GetPlanScheduling();
    ScenTask* task = scheduling.CreateTask(engineers, kTaskDefend, plan, kTaskClassTempMission);
    task->SetFormationType(kFormationUnspecified);
    const ForceGroupValues& values = *task->GetForceGroup()->GetValues();
    ASSERT_TRUE(values.CanBuildBridge());
    const int movementClass = values.GetMovementClass();
    // Both halves are needed: with the bridge blown the objective is out of reach on kind 0, yet
    // within reach on kind 2. Only that gap makes this the closed-crossing case.
    ASSERT_FALSE(Grid(movementClass, 0)->AreConnected(engineers->GetLocation(), place::kObjective));
    ASSERT_TRUE(Grid(movementClass, 2)->AreConnected(engineers->GetLocation(), place::kObjective));

    P point = place::kObjective;
    EXPECT_TRUE(scheduling.AdjustTaskLocation(plan, task, point));
    // Checked on kind 2, because kind 0 does not join the banks here. The point need not stay
    // exactly at the objective.
    EXPECT_TRUE(Grid(movementClass, 2)->AreConnected(point, engineers->GetLocation()));
    task->Delete();
}

TEST_F(WorkTaskPositionTest, UnitsTheWaterHoldsBackStayBehindOnStaticDefendTasks)
{
    w.BlowBridge();
    ScenRealForce* battalion = w.battalions[0];
    ScenRealForce* across = w.companies[0][0];
    // Company 0 is the exception in its battalion: it already stands on the east bank, so index 0
    // is expected to stay in the work task while the later indexes drop out.
    across->SetLocation(place::kEastBank);
    // The headquarters has crossed too: its work task stays on the east bank.
    battalion->SetLocation(place::kEastBank + P(0, 300));
    ScenMissionPlan* plan = MissionOf(battalion, kTaskDefend, place::kObjective);
    scentest::ScriptedPlanDoctrine doctrine(kTaskDefend);
    std::vector<bool> planning;
    // Runs while the mission is being planned and records, company by company, whether the mission
    // task's group holds it. The checks after scheduling read these flags, not the group as it
    // stands by then.
    doctrine.whilePlanning = [&](ScenMissionPlan& p) {
        const ScenForceGroup& group = *p.GetMissionTask()->GetForceGroup();
        for (ScenRealForce* company : w.companies[0])
            planning.push_back(group.Contains(company));
    };

    ForceGroupVector groups;
    // Collected before scheduling from the plan's total group, these groups give the number of
    // static defend tasks expected further down.
    CollectCrossingGroups(*plan->GetTotalForceGroup(), place::kObjective, battalion->GetLocation(), nullptr,
                          kTaskDefend, plan, groups);
    ASSERT_FALSE(groups.empty());
    for (const CPodPtr<ScenForceGroup>& group : groups) {
        EXPECT_FALSE(group->Contains(across));
        EXPECT_FALSE(group->Contains(battalion));
    }
    // A Cross River Assault is all about the crossing: nobody stays behind.
    ForceGroupVector none;
    CollectCrossingGroups(*plan->GetTotalForceGroup(), place::kObjective, battalion->GetLocation(), nullptr,
                          kTaskCrossRiverAssault, plan, none);
    EXPECT_TRUE(none.empty());

    EXPECT_EQ(battalion->GetPlanScheduling()->ScheduleMission(plan, 2, 1, 0, nullptr), 0);
    // The hook adds one flag per company, so an equal size also shows that planning ran exactly
    // once; two runs would double it.
    ASSERT_EQ(planning.size(), w.companies[0].size());
    EXPECT_TRUE(planning[0]);
    for (size_t i = 1; i < planning.size(); ++i)
        EXPECT_FALSE(planning[i]) << i;
    size_t staticDefends = 0;
    // The support tasks are read from the obsolete-task list, and they must belong to the plan as
    // well. Defend tasks of another plan task type may appear, but only static ones are counted.
    for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks()) {
        const ScenTask* support = entry.Get();
        ASSERT_NE(support, nullptr);
        EXPECT_EQ(support->GetType(), kTaskDefend);
        EXPECT_TRUE(plan->ContainsTask(support));
        if (support->GetPlanTaskType() == kPlanTaskStaticDefend) {
            ++staticDefends;
            // A force left behind defends the spot where it already is, until the mission task
            // ends.
            EXPECT_EQ(support->GetLocation(), support->GetForce()->GetLocation());
            EXPECT_EQ(support->GetEndTime(), plan->GetMissionTask()->GetEndTime());
        }
    }
    EXPECT_EQ(staticDefends, groups.size());
    EXPECT_EQ(scentest::FindBrokenPlanLinks(w.Db()), std::vector<std::string>{});
}

TEST_F(WorkTaskPositionTest, InTheSuperiorsFormationTheUnitStandsAtItsOffsetOrAlongTheColumnsRoute)
{
    // The brigade moves along a route of five points; the company's plan
    // derives from its Move plan task, followed by a Move in road column.
    ScenRealForce* brigade = w.brigade;
    ScenRealForce* company = w.companies[0][0];
    // The company stands off the route, whose points all have x 450, so its own location cannot be
    // mistaken for a position in the formation.
    company->SetLocation(P(250, 550));
    ScenMissionPlan* brigadePlan = MissionOf(brigade, kTaskMove, P(450, 950));
    FPRouteOutput route;
    // Gives (450, 550), (450, 650) and so on to (450, 950); the objective at (450, 750) is the
    // third point.
    for (int i = 0; i < 5; ++i)
        route.GetPoints().push_back(P(450, 550 + 100 * i));
    brigadePlan->GetMissionTask()->SetRoute(route);
    ScenTask* boss = scentest::AddPlanTask(*brigadePlan, kTaskMove, kPlanTaskUnspecified, w.Now().GetMinutes(),
                                           w.Now().GetMinutes() + 300, w.GroupOf(company));
    ScenTask* follow = scentest::AddPlanTask(*brigadePlan, kTaskMove, kPlanTaskUnspecified,
                                             w.Now().GetMinutes() + 300, w.Now().GetMinutes() + 500,
                                             w.GroupOf(company));
    follow->SetFormationType(kFormationRoadColumn);
    boss->AddFollowingTask(follow);
    follow->AddPrecedingTask(boss);
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*boss);
    ScenTask* objective = plan->GetObjectiveTask();
    objective->SetLocation(P(450, 750));
    objective->SetFacing(CPodFloat(0));
    objective->SetAutoFacing(false);
    auto* formation = w.Add(new ScenForceFormation());
    formation->SetType(kFormationRoadColumn);
    formation->SetTask(objective);
    objective->SetFormation(formation);
    auto* subGroup = w.Add(new ScenFormationSubGroup());
    subGroup->SetRole(2);
    subGroup->SetRootForce(company);
    subGroup->SetFormation(formation);
    formation->AddSubGroup(subGroup);
    ScenPlanScheduling& scheduling = *company->GetPlanScheduling();
    ScenTask* task = scheduling.CreateTask(company, kTaskMove, plan, kTaskClassDerivedMission);
    const int32_t step = w.Root().GetTerrainTable()->GetMeanStepLength();

    struct Case {
        int formationType;
        int32_t distance;
        P expected;
    };
    // One step along from the route point nearest the objective; an offset
    // beyond the route's end gives its last point. Off the road the offset
    // is turned by the facing (0: straight up the map).
    for (const Case& c : {Case{kFormationRoadColumn, step, P(450, 650 + 200)},
                          Case{kFormationRoadColumn, step * 10, P(450, 950)},
                          Case{kFormationLine, 200, P(450, 550)}}) {
        objective->SetFormationType(c.formationType);
        formation->SetType(c.formationType);
        subGroup->SetOffset(ZRPolarCoord<int32_t>(CPodFloat(0), c.distance));
        // From (450, 750), one step gives (450, 850) and ten steps stop at (450, 950). In line,
        // 200 at angle 0 gives y 750 - 200 = 550, so up the map means a smaller y.
        EXPECT_EQ(scheduling.GetFormationPosition(plan, task), c.expected) << c.formationType << " " << c.distance;
    }
    // A sub-group of role 6 stands where its unit is; without one, the unit's location.
    subGroup->SetRole(6);
    EXPECT_EQ(scheduling.GetFormationPosition(plan, task), company->GetLocation());
    task->Delete();
}

TEST_F(WorkTaskPositionTest, TheBasesDepotTaskIsMadeOnceAndOutlivesEveryPass)
{
    ScenRealForce* brigade = w.brigade;
    ScenMissionPlan* plan = MissionOf(brigade, kTaskDefend, P(900, 1500));
    plan->GetObjectiveTask()->SetBasing(true);
    // The depot checks name w.base, so they only make sense if this is the base that the group
    // chooses.
    ASSERT_EQ(plan->GetTotalForceGroup()->ChooseBase(), w.base);
    scentest::ScriptedPlanDoctrine doctrine(kTaskDefend);
    bool baseOut = false;
    doctrine.whilePlanning = [&](ScenMissionPlan& p) {
        baseOut = !p.GetMissionTask()->GetForceGroup()->Contains(w.base);
    };
    // The second pass schedules the same plan, which already holds the depot task of the first. A
    // count of 2 would mean that it was made again, 0 that the pass dropped it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(brigade->GetPlanScheduling()->ScheduleMission(plan, 2, 1, 0, nullptr), 0);
        EXPECT_TRUE(baseOut);
        int depots = 0;
        for (const CPodIDPtr<ScenTask>& entry : plan->GetObsoleteTasks())
            if (entry.Get() && entry->GetPlanTaskType() == kPlanTaskDepot) {
                ++depots;
                EXPECT_EQ(entry->GetForce(), w.base);
                EXPECT_TRUE(plan->ContainsTask(entry.Get()));
            }
        EXPECT_EQ(depots, 1) << pass;
    }
    // Without the depot option no depot task is made.
    ScenMissionPlan* other = MissionOf(brigade, kTaskDefend, P(900, 1500));
    other->GetObjectiveTask()->SetBasing(false);
    EXPECT_EQ(brigade->GetPlanScheduling()->ScheduleMission(other, 2, 1, 0, nullptr), 0);
    EXPECT_EQ(other->GetObsoleteTasks().size(), 0u);
    EXPECT_EQ(scentest::FindBrokenPlanLinks(w.Db()), std::vector<std::string>{});
}

} // namespace
