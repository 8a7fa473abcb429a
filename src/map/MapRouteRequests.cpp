// Route requests of the terrain table: the four kinds, their legs and the
// straight line between two points.
#include "map/MapAStarSearch.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapRouteFields.h"
#include "map/MapRouteRequest.h"
#include "map/MapStepCostTable.h"
#include "map/MapTerrainTable.h"

// Built on first use and then kept, so all legs and requests of this table share one grid.
// PrepareRouteSearch sizes it and TraceIfFound reads the route out of it, so a leg must be traced
// before the next search runs.
MapPathCostGrid& MapTerrainTable::GetPathCostGrid()
{
    if (!m_pathCostGrid) {
        m_pathCostGrid = std::make_unique<MapPathCostGrid>();
    }
    return *m_pathCostGrid;
}

MapStepCostTable& MapTerrainTable::GetStepCostTable()
{
    if (!m_stepCostTable) {
        m_stepCostTable = std::make_unique<MapStepCostTable>();
    }
    return *m_stepCostTable;
}

namespace {

// One leg of a request: the whole request's options with the leg's ends and
// table.
class LegRequest final : public MapRouteRequest {
public:
    // Holds only a reference: the whole request must outlive this object, as it does in RunLegs.
    explicit LegRequest(const MapRouteRequest& whole) : m_whole(whole) {}

    void SetLeg(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, MapMovementTable* grid)
    {
        m_from = from;
        m_to = to;
        m_grid = grid;
    }

    ZRPoint<int32_t> GetStartPoint() const override { return m_from; }
    // Each join equals its end, so a leg has no start or end leg of its own, and CheckLegsPassable
    // tests all its points on the table given to SetLeg.
    ZRPoint<int32_t> GetStartJoinPoint() const override { return m_from; }
    ZRPoint<int32_t> GetEndJoinPoint() const override { return m_to; }
    ZRPoint<int32_t> GetEndPoint() const override { return m_to; }
    MapMovementTable* GetMainLegGrid() const override { return m_grid; }
    MapMovementTable* GetStartLegGrid() const override { return m_whole.GetStartLegGrid(); }
    MapMovementTable* GetEndLegGrid() const override { return m_whole.GetEndLegGrid(); }
    int32_t GetOccupancyOption() const override { return m_whole.GetOccupancyOption(); }
    int32_t GetOccupancyKind() const override { return m_whole.GetOccupancyKind(); }
    const uint16_t* GetExposureLayer() const override { return m_whole.GetExposureLayer(); }
    int32_t GetLayerWidth() const override { return m_whole.GetLayerWidth(); }
    int32_t GetLayerHeight() const override { return m_whole.GetLayerHeight(); }
    int32_t GetLayerCellSize() const override { return m_whole.GetLayerCellSize(); }
    const uint8_t* GetControlLayer() const override { return m_whole.GetControlLayer(); }
    int32_t GetControlWidth() const override { return m_whole.GetControlWidth(); }
    int32_t GetControlHeight() const override { return m_whole.GetControlHeight(); }
    int32_t GetControlCellSize() const override { return m_whole.GetControlCellSize(); }
    int GetExposureAt(int layerIndex, int controlIndex) const override
    {
        return m_whole.GetExposureAt(layerIndex, controlIndex);
    }
    int GetSearchSpeedPercent(int exposure) const override { return m_whole.GetSearchSpeedPercent(exposure); }
    bool HasNoExposure() const override { return m_whole.HasNoExposure(); }
    bool GetExposureTerms(ExposureTerms& terms) const override { return m_whole.GetExposureTerms(terms); }
    const uint32_t* GetCellSlowdownTable() const override { return m_whole.GetCellSlowdownTable(); }
    const std::vector<RouteExclusion>& GetExcludedPoints() const override { return m_whole.GetExcludedPoints(); }
    Map* GetMap() const override { return m_whole.GetMap(); }
    // Answers for this leg's own ends and table, not for the whole request; a leg without a table
    // counts as unconnected.
    bool AreLegsConnected() const override { return m_grid && m_grid->AreConnected(m_from, m_to); }

private:
    const MapRouteRequest& m_whole;
    ZRPoint<int32_t> m_from;
    ZRPoint<int32_t> m_to;
    MapMovementTable* m_grid = nullptr;
};

// The points and status of one leg. The request relies only on whether a
// leg's points pass their table, so that is all its evaluation does.
class LegOutput final : public MapRouteResult {
public:
    CPodVector<ZRPoint<int32_t>>& GetRoutePoints() override { return m_points; }
    int32_t GetStatus() const override { return m_status; }
    void SetStatus(int32_t status) override { m_status = status; }
    void Reset() override
    {
        m_points.clear();
        m_status = kFound;
    }
    bool EvaluateRoute(const MapRouteRequest& request) override { return CheckLegsPassable(request); }

private:
    CPodVector<ZRPoint<int32_t>> m_points;
    int32_t m_status = kFound;
};

// A leg or a request ends found or with no route.
bool Settle(MapRouteResult& output, bool found)
{
    // Hands the flag back, so a caller can set the status and return in one statement.
    output.SetStatus(found ? MapRouteResult::kFound : MapRouteResult::kNoRoute);
    return found;
}

template <class Search>
bool TraceIfFound(MapPathCostGrid& grid, Search& search, const MapRouteRequest& leg, MapRouteResult& output)
{
    // A failed search leaves the output untouched. The direction is asked for only after the
    // search has run, and the trace needs it to put the points in order from start to end.
    if (!search.Search())
        return false;
    grid.TraceRoute(leg, output, search.IsForward());
    return true;
}

} // namespace

// Empties the points, to which RunLegs then appends, and fits the cost grid to this table's
// columns, rows and cell size. The status stays as it was until a leg or the request is settled.
bool MapTerrainTable::PrepareRouteSearch(const MapRouteRequest&, MapRouteResult& output)
{
    output.GetRoutePoints().clear();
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
    // Rounds the number of steps up, so that no step is longer than about one cell: a length of
    // 250 with cells of 100 gives 249 / 100 + 1 = 3 steps, and so four points with the start.
    const int n = (length - 1) / c + 1;
    const CPodFloat sx = CPodFloat(dx) / n;
    const CPodFloat sy = CPodFloat(dy) / n;
    CPodFloat x(from.GetX());
    CPodFloat y(from.GetY());
    points.push_back(from);
    for (int i = 0; i < n; ++i) {
        x += sx;
        y += sy;
        // The raw value carries 12 fraction bits, and the shift drops them, rounding down.
        points.push_back(ZRPoint<int32_t>(x.GetRaw() >> 12, y.GetRaw() >> 12));
    }
    // The summed steps can end slightly off through rounding, so the last point is set to the
    // exact goal; RunLegs relies on a leg ending where the next one starts.
    points.back() = to;
}

// Runs the wanted legs in order with the given method and joins their points. It appends to the
// output without clearing it, so the caller must hand in an empty route. When a leg fails, the
// points of the legs before it stay in the output, with status kNoRoute.
bool MapTerrainTable::RunLegs(const MapRouteRequest& request, MapRouteResult& output, LegMethod method)
{
    struct Leg {
        bool runs;
        ZRPoint<int32_t> from;
        ZRPoint<int32_t> to;
        MapMovementTable* grid;
    };
    // A via point equal to its neighbour switches its outer leg off, while the main leg runs in
    // every case. With both via points unwanted, the main leg goes from start to end.
    const Leg legs[3] = {
        {request.GetStartPoint() != request.GetStartJoinPoint(), request.GetStartPoint(),
         request.GetStartJoinPoint(), request.GetStartLegGrid()},
        {true, request.GetStartJoinPoint(), request.GetEndJoinPoint(), request.GetMainLegGrid()},
        {request.GetEndPoint() != request.GetEndJoinPoint(), request.GetEndJoinPoint(), request.GetEndPoint(),
         request.GetEndLegGrid()},
    };
    LegRequest legRequest(request);
    LegOutput legOutput;
    CPodVector<ZRPoint<int32_t>>& points = output.GetRoutePoints();
    for (const Leg& leg : legs) {
        if (!leg.runs) {
            continue;
        }
        legRequest.SetLeg(leg.from, leg.to, leg.grid);
        // One output object serves all the legs, so the points and status of the last one must go
        // first.
        legOutput.Reset();
        if (!(this->*method)(legRequest, legOutput)) {
            output.SetStatus(MapRouteResult::kNoRoute);
            return false;
        }
        // The next leg, or the end point, starts where this one ends.
        const CPodVector<ZRPoint<int32_t>>& legPoints = legOutput.GetRoutePoints();
        // Each leg gives up its last point so that joins are not doubled: A B J and J C E add A B
        // J C, and the end point pushed after the loop completes the route. An empty leg has no
        // last point to leave out, hence the test.
        if (!legPoints.empty()) {
            points.insert(points.end(), legPoints.begin(), legPoints.end() - 1);
        }
    }
    points.push_back(request.GetEndPoint());
    // The legs were settled one by one; this evaluates the joined route against the whole request
    // and on failure leaves it empty.
    return Settle(output, output.EvaluateRoute(request));
}

bool MapTerrainTable::QuickestLeg(const MapRouteRequest& leg, MapRouteResult& output)
{
    // Route fields are optional. When they decline a leg they leave the output cleared, so the
    // search below starts from an empty result and gives the same route that the fields would have
    // traced.
    if (m_routeFields && m_routeFields->TraceLeg(*this, leg, output))
        return Settle(output, true);
    AStarSearch<MapAStarSearchParams> search(MapAStarSearchParams(*this, leg));
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

bool MapTerrainTable::StraightLeg(const MapRouteRequest& leg, MapRouteResult& output)
{
    // No search here: the line is the route, and the leg fails as soon as one of its points lies
    // on an impassable cell.
    GetStraightLine(leg.GetStartPoint(), leg.GetEndPoint(), output.GetRoutePoints());
    return Settle(output, output.EvaluateRoute(leg));
}

bool MapTerrainTable::AvoidingLeg(const MapRouteRequest& leg, MapRouteResult& output)
{
    MapExclusionSearch parameters(*this, leg);
    // The exclusions must be in the parameters before the search is built from them.
    parameters.GetExclusions() = leg.GetExcludedPoints();
    AStarSearch<MapExclusionSearch> search(parameters);
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

bool MapTerrainTable::DirectLeg(const MapRouteRequest& leg, MapRouteResult& output)
{
    AStarSearch<MapDirectPathSearchParams> search(MapDirectPathSearchParams(*this, leg));
    return Settle(output, TraceIfFound(GetPathCostGrid(), search, leg, output));
}

// Checks connection first, so a hopeless request costs no search. A refused request gets
// kNotConnected but keeps any points that the output held before, as the clearing comes after the
// test.
bool MapTerrainTable::StartRequest(const MapRouteRequest& request, MapRouteResult& output)
{
    if (!request.AreLegsConnected()) {
        output.SetStatus(MapRouteResult::kNotConnected);
        return false;
    }
    PrepareRouteSearch(request, output);
    return true;
}

bool MapTerrainTable::FindQuickestRoute(const MapRouteRequest& request, MapRouteResult& output)
{
    // The legs run only after a successful start, so kNotConnected from a refused one is not
    // overwritten by kNoRoute.
    return StartRequest(request, output) && RunLegs(request, output, &MapTerrainTable::QuickestLeg);
}

bool MapTerrainTable::FindStraightRoute(const MapRouteRequest& request, MapRouteResult& output)
{
    return StartRequest(request, output) && RunLegs(request, output, &MapTerrainTable::StraightLeg);
}

bool MapTerrainTable::FindRouteAvoiding(const MapRouteRequest& request, MapRouteResult& output)
{
    return StartRequest(request, output) && RunLegs(request, output, &MapTerrainTable::AvoidingLeg);
}

bool MapTerrainTable::FindRoute(const MapRouteRequest& request, MapRouteResult& output)
{
    if (!StartRequest(request, output))
        return false;
    // The straight line is tried first as it needs no search; only when one of its legs or the
    // joined route fails does the direct search run.
    if (FindStraightRoute(request, output)) {
        return Settle(output, output.EvaluateRoute(request));
    }
    // If the start leg was straight but the main leg was blocked, the start leg's points are still
    // here and would stand in front of the new route. The kNoRoute status needs no reset, since
    // RunLegs sets it anew on each way out.
    output.GetRoutePoints().clear();
    return RunLegs(request, output, &MapTerrainTable::DirectLeg);
}

bool MapTerrainTable::FindRouteOfKind(int kind, const MapRouteRequest& request, MapRouteResult& output)
{
    switch (kind) {
    case kQuickestRoute: return FindQuickestRoute(request, output);
    case kStraightRoute: return FindStraightRoute(request, output);
    case kShortestRoute: return FindRoute(request, output);
    case kAvoidingRoute: return FindRouteAvoiding(request, output);
    // An unknown kind returns false with points and status untouched, so the status alone does not
    // show this failure.
    default: return false;
    }
}
