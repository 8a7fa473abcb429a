/*
 * Builds a fixed set of linked establishment records and hands back raw pointers to them. Each
 * record is created through Add, which puts it in the database before anything else refers to it,
 * so the build runs from the bottom up: sides and services, ammunition, weapons, vehicles, then
 * the forces that carry them. A closing pass derives each force's supplies and figures from what
 * was set before. The order of creation also matters because object ids depend on it.
 * CreateSmallEstabFile writes the same content to disk, and FindForce gets a force back by name,
 * since the pointers belong to one database only.
 */
#include "support/EstabFixture.h"

#include <cstring>
#include <string>

#include "estab/EstabAmmo.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabRegistration.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"

namespace estabfixture {

namespace {

// Creates a record, names it where the type allows, and adds it to the database. The pointer
// returned is not owning: it is good only while the database keeps the record, so callers must not
// delete it.
template <class T>
T* Add(CPodDatabase& database, const char* name)
{
    // The smart pointer holds the new record until the database has taken it; after the return
    // only the database keeps it alive.
    CPtr<T> record(new T());
    // Decided at compile time, so a type outside the Estab hierarchy needs no SetName, and its
    // name argument is ignored.
    if constexpr (std::is_base_of_v<Estab, T>)
        record->SetName(name);
    database.Add(record.Get());
    return record.Get();
}

// Makes an image one pixel high whose width is the caller's number. The side insignia use 2 and
// the tank picture 3, so a test can tell from the width which picture it got.
ZRImage* Picture(CPodDatabase& database, int width)
{
    ZRImage* image = Add<ZRImage>(database, "");
    image->SetSize(width, 1);
    return image;
}

// Builds one side, nation and service chain, linked from the top down. The service is returned,
// since forces are added to it, while the side and nation come back through the reference
// parameters. Both calls name their service "Army", so that name alone does not tell the two
// apart.
EstabService* MakeTree(CPodDatabase& database, const char* sideName, const char* nationName, EstabSide*& side,
                       EstabNation*& nation)
{
    side = Add<EstabSide>(database, sideName);
    side->SetLargeInsignia(Picture(database, 2));
    side->SetDefaultEnemyAPerFirepower(20);
    side->SetDefaultEnemyAArmFirepower(5);
    nation = Add<EstabNation>(database, nationName);
    nation->SetNationality(nationName);
    side->AddNation(nation);
    EstabService* army = Add<EstabService>(database, "Army");
    nation->AddService(army);
    // Ranks are added from lowest to highest, and the short form is the first three letters:
    // "Lieutenant" gives "Lie", "Captain" gives "Cap". A name added here needs at least three
    // characters, because the string constructor reads exactly that many.
    for (const char* rank : {"Lieutenant", "Captain", "Major", "Colonel", "General"})
        army->AddRank(EstabRank(rank, std::string(rank, 3).c_str()));
    return army;
}

} // namespace

// Writes the pairs to rows 0, 1, 2 and so on, in the order given. For the tank gun's anti-armour
// list, row 1 gets range 1000, accuracy 0.6 and penetration 80. Rows beyond the list are not
// touched, so a second, shorter call for the same fire type would leave old rows behind.
void FireTable(EstabWeapon& weapon, int fireType, std::initializer_list<std::pair<int, double>> items,
               double penetration)
{
    int i = 0;
    for (const auto& [range, accuracy] : items) {
        weapon.SetRange(fireType, i, range);
        weapon.SetAccuracy(fireType, i, CPodFloat(accuracy));
        weapon.SetArmourPenetration(fireType, i, CPodFloat(penetration));
        ++i;
    }
}

// Later steps use pointers stored in e by earlier ones, so a block moved above the records it
// refers to would pass null. A new record is best created at the end, as one put in the middle
// shifts the ids of those after it.
SmallEstab BuildSmallEstab(CPodDatabase& database)
{
    // Class registration comes before the first record is created and added.
    RegisterFoundationClasses();
    RegisterEstabClasses();
    SmallEstab e;
    e.alliedArmy = MakeTree(database, "Allied", "British", e.allies, e.alliedNation);
    e.axisArmy = MakeTree(database, "Axis", "German", e.axis, e.axisNation);

    e.smallArmsAmmo = Add<EstabAmmo>(database, "Small arms ammunition");
    e.heShell = Add<EstabAmmo>(database, "HE shell");
    e.apShot = Add<EstabAmmo>(database, "AP shot");
    // The list copies the three pointers, so this loop has to follow their creation.
    for (EstabAmmo* ammo : {e.smallArmsAmmo, e.heShell, e.apShot})
        ammo->SetMinOrderQty(10);

    // The rifle and the machine gun share one ammunition record, so a change to it reaches both
    // weapons and every force that carries them.
    e.rifle = Add<EstabWeapon>(database, "Rifle");
    e.rifle->SetType(kWeaponSmallArm);
    e.rifle->SetMuzzleVelocity(740);
    e.rifle->SetAmmo(kFireAntiPersonnel, e.smallArmsAmmo);
    e.rifle->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(5.0));
    e.rifle->SetLoad(kFireAntiPersonnel, 50);
    FireTable(*e.rifle, kFireAntiPersonnel, {{100, 0.6}, {300, 0.4}, {600, 0.2}});

    e.machineGun = Add<EstabWeapon>(database, "Machine gun");
    e.machineGun->SetType(kWeaponSmallArm);
    e.machineGun->SetMuzzleVelocity(750);
    e.machineGun->SetAmmo(kFireAntiPersonnel, e.smallArmsAmmo);
    e.machineGun->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(60.0));
    e.machineGun->SetLoad(kFireAntiPersonnel, 500);
    FireTable(*e.machineGun, kFireAntiPersonnel, {{250, 0.5}, {500, 0.3}, {1000, 0.1}});

    // The mortar fires the same HE shell record as the tank gun, howitzer and flak gun, but as
    // anti-personnel fire, not bombardment. Its table has a single row, at 2000.
    e.mortar = Add<EstabWeapon>(database, "Mortar");
    e.mortar->SetType(kWeaponMortar);
    e.mortar->SetMustDeployToFire(true);
    e.mortar->SetAmmo(kFireAntiPersonnel, e.heShell);
    e.mortar->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(4.0));
    e.mortar->SetLoad(kFireAntiPersonnel, 30);
    e.mortar->SetCrew(3);
    e.mortar->SetBurstRadius(kFireAntiPersonnel, 15);
    FireTable(*e.mortar, kFireAntiPersonnel, {{2000, 0.3}});

    // The one weapon here with two fire types. Ammunition, rate of fire, load and range table are
    // stored per type, so each has to be set twice.
    e.tankGun = Add<EstabWeapon>(database, "Tank gun");
    e.tankGun->SetType(kWeaponGun);
    e.tankGun->SetPrimaryRole(kRoleAntiArmour);
    e.tankGun->SetAmmo(kFireAntiArmour, e.apShot);
    e.tankGun->SetAmmo(kFireAntiPersonnel, e.heShell);
    e.tankGun->SetRateOfFire(kFireAntiArmour, kROFNormal, CPodFloat(6.0));
    e.tankGun->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(6.0));
    e.tankGun->SetBurstRadius(kFireAntiPersonnel, 8);
    e.tankGun->SetLoad(kFireAntiArmour, 40);
    e.tankGun->SetLoad(kFireAntiPersonnel, 20);
    // The penetration of 80 is above the medium tank's front armour of 50 and side armour of 30,
    // and is the same in all three rows. The anti-personnel table below leaves it at the default
    // of 0.
    FireTable(*e.tankGun, kFireAntiArmour, {{500, 0.8}, {1000, 0.6}, {2000, 0.3}}, 80.0);
    FireTable(*e.tankGun, kFireAntiPersonnel, {{500, 0.6}, {1500, 0.3}});

    // Has values for bombardment only, with a minimum range of 500 and one table row at 12000. It
    // serves both as a towed piece in the Axis battery and as the gun mounted on the
    // self-propelled carriage.
    e.howitzer = Add<EstabWeapon>(database, "Howitzer");
    e.howitzer->SetType(kWeaponGun);
    e.howitzer->SetMustDeployToFire(true);
    e.howitzer->SetAmmo(kFireBombard, e.heShell);
    e.howitzer->SetRateOfFire(kFireBombard, kROFNormal, CPodFloat(3.0));
    e.howitzer->SetBurstRadius(kFireBombard, 30);
    e.howitzer->SetMinRange(kFireBombard, 500);
    e.howitzer->SetLoad(kFireBombard, 30);
    e.howitzer->SetCrew(6);
    FireTable(*e.howitzer, kFireBombard, {{12000, 0.5}});

    // Uses the tank gun's AP shot, with higher penetration (100 against 80) but a table that ends
    // at 1500 instead of 2000.
    e.antiTankGun = Add<EstabWeapon>(database, "Anti-tank gun");
    e.antiTankGun->SetType(kWeaponGun);
    e.antiTankGun->SetPrimaryRole(kRoleAntiArmour);
    e.antiTankGun->SetMustDeployToFire(true);
    e.antiTankGun->SetCrew(5);
    e.antiTankGun->SetAmmo(kFireAntiArmour, e.apShot);
    e.antiTankGun->SetLoad(kFireAntiArmour, 25);
    e.antiTankGun->SetRateOfFire(kFireAntiArmour, kROFNormal, CPodFloat(8.0));
    FireTable(*e.antiTankGun, kFireAntiArmour, {{500, 0.9}, {1000, 0.7}, {1500, 0.4}}, 100.0);

    e.tank = Add<EstabVehicle>(database, "Medium tank");
    e.tank->SetType(kVehicleTank);
    e.tank->SetCrew(5);
    e.tank->SetPicture(Picture(database, 3));
    // Capacity divided by consumption gives 150 on roads (300 / 2) and 100 cross-country (300 /
    // 3).
    e.tank->SetFuelCapacity(CPodFloat(300.0));
    e.tank->SetFuelConsumption(kSurfaceRoad, CPodFloat(2.0));
    e.tank->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(3.0));
    e.tank->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(30.0));
    e.tank->SetSpeed(kSurfaceCrossCountry, kSpeedNormal, CPodFloat(15.0));
    e.tank->SetArmour(kArmourFront, CPodFloat(50.0));
    e.tank->SetArmour(kArmourSide, CPodFloat(30.0));
    e.tank->SetHasTurret(true);
    // Mounted weapons belong to the vehicle record, so a force lists only its tanks. The 16 tanks
    // of the Allied company bring 16 tank guns and 32 machine guns with them.
    e.tank->SetSubEquipment(e.tankGun, 1);
    e.tank->SetSubEquipment(e.machineGun, 2);

    e.truck = Add<EstabVehicle>(database, "Truck");
    e.truck->SetType(kVehicleTruck);
    e.truck->SetCrew(1);
    e.truck->SetFuelCapacity(CPodFloat(100.0));
    e.truck->SetFuelConsumption(kSurfaceRoad, CPodFloat(1.0));
    e.truck->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(2.0));
    e.truck->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(40.0));
    // With 20 places per truck, the ten trucks of the Allied battalion hold 200 of its 600 men.
    e.truck->SetPersonnelCapacity(20);

    e.spGun = Add<EstabVehicle>(database, "Self-propelled howitzer");
    e.spGun->SetType(kVehicleSelfPropelledArtillery);
    e.spGun->SetCrew(5);
    e.spGun->SetFuelCapacity(CPodFloat(200.0));
    e.spGun->SetFuelConsumption(kSurfaceRoad, CPodFloat(2.0));
    e.spGun->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(4.0));
    e.spGun->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(25.0));
    e.spGun->SetArmour(kArmourFront, CPodFloat(20.0));
    e.spGun->SetHasOpenTop(true);
    e.spGun->SetSubEquipment(e.howitzer, 1);

    e.radio = Add<EstabRadio>(database, "Field radio");

    // Type, subtype, size and speeds are not set for the two battalions, which keep the values a
    // new EstabForce starts with. Changing those defaults changes these forces.
    e.alliedInfantry = Add<EstabForce>(database, "Infantry battalion");
    e.alliedInfantry->SetPersonnel(600);
    e.alliedInfantry->SetUnitEquipment(e.rifle, 450);
    e.alliedInfantry->SetUnitEquipment(e.machineGun, 30);
    e.alliedInfantry->SetUnitEquipment(e.mortar, 6);
    e.alliedInfantry->SetUnitEquipment(e.truck, 10);
    e.alliedInfantry->SetRadio(0, e.radio);
    e.alliedArmy->AddForce(e.alliedInfantry);

    e.alliedArmour = Add<EstabForce>(database, "Tank company");
    e.alliedArmour->SetType(1);
    e.alliedArmour->SetSubType(101);
    e.alliedArmour->SetSize(6);
    e.alliedArmour->SetTargetClass(0);
    e.alliedArmour->SetMoveType(4);
    // Crews have to fit in the personnel figure: 16 tanks with a crew of 5 take 80 of the 90 men.
    e.alliedArmour->SetPersonnel(90);
    e.alliedArmour->SetSpeed(0, CPodFloat(35.0));
    e.alliedArmour->SetSpeed(1, CPodFloat(25.0));
    e.alliedArmour->SetUnitEquipment(e.tank, 16);
    e.alliedArmy->AddForce(e.alliedArmour);

    e.axisInfantry = Add<EstabForce>(database, "Infanterie-Bataillon");
    e.axisInfantry->SetPersonnel(800);
    e.axisInfantry->SetUnitEquipment(e.rifle, 600);
    e.axisInfantry->SetUnitEquipment(e.machineGun, 50);
    e.axisArmy->AddForce(e.axisInfantry);

    e.axisArtillery = Add<EstabForce>(database, "Artillerie-Batterie");
    e.axisArtillery->SetType(2);
    e.axisArtillery->SetSubType(205);
    e.axisArtillery->SetSize(6);
    e.axisArtillery->SetCombatClass(2);
    e.axisArtillery->SetMoveType(5);
    e.axisArtillery->SetPersonnel(120);
    e.axisArtillery->SetUnitEquipment(e.howitzer, 4);
    e.axisArtillery->SetUnitEquipment(e.truck, 8);
    e.axisArtillery->SetCanBombard(true);
    e.axisArtillery->SetCapabilitiesFromClass();
    e.axisArmy->AddForce(e.axisArtillery);

    // Shortens the setup of the remaining forces: it creates one, sets the common values and adds
    // it to the given service. Equipment, radios and anything unusual are set by the caller
    // afterwards.
    const auto add = [&](EstabService* army, const char* name, int type, int subType, int size, int combatClass,
                         int personnel) {
        EstabForce* force = Add<EstabForce>(database, name);
        force->SetType(type);
        force->SetSubType(subType);
        force->SetSize(size);
        force->SetCombatClass(combatClass);
        force->SetPersonnel(personnel);
        // Foot-pace defaults for both speed slots. Forces that differ overwrite them after the
        // call, as the Panzer company does with 38 and 24.
        force->SetSpeed(0, CPodFloat(6.0));
        force->SetSpeed(1, CPodFloat(4.0));
        army->AddForce(force);
        return force;
    };
    e.alliedSection = add(e.alliedArmy, "Rifle section", 0, 1, 8, 0, 10);
    e.alliedSection->SetUnitEquipment(e.rifle, 9);
    e.alliedSection->SetUnitEquipment(e.machineGun, 1);

    e.alliedPlatoon = add(e.alliedArmy, "Rifle platoon", 0, 1, 7, 0, 36);
    e.alliedPlatoon->SetUnitEquipment(e.rifle, 30);
    e.alliedPlatoon->SetUnitEquipment(e.machineGun, 3);
    e.alliedPlatoon->SetUnitEquipment(e.mortar, 1);
    e.alliedPlatoon->SetRadio(0, e.radio);

    e.alliedAntiTank = add(e.alliedArmy, "Anti-tank company", 2, 221, 6, 1, 60);
    e.alliedAntiTank->SetMoveType(5);
    e.alliedAntiTank->SetTargetClass(1);
    // Six guns with a crew of 5 need 30 of the 60 men, and the six trucks give one to each gun.
    e.alliedAntiTank->SetUnitEquipment(e.antiTankGun, 6);
    e.alliedAntiTank->SetUnitEquipment(e.truck, 6);

    e.alliedSPArtillery = add(e.alliedArmy, "SP battery", 2, 206, 6, 2, 50);
    e.alliedSPArtillery->SetMoveType(4);
    e.alliedSPArtillery->SetTargetClass(1);
    // The howitzers come with the vehicles, so only the carriages are listed here; adding the
    // howitzer as well would count the guns twice.
    e.alliedSPArtillery->SetUnitEquipment(e.spGun, 4);
    e.alliedSPArtillery->SetUnitEquipment(e.truck, 2);
    e.alliedSPArtillery->SetCanBombard(true);

    e.alliedDivisionHQ = add(e.alliedArmy, "Infantry division HQ", 0, 18, 3, 3, 150);
    e.alliedDivisionHQ->SetIcon(EstabForceIcon(ZRColor(0x0000C8u), ZRColor(0x0000E6u), ZRColor(0x000096u),
                                               ZRColor(0xFFFFFFu), 3, 1, 22, 16, true));
    e.alliedDivisionHQ->SetStaffCapacity(400);
    e.alliedDivisionHQ->SetCommanderRank(4);
    e.alliedDivisionHQ->SetUnitEquipment(e.rifle, 100);
    e.alliedDivisionHQ->SetUnitEquipment(e.truck, 10);
    e.alliedDivisionHQ->SetRadio(0, e.radio);
    // Both radio slots point to the same radio record; the other forces with a radio fill slot 0
    // only.
    e.alliedDivisionHQ->SetRadio(1, e.radio);

    e.axisMortars = add(e.axisArmy, "Granatwerfer-Zug", 2, 203, 7, 1, 30);
    e.axisMortars->SetUnitEquipment(e.mortar, 6);

    e.axisSupply = add(e.axisArmy, "Nachschub-Kolonne", 3, 300, 6, 4, 40);
    e.axisSupply->SetMoveType(5);
    e.axisSupply->SetUnitEquipment(e.truck, 20);
    e.axisSupply->SetUnitEquipment(e.rifle, 20);

    e.axisArmour = add(e.axisArmy, "Panzer-Kompanie", 1, 101, 6, 0, 75);
    e.axisArmour->SetTargetClass(0);
    e.axisArmour->SetMoveType(4);
    e.axisArmour->SetSpeed(0, CPodFloat(38.0));
    e.axisArmour->SetSpeed(1, CPodFloat(24.0));
    e.axisArmour->SetUnitEquipment(e.tank, 14);

    e.axisDivisionHQ = add(e.axisArmy, "Divisionsstab", 0, 18, 3, 3, 160);
    e.axisDivisionHQ->SetIcon(EstabForceIcon(ZRColor(0x808080u), ZRColor(0xA0A0A0u), ZRColor(0x606060u),
                                             ZRColor(), 3, 0, 22, 16, true));
    e.axisDivisionHQ->SetCommanderRank(4);
    e.axisDivisionHQ->SetUnitEquipment(e.rifle, 120);
    e.axisDivisionHQ->SetUnitEquipment(e.truck, 12);
    e.axisDivisionHQ->SetRadio(0, e.radio);

    // The loop number serves as both formation type and array index, so formations[t] holds the
    // record for type t. The bound of 13 has to match the size of SmallEstab::formations.
    for (int type = 0; type < 13; ++type) {
        EstabFormationEffects* effects = Add<EstabFormationEffects>(database, "");
        effects->SetFormationType(type);
        for (int direction = 0; direction < EstabFormationEffects::kDirectionCount; ++direction) {
            // Full firepower goes to the front and a quarter to every other direction; as a
            // target, the formation counts in full from the front and half elsewhere.
            effects->SetFiringPercentage(direction, CPodFloat(direction == kDirectionFront ? 1.0 : 0.25));
            effects->SetTargetPercentage(direction, CPodFloat(direction == kDirectionFront ? 1.0 : 0.5));
        }
        // One formation stands out in each of these three values and the rest share a default. A
        // line, for example, gets frontage 4, depth 2 and cohesion 0.8, while a mob gets 2, 2 and
        // 0.3.
        effects->SetFrontagePerMan(CPodFloat(type == kFormationLine ? 4.0 : 2.0));
        effects->SetDepthPerMan(CPodFloat(type == kFormationRoadColumn ? 6.0 : 2.0));
        effects->SetMovingCohesionLevel(CPodFloat(type == kFormationMob ? 0.3 : 0.8));
        e.formations[type] = effects;
    }

    // Added last, so that the records above keep their object ids.
    e.flakGun = Add<EstabWeapon>(database, "Flak gun");
    e.flakGun->SetType(kWeaponGun);
    e.flakGun->SetPrimaryRole(kRoleAntiAir);
    e.flakGun->SetMustDeployToFire(true);
    e.flakGun->SetCrew(6);
    e.flakGun->SetAmmo(kFireAntiAir, e.heShell);
    e.flakGun->SetLoad(kFireAntiAir, 40);
    e.flakGun->SetRateOfFire(kFireAntiAir, kROFNormal, CPodFloat(10.0));
    e.flakGun->SetShellWeight(kFireAntiAir, CPodFloat(4.0));
    FireTable(*e.flakGun, kFireAntiAir, {{1000, 0.4}, {2500, 0.2}});

    // Created after the flak gun it carries, and through the same helper, so it becomes the last
    // force in the Axis service.
    e.axisFlak = add(e.axisArmy, "Flak-Batterie", 2, 213, 6, 1, 80);
    e.axisFlak->SetMoveType(5);
    e.axisFlak->SetTargetClass(1);
    e.axisFlak->SetUnitEquipment(e.flakGun, 4);
    e.axisFlak->SetUnitEquipment(e.truck, 4);

    // As the establishment tool does on import (the bombard flags are set above).
    for (EstabForce* force : e.Forces()) {
        // Runs once all equipment and personnel are in place, because values set on a force later
        // would not be reflected in the results.
        force->ComputeSupplies();
        force->ComputeFigures();
        force->SetCapabilitiesFromClass();
    }
    return e;
}

// Lists the forces by hand, and the closing pass of BuildSmallEstab walks this list. A force added
// to the struct but not here would go without computed supplies, figures and capabilities. Before
// the build has filled the struct, the entries are null.
std::vector<EstabForce*> SmallEstab::Forces() const
{
    return {alliedSection, alliedPlatoon,  alliedInfantry, alliedArmour, alliedAntiTank,
            alliedSPArtillery, alliedDivisionHQ, axisMortars, axisInfantry, axisArtillery,
            axisSupply,    axisArmour,     axisDivisionHQ,   axisFlak};
}

bool CreateSmallEstabFile(const char* path)
{
    CPodDatabase database;
    // The returned pointers are dropped on purpose: the database is local, so they would dangle
    // once this function returns. Tests that open the file look up their forces with FindForce.
    BuildSmallEstab(database);
    return database.Create(path, 139, 128);
}

// Compares names exactly, including case, so "rifle section" does not find "Rifle section". The
// result belongs to the database passed in.
EstabForce* FindForce(CPodDatabase& database, const char* name)
{
    EstabForce* found = nullptr;
    // The walk is limited to the class number of EstabForce, which is what makes the static_cast
    // below valid.
    ForEachObjectOfClass(database, EstabForce::StaticClassNumber(), [&](CPodPersistent& record) {
        auto& force = static_cast<EstabForce&>(record);
        if (std::strcmp(force.GetName(), name) == 0)
            found = &force;
        // True asks for the next record and false ends the walk, so if two forces shared a name
        // the first one visited would be returned.
        return found == nullptr;
    });
    return found;
}

} // namespace estabfixture
