// The scenario's event list under a game's load: 10,000 pending events, and per
// game minute 2,000 taken from the front and 2,000 scheduled, most of them later
// than everything queued. And the unit query of the fire doctrine over 1,000
// on-map units.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "estab/EstabRegistration.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenTaskEvent.h"

namespace {

// A task event without a unit ahead: placed by time and ordering value alone.
class BenchEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS_NUMBER(BenchEvent, 197)

public:
    int GetTypeCode() const override { return 9; }
    // Left empty because no event is carried out here: events are only scheduled, cancelled or
    // removed.
    void Process() override {}
    CPodFloat GetExertionFactor() const override { return CPodFloat(); }
    void ExecuteStep() override {}
};

const CPodClass& BenchEvent::StaticClass()
{
    // The static record is built at the first call, and later calls return the same one. It names
    // its parent by class number.
    static CPodClassImp<BenchEvent, CPodFactoryImp<BenchEvent>> record(ScenTaskEvent::StaticClassNumber(),
                                                                     CPodClassRegistry::Get());
    return record;
}

constexpr int kPending = 10000;
constexpr int kPerMinute = 2000;
constexpr int kMinutesQueued = kPending / kPerMinute;

struct Scenario {
    Scenario()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        RegisterMapClasses();
        RegisterScenarioClasses();
        // Called for its effect, not its result: it sets up the class record before any BenchEvent
        // is added to a database. It follows the scenario classes, to which the parent class
        // belongs.
        BenchEvent::StaticClass();
        // The process id keeps two benchmark runs at the same time from writing to the same file.
        path = (std::filesystem::temp_directory_path() / ("bench-events-" + std::to_string(getpid()) + ".hbs"))
                   .string();
        database = std::make_unique<CPodDatabase>();
        database->Create(path.c_str(), 163, 128);
        root = new ScenScenario();
        database->Add(root);
    }
    ~Scenario()
    {
        // The database is let go before its file is deleted, and root must not be used after this.
        database.reset();
        std::remove(path.c_str());
    }

    std::string path;
    std::unique_ptr<CPodDatabase> database;
    ScenScenario* root = nullptr;
};

// Makes one event and queues it. Time and ordering value decide its place in the list, so both are
// set before ScheduleEvent is called.
void Schedule(Scenario& s, uint32_t minute, int32_t orderingRaw)
{
    auto* event = new BenchEvent();
    s.database->Add(event);
    event->SetOrderingValue(CPodFloat::FromRaw(orderingRaw));
    event->SetTime(ZRDateTime(minute));
    s.root->ScheduleEvent(event);
}

// One game minute: the minute's events leave from the front, new ones come in.
// Nine in ten are due after everything queued; one in ten lands at a random
// place in the last queued minute.
void BM_EventListMinute(benchmark::State& state)
{
    Scenario s;
    std::mt19937 rng(1944);
    // The evenly queued events carry the even values 0 to 3,998. A draw from 0 to 4,095 therefore
    // lands among them, between two neighbours if odd, or now and then behind them all.
    std::uniform_int_distribution<int32_t> anyValue(0, 4095);
    uint32_t now = 100000;
    // Fills five minutes, 100000 to 100004, with 2,000 events each. Within a minute the values
    // rise, so every one of these is queued at the end.
    for (int m = 0; m < kMinutesQueued; ++m)
        for (int i = 0; i < kPerMinute; ++i)
            Schedule(s, now + uint32_t(m), i * 2);
    for (auto _ : state) {
        const ScenScenario& root = *s.root;
        // Reads the front anew each time and counts on Cancel taking the event off the list;
        // otherwise the same event would be cancelled over and over.
        for (int i = 0; i < kPerMinute; ++i)
            root.GetEventList().front().GetEvent()->Cancel();
        // One minute past the last one queued: 100005 in the first pass. Each pass puts 1,800
        // events there and 200 into the minute before, 2,000 in all, so the list returns to 10,000
        // after every pass.
        const uint32_t late = now + kMinutesQueued;
        for (int i = 0; i < kPerMinute; ++i) {
            if (i % 10 == 9)
                Schedule(s, late - 1, anyValue(rng));
            else
                Schedule(s, late, i * 2);
        }
        ++now;
    }
    state.counters["pending"] = double(s.root->GetEventList().size());
}
BENCHMARK(BM_EventListMinute)->Unit(benchmark::kMicrosecond);

// The list operations alone: events already made and added to the database.
void BM_EventListMinuteListOnly(benchmark::State& state)
{
    Scenario s;
    std::mt19937 rng(1944);
    std::uniform_int_distribution<int32_t> anyValue(0, 4095);
    uint32_t now = 100000;
    for (int m = 0; m < kMinutesQueued; ++m)
        for (int i = 0; i < kPerMinute; ++i)
            Schedule(s, now + uint32_t(m), i * 2);
    std::vector<CPtr<BenchEvent>> fresh;
    for (auto _ : state) {
        // Making the events, adding them to the database and dropping the last pass's references
        // all happen with the clock stopped. Only the removals and the scheduling are timed.
        state.PauseTiming();
        const uint32_t late = now + kMinutesQueued;
        fresh.clear();
        for (int i = 0; i < kPerMinute; ++i) {
            auto* event = new BenchEvent();
            s.database->Add(event);
            // The seed and the order of draws match BM_EventListMinute, so both benchmarks queue
            // the same sequence of times and values and their figures can be compared.
            event->SetOrderingValue(CPodFloat::FromRaw(i % 10 == 9 ? anyValue(rng) : i * 2));
            event->SetTime(ZRDateTime(i % 10 == 9 ? late - 1 : late));
            fresh.emplace_back(event);
        }
        state.ResumeTiming();
        const ScenScenario& root = *s.root;
        // Uses RemoveEvent directly where the other benchmark goes through Cancel, so the cost of
        // cancelling stays out of the figure.
        for (int i = 0; i < kPerMinute; ++i)
            s.root->RemoveEvent(root.GetEventList().front().GetEvent());
        for (const CPtr<BenchEvent>& event : fresh)
            s.root->ScheduleEvent(event.Get());
        ++now;
    }
}
BENCHMARK(BM_EventListMinuteListOnly)->Unit(benchmark::kMicrosecond);

void BM_FindUnitsNear(benchmark::State& state)
{
    Scenario s;
    // The fixed seed gives the same 1,000 positions, and then the same series of query points, in
    // every run.
    std::mt19937 rng(1066);
    std::uniform_int_distribution<int32_t> at(0, 49999);
    for (int i = 0; i < 1000; ++i) {
        auto* unit = new ScenRealForce();
        s.database->Add(unit);
        unit->SetStatus(0);
        unit->SetLocation(ZRPoint<int32_t>(at(rng), at(rng)));
    }
    std::vector<CPodPtr<ScenRealForce>> near;
    size_t found = 0;
    for (auto _ : state) {
        // Emptied before each query, so that its size counts this query alone. The vector keeps
        // its capacity, so later passes seldom need to allocate.
        near.clear();
        s.root->FindUnitsNear(ZRPoint<int32_t>(at(rng), at(rng)), 3000, near);
        found += near.size();
    }
    // kAvgIterations divides the sum by the number of passes, so the counter shows the units found
    // per query.
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindUnitsNear)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
