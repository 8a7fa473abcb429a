/*
 * Checks how a unit is stored and loaded across archive versions, and how ValidateEstab treats a
 * unit whose establishment is missing. Filled makes a unit with telltale values, StreamFor writes
 * it at a chosen version and Loaded reads the bytes into another unit. A gated field is in the
 * stream only from its own version on, so an older load must supply a default or work the value
 * out. Other tests write bad counts into the bytes, which the loader must refuse. ValidateEstab
 * depends on document.editor: the editor collects messages, a game throws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LossesFixture.h"
#include "ai/intel/FPRouteOutput.h"
#include "app/documents/GameStartupException.h"
#include "map/Map.h"
#include "platform/sound.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/PodArchiveSupport.h"

namespace {

using unitstest::LossesTest;

class RealUnitStorageTest : public LossesTest {
protected:
    void SetUp() override
    {
        LossesTest::SetUp();
        scenario->SetStartTime(ZRDateTime(5000));
        // Files from before the halt time was stored load it as one less than the current time,
        // 5999 here, so the clock has to be set before a unit is loaded.
        scenario->SetCurrentTime(ZRDateTime(6000));
    }

    // Gives many of the version-gated fields a value other than the loader's default, so a skipped
    // field shows up. The three dates differ from each other, which tells a swapped pair apart.
    ScenRealForce* Filled(EstabForce* type)
    {
        ScenRealForce* unit = MakeBare(type);
        unit->SetSide(allies);
        unit->SetDesignation("1/A");
        unit->SetName("First Company");
        unit->SetHistoryText("Raised in 1939.");
        unit->SetPersonnel(45);
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 40));
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 3));
        unit->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, 900));
        // This fixes the vehicle count at 3, from the trucks. Holdings that a test adds later do
        // not change it until the next recount.
        unit->RecountHoldings();
        unit->SetBasicsQuantity(CPodFloat(12.5));
        unit->SetPendingSupplies(3, 4, 5);
        unit->SetSupplyState(2);
        unit->SetDate(ScenRealForce::kLastResupply, ZRDateTime(4321));
        unit->SetDate(ScenRealForce::kStep, ZRDateTime(4322));
        unit->SetDate(ScenRealForce::kHalt, ZRDateTime(4323));
        unit->SetFireEventFlag(true);
        unit->AddSoftThreat(2, 40);
        unit->SetDoctrineCode(3);
        unit->GetActionHistory()->AddAction(ZRDateTime(4000), 5);
        unit->GetSOPTimes()->SetActioned(22, ZRDateTime(4100), ZRDuration(7));
        unit->GetRouteOutput()->GetPoints().PushBack(ZRPoint<int32_t>(300, 400));
        unit->GetDepot()->SetInitialAmmoLevel(CPodFloat(0.3));
        return unit;
    }

    // A stream at an older version: every stored form follows its archive's version.
    std::vector<uint8_t> StreamFor(ScenRealForce& unit, int32_t version)
    {
        return podtest::StoreBytes(unit, version, &db);
    }

    size_t Loaded(ScenRealForce& copy, const std::vector<uint8_t>& bytes, int32_t version)
    {
        return podtest::LoadBytes(copy, bytes, version, &db);
    }

    template <class T>
    size_t SizeOf(T& value, int32_t version)
    {
        return podtest::StoreBytes(value, version, &db).size();
    }

    // What the route output, depot, procedure times and history take at a version,
    // as their readers take them.
    size_t EmbeddedSize(ScenRealForce& unit, int32_t version)
    {
        // The procedure times and the history count at every version. The depot joins at 71 for a
        // base and at 77 for other units: at 76 a line unit counts none, while a base counts its
        // own.
        size_t size = SizeOf(*unit.GetSOPTimes(), version) + SizeOf(*unit.GetActionHistory(), version);
        if (version >= 84)
            size += SizeOf(*unit.GetRouteOutput(), version);
        if (version >= 77 || (version >= 71 && unit.IsBase()))
            size += SizeOf(*unit.GetDepot(), version);
        return size;
    }
};

TEST_F(RealUnitStorageTest, ResavedByteForByte)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}, {estab.truck, 4}});
    ScenRealForce* unit = Filled(type);
    const std::vector<uint8_t> bytes = podtest::StoreBytes(*unit, 163, &db);
    ScenRealForce* copy = AddNew<ScenRealForce>();
    ASSERT_EQ(Loaded(*copy, bytes, 163), 0u);
    // Equal bytes cover fields that have no check of their own, but a field missing from both
    // writer and reader would slip through, so getters are checked as well.
    EXPECT_EQ(podtest::StoreBytes(*copy, 163, &db), bytes);
    EXPECT_STREQ(copy->GetName(), "First Company");
    EXPECT_EQ(copy->GetEquipmentQuantity(estab.truck), 3);
    EXPECT_EQ(copy->GetAmmoQuantity(estab.smallArmsAmmo), 900);
    EXPECT_EQ(copy->GetPendingBasics(), 4);
    EXPECT_EQ(copy->GetSupplyState(), 2);
    EXPECT_EQ(copy->GetActionHistory()->GetCount(), 1);
    EXPECT_EQ(copy->GetSOPTimes()->GetInterval(22), ZRDuration(7));
    EXPECT_EQ(copy->GetRouteOutput()->GetPointCount(), 1);
    EXPECT_EQ(copy->GetDepot()->GetInitialAmmoLevel(), CPodFloat(0.3));
}

TEST_F(RealUnitStorageTest, EachGateAddsItsFields)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}, {estab.truck, 4}});
    ScenRealForce* unit = Filled(type);
    struct Gate {
        int32_t version;
        // The growth from one version below the gate to the gate itself, without the embedded
        // objects: 118 adds three words, so 12, and 84 adds 0 because the route output is counted
        // apart.
        size_t own; // bytes the unit's own items add at the gate
    };
    // 71 and 77: the depot (measured below); 72 the fire event flag; 80 the step
    // time; 92 supply base and entry point (null: a word each); 94 the supply
    // state; 95 the last resupply time; 103 the halt time; 118 the initial levels;
    // 121 the pending supplies; 147 the fuelled vehicle count; 148 the equipment
    // level; 152 the unit ahead (null).
    for (const Gate& g : {Gate{71, 0}, Gate{72, 1}, Gate{77, 0}, Gate{80, 4}, Gate{84, 0}, Gate{89, 0},
                          Gate{92, 8}, Gate{94, 1}, Gate{95, 4}, Gate{100, 0}, Gate{102, 0}, Gate{103, 4},
                          Gate{107, 0}, Gate{118, 12}, Gate{121, 12}, Gate{147, 4}, Gate{148, 4}, Gate{152, 4},
                          Gate{158, 0}}) {
        const std::vector<uint8_t> before = StreamFor(*unit, g.version - 1);
        const std::vector<uint8_t> at = StreamFor(*unit, g.version);
        // The embedded objects change with the version too, so their growth is measured and not
        // written down. The differences are unsigned; should an embedded form shrink, both sides
        // wrap round alike and still compare equal.
        const size_t embedded = EmbeddedSize(*unit, g.version) - EmbeddedSize(*unit, g.version - 1);
        EXPECT_EQ(at.size() - before.size(), g.own + embedded) << g.version;
        // Both sides of the gate are loaded. At 93 the supply state must fall back to 0 and at 94
        // it must be the stored 2, while the designation, doctrine code and rifles come through at
        // either version.
        for (int32_t version : {g.version - 1, g.version}) {
            ScenRealForce* copy = AddNew<ScenRealForce>();
            EXPECT_EQ(Loaded(*copy, version == g.version ? at : before, version), 0u) << version;
            EXPECT_STREQ(copy->GetDesignation(), "1/A") << version;
            EXPECT_EQ(copy->GetEquipmentQuantity(estab.rifle), 40) << version;
            EXPECT_EQ(copy->GetDoctrineCode(), 3) << version;
            EXPECT_EQ(copy->GetSupplyState(), version >= 94 ? 2 : 0) << version;
            EXPECT_EQ(copy->GetPendingFuel(), version >= 121 ? 5 : 0) << version;
            EXPECT_EQ(copy->GetDate(ScenRealForce::kLastResupply), ZRDateTime(version >= 95 ? 4321 : 0)) << version;
            EXPECT_EQ(copy->GetDate(ScenRealForce::kStep), ZRDateTime(version >= 80 ? 4322 : 0)) << version;
            EXPECT_EQ(copy->GetFireEventFlag(), version >= 72) << version;
            EXPECT_EQ(copy->GetSoftThreat(2), unit->GetSoftThreat(2)) << version;
        }
    }
}

TEST_F(RealUnitStorageTest, OlderFilesAreBroughtUpToDate)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}, {estab.truck, 4}});
    ScenRealForce* unit = Filled(type);
    ScenRealForce* ahead = MakeBare(type);
    unit->SetUnitAhead(ahead);
    unit->SetRoutStatus(1);
    // A count that the file keeps apart from the holdings.
    unit->AddEquipmentHolding(ScenUnitEquipment(estab.tank, 2));
    // The tanks came after the last recount, so the stored vehicle count is still 3 while the
    // holdings make 5. The level is set by hand, so that reading it can be told from computing it.
    unit->SetEquipmentLevel(CPodFloat(0.125));

    struct Case {
        int32_t version;
        bool unitAhead;
        int32_t fuelled;
        ZRDateTime halt;
        bool equipmentLevelKept;
    };
    // From 147 the vehicle count is read as 3; before that the load counts 3 trucks and 2 tanks,
    // making 5. The equipment level is read from 148 and computed before, and the unit ahead is
    // null before 152. Version 102 has no halt time and takes 5999.
    for (const Case& c : {Case{151, false, 3, ZRDateTime(4323), true}, Case{152, true, 3, ZRDateTime(4323), true},
                          Case{146, false, 5, ZRDateTime(4323), false}, Case{147, false, 3, ZRDateTime(4323), false},
                          Case{102, false, 5, ZRDateTime(5999), false}}) {
        ScenRealForce* copy = AddNew<ScenRealForce>();
        ASSERT_EQ(Loaded(*copy, StreamFor(*unit, c.version), c.version), 0u) << c.version;
        EXPECT_EQ(copy->GetUnitAhead(), c.unitAhead ? ahead : nullptr) << c.version;
        EXPECT_EQ(copy->GetFuelledVehicleCount(), c.fuelled) << c.version;
        EXPECT_EQ(copy->GetDate(ScenRealForce::kHalt), c.halt) << c.version;
        const CPodFloat level = c.equipmentLevelKept ? CPodFloat(0.125) : copy->ComputeEquipmentLevel();
        EXPECT_EQ(copy->GetEquipmentLevel(), level) << c.version;
    }

    // Two placeholder texts and the empty one load as an empty history; the last text comes
    // through unchanged.
    for (const char* text : {"x", "No unit history available.", "", "Kept."}) {
        unit->SetHistoryText(text);
        ScenRealForce* copy = AddNew<ScenRealForce>();
        ASSERT_EQ(Loaded(*copy, StreamFor(*unit, 163), 163), 0u);
        EXPECT_STREQ(copy->GetHistoryText(), std::string(text) == "Kept." ? "Kept." : "") << text;
    }
}

TEST_F(RealUnitStorageTest, BaseDepotsAtTheirGates)
{
    EstabForce* baseType = MakeType(200, {{estab.truck, 20}}, 5, ScenBaseForce::kCategoryBase);
    EstabForce* lineType = MakeType(90, {{estab.rifle, 80}});
    ScenRealForce* base = Filled(baseType);
    ScenRealForce* line = Filled(lineType);
    base->GetDepot()->GetDump().SetBasics(77);
    line->GetDepot()->GetDump().SetBasics(77);

    struct Case {
        ScenRealForce* unit;
        int32_t version;
        int32_t stock;
        bool isBase;
        CPodFloat level;
    };
    // Before 77 only a base has a depot, set up afresh before 89; from 119 the
    // stored levels are read.
    for (const Case& c : {Case{line, 76, 0, false, CPodFloat(1)}, Case{base, 76, 77, true, CPodFloat(1)},
                          Case{base, 70, 0, false, CPodFloat(1)}, Case{base, 89, 77, true, CPodFloat(0.3)},
                          Case{base, 163, 77, true, CPodFloat(0.3)}, Case{line, 163, 77, false, CPodFloat(0.3)}}) {
        // A base at 70 has no depot in its stream, so the copy ends with no stock and no base. At
        // 76 the base's depot is read with its stock of 77, while the line unit's is not written
        // yet.
        ScenRealForce* copy = AddNew<ScenRealForce>();
        ASSERT_EQ(Loaded(*copy, StreamFor(*c.unit, c.version), c.version), 0u) << c.version;
        ScenDepot* depot = copy->GetDepot();
        EXPECT_EQ(depot->GetDump().GetBasics(), c.stock) << c.version;
        EXPECT_EQ(depot->GetBase(), c.isBase ? copy : nullptr) << c.version;
        if (c.unit == base) {
            EXPECT_EQ(depot->GetInitialAmmoLevel(), c.version < 89 && c.version >= 71 ? CPodFloat(1) : c.level)
                << c.version;
        }
    }

    // Storing changes nothing: a base whose depot names no base keeps it so.
    base->GetDepot()->SetBase(nullptr);
    // Version 76 does not write a line unit's depot at all, and storing must still leave the base
    // that it names alone.
    line->GetDepot()->SetBase(line);
    podtest::StoreBytes(*base, 163, &db);
    podtest::StoreBytes(*line, 76, &db);
    EXPECT_EQ(base->GetDepot()->GetBase(), nullptr);
    EXPECT_EQ(line->GetDepot()->GetBase(), line);
    // A line unit loaded over one whose depot names a base has it reset.
    ScenRealForce* copy = AddNew<ScenRealForce>();
    copy->GetDepot()->SetBase(copy);
    ASSERT_EQ(Loaded(*copy, StreamFor(*line, 163), 163), 0u);
    EXPECT_EQ(copy->GetDepot()->GetBase(), nullptr);
    // The stock is 0 here although the same line unit gave 77 at this version above, before either
    // depot was given a base.
    EXPECT_EQ(copy->GetDepot()->GetDump().GetBasics(), 0);
}

TEST_F(RealUnitStorageTest, NegativeHoldingsAreBadData)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}});
    for (bool ammo : {false, true}) {
        ScenRealForce* unit = Filled(type);
        if (ammo)
            unit->GetAmmoList()[0].SetQuantity(-1);
        else
            unit->GetEquipmentList()[0].SetQuantity(-1);
        ScenRealForce* copy = AddNew<ScenRealForce>();
        EXPECT_THROW(Loaded(*copy, podtest::StoreBytes(*unit, 163, &db), 163), CPodBadDataException) << ammo;
    }
}

// The nth stored word that holds the value, replaced: the value is chosen so
// that only the words meant have it.
void ReplaceWord(std::vector<uint8_t>& bytes, int32_t from, int32_t to, int nth = 0)
{
    // Steps by single bytes, because one-byte fields leave later words at odd offsets, and memcpy
    // reads those without needing alignment. Adding 4 to the offset, not taking it off the size,
    // keeps short input from wrapping below zero.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        int32_t word = 0;
        std::memcpy(&word, &bytes[at], 4);
        // The counter goes down only on a match, thanks to the order of the two conditions: with
        // nth = 1 the first match is passed over and the second replaced.
        if (word == from && nth-- == 0) {
            std::memcpy(&bytes[at], &to, 4);
            return;
        }
    }
    // Without this, a value that was not found would leave the bytes as they were and the caller
    // would test nothing.
    ADD_FAILURE() << "no word " << from;
}

// Counts no program writes, refused with what is wrong before any sum can
// overflow: each item up to the largest whole number of the fixed-point form,
// men the same, frontage and depth up to the longest map side.
TEST_F(RealUnitStorageTest, CountsAndExtentsBeyondTheirBoundsAreBadData)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}});
    // The fields are stored with this number first, so that a search of the bytes finds the field
    // under test; the value to be tried then takes its place.
    constexpr int32_t kMarker = 0x1A2B3C;
    // Limits are tried at the edge: kMaxHeldCount and Map::kMaxSide themselves load, and for
    // equipment the next number up is refused.
    const struct {
        const char* what;
        int32_t value;
        bool refused;
    } cases[] = {
        {"equipment", ScenBaseForce::kMaxHeldCount, false}, {"equipment", ScenBaseForce::kMaxHeldCount + 1, true},
        {"equipment", INT32_MAX, true},                     {"ammo", ScenBaseForce::kMaxHeldCount, false},
        {"ammo", INT32_MAX, true},                          {"men", -1, true},
        {"men", INT32_MAX, true},                           {"men", ScenBaseForce::kMaxHeldCount, false},
        {"frontage", -1, true},                             {"frontage", INT32_MAX, true},
        {"frontage", Map::kMaxSide, false},                 {"depth", 10000000, true},
        {"vehicle count", -5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        ScenRealForce* unit = Filled(type);
        const std::string what = c.what;
        if (what == "equipment")
            unit->GetEquipmentList()[0].SetQuantity(kMarker);
        else if (what == "ammo")
            unit->GetAmmoList()[0].SetQuantity(kMarker);
        else if (what == "men")
            unit->SetPersonnel(kMarker);
        else if (what == "frontage")
            unit->SetUnitFrontage(kMarker);
        else if (what == "depth")
            unit->SetUnitDepth(kMarker);
        else
            unit->GetEquipmentList()[1].SetQuantity(kMarker);
        unit->RecountHoldings();
        std::vector<uint8_t> bytes = podtest::StoreBytes(*unit, 163, &db);
        // The trucks' count follows their holding.
        ReplaceWord(bytes, kMarker, c.value, what == "vehicle count" ? 1 : 0);
        ScenRealForce* copy = AddNew<ScenRealForce>();
        if (c.refused) {
            try {
                Loaded(*copy, bytes, 163);
                ADD_FAILURE() << "accepted";
            } catch (const CPodBadDataException& e) {
                // A search with rfind from position 0 can match only at the start, so this tests
                // the prefix and leaves the wording after it free.
                EXPECT_EQ(std::string(e.what()).rfind("Database is corrupt: a unit", 0), 0u) << e.what();
            }
        } else {
            EXPECT_EQ(Loaded(*copy, bytes, 163), 0u);
        }
    }
}

// The sums over many holdings stop at the end of 32 bits instead of wrapping
// round to negative totals.
TEST_F(RealUnitStorageTest, HoldingsSumsStopAtTheEndOfTheirRange)
{
    EstabForce* type = MakeType(90, {{estab.rifle, 80}, {estab.truck, 4}});
    ScenRealForce* unit = MakeBare(type);
    unit->SetPersonnel(ScenBaseForce::kMaxHeldCount);
    // The sum of 5000 equal holdings passes INT32_MAX once each is over 429496, and the expected
    // totals rest on kMaxHeldCount being above that.
    for (int i = 0; i < 5000; ++i) {
        unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, ScenBaseForce::kMaxHeldCount));
        unit->AddAmmoHolding(ScenUnitAmmo(estab.smallArmsAmmo, ScenBaseForce::kMaxHeldCount));
    }
    unit->RecountHoldings();
    EXPECT_EQ(unit->GetNonAFVCount(), INT32_MAX);
    EXPECT_EQ(unit->GetAmmoTotal(), INT32_MAX);
    EXPECT_EQ(unit->GetHoldingsCount(), INT32_MAX);
    EXPECT_GE(unit->GetAmmoLevel(), CPodFloat());
}

class ValidateEstabTest : public RealUnitStorageTest {
protected:
    // A unit whose stored establishment names an entry that the database lacks.
    ScenRealForce* WithMissingEstab()
    {
        ScenRealForce* unit = Filled(estab.alliedSection);
        std::vector<uint8_t> bytes = podtest::StoreBytes(*unit, 163, &db);
        // These bytes lie in the stored establishment reference. The load still succeeds and
        // leaves the unit without an establishment; dealing with that is left to ValidateEstab.
        bytes[4] = 0x7F;
        bytes[5] = 0x7F;
        ScenRealForce* copy = AddNew<ScenRealForce>();
        EXPECT_EQ(Loaded(*copy, bytes, 163), 0u);
        EXPECT_TRUE(copy->HasNoEstab());
        return copy;
    }
};

TEST_F(ValidateEstabTest, TheEditorSubstitutesTheDefault)
{
    document.editor = true;
    // The default comes from the pick lists, so they are built before ValidateEstab runs. The axis
    // lists are not rebuilt here, and the axis unit below finds no default.
    allies->RebuildEstabPickLists();
    ASSERT_NE(allies->PickDefaultEstab(), nullptr);
    ScenRealForce* unit = WithMissingEstab();
    std::vector<std::string> messages;
    // In the editor the message goes into the list and the call returns. The unit gets the default
    // establishment and loses its old holdings, basics and fuel.
    unit->ValidateEstab(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "First Company ( ID = " + std::to_string(unit->GetObjectID()) +
                               " ) had an invalid Estab. Default Estab substituted.");
    EXPECT_NE(unit->GetEstabForce(), nullptr);
    EXPECT_TRUE(unit->GetEquipmentList().empty());
    EXPECT_TRUE(unit->GetAmmoList().empty());
    EXPECT_EQ(unit->GetBasicsQuantity(), CPodFloat());
    EXPECT_EQ(unit->GetFuelQuantity(), CPodFloat());

    // Without a default nothing is substituted and the message says so by omission.
    ScenRealForce* other = WithMissingEstab();
    other->SetSide(axis);
    messages.clear();
    other->ValidateEstab(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "First Company ( ID = " + std::to_string(other->GetObjectID()) + " ) had an invalid Estab.");
    EXPECT_EQ(other->GetEstabForce(), nullptr);

    // A unit made with no establishment at all gets other wording than one whose establishment is
    // invalid.
    ScenRealForce* none = MakeBare(nullptr);
    none->SetName("Nobody");
    messages.clear();
    none->ValidateEstab(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 9), "Nobody ( ");
    EXPECT_NE(messages[0].find(" ) had no Estab."), std::string::npos);
}

TEST_F(ValidateEstabTest, AGameStopsWithTheException)
{
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    // Empties the log, so that what it holds at the end was added after this point.
    platform::TakeSoundLog();
    ScenRealForce* unit = WithMissingEstab();
    try {
        unit->ValidateEstab(nullptr);
        FAIL() << "no exception";
    } catch (const GameStartupException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "First Company ( ID = " + std::to_string(unit->GetObjectID()) + " ) had an invalid Estab.");
        const GameStartupException copy = e;
        EXPECT_STREQ(copy.what(), e.what());
    }
    EXPECT_FALSE(platform::TakeSoundLog().empty());
    // The holdings are gone although the call threw, so they are cleared before the exception
    // leaves.
    EXPECT_TRUE(unit->GetEquipmentList().empty());
}

TEST_F(ValidateEstabTest, AValidEstablishmentRebuildsTheHoldings)
{
    EstabForce* type = MakeType(30, {{estab.rifle, 12}, {estab.truck, 2}}, 0, ScenBaseForce::kCategoryBase);
    ScenRealForce* unit = MakeHolding(type, 15, {{estab.tank, 4}});
    // Strength 0.5 of an establishment of 15 men.
    type->SetPersonnel(15);
    // Strength was fixed as 15 / 30 = 0.5 when the unit was made and does not follow the type's
    // new figure of 15 men; worked out afresh it would be 1.
    ASSERT_EQ(unit->GetStrength(), CPodFloat(0.5));
    ZRRandom::SetFlag(false);
    unit->ValidateEstab(nullptr);
    // 15 x 0.5 = 7.5 rounds half up.
    EXPECT_EQ(unit->GetPersonnel(), 8);
    // Holdings are refilled from the type: the tanks, which it does not list, go entirely, and the
    // rifles, which it does, come in.
    EXPECT_EQ(unit->GetEquipmentQuantity(estab.tank), 0);
    EXPECT_FALSE(unit->HasEquipment(estab.tank, true));
    EXPECT_GT(unit->GetEquipmentQuantity(estab.rifle), 0);
    EXPECT_EQ(unit->GetDepot()->GetBase(), unit);
    // A game sets the flag for the fitting only.
    EXPECT_FALSE(ZRRandom::GetFlag());

    // Men in 64 bits: an army of three million at full strength keeps them all.
    EstabForce* army = MakeType(3000000, {});
    // Full strength is raw 4096, and 3000000 x 4096 is 12288000000, past 32 bits, so a narrow
    // product would lose men.
    ScenRealForce* large = MakeHolding(army, 3000000, {});
    ASSERT_EQ(large->GetStrength(), CPodFloat(1));
    large->ValidateEstab(nullptr);
    EXPECT_EQ(large->GetPersonnel(), 3000000);

    // The editor seeds the generator once and leaves the flag set.
    document.editor = true;
    ZRRandom::SetSeed(1);
    unit->ValidateEstab(nullptr);
    EXPECT_TRUE(ZRRandom::GetFlag());
    EXPECT_EQ(ZRRandom::GetSeed(), 131313);
    // A different seed shows whether the second call seeds again: 131313 would come back instead
    // of 2.
    ZRRandom::SetSeed(2);
    unit->ValidateEstab(nullptr);
    EXPECT_EQ(ZRRandom::GetSeed(), 2);
    // The flag is shared state that outlasts the test, so it is cleared for those that follow.
    ZRRandom::SetFlag(false);
}

} // namespace
