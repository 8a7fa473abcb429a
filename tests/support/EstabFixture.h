#pragma once
// A small establishment database built in code, for tests of every subsystem that
// reads unit types: two sides ("Allied" and "Axis") with one nation and one
// service (with ranks) each, weapons, vehicles, a radio, ammunition, pictures,
// one formation-effects record per formation type, and fourteen unit types from
// section to division headquarters whose figures and supplies are computed as the
// establishment tool computes them on import.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class CPodDatabase;
class EstabAmmo;
class EstabForce;
class EstabFormationEffects;
class EstabNation;
class EstabRadio;
class EstabService;
class EstabSide;
class EstabVehicle;
class EstabWeapon;

namespace estabfixture {

struct SmallEstab {
    EstabSide* allies = nullptr;
    EstabSide* axis = nullptr;
    EstabNation* alliedNation = nullptr;
    EstabNation* axisNation = nullptr;
    EstabService* alliedArmy = nullptr;
    EstabService* axisArmy = nullptr;
    EstabAmmo* smallArmsAmmo = nullptr;
    EstabAmmo* heShell = nullptr;
    EstabAmmo* apShot = nullptr;
    EstabWeapon* rifle = nullptr;
    EstabWeapon* machineGun = nullptr;
    EstabWeapon* mortar = nullptr;
    EstabWeapon* tankGun = nullptr;
    EstabWeapon* howitzer = nullptr;
    EstabWeapon* antiTankGun = nullptr;
    EstabWeapon* flakGun = nullptr;
    EstabVehicle* tank = nullptr;  // a tank gun and two machine guns mounted
    EstabVehicle* truck = nullptr;
    EstabVehicle* spGun = nullptr; // self-propelled carriage with a howitzer
    EstabRadio* radio = nullptr;
    EstabForce* alliedInfantry = nullptr;    // battalion, line
    EstabForce* alliedArmour = nullptr;      // company of tanks
    EstabForce* axisInfantry = nullptr;      // battalion, line
    EstabForce* axisArtillery = nullptr;     // battery that can bombard
    EstabForce* alliedSection = nullptr;     // rifle section
    EstabForce* alliedPlatoon = nullptr;     // rifle platoon
    EstabForce* alliedAntiTank = nullptr;    // anti-tank company, line support
    EstabForce* alliedSPArtillery = nullptr; // self-propelled battery that can bombard
    EstabForce* alliedDivisionHQ = nullptr;  // division headquarters
    EstabForce* axisMortars = nullptr;       // mortar platoon
    EstabForce* axisSupply = nullptr;        // supply column, base
    EstabForce* axisArmour = nullptr;        // company of tanks
    EstabForce* axisDivisionHQ = nullptr;    // division headquarters
    EstabForce* axisFlak = nullptr;          // towed flak battery
    EstabFormationEffects* formations[13] = {};

    // Every unit type above, Allied first.
    std::vector<EstabForce*> Forces() const;
};

// Registers the classes it needs, fills the database (which it does not save)
// and returns the records; the database holds them.
SmallEstab BuildSmallEstab(CPodDatabase& database);

// Builds the database and saves it as a new file at data version 139; false when
// the file cannot be written.
bool CreateSmallEstabFile(const char* path);

// Fills a weapon's range table for one fire type: (range, accuracy) per line,
// every line with the same armour penetration.
void FireTable(EstabWeapon& weapon, int fireType, std::initializer_list<std::pair<int, double>> items,
               double penetration = 0);

// The unit type of that name in an opened database (null when none).
EstabForce* FindForce(CPodDatabase& database, const char* name);

} // namespace estabfixture
