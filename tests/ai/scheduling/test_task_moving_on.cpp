// Finishing a task, starting the next one and filling the wait between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchedulingFixture.h"
#include "SlippageFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReport.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/ZRFormationType.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/units/ForceGroupValues.h"

namespace {

using namespace schedtest;

class TaskMovingOnTest : public SchedulingTest {
protected:
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }

    // Links the task and the formation in both directions and registers the formation in the
    // database. The raw pointer returned is not enough to look at the formation once a finish or
    // start may have dropped it; tests that do so take a CPtr first.
    ScenForceFormation* GiveFormation(ScenTask* task)
    {
        auto* formation = new ScenForceFormation();
        db.Add(formation);
        formation->SetTask(task);
        task->SetFormation(formation);
        return formation;
    }
};

// The weight is the side's factor times the setting, cut further by the unit's own factor while
// the ammunition level is below 1. At level 0.5 that is 0.75 * 0.5 * 0.8 = 0.3, and at a full
// level 0.75 * 0.8 = 0.6. A level of zero or less gives zero, and one above 1 gives no more than a
// full one.
TEST_F(TaskMovingOnTest, TheAttackSupplyWeightTakesTheUnitsFactorOnlyBelowAFullLevel)
{
    hq->SetAttackSupplyFactor(CPodFloat(0.5));
    auto* side = new ScenSide();
    db.Add(side);
    hq->SetSide(side);
    side->SetAttackSupplyFactor(CPodFloat(0.75));
    const CPodFloat sideFactor(0.75);
    const CPodFloat setting(0.8);
    struct Case {
        double level;
        CPodFloat expected;
    };
    const Case cases[] = {
        {0.0, CPodFloat()},
        {-0.25, CPodFloat()},
        {0.5, sideFactor * CPodFloat(0.5) * setting},
        {1.0, sideFactor * setting},
        {1.5, sideFactor * setting},
    };
    for (const Case& c : cases) {
        ForceGroupValues values;
        values.ammoLevel = CPodFloat(c.level);
        EXPECT_EQ(Hq().GetAttackSupplyWeight(values, setting), c.expected) << c.level;
    }
}

TEST_F(TaskMovingOnTest, ATaskCompletedEarlyEndsNowAndLosesItsFormationAndEvent)
{
    ScenMissionPlan* plan = Mission(kTaskHold);
    // The task is marked current although its start is still 30 minutes off, so finishing it must
    // pull the start back as well as the end; otherwise it would end before it began.
    ScenTask* task = Task(plan, kTaskHold, 0, kNow + 30, kNow + 90, {}, kTaskCurrent);
    task->SetStartAtTime(ZRDateTime(kNow + 40));
    ScenForceFormation* formation = GiveFormation(task);
    // Keeps a handle on the formation across the finish, since IsLive is asked about the raw
    // pointer afterwards.
    CPtr<ScenForceFormation> held(formation);

    Hq().FinishTask(task, 1, 0, 1);
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
    EXPECT_EQ(task->GetStartTime(), ZRDateTime(kNow));
    EXPECT_EQ(task->GetEndTime(), ZRDateTime(kNow));
    EXPECT_EQ(task->GetHHourTime(), task->GetStartTime());
    EXPECT_EQ(task->GetStartAtTime(), ZRDateTime(kNow));
    EXPECT_EQ(task->GetFormation(), nullptr);
    EXPECT_FALSE(IsLive(formation));

    // A second finish changes nothing more.
    Hq().FinishTask(task, 1, 7, 0);
    EXPECT_EQ(task->GetStatus(), kTaskCompleted);
}

TEST_F(TaskMovingOnTest, AnAbandonedTaskKeepsItsTimesAndAnotherUnitsTaskKeepsItsFormation)
{
    ScenMissionPlan* plan = Mission(kTaskAttack);
    ScenTask* own = Task(plan, kTaskAssault, 3, kNow - 10, kNow + 60, {}, kTaskCurrent);
    // Reason 36 abandons the Assault here. Its end stays at kNow + 60, whereas a completed task
    // has its end brought in to now.
    Hq().FinishTask(own, 1, 36, 0);
    EXPECT_EQ(own->GetStatus(), kTaskAbandoned);
    EXPECT_EQ(own->GetEndTime(), ZRDateTime(kNow + 60));

    ScenTask* theirs = Task(plan, kTaskMove, 0, kNow - 10, kNow + 60, {coyA}, kTaskCurrent);
    ScenForceFormation* formation = GiveFormation(theirs);
    // The headquarters finishes a task whose force is the company. The status changes, but the
    // formation is left in place, as it is dropped only with the unit's own task.
    Hq().FinishTask(theirs, 1, 0, 2);
    EXPECT_EQ(theirs->GetStatus(), kTaskCompleted);
    EXPECT_EQ(theirs->GetFormation(), formation);
}

// A report needs the whole chain set up below: the unit in the command, the command given to the
// player, and the unit marked as being in a player plan.
TEST_F(TaskMovingOnTest, ThePlayerHearsOfAFinishedTaskUnlessTheUnitSitsOnItsOwnHold)
{
    auto* command = new ScenCommand();
    db.Add(command);
    ScenCommand::SetCommandInTree(hq, command);
    auto* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetName("Player");
    player->SetCommand(command);
    hq->SetInPlayerPlan(true);
    struct Case {
        const char* name;
        int reason;
        bool onOwnHold;
        const char* text; // null: no report
    };
    const Case cases[] = {
        // A finished attack is a success, not an abandonment.
        {"reason 36", 36, false, "Sir, 'HQ' has completed its Assault task."},
        {"no route", 5, false, "Sir, 'HQ' has abandoned its Assault task - no valid route!"},
        {"completed", 0, false, "Sir, 'HQ' has"},
        {"on its own Hold", 5, true, nullptr},
    };
    for (const Case& c : cases) {
        ScenMissionPlan* plan = Mission(kTaskAttack);
        ScenTask* assault = Task(plan, kTaskAssault, kPlanTaskAssault, kNow - 10, kNow + 60, {}, kTaskCurrent);
        if (c.onOwnHold) {
            ScenMissionPlan* hold = Mission(kTaskHold);
            // The silent case rests on the Hold being the unit's own plan and not one handed down,
            // so this is checked before the finish.
            ASSERT_TRUE(hold->IsSelfAssigned());
            hq->SetCurrentTaskRef(Task(hold, kTaskHold, kPlanTaskUnspecified, kNow - 10, kNow + 60, {}, kTaskCurrent));
        } else {
            hq->SetCurrentTaskRef(assault);
        }
        // Reports pile up on the same player over the cases, so each case compares with the count
        // just before its own finish.
        const size_t before = player->GetReports().size();
        Hq().FinishTask(assault, 1, c.reason, 1);
        if (!c.text) {
            EXPECT_EQ(player->GetReports().size(), before) << c.name;
        } else {
            ASSERT_EQ(player->GetReports().size(), before + 1) << c.name;
            const std::string text = player->GetReports().back()->GetText();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a test for a prefix.
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.name << ": " << text;
        }
        hq->SetCurrentTaskRef(nullptr);
    }
    hq->SetInPlayerPlan(false);
}

// Each task that must be passed over would otherwise win or confuse the choice: the completed one
// starts at kNow + 5 and the company's at kNow + 10, both ahead of the right answer at kNow + 20.
// Of the two that start at kNow + 20, the one added first is taken.
TEST_F(TaskMovingOnTest, TheNextPlanTaskIsTheUnitsRunningTaskThatStartsFirst)
{
    ScenMissionPlan* plan = Mission(kTaskDefend);
    Task(plan, kTaskMove, 0, kNow - 60, kNow - 1, {}, kTaskCurrent);              // over
    ScenTask* later = Task(plan, kTaskDefend, 0, kNow + 50, kNow + 90);
    Task(plan, kTaskDefend, 0, kNow + 10, kNow + 90, {coyA});                     // another unit's
    ScenTask* first = Task(plan, kTaskDefend, 0, kNow + 20, kNow + 90);
    Task(plan, kTaskDefend, 0, kNow + 20, kNow + 90);                            // a tie
    Task(plan, kTaskDefend, 0, kNow + 5, kNow + 90, {}, kTaskCompleted);          // finished
    EXPECT_EQ(Hq().FindNextPlanTask(plan), first);
    first->SetStatus(kTaskAbandoned);
    EXPECT_NE(Hq().FindNextPlanTask(plan), first);
    // The other task at kNow + 20 is still open, so the one at kNow + 50 must not be chosen yet.
    EXPECT_NE(Hq().FindNextPlanTask(plan), later);
    EXPECT_EQ(Hq().FindNextPlanTask(nullptr), nullptr);
}

// The filler leaves no overlap on either side. The ended task runs to kNow, so the Hold starts at
// kNow + 1; the next task starts at kNow + 45, so the Hold ends at kNow + 44. It stands where the
// unit is now, not where either task was to take it.
TEST_F(TaskMovingOnTest, TheFillerHoldsFromTheNextMinuteUntilJustBeforeTheNextTask)
{
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
    hq->SetLocation(Point(3000, 3100));
    ScenTask* ended = Task(plan, kTaskMove, 0, kNow - 60, kNow, {}, kTaskCurrent);
    ScenTask* next = Task(plan, kTaskDefend, 0, kNow + 45, kNow + 90);

    ScenTask* filler = Hq().CreateFillerHoldTask(ended, next);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->GetType(), kTaskHold);
    EXPECT_EQ(filler->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(filler->GetLocation(), Point(3000, 3100));
    EXPECT_EQ(filler->GetStartTime(), ZRDateTime(kNow + 1));
    EXPECT_EQ(filler->GetEndTime(), ZRDateTime(kNow + 44));
    EXPECT_EQ(filler->GetHHourTime(), ZRDateTime(kNow + 1));
    EXPECT_EQ(filler->GetMissionPlan(), plan);

    // Without a next task it holds to the mission's end.
    ScenTask* last = Hq().CreateFillerHoldTask(ended, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetEndTime(), plan->GetMissionTask()->GetEndTime());
}

// The way-points pruned belong to the plan's objective task, although the call is given the move.
// Only the unit's present location counts: far away at (9000, 9000) nothing goes, and at (2500,
// 2500) the first point is dropped and (6000, 6000) moves up to index 0.
TEST_F(TaskMovingOnTest, AReachedFirstWaypointOfTheObjectiveIsPruned)
{
    ScenMissionPlan* plan = Mission(kTaskMove);
    ScenTask* objective = plan->GetObjectiveTask();
    objective->LoadWaypoints({Point(2500, 2500), Point(6000, 6000)});
    ScenTask* move = Task(plan, kTaskMove, 0, kNow - 10, kNow + 60, {}, kTaskCurrent);

    hq->SetLocation(Point(9000, 9000));
    Hq().PruneReachedWaypoints(move);
    EXPECT_EQ(objective->GetWaypointCount(), 2);

    hq->SetLocation(Point(2500, 2500));
    Hq().PruneReachedWaypoints(move);
    ASSERT_EQ(objective->GetWaypointCount(), 1);
    EXPECT_EQ(objective->GetWaypoint(0), Point(6000, 6000));
    // The last way-point always stays.
    Hq().PruneReachedWaypoints(move);
    EXPECT_EQ(objective->GetWaypointCount(), 1);
}

// With no subordinates there is nobody to send orders to, so the event list stays empty and the
// formation is dropped even though the task has a formation type. Starting the task also makes its
// future plan current.
TEST_F(TaskMovingOnTest, AUnitAloneStartsItsTaskWithoutOrdersAndWithoutAFormation)
{
    ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kFuture);
    ScenTask* task = Task(plan, kTaskHold, 0, kNow, kNow + 90);
    task->SetFormationType(kFormationInSitu);
    ScenForceFormation* formation = GiveFormation(task);
    CPtr<ScenForceFormation> held(formation);
    // The factor waits on the task until the start, which applies it to the unit's cohesion: 0.8 *
    // 0.5 = 0.4. It then goes back to 1.0, so that the same cut is not taken twice.
    Hq().SetCohesionFactor(task, CPodFloat(0.5));
    hq->SetCohesion(CPodFloat(0.8));

    ScenPlanScheduling::OrdersEventList events;
    Hq().StartNextTask(task, events, 1, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(hq->GetCurrentTask(), task);
    EXPECT_EQ(task->GetFormation(), nullptr);
    EXPECT_FALSE(IsLive(formation));
    EXPECT_FALSE(task->GetScheduleFlag());
    EXPECT_EQ(Hq().GetCohesionFactor(task), CPodFloat(1.0));
    EXPECT_LE(hq->GetCohesion(), CPodFloat(0.4));
    EXPECT_EQ(task->GetVersionTime(), ZRDateTime(kNow));
}

} // namespace

namespace {

using namespace schedtest;

// Adds nothing to the fixture; it only gives the tests below a suite name of their own.
class MovingOnTest : public TaskMovingOnTest {};

// A next task that is not due waits behind a Hold filler, unless it is a
// Move (or Reorg, bridge, Reserve) whose preceding tasks have all ended:
// that one starts at the next minute.
TEST_F(MovingOnTest, ANextTaskNotYetDueIsFilledOrBroughtForward)
{
    struct Case {
        int nextType;
        bool precedingRunning;
        bool filled;
    };
    const Case cases[] = {
        {kTaskDefend, false, true},
        {kTaskMove, false, false},
        {kTaskReorg, false, false},
        {kTaskMove, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nextType << " " << c.precedingRunning);
        ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
        ScenTask* ended = Task(plan, kTaskHold, 0, kNow - 60, kNow, {}, kTaskCurrent);
        ScenTask* next = Task(plan, c.nextType, 0, kNow + 45, kNow + 90);
        if (c.precedingRunning) {
            ScenTask* other = Task(plan, kTaskDefend, 0, kNow - 10, kNow + 30, {coyA}, kTaskCurrent);
            // The link is set from both ends. The other task runs until kNow + 30, so the Move may
            // not be brought forward and the wait is filled as it is for a Defend.
            next->AddPrecedingTask(other);
            other->AddFollowingTask(next);
        }
        hq->SetCurrentTask(ended);
        // The order matters: the ended task is made the unit's current one, then finished, and
        // only then does ContinueAfterTask look for what follows it.
        Hq().FinishTask(ended, 1, 0, 0);
        ScenTask* started = nullptr;
        Hq().ContinueAfterTask(ended, &started, 1, false);
        ScenTask* current = hq->GetCurrentTask();
        ASSERT_NE(current, nullptr);
        if (c.filled) {
            EXPECT_EQ(current->GetType(), kTaskHold);
            EXPECT_NE(current, ended);
            // One minute before the next task's start, which is itself left at kNow + 45.
            EXPECT_EQ(current->GetEndTime(), ZRDateTime(kNow + 44));
            EXPECT_EQ(next->GetStartTime(), ZRDateTime(kNow + 45));
        } else {
            EXPECT_EQ(current, next);
            // Brought forward from kNow + 45 to the minute after the ended task, with the H-hour
            // moved along with the start.
            EXPECT_EQ(next->GetStartTime(), ZRDateTime(kNow + 1));
            EXPECT_EQ(next->GetHHourTime(), ZRDateTime(kNow + 1));
        }
        EXPECT_EQ(current->GetStatus(), kTaskCurrent);
        // Cleared so that the next case does not begin with this case's task as the unit's current
        // one.
        hq->SetCurrentTask(nullptr);
    }
}

// Finishing the advance to the assembly point finishes the other forces'
// moves that end near the reorganisation there; the approaches to the
// reserve and moves farther off go on.
TEST_F(MovingOnTest, TheAdvanceToTheAssemblyPointFinishesTheMovesEndingNearItsReorg)
{
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
    ScenTask* ended = Keep(Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow, {}, kTaskCurrent));
    ScenTask* reorg = Task(plan, kTaskReorg, kPlanTaskFUPReorg, kNow + 60, kNow + 90);
    const Point point(6000, 6000);
    // The distances are measured to this point. The cases lie 400, 450, 600 and 100 away: the
    // first two fall inside the limit of 500, the third is outside it, and the last is the nearest
    // of all but is spared for its plan task type.
    reorg->LoadWaypoints({point});
    struct Case {
        const char* name;
        int planTaskType;
        Point at;
        int status;
        int expected;
    };
    const Case cases[] = {
        {"within 500", kPlanTaskUnspecified, Point(6400, 6000), kTaskCurrent, kTaskCompleted},
        {"a future one within 500", kPlanTaskUnspecified, Point(6000, 5550), kTaskFuture, kTaskCompleted},
        {"farther off", kPlanTaskUnspecified, Point(6000, 6600), kTaskCurrent, kTaskCurrent},
        {"the approach to the reserve", kPlanTaskAdvanceToReserve, Point(6100, 6000), kTaskCurrent, kTaskCurrent},
    };
    std::vector<ScenTask*> moves;
    for (const Case& c : cases) {
        // The moves belong to the other company, so they are finished by the headquarters' advance
        // and not by their own unit. They are added in the order of the cases, which lets the
        // check at the end pair them by index.
        moves.push_back(Keep(Task(plan, kTaskMove, c.planTaskType, kNow - 30, kNow + 120, {coyB}, c.status)));
        moves.back()->LoadWaypoints({c.at});
    }
    hq->SetCurrentTask(ended);
    Hq().FinishTask(ended, 1, 0, 0);
    ScenTask* started = nullptr;
    Hq().ContinueAfterTask(ended, &started, 1, false);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves[i]->GetStatus(), cases[i].expected) << cases[i].name;
    hq->SetCurrentTask(nullptr);
}

// A Move mission whose aim is not reached yet goes on with its next task
// rather than being planned again.
TEST_F(MovingOnTest, AMoveMissionNotYetAchievedMovesOnToItsNextTask)
{
    ScenMissionPlan* plan = Mission(kTaskMove, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
    // The test depends on this: were the mission already achieved, going on to the next task would
    // not show what is meant here.
    ASSERT_FALSE(plan->GetMissionTask()->IsAchieved());
    ScenTask* ended = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow - 60, kNow, {}, kTaskCurrent));
    // Starts at kNow and so is due at once; neither a filler nor an earlier start is involved.
    ScenTask* next = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 120));
    hq->SetCurrentTask(ended);
    Hq().FinishTask(ended, 1, 0, 0);
    ScenTask* started = nullptr;
    Hq().ContinueAfterTask(ended, &started, 1, false);
    EXPECT_EQ(hq->GetCurrentTask(), next);
    EXPECT_EQ(next->GetStatus(), kTaskCurrent);
    // Still the same plan, which shows that the unit moved on within it and was not given a new
    // one.
    EXPECT_EQ(next->GetMissionPlan(), plan);
    hq->SetCurrentTask(nullptr);
}

// The fixture has no map, so no route joins the unit to a point away from it:
// the search reports the two as unconnected.
TEST_F(MovingOnTest, AMoveWithoutARouteIsUnreachableAndTakesNoStep)
{
    ScenMissionPlan* plan = Mission(kTaskMove, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
    ScenTask* move = Keep(Task(plan, kTaskMove, kPlanTaskMove, kNow, kNow + 120));
    move->LoadWaypoints({hq->GetLocation() + Point(3000, 0)});
    // A marker one minute in the past. If the start went on to the unit's step it would overwrite
    // this time, so finding it unchanged below shows that the start stopped early.
    hq->SetStepTime(ZRDateTime(kNow - 1));
    ScenPlanScheduling::OrdersEventList events;
    // The failure comes after the task has been taken up: it is already current and is the unit's
    // current task when 25 is returned, but it has no event to carry it on. A caller must not read
    // a non-zero answer as a task left untouched.
    EXPECT_EQ(Hq().StartNextTask(move, events, 0, 0), 25);
    EXPECT_EQ(move->GetRouteStatus(), 4);
    EXPECT_EQ(move->GetStatus(), kTaskCurrent);
    EXPECT_EQ(hq->GetCurrentTask(), move);
    EXPECT_EQ(hq->GetDate(ScenRealForce::kStep), ZRDateTime(kNow - 1)) << "no upkeep";
    EXPECT_EQ(move->GetTaskEvent(), nullptr);
    hq->SetCurrentTask(nullptr);
}

// Orders that only refresh earlier ones go down as such and stamp the task as
// a minor change, unless the start lays out a new formation: then the
// subordinates must take the new layout in full.
TEST_F(MovingOnTest, ANewFormationTurnsARefreshIntoFullOrders)
{
    struct Case {
        const char* name;
        int formationType;
        int expectedRevision;
        bool major;
    };
    const Case cases[] = {
        {"no formation", kFormationNone, 1, false},
        {"a new formation", kFormationLine, 0, true},
    };
    for (const Case& c : cases) {
        ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kNow + 400);
        ScenTask* task = Keep(Task(plan, kTaskDefend, kPlanTaskUnspecified, kNow, kNow + 90, {hq, coyA, coyB}));
        task->SetFormationType(c.formationType);
        // Stamped in the past and before the counts are read, so that the new stamp at kNow and
        // the rise in the counts can only come from the start itself.
        task->SetVersionStamp(ZRDateTime(kNow - 5), false);
        const int major = task->GetMajorVersionCount();
        const int versions = task->GetVersionCount();
        ScenPlanScheduling::OrdersEventList events;
        Hq().StartNextTask(task, events, 1, 0);
        ASSERT_FALSE(events.empty()) << c.name;
        for (const auto& event : events) {
            ASSERT_TRUE(event) << c.name;
            EXPECT_EQ(event->GetRevisionFlag(), c.expectedRevision) << c.name;
            EXPECT_TRUE(event->HasBossTask(task)) << c.name;
        }
        EXPECT_EQ(task->GetFormation() != nullptr, c.major) << c.name;
        EXPECT_EQ(task->GetMajorVersionCount(), c.major ? major + 1 : major) << c.name;
        EXPECT_GT(task->GetVersionCount(), versions) << c.name;
        EXPECT_EQ(task->GetVersionTime(), ZRDateTime(kNow)) << c.name;
        // The events are cancelled before the list goes out of scope, so that orders of one case
        // are not left pending in the next.
        for (const auto& event : events)
            if (event)
                event->Cancel();
        hq->SetCurrentTask(nullptr);
    }
}

} // namespace

namespace {

using slippagetest::Log;
using slippagetest::SlippageTest;

// The company's Assault TX in its Attack mission C has taken the objective;
// its Final Reorg follows.
class AssaultEndTest : public SlippageTest {
public:
    // The base set-up comes first because it builds the tasks and units changed here. Putting the
    // company on the mission's own location is what lets the Attack count as achieved, which the
    // test asserts before it relies on it.
    void SetUp() override
    {
        SlippageTest::SetUp();
        mission = c->GetMissionTask();
        mission->SetType(kTaskAttack);
        tx->SetType(kTaskAssault);
        tx->SetPlanTaskType(kPlanTaskAssault);
        tx->SetStatus(kTaskCurrent);
        tx->SetStartTime(At(-30));
        tx->SetEndTime(At(30));
        coy->SetLocation(mission->GetLocation());
        coy->SetCurrentTaskRef(tx);
    }

    ScenTask* mission = nullptr;
};

// An achieved mission does not sit out the wait. With the Final Reorg at minute 61 the slack is 61
// - 1 = 60, so the mission ends 60 minutes sooner and the reorg is shifted whole, from 61-200 to
// 1-140, followed by one replan. With the reorg at minute 1 there is no slack: the mission's end
// stays and the company simply starts the reorg.
TEST_F(AssaultEndTest, ATakenObjectiveBringsTheMissionEndInByTheFinalReorgsSlack)
{
    struct Case {
        const char* name;
        int reorgStart;
        int slack; // 0: the unit moves on
    };
    // The slack is the wait before the Final Reorg: its start less a minute.
    const Case cases[] = {{"an hour's wait", 61, 60}, {"due next minute", 1, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScenTask* reorg = Task(c, coy, test.reorgStart, 200, kTaskFuture, kTaskDefend, kPlanTaskFinalReorg);
        ASSERT_TRUE(mission->IsAchieved());
        // Read anew on each pass, since the first case has already brought the end in by an hour.
        const ZRDateTime end = mission->GetEndTime();
        log.clear();
        coy->GetPlanScheduling()->FinishTask(tx, 1, 0, 0);
        ScenTask* started = nullptr;
        coy->GetPlanScheduling()->ContinueAfterTask(tx, &started, 1, false);
        if (test.slack) {
            EXPECT_EQ(mission->GetEndTime(), end - ZRDuration(test.slack));
            EXPECT_EQ(reorg->GetStartTime(), At(1));
            EXPECT_EQ(reorg->GetEndTime(), At(200 - test.slack));
            EXPECT_EQ(log, (Log{"Replan A Coy 1 0 0"}));
        } else {
            EXPECT_EQ(mission->GetEndTime(), end);
            EXPECT_EQ(coy->GetCurrentTask(), reorg);
        }
        // Again for the next case.
        reorg->SetStatus(kTaskCompleted);
        tx->SetStatus(kTaskCurrent);
        coy->SetCurrentTaskRef(tx);
    }
}

} // namespace
