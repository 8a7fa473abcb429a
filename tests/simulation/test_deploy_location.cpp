// Where a supply base moves to: the first site along the mission's route that
// it reaches without exposure far from its own position, and, when none is
// found and the base is threatened, a nearby place with a clear route.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "ai/scheduling/ScenMissionPlan.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// A 20 km map with one road north to south through x = 10500 and a base on
// it; the mission's reference point lies 8.5 km north of the base.
class DeployLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        savedCell = GridLoc::GetCellSize();
        savedControlCell = ControlGridLoc::GetCellSize();
        GridLoc::SetCellSize(300);
        ControlGridLoc::SetCellSize(1000);
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Deploy", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        map = std::make_unique<sightfixture::SightMap>(20000, 20000);
        map->Line(TerrainCode::kRoad, {P(10500, 0), P(10500, 19999)});
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        side = scentest::AddSide(builder.Database(), estab.axis);
        enemy = scentest::AddSide(builder.Database(), estab.allies);
        scentest::SetOpponents(*side, *enemy);
        side->ResizeControlGrid(map->GetMap());
        side->GetIntel()->SetSize(67, 67);
        base = scentest::AddTopUnit(*side, estab.axisSupply, home);
        base->InitialiseOwnDepot();
        ZRRandom::SetSeed(5);
    }
    void TearDown() override
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
        GridLoc::SetCellSize(savedCell);
        ControlGridLoc::SetCellSize(savedControlCell);
    }

    P Find(const std::vector<P>& points, bool threatened, FPRouteOutput& route)
    {
        return base->GetDepot()->FindDeployLocationOnRoute(points, 1000, 6000, CPodFloat(), threatened, route);
    }

    // The side's sites for the base in their search order.
    std::vector<DepotSiteCandidate> Sites(const std::vector<P>& points, bool threatened)
    {
        ScenForceGroup alone;
        alone.SetRootForce(base);
        std::vector<DepotSiteCandidate> sites;
        side->FindDepotSites(alone, base->GetLocation(), points, 1000, 6000, CPodFloat(), threatened, sites);
        StableMergeSort(sites, DepotSiteCandidateOrder);
        return sites;
    }

    // Enemy anti-personnel cover on every picture cell whose centre lies
    // beyond (or, when near, within) the distance of the base.
    void CoverCells(int32_t distance, bool near, uint16_t value)
    {
        ScenSideIntel* intel = side->GetIntel();
        uint16_t* layer = intel->GetLayer(ScenSideIntel::kEnemyAPerCover);
        for (int32_t row = 0; row < intel->GetHeight(); ++row)
            for (int32_t column = 0; column < intel->GetWidth(); ++column) {
                const GridLoc cell(column, row);
                if (cell.GetCentre().IsWithin(base->GetLocation(), distance) == near)
                    layer[intel->GetCellIndex(cell)] = value;
            }
    }

    void CoverAt(const P& at, uint16_t value)
    {
        side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(at), value);
    }

    int savedCell = 300;
    int savedControlCell = 1000;
    const P home{10500, 14500};
    const std::vector<P> north{P(10500, 6000)};
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* base = nullptr;
};

TEST_F(DeployLocation, TheFirstSiteInOrderWithItsRoute)
{
    const std::vector<DepotSiteCandidate> sites = Sites(north, true);
    ASSERT_FALSE(sites.empty());
    ASSERT_FALSE(sites.front().rejected);
    FPRouteOutput route;
    const P site = Find(north, true, route);
    EXPECT_EQ(site, sites.front().location);
    EXPECT_NE(site, home);
    ASSERT_GT(route.GetPointCount(), 1);
    EXPECT_EQ(route.GetPoints().front(), home);
    EXPECT_EQ(route.GetPoints().back(), site);
}

TEST_F(DeployLocation, ExposureCountsOnlyBeyondTheFirstThousand)
{
    FPRouteOutput open;
    const P site = Find(north, true, open);
    ASSERT_FALSE(site.IsNull());
    // Exposure around the base's own position is passed through.
    CoverCells(800, true, 20);
    FPRouteOutput route;
    EXPECT_EQ(Find(north, true, route), site);
    EXPECT_NE(route.GetFirstExposure(), 0);
    // Every site lies at least 2.5 km off. Stronger exposure from 1.5 km on
    // rules each one out by its worst point, and the output is left alone.
    CoverCells(1500, false, 40);
    FPRouteOutput untouched;
    EXPECT_TRUE(Find(north, true, untouched).IsNull());
    EXPECT_EQ(untouched.GetPointCount(), 0);
    // Exposure that only begins that far off rules them out too.
    CoverCells(800, true, 0);
    CoverCells(1500, false, 20);
    EXPECT_TRUE(Find(north, true, untouched).IsNull());
}

TEST_F(DeployLocation, NoSiteOrTheBasesOwnPlace)
{
    FPRouteOutput route;
    // Without reference points there is no search area.
    EXPECT_TRUE(Find({}, false, route).IsNull());
    // Off the road every site is rejected, and the first rejected one ends
    // the search.
    const std::vector<P> west{P(2500, 6000)};
    base->SetLocation(P(2500, 14500));
    ASSERT_FALSE(Sites(west, false).empty());
    EXPECT_TRUE(Sites(west, false).front().rejected);
    EXPECT_TRUE(Find(west, false, route).IsNull());
    EXPECT_EQ(route.GetPointCount(), 0);
    // A base already on the best site stays.
    base->SetLocation(P(10500, 9500));
    const std::vector<DepotSiteCandidate> sites = Sites(north, false);
    ASSERT_FALSE(sites.empty());
    ASSERT_EQ(sites.front().location, base->GetLocation());
    FPRouteOutput stays;
    EXPECT_TRUE(Find(north, false, stays).IsNull());
    EXPECT_EQ(stays.GetPointCount(), 0);
    // Excluding its own cell, it moves to the next.
    EXPECT_EQ(Find(north, true, route), sites[1].location);
}

TEST_F(DeployLocation, AThreatenedBaseWithNoSiteTakesANearbyPlaceWithAClearRoute)
{
    // The mission gives no route points, so the route search finds nothing.
    CPtr<ScenMissionPlan> plan(new ScenMissionPlan());
    builder.Database().Add(plan);
    ScenRealForce* superior = scentest::AddTopUnit(*side, estab.axisDivisionHQ, P(10500, 12000));
    base->SetSuperForce(superior);
    ScenTask* task =
        scentest::AddTask(builder.Database(), kTaskMove, scentest::AddForceGroup(builder.Database(), superior),
                          {P(10500, 8000)}, now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
    ScenTask* baseTask =
        scentest::AddTask(builder.Database(), kTaskDefend, scentest::AddForceGroup(builder.Database(), base), {home},
                          now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
    ScenDepot& depot = *base->GetDepot();
    const ZRDateTime deployed = now - ZRDuration(5000);
    depot.SetTimeLastDeployed(deployed);

    // Cover 5 is no threat: the base stays.
    CoverAt(home, 5);
    ASSERT_FALSE(depot.IsUnderThreat());
    EXPECT_FALSE(depot.ChooseDeployLocation(plan, task, baseTask));
    EXPECT_EQ(baseTask->GetLocation(), home);

    CoverAt(home, 1);
    ASSERT_TRUE(depot.IsUnderThreat());
    ASSERT_TRUE(depot.ChooseDeployLocation(plan, task, baseTask));
    const P refuge = baseTask->GetLocation();
    EXPECT_FALSE(refuge.IsWithin(home, 1499));
    EXPECT_TRUE(refuge.IsWithin(home, 5000));
    // A base only goes where a road runs.
    EXPECT_LE(std::abs(refuge.GetX() - 10500), 200);
    const FPRouteOutput& route = baseTask->GetRoute().GetRouteOutput();
    ASSERT_GT(route.GetPointCount(), 1);
    EXPECT_TRUE(route.GetPoints().back().IsWithin(refuge, 150));
    // Only a site on the route counts as a deployment.
    EXPECT_EQ(depot.GetTimeLastDeployed(), deployed);

    // With nowhere to go the base stays where it is.
    const P offRoad(4500, 14500);
    base->SetLocation(offRoad);
    baseTask->SetLocation(offRoad);
    CoverAt(offRoad, 6);
    ASSERT_TRUE(depot.IsUnderThreat());
    EXPECT_FALSE(depot.ChooseDeployLocation(plan, task, baseTask));
    EXPECT_EQ(baseTask->GetLocation(), offRoad);
}

TEST_F(DeployLocation, ASiteOnTheRouteIsADeployment)
{
    CPtr<ScenMissionPlan> plan(new ScenMissionPlan());
    builder.Database().Add(plan);
    // Under a company the base looks within 4 km of the route points, so its
    // own place is not among the sites.
    ScenRealForce* superior = scentest::AddTopUnit(*side, estab.axisArmour, P(10500, 12000));
    base->SetSuperForce(superior);
    // An attack northwards: its own location is the one route point.
    ScenTask* task =
        scentest::AddTask(builder.Database(), kTaskAttack, scentest::AddForceGroup(builder.Database(), superior),
                          {P(10500, 12000), P(10500, 6000)}, now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
    ScenTask* baseTask =
        scentest::AddTask(builder.Database(), kTaskDefend, scentest::AddForceGroup(builder.Database(), base), {home},
                          now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
    ScenDepot& depot = *base->GetDepot();
    ASSERT_TRUE(depot.ChooseDeployLocation(plan, task, baseTask));
    EXPECT_NE(baseTask->GetLocation(), home);
    EXPECT_EQ(baseTask->GetRoute().GetRouteOutput().GetPoints().back(), baseTask->GetLocation());
    EXPECT_EQ(depot.GetTimeLastDeployed(), now + ZRDuration(1));
}

} // namespace
