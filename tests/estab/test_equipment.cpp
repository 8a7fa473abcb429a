/*
 * Checks equipment records in memory, in their stored bytes and in their links to each other.
 * Records are added to one in-memory database per test, linked by setters, then walked, stored,
 * reloaded or deleted. Expected bytes are assembled by hand from a common equipment part followed
 * by the fields of the kind, so a change in field order shows up even where storing and loading
 * still agree. References are resolved through the database, which is why tests that load links
 * pass it along.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabExceptions.h"
#include "estab/EstabForce.h"
#include "estab/EstabRadio.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/base/ZRImage.h"
#include "support/PodArchiveSupport.h"

using namespace estabtest;

namespace {

class EquipmentTest : public EstabTest {
protected:
    // The local CPtr is released on return, so the plain pointer handed back relies on the
    // database's hold on the record.
    template <class T>
    T* Add(const char* name)
    {
        CPtr<T> record(new T());
        record->SetName(name);
        m_database.Add(record.Get());
        return record.Get();
    }

    CPodDatabase m_database;
};

// The equipment part of a record with default fields and the given name.
Bytes DefaultEquipmentPart(const char* name)
{
    // In order: name, description, picture, picture file name, four size values, crew, reliability
    // and the number of armaments. With a one-letter name that is 45 bytes.
    Bytes out;
    Text(out, name);
    Text(out, "");
    Word(out, 0);
    Text(out, "");
    for (int i = 0; i < 4; ++i)
        Raw(out, CPodFloat(1.0));
    Word(out, 0);
    Raw(out, CPodFloat(1.0));
    // The armament count comes last, so a test can cut these four bytes off and append a count and
    // lines of its own.
    Word(out, 0);
    return out;
}

TEST_F(EquipmentTest, ClassesAreRegisteredUnderTheirNumbers)
{
    // Class number, name, number of the parent class (-1 for the root) and whether it is abstract.
    // The numbers are written into stored references, so changing one would break existing files.
    struct Row {
        int32_t number;
        const char* name;
        int32_t parent;
        bool isAbstract;
    };
    for (const Row r : {Row{45, "Estab", -1, true}, Row{47, "EstabEquipment", 45, true},
                        Row{48, "EstabForce", 45, false}, Row{50, "EstabNation", 45, false},
                        Row{52, "EstabRadio", 47, false}, Row{54, "EstabService", 45, false},
                        Row{55, "EstabSide", 45, false}, Row{56, "EstabAmmo", 45, false},
                        Row{57, "EstabVehicle", 47, false}, Row{58, "EstabWeapon", 47, false}}) {
        const CPodClass* record = CPodClassRegistry::Get().GetClass(r.number);
        ASSERT_NE(record, nullptr) << r.number;
        EXPECT_STREQ(record->GetName(), r.name);
        EXPECT_EQ(record->GetParentNumber(), r.parent);
        EXPECT_EQ(record->IsAbstract(), r.isAbstract);
        // An abstract class yields null from Create, and a concrete one yields an object that
        // reports the number it was registered under.
        CPtr<CPodPersistent> made(record->Create());
        EXPECT_EQ(made.Get() == nullptr, r.isAbstract) << r.name;
        if (made) {
            EXPECT_EQ(made->GetClassNumber(), r.number);
        }
    }
}

TEST_F(EquipmentTest, NewItemDefaults)
{
    EstabVehicle truck;
    const EstabEquipmentSize size = truck.GetSize();
    EXPECT_EQ(size.GetLength(), CPodFloat(1.0));
    EXPECT_EQ(size.GetHeight(), CPodFloat(1.0));
    EXPECT_EQ(size.GetWidth(), CPodFloat(1.0));
    EXPECT_EQ(size.GetWeight(), CPodFloat(1.0));
    EXPECT_EQ(truck.GetCrew(), 0);
    EXPECT_EQ(truck.GetReliability(), CPodFloat(1.0));
    EXPECT_TRUE(truck.GetSubEquipment().empty());
    EXPECT_EQ(truck.GetPicture(), nullptr);
}

// Every kind of item answers whether it is a vehicle or a weapon as a cast
// would, through either constness and for no item at all.
TEST_F(EquipmentTest, OnlyAVehicleIsAVehicleAndOnlyAWeaponAWeapon)
{
    // The null entry is for the static forms, which must answer null for it. The member forms need
    // an object and are skipped.
    EstabEquipment* items[] = {Add<EstabVehicle>("truck"), Add<EstabWeapon>("rifle"), Add<EstabRadio>("set"), nullptr};
    for (EstabEquipment* item : items) {
        SCOPED_TRACE(item ? item->GetKindName() : "none");
        EXPECT_EQ(EstabEquipment::VehicleOf(item), dynamic_cast<EstabVehicle*>(item));
        EXPECT_EQ(EstabEquipment::WeaponOf(item), dynamic_cast<EstabWeapon*>(item));
        if (!item)
            continue;
        EXPECT_EQ(static_cast<const EstabEquipment*>(item)->AsVehicle(), dynamic_cast<const EstabVehicle*>(item));
        EXPECT_EQ(static_cast<const EstabEquipment*>(item)->AsWeapon(), dynamic_cast<const EstabWeapon*>(item));
    }
    // Called through a non-const pointer, unlike the checks in the loop.
    EXPECT_NE(items[0]->AsVehicle(), nullptr);
    EXPECT_NE(items[1]->AsWeapon(), nullptr);
}

TEST_F(EquipmentTest, SetSubEquipmentKeepsOneLinePerItem)
{
    EstabVehicle* tank = Add<EstabVehicle>("tank");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabWeapon* mg = Add<EstabWeapon>("mg");
    tank->SetSubEquipment(gun, 2);
    // A second call for the same item replaces the quantity: the result is 3, not 2 + 3, and still
    // one line.
    tank->SetSubEquipment(gun, 3);
    ASSERT_EQ(tank->GetSubEquipment().size(), 1u);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(gun), 3);
    tank->SetSubEquipment(mg, 1);
    // A quantity of 0 removes the line, so no line with nothing on it is kept.
    tank->SetSubEquipment(gun, 0);
    ASSERT_EQ(tank->GetSubEquipment().size(), 1u);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(gun), 0);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(mg), 1);

    // Removing an item that is not listed is no change and must not mark the record as changed.
    const int32_t counter = tank->GetChangeCounter();
    tank->SetSubEquipment(gun, 0);
    EXPECT_EQ(tank->GetChangeCounter(), counter);
    EXPECT_EQ(tank->GetSubEquipment().size(), 1u);
}

// The walk leaves out the starting item and goes down into an item before moving on to the next
// line. Each quantity is multiplied by those above it: 2 tanks with 3 mg each give 6 at depth 2.
// The carrier's own mg is reported apart at depth 1, so the same item may be visited more than
// once.
TEST_F(EquipmentTest, WalkMultipliesQuantitiesToAnyDepth)
{
    EstabVehicle* carrier = Add<EstabVehicle>("carrier");
    EstabVehicle* tank = Add<EstabVehicle>("tank");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabWeapon* mg = Add<EstabWeapon>("mg");
    carrier->SetSubEquipment(tank, 2);
    carrier->SetSubEquipment(mg, 1);
    tank->SetSubEquipment(gun, 1);
    tank->SetSubEquipment(mg, 3);

    std::vector<std::tuple<std::string, int, int>> seen;
    carrier->WalkArmaments([&](EstabEquipment& item, int quantity, int depth) {
        seen.emplace_back(item.GetName(), quantity, depth);
        // Returning true lets the walk go on.
        return true;
    });
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"tank", 2, 1}, {"gun", 2, 2}, {"mg", 6, 2}, {"mg", 1, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(carrier->HasArmamentCycle());
}

// The check follows the armaments of the item being mounted at any depth. Tank carries trailer and
// trailer carries gun, so mounting tank on gun would close a loop even though the two are not
// directly linked.
TEST_F(EquipmentTest, MountingAnItemOnItselfOrItsCarrierIsRefused)
{
    EstabVehicle* tank = Add<EstabVehicle>("tank");
    EstabVehicle* trailer = Add<EstabVehicle>("trailer");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    tank->SetSubEquipment(trailer, 1);
    trailer->SetSubEquipment(gun, 1);
    EXPECT_THROW(tank->SetSubEquipment(tank, 1), EstabArmamentCycleException);
    // The refusal has to come before anything is altered: the gun keeps an empty list and an
    // unchanged counter.
    const int32_t counter = gun->GetChangeCounter();
    EXPECT_THROW(gun->SetSubEquipment(tank, 1), EstabArmamentCycleException);
    EXPECT_TRUE(gun->GetSubEquipment().empty());
    EXPECT_EQ(gun->GetChangeCounter(), counter);
    // changing or removing an existing line is never a new cycle
    tank->SetSubEquipment(trailer, 4);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(trailer), 4);
}

// Loading does not check for cycles, so the walks have to find one themselves. The stored form of
// b is rebuilt with a line naming a, giving a loop of two.
TEST_F(EquipmentTest, CycleReadFromAFileStopsEveryWalk)
{
    EstabVehicle* a = Add<EstabVehicle>("a");
    EstabVehicle* b = Add<EstabVehicle>("b");
    a->SetSubEquipment(b, 1);
    // a damaged file: b's armaments name a, though the setter refuses that
    Bytes bytes = podtest::StoreBytes(*b, 139);
    const size_t equipmentPart = DefaultEquipmentPart("b").size();
    Bytes armed = DefaultEquipmentPart("b");
    // Cuts off the zero count, after which one line is written: class number and object ID of a,
    // then the quantity 1.
    armed.resize(equipmentPart - 4);
    Word(armed, 1);
    Word(armed, a->GetClassNumber());
    Word(armed, a->GetObjectID());
    Word(armed, 1);
    // The offset holds because b still has default equipment fields, so its stored part is as long
    // as the default one.
    armed.insert(armed.end(), bytes.begin() + equipmentPart, bytes.end()); // the vehicle's own fields
    EXPECT_EQ(podtest::LoadBytes(*b, armed, 139, &m_database), 0u);
    // Makes sure that the loop really exists before the walks are tried on it.
    ASSERT_EQ(b->GetSubEquipmentQuantity(a), 1);

    EXPECT_TRUE(a->HasArmamentCycle());
    EXPECT_TRUE(b->HasArmamentCycle());
    try {
        int visits = 0;
        // The limit of 1000 ends a walk that misses the loop, so the test fails with a count
        // instead of hanging.
        a->WalkArmaments([&](EstabEquipment&, int, int) { return ++visits < 1000; });
        FAIL() << "the walk went round " << visits << " times";
    } catch (const EstabArmamentCycleException& e) {
        EXPECT_STREQ(e.what(), "Equipment is mounted on itself");
    }
}

// A chain of 3000 vehicles, each carrying the next. One call level per item could exhaust the
// stack, so neither the walk nor the cycle check may depend on call depth.
TEST_F(EquipmentTest, LongChainsAreWalkedWithoutRecursion)
{
    std::vector<EstabVehicle*> chain;
    for (int i = 0; i < 3000; ++i)
        chain.push_back(Add<EstabVehicle>("link"));
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->SetSubEquipment(chain[i + 1], 1);
    int visited = 0;
    int deepest = 0;
    chain.front()->WalkArmaments([&](EstabEquipment&, int quantity, int depth) {
        ++visited;
        deepest = depth;
        // Every quantity in the chain is 1, so the product must stay 1 to the end; anything else
        // stops the walk and lowers the count.
        return quantity == 1;
    });
    // 3000 links less the starting one. The last item visited is also the deepest.
    EXPECT_EQ(visited, 2999);
    EXPECT_EQ(deepest, 2999);
    // The loop is found only after following the chain from its first link to its last.
    EXPECT_THROW(chain.back()->SetSubEquipment(chain.front(), 1), EstabArmamentCycleException);
}

TEST_F(EquipmentTest, RefersToItsOwnPictureOnly)
{
    // pictures are tested with the organisation tree; a record without one refers to nothing
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabWeapon* other = Add<EstabWeapon>("other");
    EXPECT_FALSE(gun->RefersTo(other));
    // Null must give false even though the gun's own picture is null, so a plain pointer
    // comparison would not do.
    EXPECT_FALSE(gun->RefersTo(nullptr));
}

// Fixes the stored order of the vehicle's fields. Neighbouring fields hold different values, so
// two that are swapped make the bytes differ.
TEST_F(EquipmentTest, VehicleStoresRonsonabilityBeforeFuelCapacity)
{
    EstabVehicle tank;
    tank.SetName("T");
    tank.SetType(kVehicleAssaultGun);
    tank.SetRonsonability(CPodFloat(0.75));
    tank.SetFuelCapacity(CPodFloat(400.0));
    tank.SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(30.0));
    tank.SetSpeed(kSurfaceRoad, kSpeedMax, CPodFloat(40.0));
    tank.SetSpeed(kSurfaceCrossCountry, kSpeedNormal, CPodFloat(15.0));
    tank.SetSpeed(kSurfaceCrossCountry, kSpeedMax, CPodFloat(20.0));
    tank.SetFuelConsumption(kSurfaceRoad, CPodFloat(2.0));
    tank.SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(3.0));
    tank.SetMaxGradient(30);
    tank.SetMaxFordingDepth(1);
    tank.SetMaxTrenchWidth(2);
    tank.SetTowingCapacity(CPodFloat(5.0));
    tank.SetPersonnelCapacity(4);
    tank.SetBulkFuelCapacity(CPodFloat(6.0));
    tank.SetPayloadCapacity(CPodFloat(7.0));
    tank.SetTakeCoverModifier(CPodFloat(0.5));
    tank.SetHasTurret(true);
    tank.SetBattleWeight(CPodFloat(24.0));
    // Gives 80, 60, 40 and 20, a different value for each side index.
    for (int side = 0; side < 4; ++side)
        tank.SetArmour(side, CPodFloat(80 - 20 * side));

    Bytes expected = DefaultEquipmentPart("T");
    // The type takes a single byte, not a word.
    expected.push_back(3);
    Raw(expected, CPodFloat(0.75));
    Raw(expected, CPodFloat(400.0));
    // Road speeds normal and max, the same for cross-country, then fuel consumption on road and
    // cross-country.
    for (double v : {30.0, 40.0, 15.0, 20.0, 2.0, 3.0})
        Raw(expected, CPodFloat(v));
    Word(expected, 30);
    Word(expected, 1);
    Word(expected, 2);
    Raw(expected, CPodFloat(5.0));
    Word(expected, 4);
    Raw(expected, CPodFloat(6.0));
    Raw(expected, CPodFloat(7.0));
    Raw(expected, CPodFloat(0.5));
    // Turret and open top, one byte each.
    expected.insert(expected.end(), {1, 0});
    Raw(expected, CPodFloat(24.0));
    for (int armour : {80, 60, 40, 20})
        Raw(expected, CPodFloat(armour));
    const Bytes bytes = podtest::StoreBytes(tank, 139);
    ASSERT_EQ(bytes, expected);

    EstabVehicle read;
    EXPECT_EQ(podtest::LoadBytes(read, bytes, 139), 0u);
    EXPECT_EQ(read.GetRonsonability(), CPodFloat(0.75));
    EXPECT_EQ(read.GetFuelCapacity(), CPodFloat(400.0));
    EXPECT_EQ(read.GetSpeed(kSurfaceCrossCountry, kSpeedNormal), CPodFloat(15.0));
    EXPECT_EQ(read.GetTakeCoverModifier(), CPodFloat(0.5));
    EXPECT_TRUE(read.HasTurret());
    EXPECT_FALSE(read.HasOpenTop());
    // Storing the loaded vehicle again covers the fields that have no getter check above.
    EXPECT_EQ(podtest::StoreBytes(read, 139), bytes);
    EXPECT_EQ(podtest::StoreBytes(tank, 100), bytes);
}

TEST_F(EquipmentTest, VehicleQueries)
{
    EstabVehicle truck;
    truck.SetType(kVehicleTruck);
    EXPECT_FALSE(truck.IsAFV());
    EXPECT_FALSE(truck.IsFuelled());
    // Consumption on one surface is enough to count as fuelled.
    truck.SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(0.1));
    EXPECT_TRUE(truck.IsFuelled());
    truck.SetFuelCapacity(CPodFloat(100.0));
    truck.SetFuelConsumption(kSurfaceRoad, CPodFloat(25.0));
    truck.SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(30.0));
    // Range is capacity divided by consumption, times normal speed: 100 / 25 * 30 = 120.
    EXPECT_EQ(truck.GetRangeOnFuel(kSurfaceRoad), 120);
    truck.SetFuelConsumption(kSurfaceRoad, CPodFloat());
    // Without consumption the range is 0, and the division by zero must not be reached.
    EXPECT_EQ(truck.GetRangeOnFuel(kSurfaceRoad), 0);

    // The armoured types are the unbroken range 1 to 6, so a new type number has to be placed with
    // that in mind.
    for (int type = 0; type <= 10; ++type) {
        EstabVehicle v;
        v.SetType(type);
        EXPECT_EQ(v.IsAFV(), type >= 1 && type <= 6) << type;
    }
    EstabVehicle tank;
    EXPECT_EQ(tank.GetType(), kVehicleTank);
    EXPECT_EQ(tank.GetMaxArmour(), CPodFloat());
    // The side is made thicker than the front, to show that the maximum is taken over the sides
    // and not read from the front.
    tank.SetArmour(kArmourSide, CPodFloat(45.0));
    tank.SetArmour(kArmourFront, CPodFloat(30.0));
    EXPECT_EQ(tank.GetMaxArmour(), CPodFloat(45.0));
    EXPECT_STREQ(tank.GetKindName(), "Vehicle");
    EXPECT_STREQ(GetVehicleTypeText(4), "AFV SP Arty");
    EXPECT_STREQ(GetVehicleTypeText(10), "Construction Vehicle");
}

TEST_F(EquipmentTest, RadioDefaultsAndStoredForm)
{
    EstabRadio radio;
    EXPECT_EQ(radio.GetNetType(), kNetLand);
    EXPECT_EQ(radio.GetFreqType(), kFreqVHF);
    EXPECT_EQ(radio.GetMaxRange(), 5000);
    EXPECT_EQ(radio.GetGain(), CPodFloat(30.0));
    EXPECT_STREQ(radio.GetKindName(), "Radio");
    radio.SetName("R");

    // Written byte by byte, lowest byte first: 1.0 is 4096 or 0x1000, 5000 is 0x1388 and 30.0 is
    // 122880 or 0x1E000. This also pins down the default part that the other tests build on.
    Bytes expected = {1, 0, 0, 0, 'R', 0, 0, 0, 0, // name, description
                      0, 0, 0, 0,                  // no picture
                      0, 0, 0, 0,                  // no file name
                      0, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0, // size
                      0, 0, 0, 0,                  // crew
                      0, 0x10, 0, 0,               // reliability
                      0, 0, 0, 0,                  // armaments
                      1, 1,                        // land, VHF
                      0x88, 0x13, 0, 0,            // 5000 m
                      0, 0xE0, 0x01, 0};           // 30.0
    EXPECT_EQ(podtest::StoreBytes(radio, 139), expected);
    EstabRadio read;
    // Moves the net type off its default, so that reading land back proves the field was loaded
    // and not just left alone.
    read.SetNetType(kNetNaval);
    EXPECT_EQ(podtest::LoadBytes(read, expected, 139), 0u);
    EXPECT_EQ(read.GetNetType(), kNetLand);
    EXPECT_STREQ(read.GetName(), "R");
    EXPECT_STREQ(GetRadioFreqTypeText(kFreqUHF), "UNF");
    EXPECT_STREQ(GetRadioNetTypeText(kNetAir), "Air");
}

TEST_F(EquipmentTest, AmmoStoredForm)
{
    EstabAmmo ammo;
    EXPECT_EQ(ammo.GetMinOrderWeight(), CPodFloat());
    EXPECT_EQ(ammo.GetMinOrderQty(), 0);
    ammo.SetName("75mm HE");
    ammo.SetDescription("shell");
    ammo.SetMinOrderWeight(CPodFloat(0.5));
    ammo.SetMinOrderQty(20);
    Bytes expected;
    Text(expected, "75mm HE");
    Text(expected, "shell");
    // The weight 0.5 is 2048, stored as 00 08 00 00, followed by the quantity 20 as a word.
    expected.insert(expected.end(), {0x00, 0x08, 0, 0, 20, 0, 0, 0});
    EXPECT_EQ(podtest::StoreBytes(ammo, 139), expected);
    EstabAmmo read;
    EXPECT_EQ(podtest::LoadBytes(read, expected, 139), 0u);
    EXPECT_STREQ(read.GetDescription(), "shell");
    EXPECT_EQ(read.GetMinOrderQty(), 20);
    EXPECT_FALSE(read.RefersTo(&ammo));
}

TEST_F(EquipmentTest, TruncatedRecordFailsCleanly)
{
    EstabRadio radio;
    Bytes bytes = podtest::StoreBytes(radio, 139);
    // Leaves one byte of the four in the last field, so the data ends inside a value.
    bytes.resize(bytes.size() - 3);
    EstabRadio read;
    EXPECT_THROW(podtest::LoadBytes(read, bytes, 139), CPodBadDataException);
    // a count of armaments far beyond the data
    Bytes huge = DefaultEquipmentPart("x");
    huge.resize(huge.size() - 4);
    // Claims 268435456 armaments with no data behind the count. Loading must answer with the
    // bad-data exception.
    Word(huge, 0x10000000);
    EXPECT_THROW(podtest::LoadBytes(read, huge, 139), CPodBadDataException);
}

TEST_F(EquipmentTest, SettersMarkChanged)
{
    EstabVehicle v;
    int32_t counter = v.GetChangeCounter();
    // Compares with the last counter seen and then moves it on, so each check answers for just the
    // calls made since the one before.
    auto changed = [&] {
        const bool result = v.GetChangeCounter() != counter;
        counter = v.GetChangeCounter();
        return result;
    };
    v.SetCrew(3);
    EXPECT_TRUE(changed());
    v.SetReliability(CPodFloat(0.9));
    EXPECT_TRUE(changed());
    v.SetPictureFilename("a.bmp");
    EXPECT_TRUE(changed());
    v.SetSize(EstabEquipmentSize(CPodFloat(5), CPodFloat(2), CPodFloat(3), CPodFloat(20)));
    EXPECT_TRUE(changed());
    EXPECT_EQ(v.GetSize().GetWeight(), CPodFloat(20));
    v.SetArmour(kArmourTop, CPodFloat(10));
    EXPECT_TRUE(changed());
    v.SetHasOpenTop(true);
    EXPECT_TRUE(changed());
    // Clearing marks the record as changed even though this vehicle has no armaments, unlike
    // setting an absent item to 0.
    v.ClearSubEquipment();
    EXPECT_TRUE(changed());
    v.GetMaxArmour();
    EXPECT_FALSE(changed());
}

TEST_F(EquipmentTest, RemovingAWeaponClearsArmamentsAndUnitTypes)
{
    EstabVehicle* tank = Add<EstabVehicle>("tank");
    EstabVehicle* truck = Add<EstabVehicle>("truck");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabWeapon* mg = Add<EstabWeapon>("mg");
    EstabForce* company = Add<EstabForce>("company");
    EstabForce* platoon = Add<EstabForce>("platoon");
    // The test's own CPtr keeps the image alive after it leaves the database, so it can still be
    // asked where it belongs.
    CPtr<ZRImage> picture(new ZRImage());
    m_database.Add(picture.Get());
    gun->SetPicture(picture.Get());
    tank->SetSubEquipment(gun, 1);
    tank->SetSubEquipment(mg, 2);
    truck->SetSubEquipment(gun, 1);
    company->SetUnitEquipment(gun, 4);
    company->SetUnitEquipment(tank, 10);
    platoon->SetUnitEquipment(gun, 1);

    // Deleting a record also clears the links to it in vehicles and unit types, and takes along a
    // picture that nothing else uses. Lines for other items keep their quantities.
    gun->Delete();
    EXPECT_EQ(gun->GetDatabase(), nullptr);
    EXPECT_EQ(picture->GetDatabase(), nullptr);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(gun), 0);
    EXPECT_EQ(tank->GetSubEquipmentQuantity(mg), 2);
    EXPECT_TRUE(truck->GetSubEquipment().empty());
    EXPECT_EQ(company->GetUnitEquipmentQuantity(gun), 0);
    EXPECT_EQ(company->GetUnitEquipmentQuantity(tank), 10);
    EXPECT_EQ(platoon->GetUnitEquipmentQuantity(gun), 0);

    tank->Delete();
    EXPECT_EQ(company->GetUnitEquipmentQuantity(tank), 0);
}

// A picture leaves the database with its last user. While b still shows it, neither the removal of
// a nor a sweep for unused images may take it.
TEST_F(EquipmentTest, PictureSharedByTwoItemsSurvivesOneRemoval)
{
    CPtr<ZRImage> picture(new ZRImage());
    m_database.Add(picture.Get());
    EstabVehicle* a = Add<EstabVehicle>("a");
    EstabVehicle* b = Add<EstabVehicle>("b");
    a->SetPicture(picture.Get());
    b->SetPicture(picture.Get());
    EXPECT_TRUE(a->RefersTo(picture.Get()));
    EXPECT_FALSE(a->RefersTo(b));
    a->Delete();
    EXPECT_EQ(picture->GetDatabase(), &m_database);
    EXPECT_EQ(b->GetPicture(), picture.Get());
    EXPECT_EQ(RemoveUnusedImages(m_database), 0);
    b->Delete();
    EXPECT_EQ(picture->GetDatabase(), nullptr);
}

TEST_F(EquipmentTest, RemovingAmmunitionClearsWeaponsAndUnitTypes)
{
    EstabAmmo* he = Add<EstabAmmo>("HE");
    EstabAmmo* ap = Add<EstabAmmo>("AP");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabForce* battery = Add<EstabForce>("battery");
    // The same ammunition is set for two kinds of fire, so the removal has to clear every matching
    // slot and not stop at the first.
    gun->SetAmmo(kFireAntiPersonnel, he);
    gun->SetAmmo(kFireBombard, he);
    gun->SetAmmo(kFireAntiArmour, ap);
    battery->SetUnitAmmo(he, 100);
    battery->SetUnitAmmo(ap, 50);
    EXPECT_EQ(gun->GetAmmo(kFireBombard), he);

    he->Delete();
    EXPECT_EQ(gun->GetAmmo(kFireAntiPersonnel), nullptr);
    EXPECT_EQ(gun->GetAmmo(kFireBombard), nullptr);
    EXPECT_EQ(gun->GetAmmo(kFireAntiArmour), ap);
    EXPECT_EQ(battery->GetUnitAmmoQuantity(he), 0);
    EXPECT_EQ(battery->GetUnitAmmoQuantity(ap), 50);
    EXPECT_EQ(he->GetDatabase(), nullptr);
}

TEST_F(EquipmentTest, RemovingARadioClearsOnlyItsSlots)
{
    EstabRadio* set = Add<EstabRadio>("set");
    EstabRadio* other = Add<EstabRadio>("other");
    EstabForce* hq = Add<EstabForce>("hq");
    hq->SetRadio(0, set);
    hq->SetRadio(1, other);
    // The set is placed on both sides of the other radio. Slots are emptied in place and nothing
    // moves up, so the other radio stays in slot 1.
    hq->SetRadio(3, set);
    set->Delete();
    EXPECT_EQ(hq->GetRadio(0), nullptr);
    EXPECT_EQ(hq->GetRadio(1), other);
    EXPECT_EQ(hq->GetRadio(2), nullptr);
    EXPECT_EQ(hq->GetRadio(3), nullptr);
}

TEST_F(EquipmentTest, WeaponWithAmmunitionStoresItsReference)
{
    EstabAmmo* he = Add<EstabAmmo>("HE");
    EstabWeapon* gun = Add<EstabWeapon>("gun");
    EstabVehicle* tank = Add<EstabVehicle>("tank");
    gun->SetAmmo(kFireBombard, he);
    tank->SetSubEquipment(gun, 2);
    const Bytes bytes = podtest::StoreBytes(*gun, 139, &m_database);
    // Start of the bombard entry: past the equipment part, the weapon fields before the table and
    // three entries of 105 bytes. A change to the stored weapon fields moves this offset.
    const size_t bombard = DefaultEquipmentPart("gun").size() + 3 + 4 + 4 + 3 * 105;
    EXPECT_EQ(bytes[bombard], 3);
    // A reference takes eight bytes: class number 56, which is EstabAmmo, then the object ID. The
    // single-byte cast holds because IDs in this small database stay below 256.
    EXPECT_EQ(Bytes(bytes.begin() + bombard + 1, bytes.begin() + bombard + 9),
              (Bytes{56, 0, 0, 0, static_cast<uint8_t>(he->GetObjectID()), 0, 0, 0}));
    EstabWeapon read;
    EXPECT_EQ(podtest::LoadBytes(read, bytes, 139, &m_database), 0u);
    // The reference resolves to the very object in the database, not to an equal copy.
    EXPECT_EQ(read.GetAmmo(kFireBombard), he);
    EXPECT_EQ(read.GetAmmo(kFireSmoke), nullptr);

    const Bytes tankBytes = podtest::StoreBytes(*tank, 139, &m_database);
    EstabVehicle tankRead;
    EXPECT_EQ(podtest::LoadBytes(tankRead, tankBytes, 139, &m_database), 0u);
    ASSERT_EQ(tankRead.GetSubEquipment().size(), 1u);
    // Armament lines are stored as references as well, so they too need the database on loading.
    EXPECT_EQ(tankRead.GetSubEquipment()[0].GetEquipment(), gun);
    EXPECT_EQ(tankRead.GetSubEquipmentQuantity(gun), 2);
}

} // namespace
