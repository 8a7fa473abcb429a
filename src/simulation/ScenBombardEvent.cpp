/*
 * Carries out one step of a bombardment by a task's force on the task's location. ExecuteStep
 * first goes through the weapon types, working out the rounds each fires, spending the ammunition
 * and recording the area it covers. It then finds the units around the aim point once, applies
 * every weapon's effect to them and settles the aftermath for each unit. Last it marks the firing
 * unit and starts the animations, so a step in which nothing is fired ends before any of this.
 */
#include "simulation/ScenBombardEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/plans/ForceRatio.h"
#include "app/documents/ScenarioDocument.h"
#include "display/animation/FPAnimation.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/BombardWeaponEntry.h"

POD_IMPLEMENT_CLASS(ScenBombardEvent, ScenTaskEvent)

namespace {

constexpr int kScenBombardEventBombardFire = 3;
// Raw values count in 4096ths: 12868 / 4096 = 3.1416, and 3629 / 4096 = 0.886, which is half the
// square root of pi.
constexpr CPodFloat kBombardEventPi = CPodFloat::FromRaw(12868);
// Half the side of a square with the area of a circle of radius 1.
constexpr CPodFloat kBombardEventHalfSquare = CPodFloat::FromRaw(3629);

ZRRect<int32_t> SquareAround(const ZRPoint<int32_t>& centre, int32_t half)
{
    return ZRRect<int32_t>(centre.GetX() - half, centre.GetY() - half, centre.GetX() + half, centre.GetY() + half);
}

// The factor of a newly arrived unit: 0.3 at its arrival up to 1.0 an hour on,
// when its flag is cleared.
CPodFloat ArrivalFactor(ScenRealForce& unit, const ZRDateTime& now)
{
    if (!unit.IsNewArrival())
        return CPodFloat(1);
    const ZRDateTime arrival = unit.GetArrivalTime();
    // An arrival time still ahead counts as 0 minutes. After 30 minutes the factor is 0.3 + 0.7 x
    // 0.5 = 0.65. At exactly 60 it reaches 1.0, but the flag is cleared only by a call after that.
    const int elapsed = now > arrival ? int((now - arrival).GetMinutes()) : 0;
    if (elapsed > 60) {
        unit.SetNewArrivalFlag(false);
        return CPodFloat(1);
    }
    return CPodFloat(0.3) + CPodFloat(0.7) * (CPodFloat(elapsed) / CPodFloat(60));
}

bool IsOwnPlayersUnit(const ScenRealForce& unit)
{
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const ScenCommand* command = document ? document->GetPlayerCommand() : nullptr;
    const ScenHumanPlayer* player = unit.GetHumanPlayer();
    // The players are compared by address, and a missing document, command or player gives false.
    return command && player && static_cast<const void*>(command->GetPlayer()) == static_cast<const void*>(player);
}

} // namespace

ScenBombardEvent::ScenBombardEvent() = default;

ScenBombardEvent::~ScenBombardEvent() = default;

void ScenBombardEvent::Serialise(CPodArchive& archive)
{
    ScenTaskEvent::Serialise(archive);
    archive.TransferObject(duration);
}

void ScenBombardEvent::SetDuration(const ZRDuration& value)
{
    duration = value;
    SetChanged();
}

CPodFloat ScenBombardEvent::GetExertionFactor() const
{
    CPodFloat rate(1);
    if (const ScenTask* task = GetTask()) {
        switch (task->GetRateOfFire()) {
        case 0: rate = CPodFloat(1); break;
        case 1: rate = CPodFloat(2); break;
        case 2: rate = CPodFloat(3); break;
        default: break;
        }
    }
    // The first two factors multiply to about 1, so the result is in effect 1, 2 or 3 by rate of
    // fire, and 1 without a task or with any other rate.
    return (CPodFloat(0.8) * CPodFloat(1.25)) * rate;
}

void ScenBombardEvent::ExecuteStep()
{
    ScenTask* task = GetTask();
    ScenRealForce* unit = task ? task->GetForce() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const ZRPoint<int32_t> aim = task->GetLocation();
    const ZRDateTime now = scenario->GetCurrentTime();

    std::vector<WeaponCount> weapons;
    unit->CollectBombardWeapons(weapons);
    std::vector<BombardWeaponEntry> entries(weapons.size());
    // The weapons share the men in list order. With 10 men and two weapon types needing 8 each,
    // the first fires with a full crew and the second with 2 / 8 = 0.25 of its rate.
    int32_t menAvailable = unit->GetPersonnel();
    int32_t explosionClass = 4;
    int32_t classRounds = 0;
    int32_t totalRounds = 0;
    CPodFloat largestRadius;
    for (size_t i = 0; i < weapons.size(); ++i) {
        BombardWeaponEntry& entry = entries[i];
        EstabWeapon* weapon = weapons[i].weapon.Get();
        entry.weapon = weapon;
        entry.number = weapons[i].count;
        if (entry.number == 0 || !weapon)
            continue;
        const int32_t crewNeeded = weapon->GetCrew() * entry.number;
        // A weapon without a crew fires at full rate.
        CPodFloat crewFactor(1);
        if (crewNeeded > 0)
            crewFactor = Min(CPodFloat(1), CPodFloat::Ratio(menAvailable, crewNeeded));
        menAvailable -= std::min(menAvailable, std::max(0, crewNeeded));
        EstabAmmo* ammo = weapon->GetAmmo(kScenBombardEventBombardFire);
        // A weapon without bombardment ammunition has 0 rounds available and so fires nothing.
        const int32_t available = ammo ? unit->GetAmmoQuantity(ammo) : 0;
        const int code = ChooseRateOfFire(task, kScenBombardEventBombardFire, weapon, entry.number, nullptr, ZRPoint<int32_t>::Null());
        const CPodFloat cohesion = CPodFloat::Interpolate(unit->GetCohesion(), CPodFloat(0.9), CPodFloat(1), 0);
        const CPodFloat training = CPodFloat::Interpolate(unit->GetTraining(), CPodFloat(0.9), CPodFloat(1), 0);
        // Fatigue runs the other way from cohesion and training: a rested unit gets 1.0, an
        // exhausted one 0.9.
        const CPodFloat fatigue = CPodFloat::Interpolate(unit->GetFatigue(), CPodFloat(0.9), CPodFloat(1), 1);
        const CPodFloat arrival = ArrivalFactor(*unit, now);
        CPodFloat wanted = weapon->GetRateOfFire(kScenBombardEventBombardFire, code) * cohesion;
        wanted = wanted * training;
        wanted = wanted * fatigue;
        wanted = wanted * arrival;
        wanted = wanted * entry.number;
        wanted = wanted * crewFactor;
        const int32_t fired = std::min(available, CPodFloat::RoundRandomly(wanted));
        entry.rounds = CPodFloat(fired);
        totalRounds += fired;
        // Deducted at once, so a later weapon using the same ammunition sees only what is left.
        if (ammo)
            unit->SetAmmoQuantity(ammo, available - fired);
        entry.burstRadius = CPodFloat(weapon->GetBurstRadius(kScenBombardEventBombardFire));
        const CPodFloat across = CPodFloat(2) * entry.burstRadius;
        // The area grows with the number of weapons, which makes the radius 2 x burst radius x the
        // square root of the number: four weapons with burst radius 50 give 100 x 2 = 200.
        entry.effectArea = ((across * across) * kBombardEventPi) * entry.number;
        const CPodFloat circle = entry.effectArea / kBombardEventPi;
        entry.effectRadius = circle > CPodFloat() ? CPodFloat(std::sqrt(CPodFloatToDouble(circle))) : CPodFloat();
        largestRadius = Max(largestRadius, entry.effectRadius);
        UpdateExplosionClass(weapon, fired, explosionClass, classRounds);
    }
    if (totalRounds == 0)
        return;

    std::vector<BombardTarget> targets;
    // Searching with the largest radius lets one search serve all weapons; each effect below is
    // then limited to the weapon's own square. A radius of 200 gives a half side of about 177.
    scenario->FindUnitsInRectangle(SquareAround(aim, CPodFloatToInt(largestRadius * kBombardEventHalfSquare)), targets);
    for (const BombardWeaponEntry& entry : entries) {
        // A weapon that fired nothing still marks the units under it and
        // takes its draws; its vehicle salvo is nothing.
        // Each entry's own shells: the step's total once per entry would count
        // the weight as often as there are weapon types.
        CPodFloat weight;
        if (const EstabWeapon* weapon = entry.weapon.Get())
            weight = weapon->GetShellWeight(kScenBombardEventBombardFire) * CPodFloatToInt(entry.rounds);
        ApplyBombardmentEffect(targets, entry, SquareAround(aim, CPodFloatToInt(entry.effectRadius * kBombardEventHalfSquare)),
                               weight, 0);
    }
    // Runs after all weapons, so each unit's aftermath is settled once from the combined effects.
    for (BombardTarget& target : targets)
        if (ScenRealForce* hit = target.unit.Get())
            ApplyBombardmentAftermath(*hit, target, 0);

    unit->SetFiredBombard();
    unit->SetLastFiredTime(now);
    const int32_t size = GetExplosionSize(explosionClass, classRounds);
    FPAnimation* animation = FPAnimation::GetInstance();
    animation->AddBombardment(aim, size, explosionClass);
    // The firing itself is shown only for units of the player at this machine, while the
    // bombardment at the aim point is added for any unit.
    if (IsOwnPlayersUnit(*unit))
        animation->AddFiring(unit, aim, size, explosionClass, false);
}
