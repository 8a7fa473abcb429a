/*
 * Drives the three fire tasks (on-call support, bombard and fire) through their doctrine one start
 * at a time, checking which event each start leaves on the task. Task, battery and scenario clock
 * carry state between starts, so the order of the calls within a test is what is being tested. No
 * test lets an event run: the clock moves only where a test sets it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "simulation/CombatFixture.h"

namespace {

using namespace simtest;
using P = ZRPoint<int32_t>;

class FireTasks : public CombatTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the lines below use the shooter and the estab.
        CombatTest::SetUp();
        battery = Place(MakeUnder(axisTop, estab.axisArtillery, "Batterie"), P(5000, 9000));
        Arm(battery, estab.heShell, 100);
        battery->SetFuelQuantity(CPodFloat(50));
        call = MakeTask(battery, kTaskOnCallSupport);
        call->SetAvoidFriendlies(false);
        call->SetLocation(shooter->GetLocation());
        // The supported object is a real unit here; the moving target test swaps in an
        // intelligence record, which is aimed at differently.
        call->SetSupportedObject(shooter);
        call->SetSupportCommitted(true);
    }

    // The event the start left: its type code, and for a bombardment its minutes.
    struct Left {
        // -1 when the start left no event at all.
        int code;
        uint32_t minutes;
    };
    Left Start(ScenTask* task)
    {
        TaskDoctrine::GetForTask(*task)->StartAction(*task);
        const ScenEvent* event = task->GetTaskEvent();
        if (!event)
            return {-1, 0};
        const auto* bombardment = dynamic_cast<const ScenBombardEvent*>(event);
        // Minutes are 0 for other events too, and the last bombardment of a mission also has 0, so
        // tests must check the code as well.
        return {event->GetTypeCode(), bombardment ? bombardment->GetDuration().GetMinutes() : 0};
    }

    ScenRealForce* battery = nullptr;
    ScenTask* call = nullptr;
};

TEST_F(FireTasks, AMissionRegistersThenFiresFiveShrinkingBombardments)
{
    call->SetSupportDuration(ZRDuration(3));
    // Each start takes one minute off the support duration, 3 to 2, 1 and 0, and only the start
    // after that fires.
    for (uint32_t left : {2u, 1u, 0u}) {
        EXPECT_EQ(Start(call).code, kEventDefend);
        EXPECT_EQ(call->GetSupportDuration().GetMinutes(), left);
    }
    for (uint32_t minutes : {4u, 3u, 2u, 1u, 0u}) {
        const Left left = Start(call);
        EXPECT_EQ(left.code, kEventBombard);
        EXPECT_EQ(left.minutes, minutes);
        EXPECT_TRUE(call->IsSupportCommitted());
    }
    // The sixth start after registration ends the mission and clears the commitment, which had
    // stayed set through all five bombardments.
    EXPECT_EQ(Start(call).code, kEventDefend);
    EXPECT_FALSE(call->IsSupportCommitted());
    // Without a mission it only waits.
    EXPECT_EQ(Start(call).code, kEventDefend);
}

TEST_F(FireTasks, AMissionNearTheEndIsCutToTheTimeLeft)
{
    scenario->SetCurrentTime(scenario->GetEndTime() - ZRDuration(2));
    // With two minutes left the first bombardment keeps its 4 minutes; the second is cut from 3 to
    // 1 and the third is 0, so the mission ends after three instead of five.
    for (uint32_t minutes : {4u, 1u, 0u}) {
        const Left left = Start(call);
        EXPECT_EQ(left.code, kEventBombard);
        EXPECT_EQ(left.minutes, minutes);
    }
    EXPECT_EQ(Start(call).code, kEventDefend);
    EXPECT_FALSE(call->IsSupportCommitted());
}

TEST_F(FireTasks, AMovingReportedTargetIsLedAhead)
{
    ScenIntelEnemyForce* record = shooter->GetIntelForce();
    ASSERT_NE(record, nullptr);
    const P seen(5000, 6000);
    record->SetKnownLocation(seen);
    record->SetLocation(seen);
    record->SetSpeed(CPodFloat(6));
    record->SetFacing(CPodFloat());
    call->SetSupportedObject(record);
    // Same speed and facing in both cases: deployment 0 is led by 100, deployment 1 is aimed at
    // where it was seen.
    struct Case {
        int deployment;
        int32_t lead;
    } cases[] = {{0, 100}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deployment);
        record->SetDeployment(c.deployment);
        call->SetSupportCommitted(true);
        // A place far from the target, so the check below passes only if the start has set the aim
        // itself.
        call->SetLocation(P(1, 1));
        // A fresh mission: the last event is no bombardment.
        ScenTask* fresh = call;
        TaskOnCallSupport::GetInstance()->StartAction(*fresh);
        ASSERT_EQ(fresh->GetTaskEvent()->GetTypeCode(), kEventBombard);
        const P offset = ZRPolarCoord<int32_t>(CPodFloat(), c.lead);
        EXPECT_EQ(call->GetLocation(), P(seen.GetX() + offset.GetX(), seen.GetY() + offset.GetY()));
        // The next start goes on firing and leaves the aim alone.
        call->SetLocation(P(2, 2));
        EXPECT_EQ(Start(call).code, kEventBombard);
        EXPECT_EQ(call->GetLocation(), P(2, 2));
        // Interrupted: the next mission starts afresh.
        TaskDoctrine::CreateDefendEvent(*call);
    }
}

TEST_F(FireTasks, ARealUnitTargetNeverMovesTheTask)
{
    const P there = call->GetLocation();
    // Speed and deployment that would earn a reported target a lead.
    shooter->SetSpeed(CPodFloat(20));
    shooter->SetDeployment(0);
    EXPECT_EQ(Start(call).code, kEventBombard);
    EXPECT_EQ(call->GetLocation(), there);
}

TEST_F(FireTasks, AMissionOutOfRangeIsGivenUpWithoutResupply)
{
    // Only the target moves and the task keeps its old location, so the range check has to follow
    // the supported object.
    shooter->SetLocation(P(5000, 90000));
    int status = 0;
    ASSERT_FALSE(TaskDoctrine::CanBombard(*call, status));
    ASSERT_EQ(status, 7);
    EXPECT_EQ(Start(call).code, kEventDefend);
    EXPECT_FALSE(call->IsSupportCommitted());
    EXPECT_FALSE(battery->HasPendingResupplyRequest());
}

TEST_F(FireTasks, ABombardStoresWhyItCannotFireAndCountsDown)
{
    ScenTask* bombard = MakeTask(battery, kTaskBombard);
    bombard->SetAvoidFriendlies(false);
    bombard->SetLocation(shooter->GetLocation());
    bombard->SetSupportDuration(ZRDuration(2));
    EXPECT_EQ(Start(bombard).code, kEventDefend);
    EXPECT_EQ(battery->GetFireStatus(), 5);
    EXPECT_EQ(bombard->GetSupportDuration().GetMinutes(), 1u);
    EXPECT_EQ(Start(bombard).code, kEventDefend);
    // Read after the two waiting starts, so that only the three bombardments count in the
    // difference.
    const CPodFloat fuel = battery->GetFuelQuantity();
    for (int n = 0; n < 3; ++n) {
        const Left left = Start(bombard);
        EXPECT_EQ(left.code, kEventBombard);
        EXPECT_EQ(left.minutes, 0u);
    }
    // Three minutes of bombarding fuel.
    EXPECT_EQ(battery->GetFuelQuantity(),
              fuel - battery->GetFuelConsumptionRate(3, 1, CPodFloat()) * CPodFloat(3));
}

TEST_F(FireTasks, FireAndWaitingTakeTheirFuel)
{
    ScenTask* fire = MakeTask(shooter, kTaskFire);
    fire->SetLocation(target->GetLocation());
    shooter->SetFuelQuantity(CPodFloat(50));
    // Without ammunition it waits: standing fuel.
    EXPECT_EQ(Start(fire).code, kEventDefend);
    // The first argument of the rate differs by activity: 5 for waiting, 7 for firing, 3 for
    // bombarding.
    EXPECT_EQ(shooter->GetFuelQuantity(), CPodFloat(50) - shooter->GetFuelConsumptionRate(5, 1, CPodFloat()));
    Arm(shooter, estab.smallArmsAmmo, 1000);
    const CPodFloat before = shooter->GetFuelQuantity();
    EXPECT_EQ(Start(fire).code, kEventFire);
    EXPECT_EQ(shooter->GetFuelQuantity(), before - shooter->GetFuelConsumptionRate(7, 1, CPodFloat()));
}

TEST_F(FireTasks, FireTasksEndInTheirLastMinuteAndAreNoManoeuvres)
{
    for (int type : {kTaskFire, kTaskBombard, kTaskOnCallSupport}) {
        SCOPED_TRACE(type);
        ScenTask* task = MakeTask(battery, type);
        // With the end at T+1 the task is incomplete at T, complete at T+1 and incomplete again at
        // T+2, so completion shows in that one minute only.
        task->SetEndTime(scenario->GetCurrentTime() + ZRDuration(1));
        const TaskDoctrine* doctrine = TaskDoctrine::GetForTaskType(type);
        EXPECT_FALSE(doctrine->IsManoeuvreTask());
        EXPECT_FALSE(doctrine->IsComplete(*task));
        scenario->SetCurrentTime(scenario->GetCurrentTime() + ZRDuration(1));
        EXPECT_TRUE(doctrine->IsComplete(*task));
        scenario->SetCurrentTime(scenario->GetCurrentTime() + ZRDuration(1));
        EXPECT_FALSE(doctrine->IsComplete(*task));
        // Back to T, so that each task type starts from the same time.
        scenario->SetCurrentTime(scenario->GetCurrentTime() - ZRDuration(2));
    }
}

} // namespace
