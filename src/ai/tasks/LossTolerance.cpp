/*
 * Turns a task's loss factor into a number of men and compares the group's present strength with
 * it. GetThreshold does the arithmetic, IsThresholdReached gives a yes or no from it, and
 * GetFactor grades the room left above it. Nothing is stored, so each call reads the group's
 * current values.
 */
#include "ai/tasks/LossTolerance.h"

#include <algorithm>

#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

int32_t LossTolerance::GetThreshold(const ScenTask& task, CPodFloat factor)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!values)
        return 1;
    CPodFloat fraction = task.GetLossesFactor();
    fraction = fraction * CPodFloat::Interpolate(factor, CPodFloat(0.75), CPodFloat(1.25), 0);
    const ScenRealForce* force = task.GetForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const CPodFloat determination = commander ? commander->GetDetermination() : CPodFloat(0.5);
    fraction = fraction * CPodFloat::Interpolate(determination, CPodFloat(0.5), CPodFloat(1.5), 0);
    // With an establishment of 400, a fraction of 0.6 gives a threshold of 240. A fraction of 0
    // still gives 1, through the max below.
    fraction = std::clamp(fraction, CPodFloat(), CPodFloat(1));
    return std::max(1, CPodFloatToInt(CPodFloat(values->estabPersonnel) * fraction));
}

bool LossTolerance::IsThresholdReached(const ScenTask& task, CPodFloat factor)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!values)
        return false;
    // The fraction is clamped to 0..1, so the threshold never passes the
    // establishment (a wrapped one stays below it) or 1: a group at or above
    // both is spared the loss factor's walk.
    if (values->personnel >= std::max(1, values->estabPersonnel))
        return false;
    return values->personnel < GetThreshold(task, factor);
}

CPodFloat LossTolerance::GetFactor(ScenTask& task, CPodFloat low, CPodFloat high)
{
    const ScenTaskAnalysis& analysis = task.GetAnalysis();
    if (analysis.GetObjectiveFlag())
        return high;
    const ForceGroupValues* values = task.GetForceGroupValues();
    if (!values)
        return high;
    const int32_t threshold = GetThreshold(task, analysis.GetObjectiveValue());
    const int32_t full = values->estabPersonnel;
    const int32_t current = values->personnel;
    // The second test also keeps the division below from a zero divisor. With 400 at full, a
    // threshold of 240 and 320 present, t is 80 / 160 = 0.5.
    if (current < threshold || threshold >= full)
        return high;
    const CPodFloat t = CPodFloat(current - threshold) / CPodFloat(full - threshold);
    return CPodFloat::Interpolate(t, low, high, 1);
}
