/*
 * Checks when attack, probe, crossing and exit tasks count as complete, how a finished task is
 * reported to the player, how long a unit waits between reassessments, and what an assault does
 * when it finds no route. The fixture builds one allied battalion, and the tests shape its task,
 * strength and surroundings before asking a doctrine for its verdict. Case tables run against that
 * same unit in sequence, so what one row sets stays in force until something overwrites it. Random
 * draws are counted by seeding the shared generator and looking at what it yields next, so the
 * order of seeding and calls matters there.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/ScenReport.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class TaskOutcomeTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the next line builds the unit from alliedTop and
        // estab, which belong to the base fixture.
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        // Later positions are chosen relative to this point: an enemy at 5600, 5000 stands 600
        // away.
        unit->SetLocation({5000, 5000});
    }

    // A mission task of the unit in a plan of its own, with no phases.
    ScenTask* MakeMission(int type)
    {
        // The link is made both ways: the task points to its plan and the plan names the task as
        // its mission.
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        ScenTask* task = MakeTask(unit, type);
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(plan);
        plan->SetMissionTask(task);
        return task;
    }

    // Built anew for every test, as gtest constructs a fresh fixture each time, so strength or
    // location changes do not leak between tests.
    ScenRealForce* unit = nullptr;
};

TEST_F(TaskOutcomeTest, FinishedTasksReportCompletionOrTheReason)
{
    unit->SetInPlayerPlan(true);
    struct Case {
        int reason;
        // Status and text are expected separately because they can disagree, as in the last row.
        int status;
        const char* text;
        int kind;
    } cases[] = {
        {kReasonNotAbandoned, kTaskCompleted, "Sir, '2nd Bn' has completed its Attack task.", 3},
        {kReasonInactiveSubAttacks, kTaskAbandoned,
         "Sir, '2nd Bn' has abandoned its Attack task - inactive sub-attacks!", 2},
        // A completed attack leaves its task abandoned yet reads as completed.
        {kReasonCompletedAttack, kTaskAbandoned, "Sir, '2nd Bn' has completed its Attack task.", 3},
    };
    for (const Case& c : cases) {
        ScenTask* task = MakeTask(unit, kTaskAttack);
        task->SetLocation({6000, 6000});
        // Reports pile up from row to row, so the count is compared with the one taken just before
        // FinishTask.
        const size_t before = player->GetReports().size();
        unit->GetPlanScheduling()->FinishTask(task, 1, c.reason, 1);
        EXPECT_EQ(task->GetStatus(), c.status) << c.reason;
        // An ASSERT, since the lines below read the last report and must not touch an empty list
        // or an earlier row's report.
        ASSERT_EQ(player->GetReports().size(), before + 1) << c.reason;
        const ScenReport* report = player->GetReports().back().Get();
        EXPECT_STREQ(report->GetText(), c.text);
        EXPECT_EQ(report->GetKind(), c.kind) << c.reason;
    }
}

// The interval with the number of draws it took (none, one or more).
struct Interval {
    ZRDuration time;
    // A value of 2 means two or more, since only the first two draws are known in advance.
    int draws;
    // Filled in even when no draw was taken; it explains the interval only when draws is 1.
    CPodFloat firstDraw;
};

// Learns the first two draws that follow seed 21, rewinds to that seed, asks for the interval,
// then identifies the next draw to tell how many were used up.
Interval IntervalOf(ScenRealForce* unit, int cause)
{
    ZRRandom::SetSeed(21);
    const CPodFloat first = ZRRandom::Draw();
    const CPodFloat second = ZRRandom::Draw();
    ZRRandom::SetSeed(21);
    Interval result{TaskDoctrine::GetReassessmentInterval(unit, cause), 0, first};
    const CPodFloat next = ZRRandom::Draw();
    // If the call drew nothing, the next draw is first again; if it drew once, it is second. This
    // relies on the two values being different for the chosen seed.
    result.draws = next == first ? 0 : next == second ? 1 : 2;
    return result;
}

TEST_F(TaskOutcomeTest, ReassessmentIntervalsByEchelonCauseAndMission)
{
    // A commander is added only if the unit came without one, as the efficiency set below needs
    // somewhere to go.
    ScenCommander* commander = unit->GetCommander();
    if (!commander) {
        commander = AddNew<ScenCommander>();
        unit->SetCommander(commander);
    }
    commander->SetEfficiency(CPodFloat(1));
    unit->SetStaffQuality(CPodFloat(1));
    // With staff efficiency held at exactly 1, the expected minutes depend on the row alone.
    ASSERT_EQ(unit->GetStaffEfficiency(), CPodFloat(1));

    struct Case {
        const char* name;
        int32_t personnel;
        int missionType; // -1: a plain current task outside any plan
        int cause;
        // The division's 460 minutes become 115 when prompt, a quarter, and 230 under an attack, a
        // half. The section's 76 would give 19 and 38, but the expected results are 30 and 60, so
        // a lower bound applies in both cases.
        int32_t minutes; // -1: the drawn interval of 460 minutes
        int draws;
    } cases[] = {
        // A division: 720 x 0.8 x 0.8 keeps its whole 460 minutes, then scaled by a draw.
        {"division", 10000, -1, 0, -1, 1},
        {"division, prompt", 10000, -1, 1, 115, 0},
        // A section: 120 x 0.64 = 76, a quarter of which is under the half hour.
        {"section, prompt", 10, -1, 1, 30, 0},
        {"section of an attack", 10, kTaskAttack, 0, 60, 0},
        {"section of a probe", 10, kTaskProbe, 0, 60, 0},
        {"division of an attack", 10000, kTaskAttack, 0, 230, 0},
        {"section of an attack, prompt", 10, kTaskAttack, 1, 30, 0},
    };
    for (const Case& c : cases) {
        unit->SetPersonnel(c.personnel);
        // Each row gives the unit a further task without removing the earlier ones, so the rows
        // depend on the newest one being consulted.
        if (c.missionType < 0)
            MakeTask(unit, kTaskHold);
        else
            MakeMission(c.missionType);
        const Interval got = IntervalOf(unit, c.cause);
        EXPECT_EQ(got.draws, c.draws) << c.name;
        if (c.minutes >= 0) {
            EXPECT_EQ(got.time, ZRDuration(uint32_t(c.minutes))) << c.name;
        } else {
            // A draw from 0 to 1 gives a factor from 0.75 to 1.25, hence the bounds below: 460 x
            // 0.75 = 345 and 460 x 1.25 = 575.
            EXPECT_EQ(got.time, ZRDuration(460) * (CPodFloat(0.75) + CPodFloat(0.5) * got.firstDraw)) << c.name;
            EXPECT_GE(got.time.GetMinutes(), 345u) << c.name;
            EXPECT_LE(got.time.GetMinutes(), 575u) << c.name;
        }
    }

    // Resting adds an hour, scaled by the same draw.
    unit->SetPersonnel(10000);
    // A plain task again, because the last row left the unit on an attack mission, for which no
    // draw is expected.
    MakeTask(unit, kTaskHold);
    unit->SetReactionStatus(2);
    ASSERT_TRUE(unit->IsResting());
    const Interval rest = IntervalOf(unit, 0);
    const CPodFloat s = CPodFloat(0.75) + CPodFloat(0.5) * rest.firstDraw;
    EXPECT_EQ(rest.draws, 1);
    // The two parts are scaled separately and then added; scaling 520 minutes in one go could
    // round differently.
    EXPECT_EQ(rest.time, ZRDuration(460) * s + ZRDuration(60) * s);
}

TEST_F(TaskOutcomeTest, AttackRadiusIsTheAreaOrHalfTheReachWithAFloorOf500)
{
    // The personnel whose reach halves to the distance.
    const auto personnelForHalfReach = [](int32_t half) {
        // Returns the smallest strength that fits. The halving is integer division, so a half of
        // 400 matches a reach of 800 or 801. Zero means none was found, which the caller asserts
        // against.
        for (int32_t men = 1; men < 20000; ++men)
            if (GetReachDistance(men) / 2 == half)
                return men;
        return int32_t(0);
    };
    ScenTask* task = MakeMission(kTaskAttack);
    task->SetLocation(unit->GetLocation());
    task->SetFrontage(600);
    task->SetDepth(600);
    // The area's own 300 falls short of the enemy at 600, so the area alone can never bring the
    // enemy in.
    ASSERT_EQ(task->GetAreaRadius(), 300);
    // An enemy as strong as the unit, 600 away: inside 700, outside 500.
    ScenRealForce* enemy = MakeUnder(axisTop, estab.axisInfantry, "I./125");
    enemy->SetLocation({5600, 5000});
    struct Case {
        int32_t halfReach;
        bool complete;
    } cases[] = {{400, true}, {700, false}};
    // A half reach of 400 is under the floor, so 500 applies, the enemy at 600 is left out and the
    // task completes. A half reach of 700 takes it in, and equal strengths are far from the odds
    // needed.
    for (const Case& c : cases) {
        const int32_t men = personnelForHalfReach(c.halfReach);
        ASSERT_GT(men, 0) << c.halfReach;
        unit->SetPersonnel(men);
        enemy->SetPersonnel(men);
        task->GetForceGroupValues(true);
        EXPECT_EQ(TaskAttack::GetInstance()->IsComplete(*task), c.complete) << c.halfReach;
        EXPECT_EQ(TaskProbe::GetInstance()->IsComplete(*task), c.complete) << c.halfReach;
    }
}

TEST_F(TaskOutcomeTest, AttackCompletesAtOddsOfTenAndNeverWithEnemyInItsCell)
{
    ScenTask* task = MakeMission(kTaskAttack);
    task->SetLocation(unit->GetLocation());
    unit->SetPersonnel(500);
    EXPECT_TRUE(TaskAttack::GetInstance()->IsComplete(*task)) << "own units and no enemy";

    // Nine more battalions beside it against one of the same kind and size: ten to one.
    std::vector<CPodPtr<ScenRealForce>> own{unit};
    for (int n = 0; n < 9; ++n) {
        ScenRealForce* more = MakeUnder(alliedTop, estab.alliedInfantry, "Bn");
        // The nine stand from 5000 to 5080, close enough to the objective to count with the first
        // unit.
        more->SetLocation({5000, 5000 + 10 * n});
        own.push_back(more);
    }
    // An axis unit built from the allied establishment, so that the ratio comes from numbers
    // alone: 10 x 500 men against 500.
    ScenRealForce* enemy = MakeUnder(axisTop, estab.alliedInfantry, "captured");
    enemy->SetLocation({5100, 5000});
    const std::vector<CPodPtr<ScenRealForce>> enemies{enemy};
    for (const CPodPtr<ScenRealForce>& u : own)
        u->SetPersonnel(500);
    enemy->SetPersonnel(500);
    ASSERT_EQ(GetUnitSetForceRatio(own, enemies), CPodFloat(10));
    EXPECT_TRUE(TaskAttack::GetInstance()->IsComplete(*task));
    EXPECT_TRUE(TaskProbe::GetInstance()->IsComplete(*task));
    // One more man against them and the odds fall short.
    enemy->SetPersonnel(enemy->GetPersonnel() + 1);
    ASSERT_LT(GetUnitSetForceRatio(own, enemies), CPodFloat(10));
    EXPECT_FALSE(TaskAttack::GetInstance()->IsComplete(*task));

    // Enemy shown in the objective's cell: never complete, whoever stands there.
    enemy->SetLocation({40000, 40000});
    // With the real enemy far away the attack completes again, so the intel entry added next is
    // the sole cause of the failures below.
    ASSERT_TRUE(TaskAttack::GetInstance()->IsComplete(*task));
    ScenSideIntel* intel = allies->GetIntel();
    intel->SetSize(40, 40);
    // A strength of 1 is enough to block completion, whatever the odds.
    intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(task->GetLocation()), 1);
    EXPECT_FALSE(TaskAttack::GetInstance()->IsComplete(*task));
    EXPECT_FALSE(TaskProbe::GetInstance()->IsComplete(*task));
}

TEST_F(TaskOutcomeTest, BlownCrossingsAreNeverSecured)
{
    CPtr<ScenCrossingPoint> crossing(new ScenCrossingPoint());
    db.Add(crossing);
    ScenTask* task = MakeTask(unit, kTaskSecureCrossing);
    task->SetLocation(unit->GetLocation());
    task->SetCrossingPoint(crossing);
    const TaskSecureCrossing* secure = TaskSecureCrossing::GetInstance();
    struct Case {
        // The kind the crossing was built as, followed by the kind it has been reduced to.
        int built;
        int now;
        bool complete;
    } cases[] = {
        {ScenCrossingPoint::kLightRoadBridge, ScenCrossingPoint::kFerry, false},
        {ScenCrossingPoint::kFerry, ScenCrossingPoint::kCrossingPoint, false},
        {ScenCrossingPoint::kFerry, ScenCrossingPoint::kFerry, true},
        // A reduced bridge still carries traffic: the secure test decides.
        {ScenCrossingPoint::kMediumRoadBridge, ScenCrossingPoint::kLightRoadBridge, true},
    };
    for (const Case& c : cases) {
        // Built as the first kind (advanced past it), then reduced to the second.
        crossing->SetKind(c.built);
        crossing->AdvanceKind(false);
        crossing->SetKind(c.now);
        // Confirms that setting the reduced kind left the remembered kind alone, as the comparison
        // of the two is what the rows exercise.
        ASSERT_EQ(crossing->GetPreviousKind(), c.built);
        EXPECT_EQ(secure->IsCompleteWithin(*task, CPodFloat(0)), c.complete) << c.built << " " << c.now;
    }
    // An intact ferry secured by a side task that is to rebuild the bridge is not
    // enough; the flag means nothing to the task's own plan tasks.
    crossing->SetKind(ScenCrossingPoint::kFerry);
    crossing->AdvanceKind(false);
    crossing->SetKind(ScenCrossingPoint::kFerry);
    task->SetDataWindowFlag(true);
    EXPECT_TRUE(secure->IsCompleteWithin(*task, CPodFloat(0)));
    // Only the task class changes between these two checks. The flag passes without the side
    // class, and the side class passes once the flag is cleared, so it takes both to refuse
    // completion.
    task->SetTaskClass(kTaskClassSide);
    EXPECT_FALSE(secure->IsCompleteWithin(*task, CPodFloat(0)));
    task->SetDataWindowFlag(false);
    EXPECT_TRUE(secure->IsCompleteWithin(*task, CPodFloat(0)));
}

TEST_F(TaskOutcomeTest, ExitCompletesWithinOnceItsObjectiveHasEarnedItsPoints)
{
    ScenTask* task = MakeTask(unit, kTaskExit);
    // Far from the unit at 5000, 5000, so the passing rows owe nothing to its presence at the
    // exit.
    task->SetLocation({9000, 9000});
    const TaskExit* exit = TaskExit::GetInstance();
    EXPECT_FALSE(exit->IsCompleteWithin(*task, CPodFloat(0))) << "no objective";
    ScenVictoryCondition* condition = AddNew<ScenVictoryCondition>();
    condition->SetTask(task);
    condition->SetCompletionPoints(40);
    condition->SetOccupationPoints(10);
    allies->AddVictoryCondition(condition);
    // FromRaw(1) is the smallest step of the fixed-point type. Meeting both totals exactly passes,
    // while missing either by one step fails, so the points of one kind cannot make up for the
    // other.
    struct Case {
        CPodFloat completion;
        CPodFloat occupation;
        bool complete;
    } cases[] = {{CPodFloat(40), CPodFloat(10), true},
                 {CPodFloat(40) - CPodFloat::FromRaw(1), CPodFloat(10), false},
                 {CPodFloat(40), CPodFloat(10) - CPodFloat::FromRaw(1), false},
                 {CPodFloat(50), CPodFloat(20), true}};
    for (const Case& c : cases) {
        condition->SetCompletionEarned(c.completion);
        condition->SetOccupationEarned(c.occupation);
        EXPECT_EQ(exit->IsCompleteWithin(*task, CPodFloat(0)), c.complete);
    }
    // The last row left more points than required, yet this stricter question still fails because
    // of where the unit stands.
    EXPECT_FALSE(exit->IsComplete(*task)) << "standing elsewhere";
}

TEST_F(TaskOutcomeTest, AssaultWithoutARouteStandsAndSearchesAgain)
{
    ScenSideIntel* intel = allies->GetIntel();
    intel->SetSize(40, 40);
    ScenTask* task = MakeTask(unit, kTaskAssault);
    task->SetLocation({9000, 9000});
    intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(task->GetLocation()), 1);
    unit->SetFuelQuantity(CPodFloat(100));
    // Fuel use, formation and cohesion are all read before the action, to be compared with the
    // state it leaves behind.
    const CPodFloat use = unit->GetFuelConsumptionRate(5, 1, CPodFloat());
    const int formation = unit->GetFormationType();
    const CPodFloat cohesion = unit->GetCohesion();
    // The map has no ground to route over, so the search fails.
    TaskAssault::GetInstance()->StartAction(*task);
    ASSERT_NE(task->GetRouteStatus(), 0);
    const ScenEvent* event = task->GetTaskEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetTypeCode(), kEventDefend);
    EXPECT_FALSE(task->GetRoute().HasRoute());
    // The failed attempt costs exactly one such helping of fuel, while formation and cohesion stay
    // as they were.
    EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat(100) - use);
    EXPECT_EQ(unit->GetFormationType(), formation);
    EXPECT_EQ(unit->GetCohesion(), cohesion);
}

} // namespace
