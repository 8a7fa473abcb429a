// What fire, bombardment and air attack leave on a unit: how its men sit in its
// vehicles, how far a firer is from its edges, the shock to its ratings, the
// suppression that rises with it and wears off, and the combat dates.
#include <algorithm>

#include "ai/plans/PlanFireExposure.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/ScenReport.h"

namespace {

enum ActionCode : int32_t {
    kActionEngaging = 13,
    kActionUnderFire = 14,
    kActionBombarded = 15,
    kActionAirStrike = 16,
    kActionHalting = 35,
};

// Resetting a date to the epoch records nothing.
void SetCombatDate(ScenBaseForce& unit, int index, const ZRDateTime& time, int32_t action)
{
    // Only a real force has somewhere to keep the date, so for other units the call does nothing
    // and the getters below answer ZRDateTime(0).
    ScenRealForce* real = unit.AsReal();
    if (!real)
        return;
    // The date is stored before the action is judged, so a zero time still overwrites the old
    // date. ClearHalt relies on this to erase a halt without adding an entry to the history.
    real->SetDate(index, time);
    if (action >= 0 && time > ZRDateTime(0))
        if (UnitActionHistory* history = real->GetActionHistory())
            history->AddAction(time, action);
}

// Gives a multiplier for the unit's place, deployment and formation. It falls back to 1 without a
// scenario or terrain table, so a caller's product is left unchanged.
CPodFloat TerrainFactorAt(const ScenBaseForce& unit, int kind)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CPodFloat(1);
    return terrain->GetTerrainFactor(kind, unit.GetLocation(), unit.GetDeployment(), unit.GetFormationType());
}

// Men placed in the unit's vehicles, walked in holdings order from a pool of
// its personnel; passengers ride only in open-topped AFVs.
template <class Exposure>
void PlaceMen(const ScenBaseForce& unit, Exposure& e, CPodFloat* planArea)
{
    const ScenRealForce* real = unit.AsReal();
    const int64_t personnel = unit.GetPersonnel();
    // p holds the men not yet seated. Each vehicle takes at most p, so the seated total cannot
    // exceed the personnel: 10 men before three closed AFVs with crews of 4 fill 10 of the 12
    // places.
    int64_t p = personnel;
    int64_t open = 0;
    int64_t closed = 0;
    const bool mounted = real && real->IsMounted();
    e.openAFVs = 0;
    e.closedAFVs = 0;
    if (planArea)
        *planArea = CPodFloat();
    if (real) {
        for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
            // Once the pool is empty the walk stops, so AFVs later in the holdings add neither to
            // the counts nor to the plan area. The order of the equipment list therefore affects
            // the result.
            if (p <= 0)
                break;
            EstabEquipment* equipment = holding.GetEquipment();
            if (!equipment || !equipment->IsKindOf(PodClassNo::EstabVehicle))
                continue;
            const auto* vehicle = static_cast<const EstabVehicle*>(equipment);
            const int64_t quantity = holding.GetQuantity();
            const int64_t crew = int64_t(vehicle->GetCrew()) * quantity;
            if (!vehicle->IsAFV()) {
                // Crews of other vehicles leave the pool but join neither armoured total, so they
                // end up among the men outside. With 30 men, 10 truck crew and then 16 in closed
                // AFVs, 14 are outside and 4 of those were never seated.
                p -= std::min(p, crew);
                continue;
            }
            if (planArea) {
                // The area covers the whole quantity of the holding, even when too few men remain
                // to crew it.
                const EstabEquipmentSize size = vehicle->GetSize();
                *planArea += size.GetLength() * size.GetWidth() * static_cast<int>(quantity);
            }
            int64_t k = std::min(p, crew);
            if (vehicle->HasOpenTop()) {
                e.openAFVs += static_cast<int32_t>(quantity);
                open += k;
                p -= k;
                // Passengers board after the crews and only while the unit is mounted. With 40 men
                // and two open AFVs of crew 3 and capacity 10, 6 crew and 20 passengers ride and
                // 14 stay in the pool.
                if (mounted) {
                    k = std::min(p, int64_t(vehicle->GetPersonnelCapacity()) * quantity);
                    open += k;
                    p -= k;
                }
            } else {
                e.closedAFVs += static_cast<int32_t>(quantity);
                closed += k;
                p -= k;
            }
        }
    }
    e.menInOpenAFVs = static_cast<int32_t>(open);
    e.menInClosedAFVs = static_cast<int32_t>(closed);
    // Taken as the remainder, so the three groups add up to the personnel that the casualty
    // fraction is later measured against.
    e.menOutsideAFVs = static_cast<int32_t>(std::max<int64_t>(0, personnel - e.menInOpenAFVs - e.menInClosedAFVs));
}

} // namespace

// Cohesion shrinks in proportion while morale drops by a fixed amount. Under bombardment a stress
// of 0.1 makes c 0.2, so cohesion keeps four fifths of its value and morale loses 0.1. With both
// flags set the multipliers compound.
void ScenBaseForce::ApplyCombatStress(CPodFloat stress, bool bombardment, bool airStrike)
{
    CPodFloat c = stress / 2;
    // The floor sits outside the product, so a bombardment that hits nobody still costs 0.5% of
    // cohesion.
    if (bombardment)
        c = Max(CPodFloat(0.005), c * 4);
    if (airStrike)
        c = Max(CPodFloat(0.01), c * 8);
    CPodFloat cohesion = GetCohesion() * (CPodFloat(1) - c);
    // Clamp changes its middle argument in place. It is needed because c can pass 1: a bombardment
    // stress of 0.6 gives 1.2 and would turn cohesion negative.
    Clamp(CPodFloat(), cohesion, CPodFloat(1));
    SetCohesion(cohesion);
    if (stress > CPodFloat()) {
        CPodFloat m = stress / 2;
        if (bombardment)
            m *= 2;
        if (airStrike)
            m *= 4;
        SetMorale(GetMorale() - m);
        const CPodFloat d = ZRRandom::Draw();
        // The more experienced the unit, the fewer draws exceed its rating, so learning slows
        // down. A gain is 4 raw units of 4096, about 0.001.
        if (d > m_experience) {
            CPodFloat experience = m_experience + CPodFloat::FromRaw(4);
            Clamp(CPodFloat(), experience, CPodFloat(1));
            SetExperience(experience);
        }
    }
    SetChanged();
}

// Takes no men off the unit itself: the loss is read from e.casualties, while the test for
// destruction looks at the current personnel. The head counts in e must already be filled.
void ScenBaseForce::ApplyBombardmentResult(BombardmentExposure& e, int kind)
{
    if (e.weightReceived > CPodFloat() && kind != 1)
        AddBombardThreat(CPodFloatToInt(e.weightReceived));
    const int64_t n = int64_t(e.menOutsideAFVs) + e.menInOpenAFVs + e.menInClosedAFVs;
    ScenRealForce* real = AsReal();
    if (n > 0) {
        // Bounding the hits by the men exposed keeps the stress between 0 and 1. Five hits among
        // 80 men give 5 * 4096 / 80 = 256 raw, or 0.0625.
        const int64_t hit = std::clamp<int64_t>(e.casualties, 0, n);
        ApplyCombatStress(CPodFloat::FromRaw(hit * 4096 / n), true, false);
        // The weight over the men, those under armour counting four and six times.
        const int64_t divisor = int64_t(e.menOutsideAFVs) + 4 * int64_t(e.menInOpenAFVs) + 6 * int64_t(e.menInClosedAFVs);
        // With 20 men outside, 5 in open and 10 in closed AFVs the divisor is 100, so a weight of
        // 40 adds 0.3 before the factors below. Dividing the raw value by a plain count keeps the
        // fixed-point scale, and n > 0 keeps the divisor above zero.
        CPodFloat s = CPodFloat::FromRaw((e.weightReceived * CPodFloat(0.75)).GetRaw() / divisor);
        const CPodFloat rating = GetTaskPerformanceRating(real ? real->GetCurrentTask() : nullptr);
        // The interpolation is reversed, so a better rating lowers the suppression.
        s = s * CPodFloat::Interpolate(rating, CPodFloat(0.75), CPodFloat(1.25), 1);
        s = s * TerrainFactorAt(*this, 1);
        if (real) {
            CPodFloat suppression = real->GetSuppression() + s;
            Clamp(CPodFloat(), suppression, CPodFloat(1));
            real->SetSuppression(suppression);
        }
    }
    // Stands outside the n > 0 block, so a unit that had no men exposed is removed as well.
    if (GetPersonnel() <= 0 && IsOnMap()) {
        RemoveFromPlay(kFateDestroyed, 0, nullptr);
        if (GetHumanPlayer()) {
            // Asked again after the removal: a unit still on the map is reported as reformed, not
            // destroyed.
            if (IsOnMap())
                ScenReport::ReportReformed(this);
            else if (kind == 1)
                ScenReport::ReportDestroyedByDemolition(this);
            else
                ScenReport::ReportDestroyedByBombardment(this);
        }
    }
}

void ScenBaseForce::FillBombardmentExposure(BombardmentExposure& e) const
{
    PlaceMen(*this, e, &e.afvPlanArea);
}

void ScenBaseForce::FillFireExposure(FireExposure& e) const
{
    PlaceMen(*this, e, nullptr);
}

// Half of each unit's extent along the line of fire is its radius: half the frontage for aspects 1
// and 2, half the depth otherwise. Centres 500 apart with radii 100 and 50 give an edge distance
// of 350 and a far distance of 650. Overlapping units get an edge distance of 0.
void ScenBaseForce::FillFireDistances(int aspect, int firerAspect, const ZRPoint<int32_t>& firerLocation,
                                      int32_t firerFrontage, int32_t firerDepth, FireDistances& result) const
{
    const int64_t r1 = (aspect == 1 || aspect == 2 ? GetUnitFrontage() : GetUnitDepth()) / 2;
    const int64_t r2 = (firerAspect == 1 || firerAspect == 2 ? firerFrontage : firerDepth) / 2;
    const int64_t centre = GetLocation().DistanceTo(firerLocation);
    result.centreDistance = static_cast<int32_t>(centre);
    result.edgeDistance = static_cast<int32_t>(std::max<int64_t>(0, centre - r1 - r2));
    result.farDistance = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, centre + r1 + r2));
}

void ScenBaseForce::RecoverSuppression(CPodFloat performance)
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    const CPodFloat suppression = real->GetSuppression();
    if (suppression == CPodFloat())
        return;
    // Decay is proportional and would only creep towards zero, so a small remainder is dropped at
    // once.
    if (suppression <= CPodFloat(0.01)) {
        real->SetSuppression(CPodFloat());
        return;
    }
    const ZRDateTime recent = ScenarioNow() - ZRDuration(10);
    CPodFloat rate(0.2);
    // The air strike is tested first, so its slower rate holds when both dates are recent.
    if (GetLastAirStrikeTime() > recent)
        rate = CPodFloat(0.025);
    else if (GetLastBombardedTime() > recent)
        rate = CPodFloat(0.05);
    // Better performance speeds recovery. At performance 1 with no recent attack the rate is 0.2 *
    // 1.5 = 0.3, and a suppression of 0.5 falls to 0.35; after a recent air strike it falls only
    // to about 0.48.
    rate = rate * CPodFloat::Interpolate(performance, CPodFloat(0.2), CPodFloat(1.5), 0);
    CPodFloat next = Max(CPodFloat(), suppression - Min(CPodFloat(1), suppression * rate));
    real->SetSuppression(Min(CPodFloat(1), next));
}

// ---------------------------------------------------------------- combat dates

void ScenBaseForce::SetLastMoveTime(const ZRDateTime& time)
{
    // The action -1 stores the date without an entry in the history, as SetStepTime also does.
    SetCombatDate(*this, ScenRealForce::kLastMove, time, -1);
}

void ScenBaseForce::SetHaltTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kHalt, time, kActionHalting);
}

void ScenBaseForce::SetLastFiredTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kLastFired, time, kActionEngaging);
}

void ScenBaseForce::SetLastAirStrikeTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kLastAirStrike, time, kActionAirStrike);
}

void ScenBaseForce::SetLastBombardedTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kLastBombarded, time, kActionBombarded);
}

void ScenBaseForce::SetLastAntiArmourFireTime(const ZRDateTime& time)
{
    // Shares its action code with anti-personnel fire, so the history does not tell the two apart;
    // the separate dates do.
    SetCombatDate(*this, ScenRealForce::kLastAArmFireReceived, time, kActionUnderFire);
}

void ScenBaseForce::SetLastAntiPersonnelFireTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kLastAPerFireReceived, time, kActionUnderFire);
}

void ScenBaseForce::SetStepTime(const ZRDateTime& time)
{
    SetCombatDate(*this, ScenRealForce::kStep, time, -1);
}

ZRDateTime ScenBaseForce::GetLastAirStrikeTime() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->GetDate(ScenRealForce::kLastAirStrike) : ZRDateTime(0);
}

ZRDateTime ScenBaseForce::GetLastBombardedTime() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->GetDate(ScenRealForce::kLastBombarded) : ZRDateTime(0);
}

ZRDateTime ScenBaseForce::GetHaltTime() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->GetDate(ScenRealForce::kHalt) : ZRDateTime(0);
}

void ScenBaseForce::SetFiredAntiPersonnel()
{
    // SetFiredFlags writes all three flags together, so the other two are read back and passed on.
    // They add up until ClearFiredFlags.
    if (ScenRealForce* real = AsReal())
        real->SetFiredFlags(true, real->HasFiredAntiArmour(), real->HasFiredBombard());
}

void ScenBaseForce::SetFiredAntiArmour()
{
    if (ScenRealForce* real = AsReal())
        real->SetFiredFlags(real->HasFiredAntiPersonnel(), true, real->HasFiredBombard());
}

void ScenBaseForce::SetFiredBombard()
{
    if (ScenRealForce* real = AsReal())
        real->SetFiredFlags(real->HasFiredAntiPersonnel(), real->HasFiredAntiArmour(), true);
}

void ScenBaseForce::ClearFiredFlags()
{
    if (ScenRealForce* real = AsReal())
        real->SetFiredFlags(false, false, false);
}

// The stored fire-event flag is the new-arrival flag: reinforcement placement
// sets it and the events clear it an hour after the arrival.
void ScenBaseForce::SetNewArrivalFlag(bool newArrival)
{
    if (ScenRealForce* real = AsReal())
        real->SetFireEventFlag(newArrival);
}

bool ScenBaseForce::IsNewArrival() const
{
    const ScenRealForce* real = AsReal();
    return real && real->GetFireEventFlag();
}
