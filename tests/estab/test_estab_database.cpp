/*
 * Stores establishment records, reads them back and checks that their fields, references and
 * identities hold. The first test goes through a real file: records are built in one database,
 * written, and looked up by class number and id in a second one. The version and name tests skip
 * the file and work on the byte form from podtest's StoreBytes and LoadBytes. The last two tests
 * stay in memory and look at the tie between a record and its database, when it is copied onto and
 * when it is deleted.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodDatabase.h"
#include "support/PodArchiveSupport.h"

using namespace estabtest;

namespace {

class EstabDatabaseTest : public EstabTest {
protected:
    // Creates a record and hands it to the database. The local CPtr lets go on return, so the
    // plain pointer handed back relies on the database's own hold on the record: use it only while
    // the database lives and the record has not been deleted, or take a CPtr first.
    template <class T>
    T* Add(CPodDatabase& database)
    {
        CPtr<T> record(new T());
        database.Add(record.Get());
        return record.Get();
    }
    TempFolder m_folder;
};

TEST_F(EstabDatabaseTest, EveryRecordKindSavedAt139AndReadBack)
{
    // Ids are kept outside the inner block because the record pointers die with the first
    // database. After reopening, an id and a class number are the way back to the same record.
    const std::string path = m_folder.File("kinds.pod");
    struct Ids {
        int32_t picture, ammo, weapon, vehicle, radio, effects, side;
    } ids{};
    {
        CPodDatabase database;
        ZRImage* picture = Add<ZRImage>(database);
        picture->SetSize(1, 1);
        EstabAmmo* ammo = Add<EstabAmmo>(database);
        ammo->SetName("HE");
        ammo->SetMinOrderQty(12);
        EstabWeapon* weapon = Add<EstabWeapon>(database);
        weapon->SetName("gun");
        // The weapon and the side further down share this one picture, so the file has to carry
        // two references to a single record.
        weapon->SetPicture(picture);
        weapon->SetAmmo(kFireBombard, ammo);
        weapon->SetRateOfFire(kFireBombard, kROFNormal, CPodFloat(4.0));
        weapon->SetBurstRadius(kFireBombard, 50);
        weapon->SetRange(kFireBombard, 0, 9000);
        EstabVehicle* vehicle = Add<EstabVehicle>(database);
        vehicle->SetName("tank");
        vehicle->SetSubEquipment(weapon, 1);
        vehicle->SetRonsonability(CPodFloat(0.3));
        vehicle->SetFuelCapacity(CPodFloat(300.0));
        EstabRadio* radio = Add<EstabRadio>(database);
        radio->SetName("set");
        radio->SetMaxRange(12000);
        EstabFormationEffects* effects = Add<EstabFormationEffects>(database);
        effects->SetFormationType(kFormationRoadColumn);
        effects->SetSecurity(kDirectionRear, kSecurityMin);
        EstabSide* side = Add<EstabSide>(database);
        side->SetName("Axis");
        side->SetSmallInsignia(picture);
        // The initialiser is positional: its order must follow the struct's members, picture,
        // ammo, weapon, vehicle, radio, effects, side. All are int32_t, so a swap would compile
        // and only show up as failed lookups.
        ids = {picture->GetObjectID(), ammo->GetObjectID(),    weapon->GetObjectID(), vehicle->GetObjectID(),
               radio->GetObjectID(),   effects->GetObjectID(), side->GetObjectID()};
        ASSERT_TRUE(database.Create(path.c_str(), 139, 128));
    }

    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly));
    // The first argument is the record's class number and the cast checks the type that comes
    // back. A wrong number, a wrong id or a wrong type all end as null, which the single assertion
    // below catches before any pointer is used.
    auto* weapon = dynamic_cast<EstabWeapon*>(database.GetObject(58, ids.weapon));
    auto* vehicle = dynamic_cast<EstabVehicle*>(database.GetObject(57, ids.vehicle));
    auto* radio = dynamic_cast<EstabRadio*>(database.GetObject(52, ids.radio));
    auto* effects = dynamic_cast<EstabFormationEffects*>(database.GetObject(49, ids.effects));
    auto* side = dynamic_cast<EstabSide*>(database.GetObject(55, ids.side));
    ASSERT_TRUE(weapon && vehicle && radio && effects && side);
    EXPECT_STREQ(weapon->GetName(), "gun");
    ASSERT_NE(weapon->GetPicture(), nullptr);
    EXPECT_EQ(weapon->GetPicture()->GetObjectID(), ids.picture);
    EXPECT_EQ(weapon->GetPicture()->GetWidth(), 1);
    ASSERT_NE(weapon->GetAmmo(kFireBombard), nullptr);
    EXPECT_EQ(weapon->GetAmmo(kFireBombard)->GetMinOrderQty(), 12);
    // Rate of fire 4.0 x burst radius 50 x 50 = 10000, times 171/4096, is a raw value of 1710000.
    // The figure needs the rate and the radius to have survived the file, and 3000 m lies within
    // the stored range of 9000.
    EXPECT_EQ(weapon->Firepower(kFireBombard, 3000, kROFNormal).GetRaw(), 1710000);
    EXPECT_EQ(vehicle->GetSubEquipmentQuantity(weapon), 1);
    EXPECT_EQ(vehicle->GetRonsonability(), CPodFloat(0.3));
    EXPECT_EQ(vehicle->GetFuelCapacity(), CPodFloat(300.0));
    EXPECT_EQ(radio->GetMaxRange(), 12000);
    // The gain was not set before saving, so 30.0 is what a radio has without being told.
    EXPECT_EQ(radio->GetGain(), CPodFloat(30.0));
    EXPECT_EQ(effects->GetFormationType(), kFormationRoadColumn);
    EXPECT_EQ(effects->GetSecurity(kDirectionRear), kSecurityMin);
    // Compares pointers, not contents: both references must resolve to the same loaded image, not
    // to two equal copies.
    EXPECT_EQ(side->GetSmallInsignia(), weapon->GetPicture());
    // The one image is in use by the weapon and the side, so there is nothing to remove.
    EXPECT_EQ(RemoveUnusedImages(database), 0);
}

// Stores each record at 139 and loads those same bytes under an older version number. That works
// only while the layout is the same for both: a field that came or went with the version would
// shift what follows it. A record whose layout starts to depend on the version no longer belongs
// in this loop.
TEST_F(EstabDatabaseTest, OlderDataVersionsReadThePlainLayouts)
{
    // only the service's icon depends on the data version
    for (int32_t version : {120, 133, 137, 138}) {
        EstabWeapon weapon;
        weapon.SetName("w");
        weapon.SetMuzzleVelocity(640);
        EstabWeapon weaponRead;
        EXPECT_EQ(podtest::LoadBytes(weaponRead, podtest::StoreBytes(weapon, 139), version), 0u) << version;
        EXPECT_EQ(weaponRead.GetMuzzleVelocity(), 640);

        EstabVehicle vehicle;
        vehicle.SetArmour(kArmourRear, CPodFloat(9));
        EstabVehicle vehicleRead;
        EXPECT_EQ(podtest::LoadBytes(vehicleRead, podtest::StoreBytes(vehicle, 139), version), 0u);
        EXPECT_EQ(vehicleRead.GetArmour(kArmourRear), CPodFloat(9));

        EstabRadio radio;
        EstabRadio radioRead;
        EXPECT_EQ(podtest::LoadBytes(radioRead, podtest::StoreBytes(radio, 139), version), 0u);

        EstabAmmo ammo;
        ammo.SetMinOrderQty(3);
        EstabAmmo ammoRead;
        EXPECT_EQ(podtest::LoadBytes(ammoRead, podtest::StoreBytes(ammo, 139), version), 0u);
        EXPECT_EQ(ammoRead.GetMinOrderQty(), 3);

        EstabSide side;
        side.SetDefaultEnemyAArmFirepower(5);
        EstabSide sideRead;
        EXPECT_EQ(podtest::LoadBytes(sideRead, podtest::StoreBytes(side, 139), version), 0u);
        EXPECT_EQ(sideRead.GetDefaultEnemyAArmFirepower(), 5);

        EstabNation nation;
        nation.SetNationality("fr");
        EstabNation nationRead;
        EXPECT_EQ(podtest::LoadBytes(nationRead, podtest::StoreBytes(nation, 139), version), 0u);
        EXPECT_STREQ(nationRead.GetNationality(), "fr");
    }
}

TEST_F(EstabDatabaseTest, NamesKeepTheirBytes)
{
    CPodDatabase database;
    EstabAmmo* ammo = Add<EstabAmmo>(database);
    // The bytes above 0x7F are not valid UTF-8, so any conversion on the way in or out would
    // change them. The name is 11 bytes long.
    const std::string name = "Gr\xE9nade \x80 \xFF";
    ammo->SetName(name.c_str());
    // Spells out the whole stored form in order: name, description, a zero CPodFloat and a zero
    // word. Adding or reordering a stored field of the ammo record breaks this comparison.
    Bytes expected;
    Text(expected, name);
    Text(expected, "");
    Raw(expected, CPodFloat());
    Word(expected, 0);
    const Bytes bytes = podtest::StoreBytes(*ammo, 139);
    EXPECT_EQ(bytes, expected);
    // The name takes a 4-byte length and 11 characters, so the description's length sits at bytes
    // 15 to 18. An empty text is thus stored as a zero length with no characters.
    EXPECT_EQ(Bytes(bytes.begin() + 11 + 4, bytes.begin() + 11 + 8), (Bytes{0, 0, 0, 0})); // empty description
    EstabAmmo read;
    podtest::LoadBytes(read, bytes, 139);
    EXPECT_EQ(std::string(read.GetName()), name);
}

TEST_F(EstabDatabaseTest, CopyFromKeepsTheCopysIdentity)
{
    CPodDatabase database;
    EstabAmmo* original = Add<EstabAmmo>(database);
    original->SetName("a");
    original->SetDescription("b");
    EstabAmmo* copy = Add<EstabAmmo>(database);
    // Both values are read before the copy, since afterwards there would be nothing to compare
    // with.
    const int32_t id = copy->GetObjectID();
    const int32_t counter = copy->GetChangeCounter();
    // The qualified call runs the Estab version itself, with no virtual dispatch.
    copy->Estab::CopyFrom(*original);
    EXPECT_STREQ(copy->GetName(), "a");
    EXPECT_STREQ(copy->GetDescription(), "b");
    EXPECT_EQ(copy->GetObjectID(), id);
    EXPECT_EQ(copy->GetDatabase(), &database);
    // The copy counts as a change to the target. Any new value will do; the size of the step is
    // not fixed here.
    EXPECT_NE(copy->GetChangeCounter(), counter);
}

TEST_F(EstabDatabaseTest, FormationEffectsDelete)
{
    CPodDatabase database;
    EstabFormationEffects* effects = Add<EstabFormationEffects>(database);
    // Keeps the record alive past Delete, when the database gives it up; the checks below still
    // call methods on it.
    CPtr<EstabFormationEffects> held(effects);
    effects->Delete();
    EXPECT_EQ(effects->GetDatabase(), nullptr);
    EXPECT_EQ(database.GetObject(49, effects->GetObjectID()), nullptr);
}

} // namespace
