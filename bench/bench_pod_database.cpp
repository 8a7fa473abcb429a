// The object store on files of many small objects (20 stored bytes each, one node
// per object): creating and saving a database, opening one and loading every object,
// and changing one object and saving in place. Beside each runs the same workload on
// SQLite's C API (synchronous FULL, with a rollback journal and with a write-ahead
// log) when the library is there, and the program ends with the ratios of one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/pod_file_helpers.h"
#include "foundation/pod/pod_test_classes.h"

#ifdef HALBERD_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace {

using namespace podtest;

// Made at the first call and shared by the whole run, so files that FileOf caches are still there
// for later benchmarks.
podtest::TempFolder& Folder()
{
    // Destroyed at exit, so that the files go with the run.
    static podtest::TempFolder folder;
    return folder;
}

// The things every workload stores: 16 bytes each, stored as a length and the bytes.
std::vector<CPtr<Thing>> MakeThings(int count)
{
    std::vector<CPtr<Thing>> things;
    things.reserve(static_cast<size_t>(count));
    // The seed is cut to one byte, so the contents repeat after 256 things: number 256 has the
    // same bytes as number 0.
    for (int i = 0; i < count; ++i)
        things.push_back(MakeThing(Pattern(16, static_cast<uint8_t>(i))));
    return things;
}

// A file of `count` things, made once.
const std::string& FileOf(int count)
{
    // The benchmark library may call a benchmark function several times while it settles on a
    // number of passes, and this map keeps the file from being made again each time. Adding to a
    // map does not move its entries, so the returned reference stays valid when other counts are
    // added.
    static std::map<int, std::string> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    RegisterStoreTestClasses();
    SetPodDiagnosticsSink(nullptr);
    const std::string path = Folder().File("objects-" + std::to_string(count) + ".pod");
    CPodDatabase db(TestRegistry());
    for (const CPtr<Thing>& thing : MakeThings(count))
        db.Add(thing);
    // The same arguments as in BM_CreateAndSave, so both make files of the same layout.
    if (!db.Create(path.c_str(), 163, 128)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        // There is no benchmark state here to report to, so a failed write ends the program.
        std::abort();
    }
    return made.emplace(count, path).first->second;
}

// Reads the whole file to learn its length, so it is called only after the timed loops.
long FileSize(const std::string& path)
{
    return static_cast<long>(ReadAll(path).size());
}

void BM_CreateAndSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    RegisterStoreTestClasses();
    SetPodDiagnosticsSink(nullptr);
    const std::string path = Folder().File("create.pod");
    for (auto _ : state) {
        CPodDatabase db(TestRegistry());
        // Making the things is timed here as it is in the SQLite benchmark, so both sides of the
        // ratio carry that cost. The vector is a temporary that ends with this loop, so by the
        // time of Create only the database still holds the things.
        for (const CPtr<Thing>& thing : MakeThings(count))
            db.Add(thing);
        if (!db.Create(path.c_str(), 163, 128)) {
            state.SkipWithError("create failed");
            return;
        }
        state.PauseTiming();
        db.Close();
        // The file is removed outside the timing, so each pass writes a new one.
        std::remove(path.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndSave)->Arg(100000)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoadEveryObject(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string& path = FileOf(count);
    for (auto _ : state) {
        // A new database for each pass, so no object is still in memory from the pass before.
        CPodDatabase db(TestRegistry());
        if (!db.Open(path.c_str(), CPodDatabase::kReadOnly)) {
            state.SkipWithError("open failed");
            return;
        }
        int loaded = 0;
        // Walks the entries and asks for each object, which is what makes it load. A comparison
        // adds 1 for an object and 0 for null, so a single failed load leaves the sum below the
        // count and the run is rejected.
        for (CPodEntryIterator it(db); !it.AtEnd(); it.Next())
            loaded += db.GetObject(it.GetClassNumber(), it.GetObjectID()) != nullptr;
        if (loaded != count) {
            state.SkipWithError("not every object loaded");
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    // Turns the time into objects per second over all passes: 10 passes over 100,000 objects count
    // as 1,000,000.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["file_bytes"] = static_cast<double>(FileSize(path));
}
BENCHMARK(BM_OpenAndLoadEveryObject)->Arg(100000)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

// One object changed, then saved in place: its node, the save stamp and their
// journal are written and synced, whatever the size of the file (see file_bytes).
void BM_ChangeOneObjectAndSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string source = FileOf(count);
    const std::string path = Folder().File("save-" + std::to_string(count) + ".pod");
    // Works on its own copy, written anew at each call, because the saves change the file and the
    // cached one is read by other benchmarks.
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
        // Finding and changing the object is left out of the time, so only Save is measured. The
        // seed goes up by one in each pass and wraps from 255 to 0, so two passes in a row never
        // use the same one.
        thing->SetBytes(Pattern(16, ++fill));
        state.ResumeTiming();
        if (!db.Save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(FileSize(path));
}
// The sizes 1,000, 100,000 and 1,000,000 are looked up by name for the ratios in main; dropping
// one of them makes its row disappear there.
BENCHMARK(BM_ChangeOneObjectAndSave)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

#ifdef HALBERD_HAVE_SQLITE3

// The peer: one table of (id, class, stored bytes) keyed by the id, as the store keys
// its objects; the stored bytes are the things' own stored form.
std::vector<uint8_t> StoredForm(const Thing& thing)
{
    // The length comes first as a 32-bit number and the bytes follow, so a thing of 16 bytes
    // becomes 20.
    std::vector<uint8_t> out = Words({static_cast<int32_t>(thing.bytes.size())});
    out.insert(out.end(), thing.bytes.begin(), thing.bytes.end());
    return out;
}

// Success is judged by the result code alone; rows and error text are dropped.
bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3* OpenPeer(const std::string& path, bool wal)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // as well. Closing a null one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // SQLite keeps write-ahead mode in the file itself, but the synchronous setting belongs to the
    // connection, so it has to be given at each open.
    if (!Exec(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE") ||
        !Exec(db, "PRAGMA synchronous=FULL")) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool FillPeer(sqlite3* db, const std::vector<CPtr<Thing>>& things)
{
    // The inserts share one transaction and so one commit; without BEGIN each row would be
    // committed and synced by itself. The table is created before it, in a transaction of its own.
    if (!Exec(db, "CREATE TABLE objects(id INTEGER PRIMARY KEY, class INTEGER, data BLOB)") ||
        !Exec(db, "BEGIN"))
        return false;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO objects VALUES(?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    int id = 0;
    for (const CPtr<Thing>& thing : things) {
        const std::vector<uint8_t> form = StoredForm(*thing);
        // Ids run from 1 to the count, so the id of count / 2 that the update benchmark uses is
        // present.
        sqlite3_bind_int(insert, 1, ++id);
        sqlite3_bind_int(insert, 2, Thing::StaticClassNumber());
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, since this vector is gone
        // at the end of the pass.
        sqlite3_bind_blob(insert, 3, form.data(), static_cast<int>(form.size()), SQLITE_TRANSIENT);
        // After the first failure no further row is inserted, because the test stops before the
        // step. The statement is still finalized below, and the commit is not run.
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok && Exec(db, "COMMIT");
}

void RemovePeer(const std::string& path)
{
    // The empty suffix stands for the database file itself. The others go with it because a
    // journal or log left behind could be applied to a new database of the same name. Removing a
    // file that is not there fails without effect.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
}

const std::string& PeerFileOf(int count, bool wal)
{
    static std::map<std::pair<int, bool>, std::string> made;
    auto found = made.find({count, wal});
    if (found != made.end())
        return found->second;
    const std::string path = Folder().File("peer-" + std::to_string(count) + (wal ? "-wal" : "") + ".db");
    RemovePeer(path);
    sqlite3* db = OpenPeer(path, wal);
    if (!db || !FillPeer(db, MakeThings(count))) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::abort();
    }
    // Closing the last connection moves the write-ahead log into the database file. That lets
    // BM_SqliteChangeOneObjectAndSave copy this one file and have all the rows.
    sqlite3_close(db);
    return made.emplace(std::make_pair(count, wal), path).first->second;
}

void BM_SqliteCreateAndSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool wal = state.range(1) != 0;
    const std::string path = Folder().File("peer-create.db");
    RemovePeer(path);
    for (auto _ : state) {
        sqlite3* db = OpenPeer(path, wal);
        if (!db || !FillPeer(db, MakeThings(count))) {
            state.SkipWithError("peer create failed");
            return;
        }
        // Opening, filling and closing are all timed. The removal after it is not, but the next
        // pass needs it: CREATE TABLE fails where the table already exists.
        sqlite3_close(db);
        state.PauseTiming();
        RemovePeer(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SqliteCreateAndSave)->ArgNames({"objects", "wal"})->Args({100000, 0})->Args({100000, 1})
    ->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

void BM_SqliteOpenAndLoadEveryObject(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string& path = PeerFileOf(count, false);
    for (auto _ : state) {
        sqlite3* db = OpenPeer(path, false);
        sqlite3_stmt* select = nullptr;
        // The id is the table's own key, so the rows are already stored in this order and need no
        // sorting.
        if (!db || sqlite3_prepare_v2(db, "SELECT id, data FROM objects ORDER BY id", -1, &select, nullptr) !=
                       SQLITE_OK) {
            state.SkipWithError("peer open failed");
            return;
        }
        // Each row becomes a thing in memory, as the store's load makes one.
        std::vector<CPtr<Thing>> loaded;
        loaded.reserve(static_cast<size_t>(count));
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The pointer belongs to SQLite and holds only until the next step, so the bytes are
            // copied out within this pass.
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(select, 1));
            const int size = sqlite3_column_bytes(select, 1);
            CPtr<Thing> thing = new Thing;
            thing->SetObjectID(sqlite3_column_int(select, 0));
            // Skips the four bytes of length that StoredForm put in front: 20 stored bytes give
            // 16. A shorter value leaves the thing empty.
            if (size >= 4)
                thing->bytes.assign(data + 4, data + size);
            loaded.push_back(thing);
        }
        // The statement is finalized before its connection is closed, and both come before the
        // count is checked, so the early return below leaves nothing open.
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (static_cast<int>(loaded.size()) != count) {
            state.SkipWithError("not every row loaded");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SqliteOpenAndLoadEveryObject)->Arg(100000)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

void BM_SqliteChangeOneObjectAndSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool wal = state.range(1) != 0;
    const std::string path = Folder().File("peer-save-" + std::to_string(count) + (wal ? "-wal" : "") + ".db");
    // Clears the log and journal of an earlier call as well, which must not meet the fresh copy
    // written next.
    RemovePeer(path);
    WriteAll(path, ReadAll(PeerFileOf(count, wal)));
    sqlite3* db = OpenPeer(path, wal);
    sqlite3_stmt* update = nullptr;
    if (!db || sqlite3_prepare_v2(db, "UPDATE objects SET data = ? WHERE id = ?", -1, &update, nullptr) != SQLITE_OK) {
        state.SkipWithError("peer open failed");
        // Serves both failures: a connection whose statement could not be prepared, and a null
        // one, for which the close does nothing.
        sqlite3_close(db);
        return;
    }
    Thing thing;
    uint8_t fill = 0;
    for (auto _ : state) {
        thing.bytes = Pattern(16, ++fill);
        const std::vector<uint8_t> form = StoredForm(thing);
        sqlite3_bind_blob(update, 1, form.data(), static_cast<int>(form.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, count / 2);
        // With no BEGIN, each update is a transaction of its own, committed by the time the step
        // reports done. That commit is what stands against Save in the store's benchmark.
        if (sqlite3_step(update) != SQLITE_DONE) {
            state.SkipWithError("peer update failed");
            // Leaves by break, so that the statement and the connection are still released below.
            break;
        }
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteChangeOneObjectAndSave)->ArgNames({"objects", "wal"})->Args({1000, 0})->Args({100000, 0})
    ->Args({100000, 1})->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

#endif

// Prints the runs as usual and keeps their times for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only measured runs without an error; means and other aggregates are left out. With
    // repetitions the name is the same, so the last one's time stays. Times are in the unit of
    // each benchmark, so a ratio means something only because all of them here use milliseconds.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the first run whose name begins with name (-1: none).
    double TimeOf(const std::string& name) const
    {
        // The library adds settings such as the warm-up time to a run's name, so a full match
        // would fail. The slash test keeps sizes apart: a name ending in /1000 matches when the
        // end or a slash follows, but not /10000, where the next character is 0.
        for (const auto& [run, time] : times)
            if (run.compare(0, name.size(), name) == 0 && (run.size() == name.size() || run[name.size()] == '/'))
                return time;
        return -1;
    }
    void Ratio(const char* what, const std::string& ours, const std::string& peer, double target) const
    {
        const double a = TimeOf(ours);
        const double b = TimeOf(peer);
        // A run that was filtered out or failed has the time -1, and its row is then left out. The
        // test on the divisor also keeps out zero.
        if (a < 0 || b <= 0)
            return;
        const double ratio = a / b;
        // A target of 0 means that there is none, and only the ratio is printed. With 3 ms against
        // 2 ms and a target of 2.0, the row shows 1.50x and "met".
        if (target > 0)
            std::printf("%-56s %7.2fx  (target <= %.1fx: %s)\n", what, ratio, target, ratio <= target ? "met" : "missed");
        else
            std::printf("%-56s %7.2fx\n", what, ratio);
    }
    std::map<std::string, double> times;
};

} // namespace

// Written out instead of using BENCHMARK_MAIN, because the reporter must outlive the run to give
// its times to the ratios. Initialize takes the options it knows out of argv, so whatever remains
// is reported as an error.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of this run:\n");
    // These strings have to follow the registrations exactly, since a name that matches no run
    // drops its row without a message. This row and the next ask whether saving one change stays
    // within twice the time when the store is 100 and 1,000 times larger.
    reporter.Ratio("change one and save, 100,000 against 1,000 objects", "BM_ChangeOneObjectAndSave/100000",
                   "BM_ChangeOneObjectAndSave/1000", 2.0);
    reporter.Ratio("change one and save, 1,000,000 against 1,000 objects", "BM_ChangeOneObjectAndSave/1000000",
                   "BM_ChangeOneObjectAndSave/1000", 2.0);
#ifdef HALBERD_HAVE_SQLITE3
    // Benchmarks registered with ArgNames carry the argument names in the run's name, hence
    // objects: and wal: here, while those with a plain Arg have just the number.
    reporter.Ratio("create and save against SQLite (rollback journal)", "BM_CreateAndSave/100000",
                   "BM_SqliteCreateAndSave/objects:100000/wal:0", 2.0);
    reporter.Ratio("open and load against SQLite", "BM_OpenAndLoadEveryObject/100000",
                   "BM_SqliteOpenAndLoadEveryObject/100000", 1.5);
    reporter.Ratio("change one and save against SQLite (rollback journal)", "BM_ChangeOneObjectAndSave/100000",
                   "BM_SqliteChangeOneObjectAndSave/objects:100000/wal:0", 3.0);
    reporter.Ratio("change one and save against SQLite (write-ahead log)", "BM_ChangeOneObjectAndSave/100000",
                   "BM_SqliteChangeOneObjectAndSave/objects:100000/wal:1", 0);
#else
    std::printf("(SQLite is not installed: the peer rows are left out)\n");
#endif
    benchmark::Shutdown();
    return 0;
}
