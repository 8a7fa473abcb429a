// Operation and mission plans: the rebuild of a division headquarters'
// current force group at a re-plan, and a side's plans and tasks stored and
// read back through a memory archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "session/game/GNMemoryNetArchive.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"

namespace {

constexpr uint32_t kNow = 1200;
constexpr uint32_t kEnd = 5000;

struct World {
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    CPtr<ScenScenario> scenario;
    scentest::LargeSide side;

    explicit World(int units)
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(db);
        scenario = new ScenScenario();
        db.Add(scenario);
        scenario->SetStartTime(ZRDateTime(kNow - 100));
        scenario->SetEndTime(ZRDateTime(kEnd));
        scenario->SetCurrentTime(ZRDateTime(kNow));
        side = scentest::BuildLargeSide(db, estab, units, 1944);
    }

    // The unit's direct subordinates.
    static std::vector<ScenRealForce*> Below(ScenRealForce* unit)
    {
        std::vector<ScenRealForce*> below;
        for (const auto& sub : unit->GetSubordinates())
            if (ScenRealForce* force = sub.Get())
                below.push_back(force);
        return below;
    }
};

// A division headquarters over 300 units with twelve current plans that
// share out its command, as the plan builder divides a headquarters' forces
// between its missions: six planned for subordinates with their whole
// commands, six of its own that employ two commands each in running tasks and
// hold more without a task; a few commands stay idle.
void BM_RebuildCurrentForceGroup300(benchmark::State& state)
{
    World world(300);
    ScenRealForce* top = world.side.top;
    ScenOpPlan* opPlan = scentest::AddOpPlan(world.db, top);
    std::vector<ScenRealForce*> commands = World::Below(top);
    // The largest commands go to the subordinates' plans.
    const auto size = [&](ScenRealForce* unit) { return opPlan->GetForceGroup()->FindNode(unit)->CountForces(); };
    std::stable_sort(commands.begin(), commands.end(),
                     [&](ScenRealForce* a, ScenRealForce* b) { return size(a) > size(b); });
    size_t next = 0;
    for (int i = 0; i < 6 && next < commands.size(); ++i) {
        scentest::MissionSetup setup;
        setup.subject = commands[next++];
        scentest::AddMissionPlan(*opPlan, setup);
    }
    std::vector<ScenMissionPlan*> own;
    for (int i = 0; i < 6; ++i) {
        ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan, {kTaskDefend, {2000, 2000}, kNow - 10, kEnd - 10});
        plan->GetTotalForceGroup()->SetRootForce(top);
        own.push_back(plan);
    }
    // The rest round the own plans, the first two of each with a task; every
    // twentieth left idle.
    for (size_t k = 0; next < commands.size(); ++next, ++k) {
        if (k % 20 == 19)
            continue;
        ScenMissionPlan* plan = own[k % own.size()];
        ScenForceGroup command;
        opPlan->GetForceGroup()->CopySubTreeTo(commands[next], command);
        plan->GetTotalForceGroup()->GraftGroup(top, command);
        if (k / own.size() < 2) {
            ScenForceGroup* group = new ScenForceGroup();
            world.db.Add(group);
            command.CopyTo(*group);
            scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskMainDefend, kNow - 10, kEnd - 10, group, kTaskCurrent);
        }
    }
    if (opPlan->CountCurrent() != 12)
        state.SkipWithError("not twelve current plans");
    for (auto _ : state) {
        opPlan->RebuildCurrentForceGroup();
        benchmark::DoNotOptimize(opPlan->GetCurrentForceGroup()->GetNodeCount());
    }
    if (!opPlan->GetCurrentForceGroup()->HasSameForces(*opPlan->GetForceGroup()))
        state.SkipWithError("the rebuild lost forces");
    state.counters["units"] = static_cast<double>(opPlan->GetForceGroup()->GetNodeCount());
    state.counters["commands"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_RebuildCurrentForceGroup300)->Unit(benchmark::kMicrosecond);

// 1,000 op plans, 5,000 mission plans and their 20,000 tasks (objective,
// mission and two plan tasks each) written to a memory archive and read back.
void BM_StoreAndLoadPlans(benchmark::State& state)
{
    World world(1000);
    std::vector<CPodPersistent*> objects;
    for (ScenRealForce* unit : world.side.units) {
        ScenOpPlan* opPlan = scentest::AddOpPlan(world.db, unit);
        objects.push_back(opPlan);
        for (int i = 0; i < 5; ++i) {
            ScenMissionPlan* plan = scentest::AddMissionPlan(*opPlan);
            scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskMove, kNow, kNow + 60);
            scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskMainDefend, kNow + 60, kEnd - 10);
            objects.push_back(plan);
            objects.push_back(plan->GetObjectiveTask());
            objects.push_back(plan->GetMissionTask());
            for (const CPodIDPtr<ScenTask>& task : plan->GetPlanTasks())
                objects.push_back(task.Get());
        }
    }
    std::vector<CPtr<CPodPersistent>> copies;
    for (CPodPersistent* object : objects)
        copies.emplace_back(object->GetClass().Create());
    size_t bytesStored = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        {
            GNMemoryOutputNetWriteArchive out(bytes, 163);
            for (CPodPersistent* object : objects)
                out.TransferObject(*object, &world.db);
        }
        GNMemoryInputNetReadArchive in(bytes, 163);
        for (CPtr<CPodPersistent>& copy : copies)
            in.TransferObject(*copy, &world.db);
        bytesStored = bytes.size();
        benchmark::DoNotOptimize(copies.back().Get());
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["bytes"] = static_cast<double>(bytesStored);
}
BENCHMARK(BM_StoreAndLoadPlans)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
