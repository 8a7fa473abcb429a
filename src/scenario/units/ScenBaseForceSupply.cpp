// Fuel and basics: levels from quantities, consumption per minute, the shortage
// factor and the initial loads; the vehicle lists that the fuel sums read.
#include <algorithm>
#include <vector>

#include "ai/plans/PlanSupplyFunctions.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/ScratchVector.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

namespace {

// Turns stocks of fuel and basics into levels measured against the unit's establishment, and works
// out how fast they are used and how heavily a shortage weighs on the unit. The quantity setters
// store the stock on the ScenRealForce and derive the level in the same call, so the two move
// together. Initial fuel and basics are computed from establishment, initial level and current
// strength, then go through those setters. Fuel consumption is summed over vehicle lists built
// with the selectors below. Where AsReal() gives null there are no holdings to read, and counts
// and rates come out as zero.
constexpr int kSelectAFVs = 11;
constexpr int kSelectSoftVehicles = 12;
constexpr int kSelectLightVehicles = 13;
constexpr int kSelectFuelled = 14;
constexpr int kSelectAll = 15;

// Selectors 11 to 15 stand for groups; any other value is compared with the vehicle type itself,
// so 3 selects type 3. The light group (7 to 9) lies inside the soft group (7 to 10), so a list
// filled with both would hold those vehicles twice.
bool Selects(int selector, const EstabVehicle& vehicle)
{
    const int type = vehicle.GetType();
    switch (selector) {
    case kSelectAFVs:
        return type >= 1 && type <= 6;
    case kSelectSoftVehicles:
        return type >= 7 && type <= 10;
    case kSelectLightVehicles:
        return type >= 7 && type <= 9;
    case kSelectFuelled:
        return vehicle.IsFuelled();
    case kSelectAll:
        return true;
    default:
        return type == selector;
    }
}

// Event types during which a unit idles its engines in place.
bool IsIdleEvent(int eventType)
{
    switch (eventType) {
    case 0:
    case 3:
    case 5:
    case 7:
    case 13:
    case 19:
    case 20:
        return true;
    default:
        return false;
    }
}

// The vehicle a holding is of, or null.
EstabVehicle* SupplyVehicleOf(const ScenUnitEquipment& holding)
{
    // A holding may have no equipment, or equipment that is not a vehicle; both give null, which
    // callers must test for.
    EstabEquipment* equipment = holding.GetEquipment();
    return equipment ? equipment->AsVehicle() : nullptr;
}

} // namespace

// --- Levels ---

void ScenBaseForce::SetBasicsQuantity(CPodFloat quantity)
{
    const CPodFloat q = Max(CPodFloat(), quantity);
    ScenRealForce* real = AsReal();
    if (real)
        real->m_basicsQuantity = q;
    const EstabForce* estab = GetEstabForce();
    // Stays zero unless every condition below holds, and zero is then written as the level. With
    // 200 in the establishment, strength 0.5 and 50 held, the level is 50 / (200 * 0.5) = 0.5.
    CPodFloat level;
    // An establishment that carries no basics gives no level rather than a
    // quotient by zero.
    if (real && estab && q > CPodFloat() && m_strength > CPodFloat() && estab->GetBasicsQuantity() > CPodFloat())
        level = q / (estab->GetBasicsQuantity() * m_strength);
    SetBasicsLevel(level);
    SetChanged();
}

void ScenBaseForce::SetFuelQuantity(CPodFloat quantity)
{
    const CPodFloat q = Max(CPodFloat(), quantity);
    ScenRealForce* real = AsReal();
    if (real)
        real->m_fuelQuantity = q;
    const EstabForce* estab = GetEstabForce();
    CPodFloat level;
    if (real && estab && q > CPodFloat() && estab->GetFuelledVehicleCount() != 0 &&
        estab->GetFuelQuantity() > CPodFloat()) {
        // Fuel is measured against the vehicles still held, not against strength. With 1000 for 10
        // vehicles in the establishment, 5 held and a quantity of 400, the ratio is 0.5 and the
        // level 400 / 500 = 0.8.
        const CPodFloat ratio = CPodFloat(CountFuelledVehicles()) / estab->GetFuelledVehicleCount();
        // With no fuelled vehicle left the ratio is zero; the level then stays zero instead of
        // being divided by it.
        if (ratio > CPodFloat())
            level = q / (estab->GetFuelQuantity() * ratio);
    }
    SetFuelLevel(level);
    SetChanged();
}

CPodFloat ScenBaseForce::GetEffectiveFuelLevel() const
{
    const int32_t held = GetFuelledVehicleCount();
    const EstabForce* estab = GetEstabForce();
    // Both counts must be nonzero: one is the divisor of the ratio, and the ratio is itself a
    // divisor further down. Otherwise the stored level is returned unscaled.
    if (held == 0 || !estab || estab->GetFuelledVehicleCount() == 0)
        return m_fuelLevel;
    const CPodFloat ratio = CPodFloat(held) / estab->GetFuelledVehicleCount();
    return m_fuelLevel * (CPodFloat(1) / ratio);
}

bool ScenBaseForce::IsFuelBelow(CPodFloat x) const
{
    // A unit without fuelled vehicles is never below a threshold, whatever its level. The
    // comparison includes x itself.
    return GetFuelledVehicleCount() > 0 && GetEffectiveFuelLevel() <= x;
}

// --- Consumption ---

CPodFloat ScenBaseForce::GetBasicsConsumptionRate() const
{
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return CPodFloat();
    // Men x rate in 64 bits: a 32-bit product wraps above about 524,287 men.
    const int64_t raw = int64_t(m_personnel) * estab->GetBasicsConsumption().GetRaw() / 1440;
    // The division by 1440, the minutes of a day, has already made this a rate per minute.
    // Clamping to the 32-bit range makes an extreme product saturate instead of changing sign.
    CPodFloat rate = CPodFloat::FromRaw(std::clamp<int64_t>(raw, INT32_MIN, INT32_MAX));
    // At a quarter of the level or less, 0.25 included, consumption is halved, so the remaining
    // stock lasts longer.
    if (m_basicsLevel <= CPodFloat(0.25))
        rate = rate * CPodFloat(0.5);
    return rate;
}

// Idling charges AFVs at 0.05 and soft vehicles at 0.025 of their consumption, both with movement
// index 1; event type 9 charges the full consumption of the fuelled vehicles at the caller's
// index. Other event types burn nothing.
CPodFloat ScenBaseForce::GetFuelConsumptionRate(int eventType, int movementIndex, CPodFloat unused) const
{
    if (CountFuelledVehicles() == 0)
        return CPodFloat();
    CPodFloat sum;
    static thread_local std::vector<VehicleHolding> store;
    ScratchVector<VehicleHolding> lease(store);
    std::vector<VehicleHolding>& list = *lease;
    if (IsIdleEvent(eventType)) {
        ListVehicleHoldings(kSelectAFVs, list);
        sum = GetVehicleFuelConsumption(list, 1, unused, CPodFloat(0.05));
        // ListVehicleHoldings appends, so without this the AFVs would be charged a second time at
        // the soft vehicles' factor.
        list.clear();
        ListVehicleHoldings(kSelectSoftVehicles, list);
        sum += GetVehicleFuelConsumption(list, 1, unused, CPodFloat(0.025));
    } else if (eventType == 9) {
        ListVehicleHoldings(kSelectFuelled, list);
        sum = GetVehicleFuelConsumption(list, movementIndex, unused, CPodFloat(1.0));
    } else {
        return CPodFloat();
    }
    // The sum is divided by 60 to give the figure per minute, the same unit as the basics rate.
    return sum / CPodFloat(60.0);
}

CPodFloat ScenBaseForce::GetSupplyShortageFactor() const
{
    const CPodFloat s = GetSupplyProportion();
    const CPodFloat b = m_basicsLevel;
    // Both stocks must reach their threshold for the neutral factor. This exit leaves out troop
    // quality, which GetStressFactor applies for the same case.
    if (s >= CPodFloat(0.33) && b >= CPodFloat(0.2))
        return CPodFloat(1.0);
    const ScenRealForce* real = AsReal();
    CPodFloat status(1.0);
    switch (real ? real->GetSupplyState() : 0) {
    case 1:
        status = CPodFloat(1.1);
        break;
    case 2:
        status = CPodFloat(1.4);
        break;
    default:
        break;
    }
    // Below 0.2 the product 5 * b spans 0 to 1, the whole input range of the interpolation; from
    // 0.2 upwards basics have no effect.
    const CPodFloat basics =
        b < CPodFloat(0.2) ? CPodFloat::Interpolate(5 * b, CPodFloat(1.1), CPodFloat(2.0), 1) : CPodFloat(1.0);
    // The weights add up to 2.5, so this is a weighted mean in which experience counts most.
    // Training 0.4, experience 0.8 and fitness 0.6 give (0.3 + 1.0 + 0.3) / 2.5 = 0.64.
    const CPodFloat x = (CPodFloat(0.75) * m_training + CPodFloat(1.25) * m_experience + CPodFloat(0.5) * m_fitness) /
                        CPodFloat(2.5);
    const CPodFloat quality = CPodFloat::Interpolate(x, CPodFloat(0.8), CPodFloat(1.2), 1);
    // Two bands meet at 0.2: the lower one works between 1.4 and 2.0, the upper one between 1.0
    // and 1.4. The input is stretched by 5 and by 3 to suit each band.
    const CPodFloat supply = s < CPodFloat(0.2) ? CPodFloat::Interpolate(5 * s, CPodFloat(1.4), CPodFloat(2.0), 1)
                                                : CPodFloat::Interpolate(3 * s, CPodFloat(1.0), CPodFloat(1.4), 1);
    return supply * (status * quality * basics);
}

CPodFloat ScenBaseForce::GetStressFactor() const
{
    // This is the exact opposite of the early exit in GetSupplyShortageFactor, so that call never
    // returns by its neutral path. The thresholds in the two methods must be changed together.
    if (GetSupplyProportion() < CPodFloat(0.33) || m_basicsLevel < CPodFloat(0.2))
        return GetSupplyShortageFactor();
    const CPodFloat x = (CPodFloat(0.75) * m_training + CPodFloat(1.25) * m_experience + CPodFloat(0.5) * m_fitness) /
                        CPodFloat(2.5);
    return CPodFloat::Interpolate(x, CPodFloat(0.8), CPodFloat(1.2), 1);
}

// --- Initial loads ---

namespace {

void ApplyFuel(ScenBaseForce& unit, const EstabForce& estab)
{
    const CPodFloat target = estab.GetFuelQuantity() * unit.GetInitialFuelLevel() * unit.GetStrength();
    // Skipping an equal target avoids marking the unit changed, but also means the level is not
    // derived again.
    if (target != unit.GetFuelQuantity())
        unit.SetFuelQuantity(target);
}

void ApplyBasics(ScenBaseForce& unit, const EstabForce& estab)
{
    const CPodFloat target = estab.GetBasicsQuantity() * unit.GetInitialBasicsLevel() * unit.GetStrength();
    if (target != unit.GetBasicsQuantity())
        unit.SetBasicsQuantity(target);
}

void ApplyAmmo(ScenRealForce& unit, EstabForce& estab)
{
    // Strength and initial level are multiplied once for all ammo types. Strength 0.5 and level
    // 0.8 give 0.4, so an establishment of 200 rounds becomes a target of about 80.
    const CPodLongFloat scale = CPodLongFloat(unit.GetStrength()) * CPodLongFloat(unit.GetInitialAmmoLevel());
    // Collected first: setting a quantity may recount the holdings.
    std::vector<std::pair<EstabAmmo*, int32_t>> targets;
    for (const ScenUnitAmmo& holding : unit.GetAmmoList())
        if (EstabAmmo* ammo = holding.GetAmmo())
            targets.emplace_back(
                ammo, static_cast<int32_t>((scale * CPodLongFloat(estab.GetUnitAmmoQuantity(ammo))).ToInt()));
    for (const auto& [ammo, target] : targets)
        if (target != unit.GetAmmoQuantity(ammo))
            unit.SetAmmoQuantity(ammo, target);
    // Must come before the last loop, which counts the weapons as this call leaves them and drops
    // ammo that no weapon fires.
    unit.EqualiseSingleShotWeapons();
    for (const auto& [ammo, target] : targets)
        if (unit.GetAmmoQuantity(ammo) != 0 && unit.CountWeaponsFiringAmmo(ammo) == 0)
            unit.SetAmmoQuantity(ammo, 0);
}

} // namespace

// The loads scale with strength as it stands now, so strength and the initial levels have to be
// set before this is called.
void ScenBaseForce::ApplyInitialLevels()
{
    ScenRealForce* real = AsReal();
    EstabForce* estab = GetEstabForce();
    if (!real || !estab)
        return;
    ApplyFuel(*this, *estab);
    ApplyBasics(*this, *estab);
    ApplyAmmo(*real, *estab);
}

void ScenBaseForce::ApplyInitialAmmoLevel(CPodFloat level)
{
    // Stored first because ApplyAmmo reads the level back from the unit. It is kept even when
    // there is no establishment to compute a load from.
    SetInitialAmmoLevel(level);
    ScenRealForce* real = AsReal();
    if (EstabForce* estab = GetEstabForce(); real && estab)
        ApplyAmmo(*real, *estab);
}

void ScenBaseForce::ApplyInitialFuelLevel(CPodFloat level)
{
    SetInitialFuelLevel(level);
    if (EstabForce* estab = GetEstabForce(); estab && AsReal())
        ApplyFuel(*this, *estab);
}

void ScenBaseForce::ApplyInitialBasicsLevel(CPodFloat level)
{
    SetInitialBasicsLevel(level);
    if (EstabForce* estab = GetEstabForce(); estab && AsReal())
        ApplyBasics(*this, *estab);
}

void ScenBaseForce::InitialiseOwnDepot()
{
    ScenRealForce* real = AsReal();
    ScenDepot* depot = real ? real->GetDepot() : nullptr;
    if (!depot)
        return;
    // The depot is tied to its unit and its three initial levels set to full; the stocks
    // themselves are not touched here.
    depot->SetBase(real);
    depot->SetInitialAmmoLevel(CPodFloat(1.0));
    depot->SetInitialBasicsLevel(CPodFloat(1.0));
    depot->SetInitialFuelLevel(CPodFloat(1.0));
    SetChanged();
}

// --- Supply state ---

void ScenBaseForce::SetPendingAmmo(int32_t amount)
{
    // The three pending amounts are set by a single call, so the two that should not change are
    // read back and passed again.
    if (ScenRealForce* real = AsReal())
        real->SetPendingSupplies(amount, real->GetPendingBasics(), real->GetPendingFuel());
}

void ScenBaseForce::SetPendingBasics(int32_t amount)
{
    if (ScenRealForce* real = AsReal())
        real->SetPendingSupplies(real->GetPendingAmmo(), amount, real->GetPendingFuel());
}

void ScenBaseForce::SetPendingFuel(int32_t amount)
{
    if (ScenRealForce* real = AsReal())
        real->SetPendingSupplies(real->GetPendingAmmo(), real->GetPendingBasics(), amount);
}

void ScenBaseForce::ClearPendingSupplies()
{
    if (ScenRealForce* real = AsReal())
        real->SetPendingSupplies(0, 0, 0);
}

void ScenBaseForce::AddPendingSupplies(const ScenDump& dump)
{
    if (ScenRealForce* real = AsReal())
        real->SetPendingSupplies(real->GetPendingAmmo() + dump.GetAmmo(), real->GetPendingBasics() + dump.GetBasics(),
                                 real->GetPendingFuel() + dump.GetFuel());
}

ZRDateTime ScenBaseForce::GetLastResupplyTime() const
{
    const ScenRealForce* real = AsReal();
    // A zero date stands for a unit that has no record of its own.
    return real ? real->GetDate(ScenRealForce::kLastResupply) : ZRDateTime(0);
}

void ScenBaseForce::SetLastResupplyTime(const ZRDateTime& time)
{
    if (ScenRealForce* real = AsReal())
        real->SetDate(ScenRealForce::kLastResupply, time);
}

// --- Vehicle lists ---

int32_t ScenBaseForce::CountFuelledVehicles() const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return 0;
    // Summed in 64 bits and clamped on return, so that many large holdings cannot wrap the count.
    int64_t count = 0;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList())
        if (const EstabVehicle* vehicle = SupplyVehicleOf(holding))
            if (vehicle->IsFuelled())
                count += holding.GetQuantity();
    return static_cast<int32_t>(std::clamp<int64_t>(count, INT32_MIN, INT32_MAX));
}

// Appends one entry per matching holding and never clears the list; a caller that reuses a list
// must empty it first.
void ScenBaseForce::ListVehicleHoldings(int selector, std::vector<VehicleHolding>& list) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList())
        if (EstabVehicle* vehicle = SupplyVehicleOf(holding))
            if (Selects(selector, *vehicle))
                list.push_back({vehicle, holding.GetQuantity()});
}
