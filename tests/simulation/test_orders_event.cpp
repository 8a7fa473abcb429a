/*
 * Checks the orders events that carry a task from a sender to a receiver: when each falls due,
 * what it records, how it is queued and cancelled, and how it is stored. The fixture puts a
 * company under a brigade and sets the clock past the start. Each test then makes its event
 * through one of two factories, one for a superior's orders to a subordinate and one for orders a
 * player gives. Boss tasks are added to the event after its creation, and each entry keeps its own
 * version and change level.
 */
#include <gtest/gtest.h>

#include "simulation/ScenReceiveOrdersEvent.h"
#include "simulation/SimFixture.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::SimTest;

class OrdersTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        scenario->SetDelayFactor(CPodFloat(1));
        brigade = MakeUnder(alliedTop, estab.alliedInfantry, "1st Bn");
        company = MakeUnder(brigade, estab.alliedArmour, "A Sqn");
        brigade->SetInPlayerPlan(true);
        company->SetInPlayerPlan(true);
        // The clock stands 100 minutes past the start, so an event due at once cannot be mistaken
        // for one left at the scenario's first minute.
        scenario->SetCurrentTime(start + ZRDuration(100));
    }

    ScenRealForce* brigade = nullptr;
    ScenRealForce* company = nullptr;
};

TEST_F(OrdersTest, DelaysByTaskTypeAndFlag)
{
    const ZRDateTime now = scenario->GetCurrentTime();
    // The delays draw a chance factor: each is asked and then used after the
    // same seed.
    auto unitDelay = [&] {
        ZRRandom::SetSeed(77);
        return brigade->GetUnitOrdersDelay(false);
    };
    auto inherited = [&] {
        ZRRandom::SetSeed(77);
        return company->GetInheritedOrdersDelay(false);
    };
    // With a zero delay the delayed and the immediate rows of the table would expect the same
    // minute, and the loop would prove nothing.
    ASSERT_GT(unitDelay().GetMinutes(), 0u);
    ASSERT_GT(inherited().GetMinutes(), 0u);
    struct Case {
        int type;
        bool subordinateDelayed;
        bool playerDelayed;
    };
    // The two routes differ for assault and reorg: a superior's order is due at once, a player's
    // after the inherited delay. Bombard and fire wait on neither route.
    const Case cases[] = {
        {kTaskMove, true, true},       {kTaskAttack, true, true},  {kTaskAssault, false, true},
        {kTaskReorg, false, true},     {kTaskBombard, false, false}, {kTaskFire, false, false},
        {kTaskDefend, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScenTask* task = MakeTask(company, c.type, false);
        // The expected time is worked out first because unitDelay draws from the generator;
        // seeding again with 77 then gives the factory the same draw. Without the second seed its
        // chance factor could differ.
        const ZRDateTime downAt = c.subordinateDelayed ? now + unitDelay() : now;
        ZRRandom::SetSeed(77);
        ScenReceiveOrdersEvent* down =
            ScenReceiveOrdersEvent::CreateForSubordinate(2, brigade, company, 0, 1, task);
        EXPECT_EQ(down->GetTime(), downAt);
        const ZRDateTime playerAt = c.playerDelayed ? now + inherited() : now;
        ZRRandom::SetSeed(77);
        ScenReceiveOrdersEvent* fromPlayer =
            ScenReceiveOrdersEvent::CreateForPlayerOrders(1, player, brigade, company, 1, 1, task);
        EXPECT_EQ(fromPlayer->GetTime(), playerAt);
        // Without the delay flag the orders are due at once.
        EXPECT_EQ(ScenReceiveOrdersEvent::CreateForSubordinate(2, brigade, company, 0, 0, task)->GetTime(), now);
        EXPECT_EQ(ScenReceiveOrdersEvent::CreateForPlayerOrders(1, player, brigade, company, 0, 0, task)->GetTime(),
                  now);
    }
}

TEST_F(OrdersTest, CreationFillsTheEventAndSchedulesIt)
{
    ScenTask* task = MakeTask(company, kTaskMove, false);
    ScenReceiveOrdersEvent* event = ScenReceiveOrdersEvent::CreateForPlayerOrders(1, player, brigade, company, 1, 1, task);
    EXPECT_EQ(event->GetDatabase(), &db);
    EXPECT_EQ(event->GetTypeCode(), 27);
    EXPECT_EQ(event->GetSource(), 1);
    EXPECT_EQ(event->GetHumanPlayer(), player);
    EXPECT_EQ(event->GetSender(), brigade);
    EXPECT_EQ(event->GetReceiver(), company);
    EXPECT_EQ(event->GetRevisionFlag(), 1);
    EXPECT_EQ(event->GetDelayFlag(), 1);
    EXPECT_TRUE(brigade->GetEvents().Contains(CPodIDPtr<ScenEvent>(event)));
    EXPECT_TRUE(company->GetEvents().Contains(CPodIDPtr<ScenEvent>(event)));
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0], event);
    // The default place in the minute.
    EXPECT_EQ(event->GetOrderingValue(), CPodFloat(event->GetObjectID() % 60) / CPodFloat(60));
    // No receiver, no event.
    EXPECT_EQ(ScenReceiveOrdersEvent::CreateForSubordinate(2, brigade, nullptr, 0, 1, task), nullptr);
}

TEST_F(OrdersTest, BossTaskVersionsAndCancel)
{
    ScenTask* first = MakeTask(brigade, kTaskAttack, false);
    ScenTask* second = MakeTask(brigade, kTaskMove, false);
    // Version and change kind are set before AddBossTask, which writes them into the new entry;
    // the entry then reads 7 and 3.
    first->SetVersionCount(7);
    first->SetChangeKind(3);
    ScenReceiveOrdersEvent* event = ScenReceiveOrdersEvent::CreateForSubordinate(2, brigade, company, 0, 1, first);
    event->AddBossTask(first);
    event->AddBossTask(second);
    event->AddBossTask(first);
    ASSERT_EQ(event->GetBossTaskVersions().size(), 3u);
    EXPECT_EQ(event->GetBossTaskVersions()[0].version, 7);
    EXPECT_EQ(event->GetBossTaskVersions()[0].changeLevel, 3);
    // Adding the same task twice keeps two entries, and the task lists the event once for each.
    // SetBossTaskVersion below therefore has to change entries 0 and 2 alike.
    EXPECT_EQ(first->GetReceiveOrdersEvents().size(), 2u);
    EXPECT_EQ(event->GetBossTaskVersion(first), 7);
    event->SetBossTaskVersion(first, 9);
    EXPECT_EQ(event->GetBossTaskVersions()[0].version, 9);
    EXPECT_EQ(event->GetBossTaskVersions()[2].version, 9);
    EXPECT_TRUE(event->HasBossTask(second));
    event->RemoveBossTask(second);
    EXPECT_FALSE(event->HasBossTask(second));
    // A task that is not listed gives -1 as its version and null as its entry. Removing it again
    // does nothing: both entries of the first task stay.
    EXPECT_EQ(event->GetBossTaskVersion(second), -1);
    EXPECT_EQ(event->FindBossTaskVersion(second), nullptr);
    event->RemoveBossTask(second);
    EXPECT_EQ(event->GetBossTaskVersions().size(), 2u);

    event->Cancel();
    EXPECT_FALSE(IsLive(event));
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(first->GetReceiveOrdersEvents().empty());
    EXPECT_FALSE(brigade->GetEvents().Contains(CPodIDPtr<ScenEvent>(event)));
    EXPECT_FALSE(company->GetEvents().Contains(CPodIDPtr<ScenEvent>(event)));
}

TEST_F(OrdersTest, StoredFormAtEveryLayout)
{
    ScenTask* task = MakeTask(brigade, kTaskAttack, false);
    task->SetVersionCount(4);
    task->SetChangeKind(6);
    ScenReceiveOrdersEvent* event = ScenReceiveOrdersEvent::CreateForPlayerOrders(1, player, brigade, company, 1, 1, task);
    event->AddBossTask(task);
    // With one entry the form takes 4+1+24+4+12+1+2 = 48 bytes from layout 112 on and 47 at 111,
    // where the change level has no byte and loads as 0 although the task had 6.
    for (int32_t version : {163, 156, 112, 111}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = podtest::StoreBytes(*event, version, &db);
        // time, source byte, three references, count, entry (task, version,
        // change level from 112), two flag bytes.
        EXPECT_EQ(bytes.size(), 4u + 1 + 8 + 8 + 8 + 4 + 8 + 4 + (version >= 112 ? 1 : 0) + 2);
        ScenReceiveOrdersEvent copy;
        EXPECT_EQ(podtest::LoadBytes(copy, bytes, version, &db), 0u);
        EXPECT_EQ(copy.GetTime(), event->GetTime());
        EXPECT_EQ(copy.GetSource(), 1);
        EXPECT_EQ(copy.GetHumanPlayer(), player);
        EXPECT_EQ(copy.GetSender(), brigade);
        EXPECT_EQ(copy.GetReceiver(), company);
        ASSERT_EQ(copy.GetBossTaskVersions().size(), 1u);
        EXPECT_EQ(copy.GetBossTaskVersions()[0].task.Get(), task);
        EXPECT_EQ(copy.GetBossTaskVersions()[0].version, 4);
        EXPECT_EQ(copy.GetBossTaskVersions()[0].changeLevel, version >= 112 ? 6 : 0);
        EXPECT_EQ(copy.GetRevisionFlag(), 1);
        EXPECT_EQ(copy.GetDelayFlag(), 1);
    }
}

TEST_F(OrdersTest, DamagedEntryCountIsRefused)
{
    ScenTask* task = MakeTask(brigade, kTaskAttack, false);
    ScenReceiveOrdersEvent* event = ScenReceiveOrdersEvent::CreateForSubordinate(2, brigade, company, 0, 0, task);
    std::vector<uint8_t> bytes = podtest::StoreBytes(*event, 163, &db);
    // The entry count follows the time, the source byte and three references.
    const size_t countAt = 4 + 1 + 8 + 8 + 4;
    // This event has no player, and the offset counts one reference as 4 bytes instead of 8:
    // 4+1+8+8+4 = 25.
    ASSERT_LT(countAt + 3, bytes.size());
    // In a little-endian count this is the top byte, which makes the count at least 2,130,706,432:
    // still positive, but far more entries than the bytes can hold.
    bytes[countAt + 3] = 0x7F;
    ScenReceiveOrdersEvent copy;
    EXPECT_THROW(podtest::LoadBytes(copy, bytes, 163, &db), CPodBadDataException);
}

} // namespace
