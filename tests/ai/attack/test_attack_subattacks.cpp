// An attack by subordinate headquarters: the count and its draw, the
// reserve's priority, the coordination draw, the tasks shared among options
// one draw each, the fit of the operation's end and the times handed down,
// and whole operations of one and two headquarters and at a fixed
// forming-up point.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AttackFixture.h"
#include "AttackWorld.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskAnalysis.h"

namespace {

using attacktest::AttackWorld;
using attacktest::NthDraw;
using P = ZRPoint<int32_t>;

// Whether the call took exactly the given number of draws after seeding.
template <class F>
bool Draws(int seed, int n, F call)
{
    // Seeding must come right before the call. If the call takes n draws, the next number is draw
    // n + 1; for n = 0 it is the very first.
    ZRRandom::SetSeed(seed);
    call();
    const CPodFloat next = ZRRandom::Draw();
    return next == NthDraw(seed, n + 1);
}

TEST(SubAttacks, TheCountHoldsBackAShareForAHighPriorityReserve)
{
    struct Case {
        int count;
        double reserve;
        bool halved;
        std::set<int> results;
        int draws;
    };
    // At reserve priority 5.0 half of the sub-attacks are held back. Of five that is 2.5, rounded
    // at random to 2 or 3, which leaves 3 or 2; halving the share gives 1.25 and leaves 4 or 3.
    // Half of two is a whole 1, yet nothing is held back and no draw is taken.
    const std::vector<Case> cases{
        {1, 5.0, false, {1}, 0},    {2, 5.0, false, {2}, 0},
        {3, 1.0, false, {3}, 0},    // a sixth: less than one of three
        {5, 5.0, false, {2, 3}, 1}, // 5 - RoundRandomly(2.5)
        {5, 5.0, true, {3, 4}, 1},  // 5 - RoundRandomly(1.25)
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // Forty seeds are enough for both roundings to turn up, and comparing sets demands that
        // both do and that no other count appears.
        for (int seed = 1; seed <= 40; ++seed) {
            int n = 0;
            EXPECT_TRUE(Draws(seed, c.draws, [&] {
                n = PlanAttack::CountSubAttacks(c.count, CPodFloat(c.reserve), c.halved, false);
            })) << c.count;
            seen.insert(n);
        }
        EXPECT_EQ(seen, c.results) << c.count << " " << c.halved;
    }
    // A player-held headquarters halves the share as a fixed point does.
    std::set<int> held;
    for (int seed = 1; seed <= 40; ++seed) {
        ZRRandom::SetSeed(seed);
        held.insert(PlanAttack::CountSubAttacks(5, CPodFloat(5.0), false, true));
    }
    EXPECT_EQ(held, (std::set<int>{3, 4}));
}

TEST(SubAttacks, TheReserveEndsAtOrBelowEveryOtherTask)
{
    struct Case {
        double reserve;
        std::vector<double> others;
        double expected;
    };
    AttackWorld a;
    // A reserve of 5.0 drops to 0.8, just under the lowest other priority of 1.0, wherever that
    // one stands in the list. A reserve already below the others, or level with them, is left
    // alone.
    for (const Case& c : {Case{5.0, {2.0, 1.0}, 0.8}, Case{5.0, {1.0, 2.0}, 0.8}, Case{1.0, {2.0, 3.0}, 1.0},
                          Case{2.0, {2.0}, 2.0}}) {
        ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
        reserve->SetPriority(CPodFloat(c.reserve));
        // The reserve is in the list it is compared with, as it is in a real plan, so its own
        // priority must not count as one of the others.
        PlanAttack::TaskVector tasks{reserve};
        for (double p : c.others) {
            tasks.push_back(PlanAttack::CreateSubAttackTask(a.plan, a.subject, kTaskAttack));
            tasks.back()->SetPriority(CPodFloat(p));
        }
        PlanAttack::LowerReservePriority(reserve, tasks);
        // Priorities are fixed-point with 4096 raw units to 1.0, so 0.8 can only be matched
        // approximately.
        EXPECT_NEAR(reserve->GetPriority().GetRaw() / 4096.0, c.expected, 0.01) << c.reserve;
    }
}

TEST(SubAttacks, ASetHHourCoordinatesWithoutADrawAndOtherwiseOneDrawDecides)
{
    AttackWorld a(true);
    PlanAttack::HQVector subs{a.w.battalions[0], a.w.battalions[1]};
    a.mission->SetHHourTime(a.mission->GetStartTime() + ZRDuration(60));
    bool coordinated = false;
    EXPECT_TRUE(Draws(9, 0, [&] { coordinated = PlanAttack::DecideCoordinatedAttack(a.plan, subs); }));
    EXPECT_TRUE(coordinated);

    // No H hour, a weak ratio and a timid commander: only the two battalions
    // within 2000 m of the objective make an immediate attack likelier, to 0.55.
    a.mission->SetHHourTime(a.mission->GetStartTime());
    // Confirms the distance that the expected 0.55 depends on; if the battalions were placed
    // farther off, this would fail here instead of in the draws below.
    for (const auto& sub : subs)
        ASSERT_LT(sub->GetLocation().DistanceTo(a.mission->GetLocation()), 2000);
    a.mission->GetAnalysis().SetForceRatio(CPodFloat(0.0));
    for (int seed = 1; seed <= 20; ++seed) {
        EXPECT_TRUE(Draws(seed, 1, [&] { coordinated = PlanAttack::DecideCoordinatedAttack(a.plan, subs); }));
        // A draw at or below 0.55 means an immediate attack, so coordination is the opposite case,
        // and a draw of exactly 0.55 does not coordinate.
        EXPECT_EQ(coordinated, !(NthDraw(seed, 1) <= CPodFloat(0.55))) << seed;
    }
}

TEST(SubAttacks, EveryTaskButTheReserveAndTheSoakOffTakesADrawAndTheFormingUpPoint)
{
    AttackWorld a(true);
    ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
    PlanAttack::TaskVector tasks{reserve};
    for (int i = 0; i < 3; ++i)
        tasks.push_back(PlanAttack::CreateSubAttackTask(a.plan, a.subject, kTaskAttack));
    ScenTask* soakOff = tasks[1];
    PlanAttack::OptionVector options(1);
    const P fup(1800, 1500);
    options[0].SetFupLocation(fup);
    // Four tasks go in and two draws are taken, one each for tasks[2] and tasks[3]. With a single
    // option the draw cannot change the outcome, but it is still taken.
    EXPECT_TRUE(Draws(4, 2, [&] { PlanAttack::AssignTasksToOptions(a.plan, options, tasks, reserve, soakOff); }));
    ASSERT_EQ(options[0].GetTasks().size(), 2u);
    EXPECT_EQ(options[0].GetTasks()[0].Get(), tasks[2]);
    EXPECT_EQ(options[0].GetTasks()[1].Get(), tasks[3]);
    // The option's forming-up point is copied to the tasks it receives. The soak-off goes
    // elsewhere and must not pick it up.
    EXPECT_TRUE(tasks[2]->GetFUPPoint() == fup);
    EXPECT_FALSE(soakOff->GetFUPPoint() == fup);

    // Only the soak-off is left: no draw, and no option gets a task.
    PlanAttack::OptionVector empty(1);
    const PlanAttack::TaskVector onlySoakOff{reserve, soakOff};
    EXPECT_TRUE(Draws(4, 0, [&] { PlanAttack::AssignTasksToOptions(a.plan, empty, onlySoakOff, reserve, soakOff); }));
    EXPECT_TRUE(empty[0].GetTasks().empty());
}

TEST(SubAttacks, TheExpectedEndIsFittedWithinTheScenarioAndTheObjective)
{
    AttackWorld a(true);
    const ZRDateTime now = a.w.Now();
    a.w.Root().SetEndTime(now + ZRDuration(900));
    a.objective->SetEndTime(now + ZRDuration(600));
    // Read back from the scenario, so that the checks below use the limit it actually holds.
    const ZRDateTime scenarioEnd = a.w.Root().GetEndTime();
    struct Case {
        uint32_t e;    // minutes from now
        uint32_t end;  // the mission's end, minutes from now
        int result;
        uint32_t after; // the end afterwards
    };
    // The objective is the brigade's own: no assigner takes an overrun.
    for (const Case& c : {Case{400, 500, 0, 500}, Case{550, 500, 0, 550}, Case{600, 500, 0, 600},
                          Case{601, 500, 4, 600}, Case{900, 500, 4, 600}, Case{901, 500, 4, 500}}) {
        ZRDateTime end = now + ZRDuration(c.end);
        EXPECT_EQ(PlanAttack::FitSubAttackEnd(a.plan, now + ZRDuration(c.e), end), c.result) << c.e;
        // When the expected end lies past the scenario's end, only the result is checked.
        if (c.result == 0 || c.e <= scenarioEnd.GetMinutes() - now.GetMinutes()) {
            EXPECT_EQ(end, now + ZRDuration(c.after)) << c.e;
        }
    }
    // Exactly the scenario's end is accepted once the objective reaches it.
    a.objective->SetEndTime(scenarioEnd);
    ZRDateTime end = now + ZRDuration(500);
    EXPECT_EQ(PlanAttack::FitSubAttackEnd(a.plan, scenarioEnd, end), 0);
    EXPECT_EQ(end, scenarioEnd);
    // One minute past the scenario's end is refused even though the objective reaches that end.
    EXPECT_EQ(PlanAttack::FitSubAttackEnd(a.plan, scenarioEnd + ZRDuration(1), end), 4);
}

TEST(SubAttacks, TheTimesGoToEveryTaskWithThePendingHHourOnlyForTheAttacks)
{
    AttackWorld a(true);
    const ZRDateTime now = a.w.Now();
    ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
    ScenTask* attack = PlanAttack::CreateSubAttackTask(a.plan, a.subject, kTaskAttack);
    const PlanAttack::TaskVector tasks{reserve, attack};
    const ZRDateTime start = now + ZRDuration(1), startAt = now + ZRDuration(20), hHour = now + ZRDuration(90),
                     end = now + ZRDuration(300);
    for (const bool pending : {true, false}) {
        // The mission's own H hour of 60 only says whether one is pending; the value handed down
        // is the hHour argument, 90. Without a pending one the attack gets its start time, which
        // stands for no H hour. The reserve gets its start time either way.
        a.mission->SetHHourTime(pending ? now + ZRDuration(60) : a.mission->GetStartTime());
        PlanAttack::SetSubAttackTimes(start, startAt, hHour, end, tasks, a.mission);
        for (ScenTask* task : tasks) {
            EXPECT_EQ(task->GetStartTime(), start);
            EXPECT_EQ(task->GetStartAtTime(), startAt);
            EXPECT_EQ(task->GetEndTime(), end);
        }
        EXPECT_EQ(attack->GetHHourTime(), pending ? hHour : start);
        EXPECT_EQ(reserve->GetHHourTime(), start);
    }
}

TEST(SubAttacks, OneSubHeadquartersGetsTheOneSubAttackAtTopPriority)
{
    AttackWorld a(true);
    ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
    PlanAttack::TaskVector tasks{reserve};
    ScenForceGroup group;
    // The planner receives a local group filled from the plan's main group, which has to happen
    // before the call.
    a.plan->GetMainForceGroup()->CopyTo(group);
    const PlanAttack::HQVector subs{a.w.battalions[1]};
    bool hasty = false;
    ZRRandom::SetSeed(12);
    ASSERT_EQ(PlanAttack::PlanSubAttacks(a.plan, tasks, group, reserve, subs, hasty, nullptr, nullptr, false), 0);
    ASSERT_EQ(tasks.size(), 2u);
    ScenTask* sub = tasks[1];
    EXPECT_EQ(sub->GetPlanTaskType(), kPlanTaskAttack);
    EXPECT_EQ(sub->GetPriority(), CPodFloat(5.0));
    EXPECT_NE(sub->GetForce(), nullptr);
    // The attack must be given to a force other than a.subject, the one the other tests use when
    // they create a sub-attack.
    EXPECT_NE(sub->GetForce(), a.subject);
    EXPECT_TRUE(sub->GetLocation() == a.mission->GetLocation());
}

TEST(SubAttacks, AFixedFormingUpPointTakesEveryAttackAndTheComputedHHour)
{
    AttackWorld a(true, 900);
    const P fup(1800, 1550);
    a.mission->SetFUPPoint(fup);
    ScenTask* reserve = PlanAttack::CreateReserveTask(a.plan, false);
    PlanAttack::TaskVector tasks{reserve};
    ScenForceGroup group;
    a.plan->GetMainForceGroup()->CopyTo(group);
    const PlanAttack::HQVector subs{a.w.battalions[0], a.w.battalions[1]};
    bool hasty = false;
    ZRRandom::SetSeed(12);
    // The test sets the forming-up point but no H hour, so the one checked at the end comes from
    // this call.
    ASSERT_EQ(PlanAttack::PlanSubAttacks(a.plan, tasks, group, reserve, subs, hasty, nullptr, nullptr, false), 0);
    int attacks = 0;
    for (ScenTask* task : tasks) {
        // The reserve stays in the list after planning and has to be skipped; what remains is one
        // attack for each of the two battalions.
        if (task == reserve)
            continue;
        ++attacks;
        EXPECT_EQ(task->GetType(), kTaskAttack) << "no soak-off with a fixed point";
        EXPECT_FALSE(task->GetFUPPoint() == P::Null());
        // The attacks and the mission must agree on the H hour and the end, so both are compared
        // with the mission's values after planning, not with fixed minutes.
        EXPECT_EQ(task->GetHHourTime(), a.mission->GetHHourTime());
        EXPECT_EQ(task->GetEndTime(), a.mission->GetEndTime());
    }
    EXPECT_EQ(attacks, 2);
    EXPECT_TRUE(a.mission->IsHHourSet());
}

} // namespace
