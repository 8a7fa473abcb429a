/*
 * Checks the doctrines that start tasks and judge when they are complete, along with the static
 * helpers for blocked moves, halts and earlier reassessments. A typical test gives a battalion a
 * task, sets a distance, strength, cohesion or time near its limit, and asks the doctrine of that
 * type. A doctrine is one shared object per type, so the conditions under test live in the task,
 * the units, the side's intelligence and the clock. Tests change these between calls and ask
 * again, which makes the order of the statements matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "scenario/units/ForceGroupValues.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "estab/ZRFormationType.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReport.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;
using P = ZRPoint<int32_t>;

TEST(TaskDoctrineRegistry, TwentyDoctrinesEachOneObject)
{
    // The type codes have gaps, and a code in a gap gives null just as -1 does, so callers have to
    // check the result.
    for (int type : {1, 18, 20, 21, 23, 24, 26, 27, -1})
        EXPECT_EQ(TaskDoctrine::GetForTaskType(type), nullptr) << type;
    // Holds addresses, so two types sharing one object would count once and bring the total below
    // 20. A new doctrine changes this total, and the list of gaps above if it fills one.
    std::set<const TaskDoctrine*> distinct;
    for (int type = 0; type < kTaskTypeCount; ++type)
        if (const TaskDoctrine* doctrine = TaskDoctrine::GetForTaskType(type)) {
            EXPECT_EQ(doctrine, TaskDoctrine::GetForTaskType(type));
            distinct.insert(doctrine);
        }
    EXPECT_EQ(distinct.size(), 20u);
}

TEST(AbandonReasons, CodesReadTheirTexts)
{
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonNotAbandoned), "not abandoned");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonNoBossTask), "no boss Task");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonOutOfFuel), "out of fuel");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonInactiveSubAttacks), "inactive sub-attacks");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonCompletedAttack), "completed attack");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kReasonNoUnitAllocated), "no unit allocated");
    // The count lies one past the last code. Both it and -1 must give an empty text, not null,
    // which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(kAbandonReasonCount), "");
    EXPECT_STREQ(ScenReport::GetAbandonReasonText(-1), "");
}

// Places the battalion at (5000, 5000), the point from which many of the distances below are
// measured.
class TaskDoctrineTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
    }

    // Tells whether the task was left with a Defend event, the sign that its unit is staying put.
    // A task without an event gives false, not a crash.
    static bool Defends(const ScenTask* task)
    {
        const ScenEvent* event = task->GetTaskEvent();
        return event && event->GetTypeCode() == kEventDefend;
    }

    ScenRealForce* unit = nullptr;
};

TEST_F(TaskDoctrineTest, AttackCarriedOutAsDefendAndBaseSlots)
{
    // This is a copy, so the change counts only once it is written back to the type. It then holds
    // for units of that type, not just for this one.
    EstabCapability capability = estab.alliedInfantry->GetCapability(kTaskAttack);
    capability.SetExecuteTaskType(kTaskDefend);
    estab.alliedInfantry->SetCapability(kTaskAttack, capability);
    EXPECT_EQ(TaskDoctrine::GetForTask(*MakeTask(unit, kTaskAttack)), TaskDefend::GetInstance());
    // With no unit there is no capability to redirect the task, so the task's own type decides.
    EXPECT_EQ(TaskDoctrine::GetForTask(*MakeTask(nullptr, kTaskAttack)), TaskAttack::GetInstance());

    ScenTask* task = MakeTask(unit, kTaskMove);
    task->SetLocation({9000, 9000});
    // The same Move task goes to doctrines of other types as well, and each must answer that it
    // carries on.
    for (int type = 0; type < kTaskTypeCount; ++type) {
        const TaskDoctrine* doctrine = TaskDoctrine::GetForTaskType(type);
        if (doctrine) {
            EXPECT_EQ(doctrine->Reassess(*task), kReassessCarryOn) << type;
        }
    }
    EXPECT_FALSE(TaskMove::GetInstance()->IsCompleteWithin(*task, CPodFloat(0)));
    EXPECT_EQ(TaskMove::GetInstance()->GetObjectiveRadius(*task), 0);
    EXPECT_EQ(TaskDenyCrossing::GetInstance()->GetObjectiveRadius(*task), 500);
    EXPECT_EQ(TaskSecureCrossing::GetInstance()->GetObjectiveRadius(*task), 500);
}

TEST_F(TaskDoctrineTest, DefendCompletesNearItsPositionUnlessRetaking)
{
    ScenTask* task = MakeTask(unit, kTaskDefend);
    const TaskDefend* defend = TaskDefend::GetInstance();
    // The limit is inclusive: 500 m is near enough and 501 m is not. With the retake flag set even
    // 10 m is too far, though standing on the spot completes the task.
    struct Case {
        int32_t away;
        bool retake;
        bool complete;
    } cases[] = {{500, false, true}, {501, false, false}, {10, true, false}, {0, true, true}};
    for (const Case& c : cases) {
        task->SetLocation({5000 + c.away, 5000});
        task->SetRetakePosition(c.retake);
        EXPECT_EQ(defend->IsComplete(*task), c.complete) << c.away << " " << c.retake;
    }
}

TEST_F(TaskDoctrineTest, SecondaryDefendCompletesWhenTheMainDefendIsInPlace)
{
    ScenRealForce* main = MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn");
    // This is about 141 m from the main position set below. The preceding test accepts up to 500 m
    // for a plain Defend, yet here the secondary task stays open until the main unit stands
    // exactly on its position.
    main->SetLocation({100, 100});
    ScenMissionPlan* plan = AddNew<ScenMissionPlan>();
    ScenTask* own = MakeTask(unit, kTaskDefend);
    ScenTask* held = MakeTask(main, kTaskDefend);
    // Both tasks go into one plan, through which the secondary Defend can be judged by the main
    // one.
    for (ScenTask* t : {own, held}) {
        t->SetTaskClass(kTaskClassDerivedMission);
        t->SetMissionPlan(plan);
        plan->AddPlanTask(t);
    }
    held->SetPlanTaskType(kPlanTaskMainDefend);
    // Far from its own unit, so the later completion can come only from the main Defend.
    own->SetLocation({20000, 20000});
    held->SetLocation({200, 200});
    EXPECT_FALSE(TaskDefend::GetInstance()->IsComplete(*own));
    main->SetLocation({200, 200});
    EXPECT_TRUE(TaskDefend::GetInstance()->IsComplete(*own));
    // The unit on the main task itself is judged by its own position.
    unit->SetLocation({0, 0});
    held->SetLocation({9000, 9000});
    main->SetLocation({0, 0});
    EXPECT_FALSE(TaskDefend::GetInstance()->IsComplete(*held));
}

TEST_F(TaskDoctrineTest, DefendWithinCountsUnitsNearTheSecondaryPointThatDoNotRout)
{
    ScenTask* task = MakeTask(unit, kTaskDefend);
    // The task's location is kept far away, and its unit is over 5 km from the planning point. The
    // friend placed 300 m from that point is therefore what completes the task, although the task
    // is not its own.
    task->SetLocation({30000, 30000});
    task->SetPlanningPointOne({1000, 1000});
    ScenRealForce* other = MakeUnder(alliedTop, estab.alliedInfantry, "3rd Bn");
    other->SetLocation({1300, 1000});
    EXPECT_TRUE(TaskDefend::GetInstance()->IsCompleteWithin(*task, CPodFloat(0)));
    EXPECT_TRUE(TaskDefend::GetInstance()->IsCompleteWithin(*task, CPodFloat(50)));
    // The friend has not moved; its rout status alone stops it from counting.
    other->SetRoutStatus(3);
    EXPECT_FALSE(TaskDefend::GetInstance()->IsCompleteWithin(*task, CPodFloat(0)));
    other->SetRoutStatus(0);
    // With the point at the origin the friend, steady again, is about 1640 m away and no longer
    // helps.
    task->SetPlanningPointOne({0, 0});
    EXPECT_FALSE(TaskDefend::GetInstance()->IsCompleteWithin(*task, CPodFloat(0)));
}

TEST_F(TaskDoctrineTest, SecureRefusesEnemyWithin300OfItsCentre)
{
    ScenTask* task = MakeTask(unit, kTaskSecure);
    task->SetLocation({5000, 5000});
    const TaskSecure* secure = TaskSecure::GetInstance();
    EXPECT_TRUE(secure->IsCompleteWithin(*task, CPodFloat(10)));
    ScenRealForce* enemy = MakeUnder(axisTop, estab.axisInfantry, "I./125");
    // A single man is enough: at exactly 300 m he blocks completion even with a required ratio of
    // 0, so no odds are weighed that close.
    enemy->SetPersonnel(1);
    enemy->SetLocation({5300, 5000});
    EXPECT_FALSE(secure->IsCompleteWithin(*task, CPodFloat(0)));
    enemy->SetLocation({5301, 5000});
    // Beyond 300 the odds decide: a battalion against one man, and against a whole margin.
    std::vector<ScenRealForce*> own;
    std::vector<ScenRealForce*> near;
    // Collects both sides within 500 m of the objective to work out the ratio the doctrine should
    // reach, so the limit can be tested without writing a figure that depends on the unit data.
    allies->CollectForcesNear(own, task->GetLocation(), 500);
    axis->CollectForcesNear(near, task->GetLocation(), 500);
    const CPodFloat ratio = GetUnitSetForceRatio({own.begin(), own.end()}, {near.begin(), near.end()});
    ASSERT_GT(ratio, CPodFloat(1));
    EXPECT_TRUE(secure->IsCompleteWithin(*task, ratio));
    // A ratio equal to the margin passes, and one raw unit more fails, so the comparison is "at
    // least".
    EXPECT_FALSE(secure->IsCompleteWithin(*task, ratio + CPodFloat::FromRaw(1)));
    // Moves both sides out of reach. The lack of enemies is not enough: without an own unit at the
    // objective it is not secured, even at margin 0.
    unit->SetLocation({20000, 20000});
    enemy->SetLocation({9000, 9000});
    EXPECT_FALSE(secure->IsCompleteWithin(*task, CPodFloat(0))) << "no own unit";
}

TEST_F(TaskDoctrineTest, AssaultHoldsTheObjectiveUntilItsCellIsClear)
{
    ScenSideIntel* intel = allies->GetIntel();
    intel->SetSize(40, 40);
    ScenTask* task = MakeTask(unit, kTaskAssault);
    // The unit already stands on the objective, so distance cannot be what keeps the assault open;
    // the enemy strength of 1 in the cell does that.
    task->SetLocation(unit->GetLocation());
    task->GetRoute().Rebuild(CPodFloat(1), 0);
    // Remembered so that the test can show that starting the action neither builds nor drops a
    // route while the unit holds.
    const bool hadRoute = task->GetRoute().HasRoute();
    intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(task->GetLocation()), 1);
    EXPECT_FALSE(TaskAssault::GetInstance()->IsComplete(*task));
    TaskAssault::GetInstance()->StartAction(*task);
    EXPECT_TRUE(Defends(task));
    EXPECT_EQ(task->GetRoute().HasRoute(), hadRoute);
    // Setting the size again, although it is unchanged, wipes the strength entered above and so
    // clears the cell.
    intel->SetSize(40, 40);
    EXPECT_TRUE(TaskAssault::GetInstance()->IsComplete(*task));
    EXPECT_TRUE(TaskHold::GetInstance()->IsComplete(*task));
    EXPECT_TRUE(TaskDestroy::GetInstance()->IsComplete(*task));
}

TEST_F(TaskDoctrineTest, DelayBurnsStandingFuelAtEveryStart)
{
    ScenTask* task = MakeTask(unit, kTaskDelay);
    task->SetLocation({9000, 9000});
    unit->SetFuelQuantity(CPodFloat(100));
    // Read once before the first start and then multiplied, so the expected fuel falls in equal
    // steps: a use of 2 would leave 98, 96 and 94. Starting the same task again costs fuel again.
    const CPodFloat use = unit->GetFuelConsumptionRate(5, 1, CPodFloat());
    for (int start = 1; start <= 3; ++start) {
        TaskDelay::GetInstance()->StartAction(*task);
        EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat(100) - use * CPodFloat(start)) << start;
        EXPECT_TRUE(Defends(task));
    }
}

TEST_F(TaskDoctrineTest, WithdrawOnItsLocationKeepsItsRoute)
{
    ScenTask* task = MakeTask(unit, kTaskWithdraw);
    task->SetLocation({5000, 5000});
    EXPECT_TRUE(TaskWithdraw::GetInstance()->IsComplete(*task));
    // The unit is already where it should withdraw to, so the start leaves it defending without a
    // route.
    TaskWithdraw::GetInstance()->StartAction(*task);
    EXPECT_FALSE(task->GetRoute().HasRoute());
    EXPECT_TRUE(Defends(task));
}

TEST_F(TaskDoctrineTest, BridgeRanksAndReorganisation)
{
    CPtr<ScenCrossingPoint> crossing(new ScenCrossingPoint());
    db.Add(crossing);
    crossing->SetKind(ScenCrossingPoint::kHeavyRoadBridge);
    ScenTask* task = MakeTask(unit, kTaskConstructBridge);
    task->SetCrossingPoint(crossing);
    // Bridge kinds are compared by rank, not for equality: a standing heavy road bridge satisfies
    // a task that asks for a rail bridge, while a medium one does not.
    task->SetCrossingMode(ScenCrossingPoint::kRailBridge);
    EXPECT_TRUE(TaskConstructBridge::GetInstance()->IsComplete(*task));
    EXPECT_TRUE(TaskConstructBridge::GetInstance()->IsCompleteWithin(*task, CPodFloat(0)));
    crossing->SetKind(ScenCrossingPoint::kMediumRoadBridge);
    EXPECT_FALSE(TaskConstructBridge::GetInstance()->IsComplete(*task));
    EXPECT_EQ(TaskConstructBridge::GetInstance()->GetObjectiveRadius(*task), 500);

    ScenTask* reorg = MakeTask(unit, kTaskReorg);
    reorg->SetLocation(unit->GetLocation());
    unit->SetPersonnel(600);
    unit->SetCohesion(CPodFloat(0.9));
    reorg->GetForceGroupValues(true);
    EXPECT_TRUE(TaskReorg::GetInstance()->IsComplete(*reorg));
    unit->SetCohesion(CPodFloat(0.8));
    // Has to follow the change of cohesion, since the doctrine judges by the group's values and
    // could otherwise still see 0.9. The limit lies above 0.8 and at or below 0.9.
    reorg->GetForceGroupValues(true);
    EXPECT_FALSE(TaskReorg::GetInstance()->IsComplete(*reorg));
    // Once its end time is reached the task completes although cohesion is still 0.8, so a unit
    // that does not recover is not kept reorganising.
    scenario->SetCurrentTime(reorg->GetEndTime());
    EXPECT_TRUE(TaskReorg::GetInstance()->IsComplete(*reorg));
}

TEST_F(TaskDoctrineTest, ReorganisingBeforeOrAfterAnAssaultAimsAtItsFormationsCohesion)
{
    EstabFormationEffects* effects = scenario->GetFormationEffects(kFormationRoadColumn);
    ASSERT_NE(effects, nullptr);
    // The unit's 0.7 is above this level but below the 0.8 that was too low for an ordinary
    // reorganisation in the preceding test. The same unit therefore completes the two assault
    // phases and fails the case with type 0.
    effects->SetMovingCohesionLevel(CPodFloat(0.6));
    unit->SetPersonnel(600);
    unit->SetCohesion(CPodFloat(0.7));
    // The casts make the items plain ints, because a braced list in a range-for needs a single
    // element type.
    for (int planType : {int(kPlanTaskFUPReorg), int(kPlanTaskFinalReorg), 0}) {
        ScenTask* reorg = MakeTask(unit, kTaskReorg);
        reorg->SetLocation(unit->GetLocation());
        reorg->SetPlanTaskType(planType);
        reorg->SetFormationType(kFormationUnspecified);
        reorg->GetForceGroupValues(true);
        // Only the reorganisations around an assault take the formation's level;
        // an unspecified formation reads the road column's.
        EXPECT_EQ(TaskReorg::GetInstance()->IsComplete(*reorg), planType != 0) << planType;
    }
}

TEST_F(TaskDoctrineTest, BlockedMovesOfEveryCodeLeaveAnEvent)
{
    for (int code : {1, 3, 4, 6, 7, 8, 12}) {
        // A fresh task for each code, so an event left by an earlier code cannot satisfy the
        // check.
        ScenTask* task = MakeTask(unit, kTaskMove);
        EXPECT_EQ(TaskDoctrine::HandleBlockedMove(*task, code), 0) << code;
        EXPECT_TRUE(Defends(task)) << code;
    }
    ScenTask* task = MakeTask(unit, kTaskMove);
    // Running out of fuel is answered with a reason to abandon the task, where the codes above
    // give 0 and leave the unit defending.
    EXPECT_EQ(TaskDoctrine::HandleBlockedMove(*task, 2), kReasonOutOfFuel);
}

TEST_F(TaskDoctrineTest, HasteningNeverDelaysNorComesUnderAMinute)
{
    scenario->SetCurrentTime(start + ZRDuration(60));
    const ZRDateTime now = scenario->GetCurrentTime();
    ScenReassessTaskEvent* event = unit->EnsureReassessTaskEvent();
    ASSERT_NE(event, nullptr);
    // Set far ahead, so that bringing the event forward shows. Factor 0 then gives one minute from
    // now, not the present minute, and factor 1 leaves that earlier time standing.
    event->Reschedule(now + ZRDuration(600));
    TaskDoctrine::HastenReassessment(unit, CPodFloat(0));
    EXPECT_EQ(event->GetTime(), now + ZRDuration(1));
    TaskDoctrine::HastenReassessment(unit, CPodFloat(1));
    EXPECT_EQ(event->GetTime(), now + ZRDuration(1));
    // The superior, when on the map.
    ScenReassessTaskEvent* top = alliedTop->EnsureReassessTaskEvent();
    top->Reschedule(now + ZRDuration(6000));
    // Moves the superior's event from 6000 minutes ahead to the same one-minute floor.
    TaskDoctrine::HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.01));
    EXPECT_EQ(top->GetTime(), now + ZRDuration(1));
}

TEST_F(TaskDoctrineTest, HaltingFacesTheUnitAndCostsCohesionOnlyWhenDeployed)
{
    scenario->SetCurrentTime(start + ZRDuration(30));
    ScenTask* task = MakeTask(unit, kTaskMove);
    // Cohesion is lost only when a unit at deployment 2 really turns: facing 0 to 1 takes 0.8 to
    // 0.72, while deployment 1 or an unchanged facing leaves 0.8. The expected value is written as
    // a product so that it rounds as CPodFloat does.
    struct Case {
        int deployment;
        CPodFloat facing;
        CPodFloat cohesion;
    } cases[] = {{2, CPodFloat(1), CPodFloat(0.9) * CPodFloat(0.8)},
                 {1, CPodFloat(1), CPodFloat(0.8)},
                 {2, CPodFloat(0), CPodFloat(0.8)}};
    for (const Case& c : cases) {
        // Halting changes status, facing and cohesion, so they are set back for each case;
        // otherwise the second would start already turned and weakened.
        unit->SetRoutStatus(0);
        unit->SetFormationType(kFormationLine);
        unit->SetFacing(CPodFloat(0));
        unit->SetDeployment(c.deployment);
        unit->SetCohesion(CPodFloat(0.8));
        TaskDoctrine::HaltUnit(*task, true, c.facing);
        EXPECT_EQ(unit->GetRoutStatus(), 1);
        EXPECT_EQ(unit->GetHaltTime(), scenario->GetCurrentTime());
        EXPECT_EQ(unit->GetFacing(), c.facing);
        EXPECT_EQ(unit->GetCohesion(), c.cohesion) << c.deployment;
    }
    // Clears the halt, so the next one starts from a unit that is no longer halted.
    EXPECT_EQ(TaskDoctrine::ResumeIfHalted(*task), 0);
    EXPECT_EQ(unit->GetRoutStatus(), 0);
    // Without a given facing it turns to the sector of most fire.
    TaskDoctrine::HaltUnit(*task, false, CPodFloat(0));
    // The flag is false, so the 0 passed along is no facing to take up; the expected angle comes
    // from the unit's own main threat direction.
    EXPECT_EQ(unit->GetFacing(), ScenTask::GetSectorAngle(unit->GetMainThreatDirection()));
}

} // namespace
