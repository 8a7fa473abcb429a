/*
 * Gives scenario tests crossing points and air strike requests, working through the database that
 * the scenario or side belongs to; with no database, the helpers answer 0 or null.
 */
#include "support/ScenarioBuilderCrossings.h"

#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenStrikeRequest.h"

namespace scentest {

int AddCrossingPoints(ScenScenario& scenario)
{
    scenario.RebuildCrossingPoints();
    CPodDatabase* database = scenario.GetDatabase();
    // The count is taken over the whole database, so crossing points present before the rebuild
    // are included.
    return database ? database->Count(PodClassNo::ScenCrossingPoint) : 0;
}

ScenStrikeRequest* AddStrikeRequest(ScenSide& side, const ZRPoint<int32_t>& target, const ZRDateTime& time,
                                    const StrikeSetup& setup)
{
    CPodDatabase* database = side.GetDatabase();
    if (!database)
        return nullptr;
    CPtr<ScenStrikeRequest> request(new ScenStrikeRequest());
    database->Add(request.Get());
    request->SetSide(&side);
    request->SetTargetLocation(target);
    request->SetTime(time);
    request->SetStrikeType(setup.strikeType);
    request->SetAllocationKind(setup.allocationKind);
    request->SetFlights(setup.flights);
    request->SetComputerRequest(setup.computer);
    // The local CPtr ends here, so the returned pointer relies on the database keeping the
    // request.
    return request.Get();
}

} // namespace scentest
