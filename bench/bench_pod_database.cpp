// The object store on files of many small objects: opening one and loading every
// object, and changing one object and saving in place. The save benchmark runs on
// files of several sizes, so that its cost per file size can be read off directly;
// a counter gives each file's size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/pod_file_helpers.h"
#include "foundation/pod/pod_test_classes.h"

namespace {

using namespace podtest;

podtest::TempFolder& Folder()
{
    static auto* folder = new podtest::TempFolder;
    return *folder;
}

// A file of `count` things of 20 stored bytes each (one node per object), made once.
const std::string& FileOf(int count)
{
    static std::map<int, std::string> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    RegisterTestClasses();
    SetPodDiagnosticsSink(nullptr);
    const std::string path = Folder().File("objects-" + std::to_string(count) + ".pod");
    CPodDatabase db(TestRegistry());
    for (int i = 0; i < count; ++i)
        db.Add(MakeThing(Pattern(16, static_cast<uint8_t>(i))));
    if (!db.Create(path.c_str(), 163, 128)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::abort();
    }
    return made.emplace(count, path).first->second;
}

long FileSize(const std::string& path)
{
    return static_cast<long>(ReadAll(path).size());
}

void BM_OpenAndLoadEveryObject(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string& path = FileOf(count);
    for (auto _ : state) {
        CPodDatabase db(TestRegistry());
        if (!db.Open(path.c_str(), CPodDatabase::kReadOnly)) {
            state.SkipWithError("open failed");
            return;
        }
        int loaded = 0;
        for (CPodEntryIterator it(db); !it.AtEnd(); it.Next())
            loaded += db.GetObject(it.GetClassNumber(), it.GetObjectID()) != nullptr;
        if (loaded != count) {
            state.SkipWithError("not every object loaded");
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["file_bytes"] = static_cast<double>(FileSize(path));
}
BENCHMARK(BM_OpenAndLoadEveryObject)->Arg(100000)->Unit(benchmark::kMillisecond);

// One object changed, then saved in place: the store writes only that object's chain,
// the index record and the header, but the atomic save first copies the whole file
// beside itself and syncs it, so the time grows with the file (see file_bytes).
void BM_ChangeOneObjectAndSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string source = FileOf(count);
    const std::string path = Folder().File("save-" + std::to_string(count) + ".pod");
    WriteAll(path, ReadAll(source));
    CPodDatabase db(TestRegistry());
    if (!db.Open(path.c_str(), CPodDatabase::kReadWrite)) {
        state.SkipWithError("open failed");
        return;
    }
    uint8_t fill = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* thing = static_cast<Thing*>(db.GetObject(Thing::StaticClassNumber(), count / 2));
        thing->SetBytes(Pattern(16, ++fill));
        state.ResumeTiming();
        if (!db.Save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(FileSize(path));
}
BENCHMARK(BM_ChangeOneObjectAndSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The part of the save above that the atomic replace costs: copying the file beside
// itself and syncing the copy, nothing else.
void BM_CopyAndSyncFileAlone(benchmark::State& state)
{
    const std::string& source = FileOf(static_cast<int>(state.range(0)));
    const std::string copy = Folder().File("copy.pod");
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int in = ::open(source.c_str(), O_RDONLY);
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            if (::write(out, buffer.data(), static_cast<size_t>(n)) != n)
                state.SkipWithError("write failed");
        ::fsync(out);
        ::close(out);
        ::close(in);
    }
    state.counters["file_bytes"] = static_cast<double>(FileSize(source));
}
BENCHMARK(BM_CopyAndSyncFileAlone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
