/*
 * Checks how a RouteCalculation is set up before a search. FillRouteCalculation stores end points,
 * movement grids and figures; PrepareRouteCalculation works them out from a force group and may
 * shift the search start; SetRouteThreatAvoidance adds a strength threshold and the intel layers.
 * The results are read back through the getters. Each test begins with RiverWorld, because the
 * functions find the map and terrain table without being handed them, so the world must outlive
 * the calls.
 */
#include "ai/plans/RouteSetup.h"

#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/RouteCalculation.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabForce.h"
#include "estab/EstabForceTypes.h"
#include "scenario/model/ScenSide.h"
#include "support/TaskRouteWorld.h"

using namespace routeworld;
using maptest::CellCentre;

namespace {

// Open ground with a marsh block (foot only) on the left, a river across
// columns 10 and 11 with a bridge in row 1, and a lake cut off at the right.
TaskRouteWorld RiverWorld()
{
    return TaskRouteWorld({
        "mmm.......rr.....#..",
        "mmm.......bb.....#..",
        "mmm.......rr.....#..",
        "..........rr.....#..",
        "..........rr.....#..",
    });
}

}  // namespace

TEST(RouteSetupTest, FillTakesTheScenarioTablesAndTheFigures)
{
    TaskRouteWorld w = RiverWorld();
    RouteCalculation c;
    c.SetGridVariant(1);
    // Of the classes 5, 1 and 5 the middle one belongs to the start leg. The variant 1 set
    // beforehand is the second index of all three grids. Both join points stay on the end points
    // here.
    FillRouteCalculation(c, CellCentre(3, 3), CellCentre(8, 3), 5, 1, 5, true, 240, CPodFloat(12));
    EXPECT_EQ(c.GetStartPoint(), CellCentre(3, 3));
    EXPECT_EQ(c.GetStartJoinPoint(), CellCentre(3, 3));
    EXPECT_EQ(c.GetEndPoint(), CellCentre(8, 3));
    EXPECT_EQ(c.GetEndJoinPoint(), CellCentre(8, 3));
    EXPECT_EQ(c.GetMainLegGrid(), w.Table().GetMovementGrid(5, 1));
    EXPECT_EQ(c.GetStartLegGrid(), w.Table().GetMovementGrid(1, 1));
    EXPECT_EQ(c.GetEndLegGrid(), w.Table().GetMovementGrid(5, 1));
    EXPECT_EQ(c.GetTerrainTable(), &w.Table());
    EXPECT_EQ(c.GetMap(), w.root->GetMap());
    EXPECT_EQ(c.GetCellStepFactor(), 100);
    EXPECT_TRUE(c.IsLowThreshold());
    EXPECT_EQ(c.GetUnitValue(), 240);
    EXPECT_EQ(c.GetHaltValue(), CPodFloat(12));
}

TEST(RouteSetupTest, PrepareMovesTheSearchStartOnlyForAGroupOfAnotherClass)
{
    TaskRouteWorld w = RiverWorld();
    // A foot root unit in the marsh, which motor vehicles cannot enter.
    ScenRealForce* unit = w.Unit(CellCentre(1, 3));
    // Row 1 is marsh in columns 0 to 2, so (3, 1) is the first cell towards the target that class
    // 5 can enter, and the join point expected in the two class 5 cases below.
    const P from = CellCentre(1, 1);
    const P to = CellCentre(7, 1);

    RouteCalculation foot;
    PrepareRouteCalculation(foot, *w.Group(unit, 1), from, to, false, CPodFloat(1), CPodFloat(), 0, 0, nullptr,
                            nullptr, false, 0);
    EXPECT_EQ(foot.GetStartJoinPoint(), from);
    EXPECT_EQ(foot.GetMainLegGrid(), w.Table().GetMovementGrid(1, 0));
    // Threat weight 0: no layers, own strength stays 0.
    EXPECT_EQ(foot.GetExposureLayer(), nullptr);
    EXPECT_EQ(foot.GetOwnStrength(), 0);
    EXPECT_FALSE(foot.IsStrictJoins());
    EXPECT_EQ(foot.GetOccupancyKind(), 0);

    RouteCalculation mixed;
    const std::vector<RouteExclusion> standOff = {{CellCentre(5, 4), 300}};
    // A class 5 group under a foot unit splits the route: the first leg leaves the unit's own
    // point on the class 1 grid, and the main search starts from the join point.
    PrepareRouteCalculation(mixed, *w.Group(unit, 5), from, to, true, CPodFloat(1), CPodFloat(), 1, 0, nullptr,
                            &standOff, false, 0);
    EXPECT_EQ(mixed.GetMainLegGrid(), w.Table().GetMovementGrid(5, 0));
    EXPECT_EQ(mixed.GetStartLegGrid(), w.Table().GetMovementGrid(1, 0));
    EXPECT_EQ(mixed.GetStartPoint(), from);
    EXPECT_EQ(mixed.GetStartJoinPoint(), CellCentre(3, 1));
    EXPECT_EQ(mixed.GetExcludedPoints(), standOff);
    EXPECT_EQ(mixed.GetOccupancyOption(), 1);
    // The safest search takes the root unit's signature class.
    EXPECT_EQ(mixed.GetOccupancyKind(), unit->GetSignatureClass());
    EXPECT_TRUE(mixed.IsStrictJoins());

    // The override imposes its class on the main leg.
    RouteCalculation imposed;
    // The group is class 1 as in the foot case, so the class 5 grid and the moved join point come
    // from the last two arguments alone.
    PrepareRouteCalculation(imposed, *w.Group(unit, 1), from, to, false, CPodFloat(1), CPodFloat(), 0, 0, nullptr,
                            nullptr, true, 5);
    EXPECT_EQ(imposed.GetMainLegGrid(), w.Table().GetMovementGrid(5, 0));
    EXPECT_EQ(imposed.GetStartJoinPoint(), CellCentre(3, 1));
}

TEST(RouteSetupTest, ThreatAvoidanceThresholds)
{
    TaskRouteWorld w = RiverWorld();
    auto* side = w.Add(new ScenSide());
    auto* enemy = w.Add(new ScenSide());
    // The opposing cover layer is read from the other side's intel, so this link must exist before
    // the call.
    side->SetOpposingSide(enemy);
    side->GetIntel()->SetSize(4, 2);
    enemy->GetIntel()->SetSize(4, 2);
    ScenRealForce* unit = w.Unit(CellCentre(4, 4));
    unit->SetSide(side);
    auto* estab = w.Add(new EstabForce());

    struct Case {
        int units;
        int afvs;
        bool artillery;
        int expected;
    };
    // 120 men; anti-personnel 400 at index 1, 300 at index 0; anti-armour
    // 200 and 100; condition 1, weight 2, scale 1.
    const Case cases[] = {
        {1, 0, false, 800}, {2, 0, false, 400}, {3, 0, false, 266}, {4, 0, false, 160},
        {5, 0, false, 160}, {1, 0, true, 300},  {1, 3, false, 400}, {1, 3, true, 100},
        // 2 AFVs x 2 x 6 = 24 against 240 weighted men is 0.0999 in fixed point: not armoured.
        {1, 2, false, 800},
    };
    // The plain rows are 400 x 2 = 800 divided by the unit count, 266 for three with the fraction
    // dropped, but by 5 for both four and five units. Three AFVs bring in the anti-armour 200
    // instead, giving 400. The artillery rows take the index 0 figures and end at 300 and 100.
    for (const Case& c : cases) {
        ScenForceGroup* group = w.Group(unit, 1, 120);
        ForceGroupValues* values = group->GetValues();
        values->unitCount = c.units;
        values->afvCount = c.afvs;
        values->antiPersonnel[1][0] = 400;
        values->antiPersonnel[0][0] = 300;
        values->antiArmour[1][0] = 200;
        values->antiArmour[0][0] = 100;
        estab->SetType(c.artillery ? kForceArtillery : 0);
        unit->SetEstab(estab);
        RouteCalculation r;
        SetRouteThreatAvoidance(r, *group, CPodFloat(2), CPodFloat(1));
        // Detached again, so that the groups of later rows and the closing preparation find a unit
        // without an estab.
        unit->SetEstab(nullptr);
        EXPECT_EQ(r.GetOwnStrength(), c.expected) << c.units << " " << c.afvs << " " << c.artillery;
        // 3 AFVs x 2 x 6 = 36 against 240 weighted men: armoured, the anti-armour layers.
        const bool armoured = c.afvs == 3;
        // 24 / 240 is cut to 409 / 4096, just under a tenth, and stays unarmoured, while 36 / 240
        // = 0.15 is armoured. A change in rounding could flip the two-AFV row.
        const int own = armoured ? ScenSideIntel::kEnemyAArmCover : ScenSideIntel::kEnemyAPerCover;
        const int opposing = armoured ? ScenSideIntel::kFriendlyAArmCover : ScenSideIntel::kFriendlyAPerCover;
        EXPECT_EQ(r.GetExposureLayer(), side->GetIntel()->GetLayer(own));
        EXPECT_EQ(r.GetOpposingCoverLayer(), enemy->GetIntel()->GetLayer(opposing));
        EXPECT_EQ(r.GetLayerWidth(), 4);
    }

    // With a threat weight the preparation brings the layers in; a threshold
    // scale divides the threshold.
    RouteCalculation r;
    ScenForceGroup* group = w.Group(unit, 1, 120);
    group->GetValues()->antiPersonnel[1][0] = 400;
    // Scale comes before weight here, the reverse of SetRouteThreatAvoidance: 400 x 1 / 4 = 100.
    PrepareRouteCalculation(r, *group, CellCentre(4, 4), CellCentre(8, 4), false, CPodFloat(4), CPodFloat(1), 0, 0,
                            nullptr, nullptr, false, 0);
    EXPECT_EQ(r.GetOwnStrength(), 100);
    EXPECT_NE(r.GetExposureLayer(), nullptr);
}

TEST(RouteSetupTest, AcrossTheRiverAndPartsReevaluated)
{
    TaskRouteWorld w = RiverWorld();
    EXPECT_FALSE(IsAcrossRiver(CellCentre(4, 3), CellCentre(8, 1)));
    // The bridge in row 1 does not join the banks into one side: a point reachable over it still
    // counts as across, as does one behind both river and lake.
    EXPECT_TRUE(IsAcrossRiver(CellCentre(4, 3), CellCentre(14, 3)));
    EXPECT_TRUE(IsAcrossRiver(CellCentre(4, 3), CellCentre(19, 3)));

    FPRouteOutput source;
    for (int i = 0; i < 8; ++i)
        source.GetPoints().push_back(CellCentre(i + 2, 4));
    FPRouteOutput part;
    // Both indexes are included: 2 to 5 keeps four points, the first at column 4. The expected 400
    // is 100 for each point kept, although only three legs lie between them.
    ReevaluateRoutePart(source, part, 2, 5, 1);
    EXPECT_EQ(part.GetPointCount(), 4);
    EXPECT_EQ(part.GetPoints().front(), CellCentre(4, 4));
    EXPECT_EQ(part.GetPlainLength(), 400);
}
