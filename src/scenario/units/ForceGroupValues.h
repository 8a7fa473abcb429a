#pragma once
// The summary of a force group at one game minute: its units by kind, men and
// equipment against establishment, condition, firepower by range band and
// capabilities. A plain value record; each force group caches one.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"

class ForceGroupValues {
public:
    static constexpr int kFireIndexCount = 2;
    static constexpr int kBandCount = 8;
    static constexpr int kSectorCount = 8;

    ForceGroupValues() { Reset(); }

    void Reset();
    // Every field but the date.
    void CopyTo(ForceGroupValues& other) const;
    // The scenario's current time is later than the date.
    bool IsOutOfDate() const;
    // Turns the sums into proportions, levels and averages.
    void ComputeAverages();

    // 2 when personnel is 0; else 1 when 6 x AFVs / personnel is at least 0.1.
    int GetArmourClass() const;
    // 0 beyond 3000; else the sum at the range's band, as 16 bits.
    int16_t GetAntiPersonnelValue(int index, int range) const;
    int16_t GetAntiArmourValue(int index, int range) const;
    int16_t GetFootAntiPersonnelValue(int index, int range) const;
    int16_t GetMotorisedAntiPersonnelValue(int index, int range) const;
    // The range of the band before the first empty band; 3000 when all hold
    // firepower.
    int GetMaxAntiPersonnelRange(int index) const;
    int GetMaxAntiArmourRange(int index) const;
    // Indirect fire: where it falls below fraction (0.67 when not positive) of
    // its value at 100 m.
    int GetAntiPersonnelFalloffRange(CPodFloat fraction = CPodFloat()) const;
    int GetAntiArmourFalloffRange(CPodFloat fraction = CPodFloat()) const;
    // Indirect fire: where it falls below value (0 takes 0.33 of band 2, or of
    // band 4 for anti-armour).
    int GetAntiPersonnelThresholdRange(int value = 0) const;
    int GetAntiArmourThresholdRange(int value = 0) const;
    // Indirect fire: where it falls below fraction (0.33 unless below 1.0) of
    // its peak.
    int GetAntiPersonnelPeakFractionRange(CPodFloat fraction = CPodFloat(1)) const;
    int GetAntiArmourPeakFractionRange(CPodFloat fraction = CPodFloat(1)) const;
    // 5 (motorised) when any unit is motorised, else 1 (foot).
    int GetMovementClass() const { return motorisedCount != 0 ? 5 : 1; }
    // 0 for a group with no counted unit.
    CPodFloat GetMotorisedProportion() const;
    bool IsMotorised(bool byMajority) const;
    int16_t GetSizeCount() const;
    int GetCombatUnitCount() const { return unitCount - supportCount - baseCount - staticCount; }
    bool HasLineUnits() const { return lineCount != 0; }
    bool HasLineOrHQUnits() const { return lineCount != 0 || hqCount != 0; }
    // Line units that are neither refuelling nor short of fuel.
    bool HasFuelledLineUnits() const { return lineFuelledCount > 0; }
    // The scenario's movement table byte for the group's class at the point.
    uint8_t GetMovementValueAt(const ZRPoint<int32_t>& point) const;
    bool CanBuildBridge() const { return bridgeCount > 0 && engineerValue > 0 && canConstructBridge; }
    // A group that carries bridging may use crossings in its route searches.
    bool GetCrossingAbility() const { return bridgeCount != 0; }
    // Fuel per vehicle held: the fuel level over the held share of the fuelled
    // vehicles (the level itself when the establishments count none).
    CPodFloat GetVehicleFuelLevel() const;
    bool IsFuelAtOrBelow(CPodFloat level) const
    {
        return fuelledVehicleCount != 0 && level >= GetVehicleFuelLevel();
    }

    // The establishment's band of a range; -1 beyond 3000.
    static int GetRangeBand(int range);
    // The proportion of two sums, both halved while either exceeds 19 bits.
    static CPodFloat Ratio(int32_t n, int32_t d);

    ZRDateTime date{0};
    int32_t unitCount;
    int32_t lineCount;
    int32_t lineSteadyCount;
    int32_t lineNotRoutingCount;
    int32_t lineFuelledCount;
    int32_t lineSupportCount;
    int32_t supportCount;
    int32_t hqCount;
    int32_t baseCount;
    int32_t staticCount;
    int32_t subordinateHQCount;
    int32_t lowSubordinateHQCount;
    int32_t targetClassCount[3];
    int32_t footCount;
    int32_t motorisedCount;
    int32_t typeCount[4];
    int32_t personnel;
    int32_t estabPersonnel;
    CPodFloat strengthProportion;
    CPodFloat equipmentProportion;
    int32_t afvCount;
    int32_t estabAFVCount;
    CPodFloat afvProportion;
    int32_t nonAFVCount;
    int32_t estabNonAFVCount;
    CPodFloat nonAFVProportion;
    int32_t fuelledVehicleCount;
    int32_t estabFuelledVehicleCount;
    CPodFloat fuelledVehicleProportion;
    int32_t gunCount;
    int32_t estabGunCount;
    CPodFloat gunProportion;
    int32_t smallArmCount;
    int32_t estabSmallArmCount;
    CPodFloat smallArmProportion;
    CPodFloat equipmentLevel;
    int32_t bridgeCount;
    CPodFloat supplyLevel;
    int32_t ammoTotal;
    int32_t estabAmmoTotal;
    CPodFloat ammoLevel;
    int32_t fuelQuantity;
    int32_t estabFuelQuantity;
    CPodFloat fuelLevel;
    int32_t basicsQuantity;
    int32_t estabBasicsQuantity;
    CPodFloat basicsLevel;
    CPodFloat condition;
    CPodFloat cohesion;
    CPodFloat fatigue;
    // The sum of the units' contact values.
    CPodFloat contactValue;
    CPodFloat morale;
    CPodFloat experience;
    CPodFloat training;
    CPodFloat fitness;
    CPodFloat aggression;
    CPodFloat stubbornness;
    CPodFloat staffEfficiency;
    CPodFloat commanderEfficiency;
    int32_t antiPersonnel[kFireIndexCount][kBandCount];
    int32_t antiArmour[kFireIndexCount][kBandCount];
    int32_t bombardment;
    CPodFloat combatPower;
    int32_t armourValue;
    int32_t infantryValue;
    int32_t reconValue;
    int32_t engineerValue;
    int32_t footAntiPersonnel[kFireIndexCount][kBandCount];
    int32_t footAntiArmour[kFireIndexCount][kBandCount];
    int32_t footBombardment;
    int32_t motorisedAntiPersonnel[kFireIndexCount][kBandCount];
    int32_t motorisedAntiArmour[kFireIndexCount][kBandCount];
    int32_t motorisedBombardment;
    int32_t minBombardRange;
    int32_t maxBombardRange;
    int32_t minBombardMinRange;
    int32_t averageBombardRange;
    int32_t bombardRangeSum;
    int32_t maxBombardFigure;
    int32_t locationValue;
    int32_t sectorThreat[kSectorCount];
    CPodFloat maxDirectFirePressure;
    CPodFloat directFirePressure;
    CPodFloat maxBombardmentPressure;
    CPodFloat bombardmentPressure;
    CPodFloat maxAirPressure;
    CPodFloat airPressure;
    CPodFloat recentCasualties;
    ZRDateTime lastEngagedTime{0};
    ZRDuration deploymentDuration;
    int32_t averageDeployment;
    int32_t deploymentSum;
    CPodFloat slowestSpeed[2];
    bool canMove;
    bool canAssault;
    bool canBombard;
    bool canFire;
    bool canConstructBridge;
    bool allArtilleryBombard;
    bool hasEngineers;

    // The walk's rating x men sums (cohesion, fatigue, morale, experience,
    // training, fitness, aggression, stubbornness), kept in 64 bits so that very
    // large groups do not wrap; the averages are taken from them.
    int64_t weightedRatings[8];
};
