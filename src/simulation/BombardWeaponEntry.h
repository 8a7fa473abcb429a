#pragma once
// One weapon type's fire in a bombardment step, and the routines that lay that
// fire on the units under it. A crossing demolition builds one entry without a
// weapon and lays its blast the same way; the air strike shares the target
// records but has loss routines of its own.
#include <cstdint>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/BombardTarget.h"

class EstabWeapon;
class ScenRealForce;

struct BombardWeaponEntry {
    // Null in a demolition's entry.
    CPodPtr<EstabWeapon> weapon;
    int32_t number = 0;
    // Whole rounds fired in the step.
    CPodFloat rounds;
    // Map units.
    CPodFloat burstRadius;
    // The radius of a circle of the effect area.
    CPodFloat effectRadius;
    // number x pi x (2 x burst radius)^2.
    CPodFloat effectArea;
};

// Lays one entry's fire, falling in the square, on every listed unit it
// reaches. weight is the shell weight the entry put into the square; a
// demolition (isDemolition 1) does not mark the units as bombarded.
void ApplyBombardmentEffect(std::vector<BombardTarget>& targets, const BombardWeaponEntry& entry,
                            const ZRRect<int32_t>& square, CPodFloat weight, int isDemolition);
void ApplyBombardmentVehicleLosses(BombardTarget& target, const BombardWeaponEntry& entry);
void ApplyBombardmentCasualties(BombardTarget& target, const BombardWeaponEntry& entry);

// The animation figures: the heaviest kind of explosion among the weapons that
// fired (4 mortar and small, 5 to 7 guns by calibre, 8 rockets) and the rounds
// of that kind.
void UpdateExplosionClass(const EstabWeapon* weapon, int32_t rounds, int32_t& explosionClass, int32_t& classRounds);
int32_t GetExplosionSize(int32_t explosionClass, int32_t classRounds);

// The unit's men and armour into the record's counts, from cleared counts.
void ClassifyBombardExposure(ScenRealForce& unit, BombardTarget& target);
// The shock, stress and suppression of what the record received, and the
// unit's destruction when it has no men left (kind 1: a demolition).
void ApplyBombardmentAftermath(ScenRealForce& unit, BombardTarget& target, int kind);

// The strike's own loss routines over the same records.
void ApplyStrikeVehicleLosses(BombardTarget& target, const BombardWeaponEntry& entry);
void ApplyStrikeCasualties(BombardTarget& target, const BombardWeaponEntry& entry);
