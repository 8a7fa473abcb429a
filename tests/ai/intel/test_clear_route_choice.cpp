// The side picture's choice of a location that its force can reach without
// meeting the enemy.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenRoute.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapRouteFields.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSiteCandidates.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

class ClearRouteChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        savedCell = GridLoc::GetCellSize();
        GridLoc::SetCellSize(300);
        estab = estabfixture::BuildSmallEstab(estabDb);
        const ZRDateTime now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Choice", now - ZRDuration(60), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        map = std::make_unique<sightfixture::SightMap>(20000, 20000);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        side->GetIntel()->SetSize(67, 67);
        unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, here);
        task = scentest::AddTask(builder.Database(), 0, scentest::AddForceGroup(builder.Database(), unit), {here},
                                 now.GetMinutes(), (now + ZRDuration(600)).GetMinutes());
        ZRRandom::SetSeed(17);
    }
    void TearDown() override
    {
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
        GridLoc::SetCellSize(savedCell);
    }

    // The route a plain search of the task's group gives from here to the point.
    std::vector<P> FreshRoute(const P& to)
    {
        FPRouteOutput fresh;
        RouteThroughWaypoints search;
        search.group = task->GetForceGroup();
        search.output = &fresh;
        search.start = here;
        search.waypoints = {to};
        EXPECT_TRUE(ComputeRouteThroughWaypoints(search));
        return fresh.GetPoints();
    }

    MoveLocationRequest Request(int32_t radius, bool skipSearchPoint)
    {
        MoveLocationRequest request;
        request.radius = radius;
        request.skipSearchPoint = skipSearchPoint;
        request.noRoute = true;
        return request;
    }

    int savedCell = 300;
    const P here{10050, 10050};
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* unit = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(ClearRouteChoice, OpenGroundGivesANearbyPointWithItsRoute)
{
    FPRouteOutput route;
    const P chosen = side->GetIntel()->ChooseLocationWithClearRoute(task, Request(400, true), false, &route);
    ASSERT_FALSE(chosen.IsNull());
    EXPECT_NE(chosen, here);
    EXPECT_TRUE(chosen.IsWithin(here, 401));
    ASSERT_GT(route.GetPointCount(), 0);
    EXPECT_TRUE(route.GetPoints()[size_t(route.GetPointCount() - 1)].IsWithin(chosen, 150));
}

TEST_F(ClearRouteChoice, RoutesThroughTheEnemyAreRefused)
{
    // Enemy strength in every cell. The test starts at a route's third point,
    // so a neighbouring cell (two points on terrain cells of 100) is never
    // refused; every farther candidate is.
    ScenSideIntel* intel = side->GetIntel();
    for (int32_t row = 0; row < intel->GetHeight(); ++row)
        for (int32_t column = 0; column < intel->GetWidth(); ++column)
            intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(column, row), 5);
    FPRouteOutput route;
    MoveLocationRequest beyond = Request(400, true);
    beyond.minimumDistance = 150;
    EXPECT_TRUE(intel->ChooseLocationWithClearRoute(task, beyond, false, &route).IsNull());
    const P near = intel->ChooseLocationWithClearRoute(task, Request(150, true), false, &route);
    ASSERT_FALSE(near.IsNull());
    EXPECT_TRUE(near.IsWithin(here, 150));
    EXPECT_EQ(route.GetPointCount(), 2);
    // The force's own place needs no route: it goes straight to the draw.
    int own = 0;
    for (int i = 0; i < 20; ++i)
        own += intel->ChooseLocationWithClearRoute(task, Request(50, false), false, nullptr) == here;
    EXPECT_GT(own, 0);
}

TEST_F(ClearRouteChoice, EnemyPresenceAlongARoute)
{
    // Enemy strength in the fourth cell of the row only (cells of 300).
    side->GetIntel()->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(P(1050, 150)), 5);
    FPRouteOutput route;
    for (int32_t x = 150; x <= 2250; x += 300)
        route.GetPoints().push_back(P(x, 150));
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, 0, P::Null(), 0), 3);
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, -5, P::Null(), 0), 3);
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, 4, P::Null(), 0), -1);
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, 99, P::Null(), 0), -1);
    // Presence within the distance of the location does not count.
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, 0, P(1000, 150), 100), -1);
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(side, 0, P(150, 150), 100), 3);
    EXPECT_EQ(route.FindFirstEnemyPresenceIndex(nullptr, 0, P::Null(), 0), -1);
}

TEST_F(ClearRouteChoice, RoutesAfterTheFirstAreTheSearchsOwnAndTheRouteSetIsLeftAsFound)
{
    // Enemy strength in random cells around the force (which the sweep does
    // not read), with random reaches: many candidates are refused, so later
    // ones are tried with the shared sweep, and the route of the one taken
    // must be the one a search of its own gives.
    ScenSideIntel* intel = side->GetIntel();
    const GridLoc own(here);
    MapTerrainTable* table = builder.Root().GetTerrainTable();
    ASSERT_NE(table, nullptr);
    MapRouteFields outer;
    std::mt19937 draw(5);
    int taken = 0;
    for (int round = 0; round < 24; ++round) {
        intel->Clear();
        intel->SetSize(67, 67);
        for (int32_t row = own.GetRow() - 8; row <= own.GetRow() + 8; ++row)
            for (int32_t column = own.GetColumn() - 8; column <= own.GetColumn() + 8; ++column)
                if ((row != own.GetRow() || column != own.GetColumn()) && draw() % 3 != 0)
                    intel->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(column, row), 5);
        MapRouteFields* given = round % 4 == 3 ? &outer : nullptr;
        SCOPED_TRACE("round " + std::to_string(round) + (given ? ", a set given further out" : ""));
        table->SetRouteFields(given);
        MoveLocationRequest request = Request(int32_t(600 + draw() % 1400), true);
        request.minimumDistance = int32_t(draw() % 500);
        FPRouteOutput route;
        const P chosen = intel->ChooseLocationWithClearRoute(task, request, false, &route);
        EXPECT_EQ(table->GetRouteFields(), given);
        table->SetRouteFields(nullptr);
        if (chosen.IsNull() || chosen == here)
            continue;
        ++taken;
        EXPECT_EQ(route.GetPoints(), FreshRoute(chosen));
    }
    EXPECT_GT(taken, 6);
}

TEST_F(ClearRouteChoice, ScoringUnderASharedRouteSetKeepsThePlainSearchesCandidates)
{
    // Woods and marsh scattered round the force bend and slow the candidates'
    // routes and cut some off; scoring with a route set given (as the choice
    // gives one) must keep the candidates, their order and scores that plain
    // searches give, from the force's place and from a search point elsewhere.
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    MapTerrainTable* table = builder.Root().GetTerrainTable();
    ASSERT_NE(table, nullptr);
    for (int ground = 0; ground < 4; ++ground) {
        SCOPED_TRACE(ground);
        for (int patch = 0; patch < 14; ++patch) {
            const int32_t x = 8000 + 100 * pick(40), y = 8000 + 100 * pick(40);
            map->Rect(patch % 3 == 0 ? TerrainCode::kMarsh : TerrainCode::kWoods, x, y, x + 100 * (1 + pick(9)),
                      y + 100 * (1 + pick(9)));
        }
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        table = builder.Root().GetTerrainTable();
        for (const P from : {here, P(10050 + 100 * pick(12), 9450 + 100 * pick(12))}) {
            MoveLocationRequest request = Request(900, ground % 2 == 0);
            request.noRoute = false;
            request.group = task->GetForceGroup();
            request.searchPoint = from;
            std::vector<MoveLocationCandidate> plain;
            request.output = &plain;
            side->ScoreMoveLocations(request);
            MapRouteFields fields;
            table->SetRouteFields(&fields);
            std::vector<MoveLocationCandidate> shared;
            request.output = &shared;
            side->ScoreMoveLocations(request);
            table->SetRouteFields(nullptr);
            ASSERT_GT(plain.size(), 10u);
            ASSERT_EQ(shared.size(), plain.size());
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(shared[i].location, plain[i].location) << i;
                EXPECT_EQ(shared[i].score, plain[i].score) << i;
            }
            EXPECT_GT(fields.GetAnsweredCount(), 0);

            // The choice's route for what it takes is the plain search's.
            ZRRandom::SetSeed(uint32_t(23 + ground));
            FPRouteOutput route;
            request.output = nullptr;
            const P chosen = side->GetIntel()->ChooseLocationWithClearRoute(task, request, false, &route);
            EXPECT_EQ(table->GetRouteFields(), nullptr);
            if (chosen.IsNull() || chosen == here)
                continue;
            EXPECT_EQ(route.GetPoints(), FreshRoute(chosen));
        }
    }
}

TEST_F(ClearRouteChoice, NoCandidatesNoPoint)
{
    EXPECT_TRUE(side->GetIntel()->ChooseLocationWithClearRoute(nullptr, Request(400, false), false, nullptr).IsNull());
    EXPECT_TRUE(side->GetIntel()->ChooseLocationWithClearRoute(task, Request(0, true), false, nullptr).IsNull());
}

} // namespace
