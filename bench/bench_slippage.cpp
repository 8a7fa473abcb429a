// The slippage estimator on the sample ground: a task of the lowest of five
// echelons slips by more than any plan's slack, so the estimate climbs every
// plan (40 tasks each) to the top, is written back and the four units above
// re-plan with a scripted doctrine; and the crib of a phase of 40 tasks.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/scheduling/ScenPlanSlippage.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;

constexpr int kEchelons = 5;
constexpr int kTasksPerPlan = 40;

// A copy of the four times of one task, taken before any estimate has changed them.
struct Times {
    CPodPtr<ScenTask> task;
    ZRDateTime start;
    ZRDateTime end;
    ZRDateTime hHour;
    ZRDateTime startAt;
};

// Builds the plans from the top down. Each pass makes one plan, and its first task goes to the
// unit of the next echelon and becomes the task that the next plan hangs under.
struct Chain {
    Chain() : w(planworld::PlanningWorld::Ground::kSample)
    {
        const P at = planworld::place::kBase;
        const uint32_t now = w.Now().GetMinutes();
        ScenRealForce* unit = w.Unit(w.types.brigadeHQ, nullptr, at);
        ScenTask* boss = nullptr;
        for (int e = 0; e < kEchelons; ++e) {
            ScenMissionPlan* plan = nullptr;
            // Only the top plan has no task above it, so it alone gets its mission from a set-up
            // with explicit times.
            if (boss) {
                plan = scentest::AddSubordinatePlan(*boss);
            } else {
                scentest::MissionSetup setup;
                setup.taskType = kTaskDefend;
                setup.location = planworld::place::kObjective;
                setup.startMinute = now;
                setup.endMinute = now + 600;
                plan = scentest::AddMissionPlan(*scentest::AddOpPlan(w.Db(), unit), setup);
            }
            plans.emplace_back(plan);
            // The next echelon carries out the first task. Every plan's tasks
            // end with its deadline: no slack anywhere.
            ScenRealForce* next = e + 1 < kEchelons ? w.Unit(w.types.battalionHQ, unit, at) : nullptr;
            if (next)
                scentest::AddOpPlan(w.Db(), next);
            // Deadlines shrink by 10 minutes an echelon: 600, 590, 580, 570 and 560 minutes from
            // now. The order task ends 10 minutes before its own plan, at 590 in the top one,
            // which is exactly the deadline of the plan below.
            const uint32_t end = now + 600 - 10 * e;
            for (int t = 0; t < kTasksPerPlan; ++t) {
                // The lowest echelon has no unit below it, so all 40 of its tasks stay with the
                // unit itself.
                const bool order = t == 0 && next;
                ScenTask* task = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskUnspecified, now + 5 + t,
                                                       order ? end - 10 : end, w.GroupOf({order ? next : unit}));
                Keep(task);
                if (order)
                    boss = task;
                // The last task of the lowest plan is the one to be delayed. It starts 44 minutes
                // from now and ends at 560.
                if (!next && t == kTasksPerPlan - 1)
                    delayed = task;
            }
            if (next)
                unit = next;
        }
        // These tasks come with the plan and not from the loop above, so they are saved
        // separately. Both must exist, as Keep reads their times without a check.
        for (const CPodPtr<ScenMissionPlan>& plan : plans)
            for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()})
                Keep(task);
    }

    // The values must follow the field order of Times. All four times have the same type, so a
    // swapped pair would still compile and Restore would write it to the wrong field.
    void Keep(ScenTask* task) { saved.push_back({task, task->GetStartTime(), task->GetEndTime(), task->GetHHourTime(),
                                                 task->GetStartAtTime()}); }

    // The re-plans send orders down the chain; the next estimate would see
    // them pending and slip nothing.
    void Restore()
    {
        for (const CPodPtr<ScenMissionPlan>& plan : plans) {
            // A plan without an operational plan or without a force has no events to look through
            // and is passed over.
            ScenRealForce* unit = plan->GetOpPlan() ? plan->GetOpPlan()->GetForce() : nullptr;
            if (!unit)
                continue;
            // The orders are collected first and cancelled afterwards, so that the unit's event
            // list is not being walked while Cancel may change it. Events of other types are left
            // alone.
            std::vector<ScenEvent*> orders;
            for (const CPodIDPtr<ScenEvent>& entry : unit->GetEvents())
                if (dynamic_cast<ScenReceiveOrdersEvent*>(entry.Get()))
                    orders.push_back(entry.Get());
            for (ScenEvent* event : orders)
                event->Cancel();
        }
        // Without this the times written by one iteration would be the start of the next, and the
        // delays would add up.
        for (const Times& t : saved) {
            t.task->SetStartTime(t.start);
            t.task->SetEndTime(t.end);
            t.task->SetHHourTime(t.hHour);
            t.task->SetStartAtTime(t.startAt);
        }
    }

    // Declared first, so it is built before and destroyed after the plans, saved tasks and
    // doctrine that work with its objects.
    planworld::PlanningWorld w;
    std::vector<CPodPtr<ScenMissionPlan>> plans;
    std::vector<Times> saved;
    ScenTask* delayed = nullptr;
    // No line here calls the doctrine; it only has to exist. As a member initialiser it is in
    // place before the constructor's body builds the plans, and it lives as long as they do.
    scentest::ScriptedPlanDoctrine doctrine{kTaskDefend};
};

void SlipUpFiveEchelons(benchmark::State& state)
{
    Chain c;
    ScenRealForce* bottom = c.delayed->GetForce();
    size_t climbed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Runs with the timer paused, so the clean-up is not measured. On the first pass it writes
        // back the times the tasks already have.
        c.Restore();
        state.ResumeTiming();
        // New records for every iteration, so that no estimate starts from an earlier one.
        SlippageRecords records;
        ScenPlanSlippage* slippage = bottom->GetPlanSlippage();
        // The task ends at 560, so a delay of 120 minutes points to 680, beyond even the top
        // plan's deadline of 600. The next two calls depend on a slip above zero and on the
        // records filled here, so their order is fixed.
        const ZRDuration slip = slippage->SlipTask(c.delayed, ZRDuration(120), records);
        if (slip.GetMinutes() > 0) {
            slippage->EstimateTimes(records, bottom);
            slippage->ApplyEstimatedTimes(c.delayed->GetMissionPlan(), records);
        }
        climbed = records.size();
        benchmark::DoNotOptimize(slip);
    }
    // Shows how far the climb went, 5 when it reached the top. A smaller figure means that the
    // time covers less work.
    state.counters["plans"] = double(climbed);
}
BENCHMARK(SlipUpFiveEchelons)->Unit(benchmark::kMillisecond);

// A task waiting on 39 running tasks of the same plan: the phase tracks 40.
struct Phase {
    Phase() : w(planworld::PlanningWorld::Ground::kSample)
    {
        const uint32_t now = w.Now().GetMinutes();
        hq = w.Unit(w.types.battalionHQ, nullptr, planworld::place::kBase);
        ScenRealForce* company = w.Unit(w.types.rifleCompany, hq, planworld::place::kBase);
        ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), hq);
        scentest::MissionSetup setup;
        setup.taskType = kTaskDefend;
        setup.location = planworld::place::kObjective;
        setup.startMinute = now;
        setup.endMinute = now + 900;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        task = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskUnspecified, now + 300, now + 600,
                                     w.GroupOf({company}));
        // These 39 tasks start 2 to 78 minutes from now and end at 101 to 139, so all of them run
        // together between 78 and 101. The waiting task starts at 300, which leaves 161 minutes
        // after the last one ends, more than the 120 asked for below.
        for (int t = 1; t < kTasksPerPlan; ++t) {
            ScenTask* before = scentest::AddPlanTask(*plan, kTaskDefend, kPlanTaskUnspecified, now + 2 * t,
                                                     now + 100 + t, w.GroupOf({company}));
            // The link is entered on both tasks, so that it can be followed in either direction.
            before->AddFollowingTask(task);
            task->AddPrecedingTask(before);
        }
    }

    planworld::PlanningWorld w;
    ScenRealForce* hq = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
};

// The estimated times are not applied here, so the plan needs no restoring between iterations as
// it does in the slip benchmark.
void CribFortyTaskPhase(benchmark::State& state)
{
    Phase p;
    size_t tracked = 0;
    for (auto _ : state) {
        SlippageRecords records;
        const ZRDuration crib = p.hq->GetPlanSlippage()->CribTask(p.task, ZRDuration(120), records, p.hq);
        // The check for empty records keeps the index valid when the crib records nothing; the
        // counter then shows 0 instead of the expected 40.
        tracked = records.empty() ? 0 : records[0].phases[0].taskRecords.size();
        benchmark::DoNotOptimize(crib);
    }
    state.counters["tracked"] = double(tracked);
}
BENCHMARK(CribFortyTaskPhase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
