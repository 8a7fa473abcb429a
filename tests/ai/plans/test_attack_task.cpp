// The attack on the chosen target: fitted in time, planned as the work task
// of the whole group or as a side attack beside the mission, and what the
// plan keeps when it fails.
#include <gtest/gtest.h>

#include "AttackOnTargetWorld.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "support/ScriptedPlanDoctrine.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/units/ScenCommander.h"

namespace {

using attacktest::AttackWorld;
using attacktest::P;
using attacktest::StepDoctrine;
using scentest::ScriptedPlanDoctrine;

// What plan scheduling was handed to plan.
struct Handed {
    int type = -1;
    int taskClass = -1;
    P location = P::Null();
    bool sideAttackListed = false;
};

void AttackTaskWatch(ScriptedPlanDoctrine& doctrine, Handed& seen)
{
    doctrine.whilePlanning = [&seen](ScenMissionPlan& plan) {
        const ScenTask* task = plan.GetMissionTask();
        seen.type = task ? task->GetType() : -1;
        seen.taskClass = task ? task->GetTaskClass() : -1;
        seen.location = task ? task->GetLocation() : P::Null();
    };
}

int Attack(AttackWorld& a, CPodFloat weight, bool probe = true, ZRDuration elapsed = ZRDuration(60))
{
    StepDoctrine doctrine;
    const ZRDateTime start = a.w.Now() + ZRDuration(1);
    return doctrine.CreateAttackOnTarget(a.plan, 2, 0, 0, *a.task, a.cache, a.route, start, start + elapsed,
                                         ZRDuration(60), elapsed, false, probe, weight);
}

ScenTask* FindPlanTaskOfType(const ScenMissionPlan& plan, int type)
{
    for (const CPodIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (entry.Get() && entry->GetType() == type)
            return entry.Get();
    return nullptr;
}

TEST(AttackTask, OnlyAWeightOfExactlyOneMakesTheAttackTheWorkTask)
{
    for (double weight : {1.0, 0.99, 1.01}) {
        AttackWorld a;
        a.Patrol();
        ScriptedPlanDoctrine probe(kTaskProbe), move(kTaskMove);
        Handed toProbe, toMove;
        AttackTaskWatch(probe, toProbe);
        AttackTaskWatch(move, toMove);
        EXPECT_EQ(Attack(a, CPodFloat(weight)), 0) << weight;
        if (weight == 1.0) {
            // The probe of the whole group is planned as the plan's work task.
            EXPECT_EQ(probe.calls, 1);
            EXPECT_EQ(move.calls, 0);
            EXPECT_EQ(toProbe.type, kTaskProbe);
            EXPECT_EQ(toProbe.taskClass, kTaskClassTempMission);
            EXPECT_EQ(toProbe.location, attacktest::kPatrol);
        } else {
            // A side probe: a plan task beside the mission, which is planned again.
            EXPECT_EQ(probe.calls, 0) << weight;
            EXPECT_EQ(move.calls, 1) << weight;
            EXPECT_EQ(toMove.type, kTaskMove);
            const ScenTask* side = nullptr;
            for (const CPodIDPtr<ScenTask>& entry : a.plan->GetObsoleteTasks())
                if (entry.Get() && entry->GetDatabase() && entry->GetType() == kTaskProbe)
                    side = entry.Get();
            ASSERT_NE(side, nullptr) << weight;
            EXPECT_EQ(side->GetPriority(), CPodFloat(5.0) * CPodFloat(weight));
            EXPECT_EQ(side->GetLocation(), attacktest::kPatrol);
        }
    }
}

TEST(AttackTask, TimeBeyondTheObjectiveIsAskedOfAnAssignerOnlyWhenNeeded)
{
    // The battalion set its mission itself: it has no one to ask.
    {
        AttackWorld a;
        a.Patrol();
        ScriptedPlanDoctrine probe(kTaskProbe);
        EXPECT_EQ(Attack(a, CPodFloat(1.0)), 0);
        EXPECT_EQ(probe.calls, 1);
    }
    {
        AttackWorld a;
        a.Patrol();
        a.plan->GetObjectiveTask()->SetEndTime(a.w.Now() + ZRDuration(30));
        ScriptedPlanDoctrine probe(kTaskProbe);
        EXPECT_EQ(Attack(a, CPodFloat(1.0)), 4);
        EXPECT_EQ(probe.calls, 0);
    }
}

// The brigade ordered the battalion's mission and can give it only what is
// left of the scenario after its own order ends. The attack takes 123
// minutes of which the objective leaves 29: it goes ahead when those and
// the time borrowed make up 0.95 of it for a commander of no determination
// and 0.75 of it for one of full determination, in whole minutes rounded
// down: 116 and 92.
TEST(AttackTask, TheTimeBorrowedFromTheAssignerMustCoverAShareThatFallsWithDetermination)
{
    struct Case {
        int room;  // minutes of the scenario after the brigade's order ends
        double determination;
        int result;
    };
    const Case cases[] = {
        {62, 1.0, 4}, {63, 1.0, 0}, {75, 1.0, 0}, {75, 0.0, 4}, {86, 0.0, 4}, {87, 0.0, 0},
    };
    for (const Case& c : cases) {
        AttackWorld a(true);
        a.Patrol();
        ASSERT_EQ(a.plan->GetObjectiveTask()->GetAssigner(), a.w.brigade);
        const ZRDateTime objectiveEnd = a.w.Now() + ZRDuration(30);
        a.plan->GetObjectiveTask()->SetEndTime(objectiveEnd);
        a.w.Root().SetEndTime(a.plan->GetBossTask()->GetEndTime() + ZRDuration(uint32_t(c.room)));
        a.battalion->GetCommander()->SetDetermination(CPodFloat(c.determination));
        ScriptedPlanDoctrine probe(kTaskProbe);
        ZRDateTime planned;
        probe.whilePlanning = [&planned](ScenMissionPlan& plan) { planned = plan.GetMissionTask()->GetEndTime(); };
        EXPECT_EQ(Attack(a, CPodFloat(1.0)), c.result) << c.room << " " << c.determination;
        EXPECT_EQ(probe.calls, c.result == 0 ? 1 : 0) << c.room << " " << c.determination;
        // The attack ends when the time it was given runs out.
        if (c.result == 0)
            EXPECT_EQ(planned, objectiveEnd + ZRDuration(uint32_t(c.room))) << c.room;
    }
}

TEST(AttackTask, ASideAttackThatGetsNoForcesIsTakenOutAgain)
{
    AttackWorld a;
    a.Patrol(2);
    ScenForceGroup* core = a.plan->GetCoreForceGroup();
    core->Clear();
    core->SetRootForce(a.battalion);
    ScriptedPlanDoctrine move(kTaskMove);
    const int tasks = a.Tasks();
    EXPECT_EQ(Attack(a, CPodFloat(0.5)), 17);
    EXPECT_EQ(a.Tasks(), tasks);
    EXPECT_EQ(move.calls, 0);
    EXPECT_EQ(FindPlanTaskOfType(*a.plan, kTaskProbe), nullptr);
}

TEST(AttackTask, TheForcesLeftOutCarryOnAndAreGivenBackWhenTheAttackFails)
{
    for (bool fails : {false, true}) {
        AttackWorld a;
        a.Patrol();
        // A company far back is not in the attack.
        ScenRealForce* straggler = a.w.companies[0][2];
        straggler->SetLocation(P(3100, 3100));
        ScriptedPlanDoctrine probe(kTaskProbe);
        if (fails)
            probe.script = ScriptedPlanDoctrine::Script::kFail;
        const int nodes = a.plan->GetCoreForceGroup()->GetNodeCount();
        const int reason = Attack(a, CPodFloat(1.0));
        ASSERT_EQ(probe.calls, 1);
        if (fails) {
            EXPECT_EQ(reason, probe.failReason);
            EXPECT_EQ(a.plan->GetCoreForceGroup()->GetNodeCount(), nodes);
            EXPECT_TRUE(a.plan->GetCoreForceGroup()->Contains(straggler));
        } else {
            EXPECT_EQ(reason, 0);
            const ScenTask* leftover = nullptr;
            for (const CPodIDPtr<ScenTask>& entry : a.plan->GetObsoleteTasks())
                if (entry.Get() && entry->GetForce() == straggler)
                    leftover = entry.Get();
            ASSERT_NE(leftover, nullptr);
            EXPECT_EQ(leftover->GetType(), a.plan->GetObjectiveTask()->GetType());
            EXPECT_EQ(leftover->GetLocation(), a.plan->GetObjectiveTask()->GetLocation());
        }
    }
}

TEST(AttackTask, ASideAttackWhoseMissionFailsAbandonsThePlanOnceFromInside)
{
    for (bool ordered : {true, false}) {
        AttackWorld a(ordered);
        a.Patrol(10);
        a.w.ReadyForCalls(a.w.battery);
        ScriptedPlanDoctrine move(kTaskMove);
        move.script = ScriptedPlanDoctrine::Script::kFail;
        move.failReason = 5;
        CPtr<ScenMissionPlan> keep(a.plan);
        const int events = a.Count(ScenAbandonMissionEvent::StaticClassNumber());
        StepDoctrine doctrine;
        // The doctrine answers 0, a failure already dealt with, and calls no fire.
        EXPECT_EQ(doctrine.PlanAttackOnTargetedEnemy(a.plan, 2, 0, 0, *a.task, a.route, false, false, &a.cache,
                                                     CPodFloat(0.5)),
                  0);
        EXPECT_EQ(move.calls, 1);
        EXPECT_FALSE(a.w.battery->GetCurrentTask()->IsSupportCommitted());
        if (ordered) {
            EXPECT_EQ(keep->GetStatus(), ScenMissionPlan::kAbandoned);
            EXPECT_TRUE(keep->GetPlanTasks().empty());
            EXPECT_EQ(a.Count(ScenAbandonMissionEvent::StaticClassNumber()), events + 1);
        } else {
            // A plan of the battalion's own making is deleted with it.
            EXPECT_EQ(keep->GetDatabase(), nullptr);
            EXPECT_EQ(a.Count(ScenAbandonMissionEvent::StaticClassNumber()), events);
        }
    }
}

} // namespace


