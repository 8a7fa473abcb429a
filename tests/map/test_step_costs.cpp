// The quickest searches take their step times from a table kept between
// searches. These tests run each search beside a reference that costs every
// step afresh, the way the searches did before the table, and compare the
// whole path-cost grids.
#include "RouteTestSupport.h"

#include "map/MapAStarSearch.h"
#include "map/MapLayers.h"
#include "map/MapPathCostGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <type_traits>

using namespace maptest;

namespace {

int32_t Add(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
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
            const int tc = column * table.GetCellSize() / r.GetLayerCellSize();
            const int tr = row * table.GetCellSize() / r.GetLayerCellSize();
            int codeIndex = -1;
            if (r.GetControlLayer() && r.GetControlCellSize() > 0) {
                codeIndex = (row * table.GetCellSize() / r.GetControlCellSize()) * r.GetControlWidth() +
                            column * table.GetCellSize() / r.GetControlCellSize();
            }
            const int exposure = r.GetExposureAt(tr * r.GetLayerWidth() + tc, codeIndex);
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
