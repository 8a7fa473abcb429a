// Staff capacity, load and efficiency of a headquarters, and the orders delays
// built on them.
#include <algorithm>

#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlayerPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kLastEchelon = 8;
constexpr uint32_t kArrivalGraceMinutes = 60;

// The assigner that staffs the boss task of the unit's current mission plan.
ScenRealForce* StaffingAssigner(const ScenBaseForce& unit)
{
    const ScenRealForce* real = unit.AsReal();
    ScenTask* task = real ? real->GetCurrentTask() : nullptr;
    ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    return boss && boss->IsStaffedByAssigner() ? boss->GetAssigner() : nullptr;
}

// A unit without a commander is led neither well nor badly.
CPodFloat CommanderEfficiency(const ScenBaseForce& unit)
{
    const ScenCommander* commander = unit.GetCommander();
    return commander ? commander->GetEfficiency() : CPodFloat(0.5);
}

int BaseForceStaffEchelonOf(const ScenBaseForce& unit)
{
    const EstabForce* estab = unit.GetEstabForce();
    return estab ? estab->GetSize() : kLastEchelon;
}

bool IsTopHQ(const ScenBaseForce& unit)
{
    const ScenSide* side = unit.GetSide();
    return side && side->GetOnMapRootForce() == unit.AsReal();
}

bool IsLineOrHQ(const ScenBaseForce& unit)
{
    const EstabForce* estab = unit.GetEstabForce();
    const int category = estab ? estab->GetCombatClass() : -1;
    return category == ScenBaseForce::kCategoryLine || category == ScenBaseForce::kCategoryHQ;
}

CPodFloat CommanderFactor(CPodFloat e)
{
    if (e >= CPodFloat(0.4))
        return CPodFloat::Interpolate(e, CPodFloat(0.75), CPodFloat(1.25), 1);
    return CPodFloat::Interpolate(CPodFloat(2.5) * e, CPodFloat(1.05), CPodFloat(1.5), 1);
}

CPodFloat StaffFactor(CPodFloat s, CPodFloat ceiling)
{
    if (s >= CPodFloat(0.4))
        return CPodFloat::Interpolate(s, CPodFloat(0.75), CPodFloat(1.25), 1);
    return CPodFloat::Interpolate(CPodFloat(2.5) * s, CPodFloat(1.05), ceiling, 1);
}

CPodFloat ChanceFactor(bool noRandom)
{
    const CPodFloat draw = noRandom ? CPodFloat(1.0) : ZRRandom::Draw();
    return CPodFloat::Interpolate(draw, CPodFloat(0.9), CPodFloat(1.1), 1);
}

CPodFloat DelayMultiplier(CPodFloat commander, CPodFloat staff, CPodFloat condition, int echelon, bool noRandom)
{
    const CPodFloat ceiling = GetStaffOverloadLimit(echelon);
    CPodFloat m = CommanderFactor(commander) * StaffFactor(staff, ceiling) *
                  CPodFloat::Interpolate(condition, CPodFloat(0.75), CPodFloat(1.25), 1) * ChanceFactor(noRandom);
    Clamp(CPodFloat(0.5), m, ceiling);
    return m;
}

// Whole minutes of max(0, product), the factors multiplied in the order given.
ZRDuration WholeMinutes(CPodFloat product)
{
    return ZRDuration(static_cast<uint32_t>(std::max(0, CPodFloatToInt(product))));
}

CPodFloat BaseForceStaffMinutes(const ZRDuration& duration)
{
    return CPodFloat(static_cast<int>(duration.GetMinutes()));
}

struct DelayFactors {
    CPodFloat scenario;
    CPodFloat side;
};

// The factors of the scenario and the side, or false when orders are not
// delayed at all for the unit (step 1 of every delay).
bool GetDelayFactors(const ScenBaseForce& unit, DelayFactors& factors)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !unit.GetEstabForce() || !unit.IsOnMap())
        return false;
    factors.scenario = scenario->GetDelayFactor();
    const ScenSide* side = unit.GetSide();
    factors.side = side ? side->GetInitialOrdersDelayFactor() : CPodFloat(1.0);
    return factors.scenario != CPodFloat() && factors.side != CPodFloat();
}

// In the first hour after arriving later than the start.
bool ArrivedWithinTheHour(const ScenBaseForce& unit)
{
    ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime arrival = unit.GetArrivalTime();
    return scenario && arrival > scenario->GetStartTime() &&
           scenario->GetCurrentTime() < arrival + ZRDuration(kArrivalGraceMinutes);
}

// The capacity of the unit's own staff; quality and topHQ, where given, are
// the unit's GetStaffQuality(false) and IsTopHQ, already looked up.
CPodFloat OwnStaffCapacity(const ScenBaseForce& unit, const CPodFloat* quality, const bool* topHQ)
{
    const EstabForce* estab = unit.GetEstabForce();
    if (!estab)
        return CPodFloat(1);
    const CPodFloat s = quality ? *quality : unit.GetStaffQuality(false);
    const CPodFloat q = CPodFloat::Interpolate(s, CPodFloat(0.66), CPodFloat(1.33), 0);
    const CPodFloat c = CPodFloat::Interpolate(CommanderEfficiency(unit), CPodFloat(0.66), CPodFloat(1.33), 0);
    const CPodFloat k = CPodFloat::Interpolate(unit.GetAverageCondition(), CPodFloat(0.75), CPodFloat(1.25), 0);
    CPodFloat f = q * c * k;
    Clamp(CPodFloat(0.5), f, CPodFloat(1.5));
    CPodFloat capacity(CPodFloatToInt(Max(CPodFloat(1.0), CPodFloat(estab->GetStaffCapacity()) * f)));
    if (!ScenarioDocument::CurrentIsEditor() && ScenarioDocument::CurrentIsGame() &&
        (topHQ ? *topHQ : IsTopHQ(unit)))
        capacity = capacity * 2;
    return capacity;
}

} // namespace

CPodFloat ScenBaseForce::GetStaffCapacity(const ScenBaseForce* asker) const
{
    if (!asker)
        if (ScenRealForce* assigner = StaffingAssigner(*this); assigner && assigner != this)
            return assigner->GetStaffCapacity(this);
    return OwnStaffCapacity(*this, nullptr, nullptr);
}

namespace {

// What every weight of one headquarters' load reads of the headquarters.
struct StaffingHQ {
    explicit StaffingHQ(const ScenBaseForce& unit)
        : hq(&unit), real(unit.AsReal()), parent(unit.GetParentForce()), estab(unit.GetEstabForce())
    {
    }
    const ScenBaseForce* hq;
    const ScenRealForce* real;
    const ScenRealForce* parent;
    const EstabForce* estab;
};

CPodFloat StaffLoadWeightOf(const StaffingHQ& staffing, const ScenBaseForce& unit)
{
    CPodFloat w(3.0);
    if (unit.GetParentForce() == staffing.real)
        w = CPodFloat(1.0);
    else if (unit.IsBelowEither(staffing.hq, staffing.parent))
        w = CPodFloat(2.0);
    const EstabForce* hqEstab = staffing.estab;
    const EstabForce* unitEstab = unit.GetEstabForce();
    // A subordinate without establishment weighs as a direct one of no echelon.
    if (!unitEstab)
        return CPodFloat(1.0);
    if (hqEstab) {
        if (unitEstab->GetSize() <= hqEstab->GetSize())
            w = w * 2;
        else if (unitEstab->GetSize() >= hqEstab->GetSize() + 2)
            w = w / 2;
    }
    const int category = unitEstab->GetCombatClass();
    if (category != ScenBaseForce::kCategoryLine && category != ScenBaseForce::kCategoryHQ)
        w = w / 2;
    Clamp(CPodFloat(0.25), w, CPodFloat(4.0));
    return w;
}

} // namespace

CPodFloat ScenBaseForce::GetStaffLoadWeight(const ScenBaseForce* hq, const ScenBaseForce* unit)
{
    if (!hq || !unit)
        return CPodFloat();
    return StaffLoadWeightOf(StaffingHQ(*hq), *unit);
}

namespace {

// The load of GetStaffLoad; memo is the unit's StaffLoadMemo, given by a
// member that may reach it. topHQ is left as IsTopHQ where the load is above
// nothing (else it may be left false); knownTopHQ, where given, is IsTopHQ
// already looked up.
template <class Memo>
CPodFloat StaffLoadOf(const ScenBaseForce& unit, Memo* memo, bool& topHQ, const bool* knownTopHQ = nullptr)
{
    topHQ = false;
    const ScenRealForce* real = unit.AsReal();
    if (!real || !unit.GetEstabForce() || !unit.IsOnMap())
        return CPodFloat();
    const ScenForceGroup* group = real->GetOpPlanForceGroup();
    CPodFloat load;
    if (group) {
        // Many units under one headquarters each ask it in turn: the sum over its
        // children is kept while its inputs stay (taken before the walk, which
        // may load units).
        const CPodDatabase* database = unit.GetDatabase();
        Memo key;
        if (database) {
            key.groupSerial = group->GetSerial();
            key.chainRevision = ScenBaseForce::GetChainRevision();
            key.unitStamp = database->GetObjectStamp(ScenRealForce::StaticClassNumber());
            key.childrenRevision = group->GetChildrenRevision();
            key.estabChanges = ScenBaseForce::GetRealEstabChangeCount();
        }
        if (database && memo->groupSerial == key.groupSerial && memo->chainRevision == key.chainRevision &&
            memo->unitStamp == key.unitStamp && memo->childrenRevision == key.childrenRevision &&
            memo->estabChanges == key.estabChanges) {
            load = memo->childrenLoad;
        } else {
            // A headquarters staffing many units reads its own figures once.
            const StaffingHQ staffing(unit);
            for (const ScenForceNode* child : group->GetChildren())
                if (const ScenRealForce* subordinate = child->GetObject())
                    load += StaffLoadWeightOf(staffing, *subordinate);
            if (database) {
                key.childrenLoad = load;
                *memo = key;
            }
        }
    }
    // A player's top headquarters also staffs every order the player gives.
    topHQ = knownTopHQ ? *knownTopHQ : IsTopHQ(unit);
    const ScenHumanPlayer* player = topHQ ? unit.GetHumanPlayer() : nullptr;
    if (const ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr) {
        const StaffingHQ staffing(unit);
        for (const CPodIDPtr<ScenTask>& entry : plan->GetTasks()) {
            const ScenTask* task = entry.Get();
            const ScenRealForce* force = task ? task->GetForce() : nullptr;
            if (force && force != real)
                load += StaffLoadWeightOf(staffing, *force);
        }
    }
    return load;
}

} // namespace

CPodFloat ScenBaseForce::GetStaffLoad() const
{
    const ScenRealForce* real = AsReal();
    bool topHQ = false;
    return StaffLoadOf(*this, real ? &real->m_staffLoadMemo : nullptr, topHQ);
}

namespace {

// GetStaffEfficiency; memo and knownTopHQ as for StaffLoadOf.
template <class Memo>
CPodFloat StaffEfficiencyOf(const ScenBaseForce& unit, Memo* memo, const bool* knownTopHQ)
{
    // The assigner and the top headquarters' test are looked up once for the
    // quality, the load and the capacity together.
    ScenRealForce* assigner = StaffingAssigner(unit);
    const bool staffedByAssigner = assigner && assigner != &unit;
    const CPodFloat s = staffedByAssigner ? assigner->GetStaffQuality(true) : unit.GetStaffQuality(true);
    bool topHQ = false;
    const CPodFloat load = StaffLoadOf(unit, memo, topHQ, knownTopHQ);
    // No capacity is below one: most units, which staff nobody, need none
    // worked out.
    if (load <= CPodFloat(1))
        return s;
    const CPodFloat capacity =
        staffedByAssigner ? assigner->GetStaffCapacity(&unit) : OwnStaffCapacity(unit, &s, &topHQ);
    if (load <= capacity)
        return s;
    const int e = BaseForceStaffEchelonOf(unit);
    const CPodFloat limit = capacity * GetStaffOverloadLimit(e);
    if (load >= limit)
        return s * GetMinimumStaffEfficiency(e);
    const CPodFloat r = (load - capacity) / (limit - capacity);
    return s * CPodFloat::Interpolate(r, GetMinimumStaffEfficiency(e), CPodFloat(1.0), 1);
}

} // namespace

CPodFloat ScenBaseForce::GetStaffEfficiency() const
{
    const ScenRealForce* real = AsReal();
    return StaffEfficiencyOf(*this, real ? &real->m_staffLoadMemo : nullptr, nullptr);
}

CPodFloat ScenBaseForce::GetStaffEfficiency(bool topHQ) const
{
    const ScenRealForce* real = AsReal();
    return StaffEfficiencyOf(*this, real ? &real->m_staffLoadMemo : nullptr, &topHQ);
}

ZRDuration ScenBaseForce::GetUnitOrdersDelay(bool noRandom) const
{
    DelayFactors factors;
    if (!GetDelayFactors(*this, factors) || ArrivedWithinTheHour(*this))
        return ZRDuration(0);
    const EstabForce* estab = GetEstabForce();
    const int e = BaseForceStaffEchelonOf(*this);
    const CPodFloat movement = estab->UsesMotorisedMovement() ? CPodFloat(1.0) : CPodFloat(1.33);
    const CPodFloat multiplier =
        DelayMultiplier(CommanderEfficiency(*this), GetStaffEfficiency(), GetAverageCondition(), e, noRandom);
    return WholeMinutes(BaseForceStaffMinutes(GetOrdersDelayTimeForEchelon(e)) * factors.scenario * factors.side * movement *
                        multiplier);
}

ZRDuration ScenBaseForce::GetInheritedOrdersDelay(bool noRandom) const
{
    const ScenRealForce* real = AsReal();
    DelayFactors factors;
    if (!real || !real->IsInPlayerPlan() || !GetDelayFactors(*this, factors) || ArrivedWithinTheHour(*this))
        return ZRDuration(0);
    const ScenSide* side = GetSide();
    const ScenRealForce* top = side ? side->GetOnMapRootForce() : nullptr;
    if (!top)
        return ZRDuration(0);
    CPodFloat f(1.0);
    const int d = BaseForceStaffEchelonOf(*this) - BaseForceStaffEchelonOf(*top);
    if (IsLineOrHQ(*this) == IsLineOrHQ(*top) && d >= 2)
        f = CPodFloat(1) - Min(CPodFloat(0.5), CPodFloat(0.1) * (d - 1));
    // The top's delay already holds both factors; they are applied again.
    return WholeMinutes(BaseForceStaffMinutes(top->GetUnitOrdersDelay(noRandom)) * factors.scenario * factors.side * f);
}

ZRDuration ScenBaseForce::GetForceOrdersDelay(ScenForceGroup* group, CPodFloat levelFactor, bool noRandom) const
{
    DelayFactors factors;
    if (!GetDelayFactors(*this, factors))
        return ZRDuration(0);
    CPodFloat recency(1.0);
    if (ArrivedWithinTheHour(*this)) {
        const uint32_t since = (ScenScenario::Get()->GetCurrentTime() - GetArrivalTime()).GetMinutes();
        recency = CPodFloat::Interpolate(CPodFloat(static_cast<int>(since)) / CPodFloat(60), CPodFloat(0),
                                         CPodFloat(1.0), 0);
        if (recency == CPodFloat())
            return ZRDuration(0);
    }
    const ScenRealForce* real = AsReal();
    ScenForceGroup* g = group ? group : (real ? real->GetOpPlanForceGroup() : nullptr);
    const ScenRealForce* head = g ? g->GetRootForce() : nullptr;
    const ScenBaseForce& h = head ? static_cast<const ScenBaseForce&>(*head) : *this;
    const int e = BaseForceStaffEchelonOf(h);
    ZRDuration delay = h.GetUnitOrdersDelay(noRandom);
    if (!head || !ScenarioDocument::CurrentIsGame())
        return delay;

    int n = GetLevels(*g);
    if (levelFactor != CPodFloat(1.0))
        n = std::min(n, std::max(1, CPodFloatToInt((CPodFloat(n) + CPodFloat(0.5)) * levelFactor)));
    const ForceGroupValues* values = g->GetValues();
    const CPodFloat multiplier =
        DelayMultiplier(values->commanderEfficiency, values->staffEfficiency, values->condition, e, noRandom);
    CPodFloat movement(1.0);
    const CPodFloat motorised = values->GetMotorisedProportion();
    if (motorised < CPodFloat(1.0))
        movement = CPodFloat::Interpolate(motorised, CPodFloat(1.0), CPodFloat(1.33), 1);
    for (int i = BaseForceStaffEchelonOf(*this) + 1; n > 0 && i <= kLastEchelon; ++i, --n)
        delay += WholeMinutes(BaseForceStaffMinutes(GetOrdersDelayTimeForEchelon(i)) * factors.scenario * factors.side * recency *
                              movement * multiplier);
    return delay;
}

void ScenBaseForce::ReadOrdersDelayValues() const
{
    // Both delays are nothing without the factors or within the hour of
    // arrival; the force delay reads the values only of a group with a head.
    DelayFactors factors;
    if (!ScenarioDocument::CurrentIsGame() || !GetDelayFactors(*this, factors) || ArrivedWithinTheHour(*this))
        return;
    const ScenRealForce* real = AsReal();
    ScenForceGroup* group = real ? real->GetOpPlanForceGroup() : nullptr;
    if (!group || !group->GetRootForce())
        return;
    const uint32_t inherited = GetInheritedOrdersDelay(true).GetMinutes();
    if (GetUnitOrdersDelay(true).GetMinutes() + inherited > 0)
        group->GetValues();
}

ZRDateTime ScenBaseForce::GetArrivalTime() const
{
    const ScenRealForce* real = AsReal();
    return real ? real->GetDate(ScenRealForce::kArrival) : ZRDateTime(0);
}

void ScenBaseForce::SetArrivalTime(const ZRDateTime& time)
{
    if (ScenRealForce* real = AsReal())
        real->SetDate(ScenRealForce::kArrival, time);
    SetChanged();
}
