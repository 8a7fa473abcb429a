/*
 * Checks the data a unit keeps: its values when new, the limits its setters apply, the figures
 * worked out from its establishment, its notices to observers and its stored form. The tests of
 * figures attach a unit to an establishment with MakeBare, set a few inputs and compare the
 * derived results. The stored-form tests write a unit to bytes at a given version and load them
 * into a new unit. A field that a version does not carry keeps its construction value there, so
 * those tests rely on the values that the first test pins down.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "estab/EstabFormationEffects.h"
#include "scenario/units/ScenUnitMath.h"
#include "support/PodArchiveSupport.h"

namespace {

using unitstest::Recorder;
using unitstest::UnitsTest;

// Adds nothing to UnitsTest, but gives the stored-form fixture below a base to build on.
class UnitRecordTest : public UnitsTest {};

TEST_F(UnitRecordTest, NewUnitHasTheConstructionValues)
{
    // Created directly and not through MakeBare, so that no establishment is attached and the
    // values are those of the constructor alone.
    CPtr<ScenRealForce> unit(new ScenRealForce());
    EXPECT_EQ(unit->GetStatus(), ScenBaseForce::kStatusInactive);
    EXPECT_EQ(unit->GetFate(), ScenBaseForce::kFateNone);
    EXPECT_EQ(unit->GetFateTime(), ZRDateTime(0));
    EXPECT_EQ(unit->GetLocation(), ZRPoint<int32_t>(-1, -1));
    EXPECT_EQ(unit->GetDeployment(), 2);
    EXPECT_EQ(unit->GetFormationType(), 12);
    EXPECT_EQ(unit->GetUnitFrontage(), 300);
    EXPECT_EQ(unit->GetUnitDepth(), 300);
    for (CPodFloat one : {unit->GetStrength(), unit->GetCohesion(), unit->GetOwnStaffQuality(),
                          unit->GetInitialAmmoLevel(), unit->GetInitialFuelLevel(), unit->GetInitialBasicsLevel()})
        EXPECT_EQ(one, CPodFloat(1));
    for (CPodFloat half : {unit->GetMorale(), unit->GetExperience(), unit->GetTraining(), unit->GetFitness(),
                           unit->GetAggression(), unit->GetStubbornness()})
        EXPECT_EQ(half, CPodFloat(0.5));
    // The present levels start at 0 while the initial levels above start at 1. Loading an older
    // stored form shows the same difference.
    for (CPodFloat zero : {unit->GetFacing(), unit->GetSpeed(), unit->GetFatiguePoints(), unit->GetAFVLevel(),
                           unit->GetEquipmentLevel(), unit->GetAmmoLevel(), unit->GetBasicsLevel()})
        EXPECT_EQ(zero, CPodFloat());
    EXPECT_EQ(unit->GetPersonnel(), 0);
    EXPECT_TRUE(unit->IsDisplayChanged());
    // A reference never set is null, not unresolved.
    EXPECT_FALSE(unit->HasNoEstab());
    EXPECT_EQ(unit->GetEstabForce(), nullptr);
    for (int i = 0; i < ScenRealForce::kDateCount; ++i)
        EXPECT_EQ(unit->GetDate(i), ZRDateTime(0));
    EXPECT_EQ(unit->GetStoredPoint(), ZRPoint<int32_t>(-1, -1));
    EXPECT_EQ(unit->GetStoredVisibilityRange(), -1);
    EXPECT_EQ(unit->GetBombardAmmoLevel(), CPodFloat(-1));
}

TEST_F(UnitRecordTest, SettersClampPersonnelFatigueAndMorale)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(-5);
    EXPECT_EQ(unit->GetPersonnel(), 0);
    EXPECT_EQ(unit->GetStrength(), CPodFloat());
    unit->SetPersonnel(300);
    // The establishment has 600 men, so 300 give a strength of one half.
    EXPECT_EQ(unit->GetStrength(), CPodFloat(0.5));
    // Fatigue is kept as points, 1000 to the whole, and stops at 900. A level of 0.95 would be 950
    // points, so it is cut and reads back as 0.9.
    unit->SetFatigue(CPodFloat(0.95));
    EXPECT_EQ(unit->GetFatiguePoints(), CPodFloat(900));
    EXPECT_EQ(unit->GetFatigue(), CPodFloat(0.9));
    unit->SetFatiguePoints(CPodFloat(-3));
    EXPECT_EQ(unit->GetFatiguePoints(), CPodFloat());
    unit->SetMorale(CPodFloat());
    // Morale never reaches 0: the floor is raw 205, and 205 / 4096 is about 0.05.
    EXPECT_EQ(unit->GetMorale().GetRaw(), 205);
    unit->SetMorale(CPodFloat(1.5));
    EXPECT_EQ(unit->GetMorale(), CPodFloat(1));
}

TEST_F(UnitRecordTest, EstablishmentsWithoutPersonnelOrTotalsGiveZero)
{
    // With an establishment of 0 men there is nothing to divide by. The strength and both
    // proportions must come out as 0, while the 40 men themselves are kept.
    EstabForce* empty = AddNew<EstabForce>();
    empty->SetPersonnel(0);
    ScenRealForce* unit = MakeBare(empty);
    unit->SetPersonnel(40);
    EXPECT_EQ(unit->GetPersonnel(), 40);
    EXPECT_EQ(unit->GetStrength(), CPodFloat());
    EXPECT_EQ(unit->GetEquipmentProportion(), CPodFloat());
    EXPECT_EQ(unit->GetSupplyProportion(), CPodFloat());
}

TEST_F(UnitRecordTest, LargeForcesKeepTheirFigures)
{
    EstabForce* army = AddNew<EstabForce>();
    // 600000 x 4096 is about 2.46 billion, more than a signed 32-bit number can hold, so the ratio
    // behind the strength needs a wider intermediate value.
    army->SetPersonnel(600000);
    army->SetInfantryValue(30000);
    ScenRealForce* unit = MakeBare(army);
    unit->SetPersonnel(600000);
    EXPECT_EQ(unit->GetStrength(), CPodFloat(1));
    // A 16-bit figure above its range stops at 32767.
    unit->SetPersonnel(1200000);
    // At a strength of 2 the infantry value would be 30000 x 2 = 60000. It has to stop at the
    // 16-bit limit and must not wrap to a negative number.
    EXPECT_EQ(unit->GetStrength(), CPodFloat(2));
    EXPECT_EQ(unit->GetInfantryValue(), 32767);
    // Results in range are as before.
    unit->SetPersonnel(300000);
    EXPECT_EQ(unit->GetInfantryValue(), 15000);
    EXPECT_EQ(unitmath::WholeTimes(600000, CPodFloat(0.5)), 300000);
    EXPECT_EQ(unitmath::ScaledRatio(1200000, 600000), CPodFloat(2));
}

TEST_F(UnitRecordTest, FootprintMovesAtMost133PerStep)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    unit->SetPersonnel(600);
    // A new unit is 300 wide, so the first two calls give 300 - 133 = 167 and 167 - 133 = 34. The
    // third needs only 14 more to reach the target of 20, and the fourth shows that it stays
    // there.
    for (int expected : {167, 34, 20, 20}) {
        unit->SetFootprintForFormation(1, true);
        EXPECT_EQ(unit->GetUnitFrontage(), expected);
    }
    // Types 10, 11 and 12 give the footprint of type 8.
    ScenRealForce* vee = MakeBare(estab.alliedInfantry);
    vee->SetPersonnel(600);
    vee->SetFootprintForFormation(8, true);
    for (int type : {10, 11, 12}) {
        // A call moves on from the present size, so each type needs a new unit that starts from
        // the same footprint as the one it is compared with.
        ScenRealForce* other = MakeBare(estab.alliedInfantry);
        other->SetPersonnel(600);
        other->SetFootprintForFormation(type, true);
        EXPECT_EQ(other->GetUnitFrontage(), vee->GetUnitFrontage()) << type;
        EXPECT_EQ(other->GetUnitDepth(), vee->GetUnitDepth()) << type;
    }
}

TEST_F(UnitRecordTest, CombatPowerRules)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    // No men have been set yet, and a unit without men has no power.
    EXPECT_EQ(unit->GetCombatPower(), CPodFloat());
    unit->SetPersonnel(600);
    const CPodFloat infantry = unit->GetCombatPower();
    EXPECT_GT(infantry, CPodFloat());

    // A Base has half the power of an otherwise equal unit.
    auto makeType = [&](int combatClass) {
        // The two types built here differ in nothing but their combat class, so a difference in
        // power can come only from that.
        EstabForce* type = AddNew<EstabForce>();
        type->SetPersonnel(600);
        type->SetUnitEquipment(estab.rifle, 450);
        type->SetCombatClass(combatClass);
        type->ComputeFigures();
        ScenRealForce* unit = MakeBare(type);
        unit->SetPersonnel(600);
        return unit;
    };
    ScenRealForce* base = makeType(ScenBaseForce::kCategoryBase);
    ScenRealForce* line = makeType(ScenBaseForce::kCategoryLine);
    // Without this check the comparison below would also pass with both powers at 0.
    EXPECT_GT(line->GetCombatPower(), CPodFloat());
    // Raw values are halved as whole numbers, so an odd raw value loses its last half.
    EXPECT_EQ(base->GetCombatPower().GetRaw(), line->GetCombatPower().GetRaw() / 2);
}

TEST_F(UnitRecordTest, ArmourFactorJumpsBetween140And141)
{
    ScenRealForce* unit = MakeBare(estab.alliedArmour);
    unit->SetPersonnel(90);
    unit->SetAFVLevel(CPodFloat());
    // Power with no armour at all, the unit that the factors below are measured in.
    const int32_t base = unit->GetCombatPower().GetRaw();
    ASSERT_GT(base, 0);
    // The AFV level that brings the armour value to a given figure.
    auto levelFor = [&](int armour) {
        // Tries levels from 0 to just under 4 in the smallest step, 1 / 4096. The unit is left at
        // the level that matched, and the callers depend on this: they read the combat power
        // straight after the search. If nothing matches the result is -1 and the assertion stops
        // the test.
        for (int32_t raw = 0; raw < 4 * 4096; ++raw) {
            unit->SetAFVLevel(CPodFloat::FromRaw(raw));
            if (unit->GetArmourValue() == armour)
                return raw;
        }
        return -1;
    };
    ASSERT_GE(levelFor(140), 0);
    // Must be read before the next search, which changes the AFV level again.
    const int32_t at140 = unit->GetCombatPower().GetRaw();
    ASSERT_GE(levelFor(141), 0);
    const int32_t at141 = unit->GetCombatPower().GetRaw();
    // Within the rounding of the 12-bit fractions.
    EXPECT_NEAR(at140, base * 2, base / 1024);
    // The factor is 2 at an armour value of 140 and 2 + 141 / 450, about 2.313, at 141. The gap of
    // 0.313 is what the last check asks for when it wants more than a quarter of the base.
    EXPECT_NEAR(at141, base * (2 + 141.0 / 450), base / 1024);
    EXPECT_GT(at141 - at140, base / 4);
}

TEST_F(UnitRecordTest, StatusNoticeOnlyInTheEditor)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    Recorder recorder;
    unit->Attach(&recorder);
    document.editor = false;
    unit->SetStatus(ScenBaseForce::kStatusOnMap);
    EXPECT_TRUE(recorder.codes.empty());
    document.editor = true;
    unit->SetStatus(ScenBaseForce::kStatusReinforcement);
    // Two status changes but one notice: the change made outside the editor stays silent.
    ASSERT_EQ(recorder.codes.size(), 1u);
    EXPECT_EQ(recorder.codes[0], kNotifyUnitStatusSet);
    EXPECT_EQ(recorder.arguments[0], unit);
    // The recorder is a local variable, so it has to be detached before it goes out of scope.
    unit->Detach(&recorder);
}

// The record alone: the part of a unit's stored form that every unit shares.
struct RecordPart : CPodStorable {
    explicit RecordPart(ScenBaseForce& unit) : unit(unit) {}
    // Naming the class turns off the virtual call, so the fields that ScenRealForce adds are not
    // written and the byte counts cover the shared record alone.
    void Serialise(CPodArchive& archive) override { unit.ScenBaseForce::Serialise(archive); }
    ScenBaseForce& unit;
};

class StoredFormTest : public UnitRecordTest {
protected:
    // The values set here differ from those of a new unit, so a field that was not loaded shows up
    // in the comparison.
    ScenRealForce* Filled()
    {
        ScenRealForce* unit = MakeBare(estab.alliedArmour);
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        unit->SetFate(ScenBaseForce::kFateSurrendered);
        unit->SetFateTime(ZRDateTime(5000));
        unit->SetFacing(CPodFloat(1.25));
        unit->SetPersonnel(45);
        unit->SetMorale(CPodFloat(0.7));
        unit->SetFormationType(5);
        unit->SetUnitFrontage(410);
        unit->SetEquipmentLevel(CPodFloat(0.75));
        unit->SetAmmoLevel(CPodFloat(0.6));
        unit->SetInitialAmmoLevel(CPodFloat(0.3));
        unit->SetInitialBasicsLevel(CPodFloat(0.2));
        return unit;
    }
};

TEST_F(StoredFormTest, RecordRoundTripsAtEachVersion)
{
    struct Case {
        int32_t version;
        size_t bytes;
        bool equipmentLevel;
        bool initialLevels;
    };
    // estab (8) + 4 bytes + time (4) + point (8) + 2 floats + 2 bytes + 2 ints + 2 bytes + float + int +
    // 13 floats, then the optional level, three levels and three initial levels.
    const size_t common = 8 + 2 + 4 + 8 + 8 + 2 + 8 + 2 + 4 + 4 + 13 * 4 + 3 * 4;
    // The common part comes to 114 bytes, so the three versions take 130, 126 and 114. Version 147
    // has the initial levels but not the equipment level, and version 117 has neither.
    for (const Case& c : {Case{163, common + 4 + 12, true, true}, Case{147, common + 12, false, true},
                          Case{117, common, false, false}}) {
        ScenRealForce* unit = Filled();
        RecordPart record(*unit);
        const std::vector<uint8_t> bytes = podtest::StoreBytes(record, c.version, &db);
        EXPECT_EQ(bytes.size(), c.bytes) << c.version;
        // A new unit for each version, so that nothing loaded in an earlier round can stand in for
        // a missing field.
        CPtr<ScenRealForce> copy(new ScenRealForce());
        RecordPart copyRecord(*copy);
        EXPECT_EQ(podtest::LoadBytes(copyRecord, bytes, c.version, &db), 0u) << c.version;
        EXPECT_EQ(copy->GetEstabForce(), estab.alliedArmour);
        EXPECT_EQ(copy->GetStatus(), ScenBaseForce::kStatusOnMap);
        EXPECT_EQ(copy->GetFate(), ScenBaseForce::kFateSurrendered);
        EXPECT_EQ(copy->GetFateTime(), ZRDateTime(5000));
        EXPECT_EQ(copy->GetFacing(), CPodFloat(1.25));
        EXPECT_EQ(copy->GetPersonnel(), 45);
        EXPECT_EQ(copy->GetStrength(), unit->GetStrength());
        EXPECT_EQ(copy->GetMorale(), CPodFloat(0.7));
        EXPECT_EQ(copy->GetFormationType(), 5);
        EXPECT_EQ(copy->GetUnitFrontage(), 410);
        EXPECT_EQ(copy->GetAmmoLevel(), CPodFloat(0.6));
        // When the version leaves the level out, the copy keeps the 0 it was constructed with, not
        // the 0.75 of the stored unit.
        EXPECT_EQ(copy->GetEquipmentLevel(), c.equipmentLevel ? CPodFloat(0.75) : CPodFloat()) << c.version;
        // Here the construction value is 1, so a unit from an older form counts as having started
        // with full supplies.
        EXPECT_EQ(copy->GetInitialAmmoLevel(), c.initialLevels ? CPodFloat(0.3) : CPodFloat(1)) << c.version;
        EXPECT_EQ(copy->GetInitialBasicsLevel(), c.initialLevels ? CPodFloat(0.2) : CPodFloat(1)) << c.version;
    }
}

TEST_F(StoredFormTest, CodesAreStoredAsOneByte)
{
    // The null establishment fixes the offsets checked below: it takes 4 bytes, where a set one
    // takes 8 and would push the status to byte 8.
    ScenRealForce* unit = MakeBare(nullptr);
    unit->SetRoutStatus(3);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*unit, 163, &db);
    // A null estab is one word; then status 4 and fate 3 as single bytes.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[5], 3);
}

TEST_F(StoredFormTest, EstabNamingAMissingEntryIsUnresolved)
{
    ScenRealForce* unit = MakeBare(estab.alliedArmour);
    std::vector<uint8_t> bytes = podtest::StoreBytes(*unit, 163, &db);
    // Point the stored id at an entry that does not exist.
    bytes[4] = 0x7F;
    // In a set reference the id follows the first word, so it starts at byte 4. Both bytes written
    // here belong to it.
    bytes[5] = 0x7F;
    CPtr<ScenRealForce> copy(new ScenRealForce());
    EXPECT_EQ(podtest::LoadBytes(*copy, bytes, 163, &db), 0u);
    // The load itself still reports 0. What tells this unit from one whose establishment was never
    // set is HasNoEstab, since the pointer is null in both cases. The figures must cope with that
    // null: the power is 0 and the movement class falls back to 1.
    EXPECT_TRUE(copy->HasNoEstab());
    EXPECT_EQ(copy->GetEstabForce(), nullptr);
    EXPECT_EQ(copy->GetCombatPower(), CPodFloat());
    EXPECT_EQ(copy->GetMovementClass(), 1);
}

} // namespace
