// How near things are to a side: its own units and bases, the control cells it
// or the enemy holds, and the enemy contacts it knows of.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "SideTestSupport.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/units/ScenRealForce.h"
#include "foundation/pod/PodContainers.h"
#include "simulation/BombardTarget.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"

namespace {

using P = ZRPoint<int32_t>;

// Gives each test a fresh scenario at noon with two opposing sides, Allied and Axis, and no units.
// A test places the side's units with Own and its knowledge of the enemy with Contact, then puts
// questions to the side or its intelligence picture. The first tests pin down limits, ties and
// exclusions with hand-worked distances. The random ones move, change and remove things between
// questions and compare the answers with plain walks over the lists, so those walks define what
// counts as correct, including the order of results.
class SideProximity : public ::testing::Test {
protected:
    // The classes are registered before the first objects are made. The sides come after the
    // establishment because they are created from its entries, and they are made opponents last,
    // once both exist.
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        // The scenario runs from six hours before now to a day after it, so the sighting times
        // used here, up to 200 minutes back, fall inside it.
        builder.Settings("Near", now - ZRDuration(360), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
    }

    // Status 0 is on the map; the tests pass 2 for a unit that is not. Units join the side's list
    // in call order, which decides ties between equally near ones.
    ScenRealForce* Own(const P& at, int status = 0)
    {
        return scentest::AddTopUnit(*side, estab.alliedPlatoon, at, status);
    }
    // The side's contact of a new enemy unit, seen well a minute ago and kept
    // fresh for half an hour.
    ScenIntelEnemyForce* Contact(const P& at, int men = 100, int confidencePercent = 90, int minutesAgo = 1)
    {
        // Each call makes its own enemy unit, so changing one contact's real unit never affects
        // another contact.
        ScenRealForce* unit = scentest::AddTopUnit(*enemy, estab.axisMortars, at);
        ScenIntelEnemyForce* contact =
            scentest::PlaceContact(*unit, 0, at, confidencePercent, now - ZRDuration(uint32_t(minutesAgo)));
        contact->SetPersonnel(men);
        // The hold time is longer than the ten minutes of the freshness test. A contact seen 10
        // minutes ago is therefore still held and fails on that limit alone, while one seen 200
        // minutes ago is past both.
        contact->SetHoldTime(ZRDuration(30));
        return contact;
    }

    // Declared before the document that takes its address. Members are destroyed in reverse order,
    // so the database is still there when the document goes. SetUp fills it only after the
    // document has been constructed.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    // Outlives the scenario that may show it.
    std::unique_ptr<sightfixture::SightMap> map;
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    // Set in SetUp and created in the builder's database; the fixture does not delete them.
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

TEST_F(SideProximity, NearestOwnForceAndBase)
{
    const P here(50000, 50000);
    EXPECT_EQ(side->FindNearestForce(here), nullptr);
    // With nothing in range the limit itself comes back, so a caller can't tell "none" from
    // "exactly at the limit".
    EXPECT_EQ(side->GetNearestOwnUnitDistance(here, 777), 777);

    Own(P(50000 + 99999, 50000));                  // exactly at the limit: never found
    Own(P(50000, 50300), 2);                       // off the map
    ScenRealForce* first = Own(P(50400, 50000));
    Own(P(49600, 50000));                          // as near, later in the list
    EXPECT_EQ(side->FindNearestForce(here), first);
    EXPECT_EQ(side->GetNearestOwnUnitDistance(here, 1000), 400);
    // The nearest unit stands exactly 400 away. Whether or not the limit counts as in range, the
    // answer is the same number.
    EXPECT_EQ(side->GetNearestOwnUnitDistance(here, 400), 400);
    EXPECT_EQ(side->FindNearestBase(here), nullptr);

    // An Axis supply entry put on the Allied side: the test needs a unit for which IsBase holds,
    // whatever its nationality.
    ScenRealForce* base = scentest::AddTopUnit(*side, estab.axisSupply, P(52000, 50000));
    ASSERT_TRUE(base->IsBase());
    EXPECT_EQ(side->FindNearestBase(here), base);
    // The base is 2000 away and the first unit 400, so adding a base leaves the nearest force
    // unchanged.
    EXPECT_EQ(side->FindNearestForce(here), first);
}

// The window reaches r cells below the point's cell and r - 1 above it.
TEST_F(SideProximity, CellDistancesSearchAnUnevenWindow)
{
    Map map("Cells");
    map.SetSize(ZRSize<int32_t>(10000, 10000));
    side->ResizeControlGrid(map);
    // The last metre of control cell 0, whose cells are 1000 wide. Distances run to cell centres,
    // so cell 3 with its centre at 3500 is 3500 - 999 = 2501 away.
    const P point(999, 500);
    EXPECT_EQ(side->GetNearestOwnCellDistance(point, 3000), 3000);

    side->SetCellControl(3, 0, ScenSide::kOwnUnitPresent);
    // The cell is 2501 away, yet a limit of 3000 misses it: three cells of reach go only two
    // upwards, to cell 2. With 4000 the window reaches cell 3 and the distance is found.
    EXPECT_EQ(side->GetNearestOwnCellDistance(point, 3000), 3000);
    EXPECT_EQ(side->GetNearestOwnCellDistance(point, 4000), 2501);
    side->SetCellControl(2, 0, ScenSide::kOwnUnitPresent);
    EXPECT_EQ(side->GetNearestOwnCellDistance(point, 3000), 1501);
    // A limit under one cell's width gives a reach of zero cells, so even the point's own cell is
    // not looked at.
    EXPECT_EQ(side->GetNearestOwnCellDistance(point, 999), 999); // no cell at all

    // Enemy cells are those of known enemies and enemy territory, not contested ones.
    for (const auto& [value, found] : {std::pair{ScenSide::kKnownEnemyPresent, true},
                                       std::pair{ScenSide::kEnemyTerritory, true},
                                       std::pair{ScenSide::kContested, false}}) {
        // The same cell is overwritten each time, so only one value is tested at once. Its centre
        // is 1000 away on both axes, giving 1414. The own cell (2, 0) is still set and only 2000
        // away, so the contested case also shows that own cells don't count as enemy ones.
        side->SetCellControl(1, 1, value);
        EXPECT_EQ(side->GetNearestEnemyCellDistance(P(500, 500), 3000), found ? 1414 : 3000) << value;
    }
}

TEST_F(SideProximity, ContactsWithinADistance)
{
    ScenIntelEnemyForce* routed = Contact(P(1000, 1000));
    ScenIntelEnemyForce* far = Contact(P(1000, 1600));
    // Nearer than the far contact, but its status is not 0, so none of the searches below may
    // return it.
    Contact(P(1000, 1100))->SetStatus(2);
    std::vector<ScenIntelEnemyForce*> found;

    // The far contact is exactly 600 away, so the distance is inclusive here, unlike the limit of
    // FindNearestForce.
    EXPECT_TRUE(side->IsEnemyContactWithin(P(1000, 1000), 600));
    EXPECT_TRUE(side->CollectEnemyContactsWithin(found, P(1000, 1000), 600));
    EXPECT_EQ(found, (std::vector<ScenIntelEnemyForce*>{routed, far}));
    // From this point the far contact is 100 away and the routed one 500. The contact that left
    // the map would be 400 away and is ignored.
    EXPECT_EQ(side->GetNearestKnownEnemyDistance(P(1000, 1500), 1000), 100);
    EXPECT_EQ(side->GetNearestKnownEnemyDistance(P(1000, 5000), 1000), 1000);

    // A rout status of 3 stops a contact from counting in the yes-or-no question but not in the
    // collection. The distance of 599 drops the far contact, so the routed one alone decides both
    // answers.
    routed->SetRoutStatus(3);
    EXPECT_FALSE(side->IsEnemyContactWithin(P(1000, 1000), 599));
    // The list still holds two contacts from the call before and ends with one, so the collection
    // replaces the list instead of adding to it.
    EXPECT_TRUE(side->CollectEnemyContactsWithin(found, P(1000, 1000), 599));
    EXPECT_EQ(found, std::vector<ScenIntelEnemyForce*>{routed});
}

TEST_F(SideProximity, LargestContactNearIsTheFirstOfTheMostMen)
{
    EXPECT_EQ(side->FindLargestEnemyContactNear(P(5000, 5000)), nullptr);
    // A contact with no men is never the largest: the search looks for more than zero, so it
    // answers null although a contact stands on the point.
    Contact(P(5000, 5000), 0);
    EXPECT_EQ(side->FindLargestEnemyContactNear(P(5000, 5000)), nullptr);
    ScenIntelEnemyForce* first = Contact(P(5010, 5000), 120);
    Contact(P(5020, 5000), 120);
    Contact(P(9000, 9000), 500); // beyond a grid cell's radius
    EXPECT_EQ(side->FindLargestEnemyContactNear(P(5000, 5000)), first);
}

// The side's collections leave out the cells near its own offensive tasks;
// the picture's own do so only when asked.
TEST_F(SideProximity, PictureForwardsAvoidOwnOffensiveTasks)
{
    map = std::make_unique<sightfixture::SightMap>(6000, 6000);
    scentest::AttachMap(builder.Root(), *map);
    // The grids take their size from the map, so it has to be attached first. A map 6000 wide
    // gives 20 cells of 300 each.
    side->InitialiseIntelGrids();
    ScenSideIntel& intel = *side->GetIntel();
    ASSERT_EQ(intel.GetWidth(), 20);
    const GridLoc open(5, 5);
    const GridLoc attacked(11, 5);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, open, 4);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, attacked, 4);
    ScenTask* attack = ScenTask::Create(builder.Database());
    attack->SetType(kTaskAttack);
    attack->LoadWaypoints({attacked.GetCentre()});
    side->AddAttackTask(attack);

    // Both enemy cells are three cells from the centre, 900 away, well inside the radius of eight
    // cells. Only the attack task can make the difference between the two lists.
    const GridLoc centre(8, 5);
    const int32_t radius = 8 * GridLoc::GetCellSize();
    const std::vector<GridLoc> both{open, attacked};
    const std::vector<GridLoc> avoided{open};
    std::vector<GridLoc> cells;
    intel.CollectEnemyCellsNear(centre, 0, radius, cells, false);
    EXPECT_EQ(cells, both);
    // These collections get an empty list each time, unlike the ones along a route below.
    cells.clear();
    side->CollectEnemyCellsNear(centre, 0, radius, cells);
    EXPECT_EQ(cells, avoided);

    cells.clear();
    intel.CollectEnemyBlocksNear(centre, radius, cells, false, false);
    EXPECT_EQ(cells, both);
    cells.clear();
    side->CollectEnemyBlocksNear(centre, radius, cells);
    EXPECT_EQ(cells, avoided);

    // A point every terrain cell; the route is sampled every third picture cell.
    std::vector<P> route;
    // The enemy cells are six cells apart, so this gives 1800 / 100 + 1 = 19 points. Sampling
    // every ninth one takes points 0, 9 and 18, the first and last of which lie on the enemy cells
    // themselves.
    for (int32_t x = open.GetCentre().GetX(); x <= attacked.GetCentre().GetX(); x += 100)
        route.emplace_back(x, open.GetCentre().GetY());
    const int32_t near = 2 * GridLoc::GetCellSize();
    intel.CollectEnemyBlocksAlongRoute(route, near, cells, false, 0, 0, P::Null(), 0);
    EXPECT_EQ(cells, both);
    // The list is not cleared between the calls along the route. It goes from both cells to one
    // and back to both, which holds only if each call replaces its contents.
    side->CollectEnemyCellsAlongRoute(route, near, cells, 0, 0);
    EXPECT_EQ(cells, avoided);

    // Without the task every enemy cell is listed again.
    side->RemoveAttackTask(attack);
    side->CollectEnemyCellsAlongRoute(route, near, cells, 0, 0);
    EXPECT_EQ(cells, both);
}

// The collections along a route find what the same collections block by block
// find, each block judged against the whole list so far: random pictures,
// attack tasks to avoid and routes, on the current picture and the pending one.
TEST_F(SideProximity, RouteCollectionsAgreeWithBlockByBlockCollections)
{
    map = std::make_unique<sightfixture::SightMap>(6000, 6000);
    scentest::AttachMap(builder.Root(), *map);
    side->InitialiseIntelGrids();
    const MapTerrainTable* table = ScenScenario::Get()->GetTerrainTable();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->GetCellSize(), 0);
    // Three picture cells expressed in route points, at least 1. This must match the sampling
    // inside the collections along a route, or the two sides of the comparison would look from
    // different points.
    const size_t step = size_t(std::max(1, 3 * GridLoc::GetCellSize() / table->GetCellSize()));
    // Neighbouring samples have overlapping surroundings, so block by block the same cell can turn
    // up more than once. Sorting brings equal cells together for unique to drop, and gives the
    // order in which the route collections return theirs.
    const auto sortedOnce = [](std::vector<GridLoc> found) {
        std::stable_sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    };
    // A fixed seed repeats the same rounds on every run, so a failure can be traced by its round
    // number.
    std::mt19937 random(1944);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 60; ++round) {
        // Rounds 2, 5, 8 and so on use the pending picture, 20 of the 60. Both pictures are
        // reused, so the one chosen is cleared before it is filled.
        ScenSideIntel& picture = round % 3 == 2 ? *side->GetPendingIntel() : *side->GetIntel();
        picture.Clear();
        ASSERT_EQ(picture.GetWidth(), 20);
        for (int n = 20 + below(80); n > 0; --n) {
            const GridLoc cell(below(20), below(20));
            // The same cell may be drawn more than once; its values then add up, and it may carry
            // both enemy and friendly strength.
            picture.AddValueAt(below(2) ? ScenSideIntel::kEnemyStrength : ScenSideIntel::kFriendlyStrength, cell,
                               uint16_t(1 + below(9)));
        }
        std::vector<ScenTask*> attacks;
        for (int n = below(4); n > 0; --n) {
            ScenTask* attack = ScenTask::Create(builder.Database());
            attack->SetType(kTaskAttack);
            attack->LoadWaypoints({GridLoc(below(20), below(20)).GetCentre()});
            side->AddAttackTask(attack);
            attacks.push_back(attack);
        }
        std::vector<P> route{P(below(6000), below(6000))};
        for (int n = 30 + below(200); n > 0; --n) {
            const P& last = route.back();
            // The step is -100, 0 or 100 on each axis, so points may repeat, and the clamp keeps
            // them on the map. Both coordinates are computed before the vector can grow, so the
            // reference to the last point is not used after a reallocation.
            route.emplace_back(std::clamp(last.GetX() + 100 * (below(3) - 1), 0, 5999),
                               std::clamp(last.GetY() + 100 * (below(3) - 1), 0, 5999));
        }
        const int32_t nearRadius = 300 * below(6);
        const bool avoid = below(2) != 0;
        const bool limited = below(3) == 0;
        // A null point with a reach of 0 means no limit. Otherwise cells are also restricted to
        // the surroundings of a random point.
        const P point = limited ? P(below(6000), below(6000)) : P::Null();
        const int32_t reach = limited ? 600 + below(1500) : 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " radius " << nearRadius << " avoid " << avoid
                                        << " reach " << reach);

        // Inside this loop the name stands for a list of cells and hides the fixture's enemy side.
        std::vector<GridLoc> enemy;
        std::vector<GridLoc> friendly;
        // The two lists are carried from sample to sample, because these collections append and
        // judge each new block against what is already there.
        for (size_t i = 0; i < route.size(); i += step) {
            picture.CollectEnemyBlocksNear(GridLoc(route[i]), nearRadius, enemy, avoid, true, point, reach);
            picture.CollectFriendlyBlocksNear(GridLoc(route[i]), nearRadius, friendly, true);
        }
        std::vector<GridLoc> cells;
        picture.CollectEnemyBlocksAlongRoute(route, nearRadius, cells, avoid, 0, 0, point, reach);
        EXPECT_EQ(cells, sortedOnce(enemy));
        // The section form with -1 and -1 covers the whole route, as does the form above with 0
        // and 0, so both must equal the same expectation.
        picture.CollectEnemyBlocksAlongRouteSection(route, nearRadius, cells, avoid, -1, -1, point, reach);
        EXPECT_EQ(cells, sortedOnce(enemy));
        picture.CollectFriendlyBlocksAlongRoute(route, nearRadius, cells, 0, 0);
        EXPECT_EQ(cells, sortedOnce(friendly));
        // The tasks belong to one round only; left in place, they would add cells to avoid to the
        // next.
        for (ScenTask* attack : attacks)
            side->RemoveAttackTask(attack);
    }
}

// Fresh: seen within the hold time, its real unit on the map, confidence above
// one half and last seen less than ten minutes ago.
TEST_F(SideProximity, FreshContactsAndTheRoutesTheyThreaten)
{
    struct Case {
        int minutesAgo;
        int confidence;
        // Each pair straddles one limit: 9 against 10 minutes and 50 against 51 percent. Both
        // limits are strict, so the exact value is not fresh.
        bool fresh;
    } const cases[] = {{9, 90, true}, {10, 90, false}, {1, 50, false}, {1, 51, true}};
    FPRouteOutput route;
    route.GetPoints().PushBack(P(0, 0));
    route.GetPoints().PushBack(P(2000, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutesAgo << " " << c.confidence);
        ScenIntelEnemyForce* contact = Contact(P(2000, 300), 100, c.confidence, c.minutesAgo);
        EXPECT_EQ(side->FindNearestFreshContact(P(2000, 0), 300), c.fresh ? contact : nullptr);
        EXPECT_EQ(side->IsRouteThreatened(route, 0, 1, 300, false, P(0, 0)), c.fresh);
        // Takes this case's contact out of the running by moving its real unit off the map.
        // Otherwise a fresh contact on the same spot would answer for the next case.
        contact->GetRealForce()->SetStatus(4);
    }

    ScenIntelEnemyForce* contact = Contact(P(2000, 300));
    EXPECT_EQ(side->FindNearestFreshContact(P(2000, 0), 299), nullptr);
    // Seen from the origin, the contact at (2000, 300) lies forward along the route, so it also
    // threatens when only those ahead count.
    EXPECT_TRUE(side->IsRouteThreatened(route, 0, 1, 300, true, P(0, 0)));
    // Level with the origin across the way: the scalar product is 0. The
    // origin's own point of the route is never tested.
    FPRouteOutput start;
    start.GetPoints().PushBack(P(0, 0));
    start.GetPoints().PushBack(P(100, 0));
    contact->SetKnownLocation(P(0, 300));
    // From the route point (100, 0) to the contact at (0, 300) is about 316, within 400. The way
    // ahead is (1, 0) and its product with (0, 300) is 0, which does not count as ahead, hence the
    // opposite answer below.
    EXPECT_TRUE(side->IsRouteThreatened(start, 0, 1, 400, false, P(0, 0)));
    EXPECT_FALSE(side->IsRouteThreatened(start, 0, 1, 400, true, P(0, 0)));
    // The section holds only point 0, which is the origin and is skipped, so nothing is left to
    // threaten.
    EXPECT_FALSE(side->IsRouteThreatened(start, 0, 0, 400, false, P(0, 0)));
    // A routing contact threatens nothing; its real unit gone off the map, neither.
    contact->SetKnownLocation(P(2000, 300));
    contact->SetRoutStatus(3);
    EXPECT_FALSE(side->IsRouteThreatened(route, 0, 1, 300, false, P(0, 0)));
    contact->SetRoutStatus(0);
    contact->GetRealForce()->SetStatus(4);
    EXPECT_EQ(side->FindNearestFreshContact(P(2000, 0), 300), nullptr);
}

// Seen now (sighting age 0), the real unit on the map, within the range and in
// the force's sight: a hill hides the contact behind it.
TEST_F(SideProximity, VisibleFreshContactsOfAForce)
{
    map = std::make_unique<sightfixture::SightMap>(10000, 10000);
    // The hill crosses the line from the observer at x 3000 to the contact at x 4900. It has to be
    // in place before Build, and the map is attached only then.
    map->Rect(30, 4400, 4000, 4600, 6000);
    map->Build();
    scentest::AttachMap(builder.Root(), *map);
    ScenRealForce* observer = Own(P(3000, 5000));
    ScenIntelEnemyForce* seen = Contact(P(3400, 5000));
    Contact(P(3400, 5100), 100, 90, 200);                 // seen too long ago
    Contact(P(3400, 4900))->GetRealForce()->SetStatus(2); // its unit has left the map
    ScenIntelEnemyForce* hidden = Contact(P(4900, 5000)); // behind the hill
    // Exactly 2000 from the observer, one more than the range asked for. The hidden contact at
    // 1900 is in range, so sight alone can reject it.
    Contact(P(3000, 3000));                               // out of range
    ScenIntelEnemyForce* near = Contact(P(2800, 5000));

    // One draw for each contact that passes the other tests, in list order:
    // the seen one, the hidden one and the near one.
    auto chance = [&](ScenIntelEnemyForce* contact) {
        return observer->GetSightingProbability(contact->GetRealForce());
    };
    ZRRandom::SetSeed(2024);
    // Looks ahead at the numbers the search will draw. The same seed is set again below, so the
    // search meets this very sequence; the fourth number serves to check how many it used.
    const CPodFloat draws[] = {ZRRandom::Draw(), ZRRandom::Draw(), ZRRandom::Draw(), ZRRandom::Draw()};
    // A contact is seen if its probability is at least the number drawn. These conditions make the
    // outcome certain before the search runs: the first and third pass, and the hidden one, with
    // probability 0, fails against a draw above 0.
    ASSERT_GE(chance(seen), draws[0]);
    ASSERT_EQ(chance(hidden), CPodFloat());
    ASSERT_GT(draws[1], CPodFloat());
    ASSERT_GE(chance(near), draws[2]);
    ZRRandom::SetSeed(2024);
    // Starts with an entry that the search also finds. It would appear twice if the list were not
    // emptied first.
    std::vector<ScenIntelEnemyForce*> found{near};
    side->CollectVisibleFreshContacts(observer, found, 1999);
    EXPECT_EQ(found, (std::vector<ScenIntelEnemyForce*>{seen, near}));
    // The next number is the fourth, so exactly three were drawn. Contacts rejected for age,
    // status or range must not use one up, or later draws would shift.
    EXPECT_EQ(ZRRandom::Draw(), draws[3]);
    // Without an observer the result is an empty list, and what the previous call left in it is
    // gone.
    side->CollectVisibleFreshContacts(nullptr, found, 1999);
    EXPECT_TRUE(found.empty());
}

// Contacts on the map are summed figure by figure, each sum wrapping in 16 bits.
TEST_F(SideProximity, EnemyStrengthSumsWrapAndFeedTheForceRatio)
{
    EXPECT_EQ(side->GetEnemyForceRatio(), CPodFloat(20)); // nothing known of the enemy

    ScenIntelEnemyForce* big = Contact(P(1000, 1000), 40000);
    ScenIntelEnemyForce* bigger = Contact(P(2000, 1000), 30000);
    Contact(P(3000, 1000), 5000)->SetStatus(2);
    IntelStrengthProfile profile;
    // Starts above zero to show that the sums are added to what the profile already holds.
    profile.personnel = 7;
    side->SumEnemyStrengthProfile(profile);
    // 40000 + 30000 = 70000 wraps to 4464, and the 7 already there makes it 4471. The 5000 men of
    // the contact off the map are left out.
    EXPECT_EQ(uint16_t(profile.personnel), uint16_t(7 + 70000 - 65536));
    EXPECT_EQ(uint16_t(profile.holdings), uint16_t(70000 - 65536));

    // Against the contacts an empty side holds the least ratio there is.
    EXPECT_EQ(side->GetEnemyForceRatio(), CPodFloat(0.05));
    scentest::AddTopUnit(*side, estab.alliedInfantry, P(5000, 5000));
    // Both groups are built after the unit has joined, so that they can include it.
    side->BuildWholeSideForceGroup(false);
    side->BuildOnMapForceGroup();
    // Taking the two large contacts off the map leaves 30 known men against the infantry unit,
    // which must bring the ratio above 1.
    big->SetStatus(2);
    bigger->SetStatus(2);
    Contact(P(1000, 1000), 30);
    EXPECT_GT(side->GetEnemyForceRatio(), CPodFloat(1));
}



// The searches that a grid of where the units stand serves, written as the
// whole walks they replace: over the side's list, and over every unit of the
// database in its order.
ScenRealForce* NearestByWalk(const ScenSide& side, const P& point, bool basesOnly, int32_t& best)
{
    ScenRealForce* nearest = nullptr;
    for (const CPodIDPtr<ScenRealForce>& reference : side.GetForces()) {
        ScenRealForce* force = reference.Get();
        if (!force || force->GetStatus() != 0 || (basesOnly && !force->IsBase()))
            continue;
        if (point.IsWithin(force->GetLocation(), best)) {
            best = point.DistanceTo(force->GetLocation());
            nearest = force;
        }
    }
    return nearest;
}

// Units of both sides in the order of the database, which is the order the scenario-wide searches
// must return.
std::vector<ScenRealForce*> AllUnits(CPodDatabase& database)
{
    std::vector<ScenRealForce*> units;
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current())
            units.push_back(unit);
    return units;
}

// Expected targets with their footprints as left, top, right and bottom. The footprint is a box
// along the map axes, not turned to the exact facing.
std::vector<std::pair<ScenRealForce*, std::array<int32_t, 4>>> InRectangleByWalk(CPodDatabase& database,
                                                                                 const ZRRect<int32_t>& rectangle)
{
    std::vector<std::pair<ScenRealForce*, std::array<int32_t, 4>>> found;
    for (ScenRealForce* unit : AllUnits(database)) {
        if (!unit->IsOnMap())
            continue;
        // Integer halves round towards zero, so a frontage of 5 gives 2. A negative frontage,
        // which the random test sets at times, yields a box whose left lies beyond its right, and
        // the search must treat it the same way.
        int32_t halfX = unit->GetUnitFrontage() / 2;
        int32_t halfY = unit->GetUnitDepth() / 2;
        const P at = unit->GetLocation();
        const CPodFloat facing = unit->GetFacing();
        // Frontage runs along x while the cosine outweighs the sine; otherwise, equality included,
        // the halves change places. A frontage of 600 and a depth of 200 give 300 by 100 at facing
        // 0, but 100 by 300 at 90.
        if (!(Abs(CPodFloat::Cosine(facing)) > Abs(CPodFloat::Sine(facing))))
            std::swap(halfX, halfY);
        const ZRRect<int32_t> footprint(at.GetX() - halfX, at.GetY() - halfY, at.GetX() + halfX, at.GetY() + halfY);
        if (footprint.Overlaps(rectangle))
            found.push_back({unit, {footprint.GetLeft(), footprint.GetTop(), footprint.GetRight(),
                                    footprint.GetBottom()}});
    }
    return found;
}

// Units move, leave and regain the map, change their frontage, depth and
// facing, join the side and are deleted at random between the questions; the
// grid-served searches give what the whole walks give, in the same order.
TEST_F(SideProximity, GridSearchesFindWhatTheWholeWalksFind)
{
    // The generator is shared, so its seed is kept here and put back at the end of the test.
    const int savedSeed = ZRRandom::GetSeed();
    ZRRandom::SetSeed(8086);
    // DrawInt includes its upper bound, so this gives 0 to below - 1 and can index a list of that
    // size.
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    // Clustered so that ties and near ties are common, with a few far away.
    const auto somewhere = [&] {
        if (draw(10) == 0)
            return P(draw(120000), draw(120000));
        // A lattice of 30 by 30 points, 200 apart. With 150 units on 900 points, equal distances
        // are frequent, and they are what exposes a wrong order among ties.
        return P(20000 + draw(30) * 200, 20000 + draw(30) * 200);
    };
    std::vector<ScenRealForce*> units;
    const auto add = [&] {
        ScenSide& owner = draw(3) == 0 ? *enemy : *side;
        ScenRealForce* unit = scentest::AddTopUnit(owner, estab.alliedPlatoon, somewhere(), draw(4) == 0 ? 2 : 0);
        units.push_back(unit);
    };
    for (int i = 0; i < 150; ++i)
        add();
    CPodDatabase& database = builder.Database();
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 6; ++k) {
            ScenRealForce* unit = units[size_t(draw(int32_t(units.size())))];
            switch (draw(9)) {
            case 0:
            case 1:
                unit->SetLocation(somewhere());
                break;
            case 2:
                unit->SetStatus(draw(3) == 0 ? ScenBaseForce::kStatusReinforcement : ScenBaseForce::kStatusOnMap);
                break;
            case 3:
                unit->SetUnitFrontage(draw(8) == 0 ? -draw(5) : draw(6000));
                break;
            case 4:
                unit->SetUnitDepth(draw(3000));
                break;
            case 5:
                unit->SetFacing(CPodFloat(draw(360)));
                break;
            case 7:
                unit->SetRoutStatus(draw(6));
                break;
            case 6:
                // Keeps at least 60 units in play. The unit leaves the list before it is deleted,
                // so that no later draw picks a pointer to a deleted one.
                if (units.size() > 60) {
                    units.erase(std::find(units.begin(), units.end(), unit));
                    unit->Delete();
                }
                break;
            default:
                add();
                break;
            }
        }
        // Half the questions far out, where the nearest unit is far.
        const P point = draw(2) == 0 ? somewhere() : P(draw(120000), draw(120000));
        for (const int32_t range : {0, 150, 700, 5000, 99999}) {
            // The walk changes its limit to the distance found, so each search gets a copy of its
            // own.
            int32_t byWalk = range;
            int32_t byGrid = range;
            ScenRealForce* expected = NearestByWalk(*side, point, false, byWalk);
            EXPECT_EQ(side->GetNearestOwnUnitDistance(point, range), byWalk) << range;
            // FindNearestForce and FindNearestBase take no range; 99999 is their built-in limit,
            // so only at this range can the walk be compared with them.
            if (range == 99999) {
                EXPECT_EQ(side->FindNearestForce(point), expected);
                byGrid = range;
                EXPECT_EQ(side->FindNearestBase(point), NearestByWalk(*side, point, true, byGrid));
            }
        }
        for (const int32_t range : {-1, 0, 300, 2500, 60000}) {
            std::vector<ScenRealForce*> expected;
            bool active = false;
            for (const CPodIDPtr<ScenRealForce>& reference : side->GetForces()) {
                ScenRealForce* force = reference.Get();
                if (!force || force->GetStatus() != 0 || point.IsFartherThan(force->GetLocation(), range))
                    continue;
                expected.push_back(force);
                // A unit with rout status 3 or 5 is collected but does not make HasUnitNear true,
                // so the two answers can differ for the same circle.
                active = active || (force->GetRoutStatus() != 3 && force->GetRoutStatus() != 5);
            }
            std::vector<ScenRealForce*> near;
            EXPECT_EQ(side->CollectForcesNear(near, point, range), !expected.empty()) << range;
            EXPECT_EQ(near, expected) << range;
            EXPECT_EQ(side->HasUnitNear(point, range), active) << range;
        }
        for (const int32_t distance : {0, 400, 3000, 60000}) {
            std::vector<CPodPtr<ScenRealForce>> near;
            builder.Root().FindUnitsNear(point, distance, near);
            std::vector<ScenRealForce*> expected;
            for (ScenRealForce* unit : AllUnits(database))
                if (unit->IsOnMap() && !unit->GetLocation().IsFartherThan(point, distance))
                    expected.push_back(unit);
            // The sizes must agree before the lists are compared by index, so a mismatch ends the
            // test here.
            ASSERT_EQ(near.size(), expected.size()) << distance;
            for (size_t i = 0; i < near.size(); ++i)
                EXPECT_EQ(near[i].Get(), expected[i]);
        }
        const P corner = somewhere();
        // Sizes run from -200 to 3799, so some rectangles have their edges the wrong way round.
        const int32_t w = draw(4000) - 200;
        const int32_t h = draw(4000) - 200;
        const ZRRect<int32_t> rectangle(corner.GetX(), corner.GetY(), corner.GetX() + w, corner.GetY() + h);
        std::vector<BombardTarget> targets;
        builder.Root().FindUnitsInRectangle(rectangle, targets);
        const auto expected = InRectangleByWalk(database, rectangle);
        ASSERT_EQ(targets.size(), expected.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i].unit.Get(), expected[i].first);
            const ZRRect<int32_t>& f = targets[i].footprint;
            EXPECT_EQ((std::array<int32_t, 4>{f.GetLeft(), f.GetTop(), f.GetRight(), f.GetBottom()}),
                      expected[i].second);
        }
    }
    ZRRandom::SetSeed(savedSeed);
}


// Contacts move (where the side places them, also by ageing onto where they
// were last seen), leave the map, rout, change their strength, confidence and
// when they were seen, and new ones come, between the questions; the searches
// the contact index serves give what the whole walks over the list give.
TEST_F(SideProximity, ContactSearchesFindWhatTheWholeWalksFind)
{
    const int savedSeed = ZRRandom::GetSeed();
    ZRRandom::SetSeed(1944);
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    const auto somewhere = [&] {
        if (draw(10) == 0)
            return P(draw(120000), draw(120000));
        return P(20000 + draw(40) * 150, 20000 + draw(40) * 150);
    };
    std::vector<ScenIntelEnemyForce*> contacts;
    // The ranges straddle the limits of the searches: no men at all, confidence from 40 to 99
    // percent and sightings up to 13 minutes old.
    const auto add = [&] { contacts.push_back(Contact(somewhere(), draw(4) * 50, 40 + draw(60), draw(14))); };
    for (int i = 0; i < 90; ++i)
        add();
    const auto list = [&] {
        std::vector<ScenIntelEnemyForce*> all;
        for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side->GetIntelForces())
            all.push_back(reference.Get());
        return all;
    };
    // Freshness looks at the status of the real unit, not at that of the contact. A contact taken
    // off the map can therefore still be fresh.
    const auto fresh = [&](const ScenIntelEnemyForce* c) {
        const ScenRealForce* real = c->GetRealForce();
        return c->GetSightingAge() == 0 && real && real->GetStatus() == 0 && c->GetConfidence() > CPodFloat(0.5) &&
               c->GetLastSeenTime() > now - ZRDuration(10);
    };
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 5; ++k) {
            ScenIntelEnemyForce* contact = contacts[size_t(draw(int32_t(contacts.size())))];
            switch (draw(9)) {
            case 0:
                contact->SetKnownLocation(somewhere());
                break;
            case 1:
                // Moves the contact but not its known location, so the ageing that follows half
                // the time may move it again. The index must follow both moves.
                contact->SetLocation(somewhere());
                if (draw(2) == 0)
                    contact->Age();
                break;
            case 2:
                contact->SetStatus(draw(3) == 0 ? 2 : 0);
                break;
            case 3:
                contact->SetRoutStatus(draw(6));
                break;
            case 4:
                contact->SetPersonnel(draw(4) * 50);
                break;
            case 5:
                contact->SetConfidence(CPodFloat(draw(100)) / 100);
                contact->SetLastSeenTime(now - ZRDuration(uint32_t(draw(14))));
                break;
            case 6:
                contact->GetRealForce()->SetStatus(draw(3) == 0 ? 4 : 0);
                break;
            // Cases 7 and 8 both add a contact and none is ever removed, so the list grows as the
            // rounds go on.
            default:
                add();
                break;
            }
        }
        const P point = draw(2) == 0 ? somewhere() : P(draw(120000), draw(120000));
        const std::vector<ScenIntelEnemyForce*> all = list();
        for (const int32_t distance : {-1, 0, 200, 1500, 6000, 60000}) {
            std::vector<ScenIntelEnemyForce*> expected;
            bool standing = false;
            ScenIntelEnemyForce* nearestFresh = nullptr;
            // One more than the distance, because the comparison below is strict: with 200 the
            // limit is 201, which admits a contact at exactly 200, while a second one equally near
            // does not replace the first.
            int32_t best = distance + 1;
            for (ScenIntelEnemyForce* c : all) {
                if (!c || point.IsFartherThan(c->GetLocation(), distance))
                    continue;
                // Comes before the status check, since a fresh contact may have a status other
                // than 0 and still be the nearest.
                if (fresh(c) && point.DistanceTo(c->GetLocation()) < best) {
                    best = point.DistanceTo(c->GetLocation());
                    nearestFresh = c;
                }
                if (c->GetStatus() != 0)
                    continue;
                expected.push_back(c);
                standing = standing || (c->GetRoutStatus() != 3 && c->GetRoutStatus() != 5);
            }
            std::vector<ScenIntelEnemyForce*> found;
            EXPECT_EQ(side->CollectEnemyContactsWithin(found, point, distance), !expected.empty()) << distance;
            EXPECT_EQ(found, expected) << distance;
            EXPECT_EQ(side->IsEnemyContactWithin(point, distance), standing) << distance;
            EXPECT_EQ(side->FindNearestFreshContact(point, distance), nearestFresh) << distance;
            // The distance is both limit and default. Contacts at equal distance give the same
            // number, so their order does not matter here.
            int32_t nearest = distance;
            for (ScenIntelEnemyForce* c : expected)
                if (!point.IsFartherThan(c->GetLocation(), nearest))
                    nearest = point.DistanceTo(c->GetLocation());
            EXPECT_EQ(side->GetNearestKnownEnemyDistance(point, distance), nearest) << distance;
        }
        ScenIntelEnemyForce* largest = nullptr;
        int32_t most = 0;
        for (ScenIntelEnemyForce* c : all)
            if (c && c->GetStatus() == 0 && !point.IsFartherThan(c->GetLocation(), GridLoc::GetCellRadius()) &&
                c->GetPersonnel() > most) {
                most = c->GetPersonnel();
                largest = c;
            }
        EXPECT_EQ(side->FindLargestEnemyContactNear(point), largest);

        // A route of a few legs about the point; some of its points are the origin.
        FPRouteOutput route;
        P at = point;
        for (int i = 0; i < 5; ++i) {
            route.GetPoints().PushBack(at);
            at = P(at.GetX() + draw(3000) - 1500, at.GetY() + draw(3000) - 1500);
        }
        const P origin = route.GetPoints()[size_t(draw(5))];
        // First runs from -1 to 4 and last from -1 to 5, so a section can start before the route,
        // end after its last point 4 or be empty. The walk clamps both ends.
        const int32_t first = draw(6) - 1;
        const int32_t last = draw(7) - 1;
        for (const int32_t radius : {-5, 0, 400, 2500}) {
            for (const bool aheadOnly : {false, true}) {
                bool threatened = false;
                for (ScenIntelEnemyForce* c : all) {
                    // Rout states above 2 threaten nothing, which includes 4. The question whether
                    // a contact is within a distance leaves out only 3 and 5, so the two rules
                    // must not be merged.
                    if (!c || !fresh(c) || c->GetRoutStatus() > 2)
                        continue;
                    for (int32_t i = std::max(0, first); i <= std::min(last, 4) && !threatened; ++i) {
                        const P& p = route.GetPoints()[size_t(i)];
                        // Points equal to the origin are passed over wherever they occur in the
                        // route; they would give no direction for the test of what lies ahead.
                        if (p == origin || c->GetLocation().IsFartherThan(p, radius))
                            continue;
                        // Ahead is judged from the origin along the direction to this route point,
                        // so the same contact can be ahead for one point and not for another. One
                        // hit is enough and ends the inner loop.
                        threatened = !aheadOnly || IsTargetAhead(origin.AngleTo(p), origin, c->GetLocation());
                    }
                }
                EXPECT_EQ(side->IsRouteThreatened(route, first, last, radius, aheadOnly, origin), threatened)
                    << radius << " " << aheadOnly << " " << first << ".." << last;
            }
        }
    }
    ZRRandom::SetSeed(savedSeed);
}

} // namespace
