// The planning frame's own blocks: the direct task that carries a mission out,
// the independent tasks of split-off groups, work timed by daylight, and the
// checks made before a doctrine plans.
#include <gtest/gtest.h>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::PlanningWorld;
using scentest::At;

// Tells by identity, not by equal contents, whether a task stands in the plan's list. Most of the
// tests here call one step of the planning frame directly on a built-in doctrine and read back the
// task or the time it produces. Expected times are worked out from the world's clock, so a test
// that moves the clock does so before it derives times from it. Work at night needs DesignDays
// first, since the dawns and nightfalls come from the weather region. The last test goes through
// PlanMission with a scripted doctrine and so covers the checks and the planning together.
bool IsPlanTask(const ScenMissionPlan& plan, const ScenTask* task)
{
    for (const auto& entry : plan.GetPlanTasks())
        if (entry.Get() == task)
            return true;
    return false;
}

// Every day of the brigade's region dawns at 05:00 and falls dark at 22:00.
void DesignDays(PlanningWorld& w)
{
    ScenWeatherRegion* region = w.Root().GetDefaultWeatherRegion();
    // A failed assertion leaves just this helper: the test is marked as failed, but its caller
    // goes on.
    ASSERT_NE(region, nullptr);
    for (ScenDailyWeather& day : region->GetDays())
        scentest::ScenarioBuilder::DesignDay(day, scentest::DayDesign{});
    // The tables of times rest on these two facts, so they are checked here rather than showing up
    // later as wrong durations.
    ASSERT_TRUE(region->IsNight(At(1944, 6, 6, 23, 0)));
    ASSERT_EQ(region->GetNextDawnTime(At(1944, 6, 6, 23, 0)), At(1944, 6, 7, 5, 0));
}

TEST(DaylightWork, NightMinutesCountAtTheRateAfterThePreparationAllowance)
{
    PlanningWorld w; // 6 June 06:00 to 8 June 20:00
    DesignDays(w);
    PlanDoctrine& doctrine = *PlanDefend::GetInstance();
    // The work is in minutes of full effect, and the rate is the part of a night minute that
    // counts towards it. Elapsed is the time on the clock, including preparation.
    struct Case {
        const char* name;
        ZRDateTime start;
        uint32_t work;
        double rate;
        int preparation;
        uint32_t elapsed;
    };
    // From 23:00 at rate 0, 360 minutes pass until dawn and 60 more do the work: 420. From 22:30
    // dawn is 390 minutes away; after 360 of preparation, 30 at 0.4 give 12, and 28 by day make
    // 418. In the long case the hour from 04:00 to the second dawn adds 24, leaving 43 for the
    // morning: 390 + 1440 + 43 = 1873. In the last, 12:00 to 20:00 is 480 minutes plus the closing
    // one.
    const Case cases[] = {
        {"day, before nightfall: exactly the work", At(1944, 6, 6, 10, 0), 120, 0.4, 0, 120},
        {"night at rate 0 waits for dawn", At(1944, 6, 6, 23, 0), 60, 0.0, 0, 420},
        {"40 night minutes at 0.4 take 100", At(1944, 6, 6, 23, 0), 40, 0.4, 0, 100},
        // 360 minutes of preparation first, 12 night minutes by dawn, 28 after.
        {"preparation before the night's work", At(1944, 6, 6, 22, 30), 40, 0.4, 1, 418},
        {"less than 360 before dawn takes no preparation", At(1944, 6, 7, 0, 0), 40, 0.4, 1, 100},
        // The allowance again after the next nightfall: 4:30 to 5:00 counts
        // 12, the day 1021, and 22:00 to 04:00 is preparation again.
        {"the allowance comes back after nightfall", At(1944, 6, 6, 22, 30), 1100, 0.4, 1, 1873},
        {"the scenario's end stops the work", At(1944, 6, 8, 12, 0), 1000, 0.4, 0, 481},
    };
    for (const Case& c : cases) {
        ZRDateTime end;
        const ZRDuration elapsed = doctrine.ScheduleInDaylight(ZRDuration(c.work), c.start, end, CPodFloat(c.rate),
                                                               c.preparation, nullptr);
        EXPECT_EQ(elapsed.GetMinutes(), c.elapsed) << c.name;
        // The end names the last minute worked, so it lies one less than the elapsed time after
        // the start.
        EXPECT_EQ(end, c.start + ZRDuration(c.elapsed - 1)) << c.name;
    }
}

TEST(DirectTask, CarriesTheMissionOutFromTheNextMinute)
{
    PlanningWorld w;
    ScenMissionPlan* plan = w.mission;
    ScenTask* mission = plan->GetMissionTask();
    PlanDoctrine& doctrine = *PlanMove::GetInstance();

    // 26 and 16 stand for the mission's type and plan task type.
    ScenTask* task = doctrine.CreateDirectTask(plan, kTaskBlank, kPlanTaskUnspecified);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetType(), mission->GetType());
    EXPECT_EQ(task->GetPlanTaskType(), mission->GetPlanTaskType());
    EXPECT_EQ(task->GetForce(), w.brigade);
    EXPECT_TRUE(task->GetLocation() == mission->GetLocation());
    // The task starts in the minute after the current one, not at once.
    EXPECT_EQ(task->GetStartTime(), w.Now() + ZRDuration(1));
    EXPECT_EQ(task->GetEndTime(), mission->GetEndTime());
    EXPECT_EQ(task->GetHHourTime(), task->GetStartTime());
    EXPECT_EQ(task->GetPriority(), mission->GetPriority());
    // The doctrine enters the task in the plan itself; the caller does not have to add it.
    EXPECT_TRUE(IsPlanTask(*plan, task));
    EXPECT_TRUE(task->GetForceGroup()->Contains(w.battalions[1]));

    // A Probe takes the mission's H hour.
    mission->SetHHourTimeClamped(w.Now() + ZRDuration(200));
    ScenTask* probe = doctrine.CreateDirectTask(plan, kTaskProbe, kPlanTaskUnspecified);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetHHourTime(), w.Now() + ZRDuration(200));
    // A Defend made from the same mission ignores that H hour and uses its own start.
    ScenTask* defend = doctrine.CreateDirectTask(plan, kTaskDefend, kPlanTaskUnspecified);
    EXPECT_EQ(defend->GetHHourTime(), defend->GetStartTime());

    // A mission already ending: the task starts at its end.
    w.SetNow(mission->GetEndTime() + ZRDuration(5));
    mission->SetEndTime(w.Now() - ZRDuration(3));
    ScenTask* late = doctrine.CreateDirectTask(plan, kTaskDefend, kPlanTaskUnspecified);
    ASSERT_NE(late, nullptr);
    EXPECT_LE(late->GetStartTime(), w.Now());
}

TEST(DirectTask, AStaticUnitStaysWhereItStandsUnlessItFires)
{
    PlanningWorld w;
    ScenRealForce* fort = w.Unit(w.types.fortressBattery, w.brigade, planworld::place::kBattery);
    // The cases below say something just for a unit that cannot move, so this is checked before
    // the plan is built.
    ASSERT_TRUE(fort->IsStatic());
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), fort);
    scentest::MissionSetup setup;
    setup.taskType = kTaskDefend;
    // The mission lies at the objective and the fort at the battery's place. The two must differ
    // for the location to show which one was taken.
    setup.location = planworld::place::kObjective;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
    PlanDoctrine& doctrine = *PlanDefend::GetInstance();
    // Defend and Move put a static unit's task where the unit stands. Bombard and Fire keep the
    // mission's place, since the unit can act on it without leaving its own.
    struct Case {
        int type;
        bool atHome;
    };
    for (const Case c : {Case{kTaskDefend, true}, Case{kTaskMove, true}, Case{kTaskBombard, false},
                         Case{kTaskFire, false}}) {
        ScenTask* task = doctrine.CreateDirectTask(plan, c.type, kPlanTaskUnspecified);
        ASSERT_NE(task, nullptr) << c.type;
        EXPECT_TRUE(task->GetLocation() == (c.atHome ? fort->GetLocation() : planworld::place::kObjective))
            << c.type;
    }
}

TEST(IndependentTasks, AreThePlansTasksWithTheMissionsRequestedStart)
{
    PlanningWorld w;
    ScenMissionPlan* plan = w.mission;
    ScenTask* mission = plan->GetMissionTask();
    // The requested start is 45 minutes off, so it can be told from the actual start in the next
    // minute.
    mission->SetStartAtTime(w.Now() + ZRDuration(45));
    PlanDoctrine& doctrine = *PlanMove::GetInstance();

    ScenForceGroup* engineers = w.GroupOf(w.engineers);
    ScenTask* defend = doctrine.CreateIndependentDefendTask(plan, engineers, kFormationLine);
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetPlanTaskType(), kPlanTaskIndependentDefend);
    EXPECT_EQ(defend->GetFormationType(), kFormationLine);
    EXPECT_TRUE(defend->GetLocation() == mission->GetLocation());
    // The requested start is handed down from the mission, while the start itself is still the
    // next minute.
    EXPECT_EQ(defend->GetStartAtTime(), w.Now() + ZRDuration(45));
    EXPECT_EQ(defend->GetStartTime(), w.Now() + ZRDuration(1));
    EXPECT_TRUE(defend->IsAutoExtent());
    EXPECT_TRUE(IsPlanTask(*plan, defend));
    // Making the task also takes the group's unit out of the main group, so callers have to expect
    // that group to shrink.
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(w.engineers));

    const planworld::P target{1200, 800};
    ScenForceGroup* battery = w.GroupOf(w.battery);
    mission->SetFormationType(kFormationRoadColumn);
    ScenTask* move = doctrine.CreateIndependentMoveTask(plan, battery, target);
    ASSERT_NE(move, nullptr);
    // An independent move has the task type Defend. Code that looks for it must ask for the plan
    // task type.
    EXPECT_EQ(move->GetType(), kTaskDefend);
    EXPECT_EQ(move->GetPlanTaskType(), kPlanTaskIndependentMove);
    // The place is the one passed in, not the mission's, unlike the independent defence above.
    EXPECT_TRUE(move->GetLocation() == target);
    EXPECT_EQ(move->GetForce(), w.battery);
}

TEST(PlanMissionChecks, ADoctrinePlansOnWhenNoHaltIsTaken)
{
    // At night, nearly out of fuel and with no attack above: the checks take
    // no halt, and the doctrine plans.
    PlanningWorld w;
    DesignDays(w);
    // The hour lies between nightfall and dawn as DesignDays sets them.
    w.SetNow(At(1944, 6, 6, 23, 0));
    w.brigade->SetFuelQuantity(CPodFloat(0));
    scentest::ScriptedPlanDoctrine move(kTaskMove);
    move.script = scentest::ScriptedPlanDoctrine::Script::kFail;
    move.failReason = 23;
    // The script fails with 23, and PlanMission returns that same number. Together with the single
    // call, this shows that the answer came from the doctrine and not from a check made before it.
    EXPECT_EQ(PlanDoctrine::GetForTaskType(kTaskMove)->PlanMission(w.mission, 0, 0, 0), 23);
    EXPECT_EQ(move.calls, 1);
}

} // namespace
