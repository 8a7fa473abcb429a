// The order road through a generated corps: 500 units in five echelons take
// their side's orders at the start of play and pass them down to the
// companies, with a scripted doctrine that orders every subordinate to defend
// with its superior; and one re-plan of a division headquarters over twelve
// subordinates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "estab/EstabForce.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;

// Builds a tree of units from a list of fan-outs and times how orders travel down it. The
// constructor lays out the units, gives each an op plan and hooks a callback into the doctrine, so
// that a unit that plans creates tasks for its direct subordinates. A benchmark then gives the top
// unit a side task, has it receive orders and runs the events due. The map of subordinates ties
// this together: it tells the callback whom to order, and a unit with no entry counts as a
// company. The callback keeps the struct's address, so a Corps must stay where it was built.
struct Corps {
    // fanOut[e]: the units each unit of echelon e commands.
    explicit Corps(const std::vector<int>& fanOut) : w(planworld::PlanningWorld::Ground::kGenerated, 100000)
    {
        // Indexed by echelon, the top being 0. With fan-outs 4, 3, 4, 9 the four division
        // headquarters take index 1 and the 432 companies index 4; deeper echelons would stay at
        // the last type.
        std::vector<EstabForce*> types = {w.estab.alliedDivisionHQ, w.estab.alliedDivisionHQ, w.types.brigadeHQ,
                                          w.types.battalionHQ, w.types.rifleCompany};
        top = w.Unit(types[0], nullptr, P(50000, 50000));
        // The echelon built last: each pass hangs the next one below it, so a superior exists
        // before its subordinates.
        std::vector<ScenRealForce*> level{top};
        units.push_back(top);
        for (size_t e = 0; e < fanOut.size(); ++e) {
            std::vector<ScenRealForce*> next;
            for (ScenRealForce* superior : level)
                for (int n = 0; n < fanOut[e]; ++n) {
                    // Spread as a corps deploys: divisions 10 km apart, down to
                    // companies 300 m apart.
                    static constexpr int32_t kSpacing[] = {10000, 3500, 1000, 300};
                    const int32_t spacing = kSpacing[std::min<size_t>(e, 3)];
                    // Centres the row on the superior and sets it half a spacing further in y.
                    // Four divisions under a top at (50000, 50000) get x 35000, 45000, 55000 and
                    // 65000, all at y 55000.
                    const P at =
                        superior->GetLocation() + P(spacing * n - spacing * (fanOut[e] - 1) / 2, spacing / 2);
                    ScenRealForce* unit = w.Unit(types[std::min(e + 1, types.size() - 1)], superior, at);
                    // Units of the last echelon are added as values but never as keys, which is
                    // how they are told from headquarters later.
                    below[superior].push_back(unit);
                    next.push_back(unit);
                    units.push_back(unit);
                }
            level = next;
        }
        w.allies->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(top);
        // The map's movement regions are labelled once a game, on first use:
        // done here, so that the road is measured alone.
        if (MapTerrainTable* table = w.Root().GetTerrainTable())
            for (ScenRealForce* unit : units)
                for (int kind : {0, 1, 2})
                    if (MapMovementTable* grid = table->GetMovementGrid(unit->GetMovementClass(), kind))
                        grid->AreConnected(unit->GetLocation(), top->GetLocation());
        // A pass of its own once the tree is complete: a group copied while the units were being
        // made would lack the subordinates added afterwards.
        for (ScenRealForce* unit : units) {
            scentest::AddOpPlan(w.Db(), unit);
            w.GroupOf(unit)->CopyTo(*unit->GetOpPlan()->GetForceGroup());
        }
        doctrine.whilePlanning = [this](ScenMissionPlan& plan) {
            ScenRealForce* subject = plan.GetPlanSubject();
            const ScenTask* objective = plan.GetObjectiveTask();
            // Looked up with find because the index operator would insert an empty entry for a
            // company, which would then no longer be counted as one.
            auto it = below.find(subject);
            if (!objective || it == below.end())
                return;
            for (ScenRealForce* unit : it->second) {
                // The order takes its place and end from the superior's own objective but starts
                // at the current minute.
                ScenTask* order = subject->GetPlanScheduling()->CreateTask(unit, kTaskDefend, &plan, kTaskClassPlan);
                order->SetLocation(objective->GetLocation());
                order->SetStartTime(w.Now());
                order->SetEndTime(objective->GetEndTime());
                order->SetStatus(kTaskFuture);
            }
        };
    }

    // Every event due this minute, as the game loop runs them; the count.
    int RunThisMinute()
    {
        ScenScenario& root = w.Root();
        const ZRDateTime now = root.GetCurrentTime();
        int count = 0;
        for (;;) {
            // Read again on each pass, since an event may queue others for the same minute, which
            // are then run and counted too. Stopping at the first later event relies on the list
            // being in time order.
            const auto& list = static_cast<const ScenScenario&>(root).GetEventList();
            if (list.empty() || list.front().GetEvent()->GetTime() > now)
                return count;
            // Keeps a hold on the event while it is processed and cancelled, whatever the list
            // does with its own entry.
            CPtr<ScenEvent> front(list.front().GetEvent());
            front->SetBeingProcessed(1);
            front->Process();
            // The event has to be gone from the front of the list after this, or the next pass
            // would process it again.
            front->Cancel();
            ++count;
        }
    }

    planworld::PlanningWorld w;
    ScenRealForce* top = nullptr;
    std::vector<ScenRealForce*> units;
    std::map<const ScenRealForce*, std::vector<ScenRealForce*>> below;
    scentest::ScriptedPlanDoctrine doctrine{kTaskDefend};
};

// A company is a unit without subordinates in the map. It counts once, however many mission plans
// it has, as soon as one of them has a boss task; empty entries are passed over.
int CountPlannedCompanies(const Corps& corps)
{
    int planned = 0;
    for (const ScenRealForce* unit : corps.units)
        if (corps.below.find(unit) == corps.below.end())
            for (const CPodIDPtr<ScenMissionPlan>& entry : unit->GetOpPlan()->GetMissionPlans())
                if (entry.Get() && entry.Get()->GetBossTask()) {
                    ++planned;
                    break;
                }
    return planned;
}

// 1 + 4 + 12 + 48 + 432 = 497 units.
void BM_CorpsTakesSideOrdersDownToTheCompanies(benchmark::State& state)
{
    int events = 0;
    int planned = 0;
    size_t units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh corps for each pass, because taking orders leaves plans and events behind that
        // would make the next pass a different one.
        auto corps = std::make_unique<Corps>(std::vector<int>{4, 3, 4, 9});
        units = corps->units.size();
        const uint32_t start = corps->w.Now().GetMinutes();
        scentest::AddSideTask(*corps->w.allies, kTaskDefend, corps->top, P(56000, 52000), start, start,
                              start + 24 * 60)
            ->SetStatus(kTaskCurrent);
        state.ResumeTiming();
        // Starts the chain at the top unit; the events run next carry it to the lower echelons.
        corps->top->GetPlanScheduling()->ReceiveOrders(0, nullptr, nullptr, 0, 0, nullptr);
        events = corps->RunThisMinute();
        state.PauseTiming();
        planned = CountPlannedCompanies(*corps);
        // Destroyed while the clock is stopped, so that tearing down the units is not measured.
        corps.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = double(units);
    state.counters["ordersEvents"] = events;
    state.counters["companiesPlanned"] = planned;
}
BENCHMARK(BM_CorpsTakesSideOrdersDownToTheCompanies)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplanDivisionOverTwelveSubordinates(benchmark::State& state)
{
    // One corps serves all passes here: 13 units, the top one and its twelve direct subordinates.
    Corps corps(std::vector<int>{12});
    const uint32_t start = corps.w.Now().GetMinutes();
    scentest::AddSideTask(*corps.w.allies, kTaskDefend, corps.top, P(56000, 52000), start, start, start + 24 * 60)
        ->SetStatus(kTaskCurrent);
    ScenPlanScheduling& division = *corps.top->GetPlanScheduling();
    division.ReceiveOrders(0, nullptr, nullptr, 0, 0, nullptr);
    // Runs the first planning to its end before timing, so that the loop measures planning again
    // and not the first plan.
    corps.RunThisMinute();
    int result = 0;
    for (auto _ : state) {
        result = division.Replan(0, 1, false);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // The orders sent go, so that every pass sends the same.
        std::vector<CPtr<ScenEvent>> sent;
        // The events are gathered first and cancelled afterwards, so that the list does not change
        // while it is being walked.
        for (const auto& entry : static_cast<const ScenScenario&>(corps.w.Root()).GetEventList())
            if (entry.GetEvent()->GetTypeCode() == kEventReceiveOrders)
                sent.emplace_back(entry.GetEvent());
        for (const CPtr<ScenEvent>& event : sent)
            event->Cancel();
        state.ResumeTiming();
    }
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    division.GetCurrentMissionPlans(plans);
    state.counters["result"] = result;
    // Reads the first current plan after the last pass, or gives 0 when there is none.
    state.counters["planTasks"] = plans.empty() ? 0 : double(plans.front()->GetPlanTasks().size());
}
BENCHMARK(BM_ReplanDivisionOverTwelveSubordinates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
