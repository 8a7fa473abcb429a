/*
 * Gives AStarSearch its start, goal test, successors and costs over the terrain table's cells, by
 * plain distance, by travel time, or by travel time outside given circles. The search calls
 * GetStart first, then IsGoal and, short of the goal, Expand for each state it pops. GetStart
 * resets the table's path-cost grid, so a route must be read back before another search starts on
 * that table. A cell's cost enters the grid when its state is expanded or reaches the goal, not
 * when it is pushed. Travel times run from GetCellSpeed through GetStepTime into step-cost entries
 * that ExpandCell fills on first need.
 */
#include "map/MapAStarSearch.h"

#include <cstdlib>
#include <utility>

#include "foundation/base/GridLoc.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapStepCostTable.h"
#include "map/MapTerrainTable.h"

// The order matters beyond style: it decides the order of pushes, and so which of several equally
// good routes is found. The direct search charges ten times the weight; the travel-time search
// only reads it to tell a straight step (10) from a diagonal one.
const MapSearchNeighbour kMapSearchNeighbours[8] = {
    {-1, -1, 14}, {0, -1, 10}, {1, -1, 14}, {-1, 0, 10}, {1, 0, 10}, {-1, 1, 14}, {0, 1, 10}, {1, 1, 14},
};

namespace {

// Keeps a sum of costs from wrapping to a negative number, which would look cheaper than any real
// route. Only the upper end is capped, so the operands are expected not to be negative.
int32_t SaturatedAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// Travel time of a step of the given length (tenths of a cell) at speed q.
int GetStepTime(CPodFloat q, int step)
{
    // The raw value carries 12 fractional bits, which the shift drops after the multiplication.
    // Speed 50 over a straight step of 10 gives 1000 / 50 = 20, times 10 = 200; a diagonal step of
    // 15 gives 300.
    if (q >= CPodFloat(1)) {
        return int((int64_t((CPodFloat(1000) / q).GetRaw()) * step) >> 12);
    }
    if (q <= CPodFloat()) {
        // A closed cell walked over, or a negative reduction of a map's own
        // making: no speed at all. A zero or negative time here would let
        // the search loop on ever lower costs.
        return (INT32_MAX >> 12) * 10;
    }
    // A nearly closed cell would overflow the fixed-point range: its time
    // saturates instead.
    const int64_t raw = int64_t((CPodFloat(100) / q).GetRaw()) * step;
    // Dividing 100 instead of 1000 and multiplying by 10 afterwards keeps the same scale as above:
    // speed 0.5 gives 200 * 10 * 10 = 20000. The largest result, 524287 * 10, equals the time
    // returned for no speed at all.
    const int64_t whole = raw > INT32_MAX ? (INT32_MAX >> 12) : (raw >> 12);
    return int(whole * 10);
}

}  // namespace

// ---------------------------------------------------------------- direct

MapDirectPathSearchParams::MapDirectPathSearchParams(MapTerrainTable& table, const MapRouteRequest& request)
    : m_table(&table),
      m_movementTable(request.GetMainLegGrid()),
      m_startColumn(request.GetStartPoint().GetX() / table.GetCellSize()),
      m_startRow(request.GetStartPoint().GetY() / table.GetCellSize()),
      m_goalColumn(request.GetEndPoint().GetX() / table.GetCellSize()),
      m_goalRow(request.GetEndPoint().GetY() / table.GetCellSize())
{
}

bool MapDirectPathSearchParams::GetStart(State& s)
{
    // The grid is reset before the start is tested, so a refused start still leaves no costs of an
    // earlier search behind.
    m_grid = &m_table->GetPathCostGrid();
    m_grid->Reset(m_table->GetColumns(), m_table->GetRows(), m_table->GetCellSize());
    s.column = int16_t(m_startColumn);
    s.row = int16_t(m_startRow);
    s.g = 0;
    // Only the start is tested. A goal that is impassable or off the table is never pushed, so the
    // search empties its open list and fails only after expanding all it can reach.
    if (!m_movementTable || !m_table->IsCellInTable(m_startColumn, m_startRow) ||
        !m_movementTable->IsPassable(m_startColumn, m_startRow)) {
        return false;
    }
    SetEstimate(s);
    return true;
}

bool MapDirectPathSearchParams::IsGoal(const State& s)
{
    if (s.column == m_goalColumn && s.row == m_goalRow) {
        // The goal's state is never expanded, so its cost has to be written here for the route to
        // be read back from the grid.
        m_table->GetPathCostGrid().SetIfLower(s.column, s.row, s.g);
        return true;
    }
    return false;
}

template <class Context>
void MapDirectPathSearchParams::Expand(const State& s, Context& context)
{
    MapPathCostGrid& grid = m_grid ? *m_grid : m_table->GetPathCostGrid();
    // A cell can wait in the open list several times at different costs. Only a state that lowers
    // the recorded cost goes on; the later, dearer ones end here.
    if (!grid.SetIfLower(s.column, s.row, s.g)) {
        return;
    }
    for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
        const int column = s.column + n.dc;
        const int row = s.row + n.dr;
        if (!m_table->IsCellInTable(column, row) || !m_movementTable->IsPassable(column, row)) {
            continue;
        }
        const int32_t g = SaturatedAdd(s.g, n.weight * 10);
        const int32_t cost = grid.GetCost(column, row);
        // An equal cost is not pushed again, which keeps the search from circling among cells of
        // the same cost.
        if (cost == MapPathCostGrid::kUnreached || cost > g) {
            State next;
            next.column = int16_t(column);
            next.row = int16_t(row);
            next.g = g;
            SetEstimate(next);
            context.AddSuccessor(next);
        }
    }
}

void MapDirectPathSearchParams::SetEstimate(State& s) const
{
    const int dc = std::abs(s.column - m_goalColumn);
    const int dr = std::abs(s.row - m_goalRow);
    const int larger = dc > dr ? dc : dr;
    const int smaller = dc > dr ? dr : dc;
    // The shorter side counts half, rounded down. A goal 5 columns and 3 rows away is estimated at
    // (5 + 3 / 2) * 100 = 600, where three diagonal and two straight steps over open cells cost
    // 620.
    s.f = SaturatedAdd((larger + smaller / 2) * 100, s.g);
}

// ---------------------------------------------------------------- quickest

namespace {

// The value of a layer of the given size at a point's cell; 0 off the layer.
int LayerIndex(const ZRPoint<int32_t>& p, int width, int height)
{
    // The result is a row-major index into the layer, or -1 for a point off it; the constructor
    // turns that -1 into an exposure of 0.
    const GridLoc cell(p);
    if (cell.GetColumn() < 0 || cell.GetColumn() >= width || cell.GetRow() < 0 || cell.GetRow() >= height) {
        return -1;
    }
    return cell.GetRow() * width + cell.GetColumn();
}

}  // namespace

MapAStarSearchParams::MapAStarSearchParams(MapTerrainTable& table, const MapRouteRequest& request)
    : m_table(&table),
      m_request(&request),
      m_movement(request.GetMainLegGrid()),
      m_startPoint(request.GetStartPoint()),
      m_endPoint(request.GetEndPoint())
{
    const uint16_t* layer = request.GetExposureLayer();
    if (!layer) {
        return;
    }
    m_threatCellSize = request.GetLayerCellSize();
    m_threatTableCellSize = table.GetCellSize();
    m_codeCellSize = request.GetControlCellSize();
    m_codeTableCellSize = table.GetCellSize();
    // Searching from the more exposed end first keeps the costs of the
    // dangerous end exact.
    const int width = request.GetLayerWidth();
    const int height = request.GetLayerHeight();
    const int startIndex = LayerIndex(m_startPoint, width, height);
    const int endIndex = LayerIndex(m_endPoint, width, height);
    const int startValue = startIndex >= 0 ? layer[startIndex] : 0;
    const int endValue = endIndex >= 0 ? layer[endIndex] : 0;
    // Equal values keep the request's order. After an exchange IsForward is false, and whoever
    // reads the route must take it as running from the requested end to the requested start.
    if (startValue < endValue) {
        std::swap(m_startPoint, m_endPoint);
        m_forward = 0;
    }
}

bool MapAStarSearchParams::GetStart(State& s)
{
    MapTerrainTable& table = *m_table;
    m_grid = &table.GetPathCostGrid();
    m_grid->Reset(table.GetColumns(), table.GetRows(), table.GetCellSize());
    // The cover index has to be chosen before PrepareStepCosts, which makes it part of the key of
    // the stored times.
    SelectCoverIndex();
    const int c = table.GetCellSize();
    const int goalColumn = m_endPoint.GetX() / c;
    const int goalRow = m_endPoint.GetY() / c;
    const int startColumn = m_startPoint.GetX() / c;
    const int startRow = m_startPoint.GetY() / c;
    m_goalColumn = int16_t(goalColumn);
    m_goalRow = int16_t(goalRow);
    m_startColumn = int16_t(startColumn);
    m_startRow = int16_t(startRow);
    s.column = m_startColumn;
    s.row = m_startRow;
    s.g = 0;
    // The tests use the full-width columns and rows, not the 16-bit members: a column of 65541
    // would be cut to 5 and pass for a cell of the table. Both ends are tested, so a closed goal
    // fails at once.
    if (!m_movement || !table.IsCellInTable(startColumn, startRow) || !table.IsCellInTable(goalColumn, goalRow) ||
        !m_movement->IsPassable(startColumn, startRow) || !m_movement->IsPassable(goalColumn, goalRow)) {
        return false;
    }
    SetEstimate(s);
    m_startDistance = MapCellDistance(startColumn, startRow, goalColumn, goalRow);
    PrepareStepCosts();
    return true;
}

void MapAStarSearchParams::SelectCoverIndex()
{
    // With any other occupancy option the index stays 0, which PrepareStepCosts takes to mean that
    // no layer coefficient affects the times.
    if (m_request->GetOccupancyOption() == 1) {
        switch (m_request->GetOccupancyKind()) {
        case 1: m_coverIndex = 4; break;
        case 2: m_coverIndex = 7; break;
        default: m_coverIndex = 1; break;
        }
    }
}

// Works without GetStart: it makes its own preparations and leaves the path-cost grid and the
// stored step costs alone. Both lists are row-major and are overwritten whole; without a movement
// table every entry stays kImpassable.
void MapAStarSearchParams::FillStepTimes(std::vector<int32_t>& straight, std::vector<int32_t>& diagonal)
{
    SelectCoverIndex();
    PrepareCellSpeeds();
    const int columns = m_table->GetColumns();
    const int rows = m_table->GetRows();
    straight.assign(size_t(columns) * size_t(rows), MapStepCostTable::kImpassable);
    diagonal.assign(straight.size(), MapStepCostTable::kImpassable);
    if (!m_movement)
        return;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!m_movement->IsPassable(column, row))
                continue;
            const CPodFloat q = GetCellSpeed(column, row);
            const size_t index = size_t(column) + size_t(row) * size_t(columns);
            straight[index] = GetStepTime(q, 10);
            diagonal[index] = GetStepTime(q, 15);
        }
    }
}

bool MapAStarSearchParams::ReachGoal(const State& s)
{
    // As in the direct search, the goal is written here because it is not expanded. The result is
    // always true, so that the call can close the condition in IsGoal.
    m_table->GetPathCostGrid().SetIfLower(s.column, s.row, s.g);
    return true;
}

MapPathCostGrid& MapAStarSearchParams::TableGrid() { return m_table->GetPathCostGrid(); }

// Chooses how far the step times may be reused, then prepares the speeds from which missing ones
// are computed. The stamps in the key tie stored times to the state of the movement table, the
// terrain and, under cover, the layer coefficients.
void MapAStarSearchParams::PrepareStepCosts()
{
    MapStepCostTable::Key key;
    key.movementTable = m_movement;
    key.movementStamp = m_movement ? m_movement->GetChangeStamp() : 0;
    key.terrainStamp = m_table->GetTerrainStamp();
    key.layerStamp = m_coverIndex != 0 ? MapRegionLayer::GetCoefficientStamp() : 0;
    key.coverIndex = m_coverIndex;
    key.columns = m_table->GetColumns();
    // The caller may refill its exposure, control and slowdown arrays in
    // place between requests: times read from a slowdown table serve one
    // search only, and times under exposure are kept beside a copy of the
    // layers they read. Layers that add no exposure anywhere, looked at
    // afresh for each search, leave the times those of a search without them.
    const bool shareable = !m_request->GetCellSlowdownTable() &&
                           (!m_request->GetExposureLayer() || m_request->HasNoExposure());
    m_stepCosts = &m_table->GetStepCostTable();
    MapRouteRequest::ExposureTerms terms;
    // A slowdown table rules out both kinds of reuse, even beside an exposure layer. Exposure
    // whose terms cannot be had also falls to the plain Prepare, with times that are not shared.
    if (!shareable && !m_request->GetCellSlowdownTable() && m_request->GetExposureTerms(terms)) {
        MapStepCostTable::Exposure exposure;
        exposure.layer = m_request->GetExposureLayer();
        exposure.width = m_request->GetLayerWidth();
        exposure.height = m_request->GetLayerHeight();
        exposure.cellSize = m_request->GetLayerCellSize();
        exposure.control = m_request->GetControlLayer();
        exposure.controlWidth = m_request->GetControlWidth();
        exposure.controlHeight = m_request->GetControlHeight();
        exposure.controlCellSize = m_request->GetControlCellSize();
        exposure.tableCellSize = m_table->GetCellSize();
        exposure.terms = terms;
        m_stepCosts->PrepareExposed(m_table->GetCellCount(), key, exposure);
    } else {
        m_stepCosts->Prepare(m_table->GetCellCount(), key, shareable);
    }
    PrepareCellSpeeds();
}

void MapAStarSearchParams::PrepareCellSpeeds()
{
    m_covered = m_request->GetOccupancyOption() == 1;
    m_slowdown = m_request->GetCellSlowdownTable();
    // Cleared first, so that an early return below leaves no lookup from an earlier preparation
    // for GetCellSpeed to follow.
    m_exposureCells = nullptr;
    m_controlCells = nullptr;
    if (!m_request->GetExposureLayer() || m_threatCellSize <= 0) {
        return;
    }
    MapStepCostTable& stepCosts = m_table->GetStepCostTable();
    MapLayerCellIndex::Geometry geometry;
    geometry.columns = m_table->GetColumns();
    geometry.rows = m_table->GetRows();
    geometry.tableCellSize = m_threatTableCellSize;
    geometry.layerCellSize = m_threatCellSize;
    geometry.layerWidth = m_request->GetLayerWidth();
    geometry.layerHeight = m_request->GetLayerHeight();
    stepCosts.GetExposureCells().Prepare(geometry);
    m_exposureCells = &stepCosts.GetExposureCells();
    // The control layer is only looked up beside an exposure layer. Its geometry reuses the
    // columns and rows set above and replaces the other four values.
    if (!m_request->GetControlLayer() || m_codeCellSize <= 0) {
        return;
    }
    geometry.tableCellSize = m_codeTableCellSize;
    geometry.layerCellSize = m_codeCellSize;
    geometry.layerWidth = m_request->GetControlWidth();
    geometry.layerHeight = m_request->GetControlHeight();
    stepCosts.GetControlCells().Prepare(geometry);
    m_controlCells = &stepCosts.GetControlCells();
}

// For a closed cell only the straight time is set and the diagonal one keeps its old value, so
// callers must test straight for kImpassable before reading either.
void MapAStarSearchParams::CostSteps(int column, int row, int32_t& straight, int32_t& diagonal) const
{
    if (m_movement && m_movement->IsPassable(column, row)) {
        const CPodFloat q = GetCellSpeed(column, row);
        straight = GetStepTime(q, 10);
        diagonal = GetStepTime(q, 15);
    } else {
        straight = MapStepCostTable::kImpassable;
    }
}

template <class Context>
void MapAStarSearchParams::ExpandCell(const State& s, Context& context, MapPathCostGrid& grid)
{
    if (!m_stepCosts) {
        PrepareStepCosts();
    }
    // Everything the neighbours read is held in locals: through the state's
    // reference and the tables' members the compiler would load them again
    // after every store of a step time and every push.
    MapStepCostTable& stepCosts = *m_stepCosts;
    MapStepCostTable::Entry* const entries = stepCosts.GetEntries();
    const uint32_t stamp = stepCosts.GetStamp();
    const int32_t* const costs = grid.GetCosts();
    const int column0 = s.column;
    const int row0 = s.row;
    const int32_t g0 = s.g;
    const int columns = m_table->GetColumns();
    const int rows = m_table->GetRows();
    // Away from the edges every neighbour is in the table.
    const bool inside = column0 > 0 && row0 > 0 && column0 < columns - 1 && row0 < rows - 1;
    const int centre = column0 + row0 * columns;
    // Unrolled, each neighbour's offsets are constants.
#pragma GCC unroll 8
    for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
        const int column = column0 + n.dc;
        const int row = row0 + n.dr;
        if (!inside && !(column >= 0 && column < columns && row >= 0 && row < rows)) {
            continue;
        }
        const int index = centre + n.dc + n.dr * columns;
        MapStepCostTable::Entry& entry = entries[index];
        // An entry counts only while its stamp equals the table's, so times are computed once per
        // cell on first need, and entries with another stamp are overwritten without clearing the
        // table.
        if (entry.stamp != stamp) {
            CostSteps(column, row, entry.straight, entry.diagonal);
            entry.stamp = stamp;
        }
        if (entry.straight == MapStepCostTable::kImpassable) {
            continue;
        }
        const int32_t g = SaturatedAdd(g0, n.weight == 10 ? entry.straight : entry.diagonal);
        const int32_t cost = costs[index];
        // The grid knows only expanded cells, so a neighbour still waiting in the open list may be
        // pushed again; Expand drops whichever copy comes out later without a lower cost. Cells of
        // an exclusion circle are also held back by this test, through the cost written for them
        // beforehand.
        if (cost == MapPathCostGrid::kUnreached || cost > g) {
            State next;
            next.column = int16_t(column);
            next.row = int16_t(row);
            next.g = g;
            SetEstimate(next);
            context.AddSuccessor(next);
        }
    }
}

// The adjustments build on each other and their order counts: exposure scales the table's speed,
// cover adds to the result and halves it, and slowdown takes its percentage last.
// PrepareCellSpeeds must have run, and the cell must be in the table.
CPodFloat MapAStarSearchParams::GetCellSpeed(int column, int row) const
{
    MapTerrainTable& table = *m_table;
    CPodFloat q(int(m_movement->GetValue(column, row)));

    if (m_exposureCells) {
        const int controlIndex = m_controlCells ? m_controlCells->At(column, row) : -1;
        const int exposure = m_request->GetExposureAt(m_exposureCells->At(column, row), controlIndex);
        if (exposure != 0) {
            // A speed of 80 at 50 percent becomes 40.
            q = q * m_request->GetSearchSpeedPercent(exposure) / 100;
        }
    }

    const int index = column + row * table.GetColumns();
    if (m_covered) {
        if (const MapRegionLayer* layer = table.GetCellLayer(index, false)) {
            const CPodFloat reduction = layer->GetVisibilityReduction(m_coverIndex);
            // A speed of 80 with a reduction of 0.25 gives (80 + 100) / 2 = 90. The cap before
            // halving limits covered speed to 100, the speed at which a step takes exactly what
            // SetEstimate assumes. A cell without a layer keeps its speed and is not halved.
            CPodFloat covered = q + reduction * 400;
            if (covered > CPodFloat(200)) {
                covered = CPodFloat(200);
            }
            q = covered / 2;
        }
    }

    if (const uint32_t* slowdown = m_slowdown) {
        // The entry is the percentage taken away: 25 turns a speed of 80 into 60. It is widened
        // before the subtraction because it is unsigned, so 130 gives -30 rather than a huge
        // positive number.
        const int64_t left = 100 - int64_t(slowdown[index]);
        q = CPodFloat::FromRaw(int64_t(q.GetRaw()) * left / 100);
        if (q <= CPodFloat()) {
            // A slowdown of 100 or more leaves the cell open but at the longest step time, so the
            // search enters it only when nothing better is left.
            q = CPodFloat(0.001);
        }
    }
    return q;
}

// Walks diagonally until one axis is level, then straight, and charges each step at the speed of
// the cell it enters. From (0,0) to (3,1) the distance is 15 + 10 + 10 = 35, and the time at speed
// 100 is 350. Cells on the way are not tested for passability; on false, distance and time are
// left as they were. Under cover, the index is the one GetStart or FillStepTimes chose.
bool MapAStarSearchParams::GetStepCost(int fromColumn, int fromRow, int toColumn, int toRow, int& distance,
                                       int& time)
{
    if (!m_movement || !m_movement->IsPassable(toColumn, toRow)) {
        return false;
    }
    PrepareCellSpeeds();
    distance = 0;
    time = 0;
    int column = fromColumn;
    int row = fromRow;
    while (column != toColumn || row != toRow) {
        const int previousColumn = column;
        const int previousRow = row;
        column += toColumn > column ? 1 : (toColumn < column ? -1 : 0);
        row += toRow > row ? 1 : (toRow < row ? -1 : 0);
        const int step = MapCellDistance(previousColumn, previousRow, column, row);
        distance += step;
        time = SaturatedAdd(time, GetStepTime(GetCellSpeed(column, row), step));
    }
    return true;
}

// ---------------------------------------------------------------- exclusion

MapExclusionSearch::MapExclusionSearch(MapTerrainTable& table, const MapRouteRequest& request)
    : MapAStarSearchParams(table, request)
{
}

// Bars the circles by writing their cells into the path-cost grid, so the expansion needs no test
// of its own. The base start must come first, since its reset would wipe the marks. AStarSearch
// keeps its own copy of the parameters, so exclusions must be added before that copy is made or
// through its GetParameters.
bool MapExclusionSearch::GetStart(State& s)
{
    if (!MapAStarSearchParams::GetStart(s)) {
        return false;
    }
    MapTerrainTable& table = *m_table;
    std::vector<ZRPoint<int32_t>> points;
    std::vector<ZRPoint<int32_t>> circle;
    for (const RouteExclusion& exclusion : m_exclusions) {
        table.GetCellsInRadius(exclusion.centre, exclusion.radius, circle);
        points.insert(points.end(), circle.begin(), circle.end());
    }
    MapPathCostGrid& grid = table.GetPathCostGrid();
    const int c = table.GetCellSize();
    for (const ZRPoint<int32_t>& p : points) {
        const int column = p.GetX() / c;
        const int row = p.GetY() / c;
        // A circle over either end makes the route impossible, so the search is refused at once;
        // marks already written stay in the grid until the next reset.
        if ((column == m_startColumn && row == m_startRow) || (column == m_goalColumn && row == m_goalRow)) {
            return false;
        }
        // A circle may reach past the edge of the table, where there is no cell to mark.
        if (table.IsCellInTable(column, row)) {
            grid.SetIfLower(column, row, MapPathCostGrid::kExcluded);
        }
    }
    return true;
}

// ---------------------------------------------------------------- instances

template void MapDirectPathSearchParams::Expand(const State&, AStarSearch<MapDirectPathSearchParams>&);
template void MapDirectPathSearchParams::Expand(const State&, SearchExpandContext<State>&);
template void MapAStarSearchParams::ExpandCell(const State&, AStarSearch<MapAStarSearchParams>&, MapPathCostGrid&);
// The exclusion search inherits ExpandCell but passes its own search type as the context, so it
// needs an instance of its own. The bodies are in this source file, and a further context type
// needs a line here or it will not link.
template void MapAStarSearchParams::ExpandCell(const State&, AStarSearch<MapExclusionSearch>&, MapPathCostGrid&);
template void MapAStarSearchParams::ExpandCell(const State&, SearchExpandContext<State>&, MapPathCostGrid&);
