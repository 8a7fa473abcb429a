#include "ai/tasks/LossTolerance.h"

#include <algorithm>

#include "scenario/model/ScenTask.h"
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
    fraction = std::clamp(fraction, CPodFloat(), CPodFloat(1));
    return std::max(1, CPodFloatToInt(CPodFloat(values->estabPersonnel) * fraction));
}

bool LossTolerance::IsThresholdReached(const ScenTask& task, CPodFloat factor)
{
    const ForceGroupValues* values = task.GetForceGroupValues();
    return values && values->personnel < GetThreshold(task, factor);
}
