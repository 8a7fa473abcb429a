// The unit data record: what a commit recomputes from a new establishment,
// strength or supply level, and what OK writes back to the unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRObserver.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "support/ScenarioTestDoubles.h"
#include "support/StateDigest.h"
#include "support/UnitRecordFixture.h"

namespace {

using scentest::UnitRecordFixture;

// Items are matched by pointer, so the record must hold the same establishment objects the fixture
// handed out. A result of -1 means the list has no entry for the item, which keeps it apart from
// an entry with quantity 0.
int32_t HeldEquipment(const UnitDataRecord& record, const EstabEquipment* item)
{
    for (const EquipmentCount& entry : record.equipment)
        if (entry.equipment.Get() == item)
            return entry.quantity;
    return -1;
}

int32_t HeldAmmo(const UnitDataRecord& record, const EstabAmmo* item)
{
    for (const AmmoCount& entry : record.ammo)
        if (entry.ammo.Get() == item)
            return entry.quantity;
    return -1;
}

// The figures a case expects; -1 where it expects nothing of a field.
struct Figures {
    // The cases fill this struct by position, so a field added or moved here shifts the numbers in
    // each braced list below: {5, 6, 4, 3, 500, 4, 3, 20, 15} reads as personnel 5, rifles 6, and
    // so on to basics 15.
    int32_t personnel = -1;
    int32_t rifles = -1;
    int32_t rockets = -1;
    int32_t grenades = -1;
    int32_t smallArms = -1;
    int32_t apShot = -1;
    int32_t heShell = -1;
    int32_t fuel = -1;
    int32_t basics = -1;
};

// Compares a record with the expected figures field by field. The checks don't stop at the first
// mismatch, so one run shows every field that went wrong, each under its name and the stage given
// in the trace.
void ExpectFigures(const UnitRecordFixture& f, const UnitDataRecord& r, const Figures& want, const std::string& where)
{
    SCOPED_TRACE(where);
    const auto check = [](int32_t wanted, int32_t got, const char* field) {
        // A wanted value below 0 skips the field, so -1 cannot state that an item is absent. A
        // wanted 0 does compare, and it fails for a missing list entry, which reads as -1.
        if (wanted >= 0)
            EXPECT_EQ(got, wanted) << field;
    };
    check(want.personnel, r.personnel, "personnel");
    check(want.rifles, HeldEquipment(r, f.estab.rifle), "rifles");
    check(want.rockets, HeldEquipment(r, f.rocketLauncher), "rocket launchers");
    check(want.grenades, HeldEquipment(r, f.grenadeLauncher), "grenade launchers");
    check(want.smallArms, HeldAmmo(r, f.estab.smallArmsAmmo), "small-arms rounds");
    check(want.apShot, HeldAmmo(r, f.estab.apShot), "armour-piercing rounds");
    check(want.heShell, HeldAmmo(r, f.estab.heShell), "high-explosive rounds");
    // The raw value counts 4096ths, so shifting by 12 leaves the whole part, rounded down: 25 is
    // stored as 102400, and 102400 >> 12 gives 25 again. Fractions of fuel or basics therefore
    // don't show in these checks.
    check(want.fuel, r.fuelQuantity.GetRaw() >> 12, "fuel");
    check(want.basics, r.basicsQuantity.GetRaw() >> 12, "basics");
}

// One row of the table test. The loop at its end fixes the order: before, Load, TakeSnapshot,
// edit, ApplyChanges, the applied check, Store, the stored check on a fresh record, then after.
// Null functions are allowed for before and after, but edit is called without a test.
struct EditCase {
    const char* name;
    std::function<void(UnitRecordFixture&)> before; // on the unit, before the window opens
    std::function<void(UnitRecordFixture&, UnitDataRecord&)> edit;
    Figures applied;                             // the record after ApplyChanges
    // No value and an empty Figures mean different things: std::nullopt repeats the applied
    // figures against the reloaded unit, while Figures{} holds -1 throughout and so compares
    // nothing.
    std::optional<Figures> stored; // the unit after Store (the applied figures when none)
    // Further checks after Store, of the unit and the record.
    std::function<void(UnitRecordFixture&, const UnitDataRecord&)> after;
    // Typed extremes come only from a page switch: OK's strength test refuses them.
    bool store = true;
};

TEST(UnitDataRecord, EachEditRecomputesWhatFollowsFromItAndOkWritesItBack)
{
    const EditCase cases[] = {
        {"no establishment: rebuilding does nothing and the fuel is stored as 0",
         [](UnitRecordFixture& f) { f.unit->SetEstab(nullptr); },
         [](UnitRecordFixture&, UnitDataRecord& r) {
             // Without an establishment there is nothing to scale, so half strength leaves the 10
             // men and 11 rifles alone. The typed fuel stays 25 in the record, and the 0 appears
             // once the unit has been stored and loaded again.
             r.strength = CPodFloat(0.5);
             r.fuelQuantity = CPodFloat(25);
         },
         {10, 11, 2, 3, -1, -1, -1, 25, -1},
         Figures{-1, 11, 2, 3, -1, -1, -1, 0, -1},
         nullptr},
        {"only quantities typed: stored exactly as typed",
         nullptr,
         [](UnitRecordFixture& f, UnitDataRecord& r) {
             // Both lists are replaced whole. The unit must end with exactly these two weapons and
             // one kind of round, which the size checks below prove; the figures alone would not
             // notice entries left over from before.
             r.equipment = {{f.estab.rifle, 7}, {f.rocketLauncher, 9}};
             r.ammo = {{f.estab.apShot, 1}};
             r.basicsQuantity = CPodFloat(12);
             r.fuelQuantity = CPodFloat(3);
         },
         {10, 7, 9, -1, -1, 1, -1, 3, 12},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             EXPECT_EQ(f.unit->GetEquipmentList().size(), 2u);
             EXPECT_EQ(f.unit->GetAmmoList().size(), 1u);
         }},
        {"strength 100 % to 50 %: 11 rifles give 6, half the men rounded down, ammunition rounded up",
         nullptr,
         [](UnitRecordFixture&, UnitDataRecord& r) { r.strength = CPodFloat(0.5); },
         // 3.5 and 2.5 rounds rounded up; each single-shot weapon takes its largest kind
         {5, 6, 4, 3, 500, 4, 3, 20, 15},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord&) { EXPECT_EQ(f.unit->GetStrength(), CPodFloat(0.5)); }},
        {"initial ammunition level 50 %: the new ammunition is rounded down",
         nullptr,
         [](UnitRecordFixture&, UnitDataRecord& r) { r.initialAmmoLevel = CPodFloat(0.5); },
         {10, 11, 3, 2, 500, 3, 2, 40, 30},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             // stored, not applied again: the typed ammunition stays as the record made it
             EXPECT_EQ(f.unit->GetInitialAmmoLevel(), CPodFloat(0.5));
             EXPECT_EQ(f.unit->GetAmmoList().size(), 3u);
         }},
        {"initial fuel and basics levels rebuild the supplies, rounded down",
         nullptr,
         [](UnitRecordFixture&, UnitDataRecord& r) {
             // Both levels are held in 4096ths. 0.3 becomes 1229/4096, and 40 times that is
             // 12.002, so 12. 0.7 becomes 2867/4096, and 30 times that is 20.998, which rounds
             // down to 20 and not to the 21 of exact arithmetic.
             r.initialFuelLevel = CPodFloat(0.3);
             r.initialBasicsLevel = CPodFloat(0.7);
         },
         {10, 11, 7, 5, 1000, 7, 5, 12, 20},
         std::nullopt,
         nullptr},
        {"a new establishment: the commander's rank and everything else from it",
         nullptr,
         [](UnitRecordFixture& f, UnitDataRecord& r) {
             // ApplyChanges is called here as well, so that its answer and the new rank can be
             // checked at once. The snapshot afterwards makes the rebuilt record the new baseline,
             // and the loop's own ApplyChanges then has no edit left to act on. The 13 rocket
             // launchers equal the larger of the two round counts, 9 and 13.
             r.SetEstab(f.assaultPlatoon);
             EXPECT_EQ(r.ApplyChanges(), true);
             EXPECT_EQ(r.commanderRank, 3);
             r.TakeSnapshot();
         },
         // ammunition 9 and 13 at full strength; the platoon has no grenade launchers and no fuel
         {30, 25, 13, -1, 3000, 9, 13, 0, 90},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             EXPECT_EQ(f.unit->GetEstabForce(), f.assaultPlatoon);
             ASSERT_NE(f.unit->GetCommander(), nullptr);
             EXPECT_EQ(f.unit->GetCommander()->GetRankIndex(), 3);
         }},
        {"to a base: the depot is set up for the unit",
         nullptr,
         [](UnitRecordFixture& f, UnitDataRecord& r) { r.SetEstab(f.supplyCompany); },
         {40, 20, -1, -1, -1, -1, -1, 500, 200},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             // A base keeps its ammunition in the depot's care: the depot points back to the unit,
             // starts at full level, and the unit's own ammunition list must be empty.
             const ScenDepot* depot = f.unit->GetDepot();
             ASSERT_NE(depot, nullptr);
             EXPECT_EQ(depot->GetBase(), f.unit);
             EXPECT_EQ(depot->GetInitialAmmoLevel(), CPodFloat(1));
             EXPECT_TRUE(f.unit->GetAmmoList().empty());
         }},
        {"from a base: the depot is cleared",
         nullptr,
         [](UnitRecordFixture& f, UnitDataRecord& r) {
             // The loop has already loaded f.unit, so the record is pointed at the base here. The
             // snapshot has to be taken again after that, otherwise the differences between the
             // two units would count as edits.
             r.Load(f.base);
             r.TakeSnapshot();
             r.SetEstab(f.assaultSection);
         },
         {10, 11, 7, 5, 1000, 7, 5, 40, 30},
         Figures{},
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             // The depot object outlives the change of type. What goes is its link to the base and
             // its levels, so the checks look for a null base and a zero level, not for a null
             // depot.
             const ScenDepot* depot = f.base->GetDepot();
             ASSERT_NE(depot, nullptr);
             EXPECT_EQ(depot->GetBase(), nullptr);
             EXPECT_EQ(depot->GetInitialFuelLevel(), CPodFloat());
             EXPECT_EQ(f.base->GetPersonnel(), 10);
         }},
        {"the depot levels of a base are written",
         nullptr,
         [](UnitRecordFixture& f, UnitDataRecord& r) {
             r.Load(f.base);
             r.TakeSnapshot();
             // Two of the three depot levels are typed. The basics level is left out on purpose of
             // the check below, which expects it to keep its 1.
             r.depotAmmoLevel = CPodFloat(0.25);
             r.depotFuelLevel = CPodFloat(2);
         },
         {},
         Figures{},
         [](UnitRecordFixture& f, const UnitDataRecord&) {
             EXPECT_EQ(f.base->GetDepot()->GetInitialAmmoLevel(), CPodFloat(0.25));
             EXPECT_EQ(f.base->GetDepot()->GetInitialBasicsLevel(), CPodFloat(1));
             EXPECT_EQ(f.base->GetDepot()->GetInitialFuelLevel(), CPodFloat(2));
         }},
        {"a typed strength of 50,000 % and levels of 99,999 %: limited, not wrapped",
         nullptr,
         [](UnitRecordFixture&, UnitDataRecord& r) {
             // With 10 men and 11 rifles a factor of 500 gives 5000 and 5500. Fuel would be 40 *
             // 500 * 999.99, about 20 million, far above 524287, the whole part of the largest
             // 32-bit raw value (2147483647 >> 12).
             r.strength = CPodFloat(500.0);
             r.initialAmmoLevel = r.initialFuelLevel = r.initialBasicsLevel = CPodFloat(999.99);
         },
         // fuel and basics at the largest whole fixed-point value
         {5000, 5500, -1, -1, -1, -1, -1, 524287, 524287},
         std::nullopt,
         [](UnitRecordFixture& f, const UnitDataRecord& r) {
             // 1000 rounds * 500 * 999.99 is about 499,995,000. The range leaves room for the
             // level being held in 4096ths, yet a wrapped product would fall outside it.
             const int32_t rounds = HeldAmmo(r, f.estab.smallArmsAmmo);
             EXPECT_GE(rounds, 499990000);
             EXPECT_LE(rounds, 500000000);
             // The rocket launchers follow their rounds even at this size, and 7 rounds at full
             // strength must still come out above 5, so neither count has been cut to a common
             // limit.
             EXPECT_EQ(HeldEquipment(r, f.rocketLauncher), HeldAmmo(r, f.estab.apShot));
             EXPECT_GT(HeldAmmo(r, f.estab.apShot), HeldAmmo(r, f.estab.heShell));
         },
         false},
        {"a typed strength of 500,000 %: the counts stop at the 32-bit limit",
         nullptr,
         [](UnitRecordFixture&, UnitDataRecord& r) {
             // Small arms would need 1000 * 5000 * 999.99, about 5 billion rounds, and stop at
             // INT_MAX. Fuel keeps its level of 1 here, so 40 * 5000 = 200000 still fits and must
             // not be limited.
             r.strength = CPodFloat(5000.0);
             r.initialAmmoLevel = CPodFloat(999.99);
         },
         {50000, 55000, -1, -1, INT_MAX, -1, -1, 200000, -1},
         std::nullopt,
         nullptr,
         false},
    };

    // Each case builds its own fixture, so an edit to a unit or depot cannot reach the next case.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRecordFixture f;
        if (c.before)
            c.before(f);
        UnitDataRecord record;
        record.Load(f.unit);
        // The snapshot is the baseline that ApplyChanges compares with. It has to come after Load
        // and before the edit, or the edit would not show as a difference.
        record.TakeSnapshot();
        c.edit(f, record);
        record.ApplyChanges();
        ExpectFigures(f, record, c.applied, "after ApplyChanges");
        if (c.store) {
            // Reading the unit into a second record proves that the values reached the unit and
            // did not merely stay in the first one. The unit is asked of the record because an
            // edit may have loaded the base instead.
            record.Store();
            UnitDataRecord reloaded;
            reloaded.Load(record.GetUnit());
            ExpectFigures(f, reloaded, c.stored ? *c.stored : c.applied, "after Store");
        }
        // This runs for the cases that skip Store too; their checks therefore look at the record
        // and leave the unit alone.
        if (c.after)
            c.after(f, record);
    }
}

// Of the five combinations only On Map to Inactive gets through. An inactive unit cannot be put on
// the map this way, and a reinforcement stays one whatever was typed.
TEST(UnitDataRecord, OkChangesNoStatusButOnMapToInactive)
{
    const struct {
        int32_t unitStatus;
        int32_t typed;
        int32_t stored;
    } cases[] = {
        {ScenBaseForce::kStatusOnMap, ScenBaseForce::kStatusInactive, ScenBaseForce::kStatusInactive},
        {ScenBaseForce::kStatusOnMap, ScenBaseForce::kStatusReinforcement, ScenBaseForce::kStatusOnMap},
        {ScenBaseForce::kStatusInactive, ScenBaseForce::kStatusOnMap, ScenBaseForce::kStatusInactive},
        {ScenBaseForce::kStatusReinforcement, ScenBaseForce::kStatusInactive, ScenBaseForce::kStatusReinforcement},
        {ScenBaseForce::kStatusReinforcement, ScenBaseForce::kStatusOnMap, ScenBaseForce::kStatusReinforcement},
    };
    for (const auto& c : cases) {
        UnitRecordFixture f;
        f.unit->SetStatus(c.unitStatus);
        UnitDataRecord record;
        record.Load(f.unit);
        record.TakeSnapshot();
        // The status is written straight into the record, as a page would leave it, so the refusal
        // tested here is that of the record's own commit and store.
        record.status = c.typed;
        record.ApplyChanges();
        record.Store();
        EXPECT_EQ(f.unit->GetStatus(), c.stored) << c.unitStatus << " typed " << c.typed;
    }
}

// Values outside the unit's limits are typed on purpose. Freshness is turned into fatigue on a
// scale of 1000: 0.25 gives 750 points, and 0.0 would give 1000 but stops at 900.
TEST(UnitDataRecord, RatingsAreWrittenThroughTheUnitsOwnLimits)
{
    const struct {
        double freshness, morale;
        double fatiguePoints, storedMorale;
    } cases[] = {
        {0.25, 0.6, 750, 0.6},
        {0.0, 0.01, 900, 0.05}, // fatigue points stop at 900, morale at 0.05
        {1.0, 2.0, 0, 1.0},
    };
    for (const auto& c : cases) {
        UnitRecordFixture f;
        UnitDataRecord record;
        record.Load(f.unit);
        record.TakeSnapshot();
        record.freshness = CPodFloat(c.freshness);
        record.morale = CPodFloat(c.morale);
        record.cohesion = CPodFloat(0.4);
        record.leadership = CPodFloat(0.9);
        record.commanderName = "Maj. Ashdown";
        record.ApplyChanges();
        record.Store();
        EXPECT_EQ(f.unit->GetFatiguePoints(), CPodFloat(c.fatiguePoints)) << c.freshness;
        EXPECT_EQ(f.unit->GetMorale(), CPodFloat(c.storedMorale)) << c.morale;
        EXPECT_EQ(f.unit->GetCohesion(), CPodFloat(0.4));
        // The commander is checked with ASSERT since the next two lines go through the pointer.
        ASSERT_NE(f.unit->GetCommander(), nullptr);
        EXPECT_EQ(f.unit->GetCommander()->GetLeadership(), CPodFloat(0.9));
        EXPECT_STREQ(f.unit->GetCommander()->GetName(), "Maj. Ashdown");
        // freshness reads back as 1 - fatigue
        UnitDataRecord reloaded;
        // The comparison is with the unit's fatigue and not with the typed freshness, because the
        // limit may have changed it: a typed 0.0 does not come back as 0.0.
        reloaded.Load(f.unit);
        EXPECT_EQ(reloaded.freshness, CPodFloat(1) - f.unit->GetFatigue());
    }
}

TEST(UnitDataRecord, LoadFillsTheTextsAndTheRealUnitsOwnFields)
{
    UnitRecordFixture f;
    // An empty history is set before loading to show that the record puts "UNKNOWN" in its place.
    f.unit->SetHistoryText("");
    UnitDataRecord record;
    record.Load(f.unit);
    EXPECT_EQ(record.name, "1st Assault");
    EXPECT_EQ(record.history, "UNKNOWN");
    EXPECT_EQ(record.GetEstab(), f.assaultSection);
    EXPECT_EQ(record.strength, CPodFloat(1));
    EXPECT_EQ(record.depotAmmoLevel, CPodFloat(1));
    EXPECT_GT(record.staffCapacity, CPodFloat());

    // the other side's copy: no staff, bridges or depot of its own
    ScenIntelEnemyForce* copy = f.unit->GetIntelForce();
    // Load takes the intelligence copy as well as the real unit. The fields that only a real unit
    // has must come out as zero, where the same depot level for the real unit above is 1.
    ASSERT_NE(copy, nullptr);
    UnitDataRecord picture;
    picture.Load(copy);
    EXPECT_EQ(picture.staffCapacity, CPodFloat());
    EXPECT_EQ(picture.bridgeCount, 0);
    EXPECT_EQ(picture.depotFuelLevel, CPodFloat());
}

TEST(UnitDataRecord, TheIntelligenceCopyKeepsItsTypeOrGetsASubstituteTheSameWayEachRun)
{
    // a copy with a type keeps it
    {
        UnitRecordFixture f;
        ScenIntelEnemyForce* copy = f.unit->GetIntelForce();
        ASSERT_NE(copy, nullptr);
        EstabForce* own = copy->GetEstabForce();
        ASSERT_NE(own, nullptr);
        scentest::Recorder heard;
        // The recorder hears the unit's notices while Store runs. It is detached before the block
        // ends, because it is destroyed before the fixture and the unit must not keep a pointer to
        // it.
        f.unit->Attach(&heard);
        UnitDataRecord record;
        record.Load(f.unit);
        record.TakeSnapshot();
        record.ApplyChanges();
        record.Store();
        f.unit->Detach(&heard);
        EXPECT_EQ(copy->GetEstabForce(), own);
        ASSERT_EQ(std::count(heard.codes.begin(), heard.codes.end(), UnitDataRecord::kNotifyUnitStored), 1);
        const auto at = std::find(heard.codes.begin(), heard.codes.end(), UnitDataRecord::kNotifyUnitStored);
        // Codes and arguments are parallel lists, so the position of the notice in the first gives
        // its argument in the second. The ASSERT on the count makes sure the search found
        // something.
        EXPECT_EQ(heard.arguments[size_t(at - heard.codes.begin())], static_cast<void*>(f.unit));
    }
    // a copy without one gets a substitute, and two runs end in the same state
    scentest::StateDigest digests[2];
    // Both rounds build the whole scenario anew. A substitute picked by memory address or by
    // random state left over from the first round could make the two digests differ.
    for (scentest::StateDigest& digest : digests) {
        UnitRecordFixture f;
        ScenIntelEnemyForce* copy = f.unit->GetIntelForce();
        copy->SetEstab(nullptr);
        UnitDataRecord record;
        record.Load(f.unit);
        record.TakeSnapshot();
        record.ApplyChanges();
        record.Store();
        EXPECT_NE(copy->GetEstabForce(), nullptr);
        digest = scentest::ComputeStateDigest(f.builder.Root());
    }
    EXPECT_EQ(digests[0].hash, digests[1].hash);

    // a unit that lost its copy (a damaged file) is stored without one
    UnitRecordFixture f;
    // Store must cope with a null copy: the new name still reaches the unit, and no copy is
    // created on the way.
    f.unit->SetIntelForce(nullptr);
    UnitDataRecord record;
    record.Load(f.unit);
    record.TakeSnapshot();
    record.name = "2nd Assault";
    record.ApplyChanges();
    record.Store();
    EXPECT_STREQ(f.unit->GetName(), "2nd Assault");
    EXPECT_EQ(f.unit->GetIntelForce(), nullptr);
}

TEST(UnitDataRecord, ApplyChangesAnswersWhetherAnythingDiffered)
{
    UnitRecordFixture f;
    UnitDataRecord record;
    record.Load(f.unit);
    record.TakeSnapshot();
    EXPECT_FALSE(record.ApplyChanges());
    record.bridgeCount = 2;
    EXPECT_TRUE(record.ApplyChanges());
    // A new snapshot after each edit makes that edit part of the baseline. Without it the bridge
    // count would still differ, and the next answer would say nothing about the depot level.
    record.TakeSnapshot();
    record.depotBasicsLevel = CPodFloat(0.5);
    EXPECT_TRUE(record.ApplyChanges());
    // a name is no figure the record recomputes from
    record.TakeSnapshot();
    record.name = "Other";
    EXPECT_FALSE(record.ApplyChanges());
}

} // namespace
