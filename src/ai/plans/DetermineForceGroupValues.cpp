/*
 * Adds up the strength, supplies and condition of units into ForceGroupValues. Process does so in
 * full for a group's units, while DetermineForceRatioValues sums a smaller set of figures over a
 * plain list. ForceRatioCellSums gives that smaller set for units within a range of a point, from
 * running totals kept per map cell; it needs Reset first, and an update after units change, before
 * Sum is asked. All three take a unit's figures from the memo that GetRatioFigures keeps in the
 * unit. Sums stop at the ends of their type, and ForceRatioTotals reports failure when its totals
 * cannot reproduce that.
 */
#include "ai/plans/DetermineForceGroupValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabForce.h"
#include "foundation/base/Saturating.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ForceRatioFigures.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kRoutRouting = 3;
constexpr int kRoutRecovery = 5;
constexpr int kReactionRefueling = 5;
constexpr int kTypeArtillery = 2;
constexpr int kEchelonBrigade = 4;

using Table = int32_t[ForceGroupValues::kFireIndexCount][ForceGroupValues::kBandCount];

// A damaged file's figures may lie anywhere in their range: the sums stop
// at the ends of 32 bits instead of wrapping round.
void Add(int32_t& sum, int64_t value) { sum = SaturateToInt32(int64_t(sum) + value); }
// Works on the raw integers. As each step stops at an end, a sum with mixed signs can depend on
// the order of its terms once an end is reached.
void Add(CPodFloat& sum, CPodFloat value) { sum.SetRaw(SaturateToInt32(int64_t(sum.GetRaw()) + value.GetRaw())); }
CPodFloat Times(CPodFloat value, int n) { return CPodFloat::FromRaw(SaturateToInt32(int64_t(value.GetRaw()) * n)); }

void KeepLarger(CPodFloat& largest, CPodFloat& sum, CPodFloat value)
{
    Add(sum, value);
    largest = Max(largest, value);
}

const ForceRatioFigures& GetRatioFigures(const ScenRealForce& force);
// The same with the unit's type, already read.
const ForceRatioFigures& GetRatioFigures(const ScenRealForce& force, const EstabForce* estab);

// The eight ratings, each summed as weighted by the men and as its own total;
// a product that passes the 64-bit ends stops at the end of its sign.
void AddRatings(ForceGroupValues& v, const ForceRatioFigures& f)
{
    // The order must match the ratings array in GetRatioFigures and the list in
    // AddForceRatioFigures, or a rating lands in another one's field.
    CPodFloat* const fields[ForceRatioFigures::kRatingCount] = {&v.cohesion, &v.fatigue, &v.morale,     &v.experience,
                                                                &v.training, &v.fitness, &v.aggression, &v.stubbornness};
    for (int r = 0; r < ForceRatioFigures::kRatingCount; ++r) {
        int64_t& weighted = v.weightedRatings[r];
        // On overflow the builtin stores the wrapped value, which the next line replaces. A sum
        // can only overflow when both terms share a sign, so the sign of the product tells which
        // end was passed.
        if (__builtin_add_overflow(weighted, f.ratingProducts[r], &weighted))
            weighted = f.ratingProducts[r] > 0 ? INT64_MAX : INT64_MIN;
        Add(*fields[r], f.ratingTimesMen[r]);
    }
}

} // namespace

// Clears the caller's values, so one object serves one walk and the results are written straight
// into them.
DetermineForceGroupValuesFunction::DetermineForceGroupValuesFunction(ScenForceGroup& group, ForceGroupValues& values)
    : m_group(group), m_values(values), m_now(ScenarioNow())
{
    m_values.Reset();
}

// Adds one unit to the sums. The result is false on every path, for skipped units as for counted
// ones; what was found lies in the values alone.
bool DetermineForceGroupValuesFunction::Process(ScenForceNode*, ScenRealForce* force, int32_t depth)
{
    ForceGroupValues& v = m_values;
    if (!force || force->GetStatus() == ScenBaseForce::kStatusDestroyed)
        return false;
    const EstabForce* estab = force->GetEstabForce();
    const ScenSide* side = force->GetSide();
    // The side's root and intel are fetched again only when the side changes from one unit to the
    // next. The flag makes the first unit read them even when its side is null and equals the
    // initial m_side.
    if (!m_sideRead || side != m_side) {
        m_sideRead = true;
        m_side = side;
        m_sideRoot = side ? side->GetOnMapRootForce() : nullptr;
        m_intel = side ? side->GetIntel() : nullptr;
    }
    // The unit's firepower, ratings and values, kept by it while they hold:
    // every group above it asks them each minute.
    const ForceRatioFigures& figures = GetRatioFigures(*force, estab);
    const int32_t men = force->GetPersonnel();
    const int rout = force->GetRoutStatus();
    // IsStatic and GetMovementClass from the type already read.
    const bool isStatic = ScenBaseForce::IsStatic(estab);
    const bool refuelling = force->GetReactionStatus() == kReactionRefueling;
    const bool lowOnFuel = force->IsFuelBelow(CPodFloat(0.1));
    // Limits only canMove and canAssault below: a refuelling or static unit can still give the
    // group canBombard, canFire or canConstructBridge.
    const bool usable = !isStatic && !refuelling && !lowOnFuel;
    // Halves the engineer value and doubles the pressures below. The firepower in figures has been
    // halved already and must not be divided again.
    const int divisor = rout == kRoutRouting || rout == kRoutRecovery ? 2 : 1;
    // Stays true for a unit without an establishment, whose bombardment then goes to the foot
    // share although footCount does not rise.
    bool foot = true;

    // A unit without an establishment skips this block but still adds its men, supplies, ratings
    // and unit count further down.
    if (estab) {
        const int targetClass = estab->GetTargetClass();
        if (targetClass >= 0 && targetClass < 3)
            ++v.targetClassCount[targetClass];
        const int movementClass = force->GetMovementClass(estab);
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

        Add(v.estabPersonnel, estab->GetPersonnel());
        Add(v.estabAFVCount, estab->GetAFVCount());
        Add(v.estabNonAFVCount, estab->GetNonAFVCount());
        Add(v.estabFuelledVehicleCount, estab->GetFuelledVehicleCount());
        Add(v.estabGunCount, estab->GetGunCount());
        Add(v.estabSmallArmCount, estab->GetClassedWeaponCount());
        Add(v.estabAmmoTotal, estab->GetTotalAmmo());
        Add(v.estabFuelQuantity, CPodFloatToInt(estab->GetFuelQuantity()));
        Add(v.estabBasicsQuantity, CPodFloatToInt(estab->GetBasicsQuantity()));

        if (bombardCapable) {
            const int maxRange = estab->GetMaxBombardRange(1);
            const int minRange = estab->GetMinBombardRange(1);
            Add(v.bombardRangeSum, maxRange);
            v.maxBombardFigure = std::max(v.maxBombardFigure, estab->GetBombardFootprint());
            v.maxBombardRange = std::max(v.maxBombardRange, maxRange);
            // Keeps the smallest positive maximum range, with 0 standing for none yet. Ranges of
            // 0, 12000 and 8000 leave 0, then 12000, then 8000, while maxBombardRange ends at
            // 12000.
            if (maxRange > 0 && (v.minBombardRange == 0 || maxRange < v.minBombardRange))
                v.minBombardRange = maxRange;
            if (minRange > 0 && (v.minBombardMinRange == 0 || minRange < v.minBombardMinRange))
                v.minBombardMinRange = minRange;
        }

        switch (estab->GetCombatClass()) {
        case ScenBaseForce::kCategoryLine:
            ++v.lineCount;
            // Rout status 2 or 4 counts as not routing but not as steady; 3 and 5 fail both tests.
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
            // An HQ at depth 0 is left out of the subordinate counts, though it still adds to
            // hqCount.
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
        // Tests the undivided value, so a routing unit of value 1 still marks the group as having
        // engineers although 1 / 2 adds 0 to engineerValue.
        if (figures.engineerValue != 0)
            v.hasEngineers = true;
        // Can only be cleared here, so one unit of another type, or one that cannot bombard,
        // settles it for the whole group.
        if (type != kTypeArtillery || !bombardCapable)
            v.allArtilleryBombard = false;

        v.deploymentDuration = std::max(v.deploymentDuration, estab->GetDeploymentDuration(2));
        Add(v.deploymentSum, force->GetDeployment());
        // Static units would otherwise drag down the speed of a group that moves without them. A
        // static root still counts.
        if (!isStatic || force == m_group.GetRootForce())
            for (int i = 0; i < 2; ++i)
                v.slowestSpeed[i] = Min(v.slowestSpeed[i], estab->GetSpeed(i));

        // Target class 0 is hard in any deployment, class 1 only at deployment 0. Such a unit adds
        // half its hard threat in place of its soft threat, sector by sector.
        const bool hardThreat = targetClass == 0 || (targetClass == 1 && force->GetDeployment() == 0);
        for (int s = 0; s < ForceGroupValues::kSectorCount; ++s)
            Add(v.sectorThreat[s], hardThreat ? force->GetHardThreat(s) / 2 : force->GetSoftThreat(s));

        // A routing unit's pressures count twice where its firepower counts half.
        KeepLarger(v.maxDirectFirePressure, v.directFirePressure, Times(force->GetDirectFirePressure(), divisor));
        KeepLarger(v.maxBombardmentPressure, v.bombardmentPressure, Times(force->GetBombardmentPressure(), divisor));
        KeepLarger(v.maxAirPressure, v.airPressure, Times(force->GetAirPressure(), divisor));

        // The references pick the share once, so the loop below can feed the group's total and the
        // foot or motorised table together.
        Table& footOrMotorisedAP = foot ? v.footAntiPersonnel : v.motorisedAntiPersonnel;
        Table& footOrMotorisedAA = foot ? v.footAntiArmour : v.motorisedAntiArmour;
        static_assert(ForceGroupValues::kFireIndexCount == ForceRatioFigures::kFireIndexCount &&
                      ForceRatioFigures::kBandCount == ForceGroupValues::kBandCount);
        for (int i = 0; i < ForceGroupValues::kFireIndexCount; ++i) {
            AddEachSaturated(v.antiPersonnel[i], footOrMotorisedAP[i], figures.antiPersonnel[i]);
            AddEachSaturated(v.antiArmour[i], footOrMotorisedAA[i], figures.antiArmour[i]);
        }
        Add(v.locationValue, EstimateFireExposureAt(force->GetLocation(), *force, m_intel));
    }

    Add(v.personnel, men);
    v.contactValue += force->GetContactValue(m_now);
    Add(v.afvCount, force->GetAFVCount());
    Add(v.nonAFVCount, force->GetNonAFVCount());
    Add(v.fuelledVehicleCount, force->GetFuelledVehicleCount());
    Add(v.gunCount, force->GetGunCount());
    Add(v.smallArmCount, force->GetSmallArmCount());
    Add(v.equipmentLevel, force->GetEquipmentLevel());
    Add(v.bridgeCount, force->GetBridgeCount());
    Add(v.ammoTotal, force->GetAmmoTotal());
    Add(v.fuelQuantity, CPodFloatToInt(force->GetFuelQuantity()));
    Add(v.basicsQuantity, CPodFloatToInt(force->GetBasicsQuantity()));

    AddRatings(v, figures);

    // The side's on-map root force is pointed out to the unit, as its staff may be rated
    // differently there.
    Add(v.staffEfficiency, force->GetStaffEfficiency(force == m_sideRoot));
    if (const ScenCommander* commander = force->GetCommander())
        Add(v.commanderEfficiency, commander->GetEfficiency());

    Add(v.bombardment, figures.bombardment);
    Add(foot ? v.footBombardment : v.motorisedBombardment, figures.bombardment);
    Add(v.combatPower, figures.combatPower);
    Add(v.armourValue, figures.armourValue);
    Add(v.infantryValue, figures.infantryValue);
    // Divided here because the memo keeps this figure whole, unlike the other values added around
    // it.
    Add(v.engineerValue, figures.engineerValue / divisor);
    Add(v.reconValue, figures.reconValue);
    Add(v.recentCasualties, force->GetRecentCasualties());
    // The group's time is that of its most recently engaged unit, so it is a maximum and not a
    // sum.
    v.lastEngagedTime = std::max(v.lastEngagedTime, force->GetLastEngagedTime());
    ++v.unitCount;
    return false;
}

void DetermineForceGroupValues(ScenForceGroup& group, ForceGroupValues& values)
{
    DetermineForceGroupValuesFunction function(group, values);
    group.Apply(function);
}

namespace {

// The force ratios' figures of one unit, as Process takes them.
const ForceRatioFigures& GetRatioFigures(const ScenRealForce& force)
{
    return GetRatioFigures(force, force.GetEstabForce());
}

// Returns a reference to the memo inside the unit, worked out again when the unit's stamp, its
// establishment or that establishment's change counter differs. A later call may rewrite it in
// place, so whoever needs to compare old with new has to copy it, as Look does.
const ForceRatioFigures& GetRatioFigures(const ScenRealForce& force, const EstabForce* estab)
{
    ForceRatioFigures& f = force.GetRatioFiguresMemo();
    const int32_t estabChanges = estab ? estab->GetChangeCounter() : 0;
    if (f.stamp == force.GetRatioFiguresStamp() && f.estab == estab && f.estabChanges == estabChanges)
        return f;
    f.stamp = force.GetRatioFiguresStamp();
    f.estab = estab;
    f.estabChanges = estabChanges;

    const int32_t men = force.GetPersonnel();
    const int rout = force.GetRoutStatus();
    const int divisor = rout == kRoutRouting || rout == kRoutRecovery ? 2 : 1;
    f.hasEstab = estab != nullptr;
    f.personnel = men;
    // Without an establishment the fire tables are not written and may hold older numbers; readers
    // must check hasEstab or the establishment before they use them.
    if (estab) {
        int16_t antiPersonnel[ForceGroupValues::kBandCount];
        int16_t antiArmour[ForceGroupValues::kBandCount];
        for (int index = 0; index < ForceRatioFigures::kFireIndexCount; ++index) {
            force.GetAntiPersonnelValues(index, antiPersonnel);
            force.GetAntiArmourValues(index, antiArmour);
            for (int b = 0; b < ForceGroupValues::kBandCount; ++b) {
                // Halved per unit and band with the fraction dropped: two routing units of 7 add 3
                // each, giving 6 and not 7.
                f.antiPersonnel[index][b] = antiPersonnel[b] / divisor;
                f.antiArmour[index][b] = antiArmour[b] / divisor;
            }
        }
    }
    f.afvCount = force.GetAFVCount();
    f.nonAFVCount = force.GetNonAFVCount();
    f.gunCount = force.GetGunCount();
    const CPodFloat ratings[ForceRatioFigures::kRatingCount] = {
        force.GetCohesion(), force.GetFatigue(),  force.GetMorale(),     force.GetExperience(),
        force.GetTraining(), force.GetFitness(), force.GetAggression(), force.GetStubbornness()};
    for (int r = 0; r < ForceRatioFigures::kRatingCount; ++r) {
        // The product is kept twice. With a raw rating of 65536 and 50000 men it is 3276800000,
        // which ratingProducts holds exactly while ratingTimesMen stops at 2147483647.
        f.ratingProducts[r] = int64_t(ratings[r].GetRaw()) * men;
        f.ratingTimesMen[r] = Times(ratings[r], men);
    }
    f.bombardment = force.GetBombardmentValue(1) / divisor;
    f.combatPower = force.GetCombatPower() / divisor;
    f.armourValue = force.GetArmourValue() / divisor;
    f.infantryValue = force.GetInfantryValue() / divisor;
    f.reconValue = CPodFloatToInt(force.GetReconValue() / divisor);
    // Left whole, since Process has to know whether there is any engineer value before it halves
    // it.
    f.engineerValue = force.GetEngineerValue();
    return f;
}

// Adds them as Process adds them: each sum stops at the ends of its range.
void AddForceRatioFigures(ForceGroupValues& v, const ScenRealForce& force)
{
    const ForceRatioFigures& f = GetRatioFigures(force);
    // Takes just the one fire index that the force ratios use; the other rows of the tables keep
    // what Reset gave them.
    if (f.hasEstab) {
        constexpr int kIndex = ForceRatioFigures::kRatioFireIndex;
        for (int b = 0; b < ForceGroupValues::kBandCount; ++b) {
            Add(v.antiPersonnel[kIndex][b], f.antiPersonnel[kIndex][b]);
            Add(v.antiArmour[kIndex][b], f.antiArmour[kIndex][b]);
        }
    }
    Add(v.personnel, f.personnel);
    Add(v.afvCount, f.afvCount);
    Add(v.nonAFVCount, f.nonAFVCount);
    Add(v.gunCount, f.gunCount);
    CPodFloat* const fields[ForceRatioFigures::kRatingCount] = {&v.cohesion, &v.fatigue, &v.morale,     &v.experience,
                                                                &v.training, &v.fitness, &v.aggression, &v.stubbornness};
    for (int r = 0; r < ForceRatioFigures::kRatingCount; ++r) {
        int64_t& weighted = v.weightedRatings[r];
        if (__builtin_add_overflow(weighted, f.ratingProducts[r], &weighted))
            weighted = f.ratingProducts[r] > 0 ? INT64_MAX : INT64_MIN;
        Add(*fields[r], f.ratingTimesMen[r]);
    }
    Add(v.bombardment, f.bombardment);
    Add(v.combatPower, f.combatPower);
    Add(v.armourValue, f.armourValue);
    Add(v.infantryValue, f.infantryValue);
    Add(v.reconValue, f.reconValue);
    ++v.unitCount;
}

} // namespace

// The reference is to the unit's own memo and changes with it.
const ForceRatioFigures& GetForceRatioFigures(const ScenRealForce& force)
{
    return GetRatioFigures(force);
}

namespace {

// The int32 sums of AddForceRatioFigures in one row; a unit without an
// establishment adds nothing to the fire tables, as adding 0 leaves them.
void RatioFields(const ForceRatioFigures& f, int32_t (&out)[25])
{
    for (int b = 0; b < ForceGroupValues::kBandCount; ++b) {
        constexpr int kIndex = ForceRatioFigures::kRatioFireIndex;
        out[b] = f.hasEstab ? f.antiPersonnel[kIndex][b] : 0;
        out[ForceGroupValues::kBandCount + b] = f.hasEstab ? f.antiArmour[kIndex][b] : 0;
    }
    // The row holds the two fire tables band by band, then nine single figures. Fill reads them
    // back by the same positions, so the two must be changed together.
    int32_t* rest = out + 2 * ForceGroupValues::kBandCount;
    rest[0] = f.personnel;
    rest[1] = f.afvCount;
    rest[2] = f.nonAFVCount;
    rest[3] = f.gunCount;
    rest[4] = f.bombardment;
    rest[5] = f.combatPower.GetRaw();
    rest[6] = f.armourValue;
    rest[7] = f.infantryValue;
    rest[8] = f.reconValue;
}

} // namespace

void ForceRatioTotals::Clear()
{
    for (int64_t& part : m_parts)
        part = 0;
}

// Adds with sign 1 and takes away with sign -1. Each figure goes whole into the positive or the
// negative part by its own sign: 5, -3 and 4 give 9 and -3, and taking away the 4 leaves 5 and -3.
// Nothing stops at an end here, so removal is exact, provided it is given the same figures that
// were added.
void ForceRatioTotals::Change(const ForceRatioFigures& figures, int sign)
{
    int32_t fields[kFieldCount];
    RatioFields(figures, fields);
    for (int i = 0; i < kFieldCount; ++i)
        m_parts[(fields[i] < 0 ? kNegative : kPositive) + i] += int64_t(sign) * fields[i];
    for (int r = 0; r < kRatingCount; ++r) {
        const int64_t product = figures.ratingProducts[r];
        // Splits a product into high * 2^32 + low so that sums of many products do not overflow 64
        // bits. The shift rounds down and low is never negative: -1 becomes high -1 and low
        // 4294967295, which join to -1 again.
        const int64_t high = product >> 32;
        const int64_t low = int64_t(uint64_t(product) & 0xffffffffu);
        const int part = product < 0 ? kNegativeHigh : kPositiveHigh;
        m_parts[part + r] += int64_t(sign) * high;
        m_parts[part + kRatingCount + r] += int64_t(sign) * low;
    }
    // Counts units by the same sign, so adding and then removing one returns to the old count.
    m_parts[kUnits] += sign;
}

namespace {

// Adds (sign 1) or takes away (sign -1) the words of parts, two at a time.
template <int N>
void AddWords(int64_t (&sums)[N], const int64_t (&parts)[N], int sign)
{
    // An odd count would make the last pair read and write one word past the arrays.
    static_assert(N % 2 == 0);
    using Pair = int64_t __attribute__((vector_size(16)));
#pragma GCC unroll 64
    for (int i = 0; i < N; i += 2) {
        Pair a, b;
        // Copied through memcpy because the arrays need not be aligned for a 16-byte vector.
        std::memcpy(&a, sums + i, sizeof a);
        std::memcpy(&b, parts + i, sizeof b);
        a = sign > 0 ? a + b : a - b;
        std::memcpy(sums + i, &a, sizeof a);
    }
}

} // namespace

void ForceRatioTotals::AddTotals(const ForceRatioTotals& other) { AddWords(m_parts, other.m_parts, 1); }

void ForceRatioTotals::SubtractTotals(const ForceRatioTotals& other) { AddWords(m_parts, other.m_parts, -1); }

// Multiplies by 2^32 instead of shifting because the high sum may be negative. The wider type
// holds what the 64-bit halves add up to.
ForceRatioTotals::Wide ForceRatioTotals::WeightedPart(int high, int low, int r) const
{
    return Wide(m_parts[high + r]) * (Wide(1) << 32) + m_parts[low + r];
}

namespace {

// The sum that adding, in any order, the parts' terms with a stop at each end
// of [low, high] gives: every order gives the same one when no stop is
// reached, or when all terms have one sign, so that the sum stays at the end
// it reaches. False when terms of both signs may meet a stop.
template <class Part, class Sum>
bool StoppedSum(Part positive, Part negative, Sum low, Sum high, Sum& sum)
{
    // With both parts inside the ends, no running sum can leave the range in any order. For 32
    // bits, 3000000000 with no negative part gives 2147483647; with -1000000000 beside it the
    // answer depends on the order, so the result is false although the plain sum of 2000000000
    // would fit.
    if (positive <= high && negative >= low)
        sum = Sum(positive + negative);
    else if (negative == 0)
        sum = high;
    else if (positive == 0)
        sum = low;
    else
        return false;
    return true;
}

} // namespace

// Writes the totals out as if the units had been added one by one. On false the values are cleared
// and perhaps partly filled, so they must not be used.
bool ForceRatioTotals::Fill(ForceGroupValues& values) const
{
    values.Reset();
    int32_t totals[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i)
        if (!StoppedSum<int64_t, int32_t>(m_parts[kPositive + i], m_parts[kNegative + i], INT32_MIN, INT32_MAX,
                                          totals[i]))
            return false;
    for (int r = 0; r < kRatingCount; ++r)
        if (!StoppedSum<Wide, int64_t>(WeightedPart(kPositiveHigh, kPositiveLow, r),
                                       WeightedPart(kNegativeHigh, kNegativeLow, r), INT64_MIN, INT64_MAX,
                                       values.weightedRatings[r]))
            return false;
    constexpr int kIndex = ForceRatioFigures::kRatioFireIndex;
    for (int b = 0; b < ForceGroupValues::kBandCount; ++b) {
        values.antiPersonnel[kIndex][b] = totals[b];
        values.antiArmour[kIndex][b] = totals[ForceGroupValues::kBandCount + b];
    }
    const int32_t* rest = totals + 2 * ForceGroupValues::kBandCount;
    values.personnel = rest[0];
    values.afvCount = rest[1];
    values.nonAFVCount = rest[2];
    values.gunCount = rest[3];
    values.bombardment = rest[4];
    values.combatPower = CPodFloat::FromRaw(rest[5]);
    values.armourValue = rest[6];
    values.infantryValue = rest[7];
    values.reconValue = rest[8];
    values.unitCount = int32_t(m_parts[kUnits]);
    // The ratings' own sums are left at 0: the averages take the ratings from
    // the weighted sums alone.
    values.ComputeAverages();
    return true;
}

ForceRatioCellSums::ForceRatioCellSums() = default;
ForceRatioCellSums::~ForceRatioCellSums() = default;

namespace {

int64_t RatioCellOf(int64_t coordinate)
{
    constexpr int64_t size = ForceRatioCellSums::kCellSize;
    // Rounds down for negative coordinates too: -1 and -kCellSize both lie in cell -1, and
    // -kCellSize - 1 in cell -2. Plain division would put -1 into cell 0 and break the cell edges
    // that Sum works out as x * kCellSize.
    return coordinate >= 0 ? coordinate / size : -((-coordinate + size - 1) / size);
}

// Puts x in the upper and y in the lower 32 bits. The mask keeps the sign bits of a negative y out
// of x's half, and the unsigned shift allows a negative x.
int64_t RatioCellKey(int64_t x, int64_t y) { return int64_t(uint64_t(x) << 32) ^ (y & 0xffffffff); }

size_t RatioPositionHash(const ScenBaseForce* unit, int shift)
{
    // Keeps the top 64 - shift bits of the product, so the result fits a table of that power of
    // two.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(unit)) * 0x9e3779b97f4a7c15ull) >> shift);
}

// Past this range a sum looks at every unit: the test of whole cells below
// holds for ranges whose squares' differences stay well inside 32 bits.
constexpr int32_t kLargestRatioCellRange = 100000;

} // namespace

// Starts over for a list of units, whose order fixes the positions used from here on. The pointers
// must not be null and must stay good until the next Reset, since later updates read the units
// through them.
void ForceRatioCellSums::Reset(const std::vector<ScenRealForce*>& units)
{
    m_slots.assign(units.size(), Slot());
    m_figures.assign(units.size(), ForceRatioFigures());
    m_shares.assign(units.size(), ForceRatioTotals());
    m_cells.clear();
    m_cellIndex.clear();
    m_dense.clear();
    m_round = 0;
    size_t size = 2;
    m_positionShift = 63;
    // Grows the table to at least twice the number of units and lowers the shift by one with each
    // doubling. Five units go 2, 4, 8, 16 and end with shift 60, so the hash keeps 4 bits.
    while (size < 2 * units.size()) {
        size *= 2;
        --m_positionShift;
    }
    m_positionOf.assign(size, std::pair<const ScenBaseForce*, int32_t>(nullptr, -1));
    for (size_t i = 0; i < units.size(); ++i) {
        m_slots[i].unit = units[i];
        size_t at = RatioPositionHash(units[i], m_positionShift);
        // Takes the next free entry, wrapping round at the end; the mask works because size is a
        // power of two.
        while (m_positionOf[at].first)
            at = (at + 1) & (size - 1);
        m_positionOf[at] = {units[i], int32_t(i)};
    }
    // Comes last because looking at the units needs their slots filled and the old cells gone.
    LookAll();
}

int32_t ForceRatioCellSums::PositionOf(const ScenBaseForce* unit) const
{
    const size_t mask = m_positionOf.size() - 1;
    // The search ends because the table is at most half full. An empty entry holds -1, which is
    // the answer for a unit that is not in the list.
    for (size_t at = RatioPositionHash(unit, m_positionShift);; at = (at + 1) & mask) {
        const std::pair<const ScenBaseForce*, int32_t>& entry = m_positionOf[at];
        if (entry.first == unit || !entry.first)
            return entry.second;
    }
}

// Looks at every unit and builds the list of watched types anew. The flags are cleared along with
// m_unvouched, or Look would not list those units again. Cells stay, and only units whose figures
// or cell changed are moved.
void ForceRatioCellSums::LookAll()
{
    m_types.clear();
    m_unvouched.clear();
    m_liveEpoch = CPodDatabase::GetLiveEpoch();
    for (Slot& slot : m_slots)
        slot.listedUnvouched = false;
    for (size_t i = 0; i < m_slots.size(); ++i)
        Look(int32_t(i));
}

void ForceRatioCellSums::Update(const std::vector<const ScenBaseForce*>* changed)
{
    // A null list means the changes are not known. A changed type may alter units that nobody
    // raised, so that too calls for a look at all of them.
    if (!changed || !TypesHold()) {
        LookAll();
        return;
    }
    // Looking at a unit again finds it as the first look left it, so each
    // unit is looked at once however often it was raised.
    const uint64_t round = ++m_round;
    const auto lookOnce = [&](int32_t position) {
        Slot& slot = m_slots[size_t(position)];
        if (slot.lookedInRound == round)
            return;
        slot.lookedInRound = round;
        Look(position);
    };
    // A unit's raises often come one after another: the repeats need no search.
    const ScenBaseForce* previous = nullptr;
    for (const ScenBaseForce* unit : *changed) {
        if (unit == previous)
            continue;
        previous = unit;
        if (const int32_t position = PositionOf(unit); position >= 0)
            lookOnce(position);
    }
    // Looking may list more; those were looked at just now.
    const size_t unvouched = m_unvouched.size();
    for (size_t k = 0; k < unvouched; ++k)
        lookOnce(m_unvouched[k]);
}

// Does the work of Update without a list, by asking each unit for the revision of its last raise.
// The test is strict: with since at 7, a raise at 7 is passed over and one at 8 is looked at.
void ForceRatioCellSums::UpdateRaisedSince(uint64_t since)
{
    if (!TypesHold()) {
        LookAll();
        return;
    }
    const uint64_t round = ++m_round;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (slot.unit->GetRatioRaisedRevision() > since) {
            slot.lookedInRound = round;
            Look(int32_t(i));
        }
    }
    const size_t unvouched = m_unvouched.size();
    for (size_t k = 0; k < unvouched; ++k) {
        Slot& slot = m_slots[size_t(m_unvouched[k])];
        // Skips units that the loop above has just looked at.
        if (slot.lookedInRound != round) {
            slot.lookedInRound = round;
            Look(m_unvouched[k]);
        }
    }
}

// Finds the index of a cell, or -1 when it is missing and create is false. Cells are not removed
// before the next Reset, so an index stays good; a reference into m_cells does not, since creating
// a cell may move them.
int32_t ForceRatioCellSums::CellAt(int64_t x, int64_t y, bool create)
{
    const bool spanned = !m_dense.empty();
    if (spanned) {
        const int64_t column = x - m_denseX;
        const int64_t row = y - m_denseY;
        if (column >= 0 && column < m_denseWidth && row >= 0 && row < m_denseHeight) {
            const int32_t index = m_dense[size_t(row * m_denseWidth + column)];
            // The box covers all cells while it exists, so -1 inside it is a final answer for a
            // reader, and a place outside it holds no cell either.
            if (index >= 0 || !create)
                return index;
        } else if (!create) {
            return -1;
        }
    }
    const int64_t key = RatioCellKey(x, y);
    const auto it = m_cellIndex.find(key);
    if (it != m_cellIndex.end())
        return it->second;
    if (!create)
        return -1;
    const int32_t index = int32_t(m_cells.size());
    m_cells.emplace_back();
    m_cells.back().x = x;
    m_cells.back().y = y;
    m_cellIndex.emplace(key, index);
    // Called after the cell is appended because Span reads the newest cell from the back of
    // m_cells.
    Span();
    return index;
}

// Enters the newest cell in the dense index, and lays out a new box when that cell falls outside
// the present one or there is none.
void ForceRatioCellSums::Span()
{
    constexpr int64_t kMostCells = int64_t(1) << 22;
    const int64_t x = m_cells.back().x;
    const int64_t y = m_cells.back().y;
    if (!m_dense.empty() && x >= m_denseX && x < m_denseX + m_denseWidth && y >= m_denseY &&
        y < m_denseY + m_denseHeight) {
        m_dense[size_t((y - m_denseY) * m_denseWidth + (x - m_denseX))] = int32_t(m_cells.size() - 1);
        return;
    }
    int64_t x0 = x, x1 = x, y0 = y, y1 = y;
    for (const Cell& cell : m_cells) {
        x0 = std::min(x0, cell.x);
        x1 = std::max(x1, cell.x);
        y0 = std::min(y0, cell.y);
        y1 = std::max(y1, cell.y);
    }
    // Room for the units to spread before the index is spanned again.
    const int64_t spareX = (x1 - x0) / 2 + 8;
    const int64_t spareY = (y1 - y0) / 2 + 8;
    x0 -= spareX;
    x1 += spareX;
    y0 -= spareY;
    y1 += spareY;
    m_dense.clear();
    // The single extents are tested first so that their product cannot overflow. When the box
    // would be too large m_dense stays empty, and lookups go through m_cellIndex.
    if (x1 - x0 >= kMostCells || y1 - y0 >= kMostCells || (x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells)
        return;
    m_denseX = x0;
    m_denseY = y0;
    m_denseWidth = x1 - x0 + 1;
    m_denseHeight = y1 - y0 + 1;
    m_dense.assign(size_t(m_denseWidth * m_denseHeight), -1);
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_dense[size_t((m_cells[i].y - m_denseY) * m_denseWidth + (m_cells[i].x - m_denseX))] = int32_t(i);
}

// Brings one unit's copy of its figures, its share and its cell up to date. Doing it again without
// a change leaves the totals as they are.
void ForceRatioCellSums::Look(int32_t position)
{
    Slot& slot = m_slots[size_t(position)];
    const ScenRealForce& force = *slot.unit;
    const ForceRatioFigures& now = GetRatioFigures(force);
    ForceRatioFigures& kept = m_figures[size_t(position)];
    const bool sameFigures = now.stamp == kept.stamp && now.estab == kept.estab && now.estabChanges == kept.estabChanges;
    const ZRPoint<int32_t> at = force.GetLocation();
    // A unit whose status is not 0 gets no cell, so it counts in no sum, yet its share is kept
    // current for when it returns.
    const int32_t cell = force.GetStatus() == 0 ? CellAt(RatioCellOf(at.GetX()), RatioCellOf(at.GetY()), true) : -1;
    if (!sameFigures || cell != slot.cell) {
        // Must come before the share is rewritten: the cell's totals contain the old share, and
        // taking away a new one would leave a lasting error.
        Unplace(position);
        if (!sameFigures) {
            kept = now;
            ForceRatioTotals& share = m_shares[size_t(position)];
            share.Clear();
            share.Add(kept);
        }
        if (cell >= 0)
            Place(position, cell);
    }
    // Stored even when the cell stays the same, as Sum measures distances from this place.
    slot.at = at;
    // A unit whose type cannot be watched is listed, to be looked at on every update. It stays on
    // the list until LookAll clears it.
    if (!KeepType(kept) && !slot.listedUnvouched) {
        slot.listedUnvouched = true;
        m_unvouched.push_back(position);
    }
}

void ForceRatioCellSums::Unplace(int32_t position)
{
    Slot& slot = m_slots[size_t(position)];
    if (slot.cell < 0)
        return;
    Cell& cell = m_cells[size_t(slot.cell)];
    cell.totals.SubtractTotals(m_shares[size_t(position)]);
    // Fills the gap with the last member so that nothing has to shift. Removing 4 from {4, 7, 9}
    // leaves {9, 7}, and the slot of 9 now says index 0. When the unit is itself the last, it is
    // written over itself and then dropped.
    const int32_t last = cell.members.back();
    cell.members[size_t(slot.indexInCell)] = last;
    m_slots[size_t(last)].indexInCell = slot.indexInCell;
    cell.members.pop_back();
    slot.cell = -1;
}

// The unit must not be in a cell already, and its share must be current, because Unplace will
// later take away whatever m_shares holds.
void ForceRatioCellSums::Place(int32_t position, int32_t cellIndex)
{
    Slot& slot = m_slots[size_t(position)];
    Cell& cell = m_cells[size_t(cellIndex)];
    cell.totals.AddTotals(m_shares[size_t(position)]);
    slot.cell = cellIndex;
    slot.indexInCell = int32_t(cell.members.size());
    cell.members.push_back(position);
}

// True when the unit's type is watched and its change count matches the figures. A unit without an
// establishment or without a database gives false, and so does one whose figures carry another
// count than the entry.
bool ForceRatioCellSums::KeepType(const ForceRatioFigures& figures)
{
    const EstabForce* estab = figures.estab;
    const CPodDatabase* database = estab ? estab->GetDatabase() : nullptr;
    if (!database)
        return false;
    const auto it = std::lower_bound(m_types.begin(), m_types.end(), estab,
                                     [](const KeptType& kept, const EstabForce* e) { return kept.estab < e; });
    if (it != m_types.end() && it->estab == estab)
        return it->changes == figures.estabChanges;
    const int32_t classNumber = estab->GetClassNumber();
    // Inserted at the place the search found, which keeps the list sorted by pointer for the next
    // search.
    m_types.insert(it, {estab, figures.estabChanges, database, classNumber, database->GetObjectStamp(classNumber)});
    return true;
}

// Costs one check for each different type, not for each unit, which makes it cheap enough to run
// before every update.
bool ForceRatioCellSums::TypesHold() const
{
    if (m_liveEpoch != CPodDatabase::GetLiveEpoch())
        return false;
    // The stamp first: while it holds, the type is there to be asked.
    for (const KeptType& kept : m_types)
        if (kept.database->GetObjectStamp(kept.classNumber) != kept.stamp ||
            kept.estab->GetChangeCounter() != kept.changes)
            return false;
    return true;
}

// Works from the places and figures last looked at, so units that moved since the last update
// count where they were. The count is set even when the result is false. A negative range matches
// nothing and gives cleared sums.
bool ForceRatioCellSums::Sum(const ZRPoint<int32_t>& point, int32_t range, ForceGroupValues& values, int64_t& count)
{
    ForceRatioTotals total;
    const auto addNear = [&](int32_t position) {
        if (!point.IsFartherThan(m_slots[size_t(position)].at, range))
            total.AddTotals(m_shares[size_t(position)]);
    };
    // Units are measured one by one here, without the shortcut for whole cells.
    if (range > kLargestRatioCellRange) {
        for (const Cell& cell : m_cells)
            for (const int32_t position : cell.members)
                addNear(position);
    } else if (range >= 0) {
        const int64_t px = point.GetX();
        const int64_t py = point.GetY();
        // A unit within the inner radius is not farther than the range by the
        // distance test: its rounding stays well under the margin.
        const int64_t inner = int64_t(range) - (range / 1024 + 2);
        int64_t x0 = RatioCellOf(px - range), x1 = RatioCellOf(px + range);
        int64_t y0 = RatioCellOf(py - range), y1 = RatioCellOf(py + range);
        const auto addCell = [&](int32_t index, int64_t x, int64_t y) {
            const Cell& cell = m_cells[size_t(index)];
            const int64_t left = x * kCellSize, top = y * kCellSize;
            // Takes the far edge in each direction, so dx and dy reach to the cell's farthest
            // corner. If that corner is within the inner radius then all members are, and the
            // cell's total is added in one step; otherwise each member is measured.
            const int64_t dx = std::max(std::abs(left - px), std::abs(left + kCellSize - 1 - px));
            const int64_t dy = std::max(std::abs(top - py), std::abs(top + kCellSize - 1 - py));
            if (inner > 0 && dx * dx + dy * dy <= inner * inner) {
                total.AddTotals(cell.totals);
                return;
            }
            for (const int32_t position : cell.members)
                addNear(position);
        };
        if (!m_dense.empty()) {
            // Every cell lies in the dense box: the box's rows are read
            // straight, and what lies outside it holds no cell.
            x0 = std::max(x0, m_denseX);
            x1 = std::min(x1, m_denseX + m_denseWidth - 1);
            y0 = std::max(y0, m_denseY);
            y1 = std::min(y1, m_denseY + m_denseHeight - 1);
            for (int64_t y = y0; y <= y1; ++y) {
                const int32_t* row = m_dense.data() + (y - m_denseY) * m_denseWidth;
                for (int64_t x = x0; x <= x1; ++x)
                    if (const int32_t index = row[x - m_denseX]; index >= 0)
                        addCell(index, x, y);
            }
        } else {
            // Without a dense box each place is looked up on its own. Passing false keeps a
            // question from creating cells.
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = x0; x <= x1; ++x)
                    if (const int32_t index = CellAt(x, y, false); index >= 0)
                        addCell(index, x, y);
        }
    }
    count = total.GetUnitCount();
    return total.Fill(values);
}

// Sums units in list order, leaving out null and destroyed ones. Stopping at an end can happen at
// any step, so the order of the list can matter.
void DetermineForceRatioValues(const std::vector<ScenRealForce*>& units, ForceGroupValues& values)
{
    values.Reset();
    // Lists come from the side's index, which names a unit once; a damaged
    // list that repeats one is taken as a group would take it.
    std::set<int32_t> seen;
    bool repeats = false;
    for (size_t i = 1; i < units.size() && !repeats; ++i)
        repeats = units[i] == units[i - 1];
    // Neighbours have been compared already, which settles a list of two. The copy is sorted, not
    // the list itself, so the units are still added in their given order.
    if (!repeats && units.size() > 2) {
        std::vector<const ScenRealForce*> sorted(units.begin(), units.end());
        std::sort(sorted.begin(), sorted.end());
        repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }
    for (ScenRealForce* force : units) {
        if (!force || force->GetStatus() == ScenBaseForce::kStatusDestroyed)
            continue;
        // The set is filled only when a repeat was found, which spares ordinary lists its cost.
        // The first mention of a unit counts and later ones are passed over.
        if (repeats && !seen.insert(force->GetObjectID()).second)
            continue;
        AddForceRatioFigures(values, *force);
    }
    // Has to follow the last addition, since the averages are drawn from the finished sums.
    values.ComputeAverages();
}
