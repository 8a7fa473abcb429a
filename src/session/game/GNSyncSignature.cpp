#include "session/game/GNSyncSignature.h"

#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

void GNSyncSignature::Compute(ScenScenario& scenario)
{
    seed = ZRRandom::GetSeed();
    CPodDatabase* database = scenario.GetDatabase();
    objectCount = database ? uint32_t(database->CountLiveObjects(PodClassNo::CPodPersistent)) : 0;
    eventCount = database ? uint32_t(database->CountLiveObjects(PodClassNo::ScenEvent)) : 0;
}
