/*
 * Builds a small two-sided scenario in one constructor pass and leaves raw pointers to its parts
 * in the fixture's members. The order runs from data to map: the base estab first, then weapons
 * that use its ammunition, then force types that carry those weapons, then sides, and last the
 * units placed from those types. Weapons, types and sides all go through the one database taken
 * from the builder.
 */
#include "support/UnitRecordFixture.h"

#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderSides.h"

namespace scentest {

namespace {

// The local CPtr ends with this function, so callers depend on the database entry to keep the
// returned object alive.
EstabWeapon* NewRecordWeapon(CPodDatabase& db, const char* name)
{
    CPtr<EstabWeapon> weapon(new EstabWeapon());
    weapon->SetName(name);
    weapon->SetSingleShot(true);
    db.Add(weapon.Get());
    return weapon.Get();
}

// Each type is entered twice, in the database and in the army's force list, so the army must
// already exist. Type, subtype, size and speeds are the same for all; callers vary only name,
// combat class and personnel.
EstabForce* NewRecordType(CPodDatabase& db, EstabService* army, const char* name, int combatClass, int personnel)
{
    CPtr<EstabForce> type(new EstabForce());
    type->SetName(name);
    type->SetType(0);
    type->SetSubType(1);
    type->SetSize(8);
    type->SetCombatClass(combatClass);
    type->SetPersonnel(personnel);
    type->SetSpeed(0, CPodFloat(6.0));
    type->SetSpeed(1, CPodFloat(4.0));
    db.Add(type.Get());
    army->AddForce(type.Get());
    return type.Get();
}

} // namespace

UnitRecordFixture::UnitRecordFixture()
{
    CPodDatabase& db = builder.Database();
    estab = estabfixture::BuildSmallEstab(db);
    rocketLauncher = NewRecordWeapon(db, "Rocket launcher");
    rocketLauncher->SetAmmo(kFireAntiArmour, estab.apShot);
    rocketLauncher->SetAmmo(kFireAntiPersonnel, estab.heShell);
    grenadeLauncher = NewRecordWeapon(db, "Grenade launcher");
    grenadeLauncher->SetAmmo(kFireAntiPersonnel, estab.heShell);

    assaultSection = NewRecordType(db, estab.alliedArmy, "Assault section", 0, 10);
    assaultSection->SetUnitEquipment(estab.rifle, 11);
    assaultSection->SetUnitEquipment(rocketLauncher, 2);
    assaultSection->SetUnitEquipment(grenadeLauncher, 3);
    assaultSection->SetUnitAmmo(estab.smallArmsAmmo, 1000);
    assaultSection->SetUnitAmmo(estab.apShot, 7);
    assaultSection->SetUnitAmmo(estab.heShell, 5);
    assaultSection->SetFuelQuantity(CPodFloat(40));
    assaultSection->SetBasicsQuantity(CPodFloat(30));
    assaultSection->SetCommanderRank(2);

    // Stays a type only: no unit is placed from it here. Unlike the section, it is given no fuel
    // quantity and no grenade launchers.
    assaultPlatoon = NewRecordType(db, estab.alliedArmy, "Assault platoon", 0, 30);
    assaultPlatoon->SetUnitEquipment(estab.rifle, 25);
    assaultPlatoon->SetUnitEquipment(rocketLauncher, 4);
    assaultPlatoon->SetUnitAmmo(estab.smallArmsAmmo, 3000);
    assaultPlatoon->SetUnitAmmo(estab.apShot, 9);
    assaultPlatoon->SetUnitAmmo(estab.heShell, 13);
    assaultPlatoon->SetBasicsQuantity(CPodFloat(90));
    assaultPlatoon->SetCommanderRank(3);

    // The base category is passed as the combat class, where the other two types pass 0.
    supplyCompany = NewRecordType(db, estab.alliedArmy, "Supply company", ScenBaseForce::kCategoryBase, 40);
    supplyCompany->SetUnitEquipment(estab.rifle, 20);
    supplyCompany->SetFuelQuantity(CPodFloat(500));
    supplyCompany->SetBasicsQuantity(CPodFloat(200));

    allies = AddSide(db, estab.allies);
    axis = AddSide(db, estab.axis);
    SetOpponents(*allies, *axis);
    // Seeded before the first unit is added, so draws from ZRRandom during placement start from
    // the same state for every fixture.
    ZRRandom::SetSeed(4242);
    enemyTop = AddTopUnit(*axis, estab.axisDivisionHQ, {9000, 9000});
    ScenRealForce* top = AddTopUnit(*allies, estab.alliedDivisionHQ, {1000, 1000});
    unit = AddUnitUnder(*top, assaultSection, {1200, 1000});
    ArmFromEstab(*unit);
    unit->SetName("1st Assault");
    unit->SetInitialAmmoLevel(CPodFloat(1));
    unit->SetInitialBasicsLevel(CPodFloat(1));
    unit->SetInitialFuelLevel(CPodFloat(1));
    base = AddUnitUnder(*top, supplyCompany, {800, 1000});
    ArmFromEstab(*base);
    base->InitialiseOwnDepot();
}

// Deletes none of the raw pointers. Members are destroyed in reverse order of declaration, so the
// builder goes last.
UnitRecordFixture::~UnitRecordFixture() = default;

} // namespace scentest
