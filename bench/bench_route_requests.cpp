// Route requests on a 40 x 40 km map (400 x 400 terrain cells) with woods,
// towns, marsh, hills, rivers with a few bridges, lakes and a road net, each beside
// a plain textbook A* (std::priority_queue, a best-cost array and a closed
// flag per cell) over the same step costs and estimates, and beside that the
// same plain code following our expansion rule, so that the ratios come from
// one run. The table at the end gives them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "map/Map.h"
#include "map/MapAStarSearch.h"
#include "map/MapMovementTable.h"
#include "map/MapPathCostGrid.h"
#include "map/SightMapFixture.h"

#include "BenchMaps.h"

namespace {

namespace TC = TerrainCode;
using P = ZRPoint<int32_t>;

constexpr int32_t kSize = 40000;
constexpr int kRequests = 50;

sightfixture::SightMap& FixtureMap()
{
    static sightfixture::SightMap* map = [] {
        auto* m = new sightfixture::SightMap(kSize, kSize);
        std::mt19937 rng(4321);
        std::uniform_int_distribution<int> at(0, kSize - 1);
        std::uniform_int_distribution<int> extent(300, 2500);
        for (int i = 0; i < 200; ++i) {
            const int x = at(rng), y = at(rng);
            const int code = i % 5 == 0 ? TC::kMarsh : TC::kWoods;
            m->Rect(code, x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + extent(rng)));
        }
        for (int i = 0; i < 40; ++i) {
            const int x = at(rng), y = at(rng);
            m->Rect(i % 3 == 0 ? TC::kTown : TC::kVillage, x, y, std::min(kSize - 1, x + 600),
                    std::min(kSize - 1, y + 600));
        }
        benchmaps::AddHills(*m, rng, at, 12, kSize);
        // Two rivers across the map, drawn diagonally in places, with bridges.
        m->Line(TC::kMajorRiver, {P(0, 12000), P(15000, 14000), P(25000, 22000), P(39999, 24000)});
        m->Line(TC::kMinorRiver, {P(20000, 0), P(22000, 15000), P(18000, 30000), P(21000, 39999)});
        for (int x : {5000, 20000, 33000}) {
            const int y = x < 15000 ? 12000 + x * 2000 / 15000 : (x < 25000 ? 14000 + (x - 15000) * 8000 / 10000 : 22000 + (x - 25000) * 2000 / 15000);
            m->Line(TC::kHvyBridge, {P(x, y - 300), P(x, y + 300)});
        }
        for (int i = 0; i < 8; ++i) {
            m->Line(TC::kRoad, {P(at(rng), 0), P(at(rng), 20000), P(at(rng), kSize - 1)});
            m->Line(TC::kMinorRoad, {P(0, at(rng)), P(20000, at(rng)), P(kSize - 1, at(rng))});
        }
        // Long lakes, the only ground that nothing crosses: they make a third
        // of the straight lines fail, so that shortest requests search.
        for (int i = 0; i < 25; ++i) {
            const int x = at(rng), y = at(rng);
            m->Rect(TC::kLake, x, y, std::min(kSize - 1, x + extent(rng)), std::min(kSize - 1, y + 400));
        }
        m->Build();
        return m;
    }();
    return *map;
}

RouteCalculation Request(MapMovementTable* grid, const P& from, const P& to, bool covered)
{
    RouteCalculation c;
    c.SetMap(&FixtureMap().GetMap());
    c.SetTerrainTable(&FixtureMap().Table());
    c.SetStartPoint(from);
    c.SetStartJoinPoint(from);
    c.SetEndJoinPoint(to);
    c.SetEndPoint(to);
    c.SetMainLegGrid(grid);
    c.SetStartLegGrid(grid);
    c.SetEndLegGrid(grid);
    c.SetOccupancyOption(covered ? 1 : 0);
    return c;
}

// Pairs of points about 5 to 15 km apart that the table connects; with
// `blocked`, only those whose straight line crosses impassable ground, so
// that the shortest request has to search.
std::vector<std::pair<P, P>> Pairs(MapMovementTable& table, bool blocked)
{
    std::mt19937 rng(blocked ? 78 : 77);
    std::uniform_int_distribution<int> at(0, kSize - 1);
    std::uniform_int_distribution<int> offset(-15000, 15000);
    std::vector<std::pair<P, P>> out;
    while (int(out.size()) < kRequests) {
        const P a(at(rng), at(rng));
        const P b(std::clamp(a.GetX() + offset(rng), 0, kSize - 1), std::clamp(a.GetY() + offset(rng), 0, kSize - 1));
        if (a.DistanceTo(b) < 5000 || !table.AreConnected(a, b)) {
            continue;
        }
        if (blocked) {
            RouteCalculation c = Request(&table, a, b, false);
            FPRouteOutput straight;
            if (FixtureMap().Table().FindStraightRoute(c, straight)) {
                continue;
            }
        }
        out.emplace_back(a, b);
    }
    return out;
}

// ---------------------------------------------------------------- textbook A*

// Step times into each cell (-1 impassable), straight and diagonal, as the
// quickest search costs them, or the direct search's fixed 100 and 140.
struct StepCosts {
    int columns = 0;
    int rows = 0;
    std::vector<int32_t> straight;
    std::vector<int32_t> diagonal;
    bool direct = false;
};

StepCosts QuickestCosts(MapTerrainTable& table, const RouteCalculation& c)
{
    MapAStarSearchParams params(table, c);
    MapAStarSearchState s;
    params.GetStart(s);  // sets the cover column
    StepCosts costs;
    costs.columns = table.GetColumns();
    costs.rows = table.GetRows();
    costs.straight.assign(size_t(costs.columns * costs.rows), -1);
    costs.diagonal.assign(size_t(costs.columns * costs.rows), -1);
    for (int r = 0; r < costs.rows; ++r) {
        for (int col = 0; col < costs.columns; ++col) {
            const int fc = col > 0 ? col - 1 : col + 1;
            const int fr = r > 0 ? r - 1 : r + 1;
            int distance = 0;
            int time = 0;
            if (params.GetStepCost(fc, r, col, r, distance, time)) {
                costs.straight[size_t(col + r * costs.columns)] = time;
                params.GetStepCost(fc, fr, col, r, distance, time);
                costs.diagonal[size_t(col + r * costs.columns)] = time;
            }
        }
    }
    return costs;
}

StepCosts DirectCosts(MapTerrainTable& table, MapMovementTable& grid)
{
    StepCosts costs;
    costs.columns = table.GetColumns();
    costs.rows = table.GetRows();
    costs.direct = true;
    costs.straight.assign(size_t(costs.columns * costs.rows), -1);
    costs.diagonal.assign(size_t(costs.columns * costs.rows), -1);
    for (int r = 0; r < costs.rows; ++r) {
        for (int col = 0; col < costs.columns; ++col) {
            if (grid.IsPassable(col, r)) {
                costs.straight[size_t(col + r * costs.columns)] = 100;
                costs.diagonal[size_t(col + r * costs.columns)] = 140;
            }
        }
    }
    return costs;
}

// How the peer searches. kTextbook records a cell's best cost when the cell
// is pushed, pushes only improvements and closes a cell for good when it
// leaves the open list. kExpansionRule follows our searches instead: a cell's
// cost is recorded when the cell is expanded (their path-cost grid is the
// closed set), a neighbour is pushed whenever it is cheaper than that record,
// and a cell leaves the list again when it comes back cheaper. kExact is the
// textbook search without an estimate: Dijkstra's search, the least cost.
enum class PeerRule { kTextbook, kExpansionRule, kExact };

class TextbookAStar {
public:
    explicit TextbookAStar(const StepCosts& costs, PeerRule rule = PeerRule::kTextbook)
        : m_rule(rule),
          m_costs(costs),
          m_best(size_t(costs.columns * costs.rows)),
          m_parent(size_t(costs.columns * costs.rows)),
          m_closed(size_t(costs.columns * costs.rows))
    {
    }

    // The cost to the goal, or -1; with the textbook rules, the path from
    // start to goal in `path`.
    int32_t Find(int startColumn, int startRow, int goalColumn, int goalRow, std::vector<int>& path)
    {
        std::fill(m_best.begin(), m_best.end(), INT32_MAX);
        std::fill(m_closed.begin(), m_closed.end(), 0);
        std::priority_queue<Node, std::vector<Node>, Later> open;
        const int columns = m_costs.columns;
        const int start = startColumn + startRow * columns;
        const int goal = goalColumn + goalRow * columns;
        path.clear();
        if (m_rule == PeerRule::kExpansionRule) {
            return FindByExpansionRule(start, goal, goalColumn, goalRow);
        }
        m_best[size_t(start)] = 0;
        m_parent[size_t(start)] = start;
        open.push({Estimate(startColumn, startRow, goalColumn, goalRow), 0, start});
        while (!open.empty()) {
            const Node node = open.top();
            open.pop();
            if (m_closed[size_t(node.index)]) {
                continue;
            }
            m_closed[size_t(node.index)] = 1;
            if (node.index == goal) {
                for (int at = goal; at != start; at = m_parent[size_t(at)]) {
                    path.push_back(at);
                }
                path.push_back(start);
                std::reverse(path.begin(), path.end());
                return node.g;
            }
            const int column = node.index % columns;
            const int row = node.index / columns;
            for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
                const int nc = column + n.dc;
                const int nr = row + n.dr;
                if (nc < 0 || nc >= columns || nr < 0 || nr >= m_costs.rows) {
                    continue;
                }
                const int index = nc + nr * columns;
                const int32_t step = n.weight == 10 ? m_costs.straight[size_t(index)] : m_costs.diagonal[size_t(index)];
                if (step < 0 || m_closed[size_t(index)]) {
                    continue;
                }
                const int32_t g = node.g + step;
                if (g < m_best[size_t(index)]) {
                    m_best[size_t(index)] = g;
                    m_parent[size_t(index)] = node.index;
                    open.push({g + Estimate(nc, nr, goalColumn, goalRow), g, index});
                }
            }
        }
        return -1;
    }

private:
    struct Node {
        int32_t f;
        int32_t g;
        int32_t index;
    };
    struct Later {
        bool operator()(const Node& a, const Node& b) const { return a.f > b.f; }
    };

    int32_t Estimate(int column, int row, int goalColumn, int goalRow) const
    {
        if (m_rule == PeerRule::kExact) {
            return 0;
        }
        const int dc = std::abs(column - goalColumn);
        const int dr = std::abs(row - goalRow);
        return m_costs.direct ? (std::max(dc, dr) + std::min(dc, dr) / 2) * 100
                              : MapCellDistance(column, row, goalColumn, goalRow) * 10;
    }

    int32_t FindByExpansionRule(int start, int goal, int goalColumn, int goalRow)
    {
        const int columns = m_costs.columns;
        std::priority_queue<Node, std::vector<Node>, Later> open;
        open.push({Estimate(start % columns, start / columns, goalColumn, goalRow), 0, start});
        while (!open.empty()) {
            const Node node = open.top();
            open.pop();
            if (node.index == goal) {
                return node.g;
            }
            if (node.g >= m_best[size_t(node.index)]) {
                continue;
            }
            m_best[size_t(node.index)] = node.g;
            const int column = node.index % columns;
            const int row = node.index / columns;
            for (const MapSearchNeighbour& n : kMapSearchNeighbours) {
                const int nc = column + n.dc;
                const int nr = row + n.dr;
                if (nc < 0 || nc >= columns || nr < 0 || nr >= m_costs.rows) {
                    continue;
                }
                const int index = nc + nr * columns;
                const int32_t step = n.weight == 10 ? m_costs.straight[size_t(index)] : m_costs.diagonal[size_t(index)];
                const int32_t g = node.g + step;
                if (step >= 0 && g < m_best[size_t(index)]) {
                    open.push({g + Estimate(nc, nr, goalColumn, goalRow), g, index});
                }
            }
        }
        return -1;
    }

    PeerRule m_rule;
    const StepCosts& m_costs;
    std::vector<int32_t> m_best;
    std::vector<int32_t> m_parent;
    std::vector<uint8_t> m_closed;
};

// ---------------------------------------------------------------- benchmarks

enum class Work { kQuickestFoot, kQuickestMotorisedCovered, kShortest, kAvoiding };

struct WorkSetup {
    int kind;
    int movementClass;
    bool covered;
    bool blocked;
};

WorkSetup SetupOf(Work work)
{
    switch (work) {
    case Work::kQuickestFoot: return {MapTerrainTable::kQuickestRoute, 1, false, false};
    case Work::kQuickestMotorisedCovered: return {MapTerrainTable::kQuickestRoute, 5, true, false};
    case Work::kShortest: return {MapTerrainTable::kShortestRoute, 5, false, true};
    case Work::kAvoiding: return {MapTerrainTable::kAvoidingRoute, 1, false, false};
    }
    return {};
}

// Goal costs of our requests, by work, for the agreement count of the peer.
std::map<Work, std::vector<int32_t>>& OurCosts()
{
    static std::map<Work, std::vector<int32_t>> costs;
    return costs;
}

void RunRequests(benchmark::State& state, Work work)
{
    const WorkSetup setup = SetupOf(work);
    sightfixture::SightMap& fixture = FixtureMap();
    MapTerrainTable& table = fixture.Table();
    MapMovementTable* grid = table.GetMovementGrid(setup.movementClass, 0);
    const auto pairs = Pairs(*grid, setup.blocked);
    int found = 0;
    std::vector<int32_t> goalCosts;
    for (auto _ : state) {
        goalCosts.clear();
        for (const auto& [from, to] : pairs) {
            RouteCalculation c = Request(grid, from, to, setup.covered);
            if (setup.kind == MapTerrainTable::kAvoidingRoute) {
                c.GetExcludedPoints().push_back({P((from.GetX() + to.GetX()) / 2, (from.GetY() + to.GetY()) / 2), 1500});
            }
            FPRouteOutput out;
            const bool ok = table.FindRouteOfKind(setup.kind, c, out);
            found += ok ? 1 : 0;
            const int cell = table.GetCellSize();
            goalCosts.push_back(ok ? table.GetPathCostGrid().GetCost(to.GetX() / cell, to.GetY() / cell) : -1);
        }
    }
    OurCosts()[work] = goalCosts;
    benchmark::DoNotOptimize(found);
    state.counters["found"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void RunTextbook(benchmark::State& state, Work work, PeerRule rule = PeerRule::kTextbook)
{
    const WorkSetup setup = SetupOf(work);
    sightfixture::SightMap& fixture = FixtureMap();
    MapTerrainTable& table = fixture.Table();
    MapMovementTable* grid = table.GetMovementGrid(setup.movementClass, 0);
    const auto pairs = Pairs(*grid, setup.blocked);
    const StepCosts costs =
        setup.kind == MapTerrainTable::kShortestRoute
            ? DirectCosts(table, *grid)
            : QuickestCosts(table, Request(grid, pairs[0].first, pairs[0].second, setup.covered));
    TextbookAStar search(costs, rule);
    const int cell = table.GetCellSize();
    std::vector<int> path;
    std::vector<int32_t> goalCosts;
    int found = 0;
    for (auto _ : state) {
        goalCosts.clear();
        for (const auto& [from, to] : pairs) {
            const int32_t cost =
                search.Find(from.GetX() / cell, from.GetY() / cell, to.GetX() / cell, to.GetY() / cell, path);
            found += cost >= 0 ? 1 : 0;
            goalCosts.push_back(cost);
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["found"] = double(found) / double(state.iterations());
    // "Unchanged" means our own results before and after a speed-up: the map
    // tests compare whole path-cost grids for that. The peer only explains our
    // costs. The direct search's estimate rates a diagonal step 150 against
    // its cost of 140, so it can overestimate and no best-first search is sure
    // to find the least cost: the cost found depends on which of several
    // equal-f entries leaves the open list first, and so on which entries were
    // pushed. `agree` counts the pairs where the textbook peer finds our cost;
    // `agree_same_rule` those where the peer that pushes and closes cells by
    // our expansion rule finds it (all of them: the rule alone makes the
    // difference); `least` and `peer_least` those where we and the textbook
    // peer find the least cost. HALBERD_ROUTE_PAIRS=1 prints every pair.
    const auto ours = OurCosts().find(work);
    if (rule == PeerRule::kTextbook && ours != OurCosts().end() && ours->second.size() == goalCosts.size()) {
        TextbookAStar sameRule(costs, PeerRule::kExpansionRule);
        TextbookAStar exact(costs, PeerRule::kExact);
        int agree = 0;
        int agreeSameRule = 0;
        int least = 0;
        int peerLeast = 0;
        for (size_t i = 0; i < goalCosts.size(); ++i) {
            const auto& [from, to] = pairs[i];
            const int fc = from.GetX() / cell, fr = from.GetY() / cell, tc = to.GetX() / cell, tr = to.GetY() / cell;
            const int32_t sameRuleCost = sameRule.Find(fc, fr, tc, tr, path);
            const int32_t lowest = exact.Find(fc, fr, tc, tr, path);
            agree += ours->second[i] == goalCosts[i] ? 1 : 0;
            agreeSameRule += ours->second[i] == sameRuleCost ? 1 : 0;
            least += ours->second[i] == lowest ? 1 : 0;
            peerLeast += goalCosts[i] == lowest ? 1 : 0;
            if (std::getenv("HALBERD_ROUTE_PAIRS")) {
                std::printf("pair %2zu ours %6d peer %6d same-rule peer %6d least %6d\n", i, ours->second[i],
                            goalCosts[i], sameRuleCost, lowest);
            }
        }
        state.counters["agree"] = agree;
        state.counters["agree_same_rule"] = agreeSameRule;
        state.counters["least"] = least;
        state.counters["peer_least"] = peerLeast;
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_BuildMovementTables(benchmark::State& state)
{
    MapTerrainTable& table = FixtureMap().Table();
    for (auto _ : state) {
        table.DropMovementTables();
        table.BuildMovementTables();
    }
}

void BM_QuickestRoutesFoot(benchmark::State& state) { RunRequests(state, Work::kQuickestFoot); }
void BM_QuickestRoutesFoot_Textbook(benchmark::State& state) { RunTextbook(state, Work::kQuickestFoot); }
void BM_QuickestRoutesMotorisedCovered(benchmark::State& state)
{
    RunRequests(state, Work::kQuickestMotorisedCovered);
}
void BM_QuickestRoutesMotorisedCovered_Textbook(benchmark::State& state)
{
    RunTextbook(state, Work::kQuickestMotorisedCovered);
}
void BM_ShortestRoutes(benchmark::State& state) { RunRequests(state, Work::kShortest); }
void BM_ShortestRoutes_Textbook(benchmark::State& state) { RunTextbook(state, Work::kShortest); }
// The peers that count: textbook code of our own expansion rule, which does
// more heap work than the textbook rule.
void BM_QuickestRoutesFoot_SameRule(benchmark::State& state)
{
    RunTextbook(state, Work::kQuickestFoot, PeerRule::kExpansionRule);
}
void BM_QuickestRoutesMotorisedCovered_SameRule(benchmark::State& state)
{
    RunTextbook(state, Work::kQuickestMotorisedCovered, PeerRule::kExpansionRule);
}
void BM_ShortestRoutes_SameRule(benchmark::State& state)
{
    RunTextbook(state, Work::kShortest, PeerRule::kExpansionRule);
}
void BM_AvoidingRoutes(benchmark::State& state) { RunRequests(state, Work::kAvoiding); }

BENCHMARK(BM_BuildMovementTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesFoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesFoot_Textbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesFoot_SameRule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesMotorisedCovered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesMotorisedCovered_Textbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickestRoutesMotorisedCovered_SameRule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortestRoutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortestRoutes_Textbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortestRoutes_SameRule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvoidingRoutes)->Unit(benchmark::kMillisecond);

// Prints each run as usual and keeps its time, for the ratio table: the CPU
// time, which other work on a shared machine disturbs less than the wall's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Row {
        const char* label;
        const char* ours;
        const char* peer;
        double target;
    };
    // Each search against textbook code of the same expansion rule (the target),
    // and beside it against the textbook rule, which does less heap work.
    const Row rows[] = {
        {"quickest route, foot", "BM_QuickestRoutesFoot", "BM_QuickestRoutesFoot_SameRule", 1.1},
        {"  (textbook rule)", "BM_QuickestRoutesFoot", "BM_QuickestRoutesFoot_Textbook", 0},
        {"quickest route, motorised (covered)", "BM_QuickestRoutesMotorisedCovered",
         "BM_QuickestRoutesMotorisedCovered_SameRule", 1.1},
        {"  (textbook rule)", "BM_QuickestRoutesMotorisedCovered", "BM_QuickestRoutesMotorisedCovered_Textbook", 0},
        {"direct route (shortest request)", "BM_ShortestRoutes", "BM_ShortestRoutes_SameRule", 1.1},
        {"  (textbook rule)", "BM_ShortestRoutes", "BM_ShortestRoutes_Textbook", 0},
    };
    std::printf("\n%-38s %12s %12s %7s %7s\n", "50 requests, CPU", "Halberd ms", "peer ms", "ratio", "target");
    for (const Row& row : rows) {
        const auto ours = reporter.times.find(row.ours);
        const auto peer = reporter.times.find(row.peer);
        if (ours == reporter.times.end() || peer == reporter.times.end() || peer->second <= 0) {
            continue;
        }
        if (row.target > 0) {
            std::printf("%-38s %12.3f %12.3f %7.2f %7.1f\n", row.label, ours->second, peer->second,
                        ours->second / peer->second, row.target);
        } else {
            std::printf("%-38s %12.3f %12.3f %7.2f\n", row.label, ours->second, peer->second,
                        ours->second / peer->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
