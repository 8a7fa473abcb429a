// A night march: two lorried columns on the sample terrain set out late in
// the evening through the game loop's driver; their condition checks run every
// two minutes. One runs dry and halts to refuel, the other halts for the night,
// and the same seed gives the same state every minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "ai/tasks/TaskDoctrine.h"
#include "app/documents/GameEventThread.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenEvent.h"
#include "support/EstabFixture.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"
#include "support/ScriptedPlanDoctrine.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

constexpr int kMinutes = 600;
constexpr int kCheckEvery = 2;
constexpr int32_t kRoadY = 1550;

class NightMarchWorld {
public:
    NightMarchWorld()
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        lorries = new EstabForce();
        estabDb.Add(lorries);
        lorries->SetName("Lorried company");
        lorries->SetMoveType(5);
        lorries->SetTargetClass(1);
        lorries->SetPersonnel(120);
        lorries->SetSize(6);
        lorries->SetSpeed(0, CPodFloat(30));
        lorries->SetSpeed(1, CPodFloat(20));
        lorries->SetDeploymentDuration(2, ZRDuration(20));
        lorries->SetUnitEquipment(estab.truck, 12);
        lorries->ComputeFigures();
        lorries->ComputeSupplies();
        estab.alliedArmy->AddForce(lorries);
        ZRRandom::SetSeed(19440606);
        start = scentest::At(1944, 6, 6, 22, 30);
        builder.Settings("Night march", start, start + ZRDuration(24 * 60));
        ScenScenario& root = builder.Root();
        builder.AddWeatherRegion("Sample");
        Map* map = maptest::BuildSampleTerrain(builder.Database());
        root.SetMap(map);
        root.SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
        MapTerrainTable* table = root.GetTerrainTable();
        root.ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
        allies = scentest::AddSide(builder.Database(), estab.allies);
        axis = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*allies, *axis);

        ScenRealForce* hq = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(150, 2050));
        for (int i = 0; i < 2; ++i) {
            ScenRealForce* unit = scentest::AddUnitUnder(*hq, lorries, P(250 - 100 * i, kRoadY));
            unit->SetFormationType(kFormationRoadColumn);
            unit->ClearEquipmentHoldings();
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.truck, 12));
            unit->RecountHoldings();
            unit->SetFuelQuantity(lorries->GetFuelQuantity());
            marchers.push_back(unit);
        }
        scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(2850, 250));
        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(*map);
            side->InitialiseIntelGrids();
        }
        for (ScenSide* side : {allies, axis})
            side->ComputeInitialControl(*map);
        for (ScenRealForce* unit : marchers)
            Give(unit, P(2850, kRoadY));
        for (ScenSide* side : {allies, axis})
            side->UpdateMinute();
    }

    // A Move mission of the unit's own, its current task, first step taken.
    void Give(ScenRealForce* unit, const P& location)
    {
        ScenForceGroup* group = scentest::AddForceGroup(builder.Database(), unit);
        ScenTask* task = scentest::AddTask(builder.Database(), kTaskMove, group, {location}, start.GetMinutes(),
                                           start.GetMinutes() + 20 * 60);
        task->SetStatus(kTaskCurrent);
        task->SetMoveRate(2);
        task->SetFormationType(kFormationRoadColumn);
        task->SetStragglers(true);
        CPtr<ScenMissionPlan> plan(new ScenMissionPlan());
        builder.Database().Add(plan);
        task->SetTaskClass(kTaskClassDerivedMission);
        task->SetMissionPlan(plan);
        plan->SetMissionTask(task);
        plan->SetObjectiveTask(task);
        plan->SetTotalForceGroup(group);
        plan->SetCoreForceGroup(group);
        unit->SetCurrentTaskRef(task);
        unit->GetPlanScheduling()->StepTask(task, false);
    }

    struct Outcome {
        int refuel = 0;
        int night = 0;
    };

    // Minute by minute through the driver; the first column runs dry at the
    // first check. The digests of every minute.
    std::vector<std::string> Run(std::vector<Outcome>& outcomes)
    {
        outcomes.assign(marchers.size(), Outcome{});
        std::vector<std::string> lines;
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < kMinutes; ++minute) {
            if (minute % kCheckEvery == 0) {
                if (minute == 0) {
                    marchers[0]->SetFuelQuantity(lorries->GetFuelQuantity() * CPodFloat(0.05));
                    marchers[0]->GetCurrentTask()->GetForceGroupValues(true);
                }
                for (size_t i = 0; i < marchers.size(); ++i) {
                    ScenTask* task = marchers[i]->GetCurrentTask();
                    if (!task || !task->GetMissionPlan())
                        continue;
                    // As the reassessment orders them: a halted unit goes no further.
                    ScenRealForce* unit = marchers[i];
                    int reason = 0;
                    if (TaskDoctrine::ReassessFuel(*task, reason) == 5 && reason == 33)
                        ++outcomes[i].refuel;
                    else if (!unit->IsResting() && !unit->IsRefueling() && !unit->IsReorging(true) &&
                             TaskDoctrine::PlanNightHalt(*task, nullptr, 2, 1) == 5)
                        ++outcomes[i].night;
                }
            }
            // The test orders the checks itself: the units' own reassessments
            // would disband the unarmed lorries as spent.
            for (ScenRealForce* unit : marchers) {
                std::vector<ScenEvent*> reassessments;
                for (const auto& entry : unit->GetEvents())
                    if (ScenEvent* event = entry.Get(); event && event->GetTypeCode() == 26)
                        reassessments.push_back(event);
                for (ScenEvent* event : reassessments)
                    event->Cancel();
            }
            if (!driver.RunMinute())
                break;
            lines.push_back(scentest::ComputeStateDigest(builder.Root()).ToString());
        }
        return lines;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document = std::make_unique<scentest::TestDocument>(&estabDb);
    scentest::ScenarioBuilder builder;
    // The halts' own planning accepts them as they stand.
    scentest::ScriptedPlanDoctrine defendPlans{kTaskDefend};
    scentest::ScriptedPlanDoctrine restPlans{kTaskRest};
    ZRDateTime start;
    EstabForce* lorries = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    std::vector<ScenRealForce*> marchers;
};

TEST(NightMarch, OneColumnHaltsToRefuelTheOtherForTheNightAndTheSameSeedGivesTheSameMinutes)
{
    std::vector<std::string> first;
    {
        NightMarchWorld world;
        std::vector<NightMarchWorld::Outcome> outcomes;
        first = world.Run(outcomes);
        ASSERT_EQ(first.size(), size_t(kMinutes));
        // Dry at once: one refuelling halt, and no night halt while it refuels.
        EXPECT_EQ(outcomes[0].refuel, 1);
        EXPECT_EQ(world.marchers[0]->GetReactionStatus(), 5);
        // The other marches into the night and halts there once.
        EXPECT_EQ(outcomes[1].refuel, 0);
        EXPECT_EQ(outcomes[1].night, 1);
        EXPECT_EQ(world.marchers[1]->GetReactionStatus(), 2);
    }
    EXPECT_NE(first.front(), first.back());
    NightMarchWorld again;
    std::vector<NightMarchWorld::Outcome> outcomes;
    EXPECT_EQ(again.Run(outcomes), first);
}

// Scheduling a mission asks its planning, which may take a halt. The halt
// schedules the plan again from inside that scheduling, with itself as the
// work task, and the reaction status it passes is set before the inner
// planning asks for any halt, so the halt is planned once. The outer
// scheduling leaves nothing behind that a save would lose.
TEST(NightMarch, AMissionScheduledDryOrAtNightTakesItsHaltOnceAndASaveKeepsItWhole)
{
    NightMarchWorld world;
    scentest::ScriptedPlanDoctrine movePlans{kTaskMove};
    ScenRealForce* dry = world.marchers[0];
    ScenRealForce* marching = world.marchers[1];
    ASSERT_NE(marching->GetWeatherRegion(), nullptr);
    ASSERT_TRUE(marching->GetWeatherRegion()->IsNight(world.start));
    dry->SetFuelQuantity(world.lorries->GetFuelQuantity() * CPodFloat(0.05));
    dry->GetCurrentTask()->GetForceGroupValues(true);
    // No rest at night for the dry one, so only its fuel halts it.
    dry->GetCurrentTask()->SetRestLevel(0);

    struct Case {
        ScenRealForce* unit;
        const scentest::ScriptedPlanDoctrine& halts;
        int haltType;
        int reaction;
    };
    const Case cases[] = {{dry, world.defendPlans, kTaskDefend, 5}, {marching, world.restPlans, kTaskRest, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.haltType);
        ScenMissionPlan* plan = c.unit->GetCurrentTask()->GetMissionPlan();
        ASSERT_NE(plan, nullptr);
        // As in play, the mission is the objective's copy.
        plan->DeriveMissionTask();
        ASSERT_NE(plan->GetMissionTask(), plan->GetObjectiveTask());
        const int callsBefore = c.halts.calls;
        EXPECT_EQ(c.unit->GetPlanScheduling()->ScheduleMission(plan, 1, 1, 0, nullptr), 0);
        EXPECT_EQ(c.halts.calls, callsBefore + 1);
        EXPECT_EQ(c.halts.lastReaction, c.reaction);
        EXPECT_EQ(c.unit->GetReactionStatus(), c.reaction);
        const ScenTask* halt = plan->GetMissionTask();
        ASSERT_NE(halt, nullptr);
        EXPECT_EQ(halt->GetType(), c.haltType);
        EXPECT_EQ(halt->GetFormationType(), kFormationInSitu);
        EXPECT_EQ(plan->GetWorkTask(), nullptr);
    }
    // The mission itself was never planned: its halt took it over.
    EXPECT_EQ(movePlans.calls, 0);
    // No reference is left to anything the schedulings deleted.
    EXPECT_FALSE(world.builder.Database().ReportDanglingReferences());

    // The saved game holds every plan and task the running one does, and the
    // halts as the plans' missions.
    const int classes[] = {ScenMissionPlan::StaticClassNumber(), ScenTask::StaticClassNumber(),
                           ScenForceGroup::StaticClassNumber()};
    std::vector<int> counts;
    for (int number : classes)
        counts.push_back(world.builder.Database().Count(number));
    std::vector<int32_t> plans;
    for (const Case& c : cases)
        plans.push_back(c.unit->GetCurrentTask()->GetMissionPlan()->GetObjectID());
    world.builder.SaveAndReopen();
    CPodDatabase& reopened = world.builder.Database();
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(reopened.Count(classes[i]), counts[i]) << classes[i];
    for (size_t i = 0; i < plans.size(); ++i) {
        const auto* plan =
            dynamic_cast<ScenMissionPlan*>(reopened.GetObject(ScenMissionPlan::StaticClassNumber(), plans[i]));
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(plan->GetMissionTask(), nullptr);
        EXPECT_EQ(plan->GetMissionTask()->GetType(), cases[i].haltType);
        EXPECT_EQ(plan->GetPlanSubject()->GetReactionStatus(), cases[i].reaction);
    }
}

} // namespace
