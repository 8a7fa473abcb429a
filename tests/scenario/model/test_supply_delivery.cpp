// An entry point's daily delivery: the split of its consignment by the
// forces' needs, the delivery times, and the consignments sent by road and by
// air.
#include <gtest/gtest.h>

#include <vector>

#include "CrossingTestSupport.h"
#include "foundation/pod/PodClassNumbers.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyArrivalEvent.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using crossingtest::P;

// The argument order, ammo, basics, fuel, is also that of the expected figures in Stocks, so the
// rows of the table can be read side by side.
ScenDump Dump(int32_t ammo, int32_t basics, int32_t fuel)
{
    ScenDump dump;
    dump.SetAmmo(ammo);
    dump.SetBasics(basics);
    dump.SetFuel(fuel);
    return dump;
}

struct Stocks {
    int32_t ammo, basics, fuel;
};

TEST(SupplySplit, SharesByNeedAndProportionsByStock)
{
    // Each row gives the needs of every force and the stock available, then the expected total for
    // each force and its division into the three kinds.
    struct Row {
        const char* name;
        std::vector<ScenDump> needs;
        int32_t available;
        std::vector<int32_t> allots;
        std::vector<Stocks> sent;
    };
    // In the first row the needs are 300 and 100, so 1000 splits into 750 and 250. The 750 follow
    // the force's own needs: 150 / 300 makes 375 and 75 / 300 makes 187.5, cut to 187. Rounding
    // down means the amounts sent can fall short of the allotment. Without any needs the forces
    // share equally, and each share is divided in fixed proportions.
    const Row rows[] = {
        {"300 and 100", {Dump(150, 75, 75), Dump(100, 0, 0)}, 1000, {750, 250}, {{375, 187, 187}, {250, 0, 0}}},
        // 200 / 300 is not a whole multiple of 1/65536.
        {"two thirds", {Dump(200, 50, 50), Dump(100, 0, 0)}, 1000, {750, 250}, {{499, 124, 124}, {250, 0, 0}}},
        {"no needs beside 400", {Dump(0, 0, 0), Dump(0, 400, 0)}, 1000, {0, 1000}, {{0, 0, 0}, {0, 1000, 0}}},
        {"nothing needed", {Dump(0, 0, 0), Dump(0, 0, 0)}, 1000, {500, 500}, {{250, 99, 150}, {250, 99, 150}}},
        // Past 524,287 the products no longer fit 32 bits.
        {"a large dump", {Dump(1, 1, 2)}, 1000000, {1000000}, {{250000, 250000, 500000}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ScenDump> deliveries;
        std::vector<int32_t> allots;
        ScenSupplyEntryPoint::SplitConsignment(row.needs, row.available, deliveries, &allots);
        EXPECT_EQ(allots, row.allots);
        // The sizes must agree before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(deliveries.size(), row.sent.size());
        for (size_t i = 0; i < deliveries.size(); ++i) {
            EXPECT_EQ(deliveries[i].GetAmmo(), row.sent[i].ammo) << i;
            EXPECT_EQ(deliveries[i].GetBasics(), row.sent[i].basics) << i;
            EXPECT_EQ(deliveries[i].GetFuel(), row.sent[i].fuel) << i;
        }
    }
}

// By foot along 9 km: 60 minutes at 9 km/h, 180 in transit, 120 handling.
TEST(SupplySplit, DeliveryDelay)
{
    // The three durations are added and a tenth is put on top, rounded down: 360 becomes 396, and
    // 167 + 0 + 120 = 287 becomes 315.7, so 315.
    EXPECT_EQ(ScenSupplyEntryPoint::GetDeliveryDelay(ZRDuration(180), ZRDuration(60), ZRDuration(120)).GetMinutes(),
              396u);
    EXPECT_EQ(ScenSupplyEntryPoint::GetDeliveryDelay(ZRDuration(167), ZRDuration(0), ZRDuration(120)).GetMinutes(),
              315u);
}

class SupplyDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        world.builder.Settings("Supply", start, start + ZRDuration(2, 0, 0));
        world.BindOnly();
        side = scentest::AddSide(Db(), estab.axis);
        enemy = scentest::AddSide(Db(), estab.allies);
        scentest::SetOpponents(*side, *enemy);
        // The grid needs its size before the air test can mark a cell in it.
        side->ResizeControlGrid(world.map->GetMap());
        base = scentest::AddTopUnit(*side, estab.axisSupply, P(3000, 3000));
        // This place lies in cell (1, 1), the one the air test marks as held by the enemy. Moving
        // it would break that test.
        entry = scentest::AddEntryPoint(*side, "Road", P(1500, 1500));
        // The stock adds up to 1000, the total that the checks in both tests are built on.
        entry->GetDump() = Dump(600, 200, 200);
    }

    CPodDatabase& Db() { return world.builder.Database(); }
    ScenScenario& Root() { return world.builder.Root(); }

    crossingtest::CrossingWorld world;
    // Declared before document, which is given its address: members are destroyed in reverse
    // order, so this database outlives it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    ZRDateTime start;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* base = nullptr;
    ScenSupplyEntryPoint* entry = nullptr;
};

TEST_F(SupplyDelivery, ARoadConsignmentIsScheduledAndTheDumpEmptied)
{
    entry->AddForce(base);
    entry->DeliverDailySupplies(CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_TRUE(entry->GetDump().IsEmpty());
    // Exactly one event has to exist before the iterator's current entry is used.
    ASSERT_EQ(Db().Count(PodClassNo::ScenSupplyArrivalEvent), 1);
    CPodClassIterator<ScenSupplyArrivalEvent> it(Db());
    ScenSupplyArrivalEvent* event = it.Current();
    EXPECT_EQ(event->GetBase(), base);
    EXPECT_EQ(event->GetEntryPoint(), entry);
    EXPECT_EQ(event->GetSide(), side);
    EXPECT_FALSE(event->IsRerouted());
    // The one force takes the whole consignment, split by its own needs.
    EXPECT_LE(event->GetCargo().GetTotalStock(), 1000);
    // Each of the three kinds is rounded down and can lose one unit, so between 997 and 1000
    // arrive.
    EXPECT_GE(event->GetCargo().GetTotalStock(), 997);
    // Transit is only a part of the delay; the arrival must come strictly later than that.
    EXPECT_GT(event->GetTime(), Root().GetCurrentTime() + entry->GetTransitDelay());
    // Processing puts the cargo into the base's depot.
    const int32_t before = base->GetDepot()->GetDump().GetTotalStock();
    // The cargo is read before processing, so the check afterwards does not depend on the event
    // any more.
    const int32_t cargo = event->GetCargo().GetTotalStock();
    event->Process();
    EXPECT_EQ(base->GetDepot()->GetDump().GetTotalStock(), before + cargo);

    // A consignment that would arrive after the end is lost with the dump.
    entry->GetDump() = Dump(600, 200, 200);
    // With only 60 minutes left the delivery comes too late. The dump is emptied all the same, and
    // the count stays at the one event from before.
    Root().SetCurrentTime(Root().GetEndTime() - ZRDuration(60));
    entry->DeliverDailySupplies(CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_TRUE(entry->GetDump().IsEmpty());
    EXPECT_EQ(Db().Count(PodClassNo::ScenSupplyArrivalEvent), 1);
}

TEST_F(SupplyDelivery, AirConsignmentsBecomeRequestsUnlessTheEnemyHoldsTheDrop)
{
    entry->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
    // No forces: an air dump waits.
    entry->DeliverDailySupplies(CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_EQ(entry->GetDump().GetTotalStock(), 1000);

    // With a force to supply, the air consignment becomes a request at the base's depot. Unlike a
    // road delivery it leaves the dump at 1000 and creates no arrival event.
    entry->AddForce(base);
    entry->DeliverDailySupplies(CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_EQ(entry->GetDump().GetTotalStock(), 1000);
    EXPECT_EQ(Db().Count(PodClassNo::ScenSupplyArrivalEvent), 0);
    ASSERT_EQ(base->GetDepot()->GetRequestCount(), 1);
    ScenResupplyRequest* request = base->GetDepot()->GetRequests()[0].Get();
    EXPECT_EQ(request->GetEntryPoint(), entry);
    EXPECT_EQ(request->GetRequestingUnit(), base);
    EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kDespatched);
    EXPECT_GE(request->GetDump().GetTotalStock(), 997);

    // A known enemy at the drop zone: the whole dump is lost.
    side->SetCellControl(1, 1, ScenSide::kKnownEnemyPresent);
    entry->DeliverDailySupplies(CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_TRUE(entry->GetDump().IsEmpty());
    // The count is still the one request from before: the lost dump produced no new one.
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 1);
}

} // namespace
