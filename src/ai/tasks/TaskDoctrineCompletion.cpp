// Whether a task's aim is reached, as the doctrines of the task types judge it.
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int32_t kOnMap = 0;

bool HasOnMapForceWithin(const ScenSide* side, const ZRPoint<int32_t>& point, int32_t reach)
{
    if (!side)
        return false;
    for (const CPodIDPtr<ScenRealForce>& entry : side->GetForces()) {
        const ScenRealForce* force = entry.Get();
        if (force && force->GetStatus() == kOnMap && !force->GetLocation().IsFartherThan(point, reach))
            return true;
    }
    return false;
}

} // namespace

bool TaskDoctrine::IsComplete(const ScenTask& task) const
{
    return IsForceAtLocation(task);
}

bool TaskDoctrine::IsCompleteWithin(const ScenTask&, CPodFloat) const
{
    return false;
}

bool TaskDoctrine::IsEndMinute(const ScenTask& task)
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->GetCurrentTime() == task.GetEndTime();
}

bool TaskDoctrine::IsForceAtLocation(const ScenTask& task)
{
    const ScenRealForce* force = task.GetForce();
    return force && force->GetLocation() == task.GetLocation();
}

bool TaskSecure::IsCompleteWithin(const ScenTask& task, CPodFloat) const
{
    const ScenRealForce* force = task.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (!side)
        return false;
    const ZRPoint<int32_t> location = task.GetLocation();
    const int32_t radius = GetObjectiveRadius(task);
    const ScenSide* enemy = side->GetOpposingSide();
    if (!HasOnMapForceWithin(side, location, radius))
        return false;
    // Enemy units in the area leave the objective unsecured: the odds against
    // them are not weighed yet.
    return !HasOnMapForceWithin(enemy, location, radius);
}

bool TaskDefend::IsCompleteWithin(const ScenTask& task, CPodFloat) const
{
    const ScenRealForce* force = task.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    return side && side->HasUnitNear(task.GetLocation(), GetObjectiveRadius(task));
}
