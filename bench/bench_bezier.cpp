// The curve of one long map line: 5,000 points, every second one a control
// point, so 2,500 segments of nine samples. The map's tile renderer finishes a
// curve for every line and area of every tile it draws.
#include <benchmark/benchmark.h>

#include "frontend/datawindows/Bezier.h"

namespace {

void BM_FinishLongLine(benchmark::State& state)
{
    Bezier curve;
    for (auto _ : state) {
        curve.Clear();
        curve.Reserve(5000);
        for (int32_t i = 0; i < 5000; ++i) {
            // a zigzag, far enough apart that no point hands its flag back
            curve.AddPoint(ZRPoint<int32_t>(i * 40, (i % 4) * 300 - 450), i % 2 == 1);
        }
        curve.Finish();
        benchmark::DoNotOptimize(curve.GetPoints().data());
    }
    state.counters["samples"] = double(curve.GetPointCount() - 2500);
}
BENCHMARK(BM_FinishLongLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
