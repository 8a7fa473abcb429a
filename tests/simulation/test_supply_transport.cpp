// The legs of a supply column's journey: losses to enemy fire, delivery and
// return, waiting and retrying, loading at an entry point and fetching the
// rest of its consignment, and the column's return into its base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SupplyRunFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

namespace {

using simtest::P;
using simtest::Stocks;
using simtest::StocksOf;
using Request = ScenResupplyRequest;

int32_t LastActionCode(const ScenRealForce* unit)
{
    int32_t code = -1;
    const UnitActionHistory* history = unit->GetActionHistory();
    for (auto it = history->Begin(); it != history->End(); ++it)
        code = it->GetActionCode();
    return code;
}

class SupplyTransport : public simtest::SupplyRunTest {};

// ---------------------------------------------------------------- the loss

TEST_F(SupplyTransport, TransitLossCountsVehiclesHitByEverySixPointsOfThreat)
{
    // Untrained and veteran: 1.2 for training, 0.75 for experience.
    base->SetTraining(CPodFloat(0));
    base->SetExperience(CPodFloat(1));
    struct Case {
        int32_t threat;
        int32_t vehicles;
        const ScenRealForce* owner;
        int32_t raw;
        int32_t hit;
    };
    const Case cases[] = {
        {0, 10, base, 0, 0},
        {5, 10, base, 0, 0},
        // k = 1 of 10: 0.1 (raw 409) x 1.2 x 0.75.
        {6, 10, base, 367, 1},
        {6, 10, nullptr, 102, 1},
        // k = n: the whole column, with no softening.
        {60, 10, base, 4096, 10},
        {6000, 10, base, 4096, 10},
        {6, 0, base, 0, 0},
    };
    for (const Case& c : cases) {
        const ScenSupplyTransportEvent::Loss loss = ScenSupplyTransportEvent::TransitLoss(c.threat, c.vehicles, c.owner);
        EXPECT_EQ(loss.fraction.GetRaw(), c.raw) << c.threat << " on " << c.vehicles;
        EXPECT_EQ(loss.vehiclesHit, c.hit) << c.threat << " on " << c.vehicles;
    }
    EXPECT_NEAR(CPodFloatToDouble(ScenSupplyTransportEvent::TransitLoss(6, 10, base).fraction), 0.1 * 1.2 * 0.75,
                0.001);
}

TEST_F(SupplyTransport, ColumnLossesAreFormedInSixtyFourBits)
{
    ScenTransportColumn column;
    column.SetUnit(base);
    column.SetPersonnel(20);
    column.SetBasics(1000000);
    column.SetFuel(2000000);
    column.AddVehicles(ScenUnitEquipment(lorry, 4));
    column.AddVehicles(ScenUnitEquipment(lorry, 6));
    column.ApplyLosses(CPodFloat(0.5), 3);
    EXPECT_EQ(column.GetPersonnel(), 10);
    // 1,000,000 x 2048 does not fit 32 bits.
    EXPECT_EQ(column.GetBasics(), 500000);
    EXPECT_EQ(column.GetFuel(), 1000000);
    // The first entry's half (2) is taken, then the one vehicle still to hit.
    EXPECT_EQ(column.GetVehicles()[0].GetQuantity(), 2);
    EXPECT_EQ(column.GetVehicles()[1].GetQuantity(), 5);

    // No more men are lost than the base still has.
    base->SetPersonnel(3);
    column.ApplyLosses(CPodFloat(0.5), 0);
    EXPECT_EQ(column.GetPersonnel(), 7);
    EXPECT_EQ(column.GetVehicleCount(), 7);
}

// A column waiting by the company is shot at there: a threat of 5 costs
// nothing, 6 costs a tenth of its ten lorries and is reported.
TEST_F(SupplyTransport, AWaitingColumnLosesToTheThreatWhereItWaits)
{
    for (int threat : {5, 6}) {
        std::fill_n(axis->GetIntel()->GetLayer(ScenSideIntel::kFriendlyAPer), axis->GetIntel()->GetCellCount(), 0);
        EnemyStrengthAt(unit->GetLocation(), uint16_t(threat));
        const size_t reports = player->GetReports().size();
        ScenSupplyTransportEvent* run = Run(Request::kArrivedWaiting, unit, base, 10, 20);
        Settle(run);
        EXPECT_EQ(request->GetStatus(), Request::kArrivedReturning) << threat;
        const std::vector<ScenSupplyTransportEvent*> next = OtherRuns(run);
        ASSERT_EQ(next.size(), 1u) << threat;
        const ScenTransportColumn& column = next[0]->GetColumn();
        if (threat == 5) {
            EXPECT_EQ(column.GetVehicleCount(), 10);
            EXPECT_EQ(column.GetPersonnel(), 20);
            EXPECT_EQ(player->GetReports().size(), reports);
        } else {
            // 0.1 of 20 men is 1.99, its whole part 1.
            EXPECT_EQ(column.GetPersonnel(), 19);
            EXPECT_GE(column.GetVehicleCount(), 9);
            ASSERT_EQ(player->GetReports().size(), reports + 1);
            EXPECT_EQ(std::string(LastReport()->GetText()),
                      "Sir, the transport column from B Coy to Supply Coy has suffered 9 percent losses.");
        }
        next[0]->Cancel();
    }
}

TEST_F(SupplyTransport, ASmallLossIsReportedAsOnePercent)
{
    // One lorry hit of 250: 0.004.
    EnemyStrengthAt(unit->GetLocation(), 6);
    Settle(Run(Request::kArrivedWaiting, unit, base, 250, 250));
    ASSERT_NE(LastReport(), nullptr);
    EXPECT_EQ(std::string(LastReport()->GetText()),
              "Sir, the transport column from B Coy to Supply Coy has suffered 1 percent losses.");
}

// k = n: the column is lost with its cargo and the request is closed.
TEST_F(SupplyTransport, ATotalLossClosesTheRequestAsReturned)
{
    EnemyStrengthAt(unit->GetLocation(), 60);
    ScenSupplyTransportEvent* run = Run(Request::kArrivedWaiting, unit, base, 10, 20, Stocks(5, 5, 5));
    Settle(run);
    EXPECT_EQ(request->GetStatus(), Request::kReturned);
    EXPECT_EQ(base->GetSupplyState(), 2);
    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0);
    EXPECT_EQ(base->GetPersonnel(), 300);
    EXPECT_EQ(base->GetEquipmentQuantity(lorry), 20);
}

// ------------------------------------------------------- out and home again

TEST_F(SupplyTransport, ADeliveredColumnTurnsForHome)
{
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, unit, 2, 4, Stocks(0, 30, 0));
    FPRouteOutput route;
    ASSERT_TRUE(base->GetDepot()->PlanSupplyRoute(route, base->GetLocation(), unit->GetLocation(), 5, 1, 0, 500));
    run->SetRoute(route);
    Settle(run);
    EXPECT_EQ(request->GetTimeDelivered(), start);
    EXPECT_EQ(LastActionCode(unit), 23);
    EXPECT_EQ(request->GetStatus(), Request::kArrivedReturning);
    const std::vector<ScenSupplyTransportEvent*> next = OtherRuns(run);
    ASSERT_EQ(next.size(), 1u);
    const ScenSupplyTransportEvent& home = *next[0];
    EXPECT_EQ(home.GetOriginUnit(), unit);
    EXPECT_EQ(home.GetDestinationUnit(), base);
    EXPECT_EQ(home.GetDestinationPoint(), base->GetLocation());
    EXPECT_EQ(home.GetRoute().GetPoints().back(), base->GetLocation());
    EXPECT_TRUE(home.GetCargo().IsEmpty());
    EXPECT_EQ(home.GetColumn().GetVehicleCount(), 2);
    EXPECT_EQ(home.GetTime(), start + home.GetRoute().GetTravelTime(CPodFloat(24)));

    // Home again: the column rejoins the base.
    scenario->SetCurrentTime(home.GetTime());
    const int32_t men = base->GetPersonnel();
    Settle(next[0]);
    EXPECT_EQ(request->GetStatus(), Request::kReturned);
    EXPECT_EQ(base->GetPersonnel(), men + 4);
    EXPECT_EQ(base->GetEquipmentQuantity(lorry), 22);
}

TEST_F(SupplyTransport, AUnitOnTheBaseIsServedAtOnce)
{
    unit->SetLocation(base->GetLocation());
    base->SetEquipmentQuantity(lorry, 0);
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, unit, 3, 6, Stocks(0, 10, 0));
    Settle(run);
    EXPECT_EQ(request->GetStatus(), Request::kReturned);
    EXPECT_TRUE(OtherRuns(run).empty());
    EXPECT_EQ(base->GetPersonnel(), 306);
    // The holding kept at 0 takes the lorries back.
    EXPECT_EQ(base->GetEquipmentQuantity(lorry), 3);
    EXPECT_EQ(std::string(LastReport()->GetText()), "Sir, B Coy's supplies have arrived.");
}

// Every way home crosses enemy fire: the column waits an hour by the company.
TEST_F(SupplyTransport, AnExposedWayHomeMeansWaitingAnHour)
{
    std::fill_n(allies->GetIntel()->GetLayer(ScenSideIntel::kEnemyAPerCover), allies->GetIntel()->GetCellCount(),
                50);
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, unit, 2, 4);
    Settle(run);
    EXPECT_EQ(request->GetStatus(), Request::kArrivedWaiting);
    const std::vector<ScenSupplyTransportEvent*> next = OtherRuns(run);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->GetTime(), start + ZRDuration(60));
    EXPECT_FALSE(next[0]->GetRoute().HasPoints());
    EXPECT_EQ(next[0]->GetOriginUnit(), unit);
    EXPECT_EQ(next[0]->GetDestinationUnit(), base);
    EXPECT_EQ(next[0]->GetDestinationPoint(), unit->GetLocation());
}

// The company has left the map: the column turns back and the company is
// told its route is blocked; with the base gone too the request is dropped.
TEST_F(SupplyTransport, ADestinationOffTheMapTurnsTheColumnBack)
{
    unit->SetStatus(ScenBaseForce::kStatusInactive);
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, unit, 2, 4);
    Settle(run);
    EXPECT_EQ(request->GetStatus(), Request::kAbortedReturning);
    ASSERT_EQ(OtherRuns(run).size(), 1u);
    OtherRuns(run)[0]->Cancel();

    base->SetStatus(ScenBaseForce::kStatusInactive);
    CPtr<Request> held(request);
    Settle(Run(Request::kAbortedWaiting, unit, base, 2, 4));
    EXPECT_EQ(request->GetDatabase(), nullptr);
    EXPECT_FALSE(base->GetDepot()->HasRequest(request));
}

// ---------------------------------------------------------- entry points

class EntryPointRun : public simtest::SupplyRunTest {
public:
    void SetUp() override
    {
        SupplyRunTest::SetUp();
        scentest::SizeToScenarioDays(*allies);
        sep = scentest::AddEntryPoint(*allies, "Quay", P(1150, 2350));
        sep->AddForce(base);
        request->SetEntryPoint(sep);
        request->SetRequestingUnit(base);
        scenario->SetAirDay(1);
    }

    ScenSupplyEntryPoint* sep = nullptr;
};

// The entry point holds plenty of ammunition and nothing else: its total
// exceeds what was asked, yet only the ammunition can be loaded.
TEST_F(EntryPointRun, AColumnLoadsKindByKind)
{
    sep->GetDump() = Stocks(1000, 0, 5);
    request->GetDump() = Stocks(10, 10, 10);
    // The run is the base's own: it drives to the entry point for itself.
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, base, 2, 4);
    run->SetDestinationPoint(sep->GetLocation());
    Settle(run);
    const std::vector<ScenSupplyTransportEvent*> next = OtherRuns(run);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(StocksOf(next[0]->GetCargo()), (std::vector<int32_t>{10, 0, 5}));
    EXPECT_EQ(StocksOf(sep->GetDump()), (std::vector<int32_t>{990, 0, 0}));
    EXPECT_EQ(request->GetStatus(), Request::kArrivedReturning);
    // Loading: (15 + 10 x 4) / 80 is under the 15 minutes; unloading 15 at least.
    ZRDuration unloading;
    base->GetUnloadingTime(unloading, next[0]->GetCargo(), base->GetTransportLoads());
    const uint32_t handling = 15 + std::max(15u, unloading.GetMinutes());
    EXPECT_EQ(next[0]->GetTime(), start + next[0]->GetRoute().GetTravelTime(CPodFloat(24)) + ZRDuration(handling));
}

TEST_F(EntryPointRun, LoadingTakesAQuarterHourAtLeastEvenWithoutMen)
{
    EXPECT_EQ(ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(1000, 0), 15);
    EXPECT_EQ(ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(1000, 5), 15);
    EXPECT_EQ(ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(10000, 5), 100);
    EXPECT_EQ(ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(10049, 5), 100);
    EXPECT_EQ(ScenSupplyTransportEvent::GetEntryPointLoadingMinutes(10050, 5), 101);
}

// Home with part of the consignment: the rest is fetched again while there
// is time, 11 hours after the request (23 on a restricted day).
TEST_F(EntryPointRun, TheRestIsFetchedWhileTheDayLasts)
{
    struct Case {
        bool restricted;
        uint32_t minutes;
        int32_t status;
    };
    const Case cases[] = {
        {false, 10 * 60 + 59, Request::kUnprocessed},
        {false, 11 * 60, Request::kReturned},
        {true, 22 * 60 + 59, Request::kUnprocessed},
        {true, 23 * 60, Request::kReturned},
    };
    for (const Case& c : cases) {
        allies->FindDailySupplyPriority(scenario->GetAirDay())->SetRestricted(c.restricted);
        scenario->SetCurrentTime(start + ZRDuration(c.minutes));
        sep->GetDump() = Stocks(100, 100, 100);
        request->GetDump() = Stocks(30, 20, 0);
        const int32_t stocked = base->GetDepot()->GetDump().GetAmmo();
        Settle(Run(Request::kArrivedReturning, nullptr, base, 2, 4, Stocks(10, 20, 0)));
        EXPECT_EQ(request->GetStatus(), c.status) << c.minutes;
        EXPECT_EQ(StocksOf(request->GetDump()), (std::vector<int32_t>{20, 0, 0}));
        EXPECT_EQ(base->GetDepot()->GetDump().GetAmmo(), stocked + 10);
    }
    // Nothing left at the entry point: nothing to fetch.
    scenario->SetCurrentTime(start);
    sep->GetDump().Clear();
    request->GetDump() = Stocks(30, 20, 0);
    Settle(Run(Request::kArrivedReturning, nullptr, base, 2, 4, Stocks(10, 20, 0)));
    EXPECT_EQ(request->GetStatus(), Request::kReturned);
}

// ---------------------------------------------------------- nearby points

TEST_F(SupplyTransport, ANeighbourIsDrawnOnlyAmongReachableCells)
{
    // The island's neighbours are all lake.
    EXPECT_TRUE(ChooseRandomReachableNeighbour(IslandPoint(), 1, P::Null()).IsNull());
    // In the river itself nothing connects.
    EXPECT_TRUE(ChooseRandomReachableNeighbour(P(1450, 500), 1, P::Null()).IsNull());
    const P centre(1050, 1050);
    const P excluded(1150, 1050);
    for (int i = 0; i < 20; ++i) {
        const P drawn = ChooseRandomReachableNeighbour(centre, 1, excluded);
        EXPECT_FALSE(drawn.IsNull());
        EXPECT_NE(drawn, centre);
        EXPECT_NE(drawn, excluded);
        EXPECT_LE(std::abs(drawn.GetX() - centre.GetX()), 100);
        EXPECT_LE(std::abs(drawn.GetY() - centre.GetY()), 100);
    }
}

// The base stands on the island with its entry point: no neighbour can be
// drawn, so the column starts from where it stands, not from (-1, -1).
TEST_F(EntryPointRun, NoReachableNeighbourKeepsThePoint)
{
    base->SetLocation(IslandPoint());
    sep->SetLocation(IslandPoint());
    sep->GetDump() = Stocks(100, 0, 0);
    request->GetDump() = Stocks(10, 0, 0);
    ScenSupplyTransportEvent* run = Run(Request::kDespatched, base, base, 2, 4);
    Settle(run);
    const std::vector<ScenSupplyTransportEvent*> next = OtherRuns(run);
    ASSERT_EQ(next.size(), 1u);
    ASSERT_TRUE(next[0]->GetRoute().HasPoints());
    EXPECT_EQ(next[0]->GetRoute().GetPoints().front(), IslandPoint());
}

} // namespace
