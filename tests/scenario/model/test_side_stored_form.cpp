// The side's stored form: the current layout round-trips byte for byte, and
// every older layout, written here field by field, reads into the right members.
#include <gtest/gtest.h>

#include "SideTestSupport.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodArchive.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "simulation/ScenDump.h"
#include "support/PodArchiveSupport.h"

using sidetest::ByteWriter;

namespace {

// Checks the side's stored form in both directions. Current data is stored, loaded into a second
// side and stored again; older data is written by hand by WriteOldSide and loaded under its
// version number. The records carry no field names, so the writer has to follow the reader's order
// and version gates exactly, and one field too many or too few shifts all that follow. Further
// tests vary the control grid or cut the record short to see what is mended and what is refused.
class SideStoredForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        sidetest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
    }

    CPodDatabase estabDb;
    CPodDatabase scenDb;
    estabfixture::SmallEstab estab;
    sidetest::TestDocument document{&estabDb};
};

// The fields of one older layout; values chosen so that each lands somewhere
// visible after the read.
struct OldLayout {
    int32_t version;
    // Written for versions 65 to 121 only; other versions ignore it.
    uint8_t ordersDelayFlag = 0;
    // Two cells for the 2 by 1 grid below. The second differs from the first, so a test can tell
    // that the right cell was read.
    std::vector<uint8_t> grid = {0, 3};
    int32_t gridColumns = 2;
    int32_t gridRows = 1;
};

// Writes the bytes of a side as the given version laid them out, with the version itself left to
// the caller to pass to the load. A new gate in the reader needs its counterpart here at the same
// place.
std::vector<uint8_t> WriteOldSide(const OldLayout& layout)
{
    const int32_t v = layout.version;
    ByteWriter w;
    // The orders delay had three forms: a factor and a period from 122, a single flag byte from 65
    // to 121, and at 64 a period that the reader skips.
    if (v >= 122)
        w.I32(CPodFloat(2.0).GetRaw()).I32(45);
    else if (v >= 65)
        w.U8(layout.ordersDelayFlag);
    else if (v == 64)
        w.I32(77); // an old period, dropped
    w.Text("Hold the bridges");
    w.NullRef().NullRef().EmptyVector();
    if (v >= 123)
        w.NullRef();
    if (v >= 125)
        w.NullRef().U8(1);
    if (v >= 159)
        w.U8(1);
    for (int i = 0; i < 4 + 5; ++i)
        w.EmptyVector();
    w.NullRef().EmptyVector();
    // The cell count is stored apart from the two dimensions further down, so the two can
    // disagree, which the grid test makes use of.
    w.I32(int32_t(layout.grid.size()));
    for (uint8_t cell : layout.grid)
        w.U8(cell);
    // One byte that versions before 66 still carry; it has to be consumed for the grid dimensions
    // to be read from the right place.
    if (v < 66)
        w.U8(1);
    w.I32(layout.gridColumns).I32(layout.gridRows).I32(7).I32(5);
    w.I32(CPodFloat(5.0).GetRaw()).I32(CPodFloat(9.0).GetRaw());
    w.EmptyVector();                  // air availability
    w.I32(1).I32(1000).EmptyVector(); // one player air strike, no staff strikes
    w.I32(5).EmptyVector();
    w.I32(CPodFloat(0.5).GetRaw()).I32(40).I32(-1);
    w.I32(11).I32(12).I32(13).I32(14);
    w.I32(21).I32(22).I32(23).I32(24);
    w.I32(CPodFloat(0.25).GetRaw()).I32(CPodFloat(-0.25).GetRaw());
    w.U8(2).I32(9).U8(1);
    w.NullRef().EmptyVector().NullRef().EmptyVector();
    w.U8(2);
    if (v >= 83)
        w.EmptyVector();
    // Present in version 83 alone, so the gate tests for equality. It holds a count of one and one
    // reference.
    if (v == 83)
        w.I32(1).Ref(150, 7); // the retired supply schedules
    if (v >= 84)
        w.EmptyVector().EmptyVector();
    // From 85 the daily supply dump follows, and its first number, 31, is the ammunition the tests
    // look for. Version 84 lacks it and leaves the ammunition at 0.
    if (v >= 85) {
        w.I32(31).I32(32).I32(33).I32(100).I32(200);
        w.I32(0).I32(0).I32(0).I32(-1).I32(-1);
    }
    w.EmptyVector();
    if (v >= 97) {
        for (const char* text : {"Name", "Title", "Sig", "DV", "MV", "DD", "MD", "ST"})
            w.Text(text);
    }
    if (v >= 101)
        w.U8(1);
    return w.bytes;
}

TEST_F(SideStoredForm, CurrentLayoutRoundTripsByteForByte)
{
    ScenSide* side = sidetest::AddNew<ScenSide>(scenDb);
    // The opposing side is stored as a reference, so it must be an object in the database through
    // which the copy is loaded.
    ScenSide* other = sidetest::AddNew<ScenSide>(scenDb);
    side->SetEstabSide(estab.axis);
    side->SetOpposingSide(other);
    side->SetBriefing("Take the town");
    side->SetInitialOrdersDelayFactor(CPodFloat(0.5));
    side->SetInitialOrdersDelayPeriod(ZRDuration(90));
    // Comes after the force data is set, since the texts chosen depend on the side's kind.
    side->SetDefaultDebriefing();
    side->SetSupplyLevel(2);
    side->SetAirStrikeDelay(ZRDuration(12));
    side->SetGameEndForced(true);
    side->GetAirAvailability().resize(2);
    side->GetAirAvailability()[1].GetBlock(0).arrivingFlights = 4;
    side->GetPlayerAirStrikes().push_back(ZRDateTime(500));
    side->GetDailySupplyDump().SetFuel(250);
    ScenVictoryCondition* objective = sidetest::AddNew<ScenVictoryCondition>(scenDb);
    side->AddVictoryCondition(objective);

    const std::vector<uint8_t> bytes = podtest::StoreBytes(*side, 163, &scenDb);
    CPtr<ScenSide> copy(new ScenSide());
    EXPECT_EQ(podtest::LoadBytes(*copy, bytes, 163, &scenDb), 0u);
    // Storing the copy again compares every stored byte, including fields that have no check of
    // their own below.
    EXPECT_EQ(podtest::StoreBytes(*copy, 163, &scenDb), bytes);

    // A member left out by both the store and the load would still give equal bytes, so the main
    // members are also checked one by one.
    EXPECT_STREQ(copy->GetName(), "Axis");
    EXPECT_EQ(copy->GetOpposingSide(), other);
    EXPECT_EQ(copy->GetBriefing(), "Take the town");
    EXPECT_EQ(copy->GetStoredInitialOrdersDelayFactor(), CPodFloat(0.5));
    EXPECT_EQ(copy->GetInitialOrdersDelayPeriod(), ZRDuration(90));
    EXPECT_EQ(copy->GetCommanderName(), side->GetCommanderName());
    EXPECT_EQ(copy->GetSupplyLevel(), 2);
    EXPECT_EQ(copy->GetAirStrikeDelay(), ZRDuration(12));
    EXPECT_TRUE(copy->IsGameEndForced());
    ASSERT_EQ(copy->GetAirAvailability().size(), 2u);
    EXPECT_EQ(copy->GetAirAvailability()[1].GetBlock(0).arrivingFlights, 4);
    EXPECT_EQ(copy->GetPlayerAirStrikes().front(), ZRDateTime(500));
    EXPECT_EQ(copy->GetDailySupplyDump().GetFuel(), 250);
    EXPECT_EQ(copy->GetVictoryConditions().size(), 1u);
}

// Each gate of the layout: what the older file holds lands in its member, and
// what it lacks keeps the constructor's value.
TEST_F(SideStoredForm, ReadsEveryOlderLayout)
{
    struct Case {
        OldLayout layout;
        CPodFloat factor;
        uint32_t periodMinutes;
        bool hasDebriefing;
        bool gameEndForced;
        bool slippage;
        int32_t dumpAmmo;
    };
    // The versions stand on both sides of the gates. Flag 1 gives a factor of 1.0 and flag 0 a
    // factor of 0, both with 60 minutes; version 64 drops its 77 and keeps the constructor's 1.0
    // and 0; version 122 reads 2.0 and 45 directly. The texts appear between 96 and 100, and the
    // forced end between 100 and 121.
    const Case cases[] = {
        {{64}, CPodFloat(1.0), 0, false, false, false, 0},
        {{65, 1}, CPodFloat(1.0), 60, false, false, false, 0},
        {{65, 0}, CPodFloat(), 60, false, false, false, 0},
        {{83}, CPodFloat(), 60, false, false, false, 0},
        {{84}, CPodFloat(), 60, false, false, false, 0},
        {{96}, CPodFloat(), 60, false, false, false, 31},
        {{100}, CPodFloat(), 60, true, false, false, 31},
        {{121, 1}, CPodFloat(1.0), 60, true, true, false, 31},
        {{121, 0}, CPodFloat(), 60, true, true, false, 31},
        {{122}, CPodFloat(2.0), 45, true, true, false, 31},
        {{124}, CPodFloat(2.0), 45, true, true, false, 31},
        {{158}, CPodFloat(2.0), 45, true, true, false, 31},
        {{163}, CPodFloat(2.0), 45, true, true, true, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.version);
        // Versions 65 and 121 each occur twice, so the version alone would not identify a failing
        // case.
        SCOPED_TRACE(int(c.layout.ordersDelayFlag));
        CPtr<ScenSide> side(new ScenSide());
        const std::vector<uint8_t> bytes = WriteOldSide(c.layout);
        EXPECT_EQ(podtest::LoadBytes(*side, bytes, c.layout.version, &scenDb), 0u);
        EXPECT_EQ(side->GetStoredInitialOrdersDelayFactor(), c.factor);
        EXPECT_EQ(side->GetInitialOrdersDelayPeriod().GetMinutes(), c.periodMinutes);
        EXPECT_EQ(side->GetBriefing(), "Hold the bridges");
        // The point lies in the second cell, which the writer filled with 3.
        EXPECT_EQ(side->GetCellControl(ZRPoint<int32_t>(1500, 10)), 3);
        EXPECT_EQ(side->GetIntelGridColumns(), 7);
        EXPECT_EQ(side->GetKillPoints(), 40);
        EXPECT_EQ(side->GetSurrenderState(), 2);
        EXPECT_EQ(side->GetSupplyLevel(), 2);
        EXPECT_EQ(side->GetPlayerAirStrikes().size(), 1u);
        EXPECT_EQ(side->GetCommanderName() == "Name", c.hasDebriefing);
        EXPECT_EQ(side->IsGameEndForced(), c.gameEndForced);
        EXPECT_EQ(side->IsSlippageReported(), c.slippage);
        EXPECT_EQ(side->IsOnMapGroupChanged(), c.layout.version >= 125);
        EXPECT_EQ(side->GetDailySupplyDump().GetAmmo(), c.dumpAmmo);
    }
}

// A stored grid whose cell count differs from its dimensions comes back at its
// dimensions, every cell friendly territory, as sizing makes it; dimensions that
// no map has (one of them zero and not the other) are damaged data.
TEST_F(SideStoredForm, AGridThatDisagreesWithItsDimensionsIsResizedOrRefused)
{
    struct Case {
        std::vector<uint8_t> grid;
        int32_t columns, rows;
        size_t expectedCells;
    };
    // The first three grids have too many, too few or no cells for their dimensions and are
    // rebuilt: five cells for 2 by 1 become two. Two zero dimensions give an empty grid. The last
    // has two cells for 1 by 2 and keeps its values.
    const Case cases[] = {
        {{0, 3, 2, 4, 1}, 2, 1, 2}, {{3}, 2, 2, 4}, {{}, 3, 1, 3}, {{2, 2}, 0, 0, 0}, {{3, 3}, 1, 2, 2},
    };
    for (const Case& c : cases) {
        OldLayout layout{163};
        layout.grid = c.grid;
        layout.gridColumns = c.columns;
        layout.gridRows = c.rows;
        CPtr<ScenSide> side(new ScenSide());
        EXPECT_EQ(podtest::LoadBytes(*side, WriteOldSide(layout), 163, &scenDb), 0u);
        ASSERT_EQ(side->GetControlGrid().size(), c.expectedCells);
        const bool kept = c.grid.size() == c.expectedCells;
        for (size_t i = 0; i < c.expectedCells; ++i)
            EXPECT_EQ(side->GetControlGrid()[i], kept ? c.grid[i] : ScenSide::kFriendlyTerritory);
    }
    // Negative sizes, sizes whose product exceeds 32 bits, and a single zero, where the product
    // alone would look like an empty grid. The pairs with 4001 hold few cells in total, yet are
    // refused for one dimension that is too long.
    for (const auto& [columns, rows] : {std::pair{-1, 2}, {2, -1}, {100000, 100000}, {INT32_MAX, 2}, {0, INT32_MAX},
                                        {5, 0}, {1, 4001}, {4001, 1}}) {
        OldLayout layout{163};
        layout.gridColumns = columns;
        layout.gridRows = rows;
        CPtr<ScenSide> side(new ScenSide());
        EXPECT_THROW(podtest::LoadBytes(*side, WriteOldSide(layout), 163, &scenDb), CPodBadDataException)
            << columns << " x " << rows;
    }
}

TEST_F(SideStoredForm, ATruncatedRecordFailsInTheArchive)
{
    CPtr<ScenSide> side(new ScenSide());
    std::vector<uint8_t> bytes = WriteOldSide({163});
    // Cuts off the final flag byte and the end of the text before it, so nearly the whole record
    // is read before the data runs out.
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(podtest::LoadBytes(*side, bytes, 163, &scenDb), CPodBadDataException);
}

} // namespace
