// One attack by the headquarters' own units: the assault's settings and
// times, the choice among options short of time and the time asked for, and
// the whole pipeline on the planners' world.
#include <gtest/gtest.h>

#include "ai/attack/PlanAttack.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::PlanningWorld;
namespace place = planworld::place;

// Gives the first battalion one mission plan on the objective, running from the current minute for
// length minutes. The length is what the tests vary: 600 leaves room for every phase, while 30 or
// 20 makes planning fail for lack of time.
struct PipelineWorld {
    explicit PipelineWorld(int taskType = kTaskAttack, uint32_t length = 600)
    {
        ScenRealForce* battalion = w.battalions[0];
        // An operation plan the battalion already has is reused, and one is added only when there
        // is none.
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = taskType;
        setup.location = place::kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + length;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        // H-hour starts out equal to the mission's start; a test that needs a later one sets it
        // before evaluating.
        mission->SetHHourTime(mission->GetStartTime());
        mission->SetMoveRate(1);
    }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

TEST(AttackPipeline, TheAssaultTakesTheNeighbouringLossesAndAggressionBand)
{
    struct Case {
        int type;
        double setting;
        int band;
    };
    // Band numbers run against the setting: 0 is the highest band. An attack lifts Medium to High
    // and a probe lowers Max to High, so both meet in band 1, while the last two rows already suit
    // their type and keep their band.
    const Case cases[] = {
        {kTaskProbe, 0.8, 1},  // Max -> High, the midpoint 0.50
        {kTaskAttack, 0.2, 1}, // Medium -> High
        {kTaskAttack, 0.9, 0}, // Max stays
        {kTaskProbe, 0.1, 2},  // Medium stays
    };
    for (const Case& c : cases) {
        PipelineWorld a(c.type);
        a.mission->SetLossesSetting(CPodFloat(c.setting));
        a.mission->SetAggression(CPodFloat(c.setting));
        ScenTask* follow = PlanAttack::CreateFinalReorgTask(a.plan);
        ScenTask* assault = nullptr;
        AttackOption option;
        bool hasty = false, noFollowOn = false;
        // Seeding directly before the call gives each case the same random sequence, whatever the
        // set-up or earlier cases drew.
        ZRRandom::SetSeed(777);
        PlanAttack::EvaluateAttack(a.plan, assault, follow, option, hasty, noFollowOn);
        ASSERT_NE(assault, nullptr);
        EXPECT_EQ(assault->GetType(), kTaskAssault);
        EXPECT_EQ(assault->GetPlanTaskType(), kPlanTaskAssault);
        EXPECT_EQ(assault->GetLocation(), a.mission->GetLocation());
        EXPECT_EQ(assault->GetLossesSetting(), TaskLossesBands.GetBandFraction(c.band)) << c.type << " " << c.setting;
        EXPECT_EQ(assault->GetAggression(), TaskAggressionBands.GetBandFraction(c.band)) << c.type << " " << c.setting;
        EXPECT_EQ(assault->GetPriority(), CPodFloat(5.0));
    }
}

TEST(AttackPipeline, AnHHourTenMinutesBeforeTheFinalReorganisationDropsIt)
{
    // The two values lie on either side of the limit. At 10 the last minute before the follow-up
    // is hHour + 9, short of the hHour + 14 needed; at 20 it is hHour + 19, which is enough.
    for (const int before : {10, 20}) {
        PipelineWorld a;
        ScenTask* follow = PlanAttack::CreateFinalReorgTask(a.plan);
        ASSERT_NE(follow, nullptr);
        // H-hour is counted back from the follow-up's start, so the follow-up has to exist first.
        const ZRDateTime hHour = follow->GetStartTime() - ZRDuration(before);
        a.mission->SetHHourTime(hHour);
        ASSERT_TRUE(a.mission->IsHHourPendingWithinTask());
        ScenTask* assault = nullptr;
        AttackOption option;
        bool hasty = false, noFollowOn = false;
        ZRRandom::SetSeed(777);
        PlanAttack::EvaluateAttack(a.plan, assault, follow, option, hasty, noFollowOn);
        ASSERT_NE(assault, nullptr);
        EXPECT_EQ(assault->GetHHourTime(), hHour);
        EXPECT_EQ(assault->GetStartTime(), hHour);
        if (before == 10) {
            // hHour + 14 is later than the last minute before the follow-on.
            EXPECT_TRUE(noFollowOn);
            // With the follow-up dropped, the assault takes over its time up to the end.
            EXPECT_EQ(assault->GetEndTime(), follow->GetEndTime());
        } else {
            EXPECT_FALSE(noFollowOn);
            // End minutes are inclusive, so stopping one minute earlier keeps the two tasks from
            // sharing a minute.
            EXPECT_EQ(assault->GetEndTime(), follow->GetStartTime() - ZRDuration(1));
        }
    }
}

TEST(AttackPipeline, AllTooLateCopiesTheSmallestShortfallAndAsksAQuarterMore)
{
    PipelineWorld a(kTaskAttack, 30);
    ScenTask* follow = PlanAttack::CreateFinalReorgTask(a.plan);
    ScenTask* assault = nullptr;
    AttackOption option;
    bool hasty = false, noFollowOn = false;
    ZRRandom::SetSeed(777);
    const int r = PlanAttack::EvaluateAttack(a.plan, assault, follow, option, hasty, noFollowOn);
    ASSERT_EQ(r, 4);
    EXPECT_EQ(option.GetReason(), 4);

    // Asking for time: 1.25 x 35 = 43 minutes, inside the objective's window.
    option.SetTimeShortfall(ZRDuration(35));
    ScenTask* objective = a.plan->GetObjectiveTask();
    // The objective task must be separate from the mission, or moving its end on the next line
    // would move the mission's end too and spoil the comparison.
    ASSERT_NE(objective, a.mission);
    objective->SetEndTime(a.mission->GetEndTime() + ZRDuration(200));
    // Both ends are saved before the call because it moves them. The exact quarter more is 43.75
    // minutes; the fraction is dropped, and mission and follow-up shift by the same 43.
    const ZRDateTime missionEnd = a.mission->GetEndTime();
    const ZRDateTime followEnd = follow->GetEndTime();
    ZRRandom::SetSeed(777);
    PlanAttack::SeekMoreTime(a.plan, assault, follow, option, hasty, noFollowOn);
    EXPECT_EQ(a.mission->GetEndTime(), missionEnd + ZRDuration(43));
    EXPECT_EQ(follow->GetEndTime(), followEnd + ZRDuration(43));
}

TEST(AttackPipeline, ThreeFailedTriesClearTheWorkTaskOnlyWhenItWasTheMission)
{
    for (const bool workIsMission : {true, false}) {
        PipelineWorld a(kTaskAttack, 20);
        // The failure is the same in both rounds; only the plan's work task differs, being first
        // the mission and then the objective task.
        a.plan->SetWorkTask(workIsMission ? a.mission : a.plan->GetObjectiveTask());
        ScenTask* follow = PlanAttack::CreateFinalReorgTask(a.plan);
        ScenTask* reserve = nullptr;
        PlanAttack::TaskVector tasks;
        ScenForceGroup group;
        a.plan->GetMainForceGroup()->CopyTo(group);
        bool hasty = false;
        ZRRandom::SetSeed(777);
        const int r = PlanAttack::PlanSingleAttack(a.plan, tasks, group, follow, reserve, hasty, nullptr, nullptr,
                                                   false);
        EXPECT_EQ(r, 4);
        EXPECT_TRUE(tasks.empty());
        // One comparison covers both rounds: the work task must be null when it was the mission
        // and still set when it was not.
        EXPECT_EQ(a.plan->GetWorkTask() == nullptr, workIsMission);
    }
}

TEST(AttackPipeline, ASingleAttackPlansItsPhasesInOrder)
{
    PipelineWorld a;
    ScenTask* follow = PlanAttack::CreateFinalReorgTask(a.plan);
    ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
    // The reserve goes in twice, as the first entry of the task list and as an argument of its
    // own.
    PlanAttack::TaskVector tasks{reserve};
    ScenForceGroup group;
    a.plan->GetMainForceGroup()->CopyTo(group);
    bool hasty = false;
    ZRRandom::SetSeed(777);
    const int r = PlanAttack::PlanSingleAttack(a.plan, tasks, group, follow, reserve, hasty, nullptr, nullptr, false);
    ASSERT_EQ(r, 0);
    ScenTask* assault = nullptr;
    ScenTask* fup = nullptr;
    // The phases are looked up in the plan, not in the local list, which shows that they were
    // really added to it. Entries can be null, and the last match of each type is the one kept.
    for (const auto& entry : a.plan->GetPlanTasks()) {
        ScenTask* t = entry.Get();
        if (t && t->GetPlanTaskType() == kPlanTaskAssault)
            assault = t;
        if (t && t->GetPlanTaskType() == kPlanTaskFUPReorg)
            fup = t;
    }
    ASSERT_NE(assault, nullptr);
    ASSERT_NE(fup, nullptr);
    EXPECT_TRUE(assault->GetForceGroup()->HasRootForce());
    EXPECT_TRUE(fup->GetForceGroup()->HasRootForce());
    // The reorganisation at the forming-up point may end in the very minute the assault starts,
    // but no later.
    EXPECT_LE(fup->GetEndTime(), assault->GetStartTime());
    EXPECT_LE(assault->GetEndTime(), a.mission->GetEndTime());
    if (follow) {
        EXPECT_EQ(follow->GetFrontage(), assault->GetFrontage());
    }
}

} // namespace

namespace {

TEST(AttackTimeLeft, CountsTheEndMinuteAndNeverWrapsOnceItIsPast)
{
    // The base is well above 500, so the subtractions in the table stay clear of unsigned
    // wrap-around.
    const uint32_t now = 10000;
    struct Case {
        uint32_t end;
        uint32_t left;
    };
    // The time left is end - now + 1: 11 for now + 10, and 1 when the end is the current minute.
    // For now - 1 the sum gives exactly 0; from now - 2 on it would be negative and wrap to a huge
    // unsigned value, so those rows check that it is held at 0.
    for (const Case& c : {Case{now + 10, 11}, Case{now, 1}, Case{now - 1, 0}, Case{now - 2, 0}, Case{now - 500, 0}})
        EXPECT_EQ(PlanAttack::GetTimeLeft(ZRDateTime(c.end), ZRDateTime(now)), ZRDuration(c.left)) << c.end;
}

} // namespace
