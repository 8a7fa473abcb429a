// The planner's choice of a cell near a point: to hold, or to move to.
#include <gtest/gtest.h>

#include "ai/plans/PositionChoice.h"
#include "foundation/base/ZRRandom.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

namespace {

const P kPositionChoiceTarget(3050, 3050);

struct World {
    SubForceWorld s;
    ScenRealForce* unit;
    ScenForceGroup* group;

    explicit World(EstabForce* type = nullptr)
    {
        unit = s.Unit(type ? type : s.estab.alliedInfantry, nullptr, P(3050, 3550));
        group = s.Group(unit);
        ForceGroupValues& v = SubForceWorld::Freeze(*group);
        v.unitCount = 1;
        v.personnel = 600;
        v.footCount = 1;
    }
};

} // namespace

TEST(PositionChoiceTest, EqualBestCellsAreDrawnBetween)
{
    // Open, level ground: every cell but the target scores the same, and the
    // target 0.8 of it; so the target wins. With the target excluded the
    // others tie and one is drawn.
    World w;
    ZRRandom::SetSeed(5);
    const P held = ChooseDefensivePosition(kPositionChoiceTarget, *w.group, kTaskDefend, nullptr, 0, true, P::Null(), nullptr,
                                           P::Null(), 0, nullptr);
    EXPECT_EQ(held, kPositionChoiceTarget);

    std::vector<P> picks;
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        ZRRandom::SetSeed(seed);
        const P p = ChooseDefensivePosition(kPositionChoiceTarget, *w.group, kTaskDefend, nullptr, 0, true, P::Null(), nullptr,
                                            kPositionChoiceTarget, 10, nullptr);
        EXPECT_NE(p, kPositionChoiceTarget);
        EXPECT_LE(p.DistanceTo(kPositionChoiceTarget), 3 * w.s.w.Table().GetDiagonalStepLength());
        picks.push_back(p);
    }
    std::sort(picks.begin(), picks.end(),
              [](const P& a, const P& b) { return a.GetX() != b.GetX() ? a.GetX() < b.GetX() : a.GetY() < b.GetY(); });
    EXPECT_NE(picks.front(), picks.back());
}

TEST(PositionChoiceTest, DestinationTakesTheBestGoing)
{
    World w;
    // Marsh all round the target but one cell of open ground.
    for (int c = 28; c <= 33; ++c)
        for (int r = 28; r <= 33; ++r)
            w.s.w.Put(c, r, TerrainCode::kMarsh);
    // Mode 1 scores each cell by the scenario's movement factor at it.
    const P chosen = ChooseDestinationNear(kPositionChoiceTarget, *w.group, 1, kTaskMove, nullptr, 0, P::Null(), 0, nullptr);
    EXPECT_GT(ScenScenario::Get()->GetMovementFactor(chosen, 1), CPodFloat(0.1));
    EXPECT_LE(chosen.DistanceTo(kPositionChoiceTarget), 500);
}

TEST(PositionChoiceTest, ASingleCandidateIsNotScored)
{
    // A radius limit below one cell still reaches the ring of neighbours, so
    // only a map of one cell has a single candidate: the target itself comes
    // back, passable.
    routeworld::TaskRouteWorld tiny(1, 1);
    ScenRealForce* unit = tiny.Unit(P(50, 50));
    ScenForceGroup* group = tiny.Group(unit);
    const int seed = ZRRandom::GetSeed();
    EXPECT_EQ(ChooseDestinationNear(P(50, 50), *group, 1, kTaskMove, nullptr, 0, P::Null(), 0, nullptr), P(50, 50));
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
}

TEST(PositionChoiceTest, ABaseTakesTheRoad)
{
    // Off the road a base's score is five times worse: the road cell beats
    // even the target's 0.8.
    World w;
    w.unit->SetEstab(w.s.estab.axisSupply);
    w.s.w.Put(31, 30, TerrainCode::kRoad);
    ZRRandom::SetSeed(3);
    const P chosen = ChooseDefensivePosition(kPositionChoiceTarget, *w.group, kTaskDefend, nullptr, 0, true, P::Null(), nullptr,
                                             P::Null(), 0, nullptr);
    EXPECT_EQ(chosen, P(3150, 3050));
}
