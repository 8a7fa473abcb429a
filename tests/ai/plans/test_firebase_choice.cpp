// Whether long-range artillery must move for a mission, where to, and the
// axis it is judged along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/plans/FirebasePlanning.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "estab/ZRFormationType.h"
#include "ai/intel/ControlGridLoc.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/DrawCounter.h"
#include "support/EstabFixture.h"
#include "support/PlanningWorld.h"
#include "support/ScenarioBuilderPlans.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "foundation/base/GridLoc.h"

namespace {

using planworld::P;
using planworld::PlanningWorld;
namespace place = planworld::place;

struct Need {
    bool answer = true;
    int32_t standOff = -1;
    int32_t search = -1;
    bool urgent = true;
    ZRDuration allowed{99};
};

// The target in the middle of the generated map; the mission's axis runs east.
constexpr P kTarget{20000, 20000};
const CPodFloat kEast = kTarget.AngleTo(kTarget + P(1000, 0));

Need Assess(ScenRealForce* unit, ScenTask& mission, const std::vector<P>& targets, bool attackObjective)
{
    ScenForceGroup group;
    group.SetRootForce(unit);
    Need need;
    need.answer = AssessFirebaseNeed(group, mission, targets, attackObjective, kEast, need.standOff, need.search,
                                     need.urgent, need.allowed);
    return need;
}

TEST(FirebaseNeed, TheBatteryMovesWhenOutOfReachOrBeyondItsTarget)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenTask& mission = *w.mission->GetMissionTask();
    struct Case {
        const char* name;
        int32_t east; // of the target
        bool need;
    };
    // It ranges 12000: searched within 6000, too far beyond 6500.
    for (const Case& c : {Case{"too far behind", -9000, true}, Case{"within reach behind", -5000, false},
                          Case{"beyond the target", 2000, true}}) {
        w.battery->SetLocation(kTarget + P(c.east, 0));
        const Need need = Assess(w.battery, mission, {kTarget}, false);
        EXPECT_EQ(need.answer, c.need) << c.name;
        EXPECT_EQ(need.standOff, 3000) << c.name;
        EXPECT_EQ(need.search, 6000) << c.name;
        EXPECT_EQ(need.urgent, c.need) << c.name;
        EXPECT_EQ(need.allowed.GetMinutes(), 0u) << c.name; // no attack objective
    }
    // Under an attack objective the time allowed is worked out, never under
    // 15 minutes, and a battery out of reach but within its range is no hurry.
    w.battery->SetLocation(kTarget + P(-9000, 0));
    const Need timed = Assess(w.battery, mission, {kTarget}, true);
    EXPECT_TRUE(timed.answer);
    EXPECT_FALSE(timed.urgent);
    EXPECT_GE(timed.allowed.GetMinutes(), 15u);
}

TEST(FirebaseNeed, AnInSituTaskOrNoTargetInReachNeedsNoneAndLeavesEveryOutputZero)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    ScenTask& mission = *w.mission->GetMissionTask();
    w.battery->SetLocation(kTarget + P(-9000, 0));
    struct Case {
        const char* name;
        int formation;
        std::vector<P> targets;
    };
    for (const Case& c : {Case{"In-Situ", kFormationInSitu, {kTarget}},
                          Case{"no target", mission.GetFormationType(), {}}}) {
        mission.SetFormationType(c.formation);
        const Need need = Assess(w.battery, mission, c.targets, true);
        EXPECT_FALSE(need.answer) << c.name;
        EXPECT_EQ(need.standOff, 0) << c.name;
        EXPECT_EQ(need.search, 0) << c.name;
        EXPECT_FALSE(need.urgent) << c.name;
        EXPECT_EQ(need.allowed.GetMinutes(), 0) << c.name;
    }
}

TEST(FirebasePlanning, OnlyAReachBeyondFiveKilometresDetachesABattery)
{
    for (int32_t reach : {5000, 8000}) {
        PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
        estabfixture::FireTable(*w.types.fieldGun, kFireBombard, {{reach, 0.5}});
        w.types.mediumBattery->ComputeFigures();
        ScenMissionPlan* plan = w.mission;
        w.mediumBattery->SetLocation(plan->GetMissionTask()->GetLocation() + P(9000, 0));
        ScenForceGroup* group = plan->GetMainForceGroup();
        ASSERT_EQ(group->GetValues(true)->maxBombardRange, 12000) << reach; // the other battery's
        std::vector<ScenRealForce*> detached;
        PlanFirebases(plan, group, nullptr, &detached);
        const bool taken = std::find(detached.begin(), detached.end(), w.mediumBattery) != detached.end();
        EXPECT_EQ(taken, reach > 5000) << reach;
        EXPECT_EQ(group->Contains(w.mediumBattery), reach == 5000) << reach;
    }
}

// Another current mission of the brigade's, at the place with the priority.
ScenMissionPlan* AddMission(PlanningWorld& w, int type, const P& at, double priority, int status = 1)
{
    scentest::MissionSetup setup;
    setup.taskType = type;
    setup.location = at;
    setup.startMinute = w.Now().GetMinutes();
    setup.endMinute = w.Now().GetMinutes() + 600;
    setup.status = status;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*w.brigade->GetOpPlan(), setup);
    plan->GetObjectiveTask()->SetPriority(CPodFloat(priority));
    return plan;
}

TEST(FirebaseTargets, TheFewAreTheFirstThreeCurrentMissionsTheRestTheFiveBestRated)
{
    PlanningWorld w;
    // Priorities three apart: a rating stays within one of its priority.
    w.mission->GetObjectiveTask()->SetPriority(CPodFloat(0));
    const P defend{500, 500};
    AddMission(w, kTaskDefend, defend, 3);
    AddMission(w, kTaskHold, P(600, 600), 30, 2); // not current: never a target
    ScenMissionPlan* delay = AddMission(w, kTaskDelay, P(700, 700), 6);
    const P routeStart{750, 650};
    FPRouteOutput route;
    route.GetPoints().push_back(routeStart);
    route.GetPoints().push_back(P(700, 700));
    delay->GetObjectiveTask()->SetRoute(route);
    const P hold{900, 900};
    const P attack{1100, 1100};
    const P probe{1300, 1300};
    AddMission(w, kTaskHold, hold, 9);
    AddMission(w, kTaskAttack, attack, 12);
    AddMission(w, kTaskProbe, probe, 15);

    std::vector<P> few;
    // The missions are rated once, and the rating takes one draw.
    ZRRandom::SetSeed(2468);
    unitstest::DrawCounter draws;
    CollectFirebaseTargets(few, w.mission, true);
    EXPECT_EQ(draws.Count(), 1);
    EXPECT_EQ(few, (std::vector<P>{place::kObjective, defend, routeStart}));

    std::vector<P> best;
    CollectFirebaseTargets(best, w.mission, false);
    EXPECT_EQ(best, (std::vector<P>{probe, attack, hold, routeStart, defend}));

    // A unit with no current mission has no targets.
    for (const CPodIDPtr<ScenMissionPlan>& entry : w.brigade->GetOpPlan()->GetMissionPlans())
        entry.Get()->SetStatus(2);
    std::vector<P> none;
    CollectFirebaseTargets(none, w.mission, true);
    EXPECT_TRUE(none.empty());
}

TEST(FirebasePlanning, TheNearestCurrentMissionIsAimedAtUnlessTheOrderSupportsTheMissionsPlaceAlone)
{
    // The battery (ranging 12000) stands 5 km beyond the mission's place, 4 km
    // short of another mission of the brigade's along the axis.
    for (bool placeAlone : {false, true}) {
        PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
        ScenMissionPlan* plan = w.mission;
        const P target = plan->GetMissionTask()->GetLocation();
        AddMission(w, kTaskDefend, target + P(9000, 0), 1);
        w.battery->SetLocation(target + P(5000, 0));
        plan->GetMissionTask()->SetArtyDirectSupportOnly(placeAlone);
        ScenForceGroup* group = plan->GetMainForceGroup();
        std::vector<ScenRealForce*> detached;
        PlanFirebases(plan, group, nullptr, &detached);
        const bool taken = std::find(detached.begin(), detached.end(), w.battery) != detached.end();
        EXPECT_EQ(taken, placeAlone) << placeAlone;
        EXPECT_EQ(group->Contains(w.battery), !placeAlone) << placeAlone;
    }
}

TEST(FirebaseLocation, ASiteWithinTheSearchOrTheFastestWhenNoneIsInTime)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    const P target = kTarget;
    const P from = target + P(-9000, 0);
    w.battery->SetLocation(from);
    const CPodFloat axis = kEast;
    const P site = ChooseFirebaseLocation(w.mission, *w.battery, {target}, 3000, 5500, axis, true, ZRDuration(0),
                                          false);
    ASSERT_FALSE(site.IsNull());
    EXPECT_NE(site, from);
    // Within the search square (and the refinement's 500) of the target.
    EXPECT_LE(std::abs(site.GetX() - target.GetX()), 5500 + 500);
    EXPECT_LE(std::abs(site.GetY() - target.GetY()), 5500 + 500);

    // A battery already standing on the best site, deployed, keeps its place.
    {
        CPtr<ScenForceGroup> alone(new ScenForceGroup());
        alone->SetRootForce(w.battery);
        std::vector<RearSiteCandidate> sites;
        w.allies->FindRearSites(*alone, from, {target}, 3000, 5500, axis, false, sites);
        ASSERT_FALSE(sites.empty());
        const auto best = std::min_element(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            return a.score < b.score;
        });
        w.battery->SetLocation(best->location);
        w.battery->SetDeployment(2);
        EXPECT_EQ(ChooseFirebaseLocation(w.mission, *w.battery, {target}, 3000, 5500, axis, false, ZRDuration(0),
                                         false),
                  best->location);
    }

    // No site is reached in a minute: the fastest one is taken all the same.
    w.battery->SetLocation(from);
    const P hurried = ChooseFirebaseLocation(w.mission, *w.battery, {target}, 3000, 5500, axis, true, ZRDuration(1),
                                             false);
    EXPECT_FALSE(hurried.IsNull());
    // Without targets there is nowhere to go.
    EXPECT_TRUE(ChooseFirebaseLocation(w.mission, *w.battery, {}, 3000, 5500, axis, true, ZRDuration(0), false)
                    .IsNull());
}

TEST(TaskAxis, AnAutomaticFacingFollowsTheThreatUnlessAPassingObjectiveTurnsAwayFromTheWayThere)
{
    // On the sample terrain, three control cells of 1000 a side each way.
    PlanningWorld w;
    const P place{500, 1500};
    w.brigade->SetLocation(place + P(2000, 0));
    ScenTask* task = w.GiveTask(w.brigade, kTaskDefend, place);
    task->SetAutoFacing(true);
    const CPodFloat towardTask = w.brigade->GetLocation().AngleTo(place);
    const int32_t cell = ControlGridLoc::GetCellSize();
    struct Case {
        const char* name;
        int32_t enemyEast; // of the task's place, where the enemy is known
        int taskClass;
        bool towardTheTask;
    };
    // The threat lies behind the place as the brigade comes to it.
    for (const Case& c : {Case{"threat nearer the place than the unit is", 1000, kTaskClassTempObjective, true},
                          Case{"threat as far as the unit", 2000, kTaskClassTempObjective, false},
                          Case{"a plan task keeps the threat", 1000, kTaskClassPlan, false}}) {
        const P enemy = place + P(c.enemyEast, 0);
        w.allies->SetCellControl(enemy.GetX() / cell, enemy.GetY() / cell, ScenSide::kKnownEnemyPresent);
        task->SetTaskClass(c.taskClass);
        const CPodFloat bearing = GetTaskAxisBearing(*task);
        EXPECT_EQ(bearing == towardTask, c.towardTheTask) << c.name;
        w.allies->SetCellControl(enemy.GetX() / cell, enemy.GetY() / cell, ScenSide::kOwnUnitPresent);
    }
    // A facing set by hand holds, and a move heads for its place: no draw.
    task->SetAutoFacing(false);
    task->SetFacing(CPodFloat(1));
    unitstest::DrawCounter draws;
    EXPECT_EQ(GetTaskAxisBearing(*task), CPodFloat(1));
    task->SetType(kTaskMove);
    EXPECT_EQ(GetTaskAxisBearing(*task), towardTask);
    EXPECT_EQ(draws.Count(), 0);
}

// The world's map is the current one while the test runs, whichever map the
// process built last.
class CurrentMap {
public:
    explicit CurrentMap(Map* map)
    {
        Map::SaveCurrentMap(m_before);
        SavedGlobals own;
        own.Store("map", map);
        Map::RestoreCurrentMap(own);
    }
    ~CurrentMap() { Map::RestoreCurrentMap(m_before); }

private:
    SavedGlobals m_before;
};

TEST(TaskAxis, AThreatlessAutomaticFacingTakesOneDrawToTheNearestEnemyCellOrAtRandom)
{
    PlanningWorld w(PlanningWorld::Ground::kGenerated, 40000);
    CurrentMap current(w.map);
    const int32_t cell = ControlGridLoc::GetCellSize();
    // Far from the enemy the side knows of, the brigade holds a place 2 km west.
    const P place{30000, 30000};
    w.brigade->SetLocation(place + P(2000, 0));
    ZRRandom::SetSeed(2468);
    const CPodFloat random = ZRRandom::DrawScaled(ZRPi * 2);
    for (bool enemyNear : {true, false}) {
        ScenTask* task = w.GiveTask(w.brigade, kTaskDefend, place);
        task->SetAutoFacing(true);
        const P enemy = place + P(1500, 0);
        if (enemyNear)
            w.allies->SetCellControl(enemy.GetX() / cell, enemy.GetY() / cell, ScenSide::kKnownEnemyPresent);
        ZRRandom::SetSeed(2468);
        unitstest::DrawCounter draws;
        const CPodFloat bearing = GetTaskAxisBearing(*task);
        EXPECT_EQ(draws.Count(), 1) << enemyNear;
        EXPECT_TRUE(task->GetTargetedSuperGrids().empty()) << enemyNear;
        EXPECT_EQ(bearing == random, !enemyNear) << enemyNear;
        if (enemyNear) {
            EXPECT_GT(CosBearingToTarget(bearing, place, enemy), CPodFloat(0.9));
            w.allies->SetCellControl(enemy.GetX() / cell, enemy.GetY() / cell, ScenSide::kFriendlyTerritory);
        }
    }
}

} // namespace

