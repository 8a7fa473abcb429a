// The pinned tests: whether the pressure a force is under stops it.
#include "ai/tasks/TaskDoctrine.h"

#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Decides by a random draw whether the pressure on a force pins it. The three public tests differ
// only in the kind of pressure they read, preferring the group values passed in over the force's
// own figure, and all end in this function.
bool TestPressure(const ScenTask& task, CPodFloat pressure)
{
    if (task.GetType() == kTaskAssault)
        pressure = pressure * CPodFloat(0.75);
    // A pressure of 0.02 gives a threshold of 0.4, or 0.3 in an assault, which is harder to stop.
    // From 0.05 upwards, or about 0.067 in an assault, the threshold reaches 1.
    pressure = pressure * CPodFloat(20);
    return ZRRandom::Draw() <= pressure;
}

} // namespace

bool TaskDoctrine::TestPinnedByFire(const ScenTask& task, const ForceGroupValues* values)
{
    const ScenRealForce* force = task.GetForce();
    const CPodFloat pressure = values ? values->directFirePressure : force ? force->GetDirectFirePressure() : CPodFloat();
    return TestPressure(task, pressure);
}

bool TaskDoctrine::TestPinnedByBombardment(const ScenTask& task, const ForceGroupValues* values)
{
    const ScenRealForce* force = task.GetForce();
    const CPodFloat pressure =
        values ? values->bombardmentPressure : force ? force->GetBombardmentPressure() : CPodFloat();
    return TestPressure(task, pressure);
}

bool TaskDoctrine::TestPinnedByAirAttack(const ScenTask& task, const ForceGroupValues* values)
{
    const ScenRealForce* force = task.GetForce();
    const CPodFloat pressure = values ? values->airPressure : force ? force->GetAirPressure() : CPodFloat();
    return TestPressure(task, pressure);
}
