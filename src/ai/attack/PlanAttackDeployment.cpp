// Spreading the sub-attacks of an operation: the immediate attack's flank
// points, and the coordinated attack's successive lines or waves abreast.
#include <algorithm>

#include "ai/attack/PlanAttack.h"
#include "ai/intel/LocationSearch.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;
using Points = std::vector<Point>;

Point Polar(CPodFloat angle, int32_t distance) { return Point(ZRPolarCoord<int32_t>(angle, distance)); }

// Fixed-point multiplication with 12 fractional bits, so a raw factor of 4096 is 1.0. The product
// is formed in 64 bits because value times raw factor can exceed 32 bits. The shift rounds down:
// 301 times 0.5 (raw 2048) gives 150.
int32_t AttackDeploymentScaled(int32_t value, CPodFloat factor) { return int32_t((int64_t(value) * factor.GetRaw()) >> 12); }

const EstabFormationEffects* Formation(int type)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetFormationEffects(type) : nullptr;
}

// An empty force is measured as one man. Without formation effects the result is 0, which callers
// must accept as a width.
int32_t Frontage(int type, int32_t men, bool full)
{
    const EstabFormationEffects* f = Formation(type);
    return f ? f->GetFrontage(std::max(1, men), full) : 0;
}

int32_t Depth(int type, int32_t men, bool full)
{
    const EstabFormationEffects* f = Formation(type);
    return f ? f->GetDepth(std::max(1, men), full) : 0;
}

int32_t MenOf(ScenTask* task)
{
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    return values ? values->personnel : 0;
}

// Tasks without force values fall back to movement class 1, so the location searches still get a
// class to work with.
int ClassOf(ScenTask* task)
{
    const ForceGroupValues* values = task ? task->GetForceGroupValues() : nullptr;
    return values ? values->GetMovementClass() : 1;
}

// The point comes in by value and the search adjusts that copy, so the caller's own point changes
// only if the result is assigned back to it.
Point Move(Point point, int movementClass, const Point& from, int variant, const Point& second = Point::Null(),
           const Points* avoid = nullptr, int32_t separation = 0)
{
    FindNearestReachableLocation(point, movementClass, from, variant, second, 0, Point::Null(), false, avoid,
                                 separation);
    return point;
}

// Nine tenths of the way from FUP to objective, capped at 500: a distance of 400 gives about 360,
// one of 1000 gives 500. Keeping it below the full distance leaves room for a FUP short of the
// objective.
int32_t Separation(const Point& fup, const Point& objective)
{
    return std::min(500, AttackDeploymentScaled(fup.DistanceTo(objective), CPodFloat(0.9)));
}

bool OnCrossing(const Point& point)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    return terrain && terrain->IsBridgeOrFerry(point);
}

// The distance a line or wave stands behind the one before it.
int32_t Offset(int32_t extent, int32_t accumulated)
{
    // Half the element's own extent, plus a gap of the same size held between 100 and 500, plus
    // what lies in front. An extent of 300 behind 150 gives 150 + 150 + 150 = 450; an extent of
    // 100 still gets a gap of 100.
    return extent / 2 + std::clamp(extent / 2, 100, 500) + accumulated;
}

} // namespace

// Gives the first attack the main point and the next three a flank point each, in random order.
// Only attack and probe tasks count; others in the list are left untouched.
void PlanAttack::SpreadImmediateAttacks(ScenMissionPlan* plan, const TaskVector& tasks)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenRealForce* force = mission ? mission->GetForce() : nullptr;
    if (!force)
        return;
    TaskVector attacks;
    for (ScenTask* task : tasks)
        if (task && (task->GetType() == kTaskAttack || task->GetType() == kTaskProbe))
            attacks.push_back(task);
    const int g = int(attacks.size());
    if (g == 0)
        return;
    // The first attack gains 0.1 for each further attack, while the second to fourth lose 0.1
    // each. With four attacks that is +0.3 against three times -0.1, so the sum of priorities
    // stays level.
    const CPodFloat bonus = CPodFloat(0.1) * (g - 1);
    // A frontage set on the mission wins; otherwise it is derived from about two thirds of the
    // mission's men.
    const int32_t width = mission->GetFrontage() != 0
                              ? mission->GetFrontage()
                              : Frontage(2, AttackDeploymentScaled(MenOf(mission), CPodFloat(0.67)), false);
    // The divisor is at least 2 and the result at least 300. A width of 1200 gives 400 for four
    // attacks and 600 for two.
    const int32_t spacing = std::max(300, width / std::max(2, g - 1));
    const Point objective = mission->GetLocation();
    Point main = objective;
    Point flanks[3] = {Point::Null(), Point::Null(), Point::Null()};
    // With a line of approach the flank points lie to either side of the objective and one beyond
    // it. A force already on the objective has no such bearing, so enemy cells within 500 supply
    // the points instead: the first in the sorted order becomes the main point, the next three the
    // flanks.
    if (force->GetLocation() != objective) {
        const CPodFloat j = force->GetLocation().AngleTo(objective);
        flanks[0] = objective + Polar(j + DegreesToRadians(90), spacing);
        flanks[1] = objective + Polar(j - DegreesToRadians(90), spacing);
        flanks[2] = objective + Polar(j, spacing);
    } else if (ScenSideIntel* intel = force->GetSideIntel()) {
        std::vector<GridLoc> cells;
        intel->CollectEnemyCellsNear(GridLoc(objective), 0, 500, cells, false);
        StableMergeSort(cells, EnemyStrengthOrder{force->GetSide()});
        if (cells.size() > 0)
            main = cells[0].GetCentre();
        for (size_t i = 1; i < cells.size() && i < 4; ++i)
            flanks[i - 1] = cells[i].GetCentre();
    }
    const int movementClass = ClassOf(mission);
    Points set;
    // Flanks that were never filled stay null and are skipped, so the set may hold fewer than
    // three points, or none.
    for (Point& flank : flanks)
        if (flank != Point::Null()) {
            flank = Move(flank, movementClass, main, 0);
            set.push_back(flank);
        }
    // Shuffles the points in place. The bound shrinks as k grows, from 2 to 0 for three points, so
    // that k + j stays inside the set.
    for (size_t k = 0; k < set.size(); ++k) {
        const int j = ZRRandom::DrawInt(int(set.size() - k) - 1);
        if (j != 0)
            std::swap(set[k], set[k + size_t(j)]);
    }
    for (int k = 0; k < g; ++k) {
        ScenTask* task = attacks[size_t(k)];
        if (k == 0) {
            task->SetLocation(main);
            task->SetPriority(task->GetPriority() + bonus);
        } else if (k <= 3) {
            // Attack k uses point k - 1, because attack 0 has the main point. When the points run
            // out, the main point is shared, as it is by the fifth and later attacks, whose
            // priority is not changed.
            task->SetLocation(size_t(k - 1) < set.size() ? set[size_t(k - 1)] : main);
            task->SetPriority(task->GetPriority() - CPodFloat(0.1));
        } else {
            task->SetLocation(main);
        }
    }
}

// Chooses between lines one behind the other and waves abreast for a set of sub-attacks. Hasty
// attacks go abreast without the question being asked.
void PlanAttack::DeploySubAttacks(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks,
                                  bool hasty)
{
    if (tasks.empty())
        return;
    // A lone task needs no spreading: it gets the FUP, and its location and frontage are not
    // touched.
    if (tasks.size() == 1) {
        if (tasks.front())
            tasks.front()->SetFUPPoint(fup);
        return;
    }
    // Null entries are dropped here because both deployment methods use their tasks without
    // checking them.
    TaskVector sorted;
    for (ScenTask* task : tasks)
        if (task)
            sorted.push_back(task);
    const auto firepower = [](ScenTask* task) {
        const ForceGroupValues* values = task->GetForceGroupValues();
        return values ? values->GetAntiPersonnelValue(0, 0) : int16_t(0);
    };
    // Strongest first, with ties in their old order. Both deployments depend on it: the first task
    // takes the leading line, or the middle of a wave of three.
    StableMergeSort(sorted, [&](ScenTask* a, ScenTask* b) { return firepower(a) > firepower(b); });
    if (!hasty && UseSuccessiveLines(plan, int(sorted.size())))
        DeployInSuccessiveLines(plan, fup, sorted);
    else
        DeployAbreast(plan, fup, sorted);
}

// The mission's formation settles it for types 2 (abreast) and 3 (lines). For other types lines
// need at most two tasks and a force ratio below 5, and are then a matter of chance.
bool PlanAttack::UseSuccessiveLines(ScenMissionPlan* plan, int count)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return false;
    if (mission->GetFormationType() == 2)
        return false;
    if (mission->GetFormationType() == 3)
        return true;
    if (count > 2)
        return false;
    const CPodFloat ratio = mission->GetAnalysis().GetForceRatio();
    if (ratio >= CPodFloat(5.0))
        return false;
    // Maps a force ratio of 1 to 5 onto 0 to 1, so a ratio of 3 gives 0.5.
    const CPodFloat t = (ratio - CPodFloat(1.0)) / CPodFloat(4.0);
    const CPodFloat r = CPodFloat::Interpolate(t, CPodFloat(), CPodFloat(1.0), 1);
    return ZRRandom::Draw() <= r;
}

// The first task keeps the objective and the FUP as given. Each later one forms up farther back
// from the FUP and aims at a point farther beyond the objective. FUP and objective offsets run in
// separate accumulators since they use the depths of different formations, 2 and 8.
void PlanAttack::DeployInSuccessiveLines(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!mission)
        return;
    const Point objective = mission->GetLocation();
    const CPodFloat j = fup.AngleTo(objective);
    const int32_t separation = Separation(fup, objective);
    const int variant = OnCrossing(fup) ? 0 : 1;
    Points placed;
    int32_t acc1 = 0, acc2 = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        ScenTask* task = tasks[i];
        const int32_t d1 = Depth(2, MenOf(task), true);
        const int32_t d2 = Depth(8, MenOf(task), true);
        int32_t off1 = 0, off2 = 0;
        Point location = objective;
        Point taskFup = fup;
        if (i > 0) {
            // With FUP depths of 200, 300 and 200 the first line leaves acc1 at 100. The second
            // stands at 150 + 150 + 100 = 400 and leaves 150 + 400 = 550; the third stands at 100
            // + 100 + 550 = 750.
            off1 = Offset(d1, acc1);
            off2 = Offset(d2, acc2);
            taskFup = Point(fup - Polar(j, off1));
            location = Move(objective + Polar(j, off2), ClassOf(task), objective, 0);
            // The task's own location goes into the list before its FUP is searched for, so that
            // the FUP keeps its separation from it as well as from the locations of earlier lines.
            placed.push_back(location);
            taskFup = Move(taskFup, ClassOf(task), fup, variant, Point::Null(), &placed, separation);
        }
        task->SetLocation(location);
        task->SetFUPPoint(taskFup);
        task->SetAutoExtent(true);
        acc1 = d1 / 2 + off1;
        acc2 = d2 / 2 + off2;
    }
}

// Places the tasks in waves of up to three side by side, each later wave behind the last at the
// FUP and beyond it at the objective. Widths decide the lanes, and the largest depth in a wave
// decides the distance to the next.
void PlanAttack::DeployAbreast(ScenMissionPlan* plan, const ZRPoint<int32_t>& fup, const TaskVector& tasks)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!mission)
        return;
    const Point objective = mission->GetLocation();
    const CPodFloat j = fup.AngleTo(objective);
    const int32_t separation = Separation(fup, objective);
    const int32_t u = mission->GetFrontage();
    const int32_t natural = Frontage(2, AttackDeploymentScaled(MenOf(mission), CPodFloat(0.67)), true);
    // The compact measure is used only when the mission sets a frontage that is narrower than its
    // force would naturally take.
    const bool full = !(u != 0 && u < natural);
    const bool onCrossing = OnCrossing(fup);
    const CPodFloat left = j + DegreesToRadians(90);
    const CPodFloat right = j - DegreesToRadians(90);
    int32_t acc1 = 0, acc2 = 0;
    for (size_t first = 0; first < tasks.size(); first += 3) {
        ScenTask* t[3] = {};
        int32_t w[3] = {}, l[3] = {}, v[3] = {};
        const size_t count = std::min<size_t>(3, tasks.size() - first);
        for (size_t k = 0; k < count; ++k) {
            t[k] = tasks[first + k];
            w[k] = Frontage(2, MenOf(t[k]), full);
            l[k] = std::max(Depth(2, MenOf(t[k]), full), int32_t(mission->GetDepth()));
            v[k] = Depth(8, MenOf(t[k]), full);
        }
        // Shrinks or stretches the widths to fill the mission's frontage. The last task takes the
        // remainder, so rounding cannot change the sum: widths of 300, 200 and 100 in a frontage
        // of 300 become 150, 100 and 50. Requiring a second width also keeps the divisor from
        // being zero.
        if (u != 0 && (w[1] != 0 || w[2] != 0)) {
            const CPodFloat s = CPodFloat(u) / CPodFloat(w[0] + w[1] + w[2]);
            w[0] = AttackDeploymentScaled(w[0], s);
            if (w[2] != 0) {
                w[1] = AttackDeploymentScaled(w[1], s);
                w[2] = u - w[0] - w[1];
            } else {
                w[1] = u - w[0];
            }
        } else if (u != 0) {
            w[0] = u;
        }
        // Unused slots hold 0, so they do not affect the maximum of a short wave.
        const int32_t lMax = *std::max_element(l, l + 3);
        const int32_t vMax = *std::max_element(v, v + 3);
        Point g = objective, h = fup;
        int32_t off1 = 0, off2 = 0;
        if (first > 0) {
            off1 = Offset(lMax, acc1);
            off2 = Offset(vMax, acc2);
            h = Point(fup - Polar(j, off1));
            g = objective + Polar(j, off2);
        }
        acc1 = lMax / 2 + off1;
        acc2 = vMax / 2 + off2;

        Point points[3] = {g, g, g};
        Point fups[3] = {h, h, h};
        if (count > 1) {
            int32_t position[3] = {};
            // Positions are lane centres measured from the left edge, in the order second, first,
            // third, which puts the strongest in the middle. Widths of 300, 200 and 100 give
            // centres at 350, 100 and 550; with half at 300, the offsets are 50 right, 200 left
            // and 250 right.
            if (count == 3) {
                position[1] = w[1] / 2;
                position[0] = w[1] + w[0] / 2;
                position[2] = w[1] + w[0] + w[2] / 2;
            } else if (ZRRandom::Draw() <= CPodFloat(0.5)) {
                position[1] = w[1] / 2;
                position[0] = w[1] + w[0] / 2;
            } else {
                position[0] = w[0] / 2;
                position[1] = w[0] + w[1] / 2;
            }
            const int32_t half = (w[0] + w[1] + w[2]) / 2;
            for (size_t k = 0; k < count; ++k) {
                // The same offset is applied at both ends, so the lanes start out parallel and do
                // not cross.
                const Point offset = position[k] < half ? Polar(left, half - position[k])
                                                        : Polar(right, position[k] - half);
                points[k] = g + offset;
                fups[k] = h + offset;
            }
        }
        // All locations of the wave are fixed before any FUP is searched for, so each FUP is kept
        // apart from the locations of its neighbours too, not just from its own.
        Points placed;
        for (size_t k = 0; k < count; ++k) {
            points[k] = Move(points[k], ClassOf(t[k]), objective, 0);
            placed.push_back(points[k]);
        }
        Point clear = fup;
        for (size_t k = 0; k < count; ++k) {
            int variant = 1;
            if (onCrossing) {
                variant = 0;
                // The point found is carried from task to task and tested again only when the
                // movement class differs from the previous task's, since the same class would be
                // asking the same question.
                if ((k == 0 || ClassOf(t[k]) != ClassOf(t[k - 1])) && terrain &&
                    !IsReachableLocation(*terrain, clear, ClassOf(t[k]), objective, 0, true))
                    SnapToPassableLocationOffCrossing(*terrain, clear, objective, ClassOf(t[k]), 0, true, true);
            }
            const Point taskFup = Move(fups[k], ClassOf(t[k]), fup, variant, clear, &placed, separation);
            t[k]->SetLocation(points[k]);
            t[k]->SetFUPPoint(taskFup);
            t[k]->SetFrontage(w[k]);
        }
    }
}
