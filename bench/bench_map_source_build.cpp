// Building the terrain table of the hardest map sources the reader accepts: the
// largest map empty and under one area, then the largest map filled up to the
// reader's work limit with each kind of costly shape (areas of the most points
// crossing themselves over the map, graded and not, height bands, whole map
// areas, bridges spanning it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "display/map/MapLayerTesters.h"
#include "editors/map/MapSource.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/Map.h"
#include "map/MapRegistration.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"

namespace {

using P = ZRPoint<int32_t>;

constexpr int kSide = MapSource::kMaxSide;
constexpr int kCellSize = 100;

std::string Text(const std::vector<P>& points)
{
    std::string text;
    for (const P& p : points)
        text += std::to_string(p.GetX()) + "," + std::to_string(p.GetY()) + " ";
    return text;
}

// Edges from the top of a square of the side to its foot and back: every row
// crosses every edge.
std::vector<P> Zigzag(int side = kSide)
{
    std::vector<P> points;
    for (int i = 0; i < MapSource::kMaxPoints; ++i)
        points.emplace_back(int(int64_t(side - 1) * i / (MapSource::kMaxPoints - 1)), i % 2 ? side - 1 : 0);
    return points;
}

std::vector<P> WholeMap() { return {P(0, 0), P(kSide - 1, 0), P(kSide - 1, kSide - 1), P(0, kSide - 1)}; }

struct Shape {
    const char* element;  // "area", "line" or "height"
    const char* terrain;  // or the metres of a height band
    int code;
    std::vector<P> points;
};

// The source of the largest map with as many copies of the shape as the
// reader's work limit lets in (none for an empty map).
std::string FilledSource(const Shape* shape, int most, int& count)
{
    const ZRSize<int32_t> size(kSide, kSide);
    int64_t work = MapTerrainTable::GetTableBuildWork(size, kCellSize);
    std::string source =
        "<map name=\"Hard\" width=\"" + std::to_string(kSide) + "\" height=\"" + std::to_string(kSide) + "\">";
    count = 0;
    while (shape && count < most) {
        const int64_t more = MapTerrainTable::GetShapeBuildWork(shape->code, shape->points, size, kCellSize);
        if (work + more > MapSource::kMaxBuildWork)
            break;
        work += more;
        const bool height = std::string(shape->element) == "height";
        source += std::string("<") + shape->element + (height ? " metres=\"" : " terrain=\"") + shape->terrain +
                  "\" points=\"" + Text(shape->points) + "\"/>";
        ++count;
    }
    return source + "</map>";
}

void Build(benchmark::State& state, const Shape* shape, int most = 20000)
{
    static const bool ready = [] {
        RegisterFoundationClasses();
        RegisterMapClasses();
        InstallWin32MapFactory();
        return true;
    }();
    (void)ready;
    int count = 0;
    const std::string source = FilledSource(shape, most, count);
    for (auto _ : state) {
        CPodDatabase database;
        try {
            Map* map = MapSource::Read(source, database);
            map->GetTerrainTable().Build();
        } catch (const MapSourceError& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["shapes"] = count;
}

void BM_LargestEmptyMap(benchmark::State& state) { Build(state, nullptr); }

void BM_LargestMapUnderOneArea(benchmark::State& state)
{
    const Shape woods{"area", "Woods", TerrainCode::kWoods, WholeMap()};
    Build(state, &woods, 1);
}

void BM_FilledWithGradedZigzags(benchmark::State& state)
{
    // One over the whole map passes the limit alone.
    const Shape woods{"area", "Woods", TerrainCode::kWoods, Zigzag(kSide / 2)};
    Build(state, &woods);
}

void BM_FilledWithTownZigzags(benchmark::State& state)
{
    const Shape town{"area", "Town", TerrainCode::kTown, Zigzag()};
    Build(state, &town);
}

void BM_FilledWithHeightZigzags(benchmark::State& state)
{
    const Shape band{"height", "20", TerrainCode::kFirstAltitudeBand + 1, Zigzag()};
    Build(state, &band);
}

void BM_FilledWithWholeMapAreas(benchmark::State& state)
{
    const Shape woods{"area", "Light Woods", TerrainCode::kLightWoods, WholeMap()};
    Build(state, &woods);
}

void BM_FilledWithSpanningBridges(benchmark::State& state)
{
    const Shape bridge{"line", "Hvy Bridge", TerrainCode::kHvyBridge, {P(0, 0), P(kSide - 1, kSide - 1)}};
    Build(state, &bridge);
}

}  // namespace

BENCHMARK(BM_LargestEmptyMap)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargestMapUnderOneArea)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FilledWithGradedZigzags)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FilledWithTownZigzags)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FilledWithHeightZigzags)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FilledWithWholeMapAreas)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FilledWithSpanningBridges)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
