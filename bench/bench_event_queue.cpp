// A minute of task steps: 5,000 units in march columns of 20 bind a one-minute
// task event each, which is scheduled among 20,000 pending events; then the game
// loop takes them from the front and processes and cancels each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "estab/EstabRegistration.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenTaskEvent.h"

namespace {

constexpr int kColumns = 250;
constexpr int kColumnLength = 20;
constexpr int kPending = 20000;

// A move step that does nothing of its own: the bench measures the queue and
// the event base around it.
class StepEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS_NUMBER(StepEvent, 198)

public:
    int GetTypeCode() const override { return 9; }
    CPodFloat GetExertionFactor() const override { return CPodFloat(); }
    void ExecuteStep() override {}
};

// A pending event of some other kind, due later.
class LaterEvent : public ScenEvent {
    POD_DECLARE_CLASS_NUMBER(LaterEvent, 199)

public:
    int GetTypeCode() const override { return 15; }
    void Process() override {}
};

const CPodClass& StepEvent::StaticClass()
{
    static CPodClassImp<StepEvent, CPodFactoryImp<StepEvent>> record(ScenTaskEvent::StaticClassNumber(),
                                                                     CPodClassRegistry::Get());
    return record;
}

const CPodClass& LaterEvent::StaticClass()
{
    static CPodClassImp<LaterEvent, CPodFactoryImp<LaterEvent>> record(ScenEvent::StaticClassNumber(),
                                                                       CPodClassRegistry::Get());
    return record;
}

struct Column {
    std::vector<ScenRealForce*> units;
    std::vector<ScenTask*> tasks;
};

struct Scenario {
    Scenario()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        RegisterMapClasses();
        RegisterScenarioClasses();
        StepEvent::StaticClass();
        LaterEvent::StaticClass();
        path = (std::filesystem::temp_directory_path() / ("bench-queue-" + std::to_string(getpid()) + ".hbs"))
                   .string();
        database = std::make_unique<CPodDatabase>();
        database->Create(path.c_str(), 163, 128);
        root = new ScenScenario();
        database->Add(root);
        root->SetStartTime(ZRDateTime(now));
        root->SetEndTime(ZRDateTime(now + 100000));
        root->SetCurrentTime(ZRDateTime(now));

        for (int c = 0; c < kColumns; ++c)
            columns.push_back(MakeColumn());

        std::mt19937 rng(1944);
        std::uniform_int_distribution<uint32_t> minute(2, 120);
        for (int i = 0; i < kPending; ++i) {
            auto* event = new LaterEvent();
            database->Add(event);
            event->SetTime(ZRDateTime(now + minute(rng)));
            root->ScheduleEvent(event);
        }
    }
    ~Scenario()
    {
        database.reset();
        std::remove(path.c_str());
    }

    template <class T>
    T* Add(T* object)
    {
        database->Add(object);
        return object;
    }

    // Twenty units in a road column behind their headquarters' move task, each
    // on a move task of its own that names its sub-group.
    Column MakeColumn()
    {
        Column column;
        for (int i = 0; i < kColumnLength; ++i) {
            auto* unit = Add(new ScenRealForce());
            unit->SetStatus(ScenBaseForce::kStatusOnMap);
            unit->SetPersonnel(30);
            auto* group = Add(new ScenForceGroup());
            group->SetRootForce(unit);
            auto* task = Add(new ScenTask());
            task->SetForceGroup(group);
            task->SetType(kTaskMove);
            unit->SetCurrentTaskRef(task);
            column.units.push_back(unit);
            column.tasks.push_back(task);
        }
        auto* formation = Add(new ScenForceFormation());
        formation->SetType(kFormationRoadColumn);
        formation->SetTask(column.tasks[0]);
        column.tasks[0]->SetFormation(formation);
        for (int i = 1; i < kColumnLength; ++i) {
            auto* subGroup = Add(new ScenFormationSubGroup());
            subGroup->SetRootForce(column.units[size_t(i)]);
            subGroup->SetRole(i == 1 ? kRoleAdvanceGuard : kRoleLineFiller);
            subGroup->SetFormation(formation);
            formation->AddSubGroup(subGroup);
            column.tasks[size_t(i)]->SetFormationSubGroup(subGroup);
        }
        formation->BuildColumnOrder();
        return column;
    }

    uint32_t now = 100000;
    std::string path;
    std::unique_ptr<CPodDatabase> database;
    ScenScenario* root = nullptr;
    std::vector<Column> columns;
};

// Creates, binds and schedules the minute's steps, then runs them as the game
// loop does.
void BM_TaskStepMinute(benchmark::State& state)
{
    Scenario s;
    const ZRDateTime due(s.now + 1);
    size_t processed = 0;
    for (auto _ : state) {
        s.root->SetCurrentTime(ZRDateTime(s.now));
        for (const Column& column : s.columns) {
            for (size_t i = 0; i < column.units.size(); ++i) {
                auto* event = new StepEvent();
                s.database->Add(event);
                event->BindToTask(column.tasks[i]);
                event->SetUnitAhead(column.units[i]->GetUnitAhead());
                s.root->ScheduleEvent(event);
            }
        }
        s.root->SetCurrentTime(due);
        const ScenScenario& root = *s.root;
        while (!root.GetEventList().empty()) {
            CPtr<ScenEvent> front(root.GetEventList().front().GetEvent());
            if (front->GetTime() > due)
                break;
            front->SetBeingProcessed(1);
            front->Process();
            front->Cancel();
            ++processed;
        }
    }
    state.counters["processed"] = benchmark::Counter(double(processed), benchmark::Counter::kAvgIterations);
    state.counters["pending"] = double(s.root->GetEventList().size());
}
BENCHMARK(BM_TaskStepMinute)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
