// Units of an attacking force that make their own way to the forming-up
// place instead of marching in the column, and the tasks that take them there.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "ai/plans/PositionChoice.h"
#include "ai/plans/RouteSetup.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using Point = ZRPoint<int32_t>;

// Subordinates of the approach task's unit are sorted into those that join the column and those
// that go to the objective alone, and tasks are then made for the latter. The split compares the
// route to the column with the column's spacing and, in unclear cases, with the direct route to
// the objective, leaving the rest to a draw weighted by the commander's aggression. Groups that
// split off are taken out of the given tasks and those close together are merged. The second
// public step takes the resulting list and gives each group a task linked to its predecessors and
// successors.
constexpr int kCategoryLine = 0;
constexpr int kIndependentApproachCategoryHQ = 3;
constexpr int kIndependentApproachRoadColumn = 1;
constexpr int kSideRear = 3;

int IndependentApproachCategoryOf(const ScenRealForce& unit)
{
    const EstabForce* type = unit.GetEstabForce();
    // A unit without an establishment gets -1, which matches neither category, so it stays with
    // the column.
    return type ? type->GetCombatClass() : -1;
}

bool MovesOnItsOwn(const ScenRealForce& unit)
{
    const int category = IndependentApproachCategoryOf(unit);
    return category == kCategoryLine || category == kIndependentApproachCategoryHQ;
}

// The frontage and depth of the formation for the men.
void FormationExtent(int formationType, int men, bool open, int32_t& frontage, int32_t& depth)
{
    ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    frontage = effects ? effects->GetFrontage(men, open) : 0;
    depth = effects ? effects->GetDepth(men, open) : 0;
    // The road column's frontage is 20 whatever the number of men, and also when the scenario has
    // no effects for it. Its depth still comes from the effects.
    if (formationType == kIndependentApproachRoadColumn)
        frontage = 20;
}

// The group's route between the points; false when there is none.
bool FindGroupRoute(ScenForceGroup& group, const Point& from, const Point& to, CPodFloat threatWeight,
                    FPRouteOutput& route)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    // The reset comes before the checks, so a failed search does not leave an earlier route's
    // points in the caller's output.
    route.Reset();
    if (!table)
        return false;
    RouteCalculation request;
    PrepareRouteCalculation(request, group, from, to, false, CPodFloat(1), threatWeight, 0, 0, nullptr, nullptr,
                            false, 0);
    return table->FindRoute(request, route) && route.HasPoints();
}

// The chance that a subordinate between the column and the objective goes
// its own way: the more of a detour the join, the likelier.
CPodFloat DetourValue(CPodFloat r)
{
    if (r < CPodFloat(0.5))
        return CPodFloat(0.25) * r;
    if (r < CPodFloat(1.0))
        return CPodFloat(0.25) + CPodFloat(0.75) * r;
    return r;
}

} // namespace

// Appends the groups that go alone to groups and returns whether that list holds anything, which
// includes entries the caller had already put there. The first task is the approach that supplies
// unit, objective and formation, but split-off groups leave the force groups of all the tasks.
bool PlanDoctrine::SplitIndependentApproachGroups(ScenMissionPlan* plan, const std::vector<ScenTask*>& tasks,
                                                  const ForceGroupValues& values,
                                                  std::vector<ScenForceGroup*>& groups, const FPRouteOutput* route)
{
    ScenTask* approach = tasks.empty() ? nullptr : tasks.front();
    ScenForceGroup* group = approach ? approach->GetForceGroup() : nullptr;
    ScenRealForce* unit = group ? group->GetRootForce() : nullptr;
    CPodDatabase* database = approach ? approach->GetDatabase() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!unit || !database)
        return false;
    const Point here = unit->GetLocation();
    const Point objective = approach->GetLocation();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const bool open = mission ? mission->IsAutoExtent() : approach->IsAutoExtent();
    const int formation = approach->GetFormationType();

    // 1, 2.
    const ScenCommander* commander = unit->GetCommander();
    // The factor runs from 0.75 at aggression 0 to 1.25 at 1. No commander counts as 0.5, which
    // gives a neutral 1.
    const CPodFloat aggression =
        CPodFloat(0.75) + CPodFloat(0.5) * (commander ? commander->GetAggression() : CPodFloat(0.5));
    // Without a terrain table no route joins anything: every candidate goes alone.
    const int32_t step = table ? table->GetMeanStepLength() : 0;
    const int32_t minimum = step * (values.IsMotorised(false) ? 20 : 10);
    int32_t frontage = 0;
    int32_t depth = 0;
    FormationExtent(formation, values.personnel, open, frontage, depth);
    // The spacing is half the larger extent, held between the minimum and twice that. With a step
    // of 30 and no motorised force the minimum is 300, so a frontage of 1000 and a depth of 400
    // give 500.
    const int32_t spacing = std::clamp(std::max(frontage / 2, depth / 2), minimum, 2 * minimum);
    // 3.
    FPRouteOutput mainRoute;
    // A usable route from the caller goes before the approach task's own; the test for points
    // keeps an empty one from being taken.
    if (route && route->HasPoints())
        mainRoute = *route;
    else
        approach->GetRouteOutputFrom(mainRoute, true);
    // 4.
    std::vector<ScenRealForce*> subordinates;
    // The children are copied to a list first, because splitting a group off later removes it from
    // the approach's own group, the very tree read here.
    for (const ScenForceNode* child : group->GetChildren())
        if (ScenRealForce* force = child ? child->GetObject() : nullptr)
            subordinates.push_back(force);
    // 5. Of a headquarters, the nearest unit away from the objective leads the column.
    const ScenRealForce* lead = nullptr;
    if (IndependentApproachCategoryOf(*unit) == kIndependentApproachCategoryHQ) {
        int32_t nearest = 999999;
        for (const ScenRealForce* force : subordinates) {
            // Units within 500 of the objective cannot lead. The lead is passed over in the split
            // below and so stays in the column; at equal distances the first one found is kept.
            if (!MovesOnItsOwn(*force) || !force->GetLocation().IsFartherThan(objective, 500))
                continue;
            const int32_t distance = here.DistanceTo(force->GetLocation());
            if (distance < nearest) {
                nearest = distance;
                lead = force;
            }
        }
    }
    // The column's direction, for the side a subordinate stands on.
    const auto& stored = approach->GetRoutePoints();
    // The unit's facing stands in when no route is stored or the chosen point is where the unit
    // already is, since an angle needs two different points.
    CPodFloat mainDirection = unit->GetFacing();
    if (!stored.empty()) {
        // Looking up to 20 points ahead gives the general course instead of the first step's; a
        // route of 5 points uses its last, index 4.
        const Point ahead = stored[std::min<size_t>(20, stored.size() - 1)];
        if (ahead != here)
            mainDirection = here.AngleTo(ahead);
    }
    const CPodFloat threatWeight = approach->GetAggressionFactor();

    // 6.
    for (ScenRealForce* force : subordinates) {
        const Point at = force->GetLocation();
        if (force == lead || !MovesOnItsOwn(*force) || at == here)
            continue;
        // 6.1.
        auto* candidate = new ScenForceGroup();
        // The candidate is entered in the database before it is filled, and from then on it must
        // either go into groups or be deleted, as it is at the end of this loop body.
        database->Add(candidate);
        group->CopySubTreeTo(force, *candidate);
        // 6.2.
        FPRouteOutput join;
        // With no route to the column the subordinate goes alone at once, and none of the tests
        // below apply.
        bool independent = !FindGroupRoute(*candidate, at, here, threatWeight, join);
        if (!independent) {
            // 6.3.
            const CPodFloat relative = here.AngleTo(at) - mainDirection;
            const int side = ZRPoint<CPodFloat>(ZRPolarCoord<CPodFloat>(relative, CPodFloat(1000))).GetDirectionCode();
            // 6.4 to 6.6.
            const int32_t length = join.GetLegTotal();
            // The first rule that fits decides. With a spacing of 500, a join of up to 375 keeps
            // the unit in the column and one over 1000 sends it alone; from behind, anything under
            // 1000 joins. Being within reach of the objective outranks them all, and a main route
            // passing within five steps comes next.
            if (IsWithinReach(at, objective, values.personnel, false)) {
                independent = true;
            } else if (mainRoute.HasPoints() && mainRoute.PassesNear(at, 5 * step)) {
                independent = false;
            } else if (length < 2 * spacing && side == kSideRear) {
                independent = false;
            } else if (int64_t(length) * 4 <= int64_t(spacing) * 3) {
                // Both sides are widened to 64 bits before multiplying, so long routes cannot
                // overflow the three-quarters test.
                independent = false;
            } else if (length > 2 * spacing) {
                independent = true;
            } else {
                FPRouteOutput direct;
                RouteCalculation request;
                // The length test also guards the division below: a direct route of length 0 makes
                // the unit independent before it can become a divisor.
                if (!FindGroupRoute(*candidate, at, objective, threatWeight, direct) || direct.GetLegTotal() <= 0) {
                    independent = true;
                } else {
                    // The ratio is built as a raw fixed-point value in which 4096 stands for 1. A
                    // join of 800 against a direct route of 1000 gives about 0.8, which
                    // DetourValue turns into 0.25 + 0.6 = 0.85.
                    CPodFloat v = DetourValue(CPodFloat::FromRaw(int64_t(length) * 4096 / direct.GetLegTotal()));
                    if (direct.GetFirstExposure() != 0) {
                        // The route search keeps its request to itself, so one with the same
                        // settings is prepared here to supply the exposure factor.
                        PrepareRouteCalculation(request, *candidate, at, objective, false, CPodFloat(1), threatWeight,
                                                0, 0, nullptr, nullptr, false, 0);
                        v = v * request.GetExposureSpeedFactor(direct.GetFirstExposure());
                    }
                    // Aggression scales the value last: 0.85 with an aggression of 0.8, a factor
                    // of 1.15, becomes about 0.98.
                    v = v * aggression;
                    independent = ZRRandom::Draw() < v;
                }
            }
        }
        // 6.7.
        if (!independent) {
            candidate->Delete();
            continue;
        }
        groups.push_back(candidate);
        // The force is taken out of every task's group, not just the approach's; otherwise a later
        // task would still count it while its own task moves it.
        for (ScenTask* task : tasks)
            if (ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr)
                taskGroup->RemoveGroup(*candidate);
    }

    // 7. Groups that end up together move as one, smaller formations first.
    if (groups.size() >= 2) {
        StableMergeSort(groups, [](ScenForceGroup* a, ScenForceGroup* b) {
            return CompareGroupsByEchelon()(CPodPtr<ScenForceGroup>(a), CPodPtr<ScenForceGroup>(b));
        });
        for (size_t i = 0; i < groups.size(); ++i) {
            for (size_t j = 0; j < groups.size(); ++j) {
                if (i == j)
                    continue;
                ScenRealForce* a = groups[i]->GetRootForce();
                ScenRealForce* b = groups[j]->GetRootForce();
                if (!a || !b)
                    continue;
                // The values are fetched again for each pair, because group i may have taken in
                // another group since the last one.
                const ForceGroupValues* own = groups[i]->GetValues();
                int32_t f = 0;
                int32_t d = 0;
                FormationExtent(formation, own ? own->personnel : 0, open, f, d);
                // The limit is three quarters of the larger extent: 400 by 600 gives 450, so a
                // route of 449 merges the pair and one of 450 does not.
                const int32_t mergeDistance = CPodFloatToInt(CPodFloat(0.75) * CPodFloat(std::max(f, d)));
                bool merge = a->GetLocation() == b->GetLocation();
                if (!merge) {
                    FPRouteOutput between;
                    merge = FindGroupRoute(*groups[j], b->GetLocation(), a->GetLocation(), threatWeight, between) &&
                            between.GetLegTotal() < mergeDistance;
                }
                if (!merge)
                    continue;
                // The contents must be added before the delete, as group j is their source. Group
                // i, the one whose turn it is, survives and keeps its place in the list.
                groups[i]->AddGroup(*groups[j]);
                groups[j]->Delete();
                groups.erase(groups.begin() + std::ptrdiff_t(j));
                // The list closed up: the indices step back so that no pair is skipped.
                if (j < i)
                    --i;
                // With j at 0 the unsigned index wraps round and the loop's increment brings it
                // back to 0. For i 2 and j 0, i becomes 1 and still names the same group.
                --j;
            }
        }
    }
    // 8.
    return !groups.empty();
}

// Gives each group a task of its own, modelled on source or, without one, on the objective or
// mission. Times are settled once before the loop and shared by all the tasks, and the start is
// held to the end in each case. A group without a root force, or whose task cannot be created, is
// passed over.
void PlanDoctrine::CreateIndependentApproachTasks(ScenMissionPlan* plan, const std::vector<ScenForceGroup*>& groups,
                                                  const std::vector<CPodPtr<ScenTask>>& predecessors,
                                                  const std::vector<CPodPtr<ScenTask>>& successors, int taskType,
                                                  ScenTask* source, const ZRDateTime& endTime)
{
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    // 1, 2.
    ZRDateTime end;
    ZRDateTime start;
    if (source) {
        end = source->GetEndTime();
        start = std::min(end, source->GetStartTime());
    } else {
        source = objective;
        const int objectiveType = source ? source->GetType() : -1;
        const bool holdInstead = (objectiveType == kTaskSecure || objectiveType == kTaskExit ||
                                  objectiveType == kTaskSecureCrossing || objectiveType == kTaskDenyCrossing ||
                                  objectiveType == kTaskDelay) &&
                                 mission && mission->GetType() == kTaskMove;
        // When a move's mission leads to one of these objective types, the mission becomes the
        // model. A blank type then means Defend; a type the caller named is kept.
        if (holdInstead) {
            source = mission;
            if (taskType == kTaskBlank)
                taskType = kTaskDefend;
        }
        if (mission) {
            end = mission->GetEndTime();
            start = std::min(end, mission->GetStartTime());
        }
    }
    if (!source)
        return;
    if (taskType == kTaskBlank)
        taskType = source->GetType();
    // Without a mission the times come from the source, which also covers the case where the
    // objective was taken as the model above and no times were set.
    if (!mission) {
        end = source->GetEndTime();
        start = std::min(end, source->GetStartTime());
    }
    // 3.
    if (endTime != ZRDateTime(0)) {
        // A given end replaces the one found so far, and the start is read again from the mission
        // if there is one, even when the caller supplied a source. An end of 0 means none was
        // given.
        end = endTime;
        start = std::min(end, mission ? mission->GetStartTime() : source->GetStartTime());
    }
    // 4.
    for (ScenForceGroup* group : groups) {
        ScenRealForce* root = group ? group->GetRootForce() : nullptr;
        ScenRealForce* planner = plan ? plan->GetPlanSubject() : nullptr;
        ScenPlanScheduling* scheduling = planner ? planner->GetPlanScheduling() : nullptr;
        // The planning unit's scheduler comes first; the group's own root is asked only when that
        // gives none.
        if (!scheduling && root)
            scheduling = root->GetPlanScheduling();
        ScenTask* task = root && scheduling ? scheduling->CreateTask(root, taskType, plan, kTaskClassPlan) : nullptr;
        if (!task)
            continue;
        if (ScenForceGroup* own = task->GetForceGroup())
            group->CopyTo(*own);
        task->SetLocation(source->GetLocation());
        task->SetStartTimeClamped(start);
        task->SetEndTimeClamped(end);
        task->SetHHourTimeClamped(start);
        task->EstimateTimings(source, 2, task);
        task->CopySettingsFrom(*source);
        task->SetPriority(source->GetPriority());
        task->SetFormationFrom(*source, true, true);
        if (!predecessors.empty()) {
            // The links are set from both sides, on this task and on its neighbours, so that the
            // order can be followed in either direction.
            task->AddPrecedingTasks(predecessors);
            task->AddToFollowingOf(predecessors);
        }
        if (!successors.empty()) {
            task->AddFollowingTasks(successors);
            task->AddToPrecedingOf(successors);
        }
        // A delay follows the objective's route, so its route is set here and not left to the
        // group's own.
        if (taskType == kTaskDelay && objective) {
            FPRouteOutput delayRoute;
            objective->GetRouteOutputFrom(delayRoute, false);
            task->SetRoute(delayRoute);
        }
        // The plan task type is set only for a source that advances to the forming-up place, so
        // these tasks can be told from the column's own advance.
        if (source->GetPlanTaskType() == kPlanTaskAdvanceToFUP)
            task->SetPlanTaskType(kPlanTaskIndependentAdvanceToFUP);
    }
}
