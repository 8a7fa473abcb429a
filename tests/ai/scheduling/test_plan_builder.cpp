// The plan builder and what it makes itself: the assessment of a mission,
// holding, rejoin and hand-over tasks, planned positions kept over a build,
// the candidates among several missions and the rating of current missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionCandidate.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/tasks/AbandonReason.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenReport.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderSides.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "scenario/formations/MissionThreatRecord.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"
#include "SchedulingFixture.h"

using namespace schedtest;
using scentest::ScriptedPlanDoctrine;

namespace {

// The random generator's state: equal before and after means no draw.
int Seed() { return ZRRandom::GetSeed(); }

} // namespace

// Fixture for the tests that call the headquarters' own scheduling directly. It adds two helpers
// to the shared scheduling world: OwnMission makes a plan whose objective belongs to the
// headquarters, and CountStatus tells how many of its plans stand at a status. Plans made within
// one test stay in the headquarters' operation plan, so tests that loop over cases must allow for
// those left by earlier passes.
class PlanBuilderTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the loop below walks the units it provides.
        // Putting them all on one point gives a known starting place: a location other than (1000,
        // 1000) in a later check must have come from the code under test or from the test itself.
        SchedulingTest::SetUp();
        for (ScenRealForce* unit : units)
            unit->SetLocation(Point(1000, 1000));
    }
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }

    // A plan of the headquarters' own making whose objective is the type.
    ScenMissionPlan* OwnMission(int type)
    {
        // Mission makes the plan, and only the objective's force is changed afterwards, so that
        // the headquarters is the one to carry it out.
        ScenMissionPlan* plan = Mission(type);
        plan->GetObjectiveTask()->SetForce(hq);
        return plan;
    }

    // The headquarters' plans of the status.
    int CountStatus(int status)
    {
        int n = 0;
        // An entry refers to its plan by id and may no longer lead to one, so the pointer is
        // tested before the status is read.
        for (const CPodIDPtr<ScenMissionPlan>& entry : HqPlan().GetMissionPlans())
            if (entry.Get() && entry.Get()->GetStatus() == status)
                ++n;
        return n;
    }
};

// Five ways past the assessment that must answer true without touching the random generator. An
// unwanted draw would shift every later random result of the scenario, which is why the seed is
// compared and not only the answer.
TEST_F(PlanBuilderTest, MissionsThatAreNotAssessedOrNeedNoRatioGoOnWithoutADraw)
{
    struct Case {
        const char* what;
        int objectiveType;
        int superiorType; // -1: no superior mission
        bool playerPlan;
        bool otherAssigner;
    };
    const Case cases[] = {
        {"a unit in the player's plan", kTaskAttack, -1, true, false},
        {"a mission another unit assigned", kTaskAttack, kTaskDefend, false, true},
        {"a superior Attack", kTaskDefend, kTaskAttack, false, false},
        {"a superior Probe", kTaskDefend, kTaskProbe, false, false},
        {"an Exit on own ground", kTaskExit, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenMissionPlan* plan = OwnMission(c.objectiveType);
        // Minus one means no superior mission, so the comparison has to be with zero or more; a
        // plain truth test would take -1 for a task type.
        if (c.superiorType >= 0) {
            ScenMissionPlan* superior = Mission(c.superiorType);
            ScenTask* boss = Task(superior, c.superiorType, 0, kNow, kEnd - 100, {hq});
            plan->SetBossTask(boss);
            // The link is made in both directions: the plan knows its boss task, and the boss task
            // knows the mission it belongs to. The superior's mission type can only be reached
            // from the plan by following both.
            boss->SetMissionPlan(superior);
        }
        if (c.otherAssigner)
            plan->GetObjectiveTask()->SetAssigner(coyA);
        hq->SetInPlayerPlan(c.playerPlan);
        // Only the answer and the seed are compared in this test; the ratio is there because the
        // call takes somewhere to write it.
        CPodFloat ratio(7);
        const int seed = Seed();
        EXPECT_TRUE(Hq().AssessMission(plan, hq, &ratio, nullptr, false));
        EXPECT_EQ(Seed(), seed);
        // The headquarters is shared by all the cases, so the flag must be taken back or the next
        // case would pass for the player-plan reason instead of its own.
        hq->SetInPlayerPlan(false);
    }
}

TEST_F(PlanBuilderTest, HoldAndAFavourableWithdrawNeedNoRatio)
{
    for (const int type : {kTaskHold, kTaskWithdraw}) {
        SCOPED_TRACE(type);
        // Seven is a value the assessment would not leave by chance: reading 1 afterwards shows
        // that the call wrote the ratio itself and did not just return early with it untouched.
        CPodFloat ratio(7);
        EXPECT_TRUE(Hq().AssessMission(OwnMission(type), hq, &ratio, nullptr, false));
        EXPECT_EQ(ratio, CPodFloat(1));
    }
}

// With the last argument true the assessment may work on a plan that has no mission task.
// Afterwards the plan must again be without one, and the objective's first planning point must be
// null.
TEST_F(PlanBuilderTest, AnAssessmentWithATemporaryWorkTaskPutsThePlanBack)
{
    ScenMissionPlan* plan = OwnMission(kTaskHold);
    // The real mission task is set aside here and linked again at the end, so the plan leaves the
    // test complete.
    ScenTask* mission = plan->GetMissionTask();
    plan->SetMissionTask(nullptr);
    // A position is planted so that the null check below means something: the point goes from
    // (1500, 1500) to null, which shows that the assessment clears it rather than bringing the
    // earlier value back.
    plan->GetObjectiveTask()->SetPlanningPointOne(Point(1500, 1500));
    CPodFloat ratio;
    EXPECT_TRUE(Hq().AssessMission(plan, hq, &ratio, nullptr, true));
    EXPECT_EQ(ratio, CPodFloat(1));
    EXPECT_EQ(plan->GetMissionTask(), nullptr);
    EXPECT_TRUE(plan->GetObjectiveTask()->GetPlanningPointOne().IsNull());
    plan->SetMissionTask(mission);
}

TEST_F(PlanBuilderTest, AHoldingTaskLastsThreeTimesItsEchelonsTimeAndIsBoundedByThePlan)
{
    // Holding minutes by the group's men: 3 x the echelon's entry.
    const std::pair<int32_t, int> table[] = {{80000, 540}, {40000, 360}, {20000, 270}, {6000, 180}, {1000, 135},
                                             {5999, 135},  {250, 90},    {60, 60},     {15, 60},    {14, 60}};
    // The rows pin the edges of the steps. 6000 men give 3 x 60 = 180 minutes while 5999 fall to 3
    // x 45 = 135, and at the lower end 60, 15 and 14 men all share 3 x 20 = 60, so small groups do
    // not drop below an hour.
    for (const auto& [men, minutes] : table)
        EXPECT_EQ(ScenPlanScheduling::GetHoldingMinutes(men), minutes) << men;

    // No intel to search with: the unit holds where it stands.
    ScenPlanScheduling::HoldingRequest request;
    request.reactionStatus = ScenRealForce::kReactionBunkeringDown;
    ScenMissionPlan* made = nullptr;
    // The new plan is handed back through this pointer. The request is used twice in this test and
    // keeps pointing at the same variable, so after the second call it is the second hold that is
    // examined.
    request.planOut = &made;
    Hq().CreateHoldingTask(request);
    ASSERT_NE(made, nullptr);
    ScenTask* defend = made->GetObjectiveTask();
    ASSERT_NE(defend, nullptr);
    EXPECT_EQ(defend->GetType(), kTaskDefend);
    EXPECT_EQ(defend->GetLocation(), hq->GetLocation());
    // The expected end is worked out from the headquarters' current strength with the function
    // checked above, so the test does not depend on how many men the fixture's units have.
    const int32_t men = hq->GetOpPlanForceGroup()->GetValues(true)->personnel;
    EXPECT_EQ(defend->GetEndTime(), ZRDateTime(kNow) + ZRDuration(ScenPlanScheduling::GetHoldingMinutes(men)));
    EXPECT_TRUE(hq->IsBunkeringDown());

    // With a plan whose objective ends sooner, the hold ends with it and an
    // In-Situ objective loses its formation type.
    ScenMissionPlan* plan = OwnMission(kTaskDefend);
    // Ten minutes is shorter than the shortest holding time in the table, 60, so an end at kNow +
    // 10 can only have come from this objective and not from the echelon's time.
    plan->GetObjectiveTask()->SetEndTime(ZRDateTime(kNow + 10));
    plan->GetObjectiveTask()->SetFormationType(kFormationInSitu);
    request.plan = plan;
    Hq().CreateHoldingTask(request);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectiveTask()->GetEndTime(), ZRDateTime(kNow + 10));
    // It is the objective of the plan passed in that changes its formation type, not that of the
    // newly made hold.
    EXPECT_EQ(plan->GetObjectiveTask()->GetFormationType(), kFormationUnspecified);
}

// Handing a mission over yields a single plan task for the subject unit that copies type, place,
// times and priority from the objective. The H-hour is the exception: Attack and Probe keep it,
// while a Defend has it set to the task's start.
TEST_F(PlanBuilderTest, HandingOverKeepsTheHHourOfAnAttackOnly)
{
    for (const int type : {kTaskAttack, kTaskProbe, kTaskDefend}) {
        SCOPED_TRACE(type);
        // Start, H-hour and end are three different times, 30, 90 and 300 minutes after kNow, so a
        // value copied from the wrong field shows up at once. For the Defend the H-hour must read
        // 30, for the other two 90.
        ScenMissionPlan* plan = Mission(type, ScenMissionPlan::kCurrent, coyA, kNow + 30, kNow + 300);
        ScenTask* objective = plan->GetObjectiveTask();
        objective->SetHHourTime(ZRDateTime(kNow + 90));
        objective->SetPriority(CPodFloat(3));
        Hq().HandOverMission(plan);
        // Asserted rather than expected, because the next line takes the front of the list and
        // would have nothing to read if the list were empty.
        ASSERT_EQ(plan->GetPlanTasks().size(), 1u);
        ScenTask* task = plan->GetPlanTasks().front().Get();
        EXPECT_EQ(task->GetForce(), coyA);
        EXPECT_EQ(task->GetType(), type);
        EXPECT_EQ(task->GetLocation(), objective->GetLocation());
        EXPECT_EQ(task->GetStartTime(), ZRDateTime(kNow + 30));
        EXPECT_EQ(task->GetEndTime(), ZRDateTime(kNow + 300));
        EXPECT_EQ(task->GetPriority(), CPodFloat(3));
        EXPECT_EQ(task->GetFormationType(), kFormationUnspecified);
        const bool keepsHHour = type == kTaskAttack || type == kTaskProbe;
        EXPECT_EQ(task->GetHHourTime(), ZRDateTime(keepsHHour ? kNow + 90 : kNow + 30));
        ASSERT_NE(plan->GetMissionTask(), nullptr);
    }
}

// Saved positions are tied to the task they came from. Restoring through a task that was not saved
// must change nothing, and restoring through the right one must bring back the exact point.
TEST_F(PlanBuilderTest, PlannedPositionsAreSavedClearedAndRestoredByTask)
{
    ScenMissionPlan* first = Mission(kTaskDefend);
    ScenMissionPlan* second = Mission(kTaskDefend);
    // Only the first objective gets a point; the second has none and must neither be saved nor
    // receive the first one's.
    first->GetObjectiveTask()->SetPlanningPointOne(Point(10, 20));
    std::vector<ScenPlanScheduling::SavedPlannedPosition> saved;
    Hq().SavePlannedPositions(saved);
    ASSERT_EQ(saved.size(), 1u); // only the one that has a position
    Hq().ClearPlannedPositions();
    EXPECT_TRUE(first->GetObjectiveTask()->GetPlanningPointOne().IsNull());
    // The second objective is tried first, while the list still holds the first one's position. A
    // restore that ignored the task and took whatever was saved would give it (10, 20) here.
    ScenPlanScheduling::RestorePlannedPosition(saved, second->GetObjectiveTask());
    EXPECT_TRUE(second->GetObjectiveTask()->GetPlanningPointOne().IsNull());
    ScenPlanScheduling::RestorePlannedPosition(saved, first->GetObjectiveTask());
    EXPECT_EQ(first->GetObjectiveTask()->GetPlanningPointOne(), Point(10, 20));
}

// A detached part is sent back to the plan's subject with a Move. The case has no sample points to
// choose among, so the destination is the subject's own location and the random generator stays
// untouched.
TEST_F(PlanBuilderTest, ARejoinTaskWithoutSamplePointsDrawsNothingAndMovesToTheSubject)
{
    // The company is moved away from the common starting point, so that a destination of (4000,
    // 4000) can only be the subject's position and not that of the part or the headquarters.
    coyA->SetLocation(Point(4000, 4000));
    ScenMissionPlan* plan = Mission(kTaskDefend, ScenMissionPlan::kCurrent, coyA);
    ScenForceGroup* part = scentest::AddForceGroupOf(db, {pl1});
    // The part begins inside the main force group, because the last check is that making the
    // rejoin task takes it out again.
    plan->GetMainForceGroup()->AddGroup(*part);
    const int seed = Seed();
    Hq().CreateRejoinTask(plan, part);
    EXPECT_EQ(Seed(), seed);
    // The new task is looked for at the back of the linked tasks, so the list must not be empty
    // before that is read.
    ASSERT_FALSE(plan->GetLinkedTasks().empty());
    ScenTask* move = plan->GetLinkedTasks().back().Get();
    EXPECT_EQ(move->GetType(), kTaskMove);
    EXPECT_EQ(move->GetForce(), pl1);
    EXPECT_EQ(move->GetLocation(), Point(4000, 4000));
    EXPECT_EQ(move->GetStartTime(), ZRDateTime(kNow + 1));
    EXPECT_FALSE(plan->GetMainForceGroup()->Contains(pl1));
}

// Abandoned plans may be taken up again only within their time. The cases sit on both edges: a
// start at kNow + 1 still counts as begun and kNow + 2 does not, while an end at exactly kNow is
// already too late. A current plan is left out whatever its times.
TEST_F(PlanBuilderTest, RevivablePlansHaveStartedAndNotEnded)
{
    ScenMissionPlan* started = Mission(kTaskDefend, ScenMissionPlan::kAbandoned, nullptr, kNow + 1, kNow + 60);
    Mission(kTaskDefend, ScenMissionPlan::kAbandoned, nullptr, kNow + 2, kNow + 60); // not yet
    Mission(kTaskDefend, ScenMissionPlan::kAbandoned, nullptr, kNow - 60, kNow);     // over
    Mission(kTaskDefend, ScenMissionPlan::kCurrent);
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    Hq().CollectRevivablePlans(plans);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans.front().Get(), started);
}

// A build with no missions to work on gives the unit a Hold of its own. The empty joining group
// must make no difference: it is passed in, and still one current plan results and the unit does
// not bunker down.
TEST_F(PlanBuilderTest, AUnitWithoutPlansHoldsAndAnEmptyJoiningGroupCountsForNothing)
{
    // The Hold needs a doctrine that plans it: without one its scheduling
    // fails and the unit bunkers down on a Defend instead.
    ScriptedPlanDoctrine doctrine(kTaskHold);
    ScenForceGroup empty;
    Hq().BuildPlan(0, 1, nullptr, &empty, nullptr);
    // The list must hold exactly one plan before its front is taken, which also shows that no
    // second, spare hold was made.
    ASSERT_EQ(HqPlan().GetMissionPlans().size(), 1u);
    EXPECT_EQ(CountStatus(ScenMissionPlan::kCurrent), 1);
    const ScenMissionPlan* hold = HqPlan().GetMissionPlans().front().Get();
    ASSERT_NE(hold->GetObjectiveTask(), nullptr);
    EXPECT_EQ(hold->GetObjectiveTask()->GetType(), kTaskHold);
    EXPECT_GE(doctrine.calls, 1);
    EXPECT_FALSE(hq->IsBunkeringDown());
}

// Two builds of the same company for the same order. The first succeeds and gives the plan the
// whole group, and the second meets a doctrine that fails, so that the unit falls back on
// bunkering down.
TEST_F(PlanBuilderTest, OnePlanTakesTheWholeGroupAndAFailedSchedulingHolds)
{
    // The order is a task within a mission of the headquarters, given to the company. The
    // company's own plan is then made from it, which is how a superior's task becomes a
    // subordinate's mission.
    ScenTask* order = Task(Mission(kTaskDefend), kTaskDefend, 0, kNow, kNow + 300, {coyA});
    order->SetAssigner(hq);
    ScenMissionPlan* plan = scentest::AddSubordinatePlan(*order);
    ScenPlanScheduling& coy = *coyA->GetPlanScheduling();
    {
        // The inner block ends this doctrine's life before the failing one is made, so the two are
        // never in place together and the count of calls belongs to the first build alone.
        ScriptedPlanDoctrine doctrine(kTaskDefend);
        coy.BuildPlan(0, 1, nullptr, nullptr, nullptr);
        EXPECT_EQ(doctrine.calls, 1);
        EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
        // The platoon stands for the rest of the company: a plan that took only the company's
        // headquarters would not contain it.
        EXPECT_TRUE(plan->GetTotalForceGroup()->Contains(pl2));
        EXPECT_FALSE(coyA->IsBunkeringDown());
    }
    // A doctrine that fails: the unit bunkers down on a Defend of its own.
    ScriptedPlanDoctrine failing(kTaskDefend);
    failing.script = ScriptedPlanDoctrine::Script::kFail;
    failing.failReason = kReasonNotFeasible;
    coy.BuildPlan(0, 1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(coyA->IsBunkeringDown());
}

// Two matters in one test: which other missions count as nearby, and what remains of a candidate
// whose plan has been deleted. The three plans made for the first part also serve the second.
TEST_F(PlanBuilderTest, NearbyMissionsMarkCirclesAndADeletedPlanKeepsOnlyItsId)
{
    ScenMissionPlan* a = Mission(kTaskDefend);
    ScenMissionPlan* b = Mission(kTaskDefend);
    ScenMissionPlan* far = Mission(kTaskDefend);
    a->GetObjectiveTask()->SetLocation(Point(10000, 10000));
    b->GetObjectiveTask()->SetLocation(Point(13000, 10000));
    far->GetObjectiveTask()->SetLocation(Point(30000, 10000));
    const MissionPlanRefs plans{a, b, far};
    std::vector<IntelCircle> circles;
    // Seen from the first mission, the second is 3000 away and within the reach of 4500, while the
    // third is 20000 away and leaves no circle. The mission itself is left out too, or there would
    // be two circles.
    CollectNearbyMissionLocations(plans, a, 4500, 3000, circles);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].centre, Point(13000, 10000));
    EXPECT_EQ(circles[0].radius, 1000);
    circles.clear();
    // From the far mission the nearest other is 17000 away, so nothing is collected.
    CollectNearbyMissionLocations(plans, far, 4500, 3000, circles);
    EXPECT_TRUE(circles.empty());
    // A list holding only the mission itself gives nothing, which shows that it is recognised and
    // skipped and does not merely fall outside the reach.
    CollectNearbyMissionLocations(MissionPlanRefs{a}, a, 4500, 3000, circles);
    EXPECT_TRUE(circles.empty());

    MissionCandidateList candidates;
    BuildMissionCandidates(*hq, candidates, nullptr);
    ASSERT_EQ(candidates.size(), 3u);
    // The id is noted while the plan still exists, because it is the one thing the candidate must
    // still answer afterwards.
    const int32_t id = candidates[1].GetId();
    ScenTask* objective = b->GetObjectiveTask();
    // Both are kept before the deletion, since the objective's pointer is still handed to the
    // search below after its plan has gone.
    Keep(b);
    Keep(objective);
    // The plan is taken out of the operation plan before it is deleted, so that no entry there is
    // left referring to it.
    HqPlan().RemoveMissionPlan(b);
    b->Delete();
    EXPECT_EQ(candidates[1].GetId(), id);
    EXPECT_EQ(candidates[1].Live(), nullptr);
    // The deleted plan's candidate must be passed over during the search. The check after it, with
    // the first plan's objective, shows that the search still works for the others.
    EXPECT_EQ(FindMissionCandidate(candidates, objective), nullptr);
    EXPECT_EQ(FindMissionCandidate(candidates, a->GetObjectiveTask()), &candidates[0]);
}

TEST_F(PlanBuilderTest, SixteenPlansHalveTheNonVictoryPriority)
{
    // Eight missions leave a priority of 2 as it is and sixteen bring it down to 1. Only these two
    // counts are pinned; nothing is said here of those between.
    for (const int n : {8, 16}) {
        SCOPED_TRACE(n);
        // The plans of the previous pass are completed first. Without this the second pass would
        // have 24 current missions instead of 16, and the size check below would fail.
        for (const CPodIDPtr<ScenMissionPlan>& entry : HqPlan().GetMissionPlans())
            if (entry.Get())
                entry.Get()->SetStatus(ScenMissionPlan::kCompleted);
        for (int i = 0; i < n; ++i)
            Mission(kTaskDefend);
        // The priority is set only on the plans still current, which are the ones made in this
        // pass, so the completed ones cannot influence the result.
        for (const CPodIDPtr<ScenMissionPlan>& entry : HqPlan().GetMissionPlans())
            if (entry.Get() && entry.Get()->GetStatus() == ScenMissionPlan::kCurrent)
                entry.Get()->GetObjectiveTask()->SetPriority(CPodFloat(2));
        MissionCandidateList candidates;
        BuildMissionCandidates(*hq, candidates, nullptr);
        ASSERT_EQ(int(candidates.size()), n);
        EXPECT_EQ(candidates.front().priority, n == 16 ? CPodFloat(1) : CPodFloat(2));
        EXPECT_TRUE(candidates.front().selected);
    }
}

// Each mission wants half of the available power, so four want twice what there is. Dropping one
// leaves 1.5 times, dropping two leaves exactly the available power, and a need equal to the
// strength is within reach, so it stops there.
TEST_F(PlanBuilderTest, MissionsBeyondTheUnitsStrengthAreDroppedUntilTheNeedIsWithinReach)
{
    const CPodFloat available = hq->GetOpPlanForceGroup()->GetValues(true)->combatPower;
    // With no combat power the halves would all be zero and no mission could ever be beyond the
    // unit's strength.
    ASSERT_GT(available, CPodFloat());
    // Four missions each needing half of the combat power: two go.
    MissionCandidateList candidates;
    for (int i = 0; i < 4; ++i) {
        MissionCandidate c;
        c.plan = Mission(kTaskDefend);
        // Because the plan is only abandoned, its status can still be read through the candidate
        // in the loop below.
        c.plan->GetObjectiveTask()->SetAssigner(coyB); // not self-assigned: it stays, abandoned
        c.selected = true;
        c.controlValue = 2;
        // The priorities differ from 0 to 3 so that the candidates have an order, but the test
        // checks only how many go and not which.
        c.priority = CPodFloat(i);
        c.requiredCombatPower = available / 2;
        candidates.push_back(c);
    }
    DropMissionsBeyondStrength(*hq, candidates, nullptr);
    int dropped = 0;
    for (const MissionCandidate& c : candidates)
        if (!c.selected) {
            ++dropped;
            EXPECT_EQ(c.plan->GetStatus(), ScenMissionPlan::kAbandoned);
        }
    EXPECT_EQ(dropped, 2);
    // Calling again ends nothing twice.
    AbandonUnselectedMissions(*hq, candidates, kReasonNotFeasible);
    EXPECT_EQ(CountStatus(ScenMissionPlan::kAbandoned), 2);
}

TEST_F(PlanBuilderTest, PrioritiesSpreadByTheCommandersJudgement)
{
    MissionCandidateList candidates(1);
    candidates[0].plan = Mission(kTaskDefend);
    candidates[0].selected = true;
    // A lone candidate scores only its rating share (0.3) and the random term.
    candidates[0].rating = CPodFloat(1);
    const int seed = Seed();
    PrioritiseMissionCandidates(*hq, candidates);
    // The opposite of the assessment tests: here the generator has to be used, as the judgement
    // term is random.
    EXPECT_NE(Seed(), seed);
    // With a rating of 1 the fixed part is 0.3 x 1 = 0.3. What is left after taking it away is the
    // random term, which may lie at most 0.15 to either side, so the priority falls between 0.15
    // and 0.45.
    const CPodFloat spread = candidates[0].priority - CPodFloat(0.3);
    EXPECT_LE(spread, CPodFloat(0.15));
    EXPECT_GE(spread, CPodFloat(-0.15));
}

// The rating is held between two limits taken from the objective's priority and never goes below
// 0.1. A priority of zero shows the lower bound, and a priority of 2 rated at 1 sits just on the
// limit of one below it.
TEST_F(PlanBuilderTest, RatingCurrentMissionsKeepsWithinOneOfThePriorityAndAboveATenth)
{
    MissionThreatRecord reference;
    // The records are rated against the headquarters' group, so the reference needs it before the
    // call.
    reference.group = hq->GetOpPlanForceGroup();
    ScenMissionPlan* zero = Mission(kTaskDefend);
    zero->GetObjectiveTask()->SetPriority(CPodFloat());
    ScenMissionPlan* two = Mission(kTaskAttack);
    two->GetObjectiveTask()->SetPriority(CPodFloat(2));
    std::vector<MissionThreatRecord> records;
    // The records come back in the order of the plans passed in, which the checks by index rely
    // on.
    Hq().RateCurrentMissions(records, MissionPlanRefs{zero, two}, reference);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].rating, CPodFloat(0.1));
    EXPECT_FALSE(records[0].engaged);
    // No enemy: ratio 20 halves an own-ground objective's weight; in the
    // first hour with no enemy near it keeps that.
    EXPECT_EQ(records[1].rating, CPodFloat(1));
    // Of the two missions the Attack counts as engaged and the Defend above does not, although
    // neither has an enemy known near it.
    EXPECT_TRUE(records[1].engaged);
    // With no enemy known the distance is given as the limit of 10000 and not as zero, which would
    // read as an enemy on the spot.
    EXPECT_EQ(records[1].enemyDistance, 10000);
    EXPECT_EQ(records[1].task.Get(), two->GetObjectiveTask());
}

TEST_F(PlanBuilderTest, VictoryMissionsOnOwnGroundThatNeedNothingClaimAboutOneUnitsShare)
{
    // Without a side every location reads as own ground.
    MissionCandidateList candidates(3);
    for (int i = 0; i < 3; ++i) {
        candidates[size_t(i)].plan = Mission(kTaskDefend);
        candidates[size_t(i)].selected = true;
        // The first two are victory missions with equal stakes and the third is an ordinary one.
        // Its rating must come out exactly as it went in.
        candidates[size_t(i)].victory = i < 2;
        candidates[size_t(i)].victoryStake = i < 2 ? 100 : 0;
        candidates[size_t(i)].rating = CPodFloat(0.5);
    }
    const int units = hq->GetOpPlanForceGroup()->GetValues(true)->unitCount;
    // The count is a divisor in the bound below, so it has to be above zero.
    ASSERT_GT(units, 0);
    RateMissionCandidates(*hq, candidates);
    for (int i = 0; i < 2; ++i) {
        // 5 x min(share, (1 + 1.5 r) / n) with r below 1.
        EXPECT_GT(candidates[size_t(i)].rating, CPodFloat());
        // The bound follows from the formula with r at its limit: 5 x (1 + 1.5) = 12.5, divided by
        // the number of units. Since r stays below 1 the rating must lie strictly under it, and
        // the test needs no knowledge of the value drawn.
        EXPECT_LT(candidates[size_t(i)].rating, CPodFloat(12.5) / CPodFloat(units));
    }
    EXPECT_EQ(candidates[2].rating, CPodFloat(0.5)); // no stake: not rated
}

TEST_F(PlanBuilderTest, EnemyWithoutFriendsAtTheObjectiveMakesARestUnfavourable)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    ScenSideIntel* intel = side->GetIntel();
    // The intel layers have no cells until a size is set, so this comes before any value is added.
    intel->SetSize(40, 40);
    ScenMissionPlan* plan = OwnMission(kTaskRest);
    // The cell is taken from the objective's own location, so the enemy added later falls exactly
    // where the mission is assessed.
    const GridLoc cell(plan->GetObjectiveTask()->GetLocation());

    // No enemy: favourable, and a Rest needs only 0.5.
    CPodFloat ratio;
    EXPECT_TRUE(Hq().AssessMission(plan, hq, &ratio, nullptr, false));
    EXPECT_EQ(ratio, CPodFloat(1));

    // Enemy there and no friends: 999 is wanted, far beyond a quarter.
    intel->AddValueAt(ScenSideIntel::kEnemyStrength, cell, 50);
    EXPECT_FALSE(Hq().AssessMission(plan, hq, &ratio, nullptr, false));
    EXPECT_LE(ratio, CPodFloat(0.25));
}

// The list of new plans limits the work of a build. Two orders are present and only one is listed,
// so the doctrine must be called once, while the other plan keeps its status and its Defend as
// mission task.
TEST_F(PlanBuilderTest, WithNewPlansOnlyThoseAreAssessedAndScheduled)
{
    ScenMissionPlan* superior = Mission(kTaskDefend);
    ScenTask* old = Task(superior, kTaskDefend, 0, kNow, kNow + 300, {coyA});
    ScenTask* fresh = Task(superior, kTaskDefend, 0, kNow, kNow + 300, {coyA});
    old->SetAssigner(hq);
    fresh->SetAssigner(hq);
    ScenMissionPlan* kept = scentest::AddSubordinatePlan(*old);
    ScenMissionPlan* added = scentest::AddSubordinatePlan(*fresh);
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    std::vector<CPodPtr<ScenMissionPlan>> newPlans{added};
    coyA->GetPlanScheduling()->BuildPlan(0, 1, hq, nullptr, &newPlans);
    EXPECT_EQ(doctrine.calls, 1);
    EXPECT_EQ(added->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(kept->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(kept->GetMissionTask()->GetType(), kTaskDefend);
}

// Only one of two victory missions in the same link group may go on. With nothing else to decide,
// the plan with the lower id stays; when forces that were there before the joining group hold the
// other, that one stays instead.
TEST_F(PlanBuilderTest, OfTwoLinkedVictoryMissionsTheLowestIdStaysUnlessTheOtherIsHeld)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    scentest::ObjectiveSetup objective;
    objective.completionPoints = 100;
    objective.linkGroup = 1;
    std::vector<ScenMissionPlan*> plans;
    for (int i = 0; i < 2; ++i) {
        // Both orders belong to the side itself and lie at x 5000 and 8000, each with its own
        // objective in the shared link group.
        ScenTask* order = scentest::AddSideTask(*side, kTaskDefend, hq, Point(5000 + 3000 * i, 5000), kNow, kNow + 60,
                                                kEnd - 100);
        scentest::AddObjective(*side, *order, objective);
        ScenMissionPlan* plan = Mission(kTaskDefend);
        plan->SetBossTask(order);
        // This matters for the checks as well, since an abandoned mission of the unit's own making
        // may be deleted, and the status of the loser is still read below.
        plan->GetObjectiveTask()->SetAssigner(nullptr); // an order, not of the unit's own making
        plans.push_back(plan);
    }
    {
        MissionCandidateList candidates;
        BuildMissionCandidates(*hq, candidates, nullptr);
        ASSERT_EQ(candidates.size(), 2u);
        EXPECT_TRUE(candidates[0].victory);
        EXPECT_EQ(candidates[0].victoryPoints, 100);
        // No remainder is passed, so holding cannot tip the choice and the id decides: the plan
        // made first stays.
        SelectLinkedVictoryMissions(*hq, candidates, nullptr, nullptr);
        EXPECT_EQ(plans[0]->GetStatus(), ScenMissionPlan::kCurrent);
        EXPECT_EQ(plans[1]->GetStatus(), ScenMissionPlan::kAbandoned);
    }
    // The later plan's forces were there before the group joined: it stays.
    plans[1]->SetStatus(ScenMissionPlan::kCurrent);
    ScenForceGroup* remainder = scentest::AddForceGroupOf(db, {pl2});
    // The total groups are cleared and given a platoon each, so that only the second plan has
    // forces in the remainder. The choice then has to go against the id order, which rules out
    // that the id alone decided it.
    plans[0]->GetTotalForceGroup()->Clear();
    plans[0]->GetTotalForceGroup()->SetRootForce(pl1);
    plans[1]->GetTotalForceGroup()->Clear();
    plans[1]->GetTotalForceGroup()->SetRootForce(pl2);
    MissionCandidateList candidates;
    BuildMissionCandidates(*hq, candidates, nullptr);
    SelectLinkedVictoryMissions(*hq, candidates, remainder, nullptr);
    EXPECT_EQ(plans[0]->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_EQ(plans[1]->GetStatus(), ScenMissionPlan::kCurrent);
}

// The threat is a figure per man, so a group without men would divide by zero. The test runs the
// same assessment twice under the same fire, and the only change between the two is that the men
// are gone.
TEST_F(PlanBuilderTest, AGroupWithoutMenMeetsNoThreatUnderEnemyFire)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    ScenSideIntel* intel = side->GetIntel();
    intel->SetSize(40, 40);
    ScenMissionPlan* plan = OwnMission(kTaskRest);
    const GridLoc cell(plan->GetObjectiveTask()->GetLocation());
    // Only the enemy's cover layers and a friendly strength are filled, with no enemy strength in
    // the cell. The refusal below therefore comes from the fire and not from an unfavourable
    // ratio.
    intel->AddValueAt(ScenSideIntel::kEnemyAPerCover, cell, 60000);
    intel->AddValueAt(ScenSideIntel::kEnemyAArmCover, cell, 60000);
    intel->AddValueAt(ScenSideIntel::kFriendlyStrength, cell, 10);
    // Men (and armour) under that fire: the threat is far above the
    // threshold.
    CPodFloat ratio;
    EXPECT_FALSE(Hq().AssessMission(plan, hq, &ratio, nullptr, false));
    // No men: the division by none gives no threat, and a favourable Rest
    // goes on.
    for (ScenRealForce* unit : units)
        unit->SetPersonnel(0);
    EXPECT_TRUE(Hq().AssessMission(plan, hq, &ratio, nullptr, false));
    EXPECT_EQ(ratio, CPodFloat(1));
}

TEST_F(PlanBuilderTest, TheEnemyNearerANearbyMissionCountsForItAndStakesFollowTheFront)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    side->GetIntel()->SetSize(40, 40);
    Map map;
    map.SetSize(ZRSize<int32_t>(12000, 12000));
    // The control grid takes its extent from the map, so the map needs its size first and the grid
    // has to exist before any cell is given a holder.
    side->ResizeControlGrid(map);
    const int32_t c = ControlGridLoc::GetCellSize();
    // A map position becomes a control cell by whole-number division through the cell size, so any
    // point inside a cell names the same cell.
    auto control = [&](const Point& p, int value) { side->SetCellControl(p.GetX() / c, p.GetY() / c, value); };

    // Two victory missions 3000 apart: the first on own-held ground, the
    // second on ground the enemy holds.
    const Point own = GridLoc(10, 20).GetCentre();
    const Point held = GridLoc(20, 20).GetCentre();
    control(own, 0);
    control(held, 2);
    ScenMissionPlan* plans[2] = {};
    for (int i = 0; i < 2; ++i) {
        ScenTask* order = scentest::AddSideTask(*side, kTaskDefend, hq, i == 0 ? own : held, kStart, kNow, kEnd);
        scentest::AddObjective(*side, *order, {100, 0});
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.location = order->GetLocation();
        setup.startMinute = kNow;
        setup.endMinute = kEnd - 100;
        setup.boss = order;
        plans[i] = scentest::AddMissionPlan(HqPlan(), setup);
    }
    // An enemy about 850 from the second mission and 2450 from the first.
    ScenSideIntel* intel = side->GetIntel();
    const GridLoc enemy(18, 22);
    for (const int layer : {ScenSideIntel::kEnemyStrength, ScenSideIntel::kEnemyAPer, ScenSideIntel::kEnemyAArm,
                            ScenSideIntel::kEnemyArmour, ScenSideIntel::kEnemyPersonnel})
        intel->AddValueAt(layer, enemy, 200);

    MissionCandidateList candidates;
    BuildMissionCandidates(*hq, candidates, nullptr);
    ASSERT_EQ(candidates.size(), 2u);
    const MissionCandidate& first = candidates[0];
    const MissionCandidate& second = candidates[1];
    // The candidates keep the order in which the plans were added; the two references above depend
    // on it.
    EXPECT_EQ(first.Live(), plans[0]);
    EXPECT_EQ(second.Live(), plans[1]);

    // The enemy is nearer the second mission, so it is counted there and the first sees none and
    // needs nothing. That also explains the later check with the first mission alone, where the
    // same enemy is counted for it.
    EXPECT_EQ(first.enemyStrength, CPodFloat());
    EXPECT_EQ(first.requiredCombatPower, CPodFloat());
    EXPECT_GT(second.enemyStrength, CPodFloat());
    // A commander of no aggression on enemy ground asks for 4.5 times the enemy.
    EXPECT_EQ(second.requiredCombatPower, second.enemyStrength * CPodFloat(4.5));

    EXPECT_TRUE(first.victory);
    EXPECT_EQ(first.victoryPoints, 100);
    EXPECT_EQ(first.controlValue, 0);
    EXPECT_GE(first.depth, 0);
    EXPECT_EQ(first.victoryStake, 100);
    EXPECT_EQ(second.controlValue, 2);
    EXPECT_LT(second.depth, 0);
    // Both objectives are worth 100 points, yet the second stakes only 50: it lies on enemy ground
    // and its depth is negative, while the first keeps its full value.
    EXPECT_EQ(second.victoryStake, 50);

    // Alone, the first mission meets the enemy too: no nearby mission shields it.
    MissionCandidateList alone;
    // The list passed in limits the build to one plan, although the headquarters still has both.
    const MissionPlanRefs only{plans[0]};
    BuildMissionCandidates(*hq, alone, &only);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_GT(alone[0].enemyStrength, CPodFloat());
    // On own ground the need equals the enemy's strength, against 4.5 times as much for the
    // mission on enemy ground.
    EXPECT_EQ(alone[0].requiredCombatPower, alone[0].enemyStrength);
}

// The brigade of the planners' world 1200 west of its objective on the road
// over the bridge, the route's points 100 apart; the enemy's fire covers the
// road on one side.
TEST(HoldingLocationTest, TheUnitHoldsShortOfTheFirstExposedPointUnlessTheEnemyHoldsTheObjective)
{
    struct Case {
        const char* what;
        int type;        // the objective's type
        int control;     // of the objective's cell; -1: as it stands (1)
        int32_t distance;
        bool coverEast;  // the enemy's cover from x 1800 on, else up to x 1400
        int32_t x;       // of the chosen point, on the road's row
    };
    // Where a point is found on the route, a longer reach moves it west by the same amount: 200
    // gives 1750, 300 gives 1650 and 500 gives 1450. An x of 1000 means that no such point was
    // found and the unit stays where it is.
    const Case cases[] = {
        {"two points short of the exposure at 1850", kTaskMove, -1, 200, true, 1750},
        {"a longer reach holds farther back", kTaskMove, -1, 500, true, 1450},
        {"ground held by both counts as own", kTaskMove, 4, 300, true, 1650},
        {"an enemy cell: the intel chooses, and finds nothing", kTaskMove, 2, 300, true, 1000},
        {"a cell the enemy held: the same", kTaskMove, 3, 300, true, 1000},
        {"a fire mission takes no point on the route", kTaskBombard, -1, 300, true, 1000},
        {"the derived reach is beyond the objective", kTaskMove, -1, 0, true, 1000},
        {"a Delay measures from the objective, exposed at once", kTaskDelay, -1, 300, true, 1000},
        {"a Delay exposed towards the unit holds short of it from the objective", kTaskDelay, -1, 300, false, 1650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world is built for every case, because the cover and the control value written
        // below would otherwise carry over into the next one.
        planworld::PlanningWorld world;
        ScenMissionPlan* plan = world.mission;
        ScenTask* objective = plan->GetObjectiveTask();
        // The expected coordinates hold only for this layout, so a moved objective or headquarters
        // should stop the test here and not appear as a wrong choice.
        ASSERT_EQ(objective->GetLocation(), planworld::place::kObjective);
        ASSERT_EQ(world.brigade->GetLocation(), planworld::place::kBrigadeHQ);
        objective->SetType(c.type);
        const int32_t cell = ControlGridLoc::GetCellSize();
        if (c.control >= 0)
            world.allies->SetCellControl(objective->GetLocation().GetX() / cell, objective->GetLocation().GetY() / cell,
                                         c.control);
        ScenSideIntel* intel = world.allies->GetIntel();
        for (int32_t column = 0; column < intel->GetWidth(); ++column)
            for (int32_t row = 0; row < intel->GetHeight(); ++row) {
                const int32_t x = GridLoc(column, row).GetCentre().GetX();
                // The test is on the centre of the grid cell, so exposure starts at a cell's edge.
                // Cells are 300 wide: to the east the first covered centre is 1950, which exposes
                // the route from 1800 on, and to the west the last is 1350, which exposes it up to
                // 1500.
                if (c.coverEast ? x >= 1800 : x <= 1400)
                    for (const int layer : {ScenSideIntel::kEnemyAPerCover, ScenSideIntel::kEnemyAArmCover,
                                            ScenSideIntel::kEnemyArmourCover})
                        intel->AddValueAt(layer, GridLoc(column, row), 500);
            }
        const Point chosen = world.brigade->GetPlanScheduling()->ChooseHoldingLocation(plan, c.distance);
        EXPECT_EQ(chosen, Point(c.x, 1550));
        // The objective's type must come out as it went in, even though the search works with a
        // task of its own.
        EXPECT_EQ(objective->GetType(), c.type);
        // The work task the route was searched with is gone again.
        EXPECT_EQ(plan->GetMissionTask() ? plan->GetMissionTask()->GetType() : -1, kTaskMove);
        EXPECT_EQ(scentest::FindBrokenPlanLinks(world.Db()), std::vector<std::string>{});
    }
}

// A company that goes over to holding lets someone know. If it is in the player's plan the player
// gets a report, and otherwise the unit that assigned the mission has its reassessment brought
// forward.
TEST_F(PlanBuilderTest, AHoldingUnitTellsItsPlayerOrHastensTheReassessmentOfWhoeverGaveTheMission)
{
    ScenCommand* command = new ScenCommand();
    db.Add(command);
    command->SetHQUnit(hq);
    ScenHumanPlayer* player = new ScenHumanPlayer();
    db.Add(player);
    player->SetCommand(command);
    // The player is attached to the command of the headquarters, yet it is the company that holds.
    // This makes sure the company finds that player, or the report would have nowhere to go.
    ASSERT_EQ(coyA->GetHumanPlayer(), player);
    // A hastened reassessment is seen as a live reassess event among the unit's events; entries
    // that no longer lead to an event are skipped.
    auto reassessed = [](const ScenRealForce* unit) {
        for (const CPodIDPtr<ScenEvent>& entry : unit->GetEvents())
            if (entry.Get() && entry.Get()->GetTypeCode() == kEventReassessTask)
                return true;
        return false;
    };
    struct Case {
        const char* what;
        bool inPlayerPlan;
        ScenRealForce* assigner;
        ScenRealForce* told; // whose reassessment comes sooner; null: none
    };
    // In this order, since a reassessment once hastened stays due.
    std::vector<ScenRealForce*> told;
    const Case cases[] = {
        {"a unit in the player's plan reports, whoever assigned", true, coyB, nullptr},
        {"another unit's mission hastens that unit", false, coyB, coyB},
        {"the superior's own mission hastens the superior", false, hq, hq},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.startMinute = kNow;
        setup.endMinute = kEnd - 100;
        ScenMissionPlan* plan = scentest::AddMissionPlan(*coyA->GetOpPlan(), setup);
        plan->GetObjectiveTask()->SetAssigner(c.assigner);
        coyA->SetInPlayerPlan(c.inPlayerPlan);
        // The count is taken just before the call, so the check is on the one report this case may
        // add and not on a total that grows from case to case.
        const size_t reports = player->GetReports().size();
        ScenPlanScheduling::HoldingRequest request;
        request.plan = plan;
        request.reactionStatus = ScenRealForce::kReactionBunkeringDown;
        request.pullingBack = true;
        coyA->GetPlanScheduling()->CreateHoldingTask(request);
        EXPECT_EQ(player->GetReports().size(), reports + (c.inPlayerPlan ? 1 : 0));
        if (c.inPlayerPlan) {
            EXPECT_NE(std::string(player->GetReports().back().Get()->GetText()).find("pulling back"),
                      std::string::npos);
        }
        if (c.told)
            told.push_back(c.told);
        // Both possible units are looked at in every case, including the one that should have been
        // left alone. After the second case only the other company has the event, after the third
        // the headquarters has it too.
        for (ScenRealForce* unit : {hq, coyB})
            EXPECT_EQ(reassessed(unit), std::find(told.begin(), told.end(), unit) != told.end()) << unit->GetName();
    }
    coyA->SetInPlayerPlan(false);
}

// Missions are given up in order of rising priority as long as the stake fits into what is left of
// the excess. The first that would overshoot ends the walk, while own ground that needs little is
// stepped over without ending it.
TEST_F(PlanBuilderTest, TheTopForceReleasesVictoryMissionsInTheWalksOrderUntilTheNextWouldOvershoot)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(hq);
    ASSERT_EQ(side->GetOnMapRootForce(), hq);
    // No enemy in the picture: a ratio of 3 or more lowers the posture to 0,
    // going for the whole goal. Goal 1000, possible 1200, score 0: want 1200.
    ASSERT_GE(side->GetEnemyForceRatio(), CPodFloat(3));
    side->SetFullVictoryPoints(1000);

    struct Stake {
        int32_t points;
        int control;
        int required;
    };
    struct Case {
        const char* what;
        int32_t possible;
        std::vector<Stake> walk; // in the walk's order (rising priority)
        std::vector<bool> kept;
    };
    // The stakes add up to 1600 in each row, so with 1200 wanted the excess is 400. In the third
    // row the 300 is passed over, the 400 uses the excess up exactly, and the 900 then no longer
    // fits.
    const Case cases[] = {
        {"the first stake overshoots the excess of 400: nothing goes", 1200,
         {{900, 2, 0}, {400, 2, 0}, {300, 2, 0}}, {true, true, true}},
        {"the 300 goes, then the 400 would overshoot the 100 left", 1200,
         {{300, 2, 0}, {400, 2, 0}, {900, 2, 0}}, {false, true, true}},
        {"own ground needing 40 or less stays, and the walk goes on", 1200,
         {{300, 0, 40}, {400, 3, 0}, {900, 2, 0}}, {true, false, true}},
        {"own ground needing more than 40 goes", 1200,
         {{300, 0, 41}, {400, 2, 0}, {900, 2, 0}}, {false, true, true}},
        {"nothing possible: want 0, nothing goes", 0,
         {{300, 2, 0}, {400, 2, 0}, {900, 2, 0}}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        side->SetObjectivePointsMaximum(c.possible);
        ASSERT_EQ(side->GetPointsMaximum(), c.possible);
        MissionCandidateList candidates;
        std::vector<ScenMissionPlan*> plans;
        std::vector<int32_t> ids;
        for (size_t i = 0; i < c.walk.size(); ++i) {
            MissionCandidate candidate;
            candidate.plan = Mission(kTaskDefend);
            // The id is filled in by hand because these candidates do not come from
            // BuildMissionCandidates. It is what finds an entry again after the release has sorted
            // the list.
            candidate.planId = candidate.plan->GetObjectID();
            candidate.selected = true;
            candidate.victory = true;
            candidate.victoryStake = c.walk[i].points;
            candidate.controlValue = c.walk[i].control;
            candidate.requiredCombatPower = CPodFloat(c.walk[i].required);
            candidate.priority = CPodFloat(int32_t(i + 1));
            // The plans are kept because a released one is deleted, and the loop at the end still
            // asks about it.
            plans.push_back(Keep(candidate.plan.Get()));
            ids.push_back(candidate.planId);
            candidates.push_back(candidate);
        }
        // Listed against the walk's order, so that the sort must restore it.
        std::reverse(candidates.begin(), candidates.end());
        ReleaseSurplusVictoryMissions(*hq, candidates, nullptr);
        // A released mission of the unit's own making is ended and deleted.
        for (size_t i = 0; i < plans.size(); ++i) {
            const int32_t id = ids[i];
            const auto found = std::find_if(candidates.begin(), candidates.end(),
                                            [id](const MissionCandidate& entry) { return entry.planId == id; });
            ASSERT_NE(found, candidates.end());
            EXPECT_EQ(found->selected, c.kept[i]) << c.walk[i].points;
            // IsLive comes first, so the status of a deleted plan is never asked for. Deleted or
            // no longer current both count as released.
            EXPECT_EQ(IsLive(plans[i]) && plans[i]->GetStatus() == ScenMissionPlan::kCurrent, c.kept[i])
                << c.walk[i].points;
        }
    }
}

// The headquarters is its side's on-map top force; the enemy has all its kill
// points and has killed more than the side's men (or, with killedMore 0, as
// many as it has), and the headquarters' one mission, a Rest among the enemy,
// is given up at the build. Answers the side's surrender state after it.
class SurrenderTest : public PlanBuilderTest {
protected:
    // A unit under direct human control: its own command and player.
    bool GiveHumanPlayer(ScenRealForce* unit)
    {
        ScenCommand* command = new ScenCommand();
        db.Add(command);
        command->SetHQUnit(unit);
        ScenHumanPlayer* player = new ScenHumanPlayer();
        db.Add(player);
        player->SetCommand(command);
        // The answer depends on this setting as well as on the command, so the result is returned
        // for the caller to check rather than taken for granted.
        player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        return unit->IsUnderDirectHumanControl();
    }

    int BuildBeaten(bool humans, int32_t killedMore)
    {
        ScenSide* side = scentest::AddSide(db, estab.allies);
        ScenSide* enemySide = scentest::AddSide(db, estab.axis);
        // The two sides must know each other as opponents before the strength status is brought up
        // to date, since the defeat is worked out from the other side's kills.
        scentest::SetOpponents(*side, *enemySide);
        for (ScenRealForce* unit : units)
            unit->SetSide(side);
        side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(hq);
        side->SetTopForce(hq);
        ScenRealForce* enemy = scentest::AddTopUnit(*enemySide, estab.axisInfantry, Point(20000, 20000));
        enemy->SetPersonnel(100000);
        enemySide->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(enemy);
        enemySide->SetTopForce(enemy);
        // In this variant the side's top force and its on-map top force are two units. The human
        // commands the upper one, while the headquarters, which does the building, stays under the
        // computer.
        if (humans) {
            // The side's top force stands off the map above the headquarters.
            ScenRealForce* top = scentest::AddTopUnit(*side, estab.alliedInfantry, Point(500, 500));
            side->SetTopForce(top);
            EXPECT_TRUE(GiveHumanPlayer(top));
            EXPECT_TRUE(GiveHumanPlayer(enemy));
            EXPECT_FALSE(hq->IsUnderDirectHumanControl());
        }
        // Checks here are expectations and not assertions, because an assertion returns without a
        // value and cannot be used in a function that answers an int.
        EXPECT_EQ(side->GetOnMapRootForce(), hq);
        const int32_t men = side->GetPersonnelWithScheduledReinforcements();
        EXPECT_GT(men, 0);
        enemySide->SetKillPoints(100);
        enemySide->SetKillTargetFraction(CPodFloat(1));
        enemySide->SetEnemyMenTotal(men);
        // With killedMore at 0 the enemy has killed exactly as many as the side has, which already
        // makes a decisive defeat below. Only the surrender itself asks for more than that, and
        // this one man separates the tests.
        enemySide->AddEnemyMenKilled(men + killedMore);
        // The result read on the next line is only worked out here, so the kill figures have to be
        // in place before.
        side->UpdateStrengthStatus();
        EXPECT_EQ(side->GetVictoryResult(), ScenSide::kDecisiveDefeat);

        side->GetIntel()->SetSize(40, 40);
        // Kept because the build may delete the Rest, and the check after it has to accept both a
        // deleted and an abandoned plan.
        ScenMissionPlan* plan = Keep(OwnMission(kTaskRest));
        side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(plan->GetObjectiveTask()->GetLocation()),
                                     50);
        // Reviewing the missions of its own making keeps the Rest to assess.
        Hq().BuildPlan(1, 1, nullptr, nullptr, nullptr);
        EXPECT_FALSE(IsLive(plan) && plan->GetStatus() == ScenMissionPlan::kCurrent);
        return side->GetSurrenderState();
    }
};

TEST_F(SurrenderTest, AgainstTheComputerTheSideGivesUpHoldingWhereItStands)
{
    EXPECT_EQ(BuildBeaten(false, 1), ScenSide::kSurrendered);
    EXPECT_TRUE(hq->IsBunkeringDown());
}

TEST_F(SurrenderTest, AHumanTopForceOffersItToAHumanOpponent)
{
    EXPECT_EQ(BuildBeaten(true, 1), ScenSide::kSurrenderOffered);
}

// The defeat is the same as in the first test but the kills only equal the men, so no surrender
// follows. The unit still bunkers down, because its Rest among the enemy has been given up all the
// same.
TEST_F(SurrenderTest, WhileTheEnemyHasKilledNoMoreThanItsMenTheSideHoldsOn)
{
    EXPECT_EQ(BuildBeaten(false, 0), ScenSide::kNoSurrender);
    EXPECT_TRUE(hq->IsBunkeringDown());
}

TEST_F(PlanBuilderTest, AnOwnGroundMissionIsWeighedByTheNearestKnownEnemyOrAfterTheFirstHourAsIfOneWereAtTheLimit)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    ScenSide* enemySide = scentest::AddSide(db, estab.axis);
    scentest::SetOpponents(*side, *enemySide);
    for (ScenRealForce* unit : units)
        unit->SetSide(side);
    // Priority 1 on own ground: without an enemy profile the group's ratio of
    // 20 halves it to 0.5, and the enemy's distance d weighs that by
    // 0.5 + 2 (1 - d / 10000).
    ScenMissionPlan* plan = Mission(kTaskDefend);
    ScenTask* objective = plan->GetObjectiveTask();
    objective->SetPriority(CPodFloat(1));
    const Point at = objective->GetLocation();
    struct Case {
        const char* what;
        uint32_t minute; // from the scenario's start
        int32_t enemyOff; // east of the objective; 0: no enemy known
        CPodFloat rating;
        int32_t distance;
    };
    // The last two rows worked out: at 5000 the weight is 0.5 + 2 x 0.5 = 1.5, so 0.5 becomes
    // 0.75, and at 2500 it is 0.5 + 2 x 0.75 = 2, which gives 1. In the third row the distance is
    // the full limit, the weight 0.5 and the result 0.25.
    const Case cases[] = {
        {"the first hour with no enemy known keeps the weight", 30, 0, CPodFloat(0.5), 10000},
        {"the sixtieth minute is still the first hour", 60, 0, CPodFloat(0.5), 10000},
        {"after it an enemy beyond reach halves the weight", 61, 0, CPodFloat(0.25), 10000},
        {"a known enemy 5000 away weighs it in the first hour", 30, 5000, CPodFloat(0.75), 5000},
        {"one 2500 away doubles it", 30, 2500, CPodFloat(1), 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is set afresh for each case and even goes back from minute 61 to 30, so the
        // two with a known enemy are rated in the first hour.
        scenario->SetCurrentTime(ZRDateTime(kStart + c.minute));
        // Zero stands for no enemy, so these cases must come before the ones that place a contact.
        if (c.enemyOff != 0) {
            const Point there(at.GetX() + c.enemyOff, at.GetY());
            ScenRealForce* enemy = scentest::AddTopUnit(*enemySide, estab.axisInfantry, there);
            ScenIntelEnemyForce* contact = scentest::PlaceContact(*enemy, 0, there, 100, scenario->GetCurrentTime());
            ASSERT_NE(contact, nullptr);
            contact->SetLocation(there);
            contact->SetHoldTime(ZRDuration(120));
        }
        MissionThreatRecord reference;
        reference.group = hq->GetOpPlanForceGroup();
        std::vector<MissionThreatRecord> records;
        Hq().RateCurrentMissions(records, MissionPlanRefs{plan}, reference);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].enemyDistance, c.distance);
        EXPECT_EQ(records[0].rating, c.rating);
        EXPECT_FALSE(records[0].engaged);
        // Each enemy stays known: the next case's is nearer.
    }
    // The time is put back to the fixture's usual moment once the cases have moved it.
    scenario->SetCurrentTime(ZRDateTime(kNow));
}

// One platoon cannot carry out two orders, so one plan ends up without forces and is abandoned.
// Both objectives must still match their orders again, including that of the plan given up.
TEST_F(PlanBuilderTest, OfTwoOrdersForALoneUnitTheOneLeftWithoutForcesIsGivenUpWithItsObjectiveRestored)
{
    ScenMissionPlan* superior = Mission(kTaskDefend);
    ScenMissionPlan* plans[2] = {};
    ScenTask* orders[2] = {};
    for (int i = 0; i < 2; ++i) {
        orders[i] = Task(superior, kTaskDefend, 0, kNow, kNow + 300, {pl1});
        orders[i]->SetAssigner(coyA);
        orders[i]->SetLocation(Point(3000 + 4000 * i, 3000));
        plans[i] = scentest::AddSubordinatePlan(*orders[i]);
        // The unit's own working copy has wandered from the order.
        plans[i]->GetObjectiveTask()->SetLocation(Point(100, 100));
    }
    // Read before the build, so that the later comparison shows the restoring has left the task's
    // class alone.
    const int taskClass = plans[0]->GetObjectiveTask()->GetTaskClass();
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    pl1->GetPlanScheduling()->BuildPlan(0, 1, coyA, nullptr, nullptr);
    int kept = 0;
    for (ScenMissionPlan* plan : plans) {
        // Asserted because the plan given up must still exist for its objective to be read.
        ASSERT_TRUE(IsLive(plan));
        const ScenTask* objective = plan->GetObjectiveTask();
        EXPECT_EQ(objective->GetLocation(), plan->GetBossTask()->GetLocation());
        EXPECT_EQ(objective->GetTaskClass(), taskClass);
        if (plan->GetStatus() == ScenMissionPlan::kCurrent)
            ++kept;
        else
            EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kAbandoned);
    }
    // Which of the two stays is left open; only that exactly one does is required.
    EXPECT_EQ(kept, 1);
}

TEST_F(PlanBuilderTest, ABuildForNewOrdersKeepsTheirPlannedPositionsAndAPlainBuildForgetsThem)
{
    ScenMissionPlan* superior = Mission(kTaskDefend);
    ScenTask* old = Task(superior, kTaskDefend, 0, kNow, kNow + 300, {coyA});
    ScenTask* fresh = Task(superior, kTaskDefend, 0, kNow, kNow + 300, {coyA});
    old->SetAssigner(hq);
    fresh->SetAssigner(hq);
    ScenMissionPlan* kept = scentest::AddSubordinatePlan(*old);
    ScenMissionPlan* added = scentest::AddSubordinatePlan(*fresh);
    // Both plans start with a position of their own, so the effect on the listed and the unlisted
    // plan can be told apart after one build.
    kept->GetObjectiveTask()->SetPlanningPointOne(Point(10, 20));
    added->GetObjectiveTask()->SetPlanningPointOne(Point(30, 40));
    ScriptedPlanDoctrine doctrine(kTaskDefend);
    std::vector<CPodPtr<ScenMissionPlan>> newPlans{added};
    coyA->GetPlanScheduling()->BuildPlan(0, 1, hq, nullptr, &newPlans);
    EXPECT_EQ(added->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(added->GetObjectiveTask()->GetPlanningPointOne(), Point(30, 40));
    // The plan not built this time is not among the missions that go on.
    EXPECT_TRUE(kept->GetObjectiveTask()->GetPlanningPointOne().IsNull());

    // The same build without a list of new plans. The position that survived the first build has
    // to be gone now, which shows that it was the list that protected it.
    coyA->GetPlanScheduling()->BuildPlan(0, 1, hq, nullptr, nullptr);
    EXPECT_TRUE(added->GetObjectiveTask()->GetPlanningPointOne().IsNull());
}
