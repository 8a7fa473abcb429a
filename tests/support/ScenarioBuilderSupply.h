#pragma once
// Scenario fixtures for a side's supply and reinforcement lists: entry points
// with one daily record per scenario day, reinforcement schedules of a kind,
// and air availability and daily supply priorities sized to the scenario.
#include <cstdint>
#include <string>

#include "foundation/base/ZRGeometry.h"

class CPodDatabase;
class ScenRealForce;
class ScenReinforcement;
class ScenReinforcementSchedule;
class ScenSide;
class ScenSupplyEntryPoint;

namespace scentest {

// A schedule of the kind (0 standard, 1 favour own side, 2 favour the opposing
// side) in the side's database, listed by the side.
ScenReinforcementSchedule* AddReinforcementSchedule(ScenSide& side, const std::string& name, int kind);
// A reinforcement of the force, appended to the schedule in its database: it
// arrives at the location, of the arrival type (0 Ground), within the window
// of minutes from the epoch, with the strength range as fractions (0 and 0
// keep the men it has).
struct ReinforcementSetup {
    ZRPoint<int32_t> location;
    int arrivalType = 0;
    uint32_t earliestMinute = 0;
    uint32_t latestMinute = 0;
    double minimumStrength = 0.0;
    double maximumStrength = 0.0;
};
ScenReinforcement* AddReinforcement(ScenReinforcementSchedule& schedule, ScenRealForce* force,
                                    const ReinforcementSetup& setup);
// An entry point of the side at the location, placed as the map tool places
// one: listed as an entry point and a supply entry point, added to every
// schedule of the side, with one open record per day of the current scenario.
ScenSupplyEntryPoint* AddEntryPoint(ScenSide& side, const std::string& name, const ZRPoint<int32_t>& location);
// Air availability of the scenario's days (default entries) and one daily
// supply priority per day.
void SizeToScenarioDays(ScenSide& side);

} // namespace scentest
