// A task's settings, its formation, its aggression factor and the approach check.
#include <vector>

#include <gtest/gtest.h>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/plans/PlanFireExposure.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/formations/ScenFormationSubGroup.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderForces.h"

using scentest::AddCommandTree;
using scentest::AddForceGroup;
using scentest::AddTask;

namespace {

// Builds one scenario, running from 1000 to 5000 with the clock at 2000, and a two-unit command
// tree whose upper unit has a force group. Tests add their own tasks and plans to db.
class TaskSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(db);
        RegisterScenarioClasses();
        scenario = new ScenScenario();
        db.Add(scenario);
        scenario->SetStartTime(ZRDateTime(1000));
        scenario->SetEndTime(ZRDateTime(5000));
        scenario->SetCurrentTime(ZRDateTime(2000));
        scenario->SetDelayFactor(CPodFloat(1));
        // Registers the effects for formation numbers 0 to 12. The formation test later fetches
        // the line formation's entry from the scenario to work out its expected extent.
        for (int n = 0; n < 13; ++n)
            scenario->SetFormationEffects(n, estab.formations[n]);
        // The middle value is the index of the superior in this same list: -1 for none, 0 for the
        // first entry. The platoon units[1] therefore stands under units[0].
        units = AddCommandTree(db, {{estab.alliedInfantry, -1, "B"}, {estab.alliedPlatoon, 0, "P"}});
        group = AddForceGroup(db, units[0]);
    }

    // Outlives the scenario, whose terrain table refers to it.
    CPtr<Map> map;
    // Members are destroyed in reverse order, so db goes before map. Moving it above map would
    // turn that round.
    CPodDatabase db;
    estabfixture::SmallEstab estab;
    ScenScenario* scenario = nullptr;
    std::vector<ScenRealForce*> units;
    ScenForceGroup* group = nullptr;
};

} // namespace

// Copies the settings of one task to a fresh one and checks them one by one, then checks how the
// area radius comes from frontage and depth.
TEST_F(TaskSettingsTest, CopiesAndRadius)
{
    ScenTask* from = ScenTask::Create(db);
    from->SetAggression(CPodFloat(0.85));
    from->SetLossesSetting(CPodFloat(0.15));
    from->SetAmmoLevel(CPodFloat(2));
    from->SetBasicsLevel(CPodFloat(0.5));
    from->SetFuelLevel(CPodFloat(2));
    from->SetMoveRate(kMoveRateMax);
    from->SetRateOfFire(kRateOfFireRapid);
    from->SetRouteType(kRouteSafest);
    from->SetAmbush(true);
    from->SetStragglers(false);
    from->SetSpareFlagOne(true);
    from->SetSpareLimit(5);
    from->SetRestLevel(kRestNone);

    ScenTask* to = ScenTask::Create(db);
    to->CopySettingsFrom(*from);
    EXPECT_EQ(to->GetAggression(), CPodFloat(0.85));
    EXPECT_EQ(to->GetLossesSetting(), CPodFloat(0.15));
    EXPECT_EQ(to->GetFuelLevel(), CPodFloat(2));
    EXPECT_EQ(to->GetMoveRate(), kMoveRateMax);
    EXPECT_EQ(to->GetRateOfFire(), kRateOfFireRapid);
    // The route type is the exception among the checked settings: the source holds the safest
    // route, but the target stays unspecified.
    EXPECT_EQ(to->GetRouteType(), kRouteUnspecified);
    EXPECT_TRUE(to->GetAmbush());
    EXPECT_FALSE(to->GetStragglers());
    EXPECT_TRUE(to->GetSpareFlagOne());
    EXPECT_EQ(to->GetSpareLimit(), 5);
    EXPECT_EQ(to->GetRestLevel(), kRestNone);

    to->SetFrontage(300);
    to->SetDepth(500);
    // The radius is a quarter of frontage plus depth: (300 + 500) / 4 = 200.
    EXPECT_EQ(to->GetAreaRadius(), 200);
}

TEST_F(TaskSettingsTest, AggressionFactorsByBand)
{
    ScenTask* task = AddTask(db, kTaskMove, group, {{1500, 1500}}, 2000, 2100);
    // Values on both sides of a limit show that the limit itself belongs to the less aggressive
    // band: 0.61 gives 0.67 while 0.6 gives 1.0, and 0.21 gives 2.0 while 0.2 gives 3.0.
    const std::vector<std::pair<double, double>> bands = {
        {0.9, 0.33}, {0.8, 0.67}, {0.61, 0.67}, {0.6, 1.0}, {0.41, 1.0}, {0.4, 2.0}, {0.21, 2.0}, {0.2, 3.0}, {0.0, 3.0}};
    for (const auto& [aggression, factor] : bands) {
        task->SetAggression(CPodFloat(aggression));
        EXPECT_EQ(task->GetAggressionFactor(), CPodFloat(factor)) << aggression;
    }

    // An attack objective up the unit's chain of plans adds 1.0.
    auto* plan = new ScenMissionPlan();
    db.Add(plan);
    ScenTask* objective = AddTask(db, kTaskAttack, nullptr, {{2500, 2500}}, 2000, 2400);
    plan->SetObjectiveTask(objective);
    plan->AddPlanTask(task);
    // The last link of the chain: the unit leads to its current task, the task to its plan, and
    // the plan to the attack objective. The band loop above ran before this chain existed, so it
    // saw the plain factors.
    units[0]->SetCurrentTaskRef(task);
    task->SetAggression(CPodFloat(0.8));
    EXPECT_EQ(task->GetAggressionFactor(), CPodFloat(0.67) + CPodFloat(1));
    task->SetAggression(CPodFloat(0.2));
    // The addition applies in the lowest band too: 3.0 + 1.0.
    EXPECT_EQ(task->GetAggressionFactor(), CPodFloat(4.0));
}

TEST_F(TaskSettingsTest, FormationTakenFromAnotherTaskOrASubGroup)
{
    ScenTask* other = AddTask(db, kTaskMove, nullptr, {{1200, 1200}}, 2000, 2100);
    other->SetFormationType(kFormationLine);
    other->SetFrontage(800);
    other->SetDepth(400);
    other->SetFacing(CPodFloat(1.0));
    other->SetAutoFacing(false);
    // With both automatic flags off, the 800 by 400 extent and the facing of 1.0 are fixed values
    // for the other tasks to take over.
    other->SetAutoExtent(false);

    // The automatic-extent flag leaves the extent automatic whatever the other task holds.
    ScenTask* automatic = AddTask(db, kTaskMove, group, {{1500, 1500}}, 2000, 2100);
    // The third argument is the automatic-extent flag. It leaves frontage and depth at 0 although
    // the other task has 800 and 400, while type and facing are still taken.
    automatic->SetFormationFrom(*other, false, true);
    EXPECT_EQ(automatic->GetFrontage(), 0);
    EXPECT_EQ(automatic->GetDepth(), 0);
    EXPECT_EQ(automatic->GetFormationType(), kFormationLine);
    EXPECT_EQ(automatic->GetFacing(), CPodFloat(1.0));
    EXPECT_FALSE(automatic->IsAutoFacing());

    ScenTask* bridge = AddTask(db, kTaskConstructBridge, group, {{1500, 1500}}, 2000, 2100);
    bridge->SetFormationFrom(*other, false, false);
    // A bridge task gets a fixed 1000 by 1000, whatever the other task's 800 by 400 says, and its
    // extent stops being automatic.
    EXPECT_EQ(bridge->GetFrontage(), 1000);
    EXPECT_EQ(bridge->GetDepth(), 1000);
    EXPECT_FALSE(bridge->IsAutoExtent());

    // Otherwise half the formation's extent for the group's men, at least the other task's.
    ScenTask* move = AddTask(db, kTaskMove, group, {{1500, 1500}}, 2000, 2100);
    move->SetFormationFrom(*other, false, false);
    const int men = group->GetValues()->personnel;
    ASSERT_GT(men, 0);
    EstabFormationEffects* line = scenario->GetFormationEffects(kFormationLine);
    const int frontage = line->GetFrontage(men, false) / 2;
    const int depth = line->GetDepth(men, false) / 2;
    EXPECT_EQ(move->GetFrontage(), std::max(frontage, 800));
    EXPECT_EQ(move->GetDepth(), std::max(depth, 400));

    // A sub-group gives type, facing and the extent the other task has, and its
    // open-order flag becomes the automatic extent.
    auto* sub = new ScenFormationSubGroup();
    db.Add(sub);
    sub->SetFormationType(kFormationVee);
    sub->SetFrontage(333);
    sub->SetDepth(222);
    sub->SetFacing(CPodFloat(2.0));
    sub->SetOpenOrder(false);
    // Cleared only now, because the checks above need the depth of 400. With no depth in the other
    // task, the sub-group's 222 must not be taken, while its frontage of 333 is, since the other
    // task still has one.
    other->SetDepth(0);
    ScenTask* placed = AddTask(db, kTaskMove, group, {{1500, 1500}}, 2000, 2100);
    placed->SetFormationFrom(*other, false, false, sub);
    EXPECT_EQ(placed->GetFormationType(), kFormationVee);
    EXPECT_EQ(placed->GetFrontage(), 333);
    EXPECT_EQ(placed->GetDepth(), 0);
    EXPECT_EQ(placed->GetFacing(), CPodFloat(2.0));
    EXPECT_FALSE(placed->IsAutoExtent());
    EXPECT_FALSE(placed->IsAutoFacing());
}

// The lead task is the one in the same plan that ends latest without ending after this task
// starts, among the tasks whose group contains the unit. The candidates are each built to fail or
// pass one of these conditions.
TEST_F(TaskSettingsTest, LeadTaskAndAnchor)
{
    auto* plan = new ScenMissionPlan();
    db.Add(plan);
    ScenForceGroup* other = AddForceGroup(db, units[1]);
    // Ends at 2900, later than the expected 2800, so it would win if fire tasks counted.
    ScenTask* fire = AddTask(db, kTaskFire, group, {{100, 100}}, 2000, 2900);
    ScenTask* notMine = AddTask(db, kTaskMove, other, {{200, 200}}, 2000, 2950);
    ScenTask* early = AddTask(db, kTaskMove, group, {{300, 300}}, 2000, 2500);
    ScenTask* tieFirst = AddTask(db, kTaskMove, group, {{400, 400}}, 2000, 2800);
    ScenTask* tieSecond = AddTask(db, kTaskMove, group, {{500, 500}}, 2000, 2800);
    // Ends at 3100, after the defend task's start at 3000, and is therefore out of the running.
    ScenTask* tooLate = AddTask(db, kTaskMove, group, {{600, 600}}, 2000, 3100);
    ScenTask* task = AddTask(db, kTaskDefend, group, {{700, 700}}, 3000, 3500);
    // The plan receives tieFirst before tieSecond. Both end at 2800, and the earlier one is
    // expected to be kept.
    for (ScenTask* t : {fire, notMine, early, tieFirst, tieSecond, tooLate, task})
        plan->AddPlanTask(t);
    EXPECT_EQ(task->FindLeadTask(units[0]), tieFirst);
    // The platoon is in both groups: the later end of the other group's task is not after the start.
    EXPECT_EQ(task->FindLeadTask(units[1]), notMine);
    // Belongs to neither force group, so no task in the plan can lead it.
    ScenRealForce* outsider = scentest::AddUnit(db, estab.alliedSection, nullptr, "X", {900, 900});
    EXPECT_EQ(task->FindLeadTask(outsider), nullptr);
    // The anchor is the location of the lead task found above.
    EXPECT_EQ(task->GetObjectiveAnchor(units[0]), ZRPoint<int32_t>(400, 400));

    // A derived mission task looks for no lead, although the plan still holds the same candidates,
    // so the anchor falls back to the unit's own location.
    task->SetTaskClass(kTaskClassDerivedMission);
    EXPECT_EQ(task->FindLeadTask(units[0]), nullptr);
    EXPECT_EQ(task->GetObjectiveAnchor(units[0]), units[0]->GetLocation());
}

// Runs the approach check for a unit moving north with an enemy at varying distances. It checks
// the result code, the reported fuel need and the number of random draws used.
TEST_F(TaskSettingsTest, ApproachCheckUnderRecordedDraws)
{
    map = new Map("Approach");
    map->SetSize(ZRSize<int32_t>(3000, 3000));
    auto table = std::make_unique<MapTerrainTable>(*map);
    table->SetCellSize(100);
    table->Reset();
    scenario->SetTerrainTable(std::move(table));

    ScenRealForce* unit = units[0];
    ScenTask* task = AddTask(db, kTaskMove, group, {{1000, 100}}, 2000, 2400);
    unit->SetCurrentTaskRef(task);
    unit->SetLocation({1000, 1000});
    unit->SetFacing(CPodFloat()); // north: toward smaller y
    unit->SetSuppression(CPodFloat(0.2));
    FPRouteOutput route;
    // Twenty points straight north, 50 apart, from y = 1000 down to y = 50. The first one is the
    // unit's own position.
    for (int i = 0; i < 20; ++i)
        route.GetPoints().push_back(ZRPoint<int32_t>(1000, 1000 - 50 * i));
    task->GetRoute().SetRoute(route);
    // One step's burn, cross-country outside road column; the unit holds
    // exactly that and no more.
    const CPodFloat stepFuel = unit->GetFuelConsumptionRate(9, 1, CPodFloat());
    ASSERT_GT(stepFuel, CPodFloat());
    // Rounds the step's fuel up to a whole number: 3.25 would become 4, while exactly 3 would stay
    // 3.
    const int32_t fuelNeed = CPodFloatToInt(stepFuel) + (CPodFloat(CPodFloatToInt(stepFuel)) < stepFuel ? 1 : 0);
    unit->SetFuelQuantity(stepFuel);

    auto* enemy = new ScenIntelEnemyForce();
    db.Add(enemy);
    unit->GetVisibleThreats()->AddThreat(ScenUnitThreat(unit, enemy));

    // The pass value is the task's performance rating (one draw) against the
    // suppression; a second draw decides. Seeds on either side of it:
    auto turnsBackAt = [&](int seed) {
        ZRRandom::SetSeed(seed);
        const CPodFloat pass = GetTaskPerformanceRating(task) * (CPodFloat(1) - unit->GetHoldValue());
        return pass < ZRRandom::Draw();
    };
    int turnsBack = 0;
    int goesOn = 0;
    // Zero means not found yet, which is why the seeds start at 1. The loop stores each seed under
    // its outcome and stops once both outcomes have one, or at 1000.
    for (int seed = 1; (!turnsBack || !goesOn) && seed < 1000; ++seed)
        (turnsBackAt(seed) ? turnsBack : goesOn) = seed;
    ASSERT_TRUE(turnsBack && goesOn);

    struct Case {
        const char* name;
        int rout;
        ZRPoint<int32_t> enemyAt;
        int seed;
        int result;
        int draws;
    };
    // The unit stands at y = 1000, so an enemy at 700 is 300 ahead, one at 1300 is 300 behind and
    // one at 550 is 450 ahead. Routing (3) decides without drawing; retreating (2) takes two
    // draws.
    const std::vector<Case> cases = {
        {"steady", 0, {1000, 700}, goesOn, 0, 0},
        {"routing, enemy ahead", 3, {1000, 700}, goesOn, 5, 0},
        {"routing, enemy behind", 3, {1000, 1300}, goesOn, 0, 0},
        {"routing, enemy ahead beyond both radii and 150", 3, {1000, 550}, goesOn, 0, 0},
        {"retreating, the draw beats the pass value", 2, {1000, 700}, turnsBack, 5, 2},
        {"retreating, the pass value holds", 2, {1000, 700}, goesOn, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->SetRoutStatus(c.rout);
        enemy->SetKnownLocation(c.enemyAt);
        // Reseeding in each case makes its outcome independent of the draws made by the cases
        // before it.
        ZRRandom::SetSeed(c.seed);
        int result = 0;
        int need = -1;
        EXPECT_EQ(task->CheckApproach(result, 0, need, 0), c.result == 0);
        EXPECT_EQ(result, c.result);
        // The fuel need is filled in even when the check fails with code 5. The start value of -1
        // would show if it were left untouched.
        EXPECT_EQ(need, fuelNeed);
        // Counts the draws indirectly: replaying the expected number from the same seed must leave
        // the generator in the same state. One draw more or less would shift the random numbers of
        // everything that follows.
        const int after = ZRRandom::GetSeed();
        ZRRandom::SetSeed(c.seed);
        for (int i = 0; i < c.draws; ++i)
            ZRRandom::Draw();
        EXPECT_EQ(after, ZRRandom::GetSeed());
    }

    // Short of fuel: code 2.
    unit->SetRoutStatus(0);
    // One raw unit less than the step needs, the smallest possible shortage.
    unit->SetFuelQuantity(stepFuel - CPodFloat::FromRaw(1));
    int result = 0;
    int need = 0;
    EXPECT_FALSE(task->CheckApproach(result, 0, need, 0));
    EXPECT_EQ(result, 2);

    // No route to follow: the route's check ends the test before anything else.
    task->GetRoute().Reset();
    result = 0;
    need = -1;
    EXPECT_FALSE(task->CheckApproach(result, 0, need, 0));
    EXPECT_EQ(result, 1);
    // Still the start value, so the check returned before it worked out the fuel.
    EXPECT_EQ(need, -1);
}
