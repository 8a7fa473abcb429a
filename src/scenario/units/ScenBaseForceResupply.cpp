// The unit's side of resupply: what it lacks, what an allowance of supplies
// amounts to, whether to ask, the emergency request, deliveries and the
// transport figures by which the depots size and time their columns.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/PlanSupplyFunctions.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/ScenUnitMath.h"
#include "scenario/units/UnitActionHistory.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"

namespace {

// Sums in this file are made in 64 bits and brought back through here, so that an overflow sticks
// at the limit instead of wrapping round.
int32_t BaseForceResupplyClamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Rounds to the nearest whole number of batches, halves up. A batch of no rounds
// is taken as one round a batch.
int64_t BatchesFor(int64_t rounds, int32_t batchRounds)
{
    if (batchRounds <= 0)
        return rounds;
    // With 50 rounds a batch, 24 rounds give 0 batches, 74 give 1 and 75 give 2. Callers must
    // expect 0 for a small positive count.
    return (batchRounds / 2 + rounds) / batchRounds;
}

// Whole part of batches x batch weight.
int64_t BatchWeight(int64_t batches, CPodFloat batchWeight)
{
    // The product has 16 fraction bits and the shift drops them: 3 batches of 2.5 weigh 7.
    return (CPodLongFloat(BaseForceResupplyClamp32(batches)) * CPodLongFloat(batchWeight)).GetRaw() >> 16;
}

// The level that scales an ammunition entry to the unit's present equipment.
CPodFloat AmmoScale(const ScenBaseForce& unit, const EstabForce& estab, const EstabAmmo& ammo)
{
    // Type 1 units go by their AFV level while they have any; at zero they fall through to the
    // tests used for everyone else.
    if (estab.GetType() == 1 && unit.GetAFVLevel() > CPodFloat())
        return unit.GetAFVLevel();
    const int32_t k = ammo.GetMinOrderQty();
    // The weight of one round decides between guns and small arms: a batch of 10 weighing 5 comes
    // to 0.5 a round and follows the gun level.
    if (k > 0 && ammo.GetMinOrderWeight() / k >= CPodFloat(0.5))
        return unit.GetGunLevel();
    return unit.GetSmallArmLevel();
}

// The mean of the vehicle levels over the kinds of vehicle the establishment has.
void VehicleLevels(const ScenBaseForce& unit, const EstabForce& estab, CPodFloat& afv, CPodFloat& nonAfv)
{
    // A kind of vehicle that the establishment lacks counts as full, so it does not drag the mean
    // down: no AFVs and other vehicles at 0.5 give a mean of 0.75.
    afv = estab.GetAFVCount() > 0 ? unit.GetAFVLevel() : CPodFloat(1);
    nonAfv = estab.GetNonAFVCount() > 0 ? unit.GetNonAFVLevel() : CPodFloat(1);
}

// The holdings' quantities by ammunition, as GetAmmoQuantity answers them:
// the first holding of that ammunition. Resolving a holding's reference is
// the cost of each look, and a unit's needs look up every establishment
// entry in turn, so each holding is resolved once a walk, in the order the
// single looks would first reach it (a reference that loads loads when it did).
class HoldingQuantities {
public:
    // Keeps a reference to the holdings and remembers what their entries resolved to, so the list
    // must outlive this object and must not be reordered or resized during the walk.
    explicit HoldingQuantities(const CPodVector<ScenUnitAmmo>& holdings) : m_holdings(holdings) {}

    int32_t Of(const EstabAmmo* ammo)
    {
        const size_t n = m_holdings.size();
        for (size_t i = 0; i < n; ++i) {
            const ScenUnitAmmo& holding = m_holdings[i];
            const EstabAmmo* held = nullptr;
            if (i < kKept) {
                // Each look starts at 0 and goes up by one, so i can never run ahead of
                // m_resolved: an entry is either resolved already or the very next to resolve.
                // Starting a look elsewhere would read empty slots.
                if (i == m_resolved)
                    m_kept[m_resolved++] = holding.GetAmmo();
                held = m_kept[i];
            } else {
                // Holdings past the first 16 are not remembered and are resolved again on each
                // look.
                held = holding.GetAmmo();
            }
            if (held == ammo)
                return holding.GetQuantity();
        }
        return 0;
    }

private:
    static constexpr size_t kKept = 16;
    const CPodVector<ScenUnitAmmo>& m_holdings;
    const EstabAmmo* m_kept[kKept] = {};
    size_t m_resolved = 0;
};

// The ammunition weight that the unit lacks at the level, listing each lacking
// entry where a list is given.
int32_t AddAmmoNeeds(const ScenBaseForce& unit, CPodFloat level, std::vector<AmmoCount>* list)
{
    EstabForce* estab = unit.GetEstabForce();
    const ScenRealForce* real = unit.AsReal();
    if (!estab || !real)
        return 0;
    HoldingQuantities held(real->GetAmmoList());
    int64_t weight = 0;
    for (CPodVectorIterator<EstabForce::AmmoList> it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        EstabAmmo* ammo = it.Current().GetAmmo();
        if (!ammo)
            continue;
        const CPodLongFloat scale(AmmoScale(unit, *estab, *ammo));
        // Works on whole rounds: 200 established at a scale of 0.5 and level 1 give a target of
        // 100, and with 60 held the need is 40. Holding more than the target counts as no need, so
        // a surplus of one kind does not offset a lack of another.
        const int64_t target = (CPodLongFloat(it.Current().GetQuantity()) * scale * CPodLongFloat(level)).GetRaw() >> 16;
        const int64_t need = std::max<int64_t>(0, target - held.Of(ammo));
        if (need == 0)
            continue;
        const int64_t batches = BatchesFor(need, ammo->GetMinOrderQty());
        // A need too small to round up to one batch is neither weighed nor listed, so the list and
        // the weight cover the same entries.
        if (batches == 0)
            continue;
        weight += BatchWeight(batches, ammo->GetMinOrderWeight());
        // The list takes the rounds actually lacking, while the weight counts whole batches: a
        // need of 40 in batches of 50 is listed as 40 and weighed as one full batch.
        if (list)
            list->push_back(AmmoCount{ammo, BaseForceResupplyClamp32(need)});
    }
    return BaseForceResupplyClamp32(weight);
}

} // namespace

// From 2 upwards the allowance is the setting less one, so 3 gives 2 and 2 gives 1. Below that it
// goes in steps: 1.9 and 1 both give 0.75, 0.5 gives 0.5, and anything lower still gets 0.25.
CPodFloat SupplyLevelToAllowance(CPodFloat setting)
{
    if (setting >= CPodFloat(2))
        return setting - CPodFloat(1);
    if (setting >= CPodFloat(1))
        return CPodFloat(0.75);
    if (setting >= CPodFloat(0.5))
        return CPodFloat(0.5);
    return CPodFloat(0.25);
}

// --- Needs and allowances ---

int32_t ScenBaseForce::ListAmmoNeeds(std::vector<AmmoCount>& list, CPodFloat level) const
{
    // Adds to the end of the list without clearing it, and returns the weight of what was added.
    return AddAmmoNeeds(*this, level, &list);
}

// Replaces the dump's contents with what the unit lacks at the given levels. A kind that is not
// short is left as Clear set it, as is the whole dump when the unit has no establishment.
void ScenBaseForce::ComputeResupplyNeed(ScenDump& dump, CPodFloat ammoLevel, CPodFloat basicsLevel,
                                        CPodFloat fuelLevel) const
{
    dump.Clear();
    const ScenRealForce* real = AsReal();
    EstabForce* estab = GetEstabForce();
    if (!real || !estab)
        return;
    const int32_t estabBasics = CPodFloatToInt(estab->GetBasicsQuantity());
    // The target shrinks with strength, so a unit at half strength is full at half its established
    // basics. Target and stock are cut to whole numbers before the subtraction.
    const int32_t basicsNeed =
        CPodFloatToInt(estabBasics * m_strength * basicsLevel) - CPodFloatToInt(real->GetBasicsQuantity());
    if (basicsNeed > 0)
        dump.SetBasics(basicsNeed);
    const int32_t estabFuel = CPodFloatToInt(estab->GetFuelQuantity());
    // A unit whose establishment has no fuel never asks for any, whatever its vehicle levels.
    if (estabFuel > 0) {
        CPodFloat afv;
        CPodFloat nonAfv;
        VehicleLevels(*this, *estab, afv, nonAfv);
        const CPodFloat mean = (afv + nonAfv) / 2;
        const int32_t fuelNeed = CPodFloatToInt(estabFuel * mean * fuelLevel) - CPodFloatToInt(real->GetFuelQuantity());
        if (fuelNeed > 0)
            dump.SetFuel(fuelNeed);
    }
    const int32_t weight = AddAmmoNeeds(*this, ammoLevel, nullptr);
    if (weight != 0)
        dump.SetAmmo(weight);
}

// Adds to what the dump already holds, so the caller must clear it to get one unit's figure alone.
// Unlike ComputeResupplyNeed it takes no account of present stocks. The return value is the dump's
// whole ammunition, not just this unit's share.
int32_t ScenBaseForce::AddSupplyAllowance(ScenDump& dump, CPodFloat ammoFactor, CPodFloat basicsFactor,
                                          CPodFloat fuelFactor) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || !AsReal())
        return dump.GetAmmo();
    dump.SetBasics(dump.GetBasics() + CPodFloatToInt(estab->GetBasicsQuantity() * m_strength * basicsFactor));
    const int32_t estabFuel = CPodFloatToInt(estab->GetFuelQuantity());
    if (estabFuel > 0) {
        CPodFloat afv;
        CPodFloat nonAfv;
        VehicleLevels(*this, *estab, afv, nonAfv);
        const CPodLongFloat mean((CPodFloatToDouble(afv) + CPodFloatToDouble(nonAfv)) / 2.0);
        const CPodLongFloat fuel = CPodLongFloat(estabFuel) * mean * CPodLongFloat(fuelFactor);
        dump.SetFuel(BaseForceResupplyClamp32(int64_t(dump.GetFuel()) + (fuel.GetRaw() >> 16)));
    }
    dump.SetAmmo(BaseForceResupplyClamp32(int64_t(dump.GetAmmo()) + GetAmmoAllowanceWeight(ammoFactor)));
    return dump.GetAmmo();
}

// Weighs the entries as AddAmmoNeeds does, but subtracts nothing for rounds held: it answers what
// the factor amounts to for the present equipment.
int32_t ScenBaseForce::GetAmmoAllowanceWeight(CPodFloat factor) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || !AsReal())
        return 0;
    int64_t total = 0;
    for (CPodVectorIterator<EstabForce::AmmoList> it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        EstabAmmo* ammo = it.Current().GetAmmo();
        if (!ammo)
            continue;
        const CPodFloat scaled = AmmoScale(*this, *estab, *ammo) * factor;
        const int64_t rounds = (CPodLongFloat(it.Current().GetQuantity()) * CPodLongFloat(scaled)).GetRaw() >> 16;
        if (rounds == 0)
            continue;
        total += BatchWeight(BatchesFor(rounds, ammo->GetMinOrderQty()), ammo->GetMinOrderWeight());
    }
    return BaseForceResupplyClamp32(total);
}

// Adds the allowance for the objective levels to the dump and does not clear it first. What is
// already pending is then taken off, so that the same supplies are not counted twice.
void ScenBaseForce::ComputeRoutineResupply(ScenDump& dump) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    AddSupplyAllowance(dump, SupplyLevelToAllowance(GetObjectiveAmmoLevel()),
                       SupplyLevelToAllowance(GetObjectiveBasicsLevel()), SupplyLevelToAllowance(GetObjectiveFuelLevel()));
    dump.SetAmmo(BaseForceResupplyClamp32(int64_t(dump.GetAmmo()) - real->GetPendingAmmo()));
    dump.SetBasics(BaseForceResupplyClamp32(int64_t(dump.GetBasics()) - real->GetPendingBasics()));
    dump.SetFuel(BaseForceResupplyClamp32(int64_t(dump.GetFuel()) - real->GetPendingFuel()));
}

// Tests run from cheap to costly: fuel, basics, overall ammunition, then each kind of ammunition.
// The last may draw random numbers, so two calls on an unchanged unit can answer differently.
bool ScenBaseForce::NeedsResupply(CPodFloat ammoThreshold, CPodFloat basicsThreshold, CPodFloat fuelThreshold) const
{
    if (!AsReal())
        return false;
    if (IsFuelBelow(fuelThreshold))
        return true;
    // A threshold of zero or less switches the basics test off.
    if (basicsThreshold > CPodFloat()) {
        // A unit without strength has no basics figure: it counts as short.
        if (m_strength == CPodFloat())
            return true;
        // The level is weighed against strength, so a weak unit is not called short merely for
        // being small: a level of 0.3 at strength 0.5 counts as 0.6. The zero test above protects
        // the division.
        if (m_basicsLevel * (CPodFloat(1) / m_strength) <= basicsThreshold)
            return true;
    }
    // Without equipment there is nothing to fire the ammunition, so the unit does not ask for it.
    // This also keeps the division below from dividing by zero.
    if (!(m_equipmentLevel > CPodFloat()))
        return false;
    if (ammoThreshold > CPodFloat() && m_ammoLevel * (CPodFloat(1) / m_equipmentLevel) <= ammoThreshold)
        return true;
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return false;
    for (CPodVectorIterator<EstabForce::AmmoList> it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        EstabAmmo* ammo = it.Current().GetAmmo();
        if (!ammo)
            continue;
        const int32_t k = ammo->GetMinOrderQty();
        CPodFloat scale;
        // The choice differs from AmmoScale: the gun level applies only if the establishment has
        // guns and a round weighs 2 or more.
        if (estab->GetType() == 1 && m_afvLevel > CPodFloat())
            scale = m_afvLevel;
        else if (k > 0 && estab->GetGunCount() != 0 && ammo->GetMinOrderWeight() / k >= CPodFloat(2))
            scale = m_gunLevel;
        else
            scale = m_smallArmLevel;
        if (scale == CPodFloat())
            continue;
        // At least one round, so that the share below never divides by zero and a tiny entry still
        // counts as lacking when none is held.
        const int64_t target = std::max<int64_t>(
            1, (CPodLongFloat(it.Current().GetQuantity()) * CPodLongFloat(scale)).GetRaw() >> 16);
        const int64_t held = GetAmmoQuantity(ammo);
        if (target <= held)
            continue;
        // Held over target in raw fixed point: 25 of 100 gives 1024, which is 0.25. Only kinds at
        // or below the threshold go on to the shortfall tests.
        const CPodFloat share = CPodFloat::FromRaw(held * 4096 / target);
        if (!(ammoThreshold > CPodFloat()) || share > ammoThreshold)
            continue;
        const int64_t shortfall = target - held;
        if (shortfall >= k)
            return true;
        // A shortfall under one batch asks only by chance, in proportion: 20 rounds short of a
        // batch of 50 gives 0.4. Here k must be greater than the shortfall, which is at least 1,
        // so the division is sound.
        const CPodFloat chance = CPodFloat::FromRaw(shortfall * 4096 / k);
        if (ZRRandom::Draw() <= chance)
            return true;
    }
    return false;
}

// --- Requests and deliveries ---

void ScenBaseForce::RequestEmergencyResupply()
{
    ScenRealForce* real = AsReal();
    ScenRealForce* base = real ? real->GetSupplyBase() : nullptr;
    if (!base)
        return;
    const ZRDateTime now = ScenarioNow();
    // With a request already pending no second one is made. The open one is raised to kind 1 and,
    // if suspended, given status 0 again; the method returns even if the depot finds none.
    if (HasPendingResupplyRequest()) {
        if (ScenResupplyRequest* request = base->GetDepot()->FindOpenRequestFrom(real)) {
            if (request->GetKind() != 1)
                request->SetKind(1);
            if (request->IsSuspended())
                request->SetStatus(0);
        }
        return;
    }
    int32_t interval = 240;
    if (const ScenTask* task = real->GetCurrentTask()) {
        const CPodFloat m = Max(Max(task->GetAmmoLevel(), task->GetBasicsLevel()), task->GetFuelLevel());
        // The highest of the task's three supply levels sets the least time between resupplies: 3
        // or more gives 120, 2.5 gives 240, 0.7 gives 480 and below 0.5 gives 600. Without a task
        // it stays at 240.
        interval = m >= CPodFloat(3) ? 120 : m >= CPodFloat(2) ? 240 : m >= CPodFloat(1) ? 360 : m >= CPodFloat(0.5) ? 480 : 600;
    }
    if (!(now > GetLastResupplyTime() + ZRDuration(interval)))
        return;
    const CPodFloat quality = GetStaffQuality(false);
    // Staff quality moves the delay between 10 and 30, half to one and a half times the basic 20.
    const int32_t delay = CPodFloatToInt(CPodFloat::Interpolate(quality, CPodFloat(0.5), CPodFloat(1.5), 1) * 20);
    CreateResupplyRequestEvent(now + ZRDuration(delay), real, base);
    ScenReport::ReportEmergencyResupply(this);
    real->GetActionHistory()->AddAction(now, 21);
}

// With intoDepot at 1 the load goes to the depot's dump, otherwise into the unit's own holdings.
// Either way the caller's dump is emptied, so read it beforehand if the amounts are still needed;
// only a unit that is not a real force leaves it untouched.
void ScenBaseForce::ReceiveSupplies(ScenDump& dump, int intoDepot, int status)
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    if (intoDepot == 1) {
        real->GetDepot()->GetDump().Add(dump);
    } else {
        const EstabForce* estab = GetEstabForce();
        // Fuel is taken in only by a unit whose establishment has some.
        if (dump.GetFuel() > 0 && estab && estab->GetFuelQuantity() > CPodFloat())
            SetFuelQuantity(real->GetFuelQuantity() + CPodFloat(dump.GetFuel()));
        if (dump.GetBasics() > 0)
            SetBasicsQuantity(real->GetBasicsQuantity() + CPodFloat(dump.GetBasics()));
        if (dump.GetAmmo() != 0)
            DistributeAmmunition(dump.GetAmmo());
        // Runs after all three kinds have gone in, so that it sees the final holdings.
        FitHoldingsToStrength();
    }
    dump.Clear();
    SetLastResupplyTime(ScenarioNow());
    real->SetSupplyState(status);
}

// Turns a weight into rounds. A weight short of the need is shared out in proportion; a larger one
// fills each need and spreads the rest over what the unit then holds.
void ScenBaseForce::DistributeAmmunition(int32_t weight)
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    std::vector<AmmoCount> needs;
    const int32_t needed = ListAmmoNeeds(needs, CPodFloat(1));
    if (weight < needed) {
        const CPodFloat ratio = CPodFloat::Ratio(weight, needed);
        for (const AmmoCount& need : needs) {
            // A delivery of 25 against a need of 100 gives each entry a quarter, so 40 lacking
            // rounds become 10. The floor of one round keeps small entries from getting nothing.
            const int32_t add = std::max(1, unitmath::WholeTimes(need.quantity, ratio));
            SetAmmoQuantity(need.ammo, BaseForceResupplyClamp32(int64_t(GetAmmoQuantity(need.ammo)) + add));
        }
        EqualiseSingleShotWeapons();
        return;
    }
    for (const AmmoCount& need : needs)
        SetAmmoQuantity(need.ammo, BaseForceResupplyClamp32(int64_t(GetAmmoQuantity(need.ammo)) + need.quantity));
    const int32_t excess = weight - needed;
    if (excess != 0) {
        const int32_t full = GetAmmoAllowanceWeight(CPodFloat(1));
        if (full <= 0)
            return;
        // The excess is measured against the weight of a full allowance: 50 over with a full
        // weight of 200 raises each holding by a quarter, 80 rounds becoming 100. A kind with no
        // rounds gains nothing. The test above keeps the divisor positive.
        const CPodLongFloat ratio = CPodLongFloat(excess) / CPodLongFloat(full);
        for (ScenUnitAmmo& holding : real->GetAmmoList()) {
            const int64_t quantity = holding.GetQuantity();
            holding.SetQuantity(BaseForceResupplyClamp32(quantity + ((CPodLongFloat(holding.GetQuantity()) * ratio).GetRaw() >> 16)));
        }
        // The loop writes to the holdings directly instead of through SetAmmoQuantity, so the
        // change is marked here once for all of them.
        SetChanged();
    }
    EqualiseSingleShotWeapons();
}

// --- Emergency receipts ---

void ScenBaseForce::ResetEmergencyReceipts()
{
    // Starts the count afresh: after this GetEmergencyAllowance offers the full allowance again.
    m_emergencyAmmoReceived = 0;
    m_emergencyBasicsReceived = 0;
    m_emergencyFuelReceived = 0;
}

// Must see the dump before ReceiveSupplies, which empties it.
void ScenBaseForce::AddEmergencyReceipts(const ScenDump& dump)
{
    m_emergencyAmmoReceived = BaseForceResupplyClamp32(int64_t(m_emergencyAmmoReceived) + dump.GetAmmo());
    m_emergencyBasicsReceived = BaseForceResupplyClamp32(int64_t(m_emergencyBasicsReceived) + dump.GetBasics());
    m_emergencyFuelReceived = BaseForceResupplyClamp32(int64_t(m_emergencyFuelReceived) + dump.GetFuel());
}

// The allowance for kEmergencyAllowanceDays less what has come in since the last reset: 500
// allowed and 200 received leave 300. The clear is needed because AddSupplyAllowance adds to the
// dump.
void ScenBaseForce::GetEmergencyAllowance(ScenDump& dump) const
{
    dump.Clear();
    const CPodFloat days(kEmergencyAllowanceDays);
    AddSupplyAllowance(dump, days, days, days);
    dump.SetAmmo(BaseForceResupplyClamp32(int64_t(dump.GetAmmo()) - m_emergencyAmmoReceived));
    dump.SetBasics(BaseForceResupplyClamp32(int64_t(dump.GetBasics()) - m_emergencyBasicsReceived));
    dump.SetFuel(BaseForceResupplyClamp32(int64_t(dump.GetFuel()) - m_emergencyFuelReceived));
}

// --- Transport ---

int32_t ScenBaseForce::GetTransportLoads() const
{
    int64_t men = m_personnel;
    CPodFloat rate(0.1);
    // A base puts about a fifth of its men to transport, other units about a tenth. Men already
    // out with the depot's columns are not counted, and a base with fewer than 10 left has no
    // loads at all; other units have at least one.
    if (IsBase()) {
        rate = CPodFloat(0.2);
        if (const ScenRealForce* real = AsReal())
            men -= real->GetDepot()->GetColumnPersonnel();
        if (men < 10)
            return 0;
    }
    return std::max(1, unitmath::WholeTimes(men, rate));
}

// Each load carries 20. Zero loads means the unit's own figure, so a caller cannot use zero to ask
// about no transport.
int32_t ScenBaseForce::GetTransportCapacity(int32_t loads) const
{
    return (loads != 0 ? loads : GetTransportLoads()) * 20;
}

void ScenBaseForce::GetLoadingTime(ZRDuration& out, const ScenDump& dump, int32_t loads) const
{
    const int64_t total = int64_t(dump.GetAmmo()) + dump.GetBasics() + dump.GetFuel();
    // Zero asks the unit to choose: one load for every 3000 of cargo, at least one, on top of its
    // own loads. With 6000 of cargo and 10 own loads that is 12 loads, a capacity of 240 and a
    // time of 25.
    if (loads == 0)
        loads = BaseForceResupplyClamp32(std::max<int64_t>(1, total / 3000) + GetTransportLoads());
    const int64_t capacity = int64_t(loads) * 20;
    if (capacity == 0) {
        out = ZRDuration(0);
        return;
    }
    const CPodLongFloat minutes =
        (CPodLongFloat(BaseForceResupplyClamp32(total)) + CPodLongFloat::FromRaw(capacity * 65536 / 2)) / CPodLongFloat::FromRaw(capacity * 65536);
    out = ZRDuration(std::max<int64_t>(0, minutes.GetRaw() >> 16));
}

void ScenBaseForce::GetUnloadingTime(ZRDuration& out, const ScenDump& dump, int32_t loads) const
{
    ZRDuration loading;
    GetLoadingTime(loading, dump, loads);
    // Three quarters of the loading time for the same dump and loads, so a change to
    // GetLoadingTime carries over: 24 to load means 18 to unload.
    out = loading * CPodFloat(0.75);
}

// --- The route output ---

FPRouteOutput* ScenBaseForce::GetRoute() const
{
    // The route belongs to the real force; other units answer null, which the methods below take
    // as having no route.
    const ScenRealForce* real = AsReal();
    return real ? real->GetRouteOutput() : nullptr;
}

void ScenBaseForce::SetRoute(const FPRouteOutput& route)
{
    if (FPRouteOutput* own = GetRoute()) {
        // The unit's output is reset before the copy, so the route passed in must not be that same
        // object.
        own->Reset();
        *own = route;
    }
    SetChanged();
}

void ScenBaseForce::ClearRoute()
{
    if (FPRouteOutput* own = GetRoute())
        own->Reset();
    SetChanged();
}

bool ScenBaseForce::HasRoute() const
{
    const FPRouteOutput* own = GetRoute();
    return own && own->HasPoints();
}

// Answers -1 when the unit has no route output, so check the index before using it.
int32_t ScenBaseForce::GetNearestRoutePointIndex() const
{
    const FPRouteOutput* own = GetRoute();
    return own ? own->FindNearestPointIndex(GetLocation()) : -1;
}
