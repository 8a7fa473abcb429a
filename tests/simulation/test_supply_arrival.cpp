// A consignment from an entry point reaching its base: losses on the way or at
// the drop, the hourly retry of a blocked consignment, and its stored forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SupplyRunFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "foundation/pod/PodClass.h"
#include "simulation/ScenSupplyArrivalEvent.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::P;
using simtest::Stocks;
using simtest::StocksOf;

class SupplyArrival : public simtest::SupplyRunTest {
public:
    void SetUp() override
    {
        SupplyRunTest::SetUp();
        sep = scentest::AddEntryPoint(*allies, "Drop Zone", P(1150, 2350));
    }

    ScenSupplyArrivalEvent* Consignment(const ScenDump& cargo)
    {
        ScenSupplyArrivalEvent* event = AddNew<ScenSupplyArrivalEvent>();
        event->SetSide(allies);
        event->SetEntryPoint(sep);
        event->SetBase(base);
        event->SetTime(scenario->GetCurrentTime());
        event->GetCargo() = cargo;
        return event;
    }

    std::vector<ScenSupplyArrivalEvent*> Retries(const ScenSupplyArrivalEvent* first)
    {
        std::vector<ScenSupplyArrivalEvent*> found;
        for (CPodClassIterator<ScenSupplyArrivalEvent> it(db); !it.AtEnd(); it.Next())
            if (it.Current() != first)
                found.push_back(it.Current());
        return found;
    }

    ScenSupplyEntryPoint* sep = nullptr;
};

TEST_F(SupplyArrival, ArrivalLossTable)
{
    struct Case {
        int32_t threat;
        int32_t stock;
        int32_t raw;
    };
    const Case cases[] = {
        {0, 30, 0},
        {5, 30, 0},
        // t = 2, m = 10: 0.2 (raw 819), with average ratings unchanged.
        {12, 30, 819},
        // A stock under 3 still divides by 1.
        {12, 2, 4096},
        {6, 2, 4096},
        {6, 30, 409},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenSupplyArrivalEvent::ArrivalLoss(c.threat, c.stock, base).GetRaw(), c.raw) << c.threat;
    // Untrained and green: 1.2 x 1.25.
    base->SetTraining(CPodFloat(0));
    base->SetExperience(CPodFloat(0));
    EXPECT_NEAR(CPodFloatToDouble(ScenSupplyArrivalEvent::ArrivalLoss(12, 30, base)), 0.2 * 1.2 * 1.25, 0.001);
}

// With no enemy over the base the drop arrives whole, without any route.
TEST_F(SupplyArrival, AnAirDropArrivesWhole)
{
    sep->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
    base->SetSupplyState(2);
    ScenSupplyArrivalEvent* event = Consignment(Stocks(10, 20, 30));
    event->Process();
    EXPECT_EQ(StocksOf(base->GetDepot()->GetDump()), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_FALSE(event->GetRoute().HasPoints());
    EXPECT_EQ(base->GetSupplyState(), 0);
    EXPECT_EQ(std::string(LastReport()->GetText()), "Sir, Supply Coy's supplies have arrived.");
    EXPECT_TRUE(Retries(event).empty());
}

// A threat of 12 over a consignment of 30: a fifth of each kind is lost.
TEST_F(SupplyArrival, AnAirDropUnderFireLosesItsShare)
{
    sep->SetArrivalType(ScenSupplyEntryPoint::kAirLanding);
    EnemyStrengthAt(base->GetLocation(), 12);
    Consignment(Stocks(10, 10, 10))->Process();
    EXPECT_EQ(StocksOf(base->GetDepot()->GetDump()), (std::vector<int32_t>{9, 9, 9}));
    EXPECT_EQ(base->GetSupplyState(), 1);
}

// By road the route is planned on arrival and assessed on the opposing cover.
TEST_F(SupplyArrival, ARoadConsignmentPlansItsRoute)
{
    ScenSupplyArrivalEvent* event = Consignment(Stocks(0, 40, 0));
    event->Process();
    ASSERT_TRUE(event->GetRoute().HasPoints());
    EXPECT_EQ(event->GetRoute().GetPoints().front(), sep->GetLocation());
    EXPECT_EQ(event->GetRoute().GetPoints().back(), base->GetLocation());
    EXPECT_EQ(base->GetDepot()->GetDump().GetBasics(), 40);

    // A rerouted one plans again; no cover on the way: the whole rest arrives.
    ScenSupplyArrivalEvent* retry = Consignment(Stocks(7, 0, 0));
    retry->SetRerouted(true);
    retry->Process();
    EXPECT_FALSE(retry->IsRerouted());
    EXPECT_EQ(base->GetDepot()->GetDump().GetAmmo(), 7);

    // Cover of 60 all along: t = 10 against m = 10, the whole consignment.
    std::fill_n(axis->GetIntel()->GetLayer(ScenSideIntel::kFriendlyAPerCover), axis->GetIntel()->GetCellCount(), 60);
    Consignment(Stocks(30, 0, 0))->Process();
    EXPECT_EQ(base->GetDepot()->GetDump().GetAmmo(), 7);
    EXPECT_EQ(base->GetSupplyState(), 1);
}

// The base is cut off on the island: each hour the consignment tries again,
// the last time at the scenario's end, never after it.
TEST_F(SupplyArrival, ABlockedConsignmentRetriesHourlyUntilTheEnd)
{
    base->SetLocation(IslandPoint());
    for (uint32_t before : {60u, 59u}) {
        for (ScenSupplyArrivalEvent* old : Retries(nullptr))
            old->Cancel();
        scenario->SetCurrentTime(scenario->GetEndTime() - ZRDuration(before));
        base->SetSupplyState(0);
        ScenSupplyArrivalEvent* event = Consignment(Stocks(100, 100, 100));
        event->Process();
        EXPECT_EQ(base->GetSupplyState(), 2);
        EXPECT_TRUE(base->GetDepot()->GetDump().IsEmpty());
        // Up to a quarter is lost on the way.
        EXPECT_GE(event->GetCargo().GetAmmo(), 75);
        const std::vector<ScenSupplyArrivalEvent*> retries = Retries(event);
        if (before == 60) {
            ASSERT_EQ(retries.size(), 1u);
            EXPECT_EQ(retries[0]->GetTime(), scenario->GetEndTime());
            EXPECT_TRUE(retries[0]->IsRerouted());
            EXPECT_EQ(retries[0]->GetBase(), base);
            EXPECT_EQ(retries[0]->GetEntryPoint(), sep);
            EXPECT_EQ(StocksOf(retries[0]->GetCargo()), StocksOf(event->GetCargo()));
            EXPECT_FALSE(retries[0]->GetRoute().HasPoints());
        } else {
            EXPECT_TRUE(retries.empty());
        }
    }
}

// A base on its entry point: with no reachable neighbour (the island) the
// route runs to the base itself, not to (-1, -1).
TEST_F(SupplyArrival, NoReachableNeighbourKeepsTheBasePoint)
{
    base->SetLocation(IslandPoint());
    sep->SetLocation(IslandPoint());
    ScenSupplyArrivalEvent* event = Consignment(Stocks(5, 0, 0));
    event->Process();
    ASSERT_TRUE(event->GetRoute().HasPoints());
    EXPECT_EQ(event->GetRoute().GetPoints().back(), IslandPoint());
    EXPECT_EQ(base->GetDepot()->GetDump().GetAmmo(), 5);
}

// ------------------------------------------------------------ stored forms

TEST_F(SupplyArrival, StoredFormsFollowTheirVersions)
{
    ScenSupplyArrivalEvent* event = Consignment(Stocks(1, 2, 3));
    event->SetTime(start + ZRDuration(30));
    FPRouteOutput route;
    route.GetPoints().push_back(P(10, 20));
    route.GetPoints().push_back(P(30, 40));
    event->SetRoute(route);
    event->SetRerouted(true);
    EXPECT_EQ(event->GetTypeCode(), 17);

    struct Case {
        int32_t version;
        bool route;
        bool base;
    };
    for (const Case& c : {Case{163, true, true}, Case{106, true, true}, Case{105, false, true},
                          Case{84, false, true}, Case{83, false, false}}) {
        const std::vector<uint8_t> bytes = podtest::StoreBytes(*event, c.version, &db);
        CPtr<ScenSupplyArrivalEvent> back(new ScenSupplyArrivalEvent());
        EXPECT_EQ(podtest::LoadBytes(*back, bytes, c.version, &db), 0u) << c.version;
        EXPECT_EQ(back->GetTime(), start + ZRDuration(30));
        EXPECT_EQ(back->GetSide(), allies);
        EXPECT_EQ(back->GetEntryPoint(), sep);
        // Before 84 a dump kept its ammunition by type, read past.
        EXPECT_EQ(StocksOf(back->GetCargo()), (std::vector<int32_t>{c.version >= 84 ? 1 : 0, 2, 3}));
        EXPECT_EQ(back->GetRoute().GetPointCount(), c.route ? 2 : 0) << c.version;
        EXPECT_EQ(back->GetBase(), c.base ? base : nullptr) << c.version;
        EXPECT_EQ(back->IsRerouted(), c.base) << c.version;
        EXPECT_EQ(podtest::StoreBytes(*back, c.version, &db), bytes) << c.version;
    }
    // The base and its flag follow the cargo, after the route from 106.
    const std::vector<uint8_t> at105 = podtest::StoreBytes(*event, 105, &db);
    const std::vector<uint8_t> at106 = podtest::StoreBytes(*event, 106, &db);
    ASSERT_GT(at106.size(), at105.size());
    EXPECT_TRUE(std::equal(at105.end() - 5, at105.end(), at106.end() - 5));
    EXPECT_EQ(at106.back(), 1);
}

} // namespace
