// Route requests of the terrain table: the four kinds, their legs and the
// straight line between two points.
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "map/MapAStarSearch.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapTerrainTable.h"

MapPathCostGrid& MapTerrainTable::GetPathCostGrid()
{
    if (!m_pathCostGrid) {
        m_pathCostGrid = std::make_unique<MapPathCostGrid>();
    }
    return *m_pathCostGrid;
}

namespace {

// A leg or a request ends found or with no route.
bool Settle(FPRouteOutput& output, bool found)
{
    output.SetStatus(found ? FPRouteOutput::kFound : FPRouteOutput::kNoRoute);
    return found;
}

template <class Search>
bool TraceIfFound(MapPathCostGrid& grid, Search& search, const RouteCalculation& leg, FPRouteOutput& output)
{
    if (!search.Search())
        return false;
    grid.TraceRoute(leg, output, search.IsForward());
    return true;
}

} // namespace

bool MapTerrainTable::PrepareRouteSearch(const RouteCalculation&, FPRouteOutput& output)
{
    output.GetPoints().clear();
    GetPathCostGrid().Resize(m_columns, m_rows, m_cellSize);
    return true;
}

void MapTerrainTable::GetStraightLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to,
                                      CPodVector<ZRPoint<int32_t>>& points) const
{
    points.clear();
    const int c = m_cellSize > 0 ? m_cellSize : 1;
    const int dx = to.GetX() - from.GetX();
    const int dy = to.GetY() - from.GetY();
    const int length = from.DistanceTo(to);
    const int n = (length - 1) / c + 1;
    const CPodFloat sx = CPodFloat(dx) / n;
    const CPodFloat sy = CPodFloat(dy) / n;
    CPodFloat x(from.GetX());
    CPodFloat y(from.GetY());
    points.push_back(from);
    for (int i = 0; i < n; ++i) {
        x += sx;
        y += sy;
        points.push_back(ZRPoint<int32_t>(x.GetRaw() >> 12, y.GetRaw() >> 12));
    }
    points.back() = to;
}

bool MapTerrainTable::RunLegs(const RouteCalculation& calculation, FPRouteOutput& output, LegMethod method)
{
    struct Leg {
        bool runs;
        ZRPoint<int32_t> from;
        ZRPoint<int32_t> to;
        MapMovementTable* grid;
    };
    const Leg legs[3] = {
        {calculation.GetStartPoint() != calculation.GetStartJoinPoint(), calculation.GetStartPoint(),
         calculation.GetStartJoinPoint(), calculation.GetStartLegGrid()},
        {true, calculation.GetStartJoinPoint(), calculation.GetEndJoinPoint(), calculation.GetMainLegGrid()},
        {calculation.GetEndPoint() != calculation.GetEndJoinPoint(), calculation.GetEndJoinPoint(),
         calculation.GetEndPoint(), calculation.GetEndLegGrid()},
    };
    RouteCalculation legCalculation;
    FPRouteOutput legOutput;
    for (const Leg& leg : legs) {
        if (!leg.runs) {
            continue;
        }
        legCalculation.Reset();
        legCalculation = calculation;
        legCalculation.SetStartPoint(leg.from);
        legCalculation.SetStartJoinPoint(leg.from);
        legCalculation.SetEndJoinPoint(leg.to);
        legCalculation.SetEndPoint(leg.to);
        legCalculation.SetMainLegGrid(leg.grid);
        legOutput.Reset();
        if (!(this->*method)(legCalculation, legOutput)) {
            output.SetStatus(FPRouteOutput::kNoRoute);
            return false;
        }
        // The next leg, or the end point, starts where this one ends.
        output.AppendPoints(legOutput, true);
    }
    output.GetPoints().push_back(calculation.GetEndPoint());
    return Settle(output, output.Evaluate(calculation));
}

bool MapTerrainTable::QuickestLeg(const RouteCalculation& leg, FPRouteOutput& output)
{
    AStarSearch<MapAStarSearchParams> search(MapAStarSearchParams(*this, leg));
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

bool MapTerrainTable::StraightLeg(const RouteCalculation& leg, FPRouteOutput& output)
{
    GetStraightLine(leg.GetStartPoint(), leg.GetEndPoint(), output.GetPoints());
    return Settle(output, output.Evaluate(leg));
}

bool MapTerrainTable::AvoidingLeg(const RouteCalculation& leg, FPRouteOutput& output)
{
    MapExclusionSearch parameters(*this, leg);
    parameters.GetExclusions() = leg.GetExcludedPoints();
    AStarSearch<MapExclusionSearch> search(parameters);
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

bool MapTerrainTable::DirectLeg(const RouteCalculation& leg, FPRouteOutput& output)
{
    AStarSearch<MapDirectPathSearchParams> search(MapDirectPathSearchParams(*this, leg));
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

bool MapTerrainTable::StartRequest(const RouteCalculation& calculation, FPRouteOutput& output)
{
    if (!calculation.AreLegsConnected()) {
        output.SetStatus(FPRouteOutput::kNotConnected);
        return false;
    }
    PrepareRouteSearch(calculation, output);
    return true;
}

bool MapTerrainTable::FindQuickestRoute(const RouteCalculation& calculation, FPRouteOutput& output)
{
    return StartRequest(calculation, output) && RunLegs(calculation, output, &MapTerrainTable::QuickestLeg);
}

bool MapTerrainTable::FindStraightRoute(const RouteCalculation& calculation, FPRouteOutput& output)
{
    return StartRequest(calculation, output) && RunLegs(calculation, output, &MapTerrainTable::StraightLeg);
}

bool MapTerrainTable::FindRouteAvoiding(const RouteCalculation& calculation, FPRouteOutput& output)
{
    return StartRequest(calculation, output) && RunLegs(calculation, output, &MapTerrainTable::AvoidingLeg);
}

bool MapTerrainTable::FindRoute(const RouteCalculation& calculation, FPRouteOutput& output)
{
    if (!StartRequest(calculation, output))
        return false;
    if (FindStraightRoute(calculation, output)) {
        return Settle(output, output.Evaluate(calculation));
    }
    output.GetPoints().clear();
    return RunLegs(calculation, output, &MapTerrainTable::DirectLeg);
}

bool MapTerrainTable::FindRouteOfKind(int kind, const RouteCalculation& calculation, FPRouteOutput& output)
{
    switch (kind) {
    case kQuickestRoute: return FindQuickestRoute(calculation, output);
    case kStraightRoute: return FindStraightRoute(calculation, output);
    case kShortestRoute: return FindRoute(calculation, output);
    case kAvoidingRoute: return FindRouteAvoiding(calculation, output);
    default: return false;
    }
}
