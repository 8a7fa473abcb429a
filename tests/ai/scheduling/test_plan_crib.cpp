// A task that ends early brings the tasks tracked with it forward.
#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"
#include "SlippageFixture.h"

namespace {

using slippagetest::SlippageTest;

// The battalion's plan B: the company's running task T1 (a Defend, which
// gains nothing of its own), a task T2 waiting for it and a task T3 waiting
// for both.
class CribTest : public SlippageTest {
protected:
    void SetUp() override
    {
        SlippageTest::SetUp();
        // Times are minutes relative to now, so t1 began 30 minutes ago and ends in 100. The gap
        // between its end and t2's start at 150 is the room that most limits in these tests come
        // from.
        t1 = Task(b, coy, -30, 100, kTaskCurrent, kTaskDefend);
        t2 = Task(b, coy, 150, 300, kTaskFuture, kTaskDefend);
        t3 = Task(b, coy, 350, 500, kTaskFuture, kTaskDefend);
        // Only t1 and t2 are tied here. A test that needs t3 to wait for something adds those
        // links itself.
        Link(t1, t2);
    }

    ZRDuration Crib(ScenTask* task, uint32_t gain, SlippageRecords& records, ScenRealForce* origin = nullptr)
    {
        // The origin is the unit on whose behalf time is gained. It defaults to the battalion,
        // which owns plan b; passing another unit shows what changes when the request comes from
        // elsewhere.
        return bn->GetPlanSlippage()->CribTask(task, ZRDuration(gain), records, origin ? origin : bn);
    }

    ScenTask* t1 = nullptr;
    ScenTask* t2 = nullptr;
    ScenTask* t3 = nullptr;
};

TEST_F(CribTest, RecordsOfEqualStartsKeepTheirOrder)
{
    PhaseRecord phase;
    // The records go in as t3, t2, t1, tx, and all but t1 get the same start of 100. The sort must
    // therefore be stable: t1 moves to the front and the other three keep the order they came in.
    for (ScenTask* task : {t3, t2, t1, tx}) {
        phase.taskRecords.emplace_back();
        bn->GetPlanSlippage()->FillTaskRecord(task, phase.taskRecords.back());
        phase.taskRecords.back().start = task == t1 ? At(-30) : At(100);
    }
    phase.SortByStart();
    std::vector<const ScenTask*> order;
    for (const TaskRecord& record : phase.taskRecords)
        order.push_back(record.task.Get());
    EXPECT_EQ(order, (std::vector<const ScenTask*>{t1, t3, t2, tx}));
}

TEST_F(CribTest, AFinishedTaskCountsOnlyForTheUnitWhoseTaskItWas)
{
    // An end at -5 puts t1 in the past. Neither call gains time from it, so the two origins differ
    // only in whether a record is made.
    t1->SetEndTime(At(-5));
    SlippageRecords records;
    EXPECT_EQ(Crib(t1, 60, records, top), ZRDuration(0));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(Crib(t1, 60, records, bn), ZRDuration(0));
    EXPECT_EQ(records.size(), 1u) << "the origin unit's own finished task is taken";
}

TEST_F(CribTest, AWaitingTaskComesForwardOnlyAsFarAsItsLinkedTasksAllow)
{
    struct Case {
        const char* name;
        int linkedEnd;
        uint32_t gain;
        int start;
    };
    // A waiting task may start one minute after its linked task ends at the earliest. With t1
    // ending at 100, t2 can move from 150 to 101, so 49 of the 80 minutes are used, while a gain
    // of 20 fits whole and gives 130. A linked end at or after 150 leaves no room, and t2 is not
    // pushed later either.
    const Case cases[] = {
        {"room of 49 minutes", 100, 80, 101},
        {"the gain is smaller", 100, 20, 130},
        {"the linked task ends at the start", 150, 80, 150},
        {"the linked task ends after the start", 200, 80, 150},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        t1->SetEndTime(At(test.linkedEnd));
        SlippageRecords records;
        const ZRDuration crib = Crib(t2, test.gain, records);
        const TaskRecord* record = RecordOf(t2, records);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->start, At(test.start));
        EXPECT_EQ(record->startAdvance, At(150) - At(test.start));
        // The length of the task is kept: its end comes forward by exactly what its start did.
        EXPECT_EQ(record->end, At(300) - record->startAdvance);
        EXPECT_EQ(crib, record->startAdvance);
        EXPECT_EQ(RecordOf(t1, records)->end, At(test.linkedEnd)) << "a Defend under way gains nothing";
    }
}

TEST_F(CribTest, ATaskReachedTwiceComesForwardOnce)
{
    // With these two links t1 is reached both directly from t3 and through t2. It must still get a
    // single record, hence three records for three tasks.
    Link(t1, t3);
    Link(t2, t3);
    SlippageRecords records;
    // t2 can give only 49 minutes and then ends at 251, which is still before 270, so t3 gets its
    // full 80. The limit on one task does not cap the task that waits for it.
    EXPECT_EQ(Crib(t3, 80, records), ZRDuration(80));
    EXPECT_EQ(records[0].phases[0].taskRecords.size(), 3u);
    EXPECT_EQ(RecordOf(t2, records)->startAdvance, ZRDuration(49));
    EXPECT_EQ(RecordOf(t2, records)->end, At(251));
    EXPECT_EQ(RecordOf(t3, records)->start, At(270));

    // Pass 1 writes the phase; the plan's mission task ends with its tasks.
    bn->GetPlanSlippage()->EstimateTimes(records, bn);
    EXPECT_EQ(t2->GetStartTime(), At(101));
    EXPECT_EQ(t3->GetEndTime(), At(420));
    EXPECT_EQ(b->GetMissionTask()->GetEndTime(), At(420));
}

TEST_F(CribTest, ACycleOfLinkedTasksEnds)
{
    Link(t3, t2);
    Link(t2, t3);
    SlippageRecords records;
    const ZRDuration crib = Crib(t3, 80, records);
    // t3 waits on t2's own times while t2 is still being worked out; t2 then
    // waits on t3's new end and stays.
    EXPECT_EQ(RecordOf(t2, records)->startAdvance, ZRDuration(0));
    // t2's unchanged end of 300 lets t3 start at 301, which is 49 minutes before 350. t3 then ends
    // at 451, far beyond t2's start at 150, so t2 has no room.
    EXPECT_EQ(RecordOf(t3, records)->startAdvance, ZRDuration(49));
    EXPECT_EQ(crib, ZRDuration(49));
}

TEST_F(CribTest, ATaskTiedToItsBossTasksPendingHHourKeepsItsStart)
{
    tb->SetStartTime(At(100));
    tb->SetHHourTime(At(200));
    for (const bool tied : {true, false}) {
        SCOPED_TRACE(tied);
        // The tie is an H hour equal to that of the boss task, here 200. At 210 the task counts as
        // free and moves by its usual 49 minutes, H hour included, from 210 to 161.
        t2->SetHHourTime(tied ? At(200) : At(210));
        SlippageRecords records;
        Crib(t2, 80, records);
        EXPECT_EQ(RecordOf(t2, records)->start, tied ? At(150) : At(101));
        EXPECT_EQ(RecordOf(t2, records)->hHour, tied ? At(200) : At(161));
    }
    // Under way, the origin's own task ends no earlier than the H hour.
    t2->SetStartTime(At(-10));
    t2->SetHHourTime(At(200));
    // The link is removed from both ends, so that the H hour alone limits the result: the end
    // moves from 300 to 200 and 100 of the 150 minutes are gained. The start already lies in the
    // past and stays.
    t2->RemovePrecedingTask(t1);
    t1->RemoveFollowingTask(t2);
    SlippageRecords records;
    EXPECT_EQ(Crib(t2, 150, records), ZRDuration(100));
    EXPECT_EQ(RecordOf(t2, records)->end, At(200));
    EXPECT_EQ(RecordOf(t2, records)->start, At(-10));
}

TEST_F(CribTest, AnEndedTaskSetsTheCribBackToNothing)
{
    // The origin's task under way gains; a task it waits for ends meanwhile.
    ScenTask* ended = Task(b, coy, -20, 130, kTaskCurrent, kTaskDefend);
    ScenTask* later = Task(b, coy, 200, 260, kTaskFuture, kTaskDefend);
    t1->SetEndTime(At(300));
    Link(ended, t1);
    for (const bool withLater : {false, true}) {
        SCOPED_TRACE(withLater);
        if (withLater)
            Link(later, t1);
        // The phase is built by hand while the clock still stands at now, when the task ending at
        // 130 is under way and can be recorded. Moving the clock to 140 afterwards makes it end
        // between the building and the cribbing.
        SlippageRecords records{PlanRecord{b, bn, {PhaseRecord()}}};
        b->SortPlanTasksByStart();
        bn->GetPlanSlippage()->BuildPhase(t1, records[0].phases[0]);
        scenario->SetCurrentTime(At(140));
        const ZRDuration crib = Crib(t1, 50, records);
        // The clock goes back so that the next round again builds its phase before that task has
        // ended.
        scenario->SetCurrentTime(now);
        EXPECT_EQ(RecordOf(t1, records)->end, At(250));
        // t1's own record moves from 300 to 250 in both rounds; only the returned amount differs.
        // The ended task resets it to zero, and with the later task linked as well it is 50 again.
        EXPECT_EQ(crib, withLater ? ZRDuration(50) : ZRDuration(0));
    }
}

TEST_F(CribTest, TheBossTaskOfAPlayersAttackComesForwardAtOnce)
{
    bn->SetInPlayerPlan(true);
    tb->SetType(kTaskAttack);
    b->GetObjectiveTask()->SetType(kTaskAttack);
    tb->SetStartTime(At(50));
    tb->SetHHourTime(At(100));
    tb->SetStartAtTime(At(50));
    SlippageRecords records;
    // The boss task moves by the whole 80 minutes asked for, not by the 49 that t2 can use: its H
    // hour goes from 100 to 20. Its start would land at -30 and is held at minute 1.
    Crib(t2, 80, records);
    EXPECT_EQ(tb->GetStartTime(), At(1)) << "never before the next minute";
    EXPECT_EQ(tb->GetStartAtTime(), At(1));
    EXPECT_EQ(tb->GetHHourTime(), At(20));
    EXPECT_EQ(tb->GetEndTime(), At(420));
    EXPECT_TRUE(bn->GetSide()->ArePlanTimesChanged());
    const auto& reports = player->GetReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_STREQ(reports.back()->GetText(), "Sir, '1st Bn' has cribbed its Attack task by 00:01:20.");

    // A timing fixed by the player stays.
    tb->SetPlayerFlag(true);
    tb->SetStartTime(At(50));
    tb->SetHHourTime(At(100));
    records.clear();
    Crib(t2, 80, records);
    EXPECT_EQ(tb->GetStartTime(), At(50));
}

TEST_F(CribTest, AUnitWithOrdersOnTheWayDoesNotCrib)
{
    ScenReceiveOrdersEvent::CreateForSubordinate(2, top, bn, 0, 0, nullptr);
    // Makes sure the orders are really pending, since otherwise the zero below would say nothing
    // about them. Without such orders the same call gains 49 minutes.
    ASSERT_TRUE(bn->HasPendingOrders(ZRDateTime(0), nullptr));
    SlippageRecords records;
    EXPECT_EQ(Crib(t2, 80, records), ZRDuration(0));
    EXPECT_TRUE(records.empty());
}

TEST_F(CribTest, AnInterimDefendWithoutItsBridgeTasksRecordKeepsItsEnd)
{
    t2->SetPlanTaskType(kPlanTaskInterimDefend);
    SlippageRecords records;
    Crib(t2, 80, records);
    // Start and end advance separately here: the task starts at 101 but still ends at 300, so it
    // grows longer instead of moving as a whole.
    EXPECT_EQ(RecordOf(t2, records)->startAdvance, ZRDuration(49));
    EXPECT_EQ(RecordOf(t2, records)->endAdvance, ZRDuration(0));
    EXPECT_EQ(RecordOf(t2, records)->end, At(300));
}

TEST_F(CribTest, TheGainClimbsToTheAssignerWhenTheBossTaskCanEndEarlier)
{
    // The battalion carries out its boss task TB itself: when TB ends after
    // the plan's tasks, the division's plan is cribbed for it.
    tb->SetType(kTaskDefend);
    struct Case {
        const char* name;
        int bossEnd;
        ScenRealForce* assigner;
        size_t plans;
    };
    // The plan's last task, t3, ends at 500. A boss task ending at 600 leaves something to gain
    // higher up and adds a second plan record; one ending at 500 does not. The 49 minutes returned
    // are the same in all three cases.
    const Case cases[] = {
        {"the boss task ends later", 600, top, 2},
        {"the boss task ends with the tasks", 500, top, 1},
        {"no assigner to pass it to", 600, nullptr, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        tb->SetEndTime(At(test.bossEnd));
        b->GetObjectiveTask()->SetAssigner(test.assigner);
        SlippageRecords records;
        EXPECT_EQ(Crib(t2, 80, records), ZRDuration(49));
        ASSERT_EQ(records.size(), test.plans);
        if (test.plans == 2) {
            EXPECT_EQ(records[1].unit.Get(), top);
            EXPECT_NE(RecordOf(tb, records), nullptr);
        }
    }
    b->GetObjectiveTask()->SetAssigner(top);
}

} // namespace
