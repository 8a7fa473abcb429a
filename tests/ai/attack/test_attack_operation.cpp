// The attack doctrine's entry and operation planner on the planners' world:
// the refusals and their order, the lack of time and the last day, the hasty
// attack, consolidation on a reached objective, a battalion's single attack
// and a brigade's sub-attacks tied into one timed plan, and a force the
// player holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/attack/PlanAttack.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "AttackWorld.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using attacktest::AttackWorld;
namespace place = planworld::place;

// Four cases pin down the order of the two refusals. A force that is both routing and cut off gets
// 25, the code for being cut off, so reachability is tested first. Only with the bridge intact
// does the rout show, as 31, and rout status 5 is refused just like 3.
TEST(AttackPlanMaker, RefusesInOrderReachabilityBeforeRoutAndThenTheRout)
{
    struct Case {
        const char* what;
        int rout;
        bool blown;
        int expected;
    };
    for (const Case& c : {Case{"routing and cut off", 3, true, 25}, Case{"cut off", 0, true, 25},
                          Case{"routing", 3, false, 31}, Case{"recovering from a rout", 5, false, 31}}) {
        // A new world for each case, because a blown bridge or a rout status set in one case would
        // otherwise carry over into the next.
        AttackWorld a;
        if (c.blown)
            a.w.BlowBridge();
        a.subject->SetRoutStatus(c.rout);
        EXPECT_EQ(a.MakePlan(), c.expected) << c.what;
        // A refusal must leave the plan empty as well as return a code, or half-built tasks would
        // stay behind for the force.
        EXPECT_TRUE(a.plan->GetPlanTasks().empty()) << c.what;
    }
}

// Code 4 is the lack of time and 36 the completed objective. The first two blocks differ only in
// how long ago the objective ended, 1 or 300 minutes. The third changes the type and position
// instead.
TEST(AttackPlanMaker, AnEndedObjectiveLacksTimeAndANonAttackObjectiveReachedIsComplete)
{
    {
        AttackWorld a;
        a.EndAt(a.w.Now() - ZRDuration(1));
        EXPECT_EQ(a.MakePlan(), 4);
    }
    {
        // Long past: the time left does not wrap round into a planned attack.
        AttackWorld a;
        a.EndAt(a.w.Now() - ZRDuration(300));
        EXPECT_EQ(a.MakePlan(), 4);
        EXPECT_TRUE(a.plan->GetPlanTasks().empty());
    }
    {
        AttackWorld a;
        // The type is what separates this case from a consolidation: the same force on the same
        // spot with an attack objective is planned a defence and gets 0, as the next test shows.
        a.objective->SetType(kTaskDefend);
        a.subject->SetLocation(a.mission->GetLocation());
        EXPECT_EQ(a.MakePlan(), 36);
    }
}

// Reaching an attack objective is not the end of the order. MakePlan hands over to the defend
// doctrine exactly once, returns success and leaves action code 20 as the newest entry in the
// force's history.
TEST(AttackPlanMaker, AForceOnItsAttackObjectiveConsolidates)
{
    AttackWorld a;
    a.subject->SetLocation(a.mission->GetLocation());
    // The scripted doctrine has to exist before MakePlan runs and stay in scope until its call
    // count has been read.
    scentest::ScriptedPlanDoctrine defend(kTaskDefend);
    EXPECT_EQ(a.MakePlan(), 0);
    EXPECT_EQ(defend.calls, 1);
    const UnitActionHistory* history = a.subject->GetActionHistory();
    ASSERT_NE(history, nullptr);
    // This must stop the test on an empty history, because the next line reads entry count - 1,
    // which would be -1.
    ASSERT_GT(history->GetCount(), 0);
    EXPECT_EQ(history->GetEntry(history->GetCount() - 1).GetActionCode(), 20);
}

// The boundary is exclusive by one minute. With the end at 100000, minute 98560 (1440 before) is
// not yet in the last day, while 98561 (1439 before) is. The end minute itself still counts.
TEST(AttackPlanMaker, TheLastDayIsFromOneMinuteAfterEndLessADay)
{
    const ZRDateTime end(100000);
    struct Case {
        uint32_t before;
        bool last;
    };
    for (const Case& c : {Case{1441, false}, Case{1440, false}, Case{1439, true}, Case{3, true}, Case{0, true}})
        EXPECT_EQ(PlanAttack::IsInLastDay(end - ZRDuration(c.before), end), c.last) << c.before;
}

// The same shortage of time gives two outcomes. When the objective ends together with the
// scenario, the lack of time turns into an immediate attack and MakePlan returns 0. When the
// objective ends earlier than the scenario, code 4 stands and nothing is planned.
TEST(AttackPlanMaker, ALackOfTimeInTheLastDayBecomesAnImmediateAttack)
{
    // Two minutes left: too little for any planner.
    {
        AttackWorld a;
        // The scenario's end is set first, because the next line reads it back to give the
        // objective the very same end.
        a.w.Root().SetEndTime(a.w.Now() + ZRDuration(1));
        a.EndAt(a.w.Root().GetEndTime());
        const int r = a.MakePlan();
        EXPECT_EQ(r, 0);
        // The reorganisation lasts to the objective's end: no Assault follows.
        EXPECT_EQ(a.Count(kPlanTaskFUPReorg), 1);
        EXPECT_EQ(a.Count(kPlanTaskAssault), 0);
        // The task is looked up inside the condition, so a missing reorganisation fails the count
        // above without a null pointer being used here. The reorganisation takes place where the
        // force already stands, as there is no time to move.
        if (ScenTask* fup = a.plan->FindPlanTask(kPlanTaskFUPReorg, true)) {
            EXPECT_EQ(fup->GetLocation(), a.subject->GetLocation());
        }
    }
    {
        // The objective ends before the scenario does: the refusal stands.
        AttackWorld a;
        // 600 minutes is well inside the 1440 of the last day, so the clock alone would allow the
        // immediate attack. The refusal below therefore comes from the objective's own earlier
        // end.
        a.w.Root().SetEndTime(a.w.Now() + ZRDuration(600));
        a.EndAt(a.w.Now() + ZRDuration(2));
        EXPECT_EQ(a.MakePlan(), 4);
        EXPECT_TRUE(a.plan->GetPlanTasks().empty());
    }
}

// The planner for the last day is called directly, so nothing that MakePlan tests beforehand takes
// part. A world built with true has the brigade as its subject.
TEST(AttackPlanMaker, TheLastDayAttackOfABrigadeSendsEachSubHeadquartersStraightAtTheObjective)
{
    AttackWorld a(true);
    a.w.Root().SetEndTime(a.w.Now() + ZRDuration(600));
    a.EndAt(a.w.Root().GetEndTime());
    EXPECT_EQ(PlanAttack::PlanLastDayAttack(a.plan), 0);
    int attacks = 0;
    for (const auto& entry : a.plan->GetPlanTasks()) {
        // An entry may hold no task, so it is tested before its type is read.
        ScenTask* task = entry.Get();
        if (!task || task->GetPlanTaskType() != kPlanTaskAttack)
            continue;
        ++attacks;
        // Each attack belongs to a subordinate and not to the brigade. It goes to the mission's
        // location with a null forming-up point, starts one minute from now and uses all the time
        // up to the objective's end.
        EXPECT_NE(task->GetForce(), a.subject);
        EXPECT_EQ(task->GetLocation(), a.mission->GetLocation());
        EXPECT_EQ(task->GetFUPPoint(), ZRPoint<int32_t>::Null());
        EXPECT_EQ(task->GetStartTime(), a.w.Now() + ZRDuration(1));
        EXPECT_EQ(task->GetEndTime(), a.objective->GetEndTime());
    }
    // No option search: no forming up, no assault of the brigade's own.
    EXPECT_EQ(attacks, 2);
    EXPECT_EQ(a.Count(kPlanTaskAssault), 0);
    EXPECT_EQ(a.Count(kPlanTaskFUPReorg), 0);
    EXPECT_EQ(a.Count(kPlanTaskAdvanceToFUP), 0);
}

// The test has two halves. The first finds the exact minute at which PlanOperation stops refusing
// for lack of time, and the second puts plain numbers through IsHastyAttack.
TEST(AttackOperation, TheMinimumIsEnoughAndUpToFourteenMinutesOverItIsHasty)
{
    // With short_ at 1 the time left is one minute under the minimum, and at 0 it equals the
    // minimum. If the minimum were 60, the ends would be now + 58 and now + 59, giving 59 and 60
    // minutes left because the end minute counts.
    for (const uint32_t short_ : {1u, 0u}) {
        AttackWorld a;
        const ZRDuration minimum = PlanAttack::GetMinimumAttackDuration(a.plan);
        // The time left counts the end minute.
        a.EndAt(a.w.Now() + minimum - ZRDuration(1 + short_));
        // Confirms the set-up before the planner runs. If the counting of the end minute changed,
        // the test would stop here and not report a misleading planner result.
        ASSERT_EQ(PlanAttack::GetTimeLeft(a.objective->GetEndTime(), a.w.Now()) + ZRDuration(short_), minimum);
        const int r = PlanAttack::GetInstance()->PlanOperation(a.plan, 2, 0, 0);
        // Only the lack of time is judged. With exactly the minimum left the operation may still
        // end with some other code, so the check is for "not 4" and not for 0.
        if (short_)
            EXPECT_EQ(r, 4);
        else
            EXPECT_NE(r, 4);
    }
    AttackWorld a;
    const ZRDateTime start = a.w.Now();
    const ZRDuration minimum(60);
    struct Case {
        uint32_t left;
        uint32_t minutesOn;
        bool hHour; // set 5 minutes after the start
        bool hasty;
    };
    // With a minimum of 60, 60 and 74 minutes left are hasty and 75 is not. In the last two cases
    // 200 minutes are left, so only the H hour can make the attack hasty: it does so at minute 5,
    // when it is reached, and not at minute 4.
    for (const Case& c : {Case{60, 0, false, true}, Case{74, 0, false, true}, Case{75, 0, false, false},
                          Case{200, 5, true, true}, Case{200, 4, true, false}}) {
        // All cases share one world, so both the H hour and the clock are set again each time,
        // counted from the saved start. Cases without an H hour use the objective's start time,
        // which by itself does not make an attack hasty, as the 75 minute case shows.
        a.objective->SetHHourTime(c.hHour ? start + ZRDuration(5) : a.objective->GetStartTime());
        a.w.SetNow(start + ZRDuration(c.minutesOn));
        EXPECT_EQ(PlanAttack::IsHastyAttack(ZRDuration(c.left), minimum, a.objective, a.w.Now()), c.hasty)
            << c.left << " " << c.minutesOn;
    }
}

// Every phase is tied to the others and the mission ends with the latest one.
void ExpectLinkedPhases(const AttackWorld& a)
{
    int linked = 0;
    for (const auto& entry : a.plan->GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task)
            continue;
        // A link of any of the three kinds is enough: a task before it, a task after it or one
        // running beside it.
        const bool any = !task->GetPrecedingTasks().empty() || !task->GetFollowingTasks().empty() ||
                         !task->GetAssociatedTasks().empty();
        EXPECT_TRUE(any || a.plan->GetPlanTasks().size() == 1) << task->GetPlanTaskType();
        linked += any ? 1 : 0;
    }
    // Without this an empty plan would pass, since the loop above would then have checked nothing.
    EXPECT_GT(linked, 0);
    EXPECT_EQ(a.mission->GetEndTime(), PlanAttack::GetLatestPhaseEnd(a.plan));
}

// A battalion attacks by itself: one assault, one reorganisation at the forming-up point and no
// attack tasks for subordinates. The fixed seed keeps the planner's random draws the same on each
// run.
TEST(AttackOperation, ABattalionPlansOneAttackInLinkedPhases)
{
    AttackWorld a;
    ZRRandom::SetSeed(41);
    // The mission is made the working task on purpose, so that the check further down can see
    // PlanOperation clear it.
    a.plan->SetWorkTask(a.mission);
    ASSERT_EQ(PlanAttack::GetInstance()->PlanOperation(a.plan, 2, 0, 0), 0);
    EXPECT_EQ(a.Count(kPlanTaskAssault), 1);
    EXPECT_EQ(a.Count(kPlanTaskFUPReorg), 1);
    EXPECT_EQ(a.Count(kPlanTaskAttack), 0);
    ExpectLinkedPhases(a);
    // The working task was the mission: it is cleared.
    EXPECT_EQ(a.plan->GetWorkTask(), nullptr);
    ScenTask* assault = a.plan->FindPlanTask(kPlanTaskAssault, true);
    ScenTask* fup = a.plan->FindPlanTask(kPlanTaskFUPReorg, true);
    ASSERT_NE(assault, nullptr);
    ASSERT_NE(fup, nullptr);
    // The force forms up in the formation it will assault in, and the halt must be over by the
    // time the assault starts. Ending in the same minute is allowed.
    EXPECT_EQ(fup->GetFormationType(), assault->GetFormationType());
    EXPECT_LE(fup->GetEndTime(), assault->GetStartTime());
}

// The brigade has no assault of its own. Its battalions get either attacks or soak-offs, so the
// two kinds are counted together and at least one is required. How many of each is left open.
TEST(AttackOperation, ABrigadePlansSubAttacksForItsBattalions)
{
    AttackWorld a(true);
    ZRRandom::SetSeed(41);
    ASSERT_EQ(PlanAttack::GetInstance()->PlanOperation(a.plan, 2, 0, 0), 0);
    EXPECT_EQ(a.Count(kPlanTaskAssault), 0);
    EXPECT_GE(a.Count(kPlanTaskAttack) + a.Count(kPlanTaskSoakOff), 1);
    for (const auto& entry : a.plan->GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (task && (task->GetPlanTaskType() == kPlanTaskAttack || task->GetPlanTaskType() == kPlanTaskSoakOff)) {
            // A sub-attack without a force could not be carried out, and one that outlasts the
            // mission would break the rule that the mission ends with its latest phase.
            EXPECT_NE(task->GetForce(), nullptr);
            EXPECT_LE(task->GetEndTime(), a.mission->GetEndTime());
        }
    }
    ExpectLinkedPhases(a);
}

TEST(AttackOperation, WithNoLineUnitLeftOnlyAnIndependentAttackKeepsThePlan)
{
    AttackWorld a;
    // Every company stands beyond the objective: the screening sets them all aside.
    int i = 0;
    // The companies are set 600 beyond the objective in x and 200 apart in y: offsets 0, 200, 400
    // and so on, so that no two share a spot.
    for (ScenRealForce* company : a.w.companies[0])
        company->SetLocation(ZRPoint<int32_t>(place::kObjective.GetX() + 600, place::kObjective.GetY() + 200 * i++));
    a.mission->GetForceGroupValues(true);
    const int r = PlanAttack::GetInstance()->PlanOperation(a.plan, 2, 0, 0);
    // Both outcomes are accepted, and the plan itself tells which applies. If an independent
    // attack was planned the operation succeeds and the subject goes into the reserve group;
    // otherwise it fails with 16. Neither way is there an assault.
    if (a.plan->HasIndependentAttackTask()) {
        EXPECT_EQ(r, 0);
        ScenTask* reserve = a.plan->FindPlanTask(kPlanTaskReserve, true);
        ASSERT_NE(reserve, nullptr);
        EXPECT_TRUE(reserve->GetForceGroup()->Contains(a.subject));
    } else {
        EXPECT_EQ(r, 16);
    }
    EXPECT_EQ(a.Count(kPlanTaskAssault), 0);
}

// Three worlds with the same forming-up point and different conditions: the force still far away,
// the force already close to it, and the H hour passed. Only the first sends the order to the
// movement planner.
TEST(PlayerAttack, AnOrderRoutedToAFormingUpPointIsMovedFirstThenPlannedInFull)
{
    const ZRPoint<int32_t> fup(1900, 1550);
    {
        // A route of its own through two points on the way: the forming-up
        // point takes the objective's place at its end, and the order goes to
        // the movement planner as an advance.
        AttackWorld a;
        a.subject->SetInPlayerPlan(true);
        a.objective->SetFUPPoint(fup);
        a.mission->SetWaypoints({ZRPoint<int32_t>(1000, 1550), ZRPoint<int32_t>(1700, 1550), place::kObjective});
        // Read back from the mission and not repeated from the literals, so the route is compared
        // with the first waypoint the task really holds.
        const ZRPoint<int32_t> via = a.mission->GetWaypoint(0);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        int moveType = -1, movePlanTask = -1;
        std::vector<ZRPoint<int32_t>> route;
        // The mission is recorded while the move planner is running, because that is when it has
        // to look like an advance. The callback writes to locals by reference and must be set
        // before PlanPlayerAttack is called.
        move.whilePlanning = [&](ScenMissionPlan& plan) {
            ScenTask* task = plan.GetMissionTask();
            moveType = task->GetType();
            movePlanTask = task->GetPlanTaskType();
            task->CopyWaypointsTo(route);
        };
        PlanAttack::GetInstance()->PlanPlayerAttack(a.plan, 2, 0, 0);
        EXPECT_EQ(move.calls, 1);
        EXPECT_EQ(moveType, kTaskMove);
        EXPECT_EQ(movePlanTask, kPlanTaskAdvanceToFUP);
        // The size is asserted first because the next two lines index the route. The forming-up
        // point must come last, with the objective no longer in the route.
        ASSERT_EQ(route.size(), 2u);
        EXPECT_TRUE(route[0] == via);
        EXPECT_TRUE(route[1] == fup);
        EXPECT_EQ(a.Count(kPlanTaskAssault), 0);
    }
    {
        // Once the force stands by the forming-up point the order is a full attack.
        AttackWorld a;
        a.subject->SetInPlayerPlan(true);
        a.objective->SetFUPPoint(fup);
        // The companies go to (1800, 1550) and the battalion itself to (1700, 1550), 100 and 200
        // short of the forming-up point. Neither stands exactly on it, so being near is enough.
        for (ScenRealForce* unit : a.w.companies[0])
            unit->SetLocation(ZRPoint<int32_t>(fup.GetX() - 100, fup.GetY()));
        a.subject->SetLocation(ZRPoint<int32_t>(fup.GetX() - 200, fup.GetY()));
        a.mission->GetForceGroupValues(true);
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        ZRRandom::SetSeed(3);
        PlanAttack::GetInstance()->PlanPlayerAttack(a.plan, 2, 0, 0);
        // The scripted move doctrine is there only to prove that it is not called.
        EXPECT_EQ(move.calls, 0);
        EXPECT_NE(a.mission->GetPlanTaskType(), kPlanTaskAdvanceToFUP);
        EXPECT_LE(a.mission->GetEndTime(), a.objective->GetEndTime());
    }
    {
        // A passed H hour: the forming-up point is ignored.
        AttackWorld a;
        a.subject->SetInPlayerPlan(true);
        a.objective->SetFUPPoint(fup);
        // The H hour is worked out before the clock moves. It lies at 5 minutes and the clock then
        // goes to 10, so it is 5 minutes past; in the opposite order it would still be to come.
        a.objective->SetHHourTime(a.w.Now() + ZRDuration(5));
        a.w.SetNow(a.w.Now() + ZRDuration(10));
        scentest::ScriptedPlanDoctrine move(kTaskMove);
        ZRRandom::SetSeed(3);
        PlanAttack::GetInstance()->PlanPlayerAttack(a.plan, 2, 0, 0);
        EXPECT_EQ(move.calls, 0);
        EXPECT_NE(a.mission->GetPlanTaskType(), kPlanTaskAdvanceToFUP);
    }
}

} // namespace
