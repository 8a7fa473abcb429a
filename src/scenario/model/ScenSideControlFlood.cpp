// The control grid's seeding flood and its per-minute refresh.
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenGridWalkers.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// One fine cell of the flood: who reached it first and at what cost.
struct FineCell {
    uint8_t owner = 0;
    int32_t cost = 0;
};

constexpr uint8_t kUnassigned = 0;
constexpr uint8_t kOwnOwner = 1;
constexpr uint8_t kEnemyOwner = 2;
constexpr uint8_t kBothOwner = 3;

// The fine cell of a map point, or -1 when it lies off the table (a damaged or
// unplaced unit), so that the seeding never writes outside it.
int FineIndex(const ZRPoint<int32_t>& p, int cellSize, int columns, int rows)
{
    if (p.GetX() < 0 || p.GetY() < 0)
        return -1;
    const int column = p.GetX() / cellSize;
    const int row = p.GetY() / cellSize;
    if (column >= columns || row >= rows)
        return -1;
    return column + row * columns;
}

} // namespace

void ScenSide::ComputeInitialControl(const Map& /*map*/)
{
    ScenScenario* scenario = ScenScenario::Get();
    MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    MapMovementTable* movement = scenario ? scenario->GetMovementTable(1, 0) : nullptr;
    if (!table || table->GetCellSize() <= 0)
        return;
    const int cellSize = table->GetCellSize();
    const int columns = table->GetColumns();
    const int rows = table->GetRows();
    std::vector<FineCell> cells(size_t(columns) * size_t(rows));

    if (ScenSide* enemy = GetOpposingSide()) {
        for (const CPodIDPtr<ScenRealForce>& reference : enemy->m_forces) {
            ScenRealForce* force = reference.Get();
            if (!force || force->GetStatus() != 0)
                continue;
            const int index = FineIndex(force->GetLocation(), cellSize, columns, rows);
            if (index >= 0)
                cells[size_t(index)] = FineCell{kEnemyOwner, 0};
        }
    }
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0)
            continue;
        const int index = FineIndex(force->GetLocation(), cellSize, columns, rows);
        if (index >= 0) {
            FineCell& cell = cells[size_t(index)];
            cell.owner = cell.owner == kEnemyOwner ? kBothOwner : kOwnOwner;
            cell.cost = 0;
        }
    }

    FloodQueue queue;
    for (CellWalker walker(columns, rows); !walker.IsDone(); walker.Next()) {
        const FineCell& seed = cells[size_t(walker.GetIndex())];
        if (seed.owner == kUnassigned)
            continue;
        for (NeighbourWalker n(walker.GetColumn(), walker.GetRow(), columns, rows); !n.IsDone(); n.Next()) {
            if (cells[size_t(n.GetIndex())].owner == kUnassigned)
                queue.Push(FloodEntry(seed.owner, seed.cost, n.GetColumn(), n.GetRow()));
        }
    }

    const uint8_t* speeds = movement && movement->GetColumns() == columns && movement->GetRows() == rows
                                ? movement->GetValues()
                                : nullptr;
    while (!queue.IsEmpty()) {
        const FloodEntry entry = queue.Top();
        queue.Pop();
        FineCell& cell = cells[size_t(entry.column + entry.row * columns)];
        if (cell.owner != kUnassigned)
            continue;
        cell.owner = entry.owner;
        cell.cost = entry.cost;
        for (NeighbourWalker n(entry.column, entry.row, columns, rows); !n.IsDone(); n.Next()) {
            if (cells[size_t(n.GetIndex())].owner != kUnassigned)
                continue;
            const int speed = speeds ? speeds[n.GetIndex()] : 0;
            if (speed == 0)
                continue;
            queue.Push(FloodEntry(entry.owner, entry.cost + 101 - speed, n.GetColumn(), n.GetRow()));
        }
    }

    const int c = ControlGridLoc::GetCellSize();
    const int span = (c + cellSize - 1) / cellSize;
    for (CellWalker walker(m_controlGridColumns, m_controlGridRows); !walker.IsDone(); walker.Next()) {
        const int firstColumn = walker.GetColumn() * c / cellSize;
        const int firstRow = walker.GetRow() * c / cellSize;
        int own = 0;
        int enemy = 0;
        int both = 0;
        for (int row = firstRow; row < firstRow + span && row < rows; ++row) {
            for (int column = firstColumn; column < firstColumn + span && column < columns; ++column) {
                switch (cells[size_t(column + row * columns)].owner) {
                case kOwnOwner:
                    ++own;
                    break;
                case kEnemyOwner:
                    ++enemy;
                    break;
                case kBothOwner:
                    ++both;
                    break;
                default:
                    break;
                }
            }
        }
        m_controlGrid[size_t(walker.GetIndex())] = own > enemy + both ? kFriendlyTerritory : kEnemyTerritory;
    }
    SetChanged();
}

void ScenSide::RefreshControlGrid()
{
    for (uint8_t& value : m_controlGrid) {
        if (value == kOwnUnitPresent || value == kContested)
            value = kFriendlyTerritory;
        else if (value == kKnownEnemyPresent)
            value = kEnemyTerritory;
    }
    const int c = ControlGridLoc::GetCellSize();
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces) {
        ScenIntelEnemyForce* contact = reference.Get();
        if (!contact || contact->GetStatus() != 0)
            continue;
        const ZRPoint<int32_t> location = contact->GetLocation();
        const int index = GetControlIndex(location.GetX() / c, location.GetY() / c);
        if (index >= 0 && location.GetX() >= 0 && location.GetY() >= 0)
            m_controlGrid[size_t(index)] = kKnownEnemyPresent;
    }
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0)
            continue;
        const ZRPoint<int32_t> location = force->GetLocation();
        const int index = GetControlIndex(location.GetX() / c, location.GetY() / c);
        if (index < 0 || location.GetX() < 0 || location.GetY() < 0)
            continue;
        uint8_t& value = m_controlGrid[size_t(index)];
        value = value == kKnownEnemyPresent || value == kContested ? kContested : kOwnUnitPresent;
    }
    SetChanged();
}
