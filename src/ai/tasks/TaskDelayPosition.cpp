// Whether a delaying force gives up the position it holds.
#include <algorithm>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/ForceRatio.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/tasks/CodeTable.h"
#include "ai/tasks/LossTolerance.h"
#include "ai/tasks/TaskDoctrine.h"
#include "ai/tasks/TaskProcedures.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Serves as the radius of the strength count around the held position and as the least value
// GetReach returns.
constexpr int32_t kNeighbourhood = 2000;
constexpr int32_t kClose = 500;
constexpr int32_t kCoverReach = 1500;
constexpr int kDefaultFormationRecord = 8;

// Holdings alone decide whether a profile still counts. UseUp never takes holdings below 1, so a
// partly spent profile still passes this test.
bool HasStrength(const IntelStrengthProfile& profile) { return profile.holdings > 0; }

// The share not needed of a friendly profile stays; its strength counts
// never fall below 1.
void UseUp(IntelStrengthProfile& profile, CPodFloat keep)
{
    // The order matters: the loop below applies its floor by index, so personnel and holdings must
    // stay in the last two places, 8 and 9.
    int16_t* figures[] = {&profile.antiPersonnel, &profile.antiArmour, &profile.antiArmourFar, &profile.armour,
                          &profile.infantry,      &profile.afvs,       &profile.vehicles,      &profile.guns,
                          &profile.personnel,     &profile.holdings};
    for (int i = 0; i < 10; ++i) {
        // With keep at 0.25, 40 guns become 10, while a single holding would scale to 0.25 and is
        // raised back to 1.
        int32_t value = CPodFloatToInt(CPodFloat(*figures[i]) * keep);
        if (i >= 8)
            value = std::max(value, 1);
        *figures[i] = int16_t(value);
    }
}

// Measured in cells and left squared, since only the order of distances matters: 3 columns and 4
// rows apart gives 25. Widening to 64 bits first keeps the differences and squares from
// overflowing.
int64_t SquaredCellDistance(const GridLoc& a, const GridLoc& b)
{
    const int64_t dx = int64_t(a.GetColumn()) - b.GetColumn();
    const int64_t dy = int64_t(a.GetRow()) - b.GetRow();
    return dx * dx + dy * dy;
}

// Nearest the reference first; equals keep their collection order so that
// both players agree.
void SortByDistanceFrom(std::vector<GridLoc>& cells, const GridLoc& reference)
{
    std::stable_sort(cells.begin(), cells.end(), [&reference](const GridLoc& a, const GridLoc& b) {
        return SquaredCellDistance(a, reference) < SquaredCellDistance(b, reference);
    });
}

// Half the frontage, but at least kNeighbourhood: a frontage of 5000 gives 2500, one of 3000 gives
// 2000. Without a positive frontage on the task, one is derived from the group's personnel; if the
// effects or group values are missing too, the floor applies.
int32_t GetReach(const ScenTask& task)
{
    int32_t frontage = task.GetFrontage();
    if (frontage <= 0) {
        const ScenScenario* scenario = ScenScenario::Get();
        const EstabFormationEffects* effects =
            scenario ? scenario->GetFormationEffects(kDefaultFormationRecord) : nullptr;
        const ForceGroupValues* values = task.GetForceGroupValues();
        frontage = effects && values ? effects->GetFrontage(values->personnel, true) : 0;
    }
    return std::max(kNeighbourhood, frontage / 2);
}

CPodFloat Reversed(CPodFloat value) { return CPodFloat::Interpolate(value, CPodFloat(0.75), CPodFloat(1.25), 1); }

} // namespace

CPodFloat TaskDelay::GetDeploymentFactor(int deployment)
{
    static constexpr double kFactor[] = {1.0, 1.0, 0.95, 0.9, 0.8, 0.75};
    return ByCode(kFactor, deployment);
}

CPodFloat TaskDelay::GetLeaveBase(CPodFloat ratio, CPodFloat jitter)
{
    // The odds fall as the force ratio rises: with no jitter, a ratio of 0.5 gives 0.83, 1.0 gives
    // 0.33, and 1.33 or more gives 0.
    return std::max(CPodFloat(), CPodFloat(1.33) + jitter - ratio);
}

// Tests the route section first, then matches friendly blocks against enemy blocks near the route.
// positionOut is written only when a particular enemy block proves uncovered; the other true
// results leave it as the caller set it.
bool TaskDelay::IsRouteAheadThreatened(ScenTask& task, const FPRouteOutput& route, Point& positionOut) const
{
    ScenRealForce* unit = task.GetForce();
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!unit || !intel || !route.HasPoints())
        return false;
    const int32_t cell = GridLoc::GetCellSize();
    const int32_t reach = GetReach(task);
    const int32_t lookAhead = std::min(reach + CPodFloatToInt(CPodFloat(1.5) * CPodFloat(cell)), route.GetLegTotal());
    const int last = route.GetPointCount() - 1;
    // Turns the look-ahead distance into a point index at one point per cell, capped at the last
    // point. With a cell of 1000, a look-ahead of 3500 gives index 3. The cell test also guards
    // the division.
    const int first = lookAhead != 0 && cell > 0 ? std::min(lookAhead / cell, last) : 0;
    const ForceGroupValues* values = task.GetForceGroupValues();
    FPRouteOutput section;
    ReevaluateRoutePart(route, section, first, last, values ? values->GetMovementClass() : unit->GetMovementClass());
    if (!section.HasPoints())
        return true;
    if (section.FindFirstEnemyPresenceIndex(side, 0, unit->GetLocation(), kClose) >= 0)
        return true;
    // The presence search comes before these length tests, so even a short section counts as
    // threatened when an enemy is found on it.
    const int legs = section.GetPointCount() - 1;
    if (legs <= 1)
        return false;
    if (legs <= 4 && section.GetCurrentPoint().IsNull())
        return false;

    const std::vector<Point> points(route.GetPoints().begin(), route.GetPoints().end());
    std::vector<GridLoc> enemy;
    intel->CollectEnemyBlocksAlongRoute(points, reach, enemy, false, 0, lookAhead, unit->GetLocation(),
                                        kNeighbourhood);
    if (enemy.empty())
        return false;
    std::vector<GridLoc> friendly;
    intel->CollectFriendlyBlocksAlongRoute(points, reach, friendly, 0, lookAhead);
    if (friendly.empty())
        return true;
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // Both lists are sorted from the objective, or from the unit when there is none. Friendly
    // strength is spent as the enemy blocks are visited, so this order decides which blocks get
    // cover first.
    const GridLoc objectiveCell(objective ? objective->GetLocation() : unit->GetLocation());
    SortByDistanceFrom(enemy, objectiveCell);
    SortByDistanceFrom(friendly, objectiveCell);
    // friends[i] belongs to friendly[i], so the profiles may be filled only after the sort.
    std::vector<IntelStrengthProfile> friends(friendly.size());
    for (size_t i = 0; i < friendly.size(); ++i)
        intel->AddFriendlyProfileAround(friendly[i], friends[i]);

    const CPodFloat resolve = task.GetAnalysis().GetObjectiveValue();
    // The clamp keeps the required ratio between 0.335 and about 0.667, so an enemy block counts
    // as covered well below parity.
    const CPodFloat threshold =
        CPodFloat(0.5) * std::clamp(Reversed(resolve) * Reversed(task.GetAggression()), CPodFloat(0.67),
                                    CPodFloat(1.333));
    for (const GridLoc& block : enemy) {
        IntelStrengthProfile foe;
        intel->AddEnemyProfileAround(block, foe);
        const Point centre = block.GetCentre();
        CPodFloat sum;
        for (size_t i = 0; i < friendly.size() && sum < threshold; ++i) {
            IntelStrengthProfile& own = friends[i];
            if (!HasStrength(own) || friendly[i].GetCentre().DistanceTo(centre) > kCoverReach)
                continue;
            // Each friendly block adds its ratio until the threshold is met, and only the share
            // needed is spent. With a threshold of 0.5, a sum of 0.3 and a ratio of 0.4, the need
            // is 0.2, so half the profile remains for later enemy blocks. Since need is above 0
            // here, the ratio is too whenever the sum passes the threshold, so the division never
            // meets 0.
            const CPodFloat ratio = GetProfileForceRatio(own, foe);
            const CPodFloat need = threshold - sum;
            sum = sum + ratio;
            if (sum <= threshold)
                own.Clear();
            else
                UseUp(own, CPodFloat(1.0) - need / ratio);
        }
        if (sum < threshold) {
            positionOut = centre;
            return true;
        }
    }
    return false;
}

// Clear cases are settled first and return at once; only an undecided one reaches the weighted
// draw at the end. positionOut can change only through the route check.
bool TaskDelay::ShouldLeavePosition(const Point& position, ScenTask& task, const FPRouteOutput& route,
                                    Point& positionOut, const ScenTask* nextTask) const
{
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // The objective's own location is never given up, whatever the route or the enemy strength.
    if (objective && position == objective->GetLocation())
        return false;
    if (route.HasPoints() && IsRouteAheadThreatened(task, route, positionOut))
        return true;
    ScenRealForce* unit = task.GetForce();
    const ScenSide* side = unit ? unit->GetSide() : nullptr;
    const ScenSideIntel* intel = side ? side->GetIntel() : nullptr;
    if (!unit || !intel)
        return false;
    const int32_t d = unit->GetLocation().DistanceTo(position);
    const GridLoc cell(position);

    std::vector<GridLoc> cells;
    intel->CollectEnemyCellsNear(cell, 0, kNeighbourhood, cells, false);
    IntelStrengthProfile enemy;
    intel->AddEnemyProfileForCells(cells, enemy);
    if (!HasStrength(enemy))
        return false;
    cells.clear();
    intel->CollectFriendlyCellsNear(cell, 0, kNeighbourhood, cells);
    IntelStrengthProfile friendly;
    intel->AddFriendlyProfileForCells(cells, friendly);
    if (!HasStrength(friendly))
        return true;

    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    // Pressure and time since last engaged describe the unit where it stands, so they count only
    // when it is within kClose of the position.
    const bool close = d <= kClose;
    if (close && (analysis.IsUnitUnderPressure() || analysis.IsGroupUnderPressure()))
        return true;
    CPodFloat ratio = GetProfileForceRatio(friendly, enemy);
    const CPodFloat pressure = close ? analysis.GetPressureFraction() : CPodFloat();
    // Needed as a separate test because GetLeaveBase still yields 0.33 at a ratio of 1.0; parity
    // without pressure holds outright.
    if (ratio >= CPodFloat(1.0) && pressure <= CPodFloat())
        return false;
    if (intel->GetEnemyStrengthAt(cell) > 0)
        return true;

    const ForceGroupValues* values = task.GetForceGroupValues();
    CPodFloat hold(1.0);
    if (close && values) {
        const int32_t idle = taskprocedures::MinutesUntil(values->lastEngagedTime, taskprocedures::Now()).GetMinutes();
        // The limits are strict: exactly 15 idle minutes gives 1.5, and 16 gives 2.0.
        hold = idle > 15 ? CPodFloat(2.0) : idle > 10 ? CPodFloat(1.5) : idle > 5 ? CPodFloat(1.25) : CPodFloat(1.0);
    }
    // A ratio of 0.8 with pressure 0.25 and hold 1.5 becomes 0.9, which makes the base 0.43 before
    // jitter.
    ratio = ratio * (CPodFloat(1.0) - pressure) * hold;

    const ScenCommander* commander = unit->GetCommander();
    const CPodFloat judgement = commander ? commander->GetJudgement() : CPodFloat(0.5);
    // Poorer judgement widens the error: 0.5 shifts the base by 0.0625 either way, 1.0 by nothing.
    // The sign is drawn even when the shift is 0, so the number of draws here does not depend on
    // the commander.
    CPodFloat jitter = (CPodFloat(1.0) - judgement) / CPodFloat(8);
    if (ZRRandom::Draw() < CPodFloat(0.5))
        jitter = CPodFloat() - jitter;
    const CPodFloat base = GetLeaveBase(ratio, jitter);

    const CPodFloat deployment = GetDeploymentFactor(unit->GetDeployment());
    const CPodFloat loss = LossTolerance::GetFactor(task, CPodFloat(0.75), CPodFloat(1.25));
    const CPodFloat stubbornness = Reversed(values ? values->stubbornness : CPodFloat(0.5));
    const ScenRealForce* behind = nextTask ? nextTask->GetForce() : nullptr;
    // Halves the modifier while the next task's force is still more than kClose from its own
    // location. behind is set only when nextTask is, so nextTask needs no check of its own.
    const CPodFloat next =
        behind && behind->GetLocation().DistanceTo(nextTask->GetLocation()) > kClose ? CPodFloat(0.5) : CPodFloat(1.0);
    const CPodFloat aggression = Reversed(task.GetAggression());
    // However the factors combine, they can only halve the base or raise it by half: a base of
    // 0.43 ends between 0.215 and 0.645, and a base of 0 stays 0.
    const CPodFloat modifier =
        std::clamp(stubbornness * deployment * aggression * loss * next, CPodFloat(0.5), CPodFloat(1.5));
    const CPodFloat probability = std::clamp(base * modifier, CPodFloat(), CPodFloat(1.0));
    // A draw of exactly 0 would otherwise leave a position the odds say to hold.
    return ZRRandom::Draw() <= probability && probability > CPodFloat();
}
