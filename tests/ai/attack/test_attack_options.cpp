// Working out attack options on the planners' world: the set-piece options
// with their forming-up points and timings, the direct and fixed-FUP ones.
#include <gtest/gtest.h>

#include <cstdio>

#include "ai/attack/PlanAttack.h"
#include "ai/attack/PlanAttackSupport.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"
#include "support/ScriptedPlanDoctrine.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// The first battalion's attack on the objective, its own order.
struct OptionsWorld {
    // Gives the first battalion a 600 minute attack on the objective. An operation plan the
    // battalion already has is used again, and one is added only if there is none.
    explicit OptionsWorld(PlanningWorld::Ground ground = PlanningWorld::Ground::kSample) : w(ground)
    {
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = place::kObjective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        // The H hour starts out equal to the start time. Tests that need a real H hour set their
        // own afterwards.
        mission->SetHHourTime(mission->GetStartTime());
        mission->SetMoveRate(1);
    }
    // Start and Deadline are worked out on each call, so they follow later changes to the clock or
    // to the mission's end.
    ZRDateTime Start() { return w.Now() + ZRDuration(1); }
    ZRDateTime Deadline() { return mission->GetEndTime(); }

    PlanningWorld w;
    // Plain pointers filled in by the constructor and not freed here.
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

// Counts the random draws made since the generator was seeded with this seed. It takes the next
// value and replays the sequence until that value turns up: after two draws the next value is the
// third, found at n = 2. The generator is left reseeded and part way through, so callers must seed
// again before any step that depends on it.
int OptionsDrawsSince(int seed)
{
    // This has to be drawn before the reseeding, which would lose the place reached in the
    // sequence.
    const CPodFloat next = ZRRandom::Draw();
    ZRRandom::SetSeed(seed);
    for (int n = 0; n < 400; ++n)
        if (ZRRandom::Draw() == next)
            return n;
    // No match within 400 values: more draws were made than can be counted here, or the seed is
    // not the one the caller used.
    return -1;
}

// What one evaluation leaves behind: its result code, the number of draws it made and the three
// options it filled in.
struct Evaluated {
    int result = 0;
    int draws = 0;
    std::vector<AttackOption> options = std::vector<AttackOption>(3);
};

Evaluated Evaluate(OptionsWorld& a, int seed)
{
    Evaluated e;
    const ForceGroupValues& values = *a.mission->GetForceGroupValues();
    const int32_t reach = PlanAttack::GetDirectAttackReach(a.mission->GetForce(), values, a.mission->GetLocation());
    // Seeded only after the force values and the reach are known, so any draw made for those does
    // not count. The counting must follow the evaluation directly for the same reason.
    ZRRandom::SetSeed(seed);
    e.result = PlanAttack::EvaluateSetPieceOptions(a.plan, e.options, reach, a.Start(), a.Deadline(), CPodFloat(0.67));
    e.draws = OptionsDrawsSince(seed);
    return e;
}

// Fixes exact results for seed 777, so a change in a route, a timing or the number and order of
// draws shows up here. An extra draw matters even when the options look right, because it shifts
// the random values for whatever is planned next.
TEST(AttackOptions, SetPieceEvaluationAndScoringKeepTheirResultsAndDraws)
{
    // The figures were taken with the base's one-minute reorganisation.
    scentest::ScriptedPlanDoctrine reorg(kTaskReorg);
    OptionsWorld a;
    Evaluated e = Evaluate(a, 777);
    ASSERT_EQ(e.result, 0);
    // The mission's performance rating draws once, one threatened FUP point once.
    EXPECT_EQ(e.draws, 2);
    const uint32_t deadline = a.Deadline().GetMinutes();
    struct Golden {
        int routeType;
        P fup;
        uint32_t advance, assault, total;
        int32_t beforeDeadline;
    } const golden[3] = {{4, P(1650, 1550), 52, 15, 68, 14}, {3, P(1650, 1450), 53, 18, 72, 17},
                         {3, P(1650, 1650), 53, 18, 72, 17}};
    for (int i = 0; i < 3; ++i) {
        const AttackOption& o = e.options[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(o.GetIndex(), i);
        EXPECT_FALSE(o.IsRejected());
        EXPECT_EQ(o.GetRouteType(), golden[i].routeType);
        EXPECT_EQ(o.GetFupLocation(), golden[i].fup);
        EXPECT_EQ(o.GetAdvanceDuration(), ZRDuration(golden[i].advance));
        EXPECT_EQ(o.GetAssaultDuration(), ZRDuration(golden[i].assault));
        EXPECT_EQ(o.GetTotalDuration(), ZRDuration(golden[i].total));
        // Timed back from the deadline: the assault ends on it.
        EXPECT_EQ(o.GetHHour(), ZRDateTime(deadline + 1) - o.GetAssaultDuration());
        EXPECT_EQ(o.GetFupArrival(), o.GetHHour() - o.GetFupDuration());
        EXPECT_EQ(o.GetAdvanceStart(), o.GetFupArrival() - o.GetAdvanceDuration() - o.GetPreparationDuration());
        // The FUP splits the route: the assault starts and the advance ends on it.
        EXPECT_EQ(o.GetAssaultRoute().GetPoints().front(), o.GetFupLocation());
        EXPECT_EQ(o.GetAdvanceRoute().GetPoints().back(), o.GetFupLocation());
        // The forming-up point is counted in both halves, so together they hold one point more
        // than the full route.
        EXPECT_EQ(o.GetAssaultRoute().GetPointCount() + o.GetAdvanceRoute().GetPointCount(),
                  o.GetFullRoute().GetPointCount() + 1);
    }
    // The same seed gives the same options.
    OptionsWorld b;
    Evaluated again = Evaluate(b, 777);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.options[size_t(i)].GetFupLocation(), e.options[size_t(i)].GetFupLocation());

    ZRRandom::SetSeed(778);
    PlanAttack::ScoreOptions(a.plan, e.options, *a.mission->GetForceGroupValues());
    // Scoring has a fixed number of draws as well, counted from its own seed.
    EXPECT_EQ(OptionsDrawsSince(778), 15);
    const int32_t scores[3] = {2014, 3228, 3816};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.options[size_t(i)].GetScore().GetRaw(), scores[i]) << i;
    PlanAttack::SortOptions(e.options);
    // The highest raw score, 3816, belongs to index 2, so that option must come first after
    // sorting.
    EXPECT_EQ(e.options[0].GetIndex(), 2);
}

// Here the real reorganisation doctrine is used, unlike in the test above. A full halt of 60
// minutes would give about 40 at rate 1 and about 20 at rate 0.
TEST(AttackOptions, TheFupHaltIsTheRealReorganisationAtTheAttacksRate)
{
    // Two thirds of a full reorganisation at the normal rate, one third at Max.
    const struct {
        int moveRate;
        double share;
    } cases[] = {{1, 0.67}, {0, 0.33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveRate);
        OptionsWorld a;
        a.mission->SetMoveRate(c.moveRate);
        PlanDoctrine* reorg = PlanDoctrine::GetForUnitTaskType(kTaskReorg, a.mission->GetForce()->GetEstabForce());
        ASSERT_NE(reorg, nullptr);
        bool flag = true;
        const ZRDuration full =
            reorg->GetTaskDuration(flag, a.mission, 2, 2, kPlanTaskFUPReorg, a.mission->GetForceGroupValues(), nullptr);
        // The full time has to be long enough for the two shares to stand apart. At 21 minutes
        // they are about 14 and 7, well beyond the one minute allowed for rounding below.
        ASSERT_GT(full, ZRDuration(20));
        Evaluated e = Evaluate(a, 777);
        AttackOption direct;
        // The same 0.67 is passed at both rates, so the smaller share at rate 0 comes from the
        // mission's move rate and not from this argument.
        PlanAttack::EvaluateDirectOption(a.plan, direct, a.Start(), a.Deadline(), CPodFloat(0.67));
        for (const AttackOption& o : {e.options[0], e.options[1], e.options[2], direct})
            EXPECT_NEAR(double(o.GetFupDuration().GetMinutes()), full.GetMinutes() * c.share, 1.0);
    }
}

// Both ends of the range for cutting a route are tried on copies of the first option, so the
// second half starts from the untouched original.
TEST(AttackOptions, AFupOnTheRoutesFirstPointLeavesNoAdvance)
{
    OptionsWorld a;
    Evaluated e = Evaluate(a, 777);
    AttackOption option = e.options[0];
    // With the cut at the first point the whole route becomes the assault and the advance has no
    // length, exposure or duration. Its start then falls on the arrival at the forming-up point.
    option.SetFupLocation(option.GetFullRoute().GetPoints().front());
    PlanAttack::TimeOptionPhases(a.plan, option, a.Deadline(), CPodFloat(1.0));
    EXPECT_FALSE(option.IsRejected());
    EXPECT_EQ(option.GetAssaultRoute().GetPointCount(), option.GetFullRoute().GetPointCount());
    EXPECT_EQ(option.GetAdvanceDuration(), ZRDuration(0));
    EXPECT_EQ(option.GetAdvanceExposure(), 0);
    EXPECT_EQ(option.GetAdvanceStart(), option.GetFupArrival());
    // However short the way, an assault is given at least 15 minutes.
    EXPECT_GE(option.GetAssaultDuration(), ZRDuration(15));

    // Without a passable FUP there is no route to cut: no valid route.
    AttackOption none = e.options[0];
    none.SetFupLocation(ZRPoint<int32_t>::Null());
    PlanAttack::TimeOptionPhases(a.plan, none, a.Deadline(), CPodFloat(1.0));
    EXPECT_TRUE(none.IsRejected());
    EXPECT_EQ(none.GetReason(), 5);
}

// Candidates are tried from the point before the route's last one back towards the start. The
// number of draws tells how many of them were threatened.
TEST(AttackOptions, OnlyThreatenedFupCandidatesDrawAndAHugeThreatDoesNotWrap)
{
    OptionsWorld a;
    Evaluated e = Evaluate(a, 777);
    AttackOption option = e.options[0];
    ScenRealForce* force = a.mission->GetForce();
    const ForceGroupValues& values = *a.mission->GetForceGroupValues();
    const int n = option.GetFullRoute().GetPointCount();

    // No threat anywhere: the first candidate walked is taken, with no draw.
    ZRRandom::SetSeed(5);
    PlanAttack::ChooseFormingUpPoint(force, option, values, 100, CPodFloat(0.01), 300, ZRDuration(60), 0, 1);
    EXPECT_EQ(OptionsDrawsSince(5), 0);
    // The route's points run from 0 to n - 1, so n - 2 is the last one before the end, and a clear
    // one there is taken at once.
    EXPECT_EQ(option.GetFupLocation(), option.GetFullRoute().GetPoints()[size_t(n - 2)]);

    // Heavy fire cover everywhere: every passable candidate draws once and
    // none passes, so the lowest point is taken with its threat held whole.
    ScenSideIntel* intel = force->GetSideIntel();
    uint16_t* cover = intel->GetLayer(ScenSideIntel::kEnemyAPerCover);
    ASSERT_NE(cover, nullptr);
    // Fills the layer cell by cell until the index gives a location outside the grid. 60000 still
    // fits the 16-bit cells.
    for (int32_t i = 0; intel->IsInGrid(intel->GetCellLoc(i)); ++i)
        cover[i] = 60000;
    // The join index can be negative, in which case the walk goes down to the first point.
    const int lowest = std::max(0, option.GetFullRoute().GetStartJoinIndex());
    // Both ends are counted. With 10 points and a lowest index of 2 the walk covers 8 down to 2,
    // which is 7 candidates.
    const int candidates = n - 2 - lowest + 1;
    ZRRandom::SetSeed(5);
    PlanAttack::ChooseFormingUpPoint(force, option, values, 100, CPodFloat(0.01), 3000, ZRDuration(60), 0, 1);
    EXPECT_EQ(OptionsDrawsSince(5), candidates);
    const P chosen = option.GetFullRoute().GetPoints()[size_t(lowest)];
    EXPECT_EQ(option.GetFupLocation(), chosen);
    // The arguments 3000 and 60 minutes must match those given to ChooseFormingUpPoint, or the
    // threat would not be comparable with the stored exposure.
    const int64_t threat = PlanAttack::GetFupThreat(force, values, chosen, 3000, ZRDuration(60));
    EXPECT_GT(threat, 524287);
    // The threat is a 64-bit figure while the option stores 32 bits, so it is cut off at the
    // largest positive value and does not turn negative.
    EXPECT_EQ(option.GetFupExposure(), int32_t(std::min<int64_t>(threat, 0x7FFFFFFF)));
}

// With a depth of 200, for example, half of it times 1.5 gives 150. Armour at 6 km/h then reaches
// 150 + 100 + 1000 = 1250, armour at 6.1 reaches 1750 and men on foot 150 + 200 + 500 = 850.
TEST(AttackOptions, DirectReachByArmourSpeedAndWithoutEnemy)
{
    PlanningWorld w;
    ForceGroupValues armour;
    armour.personnel = 600;
    armour.afvCount = 100;
    armour.slowestSpeed[1] = CPodFloat(6.0);
    const P objective(2000, 2000);
    const int32_t atSix = PlanAttack::GetDirectAttackReach(nullptr, armour, objective);
    armour.slowestSpeed[1] = CPodFloat(6.1);
    EXPECT_EQ(PlanAttack::GetDirectAttackReach(nullptr, armour, objective) - atSix, 500);
    // The copy keeps the speed of 6.1. Only the lack of armoured vehicles makes it count as foot,
    // so the extra 500 for speed must not appear.
    ForceGroupValues foot = armour;
    foot.afvCount = 0;
    const int32_t onFoot = PlanAttack::GetDirectAttackReach(nullptr, foot, objective);
    // Without an enemy: 1.5 x half the depth of a Vee of two thirds of the
    // men, then the depth and 500 on foot, half the depth and 1000 for armour
    // at 6 km/h.
    const int32_t depth = w.Root().GetFormationEffects(8)->GetDepth(401, false); // 0.67 x 600 in fixed point
    ASSERT_GT(depth, 0);
    const int32_t r = CPodFloatToInt(CPodFloat(1.5) * (depth / 2));
    EXPECT_EQ(atSix, r + depth / 2 + 1000);
    EXPECT_EQ(onFoot, r + depth + 500);
}

TEST(AttackOptions, TheFanGoesBackAlongTheApproachThenToAlternateSides)
{
    const P objective(5000, 5000);
    const CPodFloat angle(0.0);
    // Tries 0 and 1 give the same point, straight back along the approach; the spread to the sides
    // begins with 2.
    EXPECT_EQ(PlanAttack::GetFanCandidate(objective, angle, 0), PlanAttack::GetFanCandidate(objective, angle, 1));
    const P back = PlanAttack::GetFanCandidate(objective, angle, 0);
    EXPECT_NEAR(objective.DistanceTo(back), 100, 1);
    for (int k = 2; k <= 20; ++k) {
        const P c = PlanAttack::GetFanCandidate(objective, angle, k);
        EXPECT_NEAR(objective.DistanceTo(c), 100, 2) << k;
        // Tries of even k lie on one side of the approach, odd on the other.
        const int64_t side = (back - objective).GetX() * int64_t((c - objective).GetY()) -
                             int64_t((back - objective).GetY()) * (c - objective).GetX();
        EXPECT_EQ(side > 0, k % 2 == 0) << k;
    }
}

// Three assaults with different limits: a direct one of at least 30 minutes, one from a fixed
// forming-up point of at least 15, and one whose H hour comes too late to fit in.
TEST(AttackOptions, DirectAndFixedFupAssaultsHaveTheirMinimums)
{
    OptionsWorld a;
    AttackOption direct;
    ASSERT_EQ(PlanAttack::EvaluateDirectOption(a.plan, direct, a.Start(), a.Deadline(), CPodFloat(0.67)), 0);
    EXPECT_GE(direct.GetAssaultDuration(), ZRDuration(30));
    // The total has no share for an advance: a direct attack consists of the halt and the assault.
    EXPECT_EQ(direct.GetTotalDuration(), direct.GetAssaultDuration() + direct.GetFupDuration());
    EXPECT_EQ(direct.GetFupArrival(), direct.GetHHour() - direct.GetFupDuration());

    // A fixed FUP beside the battalion, and an H hour 20 minutes before the
    // deadline: the assault is at least 15 minutes and fits the 21 left.
    const P fup = a.mission->GetForce()->GetLocation() + P(100, 0);
    a.mission->SetFUPPoint(fup);
    a.mission->SetHHourTime(a.Deadline() - ZRDuration(20));
    AttackOption fixed;
    ASSERT_EQ(PlanAttack::EvaluateFixedFupOption(a.plan, fixed, a.Start(), a.Deadline(), CPodFloat(0.67)), 0);
    EXPECT_GE(fixed.GetAssaultDuration(), ZRDuration(15));
    EXPECT_LE(fixed.GetAssaultDuration(), ZRDuration(21));
    EXPECT_EQ(fixed.GetHHour(), a.Deadline() - ZRDuration(20));

    // With the H hour on the deadline it lacks 31 minutes.
    a.mission->SetHHourTime(a.Deadline());
    AttackOption late;
    EXPECT_EQ(PlanAttack::EvaluateFixedFupOption(a.plan, late, a.Start(), a.Deadline(), CPodFloat(0.67)), 4);
    // The lack of time is reported by the return code together with the shortfall, and the option
    // itself is not marked as rejected. Code that looks only at IsRejected would miss it.
    EXPECT_EQ(late.GetTimeShortfall(), ZRDuration(31));
    EXPECT_FALSE(late.IsRejected());
}

// The start is fixed at one minute from now and the H hour at 400, so the advance and the halt
// share 399 minutes. If the advance took 60, the reorganisation would be stretched to 339.
TEST(AttackOptions, WithAPendingHHourTheFixedFupReorganisationLastsUntilIt)
{
    OptionsWorld a;
    // A FUP across the river, out of the battalion's reach.
    const P fup(2000, 1550);
    a.mission->SetFUPPoint(fup);
    const ZRDateTime hHour = a.w.Now() + ZRDuration(400);
    a.mission->SetHHourTime(hHour);
    // A precondition of the test: the H hour must still be to come and lie inside the mission's
    // 600 minutes, otherwise the halt would not be stretched to meet it.
    ASSERT_TRUE(a.mission->IsHHourPendingWithinTask());
    AttackOption option;
    ASSERT_EQ(PlanAttack::EvaluateFixedFupOption(a.plan, option, a.Start(), a.Deadline(), CPodFloat(0.67)), 0);
    EXPECT_GT(option.GetAdvanceDuration(), ZRDuration(0));
    EXPECT_EQ(option.GetHHour(), hHour);
    EXPECT_EQ(option.GetAdvanceStart(), a.Start());
    // The advance, then the reorganisation right up to the H hour.
    EXPECT_EQ(option.GetAdvanceStart() + option.GetAdvanceDuration() + option.GetFupDuration(), hHour);
    EXPECT_EQ(option.GetTotalDuration(), option.GetAssaultDuration() + option.GetFupDuration() +
                                             option.GetAdvanceDuration() + option.GetPreparationDuration());
}

// The two offsets fall on either side of the limit. 1800 by 2400 is exactly 3000, and 1800 by 2399
// is a little over 2999 and is cut to 2999.
TEST(AttackOptions, TheFirstOptionTakesTheShortestRouteUpTo2999)
{
    for (const int32_t dy : {2399, 2400}) {
        OptionsWorld a;
        const P from(300, 300);
        const P objective(300 + 1800, 300 + dy);
        a.mission->GetForce()->SetLocation(from);
        a.mission->SetLocation(objective);
        const int32_t distance = from.DistanceTo(objective);
        ASSERT_EQ(distance, dy == 2399 ? 2999 : 3000);
        std::vector<AttackOption> options(3);
        // The result code is ignored, since only the route type chosen for the first option
        // matters here.
        PlanAttack::EvaluateSetPieceOptions(a.plan, options, 600, a.Start(), a.Deadline(), CPodFloat(0.67));
        EXPECT_EQ(options[0].GetRouteType(), distance <= 2999 ? kRouteShortest : kRouteAvoidance) << distance;
    }
}

// Evaluates twice in one world with the same seed, before and after the other attack is added, so
// that the other attack is the only difference.
TEST(AttackOptions, OnlyTheFirstOptionIsRefusedForAnotherAttackInTheWay)
{
    OptionsWorld a;
    // The second battalion's attack stands on the first option's route, away
    // from the objective.
    Evaluated clear = Evaluate(a, 777);
    // A reference into the first result, which stays valid because the second evaluation fills a
    // separate one.
    const FPRouteOutput& route = clear.options[0].GetFullRoute();
    const P onRoute = route.GetPoints()[size_t(route.GetPointCount() / 2)];
    ScenTask* blocking = scentest::AddPlanTask(*a.w.mission, kTaskAttack, kPlanTaskAttack, a.w.Now().GetMinutes(),
                                               a.w.Now().GetMinutes() + 300, a.w.GroupOf(a.w.battalions[1]), 1);
    // The task is put on the middle point of the route before it joins the side's attacks, so it
    // is never listed there with another location.
    blocking->SetLocation(onRoute);
    a.w.allies->AddAttackTask(blocking);
    Evaluated e = Evaluate(a, 777);
    EXPECT_TRUE(e.options[0].IsRejected());
    EXPECT_EQ(e.options[0].GetReason(), 19);
    // The other options may still be refused for reasons of their own; only 19 is ruled out for
    // them.
    for (int i : {1, 2})
        EXPECT_NE(e.options[size_t(i)].GetReason(), 19) << i;
}

// The order of preference is 4, 5, 19, 6 and does not follow the size of the codes, since 19 goes
// before 6. The last case shows that one viable option is enough for the answer to be 0, whatever
// the others were refused for.
TEST(AttackOptions, LackOfTimeIsPreferredOverNoRouteOverInTheWayOverRiver)
{
    const struct {
        std::vector<int> reasons;
        int expected;
    } cases[] = {{{6, 19, 5}, 5}, {{6, 19, 4}, 4}, {{6, 19, 6}, 19}, {{6, 6, 6}, 6}, {{5, 0, 4}, 0}};
    for (const auto& c : cases) {
        std::vector<AttackOption> options(c.reasons.size());
        // A reason of 0 stands for a viable option, so Reject is not called for it at all.
        for (size_t i = 0; i < options.size(); ++i)
            if (c.reasons[i] != 0)
                options[i].Reject(c.reasons[i]);
        EXPECT_EQ(attackplan::PreferredRejection(options), c.expected);
    }
}

} // namespace
