// Orders a subordinate takes from its superior's plans, the refusals that
// keep its other orders, the boss chains behind an order, and the side's
// current tasks.
#include <gtest/gtest.h>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "estab/ZRFormationType.h"
#include "scenario/model/ScenSide.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "SchedulingFixture.h"

using namespace schedtest;

namespace {

using TaskList = ScenPlanScheduling::TaskList;

std::vector<const ScenTask*> Raw(const TaskList& tasks)
{
    std::vector<const ScenTask*> raw;
    for (const CPodPtr<ScenTask>& task : tasks)
        raw.push_back(task.Get());
    return raw;
}

} // namespace

class SuperiorOrdersTest : public SchedulingTest {
protected:
    ScenPlanScheduling& Hq() { return *hq->GetPlanScheduling(); }

    // A task of the headquarters itself, laid out in a formation whose
    // sub-groups are led by the units.
    ScenTask* InFormation(ScenMissionPlan* plan, std::initializer_list<ScenRealForce*> leaders)
    {
        ScenTask* task = Task(plan, kTaskMove, 0, kNow, kNow + 300, {hq});
        auto* formation = Keep(new ScenForceFormation());
        db.Add(formation);
        formation->SetType(kFormationRoadColumn);
        formation->SetTask(task);
        task->SetFormation(formation);
        task->SetFormationType(kFormationRoadColumn);
        for (ScenRealForce* leader : leaders) {
            auto* subGroup = new ScenFormationSubGroup();
            db.Add(subGroup);
            subGroup->SetRootForce(leader);
            subGroup->SetFormation(formation);
            formation->AddSubGroup(subGroup);
        }
        return task;
    }

    // A task outside any plan, of the class.
    ScenTask* Loose(int type, ScenRealForce* unit, int taskClass, uint32_t start = kNow, uint32_t end = kEnd - 100)
    {
        ScenTask* task = scentest::AddTask(db, type, scentest::AddForceGroupOf(db, {unit}), {Point(2000, 2000)}, start,
                                           end);
        task->SetTaskClass(taskClass);
        return task;
    }

    TaskList Gather(ScenRealForce* receiver)
    {
        TaskList bossTasks;
        receiver->GetOpPlan()->CollectBossTasks(bossTasks);
        TaskList orders;
        refused = !Hq().GatherOrdersFor(receiver, bossTasks, orders);
        return orders;
    }

    bool refused = false;
};

TEST_F(SuperiorOrdersTest, EachSubordinateTakesItsTasksOfTheCurrentPlansOnce)
{
    ScenMissionPlan* plan = Mission(kTaskAttack);
    ScenTask* direct = Task(plan, kTaskDefend, 0, kNow + 10, kNow + 300, {coyA});
    Task(plan, kTaskDefend, 0, kNow - 100, kNow, {coyA});                          // over
    Task(plan, kTaskDefend, 0, kNow, kNow + 300, {coyA}, kTaskCompleted);          // done
    Task(plan, kTaskDefend, 0, kNow, kNow + 300, {coyA}, kTaskAbandoned);          // given up
    // Two sub-groups led by the company: still one order.
    ScenTask* formed = InFormation(plan, {coyA, coyA});
    ScenTask* massFuture = Task(plan, kTaskDefend, 0, kNow + 5, kNow + 300, {hq, coyA});
    massFuture->SetFormationType(kFormationNone);
    ScenTask* massNow = Task(plan, kTaskDefend, 0, kNow, kNow + 300, {hq, coyA}, kTaskCurrent);
    massNow->SetFormationType(kFormationNone);
    // A plan not yet current gives nothing.
    ScenMissionPlan* later = Mission(kTaskDefend, ScenMissionPlan::kFuture);
    Task(later, kTaskDefend, 0, kNow + 10, kNow + 300, {coyA});

    EXPECT_EQ(Raw(Gather(coyA)), (std::vector<const ScenTask*>{direct, formed, massNow}));
    EXPECT_FALSE(refused);
    // The other company has nothing from this superior, which is no refusal.
    EXPECT_TRUE(Gather(coyB).empty());
    EXPECT_FALSE(refused);
}

TEST_F(SuperiorOrdersTest, OrdersThatMayNotDisplaceTheSubordinatesOwnAreRefused)
{
    // The order chain: a side task, the division's plan for it, and the
    // division's order that the company holds and the headquarters serves.
    ScenTask* sideTask = Loose(kTaskDefend, pl2, kTaskClassSide);
    scentest::MissionSetup division;
    division.boss = sideTask;
    division.startMinute = kNow;
    division.endMinute = kEnd - 100;
    ScenMissionPlan* divisionPlan = scentest::AddMissionPlan(*pl2->GetOpPlan(), division);
    ScenTask* boss = Task(divisionPlan, kTaskDefend, 0, kNow, kNow + 400, {coyA});
    boss->SetAssigner(pl2);
    boss->SetMajorVersionCount(2);
    scentest::AddSubordinatePlan(*boss);
    scentest::MissionSetup served;
    served.boss = boss;
    served.startMinute = kNow;
    served.endMinute = kNow + 400;
    ScenMissionPlan* hqPlan = scentest::AddMissionPlan(HqPlan(), served);
    ScenTask* order = Task(hqPlan, kTaskAttack, 0, kNow + 10, kNow + 300, {coyA});
    order->SetAssigner(hq);

    struct Case {
        int seenVersion;
        bool expectRefused;
    };
    // Refused until the headquarters has planned for the order's latest change.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        hqPlan->SetSeenMajorVersion(c.seenVersion);
        const TaskList orders = Gather(coyA);
        EXPECT_EQ(refused, c.expectRefused) << c.seenVersion;
        EXPECT_EQ(Raw(orders), std::vector<const ScenTask*>{order});
    }

    // A player's unit keeps a player order that overlaps the new one.
    ScenTask* playerOrder = Loose(kTaskHold, coyB, kTaskClassPlayer, kNow, kNow + 200);
    scentest::AddSubordinatePlan(*playerOrder);
    Task(hqPlan, kTaskAttack, 0, kNow + 10, kNow + 300, {coyB})->SetAssigner(hq);
    Gather(coyB);
    EXPECT_FALSE(refused);
    coyB->SetInPlayerPlan(true);
    Gather(coyB);
    EXPECT_TRUE(refused);
}

TEST_F(SuperiorOrdersTest, ABossChainBreaksOffUnlessItReachesAPlayerOrSideTask)
{
    ScenTask* sideTask = Loose(kTaskDefend, hq, kTaskClassSide);
    ScenTask* playerTask = Loose(kTaskDefend, hq, kTaskClassPlayer);
    // The task of a plan whose boss task is the given one (null: no boss).
    auto under = [&](ScenTask* bossTask) {
        scentest::MissionSetup setup;
        setup.boss = bossTask;
        ScenMissionPlan* plan = scentest::AddMissionPlan(HqPlan(), setup);
        return Task(plan, kTaskDefend, 0, kNow, kNow + 100, {coyA});
    };
    ScenTask* loose = Loose(kTaskDefend, coyA, kTaskClassPlan);
    ScenTask* formationMove = under(sideTask);
    formationMove->SetFormationMove(true);

    struct Case {
        const char* name;
        const ScenTask* task;
        bool broken;
    };
    for (const Case& c : {Case{"no plan", loose, true}, Case{"plan without boss", under(nullptr), true},
                          Case{"side", under(sideTask), false}, Case{"player", under(playerTask), false},
                          Case{"two up to a side", under(under(sideTask)), false},
                          Case{"two up to nothing", under(under(nullptr)), true},
                          Case{"formation move without sub-group", formationMove, true}})
        EXPECT_EQ(IsBossChainBroken(c.task), c.broken) << c.name;
}

TEST_F(SuperiorOrdersTest, TheSidesCurrentTasksRestoreAbandonedOnesFromTheirTimes)
{
    ScenSide* side = scentest::AddSide(db, estab.allies);
    hq->SetSide(side);
    const Point at(2000, 2000);
    ScenTask* current = scentest::AddSideTask(*side, kTaskDefend, hq, at, kNow - 10, kNow, kNow + 100);
    current->SetStatus(kTaskCurrent);
    ScenTask* future = scentest::AddSideTask(*side, kTaskDefend, hq, at, kNow + 10, kNow + 20, kNow + 100);
    future->SetStatus(kTaskFuture);
    ScenTask* revived = scentest::AddSideTask(*side, kTaskDefend, hq, at, kNow - 10, kNow, kNow + 100);
    revived->SetStatus(kTaskAbandoned);
    ScenTask* ended = scentest::AddSideTask(*side, kTaskDefend, hq, at, kNow - 100, kNow - 50, kNow);
    ended->SetStatus(kTaskAbandoned);
    ScenTask* waiting = scentest::AddSideTask(*side, kTaskDefend, hq, at, kNow + 30, kNow + 40, kNow + 100);
    waiting->SetStatus(kTaskAbandoned);

    TaskList tasks{CPodPtr<ScenTask>(ended)};
    Hq().CollectCurrentSideTasks(tasks);
    EXPECT_EQ(Raw(tasks), (std::vector<const ScenTask*>{current, revived}));
    EXPECT_EQ(revived->GetStatus(), kTaskCurrent);
    EXPECT_EQ(ended->GetStatus(), kTaskCompleted);
    EXPECT_EQ(waiting->GetStatus(), kTaskFuture);
    // The orders walk takes the future ones too.
    Hq().GatherSideOrders(tasks);
    EXPECT_EQ(Raw(tasks), (std::vector<const ScenTask*>{current, future, revived, waiting}));
}
