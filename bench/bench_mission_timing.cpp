// Mission timing: the daylight level of a battalion's chain of five scored
// missions, each away from the unit so that its route is searched, on the
// generated 100 x 100 km map; and the nightfall check of every headquarters of
// the bundled demo scaled to a thousand units, after its first hour of play.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "app/documents/GameEventThread.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"

#include "support/ScaledDemo.h"

namespace {

using planworld::P;

// The plans are linked in order and only the first is asked for its level. Everything is built
// before the loop, so the time is that of the assessment alone.
void BM_DaylightLevelOfAChainOfFivePlans(benchmark::State& state)
{
    planworld::PlanningWorld w(planworld::PlanningWorld::Ground::kGenerated, 100000);
    ScenRealForce* hq = w.Unit(w.types.battalionHQ, nullptr, P(20000, 20000));
    for (int c = 0; c < 3; ++c)
        w.Unit(w.types.rifleCompany, hq, P(20000 + 200 * c, 20300));
    ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), hq);
    // The plan gets its own copy of the headquarters' group, taken after the companies were added.
    w.GroupOf(hq)->CopyTo(*opPlan->GetForceGroup());
    const uint32_t now = w.Now().GetMinutes();
    std::vector<ScenMissionPlan*> plans;
    for (int n = 0; n < 5; ++n) {
        // The objectives lead away from the unit at (20000, 20000), from (26000, 22000) for the
        // first plan to (50000, 34000) for the fifth, so none of them is where the unit stands.
        const P at(26000 + 6000 * n, 22000 + 3000 * n);
        ScenTask* stake = scentest::AddSideTask(*w.allies, kTaskDefend, hq, at, now + 600 * n, now + 600 * n,
                                                now + 600 * (n + 1));
        scentest::ObjectiveSetup points;
        points.completionPoints = 10;
        scentest::AddObjective(*w.allies, *stake, points);
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.boss = stake;
        setup.location = at;
        // The plans follow each other without a gap in slots of 600 minutes: the third (n = 2)
        // runs from now + 1200 to now + 1800, where the fourth starts.
        setup.startMinute = now + 600 * n;
        setup.endMinute = now + 600 * (n + 1);
        // Just the first plan is current; the later ones wait as future plans.
        setup.status = n == 0 ? ScenMissionPlan::kCurrent : ScenMissionPlan::kFuture;
        plans.push_back(scentest::AddMissionPlan(*opPlan, setup));
        // The first plan has no predecessor, so linking starts with the second.
        if (n > 0)
            scentest::ChainPlans(*plans[n - 1], *plans[n]);
    }
    int level = 0;
    for (auto _ : state) {
        bool changed = false;
        level = plans.front()->AssessDaylightLevel(changed, ZRDateTime(0));
        benchmark::DoNotOptimize(level);
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_DaylightLevelOfAChainOfFivePlans)->Unit(benchmark::kMillisecond);

// Every current mission plan of every unit that commands others, assessed as
// the nightfall check does.
void BM_NightfallCheckOfEveryHeadquartersOfAThousandUnits(benchmark::State& state)
{
    // The X's are replaced in place by mkdtemp, which is why the template is a writable string;
    // afterwards it holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = pattern + "/Valmoro1000.hbs";
    int copies = 1;
    if (!scaleddemo::BuildScaledDemo(path, copies)) {
        state.SkipWithError("the demo's source, map and establishment are built by the content target");
        // This early return skips the removal at the end of the function, so the folder is removed
        // here as well.
        std::filesystem::remove_all(pattern);
        return;
    }
    {
        // The inner block ends the driver and then the opened game before the folder holding the
        // scenario file is removed.
        scentest::OpeningOptions options;
        options.programFolder = HALBERD_PROGRAM_DIR;
        options.seed = 1944;
        scentest::OpenedGame game(path, options);
        scaleddemo::GiveOrders(game, copies);
        GameEventThread driver;
        driver.Start();
        // Plays up to 60 minutes, fewer if the driver reports that it cannot go on.
        for (int minute = 0; minute < 60 && driver.RunMinute(); ++minute) {
        }
        // Collected ahead of the loop so that the walk through the database is not timed. The
        // plain pointers are used only while no further minute is played.
        std::vector<ScenMissionPlan*> plans;
        int headquarters = 0;
        for (CPodClassIterator<ScenRealForce> it(game.Database()); !it.AtEnd(); it.Next()) {
            ScenRealForce* unit = it.Current();
            const ScenOpPlan* opPlan = unit->GetOpPlan();
            if (!opPlan || unit->GetSubordinates().empty())
                continue;
            // Counted before its plans are looked at, so a headquarters without a current plan is
            // in this figure but adds nothing to the plans.
            ++headquarters;
            // An empty reference, a plan that is not current and one lacking its objective or
            // mission task are all passed over, so the timed loop needs no checks.
            for (const CPodIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
                if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == ScenMissionPlan::kCurrent &&
                                                         plan->GetObjectiveTask() && plan->GetMissionTask())
                    plans.push_back(plan);
        }
        for (auto _ : state) {
            // One flag serves all plans of a pass; its value is not used.
            bool changed = false;
            for (ScenMissionPlan* plan : plans)
                benchmark::DoNotOptimize(plan->AssessDaylightLevel(changed, ZRDateTime(0)));
        }
        state.counters["headquarters"] = headquarters;
        // An iteration covers all the plans together, so the time for one plan is the reported
        // time divided by this counter.
        state.counters["plans"] = double(plans.size());
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_NightfallCheckOfEveryHeadquartersOfAThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
