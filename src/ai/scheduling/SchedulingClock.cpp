/*
 * Looks the scenario up on each call and stores nothing, so the answers follow whichever scenario
 * is current then.
 */
#include "ai/scheduling/SchedulingClock.h"

#include "scenario/model/ScenScenario.h"

namespace scheduling {

ZRDateTime GameNow()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : ZRDateTime(0);
}

ZRDateTime ScenarioEnd()
{
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : ZRDateTime(0);
}

} // namespace scheduling
