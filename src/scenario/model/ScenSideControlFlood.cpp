// The control grid's seeding flood and its per-minute refresh.
#include <algorithm>
#include <memory>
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

// Works out which side holds each square of the control grid, first from unit positions at the
// start and later from units and contacts. ComputeInitialControl seeds a fine terrain-sized grid
// with both sides' forces, lets FloodOwners spread those owners over the unowned cells, and then
// counts the fine cells under each control square. The flood's input and result stay in
// m_controlFlood, where this side or the opposing one can reuse them. RefreshControlGrid does not
// flood: it updates the squares that units or contacts occupy, so it builds on the territory
// already in the grid. The owner codes must fit in two bits, as seeds pack them below the cell
// index.
constexpr uint8_t kUnassigned = 0;
constexpr uint8_t kOwnOwner = 1;
constexpr uint8_t kEnemyOwner = 2;
constexpr uint8_t kBothOwner = 3;
// The ring of cells around the padded grid: never unowned, so never entered.
constexpr uint8_t kBorder = 0xFF;

// Own and enemy swapped, as the opposing side sees the same cells.
uint8_t Mirrored(uint8_t owner)
{
    // The mask also allows the low byte of a packed seed to be passed in, since the owner sits in
    // its lowest two bits.
    static constexpr uint8_t kMirror[4] = {kUnassigned, kEnemyOwner, kOwnOwner, kBothOwner};
    return kMirror[owner & 3u];
}

// The fine cell of a map point, or -1 when it lies off the table (a damaged or
// unplaced unit), so that the seeding never writes outside it.
int FineIndex(const ZRPoint<int32_t>& p, int cellSize, int columns, int rows)
{
    // Negative coordinates are tested before dividing because integer division truncates towards
    // zero: -50 / 100 is 0 and would pass as column 0.
    if (p.GetX() < 0 || p.GetY() < 0)
        return -1;
    const int column = p.GetX() / cellSize;
    const int row = p.GetY() / cellSize;
    if (column >= columns || row >= rows)
        return -1;
    // Row by row: with cells of 100 and 40 columns, the point (250, 130) is column 2, row 1, index
    // 42.
    return column + row * columns;
}

} // namespace

// What a flood was computed from and what it gave, so that a second flood of
// the same cells (the opening's and the new game's, or the opposing side's with
// the owners mirrored) copies the owners in place of flooding again.
struct ScenControlFlood {
    uint64_t movementStamp = 0; // 0: flooded without movement values
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint32_t> seeds; // fine index * 4 + owner, in index order
    // One owner per fine cell, laid out as FineIndex counts. It is filled after the comparison
    // with earlier floods, so Matches does not look at it.
    std::vector<uint8_t> owners;

    // Compares the inputs of two floods, not their results. Seeds are stored in index order and
    // mirroring changes just the two owner bits, so comparing them position by position is enough.
    // Seed 29 is cell 7 held by own (7 * 4 + 1); mirrored it becomes 30, the same cell held by the
    // enemy.
    bool Matches(const ScenControlFlood& other, bool mirrored) const
    {
        if (movementStamp != other.movementStamp || columns != other.columns || rows != other.rows ||
            seeds.size() != other.seeds.size())
            return false;
        for (size_t i = 0; i < seeds.size(); ++i) {
            const uint32_t seed = other.seeds[i];
            if (seeds[i] != (mirrored ? (seed & ~3u) | Mirrored(uint8_t(seed)) : seed))
                return false;
        }
        return true;
    }
};

// Fills the unowned cells of owners in place; cells that already have an owner keep it. Without
// speeds every speed counts as 0, so the flood stops at the direct neighbours of the seeds. An
// empty grid, or one whose padded size reaches kMaxCells, is left as it was.
void FloodOwners(std::vector<uint8_t>& owners, const uint8_t* speeds, int32_t columns, int32_t rows)
{
    if (columns <= 0 || rows <= 0)
        return;
    // A ring of border cells around the grid lets every cell read its eight
    // neighbours without bounds tests; a border cell is never unowned, so it is
    // skipped just as a neighbour off the grid is.
    const int32_t width = columns + 2;
    const size_t padded = size_t(width) * size_t(rows + 2);
    if (padded >= FloodEntry::kMaxCells)
        return;
    std::vector<uint8_t> cells(padded, kBorder);
    std::vector<uint8_t> speed(padded, 0);
    for (int32_t row = 0; row < rows; ++row) {
        const size_t from = size_t(row) * size_t(columns);
        // Skips the top border row and the left border cell: with 4 columns the width is 6 and the
        // first real cell is at index 7.
        const size_t to = size_t(row + 1) * size_t(width) + 1;
        std::copy_n(owners.begin() + ptrdiff_t(from), columns, cells.begin() + ptrdiff_t(to));
        if (speeds)
            std::copy_n(speeds + from, columns, speed.begin() + ptrdiff_t(to));
    }
    // North, north-east, east, south-east, south, south-west, west, north-west.
    const int32_t step[8] = {-width, -width + 1, 1, width + 1, width, width - 1, -1, -width - 1};

    // This pass queues neighbours but writes no cell, so the sources are exactly the given seeds,
    // whatever the scan order. It does not test speed, so a cell of speed 0 beside a seed can
    // still be taken.
    FloodQueue queue;
    for (int32_t row = 0; row < rows; ++row) {
        const uint32_t first = uint32_t((row + 1) * width + 1);
        for (uint32_t index = first; index < first + uint32_t(columns); ++index) {
            const uint8_t owner = cells[index];
            if (owner == kUnassigned)
                continue;
            for (const int32_t offset : step) {
                const uint32_t neighbour = uint32_t(int32_t(index) + offset);
                if (cells[neighbour] == kUnassigned)
                    queue.Push(FloodEntry(owner, 0, neighbour));
            }
        }
    }
    while (!queue.IsEmpty()) {
        const FloodEntry entry = queue.Top();
        queue.Pop();
        const uint32_t index = entry.GetCell();
        // A cell may be queued from several sides. The first entry popped for it decides the owner
        // and later ones are dropped here, so each cell spreads at most once and the loop ends.
        if (cells[index] != kUnassigned)
            continue;
        const uint8_t owner = entry.GetOwner();
        cells[index] = owner;
        for (const int32_t offset : step) {
            const uint32_t neighbour = uint32_t(int32_t(index) + offset);
            if (cells[neighbour] != kUnassigned || speed[neighbour] == 0)
                continue;
            // Faster ground costs less to enter: a speed of 100 adds 1 to the cost, a speed of 20
            // adds 81.
            queue.Push(FloodEntry(owner, entry.cost + 101 - speed[neighbour], neighbour));
        }
    }
    for (int32_t row = 0; row < rows; ++row)
        std::copy_n(cells.begin() + ptrdiff_t(size_t(row + 1) * size_t(width) + 1), columns,
                    owners.begin() + ptrdiff_t(size_t(row) * size_t(columns)));
}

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
    std::vector<uint8_t> seeded(size_t(columns) * size_t(rows), kUnassigned);

    // Enemy forces must be marked first, as the pass over the own forces finds shared cells by
    // reading that mark. Forces with a status other than 0 take no part.
    if (ScenSide* enemy = GetOpposingSide()) {
        for (const CPodIDPtr<ScenRealForce>& reference : enemy->m_forces) {
            ScenRealForce* force = reference.Get();
            if (!force || force->GetStatus() != 0)
                continue;
            const int index = FineIndex(force->GetLocation(), cellSize, columns, rows);
            if (index >= 0)
                seeded[size_t(index)] = kEnemyOwner;
        }
    }
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0)
            continue;
        const int index = FineIndex(force->GetLocation(), cellSize, columns, rows);
        if (index >= 0) {
            uint8_t& owner = seeded[size_t(index)];
            owner = owner == kEnemyOwner ? kBothOwner : kOwnOwner;
        }
    }

    // The flood reads speeds by the terrain table's cell index, so a movement table of another
    // size cannot be used.
    const bool withSpeeds = movement && movement->GetColumns() == columns && movement->GetRows() == rows;
    auto flood = std::make_shared<ScenControlFlood>();
    flood->movementStamp = withSpeeds ? movement->GetChangeStamp() : 0;
    flood->columns = columns;
    flood->rows = rows;
    // The seeds are recorded before the flood, which takes over the seeded vector and overwrites
    // its unowned cells.
    for (size_t index = 0; index < seeded.size(); ++index)
        if (seeded[index] != kUnassigned)
            flood->seeds.push_back(uint32_t(index) << 2 | seeded[index]);

    const ScenSide* enemy = GetOpposingSide();
    // Tries this side's last flood, then the enemy's with owners swapped, and floods anew when
    // neither had the same input. On a match with its own flood the new record is simply dropped.
    if (!m_controlFlood || !flood->Matches(*m_controlFlood, false)) {
        if (enemy && enemy->m_controlFlood && flood->Matches(*enemy->m_controlFlood, true)) {
            flood->owners = enemy->m_controlFlood->owners;
            for (uint8_t& owner : flood->owners)
                owner = Mirrored(owner);
        } else {
            flood->owners = std::move(seeded);
            FloodOwners(flood->owners, withSpeeds ? movement->GetValues() : nullptr, columns, rows);
        }
        m_controlFlood = std::move(flood);
    }
    const std::vector<uint8_t>& owners = m_controlFlood->owners;

    const int c = ControlGridLoc::GetCellSize();
    // Rounded up so that the span is not short of a control square. With squares of 1000 and fine
    // cells of 300 it is 4: square 0 counts columns 0 to 3 and square 1 columns 3 to 6, so an edge
    // column can count for both.
    const int span = (c + cellSize - 1) / cellSize;
    for (CellWalker walker(m_controlGridColumns, m_controlGridRows); !walker.IsDone(); walker.Next()) {
        const int firstColumn = walker.GetColumn() * c / cellSize;
        const int firstRow = walker.GetRow() * c / cellSize;
        int own = 0;
        int enemy = 0;
        int both = 0;
        for (int row = firstRow; row < firstRow + span && row < rows; ++row) {
            for (int column = firstColumn; column < firstColumn + span && column < columns; ++column) {
                switch (owners[size_t(column + row * columns)]) {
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
        // Own cells need a strict majority over enemy and shared ones: 5 own against 4 enemy and 1
        // shared goes to the enemy, as does a square with no owned cells.
        m_controlGrid[size_t(walker.GetIndex())] = own > enemy + both ? kFriendlyTerritory : kEnemyTerritory;
    }
    SetChanged();
}

// First turns the marks of the last refresh back into plain territory, then marks contacts and own
// forces anew. A square thus keeps the side that last stood there: a contact that enters friendly
// territory and is then gone leaves enemy territory behind, while a contested square falls back to
// friendly.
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
        // The coordinates are tested as well as the index, since a slightly negative one divides
        // to column or row 0.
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
        // Contacts have to be marked before this, because an own force makes a square contested by
        // finding the contact's mark. Keeping kContested lets a second own force in the same
        // square leave it so.
        value = value == kKnownEnemyPresent || value == kContested ? kContested : kOwnUnitPresent;
    }
    SetChanged();
}
