// Laying out an attack's phase tasks around an H hour or from the start.
#include <gtest/gtest.h>

#include "AttackFixture.h"

namespace {

using namespace attacktest;

// Checks how PlanAttack lays an advance, FUP, assault and follow-on end to end, either onward from
// the earliest minute or around an H hour. The fixture builds one 500-minute plan with placeholder
// task times; a test then sets the H hour and durations, runs ScheduleAttackPhases and reads the
// times back from the tasks and the mission. Two tests work on a bare AttackPhaseSchedule to pin
// down the order in which phases are shortened. Two others chain subordinate plans under orders to
// see a delay passed upward, and two cover the facing, forces and links the phase tasks receive.
class AttackSchedule : public AttackTest {
protected:
    void SetUp() override
    {
        AttackTest::SetUp();
        plan = OwnAttack(kNow, kNow + 500);
        mission = plan->GetMissionTask();
        mission->SetMoveRate(1);
        // An H hour equal to the mission's start counts as no H hour, so a test that wants a fixed
        // one has to call SetHHour.
        mission->SetHHourTime(mission->GetStartTime());
        advance = Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow, kNow + 10, {coyA});
        advance->SetMoveRate(1);
        fup = Task(plan, kTaskReorg, kPlanTaskFUPReorg, kNow, kNow + 10, {coyA});
        assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {coyA});
        // Durations has no value for the follow-on, so its length comes from these times: kNow to
        // kNow + 49 is 50 minutes, both ends counted.
        follow = Task(plan, kTaskReorg, kPlanTaskFinalReorg, kNow, kNow + 49, {coyA});
    }

    void Durations(uint32_t a, uint32_t f, uint32_t s)
    {
        option.SetAdvanceDuration(ZRDuration(a));
        option.SetFupDuration(ZRDuration(f));
        option.SetAssaultDuration(ZRDuration(s));
    }
    // Takes an absolute minute, not an offset from the mission's start, so callers pass kNow + n.
    void SetHHour(uint32_t minute) { mission->SetHHourTime(ZRDateTime(minute)); }
    // Start and end minutes both belong to the task: a 30-minute phase starting at minute 100 ends
    // at 129 and the next one starts at 130.
    static void ExpectTimes(const ScenTask* task, uint32_t start, uint32_t end)
    {
        EXPECT_EQ(task->GetStartTime(), ZRDateTime(start));
        EXPECT_EQ(task->GetEndTime(), ZRDateTime(end));
    }

    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenTask* advance = nullptr;
    ScenTask* fup = nullptr;
    ScenTask* assault = nullptr;
    ScenTask* follow = nullptr;
    AttackOption option;
    // Written by the scheduler through a reference: true means the follow-on found no room and its
    // task was left out of the layout.
    bool noFollowOn = false;
};

// The layout never uses the current minute itself; the first phase can begin one minute after it.
constexpr uint32_t kEarliest = kNow + 1;

TEST_F(AttackSchedule, WithoutAnHHourThePhasesFollowWithoutGaps)
{
    Durations(30, 20, 40);
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, advance), 0);
    EXPECT_FALSE(noFollowOn);
    ExpectTimes(advance, kEarliest, kEarliest + 29);
    ExpectTimes(fup, kEarliest + 30, kEarliest + 49);
    ExpectTimes(assault, kEarliest + 50, kEarliest + 89);
    EXPECT_EQ(assault->GetHHourTime(), ZRDateTime(kEarliest + 50));
    // The phases take 30 + 20 + 40 = 90 minutes, so the follow-on starts at kEarliest + 90 and its
    // own 50 minutes end at kEarliest + 139. The mission's end is drawn in from kNow + 500 to that
    // minute.
    ExpectTimes(follow, kEarliest + 90, kEarliest + 139);
    EXPECT_EQ(mission->GetEndTime(), ZRDateTime(kEarliest + 139));
}

TEST_F(AttackSchedule, SlackBeforeAFixedHHourGoesIntoTheFupWithoutAnAdvance)
{
    SetHHour(kNow + 200);
    Durations(0, 20, 40);
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, nullptr), 0);
    // The FUP asked for 20 minutes but fills kNow + 1 to kNow + 199, which is 199 minutes. The
    // assault must start exactly on the H hour, so the spare time has to go in front of it.
    ExpectTimes(fup, kEarliest, kNow + 199);
    ExpectTimes(assault, kNow + 200, kNow + 239);
    // With a fixed H hour the follow-on is stretched to the mission's end: 261 minutes here
    // instead of its own 50.
    ExpectTimes(follow, kNow + 240, kNow + 500);
    EXPECT_FALSE(noFollowOn);
}

TEST_F(AttackSchedule, AnAssaultRunningPastTheEndIsCutAndTheFollowOnDropped)
{
    SetHHour(kNow + 480);
    Durations(0, 20, 40);
    // Kept from before the call, since a dropped follow-on is recognised by its times not being
    // rewritten.
    const ZRDateTime followStart = follow->GetStartTime();
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, nullptr), 0);
    EXPECT_TRUE(noFollowOn);
    // Forty minutes from kNow + 480 would run to kNow + 519. The plan ends at kNow + 500, so 21
    // minutes of assault remain and none for a follow-on.
    ExpectTimes(assault, kNow + 480, kNow + 500);
    EXPECT_EQ(follow->GetStartTime(), followStart);
}

TEST_F(AttackSchedule, ShortTimeCutsTheFupToItsMinimumBeforeTheAdvanceGoesAtMax)
{
    // An order without an assigner may neither take more time nor ask for it.
    plan->GetObjectiveTask()->SetAssigner(nullptr);
    SetHHour(kNow + 60);
    // Needed 80, available 59: the FUP gives 15, the advance at Max 6.
    Durations(50, 30, 40);
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, advance), 0);
    EXPECT_EQ(advance->GetMoveRate(), 0);
    // The shortfall is 80 - 59 = 21. The FUP falls from 30 to its minimum of 15, and the advance
    // gives the other 6, 50 down to 44, which takes move rate 0, the fastest. Together 44 + 15
    // fill the 59 minutes up to the H hour.
    ExpectTimes(advance, kEarliest, kEarliest + 43);
    ExpectTimes(fup, kEarliest + 44, kNow + 59);
    EXPECT_EQ(assault->GetStartTime(), ZRDateTime(kNow + 60));

    // When the FUP alone covers the shortfall the advance keeps its rate.
    advance->SetMoveRate(1);
    SetHHour(kNow + 75);
    Durations(50, 30, 40);
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, advance), 0);
    EXPECT_EQ(advance->GetMoveRate(), 1);
    // From kEarliest to kNow + 74 there are 74 minutes for 80, so the FUP gives 6 and stays above
    // its minimum of 15.
    EXPECT_EQ(fup->GetDuration(), ZRDuration(24));
}

TEST_F(AttackSchedule, AHHourMovedForTheOwnOrderIsTheOneLaidOutAround)
{
    SetHHour(kNow + 30);
    Durations(0, 60, 40);
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(plan, fup, assault, follow, option, noFollowOn, nullptr), 0);
    // Only 29 minutes lie before the requested H hour, fewer than even half of the 60-minute FUP.
    // The H hour moves to kEarliest + 60, and the FUP keeps its full length. Unlike the test
    // above, the objective's assigner is left in place here.
    EXPECT_EQ(mission->GetHHourTime(), ZRDateTime(kNow + 61));
    ExpectTimes(fup, kEarliest, kNow + 60);
    EXPECT_EQ(assault->GetStartTime(), ZRDateTime(kNow + 61));
}

TEST_F(AttackSchedule, PhaseTasksFaceTheObjectiveAndTakeTheAssaultsForces)
{
    assault->SetLocation(Point(4000, 3000));
    fup->SetLocation(Point(3000, 3000));
    fup->SetAutoFacing(true);
    ScenForceGroup* group = scentest::AddForceGroupOf(db, {coyA, pl1});
    assault->SetForceGroup(group);
    PlanAttack::OrientAssaultTask(assault, fup);
    // The assault faces along the line from the FUP to its own location. Automatic facing must be
    // switched off with it, or the computed angle would not be the one that holds.
    EXPECT_EQ(assault->GetFacing(), Point(3000, 3000).AngleTo(Point(4000, 3000)));
    EXPECT_FALSE(assault->IsAutoFacing());
    EXPECT_EQ(assault->GetRouteType(), kRouteShortest);

    // The FUP copies its facing and forces from the assault, so OrientAssaultTask has to run
    // first.
    PlanAttack::PrepareFupTask(fup, assault, true);
    EXPECT_EQ(fup->GetFormationType(), 10);
    EXPECT_TRUE(fup->GetForceGroup()->HasSameForces(*group));
    EXPECT_FALSE(fup->IsAutoFacing());
    EXPECT_EQ(fup->GetFacing(), assault->GetFacing());

    // Standing on its FUP the assault keeps its facing; the route type is set.
    fup->SetLocation(assault->GetLocation());
    assault->SetFacing(CPodFloat(1.0));
    assault->SetRouteType(kRouteAvoidance);
    PlanAttack::OrientAssaultTask(assault, fup);
    EXPECT_EQ(assault->GetFacing(), CPodFloat(1.0));
    EXPECT_EQ(assault->GetRouteType(), kRouteShortest);
}

TEST_F(AttackSchedule, AUnitAlreadyAtTheFupGoesThereOnItsOwn)
{
    const Point fupPoint(5000, 5000);
    hq->SetLocation(Point(1000, 1000));
    // The tank company is a line unit; the anti-tank company, line support,
    // always stays with the column.
    coyA->SetLocation(fupPoint + Point(50, 0));
    coyB->SetLocation(fupPoint + Point(0, 50));
    ScenForceGroup* group = scentest::AddForceGroupOf(db, {hq, coyA, coyB});
    assault->SetForceGroup(group);
    assault->SetLocation(Point(6000, 5000));
    advance->SetLocation(fupPoint);
    ScenTask* before = Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 5, {hq});
    // The links are made on both tasks by hand because the checks below read them from both ends.
    advance->AddPrecedingTask(before);
    before->AddFollowingTask(advance);
    advance->AddFollowingTask(fup);
    fup->AddPrecedingTask(advance);
    const size_t tasksBefore = plan->GetPlanTasks().size();

    // The advance takes its forces from the assault's group, which must therefore be filled before
    // this call. It was created with coyA alone and ends up holding coyB.
    PlanAttack::PrepareAdvanceTask(advance, assault);
    ASSERT_EQ(plan->GetPlanTasks().size(), tasksBefore + 1);
    ScenTask* own = plan->GetPlanTasks().back().Get();
    EXPECT_EQ(own->GetForce(), coyA);
    EXPECT_EQ(own->GetPlanTaskType(), kPlanTaskIndependentAdvanceToFUP);
    EXPECT_EQ(own->GetType(), kTaskMove);
    EXPECT_EQ(own->GetLocation(), fupPoint);
    // The separate move is spliced in beside the advance: it follows the same earlier task and
    // leads to the same FUP, so the FUP also waits for the unit that travels alone.
    EXPECT_TRUE(own->IsPrecedingTask(before));
    EXPECT_TRUE(before->IsFollowingTask(own));
    EXPECT_TRUE(own->IsFollowingTask(fup));
    EXPECT_TRUE(fup->IsPrecedingTask(own));
    EXPECT_FALSE(advance->GetForceGroup()->Contains(coyA));
    EXPECT_TRUE(advance->GetForceGroup()->Contains(coyB));
    EXPECT_EQ(advance->GetFacing(), Point(5000, 5000).AngleTo(Point(6000, 5000)));
}

TEST_F(AttackSchedule, ASlipThatTheMiddleCannotTakeGoesToTheTop)
{
    // The headquarters orders the tank company, the company its first
    // platoon; the company's plan has no slack before its order's end, so the
    // headquarters' plan takes the delay and both orders move.
    ScenTask* toCompany = Task(plan, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA}, kTaskCurrent);
    ScenMissionPlan* middle = scentest::AddSubordinatePlan(*toCompany);
    ScenTask* toPlatoon = Task(middle, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {pl1}, kTaskCurrent);
    ScenMissionPlan* low = scentest::AddSubordinatePlan(*toPlatoon);
    ScenTask* lowMission = low->GetMissionTask();
    // This is the low plan's own mission, which the fixture's SetUp did not touch, so its H hour
    // has to be cleared here.
    lowMission->SetHHourTime(lowMission->GetStartTime());
    ScenTask* lowFup = Task(low, kTaskReorg, kPlanTaskFUPReorg, kNow, kNow + 10, {pl1});
    ScenTask* lowAssault = Task(low, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {pl1});
    Durations(0, 60, 80);
    // Both ends are read before the call because the layout moves them; an equal shift of 39
    // minutes shows that the delay passed through the middle plan unchanged.
    const ZRDateTime companyEnd = toCompany->GetEndTime();
    const ZRDateTime platoonEnd = toPlatoon->GetEndTime();
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(low, lowFup, lowAssault, nullptr, option, noFollowOn, nullptr), 0);
    EXPECT_EQ(toPlatoon->GetEndTime(), platoonEnd + ZRDuration(39));
    EXPECT_EQ(toCompany->GetEndTime(), companyEnd + ZRDuration(39));
}

TEST(AttackScheduleWindow, CompressionOrderAndMinimums)
{
    AttackPhaseSchedule s;
    s.earliest = ZRDateTime(100);
    s.startAt = ZRDateTime(100);
    s.end = ZRDateTime(169);
    s.hasAdvance = false;
    s.fup.duration = ZRDuration(4);
    s.fup.minimum = ZRDuration(4);
    s.assault.duration = ZRDuration(67);
    bool noFollowOn = false;
    // The window is 70: one minute comes off the assault, none off a
    // 4-minute FUP whose minimum is 4.
    ASSERT_EQ(PlanAttack::ScheduleFromStart(s, nullptr, nullptr, noFollowOn), 0);
    EXPECT_EQ(s.fup.duration, ZRDuration(4));
    // Minutes 100 to 169 make 70, and 4 + 67 = 71 are wanted. No follow-on task is given, hence
    // noFollowOn becomes true.
    EXPECT_EQ(s.assault.duration, ZRDuration(66));
    EXPECT_TRUE(noFollowOn);
    EXPECT_EQ(s.end, ZRDateTime(169));

    // Lacking as much as the whole assault is lack of time.
    AttackPhaseSchedule t = s;
    t.fup.duration = ZRDuration(4);
    t.assault.duration = ZRDuration(10);
    // The FUP is already at its minimum and there is no advance, so taking 10 minutes would leave
    // an assault of 0. That is refused with 4 instead of being scheduled.
    EXPECT_EQ(PlanAttack::CompressToWindow(t, nullptr, nullptr, ZRDuration(10), noFollowOn), 4);
}

TEST_F(AttackSchedule, AFollowOnIsShortenedBeforeAnythingElse)
{
    AttackPhaseSchedule s;
    s.followOn.duration = ZRDuration(30);
    s.fup.duration = ZRDuration(20);
    s.fup.minimum = ZRDuration(10);
    s.assault.duration = ZRDuration(30);
    s.hasAdvance = false;
    ASSERT_EQ(PlanAttack::CompressToWindow(s, nullptr, follow, ZRDuration(29), noFollowOn), 0);
    // Thirty minus 29 leaves one minute, which still counts as a follow-on.
    EXPECT_EQ(s.followOn.duration, ZRDuration(1));
    EXPECT_FALSE(noFollowOn);
    ASSERT_EQ(PlanAttack::CompressToWindow(s, nullptr, follow, ZRDuration(6), noFollowOn), 0);
    EXPECT_TRUE(noFollowOn);
    // Of the 6 minutes now lacking, the last follow-on minute gives 1 and the FUP the other 5, 20
    // down to 15, above its minimum of 10.
    EXPECT_EQ(s.fup.duration, ZRDuration(15));
}

TEST_F(AttackSchedule, AnOrderedAttackShortOfTimeAsksItsAssignerToSlip)
{
    // The headquarters' own attack orders the company's: the company's plan
    // lacks 40 minutes beyond the order's end and the headquarters' plan,
    // its own order, takes them on.
    ScenTask* order = Task(plan, kTaskAttack, kPlanTaskAttack, kNow, kNow + 100, {coyA}, kTaskCurrent);
    ScenMissionPlan* sub = scentest::AddSubordinatePlan(*order);
    // The delay can only travel upward if the subordinate plan knows who gave the order and which
    // task it came from, so both are confirmed before the layout.
    ASSERT_EQ(sub->GetObjectiveTask()->GetAssigner(), hq);
    ASSERT_EQ(sub->GetBossTask(), order);
    ScenTask* subMission = sub->GetMissionTask();
    subMission->SetHHourTime(subMission->GetStartTime());
    ScenTask* subFup = Task(sub, kTaskReorg, kPlanTaskFUPReorg, kNow, kNow + 10, {coyA});
    ScenTask* subAssault = Task(sub, kTaskAssault, kPlanTaskAssault, kNow, kNow + 10, {coyA});
    Durations(0, 60, 80);
    const ZRDateTime orderEnd = order->GetEndTime();
    ASSERT_EQ(PlanAttack::ScheduleAttackPhases(sub, subFup, subAssault, nullptr, option, noFollowOn, nullptr), 0);
    EXPECT_EQ(order->GetEndTime(), orderEnd + ZRDuration(39));
    // Until the slip is written back into the objective the company's own
    // window stays, and its assault is cut to it.
    EXPECT_EQ(subAssault->GetEndTime(), subMission->GetEndTime());
}

} // namespace
