// The reserve an attack holds back and the final reorganisation on the
// objective, on the planners' sample terrain.
#include <gtest/gtest.h>

#include "ai/attack/PlanAttack.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskAnalysis.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilder.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

struct ReserveWorld {
    explicit ReserveWorld(PlanningWorld::Ground ground = PlanningWorld::Ground::kSample,
                          const P& objective = place::kObjective)
        : w(ground)
    {
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = battalion->GetOpPlan() ? battalion->GetOpPlan() : scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = objective;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        mission = plan->GetMissionTask();
        mission->SetMoveRate(1);
    }
    std::vector<ScenRealForce*>& Companies() { return w.companies[0]; }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
};

TEST(AttackReserve, APriorityDoubledForASecureFollowUpAndTheReserveAtTheObjectiveTask)
{
    ReserveWorld r;
    ScenTask* plain = PlanAttack::CreateReserveTask(r.plan, false);
    ScenTask* follow = PlanAttack::CreateReserveTask(r.plan, true);
    ASSERT_TRUE(plain && follow);
    EXPECT_EQ(plain->GetPlanTaskType(), kPlanTaskReserve);
    EXPECT_EQ(plain->GetType(), kTaskDefend);
    EXPECT_EQ(plain->GetLocation(), r.w.battalions[0]->GetLocation());
    EXPECT_EQ(follow->GetLocation(), r.plan->GetObjectiveTask()->GetLocation());
    EXPECT_NEAR(follow->GetPriority().ToFloat(), 2 * plain->GetPriority().ToFloat(), 0.01);
    EXPECT_EQ(plain->GetEndTime(), r.mission->GetEndTime());
    EXPECT_EQ(plain->GetStartTime(), r.w.Now() + ZRDuration(1));
}

TEST(AttackReserve, AGivenFormingUpPointPutsTheReserveAFifthFartherOut)
{
    ReserveWorld r;
    r.mission->SetFUPPoint(place::kObjective + P(200, 100));
    const P p = PlanAttack::ChooseReserveLocation(r.plan, nullptr);
    // 1.2 is raw 4915, a shade under: 200 and 100 become 239 and 119.
    EXPECT_EQ(p, place::kObjective + P(239, 119));
}

// The battalion's reserve by its distance from the objective, on open
// generated ground: the ground there scales the nearest reserve distance to
// 473 m, the farthest is 2310 m (the planning distance) or 0.7 of the guns'
// shortest range when that is larger than the nearest, and the location
// search looks 300 m around the point chosen.
TEST(AttackReserve, TheReserveStandsByTheSubjectUnlessItIsTooCloseOrTooFar)
{
    enum Kind { kStays, kCloser, kFarther };
    struct Case {
        const char* name;
        int gunRange;  // the fire-support group's shortest range, 0 for none
        int deployment;
        int distance;
        Kind kind;
        int bound;  // kCloser: at most this far from the objective; kFarther: at least
    };
    const Case cases[] = {
        // A deployed subject of the group's own movement class keeps its
        // place unless the reserve must go nearer.
        {"deployed too close", 0, 2, 200, kStays, 0},
        {"deployed between", 0, 2, 1400, kStays, 0},
        {"beyond the farthest", 0, 2, 6000, kCloser, 2310 + 300},
        {"beyond the guns' reach", 2000, 2, 2000, kCloser, 1399 + 300},
        {"far beyond the guns' reach", 1430, 2, 6000, kCloser, 1000 + 300},
        // Undeployed, the search runs: too close it keeps the nearest
        // distance and half the reserve's depth (97 m) from the objective.
        {"undeployed too close", 0, 0, 200, kFarther, 473 + 48},
        {"undeployed at 400", 0, 0, 400, kFarther, 473 + 48},
        // Guns reaching 1000 m leave less than 600 m between the nearest and
        // the farthest distance: the nearest drops to 400 and 400 m is no
        // longer too close.
        {"nearest lowered to 400", 1430, 0, 400, kStays, 0},
    };
    const P objective(12000, 9000);
    for (const Case& c : cases) {
        ReserveWorld r(PlanningWorld::Ground::kGenerated, objective);
        ScenRealForce* subject = r.w.battalions[0];
        const P s = objective + P(c.distance, 0);
        subject->SetLocation(s);
        subject->SetDeployment(c.deployment);
        ScenForceGroup* guns = nullptr;
        if (c.gunRange != 0) {
            guns = r.w.GroupOf(r.w.battery);
            guns->GetValues()->minBombardRange = c.gunRange;
        }
        // The location search draws: from a seed of its own, and the
        // generator left as it was found.
        const int seed = ZRRandom::GetSeed();
        ZRRandom::SetSeed(4242);
        const P p = PlanAttack::ChooseReserveLocation(r.plan, guns);
        ZRRandom::SetSeed(seed);
        ASSERT_NE(p, P::Null()) << c.name;
        switch (c.kind) {
        case kStays: EXPECT_EQ(p, s) << c.name; break;
        case kCloser:
            EXPECT_LE(p.DistanceTo(objective), c.bound) << c.name;
            break;
        case kFarther:
            EXPECT_GE(p.DistanceTo(objective), c.bound) << c.name;
            break;
        }
    }
}

TEST(AttackReserve, TheReserveEndsAtTheMissionsEndOrAMinuteBeforeTheFinalReorganisation)
{
    ReserveWorld r;
    ScenTask* reserve = PlanAttack::CreateReserveTask(r.plan, false);
    ASSERT_NE(reserve, nullptr);
    PlanAttack::PlaceAndTimeReserve(r.plan, reserve, nullptr, true);
    EXPECT_EQ(reserve->GetEndTime(), r.mission->GetEndTime());
    ScenTask* reorg = PlanAttack::CreateFinalReorgTask(r.plan);
    ASSERT_NE(reorg, nullptr);
    EXPECT_EQ(reorg->GetPlanTaskType(), kPlanTaskFinalReorg);
    EXPECT_EQ(reorg->GetLocation(), place::kObjective);
    EXPECT_EQ(reorg->GetEndTime(), r.mission->GetEndTime());
    EXPECT_LT(reorg->GetStartTime(), reorg->GetEndTime());
    PlanAttack::PlaceAndTimeReserve(r.plan, reserve, reorg, true);
    EXPECT_EQ(reserve->GetEndTime(), reorg->GetStartTime() - ZRDuration(1));
}

TEST(AttackReserve, AnAdvanceToReserveOnlyWhenTheReserveIsOutOfReach)
{
    {
        ReserveWorld r;
        ScenTask* reserve = PlanAttack::CreateReserveTask(r.plan, false);
        reserve->SetLocation(r.w.battalions[0]->GetLocation() + P(50, 0));
        PlanAttack::PlaceAndTimeReserve(r.plan, reserve, nullptr, false);
        EXPECT_EQ(r.plan->FindPlanTask(kPlanTaskAdvanceToReserve, true), nullptr);
    }
    ReserveWorld r;
    ScenTask* reserve = PlanAttack::CreateReserveTask(r.plan, false);
    reserve->SetLocation(place::kWestBank);
    PlanAttack::PlaceAndTimeReserve(r.plan, reserve, nullptr, false);
    ScenTask* advance = r.plan->FindPlanTask(kPlanTaskAdvanceToReserve, true);
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(advance->GetType(), kTaskMove);
    EXPECT_EQ(advance->GetLocation(), reserve->GetLocation());
    EXPECT_FALSE(advance->GetRoutePoints().empty());
    EXPECT_EQ(advance->GetFormationType(), 1);
    EXPECT_EQ(reserve->GetStartTime(), advance->GetEndTime() + ZRDuration(1));
    EXPECT_EQ(reserve->GetStartAtTime(), advance->GetEndTime() + ZRDuration(1));
}

TEST(AttackReserve, SupportTasksRunToTheMissionsEnd)
{
    ReserveWorld r;
    ScenTask* firebase = scentest::AddPlanTask(*r.plan, kTaskDefend, kPlanTaskFirebase, r.w.Now().GetMinutes(),
                                               r.w.Now().GetMinutes() + 10, nullptr, kTaskFuture);
    ScenTask* other = scentest::AddPlanTask(*r.plan, kTaskDefend, kPlanTaskReserve, r.w.Now().GetMinutes(),
                                            r.w.Now().GetMinutes() + 10, nullptr, kTaskFuture);
    PlanAttack::ExtendSupportTasks(r.plan);
    EXPECT_EQ(firebase->GetEndTime(), r.mission->GetEndTime());
    EXPECT_EQ(other->GetEndTime(), r.w.Now() + ZRDuration(10));
}

struct Phases {
    std::vector<ScenTask*> tasks;
    ScenTask* assault = nullptr;
};

Phases PhaseTasks(ReserveWorld& r)
{
    Phases p;
    const uint32_t now = r.w.Now().GetMinutes();
    const auto add = [&](int type, int planType, const P& at) {
        ScenTask* task = scentest::AddPlanTask(*r.plan, type, planType, now, now + 300,
                                               scentest::AddForceGroupOf(r.w.Db(), {r.w.battalions[0]}));
        task->SetLocation(at);
        task->SetPriority(CPodFloat(1.0));
        p.tasks.push_back(task);
        return task;
    };
    add(kTaskDefend, kPlanTaskReserve, place::kFirstBattalion);
    add(kTaskMove, kPlanTaskAdvanceToFUP, place::kBrigadeHQ);
    add(kTaskReorg, kPlanTaskFUPReorg, place::kBrigadeHQ);
    p.assault = add(kTaskAssault, kPlanTaskAssault, place::kObjective);
    return p;
}

TEST(AttackReserve, ASingleUnitGoesWholeToTheAssaultWithoutAnAllocation)
{
    ReserveWorld r;
    Phases p = PhaseTasks(r);
    ScenForceGroup* attack = r.w.GroupOf({r.Companies()[0]});
    PlanAttack::AllocatePhaseForces(r.plan, p.tasks, *attack, false, false);
    for (ScenTask* task : p.tasks)
        EXPECT_EQ(task->GetForceGroup()->HasRootForce(), task == p.assault);
    EXPECT_EQ(p.assault->GetForceGroup()->GetRootForce(), r.Companies()[0]);
}

TEST(AttackReserve, AnAttackGroupIsSharedAmongThePhaseTasks)
{
    // The allocation draws: from the seed a fresh process starts with, so the
    // answer does not hang on the tests run before it.
    const int seed = ZRRandom::GetSeed();
    ZRRandom::SetSeed(0);
    ReserveWorld r;
    Phases p = PhaseTasks(r);
    ScenForceGroup* attack = r.w.GroupOf(r.w.battalions[0]);
    PlanAttack::AllocatePhaseForces(r.plan, p.tasks, *attack, true, false);
    // Each company in one task at most; the assault asks for line units and
    // gets one.
    int inAssault = 0;
    for (ScenRealForce* company : r.Companies()) {
        int placed = 0;
        for (ScenTask* task : p.tasks)
            placed += task->GetForceGroup()->Contains(company) ? 1 : 0;
        EXPECT_LE(placed, 1);
        inAssault += p.assault->GetForceGroup()->Contains(company) ? 1 : 0;
    }
    EXPECT_GE(inAssault, 1);
    EXPECT_NE(attack->GetDatabase(), nullptr);
    ZRRandom::SetSeed(seed);
}

TEST(AttackReserve, UnitsThatNoPhaseTakesDefendOnTheirOwn)
{
    ReserveWorld r;
    // A fire-support phase wants guns: the rifle companies are left over.
    const uint32_t now = r.w.Now().GetMinutes();
    ScenTask* bombard = scentest::AddPlanTask(*r.plan, kTaskBombard, kPlanTaskFirebase, now, now + 300,
                                              scentest::AddForceGroupOf(r.w.Db(), {r.w.battalions[0]}));
    bombard->SetLocation(place::kFirstBattalion);
    bombard->SetPriority(CPodFloat(1.0));
    ScenForceGroup* attack = r.w.GroupOf(r.w.battalions[0]);
    PlanAttack::AllocatePhaseForces(r.plan, {bombard}, *attack, true, false);
    int leftOver = 0;
    for (ScenRealForce* company : r.Companies()) {
        if (bombard->GetForceGroup()->Contains(company))
            continue;
        ++leftOver;
        const ScenTask* own = nullptr;
        for (const auto& entry : r.plan->GetPlanTasks())
            if (const ScenTask* task = entry.Get(); task && task->GetForce() == company)
                own = task;
        ASSERT_NE(own, nullptr) << company->GetName();
        EXPECT_EQ(own->GetType(), kTaskDefend);
        EXPECT_EQ(own->GetPlanTaskType(), kPlanTaskIndependentDefend);
    }
    EXPECT_GT(leftOver, 0);
}

} // namespace

