#include "support/EstabFixture.h"

#include <string>

#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "estab/EstabNation.h"
#include "estab/EstabRadio.h"
#include "estab/EstabRegistration.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"

namespace estabfixture {

namespace {

template <class T>
T* Add(CPodDatabase& database, const char* name)
{
    CPtr<T> record(new T());
    if constexpr (std::is_base_of_v<Estab, T>)
        record->SetName(name);
    database.Add(record.Get());
    return record.Get();
}

ZRImage* Picture(CPodDatabase& database, int width)
{
    ZRImage* image = Add<ZRImage>(database, "");
    image->SetSize(width, 1);
    return image;
}

void Table(EstabWeapon& weapon, int fireType, std::initializer_list<std::pair<int, double>> items, double penetration = 0)
{
    int i = 0;
    for (const auto& [range, accuracy] : items) {
        weapon.SetRange(fireType, i, range);
        weapon.SetAccuracy(fireType, i, CPodFloat(accuracy));
        weapon.SetArmourPenetration(fireType, i, CPodFloat(penetration));
        ++i;
    }
}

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
    for (const char* rank : {"Lieutenant", "Captain", "Major", "Colonel", "General"})
        army->AddRank(EstabRank(rank, std::string(rank, 3).c_str()));
    return army;
}

} // namespace

SmallEstab BuildSmallEstab(CPodDatabase& database)
{
    RegisterFoundationClasses();
    RegisterEstabClasses();
    SmallEstab e;
    e.alliedArmy = MakeTree(database, "Allies", "British", e.allies, e.alliedNation);
    e.axisArmy = MakeTree(database, "Axis", "German", e.axis, e.axisNation);

    e.smallArmsAmmo = Add<EstabAmmo>(database, "Small arms ammunition");
    e.heShell = Add<EstabAmmo>(database, "HE shell");
    e.apShot = Add<EstabAmmo>(database, "AP shot");
    for (EstabAmmo* ammo : {e.smallArmsAmmo, e.heShell, e.apShot})
        ammo->SetMinOrderQty(10);

    e.rifle = Add<EstabWeapon>(database, "Rifle");
    e.rifle->SetType(kWeaponSmallArm);
    e.rifle->SetMuzzleVelocity(740);
    e.rifle->SetAmmo(kFireAntiPersonnel, e.smallArmsAmmo);
    e.rifle->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(5.0));
    Table(*e.rifle, kFireAntiPersonnel, {{100, 0.6}, {300, 0.4}, {600, 0.2}});

    e.machineGun = Add<EstabWeapon>(database, "Machine gun");
    e.machineGun->SetType(kWeaponSmallArm);
    e.machineGun->SetMuzzleVelocity(750);
    e.machineGun->SetAmmo(kFireAntiPersonnel, e.smallArmsAmmo);
    e.machineGun->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(60.0));
    Table(*e.machineGun, kFireAntiPersonnel, {{250, 0.5}, {500, 0.3}, {1000, 0.1}});

    e.mortar = Add<EstabWeapon>(database, "Mortar");
    e.mortar->SetType(kWeaponMortar);
    e.mortar->SetMustDeployToFire(true);
    e.mortar->SetAmmo(kFireAntiPersonnel, e.heShell);
    e.mortar->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(4.0));
    e.mortar->SetBurstRadius(kFireAntiPersonnel, 15);
    Table(*e.mortar, kFireAntiPersonnel, {{2000, 0.3}});

    e.tankGun = Add<EstabWeapon>(database, "Tank gun");
    e.tankGun->SetType(kWeaponGun);
    e.tankGun->SetPrimaryRole(kRoleAntiArmour);
    e.tankGun->SetAmmo(kFireAntiArmour, e.apShot);
    e.tankGun->SetAmmo(kFireAntiPersonnel, e.heShell);
    e.tankGun->SetRateOfFire(kFireAntiArmour, kROFNormal, CPodFloat(6.0));
    e.tankGun->SetRateOfFire(kFireAntiPersonnel, kROFNormal, CPodFloat(6.0));
    e.tankGun->SetBurstRadius(kFireAntiPersonnel, 8);
    Table(*e.tankGun, kFireAntiArmour, {{500, 0.8}, {1000, 0.6}, {2000, 0.3}}, 80.0);
    Table(*e.tankGun, kFireAntiPersonnel, {{500, 0.6}, {1500, 0.3}});

    e.howitzer = Add<EstabWeapon>(database, "Howitzer");
    e.howitzer->SetType(kWeaponGun);
    e.howitzer->SetMustDeployToFire(true);
    e.howitzer->SetAmmo(kFireBombard, e.heShell);
    e.howitzer->SetRateOfFire(kFireBombard, kROFNormal, CPodFloat(3.0));
    e.howitzer->SetBurstRadius(kFireBombard, 30);
    e.howitzer->SetMinRange(kFireBombard, 500);
    Table(*e.howitzer, kFireBombard, {{12000, 0.5}});

    e.tank = Add<EstabVehicle>(database, "Medium tank");
    e.tank->SetType(kVehicleTank);
    e.tank->SetCrew(5);
    e.tank->SetPicture(Picture(database, 3));
    e.tank->SetFuelCapacity(CPodFloat(300.0));
    e.tank->SetFuelConsumption(kSurfaceRoad, CPodFloat(2.0));
    e.tank->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(3.0));
    e.tank->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(30.0));
    e.tank->SetSpeed(kSurfaceCrossCountry, kSpeedNormal, CPodFloat(15.0));
    e.tank->SetArmour(kArmourFront, CPodFloat(50.0));
    e.tank->SetArmour(kArmourSide, CPodFloat(30.0));
    e.tank->SetHasTurret(true);
    e.tank->SetSubEquipment(e.tankGun, 1);
    e.tank->SetSubEquipment(e.machineGun, 2);

    e.truck = Add<EstabVehicle>(database, "Truck");
    e.truck->SetType(kVehicleTruck);
    e.truck->SetCrew(1);
    e.truck->SetFuelCapacity(CPodFloat(100.0));
    e.truck->SetFuelConsumption(kSurfaceRoad, CPodFloat(1.0));
    e.truck->SetFuelConsumption(kSurfaceCrossCountry, CPodFloat(2.0));
    e.truck->SetSpeed(kSurfaceRoad, kSpeedNormal, CPodFloat(40.0));
    e.truck->SetPersonnelCapacity(20);

    e.radio = Add<EstabRadio>(database, "Field radio");

    e.alliedInfantry = Add<EstabForce>(database, "Infantry battalion");
    e.alliedInfantry->SetPersonnel(600);
    e.alliedInfantry->SetUnitEquipment(e.rifle, 450);
    e.alliedInfantry->SetUnitEquipment(e.machineGun, 30);
    e.alliedInfantry->SetUnitEquipment(e.mortar, 6);
    e.alliedInfantry->SetUnitEquipment(e.truck, 10);
    e.alliedInfantry->SetUnitAmmo(e.smallArmsAmmo, 500);
    e.alliedInfantry->SetRadio(0, e.radio);
    e.alliedArmy->AddForce(e.alliedInfantry);

    e.alliedArmour = Add<EstabForce>(database, "Tank company");
    e.alliedArmour->SetType(1);
    e.alliedArmour->SetSubType(101);
    e.alliedArmour->SetSize(6);
    e.alliedArmour->SetTargetClass(0);
    e.alliedArmour->SetMoveType(4);
    e.alliedArmour->SetPersonnel(90);
    e.alliedArmour->SetSpeed(0, CPodFloat(35.0));
    e.alliedArmour->SetSpeed(1, CPodFloat(25.0));
    e.alliedArmour->SetUnitEquipment(e.tank, 16);
    e.alliedArmour->SetUnitAmmo(e.apShot, 200);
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

    for (int type = 0; type < 13; ++type) {
        EstabFormationEffects* effects = Add<EstabFormationEffects>(database, "");
        effects->SetFormationType(type);
        for (int direction = 0; direction < EstabFormationEffects::kDirectionCount; ++direction) {
            effects->SetFiringPercentage(direction, CPodFloat(direction == kDirectionFront ? 1.0 : 0.25));
            effects->SetTargetPercentage(direction, CPodFloat(direction == kDirectionFront ? 1.0 : 0.5));
        }
        e.formations[type] = effects;
    }
    return e;
}

} // namespace estabfixture
