// The control grid's seeding flood over a terrain table whose movement values
// each test lays down, and the per-minute refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// A map of fine cells of 100 map units, one row high unless asked, where the
// foot movement grid holds the speeds given (100 where none is given).
class SideFlood : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
    }

    void MakeMap(int columns, int rows, const std::vector<std::pair<int, uint8_t>>& speeds = {})
    {
        map = std::make_unique<sightfixture::SightMap>(columns * 100, rows * 100);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        MapMovementTable* grid = builder.Root().GetMovementTable(1, 0);
        ASSERT_NE(grid, nullptr);
        std::vector<uint8_t> values(size_t(columns) * size_t(rows), 100);
        for (const auto& [index, speed] : speeds)
            values[size_t(index)] = speed;
        grid->SetValues(values.data(), columns, rows, 100);
        side->ResizeControlGrid(map->GetMap());
    }
    void TearDown() override
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
    }

    ScenRealForce* Unit(ScenSide& owner, const P& at, int status = 0)
    {
        return scentest::AddTopUnit(owner, estab.alliedPlatoon, at, status);
    }

    std::vector<int> Control()
    {
        std::vector<int> values;
        for (uint8_t value : side->GetControlGrid())
            values.push_back(value);
        return values;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    sidetest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

TEST_F(SideFlood, WithNoUnitOnTheMapEveryCellIsEnemyTerritory)
{
    MakeMap(25, 12);
    Unit(*side, P(50, 50), 2);
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), std::vector<int>(3 * 2, ScenSide::kEnemyTerritory));
}

// Own unit in fine column 0, enemy unit in column 30: both reach column 15 at
// cost 14, and the heap hands it to the side whose entry was pushed first, so
// control cell 1 holds six own fine cells against four.
TEST_F(SideFlood, AnEqualCostTieGoesToTheEntryTheHeapYieldsFirst)
{
    MakeMap(31, 1);
    Unit(*side, P(50, 50));
    Unit(*enemy, P(3050, 50));
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{1, 1, 3, 3}));
    // Moving the own unit one fine cell east makes cell 1 a plain majority.
    enemy->GetForces()[0]->SetLocation(P(2950, 50));
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{1, 3, 3, 3}));
}

// A fine cell where units of both sides stand floods as "both", which counts
// against the side: the ground it reaches first is enemy territory.
TEST_F(SideFlood, ACellHeldByBothSidesCountsAgainstTheSide)
{
    MakeMap(21, 1);
    Unit(*side, P(50, 50));
    Unit(*side, P(2050, 50));
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{1, 1, 1}));

    Unit(*enemy, P(60, 50));
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{3, 1, 1}));
}

// The first ring is owned whatever its terrain; beyond it the flood enters
// passable cells only.
TEST_F(SideFlood, AnImpassableNeighbourIsOwnedButNotCrossedIntoImpassableGround)
{
    MakeMap(21, 1, {{1, 0}, {2, 0}});
    Unit(*side, P(50, 50));
    side->ComputeInitialControl(map->GetMap());
    // Cell 0 holds two own fine cells; cells 1 and 2 were never reached.
    EXPECT_EQ(Control(), (std::vector<int>{1, 3, 3}));

    MakeMap(21, 1, {{1, 0}});
    Unit(*side, P(50, 50));
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{1, 1, 1}));
}

// An on-map unit whose location lies outside the terrain table (a damaged
// file) seeds nothing and writes nothing outside the flood's cells.
TEST_F(SideFlood, UnitsOffTheTableSeedNothing)
{
    MakeMap(21, 1);
    Unit(*side, P(50, 50));
    for (const P& off : {P(-100, 50), P(5000, 50), P(50, 900), P(2150, 50)}) {
        ScenRealForce* unit = Unit(*enemy, P(50, 50), 4);
        unit->SetLocation(off);
        unit->SetStatus(0);
        ASSERT_EQ(unit->GetLocation(), off);
    }
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(Control(), (std::vector<int>{1, 1, 1}));
}

// A repeated flood reuses the last one only over the same cells: the same
// seeds and the same movement values; the opposing side reuses it mirrored.
TEST_F(SideFlood, ARepeatOrTheOpposingSidesFloodGivesWhatAFreshFloodGives)
{
    std::vector<std::pair<int, uint8_t>> speeds;
    for (int index = 0; index < 41 * 12; index += 3)
        speeds.emplace_back(index, uint8_t(40 + index % 7 * 10));
    MakeMap(41, 12, speeds);
    enemy->ResizeControlGrid(map->GetMap());
    Unit(*side, P(50, 50));
    Unit(*side, P(2050, 1150));
    Unit(*enemy, P(4050, 550));
    Unit(*enemy, P(60, 50));
    Unit(*enemy, P(2550, 350));
    auto control = [](const ScenSide& of) {
        return std::vector<int>(of.GetControlGrid().begin(), of.GetControlGrid().end());
    };

    enemy->ComputeInitialControl(map->GetMap());
    const std::vector<int> enemyFresh = control(*enemy);
    // New movement values with the same speeds: nothing may be reused.
    MakeMap(41, 12, speeds);
    side->ComputeInitialControl(map->GetMap());
    const std::vector<int> sideFresh = control(*side);
    ASSERT_NE(std::count(sideFresh.begin(), sideFresh.end(), ScenSide::kFriendlyTerritory), 0);
    ASSERT_NE(std::count(sideFresh.begin(), sideFresh.end(), ScenSide::kEnemyTerritory), 0);
    enemy->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(control(*enemy), enemyFresh);
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(control(*side), sideFresh);

    // The same table made impassable: the flood runs again and claims only the
    // first rings; the lone own unit's ring (fine columns 19 to 21) is a
    // majority in the two control cells it spans.
    const std::vector<uint8_t> impassable(41 * 12, 0);
    builder.Root().GetMovementTable(1, 0)->SetValues(impassable.data(), 41, 12, 100);
    side->ComputeInitialControl(map->GetMap());
    EXPECT_EQ(control(*side), (std::vector<int>{3, 3, 3, 3, 3, 3, 1, 1, 3, 3}));
}

class SideRefresh : public SideFlood {
protected:
    void SetUp() override
    {
        SideFlood::SetUp();
        MakeMap(30, 10);
        own = Unit(*side, P(500, 500));
        intruder = Unit(*enemy, P(1500, 500));
        contact = scentest::PlaceContact(*intruder, 4, P(1500, 500), 100, ZRDateTime(0));
        ASSERT_NE(contact, nullptr);
    }

    ScenRealForce* own = nullptr;
    ScenRealForce* intruder = nullptr;
    ScenIntelEnemyForce* contact = nullptr;
};

TEST_F(SideRefresh, TerritoryChangesHandsOnlyWhereUnitsHaveStood)
{
    auto cell1 = [&] { return side->GetCellControl(P(1500, 500)); };
    side->RefreshControlGrid();
    EXPECT_EQ(side->GetCellControl(P(500, 500)), ScenSide::kOwnUnitPresent);
    EXPECT_EQ(cell1(), ScenSide::kFriendlyTerritory);

    contact->SetStatus(0);
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kKnownEnemyPresent);

    contact->SetStatus(4);
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kEnemyTerritory);
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kEnemyTerritory);

    own->SetLocation(P(1500, 600));
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kOwnUnitPresent);
    EXPECT_EQ(side->GetCellControl(P(500, 500)), ScenSide::kFriendlyTerritory);

    contact->SetStatus(0);
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kContested);

    contact->SetStatus(4);
    own->SetStatus(4);
    side->RefreshControlGrid();
    EXPECT_EQ(cell1(), ScenSide::kFriendlyTerritory);
}

} // namespace
