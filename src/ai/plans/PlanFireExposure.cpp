/*
 * Estimates the loss enemy fire would cause a unit at a point, and how much of a firer's effect
 * remains at its distance from an enemy. The first estimate reads the side's intelligence layers
 * of enemy cover at the point's cell and, for vehicle classes, turns knocked-out vehicles into
 * men. The second divides firepower at the actual gap by firepower at close range. The two do not
 * depend on each other.
 */
#include "ai/plans/PlanFireExposure.h"

#include <algorithm>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

// Uses the intelligence of the unit's own side; a unit without a side passes null, which yields 0.
uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit)
{
    ScenSide* side = unit.GetSide();
    return EstimateFireExposureAt(point, unit, side ? side->GetIntel() : nullptr);
}

uint16_t EstimateFireExposureAt(const ZRPoint<int32_t>& point, const ScenBaseForce& unit, const ScenSideIntel* intel)
{
    // Both layers must be present, even for a class that reads only the personnel cover. A 0 can
    // therefore mean that nothing is known.
    if (!intel || !intel->GetEnemyAPerCoverLayer() || !intel->GetLayer(ScenSideIntel::kEnemyAArmCover))
        return 0;
    const EstabForce* estab = unit.GetEstabForce();
    if (!estab)
        return 0;
    const GridLoc cell(point);
    const CPodFloat personnelCover(static_cast<int>(intel->GetEnemyAPerCoverAt(cell)));
    const int targetClass = estab->GetTargetClass();
    // Only the vehicles' classes read the armour: most units are spared it.
    if (targetClass != 0 && targetClass != 1)
        return static_cast<uint16_t>(std::clamp(CPodFloatToInt(personnelCover), 0, 0xFFFF));
    const CPodFloat armourCover(static_cast<int>(intel->GetEnemyAArmCoverAt(cell)));
    const int armour = unit.GetArmourValue();
    const CPodFloat armourPerAFV = unit.GetArmourPerAFV();
    const int afvs = unit.GetAFVCount();
    const int vehicles = afvs + unit.GetNonAFVCount();
    const int estabMen = estab->GetPersonnel();
    // Vehicles knocked out: the anti-armour cover over the armour of one.
    auto knockedOut = [&] { return Min(CPodFloat(afvs), armourCover / armourPerAFV); };

    // Stands when a vehicle class has no vehicles or no armour value. The division in knockedOut
    // happens only when it is called, behind those checks.
    CPodFloat result = personnelCover;
    switch (targetClass) {
    case 0:
        // With 4 AFVs of armour 20 and a cover of 40, two are lost; 60 men over 4 vehicles is 15
        // each, capped at 10, so the result is 20.
        if (afvs != 0 && armour != 0)
            result = knockedOut() * Min(CPodFloat(10), CPodFloat(estabMen) / afvs);
        break;
    case 1:
        if (vehicles != 0 && armour != 0) {
            // Only an exact match with the unit's present location leaves the personnel cover out.
            if (unit.GetLocation() == point)
                result = knockedOut() * Min(CPodFloat(10), CPodFloat(estabMen) / vehicles);
            else
                result = knockedOut() * (CPodFloat(estabMen - unit.GetPersonnel()) / vehicles) + personnelCover;
        }
        break;
    default:
        break;
    }
    // A unit above its establishment would otherwise lose a negative number of
    // men, which wraps to a huge one in 16 bits.
    return static_cast<uint16_t>(std::clamp(CPodFloatToInt(result), 0, 0xFFFF));
}

// Sets fireKind before any return, so the caller has it even when the result is zero. Firepower of
// 80 near and 20 far gives 0.25.
CPodFloat GetFireEffectivenessAtRange(const ScenBaseForce& firer, const ScenIntelEnemyForce& target, int& fireKind)
{
    const ScenBaseForce* real = target.GetRealForce();
    const int32_t radii = firer.GetEffectiveRadius() + (real ? real : &target)->GetEffectiveRadius();
    // Measured edge to edge: 500 apart with radii totalling 250 leaves 250, and overlapping forces
    // get 0.
    const int32_t gap = std::max(0, firer.GetLocation().DistanceTo(target.GetLocation()) - radii);
    const EstabForce* type = target.GetEstabForce();
    switch (type ? type->GetTargetClass() : 2) {
    case 0: fireKind = 1; break;
    case 1: fireKind = target.GetDeployment() == 0 ? 1 : 2; break;
    default: fireKind = 2; break;
    }
    auto firepower = [&](int range) {
        const int value = fireKind == 1 ? firer.GetAntiArmourValue(1, range) : firer.GetAntiPersonnelValue(1, range);
        return CPodFloat(value) * firer.GetAverageCondition();
    };
    const CPodFloat near = firepower(100);
    // Gaps below 100 are read at 100, so both figures match and the ratio is 1.
    const CPodFloat far = firepower(std::max(100, gap));
    // Keeps the division below from meeting a zero divisor.
    if (far <= CPodFloat() || near <= CPodFloat())
        return CPodFloat();
    return Max(CPodFloat(), far / near);
}
