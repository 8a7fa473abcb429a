// A side's supply run: the evening-only days, the day's factor, the shares of
// the entry points by their priorities, blocked entry points and cut-off bases.
#include <gtest/gtest.h>

#include <vector>

#include "CrossingTestSupport.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDump.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using crossingtest::P;

class SideSupply : public ::testing::Test {
protected:
    void SetUp() override
    {
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        world.builder.Settings("Supply", start, start + ZRDuration(2, 0, 0));
        world.BindOnly();
        side = scentest::AddSide(Db(), estab.axis);
        enemy = scentest::AddSide(Db(), estab.allies);
        scentest::SetOpponents(*side, *enemy);
        side->ResizeControlGrid(world.map->GetMap());
        base = scentest::AddTopUnit(*side, estab.axisSupply, P(3000, 3000));
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
        side->GetOnMapBases(bases);
        // Air drops without forces keep what they are given.
        west = AirDrop("West", P(1500, 1500));
        east = AirDrop("East", P(4500, 1500));
        scentest::SizeToScenarioDays(*side);
        west->SetDailyPriority(1, 1);
        east->SetDailyPriority(1, 3);
        ScenDump& daily = side->GetDailySupplyDump();
        daily.SetAmmo(1000);
        daily.SetBasics(400);
        daily.SetFuel(600);
        Root().SetAirDay(1);
    }

    ScenSupplyEntryPoint* AirDrop(const char* name, const P& at)
    {
        ScenSupplyEntryPoint* entry = scentest::AddEntryPoint(*side, name, at);
        entry->SetArrivalType(ScenSupplyEntryPoint::kAirDrop);
        return entry;
    }
    ScenDailySupplyPriority* Today() { return side->FindDailySupplyPriority(1); }
    static std::vector<int32_t> Stocks(const ScenSupplyEntryPoint* entry)
    {
        const ScenDump& dump = entry->GetDump();
        return {dump.GetAmmo(), dump.GetBasics(), dump.GetFuel()};
    }

    CPodDatabase& Db() { return world.builder.Database(); }
    ScenScenario& Root() { return world.builder.Root(); }

    crossingtest::CrossingWorld world;
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    ZRDateTime start;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* base = nullptr;
    std::vector<CPodPtr<ScenRealForce>> bases;
    ScenSupplyEntryPoint* west = nullptr;
    ScenSupplyEntryPoint* east = nullptr;
};

// Two runs a day carry half a day each, shared 1 : 3.
TEST_F(SideSupply, EachRunSharesHalfADayByPriority)
{
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(side->GetSupplyRunFactor(), CPodFloat(0.5));
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{125, 50, 75}));
    EXPECT_EQ(Stocks(east), (std::vector<int32_t>{375, 150, 225}));
    EXPECT_EQ(west->GetSupplyShare(), CPodFloat(0.25));
    EXPECT_EQ(side->GetSupplyRunDump().GetAmmo(), 500);
}

// An evening-only day: the morning run does nothing, the evening run carries
// the whole day.
TEST_F(SideSupply, AnEveningOnlyDayRunsOnceWithTheWholeDay)
{
    Today()->SetRestricted(true);
    EXPECT_EQ(side->GetSupplyRunFactor(), CPodFloat(1));
    side->DetermineDailyResupply();
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{0, 0, 0}));
    Root().SetCurrentTime(start + ZRDuration(12 * 60));
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{250, 100, 150}));
}

// A factor of 0 leaves the dumps as they were.
TEST_F(SideSupply, ADayFactorOfNothingChangesNothing)
{
    west->GetDump().SetAmmo(7);
    Today()->SetPriority(CPodFloat());
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{7, 0, 0}));
    // The day's factor multiplies the pool.
    Today()->SetPriority(CPodFloat(2));
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{250, 100, 150}));
}

// An entry point under a known enemy is emptied and left out of the sum; one
// in enemy territory still delivers.
TEST_F(SideSupply, BlockedEntryPointsAndCutOffBases)
{
    west->GetDump().SetAmmo(9);
    side->SetCellControl(1, 1, ScenSide::kKnownEnemyPresent);
    side->SetCellControl(4, 1, ScenSide::kEnemyTerritory);
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(Stocks(west), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Stocks(east), (std::vector<int32_t>{500, 200, 300}));
    EXPECT_EQ(base->GetSupplyState(), 0);

    side->SetCellControl(4, 1, ScenSide::kKnownEnemyPresent);
    side->DistributeSupplyArrivals(bases);
    EXPECT_EQ(base->GetSupplyState(), 2);
}

} // namespace
