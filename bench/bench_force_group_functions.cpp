// The planner's splits of a 1,000-unit group on the generated 40 x 40 km map:
// by reachability of a destination within a reasonable range, the merges of
// the groups unfit to fight included, and the isolated units of the group.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/plans/PlanForceGroupSplits.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderForces.h"

namespace {

using planworld::P;
using scentest::FixedDraw;

constexpr int32_t kMapSize = 40000;
constexpr int kBattalions = 111;
constexpr int kCompanies = 8;
constexpr int32_t kRange = 2000;
const P kDestination(kMapSize / 2, kMapSize / 2);

// A headquarters over 111 battalions of eight companies each, each battalion
// around a point of its own; a tenth of the companies refuel (their groups
// cannot fight alone), every seventh is a tank company and every 25th a
// static battery (isolated on a Defend task).
struct Division {
    Division() : w(planworld::PlanningWorld::Ground::kGenerated, kMapSize)
    {
        FixedDraw draw(1944);
        top = w.Unit(w.types.brigadeHQ, nullptr, kDestination);
        int n = 0;
        for (int b = 0; b < kBattalions; ++b) {
            const P centre(2000 + draw.Below(kMapSize - 4000), 2000 + draw.Below(kMapSize - 4000));
            ScenRealForce* battalion = w.Unit(w.types.battalionHQ, top, centre);
            for (int c = 0; c < kCompanies; ++c, ++n) {
                const P at = centre + P(draw.Below(3000) - 1500, draw.Below(3000) - 1500);
                EstabForce* type = n % 25 == 11 ? w.types.fortressBattery
                                   : n % 7 == 0 ? w.estab.alliedArmour
                                                : w.types.rifleCompany;
                ScenRealForce* company = w.Unit(type, battalion, at);
                if (n % 10 == 3)
                    company->SetReactionStatus(ScenRealForce::kReactionRefueling);
            }
        }
        group = w.GroupOf(top);
    }

    planworld::PlanningWorld w;
    ScenRealForce* top = nullptr;
    ScenForceGroup* group = nullptr;
};

Division& TheDivision()
{
    static Division* division = new Division();
    return *division;
}

void BM_SplitByReachability(benchmark::State& state)
{
    Division& d = TheDivision();
    const std::vector<CPodPtr<ScenRealForce>> leftOut;
    size_t groups = 0;
    for (auto _ : state) {
        ForceGroupVector reachable, bridgeReachable, unreachable;
        SplitForceByReachabilityAndReasonableRange(*d.group, kDestination, kRange, leftOut, reachable,
                                                   bridgeReachable, unreachable, nullptr);
        groups = reachable.size() + unreachable.size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["units"] = d.group->GetNodeCount();
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_SplitByReachability)->Unit(benchmark::kMillisecond);

void BM_DetermineIsolatedFGs(benchmark::State& state)
{
    Division& d = TheDivision();
    size_t groups = 0;
    for (auto _ : state) {
        ForceGroupVector isolated;
        DetermineIsolatedFGs(*d.group, isolated, d.top->GetLocation(), kDestination, nullptr, kTaskDefend, 0);
        groups = isolated.size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["isolated"] = double(groups);
}
BENCHMARK(BM_DetermineIsolatedFGs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
