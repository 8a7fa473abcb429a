/*
 * Takes a snapshot of the generator's seed and two live-object counts from the scenario's
 * database; without a database both counts are 0, so two such signatures can differ only in the
 * seed.
 */
#include "session/game/GNSyncSignature.h"

#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

void GNSyncSignature::Compute(ScenScenario& scenario)
{
    seed = ZRRandom::GetSeed();
    CPodDatabase* database = scenario.GetDatabase();
    // A save's held sightings are one machine's until its next minute.
    objectCount = database ? uint32_t(database->CountLiveObjects(PodClassNo::CPodPersistent) -
                                      database->CountLiveObjects(PodClassNo::ScenSavedSightings))
                           : 0;
    eventCount = database ? uint32_t(database->CountLiveObjects(PodClassNo::ScenEvent)) : 0;
}
