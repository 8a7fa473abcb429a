/*
 * Holds the combined figures of a group of units and answers range, firepower and strength
 * questions from them. Reset clears everything, sums are then gathered into the fields, and
 * ComputeAverages turns those sums into proportions, levels and means. Several fields hold a sum
 * before that call and a mean after it, so it belongs once after each gathering. The range queries
 * share the table helpers at the top, which scan the distance bands from the nearest outwards.
 */
#include "scenario/units/ForceGroupValues.h"

#include <algorithm>
#include <cstring>

#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

using Table = int32_t[ForceGroupValues::kFireIndexCount][ForceGroupValues::kBandCount];

// A group's sums can pass the 16 bits that unit firepower uses: they stop at
// its ends rather than wrap.
int16_t BandValue(const Table& table, int index, int range)
{
    // A range past the last band gives band -1, which reads as 0 instead of indexing outside the
    // table.
    const int band = ForceGroupValues::GetRangeBand(range);
    if (band < 0 || index < 0 || index >= ForceGroupValues::kFireIndexCount)
        return 0;
    return unitmath::Saturate16(table[index][band]);
}

// The scan stops at the first zero band, so fire beyond a gap doesn't count: a row of 5, 3, 0, 2
// gives the range of band 1. A zero in band 0 means no reach at all.
int MaxRange(const Table& table, int index)
{
    if (index < 0 || index >= ForceGroupValues::kFireIndexCount)
        return 0;
    for (int b = 0; b < ForceGroupValues::kBandCount; ++b)
        if (table[index][b] == 0)
            return b == 0 ? 0 : EstabForce::GetRangeOfBand(b - 1);
    return EstabForce::kMaxBandRange;
}

// The range of the band before the first band of indirect fire below the
// threshold; the maximum range when none is below.
int RangeBelow(const Table& table, int32_t threshold)
{
    // With a row of 40, 30, 12 and a threshold of 20, band 2 is the first below and the range of
    // band 1 is returned. If band 0 is already below, its own range is the answer, not 0.
    for (int b = 0; b < ForceGroupValues::kBandCount; ++b)
        if (table[1][b] < threshold)
            return EstabForce::GetRangeOfBand(std::max(0, b - 1));
    // With a positive threshold, a zero band would have returned above, so this then yields the
    // largest band range.
    return MaxRange(table, 1);
}

// The threshold is a fraction of the value in band 1: 100 there and a fraction of 0.5 look for the
// first band below 50. A fraction of zero or less is replaced by 0.67.
int FalloffRange(const Table& table, CPodFloat fraction)
{
    const CPodFloat f = fraction > CPodFloat() ? fraction : CPodFloat(0.67);
    const int32_t threshold = unitmath::WholeTimes(table[1][1], f);
    return threshold == 0 ? MaxRange(table, 1) : RangeBelow(table, threshold);
}

// A value of 0 asks for a default threshold, about a third of the figure in the given reference
// band. If that is 0 as well, the full reach is returned.
int ThresholdRange(const Table& table, int value, int band)
{
    int32_t threshold = value;
    if (threshold == 0) {
        threshold = unitmath::WholeTimes(table[1][band], CPodFloat(0.33));
        if (threshold == 0)
            return MaxRange(table, 1);
    }
    return RangeBelow(table, threshold);
}

// Measures against the highest band wherever it lies: a row of 200, 150, 80 with 0.5 gives a
// threshold of 100 and the range of band 1. Fractions of 1 or more become 0.33. The threshold is
// at least 1, so that a zero band still counts as below it.
int PeakFractionRange(const Table& table, CPodFloat fraction)
{
    const CPodFloat f = fraction < CPodFloat(1) ? fraction : CPodFloat(0.33);
    int32_t peak = 0;
    for (int b = 0; b < ForceGroupValues::kBandCount; ++b)
        peak = std::max(peak, table[1][b]);
    return RangeBelow(table, std::max<int32_t>(1, unitmath::WholeTimes(peak, f)));
}

// The mean of the values whose flag is set; 0 when none is.
CPodFloat MeanOf(std::initializer_list<std::pair<CPodFloat, bool>> values)
{
    // Levels of groups at the bound of holdings reach the top of the range:
    // their sum is taken in 64 bits.
    int64_t sum = 0;
    int count = 0;
    for (const auto& [value, counted] : values)
        if (counted) {
            // Raw values are added and divided directly, which keeps the scale of 4096 to one: 0.5
            // and 1.0 are 2048 and 4096, and their mean of 3072 is 0.75.
            sum += value.GetRaw();
            ++count;
        }
    return count == 0 ? CPodFloat() : CPodFloat::FromRaw(sum / count);
}

// held / (full x share) in 64-bit fixed point; 0 when nothing is held, the
// share is not positive or the establishments carry none.
CPodFloat Level(int32_t held, int32_t full, CPodFloat share)
{
    // The establishment is scaled down to the share still present, so losses don't look like
    // shortages: 300 held of 1000 at a share of 0.5 is 300 / 500, or 0.6. The result can exceed 1.
    if (held == 0 || !(share > CPodFloat()) || full == 0)
        return CPodFloat();
    return (CPodLongFloat(held) / (CPodLongFloat(full) * CPodLongFloat(share))).ToPodFloat();
}

} // namespace

void ForceGroupValues::Reset()
{
    // A zero date makes the values out of date as soon as the scenario's time is past zero.
    date = ZRDateTime(0);
    unitCount = lineCount = lineSteadyCount = lineNotRoutingCount = lineFuelledCount = 0;
    lineSupportCount = supportCount = hqCount = baseCount = staticCount = 0;
    subordinateHQCount = lowSubordinateHQCount = 0;
    std::memset(targetClassCount, 0, sizeof targetClassCount);
    footCount = motorisedCount = 0;
    std::memset(typeCount, 0, sizeof typeCount);
    personnel = estabPersonnel = 0;
    strengthProportion = equipmentProportion = CPodFloat();
    afvCount = estabAFVCount = nonAFVCount = estabNonAFVCount = 0;
    fuelledVehicleCount = estabFuelledVehicleCount = gunCount = estabGunCount = 0;
    smallArmCount = estabSmallArmCount = 0;
    afvProportion = nonAFVProportion = fuelledVehicleProportion = gunProportion = smallArmProportion = CPodFloat();
    equipmentLevel = CPodFloat();
    bridgeCount = 0;
    supplyLevel = ammoLevel = fuelLevel = basicsLevel = CPodFloat();
    ammoTotal = estabAmmoTotal = fuelQuantity = estabFuelQuantity = basicsQuantity = estabBasicsQuantity = 0;
    condition = cohesion = fatigue = morale = experience = training = CPodFloat();
    contactValue = CPodFloat();
    fitness = aggression = stubbornness = staffEfficiency = commanderEfficiency = CPodFloat();
    std::memset(antiPersonnel, 0, sizeof antiPersonnel);
    std::memset(antiArmour, 0, sizeof antiArmour);
    bombardment = 0;
    combatPower = CPodFloat();
    armourValue = infantryValue = reconValue = engineerValue = 0;
    std::memset(footAntiPersonnel, 0, sizeof footAntiPersonnel);
    std::memset(footAntiArmour, 0, sizeof footAntiArmour);
    footBombardment = 0;
    std::memset(motorisedAntiPersonnel, 0, sizeof motorisedAntiPersonnel);
    std::memset(motorisedAntiArmour, 0, sizeof motorisedAntiArmour);
    motorisedBombardment = 0;
    minBombardRange = maxBombardRange = minBombardMinRange = averageBombardRange = bombardRangeSum = 0;
    maxBombardFigure = locationValue = 0;
    std::memset(sectorThreat, 0, sizeof sectorThreat);
    maxDirectFirePressure = directFirePressure = maxBombardmentPressure = CPodFloat();
    bombardmentPressure = maxAirPressure = airPressure = recentCasualties = CPodFloat();
    lastEngagedTime = ZRDateTime(0);
    deploymentDuration = ZRDuration(0);
    averageDeployment = deploymentSum = 0;
    // Starts high rather than at zero so that a minimum taken over units can lower it; a group
    // that gathers no speed keeps 9999.
    slowestSpeed[0] = slowestSpeed[1] = CPodFloat(9999);
    canMove = canAssault = canBombard = canFire = canConstructBridge = false;
    allArtilleryBombard = true;
    hasEngineers = false;
    // ComputeAverages overwrites the eight ratings from these sums, so a remainder here would leak
    // into the next result.
    std::memset(weightedRatings, 0, sizeof weightedRatings);
}

// The target keeps its own date, so receiving new figures doesn't alter what its IsOutOfDate
// answers.
void ForceGroupValues::CopyTo(ForceGroupValues& other) const
{
    const ZRDateTime keep = other.date;
    other = *this;
    other.date = keep;
}

// Values dated at the current time still count as current; only a later clock makes them stale.
// Without a scenario the answer is false.
bool ForceGroupValues::IsOutOfDate() const
{
    ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->GetCurrentTime() > date;
}

CPodFloat ForceGroupValues::Ratio(int32_t n, int32_t d)
{
    if (d == 0)
        return CPodFloat();
    // 0x7FFFF is the largest whole number that fits 32 bits at 4096 to one. Halving both sides
    // keeps their quotient nearly unchanged: 1000000 / 2000000 becomes 250000 / 500000, still 0.5.
    while (n > 0x7FFFF || d > 0x7FFFF) {
        n >>= 1;
        d >>= 1;
    }
    // A small divisor can be shifted away entirely, as with 600000 / 1; the quotient is then given
    // as the largest whole value.
    if (d == 0)
        return CPodFloat(0x7FFFF);
    return CPodFloat::Ratio(n, d);
}

// The order matters: the proportions and equipmentLevel must be final before the supply levels,
// which use them as shares.
void ForceGroupValues::ComputeAverages()
{
    strengthProportion = Ratio(personnel, estabPersonnel);
    afvProportion = Ratio(afvCount, estabAFVCount);
    nonAFVProportion = Ratio(nonAFVCount, estabNonAFVCount);
    fuelledVehicleProportion = Ratio(fuelledVehicleCount, estabFuelledVehicleCount);
    gunProportion = Ratio(gunCount, estabGunCount);
    smallArmProportion = Ratio(smallArmCount, estabSmallArmCount);
    if (unitCount != 0)
        equipmentLevel.DivideBy(unitCount);
    // Only categories that the establishment provides for enter the mean, so a group that should
    // have no guns isn't marked down for lacking them.
    equipmentProportion = MeanOf({{afvProportion, estabAFVCount != 0},
                                  {nonAFVProportion, estabNonAFVCount != 0},
                                  {gunProportion, estabGunCount != 0},
                                  {smallArmProportion, estabSmallArmCount != 0}});

    ammoLevel = Level(ammoTotal, estabAmmoTotal, equipmentLevel);
    fuelLevel = Level(fuelQuantity, estabFuelQuantity, fuelledVehicleProportion);
    basicsLevel = Level(basicsQuantity, estabBasicsQuantity, strengthProportion);
    supplyLevel = MeanOf({{ammoLevel, estabAmmoTotal != 0},
                          {fuelLevel, estabFuelQuantity != 0},
                          {basicsLevel, estabBasicsQuantity != 0}});

    CPodFloat* const ratings[8] = {&cohesion, &fatigue, &morale, &experience,
                                   &training, &fitness, &aggression, &stubbornness};
    // The sums are weighted by men: 100 men at raw 4096 and 300 at 2048 give 1024000 / 400 = 2560,
    // or 0.625. Without personnel the sum is taken undivided.
    for (int r = 0; r < 8; ++r)
        *ratings[r] = CPodFloat::FromRaw(personnel != 0 ? weightedRatings[r] / personnel : weightedRatings[r]);
    // Fatigue counts inversely, as 1 - fatigue, so five terms are averaged; with all five ratings
    // at 0.5 the condition is 2.5 / 5 = 0.5.
    condition = (cohesion + CPodFloat(1) - fatigue + morale + experience + training) / 5;

    if (unitCount != 0) {
        staffEfficiency.DivideBy(unitCount);
        commanderEfficiency.DivideBy(unitCount);
        averageBombardRange = bombardRangeSum / unitCount;
        directFirePressure.DivideBy(unitCount);
        bombardmentPressure.DivideBy(unitCount);
        airPressure.DivideBy(unitCount);
        // Adding a half rounds to the nearest whole: a sum of 7 over 2 units gives 4, whereas the
        // integer division for averageBombardRange drops the fraction.
        averageDeployment = CPodFloatToInt(CPodFloat(deploymentSum) / unitCount + CPodFloat(0.5));
    }
    // Overrides whatever was gathered: without a fuelled line unit the group can neither move nor
    // assault.
    if (lineFuelledCount == 0)
        canAssault = canMove = false;
}

int ForceGroupValues::GetRangeBand(int range)
{
    return range > EstabForce::kMaxBandRange ? -1 : EstabForce::GetRangeBand(range);
}

// Class 1 needs roughly one AFV to 60 men: with 100 men, 2 AFVs give 49152 / 100 = 491, above the
// raw 0.1 of about 410, while 1 gives 245 and class 2. A group without men is class 2 whatever its
// AFVs, which also avoids dividing by zero.
int ForceGroupValues::GetArmourClass() const
{
    if (personnel == 0)
        return 2;
    // 6 x AFVs / men >= 0.1 in raw fixed point, without the 32-bit product.
    return int64_t(6) * afvCount * 4096 / personnel >= CPodFloat(0.1).GetRaw() ? 1 : 2;
}

int16_t ForceGroupValues::GetAntiPersonnelValue(int index, int range) const
{
    return BandValue(antiPersonnel, index, range);
}

int16_t ForceGroupValues::GetAntiArmourValue(int index, int range) const
{
    return BandValue(antiArmour, index, range);
}

int16_t ForceGroupValues::GetFootAntiPersonnelValue(int index, int range) const
{
    return BandValue(footAntiPersonnel, index, range);
}

int16_t ForceGroupValues::GetMotorisedAntiPersonnelValue(int index, int range) const
{
    return BandValue(motorisedAntiPersonnel, index, range);
}

int ForceGroupValues::GetMaxAntiPersonnelRange(int index) const
{
    return MaxRange(antiPersonnel, index);
}

int ForceGroupValues::GetMaxAntiArmourRange(int index) const
{
    return MaxRange(antiArmour, index);
}

int ForceGroupValues::GetAntiPersonnelFalloffRange(CPodFloat fraction) const
{
    return FalloffRange(antiPersonnel, fraction);
}

int ForceGroupValues::GetAntiArmourFalloffRange(CPodFloat fraction) const
{
    return FalloffRange(antiArmour, fraction);
}

// For a value of 0 the default threshold comes from band 2; the anti-armour form takes it from
// band 4.
int ForceGroupValues::GetAntiPersonnelThresholdRange(int value) const
{
    return ThresholdRange(antiPersonnel, value, 2);
}

int ForceGroupValues::GetAntiArmourThresholdRange(int value) const
{
    return ThresholdRange(antiArmour, value, 4);
}

int ForceGroupValues::GetAntiPersonnelPeakFractionRange(CPodFloat fraction) const
{
    return PeakFractionRange(antiPersonnel, fraction);
}

int ForceGroupValues::GetAntiArmourPeakFractionRange(CPodFloat fraction) const
{
    return PeakFractionRange(antiArmour, fraction);
}

CPodFloat ForceGroupValues::GetMotorisedProportion() const
{
    return unitCount == 0 ? CPodFloat() : CPodFloat::Ratio(motorisedCount, unitCount);
}

// By majority, exactly half is enough, so 2 of 4 units qualify; otherwise a single motorised unit
// decides it.
bool ForceGroupValues::IsMotorised(bool byMajority) const
{
    if (byMajority)
        return unitCount != 0 && GetMotorisedProportion() >= CPodFloat(0.5);
    return motorisedCount != 0;
}

int16_t ForceGroupValues::GetSizeCount() const
{
    // The sum is clamped to 32 bits before the cast, since a wrapped value would reach Saturate16
    // with the wrong sign. A size of 40000 is reported as 32767.
    const int64_t size = int64_t(personnel) + afvCount + nonAFVCount + gunCount;
    return unitmath::Saturate16(static_cast<int32_t>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX)));
}

uint8_t ForceGroupValues::GetMovementValueAt(const ZRPoint<int32_t>& point) const
{
    ScenScenario* scenario = ScenScenario::Get();
    MapMovementTable* table = scenario ? scenario->GetMovementTable(GetMovementClass(), 0) : nullptr;
    // 0 also stands for having no scenario or no table for this movement class.
    return table ? table->GetValueAt(point) : 0;
}

CPodFloat ForceGroupValues::GetVehicleFuelLevel() const
{
    // With no vehicles held or none established there is no usable ratio to divide by, so the
    // group's level is returned unchanged.
    if (fuelledVehicleCount == 0 || estabFuelledVehicleCount == 0)
        return fuelLevel;
    return fuelLevel / CPodFloat::Ratio(fuelledVehicleCount, estabFuelledVehicleCount);
}
