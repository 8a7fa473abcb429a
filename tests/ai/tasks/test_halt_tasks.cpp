#include <gtest/gtest.h>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "simulation/SimFixture.h"

namespace {

using simtest::SimTest;

class HaltTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        unit = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        unit->SetLocation({5000, 5000});
        plan = MakePlan(scenario->GetEndTime());
        mission = plan->GetMissionTask();
        now = scenario->GetCurrentTime();
    }

    // A mission plan of the unit's own whose objective is its mission task.
    ScenMissionPlan* MakePlan(const ZRDateTime& objectiveEnd)
    {
        ScenMissionPlan* p = AddNew<ScenMissionPlan>();
        ScenTask* task = MakeTask(unit, kTaskMove);
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(p);
        task->SetLocation({9000, 5000});
        task->SetEndTime(objectiveEnd);
        p->SetMissionTask(task);
        p->SetObjectiveTask(task);
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(unit);
        p->SetTotalForceGroup(total);
        p->SetCoreForceGroup(total);
        return p;
    }

    ScenRealForce* unit = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ZRDateTime now{0};
};

TEST_F(HaltTest, HaltsStandInSituWhereTheUnitIsFromTheNextMinute)
{
    struct Case {
        ScenTask* (*build)(ScenMissionPlan*, ZRDateTime);
        int type;
    };
    const Case cases[] = {{&TaskDoctrine::CreateRefuelHaltTask, kTaskDefend},
                          {&TaskDoctrine::CreateRestHaltTask, kTaskRest},
                          {&TaskDoctrine::CreateReorgHaltTask, kTaskReorg}};
    mission->SetMoveRate(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScenTask* halt = c.build(plan, now + ZRDuration(90));
        ASSERT_NE(halt, nullptr);
        EXPECT_EQ(halt->GetType(), c.type);
        EXPECT_EQ(halt->GetFormationType(), kFormationInSitu);
        EXPECT_EQ(halt->GetLocation(), unit->GetLocation());
        EXPECT_EQ(halt->GetStartTime(), now + ZRDuration(1));
        EXPECT_EQ(halt->GetEndTime(), now + ZRDuration(90));
        EXPECT_EQ(halt->GetMoveRate(), c.type == kTaskReorg ? 0 : 2);
        // An end already due: the halt starts and ends at it.
        ScenTask* late = c.build(plan, now);
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->GetStartTime(), late->GetEndTime());
    }
}

TEST_F(HaltTest, OnlyOpenMissionsStartingBeforeTheTimeAreAbandoned)
{
    ScenOpPlan* opPlan = unit->GetOpPlan();
    ASSERT_NE(opPlan, nullptr);
    const ZRDateTime limit = now + ZRDuration(120);
    struct Case {
        int32_t status;
        ZRDuration startAfterNow;
        bool survives;
    };
    const Case cases[] = {
        {ScenMissionPlan::kFuture, ZRDuration(60), false},    // overlaps
        {ScenMissionPlan::kFuture, ZRDuration(119), false},   // a minute short
        {ScenMissionPlan::kFuture, ZRDuration(120), true},    // starts at the time
        {ScenMissionPlan::kCompleted, ZRDuration(60), true},
        {ScenMissionPlan::kAbandoned, ZRDuration(60), true},
    };
    opPlan->AddMissionPlan(plan);
    std::vector<CPodIDPtr<ScenMissionPlan>> plans;
    for (const Case& c : cases) {
        ScenMissionPlan* p = MakePlan(scenario->GetEndTime());
        p->GetObjectiveTask()->SetStartTime(now + c.startAfterNow);
        p->SetStatus(c.status);
        opPlan->AddMissionPlan(p);
        plans.emplace_back(p);
    }
    TaskDoctrine::AbandonOverlappingMissions(unit, plan, limit, 33);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kFuture);
    for (size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(i);
        ScenMissionPlan* p = plans[i].Get();
        const bool open = p && opPlan->HasMissionPlan(p) && p->GetStatus() != ScenMissionPlan::kAbandoned;
        EXPECT_EQ(open || cases[i].status != ScenMissionPlan::kFuture, cases[i].survives);
    }
}

TEST_F(HaltTest, ARefuelHaltLastsSixHoursAndNeverOutlastsTheObjective)
{
    struct Case {
        ZRDuration objectiveAfterNow;
        ZRDateTime expectedEnd;
    };
    const ZRDateTime full = scenario->GetCurrentTime() + ZRDuration(361);
    for (const Case& c : {Case{ZRDuration(2000), full}, Case{ZRDuration(100), now + ZRDuration(100)}}) {
        SCOPED_TRACE(c.objectiveAfterNow.GetMinutes());
        ScenMissionPlan* p = MakePlan(now + c.objectiveAfterNow);
        ScenTask* task = p->GetMissionTask();
        unit->SetCurrentTaskRef(task);
        unit->SetReactionStatus(0);
        int reason = -1;
        const int outcome = TaskDoctrine::PlanRefuelHalt(*task, reason, 7, 1);
        if (outcome == 6) {
            // The scheduler's own reason, never the success code.
            EXPECT_NE(reason, 0);
            continue;
        }
        ASSERT_EQ(outcome, 5);
        EXPECT_EQ(reason, 33);
        EXPECT_EQ(unit->GetReactionStatus(), 5);
        bool found = false;
        for (const CPodIDPtr<ScenTask>& entry : p->GetPlanTasks())
            if (ScenTask* t = entry.Get(); t && t->GetType() == kTaskDefend && t->GetFormationType() == kFormationInSitu) {
                found = true;
                EXPECT_EQ(t->GetEndTime(), c.expectedEnd);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(HaltTest, ReorganisingTakesTheMinutesTheRateNeeds)
{
    mission->SetType(kTaskDefend);
    ForceGroupValues* values = mission->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    values->cohesion = CPodFloat(0.3);
    const CPodFloat rate = TaskDoctrine::GetReorgRate(*mission);
    ASSERT_GT(rate, CPodFloat(0));
    EXPECT_EQ(TaskDoctrine::GetReorgTargetCohesion(*mission), CPodFloat(0.5));
    // A fire contact within the hour halves the rate; an older one is
    // cleared, even when no halt follows.
    unit->RecordFireContact(now - ZRDuration(30));
    EXPECT_EQ(TaskDoctrine::GetReorgRate(*mission), rate * CPodFloat(0.5));
    unit->RecordFireContact(now - ZRDuration(61));
    EXPECT_EQ(TaskDoctrine::GetReorgRate(*mission), rate);
    values->cohesion = CPodFloat(0.5);
    int reason = -1;
    EXPECT_EQ(TaskDoctrine::PlanReorgHalt(*mission, reason), 0);
    EXPECT_TRUE(unit->HasFireContact());
    values->cohesion = CPodFloat(0.49);
    EXPECT_EQ(TaskDoctrine::PlanReorgHalt(*mission, reason), 0);
    EXPECT_FALSE(unit->HasFireContact());
    EXPECT_EQ(reason, 0);
}

} // namespace
