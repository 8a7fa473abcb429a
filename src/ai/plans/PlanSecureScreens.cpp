// The screens of a force securing an objective: which enemy concentrations
// around it are screened, where each would come from, where a screen meets
// it, and how targets whose approaches run together share one screen.
#include "ai/plans/PlanSecureScreens.h"

#include <algorithm>

#include "ai/intel/LocationSearch.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanContactFunctions.h"
#include "ai/plans/PlanDoctrines.h"
#include "ai/plans/PlanEchelonTables.h"
#include "ai/plans/PlanPredicates.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Starting bound for the search for the shortest route; only shorter routes can beat it.
constexpr int32_t kNoRoute = 99999;
constexpr uint32_t kNoArrival = 14398560; // 9999 days
// Measured along the route from the enemy's end, so even a slow enemy is met no nearer than this
// to where it starts, unless the route is shorter.
constexpr int32_t kMinimumBlockingDistance = 3000;
constexpr int32_t kNearObjectiveMargin = 3000;

int32_t MeanStepLength()
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // Never below 1, because route positions are found by dividing by this length.
    return table ? std::max(1, table->GetMeanStepLength()) : 1;
}

CPodFloat SecureScreensClamped(CPodFloat low, CPodFloat value, CPodFloat high)
{
    Clamp(low, value, high);
    return value;
}

// (1 - judgement) / 5, the commander's spread of every estimate.
CPodFloat JudgementSpread(const ScenCommander* commander)
{
    // Perfect judgement gives 0, none gives 0.2, and a missing commander counts as 0.5 and gives
    // 0.1.
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    return (CPodFloat(1) - judgement) / CPodFloat(5);
}

CPodFloat Aggression(const ScenCommander* commander)
{
    return SecureScreensClamped(CPodFloat(), commander ? commander->GetAggression() : CPodFloat(0.5), CPodFloat(1));
}

// One cell's enemy: the picture adds into the profile, so it starts empty.
IntelStrengthProfile CellProfile(const ScenSideIntel* intel, const GridLoc& cell)
{
    IntelStrengthProfile profile;
    if (intel)
        intel->AddEnemyProfileAt(cell, profile);
    return profile;
}

bool IsEmpty(const IntelStrengthProfile& p) { return p == IntelStrengthProfile(); }

// The mission task's extent around its place: a cell, or half its frontage.
int32_t ObjectiveReach(const ScenMissionPlan& plan)
{
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!objective)
        objective = plan.GetMissionTask();
    // The objective task is preferred and the mission task is the fallback; with neither, a cell
    // radius remains.
    return std::max<int32_t>(GridLoc::GetCellRadius(), objective ? objective->GetFrontage() / 2 : 0);
}

// Minutes at km/h in map units (metres), whole.
int32_t DistanceInTime(uint32_t minutes, CPodFloat speed)
{
    // The raw speed carries 12 fractional bits, which the final shift drops. 120 minutes at 5 km/h
    // is 120 * 20480 * 1000 / 60 >> 12 = 10000 metres. The product before the division is already
    // beyond 32 bits, hence the 64-bit step.
    return int32_t(int64_t(minutes) * speed.GetRaw() * 1000 / 60 >> 12);
}

} // namespace

// ------------------------------------------------------------------ targets

void SecureTarget::SetBlockingPoint(const ZRDuration& window, const ZRDuration& ordersDelay)
{
    // Needs the route and the speed to be set beforehand. An empty route gives a null point.
    const int n = route.GetPointCount();
    if (n == 0) {
        blockingPoint = Point::Null();
        return;
    }
    const uint32_t minutes = (window + ordersDelay).GetMinutes();
    const int32_t distance = std::max(kMinimumBlockingDistance, DistanceInTime(minutes, speed));
    // Distance becomes an index by assuming one mean step between points. An enemy moving at 4
    // km/h for 90 minutes covers 6000 metres, which is index 60 with a step of 100. A short route
    // ends at its last point.
    const int index = std::min(n - 1, distance / MeanStepLength());
    blockingPoint = route.GetPoints()[size_t(index)];
}

// ------------------------------------------------------------------- groups

int32_t SecureGroup::GetThreat() const
{
    int32_t sum = 0;
    for (const SecureTarget* t : targets)
        sum += t->threat;
    return sum;
}

CPodFloat SecureGroup::GetShare() const
{
    CPodFloat sum;
    for (const SecureTarget* t : targets)
        sum += t->share;
    return sum;
}

CPodFloat SecureGroup::GetWeight() const
{
    CPodFloat sum;
    for (const SecureTarget* t : targets)
        sum += t->weight;
    return sum;
}

IntelStrengthProfile SecureGroup::SumProfiles() const
{
    IntelStrengthProfile sum;
    for (const SecureTarget* t : targets)
        sum += t->profile;
    return sum;
}

// Returns the target and copies its route to the caller. Of equally long routes the first in the
// list wins. An empty group gives null and a reset route.
SecureTarget* SecureGroup::GetShortestRouteTarget(FPRouteOutput& route) const
{
    SecureTarget* best = nullptr;
    int32_t shortest = kNoRoute;
    for (SecureTarget* t : targets) {
        const int32_t length = t->route.GetLegTotal();
        if (length < shortest) {
            shortest = length;
            best = t;
        }
    }
    // Approaches longer than the starting bound on a large map still need a
    // route to walk.
    if (!best && !targets.empty())
        best = targets.front();
    if (best)
        route = best->route;
    else
        route.Reset();
    return best;
}

FPRouteOutput SecureGroup::GetShortestRoute() const
{
    FPRouteOutput route;
    GetShortestRouteTarget(route);
    return route;
}

// Lists the targets whose routes do not come within reach of the point. GroupScreenTargets passes
// the group's best target as the excluded one, so a split always leaves it behind.
std::vector<SecureTarget*> SecureGroup::CollectDivergingTargets(int32_t reach, const Point& point,
                                                                const SecureTarget* excluded) const
{
    std::vector<SecureTarget*> out;
    for (SecureTarget* t : targets)
        if (t != excluded && !t->route.PassesNear(point, reach))
            out.push_back(t);
    return out;
}

// Takes the target off this group's list without deleting it, since the target list frees it.
void SecureGroup::RemoveTarget(const SecureTarget* target)
{
    const auto it = std::find(targets.begin(), targets.end(), target);
    if (it != targets.end())
        targets.erase(it);
}

// Unplaced groups come first, and within each half the greater threat leads. GroupScreenTargets
// depends on this: if the front group is placed, all are.
bool CompareSecureGroups(const SecureGroup* a, const SecureGroup* b)
{
    if (!a->placed && b->placed)
        return true;
    return a->placed == b->placed && a->GetThreat() > b->GetThreat();
}

// ------------------------------------------------------------------ screens

void PlanSecure::PlanScreens(ScenMissionPlan* plan, const ForceGroupValues& core, IntelStrengthProfile& objectiveEnemy,
                             const std::vector<GridLoc>& searchCells, CPodFloat forceRatio, CPodFloat& share,
                             SecureGroupList& groups, SecureTargetList& targets)
{
    // Here share is the part of the core force kept on the objective. It is set to 1, meaning
    // everything stays, whenever no target remains to be screened.
    const ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    const ScenCommander* commander = unit ? unit->GetCommander() : nullptr;
    const int32_t own = core.GetAntiPersonnelValue(1, 100);
    CPodFloat d = JudgementSpread(commander);
    // One draw fixes the sign of the error, and both share formulas below use it, so they err in
    // the same direction.
    if (ZRRandom::Draw() < CPodFloat(0.5))
        d = -d;
    // With judgement 0.5 the spread is 0.1, so the share is either 0.2 or, from 0, the lower bound
    // of 0.025.
    share = SecureScreensClamped(CPodFloat(0.025), CPodFloat(0.1) + d, CPodFloat(0.25));
    // Enemy on the objective can push the share past the 0.25 bound: at a ratio of 4 with a spread
    // of +0.1 it becomes 1.2 / 4 = 0.3. A share well above 1 makes the budget negative,
    // ChooseScreenTargets then picks nothing, and the share is reset to 1.
    if (objectiveEnemy.antiPersonnel != 0 && forceRatio > CPodFloat())
        share = Max(share, (CPodFloat(1) + CPodFloat(2) * d) / forceRatio);
    const CPodFloat a = Aggression(commander);
    const int32_t kept = CPodFloatToInt((CPodFloat(1) - share) * own);
    // The enemy strength that the force sent out may take on. With aggression 0.5 the divisor is
    // 0.33, so 900 of strength covers about 2700 of enemy; higher aggression shrinks the divisor
    // and widens the budget.
    const int32_t budget = CPodFloatToInt(CPodFloat(kept) / (CPodFloat(0.33) * (CPodFloat(1.25) - CPodFloat(0.5) * a)));
    if (budget == 0) {
        share = CPodFloat(1);
        return;
    }
    std::vector<GridLoc> chosen;
    ChooseScreenTargets(plan, budget, searchCells, chosen);
    if (chosen.empty()) {
        share = CPodFloat(1);
        return;
    }
    CreateScreenTargets(plan, core, chosen, objectiveEnemy, share, groups, targets);
}

// The cells are taken by value, so sorting them leaves the caller's list in its own order.
void PlanSecure::ChooseScreenTargets(ScenMissionPlan* plan, int32_t budget, std::vector<GridLoc> cells,
                                     std::vector<GridLoc>& chosen)
{
    const ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!unit || !mission)
        return;
    const ScenSideIntel* intel = unit->GetSideIntel();
    if (cells.size() > 1)
        std::stable_sort(cells.begin(), cells.end(), CompareCellsByDistance{GridLoc(mission->GetLocation())});
    // With a budget of 1000, cells of 400, 500 and 150 are all taken, as 1050 is under the ceiling
    // of 1100, and the walk then stops. Had the third been 250, the sum of 1150 would drop it and
    // end the walk, with no try at a smaller cell further on.
    const CPodFloat ceiling = CPodFloat(1.1) * budget;
    int32_t count = 0;
    for (const GridLoc& cell : cells) {
        if (count >= budget)
            break;
        const IntelStrengthProfile profile = CellProfile(intel, cell);
        if (!IsEmpty(profile)) {
            count += profile.antiPersonnel;
            if (CPodFloat(count) >= ceiling)
                break;
        }
        // A cell with an empty profile is added as well and costs no budget; EvaluateScreenTarget
        // rejects it later.
        chosen.push_back(cell);
    }
}

// Each cell becomes a target, the rejected ones are removed, and the rest are grouped so that
// every group with a location gets a Delay task. On return the caller owns the targets and groups
// in the two lists.
void PlanSecure::CreateScreenTargets(ScenMissionPlan* plan, const ForceGroupValues& core,
                                     const std::vector<GridLoc>& chosen, IntelStrengthProfile& objectiveEnemy,
                                     CPodFloat& share, SecureGroupList& groups, SecureTargetList& targets)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    if (!unit || chosen.empty())
        return;
    const ScenSideIntel* intel = unit->GetSideIntel();
    ScreenContext context;
    context.core = &core;
    context.available = CPodFloat(1) - share;
    // An even split over all chosen cells, including those rejected later: 0.9 available over
    // three cells is 0.3 each.
    context.perTarget = context.available / CPodFloat(int(chosen.size()));
    // The most groups that may stand at once: 9 line units give 4, and 8 is the cap.
    const int32_t limit = std::min(8, (std::min(core.lineFuelledCount, core.lineNotRoutingCount) - 1) / 2);
    IntelStrengthProfile around;
    if (intel)
        intel->SumEnemyProfileAround(chosen, around, true);
    context.totalAntiPersonnel = around.antiPersonnel;
    const int32_t span = CPodFloatToInt(CPodFloat(GetDefaultFormationRadius(core)) * context.perTarget);
    const bool armoured = core.targetClassCount[kTargetHard] > core.targetClassCount[kTargetSoft];
    // Minutes of enemy movement to allow for: half as long when hard targets outnumber soft ones
    // in the core group.
    context.window = ZRDuration(armoured ? 60 : 120);
    context.reach = ObjectiveReach(*plan);
    context.ordersDelay = unit->GetForceOrdersDelay(plan->GetCoreForceGroup(), CPodFloat(1), false);

    for (const GridLoc& cell : chosen) {
        auto* target = new SecureTarget(cell);
        EvaluateScreenTarget(plan, context, objectiveEnemy, *target, share);
        targets.push_back(target);
    }
    CPodFloat weights;
    // Erasing returns the next valid position, so the iterator moves on by itself only when a
    // target is kept. The weights sum over the kept targets alone.
    for (auto it = targets.begin(); it != targets.end();) {
        if ((*it)->rejected) {
            delete *it;
            it = targets.erase(it);
        } else {
            weights += (*it)->weight;
            ++it;
        }
    }
    if (targets.empty()) {
        share = CPodFloat(1);
        return;
    }
    // The floor keeps the mean usable as a divisor in GroupScreenTargets.
    const CPodFloat mean = Max(CPodFloat(0.001), weights / CPodFloat(int(targets.size())));
    auto* group = new SecureGroup();
    // Grouping starts with all targets in one group and works by splitting. The group shares the
    // pointers and the target list remains the one that frees them.
    group->targets = targets;
    groups.push_back(group);
    if (targets.size() == 1) {
        group->location = targets.front()->blockingPoint;
        group->placed = true;
        // With 0.9 available and a target share of 0.8, 0.72 goes out and 0.28 stays on the
        // objective.
        share = CPodFloat(1) - context.available * group->GetShare();
    } else {
        GroupScreenTargets(groups, limit, context.reach, span, mean, share, context.available,
                           unit->GetCommander());
    }
    for (SecureGroup* g : groups)
        if (!g->location.IsNull())
            CreateScreenTask(plan, *g);
}

// The tests run from cheap to costly, and later steps use what earlier ones filled in: the route
// needs the location and movement class, the blocking point needs the route and speed. The first
// failed test rejects the target and ends the evaluation.
void PlanSecure::EvaluateScreenTarget(ScenMissionPlan* plan, const ScreenContext& context,
                                      IntelStrengthProfile& objectiveEnemy, SecureTarget& target, CPodFloat& share)
{
    ScenRealForce* unit = plan->GetPlanSubject();
    const ScenTask* mission = plan->GetMissionTask();
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // Rejection hands the target's part of the force back to the objective and adds its enemy to
    // the objective's, which MakePlan later passes to AllocateScreens.
    const auto reject = [&] {
        target.rejected = true;
        share += context.available * target.share;
        objectiveEnemy += target.profile;
    };
    if (!unit || !mission || !side || !table) {
        reject();
        return;
    }
    const ScenCommander* commander = unit->GetCommander();
    const Point objective = mission->GetLocation();

    target.profile = CellProfile(unit->GetSideIntel(), target.cell);
    const int32_t m = target.profile.antiPersonnel;
    if (m == 0) {
        reject();
        return;
    }
    const int32_t total = std::max<int32_t>(1, context.totalAntiPersonnel);
    target.share = Max(CPodFloat(0.01), CPodFloat(m) / CPodFloat(total));
    // A tenfold scale with bounds: 0.3 per target and a share of 0.5 give 1.5, and nothing goes
    // above 5. This later becomes the screen task's priority through GetWeight.
    target.weight = SecureScreensClamped(CPodFloat(0.001), context.perTarget * target.share * CPodFloat(10), CPodFloat(5));

    // Only the part of the force meant for this target is weighed against it, not the whole core
    // group.
    target.forceRatio = GetForceRatio(*context.core, target.profile, Max(CPodFloat(0.01), context.available * target.share),
                                      CPodFloat(1));
    const CPodFloat d = JudgementSpread(commander);
    target.forceRatio *= ZRRandom::Draw() < CPodFloat(0.5) ? CPodFloat(1) - d : CPodFloat(1) + d;
    // An enemy outmatched ten to one is not worth a screen and is left to the force on the
    // objective.
    if (target.forceRatio >= CPodFloat(10)) {
        reject();
        return;
    }

    const Point p = target.cell.GetCentre();
    // Enemy this near leaves no room for a screen in front of the objective, so it counts as part
    // of the objective's own fight.
    if (p == objective || !p.IsFartherThan(objective, context.reach + kNearObjectiveMargin)) {
        reject();
        return;
    }

    std::vector<ScenIntelEnemyForce*> enemies;
    side->GetIntelForcesInCell(enemies, target.cell, 2);
    if (enemies.empty()) {
        reject();
        return;
    }
    // A lone contact of unknown type or without speed has no approach to block. Two or more
    // contacts go on without this test.
    if (enemies.size() == 1) {
        const EstabForce* type = enemies.front()->GetEstabForce();
        if (!type || type->GetSpeed(0) == CPodFloat()) {
            reject();
            return;
        }
    }

    target.enemyLocation = GetContactsCentroid(enemies, p);
    target.movementClass = target.profile.GetMovementClass();
    // The centroid of several contacts can fall on ground the class cannot enter, so it is moved
    // before the route search starts from it.
    SnapToPassableLocation(*table, target.enemyLocation, target.movementClass, 0);

    CPodFloat weather(1);
    if (ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion()) {
        const ZRDateTime start = mission->GetStartTime();
        // The weather is read for the mission's first six hours at most.
        const ZRDateTime end = std::min(mission->GetEndTime(), start + ZRDuration(360));
        weather = region->GetMovementFactor(target.movementClass, start, end);
    }
    target.speed = GetContactsMeanSpeed(enemies) * GetSizeMoveFactor(target.profile.personnel, 1) * weather;

    RouteCalculation request;
    FillRouteCalculation(request, target.enemyLocation, objective, target.movementClass, target.movementClass,
                         target.movementClass, false, 0, CPodFloat());
    // A failed search may leave the legs it found behind: no approach then.
    if (!table->FindRoute(request, target.route) || !target.route.HasPoints()) {
        reject();
        return;
    }
    // A route that already runs near a Delay task of this side gets no further screen.
    if (side->IsRouteNearDelayTask(target.route, 500, context.reach)) {
        reject();
        return;
    }
    target.SetBlockingPoint(context.window, context.ordersDelay);
    // A blocking point within the objective's reach would put the screen on the objective itself.
    if (target.blockingPoint == objective || !target.blockingPoint.IsFartherThan(objective, context.reach)) {
        reject();
        return;
    }
    const int32_t length = target.route.GetLegTotal();
    CPodFloat f(1);
    // Long approaches lower the threat, down to 30 percent. With a reach of 1000, a radius of 8000
    // and a length of 6000, t is 4000 / 8000 = 0.5 and f is 0.3 + 0.7 * 0.5 = 0.65, so a strength
    // of 200 counts as 130.
    if (length > 2 * context.reach) {
        const int32_t radius = std::max<int32_t>(1, 4 * GetEnemySearchRadius(*unit, context.core));
        const CPodFloat t =
            SecureScreensClamped(CPodFloat(), CPodFloat(length - 2 * context.reach) / CPodFloat(radius), CPodFloat(1));
        f = CPodFloat(0.3) + CPodFloat(0.7) * (CPodFloat(1) - t);
    }
    target.threat = CPodFloatToInt(f * m);
}

// Each pass takes the front group and either places it, splits it or drops it. A split leaves both
// parts with fewer targets and a group of one is placed at once, so the loop comes to an end.
void PlanSecure::GroupScreenTargets(SecureGroupList& groups, int32_t limit, int32_t reach, int32_t span,
                                    CPodFloat meanWeight, CPodFloat& share, CPodFloat available,
                                    const ScenCommander* commander)
{
    const int32_t step = MeanStepLength();
    while (!groups.empty()) {
        if (groups.size() > 1)
            std::stable_sort(groups.begin(), groups.end(), CompareSecureGroups);
        SecureGroup* g = groups.front();
        if (g->placed)
            return;
        if (g->targets.size() == 1) {
            g->location = g->targets.front()->blockingPoint;
            g->placed = true;
            continue;
        }
        FPRouteOutput route;
        SecureTarget* best = g->GetShortestRouteTarget(route);
        const int count = route.GetPointCount();
        if (!best || count == 0) {
            g->location = best ? best->blockingPoint : Point::Null();
            g->placed = true;
            continue;
        }
        const auto& points = route.GetPoints();
        const int last = count - 1;
        // Point 0 is at the enemy's end, so the walk begins about one reach short of the objective
        // and goes outward. With 80 points, a reach of 1000 and a step of 100 it starts at index
        // 70.
        int start = std::max(0, std::min(last, count - reach / step));
        if (!g->location.IsNull()) {
            // A location off this route (after a split) walks from the default start.
            const int found = route.FindLastPointIndex(g->location);
            if (found <= last)
                start = found;
        }
        // A target of more than average weight gets a wider screen: a span of 1000 at 1.5 times
        // the mean gives 1500 + 500 = 2000. The result is at least 800.
        const int32_t walkReach =
            std::max(800, CPodFloatToInt(CPodFloat(span) * (best->weight / Max(CPodFloat(0.001), meanWeight))) + 500);

        bool ended = false;
        for (int i = start; i >= 0 && !ended; --i) {
            const Point q = points[size_t(i)];
            // The screen goes no farther out than the point where the shortest approach is to be
            // blocked.
            if (q == best->blockingPoint) {
                g->location = q;
                g->placed = true;
                ended = true;
                break;
            }
            const std::vector<SecureTarget*> diverging = g->CollectDivergingTargets(walkReach, q, best);
            if (diverging.empty())
                continue;
            // No split if the group limit is reached or if one of the diverging targets is too
            // strong, with a ratio under 0.3.
            bool stop = int32_t(groups.size()) >= limit;
            for (const SecureTarget* t : diverging)
                stop = stop || t->forceRatio < CPodFloat(0.3);
            if (stop) {
                // Only at the very start of the walk may the group be given up. Otherwise it
                // stands one point back toward the objective, which after at least one step is the
                // last point that every approach still passed.
                if (i == start && ShouldAbandonScreen(*best, diverging, i, commander)) {
                    // The force meant for the group returns to the objective. Its targets stay in
                    // the target list and are freed from there.
                    share += available * g->GetShare();
                    groups.erase(groups.begin());
                    delete g;
                } else {
                    g->location = points[size_t(std::min(i + 1, last))];
                    g->placed = true;
                }
            } else {
                auto* split = new SecureGroup();
                for (SecureTarget* t : diverging) {
                    split->targets.push_back(t);
                    g->RemoveTarget(t);
                }
                groups.push_back(split);
                // This marks where the next pass resumes and is not yet a final place, since
                // placed stays false.
                g->location = q;
            }
            ended = true;
        }
        // Every other approach passes within reach all the way: the screen
        // stands where the shortest approach is blocked.
        if (!ended) {
            g->location = best->blockingPoint;
            g->placed = true;
        }
    }
}

// The chance rises with aggression and with how soon the diverging enemy follows. A gap of five
// hours gives a factor of 0.76, so aggression 0.5 and a neutral judgement roll give 0.9 * 0.76 =
// 0.684. Poor judgement shifts it by up to a fifth either way.
bool PlanSecure::ShouldAbandonScreen(const SecureTarget& best, const std::vector<SecureTarget*>& diverging, int index,
                                     const ScenCommander* commander)
{
    const ZRDuration first = best.route.GetTravelTimeToIndex(best.speed, index, true, false);
    const ZRDuration second = GetEarliestArrival(diverging, index);
    const CPodFloat gap = GetArrivalGapFactor(first, second);
    const CPodFloat d = JudgementSpread(commander);
    const CPodFloat m = ZRRandom::Draw() < CPodFloat(0.5) ? CPodFloat(1) - d : CPodFloat(1) + d;
    const CPodFloat p = CPodFloat(0.9) * gap * (CPodFloat(1.25) - CPodFloat(0.5) * Aggression(commander)) * m;
    return ZRRandom::Draw() <= p;
}

// An empty list returns the starting value, which GetArrivalGapFactor treats as a very long gap.
ZRDuration PlanSecure::GetEarliestArrival(const std::vector<SecureTarget*>& targets, int index)
{
    ZRDuration earliest(kNoArrival);
    for (const SecureTarget* t : targets)
        earliest = std::min(earliest, t->route.GetTravelTimeToIndex(t->speed, index, true, false));
    return earliest;
}

CPodFloat PlanSecure::GetArrivalGapFactor(const ZRDuration& first, const ZRDuration& second)
{
    // Tested before the subtraction below, which holds unsigned minutes and needs the second time
    // to be no earlier than the first.
    if (second < first)
        return CPodFloat(2);
    const uint32_t gap = (second - first).GetMinutes();
    if (gap < 60)
        return CPodFloat(1.5);
    if (gap < 120)
        return CPodFloat(1.25);
    if (gap > 720)
        return CPodFloat(0.1);
    const int hours = int(gap / 60);
    // Whole hours count from two to twelve: 2 give 1.0, 5 give 0.2 + 0.8 * 0.7 = 0.76, and 12 give
    // 0.2. Anything over 720 minutes has already returned 0.1.
    const CPodFloat fraction = SecureScreensClamped(CPodFloat(), CPodFloat(1) - CPodFloat(hours - 2) / CPodFloat(10), CPodFloat(1));
    return CPodFloat(0.2) + CPodFloat(0.8) * fraction;
}

// Needs the group's location to be settled. The task belongs to the plan while the group only
// points to it, so freeing the groups leaves it standing.
ScenTask* PlanSecure::CreateScreenTask(ScenMissionPlan* plan, SecureGroup& group)
{
    ScenRealForce* unit = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenPlanScheduling* scheduling = unit ? unit->GetPlanScheduling() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!mission || !scheduling || !scenario)
        return nullptr;
    ScenTask* task = scheduling->CreateTask(unit, kTaskDelay, plan, kTaskClassPlan);
    if (!task)
        return nullptr;
    task->SetLocation(group.location);
    task->SetRoute(group.GetShortestRoute());
    const ZRDateTime start =
        std::min(mission->GetEndTime(), std::max(mission->GetStartTime(), scenario->GetCurrentTime() + ZRDuration(1)));
    task->SetStartTimeClamped(start);
    task->SetEndTimeClamped(mission->GetEndTime());
    task->SetHHourTimeClamped(start);
    task->EstimateTimings(mission, 2, nullptr);
    task->CopySettingsFrom(*mission);
    // Set after the copy, so the group's weight stands whatever settings came over from the
    // mission.
    task->SetPriority(group.GetWeight());
    // MakePlan counts, prunes and undoes the screens through this list, so a screen left off it
    // would escape all three.
    plan->AddObsoleteTask(task);
    group.task = task;
    // The group starts empty and is filled by AllocateScreens; a task still without a force after
    // that is deleted in MakePlan.
    if (ScenForceGroup* forces = task->GetForceGroup())
        forces->Clear();
    return task;
}

// Deletes the records but not the screen tasks. Each target is freed once through the target list,
// although groups point to it too, and the cleared lists make a second call harmless.
void PlanSecure::FreeScreenTargets(SecureTargetList& targets, SecureGroupList& groups)
{
    for (SecureTarget* t : targets)
        delete t;
    targets.clear();
    for (SecureGroup* g : groups)
        delete g;
    groups.clear();
}

