#include "map/MapAStarSearch.h"

#include <cstdlib>

#include "foundation/base/GridLoc.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/MapTerrainTable.h"

const MapSearchNeighbour kMapSearchNeighbours[8] = {
    {-1, -1, 14}, {0, -1, 10}, {1, -1, 14}, {-1, 0, 10}, {1, 0, 10}, {-1, 1, 14}, {0, 1, 10}, {1, 1, 14},
};

int MapCellDistance(int column1, int row1, int column2, int row2)
{
    const unsigned dc = unsigned(std::abs(column1 - column2)) * 10u;
    const unsigned dr = unsigned(std::abs(row1 - row2)) * 10u;
    return int(dc > dr ? dc + dr / 2 : dr + dc / 2);
}

namespace {

int32_t SaturatedAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

}  // namespace

// ---------------------------------------------------------------- direct

MapDirectPathSearchParams::MapDirectPathSearchParams(MapTerrainTable& table, const RouteCalculation& calculation)
    : m_table(&table),
      m_movementTable(calculation.GetMainLegGrid()),
      m_startColumn(calculation.GetStartPoint().GetX() / table.GetCellSize()),
      m_startRow(calculation.GetStartPoint().GetY() / table.GetCellSize()),
      m_goalColumn(calculation.GetEndPoint().GetX() / table.GetCellSize()),
      m_goalRow(calculation.GetEndPoint().GetY() / table.GetCellSize())
{
}

bool MapDirectPathSearchParams::GetStart(State& s)
{
    m_table->GetPathCostGrid().Reset(m_table->GetColumns(), m_table->GetRows(), m_table->GetCellSize());
    s.column = int16_t(m_startColumn);
    s.row = int16_t(m_startRow);
    s.g = 0;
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
        m_table->GetPathCostGrid().SetIfLower(s.column, s.row, s.g);
        return true;
    }
    return false;
}

void MapDirectPathSearchParams::Expand(const State& s, SearchExpandContext<State>& context)
{
    MapPathCostGrid& grid = m_table->GetPathCostGrid();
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
    s.f = SaturatedAdd((larger + smaller / 2) * 100, s.g);
}

// ---------------------------------------------------------------- quickest

MapAStarSearchParams::MapAStarSearchParams(MapTerrainTable& table, const RouteCalculation& calculation)
    : m_table(&table), m_calculation(calculation)
{
    if (!m_calculation.GetExposureLayer()) {
        return;
    }
    m_threatCellSize = m_calculation.GetLayerCellSize();
    m_threatTableCellSize = table.GetCellSize();
    m_codeCellSize = m_calculation.GetControlCellSize();
    m_codeTableCellSize = table.GetCellSize();
    // Searching from the more exposed end first keeps the costs of the
    // dangerous end exact.
    const GridLoc start(m_calculation.GetStartPoint());
    const GridLoc end(m_calculation.GetEndPoint());
    const int width = m_calculation.GetLayerWidth();
    const uint16_t* layer = m_calculation.GetExposureLayer();
    const int startIndex = start.GetRow() * width + start.GetColumn();
    const int endIndex = end.GetRow() * width + end.GetColumn();
    if (startIndex >= 0 && endIndex >= 0 && layer[startIndex] < layer[endIndex]) {
        const ZRPoint<int32_t> p = m_calculation.GetStartPoint();
        m_calculation.SetStartPoint(m_calculation.GetEndPoint());
        m_calculation.SetEndPoint(p);
        m_forward = 0;
    }
}

bool MapAStarSearchParams::GetStart(State& s)
{
    MapTerrainTable& table = *m_table;
    table.GetPathCostGrid().Reset(table.GetColumns(), table.GetRows(), table.GetCellSize());
    if (m_calculation.GetOccupancyOption() == 1) {
        switch (m_calculation.GetOccupancyKind()) {
        case 1: m_coverIndex = 4; break;
        case 2: m_coverIndex = 7; break;
        default: m_coverIndex = 1; break;
        }
    }
    const int c = table.GetCellSize();
    const int goalColumn = m_calculation.GetEndPoint().GetX() / c;
    const int goalRow = m_calculation.GetEndPoint().GetY() / c;
    const int startColumn = m_calculation.GetStartPoint().GetX() / c;
    const int startRow = m_calculation.GetStartPoint().GetY() / c;
    m_goalColumn = int16_t(goalColumn);
    m_goalRow = int16_t(goalRow);
    m_startColumn = int16_t(startColumn);
    m_startRow = int16_t(startRow);
    s.column = m_startColumn;
    s.row = m_startRow;
    s.g = 0;
    s.parentColumn = m_startColumn;
    s.parentRow = m_startRow;
    MapMovementTable* movement = m_calculation.GetMainLegGrid();
    if (!movement || !table.IsCellInTable(startColumn, startRow) || !table.IsCellInTable(goalColumn, goalRow) ||
        !movement->IsPassable(startColumn, startRow) || !movement->IsPassable(goalColumn, goalRow)) {
        return false;
    }
    SetEstimate(s);
    m_startDistance = MapCellDistance(startColumn, startRow, goalColumn, goalRow);
    return true;
}

bool MapAStarSearchParams::IsGoal(const State& s)
{
    if (s.column == m_goalColumn && s.row == m_goalRow) {
        m_table->GetPathCostGrid().SetIfLower(s.column, s.row, s.g);
        return true;
    }
    return false;
}

void MapAStarSearchParams::Expand(const State& s, SearchExpandContext<State>& context)
{
    MapPathCostGrid& grid = m_table->GetPathCostGrid();
    if (!grid.SetIfLower(s.column, s.row, s.g)) {
        return;
    }
    for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
        const int column = s.column + n.dc;
        const int row = s.row + n.dr;
        if (!m_table->IsCellInTable(column, row)) {
            continue;
        }
        int distance = 0;
        int time = 0;
        if (!GetStepCost(s.column, s.row, column, row, distance, time)) {
            continue;
        }
        const int32_t g = SaturatedAdd(s.g, time);
        const int32_t cost = grid.GetCost(column, row);
        if (cost == MapPathCostGrid::kUnreached || cost > g) {
            State next;
            next.column = int16_t(column);
            next.row = int16_t(row);
            next.g = g;
            next.parentColumn = s.column;
            next.parentRow = s.row;
            SetEstimate(next);
            context.AddSuccessor(next);
        }
    }
}

bool MapAStarSearchParams::GetStepCost(int fromColumn, int fromRow, int toColumn, int toRow, int& distance,
                                       int& time) const
{
    MapMovementTable* movement = m_calculation.GetMainLegGrid();
    if (!movement || !movement->IsPassable(toColumn, toRow)) {
        return false;
    }
    distance = 0;
    time = 0;
    MapTerrainTable& table = *m_table;
    const int columns = table.GetColumns();
    int column = fromColumn;
    int row = fromRow;
    while (column != toColumn || row != toRow) {
        const int previousColumn = column;
        const int previousRow = row;
        column += toColumn > column ? 1 : (toColumn < column ? -1 : 0);
        row += toRow > row ? 1 : (toRow < row ? -1 : 0);
        const int index = column + row * columns;

        CPodFloat q(int(movement->GetValue(column, row)));
        const int step = MapCellDistance(previousColumn, previousRow, column, row);

        if (m_calculation.GetExposureLayer() && m_threatCellSize > 0) {
            const int tc = column * m_threatTableCellSize / m_threatCellSize;
            const int tr = row * m_threatTableCellSize / m_threatCellSize;
            const int threatIndex = tr * m_calculation.GetLayerWidth() + tc;
            int codeIndex = -1;
            if (m_calculation.GetControlLayer() && m_codeCellSize > 0) {
                const int cc = column * m_codeTableCellSize / m_codeCellSize;
                const int cr = row * m_codeTableCellSize / m_codeCellSize;
                codeIndex = cr * m_calculation.GetControlWidth() + cc;
            }
            const int exposure = m_calculation.GetExposureAt(threatIndex, codeIndex);
            if (exposure != 0) {
                q = q * m_calculation.GetSearchSpeedPercent(exposure) / 100;
            }
        }

        if (m_calculation.GetOccupancyOption() == 1) {
            if (const MapRegionLayer* layer = table.GetCellLayer(index, false)) {
                const CPodFloat reduction = layer->GetVisibilityReduction(m_coverIndex);
                CPodFloat covered = q + reduction * 400;
                if (covered > CPodFloat(200)) {
                    covered = CPodFloat(200);
                }
                q = covered / 2;
            }
        }

        if (const uint32_t* slowdown = m_calculation.GetCellSlowdownTable()) {
            const int64_t left = 100 - int64_t(slowdown[index]);
            q = CPodFloat::FromRaw(int64_t(q.GetRaw()) * left / 100);
            if (q <= CPodFloat()) {
                q = CPodFloat(0.001);
            }
        }

        distance += step;
        int t;
        if (q >= CPodFloat(1)) {
            t = int((int64_t((CPodFloat(1000) / q).GetRaw()) * step) >> 12);
        } else if (q <= CPodFloat()) {
            // A closed cell walked over, or a negative reduction of a map's
            // own making: no speed at all. A zero or negative time here would
            // let the search loop on ever lower costs.
            t = (INT32_MAX >> 12) * 10;
        } else {
            // A nearly closed cell would overflow the fixed-point range: its
            // time saturates instead.
            const int64_t raw = int64_t((CPodFloat(100) / q).GetRaw()) * step;
            const int64_t whole = raw > INT32_MAX ? (INT32_MAX >> 12) : (raw >> 12);
            t = int(whole * 10);
        }
        time = SaturatedAdd(time, t);
    }
    return true;
}

void MapAStarSearchParams::SetEstimate(State& s) const
{
    s.f = SaturatedAdd(MapCellDistance(s.column, s.row, m_goalColumn, m_goalRow) * 10, s.g);
}

// ---------------------------------------------------------------- exclusion

MapExclusionSearch::MapExclusionSearch(MapTerrainTable& table, const RouteCalculation& calculation)
    : MapAStarSearchParams(table, calculation)
{
}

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
        if ((column == m_startColumn && row == m_startRow) || (column == m_goalColumn && row == m_goalRow)) {
            return false;
        }
        if (table.IsCellInTable(column, row)) {
            grid.SetIfLower(column, row, MapPathCostGrid::kExcluded);
        }
    }
    return true;
}
