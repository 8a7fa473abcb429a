// Fitting a built layout to the ground, and two services: the group the
// battle animation shows and the removal of one unit.
#include <algorithm>

#include "ai/intel/ScenRoute.h"
#include "ai/plans/PositionChoice.h"
#include "estab/EstabForce.h"
#include "foundation/base/GridLoc.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int kRoadColumn = 1;

// Turns a sub-group's polar offset into a map point by adding its X and Y parts to the task
// location. The result is clamped to the map only when a scenario with a map exists; otherwise the
// raw sum is returned.
ZRPoint<int32_t> PlaceOf(const ZRPoint<int32_t>& location, const ScenFormationSubGroup& subGroup)
{
    const ZRPolarCoord<int32_t>& offset = subGroup.GetOffset();
    ZRPoint<int32_t> place(location.GetX() + offset.GetX(), location.GetY() + offset.GetY());
    if (ScenScenario* scenario = ScenScenario::Get(); scenario && scenario->GetMap())
        scenario->GetMap()->ClampToExtent(place);
    return place;
}

// The inverse of PlaceOf: angle and distance from the first point to the second. The argument
// order matters, since offsets are measured from the task location outwards.
ZRPolarCoord<int32_t> OffsetTo(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to)
{
    return ZRPolarCoord<int32_t>(from.AngleTo(to), from.DistanceTo(to));
}

// The length is one and not zero because both adjustments skip a sub-group whose offset distance
// is zero or less.
const ZRPolarCoord<int32_t> kOnTheSpot(CPodFloat(), 1);

// In a player plan the search stays within one step of the laid-out place. Otherwise it may reach
// 0.7 of the offset distance, but never less than a step: with a step of 100, a distance of 400
// gives about 280 and a distance of 100 gives 100. A null force gets the wider radius.
int32_t FormationAdjustSearchRadius(const ScenRealForce* force, int32_t step, int32_t distance)
{
    if (force && force->IsInPlayerPlan())
        return step;
    return std::max(step, ScaleWhole(CPodFloat(0.7), distance));
}

// The going of a point for a movement class under the formation type.
CPodFloat GoingAt(const ZRPoint<int32_t>& point, int movementClass, int formationType)
{
    // Neither the scenario nor its terrain table is tested here, so callers must have checked both
    // first, as AdjustForMovement does.
    ScenScenario* scenario = ScenScenario::Get();
    if (formationType == kRoadColumn)
        return scenario->GetMovementFactor(point, movementClass);
    // The terrain table is indexed by cell, so map coordinates are divided by the cell size: with
    // cells of 100, an X of 250 falls in column 2.
    const int32_t size = GridLoc::GetCellSize();
    const CPodFloat value = scenario->GetTerrainTable()->GetMovementValue(movementClass, point.GetX() / size,
                                                                          point.GetY() / size, formationType);
    // A zero entry in the table counts as no value for this formation type, and the general
    // movement factor of the point is used in its place.
    return value != CPodFloat() ? value : scenario->GetMovementFactor(point, movementClass);
}

} // namespace

// Shifts the offsets of an already laid-out formation towards defensible ground near each place.
// Only offsets change here; sizes and roles stay as they were. Without a scenario or terrain table
// the layout is left untouched.
void ScenForceFormation::AdjustForHolding(const ScenTask& task)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !scenario->GetTerrainTable())
        return;
    const ZRPoint<int32_t> location = task.GetLocation();
    const ScenRealForce* force = task.GetForce();
    const int32_t step = scenario->GetTerrainTable()->GetMeanStepLength();
    const EstabForce* estab = force ? force->GetEstabForce() : nullptr;
    // A force without an establishment record counts as not hard; only target class 0 makes this
    // false.
    const bool notHard = !estab || estab->GetTargetClass() != 0;
    ScenMissionPlan* plan = task.GetMissionPlan();

    for (ScenFormationSubGroup* subGroup : LoadSubGroups()) {
        const int role = subGroup->GetRole();
        const int32_t distance = subGroup->GetOffsetDistance();
        // In-situ sub-groups must keep the offsets that describe where they stand, and an offset
        // without length has no place of its own to improve.
        if (role == kRoleInSituGuard || role == kRoleInSituFiller || distance <= 0)
            continue;
        const ZRPoint<int32_t> place = PlaceOf(location, *subGroup);
        // The mission task's location is not an exclusion: a holding task
        // usually stands on or near it.
        const ZRPoint<int32_t> position =
            ChooseDefensivePosition(place, *subGroup, task.GetType(), plan, FormationAdjustSearchRadius(force, step, distance),
                                    notHard, location, subGroup, ZRPoint<int32_t>::Null(), 0, &task);
        // When the chosen position is the task location itself there is no direction to measure,
        // so the fixed short offset is stored instead of calling OffsetTo on two equal points.
        if (position == location) {
            subGroup->SetOffset(kOnTheSpot);
            continue;
        }
        const ScenRealForce* root = subGroup->GetRootForce();
        const ZRPoint<int32_t> unitAt = root ? root->GetLocation() : location;
        // A unit with deployment of 3 or more is not sent off for a small gain. If the chosen
        // position lies 60 from where it stands, the offset is set to its present place; at 150 it
        // gets the new position. The null test has to stay before the GetDeployment call.
        if (!root || position.IsFartherThan(unitAt, 100) || root->GetDeployment() < 3)
            subGroup->SetOffset(OffsetTo(location, position));
        else if (unitAt != location)
            subGroup->SetOffset(OffsetTo(location, unitAt));
        else
            subGroup->SetOffset(kOnTheSpot);
    }
}

// Moves only those sub-groups whose laid-out place has poor going, and leaves the others exactly
// where the layout put them.
void ScenForceFormation::AdjustForMovement(const ScenTask& task)
{
    ScenScenario* scenario = ScenScenario::Get();
    ScenRealForce* force = task.GetForce();
    if (!scenario || !scenario->GetTerrainTable() || !force)
        return;
    ScenRoute superiorRoute(nullptr);
    // Only the success of this search matters: when a move route is found the layout stays as
    // built, and superiorRoute is not read afterwards.
    if (force->FindMoveRoute(superiorRoute, const_cast<ScenTask*>(&task), nullptr, nullptr, 11))
        return;
    const ZRPoint<int32_t> location = task.GetLocation();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    // If the task location itself is no better than 0.1 for the force, no sub-group is shifted
    // around it.
    if (!values || GoingAt(location, values->GetMovementClass(), m_formationType) <= CPodFloat(0.1))
        return;
    const int32_t step = scenario->GetTerrainTable()->GetMeanStepLength();
    ScenMissionPlan* plan = task.GetMissionPlan();

    for (ScenFormationSubGroup* subGroup : LoadSubGroups()) {
        const int32_t distance = subGroup->GetOffsetDistance();
        if (distance <= 0)
            continue;
        const ZRPoint<int32_t> place = PlaceOf(location, *subGroup);
        // A sub-group is judged by its own movement class where it has values, since it may move
        // differently from the force as a whole.
        const ForceGroupValues* own = subGroup->GetValues(false);
        const int movementClass = own ? own->GetMovementClass() : values->GetMovementClass();
        // The test is strict, so a place with a going of exactly 0.1 is still searched for
        // something better.
        if (GoingAt(place, movementClass, m_formationType) > CPodFloat(0.1))
            continue;
        // The wider radius bounds the search for better going; the narrower
        // search radius of the holding adjustment has no use here.
        const int32_t wider = std::max(step, ScaleWhole(CPodFloat(1.1), distance));
        // The search is centred on the laid-out place and not on the task location. With a
        // distance of 300 and a step of 100 its radius is about 330.
        const ZRPoint<int32_t> position = ChooseDestinationNear(place, *subGroup, m_formationType, task.GetType(),
                                                                plan, wider, ZRPoint<int32_t>::Null(), 0, &task);
        subGroup->SetOffset(position != location ? OffsetTo(location, position) : kOnTheSpot);
    }
}

// Rebuilds the caller's group with the task's force at its root and the sub-groups grafted beneath
// it in role order. It is cleared first, so a task without a force leaves it empty.
void ScenForceFormation::BuildDisplayGroup(const ScenTask& task, ScenForceGroup& group) const
{
    group.Clear();
    ScenRealForce* force = task.GetForce();
    if (!force)
        return;
    ScenForceGroup head;
    head.SetRootForce(force);
    group.AddGroup(head);
    // A copy is sorted: the stored order drives later placements and march
    // ties, and this runs on the animation's thread.
    std::vector<ScenFormationSubGroup*> ordered = LoadSubGroups();
    // The sort is stable, so sub-groups of equal role keep their stored order among themselves.
    std::stable_sort(ordered.begin(), ordered.end(), SubGroupRoleLess());
    for (ScenFormationSubGroup* subGroup : ordered)
        group.GraftGroup(force, *subGroup);
}

// Takes the unit out of every sub-group that contains it and reports whether one did. The loop
// doesn't stop at the first match, and a null unit returns false.
bool ScenForceFormation::RemoveForce(ScenRealForce* unit)
{
    if (!unit)
        return false;
    bool held = false;
    for (ScenFormationSubGroup* subGroup : LoadSubGroups()) {
        if (!subGroup->Contains(unit))
            continue;
        held = true;
        // Held across RemoveSubGroup because Delete is still to be called on the sub-group after
        // the formation has let go of it.
        CPodPtr<ScenFormationSubGroup> keep(subGroup);
        ScenForceGroup single;
        single.SetRootForce(unit);
        subGroup->RemoveGroup(single);
        // A sub-group left without a root force is dropped altogether; one that still has a root
        // stays with its remaining units.
        if (!subGroup->HasRootForce()) {
            RemoveSubGroup(subGroup);
            subGroup->Delete();
        }
    }
    return held;
}
