// A task's type and force, its waypoints kept on ground its force can reach,
// its location against the side's control grid, its formation and the extent
// it covers.
#include <algorithm>
#include <vector>

#include "ai/intel/LocationSearch.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "app/documents/ScenarioDocument.h"
#include "estab/EstabFormationEffects.h"
#include "estab/ZRFormationType.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Used when there is no force or no group values to ask, so waypoints can still be snapped.
constexpr int kFootMovementClass = 1;
// A road column keeps this width however many personnel it has; only its depth depends on them.
constexpr int kRoadColumnFrontage = 20;

// Tasks of these types hold a crossing point, which UpdateCrossingPoint looks up from their
// location.
bool LocationIsCrossingTaskType(int type)
{
    return type == kTaskConstructBridge || type == kTaskSecureCrossing || type == kTaskDenyCrossing;
}

// In-Situ, Unspecified and the codes above them are laid out as a Vee.
int ExtentFormationType(int type)
{
    // Exactly three codes are remapped, from In-Situ to In-Situ + 2; other codes pass through
    // unchanged.
    return type >= kFormationInSitu && type <= kFormationInSitu + 2 ? kFormationVee : type;
}

int32_t GroupPersonnel(const ScenTask& task)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    return values ? values->personnel : 0;
}

} // namespace

// ----------------------------------------------------------------- type, force

void ScenTask::SetType(int type)
{
    // The side entries are taken off while the old type still stands and put back under the new
    // one. Assigning the type before detaching would make the removal work with the wrong type.
    DetachFromSides();
    DetachFupReorgFromSides();
    AssignType(type);
    // Only the editor changes the type kept for the scenario; a change made during play leaves it
    // alone.
    if (ScenarioDocument::CurrentIsEditor())
        m_scenarioType = type;
    AttachToSide();
    AttachFupReorgToSide();
    UpdateCrossingPoint();
    SetChanged();
}

// The force is held by the group as its root, so a null force empties the group. Without a group
// nothing is set, though the task is still marked changed.
void ScenTask::SetForce(ScenRealForce* force)
{
    if (ScenForceGroup* group = GetForceGroup()) {
        if (force)
            group->SetRootForce(force);
        else
            group->Clear();
    }
    SetChanged();
}

void ScenTask::SetSupportedObject(CPodPersistent* object)
{
    if (m_supportedObject.Get() == object)
        return;
    m_supportedObject.Set(object);
    SetChanged();
}

// Has to run after any change of type or location, since it depends on both. For a crossing type
// the mode becomes 2 even when there is no scenario to search and the pointer stays null.
void ScenTask::UpdateCrossingPoint()
{
    if (LocationIsCrossingTaskType(m_type)) {
        ScenScenario* scenario = ScenScenario::Get();
        m_crossingPoint.Set(scenario ? scenario->FindNearestCrossingPoint(GetLocation()) : nullptr);
        m_crossingMode = 2;
    } else {
        m_crossingPoint.Set(nullptr);
        m_crossingMode = 0;
    }
}

// ------------------------------------------------------------------ waypoints

ZRPoint<int32_t> ScenTask::GetFirstWaypoint() const
{
    // A task without waypoints gives the null point, so callers need to test for it.
    return m_waypoints.empty() ? ZRPoint<int32_t>::Null() : m_waypoints.front();
}

// Under the location rule, a task laid out In-Situ uses the class of the force itself; otherwise
// the class of the whole group decides.
int ScenTask::GetWaypointMovementClass(bool locationRule) const
{
    ScenRealForce* force = GetForce();
    if (!force)
        return kFootMovementClass;
    if (locationRule && m_formationType == kFormationInSitu)
        return force->GetMovementClass();
    const ForceGroupValues* values = GetForceGroupValues();
    return values ? values->GetMovementClass() : kFootMovementClass;
}

// Moves the point in place to ground that the movement class can pass, so what is stored may
// differ from what the caller gave.
void ScenTask::MakeReachable(ZRPoint<int32_t>& point, bool locationRule) const
{
    // Fire is aimed where the caller puts it.
    if (m_type == kTaskBombard || m_type == kTaskFire)
        return;
    SnapToPassableLocation(point, GetWaypointMovementClass(locationRule), 0);
}

// Leaves exactly one waypoint. A route of A, B, C is dropped and replaced by the point, while a
// single waypoint is overwritten. The snap works on the stored element and comes before the
// crossing lookup, which reads the final location.
void ScenTask::SetLocation(const ZRPoint<int32_t>& point)
{
    if (m_waypoints.size() >= 2)
        m_waypoints.clear();
    if (m_waypoints.empty())
        m_waypoints.push_back(point);
    else if (m_waypoints.back() != point)
        m_waypoints.back() = point;
    MakeReachable(m_waypoints.back(), true);
    UpdateCrossingPoint();
    SetChanged();
}

void ScenTask::SetWaypoints(const std::vector<ZRPoint<int32_t>>& waypoints)
{
    // The list is emptied before the argument is read, so the argument must not be this task's own
    // waypoint list.
    m_waypoints.clear();
    for (const ZRPoint<int32_t>& point : waypoints) {
        m_waypoints.push_back(point);
        MakeReachable(m_waypoints.back(), false);
    }
    UpdateCrossingPoint();
    SetChanged();
}

// Stores the point as given, without the snap and the crossing update that AppendWaypoint
// performs.
void ScenTask::AddWaypoint(const ZRPoint<int32_t>& point)
{
    m_waypoints.push_back(point);
    SetChanged();
}

// A bad index or an unchanged point leaves the route as it is, yet the crossing point is still
// refreshed and the task marked changed.
void ScenTask::SetWaypoint(const ZRPoint<int32_t>& point, int index)
{
    if (index >= 0 && index < GetWaypointCount() && m_waypoints[index] != point) {
        m_waypoints[index] = point;
        MakeReachable(m_waypoints[index], false);
    }
    UpdateCrossingPoint();
    SetChanged();
}

void ScenTask::AppendWaypoint(const ZRPoint<int32_t>& point)
{
    InsertWaypointAt(point, GetWaypointCount());
}

void ScenTask::InsertFirstWaypoint(const ZRPoint<int32_t>& point)
{
    InsertWaypointAt(point, 0);
}

// Out-of-range positions are pulled in: with four waypoints, -3 inserts at the front and 9 at the
// end. The clamped index then names the new element for the snap.
void ScenTask::InsertWaypointAt(const ZRPoint<int32_t>& point, int index)
{
    index = std::clamp(index, 0, GetWaypointCount());
    m_waypoints.insert(m_waypoints.begin() + index, point);
    MakeReachable(m_waypoints[index], false);
    UpdateCrossingPoint();
    SetChanged();
}

// An index of -1 inserts at the front, and the index of the last waypoint appends.
void ScenTask::InsertWaypointAfter(const ZRPoint<int32_t>& point, int index)
{
    InsertWaypointAt(point, index + 1);
}

void ScenTask::RemoveWaypoint(int index)
{
    if (index >= 0 && index < GetWaypointCount())
        m_waypoints.erase(m_waypoints.begin() + index);
    UpdateCrossingPoint();
    SetChanged();
}

// Removes the first match only. It compares with stored points, so a waypoint that was snapped has
// to be given in its snapped position.
void ScenTask::RemoveWaypointAt(const ZRPoint<int32_t>& point)
{
    auto it = std::find(m_waypoints.begin(), m_waypoints.end(), point);
    if (it != m_waypoints.end()) {
        m_waypoints.erase(it);
        SetChanged();
    }
    UpdateCrossingPoint();
}

// True means that the old point was found. The new one is snapped by SetWaypoint, so it may be
// stored at another position.
bool ScenTask::ReplaceWaypoint(const ZRPoint<int32_t>& oldPoint, const ZRPoint<int32_t>& newPoint)
{
    auto it = std::find(m_waypoints.begin(), m_waypoints.end(), oldPoint);
    if (it == m_waypoints.end())
        return false;
    SetWaypoint(newPoint, static_cast<int>(it - m_waypoints.begin()));
    return true;
}

int ScenTask::CopyWaypointsTo(std::vector<ZRPoint<int32_t>>& points) const
{
    points.assign(m_waypoints.begin(), m_waypoints.end());
    return static_cast<int>(points.size());
}

// Takes the points unaltered: no snap, no crossing update and no change mark.
void ScenTask::LoadWaypoints(const std::vector<ZRPoint<int32_t>>& points)
{
    m_waypoints.assign(points.begin(), points.end());
}

// ------------------------------------------------------------ control grid

int ScenTask::GetControlAtLocation() const
{
    const ScenSide* side = GetSide();
    // Without a side there is no control grid to ask, and the result is -1.
    return side ? side->GetCellControl(GetLocation()) : -1;
}

bool ScenTask::IsLocationEnemyOccupied() const
{
    return GetControlAtLocation() == ScenSide::kKnownEnemyPresent;
}

bool ScenTask::IsLocationEnemyTerritory() const
{
    return GetControlAtLocation() == ScenSide::kEnemyTerritory;
}

bool ScenTask::IsLocationContested() const
{
    return GetControlAtLocation() == ScenSide::kContested;
}

// The last waypoint is left out, so a route of A, B, C tests A and B. One point without known
// enemy presence makes the answer false, as does a route of fewer than two points.
bool ScenTask::IsApproachThroughEnemy() const
{
    const ScenSide* side = GetSide();
    if (!side || m_waypoints.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < m_waypoints.size(); ++i)
        if (side->GetCellControl(m_waypoints[i]) != ScenSide::kKnownEnemyPresent)
            return false;
    return true;
}

// -------------------------------------------------------- formation and extent

void ScenTask::SetFormation(ScenForceFormation* formation)
{
    // Shared through the whole recursion, so that each task on the way is cleared once.
    std::vector<const ScenTask*> clearing;
    SetFormationGuarded(formation, clearing);
}

// Before the formation changes, it is withdrawn from what was derived from it: objective tasks
// that use the same formation lose it, and subjects placed in one of its sub-groups are released.
void ScenTask::SetFormationGuarded(ScenForceFormation* formation, std::vector<const ScenTask*>& clearing)
{
    clearing.push_back(this);
    if (ScenForceFormation* current = GetFormation()) {
        // Works on a copy, because the clearing below could change the list of derived plans
        // during the walk.
        std::vector<CPodPtr<ScenMissionPlan>> plans;
        for (const CPodIDPtr<ScenMissionPlan>& entry : m_derivedPlans)
            if (ScenMissionPlan* plan = entry.Get())
                plans.emplace_back(plan);
        for (CPodPtr<ScenMissionPlan>& plan : plans) {
            ScenTask* objective = plan->GetObjectiveTask();
            // Derived plans read from a file may lead back here: a task already
            // being cleared is not cleared again.
            if (objective && objective->GetFormation() == current &&
                std::find(clearing.begin(), clearing.end(), objective) == clearing.end())
                objective->SetFormationGuarded(nullptr, clearing);
            if (plan->GetStatus() == ScenMissionPlan::kAbandoned)
                continue;
            ScenRealForce* subject = plan->GetPlanSubject();
            // Sub-groups are searched in the formation still held, so this has to come before the
            // new one is set. The subject's task is released only if it holds that very sub-group,
            // not one from elsewhere.
            ScenFormationSubGroup* subGroup = subject ? FindSubGroupOfForce(subject) : nullptr;
            ScenTask* subjectTask = subject ? subject->GetCurrentTask() : nullptr;
            if (subGroup && subjectTask && subjectTask->GetFormationSubGroup() == subGroup)
                subjectTask->SetFormationSubGroup(nullptr);
        }
    }
    m_formation.Set(formation);
    SetChanged();
}

// Matches the root force of a sub-group only; a force further down in the sub-group is not found.
ScenFormationSubGroup* ScenTask::FindSubGroupOfForce(const ScenBaseForce* force) const
{
    const ScenForceFormation* formation = GetFormation();
    if (!formation || !force)
        return nullptr;
    for (const auto& entry : formation->GetSubGroups()) {
        ScenFormationSubGroup* subGroup = entry.Get();
        if (subGroup && subGroup->GetRootForce() == force)
            return subGroup;
    }
    return nullptr;
}

// The flag depends on the old sub-group, so it is settled before the new one is stored. Passing
// null while one is held leaves the flag alone; passing null when none is held clears it.
void ScenTask::SetFormationSubGroup(ScenFormationSubGroup* subGroup)
{
    if (subGroup)
        m_formationMove = true;
    else if (m_formationSubGroup.IsNull())
        m_formationMove = false;
    m_formationSubGroup.Set(subGroup);
    ListUnderSubGroupEntry();
    SetChanged();
}

// The first source that applies wins: the task's own frontage, with zero meaning unset, then the
// formation's, then the fixed road column width, then a figure from the formation effects for the
// group's personnel. With no effects the result is zero.
int ScenTask::GetEffectiveFrontage() const
{
    if (m_frontage != 0)
        return m_frontage;
    if (const ScenForceFormation* formation = GetFormation())
        return formation->GetFrontage();
    const int type = ExtentFormationType(m_formationType);
    if (type == kFormationRoadColumn)
        return kRoadColumnFrontage;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(type) : nullptr;
    return effects ? effects->GetFrontage(GroupPersonnel(*this), m_autoExtent) : 0;
}

// Follows the same order as the frontage, but without a fixed value for the road column, whose
// depth comes from the effects.
int ScenTask::GetEffectiveDepth() const
{
    if (m_depth != 0)
        return m_depth;
    if (const ScenForceFormation* formation = GetFormation())
        return formation->GetDepth();
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects =
        scenario ? scenario->GetFormationEffects(ExtentFormationType(m_formationType)) : nullptr;
    return effects ? effects->GetDepth(GroupPersonnel(*this), m_autoExtent) : 0;
}

// Half the average of width and depth: 400 by 200 gives 600 / 4 = 150. The task's own frontage and
// depth are not consulted, and the formation code is used without the change to Vee.
int ScenTask::GetFormationRadius() const
{
    // Each extent may stand at the top of the range for the largest groups.
    if (const ScenForceFormation* formation = GetFormation())
        return static_cast<int>((int64_t(formation->GetFrontage()) + formation->GetDepth()) / 4);
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(m_formationType) : nullptr;
    const int32_t men = GroupPersonnel(*this);
    const int width =
        m_formationType == kFormationRoadColumn ? kRoadColumnFrontage : effects ? effects->GetFrontage(men, m_autoExtent) : 0;
    const int depth = effects ? effects->GetDepth(men, m_autoExtent) : 0;
    return static_cast<int>((int64_t(width) + depth) / 4);
}

void ScenTask::CollectAreaPoints(std::vector<ZRPoint<int32_t>>& points) const
{
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table)
        return;
    // The rectangle is given by half extents, so a task of 300 by 200 passes 150 and 100. These
    // are the task's own values, not the effective ones, and without a terrain table the caller's
    // points stay as they were.
    table->GetCellsInRectangle(GetLocation(), m_frontage / 2, m_depth / 2, points);
}
