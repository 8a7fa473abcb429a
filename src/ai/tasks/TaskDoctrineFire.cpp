// The fire and bombard actions of the task doctrines: the readiness tests of
// a unit's weapons and the events that make it shoot.
#include <algorithm>
#include <utility>
#include <vector>

#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskEventMaking.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "scenario/model/ScenSide.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ScratchVector.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitCombatRecords.h"
#include "simulation/ScenBombardEvent.h"
#include "simulation/ScenFireEvent.h"

// The target may be null, in which case the event still carries the point to shoot at. The event
// is filled in before it is scheduled.
void TaskDoctrine::CreateFireEvent(ScenTask& task, ScenRealForce* target, const ZRPoint<int32_t>& point,
                                   CPodFloat fireLevel)
{
    ScenFireEvent* event = taskevents::NewTaskEvent<ScenFireEvent>(task);
    if (!event)
        return;
    event->SetTarget(target);
    event->SetTargetLocation(point);
    event->SetFireLevel(fireLevel);
    taskevents::Schedule(*event, task);
}

// Callers pass the minutes that remain after this event, so zero marks the last or only one;
// TaskOnCallSupport reads the value back to continue its mission.
void TaskDoctrine::CreateBombardEvent(ScenTask& task, const ZRDuration& duration)
{
    ScenBombardEvent* event = taskevents::NewTaskEvent<ScenBombardEvent>(task);
    if (!event)
        return;
    event->SetDuration(duration);
    taskevents::Schedule(*event, task);
}

// The three flags tell the caller why a weapon failed. They are cleared first, so a weapon with no
// ammunition of this kind reports all three false. The range limit is exclusive: with a maximum of
// 500, a distance of 499 passes and 500 does not.
bool TaskDoctrine::CanWeaponFire(const ScenRealForce& unit, const EstabWeapon& weapon, int kind, int32_t distance,
                                 bool& inRange, bool& hasAmmunition, bool& hasKind)
{
    inRange = hasAmmunition = hasKind = false;
    EstabAmmo* ammo = weapon.GetAmmo(kind);
    if (!ammo)
        return false;
    hasKind = true;
    inRange = distance < weapon.GetMaxRange(kind);
    hasAmmunition = unit.GetAmmoQuantity(ammo) > 0;
    return inRange && hasAmmunition;
}

// Tests run from the general to the particular: the aim point, line of sight, time since the last
// shot, firepower, then each weapon. The first weapon that can fire ends the search with true. The
// status is written only on failure, so callers should read it only after false.
bool TaskDoctrine::CanDirectFire(ScenTask& task, int& status, ScenRealForce* target, const ZRPoint<int32_t>& point)
{
    // Target classes: Hard 0, Mixed 1, Soft 2.
    constexpr int kHard = 0;
    constexpr int kMixed = 1;
    constexpr int kSoft = 2;
    ScenRealForce* unit = task.GetForce();
    if (!unit) {
        status = 8;
        return false;
    }
    const ZRPoint<int32_t> aim = target ? target->GetLocation() : point;
    const int32_t distance = unit->GetLocation().DistanceTo(aim);
    const EstabForce* targetType = target ? target->GetEstabForce() : nullptr;
    const int targetClass = targetType ? targetType->GetTargetClass() : -1;
    if (task.GetType() == kTaskFire) {
        const ScenSide* side = unit->GetSide();
        const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
        const GridLoc cell(aim);
        // Fire into a cell with friendly strength and no known enemy is refused unless the point
        // is close. At distance 280 with an effective radius of 40 the sum is 320 and the shot is
        // refused; at distance 250 it is 290 and passes.
        if (intel && intel->GetFriendlyStrengthAt(cell) != 0 && intel->GetEnemyStrengthAt(cell) == 0 &&
            distance + unit->GetEffectiveRadius() > 300) {
            status = 2;
            return false;
        }
    }
    if (!unit->HasLineOfSightTo(point)) {
        status = 9;
        return false;
    }
    const EstabForce* type = unit->GetEstabForce();
    const ZRDuration ready = type ? type->GetReadyToFireDuration() : ZRDuration(0);
    const ScenScenario* scenario = ScenScenario::Get();
    // The current time must be strictly past the last shot plus the ready time; the exact minute
    // is still too early, unlike in CanBombard.
    if (scenario && !(scenario->GetCurrentTime() > unit->GetDate(ScenRealForce::kLastFired) + ready)) {
        status = 4;
        return false;
    }
    const int deployedIndex = unit->GetDeployment() > 1 ? 1 : 0;
    const bool antiArmour = type && type->GetAArmFirepower(deployedIndex, 0) > 0;
    const bool antiPersonnel = type && type->GetAPerFirepower(deployedIndex, 0) > 0;
    // A Hard target needs anti-armour firepower and a Soft one anti-personnel; a Mixed or unknown
    // class accepts either.
    const bool hasFirepower =
        targetClass == kHard ? antiArmour : targetClass == kSoft ? antiPersonnel : antiArmour || antiPersonnel;
    if (!hasFirepower) {
        status = 8;
        return false;
    }
    const bool wantsArmour = targetClass == kHard || targetClass == kMixed || targetClass < 0;
    const bool wantsPersonnel = targetClass != kHard;
    // The storage is kept per thread so that repeated tests can reuse it. The weapons list is only
    // appended to here, so the empty test below depends on the lease handing it over empty.
    static thread_local std::vector<FireWeaponEntry> collectedStore;
    static thread_local std::vector<const EstabWeapon*> weaponStore;
    ScratchVector<FireWeaponEntry> collectedLease(collectedStore);
    ScratchVector<const EstabWeapon*> weaponLease(weaponStore);
    std::vector<FireWeaponEntry>& collected = *collectedLease;
    std::vector<const EstabWeapon*>& weapons = *weaponLease;
    unit->CollectFireWeapons(collected, CPodFloat(1));
    for (const FireWeaponEntry& entry : collected) {
        const EstabWeapon* weapon = entry.weapon.Get();
        if (weapon && ((wantsArmour && weapon->GetAmmo(1)) || (wantsPersonnel && weapon->GetAmmo(2))))
            weapons.push_back(weapon);
    }
    if (weapons.empty()) {
        status = 8;
        return false;
    }
    // The first kind tried: anti-armour at a Hard or Mixed target, else anti-personnel.
    const int firstKind = targetClass == kHard || targetClass == kMixed ? 1 : 2;
    int withoutKind = 0;
    int singleShotSpent = 0;
    int spent = 0;
    for (const EstabWeapon* weapon : weapons) {
        bool inRange = false;
        bool hasAmmunition = false;
        bool hasKind = false;
        if (CanWeaponFire(*unit, *weapon, firstKind, distance, inRange, hasAmmunition, hasKind))
            return true;
        // For a Mixed target the second try overwrites the flags, so the counts below describe the
        // anti-personnel attempt.
        if (targetClass == kMixed &&
            CanWeaponFire(*unit, *weapon, 2, distance, inRange, hasAmmunition, hasKind))
            return true;
        if (!hasKind)
            ++withoutKind;
        else if (!hasAmmunition)
            ++(weapon->GetType() == 1 ? singleShotSpent : spent);
    }
    // One weapon lacking the kind outranks every other cause. After that come spent ammunition
    // (6), spent ammunition of type 1 weapons only (12), and finally 7, when the weapons had
    // rounds but none was in range. Only 6 makes TaskFire ask for emergency resupply.
    status = withoutKind > 0 ? 8 : spent > 0 ? 6 : singleShotSpent > 0 ? 12 : 7;
    return false;
}

namespace {

// Where an On Call Support task aims: its fire target, a unit or an
// intelligence record still in the game; anything else is no target.
bool GetFireTargetPoint(const ScenTask& task, ZRPoint<int32_t>& point)
{
    CPodPersistent* object = task.GetSupportedObject();
    if (!object || !object->GetDatabase())
        return false;
    if (auto* unit = dynamic_cast<ScenRealForce*>(object)) {
        point = unit->GetLocation();
        return true;
    }
    if (auto* record = dynamic_cast<ScenIntelEnemyForce*>(object)) {
        point = record->GetLocation();
        return true;
    }
    return false;
}

// A friendly force within its own radius plus the safety distance of the point.
bool EndangersFriendlies(const ScenRealForce& unit, const ZRPoint<int32_t>& point)
{
    ScenSide* side = unit.GetSide();
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    // The scan over the side's forces is made only if intelligence shows friendly strength in the
    // target's cell.
    if (!intel || intel->GetFriendlyStrengthAt(GridLoc(point)) == 0)
        return false;
    const EstabForce* type = unit.GetEstabForce();
    const int32_t spread = type ? type->GetBombardFootprint() : 0;
    // The margin on top of the footprint is three tenths of it, but at least 50. A footprint of
    // 100 gives 150, one of 300 gives 390, and a unit without an establishment type gets 50.
    const int32_t safety = spread + std::max<int32_t>(spread * 3 / 10, 50);
    for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
        const ScenRealForce* force = entry.Get();
        if (force && force->IsOnMap() && !force->GetLocation().IsFartherThan(point, force->GetEffectiveRadius() + safety))
            return true;
    }
    return false;
}

} // namespace

// A weapon must pass every condition at once: ammunition held, range, deployment, readiness and
// finished registration. Status 10 means no weapon was collected for kind 3, and 8 that the unit's
// bombarding weapons add up to none. Success sets status to 0.
bool TaskDoctrine::CanBombard(ScenTask& task, int& status)
{
    ScenRealForce* unit = task.GetForce();
    std::vector<WeaponCount> weapons;
    if (unit)
        unit->CollectWeaponsWithRange(3, weapons);
    int32_t count = 0;
    for (const WeaponCount& entry : weapons)
        count += entry.count;
    if (!unit || count == 0) {
        status = 10;
        return false;
    }
    // An on-call task is tested against its target's present position, not the location stored in
    // the task; other tasks use their own location.
    ZRPoint<int32_t> point = task.GetLocation();
    if (task.GetType() == kTaskOnCallSupport && !GetFireTargetPoint(task, point)) {
        status = 7;
        return false;
    }
    if (task.GetAvoidFriendlies() && EndangersFriendlies(*unit, point)) {
        status = 2;
        return false;
    }
    const bool deployed = unit->GetDeployment() > 1;
    // The registration count-down must have run out.
    const bool registered = task.GetSupportDuration().GetMinutes() == 0;
    bool ready = true;
    const EstabForce* type = unit->GetEstabForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (type && scenario && type->GetReadyToBombardDuration().GetMinutes() > 0) {
        // The last shot is taken as no earlier than 180 minutes before the scenario start, which
        // bounds the wait of a unit with a very old date. With a ready time of 240 minutes such a
        // unit can bombard from 60 minutes into the scenario.
        const ZRDateTime floor = scenario->GetStartTime() - ZRDuration(180);
        const ZRDateTime lastFired = unit->GetDate(ScenRealForce::kLastFired);
        ready = !(scenario->GetCurrentTime() < Max(floor, lastFired) + type->GetReadyToBombardDuration());
    }
    std::vector<WeaponCount> bombarding;
    unit->CollectBombardWeapons(bombarding);
    int32_t value = 0;
    for (const WeaponCount& entry : bombarding)
        value += entry.count;
    if (value == 0) {
        status = 8;
        return false;
    }
    bool anyAmmunition = false;
    bool inRange = false;
    bool tooClose = false;
    for (const WeaponCount& entry : weapons) {
        const EstabWeapon* weapon = entry.weapon.Get();
        EstabAmmo* ammo = weapon ? weapon->GetAmmo(3) : nullptr;
        if (!ammo)
            continue;
        const bool held = unit->GetAmmoQuantity(ammo) > 0;
        inRange = !unit->GetLocation().IsFartherThan(point, weapon->GetMaxRange(3));
        // The minimum is exclusive and the maximum inclusive: a target exactly at minimum range is
        // too close, while one exactly at maximum range can be hit.
        tooClose = !unit->GetLocation().IsFartherThan(point, weapon->GetMinRange(3));
        anyAmmunition = anyAmmunition || held;
        if (held && inRange && !tooClose && deployed && ready && registered) {
            status = 0;
            return true;
        }
    }
    // Range problems are reported first, then lack of ammunition. Of the rest, 5 means only
    // registration is outstanding, 3 that the unit is ready but not deployed, and 4 that its ready
    // time has not passed.
    status = anyAmmunition && !inRange ? 7
             : anyAmmunition && tooClose ? 11
             : !anyAmmunition          ? 6
             : deployed && ready       ? 5
             : ready                   ? 3
                                       : 4;
    return false;
}

namespace {

constexpr int kBombardEventType = 3;
constexpr int kFireEventType = 7;
constexpr int kOutOfAmmo = 6;

// One minute's fuel of the activity (the event type it takes) off the unit's own.
void BurnFuel(ScenRealForce& unit, int eventType)
{
    // A rate of zero or below leaves the fuel quantity untouched.
    const CPodFloat use = unit.GetFuelConsumptionRate(eventType, 1, CPodFloat());
    if (use > CPodFloat())
        unit.SetFuelQuantity(unit.GetFuelQuantity() - use);
}

// A registration still counting down loses a minute; false when none was left.
bool CountDownRegistration(ScenTask& task)
{
    const uint32_t left = task.GetSupportDuration().GetMinutes();
    if (left == 0)
        return false;
    task.SetSupportDuration(ZRDuration(left - 1));
    return true;
}

} // namespace

// The shot is tested against the task's location without a target, and a target is picked only
// once firing is possible. If none is found, the event still goes to the location at full fire
// level. When it cannot fire, the unit burns standing fuel and a defend event is made instead.
void TaskFire::StartAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    int status = 0;
    if (CanDirectFire(task, status, nullptr, task.GetLocation())) {
        ScenRealForce* target = nullptr;
        CPodFloat factor(1);
        ChooseTarget(task, target, factor);
        if (unit)
            BurnFuel(*unit, kFireEventType);
        CreateFireEvent(task, target, task.GetLocation(), factor);
        return;
    }
    if (unit) {
        if (status == kOutOfAmmo)
            unit->RequestEmergencyResupply();
        BurnStandingFuel(*unit);
    }
    CreateDefendEvent(task);
}

// Takes the first acceptable unit from a shuffled list. If there is none, the target is null and
// the factor keeps the value the caller gave it.
void TaskFire::ChooseTarget(ScenTask& task, ScenRealForce*& target, CPodFloat& factor)
{
    target = nullptr;
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    std::vector<CPodPtr<ScenRealForce>> candidates;
    scenario->FindUnitsNear(task.GetLocation(), GridLoc::GetCellRadius(), candidates);
    const int n = int(candidates.size());
    // Each place is swapped with itself or a later one. The bound is the gap to the last entry, 2,
    // 1, 0 for three candidates, so i + d stays inside the list.
    for (int i = 0; i < n; ++i) {
        const int d = ZRRandom::DrawInt(n - i - 1);
        if (d != 0)
            std::swap(candidates[size_t(i)], candidates[size_t(i + d)]);
    }
    const ZRDateTime now = scenario->GetCurrentTime();
    for (const CPodPtr<ScenRealForce>& candidate : candidates) {
        ScenRealForce* x = candidate.Get();
        if (x->GetSide() == unit->GetSide()) {
            // A friend can be hit by mistake only when it is both out of sight and more than 300
            // away. This also rules out the firing unit itself, whose distance is zero.
            if (!unit->HasLineOfSightToForce(x) && unit->GetLocation().IsFartherThan(x->GetLocation(), 300)) {
                target = x;
                factor = CPodFloat(0.25);
                return;
            }
            continue;
        }
        const ScenIntelEnemyForce* record = x->GetIntelForce();
        target = x;
        // An enemy seen at this very moment is engaged at 0.75; an older sighting or no record
        // gives 0.25.
        factor = record && record->GetLastSeenTime() == now ? CPodFloat(0.75) : CPodFloat(0.25);
        return;
    }
}

void TaskBombard::StartAction(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    int status = 0;
    if (CanBombard(task, status)) {
        if (unit)
            BurnFuel(*unit, kBombardEventType);
        CreateBombardEvent(task, ZRDuration(0));
        return;
    }
    if (unit)
        unit->SetFireStatus(status);
    // CanBombard refuses until registration reaches zero, so each failed start takes a minute off;
    // without this the wait would not end here.
    CountDownRegistration(task);
    if (unit) {
        if (status == kOutOfAmmo)
            unit->RequestEmergencyResupply();
        BurnStandingFuel(*unit);
    }
    CreateDefendEvent(task);
}

// Runs a committed mission one event at a time. The event in progress holds the minutes left: a
// fresh mission creates events with 4, 3, 2, 1 and 0, and the start after the last one finds zero,
// releases the commitment and waits.
void TaskOnCallSupport::StartAction(ScenTask& task) const
{
    // A standard fire mission lasts 5 minutes.
    constexpr uint32_t kMissionMinutes = 5;
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    const ScenEvent* current = task.GetTaskEvent();
    // With no event in progress any code other than the bombard type will do, since it only marks
    // the mission as fresh.
    const int k = current ? current->GetTypeCode() : 5;
    ZRDuration length(kMissionMinutes);
    const auto wait = [&] {
        if (unit)
            BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    if (!task.IsSupportCommitted() || !scenario) {
        wait();
        return;
    }
    const ZRDateTime now = scenario->GetCurrentTime();
    if (k == kBombardEventType) {
        const auto* bombardment = dynamic_cast<const ScenBombardEvent*>(current);
        const ZRDuration left = now < scenario->GetEndTime() ? scenario->GetEndTime() - now : ZRDuration(0);
        // The remainder is cut to what is left of the scenario: 3 minutes to go with 2 before the
        // end gives 2.
        length = Min(bombardment ? bombardment->GetDuration() : ZRDuration(0), left);
        if (length.GetMinutes() == 0) {
            task.SetSupportCommitted(false);
            wait();
            return;
        }
    }
    int status = 0;
    if (CanBombard(task, status)) {
        if (unit)
            BurnFuel(*unit, kBombardEventType);
        // A zero length has already returned above, so this subtraction cannot wrap.
        CreateBombardEvent(task, ZRDuration(length.GetMinutes() - 1));
        if (k != kBombardEventType) {
            // A fresh mission aims where the reported target will be.
            CPodPersistent* object = task.GetSupportedObject();
            auto* record = dynamic_cast<ScenIntelEnemyForce*>(object);
            if (record && record->GetDatabase()) {
                ZRPoint<int32_t> aim = record->GetLocation();
                if (record->GetDeployment() == 0) {
                    // The factors 0.5 and 2 cancel, leaving speed times 1000 / 60: a speed of 6
                    // leads the target by 100. The lead can carry the aim off the map, hence the
                    // clamp.
                    const int32_t lead = CPodFloatToInt(record->GetSpeed() * CPodFloat(0.5) * CPodFloat(1000) *
                                                        CPodFloat(2) / CPodFloat(60));
                    const ZRPoint<int32_t> offset = ZRPolarCoord<int32_t>(record->GetFacing(), lead);
                    aim = ZRPoint<int32_t>(aim.GetX() + offset.GetX(), aim.GetY() + offset.GetY());
                    if (Map* map = scenario->GetMap())
                        map->ClampToExtent(aim);
                }
                task.SetLocation(aim);
            }
        }
        return;
    }
    // While registration still has minutes to run, a failed test costs one minute and the
    // commitment stays. Only a failure with nothing left to count down releases the unit.
    if (!CountDownRegistration(task) && task.GetType() == kTaskOnCallSupport)
        task.SetSupportCommitted(false);
    if (unit && status == kOutOfAmmo)
        unit->RequestEmergencyResupply();
    wait();
}
