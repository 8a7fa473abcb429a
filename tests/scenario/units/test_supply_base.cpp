// Which base supplies a unit, on a one-row map whose foot movement grid a test can
// cut with an impassable cell.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "estab/EstabForce.h"
#include "estab/EstabService.h"
#include "ai/plans/PlanForceGroupFunctions.h"
#include "foundation/pod/PodDatabase.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// The fixture builds a two-sided scenario on a strip 200 columns long, and the tests hang units on
// it with Top() and Under() before asking FindSupplyBase() for a result. An echelon is a number
// that grows as the formation shrinks, so 3 stands above 5, and 8 is the smallest used here. Units
// share the y coordinate 50, which leaves x alone to set the distance between them.
class SupplyBaseTest : public ::testing::Test {
protected:
    static constexpr int kColumns = 200;

    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        map = std::make_unique<sightfixture::SightMap>(kColumns * 100, 100);
        map->Build();
        scentest::AttachMap(builder.Root(), *map);
        // This must follow AttachMap(), because Cut() writes into the movement table it fetches
        // from the scenario root.
        Cut(-1);
        // Start and current time are equal, which counts as started; the reinforcement test moves
        // the clock back to 900 to get the other case.
        builder.Root().SetStartTime(ZRDateTime(1000));
        builder.Root().SetCurrentTime(ZRDateTime(1000));
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so map goes before builder.
        // Detaching here keeps the root from holding a map that no longer exists.
        builder.Root().SetMap(nullptr);
        builder.Root().SetTerrainTable(nullptr);
    }

    // Every cell passable but the column given (none for -1).
    void Cut(int column)
    {
        // The first argument matches the move type 1 that Type() gives its unit types.
        MapMovementTable* grid = builder.Root().GetMovementTable(1, 0);
        ASSERT_NE(grid, nullptr);
        std::vector<uint8_t> values(kColumns, 100);
        // Each call rewrites the whole row, so a new cut replaces the previous one and -1 restores
        // open ground. A column covers 100 units of x: column 50 starts at x 5000.
        if (column >= 0)
            values[size_t(column)] = 0;
        grid->SetValues(values.data(), kColumns, 1, 100);
    }

    // Each call makes a fresh unit type, so changing the echelon or category for one unit leaves
    // the others as they were.
    EstabForce* Type(int echelon, int category = 0)
    {
        EstabForce* type = new EstabForce();
        estabDb.Add(type);
        type->SetSize(echelon);
        type->SetCombatClass(category);
        type->SetMoveType(1);
        type->SetPersonnel(100);
        estab.alliedArmy->AddForce(type);
        return type;
    }

    ScenRealForce* Top(int echelon, int x) { return scentest::AddTopUnit(*side, Type(echelon), P(x, 50)); }
    ScenRealForce* Under(ScenRealForce* superior, int echelon, int x, int category = 0, int status = 0)
    {
        return scentest::AddUnitUnder(*superior, Type(echelon, category), P(x, 50), status);
    }

    // Declared ahead of document, which takes its address on construction and must be destroyed
    // first.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    std::unique_ptr<sightfixture::SightMap> map;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

TEST_F(SupplyBaseTest, ACompanyIsSuppliedByItsBattalionsBaseRelaxingRangeThenGround)
{
    ScenRealForce* division = Top(3, 100);
    ScenRealForce* battalion = Under(division, 5, 200);
    ScenRealForce* base = Under(battalion, 6, 1000, ScenBaseForce::kCategoryBase);
    ScenRealForce* company = Under(battalion, 6, 3000);
    ASSERT_EQ(base->GetDepot()->GetRedeployDistance(), 5000);
    // The first flag holds the search to the base's range and the second to passable ground. Here
    // the distance is 3000 - 1000 = 2000, within 5000.
    EXPECT_EQ(company->FindSupplyBase(true, true), base);
    EXPECT_EQ(company->FindSupplyBase(), base);

    // Now 9000 - 1000 = 8000, beyond the 5000 range, so the strict search fails while the one
    // without the range limit succeeds.
    company->SetLocation(P(9000, 50));
    EXPECT_EQ(company->FindSupplyBase(true, true), nullptr);
    EXPECT_EQ(company->FindSupplyBase(false, true), base);
    EXPECT_EQ(company->FindSupplyBase(), base);

    // Column 50 lies between the base in column 10 and the company in column 90. With one row
    // there is no way round, and just the call without arguments, which relaxes both conditions,
    // still finds the base.
    Cut(50);
    EXPECT_EQ(company->FindSupplyBase(false, true), nullptr);
    EXPECT_EQ(company->FindSupplyBase(), base);
}

TEST_F(SupplyBaseTest, AHeadquartersTakesItsOwnBaseWithoutTheEchelonLimit)
{
    ScenRealForce* top = Top(3, 100);
    ScenRealForce* section = Under(top, 8, 500);
    ScenRealForce* base = Under(section, 8, 600, ScenBaseForce::kCategoryBase);
    ScenRealForce* below = Under(section, 8, 700);
    EXPECT_EQ(section->FindSupplyBase(), base);
    // Found from below, the base's parent is a Section: not below the limit 8.
    EXPECT_EQ(below->FindSupplyBase(), nullptr);
}

TEST_F(SupplyBaseTest, ABaseDrawsOnlyFromBasesOfLargerFormations)
{
    ScenRealForce* division = Top(3, 100);
    ScenRealForce* brigade = Under(division, 4, 200);
    ScenRealForce* battalion = Under(division, 5, 250);
    ScenRealForce* battalionBase = Under(battalion, 6, 300, ScenBaseForce::kCategoryBase);
    ScenRealForce* brigadeBase = Under(brigade, 6, 400, ScenBaseForce::kCategoryBase);
    // The battalion's echelon 5 is not above the brigade's 4, so its base does not qualify. The
    // division's base is added after this check because it would qualify.
    EXPECT_EQ(brigadeBase->FindSupplyBase(), nullptr);
    ScenRealForce* divisionBase = Under(division, 6, 500, ScenBaseForce::kCategoryBase);
    // Both candidates stand 100 away from x 400, so distance cannot be what decides between them.
    EXPECT_EQ(brigadeBase->FindSupplyBase(), divisionBase);
    EXPECT_NE(brigadeBase->FindSupplyBase(), battalionBase);
}

TEST_F(SupplyBaseTest, ABaseWithoutAParentIsHeldToTheLimitOfAnyUnit)
{
    ScenRealForce* platoon = Top(7, 100);
    ScenRealForce* platoonBase = Under(platoon, 8, 200, ScenBaseForce::kCategoryBase);
    side->GetOnMapForceGroup()->SetRootForceWithMatchingSubordinates(platoon);
    ScenRealForce* lone = Top(6, 300);
    // The lone unit becomes a base with no superior. Measured against its own echelon 6, a
    // Platoon's base (7) would be refused; the general limit 8 lets it through.
    lone->SetEstab(Type(6, ScenBaseForce::kCategoryBase));
    // The candidate's parent is a Platoon (7): below the limit 8.
    EXPECT_EQ(lone->FindSupplyBase(), platoonBase);
}

TEST_F(SupplyBaseTest, ReinforcementsSearchOnlyOnceTheScenarioHasStarted)
{
    ScenRealForce* division = Top(3, 100);
    ScenRealForce* battalion = Under(division, 5, 200);
    ScenRealForce* base = Under(battalion, 6, 1000, ScenBaseForce::kCategoryBase);
    ScenRealForce* arriving = Under(battalion, 6, 1500, 0, ScenBaseForce::kStatusReinforcement);
    ScenRealForce* present = Under(battalion, 6, 1600);
    // Before the start at 1000 the arriving unit gets nothing, while its neighbour with the
    // default status is served as usual.
    builder.Root().SetCurrentTime(ZRDateTime(900));
    EXPECT_EQ(arriving->FindSupplyBase(), nullptr);
    EXPECT_EQ(present->FindSupplyBase(), base);
    builder.Root().SetCurrentTime(ZRDateTime(1000));
    EXPECT_EQ(arriving->FindSupplyBase(), base);
}

TEST_F(SupplyBaseTest, ABaseNeverSuppliesItself)
{
    ScenRealForce* base = Top(3, 100);
    base->SetEstab(Type(3, ScenBaseForce::kCategoryBase));
    side->GetOnMapForceGroup()->SetRootForce(base);
    // The two-flag search can return the asking base itself; the call without arguments turns that
    // into no base.
    EXPECT_EQ(base->FindSupplyBase(false, false), base);
    EXPECT_EQ(base->FindSupplyBase(), nullptr);
}

TEST_F(SupplyBaseTest, ALoopingTreeEndsTheSearch)
{
    ScenRealForce* a = Top(5, 100);
    ScenRealForce* b = Under(a, 6, 200);
    ScenRealForce* c = Under(b, 6, 300);
    // a under c: the parent chain and the chain of command go round for ever.
    c->AddSubordinate(a, false);
    // AddSubordinate() made the downward link, and this closes the upward one. No unit here is a
    // base, so a search that failed to notice the loop would hang instead of returning null.
    a->SetSuperForce(c);
    EXPECT_EQ(c->FindSupplyBase(), nullptr);
}

// A search scope's remembered bases give every unit the base that the search
// finds without it, over a random tree, through random moves and cuts of the
// ground, while the walk gives each unit its base as the game's does.
TEST_F(SupplyBaseTest, RememberedSearchesFindTheBasesOfFreshOnes)
{
    // The fixed seed, with a plain remainder in place of a library distribution, repeats the same
    // tree and moves on every run, so a failing round can be reproduced.
    std::mt19937 random(1944);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    // Formations below the top, some bases beside them: sibling bases whose
    // seniority turns on the units they supply so far.
    std::vector<ScenRealForce*> units = {Top(3, 100)};
    for (int i = 1; i < 60; ++i) {
        ScenRealForce* superior = units[size_t(pick(int(units.size())))];
        // Bases are kept as leaves: a unit that draws one as superior goes under the top formation
        // instead.
        if (superior->IsBase())
            superior = units.front();
        // One or two steps below the superior, capped at 8: under a 3 this gives 4 or 5, under a 7
        // always 8.
        const int echelon = std::min(8, superior->GetEstabForce()->GetSize() + 1 + pick(2));
        const int category = pick(3) == 0 ? ScenBaseForce::kCategoryBase : 0;
        units.push_back(Under(superior, echelon, 100 * (1 + pick(kColumns - 2)), category));
    }
    side->BuildWholeSideForceGroup(false);
    side->BuildOnMapForceGroup();
    // The walk of the game: each unit in the on-map group's order gets its base
    // and is listed with it.
    auto walk = [&](bool remembered) {
        std::vector<CPodPtr<ScenRealForce>> order;
        CollectForceGroupUnits(*side->GetOnMapForceGroup(), order);
        // Both walks must start from empty lists, since the choice between sibling bases depends
        // on the units already drawing from them.
        for (ScenRealForce* unit : units)
            if (ScenDepot* depot = unit->GetDepot())
                depot->ClearDrawingUnits();
        // The scope is not passed to the search; it takes effect by existing, from here until the
        // lambda returns.
        std::unique_ptr<ScenBaseForce::SupplyBaseSearchScope> scope;
        if (remembered)
            scope = std::make_unique<ScenBaseForce::SupplyBaseSearchScope>();
        std::vector<ScenRealForce*> bases;
        for (const CPodPtr<ScenRealForce>& unit : order) {
            ScenRealForce* base = unit->FindSupplyBase();
            bases.push_back(base);
            // Listing happens inside the loop because later searches in the same walk must see it.
            // A unit that is its own base is not listed.
            if (base && base != unit.Get())
                if (ScenDepot* depot = base->GetDepot())
                    depot->AddDrawingUnit(unit.Get());
        }
        return bases;
    };
    int found = 0;
    for (int round = 0; round < 20; ++round) {
        for (int move = 0; move < 8; ++move)
            units[size_t(pick(int(units.size())))]->SetLocation(P(100 * (1 + pick(kColumns - 2)), 50));
        // About one round in three has a cut; the others reopen the ground.
        Cut(pick(3) == 0 ? pick(kColumns) : -1);
        const std::vector<ScenRealForce*> fresh = walk(false);
        // Nothing moves between the two walks, so a difference can come only from the remembered
        // searches.
        EXPECT_EQ(walk(true), fresh) << round;
        for (ScenRealForce* base : fresh)
            found += base ? 1 : 0;
    }
    // Two walks that found no base at all would also compare equal, so at least one real result is
    // required.
    EXPECT_GT(found, 0);
}

} // namespace
