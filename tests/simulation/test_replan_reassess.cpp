#include <gtest/gtest.h>

#include "ai/tasks/TaskDoctrine.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReplanAllEvent.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using simtest::SimTest;

class ReplanTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        battalion = MakeUnder(alliedTop, estab.alliedInfantry, "2nd Bn");
        // Armed, so that a reassessment does not disband it as spent.
        scentest::ArmFromEstab(*battalion);
        scenario->SetCurrentTime(start + ZRDuration(10));
    }

    ScenReassessTaskEvent* NewReassessment(ScenRealForce* unit, const ZRDateTime& time)
    {
        ScenReassessTaskEvent* event = AddNew<ScenReassessTaskEvent>();
        event->SetUnit(unit);
        event->SetTime(time);
        scenario->ScheduleEvent(event);
        return event;
    }

    ScenRealForce* battalion = nullptr;
};

TEST_F(ReplanTest, ReplanAllRunsOnlyForTheRootWithATaskOnceItsProcedureIsDue)
{
    SOPLastActionedTimes& procedures = *alliedTop->GetSOPTimes();
    const ZRDateTime now = scenario->GetCurrentTime();
    // Not the side's root force; then the root without a current task.
    ScenReplanAllEvent* other = ScenReplanAllEvent::Create(battalion, now);
    MakeTask(battalion, kTaskMove);
    ScenReplanAllEvent* idle = ScenReplanAllEvent::Create(alliedTop, now);
    EXPECT_EQ(RunFront(), other);
    EXPECT_EQ(RunFront(), idle);
    EXPECT_EQ(procedures.GetLastActionedTime(24), ZRDateTime(0));
    EXPECT_FALSE(IsLive(other));
    EXPECT_TRUE(battalion->GetEvents().empty());

    // The root with a task re-plans and stamps the procedure.
    MakeTask(alliedTop, kTaskDefend);
    ScenReplanAllEvent::Create(alliedTop, now);
    RunFront();
    EXPECT_EQ(procedures.GetLastActionedTime(24), now);
    EXPECT_EQ(procedures.GetInterval(24), ZRDuration(0));
    // The re-plan scheduled the unit's own events; only the re-plan-all
    // events are followed below.
    for (ScenEvent* event : Queue())
        event->Cancel();
    ASSERT_TRUE(Queue().empty());

    // Within 240 minutes the procedure is not due again.
    scenario->SetCurrentTime(now + ZRDuration(120));
    ScenReplanAllEvent::Create(alliedTop, now + ZRDuration(120));
    RunFront();
    EXPECT_EQ(procedures.GetLastActionedTime(24), now);

    // Nothing happens in the scenario's last minute, nor off the map.
    scenario->SetCurrentTime(scenario->GetEndTime());
    ScenReplanAllEvent::Create(alliedTop, scenario->GetEndTime());
    RunFront();
    EXPECT_EQ(procedures.GetLastActionedTime(24), now);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(ReplanTest, ReassessmentPushesItselfOnUntilTheDoctrineTakesOver)
{
    ScenRealForce* unit = battalion;
    const ZRDateTime now = scenario->GetCurrentTime();
    // Without a task: every minute.
    ScenReassessTaskEvent* first = NewReassessment(unit, now);
    RunFront();
    EXPECT_FALSE(IsLive(first));
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), now + ZRDuration(1));
    EXPECT_EQ(Queue()[0]->GetTypeCode(), 26);
    ASSERT_EQ(unit->GetEvents().size(), 1u);
    EXPECT_EQ(unit->GetEvents()[0].Get(), Queue()[0]);

    // Before the task starts: the reassessment interval less a minute.
    ScenTask* task = MakeTask(unit, kTaskMove);
    task->SetStartTime(now + ZRDuration(300));
    scenario->SetCurrentTime(now + ZRDuration(1));
    ZRRandom::SetSeed(99);
    const ZRDuration interval = TaskDoctrine::GetReassessmentInterval(unit, 1);
    ZRRandom::SetSeed(99);
    RunFront();
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), now + ZRDuration(1) + interval - ZRDuration(1));

    // In the last minute: one minute after the end.
    scenario->SetCurrentTime(scenario->GetEndTime());
    static_cast<ScenReassessTaskEvent*>(Queue()[0])->Reschedule(scenario->GetEndTime());
    RunFront();
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0]->GetTime(), scenario->GetEndTime() + ZRDuration(1));
    EXPECT_EQ(unit->GetEvents().size(), 1u);
}

TEST_F(ReplanTest, StartedTaskIsReassessedByItsDoctrine)
{
    ScenRealForce* unit = battalion;
    MakeTask(unit, kTaskDefend);
    const ZRDateTime now = scenario->GetCurrentTime();
    NewReassessment(unit, now);
    // The doctrine's checks may schedule events of their own (its superior's
    // reassessment among them) and take draws before the interval: only the
    // unit's chain of reassessments is looked at.
    const auto reassessments = [&] {
        std::vector<ScenEvent*> list;
        for (ScenEvent* event : Queue())
            if (event->GetTypeCode() == 26 && static_cast<ScenReassessTaskEvent*>(event)->GetForce() == unit)
                list.push_back(event);
        return list;
    };
    RunFront();
    ASSERT_EQ(reassessments().size(), 1u);
    EXPECT_GT(reassessments()[0]->GetTime(), now);
    EXPECT_LE(reassessments()[0]->GetTime(), now + ZRDuration(24 * 60));
    // Near the end the next one waits for the end.
    scenario->SetCurrentTime(scenario->GetEndTime() - ZRDuration(3));
    static_cast<ScenReassessTaskEvent*>(reassessments()[0])->Reschedule(scenario->GetCurrentTime());
    while (!Queue().empty() && Queue()[0] != reassessments()[0])
        Queue()[0]->Cancel();
    RunFront();
    ASSERT_EQ(reassessments().size(), 1u);
    EXPECT_GE(reassessments()[0]->GetTime(), scenario->GetEndTime() + ZRDuration(1));
}

TEST_F(ReplanTest, UnitsListTheirEventsWhileTheyWait)
{
    ScenReplanAllEvent* replan = ScenReplanAllEvent::Create(alliedTop, scenario->GetCurrentTime() + ZRDuration(5));
    ScenReassessTaskEvent* reassess = NewReassessment(battalion, scenario->GetCurrentTime() + ZRDuration(2));
    EXPECT_TRUE(alliedTop->GetEvents().Contains(CPodIDPtr<ScenEvent>(replan)));
    reassess->SetUnit(alliedTop);
    EXPECT_TRUE(battalion->GetEvents().empty());
    EXPECT_EQ(alliedTop->GetEvents().size(), 2u);
    replan->Reschedule(scenario->GetCurrentTime() + ZRDuration(1));
    EXPECT_EQ(Queue()[0], replan);
    replan->Cancel();
    reassess->Cancel();
    EXPECT_TRUE(alliedTop->GetEvents().empty());
    EXPECT_TRUE(Queue().empty());
}

TEST_F(ReplanTest, StoredForms)
{
    ScenReplanAllEvent* replan = ScenReplanAllEvent::Create(alliedTop, start + ZRDuration(3));
    ScenReassessTaskEvent* reassess = NewReassessment(battalion, start + ZRDuration(4));
    for (int32_t version : {163, 156, 111, 62}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> a = podtest::StoreBytes(*replan, version, &db);
        EXPECT_EQ(a.size(), 12u);
        ScenReplanAllEvent replanCopy;
        EXPECT_EQ(podtest::LoadBytes(replanCopy, a, version, &db), 0u);
        EXPECT_EQ(replanCopy.GetTime(), start + ZRDuration(3));
        EXPECT_EQ(replanCopy.GetUnit(), alliedTop);
        ScenReassessTaskEvent reassessCopy;
        EXPECT_EQ(podtest::LoadBytes(reassessCopy, podtest::StoreBytes(*reassess, version, &db), version, &db), 0u);
        EXPECT_EQ(reassessCopy.GetTime(), start + ZRDuration(4));
        EXPECT_EQ(reassessCopy.GetForce(), battalion);
    }
}

} // namespace
