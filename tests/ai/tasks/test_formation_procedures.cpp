#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "ai/intel/ScenSideIntel.h"
#include "ai/plans/PlanEchelonTables.h"
#include "foundation/base/GridLoc.h"
#include "scenario/model/ScenSide.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/tasks/AbandonReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "scenario/formations/ScenForceFormation.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

// How many draws took the generator from one seed to the other (-1 beyond 50).
int DrawsBetween(int from, int to)
{
    ZRRandom::SetSeed(from);
    for (int n = 0; n <= 50; ++n) {
        if (ZRRandom::GetSeed() == to)
            return n;
        ZRRandom::Draw();
    }
    return -1;
}

// A facing in each octant, found by the octant rule itself.
CPodFloat FacingOfOctant(int octant)
{
    for (int step = 0; step < 64; ++step) {
        const CPodFloat angle = ZRPi * CPodFloat(2) * CPodFloat::Ratio(step, 64);
        if (ScenBaseForce::GetFacingSector(angle) == octant)
            return angle;
    }
    ADD_FAILURE() << "no facing for octant " << octant;
    return CPodFloat();
}

TEST(FacingQuarterTest, OctantsPairIntoQuarters)
{
    const int quarter[8] = {0, 0, 2, 2, 3, 3, 1, 1};
    for (int octant = 0; octant < 8; ++octant)
        EXPECT_EQ(TaskDoctrine::GetFacingQuarter(FacingOfOctant(octant)), quarter[octant]) << octant;
}

TEST(FacingQuarterTest, ReorientationChanceByFormationTurnAndDeployment)
{
    // From quarter 0 to quarter 0, 1 (a quarter turn) and 3 (the opposite).
    const CPodFloat from = FacingOfOctant(0);
    const CPodFloat sameQuarter = FacingOfOctant(1);
    const CPodFloat quarterTurn = FacingOfOctant(6);
    const CPodFloat opposite = FacingOfOctant(4);
    struct Case {
        int formation;
        CPodFloat to;
        int deployment;
        double proximity;
        double chance;
    } cases[] = {
        {kFormationLine, quarterTurn, 0, 1.0, 0.6},
        {kFormationLine, opposite, 1, 0.0, 0.8 * 0.5 * 0.9},
        // Fortified in Line, a quarter turn: at most 0.01 x 1.0 x 0.6.
        {kFormationLine, quarterTurn, 5, 1.0, 0.01 * 0.6},
        {kFormationArrowhead, quarterTurn, 2, 1.0, 0.1 * 0.2},
        {kFormationVee, opposite, 0, 1.0, 0.9},
        {kFormationSuccessiveLines, quarterTurn, 7, 1.0, 0.9},
        {kFormationLine, sameQuarter, 0, 1.0, 0.0},
        {kFormationRoadColumn, opposite, 0, 1.0, 0.0},
        {kFormationMob, quarterTurn, 0, 1.0, 0.0},
        {kFormationSquare, opposite, 0, 1.0, 0.0},
        {kFormationAllRoundDefense, opposite, 0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        const CPodFloat chance(c.chance);
        for (int seed = 1; seed <= 40; ++seed) {
            ZRRandom::SetSeed(seed);
            const CPodFloat draw = ZRRandom::Draw();
            ZRRandom::SetSeed(seed);
            const bool turned = TaskDoctrine::DecideReorientation(from, c.to, c.formation, c.deployment,
                                                                  CPodFloat(c.proximity));
            // Fixed-point products may round a step either way.
            if (draw < chance - CPodFloat::FromRaw(4) || draw > chance + CPodFloat::FromRaw(4)) {
                EXPECT_EQ(turned, draw <= chance) << c.formation << " " << c.deployment << " seed " << seed;
            }
            if (c.chance == 0.0) {
                EXPECT_FALSE(turned) << c.formation;
            }
        }
    }
}

// The first battalion's Move across the river, with its companies in a
// formation of two guards and a filler.
class FormationProcedureTest : public ::testing::Test {
protected:
    FormationProcedureTest()
    {
        battalion = w.battalions[0];
        task = w.battalionTasks[0];
        task->SetWaypoints({place::kObjective});
        task->SetStatus(kTaskCurrent);
        task->SetStartTime(w.Now());
        battalion->SetCurrentTaskRef(task);
        w.SetNow(w.Now() + ZRDuration(60));
        task->ComputeRoute();
        formation = w.Add(new ScenForceFormation());
        formation->SetType(kFormationLine);
        formation->SetTask(task);
        task->SetFormation(formation);
        task->SetFormationType(kFormationLine);
        const int roles[3] = {kRoleAdvanceGuard, kRoleInSituGuard, kRoleLineFiller};
        for (int n = 0; n < 3; ++n) {
            auto* subGroup = w.Add(new ScenFormationSubGroup());
            subGroup->SetRole(roles[n]);
            subGroup->SetRootForce(w.companies[0][n]);
            subGroup->SetFormation(formation);
            formation->AddSubGroup(subGroup);
            w.companies[0][n]->SetFatigue(CPodFloat(0.1));
        }
        battalion->SetFatigue(CPodFloat(0.1));
        ZRRandom::SetSeed(77);
    }

    PlanningWorld w;
    ScenRealForce* battalion = nullptr;
    ScenTask* task = nullptr;
    ScenForceFormation* formation = nullptr;
};

TEST_F(FormationProcedureTest, TiredGuardsOnlyAreRotated)
{
    // The In Situ Guard and the filler are never looked at, however tired.
    struct Case {
        int company;
        double fatigue;
        int result;
    } cases[] = {
        {1, 1.0, 0},
        {2, 1.0, 0},
        {0, 0.43, 0}, // 0.1 + 0.33 is the limit
        {0, 0.5, kReassessTaskReplaced},
    };
    for (const Case& c : cases) {
        battalion->GetSOPTimes()->ResetAll();
        task->SetScheduleFlag(false);
        for (ScenRealForce* company : w.companies[0])
            company->SetFatigue(CPodFloat(0.1));
        w.companies[0][c.company]->SetFatigue(CPodFloat(c.fatigue));
        EXPECT_EQ(TaskDoctrine::RotateFatiguedGuards(*task), c.result) << c.company << " " << c.fatigue;
        EXPECT_EQ(task->GetScheduleFlag(), c.result != 0);
    }
    // Nor is an All Round Defense or In Situ formation.
    task->SetFormationType(kFormationInSitu);
    battalion->GetSOPTimes()->ResetAll();
    EXPECT_EQ(TaskDoctrine::RotateFatiguedGuards(*task), 0);
}

TEST_F(FormationProcedureTest, APartlyWornFormationReFormsAndOnTheMoveLeavesItsRestingGuardBehind)
{
    // Two guards (the Advance and In Situ Guards) and a filler. An element that
    // has stopped (resting 2, reorganising 3) counts once, however worn.
    struct Guard {
        int reaction;
        double fatigue;
        double cohesion;
    };
    constexpr Guard kFresh{0, 0.1, 1.0};
    constexpr Guard kResting{2, 0.1, 1.0};
    struct Case {
        const char* what;
        int taskType;
        Guard guards[2];
        bool stragglers;
        int result;
    };
    const Case cases[] = {
        {"all fresh", kTaskMove, {kFresh, kFresh}, true, 0},
        {"all worn", kTaskMove, {kResting, kResting}, true, 0},
        {"never a Defend", kTaskDefend, {kResting, kFresh}, false, 0},
        {"both tired", kTaskMove, {{0, 0.9, 1.0}, {0, 0.9, 1.0}}, false, 0},
        {"reorganising and tired beside a fresh one", kTaskMove, {{3, 0.9, 1.0}, kFresh}, false,
         kReassessTaskReplaced},
        {"resting and disorganised beside a fresh one", kTaskMove, {{2, 0.1, 0.1}, kFresh}, false,
         kReassessTaskReplaced},
        {"one of two on the move", kTaskMove, {kResting, kFresh}, true, kReassessTaskReplaced},
    };
    ScenMissionPlan* plan = task->GetMissionPlan();
    ASSERT_NE(plan, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battalion->GetSOPTimes()->ResetAll();
        task->SetType(c.taskType);
        task->SetStragglers(c.stragglers);
        task->SetScheduleFlag(false);
        for (int n = 0; n < 3; ++n) {
            const Guard g = n < 2 ? c.guards[n] : kFresh;
            ScenRealForce* company = w.companies[0][n];
            company->SetReactionStatus(g.reaction);
            company->SetFatigue(CPodFloat(g.fatigue));
            company->SetCohesion(CPodFloat(g.cohesion));
        }
        w.SetNow(w.Now() + ZRDuration(1));
        EXPECT_EQ(TaskDoctrine::ReassessStragglers(*task), c.result);
        EXPECT_EQ(task->GetScheduleFlag(), c.result != 0);
    }
    // The resting guard now has a task of its own, linked to the mission.
    EXPECT_FALSE(task->GetForceGroup()->Contains(w.companies[0][0]));
    EXPECT_TRUE(task->GetForceGroup()->Contains(w.companies[0][1]));
    bool linked = false;
    for (const CPodIDPtr<ScenTask>& entry : plan->GetLinkedTasks())
        linked = linked || (entry.Get() && entry->GetForce() == w.companies[0][0]);
    EXPECT_TRUE(linked);
}

TEST_F(FormationProcedureTest, TheStragglerCheckRebuildsTheAnalysisEvenWithoutAGuard)
{
    // The rebuild draws once; a formation of fillers only, or none, must not
    // spare that draw, or every later draw of the game shifts.
    for (const bool withFormation : {true, false}) {
        SCOPED_TRACE(withFormation);
        for (ScenFormationSubGroup* subGroup : formation->LoadSubGroups())
            subGroup->SetRole(kRoleLineFiller);
        task->SetFormation(withFormation ? formation : nullptr);
        w.SetNow(w.Now() + ZRDuration(1));
        const int seed = ZRRandom::GetSeed();
        EXPECT_EQ(TaskDoctrine::ReassessStragglers(*task), 0);
        EXPECT_EQ(DrawsBetween(seed, ZRRandom::GetSeed()), 1);
    }
}

TEST_F(FormationProcedureTest, NoFormationChangeWhenTwoHoursLateForTheHHour)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    // A slow group, so that the march alone outlasts the H-hour.
    values->slowestSpeed[1] = CPodFloat(0.5);
    const uint32_t t = GetPlanningTime(*values, CPodFloat(1.0)).GetMinutes();
    const uint32_t m = task->GetRouteTravelTime(values->slowestSpeed[1]).GetMinutes();
    const uint32_t need = 2 * t + m;
    ASSERT_GT(need, 125u);
    // late = need - (H + 1 - now); the draw against (120 - late) / 120 comes
    // only below 120.
    struct Case {
        uint32_t late;
        int draws;
    } cases[] = {{121, 0}, {120, 0}, {119, 1}};
    int refused = -1;
    for (const Case& c : cases) {
        battalion->GetSOPTimes()->ResetAll();
        task->SetHHourTime(w.Now() + ZRDuration(need - 1 - c.late));
        ASSERT_TRUE(task->IsHHourPendingWithinTask());
        const int seed = ZRRandom::GetSeed();
        const int result = TaskDoctrine::ReconsiderMoveFormation(*task);
        const int draws = DrawsBetween(seed, ZRRandom::GetSeed());
        if (refused < 0)
            refused = draws;
        // Beyond the draws of the procedure timer, the one of the lateness.
        EXPECT_EQ(draws - refused, c.draws) << c.late;
        if (c.draws == 0) {
            EXPECT_EQ(result, 0) << c.late;
            EXPECT_EQ(task->GetFormationType(), kFormationLine);
        }
    }
}

// The second battalion holding west of the enemy with its companies in Line,
// free to turn towards the threat.
class ReorientTest : public ::testing::Test {
protected:
    ReorientTest()
    {
        battalion = w.battalions[1];
        w.SetNow(w.Now() + ZRDuration(600));
        task = w.GiveTask(battalion, kTaskDefend, battalion->GetLocation());
        task->SetLocation(battalion->GetLocation());
        task->SetForceGroup(w.GroupOf(battalion));
        task->SetAutoFacing(true);
        task->SetFormationType(kFormationLine);
        auto* formation = w.Add(new ScenForceFormation());
        formation->SetType(kFormationLine);
        formation->SetFrontage(400);
        formation->SetDepth(400);
        formation->SetTask(task);
        task->SetFormation(formation);
        auto* plan = w.Add(new ScenMissionPlan());
        plan->SetBossTask(w.battalionTasks[1]);
        plan->SetMissionTask(task);
        task->SetMissionPlan(plan);
        ZRRandom::SetSeed(31);
    }

    PlanningWorld w;
    ScenRealForce* battalion = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(ReorientTest, NoTurnSoonAfterTheGroupWasEngaged)
{
    ForceGroupValues* values = task->GetForceGroupValues();
    ASSERT_NE(values, nullptr);
    const uint32_t t = GetPlanningTime(*values, CPodFloat(1.0)).GetMinutes();
    ASSERT_GT(t, 0u);
    // Engaged within the last 6 x T minutes: given up before the chance is drawn.
    struct Case {
        uint32_t engagedAgo;
        bool drawn;
    } cases[] = {{6 * t - 1, false}, {6 * t, true}, {6 * t + 60, true}};
    int refused = -1;
    for (const Case& c : cases) {
        values->lastEngagedTime = w.Now() - ZRDuration(c.engagedAgo);
        battalion->GetSOPTimes()->ResetAll();
        const int seed = ZRRandom::GetSeed();
        TaskDoctrine::ReorientToThreat(*task, false);
        const int draws = DrawsBetween(seed, ZRRandom::GetSeed());
        if (refused < 0)
            refused = draws;
        EXPECT_EQ(draws > refused, c.drawn) << c.engagedAgo;
    }
}

TEST_F(ReorientTest, NoTurnTowardsAnEnemyTooClose)
{
    // J = (400 + 400) / 4 = 200: the nearest enemy block must lie 2200 away
    // or more. Undeployed in Successive Lines and facing away, the group turns
    // often once the enemy is far enough.
    battalion->SetDeployment(0);
    for (ScenRealForce* company : w.companies[1])
        company->SetDeployment(0);
    task->GetForceGroupValues(true);
    task->SetFormationType(kFormationSuccessiveLines);
    w.allies->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(w.enemyBattalion->GetLocation()), 1);
    int near = 0;
    int far = 0;
    for (const P& at : {P(800, 1050), P(0, 1050), P(0, 2500), P(0, 2900)}) {
        battalion->SetLocation(at);
        task->SetLocation(at);
        std::vector<GridLoc> blocks;
        w.allies->CollectEnemyBlocksNear(GridLoc(at), 200 + 10000, blocks);
        ASSERT_FALSE(blocks.empty());
        int32_t d = INT32_MAX;
        for (const GridLoc& block : blocks)
            d = std::min(d, at.DistanceTo(block.GetCentre()));
        const bool farEnough = d >= 2200;
        ++(farEnough ? far : near);
        ZRRandom::SetSeed(1);
        const CPodFloat towards = task->ChooseFacing(nullptr).facing;
        int turned = 0;
        for (int seed = 1; seed <= 20; ++seed) {
            battalion->GetSOPTimes()->ResetAll();
            task->SetFacing(towards + ZRPi);
            ZRRandom::SetSeed(seed);
            if (TaskDoctrine::ReorientToThreat(*task, false) == kReassessTaskReplaced)
                ++turned;
        }
        EXPECT_EQ(turned > 0, farEnough) << at.GetX() << "," << at.GetY() << " at " << d;
    }
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
}

} // namespace

TEST_F(FormationProcedureTest, SubGroupsAreInPlaceOnlyWhenEveryCountedOneStandsOnItsOwnMission)
{
    // Each company's part of the march is a mission of its own under the
    // battalion's task; the third company is the rear guard.
    formation->LoadSubGroups()[2]->SetRole(kRoleRearGuard);
    std::vector<P> places;
    for (int n = 0; n < 3; ++n) {
        ScenRealForce* company = w.companies[0][size_t(n)];
        ScenOpPlan* opPlan = company->GetOpPlan() ? company->GetOpPlan() : scentest::AddOpPlan(w.Db(), company);
        scentest::MissionSetup setup;
        setup.boss = task;
        ScenTask* own = scentest::AddMissionPlan(*opPlan, setup)->GetMissionTask();
        own->SetLocation(P(300 + 400 * n, 2700));
        places.push_back(own->GetLocation());
        ASSERT_NE(company->GetLocation(), places.back());
    }
    const auto inPlace = [&](bool skipRearGuard) { return formation->AreSubGroupsInPlace(*task, skipRearGuard); };
    EXPECT_FALSE(inPlace(false));
    EXPECT_FALSE(inPlace(true));
    // The guards there: only a test that leaves the rear guard out passes.
    w.companies[0][0]->SetLocation(places[0]);
    w.companies[0][1]->SetLocation(places[1]);
    EXPECT_FALSE(inPlace(false));
    EXPECT_TRUE(inPlace(true));
    // Off its place is not in place.
    w.companies[0][1]->SetLocation(P(places[1].GetX() + 100, places[1].GetY()));
    ASSERT_NE(w.companies[0][1]->GetLocation(), places[1]);
    EXPECT_FALSE(inPlace(true));
    w.companies[0][1]->SetLocation(places[1]);
    w.companies[0][2]->SetLocation(places[2]);
    EXPECT_TRUE(inPlace(false));
    // A company with no mission under this task is nowhere in its part of it.
    EXPECT_FALSE(formation->AreSubGroupsInPlace(*w.battalionTasks[1], true));
    // A formation of a rear guard alone counts nothing, so it is not in place.
    formation->RemoveSubGroup(formation->LoadSubGroups()[0]);
    formation->RemoveSubGroup(formation->LoadSubGroups()[0]);
    EXPECT_TRUE(inPlace(false));
    EXPECT_FALSE(inPlace(true));
}
