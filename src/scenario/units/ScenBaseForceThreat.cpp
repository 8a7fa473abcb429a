// Threat memory and the pressure figures read from it.
#include <algorithm>
#include <vector>

#include "estab/EstabForce.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"

namespace {

// Keeps decaying counters of incoming fire and turns them into a threat direction and pressure
// figures. Soft and hard threat are held per sector on a ring of eight, bombardment and air threat
// as single counters, all on the ScenRealForce. The Add methods raise them within 0 to 255 and
// DecayThreat shrinks them. The readers choose the hard or soft set by the unit's target class and
// deployment, then weigh the total by terrain and experience and spread it over men or AFVs.
constexpr int kSectors = 8;
constexpr int kMaxThreat = 255;
constexpr int32_t kSpillRaw = 819;  // 0.2
constexpr int32_t kDecayRaw = 3277; // 0.8

// Amounts arrive as 16-bit figures and may be negative; a counter never leaves
// 0..255 either way.
void AddToCounter(uint16_t& counter, int64_t amount)
{
    counter = static_cast<uint16_t>(std::clamp<int64_t>(counter + amount, 0, kMaxThreat));
}

// The sector takes the full amount and each neighbour about a fifth, so 100 adds 100 and twice 19
// (81900 >> 12). The shift rounds down, so -100 spills -20. A sector outside 0 to 7 is ignored.
void AddSectorThreat(uint16_t (&counters)[kSectors], int sector, int amount)
{
    if (sector < 0 || sector >= kSectors)
        return;
    const int16_t a = static_cast<int16_t>(amount);
    const int32_t spill = (int32_t(a) * kSpillRaw) >> 12;
    AddToCounter(counters[sector], a);
    // Adding kSectors - 1 steps back one place without a negative remainder: sector 0 has 7 and 1
    // as neighbours.
    AddToCounter(counters[(sector + kSectors - 1) % kSectors], spill);
    AddToCounter(counters[(sector + 1) % kSectors], spill);
}

void Decay(uint16_t& counter)
{
    // Rounding down makes every nonzero counter lose at least one, so it does reach zero: 100
    // becomes 80, 4 becomes 3, 1 becomes 0.
    counter = static_cast<uint16_t>((int32_t(counter) * kDecayRaw) >> 12);
}

int TargetClassOf(const ScenBaseForce& unit)
{
    const EstabForce* estab = unit.GetEstabForce();
    // Class 2 makes a unit without an establishment use the soft counters.
    return estab ? estab->GetTargetClass() : 2;
}

// The hard counters concern a hard unit, and a mixed one while undeployed.
bool HardThreatConcerns(const ScenBaseForce& unit)
{
    const int targetClass = TargetClassOf(unit);
    return targetClass == 0 || (targetClass == 1 && unit.GetDeployment() == 0);
}

CPodFloat ExperienceFactor(const ScenBaseForce& unit)
{
    return CPodFloat::Interpolate(unit.GetExperience(), CPodFloat(1.0), CPodFloat(1.5), 1);
}

// Without a terrain table the ground gives no cover.
CPodFloat TerrainFactor(const ScenBaseForce& unit, int kind)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    CPodFloat g(1);
    if (terrain)
        g = terrain->GetTerrainFactor(kind, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
    // The factor multiplies pressure, so the clamp ensures that ground can lessen it but never
    // raise it or turn it negative.
    Clamp(CPodFloat(), g, CPodFloat(1));
    return g;
}

} // namespace

void ScenBaseForce::AddSoftThreat(int sector, int amount)
{
    if (ScenRealForce* real = AsReal())
        AddSectorThreat(real->m_softThreat, sector, amount);
    SetChanged();
}

void ScenBaseForce::AddHardThreat(int sector, int amount)
{
    if (ScenRealForce* real = AsReal())
        AddSectorThreat(real->m_hardThreat, sector, amount);
    SetChanged();
}

void ScenBaseForce::AddBombardThreat(int amount)
{
    if (ScenRealForce* real = AsReal())
        AddToCounter(real->m_bombardmentThreat, amount);
    SetChanged();
}

void ScenBaseForce::AddAirThreat(int amount)
{
    if (ScenRealForce* real = AsReal())
        AddToCounter(real->m_airThreat, amount);
    SetChanged();
}

void ScenBaseForce::ResetForEditing()
{
    if (ScenRealForce* real = AsReal()) {
        for (int s = 0; s < kSectors; ++s) {
            real->m_softThreat[s] = 0;
            real->m_hardThreat[s] = 0;
        }
        real->m_bombardmentThreat = 0;
        real->m_airThreat = 0;
    }
    SetChanged();
}

void ScenBaseForce::DecayThreat()
{
    if (ScenRealForce* real = AsReal()) {
        for (int s = 0; s < kSectors; ++s) {
            Decay(real->m_softThreat[s]);
            Decay(real->m_hardThreat[s]);
        }
        Decay(real->m_bombardmentThreat);
        Decay(real->m_airThreat);
    }
    SetChanged();
}

int ScenBaseForce::GetFacingSector(CPodFloat angle)
{
    return unitmath::OctantOfAngle(angle);
}

// Each sector is weighed with its neighbours, so a broad threat can outweigh a single peak. With
// 50 in sector 2 and 20 in sector 3, the weights are 120 and 90, and 2 wins.
int ScenBaseForce::GetMainThreatDirection() const
{
    const int facing = GetFacingSector(GetFacing());
    const ScenRealForce* real = AsReal();
    if (!real)
        return facing;
    const uint16_t(&counters)[kSectors] = HardThreatConcerns(*this) ? real->m_hardThreat : real->m_softThreat;
    // Twice the weight, so that the neighbours' halves stay whole.
    auto weight = [&](int k) {
        return 2 * counters[k] + counters[(k + kSectors - 1) % kSectors] + counters[(k + 1) % kSectors];
    };
    // Sector 0 is the first candidate, matching the count of 1 and the starting weight.
    int best[kSectors] = {0};
    int count = 1;
    int bestWeight = weight(0);
    for (int k = 1; k < kSectors; ++k) {
        const int w = weight(k);
        // A heavier sector empties the list of ties, and the next test then adds it as the first
        // entry.
        if (w > bestWeight) {
            bestWeight = w;
            count = 0;
        }
        if (w == bestWeight)
            best[count++] = k;
    }
    if (count == 1)
        return best[0];
    // A tie goes to the present facing if it is among the best. With all counters at zero every
    // sector ties, so the unit keeps its facing.
    for (int i = 0; i < count; ++i)
        if (best[i] == facing)
            return facing;
    // The remaining ties are settled by the X coordinate, which gives the same answer for the same
    // place. The unsigned casts keep the index from going negative.
    return best[static_cast<uint32_t>(GetLocation().GetX()) % static_cast<uint32_t>(count)];
}

CPodFloat ScenBaseForce::GetDirectFirePressure() const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return CPodFloat();
    const bool hard = HardThreatConcerns(*this);
    const uint16_t(&counters)[kSectors] = hard ? real->m_hardThreat : real->m_softThreat;
    int total = 0;
    for (uint16_t counter : counters)
        total += counter;
    if (total == 0)
        return CPodFloat();
    // Hard threat is shared among AFVs, soft threat among men. A soft total of 200 with both
    // factors at 1 gives 140, or 1.4 each for 100 men.
    const int divisor = hard ? GetAFVCount() : m_personnel;
    const CPodFloat pressure = CPodFloat(total) * CPodFloat(0.7) * TerrainFactor(*this, 0) * ExperienceFactor(*this);
    // With nobody to share the threat the pressure is a flat 20, which also avoids dividing by
    // zero.
    return divisor == 0 ? CPodFloat(20) : pressure / divisor;
}

CPodFloat ScenBaseForce::GetBombardmentPressure() const
{
    const ScenRealForce* real = AsReal();
    if (!real || real->m_bombardmentThreat == 0)
        return CPodFloat();
    // Armour counts only where the hard counters concern the unit; the flat 20 for a unit without
    // personnel ignores it.
    const CPodFloat armourFactor =
        HardThreatConcerns(*this) ? unitmath::BombardArmourFactor(GetArmourPerAFV()) : CPodFloat(1);
    const CPodFloat pressure =
        CPodFloat(int(real->m_bombardmentThreat)) * TerrainFactor(*this, 1) * ExperienceFactor(*this);
    return m_personnel == 0 ? CPodFloat(20) : (pressure / m_personnel) * armourFactor;
}

CPodFloat ScenBaseForce::GetAirPressure() const
{
    const ScenRealForce* real = AsReal();
    if (!real || real->m_airThreat == 0)
        return CPodFloat();
    const CPodFloat pressure = CPodFloat(int(real->m_airThreat)) * TerrainFactor(*this, 1) * ExperienceFactor(*this);
    return m_personnel == 0 ? CPodFloat(20) : pressure / m_personnel;
}

ZRDateTime ScenBaseForce::GetLastEngagedTime() const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return ZRDateTime(0);
    // Starts from the last air strike and moves forward to any later date among the other three.
    ZRDateTime latest = real->GetDate(ScenRealForce::kLastAirStrike);
    for (int index : {ScenRealForce::kLastBombarded, ScenRealForce::kLastAArmFireReceived,
                      ScenRealForce::kLastAPerFireReceived})
        if (real->GetDate(index) > latest)
            latest = real->GetDate(index);
    return latest;
}
