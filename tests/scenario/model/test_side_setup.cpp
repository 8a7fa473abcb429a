// The side's set-up defaults: the intel grid sizes, the default debriefing, the
// initial orders delay, and the repairs of sides read from older files.
#include <gtest/gtest.h>

#include "SideTestSupport.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabSide.h"
#include "foundation/base/GridLoc.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "support/ScenarioBuilder.h"

namespace {

using P = ZRPoint<int32_t>;

// Checks what a side derives from its map, its force data and its dates before play: intel grid
// sizes, default debriefing, allied or not, and the initial orders delay. Each test makes its own
// builder or a lone side, since some need a particular file version or no scenario at all. The
// force data belongs to the fixture and is shared within a test, so renaming the axis entry
// affects the sides that refer to it at once.
class SideSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
    }
    // The cell size is static and outlives the test. Without this, the 500 set by the grid test
    // would carry over into whichever test runs next.
    void TearDown() override { GridLoc::SetCellSize(300); }

    // The side belongs to the builder passed in, so the returned pointer is good only while that
    // builder lives and has not been reopened.
    ScenSide* AddSide(scentest::ScenarioBuilder& builder, EstabSide* estabSide)
    {
        ScenSide* side = builder.Add(new ScenSide());
        side->SetEstabSide(estabSide);
        builder.Root().AddSide(side);
        return side;
    }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    sidetest::TestDocument document{&estabDb};
};

TEST_F(SideSetup, IntelGridsCoverTheMapInWholeCells)
{
    scentest::ScenarioBuilder builder;
    ScenSide* side = AddSide(builder, estab.allies);
    CPtr<Map> map(new Map("Wide"));
    map->SetSize(ZRSize<int32_t>(25001, 3000));
    builder.Root().SetMap(map);
    // Set before the grids are made, because their dimensions come from dividing the map by this
    // size. A width of 25001 gives 50 full cells and one metre-wide remainder, so 51 columns; a
    // height of 3000 divides evenly into 6 rows.
    GridLoc::SetCellSize(500);
    side->InitialiseIntelGrids();
    EXPECT_EQ(side->GetIntelGridColumns(), 51);
    EXPECT_EQ(side->GetIntelGridRows(), 6);
    EXPECT_EQ(side->GetIntel()->GetWidth(), 51);
    EXPECT_EQ(side->GetPendingIntel()->GetHeight(), 6);

    std::vector<GridLoc> cells;
    // Row 5 is the last and column 0 the first, so the block of nine is cut to four. The cell
    // itself is included, and the order is by column, then by row.
    side->GetNeighbourGridLocs(GridLoc(0, 5), cells);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(0, 4), GridLoc(0, 5), GridLoc(1, 4), GridLoc(1, 5)}));
    cells.clear();
    side->GetNeighbourGridLocs(GridLoc(7, 2), cells);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(6, 1), GridLoc(6, 2), GridLoc(6, 3), GridLoc(7, 1), GridLoc(7, 2),
                                           GridLoc(7, 3), GridLoc(8, 1), GridLoc(8, 2), GridLoc(8, 3)}));
    // Takes the map out of the scenario while both still exist; the local pointer is declared
    // after the builder and is released before it.
    builder.Root().SetMap(nullptr);
}

TEST_F(SideSetup, DebriefingDefaultsDependOnTheSidesKindOnly)
{
    scentest::ScenarioBuilder builder;
    ScenSide* allied = AddSide(builder, estab.allies);
    ScenSide* axis = AddSide(builder, estab.axis);
    allied->SetDefaultDebriefing();
    axis->SetDefaultDebriefing();
    EXPECT_NE(allied->GetCommanderName(), axis->GetCommanderName());
    EXPECT_EQ(allied->GetSignatureImagePath(), allied->GetDefaultSignatureImagePath());
    EXPECT_EQ(axis->GetSignatureImagePath(), axis->GetDefaultSignatureImagePath());
    for (ScenSide* side : {allied, axis}) {
        // A reverse search limited to position 0 tests for a prefix: it finds the folder at the
        // start or not at all.
        EXPECT_EQ(side->GetSignatureImagePath().rfind("Graphics\\Scenario\\Default\\", 0), 0u);
        for (const std::string* text : {&side->GetDecisiveVictoryText(), &side->GetMarginalVictoryText(),
                                        &side->GetDecisiveDefeatText(), &side->GetMarginalDefeatText(),
                                        &side->GetStalemateText(), &side->GetCommanderTitle()})
            EXPECT_FALSE(text->empty());
    }
    // Any name but "Axis" itself, "axis" included, takes the allied set.
    estab.axis->SetName("axis");
    // A second call replaces the axis texts already set, using the name as it is at that moment.
    axis->SetDefaultDebriefing();
    EXPECT_EQ(axis->GetCommanderName(), allied->GetCommanderName());
}

TEST_F(SideSetup, IsAlliedComparesTheNameExactly)
{
    CPtr<ScenSide> side(new ScenSide());
    // A side without force data counts as allied and has an empty name, so neither call needs it
    // to be set first.
    EXPECT_TRUE(side->IsAllied());
    EXPECT_STREQ(side->GetName(), "");
    side->SetEstabSide(estab.axis);
    EXPECT_FALSE(side->IsAllied());
    for (const char* name : {"axis", "Axis ", "Allies", "AXIS"}) {
        // The name changes on the shared force data, not on the side, so the answer must be worked
        // out at each call.
        estab.axis->SetName(name);
        EXPECT_TRUE(side->IsAllied()) << name;
    }
}

TEST_F(SideSetup, InitialOrdersDelayFadesFromTheFactorToOne)
{
    scentest::ScenarioBuilder builder;
    const ZRDateTime start = scentest::At(1944, 6, 6, 6, 0);
    builder.Settings("Delay", start, start + ZRDuration(600));
    ScenSide* side = AddSide(builder, estab.allies);
    struct Case {
        double factor;
        uint32_t period;
        int32_t minutesFromStart;
        double expected;
    };
    // The factor moves in a straight line to 1 over the period: 0.5 after 30 of 60 minutes is 0.5
    // + 0.5 * 30 / 60 = 0.75, and 2.0 falls to 1.5. Before the start it stays at its full value,
    // after the period it is 1, and a period of 0 gives 1 at once.
    const Case cases[] = {
        {0.5, 60, 0, 0.5},  {0.5, 60, 30, 0.75}, {0.5, 60, 60, 1.0}, {0.5, 60, 90, 1.0},
        {2.0, 60, 30, 1.5}, {2.0, 60, 0, 2.0},   {0.5, 60, -30, 0.5}, {0.5, 0, 0, 1.0},
        {1.0, 60, 10, 1.0}, {0.0, 60, 15, 0.25},
    };
    for (const Case& c : cases) {
        side->SetInitialOrdersDelayFactor(CPodFloat(c.factor));
        side->SetInitialOrdersDelayPeriod(ZRDuration(c.period));
        // Durations are built from unsigned minutes, so a time before the start is reached by
        // subtracting the positive amount.
        builder.Root().SetCurrentTime(c.minutesFromStart >= 0 ? start + ZRDuration(uint32_t(c.minutesFromStart))
                                                              : start - ZRDuration(uint32_t(-c.minutesFromStart)));
        EXPECT_EQ(side->GetInitialOrdersDelayFactor(), CPodFloat(c.expected))
            << c.factor << " " << c.period << " " << c.minutesFromStart;
    }
}

// A file older than the debriefing texts gets the defaults of the side's kind
// after the load, in the side's own database.
TEST_F(SideSetup, OldFilesGetTheDefaultDebriefingAfterTheLoad)
{
    // Versions on either side of the change: 96 stores no debriefing texts, 97 does. At 97 the
    // empty texts must stay empty, as they were saved that way.
    for (int32_t version : {96, 97}) {
        SCOPED_TRACE(version);
        scentest::ScenarioBuilder builder(version);
        AddSide(builder, estab.axis)->SetCommanderName("Kept");
        builder.SaveAndReopen();
        ASSERT_EQ(builder.Root().GetSides().size(), 1u);
        // Fetched again from the reopened scenario, since the side added above belonged to the
        // state before the reload.
        ScenSide* side = builder.Root().GetSides()[0].Get();
        ASSERT_NE(side, nullptr);
        CPtr<ScenSide> fresh(new ScenSide());
        fresh->SetEstabSide(estab.axis);
        fresh->SetDefaultDebriefing();
        EXPECT_EQ(side->GetCommanderName(), version < 97 ? fresh->GetCommanderName() : "Kept");
        EXPECT_EQ(side->GetStalemateText(), version < 97 ? fresh->GetStalemateText() : "");
    }
}

} // namespace
