// A superior's reaction to the completion or abandonment of a mission that
// served one of its tasks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenCompleteMissionEvent.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::SimTest;

// Logs what the superior is asked to do; assessing answers as set.
class RecordingScheduling : public ScenPlanScheduling {
public:
    RecordingScheduling(ScenRealForce* owner, std::vector<std::string>& log) : ScenPlanScheduling(owner), m_log(log)
    {
    }
    int Replan(int refresh, int delayFlag, bool changedOnly) override
    {
        Log("Replan " + std::to_string(refresh) + " " + std::to_string(delayFlag) + " " +
            std::to_string(changedOnly));
        return 0;
    }
    int ScheduleMission(ScenMissionPlan*, int, int, int, ScenTask*) override
    {
        Log("ScheduleMission");
        return 0;
    }
    void RebuildPlan(int buildMode, ScenRealForce*) override { Log("RebuildPlan " + std::to_string(buildMode)); }
    ScenMissionPlan* EndMissionPlan(ScenMissionPlan* plan, int reason, ScenRealForce* sender) override
    {
        Log("EndMissionPlan " + std::to_string(reason));
        return ScenPlanScheduling::EndMissionPlan(plan, reason, sender);
    }
    void FinishTask(ScenTask* task, int checkFlag, int reason, int resultKind) override
    {
        Log("FinishTask " + std::to_string(reason) + " " + std::to_string(resultKind));
        ScenPlanScheduling::FinishTask(task, checkFlag, reason, resultKind);
    }
    bool AssessMission(ScenMissionPlan*, ScenRealForce* subject, CPodFloat*, ScenForceGroup*, bool) override
    {
        Log(std::string("AssessMission ") + subject->GetName());
        return keep;
    }
    bool HasFuelToContinue(const ScenMissionPlan*, ScenForceGroup*) const override { return fuel; }

    bool keep = true;
    bool fuel = true;

private:
    void Log(const std::string& line) { m_log.push_back(line); }
    std::vector<std::string>& m_log;
};

// The division (A) runs one current mission (M) with a mission task (S) and an
// objective (O); its plan tasks are the boss tasks of its subordinates.
class MissionEventTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        now = start + ZRDuration(30);
        scenario->SetCurrentTime(now);
        head = alliedTop;
        head->SetLocation(ZRPoint<int32_t>(10000, 10000));
        head->SetPersonnel(1000);
        auto scheduling = std::make_unique<RecordingScheduling>(head, log);
        recorder = scheduling.get();
        head->SetPlanScheduling(std::move(scheduling));
        first = Unit("1st Bn", ZRPoint<int32_t>(12000, 10000));
        second = Unit("2nd Bn", ZRPoint<int32_t>(14000, 10000));
        plan = NewPlan(head, kTaskAttack, ZRPoint<int32_t>(20000, 10000));
    }

    ScenRealForce* Unit(const char* name, const ZRPoint<int32_t>& at)
    {
        ScenRealForce* unit = MakeUnder(head, estab.alliedInfantry, name);
        unit->SetLocation(at);
        unit->SetPersonnel(100);
        return unit;
    }

    // A current plan of the head's op plan whose total group is rooted at the
    // subject, with an objective and mission task of the type at the point.
    ScenMissionPlan* NewPlan(ScenRealForce* subject, int type, const ZRPoint<int32_t>& at)
    {
        ScenMissionPlan* mission = AddNew<ScenMissionPlan>();
        ScenForceGroup* total = AddNew<ScenForceGroup>();
        total->SetRootForce(subject);
        mission->SetTotalForceGroup(total);
        mission->SetMainForceGroup(AddNew<ScenForceGroup>());
        mission->SetCoreForceGroup(AddNew<ScenForceGroup>());
        mission->SetStatus(ScenMissionPlan::kCurrent);
        head->GetOpPlan()->AddMissionPlan(mission);
        ScenTask* objective = PlanTask(subject, type, at, now + ZRDuration(600));
        objective->SetTaskClass(kTaskClassTempObjective);
        // The order came from above the head: the plan is not of its own making.
        objective->SetAssigner(nullptr);
        ScenTask* task = PlanTask(subject, type, at, now + ZRDuration(500));
        task->SetTaskClass(kTaskClassTempMission);
        mission->SetObjectiveTask(objective);
        mission->SetMissionTask(task);
        objective->SetMissionPlan(mission);
        task->SetMissionPlan(mission);
        return mission;
    }

    ScenTask* PlanTask(ScenRealForce* unit, int type, const ZRPoint<int32_t>& at, const ZRDateTime& end)
    {
        ScenTask* task = MakeTask(unit, type, false);
        task->SetWaypoints({at});
        task->SetAssigner(head);
        task->SetStatus(kTaskCurrent);
        task->SetEndTime(end);
        return task;
    }

    // A boss task of the unit in the head's plan.
    ScenTask* Order(ScenRealForce* unit, int type, ScenMissionPlan* in = nullptr)
    {
        ScenTask* task = PlanTask(unit, type, ZRPoint<int32_t>(18000, 10000), now + ZRDuration(400));
        (in ? in : plan)->AddPlanTask(task);
        return task;
    }

    ZRDateTime now;
    ScenRealForce* head = nullptr;
    ScenRealForce* first = nullptr;
    ScenRealForce* second = nullptr;
    ScenMissionPlan* plan = nullptr;
    RecordingScheduling* recorder = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(MissionEventTest, AbandonmentWaitsForTheCommanderAndLeavesEveryListOnCancel)
{
    struct Row {
        double efficiency;
        double aggression;
        uint32_t minutes;
    };
    // 10 x 0.5 = 5, x 0.5 = 2.5; 10 x 1.5 = 15, x 1.5 = 22.5; each keeps whole minutes.
    const Row rows[] = {{1.0, 1.0, 2}, {0.0, 0.0, 22}, {0.5, 0.5, 10}, {1.0, 0.0, 7}, {2.0, -1.0, 7}};
    ScenTask* boss = Order(first, kTaskMove);
    for (const Row& row : rows) {
        ScenCommander* commander = first->GetCommander();
        commander->SetEfficiency(CPodFloat(row.efficiency));
        commander->SetAggression(CPodFloat(row.aggression));
        ScenAbandonMissionEvent* event = ScenAbandonMissionEvent::Create(first, boss, 19);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetTime(), now + ZRDuration(row.minutes)) << row.efficiency << " " << row.aggression;
        EXPECT_EQ(event->GetAssigner(), head);
        EXPECT_EQ(event->GetMissionPlan(), plan);
        EXPECT_EQ(event->GetReason(), 19);
        EXPECT_TRUE(head->HasEvent(event));
        EXPECT_TRUE(first->HasEvent(event));
        EXPECT_TRUE(first->HasAbandonMissionEventFor(boss));
        ASSERT_EQ(boss->GetAbandonMissionEvents().size(), 1u);
        event->Cancel();
        EXPECT_FALSE(head->HasEvent(event));
        EXPECT_FALSE(first->HasEvent(event));
        EXPECT_TRUE(boss->GetAbandonMissionEvents().empty());
        EXPECT_TRUE(Queue().empty());
    }

    // The completion is due at once and carries the task's version.
    boss->SetVersionStamp(now, false);
    ScenCompleteMissionEvent* done = ScenCompleteMissionEvent::Create(first, boss, true);
    EXPECT_EQ(done->GetTime(), now);
    EXPECT_EQ(done->GetTaskVersion(), boss->GetVersionCount());
    EXPECT_TRUE(done->IsAchieved());
    EXPECT_EQ(boss->GetCompleteMissionEvents().size(), 1u);
    // Moving the event to another unit takes it off the first one's list.
    done->SetUnit(second);
    EXPECT_FALSE(first->HasEvent(done));
    EXPECT_TRUE(second->HasEvent(done));
    done->Cancel();
    EXPECT_TRUE(boss->GetCompleteMissionEvents().empty());
    EXPECT_FALSE(second->HasEvent(done));
}

TEST(LargeMission, TableOfMenAndCombatPower)
{
    struct Row {
        int32_t men;
        double power;
        int32_t opMen;
        double opPower;
        bool large;
    };
    const Row rows[] = {
        {200, 100.0, 201, 100.0, false}, // never with 200 men
        {3001, 1.0, 100000, 100.0, true}, // always beyond 3000
        {500, 1.0, 1000, 100.0, true},    // 0.5 of the men
        {300, 50.0, 1000, 100.0, true},   // half the combat power
        {300, 49.0, 1000, 100.0, false},
        {300, 50.0, 1000, 0.0, false},    // no combat power to share
        {500, 50.0, 0, 100.0, false},     // an op plan without men: no divisor
        {3001, 50.0, 0, 0.0, false},
    };
    for (const Row& row : rows) {
        ForceGroupValues mission;
        ForceGroupValues opPlan;
        mission.personnel = row.men;
        mission.combatPower = CPodFloat(row.power);
        opPlan.personnel = row.opMen;
        opPlan.combatPower = CPodFloat(row.opPower);
        EXPECT_EQ(IsLargeMission(mission, opPlan), row.large) << row.men << " of " << row.opMen;
    }
}

TEST_F(MissionEventTest, EndingAPlanTellsTheSuperiorAndStaleOrDroppedNewsDoesNothing)
{
    // The battalion's own plan serves the boss task; completing it reports up.
    ScenTask* boss = Order(first, kTaskMove);
    ScenMissionPlan* own = AddNew<ScenMissionPlan>();
    ScenForceGroup* total = AddNew<ScenForceGroup>();
    total->SetRootForce(first);
    own->SetTotalForceGroup(total);
    own->SetStatus(ScenMissionPlan::kCurrent);
    own->SetBossTask(boss);
    first->GetOpPlan()->AddMissionPlan(own);
    EXPECT_EQ(first->GetPlanScheduling()->EndMissionPlan(own, 0, nullptr), own);
    EXPECT_EQ(own->GetStatus(), ScenMissionPlan::kCompleted);
    ASSERT_EQ(Queue().size(), 1u);
    auto* done = dynamic_cast<ScenCompleteMissionEvent*>(Queue()[0]);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetTime(), now);

    // The head closes the boss task as not achieved and re-plans.
    RunFront();
    EXPECT_EQ(log, (Log{"FinishTask 0 2", "Replan 0 0 0"}));
    EXPECT_EQ(boss->GetStatus(), kTaskCompleted);

    // A completion older than the task's version only re-plans nothing.
    log.clear();
    ScenTask* moved = Order(first, kTaskMove);
    ScenCompleteMissionEvent* stale = ScenCompleteMissionEvent::Create(first, moved, true);
    moved->SetVersionStamp(now, false);
    RunFront();
    EXPECT_TRUE(log.empty());
    EXPECT_NE(moved->GetStatus(), kTaskCompleted);
    EXPECT_FALSE(IsLive(stale));

    // Once the head has dropped the plan, neither event does anything.
    ScenTask* dropped = Order(first, kTaskMove);
    ScenCompleteMissionEvent::Create(first, dropped, true);
    ScenAbandonMissionEvent::Create(first, dropped, 19);
    head->GetOpPlan()->RemoveMissionPlan(plan);
    RunFront();
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dropped->GetStatus(), kTaskCurrent);
}

TEST_F(MissionEventTest, ACompletionFromAnOlderFileTakesTheTasksVersion)
{
    ScenTask* boss = Order(first, kTaskMove);
    ScenCompleteMissionEvent* stored = ScenCompleteMissionEvent::Create(first, boss, true);
    // The task has changed since: at the current version the news is stale.
    boss->SetVersionStamp(now, false);
    const size_t current = podtest::StoreBytes(*stored, 163, &db).size();
    EXPECT_EQ(podtest::StoreBytes(*stored, 154, &db).size(), current - 4);
    EXPECT_EQ(podtest::StoreBytes(*stored, 139, &db).size(), current - 5);
    ScenCompleteMissionEvent* old = AddNew<ScenCompleteMissionEvent>();
    EXPECT_EQ(podtest::LoadBytes(*old, podtest::StoreBytes(*stored, 154, &db), 154, &db), 0u);
    stored->Cancel();
    scenario->ScheduleEvent(old);
    RunFront();
    EXPECT_EQ(log, (Log{"FinishTask 0 1", "Replan 0 0 0"}));
}

TEST_F(MissionEventTest, ACompletedTaskLeavesItsFollowersToTheReplan)
{
    ScenTask* boss = Order(first, kTaskMove);
    ScenTask* next = Order(first, kTaskDefend);
    next->SetStatus(kTaskFuture);
    next->SetStartTime(now + ZRDuration(100));
    next->SetEndTime(now + ZRDuration(400));
    boss->AddFollowingTask(next);
    next->AddPrecedingTask(boss);
    // Even in a plan of the head's own making: the crib tracks the finished
    // task and the tasks it waited for, and a finished task has no record, so
    // nothing comes forward before the re-plan.
    plan->GetObjectiveTask()->SetAssigner(head);
    ScenCompleteMissionEvent::Create(first, boss, true);
    RunFront();
    EXPECT_EQ(boss->GetEndTime(), now);
    EXPECT_EQ(next->GetStartTime(), now + ZRDuration(100));
    EXPECT_EQ(next->GetEndTime(), now + ZRDuration(400));
    EXPECT_EQ(log, (Log{"FinishTask 0 1", "Replan 0 0 0"}));
}

TEST_F(MissionEventTest, AUnitAbandoningOneOfSeveralAttacksDefendsWhereItStands)
{
    ScenTask* boss = Order(first, kTaskAttack);
    ScenTask* other = Order(second, kTaskAttack);
    (void)other;
    boss->SetStartTime(now + ZRDuration(5));
    ScenAbandonMissionEvent::Create(first, boss, 19);
    RunFront();
    EXPECT_EQ(boss->GetType(), kTaskDefend);
    EXPECT_EQ(boss->GetPlanTaskType(), kPlanTaskIndependentDefend);
    EXPECT_EQ(boss->GetLocation(), first->GetLocation());
    EXPECT_EQ(boss->GetEndTime(), plan->GetMissionTask()->GetEndTime());
    EXPECT_EQ(boss->GetHHourTime(), boss->GetStartTime());
    EXPECT_TRUE(plan->HasTask(boss));
    EXPECT_EQ(log, (Log{"AssessMission 1st Division", "Replan 0 1 1"}));

    // Alone in its attack, the unit has the mission planned again from an
    // objective elsewhere.
    log.clear();
    other->SetStatus(kTaskCompleted);
    ScenTask* last = Order(second, kTaskAttack);
    plan->GetObjectiveTask()->SetWaypoints({ZRPoint<int32_t>(30000, 10000)});
    ScenAbandonMissionEvent::Create(second, last, 19);
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    EXPECT_EQ(last->GetType(), kTaskAttack);
    EXPECT_EQ(log, (Log{"AssessMission 1st Division", "ScheduleMission", "Replan 0 1 0"}));
}

// A unit that gives up the defence its order was already turned into is not
// sent the same order again: it would give it up again, without end.
TEST_F(MissionEventTest, ADefenceGivenUpAgainIsLeftAsItStands)
{
    struct Case {
        const char* name;
        int missionType;
        bool turnedBefore; // the attack's own repair already made the defence
    };
    for (const Case& c : {Case{"attack", kTaskAttack, true}, Case{"defend", kTaskDefend, false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        ScenMissionPlan* mission = NewPlan(head, c.missionType, ZRPoint<int32_t>(20000, 10000));
        ScenTask* boss = Order(first, c.missionType == kTaskAttack ? kTaskAttack : kTaskDefend, mission);
        Order(second, kTaskAttack, mission);
        if (c.turnedBefore) {
            ScenAbandonMissionEvent::Create(first, boss, 19);
            RunFront();
            ASSERT_EQ(boss->GetPlanTaskType(), kPlanTaskIndependentDefend);
        } else {
            boss->SetLocation(first->GetLocation());
        }
        log.clear();
        const int version = boss->GetVersionCount();
        ScenAbandonMissionEvent::Create(first, boss, 17);
        RunFront();
        EXPECT_EQ(boss->GetType(), kTaskDefend);
        EXPECT_EQ(boss->GetVersionCount(), version);
        EXPECT_EQ(log, (Log{"AssessMission 1st Division"}));
        head->GetOpPlan()->RemoveMissionPlan(mission);
    }
}

TEST_F(MissionEventTest, AnAssignerOutOfFuelOnTheMoveSendsTheUnitToAReachablePoint)
{
    // The head's own move carries the battalion along.
    ScenTask* boss = Order(head, kTaskMove);
    ScenForceGroup part;
    part.SetRootForce(first);
    boss->GetForceGroup()->AddGroup(part);
    ASSERT_TRUE(boss->GetForceGroup()->Contains(first));
    ScenAbandonMissionEvent::Create(first, boss, 33);
    RunFront();
    EXPECT_FALSE(boss->GetForceGroup()->Contains(first));
    ScenTask* move = nullptr;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetLinkedTasks())
        if (entry.Get() && entry.Get()->GetPlanTaskType() == kPlanTaskIndependentMove)
            move = entry.Get();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetType(), kTaskDefend);
    EXPECT_EQ(move->GetForce(), first);
    EXPECT_EQ(move->GetLocation(), boss->GetLocation());
    EXPECT_TRUE(boss->GetScheduleFlag());
    EXPECT_EQ(boss->GetChangeKind(), 8); // already at the highest level
    EXPECT_EQ(head->GetSOPTimes()->GetLastActionedTime(7), scenario->GetCurrentTime());
    EXPECT_EQ(log, (Log{"AssessMission 1st Division", "Replan 0 1 0"}));

    // Refused, with a single current plan: the head bunkers down.
    log.clear();
    recorder->keep = false;
    ScenTask* again = Order(head, kTaskMove);
    ScenAbandonMissionEvent::Create(first, again, 19);
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    // The holding Defend is an independent task of the head's, scheduled.
    EXPECT_EQ(log, (Log{"AssessMission 1st Division", "EndMissionPlan 19", "ScheduleMission", "Replan 0 1 0"}));
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_TRUE(head->IsBunkeringDown());
    EXPECT_EQ(head->GetOpPlan()->CountCurrent(), 1);
}

TEST_F(MissionEventTest, HandOnReachesCandidatesByDistanceAndAttack)
{
    // The battalion's own mission in the head's op plan is abandoned.
    ScenMissionPlan* own = NewPlan(first, kTaskDefend, ZRPoint<int32_t>(12000, 10000));
    ScenTask* boss = Order(first, kTaskDefend, own);
    ScenRealForce* far = Unit("Far Bn", ZRPoint<int32_t>(10000, 20000));
    ScenRealForce* near = Unit("Near Bn", ZRPoint<int32_t>(10000, 25000));
    NewPlan(far, kTaskDefend, ZRPoint<int32_t>(10000, 30000));          // 10,000 away
    ScenMissionPlan* candidate = NewPlan(near, kTaskDefend, ZRPoint<int32_t>(10000, 30000)); // 5,000 away
    // The near subject's current task belongs to its candidate mission.
    ScenTask* current = Order(near, kTaskDefend, candidate);
    near->SetCurrentTaskRef(current);
    plan->SetStatus(ScenMissionPlan::kFuture);

    ScenAbandonMissionEvent::Create(first, boss, 19);
    RunFront();
    EXPECT_EQ(log, (Log{"RebuildPlan 2", "Replan 0 1 0"}));

    // On an attack the near candidate is asked, and takes the weight.
    log.clear();
    candidate->GetObjectiveTask()->SetType(kTaskAttack);
    ScenAbandonMissionEvent::Create(first, boss, 19);
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    EXPECT_EQ(log, (Log{"AssessMission Near Bn", "EndMissionPlan 19"}));

    // A large mission is never handed on.
    log.clear();
    ScenMissionPlan* big = NewPlan(second, kTaskDefend, ZRPoint<int32_t>(14000, 10000));
    second->SetPersonnel(3001);
    ScenTask* bigBoss = Order(second, kTaskDefend, big);
    ScenAbandonMissionEvent::Create(second, bigBoss, 19);
    scenario->SetCurrentTime(now + ZRDuration(60));
    RunFront();
    EXPECT_EQ(log, (Log{"RebuildPlan 2", "Replan 0 1 0"}));
}

TEST_F(MissionEventTest, ADiscardedTaskDoneWithItsForcesFreeReschedulesTheMission)
{
    ScenTask* boss = Order(first, kTaskMove);
    plan->AddObsoleteTask(boss);
    ScenCompleteMissionEvent::Create(first, boss, true);
    RunFront();
    EXPECT_EQ(log, (Log{"FinishTask 0 1", "ScheduleMission", "Replan 0 0 0"}));

    // The battalion has its next task in the plan: nobody is free.
    log.clear();
    ScenTask* again = Order(first, kTaskMove);
    plan->AddObsoleteTask(again);
    ScenTask* next = Order(first, kTaskDefend);
    next->SetStatus(kTaskFuture);
    next->SetStartTime(again->GetEndTime() + ZRDuration(30));
    next->SetEndTime(again->GetEndTime() + ZRDuration(90));
    ScenCompleteMissionEvent::Create(first, again, true);
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    EXPECT_EQ(log, (Log{"FinishTask 0 1", "Replan 0 0 0"}));
}

TEST_F(MissionEventTest, AnAbandonedAttackCommitsTheReserveLineUnitsToTheOtherAttack)
{
    ScenTask* boss = Order(first, kTaskAttack);
    ScenTask* other = Order(second, kTaskAttack);
    boss->SetStartTime(now + ZRDuration(5));
    // The reserve: a battalion headquarters over a company and a battery.
    ScenRealForce* third = Unit("3rd Bn", ZRPoint<int32_t>(9000, 10000));
    ScenRealForce* company = MakeUnder(third, estab.alliedInfantry, "A Coy");
    ScenRealForce* battery = MakeUnder(third, estab.alliedSPArtillery, "B Bty");
    third->SetEstab(estab.alliedDivisionHQ);
    ScenTask* reserve = Order(third, kTaskDefend);
    reserve->SetPlanTaskType(kPlanTaskReserve);
    reserve->GetForceGroup()->SetRootForceWithMatchingSubordinates(third);
    ASSERT_EQ(reserve->GetForceGroup()->GetNodeCount(), 3);
    ScenAbandonMissionEvent::Create(first, boss, 19);
    RunFront();
    // The company goes to the attack; the headquarters and the battery stay in reserve.
    EXPECT_TRUE(other->GetForceGroup()->Contains(company));
    EXPECT_FALSE(reserve->GetForceGroup()->Contains(company));
    EXPECT_TRUE(reserve->GetForceGroup()->Contains(battery));
    EXPECT_EQ(reserve->GetForceGroup()->GetRootForce(), third);
    EXPECT_EQ(reserve->GetStatus(), kTaskCurrent);
    EXPECT_EQ(reserve->GetChangeKind(), 8);

    // A reserve of line units alone is committed whole and ends.
    log.clear();
    ScenTask* last = Order(first, kTaskAttack);
    ScenTask* wholeReserve = Order(company, kTaskDefend);
    wholeReserve->SetPlanTaskType(kPlanTaskReserve);
    reserve->SetStatus(kTaskCompleted);
    ScenAbandonMissionEvent::Create(first, last, 19);
    scenario->SetCurrentTime(now + ZRDuration(30));
    RunFront();
    EXPECT_TRUE(other->GetForceGroup()->Contains(company));
    EXPECT_EQ(wholeReserve->GetStatus(), kTaskAbandoned);
    EXPECT_EQ(log, (Log{"AssessMission 1st Division", "FinishTask 32 0", "Replan 0 1 1"}));
}

} // namespace
