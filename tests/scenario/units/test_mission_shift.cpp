// A mission's remaining tasks moved as one block: later by a delay, earlier
// by an advance but never into the past, a task whose end reaches now
// completed at once, and the change recorded on each task.
#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "scenario/model/ScenForceGroup.h"

using namespace unitstest;

namespace {

class MissionShift : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        now = ZRDateTime(100000);
        scenario->SetCurrentTime(now);
        subject = MakeTop(allies, estab.alliedInfantry);
        plan = AddNew<ScenMissionPlan>();
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(subject);
        plan->SetTotalForceGroup(total);
        plan->SetMissionTask(NewTask(kTaskMove));
    }

    // A task of the subject from now + start to now + end, minutes.
    ScenTask* Planned(uint32_t start, uint32_t end, int status = kTaskFuture)
    {
        ScenTask* task = NewTask(kTaskMove);
        ScenForceGroup* group = AddNew<ScenForceGroup>();
        group->SetRootForce(subject);
        task->SetForceGroup(group);
        task->SetStartTime(now + ZRDuration(start));
        task->SetEndTime(now + ZRDuration(end));
        task->SetStatus(status);
        plan->AddPlanTask(task);
        return task;
    }

    ZRDateTime now;
    ScenRealForce* subject = nullptr;
    ScenMissionPlan* plan = nullptr;
};

TEST_F(MissionShift, DelaysAdvancesAndCompletions)
{
    struct Case {
        int32_t shift;
        bool endMayReachNow;
        uint32_t start, end;           // minutes from now
        uint32_t newStart, newEnd;     // minutes from now
        int code;
    };
    const Case cases[] = {
        {30, false, 10, 60, 40, 90, 1},   // a delay moves both
        {-5, false, 10, 60, 5, 55, 1},    // an advance moves both
        {-50, false, 10, 60, 1, 10, 1},   // never before the next minute
        {-100, true, 10, 60, 0, 0, 3},    // the end reaches now: completed
        {-100, false, 10, 60, 1, 1, 1},   // the end stops at the next minute
        {0, false, 10, 60, 10, 60, 0},    // nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        ScenTask* task = Planned(c.start, c.end);
        const int levelBefore = task->GetMajorVersionCount();
        const int code = plan->ShiftTaskTime(*task, c.shift, task->GetMoveRate(), c.endMayReachNow, false);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(task->GetStartTime(), now + ZRDuration(c.newStart));
        EXPECT_EQ(task->GetEndTime(), now + ZRDuration(c.newEnd));
        EXPECT_EQ(task->GetStatus(), c.code == 3 ? kTaskCompleted : kTaskFuture);
        // A completion is stamped as a major change, a plain move as a minor one.
        EXPECT_EQ(task->GetMajorVersionCount() - levelBefore, c.code >= 2 ? 1 : 0);
    }
}

TEST_F(MissionShift, ThePlanShiftsItsActiveTasksAndTakesTheMissionsMoveRate)
{
    plan->GetMissionTask()->SetMoveRate(kMoveRateMax);
    ScenTask* active = Planned(10, 60);
    active->SetMoveRate(kMoveRateNormal);
    ScenTask* done = Planned(10, 60, kTaskCompleted);
    EXPECT_EQ(plan->ShiftPlanTasks(20, false, true, false), 1);
    EXPECT_EQ(active->GetStartTime(), now + ZRDuration(30));
    EXPECT_EQ(active->GetMoveRate(), kMoveRateMax);
    EXPECT_EQ(active->GetChangeKind(), 8);
    EXPECT_EQ(done->GetStartTime(), now + ZRDuration(10));
    EXPECT_EQ(plan->GetStartTime(), now);
}

} // namespace
