// The Construct Bridge doctrine: the work left, the rate and the conditions,
// and who builds and who covers.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenFTTAllocationRequirement.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "map/Map.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;

// Holds the two objects a duration test adjusts: the crossing, whose kind and finished work decide
// what is left to do, and the build task that points at it. They are plain pointers to objects
// placed in or made by the PlanningWorld, so use a site only while its world exists.
struct BridgeSite {
    ScenCrossingPoint* crossing = nullptr;
    ScenTask* task = nullptr;
};

// Puts a crossing of the given kind into the world, credits it with work already done, and gives
// w.engineers a Construct Bridge task aiming at mode 2. A test that wants another target mode
// calls SetCrossingMode again on the returned task.
BridgeSite Site(PlanningWorld& w, int kind, int32_t workDone)
{
    BridgeSite site;
    site.crossing = w.Add(new ScenCrossingPoint());
    site.crossing->SetKind(kind);
    site.crossing->SetUpgradeWork(workDone);
    site.task = w.GiveTask(w.engineers, kTaskConstructBridge, planworld::place::kObjective);
    site.task->SetCrossingPoint(site.crossing);
    site.task->SetCrossingMode(2);
    return site;
}

// The tests vary the engineer value alone, which is the rate at which work is done; the 100 men
// stay the same. The result is passed to GetTaskDuration directly, so each case picks its rate
// without altering a unit.
ForceGroupValues Engineers(int32_t value)
{
    ForceGroupValues v;
    v.personnel = 100;
    v.engineerValue = value;
    return v;
}

// Every hour dark and every factor of the map at its least: conditions 0.
void Blackout(PlanningWorld& w)
{
    for (int i = 0; i < Map::kLightFactors; ++i)
        w.map->SetLightVisibilityFactor(i, CPodFloat());
    for (int i = 0; i < Map::kWeatherFactors; ++i)
        w.map->SetWeatherVisibilityFactor(i, CPodFloat());
    ScenWeatherRegion* region = w.Root().GetDefaultWeatherRegion();
    // The ASSERT macros of GoogleTest need a function returning void, and on failure they leave
    // this helper and not the calling test. The caller therefore asserts the resulting conditions
    // itself before relying on them.
    ASSERT_NE(region, nullptr);
    // Two days of hours reach well past the longest build timed in the dark, about 606 minutes.
    for (int h = 0; h < 48; ++h) {
        const ZRDateTime t = w.Now() + ZRDuration(uint32_t(60 * h));
        // The hour is read, changed and written back, so its other weather values stay as they
        // were.
        ScenHourlyWeather hour = region->GetConditionsAt(t);
        hour.sunState = WeatherCodes::kNoSun;
        region->SetConditionsAt(t, hour);
    }
}

TEST(ConstructBridgeDuration, WorkLeftAtTheRateWithinTheCrossingsLimit)
{
    struct Case {
        int kind;
        int mode;
        int32_t done;
        int32_t engineers;
        uint32_t minutes;
    };
    // 0 to 2 is 10000 of work, 2 to 3 is 20000 and 3 to 4 is 40000; the
    // limits are 50, 75 and 100.
    for (const Case& c : {Case{2, 2, 0, 40, 0}, Case{3, 2, 0, 40, 0}, Case{0, 2, 10000, 40, 0},
                          Case{0, 2, 0, 40, 250}, Case{0, 2, 0, 80, 200}, Case{0, 2, 4000, 30, 200},
                          Case{1, 2, 0, 500, 200}, Case{2, 3, 0, 500, 266}, Case{3, 4, 0, 500, 400},
                          Case{0, 2, 9999, 40, 1}}) {
        // A fresh world for each case keeps the crossings and tasks of earlier cases out of the
        // result.
        PlanningWorld w;
        BridgeSite site = Site(w, c.kind, c.done);
        site.task->SetCrossingMode(c.mode);
        // The weather is left as the world sets it up, so the expected figure is worked out from
        // the conditions found here and not from a fixed number.
        const CPodFloat conditions = w.Root().GetMeanWorkConditionsFactor(w.Now(), w.Now() + ZRDuration(600));
        const ForceGroupValues v = Engineers(c.engineers);
        bool flag = false;
        const ZRDuration d = PlanConstructBridge::GetInstance()->GetTaskDuration(flag, site.task, 0, 0, 0, &v, nullptr);
        EXPECT_TRUE(flag);
        // Mean conditions of 0 give a factor of 0.33 and conditions of 1 give 1, so bad conditions
        // slow the work but cannot stop it.
        const CPodFloat factor = CPodFloat::Interpolate(conditions, CPodFloat(0.33), CPodFloat(1), 0);
        // The minutes in the table are whole before the factor divides them, and the quotient is
        // made whole again. Three cases expect 0: a crossing already at or above the target mode,
        // or one whose 10000 of work is done. A single unit of work left at rate 40 still takes
        // one minute, not 0.
        EXPECT_EQ(d.GetMinutes(), c.minutes == 0 ? 0u : uint32_t(CPodFloatToInt(CPodFloat(int(c.minutes)) / factor)))
            << c.kind << " " << c.mode << " " << c.done << " " << c.engineers;
    }
}

// Times the same 10000 of work at rate 50 twice. With conditions at 1 it takes 200 minutes; after
// Blackout the factor is 0.33 and the same task takes about 606.
TEST(ConstructBridgeDuration, DaylightLeavesTheMinutesAndDarknessStretchesThemByAThird)
{
    PlanningWorld w;
    for (int i = 0; i < Map::kLightFactors; ++i)
        w.map->SetLightVisibilityFactor(i, CPodFloat(1));
    for (int i = 0; i < Map::kWeatherFactors; ++i)
        w.map->SetWeatherVisibilityFactor(i, CPodFloat(1));
    ScenWeatherRegion* region = w.Root().GetDefaultWeatherRegion();
    ASSERT_NE(region, nullptr);
    for (int h = 0; h < 48; ++h) {
        const ZRDateTime t = w.Now() + ZRDuration(uint32_t(60 * h));
        ScenHourlyWeather hour;
        // Dark hours are given another sun state, because one hour without sun inside the window
        // would pull the mean conditions below 1. Hours that already have sun keep their state.
        hour.sunState = region->GetConditionsAt(t).sunState == WeatherCodes::kNoSun ? WeatherCodes::kNoSun + 3 : region->GetConditionsAt(t).sunState;
        region->SetConditionsAt(t, hour);
    }
    BridgeSite site = Site(w, 0, 0);
    const ForceGroupValues v = Engineers(50);
    bool flag = false;
    // The exact 200 minutes below hold only if the mean over the window is 1, so the set-up is
    // checked first.
    ASSERT_EQ(w.Root().GetMeanWorkConditionsFactor(w.Now(), w.Now() + ZRDuration(266)), CPodFloat(1));
    EXPECT_EQ(PlanConstructBridge::GetInstance()->GetTaskDuration(flag, site.task, 0, 0, 0, &v, nullptr),
              ZRDuration(200));

    Blackout(w);
    ASSERT_EQ(w.Root().GetWorkConditionsFactor(w.Now()), CPodFloat());
    EXPECT_EQ(PlanConstructBridge::GetInstance()->GetTaskDuration(flag, site.task, 0, 0, 0, &v, nullptr),
              ZRDuration(uint32_t(CPodFloatToInt(CPodFloat(200) / CPodFloat(0.33)))));
}

// With an engineer value of 0 there is no rate to divide by, and the duration becomes the time
// from now to the scenario's end. Crossings of kind 4 and 5 get a working rate of 40, so their 0
// minutes come from having no work to do and not from a lack of engineers.
TEST(ConstructBridgeDuration, WithoutARateTheWorkRunsToTheScenariosEnd)
{
    for (int kind : {0, 4, 5}) {
        PlanningWorld w;
        BridgeSite site = Site(w, kind, 0);
        // A heavy or rail bridge is raised no further: ask for more than it is.
        site.task->SetCrossingMode(kind == 0 ? 2 : 6);
        const ForceGroupValues v = Engineers(kind == 0 ? 0 : 40);
        bool flag = false;
        const ZRDuration d = PlanConstructBridge::GetInstance()->GetTaskDuration(flag, site.task, 0, 0, 0, &v, nullptr);
        if (kind == 0)
            EXPECT_EQ(d, w.Root().GetEndTime() - w.Now()) << kind;
        else
            EXPECT_EQ(d, ZRDuration(0)) << kind << ": no work is asked of it";
    }
}

// The list starts empty, so the bridging criteria found afterwards were put there by the doctrine.
TEST(ConstructBridgeDoctrine, CriteriaAreTheBridgingOnes)
{
    ScenFTTAllocationRequirement requirement;
    PlanConstructBridge::GetInstance()->SetAllocationCriteria(requirement);
    EXPECT_TRUE(requirement.HasBridgingCriteria());
}

// Adds an op plan for the unit and a ten-hour Construct Bridge mission on the west bank, starting
// now. No crossing is set: a test that checks the crossing sets it on the plan before calling
// MakePlan.
ScenMissionPlan* BridgeMission(PlanningWorld& w, ScenRealForce* unit)
{
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), unit);
    scentest::MissionSetup setup;
    setup.taskType = kTaskConstructBridge;
    setup.location = planworld::place::kWestBank;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    return scentest::AddMissionPlan(*opPlan, setup);
}

// Returns the tasks added since the plan held 'before' entries, in plan order, so the mission's
// own earlier tasks do not shift the indexes. Take the count just before MakePlan. The pointers
// are borrowed from the plan.
std::vector<const ScenTask*> NewTasks(const ScenMissionPlan& plan, size_t before)
{
    std::vector<const ScenTask*> tasks;
    for (size_t i = before; i < plan.GetPlanTasks().size(); ++i)
        tasks.push_back(plan.GetPlanTasks()[i].Get());
    return tasks;
}

// With a battalion in command the cover comes first in the plan and the build second, and the
// engineers belong to the build group alone.
TEST(ConstructBridgeDoctrine, AtTheSiteTheEngineersBuildAndTheRestCover)
{
    // A battalion with the engineers under it: the battalion defends, the
    // engineers build.
    PlanningWorld w;
    ScenRealForce* battalion = w.battalions[0];
    ScenRealForce* engineers = w.Unit(w.types.engineers, battalion, planworld::place::kWestBank);
    ScenMissionPlan* plan = BridgeMission(w, battalion);
    // The battalion and its companies must stand at the mission's location, or the plan would
    // begin with a move.
    battalion->SetLocation(planworld::place::kWestBank);
    for (ScenRealForce* company : w.companies[0])
        company->SetLocation(planworld::place::kWestBank);
    ScenCrossingPoint* crossing = w.Add(new ScenCrossingPoint());
    plan->SetCrossingPoint(crossing);
    plan->GetMissionTask()->SetRestLevel(1);
    // Stands in for the Move doctrine while it is in scope and counts its calls, so the 0 below
    // shows that no move was planned.
    scentest::ScriptedPlanDoctrine move(kTaskMove);
    const size_t before = plan->GetPlanTasks().size();
    EXPECT_EQ(PlanConstructBridge::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
    EXPECT_EQ(move.calls, 0);
    const std::vector<const ScenTask*> tasks = NewTasks(*plan, before);
    // The checks that follow index both tasks, so a wrong count has to end the test here.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->GetType(), kTaskDefend);
    EXPECT_EQ(tasks[0]->GetPlanTaskType(), kPlanTaskUnspecified);
    EXPECT_EQ(tasks[1]->GetType(), kTaskConstructBridge);
    EXPECT_EQ(tasks[1]->GetPlanTaskType(), kPlanTaskConstructBridge);
    EXPECT_EQ(tasks[1]->GetCrossingPoint(), crossing);
    EXPECT_EQ(tasks[1]->GetCrossingMode(), 2);
    EXPECT_EQ(tasks[1]->GetFrontage(), 1000);
    EXPECT_EQ(tasks[1]->GetDepth(), 1000);
    EXPECT_EQ(tasks[0]->GetRestLevel(), 1); // the mission's preparation, the engineers' none
    EXPECT_EQ(tasks[1]->GetRestLevel(), 0);
    EXPECT_TRUE(tasks[1]->GetForceGroup()->Contains(engineers));
    EXPECT_FALSE(tasks[0]->GetForceGroup()->Contains(engineers));
}

// Covers the two ends of the split: a battalion without engineers plans one Defend and no build,
// while engineers in command of a rifle company build themselves and leave the cover to the
// company. In the second case the build comes first, the reverse of the battalion's plan.
TEST(ConstructBridgeDoctrine, NoEngineersDefendAloneAndAnEngineerHeadquartersBuildsItself)
{
    {
        PlanningWorld w;
        ScenRealForce* battalion = w.battalions[0];
        ScenMissionPlan* plan = BridgeMission(w, battalion);
        battalion->SetLocation(planworld::place::kWestBank);
        for (ScenRealForce* company : w.companies[0])
            company->SetLocation(planworld::place::kWestBank);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanConstructBridge::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const std::vector<const ScenTask*> tasks = NewTasks(*plan, before);
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0]->GetType(), kTaskDefend);
    }
    {
        // The engineers as headquarters of a rifle company.
        PlanningWorld w;
        ScenRealForce* company = w.Unit(w.types.rifleCompany, w.engineers, planworld::place::kWestBank);
        ScenMissionPlan* plan = BridgeMission(w, w.engineers);
        w.engineers->SetLocation(planworld::place::kWestBank);
        ScenCrossingPoint* crossing = w.Add(new ScenCrossingPoint());
        plan->SetCrossingPoint(crossing);
        plan->GetMissionTask()->SetRestLevel(1);
        const size_t before = plan->GetPlanTasks().size();
        EXPECT_EQ(PlanConstructBridge::GetInstance()->MakePlan(plan, 2, 0, 0), 0);
        const std::vector<const ScenTask*> tasks = NewTasks(*plan, before);
        ASSERT_EQ(tasks.size(), 2u);
        EXPECT_EQ(tasks[0]->GetType(), kTaskConstructBridge);
        EXPECT_EQ(tasks[0]->GetCrossingPoint(), crossing);
        EXPECT_FALSE(tasks[0]->GetForceGroup()->Contains(company));
        EXPECT_EQ(tasks[1]->GetType(), kTaskDefend);
        EXPECT_TRUE(tasks[1]->GetForceGroup()->Contains(company));
        EXPECT_EQ(tasks[1]->GetRestLevel(), 2); // the cover prepares whatever the mission's
        // Here the builders take the mission's level 1, whereas engineers under a battalion get 0.
        EXPECT_EQ(tasks[0]->GetRestLevel(), 1);
    }
}

// The mission is on the west bank and the engineers on the east, so MakePlan has to ask the Move
// doctrine once. That doctrine is scripted, so the test does not depend on a real route across.
TEST(ConstructBridgeDoctrine, AwayFromTheSiteTheForceMovesFirst)
{
    PlanningWorld w;
    ScenMissionPlan* plan = BridgeMission(w, w.engineers);
    w.engineers->SetLocation(planworld::place::kEastBank);
    scentest::ScriptedPlanDoctrine move(kTaskMove);
    PlanConstructBridge::GetInstance()->MakePlan(plan, 2, 0, 0);
    EXPECT_EQ(move.calls, 1);
}

} // namespace
