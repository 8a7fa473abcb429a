#pragma once
// A small establishment database built in code, for tests of every subsystem that
// reads unit types: two sides with one nation and one service each, a handful of
// unit types with equipment, weapons, vehicles, a radio, ammunition, pictures and
// one formation-effects record per formation type.
#include <cstdint>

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
    EstabVehicle* tank = nullptr;
    EstabVehicle* truck = nullptr;
    EstabRadio* radio = nullptr;
    EstabForce* alliedInfantry = nullptr; // battalion, line
    EstabForce* alliedArmour = nullptr;   // company of tanks
    EstabForce* axisInfantry = nullptr;   // battalion, line
    EstabForce* axisArtillery = nullptr;  // battery that can bombard
    EstabFormationEffects* formations[13] = {};
};

// Registers the classes it needs, fills the database (which it does not save)
// and returns the records; the database holds them.
SmallEstab BuildSmallEstab(CPodDatabase& database);

} // namespace estabfixture
