#include "ai/plans/DetermineForceGroupValues.h"

#include <algorithm>

#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kRoutRouting = 3;
constexpr int kRoutRecovery = 5;
constexpr int kReactionRefueling = 5;
constexpr int kTypeArtillery = 2;
constexpr int kEchelonBrigade = 4;

using Table = int32_t[ForceGroupValues::kFireIndexCount][ForceGroupValues::kBandCount];

void KeepLarger(CPodFloat& largest, CPodFloat& sum, CPodFloat value)
{
    sum += value;
    largest = Max(largest, value);
}

} // namespace

DetermineForceGroupValuesFunction::DetermineForceGroupValuesFunction(ScenForceGroup& group, ForceGroupValues& values)
    : m_group(group), m_values(values)
{
    m_values.Reset();
}

bool DetermineForceGroupValuesFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t depth)
{
    ForceGroupValues& v = m_values;
    if (!force || force->GetStatus() == ScenBaseForce::kStatusDestroyed)
        return false;
    const EstabForce* estab = force->GetEstabForce();
    const int32_t men = force->GetPersonnel();
    const int rout = force->GetRoutStatus();
    const bool isStatic = force->IsStatic();
    const bool refuelling = force->GetReactionStatus() == kReactionRefueling;
    const bool lowOnFuel = force->IsFuelBelow(CPodFloat(0.1));
    const bool usable = !isStatic && !refuelling && !lowOnFuel;
    const int divisor = rout == kRoutRouting || rout == kRoutRecovery ? 2 : 1;
    bool foot = true;

    if (estab) {
        const int targetClass = estab->GetTargetClass();
        if (targetClass >= 0 && targetClass < 3)
            ++v.targetClassCount[targetClass];
        const int movementClass = force->GetMovementClass();
        foot = movementClass == 0 || movementClass == 1 || movementClass == 3;
        ++(foot ? v.footCount : v.motorisedCount);

        const bool bombardCapable = estab->IsCapable(9);
        if (estab->IsCapable(0) && usable)
            v.canMove = true;
        if (estab->IsCapable(7) && usable)
            v.canAssault = true;
        if (bombardCapable)
            v.canBombard = true;
        if (estab->IsCapable(11))
            v.canFire = true;
        if (estab->IsCapable(22))
            v.canConstructBridge = true;

        v.estabPersonnel += estab->GetPersonnel();
        v.estabAFVCount += estab->GetAFVCount();
        v.estabNonAFVCount += estab->GetNonAFVCount();
        v.estabFuelledVehicleCount += estab->GetFuelledVehicleCount();
        v.estabGunCount += estab->GetGunCount();
        v.estabSmallArmCount += estab->GetClassedWeaponCount();
        v.estabAmmoTotal += estab->GetTotalAmmo();
        v.estabFuelQuantity += CPodFloatToInt(estab->GetFuelQuantity());
        v.estabBasicsQuantity += CPodFloatToInt(estab->GetBasicsQuantity());

        if (bombardCapable) {
            const int maxRange = estab->GetMaxBombardRange(1);
            const int minRange = estab->GetMinBombardRange(1);
            v.bombardRangeSum += maxRange;
            v.maxBombardFigure = std::max(v.maxBombardFigure, estab->GetBombardFootprint());
            v.maxBombardRange = std::max(v.maxBombardRange, maxRange);
            if (maxRange > 0 && (v.minBombardRange == 0 || maxRange < v.minBombardRange))
                v.minBombardRange = maxRange;
            if (minRange > 0 && (v.minBombardMinRange == 0 || minRange < v.minBombardMinRange))
                v.minBombardMinRange = minRange;
        }

        switch (estab->GetCombatClass()) {
        case ScenBaseForce::kCategoryLine:
            ++v.lineCount;
            if (rout < 2)
                ++v.lineSteadyCount;
            if (rout != kRoutRouting && rout != kRoutRecovery)
                ++v.lineNotRoutingCount;
            if (!refuelling && !lowOnFuel)
                ++v.lineFuelledCount;
            break;
        case ScenBaseForce::kCategoryLineSupport:
            ++v.lineSupportCount;
            break;
        case ScenBaseForce::kCategorySupport:
            ++v.supportCount;
            break;
        case ScenBaseForce::kCategoryHQ:
            ++v.hqCount;
            if (depth > 0) {
                ++v.subordinateHQCount;
                if (estab->GetSize() > kEchelonBrigade)
                    ++v.lowSubordinateHQCount;
            }
            break;
        case ScenBaseForce::kCategoryBase:
            ++v.baseCount;
            break;
        case ScenBaseForce::kCategoryStatic:
            ++v.staticCount;
            break;
        default:
            break;
        }
        const int type = estab->GetType();
        if (type >= 0 && type < 4)
            ++v.typeCount[type];
        if (force->GetEngineerValue() != 0)
            v.hasEngineers = true;
        if (type != kTypeArtillery || !bombardCapable)
            v.allArtilleryBombard = false;

        v.deploymentDuration = std::max(v.deploymentDuration, estab->GetDeploymentDuration(2));
        v.deploymentSum += force->GetDeployment();
        if (!isStatic || force == m_group.GetRootForce())
            for (int i = 0; i < 2; ++i)
                v.slowestSpeed[i] = Min(v.slowestSpeed[i], estab->GetSpeed(i));

        const bool hardThreat = targetClass == 0 || (targetClass == 1 && force->GetDeployment() == 0);
        for (int s = 0; s < ForceGroupValues::kSectorCount; ++s)
            v.sectorThreat[s] += hardThreat ? force->GetHardThreat(s) / 2 : force->GetSoftThreat(s);

        // A routing unit's pressures count twice where its firepower counts half.
        KeepLarger(v.maxDirectFirePressure, v.directFirePressure, force->GetDirectFirePressure() * divisor);
        KeepLarger(v.maxBombardmentPressure, v.bombardmentPressure, force->GetBombardmentPressure() * divisor);
        KeepLarger(v.maxAirPressure, v.airPressure, force->GetAirPressure() * divisor);

        Table& footOrMotorisedAP = foot ? v.footAntiPersonnel : v.motorisedAntiPersonnel;
        Table& footOrMotorisedAA = foot ? v.footAntiArmour : v.motorisedAntiArmour;
        for (int i = 0; i < ForceGroupValues::kFireIndexCount; ++i) {
            int16_t antiPersonnel[ForceGroupValues::kBandCount];
            int16_t antiArmour[ForceGroupValues::kBandCount];
            force->GetAntiPersonnelValues(i, antiPersonnel);
            force->GetAntiArmourValues(i, antiArmour);
            for (int b = 0; b < ForceGroupValues::kBandCount; ++b) {
                const int a = antiPersonnel[b] / divisor;
                const int t = antiArmour[b] / divisor;
                v.antiPersonnel[i][b] += a;
                v.antiArmour[i][b] += t;
                footOrMotorisedAP[i][b] += a;
                footOrMotorisedAA[i][b] += t;
            }
        }
        v.locationValue += EstimateFireExposureAt(force->GetLocation(), *force);
    }

    v.personnel += men;
    v.afvCount += force->GetAFVCount();
    v.nonAFVCount += force->GetNonAFVCount();
    v.fuelledVehicleCount += force->GetFuelledVehicleCount();
    v.gunCount += force->GetGunCount();
    v.smallArmCount += force->GetSmallArmCount();
    v.equipmentLevel += force->GetEquipmentLevel();
    v.bridgeCount += force->GetBridgeCount();
    v.ammoTotal += force->GetAmmoTotal();
    v.fuelQuantity += CPodFloatToInt(force->GetFuelQuantity());
    v.basicsQuantity += CPodFloatToInt(force->GetBasicsQuantity());

    const CPodFloat ratings[8] = {force->GetCohesion(), force->GetFatigue(),  force->GetMorale(),
                                  force->GetExperience(), force->GetTraining(), force->GetFitness(),
                                  force->GetAggression(), force->GetStubbornness()};
    CPodFloat* const fields[8] = {&v.cohesion, &v.fatigue, &v.morale,     &v.experience,
                                  &v.training, &v.fitness, &v.aggression, &v.stubbornness};
    for (int r = 0; r < 8; ++r) {
        v.weightedRatings[r] += int64_t(ratings[r].GetRaw()) * men;
        *fields[r] += ratings[r] * men;
    }

    v.staffEfficiency += force->GetStaffEfficiency();
    if (const ScenCommander* commander = force->GetCommander())
        v.commanderEfficiency += commander->GetEfficiency();

    const int bombardment = force->GetBombardmentValue(1) / divisor;
    v.bombardment += bombardment;
    (foot ? v.footBombardment : v.motorisedBombardment) += bombardment;
    v.combatPower += force->GetCombatPower() / divisor;
    v.armourValue += force->GetArmourValue() / divisor;
    v.infantryValue += force->GetInfantryValue() / divisor;
    v.engineerValue += force->GetEngineerValue() / divisor;
    v.reconValue += CPodFloatToInt(force->GetReconValue() / divisor);
    v.recentCasualties += force->GetRecentCasualties();
    v.lastEngagedTime = std::max(v.lastEngagedTime, force->GetLastEngagedTime());
    ++v.unitCount;
    return false;
}

void DetermineForceGroupValues(ScenForceGroup& group, ForceGroupValues& values)
{
    DetermineForceGroupValuesFunction function(group, values);
    group.Apply(function);
}
