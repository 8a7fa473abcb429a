/*
 * Checks which doctrine a task type, a task or a unit type resolves to, and how a mission plan
 * reports its progress through an attack. AttackPlanTest builds plans by hand, changes task and
 * plan statuses one step at a time and asks the plan again after each step. The last test uses the
 * same plans to check the reassessment interval, which depends on the stage the attack has
 * reached. Statuses are set directly rather than reached by running events, so each test controls
 * exactly what the plan sees.
 */
#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "scenario/units/ScenCommander.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

TEST(TaskDoctrineRegistry, OneDoctrinePerTaskTypeThatUnitsCarryOut)
{
    // These type numbers, the negative one included, give null, so a caller has to check the
    // result before using it.
    for (int type : {1, 18, 20, 21, 23, 24, 26, 27, -1})
        EXPECT_EQ(TaskDoctrine::GetForTaskType(type), nullptr) << type;
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskMove), TaskMove::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDefend), TaskDefend::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskDenyCrossing), TaskDenyCrossing::GetInstance());
    // Two lookups of one type must give the same object; doctrines are compared by address
    // throughout these tests.
    EXPECT_EQ(TaskDoctrine::GetForTaskType(kTaskAttack), TaskDoctrine::GetForTaskType(kTaskAttack));
    int count = 0;
    // Walks the whole range of type codes, so a doctrine added or dropped changes the total even
    // when no line above names its type.
    for (int type = 0; type < kTaskTypeCount; ++type)
        count += TaskDoctrine::GetForTaskType(type) != nullptr;
    EXPECT_EQ(count, 20);
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskFire)->IsManoeuvreTask());
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskBombard)->IsManoeuvreTask());
    EXPECT_FALSE(TaskDoctrine::GetForTaskType(kTaskOnCallSupport)->IsManoeuvreTask());
    EXPECT_TRUE(TaskDoctrine::GetForTaskType(kTaskAssault)->IsManoeuvreTask());
}

class DoctrineTest : public SimTest {};

TEST_F(DoctrineTest, UnitTypesCarryOutTasksByTheirExecuteAsType)
{
    EstabForce* type = estab.alliedInfantry;
    // The capability is a local value. The changed execute-as type takes effect only once
    // SetCapability has put it back into the unit type.
    EstabCapability capability = type->GetCapability(kTaskAttack);
    capability.SetExecuteTaskType(kTaskDefend);
    type->SetCapability(kTaskAttack, capability);
    ScenRealForce* unit = MakeUnder(alliedTop, type, "2nd Bn");
    ScenTask* attack = MakeTask(unit, kTaskAttack);
    EXPECT_EQ(TaskDoctrine::GetForTask(*attack), TaskDefend::GetInstance());
    // Without a force there is no unit type to redirect the task, so its own type decides.
    ScenTask* loose = MakeTask(nullptr, kTaskAttack);
    EXPECT_EQ(TaskDoctrine::GetForTask(*loose), TaskAttack::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(kTaskAttack, type), TaskDefend::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(kTaskAttack, nullptr), TaskAttack::GetInstance());
    EXPECT_EQ(TaskDoctrine::GetForUnitTaskType(40, type), nullptr);

    // The objective radius: the task's area radius, 500 without one; 0 in the base.
    ScenTask* defend = MakeTask(unit, kTaskDefend, false);
    EXPECT_EQ(TaskDefend::GetInstance()->GetObjectiveRadius(*defend), 500);
    // Frontage 400 and depth 200 give 150, a quarter of their sum: (400 + 200) / 4.
    defend->SetFrontage(400);
    defend->SetDepth(200);
    EXPECT_EQ(TaskDefend::GetInstance()->GetObjectiveRadius(*defend), 150);
    // The doctrine that is asked decides, not the type of the task: the same defend task gives 150
    // here and 0 from the move doctrine.
    EXPECT_EQ(TaskSecureCrossing::GetInstance()->GetObjectiveRadius(*defend), 150);
    EXPECT_EQ(TaskMove::GetInstance()->GetObjectiveRadius(*defend), 0);
}

// Attack plans: a battalion's direct attack (approach, forming up, assault),
// and a division attacking through two battalions without an assault of its own.
class AttackPlanTest : public SimTest {
protected:
    // The base set-up runs before its force and unit types are used. bn starts 1000 short of the
    // forming-up place on the x axis, so it has not arrived until a test moves it.
    void SetUp() override
    {
        SimTest::SetUp();
        bn = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        bn2 = MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn");
        bn->SetLocation({1000, 1000});
    }

    // Builds a current plan whose objective and mission are two separate tasks of one type, and
    // files it in the subject's op plan. The boss task is the order the plan answers; a superior's
    // plan finds this one through it.
    ScenMissionPlan* NewPlan(ScenRealForce* subject, int type, ScenTask* boss = nullptr)
    {
        ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
        ScenTask* objective = MakeTask(subject, type, false);
        ScenTask* mission = MakeTask(subject, type, false);
        mission->SetTaskClass(kTaskClassDerivedMission);
        mission->SetMissionPlan(plan);
        plan->SetObjectiveTask(objective);
        plan->SetMissionTask(mission);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(subject);
        plan->SetTotalForceGroup(total);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        // The op plan is made only once, so a second plan for the same unit joins the first one
        // instead of replacing it.
        if (!subject->GetOpPlan())
            subject->SetOpPlan(AddNew<ScenOpPlan>());
        subject->GetOpPlan()->AddMissionPlan(plan);
        if (boss)
            plan->SetBossTask(boss);
        return plan;
    }

    // The plan task type is the role the task has in the plan, apart from what the unit does: the
    // forming-up task below is a hold by type and kPlanTaskFUPReorg by role.
    ScenTask* PlanTask(ScenMissionPlan* plan, ScenRealForce* force, int type, int planTaskType, int status)
    {
        ScenTask* task = MakeTask(force, type, false);
        task->SetPlanTaskType(planTaskType);
        task->SetStatus(status);
        plan->AddPlanTask(task);
        return task;
    }

    // The battalion approaches its forming-up place at (2000, 1000) on the
    // order of the division.
    ScenMissionPlan* DirectAttack(ScenRealForce* unit, ScenTask* boss)
    {
        ScenMissionPlan* plan = NewPlan(unit, kTaskAttack, boss);
        ScenTask* approach = PlanTask(plan, unit, kTaskMove, kPlanTaskAdvanceToFUP, kTaskCurrent);
        fup = PlanTask(plan, unit, kTaskHold, kPlanTaskFUPReorg, kTaskFuture);
        fup->AddWaypoint({2000, 1000});
        assault = PlanTask(plan, unit, kTaskAssault, kPlanTaskAssault, kTaskFuture);
        // The plan's answers also depend on what the unit is doing now, so the approach has to be
        // its current task as well as current in status.
        unit->SetCurrentTaskRef(approach);
        return plan;
    }

    ScenRealForce* bn = nullptr;
    ScenRealForce* bn2 = nullptr;
    // Both point into the plan that DirectAttack built last; a test with two such plans must save
    // the first pair before the second call.
    ScenTask* fup = nullptr;
    ScenTask* assault = nullptr;
};

TEST_F(AttackPlanTest, DirectAttackPassesThroughFormingUpToTheAssault)
{
    ScenTask* order = MakeTask(alliedTop, kTaskAttack, false);
    order->SetAssigner(alliedTop);
    ScenMissionPlan* plan = DirectAttack(bn, order);
    // The plan has an assault task of its own, so the checks below look at its own tasks and not
    // at sub-attacks.
    ASSERT_FALSE(plan->GetMissionTask()->IsAttackWithoutAssault());
    EXPECT_FALSE(plan->IsAssaultUnderway());
    EXPECT_FALSE(plan->HasReachedFupReorg(false, true));

    // Arrived and waiting: counts only when waiting units are counted, and
    // not while resting.
    bn->SetLocation({2000, 1000});
    EXPECT_FALSE(plan->HasReachedFupReorg(false, false));
    EXPECT_TRUE(plan->HasReachedFupReorg(false, true));
    bn->SetReactionStatus(2);
    EXPECT_FALSE(plan->HasReachedFupReorg(false, true));
    bn->SetReactionStatus(0);
    // A current task that is neither an advance to the forming-up place nor
    // ordered by this plan's subject does not wait for it.
    bn->GetCurrentTask()->SetPlanTaskType(kPlanTaskUnspecified);
    EXPECT_FALSE(plan->HasReachedFupReorg(false, true));
    // The role is now on the order the plan answers. That is enough for the waiting unit to count,
    // though its own current task still has no role.
    order->SetPlanTaskType(kPlanTaskAdvanceToFUP);
    EXPECT_TRUE(plan->HasReachedFupReorg(false, true));

    // With the forming-up task itself current, the plan has reached it even when waiting units are
    // not counted.
    fup->SetStatus(kTaskCurrent);
    EXPECT_TRUE(plan->HasReachedFupReorg(false, false));
    EXPECT_FALSE(plan->IsAssaultUnderway());

    fup->SetStatus(kTaskCompleted);
    assault->SetStatus(kTaskCurrent);
    EXPECT_TRUE(plan->IsAssaultUnderway());
    EXPECT_FALSE(plan->HasReachedFupReorg(false, true));

    // Only a current plan of a unit on an attack answers.
    plan->SetStatus(ScenMissionPlan::kFuture);
    EXPECT_FALSE(plan->IsAssaultUnderway());
    plan->SetStatus(ScenMissionPlan::kCurrent);
    // The assault task is still current here, so the changed types alone turn the answer to false.
    plan->GetMissionTask()->SetType(kTaskDefend);
    plan->GetObjectiveTask()->SetType(kTaskDefend);
    EXPECT_FALSE(plan->IsAssaultUnderway());
}

TEST_F(AttackPlanTest, AttackWithoutAssaultAsksTheSubAttacks)
{
    ScenMissionPlan* top = NewPlan(alliedTop, kTaskAttack);
    alliedTop->SetCurrentTaskRef(PlanTask(top, alliedTop, kTaskHold, kPlanTaskUnspecified, kTaskCurrent));
    // No sub-attack plan yet: nothing to ask, and with all subordinates false.
    ScenTask* first = PlanTask(top, bn, kTaskAttack, kPlanTaskAttack, kTaskCurrent);
    ScenTask* second = PlanTask(top, bn2, kTaskAttack, kPlanTaskAttack, kTaskCurrent);
    ASSERT_TRUE(top->GetMissionTask()->IsAttackWithoutAssault());
    EXPECT_FALSE(top->HasReachedFupReorg(true, false));

    ScenMissionPlan* firstPlan = DirectAttack(bn, first);
    // The next DirectAttack overwrites fup and assault, so the first battalion's tasks are kept
    // here.
    ScenTask* firstFup = fup;
    ScenTask* firstAssault = assault;
    ScenMissionPlan* secondPlan = DirectAttack(bn2, second);
    ASSERT_EQ(bn->GetOpPlan()->FindByBossTask(first), firstPlan);
    ASSERT_EQ(bn2->GetOpPlan()->FindByBossTask(second), secondPlan);

    firstFup->SetStatus(kTaskCurrent);
    // With the first argument false one sub-attack that has formed up is enough; with true both
    // must have.
    EXPECT_TRUE(top->HasReachedFupReorg(false, false));
    EXPECT_FALSE(top->HasReachedFupReorg(true, false));
    fup->SetStatus(kTaskCurrent);
    EXPECT_TRUE(top->HasReachedFupReorg(true, false));

    EXPECT_FALSE(top->IsAssaultUnderway());
    firstAssault->SetStatus(kTaskCurrent);
    EXPECT_TRUE(top->IsAssaultUnderway());
    // A sub-attack that is no longer current is not asked.
    first->SetStatus(kTaskFuture);
    EXPECT_FALSE(top->IsAssaultUnderway());
}

TEST_F(AttackPlanTest, PlansThatOrderThemselvesEndTheWalk)
{
    // Damaged data: the plan's own sub-attack plan is the plan itself.
    ScenMissionPlan* plan = NewPlan(bn, kTaskAttack);
    ScenTask* self = PlanTask(plan, bn, kTaskAttack, kPlanTaskAttack, kTaskCurrent);
    plan->SetBossTask(self);
    bn->SetCurrentTaskRef(self);
    ASSERT_TRUE(plan->GetMissionTask()->IsAttackWithoutAssault());
    // These calls have to return at all: a walk from plan to sub-attack plan that did not notice
    // the loop would go on without end.
    EXPECT_FALSE(plan->IsAssaultUnderway());
    EXPECT_FALSE(plan->HasReachedFupReorg(false, true));
    EXPECT_FALSE(plan->HasReachedFupReorg(true, true));
}

TEST_F(AttackPlanTest, ReassessmentsQuickenAsTheAttackClosesIn)
{
    // The interval, and whether it took a draw.
    auto interval = [&](int cause, bool& drew) {
        // The seed is set twice so that the draw after the call can be compared with the first
        // draw of the same sequence. If they are equal, the call took nothing from the generator;
        // if they differ, it did.
        ZRRandom::SetSeed(5);
        const CPodFloat first = ZRRandom::Draw();
        ZRRandom::SetSeed(5);
        const ZRDuration t = TaskDoctrine::GetReassessmentInterval(bn, cause);
        drew = !(ZRRandom::Draw() == first);
        return t;
    };
    bool drew = false;
    // Holding: the ordinary interval takes one draw.
    ScenMissionPlan* hold = NewPlan(bn, kTaskHold);
    bn->SetCurrentTaskRef(PlanTask(hold, bn, kTaskHold, kPlanTaskUnspecified, kTaskCurrent));
    interval(0, drew);
    EXPECT_TRUE(drew);

    // On the approach to an attack: at least an hour, no draw.
    ScenMissionPlan* plan = DirectAttack(bn, nullptr);
    const ZRDuration approach = interval(0, drew);
    EXPECT_FALSE(drew);
    EXPECT_GE(approach.GetMinutes(), 60u);

    // Forming up, then assaulting: at least 15 minutes, a prompt one at most 30.
    fup->SetStatus(kTaskCurrent);
    ASSERT_TRUE(plan->HasReachedFupReorg(true, true));
    const ZRDuration formingUp = interval(0, drew);
    EXPECT_FALSE(drew);
    EXPECT_GE(formingUp.GetMinutes(), 15u);
    EXPECT_LT(formingUp, approach);
    const ZRDuration prompt = interval(1, drew);
    // A prompt reassessment takes 0.33 of the interval, capped at 30 minutes. An interval of 60
    // gives about 20; one of 120 would give 39.6 and is cut to 30.
    EXPECT_EQ(prompt, Min(ZRDuration(30), formingUp * CPodFloat(0.33)));
    fup->SetStatus(kTaskCompleted);
    assault->SetStatus(kTaskCurrent);
    ASSERT_TRUE(plan->IsAssaultUnderway());
    EXPECT_EQ(interval(0, drew), formingUp);
    EXPECT_EQ(interval(1, drew), prompt);
    EXPECT_FALSE(drew);
}

} // namespace
