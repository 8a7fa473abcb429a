// How a unit fares after combat: it stands, carries on a retreat or rout,
// starts one, recovers where it is when it cannot get away, or gives up.
#include <algorithm>
#include <cstdint>

#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/RatingBandTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"

namespace {

// These numbers are compared by size as well as for equality, so their order matters.
// ReactToCombat reads 1 or less as not yet falling back, and it raises a unit that cannot move
// towards 4 or 5 with "less than" tests. Renumbering would change both.
constexpr int kHalted = 1;
constexpr int kCombatRetreating = 2;
constexpr int kDoctrineCombatRouting = 3;
constexpr int kRetreatRecovery = 4;
constexpr int kDoctrineCombatRoutRecovery = 5;
constexpr int kWimpBand = 4;

int DoctrineCombatCategoryOf(const ScenBaseForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    return type ? type->GetCombatClass() : 0;
}

// Engaged in the last 3 minutes under more than a trickle of direct fire.
bool IsUnderFire(const ScenRealForce& unit, const ZRDateTime& now)
{
    // Both tests are strict, so an engagement exactly 3 minutes old or a pressure of exactly 0.05
    // does not count.
    return unit.GetLastEngagedTime() > now - ZRDuration(3) && unit.GetDirectFirePressure() > CPodFloat(0.05);
}

} // namespace

CPodFloat TaskDoctrine::RandomBetween(CPodFloat low, CPodFloat high)
{
    return low + ZRRandom::DrawScaled(high - low);
}

void TaskDoctrine::ReactToCombat(ScenTask& task, int32_t threatDistance, bool newMinute) const
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario)
        return;
    const ZRDateTime now = scenario->GetCurrentTime();
    const int rout = unit->GetRoutStatus();
    const int category = DoctrineCombatCategoryOf(*unit);
    const bool isStatic = category == ScenBaseForce::kCategoryStatic;

    const bool broken = rout == kDoctrineCombatRouting || rout == kDoctrineCombatRoutRecovery;
    const bool fallingBack = rout == kCombatRetreating || rout == kRetreatRecovery;
    // Units routing or recovering from a rout are tested for surrender only when a new minute
    // starts, but a base or static unit in retreat or retreat recovery is tested on every call. A
    // result of 2 means it fights on; any other result ends the reaction here.
    if ((newMinute && broken) || (fallingBack && (category == ScenBaseForce::kCategoryBase || isStatic))) {
        if (TestSurrender(task, threatDistance) != 2)
            return;
    }
    // The lowest aggression band retreats before morale is looked at, so no morale draw is spent.
    // Units already falling back and static ones go on to the full test.
    if (AggressionBands.FindBand(task.GetAggression()) == kWimpBand && rout <= kHalted && !isStatic) {
        StartRetreat(task, kCombatRetreating, 0);
        return;
    }

    // From here w is the unit's will to hold: morale times a random factor between 0.75 and 1.25.
    // Morale of 0.8 gives about 0.6 to 1.0, either side of the 0.8 needed to stand.
    CPodFloat w =
        unit->GetMorale() * CPodFloat::Interpolate(ZRRandom::Draw(), CPodFloat(0.75), CPodFloat(1.25), 0);
    const CPodFloat losses = unit->GetRecentCasualties();
    const EstabForce* type = unit->GetEstabForce();
    const CPodFloat established(type ? type->GetPersonnel() : 0);
    // Headcount before the losses, capped at the establishment. Without an establishment entry it
    // is 0, which skips the scaling below and avoids a division by zero.
    const CPodFloat base = Min(established, CPodFloat(unit->GetPersonnel()) + losses);
    if (losses > CPodFloat() && base > CPodFloat()) {
        const CPodFloat share = losses / base;
        // Losing 10% of the base gives 0.25 + 0.75 * (1 - 0.5) = 0.625 of the will; from 20%
        // upwards the factor stays at its floor of 0.25.
        w = w * (CPodFloat(0.25) + CPodFloat(0.75) * (CPodFloat(1) - Min(CPodFloat(1), CPodFloat(5) * share)));
    }
    if (threatDistance <= 0)
        w = w - CPodFloat(0.1);
    else if (threatDistance > 2000)
        w = w + CPodFloat(0.1);
    const bool underFire = IsUnderFire(*unit, now);
    const bool noFuel = unit->IsFuelBelow(CPodFloat());

    const auto stand = [&] {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    // A reroute starts the rout afresh by itself, so the ordinary move action follows only when no
    // reroute was made.
    const auto carryOnRout = [&] {
        if (!TryRerouteRout(task))
            StartMoveAction(task);
    };

    // Good will does not turn round a unit already on the move: a rout or retreat is carried on,
    // and only the others stand. Lack of fuel is tested first because such a unit cannot carry on
    // moving, whatever its status.
    if (w > CPodFloat(0.8)) {
        if (noFuel) {
            CreateDefendEvent(task);
            HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
        } else if (rout == kDoctrineCombatRouting) {
            carryOnRout();
        } else if (rout == kCombatRetreating) {
            StartMoveAction(task);
        } else {
            stand();
            HastenSuperiorReassessment(unit, nullptr, CPodFloat(0.5));
        }
        return;
    }

    if (isStatic || noFuel) {
        // It cannot get away: it recovers where it stands.
        UnitActionHistory* history = unit->GetActionHistory();
        // The status is only ever raised here. With w at 0.5 a routing unit goes from 3 to 4,
        // while one at 5 stays there; the history gets an entry only when the status changes.
        if (w > CPodFloat(0.3)) {
            if (rout < kRetreatRecovery) {
                if (history)
                    history->AddAction(now, 10);
                unit->SetRoutStatus(kRetreatRecovery);
            }
        } else if (rout < kDoctrineCombatRoutRecovery) {
            if (history)
                history->AddAction(now, 11);
            unit->SetRoutStatus(kDoctrineCombatRoutRecovery);
        }
        // Added on every pass through this branch, even when the status stays the same, up to a
        // ceiling of 1.
        unit->SetSuppression(Min(CPodFloat(1), unit->GetSuppression() + CPodFloat(0.3)));
        // A unit with no men left counts as having lost the most.
        int32_t percent = 50;
        // The raw value carries 12 fractional bits, which the shift removes after the division.
        // Losses of 10 with 80 men left are 40960 raw: 40960 * 100 / 80 = 51200, and shifted this
        // is 12 percent. The 64-bit product keeps heavy losses from overflowing.
        if (unit->GetPersonnel() > 0)
            percent = int32_t(std::clamp<int64_t>(
                (int64_t(losses.GetRaw()) * 100 / unit->GetPersonnel()) >> 12, 0, 50));
        // The wait runs from 10 minutes at 0 percent to 260 at the cap of 50; 12 percent gives 70.
        ScheduleRoutRecovery(task, ZRDuration(uint32_t(percent * 5 + 10)));
        if (!noFuel)
            BurnStandingFuel(*unit);
        CreateDefendEvent(task);
        return;
    }

    // Middling will. A rout is not softened into a retreat, and a recovering unit may stand only
    // when not under fire. Under fire it retreats again, as does a unit that was not falling back
    // at all.
    if (w > CPodFloat(0.3)) {
        if (rout == kDoctrineCombatRouting)
            carryOnRout();
        else if (rout == kCombatRetreating)
            StartMoveAction(task);
        else if ((rout == kRetreatRecovery || rout == kDoctrineCombatRoutRecovery) && !underFire)
            stand();
        else
            StartRetreat(task, kCombatRetreating, 0);
    } else if (w > CPodFloat(0.1)) {
        // Low will turns a retreat, or a recovery from one, into a rout. Only a unit recovering
        // from a rout and not under fire still stands; at 0.1 or less even that one runs.
        if (rout == kDoctrineCombatRouting)
            carryOnRout();
        else if (rout == kDoctrineCombatRoutRecovery && !underFire)
            stand();
        else
            StartRetreat(task, kDoctrineCombatRouting, 0);
    } else if (rout == kDoctrineCombatRouting) {
        carryOnRout();
    } else {
        StartRetreat(task, kDoctrineCombatRouting, 0);
    }
}

// Returns 2 when nothing is given up, which includes any threat beyond 500, a missing unit and a
// fraction of zero. Otherwise the result is what Surrender returns.
int TaskDoctrine::TestSurrender(ScenTask& task, int32_t threatDistance)
{
    ScenRealForce* unit = task.GetForce();
    if (!unit || threatDistance > 500)
        return 2;
    const CPodFloat fraction = GetSurrenderFraction(*unit, threatDistance);
    if (fraction > CPodFloat())
        return unit->Surrender(fraction);
    return 2;
}

CPodFloat TaskDoctrine::GetSurrenderFraction(const ScenBaseForce& unit, int32_t threatDistance)
{
    // Both limits must be met: a large unit at low strength, or a tiny one at good strength, goes
    // on to the draw. A result of 1 gives up the whole unit.
    if (unit.GetStrength() < CPodFloat(0.075) && unit.GetPersonnel() < 15)
        return CPodFloat(1);
    if (unit.GetEquipmentProportion() <= CPodFloat(0.075))
        return CPodFloat(1);
    // The nearer the threat, the larger the share; a distance of exactly 100 or 250 falls in the
    // farther band. One draw is made in each case.
    CPodFloat fraction = threatDistance < 100   ? RandomBetween(CPodFloat(0.02), CPodFloat(0.04))
                         : threatDistance < 250 ? RandomBetween(CPodFloat(0.01), CPodFloat(0.03))
                                                : RandomBetween(CPodFloat(0.0), CPodFloat(0.02));
    const int category = DoctrineCombatCategoryOf(unit);
    const int rout = unit.GetRoutStatus();
    // A base at distance 50 that draws 0.03 ends at 0.06 before the condition factor. A static
    // unit gets its 1.5 only when routing or recovering from a rout, not when retreating.
    if (category == ScenBaseForce::kCategoryBase)
        fraction = fraction * CPodFloat(2);
    else if (category == ScenBaseForce::kCategorySupport)
        fraction = fraction * CPodFloat(1.5);
    else if (category == ScenBaseForce::kCategoryStatic && (rout == kDoctrineCombatRouting || rout == kDoctrineCombatRoutRecovery))
        fraction = fraction * CPodFloat(1.5);
    fraction = fraction * unit.GetConditionFactor();
    return std::clamp(fraction, CPodFloat(0), CPodFloat(1));
}

// Returns true only when a new rout has been started, so the caller knows not to add a move.
// Without recent fire there is no reroute and no draw.
bool TaskDoctrine::TryRerouteRout(ScenTask& task)
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario || !IsUnderFire(*unit, scenario->GetCurrentTime()))
        return false;
    const ZRPoint<int32_t> here = unit->GetLocation();
    const ZRPoint<int32_t> destination = unit->GetStoredPoint();
    const int facing = ScenBaseForce::GetFacingSector(unit->GetFacing());
    const int toward = ScenBaseForce::GetFacingSector(here.AngleTo(destination));
    // Directions fall into eight sectors that wrap round, so a difference of 7 is as close as 1:
    // sectors 0 and 7 are neighbours. Facing the destination reroutes at chance 1, a neighbouring
    // sector at 0.5, anything wider not at all.
    const int apart = std::abs(facing - toward) % 8;
    const CPodFloat chance = apart == 0 ? CPodFloat(1) : apart == 1 || apart == 7 ? CPodFloat(0.5) : CPodFloat(0);
    if (!(ZRRandom::Draw() < chance))
        return false;
    const TaskDoctrine* doctrine = GetForTask(task);
    if (!doctrine)
        return false;
    // Passes the distance still to go to the stored destination, where ReactToCombat passes 0 for
    // a fresh rout.
    doctrine->StartRetreat(task, kDoctrineCombatRouting, here.DistanceTo(destination));
    return true;
}
