// The function objects that set up the on-map group's supply when a game is
// prepared: the bases' initial stocks and every unit's supplying base.
#include <gtest/gtest.h>

#include <vector>

#include "SideTestSupport.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioBuilderSupply.h"

namespace {

using P = ZRPoint<int32_t>;

class SideSetupFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        start = scentest::At(1944, 6, 6, 6, 0);
        builder.Settings("Setup", start, start + ZRDuration(1440));
        side = scentest::AddSide(builder.Database(), estab.allies);
        root = scentest::AddTopUnit(*side, estab.alliedDivisionHQ, P(1000, 1000));
        base = scentest::AddUnitUnder(*root, estab.axisSupply, P(1200, 1000));
        infantry = scentest::AddUnitUnder(*root, estab.alliedInfantry, P(1500, 1000));
        side->BuildWholeSideForceGroup(false);
        side->BuildOnMapForceGroup();
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime start;
    ScenSide* side = nullptr;
    ScenRealForce* root = nullptr;
    ScenRealForce* base = nullptr;
    ScenRealForce* infantry = nullptr;
};

// A base that would supply itself gets none; every unit loses its entry point.
TEST_F(SideSetupFunctions, UnitsGetTheirSupplyingBaseAndLoseTheirEntryPoint)
{
    ScenSupplyEntryPoint* point = scentest::AddEntryPoint(*side, "Road", P(100, 100));
    for (ScenRealForce* unit : {root, base, infantry})
        unit->SetSupplyEntryPoint(point);
    base->SetSupplyBase(root);

    side->DetermineBasesForOnMapUnits();
    EXPECT_EQ(root->GetSupplyBase(), base);
    EXPECT_EQ(infantry->GetSupplyBase(), base);
    EXPECT_EQ(base->GetSupplyBase(), nullptr);
    EXPECT_TRUE(base->GetDepot()->HasDrawingUnit(infantry));
    EXPECT_FALSE(base->GetDepot()->HasDrawingUnit(base));
    for (ScenRealForce* unit : {root, base, infantry})
        EXPECT_EQ(unit->GetSupplyEntryPoint(), nullptr);
    // Walked again, each unit is listed once.
    side->DetermineBasesForOnMapUnits();
    EXPECT_EQ(base->GetDepot()->GetDrawingUnitCount(), 2);
}

// The senior base under the root stocks for the whole on-map force; both its
// dumps get the stocks and it counts as deployed a minute before the start.
TEST_F(SideSetupFunctions, BasesGetTheirInitialStocks)
{
    ASSERT_EQ(side->GetSeniorBase(), base);
    ScenDepot* depot = base->GetDepot();
    depot->GetDump().SetLocation(P(7, 7));
    side->InitialiseOnMapDumps();
    ScenDump expected;
    base->GetDepot()->InitialiseStocks(expected);
    EXPECT_GT(expected.GetTotalStock(), 0);
    EXPECT_EQ(depot->GetDump().GetAmmo(), expected.GetAmmo());
    EXPECT_EQ(depot->GetDump().GetFuel(), expected.GetFuel());
    EXPECT_EQ(depot->GetRequiredStock().GetBasics(), expected.GetBasics());
    EXPECT_EQ(depot->GetDump().GetLocation(), P(7, 7));
    EXPECT_EQ(depot->GetTimeLastDeployed(), start - ZRDuration(1));
    // Units that are not bases keep empty depots.
    EXPECT_EQ(infantry->GetDepot()->GetDump().GetTotalStock(), 0);

    std::vector<CPodPtr<ScenRealForce>> bases;
    side->GetOnMapBases(bases);
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(bases[0].Get(), base);
}

} // namespace
