// How a headquarters with several current missions weighs them: one candidate
// per mission, the missions it keeps, the share of its combat power each may
// claim, the order it cares about them in, and forces that join a mission on
// their way to another.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionCandidate.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapMovementTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Stands in for a distance when the unit has no side, and starts the searches for a minimum.
// RateMissionCandidates compares a minimum with it to see whether a nearer distance turned up.
constexpr int32_t kFar = 99999;

CPodFloat Clamped(CPodFloat value, CPodFloat low, CPodFloat high)
{
    // Clamp works in place with the value in the middle, while this wrapper takes the value first
    // and returns the result.
    Clamp(low, value, high);
    return value;
}

// Control value 4 falls in neither this group nor the next one, so it counts as not our own but
// not enemy-held either.
bool IsEnemyHeld(int control) { return control == 2 || control == 3; }
bool IsOwnGround(int control) { return control == 0 || control == 1; }

CPodFloat CommanderAggression(const ScenRealForce& unit)
{
    const ScenCommander* commander = unit.GetCommander();
    // A unit without a commander counts as having no aggression, which leads to the highest demand
    // for combat power in BuildMissionCandidates.
    return commander ? commander->GetAggression() : CPodFloat();
}

CPodFloat CommanderJudgement(const ScenRealForce& unit)
{
    const ScenCommander* commander = unit.GetCommander();
    // Zero judgement gives the widest random spread in PrioritiseMissionCandidates.
    return commander ? commander->GetJudgement() : CPodFloat();
}

// The boss task, or the objective task of a plan without one.
ScenTask* LeadTask(const ScenMissionPlan& plan)
{
    ScenTask* boss = plan.GetBossTask();
    return boss ? boss : plan.GetObjectiveTask();
}

const ForceGroupValues* OpGroupValues(const ScenRealForce& unit)
{
    // Null when the unit has no operation plan group; callers then reckon with no combat power.
    ScenForceGroup* group = unit.GetOpPlanForceGroup();
    return group ? group->GetValues(true) : nullptr;
}

bool IsHeld(const MissionCandidate& candidate, const ScenForceGroup* remainder)
{
    const ScenMissionPlan* plan = candidate.Live();
    const ScenForceGroup* total = plan ? plan->GetTotalForceGroup() : nullptr;
    // A mission is held when its forces overlap the remainder group, and an empty remainder holds
    // nothing. Held missions are exempt from release, from dropping and from the choice within a
    // link group.
    return remainder && total && remainder->HasRootForce() && total->SharesForceWith(*remainder);
}

void CurrentPlans(ScenRealForce& unit, MissionPlanRefs& plans, const MissionPlanRefs* filter)
{
    // Cleared first, so a unit without scheduling yields an empty list and not the caller's old
    // contents.
    plans.clear();
    if (ScenPlanScheduling* scheduling = unit.GetPlanScheduling())
        scheduling->GetCurrentMissionPlans(plans, filter);
}

// The weight of the victory points by where the mission lies against the
// front.
CPodFloat VictoryWeight(int32_t depth, int control, int32_t ownDistance, CPodFloat share)
{
    // Depth is the enemy distance minus our own, so zero and above means the place lies nearer to
    // our cells than to the enemy's.
    if (depth >= 0) {
        if (control == 0)
            return CPodFloat(1);
        CPodFloat lo(0.8);
        if (ownDistance > 5000)
            lo -= CPodFloat(0.05);
        if (share >= CPodFloat(0.5))
            lo -= CPodFloat(0.05);
        // The weight climbs to 0.95 at a depth of 10000. At depth 5000 with neither deduction, t
        // is 0.5 and the result is 0.8 + 0.15 * 0.5 = 0.875.
        const CPodFloat t = Min(CPodFloat(1), CPodFloat(depth) / CPodFloat(10000));
        return lo + (CPodFloat(0.95) - lo) * t;
    }
    if (control == 2)
        return CPodFloat(0.5);
    CPodFloat lo(0.6);
    if (ownDistance > 5000)
        lo -= CPodFloat(0.05);
    if (share >= CPodFloat(0.5))
        lo -= CPodFloat(0.05);
    // Beyond the front the weight falls from 0.8 towards the low bound as the depth grows more
    // negative. At -5000 with the distance deduction alone, the low bound is 0.55 and the result
    // 0.55 + 0.25 * 0.5 = 0.675.
    const CPodFloat t = Min(CPodFloat(1), CPodFloat(-depth) / CPodFloat(10000));
    return lo + (CPodFloat(0.8) - lo) * (CPodFloat(1) - t);
}

} // namespace

void CollectNearbyMissionLocations(const MissionPlanRefs& plans, const ScenMissionPlan* plan, int32_t reach,
                                   int32_t spread, std::vector<IntelCircle>& circles)
{
    // A lone plan has no neighbours, so the list stays as the caller passed it.
    if (plans.size() < 2 || !plan)
        return;
    const ScenTask* lead = LeadTask(*plan);
    if (!lead || lead->GetLocation().IsNull())
        return;
    const ZRPoint<int32_t> centre = lead->GetLocation();
    for (const CPodPtr<ScenMissionPlan>& other : plans) {
        if (!other || other.Get() == plan)
            continue;
        const ScenTask* task = LeadTask(*other);
        if (!task)
            continue;
        const ZRPoint<int32_t> point = task->GetLocation();
        const int32_t distance = centre.DistanceTo(point);
        // The radius is at most a third of the distance, so a circle never swallows the centre
        // plan's own location. With a spread of 3000, a mission 3000 away gets a radius of 1000
        // and one 4500 away gets 1500.
        if (distance <= reach)
            circles.push_back({point, std::min(spread / 2, distance / 3)});
    }
}

void BuildMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates, const MissionPlanRefs* newPlans)
{
    ScenSide* side = unit.GetSide();
    MissionPlanRefs plans;
    // Candidates are appended to the caller's list, which is not cleared here. A plan with no lead
    // task gets none, so there may be fewer candidates than plans.
    CurrentPlans(unit, plans, newPlans);
    const int n = int(plans.size());
    if (n == 0)
        return;
    const CPodFloat aggression = CommanderAggression(unit);
    const int32_t radius = 3000;
    // Up to eight missions leave ordinary priorities alone; with sixteen, a mission without
    // victory points counts at half.
    const CPodFloat nonVictoryFactor = Min(CPodFloat(1), CPodFloat(8) / CPodFloat(n));
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;

    for (const CPodPtr<ScenMissionPlan>& ref : plans) {
        ScenMissionPlan* plan = ref.Get();
        // A plan without a boss task is read through its objective.
        ScenTask* boss = plan ? LeadTask(*plan) : nullptr;
        if (!boss)
            continue;
        MissionCandidate candidate;
        candidate.plan = plan;
        // Recorded while the plan is still live, so that sorting stays stable if a later step
        // deletes it.
        candidate.planId = plan->GetObjectID();
        // Each candidate starts out chosen, and the later steps take the flag away.
        candidate.selected = true;
        candidate.location = boss->GetLocation();
        // Without a side the place reads as own ground with both distances far, which makes the
        // depth zero.
        candidate.controlValue = side ? side->GetCellControl(candidate.location) : 0;
        candidate.ownDistance = side ? side->GetNearestOwnCellDistance(candidate.location, kFar) : kFar;
        candidate.enemyDistance = side ? side->GetNearestEnemyCellDistance(candidate.location, kFar) : kFar;
        // With the enemy 8000 away and our own cells 2000 away the depth is 6000; the reverse
        // gives -6000.
        candidate.depth = candidate.enemyDistance - candidate.ownDistance;

        int32_t available = 0;
        CPodFloat share;
        if (boss->IsSideTask()) {
            if (const TaskDoctrine* doctrine = TaskDoctrine::GetForTask(*boss))
                candidate.objectiveComplete = doctrine->IsCompleteWithin(*boss, CPodFloat(10));
            if (const ScenVictoryCondition* condition = boss->GetVictoryCondition(); condition && condition->HasPoints()) {
                // A condition that has points but none remaining still marks a victory mission.
                // Its stake stays zero, so RateMissionCandidates passes it over.
                candidate.victory = true;
                available = condition->GetPointsRemaining();
                candidate.victoryPoints = available;
                // The share is the part of the remaining points that comes from occupation. The
                // test also prevents a division by zero.
                if (available != 0)
                    share = CPodFloat(condition->GetOccupationPointsRemaining()) / CPodFloat(available);
            }
        }

        std::vector<IntelCircle> circles;
        // Other missions within 4500 hand their circles to the enemy search below.
        CollectNearbyMissionLocations(plans, plan, radius * 3 / 2, radius, circles);
        if (intel) {
            std::vector<GridLoc> cells;
            intel->CollectEnemyBlocksOutside(GridLoc(candidate.location), radius, cells, circles, false, false);
            if (!cells.empty())
                intel->SumEnemyProfileAround(cells, candidate.enemyProfile, false);
        }
        // With no enemy found, both the enemy strength and the required power stay at zero.
        if (!(candidate.enemyProfile == IntelStrengthProfile())) {
            candidate.enemyStrength = candidate.enemyProfile.GetCombatPower();
            CPodFloat lo(0.33), hi(1.0);
            if (IsEnemyHeld(candidate.controlValue)) {
                lo = CPodFloat(1.5);
                hi = CPodFloat(4.5);
            } else if (candidate.controlValue == 4) {
                lo = CPodFloat(0.75);
                hi = CPodFloat(1.25);
            }
            // The demand falls as aggression rises. For enemy-held ground and aggression 0.5 the
            // factor is 1.5 + 3.0 * 0.5 = 3, so an enemy strength of 40 asks for 120.
            candidate.requiredCombatPower =
                candidate.enemyStrength * (lo + (hi - lo) * (CPodFloat(1) - aggression));
        }
        if (available != 0)
            candidate.victoryStake = CPodFloatToInt(
                CPodFloat(available) *
                VictoryWeight(candidate.depth, candidate.controlValue, candidate.ownDistance, share));

        CPodFloat priority = boss->GetPriority();
        if (!candidate.victory)
            priority = priority * nonVictoryFactor;
        candidate.rating = priority;
        // Rating and priority start equal, so a candidate that the later rating skips still has a
        // usable value.
        candidate.priority = priority;
        candidates.push_back(candidate);
    }
}

MissionCandidate* FindMissionCandidate(MissionCandidateList& candidates, const ScenTask* task)
{
    if (!task)
        return nullptr;
    // The result points into the list, so it must not be used after the list has grown or been
    // sorted.
    for (MissionCandidate& candidate : candidates)
        if (const ScenMissionPlan* plan = candidate.Live(); plan && plan->GetObjectiveTask() == task)
            return &candidate;
    return nullptr;
}

void AbandonUnselectedMissions(ScenRealForce& unit, MissionCandidateList& candidates, int reason)
{
    ScenPlanScheduling* scheduling = unit.GetPlanScheduling();
    if (!scheduling)
        return;
    // Live is asked afresh for each candidate, because ending one plan may remove others. The
    // status test leaves plans that are no longer current alone.
    for (MissionCandidate& candidate : candidates)
        if (ScenMissionPlan* plan = candidate.Live();
            plan && !candidate.selected && plan->GetStatus() == ScenMissionPlan::kCurrent)
            scheduling->EndMissionPlan(plan, reason, nullptr);
}

void SelectLinkedVictoryMissions(ScenRealForce& unit, MissionCandidateList& candidates,
                                 const ScenForceGroup* remainder, const MissionPlanRefs* newPlans)
{
    ScenSide* side = unit.GetSide();
    if (!side)
        return;
    MissionPlanRefs plans;
    CurrentPlans(unit, plans, newPlans);
    // Each link group is gathered once, however many missions belong to it; group 0 means not
    // linked.
    std::vector<int32_t> groups;
    for (const CPodPtr<ScenMissionPlan>& plan : plans) {
        const ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
        const ScenVictoryCondition* condition = boss && boss->IsSideTask() ? boss->GetVictoryCondition() : nullptr;
        if (condition && condition->GetLinkGroup() != 0 &&
            std::find(groups.begin(), groups.end(), condition->GetLinkGroup()) == groups.end())
            groups.push_back(condition->GetLinkGroup());
    }
    for (int32_t group : groups) {
        std::vector<ScenVictoryCondition*> conditions;
        side->CollectLinkGroup(group, conditions);
        std::vector<MissionCandidate*> linked;
        for (const ScenVictoryCondition* condition : conditions) {
            const ScenTask* task = condition ? condition->GetTask() : nullptr;
            // Matching goes by the boss task alone, and a condition contributes at most one
            // candidate.
            for (MissionCandidate& candidate : candidates)
                if (const ScenMissionPlan* plan = candidate.Live(); task && plan && plan->GetBossTask() == task) {
                    linked.push_back(&candidate);
                    break;
                }
        }
        // With a single linked mission there is nothing to choose between.
        if (linked.size() < 2)
            continue;
        // The sharing order on copies, then written back by position.
        std::vector<MissionCandidate> sorted;
        // Sorting copies leaves the candidates where they are, so the pointers in the linked list
        // stay valid.
        for (MissionCandidate* candidate : linked)
            sorted.push_back(*candidate);
        MissionCandidateSharingOrder order;
        order.group = remainder && remainder->HasRootForce() ? remainder : nullptr;
        StableMergeSort(sorted, order);
        int k = 0;
        // The first in order stays selected, and so does each held mission. If the selected
        // missions 7, 4 and 9 are linked and none is held, the order goes by id and only 4
        // remains. If one is held it sorts first, and the ones that are not held lose their place.
        for (const MissionCandidate& entry : sorted) {
            for (MissionCandidate* candidate : linked)
                if (candidate->GetId() == entry.GetId() && candidate->plan.Get() == entry.plan.Get())
                    candidate->selected = IsHeld(entry, remainder) || k == 0;
            ++k;
        }
    }
    AbandonUnselectedMissions(unit, candidates, kReasonUnselectedLinkedTask);
}

void RateMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates)
{
    const ForceGroupValues* values = OpGroupValues(unit);
    const CPodFloat available = values ? values->combatPower : CPodFloat();
    // A group without units is not expected here; it counts as one.
    const int n = std::max(1, values ? values->unitCount : 0);
    ScenSide* side = unit.GetSide();
    // Control is read again from the side here, not taken from the value stored in the candidate.
    auto control = [side](const MissionCandidate& c) { return side ? side->GetCellControl(c.location) : 0; };
    // Both loops must use this same test, or the totals would not match the candidates that are
    // divided by them.
    auto rated = [](const MissionCandidate& c) { return c.Live() && c.selected && c.victoryStake != 0; };

    int64_t totalStake = 0;
    CPodFloat sumReq;
    int32_t minOwn = kFar;
    int32_t maxOwn = 0;
    bool hostile = false;
    for (const MissionCandidate& c : candidates) {
        if (!rated(c))
            continue;
        totalStake += c.victoryStake;
        sumReq += c.requiredCombatPower;
        minOwn = std::min(minOwn, c.ownDistance);
        maxOwn = std::max(maxOwn, c.ownDistance);
        // Ground of control value 4 counts here as well, not just enemy-held ground.
        if (!IsOwnGround(control(c)))
            hostile = true;
    }
    // With nothing at stake the ratings keep their earlier values, and the divisions by the total
    // are avoided.
    if (totalStake == 0)
        return;
    CPodFloat wStake(0.5), wReq(0.4);
    const CPodFloat wDist(0.1);
    // When no mission needs combat power, the weight of that term moves to the stake, so the
    // weights still add up to 1.
    if (sumReq <= CPodFloat()) {
        wStake = CPodFloat(0.9);
        wReq = CPodFloat();
    }
    // The two weights live outside this loop, so the order of the candidates affects their
    // ratings.
    for (MissionCandidate& c : candidates) {
        if (!rated(c))
            continue;
        const int cv = control(c);
        const ScenTask* boss = c.Live()->GetBossTask();
        CPodFloat reqRef = sumReq;
        // A candidate that sets no weights of its own takes those last set.
        if ((!boss || boss->GetType() != kTaskExit) && IsOwnGround(cv)) {
            // The farther the enemy, the less the stake counts and the more the required power
            // does. The two weights add up to 0.9 in each branch.
            if (c.enemyDistance > 6000) {
                wStake = CPodFloat(0.1);
                wReq = CPodFloat(0.8);
            } else if (c.enemyDistance > 3000) {
                wStake = CPodFloat(0.2);
                wReq = CPodFloat(0.7);
            } else {
                wStake = CPodFloat(0.3);
                wReq = CPodFloat(0.6);
            }
            // Spare strength makes the demand look smaller as long as some rated mission lies off
            // our own ground. With 200 available and 100 needed in all, a mission that needs 50
            // scores 50 / 200 instead of 50 / 100.
            reqRef = available > sumReq && hostile ? available : sumReq;
        }
        CPodFloat stakeTerm = CPodFloat(int32_t(c.victoryStake)) / CPodFloat(int32_t(totalStake)) * wStake;
        CPodFloat reqTerm = sumReq > CPodFloat() ? c.requiredCombatPower / reqRef * wReq : CPodFloat();
        CPodFloat distTerm;
        // Own ground gets a tenth more on both terms in place of a distance term, which stays
        // zero.
        if (IsOwnGround(cv)) {
            stakeTerm = stakeTerm * CPodFloat(1.1);
            reqTerm = reqTerm * CPodFloat(1.1);
        } else if (maxOwn > minOwn) {
            // Within 500 of our own cells distance makes no difference, so the full distance
            // weight applies.
            if (c.ownDistance <= 500 || maxOwn <= 500) {
                distTerm = wDist;
            } else {
                // Raising the low end to 500 keeps the divisor positive, since the largest
                // distance is above 500 here. With distances from 1000 to 5000, a mission at 3000
                // gets 0.1 * (1 - 2000 / 4000) = 0.05.
                const int32_t m = std::max(500, minOwn);
                distTerm = wDist * (CPodFloat(1) - Clamped(CPodFloat(c.ownDistance - m) / CPodFloat(maxOwn - m),
                                                           CPodFloat(), CPodFloat(1)));
            }
        } else {
            // All rated missions are equally far away, so they share the full weight, unless no
            // real distance was found.
            distTerm = minOwn == kFar ? CPodFloat() : wDist;
        }
        CPodFloat sum = stakeTerm + reqTerm + distTerm;
        // A mission on own ground that needs no combat power gets a random ceiling that shrinks
        // with the number of units. A draw of 0.4 with five units caps the sum at (1 + 0.6) / 5 =
        // 0.32.
        if (reqTerm <= CPodFloat() && distTerm <= CPodFloat() && IsOwnGround(cv)) {
            const CPodFloat r = ZRRandom::Draw();
            sum = Min(sum, (CPodFloat(1) + CPodFloat(1.5) * r) / CPodFloat(n));
        }
        // Brings the rating into the range 0 to 5; a sum of 0.62 becomes 3.1.
        c.rating = CPodFloat(5) * Clamped(sum, CPodFloat(), CPodFloat(1));
    }
}

void PrioritiseMissionCandidates(ScenRealForce& unit, MissionCandidateList& candidates)
{
    CPodFloat maxEnemy;
    int32_t minDepth = kFar;
    int32_t maxDepth = -kFar;
    CPodFloat maxRating;
    // The extremes come from live, selected candidates only, the same ones that are scored below.
    for (const MissionCandidate& c : candidates) {
        if (!c.Live() || !c.selected)
            continue;
        maxEnemy = Max(maxEnemy, c.enemyStrength);
        minDepth = std::min(minDepth, c.depth);
        maxDepth = std::max(maxDepth, c.depth);
        maxRating = Max(maxRating, c.rating);
    }
    const int32_t range = maxDepth - minDepth;
    // Good judgement narrows the random part: the spread is 0.15 at judgement 0 and 0.05 at
    // judgement 1.
    const CPodFloat spread = CPodFloat(0.15) - CPodFloat(0.1) * CommanderJudgement(unit);
    for (MissionCandidate& c : candidates) {
        if (!c.Live() || !c.selected)
            continue;
        // Built up from zero, so the priority that came from the task is replaced. Rating, depth
        // and enemy weakness give up to 0.3 each and a completed objective 0.1, which makes 1
        // before the random part.
        CPodFloat priority;
        if (maxRating != CPodFloat())
            priority += CPodFloat(0.3) * Min(c.rating, maxRating) / maxRating;
        // The mission deepest on our side gets the full 0.3 and the one farthest beyond the front
        // gets nothing. When all depths are equal the term is skipped, which also avoids dividing
        // by zero.
        if (range != 0)
            priority += CPodFloat(0.3) *
                        Clamped(CPodFloat(c.depth - minDepth) / CPodFloat(range), CPodFloat(), CPodFloat(1));
        // A weaker enemy scores higher: strength 30 against a maximum of 40 adds 0.3 * 0.25 =
        // 0.075.
        if (maxEnemy > CPodFloat())
            priority += CPodFloat(0.3) *
                        (CPodFloat(1) - Clamped(c.enemyStrength / maxEnemy, CPodFloat(), CPodFloat(1)));
        if (c.objectiveComplete)
            priority += CPodFloat(0.1);
        // A draw of 0.5 changes nothing and a draw of 0 takes off the whole spread, so a low
        // priority can end up slightly negative.
        priority += CPodFloat() - spread + CPodFloat(2) * spread * ZRRandom::Draw();
        c.priority = priority;
    }
}

void ReleaseSurplusVictoryMissions(ScenRealForce& unit, MissionCandidateList& candidates,
                                   const ScenForceGroup* remainder)
{
    ScenSide* side = unit.GetSide();
    // Only the side's root force on the map weighs the victory points of the whole side.
    if (!side || side->GetOnMapRootForce() != &unit)
        return;
    // Results 0 and 1 both start at posture 0, the one that aims for all the points.
    int posture = std::max(0, side->GetCurrentVictoryResult() - 1);
    const CPodFloat ratio = side->GetEnemyForceRatio();
    const CPodFloat aggression = CommanderAggression(unit);
    const CPodFloat judgement = CommanderJudgement(unit);
    const CPodFloat lo = CPodFloat(0.5) + CPodFloat(0.3) * judgement;
    const CPodFloat hi = CPodFloat(1.2) + CPodFloat(0.3) * (CPodFloat(1) - judgement);
    // The ratio steps below are scaled by the commander. Judgement and aggression of 0.5 give
    // bounds of 0.65 and 1.35 and so u = 1; the posture then drops by one at a ratio of 1, by two
    // at 2, and rises by one at 0.5 or less.
    const CPodFloat u = lo + (hi - lo) * (CPodFloat(1) - aggression);
    int a = 0;
    if (ratio >= CPodFloat(3))
        a = -3;
    else if (ratio >= CPodFloat(2) * u)
        a = -2;
    else if (ratio >= u)
        a = -1;
    else if (ratio <= CPodFloat(0.5) * u)
        a = 1;

    const ScenScenario* scenario = ScenScenario::Get();
    const ZRDateTime now = ScenarioNow();
    if (scenario) {
        const int64_t duration = scenario->GetDuration().GetMinutes();
        const int64_t toEnd = int64_t(scenario->GetEndTime().GetMinutes()) - int64_t(now.GetMinutes());
        // Capped at the duration, so the elapsed time used below cannot be negative.
        const int64_t left = std::min(duration, toEnd);
        // The opening phase asks for more points: over 80 percent of the time left and less than
        // 1440 minutes gone. In a scenario of 5760 minutes that covers the first 1152; in one of
        // 14400 the limit of 1440 applies.
        if (duration > 0 && CPodFloat(int32_t(left)) / CPodFloat(int32_t(duration)) > CPodFloat(0.8) &&
            duration - left < 1440)
            --a;
        ZRDateTime dueBy = now + ZRDuration(1440);
        // Reinforcements that would arrive after the scenario ends are of no use, so the window
        // stops there.
        if (scenario->GetEndTime() < dueBy)
            dueBy = scenario->GetEndTime();
        ScenForceGroup due;
        side->AddReinforcementsDueBy(due, dueBy);
        const ScenForceGroup* onMap = side->GetOnMapForceGroup();
        if (due.HasRootForce() && onMap) {
            const ForceGroupValues* dueValues = due.GetValues(true);
            const ForceGroupValues* mapValues = const_cast<ScenForceGroup*>(onMap)->GetValues(true);
            // Reinforcements count only if they bring more than 15 percent of the power on the
            // map; the test for power above zero guards the division.
            if (dueValues && mapValues && mapValues->combatPower > CPodFloat() &&
                dueValues->GetAntiPersonnelValue(1, 100) > 50 &&
                dueValues->combatPower / mapValues->combatPower > CPodFloat(0.15))
                --a;
        }
    }
    // The clamp also keeps the posture a valid index into the four shares below.
    posture = std::clamp(posture + a, 0, 3);

    const int goal = side->GetFullVictoryPoints();
    const int possible = side->GetPointsMaximum();
    const int score = side->GetPointsAchieved();
    static const CPodFloat kShare[4] = {CPodFloat(1), CPodFloat(0.75), CPodFloat(0.5), CPodFloat(0.25)};
    const int target = CPodFloatToInt(CPodFloat(goal) * kShare[posture]);
    const int k = std::min(target, possible);
    // Aims a fifth above the target, but not beyond what is possible. With a goal of 100, posture
    // 1, 200 possible and 40 scored, k is 75, the aim is 90 and 50 points are still wanted.
    const int want = std::min(possible, k + k / 5) - score;
    if (want <= 0)
        return;

    // Sorts the caller's list in place, so pointers into it from before now refer to other
    // candidates.
    StableMergeSort(candidates, MissionCandidateVictoryOrder);
    int sum = 0;
    for (const MissionCandidate& c : candidates)
        if (c.Live() && c.selected && c.victory && c.victoryStake != 0)
            sum += c.victoryStake;
    if (sum <= want)
        return;
    int excess = sum - want;
    for (MissionCandidate& c : candidates) {
        if (!c.Live() || IsHeld(c, remainder))
            continue;
        // A completed objective with points at stake is kept, as its points need no further effort
        // to win.
        if (c.selected && c.victoryStake > 0 && c.objectiveComplete)
            continue;
        if (c.selected && c.victory) {
            // Stops at the first mission that is worth more than the excess, so the stakes kept do
            // not fall below what is wanted. With an excess of 45 and stakes of 20, 30 and 40, the
            // first goes and the second ends the loop.
            if (excess - c.victoryStake < 0)
                break;
            // A mission on ground of control value 0 that needs no more than 40 is cheap enough to
            // keep.
            if (c.controlValue != 0 || c.requiredCombatPower > CPodFloat(40)) {
                c.selected = false;
                excess -= c.victoryStake;
            }
        }
    }
    AbandonUnselectedMissions(unit, candidates, kReasonUnwantedVictoryMission);
}

void DropMissionsBeyondStrength(ScenRealForce& unit, MissionCandidateList& candidates,
                                const ScenForceGroup* remainder)
{
    const ForceGroupValues* values = OpGroupValues(unit);
    const CPodFloat available = values ? values->combatPower : CPodFloat();
    CPodFloat need;
    for (const MissionCandidate& c : candidates)
        if (c.Live() && c.selected)
            need += c.requiredCombatPower;
    if (available >= need)
        return;
    // Must come before the loop below, which relies on selected candidates standing at the front.
    StableMergeSort(candidates, MissionCandidateControlOrder);
    const CPodFloat limit = CPodFloat(0.9) * available;
    for (MissionCandidate& c : candidates) {
        if (!c.Live() || IsHeld(c, remainder))
            continue;
        const CPodFloat p = c.requiredCombatPower;
        // Drops a mission only while the rest still needs more than the limit. With 100 available
        // and needs of 40, 40, 60 and 50, the first two go, and the loop stops at the third
        // because 110 - 60 is under 90.
        if (c.selected && need - p > limit) {
            c.selected = false;
            need -= p;
        } else {
            break;
        }
    }
    AbandonUnselectedMissions(unit, candidates, kReasonNotFeasible);
}

void MergeMissionsAlongRoutes(ScenRealForce& unit, MissionCandidateList& candidates,
                              const ScenForceGroup* remainder)
{
    // Old links between plans go first, because the end of this method sets a next plan only where
    // none exists.
    if (ScenOpPlan* opPlan = unit.GetOpPlan())
        opPlan->ClearPlanLinks();
    for (MissionCandidate& c : candidates) {
        const ScenMissionPlan* plan = c.Live();
        const ScenTask* task = plan ? plan->GetObjectiveTask() : nullptr;
        // Measured from the force to the mission, and needed before the sort that reads it.
        if (c.selected && task && task->GetForce())
            c.forceDistance = task->GetForce()->GetLocation().DistanceTo(c.location);
    }
    // Forces with the shortest way are handled first. The list is not reordered after this, so the
    // pointers taken in the loop stay valid.
    StableMergeSort(candidates, MissionCandidateDistanceOrder);
    ScenScenario* scenario = ScenScenario::Get();
    for (MissionCandidate& c : candidates) {
        ScenMissionPlan* plan = c.Live();
        ScenTask* task = plan ? plan->GetObjectiveTask() : nullptr;
        ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
        if (!group)
            continue;
        if (remainder && remainder->HasRootForce() && group->SharesForceWith(*remainder))
            continue;
        ScenRealForce* force = task->GetForce();
        // Only an unfinished mission on enemy-held ground can give up its force to another.
        if (!c.selected || !force || task->GetType() == kTaskExit || !IsEnemyHeld(c.controlValue) ||
            c.objectiveComplete)
            continue;
        const ZRPoint<int32_t> from = force->GetLocation();
        ZRPoint<int32_t> to = c.location;
        if (from == to)
            continue;
        const ForceGroupValues* values = task->GetForceGroupValues(true);
        // The whole group's movement class decides the route; the force's own class serves only
        // when the group has no values.
        const int32_t moveClass = values ? values->GetMovementClass() : force->GetMovementClass();
        // Route finding needs connected ends. An impassable start is replaced by a nearby location
        // for this test, and the goal is then moved to the nearest place that can be reached from
        // it.
        if (MapMovementTable* grid = scenario ? scenario->GetMovementTable(moveClass, 0) : nullptr;
            grid && !grid->AreConnected(from, to)) {
            ZRPoint<int32_t> start = from;
            if (!grid->IsPassableAt(start))
                FindNearestReachableLocation(start, moveClass, start, 0, ZRPoint<int32_t>::Null(), 0,
                                             ZRPoint<int32_t>::Null(), false, nullptr, 0);
            FindNearestReachableLocation(to, moveClass, start, 0, ZRPoint<int32_t>::Null(), 0,
                                         ZRPoint<int32_t>::Null(), false, nullptr, 0);
            // The moved goal may turn out to be where the force already stands, which leaves no
            // route to follow.
            if (to == from)
                continue;
        }
        FPRouteOutput route;
        RouteThroughWaypoints search;
        search.searchMode = ScenTask::GetRouteSearchMode(0);
        search.group = group;
        search.output = &route;
        search.start = from;
        search.waypoints.push_back(to);
        if (!ComputeRouteThroughWaypoints(search) || route.GetPointCount() == 0)
            continue;
        const int32_t personnel = values ? values->personnel : 0;
        // Larger groups notice missions farther off their route: 800 personnel look 500 to each
        // side, 1200 look 1000, and 300 or fewer look 250.
        const int32_t reach = personnel > 1000 ? 1000 : personnel > 300 ? 500 : 250;
        MissionCandidate* target = nullptr;
        // Route points form the outer loop, so the mission met earliest on the way wins, not the
        // one that lies closest to the route.
        for (const ZRPoint<int32_t>& point : route.GetPoints()) {
            for (MissionCandidate& b : candidates) {
                const ScenMissionPlan* bPlan = b.Live();
                const ScenTask* bTask = bPlan ? bPlan->GetObjectiveTask() : nullptr;
                // A mission merged earlier is no longer selected and cannot become a target. A
                // target can still be merged onward in its own turn, taking the added forces with
                // it.
                if (&b == &c || !b.selected || !bTask || !bTask->GetForce() || !IsEnemyHeld(b.controlValue) ||
                    b.victoryPoints == 0 || b.objectiveComplete || point.IsFartherThan(b.location, reach))
                    continue;
                target = &b;
                break;
            }
            if (target)
                break;
        }
        if (!target)
            continue;
        ScenMissionPlan* targetPlan = target->Live();
        // The forces must be added to the target before the source group is cleared, or they would
        // be lost.
        if (ScenForceGroup* targetGroup = targetPlan->GetObjectiveTask()->GetForceGroup())
            targetGroup->AddGroup(*group);
        group->Clear();
        // The plan is not ended here, so it can follow the target plan as its next plan.
        c.selected = false;
        // Only the first mission merged into a target becomes its next plan; later ones add their
        // forces without a link.
        if (!targetPlan->GetNextPlan()) {
            targetPlan->SetNextPlan(plan);
            plan->SetPrevPlan(targetPlan);
        }
    }
}
