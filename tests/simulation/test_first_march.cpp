// The first march: on the sample terrain a road column crosses the bridge
// minute by minute through the game loop's driver while defenders dig in,
// and the same seed gives the same state every minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/scheduling/ScenPlanScheduling.h"
#include "app/documents/GameEventThread.h"
#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "estab/ZRFormationType.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/EstabFixture.h"
#include "support/MapSupport.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"
#include "support/StateDigest.h"

namespace {

using P = ZRPoint<int32_t>;

// Minutes simulated per run. The scenario lasts 60 minutes longer and the tasks 30, so neither
// ends while the march is being watched.
constexpr int kMinutes = 240;
constexpr int32_t kRoadY = 1550;

// A complete small scenario, built in the constructor and advanced by Run. The order of
// construction matters: establishment types, then map and terrain, sides, units, side grids and
// finally tasks. Two worlds built one after the other must behave identically, so everything that
// varies comes from the seed set here.
class MarchWorld {
public:
    MarchWorld()
    {
        scentest::RegisterClasses();
        // Has to come before the Type calls, which read the rifle and the allied army from this
        // establishment.
        estab = estabfixture::BuildSmallEstab(estabDb);
        rifles = Type("Rifle company", 1, 2, CPodFloat(6), CPodFloat(4));
        lorries = Type("Lorried company", 5, 1, CPodFloat(30), CPodFloat(20));
        lorries->SetUnitEquipment(estab.truck, 12);
        // The generator is shared by the whole program, so each world sets the seed again;
        // otherwise the second run would continue from the draws of the first.
        ZRRandom::SetSeed(19440606);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("First march", start, start + ZRDuration(kMinutes + 60));
        ScenScenario& root = builder.Root();
        builder.AddWeatherRegion("Sample");
        Map* map = maptest::BuildSampleTerrain(builder.Database());
        root.SetMap(map);
        root.SetTerrainTable(std::make_unique<MapTerrainTable>(map->GetTerrainTable()));
        MapTerrainTable* table = root.GetTerrainTable();
        // One fortification value per terrain cell, so the table must already be in place to give
        // columns times rows.
        root.ResizeCellFortification(size_t(table->GetColumns() * table->GetRows()));
        allies = scentest::AddSide(builder.Database(), estab.allies);
        axis = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*allies, *axis);

        // The column: ten companies on the road west of the river, each bound
        // for its own place on the road beyond the bridge.
        ScenRealForce* hq = scentest::AddTopUnit(*allies, estab.alliedDivisionHQ, P(150, 2050));
        // Units 2, 5 and 8 are lorried, the rest on foot. Starts run from x 950 down to 50 and
        // destinations from 2850 down to 1950, so each has 1900 to go and the column keeps its
        // order: the leading unit has the farthest place.
        for (int i = 0; i < 10; ++i) {
            ScenRealForce* unit =
                scentest::AddUnitUnder(*hq, i % 3 == 2 ? lorries : rifles, P(950 - 100 * i, kRoadY));
            unit->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 100));
            unit->RecountHoldings();
            unit->SetFormationType(kFormationRoadColumn);
            marchers.push_back(unit);
            destinations.push_back(P(2850 - 100 * i, kRoadY));
        }
        // The defenders: four dig in where they stand, four walk a little first.
        ScenRealForce* enemyHq = scentest::AddTopUnit(*axis, estab.axisDivisionHQ, P(2850, 250));
        const P posts[] = {P(2150, 450), P(2350, 650), P(2550, 850), P(2150, 2450),
                           P(450, 450),  P(650, 2650), P(2650, 2250), P(850, 250)};
        for (int i = 0; i < 8; ++i) {
            // The last four start 300 east of their posts, for example at 750 for the post at 450,
            // and stand under the allied headquarters, so units of both sides dig in.
            const P at = i < 4 ? posts[i] : P(posts[i].GetX() + 300, posts[i].GetY());
            defenders.push_back(scentest::AddUnitUnder(i < 4 ? *enemyHq : *hq, rifles, at));
            defenders.back()->AddEquipmentHolding(ScenUnitEquipment(estab.rifle, 100));
            defenders.back()->RecountHoldings();
            positions.push_back(posts[i]);
        }

        for (ScenSide* side : {allies, axis}) {
            side->BuildWholeSideForceGroup(false);
            side->BuildOnMapForceGroup();
            side->ResizeControlGrid(*map);
            side->InitialiseIntelGrids();
        }
        // A separate loop, so that both sides have their groups and grids before control is
        // computed for either.
        for (ScenSide* side : {allies, axis})
            side->ComputeInitialControl(*map);
        for (size_t i = 0; i < marchers.size(); ++i)
            Give(marchers[i], kTaskMove, destinations[i]);
        for (size_t i = 0; i < defenders.size(); ++i)
            Give(defenders[i], kTaskDefend, positions[i]);
        for (ScenSide* side : {allies, axis})
            side->UpdateMinute();
    }

    // Makes a company type of 120 men and enters it in the establishment database and the allied
    // army. Speed 0 is the maximum and speed 1 the normal one; the figures are computed once the
    // values above them are set.
    EstabForce* Type(const char* name, int moveType, int targetClass, CPodFloat maximum, CPodFloat normal)
    {
        auto* type = new EstabForce();
        estabDb.Add(type);
        type->SetName(name);
        type->SetMoveType(moveType);
        type->SetTargetClass(targetClass);
        type->SetPersonnel(120);
        type->SetSize(6);
        type->SetSpeed(0, maximum);
        type->SetSpeed(1, normal);
        type->SetDeploymentDuration(2, ZRDuration(20));
        // Rifles give the company combat power: a unit without any stands still.
        type->SetUnitEquipment(estab.rifle, 100);
        type->ComputeFigures();
        estab.alliedArmy->AddForce(type);
        return type;
    }

    // The task becomes the unit's current one and its first step is taken.
    void Give(ScenRealForce* unit, int type, const P& location)
    {
        // Gives the unit a force group and a task of its own. Status, rate, formation and the
        // unit's reference to the task are set before StepTask, which takes the first step with
        // them. For the marchers this must leave an event on the task, as the test asserts before
        // running.
        ScenForceGroup* group = scentest::AddForceGroup(builder.Database(), unit);
        ScenTask* task = scentest::AddTask(builder.Database(), type, group, {location}, start.GetMinutes(),
                                           start.GetMinutes() + kMinutes + 30);
        task->SetStatus(kTaskCurrent);
        task->SetMoveRate(1);
        task->SetFormationType(type == kTaskMove ? kFormationRoadColumn : kFormationLine);
        unit->SetCurrentTaskRef(task);
        unit->GetPlanScheduling()->StepTask(task, false);
    }

    // Minute by minute through the driver: the digests, and whether a unit of
    // the column stood on the bridge while every defender was at work.
    std::vector<std::string> Run()
    {
        std::vector<std::string> lines;
        GameEventThread driver;
        driver.Start();
        // Stops early when the driver refuses a minute, which leaves fewer digests than kMinutes;
        // the caller checks the number.
        for (int minute = 0; minute < kMinutes && driver.RunMinute(); ++minute) {
            lines.push_back(scentest::ComputeStateDigest(builder.Root()).ToString());
            // Stays true only if all eight defenders have reached deployment 1 or more in this
            // minute.
            bool digging = true;
            for (ScenRealForce* unit : defenders)
                digging = digging && unit->GetDeployment() >= 1;
            for (ScenRealForce* unit : marchers) {
                const P at = unit->GetLocation();
                // Whole division by 100 turns coordinates into cells: row 15 and columns 13 to 16,
                // that is x from 1300 to 1699. A unit at (1450, 1550) counts as on the bridge.
                const bool bridge = at.GetY() / 100 == kRoadY / 100 && at.GetX() / 100 >= 13 && at.GetX() / 100 <= 16;
                // Once true it stays true, so a single minute with both conditions met is enough.
                crossedWhileDigging = crossedWhileDigging || (bridge && digging);
            }
        }
        return lines;
    }

    bool crossedWhileDigging = false;
    // Declared ahead of the document, which is given its address; members are destroyed in reverse
    // order, so the database outlives it.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    std::unique_ptr<scentest::TestDocument> document = std::make_unique<scentest::TestDocument>(&estabDb);
    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    EstabForce* rifles = nullptr;
    EstabForce* lorries = nullptr;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    // Unit lists and place lists run in parallel: index i of marchers belongs to destinations, and
    // index i of defenders to positions.
    std::vector<ScenRealForce*> marchers;
    std::vector<P> destinations;
    std::vector<ScenRealForce*> defenders;
    std::vector<P> positions;
};

TEST(FirstMarch, TheColumnCrossesTheBridgeWhileDefendersDigIn)
{
    // Kept outside the block, so the first world is destroyed before the second is built and only
    // its digests remain for the comparison.
    std::vector<std::string> first;
    {
        MarchWorld world;
        // Ten marchers, eight defenders and the two headquarters.
        ASSERT_EQ(world.marchers.size() + world.defenders.size() + 2, 20u);
        for (ScenRealForce* unit : world.marchers)
            ASSERT_NE(unit->GetCurrentTask()->GetTaskEvent(), nullptr);
        first = world.Run();
        // An assertion that ends the test, since front and back below need a filled list.
        ASSERT_EQ(first.size(), size_t(kMinutes));
        EXPECT_TRUE(world.crossedWhileDigging);
        for (size_t i = 0; i < world.marchers.size(); ++i) {
            SCOPED_TRACE(i);
            ScenRealForce* unit = world.marchers[i];
            EXPECT_EQ(unit->GetLocation(), world.destinations[i]);
            // Arrived, it holds and takes cover.
            EXPECT_GE(unit->GetDeployment(), 1);
        }
        // Every defender must reach deployment 2, but only one needs to reach 3; the comparison
        // adds 1 for each that did.
        int dugIn = 0;
        for (size_t i = 0; i < world.defenders.size(); ++i) {
            SCOPED_TRACE(i);
            ScenRealForce* unit = world.defenders[i];
            EXPECT_EQ(unit->GetLocation(), world.positions[i]);
            EXPECT_GE(unit->GetDeployment(), 2);
            dugIn += unit->GetDeployment() == 3;
        }
        EXPECT_GT(dugIn, 0);
    }
    // A digest that never changed would make the comparison of the two runs pass without proving
    // anything.
    EXPECT_NE(first.front(), first.back());
    MarchWorld again;
    // Compares the digests minute by minute, so a difference in the middle fails even if both runs
    // end alike.
    EXPECT_EQ(again.Run(), first);
}

} // namespace
