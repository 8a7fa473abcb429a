// Which known enemy units threaten a unit and its task, and whether an enemy
// assaults near a point. Threats are drawn: the longer since a contact was
// seen, the less likely it counts.
#include <algorithm>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"

namespace {

constexpr int kFireEventCode = 7;
constexpr int kBombardEventCode = 3;

int32_t AgeOf(const ScenIntelEnemyForce& contact, const ZRDateTime& now)
{
    return int32_t((now - contact.GetLastSeenTime()).GetMinutes());
}

// A contact can outlast the unit behind it, so the real unit is looked up; one that is gone or off
// the map no longer counts.
bool IsAlive(const ScenIntelEnemyForce& contact)
{
    const ScenRealForce* real = contact.GetRealForce();
    return real && real->GetStatus() == ScenBaseForce::kStatusOnMap;
}

// Gives -1 when there is no real unit or no current event, which matches neither of the event
// codes above.
int CurrentEventCode(const ScenIntelEnemyForce& contact)
{
    const ScenRealForce* real = contact.GetRealForce();
    const ScenEvent* event = real ? real->GetCurrentEvent() : nullptr;
    return event ? event->GetTypeCode() : -1;
}

// The filters every pass applies first: seen now, at most 20 minutes ago, its
// unit on the map, not standing among the threatened side's own units.
bool PassesFilters(const ScenIntelEnemyForce& contact, const ZRDateTime& now, const ScenSideIntel* intel)
{
    if (contact.GetSightingAge() != 0)
        return false;
    if (AgeOf(contact, now) > 20 || !IsAlive(contact))
        return false;
    // Without intel this last test can't be made and the contact passes.
    return !(intel && intel->GetFriendlyStrengthAt(GridLoc(contact.GetLocation())) != 0);
}

// Attacking or reorganising after an attack, or firing or bombarding now.
bool IsHostile(const ScenIntelEnemyForce& contact, bool fireCounts)
{
    // The task decides before the event does: an assaulting or reorganising contact is hostile
    // whatever it does now, and one with a blank task is not, even while it fires. With fireCounts
    // false, only bombarding counts among the events.
    const int task = contact.GetCurrentTaskType();
    if (task == kTaskAssault || task == kTaskReorg)
        return true;
    if (task == kTaskBlank)
        return false;
    const int code = CurrentEventCode(contact);
    return code == kBombardEventCode || (fireCounts && code == kFireEventCode);
}

// Certain up to 5 minutes, then 1 - age/20, which makes a step down: 6 minutes give 0.7, 10 give
// 0.5 and 20 give 0.
CPodFloat HostileChance(int32_t age)
{
    CPodFloat p(1.0);
    if (age > 5)
        p = CPodFloat(1) - CPodFloat::Ratio(age, 20);
    return Min(CPodFloat(1), Max(CPodFloat(), p));
}

bool Listed(const std::vector<CPodPtr<ScenIntelEnemyForce>>& list, const ScenIntelEnemyForce* contact)
{
    return std::any_of(list.begin(), list.end(),
                       [contact](const CPodPtr<ScenIntelEnemyForce>& c) { return c.Get() == contact; });
}

} // namespace

// Gathers threats in up to two passes: first what the unit itself can see, then either contacts
// along the task's route or, without a route, those within the range. Chance is drawn for each
// contact, so two calls in the same situation may give different lists.
void ScenSide::CollectThreatsToForce(ScenRealForce* unit, ScenTask* task,
                                     std::vector<CPodPtr<ScenIntelEnemyForce>>& threats, int32_t range) const
{
    threats.clear();
    if (!unit)
        return;
    const ZRDateTime now = ScenarioNow();
    // The filters use the intel of the unit's own side, falling back on this side's if the unit
    // has none; the contacts of the second pass come from this side.
    const ScenSide* ownSide = unit->GetSide();
    const ScenSideIntel* intel = ownSide ? ownSide->GetIntel() : GetIntel();

    if (const ScenVisibleThreats* visible = unit->GetVisibleThreats()) {
        for (const ScenUnitThreat& threat : visible->GetThreats()) {
            ScenIntelEnemyForce* contact = threat.GetContact();
            if (!contact || !PassesFilters(*contact, now, intel))
                continue;
            const int32_t age = AgeOf(*contact, now);
            CPodFloat p;
            if (IsHostile(*contact, true)) {
                p = HostileChance(age);
            } else {
                // A contact that does nothing hostile starts at 0.75 and loses age/20 after 5
                // minutes, so it is out from 15 minutes on. A strength below 400 lowers it
                // further: at 10 minutes and strength 200 the chance is 0.25 x 200/400 = 0.125.
                p = CPodFloat(0.75);
                if (age > 5)
                    p = CPodFloat(0.75) - CPodFloat::Ratio(age, 20);
                if (p > CPodFloat()) {
                    const int32_t strength =
                        intel ? int32_t(intel->GetEnemyStrengthAt(GridLoc(contact->GetLocation()))) : 0;
                    // The larger of the cell's enemy strength and the contact's own holdings, so a
                    // contact still has weight where the cell figure is low or there is no intel.
                    const int32_t s = std::max(strength, contact->GetHoldingsCount());
                    if (s < 400)
                        p = p * CPodFloat(s) / CPodFloat(400);
                    p = Min(CPodFloat(0.75), Max(CPodFloat(), p));
                }
                if (p <= CPodFloat())
                    continue;
            }
            if (ZRRandom::Draw() <= p)
                threats.push_back(CPodPtr<ScenIntelEnemyForce>(contact));
        }
    }

    // The width to search comes from the task's formation, or else from formation effects 8 and
    // the group's personnel. If neither is to be had it stays 0 and the minimum radius below
    // applies.
    if (task && task->HasRoute()) {
        int32_t width = 0;
        if (const ScenForceFormation* formation = task->GetFormation()) {
            width = formation->GetFrontage();
        } else {
            const ScenScenario* scenario = ScenScenario::Get();
            const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(8) : nullptr;
            const ForceGroupValues* values = task->GetForceGroupValues();
            if (vee && values)
                width = vee->GetFrontage(values->personnel, true);
        }
        // Half the width plus 1000, but at least 1500: a width of 400 gives 1500, one of 2000
        // gives 2000. The far radius is 2000 more.
        const int32_t nearRadius = std::max<int32_t>(1500, width / 2 + 1000);
        const int32_t farRadius = nearRadius + 2000;
        std::vector<ZRPoint<int32_t>> points(task->GetRoutePoints().begin(), task->GetRoutePoints().end());
        std::vector<GridLoc> cells;
        // CollectEnemyCellsAlongRoute uses the side's intel without testing for it, so the test
        // has to be made here.
        if (ownSide && ownSide->GetIntel())
            ownSide->CollectEnemyCellsAlongRoute(points, nearRadius, cells, farRadius, 0);
        std::vector<ScenIntelEnemyForce*> met;
        for (const GridLoc& cell : cells) {
            GetIntelForcesInCell(met, cell, 1);
            for (ScenIntelEnemyForce* contact : met) {
                if (!PassesFilters(*contact, now, intel) || !IsHostile(*contact, true))
                    continue;
                const CPodFloat p = HostileChance(AgeOf(*contact, now));
                // The draw comes first, so each contact that passes the filters uses up one random
                // number even if its distance rules it out; reordering the conditions would change
                // the random sequence. Contacts within 2000 of the unit are left to the first
                // pass.
                if (ZRRandom::Draw() <= p && contact->GetLocation().IsFartherThan(unit->GetLocation(), 2000) &&
                    !Listed(threats, contact))
                    threats.push_back(CPodPtr<ScenIntelEnemyForce>(contact));
            }
        }
    } else if (range > 2000) {
        // This pass takes contacts beyond 2000 and up to the range, so a range of 2000 or less
        // could yield nothing. For a task with direct support only, firing alone doesn't make a
        // contact hostile.
        const bool directOnly =
            task && (task->IsArtyDirectSupportOnly() || task->IsArtyDirectSupportInherited());
        for (const CPodIDPtr<ScenIntelEnemyForce>& ref : m_intelForces) {
            ScenIntelEnemyForce* contact = ref.Get();
            if (!contact || !PassesFilters(*contact, now, intel) || !IsHostile(*contact, !directOnly))
                continue;
            const CPodFloat p = HostileChance(AgeOf(*contact, now));
            const ZRPoint<int32_t> location = contact->GetLocation();
            if (ZRRandom::Draw() <= p && !location.IsFartherThan(unit->GetLocation(), range) &&
                location.IsFartherThan(unit->GetLocation(), 2000) && !Listed(threats, contact))
                threats.push_back(CPodPtr<ScenIntelEnemyForce>(contact));
        }
    }
}

// Makes no draw, so the answer is the same for the same situation. A contact counts if it is on an
// assault, last seen at most 10 minutes ago and within range. A null point stands for the unit's
// own location, so one of the two must be given.
bool ScenSide::IsEnemyAssaultingWithinRange(const ScenBaseForce* unit, int32_t range,
                                            const ZRPoint<int32_t>& point) const
{
    const ZRPoint<int32_t> at = point.IsNull() && unit ? unit->GetLocation() : point;
    const ZRDateTime now = ScenarioNow();
    for (const CPodIDPtr<ScenIntelEnemyForce>& ref : m_intelForces) {
        const ScenIntelEnemyForce* contact = ref.Get();
        // The contact's own figures first: few contacts assault, and the
        // sighting age looks up the real unit and its weather.
        if (!contact || contact->GetCurrentTaskType() != kTaskAssault || contact->GetRoutStatus() > 1)
            continue;
        if (contact->GetSightingAge() != 0 || !IsAlive(*contact) || AgeOf(*contact, now) > 10)
            continue;
        if (!contact->GetLocation().IsFartherThan(at, range))
            return true;
    }
    return false;
}

// Takes the unit's visible threats within reach as they are, without the age, status and chance
// tests of CollectThreatsToForce. Null units and units without visible threats give an empty list.
void ScenSide::CollectContactsInReach(const ScenRealForce* unit, const ScenTask* task,
                                      std::vector<ScenIntelEnemyForce*>& contacts, int32_t reach,
                                      const ZRPoint<int32_t>& point) const
{
    (void)task;
    contacts.clear();
    const ScenVisibleThreats* threats = unit ? unit->GetVisibleThreats() : nullptr;
    if (!threats)
        return;
    // The unit can't be null here, since the threats were read from it.
    const ZRPoint<int32_t> centre = point.IsNull() ? unit->GetLocation() : point;
    for (const ScenUnitThreat& threat : threats->GetThreats()) {
        ScenIntelEnemyForce* contact = threat.GetContact();
        // Several threats may point to the same contact, which is listed once.
        if (contact && centre.IsWithin(contact->GetLocation(), reach) &&
            std::find(contacts.begin(), contacts.end(), contact) == contacts.end())
            contacts.push_back(contact);
    }
}
