// The Reorg and Exit doctrines of a headquarters.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "PlanUtilityWorld.h"

namespace {

using planworld::PlanningWorld;

ScenMissionPlan* MissionOf(PlanningWorld& w, ScenRealForce* unit, int type, int waypoints = 1)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = planworld::place::kObjective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
    if (waypoints == 2)
        plan->GetMissionTask()->LoadWaypoints(std::vector<planworld::P>{
            planworld::P{1900, 1550}, planworld::place::kObjective});
    return plan;
}

TEST(ReorgDoctrine, InPlaceOneTaskOtherwiseAMoveFirst)
{
    struct Case {
        const char* name;
        planworld::P offset;
        int waypoints;
        bool inSitu;
        bool direct;
    };
    for (const Case& c : {Case{"on the place, one point", {0, 0}, 1, false, true},
                          Case{"on the place, two points", {0, 0}, 2, false, true},
                          Case{"near, two points", {60, 0}, 2, false, false},
                          Case{"far off", {-2100, 0}, 1, false, false},
                          Case{"far off, In-Situ", {-2100, 0}, 1, true, true}}) {
        PlanningWorld w;
        ScenMissionPlan* plan = MissionOf(w, w.engineers, kTaskReorg, c.waypoints);
        ScenTask* mission = plan->GetMissionTask();
        ASSERT_EQ(mission->GetWaypointCount(), c.waypoints) << c.name;
        if (c.inSitu)
            mission->SetFormationType(kFormationInSitu);
        w.engineers->SetLocation(mission->GetLocation() + c.offset);
        plan->SetWorkTask(mission);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanReorg::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << c.name;
        EXPECT_EQ(move.calls, c.direct ? 0 : 1) << c.name;
        EXPECT_EQ(plan->GetWorkTask(), nullptr) << c.name;
        if (c.direct) {
            ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << c.name;
            EXPECT_EQ(plan->GetPlanTasks().back().Get()->GetType(), kTaskReorg) << c.name;
        }
    }
}

TEST(ReorgDoctrine, TheAlternatePlaceAndAStaticUnitCountAsInPlace)
{
    for (const char* name : {"on the alternate place", "static"}) {
        PlanningWorld w;
        const bool isStatic = name[0] == 's';
        ScenRealForce* unit = isStatic ? w.Unit(w.types.fortressBattery, w.brigade, planworld::place::kWestBank)
                                       : w.engineers;
        ASSERT_EQ(unit->IsStatic(), isStatic) << name;
        ScenMissionPlan* plan = MissionOf(w, unit, kTaskReorg, 2);
        ScenTask* mission = plan->GetMissionTask();
        if (!isStatic) {
            mission->SetPlanningPointOne(planworld::place::kWestBank);
            unit->SetLocation(planworld::place::kWestBank);
        }
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanReorg::GetInstance()->MakePlan(plan, 2, 0, 0), 0) << name;
        EXPECT_EQ(move.calls, 0) << name;
        ASSERT_EQ(plan->GetPlanTasks().size(), before + 1) << name;
        const ScenTask* task = plan->GetPlanTasks().back().Get();
        EXPECT_EQ(task->GetType(), kTaskReorg) << name;
        EXPECT_EQ(task->GetPlanTaskType(), mission->GetPlanTaskType()) << name;
    }
}

class ReorgDuration : public plantest::PlanUtilityWorld {
protected:
    ScenRealForce* Ideal()
    {
        ScenRealForce* unit = Top(s.estab.alliedInfantry);
        unit->GetCommander()->SetEfficiency(CPodFloat(1));
        unit->SetStaffQuality(CPodFloat(1));
        return unit;
    }
};

TEST_F(ReorgDuration, FactorsLevelsAndTheKindOfReorg)
{
    ScenRealForce* unit = Ideal();
    ASSERT_EQ(unit->GetStaffEfficiency(), CPodFloat(1));
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    // A brigade's men (a battalion plans and reorganises alike in 30),
    // fully trained, slowest at 6: only the three 0.85s.
    ForceGroupValues v = Values(3000, 1, CPodFloat(1));
    v.slowestSpeed[1] = CPodFloat(6);
    const ZRDuration planning = GetPlanningTime(v, CPodFloat(1));
    const ZRDuration reorganising = GetReorganisationTime(v, CPodFloat(1));
    ASSERT_NE(planning, reorganising);
    const CPodFloat ideal = CPodFloat(0.85) * CPodFloat(0.85) * CPodFloat(0.85);
    PlanReorg* reorg = PlanReorg::GetInstance();
    bool flag = true;
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskFUPReorg, &v, nullptr), reorganising * ideal);
    EXPECT_FALSE(flag);
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr), planning * ideal);
    struct Level {
        int level;
        double factor;
    };
    for (const Level& l : {Level{0, 0.33}, Level{1, 0.67}, Level{2, 1.0}, Level{3, 2.0}, Level{4, 3.0},
                           Level{9, 1.0}, Level{-1, 1.0}})
        EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, l.level, kPlanTaskUnspecified, &v, nullptr),
                  planning * (ideal * CPodFloat(l.factor)))
            << l.level;

    // A poor commander, staff and training: 1.15 each.
    unit->GetCommander()->SetEfficiency(CPodFloat());
    unit->SetStaffQuality(CPodFloat());
    ForceGroupValues poor = v;
    poor.training = CPodFloat();
    const CPodFloat worst = CPodFloat(1.15) * CPodFloat(1.15) * CPodFloat(1.15);
    EXPECT_EQ(reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &poor, nullptr), planning * worst);
}

TEST_F(ReorgDuration, TheSpeedFactorIsBoundedAndAStaticRootTakesTheUpperBound)
{
    ScenRealForce* unit = Ideal();
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    ForceGroupValues v = Values(600, 1, CPodFloat(1));
    const ZRDuration planning = GetPlanningTime(v, CPodFloat(1));
    const CPodFloat ideal = CPodFloat(0.85) * CPodFloat(0.85) * CPodFloat(0.85);
    struct Case {
        double speed;
        double factor;
    };
    // 6 / 12 is 0.5, held at 0.75; 6 / 4 is 1.5; 6 / 3 is 2, held at 1.5; no speed at all is 1.5 too.
    for (const Case& c : {Case{12, 0.75}, Case{8, 0.75}, Case{6, 1.0}, Case{4, 1.5}, Case{3, 1.5}, Case{0, 1.5}}) {
        v.slowestSpeed[1] = CPodFloat(c.speed);
        bool flag = false;
        EXPECT_EQ(PlanReorg::GetInstance()->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr),
                  planning * (ideal * CPodFloat(c.factor)))
            << c.speed;
    }
}

TEST_F(ReorgDuration, SetTaskTimesAddsTheOrdersDelayUnlessSkippedAndSetsNoTime)
{
    ScenRealForce* unit = Ideal();
    ScenTask* task = CurrentTask(unit, kTaskReorg);
    ForceGroupValues v = Values(600, 1, CPodFloat(1));
    v.slowestSpeed[1] = CPodFloat(6);
    const ZRDateTime start = task->GetStartTime();
    const ZRDateTime end = task->GetEndTime();
    PlanReorg* reorg = PlanReorg::GetInstance();
    bool flag = true;
    const ZRDuration bare = reorg->GetTaskDuration(flag, task, 0, 2, kPlanTaskUnspecified, &v, nullptr);
    ASSERT_GT(bare, ZRDuration(0));
    flag = true;
    EXPECT_EQ(reorg->SetTaskTimes(flag, task, 0, true, 0, Now(), 0, 2, kPlanTaskUnspecified, &v, nullptr), bare);
    EXPECT_FALSE(flag);
    const ZRDuration delay = task->EstimateLeadTime(Now(), 0, ZRDateTime(0), nullptr);
    EXPECT_EQ(reorg->SetTaskTimes(flag, task, 0, false, 0, Now(), 0, 2, kPlanTaskUnspecified, &v, nullptr),
              bare + delay);
    EXPECT_EQ(task->GetStartTime(), start);
    EXPECT_EQ(task->GetEndTime(), end);
}

} // namespace
