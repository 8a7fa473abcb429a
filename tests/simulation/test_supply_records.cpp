// The supply records: dumps, the daily supply records, resupply requests with
// their priority and event, and supply runs with their columns, in memory and in
// every stored layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/model/ScenConstantTables.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/ScenarioBuilderForces.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"
#include "support/PodArchiveSupport.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;

// Little-endian bytes of an old stored layout, field by field.
struct Bytes {
    // Works on an unsigned copy so that the shifts are well defined for negative values too: -4 is
    // written as FC FF FF FF. Returning the object lets a whole record be chained in the order of
    // its fields.
    Bytes& I32(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        return *this;
    }
    Bytes& U8(uint8_t value)
    {
        data.push_back(value);
        return *this;
    }
    std::vector<uint8_t> data;
};

// Goes through the setters, so a negative argument ends up as 0, and leaves the location at Null.
// The order ammo, basics, fuel is the same in the helper below.
ScenDump MakeDump(int32_t ammo, int32_t basics, int32_t fuel)
{
    ScenDump dump;
    dump.SetAmmo(ammo);
    dump.SetBasics(basics);
    dump.SetFuel(fuel);
    return dump;
}

void SupplyRecordsExpectStocks(const ScenDump& dump, int32_t ammo, int32_t basics, int32_t fuel)
{
    EXPECT_EQ(dump.GetAmmo(), ammo);
    EXPECT_EQ(dump.GetBasics(), basics);
    EXPECT_EQ(dump.GetFuel(), fuel);
}

// Holdings resolve their equipment in the document's establishment database.
class SupplyRecords : public simtest::SimTest {
protected:
    // Shares the fixture's db and, as a member of the derived class, is destroyed before the base
    // class's members.
    scentest::TestDocument document{&db};
};

TEST_F(SupplyRecords, DumpStocksNeverGoBelowZero)
{
    ScenDump dump = MakeDump(-5, 10, 40);
    SupplyRecordsExpectStocks(dump, 0, 10, 40);
    EXPECT_EQ(dump.GetLocation(), P::Null());

    // Only the other's non-zero stocks are taken off, each down to 0.
    dump.Subtract(MakeDump(0, 30, 0));
    // Basics go from 10 to 0 and not to -20. Fuel stays 40 because the dump taken off holds none.
    SupplyRecordsExpectStocks(dump, 0, 0, 40);
    dump.Add(MakeDump(7, 0, 0));
    SupplyRecordsExpectStocks(dump, 7, 0, 40);

    // A location is set first, so that Clear can be seen to empty the stocks and leave the place
    // alone.
    dump.SetLocation(P(10, 20));
    dump.Clear();
    EXPECT_TRUE(dump.IsEmpty());
    EXPECT_EQ(dump.GetLocation(), P(10, 20));

    // Fuel beyond what travels in tankers needs cargo space.
    const ScenDump load = MakeDump(5, 6, 100);
    // Tankers take 30 of the 100 fuel; the other 70 share the cargo space with the 11 of ammo and
    // basics.
    EXPECT_EQ(load.GetEffectivePayload(30), 5 + 6 + 70);
    // Spare tanker room is not credited to the rest: with 300 against 100 fuel the result is 11,
    // not 11 - 200.
    EXPECT_EQ(load.GetEffectivePayload(300), 11);
    // The raw payload leaves fuel out altogether, while the total stock below counts it in full.
    EXPECT_EQ(load.GetRawPayload(), 11);
    EXPECT_EQ(load.GetTotalStock(), 111);

    ScenDump target;
    load.CopyStocksTo(target, false);
    SupplyRecordsExpectStocks(target, 5, 6, 100);
    EXPECT_EQ(target.GetLocation(), P::Null());
}

TEST_F(SupplyRecords, ScalingKeepsTheTankerFuelWhole)
{
    ScenDump dump = MakeDump(7, 10, 300);
    // Of the 300 fuel, 100 is in tankers and stays; the other 200 is halved, which leaves 100 +
    // 100. Ammo of 7 gives 3.5 and is cut to 3, not rounded up.
    dump.Scale(CPodFloat(0.5), 100);
    SupplyRecordsExpectStocks(dump, 3, 5, 200);

    // All fuel kept: only the rest is cut.
    dump = MakeDump(7, 10, 80);
    dump.Scale(CPodFloat(0.5), 100);
    SupplyRecordsExpectStocks(dump, 3, 5, 80);
}

// Above 524,287 units the 32-bit product wrapped (to a negative number, stored
// as 0); in 64 bits it is what it should be, and equal below that.
TEST_F(SupplyRecords, LargeStocksScaleWithoutOverflow)
{
    // Each of these amounts is above the 32-bit limit, so each stock shows that the wide product
    // is used for it.
    ScenDump dump = MakeDump(600000, 1000000, 2000000);
    dump.Scale(CPodFloat(0.5), 0);
    SupplyRecordsExpectStocks(dump, 300000, 500000, 1000000);
    // CPodFloat(1) is raw 4096, and 524287 x 4096 is just below 2^31. This is therefore the
    // largest amount for which the plain CPodFloat product can serve as the reference at factors
    // up to 1.
    EXPECT_EQ(ScenDump::ScaleAmount(524287, CPodFloat(0.75)), CPodFloatToInt(CPodFloat(0.75) * 524287));
    EXPECT_EQ(ScenDump::ScaleAmount(3, CPodFloat(0.5)), 1);
    // A negative factor gives an empty stock, not -100.
    EXPECT_EQ(ScenDump::ScaleAmount(100, CPodFloat(-1.0)), 0);

    // Sums saturate rather than wrap.
    const int32_t big = 2000000000;
    // One stock of 2,000,000,000 still fits an int32_t, but any two of them make 4,000,000,000,
    // which is over the limit of 2,147,483,647.
    ScenDump huge = MakeDump(big, big, big);
    EXPECT_EQ(huge.GetTotalStock(), INT32_MAX);
    EXPECT_EQ(huge.GetRawPayload(), INT32_MAX);
    EXPECT_EQ(huge.GetEffectivePayload(0), INT32_MAX);
    // Each stock saturates on its own: ammo hits the limit, basics takes the exact sum of one
    // more, and fuel is unchanged by the 0.
    huge.Add(MakeDump(big, 1, 0));
    SupplyRecordsExpectStocks(huge, INT32_MAX, big + 1, big);
}

TEST_F(SupplyRecords, DumpsRoundTripAndDropOldAmmunitionLists)
{
    ScenDump dump = MakeDump(11, 22, 33);
    dump.SetLocation(P(400, 500));
    const std::vector<uint8_t> bytes = podtest::StoreBytes(dump, 163, &db);
    ScenDump back;
    EXPECT_EQ(podtest::LoadBytes(back, bytes, 163, &db), 0u);
    SupplyRecordsExpectStocks(back, 11, 22, 33);
    EXPECT_EQ(back.GetLocation(), P(400, 500));
    // Stores both dumps again in layout 84, the earliest with the ammunition as a plain number, so
    // the copy is compared in an older layout as well.
    EXPECT_EQ(podtest::StoreBytes(back, 84, &db), podtest::StoreBytes(dump, 84, &db));

    // 83: a list of ammunition holdings (one entry by reference, one null) in
    // place of the ammunition, which keeps its value.
    Bytes v83;
    // The count of 2 comes first. The first holding is a reference, made of class number and
    // object ID, followed by its 900. The second has class number 0 for null, so no ID follows and
    // its 50 comes at once. A reader that expected an ID there would be four bytes off for the
    // rest of the record.
    v83.I32(2).I32(PodClassNo::EstabAmmo).I32(estab.heShell->GetObjectID()).I32(900).I32(0).I32(50);
    // Basics, fuel and then the two coordinates. Finding them intact below proves that the list
    // was read past to its exact end.
    v83.I32(8).I32(9).I32(1).I32(2);
    ScenDump old;
    EXPECT_EQ(podtest::LoadBytes(old, v83.data, 83, &db), 0u);
    // Neither the 900 nor the 50 is turned into ammo: the new dump keeps its 0.
    SupplyRecordsExpectStocks(old, 0, 8, 9);
    EXPECT_EQ(old.GetLocation(), P(1, 2));

    // Negative stocks of a damaged file read as 0.
    Bytes damaged;
    // The current layout is ammo, basics, fuel, x and y. The load still reports 0, since bad
    // stocks are corrected on reading and do not make it fail.
    damaged.I32(-4).I32(5).I32(-6).I32(0).I32(0);
    ScenDump mended;
    EXPECT_EQ(podtest::LoadBytes(mended, damaged.data, 163, &db), 0u);
    SupplyRecordsExpectStocks(mended, 0, 5, 0);
}

// The side's and the entry point's records, their upkeep over the scenario's
// days and the task priority levels.
TEST_F(SupplyRecords, DailyRecordsFollowTheScenarioDays)
{
    // 06:00 on the 6th to 10:00 on the 8th: three days.
    scenario->SetStartTime(scentest::At(1944, 6, 6, 6, 0));
    scenario->SetEndTime(scentest::At(1944, 6, 8, 10, 0));
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*allies, "Beach", P(100, 100));
    // The entry point and the side keep separate lists of days, and setting the scenario's times
    // does not update them here. Both calls are repeated after each change of the end.
    point->SyncDailyPriorities();
    allies->SyncDailySupplyPriorities();
    EXPECT_EQ(allies->GetDailySupplyPriorities().size(), 3u);
    EXPECT_EQ(point->GetDailyPriorityList().size(), 3u);
    ScenDailySupplyPriority* day3 = allies->FindDailySupplyPriority(3);
    ASSERT_NE(day3, nullptr);
    // A new record starts at priority 1.0 and unrestricted, and a new day of an entry point at 1.
    // The checks after the shortening rely on these defaults to tell kept records from new ones.
    EXPECT_EQ(day3->GetPriority(), CPodFloat(1.0));
    EXPECT_FALSE(day3->IsRestricted());
    EXPECT_EQ(point->GetDailyPriority(3), 1);

    // Ending at midnight counts the day that begins then.
    scenario->SetEndTime(scentest::At(1944, 6, 9, 0, 0));
    allies->SyncDailySupplyPriorities();
    point->SyncDailyPriorities();
    EXPECT_EQ(allies->GetDailySupplyPriorities().size(), 4u);
    EXPECT_EQ(point->GetDailyPriorityList().size(), 4u);

    // Shortening by two days removes the last records and keeps the rest.
    allies->FindDailySupplyPriority(1)->SetRestricted(true);
    // Days 1 and 2 both survive the cut and now differ from the defaults, so a sync that rebuilt
    // the lists instead of trimming them would be noticed.
    point->SetDailyPriority(2, 0);
    scenario->SetEndTime(scentest::At(1944, 6, 7, 12, 0));
    allies->SyncDailySupplyPriorities();
    point->SyncDailyPriorities();
    EXPECT_EQ(allies->GetDailySupplyPriorities().size(), 2u);
    EXPECT_TRUE(allies->FindDailySupplyPriority(1)->IsRestricted());
    // The two lists answer differently for a day without a record: the side gives a null pointer,
    // which callers must check, while the entry point gives 0, the same value as the stored 0 of
    // day 2.
    EXPECT_EQ(allies->FindDailySupplyPriority(3), nullptr);
    EXPECT_EQ(point->GetDailyPriority(2), 0);
    EXPECT_EQ(point->GetDailyPriority(3), 0);

    // The run factor: a whole day on a restricted day, else half; a day with
    // no record (a clock past the schedule) counts as not restricted.
    scenario->SetAirDay(1);
    // The air day selects the record. Day 1 is the one marked as restricted before the schedule
    // was shortened.
    EXPECT_EQ(allies->GetSupplyRunFactor(), CPodFloat(1.0));
    scenario->SetAirDay(2);
    EXPECT_EQ(allies->GetSupplyRunFactor(), CPodFloat(0.5));
    scenario->SetAirDay(9);
    EXPECT_EQ(allies->GetSupplyRunFactor(), CPodFloat(0.5));

    // Two equally near levels give the earlier; 0.1 is nearest the lowest.
    struct Case {
        // Level 0 is the highest priority and the number grows as the value falls. Values beyond
        // either end take the end level, as 99.0 does with 0 and 0.1 with 4.
        double value;
        int level;
    };
    for (const Case& c : {Case{5.0, 0}, Case{3.75, 0}, Case{2.0, 1}, Case{0.75, 2}, Case{0.5, 3}, Case{0.375, 3},
                          Case{0.1, 4}, Case{99.0, 0}})
        EXPECT_EQ(NearestTaskPriorityLevel(CPodFloat(c.value)), c.level) << c.value;
}

TEST_F(SupplyRecords, DailyRecordsRoundTrip)
{
    ScenDailySupplyPriority* side = AddNew<ScenDailySupplyPriority>();
    side->SetSide(axis);
    side->SetDay(4);
    side->SetRestricted(true);
    side->SetPriority(CPodFloat(0.25));
    const std::vector<uint8_t> sideBytes = podtest::StoreBytes(*side, 163, &db);
    // Fixes the size at 17 bytes. A round trip alone would not notice a field added to or widened
    // in both the writer and the reader, though files stored earlier would no longer fit.
    EXPECT_EQ(sideBytes.size(), 4u + 4u + 4u + 1u + 4u);
    CPtr<ScenDailySupplyPriority> sideBack(new ScenDailySupplyPriority());
    EXPECT_EQ(podtest::LoadBytes(*sideBack, sideBytes, 163, &db), 0u);
    EXPECT_EQ(sideBack->GetSide(), axis);
    EXPECT_EQ(sideBack->GetDay(), 4);
    EXPECT_TRUE(sideBack->IsRestricted());
    EXPECT_EQ(sideBack->GetPriority(), CPodFloat(0.25));

    ScenSupplyEntryPoint* point = AddNew<ScenSupplyEntryPoint>();
    ScenDailySEPPriority* open = AddNew<ScenDailySEPPriority>();
    open->SetEntryPoint(point);
    open->SetDay(2);
    // A value other than 0 and 1 shows that the field is stored as a number and not reduced to a
    // flag.
    open->SetOpen(3);
    const std::vector<uint8_t> openBytes = podtest::StoreBytes(*open, 163, &db);
    CPtr<ScenDailySEPPriority> openBack(new ScenDailySEPPriority());
    EXPECT_EQ(podtest::LoadBytes(*openBack, openBytes, 163, &db), 0u);
    EXPECT_EQ(openBack->GetEntryPoint(), point);
    EXPECT_EQ(openBack->GetDay(), 2);
    EXPECT_EQ(openBack->GetOpen(), 3);
}

// ----------------------------------------------------------------- requests

class Requests : public simtest::SimTest {
protected:
    scentest::TestDocument document{&db};

    // The depot has to be initialised here, because the tests use GetDepot() on these units
    // without checking it.
    ScenRealForce* Base(const char* name)
    {
        ScenRealForce* base = MakeUnder(axisTop, estab.axisSupply, name);
        base->InitialiseOwnDepot();
        return base;
    }

    // An axis unit of a type with the given combat class and category and full
    // supply levels.
    ScenRealForce* Unit(int combatType = 0, int category = 0)
    {
        // Each call makes its own type, so changing one unit's setup cannot affect another or the
        // shared establishment. Note that the first argument goes to SetType and the second to
        // SetCombatClass.
        EstabForce* type = AddNew<EstabForce>();
        type->SetType(combatType);
        type->SetCombatClass(category);
        type->SetSize(6);
        type->SetPersonnel(100);
        estab.axisArmy->AddForce(type);
        ScenRealForce* unit = MakeUnder(axisTop, type, "Unit");
        unit->SetPersonnel(100);
        // With all levels at 1 a test lowers just the one that is to decide the priority. The type
        // has no equipment, so the unit has no vehicles and its fuel level does not count.
        unit->SetAmmoLevel(CPodFloat(1));
        unit->SetBasicsLevel(CPodFloat(1));
        unit->SetFuelLevel(CPodFloat(1));
        return unit;
    }

    // Sets neither an entry point nor a kind, so ComputePriority works from the requesting unit.
    ScenResupplyRequest* RequestFor(ScenRealForce* unit)
    {
        ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
        request->SetRequestingUnit(unit);
        return request;
    }

    // An allied contact at the edge-to-edge distance east of the unit, sighted
    // by it (both without extent, the threat always active).
    void ThreatAt(ScenRealForce* unit, int32_t distance)
    {
        ScenRealForce* enemy = MakeUnder(alliedTop, estab.alliedInfantry, "Enemy");
        ScenIntelEnemyForce* contact =
            scentest::PlaceContact(*enemy, 0, P(unit->GetLocation().GetX() + distance, unit->GetLocation().GetY()), 100, start);
        ASSERT_NE(contact, nullptr);
        contact->SetLocation(contact->GetKnownLocation());
        for (ScenBaseForce* force : {static_cast<ScenBaseForce*>(unit), static_cast<ScenBaseForce*>(contact)}) {
            // Without extent the edge-to-edge distance equals the distance between the centres, so
            // 999 stays 999 and does not slip into another band.
            force->SetUnitFrontage(0);
            force->SetUnitDepth(0);
        }
        ScenUnitThreat threat(unit, contact);
        threat.SetValue(CPodFloat(2));
        unit->GetVisibleThreats()->AddThreat(threat);
        // Confirms the exact distance before the caller relies on it; a metre either way would
        // decide between two factors in the boundary cases.
        ASSERT_EQ(unit->GetVisibleThreats()->GetNearestActiveDistance(false), distance);
    }
};

TEST_F(Requests, PriorityComesFromTheEntryPointKindOrTheLowestLevel)
{
    ScenRealForce* unit = Unit();
    ScenResupplyRequest* request = RequestFor(unit);
    // Full levels, no threat: the floor, not 0.
    request->ComputePriority(CPodLongFloat(-1));
    // 1 - 1 would be 0, and the floor of raw 410, about 0.1 (410 / 4096), takes its place. The -1
    // is what these tests pass when the unit's own levels decide and no stock fraction applies.
    EXPECT_EQ(request->GetPriority(), CPodFloat::FromRaw(410));

    unit->SetBasicsLevel(CPodFloat(0.25));
    unit->SetAmmoLevel(CPodFloat(0.5));
    request->ComputePriority(CPodLongFloat(-1));
    // The lowest level decides: 1 - 0.25 from basics, not 1 - 0.5 from ammo.
    EXPECT_EQ(request->GetPriority(), CPodFloat(0.75));

    // Without vehicles the fuel level is not read.
    unit->SetBasicsLevel(CPodFloat(1));
    unit->SetFuelLevel(CPodFloat(0));
    request->ComputePriority(CPodLongFloat(-1));
    // Ammo at 0.5 now decides. Had the empty fuel been read, the result would be 1.0.
    EXPECT_EQ(request->GetPriority(), CPodFloat(0.5));

    // A base's priority is its missing stock fraction.
    EstabForce* baseType = AddNew<EstabForce>();
    baseType->SetCombatClass(4);
    baseType->SetPersonnel(100);
    estab.axisArmy->AddForce(baseType);
    ScenResupplyRequest* fromBase = RequestFor(MakeUnder(axisTop, baseType, "Base"));
    // Combat class 4 makes the passed fraction count instead of the unit's levels: 1 - 0.75 =
    // 0.25.
    fromBase->ComputePriority(CPodLongFloat(0.75));
    EXPECT_EQ(fromBase->GetPriority(), CPodFloat(0.25));

    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*axis, "Rail head", P(0, 0));
    request->SetEntryPoint(point);
    EXPECT_TRUE(request->IsFromEntryPoint());
    // With an entry point the priority is fixed by the request's kind, 1.0 normally and 2.0 in an
    // emergency. The levels and the passed 0.1, which would give 0.9 for a base, play no part.
    request->ComputePriority(CPodLongFloat(0.1));
    EXPECT_EQ(request->GetPriority(), CPodFloat(1.0));
    request->SetKind(ScenResupplyRequest::kEmergency);
    request->ComputePriority(CPodLongFloat(0.1));
    EXPECT_EQ(request->GetPriority(), CPodFloat(2.0));
}

TEST_F(Requests, NearThreatsAndBombardingArtilleryRaiseThePriority)
{
    struct Case {
        int32_t distance;
        double factor;
    };
    // The distances lie on the edges of the bands: below 1000 the factor is 1.25, from 1000 it is
    // 1.15, from 2000 it is 1.1, and at 3000 there is none.
    for (const Case& c : {Case{999, 1.25}, Case{1000, 1.15}, Case{1999, 1.15}, Case{2000, 1.1}, Case{3000, 1.0}}) {
        ScenRealForce* unit = Unit();
        // An empty ammo level gives a priority of 1.0 before the raise, so the result is the
        // factor itself. Each case has a new unit, since a threat added to an old one would still
        // be on its list.
        unit->SetAmmoLevel(CPodFloat(0));
        // Must come before ThreatAt, which places the enemy relative to the unit's location.
        unit->SetLocation(P(5000, 5000));
        ThreatAt(unit, c.distance);
        ScenResupplyRequest* request = RequestFor(unit);
        request->ComputePriority(CPodLongFloat(-1));
        EXPECT_EQ(request->GetPriority(), CPodFloat(1.0) * CPodFloat(c.factor)) << c.distance;
    }

    // Artillery in support that can bombard, judged on its gun ammunition too.
    estab.axisArtillery->SetCombatClass(2);
    ScenRealForce* guns = MakeUnder(axisTop, estab.axisArtillery, "Guns");
    guns->SetPersonnel(estab.axisArtillery->GetPersonnel());
    // The unit's own holdings are replaced so that the numbers of guns and trucks are known.
    // RecountHoldings has to follow the additions, as the gun count is checked and used after it.
    guns->ClearEquipmentHoldings();
    guns->AddEquipmentHolding(ScenUnitEquipment(estab.howitzer, 4));
    guns->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 8));
    guns->RecountHoldings();
    guns->SetGunLevel(CPodFloat(1));
    ASSERT_NE(guns->GetBombardmentValue(1), 0);
    ASSERT_NE(guns->GetGunCount(), 0);
    guns->SetAmmoLevel(CPodFloat(0.5));
    guns->SetBasicsLevel(CPodFloat(1));
    guns->SetFuelLevel(CPodFloat(1));
    // The gun ammunition level is asked of the unit and not written as a number. If it is 0.5 or
    // more, ammo decides and the raised priority is 0.5 x 1.25 = 0.625.
    const CPodFloat lowest = Min(CPodFloat(0.5), guns->GetBombardAmmoLevel());
    ScenResupplyRequest* request = RequestFor(guns);
    request->ComputePriority(CPodLongFloat(-1));
    EXPECT_EQ(request->GetPriority(), Max(CPodFloat::FromRaw(410), CPodFloat(1) - lowest) * CPodFloat(1.25));
    // Not in support: no raise.
    estab.axisArtillery->SetCombatClass(1);
    // The same request is computed again: the new result replaces the raised one and does not
    // build on it. The change to the type is seen through the unit at once.
    request->ComputePriority(CPodLongFloat(-1));
    EXPECT_EQ(request->GetPriority(), Max(CPodFloat::FromRaw(410), CPodFloat(1) - lowest));
}

TEST_F(Requests, AUnitFalteringUnderDirectFireOnItsTaskRaisesThePriority)
{
    ScenRealForce* unit = Unit();
    unit->SetAmmoLevel(CPodFloat(0));
    ScenResupplyRequest* request = RequestFor(unit);
    request->ComputePriority(CPodLongFloat(-1));
    EXPECT_EQ(request->GetPriority(), CPodFloat(1.0));  // no task to falter on

    const ZRDateTime now = scenario->GetCurrentTime();
    // The task began 30 minutes ago and ends in 600, so it is under way at the current time.
    ScenTask* task = scentest::AddTask(db, kTaskDefend, scentest::AddForceGroup(db, unit), {unit->GetLocation()},
                                       now.GetMinutes() - 30, now.GetMinutes() + 600);
    unit->SetCurrentTaskRef(task);
    // 100 men under heavy small-arms fire from the front: pressure well above
    // 2 and above a hundredth of a man.
    unit->AddSoftThreat(0, 3000);
    // Checked while the unit has 100 men; the last case below depends on the same fire weighing
    // less on a larger unit.
    ASSERT_GE(unit->GetDirectFirePressure(), CPodFloat(2.0));

    struct Case {
        int engagedMinutesAgo;
        bool underFire;
        double expected;
    };
    // The order matters: the case without effective fire comes last because it raises the
    // personnel to 100,000 and nothing sets it back. Fire received up to one minute ago counts,
    // two minutes ago no longer does.
    for (const Case& c : {Case{0, true, 1.5}, Case{1, true, 1.5}, Case{2, true, 1.0}, Case{0, false, 1.0}}) {
        unit->SetDate(ScenRealForce::kLastAPerFireReceived, now - ZRDuration(c.engagedMinutesAgo));
        // The same fire on a large unit is below a hundredth of a man.
        if (!c.underFire)
            unit->SetPersonnel(100000);
        // Asked for after the date and personnel of the case are set and before the priority is
        // computed, so that the priority rests on this case's state.
        task->GetAnalysis(true);
        request->ComputePriority(CPodLongFloat(-1));
        EXPECT_EQ(request->GetPriority(), CPodFloat(c.expected)) << c.engagedMinutesAgo << " " << c.underFire;
    }
}

TEST_F(Requests, SuspendedStatusesAndDeletionFromTheDepot)
{
    ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
    // Runs one past each end of the suspended range, so 6 and 11 are checked as not suspended and
    // 7 and 10 as suspended.
    for (int status = 0; status <= 11; ++status) {
        request->SetStatus(status);
        EXPECT_EQ(request->IsSuspended(), status >= 7 && status <= 10) << status;
    }
    ScenRealForce* base = Base("Base");
    ASSERT_EQ(base->GetDepot()->GetBase(), base);
    request->SetSupplyingUnit(base);
    base->GetDepot()->AddRequest(request);
    // Adding the same request twice leaves a single entry, so one deletion empties the list.
    base->GetDepot()->AddRequest(request);
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 1);
    // Keeps a reference across Delete, so the pointer can still be passed to IsLive afterwards.
    // The request must count as deleted even while something holds it.
    CPtr<ScenResupplyRequest> keep(request);
    request->Delete();
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 0);
    EXPECT_FALSE(IsLive(request));
}

TEST_F(Requests, RequestsRoundTripAtEachLayout)
{
    ScenRealForce* unit = Unit();
    ScenRealForce* base = Base("Base");
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*axis, "Depot", P(0, 0));
    ScenResupplyRequest* request = RequestFor(unit);
    // The fields get values that differ from each other and from those of a new request, so one
    // that is skipped or swapped with another shows up.
    request->SetLocation(P(300, 400));
    request->SetSupplyingUnit(base);
    request->SetPriority(CPodFloat(1.5));
    request->SetTimeRequested(ZRDateTime(100));
    request->SetTimeDespatched(ZRDateTime(200));
    request->SetTimeDelivered(ZRDateTime(300));
    request->GetDump() = MakeDump(1, 2, 3);
    request->SetStatus(ScenResupplyRequest::kSuspendedHostileRoute);
    request->SetKind(ScenResupplyRequest::kEmergency);
    FPRouteOutput route;
    route.GetPoints().push_back(P(1, 1));
    route.GetPoints().push_back(P(2, 2));
    request->GetRoute() = route;
    request->SetEntryPoint(point);

    const std::vector<uint8_t> bytes = podtest::StoreBytes(*request, 163, &db);
    CPtr<ScenResupplyRequest> back(new ScenResupplyRequest());
    EXPECT_EQ(podtest::LoadBytes(*back, bytes, 163, &db), 0u);
    EXPECT_EQ(back->GetLocation(), P(300, 400));
    EXPECT_EQ(back->GetRequestingUnit(), unit);
    EXPECT_EQ(back->GetSupplyingUnit(), base);
    EXPECT_EQ(back->GetPriority(), CPodFloat(1.5));
    EXPECT_EQ(back->GetTimeDelivered(), ZRDateTime(300));
    SupplyRecordsExpectStocks(back->GetDump(), 1, 2, 3);
    EXPECT_EQ(back->GetStatus(), ScenResupplyRequest::kSuspendedHostileRoute);
    EXPECT_EQ(back->GetKind(), ScenResupplyRequest::kEmergency);
    EXPECT_EQ(back->GetRoute().GetPointCount(), 2);
    EXPECT_EQ(back->GetEntryPoint(), point);
    // The byte comparison also covers what is not checked singly above, such as the times of
    // request and despatch.
    EXPECT_EQ(podtest::StoreBytes(*back, 163, &db), bytes);

    // Below 91 no entry point; below 84 neither kind nor route.
    for (int32_t version : {90, 83}) {
        // Version 90 lacks just the entry point, so kind 1 and both route points return. Version
        // 83 loses these too, and the kind falls back to 0. The status survives in both.
        const std::vector<uint8_t> old = podtest::StoreBytes(*request, version, &db);
        CPtr<ScenResupplyRequest> loaded(new ScenResupplyRequest());
        EXPECT_EQ(podtest::LoadBytes(*loaded, old, version, &db), 0u) << version;
        EXPECT_EQ(loaded->GetEntryPoint(), nullptr);
        EXPECT_FALSE(loaded->IsFromEntryPoint());
        EXPECT_EQ(loaded->GetKind(), version >= 84 ? 1 : 0) << version;
        EXPECT_EQ(loaded->GetRoute().GetPointCount(), version >= 84 ? 2 : 0) << version;
        EXPECT_EQ(loaded->GetStatus(), ScenResupplyRequest::kSuspendedHostileRoute);
    }
}

TEST_F(Requests, TheRequestEventFilesAnEmergencyRequestWithTheSameBase)
{
    ScenRealForce* unit = Unit();
    unit->SetLocation(P(700, 800));
    ScenRealForce* base = Base("Base");
    ScenRealForce* other = Base("Other base");
    // The event files its request only if the unit still draws on the base named in the event, so
    // this link has to exist when it runs.
    unit->SetSupplyBase(base);
    scenario->SetCurrentTime(start + ZRDuration(30));

    ScenResupplyRequestEvent* event = CreateResupplyRequestEvent(start + ZRDuration(40), unit, base);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(unit->HasEvent(event));
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*event, 163, &db);
    // The loaded copy serves for comparison only. The event that runs below is the original, which
    // is registered with the unit.
    CPtr<ScenResupplyRequestEvent> back(new ScenResupplyRequestEvent());
    EXPECT_EQ(podtest::LoadBytes(*back, bytes, 163, &db), 0u);
    EXPECT_EQ(back->GetUnit(), unit);
    EXPECT_EQ(back->GetSupplier(), base);
    EXPECT_EQ(back->GetTime(), start + ZRDuration(40));

    RunFront();
    EXPECT_FALSE(unit->HasEvent(event));
    ASSERT_EQ(base->GetDepot()->GetRequestCount(), 1);
    ScenResupplyRequest* request = base->GetDepot()->GetRequests()[0].Get();
    EXPECT_EQ(request->GetRequestingUnit(), unit);
    EXPECT_EQ(request->GetSupplyingUnit(), base);
    EXPECT_EQ(request->GetKind(), ScenResupplyRequest::kEmergency);
    EXPECT_EQ(request->GetStatus(), ScenResupplyRequest::kUnprocessed);
    EXPECT_EQ(request->GetLocation(), P(700, 800));
    // The request carries the event's own time, 40 minutes after the start, and not the 30 at
    // which the event was created.
    EXPECT_EQ(request->GetTimeRequested(), start + ZRDuration(40));
    EXPECT_EQ(base->GetDepot()->GetRequestStatusFor(unit), 0);

    // A unit that has moved to another base since files nothing.
    CreateResupplyRequestEvent(start + ZRDuration(50), unit, base);
    // The base changes between the creation of the event and its run, which shows that the check
    // is made when it runs. The old base keeps the one request from before, and the new base is
    // not given one in its place.
    unit->SetSupplyBase(other);
    RunFront();
    EXPECT_EQ(base->GetDepot()->GetRequestCount(), 1);
    EXPECT_EQ(other->GetDepot()->GetRequestCount(), 0);
}

// ------------------------------------------------------------- supply runs

TEST_F(SupplyRecords, ColumnsCountOnlyTheirVehicles)
{
    EstabVehicle* truck = AddNew<EstabVehicle>();
    truck->SetType(kVehicleTruck);
    // The fraction is dropped for each vehicle before multiplying: 3 x 150 = 450, whereas 3 x
    // 150.75 cut at the end would give 452.
    truck->SetPayloadCapacity(CPodFloat(150.75));
    EstabVehicle* tanker = AddNew<EstabVehicle>();
    tanker->SetType(kVehicleTruck);
    tanker->SetBulkFuelCapacity(CPodFloat(400));
    ScenTransportColumn column;
    column.AddVehicles(ScenUnitEquipment(truck, 3));
    column.AddVehicles(ScenUnitEquipment(tanker, 0));
    // Rifles are not vehicles and are left out, so the count stays 3 and not 43.
    column.AddVehicles(ScenUnitEquipment(estab.rifle, 40));
    EXPECT_EQ(column.GetVehicleCount(), 3);
    EXPECT_TRUE(column.HasVehicles());
    EXPECT_EQ(column.GetPayloadCapacity(), 450);
    EXPECT_EQ(column.GetBulkFuelCapacity(), 0);
    // The tankers were added with a count of 0, yet setting a count for them works: 2 x 400 = 800.
    column.SetVehicleCount(tanker, 2);
    EXPECT_EQ(column.GetBulkFuelCapacity(), 800);
    column.SetVehicleCount(truck, 0);
    column.SetVehicleCount(tanker, 0);
    EXPECT_FALSE(column.HasVehicles());
    column.SetPersonnel(-3);
    column.SetBasics(-1);
    column.SetFuel(-2);
    // All three were set below zero, so the sum can be 0 only if each was raised to 0; no positive
    // value could hide a negative one.
    EXPECT_EQ(column.GetPersonnel() + column.GetBasics() + column.GetFuel(), 0);
}

TEST_F(SupplyRecords, RunsRoundTripWithTheirColumnAndCargo)
{
    EstabVehicle* truck = AddNew<EstabVehicle>();
    truck->SetType(kVehicleTruck);
    ScenRealForce* base = MakeUnder(axisTop, estab.axisSupply, "Base");
    ScenRealForce* unit = MakeUnder(axisTop, estab.axisInfantry, "Unit");
    ScenResupplyRequest* request = AddNew<ScenResupplyRequest>();
    ScenSupplyTransportEvent* run = AddNew<ScenSupplyTransportEvent>();
    run->SetTime(start + ZRDuration(90));
    run->SetOwner(base);
    run->SetOriginUnit(base);
    run->SetDestinationUnit(unit);
    run->SetRequest(request);
    run->SetDestinationPoint(P(900, 100));
    ScenTransportColumn column;
    column.SetUnit(base);
    column.SetPersonnel(12);
    column.SetBasics(5);
    column.SetFuel(60);
    column.AddVehicles(ScenUnitEquipment(truck, 4));
    // Column and cargo are separate loads: the column's own basics of 5 and fuel of 60 must not
    // mix with the 20 and 30 being delivered.
    run->SetColumn(column);
    run->SetCargo(MakeDump(10, 20, 30));
    FPRouteOutput route;
    route.GetPoints().push_back(P(0, 0));
    route.GetPoints().push_back(P(900, 100));
    run->SetRoute(route);
    EXPECT_EQ(run->GetTypeCode(), 14);

    const std::vector<uint8_t> bytes = podtest::StoreBytes(*run, 163, &db);
    CPtr<ScenSupplyTransportEvent> back(new ScenSupplyTransportEvent());
    EXPECT_EQ(podtest::LoadBytes(*back, bytes, 163, &db), 0u);
    EXPECT_EQ(back->GetTime(), start + ZRDuration(90));
    EXPECT_EQ(back->GetOwner(), base);
    EXPECT_EQ(back->GetOriginUnit(), base);
    EXPECT_EQ(back->GetDestinationUnit(), unit);
    EXPECT_EQ(back->GetRequest(), request);
    EXPECT_EQ(back->GetDestinationPoint(), P(900, 100));
    EXPECT_EQ(back->GetColumn().GetUnit(), base);
    EXPECT_EQ(back->GetColumn().GetPersonnel(), 12);
    EXPECT_EQ(back->GetColumn().GetBasics(), 5);
    EXPECT_EQ(back->GetColumn().GetFuel(), 60);
    EXPECT_EQ(back->GetColumn().GetVehicleCount(), 4);
    SupplyRecordsExpectStocks(back->GetCargo(), 10, 20, 30);
    EXPECT_EQ(back->GetRoute().GetPointCount(), 2);
    // Storing the copy again must give the same bytes, which also covers the parts of the route
    // and column that are not compared one by one.
    EXPECT_EQ(podtest::StoreBytes(*back, 163, &db), bytes);

    // Below 88 a flag stands where the destination point does; it is dropped.
    std::vector<uint8_t> old = podtest::StoreBytes(*run, 87, &db);
    // The flag is the last byte of this layout and is written as 0. It is set to 1 by hand to show
    // that a set flag is read without an error and does not become part of a destination.
    ASSERT_EQ(old.back(), 0);
    old.back() = 1;
    CPtr<ScenSupplyTransportEvent> loaded(new ScenSupplyTransportEvent());
    EXPECT_EQ(podtest::LoadBytes(*loaded, old, 87, &db), 0u);
    // The run had (900, 100), but the old layout has no place for it, so the loaded run has a null
    // point. Its column and cargo are still complete.
    EXPECT_EQ(loaded->GetDestinationPoint(), P::Null());
    EXPECT_EQ(loaded->GetColumn().GetPersonnel(), 12);
    SupplyRecordsExpectStocks(loaded->GetCargo(), 10, 20, 30);
}

} // namespace
