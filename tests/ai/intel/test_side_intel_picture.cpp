// The side's picture filled from units and contacts, and the sums, profiles,
// collections and choices read from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/intel/IntelStrengthProfile.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/GridLoc.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

// Two opposing sides on a 20 x 20 grid of 300-unit cells. Tests fill the side's pending picture
// through Built() and read the same object back; the current picture matters just in the swap
// test.
class IntelPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        scentest::RegisterClasses();
        // The cell size is global, so the old value is kept before it is overwritten and TearDown
        // puts it back for other tests.
        savedCell = GridLoc::GetCellSize();
        GridLoc::SetCellSize(300);
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Picture", now - ZRDuration(360), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        // Both pictures need the same size because SwapIntel exchanges their roles.
        side->GetPendingIntel()->SetSize(20, 20);
        side->GetIntel()->SetSize(20, 20);
    }
    void TearDown() override { GridLoc::SetCellSize(savedCell); }

    // An own platoon whose effective radius is the given one.
    ScenRealForce* Own(const P& at, int32_t radius)
    {
        ScenRealForce* unit = scentest::AddTopUnit(*side, estab.alliedPlatoon, at);
        unit->SetFormationType(8);
        // Frontage and depth are both twice the radius, so 450 becomes a 900 x 900 unit.
        // FriendlyFootprints asserts that the effective radius comes out as asked.
        unit->SetUnitFrontage(2 * radius);
        unit->SetUnitDepth(2 * radius);
        return unit;
    }

    ScenSideIntel& Built() { return *side->GetPendingIntel(); }

    int savedCell = 300;
    // Declared before the document, which holds its address: members are destroyed in reverse
    // order, so the database outlives the document.
    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
};

int CountCellsWith(const ScenSideIntel& intel, int layer)
{
    // Indexes the raw layer without a null check, so the picture must have been sized first.
    int count = 0;
    for (int i = 0; i < intel.GetCellCount(); ++i)
        count += intel.GetLayer(layer)[i] != 0;
    return count;
}

TEST_F(IntelPicture, FriendlyFootprints)
{
    // With n cells around the centre the unit covers (2n + 1)^2 cells, and that is also the
    // divisor. At column 0 one column of three falls off the grid, leaving 2 * 3 = 6 cells; the
    // share of the lost cells is not spread over the rest.
    struct Case {
        int32_t radius;
        P at;
        int cells;
        int divisor;
    } cases[] = {
        {0, P(3150, 3150), 1, 1},    // its own cell only, undivided
        {450, P(3150, 3150), 9, 9},  // 599 / 300: one cell around
        {451, P(3150, 3150), 25, 25},
        {450, P(100, 3150), 6, 9},   // column 0: two columns, the divisor unchanged
    };
    for (const Case& k : cases) {
        Built().Clear();
        ScenRealForce* unit = Own(k.at, k.radius);
        ASSERT_EQ(unit->GetEffectiveRadius(), k.radius);
        Built().AddFriendlyForce(unit);
        EXPECT_EQ(CountCellsWith(Built(), ScenSideIntel::kFriendlyPersonnel), k.cells) << k.radius;
        const GridLoc centre(k.at);
        // Each covered cell holds at least 1. Without that floor, 20 men over 25 cells would
        // divide to 0 and the unit would vanish from the layer.
        EXPECT_EQ(Built().GetFriendlyPersonnelAt(centre), std::max(1, unit->GetPersonnel() / k.divisor));
        EXPECT_EQ(Built().GetFriendlyStrengthAt(centre), std::max(1, unit->GetHoldingsCount() / k.divisor));
        // A rifle platoon has no armour: that layer stays empty.
        EXPECT_EQ(CountCellsWith(Built(), ScenSideIntel::kFriendlyArmour), 0);
        unit->SetStatus(ScenBaseForce::kStatusDestroyed);
    }
    // Off the map: nothing at all.
    Built().Clear();
    ScenRealForce* away = Own(P(3150, 3150), 0);
    // The location is still a valid cell; the status alone keeps the unit out of the picture.
    away->SetStatus(ScenBaseForce::kStatusReinforcement);
    Built().AddFriendlyForce(away);
    EXPECT_EQ(CountCellsWith(Built(), ScenSideIntel::kFriendlyStrength), 0);
}

TEST_F(IntelPicture, AddingAUnitEndsItsStep)
{
    // Its recent casualties decay once per picture: above 0.25 by 5 %.
    ScenRealForce* unit = Own(P(3150, 3150), 0);
    unit->SetRecentCasualties(CPodFloat(40));
    unit->SetUnderFireFlag(true);
    // Adding a unit changes the unit as well as the picture, so the call is not a plain read of
    // its state.
    Built().AddFriendlyForce(unit);
    // The expected value uses the same fixed-point product, since 40 * 0.95 need not be exactly 38
    // in that format.
    EXPECT_EQ(unit->GetRecentCasualties(), CPodFloat(40) * CPodFloat(0.95));
    EXPECT_FALSE(unit->IsUnderFire());
}

TEST_F(IntelPicture, RoutingContactAddsNothingRetreatingHalf)
{
    ScenRealForce* unit = scentest::AddTopUnit(*enemy, estab.axisInfantry, P(3150, 3150));
    ScenIntelEnemyForce* contact = scentest::PlaceContact(*unit, 0, P(3150, 3150), 90, now);
    contact->SetLocation(P(3150, 3150));
    contact->SetEstab(estab.axisInfantry);
    contact->SetHoldTime(ZRDuration(120));
    contact->SetFormationType(8);
    // Zero frontage and depth keep the contact in a single cell, so that cell holds its full,
    // undivided figures.
    contact->SetUnitFrontage(0);
    contact->SetUnitDepth(0);
    const GridLoc cell(P(3150, 3150));

    contact->SetRoutStatus(0);
    Built().AddEnemyForce(contact);
    const int full = Built().GetEnemyAPerAt(cell);
    // Large enough that half, within the tolerance of 1 below, cannot be mistaken for the full
    // value.
    ASSERT_GT(full, 10);
    EXPECT_EQ(Built().GetEnemyPersonnelAt(cell), contact->GetPersonnel());

    // Adding accumulates, so the picture is emptied before each new rout state.
    Built().Clear();
    contact->SetRoutStatus(2);
    Built().AddEnemyForce(contact);
    EXPECT_NEAR(Built().GetEnemyAPerAt(cell), full / 2, 1);
    // Retreating halves the fire value but not the head count.
    EXPECT_EQ(Built().GetEnemyPersonnelAt(cell), contact->GetPersonnel());

    Built().Clear();
    contact->SetRoutStatus(3);
    Built().AddEnemyForce(contact);
    // The range runs from the first enemy layer to the end, so it takes in the cover layers of
    // both sides too.
    for (int layer = ScenSideIntel::kEnemyAPer; layer < ScenSideIntel::kLayers; ++layer)
        EXPECT_EQ(CountCellsWith(Built(), layer), 0) << layer;
}

TEST_F(IntelPicture, LayersSaturate)
{
    ScenSideIntel& intel = Built();
    const GridLoc cell(2, 2);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, cell, 65000);
    // The true sum is 66000, which would wrap to 464 in 16 bits.
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, cell, 1000);
    // A crowded cell stays crowded rather than wrapping to nearly empty.
    EXPECT_EQ(intel.GetEnemyStrengthAt(cell), 65535);
    // Unchecked, (20, 0) would land on index 20, which is cell (0, 1); the count below would then
    // be 2.
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(20, 0), 5);  // off the grid: ignored
    EXPECT_EQ(CountCellsWith(intel, ScenSideIntel::kEnemyStrength), 1);
    // The profile's signed figures take their limit from such a cell.
    IntelStrengthProfile profile;
    // Layers are unsigned and reach 65535, while profile figures are signed and stop at 32767.
    intel.AddEnemyProfileAt(cell, profile);
    EXPECT_EQ(profile.holdings, 32767);
}

TEST_F(IntelPicture, SquareAndNeighbourhoodSums)
{
    ScenSideIntel& intel = Built();
    // Each cell gets a distinct value, 1 + column + 100 * row, so a sum shows which cells were
    // taken: (5, 5) holds 506.
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            intel.AddValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(c, r), uint16_t(1 + c + 100 * r));
    const GridLoc centre(5, 5);
    // Distance 0 is an empty window; not even the centre counts.
    EXPECT_EQ(intel.SumEnemyPersonnelAround(centre, 0), 0);
    // One cell size: the centre, the cells before it and their diagonal.
    EXPECT_EQ(intel.SumEnemyPersonnelAround(centre, 300), (506) + (505) + (406) + (405));
    // 301 rounds up to two cells: columns and rows 3..6.
    int expected = 0;
    for (int c = 3; c <= 6; ++c)
        for (int r = 3; r <= 6; ++r)
            expected += 1 + c + 100 * r;
    EXPECT_EQ(intel.SumEnemyPersonnelAround(centre, 301), expected);
    // Clipped at the grid's corner.
    EXPECT_EQ(intel.SumEnemyPersonnelAround(GridLoc(0, 0), 600), 1 + 2 + 101 + 102);

    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(5, 5), 7);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(6, 6), 5);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(8, 8), 3);
    // This sum uses the symmetric 3 x 3 block instead: columns and rows 5 to 7 take in the 7 and
    // the 5 but not the 3 at (8, 8).
    EXPECT_EQ(intel.SumEnemyStrengthNear(GridLoc(6, 6)), 7 + 5);
    EXPECT_EQ(intel.SumEnemyStrengthNear(GridLoc(7, 7)), 5 + 3);
    // Cells near a listed cell are left out; the list end limits the list.
    const std::vector<GridLoc> listed = {GridLoc(9, 9), GridLoc(4, 4)};
    // (8, 8) touches the listed (9, 9), so its 3 is dropped and 5 remains.
    EXPECT_EQ(intel.SumEnemyStrengthNear(GridLoc(7, 7), &listed), 5);
    // With a limit of 1 just (9, 9) is considered. A limit of 2 adds (4, 4), which touches (5, 5)
    // and removes its 7.
    EXPECT_EQ(intel.SumEnemyStrengthNear(GridLoc(6, 6), &listed, 1), 7 + 5);
    EXPECT_EQ(intel.SumEnemyStrengthNear(GridLoc(6, 6), &listed, 2), 5);
}

TEST_F(IntelPicture, ProfilesCountOverlapsOnceWhenAsked)
{
    ScenSideIntel& intel = Built();
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r) {
            intel.AddValueAt(ScenSideIntel::kEnemyPersonnel, GridLoc(c, r), 1);
            intel.AddValueAt(ScenSideIntel::kFriendlyPersonnel, GridLoc(c, r), 2);
        }
    // The two 3 x 3 blocks span columns 4 to 6 and 5 to 7, sharing two columns of three rows.
    const std::vector<GridLoc> pair = {GridLoc(5, 5), GridLoc(6, 5)};
    // Filled with ones to show that the sum starts from zero: the result is 18, not 19, and afvs
    // ends at 0.
    IntelStrengthProfile profile(1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    intel.SumEnemyProfileAround(pair, profile, false);
    EXPECT_EQ(profile.personnel, 18);  // the shared six cells twice
    intel.SumEnemyProfileAround(pair, profile, true);
    EXPECT_EQ(profile.personnel, 12);  // each of the twelve cells once
    intel.SumFriendlyProfileAround(pair, profile, true);
    EXPECT_EQ(profile.personnel, 24);
    EXPECT_EQ(profile.afvs, 0);
}

TEST_F(IntelPicture, EnemyCollections)
{
    ScenSideIntel& intel = Built();
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(10, 10), 4);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(13, 10), 4);
    intel.AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(2, 18), 4);  // outside every window

    std::vector<GridLoc> cells;
    intel.CollectEnemyCellsNear(GridLoc(10, 10), 0, 1200, cells, false);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(10, 10), GridLoc(13, 10)}));
    cells.clear();
    // A minimum distance leaves out the centre cell.
    intel.CollectEnemyCellsNear(GridLoc(10, 10), 300, 1200, cells, false);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(13, 10)}));

    // Blocks on a lattice of three from the centre, each standing for its neighbourhood.
    std::vector<GridLoc> blocks;
    // Neither block cell holds strength itself. (9, 9) covers 8 to 10 and so finds (10, 10); (12,
    // 9) covers columns 11 to 13 and finds (13, 10).
    intel.CollectEnemyBlocksNear(GridLoc(9, 9), 1800, blocks, false, false);
    EXPECT_EQ(blocks, (std::vector<GridLoc>{GridLoc(9, 9), GridLoc(12, 9)}));
    // Beyond the reach of a point only.
    blocks.clear();
    // The point is the centre of (9, 9), so that block lies at distance 0 and is dropped, while
    // (12, 9) at 900 is beyond 500.
    intel.CollectEnemyBlocksNear(GridLoc(9, 9), 1800, blocks, false, false, GridLoc(9, 9).GetCentre(), 500);
    EXPECT_EQ(blocks, (std::vector<GridLoc>{GridLoc(12, 9)}));
    // Excluding collected blocks: a block near one already listed adds only what is new.
    blocks = {GridLoc(11, 10)};
    // The listed block covers columns 10 to 12 and already accounts for (10, 10), so (9, 9) brings
    // nothing new. (13, 10) is still uncovered, so (12, 9) is appended after the existing entry.
    intel.CollectEnemyBlocksNear(GridLoc(9, 9), 1800, blocks, false, true);
    EXPECT_EQ(blocks, (std::vector<GridLoc>{GridLoc(11, 10), GridLoc(12, 9)}));
}

TEST_F(IntelPicture, MergeNearbyCells)
{
    std::vector<GridLoc> cells = {GridLoc(0, 0), GridLoc(3, 3)};
    EXPECT_EQ(Built().MergeNearbyCells(cells), 1);
    // The merged cell is the midpoint, rounded down: 3 / 2 = 1. Three cells apart still merges;
    // four, below, does not.
    EXPECT_EQ(cells[0], GridLoc(1, 1));
    cells = {GridLoc(0, 0), GridLoc(4, 0)};
    EXPECT_EQ(Built().MergeNearbyCells(cells), 2);
    // Merging starts again from the first cell: (0,0)+(2,0) -> (1,0), then +(4,0) -> (2,0).
    cells = {GridLoc(0, 0), GridLoc(2, 0), GridLoc(4, 0), GridLoc(10, 10)};
    // (0, 0) and (4, 0) are too far apart to merge directly; they meet because the first merge
    // moved the cell to (1, 0). The list itself shrinks to the returned count.
    EXPECT_EQ(Built().MergeNearbyCells(cells), 2);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(2, 0), GridLoc(10, 10)}));
}

TEST_F(IntelPicture, LeastCoveredCell)
{
    ScenSideIntel& intel = Built();
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            intel.AddValueAt(ScenSideIntel::kEnemyAPerCover, GridLoc(c, r), 9);
    // AddValueAt can only raise a figure, so the two low cells are written straight into the
    // layer.
    intel.GetLayer(ScenSideIntel::kEnemyAPerCover)[intel.GetCellIndex(GridLoc(6, 4))] = 2;
    intel.GetLayer(ScenSideIntel::kEnemyAPerCover)[intel.GetCellIndex(GridLoc(4, 6))] = 2;
    // A fixed seed makes the 40 draws repeatable.
    ZRRandom::SetSeed(77);
    std::vector<GridLoc> seen;
    for (int i = 0; i < 40; ++i) {
        // Both low cells are corners of the block from 4 to 6, so this window reaches one cell
        // each way, unlike the lopsided one of SumEnemyPersonnelAround.
        const GridLoc chosen = intel.ChooseLeastCoveredCell(GridLoc(5, 5), 300);
        EXPECT_TRUE(chosen == GridLoc(6, 4) || chosen == GridLoc(4, 6));
        if (std::find(seen.begin(), seen.end(), chosen) == seen.end())
            seen.push_back(chosen);
    }
    // Ties are drawn at random: always taking the first lowest cell would leave one entry here.
    EXPECT_EQ(seen.size(), 2u);
    // No cell of the window on the grid: the centre, and no draw taken.
    const int seed = ZRRandom::GetSeed();
    EXPECT_EQ(intel.ChooseLeastCoveredCell(GridLoc(40, 40), 300), GridLoc(40, 40));
    // An unchanged seed shows that the shared random sequence did not advance, so later draws are
    // unaffected.
    EXPECT_EQ(ZRRandom::GetSeed(), seed);
}

TEST_F(IntelPicture, SideSwapsItsPictures)
{
    ScenSideIntel* current = side->GetIntel();
    ScenSideIntel* building = side->GetPendingIntel();
    building->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(1, 1), 3);
    current->AddValueAt(ScenSideIntel::kEnemyStrength, GridLoc(2, 2), 3);
    // The pictures trade places by pointer, and the one that becomes pending is emptied. Since
    // adding accumulates, old figures left there would be counted again in the next picture.
    side->SwapIntel();
    EXPECT_EQ(side->GetIntel(), building);
    EXPECT_EQ(side->GetPendingIntel(), current);
    EXPECT_EQ(side->GetIntel()->GetEnemyStrengthAt(GridLoc(1, 1)), 3);
    EXPECT_EQ(side->GetPendingIntel()->GetEnemyStrengthAt(GridLoc(2, 2)), 0);
}

} // namespace
