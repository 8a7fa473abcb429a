// The quickest searches take their step times from a table kept between
// searches. These tests run each search beside a reference that costs every
// step afresh, the way the searches did before the table, and compare the
// whole path-cost grids.
#include "RouteTestSupport.h"

#include "map/MapAStarSearch.h"
#include "map/MapLayers.h"
#include "map/MapPathCostGrid.h"
#include "map/MapStepCostTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

using namespace maptest;

namespace {

int32_t Add(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// The cell of a layer over the table that holds a terrain cell, by division;
// -1 off the layer.
int PlainLayerIndex(int column, int row, int tableCellSize, int layerCellSize, int width, int height)
{
    const int layerColumn = column * tableCellSize / layerCellSize;
    const int layerRow = row * tableCellSize / layerCellSize;
    if (layerColumn < 0 || layerColumn >= width || layerRow < 0 || layerRow >= height) {
        return -1;
    }
    return layerRow * width + layerColumn;
}

// The search of Base with the step-by-step costing of every neighbour.
template <class Base>
class Reference : public Base {
public:
    using State = typename Base::State;
    using Base::Base;

    void Expand(const State& s, SearchExpandContext<State>& context)
    {
        MapPathCostGrid& grid = this->m_table->GetPathCostGrid();
        if (!grid.SetIfLower(s.column, s.row, s.g)) {
            return;
        }
        for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
            const int column = s.column + n.dc;
            const int row = s.row + n.dr;
            int time = 0;
            if (!this->m_table->IsCellInTable(column, row) || !StepTime(column, row, n.weight == 10 ? 10 : 15, time)) {
                continue;
            }
            const int32_t g = Add(s.g, time);
            const int32_t cost = grid.GetCost(column, row);
            if (cost == MapPathCostGrid::kUnreached || cost > g) {
                State next;
                next.column = int16_t(column);
                next.row = int16_t(row);
                next.g = g;
                this->SetEstimate(next);
                context.AddSuccessor(next);
            }
        }
    }

private:
    bool StepTime(int column, int row, int step, int& t) const
    {
        const MapRouteRequest& r = this->GetRequest();
        MapMovementTable* movement = r.GetMainLegGrid();
        if (!movement->IsPassable(column, row)) {
            return false;
        }
        MapTerrainTable& table = *this->m_table;
        const int index = column + row * table.GetColumns();
        CPodFloat q(int(movement->GetValue(column, row)));
        if (r.GetExposureLayer() && this->m_threatCellSize > 0) {
            int codeIndex = -1;
            if (r.GetControlLayer() && r.GetControlCellSize() > 0) {
                codeIndex = PlainLayerIndex(column, row, table.GetCellSize(), r.GetControlCellSize(),
                                            r.GetControlWidth(), r.GetControlHeight());
            }
            const int exposure = r.GetExposureAt(PlainLayerIndex(column, row, table.GetCellSize(), r.GetLayerCellSize(),
                                                                 r.GetLayerWidth(), r.GetLayerHeight()),
                                                 codeIndex);
            if (exposure != 0) {
                q = q * r.GetSearchSpeedPercent(exposure) / 100;
            }
        }
        if (r.GetOccupancyOption() == 1) {
            if (const MapRegionLayer* layer = table.GetCellLayer(index, false)) {
                CPodFloat covered = q + layer->GetVisibilityReduction(this->m_coverIndex) * 400;
                if (covered > CPodFloat(200)) {
                    covered = CPodFloat(200);
                }
                q = covered / 2;
            }
        }
        if (const uint32_t* slowdown = r.GetCellSlowdownTable()) {
            q = CPodFloat::FromRaw(int64_t(q.GetRaw()) * (100 - int64_t(slowdown[index])) / 100);
            if (q <= CPodFloat()) {
                q = CPodFloat(0.001);
            }
        }
        if (q >= CPodFloat(1)) {
            t = int((int64_t((CPodFloat(1000) / q).GetRaw()) * step) >> 12);
        } else if (q <= CPodFloat()) {
            t = (INT32_MAX >> 12) * 10;
        } else {
            const int64_t raw = int64_t((CPodFloat(100) / q).GetRaw()) * step;
            t = int((raw > INT32_MAX ? (INT32_MAX >> 12) : (raw >> 12)) * 10);
        }
        return true;
    }
};

class StepCostTest : public ::testing::Test {
protected:
    static constexpr int kColumns = 36;
    static constexpr int kRows = 28;

    StepCostTest() : m(kColumns, kRows), rng(2024)
    {
        ScatterCoveringTerrain(m, rng, kColumns, kRows, kColumns * kRows / 3);
        foot = RandomTable(1);
        motorised = RandomTable(5);
    }

    CPtr<MapMovementTable> RandomTable(int movementClass)
    {
        CPtr<MapMovementTable> t(new MapMovementTable(movementClass));
        Refill(*t);
        return t;
    }
    void Refill(MapMovementTable& t)
    {
        std::vector<uint8_t> bytes(kColumns * kRows);
        for (uint8_t& b : bytes) {
            const unsigned k = rng() % 20;
            b = k < 3 ? 0 : (k < 5 ? uint8_t(1 + rng() % 9) : uint8_t(10 + rng() % 246));
        }
        t.SetValues(bytes.data(), kColumns, kRows, 100);
    }
    ZRPoint<int32_t> AnyPoint()
    {
        return ZRPoint<int32_t>(int(rng() % (kColumns * 100)), int(rng() % (kRows * 100)));
    }
    ZRPoint<int32_t> PassablePoint(const MapMovementTable& t)
    {
        for (;;) {
            const ZRPoint<int32_t> p = AnyPoint();
            if (t.IsPassable(p.GetX() / 100, p.GetY() / 100))
                return p;
        }
    }

    // Runs the search with the table and the reference on one request and
    // compares their results, expansions and path-cost grids.
    template <class Search>
    void Compare(const Request& c, const std::vector<RouteExclusion>& exclusions = {})
    {
        Search withTable(m.Table(), c);
        Reference<Search> reference(m.Table(), c);
        if constexpr (std::is_same_v<Search, MapExclusionSearch>) {
            withTable.GetExclusions() = exclusions;
            reference.GetExclusions() = exclusions;
        }
        AStarSearch<Reference<Search>> before(reference);
        const bool foundBefore = before.Search();
        const std::vector<int32_t> costsBefore = PathCosts(m.Table());
        AStarSearch<Search> after(withTable);
        EXPECT_EQ(after.Search(), foundBefore);
        EXPECT_EQ(after.GetExpansionCount(), before.GetExpansionCount());
        EXPECT_EQ(PathCosts(m.Table()), costsBefore);
        ++compared;
        reached += foundBefore ? 1 : 0;
    }

    Request RandomRequest(MapMovementTable* t)
    {
        Request c = OneLeg(m.map, t, AnyPoint(), AnyPoint());
        const unsigned mode = rng() % 4;
        if (mode == 1 || mode == 3) {
            c.SetOccupancyOption(1);
            c.SetOccupancyKind(int(rng() % 4));
        }
        if (mode >= 2) {
            c.SetExposureLayer(threat.data(), 12, 10, 300);
            c.SetControlLayer(control.data(), 9, 7, 400);
            c.SetControlPenalty(int(rng() % 3000));
            c.SetOwnStrength(int(rng() % 2000));
        }
        if (rng() % 3 == 0) {
            c.SetCellSlowdownTable(slowdown.data());
        }
        return c;
    }
    void FillLayers()
    {
        threat.resize(12 * 10);
        for (uint16_t& v : threat) {
            v = rng() % 3 == 0 ? uint16_t(rng() % 4000) : 0;
        }
        control.resize(9 * 7);
        for (uint8_t& v : control) {
            v = uint8_t(rng() % 6);
        }
        slowdown.resize(size_t(kColumns * kRows));
        for (uint32_t& v : slowdown) {
            v = rng() % 4 == 0 ? uint32_t(rng() % 101) : 0;
        }
    }

    RouteMap m;
    std::mt19937 rng;
    CPtr<MapMovementTable> foot;
    CPtr<MapMovementTable> motorised;
    std::vector<uint16_t> threat;
    std::vector<uint8_t> control;
    std::vector<uint32_t> slowdown;
    int compared = 0;
    int reached = 0;
};

}  // namespace

TEST_F(StepCostTest, RandomRequestsGiveTheSameCostGrids)
{
    for (int round = 0; round < 40; ++round) {
        FillLayers();
        Request c = RandomRequest(round % 2 ? motorised.Get() : foot.Get());
        Compare<MapAStarSearchParams>(c);
        // Again, now that the table holds what the first search filled.
        Compare<MapAStarSearchParams>(c);
        std::vector<RouteExclusion> exclusions{{AnyPoint(), int(rng() % 400)}, {AnyPoint(), int(rng() % 250)}};
        Compare<MapExclusionSearch>(c, exclusions);
    }
    EXPECT_EQ(compared, 120);
    EXPECT_GT(reached, 30);  // most requests find their goal
}

TEST_F(StepCostTest, ChangesBetweenSearchesAreSeen)
{
    Request c = OneLeg(m.map, foot, CellCentre(1, 1), CellCentre(kColumns - 2, kRows - 2));
    c.SetOccupancyOption(1);
    FillLayers();
    Compare<MapAStarSearchParams>(c);
    // New values in the same movement table.
    Refill(*foot);
    Compare<MapAStarSearchParams>(c);
    // Another cover column, then another reduction in it.
    c.SetOccupancyKind(2);
    Compare<MapAStarSearchParams>(c);
    m.Layer(TerrainCode::kWoods).SetVisibilityReduction(7, CPodFloat(0.9));
    m.Layer(TerrainCode::kMarsh).SetVisibilityReduction(7, CPodFloat(-0.4));
    Compare<MapAStarSearchParams>(c);
    // Cells that change their terrain.
    for (int col = 0; col < kColumns; ++col) {
        m.Put(col, kRows / 2, TerrainCode::kWoods);
    }
    Compare<MapAStarSearchParams>(c);
    // Arrays of the caller refilled in place.
    c.SetCellSlowdownTable(slowdown.data());
    Compare<MapAStarSearchParams>(c);
    FillLayers();
    Compare<MapAStarSearchParams>(c);
    c.SetExposureLayer(threat.data(), 12, 10, 300);
    c.SetOwnStrength(300);
    Compare<MapAStarSearchParams>(c);
    FillLayers();
    Compare<MapAStarSearchParams>(c);
    // The other table, and back.
    c.SetMainLegGrid(motorised);
    Compare<MapAStarSearchParams>(c);
    c.SetMainLegGrid(foot);
    c.SetCellSlowdownTable(nullptr);
    c.SetExposureLayer(nullptr, 0, 0, 0);
    Compare<MapAStarSearchParams>(c);
}

// Plain searches share their times; searches that read the caller's arrays
// come between them in any order, while what the shared times depend on
// changes now and then: every search must cost its steps as afresh, and a
// plain search after a one-off one with nothing changed starts from the
// shared times it left. Layers that add no exposure anywhere share too.
TEST_F(StepCostTest, OneOffSearchesBetweenPlainOnesKeepTheSharedTimesValid)
{
    MapStepCostTable& table = m.Table().GetStepCostTable();
    Request plain = OneLeg(m.map, foot, AnyPoint(), AnyPoint());
    for (int step = 0; step < 160; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        switch (rng() % 10) {
        case 0: Refill(rng() % 2 ? *foot : *motorised); break;
        case 1: {
            // A block of ground that covers otherwise, or no longer covers.
            const int codes[] = {TerrainCode::kWoods, TerrainCode::kMarsh, TerrainCode::kGround};
            const int code = codes[rng() % 3];
            const int c0 = int(rng() % (kColumns - 6));
            const int r0 = int(rng() % (kRows - 6));
            m.PutRect(c0, r0, c0 + 5, r0 + 5, code);
            break;
        }
        case 2:
            m.Layer(TerrainCode::kMarsh).SetVisibilityReduction(int(rng() % 10),
                                                                CPodFloat::FromRaw(int(rng() % 5000) - 600));
            break;
        case 3: plain.SetMainLegGrid(rng() % 2 ? motorised.Get() : foot.Get()); break;
        case 4:
            plain.SetOccupancyOption(int(rng() % 2));
            plain.SetOccupancyKind(int(rng() % 4));
            break;
        case 5: plain = OneLeg(m.map, plain.GetMainLegGrid(), AnyPoint(), AnyPoint()); break;
        case 6:
        case 7: {
            FillLayers();
            Request oneOff = RandomRequest(rng() % 2 ? motorised.Get() : foot.Get());
            if (!oneOff.GetExposureLayer() && !oneOff.GetCellSlowdownTable())
                oneOff.SetCellSlowdownTable(slowdown.data());
            Compare<MapAStarSearchParams>(oneOff);
            break;
        }
        default: {
            // Ends the search can stand on, so that it prepares the table.
            MapMovementTable& grid = *plain.GetMainLegGrid();
            const int occupancy = plain.GetOccupancyOption();
            const int kind = plain.GetOccupancyKind();
            plain = OneLeg(m.map, &grid, PassablePoint(grid), PassablePoint(grid));
            plain.SetOccupancyOption(occupancy);
            plain.SetOccupancyKind(kind);
            Compare<MapAStarSearchParams>(plain);
            const uint32_t stamp = table.GetStamp();
            FillLayers();
            Request oneOff = RandomRequest(plain.GetMainLegGrid());
            oneOff.SetCellSlowdownTable(slowdown.data());
            Compare<MapAStarSearchParams>(oneOff);
            Compare<MapAStarSearchParams>(plain);
            EXPECT_EQ(table.GetStamp(), stamp);
            // A plain search of the other cover keeps its times apart.
            Request other = plain;
            other.SetOccupancyOption(1 - plain.GetOccupancyOption());
            Compare<MapAStarSearchParams>(other);
            Compare<MapAStarSearchParams>(plain);
            EXPECT_EQ(table.GetStamp(), stamp);
            // Layers that add no exposure cost as none and share; made to
            // add some in place, they are costed as they stand.
            std::vector<uint16_t> quiet(12 * 10, 0);
            Request calm = plain;
            calm.SetExposureLayer(quiet.data(), 12, 10, 300);
            calm.SetControlLayer(control.data(), 9, 7, 400);
            calm.SetControlPenalty(rng() % 2 ? 0 : 3);
            calm.SetOwnStrength(int(1 + rng() % 2000));
            const bool exposed = !calm.HasNoExposure();
            Compare<MapAStarSearchParams>(calm);
            if (!exposed)
                EXPECT_EQ(table.GetStamp(), stamp);
            quiet[rng() % quiet.size()] = uint16_t(1 + rng() % 4000);
            Compare<MapAStarSearchParams>(calm);
            Compare<MapAStarSearchParams>(plain);
            EXPECT_EQ(table.GetStamp(), stamp);
            break;
        }
        }
    }
    EXPECT_GT(reached, 60);
}

// Searches under exposure keep their times beside a copy of the layers they
// read. Between them the layers are refilled in place (alike or with one
// value changed), the strength, penalty, geometry, cover and tables change,
// and plain searches come between: every search must cost its steps as
// afresh, and one repeated with nothing changed starts from the times kept.
TEST_F(StepCostTest, ExposedSearchesShareOnlyWhileTheirLayersStayAlike)
{
    MapStepCostTable& table = m.Table().GetStepCostTable();
    FillLayers();
    Request exposed = OneLeg(m.map, foot, PassablePoint(*foot), PassablePoint(*foot));
    exposed.SetExposureLayer(threat.data(), 12, 10, 300);
    exposed.SetControlLayer(control.data(), 9, 7, 400);
    exposed.SetControlPenalty(1200);
    exposed.SetOwnStrength(700);
    int kept = 0;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        switch (rng() % 12) {
        case 0: FillLayers(); break;
        case 1: threat[rng() % threat.size()] ^= uint16_t(1 + rng() % 512); break;
        case 2: control[rng() % control.size()] = uint8_t(rng() % 6); break;
        case 3: exposed.SetOwnStrength(int(rng() % 2000)); break;
        case 4: exposed.SetControlPenalty(int(rng() % 3000)); break;
        case 5:
            exposed.SetExposureLayer(threat.data(), rng() % 2 ? 12 : 10, rng() % 2 ? 10 : 12, rng() % 2 ? 300 : 250);
            break;
        case 6:
            exposed.SetControlLayer(rng() % 4 ? control.data() : nullptr, rng() % 2 ? 9 : 7, rng() % 2 ? 7 : 9, 400);
            break;
        case 7:
            exposed.SetOccupancyOption(int(rng() % 2));
            exposed.SetOccupancyKind(int(rng() % 4));
            break;
        case 8: Refill(*exposed.GetMainLegGrid()); break;
        case 9: {
            const int c0 = int(rng() % (kColumns - 6));
            const int r0 = int(rng() % (kRows - 6));
            m.PutRect(c0, r0, c0 + 5, r0 + 5, rng() % 2 ? TerrainCode::kWoods : TerrainCode::kGround);
            break;
        }
        case 10: exposed.SetMainLegGrid(rng() % 2 ? motorised.Get() : foot.Get()); break;
        default: Compare<MapAStarSearchParams>(OneLeg(m.map, foot, AnyPoint(), AnyPoint())); break;
        }
        MapMovementTable& grid = *exposed.GetMainLegGrid();
        exposed.SetStartPoint(PassablePoint(grid));
        exposed.SetStartJoinPoint(exposed.GetStartPoint());
        exposed.SetEndPoint(PassablePoint(grid));
        exposed.SetEndJoinPoint(exposed.GetEndPoint());
        Compare<MapAStarSearchParams>(exposed);
        if (exposed.HasNoExposure())
            continue;
        // Another leg with nothing else changed starts from the kept times.
        const uint32_t stamp = table.GetStamp();
        exposed.SetEndPoint(PassablePoint(grid));
        exposed.SetEndJoinPoint(exposed.GetEndPoint());
        Compare<MapAStarSearchParams>(exposed);
        EXPECT_EQ(table.GetStamp(), stamp);
        kept += table.GetStamp() == stamp ? 1 : 0;
    }
    EXPECT_GT(kept, 50);
    EXPECT_GT(reached, 100);
}

// Layers of other cell sizes than the table's, narrower or wider, shorter or
// taller than it, their contents refilled and their geometry changed or kept
// between searches: the lookups kept from one search to the next must follow.
TEST_F(StepCostTest, LayersOfAnyGeometryGiveTheSameCostGrids)
{
    struct Geometry {
        int width;
        int height;
        int cellSize;
    };
    // One of its sizes anew: from well short of the table to past it.
    auto change = [&](Geometry& g) {
        switch (rng() % 3) {
        case 0: g.cellSize = int(30 + rng() % 700); break;
        case 1: g.width = int(1 + rng() % (kColumns * 100 / g.cellSize + 3)); break;
        default: g.height = int(1 + rng() % (kRows * 100 / g.cellSize + 3)); break;
        }
    };
    Geometry exposure{4, 3, 300};
    Geometry controlled{5, 4, 250};
    for (int round = 0; round < 80; ++round) {
        switch (rng() % 4) {
        case 0: change(exposure); break;
        case 1: change(controlled); break;
        case 2: std::swap(exposure, controlled); break;
        default: break;  // the same geometry, other contents
        }
        threat.resize(size_t(exposure.width * exposure.height));
        for (uint16_t& v : threat) {
            v = rng() % 2 == 0 ? uint16_t(rng() % 4000) : 0;
        }
        control.resize(size_t(controlled.width * controlled.height));
        for (uint8_t& v : control) {
            v = uint8_t(rng() % 6);
        }
        Request c = OneLeg(m.map, round % 2 ? motorised.Get() : foot.Get(), AnyPoint(), AnyPoint());
        c.SetExposureLayer(threat.data(), exposure.width, exposure.height, exposure.cellSize);
        if (rng() % 4 != 0) {
            c.SetControlLayer(control.data(), controlled.width, controlled.height, controlled.cellSize);
            c.SetControlPenalty(int(500 + rng() % 3000));
        }
        c.SetOwnStrength(int(rng() % 2000));
        SCOPED_TRACE(testing::Message() << "round " << round);
        Compare<MapAStarSearchParams>(c);
    }
    EXPECT_GT(reached, 20);
}

// The lookups against the division for every cell of the table, over
// geometries that end on a cell's edge, inside a cell or beyond the table,
// and in a sequence that comes back to earlier ones.
TEST(LayerCellIndexTest, EveryCellFindsItsLayerCell)
{
    using Geometry = MapLayerCellIndex::Geometry;
    // Table cell, layer cell, layer width and height, table columns and rows.
    const Geometry table[] = {
        {100, 300, 4, 3, 12, 9},    // the layer ends where the table does
        {100, 300, 3, 2, 12, 9},    // short of it on both sides
        {100, 300, 9, 9, 12, 9},    // past it
        {100, 70, 20, 14, 13, 9},   // cells finer than the table's
        {100, 100, 13, 9, 13, 9},   // the same cells
        {250, 400, 5, 7, 11, 10},   // edges inside terrain cells
        {100, 5000, 1, 1, 40, 30},  // one cell for the whole table
        {100, 300, 0, 3, 12, 9},    // no columns
        {100, 300, 4, 0, 12, 9},    // no rows
        {100, 300, 4, 3, 1, 1},
    };
    std::vector<Geometry> sequence(std::begin(table), std::end(table));
    std::mt19937 rng(77);
    for (int i = 0; i < 20; ++i) {
        sequence.push_back(table[rng() % std::size(table)]);
    }
    // Then one size at a time.
    Geometry g = table[0];
    for (int i = 0; i < 200; ++i) {
        switch (rng() % 6) {
        case 0: g.tableCellSize = int(50 + rng() % 350); break;
        case 1: g.layerCellSize = int(30 + rng() % 900); break;
        case 2: g.layerWidth = int(rng() % 20); break;
        case 3: g.layerHeight = int(rng() % 20); break;
        case 4: g.columns = int(1 + rng() % 40); break;
        default: g.rows = int(1 + rng() % 30); break;
        }
        sequence.push_back(g);
    }
    MapLayerCellIndex index;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const Geometry& g = sequence[i];
        SCOPED_TRACE(testing::Message() << "geometry " << i);
        index.Prepare(g);
        for (int row = 0; row < g.rows; ++row) {
            for (int column = 0; column < g.columns; ++column) {
                ASSERT_EQ(index.At(column, row), PlainLayerIndex(column, row, g.tableCellSize, g.layerCellSize,
                                                                 g.layerWidth, g.layerHeight))
                    << column << "," << row;
            }
        }
    }
}
