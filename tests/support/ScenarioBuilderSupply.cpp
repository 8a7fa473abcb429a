#include "support/ScenarioBuilderSupply.h"

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenReinforcement.h"

namespace scentest {

ScenReinforcementSchedule* AddReinforcementSchedule(ScenSide& side, const std::string& name, int kind)
{
    CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
    side.GetDatabase()->Add(schedule.Get());
    schedule->SetName(name.c_str());
    schedule->SetFavour(kind);
    side.AddReinforcementSchedule(schedule.Get());
    return schedule.Get();
}

ScenReinforcement* AddReinforcement(ScenReinforcementSchedule& schedule, ScenRealForce* force,
                                    const ReinforcementSetup& setup)
{
    CPtr<ScenReinforcement> reinforcement(new ScenReinforcement());
    schedule.GetDatabase()->Add(reinforcement.Get());
    reinforcement->SetForce(force);
    reinforcement->SetLocation(setup.location);
    reinforcement->SetArrivalType(setup.arrivalType);
    reinforcement->SetEarliestTime(ZRDateTime(setup.earliestMinute));
    reinforcement->SetLatestTime(ZRDateTime(setup.latestMinute));
    reinforcement->SetMinimumStrength(CPodFloat(setup.minimumStrength));
    reinforcement->SetMaximumStrength(CPodFloat(setup.maximumStrength));
    schedule.AddReinforcement(reinforcement.Get());
    return reinforcement.Get();
}

ScenSupplyEntryPoint* AddEntryPoint(ScenSide& side, const std::string& name, const ZRPoint<int32_t>& location)
{
    CPtr<ScenSupplyEntryPoint> entryPoint(new ScenSupplyEntryPoint());
    side.GetDatabase()->Add(entryPoint.Get());
    entryPoint->SetName(name);
    entryPoint->SetSide(&side);
    entryPoint->SetLocation(location);
    side.AddEntryPoint(entryPoint.Get());
    side.AddSupplyEntryPoint(entryPoint.Get());
    side.AddEntryPointToSchedules(entryPoint.Get());
    entryPoint->SyncDailyPriorities();
    return entryPoint.Get();
}

void SizeToScenarioDays(ScenSide& side)
{
    ScenScenario* scenario = ScenScenario::Get();
    const int days = scenario ? scenario->GetDayCount() : 0;
    side.GetAirAvailability().resize(size_t(days));
    side.SyncDailySupplyPriorities(days);
}

} // namespace scentest
