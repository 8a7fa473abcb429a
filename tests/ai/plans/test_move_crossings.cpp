// The crossing plan of a move over the sample terrain's blown bridge: the
// bridging group's moves, bridge and wait, a second group joining the bridge,
// groups without bridges following it or waiting, the wait point, and the fit
// of the chain into the mission's time.
#include <gtest/gtest.h>

#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PlanMoveCrossings.h"
#include "ai/plans/PlanMoveSteps.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderCrossings.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// Looks at both ends of the link: the later task must list the earlier as preceding, and the
// earlier must list the later as following. A link written at one end gives false, so EXPECT_TRUE
// demands a whole link, while EXPECT_FALSE would also pass on half a one.
bool Precedes(const ScenTask* before, const ScenTask* after)
{
    return after->IsPrecedingTask(before) && before->IsFollowingTask(after);
}

// Association is asked from both sides for the same reason as in Precedes: a pairing recorded in
// one task alone does not count.
bool Paired(const ScenTask* a, const ScenTask* b) { return a->IsAssociatedTask(b) && b->IsAssociatedTask(a); }

// The sample terrain's bridge blown down to a plain crossing point: there
// is work to do.
ScenCrossingPoint* BlowTheBridge(PlanningWorld& w)
{
    // The bridge has to be blown before the crossing points are gathered. Anything but exactly one
    // crossing point gives null, which callers must assert on before they go on.
    w.BlowBridge();
    if (scentest::AddCrossingPoints(w.Root()) != 1)
        return nullptr;
    ScenCrossingPoint* crossing = w.Root().FindNearestCrossingPoint(P(1450, 1550));
    if (crossing)
        crossing->SetKind(ScenCrossingPoint::kCrossingPoint);
    return crossing;
}

// Fixture for tests that run the whole crossing plan in one world. SetUp readies the crossing,
// Plan runs the planner on the groups given, and Made and MadeFor read back what it added to the
// mission plan.
class CrossingPlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps GoogleTest from running the test body, so the tests can
        // use the crossing without checking it again.
        crossing = BlowTheBridge(w);
        ASSERT_NE(crossing, nullptr);
        // Marks the end of the tasks the mission already had. It must be read before Plan is
        // called, because Made takes everything from this index on as the planner's work.
        from = w.mission->GetPlanTasks().size();
    }

    // Engineers with bridges under the superior.
    ScenRealForce* Bridger(ScenRealForce* superior, const P& at)
    {
        ScenRealForce* unit = w.Unit(w.types.engineers, superior, at);
        unit->SetBridgeCount(2);
        return unit;
    }
    // Runs the planner and hands back its result: 0 when the chain fits, 4 in the tests where time
    // runs out. The groups vector is refilled on each call, so nothing carries over from an
    // earlier list.
    int Plan(std::initializer_list<ScenForceGroup*> list, const P& waypoint = place::kObjective,
             ScenForceGroup* headquarters = nullptr)
    {
        groups.clear();
        for (ScenForceGroup* group : list)
            groups.emplace_back(group);
        return PlanCrossingGroups(groups, headquarters, w.mission, waypoint);
    }
    // The tasks the crossing plan made, in the order made.
    std::vector<ScenTask*> Made()
    {
        std::vector<ScenTask*> tasks;
        const auto& all = w.mission->GetPlanTasks();
        // Relies on new tasks being appended to the plan. Tests index the result directly, so the
        // order in which the planner creates tasks is part of what they check.
        for (size_t i = from; i < all.size(); ++i)
            tasks.push_back(all[i].Get());
        return tasks;
    }
    // Matches the unit that leads the task's group. A unit that is merely a member of a joined
    // group is not found this way; use Contains on the group for that.
    std::vector<ScenTask*> MadeFor(const ScenRealForce* unit)
    {
        std::vector<ScenTask*> tasks;
        for (ScenTask* task : Made())
            if (task->GetForce() == unit)
                tasks.push_back(task);
        return tasks;
    }
    // Asks the bridge doctrine itself how long the work takes, so the expected end times follow
    // its estimate instead of a number written into the test. The flag is handed over but not read
    // afterwards.
    ZRDuration BridgeDuration(ScenTask* bridge)
    {
        bool flag = false;
        return PlanConstructBridge::GetInstance()->GetTaskDuration(flag, bridge, 2, 2, kPlanTaskUnspecified, nullptr,
                                                                   nullptr);
    }

    // Declared first and therefore destroyed last, after the groups vector whose pointers refer to
    // groups obtained from this world.
    PlanningWorld w;
    ScenCrossingPoint* crossing = nullptr;
    ForceGroupVector groups;
    size_t from = 0;
};

// One battalion brings a bridge and the other has none. The first four tasks form the bridging
// battalion's chain and the fifth brings the other battalion to it; the test checks each task's
// data, then the links, then the times.
TEST_F(CrossingPlan, ABridgingBattalionMovesUpBuildsWaitsAndMovesOnWithTheOtherBattalionFeedingIn)
{
    ScenRealForce* first = w.battalions[0];
    ScenRealForce* second = w.battalions[1];
    ScenRealForce* bridger = Bridger(first, P(900, 1300));
    ASSERT_EQ(Plan({w.GroupOf(first), w.GroupOf(second)}), 0);

    const std::vector<ScenTask*> made = Made();
    // Must be fatal, since the lines below index the tasks by position.
    ASSERT_EQ(made.size(), 5u);
    ScenTask* interim = made[0];
    ScenTask* bridge = made[1];
    ScenTask* defend = made[2];
    ScenTask* final = made[3];
    ScenTask* feeder = made[4];
    struct Row {
        ScenTask* task;
        int type;
        int planType;
        const ScenRealForce* unit;
        P at;
        // Units in the task's group, which shows how the battalion splits and comes together: 5
        // move up, 1 builds while 4 wait, and 5 plus the 4 of the second battalion make the 9 that
        // move on.
        int nodes;
    };
    // The crossing location is the bank before the crossing; the others wait
    // three route steps back from it.
    const P bank(1350, 1450);
    // From the bank at (1350, 1450) three diagonal steps of 100 back give (1050, 1150).
    const P wait(1050, 1150);
    const Row rows[] = {
        {interim, kTaskMove, kPlanTaskInitialInterimMove, first, wait, 5},
        {bridge, kTaskConstructBridge, kPlanTaskInterimConstructBridge, bridger, bank, 1},
        {defend, kTaskDefend, kPlanTaskInterimDefend, first, wait, 4},
        // The final move carries the bridging battalion and the one fed in.
        {final, kTaskMove, kPlanTaskFinalInterimMove, first, place::kObjective, 9},
        {feeder, kTaskMove, kPlanTaskFeederMove, second, P(1350, 1650), 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.planType);
        EXPECT_EQ(r.task->GetType(), r.type);
        EXPECT_EQ(r.task->GetPlanTaskType(), r.planType);
        EXPECT_EQ(r.task->GetForce(), r.unit);
        EXPECT_EQ(r.task->GetLocation(), r.at);
        EXPECT_EQ(r.task->GetForceGroup()->GetNodeCount(), r.nodes);
        EXPECT_EQ(r.task->GetHHourTime(), r.task->GetStartTime());
    }

    // The moves up and on follow their legs of the route.
    for (ScenTask* move : {interim, final, feeder}) {
        // Fatal because back() on an empty list of route points is undefined. The last point must
        // be the task's own location, so a move that kept the whole route instead of its leg would
        // fail.
        ASSERT_TRUE(move->HasRoute()) << move->GetPlanTaskType();
        EXPECT_EQ(move->GetRoutePoints().back(), move->GetLocation()) << move->GetPlanTaskType();
    }
    // The battalion's earlier task comes first; the crossing is the plan's.
    EXPECT_TRUE(Precedes(w.battalionTasks[0], interim));
    EXPECT_EQ(interim->GetCrossingPoint(), crossing);
    EXPECT_EQ(bridge->GetCrossingPoint(), crossing);
    EXPECT_TRUE(w.mission->HasLinkedCrossing(crossing));
    EXPECT_EQ(bridge->GetFrontage(), 1000);
    EXPECT_EQ(bridge->GetDepth(), 1000);
    EXPECT_EQ(defend->GetFormationType(), kFormationSuccessiveLines);
    // Depth and frontage are compared with what the formation functions compute from the finished
    // task. A change to its formation or group after it was sized would show up here.
    EXPECT_EQ(defend->GetDepth(), GetTaskFormationDepth(*defend));
    EXPECT_EQ(defend->GetFrontage(), GetTaskFormationFrontage(*defend));
    // Waiting apart from the bank, all face it.
    for (ScenTask* task : {interim, bridge, defend}) {
        // The bridge task stands on the bank itself, yet it takes the same fixed angle as the
        // others, measured from the wait point to the bank.
        EXPECT_FALSE(task->IsAutoFacing()) << task->GetPlanTaskType();
        EXPECT_EQ(task->GetFacing(), wait.AngleTo(bank)) << task->GetPlanTaskType();
    }

    // The chain: move up, then the bridge and the wait side by side until
    // the bridge stands, then on; the feeder leads into the move on.
    EXPECT_TRUE(Precedes(interim, bridge));
    EXPECT_TRUE(Precedes(interim, defend));
    EXPECT_TRUE(Precedes(bridge, final));
    EXPECT_TRUE(Precedes(defend, final));
    EXPECT_TRUE(Precedes(feeder, final));
    // Nothing in the chain holds the feeder back: it runs alongside the move up and the building,
    // and meets the chain at the final move.
    EXPECT_TRUE(feeder->GetPrecedingTasks().empty());
    EXPECT_TRUE(Paired(bridge, defend));
    // Tasks in sequence leave a minute between them: the next starts one minute after the previous
    // one ends.
    EXPECT_EQ(bridge->GetStartTime(), interim->GetEndTime() + ZRDuration(1));
    const ZRDuration work = BridgeDuration(bridge);
    // Makes sure there is real building work. With a trivial duration the equalities below would
    // say little about how the wait and the final move depend on the bridge.
    ASSERT_GT(work.GetMinutes(), 100u);
    // The work is counted from the start-at time, which is read separately from the start time
    // checked above.
    EXPECT_EQ(bridge->GetEndTime(), bridge->GetStartAtTime() + work);
    EXPECT_EQ(defend->GetEndTime(), bridge->GetEndTime());
    EXPECT_EQ(final->GetStartTime(), bridge->GetEndTime() + ZRDuration(1));
    // Strictly earlier, because the battalion fed in is part of the final move's group and has to
    // be there when that move begins.
    EXPECT_LT(feeder->GetEndTime(), final->GetStartTime());
    // The mission, whose unit assigned itself the objective, ends with the chain.
    EXPECT_EQ(w.mission->GetMissionTask()->GetEndTime(), final->GetEndTime());
    EXPECT_EQ(w.mission->GetObjectiveTask()->GetEndTime(), final->GetEndTime());
}

// Covers two groups that both bring bridges: the second is merged into the first group's bridge
// and final move instead of getting its own.
TEST_F(CrossingPlan, EngineersAtTheBankBuildFirstAndASecondBridgingGroupJoinsTheirBridge)
{
    // Both groups are engineers alone: no one waits apart. The second must
    // move up first.
    ScenRealForce* near = Bridger(w.brigade, P(1250, 1450));
    ScenRealForce* later = Bridger(w.brigade, P(800, 1250));
    ASSERT_EQ(Plan({w.GroupOf(near), w.GroupOf(later)}), 0);

    // Joined tasks are led by the senior of their units, as groups join.
    const std::vector<ScenTask*> made = Made();
    // Three tasks tell the story: the near engineers get no move up, neither group gets a wait,
    // and the second adds just its move up. That move comes last because its group is planned
    // after the first one's chain exists.
    ASSERT_EQ(made.size(), 3u);
    ScenTask* bridge = made[0];
    ScenTask* final = made[1];
    ScenTask* interim = made[2];
    EXPECT_EQ(bridge->GetType(), kTaskConstructBridge);
    // With nobody waiting there is no defend task to pair the bridge with, and its facing stays
    // automatic, unlike the bridge in the battalion case.
    EXPECT_TRUE(bridge->GetAssociatedTasks().empty());
    EXPECT_TRUE(bridge->IsAutoFacing());
    EXPECT_EQ(final->GetPlanTaskType(), kPlanTaskFinalInterimMove);
    EXPECT_EQ(interim->GetPlanTaskType(), kPlanTaskInitialInterimMove);
    EXPECT_EQ(interim->GetForce(), later);

    // The second group's engineers help build once they are up and go on
    // with the first; it plans no bridge and no move on of its own.
    EXPECT_TRUE(Precedes(interim, bridge));
    // The single predecessor is the second group's move up; the near engineers have none to
    // contribute.
    EXPECT_EQ(bridge->GetPrecedingTasks().size(), 1u);
    for (ScenTask* task : {bridge, final}) {
        EXPECT_TRUE(task->GetForceGroup()->Contains(near)) << task->GetPlanTaskType();
        EXPECT_TRUE(task->GetForceGroup()->Contains(later)) << task->GetPlanTaskType();
    }
}

// Here the joining group is a battalion with engineers in it, so it has to be split: its engineers
// go into the bridge task, while the whole battalion goes into the final move.
TEST_F(CrossingPlan, AJoiningBattalionsEngineersBuildButItsOthersDoNotJoinTheWait)
{
    ScenRealForce* first = w.battalions[0];
    ScenRealForce* second = w.battalions[1];
    ScenRealForce* firstBridger = Bridger(first, P(900, 1300));
    ScenRealForce* secondBridger = Bridger(second, P(900, 1800));
    ASSERT_EQ(Plan({w.GroupOf(first), w.GroupOf(second)}), 0);

    ScenTask* bridge = nullptr;
    ScenTask* defend = nullptr;
    ScenTask* final = nullptr;
    for (ScenTask* task : Made()) {
        // A group with a bridge of its own comes up by an initial interim move, so no feeder may
        // appear even though it ends up joining another group's bridge.
        EXPECT_NE(task->GetPlanTaskType(), kPlanTaskFeederMove);
        if (task->GetType() == kTaskConstructBridge) {
            EXPECT_EQ(bridge, nullptr) << "one bridge only";
            bridge = task;
        } else if (task->GetPlanTaskType() == kPlanTaskInterimDefend) {
            defend = task;
        } else if (task->GetPlanTaskType() == kPlanTaskFinalInterimMove) {
            final = task;
        }
    }
    // The loop leaves a pointer null when its task was not made, so these checks must stop the
    // test before the pointers are used.
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(defend, nullptr);
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(bridge->GetForceGroup()->Contains(firstBridger));
    EXPECT_TRUE(bridge->GetForceGroup()->Contains(secondBridger));
    // A company stands for the rest of the battalion: it must be absent from both the building and
    // the wait, and present in the final move.
    EXPECT_FALSE(bridge->GetForceGroup()->Contains(w.companies[1][0]));
    EXPECT_FALSE(defend->GetForceGroup()->Contains(second));
    EXPECT_FALSE(defend->GetForceGroup()->Contains(w.companies[1][0]));
    EXPECT_TRUE(final->GetForceGroup()->Contains(second));
    EXPECT_TRUE(final->GetForceGroup()->Contains(w.companies[1][0]));
    // The joiner's move up leads into the bridge.
    const std::vector<ScenTask*> up = MadeFor(second);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.front()->GetPlanTaskType(), kPlanTaskInitialInterimMove);
    EXPECT_TRUE(Precedes(up.front(), bridge));
}

// Covers the case where no group can build. Each case changes fitness or waypoint and needs
// untouched plans, so it builds its own world instead of using the fixture.
TEST(CrossingPlanWithoutBridges, AGroupWithNoBridgeOnItsRouteWaitsAtTheWaterOrWhereItStands)
{
    struct Case {
        const char* name;
        bool fit;
        P waypoint;
        bool atWater;
    };
    const Case cases[] = {
        {"fit: at the first crossing", true, place::kObjective, true},
        {"unfit: where it stands", false, place::kObjective, false},
        // A waypoint in the river: the search finds no route, so no crossing to wait at.
        {"fit, nothing to cross: where it stands", true, P(1450, 500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanningWorld w;
        ASSERT_NE(BlowTheBridge(w), nullptr);
        ScenRealForce* battalion = w.battalions[1];
        // Fitness is set through the companies, not the battalion: a rout status of 3 on all of
        // them makes the group unfit, 0 leaves it fit.
        for (ScenRealForce* company : w.companies[1])
            company->SetRoutStatus(c.fit ? 0 : 3);
        ScenForceGroup* group = w.GroupOf(battalion);
        const size_t from = w.mission->GetPlanTasks().size();
        ForceGroupVector groups{CPodPtr<ScenForceGroup>(group)};
        FPRouteOutput route;
        // Estimates the route with the same group and waypoint that the planner gets, so the
        // expected waiting place can be read from it instead of being written down as a
        // coordinate.
        EstimateCrossingRoute(w.mission, route, nullptr, *group, c.waypoint, ZRDateTime(0));
        // Confirms the set-up: just the waypoint in the river may yield a route without crossings.
        // Otherwise front() below would have nothing to read.
        ASSERT_EQ(route.GetCrossingPoints().empty(), c.waypoint == P(1450, 500));
        ASSERT_EQ(PlanCrossingGroups(groups, nullptr, w.mission, c.waypoint), 0);
        const auto& all = w.mission->GetPlanTasks();
        std::vector<ScenTask*> made;
        for (size_t i = from; i < all.size(); ++i)
            made.push_back(all[i].Get());
        ASSERT_FALSE(made.empty());
        // These tasks belong to no bridging chain, so they carry none of the interim, feeder or
        // final plan types.
        for (ScenTask* task : made)
            EXPECT_EQ(task->GetPlanTaskType(), kPlanTaskUnspecified);
        ScenTask* defend = made.back();
        EXPECT_EQ(defend->GetType(), kTaskDefend);
        if (c.atWater) {
            ASSERT_EQ(made.size(), 2u);
            EXPECT_EQ(made[0]->GetType(), kTaskMove);
            EXPECT_EQ(made[0]->GetLocation(), route.GetCrossingPoints().front());
            EXPECT_TRUE(made[0]->HasRoute());
            EXPECT_TRUE(Precedes(made[0], defend));
            EXPECT_EQ(defend->GetLocation(), route.GetCrossingPoints().front());
        } else {
            // A group that stays put gets no move at all, just a defence on its present location.
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(defend->GetLocation(), battalion->GetLocation());
        }
    }
}

// Shows that the chain sets the pace: a late feeder has its end time cut, and the final move is
// not put off for it.
TEST_F(CrossingPlan, AFeederThatWouldArriveLateIsCutAMinuteBeforeTheMoveOnStarts)
{
    // The bridge stands already: the bridgers move up, take a minute and move on.
    crossing->SetKind(ScenCrossingPoint::kHeavyRoadBridge);
    ScenRealForce* bridger = Bridger(w.brigade, P(800, 1250));
    ScenRealForce* far = w.Unit(w.types.rifleCompany, w.brigade, P(300, 2900));
    // The group without a bridge is passed first, yet its feeder is made last. Its end depends on
    // the start of the final move, so the bridging chain has to be there before it.
    ASSERT_EQ(Plan({w.GroupOf(far), w.GroupOf(bridger)}), 0);

    const std::vector<ScenTask*> made = Made();
    ASSERT_EQ(made.size(), 4u);
    ScenTask* bridge = made[1];
    ScenTask* final = made[2];
    ScenTask* feeder = made[3];
    // A bridge task is made even though the bridge stands; it simply lasts a single minute.
    EXPECT_EQ(bridge->GetEndTime(), bridge->GetStartTime() + ZRDuration(1));
    EXPECT_EQ(feeder->GetPlanTaskType(), kPlanTaskFeederMove);
    EXPECT_EQ(feeder->GetForce(), far);
    // Its leg would take longer than the bridgers' way.
    ASSERT_TRUE(feeder->HasRoute());
    // This and the next check prove that the cut really happens: a route of more than ten points
    // cannot be fitted in before a final move that starts within half an hour.
    ASSERT_GT(feeder->GetRoutePoints().size(), 10u);
    ASSERT_LT(final->GetStartTime(), w.Now() + ZRDuration(30));
    EXPECT_EQ(feeder->GetEndTime(), final->GetStartTime() - ZRDuration(1));
    EXPECT_TRUE(Precedes(feeder, final));
    EXPECT_TRUE(final->GetForceGroup()->Contains(far));
    EXPECT_TRUE(final->GetForceGroup()->Contains(bridger));
}

// The headquarters' own group following a bridge takes the bridge and the
// moves on off the plan's linked tasks; any other group leaves them there.
TEST_F(CrossingPlan, AHeadquartersFeedingABridgeTakesItAndTheMovesOnOffTheLinkedTasks)
{
    // Compares task pointers, so entries left in the plan by the other round of the loop cannot be
    // mistaken for this round's tasks.
    const auto linked = [&](const ScenTask* task) {
        for (const auto& entry : w.mission->GetLinkedTasks())
            if (entry.Get() == task)
                return true;
        return false;
    };
    for (bool headquarters : {true, false}) {
        ScenRealForce* bridger = Bridger(w.brigade, P(800, 1250));
        ScenForceGroup* builders = w.GroupOf({bridger});
        // The record is filled by hand with a chain of four tasks, so JoinAsFeeder can be tested
        // without running the planner. Tasks go in by order of time.
        CrossingPlanRecord record(*builders);
        const uint32_t now = w.Now().GetMinutes();
        const auto add = [&](int type, int planType, uint32_t from, uint32_t to) {
            ScenTask* task = scentest::AddPlanTask(*w.mission, type, planType, from, to, w.GroupOf({bridger}));
            record.AddTask(task);
            return task;
        };
        ScenTask* up = add(kTaskMove, kPlanTaskInitialInterimMove, now + 1, now + 20);
        ScenTask* bridge = add(kTaskConstructBridge, kPlanTaskInterimConstructBridge, now + 20, now + 40);
        ScenTask* on = add(kTaskMove, kPlanTaskInterimMove, now + 40, now + 60);
        ScenTask* last = add(kTaskMove, kPlanTaskFinalInterimMove, now + 60, now + 80);
        // The move up is left out on purpose of the linked tasks, so it must read as unlinked in
        // both rounds.
        for (ScenTask* task : {bridge, on, last})
            w.mission->AddLinkedTask(task);
        // The brigade is passed as headquarters to JoinAsFeeder in both rounds. What differs is
        // whether the joining group is the brigade's own or a battalion's.
        ScenRealForce* joiner = headquarters ? w.brigade : w.battalions[1];
        ScenForceGroup* joining = w.GroupOf({joiner});
        ScenTask* feeder = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskFeederMove, now + 1, now + 90,
                                                 w.GroupOf({joiner}));

        // The feeder starts with an end at now + 90, well after the first move on begins at now +
        // 40. Joining must pull it back to now + 39.
        record.JoinAsFeeder(*joining, feeder, bridge, w.brigade, w.mission);
        EXPECT_FALSE(linked(up)) << headquarters;
        for (ScenTask* task : {bridge, on, last})
            EXPECT_EQ(linked(task), !headquarters) << headquarters << " " << task->GetPlanTaskType();
        // Either way the group follows on both moves, led by its feeder into the first.
        EXPECT_EQ(feeder->GetEndTime(), on->GetStartTime() - ZRDuration(1)) << headquarters;
        EXPECT_TRUE(Precedes(feeder, on)) << headquarters;
        // The feeder leads into the first move after the bridge and is not linked to the later
        // one, although its unit is added to both groups.
        EXPECT_FALSE(Precedes(feeder, last)) << headquarters;
        EXPECT_TRUE(on->GetForceGroup()->Contains(joiner)) << headquarters;
        EXPECT_TRUE(last->GetForceGroup()->Contains(joiner)) << headquarters;
        // A feeder group brings no bridge, so it must not be counted among the builders.
        EXPECT_FALSE(bridge->GetForceGroup()->Contains(joiner)) << headquarters;
    }
}

// A final move over a hundred or less would be pointless, so the chain ends with the bridge.
TEST_F(CrossingPlan, NoMoveOnIsPlannedWhenTheLastCrossingLiesWithinAHundredOfTheWaypoint)
{
    ScenRealForce* bridger = Bridger(w.brigade, P(1250, 1450));
    FPRouteOutput route;
    ScenForceGroup* group = w.GroupOf(bridger);
    // A waypoint on the crossing itself: its bank lies a cell short of it.
    const P onCrossing(1450, 1550);
    EstimateCrossingRoute(w.mission, route, nullptr, *group, onCrossing, ZRDateTime(0));
    // These two checks confirm the premise: one crossing, lying no more than 100 from the
    // waypoint.
    ASSERT_EQ(route.GetCrossingPoints().size(), 1u);
    ASSERT_FALSE(route.GetCrossingPoints().front().IsFartherThan(onCrossing, 100));
    ASSERT_EQ(Plan({group}, onCrossing), 0);
    const std::vector<ScenTask*> made = Made();
    // The bridge stands alone: the engineers are near enough to need no move up, have nobody to
    // leave waiting, and the move on is dropped.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetType(), kTaskConstructBridge);
}

TEST_F(CrossingPlan, ABridgeThatWouldEndAfterTheScenarioIsALackOfTimeAndTheMoveUpStays)
{
    ScenRealForce* bridger = Bridger(w.brigade, P(800, 1250));
    // The work alone takes more than 100 minutes, as the first test asserts, and the engineers
    // must first come up from (800, 1250), so 120 minutes are not enough.
    w.Root().SetEndTime(w.Now() + ZRDuration(120));
    EXPECT_EQ(Plan({w.GroupOf(bridger)}), 4);
    const std::vector<ScenTask*> made = Made();
    // How much of the rest is kept is left open; what matters is that the failure does not take
    // the move up out of the plan.
    ASSERT_GE(made.size(), 1u);
    EXPECT_EQ(made[0]->GetPlanTaskType(), kPlanTaskInitialInterimMove);
}

TEST_F(CrossingPlan, TheWaitPointLiesHalfTheSuccessiveLinesDepthBackAlongTheRouteOrTowardsTheRoot)
{
    ScenRealForce* battalion = w.battalions[1];
    ScenForceGroup& part = *w.GroupOf(battalion);
    const ForceGroupValues& values = *part.GetValues(true);
    const int32_t half =
        w.Root().GetFormationEffects(kFormationSuccessiveLines)->GetDepth(values.personnel, true) / 2;
    const int32_t step = w.Root().GetTerrainTable()->GetMeanStepLength();
    // Turns the distance into whole route steps, rounded to the nearest and at least one. With a
    // step of 100, a half depth of 240 gives (50 + 240) / 100 = 2 and one of 260 gives 3.
    const int back = std::max(1, (step / 2 + half) / step);
    // A result of one could come from the lower limit alone, so the test insists on a depth that
    // really sets the distance.
    ASSERT_GE(back, 2);

    FPRouteOutput route;
    for (int i = 0; i < 8; ++i)
        route.GetPoints().push_back(P(500 + 100 * i, 2000));
    // Point 6 of the eight, which leaves six points before it to step back over.
    const P onRoute(1100, 2000);
    EXPECT_EQ(ChooseCrossingWaitPoint(part, onRoute, route), P(1100 - 100 * back, 2000));

    // Without route points, off the route, or too near its start: towards
    // the root by half the depth.
    const P crossingLocation(1300, 1450);
    const P towards =
        crossingLocation + P(ZRPolarCoord<int32_t>(crossingLocation.AngleTo(battalion->GetLocation()), half));
    FPRouteOutput none;
    FPRouteOutput shortRoute;
    shortRoute.GetPoints().push_back(crossingLocation);
    // One route for each way to the fallback: no points at all, a route that does not contain the
    // crossing, and one where the crossing is the first point and nothing lies behind it.
    for (const FPRouteOutput* r : {&none, &route, &shortRoute}) {
        const P chosen = ChooseCrossingWaitPoint(part, crossingLocation, *r);
        // Asks for closeness, not equality, so the chosen point may differ from the computed one
        // by up to 150.
        EXPECT_TRUE(chosen.IsWithin(towards, 150)) << r->GetPointCount() << " " << chosen.GetX() << "," << chosen.GetY();
    }
}

TEST(CrossingRouteIndex, APointOffTheRouteTakesTheNearestRoutePoint)
{
    FPRouteOutput route;
    for (int i = 0; i < 5; ++i)
        route.GetPoints().push_back(P(100 * i, 0));
    EXPECT_EQ(FindRouteIndexOrNearest(route, P(300, 0)), 3);
    // Squared distance decides: (300, 0) is 100 + 6400 = 6500 away and (400, 0) is 8100 + 6400 =
    // 14500, so index 3 wins. A point beyond the end takes the last index, 4.
    EXPECT_EQ(FindRouteIndexOrNearest(route, P(310, 80)), 3);
    EXPECT_EQ(FindRouteIndexOrNearest(route, P(900, 0)), 4);
}

// Calls the time check directly on a chain of two tasks whose end is moved about, to see which
// ends it extends and when it refuses.
TEST_F(CrossingPlan, TheChainIsFittedIntoTheMissionAndTheObjective)
{
    ScenTask* mission = w.mission->GetMissionTask();
    ScenTask* objective = w.mission->GetObjectiveTask();
    ASSERT_NE(mission, objective);
    ScenTask* first = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskInterimMove, w.Now().GetMinutes() + 1,
                                            w.Now().GetMinutes() + 10, w.GroupOf(w.engineers));
    ScenTask* last = scentest::AddPlanTask(*w.mission, kTaskMove, kPlanTaskFinalInterimMove, w.Now().GetMinutes() + 11,
                                           w.Now().GetMinutes() + 20, w.GroupOf(w.engineers));
    // The link is written at both ends by hand, as Precedes expects of a whole link.
    first->AddFollowingTask(last);
    last->AddPrecedingTask(first);
    const std::vector<CPodPtr<ScenTask>> created{CPodPtr<ScenTask>(first), CPodPtr<ScenTask>(last)};
    const ZRDateTime missionEnd = mission->GetEndTime();
    const ZRDateTime objectiveEnd = objective->GetEndTime();
    // The unit set its own objective and has no boss task, so at first nothing but the scenario's
    // end limits how far the ends may move.
    ASSERT_EQ(objective->GetAssigner(), w.mission->GetPlanSubject());
    ASSERT_EQ(w.mission->GetBossTask(), nullptr);

    struct Case {
        const char* name;
        ZRDateTime end;
        int result;
        ZRDateTime missionEnd;
        ZRDateTime objectiveEnd;
    };
    const ZRDateTime beyond = std::max(missionEnd, objectiveEnd) + ZRDuration(100);
    const Case cases[] = {
        {"within the mission", missionEnd - ZRDuration(5), 0, missionEnd, objectiveEnd},
        {"beyond both, the unit's own objective", beyond, 0, beyond, beyond},
        {"after the scenario", w.Root().GetEndTime() + ZRDuration(1), 4, missionEnd, objectiveEnd},
    };
    auto check = [&](const Case& c) {
        // A successful case moves both ends, so they are put back before each check. Without this
        // the next case would start from the extended times.
        mission->SetEndTimeClamped(missionEnd);
        objective->SetEndTimeClamped(objectiveEnd);
        last->SetEndTime(c.end);
        EXPECT_EQ(CheckCrossingPlanTime(w.mission, created), c.result) << c.name;
        EXPECT_EQ(mission->GetEndTime(), c.missionEnd) << c.name;
        EXPECT_EQ(objective->GetEndTime(), c.objectiveEnd) << c.name;
    };
    for (const Case& c : cases)
        check(c);

    // Under a side task the chain must also end by the side task's end.
    ScenTask* side = ScenTask::Create(w.Db());
    side->SetTaskClass(kTaskClassSide);
    side->SetEndTime(beyond + ZRDuration(10));
    w.mission->SetBossTask(side);
    // The side task ends at beyond + 10, so a chain ending at beyond still fits and extends both
    // ends, while one at beyond + 11 is a minute too long and must leave them alone.
    check({"beyond both, within the side task", beyond, 0, beyond, beyond});
    check({"beyond the side task", beyond + ZRDuration(11), 4, missionEnd, objectiveEnd});
}

// The battalion's mission comes from the brigade's order: a chain that runs
// past the objective borrows the overrun from the brigade, which has only
// the scenario's time after its order to give.
TEST(CrossingPlanTime, AChainPastAnOrderedObjectiveBorrowsTheOverrunFromTheAssigner)
{
    // The two values lie on either side of the limit: 31 minutes are needed, so 30 must fail and
    // 31 must be just enough.
    for (uint32_t room : {30u, 31u}) {
        PlanningWorld w;
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskMove;
        setup.location = place::kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 1200;
        setup.boss = w.battalionTasks[0];
        ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, setup);
        ScenTask* mission = plan->GetMissionTask();
        ScenTask* objective = plan->GetObjectiveTask();
        ScenTask* boss = plan->GetBossTask();
        ASSERT_EQ(objective->GetAssigner(), w.brigade);
        const ZRDateTime bossEnd = boss->GetEndTime();
        const ZRDateTime objectiveEnd = objective->GetEndTime();
        // Both ends must start out equal, because the results below are measured from the boss
        // task's end for the objective too.
        ASSERT_EQ(objectiveEnd, bossEnd);
        // The mission ends ten minutes before its objective, so part of the overrun can be met
        // without asking the brigade.
        mission->SetEndTimeClamped(objectiveEnd - ZRDuration(10));
        w.Root().SetEndTime(bossEnd + ZRDuration(room));

        // The chain ends 30 minutes after the objective: 31 to borrow.
        const uint32_t now = w.Now().GetMinutes();
        ScenTask* first = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskInterimMove, now + 1, now + 10,
                                                w.GroupOf(w.engineers));
        ScenTask* last = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskFinalInterimMove, now + 11, now + 20,
                                               w.GroupOf(w.engineers));
        first->AddFollowingTask(last);
        last->AddPrecedingTask(first);
        last->SetEndTime(objectiveEnd + ZRDuration(30));
        const std::vector<CPodPtr<ScenTask>> created{CPodPtr<ScenTask>(first), CPodPtr<ScenTask>(last)};

        const int result = CheckCrossingPlanTime(plan, created);
        EXPECT_EQ(result, room >= 31 ? 0 : 4) << room;
        if (result == 0) {
            // The brigade's order and the objective after it end that much later.
            EXPECT_EQ(boss->GetEndTime(), bossEnd + ZRDuration(31)) << room;
            EXPECT_EQ(objective->GetEndTime(), bossEnd + ZRDuration(31)) << room;
        } else {
            // A refusal leaves the brigade's order as it was, but the mission has by then been
            // stretched by its ten minutes to the objective's end and stays there.
            EXPECT_EQ(boss->GetEndTime(), bossEnd) << room;
            EXPECT_EQ(mission->GetEndTime(), objectiveEnd) << room;
        }
    }
}

// The same lack of time as at the scenario's end, but the limit now comes from the side task while
// the scenario itself has not been shortened.
TEST_F(CrossingPlan, UnderASideTaskTheMovesAndBridgesMustEndByItsEnd)
{
    ScenRealForce* bridger = Bridger(w.brigade, P(800, 1250));
    ScenTask* side = ScenTask::Create(w.Db());
    side->SetTaskClass(kTaskClassSide);
    // Long enough for the move up, not for the bridge.
    side->SetEndTime(w.Now() + ZRDuration(60));
    w.mission->SetBossTask(side);
    EXPECT_EQ(Plan({w.GroupOf(bridger)}), 4);
    const std::vector<ScenTask*> made = Made();
    // The bridge that overruns is still in the plan after the failure, but no final move follows
    // it. The move up keeps within the limit.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetPlanTaskType(), kPlanTaskInitialInterimMove);
    EXPECT_FALSE(made[0]->GetEndTime() > side->GetEndTime());
    EXPECT_EQ(made[1]->GetType(), kTaskConstructBridge);
}

} // namespace

