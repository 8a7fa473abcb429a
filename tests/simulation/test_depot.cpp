// A base's depot: its lists and counters, stock levels and requirement sums,
// transport availability, stock reduction, departures, its stored layouts, and
// the loading of a column's transport and cargo.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "SimFixture.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"
#include "support/PodArchiveSupport.h"

namespace {

using P = ZRPoint<int32_t>;
using Line = std::pair<EstabEquipment*, int>;

// Takes the three kinds in the order ammo, basics, fuel, as SetStocks does. A failed check is
// reported at a line in this helper, so a test that calls it several times does not show by itself
// which call failed.
void ExpectStocks(const ScenDump& dump, int32_t ammo, int32_t basics, int32_t fuel)
{
    EXPECT_EQ(dump.GetAmmo(), ammo);
    EXPECT_EQ(dump.GetBasics(), basics);
    EXPECT_EQ(dump.GetFuel(), fuel);
}

void SetStocks(ScenDump& dump, int32_t ammo, int32_t basics, int32_t fuel)
{
    dump.SetAmmo(ammo);
    dump.SetBasics(basics);
    dump.SetFuel(fuel);
}

// Builds a small world by hand for each test: vehicles, then a unit type holding them, then a unit
// of that type, then requests and supply runs on its depot. Each helper takes what the one before
// it returned, so a test states just the figures its expected results are worked out from.
class DepotTest : public simtest::SimTest {
protected:
    // Holdings resolve their equipment in the document's establishment database.
    scentest::TestDocument document{&db};

    // The bulk figure is fuel carried as cargo and the tank figure is what the vehicle itself runs
    // on. A vehicle with payload and no bulk serves as a truck in these tests, one with bulk and
    // no payload as a tanker.
    EstabVehicle* Vehicle(int crew, double payload, double bulk, double tank = 0, int type = kVehicleTruck)
    {
        EstabVehicle* vehicle = AddNew<EstabVehicle>();
        vehicle->SetType(type);
        vehicle->SetCrew(crew);
        vehicle->SetPayloadCapacity(CPodFloat(payload));
        vehicle->SetBulkFuelCapacity(CPodFloat(bulk));
        vehicle->SetFuelCapacity(CPodFloat(tank));
        return vehicle;
    }

    // A unit type of the echelon with these men and establishment lines; a base
    // (category 4) unless told otherwise; basics a day for its full strength.
    EstabForce* Type(int echelon, int personnel, std::initializer_list<Line> lines = {}, int basicsPerDay = 0,
                     int category = 4)
    {
        EstabForce* type = AddNew<EstabForce>();
        type->SetSize(echelon);
        type->SetPersonnel(personnel);
        type->SetCombatClass(category);
        type->SetBasicsQuantity(CPodFloat(basicsPerDay));
        for (const Line& line : lines)
            type->SetUnitEquipment(line.first, line.second);
        estab.axisArmy->AddForce(type);
        return type;
    }

    // A unit of the type under the superior (none: a bare unit of the axis side
    // with neither superior nor parent), with these men and exactly these holdings.
    ScenRealForce* Unit(EstabForce* type, ScenRealForce* superior, int personnel, std::initializer_list<Line> held = {})
    {
        ScenRealForce* unit = nullptr;
        if (superior) {
            unit = MakeUnder(superior, type, "Unit");
        } else {
            unit = AddNew<ScenRealForce>();
            unit->SetEstab(type);
            unit->SetSide(axis);
        }
        // A base needs its own depot before Request or Run can list anything in it. A unit of
        // another category skips this, and its GetDepot() still answers, with a depot that names
        // no base.
        if (unit->IsBase())
            unit->InitialiseOwnDepot();
        // Men and holdings are set after the unit is created, so they may differ from the
        // establishment. The transport reserve depends on that difference: a type of 100 men can
        // be tested here with 50 present.
        unit->SetPersonnel(personnel);
        // Cleared first so that the unit holds the listed equipment and nothing its creation may
        // have given it; otherwise the vehicle counts and capacities expected by the tests would
        // not add up.
        unit->ClearEquipmentHoldings();
        for (const Line& line : held)
            unit->AddEquipmentHolding(ScenUnitEquipment(line.first, line.second));
        return unit;
    }

    // Ties the request to both units and lists it in the base's depot, which is where the counters
    // look. Kind 1 is counted as an emergency request and the default 0 as a routine one.
    ScenResupplyRequest* Request(ScenRealForce* base, ScenRealForce* unit, int status, int kind = 0)
    {
        ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
        request->SetRequestingUnit(unit);
        request->SetSupplyingUnit(base);
        request->SetStatus(status);
        request->SetKind(kind);
        base->GetDepot()->AddRequest(request);
        return request;
    }

    // Origin and destination are given separately from the base because a run may go either way:
    // base to unit for an outbound run, unit to base for one coming home. The base owns it in both
    // cases.
    ScenSupplyTransportEvent* Run(ScenRealForce* base, ScenRealForce* origin, ScenRealForce* destination,
                                  ScenResupplyRequest* request)
    {
        ScenSupplyTransportEvent* run = AddNew<ScenSupplyTransportEvent>();
        run->SetOwner(base);
        run->SetOriginUnit(origin);
        run->SetDestinationUnit(destination);
        run->SetRequest(request);
        run->SetTime(start + ZRDuration(60));
        // The run is entered in two places, the scenario's event queue and the depot's list.
        // Cancelling it must clear both, which later tests check from each side.
        scenario->ScheduleEvent(run);
        base->GetDepot()->AddRun(run);
        return run;
    }
};

TEST_F(DepotTest, ANonBaseDepotIsEmptyAndAnswersNoRequest)
{
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Infantry");
    const ScenDepot& depot = *unit->GetDepot();
    EXPECT_EQ(depot.GetBase(), nullptr);
    // Counts are added together and compared with zero once; as none of them can be negative, the
    // sum is zero just when each one is.
    EXPECT_EQ(depot.GetRequestCount() + depot.GetSupplyRunCount() + depot.GetDrawingUnitCount(), 0);
    EXPECT_EQ(depot.CountOutstandingRequests() + depot.CountRoutineRequests() + depot.CountColumnVehicles(), 0);
    EXPECT_EQ(depot.GetColumnPersonnel(), 0);
    EXPECT_EQ(depot.GetRequestStatusFor(unit), ScenResupplyRequest::kNoRequest);
    EXPECT_EQ(depot.GetSeniorDrawingUnit(), nullptr);
    EXPECT_FALSE(depot.HasUnprocessedRequest());
}

// One request of each status from 0 to 10, each from a different unit, so every count below tells
// how many statuses a counter accepts.
TEST_F(DepotTest, CountersFilterByStatusAndKind)
{
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100);
    ScenDepot& depot = *base->GetDepot();
    ASSERT_EQ(depot.GetBase(), base);
    std::vector<ScenRealForce*> units;
    for (int status = 0; status <= 10; ++status) {
        units.push_back(MakeUnder(axisTop, estab.axisInfantry, "Unit"));
        // Statuses 0, 3, 6 and 9 get kind 1 and the other seven kind 0, which gives the 4
        // emergency and 7 routine requests expected below, whatever their status.
        Request(base, units.back(), status, status % 3 == 0 ? 1 : 0);
    }
    EXPECT_EQ(depot.GetRequestCount(), 11);
    // The six counters from here to the suspended one give 1 + 1 + 2 + 2 + 1 + 4 = 11, the whole
    // list. The outstanding count cuts across them, so its 8 is not part of that sum.
    EXPECT_EQ(depot.CountUnprocessedRequests(), 1);
    EXPECT_EQ(depot.CountDespatchedRequests(), 1);
    EXPECT_EQ(depot.CountAbortedRequests(), 2);
    EXPECT_EQ(depot.CountArrivedRequests(), 2);
    EXPECT_EQ(depot.CountReturnedRequests(), 1);
    EXPECT_EQ(depot.CountSuspendedRequests(), 4);
    EXPECT_EQ(depot.CountOutstandingRequests(), 8);
    EXPECT_EQ(depot.CountRequestsWithStatus(9), 1);
    EXPECT_EQ(depot.CountEmergencyRequests(), 4);
    EXPECT_EQ(depot.CountRoutineRequests(), 7);
    EXPECT_TRUE(depot.HasUnprocessedRequest());
    // Open for a unit: not 4, 5 or 6 (and for HasOpenRequestFrom not 10 either).
    EXPECT_EQ(depot.GetRequestStatusFor(units[5]), ScenResupplyRequest::kNoRequest);
    EXPECT_EQ(depot.GetRequestStatusFor(units[9]), 9);
    EXPECT_TRUE(depot.HasOpenRequestFrom(units[9]));
    // Status 10 is where the two lookups part: HasOpenRequestFrom says no while
    // FindOpenRequestFrom still returns the request. Callers cannot swap one for the other.
    EXPECT_FALSE(depot.HasOpenRequestFrom(units[10]));
    EXPECT_NE(depot.FindOpenRequestFrom(units[10]), nullptr);
}

// The level is a number of days read from a table by echelon, where a lower number is a higher
// echelon and means more days. A base with no superior of echelon 2 is looked up as 1 and gets 10
// days; echelon 0 would become -1, is held at 0 and gets 14.
TEST_F(DepotTest, StandardStockLevelFollowsTheSuperiorsEchelon)
{
    // Under the division headquarters (echelon 3): 5 days.
    EXPECT_EQ(Unit(Type(6, 100), axisTop, 100)->GetDepot()->GetStandardStockLevel(), CPodFloat(5));
    struct Case {
        int echelon;
        double days;
    };
    // No superior or parent: one above its own echelon. A damaged echelon is
    // taken to the table's ends.
    for (const Case& c : {Case{2, 10}, Case{0, 14}, Case{5, 3}, Case{40, 1}, Case{-7, 14}})
        EXPECT_EQ(Unit(Type(c.echelon, 100), nullptr, 100)->GetDepot()->GetStandardStockLevel(), CPodFloat(c.days))
            << c.echelon;
    EstabForce* damaged = Type(2, 100, {}, 0, 0);
    ScenRealForce* superior = MakeUnder(axisTop, damaged, "Headquarters");
    // The echelon is spoilt after the headquarters has been created from a sound type. The lookup
    // for the base below it then starts from 99, is held at the last entry of the table and gives
    // 1 day.
    damaged->SetSize(99);
    EXPECT_EQ(Unit(Type(6, 100), superior, 100)->GetDepot()->GetStandardStockLevel(), CPodFloat(1));
    // No establishment anywhere: 3 days.
    ScenRealForce* bare = AddNew<ScenRealForce>();
    EXPECT_EQ(bare->GetDepot()->GetStandardStockLevel(), CPodFloat(3));
}

// Of the bases right under the on-map root only the side's senior base stocks,
// for the whole on-map force; a base lower down stocks for its superior's group.
TEST_F(DepotTest, InitialStocksComeFromTheGroupTheBaseServes)
{
    // Two bases stand side by side under the same root, and the test asks the side which is senior
    // instead of assuming the first. The expectations hold for either choice.
    ScenRealForce* first = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* second = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* regiment = MakeUnder(axisTop, estab.axisInfantry, "Regiment");
    ScenRealForce* lower = Unit(Type(6, 100), regiment, 100);
    ScenForceGroup* onMap = AddNew<ScenForceGroup>();
    onMap->SetRootForceWithMatchingSubordinates(axisTop);
    axis->SetOnMapForceGroup(onMap);
    ScenRealForce* senior = axis->GetSeniorBase();
    ASSERT_TRUE(senior == first || senior == second);
    ScenRealForce* junior = senior == first ? second : first;

    const CPodFloat days = senior->GetDepot()->GetStandardStockLevel();
    // The initial level scales the days of its own kind of stock. Here ammo is worked out for half
    // the standard days while basics and fuel keep the full number, as the expected figures below
    // do.
    senior->GetDepot()->SetInitialAmmoLevel(CPodFloat(0.5));
    ScenDump expected;
    onMap->DetermineStockRequirements(expected, CPodFloat(0.5) * days, days, days);
    // Without this check a group that needs nothing would make the comparison below pass with zero
    // on both sides.
    ASSERT_GT(expected.GetTotalStock(), 0);
    ScenDump dump;
    senior->GetDepot()->InitialiseStocks(dump);
    ExpectStocks(dump, expected.GetAmmo(), expected.GetBasics(), expected.GetFuel());

    ScenDump untouched;
    // Marker values: if the junior base cleared the dump or wrote zeros instead of leaving it
    // alone, 1, 2 and 3 would be gone.
    SetStocks(untouched, 1, 2, 3);
    junior->GetDepot()->InitialiseStocks(untouched);
    ExpectStocks(untouched, 1, 2, 3);

    // The expected stock is worked out from a separate group rooted at the regiment, the base's
    // superior. No initial level is set on the lower base, so all three kinds use the plain
    // standard days.
    ScenForceGroup* group = AddNew<ScenForceGroup>();
    group->SetRootForceWithMatchingSubordinates(regiment);
    const CPodFloat lowerDays = lower->GetDepot()->GetStandardStockLevel();
    ScenDump regimental;
    group->DetermineStockRequirements(regimental, lowerDays, lowerDays, lowerDays);
    ScenDump fromLower;
    lower->GetDepot()->InitialiseStocks(fromLower);
    ExpectStocks(fromLower, regimental.GetAmmo(), regimental.GetBasics(), regimental.GetFuel());
    EXPECT_GT(fromLower.GetTotalStock(), 0);
}

TEST_F(DepotTest, RequirementSumsCountADrawingBaseTwice)
{
    // This base's type uses no basics, so the sums below come from the units drawing on it alone:
    // 10 a day for the sub-base and 3 for the ordinary unit.
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* subBase = Unit(Type(7, 100, {}, 10), axisTop, 100);
    ScenRealForce* unit = Unit(Type(7, 100, {}, 3, 0), axisTop, 100);
    base->GetDepot()->AddDrawingUnit(subBase);
    base->GetDepot()->AddDrawingUnit(unit);
    // Adding the same unit again changes nothing, as the count of 2 shows. A second entry would
    // raise the group sum from 23 to 26.
    base->GetDepot()->AddDrawingUnit(unit);
    EXPECT_EQ(base->GetDepot()->GetDrawingUnitCount(), 2);
    EXPECT_EQ(base->GetDepot()->CountDrawingSubBases(), 1);

    ScenDump group;
    base->GetDepot()->AddGroupRequirement(group, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    // The sub-base's 10 goes in once as a unit drawing on this base and once more through the
    // sub-base's own group, and the ordinary unit's 3 goes in once.
    EXPECT_EQ(group.GetBasics(), 20 + 3);
    ScenDump own;
    base->GetDepot()->AddOwnRequirement(own, CPodFloat(1), CPodFloat(2), CPodFloat(1));
    // The second figure is the days of basics, so the ordinary unit's 3 a day becomes 6. The
    // sub-base is left out of this sum; with it the result would be at least 26.
    EXPECT_EQ(own.GetBasics(), 6);

    // Need beyond the stock, kind by kind, the location untouched.
    base->GetDepot()->GetDump().SetBasics(15);
    ScenDump need;
    need.SetLocation(P(5, 5));
    base->GetDepot()->ComputeSubBaseNeed(need, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    // The group's 23 less the 15 in stock leaves 8. Ammo and fuel come out as 0, and the dump's
    // location is left as the caller set it.
    ExpectStocks(need, 0, 8, 0);
    EXPECT_EQ(need.GetLocation(), P(5, 5));
    // The dump passed in is a demand compared with the stock, so 8 against 15 is covered.
    EXPECT_FALSE(base->GetDepot()->HasShortfall(need));
    need.SetBasics(20);
    EXPECT_TRUE(base->GetDepot()->HasShortfall(need));
    // HasShortfall also writes to its argument: the demand of 20 is replaced by the 5 that the
    // stock of 15 cannot cover. A caller that still needs the full demand must keep a copy.
    EXPECT_EQ(need.GetBasics(), 5);
    ScenDump empty;
    EXPECT_FALSE(base->GetDepot()->HasShortfall(empty));
}

// Two bases of a damaged file drawing on each other: each group is summed once.
TEST_F(DepotTest, ACycleOfDrawingBasesEnds)
{
    // The first base uses no basics, so the sum shows the second base's part alone: 10 as a
    // drawing unit and 10 through its own group. Going into the first base's group again on the
    // way would never end.
    ScenRealForce* a = Unit(Type(6, 100, {}, 0), axisTop, 100);
    ScenRealForce* b = Unit(Type(6, 100, {}, 10), axisTop, 100);
    a->GetDepot()->AddDrawingUnit(b);
    b->GetDepot()->AddDrawingUnit(a);
    ScenDump group;
    a->GetDepot()->AddGroupRequirement(group, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    EXPECT_EQ(group.GetBasics(), 20);
    // A base listing itself is no sub-base of its own.
    a->GetDepot()->AddDrawingUnit(a);
    ScenDump again;
    a->GetDepot()->AddGroupRequirement(again, CPodFloat(1), CPodFloat(1), CPodFloat(1));
    // The self-entry leaves the total at 20, and the sum still ends although the base now stands
    // in its own list.
    EXPECT_EQ(again.GetBasics(), 20);
}

// The number kept back is a share of the establishment, cut to a whole number, and is taken off
// the vehicles actually held. It also depends on the men present, since a base at half strength
// keeps none.
TEST_F(DepotTest, BasesKeepJustUnderAFifthOfTheirTransport)
{
    EstabVehicle* truck = Vehicle(1, 100, 0);
    struct Case {
        int establishment;
        int personnel;
        int offered;
    };
    // 10 x 0.2 comes to 1.9995: one kept; of 20, three; at half strength, none.
    for (const Case& c : {Case{10, 100, 9}, Case{20, 100, 7}, Case{10, 50, 10}}) {
        // All three bases hold 10 trucks, so just the establishment and the men vary. With 20 in
        // the establishment, 20 x 0.2 falls just short of 4 and is cut to 3, leaving 7 of the 10
        // on offer.
        ScenRealForce* base = Unit(Type(6, 100, {{truck, c.establishment}}), axisTop, c.personnel, {{truck, 10}});
        ScenDepot::TransportList list;
        base->GetDepot()->CollectAvailableTransport(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].quantity, c.offered) << c.establishment << " " << c.personnel;
    }
    // Neither payload nor tank, or not a transport type: not offered.
    EstabVehicle* car = Vehicle(1, 0, 0, 0, kVehicleCar);
    EstabVehicle* tank = Vehicle(1, 100, 0, 0, kVehicleTank);
    // The tank does have payload, so it is its type that keeps it out, while the car fails for
    // having nothing to carry with. The rifles show that equipment other than vehicles is passed
    // over.
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100, {{car, 3}, {tank, 3}, {estab.rifle, 9}});
    ScenDepot::TransportList list;
    base->GetDepot()->CollectAvailableTransport(list);
    EXPECT_TRUE(list.empty());

    ScenDepot::TransportList source = {{truck, 5}, {car, 1}};
    ScenDepot::TransportList halves = {{truck, 4}, {car, 1}, {tank, 0}};
    ScenDepot::HalveTransport(source, halves);
    // Half of the source's 5 trucks, rounded up, is 3. Rounding up also keeps a single vehicle:
    // the one car stays, where rounding down would leave none. The tank has no entry in the source
    // and stays at 0.
    EXPECT_EQ(halves[0].quantity, 3);
    EXPECT_EQ(halves[1].quantity, 1);
    EXPECT_EQ(halves[2].quantity, 0);
    // An empty list has no crew to compare, so the answer is this large figure and not 0, which
    // would read as a vehicle that needs no men.
    EXPECT_EQ(ScenDepot::GetMinimumCrew({}), 999999);
    // The truck's entry has a quantity of 0 and its crew of 1 still sets the minimum: quantities
    // are not looked at, so a used-up entry goes on counting.
    EXPECT_EQ(ScenDepot::GetMinimumCrew({{Vehicle(3, 0, 0), 1}, {truck, 0}}), 1);
    // Each vehicle's payload is cut to a whole number before it is multiplied: 150.5 counts as
    // 150, so 2 x 150 + 100 = 400. Cutting the total instead would give 401.
    EXPECT_EQ(ScenDepot::GetPayloadCapacity({{Vehicle(1, 150.5, 0), 2}, {truck, 1}}), 400);
    EXPECT_EQ(ScenDepot::GetBulkFuelCapacity({{Vehicle(1, 0, 400), 2}, {truck, 1}}), 800);
}

TEST_F(DepotTest, ColumnsUnderWayTakeTheirVehiclesAndMen)
{
    EstabVehicle* truck = Vehicle(2, 100, 0);
    EstabVehicle* tanker = Vehicle(2, 0, 300);
    // The type has no establishment lines, so no vehicles are kept in reserve and the capacities
    // are the plain products, 6 x 100 and 2 x 300.
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100, {{truck, 6}, {tanker, 2}});
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
    EXPECT_EQ(base->GetDepot()->GetAvailablePayloadCapacity(), 600);
    EXPECT_EQ(base->GetDepot()->GetAvailableBulkFuelCapacity(), 600);
    // Read before any column is out, to compare with the loads the base can handle once 30 of its
    // men are away.
    const int32_t loads = base->GetTransportLoads();

    ScenSupplyTransportEvent* run = Run(base, base, unit, Request(base, unit, 1));
    ScenTransportColumn column;
    column.SetPersonnel(30);
    column.AddVehicles(ScenUnitEquipment(truck, 4));
    // More tankers than the base's 2, on purpose: 600 less 5 x 300 would be below zero, and the
    // capacity must stop at 0. The trucks show the ordinary case, 600 less 4 x 100.
    column.AddVehicles(ScenUnitEquipment(tanker, 5));
    // Setting the column directly leaves the base's own holdings as they were. The drop in
    // capacity below therefore comes from the depot subtracting the vehicles of its listed runs.
    run->SetColumn(column);
    EXPECT_EQ(base->GetDepot()->GetColumnPersonnel(), 30);
    EXPECT_EQ(base->GetDepot()->CountColumnVehicles(), 9);
    EXPECT_EQ(base->GetDepot()->GetAvailablePayloadCapacity(), 200);
    EXPECT_EQ(base->GetDepot()->GetAvailableBulkFuelCapacity(), 0);
    // The men out with columns handle no loads at home.
    EXPECT_LT(base->GetTransportLoads(), loads);
    EXPECT_EQ(base->GetDepot()->FindSupplyRunForRequest(run->GetRequest()), run);
    run->Cancel();
    // Cancelling the run also takes it off the depot's list, so its column no longer counts
    // against the base.
    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0);
}

// Stocks are first cut to the given share, then to what the vehicles can lift. Fuel is set against
// the tankers, while ammo and basics share the trucks' payload.
TEST_F(DepotTest, ReducedStocksKeepWhatTheTransportCanMove)
{
    EstabVehicle* truck = Vehicle(1, 100, 0);
    EstabVehicle* tanker = Vehicle(1, 0, 100);
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100, {{truck, 1}, {tanker, 1}});
    ScenDump& stock = base->GetDepot()->GetDump();
    SetStocks(stock, 400, 400, 400);
    base->GetDepot()->ReduceStocks(CPodFloat(0.25));
    // A quarter of 400 is 100 of each kind. The tanker takes its 100 of fuel, but one truck has
    // room for 100 of the 200 of ammo and basics, so both are halved to 50.
    ExpectStocks(stock, 50, 50, 100);

    ScenRealForce* rich = Unit(Type(6, 100), axisTop, 100, {{truck, 10}, {tanker, 1}});
    SetStocks(rich->GetDepot()->GetDump(), 400, 400, 400);
    rich->GetDepot()->ReduceStocks(CPodFloat(0.25));
    // Ten trucks lift 1000, far more than the 200 of ammo and basics, so just the share of a
    // quarter applies.
    ExpectStocks(rich->GetDepot()->GetDump(), 100, 100, 100);

    // All of it in tankers.
    ScenRealForce* tankers = Unit(Type(6, 100), axisTop, 100, {{tanker, 9}});
    SetStocks(tankers->GetDepot()->GetDump(), 0, 0, 800);
    tankers->GetDepot()->ReduceStocks(CPodFloat(0.5));
    // Half of 800 is 400, within the 900 of nine tankers. Having no payload at all does no harm
    // when there is no ammo or basics to carry.
    ExpectStocks(tankers->GetDepot()->GetDump(), 0, 0, 400);
}

TEST_F(DepotTest, AUnitThatLeavesIsForgottenByRequestsAndRuns)
{
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
    ScenRealForce* other = MakeUnder(axisTop, estab.axisInfantry, "Other");
    Request(base, unit, 0);
    Request(base, unit, 7);
    ScenResupplyRequest* outbound = Request(base, unit, 1);
    ScenResupplyRequest* waiting = Request(base, unit, 4);
    Request(base, other, 0);
    ScenSupplyTransportEvent* toUnit = Run(base, base, unit, outbound);
    ScenSupplyTransportEvent* fromUnit = Run(base, unit, base, waiting);

    base->GetDepot()->ForgetUnit(unit);
    // Of the five requests, the two of statuses 0 and 7, which no run serves, are dropped. The two
    // tied to runs stay listed but name no unit, and the other unit's request is untouched.
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 3);
    EXPECT_EQ(outbound->GetRequestingUnit(), nullptr);
    EXPECT_EQ(waiting->GetRequestingUnit(), nullptr);
    // Just the end of the run that named the departed unit is cleared; the base's end stays, for a
    // run in either direction.
    EXPECT_EQ(toUnit->GetDestinationUnit(), nullptr);
    EXPECT_EQ(toUnit->GetOriginUnit(), base);
    EXPECT_EQ(fromUnit->GetOriginUnit(), nullptr);
    EXPECT_EQ(fromUnit->GetDestinationUnit(), base);
    EXPECT_EQ(base->GetDepot()->GetRequestStatusFor(other), 0);
}

TEST_F(DepotTest, ALeavingBaseHandsItsRunsOver)
{
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100);
    base->SetLocation(P(1000, 1000));
    ScenRealForce* unitsBase = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* nearest = Unit(Type(6, 100), axisTop, 100);
    nearest->SetLocation(P(1500, 1000));
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
    // The unit's own base is set explicitly, so the run has to go there even though another base
    // stands 500 away from the leaving one.
    unit->SetSupplyBase(unitsBase);

    // Outbound to a unit: to the unit's own base. A request the depot does not
    // list still follows its run.
    ScenResupplyRequest* first = Request(base, unit, 1);
    ScenSupplyTransportEvent* outbound = Run(base, base, unit, first);
    ScenResupplyRequest* unlisted = AddNew<ScenResupplyRequest>();
    unlisted->SetSupplyingUnit(base);
    unlisted->SetStatus(5);
    ScenSupplyTransportEvent* homeward = Run(base, unit, base, unlisted);
    // The status changes before the hand-over, as it does for the other leaving bases in this
    // test, so the depot looks for a new owner while its base is already out of use.
    base->SetStatus(ScenBaseForce::kStatusInactive);
    base->GetDepot()->HandOverSupplyRuns();

    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0);
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 0);
    EXPECT_EQ(outbound->GetOwner(), unitsBase);
    EXPECT_EQ(outbound->GetOriginUnit(), unitsBase);
    EXPECT_EQ(outbound->GetDestinationUnit(), unit);
    // The request moves together with its run: it now names the new base as supplier and is listed
    // in that base's depot, so both lists still agree.
    EXPECT_EQ(first->GetSupplyingUnit(), unitsBase);
    EXPECT_TRUE(unitsBase->GetDepot()->HasRun(outbound));
    EXPECT_TRUE(unitsBase->GetDepot()->HasRequest(first));
    // Homeward from the unit: the destination becomes the new owner.
    EXPECT_EQ(homeward->GetOwner(), unitsBase);
    EXPECT_EQ(homeward->GetDestinationUnit(), unitsBase);
    EXPECT_TRUE(unitsBase->GetDepot()->HasRequest(unlisted));

    // Units without a base: the nearest base on the map.
    ScenRealForce* second = Unit(Type(6, 100), axisTop, 100);
    second->SetLocation(P(1400, 1000));
    ScenRealForce* stray = MakeUnder(axisTop, estab.axisInfantry, "Stray");
    ScenSupplyTransportEvent* run = Run(second, second, stray, Request(second, stray, 1));
    // This leaves one base in use. The first base, 400 away, is closer than the 500 of the
    // expected one but is inactive, so the choice has to skip it.
    for (ScenRealForce* away : {unitsBase, base})
        away->SetStatus(ScenBaseForce::kStatusInactive);
    second->SetStatus(ScenBaseForce::kStatusInactive);
    second->GetDepot()->HandOverSupplyRuns();
    EXPECT_EQ(run->GetOwner(), nearest);
    EXPECT_TRUE(nearest->GetDepot()->HasRun(run));

    // No base left: the listed request is deleted and the run cancelled.
    nearest->SetStatus(ScenBaseForce::kStatusInactive);
    // Taken before the hand-over, which empties the list. The nearest base has received just the
    // stray unit's request, so entry 0 is that one.
    ScenResupplyRequest* last = nearest->GetDepot()->GetRequests()[0].Get();
    // These two pointers hold the request and the run, so that they can still be examined after
    // the hand-over has deleted them.
    CPtr<ScenResupplyRequest> keepRequest(last);
    CPtr<ScenSupplyTransportEvent> keepRun(run);
    nearest->GetDepot()->HandOverSupplyRuns();
    EXPECT_EQ(run->GetOwner(), nullptr);
    EXPECT_EQ(run->GetOriginUnit(), nullptr);
    EXPECT_FALSE(IsLive(run));
    EXPECT_FALSE(IsLive(last));
    EXPECT_EQ(nearest->GetDepot()->GetRequestCount(), 0);
    // The cancelled run must have left the scenario's queue as well, or it would still come up for
    // processing with neither owner nor origin.
    for (ScenEvent* event : Queue())
        EXPECT_NE(event, run);
}

TEST_F(DepotTest, TheDepotRoundTripsAndReadsOlderLayouts)
{
    ScenRealForce* base = Unit(Type(6, 100), axisTop, 100);
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
    ScenDepot& depot = *base->GetDepot();
    // Every figure is different, so two fields stored or read in the wrong order show up as wrong
    // values.
    SetStocks(depot.GetDump(), 1, 2, 3);
    SetStocks(depot.GetRequiredStock(), 4, 5, 6);
    ScenResupplyRequest* request = Request(base, unit, 0);
    ScenSupplyTransportEvent* run = Run(base, base, unit, request);
    depot.SetInitialAmmoLevel(CPodFloat(0.5));
    depot.SetInitialBasicsLevel(CPodFloat(0.6));
    depot.SetInitialFuelLevel(CPodFloat(0.7));
    depot.AddDrawingUnit(unit);
    depot.SetTimeLastDeployed(ZRDateTime(500));
    depot.SetTimeLastThreatReport(ZRDateTime(600));

    const std::vector<uint8_t> bytes = podtest::StoreBytes(depot, 163, &db);
    ScenDepot back(base);
    EXPECT_EQ(podtest::LoadBytes(back, bytes, 163, &db), 0u);
    ExpectStocks(back.GetDump(), 1, 2, 3);
    ExpectStocks(back.GetRequiredStock(), 4, 5, 6);
    // Compared by pointer: the loaded depot must find the same request and run objects through the
    // database, not make new ones.
    EXPECT_TRUE(back.HasRequest(request));
    EXPECT_TRUE(back.HasRun(run));
    EXPECT_EQ(back.GetInitialBasicsLevel(), CPodFloat(0.6));
    EXPECT_TRUE(back.HasDrawingUnit(unit));
    EXPECT_EQ(back.GetTimeLastDeployed(), ZRDateTime(500));
    EXPECT_EQ(back.GetTimeLastThreatReport(), ZRDateTime(600));
    // Storing the loaded depot again covers what is not compared one by one, such as the ammo and
    // fuel levels: a field lost in loading would change the bytes.
    EXPECT_EQ(podtest::StoreBytes(back, 163, &db), bytes);

    // 118: two levels, the second serving all three; no threat-report date
    // before 93, no drawing units before 84, no required stock before 89, an old
    // owner reference from 71 to 76.
    for (int32_t version : {118, 92, 88, 85, 83, 76, 70}) {
        // The store writes the older layout itself, so each version is read back from bytes of its
        // own form. Most of the versions lie just below a change: 92 below 93, 88 below 89, 85
        // below 86, 83 below 84.
        const std::vector<uint8_t> old = podtest::StoreBytes(depot, version, &db);
        ScenDepot loaded(base);
        EXPECT_EQ(podtest::LoadBytes(loaded, old, version, &db), 0u) << version;
        // Before 84 the ammo does not come back and stays 0, while basics and fuel are read at
        // every version.
        ExpectStocks(loaded.GetDump(), version >= 84 ? 1 : 0, 2, 3);
        // The total of the required 4, 5 and 6, or nothing where the layout has no required stock.
        EXPECT_EQ(loaded.GetRequiredStock().GetTotalStock(), version >= 89 ? 15 : 0) << version;
        EXPECT_TRUE(loaded.HasRun(run)) << version;
        EXPECT_EQ(loaded.HasDrawingUnit(unit), version >= 84) << version;
        // The date of the last deployment is kept from 86 on; at 85 and below it loads as 0.
        EXPECT_EQ(loaded.GetTimeLastDeployed(), ZRDateTime(version >= 86 ? 500 : 0)) << version;
        EXPECT_EQ(loaded.GetTimeLastThreatReport(), ZRDateTime(version >= 93 ? 600 : 0)) << version;
    }

    // Stored levels 0.3 and 0.7 at 118 give all three 0.7: patch the two raw
    // levels that follow the two lists.
    std::vector<uint8_t> v118 = podtest::StoreBytes(depot, 118, &db);
    // The size of one stored dump: three 4-byte stocks and an 8-byte location, 20 bytes in all.
    const size_t dump = 4 + 4 + 4 + 8;
    // Two dumps make 40 bytes, then each list takes a 4-byte count and one 8-byte reference, so
    // the levels start at byte 64. This holds only while the depot lists exactly one request and
    // one run; another entry would shift it by 8.
    const size_t levels = 2 * dump + (4 + 8) + (4 + 8);
    ASSERT_GT(v118.size(), levels + 8);
    for (int i = 0; i < 4; ++i) {
        // The raw value is written lowest byte first, the first level to bytes 64 to 67 and the
        // second to 68 to 71. The cast to unsigned keeps the shift free of sign bits.
        v118[levels + size_t(i)] = uint8_t(uint32_t(CPodFloat(0.3).GetRaw()) >> (8 * i));
        v118[levels + 4 + size_t(i)] = uint8_t(uint32_t(CPodFloat(0.7).GetRaw()) >> (8 * i));
    }
    ScenDepot levelled(base);
    EXPECT_EQ(podtest::LoadBytes(levelled, v118, 118, &db), 0u);
    EXPECT_EQ(levelled.GetInitialAmmoLevel(), CPodFloat(0.7));
    EXPECT_EQ(levelled.GetInitialBasicsLevel(), CPodFloat(0.7));
    EXPECT_EQ(levelled.GetInitialFuelLevel(), CPodFloat(0.7));
}

// ------------------------------------------------------------ column loading

class ColumnLoading : public DepotTest {
protected:
    // A base of 300 men holding the vehicles, with a run serving a request for
    // the cargo.
    ScenSupplyTransportEvent* Despatch(ScenRealForce* base, int32_t ammo, int32_t basics, int32_t fuel)
    {
        ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
        ScenResupplyRequest* request = Request(base, unit, 1);
        // The wanted cargo goes into the request's own dump, where the loading looks for it. The
        // run itself starts with no cargo and no vehicles.
        SetStocks(request->GetDump(), ammo, basics, fuel);
        return Run(base, base, unit, request);
    }
};

TEST_F(ColumnLoading, TankersAreTakenWithOneToSpare)
{
    // The number taken is the whole quotient plus one: 950 / 400 gives 2 and 800 / 400 gives
    // exactly 2, so both take 3. The exact case tells this rule from plain rounding up, which
    // would take 2.
    for (int32_t fuel : {950, 800}) {
        EstabVehicle* tanker = Vehicle(1, 0, 400, 50);
        ScenRealForce* base = Unit(Type(6, 300, {}, 0), axisTop, 300, {{tanker, 5}});
        SetStocks(base->GetDepot()->GetDump(), 0, 0, 5000);
        ScenSupplyTransportEvent* run = Despatch(base, 0, 0, fuel);
        ScenDepot::TransportList list = {{tanker, 5}};
        base->GetDepot()->LoadColumnTransport(*run, list);
        // Loading takes the vehicles out of the caller's list as well as the base's holdings, so
        // the same list can serve a further column without offering a vehicle twice.
        EXPECT_EQ(list[0].quantity, 2) << fuel;
        EXPECT_EQ(run->GetColumn().GetVehicleCount(), 3) << fuel;
        EXPECT_EQ(base->GetEquipmentQuantity(tanker), 2) << fuel;
        // Three crew and three of escort; the vehicles' own tanks from the stock.
        EXPECT_EQ(run->GetColumn().GetPersonnel(), 6) << fuel;
        EXPECT_EQ(base->GetPersonnel(), 294) << fuel;
        EXPECT_EQ(run->GetColumn().GetFuel(), 150) << fuel;
        // Just the 3 x 50 for the vehicles' own tanks leaves the stock here. The cargo fuel is not
        // touched until LoadColumnCargo.
        EXPECT_EQ(base->GetDepot()->GetDump().GetFuel(), 5000 - 150) << fuel;
        EXPECT_EQ(base->GetDepot()->GetColumnPersonnel(), 6) << fuel;
    }
}

// Vehicles are limited by men as well as by load. Of 110 men 50 must stay, and 60 spare men crew
// two trucks of 25; the 10 left over cannot man a third.
TEST_F(ColumnLoading, SpareMenLimitTheVehiclesAndCrewsCarryTheirRations)
{
    EstabVehicle* truck = Vehicle(25, 100, 0);
    EstabForce* type = Type(6, 110, {}, 0);
    type->SetBasicsConsumptionRateModifier(CPodFloat(2));
    // Read from the type instead of written as a number, so the ration check follows whatever the
    // consumption rule gives for a modifier of 2.
    const int32_t rate = CPodFloatToInt(type->GetBasicsConsumption());
    ScenRealForce* base = Unit(type, axisTop, 110, {{truck, 6}});
    SetStocks(base->GetDepot()->GetDump(), 0, 1000, 0);
    // A load of 350 on trucks of 100 asks for 3 + 1 = 4 trucks, more than the men allow, so it is
    // the crews that decide the result.
    ScenSupplyTransportEvent* run = Despatch(base, 350, 0, 0);
    ScenDepot::TransportList list = {{truck, 6}};
    base->GetDepot()->LoadColumnTransport(*run, list);
    // 60 spare men, crews of 25: 2 of the 4 trucks wanted, 50 men, no escort.
    EXPECT_EQ(run->GetColumn().GetVehicleCount(), 2);
    EXPECT_EQ(run->GetColumn().GetPersonnel(), 50);
    EXPECT_EQ(base->GetPersonnel(), 60);
    EXPECT_EQ(list[0].quantity, 4);
    // One crew's ration for the entry.
    EXPECT_EQ(run->GetColumn().GetBasics(), std::min(1000, rate * 25));
    // What the column carries as rations is taken from the base's stock, and never more than the
    // 1000 it holds.
    EXPECT_EQ(base->GetDepot()->GetDump().GetBasics(), 1000 - std::min(1000, rate * 25));

    // A base whose stock has no basics sends its crews without.
    ScenRealForce* poor = Unit(type, axisTop, 110, {{truck, 6}});
    ScenSupplyTransportEvent* poorRun = Despatch(poor, 350, 0, 0);
    ScenDepot::TransportList poorList = {{truck, 6}};
    poor->GetDepot()->LoadColumnTransport(*poorRun, poorList);
    EXPECT_EQ(poorRun->GetColumn().GetVehicleCount(), 2);
    EXPECT_EQ(poorRun->GetColumn().GetBasics(), 0);

    // The 50 men a base keeps are never loaded.
    ScenRealForce* small = Unit(type, axisTop, 50, {{truck, 6}});
    ScenSupplyTransportEvent* none = Despatch(small, 350, 0, 0);
    ScenDepot::TransportList smallList = {{truck, 6}};
    small->GetDepot()->LoadColumnTransport(*none, smallList);
    // With exactly 50 men there are none to spare, so no truck goes although six stand ready and
    // there is a load to move.
    EXPECT_FALSE(none->GetColumn().HasVehicles());
    EXPECT_EQ(small->GetPersonnel(), 50);
}

TEST_F(ColumnLoading, CargoIsCutToTheColumnsCapacity)
{
    EstabVehicle* truck = Vehicle(1, 100, 0);
    EstabVehicle* tanker = Vehicle(1, 0, 100);
    ScenRealForce* base = Unit(Type(6, 300), axisTop, 300);
    // Basics are the one kind in short supply, 200 against the 300 wanted, so the stock limit
    // applies before the capacity is considered.
    SetStocks(base->GetDepot()->GetDump(), 1000, 200, 1000);
    ScenSupplyTransportEvent* run = Despatch(base, 200, 300, 100);
    ScenTransportColumn column;
    column.AddVehicles(ScenUnitEquipment(truck, 3));
    column.AddVehicles(ScenUnitEquipment(tanker, 1));
    run->SetColumn(column);
    // Wanted 200/300/100, the stock holds 200 basics: a load of 400 beyond the
    // tanker against 300 of payload, so 0.75 of it.
    base->GetDepot()->LoadColumnCargo(*run);
    // Fuel is not scaled, since the tanker holds all 100 of it. Ammo and basics are each cut from
    // 200 to 150, which fills the 300 of payload, and the stock loses exactly what was loaded.
    ExpectStocks(run->GetCargo(), 150, 150, 100);
    ExpectStocks(base->GetDepot()->GetDump(), 850, 50, 900);

    // Within capacity the load goes whole; an unwanted kind stays at home.
    ScenSupplyTransportEvent* small = Despatch(base, 50, 0, 0);
    small->SetColumn(column);
    base->GetDepot()->LoadColumnCargo(*small);
    ExpectStocks(small->GetCargo(), 50, 0, 0);
    ExpectStocks(base->GetDepot()->GetDump(), 800, 50, 900);
}

} // namespace
