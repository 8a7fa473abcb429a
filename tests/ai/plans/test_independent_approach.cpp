// Subordinates of an attacking force that make their own way to the
// forming-up place, the merging of their groups, and their tasks.
#include <gtest/gtest.h>

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/PositionChoice.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "foundation/base/ZRRandom.h"
#include "ai/intel/FPRouteOutput.h"

namespace {

using planworld::PlanningWorld;
using P = ZRPoint<int32_t>;

// The forming-up place on the west bank, south of the battalion.
constexpr P kFup{900, 2600};

struct Approach {
    explicit Approach(ScenForceGroup* group = nullptr)
    {
        ScenRealForce* battalion = w.battalions[0];
        ScenOpPlan* opPlan = scentest::AddOpPlan(w.Db(), battalion);
        scentest::MissionSetup setup;
        setup.taskType = kTaskAttack;
        setup.location = kFup;
        setup.startMinute = w.Now().GetMinutes();
        setup.endMinute = w.Now().GetMinutes() + 600;
        plan = scentest::AddMissionPlan(*opPlan, setup);
        task = scentest::AddPlanTask(*plan, kTaskMove, kPlanTaskAdvanceToFUP, setup.startMinute,
                                     setup.endMinute, group ? group : w.GroupOf(battalion));
        task->SetWaypoints({kFup});
    }

    bool Split(std::vector<ScenForceGroup*>& groups)
    {
        ForceGroupValues values = *task->GetForceGroupValues();
        return PlanDoctrine::SplitIndependentApproachGroups(plan, {task}, values, groups, nullptr);
    }

    PlanningWorld w;
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
};

bool Holds(const std::vector<ScenForceGroup*>& groups, const ScenRealForce* unit)
{
    for (const ScenForceGroup* group : groups)
        if (group->Contains(unit))
            return true;
    return false;
}

// Far from the headquarters by more than twice the spacing of the column, a
// subordinate goes its own way.
constexpr P kHeadquarters{300, 300};
constexpr P kFarNear{500, 2990};
constexpr P kFarther{1300, 2950};

TEST(IndependentApproach, FarOrNearTheFormingUpPlaceSubordinatesGoOnTheirOwnButTheLeadStays)
{
    Approach a;
    a.w.battalions[0]->SetLocation(kHeadquarters);
    std::vector<ScenRealForce*>& companies = a.w.companies[0];
    companies[0]->SetLocation(kFarNear);
    companies[1]->SetLocation(kFarther);
    // Within reach of the forming-up place, and too near it to lead.
    companies[2]->SetLocation(kFup + P(0, -200));
    std::vector<ScenForceGroup*> groups;
    EXPECT_TRUE(a.Split(groups));
    // The company nearest the headquarters leads the column; the others go alone.
    EXPECT_FALSE(Holds(groups, companies[0]));
    EXPECT_TRUE(Holds(groups, companies[1]));
    EXPECT_TRUE(Holds(groups, companies[2]));
    EXPECT_TRUE(a.task->GetForceGroup()->Contains(companies[0]));
    EXPECT_FALSE(a.task->GetForceGroup()->Contains(companies[1]));
    EXPECT_FALSE(a.task->GetForceGroup()->Contains(companies[2]));
}

TEST(IndependentApproach, WithoutAHeadquartersThereIsNoLeadAndGroupsAtOnePointMerge)
{
    struct Case {
        P second;
        size_t groups;
    };
    // On the unit's own place a subordinate stays; two far at one point merge.
    for (const Case& c : {Case{kHeadquarters, 1}, Case{kFarNear, 1}}) {
        Approach a;
        std::vector<ScenRealForce*>& companies = a.w.companies[0];
        // A company heads the group: every subordinate is looked at.
        a.w.GroupOf({companies[0], companies[1], companies[2]})->CopyTo(*a.task->GetForceGroup());
        ASSERT_EQ(a.task->GetForce(), companies[0]);
        ASSERT_EQ(a.task->GetForceGroup()->GetChildCount(), 2);
        companies[0]->SetLocation(kHeadquarters);
        companies[1]->SetLocation(c.second);
        companies[2]->SetLocation(kFarNear);
        std::vector<ScenForceGroup*> groups;
        EXPECT_TRUE(a.Split(groups));
        ASSERT_EQ(groups.size(), c.groups);
        EXPECT_EQ(groups[0]->Contains(companies[1]), c.second == kFarNear);
        EXPECT_TRUE(groups[0]->Contains(companies[2]));
    }
}

TEST(IndependentApproach, TheirTasksTakeTheSourcesPlaceOrDefendUnderAMove)
{
    {
        Approach a;
        std::vector<ScenForceGroup*> groups{a.w.GroupOf(a.w.companies[0][1])};
        const std::vector<CPodPtr<ScenTask>> before{a.w.battalionTasks[0]};
        PlanDoctrine::CreateIndependentApproachTasks(a.plan, groups, before, {}, kTaskMove, a.task, ZRDateTime(0));
        const ScenTask* made = a.w.battalionTasks[0]->GetFollowingTasks().empty()
                                   ? nullptr
                                   : a.w.battalionTasks[0]->GetFollowingTasks().front().Get();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType(), kTaskMove);
        EXPECT_EQ(made->GetForce(), a.w.companies[0][1]);
        EXPECT_EQ(made->GetLocation(), kFup);
        EXPECT_EQ(made->GetPlanTaskType(), kPlanTaskIndependentAdvanceToFUP);
        EXPECT_TRUE(made->IsPrecedingTask(a.w.battalionTasks[0]));
    }
    {
        // A Delay under a Move mission: the groups defend at the mission's place.
        Approach a;
        a.plan->GetObjectiveTask()->SetType(kTaskDelay);
        a.plan->GetMissionTask()->SetType(kTaskMove);
        std::vector<ScenForceGroup*> groups{a.w.GroupOf(a.w.companies[0][1])};
        const int before = int(a.plan->GetPlanTasks().size());
        PlanDoctrine::CreateIndependentApproachTasks(a.plan, groups, {}, {}, kTaskBlank, nullptr, ZRDateTime(0));
        ASSERT_EQ(int(a.plan->GetPlanTasks().size()), before + 1);
        const ScenTask* made = a.plan->GetPlanTasks().back().Get();
        EXPECT_EQ(made->GetType(), kTaskDefend);
        EXPECT_EQ(made->GetLocation(), a.plan->GetMissionTask()->GetLocation());
        EXPECT_TRUE(made->GetEndTime() == a.plan->GetMissionTask()->GetEndTime());
    }
}

} // namespace



namespace {

// A subordinate straight behind the column, its join route 2300, 2400 and
// 2500 long against a spacing of 1200 (ten steps of 120): shorter than twice
// the spacing it stays without a draw, longer it goes alone without one, and
// at exactly twice the spacing the detour decides by a draw.
TEST(IndependentApproach, ASubordinateBehindTheColumnAtTwiceTheSpacingGoesToTheDraw)
{
    struct Case {
        int row;  // of the subordinate, 100 m a row; the headquarters stands in row 27
        int draws;
        bool alone;  // when no draw decides
    };
    const Case cases[] = {{4, 0, false}, {3, 1, false}, {2, 0, true}};
    for (const Case& c : cases) {
        Approach a;
        const P here(1150, 2750);
        const P fup(1150, 2950);
        a.w.battalions[0]->SetLocation(here);
        a.task->SetLocation(fup);
        a.task->SetWaypoints({fup});
        // The column heads south.
        FPRouteOutput route;
        route.GetPoints().assign({here, P(1150, 2850), fup});
        a.task->SetRoute(route);
        std::vector<ScenRealForce*>& companies = a.w.companies[0];
        companies[0]->SetLocation(P(1150, 2150));  // leads the column
        companies[1]->SetLocation(here);
        ScenRealForce* behind = companies[2];
        behind->SetLocation(P(1150, c.row * 100 + 50));
        const int seed = ZRRandom::GetSeed();
        ZRRandom::SetSeed(4242);
        std::vector<ScenForceGroup*> groups;
        a.Split(groups);
        const int after = ZRRandom::GetSeed();
        int draws = 0;
        for (ZRRandom::SetSeed(4242); ZRRandom::GetSeed() != after && draws < 10; ++draws)
            ZRRandom::Draw();
        ZRRandom::SetSeed(seed);
        EXPECT_EQ(draws, c.draws) << c.row;
        if (c.draws == 0)
            EXPECT_EQ(Holds(groups, behind), c.alone) << c.row;
        EXPECT_FALSE(Holds(groups, companies[0])) << c.row;
    }
}

}  // namespace
