/*
 * Keeps one side's picture of an enemy unit, taken from the real unit with an error whose bound
 * narrows as confidence rises. UpdateFromRealForce takes in a sighting, Age lets confidence decay
 * between sightings, Forget drops the contact and RevealFromRealForce copies the unit outright.
 * Equipment and supply counts are worked out on request from the establishment the contact is
 * believed to have, times a stored level. While m_knownLocation differs from m_location the
 * contact counts as moving; Age ends that by making them equal, so code that reads the difference
 * must run first.
 */
#include <algorithm>
#include <cstdio>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimForce.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClass.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "scenario/units/ScenUnitMath.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenFireEvent.h"

namespace {

CPodFloat IntelEnemyForceSightingClamp01(CPodFloat v)
{
    return std::clamp(v, CPodFloat(), CPodFloat(1));
}

// The facing in the polar convention turned into a compass octant.
int32_t OctantOf(CPodFloat angle)
{
    return unitmath::OctantOfAngle(angle - CPodFloat(0.392699081));
}

// One group of task codes becomes 0, another 13, and the rest pass unchanged: 12 gives 13, while
// 26 comes back as 26 and is left to the caller.
int32_t ApparentTaskFor(int32_t t)
{
    switch (t) {
    case 2:
    case 3:
    case 15:
        return 0;
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 16:
    case 25:
        return 13;
    default:
        return t;
    }
}

// Only Retreating and Routing are seen from a poor sighting.
int32_t PoorlySeenRout(int32_t rout)
{
    return rout == 1 || rout == 4 || rout == 5 ? 0 : rout;
}

} // namespace

// Something never scales to nothing: 3 at a level of 0.1 is 0.3 and is reported as 1. A zero count
// or level gives 0.
int32_t ScenIntelEnemyForce::Estimate(int32_t n, CPodFloat level)
{
    if (n == 0 || level == CPodFloat())
        return 0;
    return std::max(1, CPodFloatToInt(CPodFloat(n) * level));
}

// ---------------------------------------------------------- unit answers

CPodFloat ScenIntelEnemyForce::GetCommsRating() const
{
    ScenRealForce* real = m_confidence >= CPodFloat(0.8) ? GetRealForce() : nullptr;
    return real ? real->GetCommsRating() : CPodFloat();
}

namespace {

// The level that scales an establishment entry, or false for equipment that
// is neither a vehicle nor a weapon.
bool EquipmentLevelOf(const ScenIntelEnemyForce& contact, EstabEquipment* equipment, CPodFloat& level)
{
    // The level is written only when the answer is true, so it must not be used after false.
    if (const EstabVehicle* vehicle = dynamic_cast<const EstabVehicle*>(equipment)) {
        level = vehicle->IsAFV() ? contact.GetAFVLevel() : contact.GetNonAFVLevel();
        return true;
    }
    if (const EstabWeapon* weapon = dynamic_cast<const EstabWeapon*>(equipment)) {
        level = weapon->IsGun() ? contact.GetGunLevel() : contact.GetSmallArmLevel();
        return true;
    }
    return false;
}

} // namespace

// Takes the first entry for this equipment. There is no minimum of one as in Estimate, so 3 at a
// level of 0.1 gives 0 here.
int32_t ScenIntelEnemyForce::GetEquipmentQuantity(EstabEquipment* equipment) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || !equipment)
        return 0;
    for (auto it = estab->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitEquipment& entry = it.Current();
        if (entry.GetEquipment() != equipment)
            continue;
        CPodFloat level;
        if (!EquipmentLevelOf(*this, equipment, level))
            return 0;
        return CPodFloatToInt(CPodFloat(entry.GetQuantity()) * level);
    }
    return 0;
}

// Appends without clearing the list. Equipment that is neither vehicle nor weapon stays in it with
// a quantity of 0.
void ScenIntelEnemyForce::GetEquipmentHoldings(std::vector<EquipmentCount>& list) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    for (auto it = estab->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitEquipment& entry = it.Current();
        EstabEquipment* equipment = entry.GetEquipment();
        CPodFloat level;
        const int32_t quantity = EquipmentLevelOf(*this, equipment, level)
                                     ? CPodFloatToInt(CPodFloat(entry.GetQuantity()) * level)
                                     : 0;
        list.push_back(EquipmentCount{equipment, quantity});
    }
}

// Counts from the establishment assigned to the contact, not from the real unit, so the figure can
// jump when the unit type is chosen anew.
int32_t ScenIntelEnemyForce::GetAFVCount() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? Estimate(estab->GetAFVCount(), m_afvLevel) : 0;
}

int32_t ScenIntelEnemyForce::GetNonAFVCount() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? Estimate(estab->GetNonAFVCount(), m_nonAfvLevel) : 0;
}

int32_t ScenIntelEnemyForce::GetGunCount() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? Estimate(estab->GetGunCount(), m_gunLevel) : 0;
}

int32_t ScenIntelEnemyForce::GetSmallArmCount() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? Estimate(estab->GetClassedWeaponCount(), m_smallArmLevel) : 0;
}

// The level has 12 fractional bits: a total of 1000 at a level of 0.5 gives 1000 * 2048 >> 12 =
// 500. Any stock at a level above zero reports at least 1.
int32_t ScenIntelEnemyForce::GetAmmoTotal() const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || estab->GetTotalAmmo() == 0 || m_ammoLevel == CPodFloat())
        return 0;
    // Totals run large: the product is taken in 64 bits.
    const int64_t raw = int64_t(estab->GetTotalAmmo()) * m_ammoLevel.GetRaw() >> 12;
    return int32_t(std::clamp<int64_t>(raw, 1, INT32_MAX));
}

int32_t ScenIntelEnemyForce::GetAmmoQuantity(EstabAmmo* ammo) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab || !ammo)
        return 0;
    for (auto it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitAmmo& entry = it.Current();
        if (entry.GetAmmo() == ammo)
            return CPodFloatToInt(CPodFloat(entry.GetQuantity()) * m_ammoLevel);
    }
    return 0;
}

void ScenIntelEnemyForce::GetAmmoHoldings(std::vector<AmmoCount>& list) const
{
    EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    for (auto it = estab->GetUnitAmmoIterator(); !it.AtEnd(); it.Next()) {
        const EstabUnitAmmo& entry = it.Current();
        const int64_t raw = int64_t(entry.GetQuantity()) * m_ammoLevel.GetRaw() >> 12;
        list.push_back(AmmoCount{entry.GetAmmo(), int32_t(std::clamp<int64_t>(raw, 1, INT32_MAX))});
    }
}

CPodFloat ScenIntelEnemyForce::GetBasicsQuantity() const
{
    EstabForce* estab = GetEstabForce();
    return estab ? estab->GetBasicsQuantity() * m_basicsLevel : CPodFloat();
}

CPodFloat ScenIntelEnemyForce::GetFuelQuantity() const
{
    // Measured against the fuel the unit type carries, as the real unit's is.
    EstabForce* estab = GetEstabForce();
    return estab ? estab->GetFuelQuantity() * m_fuelLevel : CPodFloat();
}

// Answers 0 for a moving contact, 1 when the real unit's current event is of type 0, 3 or 7, else
// 2. The event counts only within five minutes of the last sighting; after 6 the answer is 2.
int32_t ScenIntelEnemyForce::GetActivityKind() const
{
    if (m_knownLocation != m_location)
        return 0;
    ScenRealForce* real = GetRealForce();
    ScenEvent* event = real ? real->GetCurrentEvent() : nullptr;
    if (!event || m_lastSeen + ZRDuration(5) < ScenarioNow())
        return 2;
    const int type = event->GetTypeCode();
    return type == 0 || type == 3 || type == 7 ? 1 : 2;
}

// Goes by the movement between the two locations, else by the direction of fire, else by the
// facing.
int32_t ScenIntelEnemyForce::GetMoveDirectionCode() const
{
    CPodFloat heading = m_facing;
    ScenRealForce* real = GetRealForce();
    const auto* fire = real ? dynamic_cast<const ScenFireEvent*>(real->GetCurrentEvent()) : nullptr;
    if (m_knownLocation != m_location)
        heading = m_knownLocation.AngleTo(m_location);
    else if (fire && fire->GetTargetLocation() != m_knownLocation)
        heading = m_knownLocation.AngleTo(fire->GetTargetLocation());
    // The result lies one octant below that of GetFacingDirectionCode for the same angle, wrapping
    // round: 3 becomes 2 and 0 becomes 7.
    const int32_t octant = OctantOf(heading);
    return octant == 0 ? 7 : octant - 1;
}

int32_t ScenIntelEnemyForce::GetFacingDirectionCode() const
{
    return OctantOf(m_facing);
}

int32_t ScenIntelEnemyForce::GetActivityTaskType() const
{
    int32_t answer = 13;
    ScenRealForce* real = GetRealForce();
    ScenTask* task = real ? real->GetCurrentTask() : nullptr;
    if (ScenEvent* event = task ? task->GetTaskEvent() : nullptr) {
        switch (event->GetTypeCode()) {
        case 0:
        case 7:
            answer = 11;
            break;
        case 3:
            answer = 9;
            break;
        case 9:
            answer = 0;
            break;
        case 21:
        case 22:
            answer = 15;
            break;
        default:
            answer = 13;
            break;
        }
    }
    // Movement changes only an answer that is still 13: a moving contact with event type 3 stays
    // at 9.
    if (answer == 13 && m_knownLocation != m_location)
        answer = 0;
    return answer;
}

const char* ScenIntelEnemyForce::GetConfidenceText() const
{
    if (m_identified)
        return "Excellent";
    if (m_confidence >= CPodFloat(0.8))
        return "Good";
    if (m_confidence >= CPodFloat(0.5))
        return "Poor";
    return "Vague";
}

std::string ScenIntelEnemyForce::GetSightingAgeText() const
{
    const ZRDateTime now = ScenarioNow();
    const uint32_t age = m_lastSeen < now ? (now - m_lastSeen).GetMinutes() : 0;
    if (age <= 5)
        return "Current";
    // Hours and days are cut, not rounded: 119 minutes read as 1 Hour, and 1500 minutes are 25
    // hours and so 1 Day.
    const uint32_t hours = age / 60;
    if (hours == 0)
        return "Recent";
    char text[16];
    if (hours == 1)
        return "1 Hour";
    if (hours <= 24) {
        std::snprintf(text, sizeof text, "%u Hours", hours);
        return text;
    }
    uint32_t days = hours / 24;
    // Forget sets the last sighting to ZRDateTime(0), which can make the age huge; the cap holds
    // it to the scenario's length plus two days.
    if (const ScenScenario* scenario = ScenScenario::Get())
        days = std::min(days, scenario->GetDuration().GetDays() + 2);
    if (days == 1)
        return "1 Day";
    std::snprintf(text, sizeof text, "%u Days", days);
    return text;
}

// ------------------------------------------------------------- sighting

void ScenIntelEnemyForce::ChooseUnitType()
{
    ScenRealForce* real = GetRealForce();
    ScenSide* side = real ? real->GetSide() : nullptr;
    if (side)
        SetEstab(side->ChooseSubstituteEstab(this, real->GetService()));
}

void ScenIntelEnemyForce::RefreshContact()
{
    ScenRealForce* real = GetRealForce();
    if (!real)
        return;
    const ZRPoint<int32_t> at = real->GetLocation();
    // Both locations get the same point, so the contact is at rest rather than seeming to travel.
    // Confidence and last-seen time are left alone.
    m_knownLocation = at;
    SetLocation(at);
    SetFacing(real->GetFacing());
    // known at all, the contact is on the map where its unit is; else the side has no picture of it
    const bool known = m_confidence > CPodFloat() && real->IsOnMap();
    if (known != IsOnMap())
        SetStatus(known ? kStatusOnMap : kStatusInactive);
    if (GameAnimForce* anim = GetAnimForce())
        anim->SetShown(known);
    SetDisplayChanged(true);
    SetChanged();
}

// Several steps read what the previous sighting left, namely the confidence, deployment and
// last-seen time, so the order of the blocks matters.
void ScenIntelEnemyForce::UpdateFromRealForce(CPodFloat quality, bool forced)
{
    CPtr<ScenIntelEnemyForce> keep(this);
    ScenRealForce* real = GetRealForce();
    if (quality <= CPodFloat() || !real) {
        Forget();
        return;
    }
    const ZRDateTime now = ScenarioNow();
    const CPodFloat q = quality;

    const ZRPoint<int32_t> next = real->GetNextLocation();
    // A first fix, or one more than 1000 away, moves the known location too, so the contact
    // appears there at rest. A shorter move changes m_location alone, which marks the contact as
    // moving until Age catches up.
    if (m_location.IsNull() || next.IsFartherThan(m_location, 1000)) {
        m_knownLocation = next;
        SetLocation(next);
    } else if (m_location != next) {
        SetLocation(next);
    }
    SetFacing(real->GetFacing());
    SetSpeed(real->GetSpeed());

    if (q >= CPodFloat(0.5)) {
        m_apparentTaskType = ApparentTaskFor(real->GetCurrentTaskType());
        const int32_t rout = real->GetRoutStatus();
        SetRoutStatus(rout == 4 ? 1 : rout);
        SetFormationType(real->GetFormationType());
    } else {
        // Below 0.5 the task shows only if it is 0 or 7, and below 0.25 not at all; otherwise the
        // earlier type stays.
        if (q >= CPodFloat(0.25)) {
            const int32_t t = real->GetCurrentTaskType();
            if (t == 0 || t == 7)
                m_apparentTaskType = t;
        }
        SetFormationType(11);
        SetRoutStatus(PoorlySeenRout(real->GetRoutStatus()));
    }
    // Both codes can still turn up here: ApparentTaskFor lets 26 through, and RevealFromRealForce
    // stores the real code unfolded, which a poor sighting leaves in place.
    if (m_apparentTaskType == 12 || m_apparentTaskType == 26)
        m_apparentTaskType = 13;
    if (m_apparentTaskType == 13 && m_location != m_knownLocation)
        m_apparentTaskType = 0;

    // m_deployment still dates from before this sighting. Above 1, the hold time runs to one
    // minute past the scenario's end, 301 with 300 minutes to go, and is 0 once that has passed.
    if (m_deployment <= 1) {
        m_holdTime = ZRDuration(120);
    } else {
        const ScenScenario* scenario = ScenScenario::Get();
        const ZRDateTime end = scenario ? scenario->GetEndTime() + ZRDuration(1) : now;
        m_holdTime = end > now ? end - now : ZRDuration(0);
    }

    const CPodFloat c = m_confidence;
    // Confidence follows a quality that beats it by more than 0.05 but does not sink with a poor
    // sighting: at 0.6, a quality of 0.64 or 0.3 changes nothing while 0.7 is stored. Sinking is
    // left to Age unless the call is forced.
    const bool refresh = forced || c == CPodFloat() || q == CPodFloat(1) || q - c > CPodFloat(0.05);
    if (refresh) {
        // The unit type is chosen anew when the quality reaches a higher band than the old
        // confidence: from 0.4, a quality of 0.6 stores and chooses, while 0.48 only stores. From
        // 0.8 up the type is kept.
        if (c >= CPodFloat(0.8)) {
            StoreConfidence(q);
        } else if (c >= CPodFloat(0.5)) {
            StoreConfidence(q);
            if (q >= CPodFloat(0.8))
                ChooseUnitType();
        } else if (c >= CPodFloat(0.1)) {
            StoreConfidence(q);
            if (q >= CPodFloat(0.5))
                ChooseUnitType();
        } else if (q >= CPodFloat(0.1)) {
            StoreConfidence(q);
            ChooseUnitType();
        } else if (GetSightingAge() == 2) {
            ChooseUnitType();
            StoreConfidence(q);
            m_identified = false;
        } else {
            StoreConfidence(q);
        }
        if (m_confidence < CPodFloat(1)) {
            const CPodFloat h = (CPodFloat(1) - m_confidence) / CPodFloat(3);
            // The spread is a third of the remaining doubt: a confidence of 0.4 gives h = 0.2, so
            // the draw is scaled by 0.4 and moved down by 0.2. The bound of 0.3 matters only near
            // zero confidence. Drawing only on a refresh keeps the error steady between the other
            // sightings.
            const CPodFloat e = ZRRandom::DrawScaled(h * 2) - h;
            m_estimationError = std::clamp(e, CPodFloat(-0.3), CPodFloat(0.3));
        } else {
            m_estimationError = CPodFloat();
        }
    }

    // m_lastSeen still holds the previous sighting, so a side of low confidence sees the
    // deployment only if its last look was at most a minute ago. Were the time stored earlier,
    // this test would hold at every sighting. If it fails, the old deployment stays.
    if (m_location != m_knownLocation)
        SetDeployment(0);
    else if (m_confidence >= CPodFloat(0.8) || m_lastSeen + ZRDuration(1) >= now)
        SetDeployment(real->GetDeployment());

    // One factor serves all the figures below. With an error of 0.1 a cohesion of 0.8 shows as
    // 0.88, while 0.95 would pass 1 and is held there.
    const CPodFloat f = CPodFloat(1) + m_estimationError;
    if (EstabForce* estab = GetEstabForce()) {
        // The headcount is the believed establishment times the real strength: 600 at 0.5 with a
        // factor of 1.1 gives 330. Zero is handled apart because std::clamp needs a lower bound
        // not above the upper one.
        const int32_t full = estab->GetPersonnel();
        const int32_t estimate = CPodFloatToInt(CPodFloat(full) * real->GetStrength() * f);
        SetPersonnel(full >= 1 ? std::clamp(estimate, 1, full) : 0);
    }
    SetCohesion(IntelEnemyForceSightingClamp01(real->GetCohesion() * f));
    SetFatigue(IntelEnemyForceSightingClamp01(real->GetFatigue() * f));
    SetMorale(IntelEnemyForceSightingClamp01(real->GetMorale() * f));
    SetExperience(IntelEnemyForceSightingClamp01(real->GetExperience() * f));
    SetTraining(IntelEnemyForceSightingClamp01(real->GetTraining() * f));
    SetFitness(IntelEnemyForceSightingClamp01(real->GetFitness() * f));
    SetAggression(IntelEnemyForceSightingClamp01(real->GetAggression() * f));
    SetStubbornness(IntelEnemyForceSightingClamp01(real->GetStubbornness() * f));
    SetAFVLevel(IntelEnemyForceSightingClamp01(real->GetAFVLevel() * f));
    SetNonAFVLevel(IntelEnemyForceSightingClamp01(real->GetNonAFVLevel() * f));
    SetGunLevel(IntelEnemyForceSightingClamp01(real->GetGunLevel() * f));
    SetSmallArmLevel(IntelEnemyForceSightingClamp01(real->GetSmallArmLevel() * f));
    SetAmmoLevel(IntelEnemyForceSightingClamp01(real->GetAmmoLevel() * f));
    SetFuelLevel(IntelEnemyForceSightingClamp01(real->GetFuelLevel() * f));
    SetBasicsLevel(IntelEnemyForceSightingClamp01(real->GetBasicsLevel() * f));

    SetFootprintForFormation(8, false);

    // Once the contact is off the map, the next call to Age finds the unit destroyed and forgets
    // it.
    if (real->GetStatus() == kStatusDestroyed && IsOnMap())
        SetStatus(kStatusInactive);
    m_lastSeen = now;
    SetChanged();
}

CPodFloat ScenIntelEnemyForce::GetConfidenceDecayRate(int32_t deployment, int32_t movementClass)
{
    switch (deployment) {
    case 2:
        return CPodFloat(0.002);
    case 3:
    case 4:
    case 5:
        return CPodFloat(0.0007);
    case 0:
    case 1:
        if (movementClass == 1)
            return CPodFloat(0.004);
        if (movementClass == 0 || movementClass == 3)
            return CPodFloat(0.006);
        return CPodFloat(0.008);
    default:
        return CPodFloat(0.01);
    }
}

void ScenIntelEnemyForce::Age()
{
    CPtr<ScenIntelEnemyForce> keep(this);
    ScenRealForce* real = GetRealForce();
    if (real && real->GetStatus() == kStatusDestroyed && !IsOnMap()) {
        Forget();
        return;
    }
    SetDisplayChanged(true);
    GameAnimForce* anim = GetAnimForce();
    if (anim) {
        // The motion state is 0 only while the two locations differ, so it must be read before
        // they are made equal below.
        anim->SetMotionState(GetActivityKind());
        // A symbol on show glides from where the contact was known to be to
        // where it is seen now; one fixed afresh far off (its known place
        // moved with the sighting) is put at rest there. Only such contacts
        // begin a move: each waits for the manager's lock, which the map holds
        // while it draws.
        if (anim->IsShown() && (m_knownLocation != m_location || anim->GetMovementEnd() != m_location))
            anim->BeginMove();
    }
    if (m_knownLocation != m_location) {
        m_knownLocation = m_location;
        NotePlacementChange();
    }
    const ZRDateTime now = ScenarioNow();
    if (m_lastSeen + ZRDuration(1) < now) {
        // The decay goes by what the side was last shown of the unit.
        const CPodFloat rate = anim ? GetConfidenceDecayRate(anim->GetData().GetDeployment(),
                                                             anim->GetData().GetMovementClass())
                                    : GetConfidenceDecayRate(2, 1);
        // Decay stops at 0.1 and never reaches zero by itself, so an unseen contact ends through
        // its sighting age.
        const CPodFloat lowered = Max(CPodFloat(0.1), m_confidence - rate);
        // Each test holds once on the way down: 0.503 less 0.006 falls past 0.5, and the next call
        // starts below it. Crossing costs the identification and brings a new choice of unit type.
        if ((m_confidence > CPodFloat(0.5) && lowered <= CPodFloat(0.5)) ||
            (m_confidence > CPodFloat(0.1) && lowered == CPodFloat(0.1))) {
            m_identified = false;
            ChooseUnitType();
        }
        StoreConfidence(lowered);
    }
    if (GetSightingAge() == 2 || m_confidence <= CPodFloat()) {
        Forget();
    } else {
        // Back on the map, the display re-reads it through the changed flag.
        if (!IsOnMap())
            SetStatus(kStatusOnMap);
        if (anim) {
            // One not on show appears at rest where it is now known to be.
            if (!anim->IsShown())
                anim->BeginMove();
            anim->SetShown(true);
        }
    }
    SetChanged();
}

// Location, establishment and levels are left as they were, and a destroyed status is kept. With
// confidence at 0, the next sighting of any quality above zero counts as a refresh.
void ScenIntelEnemyForce::Forget()
{
    m_identified = false;
    StoreConfidence(CPodFloat());
    m_lastSeen = ZRDateTime(0);
    m_holdTime = ZRDuration(0);
    if (m_status != kStatusInactive && m_status != kStatusDestroyed)
        SetStatus(kStatusInactive);
    SetDisplayChanged(true);
    if (GameAnimForce* anim = GetAnimForce())
        anim->SetShown(false);
    SetChanged();
}

// Values go in as they are, without the error, folding and clamping of UpdateFromRealForce, and
// the establishment comes from the unit itself. With no real unit nothing changes.
void ScenIntelEnemyForce::RevealFromRealForce()
{
    ScenRealForce* real = GetRealForce();
    if (!real)
        return;
    StoreConfidence(CPodFloat(1));
    m_holdTime = ZRDuration(360);
    m_estimationError = CPodFloat();
    m_lastSeen = ScenarioNow();
    m_knownLocation = real->GetNextLocation();
    m_apparentTaskType = real->GetCurrentTaskType();
    SetIdentified(true);
    SetEstab(real->GetEstabForce());
    SetStatus(real->GetStatus());
    SetFate(real->GetFate());
    SetFateTime(real->GetFateTime());
    SetLocation(real->GetNextLocation());
    SetFacing(real->GetFacing());
    SetRoutStatus(real->GetRoutStatus());
    SetFormationType(real->GetFormationType());
    SetDeployment(real->GetDeployment());
    SetPersonnel(real->GetPersonnel());
    SetCohesion(real->GetCohesion());
    SetFatigue(real->GetFatigue());
    SetMorale(real->GetMorale());
    SetExperience(real->GetExperience());
    SetTraining(real->GetTraining());
    SetFitness(real->GetFitness());
    SetAggression(real->GetAggression());
    SetStubbornness(real->GetStubbornness());
    SetAFVLevel(real->GetAFVLevel());
    SetNonAFVLevel(real->GetNonAFVLevel());
    SetGunLevel(real->GetGunLevel());
    SetSmallArmLevel(real->GetSmallArmLevel());
    SetAmmoLevel(real->GetAmmoLevel());
    SetFuelLevel(real->GetFuelLevel());
    SetBasicsLevel(real->GetBasicsLevel());
    if (IsOnMap())
        SetFootprintForFormation(real->GetFormationType(), false);
    SetChanged();
}
