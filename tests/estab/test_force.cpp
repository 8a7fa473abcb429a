/*
 * Checks the unit type record alone and inside a small tree of records: its starting values, its
 * stored form across data versions 135 to 139, and its rules for speed, equipment, formations and
 * capabilities. Tests change a force through its setters and read it back through its getters; the
 * storage tests put bytes or a saved database between those two steps. Records that refer to one
 * another are added to a database first, so that loading can turn stored references back into
 * pointers. Each test gets a fresh fixture and with it an empty database.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EstabTestSupport.h"
#include "estab/EstabForce.h"
#include "estab/ZRFormationType.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabService.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "support/PodArchiveSupport.h"

using namespace estabtest;

namespace {

class ForceTest : public EstabTest {
protected:
    // Puts a new named record into the given database and returns a plain pointer to it. The CPtr
    // is gone once the function returns, so the pointer stays usable only as long as the database
    // keeps the record. The database is a parameter because the tree test works on local
    // databases, not on the fixture's.
    template <class T>
    T* Add(CPodDatabase& database, const char* name = "")
    {
        CPtr<T> record(new T());
        record->SetName(name);
        database.Add(record.Get());
        return record.Get();
    }
    CPodDatabase m_database;
};

TEST_F(ForceTest, NewUnitTypeDefaults)
{
    EstabForce force;
    EXPECT_EQ(force.GetType(), 0);
    EXPECT_EQ(force.GetSize(), 5);
    EXPECT_EQ(force.GetTargetClass(), 2);
    EXPECT_EQ(force.GetMoveType(), 1);
    EXPECT_EQ(force.GetPersonnel(), 120);
    EXPECT_EQ(force.GetStaffCapacity(), 100);
    EXPECT_EQ(force.GetFuelLoad(), CPodFloat(12.0));
    EXPECT_EQ(force.GetBasicsConsumptionRateModifier(), CPodFloat(1.0));
    EXPECT_EQ(force.GetIcon().GetForceSizeIcon(), 7);
    EXPECT_EQ(force.GetIcon().GetMilitarySymbol(), 22);
    EXPECT_EQ(force.GetIcon().GetPictureSymbol(), 14);
    // Seven task types start out enabled, and each one is planned and executed as itself until a
    // capability is changed.
    for (int t = 0; t < EstabForce::kTaskTypes; ++t) {
        const bool capable = t == 0 || t == 11 || t == 12 || t == 13 || t == 16 || t == 17 || t == 19;
        EXPECT_EQ(force.IsCapable(t), capable) << t;
        EXPECT_EQ(force.GetPlanTaskType(t), t);
        EXPECT_EQ(force.GetExecuteTaskType(t), t);
    }
    // This setter also opens task type 10, which the loop above has just found closed.
    force.SetCanBombard(true);
    EXPECT_TRUE(force.CanBombard());
    EXPECT_TRUE(force.IsCapable(10));
}

TEST_F(ForceTest, StoredSizesByDataVersion)
{
    EstabForce force;
    // The 33 bytes between 138 and 137 are one byte of sub-type plus 32 of anti-air firepower: 2
    // indices x 8 bands x 2 bytes. The fuelled vehicle count makes up the next 4, and the last
    // sub-type byte the final 1.
    EXPECT_EQ(podtest::StoreBytes(force, 139).size(), 481u);
    EXPECT_EQ(podtest::StoreBytes(force, 138).size(), 481u);
    EXPECT_EQ(podtest::StoreBytes(force, 137).size(), 448u); // sub-type one byte, no anti-air
    EXPECT_EQ(podtest::StoreBytes(force, 136).size(), 444u); // no fuelled vehicle count
    EXPECT_EQ(podtest::StoreBytes(force, 135).size(), 443u); // no sub-type
}

TEST_F(ForceTest, StoredFormHeadHandChecked)
{
    EstabForce force;
    force.SetType(1);
    // Two different bytes, so that a wrong byte order would show.
    force.SetSubType(0x1234);
    force.SetCombatClass(3);
    const Bytes bytes = podtest::StoreBytes(force, 139);
    Bytes head;
    Text(head, "");
    Text(head, "");
    // Six bytes a colour, all zero in a new icon.
    for (int colour = 0; colour < 4; ++colour)
        head.insert(head.end(), {0, 0, 0, 0, 0, 0});
    head.insert(head.end(), {7, 0, 22, 14, 0}); // icon: company, black, symbol 22, infantry, not HQ
    // Type, sub-type with the low byte first, size, combat class and target class. The 5 and the 2
    // are starting values that the test left alone.
    head.insert(head.end(), {1, 0x34, 0x12, 5, 3, 2});
    Word(head, 0); // no service
    // Must stop the test on a short record, because the next check would build a range past the
    // end of the bytes.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    // the record ends with staff capacity, commander rank and four null radios
    Bytes tail;
    Word(tail, 100);
    Word(tail, 0);
    for (int i = 0; i < 4; ++i)
        Word(tail, 0);
    // Six words of four bytes give the 24. Counting back from the end keeps the check independent
    // of what lies between head and tail.
    EXPECT_EQ(Bytes(bytes.end() - 24, bytes.end()), tail);
}

TEST_F(ForceTest, RoundTripAt139)
{
    EstabService* service = Add<EstabService>(m_database, "army");
    EstabForce* force = Add<EstabForce>(m_database, "rifle company");
    EstabVehicle* truck = Add<EstabVehicle>(m_database, "truck");
    EstabRadio* radio = Add<EstabRadio>(m_database, "set");
    service->AddForce(force);
    force->SetIcon(EstabForceIcon(ZRColor(0x112233u), ZRColor(0x445566u), ZRColor(0x778899u), ZRColor(0xAABBCCu),
                                  6, 2, 31, 12, true));
    force->SetSubType(203);
    // A motorised type, so of the two speeds set next 55 comes back as 40, while 20 lies under the
    // cap and survives.
    force->SetMoveType(5);
    force->SetSpeed(0, CPodFloat(55.0));
    force->SetSpeed(1, CPodFloat(20.0));
    force->SetDeploymentDuration(5, ZRDuration(90));
    force->SetReadyToBombardDuration(ZRDuration(15));
    force->SetCanBombard(true);
    force->SetEngineeringValue(3);
    force->SetPersonnel(180);
    force->SetCommanderRank(4);
    force->SetUnitEquipment(truck, 6);
    force->SetRadio(2, radio);

    // The database is passed on both sides because the service, truck and radio are separate
    // records that it holds. Storing the copy again and comparing the bytes also covers stored
    // fields that have no check of their own below.
    const Bytes bytes = podtest::StoreBytes(*force, 139, &m_database);
    EstabForce read;
    EXPECT_EQ(podtest::LoadBytes(read, bytes, 139, &m_database), 0u);
    EXPECT_EQ(podtest::StoreBytes(read, 139, &m_database), bytes);
    EXPECT_EQ(read.GetService(), service);
    EXPECT_TRUE(read.GetIcon().IsHQ());
    EXPECT_EQ(read.GetIcon().GetBackgroundLightColor(), ZRColor(0x445566u));
    EXPECT_EQ(read.GetSubType(), 203);
    EXPECT_EQ(read.GetSpeed(0), CPodFloat(40.0)); // wheeled: capped
    EXPECT_EQ(read.GetSpeed(1), CPodFloat(20.0));
    EXPECT_EQ(read.GetDeploymentDuration(5).GetMinutes(), 90u);
    // undeployed and taking cover take no time
    EXPECT_EQ(read.GetDeploymentDuration(0).GetMinutes(), 0u);
    EXPECT_EQ(read.GetDeploymentDuration(1).GetMinutes(), 0u);
    EXPECT_TRUE(read.IsCapable(10));
    EXPECT_EQ(read.GetEngineeringValue(), 3);
    EXPECT_EQ(read.GetPersonnel(), 180);
    EXPECT_EQ(read.GetCommanderRank(), 4u);
    EXPECT_EQ(read.GetUnitEquipmentQuantity(truck), 6);
    EXPECT_EQ(read.GetRadio(2), radio);
    EXPECT_EQ(read.GetRadio(0), nullptr);
}

TEST_F(ForceTest, SpeedCapsOnlyMotorisedTypes)
{
    EstabForce force;
    force.SetSpeed(0, CPodFloat(55.0));
    EXPECT_EQ(force.GetSpeed(0), CPodFloat(55.0));
    // The speed is set once, under the starting move type 1, where 55 is left alone. Changing only
    // the move type then brings it down to 40, so the cap does not depend on setting the speed
    // last.
    for (int move : {2, 4, 5}) {
        force.SetMoveType(move);
        EXPECT_TRUE(force.UsesMotorisedMovement());
        EXPECT_EQ(force.GetSpeed(0), CPodFloat(40.0));
    }
    // Only the predicate is checked for type 3. Whether the speed would now be 40 or 55 is left
    // open here.
    force.SetMoveType(3);
    EXPECT_FALSE(force.UsesMotorisedMovement());
}

TEST_F(ForceTest, OldRecordsGetSubTypeFuelledCountAndNoAntiAir)
{
    EstabVehicle* truck = Add<EstabVehicle>(m_database, "truck");
    truck->SetType(kVehicleTruck);
    // Cross-country consumption is what makes a vehicle count as fuelled. The cart has none set,
    // so its 9 stay out of the count of 4.
    truck->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(0.1));
    EstabVehicle* cart = Add<EstabVehicle>(m_database, "cart");
    EstabForce force;
    force.SetType(2);
    force.SetSubType(215);
    force.SetUnitEquipment(truck, 4);
    force.SetUnitEquipment(cart, 9);
    EXPECT_EQ(force.CountFuelledVehicles(), 4);

    // Storing at 135 changes the force itself: its sub-type goes from 215 to 2 x 100.
    const Bytes at135 = podtest::StoreBytes(force, 135, &m_database);
    EXPECT_EQ(force.GetSubType(), 200); // set from the type whenever such a layout is transferred
    EstabForce read;
    // Differs from the expected 200, so the check below proves that loading overwrote it.
    read.SetSubType(7);
    EXPECT_EQ(podtest::LoadBytes(read, at135, 135, &m_database), 0u);
    EXPECT_EQ(read.GetSubType(), 200);
    // The 135 layout has no such count, so loading works it out from the equipment lines: 4
    // trucks, no carts.
    EXPECT_EQ(read.GetFuelledVehicleCount(), 4);
    for (int band = 0; band < EstabForce::kRangeBands; ++band)
        EXPECT_EQ(read.GetAAirFirepowerAtBand(0, band), 0);

    // 136 and 137 hold the sub-type in one byte
    force.SetSubType(203);
    EstabForce read137;
    EXPECT_EQ(podtest::LoadBytes(read137, podtest::StoreBytes(force, 137, &m_database), 137, &m_database), 0u);
    EXPECT_EQ(read137.GetSubType(), 203);
}

TEST_F(ForceTest, TreeWithUnitTypesSavedAndReadAtOlderVersion)
{
    TempFolder folder;
    const std::string path = folder.File("old.pod");
    int32_t serviceId = 0;
    {
        // This database ends with the scope, so whatever the second one returns must come from the
        // file. Only the service's id is carried over, since the pointers end here too.
        CPodDatabase database;
        EstabNation* nation = Add<EstabNation>(database, "n");
        EstabService* service = Add<EstabService>(database, "army");
        nation->AddService(service);
        EstabForce* force = Add<EstabForce>(database, "battalion");
        // Colour channels are 16 bits wide here: 200 x 257 is 0xC8C8, which equals the 8-bit 0xC8
        // in the lowest byte of the packed colour compared below.
        force->SetIcon(EstabForceIcon(ZRColor(200 * 257, 0, 0), ZRColor(230 * 257, 0, 0), ZRColor(150 * 257, 0, 0),
                                      ZRColor(0xFFFFFFu), 7, kSymbolWhite, 22, 14, false));
        service->AddForce(force);
        serviceId = service->GetObjectID();
        ASSERT_TRUE(database.Create(path.c_str(), 138, 128));
    }
    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadOnly));
    auto* service = dynamic_cast<EstabService*>(database.GetObject(54, serviceId));
    ASSERT_NE(service, nullptr);
    // The test sets no default icon on the service. After reading a version 138 file, its colours
    // are those of the unit type's icon.
    EXPECT_EQ(service->GetDefaultIcon().GetBackgroundColor(), ZRColor(0x0000C8u));
    EXPECT_EQ(service->GetDefaultIcon().GetBackgroundLightColor(), ZRColor(0x0000E6u));
    EXPECT_EQ(service->GetDefaultIcon().GetSymbolColor(), kSymbolWhite);
    ASSERT_EQ(service->GetForces().size(), 1u);
    EstabForce* force = service->GetForces()[0].Get();
    ASSERT_NE(force, nullptr);
    EXPECT_STREQ(force->GetName(), "battalion");
    EXPECT_EQ(force->GetService(), service);
}

TEST_F(ForceTest, SetUnitEquipmentKeepsOneLinePerItem)
{
    EstabVehicle* truck = Add<EstabVehicle>(m_database);
    EstabForce* force = Add<EstabForce>(m_database);
    const int32_t counter = force->GetChangeCounter();
    // Setting an item that is not held to 0 changes nothing, so the change counter must stay where
    // it was.
    force->SetUnitEquipment(truck, 0);
    EXPECT_EQ(force->GetChangeCounter(), counter);
    force->SetUnitEquipment(truck, 2);
    // Replaces the 2 and does not add to it: the result is 5, not 7.
    force->SetUnitEquipment(truck, 5);
    EXPECT_EQ(force->GetUnitEquipmentQuantity(truck), 5);
    int lines = 0;
    for (auto it = force->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        ++lines;
    EXPECT_EQ(lines, 1);
    force->SetUnitEquipment(truck, 0);
    EXPECT_EQ(force->GetUnitEquipmentQuantity(truck), 0);
}

TEST_F(ForceTest, FormationTables)
{
    EstabForce infantry;
    EstabForce artillery;
    artillery.SetType(2);
    EstabForce base;
    base.SetCombatClass(4);
    for (EstabForce* force : {&infantry, &artillery, &base})
        EXPECT_TRUE(force->IsFormationAllowed(0, kFormationRoadColumn));
    EXPECT_TRUE(infantry.IsFormationAllowed(0, kFormationArrowhead));
    EXPECT_FALSE(artillery.IsFormationAllowed(0, kFormationArrowhead));
    EXPECT_FALSE(base.IsFormationPlannable(0, kFormationLine));
    // For task type 0 infantry can plan a line but is not allowed one, so neither table can stand
    // in for the other.
    EXPECT_TRUE(infantry.IsFormationPlannable(0, kFormationLine));
    EXPECT_FALSE(infantry.IsFormationAllowed(0, kFormationLine));

    struct Row {
        int taskType;
        std::vector<int> allowed;
        std::vector<int> plannable;
    };
    // In each row the allowed list either equals the plannable one or is empty: task type 5 offers
    // four formations for planning and allows none.
    for (const Row& row : {Row{5, {}, {2, 3, 8, 9}}, Row{7, {2, 3, 5, 6, 7, 8}, {2, 3, 5, 6, 7, 8}},
                           Row{9, {8}, {8}}, Row{11, {2, 5, 6, 7, 8, 9}, {2, 5, 6, 7, 8, 9}},
                           Row{22, {3, 8, 9}, {3, 8, 9}}, Row{25, {}, {2, 3, 8, 9}}, Row{26, {}, {}},
                           Row{1, {}, {}}}) {
        // The 99 must be gone afterwards, because the call replaces the vector's contents. The
        // second call is tested the same way, starting with the first one's result still inside.
        std::vector<int> formations{99};
        infantry.GetAllowedFormations(row.taskType, formations);
        EXPECT_EQ(formations, row.allowed) << row.taskType;
        infantry.GetPlannableFormations(row.taskType, formations);
        EXPECT_EQ(formations, row.plannable) << row.taskType;
    }
    std::vector<int> formations;
    artillery.GetPlannableFormations(0, formations);
    EXPECT_EQ(formations, std::vector<int>{kFormationRoadColumn});
}

TEST_F(ForceTest, CapabilitiesFromClass)
{
    EstabForce support;
    support.SetCombatClass(2);
    support.SetEngineeringValue(3);
    // Class 2 with an engineering value gains task type 22, while 3, 9 and 25 stay closed and 0
    // keeps its starting value.
    support.SetCapabilitiesFromClass();
    EXPECT_TRUE(support.IsCapable(22));
    EXPECT_FALSE(support.IsCapable(3));
    EXPECT_FALSE(support.IsCapable(25));
    EXPECT_TRUE(support.IsCapable(0));
    EXPECT_FALSE(support.IsCapable(9));

    EstabForce line;
    line.SetCanBombard(true);
    line.SetCapabilitiesFromClass();
    // None of these is open in a new unit type, so the loop shows what the bombard flag and the
    // class add together.
    for (int t : {2, 3, 4, 5, 7, 14, 15, 25, 9, 10})
        EXPECT_TRUE(line.IsCapable(t)) << t;
    EXPECT_FALSE(line.IsCapable(22));
    EXPECT_FALSE(line.IsCapable(6)); // left as it was
}

TEST_F(ForceTest, QuantitiesThroughMountedEquipment)
{
    EstabAmmo* he = Add<EstabAmmo>(m_database, "HE");
    EstabWeapon* gun = Add<EstabWeapon>(m_database, "gun");
    EstabWeapon* mg = Add<EstabWeapon>(m_database, "mg");
    EstabVehicle* tank = Add<EstabVehicle>(m_database, "tank");
    gun->SetAmmo(kFireBombard, he);
    mg->SetAmmo(kFireSmoke, he); // performance 4 does not count
    tank->SetSubEquipment(gun, 2);
    tank->SetSubEquipment(mg, 1);
    EstabForce* force = Add<EstabForce>(m_database);
    force->SetUnitEquipment(tank, 3);
    force->SetUnitEquipment(gun, 1);
    EXPECT_EQ(force->GetEquipmentQuantity(gun, false), 1);
    EXPECT_EQ(force->GetEquipmentQuantity(gun, true), 1 + 3 * 2);
    // Counts holders, not barrels: the loose gun is 1 and each of the 3 tanks is 1, although a
    // tank carries two such guns.
    EXPECT_EQ(force->CountAmmoUsers(he), 1 + 3);
    EXPECT_EQ(force->CountAmmoUsers(nullptr), 0);
}

TEST_F(ForceTest, SideFiguresAndRankNamesThroughTheTree)
{
    EstabSide* side = Add<EstabSide>(m_database);
    EstabNation* nation = Add<EstabNation>(m_database);
    EstabService* service = Add<EstabService>(m_database);
    EstabForce* force = Add<EstabForce>(m_database);
    side->AddNation(nation);
    nation->AddService(service);
    service->AddForce(force);
    service->AddRank(EstabRank("Major", "Maj"));
    service->AddRank(EstabRank("Colonel", "Col"));
    force->SetCommanderRank(1);
    force->SetBasicsConsumptionRateModifier(CPodFloat(2.0));
    // The rate is looked up through service and nation to the side, 2.5 on a new side, then
    // multiplied by the modifier: 2.5 x 2.0 = 5.0.
    EXPECT_EQ(force->GetBasicsConsumption(), CPodFloat(5.0));
    // Ranks are numbered from 0 in the order they were added, so 1 is the second.
    EXPECT_STREQ(force->GetCommanderRankName(), "Colonel");
    EstabForce orphan;
    // No side to ask: the rate a new side starts with.
    EXPECT_EQ(orphan.GetBasicsConsumption(), CPodFloat(2.5));
    // The result must be an empty text and not null, which EXPECT_STREQ would reject.
    EXPECT_STREQ(orphan.GetCommanderRankName(), "");
}

TEST_F(ForceTest, FallbackIcon)
{
    const EstabForceIcon& icon = EstabForce::GetFallbackIcon();
    EXPECT_EQ(icon.GetBackgroundColor(), ZRColor(0xFFFFFFu));
    EXPECT_EQ(icon.GetBackgroundLightColor(), ZRColor(0x000080u));
    EXPECT_EQ(icon.GetBackgroundDarkColor(), ZRColor(0x000080u));
    EXPECT_EQ(icon.GetDesignationColor(), ZRColor());
    // From here on the values are those of a new unit type's own icon, so only the colours set the
    // fallback apart.
    EXPECT_EQ(icon.GetForceSizeIcon(), 7);
    EXPECT_EQ(icon.GetSymbolColor(), 0);
    EXPECT_EQ(icon.GetMilitarySymbol(), 22);
    EXPECT_EQ(icon.GetPictureSymbol(), 14);
    EXPECT_FALSE(icon.IsHQ());
}

} // namespace
