// The side's move-location scoring: which cells around a point are proposed
// for a force group, and the merit kernel that orders them; the cost kernels of
// the depot and rear site searches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/ControlGridLoc.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/units/ScenRealForce.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Checks the scoring at two levels. The kernel tests fill candidate structures by hand and compare
// the score with a sum of weighted terms divided by the total weight, exactly and in fixed point,
// which is why Raw builds the totals from raw values. The fixture tests then let a side search a
// small map for a unit and look at which cells come back and with what inputs. The two levels meet
// where a found candidate is scored again by the kernel and must give the same result. Depot and
// rear scores are costs, while a higher move score is better.
CPodFloat Raw(int32_t raw)
{
    return CPodFloat::FromRaw(raw);
}

// ----------------------------------------------------------------- kernels

TEST(SiteKernels, TotalWeightsAreSumsOfRoundedConstants)
{
    // With 4096 raw units to 1.0, each weight is rounded before it is added. The air supply total
    // is 410 + 4 x 2048 + 1638 + 2 x 1352 = 12944, whereas rounding the sum 3.16 at the end would
    // give 12943. The ordinary depot total replaces one 2048 by 819, the rounded 0.2, and so gives
    // 11715.
    EXPECT_EQ(GetDepotKernelWeight(false).GetRaw(), 11715);
    EXPECT_EQ(GetDepotKernelWeight(true).GetRaw(), 12944);
    EXPECT_EQ(GetRearKernelWeight().GetRaw(), 10076);
    EXPECT_EQ(GetMoveKernelWeight().GetRaw(), 12206);
}

// A candidate far from everything: no enemy, no own unit, no source.
DepotSiteCandidate QuietDepot()
{
    DepotSiteCandidate c;
    c.searchPointDistance = 500;
    c.sourceDistance = 99999;
    c.enemyDistance = 10000;
    // A distance of 10000 stands for nothing found within range, not for something 10000 away; the
    // terms jump at this value.
    c.enemyCellDistance = 10000;
    c.ownUnitDistance = 10000;
    c.ownCellDistance = 10000;
    c.bearingCosine = CPodFloat(-1);
    return c;
}

TEST(SiteKernels, DepotTermsOneByOne)
{
    // Behind the reference (cosine -1): search term 0.1 x 0.05, full source
    // weight 0.2, pair A 0.5 (lerp down of 0), pair B 0.5, no bearing
    // penalty, no near square, no cover, no fire.
    DepotSiteCandidate c = QuietDepot();
    // The second argument scales the 0.33 cover term and the third tells whether there is a road.
    // Both results, score and rejected, are written into the candidate.
    ScoreDepotSiteCandidate(c, CPodFloat(), 1);
    EXPECT_EQ(c.rejected, 0);
    // Built with the same fixed-point operations as the kernel, so that exact equality holds. It
    // comes to about 0.005 + 0.2 + 0.5 + 0.5 = 1.205, or 0.42 after the division by 2.86.
    const CPodFloat base = CPodFloat(0.1) * CPodFloat::Ratio(500, 10000) + CPodFloat(0.2) + CPodFloat(0.5) +
                           CPodFloat(0.5);
    EXPECT_EQ(c.score, base / Raw(11715));

    // Pair B: known enemy and enemy-held cell 9000 away give about 0.05.
    DepotSiteCandidate near = QuietDepot();
    // At 10000 pair B gave its full 0.5, but at 9000 it gives 0.5 x (1 - 0.9) = 0.05. The sum
    // drops from about 1.205 to 0.755.
    near.enemyDistance = 9000;
    near.enemyCellDistance = 9000;
    near.ownUnitDistance = 9000;
    near.ownCellDistance = 9000;
    ScoreDepotSiteCandidate(near, CPodFloat(), 1);
    const CPodFloat pairB = CPodFloat(0.5) * (CPodFloat(1) - CPodFloat::Ratio(9000, 10000));
    EXPECT_NEAR(CPodFloatToDouble(pairB), 0.05, 0.001);
    EXPECT_EQ(near.score, (CPodFloat(0.1) * CPodFloat::Ratio(500, 10000) + CPodFloat(0.2) + CPodFloat(0.5) + pairB) /
                              Raw(11715));

    // The bearing bands: ahead of -0.5 the full 0.4, between -0.866 and -0.5 half.
    for (const auto& [cosine, term] : {std::pair{CPodFloat(-0.4), CPodFloat(0.4)},
                                       std::pair{CPodFloat(-0.5), CPodFloat(0.4) * CPodFloat(0.5)},
                                       std::pair{CPodFloat(-0.866), CPodFloat()}}) {
        DepotSiteCandidate b = QuietDepot();
        // The two limits belong to the weaker band: exactly -0.5 already gives only half, 0.2, and
        // exactly -0.866 gives nothing.
        b.bearingCosine = cosine;
        ScoreDepotSiteCandidate(b, CPodFloat(), 1);
        // Above -0.33 the search distance term takes its whole weight.
        const CPodFloat search =
            cosine <= CPodFloat(-0.33) ? CPodFloat(0.1) * CPodFloat::Ratio(500, 10000) : CPodFloat(0.1);
        EXPECT_EQ(b.score, (search + CPodFloat(0.2) + CPodFloat(0.5) + CPodFloat(0.5) + term) / Raw(11715))
            << CPodFloatToDouble(cosine);
    }

    // Enemy fire: 0 without cover, the full 0.33 at u = groupAntiPersonnel / 20.
    DepotSiteCandidate fire = QuietDepot();
    // 200 / 20 = 10, so a cover of 10 reaches the full term and the 5 tried next gives half of it,
    // about 0.165.
    fire.groupAntiPersonnel = 200;
    fire.enemyFireCover = 10;
    ScoreDepotSiteCandidate(fire, CPodFloat(), 1);
    EXPECT_EQ(fire.score, (base + CPodFloat(0.33)) / Raw(11715));
    fire.enemyFireCover = 5;
    // Scoring the same candidate again replaces the earlier score instead of adding to it.
    ScoreDepotSiteCandidate(fire, CPodFloat(), 1);
    EXPECT_EQ(fire.score, (base + CPodFloat::Interpolate(CPodFloat(0.5), CPodFloat(), CPodFloat(0.33), 0)) /
                              Raw(11715));

    // Air supply weighs the source at 0.5 and divides by the larger total.
    DepotSiteCandidate air = QuietDepot();
    // The source term rises from 0.2 to 0.5, the near square adds 0.5, and the second argument of
    // 1 adds the full cover term of 0.33. Together that is about 2.335 / 3.16 = 0.74.
    air.airSupply = 1;
    air.insideNearSquare = 1;
    ScoreDepotSiteCandidate(air, CPodFloat(1), 1);
    EXPECT_EQ(air.score, (CPodFloat(0.1) * CPodFloat::Ratio(500, 10000) + CPodFloat(0.5) + CPodFloat(0.5) +
                          CPodFloat(0.5) + CPodFloat(0.5) + CPodFloat(0.33)) /
                             Raw(12944));
}

TEST(SiteKernels, DepotWithoutRoadIsRejectedUnscored)
{
    DepotSiteCandidate c = QuietDepot();
    // A value set beforehand shows that rejection leaves the score untouched. A caller therefore
    // has to look at rejected first, because the score may be a leftover.
    c.score = CPodFloat(0.75);
    ScoreDepotSiteCandidate(c, CPodFloat(0.5), 0);
    EXPECT_EQ(c.rejected, 1);
    EXPECT_EQ(c.score, CPodFloat(0.75));
}

TEST(SiteKernels, RearKernelStaysBelowOne)
{
    // Inputs that drive the terms up: about 2.135 against a total weight of 2.46, or 0.87. The
    // bearing term reaches only 0.7 of its 0.25 here, which is one reason why the score stays
    // below 1.
    RearSiteCandidate worst;
    worst.searchPointDistance = 20000;
    worst.sourceDistance = 99999;
    worst.enemyDistance = 10000;
    worst.enemyCellDistance = 10000;
    worst.ownUnitDistance = 10000;
    worst.ownCellDistance = 10000;
    worst.bearingCosine = CPodFloat(1);
    worst.groupAntiPersonnel = 0;
    worst.enemyFireCover = 50;
    const CPodFloat score = ScoreRearSiteCandidate(worst, CPodFloat(1));
    EXPECT_EQ(score, (CPodFloat(0.15) + CPodFloat(0.15) + CPodFloat(0.5) + CPodFloat(0.5) +
                      CPodFloat(0.25) * CPodFloat(0.7) + CPodFloat(0.33) + CPodFloat(0.33)) /
                         Raw(10076));
    EXPECT_LT(score, CPodFloat(1));
}

// The cell distance is fixed at "nothing found", so a test that wants it to count sets it
// afterwards. Fields not set here keep their defaults, which is why the expected sums hold the
// going term at its full 0.2.
MoveLocationCandidate Location(int enemyDistance, int fireCover)
{
    MoveLocationCandidate c;
    c.enemyDistance = enemyDistance;
    c.enemyCellDistance = 10000;
    c.enemyFireCover = int16_t(fireCover);
    return c;
}

// The distance term has a step at 3000, and the fire factor is not one straight line. It falls by
// 0.05 for each point of cover at the values tried up to 15 (5 gives 0.75, 15 gives 0.25), but 20
// still gives 0.1 and 25 gives 0.
TEST(SiteKernels, MoveKernelDistanceAndFireTerms)
{
    const CPodFloat total = Raw(12206);
    const CPodFloat going = CPodFloat(0.2) * CPodFloat(1);
    // No enemy within the range: the whole distance term whatever D is.
    for (int d : {0, 5000, 10000})
        EXPECT_EQ(ScoreMoveLocationCandidate(Location(10000, 0), d, false),
                  (CPodFloat(1) + going + CPodFloat(0.4)) / total)
            << d;
    // Between 3000 and the range: 0.5 + 0.5 x e / D; below 3000: 0.5 x e / D.
    EXPECT_EQ(ScoreMoveLocationCandidate(Location(4000, 0), 8000, false),
              (CPodFloat(0.5) + CPodFloat(0.5) * CPodFloat(0.5) + going + CPodFloat(0.4)) / total);
    MoveLocationCandidate close = Location(2000, 0);
    // With the cell distance at 0, the enemy distance sets the term: 2000 / 8000 = 0.25, and half
    // of that is 0.125.
    close.enemyCellDistance = 0;
    EXPECT_EQ(ScoreMoveLocationCandidate(close, 8000, false),
              (CPodFloat(0.5) * CPodFloat(0.25) + going + CPodFloat(0.4)) / total);
    // With both e and D at zero the ratio counts as 1, so the term is 0.5 and there is no division
    // by zero.
    close.enemyDistance = 0;
    EXPECT_EQ(ScoreMoveLocationCandidate(close, 0, false), (CPodFloat(0.5) + going + CPodFloat(0.4)) / total);

    // The fire factor by the enemy fire cover.
    for (const auto& [cover, factor] : {std::pair{0, CPodFloat(1.0)}, std::pair{1, CPodFloat(0.95)},
                                        std::pair{2, CPodFloat(0.9)}, std::pair{5, CPodFloat(0.75)},
                                        std::pair{10, CPodFloat(0.5)}, std::pair{15, CPodFloat(0.25)},
                                        std::pair{20, CPodFloat(0.1)}, std::pair{25, CPodFloat()}})
        EXPECT_EQ(ScoreMoveLocationCandidate(Location(10000, cover), 0, false),
                  (CPodFloat(1) + going + CPodFloat(0.4) * factor) / total)
            << cover;

    // Open ground counts less for long-range support units and bases.
    MoveLocationCandidate open = Location(10000, 0);
    open.openness0 = CPodFloat(1);
    open.openness1 = CPodFloat(1);
    open.cellOpenness = CPodFloat(1);
    open.objectiveCosine = CPodFloat(1);
    open.roleFactor = CPodFloat(1);
    // With every factor at 1 the terms add up to the total weight, so the result is exactly 1.
    // This holds only while the kernel and GetMoveKernelWeight use the same rounded constants.
    EXPECT_EQ(ScoreMoveLocationCandidate(open, 0, false), CPodFloat(1));
    // The flag cuts three terms: 0.33 to a quarter, 0.25 to half and 0.2 to a quarter. The sum
    // falls from 2.98 to about 2.46, which gives a score near 0.82.
    EXPECT_EQ(ScoreMoveLocationCandidate(open, 0, true),
              (CPodFloat(1) + CPodFloat(0.25) + CPodFloat(0.33) * CPodFloat(0.25) +
               CPodFloat(0.25) * CPodFloat(0.5) + CPodFloat(0.2) * CPodFloat(0.25) + CPodFloat(0.35) + going +
               CPodFloat(0.4)) /
                  total);
}

// ----------------------------------------------------------- the search

class MoveLocationScoring : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        const ZRDateTime now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Moves", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        map = std::make_unique<sightfixture::SightMap>(20000, 20000);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
    }

    // Searches around the unit's present location, with a new force group for each call. The
    // request holds a pointer to the local list, which is filled by the time ScoreMoveLocations
    // returns.
    std::vector<MoveLocationCandidate> Score(ScenRealForce* unit, const P& objective, int radius,
                                             bool skipSearchPoint = false)
    {
        std::vector<MoveLocationCandidate> out;
        MoveLocationRequest request;
        request.output = &out;
        request.group = scentest::AddForceGroup(builder.Database(), unit);
        request.searchPoint = unit->GetLocation();
        request.objective = objective;
        request.radius = radius;
        request.skipSearchPoint = skipSearchPoint;
        request.noRoute = true;
        side->ScoreMoveLocations(request);
        return out;
    }

    // The result points into the list passed in, so the list must outlive it; callers keep the
    // list in a variable first. Null means that the cell was not proposed.
    static const MoveLocationCandidate* Find(const std::vector<MoveLocationCandidate>& list, const P& at)
    {
        for (const auto& c : list)
            if (c.location == at)
                return &c;
        return nullptr;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    // Members are destroyed in reverse order, so estabDb, declared earlier, outlives the document
    // that was given its address.
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

TEST_F(MoveLocationScoring, WithoutObjectiveEveryReachableCellIsProposed)
{
    const P here(10000, 10000);
    ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, here);
    // Cell points lie 100 apart. Diagonal neighbours are about 141 away and fall within 150, while
    // the next points, at 200, do not.
    const auto all = Score(unit, P::Null(), 150);
    // The cell points within one and a half cells: the point and its 8 neighbours.
    ASSERT_EQ(all.size(), 9u);
    for (const auto& c : all) {
        EXPECT_EQ(c.objectiveCosine, CPodFloat());
        EXPECT_EQ(c.enemyDistance, 10000);
        EXPECT_EQ(c.speedFactor, CPodFloat(1));
        EXPECT_EQ(c.onWaypoints, 0);
        // No enemy is in range, so the distance term is whole and the 10000 passed as D has no
        // effect on the comparison.
        EXPECT_EQ(c.score, ScoreMoveLocationCandidate(c, 10000, false));
    }
    EXPECT_EQ(Score(unit, P::Null(), 150, true).size(), 8u);
}

// The cosine comes in whole thousandths: 0.190 is skipped, 0.200 survives.
TEST_F(MoveLocationScoring, ObjectiveCosineBelowTwoTenthsIsSkipped)
{
    const P here(5000, 15000);
    const P objective(5000, 5000);
    ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, here);
    const auto all = Score(unit, objective, 6000);
    std::vector<P> points;
    // The terrain table supplies the full set of cells independently of the search, so the loop
    // catches both cells wrongly left out and cells wrongly proposed.
    builder.Root().GetTerrainTable()->GetCellsInRadius(here, 6000, points);
    const CPodFloat bearing = here.AngleTo(objective);
    // These counters keep the test from passing emptily: the map must really contain cells at
    // 0.200 and at 0.190.
    int atEdge = 0;
    int justBelow = 0;
    for (const P& p : points) {
        if (p == here)
            continue;
        const CPodFloat cosine = CosBearingToTarget(bearing, here, p);
        const bool found = Find(all, p) != nullptr;
        EXPECT_EQ(found, cosine >= CPodFloat(0.2)) << p.GetX() << "," << p.GetY();
        if (cosine == CPodFloat(200) / 1000)
            atEdge += found ? 1 : 0;
        if (cosine == CPodFloat(190) / 1000)
            justBelow += found ? 0 : 1;
    }
    EXPECT_GT(atEdge, 0);
    EXPECT_GT(justBelow, 0);
    ASSERT_NE(Find(all, here), nullptr);  // the search point itself is never tested
    EXPECT_EQ(Find(all, here)->objectiveCosine, CPodFloat());
}

TEST_F(MoveLocationScoring, BaseNeedsARoadInItsCell)
{
    const P here(10000, 10000);
    ScenRealForce* base = scentest::AddTopUnit(*side, estab.axisSupply, here);
    // The road rule applies to bases, so without this check the empty result below could have some
    // other cause.
    ASSERT_TRUE(base->IsBase());
    EXPECT_TRUE(Score(base, P::Null(), 300).empty());

    // The road runs the whole height of the map at x = 10000. The map is built and attached again
    // afterwards, as in SetUp, before the second search.
    map->Line(TerrainCode::kRoad, {P(10000, 0), P(10000, 19999)});
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    const auto withRoad = Score(base, P::Null(), 300);
    ASSERT_FALSE(withRoad.empty());
    for (const auto& c : withRoad) {
        // The radius of 300 would allow cells farther to either side; only those within 100 of the
        // road may come back.
        EXPECT_LE(std::abs(c.location.GetX() - 10000), 100) << c.location.GetX();
        EXPECT_GT(c.roleFactor, CPodFloat());
    }
}

TEST_F(MoveLocationScoring, NearEnemyScoresLowerAndWaypointsMarkCandidates)
{
    const P here(10000, 10000);
    ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, here);
    ScenRealForce* foe = scentest::AddTopUnit(*enemy, estab.axisInfantry, P(10000, 12000));
    scentest::PlaceContact(*foe, 0, P(10000, 12000), 90, builder.Root().GetCurrentTime());
    // The contact's control cell is known enemy ground, so the cell term stays
    // below the distance term.
    ControlGridLoc::SetCellSize(1000);
    side->ResizeControlGrid(map->GetMap());
    // Cell 10, 12 is the contact's position divided by the cell size: 10000 / 1000 and 12000 /
    // 1000.
    side->SetCellControl(10, 12, ScenSide::kKnownEnemyPresent);

    std::vector<MoveLocationCandidate> out;
    // The waypoint lies 1000 from the search point, far outside the radius of 150. The north cell
    // is marked because it lies on the way there, not because it is the waypoint.
    const std::vector<P> waypoints{P(10000, 9000)};
    MoveLocationRequest request;
    request.output = &out;
    request.group = scentest::AddForceGroup(builder.Database(), unit);
    request.searchPoint = here;
    request.radius = 150;
    request.noRoute = true;
    request.waypoints = &waypoints;
    side->ScoreMoveLocations(request);
    ASSERT_EQ(out.size(), 9u);
    const MoveLocationCandidate* north = Find(out, P(10000, 9900));
    const MoveLocationCandidate* south = Find(out, P(10000, 10100));
    ASSERT_TRUE(north && south);
    EXPECT_EQ(north->enemyDistance, 2100);
    EXPECT_EQ(south->enemyDistance, 1900);
    // Y grows towards the south, where the enemy stands. Both distances are below 3000, and there
    // the term rises with the distance, so 2100 beats 1900.
    EXPECT_GT(north->score, south->score);
    EXPECT_EQ(north->waypointCount, 1);
    EXPECT_EQ(north->onWaypoints, 1);
    EXPECT_EQ(south->onWaypoints, 0);
    EXPECT_EQ(Find(out, here)->waypointCount, 0);
}

} // namespace
