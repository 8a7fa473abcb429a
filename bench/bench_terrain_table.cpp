// Building the terrain table of a 40 x 40 km map: 400 x 400 cells, a few
// hundred areas and lines, six hills of nested altitude bands, then the
// height interpolation.
#include "support/MapSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace maptest;

namespace {

// Width and height of the square map in metres. Valid coordinates run from 0 to 39,999, and Clamp
// holds the points to that range.
constexpr int32_t kSize = 40000;

// Draws a random but repeatable map through one seeded engine. Each value comes from that engine
// in turn, so one draw added or removed changes the objects drawn after it, and with them the
// table being timed.
class Generator {
public:
    explicit Generator(CPodDatabase& db) : m_db(db), m_sketch(db, kSize, kSize, 20, 0) {}

    Map& Build()
    {
        for (int hill = 0; hill < 6; ++hill) {
            Hill();
        }
        // Counts here and in the lines table set the load: 36 hill bands, 257 areas and 112 lines
        // make the 405 that Objects reports. The 20 short lines added last go straight to the
        // sketch and are not in that number.
        const struct {
            int code, count, radius;
        } areas[] = {{13, 120, 900}, {12, 40, 700}, {15, 20, 300}, {19, 30, 400}, {18, 8, 900},
                     {9, 10, 600},   {5, 15, 800},  {14, 10, 1200}, {23, 4, 200}};
        for (const auto& a : areas) {
            for (int i = 0; i < a.count; ++i) {
                Blob(a.code, Coordinate(), Coordinate(), a.radius + Int(a.radius / 2), 10, 0.25);
            }
        }
        const struct {
            int code, count, vertices;
        } lines[] = {{43, 30, 8}, {44, 20, 6}, {45, 40, 5}, {56, 15, 10}, {55, 5, 12}, {52, 2, 6}};
        for (const auto& l : lines) {
            for (int i = 0; i < l.count; ++i) {
                Wander(l.code, l.vertices);
            }
        }
        for (int code : {46, 47, 48, 49, 50}) {
            for (int i = 0; i < 4; ++i) {
                const ZRPoint<int32_t> a(Coordinate(), Coordinate());
                m_sketch.Line(code, {a, Clamp(a.GetX() + 300, a.GetY() + Int(200) - 100)});
            }
        }
        return m_sketch.GetMap();
    }

    int Objects() const { return m_objects; }

private:
    // Gives 0 to range - 1. A range below 1 is raised to 1, which avoids a modulo by zero and
    // yields 0.
    int Int(int range) { return int(m_random() % uint32_t(std::max(range, 1))); }
    int32_t Coordinate() { return Int(kSize); }
    static ZRPoint<int32_t> Clamp(int64_t x, int64_t y)
    {
        return ZRPoint<int32_t>(int32_t(std::clamp<int64_t>(x, 0, kSize - 1)),
                                int32_t(std::clamp<int64_t>(y, 0, kSize - 1)));
    }

    void Blob(int code, int32_t cx, int32_t cy, int radius, int vertices, double jitter)
    {
        MapArea* area = AddChild<MapArea>(m_db, *m_sketch.GetMap().GetLayer(code));
        for (int i = 0; i < vertices; ++i) {
            const double angle = 6.283185307 * i / vertices;
            // Scales the radius by 1 - jitter up to just under 1 + jitter: radius 4000 with jitter
            // 0.08 gives 3680 to about 4319.
            const double r = radius * (1.0 - jitter + 2 * jitter * Int(1000) / 1000.0);
            area->AppendPoint(Clamp(cx + int64_t(r * std::cos(angle)), cy + int64_t(r * std::sin(angle))), false);
        }
        ++m_objects;
    }

    // Nested contours: each band's outline lies inside the one below.
    void Hill()
    {
        const int32_t cx = 4000 + Int(kSize - 8000);
        const int32_t cy = 4000 + Int(kSize - 8000);
        int radius = 3500 + Int(1500);
        for (int band = 26; band <= 31; ++band) {
            Blob(band, cx, cy, radius, 16, 0.08);
            // The shrink must outweigh the jitter or the contours would cross. After a band of
            // radius 4000, whose corners lie at least 3680 out, the next has radius 3000 and
            // reaches 3240 at most.
            radius = radius * 3 / 4;
        }
    }

    void Wander(int code, int vertices)
    {
        MapLine* line = AddChild<MapLine>(m_db, *m_sketch.GetMap().GetLayer(code));
        int64_t x = Coordinate();
        int64_t y = Coordinate();
        // One heading serves the whole line, and each leg strays from it by up to 500 m per axis.
        // x and y themselves are not clamped, so a line that leaves the map goes on along its
        // border.
        const int dx = Int(4000) - 2000;
        const int dy = Int(4000) - 2000;
        for (int i = 0; i < vertices; ++i) {
            line->AppendPoint(Clamp(x, y), false);
            x += dx + Int(1000) - 500;
            y += dy + Int(1000) - 500;
        }
        ++m_objects;
    }

    CPodDatabase& m_db;
    MapSketch m_sketch;
    std::minstd_rand m_random{20240611};
    int m_objects = 0;
};

void BM_BuildTerrainTable(benchmark::State& state)
{
    RegisterClasses();
    InstallWin32MapFactory();
    CPodDatabase db;
    Generator generator(db);
    Map& map = generator.Build();
    MapTerrainTable& table = map.GetTerrainTable();
    // Only the table build is timed; the map is generated once before the loop and stays the same
    // for each pass.
    for (auto _ : state) {
        table.Build();
        benchmark::DoNotOptimize(table.GetCells().data());
    }
    state.counters["cells"] = table.GetCellCount();
    state.counters["objects"] = generator.Objects();
    state.counters["hill top"] = std::max_element(
        table.GetCells().begin(), table.GetCells().end(),
        [](const TerrainCell& a, const TerrainCell& b) { return a.GetHeight() < b.GetHeight(); })
        ->GetHeight();
}
BENCHMARK(BM_BuildTerrainTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
