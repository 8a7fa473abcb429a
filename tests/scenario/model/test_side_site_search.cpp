// Depot and rear sites behind the own units: the chain of tests a control cell
// passes and the records the searches append.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ControlGridLoc.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/plans/FirebasePlanning.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Searches for rear and depot sites around one allied platoon on a 20 by 20 kilometre map, with
// the enemy reference to the north, where y is smaller. The fixture sets the control cell size
// before it sizes the side's control grid, so cells are 1000 wide and the sites proposed are their
// centres, such as (10500, 9500) for column 10, row 9. Rear and Depot run the two searches with
// the same distances, and Find picks one site out of the result. The last tests cover the squares
// built around target points.
class SiteSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Sites", now - ZRDuration(60), now + ZRDuration(1440));
        // An hour into the scenario, so that contacts can be dated at the current time.
        builder.Root().SetCurrentTime(now);
        map = std::make_unique<sightfixture::SightMap>(20000, 20000);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        ControlGridLoc::SetCellSize(1000);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        side->ResizeControlGrid(map->GetMap());
        unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, home);
        group = scentest::AddForceGroup(builder.Database(), unit);
    }

    // References in front, to the north; the search bearing points north.
    std::vector<RearSiteCandidate> Rear(std::vector<P> references = {P(10500, 6000)})
    {
        std::vector<RearSiteCandidate> out;
        side->FindRearSites(*group, home, references, 1000, 6000, CPodFloat(), false, out);
        return out;
    }
    std::vector<DepotSiteCandidate> Depot()
    {
        std::vector<DepotSiteCandidate> out;
        side->FindDepotSites(*group, home, {P(10500, 6000)}, 1000, 6000, CPodFloat(), false, out);
        return out;
    }
    template <class C>
    static const C* Find(const std::vector<C>& list, const P& at)
    {
        // Returns a pointer into the list passed in. A caller that reads the candidate must hold
        // the list in a variable; passing a temporary will do just for a comparison with null.
        for (const C& c : list)
            if (c.location == at)
                return &c;
        return nullptr;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    const P home{10000, 10000};
    ScenRealForce* unit = nullptr;
    ScenForceGroup* group = nullptr;
};

TEST_F(SiteSearch, RearSitesLieBehindTheReferenceOutsideItsNearSquare)
{
    const auto sites = Rear();
    ASSERT_FALSE(sites.empty());
    for (const auto& c : sites) {
        // The cosine is taken against the northward search bearing, so -0.2 demands a site a
        // little more than a right angle away from it, on the far side from the enemy.
        EXPECT_LE(c.bearingCosine, CPodFloat(-0.2));
        // The near square reaches 1000 to each side of the reference (10500, 6000), hence 9500 to
        // 11500 and 5000 to 7000.
        EXPECT_FALSE(c.location.GetX() >= 9500 && c.location.GetX() <= 11500 && c.location.GetY() >= 5000 &&
                     c.location.GetY() <= 7000);
        EXPECT_EQ(c.sourceDistance, 99999);  // no supply source
        EXPECT_EQ(c.nearestReference, P(10500, 6000));
        EXPECT_LT(c.score, CPodFloat(1));
    }
    // Straight behind: cosine -1 and no bearing penalty; straight ahead: dropped.
    const RearSiteCandidate* behind = Find(sites, P(10500, 9500));
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->bearingCosine, CPodFloat(-1));
    // This cell lies 3500 north of the reference, on the bearing itself.
    EXPECT_EQ(Find(sites, P(10500, 2500)), nullptr);
    // Cells of known enemy presence or enemy territory are never proposed.
    side->SetCellControl(10, 9, ScenSide::kKnownEnemyPresent);
    side->SetCellControl(10, 10, ScenSide::kEnemyTerritory);
    const auto without = Rear();
    EXPECT_EQ(Find(without, P(10500, 9500)), nullptr);
    EXPECT_EQ(Find(without, P(10500, 10500)), nullptr);
}

TEST_F(SiteSearch, WithoutReferencePointsNothingIsProposed)
{
    // An explicit empty list replaces the helper's default reference point.
    EXPECT_TRUE(Rear({}).empty());
    std::vector<DepotSiteCandidate> out;
    side->FindDepotSites(*group, home, {}, 1000, 6000, CPodFloat(), false, out);
    EXPECT_TRUE(out.empty());
}

// 2999 from the nearest known enemy is too close; 3000 survives while an own
// unit is no farther than the enemy.
TEST_F(SiteSearch, ClosestAllowedEnemy)
{
    const P site(10500, 9500);
    ScenRealForce* foe = scentest::AddTopUnit(*enemy, estab.axisInfantry, P(10500 + 2999, 9500));
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*foe, 0, P(10500 + 2999, 9500), 90, now);
    contact->SetHoldTime(ZRDuration(60));
    EXPECT_EQ(Find(Rear(), site), nullptr);
    // Only the known location moves; the foe itself still stands 2999 away. The site is accepted
    // all the same, so the search measures to where the enemy is believed to be.
    contact->SetKnownLocation(P(10500 + 3000, 9500));
    const auto sites = Rear();
    const RearSiteCandidate* kept = Find(sites, site);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->enemyDistance, 3000);
    // The platoon at (10000, 10000) is about 707 from the site, well nearer than the enemy.
    EXPECT_LE(kept->ownUnitDistance, 3000);
}

TEST_F(SiteSearch, DepotSitesWithoutRoadAreRejectedAndNearSquaresMarked)
{
    auto sites = Depot();
    ASSERT_FALSE(sites.empty());
    // Unlike rear sites, depot sites that fail the road test stay in the list, marked as rejected
    // and with a score of zero, so callers have to look at the mark.
    for (const auto& c : sites) {
        EXPECT_EQ(c.rejected, 1);
        EXPECT_EQ(c.score, CPodFloat());
        EXPECT_EQ(c.airSupply, 0);
    }
    // A road down the whole column x = 10500. The map is built and attached again before the next
    // search so that the new road counts.
    map->Line(TerrainCode::kRoad, {P(10500, 0), P(10500, 19999)});
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    sites = Depot();
    const DepotSiteCandidate* onRoad = Find(sites, P(10500, 9500));
    ASSERT_NE(onRoad, nullptr);
    EXPECT_EQ(onRoad->rejected, 0);
    EXPECT_GT(onRoad->score, CPodFloat());
    EXPECT_EQ(onRoad->insideNearSquare, 0);
    // Inside the near square of 5000 to 7000: a rear search drops such a cell, the depot search
    // keeps it and marks it.
    const DepotSiteCandidate* near = Find(sites, P(10500, 6500));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->insideNearSquare, 1);
}

// A plain test without the fixture, because the fixture would provide a scenario with a map.
TEST(TargetSquares, AreaNarrowsUntilEmpty)
{
    // Without a current scenario there is no map to clip to: squares stay empty.
    ZRRect<int32_t> area;
    std::vector<ZRRect<int32_t>> squares;
    BuildTargetSquares({}, 100, 1000, area, squares);
    EXPECT_TRUE(squares.empty());
    EXPECT_TRUE(area.IsEmpty());
}

TEST_F(SiteSearch, TargetSquaresKeepTheLastNonEmptyArea)
{
    ZRRect<int32_t> area;
    std::vector<ZRRect<int32_t>> squares;
    // The squares use the first distance, the area the second. The first two wide squares overlap
    // in x from 5500 to 6500; the third starts at 13500 and would leave nothing, so the overlap so
    // far is kept.
    BuildTargetSquares({P(5000, 5000), P(7000, 5000), P(15000, 5000)}, 500, 1500, area, squares);
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares[0], ZRRect<int32_t>(4500, 4500, 5500, 5500));
    EXPECT_EQ(area, ZRRect<int32_t>(5500, 3500, 6500, 6500));
    BuildTargetSquares({P(500, 500)}, 1000, 2000, area, squares);
    // The wide square would start at -1500 and is clipped to the map edge at 0. The area from the
    // previous call has no influence.
    EXPECT_EQ(area, ZRRect<int32_t>(0, 0, 2500, 2500));
}

} // namespace
