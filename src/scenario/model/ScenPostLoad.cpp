/*
 * Keeps one program-wide list of repair functions and runs them in order over a database's
 * scenario root.
 */
#include "scenario/model/ScenPostLoad.h"

#include <algorithm>
#include <vector>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

namespace {

std::vector<ScenPostLoadRepair>& Repairs()
{
    // A function-local static is built on first use, so a repair can be registered even during
    // another source file's static initialisation.
    static std::vector<ScenPostLoadRepair> repairs;
    return repairs;
}

} // namespace

void RegisterPostLoadRepair(ScenPostLoadRepair repair)
{
    std::vector<ScenPostLoadRepair>& repairs = Repairs();
    // Null and already listed functions are dropped without notice.
    if (repair && std::find(repairs.begin(), repairs.end(), repair) == repairs.end())
        repairs.push_back(repair);
}

ScenScenario* RunPostLoadRepairs(CPodDatabase& database)
{
    CPodClassIterator<ScenScenario> it(database);
    ScenScenario* scenario = it.Current();
    if (!scenario)
        return nullptr;
    const int32_t version = database.GetDataVersion();
    for (ScenPostLoadRepair repair : Repairs())
        repair(database, *scenario, version);
    return scenario;
}
