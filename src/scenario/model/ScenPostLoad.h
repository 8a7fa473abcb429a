#pragma once
// Repairs that a freshly read scenario database needs and that reach other
// objects or the current scenario. They run once, in registration order, after
// the database is open and before the scenario is validated or used; never
// inside a Serialise, which may run while other objects are still unread.
#include <cstdint>

class CPodDatabase;
class ScenScenario;

// scenario: the database's root (current by then); dataVersion: the file's.
using ScenPostLoadRepair = void (*)(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

// Adds a repair once (a second registration of the same function is ignored).
void RegisterPostLoadRepair(ScenPostLoadRepair repair);
// Loads the database's scenario root and runs every repair; the root, or null
// when the database holds none (nothing runs then).
ScenScenario* RunPostLoadRepairs(CPodDatabase& database);
