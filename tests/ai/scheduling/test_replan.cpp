// Re-planning: the orders a headquarters sends down, the unit's choice of its
// next task with its Hold fillers, and the orders of the mission candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/scheduling/ScenMissionCandidate.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/ScenarioBuilderPlans.h"
#include "SchedulingFixture.h"

using namespace schedtest;

namespace {

// Wraps plain pointers in the list type the scheduling returns, so that a result can be compared
// in one step, order included.
std::vector<CPodPtr<ScenMissionPlan>> Plans(std::initializer_list<ScenMissionPlan*> plans)
{
    std::vector<CPodPtr<ScenMissionPlan>> list;
    for (ScenMissionPlan* plan : plans)
        list.emplace_back(plan);
    return list;
}

// The event's boss tasks in the order it carries them. The tests compare this order, so it must
// not be sorted here.
std::vector<const ScenTask*> Carried(const ScenReceiveOrdersEvent& event)
{
    std::vector<const ScenTask*> tasks;
    for (const BossTaskVersion& entry : event.GetBossTaskVersions())
        tasks.push_back(entry.task.Get());
    return tasks;
}

} // namespace

// These tests look at hq's scheduling: what it sends down and which task it takes up itself. All
// units stand at one point, so a test that cares about distance or place has to set it.
class ReplanningTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }
    // Asks without a filter, so the result is the current plans in op plan order. It is a
    // snapshot: plans added or ended afterwards need a new call.
    std::vector<CPodPtr<ScenMissionPlan>> Current()
    {
        std::vector<CPodPtr<ScenMissionPlan>> plans;
        Hq().GetCurrentMissionPlans(plans);
        return plans;
    }
};

// A pass's orders are found by receiver through the list's index, which must
// answer as a walk from the back would through a random sequence of changes:
// orders added (some without a receiver), a listed event given another
// receiver or its first one, a unit's entry given another unit, the list
// cleared, and a change the index does not read.
TEST_F(ReplanningTest, TheOrdersFoundByReceiverAreTheLastOnesThroughRandomChanges)
{
    std::vector<ScenRealForce*> receivers(units.begin(), units.end());
    for (int n = 0; n < 3; ++n)
        receivers.push_back(scentest::AddCommandTree(db, {{estab.alliedPlatoon, -1, "Extra"}})[0]);
    // The last three receivers are the extras made above. Only these are ever replaced, so the
    // fixture's own units stay intact.
    std::vector<ScenRealForce*> removable(receivers.end() - 3, receivers.end());
    // A fixed seed makes each run take the same steps, which the two count checks at the end rely
    // on.
    std::mt19937 random(77);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    // One draw in eight gives no receiver, so the lookup for null has something to find as well.
    auto anyReceiver = [&]() -> ScenRealForce* {
        return pick(8) == 0 ? nullptr : receivers[pick(receivers.size())];
    };
    // Keeps the events alive after the list is cleared.
    std::vector<CPtr<ScenReceiveOrdersEvent>> made;
    std::vector<CPtr<ScenRealForce>> replaced;
    ScenPlanScheduling::OrdersEventList events;
    int found = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const size_t change = pick(20);
        // Of 20 values, 0 to 11 add an event, 12 to 15 change a receiver, 16 may replace a unit
        // and 17 may clear the list. A 16 or 17 that fails its second draw falls through to the
        // flag change. An empty list forces an add, because the other branches pick an entry and a
        // draw from zero entries would divide by zero.
        if (change < 12 || events.empty()) {
            CPtr<ScenReceiveOrdersEvent> event(new ScenReceiveOrdersEvent());
            db.Add(event.Get());
            // With no receiver drawn the setter is not called, so the event enters the list
            // without one and may get its first later.
            if (ScenRealForce* receiver = anyReceiver())
                event->SetReceiver(receiver);
            made.push_back(event);
            events.push_back(event.Get());
        } else if (change < 16) {
            events[pick(events.size())]->SetReceiver(anyReceiver());
        } else if (change == 16 && !removable.empty() && pick(4) == 0) {
            // A second add of its key: the unit's orders now name the newcomer.
            ScenRealForce* gone = removable.back();
            removable.pop_back();
            replaced.emplace_back(gone);
            auto* newcomer = new ScenRealForce();
            // Taking over the old unit's id before the add is what makes this a second add of the
            // same key.
            newcomer->SetObjectID(gone->GetObjectID());
            db.Add(newcomer);
            *std::find(receivers.begin(), receivers.end(), gone) = newcomer;
        } else if (change == 17 && pick(10) == 0) {
            // Only the list is emptied. The index must then answer null for every unit until new
            // events arrive.
            events.clear();
        } else {
            // The revision flag has no bearing on the receiver, so answers must stay the same
            // after it changes.
            events[pick(events.size())]->SetRevisionFlag(int(pick(2)));
        }
        // Gathered anew in each step, since a replaced unit changes the receivers. Null is asked
        // for too.
        std::vector<const ScenRealForce*> asked(receivers.begin(), receivers.end());
        asked.push_back(nullptr);
        for (const ScenRealForce* unit : asked) {
            // The slow reference answer: walking from the back, the first match is the last event
            // added for that unit.
            ScenReceiveOrdersEvent* walked = nullptr;
            for (size_t i = events.size(); i-- > 0 && !walked;)
                if (events[i]->GetReceiver() == unit)
                    walked = events[i];
            ASSERT_EQ(ScenPlanScheduling::FindOrdersEvent(unit, events), walked) << (unit ? unit->GetName() : "none");
            // Only finds for a real unit count, so matches on null cannot satisfy the threshold at
            // the end.
            found += walked && unit ? 1 : 0;
        }
    }
    EXPECT_GT(found, 2000);
    EXPECT_TRUE(removable.empty()) << "every extra unit should have been replaced";
    // Goes through every event made, including those that a clear dropped from the list, so that
    // none still names a unit.
    for (ScenReceiveOrdersEvent* event : made)
        event->SetReceiver(nullptr);
}

TEST_F(ReplanningTest, CurrentPlansKeepOpPlanOrderAndTheFilter)
{
    ScenMissionPlan* a = Mission(kTaskHold);
    Mission(kTaskHold, ScenMissionPlan::kFuture);
    ScenMissionPlan* c = Mission(kTaskDefend);
    EXPECT_EQ(Current(), Plans({a, c}));
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    const auto onlyC = Plans({c});
    Hq().GetCurrentMissionPlans(plans, &onlyC);
    EXPECT_EQ(plans, Plans({c}));
    const auto none = Plans({});
    // An empty filter lets everything through, just as a null one does. The result also replaces
    // what the list held: it still contained c from the call before.
    Hq().GetCurrentMissionPlans(plans, &none);
    EXPECT_EQ(plans, Plans({a, c}));
}

TEST_F(ReplanningTest, EachSubordinateGetsOneEventWithItsTasksInPlanOrder)
{
    ScenMissionPlan* first = Mission(kTaskHold);
    ScenMissionPlan* second = Mission(kTaskDefend);
    ScenTask* a1 = Task(first, kTaskHold, 0, kNow, kNow + 100, {coyA});
    ScenTask* b1 = Task(first, kTaskHold, 0, kNow, kNow + 100, {coyB});
    // The next two tasks must not show up in an event: one is the headquarters' own, the other is
    // completed.
    Task(first, kTaskHold, 0, kNow, kNow + 100, {hq});
    Task(first, kTaskHold, 0, kNow, kNow + 100, {coyB}, kTaskCompleted);
    ScenTask* a2 = Task(second, kTaskDefend, 0, kNow + 100, kNow + 200, {coyA});
    ScenPlanScheduling::OrdersEventList events;
    Hq().IssueSubordinateOrders(events, Current(), 0, 0, false);
    // Three open tasks for two subordinates make two events. A Company's covers both plans, and
    // the events stand in the order in which the receivers' tasks first appear.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->GetReceiver(), coyA);
    EXPECT_EQ(Carried(*events[0]), (std::vector<const ScenTask*>{a1, a2}));
    EXPECT_EQ(events[1]->GetReceiver(), coyB);
    EXPECT_EQ(Carried(*events[1]), (std::vector<const ScenTask*>{b1}));
    EXPECT_EQ(events[0]->GetSender(), hq);
    EXPECT_EQ(events[0]->GetSource(), ScenReceiveOrdersEvent::kSenderPlan);
    EXPECT_EQ(ScenPlanScheduling::FindOrdersEvent(coyB, events), events[1]);
    EXPECT_EQ(ScenPlanScheduling::FindOrdersEvent(pl1, events), nullptr);

    // Changed-only: just the task stamped this minute.
    for (ScenTask* task : {a1, b1, a2})
        task->SetVersionStamp(ZRDateTime(kNow - 10), false);
    a2->SetVersionStamp(ZRDateTime(kNow), true);
    // The same list goes in with its two events still inside and comes back with one, so the call
    // starts it afresh.
    Hq().IssueSubordinateOrders(events, Current(), 1, 0, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetReceiver(), coyA);
    EXPECT_EQ(Carried(*events[0]), (std::vector<const ScenTask*>{a2}));
    EXPECT_EQ(events[0]->GetRevisionFlag(), 1);
}

TEST_F(ReplanningTest, TheOwnTaskStartingFirstIsChosenAndALaterOneGetsAHoldFiller)
{
    struct Case {
        uint32_t start;
        bool filler;
    };
    // The next minute still counts as on time, so kNow and kNow + 1 need no filler. Only the start
    // at kNow + 30 leaves a gap to fill.
    for (const Case c : {Case{kNow, false}, Case{kNow + 1, false}, Case{kNow + 30, true}}) {
        SCOPED_TRACE(c.start);
        ScenMissionPlan* plan = Mission(kTaskHold);
        ScenTask* ended = Task(plan, kTaskHold, 0, kNow - 100, kNow - 1, {hq});
        ScenTask* own = Task(plan, kTaskHold, 0, c.start, kNow + 300, {hq});
        Task(plan, kTaskHold, 0, c.start, kNow + 300, {hq}); // the same start: the first one wins
        Task(plan, kTaskHold, 0, kNow - 5, kNow + 300, {coyA}); // not the unit's
        auto plans = Current();
        // Asked before GetNextTask, because that call may add a Hold to the plan which would
        // itself be an own task with an earlier start.
        EXPECT_EQ(Hq().FindNextOwnTask(plans), own);
        ScenTask* next = Hq().GetNextTask(plans);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, ended);
        if (!c.filler) {
            EXPECT_EQ(next, own);
        } else {
            EXPECT_EQ(next->GetType(), kTaskHold);
            EXPECT_EQ(next->GetForce(), hq);
            EXPECT_EQ(next->GetMissionPlan(), plan);
            EXPECT_TRUE(plan->ContainsTask(next));
            EXPECT_EQ(next->GetFormationType(), 10);
            EXPECT_EQ(next->GetLocation(), hq->GetLocation());
            EXPECT_EQ(next->GetStartTime(), ZRDateTime(kNow + 1));
            // The filler closes the gap without overlap: with the own task at kNow + 30 it runs
            // from kNow + 1 to kNow + 29.
            EXPECT_EQ(next->GetEndTime(), ZRDateTime(c.start - 1));
            EXPECT_EQ(next->GetHHourTime(), ZRDateTime(kNow + 1));
            EXPECT_EQ(next->GetStartAtTime(), ZRDateTime(kNow + 1) + ZRDuration(5) * scenario->GetDelayFactor());
        }
        // Ends this round's plan so that the next round's Current() returns only its own.
        plan->SetStatus(ScenMissionPlan::kCompleted);
    }
}

TEST_F(ReplanningTest, WithoutAnOwnTaskTheUnitHoldsInItsOwnPlanAndAPlayersUnitForTenMinutes)
{
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player);
        hq->SetInPlayerPlan(player);
        ScenMissionPlan* plan = Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, kNow - 50, kNow + 400);
        Task(plan, kTaskHold, 0, kNow, kNow + 100, {coyA});
        auto plans = Current();
        ScenTask* hold = Hq().GetNextTask(plans);
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->GetMissionPlan(), plan);
        EXPECT_EQ(hold->GetForce(), hq);
        EXPECT_EQ(hold->GetStartTime(), ZRDateTime(kNow));
        // The plan runs to kNow + 400. A unit in the player's plan gets a short Hold up to kNow +
        // 10, any other holds until its mission task ends.
        EXPECT_EQ(hold->GetEndTime(), player ? ZRDateTime(kNow + 10) : plan->GetMissionTask()->GetEndTime());
        EXPECT_EQ(hold->GetStartAtTime(), ZRDateTime(kNow) + ZRDuration(5) * scenario->GetDelayFactor());
        plan->SetStatus(ScenMissionPlan::kCompleted);
    }
}

TEST_F(ReplanningTest, AUnitWithoutAPlanOfItsOwnGetsAnIndependentHoldFirst)
{
    // This plan lies in the headquarters' op plan but has A Company as its subject, so it does not
    // count as a plan of the headquarters' own.
    ScenMissionPlan* forCoy = Mission(kTaskHold, ScenMissionPlan::kCurrent, coyA);
    auto plans = Current();
    ASSERT_EQ(plans.size(), 1u);
    ScenTask* next = Hq().GetNextTask(plans);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetForce(), hq);
    ASSERT_NE(next->GetMissionPlan(), nullptr);
    EXPECT_NE(next->GetMissionPlan(), forCoy);
    EXPECT_EQ(next->GetMissionPlan()->GetPlanSubject(), hq);
}

TEST_F(ReplanningTest, AtTheLastMinuteAUnitWithoutPlansGetsAHoldAndOrphansGo)
{
    ScenMissionPlan* orphan = Keep(Mission(kTaskHold, ScenMissionPlan::kFuture));
    // With coyB as assigner the plan claims to come from an order, but no such order exists, which
    // makes it an orphan.
    orphan->GetObjectiveTask()->SetAssigner(coyB);
    scenario->SetCurrentTime(ZRDateTime(kEnd));
    Hq().Replan(0, 1, false);
    EXPECT_FALSE(HqPlan().HasMissionPlan(orphan));
    const auto plans = Current();
    ASSERT_FALSE(plans.empty());
    EXPECT_EQ(plans.back()->GetPlanSubject(), hq);
}

TEST_F(ReplanningTest, ATaskStampedThisMinuteIsStartedEvenBeforeItIsCurrent)
{
    ScenMissionPlan* plan = Mission(kTaskHold);
    ScenTask* own = Task(plan, kTaskHold, 0, kNow, kNow + 300, {hq});
    own->SetVersionStamp(ZRDateTime(kNow), false);
    // Makes sure the task is not already the current one, so the check after Replan shows that the
    // re-plan started it.
    ASSERT_NE(hq->GetCurrentTask(), own);
    Hq().Replan(0, 0, false);
    EXPECT_EQ(hq->GetCurrentTask(), own);
}

// A phase ended under the unit, as an attack brought forward ends the advance
// it no longer needs, leaves it on a finished task: a refreshing re-plan
// starts its next task rather than stepping it, whatever the refresh.
TEST_F(ReplanningTest, AUnitOnAnEndedTaskTakesUpItsNextOne)
{
    for (const int status : {kTaskCompleted, kTaskAbandoned}) {
        SCOPED_TRACE(status);
        ScenMissionPlan* plan = Keep(Mission(kTaskAttack));
        ScenTask* advance = Keep(Task(plan, kTaskMove, kPlanTaskAdvanceToFUP, kNow - 60, kNow - 1, {hq}, kTaskCurrent));
        hq->SetCurrentTask(advance);
        ScenTask* reorg = Keep(Task(plan, kTaskReorg, kPlanTaskFUPReorg, kNow, kNow + 60, {hq}));
        reorg->SetLocation(hq->GetLocation());
        // Only the status is set, without FinishTask, so the headquarters still points at a task
        // that is over.
        advance->SetStatus(status);
        Hq().Replan(1, 0, false);
        EXPECT_EQ(hq->GetCurrentTask(), reorg);
        EXPECT_EQ(reorg->GetStatus(), kTaskCurrent);
        // Finishes the reorganisation so that the second status starts with the headquarters free
        // of it.
        Hq().FinishTask(reorg, 1, 0, 0);
    }
}

// An order taking over ends the unit's own Hold, so once the order is
// abandoned the unit takes up its new Defend, not the Hold it left long ago.
TEST_F(ReplanningTest, AnOrderEndsTheOwnHoldAndAfterItsAbandonTheNewDefendIsTakenUp)
{
    // The plan and its Hold are kept alive because both are examined after the order has removed
    // the plan from the op plan.
    ScenMissionPlan* own = Keep(Mission(kTaskHold, ScenMissionPlan::kCurrent, nullptr, kNow - 100, kEnd - 100));
    ScenTask* hold = Keep(Task(own, kTaskHold, 0, kNow - 100, kEnd - 100, {hq}, kTaskCurrent));
    hq->SetCurrentTask(hold);

    ScenMissionPlan* ordered = Keep(Mission(kTaskDefend));
    // Both tasks need the foreign assigner, or the plan might still pass for one the unit gave
    // itself; the assertion below guards this.
    for (ScenTask* task : {ordered->GetObjectiveTask(), ordered->GetMissionTask()})
        task->SetAssigner(coyB);
    ASSERT_FALSE(ordered->IsSelfAssigned());
    ScenTask* order = Keep(Task(ordered, kTaskDefend, 0, kNow, kEnd - 100, {hq}));
    ScenPlanScheduling::OrdersEventList events;
    Hq().StartNextTask(order, events, 0, 0);
    ASSERT_EQ(hq->GetCurrentTask(), order);
    EXPECT_EQ(hold->GetStatus(), kTaskCompleted);
    // Ending the Hold alone would not be enough: its plan ran until kEnd - 100 and could be chosen
    // again once the order was gone.
    EXPECT_FALSE(HqPlan().HasMissionPlan(own));

    scenario->SetCurrentTime(ZRDateTime(kNow + 41));
    Hq().FinishTask(order, 1, 16, 0);
    Hq().EndMissionPlan(ordered, 16, nullptr);
    // The clock stands at kNow + 41 and this plan starts at kNow + 42, so it falls within the next
    // minute and needs no Hold before it.
    ScenMissionPlan* fresh = Mission(kTaskDefend, ScenMissionPlan::kCurrent, nullptr, kNow + 42, kNow + 101);
    ScenTask* defend = Task(fresh, kTaskDefend, 0, kNow + 42, kNow + 101, {hq});
    defend->SetLocation(hq->GetLocation());
    Hq().Replan(0, 0, false);
    EXPECT_EQ(hq->GetCurrentTask(), defend);
    EXPECT_EQ(defend->GetStatus(), kTaskCurrent);
}

TEST_F(ReplanningTest, TheCandidateOrders)
{
    ScenMissionPlan* p[4] = {Mission(kTaskHold), Mission(kTaskHold), Mission(kTaskHold), Mission(kTaskHold)};
    auto make = [&](int i, bool selected, bool victory, bool complete, int control, int distance, int priority) {
        MissionCandidate c;
        c.plan = p[i];
        c.selected = selected;
        c.victory = victory;
        c.objectiveComplete = complete;
        c.controlValue = control;
        c.forceDistance = distance;
        c.priority = CPodFloat(priority);
        return c;
    };
    auto ids = [&](const std::vector<MissionCandidate>& list) {
        std::vector<int> out;
        for (const MissionCandidate& c : list)
            for (int i = 0; i < 4; ++i)
                if (c.plan.Get() == p[i])
                    out.push_back(i);
        return out;
    };
    std::vector<MissionCandidate> list = {make(0, false, false, false, 3, 9, 1), make(1, true, true, true, 2, 5, 1),
                                          make(2, true, true, false, 1, 7, 4), make(3, true, true, false, 3, 5, 2)};
    // Each comparison sorts a fresh copy. The sort is stable, so candidates that tie keep the
    // order of this list, and a list sorted before would change the outcome.
    auto sorted = list;
    StableMergeSort(sorted, MissionCandidateVictoryOrder);
    // The only candidate without victory, 0, comes last, and the completed 1 stands behind the two
    // whose objective is still open. Candidate 3 goes before 2 although its priority is lower, 2
    // against 4.
    EXPECT_EQ(ids(sorted), (std::vector<int>{3, 2, 1, 0}));
    sorted = list;
    StableMergeSort(sorted, MissionCandidateControlOrder);
    // The order does not follow the bare number: control value 2 comes first, then 3, then 1.
    // Candidate 0 is last in spite of its 3.
    EXPECT_EQ(ids(sorted), (std::vector<int>{1, 3, 2, 0}));
    sorted = list;
    StableMergeSort(sorted, MissionCandidateDistanceOrder);
    // Distances 5, 5, 7 and 9. Candidates 1 and 3 tie and stand as they did in the list.
    EXPECT_EQ(ids(sorted), (std::vector<int>{1, 3, 2, 0}));

    // Sharing: the plan holding A Coy first, then the unselected (control
    // values other than 2 and 3 first, then priority falling), then the
    // selected by id.
    for (ScenMissionPlan* plan : p)
        plan->GetTotalForceGroup()->Clear();
    // The groups of all four plans were just emptied, so plan 2 alone holds the company that the
    // remainder asks for.
    p[2]->GetTotalForceGroup()->SetRootForce(coyA);
    ScenForceGroup* remainder = scentest::AddForceGroupOf(db, {coyA});
    list = {make(0, true, false, false, 3, 0, 1), make(1, false, false, false, 2, 0, 9),
            make(2, true, false, false, 3, 0, 1), make(3, false, false, false, 1, 0, 1)};
    StableMergeSort(list, MissionCandidateSharingOrder{remainder});
    // Plan 2 leads because it holds the company, although it is selected. Of the unselected, 3
    // with control value 1 passes 1 with value 2, even though 1 has priority 9 against 1. The
    // selected 0 closes the list.
    EXPECT_EQ(ids(list), (std::vector<int>{2, 3, 1, 0}));
}
