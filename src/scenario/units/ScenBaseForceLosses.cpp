// Losses: men put out of action, the equipment that falls with them, guns lost
// at random, and the holdings cut back to what the remaining men can crew, tow
// and carry. Every loss is credited to the opposing side.
#include <algorithm>
#include <vector>

#include "app/documents/ScenarioDocument.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitMath.h"
#include "scenario/units/UnitActionHistory.h"
#include "scenario/units/VehicleHolding.h"

namespace {

// KindOf sorts equipment into these classes, and each class follows its own loss rule. Items of
// kOther add nothing to the crew sums and are not cut back to fit the men, but they can still be
// drawn in LoseEquipmentForCasualties, which leaves out only kAFV.
enum class Kind { kOther, kAFV, kOtherVehicle, kGun, kPersonalWeapon };

// A null pointer fails both casts and comes back as kOther. The gun loops below rely on this,
// because they pass a holding's equipment here without testing it first.
Kind KindOf(const EstabEquipment* equipment)
{
    if (const EstabVehicle* vehicle = dynamic_cast<const EstabVehicle*>(equipment)) {
        const int type = vehicle->GetType();
        return type >= 1 && type <= 6 ? Kind::kAFV : Kind::kOtherVehicle;
    }
    if (const EstabWeapon* weapon = dynamic_cast<const EstabWeapon*>(equipment)) {
        const int type = weapon->GetType();
        if (type >= 2 && type <= 4)
            return Kind::kGun;
        if (type == 0 || type == 1 || type == 5)
            return Kind::kPersonalWeapon;
    }
    return Kind::kOther;
}

ScenSide* OpposingSide(const ScenBaseForce& unit)
{
    ScenSide* side = unit.GetSide();
    return side ? side->GetOpposingSide() : nullptr;
}

// Without an opposing side the credit is dropped, while the cut in the holding still stands.
void CreditLoss(const ScenBaseForce& unit, EstabEquipment* equipment, int32_t count)
{
    if (ScenSide* opposing = OpposingSide(unit))
        opposing->RecordEnemyEquipmentLoss(equipment, count);
}

int32_t BaseForceLossesClamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The crew sums in 64 bits: quantities come from files.
struct CrewSums {
    int64_t afv = 0;
    int64_t gun = 0;
    int64_t otherVehicle = 0;
    // Counts weapons, not crew members: one weapon is one man's worth, whatever crew the equipment
    // states.
    int64_t personal = 0;
};

CrewSums SumCrews(const ScenRealForce& unit)
{
    CrewSums sums;
    for (const ScenUnitEquipment& holding : unit.GetEquipmentList()) {
        const EstabEquipment* equipment = holding.GetEquipment();
        if (!equipment)
            continue;
        // Both factors are widened first, so the product is formed in 64 bits. A crew of 5 times
        // 1,000,000,000 items would not fit in 32.
        const int64_t quantity = holding.GetQuantity();
        const int64_t crew = equipment->GetCrew();
        switch (KindOf(equipment)) {
        case Kind::kAFV: sums.afv += crew * quantity; break;
        case Kind::kOtherVehicle: sums.otherVehicle += crew * quantity; break;
        case Kind::kGun: sums.gun += crew * quantity; break;
        case Kind::kPersonalWeapon: sums.personal += quantity; break;
        case Kind::kOther: break;
        }
    }
    return sums;
}

// Removes items of one kind until the need is within the men available: first a
// proportional share of every holding, then one item at a time from the holdings
// with the largest remaining requirement. Returns the need left.
int64_t RemoveToFit(ScenRealForce& unit, Kind kind, bool crewSized, int64_t need, int64_t available)
{
    // The division below needs a positive need.
    if (need <= 0)
        return need;
    // A raw value of 4096 stands for 1.0. With a need of 100 and 75 men available this gives 25 *
    // 4096 / 100 = 1024, so every holding of the kind is asked for a quarter.
    const CPodFloat fraction = CPodFloat::FromRaw((need - available) * 4096 / need);
    int64_t threshold = 0;
    auto& holdings = unit.GetEquipmentList();
    for (bool firstPass = true; available < need; firstPass = false) {
        bool removed = false;
        // The fit is tested again before each holding, so removal stops as soon as the men suffice
        // and later holdings keep what they have.
        for (size_t i = 0; i < holdings.size() && available < need; ++i) {
            EstabEquipment* equipment = holdings[i].GetEquipment();
            const int32_t quantity = holdings[i].GetQuantity();
            if (!equipment || quantity <= 0 || KindOf(equipment) != kind)
                continue;
            // Personal weapons count as one man each; otherwise an item frees its whole crew when
            // it goes.
            const int64_t size = crewSized ? equipment->GetCrew() : 1;
            int32_t loss = 0;
            if (firstPass) {
                // The threshold lets the largest holdings give first. Take crews of 4 with 10 and
                // 8 items left: the requirements are 40 and 32, so the threshold is 40 and only
                // the first gives, down to 36 and then 32. From there both qualify.
                loss = unitmath::WholeTimes(quantity, fraction);
            } else if (size * quantity >= threshold) {
                loss = 1;
                threshold -= size;
            }
            if (loss <= 0)
                continue;
            const int32_t left = quantity - loss;
            unit.SetEquipmentQuantity(equipment, left);
            CreditLoss(unit, equipment, loss);
            need -= size * loss;
            // Keeps the threshold at the largest requirement seen so far among the holdings that
            // gave something. Without it a later pass would take from small holdings as readily as
            // from large ones.
            threshold = std::max(threshold, size * left);
            removed = true;
        }
        // Only holdings without a crew left: nothing more can be given up.
        if (!firstPass && !removed)
            break;
    }
    return need;
}

// held / full as the fuel cap takes it: 0 without an establishment count, the
// largest ratio when halving leaves no divisor.
CPodFloat VehicleRatio(int64_t held, int64_t full)
{
    if (full == 0)
        return CPodFloat();
    // Halving both sides keeps their proportion: 1,000,000 held against 800,000 becomes 500,000
    // against 400,000, still 1.25. A small divisor can vanish on the way, as 600,000 against 1
    // becomes 300,000 against 0, which the next test catches.
    while (held > 524287 || full > 524287) {
        held >>= 1;
        full >>= 1;
    }
    if (full == 0)
        return CPodFloat(524287);
    return CPodFloat::Ratio(static_cast<int>(held), static_cast<int>(full));
}

} // namespace

// Takes men out of action and books what follows from it: the credit to the enemy, the recent
// casualties figure, a share of the basics, a history entry and the date of the last casualties.
// Equipment is not touched here; LoseEquipmentForCasualties does that.
void ScenBaseForce::ApplyPersonnelLosses(int32_t count, bool surrendering)
{
    ScenRealForce* real = AsReal();
    if (!real || count < 1 || m_personnel <= 0)
        return;
    // Capped before anything is credited, so the opposing side is never given more men than the
    // unit had.
    count = std::min(count, m_personnel);
    if (ScenSide* opposing = OpposingSide(*this))
        opposing->AddEnemyMenKilled(count);
    // Kept because the fraction below is measured against the strength before the loss.
    const int32_t previous = m_personnel;
    SetPersonnel(previous - count);
    AddRecentCasualties(count);
    const CPodFloat fraction = CPodFloat::Ratio(count, previous);
    const CPodFloat basics = real->GetBasicsQuantity();
    // Basics fall by half the share of men lost, but by at least 0.25. Losing 40 of 100 men with
    // basics at 10 costs 10 * 0.4 * 0.5 = 2. Losing one man would cost 0.05, so 0.25 is taken. A
    // stock below 1 is left alone.
    if (basics >= CPodFloat(1))
        SetBasicsQuantity(basics - Max(CPodFloat(0.25), basics * fraction * CPodFloat(0.5)));
    const ZRDateTime now = ScenarioNow();
    real->GetActionHistory()->AddAction(now, surrendering ? 18 : 17);
    real->SetDate(ScenRealForce::kLastCasualties, now);
}

// Draws random crew slots until the crews behind them cover the men lost, then removes one item
// for each distinct item hit. AFVs take no part. With no men to cover nothing is drawn and nothing
// is lost.
void ScenBaseForce::LoseEquipmentForCasualties(int32_t men)
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    // The crew slots stand as runs of equal slots, one run per holding, so that a
    // file's quantities never size a list: slot k lies in the run whose running
    // total first exceeds k.
    struct Run {
        EstabEquipment* equipment;
        int64_t slotsPerItem;
        int64_t crew;
        // One past the run's last slot, which is also the first slot of the next run.
        int64_t end;
    };
    std::vector<Run> runs;
    int64_t slotCount = 0;
    bool anyCrew = false;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabEquipment* equipment = holding.GetEquipment();
        if (!equipment || KindOf(equipment) == Kind::kAFV || holding.GetQuantity() <= 0)
            continue;
        // An item has half as many slots as crew, rounded down, and at least one: a crew of 5
        // gives 2 slots, a crew of 1 or 0 gives 1. Heavier crewed items are therefore hit more
        // often.
        const int64_t perItem = std::max(1, equipment->GetCrew() / 2);
        slotCount += perItem * holding.GetQuantity();
        runs.push_back({equipment, perItem, equipment->GetCrew(), slotCount});
        anyCrew = anyCrew || equipment->GetCrew() > 0;
    }
    // Without a crew anywhere no draw ever covers a man.
    if (runs.empty() || !anyCrew)
        return;
    // The draw takes an int, so slots beyond INT32_MAX cannot be hit.
    const int drawRange = static_cast<int>(std::min<int64_t>(slotCount, INT32_MAX));
    // Binary search for the first run whose end lies above the slot. With ends at 10 and 14, slot
    // 9 falls in run 0 and slot 10 in run 1.
    auto runOf = [&runs](int64_t slot) {
        return static_cast<size_t>(
            std::upper_bound(runs.begin(), runs.end(), slot, [](int64_t s, const Run& r) { return s < r.end; }) -
            runs.begin());
    };
    std::vector<int64_t> drawn;
    int64_t covered = 0;
    while (covered < men) {
        const int64_t slot = std::max(0, ZRRandom::DrawInt(drawRange) - 1);
        drawn.push_back(slot);
        // A hit covers the item's full crew, not its slot count, and a slot drawn twice counts
        // twice. Crewless runs add 0, so the loop needs the anyCrew test above to be able to end.
        covered += runs[runOf(slot)].crew;
    }
    // Sorting puts the slots of one item side by side, so comparing with the last key is enough to
    // drop repeats.
    std::sort(drawn.begin(), drawn.end());
    // An item loses one however many of its slots were drawn.
    int64_t lastItemKey = -1;
    for (int64_t slot : drawn) {
        const size_t index = runOf(slot);
        const Run& run = runs[index];
        const int64_t start = index == 0 ? 0 : runs[index - 1].end;
        // The key is the item's first slot. In a run that starts at 10 with 3 slots per item,
        // slots 17 and 18 both give 10 + 6 = 16 and count as one item.
        const int64_t itemKey = start + (slot - start) / run.slotsPerItem * run.slotsPerItem;
        if (itemKey == lastItemKey)
            continue;
        lastItemKey = itemKey;
        // The quantity is read again each time, since several items of one holding may fall in the
        // same call.
        SetEquipmentQuantity(run.equipment, std::max(0, GetEquipmentQuantity(run.equipment) - 1));
        CreditLoss(*this, run.equipment, 1);
    }
}

// Cuts holdings down to what the unit can keep, in a fixed order: basics and fuel, crewed
// equipment, towed guns, then ammunition. Ammunition has to follow the equipment cuts because its
// cap depends on the weapons still held.
void ScenBaseForce::FitHoldingsToStrength()
{
    ScenRealForce* real = AsReal();
    EstabForce* estab = GetEstabForce();
    if (!real || !estab)
        return;
    CPodFloat strength = m_strength;
    CPodFloat basicsLevel = m_initialBasicsLevel;
    CPodFloat fuelLevel = m_initialFuelLevel;
    CPodFloat ammoLevel = m_initialAmmoLevel;
    const ScenScenario* scenario = ScenScenario::Get();
    const bool running =
        ScenarioDocument::CurrentIsGame() && scenario && scenario->GetCurrentTime() > scenario->GetStartTime();
    // Once the clock has passed the start, strength gets about a tenth of headroom (4506 / 4096)
    // and a starting level below 1 counts as 1. A unit that began at half supply is then not cut
    // back to half.
    if (running) {
        strength = strength * CPodFloat::FromRaw(4506);
        basicsLevel = Max(CPodFloat(1), basicsLevel);
        fuelLevel = Max(CPodFloat(1), fuelLevel);
        ammoLevel = Max(CPodFloat(1), ammoLevel);
    }

    // With strength 0.8, level 1 and an establishment figure of 50, the cap is 40, or about 44
    // once the scenario is running.
    const CPodFloat basicsCap = strength * basicsLevel * estab->GetBasicsQuantity();
    if (real->GetBasicsQuantity() > basicsCap)
        SetBasicsQuantity(basicsCap);

    const CPodFloat vehicleRatio = VehicleRatio(GetFuelledVehicleCount(), estab->GetFuelledVehicleCount());
    const CPodFloat fuelCap = strength * fuelLevel * estab->GetFuelQuantity() * vehicleRatio;
    if (real->GetFuelQuantity() > fuelCap)
        SetFuelQuantity(fuelCap);

    const CrewSums crews = SumCrews(*real);
    // Allows about one personal weapon in ten beyond the number of men. These weapons do not use
    // up men for the crews below.
    int64_t men = (int64_t(m_personnel) * CPodFloat(1.1).GetRaw()) >> 12;
    if (crews.personal > 0 && men < crews.personal)
        RemoveToFit(*real, Kind::kPersonalWeapon, false, crews.personal, men);
    // Men are given out in order of priority: AFVs, then guns, then other vehicles. Of 100 men, 40
    // in AFVs and 50 on guns leave 10 for vehicles, and vehicles needing more crew than that are
    // cut.
    men = m_personnel;
    int64_t afv = crews.afv;
    if (afv > 0 && men < afv)
        afv = RemoveToFit(*real, Kind::kAFV, true, afv, men);
    men -= afv;
    int64_t guns = crews.gun;
    if (guns > 0 && men < guns)
        guns = RemoveToFit(*real, Kind::kGun, true, guns, men);
    men -= guns;
    // A base keeps its other vehicles even when it lacks the men to drive them.
    if (!IsBase() && crews.otherVehicle > 0 && men < crews.otherVehicle)
        RemoveToFit(*real, Kind::kOtherVehicle, true, crews.otherVehicle, men);

    if (estab->UsesMotorisedMovement()) {
        auto& holdings = real->GetEquipmentList();
        int64_t gunCount = 0;
        for (const ScenUnitEquipment& holding : holdings)
            if (KindOf(holding.GetEquipment()) == Kind::kGun)
                gunCount += holding.GetQuantity();
        // Each vehicle, AFV or not, is taken to move one gun. The counts are read after the crew
        // cuts above, so a vehicle given up there no longer tows.
        const int64_t vehicles = int64_t(GetAFVCount()) + GetNonAFVCount();
        int64_t remaining = std::max<int64_t>(0, gunCount - vehicles);
        if (remaining > 0) {
            // With 12 guns and 9 vehicles, 3 guns are surplus and the fraction is 3 * 4096 / 12 =
            // 1024, a quarter of each gun holding. Later passes take one gun per holding in turn
            // until the surplus is gone.
            const CPodFloat fraction = CPodFloat::FromRaw(remaining * 4096 / gunCount);
            for (bool firstPass = true; remaining > 0; firstPass = false) {
                bool removed = false;
                for (size_t i = 0; i < holdings.size() && remaining > 0; ++i) {
                    EstabEquipment* equipment = holdings[i].GetEquipment();
                    const int32_t quantity = holdings[i].GetQuantity();
                    if (quantity <= 0 || KindOf(equipment) != Kind::kGun)
                        continue;
                    // Limited to the surplus, so the cut stops exactly at one gun per vehicle.
                    const int64_t loss =
                        std::min<int64_t>(remaining, firstPass ? unitmath::WholeTimes(quantity, fraction) : 1);
                    if (loss <= 0)
                        continue;
                    remaining -= loss;
                    SetEquipmentQuantity(equipment, quantity - static_cast<int32_t>(loss));
                    CreditLoss(*this, equipment, static_cast<int32_t>(loss));
                    removed = true;
                }
                if (!firstPass && !removed)
                    break;
            }
        }
    }

    for (CPodVectorIterator<EstabForce::AmmoList> it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        EstabAmmo* ammo = it.Current().GetAmmo();
        if (!ammo)
            continue;
        const int32_t held = GetAmmoQuantity(ammo);
        const int32_t users = CountWeaponsFiringAmmo(ammo);
        // Ammunition that no held weapon fires is given up entirely.
        if (users == 0) {
            if (held != 0)
                SetAmmoQuantity(ammo, 0);
            continue;
        }
        const int32_t estabUsers = estab->CountAmmoUsers(ammo);
        // A weapon the establishment does not list gives no cap.
        if (estabUsers == 0)
            continue;
        // Scales by weapons held, not by men. With 6 users against 10 in the establishment and
        // 1000 rounds listed, the cap is about 600 at level 1, or about 660 once running.
        CPodLongFloat ratio = CPodLongFloat(users) / CPodLongFloat(estabUsers);
        if (running)
            ratio = ratio * CPodLongFloat(1.1);
        const int64_t cap =
            ((ratio * CPodLongFloat(ammoLevel)) * CPodLongFloat(estab->GetUnitAmmoQuantity(ammo))).GetRaw() >> 16;
        if (held > cap)
            SetAmmoQuantity(ammo, BaseForceLossesClamp32(cap));
    }

    // For single-shot weapons the round is the weapon, so the ammunition is set equal to the
    // holding, upwards as well as downwards: 12 weapons with 5 rounds get 12. This runs last
    // because it overrides the caps above.
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        const EstabWeapon* weapon = dynamic_cast<const EstabWeapon*>(holding.GetEquipment());
        if (!weapon || !weapon->IsSingleShot())
            continue;
        for (int fireType = kFireAntiAir; fireType <= kFireBombard; ++fireType) {
            EstabAmmo* ammo = weapon->GetAmmo(fireType);
            if (ammo && HasAmmo(ammo) && GetAmmoQuantity(ammo) != holding.GetQuantity())
                SetAmmoQuantity(ammo, holding.GetQuantity());
        }
    }
}

// Gives each gun its own draw, so a holding may lose none, some or all of its guns.
void ScenBaseForce::LoseGunsAtRandom(CPodFloat probability)
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    for (ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabEquipment* equipment = holding.GetEquipment();
        const int32_t quantity = holding.GetQuantity();
        if (quantity <= 0 || KindOf(equipment) != Kind::kGun)
            continue;
        int32_t lost = 0;
        // A draw equal to the probability counts as a loss. The number of draws depends only on
        // the guns held, not on how many are lost.
        for (int32_t item = 0; item < quantity; ++item)
            if (ZRRandom::Draw() <= probability)
                ++lost;
        if (lost == 0)
            continue;
        SetEquipmentQuantity(equipment, quantity - lost);
        CreditLoss(*this, equipment, lost);
    }
}

// Adds to the values passed in, so the caller must set them first and can total several units. A
// unit that is not a real force leaves them unchanged.
void ScenBaseForce::SumCrewRequirements(int32_t& afvCrews, int32_t& gunCrews, int32_t& otherVehicleCrews,
                                        int32_t& personalWeapons) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    const CrewSums sums = SumCrews(*real);
    afvCrews = BaseForceLossesClamp32(afvCrews + sums.afv);
    gunCrews = BaseForceLossesClamp32(gunCrews + sums.gun);
    otherVehicleCrews = BaseForceLossesClamp32(otherVehicleCrews + sums.otherVehicle);
    personalWeapons = BaseForceLossesClamp32(personalWeapons + sums.personal);
}

// Appends one entry per crew slot by the same half-crew rule as LoseEquipmentForCasualties. Three
// items with a crew of 5 give six entries, with slot numbers 0 and 1 for each item.
void ScenBaseForce::ListCrewSlots(std::vector<CrewSlot>& list) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabEquipment* equipment = holding.GetEquipment();
        if (!equipment || KindOf(equipment) == Kind::kAFV)
            continue;
        const int32_t perItem = std::max(1, equipment->GetCrew() / 2);
        for (int32_t item = 0; item < holding.GetQuantity(); ++item)
            for (int32_t slot = 0; slot < perItem; ++slot)
                list.push_back({equipment, slot, false});
    }
}

void ScenBaseForce::ListVehicleItems(int selector, std::vector<VehicleItem>& list) const
{
    const ScenRealForce* real = AsReal();
    if (!real)
        return;
    for (const ScenUnitEquipment& holding : real->GetEquipmentList()) {
        EstabVehicle* vehicle = dynamic_cast<EstabVehicle*>(holding.GetEquipment());
        if (!vehicle)
            continue;
        const int count = CPodFloat::RoundRandomly(CPodFloat(holding.GetQuantity()));
        const int type = vehicle->GetType();
        bool matches = false;
        // Selectors 11 to 15 name groups of types and any other value must equal the type itself.
        // 11 covers the range KindOf treats as AFV, and 12 differs from 13 only by taking type 10
        // as well.
        switch (selector) {
        case 11: matches = type >= 1 && type <= 6; break;
        case 12: matches = type >= 7 && type <= 10; break;
        case 13: matches = type >= 7 && type <= 9; break;
        case 14: matches = false; break;
        case 15: matches = true; break;
        default: matches = type == selector; break;
        }
        // A negative count is raised to 0 before the cast, which would otherwise turn it into an
        // enormous size.
        if (matches)
            list.insert(list.end(), static_cast<size_t>(std::max(0, count)), VehicleItem{vehicle, false});
    }
}

void ScenBaseForce::AddRecentCasualties(int32_t men)
{
    if (ScenRealForce* real = AsReal())
        real->SetRecentCasualties(real->GetRecentCasualties() + CPodFloat(men));
    SetChanged();
}

// Lets the figure fade by 5 percent per call, so 10 becomes 9.5. Since that alone only creeps
// towards 0, a figure of 0.25 or less may be cleared outright, with a chance of 1 minus the
// figure: 0.2 clears about four times in five.
void ScenBaseForce::DecayRecentCasualties()
{
    ScenRealForce* real = AsReal();
    if (!real)
        return;
    const CPodFloat figure = real->GetRecentCasualties();
    // A figure of 0 still takes its draw: the draw order depends on it.
    if (figure <= CPodFloat(0.25) && ZRRandom::Draw() <= CPodFloat(1) - figure)
        real->SetRecentCasualties(CPodFloat());
    else
        real->SetRecentCasualties(figure * CPodFloat(0.95));
    SetChanged();
}
