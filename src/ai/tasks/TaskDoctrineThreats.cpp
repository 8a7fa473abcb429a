// A unit's answer to the enemy it sees while it carries out its task: pinned,
// surprised, stopping for danger ahead, opening fire, or halting at close
// quarters.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/CodeTable.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/EstabForce.h"
#include "foundation/base/ScratchVector.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Decides how a unit answers the enemy contacts it can see, and reports true when it has acted.
// RespondToThreats gathers the contacts, rolls for surprise, then tries pinning, danger on the
// route, opening fire and close contact, in that order, with shortcuts for static, surprised and
// routed units. EngageThreats picks a target by weighted chance and creates the fire event, or may
// halt the unit instead. Many outcomes rest on random draws, so the same situation can end
// differently.
constexpr int kThreatsHalted = 1;
constexpr int kThreatsRetreating = 2;
constexpr int kDoctrineThreatsRouting = 3;
constexpr int kThreatsRetreatRecovery = 4;
constexpr int kDoctrineThreatsRoutRecovery = 5;
constexpr int kDoctrineThreatsHard = 0;
constexpr int kDoctrineThreatsSoft = 2;
constexpr int kDoctrineThreatsArtillery = 2;
constexpr int32_t kDoctrineThreatsNoLimit = 99999;

bool IsWithin(const ZRDateTime& time, const ZRDateTime& now, uint32_t minutes)
{
    // The limit itself counts as within: with one minute at 10:00, 9:59 passes and 9:58 does not.
    // A time later than now passes too.
    return !(time < now - ZRDuration(minutes));
}

int DoctrineThreatsTargetClassOf(const ScenBaseForce& force)
{
    const EstabForce* type = force.GetEstabForce();
    // A force with no establishment record counts as soft, which makes the surprise test use the
    // anti-personnel range.
    return type ? type->GetTargetClass() : kDoctrineThreatsSoft;
}

// How far the unit's fire of the kind (1 anti-armour, 2 anti-personnel) reaches.
struct GroupRanges {
    // Zero is the default reach, so without group values every contact at a positive gap counts as
    // out of range.
    int32_t antiPersonnel = 0;
    int32_t antiArmour = 0;
    int32_t For(int kind) const { return kind == 1 ? antiArmour : antiPersonnel; }
};

} // namespace

// True when the exposure at the point is high enough to stop for and a random draw agrees. The
// unit's own location never counts as ahead.
bool TaskDoctrine::TestThreatAhead(const ScenTask& task, const ZRPoint<int32_t>& point)
{
    const ScenRealForce* unit = task.GetForce();
    if (!unit || point == unit->GetLocation())
        return false;
    const CPodFloat rate = EstimateExposureRatio(point, *unit);
    if (!(rate > CPodFloat()))
        return false;
    const bool assault = task.GetType() == kTaskAssault;
    // A better performance rating tolerates more exposure: a rating of 0 gives 0.0025 and a rating
    // of 1 gives 0.01. An assault multiplies this by four, so the latter becomes 0.04.
    CPodFloat threshold = CPodFloat(0.005) * (CPodFloat(0.5) + CPodFloat(1.5) * GetTaskPerformanceRating(&task));
    if (assault)
        threshold = threshold * CPodFloat(4);
    if (!(rate > threshold) || EstimateFireExposureAt(point, *unit) == 0)
        return false;
    const CPodFloat q = assault ? CPodFloat(0.1) : CPodFloat(0.025);
    // Past the threshold the chance starts from 0.5 and tops out at 0.99 once the rate reaches q.
    // Outside an assault, a rate of 0.0125 is half of q and gives 0.5 + 0.245 = 0.745.
    const CPodFloat chance = CPodFloat(0.5) + CPodFloat(0.49) * Min(CPodFloat(1), rate / q);
    return ZRRandom::Draw() <= chance;
}

// Returns false when the unit should simply go on with its task. Each branch that acts returns at
// once, so the order of the tests sets their priority.
bool TaskDoctrine::RespondToThreats(ScenTask& task) const
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    ScenVisibleThreats* visible = unit ? unit->GetVisibleThreats() : nullptr;
    if (!unit || !scenario || !visible)
        return false;
    static thread_local std::vector<ScenIntelEnemyForce*> threatStore;
    ScratchVector<ScenIntelEnemyForce*> lease(threatStore);
    std::vector<ScenIntelEnemyForce*>& threats = *lease;
    // Threats without a contact are dropped; the rest keep their order, which matters later
    // because EngageThreats treats the first entry specially.
    for (const ScenUnitThreat& threat : visible->GetThreats())
        if (ScenIntelEnemyForce* contact = threat.GetContact())
            threats.push_back(contact);
    if (threats.empty())
        return false;

    const ZRPoint<int32_t> here = unit->GetLocation();
    const int deployment = unit->GetDeployment();
    const int rout = unit->GetRoutStatus();
    const EstabForce* type = unit->GetEstabForce();
    const int category = type ? type->GetCombatClass() : 0;
    const int taskType = task.GetType();
    const bool assault = taskType == kTaskAssault;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRDateTime engaged = unit->GetLastEngagedTime();
    const CPodFloat performance = GetTaskPerformanceRating(&task);
    const CPodFloat suppression = unit->GetSuppression();
    const int32_t antiArmourRange = type ? type->GetAArmEffectiveRange(CPodFloat(0.5)) : 0;
    const int32_t antiPersonnelRange = type ? type->GetAPerEffectiveRange(CPodFloat(0.5)) : 0;
    const int32_t ownRadius = unit->GetEffectiveRadius();

    bool surprised = false;
    // Only a moving or assaulting unit can be surprised, and only by a contact ahead of its
    // heading.
    if (taskType == kTaskMove || assault) {
        CPodFloat heading = task.GetRouteFacing();
        // A retreating or routing unit looks towards its stored point rather than along the route.
        // With no such point, or when already standing on it, there is no bearing to take, so its
        // facing is used.
        if (rout == kThreatsRetreating || rout == kDoctrineThreatsRouting) {
            const ZRPoint<int32_t> destination = unit->GetStoredPoint();
            heading = destination.IsNull() || destination == here ? unit->GetFacing() : here.AngleTo(destination);
        } else if (rout == kThreatsRetreatRecovery || rout == kDoctrineThreatsRoutRecovery) {
            heading = unit->GetFacing();
        }
        static constexpr double kRoutSurprise[] = {1.0, 1.5, 2.0, 3.0, 2.0, 3.0};
        for (const ScenIntelEnemyForce* threat : threats) {
            const ZRPoint<int32_t> there = threat->GetLocation();
            const int targetClass = DoctrineThreatsTargetClassOf(*threat);
            const int32_t range = targetClass == kDoctrineThreatsHard   ? antiArmourRange
                                  : targetClass == kDoctrineThreatsSoft ? antiPersonnelRange
                                                         : std::max(antiArmourRange, antiPersonnelRange);
            // The reach is at least 100, so a unit with little or no effective range can still be
            // surprised close up.
            const int32_t reach = std::max<int32_t>(100, range);
            if (!(here.DistanceTo(there) < ownRadius + threat->GetEffectiveRadius() + reach) ||
                !IsTargetAhead(heading, here, there))
                continue;
            // Good performance lowers the chance and suppression cancels that benefit. With
            // performance 0.8 and suppression 0.5 the base is 1 - 0.4 = 0.6; a retreating unit
            // doubles it to 1.2, which is cut to 0.95. Each contact in reach has its own draw, so
            // several contacts make surprise more likely.
            const CPodFloat chance =
                std::clamp((CPodFloat(1) - performance * (CPodFloat(1) - suppression)) * ByCode(kRoutSurprise, rout),
                           CPodFloat(0.05), CPodFloat(0.95));
            if (ZRRandom::Draw() < chance) {
                surprised = true;
                break;
            }
        }
    }

    static constexpr double kEngageChance[] = {1.0, 1.0, 0.3, 0.1, 0.8, 0.4};
    // Drawn once and shared by every attempt to open fire below, so a unit that fails here does
    // not get a second try further down.
    const bool mayEngage = !(ZRRandom::Draw() > ByCode(kEngageChance, rout));

    // Static units leave here, before any of the surprise, pinning or retreat handling.
    if (category == ScenBaseForce::kCategoryStatic)
        return mayEngage && EngageThreats(task, threats);

    const auto standAndDefend = [&] {
        BurnStandingFuel(*unit);
        CreateDefendEvent(task);
    };
    if (rout != 0 || surprised) {
        // The halt comes before the attempt to fire, so a surprised unit stops even if it then
        // engages. A unit already in a rout state is not halted here.
        if (surprised && rout == 0)
            HaltUnit(task, false, CPodFloat());
        if (mayEngage && EngageThreats(task, threats))
            return true;
        // A unit still retreating or routing that was not surprised keeps going; the halted and
        // recovering ones stand and defend.
        if (!surprised && rout != kThreatsHalted && rout != kThreatsRetreatRecovery && rout != kDoctrineThreatsRoutRecovery)
            return false;
        standAndDefend();
        return true;
    }

    if (deployment == 0) {
        const auto aimPoint = [&] {
            return task.HasRoute() ? task.GetRouteNextLocation() : ZRPoint<int32_t>::Null();
        };
        // Fire within the last minute leads to the pinning tests; the look at the route ahead is
        // made only when there was none.
        if (IsWithin(engaged, now, 1)) {
            const bool antiArmourFire = IsWithin(unit->GetDate(ScenRealForce::kLastAArmFireReceived), now, 1);
            const bool antiPersonnelFire = IsWithin(unit->GetDate(ScenRealForce::kLastAPerFireReceived), now, 1);
            // Gives back the factor that matches the choice made, for the caller to pass to
            // HastenReassessment.
            const auto fallBackOrHold = [&](bool retreat, CPodFloat retreatFactor, CPodFloat holdFactor) {
                if (retreat) {
                    StartRetreat(task, kThreatsRetreating, 0);
                    return retreatFactor;
                }
                standAndDefend();
                HaltUnit(task, false, CPodFloat());
                return holdFactor;
            };
            if ((antiArmourFire || antiPersonnelFire) && TestPinnedByFire(task, nullptr)) {
                // The exposure here is halved before the comparison, so moving on must cut it by
                // more than half. With 0.04 here the bar is 0.02: a next point at 0.015 lets the
                // unit carry on, one at 0.03 leaves it pinned.
                const CPodFloat hereRate = CPodFloat::FromRaw(EstimateExposureRatio(here, *unit).GetRaw() / 2);
                if (hereRate > CPodFloat()) {
                    const ZRPoint<int32_t> aim = aimPoint();
                    if (!aim.IsNull() && EstimateExposureRatio(aim, *unit) < hereRate)
                        return false;
                    // A unit without an establishment record is given size 5 and so the middle
                    // factor.
                    const int echelon = type ? type->GetSize() : 5;
                    const CPodFloat factor = echelon <= 2 ? CPodFloat(0.35) : echelon <= 5 ? CPodFloat(0.5)
                                                                                           : CPodFloat(0.67);
                    // Both factors are the same here, so the return value is not needed. Retreat
                    // requires recent anti-armour fire and is ruled out in an assault.
                    fallBackOrHold(unit->MayFallBack() && antiArmourFire && !assault, factor, factor);
                    HastenReassessment(unit, factor);
                    return true;
                }
            }
            if (IsWithin(unit->GetDate(ScenRealForce::kLastBombarded), now, 1) &&
                TestPinnedByBombardment(task, nullptr)) {
                const CPodFloat factor = fallBackOrHold(unit->MayFallBack() && antiArmourFire && !assault,
                                                        CPodFloat(0.5), CPodFloat(0.75));
                HastenReassessment(unit, factor);
                return true;
            }
            if (IsWithin(unit->GetDate(ScenRealForce::kLastAirStrike), now, 1) &&
                TestPinnedByAirAttack(task, nullptr)) {
                // Under air attack the only condition for retreat is MayFallBack; neither
                // anti-armour fire nor an assault changes the choice.
                const CPodFloat factor = fallBackOrHold(unit->MayFallBack(), CPodFloat(0.75), CPodFloat(0.85));
                HastenReassessment(unit, factor);
                return true;
            }
        } else if (task.HasRoute()) {
            const ZRPoint<int32_t> aim = aimPoint();
            if (!aim.IsNull() && aim != here && TestThreatAhead(task, aim)) {
                standAndDefend();
                HaltUnit(task, false, CPodFloat());
                HastenReassessment(unit, CPodFloat(0.9));
                return true;
            }
        }
    }

    if (mayEngage && EngageThreats(task, threats)) {
        HastenReassessment(unit, CPodFloat(0.9));
        return true;
    }

    ScenIntelEnemyForce* nearest = visible->GetNearestActiveContact();
    // Contact is close when the edges of the two forces are at most 50 apart: with radii of 100
    // and 150, a distance of 300 still counts and 301 does not.
    if (!nearest || ownRadius + nearest->GetEffectiveRadius() + 50 < here.DistanceTo(nearest->GetLocation()))
        return false;
    CPodFloat factor(0.85);
    MapTerrainTable* table = scenario->GetTerrainTable();
    // Falling back needs mostly covered ground around the unit and a nearest enemy whose
    // deployment is above 1; otherwise the unit holds where it is.
    if (unit->MayFallBack() && table && table->IsMostlyCover(here, std::max<int32_t>(100, ownRadius)) &&
        nearest->GetDeployment() > 1 && !assault) {
        StartRetreat(task, kThreatsRetreating, 0);
        factor = CPodFloat(0.75);
    } else {
        standAndDefend();
        // Two identical locations give no usable bearing, so the unit then halts without being
        // told which way to face.
        if (nearest->GetLocation() == here)
            HaltUnit(task, false, CPodFloat());
        else
            HaltUnit(task, true, here.AngleTo(nearest->GetLocation()));
    }
    HastenReassessment(unit, factor);
    return true;
}

// Returns true when a fire event was created or the unit was halted to defend. Contacts at zero
// gap are tried first, then up to three others are drawn by score.
bool TaskDoctrine::EngageThreats(ScenTask& task, const std::vector<ScenIntelEnemyForce*>& threats)
{
    ScenRealForce* unit = task.GetForce();
    ScenScenario* scenario = ScenScenario::Get();
    if (!unit || !scenario || threats.empty())
        return false;
    const ZRDateTime now = scenario->GetCurrentTime();
    const ZRPoint<int32_t> here = unit->GetLocation();
    const int32_t ownRadius = unit->GetEffectiveRadius();
    const EstabForce* type = unit->GetEstabForce();
    const int category = type ? type->GetCombatClass() : 0;
    const bool assault = task.GetType() == kTaskAssault;
    const auto gap = [&](const ScenIntelEnemyForce* p) {
        // Measured edge to edge and never negative: a distance of 500 with radii of 100 and 150
        // leaves 250, and overlapping forces give 0.
        return std::max<int32_t>(0, here.DistanceTo(p->GetLocation()) - ownRadius - p->GetEffectiveRadius());
    };

    ScenRealForce* headquarters = nullptr;
    if (assault && (category == ScenBaseForce::kCategoryLineSupport ||
                    (category == ScenBaseForce::kCategorySupport && type && type->GetType() == kDoctrineThreatsArtillery))) {
        // Finds the closest superior that has an attack or probe mission. It stays null for units
        // that are not assaulting in a support role, which turns off the hastening below.
        for (ScenRealForce* up = unit->GetSuperForce(); up; up = up->GetSuperForce())
            if (up->HasMissionTaskOfType(kTaskAttack) || up->HasMissionTaskOfType(kTaskProbe)) {
                headquarters = up;
                break;
            }
    }

    GroupRanges ranges;
    // Starts without a practical limit, so a restricted task whose group has no values is not held
    // back by range.
    GroupRanges limits{kDoctrineThreatsNoLimit, kDoctrineThreatsNoLimit};
    ScenForceGroup* group = task.GetForceGroup();
    if (const ForceGroupValues* values = group ? group->GetValues() : nullptr) {
        ranges.antiPersonnel = values->GetAntiPersonnelPeakFractionRange(CPodFloat(1));
        ranges.antiArmour = values->GetAntiArmourPeakFractionRange(CPodFloat(1));
    }
    const bool restricted = task.IsArtyDirectSupportOnly();
    if (restricted) {
        const ScenTask* own = &task;
        // In a formation move the limits come from the group of the objective task, not from that
        // of the task at hand.
        if (ScenMissionPlan* plan = task.GetMissionPlan(); plan && plan->IsFormationMove())
            if (ScenTask* objective = plan->GetObjectiveTask())
                own = objective;
        ScenForceGroup* ownGroup = own->GetForceGroup();
        if (const ForceGroupValues* values = ownGroup ? ownGroup->GetValues() : nullptr) {
            limits.antiPersonnel = values->GetAntiPersonnelFalloffRange(CPodFloat());
            limits.antiArmour = values->GetAntiArmourFalloffRange(CPodFloat());
        }
    }

    MapTerrainTable* table = scenario->GetTerrainTable();
    const int32_t pictureLimit = std::max(200, table ? table->GetCellSize() : 0);
    // Fire at the real unit when the picture is close to it, else at the
    // reported place.
    const auto fireAt = [&](ScenIntelEnemyForce* p) {
        int status = 0;
        ScenRealForce* real = p->GetRealForce();
        // Once the real unit is within the limit, the reported place is not tried as a fallback:
        // if direct fire at the real unit is not possible, the shot is refused.
        if (real && (p->GetLocation() - real->GetLocation()).IsShorterThan(pictureLimit)) {
            if (CanDirectFire(task, status, real, real->GetLocation())) {
                CreateFireEvent(task, real, p->GetNextLocation(), CPodFloat(1));
                return true;
            }
            return false;
        }
        if (CanDirectFire(task, status, nullptr, p->GetNextLocation())) {
            CreateFireEvent(task, nullptr, p->GetNextLocation(), CPodFloat(1));
            return true;
        }
        return false;
    };

    for (ScenIntelEnemyForce* p : threats) {
        const int32_t d = gap(p);
        if (d != 0)
            continue;
        // The effectiveness call is made only for the kind of fire, since its result is ignored
        // for contacts this close.
        int kind = 2;
        GetFireEffectivenessAtRange(*unit, *p, kind);
        if (headquarters && ranges.For(kind) >= d)
            HastenSuperiorReassessment(unit, headquarters, CPodFloat(0.01));
        if (fireAt(p))
            return true;
    }

    const int rout = unit->GetRoutStatus();
    const bool firedLately = IsWithin(unit->GetDate(ScenRealForce::kLastFired), now, 1);
    const bool underFireLately = IsWithin(unit->GetDate(ScenRealForce::kLastAArmFireReceived), now, 1) ||
                                 IsWithin(unit->GetDate(ScenRealForce::kLastAPerFireReceived), now, 1);
    // Common multiplier for all scores, raised by recent fighting and adjusted for the task. A
    // halted unit that has just fired and been fired on while moving reaches 2 x 1.25 x 1.5 x 2 =
    // 7.5, which is cut back to 2.
    CPodFloat g(1);
    if (rout == kThreatsHalted)
        g = g * CPodFloat(2);
    if (firedLately)
        g = g * CPodFloat(1.25);
    if (underFireLately)
        g = g * CPodFloat(1.5);
    switch (task.GetType()) {
    case kTaskMove:
    case kTaskAssault:
    case kTaskFire:
        g = g * CPodFloat(2);
        break;
    case kTaskBombard:
    case kTaskOnCallSupport:
        if (task.IsSupportCommitted())
            g = g * CPodFloat(0.85);
        break;
    case kTaskWithdraw:
    case kTaskRest:
        g = g * CPodFloat(0.5);
        break;
    default:
        break;
    }
    g = std::clamp(g, CPodFloat(0.1), CPodFloat(2));

    const ZRDateTime engaged = unit->GetLastEngagedTime();
    const bool engagedLately = IsWithin(engaged, now, 5);
    struct Candidate {
        ScenIntelEnemyForce* threat;
        CPodFloat score;
    };
    // At most three are drawn.
    std::array<Candidate, 3> candidates{};
    size_t drawn = 0;
    ScenIntelEnemyForce* target = nullptr;
    bool hastenDue = false;
    int32_t firstGap = kDoctrineThreatsNoLimit;
    CPodFloat firstEffect;
    // Stops after three successful draws, so contacts later in the list may not be looked at.
    for (size_t index = 0; index < threats.size() && drawn < candidates.size(); ++index) {
        ScenIntelEnemyForce* p = threats[index];
        if (p->GetLastSeenTime() < now - ZRDuration(5))
            continue;
        const int32_t d = gap(p);
        if (restricted && IsWithin(engaged, now, 10)) {
            const ScenRealForce* real = p->GetRealForce();
            if (d > limits.antiPersonnel || (real && real->MayFallBack() && d > limits.antiArmour))
                continue;
        }
        int kind = 2;
        const CPodFloat effect = GetFireEffectivenessAtRange(*unit, *p, kind);
        if (headquarters && assault && ranges.For(kind) >= d)
            hastenDue = true;
        // Kept for the halt decision at the end. If the first contact was skipped as stale or
        // beyond the limits, the effect stays at zero and that halt cannot happen.
        if (index == 0) {
            firstGap = d;
            firstEffect = effect;
        }
        if (!(effect > CPodFloat()))
            continue;
        const CPodFloat clamped = std::clamp(effect, CPodFloat(0), CPodFloat(1));
        // With effect 0.5, g at 1 and confidence 0.6 this is 0.505 x 0.8 = 0.404. If the contact
        // is moving and within range at a gap of 200, the score then rises to 0.505.
        CPodFloat score = (CPodFloat(0.01) + CPodFloat(0.99) * clamped) * g *
                          (CPodFloat(0.5) + CPodFloat(0.5) * std::clamp(p->GetConfidence(), CPodFloat(0), CPodFloat(1)));
        // Out-of-range contacts stay possible but are much less likely, above all when the unit
        // was engaged in the last five minutes.
        if (ranges.For(kind) < d)
            score = score * (engagedLately ? CPodFloat(0.1) : CPodFloat(0.5));
        else if (d < 100)
            score = score * CPodFloat(2);
        switch (p->GetCurrentTaskType()) {
        case kTaskMove:
            score = score * CPodFloat(1.25);
            break;
        case kTaskAssault:
        case kTaskCrossRiverAssault:
            score = score * CPodFloat(2);
            break;
        case kTaskBombard:
        case kTaskFire:
            score = score * CPodFloat(1.5);
            break;
        case kTaskOnCallSupport: {
            // The contact's own task is the real unit's, where it is known.
            const ScenRealForce* real = p->GetRealForce();
            const ScenTask* theirs = real ? real->GetCurrentTask() : nullptr;
            if (theirs && theirs->IsSupportCommitted())
                score = score * CPodFloat(1.5);
            break;
        }
        default:
            break;
        }
        // An assaulting unit in good order favours targets it can hurt: the factor climbs in steps
        // from 0.5 below an effect of 0.2 to 2 from 0.8 upwards.
        if (assault && rout == 0) {
            score = score * (effect < CPodFloat(0.2)    ? CPodFloat(0.5)
                             : effect < CPodFloat(0.35) ? CPodFloat(0.75)
                             : effect < CPodFloat(0.5)  ? CPodFloat(1)
                             : effect < CPodFloat(0.65) ? CPodFloat(1.5)
                             : effect < CPodFloat(0.8)  ? CPodFloat(1.75)
                                                        : CPodFloat(2));
        }
        if (task.GetPlanTaskType() == 11)
            score = score * CPodFloat(3);
        // The score doubles as the chance of being drawn, so it must stay within 0.01 and 1.
        score = std::clamp(score, CPodFloat(0.01), CPodFloat(1));
        if (ZRRandom::Draw() <= score) {
            // A lone contact needs no weighing against others.
            if (threats.size() == 1) {
                target = p;
                break;
            }
            candidates[drawn++] = {p, score};
        }
    }
    if (!target && drawn == 1) {
        target = candidates[0].threat;
    } else if (!target && drawn > 1) {
        CPodFloat sum;
        for (size_t c = 0; c < drawn; ++c)
            sum = sum + candidates[c].score;
        // Picks among the drawn contacts in proportion to their scores. With 0.2, 0.3 and 0.5 and
        // a pick of 0.45, the running total passes it at the second, 0.5. If no total reaches the
        // pick, the last one drawn is taken.
        const CPodFloat pick = ZRRandom::DrawScaled(sum);
        CPodFloat running;
        for (size_t c = 0; c < drawn; ++c) {
            running = running + candidates[c].score;
            if (running >= pick) {
                target = candidates[c].threat;
                break;
            }
        }
        if (!target)
            target = candidates[drawn - 1].threat;
    }
    // Done once after the loop, however many contacts were in range. The flag is set only when a
    // headquarters was found.
    if (hastenDue)
        HastenSuperiorReassessment(unit, headquarters, CPodFloat(0.01));
    if (target && fireAt(target))
        return true;

    const int taskType = task.GetType();
    // No shot was made, so decide whether to stop and defend. This needs a unit in good order, an
    // effect of at least 0.5 on the first contact, and a task that is a move, an assault or not
    // yet at its location.
    if (rout != 0 || firstEffect < CPodFloat(0.5) ||
        !(taskType == kTaskAssault || taskType == kTaskMove || here != task.GetLocation()))
        return false;
    CPodFloat chance = taskType == kTaskAssault ? CPodFloat(0.7) : taskType == kTaskMove ? CPodFloat(0.8)
                                                                                          : CPodFloat(0.9);
    // The bonus depends on the unit's own type, not the enemy's, and shrinks as the first contact
    // lies further off.
    if ((type && type->GetTargetClass() == kDoctrineThreatsHard) || (type && type->GetType() == kDoctrineThreatsArtillery))
        chance = chance + (firstGap <= 300 ? CPodFloat(0.2) : firstGap <= 500 ? CPodFloat(0.15) : CPodFloat(0.1));
    // The sum may pass 1, which makes the halt certain: a moving hard unit, engaged lately, with a
    // first gap of 400 has 0.8 + 0.15 + 0.2 = 1.15.
    if (engagedLately)
        chance = chance + CPodFloat(0.2);
    if (!(ZRRandom::Draw() < chance))
        return false;
    BurnStandingFuel(*unit);
    CreateDefendEvent(task);
    HaltUnit(task, false, CPodFloat());
    // Halting counts as an answer although nothing was fired, so RespondToThreats does not go on
    // to its later tests.
    return true;
}
