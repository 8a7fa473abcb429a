// A base's resupply decisions on the sample terrain: which requests it keeps,
// opens and revives, the one column it sends with its size, time and route,
// and the twice-daily determination events.
#include <gtest/gtest.h>

#include <vector>

#include "MarchFixture.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/GridLoc.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyDeterminationEvent.h"
#include "simulation/ScenResupplyReassessmentEvent.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"
#include "support/PodArchiveSupport.h"

namespace {

using simtest::P;

// Sets up supply bases and units in need on the sample terrain. A test builds a base with Base,
// adds requests with Needy, runs DespatchSupplies or another depot step, and then reads the
// outcome through OnlyRun and RequestOf.
class DespatchTest : public simtest::MarchTest {
protected:
    scentest::TestDocument document{&db};

    void SetUp() override
    {
        MarchTest::SetUp();
        // One truck type serves each base of a test. Tests that need other crews or payloads
        // change this object before they build the base concerned.
        truck = AddNew<EstabVehicle>();
        truck->SetType(kVehicleTruck);
        truck->SetCrew(1);
        truck->SetPayloadCapacity(CPodFloat(1000));
        baseType = AddNew<EstabForce>();
        baseType->SetName("Supply base");
        baseType->SetMoveType(5);
        baseType->SetCombatClass(4);
        baseType->SetPersonnel(200);
        baseType->SetSize(6);
        estab.alliedArmy->AddForce(baseType);
        needyType = MakeType("Needy company", 1, 2, CPodFloat(12), CPodFloat(8));
    }

    // A deployed base of the men at the point with the trucks and stock.
    ScenRealForce* Base(const P& at, int men, int trucks, int32_t basicsStock)
    {
        // A base must have its own depot before stock can be put into it, so InitialiseOwnDepot
        // comes ahead of the SetBasics call at the end.
        ScenRealForce* base = MakeUnder(alliedTop, baseType, "Base");
        base->InitialiseOwnDepot();
        base->SetLocation(at);
        base->SetPersonnel(men);
        // Removes what the unit type brought along, so the trucks added next are its only
        // equipment. The recount follows the last change to the holdings.
        base->ClearEquipmentHoldings();
        base->AddEquipmentHolding(ScenUnitEquipment(truck, trucks));
        base->RecountHoldings();
        // With deployment 1, taking cover, a base sends nothing; see
        // SilentStopsLeaveTheRequestsWaiting.
        base->SetDeployment(2);
        base->GetDepot()->GetDump().SetBasics(basicsStock);
        return base;
    }

    // A unit at the point that holds no basics and wants twice the amount a
    // day, so that the half-day factor asks exactly the amount; with a
    // routine request at the base.
    ScenRealForce* Needy(ScenRealForce* base, const P& at, int32_t amount, int kind = ScenResupplyRequest::kRoutine)
    {
        // A fresh type for each call, because the daily quantity is stored in the type: with a
        // shared one, the second call would change what the first unit needs. For an amount of 10
        // the type wants 20 a day, and half a day of that is 10.
        EstabForce* type = MakeType("Needy company", 1, 2, CPodFloat(12), CPodFloat(8));
        type->SetBasicsQuantity(CPodFloat(2 * amount));
        ScenRealForce* unit = MakeUnder(alliedTop, type, "Needy");
        unit->SetLocation(at);
        // A hundred men is full strength for this type; the trip-time test lowers it to 10 to get
        // a tenth of the need.
        unit->SetPersonnel(100);
        unit->SetSupplyBase(base);
        ScenResupplyRequest* request = base->GetDepot()->CreateRequest(unit);
        request->SetKind(kind);
        return unit;
    }

    // Gives null when the unit has no open request at the base, which the determination test
    // relies on. Suspended requests are found as well.
    static ScenResupplyRequest* RequestOf(ScenRealForce* base, ScenRealForce* unit)
    {
        return base->GetDepot()->FindOpenRequestFrom(unit);
    }

    // Returns null both for no run and for several, so a test that asserts a non-null result has
    // also shown that exactly one column left.
    static ScenSupplyTransportEvent* OnlyRun(ScenRealForce* base)
    {
        const ScenDepot& depot = *base->GetDepot();
        return depot.GetSupplyRunCount() == 1 ? depot.GetSupplyRuns()[0].Get() : nullptr;
    }

    EstabVehicle* truck = nullptr;
    EstabForce* baseType = nullptr;
    EstabForce* needyType = nullptr;
    const P here{1050, 1050};
    const P there{1050, 1650};
};

// The reserve is the stock divided by five in whole numbers: 9 / 5 keeps 1 back, while 4 / 5 is 0
// and keeps nothing.
TEST_F(DespatchTest, AFifthOfTheStockStaysInReserve)
{
    struct Case {
        int32_t stock;
        int32_t need;
        int32_t sent;
    };
    // 9 - 9/5 = 8 may leave: a need of 8 goes whole; a need of 9 is cut by
    // 8/9, and the fixed-point product rounds that down to 7. Of 4, all 4 go.
    for (const Case& c : {Case{9, 8, 8}, Case{9, 9, 7}, Case{4, 4, 4}}) {
        // A new base for each row, so that the runs and the stock of an earlier row cannot affect
        // the count in OnlyRun.
        ScenRealForce* base = Base(here, 100, 5, c.stock);
        ScenRealForce* unit = Needy(base, there, c.need);
        base->GetDepot()->DespatchSupplies(true);
        ScenSupplyTransportEvent* run = OnlyRun(base);
        ASSERT_NE(run, nullptr) << c.stock << " " << c.need;
        // The crews' rations then come out of the same stock before the cargo.
        ScenResupplyRequest* request = run->GetRequest();
        // Checks the request's amount and not the run's cargo: the request holds what was granted,
        // before the crews' rations reduce the stock that is left for loading.
        EXPECT_EQ(request->GetDump().GetBasics(), c.sent) << c.stock << " " << c.need;
        EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kDespatched);
        EXPECT_EQ(request->GetTimeDespatched(), start);
        EXPECT_EQ(run->GetDestinationUnit(), unit);
        EXPECT_EQ(run->GetColumn().GetUnit(), base);
        EXPECT_EQ(run->GetDestinationPoint(), unit->GetLocation());
        EXPECT_TRUE(unit->HasRoute());
    }
}

TEST_F(DespatchTest, TheBaseTakesWhatItNeedsFirst)
{
    ScenRealForce* base = Base(here, 200, 5, 30);
    // Set after the base was built, and still effective, because the need is worked out from the
    // type when supplies are despatched.
    baseType->SetBasicsQuantity(CPodFloat(100));
    // At the half-day factor the base wants 50 and holds 30: it takes them all
    // and nothing is left to send.
    Needy(base, there, 10);
    base->GetDepot()->DespatchSupplies(true);
    // The reserve does not apply to the base's own draw. Keeping a fifth would have left 30 / 5 =
    // 6 in the dump, but the base empties it.
    EXPECT_EQ(base->GetDepot()->GetDump().GetTotalStock(), 0);
    EXPECT_EQ(CPodFloatToInt(base->GetBasicsQuantity()), 30);
    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0);
}

TEST_F(DespatchTest, SilentStopsLeaveTheRequestsWaiting)
{
    struct Case {
        const char* what;
        int men;
        int deployment;
        int trucks;
    };
    // 49 men beyond the 50 kept cannot crew a column whose trucks need 50.
    truck->SetCrew(50);
    // Each row fails on one point alone. 99 men less the 50 kept leave 49 for a crew of 50; the
    // other two rows have 150 men to spare but the wrong deployment or no trucks.
    for (const Case& c : {Case{"49 spare men", 99, 2, 5}, Case{"taking cover", 200, 1, 5},
                          Case{"no transport", 200, 2, 0}}) {
        ScenRealForce* base = Base(here, c.men, c.trucks, 1000);
        base->SetDeployment(c.deployment);
        ScenRealForce* unit = Needy(base, there, 10);
        base->GetDepot()->DespatchSupplies(true);
        EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0) << c.what;
        // The request stays unprocessed, not suspended, so it is still waiting once the base is
        // able to send.
        EXPECT_EQ(RequestOf(base, unit)->GetStatus(), ScenResupplyRequest::kUnprocessed) << c.what;
    }
    // The counterpart to the first row: 100 men less 50 leave exactly the 50 a crew needs, and the
    // column goes.
    ScenRealForce* base = Base(here, 100, 5, 1000);
    Needy(base, there, 10);
    base->GetDepot()->DespatchSupplies(true);
    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 1) << "50 spare men";
}

TEST_F(DespatchTest, RequestsSortByStatusThenEmergencyThenPriority)
{
    ScenRealForce* base = Base(here, 100, 5, 0);
    ScenDepot& depot = *base->GetDepot();
    struct Made {
        int status;
        int kind;
        double priority;
    };
    // Each row is status, kind and priority. Status weighs most: priority 5.0 with status 1 still
    // comes after the status 0 requests, and the emergency with status 7 comes last. Within status
    // 0, the emergency at 0.5 goes ahead of the routine request at 1.2.
    const std::vector<Made> requests = {{0, 0, 0.9}, {7, 1, 2.0}, {0, 1, 0.5}, {0, 0, 0.9}, {1, 0, 5.0}, {0, 0, 1.2}};
    std::vector<ScenResupplyRequest*> made;
    for (const Made& s : requests) {
        // Six requests from the same unit remain six separate entries, as the count below
        // confirms, so CreateRequest does not merge them.
        ScenResupplyRequest* request = depot.CreateRequest(alliedTop);
        request->SetStatus(s.status);
        request->SetKind(s.kind);
        request->SetPriority(CPodFloat(s.priority));
        made.push_back(request);
    }
    depot.SortRequests();
    // The two equal routine requests keep their list order.
    const std::vector<ScenResupplyRequest*> expected = {made[2], made[5], made[0], made[3], made[4], made[1]};
    ASSERT_EQ(depot.GetRequestCount(), 6);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(depot.GetRequests()[i].Get(), expected[i]) << i;
}

TEST_F(DespatchTest, AnEmergencyIsServedBeforeARoutineRequest)
{
    ScenRealForce* base = Base(here, 100, 5, 1000);
    ScenRealForce* routine = Needy(base, there, 10);
    // Created second, so its being served first comes from the sorting and not from the order of
    // the list.
    ScenRealForce* emergency = Needy(base, P(1250, 1650), 10, ScenResupplyRequest::kEmergency);
    base->GetDepot()->DespatchSupplies(true);
    ScenSupplyTransportEvent* run = OnlyRun(base);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetDestinationUnit(), emergency);
    // The stock of 1000 would cover both requests, yet one pass sends one column and leaves the
    // routine request for later.
    EXPECT_EQ(RequestOf(base, routine)->GetStatus(), ScenResupplyRequest::kUnprocessed);
    // What an emergency brought counts against the next one's allowance.
    EXPECT_EQ(emergency->GetEmergencyBasicsReceived(), run->GetCargo().GetBasics());
    ScenDump allowance;
    emergency->GetEmergencyAllowance(allowance);
    // The allowance starts from a full day's need, 20 for a unit made with an amount of 10, and
    // falls by what emergency runs have brought. Had the cargo held 10, another 10 would be left.
    EXPECT_EQ(allowance.GetBasics(), 20 - run->GetCargo().GetBasics());
}

TEST_F(DespatchTest, TheTripTimeHoldsLoadingAndUnloadingWithinTheirLimits)
{
    // A small cargo loads in 10 minutes at least and unloads in 7.
    ScenRealForce* base = Base(here, 100, 5, 1000);
    Needy(base, there, 10);
    base->GetDepot()->DespatchSupplies(true);
    ScenSupplyTransportEvent* run = OnlyRun(base);
    ASSERT_NE(run, nullptr);
    // Travel counts as at least 3 minutes, however short the route is.
    const uint32_t travel = std::max(3u, run->GetRoute().GetTravelTime(CPodFloat(24)).GetMinutes());
    // A tenth is added to the whole trip and the fraction dropped: with 3 minutes of travel, 20 *
    // 11 / 10 gives 22, and with 4 minutes 21 * 11 / 10 gives 23.
    EXPECT_EQ((run->GetTime() - start).GetMinutes(), (10 + 7 + travel) * 11 / 10);

    // A large one for a small unit unloads in 90 minutes at most.
    truck->SetPayloadCapacity(CPodFloat(20000));
    // Stock and trucks are ample on purpose. A fifth in reserve still leaves 80000, and five
    // trucks carry 100000, so neither of them cuts the 20000 wanted.
    ScenRealForce* big = Base(P(1050, 2050), 200, 5, 100000);
    // At a tenth of its strength the unit still wants 20000.
    ScenRealForce* small = Needy(big, P(1250, 2550), 200000);
    // With so few men to unload, the time reaches its limit, which the expected sum below uses as
    // a fixed 90.
    small->SetPersonnel(10);
    big->GetDepot()->DespatchSupplies(true);
    ScenSupplyTransportEvent* bigRun = OnlyRun(big);
    ASSERT_NE(bigRun, nullptr);
    ZRDuration load;
    big->GetLoadingTime(load, bigRun->GetRequest()->GetDump(), 0);
    // The loading time must lie strictly between these bounds, so that the expected sum can use
    // the computed figure as it stands.
    ASSERT_GT(load.GetMinutes(), 10u);
    ASSERT_LT(load.GetMinutes(), 120u);
    const uint32_t bigTravel = std::max(3u, bigRun->GetRoute().GetTravelTime(CPodFloat(24)).GetMinutes());
    EXPECT_EQ((bigRun->GetTime() - start).GetMinutes(), (load.GetMinutes() + 90 + bigTravel) * 11 / 10);
}

TEST_F(DespatchTest, RoutineRunsDueBeforeAnImminentNightfallWaitForTheDark)
{
    const ZRDateTime nightfall = weather->GetNextNightfallTime(start);
    struct Case {
        uint32_t before;
        int kind;
        bool held;
    };
    // The three rows separate the two conditions. A routine run 100 minutes before nightfall is
    // held; the same run 400 minutes before it is not, and neither is an emergency at 100 minutes.
    for (const Case& c : {Case{100, ScenResupplyRequest::kRoutine, true}, Case{400, ScenResupplyRequest::kRoutine, false},
                          Case{100, ScenResupplyRequest::kEmergency, false}}) {
        SetNow(nightfall - ZRDuration(c.before));
        // Makes sure the moved clock still has the same nightfall ahead, since the limits below
        // are measured from it.
        ASSERT_EQ(weather->GetNextNightfallTime(scenario->GetCurrentTime()), nightfall);
        ScenRealForce* base = Base(here, 100, 5, 1000);
        Needy(base, there, 10, c.kind);
        base->GetDepot()->DespatchSupplies(true);
        ScenSupplyTransportEvent* run = OnlyRun(base);
        ASSERT_NE(run, nullptr);
        // The arrival time without any waiting, by the same sum as in the trip-time test.
        const ZRDateTime computed = scenario->GetCurrentTime() + ZRDuration(
            (10 + 7 + std::max(3u, run->GetRoute().GetTravelTime(CPodFloat(24)).GetMinutes())) * 11 / 10);
        // The run would arrive in daylight, so a later time in the held case can only come from
        // the wait for darkness.
        ASSERT_LT(computed, nightfall);
        if (c.held) {
            // The arrival may fall up to 10 minutes after nightfall, so a range is checked and not
            // one exact time.
            EXPECT_GE(run->GetTime(), nightfall);
            EXPECT_LE(run->GetTime(), nightfall + ZRDuration(10));
        } else {
            EXPECT_EQ(run->GetTime(), computed) << c.before << " " << c.kind;
        }
    }
}

TEST_F(DespatchTest, AThreatAtTheBaseSuspendsTheRequestAndReportsOnceAnHour)
{
    ScenRealForce* base = Base(here, 100, 5, 1000);
    ScenRealForce* unit = Needy(base, there, 10);
    // The threat is entered in the allied side's own intelligence at the base's cell. No enemy
    // unit is placed there.
    allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(here), 200);
    const size_t before = player->GetReports().size();
    base->GetDepot()->DespatchSupplies(true);
    ScenResupplyRequest* request = RequestOf(base, unit);
    EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kSuspendedHostileRoute);
    EXPECT_EQ(base->GetDepot()->GetSupplyRunCount(), 0);
    EXPECT_EQ(unit->GetSupplyState(), 2);
    ASSERT_EQ(player->GetReports().size(), before + 1);
    // The time of the report is kept in the depot, and the hour of silence is measured from it.
    EXPECT_EQ(base->GetDepot()->GetTimeLastThreatReport(), start);

    // Within the hour the base stays silent; after it, it reports again.
    for (uint32_t later : {60u, 61u}) {
        SetNow(start + ZRDuration(later));
        // Cleared by hand, so that the suspended status checked below must come from the new pass
        // and not from the one before.
        request->SetStatus(ScenResupplyRequest::kUnprocessed);
        base->GetDepot()->DespatchSupplies(true);
        EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kSuspendedHostileRoute);
        // Exactly 60 minutes is still too soon, and 61 is enough. The silent pass at 60 does not
        // restart the hour, or the one at 61 would stay silent too.
        EXPECT_EQ(player->GetReports().size(), before + (later == 60u ? 1 : 2)) << later;
    }
}

TEST_F(DespatchTest, CargoScalesByTheSendFractionAndThePriorityShare)
{
    // In the first row bulk is 0, so fuel follows K: 100 * 0.5 * 1.5 = 75, where L would have
    // given 150. In the second, bulk is present and L is larger, so fuel is 75 against 50 for the
    // rest. In the third, K is the larger and fuel stays at 100.
    struct Case {
        double k;
        double l;
        double share;
        int32_t bulk;
        int32_t ammo;
        int32_t fuel;
    };
    // K 0.5 and a share of 1.5 make 100 into 75; fuel follows the larger of K
    // and L with tankers, K without.
    for (const Case& c : {Case{0.5, 1.0, 1.5, 0, 75, 75}, Case{0.5, 0.75, 1.0, 100, 50, 75},
                          Case{1.0, 0.5, 1.0, 100, 100, 100}}) {
        ScenDump cargo;
        cargo.SetAmmo(100);
        cargo.SetBasics(100);
        cargo.SetFuel(100);
        ScenDepot::ScaleCargo(cargo, CPodLongFloat(CPodFloat(c.k)), CPodLongFloat(CPodFloat(c.l)),
                              CPodFloat(c.share), c.bulk);
        EXPECT_EQ(cargo.GetAmmo(), c.ammo) << c.k << " " << c.l;
        // Basics are scaled just like ammunition, so the same expected figure serves for both.
        EXPECT_EQ(cargo.GetBasics(), c.ammo) << c.k << " " << c.l;
        EXPECT_EQ(cargo.GetFuel(), c.fuel) << c.k << " " << c.l;
    }
}

TEST_F(DespatchTest, RequestsThatLeaveTheListAreDeletedUnlessARunCarriesThem)
{
    ScenRealForce* base = Base(here, 100, 5, 1000);
    ScenDepot& depot = *base->GetDepot();
    ScenRealForce* unit = Needy(base, there, 10);
    ScenResupplyRequest* returned = RequestOf(base, unit);
    returned->SetStatus(ScenResupplyRequest::kReturned);
    // This reference keeps the object in memory after the depot drops it, so that the test can
    // still ask for its database. A null database then means that the request was deleted.
    const CPtr<ScenResupplyRequest> returnedKept(returned);
    ScenRealForce* other = Needy(base, P(1250, 1650), 10);
    ScenResupplyRequest* carried = RequestOf(base, other);
    carried->SetStatus(ScenResupplyRequest::kReturned);
    // The run takes hold of the request, and this is the one difference from the returned request
    // above.
    ScenSupplyTransportEvent* run =
        depot.CreateSupplyRun(start + ZRDuration(30), other->GetLocation(), base, base, other, FPRouteOutput(), carried);
    ScenRealForce* moved = Needy(base, P(1450, 1650), 10);
    ScenResupplyRequest* elsewhere = RequestOf(base, moved);
    // The request itself is still open; it leaves the list because its unit now draws from another
    // base.
    moved->SetSupplyBase(alliedTop);
    const CPtr<ScenResupplyRequest> elsewhereKept(elsewhere);

    depot.ReassessRequests();
    EXPECT_EQ(depot.GetRequestCount(), 0);
    EXPECT_EQ(returnedKept->GetDatabase(), nullptr);
    EXPECT_EQ(elsewhereKept->GetDatabase(), nullptr);
    // The carried request has left the depot's list like the others but stays in the database,
    // because the run still needs it on its way.
    EXPECT_EQ(run->GetRequest(), carried);
    EXPECT_EQ(carried->GetDatabase(), &db);
}

TEST_F(DespatchTest, DeterminationOpensRevivesAndDropsRequests)
{
    ScenRealForce* base = Base(here, 100, 5, 1000);
    ScenDepot& depot = *base->GetDepot();
    ScenRealForce* fresh = Needy(base, there, 10);
    // Needy opens a request in each case, so this one is taken away again to let the determination
    // create it anew.
    depot.RemoveRequest(RequestOf(base, fresh));
    ScenRealForce* suspended = Needy(base, P(1250, 1650), 10);
    RequestOf(base, suspended)->SetStatus(ScenResupplyRequest::kSuspendedNoRoute);
    ScenRealForce* notRequired = Needy(base, P(1450, 1650), 10);
    // This kind of suspension outlasts the determination, whereas a request suspended for lack of
    // a route is put back to unprocessed.
    RequestOf(base, notRequired)->SetStatus(ScenResupplyRequest::kSuspendedNotRequired);
    ScenRealForce* satisfied = Needy(base, P(1050, 1850), 10);
    // The unit holds 100 and wants 10 for half a day, so its request has no more purpose and is
    // dropped.
    satisfied->SetBasicsQuantity(CPodFloat(100));
    const CPtr<ScenResupplyRequest> satisfiedKept(RequestOf(base, satisfied));
    for (ScenRealForce* unit : {fresh, suspended, notRequired, satisfied})
        depot.AddDrawingUnit(unit);

    depot.DetermineRequests();
    // Asserted before the status is read, because RequestOf gives null if no request was opened.
    ASSERT_NE(RequestOf(base, fresh), nullptr);
    EXPECT_EQ(RequestOf(base, fresh)->GetStatus(), ScenResupplyRequest::kUnprocessed);
    EXPECT_EQ(RequestOf(base, suspended)->GetStatus(), ScenResupplyRequest::kUnprocessed);
    EXPECT_EQ(RequestOf(base, notRequired)->GetStatus(), ScenResupplyRequest::kSuspendedNotRequired);
    EXPECT_EQ(RequestOf(base, satisfied), nullptr);
    EXPECT_EQ(satisfiedKept->GetDatabase(), nullptr);
}

TEST_F(DespatchTest, ANeighbourIsDrawnOnlyAmongReachableCells)
{
    // Fixes the random draw, so that each run of the test picks the same neighbour.
    ZRRandom::SetSeed(7);
    const P centre(1050, 1050);
    // The third argument is a point that must not be chosen, although it lies next to the centre;
    // the call in the river passes a null point there.
    const P neighbour = ChooseRandomReachableNeighbour(centre, 5, P(1150, 1050));
    ASSERT_FALSE(neighbour.IsNull());
    EXPECT_NE(neighbour, centre);
    EXPECT_NE(neighbour, P(1150, 1050));
    // A diagonal neighbour is 100 off on both axes, about 141 in all, and so within 150; a cell
    // two steps away, at 200, would fail.
    EXPECT_TRUE(neighbour.IsWithin(centre, 150));
    // In the river nothing can be reached.
    EXPECT_TRUE(ChooseRandomReachableNeighbour(P(1450, 450), 1, P::Null()).IsNull());
}

TEST_F(DespatchTest, ABaseOnItsUnitsPositionStartsItsColumnACellAway)
{
    // Base and unit on one point: the column starts a cell away.
    ScenRealForce* base = Base(here, 100, 5, 1000);
    // The unit stands on the very point of the base, which would otherwise leave a route without
    // any length.
    ScenRealForce* unit = Needy(base, here, 10);
    base->GetDepot()->DespatchSupplies(true);
    ScenResupplyRequest* request = RequestOf(base, unit);
    ASSERT_TRUE(request->GetRoute().HasPoints());
    // The route must begin beside the base and not on it, and the next check limits the shift to
    // one cell.
    EXPECT_NE(request->GetRoute().GetPoints().front(), here);
    EXPECT_TRUE(request->GetRoute().GetPoints().front().IsWithin(here, 150));
}

// ------------------------------------------------------------ the events

class DeterminationEventTest : public simtest::MarchTest {
protected:
    // Sets the clock, schedules the next determination and returns its time. A time of 0 means
    // that nothing was scheduled.
    ZRDateTime Due(const ZRDateTime& now)
    {
        scenario->SetCurrentTime(now);
        ScenResupplyDeterminationEvent* event = ScheduleNextDetermination(true);
        return event ? event->GetTime() : ZRDateTime(0);
    }
};

TEST_F(DeterminationEventTest, TheFirstDeterminationFallsOnTheNextSixOClock)
{
    using scentest::At;
    // Far enough ahead that the end of the scenario does not cut off any of the rows below.
    scenario->SetEndTime(At(1944, 6, 9, 0, 0));
    struct Case {
        ZRDateTime startTime;
        ZRDateTime first;
    };
    // The clock stands a minute before the start when the first is scheduled.
    for (const Case& c : {Case{At(1944, 6, 6, 5, 30), At(1944, 6, 6, 6, 0)}, Case{At(1944, 6, 6, 6, 0), At(1944, 6, 6, 6, 0)},
                          Case{At(1944, 6, 6, 18, 0), At(1944, 6, 6, 18, 0)},
                          Case{At(1944, 6, 6, 18, 1), At(1944, 6, 7, 6, 0)}, Case{At(1944, 6, 6, 0, 0), At(1944, 6, 6, 6, 0)}})
        EXPECT_EQ(Due(c.startTime - ZRDuration(1)), c.first) << c.startTime.GetMinutes();
    // None falls on or after the end.
    scenario->SetEndTime(At(1944, 6, 6, 18, 0));
    // From nine in the morning the next slot is 18:00, which is the end itself, so nothing is
    // scheduled.
    EXPECT_EQ(Due(At(1944, 6, 6, 9, 0)), ZRDateTime(0));
    scenario->SetCurrentTime(At(1944, 6, 6, 5, 59));
    // At 5:59 the slot at 6:00 is still ahead and lies before the end. One minute later the clock
    // stands on that slot; it no longer counts, and the next one is the end.
    EXPECT_NE(ScheduleNextDetermination(false), nullptr);
    scenario->SetCurrentTime(At(1944, 6, 6, 6, 0));
    EXPECT_EQ(ScheduleNextDetermination(false), nullptr);
}

TEST_F(DeterminationEventTest, AtTheStartNothingIsDeterminedButTheChainGoesOn)
{
    auto* event = AddNew<ScenResupplyDeterminationEvent>();
    event->SetTime(start);
    scenario->SetCurrentTime(start);
    // The event is put in the list before it is processed, so the search below may meet it again
    // and has to skip it.
    scenario->ScheduleEvent(event);
    event->Process();
    std::vector<ScenResupplyDeterminationEvent*> pending;
    for (const auto& entry : scenario->GetEventList())
        if (auto* next = dynamic_cast<ScenResupplyDeterminationEvent*>(entry.GetEvent()))
            if (next != event)
                pending.push_back(next);
    // Exactly one successor: with none the determinations would stop for good, and with two they
    // would double at each step.
    ASSERT_EQ(pending.size(), 1u);
    // 720 minutes are twelve hours, the distance from one six o'clock to the next.
    EXPECT_EQ(pending[0]->GetTime(), start + ZRDuration(720));
    EXPECT_EQ(event->GetTypeCode(), 37);
}

TEST_F(DeterminationEventTest, TheEventsRoundTripInEveryStoredForm)
{
    ScenRealForce* unit = Marcher(foot, P(1050, 1050));
    for (int32_t version : {163, 120, 60}) {
        ScenResupplyReassessmentEvent reassess;
        reassess.SetTime(start + ZRDuration(5));
        reassess.SetUnit(unit);
        // A fresh object for each version, so that values loaded in an earlier round cannot hide a
        // field that was not read.
        ScenResupplyReassessmentEvent copy;
        EXPECT_EQ(podtest::LoadBytes(copy, podtest::StoreBytes(reassess, version, &db), version, &db), 0u) << version;
        EXPECT_EQ(copy.GetTime(), start + ZRDuration(5));
        EXPECT_EQ(copy.GetUnit(), unit);
        EXPECT_EQ(copy.GetTypeCode(), 18);
        reassess.SetUnit(nullptr);

        // This event is checked for its time alone, as it is given no unit.
        ScenResupplyDeterminationEvent determination;
        determination.SetTime(start + ZRDuration(9));
        ScenResupplyDeterminationEvent back;
        const std::vector<uint8_t> bytes = podtest::StoreBytes(determination, version, &db);
        EXPECT_EQ(podtest::LoadBytes(back, bytes, version, &db), 0u) << version;
        EXPECT_EQ(back.GetTime(), start + ZRDuration(9));
    }
}

TEST_F(DeterminationEventTest, AReassessmentForAUnitWithoutATaskDoesNothing)
{
    ScenRealForce* unit = Marcher(foot, P(1050, 1050));
    auto* event = AddNew<ScenResupplyReassessmentEvent>();
    event->SetUnit(unit);
    event->SetTime(start);
    scenario->ScheduleEvent(event);
    // Counted after scheduling, so the number includes the event itself.
    const size_t events = scenario->GetEventList().size();
    event->Process();
    // An unchanged count means that processing neither added a follow-up nor took the event out of
    // the list; Cancel is what removes it.
    EXPECT_EQ(scenario->GetEventList().size(), events);
    event->Cancel();
    EXPECT_EQ(scenario->GetEventList().size(), events - 1);
}

} // namespace
