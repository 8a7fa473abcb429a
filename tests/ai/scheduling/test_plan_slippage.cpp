// How far a delayed task's plan slips up the chain of command, and how the
// estimate is written back into the plans.
#include <functional>

#include "scenario/model/ScenSide.h"
#include "simulation/ScenReport.h"
#include "SlippageFixture.h"

namespace {

using slippagetest::Log;
using slippagetest::SlippageTest;

// Durations count in minutes, as the report texts show: 30 is printed as 00:00:30.
ZRDuration Minutes(uint32_t m) { return ZRDuration(m); }

TEST_F(SlippageTest, TasksThatNeverSlipLeaveTheRecordsAsTheyCame)
{
    struct Case {
        const char* name;
        // Each case changes the fixture it is handed, so the table can hold the setup steps as
        // well as the names.
        std::function<void(SlippageTest&)> setUp;
    };
    // The last case sets the boundary: a task whose end equals now already counts as ended.
    const Case cases[] = {
        {"player task", [](SlippageTest& t) { t.tx->SetTaskClass(kTaskClassPlayer); }},
        {"side task", [](SlippageTest& t) { t.tx->SetTaskClass(kTaskClassSide); }},
        {"discarded", [](SlippageTest& t) { t.c->AddObsoleteTask(t.tx); }},
        {"linked", [](SlippageTest& t) { t.c->AddLinkedTask(t.tx); }},
        {"ended", [](SlippageTest& t) { t.tx->SetEndTime(t.now); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int taskClass = tx->GetTaskClass();
        const ZRDateTime end = tx->GetEndTime();
        test.setUp(*this);
        SlippageRecords records;
        EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(50), records), Minutes(0));
        EXPECT_TRUE(records.empty());
        // The cases share tx, so its class, its end and its place among the plan's tasks are
        // restored. Otherwise a later case could pass for the reason of an earlier one.
        tx->SetTaskClass(taskClass);
        tx->SetEndTime(end);
        c->RemoveObsoleteTask(tx);
        c->RemoveLinkedTask(tx);
        c->AddPlanTask(tx);
    }
}

TEST_F(SlippageTest, TheSlackBeforeTheDeadlineTakesASmallDelayWhole)
{
    // Waiting on a running task: its start stays, its end moves.
    ScenTask* before = Task(c, coy, -20, 100, kTaskCurrent);
    Link(before, tx);
    SlippageRecords records;
    // tx runs from 10 to 300 and its plan may last until 400, so a delay of 50 fits into the 100
    // minutes of slack and no second plan record is needed.
    EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(50), records), Minutes(50));
    ASSERT_EQ(records.size(), 1u) << "the assigner is not asked";
    const PhaseRecord& phase = records[0].phases.at(0);
    EXPECT_EQ(phase.slip, Minutes(50));
    EXPECT_EQ(phase.taskRecords.size(), 2u);
    const TaskRecord* own = RecordOf(tx, records);
    EXPECT_EQ(own->start, At(60));
    EXPECT_EQ(own->end, At(350));
    EXPECT_EQ(own->hHour, own->start) << "an H hour at the start stays at the start";
    EXPECT_EQ(own->startAt, At(60));
    const TaskRecord* waited = RecordOf(before, records);
    EXPECT_EQ(waited->start, At(-20));
    EXPECT_EQ(waited->startAt, At(-20));
    EXPECT_EQ(waited->end, At(150));
    EXPECT_EQ(tx->GetEndTime(), At(300)) << "nothing is written yet";
}

TEST_F(SlippageTest, AFutureTaskStartingNextMinuteStillMovesButACurrentOneDoesNot)
{
    // Both rounds use the same start, one minute ahead, so the status alone decides whether the
    // start moves. The slip of 20 is granted either way.
    for (const int status : {kTaskFuture, kTaskCurrent}) {
        tx->SetStatus(status);
        tx->SetStartTime(At(1));
        SlippageRecords records;
        ASSERT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(20), records), Minutes(20));
        EXPECT_EQ(RecordOf(tx, records)->start, status == kTaskFuture ? At(21) : At(1));
    }
}

TEST_F(SlippageTest, WhatTheSlackCannotTakeClimbsToTheAssignersPlan)
{
    SlippageRecords records;
    // The slack up to 400 covers 100 of the 150 minutes. The remaining 50 must come from the
    // battalion's plan, where tc is the company's task, so tc and tx both end at 450.
    EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(150), records), Minutes(150));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].plan.Get(), b);
    EXPECT_EQ(records[1].unit.Get(), bn);
    EXPECT_EQ(RecordOf(tc, records)->end, At(450));
    EXPECT_EQ(RecordOf(tx, records)->end, At(450));

    const int versions = tc->GetVersionCount();
    // SlipTask only fills the records; this call writes them into the tasks. The unit passed in is
    // left out of the re-planning, which is why the log names the battalion alone.
    coy->GetPlanSlippage()->EstimateTimes(records, coy);
    EXPECT_EQ(tx->GetEndTime(), At(450));
    EXPECT_EQ(tc->GetEndTime(), At(450));
    EXPECT_EQ(tc->GetVersionCount(), versions + 1) << "stamped";
    EXPECT_EQ(c->GetMissionTask()->GetEndTime(), At(450)) << "the mission task covers its tasks";
    EXPECT_EQ(log, (Log{"Replan 1st Bn 1 0 0"})) << "the caller re-plans itself";
    // This comes after the estimate is written, because the objective takes its end from tc, which
    // holds 450 by then.
    coy->GetPlanSlippage()->ApplyEstimatedTimes(c, records);
    EXPECT_EQ(c->GetObjectiveTask()->GetEndTime(), At(450)) << "the objective follows its boss task";
}

TEST_F(SlippageTest, AnAssignerThatTakesNothingLeavesTheTasksWhereTheyAre)
{
    // Ending at 400 uses up the plan's own slack, so the whole delay depends on the battalion, and
    // a side task there cannot slip.
    tx->SetEndTime(At(400));
    tc->SetTaskClass(kTaskClassSide);
    SlippageRecords records;
    EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(150), records), Minutes(0));
    ASSERT_EQ(records.size(), 1u);
    // The company's record remains although nothing was granted, but its slip is zero and the task
    // times in it are the old ones.
    EXPECT_EQ(records[0].phases.at(0).slip, Minutes(0));
    EXPECT_EQ(RecordOf(tx, records)->end, At(400));
    EXPECT_EQ(RecordOf(tx, records)->start, At(10));
    tc->SetTaskClass(kTaskClassPlan);
}

TEST_F(SlippageTest, ASideAttackSetApartInItsPlanBorrowsTimeButOtherTasksSetApartDoNot)
{
    // The battalion's plan keeps the company's task apart from its main plan,
    // as it does a side attack or a support task, while the company fights it.
    // Its own slack before the deadline takes 100 minutes of the delay; only
    // the battalion can give the rest.
    struct Case {
        int type;
        bool borrows;
    };
    // Attack and probe get the full 150 minutes and add the battalion's plan to the records. A
    // defend set apart stops at the company's own 100 and leaves one record.
    const Case cases[] = {{kTaskAttack, true}, {kTaskProbe, true}, {kTaskDefend, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        tc->SetType(test.type);
        tc->SetStatus(kTaskCurrent);
        b->AddObsoleteTask(tc);
        SlippageRecords records;
        EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(150), records), Minutes(test.borrows ? 150 : 100));
        EXPECT_EQ(records.size(), test.borrows ? 2u : 1u);
        b->RemoveObsoleteTask(tc);
    }
    tc->SetType(kTaskMove);
}

TEST_F(SlippageTest, ASelfAssignedPlanTakesItsSlackThenTheRestOfTheScenario)
{
    ScenTask* own = Task(d, top, 10, 590);
    // The plan's own deadline is 600, so the task ending at 590 has 10 minutes of slack. With no
    // higher unit to ask, the time from 600 to the end of the scenario is the only other reserve.
    const ZRDuration toScenarioEnd = scenario->GetEndTime() - At(600);
    SlippageRecords records;
    EXPECT_EQ(top->GetPlanSlippage()->SlipTask(own, Minutes(5), records), Minutes(5));
    records.clear();
    // A request far beyond both reserves returns exactly their sum, so the result is capped and
    // not refused.
    EXPECT_EQ(top->GetPlanSlippage()->SlipTask(own, Minutes(2000), records), Minutes(10) + toScenarioEnd);
}

TEST_F(SlippageTest, APlayersOrderSlipsAtOnceButNotBeyondTheScenario)
{
    coy->SetInPlayerPlan(true);
    c->GetObjectiveTask()->SetAssigner(nullptr);
    const ZRDateTime last = scenario->GetEndTime();
    tc->SetStartTime(At(100));
    // Only 5 minutes remain before the scenario ends. The start still moves by the full 30, from
    // 100 to 130, while the end stops at the last moment, so the task gets shorter; the amount
    // returned stays 30.
    tc->SetEndTime(last - ZRDuration(5));
    tx->SetStartTime(At(110));
    tx->SetEndTime(last - ZRDuration(5));
    SlippageRecords records;
    EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(30), records), Minutes(30));
    EXPECT_EQ(tc->GetStartTime(), At(130));
    EXPECT_EQ(tc->GetEndTime(), last);
    EXPECT_TRUE(coy->GetSide()->ArePlanTimesChanged());
    const auto& reports = player->GetReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_STREQ(reports.back()->GetText(), "Sir, 'A Coy' has slipped its Move task by 00:00:30.");
}

TEST_F(SlippageTest, AChainOfAssignersThatComesBackToARecordedPlanEnds)
{
    // A damaged file: the battalion's plan serves the company's own task.
    tx->SetEndTime(At(400));
    tc->SetEndTime(At(500));
    tb->SetEndTime(At(500));
    // The climb goes from plan c to plan b, and b now leads back to the company. Plan c already
    // has a record, which has to stop the climb, so two records remain. The 100 minutes granted
    // bring tx from 400 to 500, where tc and tb end.
    b->SetBossTask(tx);
    b->GetObjectiveTask()->SetAssigner(coy);
    SlippageRecords records;
    EXPECT_EQ(coy->GetPlanSlippage()->SlipTask(tx, Minutes(150), records), Minutes(100));
    EXPECT_EQ(records.size(), 2u);
    // The ring is opened again, so that plan b is back under its own boss task and assigner.
    b->SetBossTask(tb);
    b->GetObjectiveTask()->SetAssigner(top);
}

// ------------------------------------------------------- writing back

// A record of the company's plan that moved in the direction by the amount,
// with the plan's span.
SlippageRecords Moved(SlippageTest& t, int direction, const ZRDateTime& spanStart, const ZRDateTime& spanEnd)
{
    PlanRecord record{t.c, t.coy, {PhaseRecord()}};
    // The direction picks which of the two amounts gets the 30 minutes. No task records are added,
    // so tests using this see only what the plan's span does to the objective, the mission task
    // and the tasks outside the main plan.
    PhaseRecord& phase = record.phases[0];
    (direction == PlanRecord::kSlipped ? phase.slip : phase.crib) = ZRDuration(30);
    phase.earliestPlanStart = spanStart;
    phase.latestPlanEnd = spanEnd;
    return {record};
}

TEST_F(SlippageTest, ARecordThatDidNotMoveChangesNoTaskButItsUnitStillReplans)
{
    SlippageRecords records = Moved(*this, PlanRecord::kSlipped, At(0), At(900));
    // With a slip of zero the span up to 900 must be ignored, and the mission task keeps its end
    // at 400. The record is then doubled to show that re-planning goes by record and not by unit.
    records[0].phases[0].slip = ZRDuration(0);
    records.push_back(records[0]);
    ScenTask* mission = c->GetMissionTask();
    coy->GetPlanSlippage()->EstimateTimes(records, bn);
    EXPECT_EQ(mission->GetEndTime(), At(400));
    EXPECT_EQ(log, (Log{"Replan A Coy 1 0 0", "Replan A Coy 1 0 0"})) << "once per record";
    log.clear();
    // The same records with the company itself as caller trigger nothing, as a caller does its own
    // re-planning.
    coy->GetPlanSlippage()->EstimateTimes(records, coy);
    EXPECT_TRUE(log.empty());
}

TEST_F(SlippageTest, TheObjectiveNeverEndsEarlierButTheMissionTaskDoes)
{
    struct Case {
        int direction;
        uint32_t missionEnd;
        int objectiveAfter;
        int missionAfter;
    };
    // The span ends at 350. A slip only ever extends the mission task, so 300 becomes 350 but 380
    // stays; a crib sets it to 350 from either side. The objective stays at 400 throughout.
    const Case cases[] = {
        {PlanRecord::kSlipped, 300, 400, 350},
        {PlanRecord::kSlipped, 380, 400, 380},
        {PlanRecord::kCribbed, 380, 400, 350},
        {PlanRecord::kCribbed, 300, 400, 350},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.direction * 1000 + test.missionEnd);
        c->GetObjectiveTask()->SetEndTime(At(400));
        c->GetMissionTask()->SetEndTime(At(int(test.missionEnd)));
        SlippageRecords records = Moved(*this, test.direction, At(0), At(350));
        coy->GetPlanSlippage()->EstimateTimes(records, coy);
        EXPECT_EQ(c->GetObjectiveTask()->GetEndTime(), At(test.objectiveAfter));
        EXPECT_EQ(c->GetMissionTask()->GetEndTime(), At(test.missionAfter));
        EXPECT_EQ(c->GetStartTime(), now);
    }
}

TEST_F(SlippageTest, ADiscardedDepotTaskFollowsTheObjectiveAndTheOthersTheMissionTask)
{
    ScenTask* objective = c->GetObjectiveTask();
    ScenTask* mission = c->GetMissionTask();
    // The objective runs from 40 to 400 and the mission task from 20 to 300. With different times
    // on each, the results show which of the two a discarded task has followed.
    objective->SetStartTime(At(40));
    mission->SetStartTime(At(20));
    mission->SetEndTime(At(300));
    ScenTask* depot = Task(c, coy, 15, 100, kTaskFuture, kTaskDefend, kPlanTaskDepot);
    ScenTask* other = Task(c, coy, 15, 100, kTaskFuture, kTaskDefend);
    depot->SetHHourTime(At(50));
    c->AddObsoleteTask(depot);
    c->AddObsoleteTask(other);
    SlippageRecords records = Moved(*this, PlanRecord::kSlipped, At(10), At(200));
    const int versions = depot->GetVersionCount();
    coy->GetPlanSlippage()->EstimateTimes(records, coy);
    // The depot task was 15 to 100 and takes over the objective's 40 to 400. Its H hour of 50
    // would still lie inside the new times, yet it is moved to the new start.
    EXPECT_EQ(depot->GetStartTime(), At(40));
    EXPECT_EQ(depot->GetEndTime(), At(400));
    EXPECT_EQ(depot->GetHHourTime(), At(40)) << "a pending H hour ends at the new start";
    EXPECT_EQ(depot->GetVersionCount(), versions + 1);
    // The slip's span of 10 to 200 lies within the mission task's end, so that end stays at 300
    // and the other task receives it.
    EXPECT_EQ(other->GetStartTime(), At(20));
    EXPECT_EQ(other->GetEndTime(), At(300));
}

TEST_F(SlippageTest, LinkedTasksWithLinksOfTheirOwnAreLeftAlone)
{
    struct Case {
        int direction;
        bool recorded;
        bool follows;
    };
    // A slip moves neither task. A crib brings the plain task to the mission task's end at 300 in
    // both rounds, but the one with a link follows only when it has no record of its own.
    const Case cases[] = {
        {PlanRecord::kSlipped, false, false},
        {PlanRecord::kCribbed, true, false},
        {PlanRecord::kCribbed, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.direction * 10 + test.recorded);
        ScenTask* linked = Task(c, coy, 100, 500);
        ScenTask* plain = Task(c, coy, 100, 500);
        Link(tx, linked);
        // Both tasks are taken out of the main plan before they join the linked ones, so that they
        // are handled as linked tasks only.
        c->RemovePlanTask(linked);
        c->RemovePlanTask(plain);
        c->AddLinkedTask(linked);
        c->AddLinkedTask(plain);
        c->GetMissionTask()->SetStartTime(At(60));
        c->GetMissionTask()->SetEndTime(At(300));
        SlippageRecords records = Moved(*this, test.direction, At(0), At(300));
        if (test.recorded) {
            records[0].phases[0].taskRecords.emplace_back();
            // Gives the task a record with its present times, which is enough to keep the crib
            // from moving it to the mission task's end.
            coy->GetPlanSlippage()->FillTaskRecord(linked, records[0].phases[0].taskRecords.back());
        }
        coy->GetPlanSlippage()->EstimateTimes(records, coy);
        EXPECT_EQ(linked->GetEndTime(), test.follows ? At(300) : At(500));
        EXPECT_EQ(plain->GetEndTime(), test.direction == PlanRecord::kCribbed ? At(300) : At(500));
        EXPECT_EQ(plain->GetHHourTime(), plain->GetStartTime());
        c->RemoveLinkedTask(linked);
        c->RemoveLinkedTask(plain);
        // Cuts the tie to tx, which lives on into the next round and would otherwise still carry
        // this round's follower.
        linked->UnlinkAll();
    }
}

TEST_F(SlippageTest, AZeroTimeIsNeverWritten)
{
    ScenTask* plain = Task(c, coy, 100, 500);
    c->RemovePlanTask(plain);
    c->AddLinkedTask(plain);
    // A linked task normally takes the mission task's end when its plan is cribbed. With a zero
    // there the task keeps 500, and the span's end of 300 is not used in its place.
    c->GetMissionTask()->SetEndTime(ZRDateTime(0));
    SlippageRecords records = Moved(*this, PlanRecord::kCribbed, At(0), At(300));
    coy->GetPlanSlippage()->EstimateTimes(records, coy);
    EXPECT_EQ(plain->GetEndTime(), At(500));
    // Start and end are handled separately: the start is still brought forward from 100 although
    // the end was left alone.
    EXPECT_EQ(plain->GetStartTime(), At(1)) << "never before the next minute";
    c->RemoveLinkedTask(plain);
}

} // namespace
