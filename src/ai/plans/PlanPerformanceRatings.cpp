/*
 * Averages morale, aggression and cohesion with the commander's three traits, the task's two
 * settings where a task is rated, and one random draw. The ratings share the helper sums and
 * differ in whether the first three figures come from the unit or from its group's values. Each
 * sum takes a fresh draw, so two calls on the same state can differ.
 */
#include "ai/plans/PlanFireExposure.h"

#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// A missing commander adds nothing.
CPodFloat CommanderSum(const ScenBaseForce* unit)
{
    const ScenCommander* commander = unit ? unit->GetCommander() : nullptr;
    if (!commander)
        return CPodFloat();
    return commander->GetDetermination() + commander->GetAggression() + commander->GetLeadership();
}

CPodFloat TaskSettingsSum(const ScenTask& task)
{
    return task.GetAggression() + task.GetLossesSetting();
}

} // namespace

CPodFloat GetTaskPerformanceRating(const ScenTask* task)
{
    ScenRealForce* force = task ? task->GetForce() : nullptr;
    // A task whose force has gone is rated as no task at all.
    if (!force)
        return CPodFloat(0.5);
    CPodFloat sum = force->GetMorale() + force->GetAggression() + force->GetCohesion();
    sum += CommanderSum(force);
    sum += TaskSettingsSum(*task);
    sum += ZRRandom::Draw();
    // Nine terms: three from the unit, three from the commander, two settings and the draw. The
    // divisor stays 9 without a commander, so his absence lowers the rating.
    return sum / 9;
}

CPodFloat GetTaskGroupPerformanceRating(const ScenTask& task)
{
    CPodFloat sum;
    // A task without a group brings no group ratings.
    if (const ForceGroupValues* values = task.GetForceGroupValues())
        sum = values->morale + values->aggression + values->cohesion;
    sum += CommanderSum(task.GetForce());
    sum += TaskSettingsSum(task);
    sum += ZRRandom::Draw();
    return sum / 9;
}

CPodFloat GetForceGroupPerformanceRating(const ScenBaseForce& unit, const ForceGroupValues& values)
{
    CPodFloat sum = values.morale + values.aggression + values.cohesion;
    sum += CommanderSum(&unit);
    sum += ZRRandom::Draw();
    // Without the two task settings seven terms remain, so the divisor must follow any term added
    // or removed.
    return sum / 7;
}
