#pragma once
// A unit for the tests of the unit data record: an assault section of known
// men, rifles, ammunition and two single-shot weapons (one firing two kinds of
// ammunition), a supply company that is a base with its depot, an enemy top
// unit, and the intelligence copies that each side keeps of the other's units.
#include <memory>

#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

class EstabAmmo;
class EstabForce;
class EstabWeapon;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;

namespace scentest {

struct UnitRecordFixture {
    // Types: the assault section (10 men, 11 rifles, 2 rocket launchers firing
    // armour-piercing and high-explosive rounds, 3 grenade launchers firing
    // high-explosive rounds; 1,000 small-arms rounds, 7 armour-piercing and 5
    // high-explosive; fuel 40, basics 30; commander rank 2), the assault
    // platoon (30 men, the same kinds at other figures) and the supply company
    // (a base: 40 men, 20 rifles).
    UnitRecordFixture();
    ~UnitRecordFixture();

    ScenarioBuilder builder;
    estabfixture::SmallEstab estab;
    EstabWeapon* rocketLauncher = nullptr; // single shot, two kinds
    EstabWeapon* grenadeLauncher = nullptr; // single shot, one kind
    EstabForce* assaultSection = nullptr;
    EstabForce* assaultPlatoon = nullptr;
    EstabForce* supplyCompany = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* enemyTop = nullptr;
    ScenRealForce* unit = nullptr; // the assault section at full strength, on the map
    ScenRealForce* base = nullptr; // the supply company
};

} // namespace scentest
