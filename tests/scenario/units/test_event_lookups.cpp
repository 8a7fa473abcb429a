// The questions asked of a unit's event list: reassessments, orders and their
// revisions, re-plans, resupply requests and abandoned missions.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "PlanFixture.h"
#include "UnitEventFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "simulation/ScenAbandonMissionEvent.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenReassessTaskEvent.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/ScenReplanAllEvent.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"

using namespace unitstest;

namespace {

class EventLookupTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        TestUnitEvent::StaticClass();
        scenario->SetStartTime(kStart);
        scenario->SetCurrentTime(kStart);
        top = MakeTop(allies, estab.alliedDivisionHQ);
        unit = MakeUnder(top, estab.alliedInfantry);
    }

    ScenReceiveOrdersEvent* NewOrders(int source, ScenRealForce* sender, const ZRDateTime& time)
    {
        ScenReceiveOrdersEvent* event = AddNew<ScenReceiveOrdersEvent>();
        event->SetSource(source);
        event->SetSender(sender);
        event->SetReceiver(unit);
        event->SetTime(time);
        return event;
    }

    // A task of the side that runs for the next hour.
    ScenTask* SideTask()
    {
        ScenTask* task = NewTask(kTaskHold);
        task->SetTaskClass(kTaskClassSide);
        task->SetStatus(kTaskCurrent);
        task->SetStartTime(kStart);
        task->SetEndTime(kStart + ZRDuration(60));
        allies->AddSideTask(task);
        return task;
    }

    // A mission plan of the unit carrying out the boss task.
    ScenMissionPlan* PlanFor(ScenTask* boss, int32_t seen, int32_t seenMajor)
    {
        ScenMissionPlan* plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
        plan->SetBossTask(boss);
        plan->SetSeenVersion(seen);
        plan->SetSeenMajorVersion(seenMajor);
        unit->GetOpPlan()->AddMissionPlan(plan);
        return plan;
    }

    // Events for the lists' random changes: every third a reassessment, the
    // others of a test class, one in four of them with a reassessment's code.
    std::vector<CPtr<ScenEvent>> MakeEventPool(int count)
    {
        std::vector<CPtr<ScenEvent>> pool;
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 0) {
                pool.emplace_back(AddNew<ScenReassessTaskEvent>());
            } else {
                TestUnitEvent* other = AddNew<TestUnitEvent>();
                // A type code of 26 on another class is no reassessment.
                other->typeCode = i % 4 == 0 ? 26 : 32;
                pool.emplace_back(other);
            }
        }
        return pool;
    }

    // One change of the unit's event list by any of its writers, or of
    // something the list's memos do not read.
    void ChangeEventsAtRandom(std::mt19937& random, const std::vector<CPtr<ScenEvent>>& pool)
    {
        auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
        auto anyEvent = [&] { return pool[pick(pool.size())].Get(); };
        ScenRealForce::EventList& events = unit->GetEvents();
        const size_t size = std::as_const(events).size();
        switch (random() % 14) {
        case 0:
        case 1:
        case 2:
            unit->AddEvent(anyEvent());
            break;
        case 3:
            unit->RemoveEvent(anyEvent());
            break;
        case 4:
            if (size)
                events[pick(size)] = CPodIDPtr<ScenEvent>(anyEvent());
            break;
        case 5:
            if (size)
                events.erase(events.begin() + static_cast<std::ptrdiff_t>(pick(size)));
            break;
        case 6:
            if (random() % 8 == 0)
                events.clear();
            else
                events.push_back(CPodIDPtr<ScenEvent>(anyEvent()));
            break;
        case 7:
            if (size)
                std::swap(events[pick(size)], events[pick(size)]);
            break;
        case 8:
            events.insert(events.begin(), CPodIDPtr<ScenEvent>(anyEvent()));
            break;
        case 9:
            for (auto it = unit->GetEventIterator(); !it.AtEnd(); it.Next()) {
                if (random() % 4 == 0) {
                    it.Current() = CPodIDPtr<ScenEvent>(anyEvent());
                    break;
                }
            }
            break;
        case 10:
            if (size)
                events.pop_back();
            break;
        case 11: {
            // The entry stays, its object leaves the database; later it may come back.
            ScenEvent* event = pool[pick(pool.size() / 3) * 3].Get();
            if (event->GetDatabase())
                db.Remove(event);
            else
                db.Add(event);
            break;
        }
        case 12:
            scenario->SetCurrentTime(kStart + ZRDuration(static_cast<int>(pick(3))));
            break;
        default:
            unit->SetCurrentEvent(nullptr);
            break;
        }
    }

    const ZRDateTime kStart{2000000};
    ScenRealForce* top = nullptr;
    ScenRealForce* unit = nullptr;
};

TEST_F(EventLookupTest, ReassessmentFoundOrCreatedAfterTheStart)
{
    EXPECT_EQ(unit->EnsureReassessTaskEvent(), nullptr);
    EXPECT_TRUE(unit->GetEvents().empty());

    scenario->SetCurrentTime(kStart + ZRDuration(1));
    CPtr<ScenReassessTaskEvent> created(unit->EnsureReassessTaskEvent());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetTime(), kStart + ZRDuration(2));
    EXPECT_EQ(created->GetUnit(), unit);
    EXPECT_TRUE(unit->HasEvent(created));
    EXPECT_EQ(unit->EnsureReassessTaskEvent(), created.Get());

    // Of two, the later in the list; nothing new.
    ScenReassessTaskEvent* second = AddNew<ScenReassessTaskEvent>();
    second->SetUnit(unit);
    const size_t count = unit->GetEvents().size();
    EXPECT_EQ(unit->EnsureReassessTaskEvent(), second);
    EXPECT_EQ(unit->GetEvents().size(), count);

    TestUnitEvent* facing = AddNew<TestUnitEvent>();
    facing->typeCode = 32;
    facing->SetUnit(unit);
    EXPECT_EQ(unit->FindChangeFacingEvent(), facing);
    EXPECT_EQ(unit->FindChangeFormationEvent(), nullptr);
    EXPECT_FALSE(unit->HasPendingReplanAll());
    ScenReplanAllEvent* replan = AddNew<ScenReplanAllEvent>();
    replan->SetUnit(unit);
    EXPECT_TRUE(unit->HasPendingReplanAll());
}

TEST_F(EventLookupTest, PendingOrdersByTimeIssuerAndSource)
{
    ScenRealForce* other = MakeUnder(top, estab.alliedArmour);
    const ZRDateTime due = kStart + ZRDuration(30);
    EXPECT_FALSE(unit->HasPendingOrders(ZRDateTime(0), nullptr));
    NewOrders(2, top, due);
    // Minute 0: any time, any issuer.
    EXPECT_TRUE(unit->HasPendingOrders(ZRDateTime(0), other));
    EXPECT_TRUE(unit->HasPendingOrders(due, top));
    EXPECT_FALSE(unit->HasPendingOrders(due, other));
    EXPECT_FALSE(unit->HasPendingOrders(due + ZRDuration(1), top));
    EXPECT_FALSE(unit->HasOrdersFromOtherIssuer(top));
    EXPECT_TRUE(unit->HasOrdersFromOtherIssuer(other));
    EXPECT_FALSE(unit->HasPendingPlayerOrders());
    NewOrders(1, other, due);
    EXPECT_TRUE(unit->HasPendingPlayerOrders());
    // The sender lists the event too, but it is not the sender's orders.
    EXPECT_FALSE(top->HasPendingOrders(ZRDateTime(0), nullptr));
    // Orders from the top of the side.
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    allies->SetOnMapForceGroup(onMap);
    onMap->SetRootForce(top);
    EXPECT_TRUE(unit->HasOrdersFromTop());
    onMap->SetRootForce(other);
    EXPECT_TRUE(unit->HasOrdersFromTop());
    onMap->SetRootForce(unit);
    EXPECT_FALSE(unit->HasOrdersFromTop());
}

TEST_F(EventLookupTest, NewerOrdersCompareRevisionsByChangeKind)
{
    SideTask();
    ScenTask* boss = NewTask(kTaskHold);
    ScenReceiveOrdersEvent* orders = NewOrders(0, nullptr, kStart + ZRDuration(5));
    boss->SetChangeKind(1);
    orders->AddBossTask(boss);
    orders->SetBossTaskVersion(boss, 5);

    // A task for which the unit holds no plan is newer.
    EXPECT_TRUE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    // Change kind 1 compares the planned revision, whatever the amended one.
    ScenMissionPlan* plan = PlanFor(boss, 5, 2);
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    plan->SetSeenVersion(4);
    EXPECT_TRUE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    // Any other kind compares the amended revision.
    plan->SetSeenVersion(5);
    boss->SetChangeKind(3);
    orders->RemoveBossTask(boss);
    orders->AddBossTask(boss);
    orders->SetBossTaskVersion(boss, 5);
    EXPECT_TRUE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    plan->SetSeenMajorVersion(5);
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    // The time and the issuer must match unless the time is minute 0.
    plan->SetSeenMajorVersion(4);
    EXPECT_FALSE(unit->HasNewerPendingOrders(kStart + ZRDuration(6), nullptr));
    EXPECT_TRUE(unit->HasNewerPendingOrders(kStart + ZRDuration(5), nullptr));
}

TEST_F(EventLookupTest, OrdersPassedOverWhenTheirSourceHoldsNothing)
{
    ScenTask* boss = NewTask(kTaskHold);
    NewOrders(0, nullptr, kStart)->AddBossTask(boss);
    // The side holds no task: the event is passed over.
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));

    // Source 1: the player's plan holds an order for the unit.
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    ScenPlayerPlan* playerPlan = AddNew<ScenPlayerPlan>();
    player->SetPlayerPlan(playerPlan);
    ScenReceiveOrdersEvent* fromPlayer = NewOrders(1, top, kStart);
    fromPlayer->SetHumanPlayer(player);
    fromPlayer->AddBossTask(boss);
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    ScenTask* order = NewTask(kTaskDefend);
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(unit);
    order->SetForceGroup(group);
    order->SetStatus(kTaskFuture);
    order->SetEndTime(kStart);
    playerPlan->GetTasks().push_back(CPodIDPtr<ScenTask>(order));
    EXPECT_TRUE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    order->SetStatus(kTaskCompleted);
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
}

TEST_F(EventLookupTest, SourceTwoCountsOnlyWhenTheSuperiorHandsOver)
{
    // The superior's current plan holds a task for the unit.
    ScenMissionPlan* superiorPlan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    superiorPlan->SetStatus(ScenMissionPlan::kCurrent);
    top->GetOpPlan()->AddMissionPlan(superiorPlan);
    ScenTask* order = NewTask(kTaskDefend);
    order->SetAssigner(top);
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForce(unit);
    order->SetForceGroup(group);
    order->SetStatus(kTaskCurrent);
    order->SetStartTime(kStart);
    order->SetEndTime(kStart + ZRDuration(120));
    superiorPlan->AddPlanTask(order);

    // The unit already works on a player's order over the same hours.
    ScenTask* playerOrder = NewTask(kTaskHold);
    playerOrder->SetTaskClass(kTaskClassPlayer);
    playerOrder->SetStartTime(kStart);
    playerOrder->SetEndTime(kStart + ZRDuration(60));
    PlanFor(playerOrder, 0, 0);
    unit->SetInPlayerPlan(true);

    NewOrders(2, top, kStart)->AddBossTask(NewTask(kTaskMove));
    // Refused: never counted, whatever its entries hold.
    EXPECT_FALSE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
    unit->SetInPlayerPlan(false);
    EXPECT_TRUE(unit->HasNewerPendingOrders(ZRDateTime(0), nullptr));
}

TEST_F(EventLookupTest, ResupplyRequestsInTheListAndAtTheBase)
{
    EXPECT_FALSE(unit->HasPendingResupplyRequest());
    std::vector<CPtr<ScenResupplyRequestEvent>> requests;
    for (int n = 0; n < 2; ++n) {
        requests.push_back(AddNew<ScenResupplyRequestEvent>());
        requests.back()->SetUnit(unit);
    }
    TestUnitEvent* other = AddNew<TestUnitEvent>();
    other->SetUnit(unit);
    EXPECT_TRUE(unit->HasPendingResupplyRequest());
    // Two adjacent requests go in one pass; the other event stays.
    unit->CancelResupplyRequestEvents();
    ASSERT_EQ(unit->GetEvents().size(), 1u);
    EXPECT_TRUE(unit->HasEvent(other));
    EXPECT_FALSE(IsLive(requests[0]));
    EXPECT_FALSE(IsLive(requests[1]));
    EXPECT_FALSE(unit->HasPendingResupplyRequest());

    // A live request in the base's depot counts; one that arrived does not.
    ScenRealForce* base = MakeUnder(top, estab.alliedInfantry);
    unit->SetSupplyBase(base);
    ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
    request->SetRequestingUnit(unit);
    request->SetSupplyingUnit(base);
    base->GetDepot()->AddRequest(request);
    EXPECT_TRUE(unit->HasPendingResupplyRequest());
    request->SetStatus(ScenResupplyRequest::kArrivedWaiting);
    EXPECT_FALSE(unit->HasPendingResupplyRequest());
    request->SetStatus(ScenResupplyRequest::kSuspendedNoRoute);
    EXPECT_TRUE(unit->HasPendingResupplyRequest());
    request->Delete();
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 0);
}

TEST_F(EventLookupTest, AbandonEventsOfAMissionCancelledUnlessProcessed)
{
    ScenRealForce* force = MakeUnder(unit, estab.alliedPlatoon);
    ScenMissionPlan* plan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    ScenMissionPlan* otherPlan = NewPlan(NewTask(kTaskHold), NewTask(kTaskHold));
    auto abandon = [&](ScenMissionPlan* mission, ScenRealForce* abandoning) {
        CPtr<ScenAbandonMissionEvent> event(AddNew<ScenAbandonMissionEvent>());
        event->SetMissionPlan(mission);
        event->SetUnit(abandoning);
        if (!unit->HasEvent(event))
            unit->AddEvent(event);
        return event;
    };
    CPtr<ScenAbandonMissionEvent> first = abandon(plan, force);
    CPtr<ScenAbandonMissionEvent> wrongPlan = abandon(otherPlan, force);
    CPtr<ScenAbandonMissionEvent> running = abandon(plan, force);
    CPtr<ScenAbandonMissionEvent> wrongForce = abandon(plan, unit);
    CPtr<ScenAbandonMissionEvent> second = abandon(plan, force);
    running->SetBeingProcessed(1);
    EXPECT_TRUE(unit->HasAbandonMissionEventFor(nullptr));
    unit->CancelAbandonMissionEvents(plan, force);
    EXPECT_FALSE(IsLive(first));
    EXPECT_FALSE(IsLive(second));
    for (ScenAbandonMissionEvent* kept : {wrongPlan.Get(), running.Get(), wrongForce.Get()}) {
        EXPECT_TRUE(IsLive(kept));
        EXPECT_TRUE(unit->HasEvent(kept));
    }
    EXPECT_EQ(unit->GetEvents().size(), 3u);
}

// The last reassess event, found afresh, as the remembered answer must give it.
ScenReassessTaskEvent* ScanForReassessment(const ScenRealForce& force)
{
    ScenReassessTaskEvent* found = nullptr;
    for (const CPodIDPtr<ScenEvent>& entry : force.GetEvents()) {
        ScenEvent* event = entry.Get();
        if (event && event->GetTypeCode() == 26) {
            if (auto* reassess = dynamic_cast<ScenReassessTaskEvent*>(event))
                found = reassess;
        }
    }
    return found;
}

// Every kind of change to the list, and changes it does not depend on, in a random
// order: after each, the remembered reassess event is the one a scan finds.
TEST_F(EventLookupTest, RememberedReassessmentFollowsEveryListChange)
{
    std::mt19937 random(20261231);
    const std::vector<CPtr<ScenEvent>> pool = MakeEventPool(12);
    for (int step = 0; step < 20000; ++step) {
        ChangeEventsAtRandom(random, pool);
        ASSERT_EQ(unit->FindReassessTaskEvent(), ScanForReassessment(*unit)) << "step " << step;
        // The answer is asked for twice: the second time it comes from the memo.
        ASSERT_EQ(std::as_const(*unit).FindReassessTaskEvent(), ScanForReassessment(*unit)) << "step " << step;
        if (random() % 16 == 0 && unit->FindReassessTaskEvent()) {
            ASSERT_EQ(unit->EnsureReassessTaskEvent(), ScanForReassessment(*unit));
        }
    }
}

// A unit adds an event to its list only when the list does not hold it yet;
// on a long list it keeps count of the entries it holds. Through every kind
// of change to the list (the event's own database entry emptied and filled
// again among them) and changes it does not depend on, each addition must
// leave the list as a walk of it would have: one longer exactly when the
// walk does not find the event.
TEST_F(EventLookupTest, AnEventIsAddedExactlyWhenAWalkOfTheListDoesNotFindIt)
{
    std::mt19937 random(1231);
    const std::vector<CPtr<ScenEvent>> pool = MakeEventPool(240);
    int longAdds = 0;
    int refused = 0;
    for (int step = 0; step < 20000; ++step) {
        ChangeEventsAtRandom(random, pool);
        ScenEvent* event = pool[random() % pool.size()].Get();
        CPodIDPtr<ScenEvent> probe(event);
        const ScenRealForce::EventList& events = std::as_const(*unit).GetEvents();
        const bool listed = events.Contains(probe);
        const size_t size = events.size();
        unit->AddEvent(event);
        ASSERT_EQ(events.size(), size + (listed ? 0 : 1)) << "step " << step;
        if (!listed) {
            ASSERT_TRUE(events.back() == probe) << "step " << step;
        }
        longAdds += size >= 64 ? 1 : 0;
        refused += listed ? 1 : 0;
    }
    EXPECT_GT(longAdds, 5000) << "the list should be long for much of the run";
    EXPECT_GT(refused, 2000);
}

} // namespace
