// The weapons a unit can bring to bear now and the armoured vehicles it offers
// as targets. The walks visit the holdings in order and, after each, the
// armaments it carries depth first; every random rounding takes its draw in that
// order.
#include <algorithm>
#include <array>
#include <vector>

#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "scenario/units/VehicleHolding.h"

namespace {

// kFireTypes is the bound for a fire type used as an index: RangeCollector accepts 0 to 4 and
// rejects the rest.
enum FireType : int { kAntiArmour = 1, kAntiPersonnel = 2, kBombard = 3, kFireTypes = 5 };

// A damaged establishment can mount an item below itself or nest items without
// end: the walk passes over an item already on its path and stops at this depth.
constexpr size_t kMaxArmamentDepth = 64;

// The class is tested before the cast, so null and equipment of other kinds both come back as null
// and the collectors pass over them.
const EstabWeapon* AsWeapon(const EstabEquipment* equipment)
{
    return equipment && equipment->IsKindOf(PodClassNo::EstabWeapon) ? static_cast<const EstabWeapon*>(equipment)
                                                                      : nullptr;
}

// Saturates where a plain cast would wrap: 3,000,000,000 becomes 2,147,483,647 and not a negative
// count.
int32_t BaseForceWeaponsClamp32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// n x p rounded randomly, one draw; n is at least 0 and p within 0..1.
int64_t RoundedShare(int64_t n, CPodFloat p)
{
    // Multiplying the raw value of p by a whole number gives the raw value of the product, so 10 x
    // 0.25 is 2.5 and rounds to 2 or 3. The clamp keeps a large product from overflowing the raw
    // range.
    const int64_t raw = std::clamp<int64_t>(n * p.GetRaw(), 0, INT32_MAX);
    return CPodFloat::RoundRandomly(CPodFloat::FromRaw(raw));
}

// The items from a holding down to the one visited, held on the stack: the
// walk never goes deeper than kMaxArmamentDepth.
struct ArmamentPath {
    std::array<const EstabEquipment*, kMaxArmamentDepth> items{};
    size_t size = 0;

    // Searches only the items above the current one, not everything visited. The same weapon
    // mounted on two different items is therefore counted for both, while an item nested inside
    // itself is cut off.
    bool Holds(const EstabEquipment* item) const
    {
        return std::find(items.begin(), items.begin() + std::ptrdiff_t(size), item) != items.begin() + std::ptrdiff_t(size);
    }
};

// Visits the armaments of an item with their own counts and carriers, depth first.
template <class Visit>
void WalkArmaments(EstabEquipment* equipment, int64_t carriers, Visit& visit, ArmamentPath& path)
{
    if (path.size >= kMaxArmamentDepth)
        return;
    // The item stays on the path only while its own armaments are walked. The matching decrement
    // after the loop frees the slot for its siblings, so no return may be placed between the two.
    path.items[path.size++] = equipment;
    for (const EstabSubEquipment& line : equipment->GetSubEquipment()) {
        EstabEquipment* item = line.GetEquipment();
        const int64_t own = line.GetQuantity();
        if (!item || own <= 0 || path.Holds(item))
            continue;
        visit(item, own, carriers);
        // For 4 vehicles with 2 mounts each and 3 weapons per mount, the mounts are visited as 2
        // on 4 carriers, and the weapons as 3 on 8. The cap stops the carrier number from growing
        // without limit as items nest.
        WalkArmaments(item, std::min<int64_t>(carriers * own, INT32_MAX), visit, path);
    }
    --path.size;
}

// Visits every holding, then its armaments.
template <class Visit>
void WalkHoldings(const ScenBaseForce& unit, Visit& visit)
{
    const ScenRealForce* real = unit.AsReal();
    if (!real)
        return;
    ArmamentPath path;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabEquipment* equipment = holding.GetEquipment();
        const int64_t quantity = holding.GetQuantity();
        if (!equipment || quantity <= 0)
            continue;
        // The holding counts as carried once, so own times carriers is its plain quantity. Its
        // armaments then take that quantity as their carriers.
        visit(equipment, quantity, 1);
        WalkArmaments(equipment, quantity, visit, path);
    }
}

// Multiplied together in FireCollector into one share of the weapons that can fire.
struct FireFactors {
    CPodFloat caller, cohesion, training, experience, suppression;
};

// Adds one entry per visit and does not merge them, so a weapon found in two holdings gives two
// entries in the list.
struct FireCollector {
    const ScenBaseForce& unit;
    std::vector<FireWeaponEntry>& list;
    FireFactors factors;

    void operator()(EstabEquipment* equipment, int64_t own, int64_t carriers)
    {
        const EstabWeapon* weapon = AsWeapon(equipment);
        if (!weapon)
            return;
        const int antiArmourRange = weapon->GetMaxRange(kAntiArmour);
        const int antiPersonnelRange = weapon->GetMaxRange(kAntiPersonnel);
        if (antiArmourRange <= 0 && antiPersonnelRange <= 0)
            return;
        CPodFloat f(1);
        // Lowers the share of weapons that must deploy while the unit is not yet at deployment 2.
        // Outside line and line support units the share is zero. The task test comes before the
        // weapon type test, so a type 3 weapon gets 0.5 on task type 7 and zero on other tasks.
        if (unit.GetDeployment() < 2 && weapon->MustDeployToFire()) {
            const EstabForce* estab = unit.GetEstabForce();
            const int category = estab ? estab->GetCombatClass() : -1;
            if (category != ScenBaseForce::kCategoryLine && category != ScenBaseForce::kCategoryLineSupport)
                f = CPodFloat();
            else if (unit.GetCurrentTaskType() == 7)
                f = CPodFloat(0.5);
            else if (weapon->GetType() >= 2 && weapon->GetType() <= 4)
                f = CPodFloat();
            else
                f = CPodFloat(0.25);
        }
        auto* mutableWeapon = const_cast<EstabWeapon*>(weapon);
        // The limit is rounded once per carrier's load and then multiplied: 3 weapons at 0.4 give
        // 1.2, so 1 or 2 each, and 4 or 8 over 4 carriers. This runs even when f is zero, since
        // returning early would skip draws and shift every later rounding.
        const int64_t k = unit.GetDeployLimitedCount(mutableWeapon, BaseForceWeaponsClamp32(own));
        const int64_t n = std::min<int64_t>(carriers * k, INT32_MAX);
        // The factors can exceed 1 together, as 1.1 x 1.1 x 1.1 is 1.331, and RoundedShare needs a
        // share of at most 1.
        const CPodFloat p = Min(CPodFloat(1), f * factors.caller * factors.cohesion * factors.training *
                                                  factors.experience * factors.suppression);
        const int64_t count = std::min(n, RoundedShare(n, p));
        if (count > 0) {
            FireWeaponEntry entry;
            entry.weapon = mutableWeapon;
            entry.count = BaseForceWeaponsClamp32(count);
            entry.maxAntiArmourRange = antiArmourRange;
            entry.maxAntiPersonnelRange = antiPersonnelRange;
            list.push_back(entry);
        }
    }
};

// Applies one share to all weapons with a bombard range and ignores deployment.
struct BombardCollector {
    std::vector<WeaponCount>& list;
    CPodFloat share;

    void operator()(EstabEquipment* equipment, int64_t own, int64_t carriers)
    {
        const EstabWeapon* weapon = AsWeapon(equipment);
        if (!weapon || weapon->GetMaxRange(kBombard) <= 0)
            return;
        const int64_t n = std::min<int64_t>(carriers * own, INT32_MAX);
        WeaponCount entry;
        entry.weapon = const_cast<EstabWeapon*>(weapon);
        // The entry is added even when the count rounds to zero, unlike in FireCollector, so
        // readers of this list have to accept zero counts.
        entry.count = BaseForceWeaponsClamp32(std::min(n, RoundedShare(n, share)));
        list.push_back(entry);
    }
};

// Counts every weapon that has a range for the fire type, with no factors and no random draws, so
// using it does not disturb the sequence of roundings.
struct RangeCollector {
    int fireType;
    std::vector<WeaponCount>& list;

    void operator()(EstabEquipment* equipment, int64_t own, int64_t carriers)
    {
        const EstabWeapon* weapon = AsWeapon(equipment);
        // The fire type comes from the caller, and the bounds are tested before it is passed to
        // GetMaxRange.
        if (!weapon || fireType < 0 || fireType >= kFireTypes || weapon->GetMaxRange(fireType) <= 0)
            return;
        WeaponCount entry;
        entry.weapon = const_cast<EstabWeapon*>(weapon);
        entry.count = BaseForceWeaponsClamp32(carriers * own);
        list.push_back(entry);
    }
};

// Good cohesion, training and experience can raise the share as well as lower it, and only the
// final product is capped. A unit that is not a real force counts as not suppressed.
FireFactors MakeFireFactors(const ScenBaseForce& unit, CPodFloat caller)
{
    const ScenRealForce* real = unit.AsReal();
    FireFactors f;
    f.caller = caller;
    f.cohesion = CPodFloat::Interpolate(unit.GetCohesion(), CPodFloat(0.9), CPodFloat(1.1), 0);
    f.training = CPodFloat::Interpolate(unit.GetTraining(), CPodFloat(0.9), CPodFloat(1.1), 0);
    f.experience = CPodFloat::Interpolate(unit.GetExperience(), CPodFloat(0.9), CPodFloat(1.1), 0);
    f.suppression = CPodFloat(1) - (real ? real->GetSuppression() : CPodFloat());
    return f;
}

CPodFloat SuppressionFactor(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    return CPodFloat(1) - (real ? real->GetSuppression() : CPodFloat());
}

} // namespace

void ScenBaseForce::CollectFireWeapons(std::vector<FireWeaponEntry>& list, CPodFloat factor) const
{
    FireCollector collector{*this, list, MakeFireFactors(*this, factor)};
    WalkHoldings(*this, collector);
}

// Covers the armaments below the given equipment and not the equipment itself, with carriers as
// the number of such items. The caller supplies the ready factors, which must follow the same
// meaning as those from MakeFireFactors.
void ScenBaseForce::CollectArmamentFireWeapons(EstabEquipment* equipment, int64_t carriers,
                                               std::vector<FireWeaponEntry>& list, CPodFloat factor,
                                               CPodFloat cohesionFactor, CPodFloat trainingFactor,
                                               CPodFloat experienceFactor, CPodFloat suppressionFactor) const
{
    if (!equipment)
        return;
    FireCollector collector{*this, list,
                            {factor, cohesionFactor, trainingFactor, experienceFactor, suppressionFactor}};
    ArmamentPath path;
    WalkArmaments(equipment, carriers, collector, path);
}

// Reduces a weapon count for a unit still short of deployment 2. The early returns and the default
// case take no random draw; the reduced cases take exactly one, so adding a case changes the
// sequence of draws.
int32_t ScenBaseForce::GetDeployLimitedCount(EstabWeapon* weapon, int32_t count) const
{
    const int deployment = GetDeployment();
    if (!weapon || deployment >= 2 || !weapon->MustDeployToFire())
        return count;
    CPodFloat factor;
    switch (weapon->GetType()) {
    case 2:
        factor = deployment == 0 ? CPodFloat(0.2) : CPodFloat(0.4);
        break;
    case 3:
        // For type 3 the primary role decides the factor: 8 weapons at deployment 0 give 8 x 0.25
        // = 2 with role 1, but 8 x 0.15 = 1.2, so 1 or 2, with another role.
        if (weapon->GetPrimaryRole() == 1)
            factor = deployment == 0 ? CPodFloat(0.25) : CPodFloat(0.5);
        else
            factor = deployment == 0 ? CPodFloat(0.15) : CPodFloat(0.25);
        break;
    case 4:
        factor = deployment == 0 ? CPodFloat(0.15) : CPodFloat(0.3);
        break;
    default:
        return count;
    }
    // A negative count is raised to zero first, because RoundedShare expects at least 0.
    return BaseForceWeaponsClamp32(RoundedShare(std::max(0, count), factor));
}

void ScenBaseForce::CollectBombardWeapons(std::vector<WeaponCount>& list) const
{
    // Null equipment selects the whole unit, and the carrier number of 1 is not used on that path.
    CollectArmamentBombardWeapons(nullptr, 1, list,
                                  CPodFloat::Interpolate(GetCohesion(), CPodFloat(0.8), CPodFloat(1.0), 0),
                                  CPodFloat::Interpolate(GetTraining(), CPodFloat(0.8), CPodFloat(1.0), 0),
                                  CPodFloat::Interpolate(GetExperience(), CPodFloat(0.8), CPodFloat(1.0), 0),
                                  SuppressionFactor(*this));
}

// With no equipment, every holding of the unit with its armaments.
void ScenBaseForce::CollectArmamentBombardWeapons(EstabEquipment* equipment, int64_t carriers,
                                                  std::vector<WeaponCount>& list, CPodFloat cohesionFactor,
                                                  CPodFloat trainingFactor, CPodFloat experienceFactor,
                                                  CPodFloat suppressionFactor) const
{
    // With the factors from CollectBombardWeapons, the lowest values give 0.8 x 0.8 x 0.8 = 0.512
    // before suppression is applied.
    BombardCollector collector{list,
                               Min(CPodFloat(1), cohesionFactor * trainingFactor * experienceFactor * suppressionFactor)};
    // Null means the whole unit here, whereas the fire and range versions return without adding
    // anything.
    if (!equipment) {
        WalkHoldings(*this, collector);
        return;
    }
    ArmamentPath path;
    WalkArmaments(equipment, carriers, collector, path);
}

void ScenBaseForce::CollectWeaponsWithRange(int fireType, std::vector<WeaponCount>& list) const
{
    RangeCollector collector{fireType, list};
    WalkHoldings(*this, collector);
}

void ScenBaseForce::CollectArmamentWeaponsWithRange(int fireType, EstabEquipment* equipment, int64_t carriers,
                                                    std::vector<WeaponCount>& list) const
{
    if (!equipment)
        return;
    RangeCollector collector{fireType, list};
    ArmamentPath path;
    WalkArmaments(equipment, carriers, collector, path);
}

// Adds one list entry per vehicle instead of one entry with a count. Only the holdings themselves
// are examined, not what they carry.
void ScenBaseForce::ListExposedAFVs(std::vector<VehicleItem>& list, CPodFloat factor) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    // Capped because the caller's factor may be above 1, and RoundedShare takes a share within 0
    // to 1.
    const CPodFloat p = Min(CPodFloat(1), factor *
                                              CPodFloat::Interpolate(GetCohesion(), CPodFloat(0.8), CPodFloat(1.0), 1) *
                                              CPodFloat::Interpolate(GetTraining(), CPodFloat(0.8), CPodFloat(1.0), 1) *
                                              CPodFloat::Interpolate(GetExperience(), CPodFloat(0.8), CPodFloat(1.0), 1));
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabEquipment* equipment = holding.GetEquipment();
        const int64_t q = holding.GetQuantity();
        // An empty holding still takes its draw, so that the draws after it
        // stay in step.
        if (!equipment || !equipment->IsKindOf(PodClassNo::EstabVehicle))
            continue;
        auto* vehicle = static_cast<EstabVehicle*>(equipment);
        if (!vehicle->IsAFV())
            continue;
        // The draw is made for each AFV holding whatever its quantity. With a quantity of zero, n
        // is zero and the loop adds nothing.
        const int64_t n = std::min(q, RoundedShare(q, p));
        for (int64_t i = 0; i < n; ++i)
            list.push_back(VehicleItem{vehicle, false});
    }
}
