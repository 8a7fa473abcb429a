// The terrain table's movement tables: speed of a cell for a movement class,
// the six byte tables built from it and the corner pass that seals them.
#include <algorithm>
#include <array>

#include "foundation/base/GridLoc.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainQueries.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "map/TerrainSpeedMemo.h"

using namespace TerrainCode;

namespace {

// The foot class stands for set 0 and the motorised class for set 1 throughout the build, so these
// two must agree with the classes listed in kSlotClass.
constexpr int kFootClass = 1;
constexpr int kMotorisedClass = 5;

// Set of each slot's table: foot, motorised, in turn for kinds 0, 1, 2.
constexpr int kSlotClass[MapTerrainTable::kMovementTableSlots] = {1, 5, 1, 5, 1, 5};

// Splits the six classes between the two sets of tables: 2, 4 and 5 read the motorised one, 0, 1
// and 3 the foot one.
bool IsMotorised(int movementClass)
{
    return movementClass == 2 || movementClass == 4 || movementClass == 5;
}

// Turns a speed factor into whole hundredths for the byte tables, where 0 means closed. The lower
// clamp of 1 keeps a very slow cell open: 0.004 gives 0.4, plus 0.5 is 0.9, cut to 0 and raised to
// 1.
uint8_t SpeedByte(CPodFloat s)
{
    if (s <= CPodFloat()) {
        return 0;
    }
    // The raw value carries 12 fraction bits, so the shift drops the fraction and the added half
    // makes it round to nearest.
    const int whole = (s * 100 + CPodFloat(0.5)).GetRaw() >> 12;
    // A factor above 2.55 cannot be told apart from 2.55.
    return uint8_t(std::clamp(whole, 1, 255));
}

// What Has and GetCoverage read for each code, looked up once: the speed of
// every cell of the table asks them some thirty times.
struct CodeTest {
    uint32_t mask = 0;
    // Above 0 for codes that a cell stores as its crossing class; Has then ignores the mask.
    int crossing = 0;
};

std::array<CodeTest, kCount> MakeCodeTests()
{
    std::array<CodeTest, kCount> tests{};
    for (int code = 0; code < kCount; ++code) {
        tests[size_t(code)] = {TerrainCell::GetMask(code), TerrainCell::GetCrossingClassOf(code)};
    }
    return tests;
}

// Built on the first call, so the tests do not depend on the order in which static objects of
// other files are set up.
const std::array<CodeTest, kCount>& CodeTests()
{
    static const std::array<CodeTest, kCount> tests = MakeCodeTests();
    return tests;
}

// A cell holds a single crossing class, so crossing codes are compared for equality. Any other
// code is present when its bit is set in either word, whatever its coverage level.
bool Has(const TerrainCell& cell, int code)
{
    const CodeTest& test = CodeTests()[size_t(code)];
    if (test.crossing) {
        return cell.GetCrossingClass() == test.crossing;
    }
    return ((cell.GetWord0() | cell.GetWord1()) & test.mask) != 0;
}

// The code's bit in word 0 is the low bit of a two-bit level and its bit in word 1 the high one.
// Set in word 1 alone it gives level 2, so 67 percent.
int Coverage(const TerrainCell& cell, int code)
{
    static constexpr int kLevelPercent[4] = {0, 33, 67, 100};
    const uint32_t mask = CodeTests()[size_t(code)].mask;
    return kLevelPercent[((cell.GetWord0() & mask) ? 1 : 0) | ((cell.GetWord1() & mask) ? 2 : 0)];
}

// A speed above 0 slowed by the cell's slope g: to 0 beyond the class's limit,
// and for roads and rails as if the slope were no steeper than 0.3.
CPodFloat SlowOnSlope(int movementClass, const TerrainCell& cell, CPodFloat v, CPodFloat g, bool& blockedBySlope)
{
    const CPodFloat e(0.1);
    const CPodFloat limit = movementClass == kFootClass ? CPodFloat(1.7) : CPodFloat(0.4);
    if (g > e) {
        CPodFloat slopeFactor(1);
        // A cell with a crossing keeps factor 1 however steep the ground around it is.
        if (cell.GetCrossingClass() == 0) {
            // Roads and rails are built along the gentler line across a slope.
            const CPodFloat lineSlope(0.3);
            if (cell.GetLineCode() != kMap && g > lineSlope) {
                g = lineSlope;
            }
            // Falls in a straight line from 1 at slope 0.1 to 0 at the limit. At slope 0.3 the
            // motorised class gets (0.4 - 0.3) / 0.3, about a third, and foot gets 1.4 / 1.6 =
            // 0.875.
            slopeFactor = g > limit ? CPodFloat() : (limit - g) / (limit - e);
        }
        v = v * slopeFactor;
        // The product is tested, not the factor, so a speed that fixed point rounds down to 0 also
        // counts as blocked. The flag is only ever raised here; clearing it is the caller's job.
        if (v == CPodFloat()) {
            blockedBySlope = true;
        }
    }
    return v;
}

bool IsWaterCode(int code)
{
    return code == kLake || code == kMajorRiver || code == kMinorRiver || code == kStream;
}

}  // namespace

// Answers from the cache that BuildMovementTables fills for the length of a build. Outside a
// build, or for a class or code out of range, it asks the map, so changed layer factors are seen.
CPodFloat MapTerrainTable::GetMovementFactor(int movementClass, int code)
{
    if (!m_movementFactorCache.empty() && movementClass >= 0 && movementClass < 6 && IsTerrainCode(code)) {
        return m_movementFactorCache[size_t(movementClass * kCount + code)];
    }
    return m_map->GetLayerMovementFactor(movementClass, code);
}

// Names the water a crossing spans, the widest kind first; kGround means that there is none.
int MapTerrainTable::GetWaterUnder(const TerrainCell& cell)
{
    if (Has(cell, kMajorRiver)) {
        return kMajorRiver;
    }
    if (Has(cell, kLake)) {
        return kLake;
    }
    if (Has(cell, kMinorRiver)) {
        return kMinorRiver;
    }
    if (Has(cell, kStream)) {
        return kStream;
    }
    return kGround;
}

// Works down a fixed order and stops at the first feature that answers: crossing, open water, road
// or rail, built-up area, then the blend of ground covers. The slope is left out, as GetCellSpeed
// and the build apply it afterwards. waterCode is set only for a crossing.
CPodFloat MapTerrainTable::GetTerrainSpeedFactor(int movementClass, int column, int row, int& dominantCode,
                                                 int& waterCode, bool roadsAllowed)
{
    Map& map = *m_map;
    auto f = [&](int code) { return GetMovementFactor(movementClass, code); };
    const TerrainCell cell = GetCell(column, row);
    dominantCode = kGround;
    waterCode = kGround;

    // Crossings come before water so that a bridged river cell takes the bridge's factor and not
    // the river's.
    for (int crossing : {kRailBridge, kHvyBridge, kMedBridge, kLtBridge, kFerry}) {
        if (Has(cell, crossing)) {
            dominantCode = crossing;
            waterCode = GetWaterUnder(cell);
            return f(crossing);
        }
    }
    // A lake shares the major river's mask, so it always answers here.
    for (int water : {kMajorRiver, kLake, kMinorRiver}) {
        if (Has(cell, water)) {
            dominantCode = water;
            return f(water);
        }
    }
    if (roadsAllowed) {
        for (int line : {kHighway, kRoad, kMinorRoad, kTrack, kRail}) {
            if (Has(cell, line)) {
                const CPodFloat factor = f(line);
                // A line the class cannot use is passed over, so a rail cell with factor 0 falls
                // through to what lies beneath instead of closing.
                if (factor > CPodFloat()) {
                    dominantCode = line;
                    return factor;
                }
            }
        }
    }
    for (int urban : {kFort, kCity, kIndustrial, kTown, kVillage, kFactory}) {
        if (Has(cell, urban)) {
            dominantCode = urban;
            return f(urban);
        }
    }

    // The ground, blended by coverage with the slowest terrain counted first.
    std::array<int, 9> codes = {kBeach, kAirField, kBroken, kPolder, kMarsh, kHeide, kLightWoods, kOrchard, kWoods};
    std::array<CPodFloat, 9> factors;
    for (size_t i = 0; i < codes.size(); ++i) {
        factors[i] = f(codes[i]);
    }
    // Insertion sort: stable, so equal factors keep the list's order.
    for (size_t i = 1; i < codes.size(); ++i) {
        const int code = codes[i];
        const CPodFloat factor = factors[i];
        size_t j = i;
        for (; j > 0 && factor < factors[j - 1]; --j) {
            codes[j] = codes[j - 1];
            factors[j] = factors[j - 1];
        }
        codes[j] = code;
        factors[j] = factor;
    }
    int total = 0;
    int largest = 0;
    CPodFloat sum;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        int share = Coverage(cell, code);
        if (share > 0) {
            // Coverages can overlap to more than the whole cell. With two covers of 67 each, the
            // slower counts 67, the other 33, and anything faster is not reached.
            if (total + share > 100) {
                share = 100 - total;
            }
            total += share;
            sum += factors[i] * share;
            // Strictly greater, so of two equal shares the slower terrain stays dominant.
            if (share > largest) {
                largest = share;
                dominantCode = code;
            }
        }
        if (total > 99) {
            break;
        }
    }
    const int rest = 100 - total;
    if (rest > 75) {
        dominantCode = kGround;
    }
    // Ground that no cover claims counts as open, which brings the total to 100. A cover of 33 at
    // factor 0.5 with open ground at 1.0 gives (16.5 + 67) / 100 = 0.835.
    if (rest > 0) {
        total += rest;
        sum += map.GetOpenMovementFactor(movementClass) * rest;
    }
    CPodFloat factor = sum / total;
    // A dike and a stream scale the blended ground alone, since the cases above have returned
    // already. Neither changes dominantCode, which keeps naming the ground.
    if (factor > CPodFloat()) {
        if (Has(cell, kDike)) {
            factor = factor * f(kDike);
        }
        if (Has(cell, kStream)) {
            factor = factor * f(kStream);
        }
    }
    return factor;
}

// Samples the one terrain cell under the centre of the grid cell, roads included. Anything outside
// the table gives 0, the same value as closed ground.
CPodFloat MapTerrainTable::GetMovementValue(int movementClass, int gridColumn, int gridRow, int)
{
    const int32_t g = GridLoc::GetCellSize();
    if (m_cellSize <= 0 || gridColumn < 0 || gridRow < 0)
        return CPodFloat();
    // Worked in 64 bits so that a large grid column cannot overflow before the range test.
    const int64_t x = int64_t(gridColumn) * g + g / 2;
    const int64_t y = int64_t(gridRow) * g + g / 2;
    const int64_t column = x / m_cellSize;
    const int64_t row = y / m_cellSize;
    if (column >= m_columns || row >= m_rows)
        return CPodFloat();
    bool blocked = false;
    int dominant = 0;
    return GetCellSpeed(movementClass, int(column), int(row), blocked, dominant, true);
}

// When the terrain alone closes the cell it returns early with blockedBySlope false, so a result
// of 0 with the flag set means that the slope was the cause.
CPodFloat MapTerrainTable::GetCellSpeed(int movementClass, int column, int row, bool& blockedBySlope,
                                        int& dominantCode, bool roadsAllowed)
{
    int waterCode = kGround;
    const CPodFloat v = GetTerrainSpeedFactor(movementClass, column, row, dominantCode, waterCode, roadsAllowed);
    blockedBySlope = false;
    if (v == CPodFloat()) {
        return v;
    }
    return SlowOnSlope(movementClass, GetCell(column, row), v, GetCellSlope(column, row), blockedBySlope);
}

// True when water is involved, either as the cell's own code or beneath its crossing, and the
// class can pass neither or only one of the two. A usable bridge over an impassable river
// therefore still counts as blocking water, which lets SealDiagonalGaps follow the river beneath
// it.
bool MapTerrainTable::IsBlockingWater(int movementClass, int code, int waterCode)
{
    if (!IsWaterCode(code) && !IsWaterCode(waterCode)) {
        return false;
    }
    const CPodFloat zero;
    const CPodFloat waterFactor =
        waterCode == kGround ? CPodFloat(1) : GetMovementFactor(movementClass, waterCode);
    return GetMovementFactor(movementClass, code) == zero || waterFactor == zero;
}

// Closes cells where a barrier runs diagonally and its cells touch only at a corner, since a
// diagonal step would slip between them. If the cells above and to the left belong to one barrier
// and the upper-left cell does not, this cell is closed and the barrier becomes solid. It edits
// the bytes in place.
void MapTerrainTable::SealDiagonalGaps(uint8_t* bytes, int movementClass, int kind, TerrainSpeedMemo* memo)
{
    // The memo is used for the foot and motorised classes only; any other class has its speeds
    // worked out afresh.
    if (movementClass != 1 && movementClass != 5) {
        memo = nullptr;
    }
    const int columns = m_columns;
    struct Probe {
        CPodFloat speed;
        int dominant = kGround;
        int water = kGround;
    };
    auto probe = [&](int column, int row) {
        Probe p;
        if (memo) {
            const TerrainSpeed& speed = memo->Get(movementClass, column, row);
            p.speed = speed.factor;
            p.dominant = speed.dominant;
            p.water = speed.water;
        } else {
            p.speed = GetTerrainSpeedFactor(movementClass, column, row, p.dominant, p.water, true);
        }
        return p;
    };
    // Starts at the second row because each cell is compared with the one above it.
    for (int row = 1; row < m_rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x = column + row * columns;
            if (bytes[x] == 0) {
                continue;
            }
            const TerrainCell cell = GetCell(x);
            // Kinds 0 and 2 keep bridges and ferries open, so the pass must not close them. In
            // kind 1 bridge cells are already 0 and were skipped above.
            if (kind != 1 && cell.GetCrossingClass() >= 2) {
                continue;
            }
            const int u = x - columns;
            if (bytes[u] != 0) {
                continue;
            }
            const bool roadOrRail = cell.Has(kRoads) || cell.Has(kRailGroup);
            const Probe up = probe(column, row - 1);
            // The probe ignores slope, so a cell closed only by steepness does not count as part
            // of a barrier.
            if (up.speed != CPodFloat()) {
                continue;
            }
            const bool upBlocksWater = IsBlockingWater(movementClass, up.dominant, up.water);
            auto matchesUp = [&](int nc, int nr) {
                const int n = nc + nr * columns;
                Probe p = probe(nc, nr);
                // A crossing is judged by the water below it, so the river continues through a
                // bridge cell.
                if (p.water != kGround) {
                    p.speed = GetMovementFactor(movementClass, p.water);
                }
                if (p.speed != CPodFloat()) {
                    return false;
                }
                // A cell still open in this table belongs to the barrier only if it holds a
                // crossing.
                if (bytes[n] != 0 && GetCell(n).GetCrossingClass() == 0) {
                    return false;
                }
                // Either the same ground on both sides, or blocking water of any kind, so that a
                // lake joins up with a river.
                return (p.dominant == up.dominant && !IsLineCode(p.dominant)) ||
                       (IsBlockingWater(movementClass, p.dominant, p.water) && upBlocksWater);
            };
            // A road or rail cell is closed only against water; beside other impassable ground the
            // line stays usable.
            const bool mayClose = !roadOrRail || upBlocksWater;
            // If the upper-left cell belongs to the barrier too, there is no way through that
            // corner and nothing to close.
            if (column > 0 && matchesUp(column - 1, row) && !matchesUp(column - 1, row - 1) && mayClose) {
                bytes[x] = 0;
                continue;
            }
            if (column < columns - 1 && matchesUp(column + 1, row) && !matchesUp(column + 1, row - 1) && mayClose) {
                bytes[x] = 0;
            }
        }
    }
}

// Builds all six tables in one go: cache the factors, fill the bytes cell by cell, seal the gaps,
// then hand the bytes over. Does nothing while the table in slot 0 stands and there are cells.
void MapTerrainTable::BuildMovementTables()
{
    if (!m_cells.empty() && m_movementTables[0]) {
        return;
    }
    EnsureBuilt();
    // The layers' factors cannot change while the tables are built; looking
    // each up through the layer tree would dominate the build.
    m_movementFactorCache.assign(size_t(6 * kCount), CPodFloat());
    for (int movementClass = 0; movementClass < 6; ++movementClass) {
        for (int code = 0; code < kCount; ++code) {
            m_movementFactorCache[size_t(movementClass * kCount + code)] =
                m_map->GetLayerMovementFactor(movementClass, code);
        }
    }
    // Empties the cache on every way out, exceptions included, so that GetMovementFactor does not
    // go on serving old factors.
    struct DropCache {
        std::vector<CPodFloat>& cache;
        ~DropCache() { cache.clear(); }
    } dropCache{m_movementFactorCache};
    const size_t count = m_cells.size();
    std::array<std::vector<uint8_t>, kMovementTableSlots> bytes;
    for (auto& b : bytes) {
        b.assign(count, 0);
    }
    TerrainSpeedMemo memo(*this);
    int index = 0;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column, ++index) {
            // GetCellSpeed for both sets, the slope worked out once for the two.
            const std::array<TerrainSpeed, 2>& terrain = memo.Get(column, row);
            CPodFloat speeds[2] = {terrain[0].factor, terrain[1].factor};
            // The slope reads the neighbouring heights, so it is worked out only where at least
            // one set can enter.
            if (speeds[0] != CPodFloat() || speeds[1] != CPodFloat()) {
                const CPodFloat slope = GetCellSlope(column, row);
                const TerrainCell cell = GetCell(index);
                bool blocked = false;
                for (int set = 0; set < 2; ++set) {
                    if (speeds[set] != CPodFloat()) {
                        speeds[set] = SlowOnSlope(set == 0 ? kFootClass : kMotorisedClass, cell, speeds[set], slope,
                                                  blocked);
                    }
                }
            }
            // The cell at its own corner, as IsBridgeOrFerry and IsCrossingPoint
            // would look it up.
            const TerrainCell corner = m_cellSize > 0 ? GetCell(index) : TerrainCell();
            const bool bridge = TerrainQuery::IsBridgeOrFerry(corner);
            const bool crossingPoint = TerrainQuery::IsCrossingPoint(corner);
            for (int set = 0; set < 2; ++set) {
                const uint8_t b = SpeedByte(speeds[set]);
                // Slots run as kind * 2 + set: kind 0 is the plain speed, kind 1 closes bridges
                // and ferries, kind 2 opens crossing points. A closed river cell with a crossing
                // point thus gets 0, 0 and 1, the slowest open speed.
                bytes[size_t(set)][size_t(index)] = b;
                bytes[size_t(2 + set)][size_t(index)] = bridge ? 0 : b;
                bytes[size_t(4 + set)][size_t(index)] = b != 0 ? b : (crossingPoint ? 1 : 0);
            }
        }
    }
    if (!m_movementTables[0]) {
        for (int slot = 0; slot < kMovementTableSlots; ++slot) {
            m_movementTables[slot] = new MapMovementTable(kSlotClass[slot]);
        }
    }
    // Sealing looks at the row above and at both sides, so it has to wait until every byte is
    // filled, and it must come before the values are handed to the tables.
    for (int slot = 0; slot < kMovementTableSlots; ++slot) {
        SealDiagonalGaps(bytes[size_t(slot)].data(), kSlotClass[slot], slot / 2, &memo);
    }
    for (int slot = 0; slot < kMovementTableSlots; ++slot) {
        m_movementTables[slot]->SetValues(bytes[size_t(slot)].data(), m_columns, m_rows, m_cellSize);
    }
}

void MapTerrainTable::DropMovementTables()
{
    for (int slot = 0; slot < 4; ++slot) {
        m_movementTables[slot].Reset();
    }
}

// Builds the tables on first demand and returns null for a class or kind out of range. Class 4
// with kind 1 gives slot 3, the motorised table without bridges. The pointer is borrowed; the slot
// keeps the table.
MapMovementTable* MapTerrainTable::GetMovementGrid(int movementClass, int kind)
{
    if (movementClass < 0 || movementClass > 5 || kind < 0 || kind > 2) {
        return nullptr;
    }
    BuildMovementTables();
    return m_movementTables[kind * 2 + (IsMotorised(movementClass) ? 1 : 0)].Get();
}
