// Building a task's formation end to end, the In-Situ path, the sub-force
// preparation, and the adjustments and services of a built formation.
#include <gtest/gtest.h>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/base/GridLoc.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ForceGroupValues.h"
#include "support/SubForceWorld.h"

using namespace subforcetest;

namespace {

// Default task location. The middle battalion of the brigade stands exactly on it, with the other
// two 600 to either side.
const P kLocation(3000, 3000);

// A brigade: a headquarters over three battalions, an anti-tank company, a
// battery and a supply column.
struct Brigade {
    // The world holds the database in which the objects below are made, so these pointers are good
    // only as long as the Brigade itself. Tests that make two runs create a new one for each.
    SubForceWorld s;
    ScenRealForce* hq;
    ScenRealForce* bn[3];
    ScenRealForce* at;
    ScenRealForce* art;
    ScenRealForce* supply;
    ScenForceGroup* group;
    ScenTask* task;
    ScenForceFormation* formation;

    // Sets everything up but does not build. A test can still change the task, set a route or seed
    // the random numbers before it calls Build.
    explicit Brigade(int formationType, int taskType = kTaskDefend, const P& location = kLocation)
    {
        hq = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 3600));
        bn[0] = s.Unit(s.estab.alliedInfantry, hq, P(2400, 3000));
        bn[1] = s.Unit(s.estab.alliedInfantry, hq, P(3000, 3000));
        bn[2] = s.Unit(s.estab.alliedInfantry, hq, P(3600, 3000));
        at = s.Unit(s.estab.alliedAntiTank, hq, P(3000, 3300));
        art = s.Unit(s.estab.alliedSPArtillery, hq, P(3000, 3800));
        supply = s.Unit(s.estab.axisSupply, hq, P(3000, 4000));
        group = s.Group(hq);
        // The type goes to the task as well as to the formation. Build goes by the task's type, so
        // a test that wants another kind of formation later changes it on the task.
        task = s.Task(group, taskType, location, formationType);
        task->SetFrontage(1200);
        task->SetDepth(600);
        formation = s.Formation(formationType);
        formation->SetTask(task);
        task->SetFormation(formation);
    }
};

// Holds what a build decides, in a form that can be compared in one step. The vectors run in
// parallel: index i is the same sub-group in each of them.
struct Snapshot {
    std::vector<int> roles;
    std::vector<int32_t> angles;
    std::vector<int32_t> distances;
    std::vector<int32_t> frontages;
    int32_t frontage = 0;
    int32_t depth = 0;
    int column = 0;
    // The state of the random generator after the build. Two runs that give the same layout but
    // draw a different number of random values still compare as different.
    int seed = 0;
    bool operator==(const Snapshot&) const = default;
};

// Reads the sub-groups in their stored order, so index i here matches groups[i] in tests that load
// the list themselves. Angles are taken as raw integers so that they compare exactly.
Snapshot Take(const ScenForceFormation& f)
{
    Snapshot s;
    for (ScenFormationSubGroup* g : f.LoadSubGroups()) {
        s.roles.push_back(g->GetRole());
        s.angles.push_back(g->GetOffsetAngle().GetRaw());
        s.distances.push_back(g->GetOffsetDistance());
        s.frontages.push_back(g->GetFrontage());
    }
    s.frontage = f.GetFrontage();
    s.depth = f.GetDepth();
    s.column = f.GetColumnSize();
    s.seed = ZRRandom::GetSeed();
    return s;
}

} // namespace

TEST(FormationBuildTest, ABrigadeLineBuiltEndToEnd)
{
    Snapshot first;
    for (int run = 0; run < 2; ++run) {
        Brigade b(2);
        // Seeding after the brigade is made keeps draws made during set-up from shifting the
        // build. With the same seed, the second run has to repeat the first in every field.
        ZRRandom::SetSeed(777);
        b.formation->Build(*b.task);
        const Snapshot now = Take(*b.formation);
        EXPECT_EQ(now.roles, (std::vector<int>{kRoleLeftGuard, kRoleCentreGuard, kRoleRightGuard, kRoleLineFiller,
                                               kRoleSupportFiller, kRoleSupportFiller}));
        EXPECT_EQ(b.task->GetFrontage(), b.formation->GetFrontage());
        EXPECT_EQ(b.task->GetDepth(), b.formation->GetDepth());
        // Six sub-groups, one for each subordinate, plus the headquarters, which has a place in
        // the column but no sub-group.
        EXPECT_EQ(now.column, 7);
        EXPECT_EQ(b.formation->GetSlowestSpeed(0), b.task->GetForceGroupValues(false)->slowestSpeed[0]);
        // Every sub-group faces the task's way.
        for (ScenFormationSubGroup* g : b.formation->LoadSubGroups())
            EXPECT_EQ(g->GetFacing(), b.task->GetFacing());
        if (run == 0)
            first = now;
        else
            EXPECT_EQ(now, first);
    }
    // Pinned: the guards ahead, the fillers in a row behind.
    EXPECT_EQ(first.angles, (std::vector<int32_t>{3851, 0, -3848, 12788, 8660, -8557}));
    EXPECT_EQ(first.distances, (std::vector<int32_t>{495, 291, 494, 52, 100, 104}));
    // The three guards share the task's frontage of 1200 equally, 400 each. The wing distances fit
    // this: with 291 ahead for the Centre Guard, a wing level with it and 400 to the side is about
    // 495 away.
    EXPECT_EQ(first.frontages, (std::vector<int32_t>{400, 400, 400, 98, 73, 85}));
    // The task asked for 1200 by 600. Rounding down takes one off each, and Build writes the
    // smaller figures back to the task.
    EXPECT_EQ(first.frontage, 1199);
    EXPECT_EQ(first.depth, 599);
}

// A rebuild of an unchanged formation gives its task the extent of the first
// build, which keeps its rounding down.
TEST(FormationBuildTest, RebuildingAnUnchangedFormationKeepsItsFrontageAndDepth)
{
    // Build reads the task's extent and also writes it. If each build rounded down afresh, 1199
    // would be the input of the next one and the formation would shrink a little with every
    // rebuild.
    for (int type : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(type);
        Brigade b(type);
        b.formation->Build(*b.task);
        const int32_t frontage = b.task->GetFrontage();
        const int32_t depth = b.task->GetDepth();
        if (type == 2) {
            EXPECT_EQ(frontage, 1199);
            EXPECT_EQ(depth, 599);
        }
        // Three rebuilds, because a loss that shows only now and then could slip past a single
        // one. Task and formation are both checked, as they must stay equal.
        for (int rebuild = 0; rebuild < 3; ++rebuild) {
            b.formation->Build(*b.task);
            EXPECT_EQ(b.task->GetFrontage(), frontage);
            EXPECT_EQ(b.task->GetDepth(), depth);
            EXPECT_EQ(b.formation->GetFrontage(), frontage);
            EXPECT_EQ(b.formation->GetDepth(), depth);
        }
    }
}

TEST(FormationBuildTest, ARoadColumnBuiltEndToEnd)
{
    Snapshot first;
    for (int run = 0; run < 2; ++run) {
        Brigade b(1, kTaskMove, P(3000, 1000));
        // The 500 asked for has no effect on the result: a Road Column comes out with a frontage
        // of 20 whatever is set here, while the depth of 600 is used as in a Line.
        b.task->SetFrontage(500);
        ZRRandom::SetSeed(99);
        b.formation->Build(*b.task);
        EXPECT_EQ(GetTaskFormationFrontage(*b.task), 20);
        EXPECT_TRUE(b.task->GetRoute().HasRoute());
        // No route was given, so this one was computed by Build, and it has to end exactly on the
        // task location.
        EXPECT_EQ(b.task->GetRoute().GetRouteOutput().GetPoints().back(), P(3000, 1000));
        EXPECT_GT(b.formation->GetForwardExtent(), 0);
        const Snapshot now = Take(*b.formation);
        // The guards stand on the axis, ahead or behind.
        for (size_t i = 0; i < now.angles.size(); ++i)
            EXPECT_TRUE(now.angles[i] == 0 || now.angles[i] == DegreesToRadians(180).GetRaw()) << i;
        if (run == 0)
            first = now;
        else
            EXPECT_EQ(now, first);
    }
    // The fillers were sorted behind the headquarters, the Rear Guard last.
    EXPECT_EQ(first.roles, (std::vector<int>{kRoleAdvanceGuard, kRoleMainGuard, kRoleLineFiller, kRoleSupportFiller,
                                             kRoleSupportFiller, kRoleRearGuard}));
    // Distances carry no sign; the angle tells ahead from behind. The Advance Guard at 278 is in
    // front of the Main Guard at 107, and behind the centre the distances grow from 29 to the Rear
    // Guard's 149.
    EXPECT_EQ(first.distances, (std::vector<int32_t>{278, 107, 29, 45, 58, 149}));
    EXPECT_EQ(first.frontage, 20);
    EXPECT_EQ(first.depth, 599);
}

TEST(FormationBuildTest, TheRouteIsKeptRecomputedOrCleared)
{
    const P there(3000, 1000);
    // Standing on the location: the route goes and no new one comes.
    {
        // The location is the headquarters' own position. The route below even ends there, so it
        // would be kept if the unit were not already standing on it.
        Brigade b(2, kTaskMove, P(3000, 3600));
        SubForceWorld::SetRoute(*b.task, {P(3000, 3000), P(3000, 3600)});
        b.formation->Build(*b.task);
        EXPECT_FALSE(b.task->GetRoute().HasRoute());
    }
    // A route that ends on the location stays as it is.
    {
        Brigade b(2, kTaskMove, there);
        // The detour through (2000, 2000) marks the route. Finding three points afterwards,
        // together with the matching end, shows that the old route was kept.
        SubForceWorld::SetRoute(*b.task, {P(3000, 3600), P(2000, 2000), there});
        b.formation->Build(*b.task);
        EXPECT_EQ(b.task->GetRoute().GetRouteOutput().GetPoints().size(), 3u);
    }
    // One that ends elsewhere, or none, is computed afresh.
    for (bool withRoute : {true, false}) {
        // An assault is used here where the cases above use a move, so both types are seen to get
        // a route from Build.
        Brigade b(2, kTaskAssault, there);
        if (withRoute)
            SubForceWorld::SetRoute(*b.task, {P(3000, 3600), P(100, 100)});
        b.formation->Build(*b.task);
        ASSERT_TRUE(b.task->GetRoute().HasRoute());
        EXPECT_EQ(b.task->GetRoute().GetRouteOutput().GetPoints().back(), there);
    }
    // Other types keep whatever route they have.
    {
        Brigade b(2, kTaskDefend, there);
        // The same misplaced end as above, (100, 100), but on a defending task, where Build must
        // leave it alone.
        SubForceWorld::SetRoute(*b.task, {P(3000, 3600), P(100, 100)});
        b.formation->Build(*b.task);
        EXPECT_EQ(b.task->GetRoute().GetRouteOutput().GetPoints().back(), P(100, 100));
    }
}

TEST(FormationBuildTest, HoldingSubForcesAndRadii)
{
    struct Case {
        int taskType;
        bool playerPlan;
        bool holds;
    };
    // Only a defending force outside a player's plan may hold. Each of the other cases changes one
    // of these two conditions, the task type or the player plan.
    for (const Case c : {Case{kTaskDefend, false, true}, Case{kTaskMove, false, false},
                         Case{kTaskAssault, false, false}, Case{kTaskReorg, false, false},
                         Case{kTaskDefend, true, false}}) {
        Brigade b(2, c.taskType);
        b.hq->SetInPlayerPlan(c.playerPlan);
        SubForceList subs;
        CollectSubForces(*b.group, subs);
        // The two values stand on either side of the limit: an average deployment of 3 can hold, 2
        // cannot. The second sub-force is therefore expected not to hold in any case, even where
        // the first does.
        SubForceWorld::Freeze(*subs[0]).averageDeployment = 3;
        SubForceWorld::Freeze(*subs[1]).averageDeployment = 2;
        b.formation->MarkHoldingSubForces(subs, *b.task);
        EXPECT_EQ(subs[0]->HoldsPosition(), c.holds) << c.taskType;
        EXPECT_FALSE(subs[1]->HoldsPosition());
    }

    for (int type : {1, 2}) {
        Brigade b(type);
        SubForceList subs;
        CollectSubForces(*b.group, subs);
        // Pins the head count so that the expected radius can be worked out from the effects table
        // with the same 300.
        SubForceWorld::Freeze(*subs[0]).personnel = 300;
        b.formation->SetSubForceRadii(subs, *b.task);
        const EstabFormationEffects* e = ScenScenario::Get()->GetFormationEffects(type);
        const int32_t depth = e->GetDepth(300, true);
        // Integer arithmetic in both branches. With a frontage of 200 and a depth of 100, type 1
        // would give 100 / 3 = 33 and type 2 would give (200 + 100) / 4 = 75.
        EXPECT_EQ(subs[0]->GetFootprintRadius(), type == 1 ? depth / 3 : (e->GetFrontage(300, true) + depth) / 4);
    }
}

// The headquarters commands only a battery and a supply column. Neither is made a guard to fill
// the gap; both stay Support Fillers, and the formation simply has no guards.
TEST(FormationBuildTest, NoGuardsWithoutLineOrHeadquartersUnits)
{
    SubForceWorld s;
    ScenRealForce* hq = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 3600));
    s.Unit(s.estab.alliedSPArtillery, hq, P(3000, 3800));
    s.Unit(s.estab.axisSupply, hq, P(3000, 4000));
    ScenForceGroup* group = s.Group(hq);
    ScenTask* task = s.Task(group, kTaskDefend, kLocation, 2);
    ScenForceFormation* formation = s.Formation(2);
    // Only the link from formation to task is set. That is enough here, because Build gets the
    // task as an argument.
    formation->SetTask(task);
    formation->Build(*task);
    EXPECT_EQ(Roles(*formation), (std::vector<int>{kRoleSupportFiller, kRoleSupportFiller}));
}

TEST(FormationBuildTest, AnInSituBuildLeavesEveryUnitWhereItStands)
{
    SubForceWorld s;
    ScenRealForce* hq = s.Unit(s.estab.alliedDivisionHQ, nullptr, P(3000, 3600));
    ScenRealForce* line = s.Unit(s.estab.alliedInfantry, hq, P(2900, 3000));
    s.Unit(s.estab.alliedSPArtillery, hq, P(3000, 3400));
    ScenRealForce* base = s.Unit(s.estab.axisSupply, hq, P(3000, 3000));
    // Gives this unit a facing of its own, so that the check below can tell a sub-group that takes
    // its unit's facing from one that takes the task's.
    line->SetFacing(CPodFloat(1));
    ScenForceGroup* group = s.Group(hq);
    ScenTask* task = s.Task(group, kTaskDefend, kLocation, 10);
    task->SetFrontage(700);
    task->SetDepth(300);
    // The formation starts as type 2 while the task asks for 10. Build has to take over the task's
    // type, or the ordinary path with guards would run.
    ScenForceFormation* formation = s.Formation(2);
    formation->SetTask(task);
    // A value left from before, set so that the zero expected after the build shows a reset and
    // not just an untouched default.
    formation->SetForwardExtent(50);
    formation->Build(*task);
    EXPECT_EQ(formation->GetType(), 10);
    const std::vector<ScenFormationSubGroup*> groups = formation->LoadSubGroups();
    ASSERT_EQ(groups.size(), 3u);
    for (ScenFormationSubGroup* g : groups) {
        const ScenRealForce* unit = g->GetRootForce();
        EXPECT_EQ(g->GetRole(), unit == line ? kRoleLineFiller : kRoleSupportFiller);
        const P at = kLocation + ZRPoint<int32_t>(g->GetOffset());
        // The offset is stored as angle and distance in whole units, so turning it back into a
        // point can miss the unit by a little. A gap of 2 is allowed for that rounding.
        EXPECT_LE(at.DistanceTo(unit->GetLocation()), 2);
        EXPECT_EQ(g->GetFrontage(), 0);
        EXPECT_EQ(g->GetDepth(), 0);
        EXPECT_EQ(g->GetFacing(), unit->GetFacing());
        // This unit stands exactly on the task location, so its offset must be zero with no
        // rounding to excuse.
        if (unit == base) {
            EXPECT_EQ(g->GetOffsetDistance(), 0);
        }
    }
    EXPECT_EQ(formation->GetFrontage(), 0);
    EXPECT_EQ(formation->GetDepth(), 0);
    EXPECT_EQ(formation->GetForwardExtent(), 0);
    // The formation's own extent drops to 0, but unlike in the other builds it is not written to
    // the task, which keeps the 700 by 300 it was given.
    EXPECT_EQ(task->GetFrontage(), 700);
    EXPECT_EQ(task->GetDepth(), 300);
}

TEST(FormationBuildTest, TheForwardExtentOfARebuild)
{
    Brigade b(1, kTaskMove, P(3000, 1000));
    b.formation->Build(*b.task);
    // The extent comes from the column build. It is kept to show that the switch to type 2 carries
    // it over unchanged, and that only the in-situ type 10 clears it.
    const int32_t column = b.formation->GetForwardExtent();
    ASSERT_GT(column, 0);
    b.task->SetFormationType(2);
    b.formation->Build(*b.task);
    EXPECT_EQ(b.formation->GetType(), 2);
    EXPECT_EQ(b.formation->GetForwardExtent(), column);
    b.task->SetFormationType(10);
    b.formation->Build(*b.task);
    EXPECT_EQ(b.formation->GetForwardExtent(), 0);
}

TEST(FormationBuildTest, TheClimbUpACyclicChainEnds)
{
    Brigade b(2);
    // The task fills a sub-group of a second formation, whose task fills one
    // of a third, whose task fills one of the second again: a circle above.
    ScenForceFormation* upper[2] = {b.s.Formation(2), b.s.Formation(2)};
    ScenFormationSubGroup* links[2];
    for (int i = 0; i < 2; ++i) {
        upper[i]->SetTask(b.s.Task(b.s.Group(b.bn[i]), kTaskDefend, kLocation, 2));
        links[i] = new ScenFormationSubGroup();
        b.s.db().Add(links[i]);
        links[i]->SetFormation(upper[i]);
        links[i]->SetRootForce(b.bn[i]);
        upper[i]->AddSubGroup(links[i]);
    }
    // These two lines close the circle: the task of upper[0] fills the link in upper[1], and the
    // other way round. The brigade's task enters it from below through links[0].
    upper[0]->GetTask()->SetFormationSubGroup(links[1]);
    upper[1]->GetTask()->SetFormationSubGroup(links[0]);
    b.task->SetFormationSubGroup(links[0]);
    b.formation->Build(*b.task);
    EXPECT_EQ(b.formation->GetColumnSize(), 7);
    // Neither upper formation was built by the test, so units in their columns show that the build
    // climbed the chain and ordered each of them before it stopped.
    EXPECT_GT(upper[0]->GetColumnSize(), 0);
    EXPECT_GT(upper[1]->GetColumnSize(), 0);
}

// -------------------------------------------------------------- adjustments

TEST(FormationAdjustTest, HoldingKeepsDugInUnitsAndMovesOthers)
{
    // The offsets changed by hand below only make sense after a build, which creates the
    // sub-groups and gives them their places.
    Brigade b(2);
    b.formation->Build(*b.task);
    std::vector<ScenFormationSubGroup*> groups = b.formation->LoadSubGroups();
    // A sub-group on the task location, an in-situ one, and the rest.
    groups[3]->SetOffset(ZRPolarCoord<int32_t>());
    // The role alone is changed, after the build. It marks the sub-group as one to leave in place,
    // which the comparison with the offset saved below confirms.
    groups[4]->SetRole(kRoleInSituFiller);
    const ZRPolarCoord<int32_t> inSitu = groups[4]->GetOffset();
    // The Centre Guard's unit dug in on its place; the Left Guard's unit in the open.
    ScenRealForce* dug = groups[0]->GetRootForce();
    const P place = kLocation + ZRPoint<int32_t>(groups[0]->GetOffset());
    // Thirty to the side of its place: near enough to count as being there, yet far enough to tell
    // the unit's position from the planned one.
    dug->SetLocation(place + ZRPoint<int32_t>(30, 0));
    dug->SetDeployment(3);
    ScenRealForce* open = groups[1]->GetRootForce();
    open->SetLocation(kLocation + ZRPoint<int32_t>(groups[1]->GetOffset()) + ZRPoint<int32_t>(30, 0));
    open->SetDeployment(0);

    b.formation->AdjustForHolding(*b.task);
    EXPECT_EQ(groups[3]->GetOffset(), ZRPolarCoord<int32_t>());
    EXPECT_EQ(groups[4]->GetOffset(), inSitu);
    // The place moves to the unit, not the unit to the place, so a dug-in unit need not leave its
    // position for the sake of 30.
    EXPECT_EQ(kLocation + ZRPoint<int32_t>(groups[0]->GetOffset()), dug->GetLocation());
    // The open unit is sent to a cell of the map's lattice, not to itself.
    const P sent = kLocation + ZRPoint<int32_t>(groups[1]->GetOffset());
    EXPECT_NE(sent, open->GetLocation());
    // The new place has to stay in the neighbourhood. The bound is loose because the exact cell
    // depends on the map's lattice.
    EXPECT_LE(sent.DistanceTo(open->GetLocation()), 1000);
}

TEST(FormationAdjustTest, MovementOnBadGoing)
{
    // The task location on marsh: nothing moves.
    {
        Brigade b(2, kTaskMove, P(3000, 1000));
        b.formation->Build(*b.task);
        const int g = GridLoc::GetCellSize();
        // Finds the centre of the grid cell that holds the task location and turns it into a map
        // cell by dividing by 100. With a grid size of 400, x = 3000 gives 7 * 400 + 200 = 3000
        // and so column 30, and y = 1000 gives row 10.
        b.s.w.Put((3000 / g * g + g / 2) / 100, (1000 / g * g + g / 2) / 100, TerrainCode::kMarsh);
        Snapshot before = Take(*b.formation);
        b.formation->AdjustForMovement(*b.task);
        // The snapshot includes the random seed, so this also shows that no random number was
        // drawn before the adjustment gave up.
        EXPECT_EQ(Take(*b.formation), before);
    }
    // A sub-group whose place is marsh goes to better going nearby; the others stay.
    {
        Brigade b(2, kTaskMove, P(3000, 1000));
        b.formation->Build(*b.task);
        std::vector<ScenFormationSubGroup*> groups = b.formation->LoadSubGroups();
        const P place = P(3000, 1000) + ZRPoint<int32_t>(groups[1]->GetOffset());
        // The going of a Line is read at the centre of the place's grid cell.
        const int g = GridLoc::GetCellSize();
        const P centre(place.GetX() / g * g + g / 2, place.GetY() / g * g + g / 2);
        b.s.w.Put(centre.GetX() / 100, centre.GetY() / 100, TerrainCode::kMarsh);
        // Taken after the marsh is put down and before the adjustment, so a difference between the
        // two snapshots comes from AdjustForMovement alone.
        Snapshot before = Take(*b.formation);
        b.formation->AdjustForMovement(*b.task);
        Snapshot after = Take(*b.formation);
        for (size_t i = 0; i < groups.size(); ++i) {
            if (i == 1)
                continue;
            EXPECT_EQ(after.distances[i], before.distances[i]) << i;
            EXPECT_EQ(after.angles[i], before.angles[i]) << i;
        }
        const P moved = P(3000, 1000) + ZRPoint<int32_t>(groups[1]->GetOffset());
        EXPECT_NE(moved, place);
        // 0.1 is the value that marsh gives, as the last test in this file checks, so the new
        // place has to be truly better and not just another patch of marsh.
        EXPECT_GT(b.s.w.Table().GetMovementValue(1, moved.GetX() / g, moved.GetY() / g, 2), CPodFloat(0.1));
    }
}

TEST(FormationAdjustTest, DisplayGroupLeavesTheStoredOrder)
{
    Brigade b(2);
    b.formation->Build(*b.task);
    // Fillers first in the stored list.
    std::vector<ScenFormationSubGroup*> groups = b.formation->LoadSubGroups();
    // With a filler at the front the stored list is no longer in march order. If BuildDisplayGroup
    // sorted the formation's own list, the roles would change places and the next check would
    // catch it.
    groups[0]->SetRole(kRoleSupportFiller);
    const std::vector<int> stored = Roles(*b.formation);
    // A group on the stack that is not added to the database. The call fills it with the
    // headquarters as root and the six subordinates, seven nodes in all.
    ScenForceGroup shown;
    b.formation->BuildDisplayGroup(*b.task, shown);
    EXPECT_EQ(Roles(*b.formation), stored);
    EXPECT_EQ(shown.GetRootForce(), b.hq);
    EXPECT_EQ(shown.GetNodeCount(), 7);
    for (ScenFormationSubGroup* g : groups)
        EXPECT_TRUE(shown.Contains(g->GetRootForce()));
}

TEST(FormationAdjustTest, RemoveForceDeletesTheSubGroupsItEmpties)
{
    // Build is not called, so the two sub-groups added below are the only ones and the list can be
    // expected to end up empty. Both hold the same unit, so stopping at the first match would
    // leave one behind.
    Brigade b(2);
    auto* first = new ScenFormationSubGroup();
    auto* second = new ScenFormationSubGroup();
    for (ScenFormationSubGroup* g : {first, second}) {
        b.s.db().Add(g);
        g->SetFormation(b.formation);
        g->SetRootForce(b.at);
        b.formation->AddSubGroup(g);
    }
    // These references keep the two objects alive once the formation lets go of them. Without
    // them, asking for their database afterwards could read freed memory.
    CPodPtr<ScenFormationSubGroup> keep1(first), keep2(second);
    EXPECT_TRUE(b.formation->RemoveForce(b.at));
    EXPECT_TRUE(b.formation->GetSubGroups().empty());
    EXPECT_EQ(first->GetDatabase(), nullptr);
    EXPECT_EQ(second->GetDatabase(), nullptr);
    // A unit that is in none of the sub-groups gives false, so the result tells whether something
    // was removed.
    EXPECT_FALSE(b.formation->RemoveForce(b.bn[0]));
}

TEST(FormationAdjustTest, MovementValueOfAGridCell)
{
    SubForceWorld s;
    MapTerrainTable& table = s.w.Table();
    s.w.Put(5, 5, TerrainCode::kMarsh);
    const int g = GridLoc::GetCellSize();
    const int cell = table.GetCellSize();
    // The grid cell in which map cell 5 begins. Its centre need not fall on the marsh: with map
    // cells of 100 and a grid of 400 the column is 1 and the centre 600, which is map cell 6. With
    // both at 100 the centre is 550, in cell 5.
    const int column = (5 * cell) / g;
    const P centre(column * g + g / 2, column * g + g / 2);
    const bool onMarsh = centre.GetX() / cell == 5 && centre.GetY() / cell == 5;
    bool blocked = false;
    int dominant = 0;
    const CPodFloat expected = table.GetCellSpeed(1, centre.GetX() / cell, centre.GetY() / cell, blocked, dominant,
                                                  true);
    // The value is read at the centre of the grid cell for each of these formation types, so all
    // three must agree with the speed of that one map cell.
    for (int type : {1, 2, 11})
        EXPECT_EQ(table.GetMovementValue(1, column, column, type), expected);
    if (onMarsh) {
        EXPECT_EQ(expected, CPodFloat(0.1));
    }
    // Cells beyond the map on either side give the default value, so a caller that searches around
    // a place near the edge need not check the range first.
    EXPECT_EQ(table.GetMovementValue(1, 100000, 0, 2), CPodFloat());
    EXPECT_EQ(table.GetMovementValue(1, -1, 0, 2), CPodFloat());
}
