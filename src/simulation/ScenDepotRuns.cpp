// A base's supply runs: planning a column's route and sending a run off.
#include <algorithm>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/plans/RouteSetup.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

// Finds the quickest route and, on request, cuts its ends by the given distances. Returns whether
// a route was found, whether or not it could be cut.
bool ScenDepot::PlanSupplyRoute(FPRouteOutput& route, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                                int32_t fromClass, int32_t toClass, int32_t trimStart, int32_t trimEnd)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!m_owner || !table)
        return false;
    RouteCalculation calculation;
    PrepareSideRouteCalculation(calculation, *m_owner, from, to, CPodFloat(3), fromClass, toClass, nullptr);
    const bool found = table->FindRouteOfKind(MapTerrainTable::kQuickestRoute, calculation, route);
    if (!found || (trimStart == 0 && trimEnd == 0))
        return found;
    const int step = std::max(1, table->GetMeanStepLength());
    const int n = route.GetPointCount();
    int first = 0;
    int last = n - 1;
    // Distances become point counts through the mean step. With 50 points, a step of 100 and trims
    // of 800 and 500, first is 8 and last is 44. A trim shorter than one step still drops one
    // point. With only two points both bounds fall back to the ends, and nothing is cut.
    if (trimStart != 0)
        first = std::min(n - 2, std::max(1, trimStart / step));
    if (trimEnd != 0)
        last = std::max(first + 1, std::min(n - 2, (n - 1) - trimEnd / step));
    // Too short a route to cut keeps every point.
    if (first < 0 || last > n - 1 || first >= last)
        return found;
    if (first > 0 || last < n - 1) {
        FPRouteOutput section;
        route.CopySection(section, first, last);
        // The section is evaluated anew, so that its figures describe the shortened route and not
        // the whole one.
        section.Evaluate(calculation);
        route = section;
    }
    return found;
}

// The database comes from the owner passed in, not from m_owner; without one no run is created.
ScenSupplyTransportEvent* ScenDepot::CreateSupplyRun(const ZRDateTime& time, const ZRPoint<int32_t>& point,
                                                     ScenRealForce* owner, ScenRealForce* origin,
                                                     ScenRealForce* destination, const FPRouteOutput& route,
                                                     ScenResupplyRequest* request)
{
    CPodDatabase* database = owner ? owner->GetDatabase() : nullptr;
    if (!database)
        return nullptr;
    CPtr<ScenSupplyTransportEvent> run(new ScenSupplyTransportEvent());
    database->Add(run);
    run->SetTime(time);
    run->SetDestinationPoint(point);
    run->SetOwner(owner);
    run->SetOriginUnit(origin);
    run->SetDestinationUnit(destination);
    run->SetRequest(request);
    run->SetRoute(route);
    run->GetColumn().SetUnit(owner);
    // Time, units and route are set before the run is listed and scheduled, so neither step meets
    // a half-filled event. Without a scenario the run is listed but not scheduled.
    AddRun(run);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(run);
    return run;
}
