// Which targeted enemy a headquarters attacks, and with which of its forces.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/RouteSetup.h"
#include "ai/plans/SuccessChance.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "map/LineOfSightRequest.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Walks the cells of a target analysis in order and settles on the first enemy that passes a chain
// of filters and a random draw, so the result is an acceptable target, not the best one.
// ChooseAttackTarget drives the search: ChooseTargetEnemy picks one enemy in a cell,
// IsTargetNearRoute drops those out of sight of the route, and SelectAttackGroup gathers the
// forces near enough to strike. A weight below 1 marks a side attack, which skips that gathering
// and takes a copy of the whole core group. When no cell is accepted, flags raised during the walk
// decide which reason is returned.
constexpr int kCategoryArtillery = 2;

// Fixed-point fraction with 4096 as one: 1500 of 3000 gives raw 2048, or 0.5. A zero whole yields
// 0 instead of a division by zero, so a target analysis of radius 0 treats its cell as nearest.
CPodFloat Fraction(int64_t part, int64_t whole)
{
    return whole == 0 ? CPodFloat(0) : CPodFloat::FromRaw(part * 4096 / whole);
}

bool CanStillAttack(ScenForceGroup& group)
{
    // Values are read only from a group with a root force; a group without one counts as unable to
    // attack.
    const ForceGroupValues* values = group.HasRootForce() ? group.GetValues() : nullptr;
    return values && values->lineNotRoutingCount > 0 && values->HasFuelledLineUnits();
}

// The formation the headquarters would meet the enemy in.
int FormationOf(const ScenRealForce& hq, const ScenTask* mission)
{
    // The current task wins over the mission, and the headquarters' own formation is the last
    // resort.
    if (const ScenTask* current = hq.GetCurrentTask())
        return current->GetFormationType();
    if (mission)
        return mission->GetFormationType();
    return hq.GetFormationType();
}

} // namespace

// On success the return is kReasonNotAbandoned, target holds the enemy's location and group the
// attackers chosen for that cell. On failure target is untouched, but group may still hold the
// forces of the last cell tried, so callers must test the result before using it.
int PlanDoctrine::ChooseAttackTarget(ScenMissionPlan* plan, int, int, int, const ScenTaskTargetAnalysis& targets,
                                     const FPRouteOutput& route, ZRPoint<int32_t>& target, bool quick, bool probe,
                                     CPodFloat weight, ScenForceGroup& group)
{
    // 1.
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    ScenSide* side = hq ? hq->GetSide() : nullptr;
    ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const ForceGroupValues* values = core ? core->GetValues() : nullptr;
    // The scenario is not tested by name: without one the table is null, so this return also
    // protects the reads of the scenario further down.
    if (!hq || !mission || !objective || !values || !side || !intel || !table)
        return kReasonNotInterested;
    const ZRPoint<int32_t> here = hq->GetLocation();
    const ZRPoint<int32_t> routeEnd = route.HasPoints() ? route.GetPoints().back() : ZRPoint<int32_t>::Null();
    // Feeds the discount near the end of the move in 5.10. With 1000 left and an enemy cell 2000
    // away the fraction is 0.5 and the chance is multiplied by 0.2 + 0.6 * 0.5 = 0.5. Without a
    // route the end point is null, which turns that discount off.
    const int32_t toRouteEnd = route.HasPoints() ? here.DistanceTo(routeEnd) : 0;
    const GridLoc hqCell(here);
    const ZRDateTime now = scenario->GetCurrentTime();
    ScenTaskAnalysis& analysis = mission->GetAnalysis();
    const CPodFloat missionRatio = analysis.GetForceRatio();
    const CPodFloat threat = analysis.GetDistressScore();
    MapMovementTable* grid = table->GetMovementGrid(values->GetMovementClass(), 0);

    // 2. Nothing to fight with at close range.
    if (CPodFloatToInt(CPodFloat(values->GetAntiPersonnelValue(1, 100)) * weight) == 0 &&
        CPodFloatToInt(CPodFloat(values->GetAntiArmourValue(1, 100)) * weight) == 0)
        return kReasonTooRisky;
    // 3, 4.
    const bool sideAttack = weight < CPodFloat(1.0);
    // The mission's own prospects colour every target. A mission ratio of 1.0 starts as 2.0,
    // becomes 2.5 for a quick attack and 3.75 for one that is also a probe.
    CPodFloat own = missionRatio * CPodFloat(2.0);
    if (quick)
        own = own * CPodFloat(1.25);
    if (probe)
        own = own * CPodFloat(1.5);
    // Half of the confidence is fixed, so a mission with no chance of success halves a target's
    // strength instead of wiping it out.
    const CPodFloat confidence = CPodFloat(0.5) + CPodFloat(0.5) * GetSuccessChance(own);

    // After the loop the flags are tested in the order noEnemy, unreachable, declined, outOfReach.
    // They cover the whole search: a single reachable enemy clears unreachable, and a single lost
    // draw outranks any number of cells whose attackers were too far away.
    bool noEnemy = true;
    bool unreachable = true;
    bool declined = false;
    bool outOfReach = false;
    for (const GridLoc& cell : targets.GetCells()) {
        // 5.1, 5.2.
        IntelStrengthProfile profile;
        intel->AddEnemyProfileAt(cell, profile);
        if (profile.holdings == 0)
            continue;
        std::vector<ScenIntelEnemyForce*> enemies;
        side->GetIntelForcesInCell(enemies, cell, 1);
        // Null here means either that the cell yields no enemy or that an attack is already going
        // in nearby; both leave noEnemy as it was.
        const ScenIntelEnemyForce* enemy = enemies.empty() ? nullptr : ChooseTargetEnemy(enemies, side);
        if (!enemy)
            continue;
        noEnemy = false;
        const ZRPoint<int32_t> at = enemy->GetLocation();
        // 5.3.
        if (!grid || !grid->AreConnected(here, at))
            continue;
        // Cleared only after the connection test, so a missing movement grid makes each enemy
        // found count as unreachable.
        unreachable = false;
        // 5.4. Off the route only what could be seen from it counts.
        if (route.HasPoints() && !route.PassesNear(at, 500)) {
            // The stretch of route examined grows with the distance to the enemy but is at least
            // 2000: an enemy 500 away gives 2000, one 3000 away gives 4000.
            const int32_t reach = std::max(2000, here.DistanceTo(at) + 1000);
            if (!IsTargetNearRoute(at, route.GetPoints(), reach, FormationOf(*hq, mission), 2000))
                continue;
        }
        // 5.5, 5.6.
        const CPodFloat obstacle = here != at && IsAcrossRiver(here, at) ? CPodFloat(0.25) : CPodFloat(1.0);
        IntelStrengthProfile cellProfile;
        intel->AddEnemyProfileAt(cell, cellProfile);
        // 5.7.
        group.Clear();
        // The group was emptied just above because it is reused from cell to cell; forces picked
        // for a rejected target must not carry over to the next.
        ScenRealForce* coreRoot = core->GetRootForce();
        if (sideAttack || !coreRoot || core->GetChildCount() == 0) {
            core->CopyTo(group);
        } else {
            SelectAttackGroup(plan, group, at);
            // Tested only for a gathered group, since leaving out distant subordinates may remove
            // the line units that made the core able to attack.
            if (!CanStillAttack(group)) {
                outOfReach = true;
                continue;
            }
        }
        const ForceGroupValues* attackers = group.HasRootForce() ? group.GetValues() : nullptr;
        if (!attackers)
            continue;
        // 5.8.
        const CPodFloat ratio = GetForceRatio(*attackers, cellProfile, weight, CPodFloat(1.0));
        CPodFloat strength = ratio * confidence;
        if (quick)
            strength = strength * CPodFloat(1.25);
        if (probe)
            strength = strength * CPodFloat(1.5);
        // The river penalty enters before the conversion to a chance, so it quarters the strength
        // and not the chance itself.
        CPodFloat chance = GetSuccessChance(strength * obstacle);
        // 5.9.
        const int32_t cellDistance = GetGridLocDistance(hqCell, cell);
        const CPodFloat d = std::clamp(Fraction(cellDistance, targets.GetRadius()), CPodFloat(0), CPodFloat(1));
        // Nearness scales the chance from 1.3 in the headquarters' own cell down to 0.7 at the
        // edge of the search radius; halfway out the factor is 1.0.
        chance = chance * (CPodFloat(0.7) + CPodFloat(0.6) * (CPodFloat(1) - d));
        // 5.10. Close to the end of the move, an enemy off to the side matters less.
        if (!sideAttack && !routeEnd.IsNull() && routeEnd.IsFartherThan(at, 500) && toRouteEnd < 3000 &&
            toRouteEnd < cellDistance)
            chance = chance * (CPodFloat(0.2) + CPodFloat(0.6) * Fraction(toRouteEnd, cellDistance));
        // 5.11.
        const int objectiveType = objective->GetType();
        if ((objectiveType == kTaskSecure || objectiveType == kTaskSecureCrossing) &&
            here.DistanceTo(at) > objective->GetEffectiveFrontage() / 2)
            chance = chance * CPodFloat(0.25);
        // 5.12.
        chance = std::clamp(chance, CPodFloat(0), CPodFloat(1));
        // Each cell that gets this far uses up one draw. With a chance of 0.3, a draw of 0.3
        // accepts and anything higher declines, so the order of the cells affects the outcome.
        if (ZRRandom::Draw() > chance) {
            declined = true;
            continue;
        }
        // 5.13. A whole-group attack takes a second look at the effort.
        if (!sideAttack) {
            CPodFloat value = ratio * confidence;
            if (mission->GetType() == kTaskMove) {
                if (analysis.GetAttackingSubordinateCount() == 2)
                    value = value * CPodFloat(0.75);
                if (!analysis.IsHHourSet() && now > scenario->GetStartTime())
                    value = value * CPodFloat(0.75);
            }
            // Distress cuts the value sharply: a threat of 0.5 gives 0.1 + 0.6 * 0.5 = 0.4 and a
            // threat of 1 gives 0.1, while no threat leaves it whole.
            const CPodFloat threatFactor =
                threat > CPodFloat(0) ? CPodFloat(0.1) + CPodFloat(0.6) * (CPodFloat(1) - threat) : CPodFloat(1.0);
            value = value * threatFactor;
            if (value > CPodFloat(10.0)) {
                const CPodFloat draw = ZRRandom::Draw();
                // A ratio times confidence of 30 at threat 0.5 gives a value of 12, so the cell is
                // passed over when the draw is at most 0.6 and also at most 0.4. Declined is not
                // set here; if nothing else was flagged, the search ends in kReasonNotInterested.
                if (draw <= value / CPodFloat(20.0) && draw <= threatFactor)
                    continue;
            }
        }
        // 6.
        target = at;
        return kReasonNotAbandoned;
    }
    // 7.
    if (noEnemy)
        return kReasonEnemyUnderAttack;
    if (unreachable)
        return kReasonUnreachable;
    if (declined)
        return kReasonTooRisky;
    if (outOfReach)
        return kReasonSubordinatesTooFar;
    return kReasonNotInterested;
}

// Returns null for an empty list, for a list of nulls, and as soon as one enemy in it lies near an
// attack task, even if a larger one was already found.
ScenIntelEnemyForce* PlanDoctrine::ChooseTargetEnemy(const std::vector<ScenIntelEnemyForce*>& enemies,
                                                     const ScenSide* side)
{
    ScenIntelEnemyForce* largest = nullptr;
    for (ScenIntelEnemyForce* enemy : enemies) {
        if (!enemy)
            continue;
        // An attack already going in there: the whole cell is left to it.
        if (side && side->IsNearAttackTask(enemy->GetLocation(), GridLoc::GetCellRadius()))
            return nullptr;
        // The strict comparison keeps the earlier enemy when two have equal personnel.
        if (!largest || enemy->GetPersonnel() > largest->GetPersonnel())
            largest = enemy;
    }
    return largest;
}

// Adds to the group it is given without clearing it, so the caller has to pass an empty one. If
// the plan lacks a headquarters or a rooted core, the group stays as it was.
void PlanDoctrine::SelectAttackGroup(ScenMissionPlan* plan, ScenForceGroup& group, const ZRPoint<int32_t>& target)
{
    ScenRealForce* hq = plan ? plan->GetPlanSubject() : nullptr;
    ScenForceGroup* core = plan ? plan->GetCoreForceGroup() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!hq || !core || !core->HasRootForce())
        return;
    // 1.
    const ForceGroupValues* values = core->GetValues();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    const int men = values ? values->personnel : 0;
    const int32_t extent = vee ? vee->GetFrontage(men, true) + vee->GetDepth(men, true) : 0;
    // The margin on top of the headquarters' distance is half the vee's frontage plus depth,
    // rounded down through the division by 4, and at least 2000. An extent of 3000 gives 1500 and
    // is lifted to 2000; an extent of 10000 gives 5000.
    const int32_t base = hq->GetLocation().DistanceTo(target) + std::max(2000, 2 * (extent / 4));
    // 2, 3.
    group.SetRootForce(hq);
    for (const ScenForceNode* child : core->GetChildren()) {
        const ScenRealForce* unit = child ? child->GetObject() : nullptr;
        if (!unit)
            continue;
        // The limit comes from the headquarters' distance but is compared with the child's own.
        // With the headquarters 5000 away and the smallest margin, a child 6500 away joins and one
        // 7500 away joins only if it is artillery with enough extra range.
        int32_t reach = base;
        const EstabForce* type = unit->GetEstabForce();
        if (type && type->GetCombatClass() == kCategoryArtillery)
            reach += type->GetMaxBombardRange(1);
        if (unit->GetLocation().IsFartherThan(target, reach))
            continue;
        // The child brings everything under it, so a near child also carries in subordinates that
        // were not measured themselves.
        ScenForceGroup subTree;
        core->CopySubTreeTo(unit, subTree);
        group.AddGroup(subTree);
    }
}

bool PlanDoctrine::IsTargetNearRoute(const ZRPoint<int32_t>& target, const std::vector<ZRPoint<int32_t>>& points,
                                     int32_t reach, int formationType, int32_t radius)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table || points.empty())
        return false;
    // 1. The stretch of the route the reach covers, at most 21 points.
    const CPodFloat step = CPodFloat(table->GetMeanStepLength());
    // Treats each route point as one mean step beyond the previous one. A step length of zero
    // gives 0 steps, which leaves only the first point to test.
    const int steps = step > CPodFloat(0) ? CPodFloatToInt(CPodFloat(reach) / step + CPodFloat(0.5)) : 0;
    const int last = std::min(int(points.size()) - 1, steps);
    // Keeps the far end of the covered stretch: with 30 steps and 100 points, points 10 to 30 are
    // tested and 0 to 9 are not.
    const int first = std::max(0, last - 20);
    // 2. The light and the weather of now; the editor sees in clear daylight.
    ScenWeatherRegion* region = scenario->GetDefaultWeatherRegion();
    ScenHourlyWeather hour;
    if (ScenarioDocument::CurrentIsEditor() || !region)
        ScenWeatherRegion::MakeVisibilityConditions(0, hour);
    else
        hour = region->GetCurrentConditions();
    LineOfSightRequest request;
    // The sight line is drawn from the enemy towards the route, so the formation passed in is that
    // of the force on the route. Only the target point changes between the tests below.
    request.observer = target;
    request.weather = ScenWeatherRegion::GetObscuration(hour);
    request.light = ScenWeatherRegion::GetLightLevel(hour, region ? region->GetMoonPhase() : 0);
    request.targetKind = 0;
    request.targetState = 1;
    request.column = 1;
    request.targetFormation = formationType;
    // 3.
    for (int i = first; i <= last; ++i) {
        // The cheap distance test comes first and spares a line-of-sight query for points beyond
        // the radius.
        if (points[size_t(i)].IsFartherThan(target, radius))
            continue;
        request.target = points[size_t(i)];
        if (table->IsVisible(request, 150, 150))
            return true;
    }
    return false;
}
